/*
 * Shared support for the printed timetables: it words the notices, sets up the sheet and its
 * header from the cell model, and manages the shapes and labels of the grid. Header placement runs
 * in steps: objects are put at the model's places, their state is saved, DisponerCabecera fits the
 * texts into the width, and restoring returns them to the saved state. Grid labels work alike,
 * with a stack of saved states that is undone from the top. The reason for a refused print is held
 * in one variable of this unit until another replaces it. The remaining functions answer questions
 * about sessions, frames and preference marks.
 */
#include "printing/InformeComun.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>

#include "model/Colocar.h"
#include "model/Mensajes.h"
#include "model/Preferencias.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "printing/Horario.h"
#include "printing/TextoCelda.h"
#include "storage/Configuracion.h"
#include "storage/Tablas.h"

using namespace plat::informe;

// Leaves the table closed and ready for the caller to open. If there is no definition for the
// name, the field and index definitions the table already had stay in place.
void PrepararTablaTalvex(plat::dbase::TTable& t, const char* archivo, const std::string& indice) {
  t.Close();
  t.DatabaseName = "Talvex";
  t.TableName = archivo;
  if (const TDefTabla* d = DefinicionTabla(archivo)) {
    t.FieldDefs = d->campos;
    t.IndexDefs = d->indices;
  }
  t.SetIndexName(indice);
}

// Strips blanks from the end alone; leading blanks stay, and a text of nothing but blanks becomes
// empty.
std::string SinBlancosFinal(std::string_view t) {
  std::size_t n = t.size();
  while (n > 0 && t[n - 1] == ' ') --n;
  return std::string(t.substr(0, n));
}

// Joins the parts that hold something, so a blank part leaves no stray separator: "1A  ", "   "
// and "B" give "1A - B".
std::string UnirPartesGrupo(std::initializer_list<std::string_view> partes) {
  std::string r;
  for (std::string_view p : partes) {
    const std::string t = SinBlancosFinal(p);
    if (t.find_first_not_of(' ') == std::string::npos) continue;
    if (!r.empty()) r += " - ";
    r += t;
  }
  return r;
}

// Wraps the list in commas so that each item has one on both sides: "3,5 " becomes ",3,5,", where
// a search for ",5," can't match part of "15". An empty list stays empty rather than becoming two
// commas.
std::string ListaEntreComas(std::string_view escrita) {
  std::string t = SinBlancosFinal(escrita);
  if (!t.empty()) t = "," + t + ",";
  return t;
}

// The page count is looked at first: a document without pages is NingunHorario whatever
// conContenido says.
TVistaHorarios ContenidoVista(const plat::informe::TDocumento& doc, bool conContenido) {
  if (doc.Paginas.empty()) return TVistaHorarios::NingunHorario;
  return conContenido ? TVistaHorarios::Mostrada : TVistaHorarios::SinClases;
}

// The first value replaces "%1", the second "%2" and so on, each at the first place its mark
// appears. A mark the text doesn't have is skipped, so a translation may reorder or omit them.
std::string TextoConValores(std::string texto, std::initializer_list<std::string> valores) {
  int k = 0;
  for (const std::string& v : valores) {
    const std::string marca = "%" + std::to_string(++k);
    const std::size_t p = texto.find(marca);
    if (p != std::string::npos) texto.replace(p, marca.size(), v);
  }
  return texto;
}

std::string UnirAvisos(const std::vector<std::string>& avisos) {
  std::string r;
  for (const std::string& a : avisos) r += (r.empty() ? "" : " ") + a;
  return r;
}

// escala is a fraction, shown as a whole percentage: 0.847 prints as 85.
std::string AvisoCeldasEstrechadas(double escala) {
  return TextoConValores(
      Traducir("SCeldasEstrechadas", "Las celdas se estrechan para caber en el ancho de la página (letra al %1 %)."),
      {std::to_string(static_cast<int>(std::round(100 * escala)))});
}

namespace {
// Set by RechazarImpresion and read by AvisarNadaQueImprimir. Reading doesn't clear it, so the
// reason must be set before a Rechazada result is reported.
std::string rechazo_;
}  // namespace

const std::string& RechazoImpresion() { return rechazo_; }
void RechazarImpresion(std::string motivo) { rechazo_ = std::move(motivo); }

// Names just the dimensions that fall short, joined by "y" when both do. The caller is expected to
// have found at least one too small, since the sentence is built in any case.
std::string MotivoHojaPequena(double anchoMm, double altoMm, double necesitaAnchoMm,
                              double necesitaAltoMm) {
  // What is needed rounds up and what is available rounds down, so that the figures don't promise
  // room that isn't there. The 0.05 absorbs conversion noise: a need of 120.04 shows 120 but 120.1
  // shows 121, and 119.96 available shows 120 but 119.9 shows 119.
  auto mm = [](double v) { return std::to_string(static_cast<int>(std::ceil(v - 0.05))); };
  auto abajo = [](double v) { return std::to_string(static_cast<int>(std::floor(v + 0.05))); };
  std::string falta;
  if (necesitaAnchoMm > anchoMm)
    falta = TextoConValores(Traducir("SHojaFaltaAncho", "%1 mm de ancho"), {mm(necesitaAnchoMm)});
  if (necesitaAltoMm > altoMm) {
    const std::string alto = TextoConValores(Traducir("SHojaFaltaAlto", "%1 mm de alto"), {mm(necesitaAltoMm)});
    falta = falta.empty() ? alto : falta + " " + Traducir("SHojaY", "y") + " " + alto;
  }
  return TextoConValores(
      Traducir("SHojaPequena",
               "La hoja es demasiado pequeña para imprimir legible: deja %1 x %2 mm para cada horario y, con la "
               "letra más pequeña que se lee (6 puntos), hacen falta %3. Elija un papel mayor, márgenes menores o "
               "menos columnas."),
      {abajo(anchoMm), abajo(altoMm), falta});
}

