/*
 * Keeps the keys typed in the about box in a buffer shared by the whole program, and fetches the
 * centre's texts through plat::TRegistro. VaciarTeclasAcercade must run for each new box, because
 * the count outlives the box and PulsarTeclaAcercade continues from it.
 */
#include "shell/TeclasAcercade.h"

#include <cstring>

#include "platform/ini/Registro.h"
#include "platform/text/Texto.h"
#include "storage/Configuracion.h"

char TeclasAcercade[TamTeclasAcercade] = {};
int32_t NumTeclasAcercade = 0;

namespace {
// "omlín" in Windows-1252.
constexpr char kPalabra[] = "oml\xEDn";
constexpr const char* kRaiz = "HKEY_CURRENT_USER";
}  // namespace

void VaciarTeclasAcercade() {
  std::memset(TeclasAcercade, 0, sizeof TeclasAcercade);
  NumTeclasAcercade = 0;
}

bool PulsarTeclaAcercade(char tecla) {
  // The terminator keeps the last byte.
  if (NumTeclasAcercade < 0 || NumTeclasAcercade >= TamTeclasAcercade - 1) return false;
  TeclasAcercade[NumTeclasAcercade++] = tecla;
  if (std::strcmp(TeclasAcercade, kPalabra) != 0) return false;
  // Only the text is emptied. The count stays at 5, so the next key lands behind a leading zero
  // and the word cannot match again until VaciarTeclasAcercade.
  std::memset(TeclasAcercade, 0, sizeof TeclasAcercade);
  return true;
}

std::string TextoIdVigilarmento(const std::filesystem::path& dirPrograma) {
  const plat::TRegistro r(dirPrograma);
  std::string id;
  // The second key is tried only when the first is missing, not when its value is empty.
  if (r.KeyExists(kRaiz, "\\SOFTWARE\\Qurex19"))
    id = r.ReadString(kRaiz, "\\SOFTWARE\\Qurex19", "IdCentroVG");
  else if (r.KeyExists(kRaiz, "\\SOFTWARE\\Wow6432Node\\Qurex19"))
    id = r.ReadString(kRaiz, "\\SOFTWARE\\Wow6432Node\\Qurex19", "IdCentroVG");
  return "Vigilarmento: " + id;
}

void LeerNombreCentro(const std::filesystem::path& dirPrograma) {
  const plat::TRegistro r(dirPrograma);
  plat::CopiarCampo(NombreCentro, r.ReadString(kRaiz, "\\SOFTWARE\\Morbelan", "NombreCentro"));
}
