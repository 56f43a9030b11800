/*
 * Works on the matrix of one connection, whose rows are participants and whose columns are
 * positions, kept in the global Conexiones. MuestraConexion must come first: it selects the
 * connection, sizes the window state and copies the slots of placed sessions into the cells, where
 * they act as pins. A drag is CogerBloque followed by SoltarBloque. A by-level step walks through
 * exchanges of two positions in a row and uses a history to skip arrangements already produced.
 * Drops and whole redistributions clear NivelPreparado, so the next by-level step prepares its
 * counters again.
 */
#include "solutions/DistriConex.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "model/K.h"
#include "model/Regenerar.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"

namespace {

constexpr plat::TColor Gris = 8421504;
constexpr plat::TColor Rojo = 255;

bool LineaReal(int32_t l) { return l >= 0 && l < MaxLineas; }
bool TieneNCon(int32_t ncon) { return ncon >= 1 && ncon < MaxConexiones; }
bool Flexible(const TConexion& cx) {
  return cx.Tipo == CONEX_FLEXIBLE || cx.Tipo == CONEX_FLEXIBLE_FIJA;
}

// Checks the connection and the row here; the column is passed on to CeldaConexion as it is. Null
// stands for no matrix or no such row.
TCeldaConexion* Celda(const TEstadoDistriConex& e, int fila, int col) {
  if (!e.ConexionValida()) return nullptr;
  TConexion* cx = ConexionDistri(e);
  if (!cx || fila < 0 || fila >= cx->Filas) return nullptr;
  return CeldaConexion(e.ConexionActual, fila, col);
}

// The row just past the last participant is the summary row, and its Duracion holds the block
// number of the column. 255 means there is no such cell.
uint8_t BloqueDe(const TEstadoDistriConex& e, int col) {
  TConexion* cx = ConexionDistri(e);
  const TCeldaConexion* c = cx ? CeldaConexion(e.ConexionActual, cx->Filas, col) : nullptr;
  return c ? c->Duracion : 255;
}

// The slot and session of every session of connection n, in the cell the
// session stands for. Cells no session of n claims are left unplaced.
void EscribirSesionesEnCeldas(int32_t n) {
  if (!Conexiones || n < 1 || n >= MaxConexiones) return;
  TConexion& cx = Conexiones[n];
  if (!MatrizDe(cx) || cx.Filas <= 0 || cx.Columnas <= 0) return;
  // Every cell is cleared first, so a session taken out of the timetable leaves no old pin behind.
  for (int r = 0; r < cx.Filas; ++r)
    for (int c = 0; c < cx.Columnas; ++c) {
      TCeldaConexion* x = CeldaConexion(n, r, c);
      x->Fijada = -1;
      x->Reservado = -1;
    }
  if (!Sesiones) return;
  for (int32_t s = 0; s <= UltimaSesion && s < MaxSesiones; ++s) {
    const TSesion& ses = Sesiones[s];
    // A session counts as belonging to n through either field, so one that is in both a flexible
    // and an ordinary connection is written when either of them is shown.
    if (ses.NConFlex != n && ses.NCon != n) continue;
    // 255 in either coordinate means the session stands for no cell.
    if (ses.FilaMatriz == 255 || ses.ColumnaMatriz == 255) continue;
    TCeldaConexion* x = CeldaConexion(n, ses.FilaMatriz, ses.ColumnaMatriz);
    // A hand-moved matrix no longer has the session there.
    if (!x || ses.FilaMatriz >= cx.Filas || x->Linea != ses.Linea) continue;
    // An unplaced session has a negative Posicion, so its cell stays unpinned while Reservado
    // still names the session.
    x->Fijada = ses.Posicion;
    x->Reservado = s;
  }
}

std::vector<int16_t> LineasFila(const TEstadoDistriConex& e, int fila) {
  std::vector<int16_t> v(static_cast<std::size_t>(std::max(e.PosicionesUsadas, 0)), -1);
  for (int p = 0; p < e.PosicionesUsadas; ++p)
    if (const TCeldaConexion* c = Celda(e, fila, p)) v[p] = static_cast<int16_t>(c->Linea);
  return v;
}

// The present arrangement becomes entry 0, so the walk does not offer the starting point as
// something new. NumHistoriaFilas is the index of the next entry to write.
void ReiniciarHistoria(TEstadoDistriConex& e, int fila) {
  std::fill(e.HistoriaFilas.begin(), e.HistoriaFilas.end(), int16_t{-1});
  const std::vector<int16_t> v = LineasFila(e, fila);
  std::copy(v.begin(), v.end(), e.HistoriaFilas.begin());
  e.NumHistoriaFilas = 1;
}

void GuardarEnHistoria(TEstadoDistriConex& e, int fila) {
  const std::vector<int16_t> v = LineasFila(e, fila);
  auto destino = e.HistoriaFilas.begin() + static_cast<std::ptrdiff_t>(e.NumHistoriaFilas) * PosicionesSemana;
  std::fill(destino, destino + PosicionesSemana, int16_t{-1});
  std::copy(v.begin(), v.end(), destino);
  // The history is a ring: after entry 999 the index returns to 0 and the oldest entries are
  // overwritten, so an arrangement from long before may be offered again.
  e.NumHistoriaFilas = (e.NumHistoriaFilas + 1) % NumHistoriaDistri;
}

// The next valid choice of two positions in colexicographic order; false
// when the choices run out.
bool SiguienteSeleccion(TEstadoDistriConex& e, int fila) {
  // From (0,1) the pairs go (0,2), (1,2), (0,3), (1,3), (2,3). With 4 positions there are 6 pairs,
  // so the sixth advance returns false. The order counter restarts at 1, which leaves one of the
  // two orders to try.
  TNivelDistri& v = e.Niveles[fila];
  v.ContadorOrden = 1;
  for (;;) {
    int32_t* s = v.SeleccionNivel;
    if (s[0] + 1 < s[1]) {
      ++s[0];
    } else {
      s[0] = 0;
      ++s[1];
    }
    ++v.ContadorSeleccion;
    if (v.ContadorSeleccion >= v.TotalSelecciones) return false;
    if (SeleccionValida(e, fila)) break;
  }
  v.OrdenNivel[0] = 0;
  v.OrdenNivel[1] = 1;
  return true;
}

// Needs a valid row, since the cells are read without a null check. The copy holds whole cells, so
// DevolverFila restores pins and lesson offsets along with the lines.
std::vector<TCeldaConexion> CopiaFila(const TEstadoDistriConex& e, int fila) {
  std::vector<TCeldaConexion> v;
  for (int p = 0; p < e.PosicionesUsadas; ++p) v.push_back(*Celda(e, fila, p));
  return v;
}
void DevolverFila(const TEstadoDistriConex& e, int fila, const std::vector<TCeldaConexion>& v) {
  for (int p = 0; p < static_cast<int>(v.size()); ++p) *Celda(e, fila, p) = v[p];
}

// One exchange of the by-level walk, as the walk judges it before making
// it: false when it is refused (the order counter moves on).
bool IntercambioCabe(const TEstadoDistriConex& e, int fila, int L) {
  const TNivelDistri& v = e.Niveles[fila];
  const int u = e.PosicionesUsadas;
  // Blocks of L positions that overlap would take a session twice or lose one.
  if (std::abs(v.SeleccionNivel[0] - v.SeleccionNivel[1]) < L) return false;
  for (int j = 0; j < 2; ++j) {
    const int a = v.SeleccionNivel[j];
    const TCeldaConexion* ca = Celda(e, fila, a);
    // An empty chosen position has no lesson to carry over, so only the other side is checked.
    if (!ca || !LineaReal(ca->Linea)) continue;
    const int b = v.SeleccionNivel[v.OrdenNivel[j]];
    // The block must end inside the used positions: with u = 10 and L = 3, a start at 8 would need
    // position 10 and is refused.
    if (b + L > u) return false;
    for (int m = 0; m < L; ++m) {
      const TCeldaConexion* x = Celda(e, fila, a + m);
      if (x && LineaReal(x->Linea) && !CabeEnPosicion(e, fila, x->Linea, b + m)) return false;
    }
  }
  return true;
}

// The walk from the row's present arrangement to one not seen before.
bool AplicarPermutacionNivel(TEstadoDistriConex& e, int fila) {
  TNivelDistri& v = e.Niveles[fila];
  const int32_t n = e.ConexionActual;
  // Kept for the whole walk, both to go back to when the last arrangement is not acceptable and to
  // tell at the end whether anything changed.
  const std::vector<TCeldaConexion> inicio = CopiaFila(e, fila);
  for (;;) {
    if (v.ContadorOrden >= v.OrdenesPorSeleccion && !SiguienteSeleccion(e, fila)) break;
    uint8_t orden[MaxMiembrosPermutacion] = {};
    Permutacion(2, v.ContadorOrden, orden);
    v.OrdenNivel[0] = orden[0];
    v.OrdenNivel[1] = orden[1];
    ++v.ContadorOrden;
    // Tested again even after SiguienteSeleccion: the first pair (0,1) has not been through that
    // test, and exchanges kept earlier in the walk may have changed what the two cells hold.
    if (!SeleccionValida(e, fila)) continue;
    // Both sides move as many cells as the wider lesson has. Exchanging a lesson of one position
    // with one of two moves two cells each way.
    int L = 1;
    for (int j = 0; j < 2; ++j) {
      const TCeldaConexion* c = Celda(e, fila, v.SeleccionNivel[j]);
      if (c && LineaReal(c->Linea)) L = std::max<int>(L, c->AnchoLeccion);
    }
    if (!IntercambioCabe(e, fila, L)) {
      ++v.ContadorOrden;
      continue;
    }
    // The exchange reads from this copy because the first half of it overwrites cells that the
    // second half still needs.
    const std::vector<TCeldaConexion> copia = CopiaFila(e, fila);
    for (int j = 0; j < 2; ++j)
      for (int m = 0; m < L; ++m)
        *Celda(e, fila, v.SeleccionNivel[j] + m) = copia[v.SeleccionNivel[v.OrdenNivel[j]] + m];
    // An exchange that cuts a lesson apart is undone at once, unlike those refused further down,
    // which stay made.
    if (!LeccionesIntactas(n, fila)) {
      DevolverFila(e, fila, copia);
      ++v.ContadorOrden;
      continue;
    }
    // The blocks are numbered for the new arrangement before it is tested block by block.
    NumerarBloquesConexion(n);
    // The exchange stays made: the walk goes on from here.
    if (!UnInicioPorBloque(n, fila)) continue;
    // A repeated arrangement is not undone either; the next exchange starts from it.
    if (FilaYaVista(e, fila)) {
      ++v.ContadorOrden;
      continue;
    }
    GuardarEnHistoria(e, fila);
    return true;
  }
  // The choices ran out: the row keeps the last arrangement made unless it
  // breaks a lesson or starts a line twice in one block.
  NumerarBloquesConexion(n);
  if (!LeccionesIntactas(n, fila) || !UnInicioPorBloque(n, fila)) {
    DevolverFila(e, fila, inicio);
    NumerarBloquesConexion(n);
  }
  // Compares whole cells with the row as it was on entry. The result can therefore be true after
  // the choices ran out, even though no unseen arrangement was found.
  bool cambiada = false;
  for (int p = 0; p < e.PosicionesUsadas && !cambiada; ++p)
    cambiada = std::memcmp(&inicio[p], Celda(e, fila, p), sizeof(TCeldaConexion)) != 0;
  return cambiada;
}

// Shared ending of every drop, moved or refused. The used width is measured again because a block
// dropped at the right end widens it. Clearing NivelPreparado makes the next by-level step call
// MuestraConexion and start its series afresh.
void TerminarSoltar(TEstadoDistriConex& e) {
  e.ColumnaCogida = -1;
  e.PosicionesUsadas = PosicionesUsadasConexion(e.ConexionActual);
  NumerarBloquesConexion(e.ConexionActual);
  e.NivelPreparado = 0;
}

// Cuts by bytes, which are characters here because the texts are Windows-1252.
std::string DosCaracteres(std::string s) {
  if (s.size() > 2) s.resize(2);
  return s;
}

}  // namespace

