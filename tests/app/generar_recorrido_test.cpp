// The generation window walked with the keyboard, as a user without a mouse
// walks it: Tab to a button and Enter presses it (Generar, Parar, Generar
// again to continue, Salir, and Poner and Alto of the changes viewer),
// while Enter anywhere else starts nothing; and Escape while a run places,
// which stops the run and closes the window with the timetable whole,
// before the window is opened again to finish it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "dataentry/Datos.h"
#include "generator/Choques.h"
#include "generator/Colocacion.h"
#include "generator/Modos.h"
#include "generator/qt/Sonido.h"
#include "generator/qt/VerCamb.h"
#include "solutions/InfoSesion.h"
#include "solutions/Geometria.h"
#include "solutions/PanelSesion.h"
#include "solutions/soluc.h"
#include "generator/qt/generar.h"
#include "hosting/Marcos.h"
#include "model/Ajustes.h"
#include "model/Anillo.h"
#include "model/K.h"
#include "platform/qt/ConversionQt.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "shell/Main.h"
#include "storage/Archivo.h"
#include "storage/Principal.h"
#include "storage/modulo.h"
#include "tests/Esperas.h"
#include "tests/Puesto.h"
#include "tests/MarcasProhibidas.h"
#include "tests/TempDir.h"
#include "tests/app/JornadaGeneracion.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_generar_recorrido {

namespace {

bool Real(int32_t s) { return Sesiones[s].Linea >= 0 && Sesiones[s].Linea < MaxLineas; }

int32_t Reales() {
  int32_t n = 0;
  for (int32_t s = 0; s <= UltimaSesion; ++s) n += Real(s);
  return n;
}

int32_t Colocadas() {
  int32_t n = 0;
  for (int32_t s = 0; s <= UltimaSesion; ++s) n += Real(s) && Sesiones[s].Posicion >= 0;
  return n;
}

QWidget* Foco() { return QApplication::focusWidget(); }

// The run label names session `s`, as the progress line describes it.
bool Nombra(const TFormGenerar& f, int32_t s) {
  return s >= 0 && s <= UltimaSesion &&
         f.labTextoGen->text().contains(plat::QDeUtf8(plat::Win1252AUtf8(TextoSesion(Sesiones[s]))));
}

// Tab pressed until `destino` holds the keyboard; false when a whole turn
// of the window's controls never reaches it.
bool TabHasta(QWidget* destino) {
  for (int i = 0; i < 60 && Foco() != destino; ++i) QTest::keyClick(Foco(), Qt::Key_Tab);
  return Foco() == destino;
}

void Intro() { QTest::keyClick(Foco(), Qt::Key_Return); }

// The run held before each session once `hay` holds, until a button stops
// or skips it: the press lands while the run goes, however fast the machine.
TPuesto<std::function<bool(int32_t)>> RetenerCuando(std::function<bool()> hay) {
  return {RetenerColocacion, [hay = std::move(hay)](int32_t) { return hay(); }};
}

class GenerarRecorrido : public TJornadaGeneracion {
 protected:
  // The timetable a run leaves is shown, as the program shows it.
  GenerarRecorrido() : TJornadaGeneracion("test_generar_recorrido") { crearHorario_ = CrearMarcoSoluc; }
  void SetUp() override {
    TJornadaGeneracion::SetUp();
    if (HasFatalFailure()) return;
    v_->show();
    ASSERT_TRUE(espera::Expuesta(v_.get()));
    conf_ = ConfGenerar;
  }
  void TearDown() override {
    ConfGenerar = conf_;
    TJornadaGeneracion::TearDown();
  }

  // The menu item `item` opens the generation window; `enVentana` runs in
  // its modal loop, active, and must leave it closed.
  void EnVentana(const char* item, std::function<void(TFormGenerar&)> enVentana) {
    QAction* a = v_->Item(item);
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isEnabled());
    bool abierta = false;
    const TCuandoHaya abrir([] { return FormGenerar && FormGenerar->isVisible(); },
                            [&] {
                              abierta = true;
                              TFormGenerar& f = *FormGenerar;
                              f.IntervaloMensajes = 0;  // the run is short: let the keys in at every check
                              f.activateWindow();
                              // The transient parent active is enough for the window to be active.
                              if (EsperarHasta([&f] { return QApplication::activeWindow() == &f; },
                                               "the generation window to become active"))
                                enVentana(f);
                              if (FormGenerar && FormGenerar->isVisible()) {
                                ADD_FAILURE() << "the walk left the generation window open";
                                FormGenerar->BSalir->click();
                              }
                            });
    a->trigger();
    EXPECT_TRUE(abierta);
    EXPECT_EQ(FormGenerar, nullptr);
  }

