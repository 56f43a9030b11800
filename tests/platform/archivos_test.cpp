#include "platform/files/Archivos.h"
#include "platform/files/NombreArchivo.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "tests/ProcesoTerminado.h"
#include "tests/TempDir.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_archivos {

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

TEST(PartesDeRuta, FileNamesFromTheModelsTexts) {
  const std::pair<const char*, const char*> casos[] = {
      {"1\xBA" "A", "1\xC2\xBA" "A"},  // Windows-1252 in, UTF-8 out
      {"Ma\xF1" "ana", "Ma\xC3\xB1" "ana"},
      {"a/b", "a_b"}, {"a\\b", "a_b"}, {"..", "_.."}, {".", "_."}, {"", "_"}, {"P1", "P1"},
  };
  for (const auto& [t, n] : casos) {
    EXPECT_EQ(NombreArchivoDeTexto(t), n) << t;
    EXPECT_EQ(fs::path(NombreArchivoDeTexto(t)).filename().string(), n) << t;
  }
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

// The failing disk the tests use in place of a full or read-only one: each
// error fails the step a real disk fails, says its cause, keeps the previous
// file and leaves no temporary; outside the folder, and once ended, writes
// go on as before.
TEST(DiscoFallido, EachErrorFailsItsStepAndKeepsThePreviousFile) {
  const struct {
    int err;
    bool nuevoFalla;      // a file that did not exist
    bool existenteFalla;  // a file that did
    const char* causa;
  } casos[] = {
      {ENOSPC, true, true, "el disco está lleno"},
      {EROFS, true, true, "el disco es de solo lectura"},
      {EACCES, true, true, "no tiene permiso"},
      {EIO, true, true, "error de lectura o escritura"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.err);
    TempDir d;
    const fs::path dentro = d / "dentro";
    fs::create_directories(dentro);
    Escribir(dentro / "viejo.DAT", "old");
    {
      DiscoFallido disco(dentro, c.err);
      std::string error;
      EXPECT_EQ(!EscribirArchivo(dentro / "nuevo.DAT", "data", &error), c.nuevoFalla);
      EXPECT_NE(error.find(c.causa), std::string::npos) << error;
      EXPECT_FALSE(fs::exists(dentro / "nuevo.DAT"));
      error.clear();
      EXPECT_EQ(!EscribirArchivo(dentro / "viejo.DAT", "new", &error), c.existenteFalla);
      EXPECT_NE(error.find(c.causa), std::string::npos) << error;
      EXPECT_EQ(Leer(dentro / "viejo.DAT"), "old");
      EXPECT_FALSE(PrepararDirPrograma(dentro / "sub", &error));
      int n = 0;
      for (auto& e : fs::directory_iterator(dentro)) (void)e, ++n;
      EXPECT_EQ(n, 1) << "a temporary or a folder was left behind";
      // Beside the folder the disk works.
      EXPECT_TRUE(EscribirArchivo(d / "fuera.DAT", "data", &error)) << error;
    }
    std::string error;
    EXPECT_TRUE(EscribirArchivo(dentro / "viejo.DAT", "new", &error)) << error;
    EXPECT_EQ(Leer(dentro / "viejo.DAT"), "new");
  }
}

// What a failed write says to a caller that names the file itself: the
// cause alone, and whether it was the folder that took no new file (the
// temporary beside the target) rather than the target or its bytes.
TEST(DiscoFallido, AFailedWriteSaysItsCauseAndWhetherTheFolderRefused) {
  const struct {
    int err;
    bool abierta;  // the temporary was made
    bool alCrear;
    const char* causa;
  } casos[] = {
      {EACCES, false, true, "no tiene permiso para ello"},
      {EROFS, false, false, "el disco es de solo lectura"},
      {ENOSPC, true, false, "el disco está lleno"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.err);
    TempDir d;
    const fs::path f = d / "x.DAT";
    Escribir(f, "old");
    DiscoFallido disco(d.ruta(), c.err);
    EscrituraAtomica w(f);
    EXPECT_EQ(w.Abierta(), c.abierta);
    EXPECT_FALSE(w.Escribir("new") && w.Confirmar());
    EXPECT_EQ(w.FalloAlCrear(), c.alCrear);
    EXPECT_EQ(w.Causa(), c.causa);
    EXPECT_EQ(w.Error(), f.string() + ": " + c.causa);
  }
}

// The steps a writer of its own asks about: a full disk lets files be made
// and opened and fails the bytes; a folder without write permission lets an
// existing file be written but makes nothing new; a read-only disk fails all.
TEST(DiscoFallido, TheStepsAWriterAsksAbout) {
  TempDir d;
  const fs::path f = d / "x.DAT";
  const struct {
    int err;
    int crear, carpeta, abrir, escribir;
  } casos[] = {
      {ENOSPC, 0, ENOSPC, 0, ENOSPC},
      {EACCES, EACCES, EACCES, 0, 0},
      {EROFS, EROFS, EROFS, EROFS, EROFS},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.err);
    DiscoFallido disco(d.ruta(), c.err);
    EXPECT_EQ(ErrorDiscoSimulado(f, PasoEscritura::Crear), c.crear);
    EXPECT_EQ(ErrorDiscoSimulado(f, PasoEscritura::CrearCarpeta), c.carpeta);
    EXPECT_EQ(ErrorDiscoSimulado(f, PasoEscritura::Abrir), c.abrir);
    EXPECT_EQ(ErrorDiscoSimulado(f, PasoEscritura::Escribir), c.escribir);
    EXPECT_EQ(ErrorDiscoSimulado(d.ruta().parent_path() / "otra" / "x.DAT", PasoEscritura::Crear), 0);
    // A sibling whose name starts like the folder is another folder.
    EXPECT_EQ(ErrorDiscoSimulado(fs::path(d.ruta().string() + "b") / "x.DAT", PasoEscritura::Crear), 0);
  }
  EXPECT_EQ(ErrorDiscoSimulado(f, PasoEscritura::Escribir), 0);
}

