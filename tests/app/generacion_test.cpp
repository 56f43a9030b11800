// A place-all run of the sample school through the main window and the real
// generation window, as a user watches it: Parar stops the run while it
// places, the labels shown together speak of the same session, and the
// clocks stand still while " ¿ HACER COMPROBACIONES ? " waits for an answer.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dataentry/Datos.h"
#include "generator/Choques.h"
#include "generator/Colocacion.h"
#include "generator/Modos.h"
#include "generator/qt/Sonido.h"
#include "generator/qt/generar.h"
#include "hosting/Marcos.h"
#include "model/Ajustes.h"
#include "model/K.h"
#include "platform/qt/ConversionQt.h"
#include "platform/qt/UiQt.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "shell/Main.h"
#include "storage/Archivo.h"
#include "storage/ComandosArchivo.h"
#include "storage/Principal.h"
#include "storage/modulo.h"
#include "tests/Esperas.h"
#include "tests/Puesto.h"
#include "tests/TempDir.h"
#include "tests/app/JornadaGeneracion.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_generacion {

namespace {


int32_t Colocadas() {
  int32_t n = 0;
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    n += Sesiones[s].Linea >= 0 && Sesiones[s].Linea < MaxLineas && Sesiones[s].Posicion >= 0;
  return n;
}

// The run held once 20 lessons are placed, before the next session, until
// a button stops it: the press lands while the run goes, however fast the
// machine.
TPuesto<std::function<bool(int32_t)>> RetenerTrasVeinte() {
  return {RetenerColocacion, [](int32_t) { return Colocadas() >= 20; }};
}

// Members of the largest ring: the most one placement can put at once.
int32_t MayorAnillo() {
  int32_t mayor = 0;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    int32_t n = 0, x = s;
    do {
      n += Sesiones[x].Linea >= 0 && Sesiones[x].Linea < MaxLineas;
      x = Sesiones[x].Siguiente;
    } while (x != s && x >= 0 && x <= UltimaSesion && n <= UltimaSesion);
    mayor = std::max(mayor, n);
  }
  return mayor;
}

// Paints of the data frame or of anything inside it (a grid's header,
// laid out again, may paint itself; the cells may not).
struct TPinturasMarco : QObject {
  int n = 0;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Paint || !o->isWidgetType() || !MarcoDatos) return false;
    if (qobject_cast<QHeaderView*>(o) || qobject_cast<QHeaderView*>(o->parent())) return false;
    if (o == MarcoDatos || MarcoDatos->isAncestorOf(static_cast<QWidget*>(o))) ++n;
    return false;
  }
};

class Generacion : public TJornadaGeneracion {
 protected:
  Generacion() : TJornadaGeneracion("test_generacion") {}
  // Generar > Poner > Todas; `enVentana` runs inside the generation window's
  // modal loop, which closes once it returns.
  void PonerTodas(std::function<void(TFormGenerar&)> enVentana) {
    QAction* item = v_->Item("MPonerTodas");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    bool abierta = false;
    const TCuandoHaya abrir([] { return FormGenerar && FormGenerar->isVisible(); },
                            [&] {
                              abierta = true;
                              enVentana(*FormGenerar);
                              if (FormGenerar) FormGenerar->BSalir->click();
                            });
    item->trigger();
    EXPECT_TRUE(abierta);
    EXPECT_EQ(FormGenerar, nullptr);
  }

  // A run Parar stopped: it did not finish, and left no clash.
  void ParadaSinChoques() {
    EXPECT_EQ(EstadoGenerar, GEN_PARADA);
    EXPECT_EQ(RunsTerminados, antes_);
    EXPECT_EQ(ComprobarSinChoques(), 0);
  }
};

