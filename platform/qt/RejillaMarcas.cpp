/*
 * Paints a grid from the owner's callbacks, keeping only its shape, which columns show and one
 * current cell. Arrow keys, Tab and mouse presses end in SetCelda, which checks the target,
 * repaints and then notifies. SetDimensiones and SetColumnaVisible can also move the current cell,
 * but without calling OnCeldaCambiada. X and RectCelda turn cell numbers into pixels for painting,
 * hit testing and the size hint, so a hidden column closes up in all three.
 */
#include "platform/qt/RejillaMarcas.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace plat {

TRejillaMarcas::TRejillaMarcas(QWidget* padre) : QWidget(padre) {
  setFocusPolicy(Qt::StrongFocus);
  // The fixed policy holds the widget at its sizeHint, so each setter that changes the hint must
  // call updateGeometry.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TRejillaMarcas::SetDimensiones(int filas, int columnas) {
  filas_ = std::max(filas, 0);
  // Every column becomes visible again, so columns must be hidden after this call, not before.
  visibles_.assign(static_cast<std::size_t>(std::max(columnas, 0)), true);
  fila_ = columna_ = 0;
  updateGeometry();
  update();
}

void TRejillaMarcas::SetColumnaVisible(int columna, bool v) {
  if (columna < 0 || columna >= Columnas()) return;
  visibles_[static_cast<std::size_t>(columna)] = v;
  // Hiding the current column moves to the leftmost visible one. With none left, columna_ stays on
  // a hidden column and paintEvent draws no focus frame.
  if (!v && columna == columna_) {
    for (int c = 0; c < Columnas(); ++c)
      if (visibles_[static_cast<std::size_t>(c)]) {
        columna_ = c;
        break;
      }
  }
  updateGeometry();
  update();
}

bool TRejillaMarcas::ColumnaVisible(int columna) const {
  return columna >= 0 && columna < Columnas() && visibles_[static_cast<std::size_t>(columna)];
}

bool TRejillaMarcas::SetCelda(int fila, int columna) {
  if (fila < 0 || fila >= filas_ || !ColumnaVisible(columna)) return false;
  // Choosing the current cell again succeeds without a notification, so OnCeldaCambiada means a
  // real move.
  if (fila == fila_ && columna == columna_) return true;
  fila_ = fila;
  columna_ = columna;
  update();
  if (OnCeldaCambiada) OnCeldaCambiada();
  return true;
}

void TRejillaMarcas::SetTamCelda(int ancho, int alto) {
  ancho_ = ancho;
  alto_ = alto;
  updateGeometry();
  update();
}

void TRejillaMarcas::SetAnchoCabecera(int ancho) {
  anchoCabecera_ = ancho;
  updateGeometry();
  update();
}

int TRejillaMarcas::X(int columna) const {
  int x = anchoCabecera_;
  // With a heading of 24, cells of 18 and column 1 hidden, X(2) is 24 + 18 = 42. Passing
  // Columnas() gives the right edge of the body, as sizeHint needs.
  for (int c = 0; c < columna && c < Columnas(); ++c)
    if (visibles_[static_cast<std::size_t>(c)]) x += ancho_;
  return x;
}

QRect TRejillaMarcas::RectCelda(int fila, int columna) const {
  if (fila < 0 || fila >= filas_ || !ColumnaVisible(columna)) return {};
  // The heading row takes the first alto_ pixels, so body row 0 starts at alto_.
  return QRect(X(columna), alto_ * (fila + 1), ancho_, alto_);
}

bool TRejillaMarcas::CeldaEn(const QPoint& p, int& fila, int& columna) const {
  // A hidden column has an empty rectangle, which contains no point. When nothing matches, fila
  // and columna keep the caller's values.
  for (int f = 0; f < filas_; ++f)
    for (int c = 0; c < Columnas(); ++c)
      if (RectCelda(f, c).contains(p)) {
        fila = f;
        columna = c;
        return true;
      }
  return false;
}

QSize TRejillaMarcas::sizeHint() const {
  // The extra pixel holds the last right and bottom lines, since drawRect strokes one pixel past
  // its rectangle. Three rows and two columns at the default sizes give 61 by 69.
  return {X(Columnas()) + 1, alto_ * (filas_ + 1) + 1};
}

