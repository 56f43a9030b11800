// ejemplo: writes a sample school as a timetable file with its settings
// file beside it, and optionally the same school solved by the generator.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/Comandos.h"
#include "bench/Determinismo.h"
#include "generator/Anfitrion.h"
#include "generator/Choques.h"
#include "generator/Evaluadores.h"
#include "generator/Modos.h"
#include "model/K.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "printing/TextoCelda.h"
#include "storage/AjusteSemana.h"
#include "storage/Archivo.h"
#include "storage/Celda.h"
#include "storage/Configuracion.h"

namespace {

// The timetable file and its <name>.CFG, which holds the periods' times.
bool Escribir(const std::string& ruta) {
  // The writers' messages name the file already.
  std::string error;
  if (!EscribirArchivoDatos(ruta, &error)) {
    std::fprintf(stderr, "morbelan-bench ejemplo: %s\n", error.c_str());
    return false;
  }
  const std::filesystem::path cfg = RutaConfiguracion(CONFIG_DATOS, {}, ruta);
  if (!SalvarConfiguracion(CONFIG_DATOS, cfg, &error)) {
    std::fprintf(stderr, "morbelan-bench ejemplo: %s: %s\n", cfg.c_str(), error.c_str());
    return false;
  }
  return true;
}

// A place-all run; every session placed without a clash, or false.
bool Resolver(long semilla) {
  TAnfitrionSinPantalla anfitrion;
  InstalarAnfitrion(&anfitrion);
  GenerarSinVentana("PonerTodas", semilla);
  InstalarAnfitrion(nullptr);
  std::string informe;
  const int32_t sinColocar = SesionesSinColocar();
  const int choques = ComprobarSinChoques(&informe);
  if (HayErrores || sinColocar || choques) {
    std::fprintf(stderr,
                 "morbelan-bench ejemplo: el generador no ha resuelto la escuela: %d sesiones sin colocar, "
                 "%d choques%s\n%s",
                 sinColocar, choques, HayErrores ? ", los datos tienen errores" : "", informe.c_str());
    return false;
  }
  return true;
}

}  // namespace

int ComandoEjemplo(int argc, char** argv) {
  std::string escuela = "medium", salida, resuelto;
  long semilla = 1;
  for (int i = 0; i < argc; ++i) {
    const bool valor = i + 1 < argc;
    if (std::strcmp(argv[i], "--school") == 0 && valor) {
      escuela = argv[++i];
    } else if (std::strcmp(argv[i], "--out") == 0 && valor) {
      salida = argv[++i];
    } else if (std::strcmp(argv[i], "--solved") == 0 && valor) {
      resuelto = argv[++i];
    } else if (std::strcmp(argv[i], "--seed") == 0 && valor) {
      semilla = std::strtol(argv[++i], nullptr, 10);
    } else {
      std::fprintf(stderr, "morbelan-bench ejemplo: argumento inesperado: %s\n", argv[i]);
      return 2;
    }
  }
  if (salida.empty()) {
    std::fprintf(stderr,
                 "uso: ejemplo [--school medium|hard|large|siete|medias|fullN|cruzadoP-N[-S]|parecidos[-S]] --out A.DAT "
                 "[--solved B.DAT] [--seed N]\n");
    return 2;
  }
  plat::UiSinPantalla ui;
  plat::InstalarUi(&ui);
  if (!ReservarMemoria()) return 1;
  InicializarSolucion(1);
  // The settings a new timetable starts with; the school sets its week.
  ConfiguracionPorDefecto(CONFIG_DATOS);
  // The week those settings were made for; the school may have another.
  const int32_t horasConfiguracion = NumHoras;
  CodigosDeCincoLetras();
  // A first look shows a whole day of the timetable under the data.
  AltoPanelSol = AltoPanelSolGuardado = 420;
  if (!ConstruirEscuela(escuela)) {
    std::fprintf(stderr, "morbelan-bench ejemplo: escuela desconocida: %s\n", escuela.c_str());
    return 2;
  }
  // Clock times for the school's week where it set none (a school day, its
  // half hours inside its hours), and layout models that show all of it.
  AjustarConfiguracionASemana(horasConfiguracion, true);
  bool ok = Escribir(salida);
  if (ok && !resuelto.empty()) ok = Resolver(semilla) && Escribir(resuelto);
  TerminarEvaluadores();
  LiberarMemoria();
  plat::InstalarUi(nullptr);
  return ok ? 0 : 1;
}