TEstadoDistriConex::TEstadoDistriConex()
    : HistoriaFilas(static_cast<std::size_t>(NumHistoriaDistri) * PosicionesSemana, int16_t{-1}) {}

// A matrix with no rows is still returned, so callers must check the row before using a cell.
TConexion* ConexionDistri(const TEstadoDistriConex& e) {
  if (!Conexiones || !e.ConexionValida() || e.ConexionActual >= MaxConexiones) return nullptr;
  TConexion& cx = Conexiones[e.ConexionActual];
  return MatrizDe(cx) && cx.Columnas > 0 && cx.Filas >= 0 ? &cx : nullptr;
}

int32_t PosicionesUsadasConexion(int32_t n) { return std::max<int32_t>(1, AnchoUsadoConexion(n)); }

int32_t ColumnasRejillaDistri(int32_t n) {
  if (!Conexiones || n < 1 || n >= MaxConexiones) return 1;
  return PosicionesUsadasConexion(n) + (Flexible(Conexiones[n]) ? 2 : 1);
}

int32_t FilasRejillaDistri(int32_t n) {
  if (!Conexiones || n < 1 || n >= MaxConexiones || !MatrizDe(Conexiones[n])) return 2;
  return std::max(Conexiones[n].Filas, 0) + 2;
}

