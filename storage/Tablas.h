#pragma once
// The layouts of the working tables: fields, sizes and index tags of every
// table file the data module works on, and the creation of missing tables
// from them (the installation ships no table files).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbase/Dbf.h"

namespace fs = std::filesystem;

// Which database a table file lives in.
enum class TBaseTabla { Programa, Plantilla };

// One table file: its name as created, its fields and its index tags.
struct TDefTabla {
  std::string archivo;  // "prof.dbf"
  TBaseTabla base = TBaseTabla::Programa;
  std::vector<plat::dbase::TFieldDef> campos;
  std::vector<plat::dbase::TIndexDef> indices;
};

// Every table file of the program folder (the working tables, whose empty
// copies live in DBRefer) and of a template folder.
const std::vector<TDefTabla>& DefinicionesTablas();
// The definition of a file, matched without regard to case ("ASIG.DBF");
// null when the file is not one of ours.
const TDefTabla* DefinicionTabla(std::string_view archivo);

// The subject-line table asig.dbf: thirty fields, twenty tags.
TDefTabla DefinicionAsig();
// The table "Asig" of the Import folder in the exchange layout (TIPOCON).
TDefTabla DefinicionAsigIntercambio();

// The incidences of the last generation run, "Inciden.dbf" (NASIG, TEXTO;
// tag NASIG): not a working table, created in the program folder when the
// generator first needs it.
TDefTabla DefinicionInciden();

// The temporary tables of the time frameworks that the general parameters
// create afresh in the program folder (not working tables: no reference
// copy): "horatN.dbf" (N, TEXTO, HORA, DURA) and "diashorasN.dbf" (N and
// one column per day, LUNES .. DOMINGO).
TDefTabla DefinicionHorat(const char* archivo);
TDefTabla DefinicionDiasHoras(const char* archivo);

// Creates `def` empty in `carpeta` (replacing a table of that name).
// Throws plat::dbase::EDatabaseError when it cannot be written.
void CrearTabla(const fs::path& carpeta, const TDefTabla& def);

// Creates in `carpeta` every table of `base` that is missing there. Returns
// false with the first error when one could not be created; the others are
// still created. `creadas` gets the file names of those created.
bool CrearTablasQueFaltan(const fs::path& carpeta, TBaseTabla base, std::string* error = nullptr,
                          std::vector<std::string>* creadas = nullptr);

// The reference copies: DirPrograma/DBRefer, created with its empty tables
// when they are missing.
fs::path CarpetaReferencia(const fs::path& dirPrograma);
bool CrearTablasReferencia(const fs::path& dirPrograma, std::string* error = nullptr,
                           std::vector<std::string>* creadas = nullptr);

// plantillas/ of the program folder with its blank set of template tables,
// and the template plantillas/general, each created when missing. False
// with the first error.
// A general folder made here receives the template the program ships;
// `general` is then set.
bool CrearCarpetasPlantillas(const fs::path& dirPrograma, std::string* error = nullptr,
                             bool* general = nullptr);

// Makes `carpeta` and the folders above it when missing; false with the
// message when it cannot.
bool CrearCarpeta(const fs::path& carpeta, std::string* error = nullptr);

// Fills the empty template tables of `carpeta` with the subjects and
// courses of a secondary school (ESO 1 to 4, Bachillerato 1 and 2); tables
// that already hold rows are left alone. False with the message when a
// table cannot be opened or written.
bool EscribirPlantillaSecundaria(const fs::path& carpeta, std::string* error = nullptr);
