#pragma once
// What the status bar says of the timetables, kept true from outside the
// solution frames. The frames install both; empty while there is none.
#include <functional>

// The figures said again for what the user is on now (the data frame's tab
// or row may have changed), without repainting a timetable.
extern std::function<void()> ActualizarCifrasEstado;

// After the generation window: the stored lesson, which the red panel
// describes, becomes the outlined one (none for an empty cell).
extern std::function<void()> SeguirLeccionMarcada;