  // What a user can check after a run stops or ends: no clash, no lesson on
  // a mark that forbids it, every lesson placed or counted as unplaced, and
  // the window's count of unplaced ones that of the timetable.
  void HorarioEntero(const TFormGenerar* f) {
    EXPECT_EQ(ComprobarSinChoques(), 0);
    EXPECT_TRUE(SesionesEnMarcaProhibida().empty());
    EXPECT_EQ(Reales(), reales_);
    EXPECT_EQ(Colocadas() + SesionesSinColocar(), reales_);
    if (f) {
      EXPECT_EQ(f->labSinColSes->text(), QString::number(SesionesSinColocar()));
    }
  }

  int32_t reales_ = 0;
  TConfGenerar conf_;
};

// Enter where the keyboard is not on a button starts no run: the window has
// no default button.
TEST_F(GenerarRecorrido, EnterOutsideTheButtonsStartsNothing) {
  plat::UiDePrueba ui;
  ui.Responder(plat::IDNO);
  const char* controles[] = {"EdTiempoMaxSesion", "EdTiempoParada", "TrackBarPotencia", "CBGenAvanzada",
                             "TreeCondiciones"};
  EnVentana("MPonerTodas", [&](TFormGenerar& f) {
    for (const char* nombre : controles) {
      SCOPED_TRACE(nombre);
      auto* w = f.findChild<QWidget*>(QString::fromLatin1(nombre));
      ASSERT_NE(w, nullptr);
      ASSERT_TRUE(TabHasta(w));
      Intro();
      EXPECT_EQ(RunsTerminados, antes_);
      EXPECT_TRUE(f.labTotSes->text().isEmpty());
      EXPECT_FALSE(f.BGenerar->isHidden());
      EXPECT_TRUE(f.isVisible());
    }
    ASSERT_TRUE(TabHasta(f.BSalir));
    Intro();
  });
}

// A box emptied is said and kept with the keyboard however it is left, and
// Generar, clicked or pressed with Enter, starts no run with the number Qt
// would have put back behind it.
TEST_F(GenerarRecorrido, AnEmptiedLimitIsSaidAndKeptAndStartsNoRun) {
  plat::UiDePrueba ui;
  enum Salida { Tab, Enter, OtraCaja, ClicGenerar, IntroGenerar };
  const struct {
    const char* nombre;
    const char* caja;
    Salida salida;
    const char* mensaje;
  } casos[] = {
      {"minutes, Tab", "EdTiempoMaxSesion", Tab, "de 0 a 1000."},
      {"stop time, Enter", "EdTiempoParada", Enter, "de 0 a 1000."},
      {"combinations, a click in another box", "EdMaxCombi", OtraCaja, "de 0 a 200."},
      {"minutes, a click on Generar", "EdTiempoMaxSesion", ClicGenerar, "de 0 a 1000."},
      {"stop time, a click on Generar", "EdTiempoParada", ClicGenerar, "de 0 a 1000."},
      {"combinations, Tab to Generar and Enter", "EdMaxCombi", IntroGenerar, "de 0 a 200."},
  };
  const int32_t colocadas = Colocadas();
  reales_ = Reales();
  EnVentana("MPonerTodas", [&](TFormGenerar& f) {
    for (const auto& c : casos) {
      SCOPED_TRACE(c.nombre);
      ui.mensajes.clear();
      auto* caja = f.findChild<QSpinBox*>(QString::fromLatin1(c.caja));
      ASSERT_NE(caja, nullptr);
      // The combinations are shown in advanced mode only.
      if (!caja->isVisible())
        QTest::mouseClick(f.CBGenAvanzada, Qt::LeftButton, {}, QPoint(8, f.CBGenAvanzada->height() / 2));
      ASSERT_TRUE(caja->isVisible());
      const int antes = caja->value();
      QLineEdit* linea = caja->findChild<QLineEdit*>();
      QTest::mouseClick(linea, Qt::LeftButton);
      QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(caja, Qt::Key_Backspace);
      ASSERT_TRUE(linea->text().isEmpty());
      switch (c.salida) {
        case Tab: QTest::keyClick(caja, Qt::Key_Tab); break;
        case Enter: Intro(); break;
        case OtraCaja: QTest::mouseClick(f.EdTiempoMaxSesion->findChild<QLineEdit*>(), Qt::LeftButton); break;
        case ClicGenerar: QTest::mouseClick(f.BGenerar, Qt::LeftButton); break;
        case IntroGenerar:
          ASSERT_TRUE(TabHasta(f.BGenerar));
          Intro();
          break;
      }
      QApplication::processEvents();
      ASSERT_EQ(ui.mensajes.size(), 1u);
      EXPECT_NE(ui.mensajes[0].texto.find(std::string("Escriba un número ") + c.mensaje), std::string::npos)
          << ui.mensajes[0].texto;
      EXPECT_EQ(Foco(), caja);
      EXPECT_TRUE(linea->text().isEmpty());
      EXPECT_EQ(RunsTerminados, antes_);
      EXPECT_TRUE(f.labTotSes->text().isEmpty());
      EXPECT_FALSE(f.BGenerar->isHidden());
      EXPECT_EQ(Colocadas(), colocadas);
      // Corrected, the box is left freely.
      QTest::keyClicks(caja, QString::number(antes));
      EXPECT_EQ(caja->value(), antes);
    }
    ASSERT_TRUE(TabHasta(f.BSalir));
    Intro();
  });
  HorarioEntero(nullptr);
}

