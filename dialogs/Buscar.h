#pragma once
// Find and replace in a column of a working table: the match of one cell,
// the next matching row towards the end or the beginning (no wrap-around),
// the replacement of the current row and of every following match. No
// window: the find window runs these on the data frame's current table.

#include <string>
#include <string_view>

#include "platform/dbase/Tabla.h"

struct TOpcionesBuscar {
  std::string texto;            // Windows-1252
  bool mayoMin = true;          // upper and lower case match each other
  bool palabraCompleta = false; // the whole cell must equal the text
  bool haciaAtras = false;      // towards the beginning of the table
};

// A cell value (Windows-1252, trailing blanks ignored) matches the text.
// An empty text occurs nowhere: it matches only an empty cell, and only with
// the whole-cell option.
bool Coincide(std::string_view valor, std::string_view texto, bool mayoMin, bool palabraCompleta);

// From the row after the cursor's (before it when searching backwards) the
// first row whose `campo` matches becomes current. Without a match the
// cursor ends on the last row (the first backwards) and false comes back.
// The row the search starts on is not tested.
bool BuscarSiguiente(plat::dbase::TTable& t, std::string_view campo, const TOpcionesBuscar& o);

// The current row's `campo` becomes `reemplazo` and is posted, whatever the
// cell held: the row is the one the user stands on. False when there is no
// row or the table refused the value (nothing written then).
bool Reemplazar(plat::dbase::TTable& t, std::string_view campo, const std::string& reemplazo);

// Every row of the table (in its order, filter and range) whose `campo`
// matches gets `reemplazo`, each once, even when the replacement still
// matches or moves the row in the table's order; where the cursor stands
// and the direction do not matter. The cursor ends on the last row
// replaced (where it stood when none matched). Answers how many were
// replaced; a row the table refuses ends the command, the rows before it
// replaced, with the table's reason in `error` (UTF-8).
int ReemplazarTodo(plat::dbase::TTable& t, std::string_view campo, const TOpcionesBuscar& o,
                   const std::string& reemplazo, std::string* error = nullptr);

// Why `valor` (Windows-1252) cannot go into `campo` of `t`: its mask, its
// width or the validation of its presentation; the text the user is told
// (Windows-1252), empty when it can.
std::string RechazoValor(plat::dbase::TTable& t, std::string_view campo, const std::string& valor);
