#pragma once
// The sessions of a school typed into the model (model/EscuelaEscrita.h),
// stacked from its lines the way a generation starts, every line allowed
// everywhere; and a plain placement for tests that need a timetable but do
// not test the generator.

#include <cstdint>

#include "model/Colocar.h"
#include "model/EscuelaEscrita.h"
#include "model/Globales.h"
#include "model/Organizar.h"

namespace escuela {

// False when the names do not resolve or the sessions cannot be made.
inline bool ApilarSesiones() {
  if (Resolver() != 1 || ReservarTrabajoNumerar() != 1) return false;
  for (int i = 0; i < NumOrdenLineas; ++i) OrdenLineas[i].Permitidas = 60;
  PuntuarLineas();
  const bool ok = Apilar() == 1;
  LiberarTrabajoNumerar();
  return ok;
}

// Each session on the first whole hour where it fits.
inline void ColocarEnPrimerHueco() {
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    for (int32_t p = 0; Sesiones[s].Posicion < 0 && p < PosicionesEnUso(); p += 2) PonerSesion(s, p);
}

}  // namespace escuela
