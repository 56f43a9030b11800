// Placing every session of the sample schools with PonerTodas, classic
// placement at the default settings (power 3), one core.

#include <benchmark/benchmark.h>

#include "bench/EscuelasEjemplo.h"
#include "generator/Anfitrion.h"
#include "generator/Choques.h"
#include "generator/Modos.h"
#include "model/Ajustes.h"
#include "model/K.h"
#include "platform/ui/UiSinPantalla.h"

namespace {

// The school comes in as a callable, so the benchmarks share one measuring loop and differ only in
// the data they build.
template <class Construir>
void Colocar(benchmark::State& state, Construir construir) {
  plat::UiSinPantalla ui;
  plat::InstalarUi(&ui);
  TAnfitrionSinPantalla host;
  InstalarAnfitrion(&host);
  int64_t sinColocar = 0, choques = 0, sesiones = 0;
  for (auto _ : state) {
    // The clock stops for the building, the counting and the release, so that only
    // GenerarSinVentana is timed.
    state.PauseTiming();
    ReservarMemoria();
    construir();
    ConfGenerar = TConfGenerar{};
    SolucionModificada = 0;
    state.ResumeTiming();
    GenerarSinVentana("PonerTodas", state.iterations());
    state.PauseTiming();
    sinColocar += SesionesSinColocar();
    choques += ComprobarSinChoques();
    // This is assigned, not added up: UltimaSesion is an index, hence the 1, and it is read before
    // the model is released.
    sesiones = UltimaSesion + 1;
    LiberarMemoria();
    state.ResumeTiming();
  }
  state.counters["sesiones"] = static_cast<double>(sesiones);
  // Unplaced sessions are averaged over the iterations, 6 in 3 iterations showing as 2, while
  // clashes are shown as their sum.
  state.counters["sin_colocar"] =
      benchmark::Counter(static_cast<double>(sinColocar), benchmark::Counter::kAvgIterations);
  state.counters["choques"] = static_cast<double>(choques);
  // The host and the UI are locals of this function, so both are uninstalled before they go out of
  // scope.
  InstalarAnfitrion(nullptr);
  plat::InstalarUi(nullptr);
}

void BM_EscuelaMediana(benchmark::State& state) { Colocar(state, [] { EscuelaMediana(); }); }
void BM_EscuelaCompleta40(benchmark::State& state) {
  Colocar(state, [] { EscuelaCompleta(40); });
}

BENCHMARK(BM_EscuelaMediana)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EscuelaCompleta40)->Unit(benchmark::kMillisecond);

}  // namespace
