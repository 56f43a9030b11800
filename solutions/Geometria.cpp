/*
 * Turns the clock times of the periods into pixel offsets and turns pixels back into cells.
 * CalcularRejilla fills PosPixel and TamPixel and sizes the grid; PosicionRaton then searches
 * those tables, shifted by OrigenPixel, so a layout must come before a hit test. A single
 * timetable indexes the tables by position within the day, an overview by column across the week,
 * and both use the step from PasoPosiciones. CeldaActual works from the grid's current cell and
 * PosRaton instead of a pixel.
 */
#include "solutions/Geometria.h"

#include <algorithm>
#include <cstring>

#include "model/K.h"
#include "model/Soluc2.h"
#include "platform/text/Texto.h"
#include "printing/TextoCelda.h"

int32_t PosPixel[NumMarcos][PosicionesSemana];
int32_t TamPixel[NumMarcos][PosicionesSemana];
float PixelesMinutoY = 0, PixelesMinutoX = 0;
int32_t AnchoHoras = 0;
int32_t OrigenPixel = 0;
int32_t ListaEntidades[MaxListaEntidades];
int32_t NumListaEntidades = 0;
int32_t PosRaton = 0;

// Teacher and classroom views have their own pair of flags; any other view shows both frameworks.
bool TVistaHorario::VerMarco(int f) const {
  if (EsProf()) return f == 0 ? VerMarco0Prof : VerMarco1Prof;
  if (EsAula()) return f == 0 ? VerMarco0Aula : VerMarco1Aula;
  return true;
}

// Positions are half hours. Without half-hour periods the loops visit the even positions only, and
// the odd ones keep -1 in the pixel tables of a single timetable.
int PasoPosiciones() { return MediasHoras ? 1 : 2; }

int32_t InicioBloque(const TSesion& m) {
  if (m.Posicion < 0) return -1;
  // Distance in positions from this unit back to the start of its block. With step 2,
  // ColumnaBloque 1, PosicionLeccion 1 and Posicion 6, e is 4 and the block starts at 2. With 8
  // hours a day, Posicion 18 is position 2 of its day; going back 4 would cross into the day
  // before, so 18 itself is returned.
  const int32_t e = (m.ColumnaBloque + m.PosicionLeccion) * PasoPosiciones();
  return e > 0 && (m.Posicion % (NumHoras * 2)) - e >= 0 ? m.Posicion - e : m.Posicion;
}

bool MarcoActivo(int f) {
  if (f < 0 || f >= NumMarcos || !MarcoHorarioEnUso[f]) return false;
  // Framework 1 also needs UsarMarcos; framework 0 needs no more than its own in-use flag.
  return f == 0 || UsarMarcos;
}

plat::TFont FuenteRejilla(const TModeloCelda& m) {
  plat::TFont f;
  // When the model has no fonts, the default TFont is returned unchanged.
  if (const TFuente* fs = FuentesDe(m)) {
    const TFuente& x = fs[FUENTE_OTROS];
    f.Name = x.Nombre;
    f.SetSize(x.Tamano);
    f.Style = x.Estilo;
    f.Color = x.Color;
  }
  return f;
}

bool SesionDeLineaRetirada(int32_t s) {
  // An index out of range answers false, that is, not withdrawn, so callers have to check the
  // range themselves.
  if (!Sesiones || !LineasAsig || s < 0 || s >= MaxSesiones) return false;
  const int32_t l = Sesiones[s].Linea;
  return l >= 0 && l < MaxLineas && LineasAsig[l].Id == NINGUNO;
}

