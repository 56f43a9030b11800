/*
 * Reads a stored combination record and prepares what a change viewer shows of it: the entities
 * touched, the table rows, the costs, and the content and colour of each cell in the small
 * timetables. Registro turns a record number into a pointer, or null when there is none, and
 * callers then return empty results. Movimientos walks the moves, and RecorrerAnillo widens each
 * to its whole ring. The timetable itself is not changed: ContenidoPosicion starts from the
 * occupation grid and lays the answer of SesionEnCelda over it.
 */
#include "generator/VistaCambios.h"

#include <algorithm>
#include <cstdio>

#include "generator/Comun.h"
#include "generator/VerCamb.h"
#include "model/Globales.h"
#include "model/Mensajes.h"
#include "platform/text/Texto.h"

using namespace gen;

namespace {

const TCombinacion* Registro(int32_t r) {
  if (!Combinaciones || r < 0 || r >= NumCombinacionesStore) return nullptr;
  return &Combinaciones[r];
}

// The stored count is clamped, so a negative or oversized value cannot lead a loop outside the
// array.
int NumMovimientos(const TCombinacion& c) { return std::clamp(c.NumMovimientos, 0, MaxMovimientos); }

// Calls f(move) for the moves of a record up to the first of session -1,
// skipping free texts and sessions out of range.
template <class F>
void Movimientos(int32_t registro, F&& f) {
  const TCombinacion* c = Registro(registro);
  if (!c) return;
  for (int i = 0; i < NumMovimientos(*c); ++i) {
    const TMovimiento& m = c->Movimientos[i];
    if (m.Sesion == -1) return;
    if (m.Sesion == SESION_TEXTO_LIBRE || !SesOk(m.Sesion)) continue;
    f(m);
  }
}

// Ids from INDETERMINADO upward are special values, not entities, so they are refused even if the
// array were large enough.
bool EnRango(int32_t x, int capacidad) { return x >= 0 && x < capacidad && x < INDETERMINADO; }

// The entities the viewer names for a ring member: assigned, else own, else resolved.
int32_t ProfVista(const TSesion& s) {
  // An assigned teacher up to 29997 settles the matter: if it lies beyond the array the answer is
  // -1, with no fall back to the session's own teacher.
  if (s.ProfAsignado >= 0 && s.ProfAsignado <= 29997) return EnRango(s.ProfAsignado, MaxProfes) ? s.ProfAsignado : -1;
  if (EnRango(s.Prof, MaxProfes)) return s.Prof;
  if (EnRango(s.ProfElegido, MaxProfes)) return s.ProfElegido;
  return -1;
}
int32_t GrupoVista(const TSesion& s) {
  if (EnRango(s.GrupoAsignado, MaxGrupos)) return s.GrupoAsignado;
  if (EnRango(s.Grupo, MaxGrupos)) return s.Grupo;
  return -1;
}
int32_t AulaVista(const TSesion& s) {
  if (EnRango(s.AulaAsignada, MaxAulas)) return s.AulaAsignada;
  if (EnRango(s.Aula, MaxAulas)) return s.Aula;
  if (EnRango(s.AulaElegida, MaxAulas)) return s.AulaElegida;
  return -1;
}

// A member belongs to a teacher by its own or resolved teacher, to a group
// by its group, to a classroom by its own or resolved classroom.
bool Pertenece(const TSesion& s, int tipo, int32_t e) {
  // Unset fields can be negative too, so a negative entity is refused before it could match them.
  if (e < 0) return false;
  switch (tipo) {
    case VISTA_PROF: return s.Prof == e || s.ProfElegido == e || s.ProfAsignado == e;
    case VISTA_GRUPO: return s.Grupo == e || s.GrupoAsignado == e;
    case VISTA_AULA: return s.Aula == e || s.AulaElegida == e || s.AulaAsignada == e;
  }
  return false;
}

// The positions a member occupies when its ring starts at `slot`.
bool Cubre(const TSesion& s, int32_t slot, int32_t pos) {
  // A move with no old or no new position covers nothing on that side.
  if (slot < 0) return false;
  const int32_t inicio = InicioDesplazado(s, slot);
  // Duration counts positions from the member's own start: start 10 and duration 3 cover 10, 11
  // and 12. A duration of 0 still covers one.
  return pos >= inicio && pos < inicio + std::max<int>(s.Duracion, 1);
}

std::string Abrev(const TEntidad* arr, int32_t id) {
  if (!arr || id < 0) return {};
  return std::string(plat::TextoCampo(arr[id].Abrev));
}

std::string AbrevAsig(const TSesion& s) {
  if (!NomAsig || s.Asig < 0 || s.Asig >= MaxNomAsig) return {};
  return std::string(plat::TextoCampo(NomAsig[s.Asig].Abrev));
}

std::string Posicion(int32_t slot) {
  const int porDia = PorDia();
  if (slot < 0 || porDia <= 0) return {};
  const char* dia = NombreDiaCambios ? NombreDiaCambios(slot / porDia) : nullptr;
  char b[48];
  // Position 26 with 12 a day gives the name of day 2 followed by "(2.0)"; without a name only the
  // part in brackets remains.
  std::snprintf(b, sizeof b, "(%1.1f)", ((slot % porDia) + 2) / 2.0);
  return (dia ? std::string(dia) : std::string()) + b;
}

std::string Numero(const char* formato, double v) {
  char b[48];
  std::snprintf(b, sizeof b, formato, v);
  return b;
}

const TEntidad* Arreglo(int tipo) {
  return tipo == VISTA_PROF ? Profes : tipo == VISTA_GRUPO ? Grupos : tipo == VISTA_AULA ? Aulas : nullptr;
}
int Capacidad(int tipo) {
  return tipo == VISTA_PROF ? MaxProfes : tipo == VISTA_GRUPO ? MaxGrupos : MaxAulas;
}

}  // namespace

