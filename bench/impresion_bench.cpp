// The timetables of every teacher of the medium sample school, placed by
// the generator: the report's page model alone, and the whole PDF export
// through the Qt engine (offscreen).

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

#include "bench/EscuelasEjemplo.h"
#include "generator/Anfitrion.h"
#include "generator/Modos.h"
#include "model/K.h"
#include "platform/qt/Informes.h"
#include "platform/ui/UiSinPantalla.h"
#include "printing/Horario.h"
#include "storage/Configuracion.h"
#include "storage/Reinicio.h"
#include "storage/modulo.h"
#include "tests/TablasEntidades.h"
#include "tests/TempDir.h"

namespace {

// The school, placed once, with its working tables in a folder of its own.
struct Escuela {
  // The order of these members matters. They are destroyed from last to first, so the tables
  // object dm goes before the folder it works in, and the UI and the host, installed by address,
  // go last.
  plat::UiSinPantalla ui;
  TAnfitrionSinPantalla host;
  TempDir dir;
  std::unique_ptr<TDataMod> dm;
  int profesores = 0;

  // The generator runs on the school as built. The names and marks are changed afterwards, and the
  // tables are written last so that they take in both the placement and those changes.
  Escuela() {
    plat::InstalarUi(&ui);
    InstalarAnfitrion(&host);
    ReservarMemoria();
    ConfiguracionPorDefecto(CONFIG_GLOBAL);
    EscuelaMediana();
    GenerarSinVentana("PonerTodas", 1);
    for (int i = 0; i < NumProfes; ++i) {
      std::memset(Profes[i].Marcas, '.', sizeof Profes[i].Marcas);
      // Only a blank name is filled in, from the abbreviation: "ANA" gives "Profesor ANA".
      if (!Profes[i].Nombre[0]) plat::CopiarCampo(Profes[i].Nombre, TextoCampoProf(i));
    }
    dm = std::make_unique<TDataMod>(dir.ruta());
    ReiniciarTablas(*dm, dir.ruta());
    EscribirTablasEntidades(*dm);
    profesores = NumProfes;
  }
  static std::string TextoCampoProf(int i) {
    return "Profesor " + std::string(plat::TextoCampo(Profes[i].Abrev));
  }
};

// The school is built on the first call and shared by both benchmarks. Each calls this before its
// loop, so building and placing are not timed.
Escuela& LaEscuela() {
  static Escuela e;
  return e;
}

// Built once, with static arguments because Qt goes on using them. The object is never deleted, so
// its destructor does not run at exit.
QApplication& Aplicacion() {
  static int argc = 1;
  static char nombre[] = "morbelan-bench-impresion";
  static char* argv[] = {nombre, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

void BM_PaginasProfesores(benchmark::State& state) {
  Escuela& e = LaEscuela();
  plat::informe::TMotorSinPantalla motor;
  plat::informe::InstalarMotorInformes(&motor);
  for (auto _ : state) ExportarHorarioPdf(HORARIO_PROF, "", (e.dir / "x.pdf").string());
  state.counters["profesores"] = e.profesores;
  // Ultimo is read after the loop, so the count is that of the last report made and not a sum. The
  // engine is a local and is uninstalled before it goes.
  state.counters["paginas"] = static_cast<double>(motor.Ultimo.Paginas.size());
  plat::informe::InstalarMotorInformes(nullptr);
}

void BM_PdfProfesores(benchmark::State& state) {
  // The application object has to exist before the Qt engine draws any text.
  Aplicacion();
  Escuela& e = LaEscuela();
  plat::InstalarInformesQt();
  const std::string pdf = (e.dir / "profesores.pdf").string();
  bool ok = true;
  // The export stands to the left of && so that it runs in every iteration. With ok first, one
  // failure would skip the work and the remaining iterations would time nothing.
  for (auto _ : state) ok = ExportarHorarioPdf(HORARIO_PROF, "", pdf) && ok;
  state.counters["profesores"] = e.profesores;
  std::error_code ec;
  // The error_code keeps a missing file from throwing here; a failed export is reported by
  // SkipWithError just below.
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(pdf, ec));
  if (!ok) state.SkipWithError("the PDF could not be written");
  plat::informe::InstalarMotorInformes(nullptr);
}

BENCHMARK(BM_PaginasProfesores)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfProfesores)->Unit(benchmark::kMillisecond);

}  // namespace
