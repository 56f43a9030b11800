// The stored form of a layout model, checked against bytes laid out by the
// test at their documented offsets.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "model/Globales.h"
#include "storage/Celda.h"
#include "tests/printing/Bytes.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_almacen {

namespace {

using namespace bytes;

// Bounded by the array size, so a code that fills its array without a terminator is not read past
// its end.
std::string Codigo(const char (&c)[TamCodigo]) { return std::string(c, strnlen(c, TamCodigo)); }

// A stored model laid out by the test: every field its own value.
std::string ModeloDePrueba() {
  // Starts all zero, so the bytes no line below sets (170-171, 670-671 and 712-791) stay zero. The
  // writer test compares the whole block and relies on that.
  std::string s(kBloqueModelo, '\0');
  PonerI32(s, 0, 3);      // LineasCelda
  PonerI32(s, 4, 30);     // AltoLinea
  PonerI32(s, 8, 150);    // AnchoLinea
  PonerI32(s, 12, 90);    // AltoCabecera
  PonerI32(s, 16, 650);   // AnchoCabecera
  PonerTexto(s, 20 + 5 * 0, "Au40", 5);
  PonerTexto(s, 20 + 5 * 9, "horD", 5);
  for (int i = 1; i < 9; ++i) PonerTexto(s, 20 + 5 * i, ".", 5);
  PonerTexto(s, 70 + 5 * 0, "Tit", 5);
  PonerTexto(s, 70 + 5 * 19, "Log4", 5);
  for (int j = 1; j < 19; ++j) PonerTexto(s, 70 + 5 * j, ".", 5);
  // Each side has its own number, so swapped slots or sides show up: slot 3 holds 300 to 303 from
  // offset 220. The second number of a rectangle is its top.
  for (int i = 0; i < 10; ++i)
    for (int k = 0; k < 4; ++k) PonerI32(s, 172 + 16 * i + 4 * k, 100 * i + k);
  for (int j = 0; j < 20; ++j)
    for (int k = 0; k < 4; ++k) PonerI32(s, 332 + 16 * j + 4 * k, 1000 + 10 * j + k);
  PonerI32(s, 652, 2);   // HoraDesde
  PonerI32(s, 656, 7);   // HoraHasta
  // One byte for each flag, in the order the reader test checks them from DibujarLineas on. The
  // third is not a yes/no value but the colour bits, hence the 2.
  const unsigned char flags[10] = {0, 1, 2, 1, 1, 0, 1, 1, 0, 1};
  for (int i = 0; i < 10; ++i) s[660 + i] = static_cast<char>(flags[i]);
  PonerI32(s, 672, 77);  // SelMarco: no meaning
  PonerI32(s, 676, 12);  // IndicePapel
  PonerI32(s, 680, 1);   // Orientacion
  PonerF32(s, 684, 215.9f);
  PonerF32(s, 688, 279.4f);
  PonerI32(s, 692, 2);
  PonerF32(s, 696, 5.5f);
  PonerF32(s, 700, 6.5f);
  PonerF32(s, 704, 7.5f);
  PonerF32(s, 708, 8.5f);
  // A pattern other than zero, so that a reader taking these bytes in, or a writer passing them
  // on, would be noticed.
  for (std::size_t o = 792; o < 956; o += 4) PonerI32(s, o, 0x5A5A5A5A);  // handles
  // Records follow the order of kRanurasArchivo, not the slot number, and each value is derived
  // from the slot r. Slot 6, for example, gets colour 0x010209, "Face6", size 12 and style 6. The
  // remainder by 16 keeps the style within its four known bits.
  for (int i = 0; i < 34; ++i) {
    const int r = kRanurasArchivo[i];
    PonerFuente(s, kImagenModelo + 64 * i,
                Fuente{0x010203 + r, "Face" + std::to_string(r), 6 + r, r % 16});
  }
  return s;
}

// Works on the global models themselves: m_ is a reference into ModelosCelda, so what a test
// changes lives on after it. SetUp therefore rebuilds every default model before each test, with
// the number of hours fixed first.
class Almacen : public ::testing::Test {
 protected:
  void SetUp() override {
    NumHoras = 6;
    TodosLosModelosPorDefecto();
  }
  TModeloCelda& m_ = ModelosCelda[7];
};

TEST_F(Almacen, ReaderTakesEveryFieldFromItsOffset) {
  // The selection fields get values of their own before the read. SelMarco is 1 here and 77 in the
  // block, so the check further down shows that the stored value was ignored.
  m_.SelMarco = 1;
  m_.SelEntidad = 4;
  m_.SelDia = 2;
  m_.SelPosicion = 9;
  m_.SelSesion = 321;
  const int32_t tabla = m_.TablaEntidades;
  ASSERT_TRUE(LeerModeloCelda(m_, ModeloDePrueba()));
  EXPECT_EQ(m_.LineasCelda, 3);
  EXPECT_EQ(m_.AltoLinea, 30);
  EXPECT_EQ(m_.AnchoLinea, 150);
  EXPECT_EQ(m_.AltoCabecera, 90);
  EXPECT_EQ(m_.AnchoCabecera, 650);
  EXPECT_EQ(Codigo(m_.CodigosCelda[0]), "Au40");
  EXPECT_EQ(Codigo(m_.CodigosCelda[9]), "horD");
  EXPECT_EQ(NumeroElementoCelda(m_.CodigosCelda[9]), 21);  // any letter case
  EXPECT_EQ(Codigo(m_.CodigosPagina[0]), "Tit");
  EXPECT_EQ(Codigo(m_.CodigosPagina[19]), "Log4");
  EXPECT_EQ(m_.RectCelda[3], (TRectangulo{300, 301, 302, 303}));
  EXPECT_EQ(m_.RectPagina[19], (TRectangulo{1190, 1191, 1192, 1193}));
  EXPECT_EQ(m_.HoraDesde, 2);
  EXPECT_EQ(m_.HoraHasta, 7);
  EXPECT_EQ(m_.DibujarLineas, 0);
  EXPECT_EQ(m_.Borrador, 1);
  EXPECT_EQ(m_.BitsColor, 2);
  EXPECT_EQ(m_.AnadirListaAsig, 1);
  EXPECT_EQ(m_.AnadirComentarios, 1);
  EXPECT_EQ(m_.UnoPorHoja, 0);
  EXPECT_EQ(m_.AjustarAltura, 1);
  EXPECT_EQ(m_.AcumularGrupos, 1);
  EXPECT_EQ(m_.RepetirEnCeldas, 0);
  EXPECT_EQ(m_.OcultarColumnaHoras, 1);
  EXPECT_EQ(m_.IndicePapel, 12);
  EXPECT_EQ(m_.Orientacion, 1);
  EXPECT_FLOAT_EQ(m_.AnchoPapel, 215.9f);
  EXPECT_FLOAT_EQ(m_.AltoPapel, 279.4f);
  EXPECT_EQ(m_.Columnas, 2);
  EXPECT_FLOAT_EQ(m_.MargenSup, 5.5f);
  EXPECT_FLOAT_EQ(m_.MargenIzq, 6.5f);
  EXPECT_FLOAT_EQ(m_.MargenInf, 7.5f);
  EXPECT_FLOAT_EQ(m_.MargenDer, 8.5f);
  // Handles and the grid's scratch keep their values.
  EXPECT_EQ(m_.TablaEntidades, tabla);
  EXPECT_EQ(m_.SelMarco, 1);
  EXPECT_EQ(m_.SelEntidad, 4);
  EXPECT_EQ(m_.SelDia, 2);
  EXPECT_EQ(m_.SelPosicion, 9);
  EXPECT_EQ(m_.SelSesion, 321);
  // The font array is indexed by slot, while the loop runs through the slots in stored order, so
  // this also checks that each record reached the right slot.
  const TFuente* f = FuentesDe(m_);
  for (int r : kRanurasArchivo) {
    EXPECT_EQ(f[r].Nombre, "Face" + std::to_string(r));
    EXPECT_EQ(f[r].Color, 0x010203 + r);
    EXPECT_EQ(f[r].Tamano, 6 + r);
    EXPECT_EQ(f[r].Estilo, r % 16);
  }
}

TEST_F(Almacen, WriterLaysEveryFieldAtItsOffset) {
  ASSERT_TRUE(LeerModeloCelda(m_, ModeloDePrueba()));
  // Scratch that is not zero in memory, to show that it does not reach the stored bytes.
  m_.SelSesion = 55;
  std::string s;
  SalvarModeloCelda(m_, s);
  ASSERT_EQ(s.size(), kBloqueModelo);
  std::string esperado = ModeloDePrueba();
  // Handles and scratch are written as zero; the rest is what was read.
  for (std::size_t o = 792; o < 956; o += 4) PonerI32(esperado, o, 0);
  PonerI32(esperado, 672, 0);
  // Comparing whole strings also covers the gaps between fields and the bytes after each short
  // code, which the field checks of the reader test cannot see.
  EXPECT_EQ(s, esperado);
}

TEST_F(Almacen, DefaultModelStoresTheTemplateFonts) {
  std::string s;
  SalvarModeloCelda(*ModeloCelda(HORARIO_GRUPO, 4), s);
  ASSERT_EQ(s.size(), kBloqueModelo);
  EXPECT_EQ(I32(s, 0), 2);
  EXPECT_EQ(I32(s, 8), 136);
  EXPECT_EQ(Texto(s, 20, 5), "As40");
  EXPECT_EQ(I32(s, 172 + 8), 132);
  EXPECT_EQ(I32(s, 680), 1);
  EXPECT_EQ(I32(s, 676), 7);
  EXPECT_FLOAT_EQ(F32(s, 684), 210.0f);
  EXPECT_EQ(Texto(s, 70 + 5 * 11, 5), "Fech");
  for (std::size_t o = 712; o < 956; ++o) EXPECT_EQ(s[o], 0) << "offset " << o;
  for (int i = 0; i < 34; ++i) {
    const Fuente f = LeerFuente(s, kImagenModelo + 64 * i);
    EXPECT_EQ(f.nombre, "Arial");
    EXPECT_EQ(f.tamano, 10);
    // The literal does not fit a signed 32-bit integer, so it is cast to compare with the stored
    // signed colour.
    EXPECT_EQ(f.color, static_cast<int32_t>(0xFF000008u));
    EXPECT_EQ(f.estilo, 0);
  }
}

TEST_F(Almacen, RoundTripKeepsEveryFieldAndFontBlackIncluded) {
  TModeloCelda& m = *ModeloCelda(HORARIO_AULAS, 3);
  m.LineasCelda = 4;
  m.Borrador = 1;
  m.BitsColor = 2;
  m.MargenDer = 12.25f;
  m.RectPagina[5] = {1, 2, 3, 4};
  TFuente* f = FuentesDe(m);
  f[0] = {"Courier New", 11, ESTILO_NEGRITA | ESTILO_TACHADO, ColorNegro};
  f[FUENTE_LISTADOS] = {"Times New Roman", 9, ESTILO_CURSIVA, 0x00FF00};
  f[FuentePagina(19)] = {"Arial", 20, ESTILO_SUBRAYADO, ColorNegro};
  const TModeloCelda antes = m;
  TFuente fuentesAntes[NumRanurasFuente];
  std::copy(f, f + NumRanurasFuente, fuentesAntes);

  std::string s;
  SalvarModeloCelda(m, s);
  // Wipes the changes made above, so what is compared afterwards can only have come from the
  // stored bytes. The test counts on m and f still pointing at the same model and fonts after the
  // reset.
  TodosLosModelosPorDefecto();
  ASSERT_TRUE(LeerModeloCelda(m, s));
  // Compares the raw bytes of the struct, including fields that are not stored. These match
  // because both the copy and the reset model hold their default values there.
  EXPECT_EQ(std::memcmp(&antes, &m, sizeof m), 0);
  for (int r = 0; r < NumRanurasFuente; ++r)
    if (RanuraFuenteUsada(r)) {
      EXPECT_EQ(f[r], fuentesAntes[r]) << "slot " << r;
    }
}

TEST_F(Almacen, BlackFontIsStoredWithColourZeroAndItsFace) {
  TModeloCelda& m = *ModeloCelda(HORARIO_PROF, 0);
  FuentesDe(m)[3] = {"Verdana", 12, ESTILO_NEGRITA, ColorNegro};
  // The delicate case: black is colour 0, and colour 0 with an empty face is how a record says
  // that no font was stored. The writer has to put in some face, or the size 9 would be lost on
  // reading.
  FuentesDe(m)[4] = {"", 9, 0, ColorNegro};
  std::string s;
  SalvarModeloCelda(m, s);
  const Fuente negra = LeerFuente(s, OffsetFuente(3));
  EXPECT_EQ(negra.color, 0);
  EXPECT_EQ(negra.nombre, "Verdana");
  EXPECT_EQ(negra.tamano, 12);
  EXPECT_EQ(negra.estilo, 1);
  // A font without a face still carries one, so it never reads as "none".
  const Fuente sinCara = LeerFuente(s, OffsetFuente(4));
  EXPECT_EQ(sinCara.color, 0);
  EXPECT_FALSE(sinCara.nombre.empty());
  ASSERT_TRUE(LeerModeloCelda(m, s));
  EXPECT_EQ(FuentesDe(m)[4].Color, ColorNegro);
  EXPECT_EQ(FuentesDe(m)[4].Tamano, 9);
}

// One font record and the font it must be read as; `que` becomes part of the test's name. The two
// font types order their members differently: Fuente starts with the colour, TFuente ends with it.
struct CasoFuente {
  const char* que;
  Fuente guardada;
  TFuente leida;
};

class FuenteLeida : public Almacen, public ::testing::WithParamInterface<CasoFuente> {};

TEST_P(FuenteLeida, RecordAppliedOrDefaultKept) {
  std::string s = ModeloDePrueba();
  // Overwrites the record of slot 6 alone, so the rest of the block stays valid and the read as a
  // whole must still succeed.
  PonerFuente(s, OffsetFuente(6), GetParam().guardada);
  ASSERT_TRUE(LeerModeloCelda(m_, s));
  EXPECT_EQ(FuentesDe(m_)[6], GetParam().leida);
}

const TFuente kDefecto = FuentePorDefecto();

// The style case keeps the low four bits: 0xF5 becomes 5. In the accented case the single byte E9
// becomes the two bytes C3 A9.
INSTANTIATE_TEST_SUITE_P(
    Casos, FuenteLeida,
    ::testing::Values(
        // A black font as every writer stores it: colour 0 with its face.
        CasoFuente{"black", {0, "Tahoma", 12, 3}, {"Tahoma", 12, 3, 0}},
        // Colour 0 and no face: nothing was stored, the platform's default.
        CasoFuente{"none", {0, "", 12, 3}, kDefecto},
        CasoFuente{"coloured", {0x0000FF, "Arial", 10, 0}, {"Arial", 10, 0, 0x0000FF}},
        CasoFuente{"system colour", {static_cast<int32_t>(0xFF000008u), "Arial", 10, 0},
                   {"Arial", 10, 0, static_cast<int32_t>(0xFF000008u)}},
        // Impossible sizes are refused whole.
        CasoFuente{"size 0", {0x0000FF, "Arial", 0, 0}, kDefecto},
        CasoFuente{"size huge", {0x0000FF, "Arial", 100000, 0}, kDefecto},
        CasoFuente{"negative size", {0x0000FF, "Arial", -8, 0}, kDefecto},
        // Unknown style bits are dropped.
        CasoFuente{"style bits", {0x0000FF, "Arial", 10, 0xF5}, {"Arial", 10, 5, 0x0000FF}},
        // A colour but no face: the colour, size and style on the default face.
        CasoFuente{"no face", {0x00FF00, "", 14, 2}, {"MS Sans Serif", 14, 2, 0x00FF00}},
        // Windows-1252 faces come back as UTF-8.
        CasoFuente{"accented", {0x000001, "Caf\xE9", 10, 0}, {"Caf\xC3\xA9", 10, 0, 1}}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "size 0"
      // becomes "size_0". Two cases must not end up with the same name.
      std::string n = info.param.que;
      for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

TEST_F(Almacen, UnterminatedFaceIsCutAtFiftyOneCharacters) {
  std::string s = ModeloDePrueba();
  const std::size_t o = OffsetFuente(FUENTE_OTROS);
  // The face starts 4 bytes into the record, and these 52 characters leave it no terminator. The
  // last one is dropped on reading.
  for (int i = 0; i < 52; ++i) s[o + 4 + i] = 'x';
  ASSERT_TRUE(LeerModeloCelda(m_, s));
  EXPECT_EQ(FuentesDe(m_)[FUENTE_OTROS].Nombre, std::string(51, 'x'));
}

TEST_F(Almacen, ShortInputIsRefusedAndTheModelKept) {
  const TModeloCelda antes = m_;
  const TFuente fuente = FuentesDe(m_)[0];
  const std::string s = ModeloDePrueba();
  // Nothing at all, one byte short of the 956 that precede the fonts, and one byte short of the
  // whole block. The last shows that the model must not be touched until the full length is known
  // to be there.
  for (std::size_t n : {std::size_t{0}, std::size_t{955}, kBloqueModelo - 1}) {
    EXPECT_FALSE(LeerModeloCelda(m_, std::string_view(s).substr(0, n)));
    EXPECT_EQ(std::memcmp(&antes, &m_, sizeof m_), 0);
    EXPECT_EQ(FuentesDe(m_)[0], fuente);
  }
}

TEST_F(Almacen, OutOfRangeValuesAreBroughtIntoRange) {
  std::string s = ModeloDePrueba();
  PonerI32(s, 0, 40);      // lines
  PonerI32(s, 8, -5);      // band width
  PonerI32(s, 652, 0);     // first hour
  PonerI32(s, 656, 99);    // last hour
  PonerI32(s, 676, 43);    // paper row
  PonerI32(s, 680, 7);     // orientation
  PonerI32(s, 692, 0);     // columns
  PonerF32(s, 684, std::numeric_limits<float>::quiet_NaN());
  PonerF32(s, 696, -3.0f);
  PonerF32(s, 700, std::numeric_limits<float>::infinity());
  s[660] = 9;              // a flag
  s[662] = static_cast<char>(0xFF);  // colour bits
  for (int i = 0; i < 5; ++i) s[20 + 5 * 2 + i] = 'Q';  // code without terminator
  PonerI32(s, 172 + 4, 2000000000);
  ASSERT_TRUE(LeerModeloCelda(m_, s));
  // Too large a number goes to the nearest limit: 40 lines become 10, hour 99 becomes 20 and the
  // coordinate 2000000000 becomes 10000.
  EXPECT_EQ(m_.LineasCelda, 10);
  EXPECT_EQ(m_.AnchoLinea, 0);
  EXPECT_EQ(m_.HoraDesde, 1);
  EXPECT_EQ(m_.HoraHasta, 20);
  // Choices without a nearest meaning fall back instead of being clamped: paper row 43 becomes -1,
  // and orientation 7 becomes 0.
  EXPECT_EQ(m_.IndicePapel, -1);
  EXPECT_EQ(m_.Orientacion, 0);
  EXPECT_EQ(m_.Columnas, 1);
  // A width that is not a number, like the infinite margin below, gives way to a usable default,
  // while the finite margin of -3 is only raised to 0.
  EXPECT_FLOAT_EQ(m_.AnchoPapel, 210.0f);
  EXPECT_FLOAT_EQ(m_.MargenSup, 0.0f);
  EXPECT_FLOAT_EQ(m_.MargenIzq, 10.0f);
  EXPECT_EQ(m_.DibujarLineas, 1);
  EXPECT_EQ(m_.BitsColor, 3);
  EXPECT_TRUE(RanuraVacia(m_.CodigosCelda[2]));
  EXPECT_EQ(Codigo(m_.CodigosCelda[2]), ".");
  EXPECT_EQ(m_.RectCelda[0].Arriba, 10000);
}

TEST_F(Almacen, UnusedFontSlotsHaveNoRecord) {
  std::string a, b;
  SalvarModeloCelda(m_, a);
  // Slots 10 and 31 get conspicuous fonts between the two writes; if either had a record, the
  // outputs would differ.
  FuentesDe(m_)[10] = {"Wingdings", 30, 15, 0x123456};
  FuentesDe(m_)[31] = {"Wingdings", 30, 15, 0x123456};
  SalvarModeloCelda(m_, b);
  EXPECT_EQ(a, b);
  EXPECT_EQ(OffsetFuente(10), std::string::npos);
  EXPECT_EQ(OffsetFuente(31), std::string::npos);
  EXPECT_FALSE(RanuraFuenteUsada(10));
  EXPECT_FALSE(RanuraFuenteUsada(31));
  EXPECT_TRUE(RanuraFuenteUsada(32));
  // The 956 bytes before the fonts plus 34 records of 64 bytes: 956 + 2176 = 3132.
  EXPECT_EQ(TamModeloArchivo, std::size_t{3132});
}

TEST(CodigosElemento, LookedUpWithoutRegardToCase) {
  // The number expected from each lookup, where 0 means the code is not known there. Cells and
  // pages number their codes separately: "Dep" is 7 in a cell and 9 on a page.
  struct {
    const char* c;
    int celda;
    int pagina;
  } casos[] = {{"Pref", 1, 0}, {"AS40", 4, 0}, {"au4", 13, 0}, {"HorD", 21, 0},
               {"Dep", 7, 9},  {"TNCG", 0, 8}, {"fech", 0, 15}, {"Log3", 0, 13},
               {".", 0, 0},    {"", 0, 0},     {"Zzz", 0, 0},   {"As4x", 0, 0}};
  for (const auto& k : casos) {
    // Zeroed and filled to one short of its size, so the code is always terminated.
    char c[TamCodigo] = {};
    std::strncpy(c, k.c, TamCodigo - 1);
    EXPECT_EQ(NumeroElementoCelda(c), k.celda) << k.c;
    EXPECT_EQ(NumeroElementoPagina(c), k.pagina) << k.c;
  }
  // Five characters leave no room for a terminator. The slot counts as empty, even though it
  // begins with the valid code "As40".
  char lleno[TamCodigo] = {'A', 's', '4', '0', 'x'};
  EXPECT_TRUE(RanuraVacia(lleno));
  EXPECT_EQ(NumeroElementoCelda(lleno), 0);
}

}  // namespace

}  // namespace prueba_almacen
