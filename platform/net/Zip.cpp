/*
 * Writes, compares, lists and unpacks ZIP archives through libzip, which is opened at run time by
 * the first call that needs it. Extraction runs its checks before it writes: the entry count from
 * the raw bytes, then the names, then the declared sizes, and only then the contents, into
 * temporary files. Entries are matched without regard to case, and a name's position in
 * ListarZip's result doubles as its libzip index. Failures come back as false, with a text for the
 * user where the function takes an error pointer.
 */
#include "platform/net/Zip.h"

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <unordered_set>

#include "platform/files/Archivos.h"
#include "platform/net/Carga.h"
#include "platform/text/Texto.h"

namespace plat::zip {

namespace {

// The libzip functions this file calls, under their own names: inside this
// namespace a call reaches the function opened at run time.
#define MORBELAN_FUNCIONES_ZIP(X)                                                         \
  X(zip_open) X(zip_close) X(zip_discard) X(zip_source_file)                              \
  X(zip_source_free) X(zip_file_add) X(zip_set_file_compression) X(zip_get_num_entries)    \
  X(zip_get_name) X(zip_get_error) X(zip_error_code_system) X(zip_error_system_type)         \
  X(zip_stat_init) X(zip_stat_index) X(zip_fopen_index) X(zip_fread) X(zip_fclose)
// The type comes from the declaration in zip.h; the leading :: names that function and not the
// pointer being declared. The pointers are null until AbrirLibzip fills them, so no libzip call
// may come before it has returned an empty text.
#define MORBELAN_DECLARAR_ZIP(f) decltype(&::f) f = nullptr;
MORBELAN_FUNCIONES_ZIP(MORBELAN_DECLARAR_ZIP)
#undef MORBELAN_DECLARAR_ZIP

// Empty once libzip is open; else why it could not be.
const std::string& AbrirLibzip() {
  // Threads that arrive together wait in call_once until the first has finished. A failure is kept
  // as well: later calls get the same text without another try.
  static std::once_flag una;
  static std::string error;
  std::call_once(una, [] {
    void* b = net::AbrirBiblioteca("libzip.so.4", error);
    if (!b) return;
#define MORBELAN_CARGAR_ZIP(f) \
  if (error.empty()) net::CargarFuncion(b, #f, f, error);
    // Each load is skipped once error holds something, so the text kept is that of the first
    // function that failed.
    MORBELAN_FUNCIONES_ZIP(MORBELAN_CARGAR_ZIP)
#undef MORBELAN_CARGAR_ZIP
  });
  return error;
}

void Poner(std::string* error, std::string texto) {
  if (error) *error = std::move(texto);
}

// Owns an open archive. Discarding closes it without writing, so an early return abandons whatever
// was being built.
struct Archivo {
  zip_t* z = nullptr;
  ~Archivo() {
    if (z) zip_discard(z);
  }
};

}  // namespace

// Takes pairs of path on disk and name in the archive. Adding only registers a source: libzip
// reads and compresses the files inside zip_close, so they must stay in place until then. The
// target keeps its old contents up to the final rename.
bool CrearZip(const fs::path& archivo, const std::vector<std::pair<fs::path, std::string>>& entradas,
              std::string* error) {
  if (const std::string& falta = AbrirLibzip(); !falta.empty()) {
    Poner(error, falta);
    return false;
  }
  // Built beside the target and renamed over it once complete.
  const fs::path temporal = archivo.string() + ".nuevo";
  // An err of 0 means no system cause is known, and the text then ends at the path. It returns
  // false so that a caller can report and leave in one statement.
  const auto fallo = [&](const fs::path& ruta, int err) {
    Poner(error, "No se puede escribir el archivo comprimido " + ruta.string() +
                     (err ? ": " + CausaSistema(err) : std::string()));
    return false;
  };
  std::error_code ec;
  // Clears what an interrupted run may have left. A missing file is no error here, so ec is not
  // looked at.
  fs::remove(temporal, ec);
  // libzip writes the file itself: a disk the tests make fail is asked
  // before each step, as the program's own writers ask it.
  if (const int err = ErrorDiscoSimulado(temporal, PasoEscritura::Crear)) return fallo(temporal, err);
  int e = 0;
  Archivo a;
  a.z = zip_open(temporal.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &e);
  if (!a.z) return fallo(temporal, errno);
  for (const auto& [ruta, nombre] : entradas) {
    zip_source_t* s = zip_source_file(a.z, ruta.c_str(), 0, -1);
    if (!s) {
      Poner(error, "No se puede leer el archivo " + ruta.string());
      return false;
    }
    // On success the archive takes over the source; only when the add fails does it still belong
    // to this function, which must free it. With ZIP_FL_OVERWRITE a repeated name replaces the
    // earlier entry instead of failing.
    const zip_int64_t i = zip_file_add(a.z, nombre.c_str(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (i < 0) {
      zip_source_free(s);
      Poner(error, "No se puede poner " + ruta.string() + " en el archivo comprimido " + temporal.string());
      return false;
    }
    zip_set_file_compression(a.z, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 0);
  }
  if (const int err = ErrorDiscoSimulado(temporal, PasoEscritura::Escribir)) {
    fs::remove(temporal, ec);
    return fallo(temporal, err);
  }
  if (zip_close(a.z) != 0) {
    // The system's reason, when the failure was the system's.
    const zip_error_t* z = zip_get_error(a.z);
    // Only a ZIP_ET_SYS error carries an errno value. The code of a zlib error, given to
    // CausaSistema, would name an unrelated cause, so it becomes 0.
    const int err = z && zip_error_system_type(z) == ZIP_ET_SYS ? zip_error_code_system(z) : 0;
    fs::remove(temporal, ec);
    return fallo(temporal, err);
  }
  // A successful zip_close has already freed the handle; without this the destructor would discard
  // it again. After a failed close the handle is still open and the destructor must have it.
  a.z = nullptr;
  if (const int err = ErrorDiscoSimulado(archivo, PasoEscritura::Crear)) {
    fs::remove(temporal, ec);
    return fallo(archivo, err);
  }
  fs::rename(temporal, archivo, ec);
  if (ec) {
    // Saved first because fs::remove overwrites ec with its own outcome.
    const int err = ec.value();
    fs::remove(temporal, ec);
    return fallo(archivo, err);
  }
  return true;
}

// The pairs here are name and path, the reverse of CrearZip's. A missing library, entry or local
// file counts as different contents, and entries of the archive that entradas does not name are
// ignored. Sizes are compared first, so a different length is found without decompressing.
bool MismoContenido(const fs::path& archivo, const std::vector<std::pair<std::string, fs::path>>& entradas) {
  if (!AbrirLibzip().empty()) return false;
  std::vector<std::string> nombres;
  if (!ListarZip(archivo, nombres)) return false;
  int e = 0;
  Archivo a;
  a.z = zip_open(archivo.c_str(), ZIP_RDONLY, &e);
  if (!a.z) return false;
  std::vector<char> suyo(64 * 1024), mio(suyo.size());
  for (const auto& [nombre, ruta] : entradas) {
    zip_int64_t indice = -1;
    // The search does not stop at a match: if two names differ only in case, the later one is
    // compared.
    for (std::size_t i = 0; i < nombres.size(); ++i)
      if (CompararSinMayusculas(nombres[i], nombre) == 0) indice = static_cast<zip_int64_t>(i);
    std::error_code ec;
    const std::uintmax_t tam = fs::file_size(ruta, ec);
    zip_stat_t st;
    zip_stat_init(&st);
    // The order matters: indice is known not to be negative before it is cast to unsigned, and
    // st.size is used only once the valid flag says it was filled in.
    if (indice < 0 || ec || zip_stat_index(a.z, static_cast<zip_uint64_t>(indice), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_SIZE) || st.size != tam)
      return false;
    std::ifstream local(ruta, std::ios::binary);
    zip_file_t* f = zip_fopen_index(a.z, static_cast<zip_uint64_t>(indice), 0);
    if (!local || !f) {
      if (f) zip_fclose(f);
      return false;
    }
    // Read no further than the file it is compared with.
    std::uint64_t vistos = 0;
    bool igual = true;
    zip_int64_t r = 0;
    while (igual && (r = zip_fread(f, suyo.data(), suyo.size())) > 0) {
      const auto n = static_cast<std::size_t>(r);
      vistos += n;
      // Reading exactly n local bytes keeps both sides in step, however much zip_fread returned.
      // The length test comes first, so an entry that outgrows the local file stops the loop
      // before that read.
      igual = vistos <= tam && local.read(mio.data(), static_cast<std::streamsize>(n)) &&
              std::memcmp(suyo.data(), mio.data(), n) == 0;
    }
    zip_fclose(f);
    // The checksum is checked when the end of the entry is read.
    if (!igual || r != 0 || vistos != tam) return false;
  }
  return true;
}

// The list is emptied first, so a failed open leaves no old names in it. Names are the raw bytes
// stored in the archive, in index order.
bool ListarZip(const fs::path& archivo, std::vector<std::string>& nombres, std::string* error) {
  nombres.clear();
  if (const std::string& falta = AbrirLibzip(); !falta.empty()) {
    Poner(error, falta);
    return false;
  }
  int e = 0;
  Archivo a;
  a.z = zip_open(archivo.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &e);
  if (!a.z) {
    // These three codes mean the file could not be opened or read; other errors are put down to
    // its contents.
    Poner(error, e == ZIP_ER_NOENT || e == ZIP_ER_OPEN || e == ZIP_ER_READ
                     ? "No se puede leer el archivo " + archivo.string()
                     : "El archivo " + archivo.string() + " no es un archivo comprimido válido");
    return false;
  }
  const zip_int64_t n = zip_get_num_entries(a.z, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* nombre = zip_get_name(a.z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    // A name libzip cannot give still takes its place as an empty string, which keeps positions
    // equal to indexes. ExtraerZip then refuses it through NombreInseguro.
    nombres.emplace_back(nombre ? nombre : "");
  }
  return true;
}

// Both slashes separate components, whatever the platform, and only a whole component equal to
// ".." counts: "a/../b" and "..\b" are refused, "a..b" is not.
bool NombreInseguro(const std::string& nombre) {
  if (nombre.empty()) return true;
  if (nombre[0] == '/' || nombre[0] == '\\') return true;
  if (nombre.size() >= 2 && nombre[1] == ':') return true;  // a drive letter
  std::size_t i = 0;
  // i may equal the size: for "a/" the last turn compares the empty component at 2. After the last
  // component i becomes size + 1 and the loop ends.
  while (i <= nombre.size()) {
    std::size_t j = nombre.find_first_of("/\\", i);
    if (j == std::string::npos) j = nombre.size();
    if (nombre.compare(i, j - i, "..") == 0) return true;
    i = j + 1;
  }
  return false;
}

namespace {

// Little-endian, up to 8 bytes, starting from the highest: 34 12 gives 0x12, then 0x1234.
std::uint64_t LeerLe(const unsigned char* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

}  // namespace

// Returns false, with n untouched, when the file cannot be read or has no end record. When the
// count is deferred to ZIP64 but that record cannot be followed, it returns true with n left at
// 65,535.
bool EntradasDeclaradas(const fs::path& archivo, std::uint64_t& n) {
  std::ifstream f(archivo, std::ios::binary);
  if (!f) return false;
  f.seekg(0, std::ios::end);
  const std::streamoff tam = f.tellg();
  // The end record (22 bytes) and a comment of at most 65,535 after it.
  constexpr std::streamoff kFin = 22, kCola = kFin + 65535;
  if (tam < kFin) return false;
  // Only the tail is loaded: of a 100,000-byte file the last 65,557 bytes, from offset 34,443.
  const std::streamoff desde = tam > kCola ? tam - kCola : 0;
  std::vector<unsigned char> cola(static_cast<std::size_t>(tam - desde));
  f.seekg(desde);
  if (!f.read(reinterpret_cast<char*>(cola.data()), static_cast<std::streamsize>(cola.size()))) return false;
  // The last record found from the end, as the library looks for it.
  for (std::size_t i = cola.size() - static_cast<std::size_t>(kFin) + 1; i-- > 0;) {
    // The first i is cola.size() - 22, the last place where a whole record fits, so the fields
    // read from r stay inside the buffer.
    const unsigned char* r = cola.data() + i;
    if (LeerLe(r, 4) != 0x06054B50) continue;
    n = LeerLe(r + 10, 2);
    if (n != 0xFFFF) return true;
    // ZIP64: its locator just before the record points to the 64-bit one.
    const std::streamoff localizador = desde + static_cast<std::streamoff>(i) - 20;
    if (localizador < 0) return true;
    unsigned char l[20], z[40];
    f.seekg(localizador);
    if (!f.read(reinterpret_cast<char*>(l), sizeof l) || LeerLe(l, 4) != 0x07064B50) return true;
    const std::uint64_t donde = LeerLe(l + 8, 8);
    // The subtraction cannot wrap: a 20-byte locator and a 22-byte record were found, so tam is at
    // least 42 against the 40 bytes of z.
    if (donde > static_cast<std::uint64_t>(tam) - sizeof z) return true;
    f.seekg(static_cast<std::streamoff>(donde));
    if (!f.read(reinterpret_cast<char*>(z), sizeof z) || LeerLe(z, 4) != 0x06064B50) return true;
    n = LeerLe(z + 32, 8);
    return true;
  }
  return false;
}

// On a repeat, a receives the earlier spelling and b the later one; otherwise both stay as they
// were. comparaciones is added to, not reset, so the caller sets its starting value.
bool NombresRepetidos(const std::vector<std::string>& nombres, std::string* a, std::string* b,
                      std::uint64_t* comparaciones) {
  // Names hashed as the case-insensitive comparison sees them.
  struct Clave {
    // Names that Igual takes as the same must hash the same, or the set would not compare them and
    // a repeat would go unseen.
    std::size_t operator()(const std::string* s) const {
      std::size_t h = 14695981039346656037ull;
      for (char c : *s) h = (h ^ MayusculaWin1252(static_cast<unsigned char>(c))) * 1099511628211ull;
      return h;
    }
  };
  struct Igual {
    std::uint64_t* cuenta;
    bool operator()(const std::string* x, const std::string* y) const {
      if (cuenta) ++*cuenta;
      return CompararSinMayusculas(*x, *y) == 0;
    }
  };
  // Holds pointers into nombres, so no text is copied. The bucket count, over twice the names,
  // avoids rehashing while it fills.
  std::unordered_set<const std::string*, Clave, Igual> vistos(nombres.size() * 2 + 1, Clave{},
                                                               Igual{comparaciones});
  for (const std::string& n : nombres) {
    const auto [it, nuevo] = vistos.insert(&n);
    if (nuevo) continue;
    if (a) *a = **it;
    if (b) *b = n;
    return true;
  }
  return false;
}

// esperados lists the entries to extract; the others are not written, but their names and number
// must still pass the checks.
bool ExtraerZip(const fs::path& archivo, const std::vector<std::string>& esperados,
                const fs::path& carpeta, std::string* error, const TLimitesZip& limites) {
  const auto muchas = [&](std::uint64_t n) {
    Poner(error, "El archivo comprimido tiene " + std::to_string(n) +
                     " entradas; un horario viaja en dos archivos y se admiten como mucho " +
                     std::to_string(limites.maximoEntradas) + ".");
    return false;
  };
  // Counted before the archive is opened: the library would read every
  // entry of the central directory first.
  std::uint64_t declaradas = 0;
  // A false result is not reported here: ListarZip then opens the file and gives the reason.
  if (EntradasDeclaradas(archivo, declaradas) && declaradas > limites.maximoEntradas)
    return muchas(declaradas);
  std::vector<std::string> nombres;
  if (!ListarZip(archivo, nombres, error)) return false;
  // Counted again from the real list, since the end record may declare fewer entries than there
  // are.
  if (nombres.size() > limites.maximoEntradas) return muchas(nombres.size());
  for (const std::string& n : nombres)
    if (NombreInseguro(n)) {
      Poner(error, "El archivo comprimido tiene una entrada que saldría de su carpeta: " + n);
      return false;
    }
  // The program finds its files without regard to case: two such names
  // would leave it to chance which one is read.
  if (std::string a, b; NombresRepetidos(nombres, &a, &b)) {
    Poner(error, "El archivo comprimido tiene dos entradas con el mismo nombre: " + a + " y " + b);
    return false;
  }
  std::error_code ec;
  const std::uint64_t tamArchivo = fs::file_size(archivo, ec);
  if (ec) {
    Poner(error, "No se puede leer el archivo " + archivo.string());
    return false;
  }
  // Beyond the free allowance an archive may grow only so much.
  const auto demasiado = [&](std::uint64_t total) {
    return total > limites.sinRazonHasta && total / limites.razonMaxima > tamArchivo;
  };
  const auto grande = [&](const std::string& nombre) {
    Poner(error, "La entrada " + nombre + " es mayor que el mayor archivo de horario posible (" +
                     std::to_string(limites.maximoEntrada) + " bytes)");
    return false;
  };
  const auto bomba = [&] {
    Poner(error, "El archivo comprimido se expande mucho más de lo que se comprime un horario");
    return false;
  };
  int e = 0;
  Archivo a;
  a.z = zip_open(archivo.c_str(), ZIP_RDONLY, &e);
  if (!a.z) {
    Poner(error, "No se puede leer el archivo " + archivo.string());
    return false;
  }
  // What the entries declare is checked before anything is read.
  std::vector<zip_uint64_t> indices;
  std::uint64_t declarado = 0;
  for (const std::string& esperado : esperados) {
    zip_int64_t indice = -1;
    for (std::size_t i = 0; i < nombres.size(); ++i)
      if (CompararSinMayusculas(nombres[i], esperado) == 0) indice = static_cast<zip_int64_t>(i);
    if (indice < 0) {
      Poner(error, "El archivo comprimido no contiene " + esperado);
      return false;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(a.z, static_cast<zip_uint64_t>(indice), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_SIZE)) {
      Poner(error, "El archivo comprimido tiene dañada la entrada " + esperado);
      return false;
    }
    if (st.size > limites.maximoEntrada) return grande(esperado);
    // Added only after the limit for one entry, so each step raises the sum by at most
    // maximoEntrada. The ratio is judged on the running sum of the expected entries.
    declarado += st.size;
    if (demasiado(declarado)) return bomba();
    indices.push_back(static_cast<zip_uint64_t>(indice));
  }
  // The outcome is not tested here; Abierta() decides for each file below.
  fs::create_directories(carpeta, ec);
  // Each entry goes to a temporary file beside its destination; they are
  // renamed only once every entry has been read and checked, and dropped
  // otherwise.
  std::vector<std::unique_ptr<EscrituraAtomica>> escrituras;
  std::vector<char> trozo(64 * 1024);
  std::uint64_t total = 0;
  for (std::size_t k = 0; k < esperados.size(); ++k) {
    const std::string& esperado = esperados[k];
    zip_stat_t st;
    zip_stat_init(&st);
    zip_stat_index(a.z, indices[k], 0, &st);
    // The file takes the caller's spelling of the name, not the archive's.
    auto w = std::make_unique<EscrituraAtomica>(carpeta / esperado);
    if (!w->Abierta()) {
      Poner(error, w->Error());
      return false;
    }
    zip_file_t* f = zip_fopen_index(a.z, indices[k], 0);
    if (!f) {
      Poner(error, "El archivo comprimido tiene dañada la entrada " + esperado);
      return false;
    }
    std::uint64_t leidos = 0;
    zip_int64_t r = 0;
    bool escrito = true;
    // Three ways out: r is 0 at the end of the entry, negative on a read or checksum error, and
    // still positive after a break.
    while ((r = zip_fread(f, trozo.data(), trozo.size())) > 0) {
      leidos += static_cast<std::uint64_t>(r);
      total += static_cast<std::uint64_t>(r);
      // The real contents are held to the declared size and the limits,
      // whatever the headers say.
      if (leidos > st.size || leidos > limites.maximoEntrada || demasiado(total)) break;
      if (!w->Escribir(trozo.data(), static_cast<std::size_t>(r))) {
        escrito = false;
        break;
      }
    }
    zip_fclose(f);
    if (!escrito) {
      Poner(error, w->Error());
      return false;
    }
    // These two come before the damage test because a break leaves r positive, and that test would
    // report an oversized entry as a damaged one.
    if (leidos > limites.maximoEntrada) return grande(esperado);
    if (demasiado(total)) return bomba();
    // The checksum is checked when the end of the entry is read.
    if (r != 0 || leidos != st.size) {
      Poner(error, "El archivo comprimido tiene dañada la entrada " + esperado);
      return false;
    }
    escrituras.push_back(std::move(w));
  }
  for (auto& w : escrituras)
    if (!w->Confirmar()) {
      Poner(error, w->Error());
      return false;
    }
  return true;
}

}  // namespace plat::zip
