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

#include "tests/MatarEscritura.h"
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

void Envejecer(const fs::path& p, int segundos) {
  fs::last_write_time(p, fs::last_write_time(p) - std::chrono::seconds(segundos));
}

// The temporaries standing in a folder: hidden names holding ".tmp".
std::vector<std::string> Temporales(const fs::path& dir) {
  std::vector<std::string> r;
  for (const std::string& n : Nombres(dir))
    if (n[0] == '.' && n.find(".tmp") != std::string::npos) r.push_back(n);
  return r;
}

using matar::Registro;

// A write of `destino` killed half-way by a real SIGKILL, at `paso` (1: its
// temporary just made, 2: written and synced, not renamed).
void EscrituraMatada(const fs::path& destino, int paso = 2) {
  const auto final = matar::MatarEnPaso(paso, [&] {
    EscrituraAtomica w(destino);
    w.Escribir("half");
    w.Confirmar();
  });
  ASSERT_EQ(final, matar::Final::Matado) << destino;
}

// Files named as this program names its temporaries, that it did not make:
// another program's, an hour old, some in exactly our pattern and of a
// writer that has ended.
std::vector<std::string> Ajenos() {
  const std::string muerto = std::to_string(ProcesoTerminado());
  return {".notas.txt.tmp20240101", ".x.tmp99999-1", ".x.DAT.tmp" + muerto + "-12",
          ".MORBELAN.CFG.tmp" + muerto + "-3", ".x.DAT.tmpnota"};
}

void PonerAjenos(const fs::path& dir, const std::vector<std::string>& ajenos) {
  for (const std::string& n : ajenos) {
    Escribir(dir / n, "someone else's");
    Envejecer(dir / n, 3600);
  }
}