// Mostrada returns without a message, so this can be called with whatever result the view gave.
// filtrada picks the wording that blames the selection instead of the data.
void AvisarNadaQueImprimir(TVistaHorarios r, bool filtrada) {
  std::string texto;
  if (r == TVistaHorarios::Rechazada)
    texto = RechazoImpresion();
  else if (r == TVistaHorarios::NingunHorario)
    texto = filtrada ? Traducir("SSeleccionVacia", "Ningún horario cumple la selección: no hay nada que imprimir.")
                     : Traducir("SSinHorarios", "No hay horarios que imprimir.");
  else if (r == TVistaHorarios::SinClases)
    texto = filtrada ? Traducir("SSeleccionSinClases",
                                "Los horarios elegidos no tienen ninguna clase colocada: no hay nada que imprimir.")
                     : Traducir("SHorariosSinClases",
                                "Ningún horario tiene clases colocadas: no hay nada que imprimir.");
  else
    return;
  Mensaje(texto, TitulosMensaje[2], 0x40);
}

// With frames off, frame 0 stands for the whole timetable and takes part even if it isn't marked
// as in use. Frame 1 needs both frames on and its own mark; other indices are refused.
bool MarcoParticipa(int f) {
  if (f == 0) return !UsarMarcos || MarcoHorarioEnUso[0];
  return f == 1 && UsarMarcos && MarcoHorarioEnUso[1];
}

void PonerHojaDelModelo(TQRPage& pagina, const TModeloCelda& m) {
  pagina.PaperSize = TQRPaperSize::qrpCustom;
  // Both sides must be finite and positive, or the pair is replaced by A4. Keeping one good side
  // with a default for the other would give a sheet of no real format.
  const bool valido = m.AnchoPapel > 0 && m.AltoPapel > 0 && std::isfinite(m.AnchoPapel) &&
                      std::isfinite(m.AltoPapel);
  pagina.Width = valido ? m.AnchoPapel : 210.0;
  pagina.Length = valido ? m.AltoPapel : 297.0;
  // A negative, infinite or NaN margin counts as zero, so it can't reach the page geometry.
  auto margen = [](float v) { return std::isfinite(v) && v > 0 ? static_cast<double>(v) : 0.0; };
  pagina.TopMargin = margen(m.MargenSup);
  pagina.LeftMargin = margen(m.MargenIzq);
  pagina.BottomMargin = margen(m.MargenInf);
  pagina.RightMargin = margen(m.MargenDer);
  // Set whatever the proportions: a wide sheet is described by Width being greater than Length.
  pagina.Orientation = TPrinterOrientation::poPortrait;
}

// Loads logo1 to logo4 into the matching images, preferring .jpg to .bmp. A logo without a file is
// skipped and isn't an error. An unreadable picture stops the loop and its message is returned, so
// the logos after it aren't loaded; an empty result means nothing failed.
std::string CargarLogosHorario(const std::array<TQRImage*, 4>& imagenes,
                               const std::string& dirPrograma) {
  if (dirPrograma.empty()) return {};
  for (std::size_t i = 0; i < imagenes.size(); ++i) {
    const std::string base = "logo" + std::to_string(i + 1);
    std::filesystem::path archivo = plat::BuscarArchivo(dirPrograma, base + ".jpg");
    std::error_code ec;
    // The overload with an error code reports a path that can't be examined as absent instead of
    // throwing.
    if (!std::filesystem::exists(archivo, ec))
      archivo = plat::BuscarArchivo(dirPrograma, base + ".bmp");
    if (!std::filesystem::exists(archivo, ec)) continue;
    try {
      imagenes[i]->Picture.LoadFromFile(archivo);
    } catch (const EInvalidGraphic& e) {
      return e.what();
    }
  }
  return {};
}

