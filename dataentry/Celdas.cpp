/*
 * Fills in what a line row lacks: the mark for no subject and the default sessions for its hours.
 * CompletarFila and CompletarFilaDepart act as the cursor leaves a cell and share Completar,
 * differing in whether the row is posted and edited again. CompletarSesionesAlPostear acts on a
 * row already on its way to being posted, so it writes the field and leaves the posting to its
 * caller. These three do nothing while the tables are being written or a department is loading.
 */
#include "dataentry/Celdas.h"

#include "dataentry/Comun.h"
#include "model/Nombres.h"
#include "storage/modulo.h"

using plat::dbase::TDataSetState;

// Counts in half hours: 15½ hours is 31, which makes seven 2s with 3 halves over, so 1½ closes the
// text.
std::string SesionesPorDefecto(std::string_view horas) {
  constexpr char Medio = '\xBD';
  const int32_t v = ValorSesiones(horas);
  if (v <= 0 || v > 56) return {};
  if (v <= 28) {
    std::string s(static_cast<std::size_t>(v / 2), '1');
    if (v % 2) s += Medio;
    return s;
  }
  std::string s(static_cast<std::size_t>(v / 4), '2');
  switch (v % 4) {
    case 1: s += Medio; break;
    case 2: s += '1'; break;
    case 3: s += '1', s += Medio; break;
    default: break;
  }
  return s;
}

namespace {

TCompletado Completar(plat::dbase::TTable& t, bool postear, bool reeditar, bool entrada) {
  // An empty table still has a row to complete while its first one is being inserted.
  if (!t.Active() || (t.IsEmpty() && t.State() != TDataSetState::dsInsert)) return TCompletado::Nada;
  const auto escribir = [&t, postear, reeditar](const char* campo, const std::string& valor,
                                                 bool volver) {
    if (t.State() == TDataSetState::dsBrowse) t.Edit();
    datos::Poner(t, campo, valor);
    if (!postear) return;
    try {
      // Posting ends the edit, so it is reopened only after a Post that worked; a refused row
      // never left editing.
      if (t.Post() && volver && reeditar) t.Edit();
    } catch (const plat::dbase::EDatabaseError&) {
      // A mask refused the row: it stays in editing with what it holds.
    }
  };
  if (!entrada && t.FindField("ASIG") && datos::Texto(t, "ASIG") == ".") {
    escribir("ASIG", "-", false);
    return TCompletado::SinAsignatura;
  }
  if (!t.FindField("NHORAS") || !t.FindField("SESI")) return TCompletado::Nada;
  const std::string horas = datos::Texto(t, "NHORAS");
  if (horas.empty() || !datos::Texto(t, "SESI").empty()) return TCompletado::Nada;
  const std::string sesiones = SesionesPorDefecto(horas);
  if (sesiones.empty()) return TCompletado::Nada;
  escribir("SESI", sesiones, true);
  return TCompletado::Sesiones;
}

}  // namespace

TCompletado CompletarFila(plat::dbase::TTable& t, bool postear, bool entrada) {
  if (EscribiendoTablas() || (DataMod && DataMod->CargandoDepart)) return TCompletado::Nada;
  return Completar(t, postear, false, entrada);
}

bool CompletarSesionesAlPostear(plat::dbase::TTable& t) {
  if (EscribiendoTablas() || (DataMod && DataMod->CargandoDepart) || !t.Active()) return false;
  const bool alta = t.State() == TDataSetState::dsInsert;
  if (!alta && t.State() != TDataSetState::dsEdit) return false;
  plat::dbase::TField* horas = t.FindField("NHORAS");
  plat::dbase::TField* sesi = t.FindField("SESI");
  if (!horas || !sesi) return false;
  const std::string h = datos::Texto(t, "NHORAS");
  if (h.empty() || !datos::Texto(t, "SESI").empty()) return false;
  // A row only renumbered or marked keeps what it was stored with.
  if (!alta) {
    // RecNo counts from 1 and TextoFila from 0. Trailing blanks are cut so that the stored text
    // compares equal to the edited one.
    const int fila = t.RecNo() - 1;
    const auto guardado = [&](plat::dbase::TField* f) {
      std::string v = t.TextoFila(fila, f->Index());
      while (!v.empty() && v.back() == ' ') v.pop_back();
      return v;
    };
    // Same hours and sessions already empty in the stored row: the gap was there before this edit.
    // Sessions cleared in this edit fail the test and are filled again.
    if (guardado(horas) == h && guardado(sesi).empty()) return false;
  }
  const std::string sesiones = SesionesPorDefecto(h);
  if (sesiones.empty()) return false;
  datos::Poner(t, "SESI", sesiones);
  return true;
}

bool DejarLineaIntacta(plat::dbase::TTable& t) {
  if (!t.Active() || t.State() != TDataSetState::dsInsert || t.Modified()) return false;
  t.Cancel();
  return true;
}

TCompletado CompletarFilaDepart(plat::dbase::TTable& t, const std::function<void()>& totales) {
  if (EscribiendoTablas() || (DataMod && DataMod->CargandoDepart)) return TCompletado::Nada;
  // A new line nobody typed into is left as it is, to be given up.
  if (t.Active() && t.State() == TDataSetState::dsInsert && !t.Modified()) return TCompletado::Nada;
  // The guard is raised after the test above, which it would otherwise trip. For the same reason
  // Completar is called directly: CompletarFila would return Nada under it.
  TEscribiendoTablas guarda;
  if (t.Active() && t.Modified() && totales) totales();
  return Completar(t, true, true, false);
}
