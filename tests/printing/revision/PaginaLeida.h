#pragma once
// How the checks of RevisionImpresos.h read a page: its texts as they show
// (cut at their boxes at the real font metric), what is painted under each,
// the frames of its cells, and the lessons of one cell matched against the
// texts that start in it. Shared by the checks of the timetables and of
// the lists; not part of what the checks offer.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/K.h"
#include "platform/text/Texto.h"
#include "tests/printing/revision/RevisionImpresos.h"

namespace revision::lectura {

using informe::TMetricaFuentes;
using informe::TPagina;
using informe::TRectF;
using informe::TTextoPagina;

// ---- texts

std::string Recortar(std::string_view t);
// A model field as the pages write it: UTF-8, without its trailing blanks.
template <std::size_t N>
std::string Campo(const char (&c)[N]) {
  return Recortar(plat::Win1252AUtf8(plat::TextoCampo(c)));
}
bool TerminaEnPuntos(const std::string& t);
// The printed text without a closing "…".
std::string SinPuntos(const std::string& t);
// The text says it was cut: it holds "…".
bool Marcado(const std::string& t);
// `impreso` shows part of `esperado` and not all of it: its start (cut, or
// cut and closed by "…"), or its start and its end with "…" between them.
bool Parcial(const std::string& impreso, const std::string& esperado);
// How many of `familia` (the codes or names of one field of the school)
// the part `impreso` shows could stand for: its start, or the start and
// the end around "…".
int Coincidencias(const std::string& impreso, const std::vector<std::string>& familia);
std::vector<std::string> Partir(const std::string& t, char sep);
std::string NombreDia(int d);
// The day whose name the printed heading starts (at least three letters,
// or the whole name): -1 when none.
int DiaDeCabecera(const std::string& limpio);
// Half-hour positions from one shown period to the next.
int Paso();

// ---- the timetables of a kind 1..3

TEntidad* Arreglo(int base);
int32_t Numero(int base);
bool Valida(const TEntidad* arr, int32_t n, int32_t e);
std::string Entidad(int base, int32_t e);
// The label of its overview row: a teacher's name, his code where the name
// is blank; the code of a group or classroom.
std::string EtiquetaFila(int base, int32_t e);
// A session of a subject line (not a placeholder of a connection).
bool EsReal(const TSesion& s);

// ---- a page, indexed

struct TRGB {
  double r = 1, g = 1, b = 1;
};

struct TTextoIdx {
  const TTextoPagina* t = nullptr;
  int orden = 0;        // in the page's painting order
  std::string limpio;   // without the blanks around it
  TRectF tinta;         // what shows of it: the text's extent cut at its box
  bool entero = true;   // the whole text inside its box
  bool recortado = false;  // cut by its box, without a mark
  std::string visible;     // what shows of it: its start up to the box's edge
};
// A text of a page as it shows, `orden` its place in the painting order.
TTextoIdx LeerTexto(const TTextoPagina& t, int orden, const TMetricaFuentes& m);

// The elements that paint under a text: fills and rectangles.
struct TFondo {
  int orden = 0;
  TRectF caja;
  TRGB color;
  double cobertura = 1;  // 1 opaque; below 1 a hatch over what is under it
};

class TIndice {
 public:
  TIndice(const TPagina& p, const TMetricaFuentes& m);

  std::vector<TTextoIdx> textos;

  // The texts whose top-left corner lies in `zona`.
  std::vector<int> TextosEn(const TRectF& zona, double tol = 1) const;
  // The colour that shows at (x, y) under the element painted `orden`-th.
  TRGB FondoEn(double x, double y, int orden) const;
  // The biggest rectangle over (x, y) whose left edge lies between izqMin
  // and izqMax: the frame of a cell, not the background of one of its lines.
  const informe::TRectanguloPagina* CeldaEn(double x, double y, double izqMin, double izqMax) const;
  // Whether something is painted exactly under box `caja` (a heading's
  // own background).
  bool Rellena(const TRectF& caja) const;

