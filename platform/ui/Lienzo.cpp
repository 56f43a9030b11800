#include "platform/ui/Lienzo.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

namespace plat {

namespace {
// System colours of a default Windows desktop, by system colour index.
constexpr TColor kSistema[] = {
    RGB(200, 200, 200),  // 0 scroll bar
    RGB(0, 0, 0),        // 1 desktop
    RGB(153, 180, 209),  // 2 active caption
    RGB(191, 205, 219),  // 3 inactive caption
    RGB(240, 240, 240),  // 4 menu
    RGB(255, 255, 255),  // 5 window
    RGB(100, 100, 100),  // 6 window frame
    RGB(0, 0, 0),        // 7 menu text
    RGB(0, 0, 0),        // 8 window text
    RGB(0, 0, 0),        // 9 caption text
    RGB(180, 180, 180),  // 10 active border
    RGB(244, 247, 252),  // 11 inactive border
    RGB(171, 171, 171),  // 12 application workspace
    RGB(0, 120, 215),    // 13 highlight
    RGB(255, 255, 255),  // 14 highlight text
    RGB(240, 240, 240),  // 15 button face
    RGB(160, 160, 160),  // 16 button shadow
    RGB(109, 109, 109),  // 17 grey text
    RGB(0, 0, 0),        // 18 button text
    RGB(0, 0, 0),        // 19 inactive caption text
    RGB(255, 255, 255),  // 20 button highlight
    RGB(105, 105, 105),  // 21 3D dark shadow
    RGB(227, 227, 227),  // 22 3D light
    RGB(0, 0, 0),        // 23 tooltip text
    RGB(255, 255, 225),  // 24 tooltip background
    RGB(0, 0, 0),        // 25 (none)
    RGB(0, 102, 204),    // 26 hot-tracked item
    RGB(185, 209, 234),  // 27 active caption gradient
    RGB(215, 228, 242),  // 28 inactive caption gradient
    RGB(0, 120, 215),    // 29 menu highlight
    RGB(240, 240, 240),  // 30 menu bar
};
}  // namespace

TColor ColorToRGB(TColor c, TColor porDefecto) {
  if (c == clNone || c == clDefault) {
    // A default that is itself clNone or clDefault must not recurse.
    if (porDefecto == clNone || porDefecto == clDefault) return clWhite;
    c = porDefecto;
  }
  if (EsColorSistema(c)) {
    const int i = c & 0xFF;
    return i < static_cast<int>(std::size(kSistema)) ? kSistema[i] : clBlack;
  }
  return c & 0x00FFFFFF;
}

namespace {
double Luminancia(TColor c) {
  const TColor rgb = ColorToRGB(c, clBlack);
  auto lineal = [](int v) {
    const double x = v / 255.0;
    return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lineal(GetRValue(rgb)) + 0.7152 * lineal(GetGValue(rgb)) +
         0.0722 * lineal(GetBValue(rgb));
}
}  // namespace

double ContrasteColores(TColor a, TColor b) {
  const double la = Luminancia(a), lb = Luminancia(b);
  return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

TColor ColorTextoLegible(TColor fondo, TColor texto) {
  if (ContrasteColores(fondo, texto) >= ContrasteLegible) return texto;
  return ContrasteColores(fondo, clBlack) >= ContrasteColores(fondo, clWhite) ? clBlack : clWhite;
}

TBrushStyle EstiloBrocha(std::int32_t valor) {
  return valor >= bsSolid && valor <= bsDiagCross ? static_cast<TBrushStyle>(valor) : bsSolid;
}

TColor ColorBajoTexto(TColor color, TBrushStyle estilo) {
  double cubierto;
  switch (estilo) {
    case bsSolid: return color;
    case bsClear: return clWhite;
    case bsCross:
    case bsDiagCross: cubierto = 15.0 / 64; break;
    default: cubierto = 1.0 / 8; break;
  }
  const TColor c = ColorToRGB(color, clWhite);
  auto mezcla = [&](int v) { return static_cast<int>(std::lround(255 + (v - 255) * cubierto)); };
  return RGB(mezcla(GetRValue(c)), mezcla(GetGValue(c)), mezcla(GetBValue(c)));
}

int MulDiv(int a, int b, int c) {
  if (c == 0) return 0;
  const long long n = static_cast<long long>(a) * b;
  const long long an = std::llabs(n), ac = std::llabs(static_cast<long long>(c));
  // Rounded half away from zero.
  const long long q = (an + ac / 2) / ac;
  return static_cast<int>((n < 0) != (c < 0) ? -q : q);
}

int TFont::Size() const { return -MulDiv(Height, 72, PixelsPerInch); }

void TFont::SetSize(int puntos) { Height = -MulDiv(puntos, PixelsPerInch, 72); }

}  // namespace plat