// Grid row 5 gives row 3, or row 2 when the connection has only three rows. The two heading rows
// give 0. With no rows at all the result is also 0, so the caller must still compare it with
// FilasConexion.
int FilaDeRejilla(const TEstadoDistriConex& e, int filaRejilla) {
  int r = filaRejilla - 2;
  if (r > e.FilasConexion - 1) r = e.FilasConexion - 1;
  return std::max(r, 0);
}

void MuestraConexion(TEstadoDistriConex& e, int32_t n) {
  // Set before anything else, because ConexionDistri and Celda find the matrix through it.
  e.ConexionActual = n;
  if (!e.ConexionValida()) return;
  TConexion* cx = ConexionDistri(e);
  e.PosicionesUsadas = PosicionesUsadasConexion(n);
  e.FilasConexion = cx ? cx->Filas : 0;
  const int u = e.PosicionesUsadas;
  if (cx && Flexible(*cx))
    for (TNivelDistri& v : e.Niveles) {
      v = TNivelDistri{};
      v.OrdenesPorSeleccion = static_cast<uint32_t>(Factorial(e.PosicionesPorPaso));
      // The number of pairs of two different positions: 5 used positions give 5 * 4 / 2 = 10.
      v.TotalSelecciones = static_cast<uint32_t>(u) * static_cast<uint32_t>(u - 1) / 2;
    }
  // The placed marks and the pins of the distribution come from the
  // sessions, whichever row is selected.
  EscribirSesionesEnCeldas(n);
  // Without a matrix, or when the selected row lies past the last one, the history and
  // NivelPreparado are left as they were.
  if (!cx || e.FilaActual >= e.FilasConexion) return;
  ReiniciarHistoria(e, e.FilaActual);
  e.NivelPreparado = 1;
}

