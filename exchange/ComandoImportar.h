#pragma once
// The import command: a school-management system's data become a new,
// unnamed timetable. It runs against the main window's interface, so every
// path runs without a display.

#include <functional>

#include "exchange/ImportarIntercambio.h"

class TVentanaPrincipal;

namespace intercambio {

// The import routine of a wizard item: 0 the exchange folder, 1 the older
// tables, 2 the group organiser.
int RutinaDeItem(int item);
// Checks the tables the routine of `item` reads (throws EDatabaseError).
void ComprobarItem(const fs::path& dirPrograma, int item);

// The command. `asistente` shows the import wizard and returns its result
// (the item, below 0 cancelled). The current timetable is left as it was
// until the wizard and its converter have given usable tables; a save that
// fails or is cancelled stops the command. 1 when a timetable was imported.
int ImportarHorarios(TVentanaPrincipal& v, const std::function<int()>& asistente,
                     TResumenImportar* resumen = nullptr);

}  // namespace intercambio
