// Lookups over a list table, the navigator and the shared command actions.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>

#include "platform/qt/BuscaDB.h"
#include "platform/qt/Comandos.h"
#include "platform/qt/NavegadorDB.h"
#include "platform/qt/RejillaDB.h"
#include "tests/Esperas.h"
#include "tests/platform/qt/Entorno.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_busca_navegador {

using namespace plat;
using plat::dbase::TDataSetState;

namespace {

// Checks the lookup combo with its search dialog, the navigator's buttons, and the named commands
// that menus share, all but the commands test over the small tables that EntornoTablas prepares. A
// lookup test first registers what to do with the dialog and then calls DropDown, whose modal loop
// runs that step; results are copied into locals and checked once the dialog has closed. The
// navigator tests press buttons and compare the table's record number, the grid's current row and
// which buttons are enabled. Other tests hand the combo or a command menu to a grid over the same
// tables.
class BuscaTest : public EntornoTablas {
 protected:
  void SetUp() override {
    EntornoTablas::SetUp();
    combo = std::make_unique<TDBLookupCombo>();
    combo->SetListaTabla(&prof);
    // ABREV is the value the combo keeps as its text, so choosing the row of Eva Sanz leaves EVA;
    // NOMBRE only adds a second column to the list.
    combo->campoClave = "ABREV";
    combo->columnas = {{"ABREV", 4, "", false, ""}, {"NOMBRE", 40, "", false, ""}};
    combo->titulo = "Profesores";
    combo->dialogo = true;
  }
  // Acts on the dialog once it is shown.
  static void AlAbrir(std::function<void(TDBLookupDialog&)> accion) {
    // Call this before DropDown: the dialog blocks in its own loop, so the step has to be waiting
    // already. The step must also close the dialog, by accept or reject, or DropDown does not
    // return.
    CuandoHaya([] { return espera::Modal<TDBLookupDialog>() != nullptr; },
               [accion] { accion(*espera::Modal<TDBLookupDialog>()); }, "the search dialog");
  }
  std::unique_ptr<TDBLookupCombo> combo;
};

TEST_F(BuscaTest, TheDialogListsTheListTableAndChoosingKeepsTheKey) {
  std::vector<bool> cierres;
  combo->OnCloseUp = [&](TDBLookupCombo& c, plat::dbase::TTable& lista, bool modificado) {
    EXPECT_EQ(&c, combo.get());
    EXPECT_EQ(&lista, &prof);
    cierres.push_back(modificado);
  };
  int filas = 0;
  QString titulo;
  AlAbrir([&](TDBLookupDialog& d) {
    filas = d.Filas();
    titulo = d.windowTitle();
    EXPECT_TRUE(d.Buscar("eV"));  // at the start of ABREV, ignoring case
    d.accept();
  });
  // The locals filled inside the dialog can be read from here on, because DropDown comes back only
  // after the dialog has closed. Its result tells a choice (true) from a cancel (false).
  EXPECT_TRUE(combo->DropDown());
  EXPECT_EQ(filas, 3);
  EXPECT_EQ(titulo, QStringLiteral("Profesores"));
  EXPECT_EQ(combo->Texto(), "EVA");
  EXPECT_EQ(prof.FieldByName("NOMBRE").AsString(), "Eva Sanz");  // the list stays on the row
  // The second opening picks row 0 and then cancels, so both the combo's text and the list table's
  // cursor must end on EVA, where the first opening left them.
  AlAbrir([](TDBLookupDialog& d) {
    d.SetFilaElegida(0);
    d.reject();
  });
  EXPECT_FALSE(combo->DropDown());
  EXPECT_EQ(combo->Texto(), "EVA");
  EXPECT_EQ(prof.FieldByName("ABREV").AsString(), "EVA");  // cancel puts the list back
  // OnCloseUp runs for a cancel as well, with false; a handler that acts on the choice has to look
  // at that argument.
  EXPECT_EQ(cierres, (std::vector<bool>{true, false}));
}

TEST_F(BuscaTest, ExtraButtonsGetTheListTableAndEmptyCaptionsOfferNone) {
  combo->botonUsuario1 = "Todo";
  int pulsado = 0;
  // The handler filters the list table itself while the dialog is open. The dialog has to follow
  // at once: Filas drops to 1, and accepting then takes ANA, the one row left.
  combo->OnUserButton1Click = [&](TDBLookupCombo&, plat::dbase::TTable& lista) {
    lista.SetFilter("ABREV='ANA'");
    lista.SetFiltered(true);
    ++pulsado;
  };
  bool visible2 = true;
  int filas = 0;
  AlAbrir([&](TDBLookupDialog& d) {
    // Both extra buttons exist in the dialog under fixed object names; one with an empty caption
    // is hidden rather than left out, which is why usuario2 can be found and asked.
    auto* b1 = d.findChild<QPushButton*>(QStringLiteral("usuario1"));
    visible2 = !d.findChild<QPushButton*>(QStringLiteral("usuario2"))->isHidden();
    ASSERT_NE(b1, nullptr);
    b1->click();
    filas = d.Filas();
    d.accept();
  });
  combo->DropDown();
  EXPECT_EQ(pulsado, 1);
  EXPECT_FALSE(visible2);
  EXPECT_EQ(filas, 1);
  EXPECT_EQ(combo->Texto(), "ANA");
}

TEST_F(BuscaTest, ChoiceFromTheListOnlyAndTheInCellCopy) {
  combo->soloLista = true;
  combo->SetTexto("ZZZ");
  EXPECT_FALSE(combo->EnLista());
  // The key is matched ignoring case: ana counts as in the list, and Localizar then moves the list
  // table to ANA.
  combo->SetTexto("ana");
  EXPECT_TRUE(combo->EnLista());
  EXPECT_TRUE(combo->Localizar());
  EXPECT_EQ(prof.FieldByName("ABREV").AsString(), "ANA");

  TDBGrid grid;
  grid.resize(600, 300);
  grid.SetTabla(&asig);
  // The combo serves as a pattern. The grid shows a combo of its own inside the cell, with the
  // same list table and the same list-only rule, and the fixture's combo never appears there.
  grid.SetEditorCampo("PROF", TEditorCelda::Busqueda(combo.get()));
  grid.show();
  const QModelIndex celda = grid.Modelo()->index(0, grid.ColumnaDeCampo("PROF"));
  grid.setCurrentIndex(celda);
  TDBLookupCombo* enCelda = nullptr;
  // Editors of cells already left may still be children of the viewport, so only a visible one
  // counts. The search is repeated after moving to row 1, since the earlier pointer belongs to row
  // 0's editor.
  for (auto* w : grid.viewport()->findChildren<TDBLookupCombo*>())
    if (w->isVisible()) enCelda = w;
  ASSERT_NE(enCelda, nullptr);
  EXPECT_NE(enCelda, combo.get());
  EXPECT_EQ(enCelda->ListaTabla(), &prof);
  EXPECT_EQ(enCelda->text(), QStringLiteral("ANA"));
  enCelda->setText(QStringLiteral("NADIE"));  // not in the list: the cell keeps its value
  grid.setCurrentIndex(grid.Modelo()->index(1, grid.ColumnaDeCampo("PROF")));
  EXPECT_EQ(Leer(1, "PROF"), "ANA");
  for (auto* w : grid.viewport()->findChildren<TDBLookupCombo*>())
    if (w->isVisible()) enCelda = w;
  AlAbrir([](TDBLookupDialog& d) {
    d.Buscar("EVA");
    d.accept();
  });
  EXPECT_TRUE(enCelda->DropDown());
  // Leaving row 1 writes the chosen key and posts the row. Grid rows count from 0 and Leer goes by
  // the N key, so grid row 1 is read back as N 2.
  grid.setCurrentIndex(grid.Modelo()->index(3, grid.ColumnaDeCampo("PROF")));
  EXPECT_EQ(Leer(2, "PROF"), "EVA");
}

TEST_F(BuscaTest, BoundComboShowsTheFieldAndWritesItOnExit) {
  QWidget ventana;
  // The window becomes the combo's Qt parent while the fixture's unique_ptr still owns it. That is
  // only sound until the window is destroyed, hence the unparenting at the end.
  combo->setParent(&ventana);
  auto* otro = new QLineEdit(&ventana);
  ventana.show();
  combo->SetCampo(&asig, "PROF");
  EXPECT_EQ(combo->Texto(), "ANA");
  asig.Next();
  EXPECT_EQ(combo->Texto(), "LUIS");
  combo->SetTexto("EVA");
  // The focus event is sent straight to the combo, so the test does not depend on the window
  // manager giving the window focus.
  QFocusEvent salida(QEvent::FocusOut);
  QApplication::sendEvent(combo.get(), &salida);
  // Leaving the combo writes the field and puts the table in edit, but stores nothing: the record
  // waits for the Post below.
  EXPECT_EQ(asig.State(), TDataSetState::dsEdit);
  EXPECT_EQ(asig.FieldByName("PROF").AsString(), "EVA");
  asig.Post();
  EXPECT_EQ(Leer(2, "PROF"), "EVA");
  // The binding is dropped and the parent cleared before ventana goes out of scope. Otherwise the
  // window would delete its child and the fixture's unique_ptr would delete it a second time.
  combo->SetCampo(nullptr, "");
  combo->setParent(nullptr);
  (void)otro;
}

// ---------------------------------------------------------------- navigator

class NavegadorTest : public EntornoTablas {
 protected:
  void SetUp() override {
    EntornoTablas::SetUp();
    // Adds 21 records to the 4 already there, making 25, enough for page moves of ten that do not
    // run into either end.
    for (int n = 5; n <= 25; ++n) {
      asig.Append();
      asig.FieldByName("N").SetAsInteger(n);
      asig.FieldByName("ASIG").SetAsString("X" + std::to_string(n));
      asig.Post();
    }
    // Appending leaves the cursor on the last record; the tests count on starting from record 1.
    asig.First();
    nav.SetTabla(&asig);
    grid.SetTabla(&asig);
  }
  bool Activo(TBotonNavegador b) { return nav.Boton(b)->isEnabled(); }
  TDBNavigator nav;
  TDBGrid grid;
};

TEST_F(NavegadorTest, ButtonsMoveTheCursorAndTheGridFollows) {
  EXPECT_FALSE(Activo(TBotonNavegador::nbFirst));
  EXPECT_FALSE(Activo(TBotonNavegador::nbPrior));
  EXPECT_TRUE(Activo(TBotonNavegador::nbNext));
  EXPECT_FALSE(Activo(TBotonNavegador::nbGotoMark));
  QTest::mouseClick(nav.Boton(TBotonNavegador::nbNext), Qt::LeftButton);
  EXPECT_EQ(asig.RecNo(), 2);
  EXPECT_EQ(grid.currentIndex().row(), 1);
  // A page is ten records: from 2 to 12 here, and from 25 back to 15 further down.
  nav.Pulsar(TBotonNavegador::nbNextPage);
  EXPECT_EQ(asig.RecNo(), 12);
  EXPECT_TRUE(Activo(TBotonNavegador::nbSetMark));
  nav.Pulsar(TBotonNavegador::nbSetMark);
  // On the marked record there is nothing to mark nor to go to.
  EXPECT_FALSE(Activo(TBotonNavegador::nbSetMark));
  EXPECT_FALSE(Activo(TBotonNavegador::nbGotoMark));
  nav.Pulsar(TBotonNavegador::nbLast);
  EXPECT_TRUE(Activo(TBotonNavegador::nbGotoMark));
  EXPECT_EQ(asig.RecNo(), 25);
  EXPECT_EQ(grid.currentIndex().row(), 24);
  EXPECT_FALSE(Activo(TBotonNavegador::nbNext));
  EXPECT_FALSE(Activo(TBotonNavegador::nbLast));
  nav.Pulsar(TBotonNavegador::nbNext);  // disabled: nothing
  EXPECT_EQ(asig.RecNo(), 25);
  nav.Pulsar(TBotonNavegador::nbPriorPage);
  EXPECT_EQ(asig.RecNo(), 15);
  nav.Pulsar(TBotonNavegador::nbGotoMark);
  EXPECT_EQ(asig.RecNo(), 12);
  nav.Pulsar(TBotonNavegador::nbFirst);
  EXPECT_EQ(asig.RecNo(), 1);
  EXPECT_EQ(grid.currentIndex().row(), 0);
}

TEST_F(NavegadorTest, OnClickRunsBeforeTheActionAndDeleteAsks) {
  std::vector<int> vistos;
  nav.OnClick = [&](TDBNavigator&, TBotonNavegador) { vistos.push_back(asig.RecNo()); };
  nav.Pulsar(TBotonNavegador::nbNext);
  EXPECT_EQ(vistos, std::vector<int>{1});  // the row before the move
  nav.SetTextoConfirmarBorrado("¿Borrar registro?");
  // The answer is queued before the press, because the confirmation is asked and answered inside
  // Pulsar. Cancel leaves 25 records and OK leaves 24, so both presses have asked.
  ui.Responder(IDCANCEL);
  nav.Pulsar(TBotonNavegador::nbDelete);
  EXPECT_EQ(asig.RecordCount(), 25);
  ui.Responder(IDOK);
  nav.Pulsar(TBotonNavegador::nbDelete);
  EXPECT_EQ(asig.RecordCount(), 24);
  ASSERT_EQ(ui.mensajes.size(), 2u);
  EXPECT_EQ(ui.mensajes[0].flags, MB_OKCANCEL | MB_ICONQUESTION);
  nav.Pulsar(TBotonNavegador::nbInsert);
  EXPECT_EQ(asig.State(), TDataSetState::dsInsert);
  // Without a search handler the search button has nothing to run.
  nav.ActualizarBotones();
  EXPECT_FALSE(nav.Boton(TBotonNavegador::nbSearch)->isEnabled());
  int busquedas = 0;
  nav.OnSearch = [&](TDBNavigator&) { ++busquedas; };
  nav.ActualizarBotones();
  EXPECT_TRUE(nav.Boton(TBotonNavegador::nbSearch)->isEnabled());
  nav.Pulsar(TBotonNavegador::nbSearch);
  EXPECT_EQ(busquedas, 1);
}

TEST_F(NavegadorTest, HiddenButtonsHintsAndAClosedTable) {
  nav.SetBotones({TBotonNavegador::nbFirst, TBotonNavegador::nbPriorPage, TBotonNavegador::nbPrior,
                  TBotonNavegador::nbNext, TBotonNavegador::nbNextPage, TBotonNavegador::nbLast,
                  TBotonNavegador::nbSetMark, TBotonNavegador::nbGotoMark,
                  TBotonNavegador::nbSearch});
  // Hints go by position: the second text lands on nbPriorPage, the second button.
  nav.SetHints({"Primera conexión", "Retroceder 10 conexiones"});
  EXPECT_TRUE(nav.Boton(TBotonNavegador::nbInsert)->isHidden());
  EXPECT_TRUE(nav.Boton(TBotonNavegador::nbDelete)->isHidden());
  EXPECT_EQ(nav.Boton(TBotonNavegador::nbPriorPage)->toolTip(),
            QStringLiteral("Retroceder 10 conexiones"));
  asig.Close();
  // Goes through the enum by number, hidden buttons included, so its values must run from 0 to
  // NumBotonesNavegador - 1 without gaps.
  for (int b = 0; b < NumBotonesNavegador; ++b)
    EXPECT_FALSE(nav.Boton(static_cast<TBotonNavegador>(b))->isEnabled());
}

// ---------------------------------------------------------------- commands

TEST(ComandosTest, OneActionServesThePopupAndTheMainMenu) {
  // There is no fixture here, so the application object has to be brought up before the first
  // widget is made.
  Aplicacion();
  TComandos comandos;
  int cortes = 0;
  comandos.Definir("MCortar", QStringLiteral("Cor&tar"), QKeySequence(QStringLiteral("Ctrl+X")),
                   [&] { ++cortes; });
  comandos.Definir("MCopiar", QStringLiteral("&Copiar"), QKeySequence(QStringLiteral("Ctrl+C")), {});
  QWidget ventana;
  QMenu* popup = comandos.CrearMenu({"MCortar", "-", "MCopiar", "NoExiste"}, &ventana);
  QMenu editar;
  comandos.AnadirA(&editar, {"MCopiar", "MCortar"});
  // Three entries, not four: the unknown name NoExiste is skipped and the dash becomes a
  // separator. An ASSERT, because the lines below index the list.
  ASSERT_EQ(popup->actions().size(), 3);
  EXPECT_TRUE(popup->actions()[1]->isSeparator());
  // Both menus hold the same QAction, not copies, so disabling or triggering it through one shows
  // in the other.
  EXPECT_EQ(popup->actions()[0], editar.actions()[1]);
  EXPECT_EQ(popup->actions()[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
  EXPECT_EQ(popup->actions()[0]->objectName(), QStringLiteral("MCortar"));
  comandos.Habilitar("MCortar", false);
  EXPECT_FALSE(editar.actions()[1]->isEnabled());
  EXPECT_FALSE(comandos.Habilitado("MCortar"));
  comandos.Habilitar("MCortar", true);
  editar.actions()[1]->trigger();
  popup->actions()[0]->trigger();
  EXPECT_EQ(cortes, 2);
  // Defining a name again keeps the action and replaces its handler. The count goes from 2 to 12;
  // had the old handler stayed connected as well, it would be 13.
  comandos.Definir("MCortar", QStringLiteral("Cor&tar"), QKeySequence(QStringLiteral("Ctrl+X")),
                   [&] { cortes += 10; });
  popup->actions()[0]->trigger();
  EXPECT_EQ(cortes, 12);
  EXPECT_EQ(comandos.Accion("NoExiste"), nullptr);
  comandos.Accion("MCopiar")->trigger();  // no handler: nothing happens
}

// The arrow is read from the style once for every combo, and a combo made
// after the style changed shows the new style's arrow.
TEST_F(BuscaTest, TheDropDownArrowIsMadeOncePerStyle) {
  const auto flecha = [](TDBLookupCombo& c) {
    QAction* a = c.findChild<QAction*>(QStringLiteral("desplegar"));
    return a ? a->icon() : QIcon();
  };
  const auto imagen = [](const QIcon& i) { return i.pixmap(16, 16).toImage(); };
  TDBLookupCombo otro;
  otro.SetListaTabla(&prof);
  ASSERT_FALSE(flecha(*combo).isNull());
  // Copies of one QIcon share a cache key, so equal keys prove the arrow was made once. Icons made
  // apart have different keys even when they look the same, so the drawing is compared as an
  // image.
  EXPECT_EQ(flecha(*combo).cacheKey(), flecha(otro).cacheKey());
  EXPECT_EQ(imagen(flecha(otro)), imagen(QApplication::style()->standardIcon(QStyle::SP_ArrowDown)));

  const QString antes = QApplication::style()->name();
  // Picks whichever of the two styles is not in use, so that the style really changes whatever the
  // platform started with.
  const QString despues =
      antes.compare(QStringLiteral("fusion"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Windows")
                                                                         : QStringLiteral("Fusion");
  QApplication::setStyle(QStyleFactory::create(despues));
  TDBLookupCombo nuevo;
  EXPECT_NE(flecha(nuevo).cacheKey(), flecha(otro).cacheKey());
  EXPECT_EQ(imagen(flecha(nuevo)), imagen(QApplication::style()->standardIcon(QStyle::SP_ArrowDown)));
  // The style belongs to the whole application, so it is put back for the tests that follow; the
  // checks after the change are EXPECTs, which let the test reach this line.
  QApplication::setStyle(QStyleFactory::create(antes));
}

TEST_F(BuscaTest, GridPopupMenuIsTheOneGiven) {
  TComandos comandos;
  comandos.Definir("MBorrar", QStringLiteral("&Borrar"), QKeySequence(), [] {});
  TDBGrid grid;
  QMenu* menu = comandos.CrearMenu({"MBorrar"}, &grid);
  grid.SetPopupMenu(menu);
  EXPECT_EQ(grid.PopupMenu(), menu);
  std::vector<Qt::MouseButton> botones;
  grid.SetTabla(&asig);
  grid.resize(500, 200);
  grid.show();
  grid.OnMouseDown = [&](TDBGrid&, Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) {
    botones.push_back(b);
  };
  QTest::mouseClick(grid.viewport(), Qt::RightButton, {},
                    grid.visualRect(grid.Modelo()->index(2, 1)).center());
  EXPECT_EQ(botones, std::vector<Qt::MouseButton>{Qt::RightButton});
  // A right click also moves the cursor, so a menu command acts on the row under the mouse: grid
  // row 2 is record 3.
  EXPECT_EQ(grid.currentIndex().row(), 2);
  EXPECT_EQ(asig.RecNo(), 3);
}

}  // namespace

}  // namespace prueba_busca_navegador
