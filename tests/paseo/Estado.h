#pragma once
// What the random journey compares and checks after every step: the state a
// user would find in the file and its settings file (where each lesson
// stands, with its classroom, teacher and fixed and marked flags; the data;
// the periods and clock times the week lists; the comments), and the rules
// a timetable never breaks. Lessons are read by the half hours they cover,
// so the same timetable reads the same whether its records are whole hours
// or half hours.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace paseo {

struct TEstado {
  // By line id: one entry per half hour a placed lesson covers (framework,
  // slot, classroom, teacher, group, flags), one per half hour of an
  // unplaced lesson.
  std::map<long, std::multiset<std::string>> lecciones;
  std::string datos;        // the data as the file holds them, without the sessions and the comments
  std::string ajustes;      // the settings as the user can change them, the periods the week lists
  std::string periodos;     // those periods as a user reads them
  std::string comentarios;  // the data comments and the solution's comments
  bool operator==(const TEstado&) const = default;
};

TEstado TomarEstado();

// What differs between two states, as a reader can follow it; empty when
// they are the same. `lecciones`, `datos`, `ajustes`, `comentarios`: which
// parts are compared.
struct TPartes {
  bool lecciones = true, datos = true, ajustes = true, comentarios = true;
};
std::string Diferencia(const TEstado& antes, const TEstado& despues, TPartes partes = {});

// The lines outside `tocadas` whose lessons differ between the two states
// (where they stand, with what), described; empty when none.
std::string LeccionesMovidas(const TEstado& antes, const TEstado& despues, const std::set<long>& tocadas);

// Half hours of line `id` placed and unplaced in a state.
int MediasColocadas(const TEstado& e, long id);
int MediasSinColocar(const TEstado& e, long id);

// ---- the rules

// Clashes between rings and grids that disagree with the sessions
// (the generator's own check).
std::string Choques();
// Placed lesson units that stand on a mark forbidding them, as keys
// "line|slot" (the key stays while the lesson stays).
std::set<std::string> EnMarcaProhibida();
// Placed units in a classroom their line does not name, or without one
// they need: "line|slot" -> description.
std::map<std::string, std::string> AulasAjenas();
// A lesson of several units (an hour in half hours, two hours...) placed in
// two classrooms at once: "line|slot" -> description.
std::map<std::string, std::string> LeccionesPartidas();
// A teacher in two classrooms at one half hour: "teacher's record|
// framework|slot" -> description (his code, the day and hour, the
// classrooms).
std::map<std::string, std::string> ProfesoresEnDosAulas();
// The record of the teacher a key of ProfesoresEnDosAulas names, as text,
// and his code now.
std::string ProfesorDeClave(const std::string& clave);
std::string CodigoProfesor(const std::string& clave);

// The line ids of the connections the lines `ids` belong to, those included.
std::set<long> ConSusConexiones(const std::set<long>& ids);

// The history's position and the number the next change gets.
int32_t PosicionDeshacer();
int32_t SiguienteDeshacer();
// The line ids of the lessons the undo history's change `paso` names.
std::set<long> LineasDelPaso(int32_t paso);

}  // namespace paseo