TEST_F(Generacion, PararStopsTheRunWhileItPlaces) {
  plat::UiDePrueba ui;
  ui.Responder(plat::IDNO);  // no optional checks
  int32_t alParar = -1, despues = -1, sinColocar = -1;
  bool botones = false;
  PonerTodas([&](TFormGenerar& f) {
    f.IntervaloMensajes = 0;  // the run is short: let the poll in at every check
    const auto retener = RetenerTrasVeinte();
    const TCuandoHaya parar([&f] { return f.EnMarcha() && Colocadas() >= 20; },
                            [&] {
                              alParar = Colocadas();
                              f.BParar->click();
                            });
    f.BGenerar->click();
    despues = Colocadas();
    sinColocar = SesionesSinColocar();
    botones = !f.BGenerar->isHidden() && f.BParar->isHidden() && !f.BSalir->isHidden();
  });
  ASSERT_GE(alParar, 20);
  // The ring being placed when Parar came may still be placed; no other.
  EXPECT_LE(despues, alParar + MayorAnillo());
  EXPECT_GT(sinColocar, 0);
  EXPECT_TRUE(botones);
  ParadaSinChoques();
}

// What the window shows at one moment: the session being placed in the
// title, its number in "Actual", and the sessions left, all of one moment.
TEST_F(Generacion, TheLabelsShownTogetherSpeakOfTheSameSession) {
  plat::UiDePrueba ui;
  ui.Responder(plat::IDNO);
  int vistas = 0;
  std::vector<std::string> fallos;
  PonerTodas([&](TFormGenerar& f) {
    // The sample school is placed in well under the default paint interval:
    // paint and turn the loop at every chance, and look at every turn.
    f.IntervaloPintado = 0;
    f.IntervaloMensajes = 0;
    // The run held at its first session until the labels were looked at.
    const TPuesto retener(RetenerColocacion, [&vistas](int32_t) { return vistas == 0; });
    QTimer mirar;
    mirar.setInterval(0);
    QObject::connect(&mirar, &QTimer::timeout, [&] {
      const QString titulo = f.labTextoGen->text();
      if (!titulo.contains(QStringLiteral("G E N E R A N D O"))) return;
      bool ok = false;
      const int actual = f.labActSes->text().toInt(&ok);
      const int sin = f.labSinColSes->text().toInt();
      if (!ok || actual < 1 || actual > UltimaSesion + 1) {
        fallos.push_back("Actual " + f.labActSes->text().toStdString());
        return;
      }
      ++vistas;
      // Subject and group: the classroom may have been chosen since.
      const QString sesion =
          plat::QDeUtf8(plat::Win1252AUtf8(TextoSesion(Sesiones[actual - 1]).substr(0, 22)));
      if (!titulo.contains(sesion))
        fallos.push_back("Actual " + std::to_string(actual) + " with " + titulo.toStdString());
      // Left to place: the sessions below the current one and those that failed.
      if (sin < actual - 1)
        fallos.push_back("Actual " + std::to_string(actual) + " Sin colocar " + std::to_string(sin));
      if (f.labTotSes->text() != QString::number(UltimaSesion + 1))
        fallos.push_back("Total " + f.labTotSes->text().toStdString());
    });
    mirar.start();
    f.BGenerar->click();
    mirar.stop();
  });
  EXPECT_GT(vistas, 0);
  EXPECT_TRUE(fallos.empty()) << fallos.front();
  EXPECT_EQ(RunsTerminados, antes_ + 1);
}

// The question of the checks is asked after Generar started the total
// clock: the minutes it waits are not counted as generating.
TEST_F(Generacion, TheClocksHoldWhileTheChecksQuestionWaits) {
  plat::UiQt ui;
  plat::Ui* previa = plat::InstalarUi(&ui);
  const TAlSalir devolverUi([previa] { plat::InstalarUi(previa); });
  double reloj = 1000;
  bool preguntado = false;
  double total = -1;
  QString mostrado;
  PonerTodas([&](TFormGenerar& f) {
    f.Ahora = [&reloj] { return reloj; };
    const TCuandoHaya responder(
        [] {
          auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
          return caja && caja->text().contains(QStringLiteral("HACER COMPROBACIONES"));
        },
        [&] {
          preguntado = true;
          reloj += 600;  // ten minutes before the answer
          auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
          caja->button(QMessageBox::No)->click();
        });
    f.BGenerar->click();
    total = f.RelojTotal_()->Lectura(reloj);
    mostrado = f.OvcClockTotal->text();
  });
  EXPECT_TRUE(preguntado);
  EXPECT_EQ(RunsTerminados, antes_ + 1);
  EXPECT_GE(total, 0);
  EXPECT_LT(total, 600);
  EXPECT_EQ(mostrado, QStringLiteral("00:00:00"));
}