 private:
  static int Cubeta(double y);
  const TPagina& pagina_;
  std::vector<int> porY_;
  std::vector<std::pair<int, const informe::TRectanguloPagina*>> rects_;
  std::vector<TFondo> fondos_;
  std::map<int, std::vector<int>> cubetas_;
};

bool PaginaEnBlanco(const TPagina& p);

// ---- a cell

// How one lesson came out.
struct TEstado {
  bool localizada = false;  // its cell was found on some page
  bool encontrada = false;
  bool cortada = false, fueraCelda = false, fuera = false, ilegible = false;
  // A text of it cut without a mark, or cut so that it reads as another
  // code of the school as well.
  bool sinMarca = false, ambigua = false;
  bool listada = false;  // not in its cell, in the list under the timetable
  // Not in its cell, and its period left out of the span its list line
  // gives the lesson (the line names its first hours only).
  bool tramoCorto = false;
  // Where the list's line that names it stands (page -1: none).
  int paginaLista = -1;
  double xLista = 0, yLista = 0;
  std::string detalle;
  int Faltas() const {
    return !encontrada ? 100 : cortada + fueraCelda + fuera + ilegible + sinMarca + ambigua;
  }
};

// How a text that shows a lesson came out, into `e`: in part only
// (`parcial`) or cut at its box, out of `celda` (when given), off the
// printable area, unreadable on what is under it (`idx`: its page; null:
// the paper).
void ExaminarTexto(const TTextoIdx& x, bool parcial, const TRectF* celda, const TIndice* idx,
                   const TRectF& imprimible, TEstado& e);

// A line of the list a timetable prints of the lessons its full cells could
// not show: the day, the period, then the lesson's texts.
struct TListada {
  int pagina = 0;
  TTextoIdx texto;
  bool usada = false;
  // The list's heading above it in its column ("4ºA (4º ESO A) - Clases
  // ..."), empty when none: it names whose lessons the line lists.
  std::string titulo;
};
// The lines of a document that name a day and a period before a colon.
std::vector<TListada> Listadas(const informe::TDocumento& doc, const TMetricaFuentes& m);

struct TContexto {
  const TIndice& idx;
  const TRectF& imprimible;
  std::vector<char>& usados;  // the page's texts already taken by a lesson
  int pagina = 0;
  std::vector<TListada>* listadas = nullptr;
  // The codes and names of the school by cell element (null: not looked at).
  const std::map<int, std::vector<std::string>>* familias = nullptr;
  // The kind 1..3 of the single timetables read (0: an overview): a list
  // line under another timetable's heading is not one of its lessons.
  int base = 0;
};

// Matches the lessons `enCelda` (of `todas`) against the texts that start
// in `celda`: the texts of one lesson stand on one cell line (within `alto`
// pixels of each other) and each text names one lesson; a lesson over
// several positions of a merged cell shows once. A lesson the cell does not
// show is listed when the cell says how many more it holds ("+N") and a line
// of the list under the timetable (below the cell, or on a later page) names
// its day, its period and its texts. The results go to `estados`, a lesson keeping its best
// result over the pages.
void RevisarCelda(TContexto& c, const TRectF& celda, const std::vector<TLeccion>& todas,
                  const std::vector<std::size_t>& enCelda, std::vector<TEstado>& estados,
                  double alto = 1e9);

// The cells of a timetable on a page, each with the lessons looked for in
// it: a cell is known by its frame's (or its column's and row's) top-left
// corner.
class TCeldas {
 public:
  void Anadir(const TRectF& area, std::size_t leccion) {
    auto& c = celdas_[{area.Left, area.Top}];
    c.first = area;
    c.second.push_back(leccion);
  }
  void Revisar(TContexto& c, const std::vector<TLeccion>& todas, std::vector<TEstado>& estados,
               double alto) const {
    for (const auto& [esquina, celda] : celdas_) RevisarCelda(c, celda.first, todas, celda.second, estados, alto);
  }

 private:
  std::map<std::pair<double, double>, std::pair<TRectF, std::vector<std::size_t>>> celdas_;
};

// Walks the pages of a report: counts them and the blank ones, and hands
// each of the others, indexed, to `leer(TContexto&)`.
template <class F>
void LeerPaginas(const informe::TDocumento& doc, const TMetricaFuentes& metrica,
                 const TRectF& imprimible, TCifras& cifras, F&& leer) {
  std::vector<TListada> listadas = Listadas(doc, metrica);
  for (std::size_t n = 0; n < doc.Paginas.size(); ++n) {
    const TPagina& pagina = doc.Paginas[n];
    ++cifras.paginas;
    if (PaginaEnBlanco(pagina)) {
      ++cifras.blancas;
      cifras.Anotar("blank_pages", "página " + std::to_string(n + 1) + " en blanco");
      continue;
    }
    const TIndice idx(pagina, metrica);
    std::vector<char> usados(idx.textos.size(), 0);
    TContexto c{idx, imprimible, usados, static_cast<int>(n), &listadas};
    leer(c);
  }
}

// A timetable's grid as a page shows it: the top of its day names, its
// left edge (its hour labels', else its first day's) and its last day's
// right edge, and whose it is.
struct TRejillaVista {
  int pagina = 0;
  double y = 0, izq = 0, der = 0;
  int32_t entidad = -1;
};
// Counts in `cifras.listasLejos` (and notes) the listed lessons whose list
// line does not stand with their own timetable: the nearest thing above
// the line in its column must be that timetable's grid, or a heading of
// the list that names it by its code.
void ContarListasLejos(const informe::TDocumento& doc, int base,
                       const std::vector<TRejillaVista>& rejillas, const std::vector<TLeccion>& lecciones,
                       const std::vector<TEstado>& estados, const std::string& informe, TCifras& cifras);

// Adds the lessons' states to the figures, the faults noted.
void Contar(const std::vector<TLeccion>& lecciones, const std::vector<TEstado>& estados,
            const std::string& informe, TCifras& c);

// A column of a heading row: its left and right edges.
struct TColumna {
  double izq = 0, der = 0;
};

}  // namespace revision::lectura
