#pragma once
// What the status bar says of the timetables, kept true from outside the
// solution frames. The frames install both; empty while there is none.
#include <functional>

#include "model/Soluc2.h"

// The figures said again for what the user is on now (the data frame's tab
// or row may have changed), without repainting a timetable.
extern std::function<void()> ActualizarCifrasEstado;

// After the generation window, given what the red panel described before
// it: the stored lesson described where it stands, or the outlined one
// when the window's run rebuilt or moved it (none for an empty cell).
extern std::function<void(const TTextosSesionEditada& antes)> SeguirLeccionMarcada;
