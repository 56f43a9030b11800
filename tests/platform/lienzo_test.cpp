/*
 * Checks the drawing types that need no window: colour values and their resolution, legible text
 * colours, font sizes, and the canvas that records calls instead of painting. The colour tests
 * build on one another: ColorToRGB resolves special values, ContrasteColores measures a pair,
 * ColorTextoLegible replaces a text colour that is too faint, and ColorBajoTexto supplies the
 * background to judge a hatched fill by. The recorder tests draw on a LienzoGrabador and then look
 * at its list of strokes, where the tools and positions of the moment are kept.
 */
#include <gtest/gtest.h>

#include "platform/ui/Lienzo.h"
#include "platform/ui/LienzoGrabador.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_lienzo {

using namespace plat;

// Red is the lowest byte and blue the highest: RGB(254, 245, 218) is 218*65536 + 245*256 + 254 =
// 14349822.
TEST(Colores, WindowsValuesAreBgr) {
  EXPECT_EQ(RGB(240, 240, 240), 15790320);
  EXPECT_EQ(RGB(254, 245, 218), 14349822);
  EXPECT_EQ(RGB(128, 0, 0), clMaroon);
  EXPECT_EQ(clRed, 0x0000FF);
  EXPECT_EQ(clBlue, 0xFF0000);
  EXPECT_EQ(clAqua, 0xFFFF00);
  const TColor c = RGB(1, 2, 3);
  EXPECT_EQ(GetRValue(c), 1);
  EXPECT_EQ(GetGValue(c), 2);
  EXPECT_EQ(GetBValue(c), 3);
  // Components wrap instead of being clamped: 300 - 256 = 44, and -1 becomes 255.
  EXPECT_EQ(RGB(300, -1, 0), RGB(44, 255, 0));  // each component is one byte
}

TEST(Colores, ColorToRgbResolvesSystemAndSpecialColours) {
  struct Caso {
    TColor entrada;
    TColor esperado;
  } casos[] = {
      {clBtnFace, RGB(240, 240, 240)},
      {clGrayText, RGB(109, 109, 109)},
      {clWindow, clWhite},
      {clWindowText, clBlack},
      {clHighlight, RGB(0, 120, 215)},
      {clMenuBar, RGB(240, 240, 240)},
      {static_cast<TColor>(0xFF0000FFu), clBlack},  // no such system colour
      {RGB(12, 34, 56), RGB(12, 34, 56)},
      {0x02123456, 0x123456},  // a palette-relative value keeps its colour
      {clDefault, clWhite},
      {clNone, clWhite},
  };
  for (const Caso& c : casos) EXPECT_EQ(ColorToRGB(c.entrada), c.esperado) << std::hex << c.entrada;
  // The second argument stands in for clDefault and is itself resolved, so a system colour may be
  // passed.
  EXPECT_EQ(ColorToRGB(clDefault, clWindowText), clBlack);
  EXPECT_EQ(ColorToRGB(clDefault, clDefault), clWhite);  // no loop
  EXPECT_TRUE(EsColorSistema(clBtnFace));
  EXPECT_FALSE(EsColorSistema(clWhite));
  EXPECT_FALSE(EsColorSistema(clDefault));
}

