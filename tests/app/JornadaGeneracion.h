#pragma once
// The sample school opened in the real main window, with the generator's
// services in place and no sound: the set-up shared by the journeys through
// the generation window.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "generator/Modos.h"
#include "generator/qt/Sonido.h"
#include "generator/qt/generar.h"
#include "hosting/Marcos.h"
#include "shell/Main.h"
#include "storage/ComandosArchivo.h"
#include "storage/Principal.h"
#include "storage/modulo.h"
#include "tests/TempDir.h"
#include "tests/app/VentanaReal.h"

class TJornadaGeneracion : public ::testing::Test {
 protected:
  explicit TJornadaGeneracion(const char* programa) { AplicacionDePrueba(programa); }
  void SetUp() override {
    DirPrograma = prog_.ruta();
    Servicios = TServiciosMain{};
    Servicios.CrearMarcoDatos = CrearMarcoDatos;
    Servicios.Generar = [](const char* m) { Generar(m); };
    Servicios.GeneradorAbierto = [] { return FormGenerar != nullptr; };
    Servicios.CrearMarcoSoluc = crearHorario_;
    ReproducirSonido = [](const std::filesystem::path&) {};
    archivo_ = CopiarEjemplo(prog_.ruta());
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog_.ruta(), dm_, v_));
    ASSERT_EQ(AbrirHorario(*v_, archivo_.string(), false), 1);
    antes_ = RunsTerminados;
  }
  void TearDown() override {
    v_.reset();
    dm_.reset();
    Servicios = TServiciosMain{};
    ReproducirSonido = nullptr;
    DirPrograma.clear();
    ArchivoDatos.clear();
  }

  TempDir prog_;
  std::filesystem::path archivo_;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
  int32_t antes_ = 0;  // runs finished before the case
  // How the timetable a run leaves is shown; none when unset.
  std::function<TMarcoSolucBase*(TVentanaAnfitriona&)> crearHorario_;
};
