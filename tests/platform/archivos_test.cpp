#include "platform/files/Archivos.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "tests/TempDir.h"

using namespace plat;

namespace {
void Escribir(const fs::path& p, const std::string& datos) {
  std::ofstream(p, std::ios::binary) << datos;
}
std::string Leer(const fs::path& p) {
  std::string d;
  LeerArchivo(p, d);
  return d;
}

// Sets an environment variable for one test and restores it.
class Entorno {
 public:
  Entorno(const char* nombre, const char* valor) : nombre_(nombre) {
    if (const char* v = std::getenv(nombre)) previo_ = v, habia_ = true;
    if (valor)
      ::setenv(nombre, valor, 1);
    else
      ::unsetenv(nombre);
  }
  ~Entorno() {
    if (habia_)
      ::setenv(nombre_, previo_.c_str(), 1);
    else
      ::unsetenv(nombre_);
  }

 private:
  const char* nombre_;
  std::string previo_;
  bool habia_ = false;
};
}  // namespace

TEST(DirPrograma, HomeThenXdgThenDefault) {
  {
    Entorno a("MORBELAN_HOME", "/tmp/mh");
    Entorno b("XDG_DATA_HOME", "/tmp/xdg");
    EXPECT_EQ(DirProgramaPorDefecto(), fs::path("/tmp/mh"));
  }
  {
    Entorno a("MORBELAN_HOME", nullptr);
    Entorno b("XDG_DATA_HOME", "/tmp/xdg");
    EXPECT_EQ(DirProgramaPorDefecto(), fs::path("/tmp/xdg/morbelan"));
  }
  {
    Entorno a("MORBELAN_HOME", nullptr);
    Entorno b("XDG_DATA_HOME", nullptr);
    Entorno c("HOME", "/home/u");
    EXPECT_EQ(DirProgramaPorDefecto(), fs::path("/home/u/.local/share/morbelan"));
  }
}

TEST(DirPrograma, FilledFromResourcesWithoutOverwriting) {
  TempDir rec, prog;
  fs::create_directories(rec.ruta() / "DBRefer");
  Escribir(rec / "castellano.IDI", "[Otros]\n");
  Escribir(rec.ruta() / "DBRefer" / "asig.dbf", "ref");
  Escribir(prog / "castellano.IDI", "mine");
  Entorno e("MORBELAN_RESOURCES", rec.ruta().c_str());
  std::string error;
  ASSERT_TRUE(PrepararDirPrograma(prog.ruta() / "sub", &error)) << error;
  EXPECT_EQ(Leer(prog.ruta() / "sub" / "DBRefer" / "asig.dbf"), "ref");
  ASSERT_TRUE(PrepararDirPrograma(prog.ruta(), &error)) << error;
  EXPECT_EQ(Leer(prog / "castellano.IDI"), "mine");  // the user's copy stays
}

