#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "model/Colocar.h"
#include "model/Regenerar.h"
#include "platform/text/Texto.h"
#include "solutions/Deshacer.h"
#include "tests/EscuelaEdicion.h"

namespace {

using edicion::EscuelaEdicion;

class Deshacer : public EscuelaEdicion {
 protected:
  // A cut as the frame records it: one entry, new slot -1.
  static void Cortar(int32_t s) {
    const int32_t antes = Sesiones[s].Posicion;
    QuitarSesion(s);
    ASSERT_GT(EmpezarCambio(1), 0);
    ASSERT_GT(AnotarCambio(1, s, -1, -1, antes), 0);
    CerrarCambio();
  }
  // A paste or a move of ring s to `slot`, recorded as one step.
  static void Mover(int32_t s, int32_t slot) {
    const int32_t antes = Sesiones[s].Posicion;
    QuitarSesion(s);
    ASSERT_EQ(PonerSesion(s, slot), 1);
    ASSERT_GT(EmpezarCambio(1), 0);
    AnotarCambio(2, s, -1, slot, antes);
    CerrarCambio();
  }
  // A move of ring s to `slot` that gives its lesson another classroom (a
  // lesson of several classrooms), recorded with the choice.
  static void MoverEligiendo(int32_t s, int32_t slot, int32_t aula) {
    const TElecciones elecciones = EleccionesActuales();
    const int32_t antes = Sesiones[s].Posicion;
    QuitarSesion(s);
    Sesiones[s].AulaElegida = aula;
    ASSERT_EQ(PonerSesion(s, slot), 1);
    ASSERT_GT(EmpezarCambio(1), 0);
    AnotarCambio(2, s, -1, slot, antes);
    ASSERT_TRUE(AnotarElecciones(elecciones));
    CerrarCambio();
  }
  // Makes s a lesson of several classrooms (its line names any "A*"),
  // placed at `slot` in `aula`.
  static void ConAlternativas(int32_t s, int32_t slot, int32_t aula) {
    QuitarSesion(s);
    std::snprintf(LineasAsig[Sesiones[s].Linea].Aula[0], sizeof LineasAsig[0].Aula[0], "%s", "A*");
    Sesiones[s].Aula = INDETERMINADO;
    Sesiones[s].AulaElegida = aula;
    ASSERT_EQ(PonerSesion(s, slot), 1);
  }
  static int32_t Aula(const char* abrev) {
    for (int32_t a = 0; a < NumAulas; ++a)
      if (plat::TextoCampo(Aulas[a].Abrev) == abrev) return a;
    ADD_FAILURE() << abrev;
    return 0;
  }
  // What an undo gives back: every lesson's start, classroom and teacher.
  static std::vector<std::array<int32_t, 3>> Estado() {
    std::vector<std::array<int32_t, 3>> e;
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      e.push_back({Sesiones[s].Posicion, AulaSesion(&Sesiones[s]), ProfesorSesion(&Sesiones[s])});
    return e;
  }
  static const THistoriaDeshacer& H() { return *HistoriaDeshacer; }
  void Botones(bool deshacer, bool rehacer) {
    EXPECT_EQ(ui_.botonDeshacer, deshacer);
    EXPECT_EQ(ui_.botonRehacer, rehacer);
    EXPECT_EQ(HayDeshacer(), deshacer);
    EXPECT_EQ(HayRehacer(), rehacer);
  }
};

TEST_F(Deshacer, AnEmptyHistoryHasNothingToReplay) {
  EXPECT_EQ(H().SiguientePaso, 1);
  EXPECT_EQ(H().Posicion, 0);
  EXPECT_EQ(DeshacerPaso(), 0);
  EXPECT_EQ(RehacerPaso(), 0);
  Botones(false, false);
}

TEST_F(Deshacer, ACutComesBackAndGoesAgain) {
  const int32_t s = SesionDe(3);
  Colocar(3, 0, 1, 2);
  Cortar(s);
  EXPECT_EQ(H().Posicion, 1);
  EXPECT_EQ(H().SiguientePaso, 2);
  Botones(true, false);
  EXPECT_EQ(H().Pasos[0].TipoHorario, 1);

  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(Sesiones[s].Posicion, Hora(1, 2));
  Botones(false, true);
  ASSERT_EQ(RehacerPaso(), 1);
  EXPECT_EQ(Sesiones[s].Posicion, -1);
  EXPECT_EQ(CeldasDe(s), 0);
  Botones(true, false);
  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(Sesiones[s].Posicion, Hora(1, 2));
  SinChoques();
}

TEST_F(Deshacer, APasteOfAnUnplacedLessonIsUndoneAndRedone) {
  const int32_t s = SesionDe(1);
  Mover(s, Hora(2, 3));
  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(Sesiones[s].Posicion, -1);
  EXPECT_EQ(CeldasDe(s), 0);
  ASSERT_EQ(RehacerPaso(), 1);
  EXPECT_EQ(Sesiones[s].Posicion, Hora(2, 3));
  SinChoques();
}

TEST_F(Deshacer, LessonsExchangedByOneChangeFindTheirCellsFree) {
  const int32_t a = SesionDe(0, 0), b = SesionDe(0, 1);
  Colocar(0, 0, 0, 0);
  Colocar(0, 1, 0, 1);
  // One step, two entries: a and b swap their cells.
  QuitarSesion(a);
  QuitarSesion(b);
  ASSERT_EQ(PonerSesion(a, Hora(0, 1)), 1);
  ASSERT_EQ(PonerSesion(b, Hora(0, 0)), 1);
  ASSERT_GT(EmpezarCambio(2), 0);
  AnotarCambio(2, a, -1, Hora(0, 1), Hora(0, 0));
  AnotarCambio(2, b, -1, Hora(0, 0), Hora(0, 1));
  CerrarCambio();
  EXPECT_EQ(H().Pasos[0].Paso, H().Pasos[1].Paso);

  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(Sesiones[a].Posicion, Hora(0, 0));
  EXPECT_EQ(Sesiones[b].Posicion, Hora(0, 1));
  ASSERT_EQ(RehacerPaso(), 1);
  EXPECT_EQ(Sesiones[a].Posicion, Hora(0, 1));
  EXPECT_EQ(Sesiones[b].Posicion, Hora(0, 0));
  SinChoques();
}

TEST_F(Deshacer, AConnectionRingMovesWhole) {
  const int32_t rel = SesionDe(4), val = SesionDe(5);
  Mover(rel, Hora(3, 0));
  EXPECT_EQ(Sesiones[val].Posicion, Hora(3, 0));
  Mover(val, Hora(4, 5));
  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(Sesiones[rel].Posicion, Hora(3, 0));
  EXPECT_EQ(Sesiones[val].Posicion, Hora(3, 0));
  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(Sesiones[rel].Posicion, -1);
  EXPECT_EQ(Sesiones[val].Posicion, -1);
  SinChoques();
}

// The steps in force and undone after a series of changes and replays.
struct Serie {
  const char* nombre;
  int cambios;
  int deshacer;
  int rehacer;
  int32_t posicion;
  bool botonDeshacer, botonRehacer;
};

class SerieDeshacer : public Deshacer, public ::testing::WithParamInterface<Serie> {};

TEST_P(SerieDeshacer, PositionAndButtons) {
  const Serie& c = GetParam();
  const int32_t s = SesionDe(3);
  for (int k = 0; k < c.cambios; ++k) Mover(s, Hora(k, 0));
  for (int k = 0; k < c.deshacer; ++k) DeshacerPaso();
  for (int k = 0; k < c.rehacer; ++k) RehacerPaso();
  EXPECT_EQ(H().Posicion, c.posicion);
  EXPECT_EQ(H().SiguientePaso, c.cambios + 1);
  Botones(c.botonDeshacer, c.botonRehacer);
  // The lesson stands where the last change in force put it.
  EXPECT_EQ(Sesiones[s].Posicion, c.posicion == 0 ? -1 : Hora(c.posicion - 1, 0));
  SinChoques();
}

INSTANTIATE_TEST_SUITE_P(
    Deshacer, SerieDeshacer,
    ::testing::Values(Serie{"ThreeChangesTwoUndosOneRedo", 3, 2, 1, 2, true, true},
                      Serie{"TwoChangesTwoUndos", 2, 2, 0, 0, false, true},
                      Serie{"UndoPastTheFirstStaysThere", 1, 3, 0, 0, false, true},
                      Serie{"RedoPastTheLastStaysThere", 2, 1, 4, 2, true, false}),
    [](const auto& i) { return std::string(i.param.nombre); });

// A hand move made in whole hours, then half hours switched on (the
// sessions laid out again in half-hour units, as the general parameters'
// OK does): Deshacer gives the lesson back its start, Rehacer takes it
// there again, and so once half hours are switched off again.
TEST_F(Deshacer, AMoveIsUndoneAcrossHalfHoursSwitchedOnAndOff) {
  Colocar(0, 0, 0, 0);
  Colocar(0, 1, 1, 0);
  Colocar(1, 0, 0, 1);
  Colocar(2, 0, 2, 0);
  Colocar(3, 0, 3, 0);
  SolucionCargada = 1;
  // The half hours each line's lessons cover, whatever the unit.
  const auto medias = [] {
    std::vector<std::vector<int32_t>> r(8);
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Linea >= 0 && Sesiones[s].Linea < 8 && Sesiones[s].Posicion >= 0)
        for (int b = 0; b < Sesiones[s].Duracion; ++b) r[Sesiones[s].Linea].push_back(Sesiones[s].Posicion + b);
    for (auto& v : r) std::sort(v.begin(), v.end());
    return r;
  };
  const auto antes = medias();
  Mover(SesionDe(0, 0), Hora(0, 3));
  const auto movida = medias();
  ASSERT_NE(movida, antes);
  for (int medio : {1, 0}) {
    SCOPED_TRACE(medio ? "half hours on" : "half hours off again");
    MediasHoras = medio;
    ASSERT_EQ(Regenerar(), 1);
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Linea >= 0 && Sesiones[s].Linea < MaxLineas) {
        ASSERT_EQ(Sesiones[s].Duracion, medio ? 1 : 2) << s;
      }
    EXPECT_EQ(medias(), movida);
    Botones(true, false);
    ASSERT_EQ(DeshacerPaso(), 1);
    EXPECT_EQ(medias(), antes);
    SinChoques();
    Botones(false, true);
    ASSERT_EQ(RehacerPaso(), 1);
    EXPECT_EQ(medias(), movida);
    SinChoques();
  }
}