// bordeTextos is the right edge for the texts. A positive one can also narrow the layout; a
// negative one leaves the text widths as they were and the scale at 1.
void ColocarElementosPagina(TQuickRep& qr, const TModeloCelda& m,
                            std::span<const TObjetoPagina> elementos, double bordeTextos) {
  // May be null, in which case the template's font is used for every text below.
  const TFuente* fuentes = FuentesDe(m);
  for (const TObjetoPagina& e : elementos) {
    const std::string_view codigo = e.codigo;
    // Everything else starts switched off and is enabled again below if a slot of the model
    // carries its code, so nothing remains from a model used earlier.
    e.objeto->Enabled = codigo == "ZQV" || codigo == "Cen";
  }
  // A header laid out wider than the column it prints in (two timetables
  // across the sheet, a small paper) is narrowed with it, so that no field
  // starts beyond the column's edge and is lost.
  double escala = 1;
  if (bordeTextos > 0) {
    double diseno = 0;
    for (int j = 0; j < RanurasPagina; ++j) {
      const std::string_view codigo = plat::TextoCampo(m.CodigosPagina[j]);
      // Slots whose code matches no object don't count towards the design width. The 5 is the same
      // offset added to Left below. With a rightmost slot ending at 795 the design is 800 wide; an
      // edge at 400 gives a scale of 0.5, and a field at 200 moves to 105.
      for (const TObjetoPagina& e : elementos)
        if (codigo == e.codigo) diseno = std::max<double>(diseno, m.RectPagina[j].Derecha + 5);
    }
    if (diseno > bordeTextos) escala = bordeTextos / diseno;
  }
  std::vector<TQRPrintable*> textos;
  for (int j = 0; j < RanurasPagina; ++j) {
    const std::string_view codigo = plat::TextoCampo(m.CodigosPagina[j]);
    for (const TObjetoPagina& e : elementos) {
      if (codigo != e.codigo) continue;
      const TRectangulo& r = m.RectPagina[j];
      TQRPrintable* o = e.objeto;
      o->Left = std::trunc(r.Izquierda * escala) + 5;
      o->Top = r.Arriba;
      // A logo shrinks in height as well as width, which keeps its proportions; its top isn't
      // scaled.
      if (e.logo) {
        o->Width = std::trunc((r.Derecha - r.Izquierda) * escala);
        o->Height = std::trunc((r.Abajo - r.Arriba) * escala);
      } else {
        o->SetFont(fuentes ? fuentes[FuentePagina(j)] : FuentePlantilla());
        // Texts run to the edge; the report shrinks what does not fit and
        // cuts it, marked, at the legible floor.
        if (bordeTextos >= 0) o->Width = std::max(0.0, bordeTextos - o->Left);
        // The model's box may be lower than its font; the height is raised to a full line so the
        // letters aren't clipped.
        o->Height = std::max<double>(r.Abajo - r.Arriba, qr.TextHeight(o->Font()));
        textos.push_back(o);
      }
      o->Enabled = true;
    }
  }
  // Narrowed, the fields come closer: a text stops at the next one of its
  // row instead of running over it.
  if (escala < 1)
    for (TQRPrintable* o : textos)
      for (const TQRPrintable* x : textos)
        if (x != o && x->Left > o->Left && x->Top < o->Top + o->Height && o->Top < x->Top + x->Height)
          o->Width = std::min(o->Width, std::max(0.0, x->Left - o->Left - 4));
}

namespace {

// Runs of blanks yield no empty words, so the widths measured from these are those of real words.
std::vector<std::string> Palabras(const std::string& t) {
  std::vector<std::string> r;
  std::size_t i = 0;
  while (i < t.size()) {
    std::size_t j = t.find(' ', i);
    if (j == std::string::npos) j = t.size();
    if (j > i) r.push_back(t.substr(i, j - i));
    i = j + 1;
  }
  return r;
}

// A header object's text goes on over lines (a name given a narrow room).
void PonerPartido(TQRPrintable* o, bool partido) {
  if (auto* l = dynamic_cast<TQRLabel*>(o)) l->WordWrap = partido;
  else if (auto* d = dynamic_cast<TQRDBText*>(o)) d->WordWrap = partido;
  else if (auto* e = dynamic_cast<TQRExpr*>(o)) e->WordWrap = partido;
}

}  // namespace

