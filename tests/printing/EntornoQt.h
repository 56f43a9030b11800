#pragma once
// The one QApplication of a test program of the printed reports' Qt side:
// made before the first test, gone after the last. Register it once per
// program with ::testing::AddGlobalTestEnvironment.

#include <gtest/gtest.h>

#include <QApplication>

#include <string>

#include "tests/Esperas.h"

namespace escuela_impresion {

class EntornoQt : public ::testing::Environment {
 public:
  explicit EntornoQt(std::string programa) : nombre_(std::move(programa)) {}
  void SetUp() override {
    argv_[0] = nombre_.data();
    app_ = new QApplication(argc_, argv_);
  }
  void TearDown() override { delete app_; }

 private:
  // QApplication keeps these for its whole life.
  std::string nombre_;
  int argc_ = 1;
  char* argv_[2] = {nullptr, nullptr};
  QApplication* app_ = nullptr;
};

}  // namespace escuela_impresion
