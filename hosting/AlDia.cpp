#include "hosting/AlDia.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include <QApplication>

#include "hosting/Marcos.h"
#include "model/Claves.h"
#include "model/Globales.h"
#include "model/MarcasCambiadas.h"
#include "model/Mensajes.h"
#include "model/Nombres.h"
#include "model/Regenerar.h"
#include "model/SupresionDeshacer.h"
#include "platform/dbase/Tabla.h"
#include "platform/ui/Ui.h"
#include "storage/EnlaceMarcoDatos.h"
#include "storage/modulo.h"

namespace {

// What finds a session again among the rebuilt ones: its line (by id: the
// rebuild may renumber the lines), the slot of this unit and its length.
struct THuella {
  int32_t linea = -1, posicion = -1, duracion = 0, leccion = 0;
};

int32_t IdLinea(const TSesion& s) {
  if (s.Linea >= 0 && s.Linea < MaxLineas && LineasAsig) return LineasAsig[s.Linea].Id;
  return -1;
}

std::vector<THuella> Huellas() {
  std::vector<THuella> h;
  if (!Sesiones) return h;
  const int32_t n = std::clamp(UltimaSesion + 1, 0, MaxSesiones);
  h.reserve(static_cast<std::size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const TSesion& s = Sesiones[i];
    h.push_back({IdLinea(s), s.Posicion, s.Duracion, s.PosicionLeccion});
  }
  return h;
}

// The rebuilt session of every old one: a placed unit by its line and slot,
// an unplaced one by its line and length (any unplaced unit of the line
// stands for another). -1 when the line is gone or the unit is not found.
std::vector<int32_t> Continuaciones(const std::vector<THuella>& viejas) {
  std::map<std::pair<int32_t, int32_t>, int32_t> puestas;
  std::map<std::tuple<int32_t, int32_t, int32_t>, std::vector<int32_t>> sueltas;
  const std::vector<THuella> nuevas = Huellas();
  for (int32_t t = static_cast<int32_t>(nuevas.size()) - 1; t >= 0; --t) {
    const THuella& x = nuevas[static_cast<std::size_t>(t)];
    if (x.linea < 0) continue;
    if (x.posicion >= 0) puestas[{x.linea, x.posicion}] = t;
    else sueltas[{x.linea, x.duracion, x.leccion}].push_back(t);
  }
  std::vector<int32_t> r(viejas.size(), -1);
  for (std::size_t o = 0; o < viejas.size(); ++o) {
    const THuella& x = viejas[o];
    if (x.linea < 0 || x.posicion < 0) continue;
    if (auto it = puestas.find({x.linea, x.posicion}); it != puestas.end()) r[o] = it->second;
  }
  for (std::size_t o = 0; o < viejas.size(); ++o) {
    const THuella& x = viejas[o];
    if (x.linea < 0 || x.posicion >= 0) continue;
    auto it = sueltas.find({x.linea, x.duracion, x.leccion});
    if (it == sueltas.end() || it->second.empty()) continue;
    r[o] = it->second.back();
    it->second.pop_back();
  }
  return r;
}

}  // namespace

bool SesionesDesfasadas() {
  if (!SolucionCargada || !Sesiones || !LineasAsig) return false;
  // The sessions as building them from the lines in memory gives them: of
  // a live line, with its subject, group, teacher and classroom, and every
  // line's half hours all there.
  std::vector<int> medias(static_cast<std::size_t>(std::clamp(NumLineas, 0, MaxLineas)), 0);
  for (int32_t i = 0; i <= UltimaSesion && i < MaxSesiones; ++i) {
    const TSesion& s = Sesiones[i];
    if (s.Linea < 0 || s.Linea >= MaxLineas) continue;
    if (s.Linea >= NumLineas) return true;
    const TLineaAsig& l = LineasAsig[s.Linea];
    if (l.Id == NINGUNO || !l.Asig[0] || s.Asig != l.IdAsig || s.Grupo != l.IdGrupo || s.Prof != l.IdProf ||
        s.Aula != l.IdAula)
      return true;
    // Given back whole by an undo from before its line's classrooms changed.
    if (EnAulaAjena(s)) return true;
    // Built in whole hours with half hours on, or the reverse.
    if (VersionArchivo >= 'E' && s.Duracion != (MediasHoras ? 1 : 2)) return true;
    medias[static_cast<std::size_t>(s.Linea)] += s.Duracion;
  }
  for (int32_t l = 0; l < static_cast<int32_t>(medias.size()); ++l) {
    const TLineaAsig& a = LineasAsig[l];
    if (a.Id == NINGUNO || !a.Asig[0]) continue;
    // The hours as the session building reads them, "2½" included.
    if (medias[static_cast<std::size_t>(l)] != ValorSesiones(a.NHoras))
      return true;
  }
  return false;
}

bool MarcasAlDia() {
  if (!SolucionCargada || !MarcasAlHorario()) return false;
  for (TMarcoSolucBase* m : ListaMarcoSoluc)
    if (m) m->Refrescar();
  return true;
}

