// A school typed in from nothing through the real main window, as a new user
// types it: keys to the widget that holds the focus, the program's own
// message boxes shown and closed with Enter. The grids survive a refused
// value whatever closes its message and keep it for correction, a character
// typed replaces a cell's text, and the cursor lands where the typing goes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QWheelEvent>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "app/ServiciosPrograma.h"
#include "dataentry/Datos.h"
#include "dialogs/PrefQt.h"
#include "dialogs/paragenQt.h"
#include "model/Nombres.h"
#include "generator/qt/generar.h"
#include "model/Globales.h"
#include "platform/qt/Dialogos.h"
#include "platform/qt/NavegadorDB.h"
#include "platform/qt/RejillaMarcas.h"
#include "platform/qt/RejillaDB.h"
#include "platform/qt/UiQt.h"
#include "platform/text/Texto.h"
#include "storage/ComandosArchivo.h"
#include "generator/Choques.h"
#include "solutions/soluc.h"
#include "storage/modulo.h"
#include "tests/Esperas.h"
#include "tests/TempDir.h"
#include "tests/Puesto.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_tecleo_recorrido {

namespace {

using plat::TDBGrid;

// Every key and click of the walk, to measure what typing a line costs.
int acciones = 0;

// Keys as a user presses them: to whatever holds the keyboard.
void Tecla(int tecla, Qt::KeyboardModifiers m = Qt::NoModifier) {
  Reactivar();
  QWidget* w = QApplication::focusWidget();
  ASSERT_NE(w, nullptr);
  ++acciones;
  QTest::keyClick(w, static_cast<Qt::Key>(tecla), m);
  QApplication::processEvents();
}

void Escribir(const QString& texto) {
  for (const QChar c : texto) {
    Reactivar();
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    ++acciones;
    if (c.unicode() < 128)
      QTest::keyClick(w, c.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
  QApplication::processEvents();
}

// A click on a cell, where the user sees it.
void ClicCelda(TDBGrid* g, int fila, const char* campo) {
  Reactivar();
  const QModelIndex i = g->Modelo()->index(fila, g->ColumnaDeCampo(campo));
  g->scrollTo(i);
  ++acciones;
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
  QApplication::processEvents();
}

void DobleClicCelda(TDBGrid* g, int fila, const char* campo) {
  const QModelIndex i = g->Modelo()->index(fila, g->ColumnaDeCampo(campo));
  const QPoint p = g->visualRect(i).center();
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
  // The second press lands on whatever is there now: the cell's editor.
  QWidget* w = g->viewport()->childAt(p);
  QTest::mouseDClick(w ? w : g->viewport(), Qt::LeftButton, {}, w ? w->mapFrom(g->viewport(), p) : p);
  QApplication::processEvents();
}

std::string Celda(TDBGrid* g, int fila, const char* campo) {
  return plat::Win1252AUtf8(g->Modelo()->Texto(fila, campo));
}

// The abbreviation of the teacher the form shows.
std::string AbrevActual() {
  return QString::fromStdString(plat::Win1252AUtf8(DataMod->TablaProf.FieldByName("ABREV").AsString()))
      .trimmed()
      .toStdString();
}

QLineEdit* EditorConFoco() {
  Reactivar();
  return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

class Tecleo : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacionDePrueba("test_tecleo_recorrido");
    DirPrograma = prog_.ruta();
    InstalarServiciosPrograma();
    previa_ = plat::InstalarUi(&ui_);
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog_.ruta(), dm_, v_));
    v_->resize(1280, 800);
    v_->show();
    ASSERT_TRUE(espera::Expuesta(v_.get()));
    QApplication::setActiveWindow(v_.get());
    cerrar_ = std::make_unique<TCajas>();
  }
  void TearDown() override {
    cerrar_.reset();
    if (v_) v_->hide();
    QApplication::processEvents();
    v_.reset();
    dm_.reset();
    plat::InstalarUi(previa_);
    Servicios = TServiciosMain{};
    DirPrograma.clear();
    ArchivoDatos.clear();
    DatosCargados = 0;
  }

  // Archivos › Nuevo: `enParametros` runs in the general parameters dialog,
  // which the user then accepts with its OK button.
  void Nuevo(const std::function<void(TFormParaGen&)>& enParametros) {
    bool visto = false;
    CuandoHaya([] { return FormParaGen && FormParaGen->isVisible(); },
               [&] {
                 visto = true;
                 // Gone, not mistaken for a new one, once a refused OK closes it.
                 const QPointer<TFormParaGen> d = FormParaGen;
                 QApplication::setActiveWindow(d);
                 if (enParametros) enParametros(*d);
                 if (d && FormParaGen == d && d->isVisible())
                   QTest::mouseClick(d->BOK, Qt::LeftButton);
               },
               "the general parameters dialog");
    v_->Item("MNuevosDatos")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(visto);
    marco_ = dynamic_cast<TMarcoDatos*>(MarcoDatos);
    ASSERT_NE(marco_, nullptr);
    QApplication::setActiveWindow(v_.get());
  }
  // A tab of the data frame, clicked on its title.
  void ClicPestana(TPestana p) {
    QTabBar* barra = marco_->PageControl->tabBar();
    ++acciones;
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(static_cast<int>(p)).center());
    QApplication::processEvents();
  }

  // Archivos > Salvar como under `nombre` in the program folder, then the
  // file opened again.
  void SalvarYAbrir(const char* nombre) {
    const std::filesystem::path salvado = prog_.ruta() / nombre;
    {
      const TPuesto dialogo(plat::HookSalvarArchivo,
                            [&](const QString&, const QString&) { return QString::fromStdString(salvado.string()); });
      v_->Item("MSalvarDatosComo")->trigger();
      QApplication::processEvents();
    }
    ASSERT_TRUE(std::filesystem::exists(salvado));
    ASSERT_EQ(AbrirHorario(*v_, salvado.string(), false), 1);
    QApplication::processEvents();
  }
  // The subject lines' tab, the cursor on the first line's subject; in an
  // empty grid the first character typed starts the line.
  TDBGrid* PrimeraLinea() {
    ClicPestana(TPestana::Asig);
    TDBGrid* lineas = marco_->DBGridAsig;
    if (lineas->Modelo()->rowCount() == 0)
      QTest::mouseClick(lineas->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
    else
      ClicCelda(lineas, 0, "ASIG");
    return lineas;
  }

  // A tiny school typed with keys: two subjects, two teachers, one group,
  // one classroom and a line of two hours for each subject.
  void EscuelaMinima() {
    EntidadesMinimas();
    TDBGrid* lineas = PrimeraLinea();
    int n = 0;
    for (const auto& [asig, prof] : {std::pair{"MAT", "P1"}, std::pair{"LEN", "P2"}}) {
      for (const char* v : {asig, "1A", prof, "A1"}) {
        Escribir(QString::fromLatin1(v));
        Tecla(Qt::Key_Tab);
      }
      for (int i = 0; i < 12 && lineas->CampoSeleccionado() != "NHORAS"; ++i) Tecla(Qt::Key_Tab);
      Escribir(QStringLiteral("2"));
      Tecla(Qt::Key_Tab);
      Escribir(QStringLiteral("11"));
      if (++n < 2) Tecla(Qt::Key_Down);
    }
    ClicPestana(TPestana::Coment);
  }
  // What the tiny school has besides its lines, typed with keys.
  void EntidadesMinimas() {
    ClicPestana(TPestana::NomAsg);
    QTest::mouseClick(marco_->DBGridNomAsg->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
    bool primera = true;
    for (const char* a : {"MAT", "LEN"}) {
      if (!primera) Tecla(Qt::Key_Insert);
      primera = false;
      Escribir(QString::fromLatin1(a));
      Tecla(Qt::Key_Return);
    }
    const struct {
      TPestana pestana;
      plat::TDBNavigator* navegador;
      Qt::Key alAbrev;
      std::vector<const char*> abrevs;
    } formularios[] = {{TPestana::Profes, marco_->wwDBNavigator1, Qt::Key_Tab, {"P1", "P2"}},
                       {TPestana::Grupos, marco_->wwDBNavigator2, Qt::Key_Backtab, {"1A"}},
                       {TPestana::Aulas, marco_->wwDBNavigator3, Qt::Key_Backtab, {"A1"}}};
    for (const auto& f : formularios) {
      ClicPestana(f.pestana);
      for (const char* abrev : f.abrevs) {
        QTest::mouseClick(f.navegador->Boton(plat::TBotonNavegador::nbInsert), Qt::LeftButton);
        QApplication::processEvents();
        Tecla(f.alAbrev);
        Escribir(QString::fromLatin1(abrev));
        if (f.pestana == TPestana::Grupos) {
          for (const auto& [edicion, valor] : {std::pair{"wwDBEditNivelGrup", "ESO"},
                                               std::pair{"wwDBEditCursoGrup", "1"},
                                               std::pair{"wwDBEditGrupoGrup", "A"}}) {
            for (int i = 0; i < 12 && QApplication::focusWidget() &&
                            QApplication::focusWidget()->objectName() != QLatin1String(edicion);
                 ++i)
              Tecla(Qt::Key_Tab);
            Escribir(QString::fromLatin1(valor));
          }
        }
        Tecla(Qt::Key_Tab);
      }
    }
  }

  TempDir prog_;
  plat::UiQt ui_;
  plat::Ui* previa_ = nullptr;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
  std::unique_ptr<TCajas> cerrar_;
  TMarcoDatos* marco_ = nullptr;
};

// A refused start in the general parameters' hours grid, its message closed
// with Enter: the dialog lives on, the value stays in its cell for
// correction, and the mended value is taken.
TEST_F(Tecleo, ARefusedStartSurvivesItsMessageClosedWithEnter) {
  std::string corregido, tabulado, tabuladoTras, textoEditor, textoTab;
  bool enCelda = false, enCeldaTab = false;
  std::vector<std::string> mensajes;
  ASSERT_NO_FATAL_FAILURE(Nuevo([&](TFormParaGen& d) {
    TDBGrid* g = d.DBGridHorat1;
    const int hora = g->ColumnaDeCampo("HORA");
    ClicCelda(g, 0, "HORA");
    Escribir(QStringLiteral("8h"));
    Tecla(Qt::Key_Return);
    mensajes = cerrar_->textos;
    enCelda = g->currentIndex() == g->Modelo()->index(0, hora);
    if (QLineEdit* ed = EditorConFoco()) textoEditor = ed->text().toStdString();
    // Mended where it stands: the refused text goes, the new start is taken.
    Tecla(Qt::Key_Backspace);
    Tecla(Qt::Key_Backspace);
    Escribir(QStringLiteral("07:30"));
    Tecla(Qt::Key_Return);
    corregido = Celda(g, 0, "HORA");
    // Tab closes the message the same way.
    tabulado = Celda(g, 2, "HORA");
    ClicCelda(g, 2, "HORA");
    Escribir(QStringLiteral("9x"));
    Tecla(Qt::Key_Tab);
    enCeldaTab = g->currentIndex() == g->Modelo()->index(2, hora);
    if (QLineEdit* ed = EditorConFoco()) textoTab = ed->text().toStdString();
    // Esc drops it: the old start is back.
    Tecla(Qt::Key_Escape);
    tabuladoTras = Celda(g, 2, "HORA");
  }));
  ASSERT_GE(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0], "Caracter inválido. Campo: Inicio");
  EXPECT_TRUE(enCelda);
  EXPECT_EQ(textoEditor, "8h");
  EXPECT_EQ(corregido, "07:30");
  EXPECT_TRUE(enCeldaTab);
  EXPECT_EQ(textoTab, "9x");
  EXPECT_EQ(tabuladoTras, tabulado);
  EXPECT_EQ(std::count(cerrar_->textos.begin(), cerrar_->textos.end(),
                       std::string("Caracter inválido. Campo: Inicio")),
            2);
}

