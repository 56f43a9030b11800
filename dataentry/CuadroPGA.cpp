/*
 * Lays the model's subject lines out as a matrix of two entity kinds and edits those lines through
 * its cells. LeerListaPGA fills the three shared lists first; Montar then sizes the matrix from
 * them, and LlenarCeldasPGA stores line indexes in the cells, so the cell map is a view over
 * LineasAsig and owns no lines. The map is filled by resolved ids, while counting and cycling go
 * by the abbreviations in the lines, so an edit has to write both.
 */
#include "dataentry/CuadroPGA.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "model/K.h"
#include "model/Mensajes.h"
#include "model/Nombres.h"
#include "platform/text/Texto.h"

TListaPGA ListaAsigPGA, ListaProfPGA, ListaGrupPGA;

namespace {

// Red goes in the low byte: Rgb(255, 255, 245) gives 0xF5FFFF.
constexpr uint32_t Rgb(int r, int g, int b) {
  return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) |
         (static_cast<uint32_t>(b) << 16);
}
constexpr uint32_t FondoPGA = Rgb(255, 255, 245);
constexpr uint32_t Negro = 0;
constexpr uint32_t Blanco = Rgb(255, 255, 255);

bool LineaUsada(int32_t i) {
  return LineasAsig && i >= 0 && i < MaxLineas && i < NumLineas && LineasAsig[i].Id != NINGUNO;
}

int32_t IdDeLinea(const TLineaAsig& l, TTipoPGA t) {
  switch (t) {
    case TTipoPGA::Profesor: return l.IdProf;
    case TTipoPGA::Grupo: return l.IdGrupo;
    case TTipoPGA::Asignatura: return l.IdAsig;
  }
  return NINGUNO;
}

void PonerIdLinea(TLineaAsig& l, TTipoPGA t, int32_t id) {
  switch (t) {
    case TTipoPGA::Profesor: l.IdProf = id; break;
    case TTipoPGA::Grupo: l.IdGrupo = id; break;
    case TTipoPGA::Asignatura: l.IdAsig = id; break;
  }
}

void PonerAbrevLinea(TLineaAsig& l, TTipoPGA t, const std::string& abrev) {
  switch (t) {
    case TTipoPGA::Profesor: plat::CopiarCampo(l.Prof, abrev); break;
    case TTipoPGA::Grupo: plat::CopiarCampo(l.Grup, abrev); break;
    case TTipoPGA::Asignatura: plat::CopiarCampo(l.Asig, abrev); break;
  }
}

// Position in the list of the entity with model index `id`; -1 when absent.
int Posicion(const TListaPGA& lista, int32_t id) {
  if (id < 0 || id >= INDETERMINADO) return -1;
  for (int k = 0; k < lista.Cuenta(); ++k)
    if (lista.entradas[static_cast<std::size_t>(k)].id == id) return k;
  return -1;
}

// Positions by model index, for filling the map in one pass.
std::vector<int> Posiciones(const TListaPGA& lista, int capacidad) {
  std::vector<int> p(static_cast<std::size_t>(capacidad), -1);
  for (int k = 0; k < lista.Cuenta(); ++k) {
    const int32_t id = lista.entradas[static_cast<std::size_t>(k)].id;
    // When two entries share an id the first one keeps the position, the same answer Posicion
    // gives.
    if (id >= 0 && id < capacidad && p[static_cast<std::size_t>(id)] < 0)
      p[static_cast<std::size_t>(id)] = k;
  }
  return p;
}

int Capacidad(TTipoPGA t) {
  return t == TTipoPGA::Asignatura ? MaxNomAsig : t == TTipoPGA::Profesor ? MaxProfes : MaxGrupos;
}

// The abbreviation of the model's record of a kind.
std::string AbrevModelo(TTipoPGA t, int32_t id) {
  if (id < 0 || id >= Capacidad(t)) return {};
  if (t == TTipoPGA::Asignatura)
    return NomAsig ? std::string(plat::TextoCampo(NomAsig[id].Abrev)) : std::string();
  const TEntidad* e = t == TTipoPGA::Profesor ? Profes : Grupos;
  return e ? std::string(plat::TextoCampo(e[id].Abrev)) : std::string();
}

// Zero, negative and unassigned numbers show as an empty text. NumeroCampo turns that text into
// NINGUNO, so a stored 0 becomes NINGUNO once the panel is committed.
std::string Numero(int v) { return v < 1 || v >= INDETERMINADO ? std::string() : std::to_string(v); }

