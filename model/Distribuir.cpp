/*
 * Steps a flexible connection through its arrangements by rotating matrix rows against row 0,
 * which stays put. DistribuirConexion marks the movable columns and loads the saved counters into
 * an odometer with one level per row from row 1 on. The odometer turns rows through
 * RotarFilaConexion, which carries tied rows along and tests continuity, clashes and block starts.
 * The counters are global and name no connection, so they must be reset before another one is
 * stepped.
 */
#include "model/Distribuir.h"

#include <algorithm>
#include <vector>

#include "model/Conexiones.h"
#include "model/Globales.h"
#include "model/Memoria.h"

int32_t ContadoresDistribucion[NumContadoresDistribucion] = {};
int32_t ColumnasLibres[PosicionesSemana] = {};

namespace {

constexpr int NivelesDistribucion = NumContadoresDistribucion - 1;  // rows 1..19

bool LineaReal(int32_t l) { return l >= 0 && l < MaxLineas; }
bool TieneNCon(int16_t ncon) { return ncon >= 1 && ncon < MaxConexiones; }

// Null without a matrix or columns, so Celda can index untested. Zero rows pass, and the row loops
// then do nothing.
TConexion* ConMatriz(int32_t n) {
  if (!Conexiones || n < 0 || n >= MaxConexiones) return nullptr;
  TConexion& cx = Conexiones[n];
  if (!MatrizDe(cx) || cx.Filas < 0 || cx.Columnas <= 0) return nullptr;
  return &cx;
}

TCeldaConexion& Celda(TConexion& cx, int fila, int col) {
  return MatrizDe(cx)[fila * cx.Columnas + col];
}

// Columns the flags cover.
int ColumnasCubiertas(const TConexion& cx) { return std::min(cx.Columnas, PosicionesSemana); }

// The rows that move with `fila`: itself and the later rows sharing an
// ordinary connection with it in a movable column. `anterior` tells whether
// an earlier row is tied to it.
std::vector<int> FilasAtadas(TConexion& cx, int fila, int W, bool& anterior) {
  anterior = false;
  std::vector<int> v{fila};
  for (int r2 = 0; r2 < cx.Filas; ++r2) {
    if (r2 == fila) continue;
    bool atada = false;
    for (int c = 0; c < W && !atada; ++c) {
      // Pinned columns tie no rows, because a rotation leaves their cells in place.
      if (!ColumnasLibres[c]) continue;
      const TCeldaConexion& a = Celda(cx, fila, c);
      const TCeldaConexion& b = Celda(cx, r2, c);
      atada = LineaReal(a.Linea) && LineaReal(b.Linea) && TieneNCon(a.NCon) && a.NCon == b.NCon;
    }
    if (!atada) continue;
    if (r2 < fila) anterior = true;
    v.push_back(r2);
  }
  return v;
}

// One step to the left over the free columns, skipping pinned ones: free columns 0, 2 and 3
// holding A, B and C become B, C, A. Whole cells move, so position, width and block travel with
// the line.
void RotarUnaVez(TConexion& cx, const std::vector<int>& filas, const std::vector<int>& libres) {
  if (libres.size() < 2) return;
  for (int r : filas) {
    const TCeldaConexion primera = Celda(cx, r, libres.front());
    for (std::size_t i = 0; i + 1 < libres.size(); ++i)
      Celda(cx, r, libres[i]) = Celda(cx, r, libres[i + 1]);
    Celda(cx, r, libres.back()) = primera;
  }
}

// The lesson checks of a rotated row as the enumeration has always made them.
bool ContinuidadValida(TConexion& cx, int fila, const std::vector<int>& filas, int W) {
  for (int c = 0; c + 1 < W; ++c) {
    if (!LineaReal(Celda(cx, fila, c).Linea)) continue;
    for (int r : filas) {
      const TCeldaConexion& x = Celda(cx, r, c);
      const TCeldaConexion& y = Celda(cx, r, c + 1);
      if (!LineaReal(x.Linea) || !LineaReal(y.Linea)) continue;
      if (x.AnchoLeccion == 1 && y.AnchoLeccion == 1) continue;
      // A later unit in column 0 has lost its start; the next test, at the last pair, catches a
      // lesson whose end would fall past column W - 1.
      if (x.PosLeccion > 0 && c == 0) return false;
      if (y.PosLeccion < y.AnchoLeccion - 1 && c == W - 2) return false;
      if (x.IdBloque != NINGUNO) {
        // Inside a block the position must rise by one; where the block changes, the left lesson
        // must be at its last unit.
        if (y.IdBloque == x.IdBloque) {
          if (y.PosLeccion != x.PosLeccion + 1) return false;
        } else if (x.PosLeccion != x.AnchoLeccion - 1) {
          return false;
        }
        if (x.Fijada >= 0) return false;
      }
    }
  }
  return true;
}

bool SinChoques(int32_t n, TConexion& cx, const std::vector<int>& filas, int W) {
  for (int r : filas)
    for (int c = 0; c < W; ++c) {
      const int32_t l = Celda(cx, r, c).Linea;
      if (LineaReal(l) && ConflictoEnColumna(n, l, c)) return false;
    }
  return true;
}

// The block numbers the enumeration leaves: the columns a lesson joins share
// one number, every other column has its own. 255 (none) once the numbers
// run out.
void NumerarResumen(TConexion& cx) {
  // A two-unit lesson in columns 0 and 1 of three keeps b at 1 after its first unit and lets it
  // rise after its second, so the summary reads 1, 1, 2.
  int b = 1;
  for (int c = 0; c < cx.Columnas; ++c) {
    bool sigue = false;
    for (int r = 0; r < cx.Filas && !sigue; ++r) {
      const TCeldaConexion& x = Celda(cx, r, c);
      sigue = LineaReal(x.Linea) && x.PosLeccion < x.AnchoLeccion - 1;
    }
    Celda(cx, cx.Filas, c).Duracion = static_cast<uint8_t>(b <= 254 ? b : 255);
    if (!sigue) ++b;
  }
}

struct TOdometro {
  int32_t n;
  int32_t F;
  int D;  // deepest level present
  int32_t c[NumContadoresDistribucion];

