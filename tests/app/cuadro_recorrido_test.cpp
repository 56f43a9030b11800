// The Pr/Gr/As matrix and the find window as a user works them through the
// real main window: the sample school opened, the matrix's option on, its
// tab picked, cells clicked, "Otra Asig.", "Nueva Asig." with a subject
// typed into the panel, a line dragged to another cell, Editar › Copiar and
// Pegar on the matrix, the tab left; then Editar › Buscar on the subject
// lines with its search, its end of list, its replacements and its close.
// On the solved sample, a line deleted and another dragged to a free
// teacher's row, then the timetable clicked: the moved line's lessons stay.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/ServiciosPrograma.h"
#include "dataentry/Datos.h"
#include "dialogs/BuscarQt.h"
#include "generator/Choques.h"
#include "generator/Modos.h"
#include "hosting/Marcos.h"
#include "model/K.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/RejillaDB.h"
#include "platform/qt/TablaCeldas.h"
#include "platform/ui/UiSinPantalla.h"
#include "shell/Main.h"
#include "storage/ComandosArchivo.h"
#include "solutions/Quitadas.h"
#include "solutions/soluc.h"
#include "storage/modulo.h"
#include "tests/Esperas.h"
#include "tests/MarcasProhibidas.h"
#include "tests/ProfesorLibre.h"
#include "tests/TempDir.h"
#include "tests/app/RecorridoEjemplo.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_cuadro_recorrido {

namespace fs = std::filesystem;
using plat::TDBGrid;

namespace {

int LineasEnUso() {
  int c = 0;
  for (int i = 0; i < MaxLineas; ++i) c += LineasAsig[i].Id != NINGUNO;
  return c;
}

class CuadroRecorrido : public TRecorridoEjemplo {
 protected:
  CuadroRecorrido() : TRecorridoEjemplo("test_cuadro_recorrido") {}
  void TearDown() override {
    TRecorridoEjemplo::TearDown();
    UsarPrGrAs = 0;
  }
  void Pestana(TPestana p) {
    QTabBar* barra = marco_->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(static_cast<int>(p)).center());
    QApplication::processEvents();
  }
  bool Activa(const char* item) const { return v_->Item(item)->isEnabled(); }
  void Menu(const char* item) {
    ASSERT_TRUE(Activa(item)) << item;
    v_->Item(item)->trigger();
    QApplication::processEvents();
  }
  // The matrix's option, as the general parameters leave it.
  void ConMatriz() {
    UsarPrGrAs = 1;
    marco_->PageControl->setTabVisible(static_cast<int>(TPestana::PGA), true);
    Pestana(TPestana::PGA);
  }
  plat::TTablaCeldas* T() const { return marco_->OvcTablePGA; }
  QPoint Punto(int fila, int columna) const {
    T()->SetLeftCol(std::max(1, columna));
    T()->SetTopRow(std::max(1, fila));
    const plat::TRect r = T()->CellRect(columna, fila);
    return {(r.Left + r.Right) / 2 - 4, (r.Top + r.Bottom) / 2};
  }
  void Clic(int fila, int columna) {
    QTest::mouseClick(T()->viewport(), Qt::LeftButton, {}, Punto(fila, columna));
    QApplication::processEvents();
  }
  // A cell of the teachers x groups matrix whose row and column entities
  // have no line; false when none.
  bool CeldaVacia(int& fila, int& columna, int evitarFila = -1) const {
    for (int f = 1; f < T()->Filas() && f < 12; ++f)
      for (int c = 1; c < T()->Columnas() && c < 8; ++c)
        if (f != evitarFila && marco_->AsigDeCelda(f, c) == NINGUNO &&
            marco_->CuadroPGA.LineasDeCelda(f, c) == 0) {
          fila = f;
          columna = c;
          return true;
        }
    return false;
  }
  // The panel's controls leave the focus as a user's Tab does.
  void Escribir(QWidget* w, const QString& texto) {
    w->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
    QTest::keyClicks(w, texto);
    marco_->EdSesicon->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }
};

// The solved sample, its timetable open beside the data frame.
class RecorridoResuelto : public CuadroRecorrido {
 protected:
  RecorridoResuelto() { resuelto_ = true; }

