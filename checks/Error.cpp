/*
 * Runs the data checks on subject names, concert types, teacher assignments, groups, teachers,
 * classrooms and time frameworks, and writes what they find as rows of one error table. A check
 * writes its section title, then walks the in-memory records, turns each fault into a message and
 * hands it to AnadirError, which also raises the shared flags HayErrores and ErroresAsig. Record
 * numbers become grid row numbers through arrays that NumerarFilas must fill before the messages
 * are built. VaciarTablaErrores starts a round, and QuitarTitulosVacios belongs at its end, once
 * the findings are in. Texts pass through shared buffers, so a message has to be used before the
 * next one is formatted.
 */
#include "checks/Error.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "checks/ErrorComun.h"
#include "model/Globales.h"
#include "model/Mensajes.h"
#include "model/Nombres.h"

using plat::dbase::EDatabaseError;
using plat::dbase::TBookmark;
using plat::dbase::TControlesDesactivados;
using plat::dbase::TDataSetState;
using plat::dbase::TPosicionGuardada;

namespace comprobar {

// Comprobando is a flag and not a count: the first of these guards to end clears it, even if
// another is still alive.
TComprobando::TComprobando() {
  if (DataMod) DataMod->Comprobando = 1;
}
TComprobando::~TComprobando() {
  if (DataMod) DataMod->Comprobando = 0;
}

// A failed open is swallowed here because AnadirError tries again and keeps the text when the
// table stays unusable. The controls are disabled either way, so the destructor's EnableControls
// always has its pair; the table itself is left open.
TEscribiendoErrores::TEscribiendoErrores() {
  if (!DataMod) return;
  TTable& t = DataMod->TablaErrores;
  try {
    if (!t.Active()) t.Open();
  } catch (const EDatabaseError&) {
  }
  t.DisableControls();
}
TEscribiendoErrores::~TEscribiendoErrores() {
  if (DataMod) DataMod->TablaErrores.EnableControls();
}

// Opens the table if it was closed and remembers having done so, so that the destructor leaves a
// table alone that somebody else had open. A failed open does not throw: the caller has to ask
// Abierta().
TTablaAbierta::TTablaAbierta(TTable& t) : t_(t) {
  if (t_.Active()) return;
  try {
    t_.Open();
    abrio_ = true;
  } catch (const EDatabaseError&) {
  }
}
TTablaAbierta::~TTablaAbierta() {
  if (!abrio_) return;
  // Nothing may leave a destructor: an exception escaping from here would end the program.
  try {
    t_.Close();
  } catch (...) {
  }
}

// Returns a copy, since the next Traducir overwrites BufferMensaje.
std::string Texto(const char* clave, const char* porDefecto) {
  Traducir(clave, porDefecto);
  return BufferMensaje;
}

namespace {

// The conversions of a format, each whole ("%s", "%5.2f", "%%"); false
// when one is not a plain s, d or f with at most a width and a precision.
bool Conversiones(const char* f, std::vector<std::string>& r) {
  r.clear();
  for (const char* p = f; *p; ++p) {
    if (*p != '%') continue;
    // A lone % at the end of the text leaves p on the closing zero, which is no accepted letter,
    // so the function returns false before the loop could step past the end.
    const char* inicio = p++;
    if (*p != '%') {
      while (*p >= '0' && *p <= '9') ++p;
      if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9') ++p;
      }
      if (*p != 'd' && *p != 's' && *p != 'f') return false;
      // A width or precision of more than three digits is no text's.
      if (p - inicio > 8) return false;
    }
    // The whole conversion is kept, not just its letter: "%d" and "%5d" count as different, and
    // "%%" is listed too.
    r.emplace_back(inicio, p + 1);
  }
  return true;
}

}  // namespace

// The result stays in TextoMensaje, cut to its size, and callers read it from there after the
// call. With "Sin profesor en columna %d, línea %d." the list is {"%d", "%d"}; a translation that
// gives {"%d"} or {"%s", "%d"} is dropped for the built-in text, because vsnprintf would otherwise
// read arguments that do not match.
std::string Formato(const char* clave, const char* porDefecto, ...) {
  std::string formato = Texto(clave, porDefecto);
  const std::string original = plat::Utf8AWin1252(porDefecto);
  // A translation is used only when it asks for exactly the arguments of
  // the built-in text, in the same order and the same shape.
  std::vector<std::string> a, b;
  if (!Conversiones(formato.c_str(), a) || !Conversiones(original.c_str(), b) || a != b)
    formato = original;
  va_list args;
  va_start(args, porDefecto);
  std::vsnprintf(TextoMensaje, sizeof TextoMensaje, formato.c_str(), args);
  va_end(args);
  return TextoMensaje;
}

// linea counts from 0 and the text shows it from 1: linea 4 reads "nº 5", while the LINEA field
// stores 4. The text may hold one %d at most, as no other argument is passed.
void Error(const char* clave, const char* porDefecto, const char* tabla, int32_t linea,
           int32_t item) {
  Formato(clave, porDefecto, linea + 1);
  AnadirError(TextoMensaje, tabla, linea, item);
}

