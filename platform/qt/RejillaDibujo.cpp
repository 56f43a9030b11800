/*
 * Turns Qt events into the grid's callbacks and keeps its picture in an off-screen image that
 * paintEvent copies to the viewport. A change marks the image stale with Invalidate, and the next
 * paint event or call to Imagen draws it again in full through Pintar. Scroll bars and top-left
 * cell follow each other both ways, with a flag that breaks the loop. The canvas draws on that
 * same image, so it is finished with Terminar before the image is replaced or read.
 */
#include "platform/qt/RejillaDibujo.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace plat {

namespace {
// A button other than right or middle, such as a side button, counts as the left one.
TMouseButton Boton(Qt::MouseButton b) {
  switch (b) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return mbLeft;
  }
}
}  // namespace

int TeclaVirtual(int k) {
  // Qt's codes for letters and digits are their ASCII values, as the virtual-key codes are, so
  // they pass unchanged: Qt::Key_A is 65 in both. Function keys only need shifting: F5 gives VK_F1
  // + 4.
  if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return k;
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return VK_F1 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: return 0;
  }
}

// On a mouse release Qt has already taken the released button out of the set, so OnMouseUp doesn't
// see it in the shift state.
TShiftState EstadoShift(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
  TShiftState s = 0;
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  if (m & Qt::AltModifier) s |= ssAlt;
  if (b & Qt::LeftButton) s |= ssLeft;
  if (b & Qt::RightButton) s |= ssRight;
  if (b & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

RejillaDibujo::RejillaDibujo(QWidget* padre) : QAbstractScrollArea(padre), lienzo_(&imagen_) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(true);
  // Qt no longer clears the viewport before a paint, so paintEvent has to cover all of it.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  // Drawing on the canvas between paints must reach the screen.
  lienzo_.SetAlPintar([this] {
    // Asks only for a new copy of the image. Invalidate here would mark it stale, and the repaint
    // would wipe what was just drawn. While Pintar runs, its own drawing must not ask for further
    // paints.
    if (!pintando_) viewport()->update();
  });
  AjustarImagen();
  SetClientSize(viewport()->width(), viewport()->height());
}

RejillaDibujo::~RejillaDibujo() { lienzo_.Terminar(); }

void RejillaDibujo::SetColor(TColor c) {
  color_ = c;
  Invalidate();
}

void RejillaDibujo::SetFixedColor(TColor c) {
  colorFijo_ = c;
  Invalidate();
}

void RejillaDibujo::Invalidate() {
  sucia_ = true;
  viewport()->update();
}

void RejillaDibujo::Repaint() {
  sucia_ = true;
  viewport()->repaint();
}

void RejillaDibujo::SetCursor(TCursor c) {
  switch (c) {
    case crDrag: viewport()->setCursor(Qt::DragMoveCursor); break;
    case crHourGlass: viewport()->setCursor(Qt::WaitCursor); break;
    default: viewport()->unsetCursor(); break;
  }
}

// Works without a paint event having come first. Finishing the canvas before the copy puts all
// pending drawing into the image returned.
QImage RejillaDibujo::Imagen() {
  AjustarImagen();
  if (sucia_) Pintar();
  lienzo_.Terminar();
  return imagen_;
}

void RejillaDibujo::AlCambiar(unsigned cambios) {
  // The bars are brought into step before OnTopLeftChanged, so the handler finds them at the new
  // position.
  if (cambios & (cbTamano | cbTopLeft)) ActualizarBarras();
  Invalidate();
  if ((cambios & cbTopLeft) && OnTopLeftChanged) OnTopLeftChanged(*this);
}

void RejillaDibujo::ActualizarBarras() {
  if (actualizandoBarras_) return;
  // Setting a range or value makes a bar call scrollContentsBy, which would write a half-updated
  // position back into the grid.
  actualizandoBarras_ = true;
  QScrollBar* h = horizontalScrollBar();
  // A bar's value is a column index, not pixels: with 2 fixed columns the unscrolled position is
  // 2. The max keeps the range valid when there is nothing to scroll.
  h->setRange(FixedCols(), std::max(FixedCols(), MaxLeftCol()));
  h->setPageStep(std::max(1, VisibleColCount()));
  h->setValue(LeftCol());
  QScrollBar* v = verticalScrollBar();
  v->setRange(FixedRows(), std::max(FixedRows(), MaxTopRow()));
  v->setPageStep(std::max(1, VisibleRowCount()));
  v->setValue(TopRow());
  actualizandoBarras_ = false;
}

void RejillaDibujo::scrollContentsBy(int, int) {
  // The bars hold LeftCol and TopRow; the picture is painted again, never
  // shifted, because painters draw whole columns from the top cell.
  if (actualizandoBarras_) return;
  SetLeftCol(horizontalScrollBar()->value());
  SetTopRow(verticalScrollBar()->value());
}

void RejillaDibujo::AjustarImagen() {
  const qreal dpr = devicePixelRatioF();
  // The image is in device pixels: a 400x300 viewport at ratio 1.5 needs 600x450, while drawing
  // keeps using 400x300 coordinates.
  const QSize tam = viewport()->size() * dpr;
  if (imagen_.size() == tam && !imagen_.isNull()) return;
  // A painter can't stay active on an image that is being replaced. The new image has undefined
  // pixels, hence the stale mark below.
  lienzo_.Terminar();
  imagen_ = QImage(tam.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  imagen_.setDevicePixelRatio(dpr);
  sucia_ = true;
}

void RejillaDibujo::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  AjustarImagen();
  SetClientSize(viewport()->width(), viewport()->height());
  ActualizarBarras();
}

void RejillaDibujo::paintEvent(QPaintEvent*) {
  AjustarImagen();
  if (sucia_) Pintar();
  lienzo_.Terminar();
  QPainter p(viewport());
  p.drawImage(0, 0, imagen_);
}

void RejillaDibujo::Pintar() {
  pintando_ = true;
  // Cleared before the cells are drawn, so an Invalidate from a cell handler survives and brings
  // another paint.
  sucia_ = false;
  Lienzo& L = lienzo_;
  const int ancho = ClientWidth(), alto = ClientHeight();
  const int lw = GridLineWidth();
  const int c1 = UltimaColVisible(), r1 = UltimaFilaVisible();

  L.Pen = TPen{};
  L.Brush = {color_, bsSolid};
  L.FillRect({0, 0, ancho, alto});

  const TRect area = AreaCeldas();
  const int derecha = area.Right, abajo = area.Bottom;

  // The fixed strips, over the cells shown only.
  L.Brush = {colorFijo_, bsSolid};
  // With no fixed columns or rows the range runs from 0 to -1 and the loops draw nothing.
  auto franja = [&](int c0, int c1f, int r0, int r1f) {
    for (int r = r0; r <= r1f; ++r)
      for (int c = c0; c <= c1f; ++c)
        if (const TRect a = CellRect(c, r); !a.IsEmpty()) L.FillRect(a);
  };
  franja(0, FixedCols() - 1, 0, FixedRows() - 1);
  franja(LeftCol(), c1, 0, FixedRows() - 1);
  franja(0, FixedCols() - 1, TopRow(), r1);

  // Grid lines after every cell shown.
  if (lw > 0) {
    L.Brush = {clSilver, bsSolid};
    // One cell per column or row is enough, since each line spans the whole cell area. It lies
    // just outside the cell: right edge 64 and width 1 fill 64 to 65.
    auto linea = [&](int c, int r, bool vertical) {
      const TRect a = CellRect(c, r);
      if (a.IsEmpty()) return;
      if (vertical)
        L.FillRect({a.Right, 0, a.Right + lw, abajo});
      else
        L.FillRect({0, a.Bottom, derecha, a.Bottom + lw});
    };
    // Row 0 can be scrolled out of view unless it is fixed, and then its rectangle can't give the
    // column edges.
    const int rRef = FixedRows() > 0 ? 0 : TopRow();
    const int cRef = FixedCols() > 0 ? 0 : LeftCol();
    for (int c = 0; c < FixedCols(); ++c) linea(c, rRef, true);
    for (int c = LeftCol(); c <= c1; ++c) linea(c, rRef, true);
    for (int r = 0; r < FixedRows(); ++r) linea(cRef, r, false);
    for (int r = TopRow(); r <= r1; ++r) linea(cRef, r, false);
  }

  // Cells: fixed corner, fixed rows, fixed columns, then the rest, each by
  // rows.
  PintarCeldas(0, FixedCols() - 1, 0, FixedRows() - 1);
  PintarCeldas(LeftCol(), c1, 0, FixedRows() - 1);
  PintarCeldas(0, FixedCols() - 1, TopRow(), r1);
  PintarCeldas(LeftCol(), c1, TopRow(), r1);
  pintando_ = false;
}

void RejillaDibujo::PintarCeldas(int c0, int c1, int r0, int r1) {
  if (!OnDrawCell) return;
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) {
      const TRect a = CellRect(c, r);
      if (a.IsEmpty()) continue;
      TGridDrawState estado = 0;
      if (c < FixedCols() || r < FixedRows()) estado |= gdFixed;
      if (c == Col() && r == Row()) {
        estado |= gdSelected;
        if (hasFocus()) estado |= gdFocused;
      }
      // Font and brush are set again for each cell, so one handler's changes don't reach the next.
      // The pen is not reset here.
      lienzo_.Font = Font;
      lienzo_.Brush = {estado & gdFixed ? colorFijo_ : color_, bsSolid};
      OnDrawCell(*this, c, r, a, estado);
    }
  }
}