// The system's reasons reach the user in Spanish, whichever road formed
// them: a write, a read, a folder made with std::filesystem.
TEST(CausaSistema, TheReasonsAreSaidInSpanish) {
  TempDir d;
  Escribir(d.ruta() / "archivo", "x");
  fs::create_directories(d.ruta() / "carpeta");
  std::string error;
  EXPECT_FALSE(EscribirArchivo(d.ruta() / "archivo" / "x.DAT", "data", &error));
  EXPECT_EQ(error, (d.ruta() / "archivo" / "x.DAT").string() +
                       ": una parte de la ruta es un archivo, no una carpeta");
  EXPECT_FALSE(EscribirArchivo(d.ruta() / "no-hay" / "x.DAT", "data", &error));
  EXPECT_EQ(error, (d.ruta() / "no-hay" / "x.DAT").string() + ": no existe ese archivo o esa carpeta");
  EXPECT_FALSE(EscribirArchivo(d.ruta() / "carpeta", "data", &error));
  EXPECT_EQ(error, (d.ruta() / "carpeta").string() + ": es una carpeta, no un archivo");
  std::string datos;
  EXPECT_FALSE(LeerArchivo(d.ruta() / "falta.DAT", datos, &error));
  EXPECT_EQ(error, (d.ruta() / "falta.DAT").string() + ": no existe ese archivo o esa carpeta");
  std::error_code ec;
  fs::create_directories(d.ruta() / "archivo" / "Export", ec);
  ASSERT_TRUE(ec);
  EXPECT_EQ(CausaSistema(ec), "una parte de la ruta es un archivo, no una carpeta");
  const std::pair<int, const char*> casos[] = {
      {EACCES, "no tiene permiso para ello"}, {EPERM, "no tiene permiso para ello"},
      {ENOSPC, "el disco est\xC3\xA1 lleno"}, {EDQUOT, "el disco est\xC3\xA1 lleno"},
      {EROFS, "el disco es de solo lectura"}, {EIO, "error de lectura o escritura en el disco"},
      {EPROTO, "error del sistema n\xC3\xBAmero 71"},
  };
  for (const auto& [err, texto] : casos) EXPECT_EQ(CausaSistema(err), texto) << err;
}

