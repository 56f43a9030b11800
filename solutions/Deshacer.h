#pragma once
// The undo history of hand changes of the solution (HistoriaDeshacer). One
// change is one step: every entry of it carries the change's number, and
// undo and redo replay whole steps. The history is shared by every solution
// frame; the model empties it whenever the sessions are reset or rebuilt.
//
// A change is recorded as
//   if (EmpezarCambio(n)) { AnotarCambio(...) n times; }  CerrarCambio();
// EmpezarCambio makes sure the whole change fits, so a step is never
// recorded in part.

#include <cstdint>

// Starts recording a change of `entradas` entries: the undone changes are
// forgotten (redo is disabled). Returns the number the change will carry,
// or 0 when the history has no room for all its entries; the user is then
// told that this change cannot be undone, and nothing of it is recorded.
int32_t EmpezarCambio(int32_t entradas);

// Records one entry of the current change: the kind of the frame's tab
// (1..6, 0 any other), the session (-1 for a free text), the free text (-1
// for a session), the new and the old block start (-1: not in the
// timetable). Enables undo. Returns the change's number, 0 when the history
// is full (reported once per change).
int32_t AnotarCambio(int32_t tipoHorario, int32_t sesion, int32_t texto, int32_t nueva,
                     int32_t anterior);

// Ends the current change: the next one gets the next number. A change that
// recorded no entry leaves the counter where it was.
void CerrarCambio();

// Takes back the last change in force (DeshacerPaso) or re-applies the next
// undone one (RehacerPaso): every removal of the step before any placement,
// entries in recording order; a session that stands elsewhere is taken out
// before it is placed, so no ring is ever in two places. Free-text entries
// are skipped. Sets the buttons. 1 when a step was replayed.
int DeshacerPaso();
int RehacerPaso();

bool HayDeshacer();
bool HayRehacer();
// Enables the main window's buttons as the history stands.
void ActualizarBotonesDeshacer();
