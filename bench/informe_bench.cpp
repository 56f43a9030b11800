// The report engine's band runner on the largest report object set a
// single timetable builds: 7 days x 40 positions x 11 cell lines of labels
// and rectangles, most of them disabled, over a run of 100 records.

#include <benchmark/benchmark.h>

#include "platform/informe/QuickRep.h"

using namespace plat::informe;

namespace {

void BM_PrepararHorarios(benchmark::State& state) {
  const TMetricaFija metrica;
  TQuickRep qr;
  qr.UsarMetrica(&metrica);
  auto* det = qr.CrearBanda(TQRBandType::rbDetail);
  det->Height = 700;
  std::vector<TQRLabel*> etiquetas;
  for (int d = 0; d < 7; ++d) {
    for (int q = 0; q < 40; ++q) {
      auto* marco = qr.Crear<TQRShape>(det);
      marco->SetBounds(40 + d * 100, 40 + q * 16, 98, 15);
      for (int c = 0; c < 11; ++c) {
        for (int k = 0; k < 4; ++k) {
          auto* l = qr.Crear<TQRLabel>(det);
          l->SetBounds(40 + d * 100 + k * 24, 40 + q * 16 + c * 2, 24, 12);
          l->Enabled = false;
          etiquetas.push_back(l);
        }
      }
    }
  }
  int fila = 0;
  qr.OnNeedData = [&](TQuickRep*, bool& mas) { mas = ++fila <= 100; };
  // Each record shows one line of texts in a fifth of the cells.
  det->BeforePrint = [&](TQRBand*, bool&) {
    for (std::size_t i = 0; i < etiquetas.size(); ++i) {
      etiquetas[i]->Enabled = (i / 44) % 5 == static_cast<std::size_t>(fila % 5) && (i % 44) < 4;
      if (etiquetas[i]->Enabled) {
        etiquetas[i]->Caption = "MAT";
        etiquetas[i]->BringToFront();
      }
    }
  };
  for (auto _ : state) {
    fila = 0;
    benchmark::DoNotOptimize(qr.Prepare().Paginas.size());
  }
  state.counters["objetos"] = static_cast<double>(etiquetas.size());
}
BENCHMARK(BM_PrepararHorarios)->Unit(benchmark::kMillisecond);

}  // namespace
