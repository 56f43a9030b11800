// par: the school of a timetable file, or a sample school, written as the
// input file of the peer generator (`fet-cl`), so that both can be timed on
// it. Prints one JSON line; what that file cannot say goes to stderr.

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/ArchivoPar.h"
#include "bench/Comandos.h"
#include "bench/Determinismo.h"
#include "model/K.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "storage/Archivo.h"

int ComandoPar(int argc, char** argv) {
  std::string entrada, escuela, salida;
  for (int i = 0; i < argc; ++i) {
    const bool valor = i + 1 < argc;
    if (std::strcmp(argv[i], "--in") == 0 && valor)
      entrada = argv[++i];
    else if (std::strcmp(argv[i], "--school") == 0 && valor)
      escuela = argv[++i];
    else if (std::strcmp(argv[i], "--out") == 0 && valor)
      salida = argv[++i];
    else {
      std::fprintf(stderr, "morbelan-bench par: unexpected argument: %s\n", argv[i]);
      return 2;
    }
  }
  if (salida.empty() || entrada.empty() == escuela.empty()) {
    std::fprintf(stderr, "usage: par (--in A.DAT | --school S) --out X.fet\n");
    return 2;
  }
  plat::UiSinPantalla ui;
  plat::InstalarUi(&ui);
  ReiniciarGlobales();
  if (!ReservarMemoria()) return 1;
  InicializarSolucion(1);
  int r = 0;
  if (!entrada.empty()) {
    const ResultadoArchivo leido = CargarArchivoDatos(entrada);
    if (!leido) {
      std::fprintf(stderr, "morbelan-bench par: %s\n",
                   plat::Win1252AUtf8(TextoFalloArchivo(leido, entrada)).c_str());
      r = 1;
    }
  } else if (!ConstruirEscuela(escuela)) {
    std::fprintf(stderr, "morbelan-bench par: unknown school %s\n", escuela.c_str());
    r = 2;
  }
  TResumenPar resumen;
  std::string error;
  if (r == 0 && !EscribirArchivoPar(salida, &resumen, &error)) {
    std::fprintf(stderr, "morbelan-bench par: %s\n", error.c_str());
    r = 1;
  }
  if (r == 0) {
    for (const std::string& a : resumen.avisos)
      std::fprintf(stderr, "morbelan-bench par: %s\n", a.c_str());
    std::printf("{\"activities\":%d,\"constraints\":%d,\"warnings\":%d}\n", resumen.actividades,
                resumen.restricciones, static_cast<int>(resumen.avisos.size()));
  }
  LiberarMemoria();
  plat::InstalarUi(nullptr);
  return r;
}
