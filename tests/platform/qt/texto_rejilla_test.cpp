// Titles, widths and colours of the data-aware widgets.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

#include "platform/qt/ConversionQt.h"
#include "platform/qt/TextoRejilla.h"
#include "tests/platform/qt/Entorno.h"
#include "tests/NombresCasos.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_texto_rejilla {

using namespace plat;

struct CasoTitulo {
  const char* titulo;
  const char* mostrado;
  int lineas;
};

class TituloTest : public ::testing::TestWithParam<CasoTitulo> {};

TEST_P(TituloTest, TildeStartsTheSecondLine) {
  EXPECT_EQ(TituloEnLineas(GetParam().titulo), QString::fromUtf8(GetParam().mostrado));
  EXPECT_EQ(LineasTitulo(GetParam().titulo), GetParam().lineas);
}

INSTANTIATE_TEST_SUITE_P(
    Titulos, TituloTest,
    ::testing::Values(CasoTitulo{"Asig.", "Asig.", 1}, CasoTitulo{"N\xBA~" "Alum", "Nº\nAlum", 2},
                      CasoTitulo{"Cod. ~Concierto", "Cod. \nConcierto", 2},
                      CasoTitulo{"~", "\n", 2}, CasoTitulo{"", "", 1},
                      // Only the first "~" splits; a later one stays in the second line.
                      CasoTitulo{"a~b~c", "a\nb~c", 2}),
    prueba::Nombrar([](const CasoTitulo& c) { return std::string(c.titulo); }));

TEST(AnchoTest, CharactersTimesTheDigitWidthPlusMargins) {
  EXPECT_EQ(AnchoEnPixeles(12, 7, 6), 90);
  EXPECT_EQ(AnchoEnPixeles(0, 7, 6), 6);
  EXPECT_EQ(AnchoEnPixeles(-3, 7, 6), 6);  // a negative width is no width
  Aplicacion();
  QFont f(QStringLiteral("Liberation Sans"), 8);
  QFontMetrics fm(f);
  EXPECT_EQ(AnchoEnPixeles(4, fm), 4 * fm.horizontalAdvance(QLatin1Char('0')) + 6);
  EXPECT_GT(AnchoEnPixeles(40, fm), AnchoEnPixeles(4, fm));
}

TEST(ColorTest, WindowsValuesKeepBlueInTheThirdByte) {
  EXPECT_EQ(ColorQt(0x0000FF), QColor(255, 0, 0));
  EXPECT_EQ(ColorQt(0xFF0000), QColor(0, 0, 255));
  EXPECT_EQ(ColorQt(0xF0F0F0), QColor(240, 240, 240));
  for (TColor v : {0x000000, 0xFFFFFF, 0x123456, 0xC8FFFF})
    EXPECT_EQ(ValorWindows(ColorQt(v)), v);
}

TEST(TextoTest, Win1252RoundTrip) {
  Aplicacion();
  EXPECT_EQ(QDeWin1252("N\xBA \xBD"), QString::fromUtf8("Nº ½"));
  EXPECT_EQ(Win1252DeQ(QString::fromUtf8("Nº ½")), "N\xBA \xBD");
}

TEST(TextoTest, ARefusedValueNamesTheFieldByItsTitle) {
  const struct {
    const char* titulo;  // Windows-1252
    const char* texto;   // UTF-8
  } casos[] = {{"Inicio", "Caracter inválido. Campo: Inicio"},
               {"N\xBA~Alum", "Caracter inválido. Campo: Nº Alum"},
               {"N\xBA de alumnos:", "Caracter inválido. Campo: Nº de alumnos"},
               {"&Duraci\xF3n", "Caracter inválido. Campo: Duración"}};
  for (const auto& c : casos) EXPECT_EQ(TextoCaracterInvalido(c.titulo), c.texto) << c.titulo;
}

TEST(TextoTest, ControlCharactersNeverReachAStoredText) {
  const struct {
    const char* pegado;  // Windows-1252
    const char* limpio;
  } casos[] = {{"Lengua", "Lengua"},
               {"Lengua\tCastellana", "Lengua Castellana"},
               {"Lengua\r\nCastellana\r\n", "Lengua Castellana"},
               {"\t\tMATES", "MATES"},
               {"A\x01\x7F\x1F" "B", "A B"},
               {"Dos  espacios", "Dos  espacios"},
               {"N\xBA \x80", "N\xBA \x80"},
               {"\n\r\t", ""},
               {"", ""}};
  for (const auto& c : casos) {
    EXPECT_EQ(TextoSinControles(std::string_view(c.pegado)), c.limpio) << c.pegado;
    EXPECT_EQ(TextoSinControles(QDeWin1252(c.pegado)), QDeWin1252(c.limpio)) << c.pegado;
  }
}

// The font library caches its configuration for the life of the process and
// never frees it; that is not a leak of ours.

}  // namespace prueba_texto_rejilla
