#pragma once
// Trying a lesson at a slot before it is moved there by hand or by the
// generator: which rules the move would break, which rings would have to
// make room, the classroom of a lesson with alternatives (asking the user
// through the select-classroom dialog), and the permitted-hours and coded
// preferences of the cell.

#include <cstdint>

#include "model/Tipos.h"

// Flags of the trial's result (flags x 256 + rings to displace).
enum : int32_t {
  PRUEBA_MISMA_ASIG = 0x01,     // same subject for the group that day (warning)
  PRUEBA_NO_CABE = 0x02,        // past the day, or no classroom (impossible)
  PRUEBA_FIJA = 0x04,           // a fixed or searched lesson in the way (impossible)
  PRUEBA_MAX_DIA = 0x08,        // teacher over the daily maximum (warning)
  PRUEBA_CORTE = 0x10,          // straddles a cut of the day (warning)
  PRUEBA_EDIFICIO_PROF = 0x20,  // teacher changes building (warning)
  PRUEBA_EDIFICIO_GRUPO = 0x40, // group changes building (warning)
  PRUEBA_SIN_PROF = 0x80,       // no teacher for an undetermined one (impossible)
};

// Entries AulasPosibles fills.
constexpr int MaxAulasPosibles = 400;

// The user's answer in the classroom dialog for the current series of
// trials: -1 not asked, 0 the user picks, 1 any available one is taken.
// Callers set it to -1 before each series.
extern int32_t AulaCualquiera;

// Tries the lesson whose first unit is `m` with its ring starting at
// `inicio`. Adds the rings to displace to `lista` (at least 21 entries, -1
// at first). Returns flags x 256 + the number of listed rings. May choose
// teachers for undetermined ones and the classroom of a lesson with
// alternatives; places nothing.
int32_t ProbarColocacion(TSesion* m, int32_t inicio, int32_t* lista);

// Whether classroom `a` is one of those line `l`'s classroom fields name
// (patterns such as "GIM*" included).
bool AulaDeLinea(int32_t l, int32_t a);

// The classrooms a lesson with alternatives could use over [s, s + n):
// fills MaxAulasPosibles entries (ids, -1 none) and returns how many were
// entered before the unusable ones were struck out; 0 when the lesson has
// no alternatives.
int32_t AulasPosibles(const TSesion* m, int32_t s, int32_t n, int32_t* lista);
// AulasPosibles without the -1 fill: only the entries below the count it
// returns are written (the slot check's classroom choice reads no others).
int32_t AulasPosiblesContadas(const TSesion* m, int32_t s, int32_t n, int32_t* lista);

// Permitted-hours marks and coded preferences of the lesson's group,
// teacher, classroom and subject line at the ring start `inicio`: 1 fine;
// -1 -2 -3 -7 prohibited (group, teacher, classroom, line); -10..-13 coded
// preferences not met; -4 -5 -6 -8 undesired.
int32_t ComprobarCelda(const TSesion* m, int32_t inicio);

// The marks a lesson is judged against: an entity's permitted-hours marks
// with its preference code painted over, and a subject line's grid with its
// code merged by strictness (PosicionesSemana characters).
void MarcasEntidad(const TEntidad& e, char* marcas);
void MarcasLinea(const TLineaAsig& la, char* marcas);

// Whether a mark that forbids ("x" or "z") lies under the half hours unit
// `m` covers from its own start slot: a permitted-hours mark or a code's
// mark item of its group, teacher or classroom, or its subject line's grid
// or code. False for an unplaced unit or a placeholder.
bool UnidadEnMarcaProhibida(const TSesion& m);

// The strictest mark that forbids ("x" or "z") under the half hours
// [desde, hasta) of placed unit `m`: its group's, teacher's, classroom's or
// subject line's; 0 when none.
char MarcaProhibidaBajo(const TSesion& m, int32_t desde, int32_t hasta);

// The same marks for the free text being edited at `pos`: -1..-3
// prohibited, -4..-6 undesired (group, teacher, classroom), else 1.
int32_t ComprobarCeldaTexto(int32_t pos);
