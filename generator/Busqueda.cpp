#include "generator/Busqueda.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <tuple>
#include <new>
#include <utility>
#include <vector>

#include "generator/Avanzado.h"
#include "generator/Comun.h"
#include "generator/Hueco.h"
#include "model/Ajustes.h"
#include "model/CacheBusqueda.h"
#include "model/Colocar.h"
#include "model/MarcasBusqueda.h"
#include "model/Memoria.h"
#include "model/Mensajes.h"
#include "model/Preferencias.h"

using namespace gen;

TNodoDesplazamiento* RaizDesplazamiento = nullptr;
int32_t PotenciaInicial = 0;
int64_t MemoriaBusqueda = 0;
int32_t NodosBusqueda = 0;
void (*ValorarCombinacionPtr)(TNodoDesplazamiento* nodo) = ValorarCombinacion;

namespace {

// Freed nodes are kept for the next ones: the search allocates and frees
// nodes in its inner loop.
struct Libres {
  std::vector<TNodoDesplazamiento*> nodos;
  ~Libres() {
    for (TNodoDesplazamiento* n : nodos) delete n;
  }
} g_libres;
int g_fallarNodoEn = 0;
bool g_atajos = true;
bool g_barrerMarcas = false;

// Flags of the members of lifted rings, in the order they were lifted.
std::vector<std::pair<int32_t, uint8_t>> g_flags;

// One candidate array per level of the running search; each level's array
// stays where it is while deeper levels add theirs.
std::vector<std::unique_ptr<std::vector<int32_t>>> g_candidatos;

// The rings the displacement tree holds, stamped by ring representative
// once per entry's candidate loop: the tree does not change while the loop
// asks, so "is this ring in the tree" costs one look-up. One per level, as
// the candidate arrays.
struct TAnillosEnArbol {
  std::vector<uint32_t> sello;
  uint32_t generacion = 0;
  bool valido = false;
};
std::vector<std::unique_ptr<TAnillosEnArbol>> g_enArbol;

bool SellarArbol(const TNodoDesplazamiento* nodo, TAnillosEnArbol& t) {
  if (!nodo) return true;
  for (const TEntradaDesplazamiento& e : nodo->E) {
    if (e.Sesion >= 0) {
      const int32_t a = cache::Anillo(e.Sesion);
      if (a < 0) return false;
      t.sello[a] = t.generacion;
    }
    if (!SellarArbol(e.Hijo, t)) return false;
  }
  return true;
}

// Stamps the tree as it stands; invalid (the callers walk it) outside a
// search's tables or when a ring cannot be tabled.
void SellarArbol(TAnillosEnArbol& t) {
  t.valido = false;
  if (!cache::Activa()) return;
  const std::size_t n = static_cast<std::size_t>(UltimaSesion) + 1;
  if (t.sello.size() != n) {
    t.sello.assign(n, 0);
    t.generacion = 0;
  }
  if (++t.generacion == 0) {
    std::fill(t.sello.begin(), t.sello.end(), 0);
    t.generacion = 1;
  }
  t.valido = SellarArbol(RaizDesplazamiento, t);
}

bool EnArbol(const TAnillosEnArbol& t, int32_t s) {
  if (t.valido) {
    const int32_t a = cache::Anillo(s);
    if (a >= 0) return t.sello[a] == t.generacion;
  }
  return BuscarEnArbol(RaizDesplazamiento, s);
}

bool Avanzada() { return ConfGenerar.GeneracionAvanzada == 1 && ValorarCombinacionPtr != nullptr; }

int32_t InicioAnillo(int32_t primera) {
  const TSesion& s = Sesiones[primera];
  if (s.Posicion < 0) return -1;
  return s.Posicion - (s.ColumnaBloque + s.PosicionLeccion) * Paso();
}

}  // namespace

namespace prueba {
void FallarNodoEn(int n) { g_fallarNodoEn = n; }
void AtajosBusqueda(bool activos) { g_atajos = activos; }
void BarrerMarcas(bool siempre) { g_barrerMarcas = siempre; }
}  // namespace prueba

TNodoDesplazamiento* NuevoNodo(const char* lugar) {
  TNodoDesplazamiento* n = nullptr;
  if (g_fallarNodoEn > 0 && --g_fallarNodoEn == 0) {
    n = nullptr;
  } else if (!g_libres.nodos.empty()) {
    n = g_libres.nodos.back();
    g_libres.nodos.pop_back();
  } else {
    n = new (std::nothrow) TNodoDesplazamiento;
  }
  if (!n) {
    MemoriaInsuficiente(lugar);
    return nullptr;
  }
  for (TEntradaDesplazamiento& e : n->E) e = {-1, -1, -1, nullptr, nullptr, 0, 0};
  MemoriaBusqueda += 200;
  ++NodosBusqueda;
  return n;
}

