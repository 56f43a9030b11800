// The solution frame on an offscreen display: drag and drop with the
// mouse, and the ten frame slots of the main window.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "model/Ajustes.h"
#include "solutions/PonerEditada.h"
#include "shell/Main.h"
#include "storage/modulo.h"
#include "solutions/Deshacer.h"
#include "solutions/Geometria.h"
#include "solutions/EditarSesion.h"
#include "solutions/soluc.h"
#include "tests/EscuelaEdicion.h"
#include "tests/Esperas.h"
#include "tests/solutions/Fixture.h"
#include "tests/TempDir.h"

namespace {

// Runs a TMarcoSoluc over the school data of VistaFixture and drives it with synthetic mouse
// events. Two hooks stand in for what a drag would otherwise open: VerCambiosMano answers with
// respuesta_, and GenerarModo records the requested mode in modos_. A test places its sessions,
// calls Abrir, sets the answer and then drags, so that the frame is painted with the lessons
// already in place.
class Marco : public soluc::VistaFixture {
 protected:
  void SetUp() override {
    VistaFixture::SetUp();
    SolucionCargada = 1;
    HayErrores = 0;
    // The hook reads respuesta_ when it is called, not here, so a test may set the answer after
    // Abrir. Both hooks capture this fixture, which is why TearDown has to clear them.
    VerCambiosMano = [this](TVerCambios&) { return respuesta_; };
    TMarcoSoluc::GenerarModo = [this](const char* modo) { modos_.push_back(modo); };
  }
  void TearDown() override {
    // The frame goes first, while the hooks and the fixture's data that it works on still exist.
    marco_.reset();
    VerCambiosMano = nullptr;
    TMarcoSoluc::GenerarModo = nullptr;
    VistaFixture::TearDown();
  }
  // A frame on teacher P1's timetable, shown and painted.
  void Abrir() {
    marco_ = std::make_unique<TMarcoSoluc>();
    marco_->resize(900, 600);
    marco_->show();
    // Lets the show and resize events arrive before the repaint, since En computes its points from
    // the grid's geometry.
    QApplication::processEvents();
    marco_->DrawGridProf->Repaint();
  }
  plat::RejillaDibujo& G() { return *marco_->DrawGridProf; }
  // Gives a viewport point a few pixels inside the cell of day d and period h, both counted from
  // 0. Column 0 holds the captions, hence d + 1. PosPixel has two entries per period, hence 2 * h:
  // period 4 reads entry 8. OrigenPixel is subtracted and the height of the header row added to
  // get from those positions to the viewport.
  QPoint En(int d, int h) {
    const int x = G().CellRect(d + 1, 1).Left + 5;
    const int y = G().RowHeights(0) + PosPixel[0][2 * h] - OrigenPixel + 6;
    return {x, y};
  }
  // One press, one move and one release, all sent to the viewport because En's points are relative
  // to it. With equal start and end cells this is a plain click that still passes through the drag
  // handlers.
  void Arrastrar(int d1, int h1, int d2, int h2) {
    QWidget* v = G().viewport();
    QTest::mousePress(v, Qt::LeftButton, {}, En(d1, h1));
    QTest::mouseMove(v, En(d2, h2));
    QTest::mouseRelease(v, Qt::LeftButton, {}, En(d2, h2));
    QApplication::processEvents();
  }