// Tab to Generar and Enter: the run starts, the keyboard follows to Parar,
// and Enter there stops it; Enter on Generar again continues it to its end,
// and Enter on Salir closes the window.
TEST_F(GenerarRecorrido, EnterOnTheFocusedButtonStartsStopsContinuesAndLeaves) {
  plat::UiDePrueba ui;
  ui.Responder(plat::IDNO);  // no optional checks
  int32_t alParar = -1;
  bool focoEnParar = false;
  EnVentana("MPonerTodas", [&](TFormGenerar& f) {
    {
      const auto retener = RetenerCuando([] { return Colocadas() >= 20; });
      const TCuandoHaya parar([&f] { return f.EnMarcha() && Colocadas() >= 20; },
                              [&] {
                                focoEnParar = Foco() == f.BParar;
                                alParar = Colocadas();
                                Intro();
                              });
      ASSERT_TRUE(TabHasta(f.BGenerar));
      Intro();
    }
    ASSERT_GE(alParar, 20) << "Enter on Generar started no run";
    EXPECT_TRUE(focoEnParar);
    reales_ = Reales();
    EXPECT_EQ(EstadoGenerar, GEN_PARADA);
    EXPECT_EQ(RunsTerminados, antes_);
    EXPECT_GT(SesionesSinColocar(), 0);
    HorarioEntero(&f);

    // Continued from where it stopped; a session that stops the run by
    // itself is passed over by the next Enter.
    for (int i = 0; i < 50 && RunsTerminados == antes_; ++i) {
      ASSERT_TRUE(TabHasta(f.BGenerar));
      Intro();
    }
    EXPECT_EQ(RunsTerminados, antes_ + 1);
    EXPECT_TRUE(f.BGenerar->isHidden());
    HorarioEntero(&f);
    ASSERT_TRUE(TabHasta(f.BSalir));
    Intro();
  });
  HorarioEntero(nullptr);
}

// Escape while the run places: the run stops and the window closes, the
// timetable whole. Opened again, the power changed with the arrow keys is
// what the run uses, and the lessons left are placed.
TEST_F(GenerarRecorrido, EscapeDuringTheRunClosesTheWindowAndTheNextWindowFinishes) {
  plat::UiDePrueba ui;
  ui.Responder(plat::IDNO);
  int32_t alSalir = -1;
  EnVentana("MPonerTodas", [&](TFormGenerar& f) {
    const auto retener = RetenerCuando([] { return Colocadas() >= 20; });
    const TCuandoHaya salir([&f] { return f.EnMarcha() && Colocadas() >= 20; },
                            [&] {
                              alSalir = Colocadas();
                              QTest::keyClick(Foco(), Qt::Key_Escape);
                            });
    QTest::mouseClick(f.BGenerar, Qt::LeftButton);
  });
  ASSERT_GE(alSalir, 20);
  reales_ = Reales();
  EXPECT_EQ(RunsTerminados, antes_);
  EXPECT_GT(SesionesSinColocar(), 0);
  HorarioEntero(nullptr);

  int potencia = 0;
  EnVentana("MPonerNoColocadas", [&](TFormGenerar& f) {
    // What is left to place, counted before the run.
    EXPECT_EQ(f.labSinColSes->text(), QString::number(SesionesSinColocar()));
    ASSERT_TRUE(TabHasta(f.TrackBarPotencia));
    const int antes = f.TrackBarPotencia->value();
    QTest::keyClick(Foco(), antes < f.TrackBarPotencia->maximum() ? Qt::Key_Right : Qt::Key_Left);
    potencia = f.TrackBarPotencia->value();
    ASSERT_NE(potencia, antes);
    for (int i = 0; i < 50 && RunsTerminados == antes_; ++i)
      QTest::mouseClick(f.BGenerar, Qt::LeftButton);
    EXPECT_EQ(RunsTerminados, antes_ + 1);
    EXPECT_EQ(ConfGenerar.Potencia, potencia);
    EXPECT_EQ(f.labPot->text(), QString::number(potencia));
    HorarioEntero(&f);
    QTest::keyClick(Foco(), Qt::Key_Escape);
  });
  EXPECT_EQ(ConfGenerar.Potencia, potencia);
  HorarioEntero(nullptr);
}

