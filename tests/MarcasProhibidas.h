#pragma once
// The placed lessons that stand on a mark forbidding them ("x" or "z" of
// their group, teacher, classroom or subject line, grids and codes alike),
// found the way the prohibited-hours report finds them: for the tests that
// check a command left none.

#include <cstdint>
#include <vector>

#include "model/Globales.h"
#include "model/Probar.h"

// Each lesson piece is judged from its first unit, and every unit over the
// half hours it covers from its own start slot (a unit out of step with its
// piece is caught too); the units are returned.
inline std::vector<int32_t> SesionesEnMarcaProhibida() {
  std::vector<int32_t> v;
  const int u = MediasHoras ? 1 : 2;
  for (int32_t s = 0; Sesiones && s <= UltimaSesion; ++s) {
    const TSesion& m = Sesiones[s];
    if (m.Linea < 0 || m.Linea >= MaxLineas || m.Posicion < 0) continue;
    bool mala = UnidadEnMarcaProhibida(m);
    if (!mala && m.PosicionLeccion == 0) {
      const int32_t r = ComprobarCelda(&m, m.Posicion - m.ColumnaBloque * u);
      mala = r == -1 || r == -2 || r == -3 || r == -7;
    }
    if (mala) v.push_back(s);
  }
  return v;
}
