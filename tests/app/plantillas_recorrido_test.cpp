// The curriculum templates and the add-from-template windows as a user works
// them: the real main window opens the sample school; Datos › Configurar
// plantillas opens the templates window, a name is typed to switch
// template, subjects and a course are typed into the grids, a template is
// created; then the data frame's buttons add a group from a template and
// classrooms and teachers in blocks, and the model shows what was added.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/ServiciosPrograma.h"
#include "dataentry/Datos.h"
#include "dialogs/AnadirBloquesQt.h"
#include "dialogs/AnadirGrupoQt.h"
#include "dialogs/Plantillas.h"
#include "dialogs/PlantillasQt.h"
#include "hosting/Marcos.h"
#include "model/K.h"
#include "model/Mensajes.h"
#include "platform/files/Archivos.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/NavegadorDB.h"
#include "platform/qt/RejillaDB.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "shell/CambioIdioma.h"
#include "shell/Main.h"
#include "storage/ComandosArchivo.h"
#include "storage/Configuracion.h"
#include "storage/modulo.h"
#include "tests/Dbfread.h"
#include "tests/Esperas.h"
#include "tests/TempDir.h"
#include "tests/app/RecorridoEjemplo.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_plantillas_recorrido {

namespace fs = std::filesystem;
using plat::TDBGrid;

