#pragma once
// Walking the ring of sessions of one lesson (each session's Siguiente
// names the next, the last names the first again).

#include <cstdint>
#include <type_traits>

#include "model/Globales.h"
#include "model/Tipos.h"

// Calls f(x) for every member x of s's ring, s first, going round once at
// most. It stops when f returns false (an f returning nothing never stops
// it), and on a link to a session outside 0..ultima (a broken ring). Nothing
// is called for an s outside that range or while there are no sessions.
template <class F>
void RecorrerAnillo(int32_t s, F&& f, int32_t ultima = MaxSesiones - 1) {
  const auto valida = [ultima](int32_t x) {
    return Sesiones && x >= 0 && x < MaxSesiones && x <= ultima;
  };
  if (!valida(s)) return;
  int32_t x = s;
  for (int n = 0; n < MaxSesiones; ++n) {
    if constexpr (std::is_void_v<std::invoke_result_t<F&, int32_t>>) {
      f(x);
    } else {
      if (!f(x)) return;
    }
    x = Sesiones[x].Siguiente;
    if (x == s || !valida(x)) return;
  }
}
