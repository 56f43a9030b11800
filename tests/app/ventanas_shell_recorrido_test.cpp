// The shell's small windows as a user meets them from the real main window:
// the about box, the weight sets of the generation window, the two wizards
// and the two language editors.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/ServiciosPrograma.h"
#include "dataentry/Datos.h"
#include "dialogs/PrefQt.h"
#include "dialogs/ConfGenAv2Qt.h"
#include "dialogs/paragenQt.h"
#include "printing/qt/Color.h"
#include "model/Ajustes.h"
#include "generator/qt/Sonido.h"
#include "generator/qt/generar.h"
#include "model/Colocar.h"
#include "model/Globales.h"
#include "model/Mensajes.h"
#include "platform/dbase/Tabla.h"
#include "platform/files/Archivos.h"
#include "platform/ini/Ini.h"
#include "platform/qt/Ayuda.h"
#include "platform/qt/NavegadorDB.h"
#include "platform/qt/RejillaDB.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "storage/Archivo.h"
#include "shell/AsistenteEntrarDatos.h"
#include "shell/AsistenteGenerar.h"
#include "storage/ComandosArchivo.h"
#include "storage/Configuracion.h"
#include "shell/Idioma.h"
#include "shell/Idioma2.h"
#include "shell/Main.h"
#include "storage/Principal.h"
#include "shell/TeclasAcercade.h"
#include "shell/acercade.h"
#include "storage/modulo.h"
#include "solutions/DistriConexQt.h"
#include "solutions/InfoSesion.h"
#include "solutions/soluc.h"
#include "tests/Esperas.h"
#include "tests/TempDir.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_ventanas_shell_recorrido {

namespace {

// Binary mode keeps the line ends and the bytes as given, and an existing file is replaced. The
// stream closes on return, so whatever reads the file next finds the whole text.
void Escribir(const std::filesystem::path& ruta, const std::string& texto) {
  std::ofstream f(ruta, std::ios::binary);
  f << texto;
}

// Characters typed one by one, accented ones too (QTest takes ASCII only).
void Tipear(QWidget* w, const QString& texto) {
  for (QChar c : texto) {
    // An ASCII letter gets its own key code: 'm' is Key_A + ('M' - 'A') = Key_A + 12, which is
    // Key_M. For any other character, such as 'í', the code is 0 and only the event's text says
    // what was typed.
    QKeyEvent p(QEvent::KeyPress, c.isLetter() && c.unicode() < 128 ? Qt::Key_A + (c.toUpper().unicode() - 'A') : 0,
                Qt::NoModifier, QString(c));
    // Sent rather than posted, and straight to the widget: it has handled the key by the time the
    // call returns, and it needs no keyboard focus.
    QApplication::sendEvent(w, &p);
    QKeyEvent r(QEvent::KeyRelease, p.key(), Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &r);
  }
}

using espera::Modal;

// SetUp prepares the program folder and the global services but makes no window. A test first
// writes the files it wants found, then calls Ventana for the start state or Escuela for a loaded
// timetable. An action on a modal window is registered with CuandoHaya before the click that opens
// it, because that click does not return until the window has closed.
class VentanasShell : public ::testing::Test {
 protected:
  // DirPrograma points at a temporary folder of this test, so the settings and language files it
  // reads and writes are its own. The sound callback becomes one that does nothing, and
  // ConfGenerar is copied for TearDown to put back.
  void SetUp() override {
    AplicacionDePrueba("test_ventanas_shell");
    DirPrograma = prog_.ruta();
    InstalarServiciosPrograma();
    ReproducirSonido = [](const std::filesystem::path&) {};
    escuela_ = CopiarEjemplo(prog_.ruta());
    ajustes_ = ConfGenerar;
  }
  // The window goes first, then the data module, and both before the globals below are cleared, so
  // that neither is torn down with the services already emptied.
  void TearDown() override {
    v_.reset();
    dm_.reset();
    // The effort a wizard chose stays with its test: the next place-all
    // would search at the highest level, eight times as long.
    ConfGenerar = ajustes_;
    // These globals outlive the fixture. Left as they are, the next test in the same process would
    // start with this one's callbacks, language and file name.
    Servicios = TServiciosMain{};
    ReproducirSonido = nullptr;
    MostrarConfGenAv2 = nullptr;
    CerrarIdioma();
    // A test may end with NombreIdioma at "ingles"; the next one expects the texts of
    // "castellano".
    plat::CopiarCampo(NombreIdioma, "castellano");
    DirPrograma.clear();
    ArchivoDatos.clear();
  }
  // A fatal failure in a helper ends only that helper, so callers wrap this in
  // ASSERT_NO_FATAL_FAILURE; without it a test would go on with no window. The fixed size keeps
  // the layout the same from run to run.
  void Ventana() {
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog_.ruta(), dm_, v_));
    v_->resize(1280, 800);
    v_->show();
    QApplication::processEvents();
  }
  // Makes the window and opens the copied sample school in it. AbrirHorario must answer 1, or the
  // test stops here.
  void Escuela() {
    ASSERT_NO_FATAL_FAILURE(Ventana());
    ASSERT_EQ(AbrirHorario(*v_, escuela_.string(), false), 1);
    QApplication::processEvents();
  }
  // Finds a menu action by its object name. A disabled action ignores trigger(), so the check
  // names the item here instead of leaving a test to wonder why no window opened.
  QAction* Item(const char* nombre) {
    QAction* a = v_->Item(nombre);
    EXPECT_NE(a, nullptr) << nombre;
    if (a) {
      EXPECT_TRUE(a->isEnabled()) << nombre;
    }
    return a;
  }

  // Holds the messages said to the user, in order. The weights test reads the first one's text and
  // empties the list between its cases.
  plat::UiDePrueba ui_;
  TempDir prog_;
  std::filesystem::path escuela_;
  // ConfGenerar as it was before the test, written back by TearDown.
  TConfGenerar ajustes_;
  // Declared before the window, so that member destruction also takes the window first.
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
};

// ---------------------------------------------------------------- about box

TEST_F(VentanasShell, TheAboutBoxShowsTheCentreAndRevealsThePictureOnce) {
  // Written before the window is made. The two labels draw on different sections: the centre's
  // name on the first, the identifier on the second.
  Escribir(prog_ / "Registro.ini",
           "[HKEY_CURRENT_USER\\SOFTWARE\\Morbelan]\nNombreCentro=IES Ribera del Tajo\n"
           "[HKEY_CURRENT_USER\\SOFTWARE\\Wow6432Node\\Qurex19]\nIdCentroVG=45001234\n");
  ASSERT_NO_FATAL_FAILURE(Ventana());
  // The dialog is gone when the expectations run, so the action copies what it sees into these
  // locals. They start at false, and visto tells an action that did not run from one that saw the
  // wrong thing.
  bool visto = false, oculta = false, mostrada = false, otraVez = false;
  QString nombre, id, titulo;
  CuandoHaya([] { return Modal<TFormAcercade>() != nullptr; }, [&] {
    TFormAcercade* f = Modal<TFormAcercade>();
    visto = true;
    titulo = f->windowTitle();
    nombre = f->OvcLabelNombre->text();
    id = f->OvcLabelIdVigilarmento->text();
    oculta = f->Image1->isHidden();
    Tipear(f, QString::fromUtf8("omlín"));
    mostrada = f->Image1->isVisible();
    // Hidden by hand so that a second showing could be noticed. The same word typed again must
    // leave it hidden.
    f->Image1->hide();
    Tipear(f, QString::fromUtf8("omlín"));
    otraVez = f->Image1->isVisible();
    // Far more keys than the buffer holds are ignored.
    QTest::keyClicks(f, QString(40, QChar('x')));
    f->BOK->click();
  });
  Item("MAcercaDe0")->trigger();
  ASSERT_TRUE(visto);
  EXPECT_EQ(titulo, QStringLiteral("Acerca de Morbelan E-19"));
  EXPECT_EQ(nombre, QStringLiteral("IES Ribera del Tajo"));
  EXPECT_EQ(id, QStringLiteral("Vigilarmento: 45001234"));
  EXPECT_TRUE(oculta);
  EXPECT_TRUE(mostrada);
  EXPECT_FALSE(otraVez);
  // Fifty keys were sent, 5 + 5 + 40, yet the count stays within 19.
  EXPECT_LE(NumTeclasAcercade, 19);
}

