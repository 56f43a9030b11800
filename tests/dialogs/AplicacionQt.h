#pragma once
// The one application object of test_dialogs_qt, whichever of its sources
// asks first: a second one would take over the first's state and leak it.

#include <QApplication>

#include "tests/Esperas.h"

namespace dlgtest {

inline QApplication& Aplicacion() {
  static int argc = 1;
  static char nombre[] = "test_dialogs_qt";
  static char* argv[] = {nombre, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace dlgtest