// A finished run shows the power the user chose with the keys, the
// sessions really left unplaced, and the status bar's meter at its end.
TEST_F(Generacion, TheEndShowsThePowerChosenAndTheMeterAtItsEnd) {
  for (const int potencia : {3, 4}) {
    SCOPED_TRACE(potencia);
    plat::UiDePrueba ui;
    ui.Responder(plat::IDNO);  // no optional checks
    int elegida = -1;
    int32_t sinReal = -1;
    QString pot, sin;
    PonerTodas([&](TFormGenerar& f) {
      QSlider* s = f.TrackBarPotencia;
      s->setFocus();
      QTest::keyClick(s, Qt::Key_Home);
      for (int i = 1; i < potencia; ++i) QTest::keyClick(s, Qt::Key_Right);
      elegida = s->value();
      f.BGenerar->click();
      pot = f.labPot->text();
      sin = f.labSinColSes->text();
      sinReal = SesionesSinColocar();
    });
    EXPECT_EQ(elegida, potencia);
    EXPECT_EQ(pot, QString::number(potencia));
    EXPECT_EQ(sin, QString::number(sinReal));
    // The status bar's meter.
    EXPECT_GT(ui.medidorTotal, 0);
    EXPECT_EQ(ui.medidorPosicion, ui.medidorTotal);
  }
  EXPECT_EQ(RunsTerminados, antes_ + 2);
}

// The data frame lies behind the window while the run renumbers what it
// shows: it is not painted during the run, and is painted once the run
// stands still; the window's labels and the status bar's meter show the
// run's end.
TEST_F(Generacion, TheDataFrameBehindIsPaintedOnceTheRunEnds) {
  plat::UiDePrueba ui;
  ui.Responder(plat::IDNO);
  v_->show();
  ASSERT_TRUE(espera::Expuesta(v_.get()));
  ASSERT_NE(MarcoDatos, nullptr);
  ASSERT_TRUE(MarcoDatos->isVisible());
  TPinturasMarco pinturas;
  qApp->installEventFilter(&pinturas);
  const TAlSalir quitarFiltro([&pinturas] { qApp->removeEventFilter(&pinturas); });
  int durante = -1, despues = -1;
  bool marcoActivo = false;
  QString total, actual, sin;
  int32_t sinReal = -1;
  PonerTodas([&](TFormGenerar& f) {
    // Turn the loop and paint at every chance: the frame would be painted.
    f.IntervaloMensajes = 0;
    f.IntervaloPintado = 0;
    QTest::qWait(20);  // what opening the window left to paint
    pinturas.n = 0;
    QTest::mouseClick(f.BGenerar, Qt::LeftButton);
    durante = pinturas.n;
    QTest::qWait(50);
    despues = pinturas.n;
    marcoActivo = MarcoDatos && MarcoDatos->updatesEnabled();
    total = f.labTotSes->text();
    actual = f.labActSes->text();
    sin = f.labSinColSes->text();
    sinReal = SesionesSinColocar();
  });
  EXPECT_EQ(RunsTerminados, antes_ + 1);
  EXPECT_EQ(durante, 0);
  EXPECT_GT(despues, 0);
  EXPECT_TRUE(marcoActivo);
  EXPECT_EQ(total, QString::number(UltimaSesion + 1));
  EXPECT_EQ(actual, QStringLiteral("0"));
  EXPECT_EQ(sin, QString::number(sinReal));
  EXPECT_GT(ui.medidorTotal, 0);
  EXPECT_EQ(ui.medidorPosicion, ui.medidorTotal);
}