mode_t Modo(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
  return st.st_mode;
}

std::vector<std::string> Nombres(const fs::path& dir) {
  std::vector<std::string> r;
  for (auto& e : fs::directory_iterator(dir)) r.push_back(e.path().filename().string());
  std::sort(r.begin(), r.end());
  return r;
}

TEST(EscrituraAtomica, ReplacedFileKeepsItsPermissions) {
  TempDir d;
  for (mode_t modo : {0600, 0640, 0664, 0755}) {
    SCOPED_TRACE(modo);
    const fs::path f = d / "privado.DAT";
    Escribir(f, "old");
    ASSERT_EQ(::chmod(f.c_str(), modo), 0);
    std::string error;
    ASSERT_TRUE(EscribirArchivo(f, "new", &error)) << error;
    EXPECT_EQ(Leer(f), "new");
    EXPECT_EQ(Modo(f) & 07777, modo);
  }
  // A new file gets what the user's mask allows.
  const mode_t mascara = ::umask(022);
  ::umask(mascara);
  ASSERT_TRUE(EscribirArchivo(d / "nuevo.DAT", "x"));
  EXPECT_EQ(Modo(d / "nuevo.DAT") & 07777, 0666 & ~mascara);
}

TEST(EscrituraAtomica, WritesThroughASymbolicLinkToItsTarget) {
  TempDir d;
  fs::create_directories(d / "datos");
  Escribir(d / "datos" / "real.DAT", "old");
  fs::create_symlink("datos/real.DAT", d / "enlace.DAT");       // relative
  fs::create_symlink(d / "enlace.DAT", d / "enlace2.DAT");       // a chain
  std::string error;
  ASSERT_TRUE(EscribirArchivo(d / "enlace2.DAT", "new", &error)) << error;
  EXPECT_TRUE(fs::is_symlink(d / "enlace.DAT"));
  EXPECT_TRUE(fs::is_symlink(d / "enlace2.DAT"));
  EXPECT_EQ(Leer(d / "datos" / "real.DAT"), "new");
  EXPECT_EQ(Nombres(d / "datos"), std::vector<std::string>{"real.DAT"});
  // A link to a file not there yet creates the target.
  fs::create_symlink("datos/futuro.DAT", d / "colgante.DAT");
  ASSERT_TRUE(EscribirArchivo(d / "colgante.DAT", "first", &error)) << error;
  EXPECT_TRUE(fs::is_symlink(d / "colgante.DAT"));
  EXPECT_EQ(Leer(d / "datos" / "futuro.DAT"), "first");
}

TEST(EscrituraAtomica, ALinkLoopIsRefusedAndLeftAlone) {
  TempDir d;
  // A link to itself, a pair pointing at each other, and a name inside a
  // folder that is such a loop.
  fs::create_symlink("yo.DAT", d / "yo.DAT");
  fs::create_symlink("b.DAT", d / "a.DAT");
  fs::create_symlink("a.DAT", d / "b.DAT");
  fs::create_symlink("bucle", d / "bucle");
  const fs::path casos[] = {d / "yo.DAT", d / "a.DAT", d / "b.DAT", d / "bucle" / "h.DAT"};
  for (const fs::path& destino : casos) {
    std::string error;
    EXPECT_FALSE(EscribirArchivo(destino, "new", &error)) << destino;
    EXPECT_NE(error.find("la ruta tiene demasiados enlaces simb\xC3\xB3licos"), std::string::npos) << error;
  }
  // Every link is still the same link, and nothing else was made.
  EXPECT_EQ(fs::read_symlink(d / "yo.DAT"), "yo.DAT");
  EXPECT_EQ(fs::read_symlink(d / "a.DAT"), "b.DAT");
  EXPECT_EQ(fs::read_symlink(d / "b.DAT"), "a.DAT");
  EXPECT_EQ(fs::read_symlink(d / "bucle"), "bucle");
  EXPECT_EQ(Nombres(d.ruta()), (std::vector<std::string>{"a.DAT", "b.DAT", "bucle", "yo.DAT"}));
}

