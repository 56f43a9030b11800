#include "generator/Avanzado.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "generator/Anfitrion.h"
#include "generator/Busqueda.h"
#include "generator/Colocacion.h"
#include "generator/Comun.h"
#include "generator/Evaluadores.h"
#include "generator/Modos.h"
#include "generator/Reglas.h"
#include "model/Ajustes.h"
#include "model/Cadenas.h"
#include "model/Colocar.h"
#include "model/Memoria.h"
#include "model/Mensajes.h"

using namespace gen;

namespace {

// The teacher and classroom every member of a combination's rings had when
// the combination was found: the search chooses them per candidate, so the
// members carry the last candidate's choice once the search is over.
struct TResolucion {
  int32_t sesion, prof, aula;
};
std::vector<TResolucion> g_resoluciones[NumCombinacionesStore];

int32_t InicioAnillo(const TSesion& s) {
  return s.Posicion - (s.ColumnaBloque + s.PosicionLeccion) * Paso();
}

int ContarMovimientos(const TNodoDesplazamiento* nodo) {
  if (!nodo) return 0;
  int n = 0;
  for (const TEntradaDesplazamiento& e : nodo->E) {
    if (e.Sesion >= 0) ++n;
    n += ContarMovimientos(e.Hijo);
  }
  return n;
}

bool MismosMovimientos(const TCombinacion& a, const TCombinacion& b) {
  if (a.NumMovimientos != b.NumMovimientos) return false;
  const int n = std::clamp(a.NumMovimientos, 0, MaxMovimientos);
  for (int i = 0; i < n; ++i) {
    const TMovimiento& x = a.Movimientos[i];
    const TMovimiento& y = b.Movimientos[i];
    if (x.Sesion != y.Sesion || x.PosAnterior != y.PosAnterior || x.PosNueva != y.PosNueva)
      return false;
  }
  return true;
}

void GuardarResoluciones(int32_t k) {
  std::vector<TResolucion>& v = g_resoluciones[k];
  v.clear();
  const TCombinacion& c = Combinaciones[k];
  const int n = std::clamp(c.NumMovimientos, 0, MaxMovimientos);
  for (int i = 0; i < n; ++i) {
    if (c.Movimientos[i].Sesion < 0 || c.Movimientos[i].PosNueva < 0) continue;
    RecorrerAnillo(c.Movimientos[i].Sesion, [&](int32_t x) {
      const TSesion& m = Sesiones[x];
      if (EsReal(m)) v.push_back({x, m.ProfElegido, m.AulaElegida});
      return true;
    });
  }
}

// The tests of the calling thread: teachers below their daily minimum,
// placed sessions failing the weighting or the alternation test.
void SumarTests(TCombinacion& r) {
  const TConfGenerar& c = ConfGenerar;
  if (c.MinimoSesionesProf == 1) {
    for (int32_t t = 0; t < NumProfes && t < MaxProfes; ++t)
      if (Profes[t].Id != NINGUNO && ComprobarMinimoSesiones(t, nullptr, -1, 1) == 0)
        r.Coste[COSTE_MINIMO_SESIONES] += 1.0f;
  }
  const bool ponder = PesosConfGen[PESO_PONDER] != 0, alter = PesosConfGen[PESO_ALTER] != 0;
  if (!ponder && !alter) return;
  // Nothing writes the grids while a combination is valued.
  TAlternanciaQuieta quieta;
  const int32_t ultima = std::min<int32_t>(UltimaSesion, MaxSesiones - 1);
  for (int32_t s = 0; s <= ultima; ++s) {
    const TSesion& m = Sesiones[s];
    if (!EsReal(m) || m.Posicion < 0) continue;
    const int32_t slot = InicioAnillo(m);
    if (ponder && ComprobarPonderacion(m, slot, c.PonderacionHasta) == 0)
      r.Coste[COSTE_PONDERACION] += 1.0f;
    if (alter) {
      const int n = DatosLineas ? DatosLineas[m.Linea].NumSesiones : 0;
      if (n >= 2 && n <= NumDias - 2 && ComprobarAlternancia(m, slot, 2) < 2)
        r.Coste[COSTE_ALTERNANCIA] += 1.0f;
    }
  }
}

void SumarParcial(TCombinacion& r, const TParcialCoste& p) {
  r.Coste[COSTE_HUECOS] += static_cast<float>(p.Huecos);
  r.Coste[COSTE_PROHIBIDAS] += static_cast<float>(p.Prohibidas);
  r.Coste[COSTE_NO_PREFERIDAS] += static_cast<float>(p.Indeseadas);
  r.Coste[COSTE_DEFICIT_PREF] += static_cast<float>(p.Deficit);
}

// The four evaluators in parallel, their sums added in a fixed order after
// the join, then the total. The tests of this thread read the model only
// and fill components of their own, so they run while the evaluators do:
// the record is the same as when they run after the join.
void Valorar(TCombinacion& r) {
  TParcialCoste sumas[NumEvaluadores];
  EvaluarPartes(sumas, [](void* c) { SumarTests(*static_cast<TCombinacion*>(c)); }, &r);
  for (const TParcialCoste& p : sumas) SumarParcial(r, p);
  r.Total = TotalPonderado(r);
}

bool ModoEditada() { return ModoGenerar == "PonerEditada" || ModoGenerar == "MoverEditada"; }

bool FueraDeConexionFlexible(int32_t a) { return Sesiones[a].NConFlex == NINGUNO; }

}  // namespace