int16_t NumeroCampo(const std::string& s) {
  const long v = std::strtol(s.c_str(), nullptr, 10);
  return static_cast<int16_t>(v < 1 || v >= INDETERMINADO ? NINGUNO : v);
}

char Primero(const std::string& s) { return s.empty() ? '\0' : s[0]; }

}  // namespace

void LeerListaPGA(plat::dbase::TTable& t, TListaPGA& lista, int capacidad, int maximo) {
  // Emptied before any test, so a closed table or one without the ID and ABREV fields leaves an
  // empty list, not the previous one.
  lista.entradas.clear();
  lista.sobrantes = 0;
  if (!t.Active()) return;
  plat::dbase::TField* fId = t.FindField("ID");
  plat::dbase::TField* fAbrev = t.FindField("ABREV");
  if (!fId || !fAbrev) return;
  // Read by row position: the cursor stays where the user left it.
  for (int f = 0; f < t.RecordCount(); ++f) {
    const std::string texto = t.TextoFila(f, fId->Index());
    char* fin = nullptr;
    const long id = std::strtol(texto.c_str(), &fin, 10);
    // strtol leaves fin at the start when the ID has no digits. Such rows, and ids the model
    // cannot index, are skipped without counting in sobrantes.
    if (fin == texto.c_str() || id < 0 || id >= capacidad) continue;
    // With maximo 1000 and 1003 valid rows the list ends with 1000 entries and sobrantes 3.
    if (lista.Cuenta() >= maximo) {
      ++lista.sobrantes;
      continue;
    }
    std::string abrev = t.TextoFila(f, fAbrev->Index());
    while (!abrev.empty() && abrev.back() == ' ') abrev.pop_back();
    lista.entradas.push_back({static_cast<int32_t>(id), abrev});
  }
}

std::string AbrevLinea(const TLineaAsig& l, TTipoPGA t) {
  switch (t) {
    case TTipoPGA::Profesor: return std::string(plat::TextoCampo(l.Prof));
    case TTipoPGA::Grupo: return std::string(plat::TextoCampo(l.Grup));
    case TTipoPGA::Asignatura: return std::string(plat::TextoCampo(l.Asig));
  }
  return {};
}

int32_t BuscarPorTipo(TTipoPGA t, const std::string& abrev) {
  if (abrev.empty()) return NINGUNO;
  if (t == TTipoPGA::Asignatura) return NomAsig ? BuscarNomAsig(abrev.c_str(), -1) : NINGUNO;
  const TEntidad* e = t == TTipoPGA::Profesor ? Profes : Grupos;
  if (!e) return NINGUNO;
  const int32_t id = BuscarEntidad(e, abrev.c_str(), -1);
  return id == INDETERMINADO ? NINGUNO : id;
}

// ------------------------------------------------------------ the matrix

TCuadroPGA::TCuadroPGA() : CeldasPGA(TamCeldasPGA, static_cast<int16_t>(NINGUNO)) {
  std::memset(&bufferArrastre, 0, sizeof bufferArrastre);
}

const TListaPGA& TCuadroPGA::Lista(TTipoPGA t) {
  switch (t) {
    case TTipoPGA::Profesor: return ListaProfPGA;
    case TTipoPGA::Grupo: return ListaGrupPGA;
    case TTipoPGA::Asignatura: return ListaAsigPGA;
  }
  return ListaProfPGA;
}

// Relies on the row and column kinds being different, which ElegirFilas and ElegirColumnas keep.
// Teachers in rows and groups in columns give Asignatura.
TTipoPGA TCuadroPGA::Tercera() const {
  if (tipoFila != TTipoPGA::Profesor && tipoColumna != TTipoPGA::Profesor) return TTipoPGA::Profesor;
  if (tipoFila != TTipoPGA::Grupo && tipoColumna != TTipoPGA::Grupo) return TTipoPGA::Grupo;
  return TTipoPGA::Asignatura;
}