namespace {
// The titles written since the error table was emptied: their rows and levels.
struct TTituloEscrito {
  plat::dbase::TBookmark fila;
  int nivel;
};
// The bookmarks are valid as long as their rows exist, so whoever deletes rows or empties the
// table must also drop the entries here.
std::vector<TTituloEscrito> titulosEscritos;
}  // namespace

namespace {

// Lets texts read back from the table be compared with those in memory whatever blanks pad them at
// the end.
std::string SinBlancosFinales(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A check run again without the table emptied (a reader, an add dialog)
// replaces what it wrote before: its earlier section, title and findings,
// leaves the table, so no section shows twice and a mended fault's row goes.
// The flag then tells what stays.
void QuitarSeccionAnterior(const std::string& titulo, const char* tabla) {
  if (!DataMod || titulosEscritos.empty()) return;
  TTable& t = DataMod->TablaErrores;
  // In the insert state the table still holds the blank row of VaciarTablaErrores or a row being
  // written, and moving about would disturb it.
  if (!t.Active() || t.State() != TDataSetState::dsBrowse) return;
  plat::dbase::TField* texto = t.FindField("TEXTO");
  plat::dbase::TField* fTabla = t.FindField("TABLA");
  plat::dbase::TField* linea = t.FindField("LINEA");
  if (!texto || !fTabla || !linea) return;
  const int n = t.RecordCount();
  // Two bits for each row: 1 marks a level 2 title, 2 marks a title of any level. A level 2 title
  // ends up as 3, another title as 2 and a finding as 0.
  std::vector<char> esTitulo(static_cast<std::size_t>(std::max(n, 0)), 0);
  for (int f = 0; f < n; ++f)
    for (const TTituloEscrito& e : titulosEscritos)
      if (t.BookmarkFila(f) == e.fila && e.nivel == 2) esTitulo[static_cast<std::size_t>(f)] = 1;
  for (int f = 0; f < n; ++f)
    for (const TTituloEscrito& e : titulosEscritos)
      if (t.BookmarkFila(f) == e.fila) esTitulo[static_cast<std::size_t>(f)] |= 2;
  const std::string buscado = SinBlancosFinales(titulo);
  // Bookmarks are gathered first and the rows deleted afterwards, since each deletion would shift
  // the row numbers that this loop and esTitulo rely on.
  std::vector<TBookmark> borrar;
  for (int f = 0; f < n; ++f) {
    if (!(esTitulo[static_cast<std::size_t>(f)] & 1)) continue;
    if (SinBlancosFinales(t.TextoFila(f, texto->Index())) != buscado ||
        SinBlancosFinales(t.TextoFila(f, fTabla->Index())) != tabla)
      continue;
    borrar.push_back(t.BookmarkFila(f));
    // A section runs to the next title of any level, so findings that belong to another section
    // stay.
    for (int g = f + 1; g < n && !esTitulo[static_cast<std::size_t>(g)]; ++g)
      borrar.push_back(t.BookmarkFila(g));
  }
  if (borrar.empty()) return;
  try {
    TControlesDesactivados controles(t);
    for (const TBookmark& b : borrar)
      if (t.GotoBookmark(b)) t.Delete();
    t.Last();
  } catch (const EDatabaseError&) {
  }
  // Forgets the titles just removed, so that their old bookmarks cannot mark some later row as a
  // title.
  std::erase_if(titulosEscritos, [&borrar](const TTituloEscrito& e) {
    return std::find(borrar.begin(), borrar.end(), e.fila) != borrar.end();
  });
  // What blocks now: a row with a position, or a finding that names none
  // (the time frameworks', "no subject lines"), titles aside.
  int32_t quedan = 0;
  // Recounts over the whole table, not just this section, because other checks may have rows in it
  // that still block.
  for (int f = 0; f < t.RecordCount() && !quedan; ++f) {
    const TBookmark b = t.BookmarkFila(f);
    if (std::any_of(titulosEscritos.begin(), titulosEscritos.end(),
                    [&b](const TTituloEscrito& e) { return e.fila == b; }))
      continue;
    if (SinBlancosFinales(t.TextoFila(f, texto->Index())).empty()) continue;
    std::string l = SinBlancosFinales(t.TextoFila(f, linea->Index()));
    l.erase(0, l.find_first_not_of(' ') == std::string::npos ? l.size() : l.find_first_not_of(' '));
    // LINEA is compared as text: "12" names a row, while "-1", which titles and findings without a
    // row carry, does not.
    const bool conFila = !l.empty() && l[0] != '-';
    const std::string tab = SinBlancosFinales(t.TextoFila(f, fTabla->Index()));
    if (conFila || tab == "MARCOSHORARIOS" || tab.empty()) quedan = 1;
  }
  HayErrores = quedan;
}

}  // namespace

// Writes a section title and remembers its row. The title goes in with line -1, so it does not
// raise HayErrores by itself. At level 2 the earlier section of the same text and table is taken
// out first; doing it after the new title is written would remove the new one as well.
void Titulo(const char* clave, const char* porDefecto, const char* tabla, const char* sufijo,
            int nivel) {
  std::string t = Texto(clave, porDefecto) + sufijo;
  if (nivel == 2) QuitarSeccionAnterior(t, tabla ? tabla : "");
  AnadirError(t.c_str(), tabla, -1, -1);
  if (!DataMod) return;
  TTable& e = DataMod->TablaErrores;
  // AnadirError has just appended the title, so it is looked for in the last row.
  if (e.Active() && e.State() == TDataSetState::dsBrowse && !e.IsEmpty())
    titulosEscritos.push_back({e.BookmarkFila(e.RecordCount() - 1), nivel});
}

// For a finding that names no row. Line -1 leaves HayErrores as it was, so a caller whose finding
// must block has to raise the flag itself, as ComprobarMarcosHorarios does.
void Hallazgo(const char* clave, const char* porDefecto, const char* tabla) {
  AnadirError(Texto(clave, porDefecto).c_str(), tabla, -1, -1);
}

// Turns a record number into a row position counted from 0. filas holds positions from 1, and 0
// means the record was not numbered, in which case its own number serves. With filas[id] = 3 and
// desplazamiento 1 the result is 3; with filas[id] = 0, id 5 and no shift it is 5. An id outside
// the array comes back unchanged, without the shift.
int32_t Posicion(const int32_t* filas, int32_t capacidad, int32_t id, int32_t desplazamiento) {
  if (id < 0 || id >= capacidad) return id;
  return (filas[id] > 0 ? filas[id] - 1 : id) + desplazamiento;
}
int32_t PosicionGrupo(int32_t g) { return Posicion(FilaGrupo, MaxGrupos, g, 0); }
int32_t PosicionProf(int32_t p) {
  return Posicion(FilaProf, MaxProfes, p, UsarProfIndet ? 1 : 0);
}
int32_t PosicionAula(int32_t a) {
  return Posicion(FilaAula, MaxAulas, a, (UsarAulaIndet || UsarAulasAlter) ? 1 : 0);
}
// Lines keep their number in DatosLineas, filled by NumerarLineas, instead of in an array of rows.
// An N of 0 means not numbered, and then the index itself is returned.
int32_t PosicionLinea(int32_t i) {
  if (DatosLineas && i >= 0 && i < MaxLineas && DatosLineas[i].N > 0) return DatosLineas[i].N - 1;
  return i;
}

// Fills filas with the position, from 1, that each ID has in the table's current order. IDs 4,
// null and 2 give filas[4] = 1 and filas[2] = 2: rows with a null or out-of-range ID take no
// number. filas must have room for capacidad entries. It returns false when the table cannot be
// opened; the array is then all zeros and Posicion falls back on the record number.
bool NumerarFilas(TTable& t, int32_t* filas, int32_t capacidad) {
  std::fill(filas, filas + capacidad, 0);
  TTablaAbierta abierta(t);
  if (!abierta.Abierta()) return false;
  // Comes before the cursor moves, so that a row being edited is settled first. The guards below
  // end in reverse order, the saved position before the table is closed.
  PostearPendiente(t);
  TPosicionGuardada posicion(t);
  TControlesDesactivados controles(t);
  plat::dbase::TField* campo = t.FindField("ID");
  if (!campo) return true;
  int32_t n = 0;
  for (t.First(); !t.Eof(); t.Next()) {
    if (campo->IsNull()) continue;
    const long id = campo->AsInteger();
    if (id >= 0 && id < capacidad) filas[id] = ++n;
  }
  return true;
}

// Ends a pending edit or insert by saving it, or by cancelling it if the save fails. In that case
// the user's change is lost, but the table does not stay stuck in the edit state.
void PostearPendiente(TTable& t) {
  if (!t.Active()) return;
  if (t.State() != TDataSetState::dsEdit && t.State() != TDataSetState::dsInsert) return;
  try {
    if (t.Post()) return;
  } catch (const EDatabaseError&) {
  }
  t.Cancel();
}

// Gives the rows in the order of the active index, with rows of equal key sorted by N. The cursor
// is left at the end, so callers must place it again.
std::vector<TBookmark> FilasEnOrden(TTable& t) {
  // The fields of the order: its expression's, or the field it is named after.
  std::string expresion = t.IndexName();
  for (const plat::dbase::TIndexDef& d : t.IndexDefs)
    if (plat::CompararSinMayusculas(d.Name, expresion) == 0) expresion = d.Fields;
  std::vector<plat::dbase::TField*> campos;
  plat::dbase::TField* numero = t.FindField("N");
  if (numero && plat::CompararSinMayusculas(t.IndexName(), "N") != 0) {
    // Splits an order such as "A+B" into its fields. If one piece is no field of the table, the
    // list is emptied and the rows keep the index's own order.
    for (std::size_t p = 0; p <= expresion.size();) {
      std::size_t q = expresion.find('+', p);
      if (q == std::string::npos) q = expresion.size();
      std::string nombre = expresion.substr(p, q - p);
      while (!nombre.empty() && nombre.back() == ' ') nombre.pop_back();
      while (!nombre.empty() && nombre.front() == ' ') nombre.erase(0, 1);
      plat::dbase::TField* f = t.FindField(nombre);
      if (!f) {
        campos.clear();
        break;
      }
      campos.push_back(f);
      p = q + 1;
    }
  }
  struct TFila {
    TBookmark fila;
    std::string clave;
    long n;
  };
  std::vector<TFila> filas;
  for (t.First(); !t.Eof(); t.Next()) {
    std::string clave;
    // The separator keeps neighbouring fields apart: without it "ab" + "c" and "a" + "bc" would
    // give the same key.
    for (plat::dbase::TField* f : campos) clave += f->AsString() + '\x01';
    filas.push_back({t.GetBookmark(), std::move(clave), numero && !numero->IsNull() ? numero->AsInteger() : 0});
  }
  if (!campos.empty())
    for (std::size_t i = 0; i < filas.size();) {
      // The index already puts equal keys side by side, so each run is sorted on its own. Keys A,
      // A, B with N 5, 2, 1 come out as N 2, 5, 1. A null N counts as 0 and goes first in its run.
      std::size_t j = i + 1;
      while (j < filas.size() && filas[j].clave == filas[i].clave) ++j;
      std::stable_sort(filas.begin() + static_cast<std::ptrdiff_t>(i), filas.begin() + static_cast<std::ptrdiff_t>(j),
                       [](const TFila& a, const TFila& b) { return a.n < b.n; });
      i = j;
    }
  std::vector<TBookmark> r;
  r.reserve(filas.size());
  for (TFila& f : filas) r.push_back(std::move(f.fila));
  return r;
}

// Writes 1, 2, 3... into N and N2 following the order asked for, then makes N the active order. An
// order the table rejects falls back to N.
void RenumerarN(TTable& t, const std::string& orden) {
  if (!t.Active()) return;
  PostearPendiente(t);
  try {
    t.SetIndexName(orden);
  } catch (const EDatabaseError&) {
    t.SetIndexName("N");
  }
  // The whole list is taken before any number is written: changing N while walking could move rows
  // in the active order and alter the ties that N decides.
  const std::vector<TBookmark> filas = FilasEnOrden(t);
  for (std::size_t k = 0; k < filas.size(); ++k) {
    if (!t.GotoBookmark(filas[k])) continue;
    try {
      t.Edit();
      t.FieldByName("N2").SetAsInteger(static_cast<long>(k + 1));
      t.FieldByName("N").SetAsInteger(static_cast<long>(k + 1));
      // A row that cannot be saved keeps its old numbers and the rest go on; its number is not
      // given to the next row.
      if (!t.Post()) t.Cancel();
    } catch (const EDatabaseError&) {
      t.Cancel();
    }
  }
  t.SetIndexName("N");
  t.First();
}

// Fills the numbers that PosicionLinea reads. Unlike NumerarFilas it needs the table already open
// and leaves the cursor on the first row, not where it was.
void NumerarLineas(TTable& t) {
  if (!DatosLineas || !t.Active()) return;
  plat::dbase::TField* campo = t.FindField("ID");
  if (!campo) return;
  int32_t n = 0;
  // In the order the grid numbers them (FilasEnOrden), so that a message
  // names a line by the number it shows.
  for (const TBookmark& b : FilasEnOrden(t)) {
    if (!t.GotoBookmark(b) || campo->IsNull()) continue;
    const long id = campo->AsInteger();
    if (id >= 0 && id < MaxLineas) DatosLineas[id].N = ++n;
  }
  t.First();
}

}  // namespace comprobar