TEST_F(Deshacer, ANewChangeForgetsTheUndoneOnes) {
  const int32_t s = SesionDe(3);
  for (int k = 0; k < 3; ++k) Mover(s, Hora(k, 0));
  DeshacerPaso();
  EXPECT_TRUE(HayRehacer());
  const int32_t t = SesionDe(1);
  Mover(t, Hora(4, 4));
  EXPECT_EQ(H().Posicion, 3);
  EXPECT_EQ(H().SiguientePaso, 4);
  Botones(true, false);
  // No entry of the forgotten change is left, and the used ones come first.
  int usadas = 0;
  for (int i = 0; i < MaxPasosDeshacer; ++i) {
    if (H().Pasos[i].Paso < 0) continue;
    EXPECT_EQ(i, usadas) << "a free entry before a used one";
    ++usadas;
    EXPECT_LE(H().Pasos[i].Paso, 3);
  }
  EXPECT_EQ(usadas, 3);
  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(Sesiones[t].Posicion, -1);
  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(Sesiones[s].Posicion, Hora(0, 0));
  SinChoques();
}

TEST_F(Deshacer, FreeTextEntriesAreSkipped) {
  Colocar(3, 0, 1, 1);
  const std::vector<TSesion> antes(Sesiones, Sesiones + UltimaSesion + 1);
  ASSERT_GT(EmpezarCambio(1), 0);
  AnotarCambio(3, -1, 7, -1, Hora(2, 2));
  CerrarCambio();
  SolucionModificada = 0;
  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(H().Posicion, 0);
  for (int32_t s = 0; s <= UltimaSesion; ++s) EXPECT_EQ(Sesiones[s].Posicion, antes[s].Posicion);
  EXPECT_EQ(SolucionModificada, 0);
}

