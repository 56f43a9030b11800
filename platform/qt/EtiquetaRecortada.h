#pragma once
// A one-line label that never asks for more room than it is given: a long
// text is cut with "…" at the end and shown whole in the tool tip. Meant
// for status bar panels, whose text would otherwise set the main window's
// minimum width and push it past the screen.

#include <QLabel>

namespace plat {

class EtiquetaRecortada : public QLabel {
 public:
  explicit EtiquetaRecortada(QWidget* padre = nullptr);

  QSize minimumSizeHint() const override;
  // The text as it is drawn at the present width.
  QString TextoVisible() const;

 protected:
  void paintEvent(QPaintEvent* e) override;
};

}  // namespace plat