// The lists must be read before this runs. Sizes are set before the map is filled because Indice
// and Dentro read filas and columnas.
void TCuadroPGA::Montar() {
  const TListaPGA& lf = Lista(tipoFila);
  const TListaPGA& lc = Lista(tipoColumna);
  const int w = std::min(lc.Cuenta(), MaxFilasPGA);
  // Columns are kept and rows give way when the map would overflow: 999 columns and 200 rows need
  // 1000 * 201 entries, so r falls to 100002 / 1000 - 1 = 99.
  int r = std::min(lf.Cuenta(), MaxFilasPGA);
  // The map holds the headings too.
  if ((w + 1) * (r + 1) > MaxEntradasPGA) r = MaxEntradasPGA / (w + 1) - 1;
  columnas = w + 1;
  filas = r + 1;
  aviso.clear();
  const int totalFilas = lf.Cuenta() + lf.sobrantes;
  const int totalColumnas = lc.Cuenta() + lc.sobrantes;
  const TListaPGA& lt = Lista(Tercera());
  // A third-entity list that was cut also raises the notice, even when all rows and columns fit,
  // since a line may then show an empty cell text.
  if (r < totalFilas || w < totalColumnas || lt.sobrantes > 0) {
    std::string t = Traducir("SLimitePGA", "El cuadro muestra %1 de %2 filas y %3 de %4 columnas.");
    const std::string v[] = {std::to_string(r), std::to_string(totalFilas), std::to_string(w),
                             std::to_string(totalColumnas)};
    for (int k = 0; k < 4; ++k) {
      const std::string marca = "%" + std::to_string(k + 1);
      const std::size_t p = t.find(marca);
      if (p != std::string::npos) t.replace(p, marca.size(), v[k]);
    }
    aviso = t;
  }
  LlenarCeldasPGA();
  terceraEntidad.clear();
  // A smaller matrix may no longer contain the remembered cell. With an empty list even 1, 1 lies
  // outside, and AsigDeCelda answers NINGUNO for it.
  if (!Dentro(filaRecordada, columnaRecordada)) {
    filaRecordada = 1;
    columnaRecordada = 1;
  }
}

// Places lines by id, not by abbreviation, through two position tables built once, so the cost is
// one pass over the lines.
void TCuadroPGA::LlenarCeldasPGA() {
  std::fill(CeldasPGA.begin(), CeldasPGA.end(), static_cast<int16_t>(NINGUNO));
  if (!LineasAsig) return;
  const std::vector<int> pf = Posiciones(Lista(tipoFila), Capacidad(tipoFila));
  const std::vector<int> pc = Posiciones(Lista(tipoColumna), Capacidad(tipoColumna));
  for (int32_t i = 0; i < NumLineas && i < MaxLineas; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (l.Id == NINGUNO) continue;
    const int32_t idf = IdDeLinea(l, tipoFila), idc = IdDeLinea(l, tipoColumna);
    if (idf < 0 || idf >= Capacidad(tipoFila) || idc < 0 || idc >= Capacidad(tipoColumna)) continue;
    const int f = pf[static_cast<std::size_t>(idf)], c = pc[static_cast<std::size_t>(idc)];
    // An entity absent from its list has no row or column, so its line stays out of the matrix;
    // PonerAsigEnCelda likewise ignores positions cut off by Montar.
    if (f < 0 || c < 0) continue;
    // Several lines in one cell: the highest index stays.
    PonerAsigEnCelda(i, f + 1, c + 1);
  }
}

// Rows and columns start at 1 because 0 is the heading, and indexed access to the map passes this
// test first. With 4 columns counting the heading, row 2 column 1 has index (2 - 1) * 3 + 1 = 4.
bool TCuadroPGA::Dentro(int fila, int columna) const {
  return fila >= 1 && columna >= 1 && fila < filas && columna < columnas && fila <= MaxFilasPGA &&
         columna <= MaxFilasPGA && Indice(fila, columna) < TamCeldasPGA;
}

int32_t TCuadroPGA::AsigDeCelda(int fila, int columna) const {
  if (!Dentro(fila, columna)) return NINGUNO;
  const int16_t v = CeldasPGA[static_cast<std::size_t>(Indice(fila, columna))];
  return v < 0 || v >= MaxLineas ? NINGUNO : v;
}

void TCuadroPGA::PonerAsigEnCelda(int32_t linea, int fila, int columna) {
  if (!Dentro(fila, columna)) return;
  CeldasPGA[static_cast<std::size_t>(Indice(fila, columna))] =
      static_cast<int16_t>(linea >= 0 && linea < MaxLineas ? linea : NINGUNO);
}

int32_t TCuadroPGA::EntidadFila(int fila) const {
  const TListaPGA& l = Lista(tipoFila);
  return fila >= 1 && fila <= l.Cuenta() ? l.entradas[static_cast<std::size_t>(fila - 1)].id
                                         : NINGUNO;
}

