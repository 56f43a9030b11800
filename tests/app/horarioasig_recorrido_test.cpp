// The subject timetable as a user prints it from the real main window:
// Soluciones > "Horario por asignatura" opens the subject choice; a subject
// chosen from its list (or typed) builds the sheet and previews the report
// with the subject's lessons; a name that is no subject is said and the
// dialog stays for another try.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>

#include "app/ServiciosPrograma.h"
#include "exchange/SelecAsig.h"
#include "exchange/qt/SelecAsigQt.h"
#include "model/K.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/Informes.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "printing/HorarioPorAsig.h"
#include "storage/Archivo.h"
#include "storage/Configuracion.h"
#include "tests/Esperas.h"
#include "tests/TempDir.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_horarioasig_recorrido {

namespace {

std::string Utf8(std::string_view win) { return plat::Win1252AUtf8(std::string(win)); }

class HorarioAsigRecorrido : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacionDePrueba("test_horarioasig_recorrido");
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
    ui_.mensajes.clear();  // what opening and placing asked
  }
  void TearDown() override {
    motor_->AlAbrirVista = nullptr;
    v_.reset();
    dm_.reset();
    plat::informe::InstalarMotorInformes(nullptr);
    Servicios = TServiciosMain{};
    DirPrograma.clear();
    ArchivoDatos.clear();
  }
  // The subject of the first placed lesson of the school.
  int32_t AsigColocada() const {
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Posicion >= 0 && Sesiones[s].Asig >= 0 && Sesiones[s].Asig < NumNomAsig)
        return Sesiones[s].Asig;
    return NINGUNO;
  }

  plat::UiDePrueba ui_;
  TempDir prog_;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
  plat::TMotorInformesQt* motor_ = nullptr;
};

TEST_F(HorarioAsigRecorrido, ASubjectChosenFromItsListIsPreviewedWithItsLessons) {
  const int32_t asig = AsigColocada();
  ASSERT_NE(asig, NINGUNO);
  const std::string abrev = Utf8(plat::TextoCampo(NomAsig[asig].Abrev));
  const std::string nombre = Utf8(plat::TextoCampo(NomAsig[asig].Nombre));
  int32_t primera = NINGUNO;
  for (int32_t s = 0; s <= UltimaSesion && primera == NINGUNO; ++s)
    if (Sesiones[s].Asig == asig && Sesiones[s].Posicion >= 0 && Sesiones[s].Posicion % 2 == 0)
      primera = s;
  ASSERT_NE(primera, NINGUNO);
  const std::string entrada = Utf8(EntradaHorarioAsig(Sesiones[primera]));

  QAction* item = v_->Item("MHorarioAsignat");
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  std::string titulo, etiqueta, tituloLista;
  bool elegida = false;
  // The list of subject names: the user searches the abbreviation and takes it.
  CuandoHaya([] { return FormSelecAsig && FormSelecAsig->isVisible(); }, [&] {
    TFormSelecAsig* f = FormSelecAsig;
    titulo = f->windowTitle().toStdString();
    etiqueta = f->LSelecAsig->text().toStdString();
    CuandoHaya(
        [] { return qobject_cast<plat::TDBLookupDialog*>(QApplication::activeModalWidget()) != nullptr; },
        [&] {
          auto* d = qobject_cast<plat::TDBLookupDialog*>(QApplication::activeModalWidget());
          tituloLista = d->windowTitle().toStdString();
          d->Buscar(plat::Utf8AWin1252(abrev));
          d->accept();
        });
    elegida = f->wwDBLookupComboDlgNomAsg->DropDown();
    f->BOK->click();
  });
  plat::informe::TDocumento doc;
  int vistas = 0;
  motor_->AlAbrirVista = [&](plat::TQRPreview& v) {
    ++vistas;
    doc = v.Documento();
    EXPECT_NE(FormHorarioPorAsig, nullptr);
    v.close();
  };
  item->trigger();
  EXPECT_EQ(titulo, "Imprimir horario de asignatura");
  EXPECT_EQ(etiqueta, "Seleccionar una asignatura para imprimir su horario:");
  EXPECT_EQ(tituloLista, "Nombres de asignaturas");
  EXPECT_TRUE(elegida);
  ASSERT_EQ(vistas, 1);
  EXPECT_EQ(FormSelecAsig, nullptr);
  EXPECT_TRUE(ui_.mensajes.empty());
  EXPECT_TRUE(doc.Apaisado);
  ASSERT_FALSE(doc.Paginas.empty());
  const plat::informe::TPagina& p = doc.Paginas[0];
  EXPECT_NE(p.BuscarTexto("HORARIO - " + nombre), nullptr) << nombre;
  for (int d = 0; d < NumDias; ++d)
    EXPECT_NE(p.BuscarTexto(Utf8(plat::TextoCampo(NombresDias[d]))), nullptr) << d;
  EXPECT_NE(p.BuscarTexto(entrada), nullptr) << entrada;
  EXPECT_TRUE(std::filesystem::exists(prog_.ruta() / "horarioasig.dbf"));
}

