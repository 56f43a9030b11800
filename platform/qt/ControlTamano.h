#pragma once
// The sizing control of the layout editors: it moves and resizes the
// widgets registered with it by mouse and keyboard, on a snapping grid,
// shows navy grab handles around the current target and reports what
// happened through its events. Keys are reported as Windows virtual-key
// codes (arrows 37..40), as the editors decide with them.

#include <functional>
#include <vector>

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

namespace plat {

class TSizeCtrl : public QObject {
 public:
  enum class TSCState { scsReady, scsMoving, scsSizing };

  explicit TSizeCtrl(QObject* parent = nullptr);
  ~TSizeCtrl() override;

  void RegisterControl(QWidget* w);
  void UnRegisterControl(QWidget* w);
  void UnRegisterAll();
  bool Registered(QWidget* w) const;
  const std::vector<QPointer<QWidget>>& Controls() const { return controles_; }

  // Switched off it leaves every control alone and hides the handles.
  void SetEnabled(bool v);
  bool Enabled() const { return activo_; }
  // Pixels of the snapping grid; 1 or less moves freely.
  int GridSize() const { return rejilla_; }
  void SetGridSize(int g) { rejilla_ = g < 1 ? 1 : g; }
  // Widgets that may be chosen but neither moved nor resized by the mouse.
  bool MoveAllowed = true, SizeAllowed = true;

  QWidget* Target() const { return objetivo_; }
  void SetTarget(QWidget* w);

  // Events. The point clicked is in the pressed control's coordinates.
  std::function<void(QWidget* target, QPoint punto)> OnMouseDown;
  std::function<void()> OnTargetChange;
  std::function<void(int teclaVirtual)> OnKeyDown;
  std::function<void(TSCState estado)> OnEndSizeMove;

  // Keyboard handling, also for the owner form to forward keys: arrows
  // move the target one grid step, with Shift they resize it. Returns true
  // when the key was used.
  bool Tecla(int teclaQt, Qt::KeyboardModifiers mods);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  class Asas;
  int Ajustar(int v) const;
  void Actualizar();

  std::vector<QPointer<QWidget>> controles_;
  QPointer<QWidget> objetivo_;
  QPointer<QWidget> asas_;  // owned by the target's parent
  bool activo_ = false;
  int rejilla_ = 1;
  TSCState estado_ = TSCState::scsReady;
  QPoint origenRaton_;
  QRect origenCaja_;
};

}  // namespace plat