int32_t TCuadroPGA::EntidadColumna(int columna) const {
  const TListaPGA& l = Lista(tipoColumna);
  return columna >= 1 && columna <= l.Cuenta()
             ? l.entradas[static_cast<std::size_t>(columna - 1)].id
             : NINGUNO;
}

std::string TCuadroPGA::AbrevFila(int fila) const {
  return AbrevModelo(tipoFila, EntidadFila(fila));
}

std::string TCuadroPGA::AbrevColumna(int columna) const {
  return AbrevModelo(tipoColumna, EntidadColumna(columna));
}

std::string TCuadroPGA::TextoCelda(int fila, int columna) const {
  if (fila <= 0 && columna <= 0) return {};
  if (fila <= 0) return AbrevColumna(columna);
  // Row headings show the text read from the table, while column headings go through the model's
  // record.
  if (columna <= 0) {
    const TListaPGA& l = Lista(tipoFila);
    return fila <= l.Cuenta() ? l.entradas[static_cast<std::size_t>(fila - 1)].abrev
                              : std::string();
  }
  const int32_t i = AsigDeCelda(fila, columna);
  if (!LineaUsada(i)) return {};
  const TTipoPGA t = Tercera();
  const TListaPGA& l = Lista(t);
  // The third entity is searched by id in its list; a line whose entity is not listed leaves the
  // text empty although the cell does hold a line.
  const int p = Posicion(l, IdDeLinea(LineasAsig[i], t));
  return p < 0 ? std::string() : l.entradas[static_cast<std::size_t>(p)].abrev;
}

// A line's own abbreviations win over the model's, so counting and cycling keep following the
// shown line's texts when the two differ.
void TCuadroPGA::AbrevsCelda(int fila, int columna, std::string& deFila,
                             std::string& deColumna) const {
  const int32_t i = AsigDeCelda(fila, columna);
  if (LineaUsada(i)) {
    deFila = AbrevLinea(LineasAsig[i], tipoFila);
    deColumna = AbrevLinea(LineasAsig[i], tipoColumna);
  } else {
    deFila = AbrevFila(fila);
    deColumna = AbrevColumna(columna);
  }
}

int TCuadroPGA::LineasDeCelda(int fila, int columna) const {
  if (!Dentro(fila, columna) || !LineasAsig) return 0;
  std::string f, c;
  AbrevsCelda(fila, columna, f, c);
  int n = 0;
  for (int32_t i = 0; i < NumLineas && i < MaxLineas; ++i)
    if (LineasAsig[i].Id != NINGUNO && AbrevLinea(LineasAsig[i], tipoFila) == f &&
        AbrevLinea(LineasAsig[i], tipoColumna) == c)
      ++n;
  return n;
}

// The active cell's line, and lines of its connection, are inverted; otherwise the connection's
// colours apply, then those of the subject. The grey and yellow pair is set last and overrides all
// of these for the remembered cell.
TColoresPGA TCuadroPGA::ColoresCelda(int fila, int columna, int filaActiva,
                                     int columnaActiva) const {
  TColoresPGA r{FondoPGA, Negro};
  const int32_t i = AsigDeCelda(fila, columna);
  if (LineaUsada(i)) {
    const TLineaAsig& l = LineasAsig[i];
    const int32_t activa = AsigDeCelda(filaActiva, columnaActiva);
    const bool conex = l.NCon >= 1 && l.NCon < MaxConexiones;
    const bool mismaConex = conex && LineaUsada(activa) && LineasAsig[activa].NCon == l.NCon;
    if (i == activa || mismaConex) {
      r = {Negro, Blanco};
    } else if (conex && Conexiones) {
      r = {static_cast<uint32_t>(Conexiones[l.NCon].ColorFondo),
           static_cast<uint32_t>(Conexiones[l.NCon].ColorFuente)};
    } else if (NomAsig) {
      const int32_t n = BuscarNomAsig(l.Asig, -1);
      if (n >= 0 && n < MaxNomAsig)
        r = {static_cast<uint32_t>(NomAsig[n].ColorFondo),
             static_cast<uint32_t>(NomAsig[n].ColorFuente)};
    }
  }
  if (fila == filaRecordada && columna == columnaRecordada) {
    const int n = LineasDeCelda(fila, columna);
    // Signals that the cell has more lines than it shows: two or more matching lines, or a single
    // one while the cell shows none, as after NuevaAsig.
    if (n > 1 || (n == 1 && i == NINGUNO)) r = {Rgb(128, 128, 128), Rgb(255, 255, 0)};
  }
  return r;
}

