// Loading timetable files of awkward shapes: the load must stay linear in
// the file's size whatever the file holds.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "model/EscuelaEscrita.h"
#include "model/K.h"
#include "platform/ui/UiSinPantalla.h"
#include "storage/Archivo.h"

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

// Every session alone, placed, of an undetermined teacher, each of its own
// line and chosen teacher: the shape that makes every session look back
// for an earlier one of its line and teacher.
std::string ProfesoresIndeterminados() {
  using namespace escuela;
  ReservarMemoria();
  InicializarSolucion(1);
  NumDias = 5;
  NumHoras = 6;
  Linea("MAT", "1A", "*", {}, "1", "1");
  Resolver();
  TSesion modelo = Sesiones[0];
  modelo.Posicion = 0;
  modelo.Duracion = 2;
  modelo.Prof = modelo.ProfAsignado = INDETERMINADO;
  for (int32_t i = 0; i < MaxSesiones; ++i) {
    Sesiones[i] = modelo;
    Sesiones[i].Siguiente = i;
    Sesiones[i].Linea = i % MaxLineas;
    Sesiones[i].ProfElegido = i / MaxLineas;
  }
  UltimaSesion = MaxSesiones - 1;
  return ImagenArchivoDatos();
}

void Cargar(benchmark::State& state, const std::string& imagen) {
  for (auto _ : state) {
    const bool ok = static_cast<bool>(CargarImagenArchivoDatos(imagen));
    benchmark::DoNotOptimize(ok);
    if (!ok) state.SkipWithError("the file was refused");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * imagen.size()));
}

void BM_CargarAnilloLargo(benchmark::State& state) {
  plat::UiDePrueba ui;
  Cargar(state, AnilloLargo());
  LiberarMemoria();
}
BENCHMARK(BM_CargarAnilloLargo)->Unit(benchmark::kMillisecond);

void BM_CargarProfesoresIndeterminados(benchmark::State& state) {
  plat::UiDePrueba ui;
  Cargar(state, ProfesoresIndeterminados());
  LiberarMemoria();
}
BENCHMARK(BM_CargarProfesoresIndeterminados)->Unit(benchmark::kMillisecond);

}  // namespace
