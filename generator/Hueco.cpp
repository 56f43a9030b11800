#include "generator/Hueco.h"

#include <algorithm>
#include <array>
#include <utility>
#include <cstring>
#include <type_traits>
#include <vector>

#include "generator/Anfitrion.h"
#include "generator/Busqueda.h"
#include "generator/Comun.h"
#include "generator/Reglas.h"
#include "model/Ajustes.h"
#include "model/CacheBusqueda.h"
#include "model/Colocar.h"
#include "model/Marcos.h"
#include "model/Memoria.h"
#include "model/Mensajes.h"
#include "model/Organizar.h"
#include "model/Preferencias.h"
#include "model/Probar.h"

using namespace gen;

namespace {

std::vector<uint8_t> g_incidencias;  // one flag per subject line

// The classrooms whose working teacher was set since every one was last
// cleared: within a search only those need clearing for the next candidate.
std::vector<int32_t> g_aulasConProf;
uint64_t g_limpiasEn = 0;
bool g_limpias = false;

void AnotarProfAula(int32_t a, int32_t t) {
  AulasTrabajo[a].Prof = t;
  if (g_aulasConProf.size() >= 4096) {  // checks run without a ring's: clear all next time
    g_limpias = false;
    g_aulasConProf.clear();
  }
  g_aulasConProf.push_back(a);
}

void LimpiarProfAulas() {
  const int32_t n = NumAulas + 5;
  if (cache::Activa() && g_limpias && g_limpiasEn == cache::Vaciados()) {
    for (int32_t a : g_aulasConProf)
      if (a < n) AulasTrabajo[a].Prof = NINGUNO;
  } else {
    for (int32_t k = 0; k < n; ++k) AulasTrabajo[k].Prof = NINGUNO;
    g_limpias = cache::Activa();
    g_limpiasEn = cache::Vaciados();
  }
  g_aulasConProf.clear();
}
int32_t g_numIncidencias = 0;

// The conflict list a ring check is filling: the ring of each entry and the
// sessions already offered to it, so that offering a session again, or one
// of a listed ring, costs no walk of the list. Only the slot checks of that
// ring check add to the list meanwhile.
struct TConflictos {
  int32_t* lista = nullptr;
  int n = 0;                       // entries listed
  int32_t anillos[MaxConflictos];  // the ring of each
  bool tabulada = false;           // every entry's ring is known
  uint32_t sello = 0;              // marks the sessions offered to it
};
TConflictos* g_conflictos = nullptr;
// Per session, the mark of the last list it was offered to.
std::vector<uint32_t> g_ofrecida;
uint32_t* g_ofrecidaDatos = nullptr;
uint32_t g_sellos = 0;

uint32_t NuevoSello() {
  if (g_ofrecida.empty()) {
    g_ofrecida.assign(MaxSesiones, 0);
    g_ofrecidaDatos = g_ofrecida.data();
  }
  if (++g_sellos == 0) {  // wrapped: start the marks afresh
    std::fill(g_ofrecida.begin(), g_ofrecida.end(), 0);
    g_sellos = 1;
  }
  return g_sellos;
}

bool g_marcarListados = true;

// AnadirConflicto for a session not offered to the list yet.
[[gnu::noinline]] int AnadirConflictoNuevo(TConflictos& c, int32_t x) {
  if (c.tabulada) {
    int32_t primera = -2, anillo = -1;
    // The tables read directly (a ring's first member is in the ring): a
    // list is tabled only while they are sized, as they stay within a ring
    // check. Else asked as below.
    const int32_t propio = static_cast<uint32_t>(x) <= static_cast<uint32_t>(UltimaSesion)
                               ? cache::AnilloTabulado(x)
                               : -1;
    if (propio >= 0) {
      // The first member is one of x's ring, tabled with it.
      primera = cache::PrimeraTabulada(x);
      if (primera >= 0 && primera <= UltimaSesion) anillo = propio;
    } else {
      primera = Sesiones && x >= 0 && x < MaxSesiones && cache::Activa() ? cache::Primera(x) : -2;
    }
    if (primera == -2) primera = PrimeraSesionConexion(x);
    if (primera < 0) return 0;
    if (anillo < 0) anillo = cache::Anillo(primera);
    if (anillo >= 0) {
      for (int i = 0; i < c.n; ++i)
        if (c.anillos[i] == anillo) return 0;
      if (c.n >= MaxConflictos) return 0;
      c.lista[c.n] = primera;
      c.anillos[c.n++] = anillo;
      // Its other members would find it listed: marked as offered, they are
      // not looked up again.
      if (g_marcarListados) {
        const std::vector<int32_t>& reales = cache::RealesDe(anillo);
        if (reales.size() > 1)
          for (int32_t y : reales) g_ofrecidaDatos[y] = c.sello;
      }
      return 1;
    }
    c.tabulada = false;
  }
  return AnadirSesionConflicto(c.lista, x);
}

// AnadirSesionConflicto(c.lista, x) for a session x of the grids.
inline int AnadirConflicto(TConflictos& c, int32_t x) {
  if (static_cast<uint32_t>(x) < static_cast<uint32_t>(MaxSesiones)) {
    // Offered before: the list would not change. (A mark overwritten by
    // another list's only sends the session the long way.)
    uint32_t& marca = g_ofrecidaDatos[x];
    if (marca == c.sello) return 0;
    marca = c.sello;
  }
  return AnadirConflictoNuevo(c, x);
}

// Per teacher and day, when its busy cells were last counted (the grids'
// change count + 1, 0 never) and the count: the daily maximum's. A day is
// counted when asked: most changes are followed by asks of few days.
std::vector<std::array<uint64_t, MaxDias>> g_contadoProf;
std::vector<std::array<int, MaxDias>> g_cuentasProf;

// The day's stretches between the cuts and the longest one: they read the
// hours and the cuts only, which stand while the search's tables do.
struct TTramos {
  int n = 0, mayor = 0;
  int ini[7] = {}, fin[7] = {};
  uint64_t vaciados = 0;
  bool hechos = false;
};
TTramos g_tramos;

const TTramos& Tramos() {
  TTramos& t = g_tramos;
  if (!cache::Activa() || !t.hechos || t.vaciados != cache::Vaciados()) {
    t.n = TramosDia(t.ini, t.fin);
    t.mayor = 0;
    for (int k = 0; k < t.n; ++k) t.mayor = std::max(t.mayor, t.fin[k] - t.ini[k]);
    t.hechos = cache::Activa();
    t.vaciados = cache::Vaciados();
  }
  return t;
}

int32_t IndiceDe(const TSesion& s) {
  if (!Sesiones || &s < Sesiones || &s >= Sesiones + MaxSesiones) return -1;
  return static_cast<int32_t>(&s - Sesiones);
}

int MarcoDe(const TSesion& s) { return s.Marco < NumMarcos ? s.Marco : 0; }

void Incidencia(const TSesion& s) {
  if (!EsReal(s)) return;
  if (g_incidencias.empty()) g_incidencias.assign(MaxLineas, 0);
  if (g_incidencias[s.Linea]) return;
  g_incidencias[s.Linea] = 1;
  ++g_numIncidencias;
  const int32_t nasig = DatosLineas ? DatosLineas[s.Linea].N : s.Linea + 1;
  std::string texto;
  if (s.NCon == NINGUNO) {
    texto = "Compruebe si el profesor de la asignatura " + TextoSesion(s) + " es correcto.";
  } else {
    texto = Traducir("SNoSufProfes", "No hay suficientes profesores para la conexión") + " " +
            std::to_string(s.NCon) + ".";
  }
  anfitrion().Incidencia(nasig, texto);
}

int Entradas(const int32_t* lista) {
  int n = 0;
  while (n < MaxConflictos && lista[n] != -1) ++n;
  return n;
}

// Whether line l names classroom a: a lesson taught with another line by
// one teacher may share that line's room only when its own line offers it.
bool LineaNombraAula(int32_t l, int32_t a) {
  int32_t n = 0;
  if (const int32_t* aulas = cache::AulasLinea(l, &n)) return std::find(aulas, aulas + n, a) != aulas + n;
  return AulaDeLinea(l, a);
}

int MiembrosAnillo(int32_t x) {
  const int32_t tabla = cache::Miembros(x);
  if (tabla >= 0) return tabla;
  int n = 0;
  RecorrerAnillo(x, [&](int32_t) { return ++n, true; });
  return n;
}

// How busy the classrooms look to the choice of s's classroom, as
// PrepararAulasAlternativas leaves them in the working records after every
// one was set to 30000: one classroom at 0 (that of a placed session of the
// line), or each classroom's count of busy cells.
struct TUsosAulas {
  int32_t una = -1;
  const std::vector<int>* cuentas = nullptr;
  // For a classroom in use below NumAulas.
  int De(int32_t a) const {
    if (cuentas) return (*cuentas)[static_cast<std::size_t>(a)];
    return a == una ? 0 : 30000;
  }
};

int UsosAulas(const TSesion& s, TUsosAulas* u) {
  if (s.Aula != INDETERMINADO || !EsReal(s)) return 0;
  if (!AulasTrabajo) return 1;
  auto usada = [&](const TSesion& o) {
    return o.Linea == s.Linea && o.Posicion >= 0 && Id(o.AulaElegida, MaxAulas) &&
           o.AulaElegida < NumAulas + 5;
  };
  if (const std::vector<int32_t>* linea = cache::SesionesLinea(s.Linea)) {
    for (int32_t x : *linea)
      if (usada(Sesiones[x])) {
        u->una = Sesiones[x].AulaElegida;
        return 1;
      }
  } else {
    for (int32_t x = 0; x <= UltimaSesion && x < MaxSesiones; ++x)
      if (usada(Sesiones[x])) {
        u->una = Sesiones[x].AulaElegida;
        return 1;
      }
  }
  // How busy each classroom is changes only when a ring is placed or
  // removed: within a search it is counted once per change.
  static std::vector<int> usosAula;
  static uint64_t contados = 0;
  static bool hay = false;
  const bool memo = cache::Activa();
  if (!memo || !hay || contados != cache::CambiosRejillas()) {
    const int n = PosicionesEnUso();
    usosAula.assign(static_cast<std::size_t>(std::clamp(NumAulas, 0, MaxAulas)), 0);
    for (int32_t a = 0; a < NumAulas && a < MaxAulas; ++a) {
      if (Aulas[a].Id == NINGUNO) continue;
      const int32_t* r = OcupacionAula(a);
      int usos = 0;
      for (int p = 0; p < n; ++p) usos += r[p] >= 0 ? 1 : 0;
      usosAula[a] = usos;
    }
    hay = memo;
    contados = cache::CambiosRejillas();
  }
  u->cuentas = &usosAula;
  return 1;
}


// The classroom choice of a session with alternatives at the span
// [inicio, inicio + L). Returns the classroom or -1.
int32_t ElegirAula(TSesion& s, int32_t si, int32_t inicio, int L, int estricto) {
  // Only the seats given below and the use of the classrooms listed are
  // read: neither is kept in the working records between choices.
  TUsosAulas usosAulas;
  UsosAulas(s, &usosAulas);
  int32_t lista[MaxAulasPosibles];
  // Only the entries entered are read.
  const int32_t entradas = AulasPosiblesContadas(&s, inicio, L, lista);
  const int fin = std::min<int>(inicio + L, PosicionesSemana);
  const char tope = estricto ? 'o' : 'p';
  bool guardada[MaxAulasPosibles];
  std::fill(guardada, guardada + entradas, false);
  // The classrooms given seats below: the only ones the best choice can be
  // (every other one keeps the 30000 set above).
  int32_t conPlazas[MaxAulasPosibles];
  int nConPlazas = 0;
  // The lessons its teacher teaches with it stand in the room it takes: only
  // a room each of their lines names keeps him in one room.
  const int32_t profS = ProfEf(s);
  const auto comun = [&](int32_t a) {
    if (profS < 0) return true;
    bool todas = true;
    RecorrerAnillo(si, [&](int32_t x) {
      const TSesion& o = Sesiones[x];
      if (x != si && EsReal(o) && o.Aula == INDETERMINADO && o.Linea != s.Linea &&
          (o.Prof == profS || o.ProfElegido == profS) && o.ColumnaMatriz == s.ColumnaMatriz)
        todas = LineaNombraAula(o.Linea, a);
      return todas;
    });
    return todas;
  };
  for (int i = 0; i < entradas; ++i) {
    const int32_t a = lista[i];
    if (!Id(a, MaxAulas) || a >= NumAulas || Aulas[a].Id == NINGUNO || !comun(a)) continue;
    const int32_t* r = OcupacionAula(a);
    const int c = std::min(CapacidadAula(Aulas[a].Marcas, inicio, s.Duracion), CapasAula);
    bool fuera = c == 0;
    for (int p = std::max(inicio, 0); p < fin && !fuera; ++p) {
      bool libre = false;
      for (int l = 0; l < c && !libre; ++l) libre = r[l * PosicionesSemana + p] < 0;
      if (!libre || Aulas[a].Marcas[p] > tope) fuera = true;
    }
    if (fuera) continue;
    guardada[i] = true;
    if (AulasTrabajo && AulasTrabajo[a].Prof == NINGUNO) {
      const int32_t t = s.Prof;
      if (Aulas[a].MaxAlum == 0 || s.Prof == INDETERMINADO || !Id(t) || !AlumnosProfTrabajo ||
          t >= NumProfes)
        AulasTrabajo[a].Plazas = 29999;
      else
        AulasTrabajo[a].Plazas = Aulas[a].MaxAlum - AlumnosProfTrabajo[t];
      conPlazas[nConPlazas++] = a;
    }
  }
  int32_t mejor = -1, plazasMejor = 29999, usosMejor = 30000;
  if (AulasTrabajo) {
    // In classroom order, as a walk of every classroom meets them.
    std::sort(conPlazas, conPlazas + nConPlazas);
    const int n = static_cast<int>(std::unique(conPlazas, conPlazas + nConPlazas) - conPlazas);
    for (int i = 0; i < n; ++i) {
      const int32_t a = conPlazas[i];
      const int plazas = AulasTrabajo[a].Plazas, usos = usosAulas.De(a);
      if (plazas >= 0 && plazas < 30000 && plazas <= plazasMejor && usos <= usosMejor) {
        mejor = a;
        plazasMejor = plazas;
        usosMejor = usos;
      }
    }
  }
  int patrones = 0;
  const TLineaAsig& la = LineasAsig[s.Linea];
  for (const auto& p : la.Aula) patrones += p[0] != 0 ? 1 : 0;
  int32_t elegida = -1;
  for (int i = 0; i < entradas && elegida < 0; ++i) {
    if (!guardada[i]) continue;
    const int32_t a = lista[i];
    const int usos = AulasTrabajo ? usosAulas.De(a) : 0;
    if (patrones >= 2 || usos <= usosMejor || !AulasTrabajo) elegida = a;
    break;  // only the first kept candidate may be taken this way
  }
  if (elegida < 0) elegida = mejor;
  if (elegida < 0) return -1;
  const int32_t t = ProfEf(s);
  if (AulasTrabajo) AnotarProfAula(elegida, t >= 0 ? t : NINGUNO);
  s.AulaElegida = elegida;
  // The other units of the lesson stand in it too (an hour in half hours
  // is two units: it is not taught in two rooms), and so do the lines its
  // teacher teaches together with it.
  RecorrerAnillo(si, [&](int32_t x) {
    TSesion& o = Sesiones[x];
    if (!EsReal(o) || o.Aula != INDETERMINADO) return true;
    if (o.Linea == s.Linea ||
        (t >= 0 && (o.Prof == t || o.ProfElegido == t) && o.ColumnaMatriz == s.ColumnaMatriz &&
         LineaNombraAula(o.Linea, elegida)))
      o.AulaElegida = elegida;
    return true;
  });
  return elegida;
}

}  // namespace

