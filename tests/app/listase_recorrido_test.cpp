// The teacher figures and the availability lists as a user prints them from
// the solution frame of the real main window: Imprimir on the tab asks the
// paper, previews the list with every row, saves a PDF whose text shows the
// headings, the days and the rows, and leaves the grid on its row; Cancel
// shows nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <memory>
#include <string>

#include "app/ServiciosPrograma.h"
#include "platform/qt/Informes.h"
#include "platform/qt/RejillaDB.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "printing/ListasE.h"
#include "printing/qt/ConfImp.h"
#include "solutions/Informes.h"
#include "solutions/soluc.h"
#include "storage/Archivo.h"
#include "storage/Configuracion.h"
#include "tests/Esperas.h"
#include "tests/Pdf.h"
#include "tests/TempDir.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_listase_recorrido {

namespace {

std::string Recortado(const std::string& w) {
  std::string s = plat::Win1252AUtf8(w);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class ListasERecorrido : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacionDePrueba("test_listase_recorrido");
    DirPrograma = prog_.ruta();
    InstalarServiciosPrograma();
    motor_ = &plat::InstalarInformesQt();
    const std::filesystem::path archivo = CopiarEjemplo(prog_.ruta());
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog_.ruta(), dm_, v_));
    ASSERT_EQ(AbrirHorario(*v_, archivo.string(), false), 1);
    ASSERT_NO_FATAL_FAILURE(ColocarTodasSinVentana(*v_));
    v_->resize(1280, 800);
    v_->show();
    QApplication::processEvents();
    // The frame the user works in: the one activated last.
    marco_ = dynamic_cast<TMarcoSoluc*>(MarcoSoluc);
    ASSERT_NE(marco_, nullptr);
    ReorganizacionAutomatica = 0;
  }
  void TearDown() override {
    motor_->AlAbrirVista = nullptr;
    marco_ = nullptr;
    v_.reset();
    dm_.reset();
    plat::informe::InstalarMotorInformes(nullptr);
    Servicios = TServiciosMain{};
    PreguntarPapelLista = nullptr;
    DirPrograma.clear();
    ArchivoDatos.clear();
  }
  static void ClicPestana(QTabWidget* pc, QWidget* pagina) {
    const int i = pc->indexOf(pagina);
    ASSERT_GE(i, 0);
    QTabBar* b = pc->tabBar();
    QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(i).center());
    QApplication::processEvents();
    ASSERT_EQ(pc->currentWidget(), pagina);
  }
  void Otros(QWidget* pagina) {
    ASSERT_NO_FATAL_FAILURE(ClicPestana(marco_->PageControl, marco_->TabOtros));
    ASSERT_NO_FATAL_FAILURE(ClicPestana(marco_->PageControlOtros, pagina));
  }
  static void ClicFila(plat::TDBGrid* g, int fila) {
    QApplication::processEvents();
    const QRect r = g->visualRect(g->model()->index(fila, 1));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    QApplication::processEvents();
  }
  // The paper dialog, once it shows, answered as the user does.
  void AlPreguntarPapel(std::function<void(TFormConfImp&)> responder) {
    CuandoHaya([] { return FormConfImp && FormConfImp->isVisible(); },
               [responder] { responder(*FormConfImp); });
  }
  QAction* Imprimir() { return v_->Item("MImprimir"); }

  plat::UiDePrueba ui_;
  TempDir prog_;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
  TMarcoSoluc* marco_ = nullptr;
  plat::TMotorInformesQt* motor_ = nullptr;
};

