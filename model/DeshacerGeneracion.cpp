#include "model/DeshacerGeneracion.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <utility>
#include <vector>

#include "model/CacheBusqueda.h"
#include "model/Colocar.h"
#include "model/Globales.h"
#include "model/MarcasBusqueda.h"
#include "model/MarcasCambiadas.h"
#include "model/Memoria.h"
#include "model/NumeroHorario.h"
#include "model/Regenerar.h"
#include "platform/ui/Ui.h"

// A whole timetable: what a reset of the solution clears and a run or a
// rebuild makes again. The grids and tables are kept by their used cells.
struct TFotoSolucion {
  int32_t dias = 0, horas = 0, medias = 0;
  int32_t ultima = 0, cargada = 0, alDia = 0, textos = 0;
  char version = VersionArchivoActual;
  std::vector<TSesion> sesiones;
  // Occupied cells of the grids: offset in the kind's block, session.
  std::vector<std::pair<int32_t, int32_t>> profes, grupos, aulas;
  std::vector<std::pair<int32_t, TDatosLinea>> datosLineas;
  std::vector<std::pair<int32_t, std::array<uint8_t, sizeof(TAsigProf::GruposTomados)>>> tomados;
  std::vector<std::pair<int32_t, TTextoLibre>> textosLibres;
  std::vector<int64_t> suprimidas;
  std::shared_ptr<const TFotoMarcas> marcas;
  THistoriaDeshacer historia{};
  // What the user sees of it, to tell a run that changed nothing: every
  // lesson by its line, start, teacher, group, classroom, saved flags and
  // length, in order.
  std::vector<std::array<int32_t, 7>> vista;
};

namespace {

// The timetables of one generation step: before the run, and as it stood
// when the step was undone (for Rehacer).
struct TGuardada {
  int32_t id = 0;
  uint32_t horario = 0;
  std::unique_ptr<TFotoSolucion> antes, despues;
};

// The steps' timetables, oldest first. A school of the largest size keeps
// a few megabytes per timetable: only the last generations can come back.
constexpr std::size_t kMaxGuardadas = 8;
std::deque<TGuardada> g_guardadas;
int32_t g_ultimoId = 0;
int g_enCambio = 0;

bool LeccionGen(const TSesion& s) { return s.Linea >= 0 && s.Linea < MaxLineas; }

std::vector<std::array<int32_t, 7>> VistaActual() {
  std::vector<std::array<int32_t, 7>> v;
  const int32_t n = std::clamp(UltimaSesion + 1, 0, MaxSesiones);
  for (int32_t s = 0; Sesiones && s < n; ++s) {
    const TSesion& m = Sesiones[s];
    if (!LeccionGen(m)) continue;
    v.push_back({LineasAsig ? LineasAsig[m.Linea].Id : m.Linea, m.Posicion, ProfesorSesion(&m),
                 GrupoSesion(&m), AulaSesion(&m), m.Flags & SES_FLAGS_GUARDADOS, m.Duracion});
  }
  std::sort(v.begin(), v.end());
  return v;
}

void CeldasOcupadas(const int32_t* rejilla, int32_t entidades, int32_t capacidad, int capas,
                    std::vector<std::pair<int32_t, int32_t>>& r) {
  if (!rejilla) return;
  const int32_t n = std::clamp(entidades, 0, capacidad) * capas * PosicionesSemana;
  for (int32_t i = 0; i < n; ++i)
    if (rejilla[i] >= 0) r.emplace_back(i, rejilla[i]);
}

void PonerCeldas(int32_t* rejilla, int32_t capacidad, int capas,
                 const std::vector<std::pair<int32_t, int32_t>>& celdas) {
  if (!rejilla) return;
  const int32_t n = capacidad * capas * PosicionesSemana;
  for (const auto& [i, s] : celdas)
    if (i >= 0 && i < n) rejilla[i] = s;
}

std::vector<std::pair<int32_t, TTextoLibre>> TextosEnUso() {
  std::vector<std::pair<int32_t, TTextoLibre>> r;
  TTextoLibre vacio;
  VaciarTextoLibre(vacio);
  for (int32_t i = 0; TextosLibres && i < MaxTextosLibres; ++i)
    if (std::memcmp(&TextosLibres[i], &vacio, sizeof vacio) != 0) r.emplace_back(i, TextosLibres[i]);
  return r;
}

bool MismosTextos(const std::vector<std::pair<int32_t, TTextoLibre>>& a,
                  const std::vector<std::pair<int32_t, TTextoLibre>>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.first == y.first && std::memcmp(&x.second, &y.second, sizeof x.second) == 0;
  });
}

