/*
 * Turns a paper row and an orientation into millimetres, and settles where a page-header element
 * ends after a move or a resize. The two jobs share no state: one reads a constant table, the
 * other takes a box by value and returns the corrected copy. A box is first pushed into the page
 * and then snapped, so snapping works on coordinates that are already corrected.
 */
#include "printing/SelecImp.h"

// The names are Windows-1252, where \xD7 is the multiplication sign. The space after it also ends
// the hex escape, which would otherwise swallow the digits that follow.
const TTamPapel TamPapel[NumTamPapel + 1] = {
    {"Definido por el usuario", 210, 210},
    {"4A0 1682 \xD7 2378", 1682, 2378},
    {"2A0 1189 \xD7 1682", 1189, 1682},
    {"A0 841 \xD7 1189", 841, 1189},
    {"A1 594 \xD7 841", 594, 841},
    {"A2 420 \xD7 594", 420, 594},
    {"A3 297 \xD7 420", 297, 420},
    {"A4 210 \xD7 297", 210, 297},
    {"A5 148 \xD7 210", 148, 210},
    {"A6 105 \xD7 148", 105, 148},
    {"A7 74 \xD7 105", 74, 105},
    {"A8 52 \xD7 74", 52, 74},
    {"A9 37 \xD7 52", 37, 52},
    {"A10 26 \xD7 37", 26, 37},
    {"B0 1000 \xD7 1414", 1000, 1414},
    {"B1 707 \xD7 1000", 707, 1000},
    {"B2 500 \xD7 707", 500, 707},
    {"B3 353 \xD7 500", 353, 500},
    {"B4 250 \xD7 353", 250, 353},
    {"B5 176 \xD7 250", 176, 250},
    {"B6 125 \xD7 176", 125, 176},
    {"B7 88 \xD7 125", 88, 125},
    {"B8 62 \xD7 88", 62, 88},
    {"B9 44 \xD7 62", 44, 62},
    {"B10 31 \xD7 44", 31, 44},
    {"C0 917 \xD7 1297", 917, 1297},
    {"C1 648 \xD7 917", 648, 917},
    {"C2 458 \xD7 648", 458, 648},
    {"C3 324 \xD7 458", 324, 458},
    {"C4 229 \xD7 324", 229, 324},
    {"C5 162 \xD7 229", 162, 229},
    {"C6 114 \xD7 162", 114, 162},
    {"C7 81 \xD7 114", 81, 114},
    {"C8 57 \xD7 81", 57, 81},
    {"C9 40 \xD7 57", 40, 57},
    {"C10 28 \xD7 40", 28, 40},
    {"Pliego 320 \xD7 480", 320, 480},
    {"Folio 220 \xD7 320", 220, 320},
    {"Cuartilla  160 \xD7 220", 160, 220},
    {"Octavilla 110 \xD7 160", 110, 160},
    {"Letter (Carta) 279 \xD7 216", 279, 216},
    {"Legal (Oficio) 356 \xD7 216", 356, 216},
    {"Tabloid 432 \xD7 279", 432, 279},
    {"", 0, 0},
};

// Orientation 1 swaps the two sides and any other value counts as portrait: row 7 gives 210 x 297,
// or 297 x 210 with orientation 1. The end row is refused like any index outside the table.
bool MedidasPapel(int indice, int orientacion, double& ancho, double& alto) {
  if (indice < 0 || indice >= NumTamPapel) return false;
  const TTamPapel& p = TamPapel[indice];
  ancho = orientacion == 1 ? p.Alto : p.Ancho;
  alto = orientacion == 1 ? p.Ancho : p.Alto;
  return true;
}

namespace {

// The grid line below or above a coordinate strictly between two lines;
// the coordinate itself when it lies on a line or the key points elsewhere.
int Ajustar(int v, int g, bool abajo, bool arriba) {
  // Both comparisons are strict, so a value on a line matches no interval and comes back
  // unchanged. With g = 10, 23 falls between 20 and 30 and goes to one of them according to the
  // key.
  for (int i = 0; i < 1000; ++i) {
    if (v > g * i && v < g * (i + 1)) {
      if (abajo) return g * i;
      if (arriba) return g * (i + 1);
      return v;
    }
  }
  return v;
}

}  // namespace

TCajaElemento AjustarElemento(TCajaElemento c, bool moviendo, int g, int tecla, int anchoPagina,
                              int altoPagina) {
  if (g <= 1) return c;
  // Taken before the clamps below, which erase the negative values these flags record.
  const bool izqCorregida = c.Izquierda < 0, arribaCorregida = c.Arriba < 0;
  if (c.Izquierda < 0) c.Izquierda = 0;
  if (c.Arriba < 0) c.Arriba = 0;
  if (c.Izquierda + c.Ancho > anchoPagina) c.Izquierda = anchoPagina - c.Ancho;
  if (c.Arriba + c.Alto > altoPagina) c.Arriba = altoPagina - c.Alto;
  const bool izq = tecla == TECLA_IZQUIERDA, der = tecla == TECLA_DERECHA;
  const bool sube = tecla == TECLA_ARRIBA, baja = tecla == TECLA_ABAJO;
  if (moviendo) {
    if (!izqCorregida) c.Izquierda = Ajustar(c.Izquierda, g, izq, der);
    if (!arribaCorregida) c.Arriba = Ajustar(c.Arriba, g, sube, baja);
  } else {
    // A resize snaps the right edge, not the width: left 20 and width 33 on a grid of 10 put the
    // edge at 53, the right key takes it to 60, and the width becomes 40.
    if (!izqCorregida) c.Ancho = Ajustar(c.Izquierda + c.Ancho, g, izq, der) - c.Izquierda;
    if (!arribaCorregida) c.Alto = Ajustar(c.Arriba + c.Alto, g, sube, baja) - c.Arriba;
  }
  return c;
}
