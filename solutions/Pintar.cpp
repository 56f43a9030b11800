/*
 * Draws school timetables on a canvas, either one entity with a column per day or an overview with
 * a row per entity. A grid calls the painter cell by cell, but the first visible cell of a column
 * or row paints the whole of it. The painter sets OrigenPixel, loads the entity's sessions into
 * the shared day or week table, draws the empty boxes, then lays sessions, free texts and marks
 * over them. Lesson lines pass through LineasSesiones to PintarLineasCelda, which reads those same
 * tables, so the loading has to come first.
 */
#include "solutions/Pintar.h"

#include <algorithm>
#include <cstring>

#include "model/K.h"
#include "model/Marcos.h"
#include "model/Preferencias.h"
#include "model/Probar.h"
#include "model/Soluc2.h"
#include "platform/text/Texto.h"
#include "printing/AjusteCelda.h"
#include "printing/TextoCelda.h"
#include "solutions/Geometria.h"
#include "storage/Configuracion.h"

using plat::TColor;
using plat::TRect;

// Indexed [layer][position], with -1 for an empty place. It holds a single day at a time and is
// refilled for each day column painted.
int32_t SesionesDia[CapasAula][PosicionesDia];
// Indexed [layer][day][position], so two layers of the same day lie MaxDias rows apart; DiaSemana
// relies on this order.
int32_t SesionesSemana[CapasAula][MaxDias][PosicionesDia];
// Holds session numbers, with -1 for a free place. The -1s are written out one by one: if
// MaxPermutar grew past them, C++ would fill the rest with 0, which NumeroPermutar takes for a
// session.
int32_t ListaPermutar[MaxPermutar] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};

