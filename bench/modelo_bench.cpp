// The model's resets run at every new timetable, open, and place-all run.
#include <benchmark/benchmark.h>

#include "model/K.h"

namespace {

// Times three model calls with Google Benchmark. The two resets work on memory that Reserva
// allocates before the timed loop and frees at scope exit.
struct Reserva {
  Reserva() { ReservarMemoria(); }
  ~Reserva() { LiberarMemoria(); }
};

void BM_InicializarDatos(benchmark::State& state) {
  Reserva r;
  for (auto _ : state) InicializarDatos();
}
BENCHMARK(BM_InicializarDatos)->Unit(benchmark::kMillisecond);

void BM_InicializarSolucion(benchmark::State& state) {
  Reserva r;
  for (auto _ : state) InicializarSolucion(1);
}
BENCHMARK(BM_InicializarSolucion)->Unit(benchmark::kMillisecond);

void BM_ReservarMemoria(benchmark::State& state) {
  for (auto _ : state) {
    // Timed as a pair, so no pass starts with the previous one's memory still held.
    ReservarMemoria();
    LiberarMemoria();
  }
}
BENCHMARK(BM_ReservarMemoria)->Unit(benchmark::kMillisecond);

}  // namespace
