#pragma once
// Moving every day-by-hour grid of the model to another number of days or
// hours. A cell keeps its day and its position in the day: growing adds
// neutral, empty cells at the end of each day and new days at the end of
// the week; shrinking cuts them there.

#include <cstdint>
#include <vector>

// The placed sessions whose lesson would not fit in a week of `dias` x
// `horas`: a start on a day past the new week, or a span that runs past the
// new end of the day. The week in force is NumDias x NumHoras.
std::vector<int32_t> SesionesFueraDeSemana(int32_t dias, int32_t horas);

// Re-lays the grids from NumDias x NumHoras to `dias` x `horas`: the
// permitted-hours marks and every occupancy layer of groups, teachers and
// classrooms, the marks of the subject lines, the start slots and matrix
// columns of the sessions, the free texts and the cells of every connection
// matrix. Sessions that would no longer fit are removed first (their rings
// whole); free texts that fall outside are freed. Entries of the undo
// history name slots of the old week, so the history is cleared. Nothing
// happens unless 1 <= dias <= 7 and 1 <= horas <= 20 (and the week in force
// is valid). The caller sets NumDias and NumHoras afterwards.
// Returns the sessions removed.
std::vector<int32_t> Redimensiona(int32_t dias, int32_t horas);
