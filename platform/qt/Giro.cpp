#include "platform/qt/Giro.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include "platform/qt/ConversionQt.h"
#include "platform/text/Texto.h"
#include "platform/ui/Textos.h"
#include "platform/ui/Ui.h"

namespace plat {

TGiro::TGiro(QWidget* padre) : QSpinBox(padre) {}

bool TGiro::Comprobar() {
  if (hasAcceptableInput() || !isEnabled() || isReadOnly()) return true;
  if (avisando_) return false;
  avisando_ = true;
  const QString texto = TextoForm("Otros", "SNumeroFuera", "Escriba un número de %1 a %2.")
                            .arg(minimum())
                            .arg(maximum());
  ui().Mensaje(texto.toStdString(), Win1252AUtf8(textos().Titulo(0)), MB_OK | MB_ICONWARNING);
  avisando_ = false;
  if (window()->isVisible()) {
    setFocus(Qt::OtherFocusReason);
    lineEdit()->selectAll();
  }
  return false;
}

void TGiro::keyPressEvent(QKeyEvent* e) {
  // Enter would put the old value back and then press the dialog's
  // default button with it.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !Comprobar()) {
    e->accept();
    return;
  }
  QSpinBox::keyPressEvent(e);
}

void TGiro::focusOutEvent(QFocusEvent* e) {
  if (hasAcceptableInput()) {
    QSpinBox::focusOutEvent(e);
    return;
  }
  // The text stays as typed (the spin box's own handling would put the old
  // value back). Another window or a menu taking the keyboard is no leaving
  // of the box. Going to another box or a check box, or Tab to anything, is
  // refused at once; a push button clicked decides for itself: OK checks
  // the boxes, Cancelar drops them.
  lineEdit()->event(e);
  QWidget::focusOutEvent(e);
  if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
  QPointer<TGiro> yo(this);
  const bool tab = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
  QTimer::singleShot(0, this, [yo, tab] {
    if (!yo || !yo->window()->isVisible() || yo->hasFocus()) return;
    if (!tab && qobject_cast<QPushButton*>(QApplication::focusWidget())) return;
    yo->Comprobar();
  });
}

QValidator::State TGiro::validate(QString& texto, int& pos) const {
  const QValidator::State estado = QSpinBox::validate(texto, pos);
  if (estado != QValidator::Invalid) return estado;
  static const QRegularExpression numero(QStringLiteral("^\\s*-?\\d{1,9}\\s*$"));
  if (!numero.match(texto).hasMatch()) return estado;
  if (minimum() >= 0 && texto.contains(QLatin1Char('-'))) return estado;
  return QValidator::Intermediate;
}

bool ComprobarGiros(QWidget* ventana) {
  if (!ventana) return true;
  QWidget* w = ventana;
  do {
    if (auto* g = qobject_cast<TGiro*>(w); g && ventana->isAncestorOf(g) && g->isVisibleTo(ventana))
      if (!g->Comprobar()) return false;
    w = w->nextInFocusChain();
  } while (w && w != ventana);
  return true;
}

}  // namespace plat
