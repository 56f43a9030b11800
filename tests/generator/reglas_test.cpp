#include "tests/generator/Fixture.h"

#include <algorithm>
#include <vector>

// Its own names, apart from the other tests compiled beside it.
namespace prueba_reglas {

using namespace gentest;

namespace {

// A preference code in its stored 41-byte field.
struct Codigo {
  char c[TamCodigoPreferencias] = {};
  explicit Codigo(const char* t) { std::strncpy(c, t, sizeof c - 1); }
  operator const char*() const { return c; }
};

TEST_F(Generador, SessionDescriptionColumns) {
  EscuelaMinima();
  Organizar();
  const std::string mat = TextoSesion(Sesiones[SesionDe(0)]);
  ASSERT_EQ(mat.size(), 56u);
  EXPECT_EQ(mat.substr(0, 3), "MAT");
  EXPECT_EQ(mat.substr(11, 2), "G1");
  EXPECT_EQ(mat.substr(22, 2), "P1");
  EXPECT_EQ(mat.substr(33, 2), "A1");
  EXPECT_EQ(mat.substr(44, 3), "1.0");
  EXPECT_EQ(mat[50], ' ');
  // The first unit of a two-hour lesson shows the whole lesson, the second
  // the rest of it.
  EXPECT_EQ(TextoSesion(Sesiones[SesionDe(2, 0)]).substr(44, 3), "2.0");
  EXPECT_EQ(TextoSesion(Sesiones[SesionDe(2, 1)]).substr(44, 3), "1.0");
  TSesion s = Sesiones[SesionDe(0)];
  s.Tipo = 'G';
  s.NCon = 12;
  s.ProfAsignado = 2;  // the assigned teacher wins
  const std::string t = TextoSesion(s);
  EXPECT_EQ(t[50], 'G');
  EXPECT_EQ(t.substr(53, 3), "12 ");
  EXPECT_EQ(t.substr(22, 2), "P3");
  s.NConFlex = 7;
  EXPECT_EQ(TextoSesion(s).substr(53, 3), "7  ");
  // One half hour in a whole-hour timetable: the width of its block.
  s.Duracion = 1;
  s.PosicionLeccion = 0;
  s.AnchoLeccion = 3;
  EXPECT_EQ(TextoSesion(s).substr(44, 3), "3.0");
  s.Linea = NINGUNO;
  EXPECT_EQ(TextoSesion(s), "");
}

// Five days, a line of three lessons: alternation puts them on days 0, 2
// and 4 at levels 2 and 3.
TEST_F(Generador, AlternationOfThreeLessonsInFiveDays) {
  Asig("MAT");
  Grupo("G1");
  Prof("P1");
  Linea("MAT", "G1", "P1", {}, "3", "111");
  Organizar();
  const TSesion& s = Sesiones[SesionDe(0, 0)];
  const struct {
    int dia, nivel, esperado;
  } casos[] = {{0, 2, 3}, {1, 2, -1}, {2, 2, 3}, {3, 3, -1}, {4, 3, 3}, {1, 0, 3}};
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << "day " << c.dia << " level " << c.nivel);
    EXPECT_EQ(ComprobarAlternancia(s, Hora(c.dia, 0), c.nivel), c.esperado);
  }
}

TEST_F(Generador, AlternationLevelOneAndTheTRule) {
  Asig("MAT");
  Grupo("G1");
  Prof("P1");
  Linea("MAT", "G1", "P1", {}, "2", "11");
  Organizar();
  const int32_t a = SesionDe(0, 0), b = SesionDe(0, 1);
  // Nothing used: level 2 gives 3 (every threshold passes).
  EXPECT_EQ(ComprobarAlternancia(Sesiones[b], Hora(2, 0), 2), 3);
  ASSERT_EQ(PonerSesion(a, Hora(1, 0)), 1);
  EXPECT_EQ(ComprobarAlternancia(Sesiones[b], Hora(2, 0), 1), 0);  // day 1 used, day 0 not
  EXPECT_EQ(ComprobarAlternancia(Sesiones[b], Hora(2, 0), 2), -1);
  QuitarSesion(a);
  ASSERT_EQ(PonerSesion(a, Hora(0, 0)), 1);
  EXPECT_EQ(ComprobarAlternancia(Sesiones[b], Hora(1, 0), 1), 1);
  QuitarSesion(a);
  // A line marked "T": 2 where others get 3, so threshold 3 refuses it.
  LineasAsig[0].CodPref[0] = 'T';
  EXPECT_EQ(ComprobarAlternancia(Sesiones[b], Hora(2, 0), 0), 2);
  Sesiones[b].Tipo = 'G';
  EXPECT_EQ(ComprobarAlternancia(Sesiones[b], Hora(2, 0), 3), 3);
}

