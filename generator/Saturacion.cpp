/*
 * Looks for one open position in the week for each entity of a session, teacher first, then group,
 * then classroom, and answers at the first that has none. Teacher and group share the scan in
 * ConSitio; a classroom holds several layers, so its places are counted separately.
 */
#include "generator/Saturacion.h"

#include <algorithm>
#include <cstring>

#include "generator/Comun.h"
#include "model/Preferencias.h"

using namespace gen;

namespace {

// Works on a copy of the marks, because the preference code is merged into the grid it is given.
bool ConSitio(const TEntidad& e, char umbral) {
  char rejilla[PosicionesSemana];
  std::memcpy(rejilla, e.Marcas, sizeof rejilla);
  FundirCodigoPreferencias(rejilla, e.CodPref, 0);
  const int32_t* r = Ocupacion(&e);
  const int n = PosicionesEnUso();
  for (int p = 0; p < n; ++p)
    if (r[p] < 0 && rejilla[p] < umbral) return true;
  return false;
}

}  // namespace

int EntidadSaturada(int32_t a, char umbral) {
  if (!SesOk(a)) return 0;
  const TSesion& s = Sesiones[a];
  int32_t t = -1;
  if (s.ProfAsignado >= 0 && s.ProfAsignado <= 29997) t = s.ProfAsignado;
  else if (s.Prof >= 0 && s.Prof < INDETERMINADO) t = s.Prof;
  else if (s.ProfElegido >= 0 && s.ProfElegido < INDETERMINADO) t = s.ProfElegido;
  // An id still at -1 skips its test, so a missing entity does not count as full.
  if (Id(t) && !ConSitio(Profes[t], umbral)) return 1;
  int32_t g = -1;
  if (s.GrupoAsignado >= 0 && s.GrupoAsignado < INDETERMINADO) g = s.GrupoAsignado;
  else if (s.Grupo >= 0 && s.Grupo < INDETERMINADO) g = s.Grupo;
  if (Id(g, MaxGrupos) && !ConSitio(Grupos[g], umbral)) return 1;
  int32_t c = -1;
  if (s.AulaAsignada >= 0 && s.AulaAsignada <= 29997) c = s.AulaAsignada;
  else if (s.Aula >= 0 && s.Aula < INDETERMINADO) c = s.Aula;
  else if (s.AulaElegida >= 0 && s.AulaElegida < INDETERMINADO) c = s.AulaElegida;
  if (Id(c, MaxAulas)) {
    const int32_t* r = Ocupacion(&Aulas[c]);
    const int n = PosicionesEnUso();
    bool sitio = false;
    for (int p = 0; p < n && !sitio; ++p) {
      // With capacity 2 and one layer held, 1 < 2 leaves room; capacity 0 never does.
      const int cap = std::min(CapacidadAula(Aulas[c].Marcas, p, 1), CapasAula);
      int ocupadas = 0;
      for (int l = 0; l < cap; ++l) ocupadas += r[l * PosicionesSemana + p] >= 0 ? 1 : 0;
      sitio = ocupadas < cap;
    }
    if (!sitio) return 1;
  }
  return 0;
}