TEST(RutaNativa, WindowsPathsMapIntoTheProgramFolder) {
  const fs::path dir = "/p";
  struct {
    const char* ruta;
    const char* esperada;
  } casos[] = {
      {"DBRefer\\asig.dbf", "/p/DBRefer/asig.dbf"},
      {"plantillas\\general", "/p/plantillas/general"},
      {"\\KTEMP\\x.dbf", "/p/ktemp/x.dbf"},
      {"C:\\KTEMP\\CorreoGmail.ini", "/p/ktemp/CorreoGmail.ini"},
      {"c:\\ktemp", "/p/ktemp/"},
      {"/abs/file.DAT", "/abs/file.DAT"},
      {"\\KTEMPORAL\\x", "/KTEMPORAL/x"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(RutaNativa(c.ruta, dir).lexically_normal(), fs::path(c.esperada).lexically_normal())
        << c.ruta;
}

TEST(BuscarArchivo, MatchesWithoutRegardToCase) {
  TempDir d;
  fs::create_directories(d.ruta() / "DBRefer");
  Escribir(d.ruta() / "DBRefer" / "PROF.DBF", "x");
  Escribir(d / "asig.dbf", "y");
  EXPECT_EQ(BuscarArchivo(d.ruta(), "prof.dbf"), d.ruta() / "prof.dbf");  // not here
  EXPECT_EQ(BuscarArchivo(d.ruta(), "dbrefer/prof.dbf"), d.ruta() / "DBRefer" / "PROF.DBF");
  EXPECT_EQ(BuscarArchivo(d.ruta(), "ASIG.DBF"), d / "asig.dbf");
  EXPECT_EQ(BuscarArchivo(d.ruta(), "nuevo.dbf"), d / "nuevo.dbf");  // created as given
}

TEST(PartesDeRuta, FolderNameExtension) {
  EXPECT_EQ(CarpetaDe("/a/b/c.DAT"), "/a/b/");
  EXPECT_EQ(CarpetaDe("c.DAT"), "");
  EXPECT_EQ(NombreDe("/a/b/c.DAT"), "c.DAT");
  EXPECT_EQ(ExtensionDe("/a/b.x/c.DAT"), ".DAT");
  EXPECT_EQ(ExtensionDe("/a/b.x/c"), "");
  EXPECT_EQ(NombreSinExtension("/a/b/c.d.DAT"), "c.d");
  EXPECT_EQ(CambiarExtension("/a/b/c.DAT", ".CFG"), "/a/b/c.CFG");
  EXPECT_EQ(CambiarExtension("/a/b/c", ".K01"), "/a/b/c.K01");
}

TEST(EscrituraAtomica, ReplacesWholeAndLeavesNoTemporary) {
  TempDir d;
  const fs::path f = d / "x.DAT";
  Escribir(f, "old");
  std::string error;
  ASSERT_TRUE(EscribirArchivo(f, "new contents", &error)) << error;
  EXPECT_EQ(Leer(f), "new contents");
  int n = 0;
  for (auto& e : fs::directory_iterator(d.ruta())) (void)e, ++n;
  EXPECT_EQ(n, 1);
}

TEST(EscrituraAtomica, UncommittedWriteLeavesThePreviousFile) {
  TempDir d;
  const fs::path f = d / "x.DAT";
  Escribir(f, "old");
  {
    EscrituraAtomica w(f);
    ASSERT_TRUE(w.Abierta());
    w.Escribir("half");
  }  // abandoned, e.g. the writer hit an error
  EXPECT_EQ(Leer(f), "old");
  int n = 0;
  for (auto& e : fs::directory_iterator(d.ruta())) (void)e, ++n;
  EXPECT_EQ(n, 1);
}

TEST(EscrituraAtomica, FailureIsReportedAndPreviousFileKept) {
  TempDir d;
  std::string error;
  EXPECT_FALSE(EscribirArchivo(d.ruta() / "missing" / "x.DAT", "data", &error));
  EXPECT_FALSE(error.empty());

  // A target that is a folder cannot be replaced by a file.
  fs::create_directories(d.ruta() / "carpeta");
  Escribir(d.ruta() / "carpeta" / "dentro", "keep");
  EXPECT_FALSE(EscribirArchivo(d.ruta() / "carpeta", "data", &error));
  EXPECT_EQ(Leer(d.ruta() / "carpeta" / "dentro"), "keep");
}

TEST(CopiarArchivoAtomico, CopiesAndReportsMissingSource) {
  TempDir d;
  Escribir(d / "a", std::string("bin\0ary", 7));
  ASSERT_TRUE(CopiarArchivoAtomico(d / "a", d / "b"));
  EXPECT_EQ(Leer(d / "b"), std::string("bin\0ary", 7));
  std::string error;
  EXPECT_FALSE(CopiarArchivoAtomico(d / "none", d / "c", &error));
  EXPECT_FALSE(fs::exists(d / "c"));
}
