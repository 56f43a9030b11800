// ejemplo: writes a sample school, data only, as a timetable file.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/Comandos.h"
#include "bench/EscuelaDificil.h"
#include "bench/EscuelasEjemplo.h"
#include "model/K.h"
#include "shell/Archivo.h"

int ComandoEjemplo(int argc, char** argv) {
  std::string escuela = "medium", salida;
  for (int i = 0; i < argc; ++i) {
    const bool valor = i + 1 < argc;
    if (std::strcmp(argv[i], "--school") == 0 && valor) {
      escuela = argv[++i];
    } else if (std::strcmp(argv[i], "--out") == 0 && valor) {
      salida = argv[++i];
    } else {
      std::fprintf(stderr, "morbelan-bench ejemplo: unexpected argument: %s\n", argv[i]);
      return 2;
    }
  }
  if (salida.empty()) {
    std::fprintf(stderr, "usage: ejemplo [--school medium|hard|fullN] --out A.DAT\n");
    return 2;
  }
  if (!ReservarMemoria()) return 1;
  InicializarSolucion(1);
  if (escuela == "hard") {
    EscuelaDificil();
  } else if (escuela == "medium") {
    EscuelaMediana();
  } else if (escuela.rfind("full", 0) == 0 && std::atoi(escuela.c_str() + 4) > 0) {
    EscuelaCompleta(std::atoi(escuela.c_str() + 4));
  } else {
    std::fprintf(stderr, "morbelan-bench ejemplo: unknown school %s\n", escuela.c_str());
    return 2;
  }
  std::string error;
  const bool ok = EscribirArchivoDatos(salida, &error);
  if (!ok) std::fprintf(stderr, "morbelan-bench ejemplo: %s: %s\n", salida.c_str(), error.c_str());
  LiberarMemoria();
  return ok ? 0 : 1;
}
