#pragma once
// Curriculum templates: one folder per template under plantillas/ of the
// program folder, each with its subject names, levels and courses, and the
// subjects of each course. Listing, naming, creating and opening them, and
// the renumbering the templates window does; no window here.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dbase/Tabla.h"

class TDataMod;
namespace fs = std::filesystem;

// plantillas/ of the program folder (found without regard to case).
fs::path CarpetaPlantillas(const fs::path& dirPrograma);

// plantillas/ with its blank set of template tables and plantillas/general,
// each created when missing. False with the first error (Windows-1252).
bool PrepararPlantillas(const fs::path& dirPrograma, std::string* error = nullptr);

// The templates offered: the sub-folders of plantillas/ that are real
// folders (no links), not hidden (no leading dot) and writable, by name
// without regard to case. Names in UTF-8, as the file system gives them.
std::vector<std::string> ListarPlantillas(const fs::path& dirPrograma);

// The entry of `lista` equal to `nombre` without regard to case; -1 when none.
int BuscarPlantilla(const std::vector<std::string>& lista, const std::string& nombre);
// The entry of `lista` equal to `nombre` without regard to case; else 0;
// -1 for an empty list.
int ElegirPlantilla(const std::vector<std::string>& lista, const std::string& nombre);

// Longest template name: the setting that remembers it holds 40 characters.
inline constexpr std::size_t MaxNombrePlantilla = 40;

// Why `nombre` (UTF-8) cannot name a template, as the message to show
// (Windows-1252); empty when it can. Refused: empty, longer than 40
// characters, characters Windows-1252 lacks or control characters, a path
// separator, a leading dot (a hidden folder would never be listed) and "..".
std::string ErrorNombrePlantilla(const std::string& nombre);

// Creates the template `nombre` (UTF-8): its folder, then every *.dbf and
// *.mdx of plantillas/ that the folder lacks (existing files are kept).
// False with the message to show when the name is refused, the folder
// cannot be made or a copy fails (the copies that can be made are made).
bool CrearPlantilla(const fs::path& dirPrograma, const std::string& nombre,
                    std::string* error = nullptr);

// Points the template database TalvexPl at plantillas/`nombre` and opens
// the five template tables on it (a table the folder lacks is created
// empty first). False with the message when it cannot be opened; the
// tables are then closed.
bool AbrirPlantilla(TDataMod& dm, const std::string& nombre, std::string* error = nullptr);
// Closes the five template tables.
void CerrarTablasPlantilla(TDataMod& dm);

// PlantillaElegida from a name (UTF-8) and back.
void GuardarPlantillaElegida(const std::string& nombre);
std::string PlantillaElegidaUtf8();

// The subjects of one course: TablaAsigCurPl filtered on the course's key
// and ordered by N.
void FiltrarCursoPlantilla(plat::dbase::TTable& asigCur, const std::string& nivcur);

// Makes the course of key `nivcur` current in the levels and courses
// table; false (the cursor left where it was) when there is none.
bool IrACurso(plat::dbase::TTable& nivCur, const std::string& nivcur);

// N = 1, 2, 3 ... over the rows the table shows, in order of N (equal N in
// their stored order); the table ends ordered by N on the row it was on.
void RenumerarPlantilla(plat::dbase::TTable& t);

// A typed double quote becomes the half sign (Windows-1252 0xBD).
char32_t TeclaMedio(char32_t c);
