#pragma once
// What the start-up finds in the program folder and tells the user: another
// copy of the program holding it, and the parts that were missing or
// damaged and have been put back.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/Archivos.h"
#include "platform/files/Bloqueo.h"

namespace fs = std::filesystem;

// The message for a program folder another copy holds (Windows-1252),
// naming the holder when the lock file does.
std::string TextoCarpetaOcupada(const fs::path& dirPrograma, const plat::TTitularBloqueo& titular);

// The message for a program folder the start could not prepare
// (Windows-1252): the folder, what in it could not be made and why, and
// that the program closes, leaving the folder as it was.
std::string TextoCarpetaNoPreparada(const fs::path& dirPrograma, const plat::TFalloPreparar& fallo);

// What the start-up put back in the program folder.
struct TRepuestos {
  // Files and folders of the installation copied in (relative paths).
  std::vector<fs::path> copiados;
  // Reference copies of the working tables made again, empty, in DBRefer.
  std::vector<std::string> referencias;
  // plantillas/general made again with the template the program ships.
  bool plantilla = false;
  // Morbelan.ini could not be read as the program's INI file: why (UTF-8),
  // where it was put aside, or why it could not be (UTF-8).
  std::string iniMotivo;
  fs::path iniAparte;
  std::string iniFallo;
  bool Vacio() const { return copiados.empty() && referencias.empty() && !plantilla && iniMotivo.empty(); }
};

// A folder with nothing in it, or none: the program has never used it.
bool CarpetaVacia(const fs::path& dir);

// Morbelan.ini, when it holds a byte that is no text, a line that is
// neither a section nor a value, or cannot be read at all, is put aside
// beside itself as "Morbelan.ini.dañado" ("Morbelan.ini.dañado2"... beside
// those set aside before: nothing lost) and the program starts with a new
// one; `r` records it.
void RevisarIniPrograma(const fs::path& dirPrograma, TRepuestos& r);

// Makes again what the program makes itself and is missing: the reference
// copies of the working tables and the template folders; `r` records what.
// False with the first error when a part could not be made.
bool CompletarCarpetaPrograma(const fs::path& dirPrograma, TRepuestos& r, std::string* error = nullptr);

// One message of everything `r` records (Windows-1252); empty when nothing.
std::string TextoRepuestos(const fs::path& dirPrograma, const TRepuestos& r);
