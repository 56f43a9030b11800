// Loading timetable files of awkward shapes: the load must stay linear in
// the file's size whatever the file holds.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "model/EscuelaEscrita.h"
#include "model/K.h"
#include "platform/ui/UiSinPantalla.h"
#include "shell/Archivo.h"

namespace {

// One ring of as many sessions as the model holds, all in one classroom
// through one whole day (about 2 MB).
std::string AnilloLargo() {
  using namespace escuela;
  ReservarMemoria();
  InicializarSolucion(1);
  NumDias = 5;
  NumHoras = 6;
  Aula("A1");
  Linea("MAT", "1A", "ANA", {"A1"}, "1", "1");
  Resolver();
  TSesion modelo = Sesiones[0];
  modelo.Posicion = 0;
  modelo.Duracion = 12;
  for (int32_t i = 0; i < MaxSesiones; ++i) {
    Sesiones[i] = modelo;
    Sesiones[i].Siguiente = (i + 1) % MaxSesiones;
  }
  UltimaSesion = MaxSesiones - 1;
  return ImagenArchivoDatos();
}

void BM_CargarAnilloLargo(benchmark::State& state) {
  plat::UiDePrueba ui;
  const std::string imagen = AnilloLargo();
  for (auto _ : state) {
    const bool ok = static_cast<bool>(CargarImagenArchivoDatos(imagen));
    benchmark::DoNotOptimize(ok);
    if (!ok) state.SkipWithError("the file was refused");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * imagen.size()));
  LiberarMemoria();
}
BENCHMARK(BM_CargarAnilloLargo)->Unit(benchmark::kMillisecond);

}  // namespace
