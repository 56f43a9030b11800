// The printed timetables through the Qt engine (PDFs read back with
// poppler's pdfinfo and pdftotext), the print set-up dialog with its
// page-header editor, and the print command from dialog to preview.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <array>
#include <cstdio>
#include <regex>
#include <string>

#include "model/Colocar.h"
#include "platform/qt/ControlTamano.h"
#include "platform/qt/Informes.h"
#include "platform/qt/RejillaDibujo.h"
#include "printing/Horarios.h"
#include "printing/SelecImp.h"
#include "printing/qt/SelecImprimir.h"
#include "tests/printing/EntornoQt.h"
#include "tests/printing/EscuelaImpresion.h"
#include "tests/Pdf.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_impresion_qt {

using namespace escuela_impresion;

namespace {

// Registering at namespace scope runs before main, which matters because GoogleTest takes global
// environments only before RUN_ALL_TESTS. GoogleTest owns the object from then on, so nothing here
// may delete it; the variable exists just for its initialiser.
[[maybe_unused]] auto* const entorno =
    ::testing::AddGlobalTestEnvironment(new EntornoQt("test_printing_qt"));

using namespace pdf;

// Puts the Qt report engine under the school data of the base fixture. Both engine hooks start at
// null, so a test that expects a preview has to set its own.
class ImpresionQt : public EscuelaImpresion {
 protected:
  void SetUp() override {
    EscuelaImpresion::SetUp();
    // The address of the engine that the installer returns is kept as a borrowed pointer and never
    // deleted here. The hooks are cleared because the lambdas the tests put in them hold
    // references to locals of the test body, which are dead once that test ends.
    motor_ = &plat::InstalarInformesQt();
    motor_->AlAbrirVista = nullptr;
    motor_->ElegirImpresora = nullptr;
  }
  void TearDown() override {
    // The engine and the dialog hook go before the base fixture takes its data down.
    // AlMostrarSelecImprimir is a global, and the lambda in it may refer to locals of the test
    // that has just finished.
    plat::informe::InstalarMotorInformes(nullptr);
    AlMostrarSelecImprimir = nullptr;
    EscuelaImpresion::TearDown();
  }
  plat::TMotorInformesQt* motor_ = nullptr;
};

}  // namespace

// Exports with an empty list, which leaves none of the three teachers out, and reads the file back
// through poppler, so what is checked is the finished PDF and not the engine's own state.
TEST_F(ImpresionQt, TeachersPdfHoldsTheirNamesAndSubjectsInTheirCells) {
  const auto pdf = dir_ / "profes.pdf";
  ASSERT_TRUE(ExportarHorarioPdf(HORARIO_PROF, "", pdf.string()))
      << motor_->UltimoError().toStdString();
  const InfoPdf info = LeerInfo(pdf);
  // Three teachers take two pages here, while the two of the list test below fit on one: a sheet
  // holds two timetables with the model as the fixture leaves it.
  EXPECT_EQ(info.paginas, 2);
  EXPECT_NEAR(info.ancho, Puntos(210), 0.5);
  EXPECT_NEAR(info.alto, Puntos(297), 0.5);
  // The expressions below allow nothing but blanks between the words. A match therefore shows that
  // the hour and the lesson stand on one line of text, in that order, and that the cells between
  // them are empty.
  const std::string t = Texto(pdf);
  for (const char* s : {"Ana Pérez", "Luis Gómez", "Eva Ruiz", "HORARIO - PROFESOR", "IES Prueba"})
    EXPECT_NE(t.find(s), std::string::npos) << s;
  // ANA's first hour on Monday, then her Thursday first hour in its column.
  EXPECT_TRUE(std::regex_search(t, std::regex("00:00-01:00 +MAT +1A +MAT +1B"))) << t;
  // FIS on Wednesday's second hour: two empty days before it.
  EXPECT_TRUE(std::regex_search(t, std::regex("01:00-02:00 +FIS +1B"))) << t;
  // LUIS's free text in his Wednesday fourth hour.
  EXPECT_TRUE(std::regex_search(t, std::regex("03:00-04:00 +Guardia"))) << t;
}

// The list is passed with a comma before and after each abbreviation. The checks look both for the
// names that must be there and for the one that must not, since a filter that let everybody
// through would pass the first kind alone.
TEST_F(ImpresionQt, AListOfAbbreviationsHoldsExactlyThoseTimetables) {
  const auto pdf = dir_ / "lista.pdf";
  ASSERT_TRUE(ExportarHorarioPdf(HORARIO_PROF, ",LUIS,EVA,", pdf.string()));
  EXPECT_EQ(LeerInfo(pdf).paginas, 1);
  const std::string t = Texto(pdf);
  EXPECT_NE(t.find("Luis Gómez"), std::string::npos);
  EXPECT_NE(t.find("Eva Ruiz"), std::string::npos);
  EXPECT_EQ(t.find("Ana Pérez"), std::string::npos);
  // The first and the last position differ as soon as the word is printed twice.
  EXPECT_EQ(t.find("Ciencias"), t.rfind("Ciencias"));  // EVA's department line only

  const auto grupos = dir_ / "grupos.pdf";
  // This is a reference to the model in use, so the changes below count for the next export
  // without any saving step. Width 297 and height 210 make the sheet landscape, and UnoPorHoja
  // puts each of the two groups on a page of its own, hence the two pages expected.
  TModeloCelda& m = *ModeloEnUso(HORARIO_GRUPO);
  m.AnchoPapel = 297;
  m.AltoPapel = 210;
  m.UnoPorHoja = 1;
  ASSERT_TRUE(ExportarHorarioPdf(HORARIO_GRUPO, ",1A,1C,", grupos.string()));
  const InfoPdf info = LeerInfo(grupos);
  EXPECT_EQ(info.paginas, 2);
  EXPECT_NEAR(info.ancho, Puntos(297), 0.5);
  EXPECT_NEAR(info.alto, Puntos(210), 0.5);
  const std::string g = Texto(grupos);
  EXPECT_NE(g.find("M - ESO - 1 - A"), std::string::npos);
  EXPECT_NE(g.find("M - ESO - 1 - C"), std::string::npos);
  EXPECT_EQ(g.find("M - ESO - 1 - B"), std::string::npos);
}

