#pragma once
// Inserting or deleting one hour of every day, or one day of the week,
// while keeping the data and the solution: the permitted-hours marks and
// occupancy grids, the first preference window of groups, teachers and
// classrooms, the cuts, start slots, free texts and pinned matrix cells
// move with the change, and what starts in a deleted hour (its first half)
// or day goes. The other preference items, their day letters and the time
// frameworks stay as they are; a lesson that the change brings onto a mark
// forbidding it (most often a window of those items) goes too. The
// sessions are then rebuilt by Regenerar.
// The dialog TFormModifEstructHorario (dialogs_qt) calls the four
// operations; the argument is the 0-based hour or day.

#include <cstdint>
#include <vector>

enum class TCambioEstructura { InsertarHora, EliminarHora, InsertarDia, EliminarDia };

// Everything but the regeneration. Returns false, with the model untouched,
// at the limits: 20 hours or 7 days for an insertion, an index past the
// last hour or day, or the only hour or day for a deletion. A change sets
// DatosModificados and empties the undo history (it names old slots).
// `quitadas`, when given, receives the sessions the change unplaced: those
// of a deleted hour or day, a lesson that found its moved place taken, and
// a lesson whose new place is forbidden ("x" or "z") where its old one was
// not.
bool CambiarEstructura(TCambioEstructura cambio, int32_t indice,
                       std::vector<int32_t>* quitadas = nullptr);

// CambiarEstructura, then Regenerar when something changed.
void InsertarHora(int32_t hora);
void EliminarHora(int32_t hora);
void InsertarDia(int32_t dia);
void EliminarDia(int32_t dia);
