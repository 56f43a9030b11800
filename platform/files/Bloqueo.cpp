#include "platform/files/Bloqueo.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "platform/files/Archivos.h"

namespace plat {

namespace {

std::string NombreEquipo() {
  char nombre[256] = {};
  if (::gethostname(nombre, sizeof nombre - 1) != 0) return {};
  return nombre;
}

std::string NombreUsuario() {
  if (const passwd* p = ::getpwuid(::geteuid()); p && p->pw_name && *p->pw_name) return p->pw_name;
  const char* u = std::getenv("USER");
  return u ? u : "";
}

std::string LeerTodo(int fd) {
  std::string r;
  char b[512];
  off_t pos = 0;
  for (int i = 0; i < 16; ++i) {  // a holder's lines are short: more is not ours
    const ssize_t n = ::pread(fd, b, sizeof b, pos);
    if (n <= 0) break;
    r.append(b, static_cast<std::size_t>(n));
    pos += n;
  }
  return r;
}

// A value of one line: the rest of it, without control characters.
std::string Limpio(std::string_view v) {
  std::string r;
  for (char c : v)
    if (static_cast<unsigned char>(c) >= 0x20) r += c;
  return r;
}

}  // namespace

bool ProcesoVivo(long pid) {
  if (pid <= 0) return false;
  // EPERM: it runs under another user.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

TTitularBloqueo TitularActual() {
  TTitularBloqueo t;
  t.usuario = NombreUsuario();
  t.equipo = NombreEquipo();
  t.proceso = static_cast<long>(::getpid());
  t.desde = std::time(nullptr);
  t.conocido = true;
  return t;
}

std::string TextoTitular(const TTitularBloqueo& t) {
  return "usuario=" + Limpio(t.usuario) + "\nequipo=" + Limpio(t.equipo) +
         "\nproceso=" + std::to_string(t.proceso) + "\ndesde=" + std::to_string(static_cast<long long>(t.desde)) +
         "\n";
}

TTitularBloqueo LeerTitular(const std::string& texto) {
  TTitularBloqueo t;
  bool hayProceso = false, hayDesde = false;
  std::size_t p = 0;
  while (p < texto.size()) {
    std::size_t fin = texto.find('\n', p);
    if (fin == std::string::npos) fin = texto.size();
    const std::string_view linea(texto.data() + p, fin - p);
    p = fin + 1;
    const std::size_t igual = linea.find('=');
    if (igual == std::string_view::npos) continue;
    const std::string_view clave = linea.substr(0, igual);
    const std::string valor = Limpio(linea.substr(igual + 1));
    char* resto = nullptr;
    if (clave == "usuario") {
      t.usuario = valor;
    } else if (clave == "equipo") {
      t.equipo = valor;
    } else if (clave == "proceso") {
      const long n = std::strtol(valor.c_str(), &resto, 10);
      hayProceso = !valor.empty() && *resto == '\0' && n > 0;
      if (hayProceso) t.proceso = n;
    } else if (clave == "desde") {
      const long long n = std::strtoll(valor.c_str(), &resto, 10);
      hayDesde = !valor.empty() && *resto == '\0' && n > 0;
      if (hayDesde) t.desde = static_cast<std::time_t>(n);
    }
  }
  t.conocido = hayProceso && hayDesde && !t.equipo.empty();
  // A process of this computer that no longer runs holds nothing.
  if (t.conocido && t.equipo == NombreEquipo() && !ProcesoVivo(t.proceso)) t.conocido = false;
  return t;
}

fs::path DirBloqueosUsuario() {
  for (const char* v : {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME"}) {
    const char* d = std::getenv(v);
    if (d && *d == '/') return fs::path(d) / "morbelan";
  }
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return fs::path(home) / ".cache" / "morbelan";
  return {};
}

fs::path ArchivoBloqueoUsuario(const fs::path& carpeta) {
  struct stat st {};
  const fs::path dir = DirBloqueosUsuario();
  if (dir.empty() || ::stat(carpeta.c_str(), &st) != 0) return {};
  return dir / ("carpeta-" + std::to_string(static_cast<unsigned long long>(st.st_dev)) + "-" +
                std::to_string(static_cast<unsigned long long>(st.st_ino)) + ".lock");
}

TBloqueoCarpeta::TBloqueoCarpeta(const fs::path& carpeta) {
  archivo_ = BuscarArchivo(carpeta, "Morbelan.lock");
  if (Abrir()) {
    Tomar();
    return;
  }
  // A folder that takes no lock file (read-only, without write permission)
  // is locked where this user can write, under the folder's identity: every
  // copy of this user on it, by whatever path, meets the same lock.
  const std::string errCarpeta = error_;
  const fs::path deUsuario = ArchivoBloqueoUsuario(carpeta);
  // The folder itself is locked first: two copies that see different
  // places of locks (another XDG_RUNTIME_DIR, another HOME) still meet on it.
  carpetaFd_ = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (carpetaFd_ >= 0 && ::flock(carpetaFd_, LOCK_EX | LOCK_NB) != 0) {
    const bool otro = errno == EWOULDBLOCK;
    ::close(carpetaFd_);
    carpetaFd_ = -1;
    if (otro) {
      // Named where this copy would have named itself, when it is there.
      for (const fs::path& f : {deUsuario, archivo_}) {
        if (f.empty()) continue;
        const int fd = ::open(f.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        titular_ = LeerTitular(LeerTodo(fd));
        ::close(fd);
        if (titular_.conocido) break;
      }
      estado_ = Estado::Ocupado;
      return;
    }
  }
  std::error_code ec;
  if (!deUsuario.empty()) {
    if (const int err = ErrorDiscoSimulado(deUsuario.parent_path(), PasoEscritura::CrearCarpeta);
        err == 0 && !fs::is_directory(deUsuario.parent_path(), ec)) {
      fs::create_directories(deUsuario.parent_path(), ec);
      if (!ec) ::chmod(deUsuario.parent_path().c_str(), 0700);
    }
    archivo_ = deUsuario;
    if (Abrir() && escribible_) {
      Tomar();
      if (estado_ != Estado::Tomado) Soltar();
      return;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  archivo_ = BuscarArchivo(carpeta, "Morbelan.lock");
  // Held on the folder alone: no other copy takes it, none learns who holds it.
  if (carpetaFd_ >= 0) {
    estado_ = Estado::Tomado;
    error_.clear();
    return;
  }
  error_ = errCarpeta;
  estado_ = Estado::SinBloqueo;
}

void TBloqueoCarpeta::Soltar() {
  if (carpetaFd_ >= 0) ::close(carpetaFd_);
  carpetaFd_ = -1;
}

bool TBloqueoCarpeta::Abrir() {
  std::error_code ec;
  const bool existe = fs::exists(archivo_, ec);
  if (const int err = ErrorDiscoSimulado(archivo_, existe ? PasoEscritura::Abrir : PasoEscritura::Crear)) {
    errno = err;
  } else {
    fd_ = ::open(archivo_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  }
  escribible_ = fd_ >= 0;
  // On a folder that cannot be written the lock is still taken on the file
  // an earlier run left there.
  if (fd_ < 0) {
    const int errEscritura = errno;
    fd_ = ::open(archivo_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0) {
      error_ = archivo_.string() + ": " + CausaSistema(errEscritura);
      return false;
    }
  }
  return true;
}

void TBloqueoCarpeta::Tomar() {
  const std::string anterior = LeerTodo(fd_);
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      titular_ = LeerTitular(anterior);
      estado_ = Estado::Ocupado;
      ::close(fd_);
      fd_ = -1;
      return;
    }
    // A file system without the kernel's locks: the holder's process,
    // where it can be asked, says whether the folder is taken.
    const TTitularBloqueo t = LeerTitular(anterior);
    if (t.conocido && t.proceso != static_cast<long>(::getpid())) {
      titular_ = t;
      estado_ = Estado::Ocupado;
      ::close(fd_);
      fd_ = -1;
      return;
    }
  }
  estado_ = Estado::Tomado;
  tomadoDeOtro_ = !anterior.empty();
  if (!escribible_) return;
  // Who holds it now. When it cannot be written (a full disk) the lock still
  // holds; the other copy then cannot name its holder.
  const std::string texto = TextoTitular(TitularActual());
  if (::ftruncate(fd_, 0) != 0 || ErrorDiscoSimulado(archivo_, PasoEscritura::Escribir) != 0) return;
  if (::pwrite(fd_, texto.data(), texto.size(), 0) != static_cast<ssize_t>(texto.size()))
    (void)::ftruncate(fd_, 0);
}

TBloqueoCarpeta::~TBloqueoCarpeta() {
  Soltar();
  if (fd_ < 0) return;
  // Emptied while still held: the next copy finds no one named.
  if (estado_ == Estado::Tomado && escribible_) (void)::ftruncate(fd_, 0);
  ::close(fd_);
}

}  // namespace plat
