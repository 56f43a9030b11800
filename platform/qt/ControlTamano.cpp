/*
 * Turns mouse and key events of the registered widgets into moves and resizes of one target. The
 * event filter records where a drag began on the press, recomputes the geometry from there on each
 * mouse move, and reports the outcome on release. Changes of target or geometry end in Actualizar,
 * which places or hides the handles. Widgets are held through QPointer, so one destroyed elsewhere
 * reads as null.
 */
#include "platform/qt/ControlTamano.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/qt/RejillaDibujo.h"

namespace plat {

namespace {
constexpr int kAsa = 6;  // grab handle side
}

// The handles drawn around the target: a transparent widget over the
// target's parent that lets the mouse through.
class TSizeCtrl::Asas : public QWidget {
 public:
  explicit Asas(QWidget* padre) : QWidget(padre) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
  }
  bool Gris = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QColor c = Gris ? QColor(128, 128, 128) : QColor(0, 0, 128);
    const int w = width() - kAsa, h = height() - kAsa;
    // The far squares start one handle side before the edge, so all eight lie wholly inside this
    // widget.
    for (QPoint q : {QPoint(0, 0), QPoint(w / 2, 0), QPoint(w, 0), QPoint(0, h / 2),
                     QPoint(w, h / 2), QPoint(0, h), QPoint(w / 2, h), QPoint(w, h)})
      p.fillRect(QRect(q, QSize(kAsa, kAsa)), c);
  }
};

TSizeCtrl::TSizeCtrl(QObject* parent) : QObject(parent) {}

// The handles are a child of the target's parent, not of this object, so they are deleted here;
// the pointer is already null if that parent went first.
TSizeCtrl::~TSizeCtrl() {
  for (auto& w : controles_)
    if (w) w->removeEventFilter(this);
  delete asas_.data();
}

void TSizeCtrl::RegisterControl(QWidget* w) {
  if (!w || Registered(w)) return;
  controles_.emplace_back(w);
  w->installEventFilter(this);
}

void TSizeCtrl::UnRegisterControl(QWidget* w) {
  if (!w) return;
  w->removeEventFilter(this);
  // Also drops entries whose widget has been destroyed.
  std::erase_if(controles_, [w](const QPointer<QWidget>& p) { return p == w || !p; });
  if (objetivo_ == w) SetTarget(nullptr);
}

void TSizeCtrl::UnRegisterAll() {
  for (auto& w : controles_)
    if (w) w->removeEventFilter(this);
  controles_.clear();
  SetTarget(nullptr);
}

bool TSizeCtrl::Registered(QWidget* w) const {
  return std::any_of(controles_.begin(), controles_.end(),
                     [w](const QPointer<QWidget>& p) { return p == w; });
}

// Switching off in mid-drag abandons the drag without OnEndSizeMove; the geometry reached so far
// stays.
void TSizeCtrl::SetEnabled(bool v) {
  activo_ = v;
  if (!v) estado_ = TSCState::scsReady;
  Actualizar();
}

void TSizeCtrl::SetTarget(QWidget* w) {
  if (objetivo_ == w) return;
  objetivo_ = w;
  Actualizar();
  if (OnTargetChange) OnTargetChange();
}

// Rounds to the nearest grid line, halves upwards: with a grid of 8, 12 gives 16. Integer division
// truncates towards zero, so negatives are shifted first: -3 gives -10 / 8 = -1, hence -8 as the
// line below, and the distance 5 rounds up to 0.
int TSizeCtrl::Ajustar(int v) const {
  if (rejilla_ <= 1) return v;
  const int g = rejilla_;
  const int abajo = (v >= 0 ? v / g : (v - g + 1) / g) * g;
  return v - abajo < g / 2.0 ? abajo : abajo + g;
}

void TSizeCtrl::Actualizar() {
  QWidget* t = objetivo_;
  if (!activo_ || !t || !t->parentWidget() || !t->isVisible()) {
    if (asas_) asas_->hide();
    return;
  }
  // A child widget is placed in its parent's coordinates, so a target under another parent needs
  // new handles.
  if (!asas_ || asas_->parentWidget() != t->parentWidget()) {
    delete asas_.data();
    asas_ = new Asas(t->parentWidget());
  }
  static_cast<Asas*>(asas_.data())->Gris = !t->isEnabled();
  // Half a handle beyond each side centres the squares on the target's edges.
  asas_->setGeometry(t->geometry().adjusted(-kAsa / 2, -kAsa / 2, kAsa / 2, kAsa / 2));
  asas_->show();
  asas_->raise();
  asas_->update();
}

