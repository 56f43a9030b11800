#pragma once
// What the solution frames decide without a window: the figures of the
// timetable shown, when the editing items are offered, drag and drop on a
// timetable grid and the editing commands on the current cell. Each works
// on a frame's view (TVistaHorario) and the shared selection state; the
// frame repaints, asks the generator and shows the session panel.

#include <cstdint>
#include <string>

#include "model/Tipos.h"
#include "solutions/Vista.h"

// ---------------------------------------------------------------- figures

// Half hours placed, unplaced, in gaps and of permanence of entity e of
// `tabla` (all 0 for a deleted entity).
void EstadisticaHorario(const TEntidad* tabla, int32_t e, int32_t& puestas, int32_t& sinPoner,
                        int32_t& huecos, int32_t& permanencia);
// Sessions of entity e carrying a reassignment of the kind of `tabla`.
int32_t ContarReasignadas(const TEntidad* tabla, int32_t e);
// The figures label of a timetable tab (kind 1..6) on entity e, Windows-1252.
std::string TextoCifras(int tipo, const TEntidad* tabla, int32_t e);

// The editing items need a solution and data without errors.
bool EdicionPermitida();

// What entering a solution frame does. While the data have errors the
// frame takes nothing: the focus goes back to the data frame, whose error
// list says what to mend (when that frame is shown; without it the frame
// is entered as usual but never rebuilds sessions from faulty data).
// Otherwise the frame becomes the current one, the sessions rebuilt first
// when they follow the data by themselves and the data changed.
enum class TEntradaMarco { VolverADatos, Activar, RegenerarYActivar };
TEntradaMarco EntradaMarco(bool hayErrores, bool datosVisibles, bool reorganizarAutomatico,
                           bool sesionesAlDia);

// The slot of the frame a refresh shows: slot 0 when in use, unless a
// floating slot (1..n-1) in use is the active window, the highest such one
// winning; -1 when none qualifies.
int SlotMarcoActivo(const bool* usado, const bool* activa, int n);

// ---------------------------------------------------------------- drag and drop

struct TArrastre {
  // 1 a press on a cell started a drag, 0 idle, -1 ignore the next press.
  int32_t Estado = 0;
  int32_t DiaOrigen = 0, PosicionOrigen = 0, EntidadOrigen = 0;
  int32_t SesionArrastrada = -1, TextoArrastrado = -1;
};

// The framework the "Ver Marcos" boxes restrict a hit to: 0 or 1 when only
// that box is ticked, else -1; groups have none.
int MarcoRestriccion(const TVistaHorario& v);

// A press at pixel (x, y) of v.RejillaActual: hit test, the cell's session
// and free text. True when a drag started (the frame shows the drag cursor
// and the session panel).
bool PulsarRejilla(TVistaHorario& v, TArrastre& a, int x, int y);

// A release at (x, y): the pressed session's ring or free text is moved to
// the cell there through the hand placement. Answers PonerSesionEditada's
// result (0 placed, 2 refused and put back, 6 placed, the displaced rings
// to be placed again by the generator), or -1 when nothing was tried. The
// drag ends either way.
int SoltarRejilla(TVistaHorario& v, TArrastre& a, int x, int y);

// The key cursor moved: the hit fields follow the grid's current cell.
// False when it names no entity.
bool CursorTeclado(TVistaHorario& v, int32_t& dia, int32_t& pos, int32_t& entidad);

// The session at a cell in the layer of the last hit (MarcoCeldaActual).
int32_t SesionEnCeldaActual(const TVistaHorario& v, int32_t dia, int32_t pos, int32_t e);

// ---------------------------------------------------------------- commands

enum class TComandoEstado { Fijar, FijarTodo, FijarHorario, Marcar, MarcarTodo };
// Fixing and marking on the current cell; false when the cell is refused.
bool ComandoEstado(const TVistaHorario& v, TComandoEstado c);
// Copiar: stores the cell's session or free text.
bool ComandoCopiar(const TVistaHorario& v);
// Cortar: the session panel's session (SesionActual) or the cell's is
// taken out and stored, one undo step. A cell holding only a free text
// stores the text and, with `anotarTexto`, records a step for it.
bool ComandoCortar(const TVistaHorario& v, bool anotarTexto = true);
// Pegar: places the stored session at the current cell; the result of the
// placement, -1 when nothing was tried.
int ComandoPegar(const TVistaHorario& v);
// Editar: the session to edit (the cell's, else a stored unplaced one) and
// the cell's free text; false when the cell is refused.
bool SesionAEditar(const TVistaHorario& v, int32_t& sesion, int32_t& texto, int32_t& dia,
                   int32_t& pos);
// Mover (Generar) from the grid: the cell's session becomes the stored one
// (-1 on an empty cell); false when the cell is refused.
bool ComandoMover(const TVistaHorario& v, int32_t& sesion);
