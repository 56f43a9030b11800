#include "tests/printing/revision/RevisionImpresos.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <tuple>

#include "model/Colocar.h"
#include "model/K.h"
#include "printing/AjusteCelda.h"
#include "printing/TextoCelda.h"
#include "storage/Configuracion.h"
#include "tests/printing/revision/PaginaLeida.h"

namespace revision {

using informe::TDocumento;
using informe::TMetricaFuentes;
using informe::TPagina;
using informe::TRectF;
using namespace lectura;

// ---- figures -----------------------------------------------------------------------

TCifras& TCifras::operator+=(const TCifras& o) {
  comparadas += o.comparadas;
  faltan += o.faltan;
  cortadas += o.cortadas;
  fueraCelda += o.fueraCelda;
  fuera += o.fuera;
  ilegibles += o.ilegibles;
  listadas += o.listadas;
  listasLejos += o.listasLejos;
  listasAparte += o.listasAparte;
  tramosCortos += o.tramosCortos;
  paginas += o.paginas;
  blancas += o.blancas;
  pdfDistinto += o.pdfDistinto;
  sinMarca += o.sinMarca;
  ambiguas += o.ambiguas;
  cabecerasCortadas += o.cabecerasCortadas;
  rechazados += o.rechazados;
  for (const TEjemplo& e : o.ejemplos) Anotar(e.tipo, e.texto);
  return *this;
}

bool TCifras::Limpias() const {
  return faltan == 0 && cortadas == 0 && fueraCelda == 0 && fuera == 0 && ilegibles == 0 &&
         blancas == 0 && pdfDistinto == 0 && listasLejos == 0 && tramosCortos == 0;
}

bool TCifras::Sanas() const {
  return faltan == 0 && fueraCelda == 0 && fuera == 0 && ilegibles == 0 && blancas == 0 &&
         pdfDistinto == 0 && sinMarca == 0 && ambiguas == 0 && cabecerasCortadas == 0 && listasLejos == 0 &&
         tramosCortos == 0;
}

std::string TCifras::Json() const {
  char b[480];
  std::snprintf(b, sizeof b,
                "{\"compared\":%d,\"missing\":%d,\"cut\":%d,\"outside_cell\":%d,\"off_page\":%d,"
                "\"unreadable\":%d,\"listed\":%d,\"pages\":%d,\"blank_pages\":%d,\"pdf_mismatch\":%d}",
                comparadas, faltan, cortadas, fueraCelda, fuera, ilegibles, listadas, paginas, blancas,
                pdfDistinto);
  std::string r = b;
  std::snprintf(b, sizeof b,
                ",\"unmarked\":%d,\"ambiguous\":%d,\"headings_cut\":%d,\"lists_away\":%d,"
                "\"short_spans\":%d,\"lists_run_on\":%d,\"refused\":%d}",
                sinMarca, ambiguas, cabecerasCortadas, listasLejos, tramosCortos, listasAparte, rechazados);
  r.pop_back();
  return r + b;
}

namespace {

// The kinds of fault in the order a message gives them; "cut" last, a text
// cut with its mark being no fault.
const char* const kTiposEjemplo[] = {"missing",     "short_spans",  "lists_away",  "off_page",
                                      "outside_cell", "unreadable", "unmarked",    "ambiguous",
                                      "headings_cut", "blank_pages", "pdf_mismatch", "cut"};
constexpr std::size_t kEjemplosPorTipo = 4;

}  // namespace

void TCifras::Anotar(const std::string& tipo, const std::string& texto) {
  const auto n = std::count_if(ejemplos.begin(), ejemplos.end(), [&](const TEjemplo& e) { return e.tipo == tipo; });
  if (static_cast<std::size_t>(n) < kEjemplosPorTipo) ejemplos.push_back({tipo, texto});
}

std::vector<std::string> TCifras::Ejemplos(bool cortes) const {
  std::vector<std::string> r;
  for (const char* tipo : kTiposEjemplo) {
    if (!cortes && std::string_view(tipo) == "cut") continue;
    for (const TEjemplo& e : ejemplos)
      if (e.tipo == tipo) r.push_back(e.tipo + ": " + e.texto);
  }
  // A kind not in the list, last.
  for (const TEjemplo& e : ejemplos)
    if (std::none_of(std::begin(kTiposEjemplo), std::end(kTiposEjemplo), [&](const char* t) { return e.tipo == t; }))
      r.push_back(e.tipo + ": " + e.texto);
  return r;
}

// ---- lessons -------------------------------------------------------------------------

int TipoBase(int tipo) { return tipo > HORARIO_AULA ? tipo - 3 : tipo; }

std::string TLeccion::Describir() const {
  std::string r;
  for (const std::string& t : textos) r += (r.empty() ? "" : " ") + t;
  char b[64];
  std::snprintf(b, sizeof b, " [sesion %d, dia %d, pos %d]", sesion, dia + 1, pos);
  return r + b;
}

namespace {

// A name field as a cell shows it: the name, the code where it is blank.
template <class T>
std::string NombreOCampo(const T& x) {
  const std::string n = Campo(x.Nombre);
  return n.empty() ? Campo(x.Abrev) : n;
}

// The texts that name the lesson in a cell of the model: subject, teacher,
// group and classroom elements, as the model records hold them.
void TextosIdentidad(const TSesion& s, const TModeloCelda& m, TLeccion& l) {
  const int32_t p = ProfesorSesion(&s), g = GrupoSesion(&s), a = AulaSesion(&s);
  const bool asig = s.Asig >= 0 && s.Asig < NumNomAsig;
  const bool prof = Valida(Profes, NumProfes, p), grupo = Valida(Grupos, NumGrupos, g),
             aula = Valida(Aulas, NumAulas, a);
  for (int k = 0; k < RanurasCelda; ++k) {
    std::string t;
    int w = 10;
    switch (NumeroElementoCelda(m.CodigosCelda[k])) {
      case EL_AS4: if (asig) t = Campo(NomAsig[s.Asig].Abrev); break;
      case EL_AS8: if (asig) t = Campo(NomAsig[s.Asig].Abrev8); w = 8; break;
      case EL_AS40: if (asig) t = NombreOCampo(NomAsig[s.Asig]); w = 40; break;
      case EL_PR4: if (prof) t = Campo(Profes[p].Abrev); break;
      case EL_PR40: if (prof) t = NombreOCampo(Profes[p]); w = 40; break;
      case EL_GR: if (grupo) t = Campo(Grupos[g].Abrev); break;
      case EL_GRU: if (grupo) t = Campo(Grupos[g].G.Grupo); w = 2; break;
      case EL_AU4: if (aula) t = Campo(Aulas[a].Abrev); break;
      case EL_AU40: if (aula) t = NombreOCampo(Aulas[a]); w = 40; break;
      default: break;
    }
    if (t.empty()) continue;
    l.textos.push_back(t);
    l.elementos.push_back(NumeroElementoCelda(m.CodigosCelda[k]));
    l.anchosCopia.push_back(w);
    l.filas.push_back(m.RectCelda[k].Arriba);
    l.columnas.push_back(m.RectCelda[k].Izquierda);
  }
}

}  // namespace

std::map<int, std::vector<std::string>> Familias() {
  std::map<int, std::vector<std::string>> r;
  auto anadir = [&](int el, const std::string& t) {
    if (!t.empty()) r[el].push_back(t);
  };
  for (int32_t a = 0; a < NumNomAsig; ++a) {
    anadir(EL_AS4, Campo(NomAsig[a].Abrev));
    anadir(EL_AS8, Campo(NomAsig[a].Abrev8));
    anadir(EL_AS40, NombreOCampo(NomAsig[a]));
  }
  for (int32_t p = 0; p < NumProfes; ++p)
    if (Valida(Profes, NumProfes, p)) {
      anadir(EL_PR4, Campo(Profes[p].Abrev));
      anadir(EL_PR40, NombreOCampo(Profes[p]));
    }
  for (int32_t g = 0; g < NumGrupos; ++g)
    if (Valida(Grupos, NumGrupos, g)) {
      anadir(EL_GR, Campo(Grupos[g].Abrev));
      anadir(EL_GRU, Campo(Grupos[g].G.Grupo));
    }
  for (int32_t a = 0; a < NumAulas; ++a)
    if (Valida(Aulas, NumAulas, a)) {
      anadir(EL_AU4, Campo(Aulas[a].Abrev));
      anadir(EL_AU40, NombreOCampo(Aulas[a]));
    }
  for (auto& [el, v] : r) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
  }
  return r;
}

