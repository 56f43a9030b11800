/*
 * Each test runs between Empezar and Terminar, which set up and release the global model;
 * LineasDelModelo copies that model's subject lines into strings and numbers that stay valid after
 * Terminar.
 */
#pragma once
// A fresh model for each test of the bench's code, and the subject lines
// of the school in it as plain values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/Determinismo.h"
#include "model/K.h"
#include "model/Organizar.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"

class Banco : public ::testing::Test {
 protected:
  void SetUp() override { Empezar(); }
  void TearDown() override { Terminar(); }
  void Empezar() {
    plat::InstalarUi(&ui_);
    ReiniciarGlobales();
    // A failed reservation returns from Empezar before the solution is initialised; in SetUp it
    // also skips the test body, though TearDown still runs.
    ASSERT_EQ(ReservarMemoria(), 1);
    InicializarSolucion(1);
  }
  void Terminar() {
    LiberarTrabajoNumerar();
    LiberarMemoria();
    ReiniciarGlobales();
    // Uninstalled last, before the fixture destroys ui_, so no pointer to it stays installed.
    plat::InstalarUi(nullptr);
  }
  plat::UiSinPantalla ui_;
};

struct LineaTexto {
  std::string asig, grupo, prof, aula;
  int ncon = 0, horas = 0;
  std::string sesiones;
};

inline std::vector<LineaTexto> LineasDelModelo() {
  std::vector<LineaTexto> r;
  for (int32_t i = 0; i < NumLineas; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    LineaTexto t;
    t.asig = std::string(plat::TextoCampo(l.Asig));
    t.grupo = std::string(plat::TextoCampo(l.Grup));
    t.prof = std::string(plat::TextoCampo(l.Prof));
    t.aula = std::string(plat::TextoCampo(l.Aula[0]));
    t.ncon = l.NCon;
    // atoi reads leading digits, so "3" gives 3 and blank text 0.
    t.horas = std::atoi(std::string(plat::TextoCampo(l.NHoras)).c_str());
    t.sesiones = std::string(plat::TextoCampo(l.Sesi));
    r.push_back(t);
  }
  return r;
}
