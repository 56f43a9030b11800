#pragma once
// An owner-drawn grid widget: the draw grid of the timetable windows. Its
// geometry is a GeometriaRejilla (so hit tests work the same on a plain
// one); every cell is painted by OnDrawCell on the grid's Canvas, nothing
// is drawn by default but the background and the grid lines.
//
// Events keep the order the handlers rely on. A press of the left button on
// a scrollable cell makes it the current cell before OnMouseDown; while the
// left button is held the current cell follows the pointer; other buttons
// and fixed cells leave it. A double click arrives as OnMouseDown,
// OnMouseUp, OnDblClick, OnMouseDown (with ssDouble), OnMouseUp. OnKeyDown
// comes before the arrow keys move the current cell, and a handler that
// sets Key to 0 stops the move; OnKeyUp comes on every key release.
//
// Canvas() may be drawn on outside OnDrawCell (a marker over the cells); it
// stays on screen until the grid repaints. Painting draws every cell shown,
// fixed ones first, in rows, so a painter may draw a whole column from its
// top visible cell.

#include <QAbstractScrollArea>
#include <QImage>
#include <functional>

#include "platform/qt/LienzoQt.h"
#include "platform/ui/Rejilla.h"

namespace plat {

class RejillaDibujo : public QAbstractScrollArea, public GeometriaRejilla {
 public:
  explicit RejillaDibujo(QWidget* padre = nullptr);
  ~RejillaDibujo() override;

  std::function<void(RejillaDibujo& Sender, int ACol, int ARow, const TRect& Rect,
                     TGridDrawState State)>
      OnDrawCell;
  std::function<void(RejillaDibujo& Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>
      OnMouseDown, OnMouseUp;
  std::function<void(RejillaDibujo& Sender, TShiftState Shift, int X, int Y)> OnMouseMove;
  std::function<void(RejillaDibujo& Sender)> OnDblClick;
  std::function<void(RejillaDibujo& Sender, int& Key, TShiftState Shift)> OnKeyDown, OnKeyUp;
  std::function<void(RejillaDibujo& Sender)> OnTopLeftChanged;

  // The font each cell painter finds on the canvas; Invalidate after
  // changing it.
  TFont Font;

  // Background of the scrollable (fixed) cells and of the area past them.
  TColor Color() const { return color_; }
  TColor FixedColor() const { return colorFijo_; }
  void SetColor(TColor c);
  void SetFixedColor(TColor c);

  // The canvas of the grid's picture.
  Lienzo& Canvas() { return lienzo_; }
  // Paints every cell again at the next paint (Invalidate) or now (Repaint).
  void Invalidate();
  void Repaint();
  void SetCursor(TCursor c);

  // What the grid shows, as painted last (for tests and previews).
  QImage Imagen();

 protected:
  void AlCambiar(unsigned cambios) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void Pintar();
  void PintarCeldas(int c0, int c1, int r0, int r1);
  void ActualizarBarras();
  void AjustarImagen();

  QImage imagen_;
  LienzoQt lienzo_;
  TColor color_ = clWindow;
  TColor colorFijo_ = clBtnFace;
  bool sucia_ = true;
  bool pintando_ = false;
  bool siguiendo_ = false;  // left button held since a press on the grid
  bool actualizandoBarras_ = false;
};

// The virtual-key code of a Qt key (0 when it has none) and the shift state
// of Qt modifiers and buttons.
int TeclaVirtual(int teclaQt);
TShiftState EstadoShift(Qt::KeyboardModifiers modificadores, Qt::MouseButtons botones);

}  // namespace plat
