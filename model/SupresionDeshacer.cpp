/*
 * Carries a suppressed subject line from the data frame into the undo history in two stages. A
 * suppression first waits in a pending list; the rebuild takes that list before resetting the
 * sessions, while the line's lessons can still be copied, and then either records the result as
 * undo steps or hands it back on failure. The history entry holds just an id, and the row, record
 * and lessons stay in a list here, so lookups go from step to id to record.
 */
#include "model/SupresionDeshacer.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "model/DeshacerGeneracion.h"
#include "model/Globales.h"
#include "model/NumeroHorario.h"
#include "model/Regenerar.h"
#include "platform/ui/Ui.h"

TLineasDeshacer LineasDeshacer;

namespace {

// A step keeps a line and a few lessons: many can come back.
constexpr std::size_t kMaxSupresiones = 64;
std::deque<TSupresion> g_supresiones;
std::vector<TSupresion> g_supresionesPendientes;
int32_t g_ultimaSupresion = 0;

bool LeccionSuprimible(const TSesion& s) { return s.Linea >= 0 && s.Linea < MaxLineas; }

}  // namespace

void SupresionPendiente(int32_t linea, const TLineaAsig& registro, std::vector<std::string> campos) {
  if (linea < 0 || linea >= MaxLineas || !SolucionCargada) return;
  std::erase_if(g_supresionesPendientes, [](const TSupresion& s) { return s.horario != NumeroHorario; });
  TSupresion s;
  s.horario = NumeroHorario;
  s.linea = linea;
  s.registro = registro;
  s.campos = std::move(campos);
  g_supresionesPendientes.push_back(std::move(s));
}

void SupresionRecuperada(int32_t linea) {
  for (auto it = g_supresionesPendientes.rbegin(); it != g_supresionesPendientes.rend(); ++it)
    if (it->linea == linea) {
      // A reverse iterator's base() is one element past it, so the next one's base() is this very
      // element: the newest suppression of the line.
      g_supresionesPendientes.erase(std::next(it).base());
      return;
    }
}

bool HaySupresionesPendientes() {
  return std::any_of(g_supresionesPendientes.begin(), g_supresionesPendientes.end(),
                     [](const TSupresion& s) { return s.horario == NumeroHorario; });
}

std::vector<TSupresion> TomarSupresionesPendientes() {
  std::vector<TSupresion> r;
  if (!Sesiones) return r;
  for (const TSupresion& p : g_supresionesPendientes) {
    // Another timetable, or the sessions rebuilt since without it.
    if (p.horario != NumeroHorario || !LineaSuprimidaPendiente(p.linea)) continue;
    TSupresion s = p;
    for (int32_t i = 0; i <= UltimaSesion && i < MaxSesiones; ++i)
      if (LeccionSuprimible(Sesiones[i]) && Sesiones[i].Linea == p.linea) s.lecciones.push_back(Sesiones[i]);
    // A line with no session left has nothing to restore, so it gets no step.
    if (!s.lecciones.empty()) r.push_back(std::move(s));
  }
  g_supresionesPendientes.clear();
  return r;
}

void DevolverSupresionesPendientes(std::vector<TSupresion> supresiones) {
  for (TSupresion& s : supresiones) {
    // The next take appends the sessions again, so copies left here would be duplicated.
    s.lecciones.clear();
    g_supresionesPendientes.push_back(std::move(s));
  }
}

void AnotarSupresiones(std::vector<TSupresion> supresiones) {
  if (!HistoriaDeshacer || supresiones.empty()) return;
  THistoriaDeshacer& h = *HistoriaDeshacer;
  h.SiguientePaso = std::max(h.SiguientePaso, 1);
  h.Posicion = std::clamp(h.Posicion, 0, h.SiguientePaso - 1);
  // Steps after Posicion are undone, and a new change drops them.
  if (h.Posicion < h.SiguientePaso - 1) OlvidarPasosFuera(h, 0, h.Posicion + 1);
  std::erase_if(g_supresiones, [](const TSupresion& s) { return s.horario != NumeroHorario; });
  for (TSupresion& s : supresiones) {
    while (h.Pasos[MaxPasosDeshacer - 1].Paso >= 0) OlvidarPasosFuera(h, 1, 0);
    // Used entries come first and the loop above freed the last one, so this search stops within
    // the array.
    int libre = 0;
    while (h.Pasos[libre].Paso >= 0) ++libre;
    s.id = ++g_ultimaSupresion;
    // With SiguientePaso 5 the entry gets step 5, then Posicion is 5 and SiguientePaso 6.
    h.Pasos[libre] = {h.SiguientePaso, 0, SesionSupresion, -1, s.id, -1};
    h.Posicion = h.SiguientePaso++;
    // The dropped record's step stays in the history: EsPasoSupresion still accepts it, but
    // SupresionDelPaso returns null.
    if (g_supresiones.size() >= kMaxSupresiones) g_supresiones.pop_front();
    g_supresiones.push_back(std::move(s));
  }
  plat::ui().BotonesDeshacer(h.Posicion >= 1, false);
}

TSupresion* SupresionDelPaso(int32_t paso) {
  if (!HistoriaDeshacer || paso < 1) return nullptr;
  for (const TPasoDeshacer& e : HistoriaDeshacer->Pasos) {
    if (e.Paso != paso || e.Sesion != SesionSupresion) continue;
    for (TSupresion& s : g_supresiones)
      if (s.id == e.PosNueva && s.horario == NumeroHorario) return &s;
    return nullptr;
  }
  return nullptr;
}

bool EsPasoSupresion(int32_t paso) {
  if (!HistoriaDeshacer || paso < 1) return false;
  for (const TPasoDeshacer& e : HistoriaDeshacer->Pasos)
    if (e.Paso == paso && e.Sesion == SesionSupresion) return true;
  return false;
}

int32_t PasoDeSupresion(int32_t id) {
  if (!HistoriaDeshacer) return 0;
  for (const TPasoDeshacer& e : HistoriaDeshacer->Pasos)
    if (e.Paso > 0 && e.Sesion == SesionSupresion && e.PosNueva == id) return e.Paso;
  return 0;
}
