// The settings files of both kinds: what is read is brought into range, so
// what is then written reads again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/K.h"
#include "storage/Configuracion.h"
#include "tests/fuzz/Comun.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Ui();
  if (ReservarMemoria() != 1) fuzz::Roto("the model could not be allocated");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* d, std::size_t n) {
  fuzz::OlvidarUi();
  const std::string_view datos(reinterpret_cast<const char*>(d), n);
  for (int modo : {CONFIG_GLOBAL, CONFIG_DATOS}) {
    ConfiguracionPorDefecto(modo);
    if (!LeerImagenConfiguracion(modo, datos)) continue;
    const std::string imagen = ImagenConfiguracion(modo);
    if (!LeerImagenConfiguracion(modo, imagen)) fuzz::Roto("written settings do not read");
  }
  return 0;
}
