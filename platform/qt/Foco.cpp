#include "platform/qt/Foco.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QWidget>

namespace plat {

namespace {

class TVigilanteFoco : public QObject {
 public:
  using QObject::QObject;
  QPointer<QWidget> destino;
  Qt::FocusReason razon = Qt::OtherFocusReason;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::FocusIn && o->isWidgetType()) {
      destino = static_cast<QWidget*>(o);
      razon = static_cast<QFocusEvent*>(e)->reason();
    }
    return false;
  }
};

TVigilanteFoco* vigilante = nullptr;

}  // namespace

void VigilarFoco() {
  if (vigilante || !qApp) return;
  vigilante = new TVigilanteFoco(qApp);
  qApp->installEventFilter(vigilante);
}

bool FocoDelUsuario(QWidget* antes, QWidget* ahora) {
  // A click is the user's even when the widget left hid on losing the
  // focus (a grid's cell editor closes as the focus goes).
  if (vigilante && ahora && vigilante->destino == ahora &&
      vigilante->razon == Qt::MouseFocusReason)
    return true;
  // A hidden widget hands its focus on by itself (with the Tab reason).
  if (antes && !antes->isWindow() && !antes->isVisible()) return false;
  if (!vigilante || !ahora || vigilante->destino != ahora) return true;
  switch (vigilante->razon) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason: return true;
    default: return false;
  }
}

bool FocoCedidoPorOculto(QWidget* antes, QWidget* ahora) {
  if (!antes || antes->isWindow() || antes->isVisible()) return false;
  if (!vigilante || !ahora || vigilante->destino != ahora) return true;
  return vigilante->razon == Qt::TabFocusReason || vigilante->razon == Qt::BacktabFocusReason;
}

}  // namespace plat
