#include "model/CacheBusqueda.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "model/Globales.h"
#include "model/Tipos.h"

namespace cache::detalle {
int profundidad = 0;
const int32_t* anillo = nullptr;
int32_t tam = 0;
const uint64_t* resumenAsigGrupo = nullptr;
const int32_t* primera = nullptr;
const uint64_t* resumenClaves = nullptr;
const std::vector<int32_t>* reales = nullptr;
const std::vector<int64_t>* asigGrupo = nullptr;
const int32_t* posReal = nullptr;
uint64_t cambiosRejillas = 0;
uint64_t vaciados = 0;
uint64_t resumenesCambiados = 0;
char* const* rejillas[NUM_CLASES_REJILLA] = {};
int32_t nRejillas[NUM_CLASES_REJILLA] = {};
}  // namespace cache::detalle

namespace {

using cache::detalle::profundidad;

// Per session: its ring's representative (-3 not computed yet, -1 broken)
// and its first member (-3 not computed yet).
std::vector<int32_t> g_anillo, g_primera;
// Per session: how many members with a line come before it in its ring's
// order from the representative. Per representative: those members, and
// the ring's size.
std::vector<int32_t> g_posReal, g_tam;
std::vector<uint8_t> g_aulaIndeterminada;
std::vector<std::vector<int32_t>> g_reales;
std::vector<std::vector<int64_t>> g_asigGrupo;
// Derived week grids: per class and id the grid in g_rejillas, null none
// yet.
std::vector<char*> g_indiceRejilla[cache::NUM_CLASES_REJILLA];
// The grids, taken from blocks of many that never move: one allocation per
// block, not per grid. Emptied blocks are kept for the next tables.
struct TRejillas {
  static constexpr std::size_t PorBloque = 256;
  using TRejilla = std::array<char, PosicionesSemana>;
  std::vector<std::unique_ptr<TRejilla[]>> bloques;
  std::size_t usadas = 0;
  char* Nueva() {
    const std::size_t b = usadas / PorBloque;
    if (b == bloques.size()) bloques.push_back(std::unique_ptr<TRejilla[]>(new TRejilla[PorBloque]));
    TRejilla& r = bloques[b][usadas++ % PorBloque];
    r.fill(0);
    return r.data();
  }
  void clear() { usadas = 0; }
};
TRejillas g_rejillas;

int64_t ClaveAsigGrupo(int32_t asig, int32_t grupo) {
  return static_cast<int64_t>(asig) << 32 | static_cast<uint32_t>(grupo);
}
// Per representative: the sorted (line, duration) keys of its members, and
// a one-bit-per-key summary of them (0 until the keys are built): a key of
// a missing from b's summary settles most equivalence asks at once.
std::vector<std::vector<int64_t>> g_claves;
std::vector<uint64_t> g_resumenClaves;
// Per session: the summary of its ring's (subject, group) keys, two words
// (one per bit of a key); every bit set until the ring is tabled.
std::vector<uint64_t> g_resumenAsigGrupo;

uint64_t Bit(int64_t clave) { return cache::detalle::Bit(clave); }
// The last equivalence answers, by pair of representatives.
struct TPar {
  int32_t a, b;
  int equivalentes;
};
std::array<TPar, 4096> g_pares;
void VaciarPares() { g_pares.fill({-1, -1, 0}); }
// Per line: its pattern classrooms (computed or not).
std::vector<std::vector<int32_t>> g_aulas;
std::vector<uint8_t> g_aulasHechas;
// Per line: its session records, ascending (built all at once).
std::vector<std::vector<int32_t>> g_sesionesLinea;

constexpr int32_t kSinCalcular = -3;  // as cache::Primera reads it

void Publicar() {
  cache::detalle::anillo = g_anillo.data();
  cache::detalle::tam = static_cast<int32_t>(g_anillo.size());
  cache::detalle::resumenAsigGrupo = g_resumenAsigGrupo.data();
  cache::detalle::primera = g_primera.data();
  cache::detalle::resumenClaves = g_resumenClaves.data();
  cache::detalle::reales = g_reales.data();
  cache::detalle::asigGrupo = g_asigGrupo.data();
  cache::detalle::posReal = g_posReal.data();
}

void Vaciar() {
  cache::RejillasCambiadas();
  ++cache::detalle::vaciados;
  ++cache::detalle::resumenesCambiados;
  g_anillo.clear();
  g_posReal.clear();
  g_aulaIndeterminada.clear();
  g_tam.clear();
  g_reales.clear();
  g_asigGrupo.clear();
  g_resumenAsigGrupo.clear();
  for (int c = 0; c < cache::NUM_CLASES_REJILLA; ++c) {
    g_indiceRejilla[c].clear();
    cache::detalle::nRejillas[c] = 0;
  }
  g_rejillas.clear();
  g_primera.clear();
  g_claves.clear();
  g_resumenClaves.clear();
  VaciarPares();
  g_aulas.clear();
  g_aulasHechas.clear();
  g_sesionesLinea.clear();
  Publicar();
}

bool EnTabla(int32_t s) {
  return Sesiones && s >= 0 && s < MaxSesiones && s <= UltimaSesion;
}

// Walks s's ring as RecorrerAnillo does; tables it when it closes on s.
int32_t Tabular(int32_t s) {
  int32_t menor = s, x = s;
  int n = 0;
  bool cerrado = false;
  for (; n < MaxSesiones; ++n) {
    menor = std::min(menor, x);
    x = Sesiones[x].Siguiente;
    if (x == s) {
      cerrado = true;
      break;
    }
    if (!EnTabla(x)) break;
  }
  const int32_t r = cerrado ? menor : -1;
  // Only a closed ring's members share the answer; a broken one is asked
  // again each time (and never happens with sessions built by the program).
  if (!cerrado) return r;
  std::vector<int32_t>& reales = g_reales[r];
  int32_t miembros = 0;
  x = r;
  do {
    g_anillo[x] = r;
    g_posReal[x] = static_cast<int32_t>(reales.size());
    const int32_t l = Sesiones[x].Linea;
    if (l >= 0 && l < MaxLineas) {
      reales.push_back(x);
      if (Sesiones[x].Aula == INDETERMINADO) g_aulaIndeterminada[r] = 1;
    }
    ++miembros;
    x = Sesiones[x].Siguiente;
  } while (x != r);
  g_tam[r] = miembros;
  std::vector<int64_t>& ag = g_asigGrupo[r];
  for (int32_t y : reales) ag.push_back(ClaveAsigGrupo(Sesiones[y].Asig, Sesiones[y].Grupo));
  std::sort(ag.begin(), ag.end());
  ag.erase(std::unique(ag.begin(), ag.end()), ag.end());
  uint64_t resumen = 0, resumen2 = 0;
  for (int64_t c : ag) {
    resumen |= Bit(c);
    resumen2 |= cache::detalle::Bit2(c);
  }
  x = r;
  do {
    g_resumenAsigGrupo[2 * static_cast<std::size_t>(x)] = resumen;
    g_resumenAsigGrupo[2 * static_cast<std::size_t>(x) + 1] = resumen2;
    x = Sesiones[x].Siguiente;
  } while (x != r);
  ++cache::detalle::resumenesCambiados;
  return r;
}

}  // namespace

