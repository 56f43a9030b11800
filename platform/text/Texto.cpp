/*
 * Converts text between Windows-1252, CP850, UTF-8 and UTF-16, folds the case of 8-bit text,
 * handles fixed-width fields and formats and parses numbers. Conversions pass through Unicode code
 * points: LeerUtf8 takes them out of UTF-8, AnadirUtf8 puts them in, and kAlto links them to the
 * bytes 0x80 to 0x9F. CP850 text goes to UTF-8 through iconv first and then takes the same path to
 * Windows-1252. The only shared data are two constant tables, so the functions can be called in
 * any order.
 */
#include "platform/text/Texto.h"
#include "platform/text/Utf8.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace plat {

namespace {

// 0x80..0x9F of Windows-1252; undefined bytes keep their own value.
constexpr char32_t kAlto[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The length follows from the size of cp: 0x20AC becomes E2 82 AC. Surrogates and values above
// 0x10FFFF are not checked here, so callers must pass valid code points; Utf16AUtf8 replaces lone
// surrogates first.
void AnadirUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at s[i]; returns false for a malformed one and
// then advances by one byte.
bool LeerUtf8(std::string_view s, std::size_t& i, char32_t& cp) {
  // The caller must ensure i < s.size(). After a failure cp may hold a partial value and must not
  // be used.
  const auto b0 = static_cast<unsigned char>(s[i]);
  int n = 0;
  if (b0 < 0x80) {
    cp = b0;
    ++i;
    return true;
  }
  if ((b0 & 0xE0) == 0xC0) {
    n = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 3;
    cp = b0 & 0x07;
  } else {
    ++i;
    return false;
  }
  // A sequence cut off by the end of the text fails one byte at a time: E2 82 alone gives two
  // failures, hence two substitutes in the converters.
  if (i + n >= s.size()) {
    ++i;
    return false;
  }
  for (int k = 1; k <= n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return false;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Smallest code point allowed for each count of continuation bytes, which rejects overlong
  // forms: C0 80 decodes to 0, below the 0x80 required for n = 1. Surrogates are refused as well.
  static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return false;
  }
  i += n + 1;
  return true;
}

// Both tables start as the identity, so bytes without a case pair map to themselves; par then
// links the two directions, as with 0xF1 and 0xD1 (ñ and Ñ).
struct TablaMayusculas {
  std::array<unsigned char, 256> mayus{};
  std::array<unsigned char, 256> minus{};
  constexpr TablaMayusculas() {
    for (int c = 0; c < 256; ++c) {
      mayus[c] = static_cast<unsigned char>(c);
      minus[c] = static_cast<unsigned char>(c);
    }
    auto par = [this](int mi, int ma) {
      mayus[mi] = static_cast<unsigned char>(ma);
      minus[ma] = static_cast<unsigned char>(mi);
    };
    for (int c = 'a'; c <= 'z'; ++c) par(c, c - 32);
    for (int c = 0xE0; c <= 0xFE; ++c)
      if (c != 0xF7) par(c, c - 32);  // not the division sign
    par(0x9A, 0x8A);  // s caron
    par(0x9C, 0x8C);  // oe
    par(0x9E, 0x8E);  // z caron
    par(0xFF, 0x9F);  // y diaeresis
  }
};
constexpr TablaMayusculas kTabla;

}  // namespace

char32_t Win1252ACodigo(unsigned char c) {
  if (c >= 0x80 && c <= 0x9F) return kAlto[c - 0x80];
  return c;
}

unsigned char CodigoAWin1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  // The undefined bytes are found here too, since kAlto holds their own values.
  for (int k = 0; k < 32; ++k)
    if (kAlto[k] == cp) return static_cast<unsigned char>(0x80 + k);
  return 0;
}

std::string Win1252AUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 4);
  for (char c : s) AnadirUtf8(out, Win1252ACodigo(static_cast<unsigned char>(c)));
  return out;
}

std::string Utf8AWin1252(std::string_view s, char sustituto) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    char32_t cp = 0;
    if (!LeerUtf8(s, i, cp)) {
      out += sustituto;
      continue;
    }
    const unsigned char b = CodigoAWin1252(cp);
    // CodigoAWin1252 returns 0 both for a real NUL and for no equivalent; testing cp tells them
    // apart, so embedded NULs survive.
    out += (b != 0 || cp == 0) ? static_cast<char>(b) : sustituto;
  }
  return out;
}

bool EsUtf8Valido(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    char32_t cp = 0;
    if (!LeerUtf8(s, i, cp)) return false;
  }
  return true;
}

std::u16string Win1252AUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  // Every value in kAlto is below 0x10000, so each byte gives exactly one UTF-16 unit.
  for (char c : s) out += static_cast<char16_t>(Win1252ACodigo(static_cast<unsigned char>(c)));
  return out;
}