// No Registro.ini is written here, so the identifier label keeps its fixed start with nothing
// after it and the centre's name is empty.
TEST_F(VentanasShell, WithoutTheRegistrySettingTheIdentifierLabelStandsAlone) {
  ASSERT_NO_FATAL_FAILURE(Escuela());
  QString id, nombre;
  CuandoHaya([] { return Modal<TFormAcercade>() != nullptr; }, [&] {
    id = Modal<TFormAcercade>()->OvcLabelIdVigilarmento->text();
    nombre = Modal<TFormAcercade>()->OvcLabelNombre->text();
    Modal<TFormAcercade>()->BOK->click();
  });
  Item("MAcercaDe")->trigger();
  EXPECT_EQ(id, QStringLiteral("Vigilarmento: "));
  EXPECT_TRUE(nombre.isEmpty());
}

// ---------------------------------------------------------------- weight sets

class PesosGeneracion : public VentanasShell {
 protected:
  // Generar > Poner todas; `enVentana` runs inside the generation window.
  void EnGeneracion(std::function<void(TFormGenerar&)> enVentana) {
    bool abierta = false;
    // Registered before the menu item is triggered, as trigger() returns only once the generation
    // window has closed. The pointer is tested before the visibility because it is null while
    // there is no such window.
    CuandoHaya([] { return FormGenerar && FormGenerar->isVisible(); }, [&] {
      abierta = true;
      enVentana(*FormGenerar);
      // Closing the window is what lets trigger() return. The pointer is tested again because
      // enVentana may already have closed it.
      if (FormGenerar) FormGenerar->BSalir->click();
    });
    Item("MPonerTodas")->trigger();
    EXPECT_TRUE(abierta);
  }
  // "Modificar configuraciones" pressed, `enDialogo` run inside it.
  void EnPesos(TFormGenerar& g, std::function<void(TFormConfGenAv2&)> enDialogo) {
    // The button has to be enabled, which is why callers tick CBGenAvanzada first. A failure here
    // leaves this helper only; the caller's code after EnPesos still runs.
    ASSERT_TRUE(g.BConfGenAv->isEnabled());
    bool abierto = false;
    // Unlike EnGeneracion, this closes nothing itself: enDialogo must end with a click that closes
    // the dialog, or the click on BConfGenAv below does not return.
    CuandoHaya([] { return FormConfGenAv2 && FormConfGenAv2->isVisible(); }, [&] {
      abierto = true;
      enDialogo(*FormConfGenAv2);
    });
    g.BConfGenAv->click();
    EXPECT_TRUE(abierto);
    // Closing the dialog must also clear its global pointer, which the condition above relies on
    // when the dialog is opened again.
    EXPECT_EQ(FormConfGenAv2, nullptr);
  }
  // Selecting everything first makes the digits replace the old value instead of joining it: 90
  // typed over 50 gives 90. Tab then leaves the box the way a user would.
  static void Teclear(QSpinBox* s, const QString& t) {
    s->setFocus();
    s->selectAll();
    QTest::keyClicks(s, t);
    QTest::keyClick(s, Qt::Key_Tab);
  }
};

TEST_F(PesosGeneracion, ANewRowTypedInTheDialogBecomesTheWeightsTheRunUses) {
  ASSERT_NO_FATAL_FAILURE(Escuela());
  // A record count is not negative, so -1 marks a value that was not read.
  int filas = -1, filasDespues = -1;
  int32_t pesos[NUM_PESOS] = {};
  QString mostrado;
  EnGeneracion([&](TFormGenerar& g) {
    // click() toggles, so it is used only when the box is not ticked yet. It also runs the
    // handlers a user's click would run.
    if (!g.CBGenAvanzada->isChecked()) g.CBGenAvanzada->click();
    filas = DataMod->TablaConfGen.RecordCount();
    EnPesos(g, [&](TFormConfGenAv2& d) {
      d.wwDBNavigator1->Boton(plat::TBotonNavegador::nbInsert)->click();
      d.wwDBEdit1->setFocus();
      QTest::keyClicks(d.wwDBEdit1, QStringLiteral("Pocas horas sueltas"));
      // Five different numbers, so that two boxes wired to each other's weights would show up in
      // the expectations.
      Teclear(d.wwDBSpinEdit1, QStringLiteral("90"));
      Teclear(d.wwDBSpinEdit2, QStringLiteral("30"));
      Teclear(d.wwDBSpinEdit3, QStringLiteral("15"));
      Teclear(d.wwDBSpinEdit4, QStringLiteral("7"));
      // A number past the box's range is kept for correction, no longer cut
      // to its first digits: the user mends it before OK.
      Teclear(d.wwDBSpinEdit5, QStringLiteral("250"));
      Teclear(d.wwDBSpinEdit5, QStringLiteral("25"));
      d.BOK->click();
    });
    // Read while the generation window is still open, after OK has closed the dialog: these are
    // the weights a run started now would use.
    filasDespues = DataMod->TablaConfGen.RecordCount();
    std::copy(PesosConfGen, PesosConfGen + NUM_PESOS, pesos);
    mostrado = g.wwDBEditConfGen->text();
  });
  EXPECT_EQ(filasDespues, filas + 1);
  EXPECT_EQ(pesos[PESO_HUECOS], 90);
  EXPECT_EQ(pesos[PESO_PROHIB], 30);
  EXPECT_EQ(pesos[PESO_PREFER], 15);
  // The fourth and fifth boxes are ALTER and PONDER, in that order, while the weights array has
  // PONDER before ALTER. Hence 7 is expected here and 25 in the next line.
  EXPECT_EQ(pesos[PESO_ALTER], 7);
  EXPECT_EQ(pesos[PESO_PONDER], 25);
  EXPECT_EQ(mostrado, QStringLiteral("Pocas horas sueltas"));
}

