#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/K.h"
#include "platform/ui/UiSinPantalla.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_prueba {

namespace {

// A small school: 5 days x 6 hours, groups G0 G1, teachers P0 P1 P2,
// classroom A0 of capacity 2 and A1 A2 A3 of capacity 1. Lines: 0 MAT G0 P0
// A0, 1 LEN G1 P1 A0, 2 and 3 the two lines of connection 7 (G0 P1 A1, G1
// P2 A2), 4 a two-hour lesson HIS G1 P2 A1, 5 MUS G0 P0 with alternatives
// "A1" "A*" (and A2 through the wildcard).
class Prueba : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ReservarMemoria(), 1);
    InicializarSolucion(1);
    NumDias = 5;
    NumHoras = 6;
    for (int32_t& c : Cortes) c = 0;
    CalcularIntervalosDia();
    const char* grupos[] = {"G0", "G1"};
    const char* profes[] = {"P0", "P1", "P2"};
    const char* aulas[] = {"A0", "A1", "A2", "A3"};
    for (int i = 0; i < 2; ++i) Entidad(Grupos[i], i, grupos[i]);
    for (int i = 0; i < 3; ++i) Entidad(Profes[i], i, profes[i]);
    for (int i = 0; i < 4; ++i) Entidad(Aulas[i], i, aulas[i]);
    for (int i = 0; i < 3; ++i) Profes[i].MaxHDia = 6;
    NumGrupos = 2;
    NumProfes = 3;
    NumAulas = 4;
    std::memset(Aulas[0].Marcas, '2', PosicionesSemana);
    Linea(0, "MAT", "G0", "P0", {"A0"});
    Linea(1, "LEN", "G1", "P1", {"A0"});
    Linea(2, "EF", "G0", "P1", {"A1"});
    Linea(3, "EF", "G1", "P2", {"A2"});
    LineasAsig[2].NCon = LineasAsig[3].NCon = 7;
    Linea(4, "HIS", "G1", "P2", {"A1"});
    Linea(5, "MUS", "G0", "P0", {"A1", "A*"});
    NumLineas = 6;
    AulaCualquiera = -1;
  }
  void TearDown() override {
    LiberarMemoria();
    MediasHoras = 0;
    UsarMarcos = 0;
    SolucionModificada = 0;
    for (int32_t& c : Cortes) c = 0;
    AulaCualquiera = -1;
    VaciarTextoLibre(TextoLibreEditado);
  }

  static void Entidad(TEntidad& e, int id, const char* abrev) {
    e.Id = id;
    std::strncpy(e.Abrev, abrev, sizeof e.Abrev - 1);
    std::memset(e.Marcas, '.', PosicionesSemana);
    std::memset(e.CodPref, 0, sizeof e.CodPref);
  }
  static void Linea(int i, const char* asig, const char* grup, const char* prof,
                    std::vector<const char*> aulas) {
    TLineaAsig& l = LineasAsig[i];
    l.Id = i;
    std::strncpy(l.Asig, asig, 10);
    std::strncpy(l.Grup, grup, 10);
    std::strncpy(l.Prof, prof, 10);
    for (std::size_t k = 0; k < aulas.size(); ++k) std::strncpy(l.Aula[k], aulas[k], 10);
    l.NCon = static_cast<int16_t>(NINGUNO);
    l.NConFlex = static_cast<int16_t>(NINGUNO);
    l.Edificio = 0;
    std::memset(l.Marcas, '.', PosicionesSemana);
    std::memset(l.CodPref, 0, sizeof l.CodPref);
  }

  // A one-hour unit of line `linea` (subject id = line).
  static int Unidad(int s, int linea, int grupo, int prof, int aula) {
    TSesion& x = Sesiones[s];
    x.Linea = linea;
    x.Asig = linea;
    x.Grupo = grupo;
    x.Prof = prof;
    x.Aula = aula;
    x.ProfElegido = x.AulaElegida = NINGUNO;
    x.GrupoAsignado = x.ProfAsignado = x.AulaAsignada = NINGUNO;
    x.FilaAsigProf = -1;
    x.Duracion = 2;
    x.Posicion = -1;
    x.Siguiente = s;
    x.Flags = 0;
    x.Tipo = ' ';
    x.ColumnaBloque = x.PosicionLeccion = 0;
    x.AnchoLeccion = 1;
    x.Edificio = 0;
    x.Marco = 0;
    if (s > UltimaSesion) UltimaSesion = s;
    return s;
  }
  static void Anillo(std::vector<int> m) {
    for (std::size_t k = 0; k < m.size(); ++k) Sesiones[m[k]].Siguiente = m[(k + 1) % m.size()];
  }
  // Lesson of two units (sessions s, s + 1) of line 4.
  static void LeccionDoble(int s) {
    Unidad(s, 4, 1, 2, 1);
    Unidad(s + 1, 4, 1, 2, 1);
    Sesiones[s + 1].PosicionLeccion = 1;
    Sesiones[s].AnchoLeccion = Sesiones[s + 1].AnchoLeccion = 2;
    Anillo({s, s + 1});
  }
  // Connection 7: units s (line 2) and s + 1 (line 3), taught together.
  static void Conexion(int s) {
    Unidad(s, 2, 0, 1, 1);
    Unidad(s + 1, 3, 1, 2, 2);
    Sesiones[s].NCon = Sesiones[s + 1].NCon = 7;
    Sesiones[s + 1].FilaMatriz = 1;
    Anillo({s, s + 1});
  }

  int32_t Probar(int s, int32_t inicio) {
    for (int32_t& x : lista_) x = -1;
    return ProbarColocacion(&Sesiones[s], inicio, lista_);
  }
  std::vector<int32_t> Lista() const {
    std::vector<int32_t> v;
    for (int32_t x : lista_)
      if (x != -1) v.push_back(x);
    return v;
  }

  int32_t lista_[MaxConflictos + 1];
  plat::UiDePrueba ui_;
};