void RejillaDibujo::mousePressEvent(QMouseEvent* e) {
  setFocus(Qt::MouseFocusReason);
  const QPoint p = e->position().toPoint();
  if (e->button() == Qt::LeftButton) {
    int c, r;
    MouseToCell(p.x(), p.y(), c, r);
    if (c >= FixedCols() && r >= FixedRows()) MoveCurrent(c, r);
    // Set even when the press was on a fixed cell, so dragging from there into the scrollable
    // cells moves the current cell.
    siguiendo_ = true;
  }
  if (OnMouseDown)
    OnMouseDown(*this, Boton(e->button()), EstadoShift(e->modifiers(), e->buttons()), p.x(), p.y());
}

void RejillaDibujo::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // The flag is needed besides the button: after a double click the button is still down, but the
  // pointer must not be followed.
  if (siguiendo_ && (e->buttons() & Qt::LeftButton)) {
    int c, r;
    MouseToCell(p.x(), p.y(), c, r);
    if (c >= FixedCols() && r >= FixedRows()) MoveCurrent(c, r);
  }
  if (OnMouseMove) OnMouseMove(*this, EstadoShift(e->modifiers(), e->buttons()), p.x(), p.y());
}

void RejillaDibujo::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (e->button() == Qt::LeftButton) siguiendo_ = false;
  if (OnMouseUp)
    OnMouseUp(*this, Boton(e->button()), EstadoShift(e->modifiers(), e->buttons()), p.x(), p.y());
}