// The start takes away, by their exact names, the temporaries that writes
// killed half-way noted, wherever they wrote (the program folder, a folder
// below it, a timetable's folder nothing opens again), and nothing else:
// not files of other programs named as ours, not a temporary a running
// writer or another computer's writer (its lock) may still be writing, not
// what another copy with its own program folder wrote. The record then
// names only what may still be written.
TEST(EscrituraAtomica, TheStartTakesAwayExactlyTheTemporariesOfKilledWritesItNoted) {
  TempDir prog, otra, ajena;
  fs::create_directories(prog / "DBRefer");
  const Registro registro(prog / "Morbelan.escrituras");
  std::vector<std::string> ajenos = Ajenos();
  for (const fs::path& d : {prog.ruta(), prog / "DBRefer", otra.ruta()}) PonerAjenos(d, ajenos);
  std::sort(ajenos.begin(), ajenos.end());
  // An old record listed folders: it names no temporary.
  Escribir(registro.ruta, otra.ruta().string() + "\n" + prog.ruta().string() + "\n");
  ASSERT_NO_FATAL_FAILURE(EscrituraMatada(otra / "x.DAT", 1));
  ASSERT_NO_FATAL_FAILURE(EscrituraMatada(otra / "nuevo nombre.DAT"));
  ASSERT_NO_FATAL_FAILURE(EscrituraMatada(prog / "MORBELAN.CFG"));
  ASSERT_NO_FATAL_FAILURE(EscrituraMatada(prog / "DBRefer" / "prof.dbf", 1));
  // One whose writer was on another computer: its lock is still held.
  ASSERT_NO_FATAL_FAILURE(EscrituraMatada(otra / "compartido.DAT"));
  // Another copy, with its own program folder, killed writing here too.
  TempDir prog2;
  AnotarEscriturasEn(prog2 / "Morbelan.escrituras");
  ASSERT_NO_FATAL_FAILURE(EscrituraMatada(otra / "suyo.DAT"));
  AnotarEscriturasEn(registro.ruta);
  // A write of this process under way, and a write that ended.
  EscrituraAtomica enCurso(otra / "en curso.DAT");
  ASSERT_TRUE(enCurso.Escribir("being written"));
  ASSERT_TRUE(EscribirArchivo(otra / "x.DAT", "the user's"));
  // Nothing noted: a run without a record is not cleaned after.
  AnotarEscriturasEn({});
  ASSERT_NO_FATAL_FAILURE(EscrituraMatada(ajena / "sin nota.DAT"));
  AnotarEscriturasEn(registro.ruta);
  const auto de = [&](const std::string& prefijo) {
    for (const std::string& n : Temporales(otra.ruta()))
      if (n.rfind(prefijo, 0) == 0) return n;
    return std::string();
  };
  const std::string compartido = de(".compartido.DAT.tmp"), suyo = de(".suyo.DAT.tmp"),
                    curso = de(".en curso.DAT.tmp");
  ASSERT_FALSE(compartido.empty() || suyo.empty() || curso.empty());
  const int bloqueo = ::open((otra / compartido).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(bloqueo, LOCK_EX), 0);
  ASSERT_EQ(Temporales(otra.ruta()).size(), ajenos.size() + 5);
  // A damaged record naming the user's file and a whole folder: neither is
  // a temporary's name, and neither is touched.
  {
    std::ofstream f(registro.ruta, std::ios::app);
    const std::string c = fs::weakly_canonical(otra.ruta()).string();
    f << "T\t" << c << "/x.DAT\nC\t" << c << "\n";
  }
  const auto con = [&](std::vector<std::string> v, std::initializer_list<std::string> mas) {
    v.insert(v.end(), mas);
    std::sort(v.begin(), v.end());
    return v;
  };

  RecuperarEscrituras(registro.ruta);
  EXPECT_EQ(Temporales(otra.ruta()), con(ajenos, {compartido, suyo, curso}));
  EXPECT_EQ(Temporales(prog.ruta()), ajenos);
  EXPECT_EQ(Temporales(prog / "DBRefer"), ajenos);
  EXPECT_EQ(Temporales(ajena.ruta()).size(), 1u);
  for (const std::string& n : ajenos) EXPECT_EQ(Leer(otra / n), "someone else's") << n;
  EXPECT_EQ(Leer(otra / "x.DAT"), "the user's");

  // The lock given up and the write ended: the next start takes the one
  // left, and the record names nothing more.
  ::close(bloqueo);
  ASSERT_TRUE(enCurso.Confirmar());
  RecuperarEscrituras(registro.ruta);
  EXPECT_EQ(Temporales(otra.ruta()), con(ajenos, {suyo}));
  EXPECT_EQ(Leer(otra / "en curso.DAT"), "being written");
  EXPECT_EQ(Leer(registro.ruta), "");
  // The other copy's own start takes its own.
  RecuperarEscrituras(prog2 / "Morbelan.escrituras");
  EXPECT_EQ(Temporales(otra.ruta()), ajenos);
}

// The record on a full disk: the write goes on, unnoted. Writes that end,
// and a record that grows past its bound in a long run, leave it naming
// only what is still being written.
TEST(EscrituraAtomica, TheRecordNeverStopsAWriteAndKeepsOnlyWhatIsUnderWay) {
  TempDir prog, otra;
  const Registro registro(prog / "Morbelan.escrituras");
  {
    const DiscoFallido disco(prog.ruta(), ENOSPC);
    ASSERT_TRUE(EscribirArchivo(otra / "x.DAT", "data"));
    EXPECT_FALSE(fs::exists(registro.ruta));
  }
  EscrituraAtomica enCurso(otra / "largo.DAT");
  ASSERT_TRUE(enCurso.Escribir("long"));
  const std::string temporal = Temporales(otra.ruta()).at(0);
  {
    // A long run: the bytes need not reach the disk here.
    struct SinSincronizar {
      SinSincronizar() { SincronizarAlConfirmar = false; }
      ~SinSincronizar() { SincronizarAlConfirmar = true; }
    } rapido;
    for (int i = 0; i < 1500; ++i) ASSERT_TRUE(EscribirArchivo(otra / "n.DAT", std::to_string(i)));
  }
  std::error_code ec;
  EXPECT_LT(fs::file_size(registro.ruta, ec), 64u * 1024 + 1024);
  EXPECT_NE(Leer(registro.ruta).find(temporal), std::string::npos);
  EXPECT_EQ(Temporales(otra.ruta()), std::vector<std::string>{temporal});
  ASSERT_TRUE(enCurso.Confirmar());
  RecuperarEscrituras(registro.ruta);
  EXPECT_EQ(Leer(registro.ruta), "");
  EXPECT_TRUE(Temporales(otra.ruta()).empty());
}