// Fits each row of header texts between its left side and borde, trying the gentlest means first:
// push texts right, shrink towards the legible floor, pack them together, wrap the divisible
// names, and finally split the row. Packing and splitting need rehacerFilas. The objects are
// changed in place, so their state must be saved beforehand if they are to be laid out again. The
// result tells whether all fitted, the right end needed if not, and the height gained.
TCabeceraDispuesta DisponerCabecera(TQuickRep& qr, const std::vector<TTextoCabecera>& textos, double borde,
                                    bool rehacerFilas) {
  TCabeceraDispuesta r;
  // Fields stand a space of their font apart, never less than this: at a
  // large font a fixed few pixels read as no gap, two fields as one word.
  constexpr double huecoMinimo = 4;
  std::vector<const TTextoCabecera*> todos;
  for (const TTextoCabecera& t : textos)
    if (t.objeto && t.objeto->Enabled && !t.texto.empty()) todos.push_back(&t);
  std::stable_sort(todos.begin(), todos.end(), [](auto a, auto b) { return a->objeto->Top < b->objeto->Top; });
  // The rows: texts whose heights overlap.
  std::vector<std::vector<const TTextoCabecera*>> filas;
  // Overlap with one member is enough to join a row, so rows form chains: heights 0-10, 8-18 and
  // 16-26 make one row although the first and last don't touch.
  for (const TTextoCabecera* t : todos) {
    const TQRPrintable* o = t->objeto;
    std::vector<const TTextoCabecera*>* fila = nullptr;
    for (auto& f : filas)
      for (const TTextoCabecera* x : f)
        if (x->objeto->Top < o->Top + o->Height && o->Top < x->objeto->Top + x->objeto->Height) fila = &f;
    if (fila) fila->push_back(t);
    else filas.push_back({t});
  }
  // At a large font every text's height overlaps the next and the whole
  // header reads as one row. Such a row that cannot hold its texts even at
  // the legible floor is laid out again as the rows the texts' tops make at
  // the floor, in the floor's font.
  auto alturaSuelo = [&](const TTextoCabecera* t) {
    // A font already below the floor keeps its size; the floor is a limit for shrinking, not a
    // minimum to enlarge to.
    TFuente f = t->objeto->Font();
    f.Tamano = std::min(f.Tamano, PuntosLegibles);
    return std::ceil(qr.TextHeight(f));
  };
  auto filasSuelo = [&](const std::vector<const TTextoCabecera*>& fila) {
    std::vector<std::vector<const TTextoCabecera*>> r;
    for (const TTextoCabecera* t : fila) {
      const double top = t->objeto->Top, alto = alturaSuelo(t);
      std::vector<const TTextoCabecera*>* f = nullptr;
      for (auto& x : r)
        for (const TTextoCabecera* y : x)
          if (y->objeto->Top < top + alto && top < y->objeto->Top + alturaSuelo(y)) f = &x;
      if (f) f->push_back(t);
      else r.push_back({t});
    }
    return r;
  };
  // What the rows above grew by, by the bottom they had.
  std::vector<std::pair<double, double>> crecidas;
  // Walked by index, with each row copied, because splitting a row inserts new ones into filas
  // while the loop runs and would invalidate references to it.
  for (std::size_t numFila = 0; numFila < filas.size(); ++numFila) {
    std::vector<const TTextoCabecera*> fila = filas[numFila];
    std::stable_sort(fila.begin(), fila.end(), [](auto a, auto b) { return a->objeto->Left < b->objeto->Left; });
    const std::size_t n = fila.size();
    // Top and bottom are taken before this row is moved, in the same unshifted coordinates that
    // crecidas holds.
    double arriba = 1e9, abajo = -1e9;
    for (const TTextoCabecera* t : fila) {
      arriba = std::min(arriba, t->objeto->Top);
      abajo = std::max(abajo, t->objeto->Top + t->objeto->Height);
    }
    double baja = 0;
    // Adds up the growth of the rows that ended above this one. If a row with its bottom at 30
    // grew by 12, a row starting at 34 goes down 12, while one starting at 20 beside it stays.
    for (const auto& [fondo, g] : crecidas)
      if (fondo <= arriba + 0.5) baja += g;
    // Three widths for each text: at its own font, at the floor, and the least it can be given.
    // That least is the longest word for a divisible text and the full floor width for the others.
    std::vector<double> natural(n), suelo(n), palabra(n);
    // The gap after each text, between the wider space of it and the next at
    // their fonts and at the floor's: the report shrinks a text's letters
    // with its width, and the gap with them.
    std::vector<double> espacio(n), espacioSuelo(n), hueco(n, huecoMinimo);
    std::vector<TFuente> minima(n);
    for (std::size_t i = 0; i < n; ++i) {
      const TFuente f = fila[i]->objeto->Font();
      minima[i] = f;
      minima[i].Tamano = std::min(f.Tamano, PuntosLegibles);
      natural[i] = std::ceil(qr.TextWidth(f, fila[i]->texto)) + 2;
      suelo[i] = std::ceil(qr.TextWidth(minima[i], fila[i]->texto)) + 2;
      espacio[i] = qr.TextWidth(f, " ");
      espacioSuelo[i] = qr.TextWidth(minima[i], " ");
      palabra[i] = suelo[i];
      if (fila[i]->partible) {
        palabra[i] = 0;
        for (const std::string& w : Palabras(fila[i]->texto))
          palabra[i] = std::max(palabra[i], std::ceil(qr.TextWidth(minima[i], w)) + 2);
      }
    }
    // Going forwards, espacio[i + 1] still holds the next text's own space when it is read, so a
    // wide space doesn't spread along the row.
    for (std::size_t i = 0; i + 1 < n; ++i) {
      espacio[i] = std::max(espacio[i], espacio[i + 1]);
      espacioSuelo[i] = std::max(espacioSuelo[i], espacioSuelo[i + 1]);
    }
    // t runs from 0, the floor's gaps, to 1, the gaps at the texts' own fonts.
    auto huecos = [&](double t) {
      for (std::size_t i = 0; i < n; ++i)
        hueco[i] = std::max(huecoMinimo, std::ceil(espacioSuelo[i] + t * (espacio[i] - espacioSuelo[i])));
    };
    huecos(1);
    std::vector<double> izq(n), ancho = natural;
    // Packed, every text follows the one before instead of keeping the
    // model's place: the last resort before a name goes on over lines.
    bool juntos = false;
    // Sets the left sides for the current widths and returns where the last text ends. Unpacked, a
    // text keeps the model's place unless the one before pushes it: a text at 10 with width 50 and
    // gap 4 moves a neighbour from 40 to 64.
    auto colocar = [&] {
      double x = -1e9;
      if (juntos) {
        // As far right as the row ends at the edge, no further than the model puts it.
        double total = 0;
        for (std::size_t i = 0; i < n; ++i) total += ancho[i] + (i + 1 < n ? hueco[i] : 0);
        x = std::max(0.0, std::min(fila[0]->objeto->Left, borde - total));
      }
      for (std::size_t i = 0; i < n; ++i) {
        izq[i] = juntos ? x : std::max(fila[i]->objeto->Left, x);
        x = izq[i] + ancho[i] + hueco[i];
      }
      return izq[n - 1] + ancho[n - 1];
    };
    std::vector<char> partida(n, 0);
    if (colocar() > borde) {
      // Widths and gaps shrink together by the same t, so every text of the row loses the same
      // share of what it can give up.
      auto entre = [&](double t) {
        for (std::size_t i = 0; i < n; ++i) ancho[i] = suelo[i] + t * (natural[i] - suelo[i]);
        huecos(t);
      };
      entre(0);
      if (colocar() <= borde) {
        // Halving search for the largest t that fits. bajo is a value known to fit, starting from
        // the 0 just checked, and alto one that doesn't.
        double bajo = 0, alto = 1;
        for (int k = 0; k < 24; ++k) {
          const double t = (bajo + alto) / 2;
          entre(t);
          (colocar() <= borde ? bajo : alto) = t;
        }
        // The last t tried may have been one that didn't fit, so the widths and places are set
        // again from bajo.
        entre(bajo);
        colocar();
      } else {
        // Not even at the floor: the names take what the others leave and
        // go on over lines.
        for (std::size_t i = 0; i < n; ++i)
          if (fila[i]->partible) ancho[i] = palabra[i];
        double fin = colocar();
        if (fin > borde && rehacerFilas) {
          juntos = true;
          fin = colocar();
        }
        std::size_t partibles = 0;
        for (const TTextoCabecera* t : fila) partibles += t->partible;
        if (fin <= borde && partibles == 0) {
          // Packed, the row holds its texts at the floor.
        } else if (fin <= borde) {
          // The room left is shared equally among the divisible texts: ending at 180 with the edge
          // at 200, two names get 10 each.
          const double resto = (borde - fin) / static_cast<double>(partibles);
          for (std::size_t i = 0; i < n; ++i)
            if (fila[i]->partible) {
              // Capped at the floor width, beyond which the text fits on one line. A name with a
              // longest word of 30 and a floor width of 90 gets 40 here and is marked to wrap.
              ancho[i] = std::min(suelo[i], palabra[i] + resto);
              partida[i] = ancho[i] < suelo[i];
            }
          colocar();
        } else {
          if (auto partes = filasSuelo(fila); rehacerFilas && partes.size() > 1) {
            std::stable_sort(partes.begin(), partes.end(),
                             [](const auto& a, const auto& b) { return a[0]->objeto->Top < b[0]->objeto->Top; });
            // The font and height are changed for good before the parts go back in the list, since
            // the next passes measure the objects again from these.
            for (const auto& parte : partes)
              for (const TTextoCabecera* t : parte) {
                TFuente f = t->objeto->Font();
                f.Tamano = std::min(f.Tamano, PuntosLegibles);
                t->objeto->SetFont(f);
                t->objeto->Height = alturaSuelo(t);
              }
            // The parts follow directly after this row and are laid out by the coming passes,
            // while continue leaves the row itself unplaced. Each part has fewer texts than the
            // row it came from, so repeated splitting ends.
            filas.insert(filas.begin() + static_cast<std::ptrdiff_t>(numFila) + 1, partes.begin(), partes.end());
            continue;
          }
          r.necesita = std::max(r.necesita, fin);
          r.entera = false;
        }
      }
    }
    double crece = 0;
    for (std::size_t i = 0; i < n; ++i) {
      TQRPrintable* o = fila[i]->objeto;
      o->Left = izq[i];
      // A text also gets the free room up to the gap before its neighbour, and the last one the
      // room up to the edge.
      o->Width = i + 1 < n ? std::max(ancho[i], izq[i + 1] - hueco[i] - izq[i]) : std::max(0.0, borde - izq[i]);
      if (i + 1 == n && izq[i] + ancho[i] > borde + 0.5 && !partida[i]) r.entera = false;
      o->Top += baja;
      if (partida[i]) {
        o->SetFont(minima[i]);
        PonerPartido(o, true);
        // The header text is in Windows-1252 and the line breaker takes UTF-8. The width used is
        // the final one just assigned, so the count matches what is printed.
        const std::size_t lineas =
            plat::informe::PartirTexto(qr.Metrica(), minima[i], plat::Win1252AUtf8(fila[i]->texto), o->Width).size();
        const double alto = std::ceil(qr.TextHeight(minima[i])) * static_cast<double>(lineas);
        // Height only increases. The growth is what sticks out below the row's shifted bottom, so
        // a wrapped name that still ends within its row moves nothing.
        if (alto > o->Height) {
          crece = std::max(crece, o->Top + alto - (abajo + baja));
          o->Height = alto;
        }
      }
    }
    // Filed under the bottom before the shift, because later rows compare it with their own
    // unshifted tops.
    if (crece > 0) crecidas.emplace_back(abajo, crece);
    r.crece += crece;
  }
  return r;
}

