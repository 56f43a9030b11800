#pragma once
// A seeded sequence for the bench's built-in schools: xorshift64*, the same
// numbers on every build and library, unlike the standard distributions.

#include <cstdint>
#include <utility>
#include <vector>

class TAzarEscuela {
 public:
  explicit TAzarEscuela(uint32_t semilla) : s_(semilla * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  // A number in 0 .. n-1 (0 when n is not positive).
  int Hasta(int n) {
    s_ ^= s_ >> 12;
    s_ ^= s_ << 25;
    s_ ^= s_ >> 27;
    const auto x = static_cast<uint32_t>((s_ * 0x2545F4914F6CDD1Dull) >> 32);
    return n > 0 ? static_cast<int>(x % static_cast<uint32_t>(n)) : 0;
  }
  template <class T>
  void Barajar(std::vector<T>& v) {
    for (int i = static_cast<int>(v.size()) - 1; i > 0; --i)
      std::swap(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(Hasta(i + 1))]);
  }

 private:
  uint64_t s_;
};
