#pragma once
// The preference summary tab's table: for the subject lines, groups,
// teachers or classrooms matching the four patterns, per day and hour how
// many half-hour marks permit and how many prohibit a session.

#include <string>
#include <vector>

struct TTablaResumenPref {
  int Columnas = 0, Filas = 0;
  // Cells by row, then column.
  std::vector<std::vector<std::string>> Celdas;
  // The second column of every day is hidden with the half-hour option off.
  std::vector<bool> ColumnaOculta;
};

// `tipo` 1 subject lines, 2 groups, 3 teachers, 4 classrooms (the buttons'
// Tags); patterns Windows-1252, blanks trimmed and cut to 10 characters
// here; `dias` the day names of the settings.
TTablaResumenPref TablaResumenPref(int tipo, const std::string& asig, const std::string& grupo,
                                   const std::string& prof, const std::string& aula,
                                   const std::vector<std::string>& dias);