// "Mostrar Cambios" set to "Si" with the arrow keys and Space in the tree
// of conditions: the run shows each change it proposes. Enter on Poner,
// reached with Tab, carries the change out; Enter on Alto stops the run.
TEST_F(GenerarRecorrido, EnterOnTheViewersButtonsPutsTheChangeAndStopsTheRun) {
  plat::UiDePrueba ui;
  ui.Responder(plat::IDNO);
  int vistos = 0;
  bool cerradoConIntro[2] = {false, false};
  int32_t trasPoner = -1;
  EnVentana("MPonerTodas", [&](TFormGenerar& f) {
    QTreeWidget* arbol = f.TreeCondiciones;
    ASSERT_TRUE(TabHasta(arbol));
    QTest::keyClick(arbol, Qt::Key_Home);
    for (int i = 0; i < arbol->topLevelItemCount() && !arbol->currentItem()->text(0).startsWith("Mostrar"); ++i)
      QTest::keyClick(arbol, Qt::Key_Down);
    QTreeWidgetItem* nodo = arbol->currentItem();
    ASSERT_TRUE(nodo->text(0).startsWith("Mostrar"));
    ASSERT_EQ(nodo->childCount(), 2);
    QTest::keyClick(arbol, Qt::Key_Right);
    QTest::keyClick(arbol, Qt::Key_Down);
    QTest::keyClick(arbol, Qt::Key_Down);
    ASSERT_EQ(arbol->currentItem(), nodo->child(1));
    QTest::keyClick(arbol, Qt::Key_Space);
    ASSERT_EQ(nodo->child(1)->checkState(0), Qt::Checked);
    // The box is the choice the run reads, not only its picture.
    ASSERT_EQ(f.Arbol()[static_cast<std::size_t>(arbol->indexOfTopLevelItem(nodo))].Marcado, 1);

    // Each proposal: the first put with Enter on Poner, the second
    // stopped with Enter on Alto; a viewer Enter leaves open is closed
    // with a click so that the walk goes on.
    {
      const TCadaVez visor([&] { return FormVerCambios && FormVerCambios->isVisible() && vistos < 2; }, [&] {
        TFormVerCambios* v = FormVerCambios;
        const int n = vistos++;
        if (n == 1) trasPoner = Colocadas();
        EsperarHasta([v] { return QApplication::activeWindow() == v; }, "the changes viewer to become active");
        QPushButton* boton = n == 0 ? v->BPoner : v->BAlto;
        EXPECT_EQ(Foco(), v->StringGridCambios);  // a stray Enter carries nothing out
        if (TabHasta(boton)) Intro();
        else ADD_FAILURE() << "Tab never reached " << boton->objectName().toStdString();
        cerradoConIntro[n] = FormVerCambios != v || !v->isVisible();
        if (!cerradoConIntro[n]) boton->click();
      });
      QTest::mouseClick(f.BGenerar, Qt::LeftButton);
    }
    ASSERT_EQ(vistos, 2);
    EXPECT_TRUE(cerradoConIntro[0]);
    EXPECT_TRUE(cerradoConIntro[1]);
    // The change put placed the session it was proposed for.
    EXPECT_GT(trasPoner, 0);
    reales_ = Reales();
    EXPECT_EQ(EstadoGenerar, GEN_PARADA);
    EXPECT_EQ(ConfGenerar.ParadaUsuario, 1);
    EXPECT_EQ(RunsTerminados, antes_);
    EXPECT_FALSE(f.BGenerar->isHidden());
    HorarioEntero(&f);
    // The keyboard is back in the window the viewer was opened from.
    ASSERT_TRUE(
        EsperarHasta([&f] { return QApplication::activeWindow() == &f; }, "the generation window to become active"));
    QTest::keyClick(Foco(), Qt::Key_Escape);
  });
  HorarioEntero(nullptr);
}

// A run stopped with Parar leaves the window open over the timetable: the
// status bar's figures of the teacher shown are those of the lessons the
// run placed, not those of the timetable before the run.
TEST_F(GenerarRecorrido, ARunStoppedShowsTheTimetableBehindAsTheRunLeftIt) {
  plat::UiDePrueba ui;
  ui.Responder(plat::IDNO);  // no checks, and the timetable made first not saved
  EnVentana("MPonerTodas", [&](TFormGenerar& f) {
    for (int i = 0; i < 50 && RunsTerminados == antes_; ++i) QTest::mouseClick(f.BGenerar, Qt::LeftButton);
    QTest::keyClick(Foco(), Qt::Key_Escape);
  });
  ASSERT_EQ(RunsTerminados, antes_ + 1);
  antes_ = RunsTerminados;
  QApplication::processEvents();
  ASSERT_NE(MarcoSoluc, nullptr) << "no timetable opened after the run";
  const int32_t prof = MarcoSoluc->EntidadActual();
  ASSERT_GE(prof, 0);
  ASSERT_LT(prof, NumProfes);
  // The hours of the teacher placed, as the status bar counts them.
  const auto puestas = [prof] {
    int n = 0;
    for (int32_t p = 0; p < PosicionesEnUso(); p += 2) n += Ocupacion(&Profes[prof])[p] >= 0;
    return n;
  };
  const auto mostradas = [this]() -> double {
    const std::string t = v_->PanelCifras->text().toStdString();
    const std::string clave = "Puestas: ";
    const std::size_t k = t.find(clave);
    return k == std::string::npos ? -1 : std::stod(t.substr(k + clave.size()));
  };
  EnVentana("MPonerTodas", [&](TFormGenerar& f) {
    const auto retener = RetenerCuando([&puestas] { return puestas() > 0; });
    const TCuandoHaya parar([&f, &puestas] { return f.EnMarcha() && puestas() > 0; },
                            [&f] { QTest::mouseClick(f.BParar, Qt::LeftButton); });
    QTest::mouseClick(f.BGenerar, Qt::LeftButton);
    reales_ = Reales();
    ASSERT_EQ(RunsTerminados, antes_);
    ASSERT_GT(puestas(), 0);
    EXPECT_EQ(mostradas(), puestas()) << v_->PanelCifras->text().toStdString();
    HorarioEntero(&f);
    QTest::keyClick(Foco(), Qt::Key_Escape);
  });
  EXPECT_EQ(mostradas(), puestas());
  HorarioEntero(nullptr);
}