TEST_F(PesosGeneracion, TheDialogOpensOnTheRowOfTheCurrentWeightsAndOkPostsAnEdit) {
  ASSERT_NO_FATAL_FAILURE(Escuela());
  int32_t pesos[NUM_PESOS] = {};
  int filaAbierta = -1, filaEsperada = -1;
  int huecos = -1, prefer = -1;
  EnGeneracion([&](TFormGenerar& g) {
    if (!g.CBGenAvanzada->isChecked()) g.CBGenAvanzada->click();
    // The table must already be open when the generation window shows, as rows are appended to it
    // directly below.
    plat::dbase::TTable& t = DataMod->TablaConfGen;
    ASSERT_TRUE(t.Active());
    // Two rows: the current weights are those of the second.
    for (int i = 0; i < 2; ++i) {
      t.Append();
      t.FieldByName("DESCRIP").SetAsString(i == 0 ? "Primera" : "Segunda");
      const int32_t v[NUM_PESOS] = {50, 20, 10, i == 0 ? 9 : 5, 50};  // differ in PONDER only
      // Field names in the index order of the weights, so that v[k] goes to campos[k]. The first
      // row becomes 50, 20, 10, 9, 50 and the second 50, 20, 10, 5, 50.
      const char* campos[NUM_PESOS] = {"HUECOS", "PROHIB", "PREFER", "PONDER", "ALTER"};
      for (int k = 0; k < NUM_PESOS; ++k) t.FieldByName(campos[k]).SetAsInteger(v[k]);
      t.Post();
    }
    // The cursor is still on the row posted last, so this is the number of "Segunda".
    filaEsperada = t.RecNo();
    const int32_t actuales[NUM_PESOS] = {50, 20, 10, 5, 50};
    std::copy(actuales, actuales + NUM_PESOS, PesosConfGen);
    // Moves the cursor off the wanted row. A dialog that just opened on the current row would then
    // report the first one, and the comparison of row numbers would fail.
    t.First();
    EnPesos(g, [&](TFormConfGenAv2& d) {
      filaAbierta = DataMod->TablaConfGen.RecNo();
      huecos = d.wwDBSpinEdit1->value();
      // The spin edits do not step beyond their range.
      d.wwDBSpinEdit3->setFocus();
      // The box starts at 10, so 120 steps of one would reach 130; it must stop at 100.
      for (int i = 0; i < 120; ++i) QTest::keyClick(d.wwDBSpinEdit3, Qt::Key_Up);
      prefer = d.wwDBSpinEdit3->value();
      Teclear(d.wwDBSpinEdit3, QStringLiteral("15"));
      d.BOK->click();
    });
    std::copy(PesosConfGen, PesosConfGen + NUM_PESOS, pesos);
  });
  EXPECT_EQ(filaAbierta, filaEsperada);
  EXPECT_EQ(huecos, 50);
  EXPECT_EQ(prefer, 100);
  EXPECT_EQ(pesos[PESO_PREFER], 15);
  // PONDER still at 5 shows that the edit went to "Segunda"; in "Primera" it is 9.
  EXPECT_EQ(pesos[PESO_PONDER], 5);
}

// What the weights dialog cannot store is kept in its box for correction:
// a weight emptied and left by Tab, Enter or OK is said in Spanish, the box
// keeps its empty text and the keyboard (Qt's spin box put the old weight
// back unsaid); a description is taken no longer than the row keeps it (the
// box showed all of it and the row stored it cut). Once corrected, OK
// stores what the boxes show.
TEST_F(PesosGeneracion, WhatTheRowCannotHoldStaysInItsBoxForCorrection) {
  ASSERT_NO_FATAL_FAILURE(Escuela());
  enum Salida { Tab, Enter, OK };
  const struct {
    const char* nombre;
    Salida salida;
  } casos[] = {{"Tab", Tab}, {"Enter", Enter}, {"OK", OK}};
  // Meant to be longer than the row can hold. The test compares the stored text with what the box
  // accepted and so needs no exact limit.
  const QString larga = QString(170, QLatin1Char('d'));
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The cases share one fixture. Without this, mensajes[0] would still be the first case's
    // message.
    ui_.mensajes.clear();
    bool sigue = false, enLaCaja = false;
    // The box is expected to read empty, so the start value is something else: an action that did
    // not get that far cannot pass for an emptied box.
    QString vacio = QStringLiteral("?"), descripcion;
    int32_t huecos = -1;
    std::string guardada;
    EnGeneracion([&](TFormGenerar& g) {
      if (!g.CBGenAvanzada->isChecked()) g.CBGenAvanzada->click();
      EnPesos(g, [&](TFormConfGenAv2& d) {
        // Qt reports a focus widget only within the active window, and the check of enLaCaja below
        // depends on it.
        QApplication::setActiveWindow(&d);
        d.wwDBNavigator1->Boton(plat::TBotonNavegador::nbInsert)->click();
        d.wwDBEdit1->setFocus();
        QTest::keyClicks(d.wwDBEdit1, larga);
        descripcion = d.wwDBEdit1->text();
        QApplication::processEvents();  // the row as typed is shown before the weight is touched
        // The text is read from the spin box's inner line edit, as value() always gives a number
        // and could not show that the box is empty.
        QLineEdit* linea = d.wwDBSpinEdit1->findChild<QLineEdit*>();
        QTest::mouseClick(linea, Qt::LeftButton);
        QSpinBox* caja = d.wwDBSpinEdit1;
        QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(caja, Qt::Key_Backspace);
        // The three ways to leave an emptied box. Each should bring the message and leave the
        // dialog open with the focus in the same box.
        switch (c.salida) {
          case Tab: QTest::keyClick(caja, Qt::Key_Tab); break;
          case Enter: QTest::keyClick(caja, Qt::Key_Return); break;
          case OK: QTest::mouseClick(d.BOK, Qt::LeftButton); break;
        }
        QApplication::processEvents();
        // If the dialog closed after all, d must not be touched. Returning here leaves the start
        // values in place, and they fail the expectations.
        if (FormConfGenAv2 != &d) return;
        sigue = d.isVisible();
        enLaCaja = QApplication::focusWidget() == d.wwDBSpinEdit1;
        vacio = linea->text();
        // Typed without selecting anything: the box holds 7 only if it was really empty. Had an
        // old weight come back, the digit would have joined it.
        QTest::keyClicks(caja, QStringLiteral("7"));
        QTest::mouseClick(d.BOK, Qt::LeftButton);
      });
      // Read after the dialog has closed and before the generation window does, so that the
      // weights and the current row are those OK left behind.
      huecos = PesosConfGen[PESO_HUECOS];
      guardada = DataMod->TablaConfGen.FieldByName("DESCRIP").AsString();
    });
    // Guards the index: with no message said, the search below fails on an empty text instead of
    // reading past the end.
    const std::string dicho = ui_.mensajes.empty() ? "" : ui_.mensajes[0].texto;
    EXPECT_NE(dicho.find("Escriba un número de 0 a 100."), std::string::npos) << dicho;
    EXPECT_TRUE(sigue);
    EXPECT_TRUE(enLaCaja);
    EXPECT_EQ(vacio, QString());
    EXPECT_EQ(huecos, 7);
    // The text is made of one ASCII letter, so it has the same bytes in the table's encoding and
    // in UTF-8 and the two can be compared directly.
    EXPECT_EQ(guardada, descripcion.toStdString());
  }
}

// ---------------------------------------------------------------- generation wizard

TEST_F(VentanasShell, WithNothingPlacedTheWizardOffersTheEffortAndRunsPlaceAll) {
  ASSERT_NO_FATAL_FAILURE(Escuela());
  bool panel2 = false, todas = false, prueba = false, deNuevo2 = false;
  bool generacion = false, ocultoAlGenerar = false, avanzada = false;
  int potencia = -1;
  CuandoHaya([] { return FormAsistenteGenerar && FormAsistenteGenerar->isVisible(); }, [&] {
    TFormAsistenteGenerar& a = *FormAsistenteGenerar;
    // With no session placed, the wizard skips step 1 and opens on the second panel.
    panel2 = a.Panel2->isVisible() && a.Panel1->isHidden();
    todas = a.RBPonerTodas->isChecked();
    prueba = a.RBPrueba->isEnabled();
    a.BAnterior->click();  // step 1 jumps to step 2 again
    deNuevo2 = a.Paso == 2 && a.Panel2->isVisible();
    a.RBAlta->click();
    // Registered inside the outer action, just before the click that opens the generation window.
    // That window opens while the wizard's own action is still running.
    CuandoHaya([] { return FormGenerar && FormGenerar->isVisible(); }, [&] {
      generacion = true;
      // The wizard steps aside while the generation window is up but still exists; both its
      // pointer and its hidden state are checked.
      ocultoAlGenerar = FormAsistenteGenerar && FormAsistenteGenerar->isHidden();
      potencia = FormGenerar->TrackBarPotencia->value();
      avanzada = FormGenerar->CBGenAvanzada->isChecked();
      FormGenerar->BSalir->click();
    });
    a.BSiguiente->click();
  });
  Item("MAsistenteGenerar")->trigger();
  EXPECT_TRUE(panel2);
  EXPECT_TRUE(todas);
  EXPECT_TRUE(prueba);
  EXPECT_TRUE(deNuevo2);
  EXPECT_TRUE(generacion);
  EXPECT_TRUE(ocultoAlGenerar);
  // The choice RBAlta arrives in the generation window as 6 on the power slider, with the advanced
  // box ticked.
  EXPECT_EQ(potencia, 6);
  EXPECT_TRUE(avanzada);
  EXPECT_EQ(FormAsistenteGenerar, nullptr);
  EXPECT_EQ(v_->AsistenteGenerarAbierto, 0);
}

