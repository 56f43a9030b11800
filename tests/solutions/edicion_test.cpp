/*
 * Tests the editing of a timetable view: the figures of an entity, the conditions for editing and
 * for entering a frame, the copy, cut, paste and fix commands, and drags with undo. The lesson
 * tests place sessions with Colocar, select a cell or play a press and release, and compare the
 * resulting slots. Undo is checked through the position in the history, because a drag must count
 * as one step even when it displaces other lessons. The decisions on frames are plain functions,
 * tested from tables without a fixture.
 */
#include <array>

#include "solutions/Deshacer.h"
#include "solutions/Edicion.h"
#include "solutions/PonerEditada.h"
#include "tests/solutions/Fixture.h"

namespace {

using soluc::VistaFixture;

class Cifras : public VistaFixture {};

struct CasoCifras {
  const char* nombre;
  int corte;
  int32_t huecos, permanencia;
};

TEST_F(Cifras, GapsAndPermanenceCountWithinTheBlocksOfTheDay) {
  Colocar(0, 0, 0, 0);  // MAT P1 first period
  Colocar(1, 0, 0, 5);  // LEN P1 last period
  // Figures are in half hours. Hours 1 and 6 occupied span 12 slots with 4 in use, so 8 are gaps.
  // With the cut after period 3 each lesson stands alone in its block: 2 + 2 slots of permanence
  // and no gap between them.
  const CasoCifras casos[] = {{"no cut", 0, 8, 12}, {"a cut after period 3", 3, 0, 4}};
  for (const auto& c : casos) {
    Cortes[0] = c.corte;
    int32_t puestas, sinPoner, huecos, permanencia;
    EstadisticaHorario(Profes, 0, puestas, sinPoner, huecos, permanencia);
    EXPECT_EQ(puestas, 4) << c.nombre;
    EXPECT_EQ(huecos, c.huecos) << c.nombre;
    EXPECT_EQ(permanencia, c.permanencia) << c.nombre;
    // P1 teaches MAT 2 h and LEN 1 h: one hour still to place.
    EXPECT_EQ(sinPoner, 2) << c.nombre;
  }
  // The cut is global and would otherwise change the figures of later tests.
  Cortes[0] = 0;
}

TEST_F(Cifras, ADeletedEntityHasNoFigures) {
  Colocar(0, 0, 0, 0);
  Profes[0].Id = NINGUNO;
  // Filled with 9 so that the zeros can only come from the function, which must write its outputs
  // for a deleted entity too.
  int32_t puestas = 9, sinPoner = 9, huecos = 9, permanencia = 9;
  EstadisticaHorario(Profes, 0, puestas, sinPoner, huecos, permanencia);
  EXPECT_EQ(puestas + sinPoner + huecos + permanencia, 0);
  Profes[0].Id = 0;
}

TEST_F(Cifras, TheLabelShowsHoursWithOneDecimal) {
  Colocar(0, 0, 0, 0);
  // Two half-hour slots placed are shown as 1.0. The spaces before the line breaks belong to the
  // text and are compared as well.
  EXPECT_EQ(TextoCifras(HORARIO_GRUPO, Grupos, 0),
            "Grupo: G1\nPuestas: 1.0 \nSin poner: 4.0 \nReasig: 0.0 ");
  // The teacher's label shows the name, not the key P1. Of the three hours P1 teaches one is
  // placed, hence 2.0 still to place.
  plat::CopiarCampo(Profes[0].Nombre, "Ana");
  EXPECT_EQ(TextoCifras(HORARIO_PROF, Profes, 0),
            "Profesor: Ana\nPuestas: 1.0    Sin poner: 2.0 \nHuecos: 0.0    Reasig : 0.0 "
            "\nPermanencia: 1.0 ");
}

TEST_F(Cifras, EditingNeedsASolutionAndDataWithoutErrors) {
  SolucionCargada = 0;
  HayErrores = 0;
  EXPECT_FALSE(EdicionPermitida());
  SolucionCargada = 1;
  EXPECT_TRUE(EdicionPermitida());
  HayErrores = 1;
  EXPECT_FALSE(EdicionPermitida());
  HayErrores = 0;
}

// Entering a solution frame, case by case: errors send the focus back to a
// shown data frame and nothing is rebuilt from faulty data.
TEST(EntradaMarco, ErrorsSendTheFocusBackAndOnlySoundDataIsRegenerated) {
  struct Caso {
    bool errores, datosVisibles, reorganizar, alDia;
    TEntradaMarco esperado;
  };
  // With errors, the only question is whether a data frame is visible to go back to. Without
  // errors, visibility plays no part: the data is regenerated only if a reorganisation is wanted
  // and it is not already up to date.
  const Caso casos[] = {
      {true, true, false, true, TEntradaMarco::VolverADatos},
      {true, true, true, false, TEntradaMarco::VolverADatos},
      {true, false, true, false, TEntradaMarco::Activar},
      {true, false, false, true, TEntradaMarco::Activar},
      {false, true, true, false, TEntradaMarco::RegenerarYActivar},
      {false, false, true, false, TEntradaMarco::RegenerarYActivar},
      {false, true, true, true, TEntradaMarco::Activar},
      {false, true, false, false, TEntradaMarco::Activar},
      {false, true, false, true, TEntradaMarco::Activar},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(EntradaMarco(c.errores, c.datosVisibles, c.reorganizar, c.alDia), c.esperado)
        << "errores " << c.errores << " datos " << c.datosVisibles << " reorganizar "
        << c.reorganizar << " al dia " << c.alDia;
}

class Comandos : public VistaFixture {
 protected:
  void SetUp() override {
    VistaFixture::SetUp();
    Vista(HORARIO_PROF, 0);
    // Puts the first period at the top of the grid. Y subtracts this origin, so the simulated
    // clicks depend on it.
    OrigenPixel = PosPixel[0][0];
    SesionActual = -1;
    // Answers in place of the dialog about changes, with whatever value the test has put in
    // respuesta_.
    VerCambiosMano = [this](TVerCambios&) { return respuesta_; };
  }
  void TearDown() override {
    // Cleared first, because the function holds a pointer to this fixture and must not outlive it.
    VerCambiosMano = nullptr;
    VistaFixture::TearDown();
  }
  // The grid's current cell and the last hit on day d, hour h.
  void Celda(int d, int h) {
    rejilla_.MoveCurrent(d + 1, h + 1);
    // Slots are half hours, so hour 4 is slot 8. The mouse position and the view's selection are
    // set to the same slot to agree on the cell.
    PosRaton = h * 2;
    v_.ModeloActual->SelPosicion = h * 2;
    MarcoCeldaActual = 0;
  }
  // The middle of day d, hour h on the grid.
  int X(int d) const { return rejilla_.CellRect(d + 1, 1).Left + 5; }
  // The header height plus the pixel of slot 2h, less the scroll origin; the last 5 pixels put the
  // point inside the cell rather than on its border.
  int Y(int h) const { return rejilla_.RowHeights(0) + PosPixel[0][2 * h] - OrigenPixel + 5; }
  // A drag from (d1, h1) to (d2, h2) with the grid following the pointer.
  int Arrastrar(int d1, int h1, int d2, int h2) {
    TArrastre a;
    rejilla_.MoveCurrent(d1 + 1, h1 + 1);
    // -9 marks a press that was not accepted, apart from the values the tests expect of a release.
    if (!PulsarRejilla(v_, a, X(d1), Y(h1))) return -9;
    rejilla_.MoveCurrent(d2 + 1, h2 + 1);
    return SoltarRejilla(v_, a, X(d2), Y(h2));
  }
  int respuesta_ = 0;
};

TEST_F(Comandos, CopyingAnEmptyCellStoresNothing) {
  // A leftover from an earlier copy, to show that copying an empty cell clears it.
  SesionEditada = 3;
  Celda(2, 2);
  ASSERT_TRUE(ComandoCopiar(v_));
  EXPECT_EQ(SesionEditada, -1);
  EXPECT_EQ(TextoLibreEditado.Posicion, -1);
}

TEST_F(Comandos, CutAndPasteMoveALessonAndUndoTakesBackBoth) {
  const int32_t s = SesionDe(1);
  Colocar(1, 0, 0, 1);
  Celda(0, 1);
  ASSERT_TRUE(ComandoCortar(v_));
  EXPECT_EQ(Sesiones[s].Posicion, -1);
  EXPECT_EQ(SesionEditada, s);
  Celda(3, 4);
  ASSERT_EQ(ComandoPegar(v_), 0);
  EXPECT_EQ(Sesiones[s].Posicion, Hora(3, 4));
  SinChoques();
  // Cut and paste are separate steps: the first undo takes the lesson out of its new cell, the
  // second puts it back in the old one.
  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(Sesiones[s].Posicion, -1);
  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(Sesiones[s].Posicion, Hora(0, 1));
  SinChoques();
}

TEST_F(Comandos, CopyAndPasteOfAPlacedLessonPlacesAnotherOfItsLine) {
  Colocar(0, 0, 0, 0);
  Celda(0, 0);
  ASSERT_TRUE(ComandoCopiar(v_));
  Celda(2, 3);
  ASSERT_EQ(ComandoPegar(v_), 0);
  // The copied session stays where it was; the paste places the line's other session, since one
  // session has a single start slot.
  EXPECT_EQ(Sesiones[SesionDe(0, 0)].Posicion, Hora(0, 0));
  EXPECT_EQ(Sesiones[SesionDe(0, 1)].Posicion, Hora(2, 3));
  // Every lesson of the line placed: a warning, nothing changes.
  Celda(0, 0);
  ASSERT_TRUE(ComandoCopiar(v_));
  Celda(4, 4);
  ui_.mensajes.clear();
  // The result is 0 here too, so only the warning tells that nothing was placed.
  EXPECT_EQ(ComandoPegar(v_), 0);
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  SinChoques();
}

TEST_F(Comandos, FixingAMarkedLessonUnmarksIt) {
  const int32_t s = SesionDe(1);
  Colocar(1, 0, 1, 1);
  Sesiones[s].Flags |= SES_MARCADA;
  Celda(1, 1);
  ASSERT_TRUE(ComandoEstado(v_, TComandoEstado::Fijar));
  // Masking both flags checks two things at once: fixed is on and marked is off. The second call
  // removes the fixing without bringing the mark back.
  EXPECT_EQ(Sesiones[s].Flags & (SES_FIJA | SES_MARCADA), SES_FIJA);
  ASSERT_TRUE(ComandoEstado(v_, TComandoEstado::Fijar));
  EXPECT_EQ(Sesiones[s].Flags & (SES_FIJA | SES_MARCADA), 0);
  // A cell outside the shown periods is refused.
  Celda(1, 1);
  PosRaton = 40;
  EXPECT_FALSE(ComandoEstado(v_, TComandoEstado::Fijar));
}

TEST_F(Comandos, ADragMovesTheLessonAsOneUndoStep) {
  const int32_t s = SesionDe(1);
  Colocar(1, 0, 0, 0);
  ASSERT_EQ(Arrastrar(0, 0, 2, 3), 0);
  EXPECT_EQ(Sesiones[s].Posicion, Hora(2, 3));
  // Taking the lesson out and placing it again are recorded together.
  EXPECT_EQ(HistoriaDeshacer->Posicion, 1);
  SinChoques();
  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(Sesiones[s].Posicion, Hora(0, 0));
  SinChoques();
}

TEST_F(Comandos, ARefusedDragLeavesTheTimetableAsItWas) {
  const int32_t len = SesionDe(1), ing = SesionDe(3);
  Colocar(1, 0, 0, 0);  // LEN G2 P1
  Colocar(3, 0, 1, 0);  // ING G2 P3: in the way for G2
  // The answer comes back as the result of the drag: 2 refuses the change, 6 further down accepts
  // it.
  respuesta_ = 2;
  ASSERT_EQ(Arrastrar(0, 0, 1, 0), 2);
  EXPECT_EQ(Sesiones[len].Posicion, Hora(0, 0));
  EXPECT_EQ(Sesiones[ing].Posicion, Hora(1, 0));
  // The drag must not leave its lesson behind as the one held for pasting, nor a step in the
  // history.
  EXPECT_EQ(SesionEditada, -1);
  EXPECT_EQ(HistoriaDeshacer->Posicion, 0);
  SinChoques();

  // Accepted: ING is displaced; one undo puts both back.
  respuesta_ = 6;
  ASSERT_EQ(Arrastrar(0, 0, 1, 0), 6);
  EXPECT_EQ(Sesiones[len].Posicion, Hora(1, 0));
  EXPECT_EQ(Sesiones[ing].Posicion, -1);
  SinChoques();
  // The displaced lesson belongs to the same step, so a single undo restores both.
  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(Sesiones[len].Posicion, Hora(0, 0));
  EXPECT_EQ(Sesiones[ing].Posicion, Hora(1, 0));
  SinChoques();
}

TEST_F(Comandos, ADragOfTheSecondHourOfABlockKeepsTheGrabbedHourAtTheTarget) {
  const int32_t a = SesionDe(2, 0), b = SesionDe(2, 1);  // HIS P2, two units
  Vista(HORARIO_PROF, 1);
  // Set again because SetUp took the origin for another teacher's view.
  OrigenPixel = PosPixel[0][0];
  Colocar(2, 0, 0, 1);  // hours 1 and 2 of Monday
  // The grab is on the second hour, one after the block's start, so dropping it on hour 3 makes
  // the block start at hour 2.
  ASSERT_EQ(Arrastrar(0, 2, 1, 3), 0);
  EXPECT_EQ(Sesiones[a].Posicion, Hora(1, 2));
  EXPECT_EQ(Sesiones[b].Posicion, Hora(1, 3));
  SinChoques();
}

TEST_F(Comandos, PressAndReleaseOnTheSameCellChangesNothing) {
  Colocar(1, 0, 0, 0);
  // -1 means that nothing moved, and the history gains no step.
  EXPECT_EQ(Arrastrar(0, 0, 0, 0), -1);
  EXPECT_EQ(Sesiones[SesionDe(1)].Posicion, Hora(0, 0));
  EXPECT_EQ(HistoriaDeshacer->Posicion, 0);
  // An empty cell starts a drag that moves nothing.
  EXPECT_EQ(Arrastrar(3, 3, 4, 4), -1);
}

struct CasoActivo {
  const char* nombre;
  std::array<bool, 4> usado, activa;
  int esperado;
};

TEST(SlotMarcoActivo, TheDockedFrameUnlessAFloatingOneIsTheActiveWindow) {
  // Slot 0 is the docked frame. The highest slot that is both in use and active wins; an active
  // window in an unused slot does not count. If none qualifies the answer is 0 when the docked
  // frame is in use, otherwise -1.
  const CasoActivo casos[] = {
      {"only the docked frame", {true, false, false, false}, {false, false, false, false}, 0},
      {"the docked frame active", {true, true, false, false}, {true, false, false, false}, 0},
      {"a floating frame active", {true, true, true, false}, {false, false, true, false}, 2},
      {"the highest active wins", {true, true, false, true}, {false, true, false, true}, 3},
      {"an active slot not in use", {true, false, true, false}, {false, true, false, false}, 0},
      {"no docked frame, none active", {false, true, false, false}, {false, false, false, false},
       -1},
      {"no docked frame, one active", {false, true, false, false}, {false, true, false, false},
       1},
      {"nothing open", {false, false, false, false}, {false, false, false, false}, -1},
  };
  for (const CasoActivo& c : casos)
    EXPECT_EQ(SlotMarcoActivo(c.usado.data(), c.activa.data(), 4), c.esperado) << c.nombre;
}

}  // namespace