// --- ProbarColocacion: fit, cuts, flags and rings -----------------------

TEST_F(Prueba, EmptyTimetableFitsWithNothingToDisplace) {
  Unidad(0, 0, 0, 0, 0);
  EXPECT_EQ(Probar(0, 14), 0);
  EXPECT_TRUE(Lista().empty());
}

TEST_F(Prueba, TwoHourLessonStartingAtTheLastHourDoesNotFit) {
  LeccionDoble(0);
  EXPECT_EQ(Probar(0, 10) >> 8, PRUEBA_NO_CABE);  // hour 6 of day 0
  EXPECT_EQ(Probar(0, 8), 0);                     // hours 5 and 6
  EXPECT_EQ(Probar(0, 70) >> 8, PRUEBA_NO_CABE);  // past the week
}

TEST_F(Prueba, LessonOverACut) {
  LeccionDoble(0);
  Cortes[0] = 2;
  Cortes[1] = 4;
  EXPECT_EQ(Probar(0, 6) >> 8, PRUEBA_CORTE);  // positions 6..9 straddle 8
  EXPECT_EQ(Probar(0, 4), 0);                  // fills the stretch [4, 8)
  // Cuts not filled from the first on: no stretch, no check.
  Cortes[0] = 0;
  EXPECT_EQ(Probar(0, 6), 0);
}

TEST_F(Prueba, LessonLongerThanEveryStretchMayCrossACut) {
  Unidad(0, 0, 0, 0, 0);
  Sesiones[0].Duracion = 8;  // four hours in one unit
  Cortes[0] = 3;             // stretches of 6 positions
  EXPECT_EQ(Probar(0, 2), 0);
}

TEST_F(Prueba, RingsInTheGroupAndTeacherCellsAreListedOnce) {
  Unidad(0, 0, 0, 0, NINGUNO);
  Unidad(1, 1, NINGUNO, 0, NINGUNO);  // teacher P0, no group
  Sesiones[1].Grupo = NINGUNO;
  Conexion(2);                      // G0 and G1 at once
  ASSERT_EQ(PonerSesion(1, 20), 1);
  ASSERT_EQ(PonerSesion(2, 20), 1);
  const int32_t r = Probar(0, 20);
  EXPECT_EQ(r >> 8, 0);
  EXPECT_EQ(r & 0xFF, 2);
  EXPECT_EQ(Lista(), (std::vector<int32_t>{2, 1}));  // group first, then teacher
}

TEST_F(Prueba, FixedOrSearchedSessionsAreNeverDisplaced) {
  struct Caso {
    const char* nombre;
    int grupo, prof;
    uint8_t flags;
  };
  for (const Caso& c : {Caso{"group cell, fixed", 0, 1, SES_FIJA},
                        Caso{"teacher cell, fixed", 1, 0, SES_FIJA},
                        Caso{"group cell, in search", 0, 2, SES_EN_BUSQUEDA}}) {
    SCOPED_TRACE(c.nombre);
    InicializarSolucion(0);
    Unidad(0, 0, 0, 0, NINGUNO);
    Unidad(1, 1, c.grupo, c.prof, NINGUNO);
    ASSERT_EQ(PonerSesion(1, 8), 1);
    Sesiones[1].Flags = c.flags;
    EXPECT_EQ(Probar(0, 8), PRUEBA_FIJA << 8);
    EXPECT_TRUE(Lista().empty());
  }
}

TEST_F(Prueba, ClassroomOfCapacityZeroAtTheTarget) {
  Unidad(0, 0, 0, 0, 1);
  Aulas[1].Marcas[15] = 'z';
  EXPECT_EQ(Probar(0, 14), PRUEBA_FIJA << 8);
  EXPECT_EQ(Probar(0, 16), 0);
}