std::unique_ptr<TFotoSolucion> Tomar() {
  auto f = std::make_unique<TFotoSolucion>();
  f->dias = NumDias;
  f->horas = NumHoras;
  f->medias = MediasHoras;
  f->ultima = UltimaSesion;
  f->cargada = SolucionCargada;
  f->alDia = SesionesAlDia;
  f->textos = NumTextosLibres;
  f->version = VersionArchivo;
  if (Sesiones) f->sesiones.assign(Sesiones, Sesiones + std::clamp(UltimaSesion + 1, 0, MaxSesiones));
  CeldasOcupadas(OcupacionProfes, NumProfes, MaxProfes, NumMarcos, f->profes);
  CeldasOcupadas(OcupacionGrupos, NumGrupos, MaxGrupos, NumMarcos, f->grupos);
  CeldasOcupadas(OcupacionAulas, NumAulas, MaxAulas, CapasAula, f->aulas);
  static constexpr TDatosLinea kSinDatos{};
  for (int32_t l = 0; DatosLineas && l < MaxLineas; ++l)
    if (std::memcmp(&DatosLineas[l], &kSinDatos, sizeof kSinDatos) != 0) f->datosLineas.emplace_back(l, DatosLineas[l]);
  for (int32_t i = 0; FilasAsigProf && i < MaxAsigProf + ReservaExtra; ++i) {
    std::array<uint8_t, sizeof(TAsigProf::GruposTomados)> t{};
    std::memcpy(t.data(), FilasAsigProf[i].GruposTomados, t.size());
    if (std::any_of(t.begin(), t.end(), [](uint8_t b) { return b != 0; })) f->tomados.emplace_back(i, t);
  }
  f->textosLibres = TextosEnUso();
  f->suprimidas = LineasSuprimidasActuales();
  f->marcas = CopiarMarcas();
  if (HistoriaDeshacer) f->historia = *HistoriaDeshacer;
  f->vista = VistaActual();
  return f;
}

bool MismaSemana(const TFotoSolucion& f) {
  return f.dias == NumDias && f.horas == NumHoras && f.medias == MediasHoras;
}

// The timetable `f` in place of the one in memory, with its history.
void Devolver(const TFotoSolucion& f) {
  // A line deleted since was deleted for the sessions of then too.
  std::vector<int64_t> suprimidas = LineasSuprimidasActuales();
  suprimidas.resize(std::max(suprimidas.size(), f.suprimidas.size()), 0);
  for (std::size_t l = 0; l < f.suprimidas.size(); ++l)
    if (!suprimidas[l]) suprimidas[l] = f.suprimidas[l];
  // The reset clears what the copy does not list: grids, sessions, the
  // per-line data, the groups taken, the free texts.
  InicializarSolucion(1);
  UltimaSesion = f.ultima;
  if (Sesiones && !f.sesiones.empty())
    std::memcpy(static_cast<void*>(Sesiones), f.sesiones.data(), f.sesiones.size() * sizeof(TSesion));
  PonerCeldas(OcupacionProfes, MaxProfes, NumMarcos, f.profes);
  PonerCeldas(OcupacionGrupos, MaxGrupos, NumMarcos, f.grupos);
  PonerCeldas(OcupacionAulas, MaxAulas, CapasAula, f.aulas);
  for (const auto& [l, d] : f.datosLineas)
    if (DatosLineas) DatosLineas[l] = d;
  for (const auto& [i, t] : f.tomados)
    if (FilasAsigProf) std::memcpy(FilasAsigProf[i].GruposTomados, t.data(), t.size());
  for (const auto& [i, t] : f.textosLibres)
    if (TextosLibres) TextosLibres[i] = t;
  NumTextosLibres = f.textos;
  DevolverLineasSuprimidas(std::move(suprimidas));
  DevolverMarcas(f.marcas);
  if (HistoriaDeshacer) *HistoriaDeshacer = f.historia;
  SolucionCargada = f.cargada;
  SesionesAlDia = f.alDia;
  VersionArchivo = f.version;
  // Not the timetable last saved, as far as anyone knows.
  SolucionModificada = 1;
  // The per-line data are derived again from the lines as they stand.
  ClavesPendientes = 1;
  // The search's tables and marks described the timetable replaced.
  cache::Invalidar();
  marcas::Desbordar();
}