// Parar while a session is placed: the window keeps naming that session,
// not "NO PUEDO COLOCAR": it was stopped, not given up.
TEST_F(GenerarRecorrido, PararNamesTheSessionItStoppedNotOneThatCannotGo) {
  plat::UiDePrueba ui;
  ui.Responder(plat::IDNO);
  EnVentana("MPonerTodas", [&](TFormGenerar& f) {
    int32_t parada = -1;
    {
      const auto retener = RetenerCuando([] { return Colocadas() >= 20; });
      const TCuandoHaya parar([&f] { return f.EnMarcha() && Colocadas() >= 20; },
                              [&] {
                                parada = UltimaIntentada;
                                QTest::mouseClick(f.BParar, Qt::LeftButton);
                              });
      QTest::mouseClick(f.BGenerar, Qt::LeftButton);
    }
    ASSERT_GE(parada, 0);
    reales_ = Reales();
    EXPECT_EQ(EstadoGenerar, GEN_PARADA);
    EXPECT_FALSE(f.labTextoGen->text().contains(QStringLiteral("NO PUEDO"))) << f.labTextoGen->text().toStdString();
    EXPECT_TRUE(Nombra(f, parada)) << f.labTextoGen->text().toStdString();
    EXPECT_FALSE(f.BGenerar->isHidden());
    EXPECT_TRUE(f.BParar->isHidden());
    HorarioEntero(&f);
    QTest::keyClick(Foco(), Qt::Key_Escape);
  });
  HorarioEntero(nullptr);
}

