#include "storage/Reinicio.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "model/Cadenas.h"
#include "platform/dbase/Dbase.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "storage/Tablas.h"
#include "storage/modulo.h"

using plat::dbase::EDatabaseError;

namespace {

// Remembers the first error of a run that goes on after it.
struct TErrores {
  std::string* destino;
  bool bien = true;
  void Anotar(const std::string& e) {
    if (bien && destino) *destino = e;
    bien = false;
  }
};

// A file name found on disk, as 8-bit text (characters above 255 become "?").
std::string Nombre8Bits(const fs::path& p) {
  const std::u16string u = plat::Utf8AUtf16(p.filename().string());
  std::string r(u.size() + 1, '\0');
  UnicodeAChar(r.data(), r.size(), u);
  r.resize(std::char_traits<char>::length(r.c_str()));
  return r;
}

bool Extension(const fs::path& p, const char* ext) {
  return plat::CompararSinMayusculas(p.extension().string(), ext) == 0;
}

// Ordinary files of `carpeta` with the extension, in name order.
std::vector<fs::path> Archivos(const fs::path& carpeta, const char* ext) {
  std::vector<fs::path> r;
  std::error_code ec;
  for (auto it = fs::directory_iterator(carpeta, ec); !ec && it != fs::directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec) && Extension(it->path(), ext)) r.push_back(it->path());
  std::sort(r.begin(), r.end());
  return r;
}

// "Asig" of Import is made anew in the exchange layout when it is missing,
// or lacks TIPOCON and holds no row: rows are someone's subject lines
// waiting to be imported, and stay.
bool RehacerAsigImport(const fs::path& import) {
  plat::dbase::TTable t;
  t.DatabaseName = import.string();
  t.TableName = "Asig";
  if (!t.Exists()) return true;
  t.Open();
  const bool rehacer = t.FindField("TIPOCON") == nullptr && t.IsEmpty();
  t.Close();
  return rehacer;
}

}  // namespace

int CopiarArchivo(const fs::path& destino, const fs::path& origen, std::string* error) {
  std::error_code ec;
  if (!fs::is_regular_file(origen, ec)) {
    if (error) *error = "No se puede leer " + origen.string() + ".";
    return 0;
  }
  return plat::CopiarArchivoAtomico(origen, destino, error) ? 1 : 0;
}

void CrearTablaAsig(const fs::path& dirPrograma) {
  // The .dbf is replaced by the creation itself, which refuses while the
  // table is open and so never leaves the program without its lines.
  const TDefTabla def = DefinicionAsig();
  CrearTabla(dirPrograma, def);
  std::error_code ec;
  const fs::path mdx = plat::BuscarArchivo(dirPrograma, "asig.mdx");
  if (fs::is_regular_file(mdx, ec)) fs::remove(mdx, ec);
}

bool ReiniciarTablas(TDataMod& dm, const fs::path& dirPrograma, std::string* error) {
  TErrores err{error};
  dm.CerrarTablas();
  std::string e;
  if (!CrearTablasReferencia(dirPrograma, &e)) err.Anotar(e);
  if (!CrearCarpetasPlantillas(dirPrograma, &e)) err.Anotar(e);

  // The working tables from their reference copies.
  const fs::path refer = CarpetaReferencia(dirPrograma);
  for (const char* ext : {".dbf", ".mdx"})
    for (const fs::path& origen : Archivos(refer, ext)) {
      const std::string nombre = Nombre8Bits(origen);
      if (!CopiarArchivo(plat::BuscarArchivo(dirPrograma, nombre), origen, &e)) err.Anotar(e);
    }

  // The exchange folder of the converters.
  std::error_code ec;
  const fs::path import = plat::BuscarArchivo(dirPrograma, "Import");
  fs::create_directories(import, ec);
  if (ec) {
    err.Anotar("No se puede crear " + import.string() + ": " + plat::CausaSistema(ec));
    return false;
  }
  static const char* const principales[] = {"nomasg", "prof", "grup", "aula", "asig"};
  for (const char* ext : {".dbf", ".mdx"})
    for (const fs::path& origen : Archivos(dirPrograma, ext)) {
      const std::string nombre = Nombre8Bits(origen);
      bool principal = false;
      for (const char* p : principales)
        if (plat::CompararSinMayusculas(nombre, std::string(p) + ext) == 0) principal = true;
      if (!principal) continue;
      const fs::path destino = plat::BuscarArchivo(import, nombre);
      if (fs::exists(destino, ec)) continue;
      if (!CopiarArchivo(destino, origen, &e)) err.Anotar(e);
    }

  // "Asig" of Import in the exchange layout; a damaged one is left alone.
  try {
    if (RehacerAsigImport(import)) CrearTabla(import, DefinicionAsigIntercambio());
  } catch (const EDatabaseError& x) {
    err.Anotar(x.what());
  }
  return err.bien;
}
