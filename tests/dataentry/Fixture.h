#pragma once
// The working tables of a data module in a temporary folder, the model
// allocated, and the data frame's logic over them; plus a row writer that
// lays rows into a table the way code (not the user) does.

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include "dataentry/Nucleo.h"
#include "checks/Error.h"
#include "model/K.h"
#include "platform/ui/UiSinPantalla.h"
#include "storage/Reinicio.h"
#include "storage/modulo.h"
#include "model/EscuelaEscrita.h"
#include "tests/TempDir.h"

namespace dtest {

using namespace escuela;
using Campos = std::initializer_list<std::pair<const char*, std::string>>;

// A row appended and posted under the write guard: no event defaults.
inline void Fila(TTable& t, Campos v) {
  const bool abierta = t.Active();
  if (!abierta) t.Open();
  {
    TEscribiendoTablas guarda;
    ASSERT_TRUE(t.Append());
    for (const auto& [campo, valor] : v) t.FieldByName(campo).SetAsString(valor);
    ASSERT_TRUE(t.Post());
  }
  if (!abierta) t.Close();
}

inline std::string Campo(TTable& t, const char* c) {
  std::string s = t.FieldByName(c).AsString();
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The row of `t` whose `campo` is `valor`; false when none.
inline bool Ir(TTable& t, const char* campo, const std::string& valor) {
  for (t.First(); !t.Eof(); t.Next())
    if (Campo(t, campo) == valor) return true;
  return false;
}

class Datos : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ReservarMemoria(), 1);
    InicializarDatos();
    InicializarSolucion(1);
    CargarTitulosMensaje();
    NumDias = 5;
    NumHoras = 6;
    for (int32_t& c : Cortes) c = 0;
    CalcularIntervalosDia();
    // Hours of 55 minutes from 8:00, one after the other; two digits each, as
    // the optimiser can then see that they fit the field.
    for (auto& marco : FranjasMarco)
      for (int p = 0; p < PosicionesDia; ++p) {
        const unsigned m = 480u + 30u * static_cast<unsigned>(p);
        std::snprintf(marco[p].Inicio, sizeof marco[p].Inicio, "%02u:%02u", m / 60 % 100, m % 60);
      }
    ASSERT_TRUE(ReiniciarTablas(dm, dir.ruta()));
    MarcoDatosListo = 1;
    ReiniciarOrdenes();
    n = std::make_unique<TNucleoDatos>();
  }
  void TearDown() override {
    n.reset();
    dm.CerrarTablas();
    LiberarMemoria();
    UsarProfIndet = UsarAulaIndet = UsarAulasAlter = 0;
    CambiosPestana = CambiosSinValidar = 0;
    HayErrores = 0;
  }

  // A small school in the model: two groups of one level, three teachers,
  // two classrooms, three subjects and four lines.
  static void Escuela() {
    Asig("MAT");
    Asig("LEN");
    Asig("EF");
    plat::CopiarCampo(Grupos[Grupo("1A", "1", "A")].G.Grupo, "A");
    plat::CopiarCampo(Grupos[Grupo("1B", "1", "B")].G.Grupo, "B");
    Prof("ANA");
    Prof("BEA");
    Prof("CAR");
    Aula("A1");
    Aula("GIM");
    Linea("MAT", "1A", "ANA", {"A1"}, "4", "1111");
    Linea("MAT", "1B", "ANA", {"A1"}, "4", "1111");
    Linea("LEN", "1A", "BEA", {"A1"}, "3", "111");
    Linea("EF", "1B", "CAR", {"GIM"}, "2", "11");
    Resolver();
  }

  plat::UiDePrueba ui;
  TempDir dir;
  TDataMod dm{dir.ruta()};
  std::unique_ptr<TNucleoDatos> n;
};

}  // namespace dtest