// Parar clicked at the window's own pace, while the data frame behind is
// held still: the run stops where it was, the buttons come back, the
// labels show the sessions really left, and the data frame paints again.
TEST_F(Generacion, PararAtTheWindowsPaceStopsTheRunAndTheFramePaintsAgain) {
  plat::UiDePrueba ui;
  ui.Responder(plat::IDNO);
  v_->show();
  ASSERT_TRUE(espera::Expuesta(v_.get()));
  ASSERT_NE(MarcoDatos, nullptr);
  int32_t alParar = -1, despues = -1, sinReal = -1;
  bool pararVisible = false, marcoActivo = false, botones = false;
  int pintadoDurante = -1;
  QString sin;
  TPinturasMarco pinturas;
  qApp->installEventFilter(&pinturas);
  const TAlSalir quitarFiltro([&pinturas] { qApp->removeEventFilter(&pinturas); });
  PonerTodas([&](TFormGenerar& f) {
    const auto retener = RetenerTrasVeinte();
    const TCuandoHaya parar([&f] { return f.EnMarcha() && Colocadas() >= 20; },
                            [&] {
                              pararVisible = f.BParar->isVisible();
                              pintadoDurante = pinturas.n;
                              alParar = Colocadas();
                              QTest::mouseClick(f.BParar, Qt::LeftButton);
                            });
    QTest::qWait(20);  // what opening the window left to paint
    pinturas.n = 0;
    QTest::mouseClick(f.BGenerar, Qt::LeftButton);
    despues = Colocadas();
    QTest::qWait(20);
    marcoActivo = MarcoDatos && MarcoDatos->updatesEnabled();
    botones = f.BGenerar->isVisible() && !f.BParar->isVisible() && f.BSalir->isVisible();
    sin = f.labSinColSes->text();
    sinReal = SesionesSinColocar();
  });
  ASSERT_GE(alParar, 20);
  EXPECT_TRUE(pararVisible);
  EXPECT_EQ(pintadoDurante, 0);
  EXPECT_LE(despues, alParar + MayorAnillo());
  EXPECT_TRUE(marcoActivo);
  EXPECT_TRUE(botones);
  EXPECT_GT(sinReal, 0);
  EXPECT_EQ(sin, QString::number(sinReal));
  ParadaSinChoques();
}

// The settings are read before every session: a control changed with the
// keys during the run is in force for the sessions after it, and a setting
// the run itself changed is set back from the window's controls.
TEST_F(Generacion, TheSettingsAreReadAgainDuringTheRun) {
  plat::UiDePrueba ui;
  ui.Responder(plat::IDNO);
  int32_t despuesDeTecla = -1, tecla = -1, potencia = -1, prohibiciones = -1;
  int8_t prohibicionesVentana = -1;
  PonerTodas([&](TFormGenerar& f) {
    f.IntervaloMensajes = 0;
    QSlider* s = f.TrackBarPotencia;
    s->setFocus();
    QTest::keyClick(s, Qt::Key_Home);  // power 1
    // The run held once 20 lessons are placed until the key, then once 20
    // more are placed until they are looked at.
    const TPuesto retener(RetenerColocacion, [&](int32_t) {
      return tecla < 0 ? Colocadas() >= 20 : despuesDeTecla < 0 && Colocadas() >= tecla + 20;
    });
    const TCuandoHaya teclear([&f, &tecla] { return tecla < 0 && f.EnMarcha() && Colocadas() >= 20; },
                              [&, s] {
                                QTest::keyClick(s, Qt::Key_End);  // power 6, mid-run
                                tecla = Colocadas();
                                prohibicionesVentana = ConfGenerar.Prohibiciones;
                                // What a run may change of the settings between two sessions.
                                ConfGenerar.Prohibiciones = static_cast<int8_t>(1 - ConfGenerar.Prohibiciones);
                              });
    const TCuandoHaya mirar([&f, &tecla] { return tecla >= 0 && f.EnMarcha() && Colocadas() >= tecla + 20; },
                            [&] {
                              despuesDeTecla = Colocadas();
                              potencia = ConfGenerar.Potencia;
                              prohibiciones = ConfGenerar.Prohibiciones;
                            });
    QTest::mouseClick(f.BGenerar, Qt::LeftButton);
  });
  ASSERT_GE(tecla, 20);
  ASSERT_GE(despuesDeTecla, tecla + 20);
  EXPECT_EQ(potencia, 6);
  EXPECT_EQ(prohibiciones, prohibicionesVentana);
  EXPECT_EQ(RunsTerminados, antes_ + 1);
  EXPECT_EQ(ComprobarSinChoques(), 0);
}

