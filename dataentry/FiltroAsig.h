#pragma once
// The subject lines' quick filter and the narrowing of the subject-name
// lookups by level and course. Every value is quoted, so no typed text
// changes the expression.

#include <string>
#include <string_view>

// The texts of the five boxes (Windows-1252, as typed).
struct TCajasFiltro {
  std::string asig, prof, grup, aula, conex;
};

// The filter of the subject lines: a condition for each box that holds
// more than blanks (the text as typed, blanks included), joined by AND;
// the connection only when it is a whole number from 1 to 999, by
// NCONFLEX when that connection is flexible, else by NCON, written as its
// three digits. Empty: no filter.
std::string FiltroRapido(const TCajasFiltro& cajas);

// The subject names of a level for every course or for this one (`tag` 0),
// or of exactly that level and course (`tag` 1).
std::string FiltroNivelCurso(std::string_view nivel, std::string_view curso, int tag);
// The rows of MatIB.dbf of a level and course.
std::string FiltroMatIB(std::string_view nivel, std::string_view curso);
// The activities of the subject-name list.
inline constexpr const char* FiltroActividades = "ACTIV='1'";

// A subject line names the subject name of model slot `id` as its activity.
bool ActividadUsada(int id);

namespace plat::dbase {
class TTable;
}

// What the subject-name lookup knows of the row it was entered from.
struct TEstadoNomAsg {
  std::string grupo, nivel, curso;
};

// NIVEL and CURSO of the row of `grupos` whose ABREV is `grupo`; false
// (and nothing changed) when there is none.
bool NivelCursoDeGrupo(plat::dbase::TTable& grupos, std::string_view grupo, std::string& nivel,
                       std::string& curso);

// The list the subject-name lookup offers once its group is known: null
// to keep the list it has (no MatIB file); the subject names unfiltered
// when MatIB.dbf is not open or empty; MatIB narrowed to the group's level
// and course when both are known, else the activities of the names.
plat::dbase::TTable* ListaNomAsig(TEstadoNomAsg& e, bool hayArchivo,
                                  plat::dbase::TTable& nombres, plat::dbase::TTable* matIB,
                                  plat::dbase::TTable& grupos);

// The level/course button on the list shown: `tag` 0 narrows to the level
// (every course or this one) and turns to 1, 1 to the level and course and
// back to 0; a level or course still unknown is taken from the group.
void PulsarNivelCurso(plat::dbase::TTable& lista, TEstadoNomAsg& e, int& tag,
                      plat::dbase::TTable& grupos);
// "Todo": every row of the list shown.
void PulsarTodo(plat::dbase::TTable& lista, int& tag);
