/*
 * Builds the scored order of the subject lines that Apilar consumes. The sequence matters: names
 * are resolved first, the work arrays are then allocated and the order filled, and the counts must
 * be in place before PuntuarLineas reads them and sorts.
 */
#include "model/NumerarSinComprobaciones.h"

#include <cstring>
#include <vector>

#include "model/Capacidad.h"
#include "model/Claves.h"
#include "model/Conexiones.h"
#include "model/Globales.h"
#include "model/Organizar.h"
#include "model/Preferencias.h"

int (*FuncionNumerar)() = NumerarSinComprobaciones;

int NumerarSinComprobaciones() {
  if (!AsignaClaves()) return 0;
  if (!ReservarTrabajoNumerar()) return 0;
  for (int32_t g = 0; g < NumGrupos; ++g) HorasClaseGrupos[g] = HorasClaseGrupo(g);
  for (int32_t p = 0; p < NumProfes; ++p) HorasClaseProfes[p] = HorasClaseProf(p);
  for (int32_t a = 0; a < NumAulas; ++a) HorasClaseAulas[a] = HorasClaseAula(a);
  // The lines of a connection merge the same lines, so they share one count.
  std::vector<int32_t> deConexion(MaxConexiones, -1);
  for (int32_t o = 0; o < NumOrdenLineas; ++o) {
    const int32_t l = OrdenLineas[o].Linea;
    if (l < 0 || l >= MaxLineas || LineasAsig[l].Id == NINGUNO) continue;
    const int32_t ncon = LineasAsig[l].NCon;
    int32_t* compartida =
        ncon != NINGUNO && ncon >= 0 && ncon < MaxConexiones ? &deConexion[ncon] : nullptr;
    // The first line of a connection does the counting and the others reuse it; -1 means not
    // counted yet, so a count of 0 is reused too.
    if (compartida && *compartida >= 0) {
      OrdenLineas[o].Permitidas = *compartida;
      continue;
    }
    char rejilla[PosicionesSemana];
    std::memset(rejilla, '.', sizeof rejilla);
    PreferenciasLinea(LineasAsig[l], rejilla, 0);
    OrdenLineas[o].Permitidas = ContarHuecosPermitidos(rejilla, nullptr);
    if (compartida) *compartida = OrdenLineas[o].Permitidas;
  }
  for (int32_t n = 1; n < MaxConexiones; ++n) TerminoConexion[n] = NumMiembrosConexion(n);
  PuntuarLineas();
  // The scores now sit in OrdenLineas, which must stay allocated for Apilar.
  LiberarCargas();
  return 1;
}
