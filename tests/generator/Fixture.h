#pragma once
// A small school for the generator's tests and the helpers that build its
// sessions and compare timetables.

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "model/Ajustes.h"
#include "generator/Anfitrion.h"
#include "generator/Avanzado.h"
#include "generator/Busqueda.h"
#include "generator/Choques.h"
#include "generator/Colocacion.h"
#include "generator/Evaluadores.h"
#include "generator/Hueco.h"
#include "generator/Modos.h"
#include "generator/Reglas.h"
#include "generator/Saturacion.h"
#include "generator/VerCamb.h"
#include "model/K.h"
#include "model/NumerarSinComprobaciones.h"
#include "model/Regenerar.h"
#include "platform/ui/UiSinPantalla.h"
#include "model/EscuelaEscrita.h"

namespace gentest {

using namespace escuela;

// Everything a search may change: sessions and occupancy grids.
struct Foto {
  std::vector<TSesion> sesiones;
  std::vector<int32_t> profes, grupos, aulas;
  static Foto Tomar() {
    Foto f;
    f.sesiones.assign(Sesiones, Sesiones + UltimaSesion + 1);
    f.profes.assign(OcupacionProfes, OcupacionProfes + 20 * NumMarcos * PosicionesSemana);
    f.grupos.assign(OcupacionGrupos, OcupacionGrupos + 20 * NumMarcos * PosicionesSemana);
    f.aulas.assign(OcupacionAulas, OcupacionAulas + 20 * CapasAula * PosicionesSemana);
    return f;
  }
  bool operator==(const Foto& o) const {
    if (sesiones.size() != o.sesiones.size()) return false;
    for (std::size_t i = 0; i < sesiones.size(); ++i)
      if (std::memcmp(&sesiones[i], &o.sesiones[i], sizeof(TSesion)) != 0) return false;
    return profes == o.profes && grupos == o.grupos && aulas == o.aulas;
  }
};

class Generador : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ReservarMemoria(), 1);
    InicializarSolucion(1);
    std::memset(MiembrosConexion, 0, sizeof MiembrosConexion);
    NumDias = 5;
    NumHoras = 6;
    for (int32_t& c : Cortes) c = 0;
    CalcularIntervalosDia();
    ConfGenerar = TConfGenerar{};
    SemillaAleatoria(7);
    ReiniciarTablasMinimo();
    VaciarIncidencias();
    InstalarAnfitrion(&host_);
    SolucionModificada = 0;
    EstadoGenerar = GEN_EN_MARCHA;
    SesionGenerar = 0;
    for (int32_t& d : SesionesDesplazadas) d = -1;
    ReiniciarAvanzada();
  }
  // Advanced placement and the move-rule check back to their defaults.
  static void ReiniciarAvanzada() {
    MaxCombinaciones = 20;
    for (int k = 0; k < NUM_PESOS; ++k) PesosConfGen[k] = PesosConfGenPorDefecto[k];
    HilosEvaluacion = NumEvaluadores;
    ColocarAvanzadoPtr = ColocarAvanzado;
    ValorarCombinacionPtr = ValorarCombinacion;
    SesionAColocar = -1;
    TextoLibreEditado.Posicion = -1;
    NombreDiaCambios = nullptr;
    prueba::SimularPrueba(nullptr);
    prueba::SimularCelda(nullptr);
  }
  void TearDown() override {
    InstalarAnfitrion(nullptr);
    LiberarTrabajoNumerar();
    LiberarMemoria();
    std::memset(MiembrosConexion, 0, sizeof MiembrosConexion);
    MediasHoras = 0;
    UsarMarcos = 0;
    SesionesEnMitad = 0;
    SolucionCargada = 0;
    SolucionModificada = 0;
    for (int32_t& c : Cortes) c = 0;
    ConfGenerar = TConfGenerar{};
    prueba::FallarNodoEn(0);
    TerminarEvaluadores();
    ReiniciarAvanzada();
  }

  // Builds the sessions as a place-all run does.
  static void Organizar() {
    ClavesPendientes = 1;
    InicializarSolucion(1);
    ASSERT_EQ(AsignaClaves(), 1);
    ASSERT_EQ(NumerarSinComprobaciones(), 1);
    ASSERT_EQ(Apilar(), 1);
  }

  // Four groups, six teachers, five classrooms: 5 days x 6 hours with a
  // cut after the third hour; an optional pair in connection 3.
  static void EscuelaPequena() {
    Cortes[0] = 3;
    CalcularIntervalosDia();
    for (const char* a : {"MAT", "LEN", "ING", "EF", "REL", "VAL", "HIS"}) Asig(a);
    for (const char* g : {"G1", "G2", "G3", "G4"}) Grupo(g);
    for (const char* p : {"P1", "P2", "P3", "P4", "P5", "P6"}) Prof(p);
    for (const char* a : {"A1", "A2", "A3", "A4", "GIM"}) Aula(a);
    const char* aulas[] = {"A1", "A2", "A3", "A4"};
    const char* grupos[] = {"G1", "G2", "G3", "G4"};
    for (int g = 0; g < 4; ++g) {
      Linea("MAT", grupos[g], g < 2 ? "P1" : "P2", {aulas[g]}, "4", "1111");
      Linea("LEN", grupos[g], g < 2 ? "P3" : "P4", {aulas[g]}, "3", "111");
      Linea("ING", grupos[g], "P5", {aulas[g]}, "2", "11");
      Linea("EF", grupos[g], "P6", {"GIM"}, "2", "2");
    }
    Linea("REL", "G1", "P2", {"A1"}, "1", "1", 3, "1");
    Linea("VAL", "G2", "P4", {"A2"}, "1", "1", 3, "1");
    Linea("HIS", "G3", "P3", {"A3"}, "2", "11");
  }

  // The k-th session record of subject line `linea`.
  static int32_t SesionDe(int32_t linea, int k = 0) {
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Linea == linea && k-- == 0) return s;
    ADD_FAILURE() << "line " << linea << " has no such session";
    return 0;
  }
  // Gives every member of s's ring the flags.
  static void RecorrerAnillo(int32_t s, uint8_t flags) {
    int32_t x = s;
    do {
      if (Sesiones[x].Linea != NINGUNO) Sesiones[x].Flags = flags;
      x = Sesiones[x].Siguiente;
    } while (x != s);
  }
  // Two days of one hour, one group: line 0 A (P1, classrooms X*) and line
  // 1 B (P2), one lesson each; the sessions built.
  static void EscuelaDosHoras() {
    NumDias = 2;
    NumHoras = 1;
    CalcularIntervalosDia();
    Asig("A");
    Asig("B");
    Grupo("G1");
    Prof("P1");
    Prof("P2");
    Aula("X1");
    Aula("X2");
    Linea("A", "G1", "P1", {"X*"}, "1", "1");
    Linea("B", "G1", "P2", {}, "1", "1");
    Organizar();
  }
  // Ring start of a whole-hour slot: day d, hour h.
  static int32_t Hora(int d, int h) { return d * NumHoras * 2 + h * 2; }
  // Two groups, three teachers, three rooms. Lines: 0 MAT G1 P1 A1 two
  // one-hour lessons, 1 LEN G2 P1 A2, 2 HIS G1 P2 A1 one two-hour lesson,
  // 3 ING G2 P3 A3.
  static void EscuelaMinima() {
    for (const char* a : {"MAT", "LEN", "HIS", "ING"}) Asig(a);
    for (const char* g : {"G1", "G2"}) Grupo(g);
    for (const char* p : {"P1", "P2", "P3"}) Prof(p);
    for (const char* a : {"A1", "A2", "A3"}) Aula(a);
    Linea("MAT", "G1", "P1", {"A1"}, "2", "11");
    Linea("LEN", "G2", "P1", {"A2"}, "1", "1");
    Linea("HIS", "G1", "P2", {"A1"}, "2", "2");
    Linea("ING", "G2", "P3", {"A3"}, "1", "1");
  }
  // EscuelaMinima's sessions built and loaded as a solution, MAT G1 P1 put
  // at Monday's first hour, the only hour LEN G2 P1 may stand at (as a hand
  // change that displaced it leaves them); returns {MAT, LEN}.
  static std::pair<int32_t, int32_t> MatEnLaUnicaHoraDeLen() {
    Organizar();
    SolucionCargada = 1;
    const int32_t mat = SesionDe(0), len = SesionDe(1);
    std::memset(LineasAsig[1].Marcas, 'z', PosicionesSemana);
    LineasAsig[1].Marcas[0] = LineasAsig[1].Marcas[1] = '.';
    EXPECT_EQ(PonerSesion(mat, Hora(0, 0)), 1);
    return {mat, len};
  }
  static int Hueco(int32_t s, int32_t slot, int32_t* lista = nullptr) {
    int32_t propia[TamListaConflictos];
    int32_t* l = lista ? lista : propia;
    if (!lista) std::fill(propia, propia + TamListaConflictos, -1);
    return ComprobarHueco(Sesiones[s], slot, l, 1);
  }

  TAnfitrionSinPantalla host_;
  plat::UiDePrueba ui_;
};

}  // namespace gentest