// Any name the folder takes can be saved: the temporary beside it fits
// too, and a killed write's temporary of a long name is taken away by its
// own name, never another's that begins the same.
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
    TempDir d, prog;
    const Registro registro(prog / "Morbelan.escrituras");
    const fs::path f = d / c.nombre;
    std::string error;
    ASSERT_TRUE(EscribirArchivo(f, "first", &error)) << error;
    ASSERT_TRUE(EscribirArchivo(f, "second", &error)) << error;
    EXPECT_EQ(Leer(f), "second");
    EXPECT_EQ(Nombres(d.ruta()), std::vector<std::string>{c.nombre});
    // A write killed half-way of this name; one of a name that begins as
    // it, of another program, stays.
    ASSERT_NO_FATAL_FAILURE(EscrituraMatada(f));
    std::string hermano = c.nombre;
    hermano.replace(hermano.size() - 6, 2, "zz");
    {
      AnotarEscriturasEn({});
      ASSERT_NO_FATAL_FAILURE(EscrituraMatada(d / hermano));
      AnotarEscriturasEn(registro.ruta);
    }
    ASSERT_EQ(Nombres(d.ruta()).size(), 3u);
    for (const std::string& n : Nombres(d.ruta())) EXPECT_LE(n.size(), 255u) << n;
    RecuperarEscrituras(registro.ruta);
    EXPECT_EQ(Nombres(d.ruta()).size(), 2u);
    EXPECT_EQ(Leer(f), "second");
  }
}

// Writes that belong together (a timetable and its settings), killed
// between any two of their steps: the second is never in place without the
// first, and the next start leaves both new or both old, no temporary.
TEST(EscrituraAtomica, WritesConfirmedTogetherAreBothNewOrBothOldAfterAKill) {
  TempDir d, prog;
  const Registro registro(prog / "Morbelan.escrituras");
  const auto preparar = [&] {
    Escribir(d / "h.CFG", "old settings");
    Escribir(d / "h.DAT", "old timetable");
  };
  const auto trabajo = [&] {
    EscrituraAtomica cfg(d / "h.CFG"), dat(d / "h.DAT");
    cfg.Escribir("new settings");
    dat.Escribir("new timetable");
    ConfirmarJuntas({&cfg, &dat});
  };
  const auto comprobar = [&](bool terminado) {
    if (Leer(d / "h.DAT") == "new timetable") {
      EXPECT_EQ(Leer(d / "h.CFG"), "new settings");
    }
    RecuperarEscrituras(registro.ruta);
    const std::string cfg = Leer(d / "h.CFG"), dat = Leer(d / "h.DAT");
    EXPECT_TRUE((cfg == "old settings" && dat == "old timetable") || (cfg == "new settings" && dat == "new timetable"))
        << cfg << " / " << dat;
    EXPECT_EQ(Nombres(d.ruta()), (std::vector<std::string>{"h.CFG", "h.DAT"}));
    EXPECT_EQ(Leer(registro.ruta), "");
    if (terminado) {
      EXPECT_EQ(dat, "new timetable");
    }
  };
  // Made, written and renamed, each of the two, and noted together.
  EXPECT_EQ(matar::MatarEnCadaPaso(preparar, trabajo, comprobar), 7);
}

