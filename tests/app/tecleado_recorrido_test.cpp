// What is being typed in the data frame when the user turns to a command
// that reads or writes the data: the command takes it first, and a value
// the table refuses is said, kept for correction, and stops the command.
// Walked with real clicks and keys in the real window on the sample school.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTest>

#include <fstream>
#include <iterator>
#include <string>

#include "generator/Choques.h"
#include "generator/qt/generar.h"
#include "hosting/Marcos.h"
#include "model/K.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/Dialogos.h"
#include "platform/qt/RejillaDibujo.h"
#include "platform/qt/RejillaDB.h"
#include "platform/text/Texto.h"
#include "storage/Archivo.h"
#include "tests/Esperas.h"
#include "tests/app/RecorridoEjemplo.h"
#include "tests/Puesto.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_tecleado_recorrido {

namespace {

namespace fs = std::filesystem;
using plat::TDBGrid;

std::string Contenido(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::string Recortado(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class Tecleado : public TRecorridoEjemplo {
 protected:
  Tecleado() : TRecorridoEjemplo("test_tecleado_recorrido") {}

  // A click on "Archivos" in the menu bar, then the item's accelerator key
  // in the menu that opens.
  void Archivos(Qt::Key tecla) {
    QMenuBar* barra = v_->MenuActual();
    ASSERT_NE(barra, nullptr);
    QAction* archivos = nullptr;
    for (QAction* a : barra->actions())
      if (a->objectName() == QStringLiteral("MArchivos") ||
          a->text() == QStringLiteral("&Archivos"))
        archivos = a;
    ASSERT_NE(archivos, nullptr);
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(archivos).center());
    QApplication::processEvents();
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, tecla);
    QApplication::processEvents();
  }
  // Types `texto` over the cell of `campo` in the current row of `g`.
  static void Teclear(TDBGrid* g, const char* campo, const char* texto) {
    const QModelIndex i = g->Modelo()->index(g->currentIndex().row(), g->ColumnaDeCampo(campo));
    g->setFocus();
    g->setCurrentIndex(i);
    QTest::keyClick(g, Qt::Key_F2);
    QLineEdit* ed = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(ed, nullptr);
    QTest::keyClick(ed, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(ed, QString::fromUtf8(texto));
  }
  // What the cell editor of the pupils column shows, as the user sees it.
  std::string EnLaCelda() const {
    for (QLineEdit* e : marco_->DBGridAsig->viewport()->findChildren<QLineEdit*>())
      if (e->isVisible()) return e->text().toStdString();
    return "(no editor open)";
  }
  bool Dijo(const std::string& parte) const {
    for (const auto& m : ui_.mensajes)
      if (plat::Win1252AUtf8(m.texto).find(parte) != std::string::npos) return true;
    return false;
  }
};

TEST_F(Tecleado, AnEmailTypedAndNotLeftIsSavedByArchivosSalvar) {
  ClicPestana(TPestana::Profes);
  ASSERT_EQ(marco_->PageControl->currentIndex(), static_cast<int>(TPestana::Profes));
  TTable& t = DataMod->TablaProf;
  const std::string abrev = Recortado(t.FieldByName("ABREV").AsString());
  ASSERT_FALSE(abrev.empty());
  const std::string correo = "tutora.nueva@ies-ejemplo.es";
  ASSERT_EQ(Contenido(archivo_).find(correo), std::string::npos);

  QTest::mouseClick(marco_->wwDBEditemailProf, Qt::LeftButton);
  ASSERT_EQ(QApplication::focusWidget(), marco_->wwDBEditemailProf);
  QTest::keyClick(marco_->wwDBEditemailProf, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(marco_->wwDBEditemailProf, QString::fromStdString(correo));
  ASSERT_NO_FATAL_FAILURE(Archivos(Qt::Key_S));

  // No record was left: the address still reached the model and the file.
  int32_t k = -1;
  for (int32_t i = 0; i < NumProfes; ++i)
    if (Profes[i].Id != NINGUNO && std::string(Profes[i].Abrev) == abrev) k = i;
  ASSERT_GE(k, 0);
  EXPECT_EQ(std::string(Profes[k].Email), correo);
  EXPECT_NE(Contenido(archivo_).find(correo), std::string::npos);
  EXPECT_EQ(DatosModificados, 0);
  // The edit box still shows it and the teacher is where the user left it.
  EXPECT_EQ(marco_->wwDBEditemailProf->text().toStdString(), correo);
  EXPECT_EQ(Recortado(t.FieldByName("ABREV").AsString()), abrev);
}

TEST_F(Tecleado, ARefusedValueIsSaidKeptAndStopsTheTabChangeAndTheCommands) {
  ClicPestana(TPestana::Asig);
  ASSERT_EQ(marco_->PageControl->currentIndex(), static_cast<int>(TPestana::Asig));
  TDBGrid* g = marco_->DBGridAsig;
  ASSERT_GT(g->Modelo()->rowCount(), 0);
  g->setCurrentIndex(g->Modelo()->index(0, g->ColumnaDeCampo("ASIG")));
  TTable& asig = DataMod->TablaAsig;
  const std::string linea = Recortado(asig.FieldByName("N").AsString());
  const long id = asig.FieldByName("ID").AsInteger();
  ASSERT_GE(id, 0);
  ASSERT_LT(id, MaxLineas);
  const std::string antes = Contenido(archivo_);
  // Four pupils' digits pass the key filter; the field holds at most three.
  ASSERT_NO_FATAL_FAILURE(Teclear(g, "NALUM", "1234"));

  ui_.mensajes.clear();
  ASSERT_NO_FATAL_FAILURE(ClicPestana(TPestana::Profes));
  EXPECT_TRUE(Dijo("Alum")) << (ui_.mensajes.empty() ? "" : ui_.mensajes.back().texto);
  EXPECT_EQ(marco_->PageControl->currentIndex(), static_cast<int>(TPestana::Asig));
  EXPECT_EQ(EnLaCelda(), "1234");
  EXPECT_EQ(Recortado(asig.FieldByName("N").AsString()), linea);

  // Every command that would read the data says so and does nothing else.
  struct Caso {
    const char* que;
    std::function<void()> hacer;
  };
  int dialogosSalvar = 0;
  const TPuesto dialogoSalvar(plat::HookSalvarArchivo, [&](const QString&, const QString&) {
    ++dialogosSalvar;
    return QString();
  });
  const Caso casos[] = {
      {"Archivos > Salvar horario", [this] { ASSERT_NO_FATAL_FAILURE(Archivos(Qt::Key_S)); }},
      {"Archivos > Salvar horario como", [this] { ASSERT_NO_FATAL_FAILURE(Archivos(Qt::Key_C)); }},
      {"Exportar", [this] { v_->Item("MExportar")->trigger(); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    ui_.mensajes.clear();
    c.hacer();
    EXPECT_TRUE(Dijo("Alum"));
    EXPECT_TRUE(Contenido(archivo_) == antes) << "the timetable file was written";
    EXPECT_EQ(EnLaCelda(), "1234");
  }
  EXPECT_EQ(dialogosSalvar, 0);
  EXPECT_FALSE(fs::exists(prog_.ruta() / "Export"));

  // Corrected in the editor it stayed in, the value goes through and the
  // tab changes.
  QLineEdit* editor = nullptr;
  for (QLineEdit* e : g->viewport()->findChildren<QLineEdit*>())
    if (e->isVisible()) editor = e;
  ASSERT_NE(editor, nullptr);
  QTest::mouseClick(editor, Qt::LeftButton);
  // Ctrl+A is the generation wizard's key once the data are sound: the
  // text is selected with Home and Shift+End.
  QTest::keyClick(editor, Qt::Key_Home);
  QTest::keyClick(editor, Qt::Key_End, Qt::ShiftModifier);
  QTest::keyClicks(editor, QStringLiteral("23"));
  ui_.mensajes.clear();
  ASSERT_NO_FATAL_FAILURE(ClicPestana(TPestana::Profes));
  EXPECT_FALSE(Dijo("Alum"));
  EXPECT_EQ(marco_->PageControl->currentIndex(), static_cast<int>(TPestana::Profes));
  EXPECT_EQ(LineasAsig[id].NAlum, 23);
}

}  // namespace

namespace {

// The cell editors open in a data grid, whatever their kind.
int EditoresAbiertos(TDBGrid* g) {
  int n = 0;
  for (QWidget* w : g->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    n += w->isVisible();
  return n;
}

}  // namespace

// An editor opens where the user asks, and only there: not on the cell the
// program parks the cursor on when the tab is shown, nor on the next line
// after one is suppressed; a click or a key opens one.
TEST_F(Tecleado, AnEditorOpensOnlyWhereTheUserAsks) {
  ClicPestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  ASSERT_EQ(marco_->GrillaActual, g);
  QApplication::setActiveWindow(v_.get());
  g->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(EditoresAbiertos(g), 0) << "on " << g->CampoSeleccionado();

  // Another tab and back: the cursor is parked, nothing is being edited.
  ClicPestana(TPestana::Profes);
  ClicPestana(TPestana::Asig);
  EXPECT_EQ(EditoresAbiertos(g), 0) << "on " << g->CampoSeleccionado();

  // A click on the hours of the second line edits them.
  const QModelIndex horas = g->Modelo()->index(1, g->ColumnaDeCampo("NHORAS"));
  g->scrollTo(horas);
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(horas).center());
  QApplication::processEvents();
  EXPECT_EQ(EditoresAbiertos(g), 1);
  const int filas = g->Modelo()->rowCount();

  // Ctrl+S takes the line away; the line now under the cursor is not being
  // edited.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
  QApplication::processEvents();
  ASSERT_EQ(g->Modelo()->rowCount(), filas - 1);
  EXPECT_EQ(EditoresAbiertos(g), 0) << "on " << g->CampoSeleccionado();
  // A key typed there edits it: the user asked.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
  QApplication::processEvents();
  EXPECT_EQ(EditoresAbiertos(g), 1);
  EXPECT_EQ(EnLaCelda(), "5");
}

// Ctrl+U in a cell being edited is the find command: what the cell holds
// stays. (Under X11's key scheme the line edit claims Ctrl+U for itself; the
// offscreen platform's scheme does not, so the fault shows with xcb.)
TEST_F(Tecleado, CtrlUInACellBeingEditedLeavesItsText) {
  ClicPestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  QApplication::setActiveWindow(v_.get());
  const QModelIndex horas = g->Modelo()->index(0, g->ColumnaDeCampo("NHORAS"));
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(horas).center());
  QApplication::processEvents();
  QLineEdit* ed = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(ed, nullptr);
  QTest::keyClicks(ed, QStringLiteral("4"));
  ASSERT_EQ(ed->text(), QStringLiteral("4"));
  QTest::keyClick(ed, Qt::Key_U, Qt::ControlModifier);
  QApplication::processEvents();
  // Still in its editor, or written to the cell when the find window took
  // the keyboard.
  const std::string visto = EnLaCelda() != "(no editor open)"
                                ? EnLaCelda()
                                : Recortado(g->Modelo()->Texto(0, "NHORAS"));
  EXPECT_EQ(visto, "4");
  EXPECT_TRUE(FormBuscar && FormBuscar->isVisible());
}

// A generation started while a line is being typed: leaving the generation
// window puts the keyboard in the timetable just made, whose cursor the
// arrow keys then move; no data grid takes them nor opens an editor.
TEST_F(Tecleado, LeavingTheGenerationWindowPutsTheKeyboardInTheTimetable) {
  ClicPestana(TPestana::Asig);
  // The user is in the lines, on a line's hours.
  TDBGrid* g = marco_->DBGridAsig;
  const QModelIndex horas = g->Modelo()->index(0, g->ColumnaDeCampo("NHORAS"));
  g->scrollTo(horas);
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(horas).center());
  QApplication::processEvents();
  ASSERT_TRUE(marco_->isAncestorOf(QApplication::focusWidget()));
  bool abierta = false;
  CuandoHaya([] { return FormGenerar && FormGenerar->isVisible(); }, [&] {
    abierta = true;
    QTest::mouseClick(FormGenerar->BGenerar, Qt::LeftButton);
    if (FormGenerar) QTest::mouseClick(FormGenerar->BSalir, Qt::LeftButton);
  });
  v_->Item("MPonerTodas")->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(abierta);
  EXPECT_EQ(ComprobarSinChoques(), 0);
  int32_t colocadas = 0;
  for (int32_t s = 0; s <= UltimaSesion; ++s) colocadas += Sesiones[s].Posicion >= 0;
  EXPECT_GT(colocadas, 0);

  TMarcoSolucBase* horario = ListaMarcoSoluc[0];
  ASSERT_NE(horario, nullptr);
  // The main window's own keyboard holder: the one it gives the keys to.
  QWidget* foco = v_->focusWidget();
  ASSERT_NE(foco, nullptr);
  auto* rejilla = dynamic_cast<plat::RejillaDibujo*>(foco);
  ASSERT_NE(rejilla, nullptr) << foco->metaObject()->className() << " "
                              << foco->objectName().toStdString();
  EXPECT_TRUE(horario->isAncestorOf(rejilla));
  EXPECT_FALSE(v_->Boton("SpeedButtonQuitar")->isHidden()) << "the timetable's tool bar";

  const int columna = rejilla->Col();
  QTest::keyClick(rejilla, columna > 1 ? Qt::Key_Left : Qt::Key_Right);
  QApplication::processEvents();
  EXPECT_NE(rejilla->Col(), columna);
  EXPECT_EQ(v_->focusWidget(), rejilla);
  // No cell editor of the data frame opened on the way.
  for (QWidget* w : marco_->findChildren<QWidget*>())
    if (w->isVisible() && (qobject_cast<QLineEdit*>(w) || w->inherits("QAbstractSpinBox")) &&
        w->parentWidget() && w->parentWidget()->objectName() == QLatin1String("qt_scrollarea_viewport"))
      ADD_FAILURE() << "an editor is open in the data frame: " << w->metaObject()->className();
}

}  // namespace prueba_tecleado_recorrido