TEST_F(VentanasShell, StepOneCountsTheUnplacedSessionsInTheTranslatedCaption) {
  // The wizard takes its captions from this section when it is made, so the file has to be there
  // beforehand. The count is not part of the translation: the wizard adds it in brackets.
  Escribir(prog_ / "castellano.IDI",
           "[AsistenteGenerar]\nRBPonerNoColocadas=Colocar las que faltan\nRBPonerTodas=Todas\n");
  ASSERT_NO_FATAL_FAILURE(Escuela());
  ASSERT_NO_FATAL_FAILURE(ColocarTodasSinVentana(*v_));
  // Three sessions taken out again, one of them marked.
  int quitadas = 0;
  // Takes only sessions that have a place and whose Siguiente points to themselves, not to another
  // session. The loop stops after three, and the assertion below makes sure there were that many.
  for (int32_t s = 0; s <= UltimaSesion && quitadas < 3; ++s)
    if (Sesiones[s].Linea >= 0 && Sesiones[s].Linea < MaxLineas && Sesiones[s].Posicion >= 0 &&
        Sesiones[s].Siguiente == s) {
      QuitarSesion(s);
      ++quitadas;
    }
  ASSERT_EQ(quitadas, 3);
  // Counted from the session data instead of assumed to be 3, since placing may have left others
  // out. Each comparison adds 0 or 1.
  int32_t sinColocar = 0, marcadas = 0;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    sinColocar += Sesiones[s].Linea >= 0 && Sesiones[s].Linea < 10000 && Sesiones[s].Posicion == -1;
    marcadas += (Sesiones[s].Flags & SES_MARCADA) != 0;
  }
  QString noColocadas, todasTexto;
  // The two flags for RBPrueba start at true because false is expected: an action that did not run
  // fails the test.
  bool paso1 = false, marcadasHab = true, pruebaTrasNoColocadas = true, pruebaDeVuelta = true;
  CuandoHaya([] { return FormAsistenteGenerar && FormAsistenteGenerar->isVisible(); }, [&] {
    TFormAsistenteGenerar& a = *FormAsistenteGenerar;
    paso1 = a.Paso == 1 && a.Panel1->isVisible();
    noColocadas = a.RBPonerNoColocadas->text();
    todasTexto = a.RBPonerTodas->text();
    marcadasHab = a.RBMoverMarcadas->isEnabled();
    a.RBPonerNoColocadas->click();
    a.BSiguiente->click();
    pruebaTrasNoColocadas = a.RBPrueba->isEnabled();
    a.BAnterior->click();
    a.RBPonerTodas->click();
    a.BSiguiente->click();
    // With sessions already placed, RBPrueba is off even after going back and choosing
    // RBPonerTodas. In the test above, with nothing placed, it was on.
    pruebaDeVuelta = a.RBPrueba->isEnabled();
    a.BCerrar->click();
  });
  Item("MAsistenteGenerar")->trigger();
  EXPECT_TRUE(paso1);
  // With just the three sessions out, the caption reads "Colocar las que faltan (3)".
  EXPECT_EQ(noColocadas, QStringLiteral("Colocar las que faltan (%1)").arg(sinColocar));
  EXPECT_EQ(todasTexto, QStringLiteral("Todas"));
  EXPECT_EQ(marcadasHab, marcadas > 0);
  EXPECT_FALSE(pruebaTrasNoColocadas);
  EXPECT_FALSE(pruebaDeVuelta);
  EXPECT_EQ(FormAsistenteGenerar, nullptr);
}

// ---------------------------------------------------------------- data-entry wizard

TEST_F(VentanasShell, TheDataEntryWizardShowsOneTabAtATimeAndGivesTheWindowBack) {
  ASSERT_NO_FATAL_FAILURE(Escuela());
  auto* marco = dynamic_cast<TMarcoDatos*>(MarcoDatos);
  ASSERT_NE(marco, nullptr);
  // This wizard is not modal: trigger() returns with it open, so the test works on it directly and
  // needs no CuandoHaya.
  Item("MAsistenteEntrarDatos2")->trigger();
  QApplication::processEvents();
  TFormAsistenteEntrarDatos* a = FormAsistenteEntrarDatos;
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->isVisible());
  EXPECT_TRUE(v_->Menus->isHidden());
  EXPECT_TRUE(v_->SpeedBarInicio->isHidden());
  // Object names of the tabs in view, in tab order. Hidden tabs stay in the tab widget, so the
  // visibility has to be asked tab by tab.
  auto visibles = [&] {
    QStringList r;
    for (int i = 0; i < marco->PageControl->count(); ++i)
      if (marco->PageControl->isTabVisible(i)) r << marco->PageControl->widget(i)->objectName();
    return r;
  };
  EXPECT_EQ(visibles(), QStringList{QStringLiteral("TabNomAsg")});
  EXPECT_EQ(a->LTexto->text(), QStringLiteral("Escriba las abreviaturas y los nombres de todas las "
                                               "asignaturas que vaya a usar."));
  // Back from step 1 stays at step 1.
  a->BAnterior->click();
  EXPECT_EQ(a->Paso, 1);
  // Twelve steps on from step 1 would give 13; the wizard stops at 10, its last one.
  for (int i = 0; i < 12; ++i) a->BSiguiente->click();
  EXPECT_EQ(a->Paso, 10);
  EXPECT_EQ(visibles(), QStringList{QStringLiteral("TabAulas")});
  EXPECT_EQ(marco->PageControl->currentWidget()->objectName(), QStringLiteral("TabAulas"));
  EXPECT_EQ(a->LTexto->text(),
            QStringLiteral("Revise las horas de todas las aulas, comprobando las sumas."));

  // Dragged far to the right: flush with the screen's edge.
  const int anchoPantalla = QGuiApplication::primaryScreen()->geometry().width();
  QTest::mousePress(a->LTitulo, Qt::LeftButton, {}, QPoint(5, 5));
  // Pressed at x = 5 and released at x = 3005 of the title, with no move between, so the release
  // alone must place the window. Its left edge ends at the screen's width less its own.
  QTest::mouseRelease(a->LTitulo, Qt::LeftButton, {}, QPoint(5 + 3000, 5));
  EXPECT_EQ(a->x(), anchoPantalla - a->width());

  a->BCerrar->click();
  QApplication::processEvents();
  EXPECT_EQ(FormAsistenteEntrarDatos, nullptr);
  // Closing has to undo what opening did: the menus, the speed bar and the hidden tabs all come
  // back.
  EXPECT_FALSE(v_->Menus->isHidden());
  EXPECT_EQ(v_->MenuActual(), v_->MenuDatos);
  EXPECT_FALSE(v_->SpeedBarInicio->isHidden());
  const QStringList despues = visibles();
  EXPECT_TRUE(despues.contains(QStringLiteral("TabAsig")));
  // Two tabs belong to options of the timetable, so they come back only if their option is in use;
  // showing every tab again would be wrong here.
  EXPECT_EQ(despues.contains(QStringLiteral("TabPGA")), UsarPrGrAs != 0);
  EXPECT_EQ(despues.contains(QStringLiteral("TabConcierto")), UsarConcierto != 0);
  EXPECT_EQ(marco->PageControl->currentWidget()->objectName(), QStringLiteral("TabNomAsg"));
}

