#pragma once
// A canvas that draws nothing and records every call with the brush, pen
// and font in force, for tests of painting logic. Text metrics are fixed
// (AnchoCaracter per character, AltoTexto per line) so layouts computed from
// them are exact and the same on every machine.

#include <string>
#include <vector>

#include "platform/ui/Lienzo.h"

namespace plat {

class LienzoGrabador : public Lienzo {
 public:
  enum class Op { FillRect, Rectangle, RoundRect, LineTo, TextOut, TextRect, CopyRect };

  struct Trazo {
    Op op;
    TRect rect;         // FillRect, Rectangle, RoundRect, TextRect, CopyRect target
    TPoint desde;       // LineTo start; TextOut/TextRect text origin
    TPoint hasta;       // LineTo end; RoundRect corner size
    std::string texto;  // TextOut, TextRect
    TBrush brush;
    TPen pen;
    TFont font;
    const Lienzo* origen = nullptr;  // CopyRect
    TRect rectOrigen;                // CopyRect
  };

  int AnchoCaracter = 7;
  int AltoTexto = 13;
  std::vector<Trazo> trazos;

  // The calls of one kind, in order.
  std::vector<Trazo> De(Op op) const;
  // The texts written by TextOut and TextRect, in order.
  std::vector<std::string> Textos() const;
  void Limpiar() { trazos.clear(); }

 protected:
  void HacerFillRect(const TRect& r) override;
  void HacerRectangle(const TRect& r) override;
  void HacerRoundRect(const TRect& r, int anchoEsquina, int altoEsquina) override;
  void HacerLineTo(TPoint desde, TPoint hasta) override;
  void HacerTextOut(int x, int y, std::string_view texto) override;
  void HacerTextRect(const TRect& r, int x, int y, std::string_view texto) override;
  int MedirAncho(std::string_view texto) override;
  int MedirAlto(std::string_view texto) override;
  void HacerCopyRect(const TRect& destino, Lienzo& origen, const TRect& rectOrigen) override;

 private:
  Trazo& Nuevo(Op op);
};

}  // namespace plat