using namespace comprobar;

// ------------------------------------------------------------ the error row

namespace {
// Texts AnadirError could not write because the table raised an error; they last until
// VaciarTablaErrores.
std::vector<std::string> fueraDeTabla;
}  // namespace

const std::vector<std::string>& ErroresFueraDeTabla() { return fueraDeTabla; }

// Every row of the error table comes through here. A line of 0 or more raises HayErrores; -1 is
// for titles and for findings without a row. The flags are set after the table work and outside
// its try, so they do not depend on the row being written.
void AnadirError(const char* texto, const char* tabla, int32_t linea, int32_t item) {
  if (!texto) texto = "";
  if (!tabla) tabla = "";
  if (DataMod) {
    TTable& t = DataMod->TablaErrores;
    try {
      if (!t.Active()) t.Open();
      if (t.Append()) {
        t.FieldByName("TEXTO").SetAsString(texto);
        t.FieldByName("TABLA").SetAsString(tabla);
        t.FieldByName("LINEA").SetAsInteger(linea);
        t.FieldByName("ITEM").SetAsInteger(item);
        t.Post();
      }
    } catch (const EDatabaseError&) {
      // The row is lost, not the finding: the flags below still block, and
      // the text is kept for the lists that read the table.
      if (t.Active() && t.State() != TDataSetState::dsBrowse) t.Cancel();
      fueraDeTabla.emplace_back(texto);
    }
  }
  if (linea >= 0) HayErrores = 1;
  if (std::strcmp(tabla, "ASIG") == 0) {
    char titulo[TamBufferMensaje];
    // The section title also comes in under ASIG and must not count as an error. It was written
    // translated, so it is compared with the translated text; whatever else comes under ASIG
    // raises ErroresAsig, even with line -1.
    Traducir("SErrAsig", "EN ASIGNATURAS", titulo);
    if (std::strcmp(texto, titulo) != 0) ErroresAsig = 1;
  }
}