void LiberarArbol(TNodoDesplazamiento* nodo) {
  if (!nodo) return;
  for (TEntradaDesplazamiento& e : nodo->E) {
    LiberarArbol(e.Hijo);
    e.Hijo = nullptr;
  }
  MemoriaBusqueda -= 200;
  --NodosBusqueda;
  g_libres.nodos.push_back(nodo);
  if (nodo == RaizDesplazamiento) {
    RaizDesplazamiento = nullptr;
    g_flags.clear();
  }
}

namespace {

// Per ring representative, the most cells past its start any member with a
// line needs (INT32_MIN none, kSinNecesidad not worked out yet): the data
// it reads do not change inside a search.
constexpr int32_t kSinNecesidad = INT32_MIN + 1;
std::vector<int32_t> g_necesidad;
uint64_t g_necesidadEn = 0;

int32_t Necesidad(const TSesion& m) {
  return m.IdBloque == NINGUNO ? m.Duracion : Paso() * (m.AnchoLeccion + m.ColumnaBloque);
}

}  // namespace

namespace {

// The most cells past its start any member of s's ring with a line needs
// (INT32_MIN none), or kSinNecesidad when the ring is not tabled.
int32_t NecesidadAnillo(int32_t s) {
  if (!cache::Dimensionadas() || s < 0 || s > UltimaSesion) return kSinNecesidad;
  const int32_t a = cache::Anillo(s);
  if (a < 0) return kSinNecesidad;
  const std::size_t n = static_cast<std::size_t>(UltimaSesion) + 1;
  if (g_necesidadEn != cache::Vaciados() + 1 || g_necesidad.size() != n) {
    g_necesidad.assign(n, kSinNecesidad);
    g_necesidadEn = cache::Vaciados() + 1;
  }
  int32_t& necesidad = g_necesidad[a];
  if (necesidad == kSinNecesidad) {
    necesidad = INT32_MIN;
    RecorrerAnillo(a, [&](int32_t x) {
      if (EsReal(Sesiones[x])) necesidad = std::max(necesidad, Necesidad(Sesiones[x]));
      return true;
    });
  }
  return necesidad;
}

}  // namespace

bool CabeEnDia(int32_t s, int dia, int pos) {
  (void)dia;
  const int porDia = PorDia();
  // Every member fits when the one that needs most does.
  const int32_t necesidad = NecesidadAnillo(s);
  if (necesidad != kSinNecesidad) return necesidad == INT32_MIN || pos + necesidad <= porDia;
  bool cabe = true;
  RecorrerAnillo(s, [&](int32_t x) {
    const TSesion& m = Sesiones[x];
    if (!EsReal(m)) return true;
    if (m.IdBloque == NINGUNO)
      cabe = pos + m.Duracion <= porDia;
    else
      cabe = pos + Paso() * (m.AnchoLeccion + m.ColumnaBloque) <= porDia;
    return cabe;
  });
  return cabe;
}

bool OfrecerHueco(int32_t s, int dia, int pos, char* rejilla, char clase, int32_t* candidatos,
                  int& n) {
  char& celda = rejilla[dia * PorDia() + pos];
  if (celda != clase) return false;
  celda = 0;
  if (!CabeEnDia(s, dia, pos)) return false;
  candidatos[n++] = dia * PorDia() + pos;
  return true;
}