  // True when a new arrangement stopped the count.
  bool Nivel(int k) {
    // The deepest row turns fastest. With F = 3, two levels and every single rotation valid,
    // successive calls leave (c[1], c[2]) at (0,1), (0,2), (0,3), then (1,0): level 2 is used up,
    // row 1 turns and the deeper counter restarts.
    while (c[k] < F) {
      if (k < D && Nivel(k + 1)) return true;
      const int32_t a = RotarFilaConexion(n, k);
      c[k] += a;
      if (k < D && c[k + 1] == F)
        for (int j = k + 1; j <= D; ++j) c[j] = 0;
      // A failed turn returns W, which is at least F, so it does not count as an arrangement and
      // uses up the level.
      if (a > 0 && a < F) return true;
      c[k] += 1;
    }
    return false;
  }
};

}  // namespace

void ReiniciarContadoresDistribucion() {
  std::fill(std::begin(ContadoresDistribucion), std::end(ContadoresDistribucion), 0);
}

int32_t AnchoUsadoConexion(int32_t n) {
  TConexion* cx = ConMatriz(n);
  if (!cx) return 0;
  int32_t W = 0;
  for (int r = 0; r < cx->Filas; ++r)
    for (int c = 0; c < cx->Columnas; ++c)
      if (LineaReal(Celda(*cx, r, c).Linea)) W = std::max(W, c + 1);
  return W;
}

// Each unit of a longer lesson checks its neighbours, so one wrapped round by a rotation fails:
// positions 1, 2, 0 are refused at column 0. A missing row counts as intact.
bool LeccionesIntactas(int32_t n, int32_t fila) {
  TConexion* cx = ConMatriz(n);
  if (!cx || fila < 0 || fila >= cx->Filas) return true;
  const int columnas = cx->Columnas;
  for (int c = 0; c < columnas; ++c) {
    const TCeldaConexion& x = Celda(*cx, fila, c);
    if (!LineaReal(x.Linea) || x.AnchoLeccion <= 1) continue;
    auto sigue = [&](const TCeldaConexion& a, const TCeldaConexion& b) {
      return LineaReal(b.Linea) && b.Linea == a.Linea && b.IdBloque == a.IdBloque &&
             b.PosLeccion == a.PosLeccion + 1;
    };
    if (x.PosLeccion > 0 && (c == 0 || !sigue(Celda(*cx, fila, c - 1), x))) return false;
    if (x.PosLeccion < x.AnchoLeccion - 1 && (c + 1 >= columnas || !sigue(x, Celda(*cx, fila, c + 1))))
      return false;
  }
  return true;
}

