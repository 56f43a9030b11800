#pragma once
// Sample schools built through the model's own records, for the bench and
// the sample timetable: a medium secondary school and a full school where
// every group is busy every hour.

#include <cstdint>

// The sample schools' week: 5 days of 6 whole hours, a cut after the third.
void SemanaEjemplo();

// A secondary school of 25 groups (1st to 4th of ESO and 1st of
// Bachillerato), 55 named teachers in their departments and 35 classrooms,
// 5 days x 6 periods of 55 minutes from 08:00 with a break after the third,
// subjects with their full names and new-row colours, a tutor per group,
// optional subjects in connections, a few teacher prohibitions and
// classrooms with alternatives: 750 sessions.
void EscuelaMediana();

// `grupos` groups, each busy all 30 hours of a 5 x 6 week, with teachers
// loaded to at most 24 hours and every lesson in the group's own room
// except physical education (two gyms per ten groups).
void EscuelaCompleta(int grupos);

// The sessions of the school in memory, built as a place-all run does.
int OrganizarEscuela();
