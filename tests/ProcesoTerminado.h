#pragma once
// The id of a process that has ended: a writer or a lock holder that is gone.
#include <sys/wait.h>
#include <unistd.h>

inline long ProcesoTerminado() {
  const pid_t p = ::fork();
  if (p == 0) ::_exit(0);
  int estado = 0;
  ::waitpid(p, &estado, 0);
  return static_cast<long>(p);
}
