#pragma once
// Lookups of subjects, groups, teachers, classrooms and subject lines by the
// abbreviations the user types, and the two readers of the hours and
// session-distribution texts (digits, "½", ".", "(" and ")").

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "model/Tipos.h"

// Among records 0 .. num - 1 (num clamped to the array capacity): the id of
// the first record other than `saltar` whose ABREV equals `nombre` exactly
// (case sensitive); else INDETERMINADO when `nombre` matches some record
// (`saltar` included) as a "*" pattern; else NINGUNO. An empty or null name
// gives NINGUNO.
int32_t BuscarEntidad(const TEntidad* entidades, int32_t num, const char* nombre, int32_t saltar);
// The same over Grupos, Profes or Aulas, bounded by NumGrupos, NumProfes or
// NumAulas; NINGUNO for any other array.
int32_t BuscarEntidad(const TEntidad* entidades, const char* nombre, int32_t saltar);

// The id of the first subject name below NumNomAsig, other than `saltar`,
// whose ABREV equals `nombre` exactly; no pattern. NINGUNO for none or an
// empty name.
int32_t BuscarNomAsig(const char* nombre, int32_t saltar);

// The id of the first subject line in use below NumLineas whose resolved
// subject, group and teacher match the three names: NINGUNO matches only an
// empty name, INDETERMINADO any name, a record index its ABREV. NINGUNO
// when none.
int32_t BuscarLineaAsig(const char* asig, const char* grupo, const char* prof);
// The first such line whose NCON is `ncon`, else what BuscarLineaAsig gives.
int32_t BuscarLineaAsigConexion(const char* asig, const char* grupo, const char* prof,
                                int32_t ncon);

// Value in half hours of an hours text ("3" 6, "2½" 5, "½" 1, "" 0): its
// first three characters, blanks trimmed, read up to the first character
// that is neither a digit nor "½"; a "½" that is not last ends the number
// before it.
int32_t ValorSesiones(std::string_view texto);
// Element k (from 0) of a distribution text: "(", ")" and "." as their
// codes; a digit d as 2d half hours, 2d + 1 when "½" follows it; 0 past the
// end (and for a "0" digit). The value is a byte.
uint8_t CaracterSesion(std::string_view texto, int k);

// Fixed-width fields are read up to their terminator or their width.
template <std::size_t N>
inline int32_t ValorSesiones(const char (&campo)[N]) {
  return ValorSesiones(std::string_view(campo, strnlen(campo, N)));
}
template <std::size_t N>
inline uint8_t CaracterSesion(const char (&campo)[N], int k) {
  return CaracterSesion(std::string_view(campo, strnlen(campo, N)), k);
}

// Whether a distribution element is one of the markers "(", ")" and ".".
inline bool EsMarcadorSesion(uint8_t e) { return e == '(' || e == ')' || e == '.'; }
// Sum in half hours of the elements of a distribution text, the markers not
// counted.
template <std::size_t N>
int32_t SumaElementosSesion(const char (&texto)[N]) {
  int32_t s = 0;
  for (int k = 0; k < static_cast<int>(N); ++k) {
    const uint8_t e = CaracterSesion(texto, k);
    if (e == 0) break;
    if (!EsMarcadorSesion(e)) s += e;
  }
  return s;
}
