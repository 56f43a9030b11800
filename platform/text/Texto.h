#pragma once
// 8-bit text as the stored files and the model keep it: Windows-1252 bytes
// in fixed-width, zero-terminated fields. The interface side speaks UTF-8
// (std::string) or UTF-16 (std::u16string).

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace plat {

// Windows-1252 byte -> Unicode code point. The five bytes Windows leaves
// undefined (0x81 0x8D 0x8F 0x90 0x9D) map to the same code point, as the
// system's own conversion does, so a round trip keeps them.
char32_t Win1252ACodigo(unsigned char c);
// Unicode code point -> Windows-1252 byte, or 0 when it has none.
unsigned char CodigoAWin1252(char32_t cp);

std::string Win1252AUtf8(std::string_view s);
// Characters without a Windows-1252 byte become `sustituto`; malformed UTF-8
// bytes too.
std::string Utf8AWin1252(std::string_view s, char sustituto = '?');
std::u16string Win1252AUtf16(std::string_view s);
std::u16string Utf8AUtf16(std::string_view s);
std::string Utf16AUtf8(std::u16string_view s);

// The OEM code page 850 of old timetable files, through iconv. Bytes that
// have no Windows-1252 form become '?'.
std::string Cp850AWin1252(std::string_view s);

// Locale upper-casing of Windows-1252 text as a fixed table (Spanish and the
// other languages the program ships: accented letters included).
unsigned char MayusculaWin1252(unsigned char c);
unsigned char MinusculaWin1252(unsigned char c);
void MayusculasWin1252(char* s);          // zero-terminated, in place
std::string MayusculasWin1252(std::string_view s);
// Case-insensitive comparison of two 8-bit texts with the same table.
int CompararSinMayusculas(std::string_view a, std::string_view b);

// Bounded copy into a fixed-width field: at most ancho - 1 bytes, always
// terminated, the rest of the field left as it was. Nothing is written when
// ancho is 0.
void CopiarCampo(char* destino, std::size_t ancho, std::string_view origen);
template <std::size_t N>
inline void CopiarCampo(char (&destino)[N], std::string_view origen) {
  CopiarCampo(destino, N, origen);
}
// The text of a fixed-width field: up to its terminator or its width.
std::string_view TextoCampo(const char* campo, std::size_t ancho);
template <std::size_t N>
inline std::string_view TextoCampo(const char (&campo)[N]) {
  return TextoCampo(campo, N);
}

// The template with each "%s" in turn replaced by the next value; "%s"
// left over when the values run out stay as they are, and a value's own
// "%s" is not replaced.
std::string Formatear(std::string plantilla, std::initializer_list<std::string_view> valores);

// Numbers in files always take a decimal point: the C library's own
// conversions follow LC_NUMERIC, which Qt sets from the user's environment.
// The whole text as a number (an optional sign, digits, a point, an
// exponent); false for anything else.
bool LeerNumero(std::string_view texto, double& valor);
// As printf's "%.<cifras>g" and "%.<decimales>f" in the "C" locale.
std::string NumeroCifras(double valor, int cifras);
std::string NumeroDecimales(double valor, int decimales);

}  // namespace plat
