// The cloud store's list answer and names: the parser reads nothing past
// the answer and gives at most 20 entries; a store name never leads out of
// the store's folder and a request never carries a raw blank or line break.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/Nube.h"
#include "tests/fuzz/Comun.h"

namespace {

void ComprobarPeticion(const std::string& p) {
  for (char c : p)
    if (c == ' ' || c == '\r' || c == '\n' || c == '\0' || static_cast<unsigned char>(c) >= 0x80)
      fuzz::Roto("a request carries a raw character");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Ui();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* d, std::size_t n) {
  fuzz::OlvidarUi();
  const std::string_view datos(reinterpret_cast<const char*>(d), n);
  const auto [respuesta, texto] = fuzz::Partir(datos, "|NOMBRE|");
  const auto lista = AnalizarListaNube(respuesta);
  if (lista.size() > static_cast<std::size_t>(MaxArchivosNube)) fuzz::Roto("more than 20 entries");
  for (const TArchivoNube& a : lista) {
    if (a.fecha.size() != 19) fuzz::Roto("a date that is not 19 characters");
    if (a.nombre.size() > 259) fuzz::Roto("a name longer than the path");
    if (a.nombre.find('/') != std::string::npos) fuzz::Roto("a listed name with a folder");
  }
  for (std::string_view t : {texto, respuesta.substr(0, 300)}) {
    const std::string nombre = NombreNube(t);
    if (nombre.find_first_of("/\\ ") != std::string::npos) fuzz::Roto("a store name with a folder or blank");
    if (nombre == "." || nombre == "..") fuzz::Roto("a store name that is a folder");
    for (char c : nombre)
      if (c >= 'A' && c <= 'Z') fuzz::Roto("a store name not in lower case");
    ComprobarPeticion(PeticionNube("borra.php", t, nombre + ".zip"));
  }
  return 0;
}
