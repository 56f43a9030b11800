// Editing the sample school as a user does, in the real main window: a
// classroom renamed reaches every line, a double-click on an error lands on
// its row and column, typed hours fill the sessions, the navigators ask and
// search, the filter boxes fill new lines, and the connections tab follows
// its navigator.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QAbstractButton>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "checks/Error.h"
#include "dataentry/Datos.h"
#include "dialogs/paragenQt.h"
#include "hosting/Marcos.h"
#include "model/K.h"
#include "platform/dbase/Filtro.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/NavegadorDB.h"
#include "platform/qt/RejillaDB.h"
#include "platform/ui/UiSinPantalla.h"
#include "shell/CambioIdioma.h"
#include "shell/Main.h"
#include "solutions/soluc.h"
#include "storage/Archivo.h"
#include "storage/Configuracion.h"
#include "storage/modulo.h"
#include "tests/Esperas.h"
#include "tests/TempDir.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_edicion_recorrido {

namespace {

namespace fs = std::filesystem;
using plat::TBotonNavegador;
using plat::TDBGrid;

class Edicion : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacionDePrueba("test_edicion_recorrido");
    DirPrograma = prog.ruta();
    Servicios = TServiciosMain{};
    Servicios.CrearMarcoDatos = CrearMarcoDatos;
    Servicios.CrearMarcoSoluc = CrearMarcoSoluc;
    Servicios.ParaGen = [](TVentanaAnfitriona& m) { return MostrarParametrosGenerales(&m); };
    archivo = CopiarEjemplo(prog.ruta());
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog.ruta(), dm, v));
    ASSERT_EQ(AbrirHorario(*v, archivo.string(), false), 1);
    marco = dynamic_cast<TMarcoDatos*>(MarcoDatos);
    ASSERT_NE(marco, nullptr);
    v->resize(1280, 800);
    v->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    if (v) v->hide();
    QApplication::processEvents();
    v.reset();
    dm.reset();
    Servicios = TServiciosMain{};
    DirPrograma.clear();
    ArchivoDatos.clear();
  }

  void Pestana(TPestana p) {
    marco->PageControl->setCurrentIndex(static_cast<int>(p));
    QApplication::processEvents();
  }
  static void Pulsar(plat::TDBNavigator* n, TBotonNavegador b) {
    QToolButton* boton = n->Boton(b);
    ASSERT_TRUE(boton->isEnabled());
    QTest::mouseClick(boton, Qt::LeftButton);
    QApplication::processEvents();
  }
  // Types into a cell of the current row and leaves the editor open.
  static QLineEdit* Teclear(TDBGrid* g, const char* campo, const char* texto) {
    const QModelIndex i = g->Modelo()->index(g->currentIndex().row(), g->ColumnaDeCampo(campo));
    g->setCurrentIndex(i);
    g->edit(i);
    QLineEdit* ed = nullptr;
    for (QLineEdit* w : g->viewport()->findChildren<QLineEdit*>())
      if (w->isVisible()) ed = w;
    if (!ed) return nullptr;
    ed->setFocus();
    ed->selectAll();
    QTest::keyClicks(ed, QString::fromUtf8(texto));
    return ed;
  }
  // What the grid shows in a cell.
  static std::string Celda(TDBGrid* g, int fila, const char* campo) {
    return g->Modelo()
        ->data(g->Modelo()->index(fila, g->ColumnaDeCampo(campo)))
        .toString()
        .trimmed()
        .toStdString();
  }
  static std::string CeldaActual(TDBGrid* g, const char* campo) {
    return Celda(g, g->currentIndex().row(), campo);
  }
  // How many cells of the five classroom columns read `aula`.
  static int Aulas(TDBGrid* g, const std::string& aula) {
    int n = 0;
    for (int f = 0; f < g->Modelo()->rowCount(); ++f)
      for (const char* c : {"AULA0", "AULA1", "AULA2", "AULA3", "AULA4"}) n += Celda(g, f, c) == aula;
    return n;
  }
  // Double-clicks the first error row of `tabla` naming a record.
  plat::UiDePrueba ui;
  TempDir prog;
  std::filesystem::path archivo;
  std::unique_ptr<TDataMod> dm;
  std::unique_ptr<TMainForm> v;
  TMarcoDatos* marco = nullptr;
};

}  // namespace

