#pragma once
// Clears the search's marks from their register and tells every session
// whose flag byte differs from what a sweep of every session leaves: for the
// tests of the writers that must keep the register whole.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "model/Globales.h"
#include "model/MarcasBusqueda.h"

// "session:flags/swept" for each difference; empty when there is none.
inline std::string DistintasDelBarrido() {
  const int32_t fin = std::clamp(UltimaSesion + 1, 0, MaxSesiones);
  std::vector<uint8_t> barrido(MaxSesiones);
  for (int32_t x = 0; x < MaxSesiones; ++x)
    barrido[x] = x < fin ? Sesiones[x].Flags & SES_FLAGS_GUARDADOS : Sesiones[x].Flags;
  marcas::Limpiar(false);
  std::string distintas;
  for (int32_t x = 0; x < MaxSesiones; ++x)
    if (Sesiones[x].Flags != barrido[x])
      distintas += " " + std::to_string(x) + ":" + std::to_string(Sesiones[x].Flags) + "/" +
                   std::to_string(barrido[x]);
  return distintas;
}
