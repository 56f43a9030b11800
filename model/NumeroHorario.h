#pragma once
// Which timetable the model holds: a new number at every reset of the data
// part (InicializarDatos: a new, opened, imported or merged timetable).
// What belongs to one timetable and lives outside the model (the
// generations it can undo) knows by it when another took its place.

#include <cstdint>

extern uint32_t NumeroHorario;