void VaciarIncidencias() {
  g_incidencias.assign(MaxLineas, 0);
  g_numIncidencias = 0;
}

int32_t NumIncidencias() { return g_numIncidencias; }

namespace {
int32_t g_llamadasMensajes = 0;
}  // namespace

void ProcesarMensajesGenerar() {
  if (g_llamadasMensajes == 1) {
    anfitrion().ProcesarMensajes(MemoriaBusqueda);
    g_llamadasMensajes = 0;
  } else {
    ++g_llamadasMensajes;
  }
}

void PrimerosMensajesGenerar() { g_llamadasMensajes = 1; }

void ProcesarMensajesGenerar(int veces) {
  if (veces <= 0 || EstadoGenerar != GEN_EN_MARCHA) return;
  // Every call flips the count; every second one lets the window through.
  const int antes = g_llamadasMensajes == 1 ? 1 : 0;
  const int bombeos = (veces + antes) / 2;
  const int hechos = bombeos > 0 ? anfitrion().ProcesarMensajesSeguidos(MemoriaBusqueda, bombeos) : 0;
  if (hechos < bombeos || (hechos > 0 && EstadoGenerar != GEN_EN_MARCHA)) {
    g_llamadasMensajes = 0;  // the calls after the pump that stopped the run are not made
    return;
  }
  g_llamadasMensajes = (antes + veces) % 2;
}