int32_t SesionCeldaMarco(const TEntidad* entidades, int32_t e, int32_t dia, int32_t pos,
                         int marco) {
  const int n = NumEntidades(entidades);
  if (e < 0 || e >= n || dia < 0 || dia >= MaxDias || pos < 0 || pos >= PosicionesDia)
    return -1;
  // Days follow one another in blocks of NumHoras * 2 positions: with 8 hours, day 2 and position
  // 3 give slot 35.
  const int32_t slot = dia * NumHoras * 2 + pos;
  if (slot < 0 || slot >= PosicionesSemana || marco < 0 || marco >= NumMarcos) return -1;
  const int32_t* o = Ocupacion(&entidades[e]);
  if (!o) return -1;
  // A classroom's layers are not tied to a framework, so they are searched for a session whose
  // Marco matches. For groups and teachers the layer number is the framework itself.
  if (entidades == Aulas) {
    for (int k = 0; k < CapasAula; ++k) {
      const int32_t s = o[k * PosicionesSemana + slot];
      if (s >= 0 && s < MaxSesiones && Sesiones[s].Marco == marco && !SesionDeLineaRetirada(s))
        return s;
    }
    return -1;
  }
  const int32_t s = o[marco * PosicionesSemana + slot];
  return s >= 0 && s < MaxSesiones && !SesionDeLineaRetirada(s) ? s : -1;
}

namespace {

int32_t Minutos(float porMinuto, int32_t minutos) { return PixelesDeMinutos(porMinuto, minutos); }

// Shrinks every break that all active frameworks share by whole units.
void Apretar(int fin, float unidad) {
  const int paso = PasoPosiciones();
  if (unidad <= 0) return;
  for (int p = 0; p + paso < fin; p += paso) {
    // 100000 stands for no gap measured. The smallest gap among the active frameworks is taken, so
    // closing it cannot make periods overlap in one of them.
    int32_t hueco = 100000;
    for (int f = 0; f < NumMarcos; ++f) {
      if (!MarcoActivo(f) || PosPixel[f][p] < 0 || PosPixel[f][p + paso] < 0) continue;
      hueco = std::min(hueco, PosPixel[f][p + paso] - (PosPixel[f][p] + TamPixel[f][p]));
    }
    // Only whole units are removed: a gap of 75 pixels with a unit of 30 gives k = 2, takes away
    // 60 and leaves 15. A gap smaller than the unit stays as it is.
    const int k = static_cast<int>(static_cast<float>(hueco) / unidad);
    if (k < 1 || hueco >= 100000) continue;
    const int32_t menos = static_cast<int32_t>(static_cast<float>(k) * unidad);
    // Everything after the break moves back by the same amount in the active frameworks, which
    // keeps them aligned and means later gaps are measured on positions already shifted.
    for (int q = p; q + paso < fin; q += paso)
      for (int f = 0; f < NumMarcos; ++f)
        if (MarcoActivo(f) && PosPixel[f][q + paso] >= 0) PosPixel[f][q + paso] -= menos;
  }
}

// A period with no caption is measured as a sample time range, so the hours column keeps room for
// one.
std::string CaptionMedida(int f, int p) {
  const std::string_view t = plat::TextoCampo(FranjasMarco[f][p].Texto);
  return t.empty() ? std::string("00:00-00:00") : plat::Win1252AUtf8(t);
}

// The session or free text of framework f at a cell of entity e: true when
// it is there, with the session (or -1 for a text) in `sesion`.
bool HayContenido(const TEntidad* arr, int32_t e, int dia, int p, int f, int32_t& sesion) {
  sesion = -1;
  const int32_t slot = dia * NumHoras * 2 + p;
  const int32_t* o = Ocupacion(&arr[e]);
  if (!o || slot < 0 || slot >= PosicionesSemana) return false;
  // A free text counts only in its own framework; without this test it would be hit in both.
  auto textoDeMarco = [&] {
    const int32_t t = BuscarTextoLibre(dia, p, arr, e);
    return t >= 0 && MarcoTextoLibre(TextosLibres[t]) == f;
  };
  if (arr == Aulas) {
    for (int k = 0; k < CapasAula; ++k) {
      const int32_t s = o[k * PosicionesSemana + slot];
      // A session of another framework does not end the search, since a later layer may hold one
      // of framework f. A layer with no session gives a free text its chance.
      if (s >= 0 && s < MaxSesiones) {
        if (Sesiones[s].Marco == f) {
          sesion = s;
          return true;
        }
      } else if (textoDeMarco()) {
        return true;
      }
    }
    return false;
  }
  const int32_t s = o[f * PosicionesSemana + slot];
  if (s >= 0 && s < MaxSesiones) {
    sesion = s;
    return true;
  }
  return textoDeMarco();
}

// The range is half-open, so adjoining periods never both claim a pixel. With PosPixel 200,
// TamPixel 40 and OrigenPixel 150 it covers 50 to 89. A position not laid out, -1, contains
// nothing.
bool Contiene(int f, int i, int coord) {
  return PosPixel[f][i] >= 0 && PosPixel[f][i] - OrigenPixel <= coord &&
         coord < PosPixel[f][i] + TamPixel[f][i] - OrigenPixel;
}

}  // namespace