  std::unique_ptr<TMarcoSoluc> marco_;
  // What the stubbed VerCambiosMano returns. The tests use 2 to refuse the move and 6 to accept it
  // and have the displaced sessions placed again.
  int respuesta_ = 0;
  std::vector<std::string> modos_;
};

TEST_F(Marco, OpensOnTheFirstTeacher) {
  Abrir();
  EXPECT_EQ(marco_->TipoHorario(), HORARIO_PROF);
  EXPECT_EQ(marco_->Entidades(), Profes);
  EXPECT_EQ(marco_->EntidadActual(), 0);
  EXPECT_EQ(marco_->PestanaActiva(), "TabProfe");
  // One column per day plus the caption column.
  EXPECT_EQ(G().ColCount(), NumDias + 1);
  // Two time frameworks off: no framework boxes.
  EXPECT_FALSE(marco_->CBVerMarco0Prof->isVisible());
}

TEST_F(Marco, ARefusedDragLeavesTheSolutionAsItWas) {
  const int32_t len = SesionDe(1), ing = SesionDe(3);
  Colocar(1, 0, 0, 0);  // LEN G2 P1
  Colocar(3, 0, 1, 0);  // ING G2 P3, in LEN's way on Tuesday
  Abrir();
  // LEN and ING share group G2, so dropping LEN on ING's period is a conflict and the answer
  // decides the outcome.
  respuesta_ = 2;
  Arrastrar(0, 0, 1, 0);
  EXPECT_EQ(Sesiones[len].Posicion, Hora(0, 0));
  EXPECT_EQ(Sesiones[ing].Posicion, Hora(1, 0));
  // A refused move must not leave an undo step either, or the next undo would act on a change that
  // never happened.
  EXPECT_EQ(HistoriaDeshacer->Posicion, 0);
  EXPECT_TRUE(modos_.empty());
  EXPECT_EQ(marco_->Arrastre.Estado, 0);
  SinChoques();
}

TEST_F(Marco, AnAcceptedDragIsRecordedForUndo) {
  const int32_t len = SesionDe(1);
  Colocar(1, 0, 0, 0);
  Abrir();
  // From Monday's first period to Thursday's fifth, which is empty, so nothing is displaced and
  // respuesta_ can stay at 0.
  Arrastrar(0, 0, 3, 4);
  EXPECT_EQ(Sesiones[len].Posicion, Hora(3, 4));
  EXPECT_EQ(HistoriaDeshacer->Posicion, 1);
  EXPECT_TRUE(ui_.botonDeshacer);
  SinChoques();
  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(Sesiones[len].Posicion, Hora(0, 0));
  SinChoques();
}

TEST_F(Marco, ResultSixHandsTheDisplacedSessionsToTheGenerator) {
  const int32_t len = SesionDe(1), ing = SesionDe(3);
  Colocar(1, 0, 0, 0);
  Colocar(3, 0, 1, 0);
  Abrir();
  respuesta_ = 6;
  Arrastrar(0, 0, 1, 0);
  EXPECT_EQ(Sesiones[len].Posicion, Hora(1, 0));
  // A position of -1 means unplaced: LEN has taken the period and ING is out of the timetable
  // until it is placed again.
  EXPECT_EQ(Sesiones[ing].Posicion, -1);
  ASSERT_EQ(modos_, (std::vector<std::string>{"PonerDesplazadas"}));
  // The mode's name does not say which sessions were displaced, so ING's index must also be in
  // SesionesDesplazadas; any place in the array will do.
  EXPECT_NE(std::find(std::begin(SesionesDesplazadas), std::end(SesionesDesplazadas), ing),
            std::end(SesionesDesplazadas));
  SinChoques();
}

TEST_F(Marco, APressAndReleaseOnOneCellChangesNothingAndADoubleClickStartsNoDrag) {
  Colocar(1, 0, 0, 0);
  Abrir();
  Arrastrar(0, 0, 0, 0);
  EXPECT_EQ(HistoriaDeshacer->Posicion, 0);
  // The click changes no position but does make the cell's lesson the current one.
  EXPECT_EQ(SesionActual, SesionDe(1));
  // The double click opens the session editor on the cell's lesson.
  int32_t editada = -1;
  // Has to be set up before the double click: editada is read as soon as mouseDClick returns, so
  // by then the action must have noted the session and closed the editor. If the editor never
  // opens, editada stays at -1 and the check fails.
  CuandoHaya([] { return FormEditarSesion1 && FormEditarSesion1->isVisible(); }, [&] {
    editada = FormEditarSesion1->SesionMostrada;
    FormEditarSesion1->BCerrar->click();
  });
  QTest::mouseDClick(G().viewport(), Qt::LeftButton, {}, En(0, 0));
  EXPECT_EQ(editada, SesionDe(1));
  EXPECT_EQ(marco_->Arrastre.Estado, 0);
}

TEST_F(Marco, TheNavigatorAndTheTabsChooseWhatIsShown) {
  Abrir();
  ASSERT_TRUE(marco_->SincronizarCon(1, "P3"));
  EXPECT_EQ(marco_->EntidadActual(), 2);
  EXPECT_FALSE(marco_->SincronizarCon(1, "NADIE"));
  marco_->PageControl->setCurrentWidget(marco_->TabGrupos);
  EXPECT_EQ(marco_->TipoHorario(), HORARIO_GRUPOS);
  // The overview lists every group, and its grid has one row more for the header.
  EXPECT_EQ(NumListaEntidades, NumGrupos);
  EXPECT_EQ(marco_->DrawGridGrupos->RowCount(), NumGrupos + 1);
  marco_->PageControl->setCurrentWidget(marco_->TabComent);
  EXPECT_EQ(marco_->TipoHorario(), HORARIO_GRUPOS);  // kept on a report tab
  EXPECT_EQ(marco_->PestanaActiva(), "TabComent");
}

TEST_F(Marco, ThePopupOffersOnlyCopyAndTheWizardWithoutASolution) {
  Colocar(1, 0, 0, 0);  // LEN G2 P1, on the cell chosen below
  Abrir();
  // An empty cell offers nothing to act on.
  QTest::mouseClick(G().viewport(), Qt::LeftButton, {}, En(2, 3));
  // Called directly instead of opening the menu. The items keep the state of the last call, so
  // each change of cell, flag or service below needs a new call before it is checked.
  marco_->PopupMenuSolPopup();
  EXPECT_FALSE(marco_->MCopiar->isEnabled());
  EXPECT_FALSE(marco_->MFijar->isEnabled());
  QTest::mouseClick(G().viewport(), Qt::LeftButton, {}, En(0, 0));
  SolucionCargada = 0;
  marco_->PopupMenuSolPopup();
  EXPECT_TRUE(marco_->MCopiar->isEnabled());
  // The wizard's item waits for the wizard.
  EXPECT_FALSE(marco_->MAsistenteMoverGenerar2->isEnabled());
  // The presence of an entry under this key is what enables the item; the stub itself does
  // nothing.
  Servicios.Lanzadores["AsistenteGenerar"] = [](TVentanaAnfitriona&, QObject*) { return 0; };
  marco_->PopupMenuSolPopup();
  EXPECT_TRUE(marco_->MAsistenteMoverGenerar2->isEnabled());
  // Servicios is global and this fixture's TearDown does not reset it, so the entry is removed
  // here. The two checks that follow still see the state from the last popup call, made without a
  // solution.
  Servicios.Lanzadores.clear();
  EXPECT_FALSE(marco_->MQuitar->isEnabled());
  EXPECT_FALSE(marco_->MFijar->isEnabled());
  SolucionCargada = 1;
  marco_->PopupMenuSolPopup();
  EXPECT_TRUE(marco_->MQuitar->isEnabled());
}

TEST_F(Marco, EachTabIsPaintedInTheColourOfItsKind) {
  Abrir();
  const QRgb colores[] = {qRgb(200, 255, 200), qRgb(200, 255, 255), qRgb(230, 200, 255),
                          qRgb(200, 255, 200), qRgb(200, 255, 255), qRgb(230, 200, 255),
                          qRgb(255, 230, 200), qRgb(200, 230, 255), qRgb(200, 255, 230),
                          qRgb(200, 200, 255)};
  QTabBar* barra = marco_->PageControl->tabBar();
  ASSERT_EQ(barra->count(), 10);
  const QImage img = barra->grab().toImage();
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(ColorPestanaSoluc(i).rgb(), colores[i]) << i;
    // The sample point lies near the tab's left edge at mid-height, away from the caption. A tab
    // that falls outside the grabbed image is checked through ColorPestanaSoluc alone.
    const QRect r = barra->tabRect(i).translated(0, 3);
    const QPoint p(r.left() + 3, r.center().y());
    if (!img.rect().contains(p)) continue;
    // The mask drops the alpha byte, so that red, green and blue alone are compared.
    EXPECT_EQ(img.pixel(p) & 0xffffff, colores[i] & 0xffffff) << i;
  }
  // The single tabs share their header panel's colour.
  EXPECT_EQ(marco_->Panel4->palette().color(QPalette::Window), ColorPestanaSoluc(0));
  EXPECT_EQ(marco_->Panel5->palette().color(QPalette::Window), ColorPestanaSoluc(1));
  EXPECT_EQ(marco_->Panel2->palette().color(QPalette::Window), ColorPestanaSoluc(2));
}

