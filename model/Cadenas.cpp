/*
 * Turns interface strings into 8-bit text, cleans, trims and matches names, and gives out list
 * colours. The functions that return a char* edit the caller's buffer and hand the same pointer
 * back, so calls can be nested. The one piece of state is the colour table, which ColorIndice
 * fills from the constant defaults when it finds it empty.
 */
#include "model/Cadenas.h"

#include <cstring>

#include "platform/text/Texto.h"

char* UnicodeAChar(char* destino, std::size_t tam, std::u16string_view origen) {
  if (tam == 0) return destino;
  std::size_t n = 0;
  // The test n + 1 < tam keeps one byte for the terminator: with tam 4, at most 3 characters are
  // stored.
  for (std::size_t i = 0; i < origen.size() && n + 1 < tam; ++i) {
    const char16_t c = origen[i];
    if (c < 256) {
      destino[n++] = static_cast<char>(c);
      continue;
    }
    // A whole surrogate pair is one character: one "?", the low half skipped.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < origen.size() && origen[i + 1] >= 0xDC00 &&
        origen[i + 1] <= 0xDFFF)
      ++i;
    destino[n++] = '?';
  }
  destino[n] = '\0';
  return destino;
}

std::string QuitarAcentos(std::string_view texto) {
  // Windows-1252 bytes.
  static constexpr struct {
    const char* de;
    const char* a;
  } kPares[] = {
      {"\xE1\xE9\xED\xF3\xFA\xC1\xC9\xCD\xD3\xDA", "aeiouAEIOU"},
      {"\xE4\xEB\xEF\xF6\xFC\xC4\xCB\xCF\xD6\xDC", "aeiouAEIOU"},
      {"\xE2\xEA\xEE\xF4\xFB\xC2\xCA\xCE\xD4\xDB", "aeiouAEIOU"},
      {"\xE0\xE8\xEC\xF2\xF9\xC0\xC8\xCC\xD2\xD9", "aeiouAEIOU"},
      {"\xF1\xD1\xE7\xC7", "nNcC"},
  };
  static constexpr const char* kSimbolos = "\xAA\xBA!\xA1|@#$~%&\xAC/')(=?\xBF][+*}{,;><:\x80";
  // The cut comes first; after it each replacement is byte for byte, so the length no longer
  // changes.
  std::string r(texto.substr(0, 99));
  for (char& c : r) {
    bool hecho = false;
    for (const auto& p : kPares) {
      // The position in "de" picks the letter in "a": 0xF3 is at index 3 of the first row and
      // gives "o". strchr also finds the terminator, hence the test for a zero byte.
      if (const char* q = std::strchr(p.de, c); q && c != '\0') {
        c = p.a[q - p.de];
        hecho = true;
        break;
      }
    }
    if (!hecho && c != '\0' && std::strchr(kSimbolos, c)) c = '-';
  }
  return r;
}

char* QuitarBlancosFinal(char* texto) {
  std::size_t n = std::strlen(texto);
  while (n > 0 && texto[n - 1] == ' ') --n;
  texto[n] = '\0';
  return texto;
}

char* QuitarBlancosInicio(char* texto) {
  std::size_t k = 0;
  while (texto[k] == ' ') ++k;
  // Source and target overlap, so memmove is needed; the + 1 brings the terminator along.
  if (k > 0) std::memmove(texto, texto + k, std::strlen(texto + k) + 1);
  return texto;
}

void EscribirEnColumna(char* linea, std::size_t tam, const char* texto, int columna) {
  if (columna < 0) return;
  // With tam 80 and columna 78 only two characters are written.
  for (std::size_t i = 0; texto[i] && static_cast<std::size_t>(columna) + i < tam; ++i)
    linea[columna + i] = texto[i];
}

char* Mayusculas(char* texto) {
  plat::MayusculasWin1252(texto);
  return texto;
}

int CompararComodin(const char* patron, const char* nombre, int ignorarMayusculas) {
  char p[128];
  char n[128];
  // Upper-casing works on these copies, so the caller's texts stay as they are.
  plat::CopiarCampo(p, patron);
  plat::CopiarCampo(n, nombre);
  if (ignorarMayusculas) {
    plat::MayusculasWin1252(p);
    plat::MayusculasWin1252(n);
  }
  if (std::strcmp(p, n) == 0) return 1;
  if (std::strcmp(p, "*") == 0) return 1;
  // The last star decides: at the start the rest may appear anywhere in the name, at the end the
  // name must begin with what precedes it. A pattern such as "a*b" matches only by equality.
  const char* ultima = std::strrchr(p, '*');
  if (!ultima) return 0;
  const std::size_t largo = std::strlen(p);
  if (ultima == p) return std::strstr(n, p + 1) != nullptr ? 1 : 0;
  if (ultima == p + largo - 1) return std::strncmp(n, p, largo - 1) == 0 ? 1 : 0;
  return 0;
}

namespace {
// Red goes in the low byte: Rgb(32, 32, 255) is 0x00FF2020.
constexpr int32_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
constexpr int32_t kColores[23] = {
    Rgb(32, 32, 255),    Rgb(64, 64, 255),    Rgb(96, 96, 255),    Rgb(128, 128, 255),
    Rgb(0, 255, 0),      Rgb(0, 223, 0),      Rgb(0, 191, 0),      Rgb(0, 159, 0),
    Rgb(255, 32, 32),    Rgb(255, 64, 64),    Rgb(255, 96, 96),    Rgb(255, 128, 128),
    Rgb(0, 255, 255),    Rgb(64, 255, 255),   Rgb(128, 255, 255),  Rgb(192, 255, 255),
    Rgb(255, 255, 0),    Rgb(255, 255, 64),   Rgb(255, 255, 128),  Rgb(255, 255, 192),
    Rgb(255, 0, 255),    Rgb(255, 64, 255),   Rgb(255, 128, 255)};
}  // namespace

int32_t TablaColores[23] = {};

void InicializarColores() { std::memcpy(TablaColores, kColores, sizeof kColores); }

int32_t ColorIndice(int32_t i) {
  // Zero in the first entry means "not filled yet", which works because its default is not zero.
  // Storing 0 there makes the next call restore all 23 defaults.
  if (TablaColores[0] == 0) InicializarColores();
  // The second % brings negative indices into range: -1 gives 22, and 23 gives 0.
  return TablaColores[((i % 23) + 23) % 23];
}