TEST(EscrituraAtomica, ReadOnlyTargetIsRefusedWithTheSystemsReason) {
  TempDir d;
  const fs::path f = d / "solo.DAT";
  Escribir(f, "keep");
  ASSERT_EQ(::chmod(f.c_str(), 0444), 0);
  std::string error;
  EXPECT_FALSE(EscribirArchivo(f, "new", &error));
  EXPECT_EQ(error, f.string() + ": no tiene permiso para ello");
  EXPECT_EQ(Leer(f), "keep");
  EXPECT_EQ(Modo(f) & 07777, 0444u);
  EXPECT_EQ(Nombres(d.ruta()), std::vector<std::string>{"solo.DAT"});
}

TEST(EscrituraAtomica, StaleTemporaryOfAKilledSaveIsRemovedOnTheNextSave) {
  TempDir d;
  const fs::path f = d / "x.DAT";
  Escribir(f, "old");
  // A save killed half-way: its child dies inside the write.
  const pid_t hijo = ::fork();
  ASSERT_GE(hijo, 0);
  if (hijo == 0) {
    EscrituraAtomica w(f);
    w.Escribir("half");
    ::kill(::getpid(), SIGKILL);
  }
  int estado = 0;
  ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
  ASSERT_TRUE(WIFSIGNALED(estado));
  ASSERT_EQ(Nombres(d.ruta()).size(), 2u);  // the file and the stale temporary
  // Other names are not ours to remove.
  Escribir(d / ".y.DAT.tmp123456", "another file's");
  Escribir(d / ".x.DAT.tmpnota", "not our pattern");
  ASSERT_TRUE(EscribirArchivo(f, "new"));
  EXPECT_EQ(Leer(f), "new");
  EXPECT_EQ(Nombres(d.ruta()),
            (std::vector<std::string>{".x.DAT.tmpnota", ".y.DAT.tmp123456", "x.DAT"}));
}

void Envejecer(const fs::path& p, int segundos) {
  fs::last_write_time(p, fs::last_write_time(p) - std::chrono::seconds(segundos));
}

