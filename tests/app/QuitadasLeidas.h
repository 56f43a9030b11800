#pragma once
// The removed-sessions window as the journeys read it: how many times it
// came up and what it listed, each time closed with its button.
#include <QListWidget>
#include <QObject>
#include <QPushButton>
#include <QTest>

#include <set>
#include <string>

#include "platform/text/Texto.h"
#include "solutions/Quitadas.h"
#include "tests/Esperas.h"

struct TQuitadasLeidas {
  int mostradas = 0;
  // Each line listed, in Windows-1252 as TextoSesion writes it.
  std::multiset<std::string> listadas;
};

// Each time the removed-sessions window comes up while `dueno` lives: its
// lines read into `q`, then the window closed.
inline void LeerQuitadas(QObject* dueno, TQuitadasLeidas& q) {
  CadaVezQueHaya(dueno, [] { return FormQuitadas && FormQuitadas->isVisible(); }, [&q] {
    ++q.mostradas;
    for (int k = 0; k < FormQuitadas->ListBoxQuitadas->count(); ++k)
      q.listadas.insert(plat::Utf8AWin1252(FormQuitadas->ListBoxQuitadas->item(k)->text().toStdString()));
    QTest::mouseClick(FormQuitadas->BCancelar, Qt::LeftButton);
  });
}
