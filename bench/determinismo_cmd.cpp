// determinismo: runs the rows of the determinism tables and compares the
// SHA-256 of every written timetable with the recorded one.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <string>
#include <vector>

#include "bench/Comandos.h"
#include "bench/Determinismo.h"
#include "platform/ui/UiSinPantalla.h"

#ifndef MORBELAN_FUENTES
// The build may define the source root. It must be a string literal, since the default table paths
// are joined to it at compile time; without it they are relative to the current folder.
#define MORBELAN_FUENTES "."
#endif

// Returns 2 for bad arguments, 1 when a table cannot be read or parsed or a case differs, and 0
// otherwise. With --record it prints each row with the hash just obtained, ready to stand in a
// table, and differences do not change the status.
int ComandoDeterminismo(int argc, char** argv) {
  std::vector<std::string> tablas;
  std::string solo;
  bool registrar = false;
  for (int i = 0; i < argc; ++i) {
    const bool valor = i + 1 < argc;
    if (std::strcmp(argv[i], "--table") == 0 && valor) {
      tablas.push_back(argv[++i]);
    } else if (std::strcmp(argv[i], "--school") == 0 && valor) {
      solo = argv[++i];
    } else if (std::strcmp(argv[i], "--record") == 0) {
      registrar = true;
    } else {
      std::fprintf(stderr,
                   "uso: morbelan-bench determinismo [--table T]... [--school S] [--record]\n");
      return 2;
    }
  }
  if (tablas.empty()) {
    tablas.push_back(MORBELAN_FUENTES "/tests/generator/determinismo.txt");
    tablas.push_back(MORBELAN_FUENTES "/bench/determinismo.txt");
  }
  plat::UiSinPantalla ui;
  plat::InstalarUi(&ui);
  // The process number keeps simultaneous runs from writing over each other's timetable. All cases
  // of one run share the file, which is removed at the end.
  const std::string archivo = "/tmp/morbelan-determinismo-" + std::to_string(::getpid()) + ".DAT";
  int fallos = 0, casos = 0;
  for (const std::string& t : tablas) {
    std::ifstream f(t);
    if (!f) {
      std::fprintf(stderr, "morbelan-bench determinismo: no se puede leer %s\n", t.c_str());
      return 1;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string texto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::string error;
    const auto filas = LeerTablaDeterminismo(texto, &error);
    if (!error.empty()) {
      std::fprintf(stderr, "%s: %s\n", t.c_str(), error.c_str());
      return 1;
    }
    // A copy, because recording replaces its hash.
    for (TCasoDeterminismo c : filas) {
      // Skipped before counting, so the final figures cover only the chosen school.
      if (!solo.empty() && c.escuela != solo) continue;
      ++casos;
      const auto t0 = std::chrono::steady_clock::now();
      const std::string h = HuellaCaso(c, archivo, &error);
      const double s =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      // An empty hash means the case could not be run; testing it first keeps it from matching a
      // row whose recorded hash is also empty.
      const bool ok = !h.empty() && h == c.huella;
      if (h.empty()) std::fprintf(stderr, "%s: %s\n", LineaDeterminismo(c).c_str(), error.c_str());
      if (registrar) {
        c.huella = h;
        std::printf("%s\n", LineaDeterminismo(c).c_str());
      } else {
        std::printf("%-6s %s  (%.2f s)%s\n", ok ? "ok" : "FALLO", LineaDeterminismo(c).c_str(), s,
                    ok ? "" : (" -> " + h).c_str());
      }
      // Shows each result as soon as it is known, even when the output goes to a pipe or a file.
      std::fflush(stdout);
      fallos += ok ? 0 : 1;
    }
  }
  std::remove(archivo.c_str());
  if (registrar) return 0;
  std::printf("%d casos, %d fallos\n", casos, fallos);
  return fallos ? 1 : 0;
}