TEST_F(Edicion, ARenamedClassroomReachesEveryLineThatNamesIt) {
  Pestana(TPestana::Asig);
  TDBGrid* g = marco->DBGridAsig;
  ASSERT_GT(g->Modelo()->rowCount(), 3);
  // A second classroom for the first line: the one of another line.
  g->setCurrentIndex(g->Modelo()->index(0, g->ColumnaDeCampo("ASIG")));
  const std::string propia = Celda(g, 0, "AULA0");
  std::string aula;
  for (int f = 1; f < g->Modelo()->rowCount() && aula.empty(); ++f)
    if (const std::string a = Celda(g, f, "AULA0"); !a.empty() && a != propia) aula = a;
  ASSERT_FALSE(aula.empty());
  ASSERT_NE(Teclear(g, Celda(g, 0, "AULA1").empty() ? "AULA1" : "AULA2", aula.c_str()), nullptr);
  // Tab leaves the cell: the lookup's list would take Down for itself.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QApplication::processEvents();
  const int antes = Aulas(g, aula);
  ASSERT_GE(antes, 2);
  ASSERT_EQ(Celda(g, 0, Celda(g, 0, "AULA1") == aula ? "AULA1" : "AULA2"), aula);
  ASSERT_EQ(Aulas(g, "ZX9"), 0);

  // The classroom renamed in its tab, as a user types it.
  Pestana(TPestana::Aulas);
  TTable& t = DataMod->TablaAula;
  const auto abrev = [&t] {
    return QString::fromStdString(plat::Win1252AUtf8(t.FieldByName("ABREV").AsString()))
        .trimmed()
        .toStdString();
  };
  for (int i = 0; i < t.RecordCount() && abrev() != aula; ++i)
    ASSERT_NO_FATAL_FAILURE(Pulsar(marco->wwDBNavigator3, TBotonNavegador::nbNext));
  ASSERT_EQ(abrev(), aula);
  ASSERT_TRUE(marco->wwDBEditAbrevAula->isEnabled());
  marco->wwDBEditAbrevAula->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ZX9"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_NO_FATAL_FAILURE(Pulsar(marco->wwDBNavigator3, TBotonNavegador::nbFirst));

  Pestana(TPestana::Asig);
  EXPECT_EQ(Aulas(g, aula), 0);
  EXPECT_EQ(Aulas(g, "ZX9"), antes);
  // Still resolved: no line lost its classroom.
  MarcoDatos->ComprobarErrores();
  for (int32_t i = 0; i < NumLineas; ++i) {
    if (LineasAsig[i].Id != NINGUNO && std::string(LineasAsig[i].Aula[0]) == "ZX9" &&
        LineasAsig[i].Aula[1][0] == '\0') {
      EXPECT_GE(LineasAsig[i].IdAula, 0) << i;
    }
  }
}

TEST_F(Edicion, TypedHoursFillTheSessionsOfANewLine) {
  Pestana(TPestana::Asig);
  TDBGrid* g = marco->DBGridAsig;
  g->setFocus();
  g->setCurrentIndex(g->Modelo()->index(0, g->ColumnaDeCampo("NHORAS")));
  QTest::keyClick(g, Qt::Key_Insert);
  QApplication::processEvents();
  // Moving to the hours cell of the untouched row writes nothing into it;
  // leaving the hours typed marks the subject missing ("-"), and the next
  // move fills the sessions.
  ASSERT_NE(Teclear(g, "NHORAS", "4"), nullptr);
  EXPECT_NE(CeldaActual(g, "ASIG"), "-");
  EXPECT_EQ(CeldaActual(g, "SESI"), "");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(CeldaActual(g, "ASIG"), "-");
  EXPECT_EQ(CeldaActual(g, "SESI"), "");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(CeldaActual(g, "SESI"), "1111");
  // Sessions typed first stay.
  ASSERT_NE(Teclear(g, "SESI", "22"), nullptr);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_NE(Teclear(g, "NHORAS", "6"), nullptr);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(CeldaActual(g, "SESI"), "22");
}