TEST_F(Deshacer, EntriesNamingNoSessionAreSkipped) {
  const int32_t s = SesionDe(3);
  ASSERT_GT(EmpezarCambio(4), 0);
  AnotarCambio(1, 20000, -1, -1, Hora(0, 0));      // a free text a placement removed
  AnotarCambio(1, UltimaSesion + 1, -1, Hora(0, 0), -1);  // past the sessions in use
  AnotarCambio(1, s, -1, Hora(1, 1), 5000);       // a slot outside the grids
  AnotarCambio(9, s, -1, Hora(1, 1), -1);
  CerrarCambio();
  EXPECT_EQ(H().Pasos[3].TipoHorario, 0);  // no timetable tab
  ASSERT_EQ(RehacerPaso(), 0);
  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(Sesiones[s].Posicion, -1);
  ASSERT_EQ(RehacerPaso(), 1);
  EXPECT_EQ(Sesiones[s].Posicion, Hora(1, 1));
  SinChoques();
}

TEST_F(Deshacer, ALessonMovedSinceIsTakenOutBeforeItIsPlaced) {
  // A paste displaced `otra`; the generator placed it again elsewhere, which
  // wrote no entry. Undo puts it back where it was, not in a second place.
  const int32_t movida = SesionDe(1), otra = SesionDe(3);
  Colocar(3, 0, 0, 0);
  QuitarSesion(otra);
  ASSERT_EQ(PonerSesion(movida, Hora(0, 0)), 1);
  ASSERT_GT(EmpezarCambio(2), 0);
  AnotarCambio(2, movida, -1, Hora(0, 0), -1);
  AnotarCambio(2, otra, -1, -1, Hora(0, 0));
  CerrarCambio();
  ASSERT_EQ(PonerSesion(otra, Hora(3, 3)), 1);  // "PonerDesplazadas"

  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(Sesiones[otra].Posicion, Hora(0, 0));
  EXPECT_EQ(Sesiones[movida].Posicion, -1);
  EXPECT_EQ(CeldasDe(otra), 6);  // two half hours of its group, teacher and classroom
  SinChoques();
  // Redo moves it out of the way again, and the pasted lesson in.
  ASSERT_EQ(RehacerPaso(), 1);
  EXPECT_EQ(Sesiones[otra].Posicion, -1);
  EXPECT_EQ(Sesiones[movida].Posicion, Hora(0, 0));
  SinChoques();
}

