#pragma once
// The data checks. Every finding is a row of the error table errores.dbf
// (TEXTO, TABLA, LINEA, ITEM): LINEA is the 0-based position of the
// offending row in its working table, -1 for a section title or a finding
// that names no row. A row with a position blocks generation (HayErrores).
//
// The checks walk the working tables of the data module for the row
// positions, so they live beside it rather than in the model library.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Appends one row to the error table and raises HayErrores (line >= 0) and
// ErroresAsig (a subject-line row other than its section title). The text
// is Windows-1252 and is cut to the width of TEXTO.
void AnadirError(const char* texto, const char* tabla, int32_t linea, int32_t item);

// Empties the error table, leaves it open and clears HayErrores.
void VaciarTablaErrores();

// The texts of the findings since the table was last emptied that the
// table refused (it could not be opened or written), so that a list of
// the errors can still show them.
const std::vector<std::string>& ErroresFueraDeTabla();

// Removes the section titles written since the table was emptied that have
// nothing under them (a title of level 2 followed by another title or the
// end; one of level 1 followed by no finding before the next of level 1).
// The lists show what was found, not which checks ran.
void QuitarTitulosVacios();

// Entry tables other than the subject lines. They do nothing while the data
// frame is not ready (MarcoDatosListo); ComprobarAsigProf also needs
// UsarProfIndet.
void ComprobarNomAsig();
void ComprobarFilaNomAsig(int32_t i);
void ComprobarConciertos();
void ComprobarFilaConcierto(int32_t i);
void ComprobarAsigProf();
void ComprobarFilaAsigProf(int32_t i);
// kind "Grup", "Prof" or "Aula" (any case); record -1 for all. Returns 1
// when the rows of this kind raised errors. HayErrores keeps what earlier
// checks set.
int32_t ComprobarEntidades(const char* tipo, int32_t registro);
// Overlapping periods of the time frameworks; runs whatever the frame.
void ComprobarMarcosHorarios();

// The subject lines: renumbers them in the order shown, recounts NumLineas
// and checks every line.
void ComprobarAsig();
void ComprobarLinea(int32_t i);

// Why the line checks would report `valor` (Windows-1252) in the field
// `campo` of a subject line, as the user is told it where the value is
// put (Windows-1252); empty when the field can hold it. Names must name a
// subject (an activity), group, teacher, classroom or concert type of the
// model, "*" standing alone for the undetermined teacher; hours lie within
// the week; the type is ' ', 'G' or 'B'. Other fields pass.
std::string ValorRechazadoLinea(std::string_view campo, std::string_view valor);
// The hours of a line: at least a half hour, at most the week's.
std::string HorasRechazadas(std::string_view horas);

// For every subject line of the undetermined teacher whose level and course
// has no teacher-assignment row for its subject, fills a free row; then
// NumAsigProf ends at the last row in use.
void CrearListaProfIndet();

// The gate before organising: empties the error table, runs every check,
// fills the counts of the placement order and, when PreguntarComprobaciones
// is set and the user agrees, adds the warnings. 1 when the data may be
// organised.
int32_t HacerComprobaciones();

// Resolves the names, allocates the work arrays, runs the checks, scores
// and sorts the lines. 1 on success; 0 when the names cannot be resolved,
// an array cannot be allocated or the checks found errors.
int32_t Numerar();

namespace prueba {
// Makes the allocation of summary table `n` (1..3) of the warnings fail.
void FallarResumenComprobaciones(int n);
}  // namespace prueba
