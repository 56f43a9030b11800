// The colour values of a subject name or connection row as the colour
// dialogs read and write them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "model/K.h"
#include "platform/dbase/Tabla.h"
#include "platform/text/Texto.h"
#include "printing/Color.h"
#include "tests/TempDir.h"
#include "tests/printing/TablaColores.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_color {

using plat::dbase::TTable;

namespace {

class FilaColores : public ::testing::Test {
 protected:
  void SetUp() override {
    tabla_colores::Crear(t_, dir_.ruta());
  }
  void Fila(const char* fondo, const char* letra, long estilo, bool conEstilo = true) {
    tabla_colores::Fila(t_, fondo, letra, estilo, conEstilo);
  }
  // Declared before the table, so that it is destroyed after it: members go in reverse order, and
  // the table's files live in this directory.
  TempDir dir_;
  TTable t_;
};

}  // namespace

// White and black, then six hues of four shades: 2 + 6 * 4 = 26 entries, with hues starting at 2,
// 6, 10 and so on. An index outside 0 to 25 gives black.
TEST(ColoresLista, TwentySixEntriesFromWhiteAndBlackThroughSixHues) {
  struct TCaso {
    int i;
    plat::TColor c;
  };
  for (const TCaso& c : {TCaso{0, plat::clWhite}, TCaso{1, plat::clBlack},
                         TCaso{2, plat::RGB(255, 32, 32)}, TCaso{6, plat::RGB(0, 255, 0)},
                         TCaso{10, plat::RGB(32, 32, 255)}, TCaso{14, plat::RGB(255, 255, 0)},
                         TCaso{18, plat::RGB(0, 255, 255)}, TCaso{25, plat::RGB(255, 192, 255)},
                         TCaso{26, plat::clBlack}, TCaso{-1, plat::clBlack}}) {
    EXPECT_EQ(ColorLista(c.i), c.c) << c.i;
  }
  // Stored as Windows values: red is the low byte.
  EXPECT_EQ(ColorLista(2), 0x2020FF);
  EXPECT_EQ(IndiceColorLista(plat::RGB(0, 191, 0)), 8);
  // A colour not in the list gives -1. Passed back to ColorLista that would read as black, so a
  // caller has to test for it first.
  EXPECT_EQ(IndiceColorLista(0x123456), -1);
}

TEST(ColoresLista, FillStylesInTheOrderOfTheList) {
  const char* textos[] = {"Sólido", "Limpio", "Horizontal", "Vertical",
                          "Diagonal", "Diagonal inversa", "Cruz", "Cruz diagonal"};
  // The texts are held in Windows-1252 and need converting before they can match the UTF-8
  // literals here.
  for (int i = 0; i < NumEstilosFondo; ++i)
    EXPECT_EQ(plat::Win1252AUtf8(TextoEstiloFondo(i)), textos[i]) << i;
  EXPECT_EQ(TextoEstiloFondo(8), "");
}

// An empty field and a wrong one both give no value; only the error flag tells them apart. Spaces
// at the end are accepted but not between digits, and 99999999999 fails because it does not fit in
// 32 bits.
TEST(ColoresLista, ColourFieldTexts) {
  struct TCaso {
    const char* texto;
    std::optional<int32_t> valor;
    bool error;
  };
  const TCaso casos[] = {{"", std::nullopt, false},        {"   ", std::nullopt, false},
                         {"0", 0, false},                  {"16777215", 16777215, false},
                         {"255 ", 255, false},             {"-1", -1, false},
                         {"+5", 5, false},                 {"12a", std::nullopt, true},
                         {"abc", std::nullopt, true},      {"-", std::nullopt, true},
                         {"99999999999", std::nullopt, true}, {"1 2", std::nullopt, true}};
  for (const TCaso& c : casos) {
    // Fresh for each text, so that one error cannot carry over to the next.
    bool error = false;
    EXPECT_EQ(ValorColorCampo(c.texto, error), c.valor) << "'" << c.texto << "'";
    EXPECT_EQ(error, c.error) << "'" << c.texto << "'";
  }
}

TEST_F(FilaColores, EmptyFieldsReadAsBlackBlackSolidAndWriteZeroes) {
  Fila("", "", 0, false);
  TColoresFila c;
  std::string mensaje;
  ASSERT_TRUE(LeerColoresFila(t_, c, mensaje));
  EXPECT_EQ(c, (TColoresFila{0, 0, 0}));
  // Writing back what was read turns the blank fields into explicit zeroes.
  EscribirColoresFila(t_, c);
  EXPECT_EQ(t_.FieldByName("COLORFONDO").AsString(), "0");
  EXPECT_EQ(t_.FieldByName("COLORFUENT").AsString(), "0");
  EXPECT_EQ(t_.FieldByName("ESTILOFOND").AsInteger(), 0);
}

TEST_F(FilaColores, ValuesRoundTripAsDecimalText) {
  Fila("12345", "255", 6);
  TColoresFila c;
  std::string mensaje;
  ASSERT_TRUE(LeerColoresFila(t_, c, mensaje));
  EXPECT_EQ(c, (TColoresFila{12345, 255, 6}));
  EscribirColoresFila(t_, TColoresFila{0x2020FF, 0xFFFFFF, 7});
  // 0x2020FF in decimal: 32 * 65536 + 32 * 256 + 255.
  EXPECT_EQ(t_.FieldByName("COLORFONDO").AsString(), "2105599");
  EXPECT_EQ(t_.FieldByName("COLORFUENT").AsString(), "16777215");
  EXPECT_EQ(t_.FieldByName("ESTILOFOND").AsInteger(), 7);
  // The write must post its edit and not leave the row open.
  EXPECT_EQ(t_.State(), plat::dbase::TDataSetState::dsBrowse);
}

TEST_F(FilaColores, AColourThatIsNotANumberIsReportedAndReadsNothing) {
  for (auto [fondo, letra] : {std::pair{"rojo", "0"}, std::pair{"255", "12x"}}) {

    Fila(fondo, letra, 3);
    // Values unlike any default, to show that a failed read leaves the result untouched. In the
    // second case the background, 255, is good and still must not be stored.
    TColoresFila c{7, 8, 1};
    std::string mensaje;
    EXPECT_FALSE(LeerColoresFila(t_, c, mensaje));
    EXPECT_EQ(c, (TColoresFila{7, 8, 1}));
    // Converted because the searched text has an accent; the field's own text below is plain ASCII
    // and needs no conversion.
    EXPECT_NE(plat::Win1252AUtf8(mensaje).find("no es un valor entero válido"), std::string::npos);
    EXPECT_NE(mensaje.find(std::string(fondo) == "rojo" ? "rojo" : "12x"), std::string::npos);
  }
}

// Styles run from 0 to 7. A 9 is no error, unlike a bad colour: the read succeeds and gives 0,
// solid.
TEST_F(FilaColores, AStyleOutsideTheListReadsAsSolid) {
  Fila("1", "2", 9);
  TColoresFila c;
  std::string mensaje;
  ASSERT_TRUE(LeerColoresFila(t_, c, mensaje));
  EXPECT_EQ(c.Estilo, 0);
}

}  // namespace prueba_color