namespace {

// Per connection number, the candidate grid kept for one of its lines
// while the search's tables stand (their grids never move meanwhile):
// every line of a connection merges the same lines, so all share it.
struct TRejillasConexion {
  uint64_t vaciados = 0;
  bool hechas = false;
  std::vector<const char*> rejilla;  // null none yet
};
TRejillasConexion g_rejillasConexion;

// The line's merged preferences as the candidate order reads them.
void RejillaCandidatos(const TSesion& ses, char* rejilla) {
  // The merged preferences depend on the data only: once per line and search.
  bool nueva = true;
  char* guardada = cache::Rejilla(cache::REJILLA_CANDIDATOS, ses.Linea, &nueva);
  if (!nueva) {
    std::memcpy(rejilla, guardada, PosicionesSemana);
    return;
  }
  const int32_t ncon = LineasAsig[ses.Linea].NCon;
  const char** deConexion = nullptr;
  if (guardada && ncon >= 0 && ncon < MaxConexiones) {
    TRejillasConexion& c = g_rejillasConexion;
    if (!c.hechas || c.vaciados != cache::Vaciados()) {
      c.rejilla.assign(MaxConexiones, nullptr);
      c.hechas = true;
      c.vaciados = cache::Vaciados();
    }
    deConexion = &c.rejilla[static_cast<std::size_t>(ncon)];
  }
  if (deConexion && *deConexion) {
    std::memcpy(rejilla, *deConexion, PosicionesSemana);
  } else {
    std::memset(rejilla, '.', PosicionesSemana);
    PreferenciasLinea(LineasAsig[ses.Linea], rejilla, 0);
    PreferenciasLinea(LineasAsig[ses.Linea], rejilla, 1);
  }
  if (guardada) {
    std::memcpy(guardada, rejilla, PosicionesSemana);
    if (deConexion && !*deConexion) *deConexion = guardada;
  }
}

// The step between the starts offered to a real session.
int PasoCandidatos(const TSesion& ses) {
  if (!MediasHoras) return 2;
  return SesionesMitadHora == 1 ? 1 : (Tramo(ses) % 2 == 1 ? 1 : 2);
}

// Fills the candidates of real session s from start day `inicio`, drawing
// the start of each day's neutral pass with `sorteo`; returns how many.
template <class Sorteo>
int LlenarCandidatos(int32_t s, int32_t* candidatos, char* rejilla, int inicio, Sorteo&& sorteo) {
  const TSesion& ses = Sesiones[s];
  const int D = NumDias;
  const int porDia = PorDia();
  const int total = PosicionesEnUso();
  std::fill(candidatos, candidatos + total + 1, -1);
  const int paso = PasoCandidatos(ses);
  const int u = Paso();
  int cuenta = 0;
  auto dia = [&](int d) {
    for (int p = 0; p < porDia; p += paso) OfrecerHueco(s, d, p, rejilla, 'o', candidatos, cuenta);
    int r = sorteo(porDia);
    if (r % 2 == 1) --r;
    for (int p = r; p < r + porDia; p += paso)
      OfrecerHueco(s, d, p % porDia, rejilla, '.', candidatos, cuenta);
    for (int p = 0; p < porDia; p += paso) OfrecerHueco(s, d, p, rejilla, 'a', candidatos, cuenta);
    for (int p = porDia - u; p >= 0; p -= paso)
      OfrecerHueco(s, d, p, rejilla, 'd', candidatos, cuenta);
    for (int p = 0; p < porDia; p += paso) OfrecerHueco(s, d, p, rejilla, 'p', candidatos, cuenta);
    for (int p = 0; p < porDia; p += paso) OfrecerHueco(s, d, p, rejilla, 'x', candidatos, cuenta);
  };
  for (int k = inicio; k < inicio + 2 * D; k += 2) dia(k % D);
  if (D % 2 == 0)
    for (int k = inicio + 1; k < inicio + 2 * D; k += 2) dia(k % D);
  return cuenta;
}

// How many numbers CandidatosSesion draws for a real session: one for the
// quietest day, one per visit of a day.
void SorteosCandidatos() {
  const int visitas = NumDias % 2 == 0 ? 2 * NumDias : NumDias;
  DescartarAleatorios((NumDias > 0 ? 1 : 0) + (PorDia() > 0 ? visitas : 0));
}

}  // namespace