bool OtraCombinacion(TEstadoDistriConex& e) {
  TConexion* cx = ConexionDistri(e);
  if (!cx || cx->Tipo == CONEX_FLEXIBLE_FIJA || cx->Tipo == CONEX_ORDINARIA) return false;
  // Placed sessions pin their columns.
  EscribirSesionesEnCeldas(e.ConexionActual);
  // When no distribution is left the counters go back to the start, so the next press begins the
  // series again. This press still returns true.
  if (DistribuirConexion(e.ConexionActual) == 0) ReiniciarContadoresDistribucion();
  e.NivelPreparado = 0;
  return true;
}

bool OtraCombinacionPorNivel(TEstadoDistriConex& e, int filaRejilla) {
  TConexion* cx = ConexionDistri(e);
  if (!cx || cx->Tipo != CONEX_FLEXIBLE) return false;
  if (!e.NivelPreparado) MuestraConexion(e, e.ConexionActual);
  const int r = FilaDeRejilla(e, filaRejilla);
  e.FilaActual = r;
  if (r >= e.FilasConexion || r >= MaxFilasDistri) return false;
  TNivelDistri& v = e.Niveles[r];
  // The previous call ran out of pairs, so this one starts again from (0,1) with the row as it now
  // stands as the only known arrangement.
  if (v.ContadorSeleccion >= v.TotalSelecciones) {
    v.SeleccionNivel[0] = 0;
    v.SeleccionNivel[1] = 1;
    v.OrdenNivel[0] = 0;
    v.OrdenNivel[1] = 1;
    v.ContadorOrden = 0;
    v.ContadorSeleccion = 0;
    ReiniciarHistoria(e, r);
  }
  // After a restart the counter goes from 0 to 1, still under 2, so the present pair is tried.
  // After a successful step it goes from 2 to 3 and the next pair is taken.
  ++v.ContadorOrden;
  if (v.ContadorOrden >= v.OrdenesPorSeleccion && !SiguienteSeleccion(e, r)) return false;
  return AplicarPermutacionNivel(e, r);
}

// Both chosen cells must exist, and an occupied one must be unplaced, the first position of its
// lesson and free of a linked ordinary connection, since the exchange moves lessons from their
// start and in this row alone.
bool SeleccionValida(const TEstadoDistriConex& e, int fila) {
  if (fila < 0 || fila >= MaxFilasDistri) return false;
  const TNivelDistri& v = e.Niveles[fila];
  const TCeldaConexion* c[2];
  for (int j = 0; j < 2; ++j) {
    c[j] = Celda(e, fila, v.SeleccionNivel[j]);
    if (!c[j]) return false;
    if (!LineaReal(c[j]->Linea)) continue;
    if (c[j]->Fijada >= 0 || c[j]->PosLeccion > 0 || TieneNCon(LineasAsig[c[j]->Linea].NCon))
      return false;
  }
  const bool l0 = LineaReal(c[0]->Linea), l1 = LineaReal(c[1]->Linea);
  // One lesson and one empty position can always be exchanged at this point, while two empty ones
  // would change nothing.
  if (l0 != l1) return true;
  if (!l0) return false;
  const TLineaAsig &a = LineasAsig[c[0]->Linea], &b = LineasAsig[c[1]->Linea];
  // Two lines with the same subject, group, teacher and classroom are interchangeable, so swapping
  // them would give an equivalent row.
  return a.IdAsig != b.IdAsig || a.IdGrupo != b.IdGrupo || a.IdProf != b.IdProf ||
         a.IdAula != b.IdAula;
}