// Keeps a plain pointer, so the object must outlive the state. Whether the font was its own is
// noted because Restaurar treats an inherited one differently.
TEstadoObjeto TEstadoObjeto::De(TQRPrintable* o) {
  return {o, o->Left, o->Top, o->Width, o->Height, o->Font(), !o->ParentFont};
}

// An object that inherited its font goes back to inheriting it instead of being left with a fixed
// copy.
void TEstadoObjeto::Restaurar() const {
  o->SetBounds(izq, arriba, ancho, alto);
  if (fuentePropia) o->SetFont(fuente);
  else o->ParentFont = true;
}

// Replaces the earlier snapshot, so it has to run before DisponerCabecera; taken afterwards, it
// would record the narrowed layout as the original.
void TCabeceraBase::Guardar(const std::vector<TTextoCabecera>& textos) {
  estados_.clear();
  for (const TTextoCabecera& t : textos)
    if (t.objeto) estados_.push_back(TEstadoObjeto::De(t.objeto));
}

// The snapshot isn't used up, so the header can be restored before each new layout.
void TCabeceraBase::Restaurar() const {
  for (const TEstadoObjeto& e : estados_) {
    e.Restaurar();
    // Wrapping isn't part of the saved state; it is switched off here because DisponerCabecera
    // switches it on for names that go over lines.
    PonerPartido(e.o, false);
  }
}

