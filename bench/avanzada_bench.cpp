// The weighted cost of advanced placement on 1 and on 4 threads, in one
// run: the four evaluators alone, one whole evaluation of a full timetable
// (with the tests that run on the calling thread), and the same advanced
// generation of the sample schools. Prints the 1-thread / 4-thread time ratios at the
// end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/EscuelasEjemplo.h"
#include "generator/Anfitrion.h"
#include "generator/Avanzado.h"
#include "generator/Choques.h"
#include "generator/Evaluadores.h"
#include "generator/Modos.h"
#include "model/Ajustes.h"
#include "model/K.h"
#include "platform/ui/UiSinPantalla.h"

namespace {

constexpr int32_t kRegistro = 202;  // a spare record of the store

void Preparar(bool completa) {
  ReservarMemoria();
  if (completa) EscuelaCompleta(40);
  else EscuelaMediana();
  ConfGenerar = TConfGenerar{};
  MaxCombinaciones = 20;
  for (int k = 0; k < NUM_PESOS; ++k) PesosConfGen[k] = PesosConfGenPorDefecto[k];
  SolucionModificada = 0;
}

// One evaluation (the four evaluators and the tests) of the timetable of a
// classic run of the full school of 40 groups.
void BM_Evaluacion(benchmark::State& state) {
  plat::UiSinPantalla ui;
  plat::InstalarUi(&ui);
  TAnfitrionSinPantalla host;
  InstalarAnfitrion(&host);
  Preparar(true);
  GenerarSinVentana("PonerTodas", 1);
  HilosEvaluacion = static_cast<int32_t>(state.range(0));
  ValorarSolucion(kRegistro);  // starts the workers
  for (auto _ : state) {
    ValorarSolucion(kRegistro);
    benchmark::DoNotOptimize(Combinaciones[kRegistro].Total);
  }
  state.counters["total"] = Combinaciones[kRegistro].Total;
  TerminarEvaluadores();
  LiberarMemoria();
  InstalarAnfitrion(nullptr);
  plat::InstalarUi(nullptr);
}

// The four evaluators alone (the parallel share of the cost).
void BM_Evaluadores(benchmark::State& state) {
  plat::UiSinPantalla ui;
  plat::InstalarUi(&ui);
  TAnfitrionSinPantalla host;
  InstalarAnfitrion(&host);
  Preparar(true);
  GenerarSinVentana("PonerTodas", 1);
  HilosEvaluacion = static_cast<int32_t>(state.range(0));
  TParcialCoste sumas[NumEvaluadores];
  EvaluarPartes(sumas);
  for (auto _ : state) {
    EvaluarPartes(sumas);
    benchmark::DoNotOptimize(sumas[0].Huecos);
  }
  TerminarEvaluadores();
  LiberarMemoria();
  InstalarAnfitrion(nullptr);
  plat::InstalarUi(nullptr);
}

// A whole advanced PonerTodas run, seed 1.
void Generacion(benchmark::State& state, bool completa) {
  plat::UiSinPantalla ui;
  plat::InstalarUi(&ui);
  TAnfitrionSinPantalla host;
  InstalarAnfitrion(&host);
  HilosEvaluacion = static_cast<int32_t>(state.range(0));
  int64_t choques = 0, sinColocar = 0;
  float total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Preparar(completa);
    ConfGenerar.GeneracionAvanzada = 1;
    state.ResumeTiming();
    GenerarSinVentana("PonerTodas", 1);
    state.PauseTiming();
    choques += ComprobarSinChoques();
    sinColocar += SesionesSinColocar();
    ValorarSolucion(kRegistro);
    total = Combinaciones[kRegistro].Total;
    LiberarMemoria();
    state.ResumeTiming();
  }
  state.counters["choques"] = static_cast<double>(choques);
  state.counters["sin_colocar"] =
      benchmark::Counter(static_cast<double>(sinColocar), benchmark::Counter::kAvgIterations);
  state.counters["total"] = total;
  TerminarEvaluadores();
  InstalarAnfitrion(nullptr);
  plat::InstalarUi(nullptr);
}

void BM_AvanzadaMediana(benchmark::State& state) { Generacion(state, false); }
void BM_AvanzadaCompleta40(benchmark::State& state) { Generacion(state, true); }

BENCHMARK(BM_Evaluadores)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Evaluacion)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_AvanzadaMediana)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AvanzadaCompleta40)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps the real time of every run to print the ratios.
class Informe : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations > 0)
        tiempos[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> tiempos;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Informe informe;
  benchmark::RunSpecifiedBenchmarks(&informe);
  for (const char* nombre : {"BM_Evaluadores", "BM_Evaluacion", "BM_AvanzadaMediana", "BM_AvanzadaCompleta40"}) {
    const std::string uno = std::string(nombre) + "/1/real_time";
    const std::string cuatro = std::string(nombre) + "/4/real_time";
    auto a = informe.tiempos.find(uno), b = informe.tiempos.find(cuatro);
    if (a != informe.tiempos.end() && b != informe.tiempos.end() && b->second > 0)
      std::printf("%s: 1 thread / 4 threads = %.2f\n", nombre, a->second / b->second);
  }
  benchmark::Shutdown();
  return 0;
}