// Saltar Sesión in a place-all run and in a move run: pressed while the
// window names the session being placed, it skips that one; pressed while
// it still names one that has ended, it skips nothing and shows the one
// now placed. Either way the run goes on with Parar and Saltar Sesión
// shown (Generar, which could start nothing, hidden), and Parar stops it.
TEST_F(GenerarRecorrido, SaltarSkipsOnlyTheSessionNamedAndTheRunKeepsItsButtons) {
  plat::UiDePrueba ui;
  ui.Responder(plat::IDNO);
  // A whole timetable first, for the move runs.
  EnVentana("MPonerTodas", [&](TFormGenerar& f) {
    for (int i = 0; i < 50 && RunsTerminados == antes_; ++i) QTest::mouseClick(f.BGenerar, Qt::LeftButton);
    QTest::keyClick(Foco(), Qt::Key_Escape);
  });
  ASSERT_EQ(RunsTerminados, antes_ + 1);
  antes_ = RunsTerminados;
  reales_ = Reales();
  const struct {
    const char* item;
    bool nombraOtra;  // pressed while the label names a session that has ended
  } casos[] = {{"MMoverNoCondic", false}, {"MMoverNoCondic", true}, {"MPonerTodas", true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.item << (c.nombraOtra ? ", label behind" : ", label on the session"));
    EnVentana(c.item, [&](TFormGenerar& f) {
      int32_t nombrada = -1, saltada = -1;
      bool pulsado = false, parado = false, nombraTras = false, botonesMal = false;
      int estadoTras = -1;
      // A look at every turn of the run's message loop.
      QTimer vigia;
      vigia.setInterval(0);
      // The label painted at every turn, or a few times a second.
      if (!c.nombraOtra) f.IntervaloPintado = 0;
      QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (!f.EnMarcha()) return;
        if (pulsado) {
          // A run that goes on shows what can act on it.
          if (!f.BGenerar->isHidden() || f.BParar->isHidden()) botonesMal = true;
          if (!parado && UltimaIntentada != saltada) {
            parado = true;
            QTest::mouseClick(f.BParar, Qt::LeftButton);
          }
          return;
        }
        const int32_t s = UltimaIntentada;
        if (s < 0) return;
        if (c.nombraOtra) {
          // The label, painted a few times a second, still shows a session
          // that has ended.
          if (f.labTextoGen->text().isEmpty() || Nombra(f, s)) return;
        } else {
          // Named at two turns in a row: painted before the press.
          const bool antes = nombrada == s;
          nombrada = Nombra(f, s) ? s : -1;
          if (!antes || nombrada != s) return;
        }
        pulsado = true;
        saltada = s;
        QTest::mouseClick(f.BSigSes, Qt::LeftButton);
        estadoTras = EstadoGenerar;
        nombraTras = Nombra(f, UltimaIntentada);
      });
      // The run held at a session until the press, and after it at the next
      // session until Parar. Behind: first held until the label names a
      // session, whose picture is then kept, then at the first session the
      // label does not name.
      bool etiquetaFija = false;
      const TPuesto retener(RetenerColocacion, [&](int32_t s) {
        if (parado) return false;
        if (pulsado) return s != saltada;
        if (!c.nombraOtra) return true;
        if (etiquetaFija) return !Nombra(f, s);
        if (!Nombra(f, s)) return true;
        etiquetaFija = true;
        f.IntervaloPintado = 1e9;
        return false;
      });
      vigia.start();
      // A session that cannot go stops the run by itself: Generar goes on.
      for (int i = 0; i < 50 && !parado && RunsTerminados == antes_; ++i)
        QTest::mouseClick(f.BGenerar, Qt::LeftButton);
      vigia.stop();
      ASSERT_TRUE(pulsado) << "the run ended before Saltar Sesión was pressed";
      if (c.nombraOtra) {
        EXPECT_NE(estadoTras, GEN_SALTAR) << "a session the window did not name was skipped";
        EXPECT_TRUE(nombraTras) << f.labTextoGen->text().toStdString();
      } else {
        EXPECT_EQ(estadoTras, GEN_SALTAR);
      }
      EXPECT_FALSE(botonesMal) << "Generar shown or Parar hidden while the run went on";
      EXPECT_TRUE(parado);
      EXPECT_EQ(EstadoGenerar, GEN_PARADA);
      EXPECT_EQ(RunsTerminados, antes_);
      EXPECT_FALSE(f.BGenerar->isHidden());
      EXPECT_FALSE(f.BSalir->isHidden());
      HorarioEntero(&f);
      QTest::keyClick(Foco(), Qt::Key_Escape);
    });
    HorarioEntero(nullptr);
  }
}

// A lesson clicked in the teacher's timetable shows in the side panel; the
// generation window opened from the menu and left, by Escape or after a run
// with Salir, gives the panel back on the outlined lesson. The checks before
// the run docked the data frame's window there, and the panel stayed away
// while a lesson was outlined.
TEST_F(GenerarRecorrido, LeavingTheWindowGivesThePanelBackOnTheOutlinedLesson) {
  plat::UiDePrueba ui;
  ui.Responder(plat::IDNO);  // no checks, and the timetable made first not saved
  EnVentana("MPonerTodas", [&](TFormGenerar& f) {
    for (int i = 0; i < 50 && RunsTerminados == antes_; ++i) QTest::mouseClick(f.BGenerar, Qt::LeftButton);
    QTest::keyClick(Foco(), Qt::Key_Escape);
  });
  ASSERT_EQ(RunsTerminados, antes_ + 1);
  antes_ = RunsTerminados;
  QApplication::processEvents();
  auto* m = dynamic_cast<TMarcoSoluc*>(MarcoSoluc);
  ASSERT_NE(m, nullptr);
  m->PageControl->setCurrentWidget(m->TabProfe);
  QApplication::processEvents();
  plat::RejillaDibujo* g = m->DrawGridProf;
  // The outlined cell's lesson, as the panel must name it.
  const auto enCelda = [m] {
    int32_t d, p, e;
    return CeldaActual(m->Vista, d, p, e) ? SesionEnCeldaActual(m->Vista, d, p, e) : -1;
  };
  for (int h = 0; h < NumHoras && enCelda() < 0; ++h) {
    const plat::TRect r = g->CellRect(2, 1 + h);
    if (r.Right <= r.Left) continue;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(r.Left + 5, r.Top + 3));
    QApplication::processEvents();
  }
  ASSERT_GE(enCelda(), 0);
  const auto panelEnLaCelda = [&](const char* paso) {
    SCOPED_TRACE(paso);
    TFormInfoSesion* panel = PanelInfoSesion();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    const int32_t s = enCelda();
    ASSERT_GE(s, 0);
    EXPECT_EQ(SesionActual, s);
    EXPECT_FALSE(panel->labNomAsg->text().isEmpty());
    EXPECT_EQ(panel->labNomAsg->text(), plat::QDeUtf8(plat::Win1252AUtf8(FichaSesion(s).Asig)));
  };
  panelEnLaCelda("clicked");
  const struct {
    const char* nombre;
    bool corre;
  } salidas[] = {{"Escape", false}, {"a run, then Salir", true}};
  for (const auto& c : salidas) {
    EnVentana("MPonerTodas", [&](TFormGenerar& f) {
      if (c.corre) {
        QTest::mouseClick(f.BGenerar, Qt::LeftButton);
        QTest::mouseClick(f.BSalir, Qt::LeftButton);
      } else {
        QTest::keyClick(Foco(), Qt::Key_Escape);
      }
    });
    QApplication::processEvents();
    // The window's run takes its seed from the clock: it may leave the
    // outlined hour free, and then there is no lesson for the panel to show.
    if (!c.corre || enCelda() >= 0) panelEnLaCelda(c.nombre);
    EXPECT_EQ(ComprobarSinChoques(), 0);
    EXPECT_TRUE(SesionesEnMarcaProhibida().empty());
  }
}