// A write's temporary carries its writer's process and is held locked while
// written: the next write, opening or start of that file takes away its own
// leftovers, never those a writer may still be writing (its process runs,
// or it holds the lock), nor another file's.
TEST(EscrituraAtomica, ItsOwnLeftoversGoTheWritesThatMayGoOnStay) {
  TempDir d;
  const fs::path f = d / "x.DAT";
  Escribir(f, "old");
  const std::string muerto = std::to_string(ProcesoTerminado());
  const std::string vivo = std::to_string(::getpid());
  Escribir(d / (".x.DAT.tmp" + muerto + "-12"), "a killed save's");
  Escribir(d / (".x.DAT.tmp" + vivo + "-34"), "a running writer's");
  Escribir(d / (".x.DAT.tmp" + muerto + "-56"), "a writer's on another computer, locked");
  const int bloqueado = ::open((d / (".x.DAT.tmp" + muerto + "-56")).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(bloqueado, LOCK_EX), 0);
  // Named as writers before named them: only once it has long stopped changing.
  Escribir(d / ".x.DAT.tmp123456", "old-style, just written");
  Escribir(d / ".x.DAT.tmp654321", "old-style, an hour old");
  Envejecer(d / ".x.DAT.tmp654321", 3600);
  Escribir(d / (".y.DAT.tmp" + muerto + "-12"), "another file's");
  Escribir(d / (".x.DAT.tmp" + muerto + "-x"), "not our pattern");
  const std::vector<std::string> quedan = {".x.DAT.tmp123456", ".x.DAT.tmp" + muerto + "-56",
                                           ".x.DAT.tmp" + muerto + "-x", ".x.DAT.tmp" + vivo + "-34",
                                           ".y.DAT.tmp" + muerto + "-12", "x.DAT"};
  const auto ordenados = [](std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  // Opening it, as saving it, takes its leftovers away.
  BorrarTemporalesDe(f);
  EXPECT_EQ(Nombres(d.ruta()), ordenados(quedan));
  Escribir(d / (".x.DAT.tmp" + muerto + "-78"), "a second killed save's");
  ASSERT_TRUE(EscribirArchivo(f, "new"));
  EXPECT_EQ(Leer(f), "new");
  EXPECT_EQ(Nombres(d.ruta()), ordenados(quedan));
  ::close(bloqueado);

  // A write under way: its temporary names this process and is locked; a
  // second write of the same file meanwhile leaves it alone.
  {
    EscrituraAtomica w(d / "z.DAT");
    ASSERT_TRUE(w.Escribir("first"));
    fs::path temporal;
    for (const auto& e : fs::directory_iterator(d.ruta()))
      if (e.path().filename().string().rfind(".z.DAT.tmp" + vivo + "-", 0) == 0) temporal = e.path();
    ASSERT_FALSE(temporal.empty());
    const int fd = ::open(temporal.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
    ASSERT_TRUE(EscribirArchivo(d / "z.DAT", "second"));
    EXPECT_TRUE(fs::exists(temporal));
    ASSERT_TRUE(w.Confirmar());
  }
  EXPECT_EQ(Leer(d / "z.DAT"), "first");
}

// Any name the folder takes can be saved: the temporary beside it fits
// too, and a killed write's temporary of a long name is still found as that
// name's, never as another's that begins the same.
TEST(EscrituraAtomica, AnyNameThatFitsIsSavedAndItsLeftoversFound) {
  std::string enes;
  for (int i = 0; i < 118; ++i) enes += "\xc3\xb1";
  const struct {
    const char* caso;
    std::string nombre;
  } casos[] = {
      {"236 bytes", std::string(232, 'a') + ".DAT"},
      {"239 bytes", std::string(235, 'b') + ".DAT"},
      {"240 bytes", std::string(236, 'c') + ".DAT"},
      {"118 enes", enes + ".DAT"},
      {"255 bytes", std::string(251, 'd') + ".DAT"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TempDir d;
    const fs::path f = d / c.nombre;
    std::string error;
    ASSERT_TRUE(EscribirArchivo(f, "first", &error)) << error;
    ASSERT_TRUE(EscribirArchivo(f, "second", &error)) << error;
    EXPECT_EQ(Leer(f), "second");
    EXPECT_EQ(Nombres(d.ruta()), std::vector<std::string>{c.nombre});
    // A write killed half-way, of this name and of one that begins as it.
    std::string hermano = c.nombre;
    hermano.replace(hermano.size() - 6, 2, "zz");
    for (const fs::path& destino : {f, d / hermano}) {
      const pid_t hijo = ::fork();
      ASSERT_GE(hijo, 0);
      if (hijo == 0) {
        EscrituraAtomica w(destino);
        w.Escribir("half");
        ::kill(::getpid(), SIGKILL);
      }
      int estado = 0;
      ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    }
    ASSERT_EQ(Nombres(d.ruta()).size(), 3u);
    for (const std::string& n : Nombres(d.ruta())) EXPECT_LE(n.size(), 255u) << n;
    BorrarTemporalesDe(f);
    EXPECT_EQ(Nombres(d.ruta()).size(), 2u);
    BorrarTemporalesEnCarpeta(d.ruta());
    EXPECT_EQ(Nombres(d.ruta()), std::vector<std::string>{c.nombre});
  }
}

// A write killed half-way in a folder nothing opens again (Salvar como to
// a new name) noted its folder in the program folder's list as it began:
// the next start takes its temporary away there, and nothing else, not a
// running writer's. The program folder's own writes are not noted; a list
// that cannot be written does not stop a write.
TEST(EscrituraAtomica, AKilledWriteElsewhereIsFoundThroughTheFoldersNoted) {
  TempDir prog, otra, lejos;
  const fs::path registro = prog / "Morbelan.escrituras";
  struct Fin {
    ~Fin() { AnotarCarpetasEn({}); }
  } fin;
  AnotarCarpetasEn(registro);
  ASSERT_TRUE(EscribirArchivo(prog / "MORBELAN.CFG", "cfg"));
  EXPECT_FALSE(fs::exists(registro));
  const pid_t hijo = ::fork();
  ASSERT_GE(hijo, 0);
  if (hijo == 0) {
    EscrituraAtomica w(otra / "nuevo.DAT");
    w.Escribir("half");
    ::kill(::getpid(), SIGKILL);
  }
  int estado = 0;
  ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
  ASSERT_TRUE(WIFSIGNALED(estado));
  ASSERT_EQ(Nombres(otra.ruta()).size(), 1u);
  ASSERT_TRUE(EscribirArchivo(otra / "suyo.DAT", "the user's"));
  {
    // The list on a full disk: the write goes on, the folder is not noted.
    const DiscoFallido disco(prog.ruta(), ENOSPC);
    ASSERT_TRUE(EscribirArchivo(lejos / "x.DAT", "data"));
  }
  EXPECT_EQ(Leer(registro), fs::weakly_canonical(otra.ruta()).string() + "\n");
  // What stays: a running writer's, and names not ours.
  const std::string vivo = ".vivo.DAT.tmp" + std::to_string(::getpid()) + "-1";
  Escribir(otra / vivo, "being written");
  Escribir(otra / ".x.DAT.tmpnota", "not our pattern");
  AnotarCarpetasEn({});
  BorrarTemporalesAnotados(registro);
  EXPECT_EQ(Nombres(otra.ruta()), (std::vector<std::string>{vivo, ".x.DAT.tmpnota", "suyo.DAT"}));
  EXPECT_EQ(Nombres(lejos.ruta()), std::vector<std::string>{"x.DAT"});
}

// The program folder at the start: every file's leftovers, in its folders
// below too, but not through a link out of it.
TEST(EscrituraAtomica, TheProgramFoldersLeftoversGoAtTheStart) {
  TempDir d, fuera;
  const std::string muerto = std::to_string(ProcesoTerminado());
  fs::create_directories(d / "DBRefer");
  fs::create_directory_symlink(fuera.ruta(), d / "enlace");
  for (const fs::path& p : {d / (".MORBELAN.CFG.tmp" + muerto + "-1"), d / "DBRefer" / (".prof.dbf.tmp" + muerto + "-2"),
                            fuera / (".otro.DAT.tmp" + muerto + "-3")})
    Escribir(p, "left");
  Escribir(d / "MORBELAN.CFG", "cfg");
  BorrarTemporalesEnCarpeta(d.ruta());
  EXPECT_EQ(Nombres(d.ruta()), (std::vector<std::string>{"DBRefer", "MORBELAN.CFG", "enlace"}));
  EXPECT_TRUE(Nombres(d / "DBRefer").empty());
  EXPECT_EQ(Nombres(fuera.ruta()).size(), 1u);
}

// A damaged file set aside never replaces one set aside before.
TEST(ApartarDanado, EachOneSetAsideIsKept) {
  TempDir d;
  const fs::path ini = d / "Morbelan.ini";
  for (const char* n : {"uno", "dos", "tres"}) {
    Escribir(ini, n);
    std::string error;
    EXPECT_FALSE(ApartarDanado(ini, &error).empty()) << error;
  }
  EXPECT_EQ(Leer(d / "Morbelan.ini.dañado"), "uno");
  EXPECT_EQ(Leer(d / "Morbelan.ini.dañado2"), "dos");
  EXPECT_EQ(Leer(d / "Morbelan.ini.dañado3"), "tres");
  EXPECT_FALSE(fs::exists(ini));
  // A disk that takes nothing new: the file stays, and why is said.
  Escribir(ini, "cuatro");
  const DiscoFallido disco(d.ruta(), EROFS);
  std::string error;
  EXPECT_TRUE(ApartarDanado(ini, &error).empty());
  EXPECT_EQ(error, "el disco es de solo lectura");
  EXPECT_EQ(Leer(ini), "cuatro");
}

// A program folder that cannot be filled is left as it was: what the call
// made is taken away, the folder it made too, and what failed is said.
TEST(DirPrograma, AFolderThatCannotBeFilledIsLeftAsItWas) {
  TempDir rec, prog;
  for (const char* c : {"ayuda", "ejemplos", "iconos", "plantillas", "estilos"}) {
    fs::create_directories(rec / c);
    Escribir(rec / c / "dentro.txt", c);
  }
  // The last folder taken holds a file that cannot be read: everything
  // else was made before it.
  fs::path ultima;
  for (const auto& e : fs::directory_iterator(rec.ruta())) ultima = e.path();
  fs::create_symlink(rec / "no-existe", ultima / "roto.DAT");
  Entorno e("MORBELAN_RESOURCES", rec.ruta().c_str());
  for (const fs::path& dir : {prog / "nueva" / "morbelan", prog.ruta()}) {
    SCOPED_TRACE(dir.string());
    std::string error;
    std::vector<fs::path> copiados;
    TFalloPreparar fallo;
    EXPECT_FALSE(PrepararDirPrograma(dir, &error, &copiados, &fallo));
    EXPECT_EQ(fallo.ruta, ultima.filename() / "roto.DAT");
    EXPECT_FALSE(fallo.carpeta);
    EXPECT_EQ(fallo.causa, "no existe ese archivo o esa carpeta");
    EXPECT_EQ(error, (dir / ultima.filename() / "roto.DAT").string() + ": no existe ese archivo o esa carpeta");
    EXPECT_TRUE(copiados.empty());
  }
  EXPECT_EQ(Nombres(prog.ruta()), std::vector<std::string>{});
  fs::remove(ultima / "roto.DAT");
  // A disk full as a small file system is: new folders and names are
  // taken, no byte is (a file-size limit of 0 plays it). The temporary of
  // the file that failed goes first, so every folder made goes too.
  {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit antes{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antes), 0);
    for (const fs::path& dir : {prog / "nueva" / "morbelan", prog.ruta()}) {
      SCOPED_TRACE(dir.string());
      TFalloPreparar fallo;
      rlimit lleno = antes;
      lleno.rlim_cur = 0;
      ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lleno), 0);
      const bool hecho = PrepararDirPrograma(dir, nullptr, nullptr, &fallo);
      ::setrlimit(RLIMIT_FSIZE, &antes);
      EXPECT_FALSE(hecho);
      EXPECT_FALSE(fallo.carpeta);
      EXPECT_FALSE(fallo.causa.empty());
      EXPECT_EQ(Nombres(prog.ruta()), std::vector<std::string>{});
    }
    std::signal(SIGXFSZ, SIG_DFL);
  }
  // A folder that cannot be made: said as the folder.
  const DiscoFallido disco(prog.ruta(), ENOSPC);
  TFalloPreparar fallo;
  EXPECT_FALSE(PrepararDirPrograma(prog.ruta(), nullptr, nullptr, &fallo));
  EXPECT_TRUE(fallo.carpeta);
  EXPECT_EQ(fallo.causa, "el disco está lleno");
  EXPECT_EQ(Nombres(prog.ruta()), std::vector<std::string>{});
}