namespace {

// A real session's candidates day by day, worked out once while the
// search's tables stand (the line's preferences and the ring's need do not
// change meanwhile): per day the starts of the pass before the neutral one,
// the neutral starts as bits, then the starts of the passes after it. Only
// the neutral pass's order depends on the draws, and its set of starts does
// not (an even start of an even day visits every cell of its parity). The
// sessions of a line whose rings need as much share one plan.
struct TPlanDia {
  uint64_t neutras = 0;
  uint8_t antes = 0, despues = 0;
};
static_assert(2 * MaxHoras <= 64, "a day's cells fit the neutral bits");
struct TPlan {
  int32_t necesidad = 0;
  int8_t paso = 2;
  uint32_t desde = 0;  // its starts in TPlanes::pos, day after day
  TPlanDia dias[MaxDias];
};
struct TPlanes {
  uint64_t vaciados = 0;
  bool hechos = false;
  std::vector<int32_t> indice;       // per session, into planes; -1 none yet
  std::vector<int32_t> deLinea;      // per line, its last plan; -1 none
  std::vector<TPlan> planes;
  std::vector<uint8_t> pos;
};
TPlanes g_planes;

const TPlan* PlanCandidatos(int32_t s) {
  if (!g_atajos || !cache::Dimensionadas() || s < 0 || s > UltimaSesion || NumDias > MaxDias ||
      PorDia() > 2 * MaxHoras)
    return nullptr;
  TPlanes& t = g_planes;
  const auto n = static_cast<std::size_t>(UltimaSesion) + 1;
  if (!t.hechos || t.vaciados != cache::Vaciados() || t.indice.size() != n) {
    t.indice.assign(n, -1);
    t.deLinea.assign(static_cast<std::size_t>(MaxLineas), -1);
    t.planes.clear();
    t.pos.clear();
    t.hechos = true;
    t.vaciados = cache::Vaciados();
  }
  int32_t& i = t.indice[static_cast<std::size_t>(s)];
  if (i >= 0) return &t.planes[static_cast<std::size_t>(i)];
  const TSesion& ses = Sesiones[s];
  const int32_t necesidad = NecesidadAnillo(s);
  const int paso = PasoCandidatos(ses);
  if (necesidad == kSinNecesidad || ses.Linea < 0 || ses.Linea >= MaxLineas) return nullptr;
  int32_t& deLinea = t.deLinea[static_cast<std::size_t>(ses.Linea)];
  if (deLinea >= 0) {
    const TPlan& otro = t.planes[static_cast<std::size_t>(deLinea)];
    if (otro.necesidad == necesidad && otro.paso == paso) {
      i = deLinea;
      return &otro;
    }
  }
  char rejilla[PosicionesSemana];
  RejillaCandidatos(ses, rejilla);
  TPlan plan;
  plan.necesidad = necesidad;
  plan.paso = static_cast<int8_t>(paso);
  plan.desde = static_cast<uint32_t>(t.pos.size());
  const int porDia = PorDia(), u = Paso();
  int32_t dia[2 * MaxHoras + 1];
  for (int d = 0; d < NumDias; ++d) {
    TPlanDia& p = plan.dias[d];
    auto pasada = [&](char clase, int desde, int hasta, int salto) {
      int cuenta = 0;
      for (int q = desde; salto > 0 ? q < hasta : q >= hasta; q += salto)
        OfrecerHueco(s, d, q, rejilla, clase, dia, cuenta);
      for (int k = 0; k < cuenta; ++k) dia[k] -= d * porDia;
      return cuenta;
    };
    const int antes = pasada('o', 0, porDia, paso);
    for (int k = 0; k < antes; ++k) t.pos.push_back(static_cast<uint8_t>(dia[k]));
    p.antes = static_cast<uint8_t>(antes);
    const int neutras = pasada('.', 0, porDia, paso);
    for (int k = 0; k < neutras; ++k) p.neutras |= uint64_t{1} << dia[k];
    for (const auto& [clase, desde, hasta, salto] :
         {std::tuple{'a', 0, porDia, paso}, std::tuple{'d', porDia - u, 0, -paso},
          std::tuple{'p', 0, porDia, paso}, std::tuple{'x', 0, porDia, paso}}) {
      const int c = pasada(clase, desde, hasta, salto);
      for (int k = 0; k < c; ++k) t.pos.push_back(static_cast<uint8_t>(dia[k]));
      p.despues = static_cast<uint8_t>(p.despues + c);
    }
  }
  i = deLinea = static_cast<int32_t>(t.planes.size());
  t.planes.push_back(plan);
  return &t.planes.back();
}

// LlenarCandidatos from the session's plan: the same starts in the same
// order, the same draws.
int LlenarSegunPlan(const TPlan& plan, int32_t* candidatos, int inicio) {
  const int D = NumDias;
  const int porDia = PorDia();
  std::fill(candidatos, candidatos + PosicionesEnUso() + 1, -1);
  const int paso = plan.paso;
  // Each day's starts follow the last day's in the pool.
  const uint8_t* pos[MaxDias];
  for (int d = 0, k = static_cast<int>(plan.desde); d < D; ++d) {
    pos[d] = g_planes.pos.data() + k;
    k += plan.dias[d].antes + plan.dias[d].despues;
  }
  bool visto[MaxDias] = {};
  int cuenta = 0;
  auto dia = [&](int d) {
    const TPlanDia& p = plan.dias[d];
    const uint8_t* const posDia = pos[d];
    const int base = d * porDia;
    // A day visited again offers nothing: every cell its passes meet was
    // taken on the first visit.
    const bool primera = !visto[d];
    visto[d] = true;
    if (primera)
      for (int k = 0; k < p.antes; ++k) candidatos[cuenta++] = base + posDia[k];
    int r = Aleatorio(porDia);
    if (r % 2 == 1) --r;
    if (!primera) return;
    if (p.neutras)
      for (int q = r; q < r + porDia; q += paso) {
        const int c = q < porDia ? q : q - porDia;
        if (p.neutras >> c & 1u) candidatos[cuenta++] = base + c;
      }
    for (int k = p.antes; k < p.antes + p.despues; ++k) candidatos[cuenta++] = base + posDia[k];
  };
  for (int k = inicio; k < inicio + 2 * D; k += 2) dia(k % D);
  if (D % 2 == 0)
    for (int k = inicio + 1; k < inicio + 2 * D; k += 2) dia(k % D);
  return cuenta;
}

}  // namespace

