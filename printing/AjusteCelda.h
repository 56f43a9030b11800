#pragma once
// Fitting what a printed timetable cell says to the page: each element
// field as wide and as high as the longest text it prints, the fields
// beside and under it moved along; fonts shrunk no further than a legible
// floor; a text cut, and the cut marked, only where the floor leaves no
// room; and the lessons of a cell, so that one that finds no line is shown
// and listed rather than dropped.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/Tipos.h"
#include "platform/informe/QuickRep.h"
#include "storage/Celda.h"

// The smallest size, in points, a cell text is shrunk to so that a page
// holds it: smaller print is no longer read at arm's length.
inline constexpr int32_t PuntosLegibles = plat::informe::kPuntosLegibles;
// "…" in Windows-1252: the mark of a cut text.
inline constexpr char PuntosSuspensivos = '\x85';

// The widest and the tallest text each element slot prints, in report
// pixels; 0 for an empty slot.
struct TMedidaRanuras {
  double Ancho[RanurasCelda] = {};
  double Alto[RanurasCelda] = {};
};

// What the used slots of model `m` print for every lesson of the timetable,
// measured in the slots' fonts by the report's metrics. `acumular`: a
// teacher's line gathering the groups of a lesson ("Gru", "NAI").
TMedidaRanuras MedirTextosCelda(const TModeloCelda& m, bool acumular,
                                const plat::informe::TQuickRep& qr);

// A cell line laid out for its texts: each used field at least as wide and
// high as its measure, a field to the right of a widened one (sharing its
// height) moved right, one under a heightened one moved down; the line as
// wide as the model's, grown by what its fields grew, and never narrower
// than its last field, nor lower.
struct TLineaAjustada {
  TRectangulo Rect[RanurasCelda] = {};
  int32_t Ancho = 0;
  int32_t Alto = 0;
  // The right edge of its last field: what the line needs at the least.
  int32_t Derecha = 0;
};
TLineaAjustada AjustarLineaCelda(const TModeloCelda& m, const TMedidaRanuras& medidas);

// How a cell of line `l` (4 pixels wider than the line) takes `sitio`
// pixels: the scale of its fields' places and widths (above 1 spreading
// them over a wider cell, 1 when the cell only loses its empty end, below
// 1 squeezing them) and that of its fonts (never under the floor of `m`).
struct TEscalaAncho {
  double Campos = 1;
  double Letra = 1;
};
TEscalaAncho EscalaAnchoCelda(const TModeloCelda& m, const TLineaAjustada& l, double sitio);

// The least scale the used cell fonts of `m` take before one of them goes
// under PuntosLegibles (1 when none may shrink).
double EscalaMinimaLegible(const TModeloCelda& m);
// Font `f` at `escala` (at most 1): never under PuntosLegibles, and a font
// the user made smaller than that kept as it is.
TFuente FuenteEscalada(TFuente f, double escala);

// `texto` (Windows-1252) as it fits `ancho` pixels in font `f`: whole, or
// cut and marked with "…". A code (a text without blanks) keeps its last
// character and the digits before it, which is where codes of one family
// differ (TALLER1, TALLER2), so that two codes never print alike.
std::string TextoQueCabe(const plat::informe::TQuickRep& qr, const TFuente& f,
                         const std::string& texto, double ancho);
// The same, the cut keeping what tells `texto` apart from the other texts
// of `familia` (the codes or names it may be taken for): the start, then
// as much of the end as no other of them shares, so that what is left
// reads as `texto` alone. Without a family, as above.
std::string TextoQueCabe(const plat::informe::TQuickRep& qr, const TFuente& f,
                         const std::string& texto, double ancho,
                         const std::vector<std::string>& familia);
// The same for any painter: `ancho(t)` measures a cut t (Windows-1252).
std::string CortarTexto(const std::string& texto, double ancho,
                        const std::function<double(const std::string&)>& medir,
                        const std::vector<std::string>& familia);
// Whether `corte`, what is left of `texto` after a cut (its start, "…",
// its end), still reads as `texto` alone among `familia`; the mark alone
// reads as nothing.
bool CorteDistinto(const std::string& corte, const std::string& texto, const std::vector<std::string>& familia);
// The narrowest `texto` may print in font `f` and still read as itself
// among `familia`: whole, or its shortest cut that tells it apart (the mark
// alone when nothing does).
double AnchoMinimoDistinto(const plat::informe::TQuickRep& qr, const TFuente& f,
                           const std::string& texto, const std::vector<std::string>& familia);
// A text as it fits `ancho`: in font `f` when it fits; else in `f` shrunk a
// point at a time down to the legible floor; else cut at the floor, keeping
// what tells it apart from `familia`.
struct TTextoAjustado {
  TFuente Fuente;
  std::string Texto;
};
TTextoAjustado AjustarTexto(const plat::informe::TQuickRep& qr, const TFuente& f,
                            const std::string& texto, double ancho,
                            const std::vector<std::string>& familia);
// Every text cell element `codigo` may print of the school (Windows-1252):
// the codes or names of all its subjects, teachers, groups or classrooms.
// Empty for the other elements.
std::vector<std::string> FamiliaElemento(int codigo);

// ---- the lessons of a cell --------------------------------------------------------

// What a cell of an entity holds at one day, position and frame: the
// lessons in the order the cell writes them (rings from their smallest
// member, a classroom's layers in order) and how many lines its free text
// takes (up to its last written line).
struct TContenidoCelda {
  std::vector<int32_t> Sesiones;
  int LineasTexto = 0;
  int Lineas() const { return static_cast<int>(Sesiones.size()) + LineasTexto; }
  // Lessons whose fields go on on a spare line of the cell; the lines the
  // cell asks for with those spare lines.
  int LineasBajadas = 0;
  int LineasPedidas() const { return Lineas() + LineasBajadas; }
};

// The lessons of ring `x` that stand at `slot` and belong to entity `e` of
// the kind, appended to `r`: one alone in a teacher's gathered line.
void LeccionesAnillo(int tipo, int32_t e, int32_t x, int32_t slot, bool acumular,
                     std::vector<int32_t>& r);

// The lines free text `t` takes in a cell: up to its last written line.
int LineasTextoLibre(const TTextoLibre& t);

// The most lines any cell of the entities `entidades` (of kind `tipo`)
// needs: its lessons and the lines of its free text.
int MaxLineasCelda(int tipo, const TEntidad* entidades, bool acumular);

// Lines a cell may show of `contenido` when it has room for `caben`: all,
// or one less than the room, the last line then telling how many are left
// out ("+3").
int LineasVisibles(const TContenidoCelda& contenido, int caben);
// The text of the line that tells of the lessons left out.
std::string TextoMasLecciones(int ocultas);

// A lesson as one line of text: the texts its cell line shows, by slot,
// joined by blanks.
template <class F>
std::string LineaDeTextos(const TModeloCelda& m, F&& texto) {
  std::string r;
  for (int k = 0; k < RanurasCelda; ++k) {
    if (RanuraVacia(m.CodigosCelda[k])) continue;
    const std::string t = texto(NumeroElementoCelda(m.CodigosCelda[k]));
    if (t.empty()) continue;
    if (!r.empty()) r += ' ';
    r += t;
  }
  return r;
}

// The heading of the list of lessons a timetable could not show in their
// cells, and one entry of it: the cell's day and the lesson's span in it,
// from position `desde` to position `hasta` (a class of two hours
// "09:00-11:00"), then the lesson.
std::string TituloLeccionesSinSitio();
std::string EntradaLeccionSinSitio(int dia, int marco, int desde, int hasta, const std::string& leccion);
