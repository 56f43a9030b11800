#pragma once
// Classrooms and teachers added in numbered blocks: the list the dialogs
// edit is a scratch copy of the real table (aulatemp.dbf, proftemp.dbf);
// blocks of rows are added to it by prefix and number, and OK writes it back
// into the real table, new rows taking free model slots. No window here.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dbase/Tabla.h"

class TDataMod;

enum class TTipoBloque { Aulas, Profes };

// What the block panel holds (texts in Windows-1252).
struct TBloque {
  std::string nombre;    // name prefix: "Aula" gives Aula 1, Aula 2 ...
  std::string abrev;     // abbreviation prefix: "Au" gives Au01, Au02 ...
  int numero = 5;        // rows in the block; below 1 adds nothing
  std::string edificio;  // classrooms
  int maxAlum = 40;      // classrooms
  std::string depart;    // teachers
};

// The real table and the scratch list of the kind (data module tables).
plat::dbase::TTable& TablaRealBloques(TDataMod& dm, TTipoBloque tipo);
plat::dbase::TTable& TablaListaBloques(TDataMod& dm, TTipoBloque tipo);

// Opening: the list emptied and filled with the rows of the real table in
// its order, up to the capacity. A real table that holds only one row with
// an empty name (the row a new timetable starts with) does not come into
// the list: OK deletes it, Cancel leaves it.
void PrepararListaBloques(TDataMod& dm, TTipoBloque tipo);

// The abbreviation of block row k: the prefix and k in two digits at least.
std::string AbrevBloque(const std::string& prefijo, int k);

// Adds the block to the list: each row takes the lowest k whose
// abbreviation neither the real table nor the list holds. Returns the rows
// added.
int AnadirBloque(TDataMod& dm, TTipoBloque tipo, const TBloque& b);

// The grid's check before a row of the list is posted: the message to show
// (Windows-1252), empty when the row may go. Refused: an empty abbreviation,
// one another row of the list holds, and one of the real table that the row
// did not already have (OK would overwrite that row).
std::string ErrorFilaBloques(TDataMod& dm, TTipoBloque tipo, plat::dbase::TTable& lista);

// OK: every row of the list in abbreviation order into the real table, an
// existing abbreviation updating its row, a new one appended with a free
// model slot. Teachers' departments missing from Depart.dbf are added.
// False with the message when the table is full or no slot is free (the
// rows before that point are written).
bool AceptarBloques(TDataMod& dm, TTipoBloque tipo, std::string* aviso = nullptr);
