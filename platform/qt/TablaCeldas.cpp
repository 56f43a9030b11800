/*
 * Draws cells through the base grid's OnDrawCell hook, which the constructor ties to Dibujar; that
 * asks the owner first for colours and then for text. The mouse and key handlers translate Qt
 * events and pass them to the owner without moving the active cell, which SetCeldaActiva does. The
 * base grid takes column before row while this class's public methods take row before column, so
 * arguments swap at each crossing.
 */
#include "platform/qt/TablaCeldas.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/text/Texto.h"

namespace plat {

namespace {
TMouseButton Boton(Qt::MouseButton b) {
  switch (b) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    // Any other button, such as a side button, is reported as the left one.
    default: return mbLeft;
  }
}
}  // namespace

TTablaCeldas::TTablaCeldas(QWidget* padre) : RejillaDibujo(padre) {
  SetFixedCols(1);
  SetFixedRows(1);
  SetDefaultRowHeight(18);
  SetColor(RGB(240, 240, 240));
  SetFixedColor(RGB(240, 240, 240));
  // Replacing OnDrawCell from outside would bypass Dibujar, and with it the owner's text and
  // colour callbacks.
  OnDrawCell = [this](RejillaDibujo&, int c, int r, const TRect& a, TGridDrawState e) {
    Dibujar(c, r, a, e);
  };
}

void TTablaCeldas::SetDimensiones(int filas, int columnas) {
  // The counts include the headings: ten data rows need filas = 11.
  SetRowCount(std::max(filas, 1));
  SetColCount(std::max(columnas, 1));
  Invalidate();
}

void TTablaCeldas::SetCeldaActiva(int fila, int columna) {
  // Headings and cells outside the table are ignored, leaving the active cell as it was.
  if (fila < 1 || columna < 1 || fila >= RowCount() || columna >= ColCount()) return;
  MoveCurrent(columna, fila);
  Invalidate();
}

void TTablaCeldas::CeldaEn(int x, int y, int& fila, int& columna) const {
  MouseToCell(x, y, columna, fila);
}

std::string TTablaCeldas::Texto(int fila, int columna) const {
  return OnGetCellData ? OnGetCellData(fila, columna) : std::string();
}

void TTablaCeldas::Dibujar(int c, int r, const TRect& a, TGridDrawState estado) {
  Lienzo& L = Canvas();
  const bool activa = c == Col() && r == Row() && !(estado & gdFixed);
  TColor fondo = (estado & gdFixed) ? FixedColor() : activa ? ColorSeleccion : Color();
  TColor fuente = clBlack;
  // Called after the defaults are chosen and before the fill, so the owner can keep or replace
  // either colour.
  if (OnGetCellAttributes) OnGetCellAttributes(r, c, fondo, fuente);
  L.Brush = {fondo, bsSolid};
  L.FillRect(a);
  // The canvas draws UTF-8.
  const std::string texto = Win1252AUtf8(Texto(r, c));
  if (!texto.empty()) {
    L.Font = Font;
    L.Font.Color = fuente;
    // A clear brush keeps the text from painting its own background over the fill.
    L.Brush.Style = bsClear;
    const int alto = L.TextHeight(texto);
    // Top headings are centred but start at least 2 pixels in: in a width of 100, a text of 40
    // starts at 30 and one of 120 at 2. Other cells start 3 pixels in.
    const int x = (estado & gdFixed) && r == 0
                      ? a.Left + std::max(2, (a.Right - a.Left - L.TextWidth(texto)) / 2)
                      : a.Left + 3;
    L.TextRect(a, x, a.Top + std::max(0, (a.Bottom - a.Top - alto) / 2), texto);
  }
  if (activa) {
    L.Pen = TPen{clBlack, 1, psSolid};
    // Set again because an empty cell skips the text branch and still has the solid brush, which
    // would fill the rectangle.
    L.Brush.Style = bsClear;
    L.Rectangle(a);
  }
}

// The active cell is the owner's: presses, moves and keys leave it.
void TTablaCeldas::mousePressEvent(QMouseEvent* e) {
  setFocus(Qt::MouseFocusReason);
  const QPoint p = e->position().toPoint();
  if (OnMouseDown)
    OnMouseDown(*this, Boton(e->button()), EstadoShift(e->modifiers(), e->buttons()), p.x(), p.y());
}

void TTablaCeldas::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (OnMouseMove) OnMouseMove(*this, EstadoShift(e->modifiers(), e->buttons()), p.x(), p.y());
}

void TTablaCeldas::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (OnMouseUp)
    OnMouseUp(*this, Boton(e->button()), EstadoShift(e->modifiers(), e->buttons()), p.x(), p.y());
}

void TTablaCeldas::mouseDoubleClickEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // Qt sends a double click in place of the second press, so OnMouseDown is also called, marked
  // ssDouble. OnDblClick comes first and answers the left button only.
  if (e->button() == Qt::LeftButton && OnDblClick) OnDblClick(*this);
  if (OnMouseDown)
    OnMouseDown(*this, Boton(e->button()),
                EstadoShift(e->modifiers(), e->buttons()) | ssDouble, p.x(), p.y());
}

void TTablaCeldas::keyPressEvent(QKeyEvent* e) {
  int key = TeclaVirtual(e->key());
  if (OnKeyDown && key) OnKeyDown(*this, key, EstadoShift(e->modifiers(), Qt::NoButton));
  // Accepted even when nobody handles it, so the key does not travel on to the parent widget.
  e->accept();
}

}  // namespace plat