TEntidadesCambio EntidadesCambio(int32_t registro) {
  TEntidadesCambio e;
  // Keeps each list sorted and free of duplicates, which the binary search relies on.
  auto anadir = [](std::vector<int32_t>& v, int32_t x) {
    if (x < 0) return;
    auto it = std::lower_bound(v.begin(), v.end(), x);
    if (it != v.end() && *it == x) return;
    // In a full list ending in 240, id 300 is ignored, while a new id 7 pushes 240 out. The
    // insertion point is searched again because removing the last element may invalidate it.
    if (static_cast<int>(v.size()) >= MaxMiniHorarios) {
      // Only the first hundred in ascending order are shown.
      if (x > v.back()) return;
      v.pop_back();
      it = std::lower_bound(v.begin(), v.end(), x);
    }
    v.insert(it, x);
  };
  Movimientos(registro, [&](const TMovimiento& m) {
    RecorrerAnillo(m.Sesion, [&](int32_t x) {
      const TSesion& s = Sesiones[x];
      anadir(e.Profes, ProfVista(s));
      anadir(e.Grupos, GrupoVista(s));
      anadir(e.Aulas, AulaVista(s));
      return true;
    });
  });
  return e;
}

std::string TituloMiniHorario(int tipo, int32_t entidad) {
  const TEntidad* arr = Arreglo(tipo);
  if (!arr || entidad < 0 || entidad >= Capacidad(tipo)) return {};
  const TEntidad& x = arr[entidad];
  if (tipo == VISTA_PROF)
    return " (" + std::string(plat::TextoCampo(x.Abrev)) + ")-" +
           std::string(plat::TextoCampo(x.Nombre));
  return " " + std::string(plat::TextoCampo(x.Abrev));
}

TFilaCambio CabeceraCambios() {
  char b[64];
  // One buffer serves all the titles; the brace list is evaluated left to right, so each text is
  // in the row before the next call.
  return {Traducir("SNum", "Nº", b),       Traducir("SAsig", "Asig", b),
          Traducir("SGrup", "Grup", b),     Traducir("SProf", "Prof", b),
          Traducir("SAula", "Aula", b),     Traducir("SSes", "Ses", b),
          Traducir("STip", "Tip", b),       Traducir("SConex", "Conex", b),
          Traducir("SOrigen", "Origen", b), Traducir("SDestino", "Destino", b)};
}

