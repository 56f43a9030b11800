#pragma once
// Preferences of teachers, groups, classrooms and subject lines in their
// three forms: the text the user types ("Lx(1,3),p(5,6),Alt"), the code of
// at most ten items of four characters [day][kind][first][last] that the
// records store, and the grid of one mark per half hour of the week.
// Strictness of the marks: "." < "p" < "x" < "z".

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/Tipos.h"

constexpr int ItemsPreferencia = 10;
constexpr std::size_t TamCodigoPreferencias = 41;  // 10 items of 4 and a terminator
constexpr std::size_t TamTextoPreferencias = 80;   // the text, terminator included

// Day characters of an item: "A".."G" Monday to Sunday, "1".."9" a number
// of days, "@" every day, "T" the "Alt" item.
constexpr char PREF_TODOS_DIAS = '@';
constexpr char PREF_ALTERNANCIA = 'T';

// Text -> code. `codigo` (41 bytes) is cleared and receives at most ten
// items read from the first 80 characters of `texto`; reading stops at the
// first item it cannot read, keeping those before it. The day letter of
// each item is upper-cased in the text itself.
void TextoAPreferencias(char* codigo, char* texto);
// The same for a text that is not to be touched.
void TextoAPreferencias(char* codigo, std::string_view texto);

// Code -> text, into `texto` of `tam` bytes (cleared first): items separated
// by "," and by "\r\n" before every third slot, breaks items on lines of
// their own, the second window of an either-or pair right after the first.
// An item that does not fit whole is left out with those after it.
void PreferenciasATexto(const char* codigo, char* texto, std::size_t tam = TamTextoPreferencias);

// A bound of a window in half hours as the text shows it: "½", "3½", "4".
std::string TextoMediasHoras(int medias);

// Paints the mark items of a code into a 280-mark grid, later items over
// earlier ones: an item for every day ("@") or for one day within NumDias
// covers positions first .. last - 1 (last at most NumHoras x 2). Items for
// a number of days, "Alt", breaks and either-or windows paint nothing. With
// `conMarcasHorario` 0 the kinds "a", "d" and "o" are left out.
// Returns whether any item painted a cell.
bool AplicarPreferencias(char* rejilla, const char* codigo, int conMarcasHorario);

// Merges `origen` into `destino` over the positions of the week in use.
// Mode 0: the stricter of ".", "p", "x", "z" wins; mode 1: only the marks
// "a", "d" and "o"; mode 2: both ("d" only over ".").
void FundirPreferencias(char* destino, const char* origen, int modo);
// Expands the code on a neutral grid and merges it with FundirPreferencias.
void FundirCodigoPreferencias(char* destino, const char* codigo, int modo);
// Merges into `rejilla` everything that constrains a subject line: for the
// line alone, or for every line of its connection, the line's grid and
// code, then the grids and codes of its resolved teacher, group and
// classroom, then the line's code once more.
void PreferenciasLinea(const TLineaAsig& linea, char* rejilla, int modo);

// How many sessions a classroom holds at once over [primera, primera + n):
// the minimum over its marks, "z" 0, ".", "p", "x", "a", "d", "o" and "1"
// one, "2".."9" their value; 9 for a span without such marks.
int CapacidadAula(const char* marcas, int primera, int n);
