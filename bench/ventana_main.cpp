// morbelan-bench-ventana --in A.DAT [--seed N] [--repeat N] [--checks] [--sin-espera]:
// what a run costs through the generation window against the generator
// alone. Opens A through the main window (with its data frame, as a user
// does), runs Generar > Poner > Todas through the real generation window,
// then opens A again and runs the same seed, settings and numbering
// headless, and prints one JSON line (with --repeat, the fastest of N pairs
// and the medians). Both runs start after the program has stood still for
// the same time (the window's run after it is drawn, as a user clicks): a
// run that starts on a machine just busy goes faster than one that starts
// after a pause, whatever runs it. --sin-espera starts the headless run at
// once. Runs offscreen unless a display platform is chosen. The
// optional data checks of a place-all run (" ¿ HACER COMPROBACIONES ? ") are
// answered No in both runs, unless --checks: they cost the same with or
// without the window; both runs write the backup copy of a finished run.
// Exit status 4 when the timetables differ, 3 on a clash.

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dataentry/Datos.h"
#include "generator/Anfitrion.h"
#include "generator/Choques.h"
#include "generator/Colocacion.h"
#include "generator/Modos.h"
#include "generator/qt/Sonido.h"
#include "generator/qt/generar.h"
#include "hosting/Marcos.h"
#include "model/K.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "shell/Main.h"
#include "storage/Archivo.h"
#include "storage/ComandosArchivo.h"
#include "storage/Principal.h"
#include "storage/modulo.h"

// Fontconfig keeps its configuration for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace fs = std::filesystem;

namespace {

// How long the program stands still before each run.
constexpr int kPausaMs = 100;

int Uso() {
  std::fprintf(stderr,
               "uso: morbelan-bench-ventana --in A.DAT [--seed N] [--repeat N] [--checks] [--sin-espera]\n");
  return 2;
}

double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Ahora() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// What a run decides for every session record.
struct Horario {
  std::vector<int32_t> datos;
  int32_t sesiones = 0, colocadas = 0;
};

Horario Tomar() {
  Horario h;
  for (int32_t s = 0; s <= UltimaSesion && s < MaxSesiones; ++s) {
    const TSesion& m = Sesiones[s];
    h.datos.insert(h.datos.end(), {m.Linea, m.Posicion, m.AulaElegida, m.ProfElegido});
    if (m.Linea < 0 || m.Linea >= MaxLineas) continue;
    ++h.sesiones;
    h.colocadas += m.Posicion >= 0 ? 1 : 0;
  }
  return h;
}

// The headless host, writing at the end of a run the backup copy the
// window writes: the same run without the window, disk included.
class HostConRespaldo : public TAnfitrionSinPantalla {
 public:
  void FinDeRun() override {
    TAnfitrionSinPantalla::FinDeRun();
    SalvarArchivoDatos(RutaRespaldo().string());
  }
};

// A fresh program folder, removed at the end.
struct Carpeta {
  fs::path ruta;
  Carpeta() {
    std::string plantilla = (fs::temp_directory_path() / "morbelan-ventana-XXXXXX").string();
    if (char* p = ::mkdtemp(plantilla.data())) ruta = p;
  }
  ~Carpeta() {
    std::error_code ec;
    if (!ruta.empty()) fs::remove_all(ruta, ec);
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string entrada;
  long semilla = 1, repeticiones = 1;
  bool comprobaciones = false, espera = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--in" && i + 1 < argc) entrada = argv[++i];
    else if (a == "--seed" && i + 1 < argc) semilla = std::strtol(argv[++i], nullptr, 10);
    else if (a == "--repeat" && i + 1 < argc) repeticiones = std::strtol(argv[++i], nullptr, 10);
    else if (a == "--checks") comprobaciones = true;
    else if (a == "--sin-espera") espera = false;
    else return Uso();
  }
  if (entrada.empty() || semilla < 0 || repeticiones < 1) return Uso();
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  Carpeta carpeta;
  std::string error;
  if (carpeta.ruta.empty() || !plat::PrepararDirPrograma(carpeta.ruta, &error)) {
    std::fprintf(stderr, "morbelan-bench-ventana: no program folder: %s\n", error.c_str());
    return 1;
  }
  DirPrograma = carpeta.ruta;
  const fs::path archivo = carpeta.ruta / fs::path(entrada).filename();
  std::error_code ec;
  fs::copy_file(entrada, archivo, ec);
  if (ec) {
    std::fprintf(stderr, "morbelan-bench-ventana: %s: %s\n", entrada.c_str(), ec.message().c_str());
    return 1;
  }
  plat::UiSinPantalla ui;
  plat::InstalarUi(&ui);
  Servicios.CrearMarcoDatos = CrearMarcoDatos;
  Servicios.Generar = [](const char* m) { Generar(m); };
  Servicios.GeneradorAbierto = [] { return FormGenerar != nullptr; };
  ReproducirSonido = nullptr;  // no player to wait for
  const int respuesta = comprobaciones ? plat::IDYES : plat::IDNO;