namespace {

// Converts a UTF-8 literal to Windows-1252, the encoding in which these tests compare field text.
// It matters for characters outside ASCII: "½" is two bytes in UTF-8 and one byte in Windows-1252,
// so an unconverted literal would not match the field.
std::string W(const char* utf8) { return plat::Utf8AWin1252(utf8); }

// Fixture for the walks below. It adds to the sample-school fixture an emptied "general" template,
// so the row counts and positions the tests expect come from the rows they enter themselves, plus
// helpers that type into grids, read cells and search the model's arrays.
class Plantillas : public TRecorridoEjemplo {
 protected:
  Plantillas() : TRecorridoEjemplo("test_plantillas_recorrido") {}
  // The walks type their own template: "general" starts blank, without the
  // subjects and courses the program ships in it.
  void SetUp() override {
    // A fatal assertion inside a called function returns from that function alone. The wrapper
    // makes SetUp stop as well, so the template is not emptied on top of a school that failed to
    // open.
    ASSERT_NO_FATAL_FAILURE(TRecorridoEjemplo::SetUp());
    ASSERT_NO_FATAL_FAILURE(VaciarGeneral());
  }
  static void VaciarGeneral() {
    // The function returns void because gtest's ASSERT macros need that. The template has to be
    // open first, since the three tables then point at its folder.
    ASSERT_TRUE(AbrirPlantilla(*DataMod, "general"));
    for (plat::dbase::TTable* t :
         {&DataMod->TablaNomAsgPl, &DataMod->TablaNivCurPl, &DataMod->TablaAsigCurPl}) {
      // Each table is closed immediately before it is handed to VaciarTabla; keep the two calls in
      // this order.
      t->Close();
      DataMod->VaciarTabla(*t);
    }
    CerrarTablasPlantilla(*DataMod);
  }
  void TearDown() override {
    TRecorridoEjemplo::TearDown();
    // PlantillaElegida is a global that outlives the fixture. The first test leaves "Bachillerato"
    // in it, and without this line that name would reach the next test as its chosen template.
    PlantillaElegida[0] = '\0';
  }
  // Types into a cell of the grid's current row and writes the row.
  static void Teclear(TDBGrid* g, const char* campo, const char* texto) {
    // The row comes from the grid's current index and the column from the field name, so the
    // caller must have made the wanted row current, usually by inserting it.
    const QModelIndex i = g->Modelo()->index(g->currentIndex().row(), g->ColumnaDeCampo(campo));
    g->setCurrentIndex(i);
    g->edit(i);
    QLineEdit* ed = nullptr;
    // Qt deletes a closed cell editor later, not at once, so editors of earlier cells may still be
    // children of the viewport. The visible one is the editor just opened.
    for (QLineEdit* w : g->viewport()->findChildren<QLineEdit*>())
      if (w->isVisible()) ed = w;
    ASSERT_NE(ed, nullptr) << campo;
    ed->setFocus();
    // Selecting everything makes the keys replace what the cell held instead of adding to it.
    ed->selectAll();
    QTest::keyClicks(ed, QString::fromUtf8(texto));
    // Closing the editor hands the text to the cell. The record itself stays pending, which lets
    // callers fill several cells and then check the result of Post() on their own.
    EXPECT_TRUE(g->CerrarEditor()) << campo;
  }
  static std::string Celda(TDBGrid* g, int fila, const char* campo) {
    // The cell is read as the grid displays it, trimmed and turned into Windows-1252, so an
    // expected value with accents or "½" has to go through W().
    return plat::Utf8AWin1252(
        g->Modelo()->data(g->Modelo()->index(fila, g->ColumnaDeCampo(campo))).toString().trimmed().toStdString());
  }
  static int Buscar(const TEntidad* arr, int num, const char* abrev) {
    // Slots whose Id is NINGUNO are passed over, even if an abbreviation is left in them. The
    // result is the first matching index or -1, so callers check it before indexing the array.
    for (int k = 0; k < num; ++k)
      if (arr[k].Id != NINGUNO && plat::TextoCampo(arr[k].Abrev) == abrev) return k;
    return -1;
  }
  // The template "general" with two common subjects and an optional one of
  // ESO 1, none of them known to the school.
  void PlantillaGeneral() {
    ASSERT_TRUE(AbrirPlantilla(*DataMod, "general"));
    TEscribiendoTablas e;
    // Appends one record, sets each listed field from text and posts it. A failed ASSERT in here
    // leaves the lambda, not the function around it.
    auto fila = [](plat::dbase::TTable& t,
                   std::initializer_list<std::pair<const char*, std::string>> v) {
      ASSERT_TRUE(t.Append());
      for (const auto& [c, x] : v) t.FieldByName(c).SetAsString(x);
      ASSERT_TRUE(t.Post());
    };
    fila(DataMod->TablaNomAsgPl, {{"N", "1"}, {"ABREV", "QQA"}, {"NOMBRE", "Astronomía"}});
    fila(DataMod->TablaNomAsgPl, {{"N", "2"}, {"ABREV", "QQB"}, {"NOMBRE", "Botánica"}});
    fila(DataMod->TablaNomAsgPl, {{"N", "3"}, {"ABREV", "QQC"}, {"NOMBRE", W("Cerámica")}});
    fila(DataMod->TablaNivCurPl, {{"NIVCUR", "ESO1"}, {"NIVEL", "ESO"}, {"CURSO", "1"}});
    // NIVCUR ties the subject to its course and ABREV ties it to its name row. The figures in
    // SESIONES add up to NHORAS: "111" makes 3 here, and "½½1" makes 2 in the optional subject
    // below.
    fila(DataMod->TablaAsigCurPl, {{"N", "1"}, {"NIVCUR", "ESO1"}, {"ABREV", "QQA"},
                                   {"BLOQUE", "C"}, {"NHORAS", "3"}, {"SESIONES", "111"}});
    fila(DataMod->TablaAsigCurPl, {{"N", "2"}, {"NIVCUR", "ESO1"}, {"ABREV", "QQB"},
                                   {"BLOQUE", "C"}, {"NHORAS", "2"}, {"SESIONES", "11"}});
    // BLOQUE "O" is what sets this subject apart: the add-group window offers it among the
    // optional ones, while the two "C" rows are listed from the start.
    fila(DataMod->TablaAsigCurPl, {{"N", "3"}, {"NIVCUR", "ESO1"}, {"ABREV", "QQC"},
                                   {"BLOQUE", "O"}, {"NHORAS", "2"}, {"SESIONES", W("½½1")}});
    // The tables are left closed, so a test that wants to add more rows has to open the template
    // again.
    CerrarTablasPlantilla(*DataMod);
  }
};

TEST_F(Plantillas, TheTemplatesWindowSwitchesTypesAndCreates) {
  const fs::path plantillas = prog_.ruta() / "plantillas";
  // A second template beside "general". It comes first in the list, which makes it the one
  // expected to open when the remembered template cannot be found.
  ASSERT_TRUE(CrearPlantilla(prog_.ruta(), "eso"));
  fs::create_directories(plantillas / "solo");
  // The folder can be read and entered but not written. The list checked below holds just "eso"
  // and "general", so a folder like this must not be offered.
  fs::permissions(plantillas / "solo", fs::perms::owner_read | fs::perms::owner_exec);
  // No folder of this name exists, so the window has to fall back on the first template in its
  // list.
  GuardarPlantillaElegida("borrada");
  // One splitter position too small to be kept and one that fits. The first pane is expected to
  // open at 450 instead of 150, and 450 is what is stored on closing; the 600 is applied
  // unchanged.
  PosicionesSplitPlanti[0] = 150;
  PosicionesSplitPlanti[1] = 600;
  QAction* item = v_->Item("MConfigurarPlantillas");
  ASSERT_TRUE(item->isEnabled());
  // Set inside the callback and asserted at the end. Without it, a window that never appeared
  // would skip every check in the callback and the test would still pass.
  bool visto = false;
  // The wait is registered before the menu item is triggered, because the callback has to run
  // while the window is up.
  CuandoHaya([] { return MarcoPlanti && MarcoPlanti->isVisible(); }, [&] {
    TMarcoPlanti* f = MarcoPlanti;
    visto = true;
    // The folders offered, the first one opened for a template gone.
    std::vector<std::string> nombres;
    for (int i = 0; i < f->cbPlantillas->count(); ++i)
      nombres.push_back(f->cbPlantillas->itemText(i).toStdString());
    EXPECT_EQ(nombres, (std::vector<std::string>{"eso", "general"}));
    EXPECT_EQ(DataMod->DatabasePlanti.Path(), plantillas / "eso");
    EXPECT_EQ(f->SplitNomAsgPl->sizes().value(0), 450);
    // Part of a name switches nothing; the whole name in capitals does.
    QLineEdit* texto = f->cbPlantillas->lineEdit();
    texto->setFocus();
    texto->selectAll();
    QTest::keyClicks(texto, QStringLiteral("GEN"));
    EXPECT_EQ(DataMod->DatabasePlanti.Path(), plantillas / "eso");
    // Nothing is selected again, so these keys continue the "GEN" already in the box and complete
    // "GENERAL".
    QTest::keyClicks(texto, QStringLiteral("ERAL"));
    EXPECT_EQ(DataMod->DatabasePlanti.Path(), plantillas / "general");
    EXPECT_STREQ(PlantillaElegida, "general");

    // Two subject names typed into the names grid; the second is inserted
    // on the first and numbered after it.
    TDBGrid* g = f->DBGridNomAsgPl;
    // The same MInsertar action serves the names grid and the course's subjects grid, so the grid
    // meant to receive the row is given the focus first.
    g->setFocus();
    f->MInsertar->trigger();
    Teclear(g, "ABREV", "MAT");
    Teclear(g, "NOMBRE", "Matematicas");
    EXPECT_TRUE(g->Post());
    TTable& n = DataMod->TablaNomAsgPl;
    // Neither value was typed: a new subject name must get a POND of 1 and an ESTILOFOND of 4 by
    // itself.
    EXPECT_EQ(n.FieldByName("POND").AsInteger(), 1);
    EXPECT_EQ(n.FieldByName("ESTILOFOND").AsInteger(), 4);
    // Makes MAT the current row, so that LEN is inserted on top of it and not after the last row.
    n.First();
    f->MInsertar->trigger();
    Teclear(g, "ABREV", "LEN");
    EXPECT_TRUE(g->Post());
    // Leaving the tab and coming back before reading the grid means the order checked is the one
    // the page displays when it is shown again.
    f->PageControl->setCurrentWidget(f->TabCursos);
    QApplication::processEvents();
    f->PageControl->setCurrentWidget(f->TabNomAsg);
    QApplication::processEvents();
    // Four cells are joined into one string: row 0 holds MAT with number 1 and row 1 holds LEN
    // with number 2, which gives "MAT1LEN2".
    EXPECT_EQ(Celda(g, 0, "ABREV") + Celda(g, 0, "N") + Celda(g, 1, "ABREV") + Celda(g, 1, "N"),
              "MAT1LEN2");

    // A course: ESO and 1 give the key ESO1; the same course again is refused.
    f->PageControl->setCurrentWidget(f->TabCursos);
    QApplication::processEvents();
    EXPECT_EQ(f->SplitCursosPl->sizes().value(0), 600);
    f->NavegadorNivCur->Pulsar(plat::TBotonNavegador::nbInsert);
    f->EditNivel->setFocus();
    QTest::keyClicks(f->EditNivel, QStringLiteral("ESO"));
    f->EditCurso->setFocus();
    QTest::keyClicks(f->EditCurso, QStringLiteral("1"));
    // Moving the focus from the course boxes to the subjects grid is what stores the course. No
    // Post is called here, yet the key must already read "ESO1".
    f->DBGridAsigCurPl->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(DataMod->TablaNivCurPl.FieldByName("NIVCUR").AsString(), "ESO1");
    f->NavegadorNivCur->Pulsar(plat::TBotonNavegador::nbInsert);
    f->EditNivel->setFocus();
    QTest::keyClicks(f->EditNivel, QStringLiteral("ESO"));
    f->EditCurso->setFocus();
    QTest::keyClicks(f->EditCurso, QStringLiteral("1"));
    f->DBGridAsigCurPl->setFocus();
    QApplication::processEvents();
    // The list is checked before back() is called, which is undefined on an empty vector.
    ASSERT_FALSE(ui_.mensajes.empty());
    EXPECT_EQ(ui_.mensajes.back().texto, "Este curso ya existe.");
    EXPECT_EQ(DataMod->TablaNivCurPl.State(), plat::dbase::TDataSetState::dsInsert);
    // The refused course is still a pending insert. It is cancelled before First() moves the
    // cursor, leaving the ESO1 stored earlier as the current course for the steps that follow.
    DataMod->TablaNivCurPl.Cancel();
    DataMod->TablaNivCurPl.First();
    QApplication::processEvents();
    // A subject of the course: its name is looked up, a double quote is "½".
    TDBGrid* c = f->DBGridAsigCurPl;
    c->setFocus();
    f->MInsertar->trigger();
    Teclear(c, "ABREV", "MAT");
    Teclear(c, "NHORAS", "\"2");
    EXPECT_TRUE(c->Post());
    EXPECT_EQ(Celda(c, 0, "NOMBRE"), "Matematicas");
    EXPECT_EQ(Celda(c, 0, "NHORAS"), W("½2"));
    // The course key was never typed into this row; it has to be taken from the course that is
    // current above the grid.
    EXPECT_EQ(DataMod->TablaAsigCurPl.FieldByName("NIVCUR").AsString(), "ESO1");

    // A new template: a name with ".." is refused with a message, a good one
    // is made, listed and opened.
    CuandoHaya([] { return qobject_cast<QInputDialog*>(QApplication::activeModalWidget()); }, [] {
      // This wait is nested in the one for the templates window: the name dialog opens on top of
      // it and is answered while the outer callback is still running.
      auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      d->setTextValue(QStringLiteral(".."));
      d->accept();
    });
    f->BCrearPlantilla->click();
    // rfind with position 0 can match only at the start of the text, so comparing its result with
    // 0 is a "starts with" test.
    EXPECT_EQ(ui_.mensajes.back().texto.rfind("El nombre de la plantilla no puede empezar", 0), 0u);
    // "plantillas/.." is the program's own folder, so a template created under that name would
    // have left its tables there. This file must not exist.
    EXPECT_FALSE(fs::exists(prog_.ruta() / "NomAsgpl.dbf"));
    CuandoHaya([] { return qobject_cast<QInputDialog*>(QApplication::activeModalWidget()); }, [] {
      auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      d->setTextValue(QStringLiteral("Bachillerato"));
      d->accept();
    });
    f->BCrearPlantilla->click();
    EXPECT_EQ(f->cbPlantillas->currentText(), QStringLiteral("Bachillerato"));
    EXPECT_EQ(DataMod->DatabasePlanti.Path(), plantillas / "Bachillerato");
    EXPECT_EQ(DataMod->TablaNomAsgPl.RecordCount(), 0);
    // The window is closed from inside the callback, and the checks after it count on that:
    // MarcoPlanti must be null and the splitter position stored.
    f->BSalir->click();
  });
  item->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(visto);
  EXPECT_EQ(MarcoPlanti, nullptr);
  EXPECT_STREQ(PlantillaElegida, "Bachillerato");
  EXPECT_EQ(PosicionesSplitPlanti[0], 450);
  // What was typed is in the template's files, as another reader sees them.
  const auto filas = dbfread::LeerConDbfread(plantillas / "general" / "NivCurPl.dbf");
  EXPECT_NE(std::find(filas.begin(), filas.end(), "R|0|NIVCUR|\"ESO1\""), filas.end());
  // The expected text is a plain UTF-8 literal without W(), because this reader's lines are
  // compared as UTF-8, unlike the field values checked in the window.
  const auto asig = dbfread::LeerConDbfread(plantillas / "general" / "AsigCurPl.DBF");
  EXPECT_NE(std::find(asig.begin(), asig.end(), "R|0|NHORAS|\"½2\""), asig.end());
}

// The courses navigator's search opens the course search dialog, its
// caption in the language chosen; the course picked there becomes current
// and the grid shows its subjects.
TEST_F(Plantillas, TheCourseSearchMakesTheChosenCourseCurrent) {
  ASSERT_NO_FATAL_FAILURE(PlantillaGeneral());
  ASSERT_TRUE(AbrirPlantilla(*DataMod, "general"));
  {
    TEscribiendoTablas e;
    // BAC2 is appended after ESO1 but is expected first in the table, so the search has to move
    // the cursor to reach ESO1. It has one subject against three for ESO1, which lets the grid's
    // row count show whether the grid followed.
    for (auto [tabla, valores] :
         {std::pair{&DataMod->TablaNivCurPl,
                    std::vector<std::pair<const char*, std::string>>{
                        {"NIVCUR", "BAC2"}, {"NIVEL", "BAC"}, {"CURSO", "2"}}},
          std::pair{&DataMod->TablaAsigCurPl,
                    std::vector<std::pair<const char*, std::string>>{
                        {"N", "1"}, {"NIVCUR", "BAC2"}, {"ABREV", "QQA"}, {"BLOQUE", "C"}}}}) {
      ASSERT_TRUE(tabla->Append());
      for (const auto& [c, x] : valores) tabla->FieldByName(c).SetAsString(x);
      ASSERT_TRUE(tabla->Post());
    }
  }
  CerrarTablasPlantilla(*DataMod);
  // The window opens the remembered template, so "general" is saved as the choice before the menu
  // item is used.
  GuardarPlantillaElegida("general");
  fs::copy_file(fs::path(MORBELAN_RECURSOS) / "ingles.IDI", prog_.ruta() / "ingles.IDI");
  bool visto = false;
  // The first pass leaves the language alone and expects "Curso". The second loads "ingles" before
  // the window is opened and expects "Year", so both the window and its search dialog are built
  // under the new language.
  for (const char* idioma : {"", "ingles"}) {
    if (*idioma) CambiarIdiomaActual(prog_.ruta(), idioma);
    const QString titulo = QString::fromLatin1(*idioma ? "Year" : "Curso");
    CuandoHaya([] { return MarcoPlanti && MarcoPlanti->isVisible(); }, [&] {
      TMarcoPlanti* f = MarcoPlanti;
      visto = true;
      f->PageControl->setCurrentWidget(f->TabCursos);
      QApplication::processEvents();
      DataMod->TablaNivCurPl.First();
      QApplication::processEvents();
      EXPECT_EQ(DataMod->TablaNivCurPl.FieldByName("NIVCUR").AsString(), "BAC2");
      QString leyenda;
      // The caption is copied out while the dialog is open and compared after it has closed.
      CuandoHaya([] { return qobject_cast<plat::TDBLookupDialog*>(QApplication::activeModalWidget()); },
                 [&] {
                   auto* d = qobject_cast<plat::TDBLookupDialog*>(QApplication::activeModalWidget());
                   leyenda = d->windowTitle();
                   // Two rows: the BAC2 added above and the ESO1 from PlantillaGeneral. The
                   // beginning "ESO" is enough to find the latter.
                   EXPECT_EQ(d->Filas(), 2);
                   EXPECT_TRUE(d->Buscar("ESO"));
                   d->accept();
                 });
      ASSERT_TRUE(f->NavegadorNivCur->Boton(plat::TBotonNavegador::nbSearch)->isEnabled());
      f->NavegadorNivCur->Pulsar(plat::TBotonNavegador::nbSearch);
      QApplication::processEvents();
      EXPECT_EQ(leyenda, titulo);
      EXPECT_EQ(DataMod->TablaNivCurPl.FieldByName("NIVCUR").AsString(), "ESO1");
      EXPECT_EQ(f->DBGridAsigCurPl->Modelo()->rowCount(), 3);
      f->BSalir->click();
    });
    v_->Item("MConfigurarPlantillas")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(visto);
    // Reset so that the second pass cannot succeed on the strength of the first one's window.
    visto = false;
  }
  // The language is global state. It is closed and its name cleared so that later tests do not see
  // English captions.
  CerrarIdioma();
  plat::CopiarCampo(NombreIdioma, "");
}

TEST_F(Plantillas, AGroupIsAddedFromTheTemplate) {
  ASSERT_NO_FATAL_FAILURE(PlantillaGeneral());
  Pestana(TPestana::Grupos);
  ASSERT_TRUE(marco_->BAnadirGrupo->isEnabled());
  const int gruposAntes = DataMod->TablaGrup.RecordCount();
  bool visto = false;
  CuandoHaya([] { return FormAnadirGrupo && FormAnadirGrupo->isVisible(); }, [&] {
    TFormAnadirGrupo* f = FormAnadirGrupo;
    visto = true;
    EXPECT_EQ(f->cbPlantillas->currentText(), QStringLiteral("general"));
    EXPECT_EQ(f->wwDBLookupComboNivCur->currentText(), QStringLiteral("ESO1"));
    f->EdGrupo->setFocus();
    QTest::keyClicks(f->EdGrupo, QStringLiteral("Z"));
    EXPECT_EQ(f->lnivelcur->text(), QStringLiteral("----"));  // until a course is picked
    // The abbreviation is built from the course and the group typed: ESO1 and "Z" give "E1Z".
    EXPECT_EQ(f->EdAbrev->text(), QStringLiteral("E1Z"));
    // The two "C" subjects of the course. The optional one is offered in the other grid until it
    // is moved across.
    EXPECT_EQ(f->DBGridAsigGrup->Modelo()->rowCount(), 2);
    // A listed line is not typed over: the key goes nowhere.
    TDBGrid* lista = f->DBGridAsigGrup;
    const QModelIndex horas = lista->Modelo()->index(0, lista->ColumnaDeCampo("NHORAS"));
    const std::string horasAntes = Celda(lista, 0, "NHORAS");
    EXPECT_FALSE(lista->Modelo()->flags(horas) & Qt::ItemIsEditable);
    lista->setFocus();
    lista->setCurrentIndex(horas);
    // Three ways of starting an edit are tried: typing a digit, pressing Return and calling edit()
    // directly. The unchanged cell and the dsBrowse state show that none of them began one.
    QTest::keyClicks(lista, QStringLiteral("9"));
    QTest::keyClick(lista, Qt::Key_Return);
    lista->edit(horas);
    QApplication::processEvents();
    EXPECT_EQ(Celda(lista, 0, "NHORAS"), horasAntes);
    EXPECT_EQ(DataMod->TablaAsigTemp.State(), plat::dbase::TDataSetState::dsBrowse);
    EXPECT_EQ(f->SGOptativas->item(0, 0)->text(), QStringLiteral("QQC"));
    EXPECT_EQ(f->SGOptativas->item(0, 1)->text(), QStringLiteral("Cerámica"));
    f->SGOptativas->setCurrentCell(0, 0);
    // Moves the chosen optional subject into the group's list: the list goes from two rows to
    // three and the cell it came from is left blank.
    f->SBDer->click();
    EXPECT_EQ(f->DBGridAsigGrup->Modelo()->rowCount(), 3);
    EXPECT_EQ(f->SGOptativas->item(0, 0)->text(), QString());
    // A line of the user's own, its hours typed with a double quote.
    f->wwDBNavigator1->Pulsar(plat::TBotonNavegador::nbInsert);
    Teclear(f->DBGridAsigGrup, "ASIG", "MAT");
    Teclear(f->DBGridAsigGrup, "NHORAS", "\"1");
    EXPECT_TRUE(f->DBGridAsigGrup->Post());
    EXPECT_EQ(DataMod->TablaAsigTemp.FieldByName("NHORAS").AsString(), W("½1"));
    // Once added, the line is listed like the others.
    const QModelIndex propia = lista->currentIndex();
    EXPECT_EQ(Celda(lista, propia.row(), "ASIG"), "MAT");
    EXPECT_FALSE(lista->Modelo()->flags(propia) & Qt::ItemIsEditable);
    f->BCrearGrupo->click();
    TDBGrid* creados = f->wwDBGridGrupos;
    bool listado = false;
    // All rows are looked through, since the position of the new group among the existing ones is
    // not fixed.
    for (int r = 0; r < creados->Modelo()->rowCount(); ++r)
      listado = listado || Celda(creados, r, "ABREV") == "E1Z";
    EXPECT_TRUE(listado);
    f->BSalir->click();
  });
  marco_->BAnadirGrupo->click();
  QApplication::processEvents();
  ASSERT_TRUE(visto);
  EXPECT_EQ(DataMod->TablaGrup.RecordCount(), gruposAntes + 1);
  // The model has the group, its three lines and the three new names.
  const int g = Buscar(Grupos, NumGrupos, "E1Z");
  ASSERT_GE(g, 0);
  EXPECT_EQ(std::string(plat::TextoCampo(Grupos[g].G.Nivel)), "ESO");
  int lineas = 0;
  for (int i = 0; i < NumLineas; ++i)
    if (LineasAsig[i].Id != NINGUNO && plat::TextoCampo(LineasAsig[i].Grup) == "E1Z") ++lineas;
  // Two common subjects, the optional one moved across and the MAT line typed by hand: 2 + 1 + 1 =
  // 4.
  EXPECT_EQ(lineas, 4);
  // These abbreviations came from the template and were unknown to the school, so creating the
  // group must also have added them to its subject names.
  for (const char* a : {"QQA", "QQB", "QQC"}) {
    bool hay = false;
    for (int k = 0; k < NumNomAsig; ++k)
      hay = hay || (NomAsig[k].Id != NINGUNO && plat::TextoCampo(NomAsig[k].Abrev) == a);
    EXPECT_TRUE(hay) << a;
  }
}

TEST_F(Plantillas, ClassroomsAndTeachersAreAddedInBlocks) {
  Pestana(TPestana::Aulas);
  const int aulasAntes = DataMod->TablaAula.RecordCount();
  ASSERT_GT(aulasAntes, 0);
  // A room of the school's own (not the undetermined one), typed in ASCII.
  auto propia = [] {
    // The ASCII condition is needed because the abbreviation is read from the table as
    // Windows-1252 but typed later through Teclear, which takes UTF-8. The two encodings agree on
    // ASCII alone. The ID limit leaves out the undetermined room.
    const std::string a = DataMod->TablaAula.FieldByName("ABREV").AsString();
    return DataMod->TablaAula.FieldByName("ID").AsInteger() < MaxAulas &&
           std::all_of(a.begin(), a.end(), [](char ch) { return ch > ' ' && ch < 0x7F; });
  };
  DataMod->TablaAula.First();
  while (!DataMod->TablaAula.Eof() && !propia()) DataMod->TablaAula.Next();
  ASSERT_FALSE(DataMod->TablaAula.Eof());
  const std::string existente = DataMod->TablaAula.FieldByName("ABREV").AsString();
  // Cancel: the block is shown in the list, the table is left as it was.
  CuandoHaya([] { return FormAnadirAulas && FormAnadirAulas->isVisible(); }, [] {
    // A block of three is added and then cancelled. When the window opens again its list must have
    // as many rows as the table, so nothing of this block may remain there either.
    FormAnadirAulas->EdNumProf->setValue(3);
    FormAnadirAulas->BAnadirBloque->click();
    FormAnadirAulas->BCancelar->click();
  });
  marco_->BAnadirAulas->click();
  QApplication::processEvents();
  EXPECT_EQ(DataMod->TablaAula.RecordCount(), aulasAntes);
  bool visto = false;
  CuandoHaya([] { return FormAnadirAulas && FormAnadirAulas->isVisible(); }, [&] {
    TFormAnadirAulas* f = FormAnadirAulas;
    visto = true;
    EXPECT_EQ(f->EdNombreEmpieza->text(), QStringLiteral("Aula"));
    EXPECT_EQ(f->EdAbrevEmpieza->text(), QStringLiteral("Au"));
    const int filas = f->DBGridAulas->Modelo()->rowCount();
    EXPECT_EQ(filas, aulasAntes);
    f->EdAbrevEmpieza->setText(QStringLiteral("Lab"));
    f->EdNumProf->setValue(2);
    f->EdMaxAlumAula->setValue(25);
    // With the prefix "Lab" and a count of 2 this adds Lab01 and Lab02. The abbreviation's number
    // has two digits, while the name's has no padding: Lab01 is called "Aula 1".
    f->BAnadirBloque->click();
    EXPECT_EQ(f->DBGridAulas->Modelo()->rowCount(), filas + 2);
    // A row typed with an abbreviation the list already holds is refused.
    f->wwDBNavigator1->Pulsar(plat::TBotonNavegador::nbInsert);
    Teclear(f->DBGridAulas, "ABREV", existente.c_str());
    EXPECT_FALSE(f->DBGridAulas->Post());
    EXPECT_EQ(ui_.mensajes.back().texto, "Esa abreviatura ya existe.");
    // The refused row is still pending in the temporary table and is dropped before the cursor
    // moves on.
    DataMod->TablaAulaTemp.Cancel();
    // Taken out of the list and typed again with another name, the room's
    // abbreviation is let through: OK gives the real room the new name.
    int fila = -1;
    for (int r = 0; r < f->DBGridAulas->Modelo()->rowCount() && fila < 0; ++r)
      if (Celda(f->DBGridAulas, r, "ABREV") == existente) fila = r;
    ASSERT_GE(fila, 0);
    const QModelIndex i = f->DBGridAulas->Modelo()->index(fila, f->DBGridAulas->ColumnaDeCampo("NOMBRE"));
    // A click makes the row current, which is needed because the navigator's delete button acts on
    // the current row.
    QTest::mouseClick(f->DBGridAulas->viewport(), Qt::LeftButton, {},
                      f->DBGridAulas->visualRect(i).center());
    f->wwDBNavigator1->Pulsar(plat::TBotonNavegador::nbDelete);
    EXPECT_EQ(f->DBGridAulas->Modelo()->rowCount(), filas + 1);
    // Remembers how many messages there are, so that an unchanged count after Post() shows the
    // abbreviation was accepted without complaint.
    const std::size_t mensajes = ui_.mensajes.size();
    f->wwDBNavigator1->Pulsar(plat::TBotonNavegador::nbInsert);
    Teclear(f->DBGridAulas, "ABREV", existente.c_str());
    Teclear(f->DBGridAulas, "NOMBRE", "Sala nueva");
    EXPECT_TRUE(f->DBGridAulas->Post());
    EXPECT_EQ(ui_.mensajes.size(), mensajes);
    QTest::mouseClick(f->BOK, Qt::LeftButton);
    // If OK did not close the window, the failure is recorded and the window is cancelled, so that
    // the test can go on to its remaining checks.
    if (f->isVisible()) {
      ADD_FAILURE() << "OK left the dialog open";
      QTest::mouseClick(f->BCancelar, Qt::LeftButton);
    }
  });
  marco_->BAnadirAulas->click();
  QApplication::processEvents();
  ASSERT_TRUE(visto);
  // Just the two Lab rooms are new. The room removed and typed again counts as the same one, with
  // its name changed.
  EXPECT_EQ(DataMod->TablaAula.RecordCount(), aulasAntes + 2);
  const int renombrada = Buscar(Aulas, NumAulas, existente.c_str());
  ASSERT_GE(renombrada, 0);
  EXPECT_EQ(std::string(plat::TextoCampo(Aulas[renombrada].Nombre)), "Sala nueva");
  const int lab = Buscar(Aulas, NumAulas, "Lab01");
  ASSERT_GE(lab, 0);
  EXPECT_EQ(std::string(plat::TextoCampo(Aulas[lab].Nombre)), "Aula 1");
  EXPECT_EQ(Aulas[lab].MaxAlum, 25);
  EXPECT_GE(Buscar(Aulas, NumAulas, "Lab02"), 0);

  Pestana(TPestana::Profes);
  // Each teacher row posted in the list records the panel's department,
  // so it stays after Cancel, while the teachers are not written.
  const int profesAntes = DataMod->TablaProf.RecordCount();
  CuandoHaya([] { return FormAnadirProfes && FormAnadirProfes->isVisible(); }, [] {
    TFormAnadirProfes* f = FormAnadirProfes;
    f->wwDBLookupDepartProf->setFocus();
    QTest::keyClicks(f->wwDBLookupDepartProf, QStringLiteral("Botanica"));
    f->EdNumProf->setValue(1);
    QTest::mouseClick(f->BAnadirBloque, Qt::LeftButton);
    QTest::mouseClick(f->BCancelar, Qt::LeftButton);
  });
  marco_->BAnadirProfes->click();
  QApplication::processEvents();
  EXPECT_EQ(DataMod->TablaProf.RecordCount(), profesAntes);
  auto hayDepartamento = [](const char* dep) {
    // The table is refreshed before it is walked, so that a department recorded by the teachers
    // window is found. The walk leaves the cursor at the end.
    DataMod->TablaDepart.Refresh();
    bool hay = false;
    for (DataMod->TablaDepart.First(); !DataMod->TablaDepart.Eof(); DataMod->TablaDepart.Next())
      hay = hay || DataMod->TablaDepart.FieldByName("DEP").AsString() == dep;
    return hay;
  };
  EXPECT_TRUE(hayDepartamento("Botanica"));
  visto = false;
  CuandoHaya([] { return FormAnadirProfes && FormAnadirProfes->isVisible(); }, [&] {
    TFormAnadirProfes* f = FormAnadirProfes;
    visto = true;
    f->wwDBLookupDepartProf->setFocus();
    QTest::keyClicks(f->wwDBLookupDepartProf, QStringLiteral("Zoologia"));
    // Typing the department fills both prefixes: "Zoologia" gives "Zo" for the abbreviation and
    // "Profesor Zoologia" for the name. The second teacher of the block is therefore Zo02,
    // "Profesor Zoologia 2".
    EXPECT_EQ(f->EdAbrevEmpieza->text(), QStringLiteral("Zo"));
    EXPECT_EQ(f->EdNombreEmpieza->text(), QStringLiteral("Profesor Zoologia"));
    f->EdNumProf->setValue(2);
    f->BAnadirBloque->click();
    f->BOK->click();
  });
  marco_->BAnadirProfes->click();
  QApplication::processEvents();
  ASSERT_TRUE(visto);
  const int p = Buscar(Profes, NumProfes, "Zo02");
  ASSERT_GE(p, 0);
  EXPECT_EQ(std::string(plat::TextoCampo(Profes[p].Nombre)), "Profesor Zoologia 2");
  EXPECT_EQ(std::string(plat::TextoCampo(Profes[p].Depart)), "Zoologia");
  // No daily maximum was typed, so the teacher must start with MaxHorasDia.
  EXPECT_EQ(Profes[p].MaxHDia, MaxHorasDia);
  EXPECT_TRUE(hayDepartamento("Zoologia"));
}


// The block panel's values the rooms could not hold are refused where they
// were typed: a prefix too long for the abbreviation or the name with its
// number (they were cut unsaid, the numbers lost), an emptied number box
// (put back unsaid), and a block whose numbers run out is said short.
// Cancelar after them leaves the rooms as they were.
TEST_F(Plantillas, ABlockTheRoomsCannotHoldIsSaidWhereItWasTyped) {
  Pestana(TPestana::Aulas);
  const int aulasAntes = DataMod->TablaAula.RecordCount();
  const int32_t numAulas = NumAulas;
  // One character over the 77 that the expected message allows, so the case sits right at the
  // limit.
  const std::string nombreLargo(78, 'n');
  // Names the box that must hold the focus after the refusal. Ninguna is for the block that comes
  // out short, where no box is at fault.
  enum Caja { Abrev, Nombre, Numero, Ninguna };
  // Each case fills the panel through teclear, and the loop then clicks the add button. queda is
  // the text the box must still show, and filasAnadidas counts the rows added in the whole case,
  // including those teclear adds itself.
  const struct {
    const char* nombre;
    std::function<void(TFormAnadirAulas*)> teclear;
    const char* mensaje;
    Caja caja;
    QString queda;
    int filasAnadidas;
  } casos[] = {
      {"abbreviation prefix of ten",
       [](TFormAnadirAulas* f) { f->EdAbrevEmpieza->setText(QStringLiteral("Laboratori")); },
       "No cabe en el campo; caracteres como mucho: 8", Abrev, QStringLiteral("Laboratori"), 0},
      {"name prefix of 78",
       [&](TFormAnadirAulas* f) { f->EdNombreEmpieza->setText(QString::fromStdString(nombreLargo)); },
       "No cabe en el campo; caracteres como mucho: 77", Nombre,
       QString::fromStdString(nombreLargo), 0},
      {"number emptied",
       [](TFormAnadirAulas* f) {
         // setValue cannot leave a spin box empty, so its inner line edit is clicked and then
         // cleared with the keyboard.
         QTest::mouseClick(f->EdNumProf->findChild<QLineEdit*>(), Qt::LeftButton);
         QTest::keyClick(f->EdNumProf, Qt::Key_A, Qt::ControlModifier);
         QTest::keyClick(f->EdNumProf, Qt::Key_Backspace);
       },
       "Escriba un número de 0 a 99.", Numero, QString(), 0},
      {"numbers run out",
       [](TFormAnadirAulas* f) {
         // The eight letters are as many as the field allows before the number. The first block of
         // 99 uses every number from 01 to 99, so the second block, of 2, finds none free: "0 de
         // 2", with 99 rows added in the case.
         f->EdAbrevEmpieza->setText(QStringLiteral("Abcdefgh"));
         f->EdNumProf->setValue(99);
         f->BAnadirBloque->click();
         f->EdNumProf->setValue(2);
       },
       "Se han añadido 0 de 2", Ninguna, QString(), 99},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Cleared for each case, so that the last message read below cannot come from an earlier one.
    ui_.mensajes.clear();
    bool visto = false, enLaCaja = false;
    // Starting values that match no expected result: -1 rows and "?" as the text.
    int filas = -1;
    QString queda = QStringLiteral("?");
    CuandoHaya([] { return FormAnadirAulas && FormAnadirAulas->isVisible(); }, [&] {
      TFormAnadirAulas* f = FormAnadirAulas;
      visto = true;
      const int antes = f->DBGridAulas->Modelo()->rowCount();
      c.teclear(f);
      // A mouse click can move the focus to the button, which click() does not do. Finding the
      // focus in the box afterwards therefore means something once the window has refused the
      // value.
      QTest::mouseClick(f->BAnadirBloque, Qt::LeftButton);
      QApplication::processEvents();
      filas = f->DBGridAulas->Modelo()->rowCount() - antes;
      // The boxes are of different classes, so the casts give the conditional a common type.
      QWidget* caja = c.caja == Abrev     ? static_cast<QWidget*>(f->EdAbrevEmpieza)
                      : c.caja == Nombre ? static_cast<QWidget*>(f->EdNombreEmpieza)
                      : c.caja == Numero ? static_cast<QWidget*>(f->EdNumProf)
                                         : nullptr;
      // The focus and the box's text are read before Cancelar closes the window, after which they
      // could no longer be checked.
      enLaCaja = !caja || QApplication::focusWidget() == caja;
      if (auto* l = qobject_cast<QLineEdit*>(caja)) queda = l->text();
      // A spin box is not a QLineEdit, so the cast above yields null for it and its text is read
      // from the line edit inside. This also shows a box left empty, which value() could not.
      if (caja == f->EdNumProf) queda = f->EdNumProf->findChild<QLineEdit*>()->text();
      if (!caja) queda = QString();
      QTest::mouseClick(f->BCancelar, Qt::LeftButton);
    });
    marco_->BAnadirAulas->click();
    QApplication::processEvents();
    ASSERT_TRUE(visto);
    const std::string dicho = ui_.mensajes.empty() ? "" : ui_.mensajes.back().texto;
    EXPECT_NE(dicho.find(c.mensaje), std::string::npos) << dicho;
    EXPECT_EQ(filas, c.filasAnadidas);
    EXPECT_TRUE(enLaCaja);
    EXPECT_EQ(queda, c.queda);
    // The window's list may have grown, by 99 rows in the last case, but after Cancelar both the
    // table and the model's count must be what they were.
    EXPECT_EQ(DataMod->TablaAula.RecordCount(), aulasAntes);
    EXPECT_EQ(NumAulas, numAulas);
  }
}

}  // namespace

}  // namespace prueba_plantillas_recorrido