std::vector<TLeccion> Lecciones(int tipo, const TModeloCelda& m,
                                const std::vector<int32_t>& entidades) {
  std::vector<TLeccion> r;
  const int base = TipoBase(tipo);
  const TEntidad* arr = Arreglo(base);
  const int32_t n = Numero(base);
  const int porDia = NumHoras * 2;
  for (int32_t i = 0; i <= UltimaSesion && i < MaxSesiones; ++i) {
    const TSesion& s = Sesiones[i];
    if (!EsReal(s) || s.Posicion < 0 || porDia <= 0) continue;
    const int32_t e = base == HORARIO_PROF ? ProfesorSesion(&s)
                      : base == HORARIO_GRUPO ? GrupoSesion(&s)
                                              : AulaSesion(&s);
    if (!Valida(arr, n, e)) continue;
    // Undetermined teachers and classrooms ("*") have no timetable of their own.
    if (!Campo(arr[e].Abrev).empty() && Campo(arr[e].Abrev)[0] == '*') continue;
    if (!entidades.empty() && std::find(entidades.begin(), entidades.end(), e) == entidades.end())
      continue;
    TLeccion l;
    l.sesion = i;
    l.entidad = e;
    l.dia = s.Posicion / porDia;
    l.pos = s.Posicion % porDia;
    TextosIdentidad(s, m, l);
    r.push_back(std::move(l));
  }
  return r;
}

