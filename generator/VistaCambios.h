#pragma once
// What the change viewer shows of one record of the combination store,
// without the window: the teachers, groups and classrooms the change
// touches, the rows of its move list, its cost labels, and for every
// position of a small timetable the session that will stand there and
// whether the change vacates or takes it. The viewer window paints these.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/Tipos.h"
#include "platform/ui/Lienzo.h"

// The kinds of entity of the small timetables (and the thousands of their tags).
enum : int { VISTA_PROF = 1, VISTA_GRUPO = 2, VISTA_AULA = 3 };

// At most this many small timetables per kind.
constexpr int MaxMiniHorarios = 100;

// The distinct entities the moves of record `registro` touch, ascending.
struct TEntidadesCambio {
  std::vector<int32_t> Profes, Grupos, Aulas;
};
TEntidadesCambio EntidadesCambio(int32_t registro);

// The title of a small timetable: " (abbreviation)-name" of a teacher,
// " abbreviation" of a group or classroom. Windows-1252.
std::string TituloMiniHorario(int tipo, int32_t entidad);

// Rows of the move list (row number, subject, group, teacher, classroom,
// hours, type, connection, origin, destination), Windows-1252.
using TFilaCambio = std::array<std::string, 10>;
TFilaCambio CabeceraCambios();
std::vector<TFilaCambio> FilasCambio(int32_t registro);

// The cost labels of a record: gaps, gaps per teacher, prohibited,
// undesired, weighting, alternation, total.
struct TCostesCambio {
  std::string Huecos, Media, Prohibidas, NoPreferidas, Ponderacion, Alternancia, Total;
};
TCostesCambio CostesCambio(int32_t registro);

// The session of the change that will stand at `pos` of the entity (a ring
// member that belongs to it), -2 when the change vacates the position, -1
// when the change leaves it alone.
int32_t SesionEnCelda(int32_t registro, int tipo, int32_t entidad, int32_t pos);

// Bits of what the change does at a position of the entity.
enum : int { CAMBIO_ORIGEN = 1, CAMBIO_DESTINO = 2 };
int MarcaCambio(int32_t registro, int tipo, int32_t entidad, int32_t pos);
// Yellow both, green origin only, aqua destination only, else `propio`.
plat::TColor ColorCambio(int marca, plat::TColor propio);

// What a position of a small timetable shows once the change is applied.
struct TContenidoPosicion {
  int32_t Sesion = -1;   // the occupant, -1 empty
  std::string Texto;     // subject abbreviation, or the first line of a free text (4 characters)
  bool TextoLibre = false;
  char Marca = 0;        // the entity's preference mark there
};
TContenidoPosicion ContenidoPosicion(int32_t registro, int tipo, int32_t entidad, int32_t pos);

// Sizes of a small timetable and the place of the k-th of a tab.
struct TMedidasMiniHorario {
  int Ancho, Alto;
  int AnchoColumna = 32, AnchoColumna0 = 18;
  int AltoFila, AltoFila0 = 16;
};
TMedidasMiniHorario MedidasMiniHorario();
struct TLugarMiniHorario {
  int Arriba, Izquierda, ArribaTitulo;
};
TLugarMiniHorario LugarMiniHorario(int k, int anchoPagina, const TMedidasMiniHorario& m);

// The result of VerCambios from the modal result of the window: Poner
// (1) gives minus the page in mode 2 and the page (200) in mode 1.
int ResultadoVerCambios(int modo, int resultadoModal, int pagina);
