// The lock a copy of the program takes on its program folder: a second
// copy finds it held and learns who holds it; a lock left by a copy that
// ended is taken over; a folder that cannot be written still locks on the
// file an earlier run left there.
#include "platform/files/Bloqueo.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "platform/files/Archivos.h"
#include "tests/ProcesoTerminado.h"
#include "tests/TempDir.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_bloqueo {

using namespace plat;

namespace {

std::string Leer(const fs::path& p) {
  std::string d;
  LeerArchivo(p, d);
  return d;
}

using Estado = TBloqueoCarpeta::Estado;

TEST(BloqueoCarpeta, ASecondCopyFindsTheFolderHeldAndWhoHoldsIt) {
  TempDir d;
  const std::time_t antes = std::time(nullptr);
  TBloqueoCarpeta primera(d.ruta());
  ASSERT_EQ(primera.estado(), Estado::Tomado);
  EXPECT_FALSE(primera.TomadoDeOtro());
  const TTitularBloqueo yo = TitularActual();
  {
    TBloqueoCarpeta segunda(d.ruta());
    EXPECT_EQ(segunda.estado(), Estado::Ocupado);
    const TTitularBloqueo& t = segunda.Titular();
    EXPECT_TRUE(t.conocido);
    EXPECT_EQ(t.usuario, yo.usuario);
    EXPECT_EQ(t.equipo, yo.equipo);
    EXPECT_EQ(t.proceso, static_cast<long>(::getpid()));
    EXPECT_GE(t.desde, antes);
    EXPECT_LE(t.desde, std::time(nullptr));
  }
  // The copy that found it held took nothing away.
  EXPECT_EQ(LeerTitular(Leer(primera.Archivo())).proceso, static_cast<long>(::getpid()));
  TBloqueoCarpeta tercera(d.ruta());
  EXPECT_EQ(tercera.estado(), Estado::Ocupado);
}

TEST(BloqueoCarpeta, ALockGivenBackOrLeftByAnEndedCopyIsTaken) {
  const struct {
    const char* nombre;
    std::string texto;  // what the lock file holds; no process holds it
    bool deOtro;
  } casos[] = {
      {"given back", "", false},
      {"left by an ended copy", "usuario=ana\nequipo=otro\nproceso=" + std::to_string(ProcesoTerminado()) +
                                    "\ndesde=1700000000\n",
       true},
      {"damaged", std::string("\x01\x02garbage", 9), true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    TempDir d;
    std::ofstream(d / "Morbelan.lock", std::ios::binary) << c.texto;
    {
      TBloqueoCarpeta b(d.ruta());
      ASSERT_EQ(b.estado(), Estado::Tomado);
      EXPECT_EQ(b.TomadoDeOtro(), c.deOtro);
      const TTitularBloqueo t = LeerTitular(Leer(b.Archivo()));
      EXPECT_TRUE(t.conocido);
      EXPECT_EQ(t.proceso, static_cast<long>(::getpid()));
    }
    // Given back: the file names no one.
    EXPECT_EQ(Leer(d / "Morbelan.lock"), "");
  }
}

// A holder of this computer whose process has ended is no holder, however
// the file came to name it.
TEST(BloqueoCarpeta, AHolderWhoseProcessEndedIsNotBelieved) {
  TTitularBloqueo t = TitularActual();
  EXPECT_TRUE(LeerTitular(TextoTitular(t)).conocido);
  t.proceso = ProcesoTerminado();
  EXPECT_FALSE(LeerTitular(TextoTitular(t)).conocido);
  // Another computer's process cannot be asked: it is believed.
  t.equipo = "otro-equipo-" + t.equipo;
  EXPECT_TRUE(LeerTitular(TextoTitular(t)).conocido);
  EXPECT_FALSE(LeerTitular("usuario=ana\n").conocido);
}

// Where this user's copies lock a folder that takes no lock file: a folder
// of the test's own, for the test's life.
class LugarDeBloqueos {
 public:
  explicit LugarDeBloqueos(const fs::path& dir) {
    if (const char* v = std::getenv("XDG_RUNTIME_DIR")) previo_ = v, habia_ = true;
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  }
  ~LugarDeBloqueos() {
    if (habia_)
      ::setenv("XDG_RUNTIME_DIR", previo_.c_str(), 1);
    else
      ::unsetenv("XDG_RUNTIME_DIR");
  }

 private:
  std::string previo_;
  bool habia_ = false;
};

// A read-only folder, or one without write permission, still locks on the
// file an earlier run left; with no file it locks where the user can write,
// under the folder's identity, and a second copy learns who holds it.
// When that place cannot be written either, the folder itself is still
// locked, without a name. A full disk takes the lock without naming the
// holder. Two copies that see different places of locks (another
// XDG_RUNTIME_DIR) still meet on the folder.
TEST(BloqueoCarpeta, AFolderThatCannotBeWritten) {
  const struct {
    int err;
    bool habiaArchivo;
    bool lugarEscribible;  // the user's place of locks
    Estado esperado;
    bool titular;  // a second copy learns who holds it
  } casos[] = {
      {EROFS, true, true, Estado::Tomado, false},    {EROFS, false, true, Estado::Tomado, true},
      {EACCES, true, true, Estado::Tomado, true},    {EACCES, false, true, Estado::Tomado, true},
      {ENOSPC, true, true, Estado::Tomado, false},   {ENOSPC, false, true, Estado::Tomado, false},
      {EROFS, false, false, Estado::Tomado, false}, {EACCES, false, false, Estado::Tomado, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.err) + (c.habiaArchivo ? " with a lock file" : " without one") +
                 (c.lugarEscribible ? "" : ", nowhere to lock"));
    TempDir d, lugar;
    const fs::path carpeta = d / "programa";
    fs::create_directories(carpeta);
    // A place inside the failing folder fails with it.
    const LugarDeBloqueos l(c.lugarEscribible ? lugar.ruta() : d / "run");
    if (c.habiaArchivo) std::ofstream(carpeta / "Morbelan.lock") << "";
    const DiscoFallido disco(d.ruta(), c.err);
    TBloqueoCarpeta b(carpeta);
    ASSERT_EQ(b.estado(), c.esperado) << b.Error();
    EXPECT_FALSE(fs::exists(carpeta / "Morbelan.lock") && !c.habiaArchivo && c.err != ENOSPC);
    if (c.esperado == Estado::SinBloqueo) {
      EXPECT_NE(b.Error().find("Morbelan.lock"), std::string::npos) << b.Error();
      continue;
    }
    TBloqueoCarpeta otra(carpeta);
    EXPECT_EQ(otra.estado(), Estado::Ocupado);
    EXPECT_EQ(otra.Titular().conocido, c.titular);
    if (c.titular) {
      EXPECT_EQ(otra.Titular().proceso, static_cast<long>(::getpid()));
    }
    // The folder reached by another path is the same folder.
    fs::create_directory_symlink(carpeta, d / "enlace");
    EXPECT_EQ(TBloqueoCarpeta(d / "enlace").estado(), Estado::Ocupado);
    // A copy started with another place of locks.
    TempDir otroLugar;
    const LugarDeBloqueos l2(otroLugar.ruta());
    EXPECT_EQ(TBloqueoCarpeta(carpeta).estado(), Estado::Ocupado);
  }
  // Given back: the next copy takes it, whatever place it sees.
  TempDir d, lugar, otroLugar;
  const fs::path carpeta = d / "programa";
  fs::create_directories(carpeta);
  const DiscoFallido disco(d.ruta(), EROFS);
  {
    const LugarDeBloqueos l(lugar.ruta());
    TBloqueoCarpeta b(carpeta);
    ASSERT_EQ(b.estado(), Estado::Tomado);
  }
  const LugarDeBloqueos l(otroLugar.ruta());
  EXPECT_EQ(TBloqueoCarpeta(carpeta).estado(), Estado::Tomado);
}

// The user's place of locks names the folder by its identity, not its path.
TEST(BloqueoCarpeta, TheUsersLockNamesTheFolderByItsIdentity) {
  TempDir d, lugar;
  const LugarDeBloqueos l(lugar.ruta());
  fs::create_directories(d / "a");
  fs::create_directories(d / "b");
  fs::create_directory_symlink(d / "a", d / "enlace");
  EXPECT_EQ(ArchivoBloqueoUsuario(d / "a"), ArchivoBloqueoUsuario(d / "enlace"));
  EXPECT_NE(ArchivoBloqueoUsuario(d / "a"), ArchivoBloqueoUsuario(d / "b"));
  EXPECT_EQ(ArchivoBloqueoUsuario(d / "a").parent_path(), lugar / "morbelan");
  EXPECT_TRUE(ArchivoBloqueoUsuario(d / "no-existe").empty());
}

}  // namespace

}  // namespace prueba_bloqueo