// The flag and both lists are reset before DataMod is looked at, so they start afresh even without
// a data module. The title bookmarks have to go because their rows do.
void VaciarTablaErrores() {
  HayErrores = 0;
  titulosEscritos.clear();
  fueraDeTabla.clear();
  if (!DataMod) return;
  TTable& t = DataMod->TablaErrores;
  try {
    t.Close();
    DataMod->VaciarTabla(t);
    t.Open();
    // The grid shows an empty row until the first finding replaces it.
    t.Append();
  } catch (const EDatabaseError&) {
  }
}

// Deletes titles with no finding under them. It must run after the checks of the round: a title
// whose findings are still to come would look empty.
void QuitarTitulosVacios() {
  if (!DataMod || titulosEscritos.empty()) return;
  TTable& t = DataMod->TablaErrores;
  // Still in the insert state the emptying leaves: nothing was written.
  if (!t.Active() || t.State() != TDataSetState::dsBrowse) return;
  const int n = t.RecordCount();
  std::vector<int> nivel(static_cast<std::size_t>(std::max(n, 0)), 0);
  for (int f = 0; f < n; ++f)
    for (const TTituloEscrito& e : titulosEscritos)
      if (t.BookmarkFila(f) == e.fila) nivel[static_cast<std::size_t>(f)] = e.nivel;
  // From the end: what lies under each title before the next of its level.
  std::vector<plat::dbase::TBookmark> vacios;
  // bajo1 and bajo2 tell whether a finding was met since the last level 1 title and since the last
  // title of either level. For the rows title 1, title 2, finding, title 2, title 1, the walk from
  // the end drops the last two titles, keeps the first title 2 because of the finding, and keeps
  // the first title 1 through bajo1, which a level 2 title does not reset.
  bool bajo1 = false, bajo2 = false;
  for (int f = n - 1; f >= 0; --f) {
    const int k = nivel[static_cast<std::size_t>(f)];
    if (k == 0) {
      bajo1 = bajo2 = true;
      continue;
    }
    if (k == 1 ? !bajo1 : !bajo2) vacios.push_back(t.BookmarkFila(f));
    if (k == 1) bajo1 = false;
    bajo2 = false;
  }
  if (vacios.empty()) return;
  try {
    TControlesDesactivados controles(t);
    for (const plat::dbase::TBookmark& b : vacios)
      if (t.GotoBookmark(b)) t.Delete();
    t.First();
  } catch (const EDatabaseError&) {
  }
  std::erase_if(titulosEscritos, [&vacios](const TTituloEscrito& e) {
    return std::find(vacios.begin(), vacios.end(), e.fila) != vacios.end();
  });
}