bool TSizeCtrl::Tecla(int teclaQt, Qt::KeyboardModifiers mods) {
  if (!activo_) return false;
  const int vk = TeclaVirtual(teclaQt);
  if (OnKeyDown && vk) OnKeyDown(vk);
  // Read after OnKeyDown, since that event may change the target.
  QWidget* t = objetivo_;
  if (!t || vk < 37 || vk > 40) return false;
  // Adds a whole step without snapping: with a grid of 8, a control at 13 goes to 21.
  const int paso = std::max(1, rejilla_);
  const int dx = vk == 37 ? -paso : vk == 39 ? paso : 0;
  const int dy = vk == 38 ? -paso : vk == 40 ? paso : 0;
  const bool tamano = mods & Qt::ShiftModifier;
  if (tamano) {
    t->resize(std::max(1, t->width() + dx), std::max(1, t->height() + dy));
  } else {
    t->move(t->x() + dx, t->y() + dy);
  }
  Actualizar();
  if (OnEndSizeMove) OnEndSizeMove(tamano ? TSCState::scsSizing : TSCState::scsMoving);
  return true;
}

bool TSizeCtrl::eventFilter(QObject* o, QEvent* e) {
  auto* w = qobject_cast<QWidget*>(o);
  if (!activo_ || !w || !Registered(w)) return QObject::eventFilter(o, e);
  switch (e->type()) {
    case QEvent::MouseButtonPress: {
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() != Qt::LeftButton) break;
      const QPoint local = m->position().toPoint();
      if (OnMouseDown) OnMouseDown(w, local);
      // The handler may also have unregistered other widgets, but only the pressed one matters for
      // going on.
      if (!Registered(w)) return true;  // the event unregistered it
      SetTarget(w);
      // Global coordinates, because local ones would shift as the widget moves under the pointer.
      origenRaton_ = m->globalPosition().toPoint();
      origenCaja_ = w->geometry();
      const bool esquina = local.x() >= w->width() - kAsa && local.y() >= w->height() - kAsa;
      if (esquina && SizeAllowed) estado_ = TSCState::scsSizing;
      else if (MoveAllowed) estado_ = TSCState::scsMoving;
      w->setFocus();
      return true;
    }
    case QEvent::MouseMove: {
      if (estado_ == TSCState::scsReady || w != objetivo_) break;
      auto* m = static_cast<QMouseEvent*>(e);
      const QPoint d = m->globalPosition().toPoint() - origenRaton_;
      if (estado_ == TSCState::scsMoving) {
        // Snaps the start position plus the whole distance, so movements smaller than a grid step
        // add up instead of being lost.
        w->move(Ajustar(origenCaja_.x() + d.x()), Ajustar(origenCaja_.y() + d.y()));
      } else {
        // QRect::right() is x + width - 1, hence the + 1. The edge is snapped, not the width: x
        // 10, width 20, dragged 5 on a grid of 8 gives 35, snapped to 32, so width 22.
        const int derecha = Ajustar(origenCaja_.right() + 1 + d.x());
        const int abajo = Ajustar(origenCaja_.bottom() + 1 + d.y());
        w->resize(std::max(1, derecha - origenCaja_.x()), std::max(1, abajo - origenCaja_.y()));
      }
      Actualizar();
      return true;
    }
    case QEvent::MouseButtonRelease: {
      if (estado_ == TSCState::scsReady) break;
      const TSCState estado = estado_;
      // Reset before OnEndSizeMove, so the handler finds the drag finished; a click that changed
      // nothing raises no event.
      estado_ = TSCState::scsReady;
      const bool cambio = w->geometry() != origenCaja_;
      Actualizar();
      if (cambio && OnEndSizeMove) OnEndSizeMove(estado);
      return true;
    }
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      if (Tecla(k->key(), k->modifiers())) return true;
      break;
    }
    // Keeps the handles on the target when other code moves, resizes, shows or hides it.
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
      if (w == objetivo_) Actualizar();
      break;
    default: break;
  }
  return QObject::eventFilter(o, e);
}

}  // namespace plat