// From the start menu it makes a new timetable first and guides on it.
TEST_F(VentanasShell, FromTheStartMenuTheDataEntryWizardGuidesANewTimetable) {
  // No school is opened, so the start menu is up and the wizard is reached through its item ending
  // in 1, not the 2 of the data menu.
  ASSERT_NO_FATAL_FAILURE(Ventana());
  // The general parameters of the new timetable, accepted as they come
  // (Cancelar would give the new timetable up).
  CuandoHaya([] { return dynamic_cast<TFormParaGen*>(QApplication::activeModalWidget()) != nullptr; },
             [] {
               QTest::mouseClick(dynamic_cast<TFormParaGen*>(QApplication::activeModalWidget())->BOK,
                                 Qt::LeftButton);
             });
  Item("MAsistenteEntrarDatos1")->trigger();
  QApplication::processEvents();
  ASSERT_NE(FormAsistenteEntrarDatos, nullptr);
  // The timetable is already loaded when the wizard shows, so it guides on real data: the menus
  // are hidden and the first tab is chosen.
  EXPECT_EQ(DatosCargados, 1);
  EXPECT_TRUE(v_->Menus->isHidden());
  auto* marco = dynamic_cast<TMarcoDatos*>(MarcoDatos);
  ASSERT_NE(marco, nullptr);
  EXPECT_EQ(marco->PageControl->currentWidget()->objectName(), QStringLiteral("TabNomAsg"));
  FormAsistenteEntrarDatos->BCerrar->click();
  QApplication::processEvents();
  EXPECT_FALSE(v_->Menus->isHidden());
  EXPECT_EQ(v_->MenuActual(), v_->MenuDatos);
}

// With no timetable (a data frame never shown) it only shows its texts.
TEST_F(VentanasShell, WithoutATimetableTheDataEntryWizardTouchesNothing) {
  ASSERT_NO_FATAL_FAILURE(Ventana());
  // Called directly, because the start menu's item makes a timetable before it opens the wizard
  // and this state would not come about.
  v_->AbrirAsistenteEntrarDatos(nullptr);
  QApplication::processEvents();
  ASSERT_NE(FormAsistenteEntrarDatos, nullptr);
  EXPECT_FALSE(FormAsistenteEntrarDatos->LTexto->text().isEmpty());
  EXPECT_FALSE(v_->Menus->isHidden());
  EXPECT_FALSE(v_->SpeedBarInicio->isHidden());
  EXPECT_EQ(v_->MenuActual(), v_->MenuInicio);
  // Moving on and closing must work with no data frame as well, and closing must not bring up the
  // data menu.
  FormAsistenteEntrarDatos->BSiguiente->click();
  FormAsistenteEntrarDatos->BCerrar->click();
  QApplication::processEvents();
  EXPECT_EQ(v_->MenuActual(), v_->MenuInicio);
  EXPECT_FALSE(v_->Menus->isHidden());
}

// ---------------------------------------------------------------- language editors

TEST_F(VentanasShell, PrintedWordsAreCutToNineteenAndWrittenToTheLanguageFile) {
  // One word is translated beforehand, to show that the dialog starts from the language file.
  Escribir(prog_ / "castellano.IDI", "[Otros]\nSLunes=Dilluns\n");
  ASSERT_NO_FATAL_FAILURE(Escuela());
  QString lunes;
  CuandoHaya([] { return Modal<TFormCambioIdioma>() != nullptr; }, [&] {
    TFormCambioIdioma* f = Modal<TFormCambioIdioma>();
    lunes = f->EDia1->text();
    f->EdHorario->clear();
    QTest::keyClicks(f->EdHorario, QStringLiteral("Horario semanal del curso"));  // 25
    f->BOK->click();
  });
  Item("MCambioTextosImpHorarios")->trigger();
  EXPECT_EQ(lunes, QStringLiteral("Dilluns"));
  // "Horario semanal del curso" has 25 characters; the first 19 are 7 + 1 + 7 + 1 + 3, which end
  // exactly after "del".
  EXPECT_STREQ(PalabrasImpresion[3], "Horario semanal del");
  // Opened anew so that the value comes from the file on disk and not from what the program holds
  // in memory.
  const plat::TIniFile ini(prog_ / "castellano.IDI", false);
  EXPECT_EQ(ini.ReadString("Otros", "SHorario", ""), "Horario semanal del");
  QString otraVez;
  CuandoHaya([] { return Modal<TFormCambioIdioma>() != nullptr; }, [&] {
    otraVez = Modal<TFormCambioIdioma>()->EdHorario->text();
    // Left without accepting: this second visit is only to see that the box shows the cut text.
    Modal<TFormCambioIdioma>()->reject();
  });
  Item("MCambioTextosImpHorarios")->trigger();
  EXPECT_EQ(otraVez, QStringLiteral("Horario semanal del"));
}

class EditorIdioma : public VentanasShell {
 protected:
  // Adds language files to the folder the base has prepared, before any window is made. They are
  // small on purpose, so that the tests know every section and key in them.
  void SetUp() override {
    VentanasShell::SetUp();
    Escribir(prog_ / "castellano.IDI",
             "[Menu]\nMArchivos=&Archivos\nMEditar=&Editar\n[Otros]\nSHorario=Horario\n");
    // The delivered copy that BRecuperar restores from. It has MArchivos but not MEditar, which
    // gives the test a key with nothing to restore.
    Escribir(prog_ / "castellano.INI", "[Menu]\nMArchivos=&Archivos\n");
    Escribir(prog_ / "ingles.IDI",
             "[Menu]\nMArchivos=&Files\n[Datos]\nTabNomAsg=Subjects\n[Otros]\nSLunes=Monday\n"
             "SInformacion=Information\n");
    // An empty file still counts as a language. Its capital letter is there because the list is
    // expected to show the name in lower case.
    Escribir(prog_ / "Portugues.IDI", "");
  }
  // Finds a key by the text of the first column, so tests do not depend on the order of the rows.
  // The result is -1 if the chosen section lacks the key, and callers use it unchecked: they must
  // ask for keys of the section shown.
  int Fila(TFormCambioIdioma2& f, const char* clave) {
    for (int i = 0; i < f.ValueListEditor1->rowCount(); ++i)
      if (f.ValueListEditor1->item(i, 0)->text() == QLatin1String(clave)) return i;
    return -1;
  }
  // Utilidades > Cambio de idioma, `enEditor` run inside it.
  void EnEditor(std::function<void(TFormCambioIdioma2&)> enEditor) {
    bool abierto = false;
    // enEditor has to close the editor itself, by reject() or BSalir; until then the trigger()
    // below does not return.
    CuandoHaya([] { return Modal<TFormCambioIdioma2>() != nullptr; }, [&] {
      abierto = true;
      enEditor(*Modal<TFormCambioIdioma2>());
    });
    // The data menu and the start menu each have an item of their own for this window, so the name
    // depends on which menu is up.
    Item(v_->MenuActual() == v_->MenuDatos ? "MCambioIdioma" : "MCambioIdioma0")->trigger();
    EXPECT_TRUE(abierto);
  }
};

