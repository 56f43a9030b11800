// The separate solution file of an old timetable, with its free-text file
// after the separator "|T01|", read against a fixed school: whatever the
// reader accepts is a timetable that the current reader opens and saves
// unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/K.h"
#include "storage/Archivo.h"
#include "storage/SolucionAntigua.h"
#include "tests/fuzz/Comun.h"
#include "tests/fuzz/EscuelaFuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Ui();
  if (ReservarMemoria() != 1) fuzz::Roto("the model could not be allocated");
  EscuelaFuzz();
  // The school as a reader leaves it (the options it derives switched on).
  if (!CargarImagenArchivoDatos(ImagenArchivoDatos())) fuzz::Roto("the school does not open");
  ClavesPendientes = 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* d, std::size_t n) {
  fuzz::OlvidarUi();
  const std::string_view datos(reinterpret_cast<const char*>(d), n);
  const bool hayTextos = datos.find("|T01|") != std::string_view::npos;
  const auto [solucion, textos] = fuzz::Partir(datos, "|T01|");
  if (!CargarSolucionAntigua(solucion, textos, hayTextos)) return 0;
  // Names resolved between the two loads would change the bytes.
  ClavesPendientes = 0;
  const std::string primera = ImagenArchivoDatos();
  if (!CargarImagenArchivoDatos(primera)) fuzz::Roto("an old solution makes a file that does not open");
  if (ImagenArchivoDatos() != primera) fuzz::Roto("open then save changes the bytes");
  return 0;
}
