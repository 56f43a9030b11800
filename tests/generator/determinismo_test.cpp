// The determinism table's small rows: every run must write, byte for byte,
// the timetable recorded from a known generator. The larger rows run from
// morbelan-bench determinismo.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "bench/Determinismo.h"
#include "bench/Sha256.h"
#include "platform/ui/UiSinPantalla.h"
#include "tests/Puesto.h"
#include "tests/TempDir.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_determinismo {

// gtest prints a row as its table line.
void PrintTo(const TCasoDeterminismo& c, std::ostream* o) { *o << LineaDeterminismo(c); }

namespace {

// Runs while the parameterised tests are being set up, outside any test body, where a failure
// could not be asserted. An unreadable or empty table therefore becomes one row that carries the
// message in its school name; an empty list would leave no case to show the trouble.
std::vector<TCasoDeterminismo> Filas() {
  std::ifstream f(MORBELAN_TABLA_DETERMINISMO);
  const std::string texto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::string error;
  auto filas = LeerTablaDeterminismo(texto, &error);
  if (!error.empty() || filas.empty()) {
    TCasoDeterminismo ilegible;
    ilegible.escuela = "tabla ilegible: " + error;
    filas.push_back(ilegible);
  }
  return filas;
}

class Determinismo : public ::testing::TestWithParam<TCasoDeterminismo> {};

TEST_P(Determinismo, ElHorarioEscritoEsElRegistrado) {
  const TCasoDeterminismo& c = GetParam();
  plat::UiSinPantalla ui;
  plat::Ui* previa = plat::InstalarUi(&ui);
  // Puts the previous interface back on every way out, including the early return of a failed
  // ASSERT. It is declared after ui, so it runs while ui still exists.
  const TAlSalir devolverUi([previa] { plat::InstalarUi(previa); });
  TempDir dir;
  std::string error;
  // An empty result means that the case could not be run, and error then says why; this is checked
  // before the hashes are compared.
  const std::string h = HuellaCaso(c, (dir / "d.DAT").string(), &error);
  plat::InstalarUi(nullptr);
  ASSERT_FALSE(h.empty()) << error;
  EXPECT_EQ(h, c.huella) << LineaDeterminismo(c);
}

INSTANTIATE_TEST_SUITE_P(Tabla, Determinismo, ::testing::ValuesIn(Filas()),
                         [](const ::testing::TestParamInfo<TCasoDeterminismo>& i) {
                           // The index comes first, so two rows with equal settings still get
                           // different names.
                           std::string n = std::to_string(i.index) + "_" + i.param.escuela + "_" +
                                           std::to_string(i.param.semilla) + "_" + i.param.modo +
                                           "_P" + std::to_string(i.param.potencia) +
                                           (i.param.avanzada ? "_adv" : "_cls") +
                                           std::to_string(i.param.hilos);
                           // gtest accepts only letters, digits and underscores in a test name.
                           // The cast is needed because isalnum is undefined for negative char
                           // values.
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// The lengths matter: 56 bytes leave no room for the padding in a 64-byte block and force a second
// one, and 1000 bytes run through fifteen full blocks with 40 bytes left over.
TEST(Sha256, VectoresConocidos) {
  struct {
    std::string entrada, hex;
  } casos[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000, 'a'), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
  };
  for (const auto& c : casos) EXPECT_EQ(Sha256Hex(c.entrada.data(), c.entrada.size()), c.hex);
}

TEST(TablaDeterminismo, UnaLineaMalFormadaSeRechaza) {
  std::string error;
  // The word "raro" stands where the kind of generation belongs, so no row is returned and the
  // message is filled.
  EXPECT_TRUE(LeerTablaDeterminismo("medium 1 PonerTodas 3 raro 1 abc\n", &error).empty());
  EXPECT_FALSE(error.empty());
  error.clear();
  const auto f = LeerTablaDeterminismo("# c\n\nhard 2 MoverMarcadas 5 advanced 4 ff  # x\n", &error);
  ASSERT_EQ(f.size(), 1u);
  // Written back from its fields, the row loses the trailing note and the extra blanks.
  EXPECT_EQ(LineaDeterminismo(f[0]), "hard 2 MoverMarcadas 5 advanced 4 ff");
}

}  // namespace

}  // namespace prueba_determinismo
