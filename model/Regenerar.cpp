#include "model/Regenerar.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <tuple>
#include <utility>

#include "model/Anillo.h"
#include "model/CacheBusqueda.h"
#include "model/Cadenas.h"
#include "model/Colocar.h"
#include "model/Comentarios.h"
#include "model/CondicionesCambiadas.h"
#include "model/DeshacerGeneracion.h"
#include "model/Globales.h"
#include "model/MarcasBusqueda.h"
#include "model/MarcasCambiadas.h"
#include "model/Marcos.h"
#include "model/Memoria.h"
#include "model/Mensajes.h"
#include "model/NumerarSinComprobaciones.h"
#include "model/Organizar.h"
#include "model/Preferencias.h"
#include "model/Probar.h"
#include "model/SupresionDeshacer.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"

std::function<void(const std::vector<int32_t>&)> SesionesQuitadasRegenerar;
std::vector<int32_t> SesionesQuitadasFundir;

namespace {

bool g_fallarMemoria = false;

// Line slots freed since the sessions were built: -1, or the mark of a
// line set aside that may come back to its slot; 0 a slot not freed.
std::vector<int64_t> g_suprimidas;
int64_t g_ultimaApartada = 0;
bool Suprimida(int32_t l) {
  return l >= 0 && l < static_cast<int32_t>(g_suprimidas.size()) && g_suprimidas[l];
}

bool EsReal(const TSesion& s) { return s.Linea >= 0 && s.Linea < MaxLineas; }

// An entity id below 29998 naming a record in use.
bool Vivo(int32_t id, const TEntidad* arr, int capacidad) {
  return arr && id >= 0 && id < capacidad && id < INDETERMINADO && arr[id].Id >= 0 &&
         arr[id].Id < capacidad;
}

int32_t GrupoEf(const TSesion& s) {
  if (Vivo(s.GrupoAsignado, Grupos, MaxGrupos)) return s.GrupoAsignado;
  return Vivo(s.Grupo, Grupos, MaxGrupos) ? s.Grupo : -1;
}
int32_t ProfEf(const TSesion& s) {
  if (Vivo(s.ProfAsignado, Profes, MaxProfes)) return s.ProfAsignado;
  if (Vivo(s.Prof, Profes, MaxProfes)) return s.Prof;
  return s.Prof == INDETERMINADO && Vivo(s.ProfElegido, Profes, MaxProfes) ? s.ProfElegido : -1;
}
int32_t AulaEf(const TSesion& s) {
  if (Vivo(s.AulaAsignada, Aulas, MaxAulas)) return s.AulaAsignada;
  if (Vivo(s.Aula, Aulas, MaxAulas)) return s.Aula;
  return s.Aula == INDETERMINADO && Vivo(s.AulaElegida, Aulas, MaxAulas) ? s.AulaElegida : -1;
}

int MarcoDe(const TSesion& s) { return s.Marco < NumMarcos ? s.Marco : 0; }
int Unidad() { return MediasHoras ? 1 : 2; }
bool Placeholder(const TSesion& s) { return s.Linea == NINGUNO; }
bool ConConexion(const TSesion& s) { return s.NCon >= 1 && s.NCon < MaxConexiones; }
bool Vale(int v, int pasada) { return pasada == 1 ? v == 15 : v != 0; }

// Which line of the new table each old line continues. A line continues
// itself while its slot was not freed. A line that is gone (deleted, or
// without sessions now) may continue as a line that is new (no old session
// names it, or its slot was freed), one to one: the same line taken out and
// put back, in its slot or another, as it was or with another teacher or
// classroom (the same subject and group), as a line typed over would keep
// its hours. Any other carrying across lines would hand a lesson to a line
// it does not belong to.
struct Correspondencia {
  bool lista = false;
  std::vector<char> ida, nueva;  // by old line, by new line
  std::vector<int32_t> aNueva, deVieja;

  void Preparar(const std::vector<TSesion>& viejas) {
    std::vector<char> conViejas(MaxLineas, 0), conNuevas(MaxLineas, 0);
    for (const TSesion& o : viejas)
      if (EsReal(o)) conViejas[o.Linea] = 1;
    for (int32_t t = 0; t <= UltimaSesion; ++t)
      if (EsReal(Sesiones[t])) conNuevas[Sesiones[t].Linea] = 1;
    ida.assign(MaxLineas, 0);
    nueva.assign(MaxLineas, 0);
    for (int32_t l = 0; l < MaxLineas; ++l) {
      ida[l] = Suprimida(l) || !conNuevas[l];
      nueva[l] = Suprimida(l) || !conViejas[l];
    }
    aNueva.assign(MaxLineas, -1);
    deVieja.assign(MaxLineas, -1);
    lista = true;
  }
  void Olvidar() {
    lista = false;
    ida.clear();
    nueva.clear();
    aNueva.clear();
    deVieja.clear();
  }
  static bool Propia(int32_t vieja, int32_t nuevaLinea) {
    return vieja == nuevaLinea && !Suprimida(vieja);
  }
  // Old line → new line pairs chosen for the ring being matched, not yet
  // recorded.
  using Pares = std::vector<std::pair<int32_t, int32_t>>;
  // Whether old record o may be carried to new record t (match value v).
  bool Admite(const TSesion& t, const TSesion& o, int v, const Pares& pares) const {
    if (!EsReal(t)) return true;
    const int32_t m = t.Linea;
    // An empty cell of a connection filled by a new line.
    if (!EsReal(o)) return nueva[m] != 0;
    const int32_t l = o.Linea;
    if (Propia(l, m)) return true;
    if ((v & 3) != 3 || !ida[l] || !nueva[m]) return false;
    int32_t a = aNueva[l], d = deVieja[m];
    for (const auto& [pl, pm] : pares) {
      if (pl == l && a < 0) a = pm;
      if (pm == m && d < 0) d = pl;
    }
    return (a < 0 || a == m) && (d < 0 || d == l);
  }
  static void Anotar(const TSesion& t, const TSesion& o, Pares& pares) {
    if (EsReal(t) && EsReal(o) && !Propia(o.Linea, t.Linea)) pares.emplace_back(o.Linea, t.Linea);
  }
  void Llevada(const TSesion& t, const TSesion& o) {
    if (!lista || !EsReal(t) || !EsReal(o) || Propia(o.Linea, t.Linea)) return;
    aNueva[o.Linea] = t.Linea;
    deVieja[t.Linea] = o.Linea;
  }
  // The new line that holds old line l's lessons now; -1 when it is gone.
  int32_t Destino(int32_t l) const {
    if (aNueva[l] >= 0) return aNueva[l];
    return ida[l] ? -1 : l;
  }
};
Correspondencia g_lineas;

// Everything a failed rebuild must give back.
struct Estado {
  std::vector<TSesion> sesiones;
  std::vector<int32_t> profes, grupos, aulas;
  std::vector<TDatosLinea> lineas;
  std::vector<uint8_t> tomados;
  std::vector<THistoriaDeshacer> historia;
  int32_t ultima = 0, cargada = 0, modificada = 0, actual = -1, textoActual = -1,
          textoEditado = -1, editada = -1;

