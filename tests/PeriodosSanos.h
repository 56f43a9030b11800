#pragma once
// Whether the periods of the week in force look like a school day: what the
// timetables and the printed pages show beside each hour.

#include <cstdlib>
#include <cstring>
#include <string>

#include "model/Globales.h"

namespace periodos {

// Minutes of a start "HH:MM" of period p of framework f; -1 when it is none.
inline int32_t Inicio(int f, int p) {
  const char* t = FranjasMarco[f][p].Inicio;
  if (std::strlen(t) != 5 || t[2] != ':') return -1;
  return ((t[0] - '0') * 10 + (t[1] - '0')) * 60 + (t[3] - '0') * 10 + (t[4] - '0');
}
inline int32_t Duracion(int f, int p) { return std::atoi(FranjasMarco[f][p].Duracion); }

// What is wrong with the listed periods of framework f (every half hour
// with half hours on, else every hour): empty when each starts at or after
// the end of the one before, none starts before 06:00 nor ends after
// midnight, and the texts agree with the minutes the model keeps.
inline std::string FaltaDeSemana(int f) {
  const int paso = MediasHoras ? 1 : 2;
  int32_t fin = -1;
  for (int p = 0; p < 2 * NumHoras; p += paso) {
    const int32_t a = Inicio(f, p), d = Duracion(f, p);
    const std::string donde = "framework " + std::to_string(f) + " position " + std::to_string(p) + " (" +
                              FranjasMarco[f][p].Inicio + " " + FranjasMarco[f][p].Duracion + "): ";
    if (a < 6 * 60) return donde + "before 06:00";
    if (d <= 0 || a + d > 24 * 60) return donde + "no length, or past midnight";
    if (a < fin) return donde + "overlaps the one before";
    if (FranjasMarco[f][p].InicioMin != a || FranjasMarco[f][p].DuracionMin != d)
      return donde + "minutes that disagree with the text";
    fin = a + d;
  }
  return "";
}

}  // namespace periodos
