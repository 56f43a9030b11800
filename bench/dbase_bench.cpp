// The table engine on a subject-line table of 10,000 rows: load, index, walk
// (reading and renumbering) and save.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/dbase/Dbase.h"

namespace {

namespace fs = std::filesystem;
using namespace plat::dbase;

constexpr int kFilas = 10000;

std::string Nombre(const char* prefijo, int n) {
  // snprintf cuts at 63 characters; the longest name made here, "Nombre de la asignatura 9999",
  // has 28.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s%d", prefijo, n);
  return buf;
}

// Owns a temporary folder for as long as the object lives, and removes it with everything in it.
struct Carpeta {
  Carpeta() {
    std::string plantilla = (fs::temp_directory_path() / "morbelan-bench-XXXXXX").string();
    // mkdtemp writes the unique name over the XXXXXX in place, so it needs a writable buffer of
    // our own rather than a literal.
    ruta = ::mkdtemp(plantilla.data());
  }
  ~Carpeta() {
    // With an error_code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(ruta, ec);
  }
  fs::path ruta;
};

// A table shaped like asig.dbf, filled once per process.
const fs::path& TablaAsig() {
  static Carpeta carpeta;
  static bool hecha = false;
  if (!hecha) {
    using T = TFieldType;
    TTable t;
    t.DatabaseName = carpeta.ruta.string();
    t.TableName = "asig";
    t.FieldDefs = {{"N", T::ftSmallint},         {"N2", T::ftSmallint},
                   {"ID", T::ftSmallint},        {"ASIG", T::ftString, 10},
                   {"NOMASIG", T::ftString, 80}, {"GRUP", T::ftString, 10},
                   {"PROF", T::ftString, 10}};
    for (const char* a : {"AULA0", "AULA1", "AULA2", "AULA3", "AULA4", "ACTIV"})
      t.FieldDefs.push_back({a, T::ftString, 10});
    t.FieldDefs.insert(t.FieldDefs.end(),
                       {{"NALUM", T::ftString, 4},    {"NHORAS", T::ftString, 3},
                        {"SESI", T::ftString, 28},    {"TIPO", T::ftString, 1},
                        {"NCON", T::ftString, 3},     {"SESICON", T::ftString, 28},
                        {"NCONFLEX", T::ftString, 3}, {"NIVELCON", T::ftString, 2},
                        {"EDIFICIO", T::ftString, 1}, {"PREF", T::ftString, 80},
                        {"PROFN", T::ftSmallint},     {"GRUPN", T::ftSmallint},
                        {"AULAN", T::ftSmallint},     {"CUAD1", T::ftString, 200},
                        {"CUAD2", T::ftString, 200},  {"MARCA", T::ftBoolean},
                        {"CCONCIERTO", T::ftString, 20}});
    // The field list must be complete by now, since the table is created from it and the rows
    // below find their fields by these names.
    t.CreateTable();
    t.Open();
    // A fixed seed repeats the same sequence of names in every process using the same C library,
    // so runs are timed on equal data.
    std::srand(7);
    for (int i = 0; i < kFilas; ++i) {
      t.Append();
      // N counts from 1 and ID from 0: the first row has N = 1 and ID = 0.
      t.FieldByName("N").SetAsInteger(i + 1);
      t.FieldByName("ID").SetAsInteger(i);
      t.FieldByName("ASIG").SetAsString(Nombre("AS", std::rand() % 400));
      t.FieldByName("NOMASIG").SetAsString(Nombre("Nombre de la asignatura ", i));
      t.FieldByName("GRUP").SetAsString(Nombre("G", std::rand() % 100));
      t.FieldByName("PROF").SetAsString(Nombre("P", std::rand() % 300));
      t.FieldByName("AULA0").SetAsString(Nombre("A", std::rand() % 200));
      t.FieldByName("NHORAS").SetAsString("4");
      t.FieldByName("SESI").SetAsString("1.1.1.1");
      // Fills the field to its full width of 200, so that the rows carry real bulk.
      t.FieldByName("CUAD1").SetAsString(std::string(200, '.'));
      t.FieldByName("MARCA").SetAsBoolean(i % 2);
      t.Post();
    }
    // Closed before the path is handed out, because Abrir opens the same table through another
    // TTable.
    t.Close();
    hecha = true;
  }
  return carpeta.ruta;
}

void Abrir(TTable& t) {
  t.DatabaseName = TablaAsig().string();
  t.TableName = "asig";
  t.Open();
}

// Each round opens a fresh TTable, so its destruction at the end of the round is timed as well.
void BM_Cargar(benchmark::State& state) {
  for (auto _ : state) {
    TTable t;
    Abrir(t);
    benchmark::DoNotOptimize(t.RecordCount());
  }
}
BENCHMARK(BM_Cargar)->Unit(benchmark::kMillisecond);

// Each call names an order other than the current one, also from one round to the next, where "N"
// is followed by "ASIG"; no call asks for the order already in use.
void BM_Indexar(benchmark::State& state) {
  TTable t;
  Abrir(t);
  for (auto _ : state) {
    t.SetIndexName("ASIG");
    t.SetIndexName("PROF+GRUP");
    t.SetIndexName("N");
  }
}
BENCHMARK(BM_Indexar)->Unit(benchmark::kMillisecond);

void BM_RecorrerLeyendo(benchmark::State& state) {
  TTable t;
  Abrir(t);
  t.SetIndexName("ASIG");
  for (auto _ : state) {
    // The sum depends on a number and on a text of every row, so neither read can be dropped.
    long suma = 0;
    for (t.First(); !t.Eof(); t.Next())
      suma += t.FieldByName("ID").AsInteger() + static_cast<long>(t.FieldByName("PROF").AsString().size());
    benchmark::DoNotOptimize(suma);
  }
}
BENCHMARK(BM_RecorrerLeyendo)->Unit(benchmark::kMillisecond);

// The renumbering walk: N2 in the current order, then N from N2.
void BM_Renumerar(benchmark::State& state) {
  TTable t;
  Abrir(t);
  for (auto _ : state) {
    TControlesDesactivados sin(t);
    t.SetIndexName("ASIG");
    int k = 0;
    for (t.First(); !t.Eof(); t.Next()) {
      t.Edit();
      // The first row by subject gets 1 and the last 10000; the second walk copies these numbers
      // to N.
      t.FieldByName("N2").SetAsInteger(++k);
      t.Post();
    }
    t.SetIndexName("N2");
    for (t.First(); !t.Eof(); t.Next()) {
      t.Edit();
      t.FieldByName("N").SetAsInteger(t.FieldByName("N2").AsInteger());
      t.Post();
    }
    // Leaves the table in its new N order; the next round goes back to "ASIG" by itself.
    t.SetIndexName("N");
  }
}
BENCHMARK(BM_Renumerar)->Unit(benchmark::kMillisecond);

void BM_Guardar(benchmark::State& state) {
  TTable t;
  Abrir(t);
  for (auto _ : state) {
    // Posts a change before every flush, so that FlushBuffers follows a modification in each
    // round. The row is the one current after opening, as nothing here moves the cursor.
    t.Edit();
    t.FieldByName("PREF").SetAsString("cambio");
    t.Post();
    t.FlushBuffers();
  }
}
BENCHMARK(BM_Guardar)->Unit(benchmark::kMillisecond);

}  // namespace
