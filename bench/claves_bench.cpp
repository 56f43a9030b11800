// Name resolution runs after every data change that needs resolved lines;
// a full school of 10,000 subject lines must resolve quickly.
#include <benchmark/benchmark.h>

#include <string>

#include "model/K.h"

namespace {

constexpr int Asignaturas = 300;
constexpr int NumGruposEscuela = 600;
constexpr int NumProfesEscuela = 800;
constexpr int NumAulasEscuela = 500;
constexpr int Ordinarias = 900;  // connections 1..900, three members each
constexpr int Flexibles = 99;    // connections 901..999, four members on two levels

std::string Nombre(const char* prefijo, int i) {
  std::string s(prefijo);
  s += std::to_string(i);
  return s;
}

// Appends at the model's own counter, taken by reference, so that Id always equals the position in
// the array.
void Entidad(TEntidad* arr, int32_t& num, const std::string& abrev) {
  const int32_t i = num++;
  arr[i].Id = i;
  plat::CopiarCampo(arr[i].Abrev, abrev);
}

// A school of MaxLineas subject lines; about a third of them connected.
struct Escuela {
  // Memory is reserved before anything is written. Names are built from the same prefixes and
  // numbers the lines use below, so each name in a line matches an entity, apart from the "*"
  // teacher.
  Escuela() {
    ReservarMemoria();
    InicializarSolucion(1);
    for (int i = 0; i < Asignaturas; ++i) {
      NomAsig[i].Id = i;
      plat::CopiarCampo(NomAsig[i].Abrev, Nombre("AS", i));
    }
    NumNomAsig = Asignaturas;
    for (int i = 0; i < NumGruposEscuela; ++i) Entidad(Grupos, NumGrupos, Nombre("G", i));
    for (int i = 0; i < NumProfesEscuela; ++i) Entidad(Profes, NumProfes, Nombre("P", i));
    for (int i = 0; i < NumAulasEscuela; ++i) Entidad(Aulas, NumAulas, Nombre("A", i));

    for (int i = 0; i < MaxLineas; ++i) {
      TLineaAsig& l = LineasAsig[i];
      l.Id = i;
      plat::CopiarCampo(l.Asig, Nombre("AS", i % Asignaturas));
      plat::CopiarCampo(l.Grup, Nombre("G", (i / 7) % NumGruposEscuela));
      plat::CopiarCampo(l.Prof, i % 50 == 0 ? std::string("*") : Nombre("P", i % 797));
      plat::CopiarCampo(l.Aula[0], Nombre("A", i % NumAulasEscuela));
      if (i % 40 == 0) plat::CopiarCampo(l.Aula[1], Nombre("A", (i + 1) % 500));
      plat::CopiarCampo(l.NHoras, "4");
      plat::CopiarCampo(l.Sesi, "1111");
      // 900 * 3 + 99 * 4 = 3096 connected lines; those from 3096 on stay unconnected.
      const int conectadas = Ordinarias * 3 + Flexibles * 4;
      if (i < Ordinarias * 3) {
        l.NCon = static_cast<int16_t>(1 + i / 3);
        plat::CopiarCampo(l.SesiCon, i % 3 == 0 ? "(11)1" : "11.");
      } else if (i < conectadas) {
        const int k = i - Ordinarias * 3;
        l.NConFlex = static_cast<int16_t>(1 + Ordinarias + k / 4);
        l.NivelCon = static_cast<int16_t>(1 + k % 2);
        plat::CopiarCampo(l.SesiCon, "1");
      }
    }
    NumLineas = MaxLineas;
  }
  ~Escuela() { LiberarMemoria(); }
};

void BM_AsignaClaves(benchmark::State& state) {
  Escuela e;
  for (auto _ : state) {
    // Set again in every round, because once the names are resolved a further call has nothing to
    // do and the loop would time that instead.
    ClavesPendientes = 1;
    if (AsignaClaves() != 1) state.SkipWithError("resolution failed");
  }
  state.SetItemsProcessed(state.iterations() * MaxLineas);
}
BENCHMARK(BM_AsignaClaves)->Unit(benchmark::kMillisecond);

// With nothing pending a call is free.
void BM_AsignaClavesSinCambios(benchmark::State& state) {
  Escuela e;
  // The one real resolution happens before the loop, so only the calls with nothing pending are
  // timed.
  ClavesPendientes = 1;
  AsignaClaves();
  for (auto _ : state) benchmark::DoNotOptimize(AsignaClaves());
}
BENCHMARK(BM_AsignaClavesSinCambios);

// The placement order asks for the class hours of every group.
void BM_HorasClaseTodosLosGrupos(benchmark::State& state) {
  Escuela e;
  ClavesPendientes = 1;
  // The lines must be resolved before hours are asked for by group index, and doing it here keeps
  // that cost out of the timing.
  AsignaClaves();
  for (auto _ : state) {
    // Adding the hours up and handing the total to DoNotOptimize keeps the compiler from dropping
    // the calls.
    int64_t total = 0;
    for (int g = 0; g < NumGruposEscuela; ++g) total += HorasClaseGrupo(g);
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_HorasClaseTodosLosGrupos)->Unit(benchmark::kMillisecond);

}  // namespace
