// The bench's generator run and its output file: a timetable that could
// not be written is said, never printed as a result; an export to a folder
// that cannot be filled is said in Spanish and leaves no tree behind.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// Every path under a folder, relative to it.
std::vector<std::string> Arbol(const fs::path& dir) {
  std::vector<std::string> r;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    r.push_back(fs::relative(it->path(), dir).string());
  std::sort(r.begin(), r.end());
  return r;
}

// exportar to a folder that cannot be made or filled: one line in Spanish
// naming the folder or the file and why, exit 1, no result, and no tree
// half-made (a folder that was there keeps what it held, nothing more).
TEST(ExportarBanco, AFolderThatCannotBeFilledFailsInSpanishAndLeavesNoTree) {
  TempDir dir;
  std::ofstream(dir / "archivo") << "no es una carpeta";
  fs::create_directories(dir / "suya");
  std::ofstream(dir / "suya" / "notas.txt") << "the user's";
  struct TCaso {
    const char* caso;
    fs::path carpeta;
    rlim_t limite;  // the disk takes each file up to this size; 0: as it is
    std::string dice;
  };
  std::vector<TCaso> casos = {
      {"under a file", dir / "archivo" / "D", 0,
       "No se puede crear la carpeta " + (dir / "archivo" / "D").string() +
           ": una parte de la ruta es un archivo, no una carpeta"},
      {"where nothing can be made", "/proc/morbelan-no-existe/D", 0,
       "No se puede crear la carpeta /proc/morbelan-no-existe/D: "},
      {"a new folder on a nearly full disk", dir / "nueva" / "D", 100 * 1024,
       ": el archivo es demasiado grande"},
      {"the user's folder on a nearly full disk", dir / "suya", 100 * 1024, ": el archivo es demasiado grande"},
  };
  // A folder without the right to write in it stops only a user who is
  // not root.
  if (::geteuid() != 0) {
    fs::create_directories(dir / "solo lectura");
    fs::permissions(dir / "solo lectura", fs::perms::owner_read | fs::perms::owner_exec);
    casos.push_back({"a read-only folder", dir / "solo lectura" / "D", 0,
                     "No se puede crear la carpeta " + (dir / "solo lectura" / "D").string() +
                         ": no tiene permiso para ello"});
  }
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string orden = std::string(MORBELAN_BENCH) + " exportar --in '" + MORBELAN_EJEMPLO + "' --dir '" +
                              c.carpeta.string() + "' >'" + (dir / "salida").string() + "' 2>'" +
                              (dir / "errores").string() + "'";
    int estado = 0;
    {
      std::signal(SIGXFSZ, SIG_IGN);
      rlimit antes{};
      ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antes), 0);
      rlimit lleno = antes;
      if (c.limite) lleno.rlim_cur = c.limite;
      ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lleno), 0);
      estado = std::system(orden.c_str());
      ::setrlimit(RLIMIT_FSIZE, &antes);
      std::signal(SIGXFSZ, SIG_DFL);
    }
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 1);
    EXPECT_EQ(Leer(dir / "salida"), "");
    const std::string errores = Leer(dir / "errores");
    EXPECT_EQ(errores.rfind("morbelan-bench exportar: ", 0), 0u) << errores;
    EXPECT_NE(errores.find(c.dice), std::string::npos) << errores;
    EXPECT_EQ(Veces(errores, "\n"), 1u) << errores;
    // Nothing of the system's own English words.
    for (const char* ingles : {"filesystem", "error:", "No such", "denied", "terminate"})
      EXPECT_EQ(errores.find(ingles), std::string::npos) << errores;
    std::vector<std::string> arbol = {"archivo", "errores", "salida", "suya", "suya/notas.txt"};
    if (fs::exists(dir / "solo lectura")) arbol.insert(arbol.begin() + 3, "solo lectura");
    EXPECT_EQ(Arbol(dir.ruta()), arbol);
  }
  // Where it can: the result, and the export folder beside the tables.
  const std::string orden = std::string(MORBELAN_BENCH) + " exportar --in '" + MORBELAN_EJEMPLO + "' --dir '" +
                            (dir / "suya").string() + "' >'" + (dir / "salida").string() + "'";
  ASSERT_EQ(std::system(orden.c_str()), 0);
  EXPECT_EQ(Leer(dir / "salida").rfind("{\"tables\":", 0), 0u);
  EXPECT_TRUE(fs::is_directory(dir / "suya" / "Export"));
  EXPECT_EQ(Leer(dir / "suya" / "notas.txt"), "the user's");
}
#endif

}  // namespace

}  // namespace prueba_generar_salida
