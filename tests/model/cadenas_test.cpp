/*
 * Exercises the model's helpers for single-byte text, its wildcard comparison, a sort driven by
 * callbacks and the colour table. Most tests walk a table of inputs and expected results, and the
 * text helpers work on small local buffers whose width is part of what is tested. Accented letters
 * are written as byte escapes, so the results do not depend on the encoding of the source. There
 * is no shared fixture; only the colour test needs a set-up call first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/K.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_cadenas {

TEST(UnicodeAChar, ConvertsAndReplaces) {
  const struct {
    std::u16string entrada;
    const char* salida;
  } casos[] = {
      {u"Espa\u00F1a", "Espa\xF1" "a"},  // ñ keeps its byte
      {u"x\u20ACy", "x?y"},              // euro sign has a code above 255
      {u"a\U0001F600b", "a?b"},          // surrogate pair D83D DE00: one "?"
      {u"a\U00010000b", "a?b"},          // pair D800 DC00
      {u"\xD800", "?"},                  // lone high surrogate at the end
      {u"\xDC00z", "?z"},                // lone low surrogate
      {u"", ""},
  };
  for (const auto& c : casos) {
    char campo[16];
    EXPECT_STREQ(UnicodeAChar(campo, c.entrada), c.salida);
  }
}

TEST(UnicodeAChar, NeverWritesPastItsField) {
  struct {
    char campo[11];
    char guarda[4];
  } r;
  // The guard follows the field directly, as char arrays need no padding, so a write one byte too
  // far would change a "G".
  std::memset(&r, 'G', sizeof r);
  UnicodeAChar(r.campo, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_STREQ(r.campo, "ABCDEFGHIJ");  // field width - 1
  EXPECT_EQ(std::string(r.guarda, 4), "GGGG");

  char concierto[11];
  // This variant takes the width as an argument: 11 bytes leave room for ten digits and the
  // terminator.
  UnicodeACharN(concierto, u"12345678901234567890", sizeof concierto);
  EXPECT_STREQ(concierto, "1234567890");

  char x[3];
  // Six UTF-16 units become three "?", of which two fit beside the terminator.
  UnicodeAChar(x, u"\U0001F600\U0001F600\U0001F600");
  EXPECT_STREQ(x, "??");
}

TEST(QuitarAcentos, AccentsAndSymbols) {
  // The literals are split because a hex escape would otherwise swallow a following letter such as
  // "a" as one more digit.
  EXPECT_EQ(QuitarAcentos("\xC1rbol \xF1" "and\xFA \xE7" "a \xEB\xF4\xE0"), "Arbol nandu ca eoa");
  // Slash, colon, question mark and the two high bytes without a plain letter become "-"; blank,
  // dot and underscore stay.
  EXPECT_EQ(QuitarAcentos("a/b:c?d\xBF" "e\x80" "f g.h_i"), "a-b-c-d-e-f g.h_i");
  EXPECT_EQ(QuitarAcentos(std::string(150, 'x')).size(), 99u);
}

TEST(Blancos, TrailingAndLeading) {
  const struct {
    const char *entrada, *final_, *inicio;
  } casos[] = {{"  ab c  ", "  ab c", "ab c  "}, {"    ", "", ""}, {"", "", ""}, {"x", "x", "x"}};
  for (const auto& c : casos) {
    // Two copies, so that trimming one end cannot affect the result for the other.
    char a[16], b[16];
    std::strcpy(a, c.entrada);
    std::strcpy(b, c.entrada);
    EXPECT_STREQ(QuitarBlancosFinal(a), c.final_);
    EXPECT_STREQ(QuitarBlancosInicio(b), c.inicio);
  }
}

TEST(EscribirEnColumna, FillsColumnsWithoutTerminatorAndStaysInside) {
  char linea[12];
  std::memset(linea, ' ', sizeof linea);
  // The width passed below is 11, so this twelfth byte must survive every write.
  linea[11] = '\0';
  EscribirEnColumna(linea, 11, "MAT", 0);
  EscribirEnColumna(linea, 11, "1A", 5);
  EXPECT_STREQ(linea, "MAT  1A    ");
  // Columns 8, 9 and 10 are left, enough for "LAR".
  EscribirEnColumna(linea, 11, "LARGUISIMO", 8);  // cut at the line's end
  EXPECT_STREQ(linea, "MAT  1A LAR");
}

TEST(MayusculasCadenas, InPlaceWithAccents) {
  // An array and not a pointer to a literal, since the text is changed in place.
  char t[] = "ma\xF1" "ana \xE1rbol";
  EXPECT_STREQ(Mayusculas(t), "MA\xD1" "ANA \xC1RBOL");
}

TEST(CompararComodin, Rules) {
  // A star is a wildcard only at an end: "MAT*" asks for a beginning, "*ATE" for the text
  // anywhere, and "M*T" matches only itself. With stars at both ends the last one counts and the
  // first is literal, so "*a*" accepts "*ab" but not "xa*".
  const struct {
    const char *patron, *nombre;
    int ignorar, esperado;
  } casos[] = {
      {"MAT", "MAT", 0, 1},      {"*", "cualquiera", 0, 1},  {"*ATE", "MATE", 0, 1},
      {"*ATE", "MATEM", 0, 1},   {"*ATE", "MAT", 0, 0},      {"MAT*", "MATE", 0, 1},
      {"MAT*", "AMATE", 0, 0},   {"M*T", "MAT", 0, 0},       {"M*T", "M*T", 0, 1},
      {"mAt*", "MATE", 1, 1},    {"mAt*", "MATE", 0, 0},     {"*a*", "xa*", 0, 0},       {"*a*", "*ab", 0, 1},
      {"*\xF1" "o", "A\xD1O", 1, 1},
  };
  for (const auto& c : casos)
    EXPECT_EQ(CompararComodin(c.patron, c.nombre, c.ignorar), c.esperado)
        << c.patron << " ~ " << c.nombre;
}

TEST(CompararComodin, LongTextsAreCutTo127) {
  const std::string largo(300, 'a');
  // The texts differ only at character 301, beyond the cut, so they compare as equal.
  EXPECT_EQ(CompararComodin(largo.c_str(), (largo + "b").c_str(), 0), 1);
}

TEST(OrdenarShell, SortsThroughCallbacks) {
  std::vector<int> v = {5, 3, 9, 1, 5, 0, 7, 2, 8, 6};
  // The sort knows only indexes: the first callback compares two positions by sign, the second
  // exchanges them.
  OrdenarShell(
      static_cast<int>(v.size()), [&](int i, int j) { return v[i] - v[j]; },
      [&](int i, int j) { std::swap(v[i], v[j]); });
  EXPECT_EQ(v, (std::vector<int>{0, 1, 2, 3, 5, 5, 6, 7, 8, 9}));
}

TEST(OrdenarShell, EqualItemsAreNotSwappedAndTinyInputsCallNothing) {
  int llamadas = 0;
  for (int n : {0, 1})
    OrdenarShell(n, [&](int, int) { return ++llamadas, 1; }, [&](int, int) { ++llamadas; });
  EXPECT_EQ(llamadas, 0);
  int swaps = 0;
  OrdenarShell(6, [](int, int) { return 0; }, [&](int, int) { ++swaps; });
  EXPECT_EQ(swaps, 0);
}

TEST(ColorIndice, TableAndWrap) {
  // Fills the table that ColorIndice reads, so it has to come first.
  InicializarColores();
  EXPECT_EQ(ColorIndice(0), 32 | (32 << 8) | (255 << 16));
  EXPECT_EQ(ColorIndice(4), 0 | (255 << 8) | (0 << 16));
  EXPECT_EQ(ColorIndice(8), 255 | (32 << 8) | (32 << 16));
  EXPECT_EQ(ColorIndice(22), 255 | (128 << 8) | (255 << 16));
  EXPECT_EQ(ColorIndice(23), ColorIndice(0));
  // The table has 23 entries, so 999 wraps to 10.
  EXPECT_EQ(ColorIndice(999), ColorIndice(999 % 23));
}

}  // namespace prueba_cadenas