// Paints of the generation window and of what it holds, and the texts of
// the "Actual" label each time it was painted, while a run is going.
struct TPinturasVentana : QObject {
  TFormGenerar* f = nullptr;
  int durante = 0, parar = 0;
  std::vector<QString> actuales;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Paint || !f || !f->EnMarcha() || !o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    if (w != f && !f->isAncestorOf(w)) return false;
    ++durante;
    if (w == f->BParar) ++parar;
    if (w == f->labActSes && (actuales.empty() || actuales.back() != f->labActSes->text()))
      actuales.push_back(f->labActSes->text());
    return false;
  }
};

// A run longer than the paint interval: the user sees the buttons swapped
// and "Actual" moving while it goes, and Parar, clicked with the mouse,
// stops it where it was.
TEST_F(Generacion, ALongRunShowsItsProgressAndPararStopsIt) {
  plat::UiDePrueba ui;
  ui.Responder(plat::IDNO);
  v_->show();
  ASSERT_TRUE(espera::Expuesta(v_.get()));
  TPinturasVentana pinturas;
  qApp->installEventFilter(&pinturas);
  const TAlSalir quitarFiltro([&pinturas] { qApp->removeEventFilter(&pinturas); });
  int32_t alParar = -1, despues = -1;
  bool botones = false, fila = false;
  PonerTodas([&](TFormGenerar& f) {
    pinturas.f = &f;
    f.IntervaloMensajes = 0;
    // Many paint intervals go by in a run of the sample school.
    f.IntervaloPintado = 0.001;
    QTest::qWait(20);  // what opening the window left to paint
    // The run held at each session until its number is painted, and once
    // three were and 20 lessons are placed, until Parar.
    const TPuesto retener(RetenerColocacion, [&pinturas](int32_t s) {
      const bool pintada = !pinturas.actuales.empty() && pinturas.actuales.back() == QString::number(s + 1);
      return !pintada || (pinturas.actuales.size() >= 3 && Colocadas() >= 20);
    });
    const TCuandoHaya parar([&] { return f.EnMarcha() && pinturas.actuales.size() >= 3 && Colocadas() >= 20; },
               [&] {
                 // Parar and Saltar Sesión side by side in the row, where
                 // Generar and Salir were.
                 const QRect p = f.BParar->geometry(), s = f.BSigSes->geometry();
                 fila = f.BParar->isVisible() && f.BSigSes->isVisible() && p.width() > 0 &&
                        s.width() > 0 && !p.intersects(s) && p.right() < s.left() &&
                        f.BParar->parentWidget()->rect().contains(s);
                 alParar = Colocadas();
                 QTest::mouseClick(f.BParar, Qt::LeftButton);
               });
    QTest::mouseClick(f.BGenerar, Qt::LeftButton);
    despues = Colocadas();
    botones = f.BGenerar->isVisible() && !f.BParar->isVisible() && f.BSalir->isVisible();
  });
  ASSERT_GE(alParar, 20);
  EXPECT_TRUE(fila);
  EXPECT_GT(pinturas.parar, 0);
  // Every text painted is a session number, and they went down the sessions.
  ASSERT_GE(pinturas.actuales.size(), 3u);
  for (const QString& t : pinturas.actuales) {
    bool ok = false;
    const int n = t.toInt(&ok);
    EXPECT_TRUE(ok && n >= 1 && n <= UltimaSesion + 1) << t.toStdString();
  }
  EXPECT_LE(despues, alParar + MayorAnillo());
  EXPECT_TRUE(botones);
  ParadaSinChoques();
}

