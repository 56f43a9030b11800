#pragma once
// What the line grids complete as the cursor leaves a cell: a new row's
// placeholder subject becomes the mark of a row without subject, and an
// hours value without sessions gets a default distribution.

#include <functional>
#include <string>
#include <string_view>

#include "platform/dbase/Tabla.h"

// The default session text (Windows-1252) for an hours text: up to 14
// hours one-hour sessions ("4" 1111, "2½" 11½), up to 28 two-hour sessions
// with a last 1, ½ or 1½ for what is left ("16" eight 2s, "14½" seven 2s
// and ½), more than 28 nothing.
std::string SesionesPorDefecto(std::string_view horas);

enum class TCompletado { Nada, SinAsignatura, Sesiones };

// The current row of a subject-line, teacher-assignment or department
// table as the cursor leaves a cell: ASIG "." becomes "-" (and nothing
// else happens on that move) unless `entrada`, the cursor having just come
// into the row from another; otherwise, when the table has NHORAS and SESI,
// an hours value with empty sessions gets the default sessions. The row is
// left in editing unless `postear`. Nothing changes while the frame writes
// tables itself.
TCompletado CompletarFila(plat::dbase::TTable& t, bool postear, bool entrada = false);

// The row of a subject-line table about to be posted: when it is new or its
// hours or sessions were changed in this edit, an hours value with empty
// sessions gets the default sessions, however the row is being left (a move
// to another row, Enter, a tab change, a command). True when it wrote them.
// Nothing changes while the frame writes tables itself.
bool CompletarSesionesAlPostear(plat::dbase::TTable& t);

// A new subject line nobody typed into (the row Down or Insert started) is
// given up, as the grid gives it up when it is left: a tab commit, a filter
// or a command must not store an empty line. True when it was.
bool DejarLineaIntacta(plat::dbase::TTable& t);

// The department lines' cell change: under the frame's own writing guard,
// a row holding changes has the department's totals recomputed
// (`totales`); "." becomes "-" and is posted; default sessions are posted
// and the row goes back into editing.
TCompletado CompletarFilaDepart(plat::dbase::TTable& t, const std::function<void()>& totales);
