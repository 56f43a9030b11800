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
// characters) with a hash of the whole name.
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

namespace {
// The folders written aside for a folder put in place whole: they stand
// for it on a failing disk.
std::vector<std::pair<fs::path, fs::path>> carpetasAparte;
}  // namespace

int ErrorDiscoSimulado(const fs::path& ruta, PasoEscritura paso) {
  if (!hayDiscoFallido.load(std::memory_order_acquire)) return 0;
  fs::path r = Canonica(ruta);
  std::lock_guard<std::mutex> l(mutexDiscoFallido);
  for (const auto& [aparte, destino] : carpetasAparte)
    if (Dentro(r, aparte)) r = destino / r.lexically_relative(aparte);
  if (errorFallido == 0 || !Dentro(r, carpetaFallida)) return 0;
  if (paso == PasoEscritura::CrearCarpeta) return errorFallido;
  if (DeDiscoLleno(errorFallido)) return paso == PasoEscritura::Escribir ? errorFallido : 0;
  // A folder without write permission still lets an existing file be written.
  if (errorFallido == EACCES && paso != PasoEscritura::Crear) return 0;
  return errorFallido;
}

namespace {

// ---------------------------------------------------------------- the record of writes
//
// One line a note, appended: a kind, then its fields, each after a tab,
// with "\\", tab and line break written as "\\\\", "\\t" and "\\n" (a path
// may hold any of them). A line without its end (a kill while appending)
// or of a kind not known is no note.
//   T <path>   a temporary file about to be made
//   C <path>   a folder aside about to be made
//   F <path>   that temporary or folder renamed, removed or never made
//   J <temp> <target> [<temp> <target>...]  temporaries whose writes belong
//              together, noted before the first of them is renamed

std::mutex mutexRegistro;
fs::path registroEscrituras;  // canonical; empty: nothing is noted
std::atomic<bool> hayRegistro{false};
// Past this size the record is written again with what it still names.
constexpr std::uintmax_t MaxRegistro = 64 * 1024;

std::string Escapar(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (char c : s) {
    if (c == '\\') r += "\\\\";
    else if (c == '\t') r += "\\t";
    else if (c == '\n') r += "\\n";
    else r += c;
  }
  return r;
}

bool Desescapar(std::string_view s, std::string& r) {
  r.clear();
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      r += s[i];
      continue;
    }
    if (++i >= s.size()) return false;
    if (s[i] == '\\') r += '\\';
    else if (s[i] == 't') r += '\t';
    else if (s[i] == 'n') r += '\n';
    else return false;
  }
  return !r.empty() && r[0] == '/';
}

struct TNota {
  char tipo = 0;
  std::vector<std::string> campos;
};

std::string LineaNota(const TNota& n) {
  std::string l(1, n.tipo);
  for (const std::string& c : n.campos) l += "\t" + Escapar(c);
  return l + "\n";
}

std::vector<TNota> LeerNotas(const fs::path& registro) {
  std::vector<TNota> r;
  std::string datos;
  if (!LeerArchivo(registro, datos)) return r;
  std::size_t p = 0;
  while (p < datos.size()) {
    const std::size_t fin = datos.find('\n', p);
    if (fin == std::string::npos) break;
    const std::string_view linea(datos.data() + p, fin - p);
    p = fin + 1;
    if (linea.size() < 3 || linea[1] != '\t') continue;
    TNota n;
    n.tipo = linea[0];
    bool bien = true;
    std::size_t q = 2;
    while (bien) {
      const std::size_t tab = linea.find('\t', q);
      std::string campo;
      bien = Desescapar(linea.substr(q, tab == std::string_view::npos ? std::string_view::npos : tab - q), campo);
      n.campos.push_back(std::move(campo));
      if (tab == std::string_view::npos) break;
      q = tab + 1;
    }
    const std::size_t k = n.campos.size();
    const bool forma = n.tipo == 'J' ? k >= 2 && k % 2 == 0 : (n.tipo == 'T' || n.tipo == 'C' || n.tipo == 'F') && k == 1;
    if (bien && forma) r.push_back(std::move(n));
  }
  return r;
}