  void Tomar() {
    sesiones.assign(Sesiones, Sesiones + MaxSesiones);
    profes.assign(OcupacionProfes, OcupacionProfes + std::size_t{MaxProfes} * NumMarcos * PosicionesSemana);
    grupos.assign(OcupacionGrupos, OcupacionGrupos + std::size_t{MaxGrupos} * NumMarcos * PosicionesSemana);
    aulas.assign(OcupacionAulas, OcupacionAulas + std::size_t{MaxAulas} * CapasAula * PosicionesSemana);
    if (DatosLineas) lineas.assign(DatosLineas, DatosLineas + MaxLineas);
    else lineas.clear();
    tomados.resize(std::size_t{MaxAsigProf + ReservaExtra} * 10);
    for (int i = 0; i < MaxAsigProf + ReservaExtra; ++i)
      std::memcpy(&tomados[std::size_t(i) * 10], FilasAsigProf[i].GruposTomados, 10);
    if (HistoriaDeshacer) historia.assign(HistoriaDeshacer, HistoriaDeshacer + 1);
    else historia.clear();
    ultima = UltimaSesion;
    cargada = SolucionCargada;
    modificada = SolucionModificada;
    actual = SesionActual;
    textoActual = TextoActual;
    textoEditado = TextoEditado;
    editada = SesionEditada;
  }
  void Devolver() const {
    std::copy(sesiones.begin(), sesiones.end(), Sesiones);
    std::copy(profes.begin(), profes.end(), OcupacionProfes);
    std::copy(grupos.begin(), grupos.end(), OcupacionGrupos);
    std::copy(aulas.begin(), aulas.end(), OcupacionAulas);
    if (DatosLineas && !lineas.empty()) std::copy(lineas.begin(), lineas.end(), DatosLineas);
    for (int i = 0; i < MaxAsigProf + ReservaExtra; ++i)
      std::memcpy(FilasAsigProf[i].GruposTomados, &tomados[std::size_t(i) * 10], 10);
    if (HistoriaDeshacer && !historia.empty()) {
      *HistoriaDeshacer = historia[0];
      const THistoriaDeshacer& h = *HistoriaDeshacer;
      plat::ui().BotonesDeshacer(h.Posicion >= 1, h.Posicion >= 0 && h.Posicion < h.SiguientePaso - 1);
    }
    UltimaSesion = ultima;
    SolucionCargada = cargada;
    SolucionModificada = modificada;
    SesionActual = actual;
    TextoActual = textoActual;
    TextoEditado = textoEditado;
    SesionEditada = editada;
  }
};

// Size of the old ring that starts at i: session building lets a ring's
// first record point to its last.
int TamAnillo(const std::vector<TSesion>& viejas, int32_t i) {
  const int64_t n = int64_t{viejas[i].Siguiente} - i + 1;
  if (n < 1 || n > UltimaSesion || i + n > static_cast<int64_t>(viejas.size())) return 1;
  return static_cast<int>(n);
}

// Size and smallest index of the new ring through c; size 0 when it does
// not close within 1,000 steps.
void RecorrerNuevo(int32_t c, int& tam, int32_t& menor) {
  tam = 0;
  menor = c;
  int32_t x = c;
  for (int k = 0; k < 1000; ++k) {
    ++tam;
    menor = std::min(menor, x);
    x = Sesiones[x].Siguiente;
    if (x == c) return;
    if (x < 0 || x > UltimaSesion) break;
  }
  tam = 0;
}

// How well a new record continues an old one: the same subject line first,
// then the most attributes equal. 0 when the match value refuses it.
int Afinidad(int valor, const TSesion& t, const TSesion& o) {
  if (valor == 0) return 0;
  return (t.Linea == o.Linea ? 8 : 0) + std::popcount(static_cast<unsigned>(valor & 15)) + 1;
}

// Each old member, in old order, takes the free one of the records
// [base, base + n) that continues it best (the first of equals). Fills
// nuevas/origen, the smallest match value in `minimo`, and adds the
// members' affinities to `afinidad`; false when some old member finds none.
template <class Comparar>
bool Emparejar(const std::vector<TSesion>& viejas, int32_t o0, int n, int32_t base, int pasada,
               Comparar comparar, std::vector<int32_t>& nuevas, std::vector<int>& origen,
               int& minimo, int& afinidad) {
  nuevas.assign(n, -1);
  origen.assign(n, -1);
  minimo = 15;
  afinidad = 0;
  Correspondencia::Pares pares;
  for (int h = 0; h < n; ++h) {
    int mejor = -1, mejorAfinidad = 0, mejorValor = 0;
    for (int j = 0; j < n; ++j) {
      if (origen[j] >= 0) continue;
      const int v = comparar(Sesiones[base + j], viejas[o0 + h]);
      if (!Vale(v, pasada) || !g_lineas.Admite(Sesiones[base + j], viejas[o0 + h], v, pares))
        continue;
      const int a = Afinidad(v, Sesiones[base + j], viejas[o0 + h]);
      if (a > mejorAfinidad) mejor = j, mejorAfinidad = a, mejorValor = v;
    }
    if (mejor < 0) return false;
    Correspondencia::Anotar(Sesiones[base + mejor], viejas[o0 + h], pares);
    nuevas[mejor] = base + mejor;
    origen[mejor] = h;
    minimo = std::min(minimo, mejorValor);
    afinidad += mejorAfinidad;
  }
  return true;
}

// The best of the candidate rings, the first of equals; a candidate that
// cannot be bettered ends the search.
struct Mejor {
  int valor = 0, afinidad = 0;
  std::vector<int32_t> nuevas;
  std::vector<int> origen;
  // True when the search may stop.
  bool Proponer(int v, int a, int maxima, std::vector<int32_t>& n, std::vector<int>& o) {
    if (a > afinidad) {
      valor = v;
      afinidad = a;
      nuevas.swap(n);
      origen.swap(o);
    }
    return afinidad >= maxima;
  }
  int Dar(std::vector<int32_t>& n, std::vector<int>& o) {
    n.swap(nuevas);
    o.swap(origen);
    return valor;
  }
};

constexpr int kAfinidadMaxima = 8 + 4 + 1;

int BuscarEstandar(const std::vector<TSesion>& viejas, int32_t o0, int n, int pasada,
                   std::vector<int32_t>& nuevas, std::vector<int>& origen) {
  Mejor mejor;
  for (int32_t c = 0; c <= UltimaSesion; ++c) {
    if (Sesiones[c].MarcaRegenera || !Vale(CompararSesiones(Sesiones[c], viejas[o0]), pasada))
      continue;
    int tam;
    int32_t menor;
    RecorrerNuevo(c, tam, menor);
    if (tam != n || menor + n - 1 > UltimaSesion) continue;
    int minimo = 0, afinidad = 0;
    if (Emparejar(viejas, o0, n, menor, pasada, CompararSesiones, nuevas, origen, minimo, afinidad) &&
        mejor.Proponer(minimo, afinidad, kAfinidadMaxima * n, nuevas, origen))
      break;
  }
  return mejor.Dar(nuevas, origen);
}

int BuscarSesionesEditadas(const std::vector<TSesion>& viejas, int32_t o0, int n, int pasada,
                           std::vector<int32_t>& nuevas, std::vector<int>& origen) {
  Mejor mejor;
  for (int32_t c = 0; c + n - 1 <= UltimaSesion; ++c) {
    if (Sesiones[c].MarcaRegenera ||
        !Vale(CompararSesionesEditadas(Sesiones[c], viejas[o0]), pasada))
      continue;
    int minimo = 0, afinidad = 0;
    // The smallest value, as for any ring: only a ring whose every member
    // matched exactly kept its data, and such a ring wins a clash with one
    // whose data changed (the last member alone may be the unchanged one).
    if (Emparejar(viejas, o0, n, c, pasada, CompararSesionesEditadas, nuevas, origen, minimo, afinidad) &&
        mejor.Proponer(minimo, afinidad, kAfinidadMaxima * n, nuevas, origen))
      break;
  }
  return mejor.Dar(nuevas, origen);
}

// Files before 'E' keep one record per lesson with its whole length, where
// the sessions are now one record per unit. A ring without a connection is
// matched lesson by lesson: each old member takes a new lesson (the unit
// that starts it and the units after it, as many as its width) whose units
// all match the old member. A connection ring is matched unit by unit, and
// only when no old member is longer than a unit.
int BuscarSesionesNuevasAntiguo(const std::vector<TSesion>& viejas, int32_t o0, int n,
                                int pasada, std::vector<int32_t>& nuevas,
                                std::vector<int>& origen) {
  const TSesion& primero = viejas[o0];
  if (ConConexion(primero)) {
    for (int h = 0; h < n; ++h)
      if (viejas[o0 + h].Duracion > Unidad()) return 0;
    for (int32_t c = 0; c <= UltimaSesion; ++c) {
      if (Sesiones[c].MarcaRegenera ||
          !Vale(CompararSesionesAntiguo(Sesiones[c], primero), pasada))
        continue;
      int tam;
      int32_t menor;
      RecorrerNuevo(c, tam, menor);
      if (tam != n || menor + n - 1 > UltimaSesion) continue;
      bool libre = true;  // the whole new ring still unplaced
      for (int j = 0; j < n && libre; ++j) libre = Sesiones[menor + j].Posicion < 0;
      if (!libre) continue;
      int minimo = 0, afinidad = 0;
      if (Emparejar(viejas, o0, n, menor, pasada, CompararSesionesAntiguo, nuevas, origen, minimo, afinidad))
        return minimo;
    }
    return 0;
  }
  for (int32_t c = 0; c <= UltimaSesion; ++c) {
    if (Sesiones[c].MarcaRegenera || Sesiones[c].PosicionLeccion != 0 ||
        !Vale(CompararSesionesAntiguo(Sesiones[c], primero), pasada))
      continue;
    int tam;
    int32_t menor;
    RecorrerNuevo(c, tam, menor);
    if (tam < 1 || menor + tam - 1 > UltimaSesion) continue;
    nuevas.assign(tam, -1);
    origen.assign(tam, -1);
    int minimo = 15;
    bool todos = true;
    Correspondencia::Pares pares;
    for (int h = 0; h < n && todos; ++h) {
      todos = false;
      for (int j = 0; j < tam && !todos; ++j) {
        const TSesion& t = Sesiones[menor + j];
        if (origen[j] >= 0 || t.PosicionLeccion != 0) continue;
        const int ancho = std::max<int>(1, t.AnchoLeccion);
        if (j + ancho > tam) continue;
        int peor = 15;
        for (int k = 0; k < ancho && peor; ++k) {
          const TSesion& u = Sesiones[menor + j + k];
          const int v = origen[j + k] >= 0 || u.PosicionLeccion != k
                            ? 0
                            : CompararSesionesAntiguo(u, viejas[o0 + h]);
          peor = Vale(v, pasada) && g_lineas.Admite(u, viejas[o0 + h], v, pares)
                     ? std::min(peor, v)
                     : 0;
        }
        if (!peor) continue;
        Correspondencia::Anotar(t, viejas[o0 + h], pares);
        for (int k = 0; k < ancho; ++k) {
          nuevas[j + k] = menor + j + k;
          origen[j + k] = h;
        }
        minimo = std::min(minimo, peor);
        todos = true;
      }
    }
    if (todos) return minimo;
  }
  return 0;
}

// Enters placed session t in its group's, teacher's and classroom's grids.
// While carrying over (`comprobar` false) a group or teacher cell simply
// becomes t, as the clash sweeps that follow settle any clash; when the
// grids are rebuilt at the end (`comprobar` true) a cell held by another
// ring refuses it. False: the ring must go (no classroom layer left, a
// refused cell, or a lesson that leaves its day or the week).
bool EntrarEnRejillas(int32_t t, bool comprobar) {
  TSesion& m = Sesiones[t];
  const int porDia = PosicionesPorDia();
  const int32_t inicio = m.Posicion;
  if (inicio < 0 || porDia <= 0) return true;
  if (inicio + m.Duracion > PosicionesEnUso() ||
      (m.Duracion > 0 && (inicio + m.Duracion - 1) / porDia != inicio / porDia))
    return false;
  const int marco = MarcoDe(m);
  const int32_t g = GrupoEf(m), p = ProfEf(m), a = AulaEf(m);
  const int k = a >= 0 ? CapacidadAula(Aulas[a].Marcas, inicio, m.Duracion) : 0;
  auto simple = [&](int32_t* celda) {
    if (comprobar && *celda != VACIO && *celda != t && !MismaConexion(t, *celda)) return false;
    *celda = t;
    return true;
  };
  for (int b = 0; b < m.Duracion; ++b) {
    const int32_t pos = inicio + b;
    if (g >= 0 && !simple(Ocupacion(&Grupos[g]) + marco * PosicionesSemana + pos)) return false;
    if (p >= 0 && !simple(Ocupacion(&Profes[p]) + marco * PosicionesSemana + pos)) return false;
    if (a < 0) continue;
    int32_t* rejilla = Ocupacion(&Aulas[a]);
    auto capa = [&](int l) -> int32_t& { return rejilla[l * PosicionesSemana + pos]; };
    auto delAnillo = [&](int32_t x) { return x == t || (x >= 0 && MismaConexion(t, x)); };
    if (!UsarMarcos) {
      if (k == 0) continue;  // a prohibited classroom holds nothing
      if (k == 1) {
        if (!simple(&capa(0))) return false;
        continue;
      }
      bool puesto = false;
      for (int l = 0; l < k && l < CapasAula && !puesto; ++l) {
        if (delAnillo(capa(l))) puesto = true;
        else if (capa(l) == VACIO) capa(l) = t, puesto = true;
      }
      if (!puesto) return false;
      continue;
    }
    const int q = pos % porDia;
    bool puesto = false;
    if (SolapeMarcos[0][1][q][q] == 0) {
      int cuenta[NumMarcos] = {0, 0};
      for (int l = 0; l < CapasAula; ++l)
        if (capa(l) >= 0 && capa(l) < MaxSesiones) ++cuenta[MarcoDe(Sesiones[capa(l)])];
      for (int l = 0; l < CapasAula && !puesto; ++l) {
        if (delAnillo(capa(l))) puesto = true;
        else if (capa(l) == VACIO && cuenta[marco] < k) capa(l) = t, puesto = true;
      }
    } else {
      for (int l = 0; l < k && l < CapasAula; ++l) {
        const int32_t x = capa(l);
        if (delAnillo(x)) {
          puesto = true;
          break;
        }
        if (x >= 0 && !SolapaEnHora(t, pos, x)) break;
        if (x == VACIO) {
          capa(l) = t;
          puesto = true;
          break;
        }
      }
    }
    if (!puesto) return false;
  }
  return true;
}

// Rebuilds the links of the new ring in the building pattern: the first
// record points to the last, every other one to the one before it.
void EnlazarComoNuevo(const std::vector<int32_t>& nuevas) {
  const int n = static_cast<int>(nuevas.size());
  for (int32_t x : nuevas)
    if (x < 0) return;
  for (int h = 0; h < n; ++h) Sesiones[nuevas[h]].Siguiente = nuevas[h == 0 ? n - 1 : h - 1];
}

// Carries old record o over to new record t; false when the slot it would
// get lies outside the week.
bool Llevar(const TSesion& o, TSesion& t, const std::vector<int32_t>& nuevas) {
  const bool nuevo = VersionArchivo >= 'E';
  if (!EsReal(t)) {
    t.PuestaAMano = o.PuestaAMano;
    if (o.PuestaAMano) EnlazarComoNuevo(nuevas);
    return true;
  }
  t.Posicion = o.Posicion;
  t.Marco = o.Marco;
  t.Flags = o.Flags;
  t.ProfElegido = o.ProfElegido;
  t.ProfElegidoPrevio = o.ProfElegidoPrevio;
  t.AulaElegida = o.AulaElegida;
  t.AulaElegidaPrevia = o.AulaElegidaPrevia;
  t.GrupoAsignado = o.GrupoAsignado;
  t.ProfAsignado = o.ProfAsignado;
  t.AulaAsignada = o.AulaAsignada;
  if (nuevo) {
    if (o.PuestaAMano) EnlazarComoNuevo(nuevas);
    t.IdBloque = o.IdBloque;
    t.PosicionLeccion = o.PosicionLeccion;
    t.AnchoLeccion = o.AnchoLeccion;
    t.PuestaAMano = o.PuestaAMano;
    t.ColumnaBloque = o.ColumnaBloque;
    if (ConConexion(t))
      if (TCeldaConexion* c = CeldaConexion(t.NCon, t.FilaMatriz, t.ColumnaMatriz)) {
        c->PosLeccion = t.PosicionLeccion;
        c->AnchoLeccion = t.AnchoLeccion;
      }
  } else if (o.Duracion > Unidad() && t.Posicion >= 0) {
    t.Posicion += t.PosicionLeccion * Unidad();
  }
  if (t.Posicion < 0 || t.Posicion >= PosicionesEnUso()) {
    t.Posicion = -1;
    t.Flags = 0;
    return false;
  }
  return true;
}

void QuitarAnillo(int32_t s) { QuitarSesion(s); }

// Rings carried over by an exact match: their data did not change.
std::vector<char> g_exacto;
bool Exacta(int32_t s) { return s >= 0 && s < static_cast<int32_t>(g_exacto.size()) && g_exacto[s]; }

// The ring to remove when x (of p's ring) and y (of N's ring) clash: the
// one whose data changed yields to one whose data did not; else as ever.
int32_t Perdedora(int32_t p, int32_t n, int32_t x, int32_t y) {
  if (Exacta(p) != Exacta(n)) return Exacta(p) ? n : p;
  if (!ConConexion(Sesiones[y])) return n;
  if (!ConConexion(Sesiones[x])) return p;
  return n;
}

template <class F>
void PorAnillo(int32_t s, F f) {
  int32_t x = s;
  for (int k = 0; k <= UltimaSesion; ++k) {
    if (!f(x)) return;
    x = Sesiones[x].Siguiente;
    if (x == s || x < 0 || x > UltimaSesion) return;
  }
}

bool Colocada(int32_t s) { return EsReal(Sesiones[s]) && Sesiones[s].Posicion >= 0; }

// Sessions of different connections.
void PrimerBarrido() {
  // The half hours each placed ring spans, first to last: rings that do not
  // meet in time cannot clash, and walking both rings for every pair made
  // the sweep grow with the square of the ring sizes (half-hour units).
  std::vector<std::pair<int32_t, int32_t>> tramo(static_cast<std::size_t>(UltimaSesion + 1), {0, 0});
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    int32_t desde = INT32_MAX, hasta = INT32_MIN;
    PorAnillo(s, [&](int32_t x) {
      if (Colocada(x)) {
        desde = std::min(desde, Sesiones[x].Posicion);
        hasta = std::max(hasta, Sesiones[x].Posicion + std::max<int32_t>(Sesiones[x].Duracion, 1));
      }
      return true;
    });
    if (desde < hasta) tramo[static_cast<std::size_t>(s)] = {desde, hasta};
  }
  // Two time frameworks meet by their clock times, not their positions.
  const auto seTocan = [&tramo](int32_t a, int32_t b) {
    if (UsarMarcos) return true;
    const auto &x = tramo[static_cast<std::size_t>(a)], &y = tramo[static_cast<std::size_t>(b)];
    return x.first < y.second && y.first < x.second;
  };
  for (int32_t p = 0; p <= UltimaSesion; ++p) {
    for (int32_t n = p + 1; n <= UltimaSesion && Colocada(p); ++n) {
      if (!Colocada(n) || Sesiones[n].NCon == Sesiones[p].NCon) continue;
      if (Sesiones[n].Linea == Sesiones[p].Linea) {
        if (SesionesSolapadas(p, n)) QuitarAnillo(Exacta(n) && !Exacta(p) ? p : n);
        continue;
      }
      if (!seTocan(p, n) || MismaConexion(p, n)) continue;
      int32_t quitar = -1;
      PorAnillo(p, [&](int32_t x) {
        PorAnillo(n, [&](int32_t y) {
          if (!Colocada(x) || !Colocada(y) || !SesionesSolapadas(x, y)) return true;
          const TSesion &sx = Sesiones[x], &sy = Sesiones[y];
          bool choque = false;
          if (GrupoEf(sx) >= 0 && GrupoEf(sx) == GrupoEf(sy)) choque = true;
          else if (ProfEf(sx) >= 0 && ProfEf(sx) == ProfEf(sy)) choque = true;
          else if (const int32_t a = AulaEf(sx); a >= 0 && a == AulaEf(sy)) {
            const int k = CapacidadAula(Aulas[a].Marcas, sx.Posicion, sx.Duracion);
            // Rings in the room with x (a ring takes one place whatever its
            // members there), x's own not.
            std::vector<int32_t> contados;
            for (int32_t r = 0; r <= n; ++r) {
              if (r == x || !Colocada(r) || AulaEf(Sesiones[r]) != a || MismaConexion(x, r) ||
                  !SesionesSolapadas(x, r))
                continue;
              if (std::none_of(contados.begin(), contados.end(),
                               [r](int32_t c) { return MismaConexion(c, r); }))
                contados.push_back(r);
            }
            choque = static_cast<int>(contados.size()) + 1 > k;
          }
          if (choque) quitar = Perdedora(p, n, x, y);
          return !choque;
        });
        return quitar < 0;
      });
      if (quitar >= 0) {
        QuitarAnillo(quitar);
        break;
      }
    }
  }
}

