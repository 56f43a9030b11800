// One candidate's checks on the hard school: ComprobarAnillo (the slot check
// ComprobarHueco with the alternation, weighting, contiguity and preference
// tests of every ring member) for the sessions a power-3 run leaves
// unplaced, at every start slot of the week, at the first rung's levels.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/Determinismo.h"
#include "bench/EscuelaDificil.h"
#include "generator/Anfitrion.h"
#include "generator/Comun.h"
#include "generator/Hueco.h"
#include "generator/Modos.h"
#include "model/Ajustes.h"
#include "model/CacheBusqueda.h"
#include "model/K.h"
#include "platform/ui/UiSinPantalla.h"

namespace {

void BM_ComprobarAnilloEscuelaDificil(benchmark::State& state) {
  plat::UiSinPantalla ui;
  plat::InstalarUi(&ui);
  TAnfitrionSinPantalla host;
  InstalarAnfitrion(&host);
  ReiniciarGlobales();
  ReservarMemoria();
  EscuelaDificil();
  GenerarSinVentana("PonerTodas", 1);
  // The run's sessions stay in memory; what it left unplaced are the
  // candidates a resumed run would try.
  std::vector<int32_t> candidatas;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    const TSesion& m = Sesiones[s];
    if (gen::EsReal(m) && m.Posicion < 0 && m.PosicionLeccion == 0) candidatas.push_back(s);
  }
  const int32_t posiciones = NumDias * NumHoras * 2;
  const TConfGenerar& c = ConfGenerar;
  int32_t lista[TamListaConflictos];
  ConfGenerar.Colocando = 1;
  // As inside a run: the search's tables are kept from call to call.
  TBusquedaQuieta quieta;
  std::size_t i = 0;
  int32_t slot = 0;
  int64_t aceptados = 0;
  for (auto _ : state) {
    const int r = ComprobarAnillo(candidatas[i], slot, c.PonderacionDesde, c.AlternanciaDesde,
                                  c.ContiguidadDesde, c.PreferenciasDesde, lista);
    aceptados += r != ANILLO_RECHAZADO ? 1 : 0;
    benchmark::DoNotOptimize(r);
    if (++slot >= posiciones) {
      slot = 0;
      i = (i + 1) % candidatas.size();
    }
  }
  state.counters["candidatas"] = static_cast<double>(candidatas.size());
  state.counters["aceptados"] =
      benchmark::Counter(static_cast<double>(aceptados), benchmark::Counter::kAvgIterations);
  InstalarAnfitrion(nullptr);
  LiberarMemoria();
  plat::InstalarUi(nullptr);
}

BENCHMARK(BM_ComprobarAnilloEscuelaDificil);

}  // namespace