bool CabeEnPosicion(const TEstadoDistriConex& e, int fila, int32_t linea, int posicion) {
  TConexion* cx = ConexionDistri(e);
  if (!cx || !LineaReal(linea) || posicion < 0 || posicion >= cx->Columnas) return false;
  const TLineaAsig& l = LineasAsig[linea];
  for (int r = 0; r < cx->Filas; ++r) {
    const TCeldaConexion* c = Celda(e, r, posicion);
    // Tested before the row's own cell is skipped: one placed session in any row, this one
    // included, pins the whole column.
    if (c->Fijada >= 0) return false;
    // What the row itself holds there is not judged; the caller deals with it, by exchanging it or
    // by requiring it to be empty.
    if (r == fila || !LineaReal(c->Linea)) continue;
    const TLineaAsig& o = LineasAsig[c->Linea];
    // Rows share the hour of a position, so the same teacher or classroom in two rows is a clash.
    // NINGUNO means none is assigned and clashes with nothing.
    if (l.IdProf != NINGUNO && o.IdProf == l.IdProf) return false;
    if (l.IdAula != NINGUNO && o.IdAula == l.IdAula) return false;
  }
  return true;
}

bool FilaYaVista(const TEstadoDistriConex& e, int fila) {
  const std::vector<int16_t> v = LineasFila(e, fila);
  for (int h = 0; h < NumHistoriaDistri; ++h) {
    const int16_t* entrada = e.HistoriaFilas.data() + static_cast<std::ptrdiff_t>(h) * PosicionesSemana;
    if (entrada[0] == -1) break;
    // Compares line numbers over the used positions only; pins and lesson offsets play no part.
    if (std::equal(v.begin(), v.end(), entrada)) return true;
  }
  return false;
}

// With columns of 14 and lines of 2 the step is 16. Unscrolled, x = 40 gives 40 - 16 = 24, and 24
// / 16 rounds down to position 1. With two columns scrolled away, 32 is added and the result is 3.
int PosicionEnPixel(const plat::GeometriaRejilla& g, int x) {
  const int linea = g.GridLineWidth();
  // What the horizontal scroll hides of the scrollable columns.
  int oculto = 0;
  for (int c = g.FixedCols(); c < g.LeftCol(); ++c) oculto += g.ColWidths(c) + linea;
  const int dentro = x + oculto - g.ColWidths(0) - linea;
  const int paso = g.DefaultColWidth() + linea;
  if (paso <= 0) return -1;
  // Rounds down rather than towards zero, so x = 10, over the row header, gives -6 / 16 and hence
  // -1 instead of position 0.
  return static_cast<int>(std::floor(static_cast<double>(dentro) / paso));
}

