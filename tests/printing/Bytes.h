#pragma once
// Test-side access to stored bytes at given offsets, independent of the
// product's records.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace bytes {

inline void PonerI32(std::string& s, std::size_t o, int32_t v) {
  for (int i = 0; i < 4; ++i) s[o + i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
}
inline void PonerI16(std::string& s, std::size_t o, int32_t v) {
  s[o] = static_cast<char>(v & 0xFF);
  s[o + 1] = static_cast<char>((v >> 8) & 0xFF);
}
inline void PonerF32(std::string& s, std::size_t o, float v) {
  uint32_t x;
  std::memcpy(&x, &v, 4);
  PonerI32(s, o, static_cast<int32_t>(x));
}
inline void PonerF64(std::string& s, std::size_t o, double v) {
  uint64_t x;
  std::memcpy(&x, &v, 8);
  for (int i = 0; i < 8; ++i) s[o + i] = static_cast<char>((x >> (8 * i)) & 0xFF);
}
// Text into a field of `ancho` bytes, zero-filled.
inline void PonerTexto(std::string& s, std::size_t o, std::string_view t, std::size_t ancho) {
  for (std::size_t i = 0; i < ancho; ++i) s[o + i] = i < t.size() ? t[i] : '\0';
}

inline int32_t I32(std::string_view s, std::size_t o) {
  uint32_t x = 0;
  for (int i = 0; i < 4; ++i) x |= static_cast<uint32_t>(static_cast<unsigned char>(s[o + i])) << (8 * i);
  return static_cast<int32_t>(x);
}
inline int32_t U16(std::string_view s, std::size_t o) {
  return static_cast<unsigned char>(s[o]) | (static_cast<unsigned char>(s[o + 1]) << 8);
}
inline float F32(std::string_view s, std::size_t o) {
  const uint32_t x = static_cast<uint32_t>(I32(s, o));
  float v;
  std::memcpy(&v, &x, 4);
  return v;
}
inline double F64(std::string_view s, std::size_t o) {
  uint64_t x = 0;
  for (int i = 0; i < 8; ++i) x |= static_cast<uint64_t>(static_cast<unsigned char>(s[o + i])) << (8 * i);
  double v;
  std::memcpy(&v, &x, 8);
  return v;
}
// The zero-terminated text of a field of `ancho` bytes.
inline std::string Texto(std::string_view s, std::size_t o, std::size_t ancho) {
  std::string_view c = s.substr(o, ancho);
  return std::string(c.substr(0, c.find('\0')));
}

// One font record of a layout model or the display font (64 bytes).
struct Fuente {
  int32_t color = 0;
  std::string nombre;
  int32_t tamano = 0;
  int estilo = 0;
};
inline void PonerFuente(std::string& s, std::size_t o, const Fuente& f) {
  PonerI32(s, o, f.color);
  PonerTexto(s, o + 4, f.nombre, 52);
  PonerI32(s, o + 56, f.tamano);
  s[o + 60] = static_cast<char>(f.estilo);
  s[o + 61] = s[o + 62] = s[o + 63] = 0;
}
inline Fuente LeerFuente(std::string_view s, std::size_t o) {
  return Fuente{I32(s, o), Texto(s, o + 4, 52), I32(s, o + 56), static_cast<unsigned char>(s[o + 60])};
}

// Layout of one stored layout model: 956-byte image, then 34 fonts in the
// slot order 32, 33, 34, 35, 0..9, 11..30.
constexpr std::size_t kImagenModelo = 956;
constexpr std::size_t kBloqueModelo = 3132;
constexpr int kRanurasArchivo[34] = {32, 33, 34, 35, 0,  1,  2,  3,  4,  5,  6,  7,
                                     8,  9,  11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                     21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
// Offset of a font slot's record inside a stored model, or npos.
inline std::size_t OffsetFuente(int ranura) {
  for (int i = 0; i < 34; ++i)
    if (kRanurasArchivo[i] == ranura) return kImagenModelo + 64 * i;
  return std::string::npos;
}

}  // namespace bytes