// ---------------------------------------------------------------- ten frames

class Marcos : public edicion::EscuelaEdicion {
 protected:
  // The program folder and the frame factory are set before the main window is built, and the data
  // module comes before the window. If the window cannot be created, the assertion ends SetUp here
  // and the test body is skipped, but TearDown still runs.
  void SetUp() override {
    DirPrograma = prog_.ruta();
    Servicios = TServiciosMain{};
    Servicios.CrearMarcoSoluc = CrearMarcoSoluc;
    dm_ = std::make_unique<TDataMod>(prog_.ruta());
    v_ = std::make_unique<TMainForm>();
    ASSERT_TRUE(v_->Creado());
    EscuelaEdicion::SetUp();
    TodosLosModelosPorDefecto();
    DatosCargados = SolucionCargada = 1;
  }
  // Undoes SetUp with the window destroyed before the data module, and resets the globals so that
  // the next test starts without services or loaded data.
  void TearDown() override {
    v_.reset();
    dm_.reset();
    Servicios = TServiciosMain{};
    DatosCargados = 0;
    EscuelaEdicion::TearDown();
    DirPrograma.clear();
  }
  // Declared before dm_ and v_, so the folder is removed after both, members being destroyed in
  // reverse order.
  TempDir prog_;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
};

TEST_F(Marcos, TenFramesTheFirstDockedTheOthersFloatingEachOnItsOwnTimetable) {
  for (int i = 0; i < MaxMarcosSoluc; ++i) v_->NuevoMarcoSoluciones();
  QApplication::processEvents();
  for (int i = 0; i < MaxMarcosSoluc; ++i) {
    auto* m = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[i]);
    ASSERT_NE(m, nullptr) << i;
    EXPECT_EQ(m->Tag, i);
    // Slot 0 is embedded in the main window's PanelSol; the others are top-level windows.
    EXPECT_EQ(m->isWindow(), i > 0) << i;
  }
  EXPECT_EQ(ListaMarcoSoluc[0]->parentWidget(), v_->PanelSol);
  // An eleventh frame finds no slot.
  TMarcoSolucBase* ultimo = MarcoSoluc;
  // With every slot taken the call must also leave MarcoSoluc on the last frame made.
  v_->NuevoMarcoSoluciones();
  EXPECT_EQ(MarcoSoluc, ultimo);

  // Each frame follows its own teacher.
  const char* profes[] = {"P1", "P2", "P3"};
  for (int i = 0; i < MaxMarcosSoluc; ++i)
    ASSERT_TRUE(ListaMarcoSoluc[i]->SincronizarCon(1, profes[i % 3]));
  // Checked in a second loop, after all the frames have been set: if they shared their state,
  // every one would now show P1, the teacher given to frame 9.
  for (int i = 0; i < MaxMarcosSoluc; ++i)
    EXPECT_EQ(ListaMarcoSoluc[i]->EntidadActual(), i % 3) << i;

  // Closing frame 3 frees its slot only; the next frame takes it.
  ListaMarcoSoluc[3]->close();
  QApplication::processEvents();
  // processEvents alone does not carry out deferred deletions, so they are forced here; the slot
  // is expected to be empty once the closed frame is destroyed.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ListaMarcoSoluc[3], nullptr);
  EXPECT_EQ(v_->MarcoSolucUsado[3], 0);
  EXPECT_NE(ListaMarcoSoluc[4], nullptr);
  v_->NuevoMarcoSoluciones();
  ASSERT_NE(ListaMarcoSoluc[3], nullptr);
  EXPECT_EQ(ListaMarcoSoluc[3]->Tag, 3);
  EXPECT_EQ(MarcoSoluc, ListaMarcoSoluc[3]);
}

