#pragma once
// A private X server for the walks whose fault shows only under X11's key
// scheme (the offscreen platform binds the keys of another desktop): Xvfb
// started on a display it picks itself, ended once its last client leaves
// (-terminate) or the test's process ends, so nothing outlives the test.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace pantalla {

// Starts Xvfb and returns its display (":N"); empty, with the reason in
// `error`, when it cannot within 30 s. The server stays for the process's
// life: the first client's leaving ends it.
inline std::string ArrancarXvfb(std::string& error) {
  int tubo[2];
  if (::pipe(tubo) != 0) {
    error = "pipe";
    return {};
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    error = "fork";
    return {};
  }
  if (pid == 0) {
    // Ends with the test, whatever way it ends.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    ::close(tubo[0]);
    const std::string fd = std::to_string(tubo[1]);
    const int nulo = ::open("/dev/null", O_RDWR);
    if (nulo >= 0) {
      ::dup2(nulo, 0);
      ::dup2(nulo, 1);
      ::dup2(nulo, 2);
    }
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
             "-terminate", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(tubo[1]);
  std::string numero;
  pollfd p{tubo[0], POLLIN, 0};
  for (int vueltas = 0; vueltas < 300 && numero.find('\n') == std::string::npos; ++vueltas) {
    if (::poll(&p, 1, 100) <= 0) continue;
    char b[16];
    const ssize_t n = ::read(tubo[0], b, sizeof b);
    if (n <= 0) break;
    numero.append(b, static_cast<std::size_t>(n));
  }
  ::close(tubo[0]);
  if (numero.find('\n') == std::string::npos) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    error = "Xvfb did not start (is the xvfb package installed?)";
    return {};
  }
  numero.erase(numero.find('\n'));
  return ":" + numero;
}

// Points the Qt application still to be made at a private X server with
// the xcb platform; false, with the reason, when it cannot.
inline bool UsarX11(std::string& error) {
  const std::string d = ArrancarXvfb(error);
  if (d.empty()) return false;
  ::setenv("DISPLAY", d.c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  return true;
}

}  // namespace pantalla
