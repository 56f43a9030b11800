#pragma once
// Where an error row of the checks leads: the tab that edits its table,
// the record the row names and the column of the field its message is
// about; and the height the error pane keeps while errors exist.

#include <cstdint>
#include <string>
#include <string_view>

#include "dataentry/Nucleo.h"

struct TDestinoError {
  // The tab to show; Ninguna for an unknown table (and the empty TABLA of
  // the time-framework heading).
  TPestana pestana = TPestana::Ninguna;
  // The time frameworks have no tab: their dialog opens instead.
  bool marcos = false;
  // The field whose column is selected; empty: the column stays.
  std::string campo;
};

// TABLA is compared exactly; ITEM is the check's field number.
TDestinoError DestinoError(std::string_view tabla, int32_t item);

// The table of the tab that edits TABLA; null when none.
plat::dbase::TTable* TablaDeError(std::string_view tabla);

// The ID of the record an error row names, inverting the row numbers the
// check took from its table (FilaNomAsig, FilaProf ... and the lines' N);
// -1 for a heading row or when no record has that position.
int32_t IdDeError(std::string_view tabla, int32_t linea);

// Puts `t` on the error's record: the row whose ID is `id` when it is in
// view, else the record LINEA places from the first (a heading row stays
// on the first, a LINEA past the end on the last). False when the table is
// closed or empty.
bool IrARegistroError(plat::dbase::TTable& t, int32_t id, int32_t linea);

// The position of the error splitter (height of the upper pane) after a
// resize of a frame `alto` high: with errors, a pane under 50 pixels grows
// to 150; without, the list is hidden. `splitter` is a resize of the
// splitter itself, which leaves a frame without errors alone.
int PosicionSplitErrores(int posicion, int alto, bool errores, bool splitter);

// Why generation is refused, for the hint of a greyed generation command:
// the first findings of the error table (at most `cuantos`), each after its
// section title, and where to correct them (Windows-1252). Empty when the
// table holds no finding.
std::string MotivoSinGenerar(int cuantos = 3);