// A cell the replay needs taken since by a change that recorded nothing (a
// permutation, a swap, a generator run): the replay is refused with a
// message and changes nothing, the step stays to be replayed, and goes
// through once the cell is free again. Undo of a cut and of a move (which
// would otherwise leave the moved lesson out of the timetable), and redo.
TEST_F(Deshacer, ACellTakenSinceRefusesTheReplayAndChangesNothing) {
  struct TCaso {
    const char* nombre;
    bool cortar;   // the step is a cut, else a move to Hora(0, 0)
    bool rehacer;  // the step is undone first, then redone
  };
  for (const TCaso& c : {TCaso{"cut", true, false}, TCaso{"move", false, false},
                         TCaso{"move redone", false, true}}) {
    SCOPED_TRACE(c.nombre);
    const int32_t s = SesionDe(3), intrusa = SesionDe(1);  // both of group G2
    VaciarHistoriaDeshacer();
    QuitarSesion(intrusa);
    Colocar(3, 0, 2, 2);
    if (c.cortar) {
      Cortar(s);
    } else {
      Mover(s, Hora(0, 0));
    }
    if (c.rehacer) {
      ASSERT_EQ(DeshacerPaso(), 1);
    }
    // The cell the replay puts s in, taken by a permutation, unrecorded.
    const int32_t celda = c.rehacer ? Hora(0, 0) : Hora(2, 2);
    ASSERT_EQ(PonerSesion(intrusa, celda), 1);
    const auto antes = Estado();
    const THistoriaDeshacer h = H();
    const std::size_t mensajes = ui_.mensajes.size();
    SolucionModificada = 0;
    EXPECT_EQ(c.rehacer ? RehacerPaso() : DeshacerPaso(), 0);
    EXPECT_TRUE(Estado() == antes);
    EXPECT_EQ(H().Posicion, h.Posicion);
    EXPECT_EQ(H().SiguientePaso, h.SiguientePaso);
    EXPECT_EQ(SolucionModificada, 0);
    EXPECT_EQ(CeldasDe(intrusa), 6);
    EXPECT_EQ(CeldasDe(s), c.cortar ? 0 : 6);
    ASSERT_EQ(ui_.mensajes.size(), mensajes + 1);
    EXPECT_NE(ui_.mensajes.back().texto.find(c.rehacer ? "rehacer" : "deshacer"), std::string::npos);
    Botones(!c.rehacer, c.rehacer);
    SinChoques();
    // The cell free again: the replay goes through.
    QuitarSesion(intrusa);
    ASSERT_EQ(c.rehacer ? RehacerPaso() : DeshacerPaso(), 1);
    EXPECT_EQ(Sesiones[s].Posicion, c.rehacer ? Hora(0, 0) : Hora(2, 2));
    SinChoques();
  }
}

