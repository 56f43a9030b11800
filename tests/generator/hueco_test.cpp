#include <optional>
#include <string>
#include <vector>
#include <utility>

#include "model/CacheBusqueda.h"
#include "model/Colocar.h"
#include "model/Probar.h"
#include "platform/text/Texto.h"
#include "tests/generator/Fixture.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_hueco {

using namespace gentest;

namespace {

TEST_F(Generador, FeasibilityCodesOfOneSession) {
  EscuelaMinima();
  Organizar();
  const int32_t mat0 = SesionDe(0, 0), len = SesionDe(1), his = SesionDe(2), ing = SesionDe(3);
  // Placements before the check, then the expected answer.
  struct Caso {
    const char* nombre;
    int32_t sesion, slot;
    std::vector<std::pair<int32_t, int32_t>> antes;  // (session, ring start)
    uint8_t fijas;                                   // flags of the placed ones
    int esperado;
  };
  const Caso casos[] = {
      {"free slot", mat0, Hora(0, 0), {}, 0, 0},
      {"two hours at the last hour", his, Hora(0, 5), {}, 0, HUECO_NO_CABE},
      {"two hours at the fifth hour", his, Hora(0, 4), {}, 0, 0},
      {"past the week", mat0, Hora(5, 0), {}, 0, HUECO_NO_CABE},
      {"teacher busy, movable", mat0, Hora(1, 2), {{len, Hora(1, 2)}}, 0, 1},
      {"teacher busy, fixed", mat0, Hora(1, 2), {{len, Hora(1, 2)}}, SES_FIJA, HUECO_INAMOVIBLE},
      {"group busy, held by the search", mat0, Hora(2, 1), {{his, Hora(2, 0)}}, SES_EN_BUSQUEDA,
       HUECO_INAMOVIBLE},
      {"group busy, movable", mat0, Hora(2, 1), {{his, Hora(2, 0)}}, 0, 1},
      {"other group, other teacher", ing, Hora(2, 0), {{his, Hora(2, 0)}}, SES_FIJA, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    for (const auto& [s, slot] : c.antes) {
      ASSERT_EQ(PonerSesion(s, slot), 1);
      RecorrerAnillo(s, c.fijas);
    }
    EXPECT_EQ(Hueco(c.sesion, c.slot), c.esperado);
    for (const auto& [s, slot] : c.antes) QuitarSesion(s);
  }
}

TEST_F(Generador, SecondLessonOfASubjectOnADayListsTheFirst) {
  EscuelaMinima();
  Organizar();
  const int32_t a = SesionDe(0, 0), b = SesionDe(0, 1);
  ASSERT_EQ(PonerSesion(a, Hora(0, 0)), 1);
  int32_t lista[TamListaConflictos];
  std::fill(lista, lista + TamListaConflictos, -1);
  EXPECT_EQ(Hueco(b, Hora(0, 3), lista), 1);
  EXPECT_EQ(lista[0], a);
  // Type "B" lessons may repeat in a day; so may two of type "G".
  for (char t : {'B'}) {
    Sesiones[b].Tipo = t;
    EXPECT_EQ(Hueco(b, Hora(0, 3)), 0);
  }
  Sesiones[a].Tipo = Sesiones[b].Tipo = 'G';
  EXPECT_EQ(Hueco(b, Hora(0, 3)), 0);
}

// Inside a search the sessions of a group's day are kept between checks; a
// cell changed by anything, placement or not, must still be seen.
TEST_F(Generador, InsideASearchTheSubjectOfTheDayFollowsEveryChangeOfTheGrid) {
  EscuelaMinima();
  Organizar();
  const int32_t a = SesionDe(0, 0), b = SesionDe(0, 1);
  TBusquedaQuieta quieta;
  int32_t* dia0 = OcupacionGrupo(Sesiones[a].Grupo);
  EXPECT_EQ(Hueco(b, Hora(0, 3)), 0);
  ASSERT_EQ(PonerSesion(a, Hora(0, 0)), 1);
  int32_t lista[TamListaConflictos];
  std::fill(lista, lista + TamListaConflictos, -1);
  EXPECT_EQ(Hueco(b, Hora(0, 3), lista), 1);
  EXPECT_EQ(lista[0], a);
  QuitarSesion(a);
  EXPECT_EQ(Hueco(b, Hora(0, 3)), 0);
  // Written and cleared by hand, as a file read or an undo would.
  dia0[Hora(0, 1)] = a;
  std::fill(lista, lista + TamListaConflictos, -1);
  EXPECT_EQ(Hueco(b, Hora(0, 3), lista), 1);
  EXPECT_EQ(lista[0], a);
  dia0[Hora(0, 1)] = VACIO;
  EXPECT_EQ(Hueco(b, Hora(0, 3)), 0);
}

// Inside a search the slot check keeps, per group and day, which subjects
// the day's sessions may hold; the next search, after a session was given
// another subject in the same cells, reads them again.
TEST_F(Generador, TheSubjectsOfADayAreReadAgainInTheNextSearch) {
  EscuelaMinima();
  Organizar();
  const int32_t a = SesionDe(0, 0), b = SesionDe(0, 1), his = SesionDe(2);
  ASSERT_EQ(Sesiones[a].Grupo, Sesiones[his].Grupo);
  ASSERT_NE(Sesiones[a].Asig, Sesiones[his].Asig);
  ASSERT_EQ(PonerSesion(a, Hora(0, 0)), 1);
  int32_t lista[TamListaConflictos];
  const int32_t asig = Sesiones[a].Asig;
  // A's own subject first (B meets it, HIS does not), then HIS's.
  for (const auto& [mismo, otro] : {std::pair{b, his}, std::pair{his, b}}) {
    Sesiones[a].Asig = Sesiones[mismo].Asig;
    TBusquedaQuieta quieta;
    for (int vez = 0; vez < 2; ++vez) {
      std::fill(lista, lista + TamListaConflictos, -1);
      EXPECT_EQ(Hueco(mismo, Hora(0, 3), lista), 1) << mismo;
      EXPECT_EQ(lista[0], a);
      EXPECT_EQ(Hueco(otro, Hora(0, 3)), 0) << otro;
    }
  }
  Sesiones[a].Asig = asig;
}

// A ring check lists each displaced ring once, however many cells meet it,
// inside a search as outside one.
TEST_F(Generador, RingCheckListsEachDisplacedRingOnce) {
  MediasHoras = 1;
  EscuelaMinima();
  Organizar();
  const int32_t mat = SesionDe(0, 0), len = SesionDe(1);
  // LEN (P1) holds half hours 2 and 3: MAT (P1) at 2 meets it twice.
  ASSERT_EQ(PonerSesion(len, 2), 1);
  for (bool enBusqueda : {false, true}) {
    SCOPED_TRACE(enBusqueda ? "inside a search" : "outside a search");
    std::optional<TBusquedaQuieta> quieta;
    if (enBusqueda) quieta.emplace();
    int32_t lista[TamListaConflictos];
    EXPECT_EQ(ComprobarAnillo(mat, 2, 0, 0, 0, 0, lista), 1);
    EXPECT_EQ(lista[0], len);
    EXPECT_EQ(lista[1], -1);
  }
}

TEST_F(Generador, EquivalentSessionAtTheStartRefuses) {
  EscuelaMinima();
  Organizar();
  const int32_t a = SesionDe(0, 0), b = SesionDe(0, 1);
  ASSERT_EQ(PonerSesion(a, Hora(3, 2)), 1);
  EXPECT_EQ(Hueco(b, Hora(3, 2)), HUECO_EQUIVALENTE);
}

TEST_F(Generador, TeacherBusyAtAnyHalfHourOfTheSpanIsSeen) {
  MediasHoras = 1;
  EscuelaMinima();
  Organizar();
  const int32_t mat = SesionDe(0, 0), len = SesionDe(1);
  // LEN (P1) holds half hours 2 and 3; MAT (P1) starting at 3 overlaps it
  // although the two starts differ.
  ASSERT_EQ(PonerSesion(len, 2), 1);
  int32_t lista[TamListaConflictos];
  std::fill(lista, lista + TamListaConflictos, -1);
  EXPECT_EQ(Hueco(mat, 3, lista), 1);
  EXPECT_EQ(lista[0], len);
  // One that started before and ended before the span is not in the way.
  EXPECT_EQ(Hueco(mat, 4), 0);
}

TEST_F(Generador, CutsRefuseASpanAcrossThemUnlessItIsLongerThanEveryStretch) {
  MediasHoras = 1;
  Cortes[0] = 2;
  Cortes[1] = 4;
  CalcularIntervalosDia();
  Asig("MAT");
  Asig("LAB");
  Grupo("G1");
  Grupo("G2");
  Prof("P1");
  Prof("P2");
  Linea("MAT", "G1", "P1", {}, "1", "1");
  Linea("LAB", "G2", "P2", {}, "5", "5");
  Organizar();
  EXPECT_EQ(Hueco(SesionDe(0), 3), HUECO_NO_CABE);  // 1.5 to 2.5 crosses hour 2
  EXPECT_EQ(Hueco(SesionDe(0), 4), 0);
  EXPECT_EQ(Hueco(SesionDe(1), 1), 0);  // five hours: longer than every stretch
}

// Inside a search the stretches are worked out once; the next search, after
// the cuts changed, sees the new ones.
TEST_F(Generador, CutsChangedBetweenSearchesAreSeenByTheNext) {
  MediasHoras = 1;
  Asig("MAT");
  Grupo("G1");
  Prof("P1");
  Linea("MAT", "G1", "P1", {}, "1", "1");
  Organizar();
  const int32_t mat = SesionDe(0);
  struct Caso {
    int32_t cortes[2];
    int en3, en5;  // starting at half hour 3 and 5
  };
  const Caso casos[] = {{{2, 4}, HUECO_NO_CABE, 0}, {{3, 0}, 0, HUECO_NO_CABE}, {{0, 0}, 0, 0}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << "cuts " << c.cortes[0] << ", " << c.cortes[1]);
    Cortes[0] = c.cortes[0];
    Cortes[1] = c.cortes[1];
    CalcularIntervalosDia();
    TBusquedaQuieta quieta;
    for (int vez = 0; vez < 2; ++vez) {
      EXPECT_EQ(Hueco(mat, 3), c.en3);
      EXPECT_EQ(Hueco(mat, 5), c.en5);
    }
  }
}

TEST_F(Generador, ClassroomMarksAndDailyMaximum) {
  EscuelaMinima();
  Organizar();
  const int32_t mat = SesionDe(0, 0), len = SesionDe(1);
  Aulas[0].Marcas[Hora(4, 0)] = 'z';
  EXPECT_EQ(Hueco(mat, Hora(4, 0)), HUECO_INAMOVIBLE);  // capacity 0
  Profes[0].MaxHDia = 1;
  ASSERT_EQ(PonerSesion(len, Hora(1, 4)), 1);
  Sesiones[len].Flags = SES_FIJA;
  EXPECT_EQ(Hueco(mat, Hora(1, 0)), HUECO_MAXIMO_DIA);
  Sesiones[len].Flags = 0;
  EXPECT_EQ(Hueco(mat, Hora(1, 0)), 1);  // the movable one is listed instead
}

// Inside a search a teacher's busy cells are counted per day between two
// changes of the grids: each day asked answers for that day, and a ring
// moved to another day is seen on both.
TEST_F(Generador, DailyMaximumInsideASearchFollowsEachDayAndEachMove) {
  EscuelaMinima();
  Organizar();
  const int32_t mat = SesionDe(0, 0), len = SesionDe(1);
  Profes[0].MaxHDia = 1;
  TBusquedaQuieta quieta;
  ASSERT_EQ(PonerSesion(len, Hora(1, 4)), 1);
  Sesiones[len].Flags = SES_FIJA;
  for (int vez = 0; vez < 2; ++vez) {
    EXPECT_EQ(Hueco(mat, Hora(2, 0)), 0);
    EXPECT_EQ(Hueco(mat, Hora(1, 0)), HUECO_MAXIMO_DIA);
  }
  QuitarSesion(len);
  ASSERT_EQ(PonerSesion(len, Hora(2, 4)), 1);
  Sesiones[len].Flags = SES_FIJA;
  EXPECT_EQ(Hueco(mat, Hora(1, 0)), 0);
  EXPECT_EQ(Hueco(mat, Hora(2, 0)), HUECO_MAXIMO_DIA);
  Sesiones[len].Flags = 0;
  QuitarSesion(len);
}

TEST_F(Generador, AlternativeClassroomsAreChosenOrRefused) {
  for (const char* a : {"MAT"}) Asig(a);
  Grupo("G1");
  Grupo("G2");
  Prof("P1");
  Prof("P2");
  for (const char* a : {"A1", "A2", "B1"}) Aula(a);
  Linea("MAT", "G1", "P1", {"A*"}, "1", "1");
  Linea("MAT", "G2", "P2", {"A1"}, "1", "1");
  Organizar();
  const int32_t s = SesionDe(0), otra = SesionDe(1);
  ASSERT_EQ(Sesiones[s].Aula, INDETERMINADO);
  EXPECT_EQ(Hueco(s, Hora(0, 0)), 0);
  EXPECT_TRUE(Sesiones[s].AulaElegida == 0 || Sesiones[s].AulaElegida == 1);
  // A1 taken and A2 prohibited: no classroom.
  Sesiones[s].AulaElegida = NINGUNO;
  ASSERT_EQ(PonerSesion(otra, Hora(0, 1)), 1);
  Aulas[1].Marcas[Hora(0, 1)] = Aulas[1].Marcas[Hora(0, 1) + 1] = 'x';
  EXPECT_EQ(Hueco(s, Hora(0, 1)), HUECO_SIN_AULA);
  Sesiones[s].AulaElegida = NINGUNO;
  EXPECT_EQ(Hueco(s, Hora(0, 2)), 0);
}

// A ring refused after a member chose a classroom drops the classrooms its
// members chose, inside a search as outside one; a ring taken keeps them.
TEST_F(Generador, ARefusedRingDropsTheClassroomsItsMembersChose) {
  for (const char* a : {"MAT", "LEN", "HIS"}) Asig(a);
  Grupo("G1");
  Grupo("G2");
  for (const char* p : {"P1", "P2", "P3"}) Prof(p);
  for (const char* a : {"A1", "A2", "B1"}) Aula(a);
  Linea("MAT", "G1", "P1", {"A*"}, "1", "1", 3, "1");
  Linea("LEN", "G2", "P2", {"A*"}, "1", "1", 3, "1");
  Linea("HIS", "G2", "P3", {"B1"}, "1", "1");
  Organizar();
  const int32_t mat = SesionDe(0), len = SesionDe(1), his = SesionDe(2);
  ASSERT_EQ(Sesiones[mat].Siguiente, len);
  ASSERT_EQ(Sesiones[len].Siguiente, mat);
  // HIS, fixed, holds G2's first hour: LEN may not start there.
  ASSERT_EQ(PonerSesion(his, Hora(0, 0)), 1);
  Sesiones[his].Flags = SES_FIJA;
  auto elegida = [](int32_t s) {
    return Sesiones[s].AulaElegida == 0 || Sesiones[s].AulaElegida == 1;
  };
  int32_t lista[TamListaConflictos];
  for (bool enBusqueda : {false, true}) {
    SCOPED_TRACE(enBusqueda ? "inside a search" : "outside a search");
    std::optional<TBusquedaQuieta> quieta;
    if (enBusqueda) quieta.emplace();
    for (int vez = 0; vez < 2; ++vez) {
      Sesiones[mat].AulaElegida = Sesiones[len].AulaElegida = NINGUNO;
      EXPECT_EQ(ComprobarAnillo(mat, Hora(1, 0), 0, 0, 0, 0, lista), 0);
      EXPECT_TRUE(elegida(mat));
      EXPECT_TRUE(elegida(len));
      // MAT, walked first, chooses; LEN refuses the ring.
      Sesiones[mat].AulaElegida = Sesiones[len].AulaElegida = NINGUNO;
      EXPECT_EQ(ComprobarAnillo(mat, Hora(0, 0), 0, 0, 0, 0, lista), ANILLO_RECHAZADO);
      EXPECT_EQ(Sesiones[mat].AulaElegida, NINGUNO);
      EXPECT_EQ(Sesiones[len].AulaElegida, NINGUNO);
    }
  }
}

// One teacher teaches VAL to G1 and G2 at once. G1's line stands in A1 or
// in B1, B2; G2's line names its own rooms. G2's lesson takes G1's room
// only where its own line names it; where no room is named by both lines
// the teacher would be in two rooms at once, and the ring is refused; so
// it is when each line is fixed in a room of its own.
TEST_F(Generador, ALessonTaughtWithAnotherLineTakesItsRoomOnlyWhereItsOwnLineNamesIt) {
  const struct {
    const char* caso;
    std::vector<std::string> aulasG1, aulasG2;
    int esperado;
    const char* aulaG2;  // the room G2's lesson ends in ("" none)
  } casos[] = {
      {"G2 names G1's fixed room among others", {"A1"}, {"B1", "A1"}, 0, "A1"},
      {"G2 does not name G1's fixed room", {"A1"}, {"B1", "B2"}, ANILLO_RECHAZADO, ""},
      {"both choose: G1's first choice not G2's", {"B1", "B2"}, {"B2", "C1"}, 0, "B2"},
      {"both choose: G1's first choice named by G2 too", {"B1", "B2"}, {"C1", "B1"}, 0, "B1"},
      {"both choose: no room both lines name", {"B1", "B2"}, {"C1", "A1"}, ANILLO_RECHAZADO, ""},
      {"each line fixed in the same room", {"A1"}, {"A1"}, 0, "A1"},
      {"each line fixed in a room of its own", {"A1"}, {"B1"}, ANILLO_RECHAZADO, "B1"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    for (bool enBusqueda : {false, true}) {
      SCOPED_TRACE(enBusqueda ? "inside a search" : "outside a search");
      TearDown();
      SetUp();
      ConfGenerar.Colocando = 1;
      Asig("VAL");
      Grupo("G1");
      Grupo("G2");
      Prof("P1");
      for (const char* a : {"A1", "B1", "B2", "C1"}) Aula(a);
      for (const auto* aulas : {&c.aulasG1, &c.aulasG2}) {
        TLineaAsig& l = Linea("VAL", aulas == &c.aulasG1 ? "G1" : "G2", "P1", {}, "1", "1", 3, "1");
        for (std::size_t k = 0; k < aulas->size(); ++k) plat::CopiarCampo(l.Aula[k], (*aulas)[k]);
      }
      Organizar();
      const int32_t val1 = SesionDe(0), val2 = SesionDe(1);
      ASSERT_EQ(Sesiones[val1].Siguiente, val2);
      ASSERT_EQ(Sesiones[val1].ColumnaBloque, Sesiones[val2].ColumnaBloque);
      std::optional<TBusquedaQuieta> quieta;
      if (enBusqueda) quieta.emplace();
      int32_t lista[TamListaConflictos];
      EXPECT_EQ(ComprobarAnillo(val1, Hora(0, 0), 0, 0, 0, 0, lista), c.esperado);
      const int32_t a2 = AulaSesion(&Sesiones[val2]);
      const std::string aula =
          a2 >= 0 && a2 < NumAulas ? std::string(plat::TextoCampo(Aulas[a2].Abrev)) : std::string();
      EXPECT_EQ(aula, c.aulaG2);
      // Whatever it ends in, G2's lesson stands in a room its line names.
      if (a2 >= 0) {
        EXPECT_TRUE(AulaDeLinea(Sesiones[val2].Linea, a2)) << aula;
      }
    }
  }
}

// Inside a search a ring check may hand a placed lesson another classroom
// than the one it was entered in; taking the lesson out then clears the
// cells of the room it was entered in, not only those of the room it names
// now.
TEST_F(Generador, TakingOutALessonClearsTheRoomItWasEnteredIn) {
  Asig("VAL");
  Grupo("G1");
  Prof("P1");
  for (const char* a : {"B1", "B2"}) Aula(a);
  Linea("VAL", "G1", "P1", {"B1", "B2"}, "1", "1");
  Organizar();
  const int32_t val = SesionDe(0);
  const int32_t b1 = 0, b2 = 1;
  TBusquedaQuieta quieta;
  Sesiones[val].AulaElegida = b1;
  ASSERT_EQ(PonerSesion(val, Hora(1, 2)), 1);
  ASSERT_EQ(OcupacionAula(b1)[Hora(1, 2)], val);
  std::string informe;
  ASSERT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  Sesiones[val].AulaElegida = b2;
  QuitarSesion(val);
  EXPECT_EQ(Sesiones[val].Posicion, -1);
  for (int32_t a : {b1, b2})
    for (int p = 0; p < PosicionesSemana; ++p)
      for (int l = 0; l < CapasAula; ++l) EXPECT_NE(OcupacionAula(a)[l * PosicionesSemana + p], val) << a << " " << p;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
}

TEST_F(Generador, UndeterminedTeacherGivesOneIncidencePerLine) {
  Asig("MAT");
  Asig("REL");
  Grupo("G1");
  Grupo("G2");
  Prof("P1");
  Linea("MAT", "G1", "*", {}, "2", "11");
  Linea("REL", "G2", "*", {}, "1", "1", 5, "1");
  Linea("REL", "G1", "P1", {}, "1", "1", 5, "1");
  Organizar();
  EXPECT_EQ(Hueco(SesionDe(0, 0), Hora(0, 0)), HUECO_SIN_PROFESOR);
  EXPECT_EQ(Hueco(SesionDe(0, 1), Hora(1, 0)), HUECO_SIN_PROFESOR);
  ASSERT_EQ(host_.incidencias.size(), 1u);
  EXPECT_EQ(host_.incidencias[0].texto.rfind("Compruebe si el profesor de la asignatura MAT", 0),
            0u);
  EXPECT_NE(host_.incidencias[0].texto.find(" es correcto."), std::string::npos);
  EXPECT_EQ(Hueco(SesionDe(1), Hora(2, 0)), HUECO_SIN_PROFESOR);
  ASSERT_EQ(host_.incidencias.size(), 2u);
  EXPECT_EQ(host_.incidencias[1].texto,
            plat::Utf8AWin1252("No hay suficientes profesores para la conexión 5."));
  EXPECT_EQ(NumIncidencias(), 2);
}

// At level 0 the rules accept every member, except the alternation a line
// asks for in its code: the ring check still refuses a day next to one of
// its lessons.
TEST_F(Generador, RingCheckAtLevelZeroKeepsTheAlternationALineAsksFor) {
  Asig("MAT");
  Grupo("G1");
  Prof("P1");
  Linea("MAT", "G1", "P1", {}, "2", "11");
  Organizar();
  const int32_t a = SesionDe(0, 0), b = SesionDe(0, 1);
  ASSERT_EQ(PonerSesion(a, Hora(1, 0)), 1);
  int32_t lista[TamListaConflictos];
  for (char codigo : {'\0', 'T'})
    for (bool enBusqueda : {false, true}) {
      SCOPED_TRACE(testing::Message() << (enBusqueda ? "inside a search" : "outside a search")
                                      << (codigo ? ", coded" : ", no code"));
      LineasAsig[0].CodPref[0] = codigo;
      std::optional<TBusquedaQuieta> quieta;
      if (enBusqueda) quieta.emplace();
      EXPECT_EQ(ComprobarAnillo(b, Hora(2, 0), 0, 0, 0, 0, lista), codigo ? ANILLO_RECHAZADO : 0);
      EXPECT_EQ(ComprobarAnillo(b, Hora(3, 0), 0, 0, 0, 0, lista), 0);
    }
}

TEST_F(Generador, RingCheckRefusesWhenAMemberFails) {
  EscuelaMinima();
  Organizar();
  int32_t lista[TamListaConflictos];
  const int32_t his = SesionDe(2);
  EXPECT_EQ(ComprobarAnillo(his, -1, 0, 0, 0, 0, lista), ANILLO_RECHAZADO);
  EXPECT_EQ(ComprobarAnillo(his, Hora(0, 5), 0, 0, 0, 0, lista), ANILLO_RECHAZADO);
  EXPECT_EQ(ComprobarAnillo(his, Hora(0, 0), 0, 0, 0, 0, lista), 0);
  LineasAsig[2].Marcas[Hora(0, 1)] = 'x';
  EXPECT_EQ(ComprobarAnillo(his, Hora(0, 0), 0, 0, 0, 0, lista), ANILLO_RECHAZADO);
}

}  // namespace

}  // namespace prueba_hueco
