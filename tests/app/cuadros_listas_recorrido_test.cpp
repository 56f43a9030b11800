// The preference count and the Pr/Gr/As cross table as a user prints them
// from the real main window: the summary counted on its tab, Imprimir, the
// paper dialog answered, the preview showing the rows; the matrix printed
// with teachers by groups, by subjects, and groups by teachers wider than a
// page, every teacher in the pages across; Cancel shows nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTabBar>
#include <QTest>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/ServiciosPrograma.h"
#include "model/K.h"
#include "storage/Configuracion.h"
#include "platform/qt/Informes.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "dataentry/ListasCuadros.h"
#include "printing/qt/ConfImp.h"
#include "storage/Archivo.h"
#include "tests/Pdf.h"
#include "tests/TempDir.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_cuadros_listas_recorrido {

namespace {

// A set drops repeats and forgets page and position, so a lookup here says only that a text stands
// somewhere in the document. Checks on how often or where a text is printed have to walk the pages
// themselves.
std::set<std::string> Textos(const plat::informe::TDocumento& d) {
  std::set<std::string> r;
  for (const auto& p : d.Paginas)
    for (const auto* t : p.Textos()) r.insert(t->Texto);
  return r;
}

// Printing is watched through two hooks that SetUp installs: one answers the paper dialog, the
// other copies what the preview shows into the members below. A test sets aceptar_ and pdf_, calls
// Imprimir and then reads vistas_, doc_ and titulo_.
class CuadrosRecorrido : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacionDePrueba("test_cuadros_listas_recorrido");
    DirPrograma = prog_.ruta();
    InstalarServiciosPrograma();
    motor_ = &plat::InstalarInformesQt();
    const std::filesystem::path archivo = CopiarEjemplo(prog_.ruta());
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog_.ruta(), dm_, v_));
    v_->resize(1280, 800);
    v_->show();
    ASSERT_TRUE(espera::Expuesta(v_.get()));
    ASSERT_EQ(AbrirHorario(*v_, archivo.string(), false), 1);
    v_->CerrarMarcosSoluc();
    QApplication::processEvents();
    marco_ = dynamic_cast<TMarcoDatos*>(MarcoDatos);
    ASSERT_NE(marco_, nullptr);
    // The document and title are copied out before the view is closed, so the tests compare their
    // own copies. A PDF is written only when the test has given pdf_ a path.
    motor_->AlAbrirVista = [this](plat::TQRPreview& v) {
      ++vistas_;
      doc_ = v.Documento();
      titulo_ = v.windowTitle().toStdString();
      if (!pdf_.empty()) guardado_ = v.GuardarPdf(QString::fromStdString(pdf_.string()));
      v.close();
    };
    // The paper and orientation are read before the click, while the dialog still stands as it
    // opened. aceptar_ is looked up at each showing, so one test can accept some prints and cancel
    // a later one.
    AlMostrarConfImp = [this](TFormConfImp& d) {
      abiertoA4Vertical_ = d.RBA4->isChecked() && d.RBVertical->isChecked();
      (aceptar_ ? d.BOK : d.BitBtn1)->click();
    };
  }
  // Both hooks capture this fixture, so they are cleared first, the preview's while the engine is
  // still installed. The window is destroyed before the data module, and the globals are reset
  // last because they outlive the fixture and would carry over into the next test.
  void TearDown() override {
    AlMostrarConfImp = nullptr;
    motor_->AlAbrirVista = nullptr;
    v_.reset();
    dm_.reset();
    plat::informe::InstalarMotorInformes(nullptr);
    Servicios = TServiciosMain{};
    PreguntarPapelLista = nullptr;
    DirPrograma.clear();
    ArchivoDatos.clear();
    UsarPrGrAs = 0;
  }
  // The enum value doubles as the tab's index. The tab must be visible, since the click lands at
  // the centre of its rectangle.
  void Pestana(TPestana p) {
    QTabBar* barra = marco_->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(static_cast<int>(p)).center());
    QApplication::processEvents();
  }
  // A failed ASSERT leaves only this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
  // to stop the test as well.
  void Imprimir() {
    QAction* a = v_->Item("MImprimir");
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
    QApplication::processEvents();
  }

  plat::UiDePrueba ui_;
  TempDir prog_;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
  TMarcoDatos* marco_ = nullptr;
  plat::TMotorInformesQt* motor_ = nullptr;
  int vistas_ = 0;
  bool aceptar_ = true, abiertoA4Vertical_ = false, guardado_ = false;
  // These keep the last preview's values when a print is cancelled; only vistas_ tells whether a
  // new one opened.
  plat::informe::TDocumento doc_;
  std::string titulo_;
  std::filesystem::path pdf_;
};