TEST_F(ImpresionQt, AnExportThatCannotBeWrittenReportsIt) {
  // The folders on this path do not exist under the test's directory. The failure comes back as a
  // false result and not as an exception.
  EXPECT_FALSE(ExportarHorarioPdf(HORARIO_PROF, "", (dir_ / "no/existe/x.pdf").string()));
  // A list that matches nothing gives no page and no file.
  EXPECT_FALSE(ExportarHorarioPdf(HORARIO_PROF, ",NADIE,", (dir_ / "vacio.pdf").string()));
}

// ---- the print set-up dialog ---------------------------------------------------------

namespace {

// The type and the tab always get the same value here. LUIS is the current timetable, which counts
// only when the dialog is asked for the current one alone; the last test of the file replaces him
// with a teacher without lessons.
TMarcoImpresion MarcoDe(int tipo) {
  TMarcoImpresion m;
  m.TipoHorario = m.Pestana = tipo;
  m.AbrevActual = "LUIS";
  return m;
}

}  // namespace

// Builds the dialog directly, without the print command around it, so that a test can call its
// handlers one at a time and look at the model between them. The tests of the whole command use
// ImprimirHorario or ImprimirHorarios and the AlMostrarSelecImprimir hook instead.
class SelecImprimir : public ImpresionQt {
 protected:
  // The dialog is created but not shown. Qt reports every child of an unshown window as not
  // visible, so the tests ask isHidden(), which tells whether the control itself was hidden. What
  // the dialog shows comes from the model, so a test that needs other starting values must change
  // the model before this call.
  std::unique_ptr<TFormSelecImprimir> Dialogo(int tipo = HORARIO_PROF) {
    return std::make_unique<TFormSelecImprimir>(MarcoDe(tipo));
  }
  // Searches by element number, which is not the slot index: the date is number 15 but sits in
  // slot 11, and the name is number 7 in slot 6. Empty and hidden slots are skipped, so null means
  // that the element is not on the page, as after a deletion.
  static TEtiquetaElemento* Elemento(TFormSelecImprimir& d, int numero) {
    for (auto* l : d.ElementosPagina)
      if (l && !l->isHidden() && l->Numero == numero) return l;
    return nullptr;
  }
};

TEST_F(SelecImprimir, PaperRowsFillWidthAndHeightByOrientation) {
  auto d = Dialogo();
  EXPECT_EQ(d->CBTamPapel->count(), NumTamPapel);
  EXPECT_EQ(d->CBTamPapel->currentIndex(), 7);
  EXPECT_EQ(d->EditAncho->text(), "210");
  // Row 7 comes three times in a row to show that going to landscape and back restores 210 x 297
  // and does not swap once too often. Row 40 is wider than high when upright, 279 x 216, and
  // landscape makes it 216 x 279: the orientation swaps the row's own sides and does not sort them
  // by length.
  const struct {
    int fila;
    bool apaisado;
    const char *ancho, *alto;
  } casos[] = {{7, false, "210", "297"}, {7, true, "297", "210"}, {7, false, "210", "297"},
               {40, false, "279", "216"}, {40, true, "216", "279"}, {0, false, "210", "210"},
               {35, false, "28", "40"}};
  for (const auto& c : casos) {
    // In the first case row 7 is already the current one, so Qt sends no change signal for it. The
    // click on the orientation still sends its own, even when that button is already checked.
    d->CBTamPapel->setCurrentIndex(c.fila);
    (c.apaisado ? d->RBApaisado : d->RBVertical)->click();
    EXPECT_EQ(d->EditAncho->text(), c.ancho) << c.fila;
    EXPECT_EQ(d->EditAlto->text(), c.alto) << c.fila;
  }
  // Typed sizes are what the model keeps.
  d->CBTamPapel->setCurrentIndex(0);
  // Row and orientation are set before the typing because both rewrite the two size fields and
  // would wipe out the typed values.
  d->RBVertical->click();
  d->EditAncho->setText("250");
  d->EditAlto->setText("300,5");
  ASSERT_TRUE(d->GuardarModeloPagina());
  const TModeloCelda& m = *ModeloEnUso(HORARIO_PROF);
  EXPECT_EQ(m.IndicePapel, 0);
  EXPECT_FLOAT_EQ(m.AnchoPapel, 250);
  EXPECT_FLOAT_EQ(m.AltoPapel, 300.5f);
}

// Draft wins over colour: with both boxes ticked nothing of the colour may remain in the model.
TEST_F(SelecImprimir, DraftWithColourClearsEveryColourBit) {
  auto d = Dialogo();
  d->CBBorrador->setChecked(true);
  d->CBColor->setChecked(true);
  ASSERT_TRUE(d->GuardarModeloPagina());
  EXPECT_EQ(ModeloEnUso(HORARIO_PROF)->BitsColor, 0);
  // The colour box is still ticked, so taking draft away is enough to bring the value 2 back at
  // the next save.
  d->CBBorrador->setChecked(false);
  ASSERT_TRUE(d->GuardarModeloPagina());
  EXPECT_EQ(ModeloEnUso(HORARIO_PROF)->BitsColor, 2);
}

TEST_F(SelecImprimir, MarginsReadWithADecimalCommaAndRefuseText) {
  auto d = Dialogo();
  d->EditMargenIzq->setText("7,5");
  ASSERT_TRUE(d->GuardarModeloPagina());
  TModeloCelda& m = *ModeloEnUso(HORARIO_PROF);
  EXPECT_FLOAT_EQ(m.MargenIzq, 7.5f);
  // A valid 3 goes into the left margin beside the bad lower one. A save that stored field by
  // field would leave 3 in the model in place of the 7.5 from the first save.
  d->EditMargenInf->setText("abc");
  d->EditMargenIzq->setText("3");
  d->CBLineas->setChecked(false);
  EXPECT_FALSE(d->GuardarModeloPagina());
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_NE(ui_.mensajes[0].texto.find("abc"), std::string::npos);
  // No number is stored while one is bad; the flags are.
  EXPECT_FLOAT_EQ(m.MargenIzq, 7.5f);
  EXPECT_FLOAT_EQ(m.MargenInf, 10);
  EXPECT_EQ(m.DibujarLineas, 0);
}