TGuardada* GuardadaPorId(int32_t id) {
  for (TGuardada& g : g_guardadas)
    if (g.id == id && g.horario == NumeroHorario) return &g;
  return nullptr;
}

// The entry of generation step `paso` in the history in memory.
const TPasoDeshacer* EntradaGeneracion(int32_t paso) {
  if (!HistoriaDeshacer || paso < 1) return nullptr;
  for (const TPasoDeshacer& e : HistoriaDeshacer->Pasos)
    if (e.Paso == paso && e.Sesion == SesionGeneracion) return &e;
  return nullptr;
}

// Drops from `h` the steps up to `hasta` and numbers the rest from 1, the
// entries in use kept first.
void OlvidarHasta(THistoriaDeshacer& h, int32_t hasta) {
  if (hasta < 1) return;
  int w = 0;
  for (int i = 0; i < MaxPasosDeshacer; ++i) {
    TPasoDeshacer e = h.Pasos[i];
    if (e.Paso < 0 || e.Paso <= hasta) continue;
    e.Paso -= hasta;
    h.Pasos[w++] = e;
  }
  for (int i = w; i < MaxPasosDeshacer; ++i) {
    std::memset(&h.Pasos[i], 0, sizeof h.Pasos[i]);
    h.Pasos[i].Paso = -1;
  }
  w = 0;
  for (int i = 0; i < MaxEleccionesDeshacer; ++i) {
    TEleccionDeshacer e = h.Elecciones[i];
    if (e.Paso <= 0 || e.Paso <= hasta) continue;
    e.Paso -= hasta;
    h.Elecciones[w++] = e;
  }
  for (int i = w; i < MaxEleccionesDeshacer; ++i) {
    std::memset(&h.Elecciones[i], 0, sizeof h.Elecciones[i]);
    h.Elecciones[i].Paso = -1;
  }
  h.Posicion = std::max(h.Posicion - hasta, 0);
  h.SiguientePaso = std::max(h.SiguientePaso - hasta, 1);
}

// The undone steps of `h` forgotten, as a new change forgets them.
void OlvidarDeshechosDe(THistoriaDeshacer& h) {
  h.SiguientePaso = std::max(h.SiguientePaso, 1);
  h.Posicion = std::clamp(h.Posicion, 0, h.SiguientePaso - 1);
  const int32_t posicion = h.Posicion;
  int w = 0;
  for (int i = 0; i < MaxPasosDeshacer; ++i)
    if (h.Pasos[i].Paso >= 0 && h.Pasos[i].Paso <= posicion) h.Pasos[w++] = h.Pasos[i];
  for (int i = w; i < MaxPasosDeshacer; ++i) {
    std::memset(&h.Pasos[i], 0, sizeof h.Pasos[i]);
    h.Pasos[i].Paso = -1;
  }
  w = 0;
  for (int i = 0; i < MaxEleccionesDeshacer; ++i)
    if (h.Elecciones[i].Paso > 0 && h.Elecciones[i].Paso <= posicion) h.Elecciones[w++] = h.Elecciones[i];
  for (int i = w; i < MaxEleccionesDeshacer; ++i) {
    std::memset(&h.Elecciones[i], 0, sizeof h.Elecciones[i]);
    h.Elecciones[i].Paso = -1;
  }
  h.SiguientePaso = posicion + 1;
}

// A history given back whole: a generation whose timetables are no longer
// kept cannot be undone, nor anything before it; nor redone, nor anything
// after it.
void Podar(THistoriaDeshacer& h) {
  int32_t hasta = 0, desde = 0;
  for (int i = 0; i < MaxPasosDeshacer; ++i) {
    const TPasoDeshacer& e = h.Pasos[i];
    if (e.Paso <= 0 || e.Sesion != SesionGeneracion || GuardadaPorId(e.PosNueva)) continue;
    if (e.Paso <= h.Posicion)
      hasta = std::max(hasta, e.Paso);
    else
      desde = desde == 0 ? e.Paso : std::min(desde, e.Paso);
  }
  if (desde > 0) {
    h.Posicion = std::min(h.Posicion, desde - 1);
    h.SiguientePaso = desde;
    OlvidarDeshechosDe(h);
  }
  OlvidarHasta(h, hasta);
}

