#pragma once
// What a test installs for a while (a global hook or callback, an event
// filter) is taken away again on every way out, a failed assertion's
// included: one failure stays one failure, and the next test never calls
// into a finished test's stack.

#include <functional>
#include <utility>

// Runs `f` when the scope ends: `const TAlSalir quitar([&] { ... });`.
class TAlSalir {
 public:
  explicit TAlSalir(std::function<void()> f) : f_(std::move(f)) {}
  ~TAlSalir() {
    if (f_) f_();
  }
  TAlSalir(const TAlSalir&) = delete;
  TAlSalir& operator=(const TAlSalir&) = delete;

 private:
  std::function<void()> f_;
};

// `global` holds `valor` for the scope, and what it held before afterwards:
// `const TPuesto hook(ReproducirSonido, [](const auto&) {});`.
template <class T>
class TPuesto {
 public:
  template <class V>
  TPuesto(T& global, V&& valor) : global_(global), previo_(std::exchange(global, T(std::forward<V>(valor)))) {}
  ~TPuesto() { global_ = std::move(previo_); }
  TPuesto(const TPuesto&) = delete;
  TPuesto& operator=(const TPuesto&) = delete;

 private:
  T& global_;
  T previo_;
};
template <class T, class V>
TPuesto(T&, V&&) -> TPuesto<T>;
