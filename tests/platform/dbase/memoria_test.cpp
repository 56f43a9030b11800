// What opening a table costs in memory: a memo is read when a field asks for
// it, so records that share one large memo do not copy it each.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <string>

#include "platform/dbase/Dbase.h"
#include "platform/files/Archivos.h"
#include "tests/TempDir.h"
#include "tests/platform/dbase/TablaPrueba.h"

namespace {
std::atomic<std::size_t> g_pedido{0};
}

// Every allocation of this program is counted.
void* operator new(std::size_t n) {
  g_pedido += n;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace plat::dbase;
namespace fs = std::filesystem;

namespace {

void Escribir(const fs::path& p, const std::string& d) {
  std::ofstream(p, std::ios::binary) << d;
}

// `filas` records of CLAVE C(6) + NOTAS M(10), every one pointing at block 1
// of a memo file that holds one memo of `largo` bytes.
void TablaDeUnMemo(const fs::path& dir, bool dbase4, int filas, std::size_t largo) {
  const std::size_t cab = 32 + 32 * 2 + 1, lr = 1 + 6 + 10;
  std::string d(cab, '\0');
  d[0] = static_cast<char>(dbase4 ? 0x8B : 0x83);
  U32(d, 4, static_cast<std::uint32_t>(filas));
  U16(d, 8, cab);
  U16(d, 10, lr);
  std::memcpy(&d[32], "CLAVE", 5);
  d[32 + 11] = 'C';
  d[32 + 16] = 6;
  std::memcpy(&d[64], "NOTAS", 5);
  d[64 + 11] = 'M';
  d[64 + 16] = 10;
  d[cab - 1] = '\x0D';
  for (int i = 0; i < filas; ++i) {
    char fila[32];
    std::snprintf(fila, sizeof fila, " %-6d%10d", i, 1);
    d.append(fila, lr);
  }
  d += '\x1A';
  std::string m(512, '\0');
  const std::string texto(largo, 'x');
  if (dbase4) {
    U16(m, 20, 512);
    std::string b(8, '\0');
    b[0] = b[1] = '\xFF';
    b[2] = 8;
    U32(b, 4, static_cast<std::uint32_t>(largo + 8));
    m += b + texto;
  } else {
    m += texto + "\x1A\x1A";
  }
  m.resize((m.size() + 511) / 512 * 512, '\0');
  U32(m, 0, static_cast<std::uint32_t>(m.size() / 512));
  Escribir(dir / "memos.dbf", d);
  Escribir(dir / "memos.dbt", m);
}

class Memoria : public ::testing::TestWithParam<bool> {
 protected:
  TempDir dir;
};

TEST_P(Memoria, RecordsSharingOneLargeMemoCostOneCopy) {
  const int filas = 400;
  const std::size_t largo = 64 * 1024;
  TablaDeUnMemo(dir.ruta(), GetParam(), filas, largo);
  TTable t;
  t.DatabaseName = dir.ruta().string();
  t.TableName = "memos";
  t.SetIndexName("CLAVE");
  const std::size_t antes = g_pedido;
  t.Open();
  // The files are read whole; 400 copies of the memo would be 25 MB.
  EXPECT_LT(g_pedido - antes, 8 * largo);
  ASSERT_EQ(t.RecordCount(), filas);
  for (t.First(); !t.Eof(); t.Next())
    ASSERT_EQ(t.FieldByName("NOTAS").AsString(), std::string(largo, 'x'));
  EXPECT_TRUE(t.FindKey({"1"}));

  // A save writes the shared memo once, and an edited row its own.
  t.First();
  t.Edit();
  t.FieldByName("NOTAS").SetAsString("propia");
  t.Post();
  t.Close();
  EXPECT_LT(fs::file_size(dir.ruta() / "memos.dbt"), 2 * largo);
  t.Open();
  int compartidas = 0, propias = 0;
  for (t.First(); !t.Eof(); t.Next()) {
    const std::string m = t.FieldByName("NOTAS").AsString();
    compartidas += m == std::string(largo, 'x');
    propias += m == "propia";
  }
  EXPECT_EQ(compartidas, filas - 1);
  EXPECT_EQ(propias, 1);
}

INSTANTIATE_TEST_SUITE_P(Dbase, Memoria, ::testing::Values(false, true),
                         [](const auto& i) { return i.param ? "Dbase4" : "Dbase3"; });

}  // namespace