// Without the sync (test programs' working copies) a write still replaces
// the target whole and a failure is still reported with the file kept.
TEST(EscrituraAtomica, WithoutSyncWritesStillLandWholeAndFailuresAreReported) {
  EXPECT_TRUE(SincronizarAlConfirmar.load());  // the program syncs
  struct Restaurar {
    ~Restaurar() { SincronizarAlConfirmar = true; }
  } restaurar;
  SincronizarAlConfirmar = false;
  TempDir d;
  const fs::path f = d / "x.DAT";
  Escribir(f, "old");
  std::string error;
  ASSERT_TRUE(EscribirArchivo(f, "new contents", &error)) << error;
  EXPECT_EQ(Leer(f), "new contents");
  EXPECT_EQ(Nombres(d.ruta()), std::vector<std::string>{"x.DAT"});

  const fs::path solo = d / "solo.DAT";
  Escribir(solo, "keep");
  ASSERT_EQ(::chmod(solo.c_str(), 0444), 0);
  EXPECT_FALSE(EscribirArchivo(solo, "new", &error));
  EXPECT_NE(error.find("solo.DAT"), std::string::npos) << error;
  EXPECT_EQ(Leer(solo), "keep");
  EXPECT_FALSE(EscribirArchivo(d.ruta() / "missing" / "x.DAT", "data", &error));
  EXPECT_EQ(Nombres(d.ruta()), (std::vector<std::string>{"solo.DAT", "x.DAT"}));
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

}  // namespace prueba_archivos