// ------------------------------------------------------------ subject names

void ComprobarNomAsig() {
  if (!MarcoDatosListo || !DataMod) return;
  TComprobando comprobando;
  // Has to come before the rows are checked: ComprobarFilaNomAsig takes the line number of its
  // messages from FilaNomAsig.
  NumerarFilas(DataMod->TablaNomAsg, FilaNomAsig, MaxNomAsig);
  TEscribiendoErrores escribiendo;
  Titulo("SErrNomAsig", "EN NOMBRES DE ASIGNATURAS", "NOMASG");
  const int32_t n = std::clamp<int32_t>(NumNomAsig, 0, MaxNomAsig);
  for (int32_t i = 0; i < n; ++i) ComprobarFilaNomAsig(i);
}

// Checks one record and trims its abbreviation and name in memory as it goes. An Id of NINGUNO
// marks an unused record and is skipped.
void ComprobarFilaNomAsig(int32_t i) {
  if (!NomAsig || i < 0 || i >= MaxNomAsig) return;
  TNomAsig& a = NomAsig[i];
  if (a.Id == NINGUNO) return;
  QuitarBlancos(a.Abrev);
  QuitarBlancos(a.Nombre);
  const int32_t n = Posicion(FilaNomAsig, MaxNomAsig, i, 0);
  if (a.Abrev[0] == '\0')
    Error("SErrSinNomAsig", "Sin abreviatura en línea nº %d", "NOMASG", n, 0);
  // i is passed so that the record is not found as its own duplicate. When a whole pass is made,
  // both records of a repeated pair are reported.
  if (BuscarNomAsig(a.Abrev, i) != NINGUNO)
    Error("SErrAbrevRep", "Abreviatura repetida en nº %d", "NOMASG", n, 0);
  if (a.Pond < 1 || a.Pond > 5)
    Error("SErrPond", "Ponderación errónea en línea nº %d (entre 1 y 5)", "NOMASG", n, 2);
}

// ------------------------------------------------------------ concert types

void ComprobarConciertos() {
  if (!MarcoDatosListo) return;
  TComprobando comprobando;
  TEscribiendoErrores escribiendo;
  Titulo("SErrConcierto", "EN TIPOS DE CONCIERTO", "CONCIERTO");
  const int32_t n = std::clamp<int32_t>(NumConciertos, 0, MaxConciertos);
  for (int32_t i = 0; i < n; ++i) ComprobarFilaConcierto(i);
}

