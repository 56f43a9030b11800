// The files: tables written by another program are read, tables we write are
// read by another program, and damaged files are refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/dbase/Dbase.h"
#include "platform/files/Archivos.h"
#include "tests/Dbfread.h"
#include "tests/TempDir.h"
#include "tests/platform/dbase/TablaPrueba.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_formato {

using namespace plat::dbase;
namespace fs = std::filesystem;

namespace {

// Checks the table and memo files byte by byte in both directions. Files laid out by hand with
// TablaIndependiente and the two memo builders are opened through TTable, and a table made through
// TTable is read back with dbfread. The damage cases take one good pair of files, spoil one thing
// in it and expect Open to fail with EDatabaseError and leave the table file as it was. The field
// list, the rows and the memo numbers inside them have to agree, because the damage cases reach
// their bytes by fixed offsets and by searching for a padded memo number.
std::string Leer(const fs::path& p) {
  std::string d;
  plat::LeerArchivo(p, d);
  return d;
}
void Escribir(const fs::path& p, const std::string& d) {
  // Binary mode keeps the CR LF and 0x1A bytes as given. The stream is a temporary, so the file is
  // flushed and closed by the end of the statement, before a test opens it.
  std::ofstream(p, std::ios::binary) << d;
}

// The widths add up to 43, and the deletion flag makes a record of 44 bytes. Six descriptors put
// the field terminator at offset 32 + 32 * 6 = 224, the byte that NoFieldTerminator overwrites.
const std::vector<CampoPrueba> kCampos = {
    {"ABREV", 'C', 10, 0}, {"N", 'N', 6, 0}, {"POND", 'N', 8, 2},
    {"MARCA", 'L', 1, 0},  {"FECHA", 'D', 8, 0}, {"NOTAS", 'M', 10, 0}};

// Pads but does not cut: a value wider than `ancho` comes back whole and would shift every later
// column of its row.
std::string Ajustar(std::string s, std::size_t ancho, bool derecha) {
  if (s.size() < ancho) s = derecha ? std::string(ancho - s.size(), ' ') + s : s + std::string(ancho - s.size(), ' ');
  return s;
}
// A row: deletion flag, ABREV(10) N(6) POND(8) MARCA(1) FECHA(8) NOTAS(10).
std::string Fila(char flag, const char* abrev, const char* n, const char* pond, const char* marca,
                 const char* fecha, const char* memo) {
  // Numbers and memo numbers go to the right of their column, text to the left. Memo 1 is thus
  // nine blanks and a 1, the exact text the memo damage cases look for.
  return std::string(1, flag) + Ajustar(abrev, 10, false) + Ajustar(n, 6, true) +
         Ajustar(pond, 8, true) + Ajustar(marca, 1, false) + Ajustar(fecha, 8, false) +
         Ajustar(memo, 10, true);
}

// Four stored rows, one of them flagged as deleted, so readers must count three. VACIA leaves
// everything but its name blank, to tell null from zero. The last column names memo blocks 1 and
// 2, block 0 being the memo header.
const std::vector<std::string> kFilas = {
    Fila(' ', "Espa\xF1ol", "12", "1.50", "T", "20240131", "1"),
    Fila('*', "BORRADA", "99", "0.00", "F", "20240101", ""),
    Fila(' ', "VACIA", "", "", "", "", ""),
    Fila(' ', "OTRA", "-3", "-2.25", "F", "19991231", "2")};

// dBase III memo file: header block, then each memo ends with 0x1A 0x1A.
std::string MemoDbase3(const std::vector<std::string>& memos) {
  std::string d(512, '\0');
  for (const std::string& m : memos) {
    std::string b = m + "\x1A\x1A";
    // Rounds up to whole blocks: uno with its two end bytes is 5 long, and (5 + 511) / 512 * 512
    // gives 512. The short memos used here take one block each, so the first is block 1 and the
    // second block 2.
    b.resize((b.size() + 511) / 512 * 512, '\0');
    d += b;
  }
  // Written last, when the size is final: two short memos make 1536 bytes, so the next free block
  // is 3.
  U32(d, 0, static_cast<std::uint32_t>(d.size() / 512));
  return d;
}

// dBase IV memo file: blocks start FF FF 08 00 and a length that counts the
// eight header bytes.
std::string MemoDbase4(const std::vector<std::string>& memos) {
  std::string d(512, '\0');
  // The header of this layout also states its block size, at offset 20.
  U16(d, 20, 512);
  for (const std::string& m : memos) {
    std::string b(8, '\0');
    b[0] = b[1] = '\xFF';
    b[2] = 8;
    // For uno the stored length is 3 + 8 = 11.
    U32(b, 4, static_cast<std::uint32_t>(m.size() + 8));
    b += m;
    b.resize((b.size() + 511) / 512 * 512, '\0');
    d += b;
  }
  U32(d, 0, static_cast<std::uint32_t>(d.size() / 512));
  return d;
}

class FormatoTest : public ::testing::Test {
 protected:
  TempDir dir;
};

// The version byte and the memo layout go together: a case that paired 0x83 with dBase IV blocks
// would be testing a damaged table.
struct CasoMemo {
  const char* nombre;
  unsigned char version;
  bool dbase4;
};

class LecturaAjenaTest : public FormatoTest, public ::testing::WithParamInterface<CasoMemo> {};

TEST_P(LecturaAjenaTest, ReadsEveryFieldAndTheMemos) {
  const CasoMemo& c = GetParam();
  Escribir(dir / "AJENA.DBF", TablaIndependiente(c.version, kCampos, kFilas));
  const std::vector<std::string> memos = {"Primera nota\r\ncon dos l\xEDneas", "Segunda"};
  Escribir(dir / "AJENA.DBT", c.dbase4 ? MemoDbase4(memos) : MemoDbase3(memos));
  // Stands in for an index file left by another program; its content is compared again after the
  // save.
  Escribir(dir / "AJENA.MDX", "not ours");

  TTable t;
  t.DatabaseName = dir.ruta().string();
  t.TableName = "ajena";  // matched without regard to case
  t.Open();
  ASSERT_EQ(t.FieldCount(), 6);
  EXPECT_EQ(t.RecordCount(), 3);  // the deleted row stays behind
  EXPECT_EQ(t.Fields(0).DataType(), TFieldType::ftString);
  // With no decimals and a width of 6, N is taken as a small integer, while the two decimals of
  // POND make it a float.
  EXPECT_EQ(t.Fields(1).DataType(), TFieldType::ftSmallint);
  EXPECT_EQ(t.Fields(2).DataType(), TFieldType::ftFloat);
  EXPECT_EQ(t.Fields(3).DataType(), TFieldType::ftBoolean);
  EXPECT_EQ(t.Fields(4).DataType(), TFieldType::ftDate);
  EXPECT_EQ(t.Fields(5).DataType(), TFieldType::ftMemo);

  EXPECT_EQ(t.FieldByName("abrev").AsString(), "Espa\xF1ol");
  EXPECT_EQ(t.FieldByName("N").AsInteger(), 12);
  EXPECT_DOUBLE_EQ(t.FieldByName("POND").AsFloat(), 1.5);
  EXPECT_TRUE(t.FieldByName("MARCA").AsBoolean());
  EXPECT_EQ(t.FieldByName("FECHA").AsString(), "20240131");
  EXPECT_EQ(t.FieldByName("NOTAS").AsString(), memos[0]);
  // Goes from the first stored row straight to the third, as the second is flagged as deleted.
  t.Next();
  EXPECT_EQ(t.FieldByName("ABREV").AsString(), "VACIA");
  // A blank column must read as null, not as 0, and a blank memo number as no memo.
  EXPECT_TRUE(t.FieldByName("N").IsNull());
  EXPECT_TRUE(t.FieldByName("NOTAS").IsNull());
  EXPECT_EQ(t.FieldByName("MARCA").AsString(), "");
  t.Next();
  EXPECT_EQ(t.FieldByName("N").AsInteger(), -3);
  EXPECT_DOUBLE_EQ(t.FieldByName("POND").AsFloat(), -2.25);
  EXPECT_FALSE(t.FieldByName("MARCA").AsBoolean());
  EXPECT_EQ(t.FieldByName("NOTAS").AsString(), "Segunda");

  // Saving keeps the memo layout the version byte names, and leaves the
  // production index file alone.
  t.Edit();
  // The cursor is still on OTRA, the last row, whose memo Segunda is replaced. The first row's
  // memo stays untouched so that its survival can be checked at the end.
  t.FieldByName("NOTAS").SetAsString("Cambiada");
  ASSERT_TRUE(t.Post());
  t.Close();
  EXPECT_EQ(Leer(dir / "AJENA.MDX"), "not ours");
  const std::string dbf = Leer(dir / "AJENA.DBF");
  EXPECT_EQ(static_cast<unsigned char>(dbf[0]), c.version);
  EXPECT_EQ(dbf[28], 0);  // no production index flag: ours live in memory
  const std::string dbt = Leer(dir / "AJENA.DBT");
  if (c.dbase4) {
    // The search starts at 512 to look past the header block, in the memo blocks themselves.
    EXPECT_NE(dbt.find("\xFF\xFF\x08\x00", 512), std::string::npos);
  } else {
    EXPECT_NE(dbt.find("Cambiada\x1A\x1A"), std::string::npos);
  }
  // Reopening reads the saved files again, so the memo numbers in the rows must match the blocks
  // the save has just laid out.
  t.Open();
  t.Last();
  EXPECT_EQ(t.FieldByName("NOTAS").AsString(), "Cambiada");
  t.First();
  EXPECT_EQ(t.FieldByName("NOTAS").AsString(), memos[0]);
}

INSTANTIATE_TEST_SUITE_P(Memos, LecturaAjenaTest,
                         ::testing::Values(CasoMemo{"dBase3", 0x83, false},
                                           CasoMemo{"dBase4", 0x8B, true}),
                         [](const auto& i) { return std::string(i.param.nombre); });

// ---------------------------------------------------------------- dbfread

using dbfread::LeerConDbfread;

TEST_F(FormatoTest, TablesWeWriteAreReadByDbfread) {
  TTable t;
  t.DatabaseName = dir.ruta().string();
  t.TableName = "Escrita";
  // Only the text field is given a width. The others take theirs from the type, and the expected
  // list pins them: 6 for ftSmallint, 11 for ftInteger, 20 with 4 decimals for ftFloat.
  t.FieldDefs = {{"ABREV", TFieldType::ftString, 10},
                 {"N", TFieldType::ftSmallint},
                 {"ID", TFieldType::ftInteger},
                 {"POND", TFieldType::ftFloat},
                 {"MARCA", TFieldType::ftBoolean},
                 {"FECHA", TFieldType::ftDate},
                 {"NOTAS", TFieldType::ftMemo}};
  t.CreateTable();
  t.Open();
  ASSERT_TRUE(t.Append());
  // The literal is split because the a that follows is a hex digit and would be read as part of
  // the escape. The first ten bytes end after 123.
  t.FieldByName("ABREV").SetAsString("Espa\xF1" "a 12345");  // longer than 10: cut
  t.FieldByName("N").SetAsInteger(-7);
  t.FieldByName("ID").SetAsInteger(29999);
  t.FieldByName("POND").SetAsFloat(2.5);
  t.FieldByName("MARCA").SetAsBoolean(true);
  t.FieldByName("FECHA").SetAsString("20250102");
  t.FieldByName("NOTAS").SetAsString("Nota \xBD larga");
  ASSERT_TRUE(t.Post());
  ASSERT_TRUE(t.Append());
  t.FieldByName("ABREV").SetAsString("O'Neil");
  // Written as false on purpose: the reader must report false here and null for the fields of this
  // row that were not set.
  t.FieldByName("MARCA").SetAsBoolean(false);
  ASSERT_TRUE(t.Post());
  t.Close();

  // F lines describe a field and R lines give one value of a row, numbered from 0. The values are
  // expected in UTF-8, although the table was given single-byte text.
  const std::vector<std::string> esperado = {
      "F|ABREV|C|10|0", "F|N|N|6|0", "F|ID|N|11|0", "F|POND|N|20|4", "F|MARCA|L|1|0",
      "F|FECHA|D|8|0", "F|NOTAS|M|10|0",
      "R|0|ABREV|\"España 123\"", "R|0|N|-7", "R|0|ID|29999", "R|0|POND|2.5",
      "R|0|MARCA|true", "R|0|FECHA|\"2025-01-02\"", "R|0|NOTAS|\"Nota ½ larga\"",
      "R|1|ABREV|\"O'Neil\"", "R|1|N|null", "R|1|ID|null", "R|1|POND|null", "R|1|MARCA|false",
      "R|1|FECHA|null", "R|1|NOTAS|null"};
  EXPECT_EQ(LeerConDbfread(t.Archivo()), esperado);
}

// ---------------------------------------------------------------- bad input

struct CasoDanado {
  const char* nombre;
  void (*danar)(std::string& dbf, std::string& dbt);
};

std::string TablaBuena(std::string* dbt) {
  *dbt = MemoDbase3({"uno", "dos"});
  return TablaIndependiente(0x83, kCampos, kFilas);
}

// The numbers sit close to the true ones where that matters: a count of 5 for 4 stored rows, a
// record length of 40 for 44. The descriptor case cuts the file ten bytes into the fourth
// descriptor and makes the header length agree, so that the cut is the thing to notice.
const CasoDanado kDanados[] = {
    {"TruncatedHeader", [](std::string& d, std::string&) { d.resize(20); }},
    {"HeaderLongerThanFile", [](std::string& d, std::string&) { U16(d, 8, 60000); }},
    {"FieldDescriptorsPastTheEnd",
     [](std::string& d, std::string&) { d.resize(32 + 32 * 3 + 10); U16(d, 8, 32 + 32 * 3 + 10); }},
    {"NoFieldTerminator",
     [](std::string& d, std::string&) { d[32 + 32 * 6] = 'X'; }},
    {"RecordCountLargerThanFile", [](std::string& d, std::string&) { U32(d, 4, 5); }},
    {"HugeRecordCount", [](std::string& d, std::string&) { U32(d, 4, 0xFFFFFFFFu); }},
    {"RecordLengthDisagrees", [](std::string& d, std::string&) { U16(d, 10, 40); }},
    {"ZeroLengthField", [](std::string& d, std::string&) { d[32 + 16] = 0; }},
    {"MemoPointerPastTheEnd",
     [](std::string& d, std::string&) {
       const std::size_t p = d.find("         1");
       // Ten bytes replace ten, so the rest of the file keeps its place. Block 9999 lies far
       // beyond a memo file of three blocks.
       std::memcpy(&d[p], "      9999", 10);
     }},
    {"MemoPointerNotANumber",
     [](std::string& d, std::string&) {
       const std::size_t p = d.find("         1");
       std::memcpy(&d[p], "      x1  ", 10);
     }},
    {"MemoWithoutEnd", [](std::string&, std::string& m) { m.resize(512 + 2); }},
    {"MemoFileTruncatedHeader", [](std::string&, std::string& m) { m.resize(10); }},
    {"MemoFileMissing", [](std::string&, std::string& m) { m = "<none>"; }},
    {"NotDbase", [](std::string& d, std::string&) { d[0] = 0x30; }},
};

class DanadoTest : public FormatoTest, public ::testing::WithParamInterface<CasoDanado> {};

TEST_P(DanadoTest, IsRefusedWithAClearErrorAndLeftAlone) {
  std::string dbt;
  std::string dbf = TablaBuena(&dbt);
  GetParam().danar(dbf, dbt);
  Escribir(dir / "mala.dbf", dbf);
  if (dbt != "<none>") Escribir(dir / "mala.dbt", dbt);
  TTable t;
  t.DatabaseName = dir.ruta().string();
  t.TableName = "mala";
  try {
    t.Open();
    // Ends the test at once, so the checks below run only after a refusal.
    FAIL() << "a damaged table was opened";
  } catch (const EDatabaseError& e) {
    // The message has to name the table, so that a user can tell which file is damaged.
    EXPECT_NE(std::string(e.what()).find("mala"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(t.Active());
  // Opening must not repair or rewrite the file it refuses.
  EXPECT_EQ(Leer(dir / "mala.dbf"), dbf);
}

INSTANTIATE_TEST_SUITE_P(Archivos, DanadoTest, ::testing::ValuesIn(kDanados),
                         [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(FormatoTest, DamagedDbase4MemoBlockIsRefused) {
  std::string dbt = MemoDbase4({"uno", "dos"});
  dbt[512] = 'X';  // the first block loses its signature
  Escribir(dir / "m4.dbf", TablaIndependiente(0x8B, kCampos, kFilas));
  Escribir(dir / "m4.dbt", dbt);
  TTable t;
  t.DatabaseName = dir.ruta().string();
  t.TableName = "m4";
  EXPECT_THROW(t.Open(), EDatabaseError);
  dbt = MemoDbase4({"uno", "dos"});
  U32(dbt, 512 + 4, 100000);  // a length past the end of the file
  Escribir(dir / "m4.dbt", dbt);
  // The same object is opened a second time, so the first refusal must have left it closed and
  // usable.
  EXPECT_THROW(t.Open(), EDatabaseError);
}

// A date is eight bytes: a header that declares a shorter date field is
// damaged, and once opened every edit of the field or search on it wrote
// eight bytes into it, past the end of the last record.
TEST_F(FormatoTest, DateFieldShorterThanEightIsRefused) {
  for (int largo : {1, 3, 7, 9}) {
    SCOPED_TRACE(largo);
    // The record is the flag, MAT padded to 4 and `largo` blanks, so its length agrees with the
    // header and the width of the date is the one thing wrong.
    Escribir(dir / "fecha.dbf",
             TablaIndependiente(0x03, {{"ABREV", 'C', 4, 0}, {"FECHA", 'D', largo, 0}},
                                {" MAT " + std::string(static_cast<std::size_t>(largo), ' ')}));
    TTable t;
    t.DatabaseName = dir.ruta().string();
    t.TableName = "fecha";
    // Chosen before opening, so that the search further down, if it is reached, runs on the date
    // field.
    t.SetIndexName("FECHA");
    bool rechazada = false;
    try {
      t.Open();
    } catch (const EDatabaseError& e) {
      rechazada = true;
      EXPECT_NE(std::string(e.what()).find("fecha"), std::string::npos) << e.what();
    }
    // Reached only if Open accepted the table. It then searches, edits and saves through the date,
    // so the harm would show as well as the failed expectation.
    if (!rechazada) {  // what the damaged table led to
      t.FindKey({"20240131"});
      t.First();
      t.Edit();
      t.FieldByName("FECHA").SetAsString("20240131");
      t.Post();
      t.Close();
    }
    EXPECT_TRUE(rechazada);
  }
}

TEST_F(FormatoTest, FailedSaveLeavesThePreviousFilesWhole) {
  Escribir(dir / "guarda.dbf", TablaIndependiente(0x83, kCampos, kFilas));
  Escribir(dir / "guarda.dbt", MemoDbase3({"uno", "dos"}));
  const std::string antes = Leer(dir / "guarda.dbf");
  TTable t;
  t.DatabaseName = dir.ruta().string();
  t.TableName = "guarda";
  t.Open();
  t.Edit();
  t.FieldByName("ABREV").SetAsString("NUEVA");
  ASSERT_TRUE(t.Post());
  // The memo file becomes a folder that nothing can be renamed over.
  fs::remove(dir / "guarda.dbt");
  fs::create_directories(dir / "guarda.dbt" / "dentro");
  // The memo file cannot be replaced, so the save as a whole must fail; a new table file beside
  // old memos would no longer match them.
  EXPECT_THROW(t.FlushBuffers(), EDatabaseError);
  EXPECT_EQ(Leer(dir / "guarda.dbf"), antes);
  // Closing tries the save again and reports the failure, but the object still ends up closed.
  EXPECT_THROW(t.Close(), EDatabaseError);
  EXPECT_FALSE(t.Active());
  EXPECT_EQ(Leer(dir / "guarda.dbf"), antes);
}

}  // namespace

}  // namespace prueba_formato