TEST_F(Edicion, ADoubleClickedErrorLandsOnItsRowAndColumn) {
  // A subject name holding the abbreviation of another, as a file from
  // before the grid refused it where typed may hold it.
  Pestana(TPestana::NomAsg);
  TDBGrid* n = marco->DBGridNomAsg;
  const std::string nombre = Celda(n, 0, "ABREV");
  {
    TTable& t = DataMod->TablaNomAsg;
    t.First();
    const std::string abrev = t.FieldByName("ABREV").AsString();
    t.MoveBy(1);
    const int32_t id = static_cast<int32_t>(t.FieldByName("ID").AsInteger());
    ASSERT_GE(id, 0);
    ASSERT_LT(id, MaxNomAsig);
    TEscribiendoTablas guarda;
    t.Edit();
    t.FieldByName("ABREV").SetAsString(abrev);
    t.Post();
    plat::CopiarCampo(NomAsig[id].Abrev, abrev);
  }
  ASSERT_EQ(Celda(n, 1, "ABREV"), nombre);
  n->setFocus();
  n->setCurrentIndex(n->Modelo()->index(1, n->ColumnaDeCampo("ABREV")));
  QApplication::processEvents();
  // A line whose sessions do not add up to its hours.
  Pestana(TPestana::Asig);
  TDBGrid* g = marco->DBGridAsig;
  g->setFocus();
  int fila = 0;
  while (fila < g->Modelo()->rowCount() && std::atoi(Celda(g, fila, "NHORAS").c_str()) < 2) ++fila;
  ASSERT_LT(fila, g->Modelo()->rowCount());
  g->setCurrentIndex(g->Modelo()->index(fila, g->ColumnaDeCampo("ASIG")));
  const std::string asig = CeldaActual(g, "ASIG"), grupo = CeldaActual(g, "GRUP");
  ASSERT_NE(Teclear(g, "SESI", "1"), nullptr);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  QApplication::processEvents();
  // Leaving the lines checks them; the tab the user chose stays.
  Pestana(TPestana::Coment);
  EXPECT_EQ(marco->PestanaActiva(), "TabComent");
  ASSERT_EQ(MarcoDatos->ComprobarErrores(), false);
  QApplication::processEvents();
  // The checks brought the lines forward, and the list kept its rows.
  EXPECT_EQ(marco->PestanaActiva(), "TabAsig");

  struct Caso {
    const char* tabla;
    TPestana pestana;
    TDBGrid* grid;
    const char* campo;
    const char* clave;
    std::string valor;
  };
  // The lines reached from the subject names, which the first row led to.
  const Caso casos[] = {{"NOMASG", TPestana::NomAsg, n, "ABREV", "ABREV", nombre},
                        {"ASIG", TPestana::Asig, g, "SESI", "GRUP", grupo}};
  for (const Caso& c : casos) {
    ASSERT_TRUE(DobleClicError(marco->gridErrores, c.tabla)) << c.tabla;
    EXPECT_EQ(marco->PestanaActiva(), NombrePestana(c.pestana)) << c.tabla;
    EXPECT_EQ(CeldaActual(c.grid, c.clave), c.valor) << c.tabla;
    if (c.grid == g) {
      EXPECT_EQ(CeldaActual(g, "ASIG"), asig);
      EXPECT_EQ(CeldaActual(g, "SESI"), "1");
    }
    EXPECT_EQ(c.grid->currentIndex().column(), c.grid->ColumnaDeCampo(c.campo)) << c.tabla;
  }

  // On the lines tab, filtered: a line in view is found among the rows
  // shown; one the filter hides is brought into view.
  TTable& t = DataMod->TablaAsig;
  for (const std::string& filtro :
       {"SESI='1' AND GRUP=" + plat::dbase::CitarFiltro(plat::Utf8AWin1252(grupo)),
        "ASIG<>" + plat::dbase::CitarFiltro(plat::Utf8AWin1252(asig))}) {
    t.SetFilter(filtro);
    t.SetFiltered(true);
    QApplication::processEvents();
    ASSERT_TRUE(DobleClicError(marco->gridErrores, "ASIG"));
    EXPECT_EQ(marco->PestanaActiva(), "TabAsig");
    EXPECT_EQ(CeldaActual(g, "GRUP"), grupo) << filtro;
    EXPECT_EQ(CeldaActual(g, "ASIG"), asig) << filtro;
    EXPECT_EQ(CeldaActual(g, "SESI"), "1") << filtro;
    EXPECT_EQ(g->currentIndex().column(), g->ColumnaDeCampo("SESI"));
  }
  EXPECT_FALSE(t.Filtered());
}

TEST_F(Edicion, TheFilterBoxesFillANewLineAndTheChecksClearThem) {
  Pestana(TPestana::Asig);
  // The connections box lists the connections in use.
  QComboBox* conex = marco->CBConexFiltro;
  ASSERT_GT(conex->count(), 1) << "the sample school has connections";
  EXPECT_TRUE(conex->itemText(0).isEmpty());
  std::vector<std::string> enUso;
  for (int n = 1; n < MaxConexiones; ++n)
    if (MiembrosConexion[n] > 0) enUso.push_back(QString::asprintf("%03d", n).toStdString());
  ASSERT_EQ(conex->count(), static_cast<int>(enUso.size()) + (MiembrosConexion[0] > 0 ? 2 : 1));
  EXPECT_EQ(conex->itemText(conex->count() - 1).toStdString(), enUso.back());

  const std::string prof = QString::fromStdString(plat::Win1252AUtf8(Profes[0].Abrev)).toStdString();
  marco->CBProfFiltro->setEditText(QString::fromStdString(prof));
  conex->setEditText(QString::fromStdString(enUso.front()));
  TDBGrid* g = marco->DBGridAsig;
  g->setFocus();
  QTest::keyClick(g, Qt::Key_Insert);
  QApplication::processEvents();
  EXPECT_EQ(CeldaActual(g, "PROF"), prof);
  const bool flexible = Conexiones[std::atoi(enUso.front().c_str())].Tipo != 0;
  // Typed as the box holds it; reading the row writes it as three digits.
  EXPECT_EQ(std::atoi(CeldaActual(g, flexible ? "NCONFLEX" : "NCON").c_str()),
            std::atoi(enUso.front().c_str()));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QApplication::processEvents();

  // A filtered table with a line in error: the check empties the boxes,
  // hides the bar, disables the filter command and shows every line.
  TTable& t = DataMod->TablaAsig;
  // The boxes filter the lines as well: every line counted without them.
  t.SetFiltered(false);
  const int todas = t.RecordCount();
  LineasAsig[0].NHoras[0] = '9';
  t.SetFilter("N='1'");
  t.SetFiltered(true);
  QApplication::processEvents();
  ComprobarAsig();
  QApplication::processEvents();
  EXPECT_FALSE(t.Filtered());
  EXPECT_EQ(t.RecordCount(), todas);
  EXPECT_TRUE(marco->Panel6->isHidden());
  EXPECT_TRUE(marco->CBProfFiltro->currentText().isEmpty());
  EXPECT_TRUE(conex->currentText().isEmpty());
  EXPECT_FALSE(v->Item("MFiltro")->isEnabled());
}

