#pragma once
// The small grid "Distribución de las sesiones" of the session panel and the
// session editor: how the sessions of the shown session's subject line, or
// of its connection, lie over the positions; which cell shows what, and
// which session a cell picks.

#include <cstdint>
#include <string>

#include "platform/ui/Lienzo.h"

// The connection shown for session s: its flexible connection when it has
// one, else its connection, else 29999 (its line alone).
int32_t ConexionMostrada(int32_t s);

// Writes where the sessions of s's connections stand (start slot, session)
// into their matrix cells. A session goes only into the matrix its row and
// column belong to: its flexible connection's when it has one.
void ReflejarConexiones(int32_t s);

// The grid's shape for session s showing `conexion`; not visible when
// there is nothing to show.
struct TRejillaConex {
  bool Visible = false;
  int32_t Conexion = 29999;
  int Columnas = 0, Filas = 0;
};
TRejillaConex MedirRejillaConex(int32_t s, int32_t conexion);

// The k-th session (from 0) of subject line `linea` in session order, the
// last session record included; -1 none.
int32_t SesionDeLinea(int32_t linea, int k);

// What cell (c, r) shows for session s.
struct TCeldaDistrib {
  bool Pintar = false;
  plat::TColor Fondo = plat::clWhite, Fuente = plat::clBlack;
  std::string Texto;   // Windows-1252
  bool Unir = false;   // widened to join the next cell of its lesson
  bool Colocada = false;
};
TCeldaDistrib CeldaDistribucion(const TRejillaConex& g, int32_t s, int c, int r);

// The session a click on (c, r) picks; -1 none (the summary strip, an
// empty cell, a placeholder).
int32_t SesionDeCeldaDistribucion(const TRejillaConex& g, int32_t s, int c, int r);

// Paints a cell: the panel with text and the placed mark, the editor
// (`editor`) colours only.
void PintarCeldaDistribucion(plat::Lienzo& l, const TCeldaDistrib& d, const plat::TRect& rect,
                             bool editor);
