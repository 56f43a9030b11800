#include "model/Colocar.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <tuple>
#include <vector>

#include "model/Anillo.h"
#include "model/CacheBusqueda.h"
#include "model/Condiciones.h"
#include "model/Globales.h"
#include "model/Memoria.h"
#include "model/Preferencias.h"

namespace {

// The members of one ring and a bit per session, so that "does this cell
// hold a member of the ring" costs one comparison in the grid loops. Reused
// between calls: placing and removing run in the generator's inner loops.
// A bit per session keeps the set in the first-level cache while the grids
// are swept.
struct Anillo {
  std::vector<int32_t> miembros;
  std::vector<uint64_t> bits;

  void Recoger(int32_t s) {
    if (bits.empty()) bits.assign((static_cast<std::size_t>(MaxSesiones) + ReservaExtra + 63) / 64, 0);
    // The last ring's bits lie in [menor, mayor]: its few words are cleared
    // at once unless they outnumber its members.
    if (mayor >= menor && (mayor >> 6) - (menor >> 6) < static_cast<int32_t>(miembros.size()))
      std::fill(bits.begin() + (menor >> 6), bits.begin() + (mayor >> 6) + 1, 0);
    else
      for (int32_t x : miembros) bits[static_cast<uint32_t>(x) >> 6] = 0;
    miembros.clear();
    menor = MaxSesiones;
    mayor = -1;
    int32_t x = s;
    for (int n = 0; n < MaxSesiones; ++n) {
      if (Tiene(x)) break;  // a broken ring that loops elsewhere
      bits[static_cast<uint32_t>(x) >> 6] |= uint64_t{1} << (x & 63);
      miembros.push_back(x);
      menor = std::min(menor, x);
      mayor = std::max(mayor, x);
      x = Sesiones[x].Siguiente;
      if (x == s || x < 0 || x >= MaxSesiones) break;
    }
  }
  // The lowest and highest member: a ring's members are mostly neighbours,
  // so most cells are told apart without reading a bit.
  int32_t menor = 0, mayor = -1;
  bool Tiene(int32_t x) const { return (bits[static_cast<uint32_t>(x) >> 6] >> (x & 63)) & 1u; }
  bool Contiene(int32_t x) const { return x >= menor && x <= mayor && Tiene(x); }
};

Anillo g_anillo;

// A cell write of a placement, kept so a failed placement can be undone.
struct Escritura {
  int32_t* celda;
  int32_t anterior;
};
std::vector<Escritura> g_escrituras;

bool EsReal(const TSesion& s) { return s.Linea >= 0 && s.Linea < MaxLineas; }

bool Valido(int32_t id, int capacidad) { return id >= 0 && id < capacidad && id < INDETERMINADO; }

// Effective entity: the first candidate below 29998 (and, when placing, whose
// record is in use).
int32_t Primero(std::initializer_list<int32_t> candidatos, const TEntidad* arr, int capacidad,
                bool exigirRegistro) {
  for (int32_t c : candidatos) {
    if (!Valido(c, capacidad)) continue;
    if (exigirRegistro && arr[c].Id == NINGUNO) continue;
    return c;
  }
  return -1;
}

int32_t GrupoDe(const TSesion& s, bool exigir) {
  return Primero({s.GrupoAsignado, s.Grupo}, Grupos, MaxGrupos, exigir);
}
int32_t ProfDe(const TSesion& s, bool exigir) {
  return Primero({s.ProfAsignado, s.Prof, s.Prof == INDETERMINADO ? s.ProfElegido : -1}, Profes,
                 MaxProfes, exigir);
}
int32_t AulaDe(const TSesion& s, bool exigir) {
  return Primero({s.AulaAsignada, s.Aula, s.Aula == INDETERMINADO ? s.AulaElegida : -1}, Aulas,
                 MaxAulas, exigir);
}

int MarcoDe(const TSesion& s) { return s.Marco < NumMarcos ? s.Marco : 0; }

bool Escribir(int32_t* celda, int32_t valor) {
  g_escrituras.push_back({celda, *celda});
  *celda = valor;
  return true;
}

// Group or teacher cell: empty or held by the same ring.
bool EntrarSimple(int32_t* celda, int32_t k) {
  if (*celda != VACIO && !g_anillo.Contiene(*celda)) return false;
  return Escribir(celda, k);
}

// Per classroom, the highest layer that may hold a session, known while the
// search's tables stand. Inside a search only placements write sessions into
// the grids (a removal moves them down, an undo puts back what was there),
// so the mark only rises; a removal looks at no layer above it.
struct TAlturaAula {
  uint64_t vaciados = 0;
  bool valida = false;
  int alto = CapasAula - 1;
};
std::vector<TAlturaAula> g_alturas;

TAlturaAula* AlturaDe(const int32_t* rejilla) {
  if (!cache::Activa() || !OcupacionAulas || rejilla < OcupacionAulas) return nullptr;
  const std::ptrdiff_t a = (rejilla - OcupacionAulas) / (CapasAula * PosicionesSemana);
  if (a >= MaxAulas) return nullptr;
  if (g_alturas.empty()) g_alturas.resize(MaxAulas);
  return &g_alturas[static_cast<std::size_t>(a)];
}

// The highest layer of the classroom grid that may hold a session.
int AlturaAula(const int32_t* rejilla) {
  TAlturaAula* h = AlturaDe(rejilla);
  if (!h) return CapasAula - 1;
  if (!h->valida || h->vaciados != cache::Vaciados()) {
    int alto = -1;
    for (int l = CapasAula - 1; l >= 0 && alto < 0; --l)
      for (int p = 0; p < PosicionesSemana; ++p)
        if (rejilla[l * PosicionesSemana + p] >= 0) {
          alto = l;
          break;
        }
    *h = {cache::Vaciados(), true, alto};
  }
  return h->alto;
}

// A session was written at layer l of the classroom grid.
bool SubirAltura(const int32_t* rejilla, int l) {
  if (TAlturaAula* h = AlturaDe(rejilla))
    if (h->valida && h->vaciados == cache::Vaciados() && l > h->alto) h->alto = l;
  return true;
}

bool EntrarAula(int32_t* rejilla, int32_t p, int32_t k, const TSesion& m, int c) {
  auto capa = [&](int l) { return rejilla + l * PosicionesSemana + p; };
  if (!UsarMarcos) {
    if (c == 0) return true;  // a prohibited classroom holds nothing
    if (c == 1) return EntrarSimple(capa(0), k) && SubirAltura(rejilla, 0);
    for (int l = 0; l < c && l < CapasAula; ++l)
      if (*capa(l) == VACIO || g_anillo.Contiene(*capa(l)))
        return Escribir(capa(l), k) && SubirAltura(rejilla, l);
    return false;
  }
  const int q = p % PosicionesPorDia();
  const bool separados = SolapeMarcos[0][1][q][q] == 0;
  int cuenta[NumMarcos] = {0, 0};
  int total = 0;
  for (int l = 0; l < CapasAula; ++l) {
    const int32_t x = *capa(l);
    if (x < 0 || x >= MaxSesiones) continue;
    ++total;
    ++cuenta[MarcoDe(Sesiones[x])];
  }
  const int usados = separados ? cuenta[MarcoDe(m)] : total;
  for (int l = 0; l < CapasAula; ++l) {
    const int32_t x = *capa(l);
    if (g_anillo.Contiene(x) || (x == VACIO && usados < c))
      return Escribir(capa(l), k) && SubirAltura(rejilla, l);
  }
  return false;
}

// The grids a placed member was entered in, and where: what its removal
// clears.
struct TSitio {
  int32_t grupo = -1, prof = -1, aula = -1;  // -1: none
  int32_t desde = 0;
  uint8_t dur = 0;  // 0: not placed
  uint8_t marco = 0;
  bool puesta = false;  // entered by PonerSesion in this search (else read from the grids)
};

bool EntrarMiembro(int32_t k, int32_t inicio, TSitio* sitio) {
  if (k < 0 || k > UltimaSesion || k >= MaxSesiones) return false;
  TSesion& m = Sesiones[k];
  const int u = 2 - (MediasHoras ? 1 : 0);
  const int porDia = PosicionesPorDia();
  const int32_t propio = inicio + (m.ColumnaBloque + m.PosicionLeccion) * u;
  m.Posicion = propio;
  const int32_t g = GrupoDe(m, true);
  const int32_t pr = ProfDe(m, true);
  const int32_t a = AulaDe(m, true);
  *sitio = {g, pr, a, propio, m.Duracion, static_cast<uint8_t>(MarcoDe(m)), true};
  const int c = a >= 0 ? CapacidadAula(Aulas[a].Marcas, propio, m.Duracion) : 0;
  const int marco = MarcoDe(m);
  for (int i = 0; i < m.Duracion; ++i) {
    const int32_t p = propio + i;
    // A lesson never runs into the next day or past the week.
    if (p < 0 || p >= PosicionesEnUso() || p / porDia != inicio / porDia) return false;
    if (g >= 0 && !EntrarSimple(Ocupacion(&Grupos[g]) + marco * PosicionesSemana + p, k))
      return false;
    if (pr >= 0 && !EntrarSimple(Ocupacion(&Profes[pr]) + marco * PosicionesSemana + p, k))
      return false;
    if (a >= 0 && !EntrarAula(Ocupacion(&Aulas[a]), p, k, m, c)) return false;
  }
  return true;
}

// Whether any of v[0..n) may hold a member of the collected ring: a range
// test without branches, which the compiler vectorizes, so that the cells
// of a block with none are never compared one by one.
bool AlgunoEnRango(const int32_t* v, int n) {
  const uint32_t menor = static_cast<uint32_t>(g_anillo.menor);
  const uint32_t ancho = static_cast<uint32_t>(g_anillo.mayor) - menor;
  uint32_t alguno = 0;
  for (int i = 0; i < n; ++i) alguno |= static_cast<uint32_t>(v[i]) - menor <= ancho ? 1u : 0u;
  return alguno != 0;
}

constexpr int kBloque = 32;

// Clears every cell of one layer of a group or teacher grid that holds a
// member of the collected ring.
void LimpiarCapa(int32_t* capa) {
  const int n = PosicionesEnUso();
  for (int b = 0; b < n; b += kBloque) {
    const int f = std::min(n, b + kBloque);
    if (!AlgunoEnRango(capa + b, f - b)) continue;
    for (int p = b; p < f; ++p)
      if (g_anillo.Contiene(capa[p])) capa[p] = VACIO;
  }
}

// Clears the members of the collected ring from layers [0, capas) of a
// classroom's cell p; the layers above a cleared one drop, so occupied
// layers stay packed from layer 0.
void SoltarCeldaAula(int32_t* rejilla, int p, int capas) {
  for (int l = 0; l < capas;) {
    if (!g_anillo.Contiene(rejilla[l * PosicionesSemana + p])) {
      ++l;
      continue;
    }
    for (int k = l; k + 1 < CapasAula; ++k)
      rejilla[k * PosicionesSemana + p] = rejilla[(k + 1) * PosicionesSemana + p];
    rejilla[(CapasAula - 1) * PosicionesSemana + p] = VACIO;
  }
}

// Classroom: a cleared cell lets the layers above it drop, so occupied
// layers stay packed from layer 0.
void LimpiarAula(int32_t* rejilla) {
  const int n = PosicionesEnUso();
  const int capas = AlturaAula(rejilla) + 1;
  if (capas <= 0) return;
  for (int b = 0; b < n; b += kBloque) {
    const int f = std::min(n, b + kBloque);
    // Layers above the highest that may hold a member never do, even once
    // a cleared cell lets them drop: only layers up to it are looked at.
    int alto = -1;
    for (int l = 0; l < capas; ++l)
      if (AlgunoEnRango(rejilla + l * PosicionesSemana + b, f - b)) alto = l;
    if (alto < 0) continue;
    for (int p = b; p < f; ++p) SoltarCeldaAula(rejilla, p, alto + 1);
  }
}

// Grids already cleared in this removal, by grid address.
struct Limpiadas {
  const int32_t* hechas[64];
  int n = 0;
  bool Primera(const int32_t* capa) {
    for (int i = 0; i < n; ++i)
      if (hechas[i] == capa) return false;
    if (n < 64) hechas[n++] = capa;
    return true;
  }
};

// PrimeraSesionConexion(s), its memo read inline: placing, taking out and
// trials ask it for every ring.
int32_t Primera(int32_t s) {
  if (Sesiones && s >= 0 && s < MaxSesiones && cache::Activa()) {
    const int32_t p = cache::Primera(s);
    if (p != -2) return p;
  }
  return PrimeraSesionConexion(s);
}

// A group's or teacher's place in one row of both kinds (a valid id).
constexpr uint16_t Clave(bool prof, int32_t id) {
  return static_cast<uint16_t>((prof ? MaxGrupos : 0) + id);
}
static_assert(MaxGrupos + MaxProfes <= 65536);

// Where each session sits in the grids while the search's tables stand, so
// that a ring is taken out by clearing its own cells rather than sweeping
// every grid it may be in. It is read from the grids when the tables are
// built and trusted only while no cell holds a session outside the place
// kept for it: the sweep would clear such a cell. Inside a search only
// placements and removals write sessions into the grids; when one might
// leave a cell elsewhere (a placed ring placed again, a ring whose
// entities changed while placed) every removal sweeps again until the
// tables are next built.
struct TSitios {
  uint64_t vaciados = 0;
  bool hechos = false, fiables = false;
  std::vector<TSitio> v;  // per session
  // Per member of a placed ring, the member its cells were last entered
  // from (where a cell is shared, the last member walked from it holds it);
  // -1 not known.
  std::vector<int32_t> entrado;
  // Per session, the group and teacher PonerSesion enters it in, and whether
  // every member of its ring is entered where those alone say (no classroom,
  // no undetermined teacher or classroom): nothing a search changes moves
  // such a ring's cells, so a trial of its moves stands for them.
  std::vector<int32_t> grupoPone, profPone;
  std::vector<uint8_t> apto;
  // Per ring representative, the group and teacher cells its members take
  // past the ring's start, one mask per kind, id and layer (CeldasAnillo):
  // a trial of moves marks a ring's cells a few words at a time instead of
  // walking its members.
  struct TCelda {
    uint64_t mascara;  // 0: the entity is only asked for (a member without a span)
    int32_t id;
    uint8_t prof, marco;
    uint16_t clave;  // groups and teachers in one row: MaxGrupos + id for a teacher
    int32_t fila;  // its layer's first word in its kind's kept bits
  };
  struct TCeldasAnillo {
    int32_t desde = -1;  // first entry in `celdas`; -1 not worked out, -2 none
    int16_t conMascara = 0, total = 0;  // those with a mask come first
    int16_t ultima = -1;  // the highest cell past the start, -1 none
  };
  std::vector<TCeldasAnillo> celdasAnillo;
  std::vector<TCelda> celdas;
  // Per member a ring may be walked from, the cells its members share past
  // the ring's start and the member that holds each once the walk from it
  // has entered them (the last walked there): ReentrarCeldas writes those
  // alone, every other cell holding its only member already.
  struct TCompartida {
    int32_t id, miembro;
    int16_t desplazamiento;
    uint8_t prof, marco;
  };
  std::vector<int32_t> compartidasDesde;  // -1 not worked out, -2 none (the walk)
  std::vector<int16_t> compartidasCuantas;
  std::vector<TCompartida> compartidas;
  // And its members, whose walk ReentrarCeldas notes: at miembrosDesde,
  // their number and then they.
  std::vector<int32_t> miembrosDesde;
  std::vector<int32_t> miembrosCompartidas;
  std::vector<int16_t> desplazamiento;  // per session: its first cell past the ring's start
  // Per ring leader, what putting the ring by its cells writes: the members
  // in the walk's order, and each group or teacher cell once, with the
  // member the walk leaves in it (the last entered there).
  struct TMiembroPuesto {
    int32_t k, d, grupo, prof;
    uint8_t dur, marco, real;
  };
  struct TCeldaPuesta {
    int32_t desplazamiento;  // in its kind's grids, past the ring's start
    int32_t miembro;
  };
  struct TPuesta {
    int32_t miembros = -1;  // first in `puestos`; -1 not worked out, -2 none
    int32_t celdas = 0;
    int16_t nMiembros = 0;
    // The cells in four runs, each ending at fin[run] past `celdas`: group
    // pairs of neighbours holding one member (most lessons take two
    // positions), single group cells, then the same for teachers.
    int16_t fin[4] = {};
  };
  std::vector<TPuesta> puestas;
  std::vector<TMiembroPuesto> puestos;
  std::vector<TCeldaPuesta> celdasPuestas;
};
TSitios g_sitios;
bool g_celdasActivas = true;
bool g_sitiosActivos = true;

// The group and teacher grids as bits, one per position of each layer, set
// where the cell holds a session: read with the places and kept by every
// placement and removal while the places are trusted.
struct TBits {
  bool limpias = false;  // every cell of those grids is empty or a session
  std::vector<uint64_t> grupos, profes;  // [id][layer][word]
  uint64_t* datos[2] = {nullptr, nullptr};  // grupos and profes, read in the hot loops
};
TBits g_bits;

uint64_t* BitsDe(bool prof, int32_t id, int capa) {
  const auto fila = static_cast<std::size_t>(id) * NumMarcos + static_cast<std::size_t>(capa);
  return g_bits.datos[prof] + fila * PalabrasSemana;
}

// Sets (true) or clears the bits of [desde, hasta) in w.
void MarcarBits(uint64_t* w, int desde, int hasta, bool valor) {
  for (int p = desde; p < hasta; ++p) {
    const uint64_t b = uint64_t{1} << (p & 63);
    w[p >> 6] = valor ? (w[p >> 6] | b) : (w[p >> 6] & ~b);
  }
}

void LeerBits() {
  const int n = PosicionesEnUso();
  const auto ultima = static_cast<uint32_t>(UltimaSesion);
  g_bits.limpias = true;
  for (bool prof : {false, true}) {
    const int entidades = prof ? MaxProfes : MaxGrupos;
    const int32_t* celdas = prof ? OcupacionProfes : OcupacionGrupos;
    std::vector<uint64_t>& v = prof ? g_bits.profes : g_bits.grupos;
    v.assign(static_cast<std::size_t>(entidades) * NumMarcos * PalabrasSemana, 0);
    g_bits.datos[prof] = v.data();
    for (int e = 0; e < entidades; ++e)
      for (int l = 0; l < NumMarcos; ++l) {
        const int32_t* c = celdas + (static_cast<std::ptrdiff_t>(e) * NumMarcos + l) * PosicionesSemana;
        uint64_t* w = BitsDe(prof, e, l);
        for (int p = 0; p < n; ++p) {
          if (static_cast<uint32_t>(c[p]) <= ultima)
            w[p >> 6] |= uint64_t{1} << (p & 63);
          else if (c[p] != VACIO)
            g_bits.limpias = false;
        }
      }
  }
}

// Whether every cell of the grids that holds a session is where v says.
bool SitiosCuadran(const std::vector<TSitio>& v) {
  const int n = PosicionesEnUso();
  const auto sesiones = static_cast<int32_t>(v.size());
  auto bien = [&](int32_t x, int32_t id, int (*idDe)(const TSitio&), int capa, int p) {
    if (x < 0 || x >= MaxSesiones) return true;  // not a session
    if (x >= sesiones) return false;
    const TSitio& t = v[x];
    return t.dur > 0 && idDe(t) == id && (capa < 0 || capa == t.marco) && p >= t.desde &&
           p < t.desde + t.dur;
  };
  const struct {
    const int32_t* celdas;
    int entidades, capas;
    int (*idDe)(const TSitio&);
  } tipos[] = {
      {OcupacionGrupos, MaxGrupos, NumMarcos, [](const TSitio& t) { return int{t.grupo}; }},
      {OcupacionProfes, MaxProfes, NumMarcos, [](const TSitio& t) { return int{t.prof}; }},
      {OcupacionAulas, MaxAulas, CapasAula, [](const TSitio& t) { return int{t.aula}; }},
  };
  for (const auto& k : tipos) {
    if (!k.celdas) return false;
    const bool aulas = k.capas == CapasAula;
    for (int e = 0; e < k.entidades; ++e)
      for (int l = 0; l < k.capas; ++l) {
        const int32_t* c = k.celdas + (static_cast<std::ptrdiff_t>(e) * k.capas + l) * PosicionesSemana;
        for (int p = 0; p < n; ++p)
          if (c[p] != VACIO && !bien(c[p], e, k.idDe, aulas ? -1 : l, p)) return false;
      }
  }
  return true;
}

void HacerSitios() {
  g_sitios.hechos = true;
  g_sitios.vaciados = cache::Vaciados();
  g_sitios.fiables = false;
  if (!Sesiones || UltimaSesion < 0 || UltimaSesion >= MaxSesiones) return;
  std::vector<TSitio>& v = g_sitios.v;
  v.assign(static_cast<std::size_t>(UltimaSesion) + 1, TSitio{});
  g_sitios.entrado.assign(v.size(), -1);
  for (int32_t x = 0; x <= UltimaSesion; ++x) {
    const TSesion& m = Sesiones[x];
    if (!EsReal(m) || m.Posicion < 0) continue;
    v[x] = {GrupoDe(m, true), ProfDe(m, true), AulaDe(m, true), m.Posicion, m.Duracion,
            static_cast<uint8_t>(MarcoDe(m)), false};
  }
  g_sitios.fiables = SitiosCuadran(v);
  if (!g_sitios.fiables) return;
  LeerBits();
  std::vector<uint8_t>& apto = g_sitios.apto;
  g_sitios.grupoPone.assign(v.size(), -1);
  g_sitios.profPone.assign(v.size(), -1);
  g_sitios.celdasAnillo.assign(v.size(), {});
  g_sitios.compartidasDesde.assign(v.size(), -1);
  g_sitios.puestas.assign(v.size(), {});
  g_sitios.puestos.clear();
  g_sitios.celdasPuestas.clear();
  g_sitios.compartidasCuantas.assign(v.size(), 0);
  g_sitios.compartidas.clear();
  g_sitios.miembrosDesde.assign(v.size(), 0);
  g_sitios.miembrosCompartidas.clear();
  g_sitios.celdas.clear();
  g_sitios.desplazamiento.assign(v.size(), 0);
  apto.assign(v.size(), 2);  // 2: not looked at yet
  for (int32_t x = 0; x <= UltimaSesion; ++x) {
    const TSesion& m = Sesiones[x];
    if (!EsReal(m)) continue;
    g_sitios.grupoPone[x] = GrupoDe(m, true);
    g_sitios.profPone[x] = ProfDe(m, true);
    const int32_t d = (m.ColumnaBloque + m.PosicionLeccion) * (2 - (MediasHoras ? 1 : 0));
    g_sitios.desplazamiento[x] = static_cast<int16_t>(std::clamp(d, -1, 64));
  }
  for (int32_t x = 0; x <= UltimaSesion; ++x) {
    if (apto[x] != 2) continue;
    bool si = true;
    RecorrerAnillo(x, [&](int32_t y) {
      const TSesion& m = Sesiones[y];
      if (EsReal(m) && (m.Prof == INDETERMINADO || m.Aula == INDETERMINADO || AulaDe(m, true) >= 0))
        si = false;
      return true;
    }, UltimaSesion);
    RecorrerAnillo(x, [&](int32_t y) { apto[y] = si ? 1 : 0; }, UltimaSesion);
    if (apto[x] == 2) apto[x] = 0;  // a broken ring
  }
}

// The kept places, when they may be trusted for this search.
bool SitiosFiables() {
  if (!g_sitiosActivos || !cache::Activa()) return false;
  if (!g_sitios.hechos || g_sitios.vaciados != cache::Vaciados()) HacerSitios();
  return g_sitios.fiables;
}

// Whether t names grids the sweep of m would clear: one of m's entities of
// each kind, and a layer it looks at.
bool SitioBarrible(const TSesion& m, const TSitio& t) {
  // One of the ids equal to a valid id is valid itself.
  auto una = [](int32_t id, int32_t a, int32_t b, int32_t c, int cap) {
    return id < 0 || (Valido(id, cap) && (id == a || id == b || id == c));
  };
  return una(t.grupo, m.GrupoAsignado, m.Grupo, m.GrupoAsignado, MaxGrupos) &&
         una(t.prof, m.ProfAsignado, m.Prof, m.ProfElegido, MaxProfes) &&
         una(t.aula, m.AulaAsignada, m.Aula, m.AulaElegida, MaxAulas) &&
         (t.marco == 0 || t.marco == MarcoDe(m));
}

// Clears the group and teacher cells of place t that hold a member of the
// ring (`delAnillo`), and their bits.
template <class F>
void LimpiarSitio(const TSitio& t, int enUso, F&& delAnillo) {
  const int desde = std::max(t.desde, 0), hasta = std::min(t.desde + t.dur, enUso);
  for (bool prof : {false, true}) {
    const int32_t id = prof ? t.prof : t.grupo;
    if (id < 0) continue;
    int32_t* c = (prof ? OcupacionProf(id) : OcupacionGrupo(id)) + t.marco * PosicionesSemana;
    uint64_t* w = BitsDe(prof, id, t.marco);
    for (int p = desde; p < hasta; ++p)
      if (delAnillo(c[p])) {
        c[p] = VACIO;
        w[p >> 6] &= ~(uint64_t{1} << (p & 63));
      }
  }
}

// Clears the cells of the collected ring at the kept places of its members;
// false (nothing done) when a member's place cannot stand for the sweep.
bool QuitarPorSitios() {
  std::vector<TSitio>& v = g_sitios.v;
  const auto sesiones = static_cast<int32_t>(v.size());
  for (int32_t k : g_anillo.miembros) {
    if (k >= sesiones) return false;
    if (EsReal(Sesiones[k]) && v[k].dur > 0 && !SitioBarrible(Sesiones[k], v[k])) return false;
  }
  const int n = PosicionesEnUso();
  for (int32_t k : g_anillo.miembros) {
    TSitio& t = v[k];
    if (t.dur == 0) continue;
    LimpiarSitio(t, n, [](int32_t x) { return g_anillo.Contiene(x); });
    const int desde = std::max(t.desde, 0), hasta = std::min(t.desde + t.dur, n);
    if (t.aula >= 0) {
      int32_t* r = OcupacionAula(t.aula);
      const int capas = AlturaAula(r) + 1;
      for (int p = desde; p < hasta; ++p) SoltarCeldaAula(r, p, capas);
    }
    t = TSitio{};
    g_sitios.entrado[k] = -1;
  }
  return true;
}

int32_t QuitarAnilloRecogido() {
  cache::RejillasCambiadas();
  int32_t res = -1;
  // A member left unplaced; the first placed start is what is answered.
  auto sacar = [&res](TSesion& m) {
    if (res == -1 && m.Posicion != -1) res = m.Posicion;
    m.Posicion = -1;
    m.Flags = 0;
  };
  if (SitiosFiables()) {
    if (QuitarPorSitios()) {
      for (int32_t k : g_anillo.miembros)
        if (EsReal(Sesiones[k])) sacar(Sesiones[k]);
      SolucionModificada = 1;
      return res;
    }
    // A cell may stay where the sweep does not look: no more trust.
    g_sitios.fiables = false;
  }
  Limpiadas hechas;
  for (int32_t k : g_anillo.miembros) {
    TSesion& m = Sesiones[k];
    if (!EsReal(m)) continue;
    sacar(m);
    // Every candidate grid is swept, not only the effective one: a placement
    // that skipped a free record sits in the next candidate's grid.
    const int marco = MarcoDe(m);
    const int32_t grupos[] = {m.GrupoAsignado, m.Grupo, NINGUNO};
    const int32_t profes[] = {m.ProfAsignado, m.Prof, m.ProfElegido};
    const int32_t aulas[] = {m.AulaAsignada, m.Aula, m.AulaElegida};
    for (const auto& [ids, arr, cap] : {std::tuple{grupos, Grupos, MaxGrupos},
                                        std::tuple{profes, Profes, MaxProfes}}) {
      for (int j = 0; j < 3; ++j) {
        if (!Valido(ids[j], cap)) continue;
        int32_t* rejilla = Ocupacion(&arr[ids[j]]);
        for (int capa : {0, marco})
          if (hechas.Primera(rejilla + capa * PosicionesSemana))
            LimpiarCapa(rejilla + capa * PosicionesSemana);
      }
    }
    for (int32_t id : aulas)
      if (Valido(id, MaxAulas) && hechas.Primera(Ocupacion(&Aulas[id])))
        LimpiarAula(Ocupacion(&Aulas[id]));
    // The classroom the member was entered in, when a ring check has since
    // handed it another one: its cells would stay behind.
    if (k < static_cast<int32_t>(g_sitios.v.size())) {
      const TSitio& t = g_sitios.v[static_cast<std::size_t>(k)];
      if (t.dur > 0 && Valido(t.aula, MaxAulas) && hechas.Primera(Ocupacion(&Aulas[t.aula])))
        LimpiarAula(Ocupacion(&Aulas[t.aula]));
    }
  }
  SolucionModificada = 1;
  return res;
}

// The latest trial and, per Clave, what the trials noted of each group and
// teacher.
struct TIndiceEnsayo {
  uint32_t sello = 0;
  std::vector<TMarcaEnsayo> marcas;
  // Per Clave, the trial that asked for it (a trial limited to some): apart,
  // dense, as every cell of the rings taken out reads it.
  std::vector<uint32_t> pedida;
};
TIndiceEnsayo g_indiceEnsayo;

// A copy of an entity's bits in a trial (its mark `m`, at Clave(prof, id)),
// made when the trial first changes them; null when the trial holds no more.
TEnsayoBits::TEntidadBits* BitsEnsayo(TEnsayoBits& e, TMarcaEnsayo& m, bool prof, int32_t id) {
  if (m.copiada == e.sello) return &e.e[m.entrada];
  if (e.n == TEnsayoBits::Capacidad) return nullptr;
  m.copiada = e.sello;
  m.entrada = static_cast<int16_t>(e.n);
  TEnsayoBits::TEntidadBits& b = e.e[e.n++];
  // An entity's layers lie together in the kept bits: one copy of a size
  // known here, made inline rather than a library call per layer.
  static_assert(sizeof b.capas == sizeof(uint64_t) * NumMarcos * PalabrasSemana);
  std::memcpy(b.capas, BitsDe(prof, id, 0), sizeof b.capas);
  return &b;
}

// The cells of the ring of representative `a` as masks past its start
// (built on first asking while the places stand): false where a member's
// cells do not fit in 64 positions past it, and the trial walks the members.
constexpr int kMaxCeldasAnillo = 64;
struct TCeldasDe {
  const TSitios::TCelda* v;
  int conMascara, total;
  int ultima;  // the highest cell past the start, -1 none
};
bool CeldasAnilloLento(int32_t a, TCeldasDe* c) {
  TSitios& st = g_sitios;
  if (!g_celdasActivas || a < 0 || a >= static_cast<int32_t>(st.celdasAnillo.size())) return false;
  TSitios::TCeldasAnillo& h = st.celdasAnillo[static_cast<std::size_t>(a)];
  if (h.desde == -1) {
    h.desde = -2;
    cache::TReales r;
    if (!cache::Reales(a, &r)) return false;
    const std::size_t inicio = st.celdas.size();
    int ultima = -1;
    for (int32_t j = 0; j < r.n; ++j) {
      const int32_t k = r.v[j];
      if (k < 0 || k >= static_cast<int32_t>(st.desplazamiento.size())) {
        st.celdas.resize(inicio);
        return false;
      }
      const TSesion& m = Sesiones[k];
      const int d = st.desplazamiento[static_cast<std::size_t>(k)];
      const int dur = m.Duracion;
      uint64_t mascara = 0;
      if (dur != 0) {
        if (d < 0 || d + dur > 64) {
          st.celdas.resize(inicio);
          return false;
        }
        mascara = (dur == 64 ? ~uint64_t{0} : (uint64_t{1} << dur) - 1) << d;
        ultima = std::max(ultima, d + dur - 1);
      }
      const auto marco = static_cast<uint8_t>(MarcoDe(m));
      for (const uint8_t prof : {uint8_t{0}, uint8_t{1}}) {
        const int32_t id = prof ? st.profPone[static_cast<std::size_t>(k)]
                                : st.grupoPone[static_cast<std::size_t>(k)];
        if (id < 0) continue;
        auto e = std::find_if(st.celdas.begin() + static_cast<std::ptrdiff_t>(inicio),
                              st.celdas.end(), [&](const TSitios::TCelda& x) {
                                return x.prof == prof && x.id == id && x.marco == marco;
                              });
        if (e != st.celdas.end())
          e->mascara |= mascara;
        else
          st.celdas.push_back({mascara, id, prof, marco, Clave(prof != 0, id),
                               (id * NumMarcos + marco) * PalabrasSemana});
      }
    }
    const auto primero = st.celdas.begin() + static_cast<std::ptrdiff_t>(inicio);
    const auto sinMascara = std::stable_partition(
        primero, st.celdas.end(), [](const TSitios::TCelda& x) { return x.mascara != 0; });
    const auto conMascara = sinMascara - primero;
    const auto total = st.celdas.end() - primero;
    if (total > kMaxCeldasAnillo) {
      st.celdas.resize(inicio);
      return false;
    }
    h = {static_cast<int32_t>(inicio), static_cast<int16_t>(conMascara),
         static_cast<int16_t>(total), static_cast<int16_t>(ultima)};
  }
  if (h.desde < 0) return false;
  *c = {st.celdas.data() + h.desde, h.conMascara, h.total, h.ultima};
  return true;
}

// The shared cells of the ring walked from real member `primera` (every
// member real, every cell within 64 positions past the ring's start), and
// its members; false where ReentrarCeldas has to walk.
bool CeldasCompartidas(int32_t primera, const TSitios::TCompartida** c, int* n,
                       const int32_t** miembros, int* nMiembros) {
  TSitios& st = g_sitios;
  if (!g_celdasActivas || primera < 0 ||
      primera >= static_cast<int32_t>(st.compartidasDesde.size()))
    return false;
  int32_t& desde = st.compartidasDesde[static_cast<std::size_t>(primera)];
  if (desde == -1) {
    desde = -2;
    cache::TReales r;
    if (!cache::Reales(primera, &r) || r.n <= 0 || cache::Miembros(primera) != r.n ||
        r.v[r.inicio] != primera)
      return false;
    // Per group or teacher and layer the walk enters, the cells entered once
    // and more than once, and the last member entered at each.
    struct TCeldasEntidad {
      int32_t id;
      uint8_t prof, marco;
      uint64_t una, varias;
      int32_t ultimo[64];
    };
    static std::vector<TCeldasEntidad> entidades;
    entidades.clear();
    for (int32_t j = 0; j < r.n; ++j) {
      const int32_t k = r.v[(r.inicio + j) % r.n];
      if (k < 0 || k >= static_cast<int32_t>(st.desplazamiento.size())) return false;
      const TSesion& m = Sesiones[k];
      const int d = st.desplazamiento[static_cast<std::size_t>(k)];
      const int dur = m.Duracion;
      if (dur == 0) continue;
      if (d < 0 || d + dur > 64) return false;
      const uint64_t mascara = (dur == 64 ? ~uint64_t{0} : (uint64_t{1} << dur) - 1) << d;
      const auto marco = static_cast<uint8_t>(MarcoDe(m));
      for (const uint8_t prof : {uint8_t{0}, uint8_t{1}}) {
        const int32_t id = prof ? st.profPone[static_cast<std::size_t>(k)]
                                : st.grupoPone[static_cast<std::size_t>(k)];
        if (id < 0) continue;
        auto e = std::find_if(entidades.begin(), entidades.end(), [&](const TCeldasEntidad& x) {
          return x.prof == prof && x.id == id && x.marco == marco;
        });
        if (e == entidades.end()) e = entidades.insert(entidades.end(), {id, prof, marco, 0, 0, {}});
        e->varias |= e->una & mascara;
        e->una |= mascara;
        for (uint64_t b = mascara; b; b &= b - 1) e->ultimo[std::countr_zero(b)] = k;
      }
    }
    desde = static_cast<int32_t>(st.compartidas.size());
    for (const TCeldasEntidad& e : entidades)
      for (uint64_t b = e.varias; b; b &= b - 1) {
        const int p = std::countr_zero(b);
        st.compartidas.push_back({e.id, e.ultimo[p], static_cast<int16_t>(p), e.prof, e.marco});
      }
    st.compartidasCuantas[static_cast<std::size_t>(primera)] =
        static_cast<int16_t>(st.compartidas.size() - static_cast<std::size_t>(desde));
    st.miembrosDesde[static_cast<std::size_t>(primera)] =
        static_cast<int32_t>(st.miembrosCompartidas.size());
    st.miembrosCompartidas.push_back(r.n);
    st.miembrosCompartidas.insert(st.miembrosCompartidas.end(), r.v, r.v + r.n);
  }
  if (desde < 0) return false;
  *c = st.compartidas.data() + desde;
  *n = st.compartidasCuantas[static_cast<std::size_t>(primera)];
  const int32_t* m = st.miembrosCompartidas.data() + st.miembrosDesde[static_cast<std::size_t>(primera)];
  *nMiembros = m[0];
  *miembros = m + 1;
  return true;
}

// The trial asks for a ring's cells several times: those worked out are
// read inline.
inline bool CeldasAnillo(int32_t a, TCeldasDe* c) {
  const std::vector<TSitios::TCeldasAnillo>& t = g_sitios.celdasAnillo;
  if (g_celdasActivas && a >= 0 && a < static_cast<int32_t>(t.size())) {
    const TSitios::TCeldasAnillo& h = t[static_cast<std::size_t>(a)];
    if (h.desde >= 0) {
      *c = {g_sitios.celdas.data() + h.desde, h.conMascara, h.total, h.ultima};
      return true;
    }
    if (h.desde == -2) return false;
  }
  return CeldasAnilloLento(a, c);
}

// Whether every mask of a ring whose cells reach `ultima` past start s
// falls in the week's words.
bool CabenMascaras(int s, int ultima) {
  return s >= 0 && s + std::max(ultima, 0) < 64 * PalabrasSemana;
}

// Whether every cell of a ring put at `inicio` falls within the start's day
// and the week.
bool CabeDesde(const TCeldasDe& c, int inicio, int porDia, int enUso) {
  return c.ultima < 0 ||
         (inicio + c.ultima < enUso && (inicio + c.ultima) / porDia == inicio / porDia);
}

// A mask of cells past start s, split over the two words it falls in.
struct TPartida {
  int i;
  uint64_t baja, alta;
};
TPartida Partir(uint64_t mascara, int s) {
  const int r = s & 63;
  // Two shifts instead of a branch: at r == 0 the high part is 0.
  return {s >> 6, mascara << r, (mascara >> 1) >> (63 - r)};
}

// Sets (true) or clears the kept bits of a ring's cells at start s.
template <bool Valor>
void MarcarMascaras(const TCeldasDe& c, int s) {
  for (int j = 0; j < c.conMascara; ++j) {
    const TSitios::TCelda& e = c.v[j];
    const TPartida p = Partir(e.mascara, s);
    uint64_t* w = g_bits.datos[e.prof] + e.fila;
    w[p.i] = Valor ? w[p.i] | p.baja : w[p.i] & ~p.baja;
    if (p.alta) w[p.i + 1] = Valor ? w[p.i + 1] | p.alta : w[p.i + 1] & ~p.alta;
  }
}

bool EnsayarOcupacionBits(const int32_t* quitar, int n, int32_t poner, int32_t inicio,
                          TEnsayoBits* ensayo, const TSoloEnsayo* solo) {
  ensayo->n = 0;
  if (!SitiosFiables() || !g_bits.limpias || !cache::Dimensionadas()) return false;
  TIndiceEnsayo& indice = g_indiceEnsayo;
  if (indice.marcas.empty()) {
    indice.marcas.assign(MaxGrupos + MaxProfes, TMarcaEnsayo{});
    indice.pedida.assign(MaxGrupos + MaxProfes, 0);
  }
  if (++indice.sello == 0) {  // wrapped: every mark afresh
    std::fill(indice.marcas.begin(), indice.marcas.end(), TMarcaEnsayo{});
    std::fill(indice.pedida.begin(), indice.pedida.end(), 0);
    indice.sello = 1;
  }
  ensayo->sello = indice.sello;
  const std::vector<TSitio>& v = g_sitios.v;
  const std::vector<uint8_t>& apto = g_sitios.apto;
  const auto sesiones = static_cast<int32_t>(v.size());
  // The ring put in, and its cells when kept as masks.
  const int32_t primera = Primera(poner);
  TCeldasDe cp{};
  const bool conCeldas =
      primera >= 0 && primera < sesiones && CeldasAnillo(cache::Anillo(primera), &cp);
  // A limited trial follows the listed entities and those of the ring put
  // in (whose cells it checks); the others are neither copied nor changed.
  TMarcaEnsayo* const marcas = indice.marcas.data();
  uint32_t* const pedida = indice.pedida.data();
  const uint32_t sello = indice.sello;
  auto pedir = [&](bool prof, int32_t id) {
    if (id >= 0 && id < (prof ? MaxProfes : MaxGrupos)) pedida[Clave(prof, id)] = sello;
  };
  if (solo) {
    for (int i = 0; i < solo->n; ++i) pedir(solo->prof[i], solo->id[i]);
    cache::TReales r;
    if (conCeldas) {
      for (int i = 0; i < cp.total; ++i) pedida[cp.v[i].clave] = sello;
    } else if (primera >= 0 && primera < sesiones && cache::Reales(primera, &r)) {
      for (int32_t j = 0; j < r.n; ++j) {
        const auto k = static_cast<std::size_t>(r.v[j]);
        if (k >= g_sitios.grupoPone.size()) continue;  // refused below
        pedir(false, g_sitios.grupoPone[k]);
        pedir(true, g_sitios.profPone[k]);
      }
    }
  }
  const int porDia = PosicionesPorDia();
  const int enUso = PosicionesEnUso();
  if (porDia <= 0 || inicio < 0 || inicio >= enUso || n > MaxConflictos) return false;
  // The rings taken out: each entered whole by PonerSesion in this search
  // (its members' places are kept together, each at its own distance from
  // the ring's start), so that put back it takes the same cells again.
  for (int i = 0; i < n; ++i) {
    const int32_t q = quitar[i];
    if (q < 0 || q >= sesiones || apto[q] != 1 || v[q].dur == 0 || !v[q].puesta) return false;
    TCeldasDe c;
    const int comienzo = v[q].desde - g_sitios.desplazamiento[static_cast<std::size_t>(q)];
    if (CeldasAnillo(cache::Anillo(q), &c) && CabenMascaras(comienzo, c.ultima)) {
      for (int j = 0; j < c.conMascara; ++j) {
        const TSitios::TCelda& e = c.v[j];
        if (solo && pedida[e.clave] != sello) continue;
        TEnsayoBits::TEntidadBits* b = BitsEnsayo(*ensayo, marcas[e.clave], e.prof != 0, e.id);
        if (!b) return false;
        const TPartida p = Partir(e.mascara, comienzo);
        uint64_t* w = b->capas[e.marco];
        w[p.i] &= ~p.baja;
        if (p.alta) w[p.i + 1] &= ~p.alta;
      }
      continue;
    }
    cache::TReales r;
    if (!cache::Reales(q, &r)) return false;
    for (int32_t j = 0; j < r.n; ++j) {
      const TSitio& t = v[r.v[j]];
      if (t.dur == 0) continue;
      const bool grupo = t.grupo >= 0 && (!solo || pedida[Clave(false, t.grupo)] == sello);
      const bool prof = t.prof >= 0 && (!solo || pedida[Clave(true, t.prof)] == sello);
      if (!grupo && !prof) continue;
      const int desde = std::max(t.desde, 0), hasta = std::min(t.desde + t.dur, enUso);
      for (int k = 0; k < 2; ++k) {
        if (!(k ? prof : grupo)) continue;
        const int32_t id = k ? t.prof : t.grupo;
        TEnsayoBits::TEntidadBits* b = BitsEnsayo(*ensayo, marcas[Clave(k == 1, id)], k == 1, id);
        if (!b) return false;
        MarcarBits(b->capas[t.marco], desde, hasta, false);
      }
    }
  }
  // The ring put in: every cell it would take is empty once those are out.
  // Its members are read only where its cells are not kept as masks (a
  // ring with masks is tabled, so they could be read).
  cache::TReales rp{};
  if (primera < 0 || primera >= sesiones || apto[primera] != 1 || v[primera].dur > 0 ||
      (!conCeldas && !cache::Reales(primera, &rp)))
    return false;
  // Building another ring's masks may have moved the table: read again.
  if (conCeldas && CeldasAnillo(cache::Anillo(primera), &cp)) {
    if (!CabeDesde(cp, inicio, porDia, enUso)) return false;
    // Each cell is a layer of its own (one per kind, id and layer), so it is
    // marked as soon as it is checked: a refused trial is not read.
    for (int j = 0; j < cp.conMascara; ++j) {
      const TSitios::TCelda& e = cp.v[j];
      TEnsayoBits::TEntidadBits* b = BitsEnsayo(*ensayo, marcas[e.clave], e.prof != 0, e.id);
      if (!b) return false;
      uint64_t* w = b->capas[e.marco] + (inicio >> 6);
      const TPartida p = Partir(e.mascara, inicio);
      if ((w[0] & p.baja) || (p.alta && (w[1] & p.alta))) return false;
      w[0] |= p.baja;
      if (p.alta) w[1] |= p.alta;
    }
    return true;
  }
  if (conCeldas && !cache::Reales(primera, &rp)) return false;
  const int u = 2 - (MediasHoras ? 1 : 0);
  for (int pasada = 0; pasada < 2; ++pasada)
    for (int32_t j = 0; j < rp.n; ++j) {
      const int32_t k = rp.v[j];
      const TSesion& m = Sesiones[k];
      if (m.Duracion == 0) continue;
      const int32_t propio = inicio + (m.ColumnaBloque + m.PosicionLeccion) * u;
      const int32_t ultimo = propio + m.Duracion - 1;
      if (propio < 0 || ultimo >= enUso || propio / porDia != inicio / porDia ||
          ultimo / porDia != inicio / porDia)
        return false;
      const int marco = MarcoDe(m);
      for (bool prof : {false, true}) {
        const int32_t id = prof ? g_sitios.profPone[k] : g_sitios.grupoPone[k];
        if (id < 0) continue;
        TEnsayoBits::TEntidadBits* b = BitsEnsayo(*ensayo, marcas[Clave(prof, id)], prof, id);
        if (!b) return false;
        uint64_t* w = b->capas[marco];
        if (pasada == 0) {
          for (int p = propio; p <= ultimo; ++p)
            if (w[p >> 6] >> (p & 63) & 1u) return false;
        } else {
          MarcarBits(w, propio, ultimo + 1, true);
        }
      }
    }
  return true;
}

// The subject lines of the real members of a ring at a slot, at most 200.
int LineasEnCelda(int32_t s, int32_t pos, int32_t* lineas) {
  g_anillo.Recoger(s);
  int n = 0;
  for (int32_t k : g_anillo.miembros) {
    const TSesion& m = Sesiones[k];
    if (EsReal(m) && m.Posicion == pos && n < 200) lineas[n++] = m.Linea;
  }
  return n;
}

bool Incluido(const int32_t* a, int na, const int32_t* b, int nb) {
  for (int i = 0; i < na; ++i) {
    bool esta = false;
    for (int j = 0; j < nb && !esta; ++j) esta = a[i] == b[j];
    if (!esta) return false;
  }
  return true;
}

int32_t O29999(int32_t id) { return id < INDETERMINADO ? id : NINGUNO; }
int32_t GrupoComparado(const TSesion& s) {
  return s.GrupoAsignado < INDETERMINADO ? s.GrupoAsignado : O29999(s.Grupo);
}
int32_t ProfComparado(const TSesion& s) {
  if (s.ProfAsignado < INDETERMINADO) return s.ProfAsignado;
  if (s.Prof < INDETERMINADO) return s.Prof;
  return O29999(s.ProfElegido);
}
int32_t AulaComparada(const TSesion& s) {
  if (s.AulaAsignada < INDETERMINADO) return s.AulaAsignada;
  if (s.Aula < INDETERMINADO) return s.Aula;
  return O29999(s.AulaElegida);
}

bool Pertenece(const TSesion& s, const TEntidad* tipo, int32_t e) {
  auto igual = [e](int32_t id) { return id < INDETERMINADO && id == e; };
  if (tipo == Profes) return igual(s.ProfAsignado) || igual(s.Prof) || igual(s.ProfElegido);
  if (tipo == Grupos) return igual(s.GrupoAsignado) || igual(s.Grupo);
  if (tipo == Aulas) return igual(s.AulaAsignada) || igual(s.Aula) || igual(s.AulaElegida);
  return false;
}

int MiembrosEnCelda(int32_t s, int32_t pos, const TEntidad* tipo, int32_t e, int32_t* out) {
  g_anillo.Recoger(s);
  int n = 0;
  for (int32_t k : g_anillo.miembros) {
    const TSesion& m = Sesiones[k];
    if (EsReal(m) && m.Posicion == pos && Pertenece(m, tipo, e) && n < 200) out[n++] = k;
  }
  return n;
}

int CompararMiembros(int32_t a, int32_t b, int32_t pa, int32_t pb, const TEntidad* tipo,
                     int32_t e, bool conAula) {
  if (a < 0 || b < 0 || pa < 0 || pb < 0 || a >= MaxSesiones || b >= MaxSesiones) return 0;
  int32_t la[200], lb[200];
  const int na = MiembrosEnCelda(a, pa, tipo, e, la);
  const int nb = MiembrosEnCelda(b, pb, tipo, e, lb);
  if (na != nb) return 0;
  auto iguales = [conAula](const TSesion& x, const TSesion& y) {
    return x.Linea == y.Linea && GrupoComparado(x) == GrupoComparado(y) &&
           ProfComparado(x) == ProfComparado(y) &&
           (!conAula || AulaComparada(x) == AulaComparada(y));
  };
  auto cubre = [&](const int32_t* x, int nx, const int32_t* y, int ny) {
    for (int i = 0; i < nx; ++i) {
      bool hallado = false;
      for (int j = 0; j < ny && !hallado; ++j) hallado = iguales(Sesiones[x[i]], Sesiones[y[j]]);
      if (!hallado) return false;
    }
    return true;
  };
  return cubre(la, na, lb, nb) && cubre(lb, nb, la, na) ? 1 : 0;
}

// PonerSesion of the collected ring, led by `primera`, by its cells kept as
// masks, when every cell it takes is free or its own: each member's group
// and teacher are fixed and it has no classroom, so the members' entries
// cannot fail. False, nothing done, where the members are entered one by
// one.
bool PonerPorCeldas(int32_t primera, int32_t inicio) {
  TSitios& st = g_sitios;
  TCeldasDe c;
  if (primera >= static_cast<int32_t>(st.v.size()) ||
      st.apto[static_cast<std::size_t>(primera)] != 1 || !CeldasAnillo(cache::Anillo(primera), &c))
    return false;
  const int porDia = PosicionesPorDia();
  const int enUso = PosicionesEnUso();
  if (inicio < 0 || porDia <= 0) return false;
  if (!CabeDesde(c, inicio, porDia, enUso)) return false;
  int32_t* capas[kMaxCeldasAnillo];
  for (int j = 0; j < c.conMascara; ++j) {
    const TSitios::TCelda& e = c.v[j];
    int32_t* rejilla = e.prof ? OcupacionProf(e.id) : OcupacionGrupo(e.id);
    if (!rejilla) return false;
    capas[j] = rejilla + e.marco * PosicionesSemana + inicio;
    for (uint64_t m = e.mascara; m; m &= m - 1) {
      const int32_t x = capas[j][std::countr_zero(m)];
      if (x != VACIO && !g_anillo.Contiene(x)) return false;
    }
  }
  const int u = 2 - (MediasHoras ? 1 : 0);
  for (int32_t k : g_anillo.miembros) {
    TSesion& m = Sesiones[k];
    const auto i = static_cast<std::size_t>(k);
    st.entrado[i] = primera;
    if (!EsReal(m)) continue;
    const int32_t propio = inicio + (m.ColumnaBloque + m.PosicionLeccion) * u;
    m.Posicion = propio;
    const TSitio t{st.grupoPone[i], st.profPone[i], -1, propio, m.Duracion,
                   static_cast<uint8_t>(MarcoDe(m)), true};
    // A lesson is an hour or two: a plain loop, no library fill.
    for (int32_t* rejilla : {t.grupo >= 0 ? OcupacionGrupo(t.grupo) : nullptr,
                             t.prof >= 0 ? OcupacionProf(t.prof) : nullptr})
      if (rejilla) {
        int32_t* c = rejilla + t.marco * PosicionesSemana + propio;
        for (int d = 0; d < t.dur; ++d) c[d] = k;
      }
    st.v[i] = t;
  }
  MarcarMascaras<true>(c, inicio);
  return true;
}

// The writes of putting the ring led by `primera` by its cells (built on
// first asking while the places stand); false where it is put the plain way.
bool PuestaLenta(int32_t primera) {
  TSitios& st = g_sitios;
  TSitios::TPuesta& h = st.puestas[static_cast<std::size_t>(primera)];
  h.miembros = -2;
  TCeldasDe c;
  if (st.apto[static_cast<std::size_t>(primera)] != 1 || !CeldasAnillo(cache::Anillo(primera), &c))
    return false;
  const auto sesiones = static_cast<int32_t>(st.v.size());
  const int u = 2 - (MediasHoras ? 1 : 0);
  const std::size_t m0 = st.puestos.size();
  // Each cell once, with the member the walk leaves in it: (kind, offset, member).
  static std::vector<std::tuple<uint8_t, int32_t, int32_t>> celdas;
  celdas.clear();
  int32_t x = primera;
  for (int n = 0;; ++n) {
    // Only a whole ring that walks back to its leader.
    if (n >= MaxSesiones || x < 0 || x >= sesiones) {
      st.puestos.resize(m0);
      return false;
    }
    const TSesion& m = Sesiones[x];
    const bool real = EsReal(m);
    const int32_t d = (m.ColumnaBloque + m.PosicionLeccion) * u;
    const TSitios::TMiembroPuesto p{x, d, st.grupoPone[static_cast<std::size_t>(x)],
                                    st.profPone[static_cast<std::size_t>(x)], m.Duracion,
                                    static_cast<uint8_t>(MarcoDe(m)), real};
    st.puestos.push_back(p);
    if (real && p.dur > 0) {
      if (d < 0 || d + p.dur > 64) {
        st.puestos.resize(m0);
        return false;
      }
      for (const uint8_t prof : {uint8_t{0}, uint8_t{1}}) {
        const int32_t id = prof ? p.prof : p.grupo;
        if (id < 0) continue;
        for (int i = 0; i < p.dur; ++i) {
          const int32_t off = (id * NumMarcos + p.marco) * PosicionesSemana + d + i;
          auto e = std::find_if(celdas.begin(), celdas.end(), [&](const auto& y) {
            return std::get<0>(y) == prof && std::get<1>(y) == off;
          });
          if (e != celdas.end())
            std::get<2>(*e) = x;
          else
            celdas.emplace_back(prof, off, x);
        }
      }
    }
    x = m.Siguiente;
    if (x == primera) break;
  }
  std::sort(celdas.begin(), celdas.end());
  const std::size_t c0 = st.celdasPuestas.size();
  std::vector<TSitios::TCeldaPuesta> unas;
  for (const uint8_t prof : {uint8_t{0}, uint8_t{1}}) {
    unas.clear();
    for (std::size_t i = 0; i < celdas.size(); ++i) {
      const auto& [k, off, miembro] = celdas[i];
      if (k != prof) continue;
      // The next position of the same row (a ring's cells lie within 64
      // positions of its start, never at a row's end) held by the same member.
      if (i + 1 < celdas.size() && std::get<0>(celdas[i + 1]) == prof &&
          std::get<1>(celdas[i + 1]) == off + 1 && std::get<2>(celdas[i + 1]) == miembro) {
        st.celdasPuestas.push_back({off, miembro});
        ++i;
      } else {
        unas.push_back({off, miembro});
      }
    }
    h.fin[2 * prof] = static_cast<int16_t>(std::min<std::size_t>(st.celdasPuestas.size() - c0, INT16_MAX));
    st.celdasPuestas.insert(st.celdasPuestas.end(), unas.begin(), unas.end());
    h.fin[2 * prof + 1] = static_cast<int16_t>(std::min<std::size_t>(st.celdasPuestas.size() - c0, INT16_MAX));
  }
  if (st.puestos.size() - m0 > INT16_MAX || st.celdasPuestas.size() - c0 > INT16_MAX) {
    st.puestos.resize(m0);
    st.celdasPuestas.resize(c0);
    return false;
  }
  h.miembros = static_cast<int32_t>(m0);
  h.celdas = static_cast<int32_t>(c0);
  h.nMiembros = static_cast<int16_t>(st.puestos.size() - m0);
  return true;
}

// Two neighbouring cells read or written at once.
uint64_t LeerPar(const int32_t* c) {
  uint64_t v;
  std::memcpy(&v, c, sizeof v);
  return v;
}
void EscribirPar(int32_t* c, int32_t x) {
  const uint64_t v = uint64_t{static_cast<uint32_t>(x)} * 0x100000001u;
  std::memcpy(c, &v, sizeof v);
}
uint64_t ParDe(int32_t x) { return uint64_t{static_cast<uint32_t>(x)} * 0x100000001u; }

// The ring's cells past `inicio`, entries [0, hasta): each must hold
// `antes` (its member when Quitar, else empty) and is given `despues`; the
// first that does not is answered (hasta when none). Deshacer: puts back
// `antes` without looking.
template <bool Quitar, bool Deshacer>
int CambiarCeldas(const TSitios::TPuesta& h, int32_t inicio, int hasta) {
  const TSitios::TCeldaPuesta* c = g_sitios.celdasPuestas.data() + h.celdas;
  int32_t* const base[2] = {OcupacionGrupo(0) + inicio, OcupacionProf(0) + inicio};
  int i = 0;
  for (int run = 0; run < 4; ++run) {
    int32_t* const b = base[run >> 1];
    const int fin = std::min<int>(h.fin[run], hasta);
    for (; i < fin; ++i) {
      int32_t* x = b + c[i].desplazamiento;
      const int32_t antes = Quitar ? c[i].miembro : VACIO;
      const int32_t despues = Deshacer ? antes : Quitar ? VACIO : c[i].miembro;
      if (run % 2 == 0) {  // a pair of neighbours
        if (!Deshacer && LeerPar(x) != ParDe(antes)) return i;
        EscribirPar(x, despues);
      } else {
        if (!Deshacer && *x != antes) return i;
        *x = despues;
      }
    }
  }
  return i;
}

// Takes the ring's cells past `inicio` out (Quitar) or puts them in, in one
// pass over them; where a cell does not hold what it should, those changed
// are put back and nothing is done.
template <bool Quitar>
bool CambiarCeldas(const TSitios::TPuesta& h, int32_t inicio) {
  const int n = h.fin[3];
  const int i = CambiarCeldas<Quitar, false>(h, inicio, n);
  if (i == n) return true;
  CambiarCeldas<Quitar, true>(h, inicio, i);
  return false;
}

// PonerSesion of the ring led by `primera` from its kept writes, where the
// places are trusted, no member is placed and every cell it takes is
// empty: what PonerPorCeldas would do, without collecting the ring. False,
// nothing done, otherwise.
bool PonerPorTabla(int32_t primera, int32_t inicio) {
  if (!g_celdasActivas || !SitiosFiables()) return false;
  TSitios& st = g_sitios;
  if (primera >= static_cast<int32_t>(st.puestas.size())) return false;
  const TSitios::TPuesta& h = st.puestas[static_cast<std::size_t>(primera)];
  if (h.miembros == -2 || (h.miembros == -1 && !PuestaLenta(primera))) return false;
  TCeldasDe c;
  if (!CeldasAnillo(cache::Anillo(primera), &c)) return false;
  const int porDia = PosicionesPorDia();
  if (inicio < 0 || porDia <= 0 || !CabeDesde(c, inicio, porDia, PosicionesEnUso())) return false;
  if (!OcupacionGrupo(0) || !OcupacionProf(0)) return false;
  const TSitios::TMiembroPuesto* miembros = st.puestos.data() + h.miembros;
  for (int i = 0; i < h.nMiembros; ++i)
    if (st.v[static_cast<std::size_t>(miembros[i].k)].dur > 0) return false;
  if (!CambiarCeldas<false>(h, inicio)) return false;
  for (int i = 0; i < h.nMiembros; ++i) {
    const TSitios::TMiembroPuesto& p = miembros[i];
    const auto k = static_cast<std::size_t>(p.k);
    st.entrado[k] = primera;
    if (!p.real) continue;
    Sesiones[p.k].Posicion = inicio + p.d;
    st.v[k] = {p.grupo, p.prof, -1, inicio + p.d, p.dur, p.marco, true};
  }
  MarcarMascaras<true>(c, inicio);
  return true;
}

// A place's or a table member's group and teacher, and span and layer, each
// pair compared at once.
template <class T>
uint64_t GrupoYProf(const T& x) {
  static_assert(offsetof(T, prof) == offsetof(T, grupo) + sizeof(int32_t));
  uint64_t v;
  std::memcpy(&v, reinterpret_cast<const char*>(&x) + offsetof(T, grupo), sizeof v);
  return v;
}
template <class T>
uint16_t DurYMarco(const T& x) {
  static_assert(offsetof(T, marco) == offsetof(T, dur) + 1);
  uint16_t v;
  std::memcpy(&v, reinterpret_cast<const char*>(&x) + offsetof(T, dur), sizeof v);
  return v;
}

// QuitarSesion(s) by the kept places, its ring's members read from the
// table PonerPorTabla writes from rather than collected: where the places
// are trusted and each placed member's place is one the sweep would clear.
// False, nothing done, otherwise.
bool QuitarPorTabla(int32_t s, int32_t* res) {
  if (!g_celdasActivas || !SitiosFiables()) return false;
  TSitios& st = g_sitios;
  if (s >= static_cast<int32_t>(st.puestas.size())) return false;
  // The table of the walk that entered s's cells, when known: a ring's
  // leader depends on the member it is asked from.
  int32_t primera = st.entrado[static_cast<std::size_t>(s)];
  if (primera < 0 || primera >= static_cast<int32_t>(st.puestas.size()))
    primera = Primera(s);
  if (primera < 0 || primera >= static_cast<int32_t>(st.puestas.size())) return false;
  const TSitios::TPuesta& h = st.puestas[static_cast<std::size_t>(primera)];
  if (h.miembros == -2 || (h.miembros == -1 && !PuestaLenta(primera))) return false;
  const TSitios::TMiembroPuesto* miembros = st.puestos.data() + h.miembros;
  const int n = h.nMiembros;
  // The walk from s: s is in the same ring.
  int desde = 0;
  while (desde < n && miembros[desde].k != s) ++desde;
  if (desde == n) return false;
  // Whether the ring stands whole as PonerPorTabla puts it at `comienzo`:
  // then its cells are those of the table.
  bool entero = true;
  int32_t comienzo = -1;
  for (int i = 0; i < n; ++i) {
    const TSitios::TMiembroPuesto& p = miembros[i];
    const TSitio& t = st.v[static_cast<std::size_t>(p.k)];
    if (t.dur == 0) {
      entero = entero && !(p.real && p.dur > 0);
      continue;
    }
    if (!p.real) {
      entero = false;
      continue;
    }
    const TSesion& m = Sesiones[p.k];
    const bool comoTabla = GrupoYProf(t) == GrupoYProf(p) && DurYMarco(t) == DurYMarco(p) &&
                           t.aula < 0 && t.desde >= p.d &&
                           (comienzo < 0 || t.desde - p.d == comienzo);
    // As the table has it, its group and teacher are valid ids: the place
    // check is a few comparisons.
    const bool barrible =
        comoTabla ? (t.grupo < 0 || t.grupo == m.Grupo || t.grupo == m.GrupoAsignado) &&
                        (t.prof < 0 || t.prof == m.Prof || t.prof == m.ProfAsignado ||
                         t.prof == m.ProfElegido) &&
                        (t.marco == 0 || t.marco == MarcoDe(m))
                  : SitioBarrible(m, t);
    if (!barrible) return false;
    if (!comoTabla) {
      entero = false;
      continue;
    }
    comienzo = t.desde - p.d;
  }
  TCeldasDe c{};
  const int enUso = PosicionesEnUso();
  if (entero && comienzo >= 0)
    entero = OcupacionGrupo(0) && OcupacionProf(0) && CeldasAnillo(cache::Anillo(primera), &c) &&
             comienzo + std::max(c.ultima, 0) < enUso && CabenMascaras(comienzo, c.ultima);
  // Each cell holds the member the table says (the walk's last): else a
  // cell is looked at member by member.
  if (entero && comienzo >= 0) entero = CambiarCeldas<true>(h, comienzo);
  cache::RejillasCambiadas();
  if (entero) {
    if (comienzo >= 0) {
      MarcarMascaras<false>(c, comienzo);
    }
  } else {
    // Whether a cell's session is one of the ring's: mostly the member itself.
    auto delAnillo = [&](int32_t x, int32_t k) {
      if (x == k) return true;
      if (x == VACIO) return false;
      for (int i = 0; i < n; ++i)
        if (miembros[i].k == x) return true;
      return false;
    };
    for (int i = 0; i < n; ++i) {
      const int32_t k = miembros[i].k;
      const TSitio& t = st.v[static_cast<std::size_t>(k)];
      if (t.dur > 0) LimpiarSitio(t, enUso, [&](int32_t x) { return delAnillo(x, k); });
    }
  }
  // The walk from s: [desde, n), then [0, desde).
  int32_t primerInicio = -1;
  auto sacar = [&](int desdeI, int hastaI) {
    for (int i = desdeI; i < hastaI; ++i) {
      const TSitios::TMiembroPuesto& p = miembros[i];
      const auto k = static_cast<std::size_t>(p.k);
      if (st.v[k].dur > 0) {
        st.v[k] = TSitio{};
        st.entrado[k] = -1;
      }
      if (!p.real) continue;
      TSesion& m = Sesiones[p.k];
      if (primerInicio == -1) primerInicio = m.Posicion;
      m.Posicion = -1;
      m.Flags = 0;
    }
  };
  sacar(desde, n);
  sacar(0, desde);
  *res = primerInicio;
  SolucionModificada = 1;
  return true;
}

}  // namespace