TEST_F(CuadrosRecorrido, ThePreferenceCountPrintsTheSummaryAsCounted) {
  Pestana(TPestana::ResPref);
  auto* boton = marco_->findChild<QPushButton*>(QStringLiteral("BPrefProf"));
  ASSERT_NE(boton, nullptr);
  QTest::mouseClick(boton, Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_EQ(marco_->SGResPref->rowCount(), NumHoras + 3);
  // Set before printing, because the preview hook reads the path as the preview opens.
  pdf_ = prog_.ruta() / "recuento.pdf";
  ASSERT_NO_FATAL_FAILURE(Imprimir());
  EXPECT_TRUE(abiertoA4Vertical_);
  ASSERT_EQ(vistas_, 1);
  EXPECT_EQ(titulo_, "Recuento de preferencias");
  ASSERT_FALSE(doc_.Paginas.empty());
  const std::set<std::string> t = Textos(doc_);
  EXPECT_TRUE(t.count("Hora"));
  EXPECT_TRUE(t.count(".p/xz"));
  // The program's tables hold Windows-1252 and the page texts are compared as UTF-8, so names are
  // converted before the lookup.
  const std::string lunes = plat::Win1252AUtf8(std::string(plat::TextoCampo(NombresDias[0])));
  EXPECT_TRUE(t.count(lunes)) << lunes;
  // Every cell the screen shows is on the pages.
  for (int f = 1; f < marco_->SGResPref->rowCount(); ++f)
    for (int c = 0; c < marco_->SGResPref->columnCount(); ++c) {
      const std::string s = marco_->SGResPref->item(f, c)->text().toStdString();
      if (!s.empty()) {
        EXPECT_TRUE(t.count(s)) << f << "," << c << " " << s;
      }
    }
  ASSERT_TRUE(guardado_);
  // Read back from the saved file, which checks the PDF apart from the document in memory.
  const std::string texto = pdf::Texto(pdf_);
  EXPECT_NE(texto.find("Recuento de preferencias"), std::string::npos) << texto;
  EXPECT_NE(texto.find(lunes), std::string::npos) << texto;
}

TEST_F(CuadrosRecorrido, TheMatrixPrintsItsRowsAndEverySubjectColumn) {
  // The flag and the tab's visibility come before the click on the tab; TearDown puts the flag
  // back to 0.
  UsarPrGrAs = 1;
  marco_->PageControl->setTabVisible(static_cast<int>(TPestana::PGA), true);
  Pestana(TPestana::PGA);
  // A reference, not a copy: the buttons clicked further down change the matrix, and the same name
  // then reads its new types and sizes.
  const TCuadroPGA& c = marco_->CuadroPGA;
  ASSERT_GT(c.filas, 2);
  ASSERT_NO_FATAL_FAILURE(Imprimir());
  ASSERT_EQ(vistas_, 1);
  EXPECT_EQ(titulo_, "Cuadro de asignaturas por profesor y grupo");
  std::set<std::string> t = Textos(doc_);
  // A filled cell: its row's teacher, its column's group, the subject.
  bool celda = false;
  for (int f = 1; f < c.filas && !celda; ++f)
    for (int k = 1; k < c.columnas && !celda; ++k)
      if (const int32_t l = c.AsigDeCelda(f, k); l != NINGUNO) {
        celda = true;
        EXPECT_TRUE(t.count(plat::Win1252AUtf8(c.AbrevFila(f)))) << f;
        EXPECT_TRUE(t.count(plat::Win1252AUtf8(c.AbrevColumna(k)))) << k;
        EXPECT_TRUE(t.count(plat::Win1252AUtf8(std::string(plat::TextoCampo(LineasAsig[l].Asig))))) << l;
      }
  // Without this an empty matrix would pass, as the loop would have compared nothing.
  EXPECT_TRUE(celda);

  // Subjects in the columns: every subject's heading.
  marco_->BAsigColum->click();
  QApplication::processEvents();
  ASSERT_EQ(c.tipoColumna, TTipoPGA::Asignatura);
  ASSERT_NO_FATAL_FAILURE(Imprimir());
  ASSERT_EQ(vistas_, 2);
  EXPECT_EQ(titulo_, "Cuadro de grupos por profesor y asignatura");
  t = Textos(doc_);
  for (int k = 1; k < c.columnas; ++k) EXPECT_TRUE(t.count(plat::Win1252AUtf8(c.AbrevColumna(k)))) << k;

  // Groups by teachers: wider than an A4 page, so in pages across, each
  // teacher's heading printed once and each page across starting with the
  // first group again.
  marco_->BGrupFilas->click();
  marco_->BProfColum->click();
  QApplication::processEvents();
  ASSERT_EQ(c.tipoFila, TTipoPGA::Grupo);
  ASSERT_EQ(c.tipoColumna, TTipoPGA::Profesor);
  ASSERT_NO_FATAL_FAILURE(Imprimir());
  ASSERT_EQ(vistas_, 3);
  EXPECT_EQ(titulo_, "Cuadro de asignaturas por grupo y profesor");
  // A multiset keeps repeats, so a teacher printed on two pages across would count 2 and fail.
  std::multiset<std::string> cabeceras;
  // Headings are picked out by height alone, strictly between 60 and 95 below the margin: a text
  // at 70 counts, one at 60 or 95 does not.
  const double margen = plat::informe::MmAPixeles(10);
  for (const auto& p : doc_.Paginas)
    for (const auto* x : p.Textos())
      if (x->Caja.Top < margen + 95 && x->Caja.Top > margen + 60) cabeceras.insert(x->Texto);
  for (int k = 1; k < c.columnas; ++k) {
    const std::string a = plat::Win1252AUtf8(c.AbrevColumna(k));
    EXPECT_EQ(cabeceras.count(a), 1u) << a;
  }
  // With each teacher found once, an equal total shows that nothing else fell in the strip: 21
  // columns must give exactly 20 texts.
  EXPECT_EQ(cabeceras.size(), static_cast<std::size_t>(c.columnas - 1));
  const std::string primero = plat::Win1252AUtf8(c.AbrevFila(1));
  int conPrimero = 0;
  // Each page holding the first group adds one, so 2 or more means the row headings were repeated
  // on a further page.
  for (const auto& p : doc_.Paginas) conPrimero += p.BuscarTexto(primero) != nullptr;
  EXPECT_GE(conPrimero, 2) << c.columnas - 1 << " teachers";

  // Cancel in the paper dialog: nothing shown.
  aceptar_ = false;
  ASSERT_NO_FATAL_FAILURE(Imprimir());
  // Still 3 from the prints above: the cancelled one opened no preview.
  EXPECT_EQ(vistas_, 3);
}

}  // namespace

}  // namespace prueba_cuadros_listas_recorrido