// Groups and teachers of any two rings.
void SegundoBarrido() {
  for (int32_t p = 0; p <= UltimaSesion; ++p) {
    for (int32_t n = p + 1; n <= UltimaSesion && Colocada(p); ++n) {
      if (!Colocada(n) || !SesionesSolapadas(p, n) || MismaConexion(p, n)) continue;
      const TSesion &sp = Sesiones[p], &sn = Sesiones[n];
      if ((GrupoEf(sp) >= 0 && GrupoEf(sp) == GrupoEf(sn)) ||
          (ProfEf(sp) >= 0 && ProfEf(sp) == ProfEf(sn)))
        QuitarAnillo(Perdedora(p, n, p, n));
    }
  }
}

int32_t ProfPropio(const TSesion& s) {
  if (Vivo(s.Prof, Profes, MaxProfes)) return s.Prof;
  return Vivo(s.ProfElegido, Profes, MaxProfes) ? s.ProfElegido : -1;
}

// Two teachers of one connection column given the same chosen classroom.
void BarridoAulasCompartidas() {
  for (int32_t p = 0; p <= UltimaSesion; ++p) {
    if (!Colocada(p)) continue;
    const int32_t pp = ProfPropio(Sesiones[p]);
    if (pp < 0) continue;
    int32_t v = Sesiones[p].Siguiente;
    for (int k = 0; k <= UltimaSesion && v != p && v >= 0 && v <= UltimaSesion;
         ++k, v = Sesiones[v].Siguiente) {
      const TSesion& sv = Sesiones[v];
      const int32_t pv = ProfPropio(sv);
      if (pv < 0) continue;
      if (Vivo(sv.AulaElegida, Aulas, MaxAulas) && sv.AulaElegida == Sesiones[p].AulaElegida &&
          pv != pp && sv.ColumnaMatriz == Sesiones[p].ColumnaMatriz) {
        QuitarAnillo(p);
        PorAnillo(p, [](int32_t x) {
          if (EsReal(Sesiones[x])) Sesiones[x].AulaElegida = NINGUNO;
          return true;
        });
        break;
      }
    }
  }
}