int PonerSesion(int32_t s, int32_t inicio) {
  SolucionModificada = 1;
  cache::RejillasCambiadas();
  const int32_t primera = Primera(s);
  if (primera < 0) return 0;
  if (PonerPorTabla(primera, inicio)) return 1;
  g_anillo.Recoger(primera);
  g_escrituras.clear();
  const bool sitios = SitiosFiables();
  if (sitios)
    for (int32_t k : g_anillo.miembros)
      // A member placed already keeps its cells where no place says.
      if (k >= static_cast<int32_t>(g_sitios.v.size()) || g_sitios.v[k].dur > 0)
        g_sitios.fiables = false;
  if (sitios && g_sitios.fiables && PonerPorCeldas(primera, inicio)) return 1;
  bool ok = true;
  for (int32_t k : g_anillo.miembros) {
    if (!EsReal(Sesiones[k])) continue;
    TSitio sitio;
    if (!EntrarMiembro(k, inicio, &sitio)) {
      ok = false;
      break;
    }
    if (g_sitios.fiables && sitios) g_sitios.v[k] = sitio;
  }
  if (ok) {
    if (g_sitios.fiables && sitios) {
      const int n = PosicionesEnUso();
      for (int32_t k : g_anillo.miembros) {
        g_sitios.entrado[k] = primera;
        const TSitio& t = g_sitios.v[k];
        if (t.dur == 0) continue;
        const int desde = std::max(t.desde, 0), hasta = std::min(t.desde + t.dur, n);
        if (t.grupo >= 0) MarcarBits(BitsDe(false, t.grupo, t.marco), desde, hasta, true);
        if (t.prof >= 0) MarcarBits(BitsDe(true, t.prof, t.marco), desde, hasta, true);
      }
    }
    return 1;
  }
  // Undo this placement's writes, newest first, then leave the ring unplaced.
  for (auto it = g_escrituras.rbegin(); it != g_escrituras.rend(); ++it) *it->celda = it->anterior;
  g_escrituras.clear();
  QuitarAnilloRecogido();
  return 0;
}

