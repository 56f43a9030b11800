// The list reports as a user prints them from the real main window: Imprimir
// on a data tab asks the paper, previews the list and leaves the grid on its
// record; Cancel shows nothing; the incidences window's Imprimir lists the
// incidences; the preview saves a PDF whose text shows headings and rows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <memory>
#include <string>

#include "app/ServiciosPrograma.h"
#include "generator/qt/Incidencias.h"
#include "model/Mensajes.h"
#include "platform/qt/Informes.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "printing/Listas.h"
#include "printing/qt/ConfImp.h"
#include "storage/Archivo.h"
#include "storage/Principal.h"
#include "tests/Esperas.h"
#include "tests/Pdf.h"
#include "tests/TempDir.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_listas_recorrido {

namespace {

class ListasRecorrido : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacionDePrueba("test_listas_recorrido");
    DirPrograma = prog_.ruta();
    InstalarServiciosPrograma();
    motor_ = &plat::InstalarInformesQt();
    const std::filesystem::path archivo = CopiarEjemplo(prog_.ruta());
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog_.ruta(), dm_, v_));
    ASSERT_EQ(AbrirHorario(*v_, archivo.string(), false), 1);
    v_->CerrarMarcosSoluc();
    v_->resize(1280, 800);
    v_->show();
    QApplication::processEvents();
  }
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
  }
  TMarcoDatos* Datos() { return dynamic_cast<TMarcoDatos*>(MarcoDatos); }
  void Tab(TPestana p) {
    TMarcoDatos* m = Datos();
    ASSERT_NE(m, nullptr);
    m->PageControl->setCurrentIndex(static_cast<int>(p));
    m->FormActivate();
    QApplication::processEvents();
  }
  QAction* Imprimir() { return v_->Item("MImprimir"); }

  plat::UiDePrueba ui_;
  TempDir prog_;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
  plat::TMotorInformesQt* motor_ = nullptr;
};

// Subject names on A3 landscape: the dialog opened on A4 portrait, the
// preview shows the list, the PDF saved from it holds the headings and the
// rows, and the grid is back on the row it showed.
TEST_F(ListasRecorrido, ImprimirOnTheSubjectNamesPreviewsTheListAndSavesItsPdf) {
  ASSERT_NO_FATAL_FAILURE(Tab(TPestana::NomAsg));
  plat::dbase::TTable& t = DataMod->TablaNomAsg;
  ASSERT_GT(t.RecordCount(), 3);
  t.First();
  t.MoveBy(2);
  const std::string fila = t.FieldByName("ABREV").AsString();
  bool abiertoA4Vertical = false;
  AlMostrarConfImp = [&](TFormConfImp& d) {
    abiertoA4Vertical = d.RBA4->isChecked() && d.RBVertical->isChecked();
    d.RBA3->click();
    d.SBApaisado->click();  // the picture picks the orientation
    d.BOK->click();
  };
  const std::filesystem::path pdf = prog_.ruta() / "asignaturas.pdf";
  bool vista = false, guardado = false;
  plat::informe::TDocumento doc;
  motor_->AlAbrirVista = [&](plat::TQRPreview& v) {
    vista = true;
    doc = v.Documento();
    guardado = v.GuardarPdf(QString::fromStdString(pdf.string()));
    v.close();
  };
  QAction* a = Imprimir();
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(a->isEnabled());
  a->trigger();
  EXPECT_TRUE(abiertoA4Vertical);
  ASSERT_TRUE(vista);
  // Back on the record the grid showed, the grid following the table again.
  EXPECT_EQ(t.FieldByName("ABREV").AsString(), fila);
  EXPECT_FALSE(t.ControlsDisabled());
  EXPECT_TRUE(doc.Apaisado);
  EXPECT_DOUBLE_EQ(doc.AnchoMm, 420);
  ASSERT_TRUE(guardado);
  const std::string texto = pdf::Texto(pdf);
  for (const char* s : {"Lista de nombres de asignaturas", "Abrev", "Nombre"})
    EXPECT_NE(texto.find(s), std::string::npos) << s << "\n" << texto;
  int filas = 0;
  for (t.First(); !t.Eof(); t.Next()) {
    std::string ab = plat::Win1252AUtf8(t.FieldByName("ABREV").AsString());
    while (!ab.empty() && ab.back() == ' ') ab.pop_back();
    if (ab.empty()) continue;
    ++filas;
    EXPECT_NE(texto.find(ab), std::string::npos) << ab;
  }
  EXPECT_GT(filas, 3);
  // The colour fields are internal.
  EXPECT_EQ(texto.find("COLORFONDO"), std::string::npos);
}