TBusquedaQuieta::TBusquedaQuieta() { ++profundidad; }

TBusquedaQuieta::~TBusquedaQuieta() {
  if (--profundidad == 0) Vaciar();
}

namespace cache {

void Invalidar() { Vaciar(); }

int32_t detalle::AnilloLento(int32_t s) {
  if (!Activa() || !EnTabla(s)) return -1;
  const std::size_t n = static_cast<std::size_t>(UltimaSesion) + 1;
  if (g_anillo.size() != n) {
    g_anillo.assign(n, kSinCalcular);
    g_primera.assign(n, kSinCalcular);
    g_posReal.assign(n, 0);
    g_aulaIndeterminada.assign(n, 0);
    g_tam.assign(n, 0);
    g_claves.assign(n, {});
    g_resumenClaves.assign(n, 0);
    g_resumenAsigGrupo.assign(2 * n, ~uint64_t{0});
    ++cache::detalle::resumenesCambiados;
    g_reales.assign(n, {});
    g_asigGrupo.assign(n, {});
    Publicar();
  }
  const int32_t r = g_anillo[s];
  return r == kSinCalcular ? Tabular(s) : r;
}

bool detalle::EnClavesLento(const int64_t* claves, int32_t n, int64_t clave) {
  return std::binary_search(claves, claves + n, clave);
}

int detalle::PuedeTenerLento(int32_t s, int32_t asig, int32_t grupo) {
  if (Anillo(s) < 0) return -1;
  return PuedeTenerTabulado(s, BitsAsigGrupo(asig, grupo)) ? 1 : 0;
}

int AulaIndeterminada(int32_t s) {
  const int32_t a = Anillo(s);
  return a < 0 ? -1 : g_aulaIndeterminada[a];
}

int32_t Miembros(int32_t s) {
  const int32_t a = Anillo(s);
  return a < 0 ? -1 : g_tam[a];
}

void GuardarPrimera(int32_t s, int32_t primera) {
  if (Anillo(s) >= 0) g_primera[s] = primera;
}

namespace {
int EquivalentesCalculado(int32_t ra, int32_t rb);
}

int detalle::EquivalentesLento(int32_t a, int32_t b) {
  const int32_t ra = Anillo(a), rb = Anillo(b);
  if (ra < 0 || rb < 0) return -1;
  if (ra == rb) return 1;
  // The slot check asks the same few pairs again and again: the last
  // answer of each pair's line of the memo is kept.
  TPar& par = g_pares[(static_cast<uint32_t>(ra) * 0x9E3779B1u ^ static_cast<uint32_t>(rb)) %
                      g_pares.size()];
  if (par.a == ra && par.b == rb) return par.equivalentes;
  par = {ra, rb, EquivalentesCalculado(ra, rb)};
  return par.equivalentes;
}

namespace {
int EquivalentesCalculado(int32_t ra, int32_t rb) {
  for (int32_t r : {ra, rb}) {
    if (g_resumenClaves[r] != 0) continue;
    std::vector<int64_t>& c = g_claves[r];
    int32_t x = r;
    do {
      const TSesion& m = Sesiones[x];
      c.push_back(static_cast<int64_t>(m.Linea) << 32 | static_cast<uint32_t>(m.Duracion));
      x = m.Siguiente;
    } while (x != r);
    std::sort(c.begin(), c.end());
    c.erase(std::unique(c.begin(), c.end()), c.end());
    for (int64_t k : c) g_resumenClaves[r] |= Bit(k);
  }
  if ((g_resumenClaves[ra] & ~g_resumenClaves[rb]) != 0) return 0;
  const std::vector<int64_t>&ca = g_claves[ra], &cb = g_claves[rb];
  return std::includes(cb.begin(), cb.end(), ca.begin(), ca.end()) ? 1 : 0;
}
}  // namespace

char* detalle::RejillaLenta(int clase, int32_t id, bool* nueva) {
  if (!Activa() || clase < 0 || clase >= NUM_CLASES_REJILLA || id < 0 || id >= 30000)
    return nullptr;
  std::vector<char*>& indice = g_indiceRejilla[clase];
  if (indice.size() <= static_cast<std::size_t>(id))
    indice.resize(static_cast<std::size_t>(id) + 1, nullptr);
  *nueva = indice[id] == nullptr;
  if (*nueva) indice[id] = g_rejillas.Nueva();
  detalle::rejillas[clase] = indice.data();
  detalle::nRejillas[clase] = static_cast<int32_t>(indice.size());
  return indice[id];
}

const std::vector<int32_t>* SesionesLinea(int32_t l) {
  if (!Activa() || !Sesiones || l < 0 || l >= MaxLineas) return nullptr;
  // Sized by the school's lines: a line past them is walked as outside a run.
  const int32_t lineas = std::clamp(NumLineas, 0, MaxLineas);
  if (g_sesionesLinea.empty()) {
    g_sesionesLinea.assign(static_cast<std::size_t>(lineas), {});
    for (int32_t x = 0; x <= UltimaSesion && x < MaxSesiones; ++x) {
      const int32_t lx = Sesiones[x].Linea;
      if (lx >= 0 && lx < lineas) g_sesionesLinea[lx].push_back(x);
    }
  }
  if (l >= static_cast<int32_t>(g_sesionesLinea.size())) return nullptr;
  return &g_sesionesLinea[l];
}

const int32_t* AulasLinea(int32_t l, int32_t* n) {
  if (!Activa() || l < 0 || l >= MaxLineas) return nullptr;
  if (g_aulasHechas.empty()) {
    const auto lineas = static_cast<std::size_t>(std::clamp(NumLineas, 0, MaxLineas));
    g_aulasHechas.assign(lineas, 0);
    g_aulas.assign(lineas, {});
  }
  if (l >= static_cast<int32_t>(g_aulasHechas.size()) || !g_aulasHechas[l]) return nullptr;
  *n = static_cast<int32_t>(g_aulas[l].size());
  return g_aulas[l].data();
}

void GuardarAulasLinea(int32_t l, const int32_t* aulas, int32_t n) {
  if (!Activa() || l < 0 || l >= static_cast<int32_t>(g_aulasHechas.size())) return;
  g_aulas[l].assign(aulas, aulas + n);
  g_aulasHechas[l] = 1;
}

}  // namespace cache
