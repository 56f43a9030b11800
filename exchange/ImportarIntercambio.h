#pragma once
// The imports of the tables the school-management systems leave: the name
// tables and the subject lines, concert types and days and hours of the
// exchange folder, the group organiser's tables, and the older tables of
// the folder Import. Each source table is checked whole (fields, types,
// values, capacity) by the Comprobar functions before anything is written;
// the Importar functions then write the working tables of the program
// folder (and, for the exchange folder, the time settings of the model).
// Every refusal is an EDatabaseError whose Spanish message names the table
// and the field. A table that is not there is skipped.

#include <filesystem>

namespace intercambio {

namespace fs = std::filesystem;

// What an import read.
struct TResumenImportar {
  int nombres = 0, grupos = 0, profes = 0, aulas = 0, lineas = 0, conciertos = 0;
  bool dosMarcos = false;  // the days and hours name two frameworks
};

// AsigNomt, GRUPOST, proft and AULAT of the exchange folder into the working
// tables NOMASG, GRUP, PROF and AULA.
void ComprobarNombres(const fs::path& dirPrograma);
void ImportarNombres(const fs::path& dirPrograma, TResumenImportar& r);

// The exchange folder: the names, ASIGT into ASIG, ORIGENES_C into
// CONCIERTO, and DIASHORAST into the day names, the hours per day and the
// period texts of the two frameworks (MediasHoras is cleared).
void ComprobarGestion(const fs::path& dirPrograma);
void ImportarGestion(const fs::path& dirPrograma, TResumenImportar& r);

// The group organiser: the names, then the subject lines built from
// TIPGRUP, CONEX, GRUPOST and ASIGCURT; NumDias decides how the hours are
// split into sessions. CONEX gets its connection numbers.
void ComprobarGrupos(const fs::path& dirPrograma);
void ImportarGrupos(const fs::path& dirPrograma, TResumenImportar& r);

// The older tables of the folder Import: ASIG, NOMASG, GRUP, PROF, AULA.
// Tables in the program's own layout (its export) are read too: the first
// classroom from AULA0, and what they carry besides (the other classrooms,
// activity, pupils, concert type, hours of half hours, distributions of up
// to 28 sessions; weighting, colours, level and course; tutor and
// framework; e-mail). The preference codes and permitted-hours marks (PREF,
// CUAD1, CUAD2), which the data frame does not read from its tables, go
// straight to the model's records the rows are read into (slot = row), laid
// out in the week of the general parameters: marks written for another
// week are refused.
void ComprobarAntiguas(const fs::path& dirPrograma);
void ImportarAntiguas(const fs::path& dirPrograma, TResumenImportar& r);

// The folder the import routine `rutina` reads (0 the exchange folder, 1 the
// older tables, 2 the group organiser).
fs::path CarpetaDeImportacion(const fs::path& dirPrograma, int rutina);
// True when a table the routine reads holds at least one row: without one
// there is nothing to import. Throws EDatabaseError for a table that
// cannot be read.
bool HayQueImportar(const fs::path& dirPrograma, int rutina);

}  // namespace intercambio