namespace {

// Guards the reads of Sesiones[s]. UltimaSesion is itself a usable index, hence <= there and < for
// MaxSesiones.
bool Valida(int32_t s) { return Sesiones && s >= 0 && s < MaxSesiones && s <= UltimaSesion; }

// Two positions to the hour, days one after another: with NumHoras 8, day 2 and position 3 give 2
// * 16 + 3 = 35.
int32_t SlotDe(int d, int p) { return d * NumHoras * 2 + p; }

// The font of the cell's slot k; when the model has no fonts, the default TFont comes back
// unchanged.
plat::TFont FuenteElemento(const TModeloCelda& m, int k) {
  plat::TFont f;
  if (const TFuente* fs = FuentesDe(m)) {
    f.Name = fs[k].Nombre;
    f.SetSize(fs[k].Tamano);
    f.Style = fs[k].Estilo;
    f.Color = fs[k].Color;
  }
  return f;
}

// The sessions of entity e on day d into rows[layer][position].
void LlenarDia(const TEntidad* arr, int32_t e, int d, int32_t (*filas)[PosicionesDia],
               int stride) {
  // Cleared before looking at the occupation, so an entity without one leaves an empty day and not
  // the sessions of the entity painted before.
  for (int k = 0; k < CapasAula; ++k)
    for (int p = 0; p < PosicionesDia; ++p) filas[k * stride][p] = -1;
  const int32_t* o = Ocupacion(&arr[e]);
  if (!o) return;
  for (int p = 0; p < PosicionesDia && p < NumHoras * 2; ++p) {
    const int32_t slot = SlotDe(d, p);
    if (slot >= PosicionesSemana) break;
    // A classroom's layers are packed to the front: layers holding -1, 7, -1, 9 give rows 7, 9,
    // -1. The layer number thus says nothing of the framework, which has to be read from the
    // session's Marco.
    if (arr == Aulas) {
      int n = 0;
      for (int k = 0; k < CapasAula; ++k) {
        const int32_t s = o[k * PosicionesSemana + slot];
        if (Valida(s) && !SesionDeLineaRetirada(s)) filas[(n++) * stride][p] = s;
      }
    } else {
      // For teachers and groups row k is framework k, gaps included, which lets the painters index
      // the layers by framework. The rows hold CapasAula layers, so NumMarcos must not exceed
      // that.
      for (int k = 0; k < NumMarcos; ++k) {
        const int32_t s = o[k * PosicionesSemana + slot];
        filas[k * stride][p] = Valida(s) && !SesionDeLineaRetirada(s) ? s : -1;
      }
    }
  }
}

void LlenarSesionesDia(const TEntidad* arr, int32_t e, int d) {
  LlenarDia(arr, e, d, SesionesDia, 1);
}
void LlenarSesionesSemana(const TEntidad* arr, int32_t e) {
  for (int d = 0; d < MaxDias; ++d) {
    // LlenarDia writes layers that follow each other, while in SesionesSemana a day's layers are
    // spread out, so the day is gathered here and copied layer by layer.
    int32_t tmp[CapasAula][PosicionesDia];
    if (d < NumDias) {
      LlenarDia(arr, e, d, tmp, 1);
    } else {
      // Days beyond NumDias are blanked too, so nothing stays in them from an earlier entity.
      for (auto& capa : tmp) std::fill(std::begin(capa), std::end(capa), -1);
    }
    for (int k = 0; k < CapasAula; ++k) std::memcpy(SesionesSemana[k][d], tmp[k], sizeof tmp[k]);
  }
}

// What a painter reads of one day: the layers of the sessions there.
struct TDia {
  int32_t (*capas)[PosicionesDia];  // SesionesDia, or one day of SesionesSemana
  int stride;                        // layer k at capas[k * stride]
  const int32_t* Capa(int k) const { return capas[k * stride]; }
};

// Points at layer 0 of day d and steps MaxDias rows per layer: with MaxDias 7, layer 2 of day 3 is
// row 2 * 7 + 3 = 17. The view reads the shared table itself, so it changes with the next
// LlenarSesionesSemana.
TDia DiaSemana(int d) {
  return {reinterpret_cast<int32_t(*)[PosicionesDia]>(&SesionesSemana[0][d][0]), MaxDias};
}

// The framework-f session drawn at p, as the painters choose it; `oculto`
// tells that the free text there is hidden.
int32_t SesionDibujada(const TVistaHorario& v, const TDia& dia, int f, int p) {
  // Positions off the day answer -1, so a caller may ask for the one before the first without
  // testing it.
  if (p < 0 || p >= PosicionesDia) return -1;
  if (v.EsAula()) {
    // Without frameworks a classroom shows just its first packed layer, drawn as framework 0.
    if (!UsarMarcos) return f == 0 ? dia.Capa(0)[p] : -1;
    if (!v.VerMarco(f)) return -1;
    // The first packed layer whose session belongs to framework f is the one drawn; LineasSesiones
    // looks up the others of that framework when it writes the lines.
    for (int k = 0; k < CapasAula; ++k) {
      const int32_t s = dia.Capa(k)[p];
      if (s >= 0 && Sesiones[s].Marco == f) return s;
    }
    return -1;
  }
  // Hiding a framework affects teachers here; groups are not filtered by it.
  if (v.EsProf() && UsarMarcos && !v.VerMarco(f)) return -1;
  return dia.Capa(f)[p];
}

// Compares the two lessons at their own stored positions. An empty place equals nothing, not even
// another empty place, so gaps do not merge into a box.
bool Iguales(int32_t a, int32_t b, const TVistaHorario& v, int32_t e) {
  if (!Valida(a) || !Valida(b)) return false;
  return CeldasIgualesEntidad(a, b, Sesiones[a].Posicion, Sesiones[b].Posicion, v.Entidades, e) !=
         0;
}

// Groups show their free texts whatever the visible frameworks; teachers and classrooms show a
// text when its framework is visible.
bool SeMuestraTexto(const TVistaHorario& v, int32_t t) {
  if (t < 0) return false;
  if (!UsarMarcos || v.EsGrupo()) return true;
  return v.VerMarco(MarcoTextoLibre(TextosLibres[t]));
}

void Caja(plat::Lienzo& c, const TRect& r, int f, bool vacia, bool grupoMarco1 = false) {
  c.Pen.Width = 1;
  c.Pen.Style = plat::psSolid;
  c.Brush.Style = plat::bsSolid;
  if (vacia) {
    c.Brush.Color = plat::clWhite;
    c.Pen.Color = grupoMarco1 ? plat::clMaroon : plat::clGrayText;
  } else if (f == 0) {
    c.Brush.Color = plat::clBtnFace;
    c.Pen.Color = plat::clGrayText;
  } else {
    c.Brush.Color = ColorMarco1;
    c.Pen.Color = plat::clMaroon;
  }
  c.Rectangle(r);
}

void Contorno(plat::Lienzo& c, const TRect& r, TColor color) {
  c.Pen.Width = 3;
  c.Pen.Color = color;
  c.Pen.Style = plat::psSolid;
  // The clear brush keeps what the box already holds. Solid brush and thin pen are put back
  // afterwards for the drawing that follows.
  c.Brush.Style = plat::bsClear;
  c.Rectangle(r);
  c.Brush.Style = plat::bsSolid;
  c.Pen.Width = 1;
}

// Two pixels inwards, so the state outlines do not replace a selection outline drawn on the edge:
// {10, 20, 110, 60} becomes {12, 22, 108, 58}.
TRect Dentro(const TRect& r) { return {r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2}; }

void MarcosEstado(plat::Lienzo& c, const TRect& caja, int32_t s) {
  if (!Valida(s)) return;
  if (Sesiones[s].Flags & SES_FIJA) Contorno(c, Dentro(caja), plat::clLime);
  // Drawn on the same rectangle as the lime outline, so a session both fixed and marked shows
  // aqua.
  if (Sesiones[s].Flags & SES_MARCADA) Contorno(c, Dentro(caja), plat::clAqua);
}

// The maroon outline of a lesson equal to the one clicked.
bool IgualAPulsada(const TVistaHorario& v, int32_t s, int d, int p) {
  const TModeloCelda& m = *v.ModeloActual;
  const int32_t x = m.SelSesion;
  if (!Valida(s) || !Valida(x) || Sesiones[x].Posicion < 0 || Sesiones[x].Linea >= NINGUNO)
    return false;
  // The slots compared are the one being drawn and the one clicked, not the sessions' stored
  // positions.
  return CeldasIgualesSinAula(s, x, SlotDe(d, p), SlotDe(m.SelDia, m.SelPosicion), v.Entidades,
                              m.SelEntidad) != 0;
}

// A mark that forbids the lesson under its box ([desde, hasta) of the
// week), in red at the box's top right corner: a lesson left on an "x" or
// a "z" set since hides it no longer.
void MarcaBajoLeccion(plat::Lienzo& c, const TRect& caja, int32_t s, int32_t desde, int32_t hasta) {
  if (!Valida(s)) return;
  const char marca = MarcaProhibidaBajo(Sesiones[s], desde, hasta);
  if (!marca) return;
  const std::string texto(1, marca);
  const plat::TFont antes = c.Font;
  c.Font.Color = plat::clRed;
  c.Font.Style = plat::fsBold;
  c.Brush.Style = plat::bsClear;
  // Measured after the style turns bold, since the width depends on it.
  const int ancho = c.TextWidth(texto);
  // With the box from 100 to 150 and a letter 7 wide, the mark starts at 139. In a box from 100 to
  // 108 that would give 97, outside it, so the left edge plus 1 is used.
  c.TextOut(std::max(caja.Left + 1, caja.Right - ancho - 4), caja.Top + 1, texto);
  c.Brush.Style = plat::bsSolid;
  c.Font = antes;
}

void NumeroPermutar(plat::Lienzo& c, const TRect& caja, int32_t s) {
  if (!Valida(s)) return;
  for (int k = 0; k < MaxPermutar; ++k) {
    const int32_t x = ListaPermutar[k];
    // A session of the same connection carries the number too. The first match in the list ends
    // the search, so a box gets one number at most, counted from 1.
    if (x < 0 || !(x == s || MismaConexion(x, s))) continue;
    c.Brush.Color = plat::clBlack;
    c.Brush.Style = plat::bsSolid;
    c.Font.Color = plat::clWhite;
    c.TextOut(caja.Left + 1, caja.Top, std::to_string(k + 1));
    return;
  }
}

// Positions count from 0, two to an hour, so a cut of 3 matches p = 4, the first position of the
// third hour. Entries of 0 or less stand for no cut.
bool EsCorte(int p) {
  for (int32_t corte : Cortes)
    if (corte > 0 && p + 2 == 2 * corte) return true;
  return false;
}

void Linea(plat::Lienzo& c, int x1, int y1, int x2, int y2) {
  c.Pen.Color = plat::clBlack;
  c.Pen.Width = 1;
  c.Pen.Style = plat::psSolid;
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
}

// The entity whose lines a box shows: the overview row's, else the one
// shown.
int32_t EntidadDeFila(const TVistaHorario& v, int fila) {
  if (!v.EsResumen()) return v.EntidadActual;
  // A row outside the list gives -1, which DeLaEntidad matches with no lesson.
  return fila >= 0 && fila < MaxListaEntidades ? ListaEntidades[fila] : -1;
}

// Session s is a lesson of the entity the box shows.
bool DeLaEntidad(const TVistaHorario& v, const TSesion& s, int32_t e) {
  int32_t quien = -1;
  if (v.EsProf()) quien = ProfesorSesion(&s);
  if (v.EsGrupo()) quien = GrupoSesion(&s);
  if (v.EsAula()) quien = AulaSesion(&s);
  // The test on quien keeps a session without a teacher, group or classroom from matching an
  // entity of -1.
  return quien >= 0 && quien == e;
}

// The width "+N" takes at a box's corner.
int AnchoMarcaMas(plat::Lienzo& c, const TVistaHorario& v, int ocultas) {
  const plat::TFont antes = c.Font;
  // Same font and bold style as MarcaMas; if the two differed, the room set aside would not fit
  // the count drawn. The caller's font is put back because this runs in the middle of painting a
  // box.
  c.Font = FuenteElemento(*v.ModeloActual, 0);
  c.Font.Style |= plat::fsBold;
  const int w = c.TextWidth("+" + std::to_string(ocultas)) + 2;
  c.Font = antes;
  return w;
}

// A box that holds more lessons than it shows says how many more, at its
// bottom right corner, in black on white.
void MarcaMas(plat::Lienzo& c, const TVistaHorario& v, const TRect& caja, int ocultas) {
  if (ocultas <= 0) return;
  const std::string t = "+" + std::to_string(ocultas);
  const int w = AnchoMarcaMas(c, v, ocultas);
  c.Font = FuenteElemento(*v.ModeloActual, 0);
  c.Font.Color = plat::clBlack;
  c.Font.Style |= plat::fsBold;
  const int h = c.TextHeight(t);
  // A box {0, 0, 100, 40} with w 14 and h 12 gives {84, 26, 98, 38}. In a smaller box the top left
  // corner is held inside, and if nothing is left the count is not drawn.
  const TRect r{std::max(caja.Left, caja.Right - 2 - w), std::max(caja.Top, caja.Bottom - 2 - h),
                caja.Right - 2, caja.Bottom - 2};
  if (r.IsEmpty()) return;
  c.Brush.Style = plat::bsSolid;
  c.Brush.Color = plat::clWhite;
  c.TextRect(r, r.Left + 1, r.Top, t);
}

// The lines of a box's sessions (every layer for teachers and classrooms,
// the one session for groups); answers how many were written, and counts
// in `ocultas` the lessons of the entity the box had no line left for.
// `lineasTexto`: the lines of the free text written under them.
int LineasSesiones(TVistaHorario& v, plat::Lienzo& c, const TDia& dia, int fila, int d, int p,
                   int f, const TRect& caja, int maximo, int32_t unica, int& ocultas, int lineasTexto) {
  const TModeloCelda& m = *v.ModeloActual;
  int n = 0;
  TRect linea{caja.Left, caja.Top, caja.Right, caja.Top + m.AltoLinea};
  const int32_t e = EntidadDeFila(v, fila);
  // The lines the box has, and the lessons it holds: with more than it
  // shows, the last line it shows leaves the corner to "+N", so that the
  // count covers none of its texts (1ºBE is not to read 1ºB).
  const bool acumula = v.EsProf() && m.AcumularGrupos;
  // A line counts when at least 6 pixels of it fit, the same test the writing pass makes. With
  // AltoLinea 14 and a box 40 high, lines start at 0, 14 and 28, and the next at 42 does not fit:
  // 3 lines.
  int lineasCaja = 0;
  while (lineasCaja < maximo && caja.Top + lineasCaja * m.AltoLinea + 6 <= caja.Bottom) ++lineasCaja;
  // Each real lesson of the box's rings at its slot, until `hacer` answers
  // false for its ring.
  auto recorrer = [&](auto&& hacer) {
    auto anillo = [&](int32_t s) {
      for (int32_t x : AnilloDesdeMenor(s)) {
        const TSesion& ms = Sesiones[x];
        if (SesionReal(ms) && ms.Posicion == SlotDe(d, p) && !hacer(x, ms)) return;
      }
    };
    // Teachers and classrooms visit the rings of all the layers in framework f, groups just the
    // session given. When `unica` is -1 the box holds free text alone and nothing is visited.
    if ((v.EsProf() || v.EsAula()) && unica >= 0) {
      for (int k = 0; k < CapasAula; ++k) {
        const int32_t s = dia.Capa(k)[p];
        if (!Valida(s) || Sesiones[s].Marco != f) continue;
        if (UsarMarcos && !v.VerMarco(f)) continue;
        anillo(s);
      }
    } else if (unica >= 0) {
      anillo(unica);
    }
  };
  // A first pass that counts without drawing, because the width of the last line depends on how
  // many lessons will be left out.
  int lecciones = 0;
  recorrer([&](int32_t, const TSesion& ms) {
    lecciones += DeLaEntidad(v, ms, e) ? 1 : 0;
    return true;
  });
  // Gathered groups share a single line, so several lessons ask for the room of one.
  if (acumula) lecciones = std::min(lecciones, 1);
  TRect ultima = caja;
  const int todas = lecciones + lineasTexto;
  // The corner is given up only when the lessons by themselves reach the last line. With 2 lines,
  // 3 lessons and 1 line of text, 4 are wanted and room for "+2" is kept; with 1 lesson and 3
  // lines of text the lesson keeps its full width.
  const bool apartar = todas > lineasCaja && lineasCaja > 0 && lecciones >= lineasCaja;
  if (apartar) ultima.Right = std::max(caja.Left + 1, caja.Right - 2 - AnchoMarcaMas(c, v, todas - lineasCaja));
  recorrer([&](int32_t x, const TSesion& ms) {
    // Returning true keeps the walk going after the box is full, so the remaining lessons are
    // still counted.
    if (linea.Top + 6 > caja.Bottom || n >= maximo) {
      // A teacher's gathered line stands for the rest of its ring.
      if (DeLaEntidad(v, ms, e) && !acumula) ++ocultas;
      return true;
    }
    if (apartar && n + 1 == lineasCaja && DeLaEntidad(v, ms, e)) {
      // Beside the count its texts would not read as themselves: the line
      // gives its place to the count.
      bool legible = true;
      // With `legible` passed the call writes no text and no colour bars; it just reports whether
      // the cut texts can still be told apart in the narrowed width.
      PintarLineasCelda(v, c, linea, fila, n, p, d, x, ultima, &legible);
      if (!legible) {
        // Its lines are all taken: the rest, the free text too, is counted.
        n = maximo;
        if (!acumula) ++ocultas;
        return true;
      }
    }
    const int r = PintarLineasCelda(v, c, linea, fila, n, p, d, x, n + 1 == lineasCaja ? ultima : caja);
    // Just a written line moves the rectangle down. A lesson of another entity answers -1 and
    // takes no space, while -2 ends the ring because a gathered line is already written.
    if (r == 1) {
      ++n;
      linea.Top += m.AltoLinea;
      linea.Bottom += m.AltoLinea;
    }
    return r != -2;
  });
  // When the last line gave way to the count this is `maximo`, not the lines written, and
  // LineasTexto then finds no line free and counts its texts as hidden.
  return n;
}

// The lines of free text t below `sesiones` lines of the box; answers how
// many of its written lines found no room.
int LineasTexto(plat::Lienzo& c, const TVistaHorario& v, int32_t t, const TRect& caja,
                int sesiones, int maximo, int f, int recorteDerecho, int recorteInferior,
                int margenFinal) {
  const TModeloCelda& m = *v.ModeloActual;
  int y = caja.Top + sesiones * m.AltoLinea + 3;
  int ocultas = 0;
  for (int k = 0; k < 5; ++k) {
    const char* l = TextosLibres[t].Lineas[k];
    const std::string_view texto = plat::TextoCampo(l, k == 4 ? 25 : 26);
    if (texto.empty()) continue;
    if (sesiones + k >= maximo || (margenFinal > 0 && y + margenFinal > caja.Bottom)) {
      ++ocultas;
      continue;
    }
    TRect r{caja.Left + 20, y, caja.Left + 20 + m.AnchoLinea - 5, y + v.AltoLetra};
    r.Right = std::min(r.Right, caja.Right - recorteDerecho);
    r.Bottom = std::min(r.Bottom, caja.Bottom - recorteInferior);
    if (!r.IsEmpty()) {
      c.Brush.Style = plat::bsSolid;
      c.Brush.Color = f == 0 ? plat::clBtnFace : ColorMarco1;
      c.Font.Color = plat::clBlack;
      c.TextRect(r, r.Left, r.Top, plat::Win1252AUtf8(texto));
    }
    y += v.AltoLetra;
  }
  return ocultas;
}

void Fondo(plat::Lienzo& c, const TRect& r) {
  c.Brush.Color = ColorFondoRejilla;
  c.Brush.Style = plat::bsSolid;
  c.FillRect(r);
}

// The availability mark of an empty box: white brush, black pen.
void MarcaVacia(TVistaHorario& v, plat::Lienzo& c, const TRect& caja, int fila, int d, int p) {
  c.Brush.Color = plat::clWhite;
  c.Pen.Color = plat::clBlack;
  const TRect linea{caja.Left, caja.Top, caja.Right, caja.Top + v.ModeloActual->AltoLinea};
  PintarLineasCelda(v, c, linea, fila, 0, p, d, -1, caja);
}

}  // namespace

