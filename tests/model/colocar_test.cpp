#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/K.h"
#include "platform/ui/UiSinPantalla.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_colocar {

namespace {

// A small school: 5 days x 6 hours, groups G0 G1, teachers P0 P1 P2,
// classroom A0 of capacity 2 and A1 of capacity 1.
class Colocar : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ReservarMemoria(), 1);
    InicializarSolucion(1);
    for (int i = 0; i < 2; ++i) Grupos[i].Id = i;
    for (int i = 0; i < 3; ++i) Profes[i].Id = i;
    for (int i = 0; i < 2; ++i) Aulas[i].Id = i;
    NumGrupos = 2;
    NumProfes = 3;
    NumAulas = 2;
    std::memset(Aulas[0].Marcas, '2', PosicionesSemana);
    NumLineas = 5;
    for (int i = 0; i < 5; ++i) LineasAsig[i].Id = i;
  }
  void TearDown() override {
    LiberarMemoria();
    MediasHoras = 0;
    UsarMarcos = 0;
    SolucionModificada = 0;
  }

  // A one-hour unit of line `linea`.
  int Unidad(int s, int linea, int grupo, int prof, int aula) {
    TSesion& x = Sesiones[s];
    x.Linea = linea;
    x.Grupo = grupo;
    x.Prof = prof;
    x.Aula = aula;
    x.Duracion = 2;
    x.Posicion = -1;
    x.Siguiente = s;
    if (s > UltimaSesion) UltimaSesion = s;
    return s;
  }
  static void Anillo(std::vector<int> m) {
    for (std::size_t k = 0; k < m.size(); ++k) Sesiones[m[k]].Siguiente = m[(k + 1) % m.size()];
  }
  static int32_t CeldaG(int g, int p, int capa = 0) {
    return Ocupacion(&Grupos[g])[capa * PosicionesSemana + p];
  }
  static int32_t CeldaP(int pr, int p) { return Ocupacion(&Profes[pr])[p]; }
  static int32_t CeldaA(int a, int capa, int p) {
    return Ocupacion(&Aulas[a])[capa * PosicionesSemana + p];
  }
  // Snapshot of every grid, to check a failed placement changed nothing.
  static std::vector<int32_t> Rejillas() {
    std::vector<int32_t> v;
    for (auto [arr, capas] : {std::pair{Grupos, NumMarcos}, std::pair{Profes, NumMarcos},
                              std::pair{Aulas, CapasAula}})
      for (int i = 0; i < 3; ++i) {
        const int32_t* o = Ocupacion(&arr[i]);
        v.insert(v.end(), o, o + capas * PosicionesSemana);
      }
    return v;
  }
  plat::UiDePrueba ui_;
};

}  // namespace

TEST_F(Colocar, MultiUnitLessonOccupiesConsecutiveHours) {
  // Two units of one lesson: 0 at position 0, 1 at position 1 of the lesson.
  Unidad(0, 1, 0, 0, 1);
  Unidad(1, 1, 0, 0, 1);
  Sesiones[1].PosicionLeccion = 1;
  Sesiones[0].AnchoLeccion = Sesiones[1].AnchoLeccion = 2;
  Anillo({0, 1});
  ASSERT_EQ(PonerSesion(1, 12), 1);  // any member: placed from the first
  EXPECT_EQ(Sesiones[0].Posicion, 12);
  EXPECT_EQ(Sesiones[1].Posicion, 14);
  for (int p : {12, 13}) EXPECT_EQ(CeldaG(0, p), 0);
  for (int p : {14, 15}) EXPECT_EQ(CeldaG(0, p), 1);
  EXPECT_EQ(CeldaP(0, 15), 1);
  EXPECT_EQ(CeldaA(1, 0, 14), 1);
  EXPECT_EQ(CeldaG(0, 16), -1);
  EXPECT_EQ(SolucionModificada, 1);

  EXPECT_EQ(QuitarSesion(1), 14);  // walk starts at 1: its slot first
  EXPECT_EQ(Sesiones[0].Posicion, -1);
  EXPECT_EQ(CeldaG(0, 12), -1);
  EXPECT_EQ(CeldaA(1, 0, 15), -1);
}

