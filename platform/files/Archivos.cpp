#include "platform/files/Archivos.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>

#include "platform/text/Texto.h"

namespace plat {

namespace {

fs::path EnvPath(const char* nombre) {
  const char* v = std::getenv(nombre);
  return (v && *v) ? fs::path(v) : fs::path();
}

std::string Sistema(int err) { return std::strerror(err); }

}  // namespace

fs::path DirRecursos() {
  fs::path p = EnvPath("MORBELAN_RESOURCES");
  if (!p.empty()) return p;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path instalado = exe.parent_path().parent_path() / "share" / "morbelan";
    if (fs::is_directory(instalado, ec)) return instalado;
  }
  if (fs::is_directory(MORBELAN_DATADIR, ec)) return MORBELAN_DATADIR;
  return MORBELAN_SOURCE_RESOURCES;
}

fs::path DirProgramaPorDefecto() {
  fs::path p = EnvPath("MORBELAN_HOME");
  if (!p.empty()) return p;
  p = EnvPath("XDG_DATA_HOME");
  if (!p.empty()) return p / "morbelan";
  p = EnvPath("HOME");
  if (p.empty()) p = fs::temp_directory_path();
  return p / ".local" / "share" / "morbelan";
}

bool PrepararDirPrograma(const fs::path& dir, std::string* error) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    if (error) *error = dir.string() + ": " + ec.message();
    return false;
  }
  const fs::path recursos = DirRecursos();
  if (!fs::is_directory(recursos, ec)) return true;
  for (auto it = fs::recursive_directory_iterator(recursos, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path rel = fs::relative(it->path(), recursos, ec);
    if (ec) break;
    const fs::path destino = dir / rel;
    if (it->is_directory(ec)) {
      fs::create_directories(destino, ec);
    } else if (!fs::exists(destino, ec)) {
      std::string err;
      if (!CopiarArchivoAtomico(it->path(), destino, &err)) {
        if (error) *error = err;
        return false;
      }
    }
  }
  if (ec) {
    if (error) *error = recursos.string() + ": " + ec.message();
    return false;
  }
  return true;
}

fs::path DirKtemp(const fs::path& dirPrograma) { return dirPrograma / "ktemp"; }

fs::path RutaNativa(std::string_view ruta, const fs::path& dirPrograma) {
  std::string r(ruta);
  for (char& c : r)
    if (c == '\\') c = '/';
  // Drive letter: only the exchange folder C:\KTEMP has a meaning here.
  if (r.size() >= 2 && r[1] == ':' &&
      ((r[0] >= 'A' && r[0] <= 'Z') || (r[0] >= 'a' && r[0] <= 'z')))
    r.erase(0, 2);
  if (r.size() >= 6 && CompararSinMayusculas(std::string_view(r).substr(0, 6), "/KTEMP") == 0 &&
      (r.size() == 6 || r[6] == '/'))
    return DirKtemp(dirPrograma) / r.substr(r.size() > 6 ? 7 : 6);
  if (!r.empty() && r[0] == '/') return fs::path(r);
  return dirPrograma / r;
}

fs::path BuscarArchivo(const fs::path& dir, std::string_view nombre) {
  fs::path actual = dir;
  const fs::path rel(std::string{nombre});
  std::error_code ec;
  for (const fs::path& parte : rel) {
    if (parte.empty() || parte == ".") continue;
    fs::path exacto = actual / parte;
    if (fs::exists(exacto, ec) || !fs::is_directory(actual, ec)) {
      actual = exacto;
      continue;
    }
    fs::path encontrado;
    const std::string buscado = parte.string();
    for (auto it = fs::directory_iterator(actual, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
      if (CompararSinMayusculas(it->path().filename().string(), buscado) == 0) {
        encontrado = it->path();
        break;
      }
    }
    actual = encontrado.empty() ? exacto : encontrado;
  }
  return actual;
}

std::string CarpetaDe(std::string_view ruta) {
  const auto p = ruta.find_last_of('/');
  return p == std::string_view::npos ? std::string() : std::string(ruta.substr(0, p + 1));
}

std::string NombreDe(std::string_view ruta) {
  const auto p = ruta.find_last_of('/');
  return std::string(p == std::string_view::npos ? ruta : ruta.substr(p + 1));
}

std::string ExtensionDe(std::string_view ruta) {
  const std::string nombre = NombreDe(ruta);
  const auto p = nombre.find_last_of('.');
  return p == std::string::npos ? std::string() : nombre.substr(p);
}

std::string NombreSinExtension(std::string_view ruta) {
  const std::string nombre = NombreDe(ruta);
  const auto p = nombre.find_last_of('.');
  return p == std::string::npos ? nombre : nombre.substr(0, p);
}

std::string CambiarExtension(std::string_view ruta, std::string_view extension) {
  return CarpetaDe(ruta) + NombreSinExtension(ruta) + std::string(extension);
}

bool LeerArchivo(const fs::path& ruta, std::string& datos, std::string* error) {
  std::ifstream f(ruta, std::ios::binary);
  if (!f) {
    if (error) *error = ruta.string() + ": " + Sistema(errno);
    return false;
  }
  datos.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  if (f.bad()) {
    if (error) *error = ruta.string() + ": read error";
    return false;
  }
  return true;
}

EscrituraAtomica::EscrituraAtomica(fs::path destino) : destino_(std::move(destino)) {
  static thread_local std::mt19937 azar{std::random_device{}()};
  fs::path carpeta = destino_.parent_path();
  if (carpeta.empty()) carpeta = ".";
  for (int intento = 0; intento < 20 && fd_ < 0; ++intento) {
    temporal_ = carpeta / ("." + destino_.filename().string() + ".tmp" +
                           std::to_string(azar() % 1000000));
    fd_ = ::open(temporal_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) Fallo("create");
}

EscrituraAtomica::~EscrituraAtomica() {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(temporal_.c_str());
  }
}

void EscrituraAtomica::Fallo(const char* que) {
  fallido_ = true;
  if (error_.empty()) error_ = destino_.string() + ": " + que + ": " + Sistema(errno);
}

bool EscrituraAtomica::Escribir(const void* datos, std::size_t n) {
  if (fd_ < 0 || fallido_) return false;
  const char* p = static_cast<const char*>(datos);
  while (n > 0) {
    const ssize_t r = ::write(fd_, p, n);
    if (r < 0) {
      if (errno == EINTR) continue;
      Fallo("write");
      return false;
    }
    p += r;
    n -= static_cast<std::size_t>(r);
  }
  return true;
}

bool EscrituraAtomica::Confirmar() {
  if (fd_ < 0 || fallido_) return false;
  if (::fsync(fd_) != 0) Fallo("sync");
  if (::close(fd_) != 0 && !fallido_) Fallo("close");
  fd_ = -1;
  if (!fallido_ && ::rename(temporal_.c_str(), destino_.c_str()) != 0) Fallo("rename");
  if (fallido_) {
    ::unlink(temporal_.c_str());
    return false;
  }
  return true;
}

bool EscribirArchivo(const fs::path& ruta, std::string_view datos, std::string* error) {
  EscrituraAtomica w(ruta);
  if (w.Escribir(datos) && w.Confirmar()) return true;
  if (error) *error = w.Error();
  return false;
}

bool CopiarArchivoAtomico(const fs::path& origen, const fs::path& destino, std::string* error) {
  std::string datos;
  if (!LeerArchivo(origen, datos, error)) return false;
  return EscribirArchivo(destino, datos, error);
}

}  // namespace plat
