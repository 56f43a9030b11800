#pragma once
// The device-independent page a report run produces: text runs clipped to
// their boxes, rectangles with pen and brush, lines and pictures, placed in
// report pixels (1/96 inch) from the paper's top-left corner. The painters
// of platform/qt draw it on a PDF, a printer or a preview image; tests read
// it directly. No Qt here.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/ui/Lienzo.h"

namespace plat::informe {

// Report pixels per inch and the conversions the page set-up uses.
inline constexpr double kPixelesPorPulgada = 96.0;
inline constexpr double MmAPixeles(double mm) { return mm * kPixelesPorPulgada / 25.4; }
inline constexpr double PixelesAMm(double px) { return px * 25.4 / kPixelesPorPulgada; }

// Colours, pens, brushes and fonts are the canvas's (platform/ui/Lienzo.h);
// these names keep the reports' code in the vocabulary it was written in.
using plat::TColor;
using plat::RGB;
using plat::clBlack;
using plat::clMaroon;
using plat::clNavy;
using plat::clRed;
using plat::clSilver;
using plat::clWhite;
using plat::TBrush;
using plat::TBrushStyle;
using plat::TPen;
using plat::TPenStyle;
// Report fonts are points; an empty face prints as Arial does.
using plat::TFuente;
// The smallest size, in points, a text that does not fit its box is shrunk
// to before it is cut: smaller print is no longer read at arm's length.
inline constexpr int32_t kPuntosLegibles = 6;

// The font a new report and its objects start with.
inline TFuente FuenteInforme() { return TFuente{"Arial", 10}; }

struct TRectF {
  double Left = 0, Top = 0, Width = 0, Height = 0;
  double Right() const { return Left + Width; }
  double Bottom() const { return Top + Height; }
  bool Vacio() const { return Width <= 0 || Height <= 0; }
  TRectF Interseccion(const TRectF& o) const;
  bool operator==(const TRectF&) const = default;
};

// An encoded picture (JPEG, BMP, PNG or GIF bytes), shared by the pages that
// show it.
struct TImagen {
  std::vector<uint8_t> Datos;
  std::string Formato;  // "JPG", "BMP", "PNG", "GIF"
};
// The format of encoded picture bytes by their signature; empty when none.
std::string FormatoImagen(const std::vector<uint8_t>& datos);

// One line of text starting at (X, Y), its top-left corner, and cut at Caja.
struct TTextoPagina {
  TRectF Caja;
  double X = 0, Y = 0;
  std::string Texto;  // UTF-8
  TFuente Fuente;
};
// A rectangle: the brush fills it (unless clear), the pen draws its border
// inside it (unless clear).
struct TRectanguloPagina {
  TRectF Caja;
  TPen Pen;
  TBrush Brush;
};
// An opaque fill without border (label backgrounds).
struct TRellenoPagina {
  TRectF Caja;
  TColor Color = clWhite;
};
struct TLineaPagina {
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  TPen Pen;
};
struct TImagenPagina {
  TRectF Caja;
  std::shared_ptr<const TImagen> Imagen;
  bool Stretch = true;  // stretched to the box; else drawn at its size, cut at the box
};

using TElementoPagina =
    std::variant<TTextoPagina, TRectanguloPagina, TRellenoPagina, TLineaPagina, TImagenPagina>;

struct TPagina {
  double Ancho = 0, Alto = 0;  // pixels
  std::vector<TElementoPagina> Elementos;  // in painting order

  // Test and search helpers: the texts of the page in painting order.
  std::vector<const TTextoPagina*> Textos() const;
  const TTextoPagina* BuscarTexto(std::string_view utf8) const;
};

// A prepared report: its pages and the paper they go on.
struct TDocumento {
  std::string Titulo;  // UTF-8
  double AnchoMm = 210, AltoMm = 297;  // the page as printed (orientation applied)
  bool Apaisado = false;
  std::vector<TPagina> Paginas;
  // What the report tells the reader of the preview about how it laid its
  // pages out (scaled, split, lessons listed apart); UTF-8, empty for none.
  std::string Aviso;
};

// Text measuring in report pixels. The Qt implementation measures real
// fonts; TMetricaFija is a fixed approximation for headless runs.
class TMetricaFuentes {
 public:
  virtual ~TMetricaFuentes() = default;
  virtual double AnchoTexto(const TFuente& f, std::string_view utf8) const = 0;
  virtual double AltoTexto(const TFuente& f) const = 0;  // line height
};

class TMetricaFija : public TMetricaFuentes {
 public:
  // Every character is 0.55 em wide (0.6 em in bold); a line is 1.15 em.
  double AnchoTexto(const TFuente& f, std::string_view utf8) const override;
  double AltoTexto(const TFuente& f) const override;
};

}  // namespace plat::informe
