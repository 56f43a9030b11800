/*
 * Checks the pixel geometry of a draw grid without a window: cell sizes and a client size go in,
 * and cell rectangles, the cell under a point, visible counts, scroll limits and the current cell
 * come out. One fixture has unequal sizes, so a shifted index shows up in the numbers, and the
 * other has equal cells, so scrolling can be counted by hand. The plain tests start from the
 * default grid. Steps in the scrolling and key tests build on the position left by earlier ones,
 * so their order matters.
 */
#include <gtest/gtest.h>

#include "platform/ui/Rejilla.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_rejilla {

using namespace plat;

TEST(GeometriaRejilla, StartsAsANewDrawGrid) {
  GeometriaRejilla g;
  EXPECT_EQ(g.ColCount(), 5);
  EXPECT_EQ(g.RowCount(), 5);
  EXPECT_EQ(g.FixedCols(), 1);
  EXPECT_EQ(g.FixedRows(), 1);
  EXPECT_EQ(g.DefaultColWidth(), 64);
  EXPECT_EQ(g.DefaultRowHeight(), 24);
  EXPECT_EQ(g.GridLineWidth(), 1);
  // Current cell and scroll origin start at (1, 1) because column 0 and row 0 are fixed.
  EXPECT_EQ(g.Col(), 1);
  EXPECT_EQ(g.Row(), 1);
  EXPECT_EQ(g.LeftCol(), 1);
  EXPECT_EQ(g.TopRow(), 1);
}

// Columns 30, 50, 40, 60 and rows 20, 10, 15, one fixed of each.
class RejillaDesigual : public ::testing::Test {
 protected:
  void SetUp() override {
    g.SetColCount(4);
    g.SetRowCount(3);
    const int anchos[] = {30, 50, 40, 60};
    const int altos[] = {20, 10, 15};
    for (int c = 0; c < 4; ++c) g.SetColWidths(c, anchos[c]);
    for (int r = 0; r < 3; ++r) g.SetRowHeights(r, altos[r]);
    // The whole grid is 184 x 48 with its lines, so nothing is cut or scrolled until a test
    // shrinks the client.
    g.SetClientSize(200, 100);
  }
  GeometriaRejilla g;
};

// Right and bottom edges are exclusive, and one line pixel follows each cell: column 1 runs from
// 30 + 1 = 31 to 31 + 50 = 81, so column 2 starts at 82. An index outside the grid gives an empty
// rectangle.
TEST_F(RejillaDesigual, CellRectsFollowWidthsHeightsAndLines) {
  struct Caso {
    int c, r;
    TRect esperado;
  } casos[] = {
      {0, 0, {0, 0, 30, 20}},      {1, 0, {31, 0, 81, 20}},    {2, 1, {82, 21, 122, 31}},
      {3, 2, {123, 32, 183, 47}},  {0, 2, {0, 32, 30, 47}},    {4, 0, {}},
      {0, 3, {}},                  {-1, 0, {}},
  };
  for (const Caso& c : casos) EXPECT_EQ(g.CellRect(c.c, c.r), c.esperado) << c.c << "," << c.r;
  EXPECT_EQ(g.AreaCeldas(), Rect(0, 0, 184, 48));
}

// Each axis is resolved on its own: at (184, 47) x is past the last column's line and gives -1,
// while y is on the line of row 2 and still gives 2.
TEST_F(RejillaDesigual, MouseToCellFindsTheCellUnderAPixel) {
  struct Caso {
    int x, y, c, r;
  } casos[] = {
      {0, 0, 0, 0},     {29, 19, 0, 0},   {30, 20, 0, 0},  // a grid line belongs to the cell before
      {31, 21, 1, 1},   {81, 31, 1, 1},   {82, 32, 2, 2},  {183, 46, 3, 2},
      {184, 47, -1, 2}, {199, 48, -1, -1}, {-1, -5, -1, -1},
  };
  for (const Caso& c : casos) {
    // 99 is no cell of this grid, so an output left unwritten fails the comparison.
    int col = 99, fila = 99;
    g.MouseToCell(c.x, c.y, col, fila);
    EXPECT_EQ(col, c.c) << c.x << "," << c.y;
    EXPECT_EQ(fila, c.r) << c.x << "," << c.y;
  }
}

TEST_F(RejillaDesigual, ACellCutByTheClientEdgeIsCutThereAndOnePastItIsEmpty) {
  g.SetClientSize(150, 40);
  EXPECT_EQ(g.CellRect(3, 1), Rect(123, 21, 150, 31));
  EXPECT_EQ(g.CellRect(3, 2), Rect(123, 32, 150, 40));
  // The visible counts take whole scrollable cells only, while the last visible index includes a
  // cell that is partly shown.
  EXPECT_EQ(g.VisibleColCount(), 2);  // column 3 is cut off
  EXPECT_EQ(g.UltimaColVisible(), 3);
  EXPECT_EQ(g.VisibleRowCount(), 1);
  EXPECT_EQ(g.UltimaFilaVisible(), 2);
  g.SetClientSize(100, 100);
  EXPECT_TRUE(g.CellRect(3, 1).IsEmpty());
  EXPECT_EQ(g.CellRect(2, 1), Rect(82, 21, 100, 31));
}