// The red status field describes the stored lesson, here the outlined one
// copied; after the generation window, left with or without a run, it still
// names the outlined lesson, or nothing when the outlined hour is free.
TEST_F(GenerarRecorrido, AfterTheWindowTheRedFieldNamesTheOutlinedLesson) {
  plat::UiDePrueba ui;
  ui.Responder(plat::IDNO);  // no checks, and the timetable made first not saved
  // A first run stopped with Parar once lessons are placed, the window left.
  EnVentana("MPonerTodas", [&](TFormGenerar& f) {
    const auto retener = RetenerCuando([] { return Colocadas() > 20; });
    const TCuandoHaya parar([&f] { return f.EnMarcha() && Colocadas() > 20; },
                            [&f] { QTest::mouseClick(f.BParar, Qt::LeftButton); });
    QTest::mouseClick(f.BGenerar, Qt::LeftButton);
    reales_ = Reales();
    ASSERT_EQ(RunsTerminados, antes_);
    HorarioEntero(&f);
    QTest::keyClick(Foco(), Qt::Key_Escape);
  });
  QApplication::processEvents();
  auto* m = dynamic_cast<TMarcoSoluc*>(MarcoSoluc);
  ASSERT_NE(m, nullptr);
  m->PageControl->setCurrentWidget(m->TabProfe);
  QApplication::processEvents();
  const auto enCelda = [m] {
    int32_t d, p, e;
    return CeldaActual(m->Vista, d, p, e) ? SesionEnCeldaActual(m->Vista, d, p, e) : -1;
  };
  // A lesson outlined with a click, in a teacher's timetable that has one.
  plat::RejillaDibujo* g = m->DrawGridProf;
  QToolButton* siguiente = nullptr;
  for (QToolButton* b : m->Panel4->findChildren<QToolButton*>())
    if (b->toolTip() == QStringLiteral("Profesor siguiente")) siguiente = b;
  ASSERT_NE(siguiente, nullptr);
  for (int p = 0; p < NumProfes && enCelda() < 0; ++p) {
    for (int d = 0; d < NumDias && enCelda() < 0; ++d)
      for (int h = 0; h < NumHoras && enCelda() < 0; ++h) {
        const plat::TRect r = g->CellRect(1 + d, 1 + h);
        if (r.Right <= r.Left || r.Bottom <= r.Top) continue;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(r.Left + 5, r.Top + 3));
        QApplication::processEvents();
      }
    if (enCelda() < 0 && siguiente->isEnabled()) QTest::mouseClick(siguiente, Qt::LeftButton);
  }
  ASSERT_GE(enCelda(), 0);
  // Copiar stores it: the red field describes it.
  QToolButton* copiar = v_->Boton("SpeedButtonCopiar");
  ASSERT_TRUE(copiar && copiar->isEnabled());
  QTest::mouseClick(copiar, Qt::LeftButton);
  QApplication::processEvents();
  // The field as the user reads it: the outlined lesson's subject, group
  // and hour, or nothing.
  const auto rojo = [&ui] { return ui.estado.size() > 2 ? ui.estado[2] : std::string(); };
  const auto nombraLaMarcada = [&](const char* paso) {
    SCOPED_TRACE(paso);
    const int32_t s = enCelda();
    const std::string t = rojo();
    if (s < 0 || t.empty()) {
      EXPECT_EQ(t, "");
      return;
    }
    // A lesson of several groups taught together is one ring: any of its
    // members names it.
    bool nombrada = false;
    RecorrerAnillo(
        s,
        [&](int32_t x) {
          const TFichaSesion f = FichaSesion(x);
          nombrada |= t.rfind("Asig: " + plat::Win1252AUtf8(f.Asig) + " ", 0) == 0 &&
                      t.find("Grup: " + plat::Win1252AUtf8(f.Grup) + " ") != std::string::npos &&
                      t.find("(" + plat::Win1252AUtf8(f.DiaHora) + ")") != std::string::npos;
        },
        UltimaSesion);
    EXPECT_TRUE(nombrada) << t << " for " << plat::Win1252AUtf8(TextoSesion(Sesiones[s]));
  };
  nombraLaMarcada("copied");
  ASSERT_NE(rojo(), "");
  const struct {
    const char* nombre;
    bool corre, para;  // a run, and whether Parar stops it
  } salidas[] = {{"Escape", false, false},
                 {"a run stopped, then Escape", true, true},
                 {"a run to its end, then Salir", true, false}};
  for (const auto& c : salidas) {
    EnVentana("MPonerTodas", [&](TFormGenerar& f) {
      if (!c.corre) {
        QTest::keyClick(Foco(), Qt::Key_Escape);
        return;
      }
      if (c.para) {
        const auto retener = RetenerCuando([] { return Colocadas() > 20; });
        const TCuandoHaya parar([&f] { return f.EnMarcha() && Colocadas() > 20; },
                                [&f] { QTest::mouseClick(f.BParar, Qt::LeftButton); });
        QTest::mouseClick(f.BGenerar, Qt::LeftButton);
        QTest::keyClick(Foco(), Qt::Key_Escape);
      } else {
        const int antes = RunsTerminados;
        for (int i = 0; i < 50 && RunsTerminados == antes; ++i) QTest::mouseClick(f.BGenerar, Qt::LeftButton);
        EXPECT_EQ(RunsTerminados, antes + 1);
        QTest::mouseClick(f.BSalir, Qt::LeftButton);
      }
    });
    QApplication::processEvents();
    nombraLaMarcada(c.nombre);
    if (!c.corre) {
      EXPECT_NE(rojo(), "") << "the lesson stored stands where it was";
    }
    EXPECT_EQ(ComprobarSinChoques(), 0);
    EXPECT_TRUE(SesionesEnMarcaProhibida().empty());
    EXPECT_EQ(Colocadas() + SesionesSinColocar(), Reales());
  }
}