// Whatever closes a refused start's message (Enter, Esc, a click on its
// button), the editor holding the refused text has the keyboard at once: its
// dialog is the active window and the keys typed next, sent to whatever
// holds the focus with nothing making a window active first, mend it. No
// window manager gives the keyboard back here, as on a bare X server.
TEST_F(Tecleo, TheRefusedEditorHoldsTheKeyboardWhateverClosesItsMessage) {
  const struct {
    const char* nombre;
    TCajas::Cierre cierre;
    int fila;
    const char* inicio;
  } casos[] = {{"Enter", TCajas::Cierre::Enter, 5, "13:30"},
               {"Esc", TCajas::Cierre::Esc, 4, "12:20"},
               {"click", TCajas::Cierre::Clic, 3, "11:10"}};
  struct Visto {
    std::size_t mensajes = 0;
    bool activa = false, enEditor = false;
    std::string texto, celda;
  };
  std::vector<Visto> vistos;
  ASSERT_NO_FATAL_FAILURE(Nuevo([&](TFormParaGen& d) {
    TDBGrid* g = d.DBGridHorat1;
    for (const auto& c : casos) {
      Visto v;
      cerrar_->cierre = c.cierre;
      const std::size_t antes = cerrar_->textos.size();
      ClicCelda(g, c.fila, "HORA");
      Escribir(QStringLiteral("8h"));
      Tecla(Qt::Key_Return);
      v.mensajes = cerrar_->textos.size() - antes;
      v.activa = QApplication::activeWindow() == &d;
      QWidget* foco = QApplication::focusWidget();
      auto* ed = qobject_cast<QLineEdit*>(foco);
      v.enEditor = ed && g->isAncestorOf(ed);
      if (ed) v.texto = ed->text().toStdString();
      if (foco) {
        QTest::keyClick(foco, Qt::Key_Backspace);
        QTest::keyClick(foco, Qt::Key_Backspace);
        QTest::keyClicks(foco, QString::fromLatin1(c.inicio));
        QTest::keyClick(foco, Qt::Key_Return);
        QApplication::processEvents();
      }
      v.celda = Celda(g, c.fila, "HORA");
      vistos.push_back(v);
      cerrar_->cierre = TCajas::Cierre::Enter;
      // Whatever was left refused is dropped, so that the dialog can close.
      if (v.celda != c.inicio) Tecla(Qt::Key_Escape);
    }
  }));
  ASSERT_EQ(vistos.size(), std::size(casos));
  for (std::size_t i = 0; i < vistos.size(); ++i) {
    SCOPED_TRACE(casos[i].nombre);
    EXPECT_EQ(vistos[i].mensajes, 1u);
    EXPECT_TRUE(vistos[i].activa);
    EXPECT_TRUE(vistos[i].enEditor);
    EXPECT_EQ(vistos[i].texto, "8h");
    EXPECT_EQ(vistos[i].celda, casos[i].inicio);
  }
}

// A character typed on a cell replaces its text; F2 or a double click edits
// it keeping the text. Digits a start takes are never refused.
TEST_F(Tecleo, TypingReplacesACellAndF2OrADoubleClickKeepsIt) {
  std::string texto1, texto2, hora0, dura0, duraAntes;
  ASSERT_NO_FATAL_FAILURE(Nuevo([&](TFormParaGen& d) {
    TDBGrid* g = d.DBGridHorat1;
    texto1 = Celda(g, 1, "TEXTO");
    texto2 = Celda(g, 2, "TEXTO");
    duraAntes = Celda(g, 0, "DURA");
    ClicCelda(g, 0, "DURA");
    Escribir(QStringLiteral("55"));
    Tecla(Qt::Key_Return);
    dura0 = Celda(g, 0, "DURA");
    ClicCelda(g, 0, "HORA");
    Escribir(QStringLiteral("0800"));
    Tecla(Qt::Key_Return);
    hora0 = Celda(g, 0, "HORA");
    ClicCelda(g, 1, "TEXTO");
    Tecla(Qt::Key_F2);
    Escribir(QStringLiteral("x"));
    Tecla(Qt::Key_Return);
    DobleClicCelda(g, 2, "TEXTO");
    Escribir(QStringLiteral("y"));
    Tecla(Qt::Key_Return);
    texto1 = texto1 + "|" + Celda(g, 1, "TEXTO");
    texto2 = texto2 + "|" + Celda(g, 2, "TEXTO");
  }));
  EXPECT_NE(duraAntes, "55");
  EXPECT_EQ(dura0, "55");
  EXPECT_EQ(hora0, "08:00");
  // The old text, then the old text with what was typed after it.
  const auto antes1 = texto1.substr(0, texto1.find('|'));
  const auto antes2 = texto2.substr(0, texto2.find('|'));
  EXPECT_EQ(texto1, antes1 + "|" + antes1 + "x");
  EXPECT_EQ(texto2, antes2 + "|" + antes2 + "y");
  for (const std::string& m : cerrar_->textos) EXPECT_EQ(m.find("Caracter inválido"), std::string::npos) << m;
}