// While the grids are kept still the alternation test reads each group's
// days once: every answer is the one it gives reading the grids afresh,
// and a later keeping sees a session moved in between.
TEST_F(Generador, AlternationKeptStillAnswersAsReadingAfresh) {
  EscuelaPequena();
  ASSERT_EQ(GenerarSinVentana("PonerTodas", 1), 1);
  auto respuestas = [] {
    std::vector<int> r;
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      for (int d = 0; d < NumDias; ++d)
        for (int nivel : {1, 2, 3}) r.push_back(ComprobarAlternancia(Sesiones[s], Hora(d, 0), nivel));
    return r;
  };
  const std::vector<int> afresh = respuestas();
  ASSERT_NE(std::count(afresh.begin(), afresh.end(), -1), 0);  // some days refuse
  {
    TAlternanciaQuieta quieta;
    EXPECT_EQ(respuestas(), afresh);
  }
  // A MAT lesson of G1 moved to a free hour that changes some answer: the
  // next keeping reads it there.
  const int32_t mat = SesionDe(0);
  const int32_t antes = Sesiones[mat].Posicion;
  QuitarSesion(mat);
  bool cambia = false;
  for (int d = 0; d < NumDias && !cambia; ++d)
    for (int h = 0; h < NumHoras && !cambia; ++h) {
      if (Hora(d, h) == antes || Ocupacion(&Grupos[0])[Hora(d, h)] >= 0 ||
          Ocupacion(&Profes[0])[Hora(d, h)] >= 0 || Ocupacion(&Aulas[0])[Hora(d, h)] >= 0 ||
          PonerSesion(mat, Hora(d, h)) != 1)
        continue;
      cambia = respuestas() != afresh;
      if (!cambia) QuitarSesion(mat);
    }
  ASSERT_TRUE(cambia);
  const std::vector<int> movida = respuestas();
  TAlternanciaQuieta quieta;
  EXPECT_EQ(respuestas(), movida);
}

TEST_F(Generador, PreferencesByMarkFlagAndProhibitions) {
  EscuelaMinima();
  Organizar();
  const TSesion& s = Sesiones[SesionDe(3)];  // ING G2 P3 A3
  const struct {
    char marca;
    int flag, prohibiciones, esperado;
  } casos[] = {
      {'.', 1, 1, 1}, {'p', 1, 1, 0}, {'p', 0, 1, 1}, {'x', 0, 1, 0}, {'x', 1, 0, 1},
      {'z', 0, 0, 0}, {'o', 1, 1, 2}, {'o', 0, 1, 2},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.marca << " flag " << c.flag << " proh "
                                    << c.prohibiciones);
    Profes[2].Marcas[Hora(1, 1) + 1] = c.marca;
    ConfGenerar.Prohibiciones = static_cast<int8_t>(c.prohibiciones);
    EXPECT_EQ(ComprobarPreferencias(s, Hora(1, 1), c.flag), c.esperado);
  }
}

TEST_F(Generador, ContiguityWithoutLessonsThatDayAndWithAGap) {
  EscuelaMinima();
  Organizar();
  const TSesion& mat = Sesiones[SesionDe(0, 0)];
  for (int nivel : {1, 2, 100}) EXPECT_EQ(ComprobarContiguidad(mat, Hora(0, 0), nivel), 1);
  EXPECT_EQ(ComprobarContiguidad(mat, Hora(0, 0), 0), 1);
  ASSERT_EQ(PonerSesion(SesionDe(1), Hora(0, 0)), 1);  // P1 at hour 0
  EXPECT_EQ(ComprobarContiguidad(mat, Hora(0, 2), 100), 0);  // leaves a gap
  EXPECT_EQ(ComprobarContiguidad(mat, Hora(0, 1), 100), 1);
}

TEST_F(Generador, WeightingPutsHeavySubjectsFirst) {
  Asig("MAT", 5);
  Grupo("G1");
  Prof("P1");
  Linea("MAT", "G1", "P1", {}, "1", "1");
  Organizar();
  PonderacionGrupos[0] = 1;
  ConfGenerar.PosicionPonderacionAlta = 'P';
  const TSesion& s = Sesiones[SesionDe(0)];
  EXPECT_EQ(ComprobarPonderacion(s, Hora(0, 0), 1), 1);
  EXPECT_EQ(ComprobarPonderacion(s, Hora(0, 4), 1), 0);
  EXPECT_EQ(ComprobarPonderacion(s, Hora(0, 4), 0), 1);
  ConfGenerar.PosicionPonderacionAlta = '?';
  EXPECT_EQ(ComprobarPonderacion(s, Hora(0, 4), 1), 1);
}