void CalcularRejilla(TVistaHorario& v, plat::GeometriaRejilla& g, TModeloCelda& m,
                     plat::Lienzo& medida) {
  const plat::TFont fuente = FuenteRejilla(m);
  medida.Font = fuente;
  const int h = fuente.Height < 0 ? fuente.Height : fuente.Size();
  v.AltoLetra = (-h * fuente.PixelsPerInch) / 72;
  // The order matters: the last clamp raises HoraHasta to HoraDesde, so HorasVisibles is at least
  // 1 for the divisions that follow. With both at 0, HoraDesde becomes 1, then HoraHasta does. The
  // corrected hours stay in the model.
  if (m.HoraHasta > NumHoras) m.HoraHasta = NumHoras;
  if (m.HoraDesde < 1) m.HoraDesde = 1;
  if (m.HoraHasta < m.HoraDesde) m.HoraHasta = m.HoraDesde;
  v.HorasVisibles = m.HoraHasta - m.HoraDesde + 1;
  // A usual period (an hour, or a half) is one whole cell: its lines and
  // its elements.
  const float minutosCelda = static_cast<float>(MinutosCelda());
  // With 4 lines of 15 pixels and a 60-minute cell, one minute is one pixel.
  PixelesMinutoY = static_cast<float>(m.LineasCelda * m.AltoLinea) / minutosCelda;
  PixelesMinutoX = static_cast<float>(m.AnchoLinea + 20) / minutosCelda;
  const int paso = PasoPosiciones();
  // Hours count from 1 and take two positions, so HoraDesde 3 starts at position 4.
  const int p0 = 2 * (m.HoraDesde - 1);
  const int finDia = std::min(2 * NumHoras, PosicionesDia);
  const bool marco1 = MarcoActivo(1);

  if (!v.EsResumen()) {
    v.NumColumnas = NumDias + 1;
    v.NumFilas = v.HorasVisibles * (MediasHoras + 1) + 1;
  } else {
    // One column per visible period of each day, plus the names column: 6 hours, 5 days and no
    // half hours make 31.
    v.NumColumnas = v.HorasVisibles * NumDias * (MediasHoras + 1) + 1;
    v.NumFilas = NumListaEntidades + 1;
  }
  g.SetColCount(v.NumColumnas);
  g.SetRowCount(v.NumFilas);

  if (!v.EsResumen()) {
    for (int f = 0; f < NumMarcos; ++f)
      for (int p = 0; p < PosicionesDia; ++p) PosPixel[f][p] = TamPixel[f][p] = -1;
    int32_t a = 0;
    for (int f = 0; f < NumMarcos; ++f) {
      if (!MarcoActivo(f)) continue;
      for (int p = 0; p < finDia; p += paso) {
        PosPixel[f][p] = Minutos(PixelesMinutoY, FranjasMarco[f][p].InicioMin) + a;
        TamPixel[f][p] = Minutos(PixelesMinutoY, FranjasMarco[f][p].DuracionMin);
        // A period too short for one text line is raised to a line's height, and the excess is
        // added to the periods laid out after it. With lines of 15 pixels, a 10-pixel period
        // becomes 15 and the following ones move down 5.
        if (TamPixel[f][p] < m.AltoLinea) {
          a += m.AltoLinea - TamPixel[f][p];
          TamPixel[f][p] = m.AltoLinea;
        }
      }
    }
    // The unit is an hour's worth of pixels, so shorter breaks keep their size. The whole day is
    // already laid out here, not just the visible hours.
    Apretar(finDia, PixelesMinutoY * 60);

    // Hour captions.
    int w0 = 10, w1 = 10;
    for (int p = p0; p < 2 * m.HoraHasta; p += paso) {
      w0 = std::max(w0, medida.TextWidth(CaptionMedida(0, p)));
      if (marco1) w1 = std::max(w1, medida.TextWidth(CaptionMedida(1, p)));
    }
    AnchoHoras = w0 + 2;
    g.SetColWidths(0, m.OcultarColumnaHoras ? 0 : (marco1 ? w0 + w1 + 10 : w0 + 10));
    for (int c = 1; c < v.NumColumnas; ++c) g.SetColWidths(c, m.AnchoLinea + 19);
    g.SetRowHeights(0, 24);
    for (int r = 1; r < v.NumFilas; ++r) {
      const int p = p0 + (r - 1) * paso;
      int alto;
      if (r < v.NumFilas - 1) {
        // A row reaches to the start of the next period, so the break belongs to the row above it.
        // The last row has no successor to measure to and takes its own height.
        alto = PosPixel[0][p + paso] - PosPixel[0][p];
      } else {
        alto = TamPixel[0][p];
        // The last visible position: with HoraHasta 8 it is 15 with half hours and 14 without. If
        // framework 1 ends there later than framework 0, the row grows by the difference so that
        // its end still fits.
        const int u = 2 * (m.HoraHasta - 1) + MediasHoras;
        if (marco1 && u >= 0 && u < PosicionesDia && PosPixel[1][u] >= 0) {
          const int fin1 = PosPixel[1][u] + TamPixel[1][u], fin0 = PosPixel[0][u] + TamPixel[0][u];
          if (fin1 > fin0) alto += fin1 - fin0;
        }
      }
      g.SetRowHeights(r, alto);
    }
    return;
  }

  // Overview.
  for (int f = 0; f < NumMarcos; ++f)
    for (int i = 0; i < PosicionesSemana; ++i) PosPixel[f][i] = TamPixel[f][i] = -1;
  // Subtracted from the starts so that the first visible period of framework 0 lies at pixel 0.
  const int32_t base = Minutos(PixelesMinutoX, FranjasMarco[0][std::min(p0, PosicionesDia - 1)].InicioMin);
  const int32_t separacion = static_cast<int32_t>(10 * PixelesMinutoX);
  int32_t s = 0;
  const int ancho = 2 * v.HorasVisibles;
  for (int d = 0; d < NumDias; ++d) {
    int32_t e = s;
    for (int p = p0; p < 2 * m.HoraHasta && p < PosicionesDia; p += paso) {
      for (int f = 0; f < NumMarcos; ++f) {
        if (!MarcoActivo(f)) continue;
        // The index runs on from day to day. With 6 visible hours a day takes 12 entries, so day
        // 1, four positions after p0, is entry 16.
        const int i = ancho * d + (p - p0);
        if (i >= PosicionesSemana) continue;
        PosPixel[f][i] = Minutos(PixelesMinutoX, FranjasMarco[f][p].InicioMin) + s - base;
        if (d > 0) PosPixel[f][i] += separacion;
        TamPixel[f][i] = Minutos(PixelesMinutoX, FranjasMarco[f][p].DuracionMin);
        // The furthest right end in either framework becomes the origin of the next day, so days
        // cannot overlap when one framework finishes later.
        e = std::max(e, PosPixel[f][i] + TamPixel[f][i]);
      }
    }
    s = e;
  }
  Apretar(std::min(ancho * NumDias, PosicionesSemana), PixelesMinutoX * 60);

  g.SetColWidths(0, v.EsProf() ? v.AltoLetra * 15 : v.AltoLetra * 4);
  g.SetRowHeights(0, marco1 ? v.AltoLetra * 3 : v.AltoLetra * 2);
  for (int r = 1; r < v.NumFilas; ++r) g.SetRowHeights(r, m.LineasCelda * m.AltoLinea - 1);
  if (v.NumColumnas > 1) g.SetColWidths(1, TamPixel[0][0]);
  for (int c = 2; c <= v.NumColumnas - 2; ++c) {
    const int i = (c - 1) * paso;
    if (i + paso < PosicionesSemana) g.SetColWidths(c, PosPixel[0][i + paso] - PosPixel[0][i]);
  }
  if (v.NumColumnas > 2) {
    const int j = (v.NumColumnas - 2) * paso;
    if (j < PosicionesSemana) {
      int w = TamPixel[0][j];
      if (marco1 && PosPixel[1][j] >= 0) {
        const int fin1 = PosPixel[1][j] + TamPixel[1][j], fin0 = PosPixel[0][j] + TamPixel[0][j];
        if (fin1 > fin0) w += fin1 - fin0;
      }
      g.SetColWidths(v.NumColumnas - 1, w);
    }
  }
}