TEST_F(Marcos, ActivationGivesTheMainWindowTheSolutionToolBarAndMenus) {
  v_->NuevoMarcoSoluciones();
  auto* m = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
  ASSERT_NE(m, nullptr);
  // The panels are put in the opposite state first, so that the checks below depend on
  // FormActivate. They use isHidden, which reads the panel's own flag, because isVisible would
  // also depend on the main window being on screen.
  v_->PanelSBDatos->show();
  v_->PanelSBSoluc->hide();
  m->FormActivate();
  EXPECT_EQ(MarcoSoluc, m);
  EXPECT_TRUE(v_->PanelSBDatos->isHidden());
  EXPECT_FALSE(v_->PanelSBSoluc->isHidden());
  EXPECT_FALSE(v_->PanelSBGuardar->isHidden());
  EXPECT_EQ(v_->MenuActual(), v_->MenuDatos);
  auto* editar = v_->MenuDatos->findChild<QMenu*>(QStringLiteral("MEditar"));
  ASSERT_NE(editar, nullptr);
  // Greyed in its place: the menus after it do not move.
  EXPECT_TRUE(editar->menuAction()->isVisible());
  EXPECT_FALSE(editar->menuAction()->isEnabled());
  auto* mover = v_->MenuDatos->findChild<QMenu*>(QStringLiteral("MMover"));
  ASSERT_NE(mover, nullptr);
  EXPECT_TRUE(mover->menuAction()->isEnabled());
}

