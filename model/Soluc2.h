#pragma once
// Solution editing in the model: the edited lesson or free text and its
// description, the free-text table, the lookups of typed lessons, and what
// the solution frames' commands do to flags, cells and teacher quotas.
// Placing the edited lesson by hand is in solutions/PonerEditada.h.

#include <cstdint>
#include <functional>
#include <string>

#include "model/Tipos.h"

// The texts of the edited lesson as the session panel and the session
// editor show them and the user types them (Windows-1252, zero-terminated).
struct TTextosSesionEditada {
  char Asig[11];
  char Prof[11];
  char Grupo[11];
  char Aula[11];
  char Duracion[11];   // hours, "½" for a half
  char Tipo[2];
  char Posicion[40];   // day and hour, "Sin colocar" or "Sesión desconocida"
  char MarcaProf[11];  // "*" for an undetermined teacher
  char PatronAula[11]; // the line's first classroom pattern for alternatives
  int32_t Inicio;      // start slot shown, -1 none
};
extern TTextosSesionEditada TextosSesionEditada;

// The time-framework layer (0 or 1) of the cell last pressed in a solution
// frame; the cell commands read cells in it.
extern int32_t MarcoCeldaActual;

// What the solution frame activated last shows: the kind of its active tab
// (1..6 timetables, 0 any other), its entity array (Profes, Grupos, Aulas;
// null none) and entity.
struct TVistaSoluc {
  int32_t TipoHorario = 0;
  TEntidad* Entidades = nullptr;
  int32_t Entidad = -1;
};
// Installed by the main window; empty: no frame is open.
extern std::function<TVistaSoluc()> VistaMarcoSoluc;
TVistaSoluc VistaSolucActual();

// The session panel's label LSesEditada, while the panel is open (text
// Windows-1252, two lines); empty: no panel.
extern std::function<void(const std::string&)> PanelSesionEditada;

// The lesson in an entity's timetable cell (day, half-hour position), read
// in layer MarcoCeldaActual; for a classroom, the first of its layers that
// holds a lesson of that framework. -1 none, or for a cell, entity or array
// that does not exist.
int32_t SesionEnCelda(const TEntidad* entidades, int32_t e, int32_t dia, int32_t pos);

// Makes lesson s the edited one and describes it (status bar panel 2 and
// the session panel); -1 or a placeholder empties the texts. Either way the
// edited free text is cleared.
void ElegirSesionEditada(int32_t s);
// Makes free text i the edited one (TextoEditado, a copy in
// TextoLibreEditado); an index outside the table stores none.
void ElegirTextoEditado(int32_t i);

// The time frame a free text stands in: the byte its editor keeps after
// the last character of its fifth line (1: frame 1, anything else 0).
int MarcoTextoLibre(const TTextoLibre& t);

// The free text of that entity at that cell; -1 none.
int32_t BuscarTextoLibre(int32_t dia, int32_t pos, const TEntidad* entidades, int32_t e);
// A free record reset for use (a record whose slot is -1 or whose five lines
// are empty counts as free); -1 when all 3,000 are in use.
int32_t NuevoTextoLibre();

// Checks the typed names of TextosSesionEditada and gives their ids
// (NINGUNO for an empty optional name, INDETERMINADO for a pattern). 0
// valid; 1 refused after a message for the first unknown name.
int ComprobarNombresSesion(int32_t& asig, int32_t& grupo, int32_t& prof, int32_t& aula);
// The lesson that matches the typed texts, searching cyclically from `a`
// (from 0: an unplaced one first). Sets SesionEditada; -1 none (reported).
int32_t BuscarSesionEscrita(int32_t a);
// The next lesson after `a`, cyclically, of the same subject, group and
// teacher (first units only). Sets SesionEditada; -1 none.
int32_t SiguienteSesionIgual(int32_t a);

// Fixing and marking; fixed and marked exclude each other on a ring. The
// cell's lesson is toggled as a whole ring; nothing happens on an empty cell.
void FijarSesion(const TEntidad* entidades, int32_t e, int32_t dia, int32_t pos);
void MarcarSesion(const TEntidad* entidades, int32_t e, int32_t dia, int32_t pos);
// Every lesson of the entity's timetable (FijarFila, MarcarFila) or of the
// whole solution (FijarHorario) gets the fixed (marked) state of the cell's
// lesson and loses the other one; the in-search flag stays.
void FijarFila(const TEntidad* entidades, int32_t e, int32_t dia, int32_t pos);
void MarcarFila(const TEntidad* entidades, int32_t e, int32_t dia, int32_t pos);
void FijarHorario(const TEntidad* entidades, int32_t e, int32_t dia, int32_t pos);

// Takes lesson s (the cell's when s < 0) out of the timetable keeping its
// fixed and marked flags, clearing chosen classrooms and giving back teacher
// quotas; with no lesson at the cell, frees the cell's free text.
void QuitarSesionCelda(const TEntidad* entidades, int32_t e, int32_t dia, int32_t pos,
                       int32_t s);

// The group count of a chosen teacher in the teacher-assignment row of a
// session with an undetermined teacher, lowered or raised by one unless
// another placed session of the line, outside s's own lesson, has the same
// teacher.
void LiberarCupoProfesor(int32_t s);
void OcuparCupoProfesor(int32_t s);
// The same once for every lesson (line) of s's ring, whatever its units.
void LiberarCupoAnillo(int32_t s);
void OcuparCupoAnillo(int32_t s);