// An hour forbidden since for the lesson's group: undo does not put the
// lesson on the mark; it says so and leaves the lesson where it is.
TEST_F(Deshacer, AnHourForbiddenSinceRefusesTheUndo) {
  const int32_t s = SesionDe(3);
  Colocar(3, 0, 2, 2);
  Mover(s, Hora(0, 0));
  TEntidad& grupo = Grupos[Sesiones[s].Grupo];
  const char antes[2] = {grupo.Marcas[Hora(2, 2)], grupo.Marcas[Hora(2, 2) + 1]};
  grupo.Marcas[Hora(2, 2)] = grupo.Marcas[Hora(2, 2) + 1] = 'x';
  const std::size_t mensajes = ui_.mensajes.size();
  EXPECT_EQ(DeshacerPaso(), 0);
  EXPECT_EQ(Sesiones[s].Posicion, Hora(0, 0));
  EXPECT_EQ(CeldasDe(s), 6);
  EXPECT_EQ(ui_.mensajes.size(), mensajes + 1);
  Botones(true, false);
  SinChoques();
  grupo.Marcas[Hora(2, 2)] = antes[0];
  grupo.Marcas[Hora(2, 2) + 1] = antes[1];
  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(Sesiones[s].Posicion, Hora(2, 2));
  SinChoques();
}

TEST_F(Deshacer, AFullHistoryIsReportedAndTheCounterStays) {
  const int32_t s = SesionDe(3);
  Mover(s, Hora(0, 0));
  // Fill the rest with one big change.
  ASSERT_GT(EmpezarCambio(MaxPasosDeshacer - 1), 0);
  for (int i = 1; i < MaxPasosDeshacer; ++i) ASSERT_EQ(AnotarCambio(1, -1, 0, -1, 0), 2);
  CerrarCambio();
  EXPECT_EQ(H().SiguientePaso, 3);
  ASSERT_TRUE(ui_.mensajes.empty());

  // A change that does not fit: told once, nothing recorded, no number used.
  EXPECT_EQ(EmpezarCambio(1), 0);
  EXPECT_EQ(AnotarCambio(1, s, -1, Hora(1, 0), Hora(0, 0)), 0);
  CerrarCambio();
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_NE(ui_.mensajes[0].texto.find("deshacer"), std::string::npos);
  EXPECT_EQ(H().SiguientePaso, 3);
  EXPECT_EQ(H().Posicion, 2);
  for (int i = 0; i < MaxPasosDeshacer + 2; ++i) EXPECT_LT(H().Pasos[i].Paso, 3);

  // The next refused change is told again, also when the caller records
  // without asking first.
  EXPECT_EQ(AnotarCambio(1, s, -1, Hora(1, 0), Hora(0, 0)), 0);
  EXPECT_EQ(AnotarCambio(1, s, -1, Hora(1, 0), Hora(0, 0)), 0);
  CerrarCambio();
  EXPECT_EQ(ui_.mensajes.size(), 2u);
  EXPECT_EQ(H().SiguientePaso, 3);

  // The recorded changes stay undoable.
  ASSERT_EQ(DeshacerPaso(), 1);
  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(Sesiones[s].Posicion, -1);
  // Undoing frees nothing, but a new change forgets the undone ones first.
  EXPECT_GT(EmpezarCambio(1), 0);
}

TEST_F(Deshacer, AChangeWithoutEntriesKeepsTheCounter) {
  CerrarCambio();
  CerrarCambio();
  EXPECT_EQ(H().SiguientePaso, 1);
  EXPECT_EQ(H().Posicion, 0);
  Botones(false, false);
}

// A lesson put back by undo takes back the classroom it had there: the one
// it chose elsewhere is taken at its old hour.
TEST_F(Deshacer, UndoAndRedoGiveBackTheClassroomChosen) {
  const int32_t s = SesionDe(3), mat = SesionDe(0);  // ING G2 P3, MAT G1 P1 A1
  ConAlternativas(s, Hora(0, 0), Aula("A3"));
  Colocar(0, 0, 0, 0);
  MoverEligiendo(s, Hora(1, 0), Aula("A1"));
  EXPECT_EQ(AulaSesion(&Sesiones[s]), Aula("A1"));
  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(Sesiones[s].Posicion, Hora(0, 0));
  EXPECT_EQ(AulaSesion(&Sesiones[s]), Aula("A3"));
  EXPECT_EQ(Sesiones[mat].Posicion, Hora(0, 0));
  SinChoques();
  ASSERT_EQ(RehacerPaso(), 1);
  EXPECT_EQ(Sesiones[s].Posicion, Hora(1, 0));
  EXPECT_EQ(AulaSesion(&Sesiones[s]), Aula("A1"));
  SinChoques();
  // A new change forgets the undone one's choices with its entries.
  ASSERT_EQ(DeshacerPaso(), 1);
  Mover(SesionDe(1), Hora(4, 0));
  for (int i = 0; i < MaxEleccionesDeshacer; ++i) EXPECT_EQ(H().Elecciones[i].Paso, -1) << i;
}