std::vector<TFilaCambio> FilasCambio(int32_t registro) {
  std::vector<TFilaCambio> filas;
  const TCombinacion* c = Registro(registro);
  if (!c) return filas;
  const int u = 2 - (MediasHoras ? 1 : 0);
  for (int i = 0; i < NumMovimientos(*c); ++i) {
    const TMovimiento& m = c->Movimientos[i];
    // An entry of session -1 is skipped here and the walk goes on, whereas Movimientos stops at
    // it.
    if (m.Sesion < 0 || m.Sesion == SESION_TEXTO_LIBRE || !SesOk(m.Sesion)) continue;
    RecorrerAnillo(m.Sesion, [&](int32_t x) {
      const TSesion& s = Sesiones[x];
      // One row per real lesson: fillers and the later parts of a lesson add none.
      if (!EsReal(s) || s.PosicionLeccion > 0) return true;
      TFilaCambio f;
      char n[16];
      std::snprintf(n, sizeof n, "%3d", static_cast<int>(filas.size() + 1));
      f[0] = n;
      f[1] = AbrevAsig(s);
      f[2] = Abrev(Grupos, GrupoVista(s));
      f[3] = Abrev(Profes, ProfVista(s));
      f[4] = Abrev(Aulas, AulaVista(s));
      // A duration longer than one unit is used as it is; otherwise the length comes from the
      // width of the lesson. Without half hours u is 2, so width 3 at position 0 gives 6, shown as
      // "3.0". With half hours u is 1, and duration 3 shows "1.5".
      const int v = s.Duracion > u ? s.Duracion : (s.AnchoLeccion - s.PosicionLeccion) * u;
      if (v > 0) f[5] = Numero("%1.1f", v / 2.0);
      if (s.Tipo != 0) f[6] = std::string(1, s.Tipo);
      const int32_t ncon = LineasAsig ? LineasAsig[s.Linea].NCon : NINGUNO;
      if (ncon != NINGUNO) f[7] = std::to_string(ncon);
      // Origin and destination belong to the move, so all rows of a ring show the same pair,
      // without any offset of the member.
      f[8] = Posicion(m.PosAnterior);
      f[9] = Posicion(m.PosNueva);
      filas.push_back(std::move(f));
      return true;
    });
  }
  return filas;
}

TCostesCambio CostesCambio(int32_t registro) {
  TCostesCambio t;
  const TCombinacion* c = Registro(registro);
  if (!c) return t;
  const double huecos = c->Coste[COSTE_HUECOS];
  t.Huecos = Numero("%.1f", huecos);
  // A school with no teachers has no mean.
  t.Media = Numero("%.2f", NumProfes > 0 ? huecos / NumProfes : 0.0);
  t.Prohibidas = Numero("%.1f", c->Coste[COSTE_PROHIBIDAS]);
  t.NoPreferidas = Numero("%.1f", c->Coste[COSTE_NO_PREFERIDAS]);
  t.Ponderacion = Numero("%.1f", c->Coste[COSTE_PONDERACION]);
  t.Alternancia = Numero("%.1f", c->Coste[COSTE_ALTERNANCIA]);
  t.Total = Numero("%.1f", c->Total);
  return t;
}

// Tells what the change does to one cell of an entity: a session index when a member arrives, -2
// when one only leaves, and -1 when the cell is untouched. An arrival outweighs a departure,
// whichever move comes first.
int32_t SesionEnCelda(int32_t registro, int tipo, int32_t entidad, int32_t pos) {
  int32_t r = -1;
  bool hallada = false;
  Movimientos(registro, [&](const TMovimiento& m) {
    // Movimientos cannot be stopped from inside, so the flag makes the remaining moves do nothing
    // and the first arrival stands.
    if (hallada) return;
    RecorrerAnillo(m.Sesion, [&](int32_t x) {
      const TSesion& s = Sesiones[x];
      if (!EsReal(s) || !Pertenece(s, tipo, entidad)) return true;
      if (Cubre(s, m.PosAnterior, pos)) r = -2;
      if (Cubre(s, m.PosNueva, pos)) {
        r = x;
        hallada = true;
        return false;
      }
      return true;
    });
  });
  return r;
}

// Unlike SesionEnCelda, goes through all the moves and joins both marks, so a cell that one
// session leaves and another enters carries the two.
int MarcaCambio(int32_t registro, int tipo, int32_t entidad, int32_t pos) {
  int marca = 0;
  Movimientos(registro, [&](const TMovimiento& m) {
    RecorrerAnillo(m.Sesion, [&](int32_t x) {
      const TSesion& s = Sesiones[x];
      if (!EsReal(s) || !Pertenece(s, tipo, entidad)) return true;
      if (Cubre(s, m.PosAnterior, pos)) marca |= CAMBIO_ORIGEN;
      if (Cubre(s, m.PosNueva, pos)) marca |= CAMBIO_DESTINO;
      return true;
    });
  });
  return marca;
}

