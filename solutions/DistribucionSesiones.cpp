/*
 * Works out and paints a small grid of sessions, either one row for a subject line or the matrix
 * of a connection under a summary strip. ConexionMostrada chooses the connection,
 * MedirRejillaConex fixes the shape, and CeldaDistribucion and SesionDeCeldaDistribucion answer
 * for single cells of that shape. For a connection both read Fijada and Reservado from the shared
 * matrix cells, so ReflejarConexiones must run after sessions move and before cells are drawn or
 * clicked.
 */
#include "solutions/DistribucionSesiones.h"

#include "model/Globales.h"
#include "model/Memoria.h"
#include "model/Nombres.h"
#include "platform/text/Texto.h"

namespace {

// UltimaSesion is itself a valid index, while MaxSesiones is one past the end.
bool Valida(int32_t s) { return Sesiones && s >= 0 && s < MaxSesiones && s <= UltimaSesion; }
// Connection 0 counts as no connection.
bool Conexion(int32_t n) { return Conexiones && n > 0 && n < MaxConexiones; }
bool LineaValida(int32_t l) { return LineasAsig && l >= 0 && l < NumLineas && l < MaxLineas; }

// The subject of a line when it exists.
const TNomAsig* AsigDe(int32_t linea) {
  if (!LineaValida(linea) || !NomAsig) return nullptr;
  const int32_t a = LineasAsig[linea].IdAsig;
  if (a < 0 || a >= NumNomAsig || a >= MaxNomAsig) return nullptr;
  return &NomAsig[a];
}

void Colores(TCeldaDistrib& d, const TNomAsig& a) {
  d.Fondo = a.ColorFondo;
  d.Fuente = a.ColorFuente;
  d.Texto = std::string(plat::TextoCampo(a.Abrev)).substr(0, 2);
}

// Half hours in one column: 1 with MediasHoras, else 2. A line worth 6 half hours then gets 6 or 3
// columns.
int Unidad() { return 2 - (MediasHoras ? 1 : 0); }

}  // namespace

int32_t ConexionMostrada(int32_t s) {
  if (!Valida(s)) return NINGUNO;
  const TSesion& m = Sesiones[s];
  if (Conexion(m.NConFlex)) return m.NConFlex;
  if (Conexion(m.NCon)) return m.NCon;
  return NINGUNO;
}

void ReflejarConexiones(int32_t s) {
  if (!Valida(s)) return;
  const int32_t f = Sesiones[s].NConFlex, c = Sesiones[s].NCon;
  for (int32_t x = 0; x <= UltimaSesion && x < MaxSesiones; ++x) {
    const TSesion& m = Sesiones[x];
    int32_t matriz = NINGUNO;
    // A valid flexible connection decides alone. If s has flexible 5 and ordinary 3, a session
    // with flexible 7 and ordinary 3 is skipped, while one with no flexible connection and
    // ordinary 3 goes into matrix 3.
    if (Conexion(m.NConFlex)) {
      if (m.NConFlex == f) matriz = f;
    } else if (Conexion(m.NCon) && m.NCon == c) {
      matriz = c;
    }
    if (matriz == NINGUNO) continue;
    // The row test keeps these writes out of row Filas, which holds the block numbers for the
    // summary strip.
    if (TCeldaConexion* celda = CeldaConexion(matriz, m.FilaMatriz, m.ColumnaMatriz);
        celda && m.FilaMatriz < Conexiones[matriz].Filas) {
      // Unplaced sessions are written too, so their negative position wipes an earlier placed
      // mark.
      celda->Fijada = m.Posicion;
      celda->Reservado = x;
    }
  }
}

TRejillaConex MedirRejillaConex(int32_t s, int32_t conexion) {
  TRejillaConex g;
  g.Conexion = conexion;
  if (!Valida(s)) return g;
  if (!Conexion(conexion)) {
    const int32_t l = Sesiones[s].Linea;
    if (!LineaValida(l)) return g;
    g.Columnas = ValorSesiones(LineasAsig[l].NHoras) / Unidad();
    g.Filas = 1;
    g.Visible = g.Columnas > 0;
    return g;
  }
  const TConexion& cx = Conexiones[conexion];
  // Finds the last column in use by any row, to trim empty ones at the right. With 2 rows of 6
  // columns used up to column 3, the grid has 4 columns and 3 rows, strip included.
  int ultima = -1;
  for (int r = 0; r < cx.Filas; ++r)
    for (int c = 0; c < cx.Columnas; ++c) {
      const TCeldaConexion* celda = CeldaConexion(conexion, r, c);
      if (celda && celda->Linea >= 0 && celda->Linea < NumLineas && c > ultima) ultima = c;
    }
  if (ultima < 0) return g;
  g.Columnas = ultima + 1;
  g.Filas = cx.Filas + 1;
  g.Visible = true;
  return g;
}