void CogerBloque(TEstadoDistriConex& e, int filaRejilla, int a) {
  TConexion* cx = ConexionDistri(e);
  if (!cx) return;
  e.PosicionesUsadas = PosicionesUsadasConexion(e.ConexionActual);
  e.FilaActual = FilaDeRejilla(e, filaRejilla);
  // Cleared before the early returns, so a press that grabs nothing leaves no earlier grab for
  // SoltarBloque to act on. The row is selected in any case.
  e.ColumnaCogida = -1;
  if (!Flexible(*cx)) return;
  const int u = e.PosicionesUsadas;
  const TCeldaConexion* c = Celda(e, e.FilaActual, a);
  if (a < 0 || a > u - 1 || !c || !LineaReal(c->Linea) || c->Fijada >= 0) return;
  e.AnchoCogido = 1;
  e.FilaCogida = e.FilaActual;
  e.NConCogida = c->NCon;
  if (!TieneNCon(c->NCon)) {
    // The grab covers the whole lesson wherever it was pressed: at position 7 with PosLeccion 1
    // and width 2, it starts at 6 and takes 6 and 7.
    e.ColumnaCogida = std::max(0, a - std::max<int>(c->PosLeccion, 0));
    e.AnchoCogido = std::max<int>(c->AnchoLeccion, 1);
    return;
  }
  const int16_t g = c->NCon;
  auto deG = [&](int p, bool (*prueba)(const TCeldaConexion&)) {
    for (int r = 0; r < cx->Filas; ++r) {
      const TCeldaConexion* x = Celda(e, r, p);
      if (x && LineaReal(x->Linea) && x->NCon == g && prueba(*x)) return true;
    }
    return false;
  };
  // Lessons of the linked connection in different rows may overlap, so the run grows until no row
  // has one cut at its ends. With one lesson on 3-4 and another on 4-5, a press at 5 goes back to
  // 3 and then forward to 5, a run of three.
  int inicio = a;
  while (inicio > 0 && deG(inicio, [](const TCeldaConexion& x) { return x.PosLeccion > 0; }))
    --inicio;
  int fin = inicio;
  while (fin < u - 1 &&
         deG(fin, [](const TCeldaConexion& x) { return x.PosLeccion < x.AnchoLeccion - 1; }))
    ++fin;
  // One placed cell of the linked connection anywhere in the run prevents the grab, because the
  // run moves as a unit.
  for (int p = inicio; p <= fin; ++p)
    if (deG(p, [](const TCeldaConexion& x) { return x.Fijada >= 0; })) return;
  e.ColumnaCogida = inicio;
  e.AnchoCogido = fin - inicio + 1;
}

bool SoltarBloque(TEstadoDistriConex& e, int d) {
  TConexion* cx = ConexionDistri(e);
  // With no grab, a negative target or a drop on the starting position nothing moves, but the grab
  // is still closed.
  if (!cx || !Flexible(*cx) || e.ColumnaCogida < 0 || d < 0 || d == e.ColumnaCogida) {
    if (cx) TerminarSoltar(e);
    return false;
  }
  const int32_t n = e.ConexionActual;
  const int u = e.PosicionesUsadas;
  const int C = e.ColumnaCogida, A = e.AnchoCogido, fila = e.FilaActual;
  const int16_t g = TieneNCon(e.NConCogida) ? e.NConCogida : static_cast<int16_t>(NINGUNO);
  auto deG = [&](const TCeldaConexion* x) {
    return x && LineaReal(x->Linea) && g != NINGUNO && x->NCon == g;
  };
  // The rows that move: the selected one, and with a linked connection
  // every row holding one of its cells in the run.
  std::vector<int> filas{fila};
  if (g != NINGUNO)
    for (int r = 0; r < cx->Filas; ++r)
      for (int m = 0; m < A && r != fila; ++m)
        if (deG(Celda(e, r, C + m))) {
          filas.push_back(r);
          break;
        }
  // With a linked connection only its own cells move, and other lessons within the run stay.
  // Otherwise the selected row's whole run moves.
  auto mueve = [&](int r, int m) {
    const TCeldaConexion* x = Celda(e, r, C + m);
    return g == NINGUNO ? r == fila : deG(x);
  };
  const TCeldaConexion* cogida = Celda(e, e.FilaCogida, C);
  // Any drop past the used positions lands on the first free column: with u = 10, a drop at 14
  // becomes 10. No row holds a line from there on, so the checks below are only for d < u.
  if (d >= u) d = u;
  // A run that would leave the matrix has nowhere to go.
  bool vale = cogida && d + A <= cx->Columnas;
  if (vale && d < u) {
    vale = cogida->Fijada < 0;
    for (int r : filas)
      for (int m = 0; m < A && vale; ++m) {
        const TCeldaConexion* destino = Celda(e, r, d + m);
        const TCeldaConexion* origen = Celda(e, r, C + m);
        // The target must be empty in every moving row, and the run's own cells count as occupied.
        // A lesson on 3-4 therefore cannot be shifted to 4.
        if (!destino || LineaReal(destino->Linea)) vale = false;
        else if (origen && LineaReal(origen->Linea) && (r == fila || mueve(r, m)) &&
                 !CabeEnPosicion(e, r, origen->Linea, d + m))
          vale = false;
      }
    const uint8_t bloque = BloqueDe(e, d);
    // Entering another block is refused when the same line already starts a lesson there, since a
    // line may start only once per block. Lines of type 'B' are exempt, and moves within a block
    // skip this test.
    if (vale && LineaReal(cogida->Linea) && LineasAsig[cogida->Linea].Tipo != 'B' &&
        bloque != BloqueDe(e, C)) {
      for (int p = 0; p < cx->Columnas && vale; ++p) {
        const TCeldaConexion* x = Celda(e, fila, p);
        if (BloqueDe(e, p) == bloque && x->Linea == cogida->Linea && x->PosLeccion == 0)
          vale = false;
      }
    }
  }
  if (vale) {
    struct TMovida {
      int fila, m;
      TCeldaConexion celda;
    };
    // The cells are copied out before their places are cleared, since clearing wipes them. Each
    // copy keeps its row and its offset in the run, so a linked group keeps its shape.
    std::vector<TMovida> movidas;
    for (int r : filas)
      for (int m = 0; m < A; ++m)
        if (mueve(r, m)) movidas.push_back({r, m, *Celda(e, r, C + m)});
    for (const TMovida& x : movidas) InicializarCeldaConexion(*Celda(e, x.fila, C + x.m));
    for (const TMovida& x : movidas) *Celda(e, x.fila, d + x.m) = x.celda;
  }
  TerminarSoltar(e);
  (void)n;
  return vale;
}