TEST_F(SelecImprimir, ControlsShownByTab) {
  {
    auto d = Dialogo(HORARIO_PROFES);
    for (QWidget* w : std::initializer_list<QWidget*>{d->CBComentarios, d->CBListaProf, d->CBHorActual,
                                                      d->CBUnoSolo, d->CBAjustarCeldas})
      EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_FALSE(d->EdDepart->isHidden());
    // Hidden boxes keep the model's values through the write-back.
    ModeloEnUso(HORARIO_PROFES)->UnoPorHoja = 1;
    // A second dialog is needed because the first was built before UnoPorHoja became 1. This one
    // loads the 1 into its hidden box, and saving has to write it back unchanged.
    auto e = Dialogo(HORARIO_PROFES);
    ASSERT_TRUE(e->GuardarModeloPagina());
    EXPECT_EQ(ModeloEnUso(HORARIO_PROFES)->UnoPorHoja, 1);
  }
  {
    auto d = Dialogo(HORARIO_GRUPO);
    EXPECT_TRUE(d->EdDepart->isHidden());
    EXPECT_FALSE(d->CBAjustarCeldas->isHidden());
  }
  // UsarMarcos is a global: it has to be set before the dialog is built, and it goes back to 0 at
  // the end so that later tests do not inherit it. The check between is an EXPECT, which does not
  // leave the test early, so the reset is always reached.
  UsarMarcos = 1;
  auto d = Dialogo(HORARIO_AULA);
  EXPECT_TRUE(d->CBAjustarCeldas->isHidden());
  UsarMarcos = 0;
}

TEST_F(SelecImprimir, DefaultsThenOkKeepThePaperTheFieldsShow) {
  TModeloCelda& m = *ModeloEnUso(HORARIO_PROF);
  auto d = Dialogo();
  d->BBorrarClick();  // nothing chosen: nothing deleted
  // These two fields are typed before the defaults are asked for and must survive them. The header
  // height and the code in slot 15, changed in the model just below, must on the contrary be
  // thrown away.
  d->EditMargenSup->setText("15");
  d->EditColumnas->setText("2");
  m.AltoCabecera = 200;
  plat::CopiarCampo(m.CodigosPagina[15], "Tit");
  d->BDefectoClick();
  d->BOKClick();
  EXPECT_EQ(m.AltoCabecera, 80);
  EXPECT_EQ(m.AnchoCabecera, 700);
  EXPECT_STREQ(m.CodigosPagina[15], ".");
  EXPECT_STREQ(m.CodigosPagina[6], "Nom");
  // The model keeps left, top, right and bottom. The name element is 300 wide and 18 high at (270,
  // 40), which gives 270 + 300 = 570 and 40 + 18 = 58.
  EXPECT_EQ(m.RectPagina[6], (TRectangulo{270, 40, 570, 58}));
  EXPECT_FLOAT_EQ(m.MargenSup, 15);
  EXPECT_EQ(m.Columnas, 2);
  EXPECT_EQ(m.TablaEntidades, TABLA_PROFES);
}

TEST_F(SelecImprimir, AFontChangeIsKeptWithoutOk) {
  // The hook stands in for the font chooser, which would wait for a user. It changes a copy of the
  // font it is given and returns that. Being static, it outlives the dialog and has to be set back
  // to null afterwards.
  TFormSelecImprimir::ElegirFuente = [](const TFuente& f, QWidget*) {
    TFuente r = f;
    r.Nombre = "Liberation Serif";
    r.Tamano = 14;
    return r;
  };
  {
    auto d = Dialogo();
    d->EditMargenDer->setText("20");
    // No OK follows. The dialog is destroyed at the end of the block, and by then both the new
    // font and the right margin typed before the click must be in the model.
    d->BFuenteFila0->click();
  }
  TFormSelecImprimir::ElegirFuente = nullptr;
  const TModeloCelda& m = *ModeloEnUso(HORARIO_PROF);
  EXPECT_EQ(FuentesDe(m)[FUENTE_FILA0].Nombre, "Liberation Serif");
  EXPECT_EQ(FuentesDe(m)[FUENTE_FILA0].Tamano, 14);
  EXPECT_FLOAT_EQ(m.MargenDer, 20);
}

TEST_F(SelecImprimir, HeaderPreviewShowsTheSampleTexts) {
  auto d = Dialogo();
  EXPECT_EQ(d->PanelCelda->width(), 700);
  EXPECT_EQ(d->PanelCelda->height(), 80);
  // The boxes here are x, y, width and height, unlike the model's rectangles, which hold the right
  // and bottom edges. Element 7 is thus 300 wide here and runs from 270 to 570 in the model.
  const struct {
    int numero;
    const char* texto;
    QRect caja;
  } casos[] = {{1, "Morbelan", {70, 0, 100, 18}},     {2, "IES Prueba", {190, 0, 300, 18}},
               {3, "HORARIO - PROFESOR", {70, 20, 150, 18}}, {4, "Pag: --", {270, 20, 80, 18}},
               {5, "Nº: --", {70, 40, 50, 18}},       {6, "Abrev", {130, 40, 60, 18}},
               {7, "Nombre PROFESOR", {270, 40, 300, 18}}, {9, "Departamento:", {70, 60, 200, 18}},
               {11, "Logo1", {0, 0, 65, 75}},          {15, "Fecha", {360, 20, 140, 18}}};
  for (const auto& c : casos) {
    TEtiquetaElemento* l = Elemento(*d, c.numero);
    ASSERT_NE(l, nullptr) << c.numero;
    EXPECT_EQ(l->text().toStdString(), c.texto);
    EXPECT_EQ(l->geometry(), c.caja) << c.numero;
  }
  EXPECT_TRUE(Elemento(*d, 11)->autoFillBackground());
  EXPECT_FALSE(d->BTNCG->isEnabled());
  EXPECT_TRUE(d->BDepartamento->isEnabled());
}

TEST_F(SelecImprimir, OverviewTabSamplesAndDisabledButtons) {
  // The code is put in before the dialog is built, so that its label is there to look at. On an
  // overview the number element exists but shows no text, where a single timetable shows "Nº: --".
  plat::CopiarCampo(ModeloEnUso(HORARIO_PROFES)->CodigosPagina[4], "Num");
  auto d = Dialogo(HORARIO_PROFES);
  ASSERT_NE(Elemento(*d, 3), nullptr);
  EXPECT_EQ(Elemento(*d, 3)->text().toStdString(), "HORARIO x PROFESOR");
  ASSERT_NE(Elemento(*d, 5), nullptr);
  EXPECT_TRUE(Elemento(*d, 5)->text().isEmpty());
  for (QPushButton* b : {d->BNumero, d->BNombre, d->BTNCG, d->BAbrev, d->BDepartamento, d->BTutor,
                         d->BFuenteListados})
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_TRUE(d->BTitulo->isEnabled());
}