// Concert types are not numbered through the table: the record index itself serves as the line, so
// record 0 is reported as nº 1.
void ComprobarFilaConcierto(int32_t i) {
  if (!Conciertos || i < 0 || i >= MaxConciertos) return;
  TConcierto& c = Conciertos[i];
  if (c.Id == NINGUNO) return;
  QuitarBlancos(c.CodConc);
  QuitarBlancos(c.DescConc);
  if (c.CodConc[0] == '\0')
    Error("SErrSinNomAsig", "Sin abreviatura en línea nº %d", "CONCIERTO", i, 0);
  const int32_t n = std::clamp<int32_t>(NumConciertos, 0, MaxConciertos);
  for (int32_t j = 0; j < n; ++j) {
    if (j == i || Conciertos[j].Id == NINGUNO) continue;
    if (Campo(Conciertos[j].CodConc) == Campo(c.CodConc)) {
      Error("SErrAbrevRep", "Abreviatura repetida en nº %d", "CONCIERTO", i, 0);
      // One message for each record is enough, however many others share its code.
      break;
    }
  }
}

// ------------------------------------------------------------ teacher assignments

namespace {

int32_t GruposDe(const TAsigProf& f) {
  int32_t s = 0;
  for (uint8_t g : f.NGr) s += g;
  return s;
}

// Counts filled columns, not different people: a teacher named in two columns counts twice.
int32_t ProfesDe(const TAsigProf& f) {
  int32_t n = 0;
  for (const auto& p : f.Prof) n += Campo(p).empty() ? 0 : 1;
  return n;
}

bool MismoNivelCurso(const TAsigProf& f, const TEntidad& g) {
  return Campo(f.Nivel) == CampoN(g.G.Nivel, 5) && Campo(f.Curso) == CampoN(g.G.Curso, 3);
}

// These three keep the counters within the arrays' capacity, so that a wrong count cannot lead a
// loop outside them.
int32_t NumFilasAsigProf() { return std::clamp<int32_t>(NumAsigProf, 0, MaxAsigProf); }
int32_t NumGruposEnUso() { return std::clamp<int32_t>(NumGrupos, 0, MaxGrupos); }
int32_t NumLineasEnUso() { return std::clamp<int32_t>(NumLineas, 0, MaxLineas); }

// The first group of that abbreviation, in group order; -1 when none.
int32_t PrimerGrupo(std::string_view abrev, int32_t desde = 0) {
  for (int32_t g = desde; g < NumGruposEnUso(); ++g)
    if (Grupos[g].Id != NINGUNO && Campo(Grupos[g].Abrev) == abrev) return g;
  return -1;
}

// Rows of the undetermined teacher's lines that every assignment row
// serves, as the generator will share them out.
void ComprobarSumasAsigProf() {
  const int32_t filas = NumFilasAsigProf();
  std::vector<int32_t> cuenta(static_cast<std::size_t>(filas), 0);
  for (int32_t i = 0; i < NumLineasEnUso(); ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (l.Id == NINGUNO || l.Prof[0] != '*') continue;
    bool contada = false;
    // Each line is counted once at most, in the first row that matches its subject and the level
    // and course of its group. If the first group of that abbreviation matches no row, the next
    // one is tried. Of two equal assignment rows, the second therefore gets 0.
    for (int32_t g = PrimerGrupo(Campo(l.Grup)); g >= 0 && !contada;
         g = PrimerGrupo(Campo(l.Grup), g + 1)) {
      for (int32_t r = 0; r < filas; ++r) {
        const TAsigProf& f = FilasAsigProf[r];
        if (f.Id != NINGUNO && Campo(f.Asig) == Campo(l.Asig) && MismoNivelCurso(f, Grupos[g])) {
          ++cuenta[static_cast<std::size_t>(r)];
          contada = true;
          break;
        }
      }
    }
  }
  for (int32_t j = 0; j < filas; ++j) {
    TAsigProf& f = FilasAsigProf[j];
    if (f.Id == NINGUNO) continue;
    const int32_t nj = Posicion(FilaAsigProf, MaxAsigProf, j, 0);
    for (auto& p : f.Prof) QuitarBlancos(p);
    for (int c = 0; c < 10; ++c) {
      // A column without groups is skipped, so a name left in it is not looked up.
      if (f.NGr[c] == 0) continue;
      if (f.Prof[c][0] == '\0') {
        Formato("SErrSinProfCol", "Sin profesor en columna %d, línea %d.", c + 1, nj + 1);
        AnadirError(TextoMensaje, "ASIGPROF", nj, 0);
      } else if (BuscarEntidad(Profes, f.Prof[c], -1) == NINGUNO) {
        Formato("SErrProfDescCol", "Profesor desconocido en columna %d línea %d.", c + 1, nj + 1);
        AnadirError(TextoMensaje, "ASIGPROF", nj, 1);
      }
    }
    const int32_t s = GruposDe(f);
    // The groups given out in the row must equal the lines counted for it. Columns with 2 and 1
    // groups make 3; if four lines fell to the row, the message shows 3 and 4.
    if (cuenta[static_cast<std::size_t>(j)] != s) {
      Formato("SErrSimGrupIncorr",
              "Suma de grupos en línea %d incorrecto (puestos: %d; en asignaturas:%d)", nj + 1, s,
              cuenta[static_cast<std::size_t>(j)]);
      AnadirError(TextoMensaje, "ASIGPROF", nj, 0);
    }
  }
}

}  // namespace