int32_t QuitarSesion(int32_t s) {
  if (!Sesiones || s < 0 || s >= MaxSesiones) {
    SolucionModificada = 1;
    return -1;
  }
  int32_t res = -1;
  if (QuitarPorTabla(s, &res)) return res;
  g_anillo.Recoger(s);
  return QuitarAnilloRecogido();
}

void AplicarCombinacion(int32_t k) {
  if (!Combinaciones || k < 0 || k >= NumCombinacionesStore) return;
  const TCombinacion& c = Combinaciones[k];
  const int n = c.NumMovimientos < 0 ? 0 : (c.NumMovimientos > MaxMovimientos ? MaxMovimientos : c.NumMovimientos);
  for (int i = n - 1; i >= 0; --i)
    if (c.Movimientos[i].Sesion >= 0 && c.Movimientos[i].PosAnterior >= 0)
      QuitarSesion(c.Movimientos[i].Sesion);
  for (int i = n - 1; i >= 0; --i)
    if (c.Movimientos[i].Sesion >= 0 && c.Movimientos[i].PosNueva >= 0)
      PonerSesion(c.Movimientos[i].Sesion, c.Movimientos[i].PosNueva);
}

void BorrarCombinaciones(int32_t modo) {
  if (Combinaciones) {
    for (int r = modo == 1 ? 200 : 0; r <= 200; ++r) {
      TCombinacion& c = Combinaciones[r];
      for (TMovimiento& m : c.Movimientos) m = {-1, -1, -1};
      c.NumMovimientos = 0;
      for (float& x : c.Coste) x = 0.0f;
      c.Total = 0.0f;
      c.Extra = 0;
    }
  }
  NumCombinaciones = 0;
}