bool PosicionRaton(TVistaHorario& v, const plat::GeometriaRejilla& g, TModeloCelda& m, int marco,
                   int y, int x) {
  int c = -1, r = -1;
  g.MouseToCell(x, y, c, r);
  if (c < 0 || r < 0) return false;
  const plat::TRect celda = g.CellRect(c, r);
  // A cell cut off by the right or bottom edge of the window is refused.
  if (celda.IsEmpty() || celda.Left + g.ColWidths(c) > g.ClientWidth() ||
      celda.Top + g.RowHeights(r) > g.ClientHeight())
    return false;
  // The title row and the caption column count as the first row and column of content; after the
  // decrement both indices start at 0.
  if (r == 0) r = 1;
  if (c == 0) c = 1;
  --c;
  --r;
  const int paso = PasoPosiciones();
  const int p0 = 2 * (m.HoraDesde - 1);
  const int n = NumEntidades(v.Entidades);
  int32_t sesion = -1;

  if (!v.EsResumen()) {
    m.SelDia = c;
    m.SelEntidad = v.EntidadActual;
    m.SelPosicion = 0;
    m.SelMarco = 0;
    const int yy = y - g.RowHeights(0);
    const int fin = std::min(2 * m.HoraHasta, PosicionesDia);
    // With the framework fixed, geometry alone decides: an empty cell is a hit too, and SelSesion
    // comes out as -1.
    if (marco == 0 || marco == 1) {
      for (int p = p0; p < fin; p += paso)
        if (Contiene(marco, p, yy)) {
          m.SelPosicion = p;
          m.SelMarco = marco;
          break;
        }
    } else {
      // With any framework allowed, the first pass wants a session or text under the pointer,
      // because periods of both frameworks can cover the same pixel. Failing that, a second pass
      // takes the bare position.
      bool hit = false;
      const bool valida = v.EntidadActual >= 0 && v.EntidadActual < n;
      for (int f = 0; f < NumMarcos && !hit && valida; ++f)
        for (int p = p0; p < fin && !hit; p += paso)
          if (Contiene(f, p, yy) && HayContenido(v.Entidades, v.EntidadActual, c, p, f, sesion)) {
            m.SelPosicion = p;
            m.SelMarco = f;
            hit = true;
          }
      if (!hit) {
        sesion = -1;
        int f0 = 0;
        if (v.EsGrupo() && valida) f0 = Grupos[v.EntidadActual].BandaH == 1 ? 1 : 0;
        for (int p = p0; p < fin; p += paso)
          if (Contiene(f0, p, yy)) {
            m.SelPosicion = p;
            break;
          }
      }
    }
  } else {
    m.SelDia = 0;
    m.SelPosicion = 0;
    m.SelMarco = 0;
    const int32_t e = r >= 0 && r < MaxListaEntidades ? ListaEntidades[r] : -1;
    m.SelEntidad = e;
    v.EntidadActual = e;
    // For an empty kind n is 0, so this gives -1 and the test at the end refuses the cell.
    if (v.EntidadActual >= n) v.EntidadActual = n - 1;
    const int xx = x - g.ColWidths(0);
    const int ancho = 2 * std::max(v.HorasVisibles, 1);
    auto columna = [&](int col, int& dia, int& pos) {
      // The inverse of the overview's column layout. With step 2 and 6 visible hours, column 8
      // gives i = 14: day 1 and position 2 + p0.
      const int i = (col - 1) * paso;
      dia = i / ancho;
      pos = i % ancho + p0;
      return i;
    };
    bool hit = false;
    const int ultima = g.ColCount() - 1;
    if (marco == 0 || marco == 1) {
      // Starts at the first scrolled-in column, and at 1 at the least, to skip the names column.
      for (int col = std::max(g.LeftCol(), 1); col <= ultima && !hit; ++col) {
        int dia, pos;
        const int i = columna(col, dia, pos);
        if (i < PosicionesSemana && Contiene(marco, i, xx)) {
          m.SelPosicion = pos;
          m.SelDia = dia;
          m.SelMarco = marco;
          hit = true;
        }
      }
    } else {
      const bool valida = e >= 0 && e < n;
      for (int col = std::max(g.LeftCol(), 1); col <= ultima && !hit && valida; ++col) {
        int dia, pos;
        const int i = columna(col, dia, pos);
        for (int f = 0; f < NumMarcos && !hit && i < PosicionesSemana; ++f)
          if (Contiene(f, i, xx) && HayContenido(v.Entidades, e, dia, pos, f, sesion)) {
            m.SelPosicion = pos;
            m.SelDia = dia;
            m.SelMarco = f;
            hit = true;
          }
      }
      if (!hit) {
        sesion = -1;
        for (int col = std::max(g.LeftCol(), 1); col <= ultima; ++col) {
          int dia, pos;
          const int i = columna(col, dia, pos);
          if (i < PosicionesSemana && Contiene(0, i, xx)) {
            m.SelPosicion = pos;
            m.SelDia = dia;
            break;
          }
        }
      }
    }
  }
  // A row past the list or an empty kind names no entity.
  if (v.EntidadActual < 0 || v.EntidadActual >= n) return false;
  // SelSesion is written on success only, while the other hit fields may already have changed when
  // false is returned just above.
  m.SelSesion = sesion;
  return true;
}