TEST_F(Marcos, TheDockedFrameIsActivatedWhenTheFocusComesIntoIt) {
  v_->NuevoMarcoSoluciones();
  auto* m = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
  ASSERT_NE(m, nullptr);
  ASSERT_FALSE(m->isWindow());
  // Without a name findChild returns some descendant; any widget inside the frame serves.
  auto* dentro = m->findChild<QWidget*>();
  ASSERT_NE(dentro, nullptr);
  // Cleared so that a frame found here later must come from an activation. The focus signal is
  // emitted by hand, which makes the test independent of where the real focus is.
  MarcoSoluc = nullptr;
  v_->PanelSBDatos->show();
  v_->PanelSBSoluc->hide();
  // The focus moving inside the frame is no activation.
  emit qApp->focusChanged(m, dentro);
  EXPECT_EQ(MarcoSoluc, nullptr);
  // Coming from outside it is.
  emit qApp->focusChanged(v_.get(), dentro);
  EXPECT_EQ(MarcoSoluc, m);
  EXPECT_TRUE(v_->PanelSBDatos->isHidden());
  EXPECT_FALSE(v_->PanelSBSoluc->isHidden());
}

TEST_F(Marcos, TheCommentsTabHidesEditAndCopyAndDisablesPrinting) {
  v_->NuevoMarcoSoluciones();
  // An empty print service, installed before the commands are updated, because printing is
  // expected to be enabled on every tab but the comments.
  Servicios.Imprimir = [](TVentanaAnfitriona&, int) {};
  v_->HabilitarComandos();
  auto* m = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
  ASSERT_NE(m, nullptr);
  m->FormActivate();
  const char* solucion[] = {"SpeedButtonQuitar", "SpeedButtonPoner", "SpeedButtonFijar",
                            "SpeedButtonfijartodo", "SpeedButtonFijarhorario", "SpeedButtonMarcar",
                            "SpeedButtonMarcartodo", "SpeedButtonPermutar",
                            "SpeedButtonIntercambiar", "SpeedButtonConfCelda",
                            "SpeedButtonCopiaClip"};
  // A missing button is reported as a failure and counts as not visible, which avoids following a
  // null pointer.
  auto visible = [&](const char* n) {
    QToolButton* b = v_->Boton(n);
    EXPECT_NE(b, nullptr) << n;
    return b && !b->isHidden();
  };
  struct Caso {
    QWidget* tab;
    bool horario, comentarios;
  };
  // TabColocadas is neither a timetable nor the comments: it loses the solution buttons but keeps
  // edit, copy and print. The comments tab comes twice, reached from a timetable and from a
  // report, and a different kind of tab follows each time to show that the buttons return.
  const Caso casos[] = {{m->TabProfe, true, false},  {m->TabComent, false, true},
                        {m->TabGrupos, true, false}, {m->TabColocadas, false, false},
                        {m->TabComent, false, true}, {m->TabAula, true, false}};
  for (const Caso& c : casos) {
    m->PageControl->setCurrentWidget(c.tab);
    const std::string tab = c.tab->objectName().toStdString();
    for (const char* n : solucion) EXPECT_EQ(visible(n), c.horario) << n << " on " << tab;
    EXPECT_EQ(visible("SpeedButtonEditar"), !c.comentarios) << tab;
    EXPECT_EQ(visible("SpeedButtonCopiar"), !c.comentarios) << tab;
    EXPECT_EQ(v_->Item("MImprimir")->isEnabled(), !c.comentarios) << tab;
    EXPECT_EQ(v_->Boton("SpeedButton9")->isEnabled(), !c.comentarios) << tab;
  }
}

