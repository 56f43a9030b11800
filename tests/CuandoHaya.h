#pragma once
// Waiting on a window from inside the test: modal loops and the generator's
// own turns of the message loop let timers through, so a check that polls
// can answer a dialog the code under test is blocked on.

#include <QApplication>
#include <QObject>
#include <QTimer>

#include <functional>
#include <utility>

// Runs `f` once, as soon as `hay` holds while events are let through.
inline void CuandoHaya(std::function<bool()> hay, std::function<void()> f) {
  auto* t = new QTimer(qApp);
  t->setInterval(2);
  QObject::connect(t, &QTimer::timeout, qApp, [t, hay = std::move(hay), f = std::move(f)] {
    if (!hay()) return;
    t->stop();
    t->deleteLater();
    f();
  });
  t->start();
}
