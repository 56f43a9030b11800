#pragma once
// Does a session's teacher, group or classroom still have any usable free
// half hour in the week? Asked before the search starts.

#include <cstdint>

// 1 when the teacher, the group or the classroom of session `a` has no
// usable free position left; 0 otherwise. For the teacher and the group a
// position counts when it is free and its mark (permitted marks merged with
// the preference code) is below `umbral`; for the classroom when fewer
// layers than its capacity are held.
int EntidadSaturada(int32_t a, char umbral);
