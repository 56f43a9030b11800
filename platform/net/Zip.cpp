#include "platform/net/Zip.h"

#include <zip.h>

#include <memory>

#include <mutex>

#include "platform/files/Archivos.h"
#include "platform/net/Carga.h"
#include "platform/text/Texto.h"

namespace plat::zip {

namespace {

// The libzip functions this file calls, under their own names: inside this
// namespace a call reaches the function opened at run time.
#define MORBELAN_FUNCIONES_ZIP(X)                                                         \
  X(zip_open) X(zip_close) X(zip_discard) X(zip_strerror) X(zip_source_file)              \
  X(zip_source_free) X(zip_file_add) X(zip_set_file_compression) X(zip_error_init_with_code) \
  X(zip_error_strerror) X(zip_error_fini) X(zip_get_num_entries) X(zip_get_name)          \
  X(zip_stat_init) X(zip_stat_index) X(zip_fopen_index) X(zip_fread) X(zip_fclose)
#define MORBELAN_DECLARAR_ZIP(f) decltype(&::f) f = nullptr;
MORBELAN_FUNCIONES_ZIP(MORBELAN_DECLARAR_ZIP)
#undef MORBELAN_DECLARAR_ZIP

// Empty once libzip is open; else why it could not be.
const std::string& AbrirLibzip() {
  static std::once_flag una;
  static std::string error;
  std::call_once(una, [] {
    void* b = net::AbrirBiblioteca("libzip.so.4", error);
    if (!b) return;
#define MORBELAN_CARGAR_ZIP(f) \
  if (error.empty()) net::CargarFuncion(b, #f, f, error);
    MORBELAN_FUNCIONES_ZIP(MORBELAN_CARGAR_ZIP)
#undef MORBELAN_CARGAR_ZIP
  });
  return error;
}

void Poner(std::string* error, std::string texto) {
  if (error) *error = std::move(texto);
}

struct Archivo {
  zip_t* z = nullptr;
  ~Archivo() {
    if (z) zip_discard(z);
  }
};

}  // namespace

bool CrearZip(const fs::path& archivo, const std::vector<std::pair<fs::path, std::string>>& entradas,
              std::string* error) {
  if (const std::string& falta = AbrirLibzip(); !falta.empty()) {
    Poner(error, falta);
    return false;
  }
  // Built beside the target and renamed over it once complete.
  const fs::path temporal = archivo.string() + ".nuevo";
  std::error_code ec;
  fs::remove(temporal, ec);
  int e = 0;
  Archivo a;
  a.z = zip_open(temporal.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &e);
  if (!a.z) {
    Poner(error, "Cannot create " + temporal.string());
    return false;
  }
  for (const auto& [ruta, nombre] : entradas) {
    zip_source_t* s = zip_source_file(a.z, ruta.c_str(), 0, -1);
    if (!s) {
      Poner(error, "Cannot read " + ruta.string());
      return false;
    }
    const zip_int64_t i = zip_file_add(a.z, nombre.c_str(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (i < 0) {
      zip_source_free(s);
      Poner(error, zip_strerror(a.z));
      return false;
    }
    zip_set_file_compression(a.z, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 0);
  }
  if (zip_close(a.z) != 0) {
    Poner(error, zip_strerror(a.z));
    fs::remove(temporal, ec);
    return false;
  }
  a.z = nullptr;
  fs::rename(temporal, archivo, ec);
  if (ec) {
    Poner(error, ec.message());
    fs::remove(temporal, ec);
    return false;
  }
  return true;
}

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
    zip_error_t ze;
    zip_error_init_with_code(&ze, e);
    Poner(error, zip_error_strerror(&ze));
    zip_error_fini(&ze);
    return false;
  }
  const zip_int64_t n = zip_get_num_entries(a.z, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* nombre = zip_get_name(a.z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    nombres.emplace_back(nombre ? nombre : "");
  }
  return true;
}

bool NombreInseguro(const std::string& nombre) {
  if (nombre.empty()) return true;
  if (nombre[0] == '/' || nombre[0] == '\\') return true;
  if (nombre.size() >= 2 && nombre[1] == ':') return true;  // a drive letter
  std::size_t i = 0;
  while (i <= nombre.size()) {
    std::size_t j = nombre.find_first_of("/\\", i);
    if (j == std::string::npos) j = nombre.size();
    if (nombre.compare(i, j - i, "..") == 0) return true;
    i = j + 1;
  }
  return false;
}

bool ExtraerZip(const fs::path& archivo, const std::vector<std::string>& esperados,
                const fs::path& carpeta, std::string* error, const TLimitesZip& limites) {
  std::vector<std::string> nombres;
  if (!ListarZip(archivo, nombres, error)) return false;
  for (const std::string& n : nombres)
    if (NombreInseguro(n)) {
      Poner(error, "Unsafe entry name in the archive: " + n);
      return false;
    }
  // The program finds its files without regard to case: two such names
  // would leave it to chance which one is read.
  for (std::size_t i = 0; i < nombres.size(); ++i)
    for (std::size_t j = i + 1; j < nombres.size(); ++j)
      if (CompararSinMayusculas(nombres[i], nombres[j]) == 0) {
        Poner(error, "El archivo comprimido tiene dos entradas con el mismo nombre: " + nombres[i] +
                         " y " + nombres[j]);
        return false;
      }
  std::error_code ec;
  const std::uint64_t tamArchivo = fs::file_size(archivo, ec);
  if (ec) {
    Poner(error, "Cannot read " + archivo.string());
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
    Poner(error, "Cannot read " + archivo.string());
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
      Poner(error, "The archive does not hold " + esperado);
      return false;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(a.z, static_cast<zip_uint64_t>(indice), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_SIZE)) {
      Poner(error, "Damaged entry " + esperado);
      return false;
    }
    if (st.size > limites.maximoEntrada) return grande(esperado);
    declarado += st.size;
    if (demasiado(declarado)) return bomba();
    indices.push_back(static_cast<zip_uint64_t>(indice));
  }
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
    auto w = std::make_unique<EscrituraAtomica>(carpeta / esperado);
    if (!w->Abierta()) {
      Poner(error, w->Error());
      return false;
    }
    zip_file_t* f = zip_fopen_index(a.z, indices[k], 0);
    if (!f) {
      Poner(error, "Damaged entry " + esperado);
      return false;
    }
    std::uint64_t leidos = 0;
    zip_int64_t r = 0;
    bool escrito = true;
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
    if (leidos > limites.maximoEntrada) return grande(esperado);
    if (demasiado(total)) return bomba();
    // The checksum is checked when the end of the entry is read.
    if (r != 0 || leidos != st.size) {
      Poner(error, "Damaged entry " + esperado);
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
