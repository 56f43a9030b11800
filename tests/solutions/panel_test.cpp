// The session panel's logic: what it shows and offers, its list of unplaced
// lessons, Quitar and Buscar; reassignment; free texts; the distribution grid.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "generator/VerCamb.h"
#include "model/Colocar.h"
#include "model/Memoria.h"
#include "model/Soluc2.h"
#include "platform/ui/LienzoGrabador.h"
#include "solutions/Deshacer.h"
#include "solutions/DistribucionSesiones.h"
#include "solutions/Edicion.h"
#include "solutions/EditorSesion.h"
#include "solutions/PanelSesion.h"
#include "solutions/PonerEditada.h"
#include "solutions/Reasignar.h"
#include "solutions/TextosPanel.h"
#include "tests/solutions/Fixture.h"

namespace soluc {
namespace {

// Runs the panel's functions without a window: a test sets the current cell and the global session
// and text indices, calls the function, then reads back the records, the grids or the messages
// collected in ui_. SetUp leaves the first teacher's timetable on view, and the tests place
// whatever lessons they need on it.
class Panel : public VistaFixture {
 protected:
  void SetUp() override {
    VistaFixture::SetUp();
    Vista(HORARIO_PROF, 0);
    // Nothing is painted here, so the origin that painting would leave is set by hand.
    OrigenPixel = PosPixel[0][0];
    // These indices are globals and would carry over from one test to the next; -1 stands for
    // none.
    SesionActual = SesionEditada = TextoActual = TextoEditado = -1;
    // The hook answers in place of the user when a change needs a decision. It reads respuesta_ at
    // each call, so a test can alter the answer after SetUp.
    VerCambiosMano = [this](TVerCambios&) { return respuesta_; };
  }
  void TearDown() override {
    // The lambda holds this fixture's address, so the global hook must be emptied before the
    // fixture is destroyed.
    VerCambiosMano = nullptr;
    SesionActual = TextoActual = TextoEditado = -1;
    VistaFixture::TearDown();
  }
  // Makes day d, hour h (both from 0) the current cell. Column 0 and row 0 hold captions, hence
  // the + 1, and positions count half hours, hence h * 2: Celda(3, 0) is column 4, row 1, position
  // 0.
  void Celda(int d, int h) {
    rejilla_.MoveCurrent(d + 1, h + 1);
    PosRaton = h * 2;
    v_.ModeloActual->SelPosicion = h * 2;
    MarcoCeldaActual = 0;
  }
  // Records such as ProfAsignado hold indices, while the boxes hold abbreviations; these three
  // helpers turn one into the other for the comparisons.
  static int32_t P(const char* a) { return BuscarEntidad(Profes, a, -1); }
  static int32_t G(const char* a) { return BuscarEntidad(Grupos, a, -1); }
  static int32_t A(const char* a) { return BuscarEntidad(Aulas, a, -1); }
  // What the hook returns. Tests that expect a placement to go through keep 200;
  // ARefusedPlacementRestoresTheWholeRingAndItsPlace sets 2 and gets that 2 back as the result.
  int respuesta_ = 200;
};

// ---------------------------------------------------------------- panel

TEST_F(Panel, CasesOfWhatThePanelShowsAndOffers) {
  // The four flags are the inputs and esperado the outcome. In the table Copiar follows the
  // current lesson, Editar the stored one, Poner and TabTexto the timetable tab; Disgregar and
  // Cajas need both tab and current lesson, and Quitar also needs the lesson placed, which is why
  // a placed lesson on the report tab cannot be removed.
  struct Caso {
    const char* nombre;
    bool actual, editada, horario, colocada;
    TControlesPanel esperado;
  };
  // Limpiar, Copiar, Quitar, Poner, Disgregar, Editar, Cajas, TabTexto
  const Caso casos[] = {
      {"stored, no current", false, true, true, false,
       {true, false, false, true, false, true, false, true}},
      {"current unplaced two-unit lesson", true, false, true, false,
       {true, true, false, true, true, false, true, true}},
      {"current placed", true, false, true, true,
       {true, true, true, true, true, false, true, true}},
      {"report tab, current", true, false, false, true,
       {true, true, false, false, false, false, false, false}},
      {"report tab, stored", false, true, false, false,
       {true, false, false, false, false, true, false, false}},
  };
  const int32_t his = SesionDe(2);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The cases share one lesson, so a placement made by an earlier case has to be undone before
    // the next one sets its own state.
    QuitarSesion(his);
    if (c.colocada) Colocar(2, 0, 1, 1);
    SesionActual = c.actual ? his : -1;
    SesionEditada = c.editada ? his : -1;
    const TControlesPanel r = ControlesPanel(c.horario);
    EXPECT_EQ(r.Limpiar, c.esperado.Limpiar);
    EXPECT_EQ(r.Copiar, c.esperado.Copiar);
    EXPECT_EQ(r.Quitar, c.esperado.Quitar);
    EXPECT_EQ(r.Poner, c.esperado.Poner);
    EXPECT_EQ(r.Disgregar, c.esperado.Disgregar);
    EXPECT_EQ(r.Editar, c.esperado.Editar);
    EXPECT_EQ(r.Cajas, c.esperado.Cajas);
    EXPECT_EQ(r.TabTexto, c.esperado.TabTexto);
  }
  // Stored but not current: the panel shows the stored one, its labels empty.
  SesionActual = -1;
  SesionEditada = his;
  EXPECT_EQ(CalcularSesionMostrada(), his);
  EXPECT_TRUE(FichaSesion(SesionActual).Asig.empty());
  // A current free text takes precedence: SesionEditada is still HIS, yet no session is shown any
  // more.
  TextoActual = 0;
  EXPECT_EQ(CalcularSesionMostrada(), -1);
}

// Day and hour are shown counting from 1, so day 1, hour 1 of Colocar reads as 2 and 2.0. The
// duration of 2 adds both one-hour units of HIS. The expected labels are converted because the
// program's texts are Windows-1252 while the literals here are UTF-8.
TEST_F(Panel, FichaDescribesALessonAsTheSessionTabShowsIt) {
  const int32_t his = SesionDe(2);
  Colocar(2, 0, 1, 1);
  const TFichaSesion f = FichaSesion(his);
  EXPECT_EQ(f.Asig, "HIS");
  EXPECT_EQ(f.Prof, "P2");
  EXPECT_EQ(f.Grup, "G1");
  EXPECT_EQ(f.Aula, "A1");
  EXPECT_EQ(f.Conex, "");
  EXPECT_EQ(f.Banda, "0");
  EXPECT_EQ(f.DiaHora, plat::Utf8AWin1252("Día: 2, Hora: 2.0"));
  EXPECT_EQ(f.Ses, plat::Utf8AWin1252("Sesión actual - Duración : 2"));
  // REL shares connection 3 with VAL, so the field that stays empty for HIS holds the connection's
  // number here.
  EXPECT_EQ(FichaSesion(SesionDe(4)).Conex, "3");
}

TEST_F(Panel, UnplacedListFollowsTheAssignedTeacherAndListsALessonOnce) {
  const int32_t mat = SesionDe(0, 0);
  // Only the first MAT session is reassigned. It must leave P1's list for P3's, while the second
  // MAT session stays with P1, which shows that the assignment is kept per session and not per
  // line.
  Sesiones[mat].ProfAsignado = P("P3");
  auto contiene = [](const std::vector<TFilaSinColocar>& f, int32_t s) {
    for (const auto& x : f)
      if (x.Posicion == s) return true;
    return false;
  };
  EXPECT_TRUE(contiene(FilasSinColocar(Profes, P("P3")), mat));
  EXPECT_FALSE(contiene(FilasSinColocar(Profes, P("P1")), mat));
  EXPECT_TRUE(contiene(FilasSinColocar(Profes, P("P1")), SesionDe(0, 1)));
  // An undetermined teacher without assignment is listed under nobody.
  Sesiones[mat].ProfAsignado = NINGUNO;
  Sesiones[mat].Prof = INDETERMINADO;
  // With neither an own teacher nor an assigned one, the session has no list to belong to, so each
  // teacher's list is tried.
  for (int p = 0; p < NumProfes; ++p) EXPECT_FALSE(contiene(FilasSinColocar(Profes, p), mat));

  // The two-unit HIS lesson: one row, 2.0 hours.
  const auto filas = FilasSinColocar(Profes, P("P2"));
  // Rows are counted because HIS has two session records; a list made per record would show it
  // twice. The row must point to the first unit.
  int his = 0;
  for (const auto& f : filas)
    if (f.Asig == "HIS") {
      ++his;
      EXPECT_EQ(f.Sesion, "2.0");
      EXPECT_EQ(f.Posicion, SesionDe(2, 0));
    }
  EXPECT_EQ(his, 1);
  // Placed lessons are not listed; the numbers run from 1.
  Colocar(2, 0, 0, 0);
  for (const auto& f : FilasSinColocar(Profes, P("P2"))) EXPECT_NE(f.Asig, "HIS");
  const auto g2 = FilasSinColocar(Grupos, G("G2"));
  for (std::size_t k = 0; k < g2.size(); ++k) EXPECT_EQ(g2[k].Num, static_cast<int>(k) + 1);
}

// The lesson to remove comes from SesionActual and not from the grid's current cell. Although the
// second unit is the one shown, the whole block leaves, and a single undo step must return both
// units, to hours 2 and 3 of day 1.
TEST_F(Panel, QuitarCutsTheShownLessonAndUndoPutsItsBlockBack) {
  const int32_t his0 = SesionDe(2, 0), his1 = SesionDe(2, 1);
  Colocar(2, 0, 1, 2);
  Colocar(1, 0, 3, 0);
  // The cell shows LEN; the panel shows the second unit of HIS.
  Vista(HORARIO_PROF, P("P1"));
  Celda(3, 0);
  SesionActual = his1;
  ASSERT_TRUE(QuitarPanel(v_));
  EXPECT_EQ(Sesiones[his0].Posicion, -1);
  EXPECT_NE(Sesiones[SesionDe(1)].Posicion, -1);
  // The unit that was shown remains both stored and current after the removal, so the panel can
  // place it again.
  EXPECT_EQ(SesionEditada, his1);
  EXPECT_EQ(SesionActual, his1);
  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(Sesiones[his0].Posicion, Hora(1, 2));
  EXPECT_EQ(Sesiones[his1].Posicion, Hora(1, 3));
  SinChoques();
}

// With a free text and no lesson in the cell, the text's index goes to TextoEditado and its record
// keeps its cell. SiguientePaso is compared before and after, since an extra step would make the
// next undo act on nothing.
TEST_F(Panel, QuitarOnAFreeTextAloneStoresItAndRecordsNoStep) {
  const int32_t t = NuevoTextoLibre();
  TextosLibres[t].Posicion = static_cast<int16_t>(Hora(2, 2));
  TextosLibres[t].Prof = 0;
  plat::CopiarCampo(TextosLibres[t].Lineas[0], "GUARDIA");
  Vista(HORARIO_PROF, 0);
  Celda(2, 2);
  const int32_t antes = HistoriaDeshacer->SiguientePaso;
  ASSERT_TRUE(QuitarPanel(v_));
  EXPECT_EQ(TextoEditado, t);
  EXPECT_EQ(HistoriaDeshacer->SiguientePaso, antes);
  EXPECT_EQ(TextosLibres[t].Posicion, Hora(2, 2));
}

TEST_F(Panel, AFindThatMatchesNothingKeepsTheShownLesson) {
  const int32_t rel = SesionDe(4);
  // The first argument is the lesson now shown, the second the one found, with -1 for no match. A
  // failed search must not blank the panel.
  EXPECT_EQ(SesionTrasBuscar(rel, -1), rel);
  EXPECT_EQ(SesionTrasBuscar(-1, -1), -1);
  // A match moves on to its ring successor.
  EXPECT_EQ(SesionTrasBuscar(-1, rel), Sesiones[rel].Siguiente);
  TEstadoPanel p;
  SesionActual = SesionEditada = rel;
  LimpiarPanel(p);
  EXPECT_EQ(SesionActual, -1);
  EXPECT_EQ(SesionEditada, -1);
}

// ---------------------------------------------------------------- reassignment

TEST_F(Panel, TheOwnTeacherRemovesTheReassignmentOfTheWholeLesson) {
  // The three boxes are teacher, group and classroom. The change is asked for on the first unit
  // and must reach the second as well, or one lesson would have two teachers.
  const int32_t his0 = SesionDe(2, 0), his1 = SesionDe(2, 1);
  ASSERT_TRUE(ReglaReasignar(his0, {"P3", "", ""}));
  EXPECT_EQ(Sesiones[his0].ProfAsignado, P("P3"));
  EXPECT_EQ(Sesiones[his1].ProfAsignado, P("P3"));
  EXPECT_EQ(SolucionModificada, 1);
  ASSERT_TRUE(ReglaReasignar(his0, {"P2", "", ""}));
  EXPECT_EQ(Sesiones[his0].ProfAsignado, NINGUNO);
  EXPECT_EQ(Sesiones[his1].ProfAsignado, NINGUNO);
  // An abbreviation of nobody clears it as well.
  ASSERT_TRUE(ReglaReasignar(his0, {"P3", "", "A2"}));
  EXPECT_EQ(Sesiones[his1].AulaAsignada, A("A2"));
  // The classroom box is empty in this call, so the A2 assigned just before is cleared along with
  // the teacher.
  ASSERT_TRUE(ReglaReasignar(his0, {"ZZZ", "", ""}));
  EXPECT_EQ(Sesiones[his0].ProfAsignado, NINGUNO);
  EXPECT_EQ(Sesiones[his1].AulaAsignada, NINGUNO);
}

// REL and VAL are linked in one ring but are separate lessons, unlike the two units of HIS, so
// REL's new teacher must not spread to VAL.
TEST_F(Panel, AOneUnitLessonOfAConnectionChangesAloneAndEachClashIsAsked) {
  const int32_t rel = SesionDe(4), val = SesionDe(5);
  ASSERT_EQ(Sesiones[rel].Siguiente, val);
  ASSERT_TRUE(ReglaReasignar(rel, {"P1", "", ""}));
  EXPECT_EQ(Sesiones[rel].ProfAsignado, P("P1"));
  EXPECT_EQ(Sesiones[val].ProfAsignado, NINGUNO);
  // P3 teaches VAL in the same ring: one question; No changes nothing.
  ui_.mensajes.clear();
  ui_.Responder(plat::IDNO);
  EXPECT_FALSE(ReglaReasignar(rel, {"P3", "G2", ""}));
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_EQ(ui_.mensajes[0].titulo, "Advertencia");
  EXPECT_NE(ui_.mensajes[0].texto.find("VAL del grupo G2"), std::string::npos);
  // Both boxes were changed in the refused call. Neither may be written, so P1 from the earlier
  // reassignment stays and the group stays unassigned.
  EXPECT_EQ(Sesiones[rel].ProfAsignado, P("P1"));
  EXPECT_EQ(Sesiones[rel].GrupoAsignado, NINGUNO);
  // Two answers are queued because the new teacher and the new group are both those of VAL, and
  // each can raise its own question.
  ui_.Responder(plat::IDYES);
  ui_.Responder(plat::IDYES);
  EXPECT_TRUE(ReglaReasignar(rel, {"P3", "G2", ""}));
  EXPECT_EQ(Sesiones[rel].ProfAsignado, P("P3"));
  EXPECT_EQ(Sesiones[rel].GrupoAsignado, G("G2"));
}

// The teacher grids hold session indices by slot, so changing ProfAsignado alone would leave MAT
// in P1's grid. The slot must be empty for P1 and hold MAT for P3 afterwards, with Posicion
// unchanged.
TEST_F(Panel, APlacedLessonMovesInTheGridsWithItsNewTeacher) {
  const int32_t mat = SesionDe(0, 0);
  Colocar(0, 0, 2, 3);
  const int32_t slot = Hora(2, 3);
  EXPECT_EQ(ReasignarSesion(mat, {"P3", "", ""}), 0);
  EXPECT_EQ(Sesiones[mat].Posicion, slot);
  EXPECT_EQ(CeldaProf(P("P3"), slot), mat);
  EXPECT_EQ(CeldaProf(P("P1"), slot), -1);
  SinChoques();
  // Unchanged boxes leave a placed lesson where it is, untouched.
  Sesiones[mat].Flags |= SES_FIJA;
  // CajasDeSesion gives back the boxes as they already are, so there is nothing to change and the
  // result is -1. The fixed flag is set beforehand to show that the record is left as it was.
  EXPECT_EQ(ReasignarSesion(mat, CajasDeSesion(mat)), -1);
  EXPECT_TRUE(Sesiones[mat].Flags & SES_FIJA);
  // The editor's way: a placed lesson keeps its assignments.
  EXPECT_EQ(ReasignarSesion(mat, {"P2", "", ""}, true), -1);
  EXPECT_EQ(Sesiones[mat].ProfAsignado, P("P3"));
}

// HIS and ING share hour 0 of day 1 without a clash while their teachers differ; giving HIS to P3
// creates one. The request goes in through the second unit, so the restoration has to cover the
// ring and not just the session named.
TEST_F(Panel, ARefusedPlacementRestoresTheWholeRingAndItsPlace) {
  const int32_t his0 = SesionDe(2, 0), his1 = SesionDe(2, 1);
  Colocar(3, 0, 1, 0);  // ING, P3, at day 1 hour 0
  Colocar(2, 0, 1, 0);  // HIS, P2, hours 0 and 1
  respuesta_ = 2;
  // By now the new teacher may already have been written and the lesson lifted. After a refusal
  // the assignments, the positions and both teachers' grid cells are therefore checked one by one.
  const int r = ReasignarEnSitio(his1, {"P3", "", ""});
  EXPECT_EQ(r, 2);
  EXPECT_EQ(Sesiones[his0].ProfAsignado, NINGUNO);
  EXPECT_EQ(Sesiones[his1].ProfAsignado, NINGUNO);
  EXPECT_EQ(Sesiones[his0].Posicion, Hora(1, 0));
  EXPECT_EQ(CeldaProf(P("P2"), Hora(1, 0)), his0);
  EXPECT_EQ(CeldaProf(P("P3"), Hora(1, 0)), SesionDe(3));
  SinChoques();
  // In place on an unplaced lesson does nothing.
  EXPECT_EQ(ReasignarEnSitio(SesionDe(1), {"P3", "", ""}), -1);
  EXPECT_EQ(Sesiones[SesionDe(1)].ProfAsignado, NINGUNO);
}

TEST_F(Panel, TheClassroomListMarksBusyClassroomsAndShowsFreeOnesFirst) {
  Colocar(0, 0, 0, 0);  // MAT in A1 at day 0 hour 0
  const auto filas = ListaAulasLibres(SesionDe(1), Hora(0, 0));
  ASSERT_EQ(filas.size(), 3u);
  EXPECT_EQ(filas[0].Abrev, "A2");
  EXPECT_FALSE(filas[0].Ocupada);
  EXPECT_EQ(filas[2].Abrev, "A1");
  EXPECT_TRUE(filas[2].Ocupada);
  // A classroom whose marks prohibit the span is busy too.
  Aulas[A("A3")].Marcas[Hora(0, 0)] = 'z';
  // An hour is two half-hour positions, and both get the mark so that the whole span of length 2
  // asked for below is prohibited.
  Aulas[A("A3")].Marcas[Hora(0, 0) + 1] = 'z';
  std::vector<int32_t> libres;
  // The result 3 is the number of classrooms looked at, not of free ones. The vector has one entry
  // for each in table order, with -1 for a busy one: A1 holds MAT, A2 is free and A3 is
  // prohibited.
  EXPECT_EQ(AulasLibres(SesionDe(1), Hora(0, 0), 2, libres), 3);
  EXPECT_EQ(libres, (std::vector<int32_t>{-1, A("A2"), -1}));
  // A placed lesson is not in its own way.
  for (const TFilaAula& f : ListaAulasLibres(SesionDe(0, 0), -1))
    if (f.Abrev == "A1") {
      EXPECT_FALSE(f.Ocupada);
    }
}

// ---------------------------------------------------------------- distribution grid

TEST_F(Panel, ALineWithoutConnectionShowsItsUnitsJoinedAndPlacedMarks) {
  const int32_t his0 = SesionDe(2, 0);
  // Without a connection the grid has one row and a column for each unit of the line, here 2 by 1.
  // Unir marks a cell that continues into the next unit, so the last unit does not carry it.
  const TRejillaConex g = MedirRejillaConex(his0, ConexionMostrada(his0));
  EXPECT_TRUE(g.Visible);
  EXPECT_EQ(g.Columnas, 2);
  EXPECT_EQ(g.Filas, 1);
  TCeldaDistrib a = CeldaDistribucion(g, his0, 0, 0), b = CeldaDistribucion(g, his0, 1, 0);
  EXPECT_EQ(a.Texto, "HI");
  EXPECT_TRUE(a.Unir);
  EXPECT_FALSE(b.Unir);
  EXPECT_FALSE(a.Colocada);
  Colocar(2, 0, 0, 0);
  // The layout in g does not depend on placement and is reused, but a cell is a snapshot and must
  // be computed again after Colocar.
  a = CeldaDistribucion(g, his0, 0, 0);
  b = CeldaDistribucion(g, his0, 1, 0);
  EXPECT_TRUE(a.Colocada && b.Colocada);
  EXPECT_EQ(SesionDeCeldaDistribucion(g, his0, 1, 0), SesionDe(2, 1));
  // Painted: the join widens the cell by 2 pixels, the red mark on top.
  plat::LienzoGrabador l;
  PintarCeldaDistribucion(l, a, {0, 0, 14, 14}, false);
  // The recorder keeps drawing calls in order, so entry 0 is the first fill: its right edge goes
  // from 14 to 16. The colour is read from the pen in use at the first line drawn.
  const auto rellenos = l.De(plat::LienzoGrabador::Op::FillRect);
  ASSERT_GE(rellenos.size(), 2u);
  EXPECT_EQ(rellenos[0].rect.Right, 16);
  EXPECT_EQ(l.De(plat::LienzoGrabador::Op::LineTo).at(0).pen.Color, plat::clRed);
}

TEST_F(Panel, AConnectionShowsItsSummaryStripAndParticipantRows) {
  const int32_t rel = SesionDe(4), val = SesionDe(5);
  ASSERT_EQ(ConexionMostrada(rel), 3);
  // Brings the connection's matrix in line with the sessions. It is called before the grid is read
  // and again after Colocar, as the cells of a connection are taken from that matrix.
  ReflejarConexiones(rel);
  const TRejillaConex g = MedirRejillaConex(rel, 3);
  ASSERT_TRUE(g.Visible);
  // Row 0 is the summary strip and belongs to no session, so matrix row r is drawn in grid row r +
  // 1. Any conversion from a cell to a session has to allow for this shift.
  EXPECT_EQ(g.Filas, Conexiones[3].Filas + 1);
  EXPECT_EQ(g.Columnas, 1);
  const TCeldaDistrib tira = CeldaDistribucion(g, rel, 0, 0);
  EXPECT_TRUE(tira.Fondo == plat::clWhite || tira.Fondo == plat::clBlack);
  EXPECT_EQ(SesionDeCeldaDistribucion(g, rel, 0, 0), -1);
  EXPECT_EQ(SesionDeCeldaDistribucion(g, rel, 0, Sesiones[rel].FilaMatriz + 1), rel);
  EXPECT_EQ(SesionDeCeldaDistribucion(g, rel, 0, Sesiones[val].FilaMatriz + 1), val);
  EXPECT_FALSE(CeldaDistribucion(g, rel, 0, 1).Colocada);
  Colocar(4, 0, 0, 0);
  ReflejarConexiones(rel);
  EXPECT_TRUE(CeldaDistribucion(g, rel, 0, 1).Colocada);
}

TEST_F(Panel, ALessonOfAFlexibleConnectionIsMirroredOnlyIntoItsOwnMatrix) {
  const int32_t rel = SesionDe(4), val = SesionDe(5);
  TCeldaConexion* celdaRel = CeldaConexion(3, Sesiones[rel].FilaMatriz, Sesiones[rel].ColumnaMatriz);
  ASSERT_NE(celdaRel, nullptr);
  // Emptying the cell first makes a wrong write visible: if REL were still mirrored into
  // connection 3, its index would reappear here.
  celdaRel->Reservado = -1;
  // REL's row and column now belong to flexible connection 7.
  Sesiones[rel].NConFlex = 7;
  // The call starts from VAL, whose ring still contains REL. REL has to be passed over while VAL
  // is written to its own cell.
  ReflejarConexiones(val);
  EXPECT_EQ(celdaRel->Reservado, -1);
  EXPECT_EQ(CeldaConexion(3, Sesiones[val].FilaMatriz, Sesiones[val].ColumnaMatriz)->Reservado, val);
}

// UltimaSesion is the index of the last record and not a count, so a search that stops before it
// would miss that session. This test looks for exactly that record.
TEST_F(Panel, TheLastSessionRecordIsDrawnAndPickedLikeAnyOther) {
  const int32_t ultima = UltimaSesion;
  const int32_t linea = Sesiones[ultima].Linea;
  ASSERT_GE(linea, 0);
  int k = 0;
  // Counts the earlier sessions of the same line, which makes the last record unit k from 0. The
  // grid built below has k + 1 columns, so column k is its last one.
  for (int32_t s = 0; s < ultima; ++s) k += Sesiones[s].Linea == linea;
  EXPECT_EQ(SesionDeLinea(linea, k), ultima);
  TRejillaConex g;
  g.Conexion = NINGUNO;
  g.Columnas = k + 1;
  g.Filas = 1;
  EXPECT_EQ(SesionDeCeldaDistribucion(g, ultima, k, 0), ultima);
}

// ---------------------------------------------------------------- free texts

class Textos : public Panel {
 protected:
  // Fills the first line and the three name boxes; the other fields keep their defaults, and an
  // empty string means that the box is empty.
  TCajasTexto Cajas(const char* prof, const char* grupo, const char* aula,
                    const char* linea = "REUNION") {
    TCajasTexto c;
    c.Lineas[0] = linea;
    c.Prof = prof;
    c.Grupo = grupo;
    c.Aula = aula;
    return c;
  }
  std::vector<std::string> historia_;
  // Stands in for the list of texts used before, and lets a test see which lines were handed to
  // it.
  THistoriaTextos h_ = [this](const std::string& t) { historia_.push_back(t); };
};

TEST_F(Textos, PonerUpdatesInPlaceOrCopiesToAnotherCell) {
  TextoActual = TextoParaMostrar();
  ASSERT_GE(TextoActual, 0);
  SolucionModificada = 0;
  // The arguments start with day and position, and position 2 is hour 1, hence Hora(1, 1) below. A
  // result of 0 means that the text was stored.
  ASSERT_EQ(PonerTextoPanel(1, 2, Cajas("P1", "", ""), Profes, 0, h_), 0);
  const int32_t t = TextoActual;
  EXPECT_EQ(TextoEditado, t);
  EXPECT_EQ(TextosLibres[t].Posicion, Hora(1, 1));
  EXPECT_EQ(TextosLibres[t].Prof, P("P1"));
  EXPECT_EQ(SolucionModificada, 1);
  EXPECT_EQ(historia_, std::vector<std::string>{"REUNION"});
  // Same cell: the same record, updated.
  ASSERT_EQ(PonerTextoPanel(1, 2, Cajas("P1", "G1", "", "CLAUSTRO"), Profes, 0, h_), 0);
  EXPECT_EQ(TextoActual, t);
  EXPECT_STREQ(TextosLibres[t].Lineas[0], "CLAUSTRO");
  EXPECT_EQ(TextosLibres[t].Grupo, G("G1"));
  // Another cell: a copy there, the first stays.
  ASSERT_EQ(PonerTextoPanel(2, 4, Cajas("P1", "", ""), Profes, 0, h_), 0);
  EXPECT_NE(TextoActual, t);
  EXPECT_EQ(TextosLibres[TextoActual].Posicion, Hora(2, 2));
  EXPECT_EQ(TextosLibres[t].Posicion, Hora(1, 1));
  // The search by cell and teacher must find the copy, which shows that the new record is complete
  // and not just placed.
  EXPECT_EQ(BuscarTextoLibre(2, 4, Profes, P("P1")), TextoActual);
  // All three boxes empty: the text is deleted.
  const int32_t copia = TextoActual;
  ASSERT_EQ(PonerTextoPanel(2, 4, Cajas("", "", ""), Profes, 0, h_), 0);
  EXPECT_EQ(TextosLibres[copia].Posicion, -1);
  EXPECT_EQ(BuscarTextoLibre(2, 4, Profes, P("P1")), -1);
  // Outside the week nothing happens.
  EXPECT_EQ(PonerTextoPanel(9, 0, Cajas("P1", "", ""), Profes, 0, h_), -1);
}

TEST_F(Textos, LinesAreCutTo25And24Characters) {
  TTextoLibre t{};
  t.Lineas[4][25] = 1;
  const std::string largo(40, 'x');
  EscribirLineaTexto(t, 0, largo);
  EscribirLineaTexto(t, 4, largo);
  EXPECT_EQ(std::strlen(t.Lineas[0]), 25u);
  EXPECT_EQ(std::strlen(t.Lineas[4]), 24u);
  EXPECT_EQ(MarcoTextoLibre(t), 1);  // the framework byte survives
}

TEST_F(Textos, UnknownNamesAreRefusedAndNothingIsWritten) {
  TextoActual = TextoParaMostrar();
  const int32_t t = TextoActual;
  struct Caso {
    const char *prof, *grupo, *aula, *mensaje;
  } casos[] = {{"ZZ", "G1", "", "Profesor desconocido"},
               {"P1", "ZZ", "", "Grupo desconocido"},
               {"", "", "ZZ", "Aula desconocido"}};
  // The second case has a valid teacher and an unknown group: names must be checked before
  // anything is written, or the text would be stored with just its teacher. Result 2 stands for a
  // refused name.
  for (const Caso& c : casos) {
    ui_.mensajes.clear();
    TextoActual = t;
    EXPECT_EQ(PonerTextoPanel(0, 0, Cajas(c.prof, c.grupo, c.aula), Profes, 0, h_), 2);
    ASSERT_EQ(ui_.mensajes.size(), 1u);
    EXPECT_EQ(ui_.mensajes[0].texto, c.mensaje);
    EXPECT_EQ(TextosLibres[t].Posicion, -1);
  }
}

TEST_F(Textos, TheLimitOf3000IsReported) {
  // Gives each record a cell and a line so that none is left to hand out. TextoParaMostrar then
  // returns -1 with one message, and a later attempt to store a text ends with 1.
  for (int i = 0; i < MaxTextosLibres; ++i) {
    TextosLibres[i].Posicion = 0;
    plat::CopiarCampo(TextosLibres[i].Lineas[0], "X");
  }
  EXPECT_EQ(TextoParaMostrar(), -1);
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_NE(ui_.mensajes[0].texto.find("(3000)"), std::string::npos);
  EXPECT_EQ(PonerTextoPanel(0, 0, Cajas("P1", "", ""), Profes, 0, h_), 1);
}

TEST_F(Textos, AGroupTimetableLocksTheFrameworkAndNamesTheGroup) {
  // A group belongs to one framework, so in its timetable the text takes BandaH and the choice is
  // disabled. The request below asks for framework 0 and must still be stored with 1.
  Grupos[G("G2")].BandaH = 1;
  TextoActual = TextoParaMostrar();
  const TCajasTexto c = CajasDeTexto(TextoActual, Grupos, G("G2"));
  EXPECT_EQ(c.Grupo, "G2");
  EXPECT_EQ(c.Marco, 1);
  EXPECT_FALSE(c.MarcoHabilitado);
  TCajasTexto pedido = Cajas("", "G2", "");
  pedido.Marco = 0;
  ASSERT_EQ(PonerTextoPanel(0, 2, pedido, Grupos, G("G2"), h_), 0);
  EXPECT_EQ(MarcoTextoLibre(TextosLibres[TextoActual]), 1);
  // A teacher timetable names its teacher whatever the text's own is.
  EXPECT_EQ(CajasDeTexto(TextoActual, Profes, P("P3")).Prof, "P3");
  // The groups are global data, so the changed framework is put back.
  Grupos[G("G2")].BandaH = 0;
}

TEST_F(Textos, RemovingATextMarksTheSolutionModified) {
  TextoActual = TextoParaMostrar();
  ASSERT_EQ(PonerTextoPanel(3, 0, Cajas("P1", "", ""), Profes, 0, h_), 0);
  const int32_t t = TextoActual;
  // Placing the text has already set the mark; it is cleared so that the value checked below can
  // come just from the removal.
  SolucionModificada = 0;
  Vista(HORARIO_PROF, P("P1"));
  Celda(3, 0);
  ASSERT_TRUE(QuitarTextoPanel(v_));
  // Unlike QuitarPanel on a text alone, this takes the text out of its cell, but keeps its index
  // stored so that it can be placed again.
  EXPECT_EQ(TextosLibres[t].Posicion, -1);
  EXPECT_EQ(SolucionModificada, 1);
  EXPECT_EQ(TextoEditado, t);
}

// ---------------------------------------------------------------- editor

TEST_F(Panel, TheEditorListsTheLinesOfTheLessonOrOfItsConnection) {
  int32_t conexion = 0;
  EXPECT_EQ(LineasEditor(SesionDe(2), conexion), std::vector<int32_t>{2});
  EXPECT_EQ(conexion, NINGUNO);
  const std::vector<int32_t> l = LineasEditor(SesionDe(5), conexion);
  EXPECT_EQ(conexion, 3);
  EXPECT_EQ(l, (std::vector<int32_t>{4, 5}));
  // The row of the described lesson is selected.
  ElegirSesionEditada(SesionDe(5));
  EXPECT_EQ(LineaElegidaEditor(l), 1);
  EXPECT_TRUE(LineasEditor(-1, conexion).empty());
  // Choosing a row describes that line's lesson and stores it.
  EXPECT_EQ(ElegirLineaEditor(4), SesionDe(4));
  EXPECT_EQ(SesionEditada, SesionDe(4));
  EXPECT_STREQ(TextosSesionEditada.Asig, "REL");
}

// MAT has two interchangeable sessions in one line. The step from the last goes round to the
// first, and the session reached becomes the stored one.
TEST_F(Panel, OtraSesionCyclesThroughIdenticalLessons) {
  const int32_t a = SesionDe(0, 0), b = SesionDe(0, 1);
  ElegirSesionEditada(a);
  EXPECT_EQ(OtraSesionEditor(a), b);
  EXPECT_EQ(SesionEditada, b);
  EXPECT_EQ(OtraSesionEditor(b), a);
}

TEST_F(Panel, TheEditorsOkMovesTheStoredTextToItsCellOrDeletesIt) {
  // With no stored text, OK takes a new record and leaves its index in TextoEditado; the later
  // calls work on that same record.
  TextoEditado = -1;
  TCajasTexto c;
  c.Lineas[0] = "TUTORIA";
  c.Grupo = "G1";
  ASSERT_EQ(OKTextosEditor(2, 2, c), 0);
  const int32_t t = TextoEditado;
  ASSERT_GE(t, 0);
  EXPECT_EQ(TextosLibres[t].Posicion, Hora(2, 1));
  EXPECT_EQ(TextosLibres[t].Grupo, G("G1"));
  // The same text moved to another cell: no copy is left behind.
  ASSERT_EQ(OKTextosEditor(3, 0, c), 0);
  // Here the editor differs from PonerTextoPanel, which leaves the first text in place and makes a
  // copy in the other cell.
  EXPECT_EQ(TextoEditado, t);
  EXPECT_EQ(TextosLibres[t].Posicion, Hora(3, 0));
  c.Grupo = "ZZ";
  EXPECT_EQ(OKTextosEditor(3, 0, c), 2);
  EXPECT_EQ(TextosLibres[t].Grupo, G("G1"));
  // The line TUTORIA is still filled in, so it is the lack of teacher, group and classroom that
  // deletes the text, not an empty text.
  c.Grupo.clear();
  SolucionModificada = 0;
  ASSERT_EQ(OKTextosEditor(3, 0, c), 0);
  EXPECT_EQ(TextosLibres[t].Posicion, -1);
  EXPECT_EQ(SolucionModificada, 1);
}

}  // namespace
}  // namespace soluc
