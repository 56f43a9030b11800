/*
 * Checks and repairs the program folder at start-up and words what was found for the user.
 * RevisarIniPrograma and CompletarCarpetaPrograma do the repairs and record them in a TRepuestos,
 * which TextoRepuestos then turns into one message, so it has to be called after them. The other
 * two message builders are for a start that cannot go on: a folder in use by another copy, and a
 * folder that could not be prepared. Messages come out in Windows-1252, while paths and causes are
 * held in UTF-8 until they are formatted.
 */
#include "storage/CarpetaPrograma.h"

#include <ctime>
#include <system_error>

#include "model/Mensajes.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "storage/Tablas.h"

namespace {

// The path's own bytes are taken as UTF-8; a path has to pass through here before it goes into a
// Windows-1252 message.
std::string W(const fs::path& p) { return plat::Utf8AWin1252(p.string()); }

// Two sentences of the language file, each looked up whole.
std::string Frases(const std::string& a, const std::string& b) { return a + "\n" + b; }

// Shared by both forms of the busy-folder message, so a known and an unknown holder lead to the
// same advice.
std::string CierreCarpetaOcupada() {
  return Traducir("SCarpetaOcupadaCierre",
                  "Dos copias no pueden compartir las tablas de trabajo ni los ajustes de esa carpeta: "
                  "esta copia se cierra. Cierre la otra copia, o espere a que termine, y abra Morbelan de "
                  "nuevo.");
}

// The first line of `datos` that an INI file cannot hold (1-based); 0 when
// every line is blank, a comment, a section or a key with its value.
std::size_t LineaDanada(const std::string& datos) {
  std::size_t linea = 0, p = 0;
  // A Windows editor's byte-order mark starts the first line.
  if (datos.compare(0, 3, "\xEF\xBB\xBF") == 0) p = 3;
  // With `<=`, the empty piece after a final newline is visited too and passes as blank. For
  // "a=1\n" (size 4) the first turn leaves p at 4, the second finds no newline and sets p to 5,
  // which ends the loop.
  while (p <= datos.size()) {
    std::size_t fin = datos.find('\n', p);
    if (fin == std::string::npos) fin = datos.size();
    std::string l = datos.substr(p, fin - p);
    ++linea;
    p = fin + 1;
    // The carriage return of a CRLF ending must go before the control-character test, which would
    // otherwise reject every line of a Windows file. One in the middle of a line still counts as
    // damage.
    if (!l.empty() && l.back() == '\r') l.pop_back();
    // The cast matters: where char is signed, accented letters (0x80 and above) are negative and
    // would pass for control characters. This test comes before the comment test, so a comment
    // with a stray control byte is damaged too.
    for (char c : l)
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return linea;
    std::size_t i = 0;
    while (i < l.size() && (l[i] == ' ' || l[i] == '\t')) ++i;
    if (i == l.size() || l[i] == ';' || l[i] == '#') continue;
    if (l[i] == '[') {
      // Only a closing bracket somewhere after the opening one is asked for; text behind it is
      // accepted.
      if (l.find(']', i) == std::string::npos) return linea;
      continue;
    }
    const std::size_t igual = l.find('=', i);
    // "=5" is damaged because it has no key, while "a=" passes: a value may be empty.
    if (igual == std::string::npos || igual == i) return linea;
  }
  return 0;
}

}  // namespace

std::string TextoCarpetaOcupada(const fs::path& dirPrograma, const plat::TTitularBloqueo& t) {
  if (!t.conocido)
    return Frases(plat::Formatear(Traducir("SCarpetaOcupadaOtra",
                                           "Otra copia de Morbelan está usando la carpeta del programa %s."),
                                  {W(dirPrograma)}),
                  CierreCarpetaOcupada());
  std::tm tm{};
  // The question mark stays when the time cannot be converted, so the message still has a value
  // for its last place.
  char fecha[40] = "?";
  if (localtime_r(&t.desde, &tm)) std::strftime(fecha, sizeof fecha, "%d/%m/%Y %H:%M", &tm);
  return Frases(plat::Formatear(Traducir("SCarpetaOcupada",
                                         "Otra copia de Morbelan está usando la carpeta del programa %s: la "
                                         "abrió el usuario %s en el equipo %s (proceso %s) el %s."),
                                {W(dirPrograma), plat::Utf8AWin1252(t.usuario), plat::Utf8AWin1252(t.equipo),
                                 std::to_string(t.proceso), fecha}),
                CierreCarpetaOcupada());
}

std::string TextoCarpetaNoPreparada(const fs::path& dirPrograma, const plat::TFalloPreparar& f) {
  const std::string causa = plat::Utf8AWin1252(f.causa);
  std::string que;
  // An empty `ruta` means the failure concerns the program folder itself; otherwise it names the
  // item inside it, and `carpeta` tells a folder to create from a file to copy. Both of those
  // sentences take the same three values in the same order, so one argument list serves them.
  if (f.ruta.empty())
    que = plat::Formatear(Traducir("SCarpetaNoPreparada", "No se ha podido preparar la carpeta del programa %s: %s."),
                          {W(dirPrograma), causa});
  else
    que = plat::Formatear(
        f.carpeta ? Traducir("SCarpetaNoPreparadaCarpeta",
                             "No se ha podido preparar la carpeta del programa %s: al crear en ella la carpeta %s, %s.")
                  : Traducir("SCarpetaNoPreparadaArchivo",
                             "No se ha podido preparar la carpeta del programa %s: al copiar en ella %s, %s."),
        {W(dirPrograma), W(f.ruta), causa});
  return Frases(que, Traducir("SCarpetaNoPreparadaCierre",
                              "Morbelan no puede trabajar sin ella y se cierra; la carpeta se ha dejado como estaba. "
                              "Resuelva el problema, o indique otra carpeta del programa en la variable "
                              "MORBELAN_HOME, y abra Morbelan de nuevo."));
}

