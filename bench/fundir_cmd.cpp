// fundir: merges two timetable files as the merge wizard does and writes
// the merged timetable, with what the merge placed and the time it took.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/Comandos.h"
#include "exchange/Fundir.h"
#include "model/K.h"
#include "platform/ui/UiSinPantalla.h"
#include "storage/Archivo.h"

namespace {

// Gives back 1, the exit code of a failed command, so that a caller reports and leaves in one
// statement. It releases nothing: once ReservarMemoria has succeeded, callers run LiberarMemoria
// first.
int Error(const std::string& texto) {
  std::fprintf(stderr, "morbelan-bench fundir: %s\n", texto.c_str());
  return 1;
}

// "H1,H2": the first hour of each file.
bool LeerComienzos(const char* texto, int32_t& h1, int32_t& h2) {
  char* fin = nullptr;
  // strtol leaves fin at the first character it did not read, which must be the comma here and the
  // end of the text after the second number. "2,1" gives 2 and 1, while "2" and "2,1x" are
  // refused.
  const long a = std::strtol(texto, &fin, 10);
  if (*fin != ',') return false;
  const long b = std::strtol(fin + 1, &fin, 10);
  if (*fin != '\0' || a < 1 || b < 1 || a > 1000 || b > 1000) return false;
  // Both outputs are written only once both numbers have passed, so a refused text leaves them as
  // they were. The limit of 1000 also keeps the narrowing exact.
  h1 = static_cast<int32_t>(a);
  h2 = static_cast<int32_t>(b);
  return true;
}

}  // namespace

int ComandoFundir(int argc, char** argv) {
  std::string entrada1, entrada2, salida;
  // 0 stands for no --first-hours, since LeerComienzos accepts nothing below 1.
  int32_t h1 = 0, h2 = 0;
  for (int i = 0; i < argc; ++i) {
    const bool valor = i + 1 < argc;
    if (std::strcmp(argv[i], "--in") == 0 && valor) {
      entrada1 = argv[++i];
    } else if (std::strcmp(argv[i], "--in2") == 0 && valor) {
      entrada2 = argv[++i];
    } else if (std::strcmp(argv[i], "--out") == 0 && valor) {
      salida = argv[++i];
    } else if (std::strcmp(argv[i], "--first-hours") == 0 && valor) {
      if (!LeerComienzos(argv[++i], h1, h2)) return Error("--first-hours needs H1,H2 from 1 up");
    } else {
      return Error(std::string("unexpected argument: ") + argv[i]);
    }
  }
  if (entrada1.empty() || entrada2.empty() || salida.empty())
    return Error("usage: fundir --in A.DAT --in2 B.DAT --out C.DAT [--first-hours H1,H2]");
  plat::UiDePrueba ui;
  // Refusals are said on stderr, as the wizard would show them.
  const auto mensajes = [&ui] {
    std::string r;
    for (const auto& m : ui.mensajes) r += (r.empty() ? "" : "; ") + m.texto;
    return r;
  };
  if (!ReservarMemoria()) return Error("the model could not be allocated");
  InicializarSolucion(1);
  CargarTitulosMensaje();

  const auto t0 = std::chrono::steady_clock::now();
  TEstadoFundir e;
  // Both headers are read through the same e, so HorasLeidas has to be kept in HorasHorario1
  // before the second call. When the first file fails, the second is not read.
  const bool cabeceras = LeeCabeceraHorario(entrada1, e) &&
                         (e.HorasHorario1 = e.HorasLeidas, LeeCabeceraHorario(entrada2, e));
  if (!cabeceras) {
    LiberarMemoria();
    return Error(mensajes());
  }
  e.HorasHorario2 = e.HorasLeidas;
  e.HorariosLeidos = 2;
  ComienzosPorDefecto(e);
  // Hours given on the command line replace the default starts, and the combined timetable is
  // worked out again from them. Testing h1 is enough, because h1 and h2 are set together.
  if (h1) {
    e.ComienzoHorario1 = h1;
    e.ComienzoHorario2 = h2;
    CalcularHorarioCombinado(e);
  }
  TCifrasFundir cifras;
  const int r = FundirHorarios(entrada1, entrada2, e, {}, &cifras);
  // The time covers both header reads and the merge, but not the writing of the result.
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  if (r != 1) {
    LiberarMemoria();
    return Error(mensajes());
  }
  std::string error;
  if (!EscribirArchivoDatos(salida, &error)) {
    LiberarMemoria();
    return Error("cannot write " + salida + ": " + error);
  }
  std::printf(
      "{\"lines\":%d,\"sessions\":%d,\"placed\":%d,\"unplaced\":%d,"
      "\"connections_renumbered\":%d,\"ms\":%.1f}\n",
      cifras.lineas, cifras.sesiones, cifras.colocadas, cifras.sinColocar,
      cifras.conexionesRenumeradas, ms);
  LiberarMemoria();
  return 0;
}
