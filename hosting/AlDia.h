#pragma once
// The data typed in the data frame brought to the timetable before a
// command reads or writes the timetable (save, print, export, e-mail,
// merge, generation): without it they would see sessions built from data
// the user has changed since.

#include <cstdint>
#include <vector>

#include "storage/Principal.h"

// True when the sessions no longer follow the subject lines in memory (a
// line edited, replaced, deleted or its hours changed since they were
// built). A timetable just opened, or rebuilt since the last change, is
// not out of date.
bool SesionesDesfasadas();

// Posts what is being typed and, when the sessions are then out of date,
// reads and checks the data and rebuilds the sessions as showing the
// timetable does, with its message (sessions that follow the data are left
// alone: nothing is read, checked or flagged as changed); the hand changes recorded stay undoable when their
// lessons are found again. `nuevaDe`, when given, receives for every old
// session the one that continues it (-1 none); empty when nothing was
// rebuilt. False when the command must not go on: a value refused, or the
// data have errors (the user is told; nothing changed).
bool LlevarDatosAlHorario(std::vector<int32_t>* nuevaDe = nullptr);

// The same before a save, which writes the data whether or not they reach
// the timetable: NoSalvar for a value refused where it is typed; ConErrores
// when the data have errors (or the numbering refused the rebuild): the
// model holds the data as typed and the sessions as they stood, still out
// of date, so the next command that brings the data rebuilds them. The
// save says so itself once written; nothing is said here.
TDatosAlSalvar DatosAlHorarioParaSalvar();

// The rebuild alone, for a caller that has already read and checked the
// data (the generation entry).
bool RegenerarDesfasadas(std::vector<int32_t>* nuevaDe = nullptr);

// A mark set since under a placed lesson: the lesson is taken out and listed
// where the generation in use forbids it there, else named (MarcasAlHorario);
// the timetables on show paint it. True when some lesson was concerned.
bool MarcasAlDia();