// A lesson of several classrooms cut, its classroom then given to another
// lesson at that hour: the undo puts it back in the first other classroom
// its line offers; when its line offers no other, the undo is refused and
// nothing changes.
TEST_F(Deshacer, UndoTakesAnotherClassroomOfTheLineOrRefuses) {
  const int32_t s = SesionDe(3), his = SesionDe(2);  // ING G2 P3; HIS G1 P2, two hours
  ConAlternativas(s, Hora(0, 0), Aula("A3"));
  Cortar(s);
  for (int32_t x = his; x <= UltimaSesion && Sesiones[x].Linea == 2; ++x) Sesiones[x].Aula = Aula("A3");
  ASSERT_EQ(PonerSesion(his, Hora(0, 0)), 1);
  ASSERT_EQ(AulaSesion(&Sesiones[his]), Aula("A3"));

  const auto antes = Estado();
  std::snprintf(LineasAsig[Sesiones[s].Linea].Aula[0], sizeof LineasAsig[0].Aula[0], "%s", "A3");
  EXPECT_EQ(DeshacerPaso(), 0);
  EXPECT_EQ(Estado(), antes);
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_NE(ui_.mensajes[0].texto.find("No se puede deshacer"), std::string::npos);
  Botones(true, false);

  std::snprintf(LineasAsig[Sesiones[s].Linea].Aula[0], sizeof LineasAsig[0].Aula[0], "%s", "A*");
  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(Sesiones[s].Posicion, Hora(0, 0));
  EXPECT_EQ(AulaSesion(&Sesiones[s]), Aula("A1"));
  EXPECT_EQ(Ocupacion(&Aulas[Aula("A1")])[Hora(0, 0)], s);
  SinChoques();
}

// A change whose choices do not fit is not recorded in part: it is
// forgotten whole and the user told.
TEST_F(Deshacer, ChoicesThatDoNotFitForgetTheChange) {
  const int32_t s = SesionDe(3);
  Mover(SesionDe(1), Hora(4, 0));
  // Every choice entry taken by the first change.
  for (TEleccionDeshacer& e : HistoriaDeshacer->Elecciones) e = {1, SesionDe(1), -1, -1, -1, -1, 0, 0};
  ConAlternativas(s, Hora(0, 0), Aula("A3"));
  const TElecciones elecciones = EleccionesActuales();
  QuitarSesion(s);
  Sesiones[s].AulaElegida = Aula("A1");
  ASSERT_EQ(PonerSesion(s, Hora(1, 0)), 1);
  ASSERT_EQ(EmpezarCambio(1), 2);
  AnotarCambio(2, s, -1, Hora(1, 0), Hora(0, 0));
  EXPECT_FALSE(AnotarElecciones(elecciones));
  CerrarCambio();
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_NE(ui_.mensajes[0].texto.find("deshacer"), std::string::npos);
  EXPECT_EQ(H().Posicion, 1);
  EXPECT_EQ(H().SiguientePaso, 2);
  for (int i = 0; i < MaxPasosDeshacer; ++i) EXPECT_LT(H().Pasos[i].Paso, 2) << i;
}

// A hand change that displaced LEN (MAT's first lesson dropped on LEN's
// hour), recorded as a placement records it, then what the run placing the
// displaced lessons did after it, made part of the change: one undo gives
// back the timetable before the change, one redo the one the run left.
struct Completar {
  const char* nombre;
  void (*preparar)();  // before the change
  void (*correr)();    // the run
  bool queda;          // the change stays to be undone
};

class CompletarDeshacer : public Deshacer, public ::testing::WithParamInterface<Completar> {
 public:
  // For the cases' own steps.
  using Deshacer::Aula;
  using Deshacer::Colocar;
  using Deshacer::ConAlternativas;
  using Deshacer::Hora;
  using Deshacer::SesionDe;
};
using C = CompletarDeshacer;

