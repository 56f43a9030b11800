#pragma once
// A write killed at one of its steps, as a kill can come at any moment: a
// child process runs the work and kills itself (SIGKILL) on reaching the
// n-th step of a write (plat::AlPuntoDeEscritura), counted from 1. Walking
// n from 1 until the work ends unkilled tries a kill between every two
// steps of it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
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

}  // namespace matar