void TRejillaMarcas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor cabecera = palette().color(QPalette::Button);
  const QColor lineas(128, 128, 128);
  auto celda = [&](const QRect& r, const QColor& fondo, const QColor& texto, const QString& t) {
    p.fillRect(r, fondo);
    p.setPen(lineas);
    p.drawRect(r.adjusted(0, 0, 0, 0));
    p.setPen(texto);
    p.drawText(r, Qt::AlignCenter, t);
  };
  celda(QRect(0, 0, anchoCabecera_, alto_), cabecera, Qt::black, {});
  for (int c = 0; c < Columnas(); ++c)
    if (ColumnaVisible(c))
      celda(QRect(X(c), 0, ancho_, alto_), cabecera, Qt::black,
            OnTituloColumna ? OnTituloColumna(c) : QString());
  for (int f = 0; f < filas_; ++f) {
    celda(QRect(0, alto_ * (f + 1), anchoCabecera_, alto_), cabecera, Qt::black,
          OnTituloFila ? OnTituloFila(f) : QString::number(f + 1));
    for (int c = 0; c < Columnas(); ++c) {
      if (!ColumnaVisible(c)) continue;
      // These defaults stand unless OnColores overwrites them; it may change either one alone.
      QColor fondo(192, 192, 192), texto(Qt::black);
      if (OnColores) OnColores(f, c, fondo, texto);
      celda(RectCelda(f, c), fondo, texto, OnTextoCelda ? OnTextoCelda(f, c) : QString());
    }
  }
  // Drawn after all cells so that no neighbour paints over it. The tests cover an empty body and a
  // grid with every column hidden, where the current cell has no rectangle.
  if (hasFocus() && ColumnaVisible(columna_) && fila_ < filas_) {
    QPen pen(Qt::black, 2);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(RectCelda(fila_, columna_).adjusted(1, 1, -1, -1));
  }
}

void TRejillaMarcas::Mover(int df, int dc) {
  int c = columna_;
  if (dc != 0) {
    // Steps over hidden columns: with column 1 hidden, Right goes from 0 to 2. Running off either
    // side leaves the cell where it was, with no wrap to another row.
    do {
      c += dc;
    } while (c >= 0 && c < Columnas() && !ColumnaVisible(c));
    if (c < 0 || c >= Columnas()) return;
  }
  // Rows stop at the first and last. The inner max keeps the upper bound from falling below 0,
  // which std::clamp does not allow; with no rows SetCelda then refuses the move.
  SetCelda(std::clamp(fila_ + df, 0, std::max(filas_ - 1, 0)), c);
}

void TRejillaMarcas::keyPressEvent(QKeyEvent* e) {
  // Tab arrives here because focusNextPrevChild returns false. Returning without the base handler
  // leaves the event accepted, so the parent does not see these keys.
  switch (e->key()) {
    case Qt::Key_Left: Mover(0, -1); return;
    case Qt::Key_Right: Mover(0, 1); return;
    case Qt::Key_Up: Mover(-1, 0); return;
    case Qt::Key_Down: Mover(1, 0); return;
    case Qt::Key_Tab: Mover(0, 1); return;
    case Qt::Key_Backtab: Mover(0, -1); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (OnTecla) OnTecla(fila_, columna_, U'\r');
      return;
    default: break;
  }
  // A key held with Alt, Ctrl or Meta is a command's, never a typed mark.
  const QString t = e->text();
  const bool orden = e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
  if (!orden && t.size() == 1 && t[0].isPrint() && filas_ > 0) {
    if (OnTecla) OnTecla(fila_, columna_, t[0].unicode());
    // The owner holds the text, so the grid repaints in case OnTecla changed it. The current cell
    // does not advance by itself.
    update();
    return;
  }
  QWidget::keyPressEvent(e);
}

void TRejillaMarcas::mousePressEvent(QMouseEvent* e) {
  setFocus(Qt::MouseFocusReason);
  int f = 0, c = 0;
  // A press on a heading takes the focus but moves nothing.
  if (CeldaEn(e->position().toPoint(), f, c)) SetCelda(f, c);
}

void TRejillaMarcas::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  // The frame depends on hasFocus, so gaining or losing focus needs a repaint.
  update();
  if (OnEntrar) OnEntrar();
}

void TRejillaMarcas::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  update();
  if (OnSalir) OnSalir();
}

}  // namespace plat