float TotalPonderado(const TCombinacion& r) {
  float t = static_cast<float>(PesosConfGen[PESO_HUECOS]) * r.Coste[COSTE_HUECOS];
  t += 100.0f * r.Coste[COSTE_DEFICIT_PREF];
  t += 1000.0f * r.Coste[COSTE_MINIMO_SESIONES];
  t += static_cast<float>(PesosConfGen[PESO_PROHIB]) * r.Coste[COSTE_PROHIBIDAS];
  t += static_cast<float>(PesosConfGen[PESO_PREFER]) * r.Coste[COSTE_NO_PREFERIDAS];
  t += static_cast<float>(PesosConfGen[PESO_PONDER]) * r.Coste[COSTE_PONDERACION];
  t += static_cast<float>(PesosConfGen[PESO_ALTER]) * r.Coste[COSTE_ALTERNANCIA];
  return t;
}

void ValorarSolucionActual() {
  if (!Combinaciones) return;
  TCombinacion& r = Combinaciones[CombinacionActual];
  r.NumMovimientos = 0;
  for (float& x : r.Coste) x = 0.0f;
  r.Total = 0.0f;
  TParcialCoste p;
  EvaluarParte(EVALUA_PROF, p);
  SumarParcial(r, p);
  SumarTests(r);
  r.Total = TotalPonderado(r);
}

void ValorarSolucion(int32_t k) {
  if (!Combinaciones || k < 0 || k >= NumCombinacionesStore) return;
  TCombinacion& r = Combinaciones[k];
  for (float& x : r.Coste) x = 0.0f;
  r.Total = 0.0f;
  Valorar(r);
}

void ValorarCombinacion(TNodoDesplazamiento* nodo) {
  if (!Combinaciones || !Sesiones) return;
  const int32_t k = NumCombinaciones;
  if (k < 0 || k >= CombinacionTrabajo) return;
  BorrarCombinaciones(1);
  NumCombinaciones = k;
  // A tree with more moves than a record holds is not stored.
  if (ContarMovimientos(nodo) > MaxMovimientos) return;
  AnotarMovimientos(nodo);
  const TCombinacion& w = Combinaciones[CombinacionTrabajo];
  for (int32_t r = 0; r < k; ++r)
    if (MismosMovimientos(Combinaciones[r], w)) return;
  TCombinacion& c = Combinaciones[k];
  std::copy(w.Movimientos, w.Movimientos + MaxMovimientos, c.Movimientos);
  c.NumMovimientos = w.NumMovimientos;
  for (float& x : c.Coste) x = 0.0f;
  c.Total = 0.0f;
  GuardarResoluciones(k);
  Valorar(c);
  NumCombinaciones = k + 1;
  anfitrion().MostrarCombinaciones(NumCombinaciones);
}

