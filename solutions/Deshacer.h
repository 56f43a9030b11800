#pragma once
// The undo history of hand changes of the solution (HistoriaDeshacer). One
// change is one step: every entry of it carries the change's number, and
// undo and redo replay whole steps. The history is shared by every solution
// frame; the model empties it whenever the sessions are reset or rebuilt.
//
// A change is recorded as
//   if (EmpezarCambio(n)) { AnotarCambio(...) n times; AnotarElecciones(antes); }
//   CerrarCambio();
// (AnotarElecciones where the change may choose classrooms or teachers).
// A step is never recorded in part: what does not fit is not recorded.

#include <array>
#include <cstdint>
#include <vector>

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

// The classroom and the teacher chosen for every session as they stand
// (AulaElegida, ProfElegido), and its fixed and marked flags, by session.
using TElecciones = std::vector<std::array<int32_t, 3>>;
TElecciones EleccionesActuales();
// A hand change whose first move is made before the change is checked (a
// drag takes the lesson out at the press, which clears its flags): the
// choices as they stand are kept here first, and EleccionesPrevias gives
// them once (then those as they stand) as the change's side before it.
void GuardarEleccionesPrevias();
TElecciones EleccionesPrevias();
// The block start of every session as it stands, by session (-1 unplaced).
std::vector<int32_t> IniciosBloque();

// Records in the change being recorded (after its entries, before
// CerrarCambio) the chosen classroom and teacher and the fixed and marked
// flags of every member of its rings that has any on either side of the
// change (`antes`: before it), so that undo and redo give them back with
// the rings: a ring put back with the classroom it took elsewhere may find
// that classroom taken, and a rebuild after a data change leaves an
// unplaced lesson with no choice. When they do not fit, the change is
// forgotten whole, the user told that it cannot be undone, and false
// returned.
bool AnotarElecciones(const TElecciones& antes);

// Makes change `paso` hold also what moved after it was recorded (the
// generator placing again the rings it displaced, and moving others to make
// room): `antes` and `eleccionesAntes` hold the block starts and choices
// as they stood then. The change's session entries become one per ring
// that ends elsewhere, or with other choices, than it had before the
// change, so that one undo puts every ring back. Only while `paso` is the
// last change recorded and in force. When it does not fit, the change is
// forgotten whole and the user told that it cannot be undone. True when
// the change stays recorded.
bool CompletarCambio(int32_t paso, const std::vector<int32_t>& antes, const TElecciones& eleccionesAntes);

// Takes back the last change in force (DeshacerPaso) or re-applies the next
// undone one (RehacerPaso): every removal of the step before any placement,
// entries in recording order; a session that stands elsewhere is taken out
// before it is placed, so no ring is ever in two places. Free-text entries
// are skipped. Every ring comes back with the classroom, teacher and
// fixed and marked flags the step recorded for that side; a lesson of
// several classrooms whose recorded one is no longer free or no longer one
// of its line's there takes the first one that is, as placing does. A step
// is replayed whole or not at all: when a ring cannot stand where the step
// puts it (its hours taken or forbidden since by a change that recorded
// nothing, or no classroom of its line free), the timetable is left as it
// was, the step stays to be replayed and the user is told. A forbidding mark the ring
// stood on there when the change was made (a drop the user was warned of,
// a lesson placed with the prohibitions off) does not refuse. A generation
// step gives back the whole timetable of before the run, or the one it
// left. A line-suppression step puts the line back into the data and its
// lessons where they stood, or takes it out again (SupresionDeshacer.h); a
// line suppressed since the timetable last followed the data is brought to
// it first, so its own step is the one replayed. Sets the buttons. 1 when
// a step was replayed.
int DeshacerPaso();
int RehacerPaso();

bool HayDeshacer();
bool HayRehacer();
// Whether the step undo or redo would replay is a generation (the whole
// timetable given back: DeshacerGeneracion.h).
bool DeshacerEsGeneracion();
bool RehacerEsGeneracion();
// Enables the main window's buttons as the history stands.
void ActualizarBotonesDeshacer();
