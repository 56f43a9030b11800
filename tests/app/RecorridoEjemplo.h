#pragma once
// The fixture of the journeys on the sample school: a fresh program folder,
// the program's services, the real main window at 1280 x 800 shown, the
// school (or its solved copy) opened and its data frame at hand.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ServiciosPrograma.h"
#include "dataentry/Datos.h"
#include "dialogs/Pref.h"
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
