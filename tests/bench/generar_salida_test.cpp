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

// Its own names, apart from the other tests compiled beside it.
namespace prueba_generar_salida {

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

// How many times `parte` is in `texto`.
std::size_t Veces(const std::string& texto, const std::string& parte) {
  std::size_t n = 0;
  for (std::size_t p = texto.find(parte); p != std::string::npos; p = texto.find(parte, p + 1)) ++n;
  return n;
}

// The sample school's and the file timing's refusals: in Spanish as the
// program's, each naming its file once.
TEST(EjemploYArchivoBanco, AFileThatCannotBeWrittenIsNamedOnceInSpanish) {
  TempDir dir;
  const fs::path falta = dir / "no-existe";
  const std::string bench = MORBELAN_BENCH;
  const auto correr = [&](const std::string& argumentos) {
    const std::string orden = bench + " " + argumentos + " >'" + (dir / "salida").string() + "' 2>'" +
                              (dir / "errores").string() + "'";
    const int estado = std::system(orden.c_str());
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) != 0) << argumentos;
    return Leer(dir / "errores");
  };
  ASSERT_EQ(std::system((bench + " ejemplo --school medium --out '" + (dir / "A.DAT").string() + "'").c_str()), 0);
  const struct {
    std::string argumentos;
    fs::path archivo;
  } casos[] = {
      {"ejemplo --school medium --out '" + (falta / "B.DAT").string() + "'", falta / "B.DAT"},
      {"ejemplo --school medium --out '" + (dir / "C.DAT").string() + "' --solved '" + (falta / "D.DAT").string() + "'",
       falta / "D.DAT"},
      {"archivo --in '" + (dir / "A.DAT").string() + "' --out '" + (falta / "E.DAT").string() + "'", falta / "E.DAT"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.argumentos);
    const std::string errores = correr(c.argumentos);
    EXPECT_EQ(Veces(errores, c.archivo.string()), 1u) << errores;
    const std::string motivo = c.archivo.string() + ": no existe ese archivo o esa carpeta\n";
    EXPECT_NE(errores.find(motivo), std::string::npos) << errores;
  }
  EXPECT_EQ(correr("ejemplo --school ninguna --out '" + (dir / "F.DAT").string() + "'"),
            "morbelan-bench ejemplo: escuela desconocida: ninguna\n");
  EXPECT_EQ(correr("archivo --in '" + (dir / "A.DAT").string() + "'"),
            "morbelan-bench archivo: uso: archivo --in A.DAT --out B.DAT [--repeat N]\n");
}
#endif

}  // namespace

}  // namespace prueba_generar_salida