int CompararTotales(int32_t a, int32_t b) {
  const float d = Combinaciones[a].Total - Combinaciones[b].Total;
  if (d < 0.0f) return -1;
  if (d > 0.0f) return 1;
  return 0;
}

void IntercambiarCombinaciones(int32_t a, int32_t b) {
  if (a == b) return;
  std::swap(Combinaciones[a], Combinaciones[b]);
  std::swap(g_resoluciones[a], g_resoluciones[b]);
}

void AplicarCombinacionElegida(int32_t k) {
  if (!Combinaciones || k < 0 || k >= NumCombinacionesStore) return;
  for (const TResolucion& r : g_resoluciones[k]) {
    if (!SesOk(r.sesion)) continue;
    Sesiones[r.sesion].ProfElegido = r.prof;
    Sesiones[r.sesion].AulaElegida = r.aula;
  }
  AplicarCombinacion(k);
}

int ColocarAvanzado(int32_t a, int32_t anterior) {
  if (!Combinaciones || !SesOk(a)) return 0;
  ValorarSolucionActual();
  BorrarCombinaciones(0);
  RaizDesplazamiento = nullptr;
  TConfGenerar& c = ConfGenerar;
  // Every soft condition is relaxed: the cost judges them instead.
  c.AlternanciaDesde = 0;
  c.AlternanciaHasta = 0;
  NivelMinimoSesiones = 0;
  for (int d = 0; d < c.Potencia; ++d) {
    if (EstadoGenerar != GEN_EN_MARCHA) break;
    anfitrion().MostrarNivelesAvanzada(d + 1);
    // Only the sessions noted as marked: the search, the valuation and the
    // combination's application set no mark they do not note.
    LimpiarMarcasBusqueda(false);
    NormalizarAulas();
    TNodoDesplazamiento* raiz = NuevoNodo("EN COLOCA 2");
    if (!raiz) {
      EstadoGenerar = GEN_PARADA;
      SesionGenerar = SESION_ABORTADA;
      return 0;
    }
    a = PrimeraSesionConexion(a);
    if (a < 0) {
      LiberarArbol(raiz);
      return 0;
    }
    raiz->E[0].Sesion = a;
    raiz->E[0].PosAnterior = anterior;
    PotenciaInicial = d;
    RaizDesplazamiento = raiz;
    BuscarRecursivo(raiz, d, 0, 0, 0, 0);
    LiberarArbol(raiz);
  }
  // Parar, Saltar or the time limit during the search keep what it found:
  // the combinations so far are judged as if the search had ended.
  const bool interrumpida = EstadoGenerar != GEN_EN_MARCHA;
  if (NumCombinaciones <= 0) {
    if (interrumpida) return SesionGenerar < -110 ? 1 : 0;
    if (FueraDeConexionFlexible(a)) anfitrion().BotonesEnMarcha(false);
    return 0;
  }
  OrdenarShell(
      NumCombinaciones, [](int i, int j) { return CompararTotales(i, j); },
      [](int i, int j) { IntercambiarCombinaciones(i, j); });
  if (c.MostrarCambios == 1) {
    const int respuesta = anfitrion().VerCambios(2);
    if (respuesta == 3) {
      PararClick();
      return 0;
    }
    // Anything but a combination in the store is taken as "No poner".
    if (respuesta == 2 || respuesta > 0 || -respuesta >= NumCombinaciones) {
      if (ModoEditada()) SalirTrasRun();
      return 0;
    }
    AplicarCombinacionElegida(-respuesta);
    if (ModoEditada()) {
      // The edited session is placed: its run ends as a placed one, and the
      // window closes once the run is over.
      SalirTrasRun();
      return 1;
    }
    if (EstadoGenerar == GEN_PARADA) EstadoGenerar = GEN_FIN;
  } else {
    AplicarCombinacionElegida(0);
    // A stopped run ends with the session placed, not reported as one that
    // cannot go.
    if (EstadoGenerar == GEN_PARADA) EstadoGenerar = GEN_FIN;
  }
  // A run that ends here (stopped during the search or the viewer) leaves
  // Generar and Salir shown; one that goes on shows Parar and Saltar.
  if (FueraDeConexionFlexible(a)) anfitrion().BotonesEnMarcha(EstadoGenerar != GEN_FIN);
  return 1;
}