TEST_F(Prueba, ClassroomOfCapacityTwoGivesUpItsLightestMovableLesson) {
  Unidad(0, 0, 0, 0, 0);
  Unidad(1, 1, 1, 1, 0);
  Unidad(2, 2, NINGUNO, 2, 0);
  Sesiones[2].Grupo = NINGUNO;
  Unidad(3, 2, NINGUNO, 2, 0);  // session 2's ring has two members: heavier
  Sesiones[3].Grupo = NINGUNO;
  Anillo({2, 3});
  Sesiones[3].ColumnaBloque = 1;
  ASSERT_EQ(PonerSesion(1, 30), 1);
  EXPECT_EQ(Probar(0, 30), 0);  // one layer still free
  ASSERT_EQ(PonerSesion(2, 28), 1);  // unit 3 at 30, layer 1
  EXPECT_EQ(Probar(0, 30), 1);
  EXPECT_EQ(Lista(), std::vector<int32_t>{1});  // weight 10 beats 20
  // The lightest one fixed: the other one goes, fixed stays.
  Sesiones[1].Flags = SES_FIJA;
  EXPECT_EQ(Probar(0, 30), 1);
  EXPECT_EQ(Lista(), std::vector<int32_t>{2});
  Sesiones[2].Flags = Sesiones[3].Flags = SES_FIJA;
  EXPECT_EQ(Probar(0, 30), PRUEBA_FIJA << 8);
}

TEST_F(Prueba, SameSubjectForTheGroupThatDay) {
  Unidad(0, 0, 0, 0, NINGUNO);
  Unidad(1, 0, 0, 1, NINGUNO);  // MAT for G0 again
  ASSERT_EQ(PonerSesion(1, 2), 1);
  EXPECT_EQ(Probar(0, 6) >> 8, PRUEBA_MISMA_ASIG);
  EXPECT_EQ(Probar(0, 14), 0);  // another day
  Sesiones[0].Tipo = 'B';
  EXPECT_EQ(Probar(0, 6) >> 8, PRUEBA_MISMA_ASIG);  // only one of type B
  Sesiones[1].Tipo = 'B';
  EXPECT_EQ(Probar(0, 6), 0);
  Sesiones[0].Tipo = 'G';
  Sesiones[1].Tipo = ' ';
  EXPECT_EQ(Probar(0, 6), 0);
}

TEST_F(Prueba, MovingALessonWithinItsDayIsNotInItsOwnWay) {
  LeccionDoble(0);
  ASSERT_EQ(PonerSesion(0, 0), 1);
  EXPECT_EQ(Probar(0, 2), 0);  // overlaps its own second hour
  EXPECT_TRUE(Lista().empty());
}

TEST_F(Prueba, TeacherDailyMaximum) {
  Profes[0].MaxHDia = 2;
  Unidad(0, 0, 0, 0, NINGUNO);
  Unidad(1, 1, 1, 0, NINGUNO);
  Unidad(2, 1, 1, 0, NINGUNO);
  ASSERT_EQ(PonerSesion(1, 0), 1);
  ASSERT_EQ(PonerSesion(2, 2), 1);
  EXPECT_EQ(Probar(0, 6) >> 8, PRUEBA_MAX_DIA);
  // Displacing one of the two leaves room.
  EXPECT_EQ(Probar(0, 2), 1);
  EXPECT_EQ(Probar(0, 14), 0);
  // Type "G" lessons do not count.
  Sesiones[1].Tipo = 'G';
  EXPECT_EQ(Probar(0, 6), 0);
}

TEST_F(Prueba, BuildingChanges) {
  Unidad(0, 0, 0, 0, NINGUNO);
  Sesiones[0].Edificio = 'N';
  Unidad(1, 1, 1, 0, NINGUNO);  // teacher's lesson in building S
  Sesiones[1].Edificio = 'S';
  ASSERT_EQ(PonerSesion(1, 4), 1);
  EXPECT_EQ(Probar(0, 6) >> 8, PRUEBA_EDIFICIO_PROF);  // right after
  EXPECT_EQ(Probar(0, 2) >> 8, PRUEBA_EDIFICIO_PROF);  // right before
  EXPECT_EQ(Probar(0, 0), 0);                          // one hour apart
  QuitarSesion(1);
  Unidad(2, 2, 0, 2, NINGUNO);  // group's lesson in building S
  Sesiones[2].Edificio = 'S';
  ASSERT_EQ(PonerSesion(2, 8), 1);
  EXPECT_EQ(Probar(0, 6) >> 8, PRUEBA_EDIFICIO_GRUPO);
  // Within the stretch of the line's building: teacher elsewhere that morning.
  LineasAsig[0].Edificio = 'N';
  Sesiones[0].Edificio = 0;
  Unidad(3, 1, 1, 0, NINGUNO);
  Sesiones[3].Edificio = 'S';
  ASSERT_EQ(PonerSesion(3, 0), 1);
  EXPECT_EQ(Probar(0, 10) >> 8, PRUEBA_EDIFICIO_PROF);
}

// --- Undetermined teachers ----------------------------------------------

class PruebaIndeterminado : public Prueba {
 protected:
  void SetUp() override {
    Prueba::SetUp();
    TAsigProf& f = FilasAsigProf[0];
    f.Id = 0;
    for (int32_t& t : f.IdProf) t = NINGUNO;
    f.IdProf[0] = 0;
    f.IdProf[1] = 1;
    f.NGr[0] = f.NGr[1] = 1;
    NumAsigProf = 1;
  }
  // A unit of line 5 with an undetermined teacher and classroom A3.
  static void Indet(int s) {
    Unidad(s, 5, 0, INDETERMINADO, 3);
    Sesiones[s].FilaAsigProf = 0;
  }
};