TEST_F(Colocar, ConflictLeavesTheRingUnplacedAndTheGridsAsTheyWere) {
  Unidad(0, 0, 0, 0, -1);  // another lesson of group 0 at slot 4
  Sesiones[0].Aula = NINGUNO;
  ASSERT_EQ(PonerSesion(0, 4), 1);

  // A ring whose first member is free but whose second member clashes with
  // teacher 0 at slot 4: nothing of it may stay in the grids.
  Unidad(1, 2, 1, 1, NINGUNO);
  Unidad(2, 3, 1, 0, NINGUNO);
  Sesiones[2].NCon = 7;
  Anillo({1, 2});
  Sesiones[1].Flags = SES_MARCADA;
  Sesiones[2].Flags = SES_MARCADA;
  const auto antes = Rejillas();
  EXPECT_EQ(PonerSesion(1, 4), 0);
  EXPECT_EQ(Rejillas(), antes);
  EXPECT_EQ(Sesiones[1].Posicion, -1);
  EXPECT_EQ(Sesiones[2].Posicion, -1);
  EXPECT_EQ(Sesiones[1].Flags, 0);
  EXPECT_EQ(Sesiones[2].Flags, 0);
}

TEST_F(Colocar, LessonNeverRunsIntoTheNextDayOrPastTheWeek) {
  Unidad(0, 1, 0, 0, 1);
  Unidad(1, 1, 0, 0, 1);
  Sesiones[1].PosicionLeccion = 1;
  Anillo({0, 1});
  const auto antes = Rejillas();
  EXPECT_EQ(PonerSesion(0, 10), 0);  // second hour would be day 1
  EXPECT_EQ(PonerSesion(0, 58), 0);  // past the last position of the week
  EXPECT_EQ(Rejillas(), antes);
  EXPECT_EQ(Sesiones[0].Posicion, -1);
  EXPECT_EQ(PonerSesion(0, 8), 1);
}

TEST_F(Colocar, ClassroomLayersUpToCapacityAndPackDownAfterRemoval) {
  Unidad(0, 0, 0, 0, 0);
  Unidad(1, 1, 1, 1, 0);
  Unidad(2, 2, NINGUNO, 2, 0);
  Sesiones[2].Grupo = NINGUNO;
  ASSERT_EQ(PonerSesion(0, 20), 1);
  ASSERT_EQ(PonerSesion(1, 20), 1);
  EXPECT_EQ(CeldaA(0, 0, 20), 0);
  EXPECT_EQ(CeldaA(0, 1, 20), 1);
  EXPECT_EQ(PonerSesion(2, 20), 0);  // capacity 2 reached
  EXPECT_EQ(CeldaA(0, 2, 20), -1);
  EXPECT_EQ(QuitarSesion(0), 20);
  EXPECT_EQ(CeldaA(0, 0, 20), 1);  // moved down
  EXPECT_EQ(CeldaA(0, 1, 21), -1);
  EXPECT_EQ(PonerSesion(2, 20), 1);
  EXPECT_EQ(CeldaA(0, 1, 20), 2);
}

TEST_F(Colocar, ProhibitedClassroomMarkHoldsNothing) {
  Aulas[0].Marcas[30] = 'z';
  Unidad(0, 0, 0, 0, 0);
  EXPECT_EQ(PonerSesion(0, 30), 1);
  EXPECT_EQ(CeldaA(0, 0, 30), -1);
  EXPECT_EQ(CeldaG(0, 30), 0);
}

TEST_F(Colocar, ConnectionRingSharesItsClassroomLayer) {
  // Two lines of one connection, taught together in classroom 1.
  Unidad(0, 1, 0, 0, 1);
  Unidad(1, 2, 1, 1, 1);
  Unidad(2, NINGUNO, NINGUNO, NINGUNO, NINGUNO);  // placeholder member
  Anillo({0, 1, 2});
  ASSERT_EQ(PonerSesion(0, 2), 1);
  EXPECT_EQ(CeldaA(1, 0, 2), 1);  // the later member wrote the shared layer
  EXPECT_EQ(CeldaG(1, 3), 1);
  EXPECT_EQ(Sesiones[2].Posicion, -1);  // placeholders are never placed
  EXPECT_EQ(QuitarSesion(2), 2);
  EXPECT_EQ(CeldaA(1, 0, 2), -1);
  EXPECT_EQ(CeldaG(0, 2), -1);
}

TEST_F(Colocar, RemovalOfTwoMembersStackedInOneClassroom) {
  // Both members of a ring sit in layers 0 and 1 of one classroom cell, under
  // a lesson of another ring in layer 2: removal must clear both and keep
  // the other one.
  Unidad(0, 1, 0, 0, 0);
  Unidad(1, 2, 1, 1, 0);
  Unidad(5, 3, NINGUNO, 2, 0);
  Anillo({0, 1});
  int32_t* a = Ocupacion(&Aulas[0]);
  a[0 * PosicionesSemana + 6] = 0;
  a[1 * PosicionesSemana + 6] = 1;
  a[2 * PosicionesSemana + 6] = 5;
  Sesiones[0].Posicion = Sesiones[1].Posicion = 6;
  QuitarSesion(0);
  EXPECT_EQ(CeldaA(0, 0, 6), 5);
  EXPECT_EQ(CeldaA(0, 1, 6), -1);
  EXPECT_EQ(CeldaA(0, 2, 6), -1);
}

