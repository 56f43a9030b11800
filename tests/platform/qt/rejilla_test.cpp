// The grid over a table's cursor: columns, editing, masks, selection,
// colours, titles and the cursor kept in step both ways.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyle>
#include <QTest>

#include "platform/qt/ConversionQt.h"
#include "platform/qt/RejillaDB.h"
#include "platform/qt/TextoRejilla.h"
#include "platform/ui/Textos.h"
#include "tests/platform/qt/Entorno.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_qt_rejilla {

using namespace plat;
using plat::dbase::TDataSetState;

namespace {

// Drives a visible grid over the asig table as a user or the program would, then checks the grid's
// model, the table's cursor and state, and the stored record. An edit passes from the cell's
// editor to the field, which leaves the table in dsEdit or dsInsert, and is posted when the grid
// leaves the row; a refused value or post shows a message and keeps the grid where it was. Grid
// rows count from 0 while Leer takes the N key, so in the starting order row 0 is N 1. Moves made
// on the table must show in the grid, and the other way round.
class RejillaTest : public EntornoTablas {
 protected:
  void SetUp() override {
    EntornoTablas::SetUp();
    grid = std::make_unique<TDBGrid>();
    grid->resize(700, 300);
    grid->SetTabla(&asig);
    grid->show();
  }
  // The grid is destroyed here, while the fixture and its tables still stand.
  void TearDown() override { grid.reset(); }
  // The column is looked up by field name on each call, so a test keeps working after SetColumnas
  // reorders them. A field without a column gives -1, as ID does, so ask only for fields the grid
  // shows.
  QModelIndex Celda(int fila, const char* campo) {
    return grid->Modelo()->index(fila, grid->ColumnaDeCampo(campo));
  }
  // Opens the cell's editor and returns it.
  template <class W>
  W* Editar(int fila, const char* campo) {
    // Moving to the cell comes first, and it may have effects of its own: leaving another row
    // posts that row, and leaving another cell writes its value.
    grid->setCurrentIndex(Celda(fila, campo));
    grid->edit(Celda(fila, campo));
    // Editors of cells already left may still be among the children, so only a visible one of the
    // wanted type is returned.
    for (W* w : grid->viewport()->findChildren<W*>())
      if (w->isVisible()) return w;
    // Null means that no such editor opened, which is the expected result for a cell that may not
    // be typed in.
    return nullptr;
  }
  QString Titulo(const char* campo) {
    return grid->Modelo()->headerData(grid->ColumnaDeCampo(campo), Qt::Horizontal).toString();
  }
  std::unique_ptr<TDBGrid> grid;
};

TEST_F(RejillaTest, ColumnsComeFromTheVisibleFieldsWithTheirTitlesAndWidths) {
  TModeloTabla& m = *grid->Modelo();
  ASSERT_EQ(m.columnCount(), 6);  // ID is hidden
  EXPECT_EQ(grid->ColumnaDeCampo("ID"), -1);
  EXPECT_EQ(Titulo("N"), QString::fromUtf8("Nº"));
  EXPECT_EQ(Titulo("NALUM"), QString::fromUtf8("Nº\nAlum"));
  EXPECT_EQ(Titulo("PROF"), QStringLiteral("PROF"));  // no label: the field name
  // One title with a line break is enough to make the whole header two lines high.
  EXPECT_EQ(m.LineasTitulos(), 2);
  const QFontMetrics fm(grid->font());
  // The column's width comes from the field's display width, 12 characters, and not from its size:
  // the editor of the same column accepts only 10.
  EXPECT_EQ(grid->columnWidth(grid->ColumnaDeCampo("ASIG")), AnchoEnPixeles(12, fm));
  EXPECT_EQ(grid->columnWidth(grid->ColumnaDeCampo("NALUM")), AnchoEnPixeles(3, fm));
  EXPECT_EQ(m.rowCount(), 4);
  EXPECT_EQ(m.data(Celda(1, "ASIG")).toString(), QStringLiteral("LEN"));
}

// With whole titles, a column narrower than its title widens to it (the
// wider of its two lines); one already wide enough keeps its characters,
// and a hidden column shown again gets its title's width too.
TEST_F(RejillaTest, WholeTitlesWidenNarrowColumnsOnly) {
  // A ~ in a title is a line break, so the first title has the lines Numero and de linea larga.
  // ASIG starts wider than its title, and PROF, one character wide, is hidden before the option is
  // turned on.
  grid->SetColumnas({{"N", 2, "Numero~de linea larga", false, ""},
                     {"ASIG", 30, "Asig.", false, ""},
                     {"PROF", 1, "Profesorado", false, ""}});
  grid->SetColumnaVisible("PROF", false);
  const QFontMetrics fm(grid->font());
  const int n = grid->ColumnaDeCampo("N"), a = grid->ColumnaDeCampo("ASIG"),
            p = grid->ColumnaDeCampo("PROF");
  QHeaderView* h = grid->horizontalHeader();
  const QFontMetrics fh(h->font());
  // The header style leaves a margin at each side of the text, so a title needs its own width plus
  // twice that margin.
  const int margen = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
  // Cut without the option.
  EXPECT_LT(h->sectionSize(n), fh.horizontalAdvance(QStringLiteral("de linea larga")) + margen);
  grid->SetTitulosEnteros(true);
  grid->SetColumnaVisible("PROF", true);
  EXPECT_GE(h->sectionSize(n), fh.horizontalAdvance(QStringLiteral("de linea larga")) + margen);
  // The upper bound shows that the two lines are measured apart: the column fits the wider line,
  // not both set end to end.
  EXPECT_LT(h->sectionSize(n), fh.horizontalAdvance(QStringLiteral("Numero de linea larga")) + margen);
  EXPECT_EQ(h->sectionSize(a), AnchoEnPixeles(30, fm));
  EXPECT_GE(h->sectionSize(p), fh.horizontalAdvance(QStringLiteral("Profesorado")) + margen);
}

// Titles set together each reach the header, and a batch of column changes
// is laid out when it ends: a long title set and a column hidden inside it
// leave the widths alone until then, and are not lost after.
TEST_F(RejillaTest, TitlesSetTogetherAndABatchLaidOutAtItsEnd) {
  grid->SetColumnas({{"N", 2, "N", false, ""}, {"ASIG", 4, "Asig.", false, ""}, {"PROF", 4, "Prof", false, ""}});
  grid->SetTitulosEnteros(true);
  QHeaderView* h = grid->horizontalHeader();
  const QFontMetrics fh(h->font());
  const int margen = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
  const int n = grid->ColumnaDeCampo("N"), a = grid->ColumnaDeCampo("ASIG"), p = grid->ColumnaDeCampo("PROF");
  const int anchoN = h->sectionSize(n);

  // NOHAY names no column; it is passed over and the titles on either side of it are still
  // applied.
  grid->SetTitulosColumnas({{"ASIG", "Asignatura~(abr)"}, {"NOHAY", "x"}, {"PROF", "Profesorado largo"}});
  EXPECT_EQ(Titulo("ASIG"), QStringLiteral("Asignatura\n(abr)"));
  EXPECT_EQ(Titulo("PROF"), QStringLiteral("Profesorado largo"));
  EXPECT_GE(h->sectionSize(a), fh.horizontalAdvance(QStringLiteral("Asignatura")) + margen);
  EXPECT_GE(h->sectionSize(p), fh.horizontalAdvance(QStringLiteral("Profesorado largo")) + margen);

  {
    // The batch lasts as long as this object. The same grid is given twice on purpose: it must
    // still hold its layout until the closing brace and lay it out then.
    const TDBGrid::TColumnasAplazadas lote({grid.get(), grid.get()});
    grid->SetTitulosColumnas({{"N", "Numero de la linea"}});
    grid->SetColumnaVisible("PROF", false);
    // Only the layout waits: the new title text can be read at once, while the width and the
    // hidden column stay as they were.
    EXPECT_EQ(Titulo("N"), QStringLiteral("Numero de la linea"));
    EXPECT_EQ(h->sectionSize(n), anchoN);
    EXPECT_FALSE(grid->isColumnHidden(p));
  }
  EXPECT_GE(h->sectionSize(n), fh.horizontalAdvance(QStringLiteral("Numero de la linea")) + margen);
  EXPECT_TRUE(grid->isColumnHidden(p));
  // Outside a batch a change is laid out at once again.
  grid->SetColumnaVisible("PROF", true);
  EXPECT_FALSE(grid->isColumnHidden(p));
}

TEST_F(RejillaTest, OwnColumnsHiddenAndReadOnlyColumnsAndGroupHeadings) {
  // Covers four things at once: N is read-only, PROF has a group heading that becomes a first line
  // above its title, NALUM has an empty title and so takes the field's label, and ASIG is the
  // plain case.
  grid->SetColumnas({{"N", 4, "N", true, ""},
                     {"ASIG", 12, "Asig.", false, ""},
                     {"PROF", 12, "Prof", false, "3"},
                     {"NALUM", 4, "", false, ""}});
  EXPECT_EQ(grid->Modelo()->columnCount(), 4);
  EXPECT_EQ(Titulo("PROF"), QStringLiteral("3\nProf"));
  EXPECT_EQ(Titulo("NALUM"), QString::fromUtf8("Nº\nAlum"));  // the field's label
  EXPECT_FALSE(grid->Modelo()->flags(Celda(0, "N")) & Qt::ItemIsEditable);
  EXPECT_TRUE(grid->Modelo()->flags(Celda(0, "ASIG")) & Qt::ItemIsEditable);
  // The read-only rule is kept by the model's write as well as by the cell's flags, so code that
  // calls Escribir directly is refused too.
  EXPECT_FALSE(grid->Modelo()->Escribir(0, grid->ColumnaDeCampo("N"), "9"));
  // Field names are matched ignoring case: prof hides the PROF column.
  grid->SetColumnaVisible("prof", false);
  EXPECT_TRUE(grid->isColumnHidden(grid->ColumnaDeCampo("PROF")));
  grid->SetTituloColumna("ASIG", "Asig~(abr)");
  EXPECT_EQ(Titulo("ASIG"), QStringLiteral("Asig\n(abr)"));
  grid->SetSoloLectura(true);
  EXPECT_FALSE(grid->Modelo()->flags(Celda(0, "ASIG")) & Qt::ItemIsEditable);
}

TEST_F(RejillaTest, EditingACellPostsTheRowWhenTheGridLeavesIt) {
  QLineEdit* ed = Editar<QLineEdit>(0, "ASIG");
  ASSERT_NE(ed, nullptr);
  EXPECT_EQ(ed->maxLength(), 10);  // bounded by the field
  ed->setText(QString::fromUtf8("MÚS"));
  // Moving to another row closes the editor, writes its text and posts the record. The editor
  // pointer must not be used after this line.
  grid->setCurrentIndex(Celda(2, "ASIG"));
  EXPECT_EQ(asig.State(), TDataSetState::dsBrowse);
  // The editor holds Unicode but the table stores one byte per character, so Ú is read back as the
  // byte DA.
  EXPECT_EQ(Leer(1, "ASIG"), "M\xDAS");
  EXPECT_EQ(asig.FieldByName("N").AsInteger(), 3);  // the cursor followed the grid
  EXPECT_EQ(grid->currentIndex().row(), 2);
  EXPECT_TRUE(ui.mensajes.empty());
}

TEST_F(RejillaTest, AValueRefusedByTheMaskIsShownAndTheGridKeepsTheRow) {
  QLineEdit* ed = Editar<QLineEdit>(1, "NALUM");
  ASSERT_NE(ed, nullptr);
  ed->setText(QStringLiteral("x1"));
  // The move to row 3 is undone: the value fails the mask, a message is shown, and both the grid
  // (row 1) and the table (N 2) stay on the row, with 20 still stored.
  grid->setCurrentIndex(Celda(3, "NALUM"));
  ASSERT_EQ(ui.mensajes.size(), 1u);
  // Named by the column the user sees, not by the field or its mask.
  const std::string titulo = grid->Modelo()->TituloColumna(grid->ColumnaDeCampo("NALUM"));
  // The expected text is built from the column's title as shown, so the test holds if the title
  // changes; the next two lines pin the wording and make sure the mask itself is not shown.
  EXPECT_EQ(ui.mensajes[0].texto, plat::TextoCaracterInvalido(titulo));
  EXPECT_EQ(ui.mensajes[0].texto.rfind("Caracter inválido. Campo: ", 0), 0u);
  EXPECT_EQ(ui.mensajes[0].texto.find("#[#][#]"), std::string::npos);
  EXPECT_EQ(ui.mensajes[0].titulo, "Atención");
  EXPECT_EQ(grid->currentIndex().row(), 1);
  EXPECT_EQ(asig.FieldByName("N").AsInteger(), 2);
  EXPECT_EQ(Leer(2, "NALUM"), "20");
}

// The refusal's caption comes from the texts the program installed (the
// built-in Spanish one above, while none are).
TEST_F(RejillaTest, ARefusalIsCaptionedInTheInstalledLanguage) {
  // Only caption 0 is replaced; any other index falls through to the built-in texts.
  struct Ingles : plat::Textos {
    std::string Titulo(int i) override { return i == 0 ? "Attention" : plat::Textos::Titulo(i); }
  } ingles;
  plat::Textos* const previos = plat::InstalarTextos(&ingles);
  QLineEdit* ed = Editar<QLineEdit>(1, "NALUM");
  ASSERT_NE(ed, nullptr);
  ed->setText(QStringLiteral("x1"));
  grid->setCurrentIndex(Celda(3, "NALUM"));
  // Put back before the checks: the installed texts are shared by the whole program, and ingles
  // lives only as long as this test.
  plat::InstalarTextos(previos);
  ASSERT_EQ(ui.mensajes.size(), 1u);
  EXPECT_EQ(ui.mensajes[0].titulo, "Attention");
}

TEST_F(RejillaTest, ARefusedPostKeepsTheRowInEditing) {
  grid->setCurrentIndex(Celda(0, "ASIG"));
  asig.Edit();
  asig.FieldByName("NALUM").SetAsString("abc");  // written by code, past the grid's check
  // Here it is the post that fails, not the editor's check. The table stays in dsEdit and the grid
  // returns to row 0 with abc still in the field, so that it can be corrected and posted again.
  grid->setCurrentIndex(Celda(2, "ASIG"));
  ASSERT_EQ(ui.mensajes.size(), 1u);
  EXPECT_EQ(asig.State(), TDataSetState::dsEdit);
  EXPECT_EQ(grid->currentIndex().row(), 0);
  EXPECT_EQ(asig.FieldByName("NALUM").AsString(), "abc");
  asig.FieldByName("NALUM").SetAsString("12");
  EXPECT_TRUE(grid->Post());
  EXPECT_EQ(Leer(1, "NALUM"), "12");
}

TEST_F(RejillaTest, TheGridFollowsCursorMovesAndChangesMadeByCode) {
  asig.Last();
  EXPECT_EQ(grid->currentIndex().row(), 3);
  // Changing the index moves rows but not the current record: FIS was last, at row 3, and is now
  // first, at row 0.
  asig.SetIndexName("ASIG");  // FIS ING LEN MAT
  EXPECT_EQ(grid->Modelo()->data(Celda(0, "ASIG")).toString(), QStringLiteral("FIS"));
  EXPECT_EQ(grid->currentIndex().row(), 0);  // FIS, the row that was current
  asig.FindKey({"MAT"});
  EXPECT_EQ(grid->currentIndex().row(), 3);

  // A second TTable over the same table adds a record, and the grid shows it without being told.
  // AAA sorts first, so the current record, MAT, moves from row 3 to row 4.
  plat::dbase::TTable otra;
  otra.DatabaseName = asig.DatabaseName;
  otra.TableName = "asig";
  otra.Open();
  otra.Append();
  otra.FieldByName("N").SetAsInteger(5);
  otra.FieldByName("ASIG").SetAsString("AAA");
  otra.Post();
  EXPECT_EQ(grid->Modelo()->rowCount(), 5);
  EXPECT_EQ(grid->Modelo()->data(Celda(0, "ASIG")).toString(), QStringLiteral("AAA"));
  EXPECT_EQ(grid->currentIndex().row(), 4);  // still MAT

  asig.SetFilter("PROF='ANA'");
  asig.SetFiltered(true);
  EXPECT_EQ(grid->Modelo()->rowCount(), 2);
  // Closing empties the grid but loses no settings: after Open the filter still holds, giving 2
  // rows, and the six columns are back.
  asig.Close();
  EXPECT_EQ(grid->Modelo()->rowCount(), 0);
  asig.Open();
  EXPECT_EQ(grid->Modelo()->rowCount(), 2);
  EXPECT_EQ(grid->Modelo()->columnCount(), 6);
}

TEST_F(RejillaTest, InsertShowsTheNewRowAtTheCursorAndAnUntouchedOneIsDroppedOnLeaving) {
  grid->setFocus();
  grid->setCurrentIndex(Celda(1, "ASIG"));
  const std::string segunda = grid->Modelo()->Texto(1, "ASIG");
  // The new row exists only in the grid until it is posted: the model has 5 rows, with a star in
  // the row header. Leaving it untouched cancels the insert, and the table goes back to dsBrowse
  // with its 4 records.
  QTest::keyClick(grid.get(), Qt::Key_Insert);
  EXPECT_EQ(asig.State(), TDataSetState::dsInsert);
  EXPECT_EQ(grid->Modelo()->rowCount(), 5);
  // Where the cursor stood; the row that was there moves down one.
  EXPECT_EQ(grid->currentIndex().row(), 1);
  EXPECT_EQ(grid->Modelo()->headerData(1, Qt::Vertical).toString(), QStringLiteral("*"));
  EXPECT_EQ(grid->Modelo()->Texto(2, "ASIG"), segunda);
  EXPECT_EQ(grid->Modelo()->Texto(1, "ASIG"), "");
  grid->setCurrentIndex(Celda(0, "ASIG"));
  EXPECT_EQ(asig.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(grid->Modelo()->rowCount(), 4);
  EXPECT_EQ(asig.RecordCount(), 4);
  EXPECT_EQ(grid->Modelo()->Texto(1, "ASIG"), segunda);
}

// The first row of an empty table is typed as any new row: a key typed
// after a click on one of its cells goes into that cell, not into another
// new row (the first would be stored without it).
TEST_F(RejillaTest, TheFirstRowOfAnEmptyTableTakesWhatIsTypedAfterAClickOnIt) {
  while (!asig.IsEmpty()) {
    asig.First();
    asig.Delete();
  }
  // Each key to whatever holds the keyboard, as a user types.
  const auto teclear = [](const char* texto) {
    // The focus widget is asked for before each key, because the first key typed on the grid opens
    // an editor that takes the rest.
    for (const char* c = texto; *c; ++c) QTest::keyClick(QApplication::focusWidget(), *c);
  };
  // Names the column that typing on an empty grid goes to, so MAT is expected in ASIG of the row
  // this starts.
  grid->SetCampoAlta("ASIG");
  QApplication::setActiveWindow(grid.get());
  grid->setFocus();
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  teclear("MAT");
  ASSERT_EQ(asig.State(), TDataSetState::dsInsert);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(grid->Modelo()->rowCount(), 1);
  const QModelIndex prof = Celda(0, "PROF");
  // The click lands on the row just begun. It must only move to the PROF cell and leave that row
  // as the one being added.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(prof).center());
  teclear("ANA");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(grid->Modelo()->rowCount(), 1);
  // After Tab the row may be stored or still pending; a pending one is not in RecordCount, so it
  // is added by hand, and either way the sum must be 1.
  EXPECT_EQ(asig.RecordCount() + (asig.State() == TDataSetState::dsInsert ? 1 : 0), 1);
  EXPECT_EQ(grid->Modelo()->Texto(0, "ASIG"), "MAT");
  EXPECT_EQ(grid->Modelo()->Texto(0, "PROF"), "ANA");
}

// Rows typed only while being added: the rows already there open no editor
// and take no write, the new row does until it is posted; the setting,
// like read-only, holds for a table given to the grid afterwards.
TEST_F(RejillaTest, OnlyTheRowBeingAddedIsTyped) {
  // The table is taken away first so that the setting is made on a grid without one, and must
  // still hold when the table comes back.
  grid->SetTabla(nullptr);
  grid->SetSoloAltas(true);
  grid->SetTabla(&asig);
  const std::string antes = grid->Modelo()->Texto(1, "ASIG");
  EXPECT_FALSE(grid->Modelo()->flags(Celda(1, "ASIG")) & Qt::ItemIsEditable);
  EXPECT_EQ(Editar<QLineEdit>(1, "ASIG"), nullptr);
  grid->setFocus();
  // Three ways in are tried on an existing row: opening the editor above, typing on the grid here,
  // and a direct Escribir below. None may change the text or put the table in edit.
  QTest::keyClicks(grid.get(), QStringLiteral("ZZ"));
  EXPECT_FALSE(grid->Modelo()->Escribir(1, grid->ColumnaDeCampo("ASIG"), "ZZ"));
  EXPECT_EQ(grid->Modelo()->Texto(1, "ASIG"), antes);
  EXPECT_EQ(asig.State(), TDataSetState::dsBrowse);
  ASSERT_TRUE(grid->InsertarFila(true));
  const int nueva = grid->currentIndex().row();
  EXPECT_TRUE(grid->Modelo()->flags(Celda(nueva, "ASIG")) & Qt::ItemIsEditable);
  QLineEdit* ed = Editar<QLineEdit>(nueva, "ASIG");
  ASSERT_NE(ed, nullptr);
  ed->setText(QStringLiteral("FIS"));
  ASSERT_TRUE(grid->Post());
  EXPECT_EQ(asig.RecordCount(), 5);
  // The row number is read again, since posting may move the new record to its place in the index.
  // Once stored it is locked like the others.
  const int fis = grid->currentIndex().row();
  EXPECT_EQ(grid->Modelo()->Texto(fis, "ASIG"), "FIS");
  EXPECT_FALSE(grid->Modelo()->flags(Celda(fis, "ASIG")) & Qt::ItemIsEditable);
  // Read-only set before the table is kept as well.
  grid->SetTabla(nullptr);
  grid->SetSoloLectura(true);
  grid->SetTabla(&asig);
  EXPECT_TRUE(grid->Modelo()->SoloLectura());
}

TEST_F(RejillaTest, CtrlDeleteAsksFirst) {
  grid->setFocus();
  grid->setCurrentIndex(Celda(1, "ASIG"));
  // The first press is answered with Cancel and the second with OK, so the records go from 4 to 4
  // and then to 3. The custom question is set between them, which is why only the second message
  // is compared with it.
  ui.Responder(IDCANCEL);
  QTest::keyClick(grid.get(), Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(asig.RecordCount(), 4);
  ui.Responder(IDOK);
  grid->SetTextoConfirmarBorrado("¿Borrar la línea?");
  QTest::keyClick(grid.get(), Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(asig.RecordCount(), 3);
  ASSERT_EQ(ui.mensajes.size(), 2u);
  EXPECT_EQ(ui.mensajes[1].texto, "¿Borrar la línea?");
  EXPECT_EQ(grid->Modelo()->rowCount(), 3);
  EXPECT_EQ(Leer(2, "ASIG"), "<none>");
}

TEST_F(RejillaTest, SelectionByBookmarkSurvivesSortingAndDeletedRowsLeaveIt) {
  asig.FindKey({2});
  grid->SelectRecord();
  asig.FindKey({4});
  grid->SelectRecord();
  asig.FindKey({1});
  grid->SelectRecord();
  EXPECT_EQ(grid->SelectedList().size(), 3u);
  // The records were picked in the order 2, 4, 1; sorting puts them in table order 1, 2, 4, that
  // is rows 0, 1 and 3.
  grid->OrdenarSeleccion();
  EXPECT_EQ(asig.FilaDeBookmark(grid->SelectedList()[0]), 0);
  EXPECT_EQ(asig.FilaDeBookmark(grid->SelectedList()[2]), 3);
  asig.SetIndexName("ASIG");  // FIS ING LEN MAT
  // The selection belongs to records, not to row numbers: FIS was selected at row 3 and is still
  // selected at row 0 under the new order.
  EXPECT_TRUE(grid->FilaSeleccionada(0));   // FIS, N 4
  EXPECT_FALSE(grid->FilaSeleccionada(1));  // ING, N 3
  asig.FindKey({"FIS"});
  // Deleting a selected record also removes its bookmark, so the list never points to a row that
  // is gone: 3 become 2.
  asig.Delete();
  EXPECT_EQ(grid->SelectedList().size(), 2u);
  grid->UnselectRecord();  // the current row is not selected: nothing changes
  EXPECT_EQ(grid->SelectedList().size(), 2u);
  grid->UnselectAll();
  EXPECT_TRUE(grid->SelectedList().empty());
}

TEST_F(RejillaTest, BuiltInMultiSelectionWithCtrlShiftAndPlainClicks) {
  grid->SetSeleccionMultiple(true);
  auto click = [&](int fila, Qt::KeyboardModifiers m) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, m,
                      grid->visualRect(Celda(fila, "PROF")).center());
  };
  // A plain click starts at row 0 and Shift extends to row 2, making 3. Ctrl on row 1 takes it
  // out, leaving 2, and a plain click on row 3 drops the rest and selects that one.
  click(0, Qt::NoModifier);
  click(2, Qt::ShiftModifier);
  EXPECT_EQ(grid->SelectedList().size(), 3u);
  click(1, Qt::ControlModifier);
  EXPECT_EQ(grid->SelectedList().size(), 2u);
  EXPECT_FALSE(grid->FilaSeleccionada(1));
  click(3, Qt::NoModifier);
  EXPECT_EQ(grid->SelectedList().size(), 1u);
  EXPECT_TRUE(grid->FilaSeleccionada(3));
}

TEST_F(RejillaTest, CellColoursComeFromTheCallbackWhichSeesTheWholeRow) {
  std::vector<std::string> vistos;
  grid->OnCalcCellColors = [&](TDBGrid&, const TCeldaDB& c, TColoresCelda& col) {
    // Selected cells return early and are not recorded in vistos. The N column is left out on
    // purpose, to show that a selected row can keep its ordinary background in one column.
    if (c.seleccionada && !c.enfocada && c.campo != "N") {
      col.fondo = 0xFF0000;
      col.fuente = 0xFFFFFF;
      return;
    }
    // The colour of one column depends on another: Valor reads PROF from the same row while ASIG
    // is being coloured.
    if (c.campo == "ASIG" && c.Valor("PROF") == "ANA") col.fondo = 0x00FFFF;
    vistos.push_back(c.texto);
  };
  // The first colour is for rows 0 and 2 and the second for rows 1 and 3. The callback starts from
  // these and changes only what it needs.
  grid->SetColores(0xF0F0F0, 0xFFFFFF);
  EXPECT_EQ(grid->ColoresCelda(0, grid->ColumnaDeCampo("ASIG")).fondo, 0x00FFFFu);
  EXPECT_EQ(grid->ColoresCelda(1, grid->ColumnaDeCampo("ASIG")).fondo, 0xFFFFFFu);  // alternate
  EXPECT_EQ(grid->ColoresCelda(3, grid->ColumnaDeCampo("PROF")).fondo, 0xFFFFFFu);
  EXPECT_EQ(grid->ColoresCelda(2, grid->ColumnaDeCampo("PROF")).fondo, 0xF0F0F0u);
  asig.FindKey({2});
  grid->SelectRecord();
  // The grid moves off row 1, so that row is selected but not focused, as the callback's first
  // branch requires.
  grid->setCurrentIndex(Celda(0, "ASIG"));
  EXPECT_EQ(grid->ColoresCelda(1, grid->ColumnaDeCampo("PROF")).fondo, 0xFF0000u);
  EXPECT_EQ(grid->ColoresCelda(1, grid->ColumnaDeCampo("N")).fondo, 0xFFFFFFu);
  EXPECT_NE(std::find(vistos.begin(), vistos.end(), "MAT"), vistos.end());
  grid->OnCalcCellColors = nullptr;
  // With no callback a selected cell takes the palette's highlight colour, converted to the same
  // integer form the callback uses.
  EXPECT_EQ(grid->ColoresCelda(1, 0).fondo, ValorWindows(grid->palette().color(QPalette::Highlight)));
  grid->grab();  // paints every visible cell through the callback path
}

TEST_F(RejillaTest, TitleClickAndTitleColours) {
  std::vector<std::string> pulsados;
  grid->OnTitleButtonClick = [&](TDBGrid&, const std::string& campo) { pulsados.push_back(campo); };
  grid->OnCalcTitleAttributes = [](TDBGrid&, const std::string& campo, TAtributosTitulo& a) {
    // Colours are integers with red in the lowest byte, so 255 is pure red and must come out as
    // QColor(255, 0, 0).
    a.colorFuente = campo == "ASIG" ? 255 : 0;
  };
  QHeaderView* h = grid->horizontalHeader();
  const int c = grid->ColumnaDeCampo("ASIG");
  // The header has no index to aim at, so the point is worked out as the section's left edge plus
  // half its width, at half the header's height.
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                    QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
  EXPECT_EQ(pulsados, std::vector<std::string>{"ASIG"});
  EXPECT_EQ(grid->Modelo()->headerData(c, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
            QColor(255, 0, 0));
  EXPECT_EQ(grid->Modelo()->headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
            QColor(0, 0, 0));
  EXPECT_EQ(asig.IndexName(), "N");  // a title click sorts nothing by itself
}

TEST_F(RejillaTest, CheckBoxesTogglePickListsAndSpinBoxesWrite) {
  grid->SetEditorCampo("MARCA", TEditorCelda::Casilla());
  // The true makes the list closed: only its three values can be chosen and nothing can be typed.
  grid->SetEditorCampo("TIPO", TEditorCelda::Lista({" ", "G", "B"}, true));
  grid->SetEditorCampo("NALUM", TEditorCelda::Giro(0, 999));
  auto click = [&](int fila) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(Celda(fila, "MARCA")).center());
  };
  // The grid is placed on another cell so that the first click on the check box has a cell to move
  // to; only the second one toggles it, from F to T.
  grid->setCurrentIndex(Celda(0, "ASIG"));
  click(0);  // the first click only focuses the cell
  EXPECT_EQ(grid->Modelo()->Texto(0, "MARCA"), "F");
  click(0);
  EXPECT_EQ(grid->Modelo()->Texto(0, "MARCA"), "T");
  grid->setFocus();
  QTest::keyClick(grid.get(), Qt::Key_Space);
  EXPECT_EQ(grid->Modelo()->Texto(0, "MARCA"), "F");
  grid->SetCasillasUnClic(true);
  // One click now both moves to row 1 and toggles its box. Leaving row 0 posts that row, which is
  // why Leer finds its F stored.
  click(1);
  EXPECT_EQ(grid->Modelo()->Texto(1, "MARCA"), "F");  // was "T"; row 0 posted on leaving
  EXPECT_EQ(Leer(1, "MARCA"), "F");

  QComboBox* lista = Editar<QComboBox>(1, "TIPO");
  ASSERT_NE(lista, nullptr);
  EXPECT_FALSE(lista->isEditable());
  EXPECT_EQ(lista->count(), 3);
  lista->setCurrentIndex(1);
  // Opening the next editor in the same row writes the list's choice to the field without posting.
  // The single post comes when the grid moves to row 3, and carries both G and 31.
  QSpinBox* giro = Editar<QSpinBox>(1, "NALUM");
  ASSERT_NE(giro, nullptr);
  EXPECT_EQ(giro->value(), 20);
  EXPECT_EQ(giro->maximum(), 999);
  giro->setValue(31);
  grid->setCurrentIndex(Celda(3, "ASIG"));
  EXPECT_EQ(Leer(2, "TIPO"), "G");
  EXPECT_EQ(Leer(2, "NALUM"), "31");
}

TEST_F(RejillaTest, FieldChangedAndCellChangedEvents) {
  std::vector<std::string> campos;
  int celdas = 0;
  grid->OnFieldChanged = [&](TDBGrid&, plat::dbase::TField& f) { campos.push_back(f.FieldName()); };
  grid->OnCellChanged = [&](TDBGrid&) { ++celdas; };
  QLineEdit* ed = Editar<QLineEdit>(2, "PROF");
  ASSERT_NE(ed, nullptr);
  ed->setText(QStringLiteral("EVA"));
  grid->setCurrentIndex(Celda(2, "ASIG"));  // same row: the value is written, not posted
  EXPECT_EQ(campos, std::vector<std::string>{"PROF"});
  EXPECT_EQ(asig.State(), TDataSetState::dsEdit);
  // Editar moves to PROF and the line above moves to ASIG, so there are at least two notices; the
  // exact number is left open.
  EXPECT_GE(celdas, 2);
  EXPECT_EQ(grid->CampoSeleccionado(), "ASIG");
  grid->SetCampoSeleccionado("NALUM");
  EXPECT_EQ(grid->CampoSeleccionado(), "NALUM");
  EXPECT_TRUE(grid->Post());
  EXPECT_EQ(Leer(3, "PROF"), "EVA");
}

TEST_F(RejillaTest, FixedColumnsStayInAViewOfTheirOwn) {
  grid->SetColumnasFijas(1);
  // The fixed columns are drawn by a second table view, a child of the grid, that hides the other
  // columns and is as wide as the fixed one.
  auto* fija = grid->findChild<QTableView*>(QStringLiteral("columnasFijas"));
  ASSERT_NE(fija, nullptr);
  EXPECT_TRUE(fija->isVisible());
  EXPECT_FALSE(fija->isColumnHidden(0));
  EXPECT_TRUE(fija->isColumnHidden(1));
  EXPECT_EQ(fija->width(), grid->columnWidth(0));
  // Both views share one selection model, so the current cell and the selection cannot differ
  // between them.
  EXPECT_EQ(fija->selectionModel(), grid->selectionModel());
  // With no fixed columns the second view is hidden, not destroyed, so the pointer is still good
  // on the next line.
  grid->SetColumnasFijas(0);
  EXPECT_FALSE(fija->isVisible());
}

}  // namespace

}  // namespace prueba_qt_rejilla