TEST_F(EditorIdioma, AChangedTextIsWrittenWhenAnotherSectionIsChosen) {
  ASSERT_NO_FATAL_FAILURE(Escuela());
  QStringList idiomas;
  QString visto, recuperado;
  bool escritoAntes = true;
  EnEditor([&](TFormCambioIdioma2& f) {
    for (int i = 0; i < f.ComboBoxIdiomas->count(); ++i) idiomas << f.ComboBoxIdiomas->itemText(i);
    EXPECT_EQ(f.labIdioma->text().toLower(), QStringLiteral("castellano"));
    // No section is chosen when the editor opens, so there is nothing to list yet.
    EXPECT_EQ(f.ValueListEditor1->rowCount(), 0);
    f.ComboBoxSecciones->setCurrentText(QStringLiteral("Menu"));
    ASSERT_EQ(f.ValueListEditor1->rowCount(), 2);
    f.ValueListEditor1->item(Fila(f, "MEditar"), 1)->setText(QStringLiteral("&Edición"));
    // Restoring a key the delivered copy lacks empties it; nothing written yet.
    f.ValueListEditor1->setCurrentCell(Fila(f, "MEditar"), 1);
    f.BRecuperar->click();
    recuperado = f.ValueListEditor1->item(Fila(f, "MEditar"), 1)->text();
    // Reads the file while the edit is still pending: any value other than the original "&Editar"
    // means it was written too early.
    escritoAntes = plat::TIniFile(prog_ / "castellano.IDI", false).ReadString("Menu", "MEditar", "") !=
                   "&Editar";
    f.ValueListEditor1->item(Fila(f, "MEditar"), 1)->setText(QStringLiteral("&Edición"));
    // Choosing another section is what writes the pending text. Going back to "Menu" afterwards
    // reads it again.
    f.ComboBoxSecciones->setCurrentText(QStringLiteral("Otros"));
    EXPECT_EQ(f.ValueListEditor1->rowCount(), 1);
    f.ComboBoxSecciones->setCurrentText(QStringLiteral("Menu"));
    visto = f.ValueListEditor1->item(Fila(f, "MEditar"), 1)->text();
    // Leaving with reject() does not undo what the change of section has written, as the file
    // check below shows.
    f.reject();
  });
  EXPECT_TRUE(idiomas.contains(QStringLiteral("portugues")));
  EXPECT_TRUE(idiomas.contains(QStringLiteral("ingles")));
  EXPECT_TRUE(recuperado.isEmpty());
  EXPECT_FALSE(escritoAntes);
  EXPECT_EQ(visto, QStringLiteral("&Edición"));
  // The language file holds one byte a character: 'ó' is F3 in Windows-1252. The 'n' after it is
  // no hexadecimal digit, so the escape ends where it should.
  EXPECT_EQ(plat::TIniFile(prog_ / "castellano.IDI", false).ReadString("Menu", "MEditar", ""),
            "&Edici\xF3n");
  // The main menu follows at once.
  QMenu* editar = v_->MenuDatos->findChild<QMenu*>(QStringLiteral("MEditar"));
  ASSERT_NE(editar, nullptr);
  EXPECT_EQ(editar->title(), QStringLiteral("&Edición"));
}

TEST_F(EditorIdioma, SwitchingLanguageWritesTheShownSectionAndTranslatesTheOpenWindows) {
  ASSERT_NO_FATAL_FAILURE(Escuela());
  auto* marco = dynamic_cast<TMarcoDatos*>(MarcoDatos);
  ASSERT_NE(marco, nullptr);
  EnEditor([&](TFormCambioIdioma2& f) {
    f.ComboBoxSecciones->setCurrentText(QStringLiteral("Menu"));
    // Left pending on purpose: no other section is chosen before the language changes, so the
    // switch itself has to write it.
    f.ValueListEditor1->item(Fila(f, "MArchivos"), 1)->setText(QStringLiteral("&Ficheros"));
    const int i = f.ComboBoxIdiomas->findText(QStringLiteral("ingles"));
    ASSERT_GE(i, 0);
    f.ComboBoxIdiomas->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so it
    // is emitted by hand.
    emit f.ComboBoxIdiomas->activated(i);
    EXPECT_EQ(f.labIdioma->text(), QStringLiteral("ingles"));
    // After the switch no section is chosen, and the list of sections comes from the new
    // language's file: "Datos" is found only there.
    EXPECT_EQ(f.ValueListEditor1->rowCount(), 0);
    EXPECT_GE(f.ComboBoxSecciones->findText(QStringLiteral("Datos")), 0);
    // The main menu and the data frame speak the new language at once.
    QMenu* archivos = v_->MenuDatos->findChild<QMenu*>(QStringLiteral("MArchivos"));
    ASSERT_NE(archivos, nullptr);
    EXPECT_EQ(archivos->title(), QStringLiteral("&Files"));
    const int t = marco->PageControl->indexOf(marco->findChild<QWidget*>(QStringLiteral("TabNomAsg")));
    EXPECT_EQ(marco->PageControl->tabText(t), QStringLiteral("Subjects"));
    f.BSalir->click();
  });
  // The pending text went to the file of the language left, not to that of the one chosen.
  EXPECT_EQ(plat::TIniFile(prog_ / "castellano.IDI", false).ReadString("Menu", "MArchivos", ""),
            "&Ficheros");
  EXPECT_STREQ(NombreIdioma, "ingles");
  // The texts kept in global arrays follow too: the first day comes from SLunes and this message
  // title from SInformacion.
  EXPECT_STREQ(NombresDias[0], "Monday");
  EXPECT_STREQ(TitulosMensaje[2], "Information");
  // Salir wrote both settings files: the global one holds the language.
  EXPECT_TRUE(std::filesystem::exists(RutaConfiguracion(CONFIG_GLOBAL, prog_.ruta(), {})));
  EXPECT_TRUE(std::filesystem::exists(RutaConfiguracion(CONFIG_DATOS, prog_.ruta(), ArchivoDatos)));
}

TEST_F(EditorIdioma, SalirWithoutATimetableWritesOnlyTheGlobalSettings) {
  ASSERT_NO_FATAL_FAILURE(Ventana());
  // Removed first, so that finding the file afterwards proves that Salir wrote it.
  std::filesystem::remove(RutaConfiguracion(CONFIG_GLOBAL, prog_.ruta(), {}));
  EnEditor([&](TFormCambioIdioma2& f) { f.BSalir->click(); });
  EXPECT_TRUE(std::filesystem::exists(RutaConfiguracion(CONFIG_GLOBAL, prog_.ruta(), {})));
  // Counts the settings files in the folder. One means the global file alone, with none written
  // for a timetable that is not there.
  int cfg = 0;
  for (const auto& e : std::filesystem::directory_iterator(prog_.ruta()))
    cfg += e.path().extension() == ".CFG";
  EXPECT_EQ(cfg, 1);
}


