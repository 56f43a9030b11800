#pragma once
// Stepping through the arrangements of a flexible connection: which column
// of one level's row goes with which columns of the others. Each step leaves
// the next arrangement in the matrix in which no column joins two lessons
// with the same teacher or classroom, every lesson stays whole and no line
// starts twice in one block.

#include <cstdint>

#include "model/Tipos.h"

constexpr int NumContadoresDistribucion = 20;

// Where DistribuirConexion stands between calls: entries 1..19, one per row
// from the second on. All 0 starts the enumeration afresh from the
// arrangement the matrix holds at that moment.
extern int32_t ContadoresDistribucion[NumContadoresDistribucion];
// Per column: 1 when the column may move in the distribution, 0 when a
// placed session pins it. Set by DistribuirConexion.
extern int32_t ColumnasLibres[PosicionesSemana];

void ReiniciarContadoresDistribucion();

// Moves flexible connection n on to its next valid arrangement, resuming
// from ContadoresDistribucion and storing the counters back. 1 when a new
// arrangement was left in the matrix; 0 for an ordinary connection (matrix
// untouched), a connection of one row (only the summary row is numbered
// again) and when the enumeration is exhausted.
int32_t DistribuirConexion(int32_t n);

// Rotates row `fila` of connection n (with the later rows tied to it by an
// ordinary connection) one movable column at a time until the arrangement
// is valid. 0 for a row that does not exist; the number of rotations made;
// or W (one past the last used column) when the row is carried by an
// earlier tied row, or when no rotation made it valid (the rows are then put
// back as they were). Reads ColumnasLibres as it stands.
int32_t RotarFilaConexion(int32_t n, int32_t fila);

// The checks a distribution must pass in row `fila` of connection n: every
// lesson of the row stands whole in consecutive columns in order, and no
// line starts two lessons in one block of the summary row. Used by the
// enumeration and by the distribution window's hand moves.
bool LeccionesIntactas(int32_t n, int32_t fila);
bool UnInicioPorBloque(int32_t n, int32_t fila);

// 1 + the highest column where some participant row of n holds a line; 0
// when none does or n has no matrix.
int32_t AnchoUsadoConexion(int32_t n);
