#pragma once
// Waiting on windows from inside a test, always with a limit. Modal loops
// and the generator's own turns of the message loop let timers through, so
// a check that polls can answer a window the code under test is blocked on.
// A wait that runs out fails where it was asked for, naming what it waited
// for and the window on screen, and the test goes on; a window left on
// screen that no wait or answerer drives is failed and closed the same way,
// so a walk that meets an unexpected box fails instead of hanging. Windows
// are told apart by a serial number given when first seen, never by their
// address, which a new window may get again.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <source_location>
#include <string>
#include <utility>
#include <vector>

namespace espera {

using Milis = std::chrono::milliseconds;

// How long one wait may last: far more than any step of a walk takes on a
// busy two-core machine, the sanitized build several times slower, and
// still a hang failed in minutes.
inline Milis LimitePorDefecto() {
#if defined(__SANITIZE_ADDRESS__) || defined(MORBELAN_SANEADO)
  return std::chrono::seconds(300);
#elif !defined(NDEBUG)
  return std::chrono::seconds(180);
#else
  return std::chrono::seconds(120);
#endif
}

namespace detalle {
struct TPendiente {
  std::string que;
  std::source_location donde;
};
struct TEstado {
  Milis limite = LimitePorDefecto();
  QElapsedTimer reloj;  // the program's clock, for the times of first sight
  std::uint64_t series = 0;
  std::uint64_t ids = 0;
  std::map<std::uint64_t, TPendiente> pendientes;
  // The window in front when each callback now running started (0: none).
  std::vector<std::uint64_t> enCurso;
};
inline TEstado& Estado() {
  static TEstado e = [] {
    TEstado x;
    x.reloj.start();
    return x;
  }();
  return e;
}
inline std::int64_t Ahora() { return Estado().reloj.elapsed(); }
inline std::string S(const QString& q) { return q.toStdString(); }
inline std::string Donde(const std::source_location& d) {
  std::string f = d.file_name();
  if (const auto barra = f.rfind('/'); barra != std::string::npos) f.erase(0, barra + 1);
  return f + ":" + std::to_string(d.line());
}

// A wait registered while it waits, so that a window left on screen names it.
class TRegistro {
 public:
  TRegistro(std::string que, std::source_location donde) : id_(++Estado().ids) {
    Estado().pendientes[id_] = {std::move(que), donde};
  }
  ~TRegistro() { Quitar(); }
  TRegistro(const TRegistro&) = delete;
  TRegistro& operator=(const TRegistro&) = delete;
  void Quitar() { Estado().pendientes.erase(id_); }

 private:
  std::uint64_t id_;
};

// A callback of a wait while it runs: the window in front when it starts is
// its own to drive, those that open inside it are not.
class TEnCurso {
 public:
  TEnCurso();
  ~TEnCurso() { Estado().enCurso.pop_back(); }
  TEnCurso(const TEnCurso&) = delete;
  TEnCurso& operator=(const TEnCurso&) = delete;
};
}  // namespace detalle

inline Milis Limite() { return detalle::Estado().limite; }

// Another limit while it lives (the waits started in its scope keep the
// limit they began with).
class TLimite {
 public:
  explicit TLimite(Milis l) : previo_(detalle::Estado().limite) { detalle::Estado().limite = l; }
  ~TLimite() { detalle::Estado().limite = previo_; }
  TLimite(const TLimite&) = delete;
  TLimite& operator=(const TLimite&) = delete;

 private:
  Milis previo_;
};

// The serial number of `o`, given the first time it is asked for; a new
// object never gets an old one's, wherever it is made.
inline std::uint64_t Serie(QObject* o) {
  const QVariant v = o->property("esperaSerie");
  if (v.isValid()) return v.toULongLong();
  const std::uint64_t s = ++detalle::Estado().series;
  o->setProperty("esperaSerie", QVariant::fromValue<qulonglong>(s));
  return s;
}

// A window as the user reads it: its kind, «title» and, for a box, its text.
inline std::string Describir(QWidget* w) {
  if (!w) return "no window";
  std::string r = std::string(w->metaObject()->className()) + " «" + detalle::S(w->windowTitle()) + "»";
  if (auto* m = qobject_cast<QMessageBox*>(w)) {
    r += " \"" + detalle::S(m->text()) + "\"";
    if (!m->informativeText().isEmpty()) r += " \"" + detalle::S(m->informativeText()) + "\"";
  }
  return r;
}

// The window in front that holds the user: a popup, else a modal window.
inline QWidget* Delante() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  if (QWidget* p = QApplication::activePopupWidget(); p && p->isVisible()) return p;
  QWidget* m = QApplication::activeModalWidget();
  return m && m->isVisible() ? m : nullptr;
}