  std::vector<double> tiemposVentana, tiemposSolo;
  Horario ventana, solo;
  int estado = 0;
  {
    TDataMod dm(carpeta.ruta);
    TMainForm v;
    if (!v.Creado()) return 1;
    v.CrearMarcoDatosInicial();
    v.show();
    auto abrir = [&] {
      if (AbrirHorario(v, archivo.string(), false) == 1) return true;
      std::fprintf(stderr, "morbelan-bench-ventana: %s cannot be opened\n", entrada.c_str());
      return false;
    };
    for (long vez = 0; vez < repeticiones; ++vez) {
      SolucionModificada = DatosModificados = 0;
      if (!abrir()) return 1;
      QAction* item = v.Item("MPonerTodas");
      if (!item || !item->isEnabled()) {
        std::fprintf(stderr, "morbelan-bench-ventana: Generar > Poner > Todas is disabled\n");
        return 1;
      }
      double segundos = -1;
      // The window is modal: it is driven from inside its own loop.
      QTimer abierta;
      abierta.setInterval(1);
      QObject::connect(&abierta, &QTimer::timeout, &app, [&] {
        TFormGenerar* f = FormGenerar;
        if (!f || !f->isVisible()) return;
        abierta.stop();
        // A user clicks on a window already drawn.
        QTimer::singleShot(kPausaMs, f, [&, f] {
          // The seed the headless run gets; nothing draws numbers before the click.
          SemillaAleatoria(static_cast<uint32_t>(semilla));
          ui.Responder(respuesta);
          const double t0 = Ahora();
          f->BGenerar->click();
          segundos = Ahora() - t0;
          f->BSalir->click();
        });
      });
      abierta.start();
      SolucionModificada = DatosModificados = 0;
      item->trigger();
      abierta.stop();
      if (segundos < 0) {
        std::fprintf(stderr, "morbelan-bench-ventana: the generation window did not open\n");
        for (const auto& m : ui.mensajes) std::fprintf(stderr, "%s\n", m.texto.c_str());
        return 1;
      }
      tiemposVentana.push_back(segundos);
      ventana = Tomar();
      if (ComprobarSinChoques() != 0) estado = 3;

      // The same file opened again, the same settings and the same
      // numbering (with its data checks), without the window.
      const TConfGenerar ajustes = ConfGenerar;
      const int32_t combinaciones = MaxCombinaciones;
      SolucionModificada = DatosModificados = 0;  // nothing to save
      if (!abrir()) return 1;
      // What Generar does before its window opens.
      if (MarcoDatos) {
        MarcoDatos->TablasAMemoria();
        if (!MarcoDatos->ComprobarErrores()) return 1;
        MarcoDatos->GrabarAsig();
      }
      ConfGenerar = ajustes;
      MaxCombinaciones = combinaciones;
      HostConRespaldo host;
      InstalarAnfitrion(&host);
      SolucionModificada = 0;
      ui.Responder(respuesta);
      if (espera) {
        QEventLoop quieto;
        QTimer::singleShot(kPausaMs, &quieto, &QEventLoop::quit);
        quieto.exec();
      }
      const double t0 = Ahora();
      GenerarSinVentana("PonerTodas", semilla);
      tiemposSolo.push_back(Ahora() - t0);
      InstalarAnfitrion(nullptr);
      solo = Tomar();
      if (ComprobarSinChoques() != 0) estado = 3;
      if (ventana.datos != solo.datos && estado == 0) estado = 4;
      ui.respuestas.clear();
    }
  }
  const double minVentana = *std::min_element(tiemposVentana.begin(), tiemposVentana.end());
  const double minSolo = *std::min_element(tiemposSolo.begin(), tiemposSolo.end());
  std::printf(
      "{\"window_seconds\":%.4f,\"headless_seconds\":%.4f,\"placed\":%d,\"sessions\":%d,"
      "\"ratio\":%.3f,\"same_timetable\":%s,\"window_median\":%.4f,\"headless_median\":%.4f,"
      "\"repeat\":%ld,\"checks\":%s,\"pause\":%s}\n",
      minVentana, minSolo, ventana.colocadas, ventana.sesiones,
      minSolo > 0 ? minVentana / minSolo : 0.0, estado == 4 ? "false" : "true",
      Mediana(tiemposVentana), Mediana(tiemposSolo), repeticiones,
      comprobaciones ? "true" : "false", espera ? "true" : "false");
  plat::InstalarUi(nullptr);
  Servicios = TServiciosMain{};
  return estado;
}