void CandidatosSesion(int32_t s, int32_t* candidatos) {
  if (!Real(s)) return;
  const TSesion& ses = Sesiones[s];
  const TPlan* plan = PlanCandidatos(s);
  char rejilla[PosicionesSemana];
  if (!plan) RejillaCandidatos(ses, rejilla);
  const int D = NumDias;
  int inicio = DiaMenosOcupado(ses);
  const int n = DatosLineas ? DatosLineas[ses.Linea].NumSesiones : 0;
  if ((D == 3 && n == 2) || (D == 5 && n == 3) || (D == 7 && n == 4)) inicio = 0;
  if (plan)
    LlenarSegunPlan(*plan, candidatos, inicio);
  else
    LlenarCandidatos(s, candidatos, rejilla, inicio, [](int porDia) { return Aleatorio(porDia); });
}

namespace {

// The starts CandidatosSesion offers a real session, whatever their order:
// the days' order and the neutral passes' starts change only the order.
// Kept per session while the search's tables stand, as bits.
struct TConjunto {
  uint64_t bits[PalabrasSemana];
  int cuenta = -1;  // -1 not worked out yet
};
struct TConjuntos {
  uint64_t vaciados = 0;
  bool hechos = false;
  std::vector<TConjunto> v;
};
TConjuntos g_conjuntos;

const TConjunto* ConjuntoCandidatos(int32_t s) {
  if (!cache::Dimensionadas() || !Real(s)) return nullptr;
  const auto n = static_cast<std::size_t>(UltimaSesion) + 1;
  if (!g_conjuntos.hechos || g_conjuntos.vaciados != cache::Vaciados() || g_conjuntos.v.size() != n) {
    g_conjuntos.v.assign(n, TConjunto{});
    g_conjuntos.hechos = true;
    g_conjuntos.vaciados = cache::Vaciados();
  }
  TConjunto& c = g_conjuntos.v[s];
  if (c.cuenta < 0 && PlanCandidatos(s)) {
    // The plan holds every start the session is offered, day by day.
    const TPlan& plan = *PlanCandidatos(s);
    std::fill(c.bits, c.bits + PalabrasSemana, 0);
    c.cuenta = 0;
    const int porDia = PorDia();
    auto poner = [&c](int t) {
      c.bits[t >> 6] |= uint64_t{1} << (t & 63);
      ++c.cuenta;
    };
    const uint8_t* pos = g_planes.pos.data() + plan.desde;
    for (int d = 0; d < NumDias; ++d) {
      const TPlanDia& p = plan.dias[d];
      for (int k = 0; k < p.antes + p.despues; ++k) poner(d * porDia + *pos++);
      for (int q = 0; q < porDia; ++q)
        if (p.neutras >> q & 1u) poner(d * porDia + q);
    }
  }
  if (c.cuenta < 0) {
    char rejilla[PosicionesSemana];
    RejillaCandidatos(Sesiones[s], rejilla);
    int32_t lista[PosicionesSemana + 1];
    c.cuenta = LlenarCandidatos(s, lista, rejilla, 0, [](int) { return 0; });
    std::fill(c.bits, c.bits + PalabrasSemana, 0);
    for (int i = 0; i < c.cuenta; ++i) c.bits[lista[i] >> 6] |= uint64_t{1} << (lista[i] & 63);
  }
  return &c;
}

}  // namespace

namespace {

// BuscarEnArbol with s's ring already looked up in the search's tables.
bool BuscarAnilloEnArbol(const TNodoDesplazamiento* nodo, int32_t s, int32_t anillo) {
  if (!nodo) return false;
  for (const TEntradaDesplazamiento& e : nodo->E) {
    if (e.Sesion >= 0) {
      const int32_t a = cache::Anillo(e.Sesion);
      if (a >= 0 ? a == anillo : MismaConexion(e.Sesion, s) != 0) return true;
    }
    if (BuscarAnilloEnArbol(e.Hijo, s, anillo)) return true;
  }
  return false;
}

}  // namespace

bool BuscarEnArbol(const TNodoDesplazamiento* nodo, int32_t s) {
  if (!nodo) return false;
  const int32_t anillo = cache::Anillo(s);
  if (anillo >= 0) return BuscarAnilloEnArbol(nodo, s, anillo);
  for (const TEntradaDesplazamiento& e : nodo->E) {
    if (e.Sesion >= 0 && MismaConexion(e.Sesion, s)) return true;
    if (BuscarEnArbol(e.Hijo, s)) return true;
  }
  return false;
}

void LimpiarMarcasBusqueda(bool todas) { marcas::Limpiar(todas || g_barrerMarcas); }

void MarcarEnBusqueda(int32_t s) {
  RecorrerAnillo(s, [](int32_t x) {
    if (EsReal(Sesiones[x])) {
      Sesiones[x].Flags |= SES_EN_BUSQUEDA;
      marcas::Anotar(x);
    }
    return true;
  });
}

void DesmarcarEnBusqueda(int32_t s) {
  RecorrerAnillo(s, [](int32_t x) {
    if (EsReal(Sesiones[x])) Sesiones[x].Flags &= SES_FLAGS_GUARDADOS;
    return true;
  });
}