// A ring that does not close within 201 steps is cut into rings of one.
void ComprobarAnillos() {
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    int32_t x = Sesiones[s].Siguiente;
    bool cierra = false;
    for (int k = 0; k < 201 && !cierra; ++k) {
      if (x == s) cierra = true;
      else if (x < 0 || x > UltimaSesion) break;
      else x = Sesiones[x].Siguiente;
    }
    if (cierra) continue;
    TSesion& m = Sesiones[s];
    m.Siguiente = s;
    m.PosicionLeccion = 0;
    m.AnchoLeccion = 1;
    m.IdBloque = static_cast<int16_t>(NINGUNO);
    m.PuestaAMano = 1;
  }
}

// Every placed ring entered again from empty grids, those whose data did
// not change first; a ring that can no longer be entered is removed.
void RehacerRejillas() {
  VaciarRejillas();
  for (int vuelta = 0; vuelta < 2; ++vuelta)
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      if (Exacta(s) == (vuelta == 0) && Colocada(s) && !EntrarEnRejillas(s, true)) QuitarAnillo(s);
}

// A placed lesson that must stand in one of several classrooms and has none
// (its line was given alternatives since, or the room it held is gone)
// takes one free there, as placing chooses; with none free its ring goes,
// and is listed.
void ElegirAulasQueFaltan() {
  std::vector<int32_t> lista(MaxAulasPosibles, -1);
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    TSesion& m = Sesiones[s];
    if (!Colocada(s) || m.Aula != INDETERMINADO || AulaEf(m) >= 0) continue;
    const int32_t n = AulasPosibles(&m, m.Posicion, std::max<int>(m.Duracion, 1), lista.data());
    int32_t elegida = -1;
    for (int32_t k = 0; k < n && k < MaxAulasPosibles && elegida < 0; ++k)
      if (Vivo(lista[k], Aulas, MaxAulas)) elegida = lista[k];
    if (elegida >= 0) {
      m.AulaElegida = elegida;
      if (EntrarEnRejillas(s, true)) continue;
      m.AulaElegida = NINGUNO;
    }
    QuitarAnillo(s);
  }
}

// A changed ring carried onto a mark that forbids it (its group's, teacher's,
// classroom's or line's) goes, unless its old group, teacher and classroom
// stood on such a mark there too: that was the user's choice, not the change.
void QuitarEnMarcaProhibida(const std::vector<TSesion>& viejas,
                            const std::vector<int32_t>& origenDe) {
  for (int32_t t = 0; t <= UltimaSesion; ++t) {
    if (!Colocada(t) || Exacta(t) || origenDe[t] < 0 || !UnidadEnMarcaProhibida(Sesiones[t]))
      continue;
    const TSesion& o = viejas[origenDe[t]];
    TSesion antes = Sesiones[t];
    antes.Grupo = o.Grupo;
    antes.Prof = o.Prof;
    antes.Aula = o.Aula;
    if (!UnidadEnMarcaProhibida(antes)) QuitarAnillo(t);
  }
}

// New lessons placed before and unplaced now, each once by its first unit
// (its text names the whole lesson; with half hours on a lesson of an hour
// is two units): line by line, as many half hours as the line had placed
// before (those the caller took out counting as placed) less those it has
// placed now, taken from its unplaced lessons, those that were given an old
// placement first. An old line is counted in the new line that continues
// it; a deleted line's lessons went with it.
std::vector<int32_t> SesionesPerdidas(const std::vector<TSesion>& viejas,
                                      const std::vector<int32_t>& origenDe,
                                      const std::vector<char>& quitadaAntes) {
  std::vector<int64_t> faltan(MaxLineas, 0);
  for (std::size_t o = 0; o < viejas.size(); ++o) {
    const TSesion& v = viejas[o];
    if (!EsReal(v) || (v.Posicion < 0 && !quitadaAntes[o])) continue;
    if (const int32_t l = g_lineas.Destino(v.Linea); l >= 0) faltan[l] += std::max<int>(v.Duracion, 1);
  }
  for (int32_t t = 0; t <= UltimaSesion; ++t)
    if (Colocada(t)) faltan[Sesiones[t].Linea] -= std::max<int>(Sesiones[t].Duracion, 1);
  // The half hours of the lesson whose first unit is t: its line's units in
  // its ring (a lesson of several units is a ring of its own, or a row of a
  // connection's block).
  const auto medias = [](int32_t t) {
    int64_t n = 0;
    RecorrerAnillo(t, [&n, t](int32_t x) {
      if (Sesiones[x].Linea == Sesiones[t].Linea) n += std::max<int>(Sesiones[x].Duracion, 1);
    }, UltimaSesion);
    return std::max<int64_t>(n, 1);
  };
  std::vector<int32_t> perdidas;
  for (int vuelta = 0; vuelta < 2; ++vuelta)
    for (int32_t t = 0; t <= UltimaSesion; ++t) {
      const TSesion& m = Sesiones[t];
      if (!EsReal(m) || m.Posicion >= 0 || m.PosicionLeccion != 0 || (origenDe[t] >= 0) != (vuelta == 0) ||
          faltan[m.Linea] <= 0)
        continue;
      faltan[m.Linea] -= medias(t);
      perdidas.push_back(t);
    }
  std::sort(perdidas.begin(), perdidas.end());
  return perdidas;
}