TEST_F(HorarioAsigRecorrido, ANameThatIsNoSubjectIsSaidAndTheDialogStays) {
  bool seguia = false;
  CuandoHaya([] { return FormSelecAsig && FormSelecAsig->isVisible(); }, [&] {
    TFormSelecAsig* f = FormSelecAsig;
    QTest::keyClicks(f->wwDBLookupComboDlgNomAsg, "NOEXISTE");
    f->BOK->click();
    seguia = f->isVisible();
    f->BCancel->click();
  });
  int vistas = 0;
  motor_->AlAbrirVista = [&](plat::TQRPreview& v) {
    ++vistas;
    v.close();
  };
  v_->Item("MHorarioAsignat")->trigger();
  EXPECT_TRUE(seguia);
  EXPECT_EQ(vistas, 0);
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_EQ(ui_.mensajes[0].texto, "Asignatura desconocida.");
  EXPECT_FALSE(std::filesystem::exists(prog_.ruta() / "horarioasig.dbf"));
}

// A slip of the keyboard: the typed name is said to be no subject and stays
// in the field, so one key mends it and Enter shows the subject.
TEST_F(HorarioAsigRecorrido, AMistypedSubjectIsSaidAndKeptForCorrection) {
  const int32_t asig = AsigColocada();
  ASSERT_NE(asig, NINGUNO);
  const std::string abrev = Utf8(plat::TextoCampo(NomAsig[asig].Abrev));
  const std::string nombre = Utf8(plat::TextoCampo(NomAsig[asig].Nombre));
  const std::string tecleado = abrev + "Q";
  ASSERT_EQ(AsigDeTexto(QString::fromStdString(tecleado).toStdU16String()), NINGUNO);

  bool enCombo = false, seguia = false, enfocado = false;
  std::string quedo;
  std::size_t avisos = 0;
  int vistas = 0;
  // The keys go where the user's would: to the dialog once it is the window in front.
  CuandoHaya([] { return FormSelecAsig && QApplication::activeWindow() == FormSelecAsig; }, [&] {
    TFormSelecAsig* f = FormSelecAsig;
    QWidget* foco = QApplication::focusWidget();
    enCombo = foco == f->wwDBLookupComboDlgNomAsg;
    if (enCombo) {
      QTest::keyClicks(foco, QString::fromStdString(tecleado));
      QTest::keyClick(foco, Qt::Key_Return);
      avisos = ui_.mensajes.size();
      seguia = f->isVisible();
      quedo = f->wwDBLookupComboDlgNomAsg->text().toStdString();
      foco = QApplication::focusWidget();
      enfocado = foco == f->wwDBLookupComboDlgNomAsg;
      if (seguia && foco) {
        QTest::keyClick(foco, Qt::Key_Backspace);
        QTest::keyClick(foco, Qt::Key_Return);
      }
    }
    if (f->isVisible()) f->BCancel->click();  // never left waiting
  });
  plat::informe::TDocumento doc;
  motor_->AlAbrirVista = [&](plat::TQRPreview& v) {
    ++vistas;
    doc = v.Documento();
    v.close();
  };
  v_->Item("MHorarioAsignat")->trigger();
  ASSERT_TRUE(enCombo);
  EXPECT_EQ(avisos, 1u);
  ASSERT_FALSE(ui_.mensajes.empty());
  EXPECT_EQ(ui_.mensajes[0].texto, "Asignatura desconocida.");
  EXPECT_TRUE(seguia);
  EXPECT_EQ(quedo, tecleado);
  EXPECT_TRUE(enfocado);
  EXPECT_EQ(ui_.mensajes.size(), 1u);
  ASSERT_EQ(vistas, 1);
  ASSERT_FALSE(doc.Paginas.empty());
  EXPECT_NE(doc.Paginas[0].BuscarTexto("HORARIO - " + nombre), nullptr) << nombre;
  EXPECT_EQ(FormSelecAsig, nullptr);
}

}  // namespace

}  // namespace prueba_horarioasig_recorrido
