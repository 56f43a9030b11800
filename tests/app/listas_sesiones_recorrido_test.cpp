// The session lists and the removed sessions printed as a user prints them
// from the real main window on the solved sample school: Imprimir on a
// session-list tab asks the paper and previews the list the tab shows; the
// PDF saved from the preview holds the headings and the rows; the
// removed-sessions window's Imprimir prints every line it lists, however
// many.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ServiciosPrograma.h"
#include "hosting/Marcos.h"
#include "model/Ajustes.h"
#include "model/K.h"
#include "platform/qt/Informes.h"
#include "platform/qt/RejillaDB.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "printing/qt/ConfImp.h"
#include "shell/Main.h"
#include "solutions/Informes.h"
#include "solutions/Quitadas.h"
#include "solutions/soluc.h"
#include "storage/Archivo.h"
#include "storage/modulo.h"
#include "tests/Esperas.h"
#include "tests/Pdf.h"
#include "tests/TempDir.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_listas_sesiones_recorrido {

namespace {

using plat::informe::TDocumento;
using plat::informe::TTextoPagina;

std::string Recortado(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The detail texts of the report (Arial 7) printed at `x` pixels from the
// band's left, page after page, top down.
std::vector<std::string> Columna(const TDocumento& d, double x) {
  std::vector<std::string> r;
  for (const auto& p : d.Paginas) {
    std::vector<const TTextoPagina*> t = p.Textos();
    std::stable_sort(t.begin(), t.end(), [](auto* a, auto* b) { return a->Y < b->Y; });
    for (const TTextoPagina* e : t)
      if (e->Fuente.Tamano == 7 && std::abs(e->X - plat::informe::MmAPixeles(10) - x) < 0.01)
        r.push_back(e->Texto);
  }
  return r;
}

class ListasSesionesRecorrido : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacionDePrueba("test_listas_sesiones_recorrido");
    DirPrograma = prog_.ruta();
    InstalarServiciosPrograma();
    motor_ = &plat::InstalarInformesQt();
    const std::filesystem::path archivo = CopiarEjemploResuelto(prog_.ruta());
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog_.ruta(), dm_, v_));
    ASSERT_EQ(AbrirHorario(*v_, archivo.string(), false), 1);
    ASSERT_NE(ListaMarcoSoluc[0], nullptr);
    v_->resize(1280, 800);
    v_->show();
    QApplication::processEvents();
    marco_ = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
    ASSERT_NE(marco_, nullptr);
    ReorganizacionAutomatica = 0;
  }
  void TearDown() override {
    AlMostrarConfImp = nullptr;
    motor_->AlAbrirVista = nullptr;
    marco_ = nullptr;
    v_.reset();
    dm_.reset();
    plat::informe::InstalarMotorInformes(nullptr);
    Servicios = TServiciosMain{};
    PreguntarPapelLista = nullptr;
    SesionesQuitadasRegenerar = nullptr;
    VolcarEdicionesPendientes = nullptr;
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
  // The user clicks into the list shown: the focus comes from the data side
  // into the solution frame, which becomes the active one.
  void Enfocar() {
    plat::TDBGrid* g = marco_->RejillaInforme(marco_->InformeActual);
    ASSERT_NE(g, nullptr);
    if (!v_->PanelSBSoluc->isHidden() && g->hasFocus()) return;
    g->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    if (v_->PanelSBSoluc->isHidden()) emit qApp->focusChanged(v_.get(), g);
    QApplication::processEvents();
    ASSERT_FALSE(v_->PanelSBSoluc->isHidden());
  }
  void PulsarImprimir() {
    ASSERT_NO_FATAL_FAILURE(Enfocar());
    QAction* a = v_->Item("MImprimir");
    ASSERT_TRUE(a && a->isEnabled());
    a->trigger();
  }
  // Imprimir with the paper confirmed; the preview's document and title.
  bool Imprimir(TDocumento& doc, std::string& titulo, const std::filesystem::path& pdf = {}) {
    AlMostrarConfImp = [](TFormConfImp& d) { d.BOK->click(); };
    bool vista = false;
    motor_->AlAbrirVista = [&](plat::TQRPreview& v) {
      vista = true;
      doc = v.Documento();
      titulo = v.windowTitle().toStdString();
      if (!pdf.empty()) guardado_ = v.GuardarPdf(QString::fromStdString(pdf.string()));
      v.close();
    };
    PulsarImprimir();
    return vista;
  }

  plat::UiDePrueba ui_;
  TempDir prog_;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
  TMarcoSoluc* marco_ = nullptr;
  plat::TMotorInformesQt* motor_ = nullptr;
  bool guardado_ = false;
};