// The connection rings whose size changed (a line of the connection
// deleted, or one put back): the lessons of the lines still there keep
// their starts, and those of a line new to the ring take the ring's block
// start, as the ring stood. A ring is carried whole or not at all; hand-
// edited rings are left to the passes before.
void LlevarAnillosCambiados(std::vector<TSesion>& viejas, std::vector<int32_t>& continua,
                            std::vector<int32_t>& origenDe) {
  const int32_t numViejas = static_cast<int32_t>(viejas.size());
  const int u = Unidad();
  std::vector<int32_t> nuevas;
  for (int32_t i = 0; i < numViejas;) {
    const TSesion& o = viejas[i];
    if (o.MarcaRegenera || (EsReal(o) && o.Posicion < 0)) {
      ++i;
      continue;
    }
    const int n = TamAnillo(viejas, i);
    const int32_t o0 = i;
    i += n;
    if (!ConConexion(o)) continue;
    int32_t inicio = -1;
    bool libre = true;
    for (int h = 0; h < n && libre; ++h) {
      const TSesion& v = viejas[o0 + h];
      libre = !v.MarcaRegenera && !v.PuestaAMano && v.NCon == o.NCon;
      if (EsReal(v) && v.Posicion >= 0 && inicio < 0)
        inicio = v.Posicion - (v.ColumnaBloque + v.PosicionLeccion) * u;
    }
    if (!libre || inicio < 0) continue;
    // A new ring of the connection, unplaced, of another size, that holds
    // a lesson continuing one of the old ring's.
    for (int32_t c = 0; c <= UltimaSesion; ++c) {
      const TSesion& t0 = Sesiones[c];
      if (t0.MarcaRegenera || !EsReal(t0) || t0.Posicion >= 0 || t0.NCon != o.NCon) continue;
      int tam;
      int32_t menor;
      RecorrerNuevo(c, tam, menor);
      if (tam < 1 || tam == n || menor + tam - 1 > UltimaSesion) continue;
      nuevas.assign(static_cast<std::size_t>(tam), -1);
      std::vector<int> origen(static_cast<std::size_t>(tam), -1);
      bool vale = true;
      int parejas = 0;
      for (int h = 0; h < n && vale; ++h) {
        const TSesion& v = viejas[o0 + h];
        if (!EsReal(v)) continue;
        const int32_t destino = g_lineas.Destino(v.Linea);
        // The line deleted: its lesson goes with it.
        if (destino < 0) continue;
        int mejor = -1;
        for (int j = 0; j < tam && mejor < 0; ++j) {
          const TSesion& t = Sesiones[menor + j];
          if (origen[static_cast<std::size_t>(j)] < 0 && !t.MarcaRegenera && EsReal(t) && t.Posicion < 0 &&
              t.Linea == destino && CompararSesiones(t, v) != 0)
            mejor = j;
        }
        if (mejor < 0) {
          vale = false;
          break;
        }
        origen[static_cast<std::size_t>(mejor)] = h;
        ++parejas;
      }
      // Every other lesson of the new ring is of a line the old one did
      // not hold: one put back or added to the connection.
      for (int j = 0; j < tam && vale; ++j) {
        const TSesion& t = Sesiones[menor + j];
        nuevas[static_cast<std::size_t>(j)] = menor + j;
        if (origen[static_cast<std::size_t>(j)] >= 0 || !EsReal(t)) continue;
        vale = t.Posicion < 0 && !t.MarcaRegenera;
        for (int h = 0; h < n && vale; ++h)
          vale = !EsReal(viejas[o0 + h]) || g_lineas.Destino(viejas[o0 + h].Linea) != t.Linea;
      }
      if (!vale || parejas == 0) continue;
      bool fuera = false;
      for (int j = 0; j < tam; ++j) {
        const int32_t t = menor + j;
        Sesiones[t].MarcaRegenera = 1;
        const int h = origen[static_cast<std::size_t>(j)];
        if (!EsReal(Sesiones[t])) continue;
        if (h >= 0) {
          TSesion& vieja = viejas[o0 + h];
          continua[static_cast<std::size_t>(o0 + h)] = t;
          if (!Llevar(vieja, Sesiones[t], nuevas)) {
            fuera = true;
            continue;
          }
          vieja.MarcaRegenera = 1;
          g_lineas.Llevada(Sesiones[t], vieja);
          origenDe[t] = o0 + h;
        } else {
          TSesion& m = Sesiones[t];
          m.Posicion = inicio + (m.ColumnaBloque + m.PosicionLeccion) * u;
          if (m.Posicion < 0 || m.Posicion >= PosicionesEnUso()) {
            m.Posicion = -1;
            fuera = true;
            continue;
          }
        }
        g_exacto[t] = 0;
        if (!EntrarEnRejillas(t, false)) fuera = true;
      }
      if (fuera)
        for (int j = 0; j < tam; ++j)
          if (Colocada(menor + j)) {
            QuitarAnillo(menor + j);
            break;
          }
      break;
    }
  }
}

// A placed lesson of several classrooms carried over in one its line no
// longer names (its classrooms changed) stands in none: ElegirAulasQueFaltan
// gives it one of its line's free at its hours, as placing would, or takes
// it out, and the loss is listed. Left there, the classroom's timetable
// would show a class the user took out of it, and an undo would offer it.
void SoltarAulasAjenas() {
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (EnAulaAjena(Sesiones[s])) Sesiones[s].AulaElegida = NINGUNO;
}

// The old records not carried over (unplaced ones: nothing to carry) given
// the new unplaced record of the same line, length and place in its lesson
// that no other old record continues. It keeps the classroom chosen for it
// while the line still offers that one: a hand change taken back puts the
// lesson in it again.
void ContinuarSueltas(const std::vector<TSesion>& viejas, std::vector<int32_t>& continua) {
  std::vector<char> tomada(static_cast<std::size_t>(UltimaSesion + 1), 0);
  for (int32_t t : continua)
    if (t >= 0 && t <= UltimaSesion) tomada[static_cast<std::size_t>(t)] = 1;
  using TClave = std::tuple<int32_t, int32_t, int32_t>;
  std::map<TClave, std::vector<int32_t>> libres;
  for (int32_t t = UltimaSesion; t >= 0; --t) {
    const TSesion& m = Sesiones[t];
    if (!tomada[static_cast<std::size_t>(t)] && EsReal(m) && m.Posicion < 0)
      libres[{m.Linea, m.Duracion, m.PosicionLeccion}].push_back(t);
  }
  for (std::size_t o = 0; o < viejas.size(); ++o) {
    const TSesion& v = viejas[o];
    if (continua[o] >= 0 || !EsReal(v)) continue;
    const int32_t l = g_lineas.Destino(v.Linea);
    if (l < 0) continue;
    auto it = libres.find({l, v.Duracion, v.PosicionLeccion});
    if (it == libres.end() || it->second.empty()) continue;
    const int32_t t = it->second.back();
    continua[o] = t;
    it->second.pop_back();
    TSesion& m = Sesiones[t];
    if (v.Aula == INDETERMINADO && m.Aula == INDETERMINADO && v.AulaElegida >= 0 &&
        v.AulaElegida < INDETERMINADO && AulaDeLinea(m.Linea, v.AulaElegida))
      m.AulaElegida = v.AulaElegida;
  }
}

// Sessions built in one unit read in the other (half hours switched on or
// off since they were built): the old copy is laid out again as if it had
// been built in the new unit, every lesson at the starts it had, so that
// matching carries it over like any unchanged lesson. Each converted record
// names the old records it comes from.
struct TCambioUnidad {
  bool hecho = false;
  std::vector<std::array<int32_t, 2>> fuentes;  // converted -> old records (-1 none)
  std::vector<int32_t> destino;                 // old record -> converted one

  // The unit the old copy was built in: 0 when it is the present one, or
  // not one unit throughout (old files keep a record per lesson).
  static int UnidadVieja(const std::vector<TSesion>& viejas) {
    if (VersionArchivo < 'E') return 0;
    bool una = false, dos = false;
    for (const TSesion& o : viejas) {
      if (!EsReal(o)) continue;
      if (o.Duracion == 1) una = true;
      else if (o.Duracion == 2) dos = true;
      else return 0;
    }
    if (una == dos) return 0;
    const int u = una ? 1 : 2;
    return u == Unidad() ? 0 : u;
  }

  // A fresh lesson number above every one the copy and the new table use.
  static int16_t SiguienteBloque(const std::vector<TSesion>& viejas) {
    int32_t mayor = -1;
    for (const TSesion& o : viejas)
      if (o.IdBloque >= 0 && o.IdBloque < INDETERMINADO) mayor = std::max<int32_t>(mayor, o.IdBloque);
    for (int32_t t = 0; t <= UltimaSesion; ++t)
      if (Sesiones[t].IdBloque >= 0 && Sesiones[t].IdBloque < INDETERMINADO)
        mayor = std::max<int32_t>(mayor, Sesiones[t].IdBloque);
    return static_cast<int16_t>(mayor + 1);
  }

