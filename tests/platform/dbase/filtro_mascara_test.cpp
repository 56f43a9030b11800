// Filter expressions and picture masks.
#include <gtest/gtest.h>

#include "platform/dbase/Dbase.h"
#include "tests/TempDir.h"
#include "tests/NombresCasos.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_filtro_mascara {

using namespace plat::dbase;

namespace {

// Checks two separate abilities of the table engine, row filters and picture masks, against
// literal cases. The filter tests share a fixture that writes six rows into a new table in a
// temporary folder. A case is an expression and the ASIG codes it must leave in view, in record
// order, so changing one fixture row can change the answer of many cases. The mask tests need no
// table and pass a mask and a value straight to CumpleMascara or CompletarMascara. Both halves
// also feed in malformed text and expect EDatabaseError.
struct Linea {
  const char* asig;
  const char* prof;
  const char* aula0;
  const char* aula1;
  int aulan;
  int activ;
};

// Subject lines with the fields the structure filters use.
class FiltroTest : public ::testing::Test {
 protected:
  // Runs again before every test, so rows added by one test are not seen by the next. The table is
  // created from FieldDefs first and then opened, because rows are appended to an open table.
  void SetUp() override {
    t.DatabaseName = dir.ruta().string();
    t.TableName = "asig";
    t.FieldDefs = {{"ASIG", TFieldType::ftString, 10},  {"PROF", TFieldType::ftString, 10},
                   {"AULA0", TFieldType::ftString, 10}, {"AULA1", TFieldType::ftString, 10},
                   {"AULAN", TFieldType::ftSmallint},   {"ACTIV", TFieldType::ftFloat}};
    t.CreateTable();
    t.Open();
    // The rows differ where the cases need it: PEPE against pepe for letter case, O'NEIL for a
    // quote inside a value, a blank PROF in HIS, and ING with both rooms filled.
    const Linea lineas[] = {{"MAT", "PEPE", "A1", "", 3, 0},    {"LEN", "ANA", "A2", "", 4, 1},
                            {"ING", "*", "A1", "A2", 29998, 0}, {"FIS", "O'NEIL", "", "", 0, 1},
                            {"QUI", "pepe", "A1", "", 3, 0},    {"HIS", "", "", "A1", 3, 0}};
    for (const Linea& l : lineas) {
      t.Append();
      t.FieldByName("ASIG").SetAsString(l.asig);
      t.FieldByName("PROF").SetAsString(l.prof);
      t.FieldByName("AULA0").SetAsString(l.aula0);
      t.FieldByName("AULA1").SetAsString(l.aula1);
      // Zero is skipped so that AULAN stays blank in FIS, the row that AULAN='' must find. ACTIV
      // is written even when it is 0, so ACTIV=0 has rows to match.
      if (l.aulan) t.FieldByName("AULAN").SetAsInteger(l.aulan);
      t.FieldByName("ACTIV").SetAsInteger(l.activ);
      t.Post();
    }
  }
  // Walks the view as the current filter leaves it and ends with the cursor past the last row, so
  // a caller that needs a position must move again.
  std::vector<std::string> Filas() {
    std::vector<std::string> r;
    for (t.First(); !t.Eof(); t.Next()) r.push_back(t.FieldByName("ASIG").AsString());
    return r;
  }
  // Declared before the table because members are destroyed in reverse order: the table goes
  // first, while its folder object still exists.
  TempDir dir;
  TTable t;
};

struct CasoFiltro {
  std::string expresion;
  std::vector<std::string> filas;
};

class ExpresionTest : public FiltroTest, public ::testing::WithParamInterface<CasoFiltro> {};

TEST_P(ExpresionTest, SelectsTheRows) {
  t.SetFilter(GetParam().expresion);
  t.SetFiltered(true);
  EXPECT_EQ(Filas(), GetParam().filas) << GetParam().expresion;
  // The count has to follow the filter too: for PROF='PEPE' it is 1, not the six rows stored.
  EXPECT_EQ(t.RecordCount(), static_cast<int>(GetParam().filas.size()));
}

// Picks rows whose single room is `a`, whichever of the two columns holds it. For A1 that is MAT
// and QUI through AULA0 and HIS through AULA1; ING has A1 and A2, so it fails both halves.
std::string FiltroAula(const std::string& a) {
  return "((AULA0='" + a + "') AND (AULA1='')) OR ((AULA0='') AND (AULA1='" + a + "'))";
}

// AULAN is compared as a number even against quoted text, so '03' finds the rows holding 3.
// AULAN>3 gives LEN with 4 and ING with 29998 and leaves out the blank of FIS. Merely wrapped in
// quotes, the value X' OR PROF<>' would turn into a second condition matching every row with a
// teacher; quoted by CitarFiltro it matches none.
INSTANTIATE_TEST_SUITE_P(
    Expresiones, ExpresionTest,
    ::testing::Values(
        CasoFiltro{"PROF='PEPE'", {"MAT"}},  // case counts
        CasoFiltro{"PROF='*'", {"ING"}},     // "*" is the undetermined teacher, not a wildcard
        CasoFiltro{"PROF='####'", {}},
        CasoFiltro{"PROF=''", {"HIS"}},
        CasoFiltro{"PROF='PEPE' OR PROF='ANA'", {"MAT", "LEN"}},
        CasoFiltro{"prof='pepe' and AULA0='A1'", {"QUI"}},
        CasoFiltro{"AULA0='A1' AND (PROF='PEPE' OR PROF='*')", {"MAT", "ING"}},
        CasoFiltro{"AULA0='A1' AND PROF='PEPE' OR PROF='*'", {"MAT", "ING"}},
        CasoFiltro{FiltroAula("A1"), {"MAT", "QUI", "HIS"}},
        CasoFiltro{"AULAN='29998'", {"ING"}},  // a number against a quoted literal
        CasoFiltro{"AULAN=3", {"MAT", "QUI", "HIS"}},
        CasoFiltro{"AULAN='03'", {"MAT", "QUI", "HIS"}},
        CasoFiltro{"AULAN=''", {"FIS"}},
        CasoFiltro{"AULAN>3", {"LEN", "ING"}},
        CasoFiltro{"ACTIV='1'", {"LEN", "FIS"}},
        CasoFiltro{"NOT ACTIV='1'", {"MAT", "ING", "QUI", "HIS"}},
        CasoFiltro{"PROF<>'PEPE'", {"LEN", "ING", "FIS", "QUI", "HIS"}},
        CasoFiltro{"PROF='O''NEIL'", {"FIS"}},
        CasoFiltro{"PROF=" + CitarFiltro("O'NEIL"), {"FIS"}},
        // A value cannot widen the expression it is quoted into.
        CasoFiltro{"PROF=" + CitarFiltro("X' OR PROF<>'"), {}},
        CasoFiltro{"", {"MAT", "LEN", "ING", "FIS", "QUI", "HIS"}}),
    prueba::Nombrar([](const CasoFiltro& c) { return c.expresion.empty() ? std::string("vacia") : c.expresion; }));

TEST_F(FiltroTest, MalformedExpressionsAreRefusedAndTheOldFilterStays) {
  t.SetFilter("PROF='ANA'");
  t.SetFiltered(true);
  // Each text breaks in its own way: an open quote, an unknown field, a word against a number, a
  // missing operand, an open parenthesis, a missing operator, a spare parenthesis and a bare
  // question mark.
  for (const char* mala : {"PROF='ANA", "NOEXISTE='x'", "AULAN='tres'", "PROF='a' AND",
                           "(PROF='a'", "PROF 'a'", "PROF='a')", "PROF=?"}) {
    EXPECT_THROW(t.SetFilter(mala), EDatabaseError) << mala;
  }
  EXPECT_EQ(t.Filter(), "PROF='ANA'");
  // The rows are checked besides the text, since a refused filter could keep its old text and
  // still have changed the view.
  EXPECT_EQ(Filas(), std::vector<std::string>{"LEN"});
}

TEST_F(FiltroTest, FilterRecordCallbackAndSwitchingOff) {
  // Callback and text must both accept a row. ACTIV=0 alone gives MAT, ING, QUI and HIS; the
  // callback then drops HIS, whose AULA0 is blank.
  t.OnFilterRecord = [](TTable& x) { return x.FieldByName("AULA0").AsString() == "A1"; };
  t.SetFilter("ACTIV=0");
  t.SetFiltered(true);
  EXPECT_EQ(Filas(), (std::vector<std::string>{"MAT", "ING", "QUI"}));
  // Switching off suspends the callback as well as the text, which is why all six rows count
  // again.
  t.SetFiltered(false);
  EXPECT_EQ(t.RecordCount(), 6);
  // A filter text set while closed is used when the table opens.
  t.Close();
  // Left in place, the callback would refuse LEN, whose AULA0 is A2, and the next walk would be
  // empty.
  t.OnFilterRecord = nullptr;
  t.SetFilter("PROF='ANA'");
  t.SetFiltered(true);
  t.Open();
  EXPECT_EQ(Filas(), std::vector<std::string>{"LEN"});
  // A new row that does not pass the filter leaves the view when posted.
  t.Append();
  t.FieldByName("ASIG").SetAsString("NUEVA");
  t.FieldByName("PROF").SetAsString("OTRO");
  ASSERT_TRUE(t.Post());
  EXPECT_EQ(t.RecordCount(), 1);
}

// ---------------------------------------------------------------- masks

struct CasoMascara {
  const char* mascara;
  const char* valor;
  bool vale;
};

class MascaraTest : public ::testing::TestWithParam<CasoMascara> {};

TEST_P(MascaraTest, Matches) {
  EXPECT_EQ(CumpleMascara(GetParam().mascara, GetParam().valor), GetParam().vale)
      << GetParam().mascara << " / " << GetParam().valor;
}

// A macro rather than a constant, so that it joins the neighbouring literals at compile time.
// Being a literal of its own also ends the hex escape before any following digit.
#define MEDIA "\xBD"  // "½" in Windows-1252

// As the cases show, brackets enclose an optional part, commas separate alternatives, *3 repeats
// up to three times, a bare * has no such limit, and a semicolon makes the next character literal,
// so &&;## takes AB#1.
INSTANTIATE_TEST_SUITE_P(
    Mascaras, MascaraTest,
    ::testing::Values(
        CasoMascara{"#[#]:#[#]", "8:30", true}, CasoMascara{"#[#]:#[#]", "08:3", true},
        CasoMascara{"#[#]:#[#]", "830", false}, CasoMascara{"#[#]:#[#]", ":30", false},
        CasoMascara{"#[#]:#[#]", "8:305", false},
        CasoMascara{"#[#][#]", "1", true}, CasoMascara{"#[#][#]", "123", true},
        CasoMascara{"#[#][#]", "1234", false}, CasoMascara{"#[#][#]", "1a", false},
        CasoMascara{"#[#][#]", "", true},  // a blank field is not checked
        CasoMascara{"*3[#," MEDIA "]", MEDIA, true},
        CasoMascara{"*3[#," MEDIA "]", "12" MEDIA, true},
        CasoMascara{"*3[#," MEDIA "]", "1234", false},
        CasoMascara{"*3[#," MEDIA "]", "1.5", false},
        CasoMascara{"*28[#," MEDIA ",.]", "2.2.1" MEDIA, true},
        CasoMascara{"*28[#," MEDIA ",.]", "1111111111111111111111111111", true},
        CasoMascara{"*28[#," MEDIA ",.]", "11111111111111111111111111111", false},
        // A long refused value must not take exponential time.
        CasoMascara{"*28[#," MEDIA ",.]", "1.1.1.1.1.1.1.1.1.1.1.1.1.x", false},
        CasoMascara{"*28[#,(,)," MEDIA ",.]", "(2.2)1", true},
        CasoMascara{"*28[#,(,)," MEDIA ",.]", "(2-2)", false},
        CasoMascara{"*14[#," MEDIA ",.]", "11111111111111", true},
        CasoMascara{"*14[#," MEDIA ",.]", "111111111111111", false},
        CasoMascara{"{ ,#}", " ", true}, CasoMascara{"{ ,#}", "7", true},
        CasoMascara{"{ ,#}", "77", false}, CasoMascara{"{ ,#}", "a", false},
        CasoMascara{"*#", "123456", true}, CasoMascara{"&&;##", "AB#1", true},
        CasoMascara{"?@!", "a-Z", true}),
    prueba::Nombrar([](const CasoMascara& c) { return std::string(c.valor) + (c.vale ? " vale" : " no vale"); }));

// Digits typed without the mask's fixed characters are filled in as a
// picture fills them; what cannot fit comes back as typed.
TEST(MascaraTest, TypedDigitsGetTheFixedCharactersTheyLeaveOut) {
  // 800 must become 8:00 and not 80:0, so filling cannot simply give the first optional digit
  // whatever comes next. 8h and 08000 fit in no way and come back unchanged.
  const struct {
    const char* mascara;
    const char* tecleado;
    const char* guardado;
  } casos[] = {{"#[#]:#[#]", "0800", "08:00"},     {"#[#]:#[#]", "800", "8:00"},
               {"#[#]:#[#]", "1230", "12:30"},     {"#[#]:#[#]", "08:00", "08:00"},
               {"#[#]:#[#]", "8h", "8h"},          {"#[#]:#[#]", "08000", "08000"},
               {"#[#]:#[#]", "", ""},              {"&&;##", "AB1", "AB#1"},
               {"#[#][#]", "1234", "1234"},        {"#[#][#]", "60", "60"},
               {"*3[#," MEDIA "]", "2" MEDIA, "2" MEDIA},
               {"*28[#," MEDIA ",.]", "1.1.x", "1.1.x"}};
  for (const auto& c : casos)
    EXPECT_EQ(CompletarMascara(c.mascara, c.tecleado), c.guardado) << c.mascara << " / " << c.tecleado;
  // A broken mask is an error here, unlike a value that does not fit, which is returned as typed.
  EXPECT_THROW(CompletarMascara("[#", "1"), EDatabaseError);
}

TEST(MascaraErrorTest, MalformedMasksAreErrors) {
  // The four are cut short at different points: inside brackets, inside braces, after a semicolon
  // with nothing to make literal, and after a repeat with nothing to repeat.
  for (const char* m : {"[#", "{#,", "#;", "*"}) EXPECT_THROW(CumpleMascara(m, "1"), EDatabaseError) << m;
}

}  // namespace

}  // namespace prueba_filtro_mascara