namespace {

// The font a list line prints in: its own, or shrunk to fit down to the floor.
TFuente FuenteLista(const TQuickRep& qr, const TFuente& f, const std::string& texto, double ancho) {
  // Goes down one point at a time and stops at the first size that fits. At the floor the text may
  // still be too wide, which LineasLista then resolves by counting lines.
  TFuente r = f;
  while (qr.TextWidth(r, texto) > ancho + 0.5 && r.Tamano > PuntosLegibles) --r.Tamano;
  return r;
}

}  // namespace

// Gives the lines the text will take without writing it, using the same font choice as
// EscribirLineaLista, so that space reserved by one agrees with what the other prints.
int LineasLista(const TQuickRep& qr, const TFuente& f, const std::string& texto, double ancho) {
  const TFuente r = FuenteLista(qr, f, texto, ancho);
  if (qr.TextWidth(r, texto) <= ancho + 0.5) return 1;
  return static_cast<int>(
      std::max<std::size_t>(1, plat::informe::PartirTexto(qr.Metrica(), r, plat::Win1252AUtf8(texto), ancho).size()));
}

// alto is the height of a single line: at 14, a text that wraps into two gets a label 28 high. The
// count is returned so the caller can move down by the right amount.
int EscribirLineaLista(TQRLabel* l, const TFuente& f, const std::string& texto, double ancho, double alto) {
  TQuickRep& qr = l->Report();
  const TFuente r = FuenteLista(qr, f, texto, ancho);
  const int lineas = LineasLista(qr, f, texto, ancho);
  l->SetFont(r);
  l->Caption = texto;
  l->Width = ancho;
  l->WordWrap = lineas > 1;
  l->Height = alto * lineas;
  return lineas;
}

// Local time, day first and with padded figures. localtime_r fills the local tm rather than the
// library's shared buffer.
std::string FechaHoraImpresion() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char b[64];
  std::strftime(b, sizeof b, "%d/%m/%Y %H:%M:%S", &tm);
  return b;
}

// Created switched off; whoever fills the grid enables it. Without a model the outline is solid.
TQRShape* CrearMarcoRejilla(TQuickRep& qr, TQRBand* banda, const TModeloCelda* m, double izq,
                            double arriba, double ancho, double alto, TColor color,
                            plat::TBrushStyle estilo) {
  auto* s = qr.Crear<TQRShape>(banda);
  s->Shape = TQRShapeType::qrsRectangle;
  s->SetBounds(izq, arriba, ancho, alto);
  s->Pen.Color = plat::clBlack;
  s->Pen.Style = m && m->Borrador ? plat::psDot : plat::psSolid;
  // Comes after the draft style so that a model without lines gets none, even when it is a draft.
  if (m && !m->DibujarLineas) s->Pen.Style = plat::psClear;
  s->Brush.Color = color;
  s->Brush.Style = estilo;
  s->Enabled = false;
  return s;
}

// Automatic sizing and wrapping are turned off before the caption is set, so the label keeps the
// given box whatever its text.
TQRLabel* CrearEtiquetaRejilla(TQuickRep& qr, TQRBand* banda, const std::string& texto,
                               double izq, double arriba, double ancho, double alto) {
  auto* l = qr.Crear<TQRLabel>(banda);
  l->AutoSize = false;
  l->WordWrap = false;
  l->SetBounds(izq, arriba, ancho, alto);
  l->Caption = texto;
  l->Alignment = TAlignment::taLeftJustify;
  l->Transparent = true;
  return l;
}

// Sizes the three flat tables from each other: one entry per frame, day and position, then one per
// line, then one per label of the line. They hold plain pointers, so emptying them deletes no
// objects. A line count of 0 becomes 1.
void TObjetosRejilla::VaciarRejilla(int lineas) {
  lineasObjetos_ = std::clamp(lineas, 1, LineasObjetosMax);
  marcosCelda_.assign(NumMarcos * MaxDias * PosicionesDia, nullptr);
  marcosLinea_.assign(marcosCelda_.size() * lineasObjetos_, nullptr);
  etiquetas_.assign(marcosLinea_.size() * EtiquetasLinea, nullptr);
}