// What is on screen in front and what the waits still wait for.
inline std::string EnPantalla() {
  QWidget* w = Delante();
  std::string r = w ? "on screen: " + Describir(w) : std::string("no box on screen");
  for (const auto& [id, p] : detalle::Estado().pendientes)
    r += "; still waiting for " + p.que + " (" + detalle::Donde(p.donde) + ")";
  return r;
}

// The modal window in front when it is a `T`.
template <class T>
T* Modal() {
  QWidget* w = QApplication::activeModalWidget();
  return w && w->isVisible() ? dynamic_cast<T*>(w) : nullptr;
}

// The program idle for a moment, its own event loop waiting for events.
inline void Ocioso(Milis cuanto = Milis(30)) {
  QEventLoop bucle;
  QTimer::singleShot(cuanto, &bucle, &QEventLoop::quit);
  bucle.exec();
}

// Runs `f` once, as soon as `hay` holds while events are let through; fails
// at `donde`, naming `que` and what is on screen, if it has not held within
// the limit. One still waiting when its owner `dueno` goes (the test, when
// none is given) is forgotten then: its lambdas may point into a stack.
class TEspera : public QObject {
 public:
  TEspera(std::function<bool()> hay, std::function<void()> f, std::string que, std::source_location donde,
          QObject* dueno = nullptr)
      : QObject(dueno),
        hay_(std::move(hay)),
        f_(std::move(f)),
        que_(que.empty() ? "a window" : std::move(que)),
        donde_(donde),
        limite_(Limite()),
        registro_(que_, donde_) {
    reloj_.start();
    t_.setInterval(2);
    QObject::connect(&t_, &QTimer::timeout, this, [this] { Mirar(); });
    t_.start();
  }
  bool Hecha() const { return hecha_; }

 private:
  void Mirar() {
    if (hecha_) return;
    if (hay_()) {
      Terminar();
      {
        detalle::TEnCurso enCurso;
        f_();
      }
    } else if (reloj_.elapsed() > limite_.count()) {
      Terminar();
      ADD_FAILURE_AT(donde_.file_name(), static_cast<int>(donde_.line()))
          << "waited " << limite_.count() / 1000 << " s for " << que_ << "; " << EnPantalla();
    } else {
      return;
    }
    if (objectName() == QLatin1String("CuandoHaya")) deleteLater();
  }
  void Terminar() {
    hecha_ = true;
    t_.stop();
    registro_.Quitar();
  }

  std::function<bool()> hay_;
  std::function<void()> f_;
  std::string que_;
  std::source_location donde_;
  Milis limite_;
  detalle::TRegistro registro_;
  QElapsedTimer reloj_;
  QTimer t_;
  bool hecha_ = false;
};

// The same as TEspera, owned by the test: forgotten when it ends.
inline void CuandoHaya(std::function<bool()> hay, std::function<void()> f, std::string que = {},
                       std::source_location donde = std::source_location::current()) {
  auto* e = new TEspera(std::move(hay), std::move(f), std::move(que), donde, qApp);
  e->setObjectName(QStringLiteral("CuandoHaya"));
}
// The same, forgotten when `dueno` goes, or when the test ends.
inline void CuandoHaya(QObject* dueno, std::function<bool()> hay, std::function<void()> f, std::string que = {},
                       std::source_location donde = std::source_location::current()) {
  auto* e = new TEspera(std::move(hay), std::move(f), std::move(que), donde, dueno);
  e->setObjectName(QStringLiteral("CuandoHaya"));
}

// The same as TEspera, forgotten when it goes out of scope, run or not.
class TCuandoHaya {
 public:
  TCuandoHaya(std::function<bool()> hay, std::function<void()> f, std::string que = {},
              std::source_location donde = std::source_location::current())
      : e_(std::move(hay), std::move(f), std::move(que), donde) {}
  bool Hecha() const { return e_.Hecha(); }

 private:
  TEspera e_;
};

// Runs `f` at the next turn of the message loop; forgotten, as above, when
// the test ends first.
inline void AlPrimerTurno(std::function<void()> f,
                          std::source_location donde = std::source_location::current()) {
  CuandoHaya([] { return true; }, std::move(f), "the next turn of the message loop", donde);
}

// Runs `f` at every look while `hay` holds, for as long as it lives: for a
// window that may come up again and again, or none.
class TVigilancia : public QObject {
 public:
  TVigilancia(std::function<bool()> hay, std::function<void()> f, int intervalo = 2, QObject* dueno = nullptr)
      : QObject(dueno), hay_(std::move(hay)), f_(std::move(f)) {
    t_.setInterval(intervalo);
    QObject::connect(&t_, &QTimer::timeout, this, [this] {
      if (dentro_ || !hay_()) return;
      dentro_ = true;
      {
        detalle::TEnCurso enCurso;
        f_();
      }
      dentro_ = false;
    });
    t_.start();
  }

