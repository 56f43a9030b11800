#pragma once
// What the exchange with the school-management systems shares: the
// folders, and the checks a table passes before its rows are trusted. A
// check that fails throws EDatabaseError with a Spanish message that names
// the table and the field.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/dbase/Tabla.h"

namespace intercambio {

namespace fs = std::filesystem;
using plat::dbase::EDatabaseError;
using plat::dbase::TTable;

// The exchange folder, created (mode 0700) when missing; throws when it
// cannot be made.
fs::path CarpetaKtemp(const fs::path& dirPrograma);
// A table file of `carpeta` matched without regard to case; empty when
// there is none.
fs::path TablaExistente(const fs::path& carpeta, std::string_view archivo);
// The same for a table about to be read: something else of its name (a
// folder) is no missing table to skip, and is refused naming it.
fs::path TablaALeer(const fs::path& carpeta, std::string_view archivo);

// What a field must hold.
enum class TClase { Texto, Numero, Logico, Cualquiera };

// Opens `archivo` of `carpeta` on `t` (physical order); a damaged or
// truncated file is refused with the engine's message naming the file.
void AbrirTabla(TTable& t, const fs::path& carpeta, std::string_view archivo);
// The field `campo` of the open table: it must exist, be of `clase` and,
// for text, hold at least `ancho` characters (0: any width).
plat::dbase::TField& Exigir(TTable& t, std::string_view campo, TClase clase, int ancho = 0);
// The same for a field that may be absent: null when it is.
plat::dbase::TField* Opcional(TTable& t, std::string_view campo, TClase clase, int ancho = 0);

// A field's text without its trailing blanks.
std::string Texto(TTable& t, std::string_view campo);

}  // namespace intercambio
