// Tables: cursors, indexes, bookmarks, events, shared files, databases and
// table management.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>

#include "platform/dbase/Dbase.h"
#include "platform/files/Archivos.h"
#include "tests/LocaleDelProceso.h"
#include "tests/TempDir.h"
#include "tests/NombresCasos.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_tabla {

using namespace plat::dbase;
namespace fs = std::filesystem;

namespace {

// Exercises TTable as its users do: index order and searches, cursor moves, bookmarks, field
// access, events, several objects on one file, change links and the management of table files.
// Most tests use a fixture with an open, empty table of groups and fill it from kGrupos, whose
// stored order differs from the order of its indexes, so a wrong walk shows at once. The later
// tests build their own folders and tables. The last ones make writes fail and check which tables
// are then kept in memory and when they reach the disk. Expected values depend on the six rows and
// on their order.
struct Grupo {
  int n;
  const char* abrev;
  const char* turno;
  const char* nivel;
  const char* curso;
  const char* grupo;
};

// Groups as the groups tab keeps them.
class TablaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.DatabaseName = dir.ruta().string();
    t.TableName = "grup";
    t.FieldDefs = {{"N", TFieldType::ftFloat},        {"ID", TFieldType::ftFloat},
                   {"ABREV", TFieldType::ftString, 10}, {"TURNO", TFieldType::ftString, 1},
                   {"NIVEL", TFieldType::ftString, 5},  {"CURSO", TFieldType::ftString, 3},
                   {"GRUPO", TFieldType::ftString, 1},  {"MAXALUM", TFieldType::ftFloat}};
    // N and ABREV index one field each. TNCG joins four fields of widths 1, 5, 3 and 1 into a key
    // of ten characters, and its searches must allow for the padding between them.
    t.IndexDefs = {{"N", "N"}, {"ABREV", "ABREV"}, {"TNCG", "TURNO+NIVEL+CURSO+GRUPO"}};
    t.CreateTable();
    t.Open();
  }
  // An ASSERT that fails here leaves this function but not the test that called it. ID and MAXALUM
  // stay blank.
  void Llenar(const std::vector<Grupo>& filas) {
    for (const Grupo& g : filas) {
      ASSERT_TRUE(t.Append());
      t.FieldByName("N").SetAsInteger(g.n);
      t.FieldByName("ABREV").SetAsString(g.abrev);
      t.FieldByName("TURNO").SetAsString(g.turno);
      t.FieldByName("NIVEL").SetAsString(g.nivel);
      t.FieldByName("CURSO").SetAsString(g.curso);
      t.FieldByName("GRUPO").SetAsString(g.grupo);
      ASSERT_TRUE(t.Post());
    }
  }
  // Starts at the first row and leaves the cursor at the end of the table, so callers must move
  // again before using the current row.
  static std::vector<std::string> Recorrer(TTable& tabla, const char* campo = "ABREV") {
    std::vector<std::string> r;
    for (tabla.First(); !tabla.Eof(); tabla.Next()) r.push_back(tabla.FieldByName(campo).AsString());
    return r;
  }
  TempDir dir;
  TTable t;
};

// Stored in no index order. Three rows share N 20, and 1ESOA and OTRO share a whole TNCG key, so
// the order of ties can be checked.
const std::vector<Grupo> kGrupos = {
    {30, "2ESOB", "M", "2ESO", "", "B"}, {10, "1ESOA", "M", "1ESO", "", "A"},
    {20, "1BACH", "T", "1BCH", "", "A"}, {20, "1ESOB", "M", "1ESO", "", "B"},
    {5, "2ESOA", "M", "2ESO", "", "A"},  {20, "OTRO", "M", "1ESO", "", "A"}};

// ---------------------------------------------------------------- indexes

struct CasoIndice {
  const char* indice;
  std::vector<std::string> orden;
};

// none
class IndiceTest : public TablaTest, public ::testing::WithParamInterface<CasoIndice> {};

TEST_P(IndiceTest, WalksInTheIndexOrderWithTiesInRecordOrder) {
  Llenar(kGrupos);
  t.SetIndexName(GetParam().indice);
  EXPECT_EQ(Recorrer(t), GetParam().orden);
}

// TURNO+GRUPO is not among IndexDefs: a list of field names joined with + serves as an index too.
// Its key MA is shared by records 2, 5 and 6, which must come as 1ESOA, 2ESOA and OTRO. The name
// abrev in small letters must find the index ABREV.
INSTANTIATE_TEST_SUITE_P(
    Orden, IndiceTest,
    ::testing::Values(
        CasoIndice{"", {"2ESOB", "1ESOA", "1BACH", "1ESOB", "2ESOA", "OTRO"}},
        // N 20 three times: physical order among them.
        CasoIndice{"N", {"2ESOA", "1ESOA", "1BACH", "1ESOB", "OTRO", "2ESOB"}},
        CasoIndice{"abrev", {"1BACH", "1ESOA", "1ESOB", "2ESOA", "2ESOB", "OTRO"}},
        // 1ESOA and OTRO share the key M1ESO A.
        CasoIndice{"TNCG", {"1ESOA", "OTRO", "1ESOB", "2ESOA", "2ESOB", "1BACH"}},
        CasoIndice{"TURNO+GRUPO", {"1ESOA", "2ESOA", "OTRO", "2ESOB", "1ESOB", "1BACH"}}),
    [](const auto& i) {
      std::string n = i.param.indice;
      // Test names may hold letters, digits and underscores, so the plus sign is replaced, and the
      // empty index name needs a word of its own.
      std::replace(n.begin(), n.end(), '+', '_');
      return n.empty() ? std::string("Fisico") : n;
    });

TEST_F(TablaTest, UnknownIndexIsRefusedAndTheOldOneStays) {
  Llenar(kGrupos);
  t.SetIndexName("ABREV");
  EXPECT_THROW(t.SetIndexName("NOEXISTE"), EDatabaseError);
  EXPECT_EQ(t.IndexName(), "ABREV");
  // The walk is checked besides the name: 1BACH comes first by ABREV, while the stored order would
  // start with 2ESOB.
  EXPECT_EQ(Recorrer(t).front(), "1BACH");
}

struct CasoBusqueda {
  const char* indice;
  std::vector<TValor> clave;
  bool encontrado;
  const char* abrev;  // the row found (or the row the cursor stays on)
};

class FindKeyTest : public TablaTest, public ::testing::WithParamInterface<CasoBusqueda> {};

TEST_P(FindKeyTest, FindsTheFirstRowOfTheKey) {
  Llenar(kGrupos);
  t.SetIndexName(GetParam().indice);
  // Starting from the last row makes a failed search visible, since the cursor must stay there: on
  // OTRO by ABREV, on 2ESOB by N, on 1BACH by TNCG.
  t.Last();
  EXPECT_EQ(t.FindKey(GetParam().clave), GetParam().encontrado);
  EXPECT_EQ(t.FieldByName("ABREV").AsString(), GetParam().abrev);
}

