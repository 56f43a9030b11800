#pragma once
// The user's keys and clicks as the journeys press them: each to whatever
// holds the keyboard, or where the user sees the cell, the window a closed
// box left given the keyboard back first.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTableWidget>
#include <QTest>

#include <string>

#include "platform/qt/RejillaDB.h"
#include "tests/Esperas.h"
#include "tests/app/VentanaReal.h"

// A key, with its modifiers, to whatever holds the keyboard.
inline void Tecla(int tecla, Qt::KeyboardModifiers m = Qt::NoModifier) {
  Reactivar();
  QWidget* w = QApplication::focusWidget();
  ASSERT_NE(w, nullptr);
  QTest::keyClick(w, static_cast<Qt::Key>(tecla), m);
  QApplication::processEvents();
}

// Each character of `texto` (UTF-8) to whatever holds the keyboard when it
// is typed: the first one may open the cell's editor, which takes the rest.
inline void Teclear(const std::string& texto) {
  for (const QChar c : QString::fromStdString(texto)) {
    Reactivar();
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    if (c.unicode() < 128)
      QTest::keyClick(w, c.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QApplication::processEvents();
  }
}

// A click on a cell of a data grid, where the user sees it.
inline void ClicCelda(plat::TDBGrid* g, int fila, const std::string& campo) {
  Reactivar();
  const QModelIndex i = g->Modelo()->index(fila, g->ColumnaDeCampo(campo));
  ASSERT_TRUE(i.isValid()) << campo << " of row " << fila;
  g->scrollTo(i);
  QApplication::processEvents();
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
  QApplication::processEvents();
}

// A click on a cell of a form's table.
inline void Clic(QTableWidget* g, int fila, int columna) {
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(fila, columna)).center());
}

// The text typed into `w` key by key, accented letters and new lines
// included.
inline void Teclea(QWidget* w, const QString& t) {
  for (const QChar c : t) {
    if (c == QLatin1Char('\n'))
      QTest::keyClick(w, Qt::Key_Return);
    else
      QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

// A form's field given `t` typed over what it held.
inline void Escribe(QLineEdit* e, const QString& t) {
  e->selectAll();
  Teclea(e, t);
}

// The lines filtered with Ctrl+F: `valor` typed over the value of the
// filter dialog's first field (the group), then Enter.
inline void FiltrarPorGrupo(const std::string& valor) {
  bool visto = false;
  // The value's field, once the dialog is up with the keyboard in it.
  const auto campo = []() -> QLineEdit* {
    QWidget* d = QApplication::activeModalWidget();
    if (!d || d->objectName() != QStringLiteral("wwFilterDialogAsig") || !d->isVisible()) return nullptr;
    auto* c = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return c && d->isAncestorOf(c) ? c : nullptr;
  };
  const espera::TCuandoHaya filtro(
      [&] { return campo() != nullptr; },
      [&] {
        visto = true;
        QLineEdit* c = campo();
        QTest::keyClick(c, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(c, Qt::Key_Backspace);
        Teclea(c, QString::fromStdString(valor));
        QTest::keyClick(c, Qt::Key_Return);
      },
      "the filter dialog with the keyboard in its value");
  Tecla(Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(visto) << "the filter dialog did not open";
  QApplication::processEvents();
}
