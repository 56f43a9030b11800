#pragma once
// The settings fitted to the week of the timetable in force. A timetable's
// periods (the clock times of its time frameworks) and the hour ranges of
// its layout models come with its settings file; a timetable that brings
// none, whose file is refused, or whose week grew (more hours, half hours
// switched on) would otherwise show the hours of another week: a range that
// stops before its last hour, half hours that overlap the whole hours they
// halve, a school day at midnight. No Qt.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/Tipos.h"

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
// half that does not lie inside its hour and end with it (one set before
// the hour was given another length), nor follow it before the next hour
// (the halves of an hour with a break inside it). Such a period continues the day
// from the one before it (08:00 the first, framework 1 half an hour
// later), each hour as long as the hour before it (60 minutes at first,
// less when the day would pass midnight), in two halves with half hours
// on. With half hours on, a first half that holds its whole hour is cut
// where its second half starts, or halved when that half had no times.
// What the user set and fits stays as it is.
void AjustarPeriodosASemana(int32_t horasPropias, bool mediasPropias);

// Half hours switched off: each hour's period spans its two halves again,
// from the first half's start to the end of the second when that one starts
// inside or right after the first (as switching them on cut it); an hour
// whose second half lies elsewhere, or has no time, keeps its first half's.
void JuntarMediasHoras();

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

// The periods a timetable's settings file brings, for a merge: clock times
// and per-day texts of both frameworks; `leidos` false when it had none.
struct TPeriodosHorario {
  bool leidos = false;
  TFranjaMarco franjas[NumMarcos][PosicionesDia] = {};
  char textos[NumMarcos][MaxDias][PosicionesDia][21] = {};
};
// The periods of the settings file beside `archivoDatos`, read without
// changing any setting.
TPeriodosHorario LeerPeriodosDeHorario(std::string_view archivoDatos);

// One timetable of a merge: its periods, its first hour in the merged day
// (from 1) and its hours a day.
struct THorarioFundido {
  const TPeriodosHorario* periodos = nullptr;
  int32_t comienzo = 0, horas = 0;
};
// What the merged day's clock took: the hours of the second timetable
// whose own times would have overlapped the first's and were moved to
// follow (or precede) them, and the hours no settings file gave times to.
struct TRelojFundido {
  int32_t movidas = 0, sinReloj = 0;
  // The first and the last hour moved (from 0), -1 when none.
  int32_t primeraMovida = -1, ultimaMovida = -1;
};
// What the last FundirPeriodos did, for the summary of the merge.
extern TRelojFundido RelojFundido;
// The sentences that tell it (Windows-1252), with the times the moved hours
// now have; empty when every hour kept its own times.
std::string TextoRelojFundido(const TRelojFundido& r);
// Gives the merged week in force (NumHoras, MediasHoras) its periods: the
// first timetable's hours keep its own; the hours only the second brings
// take its own times where they do not overlap those before them, else
// the same hours moved to continue the day; an hour neither gives times
// to continues the day from the hour before it. The labels that number an
// hour follow it to its place. Then the week is fitted as for an open.
TRelojFundido FundirPeriodos(const THorarioFundido& primero, const THorarioFundido& segundo);