TEST_F(PruebaIndeterminado, TwoUnitLessonWithNoTeacherToChoose) {
  Indet(0);
  Indet(1);
  Sesiones[1].PosicionLeccion = 1;
  Sesiones[0].AnchoLeccion = Sesiones[1].AnchoLeccion = 2;
  Anillo({0, 1});
  FilasAsigProf[0].GruposTomados[0] = FilasAsigProf[0].GruposTomados[1] = 1;
  EXPECT_EQ(Probar(0, 0), PRUEBA_SIN_PROF << 8);
  EXPECT_TRUE(Lista().empty());
}

TEST_F(PruebaIndeterminado, TheTrialChoosesATeacherAndTestsTheirCells) {
  Indet(0);
  FilasAsigProf[0].GruposTomados[0] = 1;  // P0 has no group left: P1 is chosen
  Unidad(1, 1, 1, 1, NINGUNO);           // P1 busy at slot 4
  ASSERT_EQ(PonerSesion(1, 4), 1);
  EXPECT_EQ(Probar(0, 4), 1);
  EXPECT_EQ(Sesiones[0].ProfElegido, 1);
  EXPECT_EQ(FilasAsigProf[0].GruposTomados[1], 1);
  EXPECT_EQ(Lista(), std::vector<int32_t>{1});
}

// --- ComprobarCelda ------------------------------------------------------

