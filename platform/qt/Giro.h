#pragma once
// A number box that never puts its previous value back behind the user's
// back. Qt's own spin box, left with a number outside its range or with
// none, quietly shows the old value again, and the dialog then stores that:
// here the box says so and keeps what was typed, with the keyboard, for
// correction.

#include <QSpinBox>

namespace plat {

class TGiro : public QSpinBox {
  Q_OBJECT

 public:
  explicit TGiro(QWidget* padre = nullptr);

  // True when the box holds a number of its range (or cannot be typed
  // into). Else says so, gives the box the keyboard with what was typed
  // and answers false.
  bool Comprobar();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  // A number past the range is kept as typed, to be refused when the box is
  // left: Qt drops the key that takes it there, and 25 of 1..20 became 2.
  QValidator::State validate(QString& texto, int& pos) const override;

 private:
  bool avisando_ = false;
};

// Comprobar of every TGiro of `ventana`, in the order of the keyboard;
// stops at the first refused.
bool ComprobarGiros(QWidget* ventana);

}  // namespace plat
