#pragma once
// The sessions that may carry a flag bit beyond SES_FLAGS_GUARDADOS, so
// that clearing those bits need not walk every session. Whoever sets such a
// bit notes the session; whoever writes flags it cannot name one by one (a
// whole record copied back, a table read) asks for one sweep instead.

#include <cstdint>

#include "model/Globales.h"
#include "model/Tipos.h"

namespace marcas {
namespace detalle {
inline constexpr int kCapacidad = 4096;
extern int32_t lista[kCapacidad];
extern int num;
extern bool desbordada;
}  // namespace detalle

// x has just been given a bit beyond the kept ones (it may be noted twice).
inline void Anotar(int32_t x) {
  using namespace detalle;
  if (num < kCapacidad)
    lista[num++] = x;
  else
    desbordada = true;
}

// x's flags were just written from a saved value: noted if they carry a bit
// beyond the kept ones.
inline void AnotarSiLleva(int32_t x) {
  if (Sesiones[x].Flags & static_cast<uint8_t>(~SES_FLAGS_GUARDADOS)) Anotar(x);
}

// Flags were written that nobody noted: the next clearing sweeps them all.
void Desbordar();

// Clears the bits beyond the kept ones on sessions 0..UltimaSesion: on the
// noted ones only, unless `todas`, the register overflowed, or sessions
// past those the last clearing covered have come in.
void Limpiar(bool todas);
}  // namespace marcas