 public:
  // The line of cell (f, c) moved to row f2 of its column.
  void Arrastrar(int f, int c, int f2) {
    Clic(f, c);
    QTest::mousePress(T()->viewport(), Qt::LeftButton, {}, Punto(f, c));
    QTest::mouseRelease(T()->viewport(), Qt::LeftButton, {}, Punto(f2, c));
    QApplication::processEvents();
  }
  void CortarYPegar(int f, int c, int f2) {
    Clic(f, c);
    Menu("MCortar");
    Clic(f2, c);
    Menu("MPegar");
  }
};

// Each line's placed starts, sorted.
std::map<int32_t, std::vector<int32_t>> InicioPorLinea() {
  std::map<int32_t, std::vector<int32_t>> r;
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea >= 0 && Sesiones[s].Linea < MaxLineas && Sesiones[s].Posicion >= 0)
      r[Sesiones[s].Linea].push_back(Sesiones[s].Posicion);
  for (auto& [l, v] : r) std::sort(v.begin(), v.end());
  return r;
}

// A placed line shown alone in its cell, with no connection.
bool Movible(TMarcoDatos& m, int f, int c) {
  const int32_t k = m.AsigDeCelda(f, c);
  if (k == NINGUNO || m.CuadroPGA.LineasDeCelda(f, c) != 1) return false;
  const TLineaAsig& l = LineasAsig[k];
  if (l.NCon != NINGUNO || l.NConFlex != NINGUNO || l.Prof[0] == '*') return false;
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea == k && Sesiones[s].Posicion >= 0) return true;
  return false;
}

}  // namespace

