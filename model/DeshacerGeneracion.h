#pragma once
// A generation run is one step of the undo history: Deshacer puts back the
// whole timetable as it stood when the run was asked for, and Rehacer the
// timetable the run left. A place-all run builds every session anew and a
// run after a data change rebuilds them, so no entry per lesson could name
// what it changed: the step's one entry names no session, and the two
// timetables are kept here, beside the history, for the timetable in the
// model (NumeroHorario): another one opened, none of them comes back.

#include <cstdint>
#include <memory>

#include "model/Tipos.h"

// The entry of a generation step: its session field, and in its new-slot
// field the number of the timetables kept for it.
constexpr int32_t SesionGeneracion = -2;

struct TFotoSolucion;

// Takes the timetable as it stands when a generation is asked for;
// Anotar, once the run has ended, records it as one step when the
// timetable changed. No step when no timetable was loaded, when the run
// changed nothing the user sees, or while a hand change records the run
// with itself (TGeneracionEnCambio).
class TGeneracionDeshacible {
 public:
  TGeneracionDeshacible();
  ~TGeneracionDeshacible();
  TGeneracionDeshacible(const TGeneracionDeshacible&) = delete;
  TGeneracionDeshacible& operator=(const TGeneracionDeshacible&) = delete;
  // True when the step was recorded (undo is then enabled).
  bool Anotar();

 private:
  std::unique_ptr<TFotoSolucion> antes_;
};

// While one stands, a generation is part of the hand change that asked for
// it (the displaced lessons placed again after a paste, which one undo of
// the paste takes back too): it records no step of its own.
class TGeneracionEnCambio {
 public:
  TGeneracionEnCambio();
  ~TGeneracionEnCambio();
  TGeneracionEnCambio(const TGeneracionEnCambio&) = delete;
  TGeneracionEnCambio& operator=(const TGeneracionEnCambio&) = delete;
};

// Forgets from `h` the steps up to `hasta` (in force) and those from
// `desde` on (undone), numbering the rest from 1; 0 leaves that side.
void OlvidarPasosFuera(THistoriaDeshacer& h, int32_t hasta, int32_t desde);

// Whether change `paso` of the history is a generation.
bool EsPasoGeneracion(int32_t paso);

// Why a generation step was not replayed.
enum class TRepeticion { Hecha, OtraSemana, Perdida };

// Replays generation step `paso`, the last one in force (Deshacer) or the
// next one undone (Rehacer): the timetable before the run or as it stood
// when the run was undone, with the history, the marks its lessons were
// judged against and the deleted lines of then; the positions and buttons
// of the history follow. Nothing changes when the week's days, hours or half
// hours are not those of then (OtraSemana) or the timetables are no longer
// kept (Perdida).
TRepeticion DeshacerGeneracion(int32_t paso);
TRepeticion RehacerGeneracion(int32_t paso);