// A start the day cannot hold is refused where it is typed, saying the
// range, and kept for correction; the mended start is what OK stores.
// Insert, Down on the last row and Ctrl+Del add or take away no period:
// the rows are the day's periods, and the message says where their number
// (1..20) is changed.
TEST_F(Tecleo, AStartOutsideTheDayAndAnExtraPeriodAreRefusedWhereTyped) {
  std::string textoEditor;
  std::string corregido;
  int filas = -1, trasInsertar = -1, trasBajar = -1, trasBorrar = -1;
  bool aceptado = false;
  std::vector<std::string> mensajes;
  // A dialog shown again because OK refused what was stored is cancelled,
  // so that the walk ends and says what it found.
  QPointer<TFormParaGen> primero;
  bool primeroVisto = false;
  auto otraVez = std::make_unique<TCadaVez>(
      [] { return true; },
      [&] {
        if (primero) {
          primeroVisto = true;
          return;
        }
        if (primeroVisto && FormParaGen && FormParaGen->isVisible()) FormParaGen->BCancelarClick();
      },
      50);
  ASSERT_NO_FATAL_FAILURE(Nuevo([&](TFormParaGen& d) {
    primero = &d;
    TDBGrid* g = d.DBGridHorat1;
    filas = g->Modelo()->rowCount();
    ClicCelda(g, 0, "HORA");
    Escribir(QStringLiteral("25:99"));
    Tecla(Qt::Key_Return);
    if (QLineEdit* ed = EditorConFoco()) textoEditor = ed->text().toStdString();
    for (int i = 0; i < 5; ++i) Tecla(Qt::Key_Backspace);
    Escribir(QStringLiteral("07:15"));
    Tecla(Qt::Key_Return);
    corregido = Celda(g, 0, "HORA");
    // On the last period, the editor the click opened closed with Esc: the
    // keys reach the grid itself.
    ClicCelda(g, filas - 1, "TEXTO");
    Tecla(Qt::Key_Escape);
    Tecla(Qt::Key_Insert);
    trasInsertar = g->Modelo()->rowCount();
    Tecla(Qt::Key_Down);
    trasBajar = g->Modelo()->rowCount();
    Tecla(Qt::Key_Delete, Qt::ControlModifier);
    trasBorrar = g->Modelo()->rowCount();
    mensajes = cerrar_->textos;
    // OK stores what the grids hold; a dialog OK leaves open is cancelled,
    // so that the walk goes on and says what it found.
    QTest::mouseClick(d.BOK, Qt::LeftButton);
    aceptado = !d.isVisible();
    if (!aceptado) d.BCancelarClick();
  }));
  otraVez.reset();
  EXPECT_TRUE(aceptado);
  EXPECT_EQ(textoEditor, "25:99");
  EXPECT_EQ(corregido, "07:15");
  EXPECT_EQ(filas, 6);
  EXPECT_EQ(trasInsertar, filas);
  EXPECT_EQ(trasBajar, filas);
  EXPECT_EQ(trasBorrar, filas);
  ASSERT_GE(mensajes.size(), 3u) << ::testing::PrintToString(mensajes);
  EXPECT_EQ(mensajes[0], "Hora de inicio fuera de rango: de 00:00 a 23:59.");
  const std::string periodos =
      "Las filas son los periodos del día: se cambian con «Número de horas» (1..20).";
  EXPECT_EQ(std::count(mensajes.begin(), mensajes.end(), periodos), 2);
  // The first period of the day starts when it was mended to.
  EXPECT_EQ(std::string(plat::TextoCampo(FranjasMarco[0][0].Inicio)), "07:15");
  EXPECT_EQ(NumHoras, 6);
}

// Hours the week cannot hold (40 in five days of six hours) are refused
// where they are typed, saying the range, and kept for correction; the
// mended hours are taken.
TEST_F(Tecleo, HoursBeyondTheWeekAreRefusedWhereTyped) {
  ASSERT_NO_FATAL_FAILURE(Nuevo(nullptr));
  TDBGrid* lineas = PrimeraLinea();
  Escribir(QStringLiteral("MAT"));
  for (int i = 0; i < 14 && lineas->CampoSeleccionado() != "NHORAS"; ++i) Tecla(Qt::Key_Tab);
  ASSERT_EQ(lineas->CampoSeleccionado(), "NHORAS");
  const std::size_t antes = cerrar_->textos.size();
  Escribir(QStringLiteral("40"));
  // Left with Tab, as the next column is reached.
  Tecla(Qt::Key_Tab);
  ASSERT_EQ(cerrar_->textos.size(), antes + 1);
  EXPECT_EQ(cerrar_->textos.back(), "Nº de horas fuera de rango: de ½ a 30 (5 días de 6 horas).");
  EXPECT_EQ(lineas->CampoSeleccionado(), "NHORAS");
  ASSERT_NE(EditorConFoco(), nullptr);
  EXPECT_EQ(EditorConFoco()->text(), QStringLiteral("40"));
  EXPECT_NE(Celda(lineas, 0, "NHORAS"), "40");
  Tecla(Qt::Key_Backspace);
  Tecla(Qt::Key_Backspace);
  Escribir(QStringLiteral("4"));
  Tecla(Qt::Key_Tab);
  EXPECT_EQ(cerrar_->textos.size(), antes + 1);
  EXPECT_EQ(Celda(lineas, 0, "NHORAS"), "4");
  EXPECT_EQ(lineas->CampoSeleccionado(), "SESI");
}

