#pragma once
// The conditions of the subject-line filter dialog and how a field's text
// is judged by them. No Qt: the dialog only edits these records.
//
// A value is one or more terms joined by the words "or" and "and" ("and"
// binds first); the term "null" stands for an empty field; "%" inside a
// term stands for any run of characters. The match type says where a term
// must stand in the field: the whole field, its start, or anywhere. A
// range keeps the fields between its two ends (an empty end is open);
// numbers are compared as numbers.

#include <string>
#include <string_view>
#include <vector>

namespace plat::dbase {
class TTable;
}

enum class TTipoCoincidencia { Exacta, Comienzo, Cualquiera };

struct TCondicionFiltro {
  std::string campo;
  std::string valor;  // Windows-1252, as typed
  TTipoCoincidencia tipo = TTipoCoincidencia::Comienzo;
  bool mayusculas = false;  // case-sensitive
  bool porRango = false;
  std::string minimo, maximo;  // the range's ends, Windows-1252
  std::string etiqueta;        // the field's label as the dialog showed it
};

// True when the condition asks something (a value, or an end of its range).
bool CondicionConCriterio(const TCondicionFiltro& c);

// Why the condition cannot be used, in Spanish (Windows-1252), or empty
// when it can: a word "or"/"and" without a term on one side, a range whose
// start lies after its end.
std::string ErrorCondicion(const TCondicionFiltro& c);

// Whether a field holding `texto` (trailing blanks are not part of it)
// passes the condition. A condition without criterion passes everything;
// one with an error passes nothing.
bool CumpleCondicion(const TCondicionFiltro& c, std::string_view texto);

// Puts the conditions on the table as its filter (every one must hold);
// without any condition the table is shown whole. Conditions naming a field
// the table lacks are left out.
void AplicarCondicionesFiltro(plat::dbase::TTable& t, const std::vector<TCondicionFiltro>& c);