void ComprobarAsigProf() {
  if (!MarcoDatosListo || !UsarProfIndet || !DataMod) return;
  TComprobando comprobando;
  NumerarFilas(DataMod->TablaAsigProf, FilaAsigProf, MaxAsigProf);
  {
    // The inner block ends this guard, and so enables the error table's controls again, before the
    // tab is shown below.
    TEscribiendoErrores escribiendo;
    Titulo("SErrAsigProf", "EN ASIGNATURAS DE PROFESORES", "ASIGPROF");
    for (int32_t i = 0; i < NumFilasAsigProf(); ++i) ComprobarFilaAsigProf(i);
  }
  EnlaceMarcoDatos().MostrarPestanaAsigProf();
}

// Checks one assignment row, and after the last one also the sums, which need every row and report
// on all of them. That call stands outside the test of Id, so an unused last record does not
// prevent it.
void ComprobarFilaAsigProf(int32_t i) {
  if (!FilasAsigProf || i < 0 || i >= MaxAsigProf) return;
  TAsigProf& f = FilasAsigProf[i];
  if (f.Id != NINGUNO) {
    QuitarBlancos(f.Asig);
    QuitarBlancos(f.Nivel);
    QuitarBlancos(f.Curso);
    const int32_t n = Posicion(FilaAsigProf, MaxAsigProf, i, 0);
    const char* T = "ASIGPROF";
    if (f.Asig[0] == '\0') Error("SErrSinAsig", "Sin asignatura en línea nº %d", T, n, 0);
    if (f.Nivel[0] == '\0') Error("SErrSinNivel", "Sin nivel en línea nº %d", T, n, 1);
    if (f.Curso[0] == '\0') Error("SErrSinCurso", "Sin curso en línea nº %d", T, n, 2);
    if (f.Asig[0] != '\0' && BuscarNomAsig(f.Asig, -1) == NINGUNO)
      Error("SErrNoExistAsig", "No existe asignatura de línea nº %d", T, n, 0);
    bool nivelCurso = false;
    for (int32_t g = 0; g < NumGruposEnUso() && !nivelCurso; ++g)
      nivelCurso = Grupos[g].Id != NINGUNO && MismoNivelCurso(f, Grupos[g]);
    if (!nivelCurso) Error("SErrNoExistNivCur", "No existe Nivel/Curso de línea nº %d", T, n, 1);
    if (GruposDe(f) < 1)
      Error("SErrSinNGrup", "No se ha asignado ningún Nº de grupos en línea nº %d", T, n, 0);
    const int32_t profes = ProfesDe(f);
    if (profes == 0) Error("SErrSinProf", "No se ha asignado ningún profesor en línea nº %d", T, n, 0);

    // Lines of the undetermined teacher per connection, against the
    // teachers the row offers.
    std::vector<int32_t> porConexion(MaxConexiones, 0);
    for (int32_t k = 0; k < NumLineasEnUso(); ++k) {
      const TLineaAsig& l = LineasAsig[k];
      // The teacher "*" marks the lines still to be shared out. Connection numbers below 1 are
      // left out, and the upper bound keeps the index inside porConexion.
      if (l.Id == NINGUNO || l.Prof[0] != '*' || l.NCon < 1 || l.NCon >= MaxConexiones) continue;
      if (Campo(l.Asig) != Campo(f.Asig)) continue;
      const int32_t g = PrimerGrupo(Campo(l.Grup));
      if (g >= 0 && MismoNivelCurso(f, Grupos[g])) ++porConexion[static_cast<std::size_t>(l.NCon)];
    }
    for (int c = 1; c < MaxConexiones; ++c) {
      // Each line of a connection is taken to need its own teacher: three such lines against a row
      // with two teachers give the message, two against two do not.
      if (porConexion[static_cast<std::size_t>(c)] <= profes) continue;
      std::string t = Texto("SNoSufProfes", "No hay suficientes profesores para la conexión");
      t += " " + std::to_string(c) + ".";
      AnadirError(t.c_str(), T, n, 0);
    }
  }
  if (i == NumFilasAsigProf() - 1) ComprobarSumasAsigProf();
}

// ------------------------------------------------------------ groups, teachers, classrooms