// Teachers, groups and classrooms added with the navigator's "+" and typed
// with keys each get a number of their own, ten apart from the first 10;
// the abbreviation offered is that number, as the edit shows it, and the
// one typed over it is kept: in the table, in the model and in the saved
// file.
TEST_F(Tecleo, NewTeachersGroupsAndClassroomsGetNumbersOfTheirOwn) {
  ASSERT_NO_FATAL_FAILURE(Nuevo(nullptr));
  const struct {
    TPestana pestana;
    plat::TDBNavigator* navegador;
    Qt::Key alAbrev;
    plat::dbase::TTable* tabla;
    const TEntidad* modelo;
    std::vector<std::string> abrevs;
  } casos[] = {
      {TPestana::Profes, marco_->wwDBNavigator1, Qt::Key_Tab, &DataMod->TablaProf, Profes,
       {"P1", "P2", "P3"}},
      {TPestana::Grupos, marco_->wwDBNavigator2, Qt::Key_Backtab, &DataMod->TablaGrup, Grupos,
       {"1A", "1B"}},
      {TPestana::Aulas, marco_->wwDBNavigator3, Qt::Key_Backtab, &DataMod->TablaAula, Aulas,
       {"A1", "A2"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(static_cast<int>(c.pestana));
    ClicPestana(c.pestana);
    std::vector<std::string> ofrecidas, esperadas;
    for (const std::string& abrev : c.abrevs) {
      QTest::mouseClick(c.navegador->Boton(plat::TBotonNavegador::nbInsert), Qt::LeftButton);
      QApplication::processEvents();
      Tecla(c.alAbrev);
      const QLineEdit* ed = EditorConFoco();
      ofrecidas.push_back(ed ? ed->text().trimmed().toStdString() : "?");
      esperadas.push_back(std::to_string(10 * esperadas.size() + 10));
      Escribir(QString::fromStdString(abrev));
      Tecla(Qt::Key_Tab);
    }
    EXPECT_EQ(ofrecidas, esperadas);
  }
  // Leaving the tab commits it.
  ClicPestana(TPestana::Coment);
  ASSERT_NO_FATAL_FAILURE(SalvarYAbrir("numerado.dat"));
  for (const auto& c : casos) {
    SCOPED_TRACE(static_cast<int>(c.pestana));
    std::vector<std::pair<std::string, long>> enTabla, esperado;
    for (std::size_t i = 0; i < c.abrevs.size(); ++i)
      esperado.emplace_back(c.abrevs[i], static_cast<long>(10 * (i + 1)));
    plat::dbase::TTable& t = *c.tabla;
    for (t.First(); !t.Eof(); t.Next()) {
      const std::string abrev = QString::fromStdString(t.FieldByName("ABREV").AsString())
                                    .trimmed()
                                    .toStdString();
      if (abrev != "*") enTabla.emplace_back(abrev, t.FieldByName("N").AsInteger());
    }
    std::sort(enTabla.begin(), enTabla.end());
    EXPECT_EQ(enTabla, esperado);
    for (const auto& [abrev, n] : esperado) {
      const int32_t k = BuscarEntidad(c.modelo, abrev.c_str(), -1);
      ASSERT_GE(k, 0) << abrev;
      EXPECT_EQ(c.modelo[k].N, n) << abrev;
    }
  }
}

// At 1280 x 800, with the preferences window docked beside the data and
// every optional tab on, each data tab is reached with Ctrl+Tab (round to
// the first again, the other way with Ctrl+Shift+Tab) and with the mouse
// wheel over the tab bar, and the tab reached is in sight on the bar:
// none hides behind the window's edge, and none the options hide is
// landed on.
TEST_F(Tecleo, EveryDataTabIsReachedAndShownWithCtrlTabAndTheWheel) {
  ASSERT_NO_FATAL_FAILURE(Nuevo([](TFormParaGen& d) {
    for (QCheckBox* c : {d.CBPrGrAs, d.CBProfIndet, d.CBUsarConcierto})
      if (!c->isChecked()) QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2));
  }));
  // Names and teachers to show: the teacher assignments' tab needs them.
  ASSERT_NO_FATAL_FAILURE(EscuelaMinima());
  QTabBar* barra = marco_->PageControl->tabBar();
  std::vector<int> visibles;
  for (int i = 0; i < barra->count(); ++i)
    if (barra->isTabVisible(i)) visibles.push_back(i);
  ASSERT_EQ(visibles.size(), 12u);
  // The teachers' tab docks the preferences window beside the data.
  ClicPestana(TPestana::Profes);
  // Where the user sees the tab: on the bar, inside the window.
  const auto aLaVista = [&](int i) {
    const QRect r = barra->tabRect(i);
    if (r.isEmpty() || !barra->visibleRegion().contains(r)) return false;
    const QRect enVentana(barra->mapTo(v_.get(), r.topLeft()), r.size());
    return v_->rect().contains(enVentana);
  };
  for (int i : visibles) EXPECT_TRUE(aLaVista(i)) << "tab " << i;
  // Ctrl+Tab from the first tab, where the names are typed, round to it
  // again, each tab in sight.
  ClicPestana(TPestana::NomAsg);
  ClicCelda(marco_->DBGridNomAsg, 0, "NOMBRE");
  std::vector<int> vistos;
  for (std::size_t k = 0; k < visibles.size(); ++k) {
    Tecla(Qt::Key_Tab, Qt::ControlModifier);
    const int i = marco_->PageControl->currentIndex();
    vistos.push_back(i);
    EXPECT_TRUE(aLaVista(i)) << "tab " << i;
    EXPECT_TRUE(marco_->PageControl->currentWidget()->isVisible()) << "tab " << i;
  }
  std::vector<int> esperados(visibles.begin() + 1, visibles.end());
  esperados.push_back(visibles.front());
  EXPECT_EQ(vistos, esperados);
  Tecla(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(marco_->PageControl->currentIndex(), visibles.back());
  // The wheel over the bar, down to the last tab and up to the first.
  const auto rueda = [&](int delta) {
    const QPointF p = barra->rect().center();
    QWheelEvent e(p, barra->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(barra, &e);
    QApplication::processEvents();
  };
  ClicPestana(TPestana::NomAsg);
  vistos.clear();
  for (std::size_t k = 0; k + 1 < visibles.size(); ++k) {
    rueda(-120);
    vistos.push_back(marco_->PageControl->currentIndex());
    EXPECT_TRUE(aLaVista(vistos.back())) << "tab " << vistos.back();
  }
  EXPECT_EQ(vistos, std::vector<int>(visibles.begin() + 1, visibles.end()));
  for (std::size_t k = 0; k + 1 < visibles.size(); ++k) rueda(120);
  EXPECT_EQ(marco_->PageControl->currentIndex(), visibles.front());
}

// An hour added to a line of a generated school is counted alike by the
// generation window's "Sin colocar" and the status bar's "Sin poner" of
// the line's group, as soon as the window opens; "Poner no colocadas"
// places it, and both come to nothing, with no clash.
TEST_F(Tecleo, AnHourAddedAfterARunIsCountedAlikeEverywhere) {
  ASSERT_NO_FATAL_FAILURE(Nuevo(nullptr));
  ASSERT_NO_FATAL_FAILURE(EscuelaMinima());
  // Generar > Poner: `item`'s window, its "Sin colocar" read as it opens
  // and, when `correr`, after its run.
  const auto generar = [&](const char* item, bool correr, std::string& alAbrir, std::string& alAcabar) {
    bool abierta = false;
    CuandoHaya([] { return FormGenerar && FormGenerar->isVisible(); },
               [&] {
                 abierta = true;
                 alAbrir = FormGenerar->labSinColSes->text().toStdString();
                 if (correr) QTest::mouseClick(FormGenerar->BGenerar, Qt::LeftButton);
                 if (FormGenerar) alAcabar = FormGenerar->labSinColSes->text().toStdString();
                 if (FormGenerar) QTest::mouseClick(FormGenerar->BSalir, Qt::LeftButton);
               });
    ASSERT_TRUE(v_->Item(item)->isEnabled()) << item;
    v_->Item(item)->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(abierta) << item;
  };
  std::string alAbrir, alAcabar;
  ASSERT_NO_FATAL_FAILURE(generar("MPonerTodas", true, alAbrir, alAcabar));
  EXPECT_EQ(alAcabar, "0");
  // The group's timetable in the solution frame: its figures in the status bar.
  auto* sol = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
  ASSERT_NE(sol, nullptr);
  const auto sinPoner = [&] {
    Reactivar();
    QTabBar* b = sol->PageControl->tabBar();
    QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(sol->PageControl->indexOf(sol->TabGrupo)).center());
    QApplication::processEvents();
    const QString t = v_->PanelCifras->toolTip();
    const int i = t.indexOf(QStringLiteral("Sin poner: "));
    return i < 0 ? std::string("?") : t.mid(i + 11).section(QLatin1Char(' '), 0, 0).toStdString();
  };
  EXPECT_EQ(sinPoner(), "0.0");

  // A third hour for the first subject's line, typed, the row left with Up.
  ClicPestana(TPestana::Asig);
  TDBGrid* lineas = marco_->DBGridAsig;
  int fila = -1;
  for (int r = 0; r < lineas->Modelo()->rowCount(); ++r)
    if (Celda(lineas, r, "ASIG") == "MAT") fila = r;
  ASSERT_GE(fila, 0);
  ClicCelda(lineas, fila, "NHORAS");
  Escribir(QStringLiteral("3"));
  Tecla(Qt::Key_Tab);
  Escribir(QStringLiteral("111"));
  Tecla(Qt::Key_Tab);
  Tecla(fila > 0 ? Qt::Key_Up : Qt::Key_Down);
  ASSERT_EQ(Celda(lineas, fila, "NHORAS"), "3");

  // Both count the hour: the window as it opens, the status bar.
  ASSERT_NO_FATAL_FAILURE(generar("MPonerNoColocadas", false, alAbrir, alAcabar));
  EXPECT_EQ(alAbrir, "1");
  EXPECT_EQ(sinPoner(), "1.0");
  // Placed: nothing left in either, and no clash.
  ASSERT_NO_FATAL_FAILURE(generar("MPonerNoColocadas", true, alAbrir, alAcabar));
  EXPECT_EQ(alAbrir, "1");
  EXPECT_EQ(alAcabar, "0");
  EXPECT_EQ(sinPoner(), "0.0");
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  int32_t reales = 0, colocadas = 0;
  for (int32_t x = 0; x <= UltimaSesion; ++x)
    if (Sesiones[x].Linea >= 0 && Sesiones[x].Linea < MaxLineas) {
      ++reales;
      colocadas += Sesiones[x].Posicion >= 0;
    }
  EXPECT_EQ(reales, 5);
  EXPECT_EQ(colocadas, reales);
}

// After a start is typed, a click on another row stays there: what is
// typed next lands in the clicked cell.
TEST_F(Tecleo, AClickAfterAStartIsTypedIsNotSwallowed) {
  std::string dura3, hora3Antes, hora3, dura0;
  int fila = -1;
  ASSERT_NO_FATAL_FAILURE(Nuevo([&](TFormParaGen& d) {
    TDBGrid* g = d.DBGridHorat1;
    dura0 = Celda(g, 0, "DURA");
    hora3Antes = Celda(g, 3, "HORA");
    ClicCelda(g, 0, "HORA");
    Escribir(QStringLiteral("07:00"));
    ClicCelda(g, 3, "DURA");
    Escribir(QStringLiteral("45"));
    fila = g->currentIndex().row();
    Tecla(Qt::Key_Return);
    dura3 = Celda(g, 3, "DURA");
    hora3 = Celda(g, 3, "HORA");
  }));
  EXPECT_EQ(fila, 3);
  EXPECT_EQ(dura3, "45");
  EXPECT_NE(hora3, hora3Antes);  // moved with the first start
}

// The subject names from nothing: typing into the empty grid starts its
// first row at the abbreviation, Insert starts the next one there too, a
// refused number survives its message closed with Enter, pasted tabs and
// line breaks never reach the name, and no cell takes more than its field.
TEST_F(Tecleo, SubjectNamesAreTypedFromAnEmptyGrid) {
  ASSERT_NO_FATAL_FAILURE(Nuevo(nullptr));
  ClicPestana(TPestana::NomAsg);
  TDBGrid* g = marco_->DBGridNomAsg;
  plat::dbase::TTable& t = DataMod->TablaNomAsg;
  ASSERT_EQ(g->Modelo()->rowCount(), 0);
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
  QApplication::processEvents();
  ASSERT_TRUE(g->hasFocus() || g->isAncestorOf(QApplication::focusWidget()));
  Escribir(QStringLiteral("LEN"));
  EXPECT_EQ(g->CampoSeleccionado(), "ABREV");
  Tecla(Qt::Key_Return);
  Tecla(Qt::Key_Return);
  Escribir(QStringLiteral("Lengua"));
  Tecla(Qt::Key_Return);
  ASSERT_EQ(g->Modelo()->rowCount(), 1);
  // On to the weight at the right: the name it passed still shows from its
  // start, beside the fixed Nº.
  EXPECT_GE(g->visualRect(g->Modelo()->index(0, g->ColumnaDeCampo("NOMBRE"))).left(),
            g->columnWidth(g->ColumnaDeCampo("N")));
  EXPECT_EQ(Celda(g, 0, "ABREV"), "LEN");
  EXPECT_EQ(Celda(g, 0, "NOMBRE"), "Lengua");

  // Insert: the next row, its editor on the abbreviation.
  Tecla(Qt::Key_Insert);
  EXPECT_EQ(g->CampoSeleccionado(), "ABREV");
  {
    // Back from the long name: the abbreviation and its title show beside
    // the fixed Nº, not under it.
    const int fijo = g->columnWidth(g->ColumnaDeCampo("N"));
    const int abrev = g->ColumnaDeCampo("ABREV");
    EXPECT_GE(g->visualRect(g->currentIndex()).left(), fijo);
    EXPECT_GE(g->horizontalHeader()->sectionViewportPosition(abrev), fijo);
  }
  Escribir(QStringLiteral("MATEMATICAS2"));  // twelve: the field holds ten
  ASSERT_NE(EditorConFoco(), nullptr);
  EXPECT_EQ(EditorConFoco()->text(), QStringLiteral("MATEMATICA"));
  Tecla(Qt::Key_Return);
  Tecla(Qt::Key_Return);
  QApplication::clipboard()->setText(QStringLiteral("Matem\u00e1ticas\taplicadas\r\n"));
  Tecla(Qt::Key_V, Qt::ControlModifier);
  Tecla(Qt::Key_Return);
  const int fila = g->currentIndex().row();
  EXPECT_EQ(Celda(g, fila, "ABREV"), "MATEMATICA");
  EXPECT_EQ(Celda(g, fila, "NOMBRE"), "Matemáticas aplicadas");

  // A letter in Nº: refused, closed with Enter, kept for correction.
  const std::size_t antes = cerrar_->textos.size();
  ClicCelda(g, fila, "N");
  Escribir(QStringLiteral("x"));
  Tecla(Qt::Key_Return);
  ASSERT_EQ(cerrar_->textos.size(), antes + 1);
  EXPECT_NE(cerrar_->textos.back().find("Caracter inválido"), std::string::npos)
      << cerrar_->textos.back();
  EXPECT_EQ(g->CampoSeleccionado(), "N");
  ASSERT_NE(EditorConFoco(), nullptr);
  EXPECT_EQ(EditorConFoco()->text(), QStringLiteral("x"));
  {
    // The kept letter is in sight, not under the fixed Nº column's view.
    QWidget* editor = EditorConFoco();
    const QRect donde(editor->mapTo(g, QPoint(0, 0)), editor->size());
    const QWidget* fija = g->findChild<QTableView*>(QStringLiteral("columnasFijas"));
    ASSERT_NE(fija, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_GE(donde.left(), 0);
    EXPECT_FALSE(fija->isVisible() && fija->geometry().intersects(donde));
  }
  Tecla(Qt::Key_Escape);
  ASSERT_TRUE(t.Active());
  EXPECT_NE(Celda(g, fila, "N"), "x");
  EXPECT_TRUE(g->findChild<QTableView*>(QStringLiteral("columnasFijas"))->isVisible());
}

// A refused value is kept for correction wholly selected, whatever closes
// its message: the next keys replace it, as on a cell not being edited.
TEST_F(Tecleo, ARefusedValueIsReplacedByTheNextKeysWhateverClosesItsMessage) {
  ASSERT_NO_FATAL_FAILURE(Nuevo(nullptr));
  ClicPestana(TPestana::NomAsg);
  TDBGrid* g = marco_->DBGridNomAsg;
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
  QApplication::processEvents();
  Escribir(QStringLiteral("LEN"));
  Tecla(Qt::Key_Return);
  Tecla(Qt::Key_Return);
  Escribir(QStringLiteral("Lengua"));
  Tecla(Qt::Key_Return);
  ASSERT_EQ(g->Modelo()->rowCount(), 1);
  const struct {
    const char* nombre;
    TCajas::Cierre cierre;
    const char* numero;
  } casos[] = {{"Enter", TCajas::Cierre::Enter, "7"},
               {"Esc", TCajas::Cierre::Esc, "8"},
               {"click", TCajas::Cierre::Clic, "9"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const std::size_t antes = cerrar_->textos.size();
    cerrar_->cierre = c.cierre;
    ClicCelda(g, 0, "N");
    Escribir(QStringLiteral("ab"));
    Tecla(Qt::Key_Return);
    cerrar_->cierre = TCajas::Cierre::Enter;
    ASSERT_EQ(cerrar_->textos.size(), antes + 1);
    QLineEdit* ed = EditorConFoco();
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->text(), QStringLiteral("ab"));
    EXPECT_EQ(ed->selectedText(), QStringLiteral("ab"));
    Escribir(QString::fromLatin1(c.numero));
    ASSERT_NE(EditorConFoco(), nullptr);
    EXPECT_EQ(EditorConFoco()->text(), QString::fromLatin1(c.numero));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(cerrar_->textos.size(), antes + 1);
    EXPECT_EQ(Celda(g, 0, "N"), c.numero);
    // Whatever was left refused is dropped before the next case.
    if (Celda(g, 0, "N") != c.numero) Tecla(Qt::Key_Escape);
  }
}

// Esc in the period grid takes back only the text being typed: a period's
// name written with Enter stays when Esc is pressed in the cell Enter led
// to, once to close its editor and once more.
TEST_F(Tecleo, EscInTheNextCellKeepsTextWrittenWithEnter) {
  std::string antes, despues, siguiente;
  bool abierto = false;
  ASSERT_NO_FATAL_FAILURE(Nuevo([&](TFormParaGen& d) {
    TDBGrid* g = d.DBGridHorat1;
    antes = Celda(g, 1, "TEXTO");
    ClicCelda(g, 1, "TEXTO");
    Escribir(QStringLiteral("Recreo"));
    Tecla(Qt::Key_Return);
    siguiente = g->CampoSeleccionado();
    Escribir(QStringLiteral("9"));
    Tecla(Qt::Key_Escape);
    Tecla(Qt::Key_Escape);
    despues = Celda(g, 1, "TEXTO");
    abierto = d.isVisible();
  }));
  EXPECT_NE(antes, "Recreo");
  EXPECT_NE(siguiente, "TEXTO");
  EXPECT_EQ(despues, "Recreo");
  EXPECT_TRUE(abierto);
}

// The small school of the walk.
struct TEntidadTecleada {
  const char* abrev;
  const char* nombre;
};
const TEntidadTecleada asignaturas[] = {
    {"LEN", "Lengua"},   {"MAT", "Matematicas"}, {"ING", "Ingles"}, {"HIS", "Historia"},
    {"BIO", "Biologia"}, {"FIS", "Fisica"},      {"EF", "Deporte"}, {"MUS", "Musica"}};
const TEntidadTecleada profesores[] = {{"P1", "Ana"},   {"P2", "Blas"}, {"P3", "Carmen"},
                                       {"P4", "David"}, {"P5", "Elena"}, {"P6", "Fermin"}};
const char* const grupos[] = {"1A", "1B", "2A"};
const char* const aulas[] = {"A1", "A2", "A3"};

// The ways a user leaves a subject line once its hours are typed.
enum class TSalida { Tab, Abajo, Enter, Pestana };
constexpr TSalida salidas[] = {TSalida::Tab, TSalida::Abajo, TSalida::Enter, TSalida::Pestana};
const char* NombreSalida(TSalida s) {
  switch (s) {
    case TSalida::Tab: return "Tab";
    case TSalida::Abajo: return "Abajo";
    case TSalida::Enter: return "Enter";
    case TSalida::Pestana: return "otra pestaña";
  }
  return "";
}
// The sessions a line of 2 or 3 hours gets when none are typed.
std::string SesionesEsperadas(const std::string& horas) { return horas == "2" ? "11" : "111"; }

// Typed from nothing with keys (and the clicks on tabs, the navigators'
// buttons and a preference cell): the subject names, teachers, groups and
// classrooms, a prohibited hour, then 24 subject lines, two of them one
// connection, each line costing no more than its characters, one key per
// column passed and two more (and the clicks away and back when it is left
// by another tab). Each line is left as users leave a row, Tab, Down, Enter
// or another tab, and gets its sessions however it is left: the checks find
// no error. Then generated, saved and opened again.
TEST_F(Tecleo, ASmallSchoolIsTypedFromTheKeyboard) {
  ASSERT_NO_FATAL_FAILURE(Nuevo(nullptr));
  // Subject names: into the empty grid, then Insert for each next one.
  ClicPestana(TPestana::NomAsg);
  TDBGrid* nombres = marco_->DBGridNomAsg;
  QTest::mouseClick(nombres->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
  bool primera = true;
  for (const auto& a : asignaturas) {
    if (!primera) Tecla(Qt::Key_Insert);
    primera = false;
    Escribir(QString::fromLatin1(a.abrev));
    Tecla(Qt::Key_Return);
    Tecla(Qt::Key_Return);
    Escribir(QString::fromLatin1(a.nombre));
    Tecla(Qt::Key_Return);
  }
  // Teachers, groups and classrooms through their forms: "+" then the fields.
  const struct {
    TPestana pestana;
    plat::TDBNavigator* navegador;
    Qt::Key alAbrev;  // from the number edit "+" focuses to the abbreviation
  } formularios[] = {
      {TPestana::Profes, marco_->wwDBNavigator1, Qt::Key_Tab},
      {TPestana::Grupos, marco_->wwDBNavigator2, Qt::Key_Backtab},
      {TPestana::Aulas, marco_->wwDBNavigator3, Qt::Key_Backtab},
  };
  std::vector<std::vector<std::pair<std::string, std::string>>> filas(3);
  std::string vetado;  // the teacher with the prohibited hour
  for (const auto& p : profesores) filas[0].emplace_back(p.abrev, p.nombre);
  for (const char* g : grupos) filas[1].emplace_back(g, "");
  for (const char* a : aulas) filas[2].emplace_back(a, "");
  for (std::size_t f = 0; f < 3; ++f) {
    SCOPED_TRACE(static_cast<int>(formularios[f].pestana));
    ClicPestana(formularios[f].pestana);
    for (const auto& [abrev, nombre] : filas[f]) {
      QToolButton* mas = formularios[f].navegador->Boton(plat::TBotonNavegador::nbInsert);
      ASSERT_TRUE(mas->isEnabled());
      ++acciones;
      QTest::mouseClick(mas, Qt::LeftButton);
      QApplication::processEvents();
      Tecla(formularios[f].alAbrev);
      Escribir(QString::fromStdString(abrev));
      if (!nombre.empty()) {
        Tecla(Qt::Key_Tab);
        Escribir(QString::fromStdString(nombre));
      }
      if (formularios[f].pestana == TPestana::Grupos) {
        // A group's level, course and letter: "1A" is ESO, 1, A.
        const std::pair<const char*, std::string> campos[] = {
            {"wwDBEditNivelGrup", "ESO"}, {"wwDBEditCursoGrup", abrev.substr(0, 1)},
            {"wwDBEditGrupoGrup", abrev.substr(1)}};
        for (const auto& [edicion, valor] : campos) {
          for (int i = 0; i < 12 && QApplication::focusWidget() &&
                          QApplication::focusWidget()->objectName() != QLatin1String(edicion);
               ++i)
            Tecla(Qt::Key_Tab);
          ASSERT_EQ(QApplication::focusWidget()->objectName().toStdString(), edicion);
          Escribir(QString::fromStdString(valor));
        }
      }
    }
    if (formularios[f].pestana == TPestana::Profes) {
      // The first teacher may not teach on Monday's first hour: an "X" in
      // the preferences window docked beside the form.
      for (auto boton : {plat::TBotonNavegador::nbFirst, plat::TBotonNavegador::nbNext}) {
        if (boton == plat::TBotonNavegador::nbNext &&
            AbrevActual() != "*")
          break;
        ++acciones;
        QTest::mouseClick(formularios[f].navegador->Boton(boton), Qt::LeftButton);
        QApplication::processEvents();
      }
      vetado = AbrevActual();
      TFormPref* pref = VentanaPref();
      ASSERT_NE(pref, nullptr);
      ASSERT_TRUE(pref->gridPrefProf->isVisible());
      ++acciones;
      QTest::mouseClick(pref->gridPrefProf, Qt::LeftButton, {}, pref->gridPrefProf->RectCelda(0, 0).center());
      QApplication::processEvents();
      Escribir(QStringLiteral("X"));
    }
  }
  // The lines: every group takes every subject; teachers and classrooms
  // by turns.
  ClicPestana(TPestana::Asig);
  TDBGrid* lineas = marco_->DBGridAsig;
  // Into the grid: with no line yet the first character typed starts one.
  if (lineas->Modelo()->rowCount() == 0) {
    ++acciones;
    QTest::mouseClick(lineas->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
    QApplication::processEvents();
  } else {
    ClicCelda(lineas, 0, "ASIG");
  }
  std::vector<std::string> esperadas;
  int peor = 0;
  int n = 0;
  for (const char* g : grupos)
    for (const auto& a : asignaturas) {
      const std::string prof = profesores[n % 6].abrev, aula = aulas[n % 3];
      const std::string horas = std::to_string(2 + n % 2);
      if (n > 0) {
        ASSERT_EQ(lineas->CampoSeleccionado(), "ASIG") << "línea " << n;
      }
      const int antes = acciones;
      const QString valores[] = {QString::fromLatin1(a.abrev), QString::fromLatin1(g),
                                 QString::fromStdString(prof), QString::fromStdString(aula)};
      int caracteres = 0;
      for (const QString& v : valores) {
        Escribir(v);
        caracteres += static_cast<int>(v.size());
        Tecla(Qt::Key_Tab);
      }
      // On to the hours: the activity, building and pupils are passed.
      int columnas = 4;
      while (lineas->CampoSeleccionado() != "NHORAS" && columnas < 12) {
        Tecla(Qt::Key_Tab);
        ++columnas;
      }
      Escribir(QString::fromStdString(horas));
      caracteres += static_cast<int>(horas.size());
      // The line is left as users leave a row, by turns: Tab on to the
      // sessions, Down at once, Enter then Down, or another tab and back.
      // The connected lines go on to their connection's cells.
      // The last one is left with Down, as a list is ended: the empty line
      // that starts is left untouched for another tab.
      const bool conectada = std::string(a.abrev) == "EF" && std::string(g) != "2A";
      const bool ultima = n + 1 == 24;
      const TSalida salida = conectada ? TSalida::Tab
                             : ultima  ? TSalida::Abajo
                                       : salidas[static_cast<std::size_t>(n) % 4];
      int vuelta = 0;  // the clicks to another tab and back
      if (salida == TSalida::Tab) {
        Tecla(Qt::Key_Tab);
        ++columnas;
      }
      if (conectada) {
        while (lineas->CampoSeleccionado() != "NCON" && columnas < 16) {
          Tecla(Qt::Key_Tab);
          ++columnas;
        }
        Escribir(QStringLiteral("1"));
        ++caracteres;
        // Both sessions of the line are connected.
        Tecla(Qt::Key_Tab);
        ++columnas;
        Escribir(QStringLiteral("11"));
        caracteres += 2;
      }
      if (salida == TSalida::Enter) Tecla(Qt::Key_Return);
      if (salida == TSalida::Pestana) {
        // Away to the comments and back; the click on the last row and Down
        // start the next line.
        ClicPestana(TPestana::Coment);
        ClicPestana(TPestana::Asig);
        vuelta = 2;
        if (!ultima) {
          ClicCelda(lineas, lineas->Modelo()->rowCount() - 1, "ASIG");
          ++vuelta;
        }
      }
      if (!ultima || salida == TSalida::Abajo) Tecla(Qt::Key_Down);
      const int gastadas = acciones - antes;
      std::printf("línea %2d (%s %s %s %s %s), dejada con %s: %d pulsaciones, %d caracteres, %d columnas\n",
                  n + 1, a.abrev, g, prof.c_str(), aula.c_str(), horas.c_str(),
                  NombreSalida(salida), gastadas, caracteres, columnas);
      EXPECT_LE(gastadas, caracteres + columnas + 2 + vuelta) << "línea " << n;
      peor = std::max(peor, gastadas - caracteres - columnas - vuelta);
      esperadas.push_back(std::string(a.abrev) + "|" + g + "|" + prof + "|" + aula + "|" + horas +
                          "|" + SesionesEsperadas(horas));
      ++n;
    }
  // The comments tab: the lines are stored and checked; every error is
  // printed with the line it names.
  ClicPestana(TPestana::Coment);
  plat::dbase::TTable& errores = dm_->TablaErrores;
  std::set<long> conError;
  for (errores.First(); !errores.Eof(); errores.Next()) {
    const long linea = errores.FieldByName("LINEA").AsInteger();
    const std::string tabla = QString::fromStdString(errores.FieldByName("TABLA").AsString())
                                  .trimmed()
                                  .toStdString();
    std::printf("error (%s, línea %ld): %s\n", tabla.c_str(), linea + 1,
                plat::Win1252AUtf8(errores.FieldByName("TEXTO").AsString()).c_str());
    if (tabla == "ASIG" && linea >= 0) conError.insert(linea);
  }
  std::printf("líneas con error: %zu de %d\n", conError.size(), n);
  std::printf("teclas de más por línea, como mucho: %d\n", peor);
  EXPECT_TRUE(conError.empty());
  EXPECT_TRUE(errores.IsEmpty());
  // What the model holds, line by line.
  const auto lineasGuardadas = [] {
    plat::dbase::TTable& t = DataMod->TablaAsig;
    std::vector<std::string> guardadas;
    for (t.First(); !t.Eof(); t.Next()) {
      auto campo = [&](const char* c) {
        return QString::fromStdString(plat::Win1252AUtf8(t.FieldByName(c).AsString()))
            .trimmed()
            .toStdString();
      };
      if (campo("ASIG") == "." || campo("ASIG").empty()) continue;
      guardadas.push_back(campo("ASIG") + "|" + campo("GRUP") + "|" + campo("PROF") + "|" +
                          campo("AULA0") + "|" + campo("NHORAS") + "|" + campo("SESI"));
    }
    std::sort(guardadas.begin(), guardadas.end());
    return guardadas;
  };
  std::sort(esperadas.begin(), esperadas.end());
  EXPECT_EQ(lineasGuardadas(), esperadas);
  EXPECT_EQ(DataMod->TablaProf.RecordCount(), 6);
  EXPECT_EQ(DataMod->TablaGrup.RecordCount(), 3);
  EXPECT_EQ(DataMod->TablaAula.RecordCount(), 3);
  EXPECT_EQ(DataMod->TablaNomAsg.RecordCount(), 8);

  // Generar › Poner › Todas: every session of the typed school is placed.
  QAction* poner = v_->Item("MPonerTodas");
  ASSERT_NE(poner, nullptr);
  ASSERT_TRUE(poner->isEnabled());
  bool abierta = false;
  CuandoHaya([] { return FormGenerar && FormGenerar->isVisible(); },
             [&] {
               abierta = true;
               QTest::mouseClick(FormGenerar->BGenerar, Qt::LeftButton);
               if (FormGenerar) QTest::mouseClick(FormGenerar->BSalir, Qt::LeftButton);
             });
  poner->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(abierta);
  int32_t sesiones = 0, colocadas = 0;
  for (int32_t x = 0; x <= UltimaSesion; ++x) {
    if (Sesiones[x].Linea < 0 || Sesiones[x].Linea >= MaxLineas) continue;
    ++sesiones;
    colocadas += Sesiones[x].Posicion >= 0;
  }
  EXPECT_GT(sesiones, 0);
  EXPECT_EQ(colocadas, sesiones);
  // The prohibited hour is kept free, the connected lines go together.
  const int32_t p6 = BuscarEntidad(Profes, vetado.c_str(), -1);
  ASSERT_GE(p6, 0);
  EXPECT_EQ(Profes[p6].Marcas[0], 'x');
  std::map<int32_t, std::vector<int32_t>> conectadas;
  for (int32_t x = 0; x <= UltimaSesion; ++x) {
    if (Sesiones[x].Linea < 0 || Sesiones[x].Linea >= MaxLineas) continue;
    if (Sesiones[x].Prof == p6) {
      EXPECT_NE(Sesiones[x].Posicion, 0) << "sesión " << x;
    }
    if (Sesiones[x].NCon == 1) conectadas[Sesiones[x].Linea].push_back(Sesiones[x].Posicion);
  }
  ASSERT_EQ(conectadas.size(), 2u);
  for (auto& [linea, posiciones] : conectadas) std::sort(posiciones.begin(), posiciones.end());
  EXPECT_EQ(conectadas.begin()->second, conectadas.rbegin()->second);

  // Saved under a name of the user's, then opened again: the same lines.
  ASSERT_NO_FATAL_FAILURE(SalvarYAbrir("tecleado.dat"));
  EXPECT_EQ(lineasGuardadas(), esperadas);
  EXPECT_EQ(DataMod->TablaProf.RecordCount(), 6);
}


// The lines of the subject-line table as stored: subject, group, teacher,
// first classroom, hours and sessions.
std::vector<std::string> LineasDeLaTabla() {
  plat::dbase::TTable& t = DataMod->TablaAsig;
  std::vector<std::string> r;
  for (t.First(); !t.Eof(); t.Next()) {
    auto campo = [&](const char* c) {
      return QString::fromStdString(plat::Win1252AUtf8(t.FieldByName(c).AsString()))
          .trimmed()
          .toStdString();
    };
    r.push_back(campo("ASIG") + "|" + campo("GRUP") + "|" + campo("PROF") + "|" +
                campo("AULA0") + "|" + campo("NHORAS") + "|" + campo("SESI"));
  }
  return r;
}

// A tiny school whose lines are typed with Enter alone: Enter passes every
// cell, the numbers' ones included, and at the end of a line writes it with
// its default sessions and starts the next one in its subject. No line is
// left without sessions, and the untouched line Enter started last is
// given up when the tab is left.
TEST_F(Tecleo, LinesTypedWithEnterAloneAllGetTheirSessions) {
  ASSERT_NO_FATAL_FAILURE(Nuevo(nullptr));
  ASSERT_NO_FATAL_FAILURE(EntidadesMinimas());
  TDBGrid* lineas = PrimeraLinea();
  const struct {
    const char* asig;
    const char* prof;
    const char* horas;
  } tecleadas[] = {{"MAT", "P1", "2"}, {"LEN", "P2", "3"}, {"MAT", "P2", "1"}};
  std::vector<std::string> esperadas;
  for (const auto& l : tecleadas) {
    SCOPED_TRACE(std::string(l.asig) + " " + l.prof);
    // In an empty grid the first character starts the line.
    if (lineas->Modelo()->rowCount() > 0) {
      ASSERT_EQ(lineas->CampoSeleccionado(), "ASIG");
    }
    Escribir(QString::fromLatin1(l.asig));
    const int fila = lineas->currentIndex().row();
    ASSERT_GE(fila, 0);
    Tecla(Qt::Key_Return);
    for (const char* v : {"1A", l.prof, "A1"}) {
      Escribir(QString::fromLatin1(v));
      Tecla(Qt::Key_Return);
    }
    // Enter passes the activity, the building and the pupils to the hours.
    for (int i = 0; i < 12 && lineas->CampoSeleccionado() != "NHORAS"; ++i) Tecla(Qt::Key_Return);
    ASSERT_EQ(lineas->CampoSeleccionado(), "NHORAS");
    Escribir(QString::fromLatin1(l.horas));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(lineas->CampoSeleccionado(), "SESI");
    // On to the end of the line: the next line starts in its subject.
    for (int i = 0; i < 20 && lineas->currentIndex().row() == fila; ++i) Tecla(Qt::Key_Return);
    ASSERT_EQ(lineas->currentIndex().row(), fila + 1);
    EXPECT_EQ(lineas->CampoSeleccionado(), "ASIG");
    // Written as Down writes it, sessions included.
    EXPECT_EQ(Celda(lineas, fila, "SESI"), std::string(std::atoi(l.horas), '1'));
    esperadas.push_back(std::string(l.asig) + "|1A|" + l.prof + "|A1|" + l.horas + "|" +
                        std::string(std::atoi(l.horas), '1'));
  }
  ClicPestana(TPestana::Coment);
  std::vector<std::string> guardadas = LineasDeLaTabla();
  std::sort(guardadas.begin(), guardadas.end());
  std::sort(esperadas.begin(), esperadas.end());
  EXPECT_EQ(guardadas, esperadas);
  for (int32_t i = 0; i < NumLineas; ++i)
    if (LineasAsig[i].Id != NINGUNO) {
      EXPECT_NE(LineasAsig[i].Sesi[0], '\0') << "line " << i << " has no sessions";
    }
  EXPECT_TRUE(dm_->TablaErrores.IsEmpty());
}

// An inserted line nobody typed into is given up whatever key leaves it:
// no line without subject is stored, on an empty grid or beside a line.
TEST_F(Tecleo, AnInsertedLineNobodyTypedIntoIsGivenUp) {
  ASSERT_NO_FATAL_FAILURE(Nuevo(nullptr));
  ASSERT_NO_FATAL_FAILURE(EntidadesMinimas());
  ClicPestana(TPestana::Asig);
  TDBGrid* lineas = marco_->DBGridAsig;
  const struct {
    const char* nombre;
    std::function<void()> salir;
  } salidas[] = {
      {"Esc, Esc, Enter", [] {
         Tecla(Qt::Key_Escape);
         Tecla(Qt::Key_Escape);
         Tecla(Qt::Key_Return);
       }},
      {"Insert again", [] { Tecla(Qt::Key_Insert); }},
      {"Down", [] { Tecla(Qt::Key_Down); }},
      {"Up", [] { Tecla(Qt::Key_Up); }},
      {"another tab", [this] { ClicPestana(TPestana::Coment); }},
  };
  // What the grid holds once the tab is left and shown again.
  const auto filas = [&] {
    ClicPestana(TPestana::Coment);
    ClicPestana(TPestana::Asig);
    std::vector<std::string> r;
    for (int f = 0; f < lineas->Modelo()->rowCount(); ++f) r.push_back(Celda(lineas, f, "ASIG"));
    return r;
  };
  const auto entrar = [&] {
    if (lineas->Modelo()->rowCount() == 0)
      QTest::mouseClick(lineas->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
    else
      ClicCelda(lineas, 0, "NHORAS");
    QApplication::processEvents();
  };
  for (const bool vacia : {true, false}) {
    for (const auto& s : salidas) {
      SCOPED_TRACE(std::string(vacia ? "empty grid, " : "beside a line, ") + s.nombre);
      const std::vector<std::string> antes = filas();
      entrar();
      Tecla(Qt::Key_Insert);
      s.salir();
      EXPECT_EQ(filas(), antes);
    }
    // Typed into, the line stays: the subject typed after Insert is that of
    // one line, and no empty line stands beside it.
    SCOPED_TRACE(vacia ? "empty grid, typed" : "beside a line, typed");
    const std::vector<std::string> antes = filas();
    entrar();
    Tecla(Qt::Key_Insert);
    if (vacia) {
      Escribir(QStringLiteral("MAT"));
    } else {
      for (int i = 0; i < 12 && lineas->CampoSeleccionado() != "ASIG"; ++i)
        Tecla(Qt::Key_Backtab);
      ASSERT_EQ(lineas->CampoSeleccionado(), "ASIG");
      Escribir(QStringLiteral("LEN"));
    }
    Tecla(Qt::Key_Return);
    std::vector<std::string> despues = filas();
    std::vector<std::string> esperadas = antes;
    esperadas.push_back(vacia ? "MAT" : "LEN");
    std::sort(despues.begin(), despues.end());
    std::sort(esperadas.begin(), esperadas.end());
    EXPECT_EQ(despues, esperadas);
  }
}

}  // namespace

}  // namespace prueba_tecleo_recorrido