// A key is either one value per field or one text for the whole key. In M1ESO    A the four blanks
// are one that pads NIVEL to 5 and three for the empty CURSO. Searching 20 must give 1BACH, the
// earliest stored of the three rows with that number.
INSTANTIATE_TEST_SUITE_P(
    Claves, FindKeyTest,
    ::testing::Values(CasoBusqueda{"ABREV", {"1ESOB"}, true, "1ESOB"},
                      CasoBusqueda{"ABREV", {"1ESO"}, false, "OTRO"},  // not a prefix search
                      CasoBusqueda{"N", {20}, true, "1BACH"},
                      CasoBusqueda{"N", {"20"}, true, "1BACH"},
                      CasoBusqueda{"N", {21}, false, "2ESOB"},
                      CasoBusqueda{"TNCG", {"M1ESO    A"}, true, "1ESOA"},
                      CasoBusqueda{"TNCG", {"M", "2ESO", "", "B"}, true, "2ESOB"},
                      CasoBusqueda{"TNCG", {"T", "1BCH"}, true, "1BACH"},  // leading fields only
                      CasoBusqueda{"TNCG", {"X"}, false, "1BACH"}),
    prueba::Nombrar([](const CasoBusqueda& c) { return std::string(c.indice) + (c.encontrado ? " " : " no ") + c.abrev; }));

TEST_F(TablaTest, FindKeyWithoutAnIndexIsAnError) {
  Llenar(kGrupos);
  // Without an index there is no key to compare, so this is an error and not just a false result.
  EXPECT_THROW(t.FindKey({"1ESOA"}), EDatabaseError);
}

TEST_F(TablaTest, FindNearestAndRanges) {
  Llenar(kGrupos);
  t.SetIndexName("ABREV");
  // No key equals 1Z. It sorts after 1ESOB and before 2ESOA, so the cursor goes to the next
  // greater key.
  t.FindNearest({"1Z"});
  EXPECT_EQ(t.FieldByName("ABREV").AsString(), "2ESOA");
  t.SetIndexName("N");
  // Both ends belong to the range, so equal ends give exactly the three rows with 20.
  t.SetRange({20}, {20});
  EXPECT_EQ(t.RecordCount(), 3);
  EXPECT_EQ(Recorrer(t), (std::vector<std::string>{"1BACH", "1ESOB", "OTRO"}));
  // Neither end exists as a key: the range takes 10 and the three 20s and leaves out 5 and 30.
  t.SetRange({6}, {25});
  EXPECT_EQ(Recorrer(t), (std::vector<std::string>{"1ESOA", "1BACH", "1ESOB", "OTRO"}));
  // A row edited out of the range leaves the view.
  t.First();
  t.Edit();
  // The first row in range is 1ESOA with 10. At 99 it falls beyond 25, so four rows become three.
  t.FieldByName("N").SetAsInteger(99);
  ASSERT_TRUE(t.Post());
  EXPECT_EQ(t.RecordCount(), 3);
  t.CancelRange();
  EXPECT_EQ(t.RecordCount(), 6);
}

// Rewriting the key of the index being walked: every row exactly once.
struct CasoReescritura {
  // One walk: the numbers the rows start with, and a function that gives the new number from the
  // step and the row count.
  const char* nombre;
  std::vector<int> inicial;
  int (*nuevo)(int paso, int total);
};

class ReescrituraTest : public TablaTest,
                        public ::testing::WithParamInterface<CasoReescritura> {};

TEST_P(ReescrituraTest, NeitherLosesNorRepeatsRows) {
  const auto& c = GetParam();
  for (std::size_t i = 0; i < c.inicial.size(); ++i) {
    ASSERT_TRUE(t.Append());
    t.FieldByName("N").SetAsInteger(c.inicial[i]);
    // ID keeps the position at which the row was added. It identifies the row once N, the key
    // being walked, has been overwritten.
    t.FieldByName("ID").SetAsInteger(static_cast<long>(i));
    ASSERT_TRUE(t.Post());
  }
  t.SetIndexName("N");
  std::vector<long> vistos;
  const int total = static_cast<int>(c.inicial.size());
  int paso = 0;
  for (t.First(); !t.Eof(); t.Next()) {
    // Noted before the edit, so the list holds the rows in the order the cursor reached them.
    vistos.push_back(t.FieldByName("ID").AsInteger());
    t.Edit();
    // Posting can move the row to another place in the index. Next must still go on to a row not
    // yet visited, wherever this one has landed.
    t.FieldByName("N").SetAsInteger(c.nuevo(paso++, total));
    ASSERT_TRUE(t.Post());
  }
  std::vector<long> ordenados = vistos;
  std::sort(ordenados.begin(), ordenados.end());
  std::vector<long> todos(c.inicial.size());
  for (std::size_t i = 0; i < todos.size(); ++i) todos[i] = static_cast<long>(i);
  // The sorted list must be exactly 0 to n - 1: a lost row leaves a gap and a repeated one makes
  // the list longer.
  EXPECT_EQ(ordenados, todos);
  // Back at the first row the index has its true order again.
  std::vector<std::string> n = Recorrer(t, "N");
  std::vector<long> numeros;
  // Compared as numbers, because as text 10 would sort before 9.
  for (const auto& s : n) numeros.push_back(std::stol(s));
  EXPECT_TRUE(std::is_sorted(numeros.begin(), numeros.end()));
}

