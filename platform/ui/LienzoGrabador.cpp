/*
 * Turns each painting call into a Trazo appended to trazos. Nuevo stamps the entry with the
 * operation, brush, pen and font in force, and the Hacer method fills in the fields it needs. De
 * and Textos read copies back in call order; measuring records nothing.
 */
#include "platform/ui/LienzoGrabador.h"

namespace plat {

// The reference points into trazos, so it must be filled in before another Nuevo, which may
// reallocate the vector.
LienzoGrabador::Trazo& LienzoGrabador::Nuevo(Op op) {
  Trazo& t = trazos.emplace_back();
  t.op = op;
  t.brush = Brush;
  t.pen = Pen;
  t.font = Font;
  return t;
}

std::vector<LienzoGrabador::Trazo> LienzoGrabador::De(Op op) const {
  std::vector<Trazo> r;
  for (const Trazo& t : trazos)
    if (t.op == op) r.push_back(t);
  return r;
}

std::vector<std::string> LienzoGrabador::Textos() const {
  std::vector<std::string> r;
  for (const Trazo& t : trazos)
    if (t.op == Op::TextOut || t.op == Op::TextRect) r.push_back(t.texto);
  return r;
}

void LienzoGrabador::HacerFillRect(const TRect& r) { Nuevo(Op::FillRect).rect = r; }

void LienzoGrabador::HacerRectangle(const TRect& r) { Nuevo(Op::Rectangle).rect = r; }

void LienzoGrabador::HacerRoundRect(const TRect& r, int anchoEsquina, int altoEsquina) {
  Trazo& t = Nuevo(Op::RoundRect);
  t.rect = r;
  t.hasta = {anchoEsquina, altoEsquina};
}

void LienzoGrabador::HacerLineTo(TPoint desde, TPoint hasta) {
  Trazo& t = Nuevo(Op::LineTo);
  t.desde = desde;
  t.hasta = hasta;
}

void LienzoGrabador::HacerTextOut(int x, int y, std::string_view texto) {
  Trazo& t = Nuevo(Op::TextOut);
  t.desde = {x, y};
  t.texto = std::string(texto);
  // The box follows from the fixed metrics: "Aula" at (10, 20) gives {10, 20, 38, 33}.
  t.rect = {x, y, x + MedirAncho(texto), y + AltoTexto};
}

void LienzoGrabador::HacerTextRect(const TRect& r, int x, int y, std::string_view texto) {
  Trazo& t = Nuevo(Op::TextRect);
  t.rect = r;
  t.desde = {x, y};
  t.texto = std::string(texto);
}

int LienzoGrabador::MedirAncho(std::string_view texto) {
  // Characters, not bytes: a UTF-8 continuation byte starts no character.
  int n = 0;
  for (unsigned char c : texto)
    if ((c & 0xC0) != 0x80) ++n;
  return n * AnchoCaracter;
}

int LienzoGrabador::MedirAlto(std::string_view) { return AltoTexto; }

void LienzoGrabador::HacerCopyRect(const TRect& destino, Lienzo& origen, const TRect& rectOrigen) {
  Trazo& t = Nuevo(Op::CopyRect);
  t.rect = destino;
  // Keeps a pointer, not the pixels, so it is good only while the source canvas lives.
  t.origen = &origen;
  t.rectOrigen = rectOrigen;
}

}  // namespace plat