bool UnInicioPorBloque(int32_t n, int32_t fila) {
  TConexion* cx = ConMatriz(n);
  if (!cx || fila < 0 || fila >= cx->Filas) return true;
  const int columnas = cx->Columnas;
  for (int i = 0; i < columnas; ++i) {
    const TCeldaConexion& a = Celda(*cx, fila, i);
    const uint8_t bloque = Celda(*cx, cx->Filas, i).Duracion;
    // Columns left over when the numbers run out all carry 255, so sharing it does not mean
    // sharing a block.
    if (!LineaReal(a.Linea) || a.PosLeccion != 0 || bloque == 255) continue;
    for (int j = i + 1; j < columnas; ++j) {
      const TCeldaConexion& b = Celda(*cx, fila, j);
      if (b.Linea == a.Linea && b.PosLeccion == 0 && Celda(*cx, cx->Filas, j).Duracion == bloque)
        return false;
    }
  }
  return true;
}

int32_t RotarFilaConexion(int32_t n, int32_t fila) {
  TConexion* px = ConMatriz(n);
  if (!px || fila < 0 || fila >= px->Filas) return 0;
  TConexion& cx = *px;
  const int W = std::min(AnchoUsadoConexion(n), ColumnasCubiertas(cx));

  bool anterior = false;
  const std::vector<int> filas = FilasAtadas(cx, fila, W, anterior);
  // The earlier row carries this one along; turning it alone would pull their common connection
  // apart.
  if (anterior) return W;

  std::vector<int> libres;
  for (int c = 0; c < W; ++c)
    if (ColumnasLibres[c]) libres.push_back(c);
  if (libres.empty()) return W;

  // What the rows held, to put back when no rotation is valid.
  std::vector<TCeldaConexion> antes;
  for (int r : filas)
    for (int c : libres) antes.push_back(Celda(cx, r, c));

  // Rotations add up, each starting from the refused one before it. If the third is the first to
  // pass, 3 is returned and the caller's counter skips the refused ones.
  for (int32_t vueltas = 1; vueltas < W; ++vueltas) {
    RotarUnaVez(cx, filas, libres);
    if (!ContinuidadValida(cx, fila, filas, W)) continue;
    bool intactas = true;
    for (int r : filas) intactas = intactas && LeccionesIntactas(n, r);
    if (!intactas || !SinChoques(n, cx, filas, W)) continue;
    // UnInicioPorBloque reads the summary row, so the numbers are renewed first. They apply to the
    // whole connection, hence the check of all rows, moved or not.
    NumerarBloquesConexion(n);
    bool bloques = true;
    for (int r = 0; r < cx.Filas && bloques; ++r) bloques = UnInicioPorBloque(n, r);
    if (bloques) return vueltas;
  }
  std::size_t i = 0;
  for (int r : filas)
    for (int c : libres) Celda(cx, r, c) = antes[i++];
  NumerarBloquesConexion(n);
  return W;
}

int32_t DistribuirConexion(int32_t n) {
  TConexion* px = ConMatriz(n);
  if (!px || px->Tipo == CONEX_ORDINARIA) return 0;
  TConexion& cx = *px;

  std::fill(std::begin(ColumnasLibres), std::end(ColumnasLibres), 1);
  const int W = std::min(AnchoUsadoConexion(n), ColumnasCubiertas(cx));
  int fijas = 0;
  for (int c = 0; c < W; ++c) {
    bool fijada = false;
    for (int r = 0; r < cx.Filas && !fijada; ++r) fijada = Celda(cx, r, c).Fijada >= 0;
    if (fijada) {
      ColumnasLibres[c] = 0;
      ++fijas;
    }
  }

  TOdometro o{};
  o.n = n;
  o.F = W - fijas;
  // Row 0 is the reference and needs no level: three rows give D = 2.
  o.D = std::min(NivelesDistribucion, cx.Filas - 1);
  std::copy(std::begin(ContadoresDistribucion), std::end(ContadoresDistribucion), o.c);
  const bool hecho = cx.Filas > 1 && o.Nivel(1);

  NumerarResumen(cx);
  // Stored even when nothing was found, so a further call finds level 1 used up and returns 0
  // again until the counters are reset.
  std::copy(std::begin(o.c), std::end(o.c), ContadoresDistribucion);
  return hecho ? 1 : 0;
}