// PushToTheEnd sends each row behind those still to come, where a plain walk would meet it again.
// JumpAhead writes 3, 5, 7 and so on, landing among unvisited rows at first. Ties alternates 9 and
// 0, throwing rows to both ends, and AllEqual leaves no key to tell rows apart.
INSTANTIATE_TEST_SUITE_P(
    Recorridos, ReescrituraTest,
    ::testing::Values(
        CasoReescritura{"Renumber", {10, 20, 30, 40, 50}, [](int p, int) { return p + 1; }},
        CasoReescritura{"PushToTheEnd", {1, 2, 3, 4, 5}, [](int p, int) { return 100 + p; }},
        CasoReescritura{"Reverse", {1, 2, 3, 4, 5}, [](int p, int n) { return n - p; }},
        CasoReescritura{"AllEqual", {3, 1, 2, 5, 4}, [](int, int) { return 7; }},
        CasoReescritura{"Ties", {2, 2, 2, 1, 1}, [](int p, int) { return p % 2 ? 0 : 9; }},
        CasoReescritura{"JumpAhead", {1, 2, 3, 4, 5, 6}, [](int p, int) { return 2 * p + 3; }}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(TablaTest, RenumberingThroughTheScratchIndexKeepsTheWalkedOrder) {
  Llenar(kGrupos);
  t.SetIndexName("ABREV");
  int k = 0;
  for (t.First(); !t.Eof(); t.Next()) {
    t.Edit();
    // The walk goes by ABREV and the write goes to ID, so the order being walked does not shift.
    // ID ends up holding 1 to 6 in ABREV order.
    t.FieldByName("ID").SetAsInteger(++k);  // the scratch number
    ASSERT_TRUE(t.Post());
  }
  t.SetIndexName("ID");
  for (t.First(); !t.Eof(); t.Next()) {
    t.Edit();
    // In this second walk the index is on ID while N is overwritten, so again the walked key stays
    // still.
    t.FieldByName("N").SetAsInteger(t.FieldByName("ID").AsInteger());
    ASSERT_TRUE(t.Post());
  }
  t.SetIndexName("N");
  EXPECT_EQ(Recorrer(t), (std::vector<std::string>{"1BACH", "1ESOA", "1ESOB", "2ESOA", "2ESOB",
                                                   "OTRO"}));
  EXPECT_EQ(Recorrer(t, "N"), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
}

// ---------------------------------------------------------------- cursor

TEST_F(TablaTest, EmptyTableIsAtBothEnds) {
  EXPECT_TRUE(t.IsEmpty());
  EXPECT_TRUE(t.Bof());
  EXPECT_TRUE(t.Eof());
  // Rows are numbered from 1, so 0 means that there is no current row.
  EXPECT_EQ(t.RecNo(), 0);
  // Reading a field with no current row gives empty text, whereas deleting with none is an error.
  EXPECT_EQ(t.FieldByName("ABREV").AsString(), "");
  EXPECT_THROW(t.Delete(), EDatabaseError);
}

TEST_F(TablaTest, NavigationSetsBofEofAndRecNo) {
  Llenar(kGrupos);
  t.SetIndexName("ABREV");
  t.First();
  EXPECT_TRUE(t.Bof());
  EXPECT_FALSE(t.Eof());
  EXPECT_EQ(t.RecNo(), 1);
  // MoveBy returns how many rows it really moved: 3 here, from row 1 to row 4.
  EXPECT_EQ(t.MoveBy(3), 3);
  EXPECT_EQ(t.FieldByName("ABREV").AsString(), "2ESOA");
  EXPECT_EQ(t.RecNo(), 4);
  // Two rows remain after row 4, so the result is 2. Running past the end sets Eof and leaves the
  // cursor on the last row, which can still be read.
  EXPECT_EQ(t.MoveBy(10), 2);
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.FieldByName("ABREV").AsString(), "OTRO");
  t.Prior();
  EXPECT_FALSE(t.Eof());
  // Prior went back to row 5, so four steps up reach the first row and the result is -4.
  EXPECT_EQ(t.MoveBy(-10), -4);
  EXPECT_TRUE(t.Bof());
  // Counts in the current index order: row 2 by ABREV is 1ESOA, which is also stored second.
  t.SetRecNo(2);
  EXPECT_EQ(t.FieldByName("ABREV").AsString(), "1ESOA");
  t.Last();
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.RecordCount(), 6);
}

TEST_F(TablaTest, BookmarksSurviveIndexChangesAndOtherRowsDeleted) {
  Llenar(kGrupos);
  t.SetIndexName("ABREV");
  ASSERT_TRUE(t.FindKey({"2ESOA"}));
  // Taken under one index and used under another further down, so it has to name the row itself
  // and not its position in the order.
  const TBookmark b = t.GetBookmark();
  t.SetIndexName("TNCG");
  t.First();
  ASSERT_TRUE(t.FindKey({"M1ESO    B"}));
  const TBookmark borrada = t.GetBookmark();
  ASSERT_TRUE(t.Delete());
  EXPECT_TRUE(t.BookmarkValid(b));
  EXPECT_FALSE(t.BookmarkValid(borrada));
  // A bookmark of a deleted row is refused with false, without an exception.
  EXPECT_FALSE(t.GotoBookmark(borrada));
  ASSERT_TRUE(t.GotoBookmark(b));
  EXPECT_EQ(t.FieldByName("ABREV").AsString(), "2ESOA");
  // A bookmark names the row in every table object on the file.
  TTable otra;
  otra.DatabaseName = t.DatabaseName;
  // The same file under a name in capitals and with its extension must lead to the same table.
  otra.TableName = "GRUP.DBF";
  otra.Open();
  ASSERT_TRUE(otra.GotoBookmark(b));
  EXPECT_EQ(otra.FieldByName("ABREV").AsString(), "2ESOA");
  {
    // Remembers the position of `otra` and puts it back when the block ends, which undoes the move
    // to the last row.
    TPosicionGuardada guarda(otra);
    otra.Last();
  }
  EXPECT_EQ(otra.FieldByName("ABREV").AsString(), "2ESOA");
}

TEST_F(TablaTest, DeletingInsideAWalkVisitsEveryOtherRow) {
  Llenar(kGrupos);
  t.SetIndexName("ABREV");
  std::vector<std::string> quedan;
  t.First();
  while (!t.Eof()) {
    if (t.FieldByName("TURNO").AsString() == "M" && t.FieldByName("GRUPO").AsString() == "A") {
      // No Next in this branch: after a delete the cursor is already on the following row, and
      // moving again would skip it. The last delete takes OTRO, the final row, and must set Eof,
      // or the walk would meet 2ESOB a second time.
      ASSERT_TRUE(t.Delete());
    } else {
      quedan.push_back(t.FieldByName("ABREV").AsString());
      t.Next();
    }
  }
  EXPECT_EQ(quedan, (std::vector<std::string>{"1BACH", "1ESOB", "2ESOB"}));
  EXPECT_EQ(Recorrer(t), quedan);
}

// ---------------------------------------------------------------- fields

TEST_F(TablaTest, FieldsReadAndWriteWithinTheirWidth) {
  ASSERT_TRUE(t.Append());
  EXPECT_EQ(t.State(), TDataSetState::dsInsert);
  // Cut to the width of 10 it is DEMASIADO and a blank. The blank counts as padding, so the text
  // read back has nine characters.
  t.FieldByName("ABREV").SetAsString("DEMASIADO LARGO");
  t.Fields(1).SetAsFloat(3.25);
  t.FieldByName("TURNO").SetAsString("  ");
  // Refused values must not leave traces: the row stays in editing, the later Post succeeds and N
  // is still null.
  EXPECT_THROW(t.FieldByName("N").SetAsString("doce"), EDatabaseError);
  EXPECT_THROW(t.FieldByName("N").SetAsFloat(1e30), EDatabaseError);
  EXPECT_THROW(t.FieldByName("NOEXISTE"), EDatabaseError);
  // FindField answers an unknown name with a null pointer, where FieldByName throws.
  EXPECT_EQ(t.FindField("noexiste"), nullptr);
  ASSERT_TRUE(t.Post());
  EXPECT_EQ(t.FieldByName("ABREV").AsString(), "DEMASIADO");
  EXPECT_DOUBLE_EQ(t.FieldByName("ID").AsFloat(), 3.25);
  // Read as an integer, 3.25 loses its fraction, while the text keeps the number as entered.
  EXPECT_EQ(t.FieldByName("ID").AsInteger(), 3);
  EXPECT_EQ(t.FieldByName("ID").AsString(), "3.25");
  EXPECT_TRUE(t.FieldByName("TURNO").IsNull());
  EXPECT_TRUE(t.FieldByName("N").IsNull());
  EXPECT_THROW(t.FieldByName("ABREV").SetAsString("x"), EDatabaseError);  // browsing
}

// Under a locale whose numbers take a decimal comma (Qt sets the process
// locale from the user's environment) the file keeps the point, and numbers
// and filters read as before.
TEST_F(TablaTest, NumbersKeepTheirPointWhateverTheProcessLocale) {
  LocaleDelProceso locale("de_DE.UTF-8");
  // Where the system lacks this locale the test is skipped, since numbers would keep their point
  // anyway and nothing would be proved.
  if (!locale.activo()) GTEST_SKIP() << "de_DE.UTF-8 cannot be set on this machine";
  char coma[16];
  std::snprintf(coma, sizeof coma, "%.2f", 3.25);
  ASSERT_STREQ(coma, "3,25");  // the C library follows it
  ASSERT_TRUE(t.Append());
  t.FieldByName("ABREV").SetAsString("X");
  t.Fields(1).SetAsFloat(3.25);
  ASSERT_TRUE(t.Post());
  EXPECT_DOUBLE_EQ(t.FieldByName("ID").AsFloat(), 3.25);
  EXPECT_EQ(t.FieldByName("ID").AsString(), "3.25");
  // Closing writes the file, so its raw bytes can be searched for either spelling of the number.
  t.Close();
  std::string bytes;
  ASSERT_TRUE(plat::LeerArchivo(dir.ruta() / "grup.dbf", bytes));
  EXPECT_EQ(bytes.find("3,25"), std::string::npos);
  EXPECT_NE(bytes.find("3.25"), std::string::npos);
  t.Open();
  t.Last();
  EXPECT_DOUBLE_EQ(t.FieldByName("ID").AsFloat(), 3.25);
  // The point inside the filter text must be understood as well: under this locale the C library
  // functions would stop reading at it.
  t.SetFilter("ID = 3.25");
  t.SetFiltered(true);
  t.First();
  ASSERT_FALSE(t.Eof());
  EXPECT_EQ(t.FieldByName("ABREV").AsString(), "X");
}

TEST_F(TablaTest, PresentationIsKeptAcrossCloseAndOpen) {
  // Used only until Close. After reopening, the fields are looked up by name again instead of
  // through this reference.
  TField& f = t.FieldByName("MAXALUM");
  EXPECT_EQ(f.DisplayLabel(), "MAXALUM");
  EXPECT_EQ(f.DisplayWidth(), 20);
  f.SetDisplayLabel("Max~Alumnos");
  f.SetVisible(false);
  // Reaches the same settings by field name, here in small letters; the width set is what
  // DisplayWidth returns after reopening.
  t.Presentacion("abrev").ancho = 4;
  t.Close();
  t.Open();
  EXPECT_EQ(t.FieldByName("MAXALUM").DisplayLabel(), "Max~Alumnos");
  EXPECT_FALSE(t.FieldByName("MAXALUM").Visible());
  EXPECT_TRUE(t.FieldByName("N").Visible());
  EXPECT_EQ(t.FieldByName("ABREV").DisplayWidth(), 4);
  // The tilde splits a title into two parts, and a title without one has an empty second part.
  EXPECT_EQ(DividirTitulo("Max~Alumnos"), (std::pair<std::string, std::string>{"Max", "Alumnos"}));
  EXPECT_EQ(DividirTitulo("Abrev").second, "");
}

// ---------------------------------------------------------------- events

TEST_F(TablaTest, NewRecordGivesDefaultsThatAMoveDropsUntouched) {
  Llenar(kGrupos);
  int nuevos = 0;
  t.OnNewRecord = [&](TTable& x) {
    ++nuevos;
    // The row being created is not counted yet: with six rows the handler gives it number 7.
    x.FieldByName("N").SetAsInteger(x.RecordCount() + 1);
    x.FieldByName("ABREV").SetAsString(".");
  };
  ASSERT_TRUE(t.Append());
  EXPECT_EQ(nuevos, 1);
  EXPECT_EQ(t.FieldByName("N").AsInteger(), 7);
  // Values set by the handler do not count as typing, which is what lets the next move drop the
  // row.
  EXPECT_FALSE(t.Modified());
  t.First();  // untouched: dropped
  EXPECT_EQ(t.RecordCount(), 6);
  ASSERT_TRUE(t.Append());
  t.FieldByName("GRUPO").SetAsString("C");
  t.First();  // typed into: posted
  EXPECT_EQ(t.RecordCount(), 7);
}

// One event handler under test: `preparar` installs it and counts its calls, and `operacion`
// triggers it. The remaining members give the row count and the state expected afterwards.
struct CasoAbort {
  const char* nombre;
  void (*preparar)(TTable& t, int& llamadas);
  bool (*operacion)(TTable& t);
  int filasDespues;
  TDataSetState estadoDespues;
};

// Two ways of stopping are covered: calling Abort, and moving off or posting the row from inside
// its own event. Cases that end with 7 rows have stored the new row; those with 6 have left the
// table as it was.
const CasoAbort kAborts[] = {
    {"NewRecordAborts",
     [](TTable& t, int& n) { t.OnNewRecord = [&n](TTable&) { ++n; Abort(); }; },
     [](TTable& t) { return t.Append(); }, 6, TDataSetState::dsBrowse},
    {"NewRecordMovesAway",
     [](TTable& t, int& n) { t.OnNewRecord = [&n](TTable& x) { ++n; x.First(); }; },
     [](TTable& t) { return t.Insert(); }, 6, TDataSetState::dsBrowse},
    {"NewRecordPostsItself",
     [](TTable& t, int& n) {
       t.OnNewRecord = [&n](TTable& x) {
         ++n;
         x.FieldByName("ABREV").SetAsString("AUTO");
         // The handler finishes the row on its own, so Append returns with the table in browse
         // state and must not treat the row as still being inserted.
         x.Post();
       };
     },
     [](TTable& t) { return t.Append(); }, 7, TDataSetState::dsBrowse},
    {"NewRecordPostsAndEditsAgain",
     [](TTable& t, int& n) {
       t.OnNewRecord = [&n](TTable& x) {
         ++n;
         x.FieldByName("ABREV").SetAsString("AUTO");
         x.Post();
         // The posted row is put back into editing by the handler, and Append must leave that
         // state alone.
         x.Edit();
       };
     },
     [](TTable& t) { return t.Append(); }, 7, TDataSetState::dsEdit},
    {"BeforeInsertAborts",
     [](TTable& t, int& n) {
       t.BeforeInsert = [&n](TTable&) { ++n; Abort(); };
       // Adds 100 so that a single call would spoil the expected count of 1.
       t.OnNewRecord = [&n](TTable&) { n += 100; };  // never reached
     },
     [](TTable& t) { return t.Insert(); }, 6, TDataSetState::dsBrowse},
    {"BeforePostAborts",
     [](TTable& t, int& n) { t.BeforePost = [&n](TTable&) { ++n; Abort(); }; },
     [](TTable& t) {
       t.Edit();
       t.FieldByName("ABREV").SetAsString("CAMBIO");
       // The refused Post returns false and leaves the row in editing with CAMBIO still unsaved.
       return t.Post();
     },
     6, TDataSetState::dsEdit},
    {"BeforeDeleteAborts",
     [](TTable& t, int& n) { t.BeforeDelete = [&n](TTable&) { ++n; Abort(); }; },
     [](TTable& t) { return t.Delete(); }, 6, TDataSetState::dsBrowse},
};

class AbortTest : public TablaTest, public ::testing::WithParamInterface<CasoAbort> {};

TEST_P(AbortTest, TheEventDecides) {
  Llenar(kGrupos);
  const auto& c = GetParam();
  int llamadas = 0;
  c.preparar(t, llamadas);
  const bool hecho = c.operacion(t);
  EXPECT_EQ(llamadas, 1);
  // The result must say whether the row was stored, which among these cases means seven rows at
  // the end.
  EXPECT_EQ(hecho, c.filasDespues == 7);
  EXPECT_EQ(t.State(), c.estadoDespues);
  EXPECT_EQ(t.RecordCount(), c.filasDespues);
  // Dropped before the walk, so that the rows read below are the stored ones and not a pending
  // edit.
  if (c.estadoDespues == TDataSetState::dsEdit) t.Cancel();
  EXPECT_EQ(Recorrer(t).size(), static_cast<std::size_t>(c.filasDespues));
  // Nothing was changed behind the refusal.
  const std::vector<std::string> filas = Recorrer(t);
  EXPECT_EQ(std::count(filas.begin(), filas.end(), "CAMBIO"), 0);
}

INSTANTIATE_TEST_SUITE_P(Eventos, AbortTest, ::testing::ValuesIn(kAborts),
                         [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(TablaTest, DeleteEventsAndScrollAndDataChange) {
  Llenar(kGrupos);
  std::vector<std::string> log;
  t.BeforeDelete = [&](TTable& x) { log.push_back("before " + x.FieldByName("ABREV").AsString()); };
  t.AfterDelete = [&](TTable&) { log.push_back("after"); };
  t.AfterScroll = [&](TTable&) { log.push_back("scroll"); };
  t.OnDataChange = [&](TTable&, TField* f) {
    // A null field means that the whole row changed; otherwise just the named field did.
    log.push_back(f ? "change " + f->FieldName() : "change row");
  };
  t.First();
  ASSERT_TRUE(t.Delete());
  // The first pair comes from First. BeforeDelete still sees the row 2ESOB, and the second pair,
  // for the row that takes its place, comes after AfterDelete.
  EXPECT_EQ(log, (std::vector<std::string>{"scroll", "change row", "before 2ESOB", "after",
                                           "scroll", "change row"}));
  log.clear();
  // Edit by itself adds nothing to the log: OnDataChange hears the value change, not the start of
  // editing.
  t.Edit();
  t.FieldByName("GRUPO").SetAsString("Z");
  EXPECT_EQ(log, (std::vector<std::string>{"change GRUPO"}));
}

TEST_F(TablaTest, DisabledControlsHoldBackDataChangeUntilTheOutermostEnable) {
  Llenar(kGrupos);
  int cambios = 0, desplazamientos = 0;
  t.OnDataChange = [&](TTable&, TField*) { ++cambios; };
  t.AfterScroll = [&](TTable&) { ++desplazamientos; };
  {
    TControlesDesactivados fuera(t);
    // A second level on top of the guard. The matching EnableControls brings the depth from two to
    // one, so the controls must still be disabled after it.
    t.DisableControls();
    EXPECT_TRUE(t.ControlsDisabled());
    for (t.First(); !t.Eof(); t.Next()) {
      t.Edit();
      t.FieldByName("MAXALUM").SetAsInteger(30);
      t.Post();
    }
    t.EnableControls();
    EXPECT_TRUE(t.ControlsDisabled());
    EXPECT_EQ(cambios, 0);
  }
  EXPECT_FALSE(t.ControlsDisabled());
  // Six edits and all the moves come down to one notice, given when the guard leaves its scope.
  EXPECT_EQ(cambios, 1);
  EXPECT_GT(desplazamientos, 0);  // scroll events are not held back
}

TEST_F(TablaTest, MaskIsCheckedOnPostAndTheRowStaysInEditing) {
  Llenar(kGrupos);
  t.FieldByName("ABREV").SetEditMask("#[#][#]");
  // A malformed mask is refused when it is set, and the earlier mask stays in force, as the Post
  // below shows.
  EXPECT_THROW(t.FieldByName("ABREV").SetEditMask("[#"), EDatabaseError);
  t.First();
  t.Edit();
  // Accepted here, since the mask is checked when the row is posted and not while the value is
  // being set.
  t.FieldByName("ABREV").SetAsString("12a");
  try {
    t.Post();
    FAIL() << "a value outside the mask was posted";
  } catch (const EMascaraInvalida& e) {
    EXPECT_EQ(e.Campo(), "ABREV");
  }
  EXPECT_EQ(t.State(), TDataSetState::dsEdit);
  // The row is still in editing, so the value can be corrected and posted without another Edit.
  t.FieldByName("ABREV").SetAsString("123");
  EXPECT_TRUE(t.Post());
}

// ---------------------------------------------------------------- shared files

TEST_F(TablaTest, SeveralObjectsOnOneFileSeeEveryChangeAtOnce) {
  Llenar(kGrupos);
  t.SetIndexName("N");
  TTable lista;
  lista.DatabaseName = dir.ruta().string();
  lista.TableName = "Grup";
  lista.IndexDefs = {{"ABREV", "ABREV"}};
  // Set before opening, and different from the index of `t`: the order belongs to each object,
  // although the rows are shared.
  lista.SetIndexName("ABREV");
  lista.Open();
  EXPECT_EQ(lista.RecordCount(), 6);

  ASSERT_TRUE(t.Append());
  t.FieldByName("ABREV").SetAsString("0NUEVO");
  ASSERT_TRUE(t.Post());
  EXPECT_EQ(lista.RecordCount(), 7);
  // 0NUEVO sorts before 1BACH, so the row added through `t` also has to enter the index that
  // `lista` walks.
  EXPECT_EQ(Recorrer(lista).front(), "0NUEVO");

  // Each keeps its own cursor; an edit through one is seen by the other.
  ASSERT_TRUE(lista.FindKey({"2ESOA"}));
  // N 5 is 2ESOA, so both cursors are now on the same row, each through its own index.
  ASSERT_TRUE(t.FindKey({5}));
  t.Edit();
  t.FieldByName("MAXALUM").SetAsInteger(25);
  ASSERT_TRUE(t.Post());
  EXPECT_EQ(lista.FieldByName("ABREV").AsString(), "2ESOA");
  EXPECT_EQ(lista.FieldByName("MAXALUM").AsInteger(), 25);

  // A row deleted through one leaves the other on its neighbour.
  ASSERT_TRUE(t.Delete());
  EXPECT_EQ(lista.RecordCount(), 6);
  // In ABREV order 2ESOB follows the deleted 2ESOA. The neighbour is taken from the index of
  // `lista`, not from that of `t`.
  EXPECT_EQ(lista.FieldByName("ABREV").AsString(), "2ESOB");

  // Closing one writes the file; the other goes on.
  t.Close();
  TTable lector;
  lector.DatabaseName = dir.ruta().string();
  lector.TableName = "grup";
  lector.Open();
  // Opened after one close and while `lista` is still open, it must see the added and the deleted
  // row both accounted for: 6 + 1 - 1.
  EXPECT_EQ(lector.RecordCount(), 6);
  lista.Close();
  lector.Close();
}

// ---------------------------------------------------------------- data links

TEST_F(TablaTest, RowsOfTheViewReadWithoutMovingTheCursor) {
  Llenar(kGrupos);
  t.SetIndexName("ABREV");
  t.FindKey({"2ESOA"});
  const int abrev = t.FieldByName("ABREV").Index();
  int scrolls = 0;
  t.AfterScroll = [&](TTable&) { ++scrolls; };
  // These rows count from 0 in view order, unlike RecNo, which starts at 1. Row 0 by ABREV is
  // 1BACH.
  EXPECT_EQ(t.TextoFila(0, abrev), "1BACH");
  EXPECT_EQ(t.TextoFila(5, abrev), "OTRO");
  // A row or column out of range gives empty text and no error, both past the end and below zero.
  EXPECT_EQ(t.TextoFila(6, abrev), "");
  EXPECT_EQ(t.TextoFila(-1, abrev), "");
  EXPECT_EQ(t.TextoFila(0, 99), "");
  // An out-of-range row gives the empty bookmark, and looking the empty bookmark up gives -1, so
  // the two functions agree about having no row.
  EXPECT_EQ(t.BookmarkFila(6), TBookmark{});
  EXPECT_EQ(t.FilaDeBookmark(t.BookmarkFila(3)), 3);
  EXPECT_EQ(t.FilaDeBookmark(TBookmark{}), -1);
  EXPECT_EQ(t.FieldByName("ABREV").AsString(), "2ESOA");
  EXPECT_EQ(scrolls, 0);
  t.Close();
  // A closed table has no rows to show, so the same call that worked above returns empty text.
  EXPECT_EQ(t.TextoFila(0, abrev), "");
}

TEST_F(TablaTest, LinksHearEditsOtherObjectsAndCloseWithoutTakingDataChange) {
  Llenar(kGrupos);
  int propios = 0, enlace = 0, otro = 0;
  t.OnDataChange = [&](TTable&, TField*) { ++propios; };
  // A link is a further listener beside OnDataChange. The number returned is what QuitarEnlace
  // needs to remove it.
  const int id = t.AnadirEnlace([&](TTable&, TField*) { ++enlace; });
  t.Edit();
  EXPECT_EQ(enlace, 1);  // the edit state starts: only the link hears it
  EXPECT_EQ(propios, 0);
  t.FieldByName("ABREV").SetAsString("X");
  EXPECT_EQ(propios, 1);
  EXPECT_EQ(enlace, 2);
  ASSERT_TRUE(t.Post());

  TTable otra;
  otra.DatabaseName = t.DatabaseName;
  otra.TableName = t.TableName;
  otra.Open();
  const int idOtra = otra.AnadirEnlace([&](TTable&, TField*) { ++otro; });
  // All three counters restart, so what follows counts only changes made through the other object.
  enlace = propios = otro = 0;
  ASSERT_TRUE(otra.Append());
  otra.FieldByName("ABREV").SetAsString("NUEVO");
  ASSERT_TRUE(otra.Post());
  EXPECT_EQ(enlace, 1);  // the row inserted by the other object
  // OnDataChange of `t` stays silent because the row was not changed through `t`; the link is what
  // learns of it.
  EXPECT_EQ(propios, 0);
  EXPECT_EQ(t.RecordCount(), 7);
  otra.Last();
  enlace = 0;
  ASSERT_TRUE(otra.Delete());
  EXPECT_EQ(enlace, 1);
  EXPECT_GE(otro, 1);
  otra.QuitarEnlace(idOtra);

  {
    TControlesDesactivados c(t);
    otra.First();
    otra.Edit();
    otra.FieldByName("ABREV").SetAsString("Y");
    ASSERT_TRUE(otra.Post());
    // Reset inside the block, so that the count after it holds just the notice given when the
    // controls are enabled again.
    enlace = 0;
  }
  EXPECT_EQ(enlace, 1);  // held back, told once

  enlace = 0;
  t.Close();
  // The link is also told about the close, so whatever shows the rows can stop showing them.
  EXPECT_EQ(enlace, 1);
  t.QuitarEnlace(id);
  enlace = 0;
  t.Open();
  // The link was removed before reopening, so the table must not call it again.
  EXPECT_EQ(enlace, 0);
}

// ---------------------------------------------------------------- links held while work walks the tables

// Work that walks the rows of tables shown in grids holds every table's
// links: each link hears once, at the end, and OnDataChange is not held.
TEST_F(TablaTest, HeldLinksHearOnceWhenTheLastHoldEnds) {
  Llenar(kGrupos);
  TTable otra;
  otra.DatabaseName = t.DatabaseName;
  otra.TableName = t.TableName;
  otra.Open();
  int enlace = 0, enlaceOtra = 0, propios = 0;
  // Records for each call whether a field was passed, to tell a notice about one field from one
  // about the whole table.
  std::vector<bool> conCampo;
  t.OnDataChange = [&](TTable&, TField*) { ++propios; };
  const int id = t.AnadirEnlace([&](TTable&, TField* f) {
    ++enlace;
    conCampo.push_back(f != nullptr);
  });
  const int idOtra = otra.AnadirEnlace([&](TTable&, TField*) { ++enlaceOtra; });
  {
    // The hold applies to the links of all tables and can be nested. The inner one ends first and
    // must release nothing.
    TEnlacesRetenidos fuera;
    {
      TEnlacesRetenidos dentro;
      for (t.First(); !t.Eof(); t.Next()) {
        t.Edit();
        t.FieldByName("ABREV").SetAsString("X");
        ASSERT_TRUE(t.Post());
      }
      ASSERT_TRUE(otra.Append());
      otra.FieldByName("ABREV").SetAsString("NUEVO");
      ASSERT_TRUE(otra.Post());
    }
    EXPECT_EQ(enlace, 0);  // the outer hold still holds
    EXPECT_EQ(enlaceOtra, 0);
    EXPECT_GT(propios, 0);
  }
  EXPECT_EQ(enlace, 1);
  EXPECT_EQ(enlaceOtra, 1);
  EXPECT_EQ(conCampo, std::vector<bool>{false});  // the whole table, not one field
  EXPECT_EQ(t.RecordCount(), 7);

  // Nothing held, nothing heard; and links hear at once again.
  enlace = 0;
  { TEnlacesRetenidos nada; }
  EXPECT_EQ(enlace, 0);
  t.First();
  // With no hold left, a plain move reaches the link immediately.
  EXPECT_EQ(enlace, 1);
  t.QuitarEnlace(id);
  otra.QuitarEnlace(idOtra);
}

// A table whose controls are disabled when the hold ends hears when they
// are enabled; a table destroyed, or destroyed by another's link, while
// held is forgotten.
TEST_F(TablaTest, HeldLinksOfTablesDisabledOrDestroyedMeanwhile) {
  Llenar(kGrupos);
  int enlace = 0, enlaceBorrada = 0;
  const int id = t.AnadirEnlace([&](TTable&, TField*) { ++enlace; });
  // Opens further objects on the same file. They are held by pointer so that the test can destroy
  // them at a chosen moment.
  auto abrir = [&] {
    auto o = std::make_unique<TTable>();
    o->DatabaseName = t.DatabaseName;
    o->TableName = t.TableName;
    o->Open();
    return o;
  };
  std::unique_ptr<TTable> efimera = abrir(), borrada = abrir();
  const int idBorrada = borrada->AnadirEnlace([&](TTable&, TField*) { ++enlaceBorrada; });
  efimera->AnadirEnlace([&](TTable&, TField*) { ++enlaceBorrada; });
  // The first link told ends the other table, held after it.
  std::unique_ptr<TTable> primera = abrir();
  primera->AnadirEnlace([&](TTable&, TField*) {
    // The link may be called again after it has destroyed the other table, and then there is
    // nothing left to do.
    if (!borrada) return;
    borrada->QuitarEnlace(idBorrada);
    borrada.reset();
  });
  {
    TEnlacesRetenidos retenidos;
    // `primera` moves first so that it is told first when the hold ends. Its link then destroys
    // `borrada`, which was waiting for its own turn.
    primera->Last();
    // The controls are disabled before the move, so `t` has two reasons to wait: the end of the
    // hold lifts one and EnableControls the other.
    t.DisableControls();
    t.Last();
    borrada->Last();
    efimera->Last();
    // Destroyed with a notice still waiting, so the end of the hold must not reach for it.
    efimera.reset();
  }
  EXPECT_EQ(borrada, nullptr);
  // Shared by the links of both destroyed tables: neither may have been called.
  EXPECT_EQ(enlaceBorrada, 0);
  EXPECT_EQ(enlace, 0);
  t.EnableControls();
  EXPECT_EQ(enlace, 1);
  t.QuitarEnlace(id);
  primera.reset();
}

TEST_F(TablaTest, ChangesReachTheDiskOnClose) {
  Llenar(kGrupos);
  t.Close();
  // A store dropped with its last object is read again from the file.
  t.Open();
  EXPECT_EQ(t.RecordCount(), 6);
  t.Edit();
  t.FieldByName("ABREV").SetAsString("EDITADO");
  t.Close();  // a pending edit is dropped on close
  t.Open();
  // No index is set, so the first row is the one stored first, still with its old text.
  EXPECT_EQ(t.FieldByName("ABREV").AsString(), "2ESOB");
}

// ---------------------------------------------------------------- databases

TEST(BaseDatosTest, NamedFolderAndFolderPathAsDatabase) {
  TempDir dir;
  fs::create_directories(dir / "plantillas" / "general");
  TDatabase db;
  db.DatabaseName = "TalvexPl";
  // The folder behind the name is given as a Path parameter. While the database is open, tables
  // can use the name in place of the folder.
  db.Params = {"Path=" + (dir / "plantillas" / "general").string()};
  db.Open();
  EXPECT_TRUE(db.Connected());
  // The name is looked up without regard to case.
  EXPECT_EQ(CarpetaBaseDatos("TALVEXPL"), dir / "plantillas" / "general");

  TTable crea;
  crea.DatabaseName = "TalvexPl";
  crea.TableName = "NivCurPl";
  crea.FieldDefs = {{"NIVCUR", TFieldType::ftString, 8}};
  crea.CreateTable();
  EXPECT_TRUE(fs::exists(dir / "plantillas" / "general" / "NivCurPl.dbf"));

  TTable porRuta;
  // A folder path works as a database name without opening any TDatabase, and reaches the table
  // created through the name.
  porRuta.DatabaseName = (dir / "plantillas" / "general").string();
  porRuta.TableName = "NIVCURPL.DBF";
  porRuta.Open();
  EXPECT_EQ(porRuta.FieldCount(), 1);
  porRuta.Close();
  db.Close();
  EXPECT_FALSE(db.Connected());
  // Once the database is closed its name means nothing special and is returned as an ordinary
  // path.
  EXPECT_EQ(CarpetaBaseDatos("TalvexPl"), fs::path("TalvexPl"));
}

// ---------------------------------------------------------------- management

std::vector<TFieldDef> CamposAsig() {
  using T = TFieldType;
  std::vector<TFieldDef> d = {{"N", T::ftSmallint},          {"N2", T::ftSmallint},
                              {"ID", T::ftSmallint},         {"ASIG", T::ftString, 10},
                              {"NOMASIG", T::ftString, 80},  {"GRUP", T::ftString, 10},
                              {"PROF", T::ftString, 10}};
  for (const char* a : {"AULA0", "AULA1", "AULA2", "AULA3", "AULA4", "ACTIV"})
    d.push_back({a, T::ftString, 10});
  // Seventeen fields after the seven and the six above make the 30 that the test counts.
  d.insert(d.end(), {{"NALUM", T::ftString, 4},     {"NHORAS", T::ftString, 3},
                     {"SESI", T::ftString, 28},     {"TIPO", T::ftString, 1},
                     {"NCON", T::ftString, 3},      {"SESICON", T::ftString, 28},
                     {"NCONFLEX", T::ftString, 3},  {"NIVELCON", T::ftString, 2},
                     {"EDIFICIO", T::ftString, 1},  {"PREF", T::ftString, 80},
                     {"PROFN", T::ftSmallint},      {"GRUPN", T::ftSmallint},
                     {"AULAN", T::ftSmallint},      {"CUAD1", T::ftString, 200},
                     {"CUAD2", T::ftString, 200},   {"MARCA", T::ftBoolean},
                     {"CCONCIERTO", T::ftString, 20}});
  return d;
}

TEST(GestionTest, CreateReplacesTheOldTableAndIsRefusedWhileOpen) {
  TempDir dir;
  // Neither old file has a valid content, so creating the table must replace them without trying
  // to read them.
  std::ofstream(dir / "asig.dbf") << "rubbish";
  std::ofstream(dir / "asig.mdx") << "old index";
  TTable t;
  t.DatabaseName = dir.ruta().string();
  t.TableName = "Asig";
  t.FieldDefs = CamposAsig();
  for (const char* n : {"N", "N2", "ID", "ASIG", "NOMASIG", "GRUP", "PROF", "AULA0", "AULA1",
                        "AULA2", "AULA3", "AULA4", "ACTIV", "NCON", "NCONFLEX", "NIVELCON",
                        "EDIFICIO", "PROFN", "GRUPN", "AULAN"})
    t.IndexDefs.push_back({n, n});
  t.CreateTable();
  t.Open();
  EXPECT_EQ(t.FieldCount(), 30);
  EXPECT_EQ(t.RecordCount(), 0);
  // Every index has to be usable on an empty table as well.
  for (const TIndexDef& d : t.IndexDefs) EXPECT_NO_THROW(t.SetIndexName(d.Name)) << d.Name;
  // Both calls would take the file away from under the open rows, so they are refused until Close.
  EXPECT_THROW(t.CreateTable(), EDatabaseError);
  EXPECT_THROW(t.DeleteTable(), EDatabaseError);
  t.Close();
  TTable bad;
  bad.DatabaseName = dir.ruta().string();
  bad.TableName = "mal";
  // A text field of width 0 could hold nothing and is refused.
  bad.FieldDefs = {{"A", TFieldType::ftString, 0}};
  EXPECT_THROW(bad.CreateTable(), EDatabaseError);
  bad.FieldDefs = {{"A", TFieldType::ftString, 5}};
  // The index uses a field B that the table does not have. The check must come before any writing,
  // as no mal.dbf may appear.
  bad.IndexDefs = {{"X", "A+B"}};
  EXPECT_THROW(bad.CreateTable(), EDatabaseError);
  EXPECT_FALSE(fs::exists(dir / "mal.dbf"));
}

TEST(GestionTest, EmptyKeepsTheStructureEvenWithAnotherObjectOpen) {
  TempDir dir;
  TTable t;
  t.DatabaseName = dir.ruta().string();
  t.TableName = "errores";
  t.FieldDefs = {{"TEXTO", TFieldType::ftString, 150}, {"LINEA", TFieldType::ftFloat}};
  t.CreateTable();
  t.Open();
  for (int i = 0; i < 3; ++i) {
    t.Append();
    t.FieldByName("LINEA").SetAsInteger(i);
    t.Post();
  }
  TTable vaciar;
  vaciar.DatabaseName = t.DatabaseName;
  vaciar.TableName = "ERRORES";
  // Called on an object that was not opened, while `t` holds the same table open: `t` must lose
  // its rows at once and still be able to append.
  vaciar.EmptyTable();
  EXPECT_EQ(t.RecordCount(), 0);
  EXPECT_TRUE(t.Eof());
  t.Append();
  t.FieldByName("TEXTO").SetAsString("otra");
  ASSERT_TRUE(t.Post());
  t.Close();
  t.EmptyTable();  // closed: through the file
  t.Open();
  EXPECT_EQ(t.FieldCount(), 2);
  EXPECT_EQ(t.RecordCount(), 0);
}

TEST(GestionTest, CopyAndDelete) {
  TempDir dir;
  fs::create_directories(dir / "Import");
  TTable t;
  t.DatabaseName = dir.ruta().string();
  t.TableName = "notas";
  t.FieldDefs = {{"A", TFieldType::ftString, 5}, {"M", TFieldType::ftMemo}};
  t.CreateTable();
  // An index file beside the table, put there so that DeleteTable has a third file to remove.
  std::ofstream(dir / "notas.mdx") << "x";
  t.Open();
  t.Append();
  t.FieldByName("M").SetAsString("memo pendiente");
  t.Post();
  // The copy carries the changes not yet saved.
  CopiarTabla(t.DatabaseName, "notas", (dir / "Import").string(), "Notas");
  TTable copia;
  copia.DatabaseName = (dir / "Import").string();
  copia.TableName = "notas";
  copia.Open();
  EXPECT_EQ(copia.FieldByName("M").AsString(), "memo pendiente");
  // The target is open through `copia`, and overwriting it would pull the rows from under that
  // object.
  EXPECT_THROW(CopiarTabla(t.DatabaseName, "notas", copia.DatabaseName, "notas"), EDatabaseError);
  copia.Close();
  t.Close();
  t.DeleteTable();
  EXPECT_FALSE(fs::exists(dir / "notas.dbf"));
  EXPECT_FALSE(fs::exists(dir / "notas.dbt"));
  EXPECT_FALSE(fs::exists(dir / "notas.mdx"));
  EXPECT_FALSE(t.Exists());
  EXPECT_THROW(t.Open(), EDatabaseError);
  // Deleting a table that no longer exists is an error, as opening it is.
  EXPECT_THROW(t.DeleteTable(), EDatabaseError);
}

// ---------------------------------------------------------------- tables kept in memory

// The folder whose tables may live in memory, for one test.
struct TMemoriaPermitida {
  explicit TMemoriaPermitida(const fs::path& c) { PermitirTablasEnMemoria(c); }
  // The permission and the callback are global, so they are reset even when an ASSERT leaves the
  // test early. The callback captures a local variable of the test and must not outlive it.
  ~TMemoriaPermitida() {
    PermitirTablasEnMemoria({});
    AlRetenerTablas = nullptr;
  }
};

std::string Bytes(const fs::path& p) {
  std::string d;
  plat::LeerArchivo(p, d);
  return d;
}

// Opens the table with an object of its own, so it gets whatever a new reader gets: the rows kept
// in memory if there are any, otherwise those of the file.
std::vector<std::string> Filas(const fs::path& dir, const char* tabla) {
  TTable t;
  t.DatabaseName = dir.string();
  t.TableName = tabla;
  t.Open();
  std::vector<std::string> r;
  for (t.First(); !t.Eof(); t.Next()) r.push_back(t.FieldByName("ABREV").AsString());
  t.Close();
  return r;
}

void Fila(TTable& t, const char* abrev) {
  // A failed ASSERT ends this helper only. The row must be posted before the caller closes the
  // table, since an unposted row is lost on close.
  ASSERT_TRUE(t.Append());
  t.FieldByName("ABREV").SetAsString(abrev);
  ASSERT_TRUE(t.Post());
}

// The working tables' folder on a disk that fails: every table of it is
// kept, created, emptied and copied in memory, the user's program is told
// once, the files stay as they were, and the first save that succeeds
// writes them.
TEST(MemoriaTest, AFolderThatCannotBeWrittenKeepsItsTablesInMemoryUntilASaveSucceeds) {
  // A full disk, a read-only one and a refused permission must all be treated alike.
  for (int err : {ENOSPC, EROFS, EACCES}) {
    SCOPED_TRACE(err);
    TempDir dir;
    TTable t;
    t.DatabaseName = dir.ruta().string();
    t.TableName = "prof";
    t.FieldDefs = {{"ABREV", TFieldType::ftString, 10}, {"N", TFieldType::ftFloat}};
    t.CreateTable();
    t.Open();
    Fila(t, "A");
    Fila(t, "B");
    t.Close();
    // The file as saved with rows A and B, before any failure, to compare with later.
    const std::string enDisco = Bytes(dir / "prof.dbf");
    const TMemoriaPermitida memoria(dir.ruta());
    int avisos = 0;
    AlRetenerTablas = [&avisos] { ++avisos; };
    {
      // Writes below the folder fail with `err` until this block ends.
      const plat::DiscoFallido disco(dir.ruta(), err);
      t.Open();
      Fila(t, "C");
      // The save fails, but no exception is expected: in this folder the rows move to memory
      // instead.
      EXPECT_NO_THROW(t.Close());
      EXPECT_EQ(Bytes(dir / "prof.dbf"), enDisco);
      ASSERT_EQ(TablasEnMemoria().size(), 1u);
      EXPECT_NE(TablasEnMemoria()[0].causa.find(plat::CausaSistema(err)), std::string::npos)
          << TablasEnMemoria()[0].causa;
      // Row C exists in memory alone, so it must come from there. The name in capitals and with
      // its extension has to find the same kept table.
      EXPECT_EQ(Filas(dir.ruta(), "PROF.DBF"), (std::vector<std::string>{"A", "B", "C"}));

      EXPECT_NO_THROW(t.EmptyTable());
      EXPECT_EQ(Filas(dir.ruta(), "prof"), std::vector<std::string>{});
      t.Open();
      Fila(t, "D");
      t.Close();

      TTable nueva;
      nueva.DatabaseName = dir.ruta().string();
      nueva.TableName = "nueva";
      nueva.FieldDefs = t.FieldDefs;
      EXPECT_NO_THROW(nueva.CreateTable());
      EXPECT_FALSE(fs::exists(dir / "nueva.dbf"));
      // The table exists as far as the engine is concerned, although no file of it is on the disk.
      EXPECT_TRUE(nueva.Exists());
      EXPECT_EQ(Filas(dir.ruta(), "nueva"), std::vector<std::string>{});

      EXPECT_NO_THROW(CopiarTabla(dir.ruta().string(), "prof", dir.ruta().string(), "copia"));
      // The source has only row D in memory, while its file still holds A and B, so the copy must
      // be taken from memory.
      EXPECT_EQ(Filas(dir.ruta(), "copia"), std::vector<std::string>{"D"});
      // The three are prof, nueva and copia.
      EXPECT_EQ(TablasEnMemoria().size(), 3u);
      // Several tables were kept, but the callback ran once, so the user is not told again for
      // each of them.
      EXPECT_EQ(avisos, 1);
    }
    // The disk works again: the next save writes the rows, which then leave
    // memory; the file read afresh holds them.
    t.Open();
    // Nothing was edited since opening, yet the flush has to write, because the rows kept in
    // memory are newer than the file.
    t.FlushBuffers();
    t.Close();
    EXPECT_FALSE(TablaEnMemoria(dir / "prof.dbf"));
    // Saving one table does not write the others; copia waits for a save of its own.
    EXPECT_TRUE(TablaEnMemoria(dir / "copia.dbf"));
    // Withdrawing the permission also forgets the tables still in memory, so the walk that follows
    // can find D only in the file.
    PermitirTablasEnMemoria({});
    EXPECT_TRUE(TablasEnMemoria().empty());
    EXPECT_EQ(Filas(dir.ruta(), "prof"), std::vector<std::string>{"D"});
  }
}

// Anywhere else a save that fails is an error, and the file is as it was.
TEST(MemoriaTest, OutsideThatFolderAFailedSaveIsAnErrorAndTheFileStays) {
  TempDir dir;
  fs::create_directories(dir / "Export");
  TTable t;
  // A folder inside the permitted one. The permission covers the tables directly in its folder and
  // does not extend to this one.
  t.DatabaseName = (dir / "Export").string();
  t.TableName = "prof";
  t.FieldDefs = {{"ABREV", TFieldType::ftString, 10}};
  t.CreateTable();
  const std::string antes = Bytes(dir / "Export" / "prof.dbf");
  const TMemoriaPermitida memoria(dir.ruta());
  const plat::DiscoFallido disco(dir.ruta(), ENOSPC);
  t.Open();
  Fila(t, "A");
  EXPECT_THROW(t.Close(), EDatabaseError);
  // Works on a closed table: the failed Close has still closed it. Emptying needs a write too, so
  // it fails in the same way.
  EXPECT_THROW(t.EmptyTable(), EDatabaseError);
  EXPECT_EQ(Bytes(dir / "Export" / "prof.dbf"), antes);
  EXPECT_TRUE(TablasEnMemoria().empty());
}

}  // namespace

}  // namespace prueba_tabla
