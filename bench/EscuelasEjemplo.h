#pragma once
// Sample schools built through the model's own records, for the bench and
// the sample timetable: a medium secondary school and a full school where
// every group is busy every hour.

#include <cstdint>

// About 25 groups, 55 teachers and 35 classrooms, 5 days x 6 hours with a
// break after the third hour, optional subjects in connections, a few
// teacher prohibitions and classrooms with alternatives.
void EscuelaMediana();

// `grupos` groups, each busy all 30 hours of a 5 x 6 week, with teachers
// loaded to at most 24 hours and every lesson in the group's own room
// except physical education (two gyms per ten groups).
void EscuelaCompleta(int grupos);

// The sessions of the school in memory, built as a place-all run does.
int OrganizarEscuela();
