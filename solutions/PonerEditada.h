#pragma once
// Placing the edited lesson or free text by hand (drop, paste, the session
// panel's Poner): the move check and the change viewer decide, the change
// is recorded as one undo step and made. Library `edicion`: it runs the
// generator's move check.

#include <cstdint>
#include <functional>
#include <vector>

struct TVerCambios;

// The change viewer of a hand change, shown modally over the check's
// findings: 2 "No poner", 6 "Poner desplazadas", 200 "Poner" (the pending
// change's record). Empty: the generator's host answers VerCambios(1).
extern std::function<int(TVerCambios& v)> VerCambiosMano;

// Places SesionEditada (or, when it is -1, TextoLibreEditado) with its
// block starting at that day and position of the week. The caller empties
// the pending change first (BorrarCombinaciones(1)) and may add to it the
// removal it made already (a drag's). Result: 1 nothing picked; 0 placed
// without question, or nothing to place; 2 impossible or refused, the
// timetable as it was; otherwise the viewer's answer, placed (6: the
// displaced rings, listed in SesionesDesplazadas, are to be placed again by
// the generator).
int32_t PonerSesionEditada(int32_t dia, int32_t pos);

// After PonerSesionEditada answered 6: `generar` runs "PonerDesplazadas"
// (nothing runs when it is empty), and whatever the run moves becomes part
// of the placement's undo step, so that one undo puts the placed ring, the
// displaced ones and those the run moved back where they stood. `alDia`
// first brings data changed since the sessions were built to the
// timetable (false: nothing runs), giving for every old session the one
// that continues it (empty: nothing was rebuilt).
void GenerarDesplazadas(const std::function<void(const char*)>& generar,
                        const std::function<bool(std::vector<int32_t>&)>& alDia = {});