int MismaConexion(int32_t a, int32_t b) {
  if (a < 0 || b < 0 || !Sesiones || a >= MaxSesiones || b >= MaxSesiones) return 0;
  if (a == b) return 1;
  if (cache::Activa()) {
    const int32_t ra = cache::Anillo(a), rb = cache::Anillo(b);
    if (ra >= 0 && rb >= 0) return ra == rb ? 1 : 0;
  }
  if (Sesiones[a].Siguiente == a || Sesiones[b].Siguiente == b) return 0;
  int32_t x = a;
  for (int n = 0; n < MaxSesiones; ++n) {
    x = Sesiones[x].Siguiente;
    if (x == b) return 1;
    if (x == a || x < 0 || x >= MaxSesiones) return 0;
  }
  return 0;
}

int CeldasIguales(int32_t a, int32_t b, int32_t pa, int32_t pb) {
  if (a < 0 || b < 0 || pa < 0 || pb < 0 || a >= MaxSesiones || b >= MaxSesiones) return 0;
  int32_t la[200], lb[200];
  const int na = LineasEnCelda(a, pa, la);
  const int nb = LineasEnCelda(b, pb, lb);
  if (na != nb) return 0;
  return Incluido(la, na, lb, nb) && Incluido(lb, nb, la, na) ? 1 : 0;
}

