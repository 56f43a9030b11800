#pragma once
// A splitter whose bar can be seen and grabbed: a raised strip with a grip
// in its middle, whatever the window style draws (some draw nothing).

#include <QPainter>
#include <QSplitter>
#include <QSplitterHandle>

namespace plat {

class TAsaSeparador : public QSplitterHandle {
 public:
  using QSplitterHandle::QSplitterHandle;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Mid));
    p.setPen(pal.color(QPalette::Light));
    const bool horizontal = orientation() == Qt::Horizontal;
    if (horizontal) p.drawLine(0, 0, 0, height() - 1);
    else p.drawLine(0, 0, width() - 1, 0);
    p.setPen(pal.color(QPalette::Dark));
    if (horizontal) p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    else p.drawLine(0, height() - 1, width() - 1, height() - 1);
    // The grip: five dots across the middle of the bar.
    p.setPen(Qt::NoPen);
    p.setBrush(pal.color(QPalette::Shadow));
    const QPoint c = rect().center();
    for (int i = -2; i <= 2; ++i) {
      const QPoint d = horizontal ? QPoint(c.x() - 1, c.y() + i * 5 - 1)
                                  : QPoint(c.x() + i * 5 - 1, c.y() - 1);
      p.drawRect(QRect(d, QSize(2, 2)));
    }
  }
};

class TSeparador : public QSplitter {
 public:
  explicit TSeparador(Qt::Orientation o, QWidget* padre = nullptr) : QSplitter(o, padre) {
    setHandleWidth(6);
  }

 protected:
  QSplitterHandle* createHandle() override { return new TAsaSeparador(orientation(), this); }
};

}  // namespace plat