TEST_F(Edicion, TheTeacherAssignmentCheckShowsItsHiddenTab) {
  const int i = static_cast<int>(TPestana::AsigProf);
  marco->PageControl->setTabVisible(i, false);
  UsarProfIndet = 1;
  ComprobarAsigProf();
  EXPECT_TRUE(marco->PageControl->isTabVisible(i));
}

TEST_F(Edicion, TheTeachersNavigatorAsksBeforeDeletingSearchesAndMovesTheFocus) {
  Pestana(TPestana::Profes);
  TTable& t = DataMod->TablaProf;
  const int antes = t.RecordCount();
  ASSERT_GT(antes, 3);
  // Delete asks, and Cancel keeps the teacher.
  ui.Responder(plat::IDCANCEL);
  ASSERT_NO_FATAL_FAILURE(Pulsar(marco->wwDBNavigator1, TBotonNavegador::nbDelete));
  ASSERT_FALSE(ui.mensajes.empty());
  EXPECT_EQ(ui.mensajes.back().texto, "¿Borrar registro actual?");
  EXPECT_EQ(t.RecordCount(), antes);
  // Next moves and puts the focus on the abbreviation.
  ASSERT_NO_FATAL_FAILURE(Pulsar(marco->wwDBNavigator1, TBotonNavegador::nbNext));
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), marco->wwDBEditAbrevProf);
  // The search dialog finds the third teacher by the start of its
  // abbreviation, and the table goes there.
  const std::string buscado = plat::Win1252AUtf8(Profes[2].Abrev);
  QString titulo;
  CuandoHaya([] { return qobject_cast<plat::TDBLookupDialog*>(QApplication::activeModalWidget()); },
             [&] {
               auto* d = qobject_cast<plat::TDBLookupDialog*>(QApplication::activeModalWidget());
               titulo = d->windowTitle();
               d->Buscar(buscado);
               d->accept();
             });
  ASSERT_NO_FATAL_FAILURE(Pulsar(marco->wwDBNavigator1, TBotonNavegador::nbSearch));
  EXPECT_EQ(titulo, QStringLiteral("Lista de profesores"));
  EXPECT_EQ(QString::fromStdString(plat::Win1252AUtf8(t.FieldByName("ABREV").AsString()))
                .trimmed()
                .toStdString(),
            buscado);
}

TEST_F(Edicion, TheConnectionsTabShowsTheLinesOfTheConnectionUnderItsNavigator) {
  Pestana(TPestana::Conex);
  TTable& c = DataMod->TablaConex;
  ASSERT_GT(c.RecordCount(), 1);
  auto* codigo = marco->findChild<QLabel*>(QStringLiteral("DBTextConex"));
  ASSERT_NE(codigo, nullptr);
  TDBGrid* g = marco->DBGridConex;
  for (int paso = 0; paso < 2; ++paso) {
    const std::string n = codigo->text().toStdString();
    EXPECT_EQ(n, QString::fromStdString(c.FieldByName("ABREV").AsString()).trimmed().toStdString());
    const bool flexible = marco->LFlex->text() == QStringLiteral("flexible");
    ASSERT_GT(g->Modelo()->rowCount(), 0) << n;
    for (int f = 0; f < g->Modelo()->rowCount(); ++f) {
      EXPECT_EQ(Celda(g, f, flexible ? "NCONFLEX" : "NCON"), n) << f;
      EXPECT_EQ(Celda(g, f, "N"), std::to_string(f + 1));
    }
    ASSERT_NO_FATAL_FAILURE(Pulsar(marco->wwDBNavigatorConex, TBotonNavegador::nbNext));
  }
}

namespace {

// A widget of the solution panel that takes a click's focus.
QWidget* DestinoEnSolucion(TMainForm& v) {
  for (QWidget* w : v.PanelSol->findChildren<QWidget*>())
    if (w->isVisible() && (w->focusPolicy() & Qt::ClickFocus) && !w->hasFocus()) {
      // A grid takes the click on its cells.
      if (auto* a = qobject_cast<QAbstractScrollArea*>(w)) return a->viewport();
      return w;
    }
  return nullptr;
}

}  // namespace

