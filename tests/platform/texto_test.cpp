/*
 * Checks the text layer that moves strings between UTF-8, UTF-16, Windows-1252 and code page 850,
 * and the helpers built around single-byte text: upper case, comparison, fixed-width fields and
 * numbers. Conversions to a single-byte page replace what has no byte there with a question mark
 * instead of failing. Field helpers work within a given width, and number reading reports failure
 * without touching its output.
 */
#include "platform/text/Texto.h"
#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

// Its own names, apart from the other tests compiled beside it.
namespace prueba_texto {

using namespace plat;

TEST(Win1252, RoundTripOfEveryByte) {
  std::string todos;
  // The counter is an int because an unsigned char would wrap before reaching 256. Zero is left
  // out.
  for (int c = 1; c < 256; ++c) todos += static_cast<char>(c);
  EXPECT_EQ(Utf8AWin1252(Win1252AUtf8(todos)), todos);
}

// 0x81 has no character of its own and maps to the code of the same value, which lets every byte
// survive the round trip. A result of 0 means that the code has no byte.
TEST(Win1252, SpecialRangeMapsToUnicode) {
  struct {
    unsigned char byte;
    char32_t codigo;
  } casos[] = {{0x80, 0x20AC}, {0x8A, 0x0160}, {0x9F, 0x0178}, {0x81, 0x0081},
               {0xBD, 0x00BD}, {0xF1, 0x00F1}, {'A', 'A'}};
  for (const auto& c : casos) {
    EXPECT_EQ(Win1252ACodigo(c.byte), c.codigo) << int(c.byte);
    EXPECT_EQ(CodigoAWin1252(c.codigo), c.byte) << int(c.byte);
  }
  EXPECT_EQ(CodigoAWin1252(0x4E2D), 0);  // no byte for CJK
}

TEST(Win1252, Utf8Conversions) {
  // The literal is split because a hex escape takes all the hex digits that follow, and the letter
  // a would be one of them.
  EXPECT_EQ(Win1252AUtf8("Espa\xF1" "a \x80"), "España €");
  EXPECT_EQ(Utf8AWin1252("Información ½"), "Informaci\xF3n \xBD");
  // A whole character gives one question mark, not one for each of its three UTF-8 bytes.
  EXPECT_EQ(Utf8AWin1252("中x"), "?x");
  EXPECT_EQ(Utf8AWin1252("a\xFF" "b"), "a?b");        // malformed byte
  EXPECT_EQ(Utf8AWin1252("a\xC3"), "a?");             // cut sequence
  EXPECT_EQ(Utf8AWin1252("😀z"), "?z");               // outside the basic plane
  EXPECT_EQ(Utf16AUtf8(Utf8AUtf16("año 😀")), "año 😀");
  EXPECT_EQ(Win1252AUtf16("\xD1"), u"Ñ");
}

TEST(Win1252, ValidUtf8IsToldFromOtherBytes) {
  const std::pair<const char*, bool> casos[] = {
      {"", true}, {"IES R\xC3\xADo", true}, {"ascii", true}, {"\xF0\x9F\x98\x80", true},
      {"IES R\xEDo", false},       // Windows-1252
      {"1\xBA" "A", false},         // the ordinal sign as one byte
      {"a\xC3", false},            // cut sequence
      {"\xC0\xAF", false},         // overlong
      {"\xED\xA0\x80", false},     // a surrogate
  };
  for (const auto& [t, v] : casos) EXPECT_EQ(EsUtf8Valido(t), v) << t;
}

TEST(Cp850, OldFilesConvertToWindows1252) {
  // 0xA4 is ñ, 0x82 é, 0xAB ½ in page 850; 0xB0 (a box-drawing shade) has no
  // Windows-1252 byte.
  EXPECT_EQ(Cp850AWin1252("Espa\xA4" "a caf\x82 1\xAB"), "Espa\xF1" "a caf\xE9 1\xBD");
  EXPECT_EQ(Cp850AWin1252("\xB0"), "?");
  EXPECT_EQ(Cp850AWin1252(""), "");
}

// No single offset serves the whole table: 0xF1 goes down by 0x20 to 0xD1, 0x9A by 0x10 to 0x8A
// and 0xFF by 0x60 to 0x9F.
TEST(Mayusculas, FixedWindows1252Table) {
  struct {
    const char* entrada;
    const char* salida;
  } casos[] = {
      {"abc xyz", "ABC XYZ"},
      {"\xF1\xE1\xE9\xED\xF3\xFA\xFC\xE7", "\xD1\xC1\xC9\xCD\xD3\xDA\xDC\xC7"},  // ñáéíóúüç
      {"\x9A\x9C\x9E\xFF", "\x8A\x8C\x8E\x9F"},                                  // š œ ž ÿ
      {"\xF7\xDF\xB5 1\xBD", "\xF7\xDF\xB5 1\xBD"},  // ÷ ß µ and ½ unchanged
  };
  for (const auto& c : casos) {
    EXPECT_EQ(MayusculasWin1252(c.entrada), c.salida) << c.entrada;
    char buf[32];
    // The second form changes its argument in place, so it needs a writable copy.
    std::strcpy(buf, c.entrada);
    MayusculasWin1252(buf);
    EXPECT_STREQ(buf, c.salida);
  }
  EXPECT_EQ(CompararSinMayusculas("Prof.dbf", "PROF.DBF"), 0);
  EXPECT_EQ(CompararSinMayusculas("\xF1" "o", "\xD1O"), 0);
  EXPECT_LT(CompararSinMayusculas("abc", "abd"), 0);
  // When one text is the start of the other, the longer one is greater.
  EXPECT_GT(CompararSinMayusculas("abcd", "ABC"), 0);
}

TEST(CopiarCampo, NeverWritesPastTheField) {
  char campo[8];
  std::memset(campo, 'Z', sizeof campo);
  char guarda = 'G';
  CopiarCampo(campo, "abcdefghijkl");
  // The width includes the terminator, so 8 bytes hold 7 characters and the rest is dropped.
  EXPECT_STREQ(campo, "abcdefg");
  EXPECT_EQ(guarda, 'G');

  char exacto[4] = {'x', 'x', 'x', 'x'};
  CopiarCampo(exacto, "abc");
  EXPECT_STREQ(exacto, "abc");
  CopiarCampo(exacto, "");
  EXPECT_STREQ(exacto, "");

  char nada[2] = {'q', 'q'};
  CopiarCampo(nada, 0, "abc");  // width 0: nothing written
  EXPECT_EQ(nada[0], 'q');
}

TEST(TextoCampo, StopsAtTerminatorOrWidth) {
  const char lleno[4] = {'a', 'b', 'c', 'd'};  // no terminator
  EXPECT_EQ(TextoCampo(lleno), "abcd");
  const char corto[6] = "ab";
  EXPECT_EQ(TextoCampo(corto), "ab");
}

// The whole text must be a number: surrounding blanks, a decimal comma, a second sign or trailing
// letters refuse it.
TEST(Numeros, ReadAndWrittenWithAPointAsPrintfInC) {
  const std::pair<const char*, double> buenos[] = {
      {"1.5", 1.5}, {"-2", -2}, {"+3.25", 3.25}, {".5", 0.5}, {"7.", 7}, {"1e3", 1000}};
  for (const auto& [texto, valor] : buenos) {
    double v = 0;
    EXPECT_TRUE(plat::LeerNumero(texto, v)) << texto;
    EXPECT_DOUBLE_EQ(v, valor) << texto;
  }
  for (const char* malo : {"", "+", "+-1", "1,5", " 1", "1 ", "1.5x", "0x10", "abc"}) {
    double v = 42;
    EXPECT_FALSE(plat::LeerNumero(malo, v)) << malo;
    EXPECT_EQ(v, 42) << malo;  // left as it was
  }
  EXPECT_EQ(plat::NumeroCifras(3.25, 15), "3.25");
  EXPECT_EQ(plat::NumeroCifras(0.1, 15), "0.1");
  EXPECT_EQ(plat::NumeroCifras(1e20, 15), "1e+20");
  // Six significant digits cannot show the seven of 1234567, so the exponent form is used, as with
  // %g.
  EXPECT_EQ(plat::NumeroCifras(1234567, 6), "1.23457e+06");
  EXPECT_EQ(plat::NumeroDecimales(1.5, 2), "1.50");
  EXPECT_EQ(plat::NumeroDecimales(-0.04, 1), "-0.0");
  // 2.5 is exact in binary and a tie goes to the even digit, hence 2 and not 3.
  EXPECT_EQ(plat::NumeroDecimales(2.5, 0), "2");
}

}  // namespace prueba_texto