// A folder written aside and put in place whole: the old folder's other
// files, folders and links stay in the new one; until it is confirmed, and
// when it is not, the old one stands as it was.
TEST(CarpetaAtomica, AFolderIsPutInPlaceWholeWithTheOldOnesOtherFiles) {
  TempDir d;
  const fs::path exp = d / "Export";
  fs::create_directories(exp / "sub");
  Escribir(exp / "a.dbf", "old a");
  Escribir(exp / "b.dbf", "old b");
  Escribir(exp / "sub" / "c.txt", "the user's");
  fs::create_symlink("a.dbf", exp / "enlace");
  ::chmod(exp.c_str(), 0750);
  {
    CarpetaAtomica c(exp);
    ASSERT_TRUE(c.Abierta()) << c.Error();
    ASSERT_TRUE(EscribirArchivo(c.Ruta() / "a.dbf", "new a"));
    ASSERT_TRUE(EscribirArchivo(c.Ruta() / "n.dbf", "new n"));
    EXPECT_EQ(Leer(exp / "a.dbf"), "old a");
    EXPECT_FALSE(fs::exists(exp / "n.dbf"));
    // Not confirmed: it goes, the old one stays.
  }
  EXPECT_EQ(Nombres(d.ruta()), std::vector<std::string>{"Export"});
  EXPECT_EQ(Nombres(exp), (std::vector<std::string>{"a.dbf", "b.dbf", "enlace", "sub"}));
  EXPECT_EQ(Leer(exp / "a.dbf"), "old a");
  {
    CarpetaAtomica c(exp);
    ASSERT_TRUE(c.Abierta()) << c.Error();
    ASSERT_TRUE(EscribirArchivo(c.Ruta() / "a.dbf", "new a"));
    ASSERT_TRUE(EscribirArchivo(c.Ruta() / "n.dbf", "new n"));
    ASSERT_TRUE(c.Confirmar()) << c.Error();
  }
  EXPECT_EQ(Nombres(d.ruta()), std::vector<std::string>{"Export"});
  EXPECT_EQ(Nombres(exp), (std::vector<std::string>{"a.dbf", "b.dbf", "enlace", "n.dbf", "sub"}));
  EXPECT_EQ(Leer(exp / "a.dbf"), "new a");
  EXPECT_EQ(Leer(exp / "b.dbf"), "old b");
  EXPECT_EQ(Leer(exp / "sub" / "c.txt"), "the user's");
  EXPECT_EQ(fs::read_symlink(exp / "enlace"), "a.dbf");
  EXPECT_EQ(Modo(exp) & 07777, 0750u);
  // A folder not there yet is made whole.
  {
    CarpetaAtomica c(d / "Nueva");
    ASSERT_TRUE(EscribirArchivo(c.Ruta() / "x", "x"));
    ASSERT_TRUE(c.Confirmar()) << c.Error();
  }
  EXPECT_EQ(Leer(d / "Nueva" / "x"), "x");
  // Through a link, the folder it leads to.
  fs::create_directory_symlink("Export", d / "Enlazada");
  {
    CarpetaAtomica c(d / "Enlazada");
    ASSERT_TRUE(EscribirArchivo(c.Ruta() / "b.dbf", "new b"));
    ASSERT_TRUE(c.Confirmar()) << c.Error();
  }
  EXPECT_TRUE(fs::is_symlink(d / "Enlazada"));
  EXPECT_EQ(Leer(exp / "b.dbf"), "new b");
  EXPECT_EQ(Nombres(d.ruta()), (std::vector<std::string>{"Enlazada", "Export", "Nueva"}));
}