TRectF AreaImprimible(const TDocumento& doc, double izq, double arriba, double der, double abajo) {
  using informe::MmAPixeles;
  return {MmAPixeles(izq), MmAPixeles(arriba), MmAPixeles(doc.AnchoMm - izq - der),
          MmAPixeles(doc.AltoMm - arriba - abajo)};
}

// ---- single timetables -------------------------------------------------------------

namespace {

// The period each hour label names: its caption in the frames the
// timetable uses (the second only with two frames).
std::map<std::string, int> Periodos() {
  std::map<std::string, int> r;
  std::set<std::string> repetidos;
  for (int n = 0; n < (UsarMarcos ? NumMarcos : 1); ++n)
    for (int q = 0; q < 2 * NumHoras && q < PosicionesDia; q += Paso()) {
      const std::string t = Recortar(plat::Win1252AUtf8(TextoHoraMarco(n, q)));
      if (t.empty()) continue;
      auto [it, nuevo] = r.emplace(t, q);
      if (!nuevo && it->second != q) repetidos.insert(t);
    }
  for (const std::string& t : repetidos) r.erase(t);
  return r;
}

// The period whose caption the printed label starts (cut captions count
// when they name one period alone); -1 none.
int PeriodoDe(const std::map<std::string, int>& periodos, const std::string& limpio) {
  if (auto it = periodos.find(limpio); it != periodos.end()) return it->second;
  const std::string cabeza = SinPuntos(limpio);
  if (cabeza.size() < 3 && !Marcado(limpio)) return -1;
  int r = -1;
  for (const auto& [t, q] : periodos)
    if (Parcial(limpio, t)) {
      if (r >= 0 && r != q) return -1;
      r = q;
    }
  return r;
}

// A heading (a day name, an hour label, a field of the header) as it came
// out against what it should say (empty: any text it shows): cut, cut
// without a mark, reading as more than one of `familia`.
void ExaminarCabecera(const TTextoIdx& x, const std::string& esperado,
                      const std::vector<std::string>& familia, const std::string& que, TCifras& c) {
  const bool parcial = !esperado.empty() && x.limpio != esperado;
  if (!parcial && !x.recortado && !Marcado(x.limpio)) return;
  ++c.cabecerasCortadas;
  std::string detalle = que + " '" + x.limpio + "' cortado";
  if (x.recortado || !Marcado(x.limpio)) {
    ++c.sinMarca;
    detalle += " sin marca";
  }
  if (!familia.empty()) {
    const int n = Coincidencias(x.recortado ? x.visible : x.limpio, familia);
    if (n > 1) {
      ++c.ambiguas;
      detalle += " (se lee como " + std::to_string(n) + ")";
    }
  }
  if (!esperado.empty()) detalle += " en vez de '" + esperado + "'";
  c.Anotar("headings_cut", detalle);
}

struct TCabeceraDias {
  double y = 0;
  std::map<int, TColumna> dias;
  std::map<int, const TTextoIdx*> textos;
  double izq() const { return dias.begin()->second.izq; }
  double der() const { return dias.rbegin()->second.der; }
};

// The rows of day names on the page, each cut where the days start again
// (several timetables side by side).
std::vector<TCabeceraDias> CabecerasDias(const TIndice& idx) {
  // A heading may be cut so far that it names no day alone ("M…"): it
  // takes its day from its place in the row, the day after the one before.
  auto puede = [](const std::string& limpio, int d) {
    const std::string n = NombreDia(d);
    return !n.empty() && !SinPuntos(limpio).empty() && (limpio == n || Parcial(limpio, n));
  };
  std::map<long, std::vector<const TTextoIdx*>> textos;
  for (const TTextoIdx& x : idx.textos) {
    bool alguno = false;
    for (int d = 0; d < NumDias && d < MaxDias && !alguno; ++d) alguno = puede(x.limpio, d);
    // Day names stand on their own background; a cut cell text that starts
    // like a day does not.
    if (alguno && (DiaDeCabecera(x.limpio) >= 0 || idx.Rellena(x.t->Caja)))
      textos[std::lround(x.t->Y * 2)].push_back(&x);
  }
  std::vector<TCabeceraDias> r;
  const int dias = std::min(NumDias, MaxDias);
  for (auto& [y2, ts] : textos) {
    std::sort(ts.begin(), ts.end(), [](auto a, auto b) { return a->t->X < b->t->X; });
    TCabeceraDias actual;
    actual.y = y2 / 2.0;
    int siguiente = 0;
    for (const TTextoIdx* x : ts) {
      int d = -1;
      if (siguiente < dias && puede(x->limpio, siguiente)) {
        d = siguiente;
      } else if (puede(x->limpio, 0)) {
        // The first day again: the next timetable across.
        if (!actual.dias.empty()) r.push_back(actual);
        actual.dias.clear();
        actual.textos.clear();
        d = 0;
      } else if (const int e = DiaDeCabecera(x->limpio); e > siguiente) {
        d = e;  // a day the timetable does not show before it
      }
      if (d < 0) continue;
      actual.dias[d] = {x->t->Caja.Left, x->t->Caja.Right()};
      actual.textos[d] = x;
      siguiente = d + 1;
    }
    // A row of one or two stray words (cut cell texts that start like a
    // day) is not a row of day names.
    if (actual.dias.size() >= std::min<std::size_t>(3, static_cast<std::size_t>(dias))) r.push_back(actual);
  }
  // A day's column runs to the next day's: the heading's box is the cell's
  // less its frame.
  for (TCabeceraDias& c : r) {
    std::vector<double> pasos;
    for (auto it = c.dias.begin(); std::next(it) != c.dias.end(); ++it) {
      auto sig = std::next(it);
      pasos.push_back((sig->second.izq - it->second.izq) / (sig->first - it->first));
    }
    if (pasos.empty()) {
      for (auto& [d, col] : c.dias) col.der += 1;
      continue;
    }
    std::sort(pasos.begin(), pasos.end());
    const double paso = pasos[pasos.size() / 2];
    for (auto& [d, col] : c.dias) col.der = col.izq + paso - 2;
  }
  return r;
}

// How far apart the texts of one lesson may stand: the cell line as the
// model's fields take it at their fonts. A font taller than the model's
// line pushes the rows under it down, and a width too narrow then shrinks
// the letters and leaves those rows where they are; the print squeezes a
// line to fit the page, never stretches it.
double AltoLineaImpresa(const TModeloCelda& m, bool acumular, const TMetricaFuentes& metrica) {
  informe::TQuickRep qr;
  qr.UsarMetrica(&metrica);
  return std::max<double>(m.AltoLinea, AjustarLineaCelda(m, MedirTextosCelda(m, acumular, qr)).Alto);
}

}  // namespace

