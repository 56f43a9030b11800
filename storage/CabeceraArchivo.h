#pragma once
// The integers of a timetable file's header, by position (0-based), as the
// file lays them; the reader and the merging loader share them.

enum : int {
  H_DIAS = 0,
  H_HORAS,
  H_NOMASIG,
  H_GRUPOS,
  H_PROFES,
  H_AULAS,
  H_LINEAS,
  H_ASIGPROF,
  H_ULTIMASESION,
  H_TEXTOS,
  H_CORTE1,
  H_MAXHORAS = H_CORTE1 + 6,
  H_MINHORAS,
  H_MEDIAS,
  H_ENMITAD,
  H_PRGRAS,
  H_PROFINDET,
  H_AULAINDET,
  H_CONEXFLEX,
  H_MACROS,
  H_EMPAQUETADAS,
  H_DEPART,
  H_CONCIERTOS,
};
