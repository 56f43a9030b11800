/*
 * Treats each template as a directory and reaches its tables through the data module's template
 * database. A new name passes ErrorNombrePlantilla, CrearPlantilla copies the blank tables into
 * its folder, and AbrirPlantilla then points the database there and opens the five tables. Names
 * and paths travel in UTF-8, while name matching and the texts to show use Windows-1252. The
 * remembered choice lives in the global PlantillaElegida. The table helpers at the end expect
 * tables already open and leave closed ones alone.
 */
#include "dialogs/Plantillas.h"

#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "model/Cadenas.h"
#include "model/Mensajes.h"
#include "platform/dbase/Filtro.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "storage/Configuracion.h"
#include "storage/Tablas.h"
#include "storage/modulo.h"

using plat::dbase::EDatabaseError;
using plat::dbase::TTable;

namespace {

// Keeps the first error only: once bien is false, later messages are dropped. A null destino still
// marks the failure.
void Anotar(std::string* destino, bool& bien, const std::string& e) {
  if (bien && destino) *destino = e;
  bien = false;
}

bool Extension(const fs::path& p, const char* ext) {
  return plat::CompararSinMayusculas(p.extension().string(), ext) == 0;
}

// The name's folder under plantillas/, matched without regard to case.
fs::path CarpetaPlantilla(const fs::path& dirPrograma, const std::string& nombre) {
  return plat::BuscarArchivo(CarpetaPlantillas(dirPrograma), nombre);
}

// Case is folded in Windows-1252, so both sides of a comparison have to pass through here to
// match.
std::string Mayus(const std::string& utf8) {
  return plat::MayusculasWin1252(plat::Utf8AWin1252(utf8));
}

}  // namespace

fs::path CarpetaPlantillas(const fs::path& dirPrograma) {
  return plat::BuscarArchivo(dirPrograma, "plantillas");
}

bool PrepararPlantillas(const fs::path& dirPrograma, std::string* error) {
  std::string e;
  if (CrearCarpetasPlantillas(dirPrograma, &e)) return true;
  if (error) *error = plat::Utf8AWin1252(e);
  return false;
}

std::vector<std::string> ListarPlantillas(const fs::path& dirPrograma) {
  std::vector<std::string> r;
  std::error_code ec;
  const fs::path raiz = CarpetaPlantillas(dirPrograma);
  // The error_code forms keep this from throwing: a missing or unreadable folder sets ec, the loop
  // does not run and the list comes back empty.
  for (auto it = fs::directory_iterator(raiz, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    std::error_code e2;
    // A link, a hidden folder or one the user cannot write to is not a
    // template he can work on (the Windows attributes read-only, hidden and
    // system).
    if (it->is_symlink(e2) || !it->is_directory(e2)) continue;
    const std::string nombre = it->path().filename().string();
    if (nombre.empty() || nombre[0] == '.') continue;
    // The owner's write bit is tested as well as access(), because access() grants writing to root
    // whatever the bits say. X_OK is needed to reach the files inside a folder.
    const fs::perms permisos = it->status(e2).permissions();
    if ((permisos & fs::perms::owner_write) == fs::perms::none ||
        ::access(it->path().c_str(), W_OK | X_OK) != 0)
      continue;
    r.push_back(nombre);
  }
  std::sort(r.begin(), r.end(), [](const std::string& a, const std::string& b) {
    const int c = plat::CompararSinMayusculas(plat::Utf8AWin1252(a), plat::Utf8AWin1252(b));
    // Names that differ only in case fall back to byte order, so "ESO" sorts before "Eso" on every
    // run and the combo's indices stay predictable.
    return c != 0 ? c < 0 : a < b;
  });
  return r;
}

int BuscarPlantilla(const std::vector<std::string>& lista, const std::string& nombre) {
  const std::string buscado = Mayus(nombre);
  for (std::size_t i = 0; i < lista.size(); ++i)
    if (Mayus(lista[i]) == buscado) return static_cast<int>(i);
  return -1;
}

int ElegirPlantilla(const std::vector<std::string>& lista, const std::string& nombre) {
  if (lista.empty()) return -1;
  const int i = BuscarPlantilla(lista, nombre);
  return i < 0 ? 0 : i;
}

std::string ErrorNombrePlantilla(const std::string& nombre) {
  if (nombre.find_first_not_of(' ') == std::string::npos)
    return Traducir("SPlantillaVacia", "Escriba el nombre de la plantilla.");
  // A character Windows-1252 lacks becomes \x01, which the control character test below then
  // refuses. Converting first also makes the limit count characters: "á" is two bytes in UTF-8 but
  // one here.
  const std::string w = plat::Utf8AWin1252(nombre, '\x01');
  if (w.size() > MaxNombrePlantilla)
    return Traducir("SPlantillaLarga",
                    "El nombre de la plantilla no puede tener más de 40 caracteres.");
  const bool raro = std::any_of(w.begin(), w.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 32 || u == 127 || c == '/' || c == '\\';
  });
  if (raro || w[0] == '.' || w == "..")
    return Traducir(
        "SPlantillaNoValida",
        "El nombre de la plantilla no puede empezar por un punto ni llevar barras o caracteres de control.");
  return {};
}

