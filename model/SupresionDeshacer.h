#pragma once
// A subject line suppressed in the data frame (Ctrl+S) is one step of the
// undo history once the rebuild that follows has taken its lessons out:
// Deshacer puts the line back as recovering it does and its lessons where
// they stood, Rehacer suppresses it again (solutions/Deshacer.cpp replays
// it). The step's one entry names no session: its session field is
// SesionSupresion and its new-slot field the number of what is kept here,
// beside the history, for the timetable in the model (NumeroHorario).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/Tipos.h"

constexpr int32_t SesionSupresion = -3;

struct TSupresion {
  int32_t id = 0;
  uint32_t horario = 0;
  // The line's model slot: the one it left, or the one it took when put back.
  int32_t linea = -1;
  TLineaAsig registro{};
  // The row's texts by field position, as the table stores them.
  std::vector<std::string> campos;
  // Its lessons' session records as they stood before they were taken out.
  std::vector<TSesion> lecciones;
};

// Ctrl+S took the row of line `linea` out of the subject lines.
void SupresionPendiente(int32_t linea, const TLineaAsig& registro, std::vector<std::string> campos);
// The row that left slot `linea` is back (Ctrl+R) before the timetable
// followed: no step for it.
void SupresionRecuperada(int32_t linea);
// Some suppression waits for the timetable to follow the data.
bool HaySupresionesPendientes();

// For the rebuild, before it resets the sessions: the suppressions waiting
// whose line is still gone, each with the sessions still naming it (none:
// no step); none waits any more. A rebuild that fails gives them back.
std::vector<TSupresion> TomarSupresionesPendientes();
void DevolverSupresionesPendientes(std::vector<TSupresion> supresiones);
// After a successful rebuild, its history put back: one step per
// suppression, in the order they were made; the undone steps are
// forgotten as by any new change, and the oldest when there is no room.
void AnotarSupresiones(std::vector<TSupresion> supresiones);

// The suppression step `paso` names; null when it is none, or no longer
// kept for the timetable in the model.
TSupresion* SupresionDelPaso(int32_t paso);
bool EsPasoSupresion(int32_t paso);
// The number of the step naming suppression `id` (a rebuild that forgets
// steps before it renumbers it); 0 none.
int32_t PasoDeSupresion(int32_t id);

// What replaying such a step asks of the data frame and of the timetable,
// which lie above the history; the program installs it at start-up.
// Empty: the step is refused.
struct TLineasDeshacer {
  // The row and record put back into the subject lines; the slot taken, -1
  // when it could not be (the user told).
  std::function<int32_t(const std::vector<std::string>& campos, const TLineaAsig& registro)> reponer;
  // The row of line `linea` deleted, its texts to `campos`; false when not.
  std::function<bool(int32_t linea, std::vector<std::string>* campos)> quitar;
  // The data brought to the timetable (the rebuild); false when refused
  // (the user told).
  std::function<bool()> alHorario;
};
extern TLineasDeshacer LineasDeshacer;