// Between two paints the turns of the loop answer the mouse but paint
// nothing, not even the buttons just swapped: a run shorter than the
// interval is painted once, as it ended, and Parar clicked meanwhile
// still stops it.
TEST_F(Generacion, TheTurnsBetweenTwoPaintsPaintNothingAndStillAnswerParar) {
  plat::UiDePrueba ui;
  ui.Responder(plat::IDNO);
  v_->show();
  ASSERT_TRUE(espera::Expuesta(v_.get()));
  TPinturasVentana pinturas;
  qApp->installEventFilter(&pinturas);
  const TAlSalir quitarFiltro([&pinturas] { qApp->removeEventFilter(&pinturas); });
  int32_t alParar = -1, sinReal = -1;
  int turnos = 0;
  bool pintadaAlFinal = false;
  QString sin;
  PonerTodas([&](TFormGenerar& f) {
    pinturas.f = &f;
    f.IntervaloMensajes = 0;
    f.IntervaloPintado = 1e9;  // no paint comes due during the run
    QTest::qWait(20);
    // The mouse reaches the window between two paints.
    const auto retener = RetenerTrasVeinte();
    const TCuandoHaya parar([&] { return f.EnMarcha() && ++turnos >= 5 && Colocadas() >= 20; },
                            [&] {
                              alParar = Colocadas();
                              QTest::mouseClick(f.BParar, Qt::LeftButton);
                            });
    QTest::mouseClick(f.BGenerar, Qt::LeftButton);
    // Once the run stands still the window is painted as the run left it.
    int pintadas = 0;
    struct TFin : QObject {
      int* n;
      QWidget* l;
      TFin(int* c, QWidget* w) : n(c), l(w) {}
      bool eventFilter(QObject* o, QEvent* e) override {
        if (o == l && e->type() == QEvent::Paint) ++*n;
        return false;
      }
    } fin(&pintadas, f.labSinColSes);
    qApp->installEventFilter(&fin);
    {
      const TAlSalir quitarFin([&fin] { qApp->removeEventFilter(&fin); });
      for (int i = 0; i < 100 && pintadas == 0; ++i) QTest::qWait(10);
    }
    pintadaAlFinal = pintadas > 0;
    sin = f.labSinColSes->text();
    sinReal = SesionesSinColocar();
  });
  ASSERT_GE(alParar, 20);
  EXPECT_EQ(pinturas.durante, 0);
  EXPECT_TRUE(pintadaAlFinal);
  EXPECT_EQ(sin, QString::number(sinReal));
  ParadaSinChoques();
}

// Generar pressed with the space bar: the focus goes to Parar, shown in
// its place, and the space bar again stops the run.
TEST_F(Generacion, TheSpaceBarStartsTheRunAndStopsItFromParar) {
  plat::UiDePrueba ui;
  ui.Responder(plat::IDNO);
  v_->show();
  ASSERT_TRUE(espera::Expuesta(v_.get()));
  int32_t alParar = -1;
  bool activa = false, focoEnParar = false, focoTrasParar = false;
  PonerTodas([&](TFormGenerar& f) {
    f.IntervaloMensajes = 0;
    f.activateWindow();
    activa = espera::Activa(&f);
    f.BGenerar->setFocus();
    const auto retener = RetenerTrasVeinte();
    const TCuandoHaya parar([&f] { return f.EnMarcha() && Colocadas() >= 20; },
                            [&] {
                              focoEnParar = QApplication::focusWidget() == f.BParar;
                              alParar = Colocadas();
                              QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
                            });
    QTest::keyClick(f.BGenerar, Qt::Key_Space);
    // Back on Generar, shown again in its place.
    focoTrasParar = QApplication::focusWidget() == f.BGenerar;
  });
  ASSERT_TRUE(activa);
  ASSERT_GE(alParar, 20);
  EXPECT_TRUE(focoEnParar);
  EXPECT_TRUE(focoTrasParar);
  ParadaSinChoques();
}

}  // namespace

}  // namespace prueba_generacion
