#include "platform/files/Archivos.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <new>
#include <random>
#include <stdexcept>
#include <system_error>

#include "platform/files/Bloqueo.h"
#include "platform/files/NombreArchivo.h"
#include "platform/text/Texto.h"
#include "platform/ui/Textos.h"

namespace plat {

namespace {

fs::path EnvPath(const char* nombre) {
  const char* v = std::getenv(nombre);
  return (v && *v) ? fs::path(v) : fs::path();
}

std::string Sistema(int err) { return CausaSistema(err); }

}  // namespace

std::string CausaSistema(int err) {
  struct Causa {
    int err;
    const char* clave;
    const char* texto;
  };
  static const Causa causas[] = {
      {ENOENT, "SSistemaNoExiste", "no existe ese archivo o esa carpeta"},
      {ENOTDIR, "SSistemaNoCarpeta", "una parte de la ruta es un archivo, no una carpeta"},
      {EISDIR, "SSistemaEsCarpeta", "es una carpeta, no un archivo"},
      {EACCES, "SSistemaSinPermiso", "no tiene permiso para ello"},
      {EPERM, "SSistemaSinPermiso", "no tiene permiso para ello"},
      {ENOSPC, "SSistemaDiscoLleno", "el disco está lleno"},
      {EDQUOT, "SSistemaDiscoLleno", "el disco está lleno"},
      {EROFS, "SSistemaSoloLectura", "el disco es de solo lectura"},
      {EEXIST, "SSistemaYaExiste", "ya existe"},
      {ENAMETOOLONG, "SSistemaNombreLargo", "el nombre es demasiado largo"},
      {ELOOP, "SSistemaEnlaces", "la ruta tiene demasiados enlaces simbólicos"},
      {EMFILE, "SSistemaAbiertos", "hay demasiados archivos abiertos"},
      {ENFILE, "SSistemaAbiertos", "hay demasiados archivos abiertos"},
      {ENOMEM, "SSistemaMemoria", "no hay memoria suficiente"},
      {EFBIG, "SSistemaGrande", "el archivo es demasiado grande"},
      {EIO, "SSistemaDisco", "error de lectura o escritura en el disco"},
      {EBUSY, "SSistemaOcupado", "está en uso"},
      {ETXTBSY, "SSistemaOcupado", "está en uso"},
      {EXDEV, "SSistemaOtroDisco", "no se puede mover a otro disco"},
      {ENOTEMPTY, "SSistemaNoVacia", "la carpeta no está vacía"},
  };
  for (const Causa& c : causas)
    if (c.err == err) return Win1252AUtf8(textos().Seccion("Otros", c.clave, c.texto));
  return Win1252AUtf8(
      Formatear(textos().Seccion("Otros", "SSistemaOtro", "error del sistema número %s"),
                {std::to_string(err)}));
}

std::string CausaSistema(const std::error_code& ec) {
  // The library's own errors are errno values in the generic and system
  // categories alike.
  return CausaSistema(ec.value());
}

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

namespace {

// The folders PrepararDirPrograma copies from.
std::vector<fs::path> DirsRecursos() {
  fs::path r = DirRecursos();
  // Run from the build tree: the language file written at build time sits
  // in the build folder, not among the sources' resources.
  if (r == fs::path(MORBELAN_SOURCE_RESOURCES) && EnvPath("MORBELAN_RESOURCES").empty())
    return {r, fs::path(MORBELAN_BUILD_IDIOMAS)};
  return {r};
}

}  // namespace

fs::path DirProgramaPorDefecto() {
  fs::path p = EnvPath("MORBELAN_HOME");
  if (!p.empty()) return p;
  p = EnvPath("XDG_DATA_HOME");
  if (!p.empty()) return p / "morbelan";
  p = EnvPath("HOME");
  if (p.empty()) p = fs::temp_directory_path();
  return p / ".local" / "share" / "morbelan";
}

bool PrepararDirPrograma(const fs::path& dir, std::string* error, std::vector<fs::path>* copiados,
                         TFalloPreparar* fallo) {
  // A file of a folder listed already is not listed again.
  const auto anotar = [copiados](const fs::path& rel) {
    if (!copiados) return;
    for (const fs::path& c : *copiados) {
      const auto [fc, fr] = std::mismatch(c.begin(), c.end(), rel.begin(), rel.end());
      if (fc == c.end()) return;
    }
    copiados->push_back(rel);
  };
  // What this call made, in order: taken away again, the last first, when
  // it cannot finish.
  std::vector<fs::path> hechos;
  const auto fallar = [&](const fs::path& ruta, bool carpeta, const std::string& causa) {
    std::error_code e;
    for (auto it = hechos.rbegin(); it != hechos.rend(); ++it) fs::remove(*it, e);
    if (copiados) copiados->clear();
    if (error) *error = ruta.string() + ": " + causa;
    if (fallo) *fallo = {ruta.lexically_relative(dir) == "." ? fs::path() : ruta.lexically_relative(dir),
                         carpeta, causa};
    return false;
  };
  // Made one by one, so that each folder made is known.
  const auto crearCarpeta = [&](const fs::path& carpeta) -> int {
    std::vector<fs::path> faltan;
    std::error_code e;
    for (fs::path p = carpeta; !p.empty() && !fs::is_directory(p, e); p = p.parent_path()) {
      faltan.push_back(p);
      if (p == p.parent_path()) break;
    }
    for (auto it = faltan.rbegin(); it != faltan.rend(); ++it) {
      if (const int err = ErrorDiscoSimulado(*it, PasoEscritura::CrearCarpeta)) return err;
      if (::mkdir(it->c_str(), 0777) != 0 && errno != EEXIST) return errno;
      hechos.push_back(*it);
    }
    return 0;
  };
  std::error_code ec;
  if (const int err = crearCarpeta(dir)) return fallar(dir, true, CausaSistema(err));
  for (const fs::path& recursos : DirsRecursos()) {
    if (!fs::is_directory(recursos, ec)) {
      ec.clear();
      continue;
    }
    for (auto it = fs::recursive_directory_iterator(recursos, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      const fs::path rel = fs::relative(it->path(), recursos, ec);
      if (ec) break;
      const fs::path destino = dir / rel;
      if (it->is_directory(ec)) {
        if (std::error_code e; !fs::is_directory(destino, e)) {
          if (const int err = crearCarpeta(destino)) return fallar(destino, true, CausaSistema(err));
          anotar(rel);
        }
      } else if (!fs::exists(destino, ec)) {
        std::string datos, err;
        if (!LeerArchivo(it->path(), datos, &err)) {
          const std::size_t p = err.rfind(": ");
          return fallar(destino, false, p == std::string::npos ? err : err.substr(p + 2));
        }
        std::string causa;
        {
          // Its temporary goes before the folders it sits in are taken away.
          EscrituraAtomica w(destino);
          if (!w.Escribir(datos) || !w.Confirmar()) causa = w.Causa().empty() ? CausaSistema(EIO) : w.Causa();
        }
        if (!causa.empty()) return fallar(destino, false, causa);
        hechos.push_back(destino);
        anotar(rel);
      }
    }
    if (ec) return fallar(recursos, true, CausaSistema(ec));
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

std::vector<fs::path> BuscarArchivos(const fs::path& dir, std::string_view nombre) {
  std::vector<fs::path> r;
  std::error_code ec;
  for (auto it = fs::directory_iterator(dir.empty() ? fs::path(".") : dir, ec);
       !ec && it != fs::directory_iterator(); it.increment(ec))
    if (CompararSinMayusculas(it->path().filename().string(), nombre) == 0) r.push_back(it->path());
  std::sort(r.begin(), r.end());
  return r;
}

std::string CarpetaDe(std::string_view ruta) {
  const auto p = ruta.find_last_of('/');
  return p == std::string_view::npos ? std::string() : std::string(ruta.substr(0, p + 1));
}

std::string NombreArchivoDeTexto(std::string_view texto1252) {
  std::string n(texto1252);
  for (char& c : n)
    if (c == '/' || c == '\\' || c == '\0') c = '_';
  if (n.empty() || n == "." || n == "..") n = "_" + n;
  return Win1252AUtf8(n);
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
  // Read in one piece when the size is known, rather than growing the
  // string a character at a time.
  std::error_code ec;
  const std::uintmax_t tam = fs::is_regular_file(ruta, ec) ? fs::file_size(ruta, ec) : 0;
  datos.clear();
  try {
    if (!ec && tam > 0 && tam < datos.max_size()) {
      datos.reserve(static_cast<std::size_t>(tam));
      TomarParaEscribir(datos.data(), static_cast<std::size_t>(tam));
      datos.resize(static_cast<std::size_t>(tam));
      f.read(datos.data(), static_cast<std::streamsize>(tam));
      datos.resize(static_cast<std::size_t>(f.gcount()));
    }
    if (!f.bad() && f.good())
      datos.append(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  } catch (const std::bad_alloc&) {
    datos.clear();
    datos.shrink_to_fit();
    if (error) *error = ruta.string() + ": " + Sistema(ENOMEM);
    return false;
  } catch (const std::length_error&) {
    datos.clear();
    if (error) *error = ruta.string() + ": " + Sistema(EFBIG);
    return false;
  }
  if (f.bad()) {
    if (error) *error = ruta.string() + ": " + CausaSistema(EIO);
    return false;
  }
  return true;
}

namespace {

// The file a save really replaces: a symbolic link is followed to its
// target (relative links from the link's folder), so the link stays a link.
fs::path Resolver(const fs::path& destino) {
  fs::path r = destino;
  std::error_code ec;
  for (int n = 0; n < 40 && fs::is_symlink(fs::symlink_status(r, ec)); ++n) {
    const fs::path enlace = fs::read_symlink(r, ec);
    if (ec) break;
    r = enlace.is_absolute() ? enlace : r.parent_path() / enlace;
  }
  return r;
}

// What a temporary adds to its base name at most: the dot before it, then
// ".tmp", the writer's process (7 digits) and "-" with 6 digits.
constexpr std::size_t ExtraTemporal = 1 + 4 + 7 + 1 + 6;
constexpr std::size_t MaxNombre = 255;  // NAME_MAX of the Linux file systems
constexpr std::size_t MaxBaseTemporal = MaxNombre - ExtraTemporal;

// The name a temporary of `de` is named after: `de` itself, or, when the
// temporary's name would not fit where `de` does, its first bytes (whole
// characters) with a hash of the whole name. A base that fits is its own
// base, so the folder-wide cleanup finds both kinds.
std::string BaseTemporal(const std::string& de) {
  if (de.size() <= MaxBaseTemporal) return de;
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : de) h = (h ^ c) * 1099511628211ull;
  char hash[24];
  std::snprintf(hash, sizeof hash, "~%016llx", static_cast<unsigned long long>(h));
  std::size_t corte = MaxBaseTemporal - std::strlen(hash);
  // Never in the middle of a UTF-8 character.
  while (corte > 0 && (static_cast<unsigned char>(de[corte]) & 0xC0) == 0x80) --corte;
  return de.substr(0, corte) + hash;
}

// Whether `nombre` is a temporary of a write of `de`: "." and the base of
// `de`, ".tmp" and the writer's process, "-" and a number; or, as writers
// before named them, a number alone (`pid` 0).
bool EsTemporalDe(const std::string& nombre, const std::string& de, long& pid) {
  const std::string prefijo = "." + BaseTemporal(de) + ".tmp";
  if (nombre.size() <= prefijo.size() || nombre.compare(0, prefijo.size(), prefijo) != 0)
    return false;
  const std::string resto = nombre.substr(prefijo.size());
  const std::size_t guion = resto.find('-');
  const auto cifras = [](std::string_view t) {
    return !t.empty() && t.size() <= 18 && t.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (guion == std::string::npos) {
    pid = 0;
    return cifras(resto);
  }
  if (!cifras(std::string_view(resto).substr(0, guion)) || !cifras(std::string_view(resto).substr(guion + 1)))
    return false;
  pid = std::stol(resto.substr(0, guion));
  return true;
}

// A temporary no writer holds any more: ours (same owner, a plain file), its
// writer's process gone, not locked by a writer, and then removed. The lock
// covers a process of another computer on a shared folder and a process id
// used again; the process covers the moment between a temporary's creation
// and its lock.
void BorrarSiAbandonado(const fs::path& ruta, long pid) {
  struct stat st {};
  if (::lstat(ruta.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return;
  if (pid > 0 && ProcesoVivo(pid)) return;
  constexpr std::time_t DiezMinutos = 600;
  if (pid == 0 && std::time(nullptr) - st.st_mtime < DiezMinutos) return;
  const int fd = ::open(ruta.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) ::unlink(ruta.c_str());
  ::close(fd);
}

// Temporaries of `carpeta` that belong to a file named `de`, or to any
// file when `de` is empty.
void BorrarTemporalesEn(const fs::path& carpeta, const std::string& de) {
  std::error_code ec;
  for (auto it = fs::directory_iterator(carpeta, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const std::string nombre = it->path().filename().string();
    if (nombre.size() < 2 || nombre[0] != '.') continue;
    long pid = 0;
    if (!de.empty()) {
      if (EsTemporalDe(nombre, de, pid)) BorrarSiAbandonado(it->path(), pid);
      continue;
    }
    // The file it is a temporary of: the name up to its last ".tmp".
    const std::size_t tmp = nombre.rfind(".tmp");
    if (tmp == std::string::npos || tmp < 2) continue;
    if (EsTemporalDe(nombre, nombre.substr(1, tmp - 1), pid)) BorrarSiAbandonado(it->path(), pid);
  }
}

void SincronizarCarpeta(const fs::path& carpeta) {
  if (!SincronizarAlConfirmar.load(std::memory_order_relaxed)) return;
  const int fd = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::atomic<bool> SincronizarAlConfirmar{true};

namespace {

std::atomic<bool> hayDiscoFallido{false};
std::atomic<bool>& hayRegistro() {
  static std::atomic<bool> hay{false};
  return hay;
}
std::mutex mutexDiscoFallido;
fs::path carpetaFallida;
int errorFallido = 0;

fs::path Canonica(const fs::path& p) {
  std::error_code ec;
  fs::path r = fs::weakly_canonical(fs::absolute(p, ec), ec);
  return ec ? fs::absolute(p, ec).lexically_normal() : r;
}

bool Dentro(const fs::path& ruta, const fs::path& carpeta) {
  auto r = ruta.begin();
  for (auto c = carpeta.begin(); c != carpeta.end(); ++c, ++r) {
    if (c->empty()) continue;  // the trailing separator of "dir/"
    if (r == ruta.end() || *r != *c) return false;
  }
  return true;
}

bool DeDiscoLleno(int err) { return err == ENOSPC || err == EDQUOT || err == EIO; }

}  // namespace

void SimularDiscoFallido(const fs::path& carpeta, int err) {
  std::lock_guard<std::mutex> l(mutexDiscoFallido);
  carpetaFallida = err ? Canonica(carpeta) : fs::path();
  errorFallido = err;
  hayDiscoFallido.store(err != 0, std::memory_order_release);
}

int ErrorDiscoSimulado(const fs::path& ruta, PasoEscritura paso) {
  if (!hayDiscoFallido.load(std::memory_order_acquire)) return 0;
  const fs::path r = Canonica(ruta);
  std::lock_guard<std::mutex> l(mutexDiscoFallido);
  if (errorFallido == 0 || !Dentro(r, carpetaFallida)) return 0;
  if (paso == PasoEscritura::CrearCarpeta) return errorFallido;
  if (DeDiscoLleno(errorFallido)) return paso == PasoEscritura::Escribir ? errorFallido : 0;
  // A folder without write permission still lets an existing file be written.
  if (errorFallido == EACCES && paso != PasoEscritura::Crear) return 0;
  return errorFallido;
}

namespace {

std::recursive_mutex mutexRegistro;
fs::path registroCarpetas;
fs::path carpetaRegistro;  // canonical, the program folder
std::vector<fs::path> anotadas;
constexpr std::size_t MaxAnotadas = 64;

std::vector<std::string> LineasRegistro(const fs::path& registro) {
  std::vector<std::string> r;
  std::string datos;
  if (!LeerArchivo(registro, datos)) return r;
  std::size_t p = 0;
  while (p < datos.size()) {
    std::size_t fin = datos.find('\n', p);
    if (fin == std::string::npos) fin = datos.size();
    // An absolute folder, whole: a line cut by a failed append is no folder.
    if (fin < datos.size() && fin > p && datos[p] == '/') r.push_back(datos.substr(p, fin - p));
    p = fin + 1;
  }
  return r;
}

// The folder of a write under way noted in the list, once.
void AnotarCarpeta(const fs::path& carpeta) {
  if (!hayRegistro().load(std::memory_order_acquire)) return;
  const fs::path c = Canonica(carpeta);
  std::lock_guard<std::recursive_mutex> l(mutexRegistro);
  if (registroCarpetas.empty() || Dentro(c, carpetaRegistro)) return;
  if (std::find(anotadas.begin(), anotadas.end(), c) != anotadas.end()) return;
  anotadas.push_back(c);
  std::vector<std::string> lineas = LineasRegistro(registroCarpetas);
  const std::string nueva = c.string();
  if (nueva.find('\n') != std::string::npos) return;
  if (std::find(lineas.begin(), lineas.end(), nueva) != lineas.end()) return;
  if (ErrorDiscoSimulado(registroCarpetas, PasoEscritura::Escribir) != 0) return;
  if (lineas.size() + 1 > MaxAnotadas) {
    // The oldest go; rewritten whole (the list lies in the program folder,
    // whose writes are not noted).
    lineas.erase(lineas.begin(), lineas.end() - static_cast<std::ptrdiff_t>(MaxAnotadas - 1));
    std::string todo;
    for (const std::string& x : lineas) todo += x + "\n";
    EscribirArchivo(registroCarpetas, todo + nueva + "\n");
    return;
  }
  const int fd = ::open(registroCarpetas.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  const std::string linea = nueva + "\n";
  (void)!::write(fd, linea.data(), linea.size());
  ::close(fd);
}

}  // namespace

void AnotarCarpetasEn(const fs::path& registro) {
  std::lock_guard<std::recursive_mutex> l(mutexRegistro);
  registroCarpetas = registro.empty() ? fs::path() : Canonica(registro);
  carpetaRegistro = registroCarpetas.parent_path();
  anotadas.clear();
  hayRegistro().store(!registro.empty(), std::memory_order_release);
}

void BorrarTemporalesAnotados(const fs::path& registro) {
  for (const std::string& c : LineasRegistro(registro)) {
    std::error_code ec;
    if (fs::is_directory(c, ec)) BorrarTemporalesEn(c, {});
  }
}

EscrituraAtomica::EscrituraAtomica(fs::path destino) : destino_(Resolver(destino)) {
  static thread_local std::mt19937 azar{std::random_device{}()};
  fs::path carpeta = destino_.parent_path();
  if (carpeta.empty()) carpeta = ".";
  // An existing target keeps its permissions; a read-only one is not
  // replaced (the folder may allow it, the user said no).
  mode_t modo = 0666;
  bool existe = false;
  struct stat st {};
  const int estado = ::stat(destino_.c_str(), &st);
  // A target that cannot be looked at for any reason but its absence (a
  // link loop, a folder without search rights) is refused with the reason;
  // renaming over it would replace the link itself.
  if (estado != 0 && errno != ENOENT) {
    Fallo("open");
    return;
  }
  if (estado == 0) {
    existe = true;
    modo = st.st_mode & 07777;
    if (!S_ISREG(st.st_mode)) {
      errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
      Fallo("open");
      return;
    }
    if (::access(destino_.c_str(), W_OK) != 0) {
      Fallo("open");
      return;
    }
    if ((modo & 0222) == 0) {  // root passes access() on a read-only file
      errno = EACCES;
      Fallo("open");
      return;
    }
  }
  if (const int err = existe ? ErrorDiscoSimulado(destino_, PasoEscritura::Abrir) : 0) {
    errno = err;
    Fallo("open");
    return;
  }
  if (const int err = ErrorDiscoSimulado(carpeta / ".", PasoEscritura::Crear)) {
    errno = err;
    Fallo("create");
    return;
  }
  BorrarTemporalesEn(carpeta, destino_.filename().string());
  const std::string prefijo =
      "." + BaseTemporal(destino_.filename().string()) + ".tmp" + std::to_string(::getpid()) + "-";
  for (int intento = 0; intento < 20 && fd_ < 0; ++intento) {
    temporal_ = carpeta / (prefijo + std::to_string(azar() % 1000000));
    fd_ = ::open(temporal_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, existe ? 0600 : modo);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    Fallo("create");
    return;
  }
  // Held while it is written: a copy that cleans the folder leaves it alone.
  // A file system without the kernel's locks still has the process's name.
  (void)::flock(fd_, LOCK_EX | LOCK_NB);
  AnotarCarpeta(carpeta);
  if (existe && ::fchmod(fd_, modo) != 0) Fallo("chmod");
}

EscrituraAtomica::~EscrituraAtomica() {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(temporal_.c_str());
  }
}

void EscrituraAtomica::Fallo(const char* que) {
  fallido_ = true;
  if (codigo_ == 0) codigo_ = errno;
  // The cause says enough; the step that failed means nothing to the user.
  if (!error_.empty()) return;
  causa_ = Sistema(errno);
  error_ = destino_.string() + ": " + causa_;
  alCrear_ = std::strcmp(que, "create") == 0;
}

bool EscrituraAtomica::Escribir(const void* datos, std::size_t n) {
  if (fd_ < 0 || fallido_) return false;
  if (const int err = n > 0 ? ErrorDiscoSimulado(temporal_, PasoEscritura::Escribir) : 0) {
    errno = err;
    Fallo("write");
    return false;
  }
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
  if (SincronizarAlConfirmar.load(std::memory_order_relaxed) && ::fsync(fd_) != 0) Fallo("sync");
  if (::close(fd_) != 0 && !fallido_) Fallo("close");
  fd_ = -1;
  if (!fallido_ && ::rename(temporal_.c_str(), destino_.c_str()) != 0) Fallo("rename");
  if (fallido_) {
    ::unlink(temporal_.c_str());
    return false;
  }
  // The rename itself must survive a crash.
  fs::path carpeta = destino_.parent_path();
  SincronizarCarpeta(carpeta.empty() ? fs::path(".") : carpeta);
  return true;
}

void BorrarTemporalesDe(const fs::path& archivo) {
  const fs::path destino = Resolver(archivo);
  const fs::path carpeta = destino.parent_path();
  BorrarTemporalesEn(carpeta.empty() ? fs::path(".") : carpeta, destino.filename().string());
}

void BorrarTemporalesEnCarpeta(const fs::path& carpeta) {
  BorrarTemporalesEn(carpeta, {});
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(carpeta, fs::directory_options::none, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // Its own folders only: a link may lead anywhere. A file gone meanwhile
    // (a leftover taken away just now) does not end the walk.
    std::error_code e;
    if (it->is_directory(e) && !it->is_symlink(e)) BorrarTemporalesEn(it->path(), {});
    if (it.depth() > 8) it.disable_recursion_pending();
  }
}

fs::path ApartarDanado(const fs::path& archivo, std::string* error) {
  return ApartarArchivo(archivo, ".dañado", error);
}

fs::path ApartarArchivo(const fs::path& archivo, std::string_view sufijo, std::string* error) {
  const std::string base = archivo.filename().string() + std::string(sufijo);
  int err = 0;
  for (int n = 1; n < 100; ++n) {
    const fs::path aparte = archivo.parent_path() / (n == 1 ? base : base + std::to_string(n));
    if ((err = ErrorDiscoSimulado(aparte, PasoEscritura::Crear)) != 0) break;
    // Never over one set aside before, even one that appears meanwhile.
    if (::renameat2(AT_FDCWD, archivo.c_str(), AT_FDCWD, aparte.c_str(), RENAME_NOREPLACE) == 0) return aparte;
    err = errno;
    if (err == EINVAL || err == ENOSYS) {
      // A file system that cannot refuse to replace: looked at first.
      std::error_code ec;
      if (fs::exists(fs::symlink_status(aparte, ec))) continue;
      if (::rename(archivo.c_str(), aparte.c_str()) == 0) return aparte;
      err = errno;
    }
    if (err != EEXIST) break;
  }
  if (error) *error = CausaSistema(err);
  return {};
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

void TomarParaEscribir(const void* p, std::size_t bytes) {
#if defined(__linux__)
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif
  constexpr std::uintptr_t pagina = 4096;
  // A page or two fault cheaper than the call.
  if (!p || bytes < 2 * pagina) return;
  const auto a = reinterpret_cast<std::uintptr_t>(p) & ~(pagina - 1);
  const auto b = (reinterpret_cast<std::uintptr_t>(p) + bytes + pagina - 1) & ~(pagina - 1);
  madvise(reinterpret_cast<void*>(a), b - a, MADV_POPULATE_WRITE);
#else
  (void)p;
  (void)bytes;
#endif
}

}  // namespace plat