int32_t ComprobarEntidades(const char* tipo, int32_t registro) {
  if (!MarcoDatosListo || !DataMod || !tipo) return 0;
  struct TClase {
    const char* nombre;
    const char* tabla;
    const char* clave;
    const char* titulo;
    TEntidad* arr;
    int32_t num;
    int32_t capacidad;
    int32_t* filas;
    TTable* t;
    int32_t (*posicion)(int32_t);
  };
  const TClase clases[] = {
      {"Grup", "GRUPOS", "SErrGrup", "EN GRUPOS:", Grupos, NumGrupos, MaxGrupos, FilaGrupo,
       &DataMod->TablaGrup, PosicionGrupo},
      {"Prof", "PROFES", "SErrProf", "EN PROFESORES:", Profes, NumProfes, MaxProfes, FilaProf,
       &DataMod->TablaProf, PosicionProf},
      {"Aula", "AULAS", "SErrAula", "EN AULAS:", Aulas, NumAulas, MaxAulas, FilaAula,
       &DataMod->TablaAula, PosicionAula},
  };
  const TClase* c = nullptr;
  for (const TClase& x : clases)
    if (plat::CompararSinMayusculas(x.nombre, tipo) == 0) c = &x;
  if (!c || !c->arr) return 0;

  TComprobando comprobando;
  TTablaAbierta abierta(*c->t);
  if (!abierta.Abierta() || c->t->IsEmpty()) return 0;
  NumerarFilas(*c->t, c->filas, c->capacidad);

  TEscribiendoErrores escribiendo;
  Titulo(c->clave, c->titulo, c->tabla, " ");
  // This kind's own verdict; what earlier checks found stays found.
  const int32_t previo = HayErrores;
  // The flag is lowered to collect this call's result and joined with the earlier value at the
  // end, so no return may be put in between. The earlier value is read after Titulo, which can
  // recompute the flag itself.
  HayErrores = 0;
  const bool grupos = c->arr == Grupos, aulas = c->arr == Aulas;
  const int32_t num = std::clamp<int32_t>(c->num, 0, c->capacidad);
  const int posiciones = std::clamp(PosicionesEnUso(), 0, PosicionesSemana);
  for (int32_t r = 0; r < num; ++r) {
    if (registro != -1 && r != registro) continue;
    TEntidad& e = c->arr[r];
    if (e.Id == NINGUNO) continue;
    const int32_t p = c->posicion(r);
    auto fallo = [&](const char* clave, const char* texto) {
      Formato(clave, texto, p + 1);
      AnadirError(TextoMensaje, c->tabla, p, -1);
    };
    QuitarBlancos(e.Abrev);
    if (e.Abrev[0] == '\0') fallo("SErrSinAbrev", "Nº %d sin abreviatura");
    if (grupos) {
      if (CampoN(e.G.Nivel, 5).empty()) fallo("SErrGrupSinNivel", "Grupo nº %d sin nivel");
      if (CampoN(e.G.Curso, 3).empty()) fallo("SErrGrupSinCurso", "Grupo nº %d sin curso");
      if (CampoN(e.G.Grupo, 1).empty()) fallo("SErrGrupSinGrupo", "Grupo nº %d sin grupo");
    }
    // "*" is reserved for the undetermined entry, so a record using it is reported as repeated
    // even when no other record has it.
    if (std::strcmp(e.Abrev, "*") == 0) fallo("SErrAbrevRep", "Abreviatura repetida en nº %d");
    const int32_t otro = BuscarEntidad(c->arr, num, e.Abrev, r);
    if (otro >= 0 && otro < INDETERMINADO)
      fallo("SErrAbrevRep", "Abreviatura repetida en nº %d");
    for (int k = 0; k < posiciones; ++k) {
      const char m = e.Marcas[k];
      // strchr also finds the closing zero of its string, so a zero mark needs its own test to
      // count as wrong.
      if (std::strchr(".pxzoad", m) && m != '\0') continue;
      if (aulas && m >= '0' && m <= '9') continue;
      // The wrong mark is replaced in memory, so a later check of the same data does not report it
      // again. A '3' in a group becomes '.', while in a classroom digits are valid and it stays.
      e.Marcas[k] = '.';
      fallo("SErrCaracIncorr", "Caracter incorrecto en el cuadro horario Nº %d");
    }
  }
  const int32_t propio = HayErrores;
  HayErrores = previo || propio;
  return propio ? 1 : 0;
}

// ------------------------------------------------------------ time frameworks

void ComprobarMarcosHorarios() {
  TEscribiendoErrores escribiendo;
  Titulo("SErrMarcos", "EN MARCOS HORARIOS", "");
  bool propio = false;
  if (UsarMarcos && FranjasMarco[1][0].InicioMin < FranjasMarco[0][0].InicioMin) {
    Hallazgo("SErr2Marco",
             "La primera hora del marco 1 empieza antes que la primera hora del marco 0",
             "MARCOSHORARIOS");
    propio = true;
  }
  // Positions are half hours, so without half hours in use the step is 2. Six hours give fin 12,
  // if the day has that many positions, and p runs 0, 2... 8; the last pass compares positions 8
  // and 10, reported as hours 5 and 6. Stopping at fin - paso keeps p + paso inside the hours in
  // use.
  const int paso = MediasHoras ? 1 : 2;
  const int fin = std::min(std::clamp(NumHoras, 0, MaxHoras) * 2, PosicionesDia);
  for (int f = 0; f < (UsarMarcos ? NumMarcos : 1); ++f) {
    if (!MarcoHorarioEnUso[f]) continue;
    for (int p = 0; p < fin - paso; p += paso) {
      const TFranjaMarco& a = FranjasMarco[f][p];
      // An hour may start exactly when the one before ends: after a start of 540 and a length of
      // 60, a start of 600 is accepted and 595 is an overlap.
      if (FranjasMarco[f][p + paso].InicioMin >= a.InicioMin + a.DuracionMin) continue;
      Formato("SErr1Marco", "Superposición de hora %d con hora %d en marco %d", p / paso + 1,
              p / paso + 2, f);
      AnadirError(TextoMensaje, "MARCOSHORARIOS", -1, -1);
      propio = true;
    }
  }
  // These rows name no table row, so they raise the flag themselves; what
  // earlier checks found stays found.
  if (propio) HayErrores = 1;
}