bool CrearPlantilla(const fs::path& dirPrograma, const std::string& nombre, std::string* error) {
  bool bien = true;
  const std::string motivo = ErrorNombrePlantilla(nombre);
  if (!motivo.empty()) {
    Anotar(error, bien, motivo);
    return false;
  }
  const fs::path raiz = CarpetaPlantillas(dirPrograma);
  const fs::path carpeta = CarpetaPlantilla(dirPrograma, nombre);
  const std::string prefijo =
      Traducir("SPlantillaNoCreada", "No se ha podido crear la plantilla:") + " ";
  std::error_code ec;
  // An existing folder is no error here, so calling this for a template that already exists just
  // completes its missing files.
  fs::create_directories(carpeta, ec);
  if (ec || !fs::is_directory(carpeta, ec)) {
    Anotar(error, bien,
           prefijo + plat::Utf8AWin1252(carpeta.string() + ": " +
                                        (ec ? plat::CausaSistema(ec) : std::string("no es una carpeta"))));
    return false;
  }
  for (const char* ext : {".dbf", ".mdx"}) {
    std::vector<fs::path> origenes;
    for (auto it = fs::directory_iterator(raiz, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
      std::error_code e2;
      if (it->is_regular_file(e2) && Extension(it->path(), ext)) origenes.push_back(it->path());
    }
    if (ec) {
      Anotar(error, bien, prefijo + plat::Utf8AWin1252(raiz.string() + ": " + plat::CausaSistema(ec)));
      return false;
    }
    // Sorted so that the failure reported, which is the first one, does not depend on the order
    // the directory lists its files. A failed copy does not stop the rest.
    std::sort(origenes.begin(), origenes.end());
    for (const fs::path& o : origenes) {
      const fs::path destino = plat::BuscarArchivo(carpeta, o.filename().string());
      std::error_code e2;
      // Only a file of that name is kept; a folder in its place is no table,
      // and the copy over it fails and is reported.
      if (fs::is_regular_file(destino, e2)) continue;
      std::string e;
      if (!plat::CopiarArchivoAtomico(o, destino, &e))
        Anotar(error, bien, prefijo + plat::Utf8AWin1252(e));
    }
  }
  return bien;
}

// Closes in the reverse of the order in which AbrirPlantilla opens.
void CerrarTablasPlantilla(TDataMod& dm) {
  for (TTable* t : {&dm.TablaAsigCurPl, &dm.TablaNivCurPlList, &dm.TablaNivCurPl,
                    &dm.TablaNomAsgPlList, &dm.TablaNomAsgPl})
    t->Close();
}

// The tables are closed before anything else, so a failure while creating the missing ones leaves
// them closed with the database still set to its former path.
bool AbrirPlantilla(TDataMod& dm, const std::string& nombre, std::string* error) {
  CerrarTablasPlantilla(dm);
  const fs::path carpeta = CarpetaPlantilla(dm.DirPrograma(), nombre);
  std::string e;
  if (!CrearTablasQueFaltan(carpeta, TBaseTabla::Plantilla, &e)) {
    if (error) *error = e;
    return false;
  }
  TDatabase& db = dm.DatabasePlanti;
  db.Close();
  db.DatabaseName = "TalvexPl";
  db.DriverName = "STANDARD";
  db.Params.clear();
  db.Params.push_back("Path=" + carpeta.string());
  try {
    db.Open();
    for (TTable* t : {&dm.TablaNomAsgPl, &dm.TablaNomAsgPlList, &dm.TablaNivCurPl,
                      &dm.TablaNivCurPlList, &dm.TablaAsigCurPl})
      t->Open();
  } catch (const std::exception& x) {
    // An exception may come after some tables have opened; closing all five avoids a half-open
    // template.
    CerrarTablasPlantilla(dm);
    if (error) *error = x.what();
    return false;
  }
  return true;
}

void GuardarPlantillaElegida(const std::string& nombre) {
  const std::u16string u = plat::Utf8AUtf16(nombre);
  UnicodeAChar(PlantillaElegida, sizeof PlantillaElegida, u);
}

std::string PlantillaElegidaUtf8() {
  return plat::Win1252AUtf8(plat::TextoCampo(PlantillaElegida));
}

void FiltrarCursoPlantilla(TTable& asigCur, const std::string& nivcur) {
  if (!asigCur.Active()) return;
  // Any range and the old filter are lifted before the new expression is set. An empty key does
  // not remove the filter: it is quoted and applied like any other.
  asigCur.CancelRange();
  asigCur.SetFiltered(false);
  asigCur.SetFilter("NIVCUR = " + plat::dbase::CitarFiltro(nivcur));
  asigCur.SetFiltered(true);
  if (asigCur.IndexName() != "N") asigCur.SetIndexName("N");
}

bool IrACurso(TTable& nivCur, const std::string& nivcur) {
  if (!nivCur.Active() || nivCur.IsEmpty() || nivcur.empty()) return false;
  // A pending edit is posted before the cursor moves; if the post is refused, the search is given
  // up and the row stays in edit.
  if (nivCur.State() != plat::dbase::TDataSetState::dsBrowse && !nivCur.Post()) return false;
  const plat::dbase::TBookmark antes = nivCur.GetBookmark();
  for (nivCur.First(); !nivCur.Eof(); nivCur.Next())
    if (nivCur.FieldByName("NIVCUR").AsString() == nivcur) return true;
  nivCur.GotoBookmark(antes);
  return false;
}

// Works in two passes because writing N moves a row within the index being walked, which could
// skip or repeat rows. Bookmarks are gathered first, then each row gets its place: N values 1, 2,
// 2, 5 become 1, 2, 3, 4, and only the last two rows are written.
void RenumerarPlantilla(TTable& t) {
  if (!t.Active()) return;
  if (t.State() != plat::dbase::TDataSetState::dsBrowse && !t.Post()) return;
  const bool vacia = t.IsEmpty();
  const plat::dbase::TBookmark actual = vacia ? plat::dbase::TBookmark{} : t.GetBookmark();
  t.DisableControls();
  // Re-enables the controls on leaving the function, also when Edit or Post throws.
  struct Fin {
    TTable& t;
    ~Fin() { t.EnableControls(); }
  } fin{t};
  if (t.IndexName() != "N") t.SetIndexName("N");
  std::vector<plat::dbase::TBookmark> filas;
  for (t.First(); !t.Eof(); t.Next()) filas.push_back(t.GetBookmark());
  long n = 0;
  for (const auto& b : filas) {
    ++n;
    if (!t.GotoBookmark(b)) continue;
    if (t.FieldByName("N").AsInteger() == n) continue;
    t.Edit();
    t.FieldByName("N").SetAsInteger(n);
    t.Post();
  }
  // Returns by bookmark, since the row's N may have just changed.
  if (!vacia) t.GotoBookmark(actual);
}

char32_t TeclaMedio(char32_t c) { return c == U'"' ? U'\u00BD' : c; }
