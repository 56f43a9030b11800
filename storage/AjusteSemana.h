#pragma once
// The settings fitted to the week of the timetable in force. A timetable's
// periods (the clock times of its time frameworks) and the hour ranges of
// its layout models come with its settings file; a timetable that brings
// none, whose file is refused, or whose week grew (more hours, half hours
// switched on) would otherwise show the hours of another week: a range that
// stops before its last hour, half hours that overlap the whole hours they
// halve, a school day at midnight. No Qt.

#include <cstdint>
#include <string_view>

// Where a school day starts when nothing says otherwise; framework 1 starts
// half an hour after framework 0.
inline constexpr int32_t InicioJornada = 8 * 60;
inline constexpr int32_t DesfaseMarco1 = 30;

// Whether period p of framework f still holds the built-in text of a new
// settings record (a day from midnight, "00:00" 60 minutes, "00:30" 30...):
// no school's times, only a place nobody has filled.
bool PeriodoDeFabrica(int f, int p);

// Gives clock times to the listed periods of the week in force (NumHoras,
// MediasHoras) that have none of their own: those past the first
// `horasPropias` hours a day (0: every period), those that still hold the
// built-in text or no start, and, when half hours were not listed where
// the times were set (`mediasPropias` false) and are now, every second
// half that does not lie inside its hour. Such a period continues the day
// from the one before it (08:00 the first, framework 1 half an hour
// later), each hour as long as the hour before it (60 minutes at first,
// less when the day would pass midnight), in two halves with half hours
// on. With half hours on, a first half that holds its whole hour is cut
// where its second half starts, or halved when that half had no times.
// What the user set and fits stays as it is.
void AjustarPeriodosASemana(int32_t horasPropias, bool mediasPropias);

// The hour range of every layout model: one that ran to the last hour of a
// week of `horasPropias` hours (0: every model) runs from the first to the
// last hour of the week in force; one narrowed on purpose stays as set,
// within the week.
void AjustarModelosASemana(int32_t horasPropias);

// Both, for settings made for a week of `horasPropias` hours a day.
void AjustarConfiguracionASemana(int32_t horasPropias, bool mediasPropias);

// Reads the settings file beside `archivoDatos` as the timetable reader
// does before the timetable itself: the answer is the hours a day of the
// week that file was written with, 0 when none was read (missing,
// unreadable or refused), for AjustarConfiguracionASemana once the
// timetable is in.
int32_t LeerConfiguracionDeHorario(std::string_view archivoDatos);