// The placed sessions: every row of the tab's list in the preview and in
// its PDF, the grid following its table again.
TEST_F(ListasSesionesRecorrido, ImprimirOnThePlacedSessionsPrintsEveryRowOfTheList) {
  ASSERT_NO_FATAL_FAILURE(ClicPestana(marco_->PageControl, marco_->TabColocadas));
  ASSERT_EQ(marco_->InformeActual, "colocadas");
  plat::dbase::TTable& t = DataMod->TablaColocadas;
  ASSERT_GT(t.RecordCount(), 60);  // more than one page
  // The user picks a row of the list.
  plat::TDBGrid* g = marco_->DBGridColocadas;
  g->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  g->setCurrentIndex(g->model()->index(4, 1));
  QApplication::processEvents();
  TDocumento doc;
  std::string titulo;
  const std::filesystem::path pdf = prog_.ruta() / "colocadas.pdf";
  ASSERT_TRUE(Imprimir(doc, titulo, pdf));
  EXPECT_EQ(titulo, "Sesiones colocadas");
  EXPECT_GT(doc.Paginas.size(), 1u);
  EXPECT_FALSE(doc.Apaisado);
  EXPECT_DOUBLE_EQ(doc.AnchoMm, 210);
  // Every record, in the table's order, under its columns.
  std::vector<std::string> num, asig, grup, diaHora;
  for (t.First(); !t.Eof(); t.Next()) {
    num.push_back(Recortado(t.FieldByName("NUM").AsString()));
    asig.push_back(plat::Win1252AUtf8(Recortado(t.FieldByName("ASIG").AsString())));
    grup.push_back(plat::Win1252AUtf8(Recortado(t.FieldByName("GRUP").AsString())));
    diaHora.push_back(plat::Win1252AUtf8(Recortado(t.FieldByName("DIAHORA").AsString())));
  }
  EXPECT_EQ(Columna(doc, 2), num);
  EXPECT_EQ(Columna(doc, 43), asig);
  EXPECT_EQ(Columna(doc, 207), grup);
  EXPECT_EQ(Columna(doc, 647), diaHora);
  // The grid follows its table again.
  EXPECT_FALSE(t.ControlsDisabled());

  ASSERT_TRUE(guardado_);
  const std::string texto = pdf::Texto(pdf);
  for (const std::string& s : {std::string("Sesiones colocadas"), std::string("Asig."),
                               std::string("Reasig"), std::string("Dia (Hora)"), std::string("ConFlex"),
                               asig.front(), diaHora.front(), diaHora.back()})
    EXPECT_NE(texto.find(s), std::string::npos) << s << "\n" << texto.substr(0, 2000);
}

// Fixed sessions on the other reports' tab print under their own title in
// NUM order; an empty list shows no preview; Cancel shows none either.
TEST_F(ListasSesionesRecorrido, TheOtherReportsTabPrintsTheListItShows) {
  std::vector<int32_t> fijas;
  for (int32_t s = 0; s <= UltimaSesion && fijas.size() < 3; ++s)
    if (Sesiones[s].Linea >= 0 && Sesiones[s].Linea < MaxLineas && Sesiones[s].Posicion >= 0 &&
        Sesiones[s].PosicionLeccion == 0) {
      Sesiones[s].Flags |= SES_FIJA;
      fijas.push_back(s);
    }
  ASSERT_EQ(fijas.size(), 3u);
  ASSERT_NO_FATAL_FAILURE(ClicPestana(marco_->PageControl, marco_->TabOtros));
  ASSERT_NO_FATAL_FAILURE(ClicPestana(marco_->PageControlOtros, marco_->TabFijas));
  ASSERT_EQ(marco_->InformeActual, "fijas");
  TDocumento doc;
  std::string titulo;
  ASSERT_TRUE(Imprimir(doc, titulo));
  EXPECT_EQ(titulo, "Sesiones fijadas");
  ASSERT_EQ(doc.Paginas.size(), 1u);
  EXPECT_EQ(Columna(doc, 2), (std::vector<std::string>{"1", "2", "3"}));
  std::vector<std::string> asig;
  for (int32_t s : fijas) asig.push_back(plat::Win1252AUtf8(std::string(plat::TextoCampo(NomAsig[Sesiones[s].Asig].Abrev))));
  EXPECT_EQ(Columna(doc, 43), asig);
  EXPECT_NE(doc.Paginas[0].BuscarTexto("Reasig"), nullptr);

  // Cancel: nothing shown.
  AlMostrarConfImp = [](TFormConfImp& d) { d.BitBtn1->click(); };
  bool vista = false;
  motor_->AlAbrirVista = [&](plat::TQRPreview& v) {
    vista = true;
    v.close();
  };
  ASSERT_NO_FATAL_FAILURE(PulsarImprimir());
  EXPECT_FALSE(vista);
  EXPECT_FALSE(DataMod->TablaFijas.ControlsDisabled());

  // The reassigned sessions of this school: none, so no page to preview.
  ASSERT_NO_FATAL_FAILURE(ClicPestana(marco_->PageControlOtros, marco_->TabLibres));
  ASSERT_EQ(marco_->InformeActual, "libres");
  ASSERT_EQ(DataMod->TablaReasig.RecordCount(), 0);
  bool preguntado = false;
  AlMostrarConfImp = [&](TFormConfImp& d) {
    preguntado = true;
    d.BOK->click();
  };
  ASSERT_NO_FATAL_FAILURE(PulsarImprimir());
  EXPECT_TRUE(preguntado);
  EXPECT_FALSE(vista);
}

