#pragma once
// A small school with its sessions built, for the tests of solution
// editing: 5 days x 6 whole hours.
//   line 0  MAT G1 P1 A1  two one-hour lessons
//   line 1  LEN G2 P1 A2  one hour
//   line 2  HIS G1 P2 A1  one two-hour lesson (two units)
//   line 3  ING G2 P3 A3  one hour
//   line 4  REL G1 P2 A1  one hour, connection 3
//   line 5  VAL G2 P3 A2  one hour, connection 3 (one ring with REL)

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "generator/Choques.h"
#include "model/K.h"
#include "model/NumerarSinComprobaciones.h"
#include "platform/ui/UiSinPantalla.h"
#include "model/EscuelaEscrita.h"

namespace edicion {

using namespace escuela;

class EscuelaEdicion : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ReservarMemoria(), 1);
    CargarTitulosMensaje();
    InicializarSolucion(1);
    std::memset(MiembrosConexion, 0, sizeof MiembrosConexion);
    NumDias = 5;
    NumHoras = 6;
    for (int32_t& c : Cortes) c = 0;
    CalcularIntervalosDia();
    for (const char* a : {"MAT", "LEN", "HIS", "ING", "REL", "VAL"}) Asig(a);
    for (const char* g : {"G1", "G2"}) Grupo(g);
    for (const char* p : {"P1", "P2", "P3"}) Prof(p);
    for (const char* a : {"A1", "A2", "A3"}) Aula(a);
    Linea("MAT", "G1", "P1", {"A1"}, "2", "11");
    Linea("LEN", "G2", "P1", {"A2"}, "1", "1");
    Linea("HIS", "G1", "P2", {"A1"}, "2", "2");
    Linea("ING", "G2", "P3", {"A3"}, "1", "1");
    Linea("REL", "G1", "P2", {"A1"}, "1", "1", 3, "1");
    Linea("VAL", "G2", "P3", {"A2"}, "1", "1", 3, "1");
    ClavesPendientes = 1;
    InicializarSolucion(1);
    ASSERT_EQ(AsignaClaves(), 1);
    ASSERT_EQ(NumerarSinComprobaciones(), 1);
    ASSERT_EQ(Apilar(), 1);
    SolucionModificada = 0;
    MarcoCeldaActual = 0;
    SesionEditada = -1;
    VaciarTextoLibre(TextoLibreEditado);
  }
  void TearDown() override {
    LiberarTrabajoNumerar();
    LiberarMemoria();
    std::memset(MiembrosConexion, 0, sizeof MiembrosConexion);
    MediasHoras = 0;
    SolucionModificada = 0;
    SolucionCargada = 0;
    SesionEditada = -1;
    MarcoCeldaActual = 0;
    VistaMarcoSoluc = nullptr;
    PanelSesionEditada = nullptr;
  }

  // The k-th session record of subject line `linea`.
  static int32_t SesionDe(int32_t linea, int k = 0) {
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Linea == linea && k-- == 0) return s;
    ADD_FAILURE() << "line " << linea << " has no such session";
    return 0;
  }
  // Ring start of day d, hour h (both from 0).
  static int32_t Hora(int d, int h) { return d * NumHoras * 2 + h * 2; }
  static void Colocar(int32_t linea, int k, int d, int h) {
    ASSERT_EQ(PonerSesion(SesionDe(linea, k), Hora(d, h)), 1);
  }
  static int32_t CeldaGrupo(int g, int32_t slot) { return Ocupacion(&Grupos[g])[slot]; }
  static int32_t CeldaProf(int p, int32_t slot) { return Ocupacion(&Profes[p])[slot]; }
  // No clash, no ring in two places, grids agreeing with the sessions.
  static void SinChoques() {
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  }
  // How many grid cells of every group, teacher and classroom hold s.
  static int CeldasDe(int32_t s) {
    int n = 0;
    for (const TEntidad* arr : {Grupos, Profes, Aulas}) {
      const int capas = CapasOcupacion(&arr[0]);
      for (int e = 0; e < 3; ++e) {
        const int32_t* o = Ocupacion(&arr[e]);
        for (int k = 0; k < capas * PosicionesSemana; ++k) n += o[k] == s;
      }
    }
    return n;
  }

  plat::UiDePrueba ui_;
};

}  // namespace edicion
