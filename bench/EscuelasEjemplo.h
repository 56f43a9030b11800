#pragma once
// Sample schools built through the model's own records, for the bench and
// the sample timetable: a medium secondary school and a full school where
// every group is busy every hour.

#include <cstdint>
#include <cstddef>
#include <string_view>

#include "platform/text/Texto.h"

// The sample schools' week: 5 days of 6 whole hours, a cut after the third.
void SemanaEjemplo();
// Periods of 55 minutes from 08:00, a break of 30 after the third, in both
// frameworks; the periods past the day's go on from 14:00 while they start
// before 23:00. Each half position takes the second half of its period.
void PeriodosEjemplo();

// A field from a UTF-8 literal; the model keeps Windows-1252.
template <std::size_t N>
void TextoUtf8(char (&campo)[N], std::string_view utf8) {
  plat::CopiarCampo(campo, plat::Utf8AWin1252(utf8));
}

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

// A small school as a user's timetables test it: six groups of two levels,
// teachers with five-letter codes (MAT01), rooms of up to seven letters
// (TALLER1), a block of three options taught to each group at once (its
// pupils in three rooms), religion or values for a whole level at once with
// one teacher, every subject in the colours of a new row. `horas` whole
// hours a day, five days, periods of 55 minutes from 08:00; with
// `mediasHoras` the week counts half hours and the tutorial lasts half an
// hour. The week is loaded so that the last hour of the day holds lessons.
void EscuelaPequena(int horas, bool mediasHoras);

// The sessions of the school in memory, built as a place-all run does.
int OrganizarEscuela();