TEST_F(Generador, MinimumSessionsPerTeacher) {
  EscuelaMinima();
  Organizar();
  const TSesion& len = Sesiones[SesionDe(1)];
  Profes[0].MinHDia = 2;
  // P1 teaches 3 hours: it can never fill every day's minimum.
  EXPECT_EQ(ComprobarMinimoSesiones(-1, &len, Hora(0, 0), 1), 1);
  EXPECT_EQ(ComprobarMinimoSesiones(-1, &len, Hora(0, 0), 0), 1);
  // Two lessons on a day above the daily maximum are refused.
  Profes[0].MaxHDia = 1;
  ASSERT_EQ(PonerSesion(SesionDe(0, 0), Hora(2, 0)), 1);
  EXPECT_EQ(ComprobarMinimoSesiones(-1, &len, Hora(2, 3), 1), 0);
}

TEST_F(Generador, WeeklyShortfallOfCodedRules) {
  EscuelaMinima();
  Organizar();
  int32_t* r = Ocupacion(&Profes[0]);
  const Codigo codigo("2x04");  // two days with hours 0-1 free
  EXPECT_EQ(DeficitPreferenciasEntidad(r, codigo), 0);
  for (int d : {0, 1, 2, 3}) r[Hora(d, 0)] = SesionDe(1);
  EXPECT_EQ(DeficitPreferenciasEntidad(r, codigo), 1);
  EXPECT_EQ(ComprobarPrefEntidad(r, codigo, Hora(4, 0), 'x'), 2);
}

TEST_F(Generador, PreferenceGrids) {
  char g[PosicionesSemana];
  std::memset(g, '.', sizeof g);
  AplicarPreferencias(g, Codigo("@x05"), 0);
  for (int d = 0; d < 5; ++d) {
    for (int p = 0; p < 5; ++p) EXPECT_EQ(g[d * 12 + p], 'x');
    EXPECT_EQ(g[d * 12 + 5], '.');
  }
  std::memset(g, '.', sizeof g);
  AplicarPreferencias(g, Codigo("@o02Ad35"), 0);
  EXPECT_EQ(g[0], '.');  // mode 0 writes no "a", "d", "o"
  char h[PosicionesSemana];
  std::memset(h, '.', sizeof h);
  h[7] = 'p';
  FundirCodigoPreferencias(h, Codigo("@o02@x67"), 1);
  EXPECT_EQ(h[0], 'o');
  EXPECT_EQ(h[7], 'p');
  FundirCodigoPreferencias(h, Codigo("@x67"), 0);
  EXPECT_EQ(h[6], 'x');
  EXPECT_EQ(h[0], 'o');  // both kinds in one grid
  char s[PosicionesSemana];
  std::memset(s, 'p', sizeof s);
  h[9] = 'x';
  FundirPreferencias(h, s, 0);
  EXPECT_EQ(h[9], 'x');  // "p" over "x" leaves "x"
  const char aula[] = "32.z..";
  EXPECT_EQ(CapacidadAula(aula, 0, 2), 2);
  EXPECT_EQ(CapacidadAula(aula, 0, 3), 1);
  EXPECT_EQ(CapacidadAula(aula, 0, 4), 0);
}

TEST_F(Generador, SaturatedTeacherGroupAndClassroom) {
  EscuelaMinima();
  Organizar();
  const int32_t ing = SesionDe(3);  // G2 P3 A3
  std::memset(Profes[2].Marcas, 'x', PosicionesSemana);
  EXPECT_EQ(EntidadSaturada(ing, 'x'), 1);
  EXPECT_EQ(EntidadSaturada(ing, 'z'), 0);
  std::memset(Profes[2].Marcas, '.', PosicionesSemana);
  // Classroom A3 of capacity 2: one lesson everywhere leaves room, two do not.
  std::memset(Aulas[2].Marcas, '2', PosicionesSemana);
  int32_t* r = Ocupacion(&Aulas[2]);
  for (int p = 0; p < PosicionesEnUso(); ++p) r[p] = 0;  // session record 0 counts
  EXPECT_EQ(EntidadSaturada(ing, 'x'), 0);
  for (int p = 0; p < PosicionesEnUso(); ++p) r[PosicionesSemana + p] = 1;
  EXPECT_EQ(EntidadSaturada(ing, 'x'), 1);
  TSesion& sin = Sesiones[ing];
  sin.Grupo = sin.Prof = sin.Aula = NINGUNO;
  EXPECT_EQ(EntidadSaturada(ing, 'x'), 0);
}

}  // namespace

}  // namespace prueba_reglas