TEST_F(ListasRecorrido, TheGridStaysOnItsRecordAndCancelShowsNothing) {
  ASSERT_NO_FATAL_FAILURE(Tab(TPestana::Asig));
  plat::dbase::TTable& t = DataMod->TablaAsig;
  ASSERT_GT(t.RecordCount(), 5);
  t.First();
  t.MoveBy(4);
  const int antes = t.RecNo();
  int vistas = 0;
  motor_->AlAbrirVista = [&](plat::TQRPreview& v) {
    ++vistas;
    EXPECT_EQ(v.windowTitle().toStdString(), "Lista de asignaturas");
    v.close();
  };
  AlMostrarConfImp = [](TFormConfImp& d) { d.BOK->click(); };
  Imprimir()->trigger();
  EXPECT_EQ(vistas, 1);
  EXPECT_EQ(t.RecNo(), antes);
  EXPECT_FALSE(t.ControlsDisabled());
  // Cancel after choosing A3 landscape: no preview.
  AlMostrarConfImp = [](TFormConfImp& d) {
    d.RBA3->click();
    d.RBApaisado->click();
    d.BitBtn1->click();
  };
  Imprimir()->trigger();
  EXPECT_EQ(vistas, 1);
  EXPECT_EQ(t.RecNo(), antes);
  // The next time it opens on A4 portrait again.
  bool a4 = false;
  AlMostrarConfImp = [&](TFormConfImp& d) {
    a4 = d.RBA4->isChecked() && d.RBVertical->isChecked();
    d.BitBtn1->click();
  };
  Imprimir()->trigger();
  EXPECT_TRUE(a4);
  // Teacher assignments print too, and the teachers' tab, whose question
  // chooses between the structure report and this list.
  ASSERT_NO_FATAL_FAILURE(Tab(TPestana::AsigProf));
  EXPECT_TRUE(Imprimir()->isEnabled());
  ASSERT_NO_FATAL_FAILURE(Tab(TPestana::Profes));
  EXPECT_TRUE(Imprimir()->isEnabled());
}

// The incidences window's Imprimir lists the incidences: one column, the
// text, under "Lista de incidencias".
TEST_F(ListasRecorrido, TheIncidencesWindowPrintsItsList) {
  VaciarTablaIncidencias();
  EscribirIncidencia(3, "La asignatura MAT no cabe en el horario");
  EscribirIncidencia(7, plat::Utf8AWin1252("Sesión sin aula libre"));
  AlMostrarConfImp = [](TFormConfImp& d) { d.BOK->click(); };
  plat::informe::TDocumento doc;
  motor_->AlAbrirVista = [&](plat::TQRPreview& v) {
    doc = v.Documento();
    v.close();
  };
  bool pulsado = false;
  AlPrimerTurno([&] {
    auto* f = dynamic_cast<TFormIncidencias*>(FormIncidencias);
    ASSERT_NE(f, nullptr);
    f->activateWindow();
    QApplication::setActiveWindow(f);
    QApplication::processEvents();
    f->BImprimir->click();
    pulsado = true;
    f->BCerrar->click();
  });
  MostrarIncidencias(v_.get());
  ASSERT_TRUE(pulsado);
  ASSERT_EQ(doc.Paginas.size(), 1u);
  const plat::informe::TPagina& p = doc.Paginas[0];
  EXPECT_NE(p.BuscarTexto("Lista de incidencias"), nullptr);
  EXPECT_NE(p.BuscarTexto("La asignatura MAT no cabe en el horario"), nullptr);
  EXPECT_NE(p.BuscarTexto("Sesión sin aula libre"), nullptr);
  EXPECT_NE(p.BuscarTexto("TEXTO"), nullptr);
  EXPECT_EQ(p.BuscarTexto("NASIG"), nullptr);
  EXPECT_EQ(p.BuscarTexto("3"), nullptr);
}

}  // namespace

}  // namespace prueba_listas_recorrido
