#pragma once
// The reset of the working tables from their empty reference copies, the
// exchange folder Import, the subject-line table and the file copy the
// shell and the exchanges share.

#include <filesystem>
#include <string>

class TDataMod;

namespace fs = std::filesystem;

// Closes every table of the module, creates the reference copies that are
// missing in DBRefer, copies every DBRefer .dbf and .mdx over the program
// folder's working copy (a working table whose reference copy cannot be
// made is made empty from its layout), then prepares Import: the five main
// tables when missing there and an "Asig" table in the exchange layout (an
// "Asig" that holds rows is kept, whatever its layout: nothing waiting to
// be imported is lost). The working tables stay closed until the data
// frame fills them again. Returns false (with the first
// error) when a copy or a table could not be written; the rest of the reset
// is still done. Working tables that cannot be written are kept in memory
// by the table engine: reset all the same, and reported here.
bool ReiniciarTablas(TDataMod& dm, const fs::path& dirPrograma, std::string* error = nullptr);

// What the user is told, once, when working tables of the program folder
// are kept in memory because their files cannot be written
// (Windows-1252); empty when none is.
std::string TextoTablasEnMemoria(const fs::path& dirPrograma);

// Recreates asig.dbf empty in the program folder with its thirty fields and
// twenty tags, and leaves it closed. Throws plat::dbase::EDatabaseError when
// it cannot (for instance, while a table object has it open); the old file
// is then left whole.
void CrearTablaAsig(const fs::path& dirPrograma);

// Copies `origen` onto `destino` (destination first), byte for byte. The
// destination is replaced whole or not at all. Returns 1 when copied, 0
// when the source cannot be read or the destination cannot be written.
int CopiarArchivo(const fs::path& destino, const fs::path& origen, std::string* error = nullptr);
