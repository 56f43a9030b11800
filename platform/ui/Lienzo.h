#pragma once
// The canvas the owner-drawn windows paint on, in the vocabulary of the
// Windows canvas they were written for: Windows colour values (0x00BBGGRR),
// a brush with its eight fill styles, a pen, a font, and the drawing calls
// the timetable grids make. It holds no Qt, so painting logic can be tested
// through the recording canvas; platform/qt draws it with QPainter.
// Texts are UTF-8.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/Rectangulo.h"

namespace plat {

// A Windows colour value: 0x00BBGGRR, or a system colour (high byte 0xFF,
// low byte the system colour index).
using TColor = std::int32_t;

constexpr TColor RGB(int r, int g, int b) {
  return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(TColor c) { return c & 0xFF; }
constexpr int GetGValue(TColor c) { return (c >> 8) & 0xFF; }
constexpr int GetBValue(TColor c) { return (c >> 16) & 0xFF; }

constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clMaroon = RGB(128, 0, 0);
constexpr TColor clGreen = RGB(0, 128, 0);
constexpr TColor clOlive = RGB(128, 128, 0);
constexpr TColor clNavy = RGB(0, 0, 128);
constexpr TColor clPurple = RGB(128, 0, 128);
constexpr TColor clTeal = RGB(0, 128, 128);
constexpr TColor clGray = RGB(128, 128, 128);
constexpr TColor clSilver = RGB(192, 192, 192);
constexpr TColor clRed = RGB(255, 0, 0);
constexpr TColor clLime = RGB(0, 255, 0);
constexpr TColor clYellow = RGB(255, 255, 0);
constexpr TColor clBlue = RGB(0, 0, 255);
constexpr TColor clFuchsia = RGB(255, 0, 255);
constexpr TColor clAqua = RGB(0, 255, 255);
constexpr TColor clWhite = RGB(255, 255, 255);

constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);
constexpr TColor clScrollBar = clSystemColor | 0;
constexpr TColor clBackground = clSystemColor | 1;
constexpr TColor clMenu = clSystemColor | 4;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowFrame = clSystemColor | 6;
constexpr TColor clMenuText = clSystemColor | 7;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor cl3DDkShadow = clSystemColor | 21;
constexpr TColor cl3DLight = clSystemColor | 22;
constexpr TColor clInfoText = clSystemColor | 23;
constexpr TColor clInfoBk = clSystemColor | 24;
constexpr TColor clMenuBar = clSystemColor | 30;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr bool EsColorSistema(TColor c) {
  return (static_cast<std::uint32_t>(c) & 0xFF000000u) == 0xFF000000u;
}

// The plain 0x00BBGGRR value of a colour. System colours take the values of
// a default Windows desktop rather than the Linux theme, because the
// windows mix them with fixed colours (a dark theme would put white system
// text on their light fixed backgrounds). clNone and clDefault mean
// `porDefecto`; an unknown system index is black.
TColor ColorToRGB(TColor c, TColor porDefecto = clWindow);

// Contrast ratio of two colours by their relative luminance, from 1 (the
// same) to 21 (black on white); system colours as ColorToRGB gives them.
double ContrasteColores(TColor a, TColor b);
// The colour to write text of colour `texto` on `fondo`: `texto` itself
// while the pair reads at a contrast of at least ContrasteLegible (the
// least that the small text of a cell needs; black on a dark blue fails),
// else black or white, whichever stands out more (one of them always
// reaches it). Stored colours can be anything (black on black), and a cell
// nobody can read helps nobody.
inline constexpr double ContrasteLegible = 4.5;
TColor ColorTextoLegible(TColor fondo, TColor texto);

// Fill styles with their stored values 0..7.
enum TBrushStyle : int {
  bsSolid = 0,
  bsClear = 1,
  bsHorizontal = 2,
  bsVertical = 3,
  bsFDiagonal = 4,
  bsBDiagonal = 5,
  bsCross = 6,
  bsDiagCross = 7,
};
// A fill style read from a file or a table; out of range is solid.
TBrushStyle EstiloBrocha(std::int32_t valor);
// What a text on a fill of `color` in style `estilo` over white paper is
// read against: the colour itself when solid, the paper when clear, and
// for a hatch the paper tinted by the share its lines cover (an eighth for
// lines, about a quarter for crosses): a hatch on white is mostly white.
TColor ColorBajoTexto(TColor color, TBrushStyle estilo);

enum TPenStyle : int {
  psSolid = 0,
  psDash = 1,
  psDot = 2,
  psDashDot = 3,
  psDashDotDot = 4,
  psClear = 5,
  psInsideFrame = 6,
};

using TFontStyles = unsigned;
enum : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// Hatched fills draw their lines in Color and leave the gaps as they were;
// bsClear fills nothing.
struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
  friend bool operator==(const TBrush&, const TBrush&) = default;
};