// 150 removed sessions: the window's Imprimir prints all of them, numbered,
// under the window's column titles, and the PDF holds the last one.
TEST_F(ListasSesionesRecorrido, TheRemovedSessionsWindowPrintsEveryLine) {
  std::vector<int32_t> quitadas;
  for (int32_t s = 0; s <= UltimaSesion && quitadas.size() < 150; ++s)
    if (Sesiones[s].Linea >= 0 && Sesiones[s].Linea < MaxLineas) quitadas.push_back(s);
  ASSERT_EQ(quitadas.size(), 150u);
  std::vector<std::string> lineas;
  for (int32_t s : quitadas) lineas.push_back(plat::Win1252AUtf8(TextoSesion(Sesiones[s])));

  const std::filesystem::path pdf = prog_.ruta() / "quitadas.pdf";
  TDocumento doc;
  std::string titulo, titulos;
  bool habilitado = false, cancelado = false, vistaTrasCancelar = false;
  int vistas = 0;
  AlMostrarConfImp = [&](TFormConfImp& d) {
    if (cancelado) {
      d.BitBtn1->click();
      return;
    }
    d.BOK->click();
  };
  motor_->AlAbrirVista = [&](plat::TQRPreview& v) {
    ++vistas;
    if (cancelado) vistaTrasCancelar = true;
    doc = v.Documento();
    titulo = v.windowTitle().toStdString();
    guardado_ = v.GuardarPdf(QString::fromStdString(pdf.string()));
    v.close();
  };
  CuandoHaya([] { return FormQuitadas && FormQuitadas->isVisible(); }, [&] {
    habilitado = FormQuitadas->BImprimir->isEnabled();
    titulos = FormQuitadas->LabelTitulos->text().toStdString();
    QTest::mouseClick(FormQuitadas->BImprimir, Qt::LeftButton);
    cancelado = true;
    QTest::mouseClick(FormQuitadas->BImprimir, Qt::LeftButton);
    QTest::mouseClick(FormQuitadas->BCancelar, Qt::LeftButton);
  });
  MostrarSesionesQuitadas(quitadas);
  EXPECT_EQ(FormQuitadas, nullptr);
  EXPECT_TRUE(habilitado);
  EXPECT_EQ(vistas, 1);
  EXPECT_FALSE(vistaTrasCancelar);
  EXPECT_EQ(titulo, "Lista de sesiones quitadas");
  ASSERT_GT(doc.Paginas.size(), 1u);
  std::vector<std::string> impresas;
  for (const auto& p : doc.Paginas) {
    EXPECT_NE(p.BuscarTexto(titulos), nullptr);  // the titles head every page
    std::vector<const TTextoPagina*> t = p.Textos();
    std::stable_sort(t.begin(), t.end(), [](auto* a, auto* b) { return a->Y < b->Y; });
    for (const TTextoPagina* e : t)
      if (std::abs(e->X - plat::informe::MmAPixeles(10) - 5) < 0.01 && e->Texto.find(" - ") != std::string::npos)
        impresas.push_back(e->Texto);
  }
  ASSERT_EQ(impresas.size(), 150u);
  for (std::size_t i = 0; i < impresas.size(); ++i)
    EXPECT_EQ(impresas[i], std::to_string(i + 1) + " - " + lineas[i]);
  ASSERT_TRUE(guardado_);
  const std::string texto = pdf::Texto(pdf);
  for (const char* s : {"Lista de sesiones quitadas", "1 - ", "100 - ", "150 - "})
    EXPECT_NE(texto.find(s), std::string::npos) << s;
}

}  // namespace

}  // namespace prueba_listas_sesiones_recorrido