void RevisarIniPrograma(const fs::path& dirPrograma, TRepuestos& r) {
  const fs::path ini = plat::BuscarArchivo(dirPrograma, "Morbelan.ini");
  std::error_code ec;
  // A missing file is not damage: nothing is recorded.
  if (!fs::exists(ini, ec)) return;
  std::string datos, error;
  if (!fs::is_regular_file(ini, ec)) {
    // A folder bearing the file's name is never opened; it gets the system's own wording for that
    // error.
    r.iniMotivo = plat::CausaSistema(EISDIR);
  } else if (!plat::LeerArchivo(ini, datos, &error)) {
    // The cause, without the path the message names already.
    const std::size_t p = error.rfind(": ");
    // Keeps what follows the last ": ", so an error like "folder/Morbelan.ini: Permission denied"
    // becomes "Permission denied". Without that separator the whole text is kept.
    r.iniMotivo = p == std::string::npos ? error : error.substr(p + 2);
  } else if (const std::size_t linea = LineaDanada(datos)) {
    // The sentence is formatted in Windows-1252 but `iniMotivo` is UTF-8, and TextoRepuestos
    // converts it back; storing it unconverted would spoil its accents.
    r.iniMotivo = plat::Win1252AUtf8(
        plat::Formatear(Traducir("SIniLinea", "la línea %s no es ni una sección ni un valor"),
                        {std::to_string(linea)}));
  }
  if (r.iniMotivo.empty()) return;
  // Beside any set aside before: each may hold what the user needs.
  r.iniAparte = plat::ApartarDanado(ini, &r.iniFallo);
}

bool CompletarCarpetaPrograma(const fs::path& dirPrograma, TRepuestos& r, std::string* error) {
  // A failure in the first step does not stop the second, so as much as possible is made again in
  // one start.
  bool bien = true;
  std::string e;
  if (!CrearTablasReferencia(dirPrograma, &e, &r.referencias)) {
    if (error) *error = e;
    bien = false;
  }
  bool plantilla = false;
  if (!CrearCarpetasPlantillas(dirPrograma, &e, &plantilla)) {
    // `bien` is still true only if the first step succeeded, which keeps its error from being
    // overwritten by this one.
    if (error && bien) *error = e;
    bien = false;
  }
  // Joined with the earlier value so that a template already recorded in `r` is not forgotten.
  r.plantilla = r.plantilla || plantilla;
  return bien;
}

bool CarpetaVacia(const fs::path& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return true;
  // Comparing with the end iterator looks no further than the first entry, so a large folder costs
  // no more than a small one.
  return fs::directory_iterator(dir, ec) == fs::directory_iterator();
}

std::string TextoRepuestos(const fs::path& dirPrograma, const TRepuestos& r) {
  if (r.Vacio()) return {};
  std::vector<std::string> notas;
  if (!r.iniMotivo.empty()) {
    // An empty `iniFallo` stands for a file that was set aside, so its new name can be given;
    // otherwise the damaged file is still in place and the text says why.
    if (r.iniFallo.empty())
      notas.push_back(plat::Formatear(Traducir("SIniDanado",
                                               "Morbelan.ini estaba dañado (%s): se ha apartado como %s y el "
                                               "programa empieza con uno vacío."),
                                      {plat::Utf8AWin1252(r.iniMotivo), W(r.iniAparte.filename())}));
    else
      notas.push_back(plat::Formatear(Traducir("SIniNoApartado",
                                               "Morbelan.ini está dañado (%s) y no se ha podido apartar (%s): "
                                               "el programa usa sus valores por defecto."),
                                      {plat::Utf8AWin1252(r.iniMotivo), plat::Utf8AWin1252(r.iniFallo)}));
  }
  for (const fs::path& c : r.copiados)
    notas.push_back(
        plat::Formatear(Traducir("SFaltabaCopiado", "Faltaba %s: se ha copiado de la instalación."), {W(c)}));
  if (!r.referencias.empty()) {
    std::string lista;
    // The comma goes before each name but the first: "A" and "B" give "A, B".
    for (const std::string& c : r.referencias) lista += (lista.empty() ? "" : ", ") + c;
    notas.push_back(plat::Formatear(Traducir("SFaltabanReferencias",
                                             "Faltaban copias de referencia de las tablas de trabajo en "
                                             "DBRefer: se han creado vacías (%s)."),
                                    {plat::Utf8AWin1252(lista)}));
  }
  if (r.plantilla)
    notas.push_back(Traducir("SFaltabaPlantilla",
                             "Faltaba la plantilla plantillas/general: se ha puesto la de secundaria que trae "
                             "el programa."));
  // The heading is built last but stands first; each note follows on its own line behind a dash.
  std::string texto = plat::Formatear(
      Traducir("SCarpetaRepuesta", "Se ha repuesto lo que faltaba o estaba dañado en la carpeta del programa %s:"),
      {W(dirPrograma)});
  for (const std::string& n : notas) texto += "\n- " + n;
  return texto;
}
