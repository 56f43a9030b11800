/*
 * Lays out a grid as two independent axes, cols_ and filas_, that share the line width and the
 * same private helpers. Positions are not cached: queries add up cell sizes from the fixed cells
 * and then from primera, the scroll position. Setters change an axis, let Ajustar bring primera
 * and actual back into range, and then report through AlCambiar. MoveCurrent also runs Encuadrar,
 * which scrolls the current cell into view.
 */
#include "platform/ui/Rejilla.h"

#include <algorithm>

namespace plat {

GeometriaRejilla::GeometriaRejilla() {
  // The defaults of a new draw grid: 5 x 5 cells of 64 x 24, one fixed
  // column and row.
  cols_.defecto = 64;
  filas_.defecto = 24;
  // The sizes are filled in directly; the initial primera and actual of 1 already match the one
  // fixed cell.
  cols_.tam.assign(5, 64);
  filas_.tam.assign(5, 24);
}

int GeometriaRejilla::Fijas(const Eje& e) const {
  return std::min(e.fijasPedidas, static_cast<int>(e.tam.size()));
}

int GeometriaRejilla::FixedCols() const { return Fijas(cols_); }
int GeometriaRejilla::FixedRows() const { return Fijas(filas_); }

// Counts the grid line after the last fixed cell too: one fixed column of 64 with a line of 1
// gives 65, where the first shown scrollable cell starts.
int GeometriaRejilla::LimiteFijo(const Eje& e) const {
  int x = 0;
  for (int i = 0; i < Fijas(e); ++i) x += e.tam[i] + linea_;
  return x;
}

int GeometriaRejilla::Inicio(const Eje& e, int i) const {
  int x = 0;
  if (i < Fijas(e)) {
    for (int j = 0; j < i; ++j) x += e.tam[j] + linea_;
    return x;
  }
  // Scrolled away before the first shown cell; CellRect turns the -1 into an empty rectangle.
  if (i < e.primera) return -1;
  x = LimiteFijo(e);
  for (int j = e.primera; j < i; ++j) x += e.tam[j] + linea_;
  return x;
}

int GeometriaRejilla::UltimaEntera(const Eje& e) const {
  const int n = static_cast<int>(e.tam.size());
  int ultima = e.primera;
  int limite = LimiteFijo(e);
  for (int i = e.primera; i < n; ++i) {
    limite += e.tam[i] + linea_;
    // limite includes the line after the cell, which may fall outside the client area. With one
    // fixed and two scrollable columns of 64 and a line of 1, limite reaches 195, so a client
    // width of 194 still shows both whole.
    if (limite > e.cliente + linea_) break;
    ultima = i;
  }
  return ultima;
}

int GeometriaRejilla::Visibles(const Eje& e) const {
  const int n = static_cast<int>(e.tam.size());
  return e.primera < n ? UltimaEntera(e) - e.primera + 1 : 0;
}

int GeometriaRejilla::UltimaVisible(const Eje& e) const {
  const int n = static_cast<int>(e.tam.size());
  int ultima = e.primera - 1;
  int x = LimiteFijo(e);
  for (int i = e.primera; i < n && x < e.cliente; ++i) {
    ultima = i;
    x += e.tam[i] + linea_;
  }
  return ultima;
}

int GeometriaRejilla::FinVisible(const Eje& e) const {
  const int n = static_cast<int>(e.tam.size());
  int x = LimiteFijo(e);
  for (int i = e.primera; i < n && x < e.cliente; ++i) x += e.tam[i] + linea_;
  return std::min(x, e.cliente);
}

TRect GeometriaRejilla::AreaCeldas() const { return {0, 0, FinVisible(cols_), FinVisible(filas_)}; }

int GeometriaRejilla::UltimaColVisible() const { return UltimaVisible(cols_); }
int GeometriaRejilla::UltimaFilaVisible() const { return UltimaVisible(filas_); }

int GeometriaRejilla::Celda(const Eje& e, int n) const {
  if (n < 0) return -1;
  const int total = static_cast<int>(e.tam.size());
  const int fijo = LimiteFijo(e);
  int desde = 0, hasta = Fijas(e), x = 0;
  // Pixels before the fixed limit belong to fixed cells; the rest are counted from primera. With
  // the default columns scrolled to 3, pixel 64 is on the line of column 0 and pixel 65 gives
  // column 3.
  if (n >= fijo) {
    desde = e.primera;
    hasta = total;
    x = fijo;
  }
  for (int i = desde; i < hasta; ++i) {
    x += e.tam[i] + linea_;
    if (n < x) return i;
  }
  return -1;
}

int GeometriaRejilla::MaxPrimera(const Eje& e) const {
  // The first cell from which the cells up to the last one fit in the
  // client area after the fixed ones; a last cell wider than that area is
  // still reachable.
  const int n = static_cast<int>(e.tam.size());
  const int fijas = Fijas(e);
  if (n <= fijas) return fijas;
  int resultado = n - 1;
  // The last cell's trailing line may fall outside, hence the extra linea_. Five columns of 64,
  // one fixed, in a client width of 200: espacio goes 201, 136, 71, 6 against a fixed limit of 65,
  // so columns 4 and 3 fit and the result is 3.
  int espacio = e.cliente + linea_;
  const int fijo = LimiteFijo(e);
  for (int i = n - 1; i >= fijas; --i) {
    // Zero-size cells neither reduce espacio nor move resultado.
    if (e.tam[i] <= 0) continue;
    espacio -= e.tam[i] + linea_;
    if (espacio < fijo) {
      // When the last cell has size zero and the nearest cell with a size does not fit, that one
      // is taken, so it can still be scrolled to.
      if (resultado == n - 1 && e.tam[n - 1] <= 0) resultado = i;
      break;
    }
    resultado = i;
  }
  return std::max(resultado, fijas);
}

int GeometriaRejilla::MaxLeftCol() const { return MaxPrimera(cols_); }
int GeometriaRejilla::MaxTopRow() const { return MaxPrimera(filas_); }
int GeometriaRejilla::VisibleColCount() const { return Visibles(cols_); }
int GeometriaRejilla::VisibleRowCount() const { return Visibles(filas_); }

// Only clamps and answers flags; notifying is left to the caller. The flags compare with the
// values found on entry, which may be a caller's raw request.
unsigned GeometriaRejilla::Ajustar() {
  unsigned cambios = 0;
  for (Eje* e : {&cols_, &filas_}) {
    const int n = static_cast<int>(e->tam.size());
    const int fijas = Fijas(*e);
    const int primera = std::clamp(e->primera, fijas, std::max(fijas, MaxPrimera(*e)));
    // std::clamp needs its upper bound not below the lower. With 5 cells all fixed, n - 1 is 4 but
    // fijas is 5; the max makes both 5, one past the last cell.
    const int actual = std::clamp(e->actual, fijas, std::max(fijas, n - 1));
    if (primera != e->primera) cambios |= cbTopLeft;
    if (actual != e->actual) cambios |= cbActual;
    e->primera = primera;
    e->actual = actual;
  }
  return cambios;
}

// Scrolls as little as needed: a current cell before the view becomes the first shown, and one
// beyond it advances primera until it is whole.
unsigned GeometriaRejilla::Encuadrar() {
  unsigned cambios = 0;
  for (Eje* e : {&cols_, &filas_}) {
    const int n = static_cast<int>(e->tam.size());
    // Nothing scrolls, or the grid is not laid out yet.
    if (e->actual >= n || e->cliente <= 0) continue;
    int primera = e->primera;
    if (e->actual < primera) {
      primera = e->actual;
    } else {
      // UltimaEntera reads primera from the axis, so candidates are tried on a copy. The loop
      // stops at the current cell itself when that is larger than the room left.
      Eje prueba = *e;
      while (prueba.primera < prueba.actual && UltimaEntera(prueba) < prueba.actual)
        ++prueba.primera;
      primera = prueba.primera;
    }
    if (primera != e->primera) {
      e->primera = primera;
      cambios |= cbTopLeft;
    }
  }
  return cambios;
}

void GeometriaRejilla::SetColCount(int n) {
  cols_.tam.resize(static_cast<std::size_t>(std::max(1, n)), cols_.defecto);
  // Ajustar runs before AlCambiar is entered, so an override sees positions already in range.
  AlCambiar(cbTamano | Ajustar());
}

void GeometriaRejilla::SetRowCount(int n) {
  filas_.tam.resize(static_cast<std::size_t>(std::max(1, n)), filas_.defecto);
  AlCambiar(cbTamano | Ajustar());
}

void GeometriaRejilla::SetFixedCols(int n) {
  n = std::max(0, n);
  // Compares the count asked for, not the one in force; an equal value returns early and keeps the
  // scroll position and current cell.
  if (n == cols_.fijasPedidas) return;
  cols_.fijasPedidas = n;
  Reiniciar();
}

void GeometriaRejilla::SetFixedRows(int n) {
  n = std::max(0, n);
  if (n == filas_.fijasPedidas) return;
  filas_.fijasPedidas = n;
  Reiniciar();
}

void GeometriaRejilla::Reiniciar() {
  // As the draw grid does on a new fixed count: the view and the current
  // cell go back to the first scrollable cell.
  for (Eje* e : {&cols_, &filas_}) e->primera = e->actual = Fijas(*e);
  // Both axes have been reset, even if the fixed count changed on one, and all three flags are
  // reported whether or not a value moved.
  AlCambiar(cbTamano | cbTopLeft | cbActual | Ajustar());
}

void GeometriaRejilla::SetDefaultColWidth(int ancho) {
  cols_.defecto = std::max(0, ancho);
  std::fill(cols_.tam.begin(), cols_.tam.end(), cols_.defecto);
  AlCambiar(cbTamano | Ajustar());
}

void GeometriaRejilla::SetDefaultRowHeight(int alto) {
  filas_.defecto = std::max(0, alto);
  std::fill(filas_.tam.begin(), filas_.tam.end(), filas_.defecto);
  AlCambiar(cbTamano | Ajustar());
}

int GeometriaRejilla::ColWidths(int c) const {
  return c >= 0 && c < ColCount() ? cols_.tam[c] : 0;
}

int GeometriaRejilla::RowHeights(int r) const {
  return r >= 0 && r < RowCount() ? filas_.tam[r] : 0;
}

void GeometriaRejilla::SetColWidths(int c, int ancho) {
  if (c < 0 || c >= ColCount()) return;
  cols_.tam[c] = std::max(0, ancho);
  AlCambiar(cbTamano | Ajustar());
}

void GeometriaRejilla::SetRowHeights(int r, int alto) {
  if (r < 0 || r >= RowCount()) return;
  filas_.tam[r] = std::max(0, alto);
  AlCambiar(cbTamano | Ajustar());
}

void GeometriaRejilla::SetGridLineWidth(int ancho) {
  linea_ = std::max(0, ancho);
  AlCambiar(cbTamano | Ajustar());
}

void GeometriaRejilla::SetClientSize(int ancho, int alto) {
  cols_.cliente = std::max(0, ancho);
  filas_.cliente = std::max(0, alto);
  AlCambiar(cbTamano | Ajustar());
}

void GeometriaRejilla::SetLeftCol(int c) {
  const int antes = cols_.primera;
  cols_.primera = c;
  const unsigned cambios = Ajustar();
  // Compares with the old value because Ajustar saw only the request; a request clamped back to
  // where the view was notifies nobody.
  if (cols_.primera != antes) AlCambiar(cambios | cbTopLeft);
}

void GeometriaRejilla::SetTopRow(int r) {
  const int antes = filas_.primera;
  filas_.primera = r;
  const unsigned cambios = Ajustar();
  if (filas_.primera != antes) AlCambiar(cambios | cbTopLeft);
}

void GeometriaRejilla::MoveCurrent(int c, int r) {
  const int antesC = cols_.actual, antesR = filas_.actual;
  cols_.actual = c;
  filas_.actual = r;
  // Ajustar must come first, since Encuadrar relies on a current cell in range. Its cbActual is
  // dropped because it measures against the request: going down from the last row is clamped back
  // and is no move, as the comparison with antesC and antesR shows.
  unsigned cambios = Ajustar() & ~cbActual;
  cambios |= Encuadrar();
  if (cols_.actual != antesC || filas_.actual != antesR) cambios |= cbActual;
  if (cambios) AlCambiar(cambios);
}

TRect GeometriaRejilla::CellRect(int c, int r) const {
  if (c < 0 || c >= ColCount() || r < 0 || r >= RowCount()) return {};
  const int x = Inicio(cols_, c), y = Inicio(filas_, r);
  if (x < 0 || y < 0 || x >= cols_.cliente || y >= filas_.cliente) return {};
  // With default sizes and a 100 x 100 client, cell (1, 0) would span 65 to 129 and is cut to {65,
  // 0, 100, 24}.
  return {x, y, std::min(x + cols_.tam[c], cols_.cliente),
          std::min(y + filas_.tam[r], filas_.cliente)};
}

void GeometriaRejilla::MouseToCell(int x, int y, int& c, int& r) const {
  c = Celda(cols_, x);
  r = Celda(filas_, y);
}

bool GeometriaRejilla::MoverConTecla(int key, TShiftState shift) {
  int c = Col(), r = Row();
  switch (key) {
    case VK_UP: --r; break;
    case VK_DOWN: ++r; break;
    case VK_LEFT: --c; break;
    case VK_RIGHT: ++c; break;
    case VK_PRIOR:
    case VK_NEXT: {
      const int pagina = std::max(1, VisibleRowCount());
      const int signo = key == VK_PRIOR ? -1 : 1;
      r += signo * pagina;
      // The view moves by the same page as the row, so the current cell keeps its place on screen
      // where the limits allow. This and MoveCurrent can each notify.
      SetTopRow(TopRow() + signo * pagina);
      break;
    }
    case VK_HOME:
      c = FixedCols();
      if (shift & ssCtrl) r = FixedRows();
      break;
    case VK_END:
      c = ColCount() - 1;
      if (shift & ssCtrl) r = RowCount() - 1;
      break;
    default: return false;
  }
  // The targets above may be out of range; MoveCurrent clamps them. The key counts as handled even
  // when the cell stays put.
  MoveCurrent(c, r);
  return true;
}

}  // namespace plat
