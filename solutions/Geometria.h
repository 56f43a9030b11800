#pragma once
// Geometry of the solution frames' timetable grids: every half-hour position
// is laid out at a pixel offset proportional to its clock time in its time
// framework, the two frameworks side by side, long breaks squeezed; grid
// rows and columns are only a scaffold for scrolling. The tables describe
// the grid laid out last; the painters and the hit test read them.

#include <cstdint>

#include "model/Soluc2.h"
#include "model/Tipos.h"
#include "platform/ui/Lienzo.h"
#include "platform/ui/Rejilla.h"
#include "solutions/Vista.h"
#include "storage/Celda.h"

// Single grids: top offset and height of each position; overviews: left
// offset and width of each column index. -1: not laid out.
extern int32_t PosPixel[NumMarcos][PosicionesSemana];
extern int32_t TamPixel[NumMarcos][PosicionesSemana];
extern float PixelesMinutoY, PixelesMinutoX;
// Where the framework-1 hour captions start.
extern int32_t AnchoHoras;
// PosPixel of the first visible row (single) or column (overview).
extern int32_t OrigenPixel;
// The entity of each overview row (row r shows entry r - 1), -1 past the count.
inline constexpr int MaxListaEntidades = 1000;
extern int32_t ListaEntidades[MaxListaEntidades];
extern int32_t NumListaEntidades;
// Half-hour position of the last hit test or keyboard move (its framework
// is MarcoCeldaActual).
extern int32_t PosRaton;

// Lays out `g` for v.TipoHorario with model `m`: counts, tables, column
// widths and row heights. `medida` measures the hour captions; its font is
// set to the model's grid font. Lowers m.HoraHasta to NumHoras.
void CalcularRejilla(TVistaHorario& v, plat::GeometriaRejilla& g, TModeloCelda& m,
                     plat::Lienzo& medida);

// The pixel (x, y) of the grid as a cell: writes the model's hit fields
// (SelDia, SelPosicion, SelMarco, SelEntidad, SelSesion). `marco` restricts
// the hit to one framework, -1 any. In an overview the row's entity becomes
// v.EntidadActual. False outside usable cells.
bool PosicionRaton(TVistaHorario& v, const plat::GeometriaRejilla& g, TModeloCelda& m, int marco,
                   int y, int x);

// Day, half-hour position and entity of the grid's current cell; false on
// a report tab, for an entity not in the model or deleted, and outside the
// shown periods or the week.
bool CeldaActual(const TVistaHorario& v, int32_t& dia, int32_t& pos, int32_t& entidad);

// A lesson whose subject line has been taken out of the data (suppressed,
// cut): the timetables no longer show it, though the solution keeps it
// until the sessions are rebuilt from the data. Brought back, it shows again.
bool SesionDeLineaRetirada(int32_t s);

// The session at a cell for the editing logic: a group's or teacher's layer
// `marco`; for a classroom, the first layer holding a session of that
// framework. -1 none.
int32_t SesionCeldaMarco(const TEntidad* entidades, int32_t e, int32_t dia, int32_t pos,
                         int marco);