TCeldaPGA TCuadroPGA::Celda(int fila, int columna) const {
  TCeldaPGA c;
  c.fila = Dentro(fila, columna) ? fila : 0;
  c.columna = Dentro(fila, columna) ? columna : 0;
  c.linea = AsigDeCelda(fila, columna);
  c.tipoFila = tipoFila;
  c.tipoColumna = tipoColumna;
  c.abrevFila = AbrevFila(fila);
  c.abrevColumna = AbrevColumna(columna);
  return c;
}

TPanelPGA TCuadroPGA::Panel(int fila, int columna) const {
  TPanelPGA p;
  const int32_t i = AsigDeCelda(fila, columna);
  if (!LineaUsada(i)) {
    auto poner = [&p](TTipoPGA t, const std::string& abrev) {
      (t == TTipoPGA::Profesor ? p.prof : t == TTipoPGA::Grupo ? p.grup : p.asig) = abrev;
    };
    if (EntidadColumna(columna) >= 0 && EntidadColumna(columna) < INDETERMINADO)
      poner(tipoColumna, AbrevColumna(columna));
    if (EntidadFila(fila) >= 0 && EntidadFila(fila) < INDETERMINADO)
      poner(tipoFila, AbrevFila(fila));
    return p;
  }
  const TLineaAsig& l = LineasAsig[i];
  p.vacia = false;
  p.asig = plat::TextoCampo(l.Asig);
  p.prof = plat::TextoCampo(l.Prof);
  p.grup = plat::TextoCampo(l.Grup);
  p.aula = plat::TextoCampo(l.Aula[0]);
  p.activ = plat::TextoCampo(l.Activ);
  p.nalum = std::to_string(l.NAlum);
  p.nhoras = plat::TextoCampo(l.NHoras);
  p.sesi = plat::TextoCampo(l.Sesi);
  p.edificio = l.Edificio ? std::string(1, l.Edificio) : std::string();
  p.tipo = l.Tipo ? std::string(1, l.Tipo) : std::string();
  p.ncon = Numero(l.NCon);
  p.nconflex = Numero(l.NConFlex);
  p.nivelcon = Numero(l.NivelCon);
  p.sesicon = plat::TextoCampo(l.SesiCon);
  return p;
}

void TCuadroPGA::OtraAsigCelda(int fila, int columna) {
  if (!Dentro(fila, columna) || !LineasAsig) return;
  std::string f, c;
  AbrevsCelda(fila, columna, f, c);
  const int32_t actual = AsigDeCelda(fila, columna);
  const int32_t n = std::min<int32_t>(NumLineas, MaxLineas);
  // The search starts after the current line and wraps: with n = 5 and actual = 1 it visits 2, 3,
  // 4, 0 and then 1, which is skipped.
  const int32_t inicio = actual == NINGUNO ? 0 : actual + 1;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t i = (inicio + k) % n;
    if (i == actual || LineasAsig[i].Id == NINGUNO) continue;
    if (AbrevLinea(LineasAsig[i], tipoFila) == f && AbrevLinea(LineasAsig[i], tipoColumna) == c) {
      PonerAsigEnCelda(i, fila, columna);
      return;
    }
  }
  // With no other match the cell goes empty, so for a single line repeated calls can alternate
  // between that line and none.
  PonerAsigEnCelda(NINGUNO, fila, columna);
}

// Empties the map entry only; the line stays in the model. The next ConfirmarPanel with a third
// entity then creates a new line instead of overwriting the old one.
bool TCuadroPGA::NuevaAsig() {
  if (AsigDeCelda(filaRecordada, columnaRecordada) == NINGUNO) return false;
  PonerAsigEnCelda(NINGUNO, filaRecordada, columnaRecordada);
  return true;
}

// Writes both abbreviations and both ids, since refilling the map goes by id and OtraAsigCelda by
// text. The cell map itself is left to the caller.
void TCuadroPGA::ColocarEnCelda(int32_t linea, int fila, int columna) {
  if (!LineasAsig || linea < 0 || linea >= MaxLineas) return;
  TLineaAsig& l = LineasAsig[linea];
  PonerAbrevLinea(l, tipoColumna, AbrevColumna(columna));
  PonerAbrevLinea(l, tipoFila, AbrevFila(fila));
  // The line shows where it was put until the names are resolved again.
  PonerIdLinea(l, tipoColumna, EntidadColumna(columna));
  PonerIdLinea(l, tipoFila, EntidadFila(fila));
}