void QuitarRama(TNodoDesplazamiento* nodo) {
  if (!nodo) return;
  for (TEntradaDesplazamiento& e : nodo->E)
    if (e.Sesion >= 0 && e.PosNueva >= 0) QuitarSesion(e.Sesion);
  for (TEntradaDesplazamiento& e : nodo->E) QuitarRama(e.Hijo);
}

void ReponerRama(TNodoDesplazamiento* nodo) {
  if (!nodo) return;
  for (TEntradaDesplazamiento& e : nodo->E) {
    if (e.Sesion < 0 || e.PosAnterior < 0) continue;
    RecorrerAnillo(e.Sesion, [](int32_t x) {
      TSesion& m = Sesiones[x];
      if (EsReal(m)) {
        m.ProfElegido = m.ProfElegidoPrevio;
        m.AulaElegida = m.AulaElegidaPrevia;
      }
      return true;
    });
    PonerSesion(e.Sesion, e.PosAnterior);
    for (int32_t k = e.FlagsDesde; k < e.FlagsHasta && k < static_cast<int32_t>(g_flags.size()); ++k) {
      const auto [x, f] = g_flags[k];
      Sesiones[x].Flags = f;
      if (f & ~SES_FLAGS_GUARDADOS) marcas::Anotar(x);
    }
  }
  for (TEntradaDesplazamiento& e : nodo->E) ReponerRama(e.Hijo);
}

void DeshacerRama(TNodoDesplazamiento* nodo) {
  QuitarRama(nodo);
  ReponerRama(nodo);
}

void AnotarMovimientos(const TNodoDesplazamiento* nodo) {
  if (!nodo || !Combinaciones) return;
  TCombinacion& c = Combinaciones[200];
  for (const TEntradaDesplazamiento& e : nodo->E) {
    if (e.Sesion < 0) continue;
    if (c.NumMovimientos >= 0 && c.NumMovimientos < MaxMovimientos) {
      c.Movimientos[c.NumMovimientos] = {e.Sesion, e.PosNueva, e.PosAnterior};
      ++c.NumMovimientos;
    }
    AnotarMovimientos(e.Hijo);
  }
}

namespace {

// Per ring, a start the trial last found free for it: the first start
// looked at the next time it is the first ring of a child. Only a hint:
// it is read again in the grids.
std::vector<int32_t> g_libreVisto;

// Whether a child at depth 0 made of the listed rings fails at its first
// entry, found without lifting them: its first ring meets a lesson at every
// start it would be offered once they are lifted and the entry's ring is
// put at t. (At depth 0 it then takes no start, whatever their order.)
// False when that cannot be told that way; the search then runs the child.
bool HijoSinSalida(int32_t entrada, int32_t t, const int32_t* lista, int n, int* cuenta) {
  const int32_t primero = lista[0];
  if (!ComprobacionSinEfectos(primero)) return false;
  const TConjunto* conjunto = ConjuntoCandidatos(primero);
  if (!conjunto) return false;
  // Its own old start is never offered to it.
  const int32_t anterior = InicioAnillo(primero);
  uint64_t sinAnterior[PalabrasSemana];
  std::copy_n(conjunto->bits, PalabrasSemana, sinAnterior);
  int ofrecidos = conjunto->cuenta;
  if (anterior >= 0 && anterior < PosicionesSemana &&
      (sinAnterior[anterior >> 6] >> (anterior & 63) & 1u)) {
    sinAnterior[anterior >> 6] &= ~(uint64_t{1} << (anterior & 63));
    --ofrecidos;
  }
  // Lifting rings only frees cells, and the entry's ring takes cells of
  // t's day only: an offered start on another day where the ring meets no
  // lesson now is free in the trial too, and the child runs.
  const int32_t anillo = cache::Dimensionadas() ? cache::Anillo(primero) : -1;
  if (anillo >= 0) {
    if (g_libreVisto.size() <= static_cast<std::size_t>(anillo))
      g_libreVisto.resize(static_cast<std::size_t>(UltimaSesion) + 1, -1);
    const int32_t visto = g_libreVisto[static_cast<std::size_t>(anillo)];
    const int porDia = PorDia();
    if (visto >= 0 && visto < PosicionesSemana && porDia > 0 && visto / porDia != t / porDia &&
        (sinAnterior[visto >> 6] >> (visto & 63) & 1u) && !AnilloTopaOcupada(primero, visto))
      return false;
  }
  // Only the groups and teachers the first ring's starts are read from
  // need the trial.
  TSoloEnsayo solo;
  cache::TReales reales;
  bool limitado = cache::Reales(primero, &reales) && 2 * reales.n <= TSoloEnsayo::Capacidad;
  for (int32_t k = 0; limitado && k < reales.n; ++k) {
    const TSesion& m = Sesiones[reales.v[k]];
    for (const auto& [prof, id] : {std::pair{false, GrupoEf(m)}, std::pair{true, ProfEf(m)}})
      if (id >= 0) {
        solo.prof[solo.n] = prof;
        solo.id[solo.n++] = id;
      }
  }
  TEnsayoBits ensayo;
  uint64_t topados[PalabrasSemana];
  if (!EnsayarOcupacion(lista, n, entrada, t, &ensayo, limitado ? &solo : nullptr) ||
      !ArranquesTopados(primero, &ensayo, topados))
    return false;
  for (int w = 0; w < PalabrasSemana; ++w)
    if (const uint64_t libres = sinAnterior[w] & ~topados[w]) {
      if (anillo >= 0) g_libreVisto[static_cast<std::size_t>(anillo)] = 64 * w + std::countr_zero(libres);
      return false;
    }
  *cuenta = ofrecidos;
  return true;
}

// Leaves what the lifting, the entry's placement, a child at depth 0 that
// fails at its first entry with `cuenta` candidates, and their undoing
// leave: the lifted rings' chosen teachers and classrooms saved and their
// cells entered again from the listed member, the entry's flags cleared,
// the child's random draws and its turns of the window.
void HijoFallido(int32_t entrada, const int32_t* lista, int n, int cuenta) {
  for (int k = 0; k < n; ++k) {
    RecorrerAnillo(lista[k], [](int32_t x) {
      TSesion& m = Sesiones[x];
      if (EsReal(m)) {
        m.AulaElegidaPrevia = m.AulaElegida;
        m.ProfElegidoPrevio = m.ProfElegido;
      }
      return true;
    });
    ReentrarCeldas(lista[k]);
  }
  RecorrerAnillo(entrada, [](int32_t x) {
    TSesion& m = Sesiones[x];
    if (EsReal(m)) {
      m.Posicion = -1;
      m.Flags = 0;
    }
    return true;
  });
  SolucionModificada = 1;
  if (EstadoGenerar == GEN_PARADA && SesionGenerar != SESION_ABORTADA)
    SesionGenerar = SESION_ABORTADA;
  MemoriaBusqueda += NumDias * NumHoras * 4;
  SorteosCandidatos();
  ProcesarMensajesGenerar(cuenta);
  MemoriaBusqueda -= NumDias * NumHoras * 4;
}

}  // namespace

