/*
 * Exercises AsignaClaves, which turns the text typed in subject lines into indexes, per-line data
 * and connection matrices, through the model's global tables. A test fills those tables, adds
 * lines with Linea, calls AsignaClaves and reads the results back from the same globals.
 * ClavesPendientes governs the flow: a call works only while it is 1, success drops it to 0, and
 * failure leaves it at 1. A test that changes its input after a successful call must therefore
 * raise the flag again. Messages, status texts and cursor changes go to a recording UI in place of
 * a screen.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/K.h"
#include "platform/ui/UiSinPantalla.h"
#include "model/EscuelaEscrita.h"
#include "tests/TempDir.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_claves {

namespace {

using escuela::Asig;
using escuela::Aula;
using escuela::Grupo;
using escuela::Prof;

class Claves : public ::testing::Test {
 protected:
  // Globals outlive each test, so the counts and framework slots are wiped by hand here.
  // ClavesPendientes starts at 1 so that the first AsignaClaves of a test does real work. A failed
  // reservation is a fatal assertion, which keeps the test body from running.
  void SetUp() override {
    ASSERT_EQ(ReservarMemoria(), 1);
    InicializarSolucion(1);
    std::memset(MiembrosConexion, 0, sizeof MiembrosConexion);
    std::memset(FranjasMarco, 0, sizeof FranjasMarco);
    ConexionARehacer = NINGUNO;
    ClavesPendientes = 1;
  }
  // The option flags must be cleared here because AsignaClaves only ever raises them; one left on
  // would reach the next test. The member counts go back to zero along with the memory their lists
  // lived in.
  void TearDown() override {
    LiberarMemoria();
    std::memset(MiembrosConexion, 0, sizeof MiembrosConexion);
    UsarProfIndet = UsarAulaIndet = UsarAulasAlter = UsarConexFlex = UsarMarcos = 0;
    MediasHoras = 0;
    ClavesPendientes = 0;
    ConexionARehacer = NINGUNO;
    CerrarIdioma();
  }

  // A subject line typed with these texts.
  static TLineaAsig& Linea(const char* asig, const char* grupo, const char* prof,
                           std::initializer_list<const char*> aulas, const char* sesi,
                           const char* sesicon = "") {
    // Lines are numbered in the order they are added, and tests rely on this when they refer to a
    // line by its index.
    const int32_t i = NumLineas++;
    TLineaAsig& l = LineasAsig[i];
    l = TLineaAsig{};
    l.Id = i;
    // Zero is a real index (the first teacher has IdProf 0), so a key not yet resolved has to hold
    // NINGUNO instead.
    l.IdAsig = l.IdGrupo = l.IdProf = l.IdAula = l.IdActiv = NINGUNO;
    l.NCon = l.NConFlex = l.NivelCon = NINGUNO;
    plat::CopiarCampo(l.Asig, asig);
    plat::CopiarCampo(l.Grup, grupo);
    plat::CopiarCampo(l.Prof, prof);
    int k = 0;
    // An empty text still uses up its slot: {"A1", "", "A2"} fills the first and third classrooms
    // and leaves the second blank. The list must fit in the Aula array.
    for (const char* a : aulas) plat::CopiarCampo(l.Aula[k++], a);
    plat::CopiarCampo(l.Sesi, sesi);
    plat::CopiarCampo(l.SesiCon, sesicon);
    // The reference points into the global table, so callers can go on to set NCon, NConFlex or
    // NivelCon, and can edit the line between two resolutions.
    return l;
  }

  // Copies one entry more than the member count so that the closing -1 is checked too: two members
  // give three values. A connection with no list gives an empty vector, which differs from a list
  // holding just -1.
  static std::vector<int32_t> Lista(int32_t n) {
    std::vector<int32_t> v;
    const int32_t* lista = MiembrosDe(Conexiones[n]);
    if (!lista) return v;
    for (int k = 0; k <= MiembrosConexion[n]; ++k) v.push_back(lista[k]);
    return v;
  }

  // googletest builds a new fixture object for each test, so the recorded history starts empty
  // every time.
  plat::UiDePrueba ui_;
};

}  // namespace

// ---- Laziness, status and cursor ----------------------------------------------

TEST_F(Claves, SecondCallWithoutChangeDoesNothing) {
  Prof("P1");
  Prof("P2");
  TLineaAsig& l = Linea("", "", "P1", {}, "1");
  ASSERT_EQ(AsignaClaves(), 1);
  EXPECT_EQ(ClavesPendientes, 0);
  EXPECT_EQ(l.IdProf, 0);

  // The text now says P2 but the flag stays at 0, so IdProf remaining at 0 proves that the line
  // was not looked at again.
  plat::CopiarCampo(l.Prof, "P2");
  ui_.historialEstado.clear();
  EXPECT_EQ(AsignaClaves(), 1);
  EXPECT_EQ(l.IdProf, 0);  // not resolved again
  EXPECT_TRUE(ui_.historialEstado.empty());

  // With the flag raised, the same text resolves to the second teacher, index 1.
  ClavesPendientes = 1;
  EXPECT_EQ(AsignaClaves(), 1);
  EXPECT_EQ(l.IdProf, 1);
}

TEST_F(Claves, ShowsWorkingAndClearsItWithTheCursor) {
  Linea("", "", "", {}, "1");
  ASSERT_EQ(AsignaClaves(), 1);
  ASSERT_EQ(ui_.historialEstado.size(), 2u);
  EXPECT_EQ(ui_.historialEstado[0], (std::pair<int, std::string>{0, " - Trabajando . . ."}));
  EXPECT_EQ(ui_.historialEstado[1], (std::pair<int, std::string>{0, ""}));
  // A level of zero means each switch to the busy cursor was matched by a switch back.
  EXPECT_EQ(ui_.nivelReloj, 0);
}

// ---- Names and the options they switch on -------------------------------------

TEST_F(Claves, ResolvesNamesAndSwitchesOptionsOn) {
  Asig("MAT");
  Grupo("1A");
  Prof("ANA");
  Aula("A1");
  Aula("A2");
  struct Caso {
    const char* nombre;
    const char* prof;
    std::initializer_list<const char*> aulas;
    int32_t idProf, idAula;
    int32_t profIndet, aulaIndet, aulasAlter;
  };
  // A third classroom counts as an alternative only beside a first one: alone it gives NINGUNO and
  // raises no option. A pattern such as "A*" makes the classroom undetermined without raising
  // UsarAulasAlter. Unknown names give NINGUNO and are not reported as an error.
  const Caso casos[] = {
      {"plain names", "ANA", {"A1"}, 0, 0, 0, 0, 0},
      {"undetermined teacher", "*", {"A1"}, INDETERMINADO, 0, 1, 0, 0},
      {"first and third classroom", "ANA", {"A1", "", "A2"}, 0, INDETERMINADO, 0, 1, 1},
      {"only the third classroom", "ANA", {"", "", "A2"}, 0, NINGUNO, 0, 0, 0},
      {"classroom pattern", "ANA", {"A*"}, 0, INDETERMINADO, 0, 1, 0},
      {"unknown names", "BEA", {"B9"}, NINGUNO, NINGUNO, 0, 0, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    InicializarSolucion(1);
    NumLineas = 0;
    // Without this reset, an option raised by one case would still be on in the next and hide a
    // wrong result.
    UsarProfIndet = UsarAulaIndet = UsarAulasAlter = 0;
    TLineaAsig& l = Linea("MAT", "1A", c.prof, c.aulas, "1");
    ClavesPendientes = 1;
    ASSERT_EQ(AsignaClaves(), 1);
    EXPECT_EQ(l.IdAsig, 0);
    EXPECT_EQ(l.IdGrupo, 0);
    EXPECT_EQ(l.IdProf, c.idProf);
    EXPECT_EQ(l.IdAula, c.idAula);
    EXPECT_EQ(UsarProfIndet, c.profIndet);
    EXPECT_EQ(UsarAulaIndet, c.aulaIndet);
    EXPECT_EQ(UsarAulasAlter, c.aulasAlter);
  }
}

TEST_F(Claves, OptionsAreNeverSwitchedOff) {
  UsarProfIndet = UsarAulaIndet = UsarAulasAlter = UsarConexFlex = 1;
  Linea("", "", "", {}, "1");
  ASSERT_EQ(AsignaClaves(), 1);
  EXPECT_EQ(UsarProfIndet, 1);
  EXPECT_EQ(UsarAulaIndet, 1);
  EXPECT_EQ(UsarAulasAlter, 1);
  EXPECT_EQ(UsarConexFlex, 1);
}

TEST_F(Claves, ActivityIdIsLeftAlone) {
  Asig("MAT");
  TLineaAsig& l = Linea("MAT", "", "", {}, "1");
  // The activity text equals an existing subject name, so any lookup by mistake would find a match
  // and overwrite 1234.
  plat::CopiarCampo(l.Activ, "MAT");
  l.IdActiv = 1234;
  ASSERT_EQ(AsignaClaves(), 1);
  EXPECT_EQ(l.IdActiv, 1234);
}

// ---- Per-line session data ----------------------------------------------------

TEST_F(Claves, DerivesSessionsAndConnectedEntries) {
  struct Caso {
    const char* sesi;
    const char* sesicon;
    std::vector<uint8_t> longitudes;
    std::vector<uint8_t> entradas;
    int32_t numCon, bloques;
  };
  // Lengths are in half hours: "2½" gives 5 and "1" gives 2. The first literal is split because
  // \xBD followed directly by 1 would be read as one longer hex escape. Parentheses join sessions
  // into one block, so "1(11)." has three connected sessions in two blocks, and "(1.1)" has two
  // sessions in one.
  const Caso casos[] = {
      {"2\xBD"
       "1",
       "",
       {5, 2},
       {},
       0,
       0},
      {"111", "1(11).", {2, 2, 2}, {2, '(', 2, 2, ')', '.'}, 3, 2},
      {"21", "2.1", {4, 2}, {4, '.', 2}, 2, 2},
      {"1", "(1.1)", {2}, {'(', 2, '.', 2, ')'}, 2, 1},
      // A session text of more elements than the record holds keeps 14.
      {"11111111111111111", "", std::vector<uint8_t>(14, 2), {}, 0, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.sesi) + " / " + c.sesicon);
    InicializarSolucion(1);
    NumLineas = 0;
    Linea("", "", "", {}, c.sesi, c.sesicon);
    ClavesPendientes = 1;
    ASSERT_EQ(AsignaClaves(), 1);
    const TDatosLinea& d = *DatosLinea(0);
    EXPECT_EQ(d.NumSesiones, static_cast<int32_t>(c.longitudes.size()));
    EXPECT_EQ(std::vector<uint8_t>(d.Longitudes, d.Longitudes + c.longitudes.size()), c.longitudes);
    // A zero must follow the last length, even in the case cut to 14 elements, where this reads
    // index 14.
    EXPECT_EQ(d.Longitudes[c.longitudes.size()], 0);
    EXPECT_EQ(std::vector<uint8_t>(d.EntradasCon, d.EntradasCon + c.entradas.size()), c.entradas);
    EXPECT_EQ(d.EntradasCon[c.entradas.size()], 0);
    EXPECT_EQ(d.NumSesionesCon, c.numCon);
    EXPECT_EQ(d.NumBloquesCon, c.bloques);
    EXPECT_EQ(d.MarcaFlex, 0);
  }
}

TEST_F(Claves, RowNumberIsKeptAndConsumedEntriesAreDerivedAfresh) {
  Linea("", "", "", {}, "11");
  ASSERT_EQ(AsignaClaves(), 1);
  // N has to survive a new resolution, while the lengths are rebuilt from the text: the
  // overwritten first entry returns to 2.
  DatosLinea(0)->N = 17;
  DatosLinea(0)->Longitudes[0] = '*';  // consumed by the session builder
  ClavesPendientes = 1;
  ASSERT_EQ(AsignaClaves(), 1);
  EXPECT_EQ(DatosLinea(0)->N, 17);
  EXPECT_EQ(DatosLinea(0)->Longitudes[0], 2);
}

TEST_F(Claves, TeacherAssignmentRowOfAnUndeterminedLine) {
  const int32_t mat = Asig("MAT");
  Grupo("1A", "ESO", "1");
  for (int r = 0; r < 3; ++r) {
    FilasAsigProf[r].Id = r;
    FilasAsigProf[r].IdAsig = mat;
    plat::CopiarCampo(FilasAsigProf[r].Nivel, "ESO");
  }
  // Row 0 differs from group 1A in Curso, while rows 1 and 2 both fit. The expected result 1 shows
  // that the first matching row wins.
  plat::CopiarCampo(FilasAsigProf[0].Curso, "2");
  plat::CopiarCampo(FilasAsigProf[1].Curso, "1");
  plat::CopiarCampo(FilasAsigProf[2].Curso, "1");
  NumAsigProf = 3;
  Linea("MAT", "1A", "*", {}, "1");
  // The same subject and group, but a blank teacher in place of "*", so no row is searched out for
  // it.
  Linea("MAT", "1A", "", {}, "1");
  Linea("MAT", "9Z", "*", {}, "1");  // no group
  ASSERT_EQ(AsignaClaves(), 1);
  EXPECT_EQ(DatosLinea(0)->FilaAsigProf, 1);
  EXPECT_EQ(DatosLinea(1)->FilaAsigProf, NINGUNO);
  EXPECT_EQ(DatosLinea(2)->FilaAsigProf, NINGUNO);
}

TEST_F(Claves, TimeFrameworkOfTheLine) {
  Grupo("1A");
  Grupos[0].BandaH = 1;
  Linea("", "1A", "", {}, "1");
  Linea("", "", "", {}, "1");
  ASSERT_EQ(AsignaClaves(), 1);
  EXPECT_EQ(DatosLinea(0)->Marco, 0);  // without two frameworks
  // Switching the option alone changes nothing until the lines are resolved again, hence the flag
  // below. The line without a group stays in framework 0.
  UsarMarcos = 1;
  ClavesPendientes = 1;
  ASSERT_EQ(AsignaClaves(), 1);
  EXPECT_EQ(DatosLinea(0)->Marco, 1);
  EXPECT_EQ(DatosLinea(1)->Marco, 0);
}

TEST_F(Claves, SessionsOfTheSubjectForTheGroup) {
  Asig("MAT");
  Asig("LEN");
  Grupo("1A");
  Grupo("1B");
  Linea("MAT", "1A", "", {}, "111");  // 0
  Linea("MAT", "1A", "", {}, "11");   // 1
  Linea("LEN", "1A", "", {}, "1");    // 2
  Linea("MAT", "1B", "", {}, "1");    // 3
  Linea("MAT", "", "", {}, "1111");   // 4: no group
  // Split group: both halves connected once, each with sessions of its own.
  Linea("LEN", "1B", "", {}, "111", "1").NCon = 4;  // 5
  Linea("LEN", "1B", "", {}, "11", "1").NCon = 4;   // 6
  Linea("MAT", "1B", "", {}, "1", "1").NCon = 4;    // 7: another subject in it
  ASSERT_EQ(AsignaClaves(), 1);
  EXPECT_EQ(DatosLinea(0)->SesionesAsigGrupo, 5);
  EXPECT_EQ(DatosLinea(1)->SesionesAsigGrupo, 5);
  EXPECT_EQ(DatosLinea(2)->SesionesAsigGrupo, 1);
  EXPECT_EQ(DatosLinea(3)->SesionesAsigGrupo, 2);
  EXPECT_EQ(DatosLinea(4)->SesionesAsigGrupo, 0);
  // The connected session counts once for both halves, then each half adds what it has outside the
  // connection: 1 + (3 - 1) + (2 - 1) = 4.
  EXPECT_EQ(DatosLinea(5)->SesionesAsigGrupo, 1 + 2 + 1);
  EXPECT_EQ(DatosLinea(6)->SesionesAsigGrupo, 1 + 2 + 1);
  EXPECT_EQ(DatosLinea(7)->SesionesAsigGrupo, 1 + 0);
}

// ---- Connections --------------------------------------------------------------

TEST_F(Claves, LineInTwoConnectionsCountsOnceForEach) {
  Linea("", "", "", {}, "1", "1").NCon = 3;         // 0
  TLineaAsig& l = Linea("", "", "", {}, "1", "1");  // 1
  l.NCon = 5;
  l.NConFlex = 9;
  l.NivelCon = 1;
  Linea("", "", "", {}, "1", "1").NCon = 5;  // 2
  ASSERT_EQ(AsignaClaves(), 1);
  EXPECT_EQ(MiembrosConexion[3], 1);
  EXPECT_EQ(MiembrosConexion[5], 2);
  EXPECT_EQ(MiembrosConexion[9], 1);
  // Members are listed by rising line index and closed by -1, which the count in MiembrosConexion
  // does not include.
  EXPECT_EQ(Lista(5), (std::vector<int32_t>{1, 2, -1}));
  EXPECT_EQ(Lista(9), (std::vector<int32_t>{1, -1}));
  EXPECT_EQ(Conexiones[5].Tipo, CONEX_ORDINARIA);
  EXPECT_EQ(Conexiones[9].Tipo, CONEX_FLEXIBLE);
  EXPECT_EQ(UsarConexFlex, 1);
  // Connection 4 has no members, so it has no list at all, not even one with a lone -1.
  EXPECT_EQ(Lista(4), std::vector<int32_t>{});
  EXPECT_EQ(MiembrosConexion[4], 0);
}

TEST_F(Claves, BuildsAndNumbersTheMatrices) {
  Linea("", "", "", {}, "11", "11").NCon = 2;
  Linea("", "", "", {}, "11", "(11)").NCon = 2;
  ASSERT_EQ(AsignaClaves(), 1);
  const TConexion& cx = Conexiones[2];
  EXPECT_EQ(cx.Filas, 2);
  EXPECT_EQ(cx.Columnas, NumDias * NumHoras);
  EXPECT_EQ(CeldaConexion(2, 0, 0)->Linea, 0);
  EXPECT_EQ(CeldaConexion(2, 1, 1)->Linea, 1);
  EXPECT_EQ(CeldaConexion(2, 1, 1)->AnchoLeccion, 2);
  // Row 2 lies below the two member rows and carries block numbers in Duracion. The "(11)" of the
  // second line ties columns 0 and 1 together, so both read 1; 255 marks a column outside any
  // block.
  EXPECT_EQ(CeldaConexion(2, 2, 0)->Duracion, 1);  // one block of two columns
  EXPECT_EQ(CeldaConexion(2, 2, 1)->Duracion, 1);
  EXPECT_EQ(CeldaConexion(2, 2, 2)->Duracion, 255);
  // The copy taken during the resolution is gone.
  EXPECT_EQ(MatrizDe(ConexionesPrevias[2]), nullptr);
  EXPECT_EQ(ConexionesPrevias[2].Filas, 0);
  EXPECT_EQ(ConexionesPrevias[2].Tipo, 0);
}

TEST_F(Claves, MatricesAndListsOfConnectionsWithoutMembersAreReleased) {
  TLineaAsig& l = Linea("", "", "", {}, "1", "1");
  l.NCon = 6;
  ASSERT_EQ(AsignaClaves(), 1);
  // Checked first, since finding no matrix later would prove nothing if none had been built.
  ASSERT_NE(MatrizDe(Conexiones[6]), nullptr);
  l.NCon = NINGUNO;
  ClavesPendientes = 1;
  ASSERT_EQ(AsignaClaves(), 1);
  EXPECT_EQ(MatrizDe(Conexiones[6]), nullptr);
  EXPECT_EQ(MiembrosDe(Conexiones[6]), nullptr);
  EXPECT_EQ(Conexiones[6].Filas, 0);
  EXPECT_EQ(MiembrosConexion[6], 0);
}

TEST_F(Claves, FixedFlexibleDistributionKeepsItsKind) {
  for (int i = 0; i < 2; ++i) {
    TLineaAsig& l = Linea("", "", "", {}, "1", "1");
    l.NConFlex = 8;
    l.NivelCon = static_cast<int16_t>(i + 1);
  }
  ASSERT_EQ(AsignaClaves(), 1);
  EXPECT_EQ(Conexiones[8].Tipo, CONEX_FLEXIBLE);
  // The fixed kind must outlast a new resolution as long as the members still name the connection
  // in NConFlex.
  Conexiones[8].Tipo = CONEX_FLEXIBLE_FIJA;  // fixed in the distribution window
  ClavesPendientes = 1;
  ASSERT_EQ(AsignaClaves(), 1);
  EXPECT_EQ(Conexiones[8].Tipo, CONEX_FLEXIBLE_FIJA);
  // Members that name it in NCON make it ordinary again.
  LineasAsig[0].NConFlex = LineasAsig[1].NConFlex = NINGUNO;
  LineasAsig[0].NCon = LineasAsig[1].NCon = 8;
  ClavesPendientes = 1;
  ASSERT_EQ(AsignaClaves(), 1);
  EXPECT_EQ(Conexiones[8].Tipo, CONEX_ORDINARIA);
}

TEST_F(Claves, HandArrangementSurvivesUnlessTheConnectionIsRebuilt) {
  Linea("", "", "", {}, "11", "1.1").NCon = 2;
  Linea("", "", "", {}, "11", "11").NCon = 2;
  ASSERT_EQ(AsignaClaves(), 1);
  // By hand: row 1's second lesson moves one column to the right.
  TCeldaConexion* a = CeldaConexion(2, 1, 1);
  TCeldaConexion* b = CeldaConexion(2, 1, 2);
  // Confirms the automatic layout before the swap; otherwise the checks after it could pass by
  // accident.
  ASSERT_EQ(a->Linea, 1);
  ASSERT_EQ(b->Linea, NINGUNO);
  std::swap(*a, *b);
  // The swap moves only the cells, so the block numbers have to be worked out again to match the
  // new columns.
  NumerarBloquesConexion(2);

  ClavesPendientes = 1;
  ASSERT_EQ(AsignaClaves(), 1);
  EXPECT_EQ(CeldaConexion(2, 1, 1)->Linea, NINGUNO);
  EXPECT_EQ(CeldaConexion(2, 1, 2)->Linea, 1);

  // Asks for this one connection to be laid out from its text again, which discards the manual
  // move. The request is used up by the call and returns to NINGUNO.
  ConexionARehacer = 2;
  ClavesPendientes = 1;
  ASSERT_EQ(AsignaClaves(), 1);
  EXPECT_EQ(CeldaConexion(2, 1, 1)->Linea, 1);
  EXPECT_EQ(CeldaConexion(2, 1, 2)->Linea, NINGUNO);
  EXPECT_EQ(ConexionARehacer, NINGUNO);
}

class LimiteMiembros : public Claves, public ::testing::WithParamInterface<int> {};

TEST_P(LimiteMiembros, AtMostOneHundredMembersPerConnection) {
  // A previous resolution with two members.
  Linea("", "", "", {}, "1", "1").NCon = 7;
  Linea("", "", "", {}, "1", "1").NCon = 7;
  ASSERT_EQ(AsignaClaves(), 1);
  ASSERT_EQ(MiembrosConexion[7], 2);
  // Starts at 2 because two members already exist, so the parameter is the total number of
  // members.
  for (int i = 2; i < GetParam(); ++i) Linea("", "", "", {}, "1", "1").NCon = 7;
  ClavesPendientes = 1;
  const int32_t r = AsignaClaves();
  if (GetParam() <= 100) {
    EXPECT_EQ(r, 1);
    EXPECT_TRUE(ui_.mensajes.empty());
    EXPECT_EQ(MiembrosConexion[7], GetParam());
    EXPECT_EQ(Conexiones[7].Filas, GetParam());
    return;
  }
  EXPECT_EQ(r, 0);
  // The flag stays up, so the next call tries again instead of taking the half-done state as
  // finished.
  EXPECT_EQ(ClavesPendientes, 1);
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_EQ(ui_.mensajes[0].texto, "Demasiadas asignaturas conectadas (mas de 100) en conexión 7");
  EXPECT_EQ(ui_.mensajes[0].titulo, "Atención");
  EXPECT_EQ(ui_.mensajes[0].flags, 16);
  // The per-line data is zeroed; the previous lists and matrices stand.
  EXPECT_EQ(DatosLinea(0)->NumSesiones, 0);
  EXPECT_EQ(DatosLinea(0)->NumSesionesCon, 0);
  // Count, list and matrix must all still describe the earlier two members; a new count beside the
  // old list would send readers past its end.
  EXPECT_EQ(MiembrosConexion[7], 2);
  EXPECT_EQ(Lista(7), (std::vector<int32_t>{0, 1, -1}));
  EXPECT_EQ(Conexiones[7].Filas, 2);
  EXPECT_EQ(MatrizDe(ConexionesPrevias[7]), nullptr);
  EXPECT_EQ(ui_.nivelReloj, 0);
}
// The two values sit on either side of the limit: 100 is the last accepted total and 101 the first
// refused.
INSTANTIATE_TEST_SUITE_P(Claves, LimiteMiembros, ::testing::Values(100, 101),
                         ::testing::PrintToStringParamName());

TEST_F(Claves, TranslatedLimitMessageIsFilledSafely) {
  TempDir dir;
  {
    // The enclosing block closes the stream, and so writes the text to disk, before AbrirIdioma
    // reads the file.
    std::ofstream f(dir / "prueba.IDI");
    // Just the first %d takes the connection number, 12. The other marks must come out as plain
    // text, because handing this translation to a printf-style call would read arguments that do
    // not exist.
    f << "[Otros]\nSDemasAsigConect=%s%n too many in %d (%d)\n";
  }
  AbrirIdioma(dir / "prueba.IDI");
  for (int i = 0; i < 101; ++i) Linea("", "", "", {}, "1", "1").NCon = 12;
  EXPECT_EQ(AsignaClaves(), 0);
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_EQ(ui_.mensajes[0].texto, "%s%n too many in 12 (%d)");
}

// ---- Failures to allocate -----------------------------------------------------

TEST_F(Claves, PerLineDataCannotBeAllocated) {
  // Releases the per-line data so that the next resolution has to allocate it and meets the forced
  // failure.
  LiberarDatosLineas();
  Linea("", "", "", {}, "1");
  prueba::FallarReservaDatosLineas();
  EXPECT_EQ(AsignaClaves(), 0);
  EXPECT_EQ(ClavesPendientes, 1);
  EXPECT_EQ(DatosLineas, nullptr);
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_EQ(ui_.mensajes[0].texto, "MEMORIA INSUFICIENTE EN ASIGNACLAV 1");
  EXPECT_EQ(ui_.nivelReloj, 0);
  // The forced failure applies to one allocation, and the flag is still 1, so calling again is
  // enough to recover.
  EXPECT_EQ(AsignaClaves(), 1);  // the next try allocates it
  EXPECT_NE(DatosLineas, nullptr);
}

TEST_F(Claves, MatrixOrMemberListCannotBeAllocated) {
  Linea("", "", "", {}, "1", "1").NCon = 2;
  for (auto fallar : {&prueba::FallarReservaMatriz, &prueba::FallarReservaListaMiembros}) {
    ui_.mensajes.clear();
    // The previous round ended with a successful call, which lowered the flag; without this the
    // second failure would never be reached.
    ClavesPendientes = 1;
    fallar();
    EXPECT_EQ(AsignaClaves(), 0);
    EXPECT_EQ(ClavesPendientes, 1);
    // This failure releases the per-line data as well, unlike the member limit, which leaves it
    // allocated and zeroed.
    EXPECT_EQ(DatosLineas, nullptr);
    ASSERT_EQ(ui_.mensajes.size(), 1u);
    EXPECT_EQ(ui_.mensajes[0].texto, "MEMORIA INSUFICIENTE EN ASIGNACLAV 2");
    EXPECT_EQ(MatrizDe(ConexionesPrevias[2]), nullptr);
    EXPECT_EQ(AsignaClaves(), 1);
    EXPECT_NE(MatrizDe(Conexiones[2]), nullptr);
  }
}

// ---- Time frameworks ----------------------------------------------------------

TEST_F(Claves, NormalisesTheFrameworksAndBuildsTheOverlapTable) {
  UsarMarcos = 1;
  Grupo("1A");
  Grupo("1B");
  Grupos[1].BandaH = 1;
  auto franja = [](int f, int p, const char* inicio, const char* duracion) {
    plat::CopiarCampo(FranjasMarco[f][p].Inicio, inicio);
    plat::CopiarCampo(FranjasMarco[f][p].Duracion, duracion);
  };
  // Checks the tidying of typed values: " 8:30" becomes "08:30", or 8 * 60 + 30 = 510 minutes, and
  // a blank duration becomes 55.
  franja(0, 0, " 8:30", "");
  franja(0, 2, "08:00", "60");
  franja(1, 0, "08:30", "55");
  franja(1, 2, "09:00", "55");
  Linea("", "1A", "", {}, "1");
  ASSERT_EQ(AsignaClaves(), 1);
  EXPECT_STREQ(FranjasMarco[0][0].Inicio, "08:30");
  EXPECT_EQ(FranjasMarco[0][0].InicioMin, 510);
  EXPECT_STREQ(FranjasMarco[0][0].Duracion, "55");
  EXPECT_EQ(FranjasMarco[0][0].DuracionMin, 55);
  EXPECT_EQ(MarcoHorarioEnUso[0], 1);
  // Framework 1 counts as in use although the only line belongs to 1A, which is in framework 0.
  EXPECT_EQ(MarcoHorarioEnUso[1], 1);
  // Indexes are framework, framework, position, position. Slot 2 of framework 0 runs from minute
  // 480 to 540 and slot 0 of framework 1 from 510, so they overlap; a slot starting at 540 does
  // not. Each pair is also stored with its sides exchanged.
  EXPECT_EQ(SolapeMarcos[0][1][2][0], 1);  // 08:30 starts inside 08:00-09:00
  EXPECT_EQ(SolapeMarcos[1][0][0][2], 1);
  EXPECT_EQ(SolapeMarcos[0][1][2][2], 0);  // 09:00 only touches its end
  EXPECT_EQ(SolapeMarcos[1][0][2][2], 0);
}

TEST_F(Claves, WithoutFrameworksSessionsOverlapOnlyAtTheSameStart) {
  Linea("", "", "", {}, "1");
  ASSERT_EQ(AsignaClaves(), 1);
  EXPECT_EQ(MarcoHorarioEnUso[1], 0);
  Sesiones[0].Marco = 0;
  Sesiones[1].Marco = 1;  // ignored without two frameworks
  const struct {
    // These are positions, not session numbers: sessions 0 and 1 are reused for each case. Even
    // neighbouring positions 0 and 1 do not overlap.
    int32_t a, b;
    bool solapan;
  } casos[] = {{0, 0, true}, {0, 1, false}, {3, 3, true}, {12, 14, false}};
  for (const auto& c : casos) {
    Sesiones[0].Posicion = c.a;
    Sesiones[1].Posicion = c.b;
    EXPECT_EQ(SesionesSolapadas(0, 1), c.solapan) << c.a << " " << c.b;
  }
}

}  // namespace prueba_claves
