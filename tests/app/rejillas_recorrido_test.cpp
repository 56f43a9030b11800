// The data side walked as a user walks it, through the real main window with
// the sample school open: every tab fits a 1280 x 800 screen, rows are
// inserted where the cursor stands and shown, arrows move between rows, and
// editing the grids leaves no stray warning of the item views.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QFocusEvent>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dataentry/Datos.h"
#include "dialogs/paragenQt.h"
#include "hosting/Marcos.h"
#include "model/K.h"
#include "model/Nombres.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/RejillaDB.h"
#include "platform/ui/UiSinPantalla.h"
#include "shell/Main.h"
#include "storage/Archivo.h"
#include "storage/ComandosArchivo.h"
#include "storage/Principal.h"
#include "storage/modulo.h"
#include "tests/Dbfread.h"
#include "tests/Esperas.h"
#include "tests/TempDir.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_rejillas_recorrido {

namespace {

using plat::TDBGrid;
using plat::dbase::TDataSetState;

// The warnings Qt prints while a test runs, kept to be checked.
std::vector<std::string>* avisosQt = nullptr;
QtMessageHandler manejadorPrevio = nullptr;
void GuardarAviso(QtMsgType tipo, const QMessageLogContext& c, const QString& m) {
  if (avisosQt && tipo == QtWarningMsg) avisosQt->push_back(m.toStdString());
  if (manejadorPrevio) manejadorPrevio(tipo, c, m);
}

class RejillasRecorrido : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacionDePrueba("test_rejillas_recorrido");
    avisosQt = &avisos;
    manejadorPrevio = qInstallMessageHandler(GuardarAviso);
    DirPrograma = prog.ruta();
    Servicios = TServiciosMain{};
    Servicios.CrearMarcoDatos = CrearMarcoDatos;
    Servicios.ParaGen = [](TVentanaAnfitriona& m) { return MostrarParametrosGenerales(&m); };
    archivo = CopiarEjemplo(prog.ruta());
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog.ruta(), dm, v));
    ASSERT_EQ(AbrirHorario(*v, archivo.string(), false), 1);
    marco = dynamic_cast<TMarcoDatos*>(MarcoDatos);
    ASSERT_NE(marco, nullptr);
    v->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    // Hidden first: the focus leaves the window while it is still whole.
    if (v) v->hide();
    QApplication::processEvents();
    v.reset();
    dm.reset();
    qInstallMessageHandler(manejadorPrevio);
    avisosQt = nullptr;
    Servicios = TServiciosMain{};
    DirPrograma.clear();
    ArchivoDatos.clear();
  }

  void Pestana(TPestana p) {
    marco->PageControl->setCurrentIndex(static_cast<int>(p));
    QApplication::processEvents();
  }
  // Types into the current cell through its editor and leaves it open.
  static QLineEdit* Teclear(TDBGrid* g, const char* campo, const char* texto) {
    const int fila = g->currentIndex().row();
    const QModelIndex i = g->Modelo()->index(fila, g->ColumnaDeCampo(campo));
    g->setCurrentIndex(i);
    g->edit(i);
    QLineEdit* ed = nullptr;
    for (QLineEdit* w : g->viewport()->findChildren<QLineEdit*>())
      if (w->isVisible()) ed = w;
    if (!ed) return nullptr;
    ed->setFocus();
    ed->selectAll();
    // QTest's key clicks take ASCII only; "1ºA" is typed as a key with its text.
    for (const QChar c : QString::fromUtf8(texto)) {
      if (c.unicode() < 128)
        QTest::keyClick(ed, c.toLatin1());
      else
        QTest::sendKeyEvent(QTest::Click, ed, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    return ed;
  }
  int AvisosDeCommit() const {
    int n = 0;
    for (const std::string& a : avisos)
      n += a.find("commitData called with an editor that does not belong") != std::string::npos;
    return n;
  }
  // Whether the row of the cursor is drawn inside the grid's viewport.
  static bool FilaVisible(TDBGrid* g) {
    const QRect r = g->visualRect(g->currentIndex());
    return r.isValid() && g->viewport()->rect().intersects(r);
  }

  std::vector<std::string> avisos;
  plat::UiDePrueba ui;
  TempDir prog;
  std::filesystem::path archivo;
  std::unique_ptr<TDataMod> dm;
  std::unique_ptr<TMainForm> v;
  TMarcoDatos* marco = nullptr;
};

}  // namespace

