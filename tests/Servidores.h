#pragma once
// Loopback servers for the network tests (tests/servidores.py): SMTP with an
// authenticator, FTP, and the web service. Each listens on a port the system
// chooses on 127.0.0.1; the constructor returns once the server has said it
// accepts connections, and the destructor stops it.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace servidores {

inline std::string Python() {
  std::error_code ec;
  // Debian's python3 is the one that has aiosmtpd and pyftpdlib.
  return std::filesystem::exists("/usr/bin/python3", ec) ? "/usr/bin/python3" : "python3";
}

class TServidor {
 public:
  // `tipo`: "smtp", "ftp" or "http"; the rest as servidores.py takes it.
  TServidor(const std::string& tipo, const std::filesystem::path& carpeta, const std::string& usuario,
            const std::string& clave, std::vector<std::string> opciones = {}) {
    std::filesystem::create_directories(carpeta);
    std::vector<std::string> args = {Python(), MORBELAN_SERVIDORES, tipo, carpeta.string(), usuario,
                                     clave};
    for (auto& o : opciones) args.push_back(o);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int entrada[2], salida[2];
    if (::pipe(entrada) != 0 || ::pipe(salida) != 0) return;
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_adddup2(&acciones, entrada[0], 0);
    posix_spawn_file_actions_adddup2(&acciones, salida[1], 1);
    posix_spawn_file_actions_addclose(&acciones, entrada[1]);
    posix_spawn_file_actions_addclose(&acciones, salida[0]);
    const int r = posix_spawn(&pid_, argv[0], &acciones, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acciones);
    ::close(entrada[0]);
    ::close(salida[1]);
    escritura_ = entrada[1];
    ::fcntl(escritura_, F_SETFD, FD_CLOEXEC);
    if (r != 0) {
      pid_ = -1;
      ::close(salida[0]);
      return;
    }
    // The first line says the port; a loaded machine may take its time.
    std::string linea;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < limite) {
      pollfd p{salida[0], POLLIN, 0};
      if (::poll(&p, 1, 500) <= 0) continue;
      char c;
      if (::read(salida[0], &c, 1) != 1) break;
      if (c == '\n') break;
      linea += c;
    }
    ::close(salida[0]);
    if (linea.rfind("PUERTO ", 0) == 0) puerto_ = std::atoi(linea.c_str() + 7);
  }
  ~TServidor() {
    if (escritura_ >= 0) ::close(escritura_);
    if (pid_ <= 0) return;
    // Closing its stdin ends it; a server that does not go is killed.
    for (int i = 0; i < 100; ++i) {
      int estado;
      if (::waitpid(pid_, &estado, WNOHANG) == pid_) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid_, SIGKILL);
    int estado;
    ::waitpid(pid_, &estado, 0);
  }
  TServidor(const TServidor&) = delete;
  TServidor& operator=(const TServidor&) = delete;

  bool Listo() const { return puerto_ > 0; }
  int Puerto() const { return puerto_; }
  std::string Url(const std::string& esquema) const {
    return esquema + "://127.0.0.1:" + std::to_string(puerto_);
  }

 private:
  pid_t pid_ = -1;
  int escritura_ = -1;
  int puerto_ = 0;
};

// A certificate for localhost and 127.0.0.1 made with openssl in `carpeta`,
// its own trust anchor: cert.pem and key.pem. False when openssl failed.
inline bool CrearCertificado(const std::filesystem::path& carpeta) {
  std::filesystem::create_directories(carpeta);
  const std::string c = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost "
                        "-addext subjectAltName=DNS:localhost,IP:127.0.0.1 -keyout '" +
                        (carpeta / "key.pem").string() + "' -out '" + (carpeta / "cert.pem").string() +
                        "' >/dev/null 2>&1";
  return std::system(c.c_str()) == 0;
}

}  // namespace servidores

namespace servidores {

// Decodes a message the SMTP server stored (servidores.py leer).
inline bool LeerCorreo(const std::filesystem::path& eml, const std::filesystem::path& carpeta) {
  const std::string c = Python() + " '" + MORBELAN_SERVIDORES + "' leer '" + eml.string() + "' '" +
                        carpeta.string() + "'";
  return std::system(c.c_str()) == 0;
}

}  // namespace servidores
