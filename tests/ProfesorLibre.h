#pragma once
// A teacher a line's placed lessons could move to untouched: free at every
// half hour they take and forbidden at none, as the rebuild judges them.

#include <algorithm>
#include <cstdint>

#include "model/Globales.h"
#include "model/Probar.h"

// A teacher other than line k's; NINGUNO when there is none.
inline int32_t ProfesorLibre(int32_t k) {
  for (int32_t p = 0; p < NumProfes; ++p) {
    if (Profes[p].Id == NINGUNO || p == LineasAsig[k].IdProf || !Profes[p].Abrev[0]) continue;
    bool libre = true;
    for (int32_t s = 0; s <= UltimaSesion && libre; ++s) {
      TSesion m = Sesiones[s];
      if (m.Linea != k || m.Posicion < 0) continue;
      for (int b = 0; b < std::max<int>(m.Duracion, 1) && libre; ++b)
        libre = Ocupacion(&Profes[p])[m.Marco * PosicionesSemana + m.Posicion + b] < 0;
      m.Prof = p;
      libre = libre && !UnidadEnMarcaProhibida(m);
    }
    if (libre) return p;
  }
  return NINGUNO;
}