TEST_F(RejillasRecorrido, EveryDataTabFitsAScreenOf1280x800) {
  v->resize(1280, 800);
  QApplication::processEvents();
  for (int i = 0; i < marco->PageControl->count(); ++i) {
    if (!marco->PageControl->isTabVisible(i)) continue;
    marco->PageControl->setCurrentIndex(i);
    QApplication::processEvents();
    // A picture of each tab for a person to look at.
    if (const char* carpeta = std::getenv("MORBELAN_CAPTURAS"))
      v->grab().save(QString::fromUtf8(carpeta) + QStringLiteral("/pestana%1.png").arg(i, 2, 10, QLatin1Char('0')));
    // The window was not pushed wider on the way.
    EXPECT_LE(v->width(), 1280) << marco->PageControl->tabText(i).toStdString();
    const QSize minimo = v->minimumSizeHint().expandedTo(v->minimumSize());
    EXPECT_LE(minimo.width(), 1280) << marco->PageControl->tabText(i).toStdString();
    EXPECT_LE(minimo.height(), 800) << marco->PageControl->tabText(i).toStdString();
  }
  v->resize(1280, 800);
  QApplication::processEvents();
  EXPECT_LE(v->width(), 1280);
  // What was out of reach on a screen that size: the add buttons, the
  // departments' import and the status bar's last panel.
  Pestana(TPestana::Profes);
  auto dentro = [&](QWidget* w) {
    const QRect r(w->mapTo(v.get(), QPoint(0, 0)), w->size());
    return v->rect().contains(r);
  };
  EXPECT_TRUE(dentro(marco->BAnadirProfes));
  Pestana(TPestana::Depart);
  auto* importar = marco->findChild<QPushButton*>(QStringLiteral("BImportarDepart"));
  ASSERT_NE(importar, nullptr);
  EXPECT_TRUE(dentro(importar));
  EXPECT_TRUE(dentro(v->PanelesEstado.back()));
  // The lines' columns, every optional one shown, scroll inside their grid.
  UsarNombresAsig = UsarAulasAlter = UsarConexFlex = UsarConcierto = 1;
  Pestana(TPestana::Asig);
  marco->AjustarColumnas();
  QApplication::processEvents();
  EXPECT_TRUE(marco->DBGridAsig->horizontalScrollBar()->maximum() > 0);
  EXPECT_LE(v->width(), 1280);
  UsarNombresAsig = UsarAulasAlter = UsarConexFlex = UsarConcierto = 0;
}

TEST_F(RejillasRecorrido, TheGroupsHeaderShowsItsFieldsAndTheFrameworkBox) {
  Pestana(TPestana::Grupos);
  v->resize(1280, 800);
  QApplication::processEvents();
  for (QWidget* e : std::initializer_list<QWidget*>{
           marco->wwDBEditTurnoGrup, marco->wwDBEditNivelGrup, marco->wwDBEditCursoGrup,
           marco->wwDBEditGrupoGrup, marco->wwDBEditDescripGrup})
    EXPECT_TRUE(e->width() >= e->minimumSizeHint().width() &&
                e->height() >= e->minimumSizeHint().height())
        << e->objectName().toStdString() << " " << e->width() << "x" << e->height();
  // With one framework there is no framework to choose.
  ASSERT_EQ(UsarMarcos, 0);
  EXPECT_FALSE(marco->wwDBComboBandah->isVisible());
  auto* etiqueta = marco->findChild<QWidget*>(QStringLiteral("LGrupMarco"));
  ASSERT_NE(etiqueta, nullptr);
  EXPECT_FALSE(etiqueta->isVisible());
}

namespace {

// The subject names the model holds.
bool HayNomAsig(const char* abrev) {
  for (int k = 0; k < MaxNomAsig; ++k)
    if (NomAsig[k].Id != NINGUNO && std::string(NomAsig[k].Abrev) == abrev) return true;
  return false;
}

}  // namespace