 private:
  std::function<bool()> hay_;
  std::function<void()> f_;
  QTimer t_;
  bool dentro_ = false;
};

// The same, forgotten when it goes out of scope.
class TCadaVez {
 public:
  TCadaVez(std::function<bool()> hay, std::function<void()> f, int intervalo = 2)
      : v_(std::move(hay), std::move(f), intervalo) {}

 private:
  TVigilancia v_;
};

// The same, forgotten when `dueno` goes, or when the test ends.
inline void CadaVezQueHaya(QObject* dueno, std::function<bool()> hay, std::function<void()> f) {
  auto* v = new TVigilancia(std::move(hay), std::move(f), 2, dueno ? dueno : qApp);
  v->setObjectName(QStringLiteral("CuandoHaya"));
}

// Lets events through until `hay` holds; false, and a failure at `donde`
// naming `que` and what is on screen, when it has not held within the limit.
inline bool EsperarHasta(const std::function<bool()>& hay, const std::string& que,
                         std::source_location donde = std::source_location::current()) {
  detalle::TRegistro registro(que, donde);
  const Milis limite = Limite();
  QElapsedTimer reloj;
  reloj.start();
  while (!hay()) {
    if (reloj.elapsed() > limite.count()) {
      registro.Quitar();
      ADD_FAILURE_AT(donde.file_name(), static_cast<int>(donde.line()))
          << "waited " << limite.count() / 1000 << " s for " << que << "; " << EnPantalla();
      return false;
    }
    QTest::qWait(5);
  }
  return true;
}

// The window of `w` shown on the screen; false, and a failure naming it,
// when it is not within the limit.
inline bool Expuesta(QWidget* w, std::source_location donde = std::source_location::current()) {
  return EsperarHasta(
      [w] {
        QWindow* v = w->window()->windowHandle();
        return v && v->isExposed();
      },
      "the window " + Describir(w->window()) + " to show", donde);
}

// The window of `w` shown and active, the keyboard in it; false, and a
// failure naming it, when it is not within the limit.
inline bool Activa(QWidget* w, std::source_location donde = std::source_location::current()) {
  return EsperarHasta(
      [w] {
        QWindow* v = w->window()->windowHandle();
        return v && v->isActive();
      },
      "the window " + Describir(w->window()) + " to become active", donde);
}

// Every message box the program shows while it lives, each once: its text
// kept and, after `alAbrir` (the user reading it) returns, answered with the
// next button queued, else closed as `cierre` says, as a user answers it.
// `cuales` leaves a box it refuses to whoever else answers it.
class TCajas {
 public:
  enum class Cierre { Enter, Esc, Clic };
  explicit TCajas(std::function<bool(QMessageBox&)> cuales = {}) : cuales_(std::move(cuales)) {
    t_.setInterval(2);
    QObject::connect(&t_, &QTimer::timeout, [this] { Mirar(); });
    t_.start();
  }
  std::deque<QMessageBox::StandardButton> respuestas;
  std::vector<std::string> textos;
  std::function<void()> alAbrir;
  Cierre cierre = Cierre::Enter;

 private:
  void Mirar() {
    QPointer<QMessageBox> c = Modal<QMessageBox>();
    if (!c || Serie(c) == ultima_ || (cuales_ && !cuales_(*c))) return;
    ultima_ = Serie(c);
    textos.push_back(detalle::S(c->text()));
    detalle::TEnCurso enCurso;
    // A box that opens while the user is still reading the first one is
    // counted and answered at once.
    if (!leyendo_ && alAbrir) {
      leyendo_ = true;
      alAbrir();
      leyendo_ = false;
    }
    if (!c || Modal<QMessageBox>() != c) return;
    const QMessageBox::StandardButton b = respuestas.empty() ? QMessageBox::NoButton : respuestas.front();
    if (!respuestas.empty()) respuestas.pop_front();
    if (QAbstractButton* boton = b != QMessageBox::NoButton ? c->button(b) : nullptr) {
      boton->setFocus();
      QTest::keyClick(boton, Qt::Key_Space);
    } else if (cierre == Cierre::Clic && c->defaultButton()) {
      QTest::mouseClick(c->defaultButton(), Qt::LeftButton);
    } else {
      QWidget* foco = QApplication::focusWidget();
      QTest::keyClick(foco && foco->window() == c ? foco : c.data(),
                      cierre == Cierre::Esc ? Qt::Key_Escape : Qt::Key_Return);
    }
  }