// The program folder as a first start fills it, with the shipped languages.
class IdiomaEntregado : public VentanasShell {
 protected:
  // The base comes first, as it sets up the folder that is then filled. A fatal failure here makes
  // the framework skip the test's body.
  void SetUp() override {
    VentanasShell::SetUp();
    std::string error;
    ASSERT_TRUE(plat::PrepararDirPrograma(prog_.ruta(), &error)) << error;
  }
  // Utilidades > Cambio de idioma: `idioma` chosen in its list, then Salir.
  void Elegir(const char* idioma) {
    bool abierto = false;
    CuandoHaya([] { return Modal<TFormCambioIdioma2>() != nullptr; }, [&] {
      abierto = true;
      TFormCambioIdioma2& f = *Modal<TFormCambioIdioma2>();
      const int i = f.ComboBoxIdiomas->findText(QString::fromLatin1(idioma));
      // findText gives -1 for a language that is not in the list, and the message then says which
      // one was missing.
      ASSERT_GE(i, 0) << idioma;
      f.ComboBoxIdiomas->setCurrentIndex(i);
      // As setCurrentIndex alone does not count as a user's choice, the signal that starts the
      // switch is emitted here.
      emit f.ComboBoxIdiomas->activated(i);
      QTest::mouseClick(f.BSalir, Qt::LeftButton);
    });
    Item(v_->MenuActual() == v_->MenuDatos ? "MCambioIdioma" : "MCambioIdioma0")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(abierto);
  }
  // Clicks the middle of the tab in the tab bar rather than setting the index, so that the page
  // changes the way it does for a user.
  static void ClicPestana(QTabWidget* p, QWidget* pestana) {
    QTabBar* barra = p->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(p->indexOf(pestana)).center());
    QApplication::processEvents();
  }
};

// The sample school generated, a teacher's timetable shown and a subject
// line chosen: switching to "ingles" and back to "castellano" turns the
// figures in the status bar, the unplaced sessions' list titles and the
// preference panel's titles and counts at once, both ways, with no record
// changed.
TEST_F(IdiomaEntregado, TheFiguresAndThePreferencePanelFollowTheLanguageBothWays) {
  ASSERT_NO_FATAL_FAILURE(Escuela());
  ASSERT_NO_FATAL_FAILURE(ColocarTodasSinVentana(*v_));
  QApplication::processEvents();
  auto* sol = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
  ASSERT_NE(sol, nullptr);
  // The unplaced sessions' list visited once, then a teacher's timetable.
  ClicPestana(sol->PageControl, sol->TabSinColocar);
  ClicPestana(sol->PageControl, sol->TabProfe);
  auto* datos = dynamic_cast<TMarcoDatos*>(MarcoDatos);
  ASSERT_NE(datos, nullptr);
  ClicPestana(datos->PageControl, datos->PageControl->widget(static_cast<int>(TPestana::Asig)));
  plat::TDBGrid* g = datos->DBGridAsig;
  // One of that teacher's lines: the status bar keeps his figures there.
  const std::string prof(plat::TextoCampo(Profes[sol->Vista.EntidadActual].Abrev));
  // The field comes padded with blanks while the abbreviation does not, so the blanks at the end
  // are dropped before the two are compared.
  const auto profDe = [g](int f) {
    std::string t = g->Modelo()->Texto(f, "PROF");
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  };
  int fila = 0;
  while (fila + 1 < g->Modelo()->rowCount() && profDe(fila) != prof) ++fila;
  // The search also stops at the last row when nothing matches, so the row found has to be
  // checked.
  ASSERT_EQ(profDe(fila), prof);
  const QModelIndex i = g->Modelo()->index(fila, g->ColumnaDeCampo("ASIG"));
  // The row may lie below the visible part of the grid. Without scrolling, its rectangle would be
  // outside the viewport and the click would miss it.
  g->scrollTo(i);
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
  QApplication::processEvents();
  auto* pref = dynamic_cast<TFormPref*>(FormPref);
  ASSERT_NE(pref, nullptr);
  ASSERT_TRUE(pref->isVisible());

  plat::TDBGrid* sinColocar = sol->RejillaInforme("sincolocar");
  ASSERT_NE(sinColocar, nullptr);
  struct Visto {
    QString cifras, asig, cuenta, tipo;
  };
  // Takes all four texts at one moment, after the pending events have run. The column is looked up
  // each time, and a list without it gives an empty title, which fails the comparison instead of
  // crashing.
  const auto ver = [&] {
    QApplication::processEvents();
    const int c = sinColocar->ColumnaDeCampo("TIPO");
    return Visto{v_->PanelCifras->text(), pref->LAsig->text(), pref->stRecuento->text(),
                 c < 0 ? QString()
                       : QString::fromStdString(plat::Win1252AUtf8(sinColocar->Modelo()->TituloColumna(c)))};
  };
  const Visto antes = ver();
  EXPECT_TRUE(antes.cifras.contains(QStringLiteral("Puestas"))) << antes.cifras.toStdString();
  EXPECT_TRUE(antes.asig.startsWith(QStringLiteral("Asignatura"))) << antes.asig.toStdString();
  EXPECT_TRUE(antes.cuenta.contains(QStringLiteral("Disp"))) << antes.cuenta.toStdString();
  EXPECT_EQ(antes.tipo, QStringLiteral("Tipo"));

  ASSERT_NO_FATAL_FAILURE(Elegir("ingles"));
  const Visto ingles = ver();
  EXPECT_TRUE(ingles.cifras.contains(QStringLiteral("Placed"))) << ingles.cifras.toStdString();
  // The old word must be gone as well: figures with the new text added beside the old would pass
  // the line above.
  EXPECT_FALSE(ingles.cifras.contains(QStringLiteral("Puestas"))) << ingles.cifras.toStdString();
  EXPECT_TRUE(ingles.asig.startsWith(QStringLiteral("Subject"))) << ingles.asig.toStdString();
  EXPECT_TRUE(ingles.cuenta.contains(QStringLiteral("Avail"))) << ingles.cuenta.toStdString();
  EXPECT_EQ(ingles.tipo, QStringLiteral("Type"));
  EXPECT_STREQ(NombresDias[0], "Monday");

  ASSERT_NO_FATAL_FAILURE(Elegir("castellano"));
  const Visto vuelta = ver();
  // Back in the first language the texts must match exactly, counts included, which shows that the
  // switches altered no figures.
  EXPECT_EQ(vuelta.cifras, antes.cifras);
  EXPECT_EQ(vuelta.asig, antes.asig);
  EXPECT_EQ(vuelta.cuenta, antes.cuenta);
  EXPECT_EQ(vuelta.tipo, antes.tipo);
  EXPECT_STRNE(NombresDias[0], "Monday");

  // The unplaced sessions' list shown again after a switch keeps the titles
  // of the language chosen.
  ASSERT_NO_FATAL_FAILURE(Elegir("ingles"));
  ClicPestana(sol->PageControl, sol->TabSinColocar);
  EXPECT_EQ(ver().tipo, QStringLiteral("Type"));
  // A switch made on that list turns the teacher's figures it leaves in the
  // status bar too.
  const QString cifrasIngles = ver().cifras;
  EXPECT_TRUE(cifrasIngles.contains(QStringLiteral("Placed"))) << cifrasIngles.toStdString();
  ASSERT_NO_FATAL_FAILURE(Elegir("castellano"));
  EXPECT_EQ(ver().cifras, antes.cifras);
}


