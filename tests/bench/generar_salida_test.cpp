// The bench's generator run and its output file: a timetable that could
// not be written is said, never printed as a result.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::string Leer(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

#ifdef MORBELAN_BENCH
// --out where nothing can be written: the reason on stderr, a failing exit
// and no result on stdout to be taken for a run that was kept.
TEST(GenerarBanco, AnOutputThatCannotBeWrittenIsAFailureWithoutAResult) {
  TempDir dir;
  std::ofstream(dir / "archivo") << "no es una carpeta";
  const struct {
    const char* nombre;
    fs::path salida;
    const char* motivo;
  } casos[] = {
      {"FolderDoesNotExist", dir / "no-existe" / "B.DAT", "no existe"},
      {"FolderIsAFile", dir / "archivo" / "B.DAT", "no una carpeta"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const std::string orden = std::string(MORBELAN_BENCH) + " generar --school medium --out '" +
                              c.salida.string() + "' >'" + (dir / "salida").string() + "' 2>'" +
                              (dir / "errores").string() + "'";
    const int estado = std::system(orden.c_str());
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_NE(WEXITSTATUS(estado), 0);
    EXPECT_EQ(Leer(dir / "salida"), "");
    const std::string errores = Leer(dir / "errores");
    EXPECT_NE(errores.find(c.salida.string()), std::string::npos) << errores;
    EXPECT_NE(errores.find(c.motivo), std::string::npos) << errores;
  }
  // Where it can be written, the result and the file.
  const std::string orden = std::string(MORBELAN_BENCH) + " generar --school medium --out '" +
                            (dir / "B.DAT").string() + "' >'" + (dir / "salida").string() + "'";
  ASSERT_EQ(std::system(orden.c_str()), 0);
  EXPECT_EQ(Leer(dir / "salida").rfind("{\"sessions\":", 0), 0u);
  EXPECT_TRUE(fs::is_regular_file(dir / "B.DAT"));
}
#endif

}  // namespace
