/*
 * Turns connection numbers into filter text and three-digit labels by reading the model's arrays,
 * and after a subject line is posted resolves the keys again and rewrites the subject name in that
 * row.
 */
#include "dataentry/Conexiones.h"

#include <cstdio>

#include "dataentry/Comun.h"
#include "dataentry/Nucleo.h"
#include "model/K.h"
#include "platform/dbase/Filtro.h"
#include "platform/text/Texto.h"
#include "storage/modulo.h"

bool ConexionFlexible(std::string_view abrev) {
  std::size_t p = 0;
  while (p < abrev.size() && abrev[p] == ' ') ++p;
  // Text that has no digit after its leading spaces, an empty one included, does not count as a
  // flexible connection.
  if (p == abrev.size() || abrev[p] < '0' || abrev[p] > '9') return false;
  const long n = DigitosIniciales(abrev.substr(p));
  return Conexiones && n >= 0 && n < MaxConexiones && Conexiones[n].Tipo != 0;
}

std::string FiltroConexion(std::string_view abrev, bool flexible) {
  return std::string(flexible ? "NCONFLEX=" : "NCON=") + plat::dbase::CitarFiltro(abrev);
}

std::vector<std::string> ConexionesConMiembros() {
  std::vector<std::string> r;
  for (int n = 0; n < MaxConexiones; ++n) {
    if (MiembrosConexion[n] <= 0) continue;
    char t[12];
    std::snprintf(t, sizeof t, "%03d", n);
    r.emplace_back(t);
  }
  return r;
}

int32_t RehacerConexionDeLinea(plat::dbase::TTable& t, int32_t linea, bool deNuevo) {
  if (!DataMod || !LineasAsig || linea < 0 || linea >= MaxLineas) return -1;
  if (!t.Active() || t.IsEmpty() || !t.FindField("NOMASIG")) return -1;
  const int32_t n = LineasAsig[linea].NConFlex;
  TTable& conex = DataMod->TablaConex;
  if (n == NINGUNO || !conex.Active() || conex.IsEmpty()) return -1;
  if (n >= 1 && n < MaxConexiones) {
    // AsignaClaves runs with this number set, and NINGUNO goes back afterwards so that a later key
    // pass does not lay the connection out again.
    if (deNuevo) ConexionARehacer = n;
    ClavesPendientes = 1;
    AsignaClaves();
    ConexionARehacer = NINGUNO;
  }
  const int32_t a = LineasAsig[linea].IdAsig;
  const std::string nombre =
      NomAsig && a >= 0 && a < MaxNomAsig && NomAsig[a].Id != NINGUNO
          ? std::string(plat::TextoCampo(NomAsig[a].Nombre))
          : std::string();
  TEscribiendoTablas guarda;
  try {
    if (t.State() == plat::dbase::TDataSetState::dsBrowse) t.Edit();
    datos::Poner(t, "NOMASIG", nombre);
    t.Post();
  } catch (const plat::dbase::EDatabaseError&) {
    // A failed post drops the edit of the name only; the connection number is still returned.
    t.Cancel();
  }
  return n;
}
