#pragma once
// The school in memory as an input file of the open-source timetabler
// packaged in Debian as `fet` (`fet-cl --inputfile=X.fet`), so that both
// generators can be timed on one school. Only what that generator needs to
// place the same lessons under the same hard rules is written:
// - the week (days, and periods of an hour, or of half an hour when the
//   timetable uses half hours), subjects, teachers, groups (one students
//   year each) and classrooms (one room per place of a classroom that
//   holds several sessions at once);
// - one activity per teacher of a connection ring with the groups that
//   teacher meets there, the ring's activities starting together;
// - a subject once a day per group, a teacher's daily maximum, prohibited
//   hours of teachers, groups and classrooms, lessons that may not cross
//   a cut, and each lesson's classroom or alternatives.
// Soft conditions (undesired hours, alternation, weighting, gaps) are not
// written; what cannot be said in that file is listed as a warning.

#include <string>
#include <vector>

struct TResumenPar {
  int actividades = 0;
  int restricciones = 0;
  std::vector<std::string> avisos;
};

// The file's text for the school in memory. Builds the sessions from the
// subject lines first (a solution in memory is dropped); empty, with the
// reason in `error`, when they cannot be built.
std::string TextoPar(TResumenPar* resumen, std::string* error);

// TextoPar written to `ruta`; false with the reason in `error`.
bool EscribirArchivoPar(const std::string& ruta, TResumenPar* resumen, std::string* error);