int PrepararAulasAlternativas(const TSesion& s) {
  TUsosAulas u;
  const int r = UsosAulas(s, &u);
  if (r == 0 || !AulasTrabajo) return r;
  if (u.cuentas) {
    for (int32_t a = 0; a < NumAulas && a < MaxAulas; ++a)
      if (Aulas[a].Id != NINGUNO) AulasTrabajo[a].Usos = u.De(a);
  } else if (u.una >= 0) {
    AulasTrabajo[u.una].Usos = 0;
  }
  return 1;
}

int DiaMenosOcupado(const TSesion& s) {
  Aleatorio(NumDias);
  const int32_t t = ProfEf(s);
  if (t < 0) return 0;
  const int32_t* r = Capa(Profes, t, 0);
  const int porDia = PorDia();
  int mejor = 0, minimo = porDia + 1;
  for (int d = 0; d < NumDias; ++d) {
    int n = 0;
    for (int p = 0; p < porDia; ++p) n += r[d * porDia + p] >= 0 ? 1 : 0;
    if (n < minimo && n < porDia) {
      minimo = n;
      mejor = d;
    }
  }
  return mejor;
}

namespace {
// OcupacionGrupo, OcupacionProf and OcupacionAula with the globals read once.
struct TRejillas {
  const int32_t* grupos = Grupos ? OcupacionGrupos : nullptr;
  const int32_t* profes = Profes ? OcupacionProfes : nullptr;
  const int32_t* aulas = Aulas ? OcupacionAulas : nullptr;
  std::ptrdiff_t porEntidad = static_cast<std::ptrdiff_t>(NumMarcos) * PosicionesSemana;
  std::ptrdiff_t porAula = static_cast<std::ptrdiff_t>(CapasAula) * PosicionesSemana;
  const int32_t* Grupo(int32_t g) const { return grupos ? grupos + g * porEntidad : nullptr; }
  const int32_t* Prof(int32_t t) const { return profes ? profes + t * porEntidad : nullptr; }
  const int32_t* Aula(int32_t a) const { return aulas ? aulas + a * porAula : nullptr; }
};
constexpr int MaxPosicionesDia = 2 * MaxHoras;

// The day length, step and session bound a group's day list is read with,
// packed (never 0: a day has positions).
uint64_t ClaveDia(int porDia, int u, uint32_t ultima) {
  return uint64_t{ultima} << 32 | static_cast<uint64_t>(porDia) << 8 | static_cast<uint64_t>(u);
}

// What the slot checks of one ring check share: the slot, its day, the
// grids' bases and the day's stretches, read once for all its members
// (nothing a slot check does changes them).
struct THuecoComun {
  int32_t slot = 0;
  int porDia = 0, u = 0, enUso = 0, dia = 0;
  // SesOk with its bound read once: nothing here adds or drops sessions.
  uint32_t ultima = 0;
  bool haySesiones = false;
  // Sized tables stay sized while a check runs; unsized ones may be sized
  // by a member's check, so then each member asks again.
  bool tabuladas = false;
  bool edificio = false;  // a teacher changes building only at the cuts
  // The grids' bases and sizes read once: the stores below (the conflict
  // list's marks) would make the compiler read them again at every use.
  TRejillas rejillas;
  const TTramos* cortes = nullptr;
  // Whether the groups' day lists are kept (inside a search, for a day
  // they fit), and the key they are kept under.
  bool diasGuardados = false;
  uint64_t claveDia = 0;
};

// What HuecoComun reads apart from the slot: inside a search it stands
// while the search's tables do (the hours, the sessions and the grids'
// bases with them), and is read once.
struct TComunBase {
  THuecoComun c;
  uint64_t vaciados = 0;
  bool hecha = false;
};
TComunBase g_comunBase;

THuecoComun HuecoComun(int32_t slot) {
  TComunBase& b = g_comunBase;
  const bool activa = cache::Activa();
  if (!activa || !b.hecha || b.vaciados != cache::Vaciados()) {
    THuecoComun& c = b.c;
    c = THuecoComun{};
    c.porDia = PorDia();
    c.u = Paso();
    c.enUso = PosicionesEnUso();
    c.ultima = Sesiones ? static_cast<uint32_t>(std::min(UltimaSesion, MaxSesiones - 1)) : 0;
    c.haySesiones = Sesiones != nullptr && UltimaSesion >= 0;
    c.cortes = &Tramos();
    c.claveDia = ClaveDia(c.porDia, c.u, c.ultima);
    b.hecha = activa;
    b.vaciados = cache::Vaciados();
  }
  THuecoComun c = b.c;
  c.slot = slot;
  c.dia = c.porDia > 0 ? slot / c.porDia : 0;
  c.tabuladas = cache::Dimensionadas();
  c.edificio = ConfGenerar.CambioEdificioSoloCortes == 1;
  c.diasGuardados = activa && c.haySesiones && c.porDia > 0 &&
                    c.porDia <= MaxPosicionesDia && c.dia < MaxDias;
  return c;
}

// The sessions a group's day holds, as the slot check's walk of that day
// meets them (cell by cell at the step, layer 0 then 1, within the bound),
// each listed once. Inside a search the list is kept per group and day
// with a copy of the cells it was read from: a day whose cells still read
// the same gives the same list, whoever wrote them.
struct TDiaGrupo {
  // The day length, step and session bound the list was read with, as
  // ClaveDia packs them (0: nothing kept).
  uint64_t clave = 0;
  int32_t n = 0;
  // The sessions' (subject, group) summaries ORed, and the summaries' change
  // count + 1 they were read at (0: not read for this list).
  uint64_t resumen[2] = {};
  uint64_t resumenEn = 0;
  int32_t celdas[2 * MaxPosicionesDia];
  int32_t sesiones[2 * MaxPosicionesDia];
};
std::vector<TDiaGrupo> g_diasGrupo;

int LeerSesionesDia(const int32_t* r, int dia, int porDia, int u, uint32_t ultima,
                    bool haySesiones, int32_t* sesiones) {
  int n = 0;
  for (int q = 0; q < porDia; q += u)
    for (int l = 0; l < 2; ++l) {
      const int32_t x = r[l * PosicionesSemana + dia * porDia + q];
      if (!haySesiones || static_cast<uint32_t>(x) > ultima) continue;
      if (n > 0 && sesiones[n - 1] == x) continue;
      if (std::find(sesiones, sesiones + n, x) == sesiones + n) sesiones[n++] = x;
    }
  return n;
}

// *resumen: the day's summary when the tables are sized (`tabuladas`), else null.
const int32_t* SesionesDelDia(const THuecoComun& c, const int32_t* r, int32_t grupo, bool tabuladas,
                              int32_t* local, int* n, const uint64_t** resumen) {
  *resumen = nullptr;
  const int dia = c.dia, porDia = c.porDia;
  if (!c.diasGuardados || grupo >= MaxGrupos) {
    *n = LeerSesionesDia(r, dia, porDia, c.u, c.ultima, c.haySesiones, local);
    return local;
  }
  const std::size_t i = static_cast<std::size_t>(grupo) * MaxDias + static_cast<std::size_t>(dia);
  if (g_diasGrupo.size() <= i)
    g_diasGrupo.resize(static_cast<std::size_t>(std::min(std::max(NumGrupos, grupo + 1), MaxGrupos)) *
                       MaxDias);
  TDiaGrupo& e = g_diasGrupo[i];
  const int32_t* capa0 = r + dia * porDia;
  const int32_t* capa1 = capa0 + PosicionesSemana;
  const std::size_t bytes = sizeof(int32_t) * static_cast<std::size_t>(porDia);
  if (e.clave != c.claveDia || std::memcmp(e.celdas, capa0, bytes) != 0 ||
      std::memcmp(e.celdas + porDia, capa1, bytes) != 0) {
    std::memcpy(e.celdas, capa0, bytes);
    std::memcpy(e.celdas + porDia, capa1, bytes);
    e.clave = c.claveDia;
    e.n = LeerSesionesDia(r, dia, porDia, c.u, c.ultima, c.haySesiones, e.sesiones);
    e.resumenEn = 0;
  }
  if (tabuladas) {
    if (e.resumenEn != cache::ResumenesCambiados() + 1) {
      e.resumen[0] = e.resumen[1] = 0;
      for (int k = 0; k < e.n; ++k) cache::SumarResumen(e.sesiones[k], e.resumen);
      e.resumenEn = cache::ResumenesCambiados() + 1;
    }
    *resumen = e.resumen;
  }
  *n = e.n;
  return e.sesiones;
}

// ComprobarHueco of session si (= s) with the shared part worked out, into
// the list `conflictos` fills.
int HuecoMiembro(const THuecoComun& c, TSesion& s, int32_t si, TConflictos& conflictos,
                 int estricto) {
  const int porDia = c.porDia;
  const int u = c.u;
  const int L = Tramo(s);
  const int32_t inicio = InicioDesplazado(s, c.slot);
  if (porDia <= 0 || c.slot < 0 || inicio < 0 || inicio >= c.enUso) return HUECO_NO_CABE;
  const int dia = c.dia;
  const int p0 = inicio % porDia;
  const uint32_t ultima = c.ultima;
  const bool haySesiones = c.haySesiones;
  auto ok = [ultima, haySesiones](int32_t x) {
    return haySesiones && static_cast<uint32_t>(x) <= ultima;
  };
  const TRejillas& rejillas = c.rejillas;
  const bool tabuladas = c.tabuladas || cache::Dimensionadas();
  int32_t* const lista = conflictos.lista;
  auto anadir = [&](int32_t x) { return AnadirConflicto(conflictos, x); };

  // 1. An equivalent session already at the shifted start.
  if (s.Tipo != 'G') {
    const bool tablaSi = tabuladas && si <= UltimaSesion;
    auto una = [&](int32_t x) {
      if (!ok(x)) return false;
      const int e = tablaSi ? cache::EquivalentesTabulado(si, x) : -1;
      return (e >= 0 ? e == 1 : ConexionesEquivalentes(si, x)) &&
             Sesiones[x].PosicionLeccion == s.PosicionLeccion;
    };
    auto equivalente = [&](const int32_t* rejilla) {
      return una(rejilla[inicio]) || una(rejilla[PosicionesSemana + inicio]);
    };
    auto ocupada = [&](const int32_t* r) {
      return r[inicio] >= 0 || r[PosicionesSemana + inicio] >= 0;
    };
    const int32_t* g = nullptr;
    if (Id(s.GrupoAsignado, MaxGrupos) && ocupada(rejillas.Grupo(s.GrupoAsignado)))
      g = rejillas.Grupo(s.GrupoAsignado);
    else if (Id(s.Grupo, MaxGrupos))
      g = rejillas.Grupo(s.Grupo);
    if (g && equivalente(g)) return HUECO_EQUIVALENTE;
    // The first busy grid of the teacher's, then of the classroom's.
    for (const int32_t id : {s.ProfAsignado, s.Prof, s.ProfElegido}) {
      if (!Id(id, MaxProfes)) continue;
      const int32_t* r = rejillas.Prof(id);
      if (!ocupada(r)) continue;
      if (equivalente(r)) return HUECO_EQUIVALENTE;
      break;
    }
    for (const int32_t id : {s.AulaAsignada, s.Aula, s.AulaElegida}) {
      if (!Id(id, MaxAulas)) continue;
      const int32_t* r = rejillas.Aula(id);
      if (!ocupada(r)) continue;
      if (equivalente(r)) return HUECO_EQUIVALENTE;
      break;
    }
  }

  // 2. Within the requested day.
  if (p0 + L > porDia || inicio / porDia > dia) return HUECO_NO_CABE;

  // 3. Across a cut, unless the span is longer than every stretch.
  const TTramos& cortes = *c.cortes;
  const int tramos = cortes.n;
  const int* const ini = cortes.ini;
  const int* const fin = cortes.fin;
  if (L <= cortes.mayor)
    for (int k = 0; k + 1 < tramos; ++k)
      if (p0 < fin[k] && fin[k] < p0 + L) return HUECO_NO_CABE;

  // 4. The teacher would change building within a stretch.
  const TLineaAsig& la = LineasAsig[s.Linea];
  if (c.edificio && la.Edificio != 0 &&
      !Id(s.ProfAsignado) && Id(s.Prof)) {
    const int32_t* r = Capa(Profes, s.Prof, 0);
    for (int k = 0; k < tramos; ++k) {
      if (p0 < ini[k] || p0 >= fin[k]) continue;
      for (int q = ini[k]; q < fin[k]; q += u) {
        const int32_t x = r[dia * porDia + q];
        if (!ok(x) || Sesiones[x].Edificio == 0 || Sesiones[x].Edificio == la.Edificio)
          continue;
        if (!Movible(x)) return HUECO_INAMOVIBLE;
        anadir(x);
      }
    }
  }

  const int32_t grupo = GrupoEf(s);
  // 5. One lesson of a subject per group and day.
  const int32_t* const rejillaGrupo = grupo >= 0 ? rejillas.Grupo(grupo) : nullptr;
  if (grupo >= 0 && s.Tipo != 'B') {
    const int32_t* r = rejillaGrupo;
    // The sessions of the group's day in the order the cells meet them,
    // each once: a session asked again would answer the same.
    int32_t local[2 * MaxPosicionesDia];
    int nSesiones = 0;
    const uint64_t* resumenDia = nullptr;
    const int32_t* sesiones =
        SesionesDelDia(c, r, grupo, tabuladas, local, &nSesiones, &resumenDia);
    // The key's summary bit is worked out once for the whole day.
    const cache::TBitsAsigGrupo bit = cache::BitsAsigGrupo(s.Asig, s.Grupo);
    // No session of the day can have the key: none is looked at.
    if (resumenDia && !cache::PuedeTenerResumen(resumenDia, bit)) nSesiones = 0;
    auto misma = [&](const TSesion& o) {
      return o.Asig == s.Asig && o.Grupo == s.Grupo && !(o.Tipo == 'G' && s.Tipo == 'G');
    };
    for (int i = 0; i < nSesiones; ++i) {
      const int32_t x = sesiones[i];
      if (tabuladas ? !cache::PuedeTenerTabulado(x, bit)
                    : cache::PuedeTener(x, s.Asig, s.Grupo) == 0)
        continue;
      int32_t miembro = -1;
      cache::TReales reales;
      if (cache::Reales(x, &reales)) {
        if (!reales.Tiene(s.Asig, s.Grupo)) continue;
        for (int32_t k = 0, j = reales.inicio; k < reales.n && miembro < 0; ++k) {
          if (misma(Sesiones[reales.v[j]])) miembro = reales.v[j];
          if (++j == reales.n) j = 0;
        }
      } else {
        RecorrerAnillo(x, [&](int32_t y) {
          if (EsReal(Sesiones[y]) && misma(Sesiones[y])) miembro = y;
          return miembro < 0;
        });
      }
      if (miembro < 0) continue;
      if (!Movible(miembro)) return HUECO_INAMOVIBLE;
      anadir(x);
      break;
    }
  }

  // 6. Group, teacher and classroom over the span.
  const int32_t prof = ProfEf(s);
  int desplazados = 0;
  const int32_t* const rejillaProf = prof >= 0 ? rejillas.Prof(prof) : nullptr;
  const int finSpan = inicio + L;
  // The classroom and its capacity over the span, read once: only the last
  // cell may choose a classroom, and the loop ends there.
  const int32_t aula = AulaEf(s);
  const int32_t* const rejillaAula = aula >= 0 ? rejillas.Aula(aula) : nullptr;
  const int k = aula >= 0 ? std::min(CapacidadAula(Aulas[aula].Marcas, inicio, L), CapasAula) : 0;
  for (int p = inicio; p < finSpan; p += u) {
    const bool ultimaCelda = p + u >= finSpan;
    if (grupo >= 0) {
      // Both layers read at once: listing changes no grid.
      const int32_t x0 = rejillaGrupo[p], x1 = rejillaGrupo[PosicionesSemana + p];
      auto cede = [&](int32_t x) { return !ok(x) || (Movible(x) && (anadir(x), true)); };
      if (!cede(x0) || !cede(x1)) return HUECO_INAMOVIBLE;
    }
    if (prof >= 0) {
      // Busy at any half hour the session covers: the cells themselves, and
      // with two frameworks every cell that falls on the same clock time.
      const int32_t* r = rejillaProf;
      auto enCamino = [&](int32_t x) {
        if (!Movible(x)) return false;
        if (anadir(x) && Sesiones[x].Tipo != 'G')
          desplazados += Sesiones[x].Duracion;
        return true;
      };
      if (!UsarMarcos) {
        const int hFin = std::min(p + u, finSpan);
        for (int h = p; h < hFin; ++h) {
          const int32_t x0 = r[h], x1 = r[PosicionesSemana + h];
          if (ok(x0) && !enCamino(x0)) return HUECO_INAMOVIBLE;
          if (ok(x1) && !enCamino(x1)) return HUECO_INAMOVIBLE;
        }
      } else {
        for (int q = 0; q < porDia; ++q)
          for (int l = 0; l < 2; ++l) {
            const int32_t x = r[l * PosicionesSemana + dia * porDia + q];
            if (!ok(x)) continue;
            bool solapa = false;
            for (int h = p; h < p + u && h < inicio + L && !solapa; ++h)
              solapa = SolapanPosiciones(MarcoDe(s), h % porDia, MarcoDe(Sesiones[x]), q);
            if (solapa && !enCamino(x)) return HUECO_INAMOVIBLE;
          }
      }
    }
    if (ultimaCelda && s.Prof == INDETERMINADO && !Id(s.ProfElegido) && !Id(s.ProfAsignado)) {
      Incidencia(s);
      return HUECO_SIN_PROFESOR;
    }
    if (aula >= 0) {
      const int32_t* r = rejillaAula;
      if (!UsarMarcos) {
        for (int h = p; h < p + u && h < inicio + L; ++h) {
          bool libre = false;
          int mejor = -1, primeraMovible = -1, pesoMejor = 0;
          for (int l = 0; l < k; ++l) {
            const int32_t x = r[l * PosicionesSemana + h];
            if (!ok(x)) {
              libre = true;
              continue;
            }
            if (!Movible(x)) continue;
            if (primeraMovible < 0) primeraMovible = l;
            // The lightest ring gives up its layer; rings of ten or more
            // members do not compete.
            const int miembros = MiembrosAnillo(x);
            if (miembros < 10 && (mejor < 0 || 10 * miembros < pesoMejor)) {
              mejor = l;
              pesoMejor = 10 * miembros;
            }
          }
          if (!libre && primeraMovible < 0) return HUECO_INAMOVIBLE;
          if (mejor < 0) mejor = primeraMovible;
          if (!libre) anadir(r[mejor * PosicionesSemana + h]);
        }
      } else {
        int32_t halladas[100];
        int n = 0;
        for (int q = 0; q < porDia && n < 100; ++q)
          for (int l = 0; l < CapasAula && n < 100; ++l) {
            const int32_t x = r[l * PosicionesSemana + dia * porDia + q];
            if (ok(x) && SolapanPosiciones(MarcoDe(s), p % porDia, MarcoDe(Sesiones[x]), q))
              halladas[n++] = x;
          }
        if (k == 0) return HUECO_INAMOVIBLE;
        if (n >= k) {
          for (int i = 0; i < n; ++i)
            if (!Movible(halladas[i])) return HUECO_INAMOVIBLE;
          for (int i = 0, listadas = 0; i < n && !(listadas > 1 && listadas >= k - 1); ++i, ++listadas)
            anadir(halladas[i]);
        }
      }
    } else if (ultimaCelda && s.Aula == INDETERMINADO && !Id(s.AulaElegida, MaxAulas) &&
               !Id(s.AulaAsignada, MaxAulas)) {
      if (ElegirAula(s, si, inicio, L, estricto) < 0) return HUECO_SIN_AULA;
    }
  }

  // 7. The teacher's daily maximum.
  int32_t t = -1;
  if (Id(s.Prof)) t = s.Prof;
  else if (s.Prof == INDETERMINADO && Id(s.ProfElegido)) t = s.ProfElegido;
  if (s.Tipo != 'G' && t >= 0 && Profes[t].MaxHDia > 0) {
    const int32_t* r = t == prof ? rejillaProf : rejillas.Prof(t);
    // The teacher's busy cells of each day change only when a ring is
    // placed or removed: inside a search they are counted once per change.
    std::vector<std::array<uint64_t, MaxDias>>& contadoEn = g_contadoProf;
    std::vector<std::array<int, MaxDias>>& cuentas = g_cuentasProf;
    auto contar = [&](int d) {
      int n = 0;
      for (int q = 0; q < porDia; ++q)
        for (int l = 0; l < 2; ++l) {
          const int32_t x = r[l * PosicionesSemana + d * porDia + q];
          if (ok(x) && Sesiones[x].Tipo != 'G') ++n;
        }
      return n;
    };
    int cuenta = 0;
    const bool activa = cache::Activa();
    // Sized by the school's teachers, grown when a larger school comes (the
    // first teacher past the size asks it).
    if (activa && t >= static_cast<int32_t>(contadoEn.size())) {
      const auto profes = static_cast<std::size_t>(std::clamp(NumProfes, 0, MaxProfes));
      if (contadoEn.size() < profes) {
        contadoEn.resize(profes, std::array<uint64_t, MaxDias>{});
        cuentas.resize(profes);
      }
    }
    if (activa && t < static_cast<int32_t>(contadoEn.size()) && NumDias <= MaxDias &&
        dia < NumDias) {
      uint64_t& contado = contadoEn[t][dia];
      if (contado != cache::CambiosRejillas() + 1) {  // 0: never counted
        cuentas[t][dia] = contar(dia);
        contado = cache::CambiosRejillas() + 1;
      }
      cuenta = cuentas[t][dia];
    } else {
      cuenta = contar(dia);
    }
    const int maximo = 2 * Profes[t].MaxHDia;
    if (maximo < cuenta + L) {
      for (int q = 0; q < porDia; ++q)
        for (int l = 0; l < 2; ++l) {
          const int32_t x = r[l * PosicionesSemana + dia * porDia + q];
          if (!ok(x) || Sesiones[x].Tipo == 'G' || !Movible(x)) continue;
          anadir(x);
          ++desplazados;
        }
      if (maximo < cuenta + L - desplazados) return HUECO_MAXIMO_DIA;
    }
  }
  // A list filled only through its table holds just what it counts.
  if (conflictos.tabulada) return conflictos.n;
  return Entradas(lista);
}

}  // namespace

