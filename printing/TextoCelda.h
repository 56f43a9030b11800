#pragma once
// What a timetable cell says, shared by the printed timetables and the
// solution frames' grids: the text of each cell element code, the hour
// captions of the time frames and the small lookups both need.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Tipos.h"

// Codes of the cell elements, numbered as CodigoElementoCelda numbers them.
enum : int {
  EL_PREF = 1, EL_AS4, EL_AS8, EL_AS40, EL_PR4, EL_PR40, EL_DEP, EL_GR, EL_TUR, EL_NIV, EL_CUR,
  EL_GRU, EL_AU4, EL_AU40, EL_EDIF, EL_CON, EL_HORA, EL_DURA, EL_NAI, EL_DG, EL_HORD
};

// Entities in use of Profes, Grupos or Aulas; 0 for any other array.
int NumEntidades(const TEntidad* e);
// The label of an overview row (Windows-1252): a teacher's name, or his
// code where the name is blank (imported or quickly typed data); the code
// of a group or classroom.
std::string EtiquetaFilaResumen(const TEntidad* entidades, int32_t e);
// A name field as a cell prints it (Windows-1252, as the field holds it):
// the name, or the code where the name is blank, so that a
// lesson of a school typed without names does not print as an empty cell.
std::string NombreOCodigo(std::string_view nombre, std::string_view codigo);
// A real member of a ring (not a placeholder).
bool SesionReal(const TSesion& s);
// The ring of s, starting with its member of the smallest index; bounded
// so that a damaged ring cannot loop for ever. Empty for an invalid s.
std::vector<int32_t> AnilloDesdeMenor(int32_t s);
// A decimal number at the start of a text (leading blanks skipped); 0 none.
int LeerEnteroTexto(std::string_view t);
// The caption of framework n, position q: its own text, else its start
// and end times "hh:mm-hh:mm".
std::string TextoHoraMarco(int n, int q);
// The span of framework n from position `desde` to position `hasta` (the
// start of the last period taken): the first period's start and the last
// one's end ("09:00-11:00"), or the two captions joined by "-" where they
// are no clock span; the caption alone for one period.
std::string TextoTramoMarco(int n, int desde, int hasta);
// The minutes of clock time that one cell of a layout stands for: the
// usual length of framework 0's periods (halves with half hours; the most
// frequent, the shorter on a tie), at most an hour (half an hour). A cell
// drawn for 55 minutes as 55/60 of itself would cut its last line and the
// right end of its codes.
int32_t MinutosCelda();
// `minutos` at `porMinuto` pixels a minute, truncated as the layouts
// truncate, except that a product a rounding error leaves just below a
// whole pixel (55 x 96/55) counts as that pixel.
inline int32_t PixelesDeMinutos(double porMinuto, double minutos) {
  return static_cast<int32_t>(minutos * porMinuto + 1e-3);
}

// Where an element is written.
struct TContextoElemento {
  int Dia = 0;
  int Linea = 0;  // cell line, 0 the first
  int Pos = 0;    // half-hour position of the day
  // A teacher's timetable whose model gathers the groups on one line.
  bool Acumular = false;
  // The 280 availability marks of the entity shown (null: none).
  const char* Marcas = nullptr;
  // Framework whose day-hour code "HorD" writes.
  int MarcoHorD = 0;
  // Minutes of "Dura"; unset writes nothing.
  std::function<int32_t()> Duracion;
};

// The text (Windows-1252) of element `codigo` for session `sesion` (a valid
// index) in that place; empty for codes that write nothing there.
std::string TextoElementoCelda(int codigo, int32_t sesion, const TContextoElemento& c);