int CeldasIgualesEntidad(int32_t a, int32_t b, int32_t pa, int32_t pb, const TEntidad* tipo,
                         int32_t e) {
  return CompararMiembros(a, b, pa, pb, tipo, e, true);
}

int CeldasIgualesSinAula(int32_t a, int32_t b, int32_t pa, int32_t pb, const TEntidad* tipo,
                         int32_t e) {
  return CompararMiembros(a, b, pa, pb, tipo, e, false);
}

int32_t ProfesorSesion(const TSesion* s) {
  if (!s) return -1;
  if (s->ProfAsignado < INDETERMINADO) return s->ProfAsignado;
  if (s->Prof < INDETERMINADO) return s->Prof;
  if (s->Prof == INDETERMINADO && s->ProfElegido < INDETERMINADO) return s->ProfElegido;
  return -1;
}

int32_t GrupoSesion(const TSesion* s) {
  if (!s) return -1;
  if (s->GrupoAsignado < INDETERMINADO) return s->GrupoAsignado;
  if (s->Grupo < INDETERMINADO) return s->Grupo;
  return -1;
}

int32_t AulaSesion(const TSesion* s) {
  if (!s) return -1;
  if (s->AulaAsignada < INDETERMINADO) return s->AulaAsignada;
  if (s->Aula < INDETERMINADO) return s->Aula;
  if (s->Aula == INDETERMINADO && s->AulaElegida < INDETERMINADO) return s->AulaElegida;
  return -1;
}