TCifras RevisarHorarios(const TDocumento& doc, int tipo, const TModeloCelda& m,
                        const TMetricaFuentes& metrica, const TRectF& imprimible,
                        const std::vector<int32_t>& entidades) {
  TCifras cifras;
  const int base = TipoBase(tipo);
  const std::vector<TLeccion> lecciones = Lecciones(base, m, entidades);
  std::vector<TEstado> estados(lecciones.size());
  std::map<int32_t, std::vector<std::size_t>> porEntidad;
  for (std::size_t i = 0; i < lecciones.size(); ++i) porEntidad[lecciones[i].entidad].push_back(i);
  std::map<std::string, std::vector<int32_t>> porAbrev;
  for (int32_t e = 0; e < Numero(base); ++e)
    if (Valida(Arreglo(base), Numero(base), e)) porAbrev[Entidad(base, e)].push_back(e);
  const std::map<std::string, int> periodos = Periodos();
  const double altoCabecera = m.AltoCabecera + 12;
  const double altoLinea = AltoLineaImpresa(m, tipo == HORARIO_PROF && m.AcumularGrupos, metrica);
  const std::map<int, std::vector<std::string>> familias = Familias();
  std::vector<std::string> nombresDias, captions;
  for (int d = 0; d < NumDias && d < MaxDias; ++d) nombresDias.push_back(NombreDia(d));
  for (const auto& [t, q] : periodos) captions.push_back(t);
  // The header fields the model prints whose text is known: the name (a
  // group's description) and the date.
  bool conNombre = false, conFecha = false;
  for (int j = 0; j < RanurasPagina; ++j) {
    const std::string codigo(plat::TextoCampo(m.CodigosPagina[j]));
    conNombre = conNombre || codigo == "Nom";
    conFecha = conFecha || codigo == "Fech";
  }
  static const std::regex fecha(R"(\d\d/\d\d/\d{4}.*)");
  // A timetable that goes on over a page (or a column) shows its day names
  // again, perhaps without its code: it is the one before.
  int32_t anterior = -1;
  std::vector<TRejillaVista> rejillas;

  LeerPaginas(doc, metrica, imprimible, cifras, [&](TContexto& c) {
    const TIndice& idx = c.idx;
    c.familias = &familias;
    c.base = base;
    std::vector<TCabeceraDias> cabeceras = CabecerasDias(idx);
    for (std::size_t h = 0; h < cabeceras.size(); ++h) {
      const TCabeceraDias& cab = cabeceras[h];
      // Its neighbours on the page: beside it, and below it.
      double izq = -1e9, abajo = 1e9, derVecino = 1e9;
      for (std::size_t o = 0; o < cabeceras.size(); ++o) {
        if (o == h) continue;
        const TCabeceraDias& x = cabeceras[o];
        // Beside it: another column of the page, whether or not its
        // timetable starts at the same height.
        if (x.der() < cab.izq()) izq = std::max(izq, x.der());
        if (x.izq() > cab.der()) derVecino = std::min(derVecino, x.izq());
        if (x.y > cab.y + 1 && x.der() > cab.izq() && x.izq() < cab.der())
          abajo = std::min(abajo, x.y - altoCabecera);
      }
      // Its header runs from its column's left edge to the next timetable's
      // (whose hour column is as wide as its own).
      const double izqColumna = izq > -1e8 ? izq : imprimible.Left - 1;
      // A column to its left holding only a list leaves that width unknown:
      // the header reaches its own grid's right edge at least.
      const double derZona = derVecino < 1e8 ? std::max(cab.der(), derVecino - (cab.izq() - izqColumna)) : 1e9;
      // The timetable's code in the header above its day names.
      std::set<int32_t> quienes;
      for (int i : idx.TextosEn({izq, cab.y - altoCabecera, cab.der() - izq, altoCabecera - 1}, 0))
        if (auto it = porAbrev.find(idx.textos[static_cast<std::size_t>(i)].limpio); it != porAbrev.end())
          quienes.insert(it->second.begin(), it->second.end());
      if (quienes.empty() && anterior >= 0) quienes.insert(anterior);
      if (quienes.size() != 1) continue;
      const int32_t e = *quienes.begin();
      anterior = e;

      auto le = porEntidad.find(e);
      if (le == porEntidad.end()) continue;
      // The periods by their labels beside the grid.
      std::map<int, double> filas;
      double izqRejilla = cab.izq();  // its hour labels' left edge
      for (int i : idx.TextosEn({izq, cab.y + 1, cab.izq() - izq - 1, abajo - cab.y - 1}, 0)) {
        const int q = PeriodoDe(periodos, idx.textos[static_cast<std::size_t>(i)].limpio);
        if (q >= 0 && !filas.count(q)) filas[q] = idx.textos[static_cast<std::size_t>(i)].t->Y;
        if (q >= 0) izqRejilla = std::min(izqRejilla, idx.textos[static_cast<std::size_t>(i)].t->X);
      }
      rejillas.push_back({c.pagina, cab.y, izqRejilla, cab.der(), e});
      // Each lesson in the cell of its day and period: the frame drawn
      // there (a lesson over several periods has one frame), else the
      // column by the row.
      TCeldas celdas;
      for (std::size_t i : le->second) {
        const TLeccion& l = lecciones[i];
        auto col = cab.dias.find(l.dia);
        auto fila = filas.find(l.pos);
        if (col == cab.dias.end() || fila == filas.end()) continue;
        const double x = col->second.izq, y = fila->second;
        TRectF area{x, y, col->second.der - x, static_cast<double>(m.AltoLinea)};
        if (auto sig = filas.upper_bound(l.pos); sig != filas.end()) area.Height = sig->second - y;
        if (const auto* r = idx.CeldaEn(x + 1.5, y + 2, x - 1.5, x + 1.5)) area = r->Caja;
        celdas.Anadir(area, i);
      }
      celdas.Revisar(c, lecciones, estados, altoLinea);

      // Its headings: the day names, the hour labels, the header's fields.
      for (const auto& [d, x] : cab.textos) ExaminarCabecera(*x, NombreDia(d), nombresDias, "día", cifras);
      for (int i : idx.TextosEn({izq, cab.y + 1, cab.izq() - izq - 1, abajo - cab.y - 1}, 0)) {
        const TTextoIdx& x = idx.textos[static_cast<std::size_t>(i)];
        for (const auto& [t, q] : periodos)
          if (x.limpio == t || Parcial(x.limpio, t)) {
            ExaminarCabecera(x, x.limpio == t || PeriodoDe(periodos, x.limpio) >= 0 ? t : std::string(),
                             captions, "hora", cifras);
            break;
          }
      }
      const TRectF zona{izqColumna, cab.y - altoCabecera, std::min(derZona, 1e6) - izqColumna,
                        altoCabecera - 1};
      bool nombre = false, conFechaVista = false;
      const std::string nombreEsperado =
          base == HORARIO_PROF || base == HORARIO_AULA ? Campo(Arreglo(base)[e].Nombre) : std::string();
      for (int i : idx.TextosEn(zona, 0)) {
        const TTextoIdx& x = idx.textos[static_cast<std::size_t>(i)];
        nombre = nombre || (!nombreEsperado.empty() &&
                            (x.limpio == nombreEsperado || Parcial(x.limpio, nombreEsperado)));
        conFechaVista = conFechaVista || std::regex_match(x.limpio, fecha) ||
                        (Marcado(x.limpio) && x.limpio.size() > 3 && std::isdigit(static_cast<unsigned char>(x.limpio[0])) &&
                         x.limpio.find('/') != std::string::npos);
        if (x.t->Y < cab.y - 1) ExaminarCabecera(x, {}, {}, "cabecera", cifras);
      }
      if (conNombre && !nombreEsperado.empty() && !nombre) {
        ++cifras.cabecerasCortadas;
        ++cifras.sinMarca;
        cifras.Anotar("headings_cut", "cabecera de " + Entidad(base, e) + ": falta el nombre '" + nombreEsperado + "'");
      }
      if (conFecha && !conFechaVista) {
        ++cifras.cabecerasCortadas;
        ++cifras.sinMarca;
        cifras.Anotar("headings_cut", "cabecera de " + Entidad(base, e) + ": falta la fecha");
      }
    }
  });
  static const char* const nombres[] = {"", "horario de profesor", "horario de grupo", "horario de aula"};
  Contar(lecciones, estados, nombres[base], cifras);
  ContarListasLejos(doc, base, rejillas, lecciones, estados, nombres[base], cifras);
  return cifras;
}