TEST_F(Colocar, HalfHourUnits) {
  MediasHoras = 1;
  Unidad(0, 1, 0, 0, 1);
  Unidad(1, 1, 0, 0, 1);
  Sesiones[0].Duracion = Sesiones[1].Duracion = 1;
  Sesiones[1].PosicionLeccion = 1;
  Anillo({0, 1});
  ASSERT_EQ(PonerSesion(0, 3), 1);
  EXPECT_EQ(Sesiones[1].Posicion, 4);
  EXPECT_EQ(CeldaG(0, 3), 0);
  EXPECT_EQ(CeldaG(0, 4), 1);
  EXPECT_EQ(CeldaG(0, 5), -1);
}

TEST_F(Colocar, FrameworkLayerAndFreeEntityRecords) {
  UsarMarcos = 1;
  Unidad(0, 1, 1, 2, NINGUNO);
  Sesiones[0].Marco = 1;
  Sesiones[0].ProfAsignado = 1;
  Profes[1].Id = NINGUNO;  // a free record is skipped when placing
  ASSERT_EQ(PonerSesion(0, 7 * 2), 1);
  EXPECT_EQ(CeldaG(1, 14, 1), 0);
  EXPECT_EQ(CeldaG(1, 14, 0), -1);
  EXPECT_EQ(Ocupacion(&Profes[2])[PosicionesSemana + 14], 0);
  EXPECT_EQ(Ocupacion(&Profes[1])[PosicionesSemana + 14], -1);
  QuitarSesion(0);
  EXPECT_EQ(Ocupacion(&Profes[2])[PosicionesSemana + 14], -1);
}

TEST_F(Colocar, FrameworksCountSeparatelyWhereTheyDoNotOverlap) {
  UsarMarcos = 1;
  std::memset(Aulas[1].Marcas, '1', PosicionesSemana);
  Unidad(0, 1, 0, 0, 1);
  Unidad(1, 2, 1, 1, 1);
  Sesiones[1].Marco = 1;
  ASSERT_EQ(PonerSesion(0, 0), 1);
  // Position 0 of both frameworks overlaps: capacity 1 is shared.
  SolapeMarcos[0][1][0][0] = 1;
  EXPECT_EQ(PonerSesion(1, 0), 0);
  // Not overlapping: each framework has its own capacity.
  SolapeMarcos[0][1][0][0] = 0;
  EXPECT_EQ(PonerSesion(1, 0), 1);
  EXPECT_EQ(CeldaA(1, 1, 0), 1);
}

TEST_F(Colocar, UnplacedRingRemovalAndOutOfRangeSessions) {
  Unidad(0, 1, 0, 0, 1);
  SolucionModificada = 0;
  EXPECT_EQ(QuitarSesion(0), -1);
  EXPECT_EQ(SolucionModificada, 1);
  EXPECT_EQ(QuitarSesion(-1), -1);
  EXPECT_EQ(PonerSesion(-1, 0), 0);
  Unidad(3, 1, 0, 0, 1);
  UltimaSesion = 2;  // 3 is beyond the last session: never placed
  EXPECT_EQ(PonerSesion(3, 0), 0);
  EXPECT_EQ(CeldaG(0, 0), -1);
}

TEST_F(Colocar, CombinationsApplyRemovalsFirst) {
  Unidad(0, 1, 0, 0, NINGUNO);
  Unidad(1, 2, 0, 1, NINGUNO);
  ASSERT_EQ(PonerSesion(0, 0), 1);
  ASSERT_EQ(PonerSesion(1, 2), 1);
  // Swap them: 0 to slot 2, 1 to slot 0.
  BorrarCombinaciones(0);
  TCombinacion& c = Combinaciones[200];
  c.Movimientos[0] = {0, 2, 0};
  c.Movimientos[1] = {1, 0, 2};
  c.NumMovimientos = 2;
  AplicarCombinacion(200);
  EXPECT_EQ(Sesiones[0].Posicion, 2);
  EXPECT_EQ(Sesiones[1].Posicion, 0);
  EXPECT_EQ(CeldaG(0, 0), 1);
  EXPECT_EQ(CeldaG(0, 2), 0);

  Combinaciones[3].NumMovimientos = 5;
  NumCombinaciones = 4;
  BorrarCombinaciones(1);
  EXPECT_EQ(Combinaciones[3].NumMovimientos, 5);  // mode 1 keeps 0..199
  EXPECT_EQ(Combinaciones[200].NumMovimientos, 0);
  EXPECT_EQ(Combinaciones[200].Movimientos[0].Sesion, -1);
  EXPECT_EQ(NumCombinaciones, 0);
  BorrarCombinaciones(0);
  EXPECT_EQ(Combinaciones[3].NumMovimientos, 0);
  Combinaciones[7].NumMovimientos = 100000;  // damaged count is bounded
  AplicarCombinacion(7);
}

