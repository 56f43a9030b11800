#pragma once
// May a session (or its whole connection ring) start at a slot, and which
// rings would have to be moved out of the way first. The answer is a
// refusal code or a list of conflicting rings for the displacement search.

#include <cstdint>
#include <string>

#include "model/Condiciones.h"
#include "model/Tipos.h"

// Refusal codes of ComprobarHueco; 0 free, 1..20 rings listed.
enum : int {
  HUECO_EQUIVALENTE = 31,   // an equivalent session already holds the start
  HUECO_NO_CABE = 32,       // past the day, onto a later day, or across a cut
  HUECO_INAMOVIBLE = 33,    // a fixed or searched session (or a full classroom) in the way
  HUECO_MAXIMO_DIA = 34,    // the teacher's daily maximum would be exceeded
  HUECO_SIN_AULA = 35,      // no alternative classroom can take it
  HUECO_SIN_PROFESOR = 36,  // undetermined teacher not resolved
};
// ComprobarAnillo: the ring is refused.
constexpr int ANILLO_RECHAZADO = 11;
// A conflict list: MaxConflictos entries and a final -1.
constexpr int TamListaConflictos = MaxConflictos + 1;

// Judges session `s` (a record of Sesiones) with its ring starting at
// `slot`; conflicting rings are added to `lista`. With `estricto` an
// alternative classroom must not be undesired in the span.
int ComprobarHueco(TSesion& s, int32_t slot, int32_t* lista, int estricto);
// Judges every member of a's ring with the condition tests at the rung's
// levels; clears `lista` first. 11 refused, else the rings listed.
int ComprobarAnillo(int32_t a, int32_t slot, int ponderacion, int alternancia, int contiguidad,
                    int preferencias, int32_t* lista);
// Whether the ring check of a's ring at `slot` is sure not to answer 0: a
// cell it reads within a member's span (the group's, and with one time
// frame the teacher's) holds a lesson, which is either listed or refuses.
bool AnilloTopaOcupada(int32_t a, int32_t slot);
// AnilloTopaOcupada at every start at once, as bits (one per position),
// read from the occupancy the placements keep, or from a trial of moves
// over it; false when it is not kept.
struct TEnsayoBits;
bool ArranquesTopados(int32_t a, const TEnsayoBits* ensayo, uint64_t* bits);
// Whether a ring check of a's ring writes nothing but its list and the
// working tables it clears first: no member has an alternative classroom
// or a chosen one (dropped on a refusal), or an undetermined teacher not
// yet given (an incidence). Such a check that is sure not to answer 0 may
// be left out where only 0 is taken.
bool ComprobacionSinEfectos(int32_t a);

namespace prueba {
// The fewest members with a line of a ring whose check looks first for
// what is sure to refuse it (a session that may not move, or ten rings to
// list); 0 or 1 makes every ring look, a large number none. Answers and
// lists stay those of the whole check, which a test compares. Returns the
// number it replaces.
int MiembrosAnilloLleno(int miembros);
// Turns off (false) the marking of a listed ring's members as offered to
// the list: each is then looked up again, so that a test compares the two.
// Returns the setting it replaces.
bool MarcarAnillosListados(bool activo);
}  // namespace prueba

// The day on which the session's teacher has the fewest lessons (first on a
// tie, never a full day); draws one random number first.
int DiaMenosOcupado(const TSesion& s);
// Usage counts of the classroom choice; 0 when s has no alternatives.
int PrepararAulasAlternativas(const TSesion& s);

// Lets the window process its messages on every second call.
void ProcesarMensajesGenerar();
// As `veces` calls of it in a row, each only while the run goes on.
void ProcesarMensajesGenerar(int veces);
// The next call lets them through: a run starts answering at once, whatever
// the run before it left.
void PrimerosMensajesGenerar();

// Incidences of the run: at most one per subject line. VaciarIncidencias
// starts a new run's table.
void VaciarIncidencias();
int32_t NumIncidencias();
