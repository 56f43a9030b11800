// The lock a copy of the program takes on its program folder: a second
// copy finds it held and learns who holds it; a lock left by a copy that
// ended is taken over; a folder that cannot be written still locks on the
// file an earlier run left there.
#include "platform/files/Bloqueo.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <fstream>
#include <string>

#include "platform/files/Archivos.h"
#include "tests/TempDir.h"

using namespace plat;

namespace {

std::string Leer(const fs::path& p) {
  std::string d;
  LeerArchivo(p, d);
  return d;
}

// The id of a process that has ended.
long ProcesoTerminado() {
  const pid_t p = ::fork();
  if (p == 0) ::_exit(0);
  int estado = 0;
  ::waitpid(p, &estado, 0);
  return static_cast<long>(p);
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

// A read-only folder, or one without write permission, still locks on the
// file an earlier run left; with no file nothing can be locked there, and
// nothing can be written there by any copy either. A full disk takes the
// lock without naming the holder.
TEST(BloqueoCarpeta, AFolderThatCannotBeWritten) {
  const struct {
    int err;
    bool habiaArchivo;
    Estado esperado;
    bool titular;  // a second copy learns who holds it
  } casos[] = {
      {EROFS, true, Estado::Tomado, false},   {EROFS, false, Estado::SinBloqueo, false},
      {EACCES, true, Estado::Tomado, true},   {EACCES, false, Estado::SinBloqueo, false},
      {ENOSPC, true, Estado::Tomado, false},  {ENOSPC, false, Estado::Tomado, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.err) + (c.habiaArchivo ? " with a lock file" : " without one"));
    TempDir d;
    if (c.habiaArchivo) std::ofstream(d / "Morbelan.lock") << "";
    const DiscoFallido disco(d.ruta(), c.err);
    TBloqueoCarpeta b(d.ruta());
    ASSERT_EQ(b.estado(), c.esperado) << b.Error();
    if (c.esperado == Estado::SinBloqueo) {
      EXPECT_NE(b.Error().find("Morbelan.lock"), std::string::npos) << b.Error();
      continue;
    }
    TBloqueoCarpeta otra(d.ruta());
    EXPECT_EQ(otra.estado(), Estado::Ocupado);
    EXPECT_EQ(otra.Titular().conocido, c.titular);
  }
}

}  // namespace
