// paseo: the random journey through the real main window (tests/paseo):
// seeded lists of the commands a user reaches, every one checked after it
// runs; a failure is cut to the fewest steps that still fail the same way.

#include <QApplication>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/Comandos.h"
#include "bench/TextoJson.h"
#include "tests/TempDir.h"
#include "tests/paseo/Paseo.h"

namespace fs = std::filesystem;

// Its own names, apart from the other commands compiled beside it.
namespace paseo_cmd {
namespace {

// Runs lists of steps on a timetable file, one list per seed or a single given one, and stops at
// the first failure. A school is first written solved by a child process; from there it is treated
// like a file named with --in. When Recorrer reports a failed step, Recortar shortens the list,
// and the short list runs once more to describe its steps. The counts add up over the seeds and
// end in one JSON line, printed only when no list failed.
int ErrorPaseo(const std::string& texto) {
  std::fprintf(stderr, "morbelan-bench paseo: %s\n", texto.c_str());
  return 1;
}

// Status 2 marks a bad command line; 1 covers both an error and a failed journey.
int UsoPaseo() {
  std::fprintf(stderr,
               "uso: morbelan-bench paseo (--in A.DAT | --school S) [--seed N] [--steps K] [--seeds M] "
               "[--journey LISTA] [--trace]\n");
  return 2;
}

// The school written, solved, by `ejemplo` in a process of its own: the
// journey's window allocates the model itself.
bool EscribirEscuela(const std::string& escuela, const fs::path& dat, const fs::path& resuelto) {
  // Output still buffered at the fork would be copied into the child and could be printed twice.
  std::fflush(nullptr);
  const pid_t hijo = ::fork();
  if (hijo < 0) return false;
  if (hijo == 0) {
    std::string a[] = {"--school", escuela, "--out", dat.string(), "--solved", resuelto.string()};
    // These pointers refer to the strings in a, and no null closes the array, so the callee must
    // go by the count of 6.
    char* argv[6];
    for (int i = 0; i < 6; ++i) argv[i] = a[i].data();
    ::_exit(ComandoEjemplo(6, argv));
  }
  int estado = 0;
  // A child ended by a signal, a failed wait or a status other than 0 all count as failure.
  return ::waitpid(hijo, &estado, 0) == hijo && WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

}  // namespace
}  // namespace paseo_cmd

int ComandoPaseo(int argc, char** argv) {
  using namespace paseo_cmd;
  std::string entrada, escuela, recorrido;
  long semilla = 1, pasos = 40, semillas = 1;
  bool traza = false;
  for (int i = 0; i < argc; ++i) {
    // An option that needs a value but comes last matches no branch and ends in the usage message.
    const bool valor = i + 1 < argc;
    if (std::strcmp(argv[i], "--in") == 0 && valor) entrada = argv[++i];
    else if (std::strcmp(argv[i], "--school") == 0 && valor) escuela = argv[++i];
    else if (std::strcmp(argv[i], "--seed") == 0 && valor) semilla = std::strtol(argv[++i], nullptr, 10);
    else if (std::strcmp(argv[i], "--steps") == 0 && valor) pasos = std::strtol(argv[++i], nullptr, 10);
    else if (std::strcmp(argv[i], "--seeds") == 0 && valor) semillas = std::strtol(argv[++i], nullptr, 10);
    else if (std::strcmp(argv[i], "--journey") == 0 && valor) recorrido = argv[++i];
    else if (std::strcmp(argv[i], "--trace") == 0) traza = true;
    else return UsoPaseo();
  }
  // The two empty() results are equal when neither source or both were given, so exactly one must
  // be named.
  if (entrada.empty() == escuela.empty() || semilla < 0 || pasos < 1 || semillas < 1) return UsoPaseo();
  std::vector<paseo::TPaso> dado;
  if (!recorrido.empty() && !paseo::LeerRecorrido(recorrido, dado)) return ErrorPaseo("recorrido ilegible: " + recorrido);

  TempDir carpeta;
  fs::path archivo = entrada;
  if (!escuela.empty()) {
    archivo = carpeta.ruta() / (escuela + "-resuelto.DAT");
    if (!EscribirEscuela(escuela, carpeta.ruta() / (escuela + ".DAT"), archivo))
      return ErrorPaseo("la escuela " + escuela + " no se ha podido escribir resuelta");
  }
  std::error_code ec;
  if (!fs::is_regular_file(archivo, ec)) return ErrorPaseo(archivo.string() + ": no existe");

  // Must come before QApplication is built, since Qt picks its platform then; a value already in
  // the environment is kept.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The offscreen platform says at every window that it lays out no frames.
  static const QtMessageHandler previo = qInstallMessageHandler(
      [](QtMsgType t, const QMessageLogContext& c, const QString& m) {
        // A message handler is a plain function, so the lambda can capture nothing and reaches
        // previo because it is static.
        if (!m.contains(QLatin1String("propagateSizeHints"))) previo(t, c, m);
      });
  // QApplication keeps references to argc and argv, so they must outlive it.
  static int qargc = 1;
  static char nombre[] = "morbelan-bench";
  static char* qargv[] = {nombre, nullptr};
  QApplication app(qargc, qargv);

  const auto inicio = std::chrono::steady_clock::now();
  paseo::TCuentas cuentas;
  const std::string donde = escuela.empty() ? fs::path(entrada).filename().string() : escuela;
  // A given journey runs once, whatever --seeds says; otherwise --seed 5 --seeds 3 runs seeds 5, 6
  // and 7.
  for (long k = 0; k < (dado.empty() ? semillas : 1); ++k) {
    const long s = semilla + k;
    const std::vector<paseo::TPaso> r = dado.empty() ? paseo::Recorrido(static_cast<uint64_t>(s), pasos) : dado;
    if (traza) std::fprintf(stderr, "semilla %ld: %s\n", s, paseo::TextoRecorrido(r).c_str());
    std::vector<std::string> descripciones;
    paseo::TFallo f = paseo::Recorrer(archivo, r, cuentas, &descripciones, traza ? stderr : nullptr);
    // A negative paso means that no step failed; otherwise it counts from 0, hence the + 1 when
    // printed.
    if (f.paso < 0) continue;
    std::printf("FALLO semilla %ld, paso %d de %zu (%s): %s\n  %s\n", s, f.paso + 1, r.size(),
                paseo::NombreTipo(r[f.paso].tipo), f.clase.c_str(), f.texto.c_str());
    std::printf("recorrido: %s\n", paseo::TextoRecorrido(r).c_str());
    std::fflush(stdout);
    const std::vector<paseo::TPaso> corto = paseo::Recortar(archivo, r, f, traza ? stderr : nullptr);
    descripciones.clear();
    paseo::TCuentas otra;
    f = paseo::Recorrer(archivo, corto, otra, &descripciones);
    std::printf("recortado a %zu pasos (falla en el paso %d: %s): %s\n", corto.size(), f.paso + 1, f.clase.c_str(),
                paseo::TextoRecorrido(corto).c_str());
    // Steps beyond the last description are still listed, with an empty text.
    for (std::size_t i = 0; i < corto.size(); ++i)
      std::printf("  %zu %s: %s\n", i + 1, paseo::NombreTipo(corto[i].tipo),
                  i < descripciones.size() ? descripciones[i].c_str() : "");
    std::printf("  %s\n", f.texto.c_str());
    return 1;
  }
  const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  std::printf(
      "{\"school\":\"%s\",\"seeds\":%ld,\"first_seed\":%ld,\"steps\":%d,\"steps_applied\":%d,\"checks\":%ld,"
      "\"seconds\":%.1f}\n",
      TextoJson(donde).c_str(), dado.empty() ? semillas : 1, semilla, cuentas.pasos, cuentas.aplicados,
      cuentas.comprobaciones, segundos);
  return 0;
}
