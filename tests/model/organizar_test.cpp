/*
 * Checks how the lines of a school become session records: each line is scored by difficulty, the
 * lines are sorted, and Apilar creates their sessions as rings of units joined through Siguiente.
 * The tests first describe a small school, then call Resolver, ReservarTrabajoNumerar,
 * PuntuarLineas and Apilar in that order, or stop at the step under test. All of these work on
 * global arrays and counters, so the fixture reserves and clears them before each test and
 * releases them afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "model/K.h"
#include "platform/ui/UiSinPantalla.h"
#include "model/EscuelaEscrita.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_organizar {

using namespace escuela;

namespace {

class Organizar : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ReservarMemoria(), 1);
    InicializarSolucion(1);
    std::memset(MiembrosConexion, 0, sizeof MiembrosConexion);
    std::memset(FranjasMarco, 0, sizeof FranjasMarco);
  }
  void TearDown() override {
    LiberarTrabajoNumerar();
    LiberarMemoria();
    std::memset(MiembrosConexion, 0, sizeof MiembrosConexion);
    MediasHoras = 0;
    SolucionCargada = 0;
    // Step 0 disarms the forced allocation failure, which would otherwise reach later tests.
    prueba::FallarTrabajoNumerarEnPaso(0);
  }
  // Scores with every line allowed `permitidas` half hours, then builds.
  static void Construir(int32_t permitidas = 60) {
    // A failed ASSERT here leaves only this helper, not the test that called it.
    ASSERT_EQ(Resolver(), 1);
    ASSERT_EQ(ReservarTrabajoNumerar(), 1);
    // Equal room for every line leaves hours and session shape to decide the order.
    for (int i = 0; i < NumOrdenLineas; ++i) OrdenLineas[i].Permitidas = permitidas;
    PuntuarLineas();
    ASSERT_EQ(Apilar(), 1);
  }
  static std::vector<int32_t> Anillo(int32_t s) {
    std::vector<int32_t> v{s};
    // The limit of 100 ends the walk if a damaged ring never comes back to s.
    for (int32_t x = Sesiones[s].Siguiente; x != s && v.size() < 100; x = Sesiones[x].Siguiente)
      v.push_back(x);
    return v;
  }
  plat::UiDePrueba ui_;
};

}  // namespace

TEST_F(Organizar, ScoreBandsByHoursOverPermittedHalfHours) {
  Asig("MAT");
  Grupo("1A");
  Linea("MAT", "", "", {}, "4", "");  // no sessions: the shape term is 0
  ASSERT_EQ(Resolver(), 1);
  ASSERT_EQ(ReservarTrabajoNumerar(), 1);
  const struct {
    int permitidas;
    float puntos;
  } casos[] = {{8, 20.0f}, {16, 5.0f}, {32, 0.5f}, {0, 160.0f}};
  // Four hours are eight half hours. Doubling the room from 8 to 16 divides the score by four, and
  // from 16 to 32 by ten, so it falls in bands and not in proportion. With no room at all the
  // score is a finite 160.
  for (const auto& c : casos) {
    OrdenLineas[0].Permitidas = c.permitidas;
    EXPECT_FLOAT_EQ(PuntuacionLinea(0), c.puntos) << c.permitidas;
  }
}

TEST_F(Organizar, ShapeTerm) {
  Asig("MAT");
  Linea("MAT", "", "", {}, "5", "11111");
  // The literal is split because the hexadecimal escape would otherwise take in the digit after
  // it.
  Linea("MAT", "", "", {}, "5", "1111\xBD" "1");  // one and a half hours
  Linea("MAT", "", "", {}, "4", "11", 1, "(11)");
  ASSERT_EQ(Resolver(), 1);
  // Five sessions, the longest of two half hours: 5/5 + 2*5*2 = 21, with no multiplier.
  EXPECT_DOUBLE_EQ(FactorSesiones(0), 21.0);
  // The longest session is now three half hours and the shape is multiplied by ten: (1 + 30) * 10
  // = 310.
  EXPECT_DOUBLE_EQ(FactorSesiones(1), (5.0 / 5 + 2 * 5 * 3) * 10);
  // Two sessions in one parenthesised group: 50 times the shape.
  EXPECT_DOUBLE_EQ(FactorSesiones(2), (2.0 / 5 + 2 * 5 * 2) * 50);
}

TEST_F(Organizar, EqualScoresAreNeverExchanged) {
  Asig("A");
  for (int i = 0; i < 6; ++i) Linea("A", "", "", {}, "2", "11");
  ASSERT_EQ(Resolver(), 1);
  ASSERT_EQ(ReservarTrabajoNumerar(), 1);
  for (int i = 0; i < 6; ++i) OrdenLineas[i].Permitidas = 60;
  PuntuarLineas();
  // The sort must be stable: lines with equal scores keep their original order.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(OrdenLineas[i].Linea, i);
  EXPECT_EQ(CompararDificultad(0, 1), 0);
}

TEST_F(Organizar, LinesAreSortedByAscendingScore) {
  Asig("A");
  Linea("A", "", "", {}, "6", "33");  // longest sessions: hardest
  Linea("A", "", "", {}, "1", "1");
  Linea("A", "", "", {}, "2", "11");
  Construir();
  // The hardest line is created last, so the generator places it first.
  EXPECT_EQ(Sesiones[0].Linea, 1);
  EXPECT_EQ(Sesiones[UltimaSesion].Linea, 0);
  EXPECT_EQ(SolucionCargada, 1);
}

TEST_F(Organizar, SessionsOfSeveralHoursAreRingsOfUnits) {
  Asig("MAT");
  Grupo("1A");
  Prof("ANA");
  Aula("A1");
  Linea("MAT", "1A", "ANA", {"A1"}, "4", "22");
  Construir();
  // UltimaSesion is the index of the last record, not a count: two sessions of two hours make four
  // units, 0 to 3.
  ASSERT_EQ(UltimaSesion, 3);
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(Sesiones[s].Posicion, -1);
    EXPECT_EQ(Sesiones[s].Duracion, 2);
    EXPECT_EQ(Sesiones[s].AnchoLeccion, 2);
    // The position starts again at 0 in each session, while ColumnaMatriz below runs on through
    // the whole line.
    EXPECT_EQ(Sesiones[s].PosicionLeccion, s % 2);
    EXPECT_EQ(Sesiones[s].ColumnaMatriz, s);
    EXPECT_EQ(Sesiones[s].NCon, NINGUNO);
    EXPECT_EQ(Sesiones[s].Grupo, 0);
    EXPECT_EQ(Sesiones[s].Aula, 0);
  }
  EXPECT_EQ(Anillo(0), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(Anillo(2), (std::vector<int32_t>{2, 3}));
  EXPECT_NE(Sesiones[0].IdBloque, Sesiones[2].IdBloque);
  EXPECT_NE(Sesiones[0].IdBloque, NINGUNO);
}

TEST_F(Organizar, HalfHourUnits) {
  MediasHoras = 1;
  Asig("MAT");
  Linea("MAT", "", "", {}, "1\xBD", "1\xBD");
  Construir();
  ASSERT_EQ(UltimaSesion, 2);  // three half-hour units in one ring
  // Durations count half hours, so a unit is 1 here and 2 when units are whole hours.
  EXPECT_EQ(Sesiones[0].Duracion, 1);
  EXPECT_EQ(Anillo(0).size(), 3u);
}

TEST_F(Organizar, ConnectionBlockIsOneRingWithPlaceholders) {
  Asig("REL");
  Asig("ETI");
  Asig("ALT");
  for (const char* g : {"1A", "1B", "1C"}) Grupo(g);
  for (const char* p : {"P1", "P2", "P3"}) Prof(p);
  // Three members; the third takes part in only one of the two hours.
  Linea("REL", "1A", "P1", {}, "2", "2", 5, "2");
  Linea("ETI", "1B", "P2", {}, "2", "2", 5, "2");
  Linea("ALT", "1C", "P3", {}, "1", "1", 5, "1");
  Construir();
  ASSERT_EQ(UltimaSesion, 5);  // 3 rows x 2 columns, nothing else
  const auto anillo = Anillo(0);
  EXPECT_EQ(anillo.size(), 6u);
  int huecos = 0;
  for (int32_t s : anillo) {
    if (Sesiones[s].Linea == NINGUNO) {
      ++huecos;
      EXPECT_EQ(Sesiones[s].NCon, 5);  // carried from the record before it
    } else {
      EXPECT_EQ(Sesiones[s].NCon, 5);
    }
  }
  EXPECT_EQ(huecos, 1);
  // Links run backwards: record 3 points to 2, and the first wraps round to the last, 5.
  EXPECT_EQ(Sesiones[0].Siguiente, 5);  // first points to the last of the block
  EXPECT_EQ(Sesiones[3].Siguiente, 2);
}

TEST_F(Organizar, ConnectionIsCreatedOnceThroughItsFirstLineAndOwnSessionsStay) {
  Asig("REL");
  Asig("ETI");
  for (const char* g : {"1A", "1B"}) Grupo(g);
  for (const char* p : {"P1", "P2"}) Prof(p);
  // Line 0 has one connected hour and two of its own.
  Linea("REL", "1A", "P1", {}, "3", "111", 9, "1");
  Linea("ETI", "1B", "P2", {}, "1", "1", 9, "1");
  Construir();
  std::multiset<int32_t> porLinea;
  for (int s = 0; s <= UltimaSesion; ++s) porLinea.insert(Sesiones[s].Linea);
  EXPECT_EQ(porLinea.count(0), 3u);  // 1 connected + 2 own
  EXPECT_EQ(porLinea.count(1), 1u);
  int conectadas = 0;
  for (int s = 0; s <= UltimaSesion; ++s) conectadas += Sesiones[s].NCon == 9;
  EXPECT_EQ(conectadas, 2);
}

TEST_F(Organizar, TooManySessionsCreatesNothing) {
  Asig("A");
  // The session texts ask for 1500 * 14 sessions of two hours, 42,000 one-hour units. Construir is
  // not used because it expects Apilar to succeed.
  for (int i = 0; i < 1500; ++i) Linea("A", "", "", {}, "14", "22222222222222");
  ASSERT_EQ(Resolver(), 1);
  ASSERT_EQ(ReservarTrabajoNumerar(), 1);
  UltimaSesion = 0;
  EXPECT_EQ(Apilar(), 0);
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_EQ(ui_.mensajes[0].texto, "MEMORIA INSUFICIENTE EN APILA");
  // The first record is still free, so the refusal comes before anything is written.
  EXPECT_EQ(Sesiones[0].Linea, NINGUNO);
  EXPECT_EQ(UltimaSesion, 0);
}

TEST_F(Organizar, WorkArrayFailureNamesItsPlace) {
  const struct {
    // The number in the message names a place and is not the step: step 1 reports 6 and step 7
    // reports 1.
    int paso;
    const char* lugar;
  } casos[] = {{1, "EN NUMERAR 6"}, {3, "EN NUMERAR 8"}, {7, "EN NUMERAR 1"}, {11, "EN NUMERAR 5"}};
  for (const auto& c : casos) {
    // Messages pile up in ui_, so each case starts from an empty list.
    ui_.mensajes.clear();
    prueba::FallarTrabajoNumerarEnPaso(c.paso);
    EXPECT_EQ(ReservarTrabajoNumerar(), 0);
    ASSERT_EQ(ui_.mensajes.size(), 1u);
    EXPECT_EQ(ui_.mensajes[0].texto, std::string("MEMORIA INSUFICIENTE ") + c.lugar);
  }
}

TEST_F(Organizar, EmptyingTheGridsTouchesOnlyLiveRecords) {
  Grupo("1A");
  // The index lies past the first PosicionesSemana cells, so emptying must cover more than one
  // week's worth of the grid.
  Ocupacion(&Grupos[0])[PosicionesSemana + 5] = 3;
  Ocupacion(&Grupos[1])[5] = 4;  // a free record keeps what it has
  VaciarRejillas();
  EXPECT_EQ(Ocupacion(&Grupos[0])[PosicionesSemana + 5], -1);
  EXPECT_EQ(Ocupacion(&Grupos[1])[5], 4);
}

}  // namespace prueba_organizar
