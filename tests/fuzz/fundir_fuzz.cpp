// The merge of two timetables (the input is the first file, "|FUNDIR|",
// the second): a refused merge leaves the open timetable as it was, and a
// merged timetable saves and opens again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "exchange/Fundir.h"
#include "model/K.h"
#include "storage/Archivo.h"
#include "tests/fuzz/Comun.h"
#include "tests/fuzz/EscuelaFuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Ui();
  if (ReservarMemoria() != 1) fuzz::Roto("the model could not be allocated");
  CargarTitulosMensaje();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* d, std::size_t n) {
  fuzz::OlvidarUi();
  const std::string_view datos(reinterpret_cast<const char*>(d), n);
  const auto [uno, dos] = fuzz::Partir(datos, "|FUNDIR|");
  const fuzz::fs::path a = fuzz::Carpeta() / "a.dat", b = fuzz::Carpeta() / "b.dat";
  fuzz::Escribir(a, uno);
  fuzz::Escribir(b, dos);
  std::memset(MiembrosConexion, 0, sizeof MiembrosConexion);
  EscuelaFuzz();
  const std::string antes = ImagenArchivoDatos();
  TEstadoFundir e;
  if (!LeeCabeceraHorario(a.string(), e)) return 0;
  e.HorasHorario1 = e.HorasLeidas;
  if (!LeeCabeceraHorario(b.string(), e)) return 0;
  e.HorasHorario2 = e.HorasLeidas;
  e.HorariosLeidos = 2;
  ComienzosPorDefecto(e);
  CalcularHorarioCombinado(e);
  const int r = FundirHorarios(a.string(), b.string(), e);
  if (r == 0) {
    if (ImagenArchivoDatos() != antes) fuzz::Roto("a refused merge changed the open timetable");
    return 0;
  }
  if (r != 1) return 0;
  const std::string fundido = ImagenArchivoDatos();
  if (!CargarImagenArchivoDatos(fundido)) fuzz::Roto("a merged timetable does not open");
  return 0;
}