std::u16string Utf8AUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    char32_t cp = 0;
    if (!LeerUtf8(s, i, cp)) cp = 0xFFFD;
    if (cp >= 0x10000) {
      // Splits the 20 bits left after the subtraction: U+1F600 leaves 0xF600, giving D83D and
      // DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string Utf16AUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t cp = s[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
        s[i + 1] <= 0xDFFF) {
      // Inverse of the split in Utf8AUtf16; the extra ++i skips the low surrogate already used.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;  // lone surrogate
    }
    AnadirUtf8(out, cp);
  }
  return out;
}

std::string Cp850AWin1252(std::string_view s) {
  iconv_t cd = iconv_open("UTF-8", "CP850");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // No converter: keep ASCII, mark the rest.
    std::string out(s);
    for (char& c : out)
      if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    return out;
  }
  std::string utf8;
  std::string entrada(s);
  char* in = entrada.data();
  std::size_t inLeft = entrada.size();
  char buffer[1024];
  while (inLeft > 0) {
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t r = iconv(cd, &in, &inLeft, &out, &outLeft);
    // Output produced before iconv stopped is kept even when it reports an error. E2BIG only means
    // the buffer filled up, so the next pass continues from the advanced in with an empty buffer.
    utf8.append(buffer, static_cast<std::size_t>(out - buffer));
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      utf8 += '?';  // every byte of CP850 is defined; this is only a guard
      ++in;
      --inLeft;
    }
  }
  iconv_close(cd);
  // Characters such as CP850 box drawings have no Windows-1252 byte and become '?' in this second
  // step.
  return Utf8AWin1252(utf8);
}

unsigned char MayusculaWin1252(unsigned char c) { return kTabla.mayus[c]; }
unsigned char MinusculaWin1252(unsigned char c) { return kTabla.minus[c]; }

void MayusculasWin1252(char* s) {
  // The cast to unsigned char matters: where char is signed, accented letters would give a
  // negative index.
  for (; *s; ++s) *s = static_cast<char>(kTabla.mayus[static_cast<unsigned char>(*s)]);
}

std::string MayusculasWin1252(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(kTabla.mayus[static_cast<unsigned char>(c)]);
  return out;
}

// Orders by the upper-cased byte value, not alphabetically by language: ñ folds to 0xD1 and sorts
// after Z. When one text is a prefix of the other, the shorter comes first.
int CompararSinMayusculas(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const int x = kTabla.mayus[static_cast<unsigned char>(a[i])];
    const int y = kTabla.mayus[static_cast<unsigned char>(b[i])];
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

void CopiarCampo(char* destino, std::size_t ancho, std::string_view origen) {
  if (ancho == 0) return;
  // One byte is reserved for the terminator: "Aula7" in a field of 4 is stored as "Aul". The
  // source must not overlap the field, because memcpy does not allow it.
  const std::size_t n = origen.size() < ancho - 1 ? origen.size() : ancho - 1;
  std::memcpy(destino, origen.data(), n);
  destino[n] = '\0';
}

std::string_view TextoCampo(const char* campo, std::size_t ancho) {
  const void* fin = std::memchr(campo, '\0', ancho);
  // The view points into the field itself, so it is valid only while the field lives and is
  // unchanged.
  return {campo, fin ? static_cast<std::size_t>(static_cast<const char*>(fin) - campo) : ancho};
}

std::string Formatear(std::string plantilla, std::initializer_list<std::string_view> valores) {
  std::size_t desde = 0;
  for (std::string_view v : valores) {
    const auto p = plantilla.find("%s", desde);
    if (p == std::string::npos) break;
    plantilla.replace(p, 2, v);
    // Resuming after the inserted text keeps a value's own "%s" intact: "%s-%s" with "%s" and "b"
    // gives "%s-b". Surplus values are ignored.
    desde = p + v.size();
  }
  return plantilla;
}

bool LeerNumero(std::string_view texto, double& valor) {
  // from_chars takes no plus sign; "+-1" stays refused.
  if (!texto.empty() && texto[0] == '+') {
    texto.remove_prefix(1);
    if (!texto.empty() && texto[0] == '-') return false;
  }
  if (texto.empty()) return false;
  double v = 0;
  const auto [fin, error] = std::from_chars(texto.data(), texto.data() + texto.size(), v);
  // The number must use up the whole text, so "12x" is refused, as is a value out of double's
  // range; valor is then left untouched.
  if (error != std::errc() || fin != texto.data() + texto.size()) return false;
  valor = v;
  return true;
}

std::string NumeroCifras(double valor, int cifras) {
  char buf[400];
  const auto [fin, error] =
      std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::general, cifras);
  return error == std::errc() ? std::string(buf, fin) : std::string();
}

std::string NumeroDecimales(double valor, int decimales) {
  // The largest double has 309 digits before the point, so 400 characters leave room for ordinary
  // precisions. A result that does not fit comes back as an empty string. Negative decimales means
  // 6, as in printf.
  char buf[400];
  const auto [fin, error] =
      std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::fixed, decimales < 0 ? 6 : decimales);
  return error == std::errc() ? std::string(buf, fin) : std::string();
}

}  // namespace plat