bool CeldaActual(const TVistaHorario& v, int32_t& dia, int32_t& pos, int32_t& entidad) {
  if (!v.PestanaHorario || !v.RejillaActual || !v.ModeloActual) return false;
  const plat::GeometriaRejilla& g = *v.RejillaActual;
  const TModeloCelda& m = *v.ModeloActual;
  const int paso = PasoPosiciones();
  if (!v.EsResumen()) {
    // Up to the last step pos counts periods, not half hours, so that it can be compared with the
    // shown hours. The period comes from PosRaton, not from the grid row.
    pos = PosRaton / paso;
    dia = g.Col() - 1;
    entidad = v.EntidadActual;
  } else {
    const int k = g.Col() - 1;
    const int n = (MediasHoras + 1) * std::max(v.HorasVisibles, 1);
    dia = k / n;
    // With no half hours, HoraDesde 3 and 6 visible hours, column 9 gives k = 8: day 1 and period
    // 2 + 2 = 4, returned as half-hour position 8. Column 0 gives k = -1, which the range test
    // below refuses.
    pos = k % n + (m.HoraDesde - 1) * (MediasHoras + 1);
    const int fila = g.Row() - 1;
    entidad = fila >= 0 && fila < MaxListaEntidades ? ListaEntidades[fila] : -1;
  }
  if (entidad < 0 || entidad >= NumEntidades(v.Entidades) ||
      v.Entidades[entidad].Id == NINGUNO)
    return false;
  if (pos < (m.HoraDesde - 1) * (MediasHoras + 1) ||
      pos > (m.HoraHasta - 1) * (MediasHoras + 1) + MediasHoras || dia < 0 || dia >= NumDias)
    return false;
  pos *= paso;
  return true;
}
