#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/K.h"
#include "platform/ui/UiSinPantalla.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_preferencias {

#define MH "\xBD"  // the half sign in Windows-1252

namespace {

// The items of a code as one string; empty items left out.
std::string Items(const char* codigo) {
  std::string s;
  for (int i = 0; i < ItemsPreferencia; ++i)
    if (codigo[4 * i] != 0) s.append(codigo + 4 * i, 4);
  return s;
}

std::string Codigo(std::string_view texto) {
  char codigo[TamCodigoPreferencias];
  std::memset(codigo, 'G', sizeof codigo);
  TextoAPreferencias(codigo, texto);
  return Items(codigo);
}

std::string Texto(const std::string& items, std::size_t tam = TamTextoPreferencias) {
  char codigo[TamCodigoPreferencias] = {};
  std::memcpy(codigo, items.data(), std::min(items.size(), sizeof codigo - 1));
  std::vector<char> texto(tam + 1, 'G');
  PreferenciasATexto(codigo, texto.data(), tam);
  EXPECT_EQ(texto[tam], 'G') << "wrote past the text";
  return std::string(texto.data(), strnlen(texto.data(), tam));
}

// A week of `dias` days of `horas` hours for the length of a test.
class Semana : public ::testing::Test {
 protected:
  void Fijar(int dias, int horas) {
    NumDias = dias;
    NumHoras = horas;
  }
  void SetUp() override { Fijar(5, 6); }
  void TearDown() override { Fijar(dias_, horas_); }

