#pragma once
// The generator's windows have no default button, so that Enter in a field
// or on a list carries nothing out; Enter on a button the user moved to
// presses it, as Space does.

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

// True when `e` was Enter on a button of `ventana` and pressed it.
inline bool IntroEnBoton(QWidget* ventana, QKeyEvent* e) {
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
  if ((e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  auto* b = qobject_cast<QPushButton*>(ventana->focusWidget());
  if (!b || !ventana->isAncestorOf(b) || !b->isVisible() || !b->isEnabled()) return false;
  b->click();
  return true;
}