// Edited lines, then a click into the solution panel: the tab is committed
// there (its changes taken in), and a click back
// into the data frame makes it the frame in use again.
TEST_F(Edicion, LeavingForTheSolutionPanelCommitsTheTabAndComingBackResumesIt) {
  v->activateWindow();
  ASSERT_TRUE(espera::Expuesta(v.get()));
  Pestana(TPestana::Asig);
  TDBGrid* g = marco->DBGridAsig;
  g->setFocus(Qt::MouseFocusReason);
  g->setCurrentIndex(g->Modelo()->index(0, g->ColumnaDeCampo("NALUM")));
  ASSERT_NE(Teclear(g, "NALUM", "27"), nullptr);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  QApplication::processEvents();
  ASSERT_EQ(LineasModificadas, 1);
  QWidget* destino = DestinoEnSolucion(*v);
  ASSERT_NE(destino, nullptr);
  QTest::mouseClick(destino, Qt::LeftButton, {}, destino->rect().center());
  QApplication::processEvents();
  ASSERT_TRUE(v->PanelSol->isAncestorOf(QApplication::focusWidget()));
  EXPECT_EQ(LineasModificadas, 0);
  EXPECT_EQ(marco->EntidadMostrada, nullptr);
  EXPECT_EQ(Celda(g, 0, "NALUM"), "27");
  // Back in the data frame.
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  QApplication::processEvents();
  EXPECT_EQ(marco->EntidadMostrada, Profes);
}

// A line typed into a flexible connection shows its subject's full name
// as soon as it is posted.
TEST_F(Edicion, ALineTypedIntoAFlexibleConnectionShowsItsSubjectsName) {
  UsarConexFlex = UsarNombresAsig = 1;
  Pestana(TPestana::Asig);
  TDBGrid* g = marco->DBGridAsig;
  marco->AjustarColumnas();
  ASSERT_FALSE(g->isColumnHidden(g->ColumnaDeCampo("NOMASIG")));
  ASSERT_GT(DataMod->TablaConex.RecordCount(), 0);
  g->setFocus(Qt::MouseFocusReason);
  g->setCurrentIndex(g->Modelo()->index(0, g->ColumnaDeCampo("NCONFLEX")));
  const std::string asig = Celda(g, 0, "ASIG");
  const int32_t a = BuscarNomAsig(asig.c_str(), -1);
  ASSERT_GE(a, 0) << asig;
  const std::string nombre =
      QString::fromStdString(plat::Win1252AUtf8(plat::TextoCampo(NomAsig[a].Nombre)))
          .trimmed()
          .toStdString();
  // The names the tables were written with, taken away.
  TTable& t = DataMod->TablaAsig;
  for (int fila : {1, 0}) {
    t.First();
    t.MoveBy(fila);
    TEscribiendoTablas guarda;
    t.Edit();
    t.FieldByName("NOMASIG").SetAsString("");
    t.Post();
  }
  ASSERT_EQ(Celda(g, 0, "NOMASIG"), "");
  g->setFocus(Qt::MouseFocusReason);
  g->setCurrentIndex(g->Modelo()->index(0, g->ColumnaDeCampo("NCONFLEX")));
  ASSERT_NE(Teclear(g, "NCONFLEX", "77"), nullptr);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  QApplication::processEvents();
  EXPECT_EQ(Celda(g, 0, "NCONFLEX"), "077");
  EXPECT_EQ(Celda(g, 0, "NOMASIG"), nombre);
  // A line in no flexible connection keeps what its NOMASIG held.
  ASSERT_EQ(g->currentIndex().row(), 1);
  ASSERT_EQ(Celda(g, 1, "NCONFLEX"), "");
  ASSERT_NE(Teclear(g, "NALUM", "19"), nullptr);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  QApplication::processEvents();
  EXPECT_EQ(Celda(g, 1, "NALUM"), "19");
  EXPECT_EQ(Celda(g, 1, "NOMASIG"), "");
  UsarConexFlex = UsarNombresAsig = 0;
}

// Hours typed on a new department line: moving on fills the sessions,
// posts the row and leaves it in editing.
TEST_F(Edicion, TheDepartmentLinePostsItsDefaultSessionsAndStaysInEditing) {
  Pestana(TPestana::Depart);
  TDBGrid* g = marco->DBGridAsigDepart;
  TTable& t = DataMod->TablaAsigDepart;
  ASSERT_TRUE(t.Active());
  const int antes = t.RecordCount();
  g->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(g, Qt::Key_Insert);
  QApplication::processEvents();
  ASSERT_NE(Teclear(g, "ASIG", "MAT"), nullptr);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_NE(Teclear(g, "NHORAS", "16"), nullptr);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(CeldaActual(g, "SESI"), "22222222");
  EXPECT_EQ(t.RecordCount(), antes + 1);
  EXPECT_EQ(t.State(), plat::dbase::TDataSetState::dsEdit);
}

namespace {

// The fields of the columns a grid shows, in order.
std::vector<std::string> ColumnasVisibles(TDBGrid* g) {
  std::vector<std::string> r;
  const auto& columnas = g->Modelo()->Columnas();
  for (int c = 0; c < static_cast<int>(columnas.size()); ++c)
    if (!g->isColumnHidden(c)) r.push_back(columnas[static_cast<std::size_t>(c)].campo);
  return r;
}

std::vector<int> PestanasVistas(const QTabWidget* p) {
  std::vector<int> r;
  for (int i = 0; i < p->count(); ++i)
    if (p->isTabVisible(i)) r.push_back(i);
  return r;
}

// The options of the frame's layout, all set to `v`.
void Opciones(int32_t v) {
  UsarPrGrAs = UsarProfIndet = UsarAulasAlter = UsarConexFlex = UsarNombresAsig = UsarConcierto = v;
}

}  // namespace