int ComprobarHueco(TSesion& s, int32_t slot, int32_t* lista, int estricto) {
  const int32_t si = IndiceDe(s);
  const int porDia = PorDia();
  const int32_t inicio = InicioDesplazado(s, slot);
  if (si < 0 || porDia <= 0 || slot < 0 || inicio < 0 || inicio >= PosicionesEnUso())
    return HUECO_NO_CABE;
  // The ring check's list, or one of this call's own (its state as it
  // stands: not known to be tabled).
  TConflictos propia;
  TConflictos& conflictos =
      g_conflictos && g_conflictos->lista == lista ? *g_conflictos : propia;
  if (&conflictos == &propia) {
    propia.lista = lista;
    propia.sello = NuevoSello();
  }
  return HuecoMiembro(HuecoComun(slot), s, si, conflictos, estricto);
}

bool AnilloTopaOcupada(int32_t a, int32_t slot) {
  if (slot < 0 || !SesOk(a)) return false;
  const uint32_t ultima = static_cast<uint32_t>(std::min(UltimaSesion, MaxSesiones - 1));
  const int u = Paso();
  const int n = PosicionesEnUso();
  bool topa = false;
  auto mirar = [&](const TSesion& m) {
    const int32_t inicio = InicioDesplazado(m, slot);
    const int L = Tramo(m);
    const int32_t g = GrupoEf(m);
    // With two time frames the teacher's cells are matched by clock time.
    const int32_t t = UsarMarcos ? -1 : ProfEf(m);
    const int32_t* rg = g >= 0 ? OcupacionGrupo(g) : nullptr;
    const int32_t* rt = t >= 0 ? OcupacionProf(t) : nullptr;
    for (int32_t p = std::max(inicio, 0); p < inicio + L && p < n; p += u)
      for (int l = 0; l < 2; ++l) {
        const std::size_t c = static_cast<std::size_t>(l) * PosicionesSemana + static_cast<std::size_t>(p);
        if ((rg && static_cast<uint32_t>(rg[c]) <= ultima) ||
            (rt && static_cast<uint32_t>(rt[c]) <= ultima))
          return true;
      }
    return false;
  };
  cache::TReales reales;
  if (cache::Reales(a, &reales)) {
    for (int32_t k = 0; k < reales.n && !topa; ++k) topa = mirar(Sesiones[reales.v[k]]);
    return topa;
  }
  RecorrerAnillo(a, [&](int32_t x) {
    if (EsReal(Sesiones[x])) topa = mirar(Sesiones[x]);
    return !topa;
  });
  return topa;
}

