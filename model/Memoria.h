#pragma once
// Allocation, reset and accessors of the model.

#include <cstdint>

#include "model/Tipos.h"

// 1 when everything was allocated; 0 when an allocation failed, everything
// then freed again.
int ReservarMemoria();
void LiberarMemoria();
// Resets the data part: names, entities, lines, assignments, department
// lines, concert types, comments, notes, undo history, connections. Keeps
// the week, the options, the sessions and the free texts.
void InicializarDatos();
// Resets the solution part; with flag 1 the free texts too. The undo
// history goes with it.
void InicializarSolucion(int32_t liberarTextos);
// Empties the undo history: every entry free, the next change numbered 1,
// none in force; both buttons disabled.
void VaciarHistoriaDeshacer();
void LimpiarDatosLineas();
// 0 none; 1 a subject line uses the half sign; 2 a placed session starts at
// a half hour; 3 a free text does.
int UsaMediasHoras();

// Records by index, or null outside the capacity.
TLineaAsig* LineaAsig(int32_t i);
TSesion* Sesion(int32_t i);
TDatosLinea* DatosLinea(int32_t i);
TTextoLibre* TextoLibre(int32_t i);
// Cell (fila, columna) of connection n's matrix; fila == rows is the summary
// row. Null when there is no such cell.
TCeldaConexion* CeldaConexion(int32_t n, int32_t fila, int32_t columna);

// Ring walkers; -1 for a negative (or out-of-range) session.
int32_t UltimaSesionConexion(int32_t s);
int32_t PrimeraSesionConexion(int32_t s);

// Resets a free-text record to free.
void VaciarTextoLibre(TTextoLibre& t);
// Frees the free texts outside the week or on a cell that a lesson of their
// teacher, group or classroom holds.
void DepurarTextosLibres();

namespace prueba {
// Makes ReservarMemoria fail at allocation step `paso` (1-based); 0 never.
void FallarReservaEnPaso(int paso);
}  // namespace prueba