// ---------------------------------------------------------------- single timetables

void PintarCelda(TVistaHorario& v, plat::Lienzo& c, int col, int row, const TRect& rect) {
  if (!v.RejillaActual || !v.ModeloActual) return;
  const plat::GeometriaRejilla& g = *v.RejillaActual;
  const TModeloCelda& m = *v.ModeloActual;
  const int paso = PasoPosiciones();
  const int p0 = 2 * (m.HoraDesde - 1);
  // The first visible position. With HoraDesde 2, p0 is 2; scrolled to top row 3 with a step of 2,
  // it is 2 + 2 * 2 = 6. The clamp keeps the index inside the tables.
  const int a = std::clamp(p0 + (g.TopRow() - 1) * paso, 0, PosicionesDia - 1);
  // One past the last position shown: HoraHasta 6 gives 12.
  const int fin = std::min(2 * m.HoraHasta, PosicionesDia);
  // The pixel tables count from the top of the timetable. Taking this origin away from each of
  // them is what makes the boxes follow the scroll.
  OrigenPixel = PosPixel[0][a];
  int H = -1;
  for (int r = g.TopRow(); r < g.RowCount(); ++r) H += g.RowHeights(r) + 1;

  const int n = NumEntidades(v.Entidades);
  if (n == 0) {
    Fondo(c, rect);
    return;
  }
  const int32_t e = v.EntidadActual;
  if (e < 0 || e >= n) return;
  if (col == 0 && row == 0) {
    Fondo(c, rect);
    return;
  }
  // A group lives in one framework, 1 when its BandaH is 1 and 0 otherwise, and its hours and
  // empty boxes are drawn in that one alone.
  const int marcoGrupo = v.EsGrupo() && Grupos[e].BandaH == 1 ? 1 : 0;

  if (col == 0) {
    // The call for the top visible row writes all the hours; those for the rows below return, or
    // they would paint over them.
    if (row != g.TopRow()) return;
    TRect r = rect;
    r.Bottom += H;
    Fondo(c, r);
    c.Brush.Style = plat::bsClear;
    for (int p = a; p < fin; p += paso)
      for (int f = 0; f < NumMarcos; ++f) {
        if (!MarcoHorarioEnUso[f] || (v.EsGrupo() && f != marcoGrupo) || PosPixel[f][p] < 0)
          continue;
        const int top = rect.Top + PosPixel[f][p] - OrigenPixel;
        // A framework 1 hour may start above the first visible framework 0 position; it would then
        // land on the heading.
        if (top < rect.Top) continue;
        // Framework 1 hours go in a second column beside those of framework 0. A group shows one
        // framework, so it starts at the left.
        const int izq = f == 1 && !v.EsGrupo() ? rect.Left + AnchoHoras : rect.Left;
        const TRect t{izq, top, rect.Right, top + v.AltoLetra};
        c.Font.Color = f == 0 ? plat::clBlack : plat::clMaroon;
        c.TextRect(t, t.Left, t.Top, plat::Win1252AUtf8(TextoHoraMarco(f, p)));
      }
    c.Brush.Style = plat::bsSolid;
    return;
  }
  const int d = col - 1;
  if (row == 0) {
    Fondo(c, rect);
    if (d < MaxDias) {
      c.Brush.Style = plat::bsClear;
      c.TextOut(rect.Left + 5, rect.Top + 2, plat::Win1252AUtf8(plat::TextoCampo(NombresDias[d])));
      c.Brush.Style = plat::bsSolid;
    }
    return;
  }
  if (row != g.TopRow() || d >= NumDias) return;
  TRect columna = rect;
  columna.Bottom += H;
  Fondo(c, columna);
  // Has to run before the boxes: `dia` reads this table, and so does the duration worked out in
  // PintarLineasCelda.
  LlenarSesionesDia(v.Entidades, e, d);
  const TDia dia{SesionesDia, 1};
  // With PosPixel 120, origin 80, rect.Top 25 and size 40, the box runs from 65 to 104; the pixel
  // taken off separates it from the next one.
  auto caja = [&](int f, int p) {
    const int top = rect.Top + PosPixel[f][p] - OrigenPixel;
    return TRect{rect.Left, top, rect.Right, top + TamPixel[f][p] - 1};
  };
  auto esActual = [&](int p) { return m.SelDia == d && m.SelPosicion == p; };

  // Empty positions of teachers and classrooms.
  if (!v.EsGrupo()) {
    for (int p = a; p < fin; p += paso) {
      if (PosPixel[0][p] < 0) continue;
      bool ocupada = false;
      if (v.EsProf()) {
        ocupada = SesionesDia[0][p] >= 0 && (!UsarMarcos || v.VerMarco(0));
      } else {
        for (int k = 0; k < CapasAula && !ocupada; ++k) {
          const int32_t s = SesionesDia[k][p];
          ocupada = s >= 0 && (!UsarMarcos || v.VerMarco(Sesiones[s].Marco));
        }
      }
      if (ocupada) continue;
      const int32_t t = BuscarTextoLibre(d, p, v.Entidades, e);
      // A visible free text gets its own box in the second pass. A hidden one leaves the place
      // looking empty.
      if (t >= 0 && SeMuestraTexto(v, t)) continue;
      if (v.EsProf() && (!UsarMarcos || v.VerMarco(1))) {
        bool solapa = false;
        // The frameworks keep different hours, so a framework 1 lesson at another position can
        // cover part of this box. The empty box is then left out.
        for (int q = 0; q < NumHoras * 2 && q < PosicionesDia && !solapa; ++q)
          solapa = SesionesDia[1][q] >= 0 && SolapanPosiciones(0, p, 1, q);
        if (solapa) continue;
      }
      const TRect b = caja(0, p);
      Caja(c, b, 0, true);
      if (esActual(p) && t < 0) Contorno(c, b, plat::clGrayText);
      MarcaVacia(v, c, b, 0, d, p);
    }
  } else {
    // A group gets an empty box at each position, taken or not; the second pass paints the lessons
    // over it.
    for (int p = a; p < fin; p += paso) {
      if (PosPixel[marcoGrupo][p] < 0) continue;
      const TRect b = caja(marcoGrupo, p);
      Caja(c, b, marcoGrupo, true, marcoGrupo == 1);
      const bool hay = SesionesDia[marcoGrupo][p] >= 0 || BuscarTextoLibre(d, p, v.Entidades, e) >= 0;
      if (esActual(p) && !hay)
        Contorno(c, b, marcoGrupo == 1 ? plat::clMaroon : plat::clGrayText);
      MarcaVacia(v, c, b, 0, d, p);
    }
  }

  // Sessions and free texts.
  const int maximo = m.LineasCelda * (MediasHoras + 1);
  for (int p = a; p < fin; p += paso)
    for (int f = 0; f < NumMarcos; ++f) {
      if (!MarcoActivo(f) || PosPixel[f][p] < 0) continue;
      const int32_t t = BuscarTextoLibre(d, p, v.Entidades, e);
      const bool oculto = t >= 0 && !SeMuestraTexto(v, t);
      const int32_t s = SesionDibujada(v, dia, f, p);
      if (s < 0 && oculto) continue;
      TRect b = caja(f, p);
      if (b.Top < rect.Top || (s < 0 && t < 0)) continue;
      // A text belongs to one framework; without this test the loop over f would write it once in
      // each.
      const bool textoDeMarco = t >= 0 && !oculto && MarcoTextoLibre(TextosLibres[t]) == f &&
                                (!v.EsGrupo() || f == marcoGrupo);
      if (s < 0 && !textoDeMarco) continue;
      bool continua = false;
      int finCaja = p + paso;
      if (!m.RepetirEnCeldas && s >= 0) {
        // The box of a lesson's first position grows down over the equal ones after it. With a
        // step of 2, a start at 4, its continuation at 6 and another lesson at 8, the box ends
        // with position 6 and finCaja is 8.
        if (Sesiones[s].PosicionLeccion == 0) {
          for (int q = p + paso; q < PosicionesDia && q < fin; q += paso) {
            const int32_t x = SesionDibujada(v, dia, f, q);
            // Iguales comes first because it rejects -1, so Sesiones[x] is read with a usable
            // index. An equal lesson that starts a new block keeps its own box.
            if (!Iguales(s, x, v, e) || Sesiones[x].PosicionLeccion == 0) break;
            b.Bottom = rect.Top + PosPixel[f][q] - OrigenPixel + TamPixel[f][q] - 1;
            finCaja = q + paso;
          }
        } else if (t < 0) {
          // A continuation draws no box, as the one above already covers it. A position with a
          // free text does not count as one.
          continua = Iguales(SesionDibujada(v, dia, f, p - paso), s, v, e);
        }
      }
      if (!continua) {
        Caja(c, b, f, false);
        // Later outlines cover earlier ones on the same edge, so red for the selection wins over
        // maroon.
        if (IgualAPulsada(v, s, d, p)) Contorno(c, b, plat::clMaroon);
        if (esActual(p) && s >= 0 && Sesiones[s].Marco == m.SelMarco) Contorno(c, b, plat::clRed);
        MarcosEstado(c, b, s);
      }
      int escritas = 0, ocultas = 0;
      // A continuation has its texts in the box above and writes just the mark. At the first
      // visible position that box is scrolled out of sight, so the lines are written again here.
      if (continua && p != a) {
        if (f == 0) MarcaVacia(v, c, b, 0, d, p);
      } else if (!continua || p == a) {
        escritas = LineasSesiones(v, c, dia, 0, d, p, f, b, maximo, s, ocultas,
                                  textoDeMarco ? LineasTextoLibre(TextosLibres[t]) : 0);
      }
      if (textoDeMarco) ocultas += LineasTexto(c, v, t, b, escritas, maximo, f, 0, 2, 0);
      MarcaMas(c, v, b, ocultas);
      if (!continua) {
        NumeroPermutar(c, b, SesionesDia[f][p]);
        // finCaja is exclusive, so a merged box is searched over all the positions it covers.
        MarcaBajoLeccion(c, b, s, SlotDe(d, p), SlotDe(d, finCaja));
      }
      if (m.DibujarLineas && EsCorte(p)) Linea(c, b.Left - 1, b.Bottom, b.Right + 1, b.Bottom);
    }
}