TEST_P(CompletarDeshacer, OneUndoGivesBackTheTimetableBeforeTheChange) {
  const Completar& c = GetParam();
  const int32_t mat = SesionDe(0), len = SesionDe(1);
  Colocar(0, 0, 0, 0);
  Colocar(1, 0, 1, 0);
  Colocar(3, 0, 3, 0);
  c.preparar();
  Mover(SesionDe(2), Hora(4, 2));  // an earlier change, which stays
  const auto antes = Estado();
  // The drop: MAT's ring out, in at LEN's hour, LEN out.
  const TElecciones elecciones = EleccionesActuales();
  ASSERT_EQ(EmpezarCambio(3), 2);
  AnotarCambio(1, mat, -1, -1, Hora(0, 0));
  AnotarCambio(1, mat, -1, Hora(1, 0), -1);
  AnotarCambio(1, len, -1, -1, Hora(1, 0));
  QuitarSesion(mat);
  QuitarSesion(len);
  ASSERT_EQ(PonerSesion(mat, Hora(1, 0)), 1);
  ASSERT_TRUE(AnotarElecciones(elecciones));
  CerrarCambio();
  const std::vector<int32_t> inicios = IniciosBloque();
  const TElecciones eleccionesRun = EleccionesActuales();
  c.correr();
  SinChoques();
  const auto despues = Estado();
  ASSERT_TRUE(CompletarCambio(2, inicios, eleccionesRun));
  EXPECT_EQ(Estado(), despues);
  ASSERT_EQ(HayDeshacer(), true);
  if (!c.queda) {
    // Nothing changed in the end: the earlier change is the one undone.
    EXPECT_EQ(H().Posicion, 1);
    EXPECT_EQ(H().SiguientePaso, 2);
    EXPECT_EQ(despues, antes);
    return;
  }
  EXPECT_EQ(H().Posicion, 2);
  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(Estado(), antes);
  EXPECT_EQ(H().Posicion, 1);
  SinChoques();
  ASSERT_EQ(RehacerPaso(), 1);
  EXPECT_EQ(Estado(), despues);
  SinChoques();
  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(Estado(), antes);
}