TEST_F(SelecImprimir, AddingATitlePlacesItWhereClicked) {
  auto d = Dialogo();
  // Placing takes two steps. The button only reserves a slot, whose label stays hidden, and the
  // next click on the panel puts it there and shows it.
  d->BTitulo->click();
  EXPECT_EQ(d->ElementoPendiente, 7);  // the first slot the defaults leave free
  EXPECT_TRUE(d->ElementosPagina[7]->isHidden());
  // The handler is called directly, with the panel as the thing clicked and the point in the
  // panel's own coordinates. It ends the placing: the reserved index goes back to -1, the button
  // comes up and the label is registered with the sizing control.
  d->SizeCtrl1MouseDown(d->PanelCelda, QPoint(120, 30));
  TEtiquetaElemento* l = d->ElementosPagina[7];
  EXPECT_FALSE(l->isHidden());
  EXPECT_EQ(l->pos(), QPoint(120, 30));
  EXPECT_EQ(l->text().toStdString(), "Título");
  EXPECT_EQ(d->ElementoPendiente, -1);
  EXPECT_FALSE(d->BTitulo->isChecked());
  EXPECT_TRUE(d->SizeCtrl1->Registered(l));
  d->BOKClick();
  const TModeloCelda& m = *ModeloEnUso(HORARIO_PROF);
  EXPECT_STREQ(m.CodigosPagina[7], "Tit");
  EXPECT_EQ(m.RectPagina[7].Izquierda, 120);
  EXPECT_EQ(m.RectPagina[7].Arriba, 30);
  // The right edge follows from the label's own width at the place where it was dropped, not from
  // a fixed size.
  EXPECT_EQ(m.RectPagina[7].Derecha, 120 + l->width());
}

TEST_F(SelecImprimir, WithEverySlotInUseAnElementButtonOnlyEndsPlacing) {
  TModeloCelda& m = *ModeloEnUso(HORARIO_PROF);
  // A slot is free when its code is ".", so any other code in each of them leaves no room. This
  // has to happen before the dialog is built.
  for (int j = 0; j < RanurasPagina; ++j) plat::CopiarCampo(m.CodigosPagina[j], "Fech");
  auto d = Dialogo();
  // With no slot to reserve, the index ends at -1, the same value as after a finished placing, so
  // a later click on the panel has nothing to put down.
  d->BTitulo->click();
  EXPECT_EQ(d->ElementoPendiente, -1);
  EXPECT_EQ(d->NumeroElementoActual, 0);
  EXPECT_EQ(d->PanelCelda->Marca, 1);
}

TEST_F(SelecImprimir, FixedElementsGoBackAndOthersSnapToTheGrid) {
  auto d = Dialogo();
  // "ZQV" dragged away returns to its place.
  TEtiquetaElemento* zqv = Elemento(*d, 1);
  // The calls follow the order in which the sizing control would report a drag: mouse down, change
  // of target, the move itself and its end. The first two make the label the current element,
  // which is the one that the end of the move corrects.
  d->SizeCtrl1MouseDown(zqv, QPoint(1, 1));
  d->SizeCtrl1TargetChange();
  zqv->move(300, 50);
  d->SizeCtrl1EndSizeMove(true);
  EXPECT_EQ(zqv->pos(), QPoint(70, 0));

  TEtiquetaElemento* fecha = Elemento(*d, 15);
  d->SizeCtrl1MouseDown(fecha, QPoint(1, 1));
  d->SizeCtrl1TargetChange();
  EXPECT_EQ(d->ElementosPagina[d->IndiceElementoActual], fecha);
  // Painting the panel is what hands the grid setting over to the sizing control. That is why the
  // test calls it here, and again after unticking the box further down.
  d->PanelCeldaPaint();
  EXPECT_EQ(d->SizeCtrl1->GridSize(), 5);
  // The last arrow key decides which way a position off the grid is rounded. With a grid of 5, x =
  // 12 goes up to 15 after Right and down to 10 after Left; y = 20 is on the grid already and
  // stays.
  d->SizeCtrl1KeyDown(plat::TeclaVirtual(Qt::Key_Right));
  fecha->move(12, 20);
  d->SizeCtrl1EndSizeMove(true);
  EXPECT_EQ(fecha->pos(), QPoint(15, 20));
  d->SizeCtrl1KeyDown(plat::TeclaVirtual(Qt::Key_Left));
  fecha->move(12, 20);
  d->SizeCtrl1EndSizeMove(true);
  EXPECT_EQ(fecha->pos(), QPoint(10, 20));
  // Pushed back inside the page area while snapping; left alone without it.
  fecha->move(-20, 20);
  // -20 is itself a multiple of 5, so rounding alone would leave it there. The move to 0 comes
  // from the limit of the page area.
  d->SizeCtrl1EndSizeMove(true);
  EXPECT_EQ(fecha->x(), 0);
  d->CBAjustarRejilla->setChecked(false);
  d->PanelCeldaPaint();
  fecha->move(-20, 20);
  d->SizeCtrl1EndSizeMove(true);
  EXPECT_EQ(fecha->x(), -20);
}

TEST_F(SelecImprimir, TheSizingControlMovesItsTargetWithTheKeys) {
  auto d = Dialogo();
  d->show();
  TEtiquetaElemento* fecha = Elemento(*d, 15);
  // The target and the grid are given to the control directly, without the dialog's handlers.
  d->SizeCtrl1->SetTarget(fecha);
  d->SizeCtrl1->SetGridSize(5);
  std::vector<int> teclas;
  int finales = 0;
  // Setting the two callbacks replaces those of the dialog, so its own snapping takes no part and
  // only the control's movement is measured.
  d->SizeCtrl1->OnKeyDown = [&](int k) { teclas.push_back(k); };
  d->SizeCtrl1->OnEndSizeMove = [&](plat::TSizeCtrl::TSCState) { ++finales; };
  // One grid step to the right takes x from 360 to 365. With Shift the same kind of step changes
  // the size instead: the height goes from 18 to 23.
  EXPECT_TRUE(d->SizeCtrl1->Tecla(Qt::Key_Right, Qt::NoModifier));
  EXPECT_EQ(fecha->pos(), QPoint(365, 20));
  EXPECT_TRUE(d->SizeCtrl1->Tecla(Qt::Key_Down, Qt::ShiftModifier));
  EXPECT_EQ(fecha->height(), 23);
  // The callback receives virtual key codes, 39 for Right and 40 for Down, not Qt's own values.
  // Each key counts as a complete move, hence the two ends.
  EXPECT_EQ(teclas, (std::vector<int>{39, 40}));
  EXPECT_EQ(finales, 2);
  d->SizeCtrl1->SetEnabled(false);
  EXPECT_FALSE(d->SizeCtrl1->Tecla(Qt::Key_Right, Qt::NoModifier));
  EXPECT_EQ(fecha->pos(), QPoint(365, 20));
}

