/*
 * Checks how the model measures load and availability: permitted half hours in a week's grid of
 * marks, class hours of groups, teachers and rooms, and the preference summary over lines or
 * entities. Each test fills the global tables with a small school, adds lines and connection
 * matrices through the fixture, and compares the computed totals. Amounts are mostly in half
 * hours, so a line of "2" hours counts 4. The tables must be reserved before any entity is created
 * and are released after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/K.h"
#include "platform/ui/UiSinPantalla.h"
#include "model/EscuelaEscrita.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_capacidad {

namespace {

using escuela::Asig;
using escuela::Aula;
using escuela::Grupo;
using escuela::Prof;

// Gives each test reserved tables and a week of 5 days with 6 hours, that is 30 hours or 60
// half-hour positions. Most expected numbers below start from that 60.
class Capacidad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ReservarMemoria(), 1);
    NumDias = 5;
    NumHoras = 6;
    MediasHoras = 0;
  }
  // GoogleTest calls this even when SetUp stopped at its assertion.
  void TearDown() override { LiberarMemoria(); }

  // A resolved subject line.
  static TLineaAsig& Linea(int32_t asig, int32_t grupo, int32_t prof, int32_t aula,
                           const char* nhoras, const char* sesi = "", const char* sesicon = "") {
    const int32_t i = NumLineas++;
    TLineaAsig& l = LineasAsig[i];
    l.Id = i;
    l.IdAsig = asig;
    l.IdGrupo = grupo;
    l.IdProf = prof;
    l.IdAula = aula;
    // The range checks let NINGUNO or INDETERMINADO be passed as a number. The text then stays as
    // it was, so a test that needs "*" writes it itself.
    if (asig >= 0 && asig < MaxNomAsig)
      plat::CopiarCampo(l.Asig, plat::TextoCampo(NomAsig[asig].Abrev));
    if (grupo >= 0 && grupo < MaxGrupos)
      plat::CopiarCampo(l.Grup, plat::TextoCampo(Grupos[grupo].Abrev));
    if (prof >= 0 && prof < MaxProfes)
      plat::CopiarCampo(l.Prof, plat::TextoCampo(Profes[prof].Abrev));
    if (aula >= 0 && aula < MaxAulas)
      plat::CopiarCampo(l.Aula[0], plat::TextoCampo(Aulas[aula].Abrev));
    plat::CopiarCampo(l.NHoras, nhoras);
    plat::CopiarCampo(l.Sesi, sesi);
    plat::CopiarCampo(l.SesiCon, sesicon);
    return l;
  }

  // An empty matrix for connection n.
  static void Matriz(int32_t n, int filas) {
    TConexion& cx = Conexiones[n];
    cx.Filas = filas;
    cx.Columnas = NumDias * NumHoras;
    // One row more than Filas, for the summary row, and one spare cell: 3 rows of 30 columns take
    // 4 * 30 + 1 = 121 cells.
    const std::size_t celdas = static_cast<std::size_t>(filas + 1) * cx.Columnas + 1;
    auto* m = static_cast<TCeldaConexion*>(std::malloc(celdas * sizeof(TCeldaConexion)));
    // malloc leaves the memory undefined, so every cell is set before the matrix is attached.
    for (std::size_t k = 0; k < celdas; ++k) InicializarCeldaConexion(m[k]);
    // Releases a matrix set earlier for the same connection; with none there, free does nothing.
    // The new block must come from malloc for the same reason.
    std::free(MatrizDe(cx));
    MatrizDe(cx) = m;
  }
  static void Celda(int32_t n, int fila, int col, int32_t linea, uint8_t duracion) {
    TCeldaConexion* c = CeldaConexion(n, fila, col);
    // A failed assertion leaves only this helper, not the calling test. Matriz must have run for n
    // before.
    ASSERT_NE(c, nullptr);
    c->Linea = linea;
    c->Duracion = duracion;
  }

  // A full grid of neutral marks, each of which counts one permitted half hour.
  static std::string Neutra() { return std::string(PosicionesSemana, '.'); }

  // Keeps the status texts and the clock level that the line summary leaves behind.
  plat::UiDePrueba ui_;
};

}  // namespace

// ---- Permitted half hours ----------------------------------------------------

TEST_F(Capacidad, CountsPermittedMarksOfTheWeekInUse) {
  struct Caso {
    const char* nombre;
    std::vector<std::pair<int, char>> marcas;
    int32_t esperado;
  };
  // A digit counts its own value in place of the neutral 1, so 59 + 3 = 62. The four prohibited
  // marks, which include "0" and a blank, leave 56. Only the first 60 positions belong to this
  // week, though the grid is longer.
  const Caso casos[] = {
      {"all neutral", {}, 60},
      {"a classroom of three", {{5, '3'}}, 62},
      {"undesired, obligatory, start and end count one",
       {{0, 'p'}, {1, 'o'}, {2, 'a'}, {3, 'd'}},
       60},
      {"prohibited marks count nothing", {{0, 'x'}, {1, 'z'}, {2, '0'}, {3, ' '}}, 56},
      {"positions past the week are not read", {{60, '9'}, {279, 'x'}}, 60},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    std::string r = Neutra();
    for (auto [pos, m] : c.marcas) r[pos] = m;
    // Without a code the marks alone decide.
    EXPECT_EQ(ContarHuecosPermitidos(r.data(), nullptr), c.esperado);
  }
}

TEST_F(Capacidad, PreferenceCodeIsMergedAndNumbersOfDaysTakeTheirWindow) {
  struct Caso {
    const char* nombre;
    const char* codigo;
    std::vector<int> prohibidasLunes;  // positions of day 0 already "x"
    int32_t esperado;
  };
  // "2x04" prohibits positions 0 to 3, the end being excluded, on two days: 8 fewer. If Monday is
  // already prohibited there it serves as one of the two, so only 4 more go. "A" names Monday
  // alone, and nine days are held to the five of the week, 5 * 2 = 10.
  const Caso casos[] = {
      {"two days prohibited in positions 0 to 3", "2x04", {}, 60 - 8},
      {"already prohibited on one day", "2x04", {0, 1, 2, 3}, 56 - 4},
      {"a prohibited window on Monday", "Ax02", {}, 58},
      {"a number of days above the week", "9x02", {}, 60 - 10},
      {"breaks take nothing", "3B2@", {}, 60},
      {"an empty code", "", {}, 60},
      {"a reversed window takes nothing", "2x40", {}, 60},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    std::string r = Neutra();
    for (int p : c.prohibidasLunes) r[p] = 'x';
    // The zeros and the shorter copy guarantee a terminator.
    char codigo[TamCodigoPreferencias] = {};
    std::strncpy(codigo, c.codigo, sizeof codigo - 1);
    EXPECT_EQ(ContarHuecosPermitidos(r.data(), codigo), c.esperado);
  }
}

TEST_F(Capacidad, CodeFromTheTypedText) {
  char codigo[TamCodigoPreferencias];
  TextoAPreferencias(codigo, std::string_view("2x(0,2)"));
  // The typed text counts hours and the code half hours, so hour 2 becomes position 4.
  ASSERT_EQ(std::string(codigo), "2x04");
  const std::string r = Neutra();
  EXPECT_EQ(ContarHuecosPermitidos(r.data(), codigo), 52);
  EXPECT_EQ(r, Neutra());  // the grid itself is read only
}

// ---- Class hours --------------------------------------------------------------

TEST_F(Capacidad, ConnectionCountedOnceByItsWidestCellPerColumn) {
  const int32_t g = Grupo("1A");
  const int32_t otro = Grupo("1B");
  // Group g in a connection of two columns: its cells 2 and 4; the other
  // group's cell in the first column is 6.
  Linea(NINGUNO, g, NINGUNO, NINGUNO, "3", "111", "11").NCon = 3;  // 2 half hours outside
  Linea(NINGUNO, otro, NINGUNO, NINGUNO, "3", "3", "3").NCon = 3;
  Linea(NINGUNO, g, NINGUNO, NINGUNO, "1", "1", "1").NCon = 3;  // a second row of g
  Linea(NINGUNO, g, NINGUNO, NINGUNO, "2\xBD", "2\xBD");        // outside any connection
  Matriz(3, 3);
  Celda(3, 0, 0, 0, 2);
  Celda(3, 0, 1, 0, 4);
  Celda(3, 1, 0, 1, 6);
  Celda(3, 2, 0, 2, 2);
  // Row 3 equals Filas, which makes it the summary row. Reading it would add 9 to the group's
  // total.
  Celda(3, 3, 5, 0, 9);  // the summary row is not read
  // In column 0 the group has two cells of 2 and the widest counts once; column 1 adds 4. Then
  // come 2 half hours left outside and 5 for the line of two and a half hours: 13.
  EXPECT_EQ(HorasClaseGrupo(g), (2 + 4) + 2 + 5);
  EXPECT_EQ(HorasClaseGrupo(otro), 6);
  EXPECT_EQ(HorasClase(CLASE_GRUPO, g), HorasClaseGrupo(g));
}

TEST_F(Capacidad, FlexibleNumberIsTheKeyBeforeTheOrdinaryOne) {
  const int32_t g = Grupo("1A");
  TLineaAsig& l = Linea(NINGUNO, g, NINGUNO, NINGUNO, "9", "1", "1");
  l.NCon = 4;
  l.NConFlex = 6;
  // The two matrices hold different lengths, 8 and 2, so the result tells which number was used as
  // the key.
  Matriz(4, 1);
  Celda(4, 0, 0, 0, 8);
  Matriz(6, 1);
  Celda(6, 0, 0, 0, 2);
  EXPECT_EQ(HorasClaseGrupo(g), 2);
  l.NConFlex = 0;  // not a connection number
  EXPECT_EQ(HorasClaseGrupo(g), 8);
  l.NCon = 1000;
  // With neither number usable the line counts its full 9 hours, 18 half hours.
  EXPECT_EQ(HorasClaseGrupo(g), 18);  // its hours, as a line outside connections
}

TEST_F(Capacidad, TeacherAndClassroomHours) {
  const int32_t mat = Asig("MAT");
  const int32_t g = Grupo("1A", "ESO", "1");
  const int32_t ana = Prof("ANA");
  const int32_t bea = Prof("BEA");
  const int32_t a1 = Aula("A1");
  Linea(mat, g, ana, a1, "2");
  Linea(mat, g, bea, a1, "1\xBD");
  Linea(mat, g, INDETERMINADO, a1, "3");
  // Linea copies no teacher text for an undetermined teacher, and the "*" is what marks the line
  // as open to assignment.
  plat::CopiarCampo(LineasAsig[2].Prof, "*");
  // ANA takes two groups of the undetermined MAT of ESO 1.
  TAsigProf& f = FilasAsigProf[0];
  f.Id = 0;
  plat::CopiarCampo(f.Asig, "MAT");
  plat::CopiarCampo(f.Nivel, "ESO");
  plat::CopiarCampo(f.Curso, "1");
  plat::CopiarCampo(f.Prof[3], "ANA");
  // The count has the same index as the teacher's slot, so slot 3 holds both ANA and her two
  // groups.
  f.NGr[3] = 2;
  NumAsigProf = 1;
  // Her own line gives 4; the undetermined line is worth 6 for each of the two groups, 16 in all.
  EXPECT_EQ(HorasClaseProf(ana), 4 + 6 * 2);
  EXPECT_EQ(HorasClaseProf(bea), 3);
  // The room is used by all three lines, whoever teaches them.
  EXPECT_EQ(HorasClaseAula(a1), 4 + 3 + 6);
  EXPECT_EQ(HorasClase(CLASE_PROF, ana), HorasClaseProf(ana));
  EXPECT_EQ(HorasClase(CLASE_AULA, a1), HorasClaseAula(a1));
  // An unknown kind, and below an entity number that is not valid, give 0.
  EXPECT_EQ(HorasClase(4, ana), 0);
  EXPECT_EQ(HorasClase(0, ana), 0);
  EXPECT_EQ(HorasClase(CLASE_PROF, NINGUNO), 0);
  EXPECT_EQ(HorasClase(CLASE_GRUPO, -1), 0);
}

TEST_F(Capacidad, TeacherWithoutAbbreviationHasNoAssignmentLoad) {
  const int32_t p = Prof("");
  TAsigProf& f = FilasAsigProf[0];
  f.Id = 0;
  f.NGr[0] = 3;  // PR1 empty, as the teacher's abbreviation
  NumAsigProf = 1;
  EXPECT_EQ(HorasClaseProf(p), 0);
}

TEST_F(Capacidad, HoursOfAnUndeterminedSubjectForALevelAndCourse) {
  const int32_t mat = Asig("MAT");
  const int32_t a = Grupo("1A", "ESO", "1");
  const int32_t b = Grupo("1B", "ESO", "1");
  Grupo("2A", "ESO", "2");
  Linea(mat, a, NINGUNO, NINGUNO, "4");  // a named teacher: not this one
  Linea(mat, b, INDETERMINADO, NINGUNO, "2\xBD");
  plat::CopiarCampo(LineasAsig[1].Prof, "*");
  // Only the line with "*" counts: two and a half hours are 5 half hours. Another course, level or
  // subject gives 0.
  EXPECT_DOUBLE_EQ(HorasAsigNivelCurso("MAT", "ESO", "1"), 5.0);
  EXPECT_DOUBLE_EQ(HorasAsigNivelCurso("MAT", "ESO", "2"), 0.0);
  EXPECT_DOUBLE_EQ(HorasAsigNivelCurso("MAT", "BACH", "1"), 0.0);
  EXPECT_DOUBLE_EQ(HorasAsigNivelCurso("LEN", "ESO", "1"), 0.0);
}

TEST_F(Capacidad, WeightedLoadOfAGroup) {
  const int32_t fis = Asig("FIS", 3);
  const int32_t g = Grupo("1A");
  Linea(fis, g, NINGUNO, NINGUNO, "20");
  Linea(fis, g, NINGUNO, NINGUNO, "6").NCon = 5;
  Linea(fis, g, NINGUNO, NINGUNO, "6").NCon = 5;  // the same connection: once
  Linea(fis, g, NINGUNO, NINGUNO, "4");
  Linea(NINGUNO, g, NINGUNO, NINGUNO, "9");  // no subject name
  // The lines count 20 + 6 + 4 = 30 hours, or 60 half hours, times the subject's weight of 3: 180.
  // The line without a subject is left out. The second argument is the divisor, and one is added
  // to the quotient: 4.
  EXPECT_EQ(HorasPonderadasGrupo(g, 60), 180 / 60 + 1);
  // A divisor of zero or less skips the division and gives 1. The last check gives 1 as well,
  // since 180 / 200 is 0 in integers.
  EXPECT_EQ(HorasPonderadasGrupo(g, 0), 1);
  EXPECT_EQ(HorasPonderadasGrupo(g, -4), 1);
  EXPECT_EQ(HorasPonderadasGrupo(g, 200), 1);
}

// ---- Preference summary --------------------------------------------------------

TEST_F(Capacidad, SumsPermittedAndProhibitedMarksPerHalf) {
  std::string r = Neutra();
  r[0] = 'x';       // Monday, first hour, first half
  r[1] = 'z';       //                      second half
  r[12 + 3] = '3';  // Tuesday, hour 1, second half: a digit is not counted
  r[12 + 4] = 'o';  // Tuesday, hour 2, first half
  r[12 + 5] = 'q';  // an unknown mark adds nothing
  // SumarPreferencias adds to what is there, so the table must start at zero; the second call
  // below doubles each count.
  TResumenHora t[MaxResumenHoras] = {};
  SumarPreferencias(r.data(), t);
  SumarPreferencias(r.data(), t);
  EXPECT_EQ(t[0].Permitidas1, 0);
  EXPECT_EQ(t[0].Prohibidas1, 2);
  EXPECT_EQ(t[0].Prohibidas2, 2);
  // The table has one entry per hour, day * 6 + hour, with a pair of counters for each half.
  // Position 15 is therefore entry 7, second half.
  EXPECT_EQ(t[6 + 1].Permitidas2, 0);  // the digit
  EXPECT_EQ(t[6 + 1].Permitidas1, 2);
  EXPECT_EQ(t[6 + 2].Permitidas1, 2);
  EXPECT_EQ(t[6 + 2].Permitidas2, 0);
  EXPECT_EQ(t[6 + 2].Prohibidas2, 0);
  // Entry 29 is the last hour of the week, 5 * 6 - 1.
  EXPECT_EQ(t[29].Permitidas1, 2);
  EXPECT_EQ(t[30].Permitidas1, 0);  // past the week
}

TEST_F(Capacidad, SummaryOfEveryLineCountsAConnectionOnce) {
  const int32_t ana = Prof("ANA");
  const int32_t bea = Prof("BEA");
  Profes[ana].Marcas[0] = 'x';
  Profes[bea].Marcas[3] = 'z';
  Linea(NINGUNO, NINGUNO, ana, NINGUNO, "1");           // alone
  Linea(NINGUNO, NINGUNO, ana, NINGUNO, "1").NCon = 4;  // connection, first line
  Linea(NINGUNO, NINGUNO, bea, NINGUNO, "1").NCon = 4;
  Linea(NINGUNO, NINGUNO, NINGUNO, NINGUNO, "1").Id = NINGUNO;  // free
  TResumenHora t[MaxResumenHoras];
  // The filler shows that ResumenPreferencias clears the table itself.
  std::memset(t, 0x55, sizeof t);
  ResumenPreferencias("*", "*", "*", "*", RESUMEN_LINEAS, t);
  EXPECT_EQ(t[0].Prohibidas1, 2);  // ANA's "x" reaches both summaries
  EXPECT_EQ(t[0].Permitidas1, 0);
  EXPECT_EQ(t[1].Prohibidas2, 1);  // BEA's "z" only the connection's
  // This one comes from ANA's single line, which BEA's mark does not reach.
  EXPECT_EQ(t[1].Permitidas2, 1);
  EXPECT_EQ(t[20].Permitidas1, 2);  // two summaries: the line and the connection
  EXPECT_EQ(t[20].Prohibidas1, 0);
  EXPECT_EQ(ui_.historialEstado.front(), (std::pair<int, std::string>{0, " - Trabajando . . ."}));
  EXPECT_EQ(ui_.historialEstado.back(), (std::pair<int, std::string>{0, " "}));
  // The clock level is back at 0, so each raise was matched by a release.
  EXPECT_EQ(ui_.nivelReloj, 0);
}

TEST_F(Capacidad, SummaryFollowsThePatterns) {
  const int32_t mat = Asig("MAT");
  const int32_t len = Asig("LEN");
  const int32_t a1 = Aula("A1");
  const int32_t a2 = Aula("A2");
  Linea(mat, NINGUNO, NINGUNO, a1, "1");
  Linea(len, NINGUNO, NINGUNO, a1, "1");
  // A line with no fixed room but a list of alternatives. The pattern "A2" has to find the one in
  // slot 2, which is why that case expects one line.
  TLineaAsig& alterna = Linea(mat, NINGUNO, NINGUNO, INDETERMINADO, "1");
  plat::CopiarCampo(alterna.Aula[0], "A1");
  plat::CopiarCampo(alterna.Aula[2], "A2");
  (void)a2;
  struct Caso {
    const char *asig, *aula;
    // "*A*" finds nothing although MAT contains an A, because its first star is literal.
    int32_t lineas;
  } casos[] = {{"*", "*", 3}, {"MAT", "*", 2}, {"M*", "A2", 1}, {"*X", "*", 0}, {"*A*", "*", 0}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.asig) + " " + c.aula);
    TResumenHora t[MaxResumenHoras];
    ResumenPreferencias(c.asig, "*", "*", c.aula, RESUMEN_LINEAS, t);
    // All marks are neutral, so entry 7 counts exactly one for each line that matched.
    EXPECT_EQ(t[7].Permitidas1, c.lineas);
  }
}

TEST_F(Capacidad, SummaryOfEntities) {
  Grupo("1A");
  Grupo("1B");
  Grupo("2A");
  // The entry stays inside the table, so the summary must skip it by its Id; otherwise "*" would
  // count two permitted groups.
  Grupos[2].Id = NINGUNO;  // deleted
  Grupos[0].Marcas[0] = 'x';
  Prof("ANA");
  Aula("A1");
  struct Caso {
    int tipo;
    const char *grupo, *prof, *aula;
    int32_t permitidas, prohibidas;
  } casos[] = {
      {RESUMEN_GRUPOS, "*", "none", "none", 1, 1},
      {RESUMEN_GRUPOS, "1*", "*", "*", 1, 1},
      {RESUMEN_GRUPOS, "1B", "*", "*", 1, 0},
      {RESUMEN_PROFES, "none", "*", "none", 1, 0},
      {RESUMEN_AULAS, "none", "none", "A1", 1, 0},
      {RESUMEN_AULAS, "none", "none", "A2", 0, 0},
      {7, "*", "*", "*", 0, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    TResumenHora t[MaxResumenHoras];
    ResumenPreferencias("*", c.grupo, c.prof, c.aula, c.tipo, t);
    EXPECT_EQ(t[0].Permitidas1, c.permitidas);
    EXPECT_EQ(t[0].Prohibidas1, c.prohibidas);
  }
}

TEST_F(Capacidad, GridOfALineForTheSummary) {
  const int32_t ana = Prof("ANA");
  const int32_t bea = Prof("BEA");
  const int32_t a = Grupo("1A");
  const int32_t b = Grupo("1B");
  Profes[bea].Marcas[3] = 'x';
  Grupos[a].Marcas[5] = 'p';
  plat::CopiarCampo(Profes[ana].CodPref, "@z01");  // entity codes are not merged
  TLineaAsig& l1 = Linea(NINGUNO, a, ana, NINGUNO, "1");
  l1.NCon = 2;
  std::memset(l1.Marcas, 'z', sizeof l1.Marcas);  // nor the line's own grid
  plat::CopiarCampo(l1.CodPref, "Ax89");          // but the line's code is
  TLineaAsig& l2 = Linea(NINGUNO, b, bea, NINGUNO, "1");
  l2.NCon = 2;
  Linea(NINGUNO, a, ana, NINGUNO, "1");  // no connection

  // The "#" shows which positions the call writes.
  std::string r(PosicionesSemana, '#');
  std::vector<uint8_t> hechas(MaxLineas, 0);
  PreferenciasResumen(0, "1A", "*", "*", r.data(), hechas.data());
  // Still neutral, which shows that neither the line's own grid of "z" nor ANA's "@z01" was
  // merged.
  EXPECT_EQ(r[0], '.');
  EXPECT_EQ(r[3], 'x');
  EXPECT_EQ(r[5], 'p');
  // From the line's code "Ax89", which covers position 8 of Monday.
  EXPECT_EQ(r[8], 'x');
  EXPECT_EQ(r[12 + 8], '.');  // the code names Monday only
  EXPECT_EQ(r[59], '.');
  EXPECT_EQ(r[60], '#');  // past the week: untouched
  EXPECT_EQ(hechas[0], 1);
  EXPECT_EQ(hechas[1], 0);  // its group does not match "1A"
  EXPECT_EQ(hechas[2], 0);

  PreferenciasResumen(2, "*", "*", "*", r.data(), hechas.data());
  // The grid is built anew on each call, so the "x" of the connection is gone.
  EXPECT_EQ(r[3], '.');
  EXPECT_EQ(hechas[2], 1);
}

}  // namespace prueba_capacidad