  void Convertir(std::vector<TSesion>& viejas) {
    const int uViejo = UnidadVieja(viejas);
    if (!uViejo) return;
    const int32_t num = static_cast<int32_t>(viejas.size());
    int32_t bloque = SiguienteBloque(viejas);
    std::vector<TSesion> nuevas;
    nuevas.reserve(uViejo == 2 ? 2 * viejas.size() + 100 : viejas.size() + 100);
    fuentes.clear();
    destino.assign(viejas.size(), -1);
    const auto anadir = [&](const TSesion& s, int32_t a, int32_t b) {
      nuevas.push_back(s);
      nuevas.back().MarcaRegenera = 0;
      fuentes.push_back({a, b});
      for (int32_t o : {a, b})
        if (o >= 0 && destino[o] < 0) destino[o] = static_cast<int32_t>(nuevas.size()) - 1;
    };
    // Rings in building order: the first record points to the last.
    const auto enlazar = [&](std::size_t desde) {
      const int32_t d = static_cast<int32_t>(desde), n = static_cast<int32_t>(nuevas.size()) - d;
      for (int32_t h = 0; h < n; ++h) nuevas[d + h].Siguiente = d + (h == 0 ? n - 1 : h - 1);
    };
    for (int32_t i = 0; i < num;) {
      // The ring's size in the old copy itself: halves are twice as many
      // records as the table being built has.
      const int64_t tam = int64_t{viejas[i].Siguiente} - i + 1;
      const int n = tam < 1 || i + tam > num ? 1 : static_cast<int>(tam);
      const std::size_t desde = nuevas.size();
      if (uViejo == 2) {
        // Each hour becomes its two halves.
        for (int h = 0; h < n; ++h) {
          const TSesion& o = viejas[i + h];
          const bool sola = o.IdBloque < 0 || o.IdBloque >= INDETERMINADO;
          const int16_t id = EsReal(o) && sola && bloque < INDETERMINADO ? bloque++ : o.IdBloque;
          for (int j = 0; j < 2; ++j) {
            TSesion m = o;
            if (EsReal(o)) {
              m.Duracion = static_cast<uint8_t>(std::max(1, o.Duracion / 2));
              if (o.Posicion >= 0) m.Posicion = o.Posicion + j;
              m.IdBloque = id;
            }
            m.PosicionLeccion = static_cast<int16_t>(2 * std::max<int>(0, o.PosicionLeccion) + j);
            m.AnchoLeccion = static_cast<int16_t>(2 * std::max<int>(1, o.AnchoLeccion));
            m.ColumnaBloque = static_cast<int16_t>(2 * o.ColumnaBloque);
            m.ColumnaMatriz = static_cast<uint8_t>(2 * o.ColumnaMatriz + j);
            anadir(m, i + h, -1);
          }
        }
      } else {
        // The two halves of each hour become one record, where they pair.
        std::vector<int> pareja(n, -1);
        bool todas = true;
        for (int h = 0; h < n && todas; ++h) {
          const TSesion& x = viejas[i + h];
          if (x.ColumnaMatriz % 2 != 0) continue;
          for (int k = 0; k < n; ++k) {
            const TSesion& y = viejas[i + k];
            // An empty cell of a connection has no lesson to follow.
            if (k != h && y.Linea == x.Linea && y.FilaMatriz == x.FilaMatriz &&
                y.ColumnaMatriz == x.ColumnaMatriz + 1 &&
                (!EsReal(x) || (y.PosicionLeccion == x.PosicionLeccion + 1 &&
                                (x.Posicion < 0 || y.Posicion == x.Posicion + 1)))) {
              pareja[h] = k;
              break;
            }
          }
          todas = pareja[h] >= 0;
        }
        int emparejadas = 0;
        for (int p : pareja) emparejadas += p >= 0 ? 2 : 0;
        if (!todas || emparejadas != n) {
          // Halves that do not pair stay as they were: they match nothing
          // and their loss is reported.
          for (int h = 0; h < n; ++h) anadir(viejas[i + h], i + h, -1);
        } else {
          for (int h = 0; h < n; ++h) {
            if (pareja[h] < 0) continue;
            const TSesion &x = viejas[i + h], &y = viejas[i + pareja[h]];
            TSesion m = x;
            if (EsReal(x)) m.Duracion = static_cast<uint8_t>(x.Duracion + y.Duracion);
            m.PosicionLeccion = static_cast<int16_t>(x.PosicionLeccion / 2);
            m.AnchoLeccion = static_cast<int16_t>(std::max(1, x.AnchoLeccion / 2));
            if (EsReal(x) && m.AnchoLeccion == 1) m.IdBloque = static_cast<int16_t>(NINGUNO);
            m.ColumnaBloque = static_cast<int16_t>(x.ColumnaBloque / 2);
            m.ColumnaMatriz = static_cast<uint8_t>(x.ColumnaMatriz / 2);
            m.Flags = static_cast<uint8_t>(x.Flags | y.Flags);
            anadir(m, i + h, i + pareja[h]);
          }
        }
      }
      enlazar(desde);
      i += n;
    }
    viejas.swap(nuevas);
    hecho = true;
  }

  // What the caller named by old record, named by converted record.
  std::vector<int32_t> Quitadas(const std::vector<int32_t>& quitadas) const {
    if (!hecho) return quitadas;
    std::vector<char> marca(destino.size(), 0);
    for (int32_t o : quitadas)
      if (o >= 0 && o < static_cast<int32_t>(marca.size())) marca[o] = 1;
    std::vector<int32_t> r;
    for (std::size_t e = 0; e < fuentes.size(); ++e)
      for (int32_t o : fuentes[e])
        if (o >= 0 && marca[o]) {
          r.push_back(static_cast<int32_t>(e));
          break;
        }
    return r;
  }
  // The new record continuing each old record, from those continuing the
  // converted ones: an hour is continued by its first half, a half by the
  // hour it became.
  std::vector<int32_t> Continua(const std::vector<int32_t>& continua) const {
    if (!hecho) return continua;
    std::vector<int32_t> r(destino.size(), -1);
    for (std::size_t o = 0; o < destino.size(); ++o)
      if (destino[o] >= 0 && destino[o] < static_cast<int32_t>(continua.size())) r[o] = continua[destino[o]];
    return r;
  }
};

}  // namespace

// The undo history as it was, its sessions renamed to the records that
// continue them, so the user's hand changes stay undoable across the
// rebuild. A step naming a lesson that no longer has a record (its line
// deleted) is forgotten, with every step before it when it is in force
// (undoing those would start from a timetable the step no longer gives
// back) or every step after it when it is undone; the other steps stay.
// With `entera`, only a history every entry of which continues is put
// back.
void DevolverHistoria(const THistoriaDeshacer& copia, const std::vector<int32_t>& continua, bool entera) {
  if (!HistoriaDeshacer) return;
  THistoriaDeshacer h = copia;
  const auto renombrar = [&continua](int32_t& s) {
    if (s < 0 || s >= MaxSesiones) return true;  // a free text's entry
    if (static_cast<std::size_t>(s) >= continua.size() || continua[static_cast<std::size_t>(s)] < 0)
      return false;
    s = continua[static_cast<std::size_t>(s)];
    return true;
  };
  int32_t hasta = 0, desde = 0;
  const auto perdido = [&](int32_t paso) {
    if (paso <= h.Posicion) hasta = std::max(hasta, paso);
    else desde = desde == 0 ? paso : std::min(desde, paso);
  };
  for (TPasoDeshacer& p : h.Pasos)
    if (p.Paso >= 0 && !renombrar(p.Sesion)) perdido(p.Paso);
  for (TEleccionDeshacer& e : h.Elecciones)
    if (e.Paso > 0 && !renombrar(e.Sesion)) perdido(e.Paso);
  if (entera && (hasta > 0 || desde > 0)) return;
  OlvidarPasosFuera(h, hasta, desde);
  *HistoriaDeshacer = h;
  plat::ui().BotonesDeshacer(h.Posicion >= 1, h.Posicion >= 0 && h.Posicion < h.SiguientePaso - 1);
}

int CompararSesiones(const TSesion& t, const TSesion& o) {
  if (o.MarcaRegenera) return 0;
  if (Placeholder(t) && Placeholder(o)) return 15;
  if (t.NCon != o.NCon || t.NConFlex != o.NConFlex || t.ColumnaBloque != o.ColumnaBloque ||
      t.Duracion != o.Duracion || t.Marco != o.Marco || t.Posicion >= 0)
    return 0;
  return (t.Asig == o.Asig ? 1 : 0) + (t.Grupo == o.Grupo ? 2 : 0) + (t.Prof == o.Prof ? 4 : 0) +
         (t.Aula == o.Aula ? 8 : 0);
}