bool RegenerarDesfasadas(std::vector<int32_t>* nuevaDe) {
  if (nuevaDe) nuevaDe->clear();
  if (!SesionesDesfasadas()) {
    MarcasAlDia();
    return true;
  }
  const std::vector<THuella> viejas = Huellas();
  // The lines suppressed since, with the lessons the rebuild takes out:
  // their steps follow the history put back below.
  std::vector<TSupresion> supresiones = TomarSupresionesPendientes();
  const bool historia = HistoriaDeshacer != nullptr;
  THistoriaDeshacer copia{};
  if (historia) copia = *HistoriaDeshacer;
  int hecho = 0;
  {
    // The subject lines keep the row the user is on.
    std::optional<plat::dbase::TControlesDesactivados> controles;
    std::optional<plat::dbase::TPosicionGuardada> fila;
    if (DataMod && DataMod->TablaAsig.Active()) {
      controles.emplace(DataMod->TablaAsig);
      fila.emplace(DataMod->TablaAsig);
    }
    hecho = Regenerar();
    if (hecho) {
      // The lines are committed and the sessions follow them now.
      CambiosPestana = 0;
      if (MarcoDatos) MarcoDatos->Renumerar();
    }
  }
  if (!hecho) {
    DevolverSupresionesPendientes(std::move(supresiones));
    return false;
  }
  const std::vector<int32_t> continuacion = Continuaciones(viejas);
  // Renamed by line and start as well, when that names every step's lesson.
  if (historia) DevolverHistoria(copia, continuacion, true);
  // Each suppression that took lessons out is a step of its own.
  AnotarSupresiones(std::move(supresiones));
  if (nuevaDe) *nuevaDe = continuacion;
  for (TMarcoSolucBase* m : ListaMarcoSoluc)
    if (m) m->Refrescar();
  return true;
}

namespace {

// `salvando`: a save comes next, and writes the data whether or not they
// reach the timetable.
TDatosAlSalvar Llevar(std::vector<int32_t>* nuevaDe, bool salvando) {
  if (nuevaDe) nuevaDe->clear();
  if (!DatosCargados || !MarcoDatos) return TDatosAlSalvar::AlDia;
  // A refused value stays in its cell for correction; the grid said why.
  if (!MarcoDatos->PostearEdicion()) return TDatosAlSalvar::NoSalvar;
  if (!SolucionCargada) return TDatosAlSalvar::AlDia;
  // A posted row is in the model already; its names resolved, the sessions
  // tell whether they still follow the lines. When they do, nothing is
  // read, checked or rebuilt: a command on an unchanged timetable leaves
  // the data, their flags and the rows on show as they were.
  AsignaClaves();
  if (!SesionesDesfasadas()) {
    MarcasAlDia();
    return TDatosAlSalvar::AlDia;
  }
  // The reload and the rebuild walk the tables: the user stays on the rows
  // he was on.
  TDatosAlSalvar r = TDatosAlSalvar::ConErrores;
  {
    std::vector<std::unique_ptr<plat::dbase::TPosicionGuardada>> filas;
    if (DataMod)
      for (plat::dbase::TTable* t :
           {&DataMod->TablaNomAsg, &DataMod->TablaProf, &DataMod->TablaGrup, &DataMod->TablaAula,
            &DataMod->TablaAsig, &DataMod->TablaAsigProf, &DataMod->TablaConcierto, &DataMod->TablaAsigDepart,
            // Last, once its teacher, group or classroom is back: the line in its view.
            &DataMod->TablaAsigEstruct})
        if (t->Active()) filas.push_back(std::make_unique<plat::dbase::TPosicionGuardada>(*t));
    MarcoDatos->TablasAMemoria();
    if (!MarcoDatos->ComprobarErrores()) {
      // A save writes the data as they stand all the same, and says so
      // itself once written.
      if (!salvando)
        Mensaje(Traducir("SDatosConErroresHorario",
                         "Los datos tienen errores y el horario no se puede poner al día con ellos. "
                         "Corríjalos (lista de errores) y repita la orden: no se ha hecho nada."),
                TitulosMensaje[0], plat::MB_OK | plat::MB_ICONWARNING);
    } else if (RegenerarDesfasadas(nuevaDe)) {
      r = TDatosAlSalvar::AlDia;
    }
  }
  // Back on his row, the panel beside the lines describes it, not the row
  // the walk passed last.
  if (MarcoDatos->isAncestorOf(QApplication::focusWidget())) MarcoDatos->MostrarPreferencias();
  // A rebuild the numbering refused leaves the old sessions: a save writes
  // them with the data, as with errors.
  return r;
}

}  // namespace

bool LlevarDatosAlHorario(std::vector<int32_t>* nuevaDe) {
  return Llevar(nuevaDe, false) == TDatosAlSalvar::AlDia;
}

TDatosAlSalvar DatosAlHorarioParaSalvar() { return Llevar(nullptr, true); }
