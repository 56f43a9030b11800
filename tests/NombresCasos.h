#pragma once
// Readable names for the cases of a parameterised suite, so that a failure
// names a case a reader can find in its table.

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace prueba {

// The case's number, then `texto` with whatever a test name cannot hold
// turned into one '_' per run, cut at 48 characters.
inline std::string NombreCaso(std::size_t indice, std::string_view texto) {
  std::string r = "c" + std::to_string(indice);
  bool raya = false;
  for (unsigned char c : texto) {
    if (r.size() >= 48) break;
    if (std::isalnum(c)) {
      if (!raya) r += '_';
      r += static_cast<char>(c);
      raya = true;
    } else {
      raya = false;
    }
  }
  return r;
}

// A generator for INSTANTIATE_TEST_SUITE_P: `describir(param)` gives the text.
template <class F>
auto Nombrar(F describir) {
  return [describir](const auto& info) { return NombreCaso(info.index, describir(info.param)); };
}

}  // namespace prueba
