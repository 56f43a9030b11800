/*
 * Exercises the editing and painting of a connection's matrix through the functions that share a
 * TEstadoDistriConex. The first fixture turns letter drawings into line, subject and matrix
 * records in the global tables and reads rows back as the same letters, so an expectation is a
 * picture of a row. MuestraConexion has to run before a step, a drag or a painted cell, because
 * those calls act on the connection the state holds. The second fixture builds real sessions by
 * assigning keys, numbering and stacking, to check how placed sessions and the matrix affect each
 * other.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "model/K.h"
#include "model/NumerarSinComprobaciones.h"
#include "platform/ui/LienzoGrabador.h"
#include "solutions/DistriConex.h"
#include "tests/EscuelaEdicion.h"

// Matrices written one string per row, one character per position: an
// upper-case letter starts a session of line A, B, ... (0, 1, ...), the same
// letter in lower case continues it, "." is an empty cell.

namespace {

// The drawings are all built into this one connection, and Fila, Bytes and FilaSana read the same
// index, so a test needs only one matrix at a time.
constexpr int32_t N = 7;

class VentanaDistri : public ::testing::Test {
 protected:
  // The tables must be reserved before anything is written to them. Six hours a day fix the slot
  // arithmetic of the day and hour test: two slots an hour make twelve a day. The combination
  // counters are global, so without the reset a test would carry on from where the previous one
  // stopped.
  void SetUp() override {
    ASSERT_EQ(ReservarMemoria(), 1);
    CargarTitulosMensaje();
    NumHoras = 6;
    NumDias = 5;
    ReiniciarContadoresDistribucion();
  }
  void TearDown() override { LiberarMemoria(); }

  static int32_t LineaDe(char c) { return std::toupper(static_cast<unsigned char>(c)) - 'A'; }

  // Connection N of `tipo`, `columnas` wide, from `filas`; every line has
  // its own teacher, classroom, subject and group.
  static void Construir(const std::vector<std::string>& filas, int columnas,
                        int32_t tipo = CONEX_FLEXIBLE) {
    // The set drops repeated letters and sorts them, so each line is written once and the member
    // list below comes out in ascending order.
    std::set<int32_t> lineas;
    for (const std::string& f : filas)
      for (char c : f)
        if (c != '.') lineas.insert(LineaDe(c));
    for (int32_t l : lineas) {
      TLineaAsig& la = LineasAsig[l];
      la.Id = l;
      la.IdProf = 100 + l;
      la.IdAula = 300 + l;
      la.IdAsig = l;
      la.IdGrupo = 700 + l;
      la.NCon = NINGUNO;
      // The flexible link is filled in for the flexible types only; an ordinary connection leaves
      // it at NINGUNO.
      la.NConFlex = tipo == CONEX_ORDINARIA ? static_cast<int16_t>(NINGUNO) : static_cast<int16_t>(N);
      la.NivelCon = 1;
      NumLineas = std::max(NumLineas, l + 1);
      NomAsig[l].Id = l;
      NomAsig[l].ColorFondo = 0x102030 + l;
      NomAsig[l].ColorFuente = 0x405060 + l;
      std::snprintf(NomAsig[l].Abrev, sizeof NomAsig[l].Abrev, "%c%cX", 'A' + l, 'a' + l);
      NumNomAsig = std::max(NumNomAsig, l + 1);
    }
    TConexion& cx = Conexiones[N];
    cx.Tipo = tipo;
    // One element more than there are lines, for the -1 that ends the list. The connection keeps
    // the block, so it is not freed here.
    auto* lista = static_cast<int32_t*>(std::malloc((lineas.size() + 1) * sizeof(int32_t)));
    int k = 0;
    for (int32_t l : lineas) lista[k++] = l;
    lista[k] = -1;
    MiembrosDe(cx) = lista;
    MiembrosConexion[N] = static_cast<int8_t>(lineas.size());
    const int nf = static_cast<int>(filas.size());
    // One row more than the drawing has, plus one cell: two rows of five columns take 3 * 5 + 1 =
    // 16 cells. Bytes reads that extra row too, so it must exist and be initialised.
    const std::size_t celdas = static_cast<std::size_t>(nf + 1) * columnas + 1;
    auto* m = static_cast<TCeldaConexion*>(std::malloc(celdas * sizeof(TCeldaConexion)));
    // malloc leaves the cells undefined. Initialising them all also makes empty cells of the
    // columns to the right of a drawing narrower than the matrix.
    for (std::size_t i = 0; i < celdas; ++i) InicializarCeldaConexion(m[i]);
    MatrizDe(cx) = m;
    cx.Filas = nf;
    cx.Columnas = columnas;
    // Counts through the whole matrix without restarting at each row, so two long sessions in
    // different rows do not share a block number. The first one gets 1.
    int16_t bloque = 0;
    for (int r = 0; r < nf; ++r) {
      const std::string& f = filas[r];
      for (int c = 0; c < static_cast<int>(f.size()); ++c) {
        // Lower-case cells were already filled from the start of their session, so only upper-case
        // letters open a new one.
        if (f[c] == '.' || std::islower(static_cast<unsigned char>(f[c]))) continue;
        int ancho = 1;
        // Measures the run of lower-case letters after the start. In "BCc" the B has width 1,
        // since 'C' is not 'b', and the C has width 2. Two capitals side by side, as in "XX", stay
        // two separate sessions.
        while (c + ancho < static_cast<int>(f.size()) &&
               f[c + ancho] == std::tolower(static_cast<unsigned char>(f[c])))
          ++ancho;
        if (ancho > 1) ++bloque;
        // Every cell of a session carries the full width and its own offset: the two cells of "Cc"
        // hold offsets 0 and 1, both with width 2.
        for (int o = 0; o < ancho; ++o) {
          TCeldaConexion& x = m[r * columnas + c + o];
          x.Linea = LineaDe(f[c]);
          x.Duracion = 2;
          x.PosLeccion = static_cast<int16_t>(o);
          x.AnchoLeccion = static_cast<int16_t>(ancho);
          x.NCon = NINGUNO;
          x.IdBloque = ancho > 1 ? bloque : static_cast<int16_t>(NINGUNO);
        }
      }
    }
    // Takes nothing but the connection number, so the cells and the matrix size must be in place
    // by now.
    NumerarBloquesConexion(N);
  }

  // The inverse of Construir: offset 0 gives a capital, later offsets a small letter, an empty
  // cell a dot. A negative `hasta` means the full width, so trailing dots are part of the expected
  // strings.
  static std::string Fila(int r, int hasta = -1) {
    const TConexion& cx = Conexiones[N];
    std::string s;
    for (int c = 0; c < (hasta < 0 ? cx.Columnas : hasta); ++c) {
      const TCeldaConexion* x = CeldaConexion(N, r, c);
      if (x->Linea == NINGUNO) {
        s += '.';
        continue;
      }
      const char letra = static_cast<char>('A' + x->Linea);
      s += x->PosLeccion == 0 ? letra : static_cast<char>(std::tolower(letra));
    }
    return s;
  }
  // Copies the raw cells, so a comparison also catches changes in fields that Fila does not show.
  // It has to be a copy because the steps change the matrix in place.
  static std::vector<char> Bytes() {
    const TConexion& cx = Conexiones[N];
    const std::size_t n = static_cast<std::size_t>(cx.Filas + 1) * cx.Columnas * sizeof(TCeldaConexion);
    const char* p = reinterpret_cast<const char*>(MatrizDe(Conexiones[N]));
    return {p, p + n};
  }
  // The two rules a row must keep after a step: sessions in one piece, and one start of a line per
  // block.
  static bool FilaSana(int r) { return LeccionesIntactas(N, r) && UnInicioPorBloque(N, r); }

  plat::UiDePrueba ui_;
  TEstadoDistriConex e_;
};

// Grid row 0 holds the position numbers and row 1 the block summary, so participant row r is grid
// row r + 2.
constexpr int FilaRejilla0 = 2;  // grid row of participant row 0

}  // namespace

TEST_F(VentanaDistri, ByLevelStepsGoThroughThePairsThenStartAgain) {
  Construir({"ABC"}, 5);
  MuestraConexion(e_, N);
  struct TPaso {
    bool cambia;
    const char* fila;
  };
  // Each step exchanges one pair of positions in the row the previous step left: 0 and 1 turn ABC
  // into BAC, 0 and 2 give CAB, 1 and 2 give CBA. The fourth call finds no pair left, returns
  // false and keeps the row; the fifth starts again with 0 and 1 and gives BCA.
  const TPaso pasos[] = {{true, "BAC.."},  {true, "CAB.."},  {true, "CBA.."},
                         {false, "CBA.."}, {true, "BCA.."}};
  for (const TPaso& p : pasos) {
    SCOPED_TRACE(p.fila);
    EXPECT_EQ(OtraCombinacionPorNivel(e_, FilaRejilla0), p.cambia);
    EXPECT_EQ(Fila(0), p.fila);
    EXPECT_TRUE(FilaSana(0));
  }
}

TEST_F(VentanaDistri, AutomaticButtonsLeaveOrdinaryAndFixedConnectionsAlone) {
  struct TCaso {
    const char* nombre;
    int32_t tipo;
  };
  for (const TCaso& c : {TCaso{"ordinary", CONEX_ORDINARIA}, TCaso{"fixed", CONEX_FLEXIBLE_FIJA}}) {
    SCOPED_TRACE(c.nombre);
    // Construir writes into the same connection each time, so every case starts from newly
    // reserved tables.
    LiberarMemoria();
    ASSERT_EQ(ReservarMemoria(), 1);
    Construir({"ABC", "DEF"}, 4, c.tipo);
    MuestraConexion(e_, N);
    // Taken after MuestraConexion, which itself writes slots and sessions into the cells; an
    // earlier copy could differ for that reason alone.
    const std::vector<char> antes = Bytes();
    EXPECT_FALSE(OtraCombinacion(e_));
    EXPECT_FALSE(OtraCombinacionPorNivel(e_, FilaRejilla0 + 1));
    EXPECT_EQ(Bytes(), antes);
  }
}

TEST_F(VentanaDistri, OtraCombinacionStepsAndStartsAgainWhenExhausted) {
  Construir({"AB", "CD"}, 2);
  MuestraConexion(e_, N);
  std::vector<std::string> vistas;
  for (int i = 0; i < 4; ++i) {
    // True even on the third call, which finds nothing left and keeps CD. Unlike the by-level
    // step, the result does not tell when the combinations run out.
    EXPECT_TRUE(OtraCombinacion(e_));
    vistas.push_back(Fila(1));
  }
  // DC, CD, then none (the counters start again), then DC once more.
  EXPECT_EQ(vistas, (std::vector<std::string>{"DC", "CD", "CD", "DC"}));
  EXPECT_EQ(e_.NivelPreparado, 0);
}

TEST_F(VentanaDistri, FixingTogglesTheStateOfAFlexibleConnectionOnly) {
  Construir({"AB"}, 3);
  FijarConexion(e_, true);  // nothing shown yet
  EXPECT_EQ(Conexiones[N].Tipo, CONEX_FLEXIBLE);
  MuestraConexion(e_, N);
  FijarConexion(e_, true);
  EXPECT_EQ(Conexiones[N].Tipo, CONEX_FLEXIBLE_FIJA);
  // Dragging still works on a fixed connection.
  CogerBloque(e_, FilaRejilla0, 0);
  // The A grabbed at position 0 lands on the free position 2, so "AB." becomes ".BA". Fixing stops
  // the automatic steps, not the drag.
  EXPECT_TRUE(SoltarBloque(e_, 2));
  EXPECT_EQ(Fila(0), ".BA");
  FijarConexion(e_, false);
  EXPECT_EQ(Conexiones[N].Tipo, CONEX_FLEXIBLE);
  // The type is forced by hand to show that fixing does not turn an ordinary connection into a
  // fixed one.
  Conexiones[N].Tipo = CONEX_ORDINARIA;
  FijarConexion(e_, true);
  EXPECT_EQ(Conexiones[N].Tipo, CONEX_ORDINARIA);
}

TEST_F(VentanaDistri, ALevelWithFewerThanTwoPositionsDoesNotChange) {
  Construir({"A..."}, 4);
  MuestraConexion(e_, N);
  const std::vector<char> antes = Bytes();
  // With a single session there is no pair to exchange. Repeating the call shows that the walk
  // does not get going on a later try either.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(OtraCombinacionPorNivel(e_, FilaRejilla0));
  EXPECT_EQ(Bytes(), antes);
}

TEST_F(VentanaDistri, ByLevelWalkNeverLeavesARowBreakingTheRules) {
  struct TCaso {
    const char* nombre;
    std::vector<std::string> filas;
    int fila;
  };
  // Rows where a plain exchange of two positions could break a rule: two X sessions that could
  // meet in one block, and sessions of different length next to each other or with another between
  // them.
  const TCaso casos[] = {
      // The last exchange tried starts X twice in the first block.
      {"one start per block", {"AaB", ".XX"}, 1},
      // Exchanging B with the two-position C would overlap.
      {"unequal lengths overlap", {"BCc"}, 0},
      {"unequal lengths apart", {"BDCc", "EFGH"}, 0},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    LiberarMemoria();
    ASSERT_EQ(ReservarMemoria(), 1);
    // A new state, so that neither the level prepared nor the connection shown in the previous
    // case carries over.
    e_ = TEstadoDistriConex{};
    Construir(c.filas, static_cast<int>(c.filas[0].size()));
    MuestraConexion(e_, N);
    // A step may only rearrange the row. Comparing the letters without their order catches a
    // session that is lost, doubled or cut short.
    std::multiset<char> contenido;
    for (char x : Fila(c.fila)) contenido.insert(x);
    // A row of four columns has six pairs of positions, so twelve steps also cover the return to
    // the first pair.
    for (int paso = 0; paso < 12; ++paso) {
      // The result is ignored on purpose: a step that fails must leave a valid row as well.
      OtraCombinacionPorNivel(e_, FilaRejilla0 + c.fila);
      ASSERT_TRUE(FilaSana(c.fila)) << Fila(c.fila) << " after step " << paso;
      std::multiset<char> ahora;
      for (char x : Fila(c.fila)) ahora.insert(x);
      ASSERT_EQ(ahora, contenido) << Fila(c.fila);
    }
  }
}

TEST_F(VentanaDistri, ByLevelStepOnAPairThatFailsKeepsTheRowAsItWas) {
  Construir({"AaB", ".XX"}, 3);
  MuestraConexion(e_, N);
  // The block of "Aa" covers positions 0 and 1. Moving one X from 1 to 0 gives "X.X", which still
  // has a single start in that block.
  ASSERT_TRUE(OtraCombinacionPorNivel(e_, FilaRejilla0 + 1));
  ASSERT_EQ(Fila(1), "X.X");
  // The only exchange left would start X twice in the block of A.
  EXPECT_FALSE(OtraCombinacionPorNivel(e_, FilaRejilla0 + 1));
  EXPECT_EQ(Fila(1), "X.X");
}

TEST_F(VentanaDistri, DropsFollowTheRules) {
  struct TCaso {
    const char* nombre;
    std::vector<std::string> filas;
    int columnas;
    // `fila` is a participant row and `coger` and `soltar` are matrix positions, all from 0; the
    // grid offset is added at the call.
    int fila, coger, soltar;
    bool mueve;
    const char* despues;  // the row afterwards
    char tipoB = ' ';     // TIPO of line X
  };
  // Grabbing position 2 of "ABbC." takes the whole session from 1 to 2, and the drop on 4 puts its
  // start there: "A..CBb". In "AB.C" four positions are used, so a drop on 5 falls back to 4.
  // "AaaD" makes positions 0 to 2 one block, so an X dropped on 1 would be its second start beside
  // the X at 0; only TIPO B allows that.
  const TCaso casos[] = {
      {"one position to a free one", {"AB.C"}, 5, 0, 1, 2, true, "A.BC."},
      {"a long session grabbed anywhere moves whole", {"ABbC."}, 6, 0, 2, 4, true, "A..CBb"},
      {"next position taken", {"Aa.C"}, 5, 0, 0, 2, false, "Aa.C."},
      {"beyond the used positions goes to the first free one", {"AB.C"}, 6, 0, 0, 5, true,
       ".B.CA."},
      {"a run that would leave the matrix", {"ABb"}, 3, 0, 1, 4, false, "ABb"},
      {"onto itself", {"AB"}, 3, 0, 0, 0, false, "AB."},
      {"an empty position grabs nothing", {"A.B"}, 4, 0, 1, 3, false, "A.B."},
      {"a second start of X in the target block", {"AaaD", "X..X"}, 5, 1, 3, 1, false, "X..X."},
      {"a second start of X allowed for TIPO B", {"AaaD", "X..X"}, 5, 1, 3, 1, true, "XX...", 'B'},
      {"a clash with another row's teacher", {"AB", "C."}, 3, 1, 0, 1, false, "C.."},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    LiberarMemoria();
    ASSERT_EQ(ReservarMemoria(), 1);
    e_ = TEstadoDistriConex{};
    Construir(c.filas, c.columnas);
    LineasAsig[LineaDe('X')].Tipo = c.tipoB;
    // Construir gives each line its own teacher, so the shared one is set afterwards. The case is
    // found by its text: change it here and in the table together, or no clash is set up.
    if (std::string(c.nombre) == "a clash with another row's teacher")
      LineasAsig[LineaDe('C')].IdProf = LineasAsig[LineaDe('B')].IdProf;
    MuestraConexion(e_, N);
    CogerBloque(e_, FilaRejilla0 + c.fila, c.coger);
    EXPECT_EQ(SoltarBloque(e_, c.soltar), c.mueve);
    EXPECT_EQ(Fila(c.fila), c.despues);
    // Holds after a refused drop as well as a successful one: nothing stays grabbed and the
    // by-level walk has to be prepared again.
    EXPECT_EQ(e_.ColumnaCogida, -1);
    EXPECT_EQ(e_.NivelPreparado, 0);
    // A drop can change how far the row reaches: "ABbC." uses four positions and "A..CBb" six, so
    // the stored figure must follow.
    EXPECT_EQ(e_.PosicionesUsadas, PosicionesUsadasConexion(N));
  }
}

TEST_F(VentanaDistri, AnOrdinaryConnectionGrabsNothing) {
  Construir({"AB."}, 3, CONEX_ORDINARIA);
  MuestraConexion(e_, N);
  CogerBloque(e_, FilaRejilla0, 0);
  EXPECT_EQ(e_.ColumnaCogida, -1);
  // With nothing grabbed, the drop has nothing to move.
  EXPECT_FALSE(SoltarBloque(e_, 2));
  EXPECT_EQ(Fila(0), "AB.");
}

TEST_F(VentanaDistri, DayAndHourOfTheSelectedCell) {
  Construir({"AB"}, 3);
  MuestraConexion(e_, N);
  struct TCaso {
    int32_t slot;
    const char* texto;
  };
  // Slots are half hours counted from 0, while days and hours are shown from 1. Slot 23 is 12 +
  // 11: the second day, then 11 / 2 = 5.5 hours after hour 1, which gives 6.5. A slot of -1 gives
  // no text.
  const TCaso casos[] = {{-1, ""},
                         {0, "Día: 1, Hora: 1.0"},
                         {1, "Día: 1, Hora: 1.5"},
                         {12, "Día: 2, Hora: 1.0"},
                         {23, "Día: 2, Hora: 6.5"}};
  for (const TCaso& c : casos) {
    // Matrix column 1 is grid column 2, because grid column 0 holds the row headers.
    CeldaConexion(N, 0, 1)->Fijada = c.slot;
    EXPECT_EQ(plat::Win1252AUtf8(TextoDiaHora(e_, FilaRejilla0, 2)), c.texto) << c.slot;
  }
  EXPECT_EQ(TextoDiaHora(e_, 1, 2), "");  // the summary row
  EXPECT_EQ(TextoDiaHora(e_, FilaRejilla0, 0), "");  // the row header
  EXPECT_EQ(TextoDiaHora(e_, FilaRejilla0, 9), "");  // past the matrix
}

TEST_F(VentanaDistri, ThePositionUnderThePointerCountsTheScroll) {
  plat::GeometriaRejilla g;
  g.SetColCount(40);
  g.SetRowCount(3);
  // With no fixed columns the header column scrolls away with the rest, which is why position 9
  // can reach the left edge below.
  g.SetFixedCols(0);
  g.SetFixedRows(0);
  g.SetDefaultColWidth(AnchoColumnaDistri);
  g.SetGridLineWidth(LineaRejillaDistri);
  g.SetClientSize(160, 60);
  // Column 0 is 14 wide, then a 2-pixel line: position p starts at 16 + 16p.
  struct TCaso {
    int x, posicion;
  };
  // Position 8 covers pixels 144 to 159. Pixel 400 lies outside the 160-pixel client area and
  // still counts on: (400 - 16) / 16 = 24.
  for (const TCaso& c : {TCaso{3, -1}, TCaso{15, -1}, TCaso{16, 0}, TCaso{31, 0}, TCaso{32, 1},
                         TCaso{159, 8}, TCaso{400, 24}})
    EXPECT_EQ(PosicionEnPixel(g, c.x), c.posicion) << c.x;
  g.SetLeftCol(10);
  ASSERT_EQ(g.LeftCol(), 10);
  // Grid column 10 (position 9) is now at the left edge.
  EXPECT_EQ(PosicionEnPixel(g, 0), 9);
  EXPECT_EQ(PosicionEnPixel(g, 16), 10);
  int c = -1, r = -1;
  g.MouseToCell(20, 5, c, r);
  // Ties the result to the grid's own hit test: a position is the grid column less the header
  // column.
  EXPECT_EQ(PosicionEnPixel(g, 20), c - 1);
}

TEST_F(VentanaDistri, PaintingShowsHeadersBlocksSubjectsAndPlacedMarks) {
  // The C at 102 makes 103 positions used, so the headers run to grid column 105 and stop at 106.
  // Column 105 also shows that a three-digit number is cut to two characters.
  std::string fila0(103, '.');
  fila0[0] = 'A';
  fila0[1] = 'B';
  fila0[2] = 'b';
  fila0[102] = 'C';
  Construir({fila0, "D"}, 110);
  MuestraConexion(e_, N);
  // Set after MuestraConexion, which writes the slots of the cells itself. A slot of 0 or more
  // marks the cell as placed.
  CeldaConexion(N, 0, 0)->Fijada = 4;
  e_.FilaActual = 1;
  const plat::TRect r{0, 0, 14, 14};
  // Each call paints one cell on a new recorder, so trazos[0] is the first stroke of that cell.
  // The default current cell 0, 0 is the corner, which keeps the exchanged colours out of the
  // other checks.
  auto pintar = [&](int col, int fila, int colActual = 0, int filaActual = 0) {
    plat::LienzoGrabador l;
    PintarCeldaDistri(e_, l, col, fila, r, colActual, filaActual);
    return l;
  };
  struct TCabecera {
    int col;
    const char* texto;
    plat::TColor fondo;
  };
  for (const TCabecera& c : {TCabecera{7, " 7", 8421504}, TCabecera{10, "10", plat::clWhite},
                             TCabecera{105, "10", 8421504}}) {
    plat::LienzoGrabador l = pintar(c.col, 0);
    EXPECT_EQ(l.Textos(), std::vector<std::string>{c.texto}) << c.col;
    EXPECT_EQ(l.De(plat::LienzoGrabador::Op::FillRect)[0].brush.Color, c.fondo) << c.col;
  }
  EXPECT_TRUE(pintar(106, 0).Textos().empty());  // past u + 2
  // Summary row: block 1 white, block 2 (the two-position B) black and
  // joined over the grid line, an unused position grey.
  EXPECT_EQ(pintar(1, 1).trazos[0].brush.Color, plat::clWhite);
  EXPECT_EQ(pintar(2, 1).trazos[0].brush.Color, plat::clBlack);
  EXPECT_EQ(pintar(2, 1).trazos[0].rect.Right, 16);
  EXPECT_EQ(pintar(5, 1).trazos[0].brush.Color, 8421504);
  // A subject in its colours with two letters of its abbreviation; the
  // placed one gets the white strip and the red line.
  plat::LienzoGrabador a = pintar(1, 2);
  EXPECT_EQ(a.trazos[0].brush.Color, NomAsig[0].ColorFondo);
  EXPECT_EQ(a.Textos(), std::vector<std::string>{"Aa"});
  EXPECT_EQ(a.De(plat::LienzoGrabador::Op::TextRect)[0].font.Color, NomAsig[0].ColorFuente);
  ASSERT_EQ(a.De(plat::LienzoGrabador::Op::LineTo).size(), 1u);
  EXPECT_EQ(a.De(plat::LienzoGrabador::Op::LineTo)[0].pen.Color, 255);
  EXPECT_EQ(a.De(plat::LienzoGrabador::Op::LineTo)[0].desde.Y, 1);
  EXPECT_TRUE(pintar(2, 2).De(plat::LienzoGrabador::Op::LineTo).empty());
  // The first position of a long session reaches over the grid line.
  EXPECT_EQ(pintar(2, 2).trazos[0].rect.Right, 16);
  EXPECT_EQ(pintar(3, 2).trazos[0].rect.Right, 14);
  // The current cell of a flexible connection has its colours exchanged.
  EXPECT_EQ(pintar(1, 2, 1, 2).trazos[0].brush.Color, NomAsig[0].ColorFuente);
  // Row headers: the level, red on the selected row.
  EXPECT_EQ(pintar(0, 3).Textos(), std::vector<std::string>{"1"});
  // FilaActual is 1, the participant row of D, which is grid row 3.
  EXPECT_EQ(pintar(0, 3).De(plat::LienzoGrabador::Op::TextRect)[0].font.Color, 255);
  EXPECT_NE(pintar(0, 2).De(plat::LienzoGrabador::Op::TextRect)[0].font.Color, 255);
  // Nothing at all without a connection.
  e_.ConexionActual = NINGUNO;
  EXPECT_TRUE(pintar(1, 2).trazos.empty());
}

TEST_F(VentanaDistri, AnOrdinaryConnectionPaintsNoInversionAndNoRedHeader) {
  Construir({"AB", "CD"}, 3, CONEX_ORDINARIA);
  MuestraConexion(e_, N);
  e_.FilaActual = 0;
  plat::LienzoGrabador l;
  // Column 1, row 2 is both the painted and the current cell, the case that exchanges the colours
  // in a flexible connection.
  PintarCeldaDistri(e_, l, 1, 2, {0, 0, 14, 14}, 1, 2);
  EXPECT_EQ(l.trazos[0].brush.Color, NomAsig[0].ColorFondo);
  plat::LienzoGrabador h;
  PintarCeldaDistri(e_, h, 0, 2, {0, 0, 14, 14}, 1, 2);
  EXPECT_NE(h.De(plat::LienzoGrabador::Op::TextRect)[0].font.Color, 255);
}

// ---- With the sessions built -------------------------------------------------

namespace {

// Three one-hour lines of one level in flexible connection 7, and the
// ordinary connection 3 of the editing school.
class DistriEscuela : public edicion::EscuelaEdicion {
 protected:
  void SetUp() override {
    EscuelaEdicion::SetUp();
    for (const char* a : {"FRA", "MUS", "TEC"}) escuela::Asig(a);
    for (const char* p : {"P4", "P5", "P6"}) escuela::Prof(p);
    const char* lineas[][3] = {{"FRA", "P4", "A1"}, {"MUS", "P5", "A2"}, {"TEC", "P6", "A3"}};
    for (auto& l : lineas) {
      TLineaAsig& x = escuela::Linea(l[0], "G1", l[1], {l[2]}, "1", "1", NINGUNO, "1");
      x.NConFlex = 7;
      x.NivelCon = 1;
      // Keeps the number of the first line added; Fila prints the others relative to it.
      primera_ = primera_ < 0 ? x.Id : primera_;
    }
    // The order matters: keys are assigned first, then sessions numbered, then stacked. Each
    // result is asserted, since the tests below need the sessions and the matrix these calls
    // build.
    ClavesPendientes = 1;
    InicializarSolucion(1);
    ASSERT_EQ(AsignaClaves(), 1);
    ASSERT_EQ(NumerarSinComprobaciones(), 1);
    ASSERT_EQ(Apilar(), 1);
    ASSERT_EQ(Conexiones[7].Tipo, CONEX_FLEXIBLE);
  }
  // Reads only the used positions and prints each line as its distance from the first one added,
  // so "210" means TEC, MUS, FRA.
  std::string Fila(int r) {
    std::string s;
    for (int c = 0; c < PosicionesUsadasConexion(7); ++c) {
      const int32_t l = CeldaConexion(7, r, c)->Linea;
      s += l == NINGUNO ? '.' : static_cast<char>('0' + l - primera_);
    }
    return s;
  }
  int32_t primera_ = -1;
  TEstadoDistriConex e_;
};

}  // namespace

TEST_F(DistriEscuela, ShowingWritesTheSlotAndSessionOfEveryCell) {
  // The flexible layout tries the reverse order first.
  ASSERT_EQ(Fila(0), "210");
  const int32_t s = SesionDe(primera_ + 1);
  ASSERT_EQ(PonerSesion(s, Hora(1, 2)), 1);
  MuestraConexion(e_, 7);
  const TCeldaConexion* c = CeldaConexion(7, Sesiones[s].FilaMatriz, Sesiones[s].ColumnaMatriz);
  EXPECT_EQ(c->Fijada, Hora(1, 2));
  EXPECT_EQ(c->Reservado, s);
  EXPECT_EQ(CeldaConexion(7, 0, 0)->Fijada, -1);
  // The checks below name column 1 directly, so the placed session is first confirmed to be there.
  ASSERT_EQ(Sesiones[s].ColumnaMatriz, 1);
  EXPECT_EQ(plat::Win1252AUtf8(TextoDiaHora(e_, 2, 1 + Sesiones[s].ColumnaMatriz)),
            "Día: 2, Hora: 3.0");
  // The placed session pins its column through every distribution.
  for (int i = 0; i < 6; ++i) {
    // Three lines have six orders, so six calls would move the middle one at some point if its
    // placed session did not hold it.
    OtraCombinacion(e_);
    EXPECT_EQ(CeldaConexion(7, 0, 1)->Linea, primera_ + 1);
  }
  // Neither may the by-level step move it, nor a drag.
  for (int i = 0; i < 4; ++i) {
    OtraCombinacionPorNivel(e_, 2);
    EXPECT_EQ(CeldaConexion(7, 0, 1)->Linea, primera_ + 1);
  }
  CogerBloque(e_, 2, 1);
  EXPECT_EQ(e_.ColumnaCogida, -1);
  EXPECT_FALSE(SoltarBloque(e_, 3));
}

TEST_F(DistriEscuela, RebuildAsksBeforeRemovingPlacedSessions) {
  MuestraConexion(e_, 7);
  ASSERT_TRUE(OtraCombinacionPorNivel(e_, 2));
  ASSERT_EQ(Fila(0), "120");
  // The matrix no longer matches its sessions until they are rebuilt; place
  // the session of the cell that stayed.
  const int32_t s = SesionDe(primera_);
  ASSERT_EQ(PonerSesion(s, Hora(0, 0)), 1);
  MuestraConexion(e_, 7);

  ui_.Responder(plat::IDNO);
  // Refusing must leave both the placed session and the changed matrix alone.
  EXPECT_FALSE(QuitarColocadasConexion(e_));
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  // Looks for a stretch without accents, so the encoding of the message does not matter.
  EXPECT_NE(ui_.mensajes[0].texto.find("Hay sesiones colocadas en esta conexi"), std::string::npos);
  EXPECT_EQ(ui_.mensajes[0].flags, plat::MB_YESNO | plat::MB_ICONWARNING);
  EXPECT_EQ(Sesiones[s].Posicion, Hora(0, 0));
  EXPECT_EQ(Fila(0), "120");

  ui_.Responder(plat::IDYES);
  EXPECT_TRUE(QuitarColocadasConexion(e_));
  EXPECT_EQ(ui_.mensajes.size(), 2u);  // asked once
  for (int32_t x = 0; x <= UltimaSesion; ++x) {
    if (Sesiones[x].NConFlex == 7) {
      EXPECT_EQ(Sesiones[x].Posicion, -1) << x;
    }
  }
  // Comes after the removal: the rebuild lays the connection out anew, back to the "210" of the
  // first layout, with no request pending and the counters at zero.
  RehacerPrimeraDistribucion(e_);
  EXPECT_EQ(Fila(0), "210");
  EXPECT_EQ(ConexionARehacer, NINGUNO);
  for (int32_t c : ContadoresDistribucion) EXPECT_EQ(c, 0);
  SinChoques();
  // Every session of the connection stands for the cell that names its line.
  for (int32_t x = 0; x <= UltimaSesion; ++x) {
    const TSesion& ses = Sesiones[x];
    if (ses.NConFlex != 7) continue;
    EXPECT_EQ(CeldaConexion(7, ses.FilaMatriz, ses.ColumnaMatriz)->Linea, ses.Linea);
  }
}

TEST_F(DistriEscuela, NothingPlacedMeansNoQuestion) {
  MuestraConexion(e_, 7);
  EXPECT_TRUE(QuitarColocadasConexion(e_));
  EXPECT_TRUE(ui_.mensajes.empty());
}