void RejillaDibujo::mouseDoubleClickEvent(QMouseEvent* e) {
  // The second press of a double click: the double click first, then the
  // press marked ssDouble; it moves no current cell and starts no
  // following of the pointer.
  const QPoint p = e->position().toPoint();
  siguiendo_ = false;
  // Other buttons skip OnDblClick and give only the press marked ssDouble.
  if (e->button() == Qt::LeftButton && OnDblClick) OnDblClick(*this);
  if (OnMouseDown)
    OnMouseDown(*this, Boton(e->button()),
                EstadoShift(e->modifiers(), e->buttons()) | ssDouble, p.x(), p.y());
}

void RejillaDibujo::keyPressEvent(QKeyEvent* e) {
  int key = TeclaVirtual(e->key());
  if (key == 0) {
    e->ignore();
    return;
  }
  const TShiftState shift = EstadoShift(e->modifiers(), Qt::NoButton);
  if (OnKeyDown) OnKeyDown(*this, key, shift);
  // The handler gets the key by reference, so it can also replace it, and the move then uses the
  // new key. A key set to 0 is still accepted and doesn't go on to the parent.
  if (key != 0) MoverConTecla(key, shift);
  e->accept();
}

void RejillaDibujo::keyReleaseEvent(QKeyEvent* e) {
  int key = TeclaVirtual(e->key());
  // A held key makes Qt send repeated releases; skipping them leaves one OnKeyUp, at the real
  // release.
  if (key == 0 || e->isAutoRepeat()) {
    e->ignore();
    return;
  }
  if (OnKeyUp) OnKeyUp(*this, key, EstadoShift(e->modifiers(), Qt::NoButton));
  e->accept();
}

void RejillaDibujo::focusInEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusInEvent(e);
  // The current cell is drawn with gdFocused only while the grid has the focus, so gaining or
  // losing it makes the picture stale.
  Invalidate();
}

void RejillaDibujo::focusOutEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusOutEvent(e);
  Invalidate();
}

}  // namespace plat