// Every option off: nine tabs and fourteen line columns; the options
// switched on and off again, as often as the user likes, show exactly the
// columns they ask for; a duplicated line brings no hidden column back.
TEST_F(Edicion, TheOptionsShowExactlyTheirTabsAndColumns) {
  const std::vector<int32_t> guardadas = {UsarPrGrAs, UsarProfIndet, UsarAulasAlter,
                                          UsarConexFlex, UsarNombresAsig, UsarConcierto};
  const std::vector<std::string> catorce = {"N",      "MARCA",  "ASIG", "GRUP", "PROF",
                                            "AULA0",  "ACTIV",  "EDIFICIO", "NALUM", "NHORAS",
                                            "SESI",   "TIPO",   "NCON", "SESICON"};
  for (int vuelta = 0; vuelta < 3; ++vuelta) {
    Opciones(0);
    marco->CambiarIdioma();
    EXPECT_EQ(PestanasVistas(marco->PageControl), (std::vector<int>{0, 1, 2, 3, 4, 6, 8, 9, 10}));
    for (TDBGrid* g : marco->RejillasLineas())
      EXPECT_EQ(ColumnasVisibles(g), catorce) << g->objectName().toStdString();
    EXPECT_FALSE(marco->LBAsigProf->isVisibleTo(marco));
    Opciones(1);
    marco->CambiarIdioma();
    EXPECT_EQ(PestanasVistas(marco->PageControl).size(), 12u);
    for (TDBGrid* g : marco->RejillasLineas())
      EXPECT_EQ(ColumnasVisibles(g).size(), 22u) << g->objectName().toStdString();
  }
  Opciones(0);
  marco->CambiarIdioma();
  Pestana(TPestana::Asig);
  TDBGrid* g = marco->DBGridAsig;
  const int filas = g->Modelo()->rowCount();
  g->setFocus(Qt::MouseFocusReason);
  g->setCurrentIndex(g->Modelo()->index(0, g->ColumnaDeCampo("ASIG")));
  marco->MDuplicarLineaClick(nullptr);
  QApplication::processEvents();
  EXPECT_EQ(g->Modelo()->rowCount(), filas + 1);
  EXPECT_EQ(ColumnasVisibles(g), catorce);
  UsarPrGrAs = guardadas[0], UsarProfIndet = guardadas[1], UsarAulasAlter = guardadas[2];
  UsarConexFlex = guardadas[3], UsarNombresAsig = guardadas[4], UsarConcierto = guardadas[5];
}

// The right button on the subject names and on the concert types opens
// their menu where the mouse was pressed.
TEST_F(Edicion, TheSubjectNamesAndConcertMenusOpenWhereTheMouseWasPressed) {
  const int32_t concierto = UsarConcierto;
  UsarConcierto = 1;
  marco->CambiarIdioma();
  v->move(40, 30);
  QApplication::processEvents();
  for (auto [p, g] : {std::pair{TPestana::NomAsg, marco->DBGridNomAsg},
                      std::pair{TPestana::Concierto, marco->DBGridConcierto}}) {
    Pestana(p);
    QWidget* vp = g->viewport();
    const QPoint punto(30, 12);
    const QPoint global = vp->mapToGlobal(punto);
    QContextMenuEvent e(QContextMenuEvent::Mouse, punto, global);
    QApplication::sendEvent(vp, &e);
    QMenu* menu = marco->PopupMenu1;
    ASSERT_TRUE(menu->isVisible()) << g->objectName().toStdString();
    EXPECT_EQ(menu->geometry().topLeft(), global) << g->objectName().toStdString();
    menu->hide();
  }
  UsarConcierto = concierto;
}

// With names locked, no teacher, group or classroom is added, deleted or
// renamed from the panels; unlocked, the navigators offer it again.
TEST_F(Edicion, TheRenamingLockHidesTheNavigatorsAddAndDelete) {
  using B = TBotonNavegador;
  NoNuevosNombres = 1;
  marco->CambiarIdioma();
  Pestana(TPestana::Profes);
  EXPECT_FALSE(marco->wwDBEditAbrevProf->isEnabled());
  for (plat::TDBNavigator* n : {marco->wwDBNavigator1, marco->wwDBNavigator2, marco->wwDBNavigator3})
    for (B b : {B::nbInsert, B::nbDelete})
      EXPECT_FALSE(n->Boton(b)->isVisibleTo(n)) << n->objectName().toStdString();
  EXPECT_EQ(marco->DBGridNomAsg->ColumnasFijas(), 2);
  EXPECT_FALSE(marco->DBGridNomAsg->Modelo()->flags(marco->DBGridNomAsg->Modelo()->index(
                   0, marco->DBGridNomAsg->ColumnaDeCampo("ABREV"))) &
               Qt::ItemIsEditable);
  NoNuevosNombres = 0;
  marco->CambiarIdioma();
  Pestana(TPestana::Grupos);
  Pestana(TPestana::Profes);
  EXPECT_TRUE(marco->wwDBNavigator1->Boton(B::nbInsert)->isVisibleTo(marco->wwDBNavigator1));
  EXPECT_TRUE(marco->wwDBEditAbrevProf->isEnabled());
  // Unlocked, the abbreviation stays beside Nº in sight, and is typed in.
  EXPECT_EQ(marco->DBGridNomAsg->ColumnasFijas(), 2);
  const QModelIndex abrev =
      marco->DBGridNomAsg->Modelo()->index(0, marco->DBGridNomAsg->ColumnaDeCampo("ABREV"));
  EXPECT_TRUE(marco->DBGridNomAsg->Modelo()->flags(abrev) & Qt::ItemIsEditable);
}

