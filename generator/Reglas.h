#pragma once
// The soft conditions of a timetable, each judged for one session at one
// ring start: alternation of a subject over the week, the weighting of a
// group's day, gaps in a teacher's day, preferences and prohibitions, and
// the teacher's daily minimum. The ring check asks them with the levels of
// the ladder's rung; the moving review asks them of placed sessions.

#include <array>
#include <cstddef>
#include <cstdint>

#include "model/Tipos.h"

// -1, 0, 1, 2 or 3; a caller accepts when the result reaches its threshold
// (3: the rule does not apply).
int ComprobarAlternancia(const TSesion& s, int32_t slot, int nivel);
// While one lives nothing writes the grids: the alternation test reads the
// days of a line's subject once. Only for the thread that made it.
class TAlternanciaQuieta {
 public:
  TAlternanciaQuieta();
  ~TAlternanciaQuieta();
  TAlternanciaQuieta(const TAlternanciaQuieta&) = delete;
  TAlternanciaQuieta& operator=(const TAlternanciaQuieta&) = delete;
};
// 1 fine, 0 refused; flag 0 always 1.
int ComprobarPonderacion(const TSesion& s, int32_t slot, int flag);
// 1 fine, 0 refused; level 0 always 1; level 100 asks for no gap at all.
int ComprobarContiguidad(const TSesion& s, int32_t slot, int nivel);
// 0 refused, 1 fine, 2 fine and on an obligatory mark.
int ComprobarPreferencias(const TSesion& s, int32_t slot, int flag);
// Inside a search, per session index (n of them): the group, teacher and
// classroom with which the preference test found every week it reads
// neutral with no code, so that it answers 1 while the session has those.
// Null outside a search or before its first test; it stays where it is
// until the search ends.
const std::array<int32_t, 3>* PreferenciasNeutras(std::size_t* n);
// 1 fine, 0 refused; flag 0 always 1. `prof` -1 (or NINGUNO) takes the
// session's teacher; `s` may be null; `slot` -1 judges the whole week.
int ComprobarMinimoSesiones(int32_t prof, const TSesion* s, int32_t slot, int flag);
// Total shortfall of an entity's coded rules over the week, at least 0.
int DeficitPreferenciasEntidad(const int32_t* ocupacion, const char* codigo);
