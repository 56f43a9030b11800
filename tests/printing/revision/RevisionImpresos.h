#pragma once
// What the printed timetables show, read back lesson by lesson: the pages a
// report run lays out (every text with its box, font and colour, every fill
// and rectangle under it) and the clipboard text, each compared with the
// timetable in the model. A lesson is looked for in its own cell, found by
// the page's own headings (the day names above the columns, the periods
// beside or above them, the timetable's code or row label), and is counted
// missing, cut, outside its cell, off the printable area or unreadable.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/informe/Pagina.h"
#include "printing/Portapapeles.h"
#include "storage/Celda.h"

namespace revision {

namespace informe = plat::informe;

// A text reads when it stands out from what is under it by at least this
// contrast ratio (WCAG's least for normal text) and is at least this big.
inline constexpr double ContrasteMinimo = 4.5;
inline constexpr double PuntosMinimos = 6;
// Share of the area a hatched brush covers: one line in eight pixels, a
// cross two.
inline constexpr double CoberturaRayado = 1.0 / 8, CoberturaCruzado = 15.0 / 64;

// What a report kind came to: each lesson of each timetable it covers once
// (a lesson taught to three groups counts in each of their timetables).
struct TCifras {
  int comparadas = 0;
  int faltan = 0;      // not in its own cell, and no list on its page names it
  int cortadas = 0;    // a text of it cut, or one of its texts not there
  int fueraCelda = 0;  // a text of it reaching out of its own cell
  int fuera = 0;       // a text of it beyond the printable area
  int ilegibles = 0;   // a text of it too faint on what is under it, or too small
  // Not in its full cell but in the list under the timetable, the cell
  // saying how many more it holds.
  int listadas = 0;
  // Of those, the ones whose list line stands away from their timetable:
  // outside its part of the sheet (beside another timetable, in a column
  // or on a page that holds another's).
  int listasLejos = 0;
  // Of the others, the ones on a column or page of their list's own, under
  // a heading naming their timetable, where its grid left no room.
  int listasAparte = 0;
  // Lessons of more than one period whose list line gives less than their
  // whole span ("09:00-10:00" for a class from 09:00 to 11:00): the periods
  // left out are named nowhere.
  int tramosCortos = 0;
  int paginas = 0, blancas = 0;
  int pdfDistinto = 0;  // lessons whose PDF does not read back as their page
  // Texts cut without a mark (by their box, or short of their end with no
  // "…"), cut texts that read as more than one code or name of the school,
  // and day names, hour labels and header fields cut (or gone).
  int sinMarca = 0, ambiguas = 0, cabecerasCortadas = 0;
  // Reports refused because the sheet is too small to print them legibly
  // (the reason noted): nothing of them is compared.
  int rechazados = 0;
  // The first faults of each kind, in words, for a failure's message; the
  // kind is the figure's JSON name ("missing", "lists_away" ...; "cut" for
  // texts cut with their mark, which are no fault).
  struct TEjemplo {
    std::string tipo, texto;
  };
  std::vector<TEjemplo> ejemplos;

  TCifras& operator+=(const TCifras& o);
  // Nothing lost, cut, out of place or unreadable, and no blank page.
  bool Limpias() const;
  // As Limpias, but texts may be cut where they are marked, tell their code
  // apart and are no heading.
  bool Sanas() const;
  // One JSON object of the figures (no examples).
  std::string Json() const;
  // Keeps the fault of kind `tipo` for the message while that kind has few.
  void Anotar(const std::string& tipo, const std::string& texto);
  // The examples, one a line headed by their kind: the faults first, kind
  // by kind, then (with `cortes`) the texts cut with their mark.
  std::vector<std::string> Ejemplos(bool cortes = true) const;
};

// A lesson as the timetable holds it: a placed session in the timetable of
// one teacher, group or classroom.
struct TLeccion {
  int32_t sesion = -1;
  int32_t entidad = -1;  // index into the kind's array
  int dia = 0, pos = 0;  // day from 0, half-hour position of the day
  // What names it in a cell (UTF-8): the texts of the identifying elements
  // of the layout model (subject, teacher, group, classroom), in slot order.
  std::vector<std::string> textos;
  // The cell element each of them is (EL_AS4 ...).
  std::vector<int> elementos;
  // The width the clipboard copy gives each of them, in characters.
  std::vector<int> anchosCopia;
  // The top of each one's slot in the model's line: fields on a lower row
  // stand below the others.
  std::vector<int> filas;
  // The left of each one's slot: on one row the fields stand in this order.
  std::vector<int> columnas;
  std::string Describir() const;
};

// Every text each cell element can print: the codes and names of the
// school's subjects, teachers, groups and classrooms, by element.
std::map<int, std::vector<std::string>> Familias();

// Kind 1..6 (single or overview of teachers, groups, classrooms) to the
// timetable kind 1..3 it shows.
int TipoBase(int tipo);
// The lessons of every timetable of the kind (1..6), named by the model's
// element codes; `entidades` limits them to some timetables (empty: all).
std::vector<TLeccion> Lecciones(int tipo, const TModeloCelda& m,
                                const std::vector<int32_t>& entidades = {});

// The printable area of a page: the sheet less its margins (millimetres).
informe::TRectF AreaImprimible(const informe::TDocumento& doc, double izq, double arriba,
                               double der, double abajo);

// The single timetables of kind 1..3 (one or several on a page, or one over
// several pages), each found by its code in the header above its day names.
TCifras RevisarHorarios(const informe::TDocumento& doc, int tipo, const TModeloCelda& m,
                        const informe::TMetricaFuentes& metrica, const informe::TRectF& imprimible,
                        const std::vector<int32_t>& entidades = {});
// The overviews of kind 4..6: one row per timetable, found by its label, the
// columns by the day and period headings of each page.
TCifras RevisarResumen(const informe::TDocumento& doc, int tipo, const TModeloCelda& m,
                       const informe::TMetricaFuentes& metrica, const informe::TRectF& imprimible);
// The subject timetable of `asig`: the rows by their running number, one
// entry of each placed session of the subject in its day and row.
TCifras RevisarHorarioAsig(const informe::TDocumento& doc, int32_t asig,
                           const informe::TMetricaFuentes& metrica,
                           const informe::TRectF& imprimible);
// The list of placed sessions: one row per lesson (its first piece), with
// its subject, teacher, group, classroom and day and hour.
TCifras RevisarColocadas(const informe::TDocumento& doc, const informe::TMetricaFuentes& metrica,
                         const informe::TRectF& imprimible);

// The clipboard copy of kind 1..6 over `orden` with the options it was made
// with, read as a grid: the day headings give the columns, the hour column
// (or, without it, the lines each hour takes) the rows.
TCifras RevisarPortapapeles(const std::string& textoWin1252, int tipo, const TModeloCelda& m,
                            const TOpcionesClip& o, const std::vector<int32_t>& orden);

// A PDF read back (pdftotext -bbox): the words of each page with their boxes
// in points.
struct TPalabraPdf {
  double x0, y0, x1, y1;
  std::string texto;  // UTF-8
};
using TPaginasPdf = std::vector<std::vector<TPalabraPdf>>;
// Parses what `pdftotext -bbox` writes.
TPaginasPdf LeerBbox(const std::string& html);
// Whether every text the document's pages show on the paper reads back from
// the PDF as the pages show it: the same words at the same place (within two
// points). The texts that do not, with their page.
std::vector<std::string> CompararPdf(const informe::TDocumento& doc, const TPaginasPdf& pdf,
                                     const informe::TMetricaFuentes& metrica);

}  // namespace revision
