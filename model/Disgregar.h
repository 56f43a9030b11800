#pragma once
// Splitting a lesson of several units into single units: every member of
// the block becomes a session one unit wide with a ring of its own (a
// connection: one ring per matrix column), keeps its start slot and its
// cells, and is flagged as split (`PuestaAMano`). The session panel's button
// and the timetable-structure change call it.

#include <cstdint>

// Splits s's block, or every block of s's connection. Nothing for s outside
// the sessions; a session of a flexible connection alone is left whole. In
// every case SolucionModificada is set.
void Disgregar(int32_t s);
