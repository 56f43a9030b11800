#pragma once
// A write killed at one of its steps, as a kill can come at any moment: a
// child process runs the work and kills itself (SIGKILL) on reaching the
// n-th step of a write (plat::AlPuntoDeEscritura), counted from 1. Walking
// n from 1 until the work ends unkilled tries a kill between every two
// steps of it; the record of writes the next start reads goes with it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "platform/files/Archivos.h"

namespace matar {

enum class Final { Matado, Terminado, Otro };

inline int pasosHastaMatar = 0;

inline void AlPunto(plat::PuntoEscritura) {
  if (--pasosHastaMatar == 0) ::kill(::getpid(), SIGKILL);
}

// Killed at step `n`, or ended before it (Terminado: `n` lies past the
// work's last step); Otro when the child ended any other way (a crash, or
// no end within the limit: it is killed then).
inline Final MatarEnPaso(int n, const std::function<void()>& trabajo) {
  const pid_t hijo = ::fork();
  if (hijo < 0) return Final::Otro;
  if (hijo == 0) {
    pasosHastaMatar = n;
    plat::AlPuntoDeEscritura.store(&AlPunto);
    trabajo();
    ::_exit(0);
  }
  // Bounded: a child that hangs is a failure, never a hung test.
  const auto limite = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  int estado = 0;
  for (;;) {
    const pid_t r = ::waitpid(hijo, &estado, WNOHANG);
    if (r == hijo) break;
    if (r < 0 || std::chrono::steady_clock::now() > limite) {
      ::kill(hijo, SIGKILL);
      ::waitpid(hijo, &estado, 0);
      return Final::Otro;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL) return Final::Matado;
  if (WIFEXITED(estado) && WEXITSTATUS(estado) == 0) return Final::Terminado;
  return Final::Otro;
}

// Kills `trabajo` at its step 1, 2, ... until it ends unkilled: before each
// try `preparar` sets the scene again, after each `comprobar` looks at what
// the kill left (told whether the work ended instead). The number of kills;
// -1, a failure said, when a child ended any other way or the work never
// ended.
inline int MatarEnCadaPaso(const std::function<void()>& preparar, const std::function<void()>& trabajo,
                           const std::function<void(bool terminado)>& comprobar, int maximo = 100) {
  for (int paso = 1; paso <= maximo; ++paso) {
    SCOPED_TRACE("killed at step " + std::to_string(paso));
    preparar();
    const Final f = MatarEnPaso(paso, trabajo);
    if (f == Final::Otro) {
      ADD_FAILURE() << "the child ended neither killed nor done";
      return -1;
    }
    comprobar(f == Final::Terminado);
    if (f == Final::Terminado) return paso - 1;
  }
  ADD_FAILURE() << "the work was killed at every one of " << maximo << " steps";
  return -1;
}

// The record of writes of a program folder, for one test, given up after.
struct Registro {
  explicit Registro(const std::filesystem::path& r) : ruta(r) { plat::AnotarEscriturasEn(ruta); }
  ~Registro() { plat::AnotarEscriturasEn({}); }
  Registro(const Registro&) = delete;
  Registro& operator=(const Registro&) = delete;
  std::filesystem::path ruta;
};

}  // namespace matar
