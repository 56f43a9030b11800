#pragma once
// A built-in school of the bench, placed and written as a timetable file for
// the printed-timetable checks.

#include <filesystem>
#include <string>

#include "bench/Determinismo.h"
#include "generator/Anfitrion.h"
#include "generator/Modos.h"
#include "model/K.h"
#include "platform/ui/UiSinPantalla.h"
#include "storage/AjusteSemana.h"
#include "storage/Archivo.h"
#include "storage/Configuracion.h"

namespace escuela_impresion {

// School `nombre` (as ConstruirEscuela names it) placed by a place-all run
// and written to `archivo`: without a settings file, as a file mailed alone
// or written by another tool; or, with `semana`, laid out as the bench lays
// its sample schools out (clock times and models fitted to its week,
// five-letter teacher codes side by side) and saved with its settings file
// beside it, as a new school is. The model is left empty.
inline std::filesystem::path EscuelaColocada(const std::filesystem::path& archivo, const std::string& nombre,
                                             bool semana) {
  plat::UiDePrueba ui;
  ReiniciarGlobales();
  ReservarMemoria();
  InicializarSolucion(1);
  ConfiguracionPorDefecto(CONFIG_DATOS);
  // The week the settings were made for, before the school sets its own.
  const int32_t horasConfiguracion = NumHoras;
  if (ConstruirEscuela(nombre)) {
    if (semana) {
      CodigosDeCincoLetras();
      AjustarConfiguracionASemana(horasConfiguracion, true);
    }
    TAnfitrionSinPantalla anfitrion;
    InstalarAnfitrion(&anfitrion);
    GenerarSinVentana("PonerTodas", 1);
    InstalarAnfitrion(nullptr);
    EscribirArchivoDatos(archivo);
    if (semana) SalvarConfiguracion(CONFIG_DATOS, RutaConfiguracion(CONFIG_DATOS, {}, archivo.string()));
  }
  LiberarMemoria();
  ReiniciarGlobales();
  return archivo;
}

}  // namespace escuela_impresion
