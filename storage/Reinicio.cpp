#include "storage/Reinicio.h"

#include <algorithm>
#include <set>
#include <system_error>
#include <vector>

#include "model/Cadenas.h"
#include "model/Mensajes.h"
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
  std::string e;
  if (!dm.CerrarTablas(&e)) err.Anotar(e);
  if (!CrearTablasReferencia(dirPrograma, &e)) err.Anotar(e);
  if (!CrearCarpetasPlantillas(dirPrograma, &e)) err.Anotar(e);

  // The working tables from their reference copies. Where the program
  // folder cannot be written the engine keeps the copies in memory: the
  // reset is done all the same, and its failure reported.
  const fs::path refer = CarpetaReferencia(dirPrograma);
  const auto copiar = [&err](const fs::path& desde, const std::string& nombre, const fs::path& hacia) {
    try {
      plat::dbase::CopiarTabla(desde.string(), nombre, hacia.string(), nombre);
    } catch (const EDatabaseError& x) {
      err.Anotar(x.what());
      return false;
    }
    std::string causa;
    if (plat::dbase::TablaEnMemoria(plat::BuscarArchivo(hacia, nombre), &causa)) err.Anotar(causa);
    return true;
  };
  std::set<std::string> repuestas;
  for (const fs::path& origen : Archivos(refer, ".dbf")) {
    const std::string nombre = Nombre8Bits(origen);
    if (copiar(refer, nombre, dirPrograma)) repuestas.insert(plat::MayusculasWin1252(nombre));
  }
  // A working table whose reference copy could not be made is made empty
  // from its layout, so no earlier timetable's rows stay behind.
  for (const TDefTabla& d : DefinicionesTablas()) {
    if (d.base != TBaseTabla::Programa || repuestas.count(plat::MayusculasWin1252(d.archivo))) continue;
    try {
      CrearTabla(dirPrograma, d);
    } catch (const EDatabaseError& x) {
      err.Anotar(x.what());
    }
  }
  // The indexes nobody here reads: a copy that cannot be written matters
  // only where the tables themselves were written.
  const bool enMemoria = !plat::dbase::TablasEnMemoria().empty();
  for (const fs::path& origen : Archivos(refer, ".mdx")) {
    const std::string nombre = Nombre8Bits(origen);
    if (!CopiarArchivo(plat::BuscarArchivo(dirPrograma, nombre), origen, &e) && !enMemoria) err.Anotar(e);
  }

  // The exchange folder of the converters.
  std::error_code ec;
  const fs::path import = plat::BuscarArchivo(dirPrograma, "Import");
  if (!CrearCarpeta(import, &e)) {
    err.Anotar(e);
    return false;
  }
  static const char* const principales[] = {"nomasg", "prof", "grup", "aula", "asig"};
  const auto principal = [](const std::string& nombre, const char* ext) {
    for (const char* p : principales)
      if (plat::CompararSinMayusculas(nombre, std::string(p) + ext) == 0) return true;
    return false;
  };
  // The tables as the reset left them, from memory where they are kept.
  for (const TDefTabla& d : DefinicionesTablas()) {
    if (d.base != TBaseTabla::Programa || !principal(d.archivo, ".dbf")) continue;
    const fs::path origen = plat::BuscarArchivo(dirPrograma, d.archivo);
    if (!plat::dbase::TablaEnMemoria(origen) && !fs::is_regular_file(origen, ec)) continue;
    const std::string nombre = plat::dbase::TablaEnMemoria(origen) ? d.archivo : Nombre8Bits(origen);
    if (fs::exists(plat::BuscarArchivo(import, nombre), ec)) continue;
    try {
      plat::dbase::CopiarTabla(dirPrograma.string(), nombre, import.string(), nombre);
    } catch (const EDatabaseError& x) {
      err.Anotar(x.what());
    }
  }
  for (const fs::path& origen : Archivos(dirPrograma, ".mdx")) {
    const std::string nombre = Nombre8Bits(origen);
    if (!principal(nombre, ".mdx")) continue;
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

std::string TextoTablasEnMemoria(const fs::path& dirPrograma) {
  const std::vector<plat::dbase::TTablaEnMemoria> tablas = plat::dbase::TablasEnMemoria();
  if (tablas.empty()) return {};
  // The cause, without the file: the folder is named.
  std::string causa = tablas.front().causa;
  if (const std::size_t p = causa.rfind(": "); p != std::string::npos) causa = causa.substr(p + 2);
  return plat::Formatear(Traducir("STablasEnMemoria",
                                  "Las tablas de trabajo no se pueden escribir en la carpeta del programa "
                                  "%s (%s)."),
                         {plat::Utf8AWin1252(dirPrograma.string()), plat::Utf8AWin1252(causa)}) +
         "\n" +
         Traducir("STablasEnMemoria2",
                  "Mientras tanto se guardan solo en memoria: puede seguir editando, generando y salvando el "
                  "horario en su archivo. Libere espacio en el disco o dé permiso de escritura en esa carpeta "
                  "para que se vuelvan a escribir.");
}
