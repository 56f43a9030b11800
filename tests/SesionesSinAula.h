#pragma once
// The placed lessons that need a classroom and stand in none: a line of
// several classrooms ("GIM*", or two classroom fields) placed without the
// one chosen for it, or with one that is gone.

#include <cstdint>
#include <vector>

#include "model/Globales.h"

inline std::vector<int32_t> SesionesSinAula() {
  std::vector<int32_t> v;
  for (int32_t s = 0; Sesiones && s <= UltimaSesion; ++s) {
    const TSesion& m = Sesiones[s];
    if (m.Linea < 0 || m.Linea >= MaxLineas || m.Posicion < 0 || m.Aula != INDETERMINADO) continue;
    const int32_t a = m.AulaAsignada >= 0 && m.AulaAsignada < NumAulas ? m.AulaAsignada : m.AulaElegida;
    if (a < 0 || a >= NumAulas || a >= MaxAulas || Aulas[a].Id == NINGUNO) v.push_back(s);
  }
  return v;
}