int32_t SesionDeLinea(int32_t linea, int k) {
  if (!Sesiones || k < 0) return -1;
  int n = 0;
  for (int32_t x = 0; x <= UltimaSesion && x < MaxSesiones; ++x)
    if (Sesiones[x].Linea == linea && n++ == k) return x;
  return -1;
}

TCeldaDistrib CeldaDistribucion(const TRejillaConex& g, int32_t s, int c, int r) {
  TCeldaDistrib d;
  if (!Valida(s) || Sesiones[s].Linea == NINGUNO) return d;
  d.Pintar = true;
  if (!Conexion(g.Conexion)) {
    const int32_t l = Sesiones[s].Linea;
    if (const TNomAsig* a = AsigDe(l)) Colores(d, *a);
    const int32_t x = SesionDeLinea(l, c);
    if (x >= 0) {
      const TSesion& m = Sesiones[x];
      // Joins all but the last cell of a lesson: with a width of 3, positions 0 and 1 join and 2
      // does not.
      d.Unir = m.PosicionLeccion < m.AnchoLeccion - 1;
      d.Colocada = m.Posicion >= 0;
    }
    return d;
  }
  const TConexion& cx = Conexiones[g.Conexion];
  if (r == 0) {
    d.Fondo = plat::clGray;
    const TCeldaConexion* celda = c < g.Columnas ? CeldaConexion(g.Conexion, cx.Filas, c) : nullptr;
    // Read as a signed byte so that -1 means no block and leaves the cell grey. Blocks 0, 1, 2
    // come out black, white, black, and neighbours with the same number are joined.
    const int bloque = celda ? static_cast<int8_t>(celda->Duracion) : -1;
    if (bloque != -1) d.Fondo = bloque % 2 ? plat::clWhite : plat::clBlack;
    const TCeldaConexion* siguiente = CeldaConexion(g.Conexion, cx.Filas, c + 1);
    d.Unir = celda && siguiente && c + 1 < g.Columnas && siguiente->Duracion == celda->Duracion;
    return d;
  }
  if (r >= g.Filas || c >= g.Columnas) return d;
  // Grid row 0 is the strip, so grid row r shows matrix row r - 1.
  const TCeldaConexion* celda = CeldaConexion(g.Conexion, r - 1, c);
  if (!celda) return d;
  if (celda->Linea != NINGUNO)
    if (const TNomAsig* a = AsigDe(celda->Linea)) Colores(d, *a);
  d.Unir = celda->PosLeccion < celda->AnchoLeccion - 1;
  d.Colocada = celda->Linea != NINGUNO && celda->Fijada >= 0;
  return d;
}

int32_t SesionDeCeldaDistribucion(const TRejillaConex& g, int32_t s, int c, int r) {
  if (!Valida(s) || Sesiones[s].Linea == NINGUNO) return -1;
  if (!Conexion(g.Conexion)) return SesionDeLinea(Sesiones[s].Linea, c);
  if (r <= 0 || r >= g.Filas || c < 0 || c >= g.Columnas) return -1;
  const TCeldaConexion* celda = CeldaConexion(g.Conexion, r - 1, c);
  if (!celda || celda->Linea == NINGUNO || !AsigDe(celda->Linea)) return -1;
  return Valida(celda->Reservado) ? celda->Reservado : -1;
}

void PintarCeldaDistribucion(plat::Lienzo& l, const TCeldaDistrib& d, const plat::TRect& rect,
                             bool editor) {
  plat::TRect r = rect;
  l.Brush.Style = plat::bsSolid;
  if (!d.Pintar) {
    if (editor) {
      l.Brush.Color = plat::clWhite;
      l.FillRect(r);
    }
    return;
  }
  // The extra 2 pixels cover the gap to the next cell. The placed mark below uses the original
  // rectangle and so stays within its own cell.
  if (d.Unir) r.Right += 2;
  l.Brush.Color = d.Fondo;
  l.Font.Color = d.Fuente;
  l.FillRect(r);
  if (editor) return;
  if (!d.Texto.empty()) l.TextOut(r.Left + 1, r.Top + 3, d.Texto);
  if (d.Colocada) {
    l.Brush.Color = plat::clWhite;
    l.FillRect({rect.Left, rect.Top, rect.Right, rect.Top + 3});
    l.Pen.Color = plat::clRed;
    l.Pen.Width = 1;
    l.MoveTo(rect.Left, rect.Top + 1);
    l.LineTo(rect.Right, rect.Top + 1);
  }
}
