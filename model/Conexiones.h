#pragma once
// Connection matrices: one row per participant (per level for a flexible
// connection), one column per unit of connected teaching time, and a summary
// row that numbers the connected blocks. A block becomes one ring of sessions.

#include <cstdint>

#include "model/Tipos.h"

// Running number of the lessons wider than one column and of the groups:
// -1 when a connection's matrix is started; session building continues it.
extern int32_t ContadorBloques;

// An empty cell: line 29999, length 255, offset and width -1, block offset 0,
// connection and block id 29999, pin word and reserved word -1.
void InicializarCeldaConexion(TCeldaConexion& celda);

// The member list of connection n (MiembrosDe) holds MiembrosConexion[n] line
// indices followed by -1; only those entries are read.

// Builds connection n's matrix from its member list and the members' per-line
// data (ordinary for kind 0, flexible search for kinds 1 and 2), then keeps
// the previous arrangement from ConexionesPrevias when it still holds the
// same cells (unless n is ConexionARehacer, which is cleared). 1 when a
// matrix was built or kept; 0 when there are no members, no per-line data, a
// flexible level outside 1..20, or no memory ("EN ASIGNACLAV 2"; the per-line
// data is then released). Any matrix n had before is freed first.
int32_t ConstruirMatrizConexion(int32_t n);

// Numbers connection n's blocks (1, 2, ...) in its summary row (255 for a
// column in no block) and sets every participant cell's block offset.
void NumerarBloquesConexion(int32_t n);

// True when putting `linea` into `columna` of flexible connection n would
// make it share a teacher or classroom with a line of another NCON there.
bool ConflictoEnColumna(int32_t n, int32_t linea, int32_t columna);

// Entries of n's member list before the first -1, at most 100; 0 without a
// list. Real-valued: the difficulty score adds it as it stands.
double NumMiembrosConexion(int32_t n);

// Frees the per-line data; the next name resolution allocates it again.
void LiberarDatosLineas();

namespace prueba {
// Makes the next matrix allocation of ConstruirMatrizConexion fail.
void FallarReservaMatriz();
// Trials made by the last flexible layout, its final one included.
int32_t PruebasUltimaMaqueta();
}  // namespace prueba