// A disk that takes no new folder, or something that is no folder where
// it goes: refused with the reason in Spanish, naming the folder the user
// knows, and everything stays.
TEST(CarpetaAtomica, AFolderThatCannotBeWrittenAsideIsRefusedAndTheOldOneStays) {
  const struct {
    const char* caso;
    int err;
    const char* causa;
  } casos[] = {
      {"full disk", ENOSPC, "el disco está lleno"},
      {"read-only disk", EROFS, "el disco es de solo lectura"},
      {"no permission", EACCES, "no tiene permiso para ello"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TempDir d;
    fs::create_directories(d / "Export");
    Escribir(d / "Export" / "a.dbf", "old a");
    const DiscoFallido disco(d.ruta(), c.err);
    CarpetaAtomica carpeta(d / "Export");
    EXPECT_FALSE(carpeta.Abierta());
    EXPECT_EQ(carpeta.Error(), fs::weakly_canonical(d / "Export").string() + ": " + c.causa);
    EXPECT_FALSE(carpeta.Confirmar());
    EXPECT_EQ(Nombres(d.ruta()), std::vector<std::string>{"Export"});
    EXPECT_EQ(Leer(d / "Export" / "a.dbf"), "old a");
  }
  TempDir d;
  Escribir(d / "Export", "a file");
  CarpetaAtomica carpeta(d / "Export");
  EXPECT_FALSE(carpeta.Abierta());
  EXPECT_NE(carpeta.Error().find("una parte de la ruta es un archivo, no una carpeta"), std::string::npos)
      << carpeta.Error();
  EXPECT_EQ(Leer(d / "Export"), "a file");
}

// Killed between any two steps: the old folder or the new one stands, whole,
// and the next start takes away the one aside.
TEST(CarpetaAtomica, AKillLeavesTheOldFolderOrTheNewOneWhole) {
  TempDir d, prog;
  const Registro registro(prog / "Morbelan.escrituras");
  const auto preparar = [&] {
    fs::remove_all(d / "Export");
    fs::create_directories(d / "Export");
    Escribir(d / "Export" / "a.dbf", "old a");
    Escribir(d / "Export" / "b.dbf", "old b");
    Escribir(d / "Export" / "suyo.txt", "the user's");
  };
  const auto trabajo = [&] {
    CarpetaAtomica c(d / "Export");
    EscribirArchivo(c.Ruta() / "a.dbf", "new a");
    EscribirArchivo(c.Ruta() / "b.dbf", "new b");
    c.Confirmar();
  };
  const auto entera = [&] {
    const std::string a = Leer(d / "Export" / "a.dbf"), b = Leer(d / "Export" / "b.dbf");
    EXPECT_TRUE((a == "old a" && b == "old b") || (a == "new a" && b == "new b")) << a << " / " << b;
    EXPECT_EQ(Leer(d / "Export" / "suyo.txt"), "the user's");
    EXPECT_EQ(Nombres(d / "Export"), (std::vector<std::string>{"a.dbf", "b.dbf", "suyo.txt"}));
    return a == "new a";
  };
  const auto comprobar = [&](bool terminado) {
    const bool nueva = entera();
    RecuperarEscrituras(registro.ruta);
    EXPECT_EQ(entera(), nueva);
    EXPECT_EQ(Nombres(d.ruta()), std::vector<std::string>{"Export"});
    EXPECT_EQ(Leer(registro.ruta), "");
    if (terminado) {
      EXPECT_TRUE(nueva);
    }
  };
  // The folder aside made, each file's temporary made, written and
  // renamed, the folder put in place.
  EXPECT_EQ(matar::MatarEnCadaPaso(preparar, trabajo, comprobar), 8);
}

// What a start finishes of a folder put in place on a file system that
// cannot swap two names: the record as such a move leaves it at each kill.
TEST(CarpetaAtomica, AMoveInTwoStepsIsFinishedOrUndoneAtTheNextStart) {
  const std::string muerto = std::to_string(ProcesoTerminado());
  const struct {
    const char* caso;
    bool viejaAparte, nuevaAparte, exportEsta;
    const char* queda;  // what Export holds afterwards
  } casos[] = {
      {"killed before the old folder was moved", false, true, true, "old"},
      {"killed between the two moves", true, true, false, "new"},
      {"killed after both moves", true, false, true, "new"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TempDir d, prog;
    const fs::path exp = d / "Export";
    const fs::path nueva = d / (".Export.tmp" + muerto + "-1"), vieja = d / (".Export.tmp" + muerto + "-v0");
    const std::string antes = c.exportEsta && !c.viejaAparte ? "old" : "new";
    if (c.exportEsta) {
      fs::create_directories(exp);
      Escribir(exp / "a.dbf", antes);
    }
    if (c.nuevaAparte) {
      fs::create_directories(nueva);
      Escribir(nueva / "a.dbf", "new");
    }
    if (c.viejaAparte) {
      fs::create_directories(vieja);
      Escribir(vieja / "a.dbf", "old");
    }
    const std::string canon = fs::weakly_canonical(d.ruta()).string();
    Escribir(prog / "Morbelan.escrituras", "C\t" + canon + "/" + nueva.filename().string() + "\nC\t" + canon + "/" +
                                               vieja.filename().string() + "\nJ\t" + canon + "/" +
                                               nueva.filename().string() + "\t" + canon + "/Export\n");
    RecuperarEscrituras(prog / "Morbelan.escrituras");
    EXPECT_EQ(Nombres(d.ruta()), std::vector<std::string>{"Export"});
    EXPECT_EQ(Leer(exp / "a.dbf"), c.queda);
    EXPECT_EQ(Leer(prog / "Morbelan.escrituras"), "");
  }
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