struct TPen {
  TColor Color = clBlack;
  int Width = 1;
  TPenStyle Style = psSolid;
  friend bool operator==(const TPen&, const TPen&) = default;
};

// Height in pixels: negative for the character height (a size in points),
// positive for the cell height. Size is in points at PixelsPerInch.
struct TFont {
  std::string Name = "MS Sans Serif";
  int Height = -11;
  TColor Color = clWindowText;
  TFontStyles Style = 0;
  int PixelsPerInch = 96;

  int Size() const;
  void SetSize(int puntos);
  friend bool operator==(const TFont&, const TFont&) = default;
};

// A font as the program keeps and prints it, by its size in points: the
// layout models store it and the report engine places text with it. The
// canvas's TFont is the same face, colour and style bits with a pixel
// height (TFont::SetSize takes these points). Face in UTF-8, style bits fs*.
struct TFuente {
  std::string Nombre;
  std::int32_t Tamano = 10;
  std::uint8_t Estilo = 0;
  TColor Color = clBlack;
  bool operator==(const TFuente&) const = default;
};

// Rounded a*b/c, as the Windows helper computes it; 0 when c is 0.
int MulDiv(int a, int b, int c);

class Lienzo {
 public:
  virtual ~Lienzo() = default;

  TBrush Brush;
  TPen Pen;
  TFont Font;
  // Where MoveTo left the pen; LineTo and TextOut move it.
  TPoint PenPos;

  // Fills the rectangle with the brush, no outline.
  void FillRect(const TRect& r) { HacerFillRect(r); }
  // Outline with the pen along the rectangle's edge pixels (right and
  // bottom exclusive), inside filled with the brush.
  void Rectangle(int x1, int y1, int x2, int y2) { HacerRectangle({x1, y1, x2, y2}); }
  void Rectangle(const TRect& r) { HacerRectangle(r); }
  void RoundRect(int x1, int y1, int x2, int y2, int anchoEsquina, int altoEsquina) {
    HacerRoundRect({x1, y1, x2, y2}, anchoEsquina, altoEsquina);
  }
  void MoveTo(int x, int y) { PenPos = {x, y}; }
  // A line from PenPos up to, not including, (x, y); the pen ends there.
  void LineTo(int x, int y) {
    HacerLineTo(PenPos, {x, y});
    PenPos = {x, y};
  }
  // Text with its top-left at (x, y); a brush that fills paints behind it.
  // The pen moves to the end of the text.
  void TextOut(int x, int y, std::string_view texto) {
    HacerTextOut(x, y, texto);
    PenPos = {x + TextWidth(texto), y};
  }
  // Text at (x, y) clipped to r; a brush that fills paints r first.
  void TextRect(const TRect& r, int x, int y, std::string_view texto) {
    HacerTextRect(r, x, y, texto);
  }
  int TextWidth(std::string_view texto) { return MedirAncho(texto); }
  int TextHeight(std::string_view texto) { return MedirAlto(texto); }
  // Copies the pixels of `rectOrigen` on `origen` into `destino` here.
  void CopyRect(const TRect& destino, Lienzo& origen, const TRect& rectOrigen) {
    HacerCopyRect(destino, origen, rectOrigen);
  }

 protected:
  virtual void HacerFillRect(const TRect& r) = 0;
  virtual void HacerRectangle(const TRect& r) = 0;
  virtual void HacerRoundRect(const TRect& r, int anchoEsquina, int altoEsquina) = 0;
  virtual void HacerLineTo(TPoint desde, TPoint hasta) = 0;
  virtual void HacerTextOut(int x, int y, std::string_view texto) = 0;
  virtual void HacerTextRect(const TRect& r, int x, int y, std::string_view texto) = 0;
  virtual int MedirAncho(std::string_view texto) = 0;
  virtual int MedirAlto(std::string_view texto) = 0;
  virtual void HacerCopyRect(const TRect& destino, Lienzo& origen, const TRect& rectOrigen) = 0;
};

}  // namespace plat