TEST_F(CuadroRecorrido, ProfesoresPorGruposEnLaMatriz) {
  ConMatriz();
  ASSERT_EQ(marco_->PestanaActual, TPestana::PGA);
  EXPECT_TRUE(T()->isVisible());
  EXPECT_TRUE(marco_->Panel5->isEnabled());
  EXPECT_TRUE(marco_->BProfFilas->isChecked());
  EXPECT_TRUE(marco_->BGrupColum->isChecked());
  EXPECT_FALSE(marco_->LLimitePGA->isVisible());
  // One row per teacher, one column per group, as their tabs list them.
  ASSERT_EQ(T()->Filas(), ListaProfPGA.Cuenta() + 1);
  ASSERT_EQ(T()->Columnas(), ListaGrupPGA.Cuenta() + 1);
  EXPECT_EQ(T()->Texto(1, 0), ListaProfPGA.entradas[0].abrev);
  EXPECT_EQ(T()->Texto(0, 1), ListaGrupPGA.entradas[0].abrev);
  // Every line with a teacher and a group shows its subject where they
  // meet (the highest line of the cell).
  int vistas = 0;
  for (int32_t i = 0; i < NumLineas; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (l.Id == NINGUNO || l.IdProf < 0 || l.IdProf >= MaxProfes || l.IdGrupo < 0 ||
        l.IdGrupo >= MaxGrupos || l.IdAsig < 0 || l.IdAsig >= MaxNomAsig)
      continue;
    int f = 0, c = 0;
    for (int k = 0; k < ListaProfPGA.Cuenta(); ++k)
      if (ListaProfPGA.entradas[static_cast<std::size_t>(k)].id == l.IdProf) f = k + 1;
    for (int k = 0; k < ListaGrupPGA.Cuenta(); ++k)
      if (ListaGrupPGA.entradas[static_cast<std::size_t>(k)].id == l.IdGrupo) c = k + 1;
    ASSERT_GT(f, 0);
    ASSERT_GT(c, 0);
    EXPECT_GE(marco_->AsigDeCelda(f, c), i);
    if (marco_->AsigDeCelda(f, c) == i) {
      EXPECT_EQ(T()->Texto(f, c), plat::TextoCampo(NomAsig[l.IdAsig].Abrev));
      ++vistas;
    }
  }
  EXPECT_GT(vistas, 10);
  // The groups button in the rows while groups are the columns: refused.
  QTest::mouseClick(marco_->BGrupFilas, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(marco_->BProfFilas->isChecked());
  EXPECT_EQ(T()->Filas(), ListaProfPGA.Cuenta() + 1);
  // Subjects in the rows: the teacher shows in the cells.
  QTest::mouseClick(marco_->BAsigFilas, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(marco_->BAsigFilas->isChecked());
  EXPECT_EQ(T()->Filas(), ListaAsigPGA.Cuenta() + 1);
  EXPECT_FALSE(marco_->wwDBLookupComboDlgAsig2->isEnabled());
  EXPECT_TRUE(marco_->wwDBLookupComboDlgProf2->isEnabled());
  // Shown again, the tab starts from teachers and groups.
  Pestana(TPestana::Asig);
  Pestana(TPestana::PGA);
  EXPECT_TRUE(marco_->BProfFilas->isChecked());
  EXPECT_EQ(T()->Filas(), ListaProfPGA.Cuenta() + 1);
}

TEST_F(CuadroRecorrido, ClicOtraNuevaArrastreCopiarYPegar) {
  ConMatriz();
  // A filled cell clicked: the panel shows its line, cut and copy wait.
  int f = 0, c = 0;
  for (int x = 1; x < T()->Filas() && !f; ++x)
    for (int y = 1; y < T()->Columnas() && y < 8 && !f; ++y)
      if (marco_->AsigDeCelda(x, y) != NINGUNO && marco_->CuadroPGA.LineasDeCelda(x, y) == 1) {
        f = x;
        c = y;
      }
  ASSERT_GT(f, 0);
  Clic(f, c);
  const int32_t linea = marco_->AsigDeCelda(f, c);
  EXPECT_EQ(T()->FilaActiva(), f);
  EXPECT_EQ(T()->ColumnaActiva(), c);
  EXPECT_EQ(marco_->wwDBLookupComboDlgAsig2->Texto(), plat::TextoCampo(LineasAsig[linea].Asig));
  EXPECT_EQ(marco_->wwDBLookupComboDlgProf2->Texto(), plat::TextoCampo(LineasAsig[linea].Prof));
  EXPECT_EQ(marco_->EdNHoras->text().toStdString(), plat::TextoCampo(LineasAsig[linea].NHoras));
  EXPECT_TRUE(Activa("MCortar"));
  EXPECT_TRUE(Activa("MCopiar"));
  EXPECT_FALSE(Activa("MPegar"));
  // Arrows do not move the selection.
  QTest::keyClick(T(), Qt::Key_Down);
  QTest::keyClick(T(), Qt::Key_Right);
  EXPECT_EQ(T()->FilaActiva(), f);
  EXPECT_EQ(T()->ColumnaActiva(), c);
  // One line in the cell: "Otra Asig." empties it, again brings it back.
  QTest::mouseClick(marco_->BOtraAsig, Qt::LeftButton);
  EXPECT_EQ(marco_->AsigDeCelda(f, c), NINGUNO);
  EXPECT_EQ(marco_->wwDBLookupComboDlgAsig2->Texto(), "");
  EXPECT_FALSE(Activa("MCortar"));
  QTest::mouseClick(marco_->BOtraAsig, Qt::LeftButton);
  EXPECT_EQ(marco_->AsigDeCelda(f, c), linea);

  // "Nueva Asig." and another subject typed: a second line in the cell.
  const int antes = LineasEnUso();
  Clic(f, c);  // the click that ends nothing: the panel had no focus
  QTest::mouseClick(marco_->BNuevaAsig, Qt::LeftButton);
  EXPECT_EQ(marco_->AsigDeCelda(f, c), NINGUNO);
  EXPECT_EQ(marco_->wwDBLookupComboDlgProf2->Texto(), plat::TextoCampo(LineasAsig[linea].Prof));
  std::string otra;
  for (const TEntradaPGA& e : ListaAsigPGA.entradas)
    if (e.abrev != plat::TextoCampo(LineasAsig[linea].Asig) && !e.abrev.empty()) {
      otra = e.abrev;
      break;
    }
  ASSERT_FALSE(otra.empty());
  Escribir(marco_->wwDBLookupComboDlgAsig2, QString::fromStdString(plat::Win1252AUtf8(otra)));
  Escribir(marco_->EdNHoras, QStringLiteral("2"));
  Escribir(marco_->EdNCon, QStringLiteral("0"));
  const int32_t nueva = marco_->AsigDeCelda(f, c);
  ASSERT_NE(nueva, NINGUNO);
  EXPECT_NE(nueva, linea);
  EXPECT_EQ(LineasEnUso(), antes + 1);
  EXPECT_EQ(plat::TextoCampo(LineasAsig[nueva].Asig), otra);
  EXPECT_EQ(plat::TextoCampo(LineasAsig[nueva].Prof), plat::TextoCampo(LineasAsig[linea].Prof));
  EXPECT_EQ(plat::TextoCampo(LineasAsig[nueva].Grup), plat::TextoCampo(LineasAsig[linea].Grup));
  EXPECT_STREQ(LineasAsig[nueva].NHoras, "2");
  EXPECT_EQ(LineasAsig[nueva].NCon, static_cast<int16_t>(NINGUNO));
  EXPECT_EQ(marco_->EdNCon->text(), QString());
  EXPECT_EQ(T()->Texto(f, c), otra);
  // Two lines now: the remembered cell is drawn grey with yellow text.
  EXPECT_EQ(marco_->CuadroPGA.LineasDeCelda(f, c), 2);
  EXPECT_EQ(marco_->CuadroPGA.ColoresCelda(f, c, f, c).fondo, 0x808080u);

  // The first click on the matrix after a panel edit only ends the edit.
  marco_->EdNAlum->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  int fv = 0, cv = 0;
  ASSERT_TRUE(CeldaVacia(fv, cv, f));
  Clic(fv, cv);
  EXPECT_EQ(T()->FilaActiva(), f);
  EXPECT_EQ(T()->ColumnaActiva(), c);

  // The new line dragged to an empty cell: it moves, the origin shows the
  // line it had.
  QTest::mousePress(T()->viewport(), Qt::LeftButton, {}, Punto(f, c));
  EXPECT_EQ(T()->viewport()->cursor().shape(), Qt::DragMoveCursor);
  QTest::mouseRelease(T()->viewport(), Qt::LeftButton, {}, Punto(fv, cv));
  QApplication::processEvents();
  const int32_t movida = marco_->AsigDeCelda(fv, cv);
  ASSERT_NE(movida, NINGUNO);
  EXPECT_EQ(plat::TextoCampo(LineasAsig[movida].Asig), otra);
  EXPECT_EQ(plat::TextoCampo(LineasAsig[movida].Prof), marco_->CuadroPGA.AbrevFila(fv));
  EXPECT_EQ(plat::TextoCampo(LineasAsig[movida].Grup), marco_->CuadroPGA.AbrevColumna(cv));
  EXPECT_STREQ(LineasAsig[movida].NHoras, "2");
  EXPECT_EQ(marco_->AsigDeCelda(f, c), linea);
  EXPECT_EQ(T()->FilaActiva(), fv);
  EXPECT_EQ(LineasEnUso(), antes + 1);

  // Editar › Copiar on it, Pegar on another empty cell.
  Menu("MCopiar");
  EXPECT_TRUE(Activa("MPegar"));
  int fp = 0, cp = 0;
  ASSERT_TRUE(CeldaVacia(fp, cp, fv));
  Clic(fp, cp);
  Menu("MPegar");
  const int32_t pegada = marco_->AsigDeCelda(fp, cp);
  ASSERT_NE(pegada, NINGUNO);
  EXPECT_EQ(plat::TextoCampo(LineasAsig[pegada].Asig), otra);
  EXPECT_EQ(plat::TextoCampo(LineasAsig[pegada].Prof), marco_->CuadroPGA.AbrevFila(fp));
  EXPECT_EQ(LineasEnUso(), antes + 2);
  // Borrar empties the cell and frees its line.
  Menu("MBorrar");
  EXPECT_EQ(marco_->AsigDeCelda(fp, cp), NINGUNO);
  EXPECT_EQ(LineasAsig[pegada].Id, NINGUNO);
  EXPECT_EQ(LineasEnUso(), antes + 1);

  // Leaving the tab writes the lines to the subject-line table.
  const std::string prof = plat::TextoCampo(LineasAsig[movida].Prof).data();
  const std::string grup = plat::TextoCampo(LineasAsig[movida].Grup).data();
  Pestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  int encontradas = 0;
  for (int r = 0; r < g->Modelo()->rowCount(); ++r)
    encontradas += g->Modelo()->Texto(r, "ASIG") == otra && g->Modelo()->Texto(r, "PROF") == prof &&
                   g->Modelo()->Texto(r, "GRUP") == grup;
  EXPECT_EQ(encontradas, 1);
}

TEST_F(CuadroRecorrido, BuscarYReemplazarEnLasLineas) {
  Pestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  ASSERT_GE(g->Modelo()->rowCount(), 6);
  // The first row, in the group column.
  const QModelIndex i0 = g->Modelo()->index(0, g->ColumnaDeCampo("GRUP"));
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i0).center());
  QApplication::processEvents();
  EXPECT_TRUE(v_->Boton("SpeedButtonBusca")->isEnabled());
  Menu("MBuscar");
  auto* f = dynamic_cast<TFormBuscar*>(FormBuscar);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isVisible());
  EXPECT_FALSE(f->isModal());
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Buscar Grupo"));
  EXPECT_TRUE(f->CBMayoMin->isChecked());
  EXPECT_FALSE(f->CBPalabraCompleta->isChecked());
  // The caption follows the active column.
  g->SetCampoSeleccionado("PROF");
  QApplication::processEvents();
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Buscar Prof."));
  g->SetCampoSeleccionado("GRUP");
  QApplication::processEvents();

  // A group of a later row, searched in lower case: each "Buscar" stops on
  // the next row of that group, then says the list has ended.
  TTable& t = DataMod->TablaAsig;
  const std::string grupo = g->Modelo()->Texto(3, "GRUP");
  std::set<int> filas;
  for (int r = 1; r < g->Modelo()->rowCount(); ++r)
    if (g->Modelo()->Texto(r, "GRUP") == grupo) filas.insert(r);
  ASSERT_FALSE(filas.empty());
  f->TextoBuscar->setText(QString::fromStdString(plat::Win1252AUtf8(grupo)).toLower());
  f->CBPalabraCompleta->setChecked(true);
  std::set<int> halladas;
  const std::size_t mensajes = ui_.mensajes.size();
  for (std::size_t k = 0; k <= filas.size(); ++k) {
    QTest::mouseClick(f->BBusca, Qt::LeftButton);
    QApplication::processEvents();
    if (ui_.mensajes.size() > mensajes) break;
    halladas.insert(g->Modelo()->FilaActual());
    EXPECT_EQ(g->CampoSeleccionado(), "GRUP");
  }
  EXPECT_EQ(halladas, filas);
  ASSERT_EQ(ui_.mensajes.size(), mensajes + 1);
  EXPECT_EQ(ui_.mensajes.back().texto, "Se ha llegado al final de la lista");
  // No wrap-around: again at the end.
  QTest::mouseClick(f->BBusca, Qt::LeftButton);
  EXPECT_EQ(ui_.mensajes.size(), mensajes + 2);
  EXPECT_EQ(t.RecNo(), t.RecordCount());

  // "Reemplazar" does not search: the row the cursor stands on, here the
  // last one where the search ended, takes the replacement whatever it held.
  const int ultima = g->Modelo()->rowCount() - 1;
  std::string otro;
  for (int r = 0; r < g->Modelo()->rowCount() && otro.empty(); ++r) {
    const std::string x = g->Modelo()->Texto(r, "GRUP");
    if (!x.empty() && x != grupo && x != g->Modelo()->Texto(ultima, "GRUP")) otro = x;
  }
  ASSERT_FALSE(otro.empty());
  const QString otroQ = QString::fromStdString(plat::Win1252AUtf8(otro));
  f->TextoReemplazar->setText(otroQ);
  ASSERT_EQ(g->Modelo()->FilaActual(), ultima);
  QTest::mouseClick(f->BReemplazar, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(g->Modelo()->Texto(ultima, "GRUP"), otro);
  EXPECT_EQ(ui_.mensajes.size(), mensajes + 2);

  // Backwards from the end, "Reemplazar todo": every row of that group,
  // wherever it stands, becomes the other one, and the user is told how
  // many.
  int quedaban = 0;
  for (int r = 0; r < g->Modelo()->rowCount(); ++r) quedaban += g->Modelo()->Texto(r, "GRUP") == grupo;
  ASSERT_GT(quedaban, 0);
  f->fcImageBtn2->setChecked(true);
  QTest::mouseClick(f->BReemplazaTodo, Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_EQ(ui_.mensajes.size(), mensajes + 3);
  EXPECT_EQ(ui_.mensajes.back().texto, "Valores reemplazados: " + std::to_string(quedaban));
  int quedan = 0;
  for (int r = 0; r < g->Modelo()->rowCount(); ++r) quedan += g->Modelo()->Texto(r, "GRUP") == grupo;
  EXPECT_EQ(quedan, 0);

  // Closed with its close box and opened again: the same texts.
  f->close();
  QApplication::processEvents();
  EXPECT_FALSE(f->isVisible());
  Menu("MBuscar");
  EXPECT_EQ(dynamic_cast<TFormBuscar*>(FormBuscar), f);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->TextoReemplazar->text(), otroQ);
  EXPECT_TRUE(f->fcImageBtn2->isChecked());
  // Another tab hides it; find is not offered where there is no grid.
  Pestana(TPestana::Coment);
  EXPECT_FALSE(f->isVisible());
  EXPECT_FALSE(Activa("MBuscar"));
}