// A run that stood still by itself (a session it could not place, or its
// end), its window then closed with Salir: opened again through the menu,
// Generar starts a new run, each time, on the program's own clock.
TEST_F(GenerarRecorrido, AWindowOpenedAgainAfterARunStoppedByItselfStartsANewRun) {
  plat::UiDePrueba ui;
  ui.Responder(plat::IDNO);  // no optional checks, no save first
  // The sessions the runs try, counted; none held.
  int intentos = 0;
  const TPuesto<std::function<bool(int32_t)>> contar(RetenerColocacion, [&intentos](int32_t) {
    ++intentos;
    return false;
  });
  bool paradaSola = false;  // a run met standing at a session it gave up
  for (int ventana = 0; ventana < 3; ++ventana) {
    SCOPED_TRACE("window " + std::to_string(ventana + 1));
    const int32_t antes = RunsTerminados;
    const int antesIntentos = intentos;
    bool enMarcha = false;
    EnVentana("MPonerTodas", [&](TFormGenerar& f) {
      ASSERT_FALSE(f.BGenerar->isHidden());
      ASSERT_TRUE(f.BParar->isHidden());
      const TCuandoHaya visto([&f] { return f.EnMarcha() && !f.BParar->isHidden(); }, [&] { enMarcha = true; });
      if (ventana == 0) {
        // The least power: the first run gives up on a session sooner.
        ASSERT_TRUE(TabHasta(f.TrackBarPotencia));
        QTest::keyClick(Foco(), Qt::Key_Home);
      }
      ASSERT_TRUE(TabHasta(f.BGenerar));
      Intro();
      EXPECT_TRUE(enMarcha) << "Generar started no run";
      EXPECT_GT(intentos, antesIntentos) << "the run tried no session";
      EXPECT_FALSE(f.EnMarcha());
      if (RunsTerminados == antes) {
        // Stopped by itself at a session: not by the user, Generar offered.
        EXPECT_EQ(EstadoGenerar, GEN_PARADA);
        EXPECT_EQ(ConfGenerar.ParadaUsuario, 0);
        EXPECT_FALSE(f.BGenerar->isHidden());
        paradaSola = true;
      }
      // The second window takes its run to the end before it is closed.
      for (int i = 0; ventana == 1 && i < 50 && RunsTerminados == antes; ++i) {
        ASSERT_TRUE(TabHasta(f.BGenerar));
        Intro();
      }
      if (ventana == 1) {
        EXPECT_EQ(RunsTerminados, antes + 1);
      }
      ASSERT_TRUE(TabHasta(f.BSalir));
      Intro();
    });
    reales_ = Reales();
    HorarioEntero(nullptr);
  }
  // The second window ends its run; the first, at the least power, gives up
  // a session of the sample and stands there (its seed is the clock's).
  RecordProperty("stopped_at_a_session", paradaSola ? "yes" : "no");
}

}  // namespace

}  // namespace prueba_generar_recorrido