// Another language chosen: the line grids' titles, composed ones
// included, follow it.
TEST_F(Edicion, TheLineTitlesFollowTheLanguageChosen) {
  fs::copy_file(fs::path(MORBELAN_RECURSOS) / "ingles.IDI", prog.ruta() / "ingles.IDI");
  CambiarIdiomaActual(prog.ruta(), "ingles");
  v->TraducirVentanasAbiertas();
  const auto titulo = [](TDBGrid* g, const char* campo) {
    return g->Modelo()->Columnas()[static_cast<std::size_t>(g->ColumnaDeCampo(campo))].titulo;
  };
  for (TDBGrid* g : marco->RejillasLineas()) {
    EXPECT_EQ(titulo(g, "NHORAS"), "No.~Hrs") << g->objectName().toStdString();
    EXPECT_EQ(titulo(g, "SESICON"), "Sessions~Connection");
  }
  CerrarIdioma();
  plat::CopiarCampo(NombreIdioma, "");
}

// The search and filter dialogs speak the language chosen: the English
// texts with "ingles", the Spanish ones without a language file.
// The text of a child, or a mark when the child is missing.
template <class W>
QString TextoDe(QWidget* d, const char* nombre) {
  W* w = d->findChild<W*>(QString::fromLatin1(nombre));
  return w ? w->text() : QStringLiteral("(falta %1)").arg(QString::fromLatin1(nombre));
}

TEST_F(Edicion, TheSearchAndFilterDialogsSpeakTheLanguageChosen) {
  struct Visto {
    QString buscarCar, buscarPor, ok, cancelar, sinCoincidencias;  // the teachers' search dialog
    QString campos, exacta, rango, vaciar, resumen, otra, limpiar, aceptar;  // the filter
  };
  const auto mirar = [&] {
    Visto r;
    Pestana(TPestana::Profes);
    CuandoHaya([] { return qobject_cast<plat::TDBLookupDialog*>(QApplication::activeModalWidget()); },
               [&r] {
                 QWidget* d = QApplication::activeModalWidget();
                 r.buscarCar = TextoDe<QLabel>(d, "etiquetaBusqueda");
                 r.buscarPor = TextoDe<QLabel>(d, "etiquetaBuscarPor");
                 r.ok = TextoDe<QPushButton>(d, "ok");
                 r.cancelar = TextoDe<QPushButton>(d, "cancelar");
                 // Characters no teacher starts with.
                 if (auto* e = d->findChild<QLineEdit*>(QStringLiteral("busqueda"))) {
                   QTest::keyClicks(e, QStringLiteral("qqqq"));
                   r.sinCoincidencias = TextoDe<QLabel>(d, "aviso");
                 }
                 d->close();
               });
    Pulsar(marco->wwDBNavigator1, TBotonNavegador::nbSearch);
    Pestana(TPestana::Asig);
    CuandoHaya([] { return QApplication::activeModalWidget() != nullptr; }, [&r] {
      QWidget* d = QApplication::activeModalWidget();
      const auto boton = [d](const char* n) { return TextoDe<QAbstractButton>(d, n); };
      auto* lista = d->findChild<QListWidget*>(QStringLiteral("LBCampos"));
      for (QLabel* l : d->findChildren<QLabel*>())
        if (l->buddy() == lista) r.campos = l->text();
      r.exacta = boton("RBExacta");
      r.rango = boton("RBPorRango");
      r.vaciar = boton("BVaciarMinimo");
      r.resumen = boton("BResumen");
      r.otra = boton("BOtraBusqueda");
      r.limpiar = boton("BLimpiar");
      r.aceptar = boton("BOK");
      d->close();
    });
    QTest::mouseClick(v->Boton("SpeedButtonFiltro"), Qt::LeftButton);
    QApplication::processEvents();
    return r;
  };
  fs::copy_file(fs::path(MORBELAN_RECURSOS) / "ingles.IDI", prog.ruta() / "ingles.IDI");
  CambiarIdiomaActual(prog.ruta(), "ingles");
  v->TraducirVentanasAbiertas();
  const Visto en = mirar();
  EXPECT_EQ(en.buscarCar, QStringLiteral("&Search characters"));
  EXPECT_EQ(en.buscarPor, QStringLiteral("Search &by"));
  EXPECT_EQ(en.ok, QStringLiteral("OK"));
  EXPECT_EQ(en.cancelar, QStringLiteral("Cancel"));
  EXPECT_EQ(en.sinCoincidencias, QStringLiteral("No matches were found"));
  EXPECT_EQ(en.campos, QStringLiteral("&Search characters"));
  EXPECT_EQ(en.exacta, QStringLiteral("&Exact match"));
  EXPECT_EQ(en.rango, QStringLiteral("by &Range"));
  EXPECT_EQ(en.vaciar, QStringLiteral("Empty"));
  EXPECT_EQ(en.resumen, QStringLiteral("View summary"));
  EXPECT_EQ(en.otra, QStringLiteral("New search"));
  EXPECT_EQ(en.limpiar, QStringLiteral("Clear"));
  EXPECT_EQ(en.aceptar, QStringLiteral("OK"));
  CerrarIdioma();
  plat::CopiarCampo(NombreIdioma, "");
  v->TraducirVentanasAbiertas();
  const Visto es = mirar();
  EXPECT_EQ(es.buscarCar, QStringLiteral("&Buscar caracteres"));
  EXPECT_EQ(es.buscarPor, QStringLiteral("Buscar &por"));
  EXPECT_EQ(es.cancelar, QStringLiteral("Cancelar"));
  EXPECT_EQ(es.sinCoincidencias, QStringLiteral("No se han encontrado coincidencias"));
  EXPECT_EQ(es.campos, QStringLiteral("&Buscar caracteres"));
  EXPECT_EQ(es.exacta, QStringLiteral("coincidencia &Exacta"));
  EXPECT_EQ(es.rango, QStringLiteral("por &Rango"));
  EXPECT_EQ(es.vaciar, QStringLiteral("Vaciar"));
  EXPECT_EQ(es.resumen, QStringLiteral("Ver resumen"));
  EXPECT_EQ(es.otra, QString::fromUtf8("Otra búsqueda"));
  EXPECT_EQ(es.limpiar, QStringLiteral("Limpiar"));
}

