// archivo: the time to load and to save a timetable file, with the size of
// what was loaded.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/Comandos.h"
#include "model/K.h"
#include "platform/text/Texto.h"
#include "platform/files/Archivos.h"
#include "storage/Archivo.h"
#include "storage/SolucionAntigua.h"

namespace {

using Reloj = std::chrono::steady_clock;

double Milisegundos(Reloj::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Reports on stderr and yields the exit status, so each failing check can leave the command with a
// single return.
int Error(const std::string& texto) {
  std::fprintf(stderr, "morbelan-bench archivo: %s\n", texto.c_str());
  return 1;
}

// Before "H" the solution lies in a separate file, which the program asks
// for: here <name>.R01 beside the timetable file, with its free texts.
ResultadoArchivo CargarSolucionSeparada(const std::string& entrada) {
  const std::filesystem::path carpeta = std::filesystem::path(entrada).parent_path();
  // A bare file name has an empty parent path, so the search falls back to the current folder:
  // "A.DAT" looks for "A.R01" in ".".
  const std::filesystem::path r01 =
      plat::BuscarArchivo(carpeta.empty() ? "." : carpeta, plat::NombreSinExtension(entrada) + ".R01");
  std::string solucion, textos;
  std::error_code ec;
  // An absent .R01 is told apart from one that exists but cannot be read: only the latter sets
  // NoAbre here.
  if (!std::filesystem::is_regular_file(r01, ec)) return {};
  ResultadoArchivo r;
  if (!plat::LeerArchivo(r01, solucion)) {
    r.fallo = FalloArchivo::NoAbre;
    return r;
  }
  // An empty path means there is no texts file. The last argument of the loader carries that fact,
  // because an empty string in textos could also come from an empty file.
  const std::filesystem::path t01 = RutaTextosSolucion(r01);
  if (!t01.empty() && !plat::LeerArchivo(t01, textos)) {
    r.fallo = FalloArchivo::NoAbre;
    return r;
  }
  return CargarSolucionAntigua(solucion, textos, !t01.empty());
}

}  // namespace

// The scan starts at argv[0], so the caller must pass only what follows the command's name. Every
// failure returns 1, and those after the first load release the model first.
int ComandoArchivo(int argc, char** argv) {
  std::string entrada, salida;
  long repeticiones = 1;
  for (int i = 0; i < argc; ++i) {
    const bool valor = i + 1 < argc;
    if (std::strcmp(argv[i], "--in") == 0 && valor) {
      entrada = argv[++i];
    } else if (std::strcmp(argv[i], "--out") == 0 && valor) {
      salida = argv[++i];
    } else if (std::strcmp(argv[i], "--repeat") == 0 && valor) {
      char* fin = nullptr;
      repeticiones = std::strtol(argv[++i], &fin, 10);
      // strtol leaves fin at the first character it could not read, so "3x" is refused; "0", "-2"
      // and an empty text fail the lower bound.
      if (*fin != '\0' || repeticiones < 1) return Error("--repeat pide un número desde 1");
    } else {
      return Error(std::string("argumento inesperado: ") + argv[i]);
    }
  }
  if (entrada.empty() || salida.empty())
    return Error("uso: archivo --in A.DAT --out B.DAT [--repeat N]");
  if (!ReservarMemoria()) return Error("no hay memoria para el modelo");
  InicializarSolucion(1);

  Reloj::duration carga{}, escritura{};
  char version = 0;
  // The model is reserved once and each round loads over what the previous one left, so the counts
  // printed at the end are those of the last load.
  for (long i = 0; i < repeticiones; ++i) {
    const auto t0 = Reloj::now();
    ResultadoArchivo r = CargarArchivoDatos(entrada);
    // The version is kept before r may be replaced by the result of the separate solution, so the
    // report shows the timetable file's own letter.
    if (r) version = r.version;
    if (r && r.version < 'H') r = CargarSolucionSeparada(entrada);
    // Taken after the separate solution, so for versions below 'H' the load time covers both
    // files.
    const auto t1 = Reloj::now();
    if (!r) {
      LiberarMemoria();
      return Error(plat::Win1252AUtf8(TextoFalloArchivo(r, entrada)));
    }
    std::string error;
    if (!EscribirArchivoDatos(salida, &error)) {
      LiberarMemoria();
      return Error(error);  // it names the file
    }
    const auto t2 = Reloj::now();
    carga += t1 - t0;
    escritura += t2 - t1;
  }
  std::error_code ec;
  // The error_code form does not throw; when the size cannot be read, the report prints 0 bytes.
  const auto bytes = std::filesystem::file_size(salida, ec);
  // Times are means per round. UltimaSesion is an index, hence the + 1. The counts are read here
  // because the model is released just after.
  std::printf(
      "{\"load_ms\":%.3f,\"save_ms\":%.3f,\"bytes\":%llu,\"subject_names\":%d,\"groups\":%d,"
      "\"teachers\":%d,\"classrooms\":%d,\"lines\":%d,\"sessions\":%d,\"version\":\"%c\"}\n",
      Milisegundos(carga) / repeticiones, Milisegundos(escritura) / repeticiones,
      static_cast<unsigned long long>(ec ? 0 : bytes), NumNomAsig, NumGrupos, NumProfes,
      NumAulas, NumLineas, UltimaSesion + 1, version);
  LiberarMemoria();
  return 0;
}
