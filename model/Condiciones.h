#pragma once
// Tests shared by the placement trial of hand editing and by the generator:
// the conflict list, ring equivalence, the choice of teachers for
// undetermined ones, and the coded preference rules (free days in a window,
// either-or windows, free breaks). They live in the model so that both the
// solution editing and the generator call the same code.

#include <cstdint>

#include "model/Tipos.h"

// Entries of a conflict list that receive rings; the caller gives at least
// one more, all -1 at first, so the list always ends with -1.
constexpr int MaxConflictos = 20;

// Adds the ring of `s` (as its first member) to the conflict list: 1 when
// added; 0 for a negative session, a ring already listed, or a full list.
int AnadirSesionConflicto(int32_t* lista, int32_t s);

// Every member of a's ring has a member of b's ring with the same subject
// line and length (seen from a's side only). False for a negative index.
bool ConexionesEquivalentes(int32_t a, int32_t b);

// Chooses teachers for the undetermined teachers of a's subject line (or of
// its connection) from their teacher-assignment rows. Attempt 0 first clears
// the earlier choices of the unplaced sessions concerned and resolves every
// session it can, answering 1; attempt k >= 1 resolves only the k-th
// resolvable session, answering 0 when there is none.
int LiberarIndeterminados(int32_t a, int32_t intento);

// Shortfall of an entity's coded rules when `pos` is taken (0: met), the
// entity's occupancy given as its layers 0 and 1. Count items take part when
// their mark is at least `umbral` ("." < "p" < "x" < "z").
int ComprobarPrefEntidad(const int32_t* ocupacion, const char* codigo, int32_t pos, char umbral);

// The same rules for a subject line's code, judged on the sessions of that
// line only in the timetable of the session's group (else teacher, else
// classroom).
int ComprobarPrefLinea(const TSesion* s, const char* codigo, int32_t pos, char umbral);