// ---------------------------------------------------------------- overviews

void PintarCeldaTodos(TVistaHorario& v, plat::Lienzo& c, int col, int row, const TRect& rect) {
  if (!v.RejillaActual || !v.ModeloActual) return;
  const plat::GeometriaRejilla& g = *v.RejillaActual;
  const TModeloCelda& m = *v.ModeloActual;
  const int paso = PasoPosiciones();
  const int p0 = 2 * (m.HoraDesde - 1);
  // Positions one day takes across the overview; at least one hour, because `columna` divides by
  // it.
  const int ancho = 2 * std::max(v.HorasVisibles, 1);
  // The pixel tables are indexed here along the visible hours of the whole week, not within a day,
  // so they must have been laid out for the overview before painting.
  const int i0 = std::clamp((g.LeftCol() - 1) * paso, 0, PosicionesSemana - 1);
  OrigenPixel = PosPixel[0][i0];
  int W = 0;
  for (int k = g.LeftCol(); k <= g.UltimaColVisible(); ++k) W += g.ColWidths(k) + 1;

  const int n = NumEntidades(v.Entidades);
  if (n == 0) return;
  if (col == 0 && row == 0) {
    Fondo(c, rect);
    return;
  }
  const int32_t e = row >= 1 && row - 1 < MaxListaEntidades ? ListaEntidades[row - 1] : -1;
  if (col == 0) {
    if (e < 0 || e >= n) return;
    c.Brush.Style = plat::bsClear;
    c.Font.Color = plat::clBlack;
    c.TextRect(rect, rect.Left + 5, rect.Top + 2, plat::Win1252AUtf8(EtiquetaFilaResumen(v.Entidades, e)));
    c.Brush.Style = plat::bsSolid;
    return;
  }
  // The leftmost visible column paints the whole row, and the calls for the other columns return.
  if (col != g.LeftCol()) return;
  const int finCol0 = g.ColWidths(0);
  // With a step of 2, 6 visible hours and p0 = 2, column 9 gives i = 16, so day 1 and position 4 +
  // 2 = 6. The pixel tables take i, the session tables take the day and pos.
  auto columna = [&](int k, int& dia, int& pos) {
    const int i = (k - 1) * paso;
    dia = i / ancho;
    pos = i % ancho + p0;
    return i;
  };
  if (row == 0) {
    TRect r = rect;
    r.Right += W;
    Fondo(c, r);
    c.Brush.Style = plat::bsClear;
    for (int k = g.LeftCol(); k < g.ColCount(); ++k) {
      int dia, pos;
      const int i = columna(k, dia, pos);
      if (i >= PosicionesSemana || PosPixel[0][i] < 0 || dia >= MaxDias) continue;
      const int x = rect.Left + PosPixel[0][i] - OrigenPixel;
      c.Font.Color = plat::clBlack;
      const TRect t{x, rect.Top, x + TamPixel[0][i], rect.Top + v.AltoLetra};
      c.TextRect(t, x + 5, rect.Top, plat::Win1252AUtf8(plat::TextoCampo(NombresDias[dia])));
      for (int f = 0; f < NumMarcos; ++f) {
        if (!MarcoHorarioEnUso[f] || PosPixel[f][i] < 0) continue;
        const int xf = rect.Left + PosPixel[f][i] - OrigenPixel;
        // Anything starting left of the fixed column's edge would be drawn over the row labels.
        if (xf < finCol0) continue;
        // The top line holds the day's name, framework 0 hours go on the second and framework 1
        // hours on the third.
        const int y = rect.Top + (f + 1) * v.AltoLetra;
        c.Font.Color = f == 0 ? plat::clBlack : plat::clMaroon;
        const TRect tf{xf, y, xf + TamPixel[f][i], y + v.AltoLetra};
        c.TextRect(tf, xf, y, plat::Win1252AUtf8(TextoHoraMarco(f, pos)));
      }
    }
    c.Brush.Style = plat::bsSolid;
    return;
  }
  if (e < 0 || e >= n) return;
  TRect fila = rect;
  fila.Right += W;
  Fondo(c, fila);
  // Fills the table that DiaSemana looks into, so it comes before both passes over the columns.
  LlenarSesionesSemana(v.Entidades, e);
  const int marcoGrupo = v.EsGrupo() && Grupos[e].BandaH == 1 ? 1 : 0;
  auto caja = [&](int f, int i) {
    const int x = rect.Left + PosPixel[f][i] - OrigenPixel;
    return TRect{x, rect.Top, x + TamPixel[f][i] - 1, rect.Bottom};
  };
  auto esActual = [&](int dia, int pos) {
    // Many entities are on view at once, so the selected day and position are not enough without
    // the entity.
    return m.SelDia == dia && m.SelPosicion == pos && m.SelEntidad == e;
  };
  const int ultima = g.ColCount() - 1;

  // Empty boxes.
  for (int k = g.LeftCol(); k <= ultima; ++k) {
    int d, p;
    const int i = columna(k, d, p);
    if (i >= PosicionesSemana || d >= NumDias) continue;
    const TDia dia = DiaSemana(d);
    const int f0 = v.EsGrupo() ? marcoGrupo : 0;
    if (PosPixel[f0][i] < 0) continue;
    const TRect b = caja(f0, i);
    if (b.Left < finCol0) continue;
    const int32_t t = BuscarTextoLibre(d, p, v.Entidades, e);
    if (!v.EsGrupo()) {
      bool ocupada = false;
      if (v.EsProf()) {
        ocupada = dia.Capa(0)[p] >= 0 && (!UsarMarcos || v.VerMarco(0));
      } else {
        for (int l = 0; l < CapasAula && !ocupada; ++l) {
          const int32_t s = dia.Capa(l)[p];
          ocupada = s >= 0 && (!UsarMarcos || v.VerMarco(Sesiones[s].Marco));
        }
      }
      if (ocupada || (t >= 0 && SeMuestraTexto(v, t))) continue;
      if (v.EsProf() && (!UsarMarcos || v.VerMarco(1))) {
        bool solapa = false;
        for (int q = 0; q < NumHoras * 2 && q < PosicionesDia && !solapa; ++q)
          solapa = dia.Capa(1)[q] >= 0 && SolapanPosiciones(0, p, 1, q);
        if (solapa) continue;
      }
    }
    Caja(c, b, f0, true, f0 == 1);
    const bool hay = dia.Capa(f0)[p] >= 0 || t >= 0;
    if (esActual(d, p) && !hay) Contorno(c, b, f0 == 1 ? plat::clMaroon : plat::clGrayText);
    MarcaVacia(v, c, b, row - 1, d, p);
  }

  // Sessions and free texts.
  const int maximo = m.LineasCelda * (MediasHoras + 1);
  // First position of the last hour: HoraHasta 6 gives 10, and MediasHoras 1 lets a box reach 11.
  // The limit keeps a merged box from running into the next day.
  const int ultimaPos = 2 * (m.HoraHasta - 1);
  for (int k = g.LeftCol(); k <= ultima; ++k) {
    int d, p;
    const int i = columna(k, d, p);
    if (i >= PosicionesSemana || d >= NumDias) continue;
    const TDia dia = DiaSemana(d);
    for (int f = 0; f < NumMarcos; ++f) {
      if (!MarcoActivo(f) || PosPixel[f][i] < 0) continue;
      const int32_t t = BuscarTextoLibre(d, p, v.Entidades, e);
      const bool oculto = t >= 0 && !SeMuestraTexto(v, t);
      const int32_t s = SesionDibujada(v, dia, f, p);
      if (s < 0 && oculto) continue;
      TRect b = caja(f, i);
      if (b.Left < finCol0 || (s < 0 && t < 0)) continue;
      const bool textoDeMarco = t >= 0 && !oculto && MarcoTextoLibre(TextosLibres[t]) == f &&
                                (!v.EsGrupo() || f == marcoGrupo);
      if (s < 0 && !textoDeMarco) continue;
      // Looks back within the day only, so a day's first lesson does not continue the last one of
      // the day before.
      const int32_t anterior = p - paso >= 0 ? SesionDibujada(v, dia, f, p - paso) : -1;
      bool continuaCaja = false, continuaLineas = false;
      int finCaja = p + paso;
      if (!m.RepetirEnCeldas && s >= 0) {
        if (Sesiones[s].PosicionLeccion == 0) {
          int32_t actualFin = s;
          // q walks the day's sessions while j walks the pixel tables, and they must advance
          // together. Each lesson is compared with the last one joined, not with the first.
          for (int q = p + paso, j = i + paso; q <= ultimaPos + MediasHoras && q < PosicionesDia &&
                                                j < PosicionesSemana;
               q += paso, j += paso) {
            const int32_t x = SesionDibujada(v, dia, f, q);
            if (!Iguales(actualFin, x, v, e) || PosPixel[f][j] < 0) break;
            b.Right = rect.Left + PosPixel[f][j] - OrigenPixel + TamPixel[f][j] - 1;
            actualFin = x;
            finCaja = q + paso;
          }
        }
      }
      // The box merged over equal lessons whatever their block offsets, so
      // each of them is a continuation too.
      if (!m.RepetirEnCeldas && s >= 0 && t < 0) continuaCaja = Iguales(anterior, s, v, e);
      // Unlike the box, the texts are left out of a continuation even when RepetirEnCeldas is set.
      // The first visible position of a day writes them, since the one before it is not on view.
      if (s >= 0 && t < 0 && p != p0 && Iguales(anterior, s, v, e)) continuaLineas = true;
      if (!continuaCaja) {
        Caja(c, b, f, false);
        if (IgualAPulsada(v, s, d, p)) Contorno(c, b, plat::clMaroon);
        if (esActual(d, p)) Contorno(c, b, plat::clRed);
        MarcosEstado(c, b, s);
      }
      int escritas = 0, ocultas = 0;
      bool escrito = false;
      if (continuaLineas) {
        MarcaVacia(v, c, b, row - 1, d, p);
        escrito = true;
      } else {
        // No text lines are announced, because in the overview a free text is written only where
        // the framework's layer is empty.
        escritas = LineasSesiones(v, c, dia, row - 1, d, p, f, b, maximo, s, ocultas, 0);
        escrito = escritas > 0;
      }
      if (textoDeMarco && dia.Capa(f)[p] < 0) {
        ocultas += LineasTexto(c, v, t, b, 0, 5, f, 4, 4, 6);
        escrito = true;
      }
      // `escrito` stops the mark from being written twice, and gives it to a box in which no line
      // found its place.
      if (!escrito) MarcaVacia(v, c, b, row - 1, d, p);
      MarcaMas(c, v, b, ocultas);
      if (!continuaCaja) {
        NumeroPermutar(c, b, s);
        MarcaBajoLeccion(c, b, s, SlotDe(d, p), SlotDe(d, finCaja));
      }
      if (m.DibujarLineas && EsCorte(p)) Linea(c, b.Right, b.Top - 1, b.Right, b.Bottom + 1);
    }
  }
}