// The session panel beside a teacher's timetable: the titles of its list of
// unplaced lessons and of its empty footer are in the language chosen, both
// ways, while the panel stays in view.
TEST_F(IdiomaEntregado, TheSessionPanelsUnplacedListFollowsTheLanguageBothWays) {
  ASSERT_NO_FATAL_FAILURE(Escuela());
  ASSERT_NO_FATAL_FAILURE(ColocarTodasSinVentana(*v_));
  QApplication::processEvents();
  auto* sol = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
  ASSERT_NE(sol, nullptr);
  ClicPestana(sol->PageControl, sol->TabProfe);
  // The same pointer is used through both switches, so the panel has to change its titles in
  // place.
  TFormInfoSesion* panel = PanelInfoSesion();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->isVisible());
  ASSERT_TRUE(panel->DBGridSinColocar->isVisible());
  // Joined into one text, so that a single comparison covers the words, their order and the number
  // of columns.
  const auto titulos = [&] {
    QApplication::processEvents();
    QStringList r;
    for (int c = 0; c < panel->DBGridSinColocar->columnCount(); ++c)
      r << panel->DBGridSinColocar->horizontalHeaderItem(c)->text();
    return r.join(QLatin1Char('|'));
  };
  const QString antes = titulos(), pieAntes = panel->LSesEditada->text();
  EXPECT_EQ(antes.toStdString(), "Nº|Asig|Prof|Grupo|Aula|Ses|Tipo|Con|ConF|NivC");
  EXPECT_TRUE(pieAntes.startsWith(QStringLiteral("Asig"))) << pieAntes.toStdString();

  ASSERT_NO_FATAL_FAILURE(Elegir("ingles"));
  EXPECT_EQ(titulos().toStdString(), "No.|Subj|Tchr|Group|Room|Ses|Type|Conn|FlxC|LevC");
  EXPECT_TRUE(panel->LSesEditada->text().startsWith(QStringLiteral("Subj")))
      << panel->LSesEditada->text().toStdString();

  ASSERT_NO_FATAL_FAILURE(Elegir("castellano"));
  EXPECT_EQ(titulos(), antes);
  EXPECT_EQ(panel->LSesEditada->text(), pieAntes);
}

// The preference panel left for the subject names' tab, which shows the
// colours instead: the language switched meanwhile, the panel is back on the
// same subject line in the new language, both ways.
TEST_F(IdiomaEntregado, ThePreferencePanelHiddenDuringASwitchComesBackInTheNewLanguage) {
  ASSERT_NO_FATAL_FAILURE(Escuela());
  auto* datos = dynamic_cast<TMarcoDatos*>(MarcoDatos);
  ASSERT_NE(datos, nullptr);
  QWidget* lineas = datos->PageControl->widget(static_cast<int>(TPestana::Asig));
  QWidget* nombres = datos->PageControl->widget(static_cast<int>(TPestana::NomAsg));
  ClicPestana(datos->PageControl, lineas);
  plat::TDBGrid* g = datos->DBGridAsig;
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                    g->visualRect(g->Modelo()->index(0, g->ColumnaDeCampo("ASIG"))).center());
  QApplication::processEvents();
  auto* pref = dynamic_cast<TFormPref*>(FormPref);
  ASSERT_NE(pref, nullptr);
  ASSERT_TRUE(pref->isVisible());
  // Kept whole, to be compared once the panel is back: equal texts mean the same subject line with
  // the same counts.
  const QString asig = pref->LAsig->text(), cuenta = pref->stRecuento->text();
  ASSERT_TRUE(asig.startsWith(QStringLiteral("Asignatura"))) << asig.toStdString();

  // Away and back, with the switch in between, for each direction.
  const auto cambiarFuera = [&](const char* idioma) {
    ClicPestana(datos->PageControl, nombres);
    // The panel must really be out of view during the switch, or the test would only repeat the
    // case of a visible panel.
    EXPECT_FALSE(pref->isVisible());
    ASSERT_NO_FATAL_FAILURE(Elegir(idioma));
    ClicPestana(datos->PageControl, lineas);
    QApplication::processEvents();
    EXPECT_TRUE(pref->isVisible());
  };
  ASSERT_NO_FATAL_FAILURE(cambiarFuera("ingles"));
  EXPECT_TRUE(pref->LAsig->text().startsWith(QStringLiteral("Subject"))) << pref->LAsig->text().toStdString();
  EXPECT_TRUE(pref->stRecuento->text().contains(QStringLiteral("Avail")))
      << pref->stRecuento->text().toStdString();

  ASSERT_NO_FATAL_FAILURE(cambiarFuera("castellano"));
  EXPECT_EQ(pref->LAsig->text(), asig);
  EXPECT_EQ(pref->stRecuento->text(), cuenta);
}

// Ayuda > Contenidos opens the help window; it stays open while the language
// changes and its title and buttons follow, both ways.
TEST_F(IdiomaEntregado, TheHelpWindowFollowsTheLanguageBothWays) {
  ASSERT_NO_FATAL_FAILURE(Ventana());
  // The help window is not modal: trigger() returns with it open, and the language editor can be
  // used beside it.
  Item("MContenidos")->trigger();
  QApplication::processEvents();
  plat::TVentanaAyuda* ayuda = plat::VentanaAyuda();
  ASSERT_NE(ayuda, nullptr);
  ASSERT_TRUE(ayuda->isVisible());
  // text() returns the buttons' captions with their '&' marks, so the access keys are compared
  // along with the words.
  const auto textos = [&] {
    return (QStringList{ayuda->windowTitle(), ayuda->BContenidos->text(), ayuda->BAtras->text(),
                        ayuda->BCerrar->text()})
        .join(QLatin1Char('|'))
        .toStdString();
  };
  const std::string antes = textos();
  EXPECT_EQ(antes, "Ayuda de Morbelan|&Contenidos|A&trás|C&errar");

  ASSERT_NO_FATAL_FAILURE(Elegir("ingles"));
  EXPECT_EQ(textos(), "Morbelan Help|&Contents|&Back|C&lose");

  ASSERT_NO_FATAL_FAILURE(Elegir("castellano"));
  EXPECT_EQ(textos(), antes);
}


// The side windows of the subject names' and connections' tabs speak the
// language chosen as soon as they show, and again after a switch back.
TEST_F(IdiomaEntregado, TheColourAndDistributionWindowsOfTheDataTabsFollowTheLanguage) {
  ASSERT_NO_FATAL_FAILURE(Escuela());
  auto* datos = dynamic_cast<TMarcoDatos*>(MarcoDatos);
  ASSERT_NE(datos, nullptr);
  QWidget* nombres = datos->PageControl->widget(static_cast<int>(TPestana::NomAsg));
  QWidget* conexiones = datos->PageControl->widget(static_cast<int>(TPestana::Conex));
  // Visits the connections' tab first and the names' tab last, so it ends with the colour window
  // in view; the last part of the test relies on that. A missing window is reported and gives an
  // empty text, so the lambda does not follow a null pointer.
  const auto visto = [&] {
    ClicPestana(datos->PageControl, conexiones);
    auto* distri = dynamic_cast<TFormDistriConex*>(FormDistriConex);
    EXPECT_TRUE(distri && distri->isVisible());
    const QString titulo = distri ? distri->LDistribucion->text() : QString();
    ClicPestana(datos->PageControl, nombres);
    auto* color = dynamic_cast<TFormColorNomAsg*>(FormColorNomAsg);
    EXPECT_TRUE(color && color->isVisible());
    return ((color ? color->BColor->text() : QString()) + QLatin1Char('|') + titulo).toStdString();
  };
  // Here the language is chosen before either tab has been clicked in this test; the later switch
  // back then meets windows that have already been shown.
  ASSERT_NO_FATAL_FAILURE(Elegir("ingles"));
  EXPECT_EQ(visto(), "Colour|Distribution of the sessions");
  ASSERT_NO_FATAL_FAILURE(Elegir("castellano"));
  EXPECT_EQ(visto(), "Color|Distribución de las sesiones");
  // Switched while in view, the colour window follows at once.
  auto* color = dynamic_cast<TFormColorNomAsg*>(FormColorNomAsg);
  ASSERT_TRUE(color && color->isVisible());
  ASSERT_NO_FATAL_FAILURE(Elegir("ingles"));
  EXPECT_EQ(color->BColor->text(), QStringLiteral("Colour"));
}

}  // namespace

}  // namespace prueba_ventanas_shell_recorrido