// ---- overviews -------------------------------------------------------------------

TCifras RevisarResumen(const TDocumento& doc, int tipo, const TModeloCelda& m,
                       const TMetricaFuentes& metrica, const TRectF& imprimible) {
  TCifras cifras;
  const int base = TipoBase(tipo);
  const std::vector<TLeccion> lecciones = Lecciones(base, m);
  std::vector<TEstado> estados(lecciones.size());
  std::map<int32_t, std::vector<std::size_t>> porEntidad;
  for (std::size_t i = 0; i < lecciones.size(); ++i) porEntidad[lecciones[i].entidad].push_back(i);
  // A row is labelled by the teacher's name (his code where he has none),
  // or the code of a group or classroom.
  std::map<std::string, std::vector<int32_t>> porEtiqueta;
  for (int32_t e = 0; e < Numero(base); ++e)
    if (Valida(Arreglo(base), Numero(base), e)) porEtiqueta[EtiquetaFila(base, e)].push_back(e);
  const std::map<std::string, int> periodos = Periodos();
  const double altoFila = std::clamp<int>(m.LineasCelda, 1, LineasCeldaMax) * m.AltoLinea + 7;
  bool conFecha = false;
  for (int j = 0; j < RanurasPagina; ++j) conFecha = conFecha || std::string(plat::TextoCampo(m.CodigosPagina[j])) == "Fech";
  static const std::regex fecha(R"(\d\d/\d\d/\d{4}.*)");

  LeerPaginas(doc, metrica, imprimible, cifras, [&](TContexto& c) {
    const TIndice& idx = c.idx;
    // The rows: their labels at the left of the page.
    // A label cut with a mark names its row when it can stand for one
    // label alone; it is a heading cut, and an ambiguous one otherwise.
    // A label that goes on over lines is one text: the lines of one box.
    std::vector<std::string> rotulos(idx.textos.size());
    {
      std::map<std::tuple<double, double, double, double>, std::vector<std::size_t>> porCaja;
      for (std::size_t i = 0; i < idx.textos.size(); ++i) {
        const TRectF& k = idx.textos[i].t->Caja;
        porCaja[{k.Left, k.Top, k.Width, k.Height}].push_back(i);
      }
      for (auto& [caja, is] : porCaja) {
        std::sort(is.begin(), is.end(), [&](std::size_t a, std::size_t b) { return idx.textos[a].t->Y < idx.textos[b].t->Y; });
        std::string junto;
        for (std::size_t i : is) junto += (junto.empty() ? "" : " ") + idx.textos[i].limpio;
        rotulos[is.front()] = junto;
      }
    }
    auto etiqueta = [&](const TTextoIdx& x, bool* cortada) -> const std::vector<int32_t>* {
      *cortada = false;
      const std::string& limpio = rotulos[static_cast<std::size_t>(&x - idx.textos.data())];
      if (auto it = porEtiqueta.find(limpio); it != porEtiqueta.end()) return &it->second;
      if (!Marcado(limpio)) return nullptr;
      const std::vector<int32_t>* r = nullptr;
      for (const auto& [t, es] : porEtiqueta)
        if (Parcial(limpio, t)) {
          if (r) return nullptr;
          r = &es;
        }
      *cortada = r != nullptr;
      return r;
    };
    double izqFilas = 1e9;
    std::vector<std::pair<double, int32_t>> filas;
    bool cortada = false;
    for (const TTextoIdx& x : idx.textos)
      if (etiqueta(x, &cortada)) izqFilas = std::min(izqFilas, x.t->X);
    for (const TTextoIdx& x : idx.textos) {
      const std::vector<int32_t>* es = etiqueta(x, &cortada);
      if (!es || x.t->X > izqFilas + 1 || es->size() != 1) continue;
      if (cortada) ++cifras.cabecerasCortadas;
      filas.push_back({x.t->Y, es->front()});
    }
    std::sort(filas.begin(), filas.end());
    if (filas.empty()) return;
    // The columns: a day's name over each, and its period under it.
    struct TCol {
      double izq, der;
      int dia, pos = -1;
    };
    std::vector<TCol> cols;
    for (const TTextoIdx& x : idx.textos) {
      if (x.t->Y >= filas.front().first - 2) continue;
      const int d = DiaDeCabecera(x.limpio);
      if (d >= 0 && x.t->X > izqFilas + 1) cols.push_back({x.t->Caja.Left, x.t->Caja.Right() + 1, d});
    }
    for (TCol& col : cols)
      for (const TTextoIdx& x : idx.textos)
        if (std::fabs(x.t->Caja.Left - col.izq) < 1.5 && x.t->Y < filas.front().first - 2 &&
            DiaDeCabecera(x.limpio) < 0) {
          col.pos = PeriodoDe(periodos, x.limpio);
          if (col.pos >= 0) break;
        }
    std::sort(cols.begin(), cols.end(), [](const TCol& a, const TCol& b) { return a.izq < b.izq; });
    // The page's header, above the columns' day names: its texts whole, the
    // date among them when the model prints it.
    {
      double arribaColumnas = filas.front().first - 2;
      for (const TTextoIdx& x : idx.textos)
        if (x.t->Y < filas.front().first - 2 && DiaDeCabecera(x.limpio) >= 0 && x.t->X > izqFilas + 1)
          arribaColumnas = std::min(arribaColumnas, x.t->Y);
      bool fechaVista = false;
      for (const TTextoIdx& x : idx.textos) {
        if (x.t->Y >= arribaColumnas - 1) continue;
        fechaVista = fechaVista || std::regex_match(x.limpio, fecha);
        ExaminarCabecera(x, {}, {}, "cabecera", cifras);
      }
      if (conFecha && !fechaVista) {
        ++cifras.cabecerasCortadas;
        ++cifras.sinMarca;
        cifras.Anotar("headings_cut", "cabecera de la página " + std::to_string(c.pagina + 1) + ": falta la fecha");
      }
    }
    // A period label cut past reading takes its place from a neighbour of its day.
    for (std::size_t i = 0; i < cols.size(); ++i) {
      if (cols[i].pos >= 0) continue;
      for (std::size_t j = 0; j < cols.size(); ++j)
        if (cols[j].pos >= 0 && cols[j].dia == cols[i].dia) {
          cols[i].pos = cols[j].pos + (static_cast<int>(i) - static_cast<int>(j)) * Paso();
          break;
        }
    }
    for (std::size_t f = 0; f < filas.size(); ++f) {
      const auto [y, e] = filas[f];
      auto le = porEntidad.find(e);
      if (le == porEntidad.end()) continue;
      // Without a frame, a row as high as the model's lines make it.
      const double arriba = y - 2;
      const double abajo = f + 1 < filas.size() ? std::min(filas[f + 1].first - 2, arriba + altoFila)
                                                : arriba + altoFila;
      TCeldas celdas;
      for (std::size_t i : le->second) {
        const TLeccion& l = lecciones[i];
        auto col = std::find_if(cols.begin(), cols.end(),
                                [&](const TCol& k) { return k.dia == l.dia && k.pos == l.pos; });
        if (col == cols.end()) continue;
        TRectF area{col->izq, arriba, col->der - col->izq, abajo - arriba};
        // The frame drawn there, as high as the row grew; a lesson over
        // several periods has one frame from its first column.
        if (const auto* r = idx.CeldaEn(col->izq + 1.5, y + 1, izqFilas, col->izq + 1.5);
            r && std::fabs(r->Caja.Top - (arriba + 1)) <= 2)
          area = r->Caja;
        celdas.Anadir(area, i);
      }
      celdas.Revisar(c, lecciones, estados, m.AltoLinea);
    }
  });
  static const char* const nombres[] = {"", "horarios de profesores", "horarios de grupos", "horarios de aulas"};
  Contar(lecciones, estados, nombres[base], cifras);
  return cifras;
}

}  // namespace revision