int BuscarRecursivo(TNodoDesplazamiento* nodo, int profundidad, int ponderacion, int alternancia,
                    int contiguidad, int preferencias) {
  if (EstadoGenerar == GEN_PARADA && SesionGenerar != SESION_ABORTADA)
    SesionGenerar = SESION_ABORTADA;
  bool exito[EntradasNodo];
  std::fill(exito, exito + EntradasNodo, true);
  const int nivel = std::max(0, PotenciaInicial - profundidad);
  while (static_cast<int>(g_candidatos.size()) <= nivel)
    g_candidatos.push_back(std::make_unique<std::vector<int32_t>>());
  while (static_cast<int>(g_enArbol.size()) <= nivel)
    g_enArbol.push_back(std::make_unique<TAnillosEnArbol>());
  std::vector<int32_t>& candidatos = *g_candidatos[nivel];
  TAnillosEnArbol& enArbol = *g_enArbol[nivel];
  const int total = PosicionesEnUso();
  candidatos.assign(total + 1, -1);
  MemoriaBusqueda += NumDias * NumHoras * 4;
  int32_t lista[TamListaConflictos];

  for (int j = 0; j < EntradasNodo; ++j) {
    TEntradaDesplazamiento& e = nodo->E[j];
    if (e.Sesion < 0) continue;
    if (j > 0 && !exito[j - 1]) {
      exito[j] = false;
      continue;
    }
    exito[j] = false;
    std::fill(candidatos.begin(), candidatos.end(), -1);
    CandidatosSesion(e.Sesion, candidatos.data());
    // A ring is never put back where it was lifted from.
    if (e.PosAnterior >= 0) {
      auto fin = std::remove(candidatos.begin(), candidatos.begin() + total, e.PosAnterior);
      std::fill(fin, candidatos.begin() + total, -1);
    }
    // At depth 0 a start with a conflict is passed over whatever its rings:
    // the tree is not asked.
    if (profundidad > 0) SellarArbol(enArbol);
    // At depth 0 only a free start is taken: where the ring meets a lesson
    // its check is left out, when that check would write nothing that lasts.
    const bool soloLibres = profundidad == 0 && g_atajos && ComprobacionSinEfectos(e.Sesion);
    // The starts it meets a lesson at, all at once where the grids' bits are
    // kept (nothing changes them until a start is taken).
    uint64_t topados[PalabrasSemana];
    const bool conBits = soloLibres && ArranquesTopados(e.Sesion, nullptr, topados);
    for (int c = 0; c < total && candidatos[c] != -1 && !exito[j]; ++c) {
      if (EstadoGenerar != GEN_EN_MARCHA) break;
      const int32_t t = candidatos[c];
      auto topado = [&topados](int32_t x) { return (topados[x >> 6] >> (x & 63) & 1u) != 0; };
      if (soloLibres && conBits && topado(t)) {
        // The window answers as often as the checks left out would let it:
        // once for the whole run of starts that meet a lesson.
        int k = 1;
        while (c + k < total && candidatos[c + k] != -1 && topado(candidatos[c + k])) ++k;
        ProcesarMensajesGenerar(k);
        c += k - 1;
        continue;
      }
      if (soloLibres && !conBits && AnilloTopaOcupada(e.Sesion, t)) {
        ProcesarMensajesGenerar();  // as the check would
        continue;
      }
      int v = ComprobarAnillo(e.Sesion, t, ponderacion, alternancia, contiguidad, preferencias,
                              lista);
      if (v >= 1 && v <= 10 && profundidad > 0)
        for (int k = 0; k < 10 && lista[k] != -1; ++k)
          if (EnArbol(enArbol, lista[k])) {
            v = 11;
            break;
          }
      if (v > 10 || (v > 0 && profundidad == 0)) continue;
      // 0 is no limit but the store's.
      if (Avanzada() && NumCombinaciones >= (MaxCombinaciones > 0 ? MaxCombinaciones : CombinacionTrabajo))
        continue;
      const bool raizAvanzada = Avanzada() && profundidad == PotenciaInicial;
      if (v == 0) {
        e.PosNueva = t;
        if (!PonerSesion(e.Sesion, t)) {
          e.PosNueva = -1;
          continue;
        }
        if (raizAvanzada) {
          ValorarCombinacionPtr(nodo);
          QuitarSesion(e.Sesion);
          e.PosNueva = -1;
          continue;
        }
        MarcarEnBusqueda(e.Sesion);
        exito[j] = true;
        break;
      }
      // A child at depth 0 told without running: its failure played.
      auto sinSalida = [&] {
        int n = 0, cuenta = 0;
        while (n < 10 && lista[n] != -1) ++n;
        if (!HijoSinSalida(e.Sesion, t, lista, n, &cuenta)) return false;
        HijoFallido(e.Sesion, lista, n, cuenta);
        return true;
      };
      const bool atajo = profundidad == 1 && g_atajos;
      // Such a child needs no node of its own: the memory its node would
      // count meanwhile is counted as if it stood. (A node made to fail on
      // purpose is still made first.)
      if (atajo && g_fallarNodoEn == 0) {
        MemoriaBusqueda += 200;
        const bool dicho = sinSalida();
        MemoriaBusqueda -= 200;
        if (dicho) continue;
      }
      TNodoDesplazamiento* hijo = NuevoNodo("EN RECURRE 2");
      if (!hijo) {
        EstadoGenerar = GEN_SALTAR;
        SesionGenerar = SESION_ABORTADA;
        continue;
      }
      if (atajo && g_fallarNodoEn > 0 && sinSalida()) {
        LiberarArbol(hijo);
        continue;
      }
      const int32_t marca = static_cast<int32_t>(g_flags.size());
      for (int k = 0; k < 10 && lista[k] != -1; ++k) {
        TEntradaDesplazamiento& h = hijo->E[k];
        h.Sesion = lista[k];
        h.Padre = nodo;
        h.PosAnterior = InicioAnillo(lista[k]);
        h.FlagsDesde = static_cast<int32_t>(g_flags.size());
        RecorrerAnillo(lista[k], [](int32_t x) {
          TSesion& m = Sesiones[x];
          if (EsReal(m)) {
            g_flags.emplace_back(x, m.Flags);
            m.AulaElegidaPrevia = m.AulaElegida;
            m.ProfElegidoPrevio = m.ProfElegido;
          }
          return true;
        });
        h.FlagsHasta = static_cast<int32_t>(g_flags.size());
        QuitarSesion(lista[k]);
      }
      e.Hijo = hijo;
      e.PosNueva = t;
      bool ok = PonerSesion(e.Sesion, t) != 0;
      if (ok) {
        MarcarEnBusqueda(e.Sesion);
        ok = BuscarRecursivo(hijo, profundidad - 1, ponderacion, alternancia, contiguidad,
                             preferencias) == 1;
        if (ok && raizAvanzada) {
          ValorarCombinacionPtr(nodo);
          ok = false;
        }
      }
      if (ok) {
        exito[j] = true;
        break;
      }
      QuitarSesion(e.Sesion);
      DeshacerRama(hijo);
      LiberarArbol(hijo);
      g_flags.resize(marca);
      e.Hijo = nullptr;
      e.PosNueva = -1;
    }
  }
  MemoriaBusqueda -= NumDias * NumHoras * 4;
  for (bool x : exito)
    if (!x) return 0;
  return 1;
}
