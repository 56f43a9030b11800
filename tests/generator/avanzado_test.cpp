/*
 * Checks the cost evaluation of timetables, the store of candidate combinations, the placing of
 * one session by ColocarAvanzado and whole runs under different thread counts. A test builds a
 * small school, calls Organizar to get its sessions, sets the options it needs, and then reads the
 * outcome from global arrays such as Sesiones and Combinaciones. The Avanzada fixture installs a
 * host that records what the generator tells the window and lets a test act from inside a search,
 * through hooks called when a combination is stored or the viewer opens. Tests that call
 * ColocarAvanzado directly first set EstadoGenerar to GEN_EN_MARCHA themselves, as no run has been
 * started around the call.
 */
#include "tests/generator/Fixture.h"

#include <algorithm>
#include <functional>
#include <utility>

// Its own names, apart from the other tests compiled beside it.
namespace prueba_avanzado {

using namespace gentest;

namespace {

// A host that records the buttons and can answer the change viewer with a
// function.
class Anfitrion : public TAnfitrionSinPantalla {
 public:
  void BotonesEnMarcha(bool enMarcha) override { botones.push_back(enMarcha); }
  // The order of the store is checked here, while the viewer is open, because a check after the
  // call could not tell whether sorting came before or after the viewer. One wrong pair leaves
  // ordenadas false for the rest of the test.
  int VerCambios(int modo) override {
    vistas.push_back(modo);
    for (int32_t k = 1; k < NumCombinaciones; ++k)
      ordenadas &= Combinaciones[k - 1].Total <= Combinaciones[k].Total;
    return respuesta ? respuesta() : TAnfitrionSinPantalla::VerCambios(modo);
  }
  void CerrarVentana(bool) override { ++cierres; }
  // The base host does its own counting first, so a hook that presses a button or pumps messages
  // finds that count already updated.
  void MostrarCombinaciones(int32_t n) override {
    TAnfitrionSinPantalla::MostrarCombinaciones(n);
    if (alEncontrar) alEncontrar(n);
  }
  std::vector<bool> botones;
  std::vector<int> vistas;
  int cierres = 0;
  bool ordenadas = true;
  // Left empty, the viewer gives the base host's answer.
  std::function<int()> respuesta;
  std::function<void(int32_t)> alEncontrar;  // after each combination is stored
};

class Avanzada : public Generador {
 protected:
  // The host goes in after the base setup, so it is the one that receives the calls. It is a
  // member of the fixture, so each test starts with empty records.
  void SetUp() override {
    Generador::SetUp();
    InstalarAnfitrion(&anf_);
    ConfGenerar.GeneracionAvanzada = 1;
    ConfGenerar.Colocando = 1;
    ModoGenerar = "PonerTodas";
  }
  // Ring start of a placed session.
  static int32_t Inicio(int32_t s) {
    const TSesion& m = Sesiones[s];
    // Positions count half hours, while the two offsets count whole hours, hence the factor 2. A
    // session at position 6 with ColumnaBloque 1 and PosicionLeccion 0 belongs to a ring that
    // starts at 4. An unplaced session gives -1.
    return m.Posicion < 0 ? -1 : m.Posicion - (m.ColumnaBloque + m.PosicionLeccion) * 2;
  }
  // The timetable's whole cost into a spare record.
  static const TCombinacion& Coste() {
    // Every call fills the same record 202 and returns a reference to it, so a later call changes
    // what an earlier reference shows. Copy the record to compare two costs.
    ValorarSolucion(202);
    return Combinaciones[202];
  }
  Anfitrion anf_;
};

// ---- Entity and line costs --------------------------------------------------

struct CasoEntidad {
  // Becomes the suffix of the test's name, so it must be unique within the table and hold only
  // letters, digits or underscores.
  const char* nombre;
  // Half-hour positions: one hour takes two neighbours, such as 0 and 1.
  std::vector<int> celdas;                 // occupied positions of day 0
  std::vector<std::pair<int, char>> marcas;  // permitted-hours marks
  const char* codigo;
  int corte;                               // cut hour, 0 none
  // Expected counts, in half hours, in the order of ValorarEntidad's three output arguments.
  int huecos, prohibidas, indeseadas;
};

class ValorarEntidadTabla : public Generador, public ::testing::WithParamInterface<CasoEntidad> {};

// Writes the teacher's row directly instead of placing sessions, so a case can occupy exactly the
// cells it lists, and then compares the three counts for that one teacher.
TEST_P(ValorarEntidadTabla, CountsGapsAndMarksOfOccupiedCells) {
  const CasoEntidad& c = GetParam();
  EscuelaMinima();
  Organizar();
  // The cut must be set before CalcularIntervalosDia, which works out the stretches of the day
  // that the gap count relies on.
  Cortes[0] = c.corte;
  CalcularIntervalosDia();
  TEntidad& p = Profes[0];
  for (int pos : c.celdas) Ocupacion(&p)[pos] = 0;
  for (auto [pos, m] : c.marcas) p.Marcas[pos] = m;
  plat::CopiarCampo(p.CodPref, c.codigo);
  // Starting at -1 shows that the call sets all three counts: one left untouched, or merely added
  // to, would not give the expected zero.
  int h = -1, x = -1, u = -1;
  ValorarEntidad(Profes, 0, h, x, u);
  EXPECT_EQ(h, c.huecos);
  EXPECT_EQ(x, c.prohibidas);
  EXPECT_EQ(u, c.indeseadas);
}

// With cells 0, 1, 4 and 5 occupied, positions 2 and 3 are free between them, so the gap is 2. A
// cut at hour 1 falls at position 2 and separates both lessons, and the gap becomes 0. With 4, 5,
// 8 and 9 both lessons lie after that cut, so 6 and 7 count again. An 'x' or 'z' adds to the
// prohibited and to the undesired count, while a mark on a free cell, like the 'x' at 2 in
// UndesiredOnly, adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Casos, ValorarEntidadTabla,
    ::testing::Values(
        CasoEntidad{"Empty", {}, {}, "", 0, 0, 0, 0},
        CasoEntidad{"OneHourGap", {0, 1, 4, 5}, {}, "", 0, 2, 0, 0},
        CasoEntidad{"CutSplitsTheStretch", {0, 1, 4, 5}, {}, "", 1, 0, 0, 0},
        CasoEntidad{"GapAfterTheCut", {4, 5, 8, 9}, {}, "", 1, 2, 0, 0},
        CasoEntidad{"ProhibitedCountsTwice", {0, 1}, {{0, 'x'}, {1, 'z'}}, "", 0, 0, 2, 2},
        CasoEntidad{"UndesiredOnly", {0, 1}, {{0, 'p'}, {2, 'x'}}, "", 0, 0, 0, 1},
        CasoEntidad{"CodeMarksCount", {4, 5}, {}, "Ap46", 0, 0, 0, 2},
        CasoEntidad{"PositionalMarksCostNothing", {0, 1}, {}, "Ao02", 0, 0, 0, 0}),
    [](const auto& i) { return std::string(i.param.nombre); });

// A line's marks are counted by half hours and then halved with the remainder dropped: two 'p'
// give 2 / 2 = 1, and one gives 1 / 2 = 0. The 'x' and the 'z' both count as prohibited and as
// undesired, so each total is again 2 / 2 = 1.
TEST_F(Avanzada, LineMarksAreHalvedPerSession) {
  EscuelaMinima();
  Organizar();
  const int32_t s = SesionDe(1);  // LEN, one hour
  ASSERT_EQ(PonerSesion(s, Hora(0, 1)), 1);
  LineasAsig[1].Marcas[Hora(0, 1)] = 'p';
  LineasAsig[1].Marcas[Hora(0, 1) + 1] = 'p';
  TParcialCoste p;
  EvaluarParte(EVALUA_ASIG, p);
  EXPECT_EQ(p.Indeseadas, 1);
  EXPECT_EQ(p.Prohibidas, 0);
  // Half an hour on an undesired mark costs nothing.
  Sesiones[s].Duracion = 1;
  // An empty record for each evaluation keeps the counts of the previous one out of the
  // comparison.
  p = {};
  EvaluarParte(EVALUA_ASIG, p);
  EXPECT_EQ(p.Indeseadas, 0);
  Sesiones[s].Duracion = 2;
  LineasAsig[1].Marcas[Hora(0, 1)] = 'x';
  LineasAsig[1].Marcas[Hora(0, 1) + 1] = 'z';
  p = {};
  EvaluarParte(EVALUA_ASIG, p);
  EXPECT_EQ(p.Prohibidas, 1);
  EXPECT_EQ(p.Indeseadas, 1);
}

TEST_F(Avanzada, CurrentTimetableRecordHoldsTheTeacherPartOnly) {
  EscuelaMinima();
  Organizar();
  // G1 has a gap of one hour; its teachers P1 and P2 have none.
  ASSERT_EQ(PonerSesion(SesionDe(0, 0), Hora(0, 0)), 1);
  ASSERT_EQ(PonerSesion(SesionDe(2), Hora(0, 2)), 1);
  // P1: a count rule wanting the first hour free on all five days.
  plat::CopiarCampo(Profes[0].CodPref, "5.02");
  ValorarSolucionActual();
  const TCombinacion& r = Combinaciones[CombinacionActual];
  EXPECT_EQ(r.Coste[COSTE_HUECOS], 0.0f);
  // P1 teaches on Monday in the first hour, so four of the five wanted hours are free. The
  // shortfall of 1 times its weight of 100 is the whole Total.
  EXPECT_EQ(r.Coste[COSTE_DEFICIT_PREF], 1.0f);
  EXPECT_EQ(r.Total, 100.0f);
  // G1 and its classroom A1 have the gap.
  const TCombinacion& todo = Coste();
  // The record holds gaps in hours: one for G1 and one for A1 make 2, and at a weight of 50 they
  // add 100 to the 100 of the shortfall.
  EXPECT_EQ(todo.Coste[COSTE_HUECOS], 2.0f);
  EXPECT_EQ(todo.Total, 100.0f + 100.0f);
}

TEST_F(Avanzada, WeightedTotalAddsTheComponentsInOrder) {
  TCombinacion r{};
  // The values follow the order of the cost components, which is not that of the weights listed
  // below: gaps 1, undesired 2, prohibited 3, shortfall 4, minimum 5, weighting 6, alternation 7.
  // So the shortfall gives 4 * 100 = 400 and the undesired marks 2 * 10 = 20.
  const float c[NUM_COSTES] = {1, 2, 3, 4, 5, 6, 7};
  std::copy(c, c + NUM_COSTES, r.Coste);
  // 50 gaps, 100 shortfall, 1000 minimum, 20 prohibited, 10 undesired,
  // 5 weighting, 50 alternation.
  EXPECT_EQ(TotalPonderado(r), 50.0f + 400 + 5000 + 60 + 20 + 30 + 350);
  PesosConfGen[PESO_HUECOS] = 0;
  EXPECT_EQ(TotalPonderado(r), 400.0f + 5000 + 60 + 20 + 30 + 350);
}

TEST_F(Avanzada, WeightingAndAlternationTestsRunOnlyWithTheirWeights) {
  EscuelaMinima();
  Organizar();
  // The two MAT sessions on consecutive days break alternation.
  ASSERT_EQ(PonerSesion(SesionDe(0, 0), Hora(0, 0)), 1);
  ASSERT_EQ(PonerSesion(SesionDe(0, 1), Hora(1, 0)), 1);
  EXPECT_EQ(Coste().Coste[COSTE_ALTERNANCIA], 2.0f);
  // With a weight of zero the component itself must read zero, not just its share of Total.
  PesosConfGen[PESO_ALTER] = 0;
  PesosConfGen[PESO_PONDER] = 0;
  EXPECT_EQ(Coste().Coste[COSTE_ALTERNANCIA], 0.0f);
  EXPECT_EQ(Coste().Coste[COSTE_PONDERACION], 0.0f);
}

TEST_F(Avanzada, MinimumSessionsTestCountsTeachersOnlyWhenAsked) {
  EscuelaMinima();
  Organizar();
  // P1 teaches two hours on Monday with a daily maximum of one.
  Profes[0].MaxHDia = 1;
  ASSERT_EQ(PonerSesion(SesionDe(0, 0), Hora(0, 0)), 1);
  ASSERT_EQ(PonerSesion(SesionDe(1), Hora(0, 1)), 1);
  // Takes alternation out of Total, which is compared with exactly 1000 further down.
  PesosConfGen[PESO_ALTER] = 0;
  EXPECT_EQ(Coste().Coste[COSTE_MINIMO_SESIONES], 0.0f);
  ConfGenerar.MinimoSesionesProf = 1;
  // Two hours against a maximum of one is an excess of 1, worth 1000. Four threads must still
  // count it once, not once per thread.
  for (int hilos : {1, 4}) {
    HilosEvaluacion = hilos;
    const TCombinacion& c = Coste();
    EXPECT_EQ(c.Coste[COSTE_MINIMO_SESIONES], 1.0f);
    EXPECT_EQ(c.Total, 1000.0f);
  }
  ValorarSolucionActual();
  EXPECT_EQ(Combinaciones[CombinacionActual].Coste[COSTE_MINIMO_SESIONES], 1.0f);
}

TEST_F(Avanzada, EvaluationOnlyReadsTheModelAndIsTheSameOnAnyThreadCount) {
  EscuelaPequena();
  // The timetable to evaluate comes from a run without advanced mode; only its evaluation is under
  // test here.
  ConfGenerar.GeneracionAvanzada = 0;
  ASSERT_EQ(GenerarSinVentana("PonerTodas", 3), 1);
  const Foto antes = Foto::Tomar();
  std::vector<TCombinacion> costes;
  // The repeated 4 and the final 1 also show that an evaluation does not depend on the thread
  // count used just before it.
  for (int hilos : {1, 2, 3, 4, 4, 1}) {
    HilosEvaluacion = hilos;
    costes.push_back(Coste());
  }
  EXPECT_TRUE(Foto::Tomar() == antes);
  for (const TCombinacion& c : costes) {
    // Compares the bits of the floats, so even a rounding difference from adding partial sums in
    // another order would fail.
    EXPECT_EQ(std::memcmp(c.Coste, costes[0].Coste, sizeof c.Coste), 0);
    EXPECT_EQ(c.Total, costes[0].Total);
  }
  // If the cost were zero, the equalities above would prove little.
  EXPECT_GT(costes[0].Total, 0.0f);
}

// ---- The combination store --------------------------------------------------

TEST_F(Avanzada, DuplicateIsRecognisedByItsMovesNotByAPrefix) {
  EscuelaMinima();
  Organizar();
  BorrarCombinaciones(0);
  const int32_t a = SesionDe(1), b = SesionDe(3);
  TNodoDesplazamiento* n = NuevoNodo("x");
  // The first three values are the session, its old position and its new one. An old position of
  // -1 means the session was unplaced. Neither session is really placed here: the moves recorded
  // are those written in the node.
  n->E[0] = {a, -1, Hora(0, 0), nullptr, nullptr, 0, 0};
  n->E[1] = {b, Hora(2, 0), Hora(1, 0), nullptr, nullptr, 0, 0};
  ValorarCombinacion(n);
  ASSERT_EQ(NumCombinaciones, 1);
  EXPECT_EQ(Combinaciones[0].NumMovimientos, 2);
  ValorarCombinacion(n);  // the same moves
  EXPECT_EQ(NumCombinaciones, 1);
  // Only the first move: a prefix of record 0, another combination.
  n->E[1].Sesion = -1;
  ValorarCombinacion(n);
  EXPECT_EQ(NumCombinaciones, 2);
  EXPECT_EQ(Combinaciones[1].NumMovimientos, 1);
  // Same count, another slot.
  n->E[0].PosNueva = Hora(0, 1);
  ValorarCombinacion(n);
  EXPECT_EQ(NumCombinaciones, 3);
  // Four offers were made and one was refused as a duplicate, so the host's figure must agree with
  // the store.
  EXPECT_EQ(anf_.combinaciones, 3);
  LiberarArbol(n);
}

TEST_F(Avanzada, TreeLargerThanARecordIsNotStored) {
  EscuelaMinima();
  Organizar();
  BorrarCombinaciones(0);
  // 21 nodes of 10 entries in a chain: 210 moves.
  TNodoDesplazamiento* raiz = NuevoNodo("x");
  // n walks down the chain while raiz keeps its top, which is needed both to value the whole tree
  // and to free it.
  TNodoDesplazamiento* n = raiz;
  for (int k = 0; k < 21; ++k) {
    for (auto& e : n->E) e.Sesion = 0;
    if (k < 20) {
      n->E[0].Hijo = NuevoNodo("x");
      n = n->E[0].Hijo;
    }
  }
  ValorarCombinacion(raiz);
  EXPECT_EQ(NumCombinaciones, 0);
  // The moves are gathered in the working record before the tree is turned down, so that record
  // must stop at its capacity instead of writing past it.
  EXPECT_LE(Combinaciones[CombinacionTrabajo].NumMovimientos, MaxMovimientos);
  LiberarArbol(raiz);
}

TEST_F(Avanzada, SortingPutsTheCheapestFirstAndKeepsResolutionsWithTheirRecords) {
  EscuelaMinima();
  Organizar();
  BorrarCombinaciones(0);
  const int32_t s = SesionDe(3);
  TNodoDesplazamiento* n = NuevoNodo("x");
  // These totals replace the computed ones, so the sorted order is known: record 1, with total 10,
  // start Hora(1, 0) and classroom 101, must come first.
  const float totales[] = {30, 10, 20};
  for (int k = 0; k < 3; ++k) {
    n->E[0] = {s, -1, Hora(k, 0), nullptr, nullptr, 0, 0};
    Sesiones[s].AulaElegida = 100 + k;  // what the search chose for it
    ASSERT_EQ(PonerSesion(s, Hora(k, 0)), 1);
    ValorarCombinacion(n);
    QuitarSesion(s);
    Combinaciones[k].Total = totales[k];
  }
  // The tree can go before sorting and applying, because the records keep their own moves.
  LiberarArbol(n);
  ASSERT_EQ(NumCombinaciones, 3);
  // The sort knows only indices; all access to the records goes through the two callbacks. The
  // swap must therefore carry everything that belongs to a record, including the classrooms chosen
  // for its sessions.
  OrdenarShell(
      NumCombinaciones, [](int i, int j) { return CompararTotales(i, j); },
      [](int i, int j) { IntercambiarCombinaciones(i, j); });
  EXPECT_EQ(Combinaciones[0].Total, 10.0f);
  EXPECT_EQ(Combinaciones[0].Movimientos[0].PosNueva, Hora(1, 0));
  EXPECT_EQ(CompararTotales(0, 1), -1);
  EXPECT_EQ(CompararTotales(2, 1), 1);
  EXPECT_EQ(CompararTotales(1, 1), 0);
  // No record holds 7, so reading 101 after the call shows that applying a combination restores
  // the classroom stored with it.
  Sesiones[s].AulaElegida = 7;
  AplicarCombinacionElegida(0);
  EXPECT_EQ(Inicio(s), Hora(1, 0));
  EXPECT_EQ(Sesiones[s].AulaElegida, 101);
}

// ---- ColocarAvanzado ---------------------------------------------------------

TEST_F(Avanzada, CheapestIsAppliedEvenWhenDearerThanTheCurrentTimetable) {
  EscuelaMinima();
  Organizar();
  // Every half hour is undesired for G2: any place costs, the teacher
  // record (201) does not see it.
  std::memset(Grupos[1].Marcas, 'p', PosicionesEnUso());
  const int32_t s = SesionDe(3);  // ING G2 P3 A3
  EstadoGenerar = GEN_EN_MARCHA;
  EXPECT_EQ(ColocarAvanzado(s, -1), 1);
  ASSERT_GT(NumCombinaciones, 1);
  EXPECT_GT(Combinaciones[0].Total, Combinaciones[CombinacionActual].Total);
  EXPECT_EQ(Inicio(s), Combinaciones[0].Movimientos[0].PosNueva);
  // MostrarCambios is not set in this test, so the cheapest combination is applied without opening
  // the viewer.
  EXPECT_TRUE(anf_.vistas.empty());
  EXPECT_EQ(anf_.botones, std::vector<bool>{true});
  for (int32_t k = 1; k < NumCombinaciones; ++k)
    EXPECT_LE(Combinaciones[k - 1].Total, Combinaciones[k].Total);
  EXPECT_EQ(ComprobarSinChoques(), 0);
}

TEST_F(Avanzada, CombinationsStopAtTheLimit) {
  EscuelaMinima();
  Organizar();
  MaxCombinaciones = 4;
  EstadoGenerar = GEN_EN_MARCHA;
  EXPECT_EQ(ColocarAvanzado(SesionDe(3), -1), 1);
  // The store stops on reaching the limit, not after passing it.
  EXPECT_EQ(NumCombinaciones, 4);
}

// 0 is "Sin límite": at least what a limit of 4 stops at. It used to stop
// the search before its first combination.
TEST_F(Avanzada, NoLimitIsNoLimit) {
  EscuelaMinima();
  Organizar();
  MaxCombinaciones = 0;
  EstadoGenerar = GEN_EN_MARCHA;
  EXPECT_EQ(ColocarAvanzado(SesionDe(3), -1), 1);
  EXPECT_GE(NumCombinaciones, 4);
  EXPECT_EQ(ComprobarSinChoques(), 0);
}

TEST_F(Avanzada, NoCombinationLeavesTheSessionUnplaced) {
  EscuelaMinima();
  Organizar();
  std::memset(LineasAsig[3].Marcas, 'z', PosicionesEnUso());
  const int32_t s = SesionDe(3);
  EstadoGenerar = GEN_EN_MARCHA;
  EXPECT_EQ(ColocarAvanzado(s, -1), 0);
  EXPECT_EQ(NumCombinaciones, 0);
  EXPECT_LT(Sesiones[s].Posicion, 0);
  // With nothing to apply, the only message about the buttons is the one that turns them off.
  EXPECT_EQ(anf_.botones, std::vector<bool>{false});
}

struct CasoVisor {
  const char* nombre;
  const char* modo;
  // The viewer's answer: zero or a negative number -k picks record k, 2 leaves the session
  // unplaced and 3 also stops the run. A number beyond the stored records, such as -500, places
  // nothing and lets the run go on.
  int respuesta;  // -1: the second combination
  int resultado;
  bool colocada;
  int32_t estado;
};

class VisorCambios : public Avanzada, public ::testing::WithParamInterface<CasoVisor> {};

TEST_P(VisorCambios, AnswerDecides) {
  const CasoVisor& c = GetParam();
  EscuelaMinima();
  Organizar();
  ConfGenerar.MostrarCambios = 1;
  ModoGenerar = c.modo;
  // 5 is a marker: it must survive the ordinary modes, while the end of an edited session's run
  // replaces it with -1.
  SesionEditadaPoner = 5;
  const int32_t s = SesionDe(3);
  anf_.respuesta = [&] { return c.respuesta; };
  EstadoGenerar = GEN_EN_MARCHA;
  EXPECT_EQ(ColocarAvanzado(s, -1), c.resultado);
  EXPECT_EQ(anf_.vistas, std::vector<int>{2});
  EXPECT_TRUE(anf_.ordenadas);
  EXPECT_EQ(Sesiones[s].Posicion >= 0, c.colocada);
  if (c.colocada) {
    // Negating the answer gives the index: -1 reads record 1 and 0 reads record 0.
    EXPECT_EQ(Inicio(s), Combinaciones[-c.respuesta].Movimientos[0].PosNueva);
  }
  EXPECT_EQ(EstadoGenerar, c.estado);
  const bool editada = std::string(c.modo) == "PonerEditada";
  EXPECT_EQ(SesionEditadaPoner, editada && c.respuesta != 3 ? -1 : 5);
  // An edited session's run closes the window once it is over.
  EXPECT_EQ(anf_.cierres, editada && c.respuesta != 3 ? 1 : 0);
  EXPECT_EQ(ComprobarSinChoques(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Respuestas, VisorCambios,
    ::testing::Values(CasoVisor{"PonerSecond", "PonerTodas", -1, 1, true, GEN_EN_MARCHA},
                      CasoVisor{"PonerCheapest", "PonerTodas", 0, 1, true, GEN_EN_MARCHA},
                      CasoVisor{"NoPoner", "PonerTodas", 2, 0, false, GEN_EN_MARCHA},
                      CasoVisor{"Alto", "PonerTodas", 3, 0, false, GEN_PARADA},
                      CasoVisor{"OutOfRange", "PonerTodas", -500, 0, false, GEN_EN_MARCHA},
                      CasoVisor{"EditedPlacedEndsWindow", "PonerEditada", -1, 1, true,
                                GEN_EN_MARCHA},
                      CasoVisor{"EditedNoPonerEndsWindow", "PonerEditada", 2, 0, false,
                                GEN_EN_MARCHA}),
    [](const auto& i) { return std::string(i.param.nombre); });

// Stopping from outside while the viewer is open differs from answering 3: the answer given, 0, is
// still applied, and only then does the state go from GEN_PARADA to GEN_FIN.
TEST_F(Avanzada, StopDuringTheViewerEndsTheRunAfterApplying) {
  EscuelaMinima();
  Organizar();
  ConfGenerar.MostrarCambios = 1;
  anf_.respuesta = [] {
    EstadoGenerar = GEN_PARADA;  // the timer or Parar while the viewer was open
    return 0;
  };
  const int32_t s = SesionDe(3);
  EstadoGenerar = GEN_EN_MARCHA;
  EXPECT_EQ(ColocarAvanzado(s, -1), 1);
  EXPECT_GE(Sesiones[s].Posicion, 0);
  EXPECT_EQ(EstadoGenerar, GEN_FIN);
  // The run ends: Generar and Salir are shown, not Parar and Saltar.
  EXPECT_EQ(anf_.botones, std::vector<bool>{false});
}

// Parar or Saltar pressed while the search runs, once it has found one
// combination: that combination is applied instead of the session being
// left unplaced.
struct CasoInterrupcion {
  const char* nombre;
  void (*boton)();
  int mostrarCambios;
  int32_t estado;  // the run state afterwards
};

class InterrupcionBusqueda : public Avanzada,
                             public ::testing::WithParamInterface<CasoInterrupcion> {};

TEST_P(InterrupcionBusqueda, AppliesTheCombinationFoundSoFar) {
  const CasoInterrupcion& c = GetParam();
  EscuelaMinima();
  Organizar();
  ConfGenerar.MostrarCambios = c.mostrarCambios;
  // Stays at -1 if the viewer never opens; otherwise it holds how many combinations there were
  // when it did.
  int32_t vistas = -1;
  anf_.respuesta = [&] {
    vistas = NumCombinaciones;
    return 0;
  };
  // Presses the button from within the search, right after the first combination is stored. Both
  // hooks capture locals by reference, and the host outlives them, so they may be called only
  // until this test body returns.
  anf_.alEncontrar = [&](int32_t n) {
    if (n == 1) c.boton();
  };
  const int32_t s = SesionDe(3);
  EstadoGenerar = GEN_EN_MARCHA;
  EXPECT_EQ(ColocarAvanzado(s, -1), 1);
  EXPECT_EQ(NumCombinaciones, 1);
  ASSERT_GE(Sesiones[s].Posicion, 0);
  EXPECT_EQ(Inicio(s), Combinaciones[0].Movimientos[0].PosNueva);
  EXPECT_EQ(vistas, c.mostrarCambios == 1 ? 1 : -1);
  EXPECT_EQ(EstadoGenerar, c.estado);
  // A stopped run shows Generar again; a skipped session's run goes on.
  ASSERT_FALSE(anf_.botones.empty());
  // Only the last message is compared, since it decides which buttons remain: false after Parar,
  // true after Saltar.
  EXPECT_EQ(anf_.botones.back(), c.estado != GEN_FIN);
  EXPECT_EQ(ComprobarSinChoques(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Botones, InterrupcionBusqueda,
    ::testing::Values(CasoInterrupcion{"Parar", PararClick, 0, GEN_FIN},
                      CasoInterrupcion{"PararWithViewer", PararClick, 1, GEN_FIN},
                      CasoInterrupcion{"Saltar", SaltarClick, 0, GEN_SALTAR},
                      CasoInterrupcion{"SaltarWithViewer", SaltarClick, 1, GEN_SALTAR}),
    [](const auto& i) { return std::string(i.param.nombre); });

// The per-session time limit skips the session the same way: the timer's
// pump, past the limit, finds the combination already stored.
TEST_F(Avanzada, TimeLimitDuringTheSearchAppliesTheCombinationFoundSoFar) {
  EscuelaMinima();
  Organizar();
  anf_.alEncontrar = [&](int32_t n) {
    if (n != 1) return;
    // A limit this short has already passed by the next reading of the clock, so the test needs no
    // real waiting. The loop below pumps messages until the state changes, and would not end if
    // the limit never took effect.
    anf_.limiteSesionSegundos = 1e-12;
    anf_.RelojSesion(true);
    while (EstadoGenerar == GEN_EN_MARCHA) anf_.ProcesarMensajes(0);
  };
  const int32_t s = SesionDe(3);
  EstadoGenerar = GEN_EN_MARCHA;
  EXPECT_EQ(ColocarAvanzado(s, -1), 1);
  EXPECT_EQ(NumCombinaciones, 1);
  EXPECT_EQ(Inicio(s), Combinaciones[0].Movimientos[0].PosNueva);
  EXPECT_EQ(EstadoGenerar, GEN_SALTAR);
  EXPECT_EQ(ComprobarSinChoques(), 0);
}

TEST_F(Avanzada, ClassicLadderRunsWhenTheHookIsCleared) {
  EscuelaMinima();
  Organizar();
  // The fixture leaves GeneracionAvanzada at 1, so it is the missing hook alone that sends
  // ColocarSesion to the classic search. The host hearing of no combinations confirms it.
  ColocarAvanzadoPtr = nullptr;
  EstadoGenerar = GEN_EN_MARCHA;
  EXPECT_EQ(ColocarSesion(SesionDe(3), -1), 1);
  EXPECT_EQ(anf_.combinaciones, 0);
  EXPECT_GE(Sesiones[SesionDe(3)].Posicion, 0);
}

// ---- Whole runs ----------------------------------------------------------------

struct Resultado {
  std::vector<int32_t> posiciones, aulas;
  TCombinacion coste;
};

// Runs a full generation and collects what two runs are compared by: positions, classrooms and
// cost. It returns a value, so it has to use EXPECT, as the ASSERT macros work only in functions
// returning void.
Resultado Correr(int hilos, int64_t semilla) {
  HilosEvaluacion = hilos;
  ConfGenerar.GeneracionAvanzada = 1;
  EXPECT_EQ(GenerarSinVentana("PonerTodas", semilla), 1);
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  Resultado r;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    r.posiciones.push_back(Sesiones[s].Posicion);
    r.aulas.push_back(Sesiones[s].AulaElegida);
  }
  ValorarSolucion(202);
  // A copy, because the next run values its timetable into the same record.
  r.coste = Combinaciones[202];
  return r;
}

TEST_F(Avanzada, RunIsRepeatableWhateverTheThreadCount) {
  EscuelaPequena();
  const Resultado uno = Correr(1, 5);
  EXPECT_EQ(SesionesSinColocar(), 0);
  // Shows that the advanced search really took part; otherwise the comparison would say nothing
  // about it.
  EXPECT_GT(anf_.combinaciones, 0);
  for (int hilos : {4, 2, 4}) {
    // Each run starts in the state the previous one left, so equal results also show that nothing
    // left over influences a run with the same seed.
    const Resultado otro = Correr(hilos, 5);
    EXPECT_EQ(otro.posiciones, uno.posiciones) << hilos;
    EXPECT_EQ(otro.aulas, uno.aulas) << hilos;
    EXPECT_EQ(std::memcmp(otro.coste.Coste, uno.coste.Coste, sizeof uno.coste.Coste), 0);
    EXPECT_EQ(otro.coste.Total, uno.coste.Total);
  }
}

TEST_F(Avanzada, EveryModeStaysFreeOfClashesInAdvancedMode) {
  EscuelaPequena();
  ConfGenerar.GeneracionAvanzada = 1;
  ASSERT_EQ(GenerarSinVentana("PonerTodas", 9), 1);
  EXPECT_EQ(ComprobarSinChoques(), 0);
  // Both modes work on the timetable left by the run before them. Only the absence of clashes is
  // required, not the value each run returns.
  for (const char* modo : {"MoverNoCondic", "PonerNoColocadas"}) {
    ConfGenerar.GeneracionAvanzada = 1;
    GenerarSinVentana(modo, 9);
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << modo << "\n" << informe;
  }
}

}  // namespace

}  // namespace prueba_avanzado
