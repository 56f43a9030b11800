#pragma once
// How much teaching an entity has against how much time it is allowed, in
// half hours: permitted positions of a mark grid, class hours of groups,
// teachers and classrooms (a connection counted once, column by column), and
// the per-hour summary of permitted and prohibited marks.

#include <cstdint>

#include "model/Tipos.h"

// Kinds of HorasClase.
constexpr int CLASE_GRUPO = 1;
constexpr int CLASE_PROF = 2;
constexpr int CLASE_AULA = 3;

// Kinds of ResumenPreferencias.
constexpr int RESUMEN_LINEAS = 0;
constexpr int RESUMEN_GRUPOS = 1;
constexpr int RESUMEN_PROFES = 2;
constexpr int RESUMEN_AULAS = 3;

// One hour of the summary: permitted and prohibited marks of its first and
// of its second half.
struct TResumenHora {
  int32_t Permitidas1;
  int32_t Prohibidas1;
  int32_t Permitidas2;
  int32_t Prohibidas2;
};
// Entries of a summary table: entry (day d, hour j) is d * NumHoras + j.
constexpr int MaxResumenHoras = MaxDias * MaxHoras;

// Permitted half hours of a 280-mark grid over the week in use: ".", "p",
// "o", "a", "d" count 1, a classroom digit its value. With a preference code
// (null for none) the code is merged in first and every item for a number of
// days takes away its window on that many days, less the "x"/"z" already
// there.
int32_t ContarHuecosPermitidos(const char* rejilla, const char* codigo);

// Class half hours of group, teacher or classroom `indice` (kinds above);
// 0 for another kind or an index outside the array.
int32_t HorasClase(int tipo, int32_t indice);
int32_t HorasClaseGrupo(int32_t g);
// Includes the teacher-assignment load of the teacher's abbreviation.
int32_t HorasClaseProf(int32_t p);
int32_t HorasClaseAula(int32_t a);

// Half hours of the undetermined-teacher line of `asig` for the first group
// of that level and course that has one; 0 when none.
double HorasAsigNivelCurso(const char* asig, const char* nivel, const char* curso);

// Weighted load of group g: sum of weighting x hours over its lines (a
// connection once) divided by its class half hours, plus 1; 1 when it has
// no class hours.
int32_t HorasPonderadasGrupo(int32_t g, int32_t horasClase);

// Fills `tabla` (NumDias x NumHoras entries) with the permitted and
// prohibited marks of every subject line (kind RESUMEN_LINEAS) or entity
// whose texts match the "*" patterns (case sensitive).
void ResumenPreferencias(const char* asig, const char* grupo, const char* prof, const char* aula,
                         int tipo, TResumenHora* tabla);
// Adds a grid's marks to the table.
void SumarPreferencias(const char* rejilla, TResumenHora* tabla);
// The grid of subject line `linea` for the summary: the permitted-hours
// grids of its resolved teacher, group and classroom and its code, or those
// of every line of its connection. `hechas` (MaxLineas marks, or null)
// receives the lines summarised with it.
void PreferenciasResumen(int32_t linea, const char* grupo, const char* prof, const char* aula,
                         char* rejilla, uint8_t* hechas = nullptr);
