/*
 * Clips boxes, recognises picture formats, finds texts on a page and estimates text sizes from
 * code point counts, font size and bold alone.
 */
#include "platform/informe/Pagina.h"

#include <algorithm>

namespace plat::informe {

TRectF TRectF::Interseccion(const TRectF& o) const {
  const double l = std::max(Left, o.Left), t = std::max(Top, o.Top);
  const double r = std::min(Right(), o.Right()), b = std::min(Bottom(), o.Bottom());
  // Boxes that do not meet get zero size, not a negative one: spans 0-10 and 20-25 give l = 20 and
  // r = 10, so the width is 0 and Vacio() holds.
  return {l, t, std::max(0.0, r - l), std::max(0.0, b - t)};
}

std::string FormatoImagen(const std::vector<uint8_t>& d) {
  auto empieza = [&](std::initializer_list<uint8_t> firma) {
    return d.size() >= firma.size() && std::equal(firma.begin(), firma.end(), d.begin());
  };
  if (empieza({0xFF, 0xD8, 0xFF})) return "JPG";
  if (empieza({'B', 'M'}) && d.size() > 26) return "BMP";
  if (empieza({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return "PNG";
  if (empieza({'G', 'I', 'F', '8'})) return "GIF";
  return {};
}

// The pointers aim into Elementos, so adding elements to the page can leave them dangling.
std::vector<const TTextoPagina*> TPagina::Textos() const {
  std::vector<const TTextoPagina*> r;
  for (const auto& e : Elementos)
    if (auto t = std::get_if<TTextoPagina>(&e)) r.push_back(t);
  return r;
}

const TTextoPagina* TPagina::BuscarTexto(std::string_view utf8) const {
  for (const auto& e : Elementos)
    if (auto t = std::get_if<TTextoPagina>(&e); t && t->Texto == utf8) return t;
  return nullptr;
}

// Font size in report pixels: 10 points are 10 * 96 / 72 = 13.33.
static double Em(const TFuente& f) { return f.Tamano * kPixelesPorPulgada / 72.0; }

double TMetricaFija::AnchoTexto(const TFuente& f, std::string_view utf8) const {
  std::size_t n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;  // count code points, not bytes
  return static_cast<double>(n) * Em(f) * (f.Estilo & plat::fsBold ? 0.6 : 0.55);
}

double TMetricaFija::AltoTexto(const TFuente& f) const { return Em(f) * 1.15; }

}  // namespace plat::informe