TEST_F(RejillasRecorrido, NewSubjectNamesStandWhereTheyAreAddedAndAreKept) {
  Pestana(TPestana::NomAsg);
  TDBGrid* g = marco->DBGridNomAsg;
  TTable& t = *g->Tabla();
  const int antes = t.RecordCount();
  ASSERT_GT(antes, 3);
  const int abrev = g->ColumnaDeCampo("ABREV");
  struct Caso {
    const char* como;
    int fila;  // where the cursor stands; -1 the last row
    std::function<void()> insertar;
    const char* nombre;
  };
  const Caso casos[] = {
      {"tecla Insert", 2, [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert); },
       "ZA1"},
      {"Editar > Inserta línea", 1, [&] { v->Item("MInsertar")->trigger(); }, "ZA2"},
      {"abajo en la última fila", -1,
       [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); }, "ZA3"}};
  int anadidas = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.como);
    const int fila = c.fila < 0 ? g->Modelo()->rowCount() - 1 : c.fila;
    g->setFocus();
    g->setCurrentIndex(g->Modelo()->index(fila, abrev));
    QApplication::processEvents();
    ASSERT_EQ(g->Modelo()->FilaActual(), fila);
    c.insertar();
    QApplication::processEvents();
    ASSERT_NE(t.State(), TDataSetState::dsBrowse) << "no new row";
    const int nueva = g->Modelo()->FilaActual();
    // Next to the row that was current (after the last one for Down), and
    // in view.
    EXPECT_GE(nueva, c.fila < 0 ? fila + 1 : fila);
    EXPECT_LE(nueva, fila + 1);
    EXPECT_EQ(g->currentIndex().row(), nueva);
    EXPECT_TRUE(FilaVisible(g));
    ASSERT_NE(Teclear(g, "ABREV", c.nombre), nullptr);
    ASSERT_NE(Teclear(g, "NOMBRE", "Asignatura nueva"), nullptr);
    // Leaving the row stores it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QApplication::processEvents();
    ++anadidas;
    EXPECT_EQ(t.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(t.RecordCount(), antes + anadidas);
  }
  // Leaving the tab takes the names into the model and the table's file.
  Pestana(TPestana::Asig);
  for (const Caso& c : casos) EXPECT_TRUE(HayNomAsig(c.nombre)) << c.nombre;
  t.FlushBuffers();
  const auto filas = dbfread::LeerConDbfread(t.Archivo());
  int registros = 0;
  std::string abreviaturas;
  for (const std::string& l : filas)
    if (l.rfind("R|", 0) == 0 && l.find("|ABREV|") != std::string::npos) {
      ++registros;
      abreviaturas += l.substr(l.rfind('|') + 1);
    }
  EXPECT_EQ(registros, antes + anadidas);
  for (const Caso& c : casos) EXPECT_NE(abreviaturas.find(c.nombre), std::string::npos);
  EXPECT_TRUE(avisos.empty() || AvisosDeCommit() == 0);
}

TEST_F(RejillasRecorrido, ALineNamingANewSubjectIsAccepted) {
  Pestana(TPestana::NomAsg);
  TDBGrid* g = marco->DBGridNomAsg;
  g->setFocus();
  g->setCurrentIndex(g->Modelo()->index(0, g->ColumnaDeCampo("ABREV")));
  v->Item("MInsertar")->trigger();
  ASSERT_NE(Teclear(g, "ABREV", "ZB1"), nullptr);
  ASSERT_NE(Teclear(g, "NOMBRE", "Robotica"), nullptr);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  Pestana(TPestana::Asig);
  TDBGrid* l = marco->DBGridAsig;
  TTable& t = *l->Tabla();
  const int antes = t.RecordCount();
  l->setFocus();
  l->setCurrentIndex(l->Modelo()->index(3, l->ColumnaDeCampo("ASIG")));
  v->Item("MInsertar")->trigger();
  QApplication::processEvents();
  ASSERT_NE(t.State(), TDataSetState::dsBrowse);
  EXPECT_TRUE(FilaVisible(l));
  const std::string grupo = plat::Win1252AUtf8(Grupos[0].Abrev),
                    prof = plat::Win1252AUtf8(Profes[0].Abrev);
  for (auto [campo, texto] : {std::pair{"ASIG", "ZB1"}, std::pair{"GRUP", grupo.c_str()},
                              std::pair{"PROF", prof.c_str()}, std::pair{"NHORAS", "2"},
                              std::pair{"SESI", "11"}})
    ASSERT_NE(Teclear(l, campo, texto), nullptr) << campo;
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  QApplication::processEvents();
  EXPECT_EQ(t.RecordCount(), antes + 1);
  ui.mensajes.clear();
  Pestana(TPestana::Coment);
  TTable& errores = dm->TablaErrores;
  for (errores.First(); !errores.Eof(); errores.Next())
    EXPECT_EQ(errores.FieldByName("TEXTO").AsString().find("desconocida"), std::string::npos)
        << plat::Win1252AUtf8(errores.FieldByName("TEXTO").AsString());
}