int CompararSesionesEditadas(const TSesion& t, const TSesion& o) {
  if (o.MarcaRegenera) return 0;
  if (t.NCon != o.NCon || t.NConFlex != o.NConFlex || t.FilaMatriz != o.FilaMatriz ||
      t.ColumnaMatriz != o.ColumnaMatriz || t.Posicion >= 0)
    return 0;
  return (t.Asig == o.Asig ? 1 : 0) + (t.Grupo == o.Grupo ? 2 : 0) + (t.Prof == o.Prof ? 4 : 0) +
         (t.Aula == o.Aula ? 8 : 0);
}

int CompararSesionesAntiguo(const TSesion& t, const TSesion& o) {
  if (o.MarcaRegenera) return 0;
  if (Placeholder(t) && Placeholder(o)) return 15;
  // The old record holds the whole lesson; the new unit is part of one.
  if (t.NCon != o.NCon || t.NConFlex != o.NConFlex || t.Marco != o.Marco || t.Posicion >= 0 ||
      o.Duracion != t.Duracion * std::max<int>(1, t.AnchoLeccion))
    return 0;
  return (t.Asig == o.Asig ? 1 : 0) + (t.Grupo == o.Grupo ? 2 : 0) + (t.Prof == o.Prof ? 4 : 0) +
         (t.Aula == o.Aula ? 8 : 0);
}

void LineaSuprimida(int32_t linea) {
  if (linea < 0 || linea >= MaxLineas) return;
  if (g_suprimidas.size() < static_cast<std::size_t>(MaxLineas)) g_suprimidas.resize(MaxLineas, 0);
  // A line set aside stays able to come back: a line given its slot
  // meanwhile had no sessions yet.
  if (!g_suprimidas[linea]) g_suprimidas[linea] = -1;
}

int64_t LineaApartada(int32_t linea) {
  if (linea < 0 || linea >= MaxLineas) return 0;
  // Freed before: the sessions naming the slot are not this line's.
  if (Suprimida(linea)) return 0;
  LineaSuprimida(linea);
  g_suprimidas[linea] = ++g_ultimaApartada;
  return g_ultimaApartada;
}

void LineaRepuesta(int32_t linea, int64_t marca) {
  if (marca > 0 && Suprimida(linea) && g_suprimidas[linea] == marca) g_suprimidas[linea] = 0;
}

bool LineaPorReponer(int32_t linea) { return Suprimida(linea) && g_suprimidas[linea] > 0; }

bool LineaSuprimidaPendiente(int32_t linea) { return Suprimida(linea); }

void OlvidarLineasSuprimidas() { g_suprimidas.clear(); }

std::vector<int64_t> LineasSuprimidasActuales() { return g_suprimidas; }

void DevolverLineasSuprimidas(std::vector<int64_t> suprimidas) { g_suprimidas = std::move(suprimidas); }

int BuscarSesionesNuevas(const std::vector<TSesion>& viejas, int32_t o0, int n, int pasada,
                         std::vector<int32_t>& nuevas, std::vector<int>& origen) {
  nuevas.clear();
  origen.clear();
  if (o0 < 0 || n < 1 || o0 + n > static_cast<int32_t>(viejas.size())) return 0;
  // Called on its own: the lines as the two tables show them.
  const bool propia = !g_lineas.lista;
  if (propia) g_lineas.Preparar(viejas);
  struct Olvidar {
    bool si;
    ~Olvidar() {
      if (si) g_lineas.Olvidar();
    }
  } olvidar{propia};
  int r;
  if (viejas[o0].PuestaAMano)
    r = BuscarSesionesEditadas(viejas, o0, n, pasada, nuevas, origen);
  else if (VersionArchivo < 'E')
    r = BuscarSesionesNuevasAntiguo(viejas, o0, n, pasada, nuevas, origen);
  else
    r = BuscarEstandar(viejas, o0, n, pasada, nuevas, origen);
  if (!r) {
    nuevas.clear();
    origen.clear();
  }
  return r;
}

std::vector<int32_t> LeccionesDe(const std::vector<int32_t>& unidades) {
  std::vector<int32_t> r;
  for (int32_t t : unidades) {
    if (t < 0 || t > UltimaSesion) continue;
    // The lesson's units are its line's in its ring: one ring of its own, or
    // a row of a connection's block.
    int32_t primera = t;
    if (Sesiones[t].PosicionLeccion != 0)
      RecorrerAnillo(t, [&primera, t](int32_t x) {
        if (Sesiones[x].Linea == Sesiones[t].Linea && Sesiones[x].PosicionLeccion == 0) primera = x;
      }, UltimaSesion);
    r.push_back(primera);
  }
  std::sort(r.begin(), r.end());
  r.erase(std::unique(r.begin(), r.end()), r.end());
  return r;
}

std::string TextoQuitadas(std::size_t cuantas, TMotivoQuitadas motivo) {
  switch (motivo) {
    case TMotivoQuitadas::Datos:
      Traducir("SQuitadoSes",
               "Se han quitado algunas sesiones debido a los cambios efectuados en los datos.\\n\\n");
      break;
    case TMotivoQuitadas::Ajustes:
      Traducir("SQuitadoSesAjustes",
               "Se han quitado algunas sesiones debido al cambio de los ajustes de generación: las "
               "marcas \"x\" bajo ellas ahora prohíben.\\n\\n");
      break;
    case TMotivoQuitadas::DatosYAjustes:
      Traducir("SQuitadoSesDatosAjustes",
               "Se han quitado algunas sesiones debido a los cambios efectuados en los datos y en "
               "los ajustes de generación.\\n\\n");
      break;
    case TMotivoQuitadas::Fundir:
      Traducir("SQuitadoSesFundir",
               "Se han quitado algunas sesiones que estaban colocadas en su horario: coincidían con "
               "otras en un grupo, un profesor o un aula, o caían después de la última hora del "
               "día.\\n\\n");
      break;
  }
  std::string texto = BufferMensaje;
  texto += plat::Formatear(Traducir("SNumQuitadas", "Sesiones quitadas: %s."),
                           {std::to_string(cuantas)});
  return texto;
}

namespace prueba {
void FallarMemoriaRegenerar() { g_fallarMemoria = true; }
}  // namespace prueba

