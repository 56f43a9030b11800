#pragma once
// The fixture of the journeys on the sample school: a fresh program folder,
// the program's services, the real main window at 1280 x 800 shown, the
// school (or its solved copy) opened and its data frame at hand.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ServiciosPrograma.h"
#include "dataentry/Datos.h"
#include "dialogs/Pref.h"
#include "platform/qt/NavegadorDB.h"
#include "platform/ui/UiSinPantalla.h"
#include "storage/ComandosArchivo.h"
#include "tests/TempDir.h"
#include "tests/app/VentanaReal.h"

class TRecorridoEjemplo : public ::testing::Test {
 protected:
  explicit TRecorridoEjemplo(const char* programa) : programa_(programa) {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MostrarVentana());
    archivo_ = resuelto_ ? CopiarEjemploResuelto(prog_.ruta()) : CopiarEjemplo(prog_.ruta());
    ASSERT_EQ(AbrirHorario(*v_, archivo_.string(), false), 1);
    QApplication::processEvents();
    marco_ = dynamic_cast<TMarcoDatos*>(MarcoDatos);
    ASSERT_NE(marco_, nullptr);
  }
  // The program's services and its main window shown, no school open yet.
  void MostrarVentana() {
    AplicacionDePrueba(programa_);
    DirPrograma = prog_.ruta();
    InstalarServiciosPrograma();
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog_.ruta(), dm_, v_));
    v_->resize(1280, 800);
    v_->show();
    ASSERT_TRUE(espera::Expuesta(v_.get()));
  }
  void TearDown() override {
    v_.reset();
    dm_.reset();
    Servicios = TServiciosMain{};
    DirPrograma.clear();
    ArchivoDatos.clear();
    DatosCargados = 0;
  }
  void Pestana(TPestana p) {
    marco_->PageControl->setCurrentIndex(static_cast<int>(p));
    QApplication::processEvents();
  }
  // A click on the tab of `p`, as a user changes tab.
  void ClicPestana(TPestana p) {
    QTabBar* barra = marco_->PageControl->tabBar();
    const QRect r = barra->tabRect(static_cast<int>(p));
    ASSERT_TRUE(r.isValid());
    QTest::mouseClick(barra, Qt::LeftButton, {}, r.center());
    QApplication::processEvents();
  }
  // A click on the tab of `pagina` in `paginas`.
  static void ClicTab(QTabWidget* paginas, QWidget* pagina) {
    QTabBar* b = paginas->tabBar();
    QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(paginas->indexOf(pagina)).center());
    QApplication::processEvents();
  }
  // Salvar horario, then the file opened again as the program opens it:
  // the model holds what the file holds. Call under ASSERT_NO_FATAL_FAILURE.
  void SalvarYReabrir(const char* item = "MSalvarDatos") {
    ASSERT_NE(v_->Item(item), nullptr);
    v_->Item(item)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(DatosModificados, 0) << "the save failed";
    ASSERT_EQ(ArchivoDatos, archivo_.string());
    ASSERT_EQ(AbrirHorario(*v_, archivo_.string(), false), 1);
    QApplication::processEvents();
    marco_ = dynamic_cast<TMarcoDatos*>(MarcoDatos);
    ASSERT_NE(marco_, nullptr);
    QApplication::setActiveWindow(v_.get());
  }
  // The menu item `item`, enabled, picked as the user picks it.
  void Menu(const char* item) {
    QAction* a = v_->Item(item);
    ASSERT_NE(a, nullptr) << item;
    ASSERT_TRUE(a->isEnabled()) << item;
    a->trigger();
    QApplication::processEvents();
  }
  // The first row of the lines grid `g` whose line has one to four hours,
  // each a session of one hour; -1 when there is none.
  static int FilaDeSesionesDeUnaHora(plat::TDBGrid* g) {
    for (int k = 0; k < g->Modelo()->rowCount(); ++k) {
      const int h = std::atoi(g->Modelo()->Texto(k, "NHORAS").c_str());
      std::string sesiones = g->Modelo()->Texto(k, "SESI");
      while (!sesiones.empty() && sesiones.back() == ' ') sesiones.pop_back();
      if (h > 0 && h < 5 && sesiones == std::string(static_cast<std::size_t>(h), '1')) return k;
    }
    return -1;
  }
  // The teachers tab on teacher `k`, moved to with its navigator. Call
  // under ASSERT_NO_FATAL_FAILURE.
  void IrAProfesor(int32_t k) {
    ClicPestana(TPestana::Profes);
    plat::dbase::TTable& t = DataMod->TablaProf;
    const auto abrev = [&t] {
      std::string v = t.FieldByName("ABREV").AsString();
      while (!v.empty() && v.back() == ' ') v.pop_back();
      return v;
    };
    const std::string buscado(plat::TextoCampo(Profes[k].Abrev));
    QTest::mouseClick(marco_->wwDBNavigator1->Boton(plat::TBotonNavegador::nbFirst), Qt::LeftButton);
    QApplication::processEvents();
    for (int i = 0; i < NumProfes + 2 && abrev() != buscado; ++i) {
      QTest::mouseClick(marco_->wwDBNavigator1->Boton(plat::TBotonNavegador::nbNext), Qt::LeftButton);
      QApplication::processEvents();
    }
    ASSERT_EQ(abrev(), buscado);
  }

  // The tabs whose grid shows the lines of the teacher, group or classroom
  // on show.
  struct TEntidadConLineas {
    const char* nombre;
    TPestana pestana;
    plat::TDBGrid* rejilla;
    plat::TDBNavigator* navegador;
    plat::dbase::TTable* entidad;
    std::string TEntradaPref::*abrev;
    const char* campo;  // the lines' field that names the one shown
  };
  std::vector<TEntidadConLineas> EntidadesConLineas() const {
    return {
        {"a teacher", TPestana::Profes, marco_->DBGridAsigProf, marco_->wwDBNavigator1,
         &DataMod->TablaProf, &TEntradaPref::AbrevProf, "PROF"},
        {"a group", TPestana::Grupos, marco_->DBGridAsigGrup, marco_->wwDBNavigator2,
         &DataMod->TablaGrup, &TEntradaPref::AbrevGrup, "GRUP"},
        {"a classroom", TPestana::Aulas, marco_->DBGridAsigAula, marco_->wwDBNavigator3,
         &DataMod->TablaAula, &TEntradaPref::AbrevAula, "AULA0"},
    };
  }

  const char* programa_;
  // The solved copy of the sample is opened instead, with its timetable.
  bool resuelto_ = false;
  TempDir prog_;
  std::filesystem::path archivo_;
  plat::UiDePrueba ui_;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
  TMarcoDatos* marco_ = nullptr;
};