INSTANTIATE_TEST_SUITE_P(
    Deshacer, CompletarDeshacer,
    ::testing::Values(
        Completar{"TheDisplacedLessonPlacedElsewhere", [] {},
                  [] { ASSERT_EQ(PonerSesion(C::SesionDe(1), C::Hora(2, 0)), 1); }, true},
        Completar{"ALessonMovedToMakeRoom", [] {},
                  [] {
                    QuitarSesion(C::SesionDe(3));
                    ASSERT_EQ(PonerSesion(C::SesionDe(3), C::Hora(4, 0)), 1);
                    ASSERT_EQ(PonerSesion(C::SesionDe(1), C::Hora(3, 0)), 1);
                  },
                  true},
        // ING leaves for a classroom that MAT's second lesson holds at its
        // old hour.
        Completar{"ALessonMovedInAnotherClassroom",
                  [] {
                    C::ConAlternativas(C::SesionDe(3), C::Hora(3, 0), C::Aula("A3"));
                    C::Colocar(0, 1, 3, 0);
                  },
                  [] {
                    QuitarSesion(C::SesionDe(3));
                    Sesiones[C::SesionDe(3)].AulaElegida = C::Aula("A1");
                    ASSERT_EQ(PonerSesion(C::SesionDe(3), C::Hora(4, 0)), 1);
                    ASSERT_EQ(PonerSesion(C::SesionDe(1), C::Hora(2, 0)), 1);
                  },
                  true},
        Completar{"TheDisplacedLessonLeftUnplaced", [] {}, [] {}, true},
        Completar{"EverythingBackWhereItStood", [] {},
                  [] {
                    QuitarSesion(C::SesionDe(0));
                    ASSERT_EQ(PonerSesion(C::SesionDe(0), C::Hora(0, 0)), 1);
                    ASSERT_EQ(PonerSesion(C::SesionDe(1), C::Hora(1, 0)), 1);
                  },
                  false}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(Deshacer, OnlyTheLastChangeInForceIsCompleted) {
  const int32_t s = SesionDe(3);
  Mover(s, Hora(0, 0));
  const std::vector<int32_t> inicios = IniciosBloque();
  const TElecciones elecciones = EleccionesActuales();
  QuitarSesion(SesionDe(1));
  ASSERT_EQ(PonerSesion(SesionDe(1), Hora(2, 2)), 1);
  // Not this change's number, the sessions rebuilt since, or the change
  // undone: nothing is added.
  EXPECT_FALSE(CompletarCambio(2, inicios, elecciones));
  EXPECT_FALSE(CompletarCambio(1, std::vector<int32_t>(inicios.size() + 1, -1), elecciones));
  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_FALSE(CompletarCambio(1, inicios, elecciones));
  ASSERT_EQ(RehacerPaso(), 1);
  int entradas = 0;
  for (int i = 0; i < MaxPasosDeshacer; ++i) entradas += H().Pasos[i].Paso >= 0;
  EXPECT_EQ(entradas, 1);
  EXPECT_EQ(Sesiones[SesionDe(1)].Posicion, Hora(2, 2));
}

// A change whose completion does not fit is forgotten whole, and the user
// told: half of it undone could leave a lesson with its cells taken.
TEST_F(Deshacer, ACompletionThatDoesNotFitForgetsTheChange) {
  const int32_t s = SesionDe(3), otra = SesionDe(1);
  Mover(s, Hora(0, 0));
  // The rest of the entries taken by the change being completed.
  ASSERT_GT(EmpezarCambio(MaxPasosDeshacer - 1), 0);
  for (int i = 1; i < MaxPasosDeshacer; ++i) ASSERT_EQ(AnotarCambio(1, -1, 0, -1, 0), 2);
  CerrarCambio();
  const std::vector<int32_t> inicios = IniciosBloque();
  const TElecciones elecciones = EleccionesActuales();
  ASSERT_EQ(PonerSesion(otra, Hora(2, 0)), 1);
  ASSERT_TRUE(ui_.mensajes.empty());
  EXPECT_FALSE(CompletarCambio(2, inicios, elecciones));
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_NE(ui_.mensajes[0].texto.find("deshacer"), std::string::npos);
  EXPECT_EQ(H().Posicion, 1);
  EXPECT_EQ(H().SiguientePaso, 2);
  Botones(true, false);
  for (int i = 0; i < MaxPasosDeshacer; ++i) EXPECT_LT(H().Pasos[i].Paso, 2) << i;
  // The earlier change is still the one undone, the lesson placed since stays.
  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(Sesiones[s].Posicion, -1);
  EXPECT_EQ(Sesiones[otra].Posicion, Hora(2, 0));
  SinChoques();
}

// Every reset of the sessions empties the history: no step may name a
// session index that now belongs to another lesson. (A rebuild after data
// changes keeps it, renamed to the sessions that continue the old ones: the
// regeneration tests walk that.)
struct Reinicio {
  const char* nombre;
  void (*hacer)();
};

class ReinicioDeshacer : public Deshacer, public ::testing::WithParamInterface<Reinicio> {};

TEST_P(ReinicioDeshacer, EmptiesTheHistory) {
  Mover(SesionDe(3), Hora(0, 0));
  Mover(SesionDe(1), Hora(1, 0));
  ConAlternativas(SesionDe(0), Hora(2, 0), Aula("A1"));
  MoverEligiendo(SesionDe(0), Hora(3, 0), Aula("A3"));
  ASSERT_GT(H().Elecciones[0].Paso, 0);
  DeshacerPaso();
  ASSERT_TRUE(HayDeshacer());
  ASSERT_TRUE(HayRehacer());
  GetParam().hacer();
  EXPECT_EQ(H().SiguientePaso, 1);
  EXPECT_EQ(H().Posicion, 0);
  for (int i = 0; i < MaxPasosDeshacer + 2; ++i) ASSERT_EQ(H().Pasos[i].Paso, -1) << i;
  for (int i = 0; i < MaxEleccionesDeshacer; ++i) ASSERT_EQ(H().Elecciones[i].Paso, -1) << i;
  Botones(false, false);
  EXPECT_EQ(DeshacerPaso(), 0);
  EXPECT_EQ(RehacerPaso(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Deshacer, ReinicioDeshacer,
    ::testing::Values(
        Reinicio{"Apilar",
                 [] {
                   ClavesPendientes = 1;
                   ASSERT_EQ(AsignaClaves(), 1);
                   ASSERT_EQ(NumerarSinComprobaciones(), 1);
                   ASSERT_EQ(Apilar(), 1);
                 }},
        Reinicio{"InicializarSolucion", [] { InicializarSolucion(0); }},
        Reinicio{"InicializarDatos", [] { InicializarDatos(); }}),
    [](const auto& i) { return std::string(i.param.nombre); });

}  // namespace
