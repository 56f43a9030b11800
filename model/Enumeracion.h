#pragma once
// Counting and walking the orders and choices of connection members.

#include <cstdint>

// Largest member count whose orders can be enumerated: 20! is the largest
// factorial that fits in 64 bits, and a flexible level holds up to 20 members.
constexpr int32_t MaxMiembrosPermutacion = 20;

// n! (1 for n <= 1), exact for n <= 20; 0 for larger n, which cannot be
// counted (callers treat 0 as "too many to enumerate").
uint64_t Factorial(int32_t n);

// Writes the k-th order (k = 0 .. n! - 1) of 0 .. n-1 into the first n bytes
// of `orden`: k = 0 gives (n-1, ..., 1, 0), k = n! - 1 gives (0, 1, ..., n-1).
// Refuses (false, `orden` untouched) n outside 1..20 or k >= n!.
bool Permutacion(int32_t n, uint64_t k, uint8_t (&orden)[MaxMiembrosPermutacion]);

// Advances the increasing list c[0] < ... < c[longitud-1] of values below
// `limite` to the next choice in colexicographic order; returns limite minus
// the value just raised (0 or less: no choice left). Nothing happens and 0
// is returned for longitud < 1.
int32_t ContarConsecutivos(uint8_t* c, int32_t limite, int32_t longitud);
