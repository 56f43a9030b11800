#pragma once
// The text a timetable copy leaves on the clipboard: cells separated by
// tabs, lines ended by a line feed, the elements of the cell layout model
// at fixed widths, so that pasting into a word processor or a spreadsheet
// gives a table. Single timetables may be framed by the marker lines
// "KINICIO" and "KFIN" for a word-processor macro. No Qt here; the texts
// are Windows-1252.

#include <cstdint>
#include <string>
#include <vector>

#include "model/Tipos.h"
#include "storage/Celda.h"

struct TOpcionesClip {
  bool SoloActual = false;   // only the timetable the frame shows
  int32_t Desde = 0, Hasta = 0;  // running numbers; both 1 or more to count
  std::string Lista;         // ",A,B," or empty
  std::string Depart;        // teachers of this department only; empty for all
  bool Marcas = true, Ident = false, Dias = false, Horas = false;
  std::string AbrevActual;   // the frame's timetable; empty when none
};

// Cell line l of session s (a session at the cell of entity e of kind
// `tipo`, day d, half-hour position p) in text `texto`: 1 when the line
// has one, else 0 (the caller then writes a single TAB).
int TextoCeldaPortapapeles(int tipo, int32_t e, const TModeloCelda& m, int32_t s, int l, int d,
                           int p, std::string& texto);

// The text of one cell line (ending in TAB): the session's, or the free
// text's line, or a lone TAB.
std::string TextoCeldaClip(int tipo, int32_t e, const TModeloCelda& m, int d, int p, int l);

// The whole copy of kind 1..6 over the entities `orden` (indices of the
// kind's array in the data grid's order; deleted ones are skipped): single
// timetables for kinds 1..3, overview rows for 4..6. Empty for any other
// kind.
std::string TextoPortapapeles(int tipo, const std::vector<int32_t>& orden, const TModeloCelda& m,
                              const TOpcionesClip& o);