// Writes `notas` as the whole record, through a file of a fixed name beside
// it (a kill leaves the old record or the new one; the next rewrite takes
// the name again). Under mutexRegistro or before any write is noted.
bool ReescribirRegistro(const fs::path& registro, const std::vector<TNota>& notas) {
  if (ErrorDiscoSimulado(registro, PasoEscritura::Escribir) != 0) return false;
  std::string todo;
  for (const TNota& n : notas) todo += LineaNota(n);
  const fs::path nuevo = registro.string() + ".nuevo";
  const int fd = ::open(nuevo.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  bool bien = true;
  for (std::size_t hecho = 0; bien && hecho < todo.size();) {
    const ssize_t w = ::write(fd, todo.data() + hecho, todo.size() - hecho);
    if (w < 0 && errno == EINTR) continue;
    bien = w > 0;
    if (bien) hecho += static_cast<std::size_t>(w);
  }
  if (bien && SincronizarAlConfirmar.load(std::memory_order_relaxed)) bien = ::fsync(fd) == 0;
  if (::close(fd) != 0) bien = false;
  if (!bien || ::rename(nuevo.c_str(), registro.c_str()) != 0) {
    ::unlink(nuevo.c_str());
    return false;
  }
  SincronizarCarpeta(registro.parent_path());
  return true;
}

// What the record still names: every temporary and folder aside not
// forgotten, in the order noted, with the writes they belong with.
std::vector<TNota> Pendientes(const std::vector<TNota>& notas) {
  std::vector<TNota> vivas;
  for (const TNota& n : notas) {
    if (n.tipo == 'T' || n.tipo == 'C') {
      vivas.push_back(n);
    } else if (n.tipo == 'F') {
      for (TNota& v : vivas)
        if ((v.tipo == 'T' || v.tipo == 'C') && v.campos[0] == n.campos[0]) v.tipo = 0;
    } else {
      // Each pair of a group as a group of its own: what stays of it keeps
      // its order, and a pair already renamed is not named again.
      for (std::size_t k = 0; k < n.campos.size(); k += 2)
        vivas.push_back({'J', {n.campos[k], n.campos[k + 1]}});
    }
  }
  std::vector<TNota> r;
  for (const TNota& v : vivas) {
    if (v.tipo == 'T' || v.tipo == 'C') {
      r.push_back(v);
    } else if (v.tipo == 'J') {
      const bool sigue = std::any_of(vivas.begin(), vivas.end(), [&](const TNota& t) {
        return (t.tipo == 'T' || t.tipo == 'C') && t.campos[0] == v.campos[0];
      });
      if (sigue) r.push_back(v);
    }
  }
  return r;
}

// Appends one note; `sincronizar`: on the disk before the write it announces
// goes on. False when nothing could be noted.
bool Anotar(char tipo, std::vector<std::string> campos, bool sincronizar) {
  if (!hayRegistro.load(std::memory_order_acquire)) return false;
  const std::string linea = LineaNota({tipo, std::move(campos)});
  std::lock_guard<std::mutex> l(mutexRegistro);
  if (registroEscrituras.empty() || ErrorDiscoSimulado(registroEscrituras, PasoEscritura::Escribir) != 0)
    return false;
  const int fd = ::open(registroEscrituras.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  struct stat st {};
  const bool nuevo = ::fstat(fd, &st) == 0 && st.st_size == 0;
  // One write: a kill leaves the line whole or without its end.
  bool bien = ::write(fd, linea.data(), linea.size()) == static_cast<ssize_t>(linea.size());
  if (bien && sincronizar && SincronizarAlConfirmar.load(std::memory_order_relaxed))
    bien = ::fdatasync(fd) == 0;
  const std::uintmax_t tam = static_cast<std::uintmax_t>(st.st_size) + linea.size();
  ::close(fd);
  if (bien && nuevo && sincronizar) SincronizarCarpeta(registroEscrituras.parent_path());
  // A long run writes it again with what it still names (only forgetting
  // makes it shorter).
  if (bien && tipo == 'F' && tam > MaxRegistro)
    ReescribirRegistro(registroEscrituras, Pendientes(LeerNotas(registroEscrituras)));
  return bien;
}

void Olvidar(std::string& anotado) {
  if (anotado.empty()) return;
  Anotar('F', {anotado}, false);
  anotado.clear();
}

void Punto(PuntoEscritura p) {
  if (void (*f)(PuntoEscritura) = AlPuntoDeEscritura.load(std::memory_order_acquire)) f(p);
}

// The writer's process a temporary's name carries (".<base>.tmp<pid>-<n>",
// or "-v<n>" for an old folder set aside), 0 when it carries none.
long ProcesoDe(const fs::path& ruta) {
  const std::string n = ruta.filename().string();
  const std::size_t guion = n.rfind('-');
  const std::size_t tmp = n.rfind(".tmp", guion);
  if (guion == std::string::npos || tmp == std::string::npos || tmp + 4 >= guion) return 0;
  const std::string pid = n.substr(tmp + 4, guion - tmp - 4);
  std::string numero = n.substr(guion + 1);
  if (!numero.empty() && numero[0] == 'v') numero.erase(0, 1);
  const auto cifras = [](const std::string& t) {
    return !t.empty() && t.size() <= 9 && t.find_first_not_of("0123456789") == std::string::npos;
  };
  return cifras(pid) && cifras(numero) ? std::stol(pid) : 0;
}

enum class Hallado { No, Ajeno, Vivo, Abandonado };

// What stands where the record names a temporary: nothing; something not
// ours (of another kind or user); ours, and its writer may still have it
// (its process runs, or it is locked: a process of another computer on a
// shared folder, a process id used again); or ours and abandoned.
Hallado Hallar(const fs::path& ruta, bool carpeta) {
  // A name not of our temporaries' form is no temporary of ours, whatever
  // a damaged record says.
  const long proceso = ProcesoDe(ruta);
  if (proceso <= 0 || ruta.filename().string()[0] != '.') return Hallado::Ajeno;
  struct stat st {};
  if (::lstat(ruta.c_str(), &st) != 0) return errno == ENOENT ? Hallado::No : Hallado::Ajeno;
  if ((carpeta ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) || st.st_uid != ::geteuid()) return Hallado::Ajeno;
  if (ProcesoVivo(proceso)) return Hallado::Vivo;
  const int fd = ::open(ruta.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (carpeta ? O_DIRECTORY : 0));
  if (fd < 0) return Hallado::Ajeno;
  const bool libre = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
  ::close(fd);
  return libre ? Hallado::Abandonado : Hallado::Vivo;
}

// Renames `de` to `a` where nothing stands (a file system that cannot
// refuse to replace is trusted to the look taken before). 0 or the error.
int MoverSinReemplazar(const fs::path& de, const fs::path& a) {
  if (::renameat2(AT_FDCWD, de.c_str(), AT_FDCWD, a.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  return ::rename(de.c_str(), a.c_str()) == 0 ? 0 : errno;
}

// Removes a folder of ours and everything below it, never through a link.
bool QuitarCarpeta(const fs::path& carpeta) {
  std::error_code ec;
  fs::remove_all(carpeta, ec);
  return !ec;
}

}  // namespace

std::atomic<void (*)(PuntoEscritura)> AlPuntoDeEscritura{nullptr};

void AnotarEscriturasEn(const fs::path& registro) {
  std::lock_guard<std::mutex> l(mutexRegistro);
  registroEscrituras = registro.empty() ? fs::path() : Canonica(registro);
  hayRegistro.store(!registro.empty(), std::memory_order_release);
}

void RecuperarEscrituras(const fs::path& registro) {
  const std::vector<TNota> pendientes = Pendientes(LeerNotas(registro));
  if (pendientes.empty()) {
    std::error_code ec;
    if (fs::file_size(registro, ec) > 0 && !ec) ReescribirRegistro(registro, {});
    return;
  }
  std::vector<TNota> quedan;
  std::vector<fs::path> tocadas;
  const auto tipoDe = [&](const std::string& ruta) {
    for (const TNota& n : pendientes)
      if (n.tipo != 'J' && n.campos[0] == ruta) return n.tipo;
    return char(0);
  };
  // Writes noted as one go on where they stopped, in their order; a folder
  // aside only where none stands (the old one was not moved yet: it stays).
  bool fallo = false;
  std::vector<std::string> hechas;
  for (const TNota& n : pendientes) {
    if (n.tipo != 'J') continue;
    const fs::path temporal = n.campos[0], destino = n.campos[1];
    const bool carpeta = tipoDe(n.campos[0]) == 'C';
    switch (Hallar(temporal, carpeta)) {
      case Hallado::No:
      case Hallado::Ajeno:
        hechas.push_back(n.campos[0]);
        break;
      case Hallado::Vivo:
        quedan.push_back(n);
        break;
      case Hallado::Abandonado: {
        std::error_code ec;
        if (carpeta && fs::exists(fs::symlink_status(destino, ec))) break;  // removed below
        const int r = carpeta ? MoverSinReemplazar(temporal, destino) : ::rename(temporal.c_str(), destino.c_str());
        if (r == 0) {
          hechas.push_back(n.campos[0]);
          tocadas.push_back(destino.parent_path());
        } else {
          fallo = true;
          quedan.push_back(n);
        }
        break;
      }
    }
  }
  for (const TNota& n : pendientes) {
    if (n.tipo == 'J' || std::find(hechas.begin(), hechas.end(), n.campos[0]) != hechas.end()) continue;
    const fs::path ruta = n.campos[0];
    const bool carpeta = n.tipo == 'C';
    const Hallado h = Hallar(ruta, carpeta);
    // A write that could not be finished keeps what it had until it can.
    if (h == Hallado::Vivo || (h == Hallado::Abandonado && fallo)) {
      quedan.push_back(n);
    } else if (h == Hallado::Abandonado) {
      const bool quitado = carpeta ? QuitarCarpeta(ruta) : ::unlink(ruta.c_str()) == 0;
      if (quitado) tocadas.push_back(ruta.parent_path());
      else quedan.push_back(n);
    }
  }
  std::sort(tocadas.begin(), tocadas.end());
  tocadas.erase(std::unique(tocadas.begin(), tocadas.end()), tocadas.end());
  for (const fs::path& c : tocadas) SincronizarCarpeta(c);
  // The groups first named what they group.
  std::stable_partition(quedan.begin(), quedan.end(), [](const TNota& n) { return n.tipo != 'J'; });
  ReescribirRegistro(registro, quedan);
}

// ---------------------------------------------------------------- atomic writes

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
  const std::string prefijo =
      "." + BaseTemporal(destino_.filename().string()) + ".tmp" + std::to_string(::getpid()) + "-";
  // As the record names it, when there is one.
  const fs::path absoluta = hayRegistro.load(std::memory_order_acquire) ? Canonica(carpeta) : fs::path();
  for (int intento = 0; intento < 20 && fd_ < 0; ++intento) {
    const std::string nombre = prefijo + std::to_string(azar() % 1000000);
    temporal_ = carpeta / nombre;
    // A name that stands is not ours: it is never noted.
    struct stat hay {};
    if (::lstat(temporal_.c_str(), &hay) == 0) continue;
    if (Anotar('T', {(absoluta / nombre).string()}, true)) anotado_ = (absoluta / nombre).string();
    fd_ = ::open(temporal_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, existe ? 0600 : modo);
    if (fd_ >= 0) break;
    const int err = errno;
    Olvidar(anotado_);
    errno = err;
    if (err != EEXIST) break;
  }
  if (fd_ < 0) {
    Fallo("create");
    return;
  }
  enDisco_ = true;
  // Held while it is written: a copy that cleans up leaves it alone.
  // A file system without the kernel's locks still has the process's name.
  (void)::flock(fd_, LOCK_EX | LOCK_NB);
  if (existe && ::fchmod(fd_, modo) != 0) Fallo("chmod");
  Punto(PuntoEscritura::TemporalCreado);
}

EscrituraAtomica::~EscrituraAtomica() { Descartar(); }

void EscrituraAtomica::Descartar() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (enDisco_) ::unlink(temporal_.c_str());
  enDisco_ = false;
  Olvidar(anotado_);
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

bool EscrituraAtomica::Sincronizar() {
  if (fd_ < 0 || fallido_) return false;
  if (SincronizarAlConfirmar.load(std::memory_order_relaxed) && ::fsync(fd_) != 0) Fallo("sync");
  if (::close(fd_) != 0 && !fallido_) Fallo("close");
  fd_ = -1;
  if (fallido_) {
    Descartar();
    return false;
  }
  Punto(PuntoEscritura::TemporalEscrito);
  return true;
}

bool EscrituraAtomica::Renombrar() {
  if (!enDisco_ || fallido_ || fd_ >= 0) return false;
  if (::rename(temporal_.c_str(), destino_.c_str()) != 0) {
    Fallo("rename");
    Descartar();
    return false;
  }
  enDisco_ = false;
  confirmada_ = true;
  // The rename itself must survive a crash.
  fs::path carpeta = destino_.parent_path();
  SincronizarCarpeta(carpeta.empty() ? fs::path(".") : carpeta);
  Olvidar(anotado_);
  Punto(PuntoEscritura::Renombrado);
  return true;
}

bool EscrituraAtomica::Confirmar() { return Sincronizar() && Renombrar(); }

bool ConfirmarJuntas(const std::vector<EscrituraAtomica*>& escrituras) {
  for (EscrituraAtomica* w : escrituras)
    if (!w->Sincronizar()) return false;
  // Unnoted temporaries cannot be finished by the next start: renamed all
  // the same, as single writes are.
  const bool todas = std::all_of(escrituras.begin(), escrituras.end(),
                                 [](const EscrituraAtomica* w) { return !w->anotado_.empty(); });
  if (todas && escrituras.size() > 1) {
    std::vector<std::string> pares;
    for (EscrituraAtomica* w : escrituras) {
      const fs::path carpeta = w->destino_.parent_path();
      pares.push_back(w->anotado_);
      pares.push_back((Canonica(carpeta.empty() ? fs::path(".") : carpeta) / w->destino_.filename()).string());
    }
    Anotar('J', std::move(pares), true);
    Punto(PuntoEscritura::JuntasAnotadas);
  }
  bool bien = true;
  for (EscrituraAtomica* w : escrituras) bien = w->Renombrar() && bien;
  return bien;
}

// ---------------------------------------------------------------- folders put in place whole

CarpetaAtomica::CarpetaAtomica(const fs::path& destino) : destino_(Resolver(destino)) {
  static thread_local std::mt19937 azar{std::random_device{}()};
  if (destino_.filename().empty()) destino_ = destino_.parent_path();
  const fs::path padre = Canonica(destino_.parent_path().empty() ? fs::path(".") : destino_.parent_path());
  destino_ = padre / destino_.filename();
  struct stat st {};
  mode_t modo = 0777;
  bool existe = false;
  if (::stat(destino_.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) {
      Fallo(ENOTDIR, destino_);
      return;
    }
    // A folder the user made read-only is not replaced (root passes
    // access() on it).
    if (::access(destino_.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0) {
      Fallo(EACCES, destino_);
      return;
    }
    existe = true;
    modo = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    Fallo(errno, destino_);
    return;
  }
  if (const int err = ErrorDiscoSimulado(padre / ".", PasoEscritura::CrearCarpeta)) {
    Fallo(err, destino_);
    return;
  }
  const std::string prefijo =
      "." + BaseTemporal(destino_.filename().string()) + ".tmp" + std::to_string(::getpid()) + "-";
  int err = 0;
  for (int intento = 0; intento < 20 && !enDisco_; ++intento) {
    const fs::path ruta = padre / (prefijo + std::to_string(azar() % 1000000));
    struct stat hay {};
    if (::lstat(ruta.c_str(), &hay) == 0) continue;
    if (Anotar('C', {ruta.string()}, true)) anotado_ = ruta.string();
    // A new folder gets the mode the user's mask gives; one that replaces
    // another gets its mode once filled.
    if (::mkdir(ruta.c_str(), existe ? 0700 : 0777) == 0) {
      aparte_ = ruta;
      enDisco_ = true;
      break;
    }
    err = errno;
    Olvidar(anotado_);
    if (err != EEXIST) break;
  }
  if (!enDisco_) {
    Fallo(err ? err : EEXIST, destino_);
    return;
  }
  {
    std::lock_guard<std::mutex> l(mutexDiscoFallido);
    carpetasAparte.emplace_back(aparte_, destino_);
  }
  fd_ = ::open(aparte_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd_ < 0) {
    Fallo(errno, destino_);
    return;
  }
  // Held while it is written: a copy that cleans up leaves it alone.
  (void)::flock(fd_, LOCK_EX | LOCK_NB);
  if (existe && !Enlazar(destino_, aparte_, 0)) return;
  if (existe && ::chmod(aparte_.c_str(), modo) != 0) {
    Fallo(errno, destino_);
    return;
  }
  Punto(PuntoEscritura::CarpetaPreparada);
}

CarpetaAtomica::~CarpetaAtomica() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (enDisco_) Quitar(aparte_, anotado_);
  std::lock_guard<std::mutex> l(mutexDiscoFallido);
  carpetasAparte.erase(std::remove(carpetasAparte.begin(), carpetasAparte.end(), std::pair{aparte_, destino_}),
                       carpetasAparte.end());
}

void CarpetaAtomica::Quitar(const fs::path& carpeta, const std::string& anotada) {
  // Only a note of a folder that is gone is forgotten: otherwise the next
  // start takes it away.
  if (!QuitarCarpeta(carpeta)) return;
  SincronizarCarpeta(carpeta.parent_path());
  std::string a = anotada;
  Olvidar(a);
  if (carpeta == aparte_) {
    enDisco_ = false;
    anotado_.clear();
  }
}

void CarpetaAtomica::Fallo(int err, const fs::path& donde) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!error_.empty()) return;
  causa_ = Sistema(err);
  // Named as the user knows it: the folder aside is this program's affair.
  std::string d = donde.string();
  if (!aparte_.empty() && d.compare(0, aparte_.string().size(), aparte_.string()) == 0)
    d = destino_.string() + d.substr(aparte_.string().size());
  error_ = d + ": " + causa_;
}