// A subject typed into the filter bar: the grid shows that subject's
// lines only, numbered from 1, and the filter dialog stays away; emptied,
// every line is back. A connection box holding no number filters nothing.
TEST_F(Edicion, TheQuickFilterShowsTheLinesOfWhatIsTyped) {
  Pestana(TPestana::Asig);
  TDBGrid* g = marco->DBGridAsig;
  const int todas = g->Modelo()->rowCount();
  const std::string asig = Celda(g, 0, "ASIG");
  int suyas = 0;
  for (int f = 0; f < todas; ++f) suyas += Celda(g, f, "ASIG") == asig;
  ASSERT_LT(suyas, todas);
  QLineEdit* caja = marco->CBAsigFiltro->lineEdit();
  caja->setFocus(Qt::MouseFocusReason);
  QTest::keyClicks(caja, QString::fromStdString(asig));
  QApplication::processEvents();
  ASSERT_EQ(g->Modelo()->rowCount(), suyas);
  for (int f = 0; f < suyas; ++f) {
    EXPECT_EQ(Celda(g, f, "ASIG"), asig);
    EXPECT_EQ(Celda(g, f, "N"), std::to_string(f + 1));
  }
  EXPECT_FALSE(v->Boton("SpeedButtonFiltro")->isEnabled());
  caja->selectAll();
  QTest::keyClick(caja, Qt::Key_Delete);
  QApplication::processEvents();
  EXPECT_EQ(g->Modelo()->rowCount(), todas);
  QLineEdit* conex = marco->CBConexFiltro->lineEdit();
  conex->setFocus(Qt::MouseFocusReason);
  QTest::keyClicks(conex, QStringLiteral("x'1"));
  QApplication::processEvents();
  EXPECT_EQ(g->Modelo()->rowCount(), todas);
}

// Unticking the activity mark of a name that a line uses as its activity:
// the mark comes back and the user is told.
TEST_F(Edicion, AnActivityInUseKeepsItsMark) {
  Pestana(TPestana::NomAsg);
  TTable& t = DataMod->TablaNomAsg;
  t.First();
  const int32_t id = static_cast<int32_t>(t.FieldByName("ID").AsInteger());
  ASSERT_GE(id, 0);
  int32_t linea = -1;
  for (int32_t k = 0; k < NumLineas && linea < 0; ++k)
    if (LineasAsig[k].Id != NINGUNO) linea = k;
  ASSERT_GE(linea, 0);
  const int32_t antes = LineasAsig[linea].IdActiv;
  LineasAsig[linea].IdActiv = id;
  t.Edit();
  t.FieldByName("ACTIV").SetAsString("1");
  t.FieldByName("ACTIV").SetAsString("0");
  EXPECT_EQ(t.FieldByName("ACTIV").AsString(), "1");
  ASSERT_FALSE(ui.mensajes.empty());
  EXPECT_EQ(ui.mensajes.back().texto, "Actividad usada, no se puede desactivar");
  // Not in use: the mark goes.
  LineasAsig[linea].IdActiv = NINGUNO;
  t.FieldByName("ACTIV").SetAsString("0");
  EXPECT_EQ(t.FieldByName("ACTIV").AsString(), "0");
  t.Cancel();
  LineasAsig[linea].IdActiv = antes;
}

}  // namespace prueba_edicion_recorrido
