#pragma once
// Permute and swap without a window: the sessions marked for a cyclic
// permutation, the permutation itself, the exchange of two days or hours for
// the sessions matching teacher, group and classroom patterns, and the
// exchange of the teachers of two assignments. Each change is checked with
// the move rules of a hand change and shown in the change viewer; a refused
// or impossible change leaves the solution exactly as it was.

#include <cstdint>
#include <string>

#include "solutions/Pintar.h"

// The slot each marked session goes to the previous entry's session (the
// start of its block); entry k beside ListaPermutar[k], -1 free.
extern int32_t PosicionesPermutar[MaxPermutar];

// Used entries of the list (they stand without gaps).
int NumPermutar();
// Every entry freed.
void LimpiarPermutar();
// "Marcar" on session s, whose place in the cycle is `slot`: a session
// already marked (or of the same connection ring) is unmarked, the later
// entries moving down; else it takes the first free entry. 1 marked, 0
// unmarked, -1 nothing (no free entry, no session).
int MarcarPermutar(int32_t s, int32_t slot);
// The permutation of the marked sessions: each onto the slot of the next,
// the last onto the first's. -1 nothing tried (fewer than two); 2 refused
// or impossible, everything back in place and the marks kept; 0 placed, or
// 6 placed with the displaced sessions left for the generator; the list is
// emptied when placed.
int Permutar();

// The inputs of the swap dialog's page "Días y horas": days and hours from
// 0 (-1 every), and the patterns (Windows-1252, "*" wildcards).
struct TIntercambioHoras {
  int32_t Dia1 = -1, Hora1 = -1, Dia2 = -1, Hora2 = -1;
  std::string Prof = "*", Grupo = "*", Aula = "*";
};
// -1 nothing done (invalid inputs, no candidate, no memory), otherwise as
// Permutar.
int IntercambiarHoras(const TIntercambioHoras& d);

// One assignment of the page "Profesores": subject, group and teacher
// abbreviations, Windows-1252.
struct TAsignacion {
  std::string Asig, Grupo, Prof;
};
// Checks the two assignments before the exchange: 0 fine; otherwise the
// message key of the refusal, "SDatosImcompl" (a name missing) or
// "SMismoProf" (the same teacher), shown by the caller.
const char* ValidarAsignaciones(const TAsignacion& a1, const TAsignacion& a2);
// The exchange of the two assignments' teachers: only their sessions and
// their own subject lines change. -1 refused with a message (unknown name,
// no session); otherwise as Permutar; on success the data and the solution
// count as modified.
int IntercambiarProfesores(const TAsignacion& a1, const TAsignacion& a2);
