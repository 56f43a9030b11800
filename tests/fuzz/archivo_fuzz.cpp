// The timetable file: whatever the reader accepts, saved and opened again,
// gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/K.h"
#include "storage/Archivo.h"
#include "tests/fuzz/Comun.h"

// The model is allocated once and every input loads over whatever the one before it left there; a
// refused file ends the run before any check.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Ui();
  if (ReservarMemoria() != 1) fuzz::Roto("the model could not be allocated");
  InicializarSolucion(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* d, std::size_t n) {
  fuzz::OlvidarUi();
  const std::string_view datos(reinterpret_cast<const char*>(d), n);
  if (!CargarImagenArchivoDatos(datos)) return 0;
  // The reference is the first save, not the input, whose bytes may differ from it.
  const std::string primera = ImagenArchivoDatos();
  if (!CargarImagenArchivoDatos(primera)) fuzz::Roto("a saved timetable does not open");
  if (ImagenArchivoDatos() != primera) fuzz::Roto("open then save changes the bytes");
  return 0;
}