void TObjetosRejilla::EscribirTextoLibre(int f, int d, int q, int desde, int lineas,
                                         const TTextoLibre& t) {
  for (int i = 0; i < 5 && desde + i < lineas; ++i) {
    // Index RanurasCelda is the label after the slots 0 to RanurasCelda - 1. The notice of further
    // lessons uses the same one, so a line can show one or the other.
    TQRLabel* l = EtiquetaCelda(f, d, q, desde + i, RanurasCelda);
    if (!l || t.Lineas[i][0] == 0) continue;
    l->Caption = std::string(plat::TextoCampo(t.Lineas[i]));
    l->SetFontColor(plat::clBlack);
    l->BringToFront();
    l->Enabled = true;
  }
}

// Entries may be null where no object was made. Saved label changes are undone as well, so the
// next timetable starts from the original places and fonts.
void TObjetosRejilla::ApagarRejilla() {
  for (auto* x : marcosCelda_)
    if (x) x->Enabled = false;
  for (auto* x : marcosLinea_)
    if (x) x->Enabled = false;
  for (auto* x : etiquetas_)
    if (x) x->Enabled = false;
  Restaurar(0);
}

// desde is a size of the stack noted earlier: changes saved after that point are undone and older
// ones stay.
void TObjetosRejilla::Restaurar(std::size_t desde) {
  // The last change first, so that a label changed twice gets its first state.
  while (guardadas_.size() > desde) {
    const TGuardada& g = guardadas_.back();
    g.estado.Restaurar();
    // The cast holds because Guardar accepts labels alone. Alignment is kept separately, as
    // TEstadoObjeto doesn't include it.
    static_cast<TQRLabel*>(g.estado.o)->Alignment = g.alineacion;
    guardadas_.pop_back();
  }
}

// Must be called before the label is altered; a null label is ignored.
void TObjetosRejilla::Guardar(TQRLabel* l) {
  if (l) guardadas_.push_back({TEstadoObjeto::De(l), l->Alignment});
}

// Uses a line of its own for the notice and leaves the label's position and size alone, unlike
// MasJuntoALinea.
void TObjetosRejilla::MostrarMasLecciones(int f, int d, int q, int linea, int ocultas) {
  if (TQRLabel* mas = EtiquetaCelda(f, d, q, linea, RanurasCelda)) {
    mas->Caption = TextoMasLecciones(ocultas);
    mas->SetFontColor(plat::clBlack);
    mas->BringToFront();
    mas->Enabled = true;
  }
}

// Tries to put the notice at the right of a line already written, which saves a line of the cell.
// On false nothing has been changed, and the caller can choose another place.
bool TObjetosRejilla::MasJuntoALinea(int f, int d, int q, int linea, int ocultas) {
  TQRLabel* mas = linea >= 0 && linea < lineasObjetos_ ? EtiquetaCelda(f, d, q, linea, RanurasCelda) : nullptr;
  const TQRShape* celda = MarcoCelda(f, d, q);
  if (!mas || !celda) return false;
  TQuickRep& qr = mas->Report();
  const std::string t = TextoMasLecciones(ocultas);
  TFuente fuente = mas->Font();
  fuente.Color = plat::clBlack;
  const double ancho = qr.TextWidth(fuente, t) + 1, alto = qr.TextHeight(fuente);
  const double derecha = celda->Left + celda->Width - 2, abajo = celda->Top + celda->Height;
  std::vector<const TQRLabel*> escritas;
  for (int k = 0; k < RanurasCelda; ++k)
    if (const TQRLabel* l = EtiquetaCelda(f, d, q, linea, k); l && l->Enabled && !l->Caption.empty())
      escritas.push_back(l);
  if (escritas.empty()) return false;
  // From the lowest row of the line up.
  std::vector<double> filas;
  for (const TQRLabel* l : escritas) filas.push_back(l->Top);
  std::sort(filas.rbegin(), filas.rend());
  for (double arriba : filas) {
    if (arriba + alto > abajo) continue;
    double ocupado = celda->Left;
    // Counts the measured text, limited to its label's width, because a label is often wider than
    // what it shows. Every label that overlaps this height matters, even if it belongs to another
    // row.
    for (const TQRLabel* l : escritas)
      if (l->Top < arriba + alto && arriba < l->Top + l->Height)
        ocupado = std::max(ocupado, l->Left + std::min(l->Width, qr.TextWidth(l->Font(), l->Caption)));
    // Keeps 3 free before the notice. In a cell from 0 to 100 the right limit is 98: a notice 20
    // wide fits after text ending at 74, but not at 76.
    if (ocupado + 3 + ancho > derecha) continue;
    // Saved here because the bounds and font are about to change; Restaurar gives them back.
    Guardar(mas);
    mas->SetBounds(derecha - ancho, arriba, ancho, alto);
    mas->SetFont(fuente);
    mas->Caption = t;
    mas->BringToFront();
    mas->Enabled = true;
    return true;
  }
  return false;
}

// Switches off the line's background along with all its labels, including the extra one. Lines out
// of range are ignored.
void TObjetosRejilla::ApagarLinea(int f, int d, int q, int linea) {
  if (linea < 0 || linea >= lineasObjetos_) return;
  for (int k = 0; k < EtiquetasLinea; ++k)
    if (TQRLabel* l = EtiquetaCelda(f, d, q, linea, k)) l->Enabled = false;
  if (TQRShape* x = MarcoLinea(f, d, q, linea)) x->Enabled = false;
}

