// The data frame's side of the connection-distribution window: when it is
// shown and the member lines it lists.
#include "dataentry/Datos.h"
#include "model/K.h"
#include "platform/dbase/Filtro.h"
#include "platform/qt/RejillaDB.h"
#include "storage/modulo.h"

std::function<void(TMarcoDatos&, bool)> VentanaDistriConex;

void TMarcoDatos::MostrarDistriConex() {
  if (!VentanaDistriConex || !creado_) return;
  VentanaDistriConex(*this, PestanaVisible() == TPestana::Conex);
}

void TMarcoDatos::FiltrarMiembrosConex() {
  if (!DataMod) return;
  TTable& c = DataMod->TablaConex;
  TTable& v = DataMod->TablaAsigEstruct;
  if (!c.Active() || c.IsEmpty() || !v.Active()) return;
  const std::string abrev = c.FieldByName("ABREV").AsString();
  if (abrev.empty()) return;
  const long n = DigitosIniciales(abrev);
  const bool flexible = Conexiones && n >= 0 && n < MaxConexiones && Conexiones[n].Tipo != 0;
  v.SetFiltered(false);
  v.SetFilter(std::string(flexible ? "NCONFLEX=" : "NCON=") + plat::dbase::CitarFiltro(abrev));
  v.SetFiltered(true);
  try {
    v.SetIndexName(OrdenConex);
  } catch (const plat::dbase::EDatabaseError&) {
  }
  if (!v.IsEmpty() && TablaActual == &v) {
    Renumerar();
    v.First();
  }
  if (DBGridConex) DBGridConex->update();
}

void TMarcoDatos::ConexionRehecha(int32_t) {
  // The window shows the connection under the navigator, whose line changed.
  if (GrillaActual == DBGridConex) MostrarDistriConex();
}
