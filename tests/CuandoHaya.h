#pragma once
// Waiting on a window from inside the test: modal loops and the generator's
// own turns of the message loop let timers through, so a check that polls
// can answer a dialog the code under test is blocked on.

#include <gtest/gtest.h>

#include <QApplication>
#include <QObject>
#include <QTimer>

#include <functional>
#include <utility>

// Runs `f` once, as soon as `hay` holds while events are let through. One
// still waiting when its test ends is forgotten then: its lambdas may point
// into that test's stack.
inline void CuandoHaya(std::function<bool()> hay, std::function<void()> f) {
  auto* t = new QTimer(qApp);
  t->setObjectName(QStringLiteral("CuandoHaya"));
  t->setInterval(2);
  QObject::connect(t, &QTimer::timeout, qApp, [t, hay = std::move(hay), f = std::move(f)] {
    if (!hay()) return;
    t->stop();
    t->deleteLater();
    f();
  });
  t->start();
}

// Runs `f` at the next turn of the message loop; forgotten, as above, when
// the test ends first.
inline void AlPrimerTurno(std::function<void()> f) {
  auto* t = new QTimer(qApp);
  t->setObjectName(QStringLiteral("CuandoHaya"));
  t->setSingleShot(true);
  QObject::connect(t, &QTimer::timeout, qApp, [t, f = std::move(f)] {
    t->deleteLater();
    f();
  });
  t->start(0);
}

// The same as CuandoHaya, forgotten when it goes out of scope, run or not.
class TCuandoHaya {
 public:
  TCuandoHaya(std::function<bool()> hay, std::function<void()> f) {
    t_.setInterval(2);
    QObject::connect(&t_, &QTimer::timeout, [this, hay = std::move(hay), f = std::move(f)] {
      if (!hay()) return;
      t_.stop();
      f();
    });
    t_.start();
  }

 private:
  QTimer t_;
};

namespace cuando_haya {
// At the end of every test, what CuandoHaya left waiting.
struct TOlvidar : ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    if (!qApp) return;
    for (QTimer* t : qApp->findChildren<QTimer*>(QStringLiteral("CuandoHaya"), Qt::FindDirectChildrenOnly))
      delete t;
  }
};
inline bool Registrar() {
  static const bool hecho = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TOlvidar);
    return true;
  }();
  return hecho;
}
}  // namespace cuando_haya
namespace {
[[maybe_unused]] const bool olvidarCuandoHaya = cuando_haya::Registrar();
}  // namespace
