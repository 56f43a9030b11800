/*
 * Exercises the life of the model's global tables: reserving them, the two resets, bounded access,
 * and release. InicializarDatos clears the timetable data and InicializarSolucion the sessions and
 * what is being edited; both empty the occupancy grids. Other tests build small rings of sessions,
 * half-hour positions and free texts directly in the tables and check the functions that read
 * them. Since all this state is global, the fixture reserves and frees around each of its tests,
 * and tests that change plain settings put them back themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "model/K.h"
#include "platform/ui/UiSinPantalla.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_memoria {

namespace {

// Gives each test freshly reserved tables. The UI double is a member, so it already exists when
// SetUp reserves memory and is still there when TearDown frees it.
class Modelo : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes gtest skip the test body, which would otherwise index tables that
    // were never reserved.
    ASSERT_EQ(ReservarMemoria(), 1);
    InicializarSolucion(1);
  }
  void TearDown() override {
    LiberarMemoria();
    SolucionCargada = 0;
  }
  // A ring of sessions a -> b -> ... -> a.
  static void Anillo(std::initializer_list<int> miembros) {
    const int* v = miembros.begin();
    const int n = static_cast<int>(miembros.size());
    // The modulo closes the ring: with {10, 11, 12, 13}, k = 3 gives v[0], so 13 links back to 10.
    // A single member would link to itself.
    for (int k = 0; k < n; ++k) Sesiones[v[k]].Siguiente = v[(k + 1) % n];
  }
  plat::UiDePrueba ui_;
};

}  // namespace

TEST_F(Modelo, ReserveSetsWeekAndResetsData) {
  EXPECT_EQ(NumDias, 5);
  EXPECT_EQ(NumHoras, 6);
  EXPECT_EQ(MaxHorasDia, 5);
  EXPECT_EQ(MinHorasDia, 2);
  // Records past MaxNomAsig are spare ones, and they are reset too.
  EXPECT_EQ(NomAsig[MaxNomAsig + 4].Id, NINGUNO);
  for (TEntidad* arr : {Profes, Grupos, Aulas}) {
    EXPECT_EQ(arr[999].Id, NINGUNO);
    EXPECT_EQ(arr[999].Marcas[0], '.');
    EXPECT_EQ(arr[999].Marcas[279], '.');
    // Fatal, since the checks after the loop index into these grids.
    ASSERT_NE(Ocupacion(&arr[999]), nullptr);
  }
  // The last cell of a room's grid. Rooms have CapasAula layers of PosicionesSemana cells, while
  // teachers and groups have NumMarcos layers.
  EXPECT_EQ(Ocupacion(&Aulas[999])[CapasAula * PosicionesSemana - 1], -1);
  EXPECT_EQ(Ocupacion(&Profes[0])[NumMarcos * PosicionesSemana - 1], -1);
  // The auxiliary entity lies outside the three tables, so it has no grid.
  EXPECT_EQ(Ocupacion(EntidadAuxiliar), nullptr);
  EXPECT_EQ(CapasOcupacion(&Aulas[3]), CapasAula);
  EXPECT_EQ(CapasOcupacion(&Grupos[3]), NumMarcos);
  const TLineaAsig* l = LineaAsig(0);
  EXPECT_EQ(l->IdProf, NINGUNO);
  EXPECT_EQ(l->NCon, NINGUNO);
  EXPECT_EQ(l->NivelCon, NINGUNO);
  EXPECT_EQ(l->Marcas[100], '.');
  EXPECT_EQ(FilasAsigProf[0].IdProf[9], NINGUNO);
  EXPECT_EQ(LineasDepart[0].IdAsig, NINGUNO);
  EXPECT_EQ(Conciertos[104].Id, NINGUNO);
  EXPECT_EQ(Comentarios[0].IdEntidad, NINGUNO);
  EXPECT_EQ(HistoriaDeshacer->Pasos[999].Paso, -1);
  EXPECT_FALSE(ui_.botonDeshacer);
  EXPECT_EQ(Conexiones[5].ColorFondo, ColorIndice(5));
  EXPECT_EQ(Conexiones[5].EstiloFondo, 5);
}

// The data reset must leave alone the week's shape, the sessions and the free texts. Each kept or
// cleared field first gets a value that differs from its reset state, so an untouched field can be
// told from a cleared one.
TEST_F(Modelo, DataResetKeepsWeekSessionsAndFreeTexts) {
  NumDias = 7;
  NumHoras = 20;
  Cortes[0] = 3;
  MediasHoras = 1;
  NumLineas = 10;
  NumProfes = 4;
  Profes[2].Id = 2;
  Ocupacion(&Profes[2])[5] = 17;
  Sesiones[17].Linea = 3;
  TextosLibres[0].Posicion = 4;
  MarcoHorarioEnUso[1] = 1;
  // The test keeps no copy of these two pointers, so the blocks belong to the model from here on.
  MiembrosDe(Conexiones[3]) = static_cast<int32_t*>(std::malloc(16));
  MatrizDe(ConexionesPrevias[3]) = static_cast<TCeldaConexion*>(std::malloc(48));
  Conexiones[3].Filas = 2;

  InicializarDatos();

  EXPECT_EQ(NumDias, 7);
  EXPECT_EQ(NumHoras, 20);
  EXPECT_EQ(Cortes[0], 3);
  EXPECT_EQ(MediasHoras, 1);
  EXPECT_EQ(NumLineas, 0);
  EXPECT_EQ(NumProfes, 0);
  EXPECT_EQ(Profes[2].Id, NINGUNO);
  EXPECT_EQ(Ocupacion(&Profes[2])[5], -1);
  EXPECT_EQ(Sesiones[17].Linea, 3);
  EXPECT_EQ(TextosLibres[0].Posicion, 4);
  EXPECT_EQ(MarcoHorarioEnUso[1], 0);
  EXPECT_EQ(MiembrosDe(Conexiones[3]), nullptr);
  EXPECT_EQ(MatrizDe(ConexionesPrevias[3]), nullptr);
  EXPECT_EQ(Conexiones[3].Filas, 0);
  // The reset has just been shown to keep these settings, so the test restores them by hand.
  NumDias = 5;
  NumHoras = 6;
  Cortes[0] = 0;
  MediasHoras = 0;
}

TEST_F(Modelo, SolutionResetGivesTheDocumentedSessionRecord) {
  Sesiones[5].Posicion = 12;
  Sesiones[5].Flags = 3;
  Sesiones[5].Siguiente = 9;
  UltimaSesion = 40;
  // Layer 9, position 3 of room 1: a cell's offset is its layer times PosicionesSemana plus its
  // position.
  Ocupacion(&Aulas[1])[9 * PosicionesSemana + 3] = 5;
  FilasAsigProf[2].GruposTomados[4] = 3;
  SesionActual = 4;
  SesionEditada = 6;
  TextoActual = 2;
  TextoEditado = 7;
  TextoLibreEditado.Posicion = 3;
  TextosLibres[7].Posicion = 3;

  InicializarSolucion(0);

  const TSesion& s = Sesiones[5];
  EXPECT_EQ(s.Linea, NINGUNO);
  EXPECT_EQ(s.AulaAsignada, NINGUNO);
  EXPECT_EQ(s.FilaAsigProf, 0);
  EXPECT_EQ(s.Siguiente, 0);
  EXPECT_EQ(s.Posicion, 0);  // only the session builder sets -1
  EXPECT_EQ(s.Flags, 0);
  EXPECT_EQ(s.NCon, NINGUNO);
  EXPECT_EQ(s.FilaMatriz, SIN_FILA);
  EXPECT_EQ(s.AnchoLeccion, 1);
  EXPECT_EQ(s.IdBloque, NINGUNO);
  EXPECT_EQ(UltimaSesion, 0);
  EXPECT_EQ(Ocupacion(&Aulas[1])[9 * PosicionesSemana + 3], -1);
  EXPECT_EQ(FilasAsigProf[2].GruposTomados[4], 0);
  // A paste after the reset must find nothing stored.
  EXPECT_EQ(SesionActual, -1);
  EXPECT_EQ(SesionEditada, -1);
  EXPECT_EQ(TextoActual, -1);
  EXPECT_EQ(TextoEditado, -1);
  EXPECT_EQ(TextoLibreEditado.Posicion, -1);
  EXPECT_EQ(TextosLibres[7].Posicion, 3);  // flag 0 keeps free texts

  // Flag 1 clears the free texts as well, including the one that flag 0 has just kept.
  InicializarSolucion(1);
  EXPECT_EQ(TextosLibres[7].Posicion, -1);
  EXPECT_EQ(TextosLibres[7].Prof, NINGUNO);
}

// Both resets empty every cell of the three occupancy tables, their first
// and last included, and nothing else.
TEST_F(Modelo, ResetsEmptyEveryOccupancyCell) {
  struct Tabla {
    int32_t* celdas;
    std::size_t n;
  };
  const Tabla tablas[] = {
      {OcupacionProfes, std::size_t{MaxProfes} * NumMarcos * PosicionesSemana},
      {OcupacionGrupos, std::size_t{MaxGrupos} * NumMarcos * PosicionesSemana},
      {OcupacionAulas, std::size_t{MaxAulas} * CapasAula * PosicionesSemana},
  };
  // Marks the first, middle and last cell of each table, so a reset that stops short or starts
  // late is noticed. The teacher's id tells the two resets apart: only the data reset clears it.
  const auto llenar = [&tablas] {
    for (const Tabla& t : tablas) t.celdas[0] = t.celdas[t.n / 2] = t.celdas[t.n - 1] = 7;
    Profes[3].Id = 12;
  };
  // Scans whole tables rather than just the marked cells.
  const auto vacias = [&tablas] {
    for (const Tabla& t : tablas)
      for (std::size_t k = 0; k < t.n; ++k)
        if (t.celdas[k] != VACIO) return false;
    return true;
  };
  llenar();
  InicializarSolucion(0);
  EXPECT_TRUE(vacias());
  EXPECT_EQ(Profes[3].Id, 12);  // the solution reset keeps the data
  // Filled again because the solution reset has already emptied the grids; without this the data
  // reset would pass without doing anything.
  llenar();
  InicializarDatos();
  EXPECT_TRUE(vacias());
  EXPECT_EQ(Profes[3].Id, NINGUNO);
  // Compares the full width of the field, so a single byte other than '.' fails.
  EXPECT_EQ(std::memcmp(Profes[3].Marcas, std::string(sizeof Profes[3].Marcas, '.').data(),
                        sizeof Profes[3].Marcas),
            0);
}

TEST_F(Modelo, AccessorsReturnNullOutsideTheCapacity) {
  EXPECT_EQ(Sesion(20000), nullptr);
  EXPECT_EQ(Sesion(-1), nullptr);
  EXPECT_NE(Sesion(19999), nullptr);
  NumLineas = 10;
  // The limit is the capacity, 10000 lines, even though NumLineas is only 10.
  EXPECT_EQ(LineaAsig(9999), &LineasAsig[9999]);  // counts are not looked at
  EXPECT_EQ(LineaAsig(10000), nullptr);
  EXPECT_EQ(TextoLibre(3000), nullptr);
  EXPECT_NE(TextoLibre(2999), nullptr);
  EXPECT_EQ(DatosLinea(0), nullptr);  // not allocated yet
}

TEST_F(Modelo, ConnectionCellBounds) {
  EXPECT_EQ(CeldaConexion(4, 0, 0), nullptr);  // no matrix
  TConexion& c = Conexiones[4];
  c.Filas = 2;
  c.Columnas = 3;
  // Two rows plus the summary row, by three columns. Cells are stored row by row, so (2, 2) is at
  // 2 * 3 + 2 = 8, the last one.
  MatrizDe(c) = static_cast<TCeldaConexion*>(std::calloc(3 * 3, sizeof(TCeldaConexion)));
  EXPECT_EQ(CeldaConexion(4, 0, 0), MatrizDe(c));
  EXPECT_EQ(CeldaConexion(4, 2, 2), MatrizDe(c) + 8);  // summary row
  EXPECT_EQ(CeldaConexion(4, 3, 0), nullptr);
  EXPECT_EQ(CeldaConexion(4, 0, 3), nullptr);
  EXPECT_EQ(CeldaConexion(4, -1, 0), nullptr);
  EXPECT_EQ(CeldaConexion(4, 0, -1), nullptr);
  EXPECT_EQ(CeldaConexion(-1, 0, 0), nullptr);
  EXPECT_EQ(CeldaConexion(1000, 0, 0), nullptr);
}

// A session whose Linea is NINGUNO is a placeholder, which both walkers pass over. The last
// session is the last real one met going round from the start; the first is the one with the
// smallest ColumnaBloque + PosicionLeccion.
TEST_F(Modelo, RingWalkers) {
  // Alone: itself.
  Sesiones[0].Linea = 1;
  Sesiones[0].Siguiente = 0;
  EXPECT_EQ(UltimaSesionConexion(0), 0);
  EXPECT_EQ(PrimeraSesionConexion(0), 0);
  EXPECT_EQ(UltimaSesionConexion(-3), -1);
  EXPECT_EQ(PrimeraSesionConexion(-3), -1);

  // 10 -> 11 -> 12 -> 13 -> 10; 13 is a placeholder.
  Anillo({10, 11, 12, 13});
  const struct {
    // The sums are 3 for session 10 and 1 for both 11 and 12. A tie keeps the one met first, so
    // starting at 10 gives 11, while starting at 12 gives 12 itself.
    int s, linea, col, pos;
  } m[] = {{10, 5, 2, 1}, {11, 6, 0, 1}, {12, 7, 1, 0}, {13, NINGUNO, 0, 0}};
  for (const auto& x : m) {
    Sesiones[x.s].Linea = x.linea;
    Sesiones[x.s].ColumnaBloque = static_cast<int16_t>(x.col);
    Sesiones[x.s].PosicionLeccion = static_cast<int16_t>(x.pos);
  }
  EXPECT_EQ(UltimaSesionConexion(10), 12);  // last real one walked
  EXPECT_EQ(UltimaSesionConexion(13), 12);
  EXPECT_EQ(PrimeraSesionConexion(10), 11);  // 0+1 ties 1+0: first walked
  EXPECT_EQ(PrimeraSesionConexion(12), 12);

  // No real member: the session itself.
  Anillo({20, 21});
  Sesiones[20].Linea = Sesiones[21].Linea = NINGUNO;
  EXPECT_EQ(UltimaSesionConexion(21), 21);
  EXPECT_EQ(PrimeraSesionConexion(21), 21);
}

// The walk normally ends on returning to its start. Here 31 links to itself and 30 is never
// reached again, so the walk needs another way to stop and still has to give the last real session
// it met.
TEST_F(Modelo, BrokenRingDoesNotHang) {
  Sesiones[30].Linea = 1;
  Sesiones[30].Siguiente = 31;
  Sesiones[31].Linea = 2;
  Sesiones[31].Siguiente = 31;  // never back to 30
  EXPECT_EQ(UltimaSesionConexion(30), 31);
  Sesiones[31].Siguiente = 50000;  // out of range
  EXPECT_EQ(UltimaSesionConexion(30), 31);
}

// The result names where half hours were found: 0 nowhere, 1 in the texts of the lines, 2 in
// placed sessions, 3 in free texts. Each cause is removed before the next is set up, so a result
// can't come from an earlier one.
TEST_F(Modelo, HalfHourUse) {
  EXPECT_EQ(UsaMediasHoras(), 0);
  NumLineas = 3;
  // Byte 0xBD is the one-half sign in Latin-1.
  plat::CopiarCampo(LineasAsig[2].NHoras, "1\xBD");
  EXPECT_EQ(UsaMediasHoras(), 1);  // even with no session
  LineasAsig[2].NHoras[0] = 0;
  plat::CopiarCampo(LineasAsig[1].SesiCon, "(1\xBD)");
  EXPECT_EQ(UsaMediasHoras(), 1);
  LineasAsig[1].SesiCon[0] = 0;

  SolucionCargada = 1;
  // The bound is inclusive: session 2 is the one that decides the results below.
  UltimaSesion = 2;
  // An unplaced session is skipped; -1 must not count as an odd position.
  Sesiones[0].Posicion = -1;
  // Six hours make 12 half-hour positions a day, and even ones fall on the hour.
  Sesiones[1].Posicion = 12 + 4;  // day 1, even
  EXPECT_EQ(UsaMediasHoras(), 0);
  Sesiones[2].Posicion = 12 + 5;  // day 1, odd
  EXPECT_EQ(UsaMediasHoras(), 2);
  Sesiones[2].Posicion = 4;

  // Half-hour units are judged by their lesson's start and length: the
  // second half of an hour that starts on the hour is no half-hour use.
  const struct {
    int32_t posicion;
    int16_t leccion, ancho;
    // A lesson starts at posicion - leccion and lasts ancho half hours. 17 - 1 = 16 is on the hour
    // with width 2, so no use; 18 - 1 = 17 starts on a half hour; 16 with width 1 ends on one; 19
    // - 3 = 16 with width 4 is whole again.
    int uso;
  } unidades[] = {{12 + 5, 1, 2, 0}, {12 + 6, 1, 2, 2}, {12 + 4, 0, 1, 2}, {12 + 7, 3, 4, 0}};
  for (const auto& u : unidades) {
    SCOPED_TRACE(u.posicion);
    Sesiones[2].Linea = 1;
    Sesiones[2].Duracion = 1;
    Sesiones[2].Posicion = u.posicion;
    Sesiones[2].PosicionLeccion = u.leccion;
    Sesiones[2].AnchoLeccion = u.ancho;
    EXPECT_EQ(UsaMediasHoras(), u.uso);
  }
  // Back on the hour, so that the free text is the only possible cause of the next result.
  Sesiones[2].Posicion = 4;
  Sesiones[2].PosicionLeccion = 0;

  TextosLibres[3].Posicion = 7;
  TextosLibres[3].Prof = NINGUNO;
  TextosLibres[3].Grupo = NINGUNO;
  TextosLibres[3].Aula = NINGUNO;
  EXPECT_EQ(UsaMediasHoras(), 3);

  // A free text outside the week is freed during the test.
  TextosLibres[3].Posicion = 61;
  // Five days of 12 positions run from 0 to 59, so 61 is dropped instead of being counted as an
  // odd position.
  EXPECT_EQ(UsaMediasHoras(), 0);
  EXPECT_EQ(TextosLibres[3].Posicion, -1);
  // Freeing the text changes the solution, so a function that seems only to ask a question also
  // sets this flag.
  EXPECT_EQ(SolucionModificada, 1);
  SolucionModificada = 0;
}

TEST_F(Modelo, FreeTextsOnOccupiedCellsAreFreed) {
  TextosLibres[0].Posicion = 3;
  TextosLibres[0].Prof = 2;
  TextosLibres[0].Grupo = INDETERMINADO;  // names no grid
  TextosLibres[0].Aula = NINGUNO;
  TextosLibres[1] = TextosLibres[0];
  TextosLibres[1].Posicion = 4;
  // Occupies position 3 of teacher 2 with session 8. The two texts differ only in position, so
  // just the one at 3 collides and is freed, while the one at 4 stays.
  Ocupacion(&Profes[2])[3] = 8;
  DepurarTextosLibres();
  EXPECT_EQ(TextosLibres[0].Posicion, -1);
  EXPECT_EQ(TextosLibres[1].Posicion, 4);
  SolucionModificada = 0;
}

// Uses no fixture, because SetUp would already have reserved the tables.
TEST(ReservarMemoria, FailureAtAnyStepFreesEverything) {
  // The reservation has 23 steps that can fail, and step 24 below proves there are no more. Both
  // numbers must follow if a step is added or removed.
  for (int paso = 1; paso <= 23; ++paso) {
    prueba::FallarReservaEnPaso(paso);
    EXPECT_EQ(ReservarMemoria(), 0) << paso;
    EXPECT_EQ(LineasAsig, nullptr) << paso;
    EXPECT_EQ(Sesiones, nullptr) << paso;
    EXPECT_EQ(Aulas, nullptr) << paso;
    EXPECT_EQ(OcupacionAulas, nullptr) << paso;
    EXPECT_EQ(HistoriaDeshacer, nullptr) << paso;
  }
  prueba::FallarReservaEnPaso(24);  // past the last step: succeeds
  EXPECT_EQ(ReservarMemoria(), 1);
  prueba::FallarReservaEnPaso(0);
  LiberarMemoria();
  LiberarMemoria();  // twice is harmless
  EXPECT_EQ(Profes, nullptr);
}

// The tables a reset puts back whole: every record written, wherever it
// lies, reads as reset afterwards, again after a second round of writes,
// and the spare records past what a reset covers keep what they hold.
TEST_F(Modelo, ResetsPutBackEveryWrittenRecordAndKeepTheSpareOnes) {
  const int ultimaCeldaAula = MaxAulas * CapasAula * PosicionesSemana - 1;
  // The second round catches a reset that works only on freshly reserved tables. Adding vuelta to
  // some values makes them differ between rounds, so a leftover from the first can't pass for the
  // second.
  for (int vuelta = 0; vuelta < 2; ++vuelta) {
    SCOPED_TRACE(vuelta);
    for (int i : {0, MaxSesiones / 2, MaxSesiones - 1}) Sesiones[i].Linea = 5 + vuelta;
    // The spare line records are covered by the reset, unlike the spare sessions, where it stops
    // at MaxSesiones.
    for (int i : {0, MaxLineas / 3, MaxLineas + ReservaExtra - 1}) LineasAsig[i].IdProf = 8;
    for (TEntidad* arr : {Profes, Grupos, Aulas})
      for (int i : {0, 500, 999}) {
        arr[i].Id = i;
        arr[i].Marcas[7] = 'X';
      }
    OcupacionProfes[0] = 3;
    OcupacionGrupos[MaxGrupos * NumMarcos * PosicionesSemana - 1] = 4;
    OcupacionAulas[ultimaCeldaAula] = 5;
    NomAsig[MaxNomAsig + ReservaExtra - 1].Id = 6;
    FilasAsigProf[MaxAsigProf].IdProf[9] = 7;
    LineasDepart[3].IdAsig = 8;
    // The reset covers one comment for each teacher, group and room; this is the last of them.
    Comentarios[MaxProfes + MaxGrupos + MaxAulas - 1].IdEntidad = 9;
    TextosLibres[MaxTextosLibres - 1].Posicion = 10;
    // Past what the resets cover.
    Sesiones[MaxSesiones + ReservaExtra - 1].Linea = 77 + vuelta;
    Comentarios[MaxComentarios - 1].IdEntidad = 55 + vuelta;

    // Flag 1 is needed for the free text written above to be cleared, as the data reset keeps free
    // texts.
    InicializarSolucion(1);
    InicializarDatos();

    for (int i : {0, MaxSesiones / 2, MaxSesiones - 1}) {
      EXPECT_EQ(Sesiones[i].Linea, NINGUNO) << i;
      EXPECT_EQ(Sesiones[i].AnchoLeccion, 1) << i;
      EXPECT_EQ(Sesiones[i].FilaMatriz, SIN_FILA) << i;
    }
    for (int i : {0, MaxLineas / 3, MaxLineas + ReservaExtra - 1}) {
      EXPECT_EQ(LineasAsig[i].IdProf, NINGUNO) << i;
      EXPECT_EQ(LineasAsig[i].Marcas[PosicionesSemana - 1], '.') << i;
      EXPECT_EQ(LineasAsig[i].Sesi[0], 0) << i;
    }
    for (TEntidad* arr : {Profes, Grupos, Aulas})
      for (int i : {0, 500, 999}) {
        EXPECT_EQ(arr[i].Id, NINGUNO) << i;
        EXPECT_EQ(arr[i].Marcas[7], '.') << i;
        EXPECT_EQ(arr[i].MaxHDia, 0) << i;
      }
    EXPECT_EQ(OcupacionProfes[0], VACIO);
    EXPECT_EQ(OcupacionGrupos[MaxGrupos * NumMarcos * PosicionesSemana - 1], VACIO);
    EXPECT_EQ(OcupacionAulas[ultimaCeldaAula], VACIO);
    // This cell is never written here; it checks that the middle of the table still reads as empty
    // and not as zero.
    EXPECT_EQ(OcupacionAulas[ultimaCeldaAula / 2], VACIO);
    EXPECT_EQ(NomAsig[MaxNomAsig + ReservaExtra - 1].Id, NINGUNO);
    EXPECT_EQ(FilasAsigProf[MaxAsigProf].IdProf[9], NINGUNO);
    EXPECT_EQ(LineasDepart[3].IdAsig, NINGUNO);
    EXPECT_EQ(Comentarios[MaxProfes + MaxGrupos + MaxAulas - 1].IdEntidad, NINGUNO);
    EXPECT_EQ(TextosLibres[MaxTextosLibres - 1].Posicion, -1);
    EXPECT_EQ(TextosLibres[MaxTextosLibres - 1].Prof, NINGUNO);
    EXPECT_EQ(Sesiones[MaxSesiones + ReservaExtra - 1].Linea, 77 + vuelta);
    EXPECT_EQ(Comentarios[MaxComentarios - 1].IdEntidad, 55 + vuelta);
  }
}

namespace {

int ArchivosAbiertos() {
  int n = 0;
  // Reading the directory opens a descriptor of its own, which is listed too. It adds one to each
  // count, so comparing two counts stays valid. The path exists on Linux.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

}  // namespace

// The memory behind the tables is given back whole, whether a reservation
// succeeds or fails half way.
TEST(ReservarMemoria, ReservationsLeaveNothingOpen) {
  // Taken before any reservation in this test, as the baseline for the final count.
  const int antes = ArchivosAbiertos();
  // Repeated so that a descriptor left open by each cycle would add up. The solution reset writes
  // to the tables before they are released.
  for (int vez = 0; vez < 3; ++vez) {
    ASSERT_EQ(ReservarMemoria(), 1);
    InicializarSolucion(1);
    LiberarMemoria();
  }
  // Failures at different depths leave different numbers of tables to undo.
  for (int paso : {8, 12, 20}) {
    prueba::FallarReservaEnPaso(paso);
    EXPECT_EQ(ReservarMemoria(), 0) << paso;
  }
  prueba::FallarReservaEnPaso(0);
  EXPECT_EQ(ArchivosAbiertos(), antes);
}

}  // namespace prueba_memoria