// "Reemplazar todo" from a row in the middle of the subject lines, typed
// and clicked as a user does it: a classroom that does not exist is
// refused, saying so, before any row takes it, and kept for correction;
// an existing one replaces every row of the searched classroom, those
// above the cursor too, and the user is told how many. The lines hold it
// when the tab is left, with no error.
TEST_F(CuadroRecorrido, ReemplazarTodoCambiaCadaCoincidenciaYRehusaUnAulaQueNoExiste) {
  Pestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  const int filas = g->Modelo()->rowCount();
  // A classroom of several rows, and another one in use.
  std::map<std::string, std::vector<int>> porAula;
  for (int r = 0; r < filas; ++r) porAula[g->Modelo()->Texto(r, "AULA0")].push_back(r);
  std::string aula, otra;
  for (const auto& [a, rs] : porAula)
    if (!a.empty() && rs.size() >= 3 && aula.empty()) aula = a;
  for (const auto& [a, rs] : porAula)
    if (!a.empty() && a != aula && otra.empty()) otra = a;
  ASSERT_FALSE(aula.empty());
  ASSERT_FALSE(otra.empty());
  const std::vector<int>& de = porAula[aula];
  const int medio = de[de.size() / 2];
  const int cuantas = static_cast<int>(de.size());
  // The cursor on a row in the middle of them, in the classroom column.
  const QModelIndex i = g->Modelo()->index(medio, g->ColumnaDeCampo("AULA0"));
  g->scrollTo(i);
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
  QApplication::processEvents();
  ASSERT_EQ(g->CampoSeleccionado(), "AULA0");
  QTest::mouseClick(v_->Boton("SpeedButtonBusca"), Qt::LeftButton);
  QApplication::processEvents();
  auto* f = dynamic_cast<TFormBuscar*>(FormBuscar);
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->isVisible());
  auto teclear = [](QLineEdit* e, const std::string& texto) {
    QTest::mouseClick(e, Qt::LeftButton);
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, QString::fromStdString(plat::Win1252AUtf8(texto)));
  };
  teclear(f->TextoBuscar, aula);
  QTest::mouseClick(f->CBPalabraCompleta, Qt::LeftButton, {}, QPoint(8, f->CBPalabraCompleta->height() / 2));
  ASSERT_TRUE(f->CBPalabraCompleta->isChecked());
  teclear(f->TextoReemplazar, "ZZ9");
  const std::size_t mensajes = ui_.mensajes.size();
  QTest::mouseClick(f->BReemplazaTodo, Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_EQ(ui_.mensajes.size(), mensajes + 1);
  EXPECT_EQ(ui_.mensajes.back().texto, "No hay ning\xC3\xBAn aula \xC2\xABZZ9\xC2\xBB.");
  EXPECT_EQ(f->TextoReemplazar->text(), QStringLiteral("ZZ9"));
  int siguen = 0;
  for (int r = 0; r < g->Modelo()->rowCount(); ++r) {
    siguen += g->Modelo()->Texto(r, "AULA0") == aula;
    EXPECT_NE(g->Modelo()->Texto(r, "AULA0"), "ZZ9");
  }
  EXPECT_EQ(siguen, cuantas);

  int deOtra = 0;
  for (int r = 0; r < g->Modelo()->rowCount(); ++r) deOtra += g->Modelo()->Texto(r, "AULA0") == otra;
  teclear(f->TextoReemplazar, otra);
  QTest::mouseClick(f->BReemplazaTodo, Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_EQ(ui_.mensajes.size(), mensajes + 2);
  EXPECT_EQ(ui_.mensajes.back().texto, "Valores reemplazados: " + std::to_string(cuantas));
  int quedan = 0, ahoraOtra = 0;
  for (int r = 0; r < g->Modelo()->rowCount(); ++r) {
    quedan += g->Modelo()->Texto(r, "AULA0") == aula;
    ahoraOtra += g->Modelo()->Texto(r, "AULA0") == otra;
  }
  EXPECT_EQ(quedan, 0);
  EXPECT_EQ(ahoraOtra, deOtra + cuantas);

  // The lines hold the classroom, and the checks find nothing in them.
  Pestana(TPestana::Profes);
  int enModelo = 0;
  for (int l = 0; l < MaxLineas; ++l)
    if (LineasAsig[l].Id != NINGUNO) {
      EXPECT_NE(std::string(plat::TextoCampo(LineasAsig[l].Aula[0])), aula) << l;
      enModelo += std::string(plat::TextoCampo(LineasAsig[l].Aula[0])) == otra;
    }
  EXPECT_EQ(enModelo, deOtra + cuantas);
  EXPECT_EQ(ErroresAsig, 0);
}

// The generator reloads the tables while the matrix is shown: what the
// matrix changed is not lost.
TEST_F(CuadroRecorrido, LaRecargaDelGeneradorGuardaLoDeLaMatriz) {
  ConMatriz();
  int f = 0, c = 0;
  ASSERT_TRUE(CeldaVacia(f, c));
  Clic(f, c);
  const std::string asig = ListaAsigPGA.entradas.front().abrev;
  Escribir(marco_->wwDBLookupComboDlgAsig2, QString::fromStdString(plat::Win1252AUtf8(asig)));
  Escribir(marco_->EdNHoras, QStringLiteral("3"));
  const std::string prof = marco_->CuadroPGA.AbrevFila(f), grup = marco_->CuadroPGA.AbrevColumna(c);
  auto cuantas = [&] {
    int n = 0;
    for (int32_t i = 0; i < NumLineas; ++i)
      n += LineasAsig[i].Id != NINGUNO && plat::TextoCampo(LineasAsig[i].Asig) == asig &&
           plat::TextoCampo(LineasAsig[i].Prof) == prof && plat::TextoCampo(LineasAsig[i].Grup) == grup &&
           std::string(LineasAsig[i].NHoras) == "3";
    return n;
  };
  ASSERT_EQ(cuantas(), 1);
  MarcoDatos->TablasAMemoria();
  EXPECT_EQ(cuantas(), 1);
}

// A head of studies deletes a line in the matrix, then moves a later line to
// another teacher's row (one free at all its lessons), by a drag or by
// Editar > Cortar and Pegar, and clicks the timetable: the moved line is the
// same line with another teacher, so its lessons stay on their hours;
// nothing else moves, nothing clashes.
TEST_F(RecorridoResuelto, UnaLineaMovidaEnLaMatrizConservaSusClases) {
  struct Camino {
    const char* nombre;
    void (RecorridoResuelto::*mover)(int f, int c, int f2);
  };
  const Camino caminos[] = {{"a drag", &RecorridoResuelto::Arrastrar},
                            {"Cortar, then Pegar", &RecorridoResuelto::CortarYPegar}};
  for (const Camino& camino : caminos) {
    SCOPED_TRACE(camino.nombre);
    if (&camino != caminos) {
      TearDown();
      fs::remove(archivo_);
      SetUp();
    }
    ASSERT_NE(ListaMarcoSoluc[0], nullptr);
    ASSERT_EQ(SesionesSinColocar(), 0);
    struct Reorganizar {
      int32_t antes = ReorganizacionAutomatica;
      ~Reorganizar() { ReorganizacionAutomatica = antes; }
    } reorganizar;
    ReorganizacionAutomatica = 1;
    ConMatriz();
    const auto antes = InicioPorLinea();

    // The first line the matrix can delete, and a later one to move to an
    // empty cell of its column whose teacher is free at all its lessons.
    int fj = 0, cj = 0, f = 0, c = 0, f2 = 0;
    int32_t j = NINGUNO;
    for (int x = 1; x < T()->Filas(); ++x)
      for (int y = 1; y < T()->Columnas(); ++y)
        if (Movible(*marco_, x, y) && marco_->AsigDeCelda(x, y) < j) {
          j = marco_->AsigDeCelda(x, y);
          fj = x;
          cj = y;
        }
    ASSERT_NE(j, NINGUNO);
    int32_t k = NINGUNO, prof = NINGUNO;
    for (int x = 1; x < T()->Filas() && !f; ++x)
      for (int y = 1; y < T()->Columnas() && !f; ++y) {
        if (x == fj || !Movible(*marco_, x, y) || marco_->AsigDeCelda(x, y) <= j) continue;
        const int32_t p = ProfesorLibre(marco_->AsigDeCelda(x, y));
        for (int z = 1; z < T()->Filas() && p != NINGUNO && !f; ++z)
          if (marco_->CuadroPGA.EntidadFila(z) == p && marco_->CuadroPGA.LineasDeCelda(z, y) == 0) {
            k = marco_->AsigDeCelda(x, y);
            prof = p;
            f = x;
            c = y;
            f2 = z;
          }
      }
    ASSERT_GT(f, 0) << "no placed line with a free teacher's empty cell in its column";
    const std::string asig = plat::TextoCampo(LineasAsig[k].Asig).data();

    // Editar > Borrar on the first line's cell, then the later line moved.
    Clic(fj, cj);
    Menu("MBorrar");
    ASSERT_EQ(LineasAsig[j].Id, NINGUNO);
    (this->*camino.mover)(f, c, f2);
    const int32_t movida = marco_->AsigDeCelda(f2, c);
    ASSERT_NE(movida, NINGUNO);
    EXPECT_EQ(T()->Texto(f2, c), asig);
    EXPECT_EQ(plat::TextoCampo(LineasAsig[movida].Prof), marco_->CuadroPGA.AbrevFila(f2));
    EXPECT_EQ(marco_->AsigDeCelda(f, c), NINGUNO);

    // Then a click on the teachers' timetable rebuilds the sessions.
    std::vector<std::string> quitadas;
    TCuandoHaya ventana([] { return FormQuitadas && FormQuitadas->isVisible(); }, [&] {
      for (int i = 0; i < FormQuitadas->ListBoxQuitadas->count(); ++i)
        quitadas.push_back(FormQuitadas->ListBoxQuitadas->item(i)->text().toStdString());
      QTest::mouseClick(FormQuitadas->BCancelar, Qt::LeftButton);
    });
    auto* soluc = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
    ASSERT_NE(soluc, nullptr);
    soluc->PageControl->setCurrentWidget(soluc->TabProfe);
    QWidget* rejilla = soluc->DrawGridProf->viewport();
    QTest::mouseClick(rejilla, Qt::LeftButton, {},
                      QPoint(rejilla->width() / 2, rejilla->height() / 2));
    QApplication::processEvents();

    EXPECT_EQ(SesionesAlDia, 1);
    EXPECT_EQ(quitadas, std::vector<std::string>{}) << "nothing placed was lost";
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
    EXPECT_EQ(SesionesSinColocar(), 0);
    const auto despues = InicioPorLinea();
    const auto de = [](const std::map<int32_t, std::vector<int32_t>>& m, int32_t l) {
      const auto it = m.find(l);
      return it == m.end() ? std::vector<int32_t>{} : it->second;
    };
    // The moved line's lessons on their hours, with the new teacher.
    EXPECT_EQ(de(despues, movida), de(antes, k));
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Linea == movida) {
        EXPECT_EQ(Sesiones[s].Prof, prof) << s;
      }
    // The deleted line has none; every other line kept its own.
    EXPECT_EQ(de(despues, j), std::vector<int32_t>{});
    for (const auto& [l, v] : antes)
      if (l != j && l != k) {
        EXPECT_EQ(de(despues, l), v) << "line " << l;
      }
  }
}

}  // namespace prueba_cuadro_recorrido