TEST_F(RejillasRecorrido, EscapeAsksBeforeDroppingATypedNewRow) {
  Pestana(TPestana::NomAsg);
  TDBGrid* g = marco->DBGridNomAsg;
  TTable& t = *g->Tabla();
  const int antes = t.RecordCount();
  g->setFocus();
  g->setCurrentIndex(g->Modelo()->index(1, g->ColumnaDeCampo("ABREV")));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
  ASSERT_NE(Teclear(g, "ABREV", "ZC1"), nullptr);
  ASSERT_NE(Teclear(g, "NOMBRE", "Teatro"), nullptr);
  ui.mensajes.clear();
  // Esc leaves the cell; a second Esc would drop the row: asked, refused.
  ui.Responder(plat::IDCANCEL);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  ASSERT_EQ(ui.mensajes.size(), 1u);
  EXPECT_EQ(t.State(), TDataSetState::dsInsert);
  EXPECT_EQ(t.FieldByName("ABREV").AsString(), "ZC1");
  // Asked again and accepted: the row goes.
  ui.Responder(plat::IDOK);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(ui.mensajes.size(), 2u);
  EXPECT_EQ(t.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(t.RecordCount(), antes);
}

TEST_F(RejillasRecorrido, ArrowsMoveBetweenRowsInASpinCell) {
  Pestana(TPestana::NomAsg);
  TDBGrid* g = marco->DBGridNomAsg;
  const int pond = g->ColumnaDeCampo("POND");
  g->setFocus();
  g->setCurrentIndex(g->Modelo()->index(1, pond));
  QApplication::processEvents();
  QSpinBox* giro = nullptr;
  for (QSpinBox* s : g->viewport()->findChildren<QSpinBox*>())
    if (s->isVisible()) giro = s;
  ASSERT_NE(giro, nullptr);
  const std::string valor = g->Modelo()->Texto(1, pond);
  giro->setFocus();
  QTest::keyClick(giro, Qt::Key_Down);
  QApplication::processEvents();
  EXPECT_EQ(g->currentIndex().row(), 2);
  EXPECT_EQ(g->Modelo()->Texto(1, pond), valor);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  QApplication::processEvents();
  EXPECT_EQ(g->currentIndex().row(), 1);
  EXPECT_EQ(g->Modelo()->Texto(1, pond), valor);
}

TEST_F(RejillasRecorrido, EditingTheGridsLeavesNoStrayCommitWarning) {
  for (TPestana p : {TPestana::NomAsg, TPestana::Asig}) {
    Pestana(p);
    TDBGrid* g = p == TPestana::NomAsg ? marco->DBGridNomAsg : marco->DBGridAsig;
    g->setFocus();
    for (int fila = 0; fila < 3; ++fila) {
      g->setCurrentIndex(g->Modelo()->index(fila, g->ColumnaDeCampo("ASIG") >= 0
                                                      ? g->ColumnaDeCampo("NHORAS")
                                                      : g->ColumnaDeCampo("NOMBRE")));
      QApplication::processEvents();
      // Tab and Enter leave the cell through the delegate.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      QApplication::processEvents();
    }
  }
  Pestana(TPestana::Coment);
  EXPECT_EQ(AvisosDeCommit(), 0);
}

namespace {

void Luego(std::function<void()> f) { AlPrimerTurno(std::move(f)); }

// The texts of a column of a grid, row by row.
std::vector<std::string> Columna(TDBGrid* g, const char* campo) {
  std::vector<std::string> v;
  for (int f = 0; f < g->Modelo()->rowCount(); ++f) v.push_back(g->Modelo()->Texto(f, campo));
  return v;
}

int Minutos(const std::string& hora) {
  const auto dos = hora.find(':');
  return std::stoi(hora.substr(0, dos)) * 60 + std::stoi(hora.substr(dos + 1));
}

}  // namespace

TEST_F(RejillasRecorrido, TheGeneralParametersHoursGridIsUsableByKeyboard) {
  QAction* item = v->Item("MParametrosGenerales");
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  bool visto = false;
  Luego([&] {
    TFormParaGen* d = FormParaGen;
    if (!d) return;
    visto = true;
    d->resize(d->minimumSizeHint());
    QApplication::processEvents();
    TDBGrid* g = d->DBGridHorat1;
    const int hora = g->ColumnaDeCampo("HORA"), dura = g->ColumnaDeCampo("DURA");
    // Start and duration in view, with no scroll bar to lose them behind.
    EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
    for (int c : {hora, dura})
      EXPECT_TRUE(g->viewport()->rect().contains(g->visualRect(g->Modelo()->index(0, c))));
    EXPECT_LE(d->minimumSizeHint().width(), 1280);
    EXPECT_LE(d->minimumSizeHint().height(), 800);
    if (const char* carpeta = std::getenv("MORBELAN_CAPTURAS"))
      d->grab().save(QString::fromUtf8(carpeta) + QStringLiteral("/parametros.png"));
    // A new first start moves every later one by as much.
    const std::vector<std::string> antes = Columna(g, "HORA");
    ASSERT_GE(antes.size(), 3u);
    g->setFocus();
    g->setCurrentIndex(g->Modelo()->index(0, hora));
    QApplication::processEvents();
    QLineEdit* ed = Teclear(g, "HORA", "08:00");
    ASSERT_NE(ed, nullptr);
    QTest::keyClick(ed, Qt::Key_Tab);
    QApplication::processEvents();
    const std::vector<std::string> despues = Columna(g, "HORA");
    EXPECT_EQ(despues[0], "08:00");
    const int delta = 8 * 60 - Minutos(antes[0]);
    for (std::size_t r = 1; r < despues.size(); ++r)
      EXPECT_EQ(Minutos(despues[r]), Minutos(antes[r]) + delta) << "fila " << r;
    // Enter stays in the grid: the dialog is still there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->result(), 0);
    // A wrong start is named by its column's title.
    ui.mensajes.clear();
    g->setCurrentIndex(g->Modelo()->index(1, hora));
    ed = Teclear(g, "HORA", "8h");
    ASSERT_NE(ed, nullptr);
    QTest::keyClick(ed, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_FALSE(ui.mensajes.empty());
    EXPECT_EQ(ui.mensajes.back().texto, "Caracter inválido. Campo: Inicio");
    d->BCancelar->click();
  });
  item->trigger();
  EXPECT_TRUE(visto);
}

TEST_F(RejillasRecorrido, ANumberFieldRefusesLettersNamingItsLabel) {
  Pestana(TPestana::Grupos);
  plat::TDBLookupCombo* e = marco->wwDBEditNumAlumGrup;
  e->setFocus();
  e->SetTexto("abc");
  ui.mensajes.clear();
  QFocusEvent salir(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(e, &salir);
  ASSERT_FALSE(ui.mensajes.empty());
  EXPECT_EQ(ui.mensajes.back().texto, "Caracter inválido. Campo: Nº de alumnos");
}

// Every grid of tick boxes in the data frame: the box drawn is the stored
// value itself, so Space on it and a click on it change both.
TEST_F(RejillasRecorrido, EveryTickBoxOfTheDataGridsIsItsValue) {
  const struct {
    TPestana pestana;
    const char* rejilla;
    const char* campo;
  } casos[] = {
      {TPestana::NomAsg, "DBGridNomAsg", "ACTIV"},
      {TPestana::Asig, "DBGridAsig", "MARCA"},
      {TPestana::Profes, "DBGridAsigProf", "MARCA"},
      {TPestana::Conex, "DBGridConex", "MARCA"},
      // The department planning's MARCA and PROFINDET are the same boxes of
      // the same grid class; the sample school plans no department.
  };
  v->resize(1280, 800);
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.rejilla) + " " + c.campo);
    Pestana(c.pestana);
    auto* g = marco->findChild<TDBGrid*>(QString::fromLatin1(c.rejilla));
    ASSERT_NE(g, nullptr);
    ASSERT_GT(g->Modelo()->rowCount(), 0);
    const int columna = g->ColumnaDeCampo(c.campo);
    ASSERT_GE(columna, 0);
    const QModelIndex celda = g->Modelo()->index(0, columna);
    g->scrollTo(celda);
    const auto clic = [&] { QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(celda).center()); };
    clic();
    ASSERT_EQ(g->currentIndex().row(), 0);
    ASSERT_EQ(g->currentIndex().column(), columna);
    const std::string antes = g->Modelo()->Texto(0, c.campo);
    QTest::keyClick(g, Qt::Key_Space);
    EXPECT_NE(g->Modelo()->Texto(0, c.campo), antes);
    clic();  // on the current box: it turns back
    EXPECT_EQ(g->Modelo()->Texto(0, c.campo), antes);
  }
}

}  // namespace prueba_rejillas_recorrido