TEST_F(Prueba, CellCodes) {
  struct Caso {
    const char* nombre;
    char* marca;
    char valor;
    int32_t esperado;
  };
  Unidad(0, 0, 0, 0, 0);
  const Caso casos[] = {
      {"group x", &Grupos[0].Marcas[13], 'x', -1},  {"group z", &Grupos[0].Marcas[12], 'z', -1},
      {"teacher x", &Profes[0].Marcas[12], 'x', -2}, {"classroom x", &Aulas[0].Marcas[13], 'x', -3},
      {"line x", &LineasAsig[0].Marcas[12], 'x', -7}, {"group p", &Grupos[0].Marcas[12], 'p', -4},
      {"teacher p", &Profes[0].Marcas[13], 'p', -5}, {"classroom p", &Aulas[0].Marcas[12], 'p', -6},
      {"line p", &LineasAsig[0].Marcas[13], 'p', -8}, {"elsewhere", &Grupos[0].Marcas[20], 'x', 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const char antes = *c.marca;
    *c.marca = c.valor;
    EXPECT_EQ(ComprobarCelda(&Sesiones[0], 12), c.esperado);
    *c.marca = antes;
  }
}

TEST_F(Prueba, CellProhibitionsOfEveryPositionComeBeforeUndesiredMarks) {
  LeccionDoble(0);  // G1 P2 A1, positions 12..15
  Grupos[1].Marcas[12] = 'p';
  Profes[2].Marcas[15] = 'x';
  EXPECT_EQ(ComprobarCelda(&Sesiones[0], 12), -2);
  Profes[2].Marcas[15] = '.';
  EXPECT_EQ(ComprobarCelda(&Sesiones[0], 12), -4);
  // Prohibited by the teacher's preference code, not by a mark.
  std::memcpy(Profes[2].CodPref, "Ax02", 4);  // Monday, positions 0..1
  EXPECT_EQ(ComprobarCelda(&Sesiones[0], 0), -2);
}

TEST_F(Prueba, CellCodedPreferencesNotMet) {
  // Five free days in the first three hours: any lesson there breaks it.
  Unidad(0, 0, 0, 0, 0);
  const char* regla = "5p06";
  struct Caso {
    const char* nombre;
    char* codigo;
    int32_t esperado;
  };
  for (const Caso& c : {Caso{"group", Grupos[0].CodPref, -10}, Caso{"teacher", Profes[0].CodPref, -11},
                        Caso{"classroom", Aulas[0].CodPref, -12},
                        Caso{"line", LineasAsig[0].CodPref, -13}}) {
    SCOPED_TRACE(c.nombre);
    std::memcpy(c.codigo, regla, 4);
    EXPECT_EQ(ComprobarCelda(&Sesiones[0], 2), c.esperado);
    EXPECT_EQ(ComprobarCelda(&Sesiones[0], 6), 1);  // outside the window
    std::memset(c.codigo, 0, 4);
  }
  // Prohibitions win over coded preferences.
  std::memcpy(LineasAsig[0].CodPref, regla, 4);
  Profes[0].Marcas[3] = 'x';
  EXPECT_EQ(ComprobarCelda(&Sesiones[0], 2), -2);
}

// A unit at slot 12 (Tuesday, first hour) covers 12 and 13: a forbidding
// mark there, of any of its entities or of its line, in a grid or painted
// by a code, counts.
TEST_F(Prueba, AUnitOnAForbiddingMark) {
  Unidad(0, 0, 0, 0, 0);
  Sesiones[0].Posicion = 12;
  struct Caso {
    const char* nombre;
    char* destino;    // a grid cell or a code's first item
    const char* valor;  // one mark, or a four-character item
    bool prohibida;
  };
  const Caso casos[] = {
      {"group x", &Grupos[0].Marcas[13], "x", true},
      {"teacher z", &Profes[0].Marcas[12], "z", true},
      {"classroom z", &Aulas[0].Marcas[12], "z", true},
      {"line x", &LineasAsig[0].Marcas[13], "x", true},
      {"teacher p", &Profes[0].Marcas[12], "p", false},
      {"classroom capacity 2", &Aulas[0].Marcas[12], "2", false},
      {"group x next to it", &Grupos[0].Marcas[14], "x", false},
      {"teacher's code, Tuesday", Profes[0].CodPref, "Bx01", true},
      {"group's code, every day", Grupos[0].CodPref, "@z12", true},
      {"classroom's code, another day", Aulas[0].CodPref, "Cx02", false},
      {"line's code", LineasAsig[0].CodPref, "@x02", true},
      {"line's code, undesired", LineasAsig[0].CodPref, "@p02", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const std::size_t n = std::strlen(c.valor);
    char antes[4];
    std::memcpy(antes, c.destino, n);
    std::memcpy(c.destino, c.valor, n);
    EXPECT_EQ(UnidadEnMarcaProhibida(Sesiones[0]), c.prohibida);
    std::memcpy(c.destino, antes, n);
  }
  Profes[0].Marcas[12] = 'x';
  Sesiones[0].Posicion = -1;
  EXPECT_FALSE(UnidadEnMarcaProhibida(Sesiones[0]));
  Sesiones[0].Posicion = 12;
  Sesiones[0].Linea = NINGUNO;
  EXPECT_FALSE(UnidadEnMarcaProhibida(Sesiones[0]));
}

TEST_F(Prueba, PlaceholderCellIsAlwaysFine) {
  Unidad(0, 0, 0, 0, 0);
  Sesiones[0].Linea = NINGUNO;
  Grupos[0].Marcas[0] = 'z';
  EXPECT_EQ(ComprobarCelda(&Sesiones[0], 0), 1);
}

TEST_F(Prueba, FreeTextCellCodes) {
  VaciarTextoLibre(TextoLibreEditado);
  TextoLibreEditado.Grupo = 0;
  TextoLibreEditado.Prof = 1;
  TextoLibreEditado.Aula = 2;
  struct Caso {
    char* marca;
    char valor;
    int32_t esperado;
  };
  for (const Caso& c : {Caso{&Grupos[0].Marcas[5], 'x', -1}, Caso{&Profes[1].Marcas[5], 'z', -2},
                        Caso{&Aulas[2].Marcas[5], 'x', -3}, Caso{&Grupos[0].Marcas[5], 'p', -4},
                        Caso{&Profes[1].Marcas[5], 'p', -5}, Caso{&Aulas[2].Marcas[5], 'p', -6},
                        Caso{&Grupos[0].Marcas[6], 'x', 1}}) {
    const char antes = *c.marca;
    *c.marca = c.valor;
    EXPECT_EQ(ComprobarCeldaTexto(5), c.esperado);
    *c.marca = antes;
  }
  // Group "p" and teacher "x": the prohibition comes first.
  Grupos[0].Marcas[5] = 'p';
  Profes[1].Marcas[5] = 'x';
  EXPECT_EQ(ComprobarCeldaTexto(5), -2);
  TextoLibreEditado.Prof = NINGUNO;  // no teacher: not tested
  EXPECT_EQ(ComprobarCeldaTexto(5), -4);
}

// --- AulasPosibles -------------------------------------------------------

TEST_F(Prueba, PossibleClassroomsAreListedOnceAndFiltered) {
  Unidad(0, 5, 0, 0, INDETERMINADO);
  int32_t l[MaxAulasPosibles];
  // "A1" and "A*": A1 twice, A0 A2 A3 once each.
  EXPECT_EQ(AulasPosibles(&Sesiones[0], 12, 2, l), 5);
  std::vector<int32_t> v;
  for (int32_t a : l)
    if (a != -1) v.push_back(a);
  EXPECT_EQ(v, (std::vector<int32_t>{0, 1, 2, 3}));

  // A3 busy, A2 prohibited there, A0 (capacity 2) half full.
  Unidad(1, 1, 1, 1, 3);
  Unidad(2, 0, NINGUNO, 2, 0);
  Sesiones[2].Grupo = NINGUNO;
  ASSERT_EQ(PonerSesion(1, 12), 1);
  ASSERT_EQ(PonerSesion(2, 12), 1);
  Aulas[2].Marcas[13] = 'z';
  AulasPosibles(&Sesiones[0], 12, 2, l);
  v.clear();
  for (int32_t a : l)
    if (a != -1) v.push_back(a);
  EXPECT_EQ(v, (std::vector<int32_t>{0, 1}));

  // Without alternatives: nothing.
  Unidad(3, 0, 0, 0, 0);
  EXPECT_EQ(AulasPosibles(&Sesiones[3], 12, 2, l), 0);
  for (int32_t a : l) EXPECT_EQ(a, -1);
}

TEST_F(Prueba, PossibleClassroomsPutTheLinesChosenOneFirstAndSkipTheRings) {
  Unidad(0, 5, 0, 0, INDETERMINADO);
  Unidad(1, 5, 0, 0, INDETERMINADO);  // placed with A2 chosen
  Sesiones[1].AulaElegida = 2;
  ASSERT_EQ(PonerSesion(1, 40), 1);
  int32_t l[MaxAulasPosibles];
  EXPECT_EQ(AulasPosibles(&Sesiones[0], 12, 2, l), 6);
  EXPECT_EQ(l[0], 2);

  // Ring members: one with A1 as its own classroom, one in the same matrix
  // column with A0 chosen by another teacher.
  Unidad(2, 2, 1, 1, 1);
  Unidad(3, 5, 1, 2, INDETERMINADO);
  Sesiones[3].AulaElegida = 0;
  Anillo({0, 2, 3});
  std::vector<int32_t> v;
  AulasPosibles(&Sesiones[0], 12, 2, l);
  for (int32_t a : l)
    if (a != -1) v.push_back(a);
  EXPECT_EQ(v, (std::vector<int32_t>{2, 3}));
  // Same known teacher: the classroom may be shared.
  Sesiones[3].Prof = 0;
  v.clear();
  AulasPosibles(&Sesiones[0], 12, 2, l);
  for (int32_t a : l)
    if (a != -1) v.push_back(a);
  EXPECT_EQ(v, (std::vector<int32_t>{2, 0, 3}));
}

// --- Classroom choice through the dialog --------------------------------

TEST_F(Prueba, ClassroomChoiceDefaultTakesTheFirstAndAnyFromThenOn) {
  Unidad(0, 5, 0, 0, INDETERMINADO);
  EXPECT_EQ(Probar(0, 12), 0);
  ASSERT_EQ(ui_.dialogosAula.size(), 1u);
  const plat::DialogoAula& d = ui_.dialogosAula[0];
  EXPECT_EQ(d.aulaActual, "La asignatura MUS G0 P0 no tiene aula:\n");
  EXPECT_EQ(d.aulasDisponibles,
            "Puede intentar poner MUS en una de las siguientes:\nA0, A1, A2, A3, ");
  EXPECT_EQ(d.aulas, (std::vector<std::string>{"A0", "A1", "A2", "A3"}));
  EXPECT_TRUE(d.cualquiera);
  EXPECT_FALSE(d.soloCancelar);
  EXPECT_EQ(AulaCualquiera, 1);
  EXPECT_EQ(Sesiones[0].AulaElegida, 0);
  // "Any" answered: the next trial asks nothing.
  Sesiones[0].AulaElegida = NINGUNO;
  EXPECT_EQ(Probar(0, 20), 0);
  EXPECT_EQ(ui_.dialogosAula.size(), 1u);
  EXPECT_EQ(Sesiones[0].AulaElegida, 0);
}

TEST_F(Prueba, ClassroomPickedByTheUserGoesToTheRingMembersOfTheTeacher) {
  Unidad(0, 5, 0, 0, INDETERMINADO);
  Unidad(1, 5, 1, 0, INDETERMINADO);  // same teacher, same ring
  Unidad(2, 2, NINGUNO, 1, INDETERMINADO);
  Sesiones[2].Grupo = NINGUNO;
  Anillo({0, 1, 2});
  ui_.ResponderAula({true, "A2", 0});
  EXPECT_EQ(Probar(0, 12) >> 8, 0);
  EXPECT_EQ(AulaCualquiera, 0);
  EXPECT_EQ(Sesiones[0].AulaElegida, 2);
  EXPECT_EQ(Sesiones[1].AulaElegida, 2);
  EXPECT_EQ(Sesiones[2].AulaElegida, NINGUNO);
  // The user picks again in the next trial, the box now starting clear.
  Sesiones[0].AulaElegida = NINGUNO;
  ui_.ResponderAula({true, "A3", 0});
  Probar(0, 20);
  ASSERT_EQ(ui_.dialogosAula.size(), 2u);
  EXPECT_FALSE(ui_.dialogosAula[1].cualquiera);
  EXPECT_EQ(Sesiones[0].AulaElegida, 3);
}

TEST_F(Prueba, ClassroomChoiceCancelledOrBusyCannotBeMade) {
  Unidad(0, 5, 0, 0, INDETERMINADO);
  ui_.ResponderAula({false, "", -1});
  EXPECT_EQ(Probar(0, 12) >> 8, PRUEBA_NO_CABE);
  EXPECT_EQ(Sesiones[0].AulaElegida, NINGUNO);
  EXPECT_EQ(AulaCualquiera, -1);
  // Typed a classroom that is busy then.
  Unidad(1, 1, 1, 1, 3);
  ASSERT_EQ(PonerSesion(1, 12), 1);
  ui_.ResponderAula({true, "A3", 0});
  EXPECT_EQ(Probar(0, 12) >> 8, PRUEBA_NO_CABE);
  EXPECT_EQ(Sesiones[0].AulaElegida, 3);
}

TEST_F(Prueba, NoClassroomAvailableLeavesOnlyCancel) {
  Unidad(0, 5, 0, 0, INDETERMINADO);
  for (int a = 0; a < 4; ++a) Aulas[a].Marcas[12] = 'z';
  EXPECT_EQ(Probar(0, 12) >> 8, PRUEBA_NO_CABE);
  ASSERT_EQ(ui_.dialogosAula.size(), 1u);
  EXPECT_TRUE(ui_.dialogosAula[0].soloCancelar);
  EXPECT_TRUE(ui_.dialogosAula[0].aulas.empty());
  EXPECT_EQ(ui_.dialogosAula[0].aulasDisponibles,
            "A esa hora, no hay aula disponible para la asignatura MUS");
  // With "any" answered nothing is shown and nothing can be given.
  AulaCualquiera = 1;
  EXPECT_EQ(Probar(0, 12) >> 8, PRUEBA_NO_CABE);
  EXPECT_EQ(ui_.dialogosAula.size(), 1u);
}

TEST_F(Prueba, ChosenClassroomStillFreeIsKeptWithoutAsking) {
  Unidad(0, 5, 0, 0, INDETERMINADO);
  Sesiones[0].AulaElegida = 1;
  EXPECT_EQ(Probar(0, 12), 0);
  EXPECT_TRUE(ui_.dialogosAula.empty());
  // Busy: the dialog says so.
  Unidad(1, 1, 1, 1, 1);
  ASSERT_EQ(PonerSesion(1, 12), 1);
  ui_.ResponderAula({false, "", -1});
  Probar(0, 12);
  ASSERT_EQ(ui_.dialogosAula.size(), 1u);
  EXPECT_EQ(ui_.dialogosAula[0].aulaActual, "El aula A1 está ocupada.");
}

// --- Shared generator tests ---------------------------------------------

TEST_F(Prueba, ConflictListAddsEachRingOnceByItsFirstMember) {
  Conexion(0);
  Sesiones[1].ColumnaBloque = 1;
  int32_t l[MaxConflictos + 1];
  for (int32_t& x : l) x = -1;
  EXPECT_EQ(AnadirSesionConflicto(l, -1), 0);
  EXPECT_EQ(AnadirSesionConflicto(l, 1), 1);
  EXPECT_EQ(l[0], 0);  // the ring's first member
  EXPECT_EQ(AnadirSesionConflicto(l, 0), 0);
  // Twenty rings fill it; a repeat beyond the tenth is still caught.
  for (int s = 2; s < 21; ++s) {
    Unidad(s, 0, 0, 0, 0);
    EXPECT_EQ(AnadirSesionConflicto(l, s), 1);
  }
  Unidad(21, 0, 0, 0, 0);
  EXPECT_EQ(AnadirSesionConflicto(l, 21), 0);
  EXPECT_EQ(l[MaxConflictos], -1);
  l[19] = -1;
  EXPECT_EQ(AnadirSesionConflicto(l, 15), 0);
  EXPECT_EQ(l[19], -1);
}

TEST_F(Prueba, EquivalentRings) {
  LeccionDoble(0);
  LeccionDoble(2);
  Unidad(4, 4, 1, 2, 1);
  Unidad(5, 4, 1, 2, 1);
  Sesiones[5].Duracion = 1;
  Anillo({4, 5});
  EXPECT_FALSE(ConexionesEquivalentes(-1, 0));
  EXPECT_TRUE(ConexionesEquivalentes(6, 6));
  EXPECT_TRUE(ConexionesEquivalentes(0, 3));
  EXPECT_FALSE(ConexionesEquivalentes(4, 0));  // a length differs
  EXPECT_TRUE(ConexionesEquivalentes(0, 4));   // seen from a's side only
  Unidad(6, 4, 1, 2, 1);
  Unidad(7, 0, 1, 2, 1);  // another line
  EXPECT_TRUE(ConexionesEquivalentes(6, 0));
  EXPECT_FALSE(ConexionesEquivalentes(6, 7));
}

TEST_F(PruebaIndeterminado, TeachersComeFromTheAssignmentRowWithinQuota) {
  Indet(0);
  Indet(1);
  Indet(2);
  Sesiones[2].ProfElegido = 1;  // placed earlier with P1
  Sesiones[2].Posicion = 40;
  Sesiones[1].ProfElegido = 1;  // unplaced: its old choice is cleared
  EXPECT_EQ(LiberarIndeterminados(0, 0), 1);
  EXPECT_EQ(Sesiones[0].ProfElegido, 0);
  EXPECT_EQ(Sesiones[1].ProfElegido, 0);  // the rest of the line follows
  EXPECT_EQ(Sesiones[2].ProfElegido, 1);  // a placed one keeps its teacher
  EXPECT_EQ(FilasAsigProf[0].GruposTomados[0], 1);
  EXPECT_EQ(FilasAsigProf[0].GruposTomados[1], 0);
}

TEST_F(PruebaIndeterminado, TeacherOfAnotherRingMemberIsNotChosen) {
  Indet(0);
  Unidad(1, 2, 1, 0, 1);  // P0 teaches the other member
  Anillo({0, 1});
  EXPECT_EQ(LiberarIndeterminados(0, 0), 1);
  EXPECT_EQ(Sesiones[0].ProfElegido, 1);
}

TEST_F(PruebaIndeterminado, LaterAttemptsResolveOneSessionEach) {
  Indet(0);
  Linea(6, "MUS", "G1", "*", {"A3"});
  Unidad(1, 6, 1, INDETERMINADO, 3);
  Sesiones[1].FilaAsigProf = 0;
  EXPECT_EQ(LiberarIndeterminados(0, 1), 1);
  EXPECT_EQ(Sesiones[0].ProfElegido, 0);
  EXPECT_EQ(Sesiones[1].ProfElegido, NINGUNO);  // another line
  EXPECT_EQ(LiberarIndeterminados(0, 1), 0);    // nothing left to resolve
  Sesiones[0].ProfElegido = NINGUNO;
  EXPECT_EQ(LiberarIndeterminados(0, 2), 0);
}

TEST_F(Prueba, EntityRulesCountFreeDays) {
  int32_t* g = Ocupacion(&Grupos[0]);
  // Two free mornings (positions 0..5) wanted; days 0..2 busy.
  for (int d = 0; d < 3; ++d) g[d * 12 + 1] = 0;
  const char codigo[] = "2x06";
  EXPECT_EQ(ComprobarPrefEntidad(g, codigo, 3 * 12 + 2, 'p'), 1);  // takes day 3
  EXPECT_EQ(ComprobarPrefEntidad(g, codigo, 3 * 12 + 8, 'p'), 0);  // afternoon
  EXPECT_EQ(ComprobarPrefEntidad(g, codigo, 3 * 12 + 2, 'z'), 0);  // below threshold
  g[PosicionesSemana + 4 * 12] = 1;  // layer 1 counts too: only day 3 is free
  EXPECT_EQ(ComprobarPrefEntidad(g, codigo, 3 * 12 + 8, 'p'), 1);
  EXPECT_EQ(ComprobarPrefEntidad(g, codigo, 3 * 12 + 2, 'p'), 2);
  EXPECT_EQ(ComprobarPrefEntidad(g, "", 2, 'p'), 0);
}

TEST_F(Prueba, EntityRulesEitherOrWindowsAndBreaks) {
  int32_t* g = Ocupacion(&Grupos[0]);
  // Monday: either [0, 2) or [2, 4) stays free.
  const char par[] = "AI02Ai24";
  g[0] = 0;
  EXPECT_EQ(ComprobarPrefEntidad(g, par, 2, 'p'), 2);
  EXPECT_EQ(ComprobarPrefEntidad(g, par, 4, 'p'), 0);   // outside both windows
  EXPECT_EQ(ComprobarPrefEntidad(g, par, 14, 'p'), 0);  // Tuesday
  g[0] = -1;
  EXPECT_EQ(ComprobarPrefEntidad(g, par, 2, 'p'), 0);
  // Every day: keep one of the day's stretches free (cut after hour 3).
  Cortes[0] = 3;
  CalcularIntervalosDia();
  const char recreos[] = "@B1@";
  g[1] = 0;
  EXPECT_EQ(ComprobarPrefEntidad(g, recreos, 8, 'p'), 1);
  EXPECT_EQ(ComprobarPrefEntidad(g, recreos, 3, 'p'), 0);
  // Asking for more stretches than the day has asks one less.
  EXPECT_EQ(ComprobarPrefEntidad(g, "@B5@", 3, 'p'), 0);
}

TEST_F(Prueba, LineRulesCountOnlyTheLinesSessions) {
  Unidad(0, 0, 0, 0, 0);
  Unidad(1, 0, 0, 0, 0);
  Unidad(2, 2, 0, 1, 1);
  ASSERT_EQ(PonerSesion(2, 12), 1);  // another line on day 1
  const char codigo[] = "4p06";   // four free mornings
  EXPECT_EQ(ComprobarPrefLinea(&Sesiones[0], codigo, 24, 'p'), 0);
  ASSERT_EQ(PonerSesion(1, 0), 1);  // the line itself on day 0
  EXPECT_EQ(ComprobarPrefLinea(&Sesiones[0], codigo, 24, 'p'), 1);
  // Either-or windows are judged without the trigger.
  const char par[] = "AI02Ai24";
  EXPECT_EQ(ComprobarPrefLinea(&Sesiones[0], par, 20, 'p'), 0);
  ASSERT_EQ(PonerSesion(0, 2), 1);
  EXPECT_EQ(ComprobarPrefLinea(&Sesiones[0], par, 20, 'p'), 2);
}

}  // namespace

}  // namespace prueba_prueba
