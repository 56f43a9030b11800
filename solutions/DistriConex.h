#pragma once
// What the connection-distribution window does, as plain functions over a
// connection's matrix and the window's state: showing a connection, the
// automatic steps for the whole connection and for one level, dragging a
// session between positions, the day and hour of a cell, rebuilding from
// the first distribution, fixing, and painting one grid cell.
//
// Grid rows: 0 the position numbers, 1 the summary row, 2.. the
// participant rows. Grid columns: 0 the row header, 1.. the positions.

#include <cstdint>
#include <string>
#include <vector>

#include "model/Tipos.h"
#include "platform/ui/Lienzo.h"
#include "platform/ui/Rejilla.h"

inline constexpr int MaxFilasDistri = 21;
inline constexpr int NumHistoriaDistri = 1000;

// The by-level walk of one participant row: which two positions are chosen
// and in which order they are exchanged.
struct TNivelDistri {
  int32_t SeleccionNivel[2] = {0, 1};
  int32_t OrdenNivel[2] = {0, 1};
  uint32_t ContadorOrden = 0;
  uint32_t OrdenesPorSeleccion = 2;
  uint32_t ContadorSeleccion = 0;
  uint32_t TotalSelecciones = 0;
};

struct TEstadoDistriConex {
  TEstadoDistriConex();

  int32_t ConexionActual = NINGUNO;
  int32_t FilaActual = 0;
  int32_t PosicionesUsadas = 0;
  int32_t FilasConexion = 0;
  int32_t PosicionesPorPaso = 2;
  // The grabbed block: its first position (-1 none), width, and the cell of
  // the selected row at its start (CeldaCogida).
  int32_t ColumnaCogida = -1;
  int32_t AnchoCogido = 1;
  int32_t FilaCogida = -1;
  // The linked ordinary connection of the grabbed cell (29999 none).
  int16_t NConCogida = NINGUNO;
  int32_t NivelPreparado = 0;
  TNivelDistri Niveles[MaxFilasDistri];
  // The arrangements of the selected row the by-level walk has produced:
  // NumHistoriaDistri entries of PosicionesSemana lines, -1 never written.
  std::vector<int16_t> HistoriaFilas;
  int32_t NumHistoriaFilas = 0;

  bool ConexionValida() const { return ConexionActual >= 1 && ConexionActual <= 999; }
};

// The connection shown: its record when it has a matrix, else null.
TConexion* ConexionDistri(const TEstadoDistriConex& e);
// 1 + the highest column where some row holds a line; 1 when none does.
int32_t PosicionesUsadasConexion(int32_t n);
// The grid's size for connection n: u + 1 columns (u + 2 flexible, one spare
// to drop onto) and rows + 2 rows.
int32_t ColumnasRejillaDistri(int32_t n);
int32_t FilasRejillaDistri(int32_t n);

// Shows connection n: state, by-level counters, history, and the slot and
// session of every session of n written into its cell.
void MuestraConexion(TEstadoDistriConex& e, int32_t n);

// "Otra combinación": the next distribution of the whole flexible
// connection; the counters start again when none is left. False when the
// button does nothing (no connection, ordinary or fixed).
bool OtraCombinacion(TEstadoDistriConex& e);

// "Otra combinación por nivel": one step of the level of grid row
// `filaRejilla`. True when the row's arrangement changed.
bool OtraCombinacionPorNivel(TEstadoDistriConex& e, int filaRejilla);
bool SeleccionValida(const TEstadoDistriConex& e, int fila);
bool CabeEnPosicion(const TEstadoDistriConex& e, int fila, int32_t linea, int posicion);
bool FilaYaVista(const TEstadoDistriConex& e, int fila);

// The position under client pixel x of the grid, counting its horizontal
// scroll; -1 left of the first position.
int PosicionEnPixel(const plat::GeometriaRejilla& g, int x);

// Press in the grid at grid row `filaRejilla` and position `posicion`:
// selects the row and, in a flexible connection, grabs the block there.
void CogerBloque(TEstadoDistriConex& e, int filaRejilla, int posicion);
// Release at `posicion`: moves the grabbed block there when the rules let
// it. True when the matrix changed. Always ends the grab and the by-level
// series and numbers the blocks again.
bool SoltarBloque(TEstadoDistriConex& e, int posicion);

// The selected row for a grid row: clamped to the connection's rows.
int FilaDeRejilla(const TEstadoDistriConex& e, int filaRejilla);

// The day and hour of the session in the cell at a grid row and column, as
// the label shows them (Windows-1252); empty when unplaced or none.
std::string TextoDiaHora(const TEstadoDistriConex& e, int filaRejilla, int colRejilla);

// Step 2 of "Actualizar/Primera/Quitar": when the connection has placed
// sessions, asks and removes them. False when the user said no.
bool QuitarColocadasConexion(TEstadoDistriConex& e);
// Steps 3 and 4: the connection laid out afresh from its first
// distribution while every other keeps its own, sessions rebuilt and placed
// again, and the connection shown again.
void RehacerPrimeraDistribucion(TEstadoDistriConex& e);

// "Fijar": a flexible connection becomes fixed (2) or flexible (1).
void FijarConexion(TEstadoDistriConex& e, bool fijar);

// Paints grid cell (col, fila) in `r`; (colActual, filaActual) is the
// grid's current cell.
void PintarCeldaDistri(const TEstadoDistriConex& e, plat::Lienzo& c, int col, int fila,
                       const plat::TRect& r, int colActual, int filaActual);

// The grid's look: cell sizes, line width, background and font.
inline constexpr int AnchoColumnaDistri = 14;
inline constexpr int AltoFilaDistri = 14;
inline constexpr int LineaRejillaDistri = 2;
inline constexpr plat::TColor FondoRejillaDistri = 14349822;
