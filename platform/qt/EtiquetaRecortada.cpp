/*
 * Paints the text shortened to the present width and leaves text() whole, so a label that grows
 * shows more of it again.
 */
#include "platform/qt/EtiquetaRecortada.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace plat {

EtiquetaRecortada::EtiquetaRecortada(QWidget* padre, Qt::TextElideMode corte) : QLabel(padre), corte_(corte) {
  // Markup in a text is shown as typed, and what is measured is what is drawn.
  setTextFormat(Qt::PlainText);
}

QSize EtiquetaRecortada::minimumSizeHint() const {
  // Room for a few characters and the ellipsis; the rest is the layout's.
  const QSize h = QLabel::minimumSizeHint();
  return {fontMetrics().horizontalAdvance(QStringLiteral("MMMM…")), h.height()};
}

QString EtiquetaRecortada::TextoVisible() const {
  const QRect r = contentsRect();
  return fontMetrics().elidedText(text(), corte_, r.width());
}

void EtiquetaRecortada::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // QLabel's own painting is not called, so the frame is drawn here.
  drawFrame(&p);
  QStyleOption op;
  op.initFrom(this);
  style()->drawItemText(&p, contentsRect(), Qt::AlignVCenter | Qt::AlignLeft, op.palette,
                        isEnabled(), TextoVisible(), foregroundRole());
}

}  // namespace plat