// Teacher availability on A4 landscape: the dialog opened on A4 portrait,
// the preview holds every teacher, the PDF saved from it the title, the
// day names and the rows, and the grid is back on the row it showed.
TEST_F(ListasERecorrido, ImprimirOnTeacherAvailabilityPreviewsEveryTeacherAndSavesItsPdf) {
  ASSERT_NO_FATAL_FAILURE(Otros(marco_->TabProfDisp));
  plat::dbase::TTable& t = DataMod->TablaProfDisp;
  ASSERT_GT(t.RecordCount(), 3);
  ASSERT_NO_FATAL_FAILURE(ClicFila(marco_->DBGridProfDisp, 2));
  const std::string fila = t.FieldByName("PROF").AsString();
  ASSERT_FALSE(fila.empty());
  bool a4Vertical = false;
  AlPreguntarPapel([&](TFormConfImp& d) {
    a4Vertical = d.RBA4->isChecked() && d.RBVertical->isChecked();
    d.SBApaisado->click();
    d.BOK->click();
  });
  const std::filesystem::path pdf = prog_.ruta() / "disponibilidad.pdf";
  bool vista = false, guardado = false;
  plat::informe::TDocumento doc;
  motor_->AlAbrirVista = [&](plat::TQRPreview& v) {
    vista = true;
    doc = v.Documento();
    EXPECT_EQ(v.windowTitle().toStdString(), "Disponibilidad de horas de profesores");
    guardado = v.GuardarPdf(QString::fromStdString(pdf.string()));
    v.close();
  };
  QAction* a = Imprimir();
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(a->isEnabled());
  a->trigger();
  EXPECT_TRUE(a4Vertical);
  ASSERT_TRUE(vista);
  EXPECT_TRUE(doc.Apaisado);
  EXPECT_DOUBLE_EQ(doc.AnchoMm, 297);
  // Back on the row the grid showed, the grid following the table again.
  EXPECT_EQ(t.FieldByName("PROF").AsString(), fila);
  EXPECT_FALSE(t.ControlsDisabled());
  ASSERT_TRUE(guardado);
  const std::string texto = pdf::Texto(pdf);
  for (const char* s : {"Disponibilidad de horas de profesores", "Nombre"})
    EXPECT_NE(texto.find(s), std::string::npos) << s << "\n" << texto;
  for (int d = 0; d < NumDias; ++d) {
    const std::string dia = Recortado(std::string(plat::TextoCampo(NombresDias[d])));
    EXPECT_NE(texto.find(dia), std::string::npos) << dia;
  }
  if (NumDias < 7) {
    const std::string despues = Recortado(std::string(plat::TextoCampo(NombresDias[NumDias])));
    EXPECT_EQ(texto.find(despues), std::string::npos) << despues;
  }
  int filas = 0;
  for (t.First(); !t.Eof(); t.Next()) {
    ++filas;
    const std::string ab = Recortado(t.FieldByName("PROF").AsString());
    const std::string nombre = Recortado(t.FieldByName("NOMPROF").AsString()).substr(0, 12);
    EXPECT_NE(texto.find(ab), std::string::npos) << ab;
    EXPECT_NE(texto.find(nombre), std::string::npos) << nombre;
  }
  EXPECT_EQ(filas, static_cast<int>(FilasDisponibles(Profes).size()));
  // One printed row per teacher across the pages, in the grid's order.
  int abreviaturas = 0;
  for (const plat::informe::TPagina& p : doc.Paginas)
    for (t.First(); !t.Eof(); t.Next())
      abreviaturas += p.BuscarTexto(Recortado(t.FieldByName("PROF").AsString())) != nullptr;
  EXPECT_GE(abreviaturas, filas);
}

// The teacher figures print their rows; Cancel on the classroom
// availability shows nothing and the grid stays where it was.
TEST_F(ListasERecorrido, TeacherFiguresPrintAndCancelShowsNothing) {
  ASSERT_NO_FATAL_FAILURE(Otros(marco_->TabInfHorProf));
  ASSERT_TRUE(Imprimir()->isEnabled());
  AlPreguntarPapel([](TFormConfImp& d) { d.BOK->click(); });
  int vistas = 0;
  plat::informe::TDocumento doc;
  motor_->AlAbrirVista = [&](plat::TQRPreview& v) {
    ++vistas;
    doc = v.Documento();
    v.close();
  };
  Imprimir()->trigger();
  ASSERT_EQ(vistas, 1);
  ASSERT_FALSE(doc.Paginas.empty());
  EXPECT_NE(doc.Paginas[0].BuscarTexto("Informe de horarios de profesores"), nullptr);
  const std::vector<TFilaInfoProf> filas = FilasInfoProf();
  ASSERT_FALSE(filas.empty());
  for (const TFilaInfoProf& f : filas) {
    const std::string ab = Recortado(f.Prof);
    bool hallado = false;
    for (const plat::informe::TPagina& p : doc.Paginas) hallado |= p.BuscarTexto(ab) != nullptr;
    EXPECT_TRUE(hallado) << ab;
  }

  ASSERT_NO_FATAL_FAILURE(Otros(marco_->TabAulasDisp));
  plat::dbase::TTable& t = DataMod->TablaAulasDisp;
  ASSERT_GT(t.RecordCount(), 1);
  ASSERT_NO_FATAL_FAILURE(ClicFila(marco_->DBGridAulasDisp, 1));
  const int antes = t.RecNo();
  ASSERT_TRUE(Imprimir()->isEnabled());
  AlPreguntarPapel([](TFormConfImp& d) {
    d.RBA3->click();
    d.RBApaisado->click();
    d.BitBtn1->click();
  });
  Imprimir()->trigger();
  EXPECT_EQ(vistas, 1);
  EXPECT_EQ(t.RecNo(), antes);
  EXPECT_FALSE(t.ControlsDisabled());
  // Confirmed, the classrooms print.
  AlPreguntarPapel([](TFormConfImp& d) { d.BOK->click(); });
  Imprimir()->trigger();
  ASSERT_EQ(vistas, 2);
  EXPECT_NE(doc.Paginas.at(0).BuscarTexto("Disponibilidad de horas de aulas"), nullptr);
  EXPECT_EQ(t.RecNo(), antes);
}

}  // namespace

}  // namespace prueba_listase_recorrido
