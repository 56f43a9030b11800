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

// Opening: a real table that holds only one row with an empty name (the
// row a new timetable starts with) loses that row at once, through the data
// module's deletion, and Cancel does not bring it back; then the list is
// emptied and filled with the rows of the real table in its order, up to
// the capacity.
void PrepararListaBloques(TDataMod& dm, TTipoBloque tipo);

// The abbreviation of block row k: the prefix and k in two digits at least.
std::string AbrevBloque(const std::string& prefijo, int k);

// The prefix of the block whose rows would not fit their fields (an
// abbreviation with its two digits, a name with a blank and two digits),
// with the most characters it may have; Ninguno when both fit.
enum class TPrefijoBloque { Ninguno, Abrev, Nombre };
TPrefijoBloque PrefijoQueNoCabe(TDataMod& dm, TTipoBloque tipo, const TBloque& b, int* maximo);

// Adds the block to the list: each row takes the lowest k whose
// abbreviation neither the real table nor the list holds. Returns the rows
// added: fewer than asked when the numbers that still fit run out.
int AnadirBloque(TDataMod& dm, TTipoBloque tipo, const TBloque& b);

// The grid's check before a row of the list is posted: the message to show
// (Windows-1252), empty when the row may go. Refused: an empty abbreviation
// and one another row of the list holds (OK would write only the later of
// the two rows and drop the other without a word). An abbreviation of the
// real table is let through: OK updates that row with the list row's values.
std::string ErrorFilaBloques(plat::dbase::TTable& lista);

// A teachers' department, when not blank, added to Depart.dbf unless it is
// there: done each time a row of the teachers' list is posted, with the
// department chosen in the block panel.
void AnotarDepartamento(TDataMod& dm, const std::string& depart);

// OK: every row of the list in abbreviation order into the real table, an
// existing abbreviation updating its row (the n-th row of the list that
// holds it, the n-th row of the table), a new one appended with a free
// model slot. Rows taken out of the list stay in the real table.
// False with the message when the table is full or no slot is free (the
// rows before that point are written).
bool AceptarBloques(TDataMod& dm, TTipoBloque tipo, std::string* aviso = nullptr);