TEST(Colores, TextTooCloseToItsBackgroundTurnsBlackOrWhite) {
  // The ratio is (lighter + 0.05) / (darker + 0.05) on relative luminance, so white on black gives
  // 1.05 / 0.05 = 21 and equal colours give 1.
  EXPECT_DOUBLE_EQ(ContrasteColores(clBlack, clWhite), 21.0);
  EXPECT_DOUBLE_EQ(ContrasteColores(clRed, clRed), 1.0);
  EXPECT_DOUBLE_EQ(ContrasteColores(clNavy, clYellow), ContrasteColores(clYellow, clNavy));
  struct Caso {
    TColor fondo, texto, esperado;
  };
  // A text colour is kept from a limit between 4.48:1 and 4.54:1 upwards; below it, black or white
  // takes its place. The contrasts of a background with black and with white multiply to 21, so
  // one of the two is at least 4.58:1 and a legible choice exists. For MAT, black gives 3.4 and
  // white about 6.2, hence white. A colour that is kept comes back as passed, which is why
  // clWindowText is not turned into clBlack.
  const Caso casos[] = {
      {clBlack, clBlack, clWhite},                    // the sample's old subjects
      {clWhite, clWhite, clBlack},
      {clNavy, clBlack, clWhite},
      {clYellow, clWhite, clBlack},
      {RGB(32, 32, 255), clBlack, clWhite},           // the first default colour
      {RGB(0, 255, 0), clBlack, clBlack},             // readable pairs stay
      {clNavy, clYellow, clYellow},
      {clWhite, clRed, clBlack},                      // 4:1 reads too faintly
      {RGB(64, 64, 255), clBlack, clWhite},           // the sample's MAT, 3.4:1
      {RGB(0, 159, 0), clBlack, clBlack},             // the sample's MUS, 6:1
      {clWhite, RGB(118, 118, 118), RGB(118, 118, 118)},  // 4.54:1 stays
      {clWhite, RGB(119, 119, 119), clBlack},             // 4.48:1 does not
      {RGB(200, 0, 0), RGB(210, 10, 10), clWhite},    // near colours
      {clBtnFace, clWindowText, clWindowText},        // system colours resolved
      {clBtnFace, clBtnFace, clBlack},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(ColorTextoLegible(c.fondo, c.texto), c.esperado)
        << std::hex << c.fondo << " " << c.texto;
}

// Text on a hatch is read against the paper between the lines: the
// sample's blue MAT hatched is a pale blue, on which black reads and white
// does not.
TEST(Colores, UnderATextLiesTheFillAsItPrints) {
  const TColor mat = RGB(64, 64, 255);
  EXPECT_EQ(ColorBajoTexto(mat, bsSolid), mat);
  EXPECT_EQ(ColorBajoTexto(mat, bsClear), clWhite);
  // Hatches are judged by the average of line and paper. Blue stays at 255 because both the lines
  // and the white paper have it in full.
  for (TBrushStyle e : {bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross}) {
    const TColor bajo = ColorBajoTexto(mat, e);
    EXPECT_GT(GetRValue(bajo), 190) << e;  // mostly paper
    EXPECT_EQ(GetBValue(bajo), 255) << e;
    EXPECT_EQ(ColorTextoLegible(bajo, clBlack), clBlack) << e;
    EXPECT_LT(ContrasteColores(bajo, clWhite), 1.5) << e;
  }
  // A cross covers more of the paper than single lines.
  EXPECT_LT(GetRValue(ColorBajoTexto(mat, bsDiagCross)), GetRValue(ColorBajoTexto(mat, bsBDiagonal)));
  // A system colour is resolved first.
  EXPECT_EQ(ColorBajoTexto(clBtnFace, bsSolid), clBtnFace);
  // Black lines on white paper leave seven eighths of the paper's brightness: 255 * 7 / 8 is about
  // 223.
  EXPECT_EQ(GetRValue(ColorBajoTexto(clBlack, bsHorizontal)), 223);
}

// The styles are compared with plain numbers because stored values depend on them: reordering the
// enumeration would change the meaning of saved data.
TEST(Colores, FillStylesKeepTheirStoredValues) {
  EXPECT_EQ(bsSolid, 0);
  EXPECT_EQ(bsClear, 1);
  EXPECT_EQ(bsHorizontal, 2);
  EXPECT_EQ(bsVertical, 3);
  EXPECT_EQ(bsFDiagonal, 4);
  EXPECT_EQ(bsBDiagonal, 5);
  EXPECT_EQ(bsCross, 6);
  EXPECT_EQ(bsDiagCross, 7);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(EstiloBrocha(i), i);
  // Any value outside 0 to 7 falls back to a solid fill. The last one is the smallest int, written
  // as a subtraction because 2147483648 does not fit in an int.
  for (int malo : {8, 29999, -1, -2147483647 - 1}) EXPECT_EQ(EstiloBrocha(malo), bsSolid) << malo;
}

TEST(Fuentes, SizeAndHeightConvertAtPixelsPerInch) {
  TFont f;
  // A negative Height is a character height in pixels: 8 points at 96 per inch is 8 * 96 / 72 =
  // 10.67, rounded to 11.
  EXPECT_EQ(f.Height, -11);
  EXPECT_EQ(f.Size(), 8);
  struct Caso {
    int ppi, puntos, alto;
  } casos[] = {{96, 8, -11}, {96, 9, -12}, {96, 10, -13}, {96, 12, -16}, {120, 8, -13}, {72, 10, -10}};
  for (const Caso& c : casos) {
    // The resolution goes first, since SetSize uses it to work out Height. The way back rounds
    // too: 13 pixels at 120 per inch is 7.8, read as 8 points.
    f.PixelsPerInch = c.ppi;
    f.SetSize(c.puntos);
    EXPECT_EQ(f.Height, c.alto) << c.ppi << " " << c.puntos;
    EXPECT_EQ(f.Size(), c.puntos);
  }
  f.PixelsPerInch = 96;
  f.Height = 16;  // a cell height reads as a negative size
  EXPECT_EQ(f.Size(), -12);
}

TEST(Fuentes, MulDivRoundsHalfAwayFromZero) {
  // 3 * 1 / 2 = 1.5 gives 2 and its negative gives -2. A zero divisor gives 0, and the last row
  // needs a product wider than 32 bits before it is divided.
  struct Caso {
    int a, b, c, r;
  } casos[] = {{8, 96, 72, 11},  {-11, 72, 96, -8}, {3, 1, 2, 2}, {-3, 1, 2, -2},
               {3, -1, 2, -2},   {5, 1, 0, 0},      {1, 1, 3, 0}, {2147483647, 2, 2, 2147483647}};
  for (const Caso& c : casos) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.r) << c.a << "*" << c.b << "/" << c.c;
}