plat::TColor ColorCambio(int marca, plat::TColor propio) {
  // Other bits are masked out first; with neither mark the cell keeps its own colour.
  switch (marca & (CAMBIO_ORIGEN | CAMBIO_DESTINO)) {
    case CAMBIO_ORIGEN | CAMBIO_DESTINO: return plat::clYellow;
    case CAMBIO_ORIGEN: return plat::clLime;
    case CAMBIO_DESTINO: return plat::clAqua;
  }
  return propio;
}

TContenidoPosicion ContenidoPosicion(int32_t registro, int tipo, int32_t entidad, int32_t pos) {
  TContenidoPosicion c;
  const TEntidad* arr = Arreglo(tipo);
  if (!arr || entidad < 0 || entidad >= Capacidad(tipo) || pos < 0 || pos >= PosicionesSemana)
    return c;
  c.Marca = arr[entidad].Marcas[pos];
  // The second layer is consulted only when the first is empty.
  int32_t ocupante = Capa(arr, entidad, 0)[pos];
  if (ocupante < 0) ocupante = Capa(arr, entidad, 1)[pos];
  // The change takes precedence over the grid: an arriving session replaces the occupant, and -2
  // empties the cell even though the grid still holds the old one.
  const int32_t cambio = SesionEnCelda(registro, tipo, entidad, pos);
  if (cambio >= 0) ocupante = cambio;
  else if (cambio == -2) ocupante = -1;
  if (!SesOk(ocupante)) ocupante = -1;
  c.Sesion = ocupante;
  // A free text shows only in a cell without a session, cut to the first four characters of its
  // first line.
  if (ocupante < 0) {
    for (int i = 0; TextosLibres && i < MaxTextosLibres; ++i) {
      const TTextoLibre& t = TextosLibres[i];
      if (t.Posicion != pos) continue;
      const int32_t suyo = tipo == VISTA_PROF ? t.Prof : tipo == VISTA_GRUPO ? t.Grupo : t.Aula;
      if (suyo != entidad) continue;
      c.Texto = std::string(plat::TextoCampo(t.Lineas[0]).substr(0, 4));
      c.TextoLibre = true;
      break;
    }
    return c;
  }
  // The subject of the ring member that belongs to the entity.
  int32_t miembro = ocupante;
  // The occupant may be a ring member of another entity, so the ring is searched for the one
  // belonging here. If none does, the occupant's own subject is shown.
  RecorrerAnillo(ocupante, [&](int32_t x) {
    if (EsReal(Sesiones[x]) && Pertenece(Sesiones[x], tipo, entidad)) {
      miembro = x;
      return false;
    }
    return true;
  });
  c.Texto = AbrevAsig(Sesiones[miembro]);
  return c;
}

TMedidasMiniHorario MedidasMiniHorario() {
  TMedidasMiniHorario m{};
  m.AnchoColumna = 32;
  m.AnchoColumna0 = 18;
  m.AltoFila0 = 16;
  m.AltoFila = MediasHoras ? 24 : 12;
  // Five days give 5 * 32 + 28 = 188 wide. Six hours give 13 * 6 + 21 = 99 high, or 171 with half
  // hours.
  m.Ancho = NumDias * 32 + 28;
  m.Alto = 13 * NumHoras + 21 + (MediasHoras ? 12 * NumHoras : 0);
  return m;
}

TLugarMiniHorario LugarMiniHorario(int k, int anchoPagina, const TMedidasMiniHorario& m) {
  // At least one per row, which also keeps the divisions below from dividing by 0 on a narrow
  // page. A page 800 wide with timetables of 188 by 99 fits 780 / 198 = 3, so k = 4 falls in row
  // 1, column 1, and yields 139, 198 and 121.
  const int n = std::max(1, (anchoPagina - 20) / (m.Ancho + 10));
  const int fila = k / n, columna = k % n;
  return {fila * (m.Alto + 20) + 20, columna * (m.Ancho + 5) + 5, fila * (m.Alto + 20) + 2};
}

int ResultadoVerCambios(int modo, int resultadoModal, int pagina) {
  // Result 1 accepts the page shown, and mode 2 marks that by the sign: page 200 returns -200.
  // Other positive results pass through unchanged.
  if (resultadoModal == 1) return modo == 2 ? -pagina : pagina;
  // Closing the window is "No poner".
  return resultadoModal > 0 ? resultadoModal : 2;
}
