#pragma once
// A minimal dBase writer of the tests' own, laying bytes at the offsets of
// the format, so a layout error of the engine cannot hide behind its own
// structs. Used by the engine's tests and the fuzz seeds.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

inline void U16(std::string& d, std::size_t p, unsigned v) {
  d[p] = static_cast<char>(v & 0xFF);
  d[p + 1] = static_cast<char>(v >> 8);
}
inline void U32(std::string& d, std::size_t p, std::uint32_t v) {
  U16(d, p, v & 0xFFFF);
  U16(d, p + 2, v >> 16);
}

struct CampoPrueba {
  const char* nombre;
  char tipo;
  int largo;
  int decimales;
};

// A whole table: header of `version` last written on `fecha` (years since
// 1900, month, day), field descriptors, records padded with blanks, end mark.
inline std::string TablaIndependiente(unsigned char version, const std::vector<CampoPrueba>& campos,
                                      const std::vector<std::string>& filas,
                                      std::array<unsigned char, 3> fecha = {99, 12, 31}) {
  const std::size_t cab = 32 + 32 * campos.size() + 1;
  int largo = 1;
  for (const auto& c : campos) largo += c.largo;
  std::string d(cab, '\0');
  d[0] = static_cast<char>(version);
  d[1] = static_cast<char>(fecha[0]), d[2] = static_cast<char>(fecha[1]),
  d[3] = static_cast<char>(fecha[2]);
  U32(d, 4, static_cast<std::uint32_t>(filas.size()));
  U16(d, 8, static_cast<unsigned>(cab));
  U16(d, 10, static_cast<unsigned>(largo));
  d[29] = 0x03;
  for (std::size_t i = 0; i < campos.size(); ++i) {
    std::memcpy(&d[32 + 32 * i], campos[i].nombre, std::strlen(campos[i].nombre));
    d[32 + 32 * i + 11] = campos[i].tipo;
    d[32 + 32 * i + 16] = static_cast<char>(campos[i].largo);
    d[32 + 32 * i + 17] = static_cast<char>(campos[i].decimales);
  }
  d[cab - 1] = '\x0D';
  for (std::string f : filas) {
    f.resize(static_cast<std::size_t>(largo), ' ');
    d += f;
  }
  d += '\x1A';
  return d;
}
