#pragma once
// The paper sizes of the print set-up dialog and the rules of its page-header
// editor that need no window: the width and height a paper row gives in an
// orientation, and where an element moved or resized on the editor's grid
// ends.

#include <cstdint>

struct TTamPapel {
  char Nombre[40];  // Windows-1252
  float Ancho;      // millimetres
  float Alto;
};

// The 43 paper rows and the end row (width 0); the row is IndicePapel.
inline constexpr int NumTamPapel = 43;
extern const TTamPapel TamPapel[NumTamPapel + 1];

// Width and height of row `indice` in orientation 0 (portrait) or 1
// (landscape); false, leaving them alone, for a row outside the table.
bool MedidasPapel(int indice, int orientacion, double& ancho, double& alto);

// An element of the page-header editor after a move or a resize.
struct TCajaElemento {
  int Izquierda = 0, Arriba = 0, Ancho = 0, Alto = 0;
  bool operator==(const TCajaElemento&) const = default;
};

// Arrow keys as the sizing control reports them.
enum : int { TECLA_IZQUIERDA = 37, TECLA_ARRIBA = 38, TECLA_DERECHA = 39, TECLA_ABAJO = 40 };

// End of a move (`moviendo`) or a resize on a grid of `rejilla` pixels in a
// page area of `anchoPagina` x `altoPagina`: the box is pushed back inside
// the area, then the moved edges go to the grid line the last arrow key
// points to (none for any other key). An edge the push moved from below 0
// is not snapped. A grid of 1 or less leaves the box as it is.
TCajaElemento AjustarElemento(TCajaElemento caja, bool moviendo, int rejilla, int ultimaTecla,
                              int anchoPagina, int altoPagina);