// ---------------------------------------------------------------- content lines

int PintarLineasCelda(TVistaHorario& v, plat::Lienzo& c, const TRect& l, int fila, int linea,
                      int pos, int dia, int32_t s, const TRect& b, bool* legible) {
  // Answers 1 when the line was written or judged, -1 when the session is not one of this
  // entity's, so the caller tries the next, and -2 when there is nothing more to write.
  if (!v.ModeloActual) return -2;
  const TModeloCelda& m = *v.ModeloActual;
  const int limX = b.Right - 4, limY = b.Bottom - 4;
  const bool acumular = v.EsProf() && m.AcumularGrupos;
  if (acumular && linea > 0) return -2;
  const int32_t e = EntidadDeFila(v, fila);
  const int n = NumEntidades(v.Entidades);
  char marcas[PosicionesSemana + 1];
  std::memset(marcas, '.', PosicionesSemana);
  marcas[PosicionesSemana] = 0;
  if (e >= 0 && e < n) {
    const TEntidad& x = v.Entidades[e];
    // One byte longer than the field and zeroed, so the copy ends in a zero even when the code
    // fills CodPref completely.
    char codigo[sizeof x.CodPref + 1] = {};
    std::memcpy(codigo, x.CodPref, sizeof x.CodPref);
    AplicarPreferencias(marcas, codigo, 1);
    // The marks from the preference code win; the entity's own fill the places still at '.'.
    for (int i = 0; i < PosicionesSemana; ++i)
      if (marcas[i] == '.' && x.Marcas[i] != 0) marcas[i] = x.Marcas[i];
  }
  // Texts start 20 pixels in, leaving room for the colour bars. Both sides are clamped to the box:
  // with limX 96, a field from 100 to 130 becomes 96 to 96, empty, and is skipped.
  auto rectElemento = [&](int k) {
    const TRectangulo& r = m.RectCelda[k];
    TRect t{l.Left + 20 + r.Izquierda, l.Top + r.Arriba, l.Left + 20 + r.Derecha, l.Top + r.Abajo};
    t.Left = std::min(t.Left, limX);
    t.Right = std::min(t.Right, limX);
    t.Top = std::min(t.Top, limY);
    t.Bottom = std::min(t.Bottom, limY);
    return t;
  };
  if (s < 0) {
    if (linea != 0) return -2;
    const int slot = dia * NumHoras * 2 + pos;
    for (int k = 0; k < RanurasCelda; ++k) {
      if (NumeroElementoCelda(m.CodigosCelda[k]) != EL_PREF) continue;
      const TRect r = rectElemento(k);
      if (r.IsEmpty() || slot < 0 || slot >= PosicionesSemana) continue;
      c.Font = FuenteElemento(m, k);
      c.Font.Color = plat::clBlack;
      c.Brush.Style = plat::bsClear;
      c.TextRect(r, r.Left, r.Top, plat::Win1252AUtf8(std::string_view(&marcas[slot], 1)));
      c.Brush.Style = plat::bsSolid;
    }
    return -2;
  }
  if (!Valida(s)) return -1;
  const TSesion& ses = Sesiones[s];
  if (!DeLaEntidad(v, ses, e)) return -1;

  const bool color = (m.BitsColor & 1) != 0;
  const bool asigValida = ses.Asig >= 0 && ses.Asig < NumNomAsig;
  if (color && !legible) {
    // The bars take 9 to 14 and 15 to 20 pixels from the left, just before the texts. Each runs to
    // the foot of the box, and the next line's bar paints over its lower part.
    auto barra = [&](int16_t con, int x0) {
      if (con < 0 || con >= MaxConexiones || con == NINGUNO || !Conexiones) return;
      c.Brush.Color = Conexiones[con].ColorFondo;
      c.Brush.Style = plat::bsSolid;
      c.FillRect({l.Left + x0, l.Top + (linea == 0 ? 4 : 0), l.Left + x0 + 5, b.Bottom - 4});
    };
    barra(ses.NConFlex, 9);
    barra(ses.NCon, 15);
  }
  TContextoElemento ctx;
  ctx.Dia = dia;
  ctx.Linea = linea;
  ctx.Pos = pos;
  ctx.Acumular = acumular;
  // Points at the local array, so the context must not outlive this call.
  ctx.Marcas = marcas;
  ctx.MarcoHorD = ses.Marco;
  // Adds the minutes of consecutive positions while the lesson there equals this one: three equal
  // positions of 30 minutes give 90. A gap or a different lesson ends the sum.
  ctx.Duracion = [&]() -> int32_t {
    // Layer 0 of the entity's day, as the painter filled it.
    const int32_t* capa0 = v.EsResumen() && dia >= 0 && dia < MaxDias ? SesionesSemana[0][dia]
                                                                        : SesionesDia[0];
    const int paso = PasoPosiciones();
    // When layer 0 does not hold this very session at its own position, the sum starts at the next
    // one.
    int q = pos < PosicionesDia && capa0[pos] == s ? pos : pos + 1;
    int32_t total = 0;
    for (; q < NumHoras * 2 && q < PosicionesDia; q += paso) {
      const int32_t x = capa0[q];
      if (x < 0 || !CeldasIgualesEntidad(s, x, SlotDe(dia, pos), SlotDe(dia, q), v.Entidades, e))
        break;
      total += FranjasMarco[0][q].DuracionMin;
    }
    return total;
  };
  for (int k = 0; k < RanurasCelda; ++k) {
    const TRect r = rectElemento(k);
    // Set before the text is measured, as the widths below depend on the slot's font.
    c.Font = FuenteElemento(m, k);
    if (r.IsEmpty() || RanuraVacia(m.CodigosCelda[k])) continue;
    const int codigo = NumeroElementoCelda(m.CodigosCelda[k]);
    if (color && asigValida) {
      c.Brush.Color = NomAsig[ses.Asig].ColorFondo;
      c.Font.Color = plat::ColorTextoLegible(c.Brush.Color, NomAsig[ses.Asig].ColorFuente);
    } else {
      c.Brush.Color = plat::clWhite;
      c.Font.Color = plat::clBlack;
    }
    c.Brush.Style = plat::bsSolid;
    // A text wider than its field is cut with a mark, keeping what tells
    // it from the school's other codes (TALLER1, TALLER2: "TAL…1").
    std::string texto = TextoElementoCelda(codigo, s, ctx);
    const int ancho = r.Right - r.Left - 1;
    // Measured in the same UTF-8 form in which it is drawn, so that the cut fits what appears.
    auto medir = [&](const std::string& t) { return static_cast<double>(c.TextWidth(plat::Win1252AUtf8(t))); };
    if (!texto.empty() && medir(texto) > ancho) {
      const std::vector<std::string> familia = FamiliaElemento(codigo);
      const std::string corte = CortarTexto(texto, ancho, medir, familia);
      // The flag is only ever lowered here, so the caller sets it to true first, and one slot
      // whose cut could be mistaken for another code is enough to reject the line.
      if (legible && !CorteDistinto(corte, texto, familia)) *legible = false;
      texto = corte;
    }
    if (!legible) c.TextRect(r, r.Left, r.Top, plat::Win1252AUtf8(texto));
  }
  return 1;
}