TEST_F(Colocar, MismaConexion) {
  Unidad(0, 1, 0, 0, 1);
  Unidad(1, 1, 0, 0, 1);
  Unidad(2, 1, 0, 0, 1);
  Unidad(3, 1, 0, 0, 1);
  Anillo({1, 2, 3});
  const struct {
    int a, b, r;
  } casos[] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {1, 3, 1}, {3, 2, 1}, {-1, -1, 0}, {2, 2, 1}};
  for (const auto& c : casos) EXPECT_EQ(MismaConexion(c.a, c.b), c.r) << c.a << "," << c.b;
}

TEST_F(Colocar, EffectiveEntities) {
  const struct {
    int32_t asignado, propio, elegido, esperado;
  } casos[] = {
      {5, 3, 7, 5},
      {NINGUNO, 3, 7, 3},
      {NINGUNO, INDETERMINADO, 7, 7},
      {NINGUNO, INDETERMINADO, NINGUNO, -1},
      {NINGUNO, NINGUNO, 7, -1},
  };
  for (const auto& c : casos) {
    TSesion s{};
    s.ProfAsignado = c.asignado;
    s.Prof = c.propio;
    s.ProfElegido = c.elegido;
    s.AulaAsignada = c.asignado;
    s.Aula = c.propio;
    s.AulaElegida = c.elegido;
    EXPECT_EQ(ProfesorSesion(&s), c.esperado);
    EXPECT_EQ(AulaSesion(&s), c.esperado);
  }
  TSesion s{};
  s.GrupoAsignado = NINGUNO;
  s.Grupo = 4;
  EXPECT_EQ(GrupoSesion(&s), 4);
  s.Grupo = INDETERMINADO;
  EXPECT_EQ(GrupoSesion(&s), -1);
  EXPECT_EQ(ProfesorSesion(nullptr), -1);
}

TEST_F(Colocar, EqualCells) {
  // Rings 0 (lines 1, 2) and 2 (lines 2, 1) at slots 0 and 2.
  Unidad(0, 1, 0, 0, 0);
  Unidad(1, 2, 1, 1, 0);
  Anillo({0, 1});
  Unidad(2, 2, 1, 1, 0);
  Unidad(3, 1, 0, 0, 0);
  Anillo({2, 3});
  for (int s : {0, 1}) Sesiones[s].Posicion = 0;
  for (int s : {2, 3}) Sesiones[s].Posicion = 2;
  EXPECT_EQ(CeldasIguales(0, 2, 0, 2), 1);
  EXPECT_EQ(CeldasIguales(0, 2, 0, 4), 0);
  EXPECT_EQ(CeldasIguales(0, -1, 0, 2), 0);
  EXPECT_EQ(CeldasIgualesEntidad(0, 2, 0, 2, Grupos, 0), 1);
  Sesiones[3].Aula = 1;  // same line, other classroom
  EXPECT_EQ(CeldasIgualesEntidad(0, 2, 0, 2, Grupos, 0), 0);
  EXPECT_EQ(CeldasIgualesSinAula(0, 2, 0, 2, Grupos, 0), 1);
  EXPECT_EQ(CeldasIgualesEntidad(0, 2, 0, 2, Profes, 2), 1);  // nobody takes part: 0 = 0
}

TEST_F(Colocar, SessionBeforeConnectionBlock) {
  LineasAsig[1].NCon = 9;
  LineasAsig[2].NCon = 9;
  Unidad(0, 3, 0, 0, 1);
  Unidad(1, 1, 0, 0, 1);
  Unidad(2, 2, 0, 0, 1);
  Unidad(3, 1, 0, 0, 1);
  for (int s : {1, 2, 3}) Sesiones[s].Posicion = 6;
  EXPECT_EQ(SesionAnteriorLinea(3), 0);
  EXPECT_EQ(SesionAnteriorLinea(0), -1);
  EXPECT_EQ(SesionAnteriorLinea(-5), -5);
  Sesiones[2].Posicion = 8;
  EXPECT_EQ(SesionAnteriorLinea(3), 2);
  LineasAsig[1].NCon = NINGUNO;
  EXPECT_EQ(SesionAnteriorLinea(3), 2);  // no connection: the session before
}

}  // namespace prueba_colocar
