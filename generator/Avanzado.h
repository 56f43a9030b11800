#pragma once
// Advanced placement: the displacement search runs with every soft
// condition relaxed and records every successful way of placing the
// session (a combination of moves) in the combination store, each costed
// with a weighted sum of timetable defects. The cheapest is applied, or the
// change viewer lets the user choose.

#include <cstdint>

#include "model/Tipos.h"

struct TNodoDesplazamiento;

// Records of the combination store beyond the combinations found.
constexpr int CombinacionTrabajo = 200;  // the candidate being assembled; the pending hand change
constexpr int CombinacionActual = 201;   // the cost of the current timetable (teachers only)

// 1 when a combination was applied, 0 otherwise (nothing found, the user
// declined or stopped, or an editing mode ended the window).
int ColocarAvanzado(int32_t a, int32_t anterior);

// Stores the moves of the search tree under `nodo` as combination
// NumCombinaciones and values it, unless the same moves are stored already
// or they do not fit one record. The timetable holds the combination.
void ValorarCombinacion(TNodoDesplazamiento* nodo);

// Record 201: the teacher part of the cost of the current timetable.
void ValorarSolucionActual();

// The whole cost of the current timetable into record k (every evaluator
// and the tests run on this thread, as for a combination).
void ValorarSolucion(int32_t k);

// -1, 0 or 1 as record a's total is below, equal to or above record b's.
int CompararTotales(int32_t a, int32_t b);
// Swaps two whole records, with the resolutions kept for them.
void IntercambiarCombinaciones(int32_t a, int32_t b);

// Puts combination k into the timetable with the teachers and classrooms
// its rings had when it was found.
void AplicarCombinacionElegida(int32_t k);

// The weighted total of the components of record r, added in their order
// in 32-bit float.
float TotalPonderado(const TCombinacion& r);
