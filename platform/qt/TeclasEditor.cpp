#include "platform/qt/TeclasEditor.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace plat {

namespace {

bool EsEditor(const QObject* o) {
  return qobject_cast<const QLineEdit*>(o) || qobject_cast<const QAbstractSpinBox*>(o) ||
         qobject_cast<const QComboBox*>(o) || qobject_cast<const QPlainTextEdit*>(o) ||
         qobject_cast<const QTextEdit*>(o);
}

// A list's keys that step its choice whatever modifier is held: with Ctrl or
// Alt they were meant for a command (Alt+Up and Alt+Down still open it).
bool PasoDeListaConModificador(const QObject* o, const QKeyEvent* k) {
  const auto* lista = qobject_cast<const QComboBox*>(o);
  if (!lista || !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) return false;
  switch (k->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: return k->modifiers() & Qt::ControlModifier;
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Right: return !lista->isEditable();
    default: return false;
  }
}

bool EsCajaDeTexto(const QObject* o) {
  return qobject_cast<const QPlainTextEdit*>(o) || qobject_cast<const QTextEdit*>(o);
}

// Nothing to paste: no program holds the clipboard (or the selection). The
// toolkit's text boxes end the program when they paste from it under X11.
bool NadaQuePegar(QClipboard::Mode modo) {
  const QClipboard* c = QGuiApplication::clipboard();
  if (!c || (modo == QClipboard::Selection && !c->supportsSelection())) return true;
  const QMimeData* d = c->mimeData(modo);
  return !d || d->formats().isEmpty();
}

// A paste into a text box, by its keys or by the middle button on its page,
// when there is nothing to paste.
bool PegadoVacio(QObject* o, QEvent* e) {
  if (e->type() == QEvent::KeyPress)
    return EsCajaDeTexto(o) && static_cast<QKeyEvent*>(e)->matches(QKeySequence::Paste) &&
           NadaQuePegar(QClipboard::Clipboard);
  if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonRelease) return false;
  if (static_cast<QMouseEvent*>(e)->button() != Qt::MiddleButton) return false;
  const QObject* caja = o->parent();
  const auto* w = qobject_cast<const QAbstractScrollArea*>(caja);
  return w && EsCajaDeTexto(caja) && w->viewport() == o && NadaQuePegar(QClipboard::Selection);
}

// Alt+Up opens a list as Alt+Down does (the toolkit's list took it for Up
// and changed the choice unseen).
bool AbreLaLista(QObject* o, const QKeyEvent* k) {
  auto* lista = qobject_cast<QComboBox*>(o);
  if (!lista || k->key() != Qt::Key_Up) return false;
  if ((k->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) != Qt::AltModifier) return false;
  lista->showPopup();
  return true;
}

class TGuardaEditores : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (PegadoVacio(o, e)) return true;
    if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return false;
    if (!o->isWidgetType() || !EsEditor(o)) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (e->type() == QEvent::ShortcutOverride) {
      // Not claimed by the editor: the program's shortcut map gets it.
      if (AtajoDelPrograma(static_cast<QWidget*>(o), k)) {
        e->ignore();
        return true;
      }
      return false;
    }
    if (TeclaQueBorra(k) || PasoDeListaConModificador(o, k)) return true;
    if (AbreLaLista(o, k)) return true;
    // Alt with a character types nothing (AltGr, and Ctrl+Alt where it
    // stands for AltGr, still type).
    const auto mods = k->modifiers();
    if ((mods & (Qt::AltModifier | Qt::MetaModifier)) && !(mods & Qt::ControlModifier) && k->text().size() == 1 &&
        k->text().at(0).isPrint())
      return true;
    return false;
  }
};

QPointer<TGuardaEditores> guarda;

}  // namespace

void ProtegerEditores() {
  if (guarda || !qApp) return;
  guarda = new TGuardaEditores(qApp);
  qApp->installEventFilter(guarda);
}

bool AtajoDelPrograma(QWidget* editor, const QKeyEvent* k) {
  if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) return false;
  for (const QKeySequence::StandardKey s :
       {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo,
        QKeySequence::Redo, QKeySequence::SelectAll, QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteStartOfWord})
    if (k->matches(s)) return false;
  const QKeySequence secuencia(k->keyCombination());
  for (const QAction* a : editor->window()->findChildren<QAction*>())
    if (a->shortcuts().contains(secuencia)) return true;
  return false;
}

bool TeclaQueBorra(const QKeyEvent* k) {
  if (k->matches(QKeySequence::DeleteEndOfLine) || k->matches(QKeySequence::DeleteCompleteLine)) return true;
  if (k->key() != Qt::Key_Delete && k->matches(QKeySequence::Delete)) return true;
  return k->key() != Qt::Key_Backspace && k->matches(QKeySequence::Backspace);
}

}  // namespace plat
