// generar: a headless run of the generator on a timetable file or on a
// sample school built in memory, with the generation window's default
// settings; one JSON line. Modes other than PonerTodas run after a
// PonerTodas run, on its solution.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

#include "bench/Comandos.h"
#include "bench/CondicionesRotas.h"
#include "bench/Determinismo.h"
#include "generator/Anfitrion.h"
#include "generator/Avanzado.h"
#include "generator/Choques.h"
#include "generator/Colocacion.h"
#include "generator/Evaluadores.h"
#include "generator/Hueco.h"
#include "generator/Modos.h"
#include "model/Ajustes.h"
#include "model/K.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "storage/Archivo.h"

namespace {

// Gives back 2, the exit code for bad arguments. The command uses 1 for a run that failed and 3
// for a timetable with clashes.
int Uso() {
  std::fprintf(stderr,
               "uso: morbelan-bench generar [--in A.DAT] [--out B.DAT] "
               "[--school medium|hard|large|siete|medias|fullN|cruzadoP-N[-S]|parecidos[-S]] [--seed N] [--mode NAME] "
               "[--power P] [--minutes-per-session M] [--advanced] [--combinations N] "
               "[--threads 1..4] [--repeat N]\n");
  return 2;
}

}  // namespace

int ComandoGenerar(int argc, char** argv) {
  std::string escuela = "medium", modo = "PonerTodas", entrada, salida;
  long semilla = 1;
  // -1 marks an option that was not given. The thread count starts at NumEvaluadores, which is
  // also the highest value accepted.
  int potencia = -1, minutos = -1, combinaciones = -1, hilos = NumEvaluadores;
  int repeticiones = 1;
  bool avanzada = false;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument and moves i past it, or gives nullptr when there is none. A trailing
    // "--seed" therefore matches no branch below and ends in Uso.
    auto valor = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    // The name is compared before valor() is called, so an option that does not match uses up no
    // argument.
    if (a == "--school" && (v = valor())) escuela = v;
    else if (a == "--seed" && (v = valor())) semilla = std::strtol(v, nullptr, 10);
    else if (a == "--mode" && (v = valor())) modo = v;
    else if (a == "--power" && (v = valor())) potencia = std::atoi(v);
    else if (a == "--minutes-per-session" && (v = valor())) minutos = std::atoi(v);
    else if (a == "--advanced") avanzada = true;
    else if (a == "--combinations" && (v = valor())) combinaciones = std::atoi(v);
    else if (a == "--threads" && (v = valor())) hilos = std::atoi(v);
    else if (a == "--in" && (v = valor())) entrada = v;
    else if (a == "--out" && (v = valor())) salida = v;
    else if (a == "--repeat" && (v = valor())) repeticiones = std::atoi(v);
    else return Uso();
  }
  // At least one repetition is required, because the median and the minimum further down need a
  // non-empty list of times.
  if (hilos < 1 || hilos > NumEvaluadores || repeticiones < 1 || repeticiones > 1000) return Uso();
  if (combinaciones != -1 && (combinaciones < 1 || combinaciones > 200)) return Uso();
  plat::UiSinPantalla ui;
  plat::InstalarUi(&ui);
  TAnfitrionSinPantalla host;
  // Nothing here reads the progress of a run.
  host.conProgreso = false;
  InstalarAnfitrion(&host);
  // Every repetition starts from the same data: the file or school is
  // loaded again.
  auto cargar = [&]() -> int {
    // The result is an exit code: 0 when the data is loaded, 1 for a failure, 2 for a school name
    // that is not known. The caller answers the 2 with the usage text.
    if (!ReservarMemoria()) return 1;
    if (!entrada.empty()) {
      InicializarSolucion(1);
      const ResultadoArchivo r = CargarArchivoDatos(entrada);
      if (!r) {
        std::fprintf(stderr, "morbelan-bench generar: %s\n",
                     plat::Win1252AUtf8(TextoFalloArchivo(r, entrada)).c_str());
        return 1;
      }
    } else if (!ConstruirEscuela(escuela)) {
      return 2;
    }
    return 0;
  };
  std::vector<double> tiempos;
  double segundos = 0;
  for (int vez = 0; vez < repeticiones; ++vez) {
    // The order matters: reset, load, then the options. The options are written to globals, so
    // they go in last to hold for the run whatever the two earlier steps leave there.
    ReiniciarGlobales();
    if (const int r = cargar()) return r == 2 ? Uso() : r;
    // A power outside 1 to 6 is ignored and the loaded one stays. Minutes are capped instead, so
    // 90 becomes 59, and 0 is a valid value.
    if (potencia >= 1 && potencia <= 6) ConfGenerar.Potencia = static_cast<int8_t>(potencia);
    if (minutos >= 0) ConfGenerar.MinutosPorSesion = minutos > 59 ? 59 : minutos;
    ConfGenerar.GeneracionAvanzada = avanzada ? 1 : 0;
    if (combinaciones > 0) MaxCombinaciones = combinaciones;
    HilosEvaluacion = hilos;
    // The weights are set to their defaults after the load, so the run uses these whatever the
    // loaded data left in them.
    for (int k = 0; k < NUM_PESOS; ++k) PesosConfGen[k] = PesosConfGenPorDefecto[k];

    // Runs one mode and gives its wall-clock seconds. Each call clears SolucionModificada first
    // and uses the same seed.
    auto correr = [&](const char* m) {
      const auto t0 = std::chrono::steady_clock::now();
      SolucionModificada = 0;
      GenerarSinVentana(m, semilla);
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    // The time of this first run is dropped: the figures cover only the mode that was asked for.
    if (modo != "PonerTodas") correr("PonerTodas");
    segundos = correr(modo.c_str());
    tiempos.push_back(segundos);
  }
  std::sort(tiempos.begin(), tiempos.end());
  const std::size_t n = tiempos.size();
  // The list must be sorted for this. An odd count takes the middle time and an even one the mean
  // of the middle two: 1, 2, 3 and 10 seconds give 2.5.
  const double mediana = n % 2 ? tiempos[n / 2] : (tiempos[n / 2 - 1] + tiempos[n / 2]) / 2;
  // When the data has errors, the messages gathered by the UI go to stderr and no JSON line is
  // printed.
  if (HayErrores) {
    for (const auto& m : ui.mensajes) std::fprintf(stderr, "%s\n", m.texto.c_str());
    return 1;
  }
  int32_t total = 0, colocadas = 0;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    // A session whose line index lies outside the table is left out of both counts. Among the
    // rest, a negative Posicion means unplaced, so placed and unplaced add up to total.
    if (Sesiones[s].Linea < 0 || Sesiones[s].Linea >= MaxLineas) continue;
    ++total;
    colocadas += Sesiones[s].Posicion >= 0 ? 1 : 0;
  }
  std::string informe;
  const int choques = ComprobarSinChoques(&informe);
  // A spare record of the store holds the final timetable's cost.
  constexpr int32_t kCoste = 202;
  // This has to run before the JSON line is printed, as the cost fields are read from this record
  // through c.
  ValorarSolucion(kCoste);
  const TCombinacion& c = Combinaciones[kCoste];
  // The timetable is written before the result is printed: a run whose
  // file could not be written prints no result to be taken for a good one.
  std::string error;
  // A timetable with clashes is not written, yet its figures are still printed below.
  if (!choques && !salida.empty() && !EscribirArchivoDatos(salida, &error)) {
    std::fprintf(stderr, "morbelan-bench generar: %s\n", error.c_str());
    TerminarEvaluadores();
    return 1;
  }
  // "seconds" is the time of the last repetition. "min_seconds" is the first element, because the
  // times were sorted above.
  std::printf(
      "{\"sessions\":%d,\"placed\":%d,\"unplaced\":%d,\"seconds\":%.4f,\"incidences\":%d,"
      "\"broken_conditions\":%d,\"advanced\":%d,\"threads\":%d,\"repeat\":%d,"
      "\"min_seconds\":%.4f,\"median_seconds\":%.4f,"
      "\"cost\":{\"huecos\":%g,\"prohib\":%g,\"prefer\":%g,\"ponder\":%g,\"alter\":%g,"
      "\"total\":%g}}\n",
      total, colocadas, total - colocadas, segundos, NumIncidencias(), CondicionesRotas(),
      avanzada ? 1 : 0, hilos, static_cast<int>(n), tiempos.front(), mediana, c.Coste[COSTE_HUECOS], c.Coste[COSTE_PROHIBIDAS],
      c.Coste[COSTE_NO_PREFERIDAS], c.Coste[COSTE_PONDERACION], c.Coste[COSTE_ALTERNANCIA],
      c.Total);
  TerminarEvaluadores();
  // The JSON line is already out at this point, so a caller has to look at the exit code, 3, to
  // tell a result with clashes from a good one.
  if (choques) {
    std::fprintf(stderr, "%d choques:\n%s", choques, informe.c_str());
    return 3;
  }
  InstalarAnfitrion(nullptr);
  LiberarMemoria();
  return 0;
}

