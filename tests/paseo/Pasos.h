#pragma once
// The journey's steps, each through the real main window as a user takes
// it: what it did and what it may have changed, for the checks that follow
// it (Paseo.cpp).

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/paseo/Paseo.h"

namespace paseo {

class TPrograma;

// What a step may change.
enum class TAlcance {
  Nada,        // it found nothing to do: nothing changed
  Neutro,      // nothing may change (looking, saving, reopening)
  Lineas,      // only the lessons of `lineas` (with their connections) may move
  Todo,        // any lesson may move (a generation run, a change of the week)
};

struct THecho {
  THecho() = default;
  THecho(TAlcance a, std::string d, std::set<long> l, bool l2)
      : alcance(a), descripcion(std::move(d)), lineas(std::move(l)), listar(l2) {}
  TAlcance alcance = TAlcance::Nada;
  std::string descripcion;
  std::set<long> lineas;
  // Lessons taken out must be listed in "Sesiones quitadas".
  bool listar = false;
  // A hand change, an undo or a redo: the lines of the history's step it
  // made or replayed may change too, and nothing when the history did not
  // move.
  bool historia = false;
  // Besides lessons, what the step may change: the data (lines, names,
  // parameters), the settings (periods, layouts), the comments.
  bool datos = false, ajustes = false, comentarios = false;
  // The step ended with a click into the timetable, which brings the data
  // to it.
  bool clic = false;
  // A generation ran in the step (the window resumed one): what it left
  // unplaced its window says, not "Sesiones quitadas".
  bool generacion = false;
  // A switch turned: its name, for the check of turning it back.
  std::string interruptor;
  // A teacher renamed: his code before and after.
  std::string profesorAntes, profesorAhora;
  // A step of the journey could not drive its window: why.
  std::string atasco;
};

// Runs one step on the program as it stands; `recientes` are the lines the
// last hand moves touched, which corrections pick more often (a user
// corrects what he has just been looking at).
THecho DarPaso(TPrograma& p, const TPaso& paso, const std::set<long>& recientes);

}  // namespace paseo
