#pragma once
// The export and exchange tables written for the school-management systems
// before the export wizard runs: the export folder (copies of the working
// tables and a solution table) and the exchange folder (the names the
// converter's tables lack, a solution table, the time frameworks and the
// day-and-hour table). Both read the model and the working tables of the
// program folder; neither changes the model.

#include <filesystem>
#include <string>

namespace intercambio {

namespace fs = std::filesystem;

// What an export wrote: tables written or completed, rows appended.
struct TResumenExportar {
  int tablas = 0;
  int filas = 0;
};

// One solution row of session i (placeholders of a connection have none).
struct TFilaSolucion {
  std::string asig, prof, codgrupo, turno, nivel, curso, grupo, aula, tarea, cconcierto;
  int dia = 0;
  double hora = 0;
  double sesiones = 0;
  int nalum = 0;
  char marco = '0';
};
// `mediasHoras`: the half-hour rule for SESIONES, else the whole-hour rule.
// False for a placeholder member of a connection.
bool FilaSolucion(int i, bool mediasHoras, TFilaSolucion& fila);

// The end of a period as HH:MM: `inicio` read as a time of day plus
// `minutos` read as a number of minutes; empty when the start is zero or
// not a time.
std::string HoraHasta(const std::string& inicio, const std::string& minutos);

// The export folder "Export" of the program folder. False with a Spanish
// message naming the table and field when a table was refused.
bool Exportar(const fs::path& dirPrograma, std::string* error, TResumenExportar* resumen = nullptr);
// The exchange folder (created when missing).
bool Exportar2(const fs::path& dirPrograma, std::string* error,
               TResumenExportar* resumen = nullptr);

}  // namespace intercambio