int Regenerar(const std::vector<int32_t>& quitadasAntes) {
  // The search's tables describe the sessions this replaces.
  cache::Invalidar();
  // Flags move to other sessions, or come back whole from the copy.
  marcas::Desbordar();
  struct Invalidar {
    ~Invalidar() { cache::Invalidar(); }
  } invalidar;
  if (!Sesiones || !OcupacionProfes || !OcupacionGrupos || !OcupacionAulas || !FilasAsigProf)
    return 0;
  if (TitulosMensaje[0][0] == '\0') CargarTitulosMensaje();
  // The lines suppressed since, with the lessons this takes out: a step
  // each once rebuilt, waiting again when the rebuild fails.
  struct Supresiones {
    std::vector<TSupresion> v = TomarSupresionesPendientes();
    bool hecho = false;
    ~Supresiones() {
      if (!hecho) DevolverSupresionesPendientes(std::move(v));
    }
  } supresiones;
  // The state to go back to keeps its buffers from one regeneration to the
  // next: filling fresh ones page by page cost more than the copy. A
  // regeneration started while another runs has its own.
  static thread_local Estado guardado;
  static thread_local bool guardadoEnUso = false;
  Estado propio;
  Estado& antes = guardadoEnUso ? propio : guardado;
  struct Soltar {
    bool* enUso;
    ~Soltar() {
      if (enUso) *enUso = false;
    }
  } soltar{guardadoEnUso ? nullptr : &guardadoEnUso};
  guardadoEnUso = true;
  std::vector<TSesion> viejas;
  std::vector<int32_t> origenDe;
  try {
    if (g_fallarMemoria) {
      g_fallarMemoria = false;
      throw std::bad_alloc();
    }
    antes.Tomar();
    viejas.assign(Sesiones, Sesiones + std::max<int32_t>(0, UltimaSesion + 1));
    viejas.reserve(viejas.size() + 100);
    origenDe.reserve(MaxSesiones);
  } catch (const std::bad_alloc&) {
    Traducir("SMemInsufRegen", "Memoria insuficiente para regenerar.");
    Mensaje(BufferMensaje, TitulosMensaje[0], plat::MB_ICONERROR);
    return 0;
  }
  // Resetting and building the sessions forget the deleted lines: a failed
  // rebuild gives them back with the old sessions.
  std::vector<int64_t> suprimidas = g_suprimidas;
  struct Devolver {
    std::vector<int64_t>& suprimidas;
    bool hecho = false;
    ~Devolver() {
      if (hecho) OlvidarLineasSuprimidas();
      else g_suprimidas.swap(suprimidas);
    }
  } devolverSuprimidas{suprimidas};
  // The teachers' days as they were, to tell which limits the change breaks.
  const TCargasDiarias cargasAntes = CargasDiarias(viejas);
  const TSitiosDobles doblesAntes = SitiosDobles(viejas);
  plat::CursorEspera espera;
  plat::ui().BotonesDeshacer(false, false);
  // The marks the old lessons stood under, kept through the reset.
  TMarcasRetenidas marcasAntes;
  PreguntarComprobaciones = 0;
  InicializarSolucion(0);
  // Building sessions consumes the per-line data: derive it afresh.
  ClavesPendientes = 1;
  const int ok = FuncionNumerar() && Apilar();
  PreguntarComprobaciones = 1;
  if (!ok) {
    // The previous solution stays whole.
    antes.Devolver();
    plat::ui().TextoEstado(0, "");
    return 0;
  }
  const std::string trabajando = Traducir("STrabajando", " - Trabajando . . .");
  plat::ui().TextoEstado(0, plat::Win1252AUtf8(trabajando + " 1/4"));
  for (int32_t s = 0; s <= UltimaSesion; ++s) Sesiones[s].MarcaRegenera = 0;
  for (TSesion& o : viejas) o.MarcaRegenera = 0;
  // Half hours switched on or off since the old sessions were built.
  TCambioUnidad cambio;
  try {
    cambio.Convertir(viejas);
  } catch (const std::bad_alloc&) {
    antes.Devolver();
    plat::ui().TextoEstado(0, "");
    Traducir("SMemInsufRegen", "Memoria insuficiente para regenerar.");
    Mensaje(BufferMensaje, TitulosMensaje[0], plat::MB_ICONERROR);
    return 0;
  }
  origenDe.assign(UltimaSesion + 1, -1);
  // The new record that continues each old one, placeholders included.
  std::vector<int32_t> continua(viejas.size(), -1);
  g_exacto.assign(UltimaSesion + 1, 0);
  // The lines deleted since the old sessions were built, as they were.
  g_suprimidas = suprimidas;
  g_lineas.Preparar(viejas);
  struct OlvidarExactas {
    ~OlvidarExactas() {
      g_exacto.clear();
      g_lineas.Olvidar();
    }
  } olvidarExactas;

  // Carry the old placements over: exact matches first, then close ones.
  std::vector<int32_t> nuevas;
  std::vector<int> origen;
  const int32_t numViejas = static_cast<int32_t>(viejas.size());
  for (int pasada = 1; pasada <= 2; ++pasada) {
    if (pasada == 2) plat::ui().TextoEstado(0, plat::Win1252AUtf8(trabajando + " 2/4"));
    for (int32_t i = 0; i < numViejas;) {
      const TSesion& o = viejas[i];
      if (o.MarcaRegenera || (EsReal(o) && o.Posicion < 0)) {
        ++i;
        continue;
      }
      const int n = TamAnillo(viejas, i);
      const int32_t o0 = i;
      i += n;
      if (UltimaSesion > 0) {
        const int pct = static_cast<int>(int64_t{std::min(i, UltimaSesion)} * 100 / UltimaSesion);
        if (pct % 2 == 0) plat::ui().Medidor(pct, 100);
      }
      const int valor = BuscarSesionesNuevas(viejas, o0, n, pasada, nuevas, origen);
      if (valor == 0) continue;
      bool fuera = false;
      for (std::size_t h = 0; h < nuevas.size(); ++h) {
        const int32_t t = nuevas[h];
        if (t < 0 || t > UltimaSesion) continue;
        Sesiones[t].MarcaRegenera = 1;
        if (origen[h] < 0) continue;
        continua[static_cast<std::size_t>(o0 + origen[h])] = t;
        TSesion& vieja = viejas[o0 + origen[h]];
        if (!Llevar(vieja, Sesiones[t], nuevas)) {
          fuera = fuera || EsReal(vieja);
          continue;
        }
        vieja.MarcaRegenera = 1;
        g_lineas.Llevada(Sesiones[t], vieja);
        if (!EsReal(Sesiones[t])) continue;
        origenDe[t] = o0 + origen[h];
        g_exacto[t] = valor == 15;
        if (!EntrarEnRejillas(t, false)) fuera = true;
      }
      // A ring is placed whole or not at all.
      if (fuera)
        for (int32_t t : nuevas)
          if (t >= 0 && Colocada(t)) {
            QuitarAnillo(t);
            break;
          }
    }
  }
  LlevarAnillosCambiados(viejas, continua, origenDe);
  ComprobarAnillos();
  QuitarEnMarcaProhibida(viejas, origenDe);
  ContinuarSueltas(viejas, continua);

  plat::ui().TextoEstado(0, plat::Win1252AUtf8(trabajando + " 3/4"));
  for (int32_t s = 0; s <= UltimaSesion; ++s) Sesiones[s].MarcaRegenera = 0;
  PrimerBarrido();
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    const TSesion& m = Sesiones[s];
    if (Colocada(s) && m.Prof == INDETERMINADO && m.ProfElegido == NINGUNO) QuitarAnillo(s);
  }
  SegundoBarrido();
  plat::ui().TextoEstado(0, plat::Win1252AUtf8(trabajando + " 4/4"));
  BarridoAulasCompartidas();
  // The carrying over and the sweeps may leave a cell naming a removed
  // ring, or a cell shared past a classroom's capacity: the grids are
  // entered again from what stays placed.
  SoltarAulasAjenas();
  RehacerRejillas();
  ElegirAulasQueFaltan();
  // A lesson carried over unchanged under a mark set since.
  marcasAntes.Devolver();
  const TMarcasNuevas marcasNuevas = AplicarMarcasNuevas();

  plat::ui().Medidor(0, 100);
  plat::ui().TextoEstado(0, "");
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Posicion < 0) Sesiones[s].Posicion = -1;
  for (int i = 0; i < MaxAsigProf + ReservaExtra; ++i)
    std::memset(FilasAsigProf[i].GruposTomados, 0, sizeof FilasAsigProf[i].GruposTomados);
  TAnotadorIndeterminados indeterminados;
  for (int32_t s = 0; s <= UltimaSesion; ++s) indeterminados.Anotar(s);

  std::vector<char> quitadaAntes(viejas.size(), 0);
  for (int32_t o : cambio.Quitadas(quitadasAntes))
    if (o >= 0 && o < static_cast<int32_t>(viejas.size())) quitadaAntes[o] = 1;
  const std::vector<int32_t> perdidas = SesionesPerdidas(viejas, origenDe, quitadaAntes);
  if (!perdidas.empty()) {
    std::string texto = TextoQuitadas(perdidas.size());
    if (ReorganizacionAutomatica) {
      Traducir("STengaEnCuenta", "Tenga en cuenta que está activada la reorganización automática.");
      texto += "\n\n" + std::string(BufferMensaje);
    }
    Mensaje(texto, TitulosMensaje[0], plat::MB_ICONWARNING);
    if (SesionesQuitadasRegenerar) SesionesQuitadasRegenerar(perdidas);
  }
  // Those the marks took out are among the lost ones listed.
  AvisarMarcasNuevas(marcasNuevas, true);
  // What stays placed and now breaks a limit or stands on a mark it did
  // not stand on (those under a mark set since are named above).
  // A lesson whose own subject, group, teacher or classroom changed: a ring
  // is carried as a whole, so one line changed leaves its partners' records
  // inexact too.
  const auto cambiada = [&](int32_t t) {
    if (Exacta(t) || origenDe[t] < 0) return false;
    const TSesion &n = Sesiones[t], &o = viejas[origenDe[t]];
    return n.Asig != o.Asig || n.Grupo != o.Grupo || n.Prof != o.Prof || n.Aula != o.Aula;
  };
  std::vector<TCondicionRota> rotas = CondicionesRotasNuevas(
      cargasAntes, doblesAntes, cambiada,
      [&](int32_t t) {
        TSesion antes = Sesiones[t];
        const TSesion& o = viejas[origenDe[t]];
        antes.Grupo = o.Grupo;
        antes.Prof = o.Prof;
        antes.Aula = o.Aula;
        return MarcaBajo(antes);
      });
  std::erase_if(rotas, [&](const TCondicionRota& r) {
    return std::find(marcasNuevas.ponderadas.begin(), marcasNuevas.ponderadas.end(), r.sesion) !=
           marcasNuevas.ponderadas.end();
  });
  AvisarCondicionesRotas(rotas);
  if (!antes.historia.empty()) DevolverHistoria(antes.historia[0], cambio.Continua(continua));
  supresiones.hecho = true;
  AnotarSupresiones(std::move(supresiones.v));
  devolverSuprimidas.hecho = true;
  SesionesAlDia = 1;
  if (VersionArchivo < 'K') VersionArchivo = 'K';
  SesionEditada = -1;
  return 1;
}

bool EnAulaAjena(const TSesion& m) {
  return EsReal(m) && m.Posicion >= 0 && m.Aula == INDETERMINADO && !Vivo(m.AulaAsignada, Aulas, MaxAulas) &&
         Vivo(m.AulaElegida, Aulas, MaxAulas) && !AulaDeLinea(m.Linea, m.AulaElegida);
}
