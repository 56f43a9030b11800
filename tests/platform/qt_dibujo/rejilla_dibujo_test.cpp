/*
 * Shows a real RejillaDibujo, drives it with mouse events, key events and setters, and checks what
 * its handlers receive and what it paints. The fixture gives each test a fresh grid with fixed
 * measures, so expected rectangles can be worked out by hand. Mouse events go to the viewport and
 * key events to the grid itself. For painting, a test installs OnDrawCell, calls Invalidate to
 * make the picture stale, and calls Imagen, which paints the cells before it returns. The last
 * test checks the translation of Qt keys and modifiers without a grid.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/RejillaDibujo.h"
#include "tests/Esperas.h"

using namespace plat;

namespace {
// For cell 2,2, which spans 92 to 142 and 52 to 82, this gives 117,67.
QPoint Centro(const TRect& r) { return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }

// Turns a Windows colour value into the form that QImage::pixel returns, so the two can be
// compared.
QRgb Rgb(TColor c) { return ColorQt(c).rgb(); }

// One call of OnDrawCell. The rectangle is held by value because the handler receives only a
// reference.
struct Celda {
  int c, r;
  TRect rect;
  TGridDrawState estado;
};
}  // namespace

// A grid of 5 columns (40, then 50 wide) and 4 rows (20, then 30 high),
// one fixed of each, in a 300 x 200 client area with nothing to scroll.
class RejillaDibujoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g = std::make_unique<RejillaDibujo>();
    // Without a frame the client area is the whole widget, which the two size checks below rely
    // on.
    g->setFrameShape(QFrame::NoFrame);
    g->SetColCount(5);
    g->SetRowCount(4);
    g->SetDefaultColWidth(50);
    g->SetDefaultRowHeight(30);
    g->SetColWidths(0, 40);
    g->SetRowHeights(0, 20);
    g->resize(300, 200);
    g->show();
    // These are assertions rather than expectations because every position used later depends on a
    // shown window of exactly this size.
    ASSERT_TRUE(espera::Expuesta(g.get()));
    ASSERT_EQ(g->ClientWidth(), 300);
    ASSERT_EQ(g->ClientHeight(), 200);
  }

  QWidget* V() { return g->viewport(); }
  // Works only for a cell on view: one scrolled away has an empty rectangle and so no centre to
  // click.
  QPoint En(int c, int r) { return Centro(g->CellRect(c, r)); }

  // Sends a move that states outright that no button is held, whatever was pressed before, and
  // delivers it before returning.
  void Mover(QPoint p) {
    QMouseEvent e(QEvent::MouseMove, p, V()->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(V(), &e);
  }

  // Writes presses, releases and double clicks into one list, so that their order across the three
  // handlers can be compared.
  void Grabar() {
    g->OnMouseDown = [this](RejillaDibujo&, TMouseButton b, TShiftState s, int, int) {
      eventos.push_back(std::string(b == mbLeft ? "down" : "down-other") +
                        (s & ssDouble ? " double" : ""));
    };
    g->OnMouseUp = [this](RejillaDibujo&, TMouseButton, TShiftState, int, int) {
      eventos.push_back("up");
    };
    g->OnDblClick = [this](RejillaDibujo&) { eventos.push_back("dbl"); };
  }

  // Forces one full repaint and returns its cell calls in order. It takes over OnDrawCell, so a
  // handler set earlier is lost.
  std::vector<Celda> Pintadas() {
    std::vector<Celda> celdas;
    g->OnDrawCell = [&](RejillaDibujo&, int c, int r, const TRect& rect, TGridDrawState s) {
      celdas.push_back({c, r, rect, s});
    };
    g->Invalidate();
    g->Imagen();
    // The handler refers to the local list, so it must be gone before the function returns; a
    // later paint would write into a dead vector.
    g->OnDrawCell = nullptr;
    return celdas;
  }

  std::unique_ptr<RejillaDibujo> g;
  std::vector<std::string> eventos;
};

TEST_F(RejillaDibujoTest, ADoubleClickArrivesAsPressReleaseDoubleClickPressRelease) {
  Grabar();
  QTest::mousePress(V(), Qt::LeftButton, {}, En(2, 2));
  QTest::mouseRelease(V(), Qt::LeftButton, {}, En(2, 2));
  // This single event yields two calls, OnDblClick first and then OnMouseDown with ssDouble set.
  QTest::mouseDClick(V(), Qt::LeftButton, {}, En(2, 2));
  QTest::mouseRelease(V(), Qt::LeftButton, {}, En(2, 2));
  EXPECT_EQ(eventos, (std::vector<std::string>{"down", "up", "dbl", "down double", "up"}));
}

TEST_F(RejillaDibujoTest, TheOrderLetsADoubleClickEditOnceAndStartNoSecondDrag) {
  // The drag state of the timetable grids: 1 dragging, 0 idle, -1 ignore
  // the next press.
  int estado = 0, arrastres = 0, ediciones = 0;
  g->OnMouseDown = [&](RejillaDibujo&, TMouseButton, TShiftState, int, int) {
    // The first press sets 1 and counts a drag, and its release sets 0. The double click sets -1,
    // so the press that follows it only resets the state to 0. If that press came before
    // OnDblClick, it would count a second drag.
    if (estado == -1) {
      estado = 0;
      return;
    }
    estado = 1;
    ++arrastres;
  };
  g->OnMouseUp = [&](RejillaDibujo&, TMouseButton, TShiftState, int, int) { estado = 0; };
  g->OnDblClick = [&](RejillaDibujo&) {
    ++ediciones;
    estado = -1;
  };
  QTest::mousePress(V(), Qt::LeftButton, {}, En(3, 1));
  QTest::mouseRelease(V(), Qt::LeftButton, {}, En(3, 1));
  QTest::mouseDClick(V(), Qt::LeftButton, {}, En(3, 1));
  QTest::mouseRelease(V(), Qt::LeftButton, {}, En(3, 1));
  EXPECT_EQ(arrastres, 1);
  EXPECT_EQ(ediciones, 1);
  EXPECT_EQ(estado, 0);
}

TEST_F(RejillaDibujoTest, ALeftPressMovesTheCurrentCellBeforeTheHandlerRuns) {
  std::vector<std::pair<int, int>> vistas;
  g->OnMouseDown = [&](RejillaDibujo& s, TMouseButton, TShiftState, int, int) {
    vistas.push_back({s.Col(), s.Row()});
  };
  QTest::mouseClick(V(), Qt::LeftButton, {}, En(3, 2));
  QTest::mouseClick(V(), Qt::RightButton, {}, En(4, 3));  // other buttons leave it
  QTest::mouseClick(V(), Qt::LeftButton, {}, En(0, 3));   // so do fixed cells
  QTest::mouseClick(V(), Qt::LeftButton, {}, En(2, 0));
  QTest::mouseClick(V(), Qt::LeftButton, {}, QPoint(290, 190));  // past the cells
  // The first entry is already 3,2, so the cell had moved when the handler ran. The other four
  // clicks still report 3,2: they reach the handler without moving the cell.
  EXPECT_EQ(vistas, (std::vector<std::pair<int, int>>{{3, 2}, {3, 2}, {3, 2}, {3, 2}, {3, 2}}));
  EXPECT_TRUE(g->hasFocus());
}

TEST_F(RejillaDibujoTest, TheCurrentCellFollowsThePointerOnlyWhileTheLeftButtonIsHeld) {
  std::vector<TShiftState> movidas;
  g->OnMouseMove = [&](RejillaDibujo&, TShiftState s, int, int) { movidas.push_back(s); };
  QTest::mousePress(V(), Qt::LeftButton, {}, En(1, 1));
  QTest::mouseMove(V(), En(2, 3));
  EXPECT_EQ(g->Col(), 2);
  EXPECT_EQ(g->Row(), 3);
  QTest::mouseMove(V(), En(0, 1));  // a fixed cell is not taken
  EXPECT_EQ(g->Col(), 2);
  QTest::mouseRelease(V(), Qt::LeftButton, {}, En(0, 1));
  Mover(En(4, 2));
  EXPECT_EQ(g->Col(), 2);
  // The drag over cell 0,1 left the row at 3 too, although row 1 is not fixed: a cell is taken or
  // refused as a whole.
  EXPECT_EQ(g->Row(), 3);
  ASSERT_EQ(movidas.size(), 3u);
  EXPECT_TRUE(movidas[0] & ssLeft);
  EXPECT_FALSE(movidas[2] & ssLeft);  // moves without a button arrive too
}

TEST_F(RejillaDibujoTest, KeyDownComesBeforeTheMoveAndCanStopIt) {
  std::vector<std::string> teclas;
  g->OnKeyDown = [&](RejillaDibujo& s, int& key, TShiftState shift) {
    teclas.push_back("down " + std::to_string(key) + (shift & ssCtrl ? " ctrl" : "") + " at " +
                     std::to_string(s.Col()) + "," + std::to_string(s.Row()));
    // Setting the key to 0 cancels the grid's own move, but the release still arrives with its
    // code, 40.
    if (key == VK_DOWN) key = 0;
  };
  g->OnKeyUp = [&](RejillaDibujo& s, int& key, TShiftState) {
    teclas.push_back("up " + std::to_string(key) + " at " + std::to_string(s.Col()) + "," +
                     std::to_string(s.Row()));
  };
  QTest::keyClick(g.get(), Qt::Key_Right);
  QTest::keyClick(g.get(), Qt::Key_Down);
  QTest::keyClick(g.get(), Qt::Key_C, Qt::ControlModifier);
  // The last argument marks this release as auto-repeat, which a held key produces. It adds no
  // entry to the list below.
  QKeyEvent repetida(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, QString(), true);
  QApplication::sendEvent(g.get(), &repetida);
  // The right arrow goes down at 1,1 and up at 2,1, so the move lies between the two calls.
  // Control counts as a key of its own: 17 arrives before 67 and leaves after it.
  EXPECT_EQ(teclas, (std::vector<std::string>{"down 39 at 1,1", "up 39 at 2,1",
                                               "down 40 at 2,1", "up 40 at 2,1",
                                               "down 17 ctrl at 2,1", "down 67 ctrl at 2,1",
                                               "up 67 at 2,1", "up 17 at 2,1"}));
}

TEST_F(RejillaDibujoTest, EveryCellShownIsPaintedFixedOnesFirstWithItsRectangleAndState) {
  g->MoveCurrent(2, 3);
  const std::vector<Celda> celdas = Pintadas();
  ASSERT_EQ(celdas.size(), 20u);
  std::vector<std::pair<int, int>> orden;
  for (const Celda& c : celdas) {
    orden.push_back({c.c, c.r});
    EXPECT_EQ(c.rect, g->CellRect(c.c, c.r)) << c.c << "," << c.r;
    EXPECT_EQ((c.estado & gdFixed) != 0, c.c == 0 || c.r == 0) << c.c << "," << c.r;
    EXPECT_EQ((c.estado & gdSelected) != 0, c.c == 2 && c.r == 3) << c.c << "," << c.r;
  }
  // The fixed row comes first, then the rest of the fixed column, then the body row by row: 5 + 3
  // + 12 = 20 cells.
  std::vector<std::pair<int, int>> esperado = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0},
                                               {0, 1}, {0, 2}, {0, 3}};
  for (int r = 1; r < 4; ++r)
    for (int c = 1; c < 5; ++c) esperado.push_back({c, r});
  EXPECT_EQ(orden, esperado);
  EXPECT_EQ(celdas[0].rect, Rect(0, 0, 40, 20));
  // A one-pixel line follows each cell. Column 4 starts at 40 + 1 + 3 * 51 = 194, and row 3 at 20
  // + 1 + 2 * 31 = 83.
  EXPECT_EQ(celdas.back().rect, Rect(194, 83, 244, 113));
}

TEST_F(RejillaDibujoTest, CellPaintersFindTheGridFontAndBackgroundOnTheCanvas) {
  g->Font.Height = -15;
  g->SetColor(clWhite);
  g->SetFixedColor(RGB(240, 240, 240));
  int vistas = 0;
  g->OnDrawCell = [&](RejillaDibujo& s, int c, int r, const TRect&, TGridDrawState) {
    EXPECT_EQ(s.Canvas().Font.Height, -15);
    EXPECT_EQ(s.Canvas().Brush.Color, c == 0 || r == 0 ? RGB(240, 240, 240) : clWhite);
    // If the canvas were not set up again for each cell, the next one would find this height and
    // the red brush and fail the checks above.
    s.Canvas().Font.Height = -20;  // a painter's change lasts only for its cell
    s.Canvas().Brush.Color = clRed;
    ++vistas;
  };
  g->Invalidate();
  g->Imagen();
  EXPECT_EQ(vistas, 20);
}

TEST_F(RejillaDibujoTest, BackgroundsAndGridLinesComeBeforeTheCells) {
  g->SetColor(RGB(254, 245, 218));
  g->SetFixedColor(RGB(240, 240, 240));
  // The painter of the top cell of column 1 fills the whole column.
  g->OnDrawCell = [](RejillaDibujo& s, int c, int r, const TRect& rect, TGridDrawState) {
    if (c == 1 && r == s.TopRow()) {
      s.Canvas().Brush = {clRed, bsSolid};
      s.Canvas().FillRect({rect.Left, rect.Top, rect.Right, s.ClientHeight()});
    }
  };
  g->Invalidate();
  const QImage im = g->Imagen();
  const TRect c13 = g->CellRect(1, 3), c23 = g->CellRect(2, 3);
  // The handler does nothing for cell 1,3, yet it is red. Had its background been painted just
  // before its own call, it would have covered the red.
  EXPECT_EQ(im.pixel(En(1, 3)), Rgb(clRed));
  EXPECT_EQ(im.pixel(En(1, 2).x(), c13.Top - 1), Rgb(clRed));  // over the line
  // Cell 2,3 starts at 83, so row 82 is the line above it. Right is exclusive, so c23.Right is
  // already the line beside the cell.
  EXPECT_EQ(im.pixel(En(2, 2).x(), c23.Top - 1), Rgb(clSilver));
  EXPECT_EQ(im.pixel(c23.Right, En(2, 3).y()), Rgb(clSilver));
  EXPECT_EQ(im.pixel(En(2, 3)), Rgb(RGB(254, 245, 218)));
  EXPECT_EQ(im.pixel(En(0, 2)), Rgb(RGB(240, 240, 240)));
  EXPECT_EQ(im.pixel(En(3, 0)), Rgb(RGB(240, 240, 240)));
  EXPECT_EQ(im.pixel(290, 190), Rgb(RGB(254, 245, 218)));  // past the cells
}

TEST_F(RejillaDibujoTest, ScrollingRepaintsFromTheNewTopRowAndTellsTheHandler) {
  g->SetRowCount(30);
  int avisos = 0;
  g->OnTopLeftChanged = [&](RejillaDibujo&) { ++avisos; };
  QScrollBar* barra = g->verticalScrollBar();
  // The bar counts rows, and its minimum is 1 because row 0 is fixed.
  EXPECT_EQ(barra->minimum(), 1);
  EXPECT_EQ(barra->maximum(), g->MaxTopRow());
  barra->setValue(5);
  EXPECT_EQ(g->TopRow(), 5);
  EXPECT_EQ(avisos, 1);
  int c, r;
  // Height 21 is the first pixel below the fixed row and its line, so it belongs to the top row,
  // now 5.
  g->MouseToCell(En(1, 0).x(), 21, c, r);
  EXPECT_EQ(r, 5);
  EXPECT_TRUE(g->CellRect(1, 4).IsEmpty());
  std::vector<int> filas;
  for (const Celda& celda : Pintadas())
    if (celda.c == 1) filas.push_back(celda.r);
  // Rows take 31 pixels from 21 on, so row 10 starts at 176 and is cut off at 200. A row shown in
  // part is painted too.
  EXPECT_EQ(filas, (std::vector<int>{0, 5, 6, 7, 8, 9, 10}));
  g->SetTopRow(7);
  EXPECT_EQ(barra->value(), 7);
  EXPECT_EQ(avisos, 2);
  // Setting the same top row again is no change and calls no handler.
  g->SetTopRow(7);
  EXPECT_EQ(avisos, 2);
  g->SetRow(8);
  const int pagina = g->VisibleRowCount();
  QTest::keyClick(g.get(), Qt::Key_PageDown);
  // Page down moves the current row and the top row by the same amount, so the cell keeps its
  // place in the window.
  EXPECT_EQ(g->Row(), 8 + pagina);
  EXPECT_EQ(g->TopRow(), 7 + pagina);
  EXPECT_EQ(barra->value(), g->TopRow());
}

TEST_F(RejillaDibujoTest, DrawingOnTheCanvasBetweenPaintsShowsAndCanBeUndone) {
  g->SetColor(clWhite);
  g->Invalidate();
  const QImage antes = g->Imagen();
  const TRect marca = Rect(60, 40, 65, 48);
  Bitmap fondo(5, 8);
  fondo.Canvas().CopyRect(Rect(0, 0, 5, 8), g->Canvas(), marca);
  g->Canvas().Brush = {clBlack, bsSolid};
  g->Canvas().Pen = {clBlack, 3, psSolid};
  // The edge pixels run from 61 to 63 and from 41 to 46. A pen of 3 adds one pixel on each side,
  // which fills exactly the saved 5 by 8 area.
  g->Canvas().Rectangle(61, 41, 64, 47);
  // The mark is still there because Imagen does not paint the cells again unless something has
  // made the picture stale.
  EXPECT_EQ(g->Imagen().pixel(62, 44), Rgb(clBlack));
  g->Canvas().CopyRect(marca, fondo.Canvas(), Rect(0, 0, 5, 8));
  EXPECT_EQ(g->Imagen(), antes);
  g->Canvas().FillRect(marca);
  g->Invalidate();  // a repaint paints the cells over it
  EXPECT_EQ(g->Imagen(), antes);
}

TEST_F(RejillaDibujoTest, GeometryChangesThroughThePlainInterfaceRepaint) {
  // The calls go through the base class, so the repaint must not depend on the caller knowing the
  // widget type.
  GeometriaRejilla& geo = *g;
  int pintadas = 0;
  g->OnDrawCell = [&](RejillaDibujo&, int, int, const TRect&, TGridDrawState) { ++pintadas; };
  // Uses up any paint still pending, so that the count below comes only from the width change.
  g->Imagen();
  pintadas = 0;
  geo.SetColWidths(1, 120);
  g->Imagen();
  EXPECT_EQ(pintadas, 20);
  // Column 2 now starts at 40 + 1 + 120 + 1 = 162.
  EXPECT_EQ(g->CellRect(2, 1), Rect(162, 21, 212, 51));
  geo.SetColCount(9);  // wider than the client: a horizontal bar appears
  // Nine columns with their lines take 162 + 7 * 51 = 519 pixels against a client width of 300.
  EXPECT_EQ(g->horizontalScrollBar()->maximum(), g->MaxLeftCol());
  EXPECT_GT(g->MaxLeftCol(), 1);
}

// Letters and digits keep their character codes, both Enter keys share one code, and a key outside
// the mapping gives 0.
TEST(TeclaVirtual, QtKeysTakeTheirWindowsCodes) {
  struct Caso {
    int qt, vk;
  } casos[] = {{Qt::Key_Left, VK_LEFT},   {Qt::Key_Up, VK_UP},         {Qt::Key_Right, VK_RIGHT},
               {Qt::Key_Down, VK_DOWN},   {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_PageDown, VK_NEXT},
               {Qt::Key_Home, VK_HOME},   {Qt::Key_End, VK_END},       {Qt::Key_Delete, VK_DELETE},
               {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN}, {Qt::Key_Escape, VK_ESCAPE},
               {Qt::Key_A, 'A'},          {Qt::Key_Z, 'Z'},            {Qt::Key_5, '5'},
               {Qt::Key_F1, VK_F1},       {Qt::Key_F12, VK_F12},       {Qt::Key_Control, VK_CONTROL},
               {Qt::Key_Ntilde, 0},       {Qt::Key_F13, 0}};
  for (const Caso& c : casos) EXPECT_EQ(TeclaVirtual(c.qt), c.vk) << std::hex << c.qt;
  // Modifiers and mouse buttons come from two Qt sets but end up in one set of flags.
  EXPECT_EQ(EstadoShift(Qt::ShiftModifier | Qt::ControlModifier, Qt::LeftButton | Qt::RightButton),
            ssShift | ssCtrl | ssLeft | ssRight);
  EXPECT_EQ(EstadoShift(Qt::AltModifier, Qt::MiddleButton), ssAlt | ssMiddle);
}