std::string TextoDiaHora(const TEstadoDistriConex& e, int filaRejilla, int colRejilla) {
  const int r = filaRejilla - 2, p = colRejilla - 1;
  if (r < 0 || p < 0) return {};
  const TCeldaConexion* c = Celda(e, r, p);
  if (!c || c->Fijada < 0) return {};
  const int32_t s = c->Reservado;
  // A session of the shown connection that also belongs to a flexible one gets no label here.
  if (Sesiones && s >= 0 && s < MaxSesiones && Sesiones[s].NCon == e.ConexionActual &&
      TieneNCon(Sesiones[s].NConFlex))
    return {};
  // A day has two slots per hour. With 6 hours, slot 27 gives day 27 / 12 + 1 = 3 and hour (3 + 2)
  // / 2 = 2.5. The minimum of 1 avoids dividing by zero.
  const int h2 = 2 * std::max(NumHoras, 1);
  const int dia = c->Fijada / h2 + 1;
  const double hora = (c->Fijada % h2 + 2) / 2.0;
  char dias[60], horas[60];
  Traducir("SDia", "Día", dias);
  Traducir("SHora", "Hora", horas);
  char texto[200];
  std::snprintf(texto, sizeof texto, "%s: %d, %s: %1.1f", dias, dia, horas, hora);
  return texto;
}

bool QuitarColocadasConexion(TEstadoDistriConex& e) {
  TConexion* cx = ConexionDistri(e);
  if (!cx) return true;
  const int32_t n = e.ConexionActual;
  // What is placed now, not when the window last looked.
  EscribirSesionesEnCeldas(n);
  bool preguntado = false;
  for (int r = 0; r < cx->Filas; ++r)
    for (int c = 0; c < cx->Columnas; ++c) {
      const TCeldaConexion* x = CeldaConexion(n, r, c);
      if (x->Fijada < 0) continue;
      // Asked once, at the first placed cell and before anything is removed, so answering no
      // leaves the timetable untouched. With nothing placed there is no question and the result is
      // true.
      if (!preguntado) {
        char texto[TamBufferMensaje];
        Traducir("SHaySesColocEnConex",
                 "Hay sesiones colocadas en esta conexión. Para efectuar esta acción hay que "
                 "quitarlas. ¿Continuar?",
                 texto);
        if (Mensaje(texto, TitulosMensaje[1], plat::MB_YESNO | plat::MB_ICONWARNING) !=
            plat::IDYES)
          return false;
        preguntado = true;
      }
      const int32_t s = x->Reservado;
      // The session's own slot is checked again, because removing an earlier one may already have
      // taken this one out.
      if (Sesiones && s >= 0 && s < MaxSesiones && Sesiones[s].Posicion >= 0) QuitarSesion(s);
    }
  // The removals changed the sessions, so the cells are filled again to drop their pins.
  if (preguntado) EscribirSesionesEnCeldas(n);
  return true;
}

void RehacerPrimeraDistribucion(TEstadoDistriConex& e) {
  if (!e.ConexionValida()) return;
  ReiniciarContadoresDistribucion();
  // Names the connection to lay out afresh. It must be set before Regenerar runs and goes back to
  // NINGUNO at the end, so that a later rebuild does not single it out.
  ConexionARehacer = e.ConexionActual;
  ClavesPendientes = 1;
  AsignaClaves();
  Regenerar();
  MuestraConexion(e, e.ConexionActual);
  ConexionARehacer = NINGUNO;
}