bool ArranquesTopados(int32_t a, const TEnsayoBits* ensayo, uint64_t* bits) {
  std::fill(bits, bits + PalabrasSemana, 0);
  cache::TReales reales;
  if (!SesOk(a) || !cache::Reales(a, &reales)) return false;
  const int u = Paso();
  const TLectorOcupacion lector(ensayo);
  // A start s meets a lesson when a cell s + desplazamiento + j (j < L, by
  // steps) of a member at that offset with that span is busy.
  auto desplazar = [&](const uint64_t* ocupadas, int desplazamiento, int L) {
    for (int j = 0; j < L; j += u) {
      const int d = desplazamiento + j;
      const int palabras = d >> 6, resto = d & 63;
      for (int w = 0; w + palabras < PalabrasSemana; ++w) {
        uint64_t x = ocupadas[w + palabras] >> resto;
        if (resto && w + palabras + 1 < PalabrasSemana) x |= ocupadas[w + palabras + 1] << (64 - resto);
        bits[w] |= x;
      }
    }
  };
  // Per ring, each offset and span of its members with the groups and
  // teachers read there, each once: kept while the search's tables stand
  // for a ring none of whose teachers the search chooses (nothing it reads
  // changes meanwhile).
  struct TTramo {
    int32_t d, L, desde, n;  // entities [desde, desde + n)
  };
  struct TTramos {
    uint64_t vaciados = 0;
    bool hechos = false;
    std::vector<int32_t> desde, cuantos;  // per ring: -1 not worked out, -2 not kept
    std::vector<TTramo> tramos;
    std::vector<std::pair<bool, int32_t>> entidades;
  };
  static TTramos tabla;
  const int32_t r = cache::Dimensionadas() ? cache::Anillo(a) : -1;
  if (r >= 0) {
    const auto n = static_cast<std::size_t>(UltimaSesion) + 1;
    if (!tabla.hechos || tabla.vaciados != cache::Vaciados() || tabla.desde.size() != n) {
      tabla.desde.assign(n, -1);
      tabla.cuantos.assign(n, 0);
      tabla.tramos.clear();
      tabla.entidades.clear();
      tabla.hechos = true;
      tabla.vaciados = cache::Vaciados();
    }
    int32_t& desde = tabla.desde[static_cast<std::size_t>(r)];
    if (desde == -1) {
      desde = -2;
      const auto t0 = static_cast<std::ptrdiff_t>(tabla.tramos.size());
      bool fijo = true;
      for (int32_t k = 0; k < reales.n && fijo; ++k) {
        const TSesion& m = Sesiones[reales.v[k]];
        const int d = (m.ColumnaBloque + m.PosicionLeccion) * u;
        fijo = d >= 0 && m.Prof != INDETERMINADO;
        const int L = Tramo(m);
        if (fijo && std::none_of(tabla.tramos.begin() + t0, tabla.tramos.end(),
                                 [&](const TTramo& x) { return x.d == d && x.L == L; }))
          tabla.tramos.push_back({d, L, 0, 0});
      }
      if (!fijo) {
        tabla.tramos.resize(static_cast<std::size_t>(t0));
      } else {
        for (auto t = tabla.tramos.begin() + t0; t != tabla.tramos.end(); ++t) {
          t->desde = static_cast<int32_t>(tabla.entidades.size());
          for (int32_t k = 0; k < reales.n; ++k) {
            const TSesion& m = Sesiones[reales.v[k]];
            if ((m.ColumnaBloque + m.PosicionLeccion) * u != t->d || Tramo(m) != t->L) continue;
            // With two time frames the teacher's cells are matched by clock time.
            for (const auto& e : {std::pair{false, GrupoEf(m)},
                                  std::pair{true, UsarMarcos ? -1 : ProfEf(m)}})
              if (e.second >= 0 && std::find(tabla.entidades.begin() + t->desde, tabla.entidades.end(),
                                             e) == tabla.entidades.end())
                tabla.entidades.push_back(e);
          }
          t->n = static_cast<int32_t>(tabla.entidades.size()) - t->desde;
        }
        desde = static_cast<int32_t>(t0);
        tabla.cuantos[static_cast<std::size_t>(r)] = static_cast<int32_t>(tabla.tramos.size()) - desde;
      }
    }
    if (desde >= 0) {
      for (int32_t i = 0; i < tabla.cuantos[static_cast<std::size_t>(r)]; ++i) {
        const TTramo& t = tabla.tramos[static_cast<std::size_t>(desde + i)];
        uint64_t ocupadas[PalabrasSemana] = {};
        for (int32_t j = t.desde; j < t.desde + t.n; ++j) {
          const auto& [prof, id] = tabla.entidades[static_cast<std::size_t>(j)];
          if (!lector.Unir(prof, id, ocupadas)) return false;
        }
        desplazar(ocupadas, t.d, t.L);
      }
      return true;
    }
  }
  // The members' busy cells, joined while they share their offset and span
  // (the members of one lesson of a connection do), then shifted once.
  uint64_t ocupadas[PalabrasSemana] = {};
  int desplazamiento = -1, L = 0;
  int32_t ultimoProf = -1;
  for (int32_t k = 0; k < reales.n; ++k) {
    const TSesion& m = Sesiones[reales.v[k]];
    const int d = (m.ColumnaBloque + m.PosicionLeccion) * u;
    if (d < 0) return false;
    const int tramo = Tramo(m);
    if (d != desplazamiento || tramo != L) {
      if (desplazamiento >= 0) desplazar(ocupadas, desplazamiento, L);
      std::fill(ocupadas, ocupadas + PalabrasSemana, 0);
      desplazamiento = d;
      L = tramo;
      ultimoProf = -1;
    }
    const int32_t g = GrupoEf(m);
    // With two time frames the teacher's cells are matched by clock time.
    int32_t t = UsarMarcos ? -1 : ProfEf(m);
    if (t == ultimoProf) t = -1;  // already joined
    else if (t >= 0) ultimoProf = t;
    for (const auto& [prof, id] : {std::pair{false, g}, std::pair{true, t}})
      if (id >= 0 && !lector.Unir(prof, id, ocupadas)) return false;
  }
  if (desplazamiento >= 0) desplazar(ocupadas, desplazamiento, L);
  return true;
}