TEST_F(SelecImprimir, DeletingAnElementClearsItsSlotAtOnce) {
  TModeloCelda& m = *ModeloEnUso(HORARIO_PROF);
  // A copy is taken because m refers to the live model. It serves to show that deleting a page
  // element leaves the codes of the timetable cell alone, although both sets live in the same
  // model.
  const std::string celda(m.CodigosCelda[0]);
  auto d = Dialogo();
  d->SizeCtrl1MouseDown(Elemento(*d, 15), QPoint(1, 1));
  d->SizeCtrl1TargetChange();
  // No OK follows here either: the slot has to be "." in the model straight after the click. The
  // date, number 15, occupies slot 11.
  d->BBorrarClick();
  EXPECT_EQ(Elemento(*d, 15), nullptr);
  EXPECT_STREQ(m.CodigosPagina[11], ".");
  EXPECT_EQ(std::string(m.CodigosCelda[0]), celda);
}

TEST_F(SelecImprimir, AnElementFontSizeNotInTheList) {
  auto d = Dialogo();
  d->SizeCtrl1MouseDown(Elemento(*d, 3), QPoint(1, 1));
  d->SizeCtrl1TargetChange();
  // The size is typed into the box and not picked from its list. It must reach the model at once,
  // in the font of slot 2, which is where element 3 sits.
  d->FontSizeCombo->setEditText("11");
  EXPECT_EQ(FuentesDe(*ModeloEnUso(HORARIO_PROF))[FuentePagina(2)].Tamano, 11);
}

// Typed as a user would: columns 2.9 are two columns and stop nothing, so
// a font chosen meanwhile is stored; a margin that is not a number keeps
// the dialog open on it after its message, and the print waits for it.
TEST_F(SelecImprimir, OkWithABadNumberStaysOpenAndDecimalColumnsAreCut) {
  TFormSelecImprimir::ElegirFuente = [](const TFuente& f, QWidget*) {
    TFuente r = f;
    r.Nombre = "Liberation Serif";
    return r;
  };
  TModeloCelda& m = *ModeloEnUso(HORARIO_PROF);
  // Copied by value before the dialog opens, since m is the live model and will hold the new
  // margins by the end.
  const float izquierdo = m.MargenIzq, superior = m.MargenSup;
  bool abierto_tras_ok = false, volvio_al_campo = false;
  // The starting value 99 cannot be mistaken for a result: if the hook never ran, the check for
  // zero messages would fail.
  std::size_t mensajes_tras_fuente = 99;
  // The hook runs inside ImprimirHorario, while the dialog is open. What it sees is noted in
  // locals and checked after the command has returned.
  AlMostrarSelecImprimir = [&](TFormSelecImprimir& d) {
    // Selecting everything first makes the typed text replace the old value instead of being added
    // to it.
    auto teclear = [](QLineEdit* e, const char* texto) {
      e->setFocus();
      QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(e, texto);
    };
    teclear(d.EditColumnas, "2.9");
    QTest::mouseClick(d.BFuenteFila0, Qt::LeftButton);
    mensajes_tras_fuente = ui_.mensajes.size();
    teclear(d.EditMargenSup, "12");
    teclear(d.EditMargenIzq, "abc");
    QTest::mouseClick(d.BOK, Qt::LeftButton);
    abierto_tras_ok = d.isVisible();
    // The whole bad text must be selected, not merely the field focused: the "7,5" typed next
    // relies on that to replace "abc".
    volvio_al_campo = d.focusWidget() == d.EditMargenIzq && d.EditMargenIzq->selectedText() == "abc";
    // The upper margin's 12 is a good number, yet it has to wait as well, because the left margin
    // beside it is bad.
    EXPECT_FLOAT_EQ(m.MargenSup, superior);  // nothing of the numbers stored yet
    EXPECT_FLOAT_EQ(m.MargenIzq, izquierdo);
    QTest::keyClicks(d.EditMargenIzq, "7,5");
    QTest::mouseClick(d.BOK, Qt::LeftButton);
  };
  // -1 means that no preview was opened, so it also tells that case apart from a preview without
  // pages.
  int paginas = -1;
  motor_->AlAbrirVista = [&](plat::TQRPreview& v) {
    paginas = v.NumPaginas();
    v.close();
  };
  ImprimirHorario(MarcoDe(HORARIO_PROF));
  TFormSelecImprimir::ElegirFuente = nullptr;
  EXPECT_EQ(mensajes_tras_fuente, 0u);
  EXPECT_EQ(FuentesDe(m)[FUENTE_FILA0].Nombre, "Liberation Serif");
  EXPECT_TRUE(abierto_tras_ok);
  EXPECT_TRUE(volvio_al_campo);
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_NE(ui_.mensajes[0].texto.find("'abc'"), std::string::npos);
  EXPECT_EQ(paginas, 1);
  EXPECT_EQ(m.Columnas, 2);
  EXPECT_FLOAT_EQ(m.MargenSup, 12);
  EXPECT_FLOAT_EQ(m.MargenIzq, 7.5f);
}