 private:
  int32_t dias_ = NumDias, horas_ = NumHoras;
};

using TextoACodigo = Semana;
using CodigoATexto = Semana;
using Rejillas = Semana;

// Bounds with 6 hours a day: "0" + half hours, up to "<" (12).
TEST_F(TextoACodigo, EveryItemKind) {
  const struct {
    const char* texto;
    const char* codigo;
  } casos[] = {
      {"Lx(1,3)", "Ax26"},
      {"p(5,6)", "@p:<"},
      {"Xz(" MH ",1" MH ")", "Cz13"},
      {"a(0,1)", "@a02"},
      {"Vd(5,6)", "Ed:<"},
      {"Jo(2,3)", "Do46"},
      {".(1,2)", "@.24"},
      {"2(1,3)", "@226"},  // a classroom holds two sessions at once
      {"L3(1,2)", "A324"},
      {"M9(0,6)", "B90<"},
      {"3B(2)", "3B2@"},  // three free days with breaks
      {"B(2)", "@B2@"},
      {"Lb(3)", "AB3@"},
      {"B(9)", "@B7@"},
      {"B(0)", "@B1@"},
      {"B()", "@B1@"},
      {"LI(1,2)M(3,4)", "AI24Bi68"},
      {"I(1,2)(3,4)", "@I24@i68"},
      {"LI(1,2)(3,4)", "@I24@i68"},  // one window for every day: both are
      {"I(1,2)M(3,4)", "@I24@i68"},
      {"li(1,2)m(3,4)", "AI24Bi68"},
      {"Alt", "T@@@"},
      {"alt", "T@@@"},
      {"ALT", "T@@@"},
      {"Alt,Lx(1,3)", "T@@@Ax26"},
      {"Lx(1,3),Alt", "Ax26T@@@"},
      {"p(1,2),Alt,x(3,4)", "@p24T@@@@x68"},
      {"Alt,Alt", "T@@@"},
      {"LX(1,3)", "Ax26"},  // kinds are lower-cased
      {"lp(1,2)", "Ap24"},  // days upper-cased
      {"5x(1,2)", "5x24"},
      {"6x(1,2)", "@x24"},  // more days than the week: every day
      {"Dx(1,2)", "Gx24"},
      {"Qx(1,2)", "@x24"},
      {"x(3,1)", "@x26"},     // bounds in order
      {"x(1,9)", "@x2<"},     // hour 9 of a 6-hour day
      {"x(10,12)", "@x<<"},
      {"x(1)", "@x02"},       // no second bound: read three places on
      {"Lx( 1 , 3 )", "Ax26"},
      {"Lx(1,3)\r\nMp(2,4)", "Ax26Bp48"},
      {"Lx(1,3),Lq(1,2),Mp(1,2)", "Ax26"},  // an unknown kind ends the text
      {"(1,2)", ""},
      {"Lx(1,3),LI(1,2)", "Ax26"},  // an either-or pair needs its second window
      {"", ""},
      {"sin ventanas", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(Codigo(c.texto), c.codigo) << c.texto;
}

TEST_F(TextoACodigo, DayCountsFollowTheWeek) {
  Fijar(3, 6);
  EXPECT_EQ(Codigo("3x(1,2)"), "3x24");
  EXPECT_EQ(Codigo("4x(1,2)"), "@x24");
  Fijar(7, 20);
  EXPECT_EQ(Codigo("7p(19,20)"), "7pVX");  // 38 and 40 half hours
}

TEST_F(TextoACodigo, AtMostTenItems) {
  std::string once, diez;
  for (int i = 0; i < 11; ++i) once += "x(0,1),";
  for (int i = 0; i < 10; ++i) diez += "@x02";
  EXPECT_EQ(Codigo(once), diez);
  // An either-or pair whose first window is the tenth item loses its second.
  std::string nueve;
  for (int i = 0; i < 9; ++i) nueve += "x(0,1),";
  const std::string codigo = Codigo(nueve + "LI(1,2)M(3,4)");
  ASSERT_EQ(codigo.size(), 40u);
  EXPECT_EQ(codigo.substr(36), "AI24");
  // Ten "Alt" items at most too.
  std::string alts;
  for (int i = 0; i < 12; ++i) alts += "Alt,x(0,1),";
  EXPECT_EQ(Codigo(alts).size(), 40u);
}

TEST_F(TextoACodigo, ReadsEightyCharactersAtMost) {
  EXPECT_EQ(Codigo(std::string(85, ' ') + "x(1,2)"), "");
  // The second bound lies at the 81st character: it is not read.
  EXPECT_EQ(Codigo(std::string(76, ' ') + "x(1,2)"), "@x02");
  // The second window of a pair past the limit: the pair is dropped.
  EXPECT_EQ(Codigo("Lx(1,3)" + std::string(67, ' ') + "I(1,2)(3,4)"), "Ax26");
  // Its parenthesis is the 80th character: its bounds are not.
  EXPECT_EQ(Codigo("Lx(1,3)" + std::string(66, ' ') + "I(1,2)(3,4)"), "Ax26@I24@i00");
  // A buffer with no terminator is read within the limit.
  char texto[TamTextoPreferencias];
  std::memset(texto, ' ', sizeof texto);
  std::memcpy(texto, "Lx(1,3)", 7);
  char codigo[TamCodigoPreferencias];
  TextoAPreferencias(codigo, texto);
  EXPECT_EQ(Items(codigo), "Ax26");
}

TEST_F(TextoACodigo, UpperCasesTheDayInTheText) {
  char texto[TamTextoPreferencias + 1] = "lp(1,2),mX(3,4)";
  char codigo[TamCodigoPreferencias];
  TextoAPreferencias(codigo, texto);
  EXPECT_STREQ(texto, "Lp(1,2),MX(3,4)");
  EXPECT_EQ(Items(codigo), "Ap24Bx68");
  EXPECT_EQ(codigo[40], 0);
}

TEST_F(CodigoATexto, EveryItemKind) {
  const struct {
    const char* codigo;
    const char* texto;
  } casos[] = {
      {"Ax26", "Lx(1,3)"},
      {"Gx24", "Dx(1,2)"},
      {"5x24", "5x(1,2)"},
      {"3B2@", "3B(2)"},
      {"Ax26@B2@", "Lx(1,3)\r\nB(2)"},  // breaks on a line of their own
      {"AI24Bi68", "LI(1,2)M(3,4)"},
      {"@I24@i68", "I(1,2)(3,4)"},
      {"@p13", "p(" MH ",1" MH ")"},
      {"@x3;", "x(1" MH ",5" MH ")"},
      {"@a02@d:<@o46", "a(0,1),d(5,6),o(2,3)"},
      {"@.24@226A324", ".(1,2),2(1,3),L3(1,2)"},
      {"Ax26Bp48Cz02Dx24", "Lx(1,3),Mp(2,4),Xz(0,1)\r\nJx(1,2)"},
      {"Ax26T@@@", "Lx(1,3),Alt"},
      {"T@@@Ax26", "Alt,Lx(1,3)"},
      {"", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(Texto(c.codigo), c.texto) << c.codigo;
}

TEST_F(CodigoATexto, SkipsEmptyItems) {
  std::string items = "Ax26";
  items += std::string(4, '\0');
  items += "Bp48";
  EXPECT_EQ(Texto(items), "Lx(1,3),Mp(2,4)");
}

TEST_F(CodigoATexto, KeepsWithinTheTextAndDropsWholeItems) {
  std::string diez;
  for (int i = 0; i < 10; ++i) diez += "Ex;<";  // "Vx(5½,6)" each
  const std::string texto = Texto(diez);
  EXPECT_LE(texto.size(), TamTextoPreferencias - 1);
  EXPECT_EQ(texto.back(), ')');
  const std::string leido = Codigo(texto);
  EXPECT_FALSE(leido.empty());
  EXPECT_EQ(diez.compare(0, leido.size(), leido), 0) << leido;
  EXPECT_EQ(Texto(diez, 10), "Vx(5" MH ",6)");
  EXPECT_EQ(Texto(diez, 3), "");
}

TEST(TextoMediasHoras, HalfSign) {
  const struct {
    int medias;
    const char* texto;
  } casos[] = {{0, "0"}, {1, MH}, {2, "1"}, {3, "1" MH}, {12, "6"}, {21, "10" MH}};
  for (const auto& c : casos) EXPECT_EQ(TextoMediasHoras(c.medias), c.texto) << c.medias;
}

TEST_F(CodigoATexto, RoundTripKeepsTheCode) {
  const char* textos[] = {
      "Lx(1,3),Mp(2,4),Xz(0,1)\r\nJx(1,2),Vd(5,6),a(0,1)",
      "3B(2),B(4),LB(7)",
      "LI(1,2)M(3,4),I(" MH ",1" MH ")(2,3),Alt",
      ".(1,2),2(1,3),L9(0,6),o(2" MH ",3)",
      "5p(0,6),Alt,Gx(1,2)",
      "p(0,0),x(6,6)",
  };
  for (const char* t : textos) {
    const std::string codigo = Codigo(t);
    ASSERT_FALSE(codigo.empty()) << t;
    EXPECT_EQ(Codigo(Texto(codigo)), codigo) << t << " -> " << Texto(codigo);
  }
}

// Text -> code -> grid, on a week of 2 days of 3 hours (6 marks a day).
TEST_F(Rejillas, TextToGridForEveryKind) {
  Fijar(2, 3);
  const struct {
    const char* texto;
    int conMarcasHorario;
    const char* rejilla;
  } casos[] = {
      {"Lx(1,3)", 1, "..xxxx......"},
      {"p(" MH ",1)", 1, ".p.....p...."},
      {"Mz(0,1)", 1, "......zz...."},
      {"La(0,1)", 1, "aa.........."},
      {"La(0,1)", 0, "............"},
      {"d(2,3)", 1, "....dd....dd"},
      {"d(2,3)", 0, "............"},
      {"Mo(1,2)", 1, "........oo.."},
      {"2(0,3)", 1, "222222222222"},
      {"x(0,3),L.(1,2)", 1, "xx..xxxxxxxx"},  // a later item wins
      {"x(2,9)", 1, "....xx....xx"},
      {"B(2)", 1, "............"},
      {"2B(2)", 1, "............"},
      {"LI(1,2)M(2,3)", 1, "............"},
      {"Alt", 1, "............"},
      {"2x(0,1)", 1, "............"},  // a number of days paints nothing
      {"Vx(0,1)", 1, "............"},  // a day past the week
  };
  for (const auto& c : casos) {
    char rejilla[PosicionesSemana];
    std::memset(rejilla, '#', sizeof rejilla);
    std::memset(rejilla, '.', 12);
    char codigo[TamCodigoPreferencias];
    TextoAPreferencias(codigo, std::string_view(c.texto));
    AplicarPreferencias(rejilla, codigo, c.conMarcasHorario);
    EXPECT_EQ(std::string(rejilla, 12), c.rejilla) << c.texto;
    EXPECT_EQ(std::string(rejilla + 12, 268), std::string(268, '#')) << c.texto;
  }
}

TEST_F(Rejillas, EveryDayItemOnAFiveDayWeek) {
  char rejilla[PosicionesSemana];
  std::memset(rejilla, '.', sizeof rejilla);
  char codigo[TamCodigoPreferencias] = "@x05";
  AplicarPreferencias(rejilla, codigo, 0);
  for (int d = 0; d < 5; ++d)
    EXPECT_EQ(std::string(rejilla + d * 12, 12), "xxxxx.......") << d;
  EXPECT_EQ(rejilla[60], '.');
}

TEST_F(Rejillas, DamagedCodesStayInsideTheGrid) {
  Fijar(7, 20);
  struct {
    char rejilla[PosicionesSemana];
    char guarda[8];
  } r;
  std::memset(&r, '#', sizeof r);
  char codigo[TamCodigoPreferencias] = {};
  std::memcpy(codigo, "Hx0XGp0X@z/\x7f", 12);  // day past the week, full last day, wild bounds
  AplicarPreferencias(r.rejilla, codigo, 1);
  EXPECT_EQ(std::string(r.guarda, 8), std::string(8, '#'));
  EXPECT_EQ(r.rejilla[240], 'z');
  EXPECT_EQ(r.rejilla[279], 'z');
  EXPECT_EQ(r.rejilla[239], 'z');
  NumDias = 99;
  NumHoras = 99;
  std::memcpy(codigo, "@x0\x7f", 5);
  AplicarPreferencias(r.rejilla, codigo, 1);
  EXPECT_EQ(std::string(r.guarda, 8), std::string(8, '#'));
}

TEST_F(Rejillas, FundirPreferenciasByMode) {
  const struct {
    int modo;
    char destino, origen, esperado;
  } casos[] = {
      {0, 'x', 'p', 'x'}, {0, 'p', 'x', 'x'}, {0, '.', 'z', 'z'}, {0, 'z', '.', 'z'},
      {0, '.', 'a', '.'}, {0, '.', 'o', '.'}, {0, 'a', 'p', 'p'}, {0, '2', 'p', 'p'},
      {0, '.', '3', '.'},
      {1, '.', 'a', 'a'}, {1, 'd', 'a', 'a'}, {1, 'p', 'a', 'p'}, {1, 'a', 'd', 'd'},
      {1, '.', 'd', '.'}, {1, '.', 'o', 'o'}, {1, 'p', 'o', 'o'}, {1, 'x', 'o', 'x'},
      {1, '.', 'x', '.'},
      {2, '.', 'd', 'd'}, {2, 'a', 'd', 'a'}, {2, 'x', 'o', 'x'}, {2, 'p', 'o', 'o'},
      {2, '.', 'x', 'x'}, {2, '.', 'a', 'a'}, {2, 'd', 'a', 'a'}, {2, ' ', '.', '.'},
      {2, 'o', 'z', 'z'},
      {5, '.', 'x', '.'},
  };
  for (const auto& c : casos) {
    char destino[PosicionesSemana];
    char origen[PosicionesSemana];
    std::memset(destino, c.destino, sizeof destino);
    std::memset(origen, c.origen, sizeof origen);
    FundirPreferencias(destino, origen, c.modo);
    EXPECT_EQ(destino[0], c.esperado) << c.modo << " " << c.destino << " <- " << c.origen;
    EXPECT_EQ(destino[59], c.esperado);
    EXPECT_EQ(destino[60], c.destino) << "only the week in use";
  }
}

TEST_F(Rejillas, FundirCodigoPreferencias) {
  char rejilla[PosicionesSemana];
  std::memset(rejilla, '.', sizeof rejilla);
  char codigo[TamCodigoPreferencias] = {};
  TextoAPreferencias(codigo, std::string_view("p(0,3),Lx(0,1),La(1,2)"));
  FundirCodigoPreferencias(rejilla, codigo, 0);
  EXPECT_EQ(std::string(rejilla, 12), "xxpppp......");
  EXPECT_EQ(std::string(rejilla + 12, 12), "pppppp......");
  FundirCodigoPreferencias(rejilla, codigo, 1);
  EXPECT_EQ(std::string(rejilla, 12), "xxpppp......");  // "a" does not cover "p"
  std::memset(rejilla, '.', sizeof rejilla);
  FundirCodigoPreferencias(rejilla, codigo, 1);
  EXPECT_EQ(std::string(rejilla, 12), "..aa........");
  FundirCodigoPreferencias(rejilla, codigo, 0);
  EXPECT_EQ(std::string(rejilla, 12), "xxpppp......");  // stricter marks cover "a"
  std::memset(rejilla, '.', sizeof rejilla);
  TextoAPreferencias(codigo, std::string_view("a(0,1),x(4,5)"));
  FundirCodigoPreferencias(rejilla, codigo, 0);
  FundirCodigoPreferencias(rejilla, codigo, 1);
  EXPECT_EQ(std::string(rejilla, 12), "aa......xx..");
}

// A code that paints nothing (empty, only breaks or day counts, or only
// timetable marks where they are left out) merges as a neutral week does,
// in every mode and over every byte a cell may hold, within the week only.
TEST_F(Rejillas, ACodeThatPaintsNothingMergesANeutralWeek) {
  const struct {
    const char* texto;
    int modo;
  } casos[] = {{"", 0}, {"", 1}, {"", 2}, {"B(2),2x(0,1)", 0}, {"Alt", 2}, {"La(0,1)", 0},
               {"Dx(0,1)", 2}, {"", 5}};
  for (const auto& c : casos) {
    char codigo[TamCodigoPreferencias] = {};
    TextoAPreferencias(codigo, std::string_view(c.texto));
    char destino[PosicionesSemana], esperado[PosicionesSemana], neutra[PosicionesSemana];
    for (int k = 0; k < PosicionesSemana; ++k) destino[k] = static_cast<char>(k * 37 + 3);
    std::memcpy(esperado, destino, sizeof destino);
    std::memset(neutra, '.', sizeof neutra);
    FundirPreferencias(esperado, neutra, c.modo);
    FundirCodigoPreferencias(destino, codigo, c.modo);
    EXPECT_EQ(std::string(destino, sizeof destino), std::string(esperado, sizeof esperado))
        << '"' << c.texto << "\" mode " << c.modo;
  }
}

TEST(CapacidadAula, MinimumOverTheSpan) {
  const struct {
    const char* marcas;
    int primera, n, esperado;
  } casos[] = {
      {"32", 0, 2, 2}, {".", 0, 1, 1}, {"z", 0, 1, 0}, {"z3", 0, 2, 0}, {"3z", 0, 1, 3},
      {"#", 0, 1, 9},  {"9", 0, 1, 9}, {"8", 0, 1, 8}, {"1", 0, 1, 1}, {"a", 0, 1, 1},
      {"d", 0, 1, 1},  {"o", 0, 1, 1}, {"p", 0, 1, 1}, {"x", 0, 1, 1}, {"5", 0, 0, 9},
      {"5", 0, -3, 9},
  };
  for (const auto& c : casos) {
    char marcas[PosicionesSemana];
    std::memset(marcas, '#', sizeof marcas);
    std::memcpy(marcas, c.marcas, std::strlen(c.marcas));
    EXPECT_EQ(CapacidadAula(marcas, c.primera, c.n), c.esperado) << c.marcas;
  }
}

TEST(CapacidadAula, SpanStaysInsideTheGrid) {
  struct {
    char guarda0[8];
    char marcas[PosicionesSemana];
    char guarda1[8];
  } r;
  std::memset(&r, 'z', sizeof r);
  std::memset(r.marcas, '#', sizeof r.marcas);
  r.marcas[279] = '2';
  r.marcas[0] = '3';
  EXPECT_EQ(CapacidadAula(r.marcas, 278, 10), 2);
  EXPECT_EQ(CapacidadAula(r.marcas, -5, 6), 3);
  EXPECT_EQ(CapacidadAula(r.marcas, 400, 3), 9);
}

class PreferenciasDeLinea : public Semana {
 protected:
  void SetUp() override {
    Semana::SetUp();
    ASSERT_EQ(ReservarMemoria(), 1);  // resets the week to 5 x 6
    Fijar(2, 3);
    std::memset(rejilla_, '.', sizeof rejilla_);
  }
  void TearDown() override {
    LiberarMemoria();
    NumLineas = 0;
    Semana::TearDown();
  }
  static TLineaAsig& Linea(int i, int16_t ncon) {
    TLineaAsig& l = LineasAsig[i];
    l.Id = i;
    l.NCon = ncon;
    if (NumLineas <= i) NumLineas = i + 1;
    return l;
  }
  static void Codificar(char* codigo, const char* texto) {
    TextoAPreferencias(codigo, std::string_view(texto));
  }
  std::string Semana2() const { return std::string(rejilla_, 12); }
  char rejilla_[PosicionesSemana];
  plat::UiDePrueba ui_;
};

TEST_F(PreferenciasDeLinea, MergesLineAndItsEntities) {
  TLineaAsig& l = Linea(0, NINGUNO);
  l.Marcas[0] = 'p';
  Codificar(l.CodPref, "x(2" MH ",3)");  // position 5 of each day
  l.IdProf = 0;
  Profes[0].Marcas[6] = 'z';
  Codificar(Profes[0].CodPref, "Mp(" MH ",1)");
  l.IdGrupo = 1;
  Grupos[1].Marcas[2] = 'x';
  l.IdAula = INDETERMINADO;  // alternatives: no classroom constrains the line
  Aulas[0].Marcas[3] = 'z';
  PreferenciasLinea(l, rejilla_, 0);
  EXPECT_EQ(Semana2(), "p.x..xzp...x");
  l.IdAula = 0;
  PreferenciasLinea(l, rejilla_, 0);
  EXPECT_EQ(Semana2(), "p.xz.xzp...x");
}

TEST_F(PreferenciasDeLinea, TheLineCodeComesLast) {
  TLineaAsig& l = Linea(0, NINGUNO);
  Codificar(l.CodPref, "Ld(0,1)");
  l.IdProf = 2;
  Codificar(Profes[2].CodPref, "La(0,1)");
  // "d" only replaces "a" in mode 1: the line's code applied again wins.
  PreferenciasLinea(l, rejilla_, 1);
  EXPECT_EQ(Semana2(), "dd..........");
}

TEST_F(PreferenciasDeLinea, ConnectedLinesShareTheirPreferences) {
  Linea(0, 4).Marcas[1] = 'x';
  TLineaAsig& b = Linea(1, 4);
  b.IdGrupo = 0;
  Grupos[0].Marcas[7] = 'z';
  Linea(2, 9).Marcas[2] = 'z';
  Linea(3, NINGUNO).Marcas[3] = 'z';
  PreferenciasLinea(LineasAsig[0], rejilla_, 2);
  EXPECT_EQ(Semana2(), ".x.....z....");
  std::memset(rejilla_, '.', sizeof rejilla_);
  PreferenciasLinea(LineasAsig[3], rejilla_, 2);
  EXPECT_EQ(Semana2(), "...z........");
}

TEST_F(PreferenciasDeLinea, IgnoresIndicesOutsideTheArrays) {
  TLineaAsig& l = Linea(0, NINGUNO);
  l.IdProf = MaxProfes;
  l.IdGrupo = -7;
  l.IdAula = NINGUNO;
  PreferenciasLinea(l, rejilla_, 2);
  EXPECT_EQ(Semana2(), "............");
}

}  // namespace

}  // namespace prueba_preferencias
