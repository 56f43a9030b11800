#pragma once
// The subject timetable sheet: every placed session of one subject laid out
// in a week grid, one row per shown half-hour position of the day and one
// memo per day, written to horarioasig.dbf in the program folder; the
// subject timetable report (printing/HorarioPorAsig) prints it.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/Tipos.h"

inline constexpr const char* TablaHorarioAsig = "horarioasig.dbf";

// The subject a text typed in the dialog names: its exact, case-sensitive
// abbreviation. NINGUNO when the text is empty, longer than an abbreviation
// (it cannot name one) or names no subject.
int32_t AsigDeTexto(std::u16string_view texto);

// One entry of a cell (Windows-1252, without its line break): the teacher's
// full name, then " (group-classroom)", " (group)" or " (classroom)" as far
// as they are known. Each is the session's assigned one, else its own, else
// for an undetermined teacher or classroom the resolved one.
std::string EntradaHorarioAsig(const TSesion& s);

// What the sheet hands to the report.
struct THorarioAsig {
  int32_t Asig = NINGUNO;
  std::string NombreAsignatura;  // Windows-1252
  int32_t MaxEntradasCelda = 0;  // the most entries any one cell received
  int32_t Filas = 0;
};

// Writes horarioasig.dbf of the database `baseDatos` for the subject `asig`,
// replacing the table of the run before, and fills `r`. A table that cannot
// be written throws plat::dbase::EDatabaseError before anything is replaced.
void CrearHorarioAsig(int32_t asig, THorarioAsig& r, const std::string& baseDatos = "Talvex");

enum class TResultadoHorarioAsig {
  SinTexto,       // nothing chosen: nothing done
  Desconocida,    // the text names no subject (said to the user)
  NoEscrita,      // the table or the report could not be made (said to the user)
  Mostrado,       // the report was previewed
};

// The dialog's OK: the subject named by the text, its sheet written and the
// report previewed; `r` keeps what the report was given.
TResultadoHorarioAsig ImprimirHorarioAsig(std::u16string_view texto, THorarioAsig& r);
