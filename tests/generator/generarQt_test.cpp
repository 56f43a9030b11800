// The generator's windows on an offscreen display: a run from the main
// window's menu, Parar, Saltar and the timer's resume, the guard against a
// second run, the backup copy at the end of a run, the condition tree, the
// wizard's presets, the change viewer's answers and the small dialogs.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstring>
#include <functional>
#include <memory>

#include "generator/qt/Incidencias.h"
#include "generator/qt/Permutar.h"
#include "generator/qt/Sonido.h"
#include "generator/qt/VerCamb.h"
#include "generator/qt/generar.h"
#include "generator/qt/intercam.h"
#include "model/Colocar.h"
#include "platform/dbase/Tabla.h"
#include "platform/qt/RejillaDibujo.h"
#include "platform/qt/UiQt.h"
#include "shell/Main.h"
#include "storage/Archivo.h"
#include "storage/Reinicio.h"
#include "storage/modulo.h"
#include "tests/Esperas.h"
#include "tests/Puesto.h"
#include "tests/TempDir.h"
#include "tests/generator/Fixture.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_generarQt {

using namespace gentest;
namespace fs = std::filesystem;

namespace {

QApplication& Aplicacion() {
  static int argc = 1;
  static char nombre[] = "test_generator_qt";
  static char* argv[] = {nombre, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Runs `f` once the next modal loop (or pump) lets events through.
void Luego(std::function<void()> f) { AlPrimerTurno(std::move(f)); }


int g_sonidos = 0;

// The generator's windows over the small school of the generator's tests.
class Ventanas : public Generador {
 protected:
  Ventanas() { Aplicacion(); }
  void SetUp() override {
    Generador::SetUp();
    DirPrograma = prog_.ruta();
    ArchivoDatos.clear();
    g_sonidos = 0;
    ReproducirSonido = [](const fs::path&) { ++g_sonidos; };
    RunsAntes = RunsTerminados;
    PrimerClick = 1;
  }
  void TearDown() override {
    f_.reset();
    FormGenerar = nullptr;
    ReproducirSonido = nullptr;
    DirPrograma.clear();
    Generador::TearDown();
  }
  // A window as Generar opens it, on a clock the test moves.
  TFormGenerar& Ventana(const char* modo = "PonerTodas") {
    EntrarGenerar(modo);
    f_ = std::make_unique<TFormGenerar>();
    f_->Ahora = [this] { return reloj_; };
    return *f_;
  }
  // A skipped session ends the loop it was in; the window's timer carries
  // the run on below it. Tick the timer as the window would until the run
  // ends, however far the run had got when the click arrived.
  void TerminarConReloj(TFormGenerar& f) {
    for (int i = 0; i < 50 && RunsTerminados == RunsAntes; ++i) {
      reloj_ += 61;
      f.Timer1Timer();
    }
  }
  // One lesson too many for a one-day, two-hour week.
  void EscuelaImposible() {
    NumDias = 1;
    NumHoras = 2;
    CalcularIntervalosDia();
    Asig("MAT");
    Grupo("G1");
    Prof("P1");
    Aula("A1");
    Linea("MAT", "G1", "P1", {"A1"}, "3", "111");
  }

  TempDir prog_;
  std::unique_ptr<TFormGenerar> f_;
  double reloj_ = 1000;
  int32_t RunsAntes = 0;
};

// ---------------------------------------------------------------- a run

TEST_F(Ventanas, ParadaStopsTheRunAndOnlyTheButtonResumesIt) {
  EscuelaPequena();
  TFormGenerar& f = Ventana();
  EXPECT_FALSE(f.BGenerar->isHidden());
  EXPECT_TRUE(f.BParar->isHidden());
  bool visto = false;
  Luego([&] {
    visto = f.EnMarcha() && !f.BParar->isHidden() && f.BGenerar->isHidden();
    f.BParar->click();
  });
  f.BGenerarClick();
  EXPECT_TRUE(visto);
  EXPECT_EQ(EstadoGenerar, GEN_PARADA);
  EXPECT_EQ(ConfGenerar.ParadaUsuario, 1);
  EXPECT_EQ(RunsTerminados, RunsAntes);
  EXPECT_GT(SesionesSinColocar(), 0);
  EXPECT_FALSE(f.BGenerar->isHidden());
  EXPECT_FALSE(f.BSalir->isHidden());
  // The timer leaves a run the user stopped alone.
  reloj_ += 600;
  f.Timer1Timer();
  EXPECT_EQ(RunsTerminados, RunsAntes);
  EXPECT_EQ(EstadoGenerar, GEN_PARADA);
  // Generar by hand resumes it to the end.
  f.BGenerar->click();
  EXPECT_EQ(RunsTerminados, RunsAntes + 1);
  EXPECT_EQ(SesionesSinColocar(), 0);
  EXPECT_EQ(f.labSinColSes->text(), QStringLiteral("0"));
  EXPECT_TRUE(f.BGenerar->isHidden());
  EXPECT_FALSE(f.BSalir->isHidden());
  EXPECT_EQ(f.Respaldo(), 1);
  EXPECT_TRUE(fs::is_regular_file(RutaRespaldo()));
  EXPECT_EQ(g_sonidos, 2);
}

TEST_F(Ventanas, GenerarCannotStartASecondRunWhileOneRuns) {
  EscuelaPequena();
  TFormGenerar& f = Ventana();
  bool enMarcha = false;
  int32_t durante = -1;
  Luego([&] {
    enMarcha = f.EnMarcha();
    f.BGenerarClick();  // shown again by the search or not, it must not run
    f.Timer1Timer();
    durante = RunsTerminados;
  });
  f.BGenerarClick();
  EXPECT_TRUE(enMarcha);
  EXPECT_EQ(durante, RunsAntes);
  EXPECT_EQ(RunsTerminados, RunsAntes + 1);
  EXPECT_FALSE(f.EnMarcha());
}

// Saltar Sesión pressed once the window has shown the session being placed
// skips that session; pressed before the window has shown any, it skips
// nothing. Either way the run goes on to its end.
TEST_F(Ventanas, SaltarLeavesTheSessionAndGoesOn) {
  for (const bool mostrada : {false, true}) {
    SCOPED_TRACE(mostrada ? "session shown" : "nothing shown yet");
    f_.reset();  // the window before goes first: it uninstalls itself as the run's host
    EscuelaPequena();
    RunsAntes = RunsTerminados;
    PrimerClick = 1;
    TFormGenerar& f = Ventana();
    f.IntervaloMensajes = 0;
    // Shown at every turn of the loop, or not before the run stands still.
    f.IntervaloPintado = mostrada ? 0 : 1e9;
    int estado = -1;
    if (!mostrada)
      Luego([&] {
        f.BSigSes->click();
        estado = EstadoGenerar;
      });
    const auto nombra = [&f](int32_t s) {
      return s >= 0 && f.labTextoGen->text().contains(
                           QString::fromStdString(plat::Win1252AUtf8(TextoSesion(Sesiones[s]))));
    };
    int32_t vista = -1;
    QTimer t;
    t.setInterval(0);
    QObject::connect(&t, &QTimer::timeout, [&] {
      const int32_t s = UltimaIntentada;
      if (!mostrada || !f.EnMarcha() || estado >= 0 || s < 0) return;
      // Shown at the turn before: painted before the press.
      const bool antes = vista == s;
      vista = nombra(s) ? s : -1;
      if (!antes || vista != s) return;
      f.BSigSes->click();
      estado = EstadoGenerar;
    });
    t.start();
    f.BGenerarClick();
    TerminarConReloj(f);
    t.stop();
    EXPECT_EQ(estado, mostrada ? GEN_SALTAR : GEN_EN_MARCHA);
    EXPECT_EQ(RunsTerminados, RunsAntes + 1);
    EXPECT_FALSE(f.BSalir->isHidden());
    EXPECT_EQ(ComprobarSinChoques(), 0);
  }
}

// A session that cannot be placed stops the run once: the timer's resume
// passes over it and the run goes on to its end, banner and backup copy.
TEST_F(Ventanas, ASelfStoppedRunResumesAfterTheStopTimeBelowTheSessionThatStoppedIt) {
  EscuelaImposible();
  TFormGenerar& f = Ventana();
  f.EdTiempoParada->setValue(5);
  f.BGenerarClick();
  ASSERT_EQ(EstadoGenerar, GEN_PARADA);
  EXPECT_EQ(ConfGenerar.ParadaUsuario, 0);
  ASSERT_NE(ConfGenerar.MomentoParada, 0);
  EXPECT_TRUE(f.labTextoGen->text().contains(QStringLiteral("NO PUEDO COLOCAR")));
  EXPECT_FALSE(f.BGenerar->isHidden());
  const double parada = ConfGenerar.MomentoParada;
  reloj_ += 3;
  f.Timer1Timer();
  EXPECT_EQ(ConfGenerar.MomentoParada, parada);  // not yet
  EXPECT_EQ(RunsTerminados, RunsAntes);
  reloj_ += 3;
  f.Timer1Timer();
  EXPECT_EQ(RunsTerminados, RunsAntes + 1);
  EXPECT_EQ(ConfGenerar.MomentoParada, 0);
  EXPECT_GE(SesionesSinColocar(), 1);
  EXPECT_EQ(f.labSinColSes->text(), QString::number(SesionesSinColocar()));
  EXPECT_TRUE(f.labTextoGen->text().contains(QStringLiteral("F I N")));
  EXPECT_EQ(f.Respaldo(), 1);
  EXPECT_TRUE(f.BGenerar->isHidden());
  EXPECT_FALSE(f.BSalir->isHidden());
}

// A box emptied while the run stands stopped by itself: past the stop time
// the run waits, rather than go on with the number the box no longer shows,
// and goes on once the box holds one again.
TEST_F(Ventanas, ASelfStoppedRunWaitsWhileABoxIsEmptied) {
  EscuelaImposible();
  TFormGenerar& f = Ventana();
  f.EdTiempoParada->setValue(5);
  f.BGenerarClick();
  ASSERT_EQ(EstadoGenerar, GEN_PARADA);
  ASSERT_NE(ConfGenerar.MomentoParada, 0);
  const double parada = ConfGenerar.MomentoParada;
  QSpinBox* caja = f.EdTiempoParada;
  QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(caja, Qt::Key_Backspace);
  ASSERT_TRUE(caja->findChild<QLineEdit*>()->text().isEmpty());
  reloj_ += 10;
  f.Timer1Timer();
  EXPECT_EQ(ConfGenerar.MomentoParada, parada);
  EXPECT_EQ(RunsTerminados, RunsAntes);
  EXPECT_FALSE(f.BGenerar->isHidden());
  EXPECT_TRUE(caja->findChild<QLineEdit*>()->text().isEmpty());
  QTest::keyClicks(caja, QStringLiteral("5"));
  f.Timer1Timer();
  EXPECT_EQ(RunsTerminados, RunsAntes + 1);
  EXPECT_EQ(ConfGenerar.MomentoParada, 0);
  EXPECT_EQ(ConfGenerar.SegundosParada, 5);
  EXPECT_EQ(ComprobarSinChoques(), 0);
}

// A teacher with every hour absolutely prohibited: each of the teacher's
// lessons (one per group) stops the run once, and the run still ends with all the others
// placed.
TEST_F(Ventanas, ARunWithLessonsThatCanNeverBePlacedEnds) {
  EscuelaPequena();
  std::memset(Profes[5].Marcas, 'z', PosicionesSemana);  // P6, the EF teacher
  TFormGenerar& f = Ventana();
  f.BGenerarClick();
  ASSERT_EQ(EstadoGenerar, GEN_PARADA);
  TerminarConReloj(f);
  ASSERT_EQ(RunsTerminados, RunsAntes + 1);
  int ef = 0;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    const TSesion& m = Sesiones[s];
    if (m.Linea < 0 || m.Linea >= MaxLineas) continue;
    const bool deP6 = m.Prof == 5;
    ef += deP6 ? 1 : 0;
    EXPECT_EQ(m.Posicion >= 0, !deP6) << s;
  }
  EXPECT_EQ(ef, 8);  // four lessons of two units
  EXPECT_EQ(f.labSinColSes->text(), QStringLiteral("8"));
  EXPECT_TRUE(f.labTextoGen->text().contains(QStringLiteral("F I N")));
  EXPECT_EQ(f.Respaldo(), 1);
  EXPECT_EQ(ComprobarSinChoques(), 0);
}

TEST_F(Ventanas, AZeroStopTimeResumesAtTheFirstTickAfterTheClockMoved) {
  EscuelaImposible();
  TFormGenerar& f = Ventana();
  f.EdTiempoParada->setValue(0);
  reloj_ += 2;
  f.BGenerarClick();  // the total clock starts here
  ASSERT_EQ(EstadoGenerar, GEN_PARADA);
  const double parada = ConfGenerar.MomentoParada;
  f.Timer1Timer();
  EXPECT_EQ(ConfGenerar.MomentoParada, parada);
  EXPECT_EQ(RunsTerminados, RunsAntes);
  reloj_ += 1;
  f.Timer1Timer();
  EXPECT_EQ(RunsTerminados, RunsAntes + 1);
}

TEST_F(Ventanas, TheSessionLimitSkipsOnlyASessionBeingPlaced) {
  EscuelaImposible();
  TFormGenerar& f = Ventana();
  f.EdTiempoMaxSesion->setValue(1);
  f.BGenerarClick();
  ASSERT_EQ(EstadoGenerar, GEN_PARADA);
  // The session clock stands still outside a run: no skip from the timer.
  reloj_ += 120;
  ConfGenerar.ParadaUsuario = 1;
  f.Timer1Timer();
  EXPECT_EQ(EstadoGenerar, GEN_PARADA);
}

TEST_F(Ventanas, TheSessionLimitSkipsTheSessionBeingPlaced) {
  EscuelaPequena();
  TFormGenerar& f = Ventana();
  f.EdTiempoMaxSesion->setValue(1);
  bool saltada = false;
  Luego([&] {
    reloj_ += 61;
    f.Timer1Timer();
    // The run goes on below the session: Parar stays, Generar stays hidden.
    saltada = EstadoGenerar == GEN_SALTAR && f.BGenerar->isHidden() && !f.BParar->isHidden();
  });
  f.BGenerarClick();
  TerminarConReloj(f);
  EXPECT_TRUE(saltada);
  EXPECT_EQ(RunsTerminados, RunsAntes + 1);
}

TEST_F(Ventanas, SalirDuringARunStopsItAndClosesAfterwards) {
  EscuelaPequena();
  TFormGenerar& f = Ventana();
  Luego([&] { f.BSalirClick(); });
  f.BGenerarClick();
  EXPECT_EQ(f.result(), 2);
  EXPECT_EQ(EstadoGenerar, GEN_PARADA);
  EXPECT_EQ(RunsTerminados, RunsAntes);
  EXPECT_EQ(SesionEditadaPoner, -1);
}

TEST_F(Ventanas, AFailedBackupIsReportedAndNotCountedAsWritten) {
  EscuelaPequena();
  // A folder where the copy should go: the file cannot replace it.
  fs::create_directories(RutaRespaldo());
  TFormGenerar& f = Ventana();
  f.BGenerarClick();
  EXPECT_EQ(RunsTerminados, RunsAntes + 1);
  EXPECT_EQ(f.Respaldo(), 0);
  ASSERT_FALSE(ui_.mensajes.empty());
  EXPECT_EQ(ui_.mensajes.back().flags & plat::MB_ICONERROR, plat::MB_ICONERROR);
  EXPECT_TRUE(fs::is_directory(RutaRespaldo()));
}

// Advanced mode showing the changes: a session placed from the change
// viewer ends its single-session run as placed, and the window closes.
TEST_F(Ventanas, PonerInTheViewerPlacesTheEditedSessionAndEndsItsRun) {
  EscuelaMinima();
  Organizar();
  SolucionCargada = 1;
  ConfGenerar.GeneracionAvanzada = 1;
  ConfGenerar.MostrarCambios = 1;
  SesionEditada = SesionDe(3);  // stored in a solution frame
  TFormGenerar& f = Ventana("PonerEditada");
  EXPECT_TRUE(f.CBGenAvanzada->isChecked());
  bool visor = false;
  CuandoHaya([] { return FormVerCambios && FormVerCambios->isVisible(); },
             [&] {
               visor = true;
               FormVerCambios->BPoner->click();
             });
  f.BGenerar->click();
  SesionEditada = -1;
  EXPECT_TRUE(visor);
  EXPECT_GE(Sesiones[SesionDe(3)].Posicion, 0);
  EXPECT_FALSE(f.labTextoGen->text().contains(QStringLiteral("NO PUEDO")));
  EXPECT_TRUE(f.labTextoGen->text().contains(QStringLiteral("F I N")));
  EXPECT_EQ(RunsTerminados, RunsAntes + 1);
  EXPECT_EQ(f.Respaldo(), 1);
  EXPECT_EQ(ConfGenerar.ParadaUsuario, 0);
  EXPECT_EQ(f.result(), 2);
  EXPECT_EQ(ComprobarSinChoques(), 0);
}

// ---------------------------------------------------------------- settings

struct CasoArbol {
  const char* clave;
  int hijo;
  std::function<bool()> cumple;
};

TEST_F(Ventanas, TheConditionTreeSetsEveryLevelAndSwitch) {
  MediasHoras = 1;
  TFormGenerar& f = Ventana("MoverNoCondic");
  const TConfGenerar& g = ConfGenerar;
  const CasoArbol casos[] = {
      {condicion::Ponderacion, 2, [&] { return g.PonderacionDesde == 1 && g.PonderacionHasta == 1; }},
      {condicion::Ponderacion, 1, [&] { return g.PonderacionDesde == 1 && g.PonderacionHasta == 0; }},
      {condicion::Alternancia, 3, [&] { return g.AlternanciaDesde == 3 && g.AlternanciaHasta == 3; }},
      {condicion::Alternancia, 1, [&] { return g.AlternanciaDesde == 2 && g.AlternanciaHasta == 0; }},
      {condicion::Contiguidad, 1, [&] { return g.ContiguidadDesde == 2 && g.ContiguidadHasta == 1; }},
      {condicion::Contiguidad, 2, [&] { return g.ContiguidadDesde == 2 && g.ContiguidadHasta == 2; }},
      {condicion::Preferencias, 2, [&] { return g.PreferenciasDesde == 1 && g.PreferenciasHasta == 1; }},
      {condicion::Prohibiciones, 0, [&] { return g.Prohibiciones == 0; }},
      {condicion::PonderacionAlta, 3, [&] { return g.PosicionPonderacionAlta == 'A'; }},
      {condicion::MitadHora, 1, [&] { return SesionesMitadHora == 1; }},
      {condicion::EdificioCortes, 0, [&] { return g.CambioEdificioSoloCortes == 0; }},
      {condicion::MinimoSesiones, 1, [&] { return g.MinimoSesionesProf == 1; }},
      {condicion::MostrarCambios, 1, [&] { return g.MostrarCambios == 1 && g.GeneracionAvanzada == 1; }},
  };
  for (const CasoArbol& k : casos) {
    const QString clave = QString::fromStdString(plat::Win1252AUtf8(plat::Utf8AWin1252(k.clave)));
    QTreeWidgetItem* nodo = nullptr;
    for (int i = 0; i < f.TreeCondiciones->topLevelItemCount(); ++i)
      if (f.TreeCondiciones->topLevelItem(i)->data(0, Qt::UserRole).toString() == clave)
        nodo = f.TreeCondiciones->topLevelItem(i);
    ASSERT_NE(nodo, nullptr) << k.clave;
    nodo->child(k.hijo)->setCheckState(0, Qt::Checked);
    int marcados = 0;
    for (int j = 0; j < nodo->childCount(); ++j) marcados += nodo->child(j)->checkState(0) == Qt::Checked;
    EXPECT_EQ(marcados, 1) << k.clave;
    f.LeerConfiguracion();
    EXPECT_TRUE(k.cumple()) << k.clave << " " << k.hijo;
  }
  // Showing the changes switched the window to advanced mode.
  EXPECT_TRUE(f.CBGenAvanzada->isChecked());
  EXPECT_FALSE(f.EdMaxCombi->isHidden());
  // Power and the spin edits, held to their ranges and shown as read.
  f.TrackBarPotencia->setValue(5);
  f.EdMaxCombi->setValue(0);
  f.EdTiempoMaxSesion->setValue(75);
  f.EdTiempoParada->setValue(7);
  f.LeerConfiguracion();
  EXPECT_EQ(ConfGenerar.Potencia, 5);
  EXPECT_EQ(MaxCombinaciones, 0);  // "Sin límite" stays so
  EXPECT_EQ(f.EdMaxCombi->value(), 0);
  EXPECT_EQ(ConfGenerar.MinutosPorSesion, 59);
  EXPECT_EQ(f.EdTiempoMaxSesion->value(), 59);
  EXPECT_EQ(ConfGenerar.SegundosParada, 7);
  // Unticking advanced mode drops the changes and hides its controls.
  f.CBGenAvanzada->click();
  EXPECT_EQ(ConfGenerar.MostrarCambios, 0);
  EXPECT_TRUE(f.EdMaxCombi->isHidden());
  EXPECT_TRUE(f.BConfGenAv->isHidden());
  MediasHoras = 0;
}

// Each power number sits centred under the tick the slider draws for it.
TEST_F(Ventanas, ThePowerNumbersSitUnderTheSlidersTicks) {
  TFormGenerar& f = Ventana();
  f.show();
  QApplication::processEvents();
  QSlider* s = f.TrackBarPotencia;
  const QImage imagen = s->grab().toImage();
  // The ticks are the darkest columns of the rows below the groove.
  const QColor fondo = imagen.pixelColor(1, imagen.height() - 1);
  std::vector<int> oscuras;
  for (int x = 0; x < imagen.width(); ++x) {
    bool marca = false;
    for (int y = imagen.height() * 2 / 3; y < imagen.height() && !marca; ++y)
      marca = imagen.pixelColor(x, y).lightness() < fondo.lightness() - 40;
    if (marca) oscuras.push_back(x);
  }
  std::vector<double> marcas;  // centres of runs of dark columns
  for (std::size_t i = 0; i < oscuras.size();) {
    std::size_t j = i;
    while (j + 1 < oscuras.size() && oscuras[j + 1] == oscuras[j] + 1) ++j;
    marcas.push_back((oscuras[i] + oscuras[j]) / 2.0);
    i = j + 1;
  }
  ASSERT_EQ(marcas.size(), 6u);
  for (int v = 1; v <= 6; ++v) {
    QLabel* l = f.NumeroPotencia(v);
    ASSERT_NE(l, nullptr);
    EXPECT_FALSE(l->isHidden());
    EXPECT_EQ(l->text(), QString::number(v));
    const int centro = l->mapTo(&f, l->rect().center()).x() - s->mapTo(&f, QPoint(0, 0)).x();
    EXPECT_NEAR(centro, marcas[static_cast<std::size_t>(v - 1)], 2.0) << v;
  }
}

TEST_F(Ventanas, ClosingTheWindowKeepsItsSettingsForTheNext) {
  TFormGenerar& f = Ventana();
  f.TrackBarPotencia->setValue(6);
  f.EdTiempoParada->setValue(33);
  f.done(2);
  EXPECT_EQ(ConfGenerar.Potencia, 6);
  EXPECT_EQ(ConfGenerar.SegundosParada, 33);
  EXPECT_EQ(ClavesPendientes, 1);
  f_.reset();
  TFormGenerar& g = Ventana();
  EXPECT_EQ(g.TrackBarPotencia->value(), 6);
  EXPECT_EQ(g.EdTiempoParada->value(), 33);
}

class ConModulo : public Ventanas {
 protected:
  void SetUp() override {
    Ventanas::SetUp();
    dm_ = std::make_unique<TDataMod>(prog_.ruta());
    ASSERT_TRUE(ReiniciarTablas(*dm_, prog_.ruta()));
  }
  void TearDown() override {
    f_.reset();
    dm_.reset();
    Ventanas::TearDown();
  }
  std::unique_ptr<TDataMod> dm_;
};

TEST_F(ConModulo, TheWizardsPresetSetsTheWindowAndAppendsItsRowOnce) {
  for (int vez = 0; vez < 2; ++vez) {
    TFormGenerar& f = Ventana();
    f.AjustarConfGen({ASIST_ALTA, true});
    EXPECT_TRUE(f.CBGenAvanzada->isChecked());
    EXPECT_EQ(f.TrackBarPotencia->value(), 6);
    EXPECT_EQ(f.EdTiempoMaxSesion->value(), 0);
    EXPECT_EQ(PesosConfGen[PESO_PREFER], 25);
    // Stored (HUECOS, PROHIB, PREFER, ALTER, PONDER) = 100, 100, 25, 100, 25.
    EXPECT_EQ(PesosConfGen[PESO_ALTER], 100);
    EXPECT_EQ(PesosConfGen[PESO_PONDER], 25);
    EXPECT_FALSE(f.wwDBEditConfGen->text().isEmpty());
    f.LeerConfiguracion();
    EXPECT_EQ(ConfGenerar.MostrarCambios, 1);
    EXPECT_EQ(ConfGenerar.MinimoSesionesProf, 1);
    f.done(2);
    f_.reset();
  }
  dm_->TablaConfGen.Open();
  EXPECT_EQ(dm_->TablaConfGen.RecordCount(), 1);
  dm_->TablaConfGen.Close();

  TFormGenerar& f = Ventana();
  f.AjustarConfGen({ASIST_PRUEBA, false});
  EXPECT_FALSE(f.CBGenAvanzada->isChecked());
  EXPECT_EQ(f.TrackBarPotencia->value(), 3);
  EXPECT_EQ(PesosConfGen[PESO_PROHIB], 0);
}

TEST_F(ConModulo, TheIncidencesTableKeepsOneRowPerLineAndIsEmptiedPerRun) {
  VaciarTablaIncidencias();
  EXPECT_EQ(ContarIncidencias(), 0);
  EscribirIncidencia(4, "uno");
  EscribirIncidencia(4, "otra vez");
  EscribirIncidencia(7, std::string(300, 'x'));
  EXPECT_EQ(ContarIncidencias(), 2);
  bool mostrada = false;
  Luego([&] {
    mostrada = FormIncidencias != nullptr;
    auto* v = static_cast<TFormIncidencias*>(FormIncidencias);
    if (v) {
      EXPECT_EQ(v->wwTableIncidencias.RecordCount(), 2);
      v->BCerrar->click();
    }
  });
  MostrarIncidencias(nullptr);
  EXPECT_TRUE(mostrada);
  EXPECT_EQ(FormIncidencias, nullptr);
  VaciarTablaIncidencias();
  EXPECT_EQ(ContarIncidencias(), 0);
}

// ---------------------------------------------------------------- the change viewer

class Visor : public Ventanas {
 protected:
  void SetUp() override {
    Ventanas::SetUp();
    EscuelaMinima();
    Organizar();
    mat_ = SesionDe(0);
    his_ = SesionDe(2);
    ASSERT_EQ(PonerSesion(mat_, Hora(0, 0)), 1);
    ASSERT_EQ(PonerSesion(his_, Hora(2, 0)), 1);
  }
  void Registro(int r, std::initializer_list<TMovimiento> movs) {
    TCombinacion& c = Combinaciones[r];
    int n = 0;
    for (const TMovimiento& m : movs) c.Movimientos[n++] = m;
    c.Movimientos[n] = {-1, -1, -1};
    c.NumMovimientos = n;
  }
  int32_t mat_ = -1, his_ = -1;
};

TEST_F(Visor, ModeTwoPagesThroughTheCombinationsAndPonerGivesMinusThePage) {
  Registro(0, {{mat_, Hora(1, 0), Hora(0, 0)}});
  Registro(1, {{mat_, Hora(1, 2), Hora(0, 0)}});
  Registro(2, {{mat_, Hora(3, 0), Hora(0, 0)}, {his_, Hora(4, 0), Hora(2, 0)}});
  NumCombinaciones = 3;
  FormVerCambios = new TFormVerCambios;
  size_t profes = 0;
  QString actual, fila;
  QColor destino;
  Luego([&] {
    TFormVerCambios* v = FormVerCambios;
    EXPECT_TRUE(v->BPonerDesplazadas->isHidden());
    EXPECT_TRUE(v->ListBox->isHidden());
    v->BSiguiente->click();
    v->BSiguiente->click();
    v->BSiguiente->click();  // already on the last
    profes = v->Rejillas(VISTA_PROF).size();
    actual = v->LActual->text();
    if (QTableWidgetItem* i = v->StringGridCambios->item(2, 1)) fila = i->text();
    // The destination of the moved subject in the first teacher's grid.
    plat::RejillaDibujo* g = v->Rejillas(VISTA_PROF)[0];
    const plat::TRect r = g->CellRect(4, 1);
    destino = g->Imagen().pixelColor(r.Right - 2, r.Bottom - 2);
    v->BPoner->click();
  });
  EXPECT_EQ(VerCambios(2), -2);
  EXPECT_EQ(FormVerCambios, nullptr);
  EXPECT_EQ(profes, 2u);
  EXPECT_TRUE(actual.endsWith(QStringLiteral(" 3")));
  EXPECT_EQ(fila, QStringLiteral("HIS"));
  EXPECT_EQ(destino, QColor(0, 255, 255));
  EXPECT_EQ(g_sonidos, 2);
}

TEST_F(Visor, OneCombinationStaysOnItsPageAndAltoStops) {
  Registro(0, {{mat_, Hora(1, 0), Hora(0, 0)}});
  NumCombinaciones = 1;
  FormVerCambios = new TFormVerCambios;
  Luego([] {
    FormVerCambios->BAnterior->click();
    FormVerCambios->BSiguiente->click();
    FormVerCambios->BPoner->click();
  });
  EXPECT_EQ(VerCambios(2), 0);
  FormVerCambios = new TFormVerCambios;
  Luego([] { FormVerCambios->BAlto->click(); });
  EXPECT_EQ(VerCambios(2), 3);
  FormVerCambios = new TFormVerCambios;
  Luego([] { FormVerCambios->reject(); });
  EXPECT_EQ(VerCambios(2), 2);
}

TEST_F(Visor, ModeOneListsTheMessagesAndAnImpossibleMoveCannotBePut) {
  Registro(CombinacionTrabajo, {{mat_, Hora(1, 0), Hora(0, 0)}});
  FormVerCambios = new TFormVerCambios;
  AnadeMensaje(FormVerCambios->Datos, "Imposible");
  FormVerCambios->Datos.Imposible = 1;
  bool sinPoner = false;
  int lineas = 0;
  Luego([&] {
    TFormVerCambios* v = FormVerCambios;
    sinPoner = v->BPoner->isHidden() && v->BPonerDesplazadas->isHidden() && v->BAlto->isHidden() &&
               v->BSiguiente->isHidden() && v->StringGridCambios->isHidden();
    lineas = v->ListBox->count();
    v->BNoPoner->click();
  });
  EXPECT_EQ(VerCambios(1), 2);
  EXPECT_TRUE(sinPoner);
  EXPECT_EQ(lineas, 1);
  EXPECT_EQ(g_sonidos, 0);
}

TEST_F(Visor, ModeOneOffersTheDisplacedPassForMoreThanTwoMovesAndPonerGivesThePage) {
  const int32_t ing = SesionDe(3);
  Registro(CombinacionTrabajo,
           {{mat_, Hora(1, 0), Hora(0, 0)}, {his_, -1, Hora(2, 0)}, {ing, -1, -1}});
  FormVerCambios = new TFormVerCambios;
  bool desplazadas = false;
  Luego([&] {
    desplazadas = !FormVerCambios->BPonerDesplazadas->isHidden();
    FormVerCambios->BPonerDesplazadas->click();
  });
  EXPECT_EQ(VerCambios(1), 6);
  EXPECT_TRUE(desplazadas);
  EXPECT_EQ(SesionesDesplazadas[0], his_);
  FormVerCambios = new TFormVerCambios;
  Luego([] { FormVerCambios->BPoner->click(); });
  EXPECT_EQ(VerCambios(1), CombinacionTrabajo);
  EXPECT_EQ(VerCambios(1), 2);  // no viewer prepared
}

// ---------------------------------------------------------------- small dialogs

TEST_F(Visor, TheSwapDialogStartsFromTheClassroomsAbbreviation) {
  TFormIntercambiar d;
  d.Tipo = VISTA_AULA;
  d.Entidad = 1;
  Luego([&] {
    EXPECT_EQ(d.wwDBLookupComboDlgProfes->currentText(), QStringLiteral("*"));
    EXPECT_EQ(d.wwDBLookupComboDlgGrupos->currentText(), QStringLiteral("*"));
    EXPECT_EQ(d.wwDBLookupComboDlgAulas->currentText(), QStringLiteral("A2"));
    EXPECT_EQ(d.EdDia1->maximum(), 5);
    EXPECT_EQ(d.wwDBLookupComboDlgProfes1->count(), 3);
    EXPECT_FALSE(d.wwDBLookupComboDlgNomAsg1->toolTip().isEmpty());
    d.BOKdh->click();
  });
  EXPECT_EQ(d.exec(), 1);
  EXPECT_EQ(FormIntercambiar, &d);
}

TEST_F(Visor, ThePermuteDialogAnswersWithEachButtonsResult) {
  const std::pair<QPushButton* TFormPermutar::*, int> casos[] = {{&TFormPermutar::BMarcar, 6},
                                                                  {&TFormPermutar::BPermutar, 1},
                                                                  {&TFormPermutar::BLimpiar, 7},
                                                                  {&TFormPermutar::BCerrar, 2}};
  for (const auto& [boton, resultado] : casos) {
    TFormPermutar d;
    auto b = boton;
    Luego([&d, b] { (d.*b)->click(); });
    EXPECT_EQ(d.exec(), resultado);
  }
  EXPECT_EQ(FormPermutar, nullptr);
}

TEST_F(Visor, TheClassroomChoiceShowsItsListOnlyWhenTheUserChooses) {
  plat::UiQt ui;
  for (bool cualquiera : {false, true}) {
    plat::DialogoAula d;
    d.aulas = {"A1", "A2"};
    d.cualquiera = cualquiera;
    bool lista = !cualquiera;
    Luego([&] {
      QWidget* w = QApplication::activeModalWidget();
      ASSERT_NE(w, nullptr);
      lista = w->findChild<QComboBox*>("CBAula")->isVisible();
      w->findChild<QPushButton*>("BCancelar")->click();
    });
    plat::RespuestaAula r;
    EXPECT_FALSE(ui.ElegirAula(d, r));
    EXPECT_EQ(lista, !cualquiera);
  }
}

// ---------------------------------------------------------------- from the menu

class Menu : public ::testing::Test {
 protected:
  Menu() { Aplicacion(); }
  void SetUp() override {
    DirPrograma = prog_.ruta();
    Servicios = TServiciosMain{};
    Servicios.Generar = [](const char* m) { Generar(m); };
    Servicios.GeneradorAbierto = [] { return FormGenerar != nullptr; };
    g_sonidos = 0;
    ReproducirSonido = [](const fs::path&) { ++g_sonidos; };
    dm_ = std::make_unique<TDataMod>(prog_.ruta());
  }
  void TearDown() override {
    v_.reset();
    dm_.reset();
    Servicios = TServiciosMain{};
    ReproducirSonido = nullptr;
    DirPrograma.clear();
    ArchivoDatos.clear();
    DatosCargados = DatosModificados = SolucionModificada = SolucionCargada = HayErrores = 0;
    ConfGenerar = TConfGenerar{};
  }
  TempDir prog_;
  plat::UiDePrueba ui_;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
};

TEST_F(Menu, ARunFromTheMenuPlacesTheSchoolAndWritesTheBackup) {
  v_ = std::make_unique<TMainForm>();
  ASSERT_TRUE(v_->Creado());
  InicializarDatos();
  NumDias = 5;
  NumHoras = 6;
  CalcularIntervalosDia();
  using namespace escuela;
  for (const char* a : {"MAT", "LEN", "ING"}) Asig(a);
  for (const char* g : {"G1", "G2"}) Grupo(g);
  for (const char* p : {"P1", "P2", "P3"}) Prof(p);
  for (const char* a : {"A1", "A2"}) Aula(a);
  Linea("MAT", "G1", "P1", {"A1"}, "3", "111");
  Linea("MAT", "G2", "P1", {"A2"}, "3", "111");
  Linea("LEN", "G1", "P2", {"A1"}, "2", "11");
  Linea("LEN", "G2", "P2", {"A2"}, "2", "2");
  Linea("ING", "G1", "P3", {"A1"}, "2", "11");
  DatosCargados = 1;
  SolucionModificada = 0;
  // The data frame that fills the working tables the checked numbering reads
  // is not here: the run numbers the lines without the table checks.
  const TPuesto numerar(FuncionNumerar, NumerarSinComprobaciones);
  v_->HabilitarComandos();
  QAction* item = v_->Item("MPonerTodas");
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isEnabled());
  const int32_t antes = RunsTerminados;
  bool abierta = false, incidencias = false;
  // Clicked once the window is up: the window lets messages through while
  // it is built, and a click then would close it before its own loop.
  CuandoHaya([] { return FormGenerar && FormGenerar->isVisible(); }, [&] {
    abierta = FormGenerar && Servicios.GeneradorAbierto();
    FormGenerar->BGenerar->click();
    incidencias = FormIncidencias != nullptr;
    FormGenerar->BSalir->click();
  });
  item->trigger();
  EXPECT_TRUE(abierta);
  EXPECT_FALSE(incidencias);
  EXPECT_EQ(FormGenerar, nullptr);
  EXPECT_EQ(RunsTerminados, antes + 1);
  EXPECT_EQ(SesionesSinColocar(), 0);
  EXPECT_GE(UltimaSesion, 10);
  EXPECT_TRUE(fs::is_regular_file(RutaRespaldo()));
  EXPECT_EQ(g_sonidos, 2);
  // A solution frame was opened for the new timetable.
  EXPECT_NE(ListaMarcoSoluc[0], nullptr);
  // The copy loads back with every session placed.
  const std::string copia = RutaRespaldo().string();
  ASSERT_TRUE(CargarArchivoDatos(copia));
  EXPECT_EQ(SesionesSinColocar(), 0);
}

TEST_F(Menu, NoSubjectLinesOpensNoWindow) {
  v_ = std::make_unique<TMainForm>();
  InicializarDatos();
  bool abierta = false;
  Luego([&] { abierta = FormGenerar != nullptr; });
  Generar("PonerTodas");
  QApplication::processEvents();
  EXPECT_FALSE(abierta);
  ASSERT_FALSE(ui_.mensajes.empty());
  EXPECT_EQ(ui_.mensajes.back().texto, "No hay asignaturas para colocar.");
}

}  // namespace

}  // namespace prueba_generarQt