bool ComprobacionSinEfectos(int32_t a) {
  if (!SesOk(a)) return false;
  bool sin = true;
  RecorrerAnillo(a, [&](int32_t x) {
    const TSesion& m = Sesiones[x];
    if (!EsReal(m)) return true;
    sin = m.Aula != INDETERMINADO && m.AulaElegida == NINGUNO &&
          !(m.Prof == INDETERMINADO && !Id(m.ProfElegido) && !Id(m.ProfAsignado));
    return sin;
  });
  return sin;
}

namespace {

// The rules a ring check asks of each member, left out where their level
// accepts at once: alternation at level 0 refuses only for a line whose
// code asks for it; the others accept every session at level 0.
bool RefusaAlternancia(const TSesion& m, int32_t slot, int nivel) {
  if (nivel == 0 && EsReal(m)) {
    const char* c = LineasAsig[m.Linea].CodPref;
    bool pedida = false;
    for (std::size_t i = 0; i < sizeof LineasAsig[m.Linea].CodPref && c[i] != 0 && !pedida; ++i)
      pedida = c[i] == PREF_ALTERNANCIA;
    if (!pedida) return false;
  }
  return ComprobarAlternancia(m, slot, nivel) < nivel;
}
bool RefusaContiguidad(const TSesion& m, int32_t slot, int nivel) {
  return nivel != 0 && ComprobarContiguidad(m, slot, nivel) == 0;
}
bool RefusaPonderacion(const TSesion& m, int32_t slot, int flag) {
  return flag != 0 && ComprobarPonderacion(m, slot, flag) == 0;
}
bool RefusaMinimo(const TSesion& m, int32_t slot, int flag) {
  return flag != 0 && ComprobarMinimoSesiones(-1, &m, slot, flag) == 0;
}

// A member's slot check that leaves this many rings listed refuses the ring.
constexpr int AnillosRechazo = 10;

// Rings of at least this many members with a line get the early refusal
// below: smaller ones are mostly refused, when they are, at their first
// member, and on the real-shaped schools rings of 8 or 16 gained less than
// the look cost them.
int g_miembrosAnilloLleno = 20;

// Whether the ring check of a's ring at `slot` is sure to be refused, read
// from the members' group cells (those the slot check reads, by steps) and,
// with one time frame, their teachers' cells: a session there that may not
// move refuses its member, and every other one is listed, so that
// AnillosRechazo different rings among them refuse the ring.
// (An accepted ring is one whose every member's check went through all
// those cells.) Only for a ring whose check writes nothing that lasts.
bool AnilloSeguroRechazado(int32_t a, int32_t slot) {
  cache::TReales reales;
  if (!cache::Dimensionadas() || !cache::Reales(a, &reales) || reales.n < g_miembrosAnilloLleno)
    return false;
  const TRejillas rejillas;
  if (!rejillas.grupos || !rejillas.profes) return false;
  const uint32_t ultima = static_cast<uint32_t>(std::min(UltimaSesion, MaxSesiones - 1));
  const int u = Paso();
  const int n = PosicionesEnUso();
  int32_t anillos[AnillosRechazo];
  int nAnillos = 0;
  int32_t ultimaVista = -1;
  // true when x settles the answer: it may not move, or its ring is the tenth.
  auto decide = [&](int32_t x) {
    if (static_cast<uint32_t>(x) > ultima || x == ultimaVista) return false;
    ultimaVista = x;
    if (!Movible(x)) return true;
    const int32_t r = cache::AnilloTabulado(x);
    if (r < 0) return false;
    const int32_t primera = cache::PrimeraTabulada(x);
    if (primera < 0 || primera > UltimaSesion) return false;
    if (std::find(anillos, anillos + nAnillos, r) != anillos + nAnillos) return false;
    anillos[nAnillos++] = r;
    return nAnillos == AnillosRechazo;
  };
  // Only a check that writes nothing that lasts may be left out.
  auto sinEfectos = [&] {
    return std::all_of(reales.v, reales.v + reales.n, [](int32_t x) {
      const TSesion& m = Sesiones[x];
      return m.Aula != INDETERMINADO && m.AulaElegida == NINGUNO &&
             !(m.Prof == INDETERMINADO && !Id(m.ProfElegido) && !Id(m.ProfAsignado));
    });
  };
  // Whether a cell of the members' spans settles the answer, read in the
  // grid of each member's entity (`entidad`, `celdas`) every `paso`
  // positions. With `saltarIguales`, a member of the previous member's
  // entity and span is passed over: it would read the same cells.
  auto decidenCeldas = [&](auto entidad, auto celdas, int paso, auto saltarIguales) {
    int32_t eAnterior = -1, inicioAnterior = -1, finAnterior = -1;
    for (int32_t k = 0; k < reales.n; ++k) {
      const TSesion& m = Sesiones[reales.v[k]];
      const int32_t inicio = InicioDesplazado(m, slot);
      const int32_t fin = inicio + Tramo(m);
      const int32_t e = entidad(m);
      if (inicio < 0 || fin > n || e < 0) continue;
      if constexpr (decltype(saltarIguales)::value) {
        if (e == eAnterior && inicio == inicioAnterior && fin == finAnterior) continue;
        eAnterior = e;
        inicioAnterior = inicio;
        finAnterior = fin;
      }
      const int32_t* r = celdas(e);
      for (int32_t p = inicio; p < fin; p += paso)
        if (decide(r[p]) || decide(r[PosicionesSemana + p])) return true;
    }
    return false;
  };
  // The groups first: they differ from member to member, so ten rings are
  // soonest found there.
  if (decidenCeldas([](const TSesion& m) { return GrupoEf(m); },
                    [&](int32_t g) { return rejillas.Grupo(g); }, u, std::false_type{}))
    return sinEfectos();
  if (UsarMarcos) return false;
  // Then the teachers, each cell of the span.
  if (decidenCeldas([](const TSesion& m) { return ProfEf(m); },
                    [&](int32_t t) { return rejillas.Prof(t); }, 1, std::true_type{}))
    return sinEfectos();
  return false;
}

}  // namespace