TEST(LienzoGrabador, RecordsEachCallWithTheToolsInForce) {
  LienzoGrabador L;
  L.Brush = {RGB(234, 227, 215), bsSolid};
  L.Pen = {clMaroon, 1, psSolid};
  L.Rectangle(10, 20, 110, 68);
  // Changing the tools now must not alter the stroke already recorded, which keeps its own copy of
  // brush and pen.
  L.Brush.Style = bsClear;
  L.Pen = {clRed, 3, psSolid};
  L.Rectangle(Rect(10, 20, 110, 68));
  L.Brush = {clBlack, bsDiagCross};
  L.FillRect({0, 0, 5, 5});
  L.RoundRect(1, 2, 3, 4, 4, 4);

  ASSERT_EQ(L.trazos.size(), 4u);
  // De picks the strokes of one kind in drawing order, while trazos holds them all mixed.
  const auto rects = L.De(LienzoGrabador::Op::Rectangle);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0].rect, Rect(10, 20, 110, 68));
  EXPECT_EQ(rects[0].brush.Color, RGB(234, 227, 215));
  EXPECT_EQ(rects[0].pen.Color, clMaroon);
  EXPECT_EQ(rects[1].brush.Style, bsClear);
  EXPECT_EQ(rects[1].pen.Width, 3);
  EXPECT_EQ(L.trazos[2].op, LienzoGrabador::Op::FillRect);
  EXPECT_EQ(L.trazos[2].brush.Style, bsDiagCross);
  // For a rounded rectangle, hasta holds the corner size; for a line it holds the end point.
  EXPECT_EQ(L.trazos[3].hasta, (TPoint{4, 4}));
  L.Limpiar();
  EXPECT_TRUE(L.trazos.empty());
}

TEST(LienzoGrabador, LinesAndTextMoveThePen) {
  LienzoGrabador L;
  L.MoveTo(5, 40);
  L.LineTo(50, 40);
  L.LineTo(50, 60);
  const auto lineas = L.De(LienzoGrabador::Op::LineTo);
  ASSERT_EQ(lineas.size(), 2u);
  // A line starts where the pen was left, so the second one begins at the end of the first.
  EXPECT_EQ(lineas[0].desde, (TPoint{5, 40}));
  EXPECT_EQ(lineas[0].hasta, (TPoint{50, 40}));
  EXPECT_EQ(lineas[1].desde, (TPoint{50, 40}));
  EXPECT_EQ(L.PenPos, (TPoint{50, 60}));

  L.Font.Color = clMaroon;
  L.TextOut(3, 4, "08:00-09:00");
  // TextOut leaves the pen after the text: 11 characters of 7 pixels move x from 3 to 80, and y
  // stays.
  EXPECT_EQ(L.PenPos, (TPoint{3 + 11 * 7, 4}));
  L.TextRect(Rect(0, 0, 20, 13), 1, 0, "Año");
  EXPECT_EQ(L.Textos(), (std::vector<std::string>{"08:00-09:00", "Año"}));
  const auto t = L.De(LienzoGrabador::Op::TextOut);
  // TextRect is recorded as another kind of stroke, though Textos lists its text as well.
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].font.Color, clMaroon);
  // The box is the measured text: 3 + 77 = 80 across and 4 + 13 = 17 down.
  EXPECT_EQ(t[0].rect, Rect(3, 4, 80, 17));
}

TEST(LienzoGrabador, FixedMetricsCountCharactersNotBytes) {
  LienzoGrabador L;
  L.AnchoCaracter = 6;
  L.AltoTexto = 14;
  EXPECT_EQ(L.TextWidth(""), 0);
  // Six characters of 6 pixels make 36, although "º" takes two bytes in UTF-8. The "~" is counted
  // like any other character.
  EXPECT_EQ(L.TextWidth("Nº~Hor"), 36);
  EXPECT_EQ(L.TextWidth("½"), 6);
  EXPECT_EQ(L.TextHeight("x"), 14);
}

TEST(LienzoGrabador, CopyRectNamesItsSource) {
  LienzoGrabador rejilla, fondo;
  // The destination comes first, then the source canvas and its rectangle. The pair of calls saves
  // a 5 by 8 patch and puts it back.
  fondo.CopyRect(Rect(0, 0, 5, 8), rejilla, Rect(40, 30, 45, 38));
  rejilla.CopyRect(Rect(40, 30, 45, 38), fondo, Rect(0, 0, 5, 8));
  ASSERT_EQ(fondo.trazos.size(), 1u);
  // The source is recorded by address, so it has to be alive for as long as origen is used.
  EXPECT_EQ(fondo.trazos[0].origen, &rejilla);
  EXPECT_EQ(fondo.trazos[0].rectOrigen, Rect(40, 30, 45, 38));
  ASSERT_EQ(rejilla.trazos.size(), 1u);
  EXPECT_EQ(rejilla.trazos[0].rect, Rect(40, 30, 45, 38));
  EXPECT_EQ(rejilla.trazos[0].origen, &fondo);
}

}  // namespace prueba_lienzo
