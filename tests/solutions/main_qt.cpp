// The widgets need an application object; tests run without a display.
#include <gtest/gtest.h>

#include <QApplication>

// A window left unanswered fails instead of hanging.
#include "tests/Esperas.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
