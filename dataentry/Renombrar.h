#pragma once
// A renamed subject name, teacher, group or classroom carried into every
// subject line, teacher assignment and department line that names it, so
// that no line loses what it referred to when the abbreviation changes.

#include <cstdint>
#include <string_view>

enum class TTipoNombre { NomAsig, Prof, Grup, Aula };

struct TCambiosRenombre {
  bool lineas = false;     // subject lines rewritten in the model
  bool asigProf = false;   // teacher assignments
  bool depart = false;     // department lines
};

// Writes the abbreviation the model now holds for slot `n` of `tipo` where
// the lines held `viejo`: subject and activity (also by its text, as the
// resolution leaves activities alone) of the lines and the
// subject of assignments and department lines whose resolved subject is n;
// teacher of lines, of the ten assignment and department positions whose
// resolved teacher is n; group of lines resolved to n; every classroom
// position of a line that reads `viejo` (a line with several classrooms
// resolves to none of them, so the text decides). Nothing changes when
// `viejo` is empty or equal to the new abbreviation, nor when the new one
// is empty (the lines keep a name rather than lose it).
TCambiosRenombre RenombrarEnModelo(TTipoNombre tipo, int32_t n, std::string_view viejo);