int32_t SesionAnteriorLinea(int32_t s) {
  if (s < 0) return s;
  if (!Sesiones || s >= MaxSesiones) return -1;
  const TSesion& ses = Sesiones[s];
  const int32_t c = EsReal(ses) ? LineasAsig[ses.Linea].NCon : NINGUNO;
  const int32_t t = ses.Posicion;
  int32_t x = s - 1;
  if (x < 0 || c == NINGUNO) return x;
  while (x >= 0 && EsReal(Sesiones[x]) && LineasAsig[Sesiones[x].Linea].NCon == c &&
         Sesiones[x].Posicion == t)
    --x;
  return x;
}

namespace prueba {
void SitiosColocacion(bool activos) { g_sitiosActivos = activos; }
void CeldasAnillos(bool activas) { g_celdasActivas = activas; }
bool SitiosColocacionFiables() { return SitiosFiables(); }
}  // namespace prueba

bool EnsayarOcupacion(const int32_t* quitar, int n, int32_t poner, int32_t inicio,
                      TEnsayoBits* ensayo, const TSoloEnsayo* solo) {
  const bool ok = EnsayarOcupacionBits(quitar, n, poner, inicio, ensayo, solo);
  if (!ok) ensayo->n = 0;
  return ok;
}

TLectorOcupacion::TLectorOcupacion(const TEnsayoBits* ensayo) : fiable_(SitiosFiables()) {
  if (!fiable_) return;
  for (int k = 0; k < 2; ++k) bits_[k] = g_bits.datos[k];
  // The trial's copies, when it made some (only the latest trial has its marks).
  if (ensayo && ensayo->n > 0 && ensayo->sello == g_indiceEnsayo.sello) {
    ensayo_ = ensayo;
    marcas_[0] = g_indiceEnsayo.marcas.data();
    marcas_[1] = marcas_[0] + Clave(true, 0);
  }
}

