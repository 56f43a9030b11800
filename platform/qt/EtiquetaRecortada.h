#pragma once
// A one-line label that never asks for more room than it is given: a long
// text is cut with "…" at the end (or in the middle, for a path, whose file
// name is at its end) and shown whole in the tool tip. Meant for status bar
// panels and file paths, whose text would otherwise set the window's
// minimum width and push it past the screen.

#include <QLabel>

namespace plat {

class EtiquetaRecortada : public QLabel {
 public:
  explicit EtiquetaRecortada(QWidget* padre = nullptr, Qt::TextElideMode corte = Qt::ElideRight);

  QSize minimumSizeHint() const override;
  // The text as it is drawn at the present width.
  QString TextoVisible() const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  Qt::TextElideMode corte_;
};

}  // namespace plat