// Runs in two stages: an empty cell first gets a line if terceraEntidad names its third entity,
// then the panel's fields are copied into the line. The asig, prof and grup texts of the panel are
// not read.
bool TCuadroPGA::ConfirmarPanel(int fila, int columna, const TPanelPGA& p) {
  if (!Dentro(fila, columna) || !LineasAsig) return true;
  int32_t i = AsigDeCelda(fila, columna);
  if (i == NINGUNO && terceraEntidad.empty()) {
    PonerAsigEnCelda(NINGUNO, fila, columna);
    return true;
  }
  if (i == NINGUNO) {
    i = PrimeraLineaLibre();
    // Nothing has been written yet, and terceraEntidad is kept, so the same commit can be tried
    // again.
    if (i < 0) return false;
    // Without this the new line would lie past the end of the scans, and LineaUsada would reject
    // it.
    if (NumLineas <= i) NumLineas = i + 1;
    TLineaAsig& l = LineasAsig[i];
    LiberarLineaModelo(l);
    std::memset(l.Marcas, '.', sizeof l.Marcas);
    l.Tipo = ' ';
    l.Id = i;
    ColocarEnCelda(i, fila, columna);
    PonerAbrevLinea(l, Tercera(), terceraEntidad);
    PonerIdLinea(l, Tercera(), BuscarPorTipo(Tercera(), terceraEntidad));
    terceraEntidad.clear();
    PonerAsigEnCelda(i, fila, columna);
  }
  TLineaAsig& l = LineasAsig[i];
  plat::CopiarCampo(l.Aula[0], p.aula);
  plat::CopiarCampo(l.Activ, p.activ);
  // Text without digits counts as 0 and large values are limited: "40000" is stored as 32767.
  l.NAlum = static_cast<int16_t>(std::clamp(std::atol(p.nalum.c_str()), -32768L, 32767L));
  plat::CopiarCampo(l.NHoras, p.nhoras);
  plat::CopiarCampo(l.Sesi, p.sesi);
  l.Tipo = Primero(p.tipo);
  l.Edificio = Primero(p.edificio);
  l.NCon = NumeroCampo(p.ncon);
  l.NConFlex = NumeroCampo(p.nconflex);
  l.NivelCon = NumeroCampo(p.nivelcon);
  plat::CopiarCampo(l.SesiCon, p.sesicon);
  return true;
}

// The order matters: the line is copied and its slot released before OtraAsigCelda looks for a
// successor for the origin cell, or it could choose the moved line again. The copy is then put
// back and given its new row and column.
bool TCuadroPGA::Soltar(int fila, int columna) {
  std::memset(&bufferArrastre, 0, sizeof bufferArrastre);
  if (!Dentro(fila, columna) || !LineasAsig) return false;
  if (fila == filaOrigen && columna == columnaOrigen) return false;
  const int32_t origen = AsigDeCelda(filaOrigen, columnaOrigen);
  if (!LineaUsada(origen)) return false;
  bufferArrastre = LineasAsig[origen];
  LiberarLineaModelo(LineasAsig[origen]);
  PonerAsigEnCelda(NINGUNO, filaOrigen, columnaOrigen);
  OtraAsigCelda(filaOrigen, columnaOrigen);
  // The moved line keeps its slot, not the first free one: the timetable's
  // sessions name the slot, and the rebuild keeps a line's lessons only
  // for the line in it.
  LineasAsig[origen] = bufferArrastre;
  ColocarEnCelda(origen, fila, columna);
  terceraEntidad.clear();
  PonerAsigEnCelda(origen, fila, columna);
  return true;
}

// Refusing the kind the columns show keeps the two kinds distinct. With groups in columns, Grupo
// is refused here and tipoFila stays as it was.
bool TCuadroPGA::ElegirFilas(TTipoPGA t) {
  if (t == tipoColumna) return false;
  tipoFila = t;
  return true;
}

bool TCuadroPGA::ElegirColumnas(TTipoPGA t) {
  if (t == tipoFila) return false;
  tipoColumna = t;
  return true;
}