TEST_F(RejillaDesigual, ScrollingKeepsFixedCellsAndShiftsTheRest) {
  g.SetClientSize(150, 100);
  // The fixed column takes 31 pixels and columns 2 and 3 take 41 + 61, which makes 133 and fits in
  // 150. Adding column 1 would need 184.
  EXPECT_EQ(g.MaxLeftCol(), 2);
  g.SetLeftCol(2);
  EXPECT_EQ(g.LeftCol(), 2);
  EXPECT_EQ(g.CellRect(0, 1), Rect(0, 21, 30, 31));
  // A column scrolled out of view has an empty rectangle although its index is valid.
  EXPECT_TRUE(g.CellRect(1, 1).IsEmpty());
  EXPECT_EQ(g.CellRect(2, 1), Rect(31, 21, 71, 31));
  EXPECT_EQ(g.CellRect(3, 1), Rect(72, 21, 132, 31));
  int c, r;
  g.MouseToCell(31, 21, c, r);
  EXPECT_EQ(c, 2);
  g.MouseToCell(10, 21, c, r);
  EXPECT_EQ(c, 0);
  g.SetLeftCol(9);
  EXPECT_EQ(g.LeftCol(), 2);  // no further than the last that fills the view
  g.SetLeftCol(0);
  EXPECT_EQ(g.LeftCol(), 1);  // never onto a fixed column
  g.SetClientSize(400, 100);
  EXPECT_EQ(g.MaxLeftCol(), 1);
}

// Twenty 20 x 10 cells each way, one fixed, client 100 x 50: three whole
// scrollable columns and three whole rows shown, a fourth cut off.
class RejillaUniforme : public ::testing::Test {
 protected:
  // Counts notifications by kind. The argument is a bit mask, so one call can raise both counters.
  struct Contadora : GeometriaRejilla {
    int topLeft = 0, actual = 0;
    void AlCambiar(unsigned c) override {
      if (c & cbTopLeft) ++topLeft;
      if (c & cbActual) ++actual;
    }
  };
  void SetUp() override {
    g.SetColCount(20);
    g.SetRowCount(20);
    g.SetDefaultColWidth(20);
    g.SetDefaultRowHeight(10);
    g.SetClientSize(100, 50);
    // Cleared last, so the counters hold only what a test causes and not the setup calls.
    g.topLeft = g.actual = 0;
  }
  Contadora g;
};

// The view scrolls just far enough: column 8 becomes the last of three whole columns, so the left
// one is 6. Column 7 is already in view and moves nothing, and column 2 lies to the left and
// becomes the left column itself.
TEST_F(RejillaUniforme, SettingTheCurrentCellScrollsItIntoView) {
  EXPECT_EQ(g.VisibleColCount(), 3);
  EXPECT_EQ(g.VisibleRowCount(), 3);
  g.SetCol(8);
  EXPECT_EQ(g.Col(), 8);
  EXPECT_EQ(g.LeftCol(), 6);
  EXPECT_EQ(g.topLeft, 1);
  g.SetCol(7);
  EXPECT_EQ(g.LeftCol(), 6);
  EXPECT_EQ(g.topLeft, 1);
  g.SetCol(2);
  EXPECT_EQ(g.LeftCol(), 2);
  g.MoveCurrent(0, 99);  // clamped to the scrollable cells
  EXPECT_EQ(g.Col(), 1);
  EXPECT_EQ(g.Row(), 19);
  EXPECT_EQ(g.TopRow(), 17);
  // Three SetCol calls and one MoveCurrent; the last changes column and row but notifies once.
  EXPECT_EQ(g.actual, 4);
}

// The cases form one walk, each starting where the one before ended. A repeated key at an edge
// stays put and still counts as handled. A page is the three whole visible rows, so the row goes
// from 1 to 4 to 7.
TEST_F(RejillaUniforme, KeysMoveTheCurrentCell) {
  struct Caso {
    int key;
    TShiftState shift;
    int col, row;
  } casos[] = {
      {VK_RIGHT, 0, 2, 1},  {VK_DOWN, 0, 2, 2},      {VK_LEFT, 0, 1, 2},     {VK_LEFT, 0, 1, 2},
      {VK_UP, 0, 1, 1},     {VK_UP, 0, 1, 1},        {VK_END, 0, 19, 1},     {VK_HOME, 0, 1, 1},
      {VK_NEXT, 0, 1, 4},   {VK_NEXT, 0, 1, 7},      {VK_PRIOR, 0, 1, 4},    {VK_END, ssCtrl, 19, 19},
      {VK_HOME, ssCtrl, 1, 1},
  };
  for (const Caso& c : casos) {
    EXPECT_TRUE(g.MoverConTecla(c.key, c.shift));
    EXPECT_EQ(g.Col(), c.col) << c.key;
    EXPECT_EQ(g.Row(), c.row) << c.key;
  }
  EXPECT_FALSE(g.MoverConTecla('C', ssCtrl));
  g.MoverConTecla(VK_NEXT, 0);
  // Bringing row 4 into view would need only top row 2; a page key moves the view by the full
  // three rows.
  EXPECT_EQ(g.TopRow(), 4);  // the page scrolls with the cell
}