TEST_F(Marcos, ARefreshShowsTheFiguresOfTheDockedFrameWhenNoFloatingOneIsActive) {
  v_->NuevoMarcoSoluciones();
  v_->NuevoMarcoSoluciones();
  auto* docked = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
  auto* flotante = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[1]);
  ASSERT_TRUE(docked && flotante);
  ASSERT_TRUE(docked->SincronizarCon(1, "P1"));
  ASSERT_TRUE(flotante->SincronizarCon(1, "P3"));
  EXPECT_EQ(docked->MarcoActivo(), docked);
  EXPECT_EQ(flotante->MarcoActivo(), flotante->isActiveWindow() ? flotante : docked);
  // Whether the floating window becomes active depends on the display. If it is active it shows
  // its own figures, and the rest of the test does not apply.
  if (flotante->isActiveWindow()) return;
  // The floating frame refreshes: the figures are the docked frame's teacher.
  docked->Cifras.clear();
  // Both texts are emptied so that what is found afterwards was written by this refresh. The
  // floating frame is on P3, yet both must hold the figures of P1.
  flotante->Cifras.clear();
  flotante->Refrescar();
  EXPECT_EQ(docked->Cifras, TextoCifras(HORARIO_PROF, Profes, 0));
  EXPECT_EQ(flotante->Cifras, docked->Cifras);
  // With the docked frame on a report tab there are no figures.
  docked->PageControl->setCurrentWidget(docked->TabComent);
  // Cleared after the tab change, which might itself have written figures.
  docked->Cifras.clear();
  flotante->Cifras.clear();
  flotante->Refrescar();
  EXPECT_TRUE(flotante->Cifras.empty());
  // A frame outside the slots refreshes itself.
  TMarcoSoluc suelto;
  EXPECT_EQ(suelto.MarcoActivo(), &suelto);
}

}  // namespace
