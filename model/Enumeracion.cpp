#include "model/Enumeracion.h"

uint64_t Factorial(int32_t n) {
  if (n > MaxMiembrosPermutacion) return 0;
  uint64_t f = 1;
  for (int32_t i = 2; i <= n; ++i) f *= static_cast<uint64_t>(i);
  return f;
}

bool Permutacion(int32_t n, uint64_t k, uint8_t (&orden)[MaxMiembrosPermutacion]) {
  if (n < 1 || n > MaxMiembrosPermutacion) return false;
  // One and two members have their own fixed answers, whatever k.
  if (n == 1) {
    orden[0] = 0;
    return true;
  }
  if (n == 2) {
    orden[0] = k == 0 ? 0 : 1;
    orden[1] = k == 0 ? 1 : 0;
    return true;
  }
  if (k >= Factorial(n)) return false;
  // Values not yet used, in ascending order.
  uint8_t libres[MaxMiembrosPermutacion];
  for (int32_t i = 0; i < n; ++i) libres[i] = static_cast<uint8_t>(i);
  int32_t quedan = n;
  // Factorial number system, most significant digit first: the digit of
  // position p picks the d-th smallest value still free.
  for (int32_t p = n - 1; p >= 1; --p) {
    const uint64_t f = Factorial(p);
    const auto d = static_cast<int32_t>(k / f);
    k %= f;
    orden[p] = libres[d];
    for (int32_t i = d; i + 1 < quedan; ++i) libres[i] = libres[i + 1];
    --quedan;
  }
  orden[0] = libres[0];
  return true;
}

int32_t ContarConsecutivos(uint8_t* c, int32_t limite, int32_t longitud) {
  if (!c || longitud < 1) return 0;
  int32_t i = 0;
  while (i < longitud - 1 && c[i + 1] == c[i] + 1) ++i;
  for (int32_t j = 0; j < i; ++j) c[j] = static_cast<uint8_t>(j);
  if (c[i] < 255) ++c[i];  // a byte list: past 255 there is nothing to raise
  return limite - c[i];
}