TEST_F(RejillaUniforme, ChangingTheFixedCountResetsTheView) {
  g.MoveCurrent(9, 9);
  g.SetFixedCols(2);
  EXPECT_EQ(g.FixedCols(), 2);
  EXPECT_EQ(g.Col(), 2);
  EXPECT_EQ(g.LeftCol(), 2);
  EXPECT_EQ(g.Row(), 1);  // both ways, as the draw grid does
  EXPECT_EQ(g.TopRow(), 1);
  EXPECT_EQ(g.CellRect(1, 0), Rect(21, 0, 41, 10));
}

TEST(GeometriaRejilla, AFixedRowStaysWhenNothingElseIsLeft) {
  GeometriaRejilla g;
  g.SetClientSize(300, 200);
  g.SetRowCount(1);  // an overview with no rows
  EXPECT_EQ(g.FixedRows(), 1);
  // Row 1 does not exist now, so the current row can lie one past the end while only the fixed row
  // is left.
  EXPECT_EQ(g.Row(), 1);
  EXPECT_EQ(g.VisibleRowCount(), 0);
  EXPECT_EQ(g.UltimaFilaVisible(), 0);
  EXPECT_FALSE(g.CellRect(1, 0).IsEmpty());
  EXPECT_TRUE(g.CellRect(1, 1).IsEmpty());
  int c, r;
  g.MouseToCell(70, 30, c, r);
  // Row 0 and its line cover y from 0 to 24, so 30 is below every row.
  EXPECT_EQ(r, -1);
  g.SetRowCount(4);  // rows back: the header is fixed again
  EXPECT_EQ(g.FixedRows(), 1);
  EXPECT_EQ(g.Row(), 1);
  EXPECT_EQ(g.TopRow(), 1);
}

TEST(GeometriaRejilla, WithoutFixedCellsAndWideLines) {
  // A plain grid of 14-pixel cells with 2-pixel lines.
  GeometriaRejilla g;
  g.SetFixedCols(0);
  g.SetFixedRows(0);
  g.SetGridLineWidth(2);
  g.SetDefaultColWidth(14);
  g.SetDefaultRowHeight(14);
  g.SetClientSize(200, 200);
  EXPECT_EQ(g.Col(), 0);
  EXPECT_EQ(g.Row(), 0);
  EXPECT_EQ(g.CellRect(0, 0), Rect(0, 0, 14, 14));
  EXPECT_EQ(g.CellRect(1, 1), Rect(16, 16, 30, 30));
  int c, r;
  // With a pitch of 14 + 2 = 16, x = 15 is on the line after column 0 and y = 31 on the line after
  // row 1.
  g.MouseToCell(15, 31, c, r);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(r, 1);
  g.MoveCurrent(2, 3);
  EXPECT_EQ(g.Col(), 2);
  EXPECT_EQ(g.Row(), 3);
}

TEST(GeometriaRejilla, BadIndicesAndSizesAreRefused) {
  GeometriaRejilla g;
  g.SetClientSize(500, 500);
  // A new grid has columns 0 to 4, so index 7 is ignored on writing and reads back as 0.
  g.SetColWidths(7, 99);
  g.SetRowHeights(-1, 99);
  EXPECT_EQ(g.ColWidths(7), 0);
  EXPECT_EQ(g.RowHeights(-1), 0);
  g.SetColWidths(0, -5);
  EXPECT_EQ(g.ColWidths(0), 0);  // a hidden column keeps its line
  EXPECT_EQ(g.CellRect(1, 0), Rect(1, 0, 65, 24));
  g.SetColCount(0);
  EXPECT_EQ(g.ColCount(), 1);
  g.SetFixedCols(-3);
  EXPECT_EQ(g.FixedCols(), 0);
  g.SetDefaultColWidth(10);
  // Setting the default width also overwrites single widths: column 0 was 0 and becomes 10.
  for (int c = 0; c < g.ColCount(); ++c) EXPECT_EQ(g.ColWidths(c), 10);
}

TEST(GeometriaRejilla, NoScrollingBeforeTheGridHasASize) {
  GeometriaRejilla g;
  g.SetRowCount(50);
  // With no client size there is no view to scroll, so the current row moves alone.
  g.SetRow(40);
  EXPECT_EQ(g.Row(), 40);
  EXPECT_EQ(g.TopRow(), 1);
}

}  // namespace prueba_rejilla
