/*
 * Draws on small in-memory images through LienzoQt and Bitmap, then compares single pixels or
 * counts pixels of one colour. Brush, Pen and Font are plain state on the canvas: a test sets them
 * first, and the drawing calls that follow use them. An image that a canvas paints on is read once
 * that canvas has left its scope, has been told to finish with Terminar, or its painter has ended.
 * The helpers below fill an image with one brush style and recognise full rows, full columns and
 * diagonals in it.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "platform/qt/LienzoQt.h"

using namespace plat;

namespace {
// Both constants carry the alpha FF that pixel() returns for an RGB32 image, so they compare
// directly with what it reads.
constexpr QRgb kBlanco = 0xFFFFFFFF;
constexpr QRgb kNegro = 0xFF000000;

// The default side of 32 is a multiple of the eight-pixel hatch spacing, so a hatch shows exactly
// four whole periods each way.
QImage Lamina(int ancho = 32, int alto = 32, QRgb fondo = kBlanco) {
  QImage im(ancho, alto, QImage::Format_RGB32);
  im.fill(fondo);
  return im;
}

bool Negro(const QImage& im, int x, int y) { return im.pixel(x, y) == kNegro; }

// The image after filling it whole with a black brush of `estilo`.
QImage Relleno(TBrushStyle estilo, QRgb fondo = kBlanco) {
  QImage im = Lamina(32, 32, fondo);
  {
    // The inner scope destroys the canvas before the image is returned and read.
    LienzoQt L(&im);
    L.Brush = {clBlack, estilo};
    L.FillRect({0, 0, 32, 32});
  }
  return im;
}

int Cuenta(const QImage& im, QRgb color) {
  int n = 0;
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width(); ++x) n += im.pixel(x, y) == color;
  return n;
}

bool FilaEntera(const QImage& im, int y) {
  for (int x = 0; x < im.width(); ++x)
    if (!Negro(im, x, y)) return false;
  return true;
}

bool ColumnaEntera(const QImage& im, int x) {
  for (int y = 0; y < im.height(); ++y)
    if (!Negro(im, x, y)) return false;
  return true;
}

// Every black pixel continues along the diagonal (dx = 1: down to the
// right, dx = -1: down to the left).
bool Diagonal(const QImage& im, int dx) {
  // The last row and the outer columns are skipped as starting points, since the neighbour one
  // step down and aside could fall outside the image. An image without black passes in both
  // directions, so callers also check that something was drawn.
  for (int y = 0; y + 1 < im.height(); ++y)
    for (int x = 1; x + 1 < im.width(); ++x)
      if (Negro(im, x, y) && !Negro(im, x + dx, y + 1)) return false;
  return true;
}
}  // namespace

TEST(ColorQt, ConvertsWindowsValues) {
  EXPECT_EQ(ColorQt(RGB(128, 0, 0)), QColor(128, 0, 0));
  EXPECT_EQ(ColorQt(RGB(234, 227, 215)), QColor(234, 227, 215));
  EXPECT_EQ(ColorQt(clBtnFace), QColor(240, 240, 240));
  EXPECT_EQ(ColorQt(clGrayText), QColor(109, 109, 109));
  // clDefault has no colour of its own here: the second argument supplies it, and window text is
  // black.
  EXPECT_EQ(ColorQt(clDefault, clWindowText), QColor(0, 0, 0));
}

TEST(LienzoQt, SolidAndClearFills) {
  EXPECT_EQ(Cuenta(Relleno(bsSolid), kNegro), 32 * 32);
  EXPECT_EQ(Cuenta(Relleno(bsClear), kBlanco), 32 * 32);
}

TEST(LienzoQt, HatchedFillsDrawLinesEveryEightPixels) {
  const QImage h = Relleno(bsHorizontal);
  int filas = 0;
  for (int y = 0; y < 32; ++y) {
    filas += FilaEntera(h, y);
    if (FilaEntera(h, y)) {
      // The modulo wraps the last period round to the top: a line at row 28 must match one at row
      // 4.
      EXPECT_TRUE(FilaEntera(h, (y + 8) % 32));
    }
  }
  EXPECT_EQ(filas, 4);
  // Four full rows make 128 black pixels; one more would mean a stray mark between the lines.
  EXPECT_EQ(Cuenta(h, kNegro), 4 * 32);

  const QImage v = Relleno(bsVertical);
  int columnas = 0;
  for (int x = 0; x < 32; ++x) columnas += ColumnaEntera(v, x);
  EXPECT_EQ(columnas, 4);
  EXPECT_EQ(Cuenta(v, kNegro), 4 * 32);

  const QImage c = Relleno(bsCross);
  filas = columnas = 0;
  for (int i = 0; i < 32; ++i) {
    filas += FilaEntera(c, i);
    columnas += ColumnaEntera(c, i);
  }
  EXPECT_EQ(filas, 4);
  EXPECT_EQ(columnas, 4);
}

TEST(LienzoQt, DiagonalFillsRunTheWindowsWay) {
  // Forward diagonal: down to the right; backward: down to the left.
  const QImage f = Relleno(bsFDiagonal);
  EXPECT_GT(Cuenta(f, kNegro), 0);
  // One line every eight pixels blackens about 128 of the 1024 pixels, well under this limit of
  // 256. A solid fill would satisfy the diagonal rule both ways, so the limit and the opposite
  // direction both have to be checked.
  EXPECT_LT(Cuenta(f, kNegro), 32 * 32 / 4);
  EXPECT_TRUE(Diagonal(f, 1));
  EXPECT_FALSE(Diagonal(f, -1));
  const QImage b = Relleno(bsBDiagonal);
  EXPECT_GT(Cuenta(b, kNegro), 0);
  EXPECT_TRUE(Diagonal(b, -1));
  EXPECT_FALSE(Diagonal(b, 1));
  const QImage x = Relleno(bsDiagCross);
  EXPECT_GT(Cuenta(x, kNegro), Cuenta(f, kNegro));
  EXPECT_FALSE(Diagonal(x, 1));  // crossing lines leave neither rule whole
  EXPECT_FALSE(Diagonal(x, -1));
}

TEST(LienzoQt, HatchGapsKeepWhatWasBelow) {
  constexpr QRgb kRojo = 0xFFFF0000;
  for (TBrushStyle e : {bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross}) {
    const QImage im = Relleno(e, kRojo);
    // The sum leaves no room for a third colour, which rules out blended line edges and a white
    // background behind the hatch.
    EXPECT_EQ(Cuenta(im, kRojo) + Cuenta(im, kNegro), 32 * 32) << e;
    // The densest straight hatch, the cross, blackens 4 * 32 + 4 * 32 - 16 = 240 pixels and so
    // leaves 784 red.
    EXPECT_GT(Cuenta(im, kRojo), 32 * 32 / 2) << e;
  }
}

TEST(LienzoQt, FillRectAndRectangleCoverTheirPixels) {
  QImage im = Lamina();
  {
    LienzoQt L(&im);
    L.Brush = {clRed, bsSolid};
    // Right and bottom are exclusive: this covers 3 to 5 both ways, so pixel 5,5 is red and 6,6
    // stays white.
    L.FillRect({3, 3, 6, 6});
    L.Brush = {clWhite, bsSolid};
    L.Pen = {clBlack, 1, psSolid};
    L.Rectangle(10, 10, 20, 16);
  }
  EXPECT_EQ(im.pixel(3, 3), 0xFFFF0000);
  EXPECT_EQ(im.pixel(5, 5), 0xFFFF0000);
  EXPECT_EQ(im.pixel(6, 6), kBlanco);
  EXPECT_EQ(im.pixel(2, 3), kBlanco);
  // Outline on the edge pixels, right and bottom exclusive.
  EXPECT_TRUE(Negro(im, 10, 10));
  EXPECT_TRUE(Negro(im, 19, 15));
  EXPECT_TRUE(Negro(im, 19, 12));
  EXPECT_TRUE(Negro(im, 14, 15));
  EXPECT_FALSE(Negro(im, 20, 12));
  EXPECT_FALSE(Negro(im, 14, 16));
  EXPECT_FALSE(Negro(im, 14, 12));
}

TEST(LienzoQt, AThickOutlineIsThreePixelsOverTheEdge) {
  QImage im = Lamina(40, 40);
  {
    LienzoQt L(&im);
    L.Brush.Style = bsClear;
    L.Pen = {clRed, 3, psSolid};
    L.Rectangle(10, 10, 30, 30);
  }
  int ancho = 0;
  // Row 20 meets only the left side of the outline before x = 20, so the count is the thickness of
  // that one side.
  for (int x = 0; x < 20; ++x) ancho += im.pixel(x, 20) == 0xFFFF0000;
  EXPECT_EQ(ancho, 3);
  EXPECT_EQ(im.pixel(10, 20), 0xFFFF0000);
  EXPECT_EQ(im.pixel(20, 20), kBlanco);  // the inside is left alone
}

TEST(LienzoQt, LinesStopShortOfTheirEnd) {
  QImage im = Lamina();
  {
    LienzoQt L(&im);
    L.MoveTo(0, 5);
    L.LineTo(10, 5);
    L.MoveTo(20, 0);
    L.LineTo(20, 10);
    // The pen rests on the end point although that pixel is not painted, so a following LineTo
    // would begin there and leave no gap.
    EXPECT_EQ(L.PenPos, (TPoint{20, 10}));
  }
  EXPECT_TRUE(Negro(im, 0, 5));
  EXPECT_TRUE(Negro(im, 9, 5));
  EXPECT_FALSE(Negro(im, 10, 5));
  EXPECT_TRUE(Negro(im, 20, 0));
  EXPECT_TRUE(Negro(im, 20, 9));
  EXPECT_FALSE(Negro(im, 20, 10));
}

TEST(LienzoQt, TextMetricsFollowTheFont) {
  QImage im = Lamina();
  LienzoQt L(&im);
  EXPECT_EQ(FuenteQt(L.Font).family(), "Liberation Sans");
  EXPECT_EQ(FuenteQt(L.Font).pixelSize(), 11);
  const int alto = L.TextHeight("Ag");
  EXPECT_GE(alto, 11);
  EXPECT_LE(alto, 16);
  EXPECT_GT(L.TextWidth("MMMM"), 3 * L.TextWidth("M"));
  EXPECT_EQ(L.TextWidth(""), 0);
  // A negative height sizes the characters without the cell's extra space. Doubling 11 to 22
  // should double the text height, with two pixels allowed for rounding.
  L.Font.Height = -22;
  EXPECT_GE(L.TextHeight("Ag"), 2 * alto - 2);
  L.Font.Height = 20;  // a cell height
  EXPECT_NEAR(L.TextHeight("Ag"), 20, 1);
  const int normal = L.TextWidth("Lunes");
  L.Font.Style = fsBold;
  EXPECT_GT(L.TextWidth("Lunes"), normal);
}

TEST(LienzoQt, TextOutPaintsItsBackgroundOnlyWithAFillingBrush) {
  QImage im = Lamina(60, 30);
  {
    LienzoQt L(&im);
    L.Font.Color = clBlack;
    L.Brush = {clYellow, bsSolid};
    L.TextOut(2, 2, "Lu");
    EXPECT_EQ(L.PenPos.X, 2 + L.TextWidth("Lu"));
    L.Brush.Style = bsClear;
    L.TextOut(30, 2, "Lu");
  }
  EXPECT_EQ(im.pixel(2, 2), 0xFFFFFF00);  // the top-left corner of the text box
  EXPECT_EQ(im.pixel(30, 2), kBlanco);
  int tinta = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 30; x < 60; ++x) tinta += qGray(im.pixel(x, y)) < 128;
  EXPECT_GT(tinta, 0);
}

TEST(LienzoQt, TextRectClipsToItsRectangle) {
  QImage im = Lamina(80, 30);
  {
    LienzoQt L(&im);
    L.Font.Color = clBlack;
    L.Brush = {RGB(0, 255, 0), bsSolid};
    L.TextRect(Rect(5, 5, 20, 25), 5, 5, "WWWWWWWW");
  }
  // The far corner is green, so the brush fills the whole rectangle and not just the box of the
  // text.
  EXPECT_EQ(im.pixel(19, 24), 0xFF00FF00);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 80; ++x)
      if (x < 5 || x >= 20 || y < 5 || y >= 25) {
        ASSERT_EQ(im.pixel(x, y), kBlanco) << x << "," << y;
      }
}

TEST(LienzoQt, CopyRectSavesAndRestoresPixels) {
  QImage im = Lamina(40, 40);
  LienzoQt L(&im);
  L.Brush = {clBlue, bsSolid};
  L.FillRect({10, 10, 15, 18});
  Bitmap fondo(5, 8);
  // The target rectangle comes first, then the source canvas and its rectangle. Both are 5 by 8
  // here, so pixels are copied without scaling.
  fondo.Canvas().CopyRect(Rect(0, 0, 5, 8), L, Rect(10, 10, 15, 18));
  EXPECT_EQ(fondo.Imagen().pixel(0, 0), 0xFF0000FF);
  EXPECT_EQ(fondo.Imagen().pixel(4, 7), 0xFF0000FF);
  L.Brush = {clWhite, bsSolid};
  L.FillRect({0, 0, 40, 40});
  L.CopyRect(Rect(20, 20, 25, 28), fondo.Canvas(), Rect(0, 0, 5, 8));
  L.CopyRect(Rect(0, 0, 5, 8), L, Rect(20, 20, 25, 28));  // within one picture
  // The canvas is still in scope, so its painting is ended explicitly before the image is read.
  L.Terminar();
  EXPECT_EQ(im.pixel(20, 20), 0xFF0000FF);
  EXPECT_EQ(im.pixel(24, 27), 0xFF0000FF);
  EXPECT_EQ(im.pixel(25, 28), kBlanco);
  EXPECT_EQ(im.pixel(4, 7), 0xFF0000FF);
}

TEST(LienzoQt, DrawsThroughAnotherPainter) {
  QImage im = Lamina(10, 10);
  QPainter p(&im);
  LienzoQt L(&p);
  EXPECT_EQ(L.Imagen(), &im);
  L.Brush = {clRed, bsSolid};
  L.FillRect({0, 0, 2, 2});
  p.end();
  EXPECT_EQ(im.pixel(1, 1), 0xFFFF0000);
  L.FillRect({4, 4, 6, 6});  // the painter is closed: nothing happens
  EXPECT_EQ(im.pixel(5, 5), kBlanco);
}

TEST(Bitmap, StartsWhiteAndKeepsPixelsWhenResized) {
  Bitmap b(5, 8);
  EXPECT_EQ(b.Width(), 5);
  EXPECT_EQ(b.Height(), 8);
  EXPECT_EQ(b.Imagen().pixel(4, 7), kBlanco);
  b.Canvas().Brush = {clBlack, bsSolid};
  b.Canvas().FillRect({0, 0, 1, 1});
  // The old pixels stay at the top left and the added area is white.
  b.SetSize(10, 10);
  EXPECT_EQ(b.Imagen().pixel(0, 0), kNegro);
  EXPECT_EQ(b.Imagen().pixel(9, 9), kBlanco);
  Bitmap vacio;
  vacio.Canvas().FillRect({0, 0, 5, 5});  // nothing to draw on, no failure
  EXPECT_EQ(vacio.Width(), 0);
}
