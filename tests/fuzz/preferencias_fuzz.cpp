// Preference texts and codes: a text typed by the user becomes a code, a
// code read from a file becomes a text and marks on the week's grid.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "model/K.h"
#include "model/Preferencias.h"
#include "tests/fuzz/Comun.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Ui();
  if (ReservarMemoria() != 1) fuzz::Roto("the model could not be allocated");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* d, std::size_t n) {
  if (n < 2) return 0;
  // The week: 1 to 7 days of 1 to 14 hours.
  NumDias = 1 + d[0] % 7;
  NumHoras = 1 + d[1] % 14;
  const std::string_view entrada(reinterpret_cast<const char*>(d + 2), n - 2);

  // As a text the user typed.
  std::string texto(entrada);
  texto.resize(std::max<std::size_t>(texto.size(), TamTextoPreferencias), '\0');
  texto.push_back('\0');
  char codigo[TamCodigoPreferencias];
  TextoAPreferencias(codigo, texto.data());
  if (std::memchr(codigo, '\0', sizeof codigo) == nullptr) fuzz::Roto("unterminated code");
  char vuelta[TamTextoPreferencias];
  PreferenciasATexto(codigo, vuelta);
  if (std::memchr(vuelta, '\0', sizeof vuelta) == nullptr) fuzz::Roto("unterminated text");
  char rejilla[PosicionesSemana];
  for (int modo = 0; modo < 2; ++modo) {
    std::memset(rejilla, '.', sizeof rejilla);
    AplicarPreferencias(rejilla, codigo, modo);
  }

  // As a code stored in a file: any 40 bytes.
  char crudo[TamCodigoPreferencias] = {};
  std::memcpy(crudo, entrada.data(), std::min(entrada.size(), sizeof crudo - 1));
  PreferenciasATexto(crudo, vuelta);
  PreferenciasATexto(crudo, vuelta, 9);
  for (int modo = 0; modo < 3; ++modo) {
    std::memset(rejilla, '.', sizeof rejilla);
    AplicarPreferencias(rejilla, crudo, modo & 1);
    char destino[PosicionesSemana];
    std::memcpy(destino, entrada.size() >= sizeof destino ? entrada.data() : rejilla,
                sizeof destino);
    FundirPreferencias(destino, rejilla, modo);
    FundirCodigoPreferencias(destino, crudo, modo);
  }
  for (std::size_t i = 0; i + 1 < entrada.size() && i < 8; ++i)
    (void)TextoMediasHoras(static_cast<signed char>(entrada[i]));
  (void)CapacidadAula(rejilla, d[0] % PosicionesSemana, d[1] % 20);
  return 0;
}