bool OcupacionUnida(bool prof, int32_t id, const TEnsayoBits* ensayo, uint64_t* out) {
  std::fill(out, out + PalabrasSemana, 0);
  return TLectorOcupacion(ensayo).Unir(prof, id, out);
}

void ReentrarCeldas(int32_t s) {
  const int32_t primera = Primera(s);
  if (primera < 0 || primera > UltimaSesion) return;
  std::vector<int32_t>& entrado = g_sitios.entrado;
  const bool conocido = primera < static_cast<int32_t>(entrado.size());
  // Entered from the same member already: the walk would write what is there.
  if (conocido && entrado[primera] == primera) return;
  const std::vector<TSitio>& v = g_sitios.v;
  const int enUso = PosicionesEnUso();
  // A ring entered whole in this search: its members' places are kept
  // together, so only the cells they share change.
  const TSitios::TCompartida* compartidas = nullptr;
  const int32_t* miembros = nullptr;
  int n = 0, nMiembros = 0;
  if (conocido && SitiosFiables() && primera < static_cast<int32_t>(v.size()) &&
      g_sitios.apto[static_cast<std::size_t>(primera)] == 1 && v[primera].dur > 0 &&
      v[primera].puesta && CeldasCompartidas(primera, &compartidas, &n, &miembros, &nMiembros)) {
    const int comienzo =
        v[primera].desde - g_sitios.desplazamiento[static_cast<std::size_t>(primera)];
    if (comienzo >= 0) {
      // Both kinds' grids read once, not per cell.
      int32_t* const rejillas[2] = {OcupacionGrupo(0), OcupacionProf(0)};
      for (int i = 0; i < n; ++i) {
        const TSitios::TCompartida& c = compartidas[i];
        const int p = comienzo + c.desplazamiento;
        if (rejillas[c.prof] && p < enUso)
          rejillas[c.prof][(c.id * NumMarcos + c.marco) * PosicionesSemana + p] = c.miembro;
      }
      for (int j = 0; j < nMiembros; ++j) entrado[static_cast<std::size_t>(miembros[j])] = primera;
      return;
    }
  }
  for (int32_t k = primera, pasos = 0; pasos < MaxSesiones; ++pasos) {
    if (k < static_cast<int32_t>(v.size()) && EsReal(Sesiones[k])) {
      const TSitio& t = v[k];
      for (int32_t* rejilla : {t.grupo >= 0 ? OcupacionGrupo(t.grupo) : nullptr,
                               t.prof >= 0 ? OcupacionProf(t.prof) : nullptr}) {
        if (!rejilla || t.dur == 0) continue;
        int32_t* c = rejilla + t.marco * PosicionesSemana;
        for (int p = std::max(t.desde, 0); p < t.desde + t.dur && p < enUso; ++p) c[p] = k;
      }
    }
    if (conocido && k < static_cast<int32_t>(entrado.size())) entrado[k] = primera;
    k = Sesiones[k].Siguiente;
    if (k == primera || k < 0 || k > UltimaSesion) break;
  }
}