  std::function<bool(QMessageBox&)> cuales_;
  QTimer t_;
  std::uint64_t ultima_ = 0;
  bool leyendo_ = false;
};

// Once a message box whose text holds `contiene` shows: its text into
// `texto`, and `boton` clicked, or Enter pressed when none is named, as a
// user answers it. Forgotten, unanswered, when the test ends.
inline void ResponderCaja(std::string contiene, QMessageBox::StandardButton boton, std::string& texto,
                          std::source_location donde = std::source_location::current()) {
  const auto caja = [contiene] {
    auto* c = Modal<QMessageBox>();
    return c && detalle::S(c->text()).find(contiene) != std::string::npos ? c : nullptr;
  };
  CuandoHaya(
      [caja] { return caja() != nullptr; },
      [caja, boton, &texto] {
        QMessageBox* c = caja();
        texto = detalle::S(c->text());
        if (boton != QMessageBox::NoButton && c->button(boton)) {
          QTest::mouseClick(c->button(boton), Qt::LeftButton);
          return;
        }
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco && foco->window() == c ? foco : c, Qt::Key_Return);
      },
      "a box saying \"" + contiene + "\"", donde);
}

namespace detalle {
// Watches the window in front: one that stays there past the limit while no
// callback of a wait drives it is failed, named with what the waits wait
// for, and closed, so that the code under test goes on; one that cannot be
// closed ends the program, which says why.
class TCentinela : public QObject {
 public:
  explicit TCentinela(QObject* app) : QObject(app) {
    setObjectName(QStringLiteral("esperaCentinela"));
    t_.setInterval(100);
    QObject::connect(&t_, &QTimer::timeout, this, [this] { Mirar(); });
    t_.start();
  }
  void Olvidar() {
    serie_ = 0;
    fallada_ = 0;
  }

 private:
  void Mirar() {
    QWidget* w = Delante();
    if (!w) return Olvidar();
    const std::int64_t ahora = Ahora();
    const std::uint64_t s = Serie(w);
    if (s != serie_) {
      serie_ = s;
      desde_ = ahora;
      return;
    }
    // A callback that began with the window in front is driving it.
    for (const std::uint64_t c : Estado().enCurso)
      if (c == s) desde_ = ahora;
    if (fallada_ == s) {
      if (ahora - cerrada_ < 10000) return;
      std::fprintf(stderr, "\nA window nobody answered could not be closed; the program ends. %s\n",
                   EnPantalla().c_str());
      std::fflush(stderr);
      std::abort();
    }
    if (ahora - desde_ <= Estado().limite.count()) return;
    fallada_ = s;
    cerrada_ = ahora;
    ADD_FAILURE() << "a window nobody answered stayed " << (ahora - desde_) / 1000 << " s; "
                  << EnPantalla() << "; it is closed";
    if (auto* d = qobject_cast<QDialog*>(w))
      d->QDialog::done(QDialog::Rejected);
    else
      w->close();
  }

  QTimer t_;
  std::uint64_t serie_ = 0, fallada_ = 0;
  std::int64_t desde_ = 0, cerrada_ = 0;
};

inline TEnCurso::TEnCurso() {
  QWidget* w = Delante();
  Estado().enCurso.push_back(w ? Serie(w) : 0);
}

inline TCentinela* Centinela() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return nullptr;
  // Not a Q_OBJECT: found by its name.
  if (QObject* c = app->findChild<QObject*>(QStringLiteral("esperaCentinela"), Qt::FindDirectChildrenOnly))
    return static_cast<TCentinela*>(c);
  return new TCentinela(app);
}

// At the start of every test a watch in front; at its end, what CuandoHaya
// left waiting is forgotten.
struct TOyente : ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    if (TCentinela* c = Centinela()) c->Olvidar();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    if (!qApp) return;
    for (QObject* e : qApp->findChildren<QObject*>(QStringLiteral("CuandoHaya"), Qt::FindDirectChildrenOnly))
      delete e;
    if (TCentinela* c = Centinela()) c->Olvidar();
  }
};
inline bool Registrar() {
  static const bool hecho = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TOyente);
    // The application made inside a test gets its watch at once.
    qAddPreRoutine([] { Centinela(); });
    return true;
  }();
  return hecho;
}
}  // namespace detalle
}  // namespace espera

using espera::AlPrimerTurno;
using espera::CadaVezQueHaya;
using espera::CuandoHaya;
using espera::EsperarHasta;
using espera::ResponderCaja;
using espera::TCadaVez;
using espera::TCajas;
using espera::TCuandoHaya;

namespace {
[[maybe_unused]] const bool registrarEsperas = espera::detalle::Registrar();
}  // namespace
