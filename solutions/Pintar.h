#pragma once
// Painting of the solution frames' timetable grids on a canvas: the single
// timetables (a whole day column drawn from its top visible cell, each
// position a box at its clock time), the overviews (a whole entity row from
// its left visible cell) and the content lines of a box from the layout
// model's elements. The geometry is the one CalcularRejilla left.

#include <cstdint>

#include "model/Tipos.h"
#include "platform/ui/Lienzo.h"
#include "solutions/Vista.h"

// Scratch of the painters: a day's sessions (classrooms: the layers packed
// in order; teachers and groups: the two framework layers) and a week's.
extern int32_t SesionesDia[CapasAula][PosicionesDia];
extern int32_t SesionesSemana[CapasAula][MaxDias][PosicionesDia];

// Colours of the grids.
inline constexpr plat::TColor ColorFondoRejilla = plat::RGB(240, 240, 240);
inline constexpr plat::TColor ColorMarco1 = plat::RGB(234, 227, 215);

// The sessions to permute, whose order number the boxes show (entry k - 1
// holds number k; -1 empty). Filled by the permute command.
inline constexpr int MaxPermutar = 9;
extern int32_t ListaPermutar[MaxPermutar];

// Cell (col, row) of the single-timetable grid v.RejillaActual.
void PintarCelda(TVistaHorario& v, plat::Lienzo& c, int col, int row, const plat::TRect& rect);
// Cell (col, row) of the overview grid v.RejillaActual.
void PintarCeldaTodos(TVistaHorario& v, plat::Lienzo& c, int col, int row,
                      const plat::TRect& rect);
// The elements of session s on line `linea` (rectangle l) of box b at day
// `dia`, position `pos`; `fila` is the overview row (less one). 1 written,
// -1 not a session of the entity shown, -2 write no further line. A session
// of -1 writes only the availability mark. With `legible`, nothing is
// painted: it hears whether every text would read as itself (whole, or cut
// keeping what tells it from the school's others).
int PintarLineasCelda(TVistaHorario& v, plat::Lienzo& c, const plat::TRect& l, int fila,
                      int linea, int pos, int dia, int32_t s, const plat::TRect& b,
                      bool* legible = nullptr);