// What `de` holds, into `a`: files as links to the same files (they are
// replaced, never written into), folders made anew, links as links.
bool CarpetaAtomica::Enlazar(const fs::path& de, const fs::path& a, int profundidad) {
  std::error_code ec;
  for (auto it = fs::directory_iterator(de, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path origen = it->path(), copia = a / origen.filename();
    struct stat st {};
    if (::lstat(origen.c_str(), &st) != 0) {
      if (errno == ENOENT) continue;  // gone meanwhile
      Fallo(errno, origen);
      return false;
    }
    if (S_ISDIR(st.st_mode)) {
      if (profundidad > 32) {
        Fallo(ELOOP, origen);
        return false;
      }
      if (const int err = ErrorDiscoSimulado(copia, PasoEscritura::CrearCarpeta)) {
        Fallo(err, copia);
        return false;
      }
      if (::mkdir(copia.c_str(), 0700) != 0) {
        Fallo(errno, copia);
        return false;
      }
      hechas_.push_back(copia);
      if (!Enlazar(origen, copia, profundidad + 1)) return false;
      if (::chmod(copia.c_str(), st.st_mode & 07777) != 0) {
        Fallo(errno, copia);
        return false;
      }
    } else if (S_ISLNK(st.st_mode)) {
      const fs::path enlace = fs::read_symlink(origen, ec);
      if (ec || ::symlink(enlace.c_str(), copia.c_str()) != 0) {
        Fallo(ec ? ec.value() : errno, copia);
        return false;
      }
    } else if (S_ISREG(st.st_mode)) {
      if (const int err = ErrorDiscoSimulado(copia, PasoEscritura::Crear)) {
        Fallo(err, copia);
        return false;
      }
      if (::link(origen.c_str(), copia.c_str()) != 0) {
        // A file system without links (or a file of another user where
        // links are restricted) gets a copy.
        std::string datos, error;
        if (!LeerArchivo(origen, datos, &error)) {
          Fallo(errno ? errno : EIO, origen);
          return false;
        }
        EscrituraAtomica w(copia);
        if (!(w.Escribir(datos) && w.Confirmar())) {
          Fallo(w.CodigoError() ? w.CodigoError() : EIO, copia);
          return false;
        }
      }
    } else {
      // A pipe or a device: nothing this program can carry over.
      Fallo(EINVAL, origen);
      return false;
    }
  }
  if (ec) {
    Fallo(ec.value(), de);
    return false;
  }
  return true;
}

bool CarpetaAtomica::Confirmar() {
  if (fd_ < 0 || !enDisco_) return false;
  if (SincronizarAlConfirmar.load(std::memory_order_relaxed)) {
    for (const fs::path& c : hechas_) SincronizarCarpeta(c);
    if (::fsync(fd_) != 0) {
      Fallo(errno, destino_);
      return false;
    }
  }
  ::close(fd_);
  fd_ = -1;
  const fs::path padre = destino_.parent_path();
  // The new folder where the old one stood.
  const auto puesta = [&] {
    enDisco_ = false;
    SincronizarCarpeta(padre);
    Olvidar(anotado_);
    Punto(PuntoEscritura::CarpetaCambiada);
  };
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(destino_, ec))) {
    if (const int err = MoverSinReemplazar(aparte_, destino_)) {
      Fallo(err, destino_);
      return false;
    }
    puesta();
    return true;
  }
  if (::renameat2(AT_FDCWD, aparte_.c_str(), AT_FDCWD, destino_.c_str(), RENAME_EXCHANGE) == 0) {
    SincronizarCarpeta(padre);
    Punto(PuntoEscritura::CarpetaCambiada);
    // The old folder now lies aside, under the name noted.
    Quitar(aparte_, anotado_);
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) {
    Fallo(errno, destino_);
    return false;
  }
  // A file system that cannot swap two names: the old folder goes aside
  // first, noted, with the new one's move noted as finishing it, so that a
  // kill between the two renames is finished by the next start.
  const std::string prefijo =
      "." + BaseTemporal(destino_.filename().string()) + ".tmp" + std::to_string(::getpid()) + "-";
  fs::path viejo;
  std::string anotadoViejo;
  for (int n = 0; n < 20 && viejo.empty(); ++n) {
    const fs::path ruta = padre / (prefijo + "v" + std::to_string(n));
    struct stat hay {};
    if (::lstat(ruta.c_str(), &hay) == 0) continue;
    viejo = ruta;
  }
  if (viejo.empty()) {
    Fallo(EEXIST, destino_);
    return false;
  }
  if (Anotar('C', {viejo.string()}, true)) anotadoViejo = viejo.string();
  if (!anotado_.empty()) Anotar('J', {anotado_, destino_.string()}, true);
  if (const int err = MoverSinReemplazar(destino_, viejo)) {
    Olvidar(anotadoViejo);
    Fallo(err, destino_);
    return false;
  }
  if (::rename(aparte_.c_str(), destino_.c_str()) != 0) {
    const int err = errno;
    // Put back as it was.
    if (::rename(viejo.c_str(), destino_.c_str()) == 0) Olvidar(anotadoViejo);
    Fallo(err, destino_);
    return false;
  }
  puesta();
  Quitar(viejo, anotadoViejo);
  return true;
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