void FijarConexion(TEstadoDistriConex& e, bool fijar) {
  TConexion* cx = ConexionDistri(e);
  // Fixing only changes the type, so a connection without a matrix is accepted too.
  if (!cx && e.ConexionValida() && Conexiones) cx = &Conexiones[e.ConexionActual];
  if (!cx || cx->Tipo == CONEX_ORDINARIA) return;
  cx->Tipo = fijar ? CONEX_FLEXIBLE_FIJA : CONEX_FLEXIBLE;
}

// First settles colours, text and the two flags according to the kind of cell, then draws in one
// place: background, text, and last the placed mark on top.
void PintarCeldaDistri(const TEstadoDistriConex& e, plat::Lienzo& c, int col, int fila,
                       const plat::TRect& r, int colActual, int filaActual) {
  if (!e.ConexionValida()) return;
  TConexion* cx = ConexionDistri(e);
  const bool flexible = cx && Flexible(*cx);
  plat::TColor fondo = plat::clWhite, letra = Gris;
  std::string texto;  // Windows-1252
  bool extender = false, marca = false;
  if (fila == 0) {
    if (col % 2 == 1) std::swap(fondo, letra);
    if (col >= 1 && col <= e.PosicionesUsadas + 2) {
      char t[16];
      std::snprintf(t, sizeof t, "%2d", col);
      texto = DosCaracteres(t);
    }
  } else if (fila == 1) {
    fondo = Gris;
    if (col >= 1) {
      const uint8_t b = BloqueDe(e, col - 1);
      if (b != 255) {
        // Alternating black and white by the parity of the block number keeps neighbouring blocks
        // apart; columns without a block stay grey.
        fondo = b % 2 == 1 ? plat::clWhite : plat::clBlack;
        extender = BloqueDe(e, col) == b;
      }
    }
  } else if (col == 0) {
    if (fila % 2 == 1) std::swap(fondo, letra);
    if (flexible && fila == e.FilaActual + 2) letra = Rojo;
    for (int p = 0; cx && p < cx->Columnas; ++p) {
      const TCeldaConexion* x = Celda(e, fila - 2, p);
      if (!x || !LineaReal(x->Linea)) continue;
      const int16_t nivel = LineasAsig[x->Linea].NivelCon;
      // The header shows the level of the first line found in the row, or the row's number counted
      // from 1 when that line has no level: grid row 2 shows 1.
      texto = DosCaracteres(std::to_string(nivel == NINGUNO ? fila - 1 : nivel));
      break;
    }
  } else {
    letra = plat::clBlack;
    const TCeldaConexion* x = Celda(e, fila - 2, col - 1);
    if (x && LineaReal(x->Linea)) {
      const TLineaAsig& l = LineasAsig[x->Linea];
      if (NomAsig && l.IdAsig >= 0 && l.IdAsig < NumNomAsig && l.IdAsig < MaxNomAsig) {
        fondo = NomAsig[l.IdAsig].ColorFondo;
        letra = NomAsig[l.IdAsig].ColorFuente;
        texto = DosCaracteres(std::string(plat::TextoCampo(NomAsig[l.IdAsig].Abrev)));
      } else {
        texto = DosCaracteres(std::string(plat::TextoCampo(l.Asig)));
      }
      // Every cell of a lesson but the last runs over the grid line to its right, so a lesson of
      // width 3 extends offsets 0 and 1 and looks like one bar.
      extender = x->PosLeccion < x->AnchoLeccion - 1;
      // Placed sessions get the mark, except in a non-flexible connection when the line also
      // belongs to a flexible one.
      marca = x->Fijada >= 0 && !(!flexible && TieneNCon(l.NConFlex));
    }
    if (flexible && col == colActual && fila == filaActual) std::swap(fondo, letra);
  }
  plat::TRect relleno = r;
  if (extender) relleno.Right += LineaRejillaDistri;
  c.Brush = plat::TBrush{fondo, plat::bsSolid};
  c.FillRect(relleno);
  if (!texto.empty()) {
    c.Font.Name = "Arial";
    c.Font.Height = -9;
    c.Font.Style = 0;
    c.Font.Color = letra;
    c.Brush.Style = plat::bsClear;
    c.TextRect(r, r.Left + 1, r.Top + 3, plat::Win1252AUtf8(texto));
  }
  if (marca) {
    c.Brush = plat::TBrush{plat::clWhite, plat::bsSolid};
    // A white strip three pixels high with the red line through its middle keeps the mark visible
    // on any subject colour.
    c.FillRect({r.Left, r.Top, r.Right, std::min(r.Top + 3, r.Bottom)});
    c.Pen = plat::TPen{Rojo, 1, plat::psSolid};
    c.MoveTo(r.Left, r.Top + 1);
    c.LineTo(r.Right, r.Top + 1);
  }
}
