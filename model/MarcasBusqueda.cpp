#include "model/MarcasBusqueda.h"

#include <algorithm>

namespace marcas {
namespace detalle {
int32_t lista[kCapacidad];
int num = 0;
bool desbordada = false;
}  // namespace detalle

namespace {
// Sessions from here on were not covered by the last clearing and may hold
// unnoted bits: a clearing that reaches them sweeps.
int32_t g_cubiertas = 0;

int32_t Fin() { return std::clamp(UltimaSesion + 1, 0, MaxSesiones); }
}  // namespace

void Desbordar() { detalle::desbordada = true; }

void Limpiar(bool todas) {
  using namespace detalle;
  TSesion* const ses = Sesiones;
  if (!ses) return;
  // The bound is read once: a flag byte may alias it.
  const int32_t fin = Fin();
  if (todas || desbordada || fin > g_cubiertas) {
    for (int32_t x = 0; x < fin; ++x) ses[x].Flags &= SES_FLAGS_GUARDADOS;
  } else {
    // Past `fin` the sweep would not clear either.
    for (int i = 0; i < num; ++i) {
      const int32_t x = lista[i];
      if (static_cast<uint32_t>(x) < static_cast<uint32_t>(fin)) ses[x].Flags &= SES_FLAGS_GUARDADOS;
    }
  }
  g_cubiertas = fin;
  num = 0;
  desbordada = false;
}
}  // namespace marcas