namespace prueba {
int MiembrosAnilloLleno(int miembros) { return std::exchange(g_miembrosAnilloLleno, miembros); }
bool MarcarAnillosListados(bool activo) { return std::exchange(g_marcarListados, activo); }
}  // namespace prueba

int ComprobarAnillo(int32_t a, int32_t slot, int ponderacion, int alternancia, int contiguidad,
                    int preferencias, int32_t* lista) {
  if (slot < 0 || !SesOk(a)) return ANILLO_RECHAZADO;
  std::fill(lista, lista + TamListaConflictos, -1);
  TConflictos conflictos;
  conflictos.lista = lista;
  conflictos.tabulada = cache::Dimensionadas();
  conflictos.sello = NuevoSello();
  struct TEnCurso {
    TConflictos* anterior;
    explicit TEnCurso(TConflictos* c) : anterior(g_conflictos) { g_conflictos = c; }
    ~TEnCurso() { g_conflictos = anterior; }
    TEnCurso(const TEnCurso&) = delete;
    TEnCurso& operator=(const TEnCurso&) = delete;
  } enCurso(&conflictos);
  if (AulasTrabajo) LimpiarProfAulas();
  ProcesarMensajesGenerar();
  auto profDe = [](const TSesion& m) -> int32_t {
    if (Id(m.Prof)) return m.Prof;
    if (m.Prof == INDETERMINADO && Id(m.ProfElegido)) return m.ProfElegido;
    return -1;
  };
  // A member whose teacher teaches it with another member standing in a
  // room its own line does not name: the teacher would be in two rooms.
  bool sinAulaComun = false;
  if (ConfGenerar.Colocando == 1) {
    // Only a member whose room is undetermined takes another's room.
    const bool indeterminadas = cache::AulaIndeterminada(a) != 0;
    // One walk adds up each teacher's students and notes the rooms: the
    // rooms handed on are not what the students are counted from.
    if (AlumnosProfTrabajo) std::fill(AlumnosProfTrabajo, AlumnosProfTrabajo + NumProfes, 0);
    RecorrerAnillo(a, [&](int32_t x) {
      const TSesion& m = Sesiones[x];
      if (!EsReal(m)) return true;
      const int32_t t = profDe(m);
      if (AlumnosProfTrabajo && t >= 0 && t < NumProfes) AlumnosProfTrabajo[t] += m.Alumnos;
      if (!Id(m.Aula, MaxAulas)) return true;
      if (t < 0) return true;
      if (AulasTrabajo && m.Aula < NumAulas + 5) AnotarProfAula(m.Aula, t);
      RecorrerAnillo(a, [&](int32_t y) {
        TSesion& o = Sesiones[y];
        // Two members of his with fixed rooms of their own at the same
        // hour: no room choice can join them.
        if (y != x && EsReal(o) && Id(o.Aula, MaxAulas) && o.Aula != m.Aula &&
            o.ColumnaBloque == m.ColumnaBloque && o.Marco == m.Marco && profDe(o) == t)
          sinAulaComun = true;
        if (!indeterminadas) return true;
        if (y != x && EsReal(o) && o.Aula == INDETERMINADO && o.ColumnaBloque == m.ColumnaBloque &&
            (o.Prof == m.Prof || (Id(o.ProfElegido) && o.ProfElegido == m.ProfElegido))) {
          if (LineaNombraAula(o.Linea, m.Aula)) o.AulaElegida = m.Aula;
          else if (profDe(o) == t) sinAulaComun = true;
        }
        return true;
      });
      return true;
    });
  }
  // The preference test answers 1 at once for a member whose group, teacher
  // and classroom it found neutral in this search: it is not called then.
  std::size_t nNeutras = 0;
  const std::array<int32_t, 3>* const neutras = PreferenciasNeutras(&nNeutras);
  auto refusaPreferencias = [&](const TSesion& m, int32_t x) {
    if (neutras && static_cast<std::size_t>(x) < nNeutras) {
      const std::array<int32_t, 3>& n = neutras[x];
      if (n[0] == GrupoEf(m) && n[1] == ProfEf(m) && n[2] == AulaEf(m)) return false;
    }
    return ComprobarPreferencias(m, slot, preferencias) == 0;
  };
  const THuecoComun comun = HuecoComun(slot);
  auto hueco = [&](TSesion& m, int32_t x) {
    return HuecoMiembro(comun, m, x, conflictos, preferencias);
  };
  bool rechazado = sinAulaComun || AnilloSeguroRechazado(a, slot);
  if (!rechazado) RecorrerAnillo(a, [&](int32_t x) {
    TSesion& m = Sesiones[x];
    if (!EsReal(m)) return true;
    if (RefusaAlternancia(m, slot, alternancia)) {
      rechazado = true;
    } else if (!(AulaEf(m) < 0 && m.Aula == INDETERMINADO) &&
               !(m.Prof == INDETERMINADO && !Id(m.ProfElegido) && !Id(m.ProfAsignado))) {
      // The slot check will neither choose a classroom nor report a missing
      // teacher: it changes nothing the contiguity and preference tests
      // read, and a rejected ring's conflict list is never used. Those two,
      // cheaper and the most frequent rejections after it, go first; the
      // answer is the same.
      rechazado = RefusaContiguidad(m, slot, contiguidad) ||
                  refusaPreferencias(m, x);
      if (!rechazado) {
        const int h = hueco(m, x);
        rechazado = h == HUECO_EQUIVALENTE || h >= AnillosRechazo ||
                    RefusaPonderacion(m, slot, ponderacion) ||
                    RefusaMinimo(m, slot, NivelMinimoSesiones);
      }
    } else if (ConfGenerar.GeneracionAvanzada == 0) {
      // The contiguity test reads no classroom, and never rejects a member
      // without a teacher; the classrooms a rejected ring's slot checks
      // chose are dropped below. It goes first too.
      rechazado = RefusaContiguidad(m, slot, contiguidad);
      if (!rechazado) {
        const int h = hueco(m, x);
        rechazado = h == HUECO_EQUIVALENTE || h >= AnillosRechazo ||
                    RefusaPonderacion(m, slot, ponderacion) ||
                    refusaPreferencias(m, x) ||
                    RefusaMinimo(m, slot, NivelMinimoSesiones);
      }
    } else {
      const int h = hueco(m, x);
      rechazado = h == HUECO_EQUIVALENTE || h >= AnillosRechazo ||
                  RefusaPonderacion(m, slot, ponderacion) ||
                  RefusaContiguidad(m, slot, contiguidad) ||
                  refusaPreferencias(m, x) ||
                  RefusaMinimo(m, slot, NivelMinimoSesiones);
    }
    return !rechazado;
  });
  if (rechazado) {
    if (ConfGenerar.GeneracionAvanzada == 0) {
      // The members with a line, from the table when kept.
      const int32_t r = cache::Dimensionadas() ? cache::AnilloTabulado(a) : -1;
      if (r >= 0) {
        for (int32_t x : cache::RealesDe(r)) Sesiones[x].AulaElegida = NINGUNO;
      } else {
        RecorrerAnillo(a, [&](int32_t x) {
          if (EsReal(Sesiones[x])) Sesiones[x].AulaElegida = NINGUNO;
          return true;
        });
      }
    }
    return ANILLO_RECHAZADO;
  }
  return Entradas(lista);
}