void BotonesSegunHistoria() {
  const THistoriaDeshacer& h = *HistoriaDeshacer;
  plat::ui().BotonesDeshacer(h.Posicion >= 1, h.Posicion >= 0 && h.Posicion < h.SiguientePaso - 1);
}

}  // namespace

TGeneracionDeshacible::TGeneracionDeshacible() {
  if (g_enCambio > 0 || !SolucionCargada || !Sesiones || !HistoriaDeshacer) return;
  antes_ = Tomar();
}

TGeneracionDeshacible::~TGeneracionDeshacible() = default;

bool TGeneracionDeshacible::Anotar() {
  std::unique_ptr<TFotoSolucion> antes = std::move(antes_);
  if (!antes || !HistoriaDeshacer || !Sesiones) return false;
  if (VistaActual() == antes->vista && MismosTextos(TextosEnUso(), antes->textosLibres)) return false;
  // The steps in force before the run stay behind it; those undone then
  // are forgotten, as by any new change.
  OlvidarDeshechosDe(antes->historia);
  const int32_t paso = antes->historia.SiguientePaso;
  const int32_t id = ++g_ultimoId;
  // Those of a timetable no longer in the model can never come back.
  std::erase_if(g_guardadas, [](const TGuardada& g) { return g.horario != NumeroHorario; });
  if (g_guardadas.size() >= kMaxGuardadas) g_guardadas.pop_front();
  g_guardadas.push_back({id, NumeroHorario, std::move(antes), nullptr});
  // The history in memory holds the run's step alone: the steps before it
  // name the sessions of the timetable it replaced, and come back with it.
  VaciarHistoriaDeshacer();
  THistoriaDeshacer& h = *HistoriaDeshacer;
  h.Pasos[0] = {paso, 0, SesionGeneracion, -1, id, -1};
  h.SiguientePaso = paso + 1;
  h.Posicion = paso;
  BotonesSegunHistoria();
  return true;
}

TGeneracionEnCambio::TGeneracionEnCambio() { ++g_enCambio; }
TGeneracionEnCambio::~TGeneracionEnCambio() { --g_enCambio; }

void OlvidarPasosFuera(THistoriaDeshacer& h, int32_t hasta, int32_t desde) {
  if (desde > 0) {
    h.Posicion = std::min(h.Posicion, desde - 1);
    h.SiguientePaso = desde;
    OlvidarDeshechosDe(h);
  }
  if (hasta > 0) OlvidarHasta(h, hasta);
}

bool EsPasoGeneracion(int32_t paso) { return EntradaGeneracion(paso) != nullptr; }

TRepeticion DeshacerGeneracion(int32_t paso) {
  const TPasoDeshacer* e = EntradaGeneracion(paso);
  TGuardada* g = e ? GuardadaPorId(e->PosNueva) : nullptr;
  if (!g || !g->antes || !Sesiones) return TRepeticion::Perdida;
  if (!MismaSemana(*g->antes)) return TRepeticion::OtraSemana;
  const int32_t id = g->id;
  std::unique_ptr<TFotoSolucion> ahora = Tomar();
  Devolver(*g->antes);
  THistoriaDeshacer& h = *HistoriaDeshacer;
  Podar(h);
  // Room for the run's step, the oldest steps forgotten when there is none.
  while (h.Pasos[MaxPasosDeshacer - 1].Paso >= 0) OlvidarHasta(h, 1);
  int libre = 0;
  while (h.Pasos[libre].Paso >= 0) ++libre;
  h.Pasos[libre] = {h.SiguientePaso, 0, SesionGeneracion, -1, id, -1};
  h.Posicion = h.SiguientePaso - 1;
  ++h.SiguientePaso;
  g->despues = std::move(ahora);
  BotonesSegunHistoria();
  return TRepeticion::Hecha;
}

TRepeticion RehacerGeneracion(int32_t paso) {
  const TPasoDeshacer* e = EntradaGeneracion(paso);
  TGuardada* g = e ? GuardadaPorId(e->PosNueva) : nullptr;
  if (!g || !g->despues || !Sesiones) return TRepeticion::Perdida;
  if (!MismaSemana(*g->despues)) return TRepeticion::OtraSemana;
  Devolver(*g->despues);
  g->despues.reset();
  Podar(*HistoriaDeshacer);
  BotonesSegunHistoria();
  return TRepeticion::Hecha;
}