// A paper, margin or columns value that no sheet can have is refused like
// a text that is not a number: its message, the dialog still open on the
// field with the value kept to be mended, nothing of the page stored; left
// with Escape, nothing prints.
TEST_F(SelecImprimir, APaperValueNoSheetCanHaveIsRefusedInItsField) {
  TModeloCelda& m = *ModeloEnUso(HORARIO_PROF);
  // The field is held as a pointer to a member, so one table can name fields of a dialog that does
  // not exist yet; the hook applies it to the dialog it is given. The last case fills the sheet
  // exactly: 287 above and 10 below make the 297 of the height. The "0,5" columns are cut to 0,
  // which is no column.
  struct Caso {
    const char* nombre;
    QLineEdit* TFormSelecImprimir::*campo;
    const char* texto;
    const char* motivo;
  } casos[] = {
      {"NoWidth", &TFormSelecImprimir::EditAncho, "0", "el ancho del papel"},
      {"NegativeHeight", &TFormSelecImprimir::EditAlto, "-297", "el alto del papel"},
      {"HeightPastTheLargestSheet", &TFormSelecImprimir::EditAlto, "90000", "el alto del papel"},
      {"NoColumn", &TFormSelecImprimir::EditColumnas, "0,5", "columnas"},
      {"TooManyColumns", &TFormSelecImprimir::EditColumnas, "250", "columnas"},
      {"NegativeMargin", &TFormSelecImprimir::EditMargenInf, "-1", "negativo"},
      {"SideMarginsFillTheWidth", &TFormSelecImprimir::EditMargenIzq, "200", "izquierdo y derecho"},
      {"TopMarginFillsTheHeight", &TFormSelecImprimir::EditMargenSup, "287", "superior e inferior"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The list of messages lasts for the whole test, so it is emptied for each case to let the
    // count of one below hold.
    ui_.mensajes.clear();
    // A full copy of the model as it stood, to compare the sizes, margins and columns with
    // afterwards.
    const TModeloCelda antes = m;
    std::string visto;
    AlMostrarSelecImprimir = [&](TFormSelecImprimir& d) {
      QLineEdit* e = d.*c.campo;
      e->setFocus();
      QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(e, c.texto);
      // Return is pressed inside the field, so the refusal is also tried by way of the keyboard
      // and not only with a click on OK.
      QTest::keyClick(e, Qt::Key_Return);
      // Three facts go into one string, so a failure shows them together: whether the dialog is
      // open, whether the focus is in the field, and the text left in it.
      visto = std::string(d.isVisible() ? "abierto" : "cerrado") + "," +
              (d.focusWidget() == e ? "en su campo" : "fuera") + "," + e->text().toStdString();
      QTest::keyClick(&d, Qt::Key_Escape);
    };
    int paginas = -1;
    motor_->AlAbrirVista = [&](plat::TQRPreview& v) {
      paginas = v.NumPaginas();
      v.close();
    };
    ImprimirHorario(MarcoDe(HORARIO_PROF));
    EXPECT_EQ(paginas, -1);
    EXPECT_EQ(visto, std::string("abierto,en su campo,") + c.texto);
    ASSERT_EQ(ui_.mensajes.size(), 1u);
    EXPECT_NE(ui_.mensajes[0].texto.find(c.motivo), std::string::npos) << ui_.mensajes[0].texto;
    EXPECT_EQ(m.AnchoPapel, antes.AnchoPapel);
    EXPECT_EQ(m.AltoPapel, antes.AltoPapel);
    EXPECT_EQ(m.Columnas, antes.Columnas);
    EXPECT_EQ(m.MargenSup, antes.MargenSup);
    EXPECT_EQ(m.MargenIzq, antes.MargenIzq);
    EXPECT_EQ(m.MargenInf, antes.MargenInf);
    EXPECT_EQ(m.MargenDer, antes.MargenDer);
  }
}

// The label's caption in every language file carries the form's own
// number: it gives way to the model in use, never doubled ("Cell model: 1: 3").
TEST(SelecImprimirModelo, TheCaptionsNumberGivesWayToTheModelInUse) {
  // A number after the colon is replaced, and the blank before the French colon is kept. A caption
  // without a colon gets one, and one that ends in a colon uses its own. In "Modelo: A" what
  // follows the colon is not a number, so it stays and the model is added after it.
  const struct {
    const char* traducido;
    int modelo;
    const char* visto;
  } casos[] = {
      {"Modelo de celda", 1, "Modelo de celda: 1"},
      {"Modelo de celda", 4, "Modelo de celda: 4"},
      {"Cell model: 1", 3, "Cell model: 3"},
      {"Gelaxka eredua: 1", 2, "Gelaxka eredua: 2"},
      {"Mod\u00e8le de cellule : 1", 2, "Mod\u00e8le de cellule : 2"},
      {"Modelo de cela:", 1, "Modelo de cela: 1"},
      {"Modelo: A", 2, "Modelo: A: 2"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(TextoModeloCelda(QString::fromUtf8(c.traducido), c.modelo).toStdString(), c.visto) << c.traducido;
}

TEST_F(SelecImprimir, PrintCommandRunsFromDialogToPreview) {
  TModeloCelda& m = *ModeloEnUso(HORARIO_PROF);
  m.BitsColor = 1;
  int paginas = -1;
  std::string texto;
  AlMostrarSelecImprimir = [](TFormSelecImprimir& d) {
    EXPECT_NE(d.windowTitle().toStdString().find("Profesores"), std::string::npos);
    EXPECT_EQ(d.LModeloCelda->text().toStdString(), "Modelo de celda: 1");
    d.EdAbrevHorarios->setText("ANA,EVA");
    // Read with a decimal comma and cut, not rounded: 2,9 gives two columns.
    d.EditColumnas->setText("2,9");
    d.CBColor->setChecked(true);
    d.BOK->click();
  };
  motor_->AlAbrirVista = [&](plat::TQRPreview& v) {
    paginas = v.NumPaginas();
    v.close();
  };
  ImprimirHorario(MarcoDe(HORARIO_PROF));
  EXPECT_EQ(paginas, 1);
  EXPECT_EQ(m.Columnas, 2);
  EXPECT_EQ(ImpresionEnColor, 1);
  // The abbreviations were typed without outer commas and arrive framed, in the same form that the
  // export tests pass by hand.
  EXPECT_STREQ(ListaAbrevHorarios, ",ANA,EVA,");
  // Both globals must be null again once the command has returned, so that no later code reaches a
  // form of a finished print.
  EXPECT_EQ(FormHorario, nullptr);
  EXPECT_EQ(FormSelecImprimir, nullptr);

  // Closed without OK: nothing prints.
  paginas = -1;
  // The preview hook set above is still in place, so a preview opened by mistake would change
  // paginas from -1.
  AlMostrarSelecImprimir = [](TFormSelecImprimir& d) { d.reject(); };
  ImprimirHorario(MarcoDe(HORARIO_PROF));
  EXPECT_EQ(paginas, -1);
  // A report tab prints nothing here.
  ImprimirHorario(MarcoDe(HORARIO_PROFES));
  EXPECT_EQ(paginas, -1);
}

// What the dialog's selection fields leave for the report, for a single
// timetable and an overview: the range by its leading digits, the list
// framed by commas, the department without its trailing blanks. A list or
// a department too long for its field is refused with a message and keeps
// the dialog open on it, as typed, with the cursor there; left with
// Escape, nothing prints.
TEST_F(SelecImprimir, TheTypedSelectionReachesTheReportOrIsRefusedInItsField) {
  enum Campo { NINGUNO_, LISTA, DEPART };
  struct Caso {
    const char* nombre;
    int tipo;
    const char *desde, *hasta, *lista, *depart;
    bool imprime;
    const char* mensaje;  // part of the refusal; null for none
    Campo campo;          // the field the refusal goes back to
    int32_t esperadoDesde, esperadoHasta;
    const char *esperadaLista, *esperadoDepart;
  };
  // The table below keeps bare pointers into this string, so it has to be declared first and
  // outlive the cases.
  const std::string larga(120, 'A');
  // "2x" counts as 2, since reading stops at the first character that is not a digit, and an empty
  // field gives 0. The blanks at the end of "ANA,EVA " and "Ciencias  " are dropped, and an empty
  // list stays empty and gets no commas.
  const Caso casos[] = {
      {"SingleAllTyped", HORARIO_PROF, "2x", "3", "ANA,EVA ", "Ciencias  ", true, nullptr, NINGUNO_,
       2, 3, ",ANA,EVA,", "Ciencias"},
      {"SingleNothingTyped", HORARIO_PROF, "", "", "", "", true, nullptr, NINGUNO_, 0, 0, "", ""},
      {"SingleListTooLong", HORARIO_PROF, "", "", larga.c_str(), "", false, "demasiado larga", LISTA,
       0, 0, "", ""},
      {"SingleDepartmentTooLong", HORARIO_PROF, "", "", "", larga.c_str(), false, "demasiado largo",
       DEPART, 0, 0, "", ""},
      {"OverviewAllTyped", HORARIO_PROFES, "1", "2", "ANA", "Ciencias ", true, nullptr, NINGUNO_, 1,
       2, ",ANA,", "Ciencias"},
      {"OverviewListTooLong", HORARIO_PROFES, "", "", larga.c_str(), "", false, "demasiado larga",
       LISTA, 0, 0, "", ""},
      {"OverviewDepartmentTooLong", HORARIO_PROFES, "", "", "", larga.c_str(), false,
       "demasiado largo", DEPART, 0, 0, "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ui_.mensajes.clear();
    bool abierto = false, enSuCampo = false;
    QString quedaLista, quedaDepart;
    AlMostrarSelecImprimir = [&](TFormSelecImprimir& d) {
      d.EdDesde->setText(c.desde);
      d.EdHasta->setText(c.hasta);
      d.EdAbrevHorarios->setText(c.lista);
      d.EdDepart->setEditText(c.depart);
      QTest::mouseClick(d.BOK, Qt::LeftButton);
      // An accepted selection has already closed the dialog, so there is nothing more to look at
      // or to leave.
      if (c.campo == NINGUNO_) return;
      abierto = d.isVisible();
      QWidget* campo = c.campo == LISTA ? static_cast<QWidget*>(d.EdAbrevHorarios) : d.EdDepart;
      QWidget* foco = d.focusWidget();
      // The department is an editable combo box, where the focus may lie on the line edit inside
      // it. A child of the expected field therefore counts as the field itself.
      enSuCampo = foco && (foco == campo || campo->isAncestorOf(foco));
      quedaLista = d.EdAbrevHorarios->text();
      quedaDepart = d.EdDepart->currentText();
      QTest::keyClick(&d, Qt::Key_Escape);
    };
    int paginas = -1;
    motor_->AlAbrirVista = [&](plat::TQRPreview& v) {
      paginas = v.NumPaginas();
      v.close();
    };
    // Overviews have their own command and their own set of selection globals, so each check below
    // picks the set that belongs to the case.
    const bool resumen = c.tipo == HORARIO_PROFES;
    if (resumen) ImprimirHorarios(MarcoDe(c.tipo));
    else ImprimirHorario(MarcoDe(c.tipo));
    EXPECT_EQ(paginas >= 0, c.imprime);
    if (c.mensaje) {
      ASSERT_EQ(ui_.mensajes.size(), 1u);
      EXPECT_NE(ui_.mensajes[0].texto.find(c.mensaje), std::string::npos) << ui_.mensajes[0].texto;
      EXPECT_TRUE(abierto);
      EXPECT_TRUE(enSuCampo);
      EXPECT_EQ(quedaLista.toStdString(), c.lista);
      EXPECT_EQ(quedaDepart.toStdString(), c.depart);
    } else {
      EXPECT_TRUE(ui_.mensajes.empty());
    }
    // The refused cases expect zeros and empty texts. The range 1 to 2 and the list ",ANA," that
    // the accepted overview case leaves must therefore be gone after the refused one that follows
    // it.
    EXPECT_EQ(resumen ? DesdeHorarios : HorarioDesde, c.esperadoDesde);
    EXPECT_EQ(resumen ? HastaHorarios : HorarioHasta, c.esperadoHasta);
    EXPECT_STREQ(resumen ? AbrevHorarios : ListaAbrevHorarios, c.esperadaLista);
    EXPECT_STREQ(resumen ? DepartHorarios : DepartamentoHorarios, c.esperadoDepart);
    EXPECT_EQ(FormSelecImprimir, nullptr);
  }
  // The overview's selection and model are globals that outlast the fixture, so they are cleared
  // for the tests that run later.
  ReiniciarSeleccionResumen();
  ModeloHorarios = nullptr;
}

// A selection that holds nothing to print opens no preview: a message says
// so, and the dialog comes back as it was typed, the cursor in the field
// that chose (a range past the last timetable or turned round, a list or a
// department that names none, only the current timetable, a teacher
// without lessons). With every timetable asked for and no lesson placed,
// the message ends the command. Leaving the dialog then prints nothing.
TEST_F(SelecImprimir, ASelectionThatHoldsNothingSaysSoAndGoesBackToItsField) {
  // A fourth teacher, in the table too, without a lesson or a free text.
  Entidad(Profes, NumProfes, "PEPE", "Pepe Ruiz");
  // The new teacher has index 3, after the three of the school. The department is written here and
  // again in the table row below, so that both copies of the teacher agree.
  plat::CopiarCampo(Profes[3].Depart, "Dibujo");
  {
    // The flag stays up from before the table is opened until after it is closed again, and must
    // be lowered afterwards.
    dm_->RellenandoTablas = 1;
    TTable& t = dm_->TablaProf;
    // The table is opened only if it was closed, and closed only in that case, so it is left as it
    // was found.
    const bool abierta = t.Active();
    if (!abierta) t.Open();
    t.Append();
    // N counts from 1 while ID is the index in the array: the fourth teacher has N = 4 and ID = 3.
    t.FieldByName("N").SetAsInteger(4);
    t.FieldByName("ID").SetAsInteger(3);
    t.FieldByName("ABREV").SetAsString("PEPE");
    t.FieldByName("NOMBRE").SetAsString("Pepe Ruiz");
    t.FieldByName("DEPART").SetAsString("Dibujo");
    t.Post();
    if (!abierta) t.Close();
    dm_->RellenandoTablas = 0;
  }
  // The order of these values matters: they index the array of fields in the hook below, so a new
  // value needs its entry there at the same position.
  enum Campo { NINGUNO_, ACTUAL, DESDE, LISTA, DEPART };
  // The two cases that take the lessons out come last, because nothing puts the lessons back and
  // the cases before them need a school with its lessons placed.
  struct Caso {
    const char* nombre;
    int tipo;
    bool actual;
    const char *desde, *hasta, *lista, *depart;
    bool sinColocar;  // every lesson taken out first
    const char* mensaje;
    Campo campo;  // where the dialog comes back; NINGUNO_: it does not
  } casos[] = {
      {"RangePastTheLast", HORARIO_PROF, false, "5", "9", "", "", false,
       "Ningún horario cumple la selección", DESDE},
      {"RangeTurnedRound", HORARIO_GRUPOS, false, "3", "1", "", "", false,
       "Ningún horario cumple la selección", DESDE},
      {"ListOfNone", HORARIO_GRUPO, false, "", "", "9Z", "", false,
       "Ningún horario cumple la selección", LISTA},
      {"DepartmentOfNone", HORARIO_PROFES, false, "", "", "", "Música", false,
       "Ningún horario cumple la selección", DEPART},
      {"TeacherWithoutLessons", HORARIO_PROF, false, "", "", "PEPE", "", false,
       "no tienen ninguna clase", LISTA},
      {"OnlyTheCurrentWithoutLessons", HORARIO_PROF, true, "", "", "", "", false,
       "no tienen ninguna clase", ACTUAL},
      {"DepartmentWithoutLessons", HORARIO_PROFES, false, "", "", "", "Dibujo", false,
       "no tienen ninguna clase", DEPART},
      {"NoTimetableAtAll", HORARIO_AULA, false, "", "", "", "", true,
       "Ningún horario tiene clases colocadas", NINGUNO_},
      {"NoTimetableAtAllOverview", HORARIO_AULAS, false, "", "", "", "", true,
       "Ningún horario tiene clases colocadas", NINGUNO_},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // A lesson with a position of 0 or more is placed. UltimaSesion is the last valid index and
    // not a count, so the loop includes it.
    if (c.sinColocar)
      for (int32_t s = 0; s <= UltimaSesion; ++s)
        if (Sesiones[s].Posicion >= 0) QuitarSesion(s);
    ui_.mensajes.clear();
    int vistas = 0, paginas = -1;
    QWidget* foco = nullptr;
    QWidget* campo = nullptr;
    std::string tecleado;
    AlMostrarSelecImprimir = [&](TFormSelecImprimir& d) {
      // The first time the dialog opens the case is typed in and accepted with Return. The second
      // time nothing is typed: the hook only notes what the dialog kept and leaves with Escape,
      // otherwise the same selection would be refused again.
      if (++vistas == 1) {
        d.CBHorActual->setChecked(c.actual);
        d.EdDesde->setText(c.desde);
        d.EdHasta->setText(c.hasta);
        d.EdAbrevHorarios->setText(c.lista);
        d.EdDepart->setEditText(QString::fromUtf8(c.depart));
        QTest::keyClick(&d, Qt::Key_Return);
        return;
      }
      // In the order of the enum, with null for NINGUNO_, which has no field to come back to.
      const QWidget* campos[] = {nullptr, d.CBHorActual, d.EdDesde, d.EdAbrevHorarios, d.EdDepart};
      campo = const_cast<QWidget*>(campos[c.campo]);
      foco = d.focusWidget();
      // Everything typed is joined with bars to be compared at once: the range 5 to 9 gives
      // "5|9|||", and the ticked box alone gives "||||x".
      tecleado = (d.EdDesde->text() + "|" + d.EdHasta->text() + "|" + d.EdAbrevHorarios->text() +
                  "|" + d.EdDepart->currentText() + (d.CBHorActual->isChecked() ? "|x" : "|"))
                     .toStdString();
      QTest::keyClick(&d, Qt::Key_Escape);
    };
    motor_->AlAbrirVista = [&](plat::TQRPreview& v) {
      paginas = v.NumPaginas();
      v.close();
    };
    TMarcoImpresion marco = MarcoDe(c.tipo);
    // The current timetable becomes the teacher without lessons, which the case that asks for only
    // the current one depends on.
    marco.AbrevActual = "PEPE";
    // This relies on the overview types having values from HORARIO_PROFES upwards and the single
    // ones lying below it.
    if (c.tipo >= HORARIO_PROFES) ImprimirHorarios(marco);
    else ImprimirHorario(marco);
    EXPECT_EQ(paginas, -1);
    ASSERT_EQ(ui_.mensajes.size(), 1u);
    EXPECT_NE(ui_.mensajes[0].texto.find(c.mensaje), std::string::npos)
        << ui_.mensajes[0].texto;
    // Two openings mean that the dialog came back after the message; one means that the message
    // ended the command.
    EXPECT_EQ(vistas, c.campo == NINGUNO_ ? 1 : 2);
    if (c.campo != NINGUNO_) {
      EXPECT_TRUE(foco && (foco == campo || campo->isAncestorOf(foco)));
      EXPECT_EQ(tecleado, std::string(c.desde) + "|" + c.hasta + "|" + c.lista + "|" + c.depart +
                              (c.actual ? "|x" : "|"));
    }
    EXPECT_EQ(FormSelecImprimir, nullptr);
  }
  ReiniciarSeleccionResumen();
  ModeloHorarios = nullptr;
}

}  // namespace prueba_impresion_qt