// Gives the highest slot in use, not how many there are: codes in slots 0 and 3 give 3. Codes
// under two characters count as unused, and -1 means no slot is.
int TObjetosRejilla::UltimaRanuraCelda(const TModeloCelda& m) {
  int ultima = -1;
  for (int k = 0; k < RanurasCelda; ++k)
    if (plat::TextoCampo(m.CodigosCelda[k]).size() >= 2) ultima = k;
  return ultima;
}

// Brings the background to the front, so the line's labels have to be brought forward after this
// call or they end up behind it.
void MostrarFondoLinea(TQRShape* fondo, const TSesion& s, bool color) {
  fondo->Enabled = true;
  fondo->BringToFront();
  // White is set first because shapes are reused; otherwise an uncoloured line would keep the
  // colour of an earlier lesson.
  fondo->Brush = {plat::clWhite, plat::bsSolid};
  if (color) fondo->Brush = {NomAsig[s.Asig].ColorFondo, plat::EstiloBrocha(NomAsig[s.Asig].EstiloFondo)};
}

// The letter colour is checked against what lies behind it, so fondo has to say whether the
// background is really drawn in colour. Without letra the starting point is black.
TColor ColorLetraCelda(const TSesion& s, bool fondo, bool letra) {
  const TNomAsig& a = NomAsig[s.Asig];
  const TColor bajo =
      fondo ? plat::ColorBajoTexto(a.ColorFondo, plat::EstiloBrocha(a.EstiloFondo)) : plat::clWhite;
  return plat::ColorTextoLegible(bajo, letra ? a.ColorFuente : plat::clBlack);
}

// Follows a lesson from session k at position q through its consecutive pieces and returns the
// position of the last one within hasta. With whole hours the step is 2: from 4, pieces at 6 and 8
// and a limit of 9 give 8. An invalid k or a lesson of one piece gives q back.
int FinLeccionEnCelda(int32_t k, int d, int q, int hasta) {
  const int paso = MediasHoras ? 1 : 2;
  int r = q;
  for (int32_t x = k; x >= 0 && x < MaxSesiones && r + paso <= hasta && r + paso < PosicionesDia;) {
    const TSesion& s = Sesiones[x];
    // Positions are numbered through the week with two per hour, so the day contributes d *
    // NumHoras * 2.
    const int32_t slot = d * NumHoras * 2 + r + paso;
    int32_t sigue = -1;
    // The next piece is searched for among all sessions, since it needn't be stored beside this
    // one. It must share the line, stand in the next slot and carry the following piece number.
    for (int32_t y = 0; y <= UltimaSesion && y < MaxSesiones && sigue < 0; ++y) {
      const TSesion& t = Sesiones[y];
      if (t.Linea == s.Linea && t.Posicion == slot && t.PosicionLeccion == s.PosicionLeccion + 1) sigue = y;
    }
    if (sigue < 0) break;
    x = sigue;
    r += paso;
  }
  return r;
}

// '.' means no mark, and it is what remains everywhere when the list is null or the index out of
// range. Taking the array by reference keeps its size, so sizeof covers the whole week.
void MarcasPreferenciaEntidad(char (&marcas)[PosicionesSemana], const TEntidad* entidades,
                              int32_t e) {
  std::memset(marcas, '.', sizeof marcas);
  if (!entidades || e < 0 || e >= NumEntidades(entidades)) return;
  const TEntidad& x = entidades[e];
  // One byte longer than the field, so the code ends in a zero even when it fills CodPref
  // completely.
  char codigo[sizeof x.CodPref + 1] = {};
  std::memcpy(codigo, x.CodPref, sizeof x.CodPref);
  AplicarPreferencias(marcas, codigo, 1);
  // The entity's own marks fill just the positions the preference code left free; where both
  // exist, the code wins.
  for (int i = 0; i < PosicionesSemana; ++i)
    if (marcas[i] == '.' && x.Marcas[i] != 0) marcas[i] = x.Marcas[i];
}

// The single and the collective timetable of a kind are matched alike; an unknown type matches no
// session.
bool SesionDeEntidad(int tipo, const TSesion& s, int32_t e) {
  switch (tipo) {
    case HORARIO_PROF: case HORARIO_PROFES: return ProfesorSesion(&s) == e;
    case HORARIO_GRUPO: case HORARIO_GRUPOS: return GrupoSesion(&s) == e;
    case HORARIO_AULA: case HORARIO_AULAS: return AulaSesion(&s) == e;
    default: return false;
  }
}

// Frame 0 has its own setting and any other f reads that of frame 1. Types other than teacher and
// room have no setting here and show the frame.
bool VerMarcoImpreso(const TMarcoImpresion& marco, int tipo, int f) {
  if (tipo == HORARIO_PROF || tipo == HORARIO_PROFES)
    return f == 0 ? marco.VerMarco0Prof : marco.VerMarco1Prof;
  if (tipo == HORARIO_AULA || tipo == HORARIO_AULAS)
    return f == 0 ? marco.VerMarco0Aula : marco.VerMarco1Aula;
  return true;
}
