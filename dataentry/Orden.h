#pragma once
// What the frame's grids share: the sort key of each tab, the title colour
// and the title click that sorts (and on the subject lines switches the
// teacher, group and first-classroom columns between abbreviation and
// number), the Shift range of the row selection and the cell colours. No
// window: the frame applies what these answer.

#include <cstdint>
#include <string>
#include <vector>

#include "dataentry/Nucleo.h"

// The sort key of the tab; null for a tab without one.
std::string* OrdenDePestana(TPestana p);

// The table is one of the two views of asig.dbf.
bool EsTablaLineas(const TTable* t);

// Title colour (Windows value): red for the column the table is sorted by
// (`clave`), black otherwise. On the subject lines the teacher, group and
// first-classroom titles are red for either of their two keys.
inline constexpr uint32_t ColorTituloOrden = 255;
uint32_t ColorTitulo(bool tablaLineas, const std::string& clave, const std::string& campo);

// A title click on a subject-line table: the field to sort by (PROF becomes
// PROFN when the table was sorted by PROF, likewise GRUP and AULA0) and the
// three titles, "~" starting the second line.
struct TTitulosLineas {
  std::string campo;
  std::string prof, grup, aula0;
};
TTitulosLineas TitulosClickLineas(const std::string& campo, const std::string& clave,
                                  bool aulasAlter);
// The three titles as a tab shows them sorted by `orden`: "~(abr)" under
// the column sorted by abbreviation, "~(num)" by number (PROFN ...).
TTitulosLineas TitulosOrdenLineas(const std::string& orden, bool aulasAlter);

// Sorts the current table of tab `p` by `campo`, keeps the key, renumbers,
// empties the error table and reads the table into the model again with
// its check. False when nothing was sorted (no table, the N column, or an
// unknown index).
bool OrdenarPorColumna(TNucleoDatos& n, TPestana p, const std::string& campo);

// Clears MARCA in every row of the current subject-line table; the row
// stays current.
void DesmarcarLineas(TTable& t);

// Shift+click on the row whose N is `n`: the rows to select, from the
// first selected row forward to `n`, or from the last backward to it.
// Empty when nothing is selected.
std::vector<plat::dbase::TBookmark> RangoShift(TTable& t,
                                               std::vector<plat::dbase::TBookmark> seleccion,
                                               long n);

// The colours of a data-frame cell, Windows values; `cambiar` false keeps
// the grid's own.
struct TColoresDatos {
  bool cambiar = false;
  uint32_t fondo = 0;
  uint32_t fuente = 0;
};
inline constexpr uint32_t FondoSeleccion = 0xFF0000;  // blue
inline constexpr uint32_t FuenteSeleccion = 0xFFFFFF;
TColoresDatos ColoresCeldaDatos(const std::string& campo, const std::string& texto,
                                bool seleccionada, bool enfocada);
