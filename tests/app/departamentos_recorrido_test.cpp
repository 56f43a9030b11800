// The departments tab walked as a user walks it in the real main window:
// a department chosen with the navigator, its lines rebuilt from the subject
// lines, a cell typed, the lines activated, subject lines created from them,
// an error row reached, the department folder exported and imported, the
// timetable saved and opened again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>
#include <string>

#include "app/ServiciosPrograma.h"
#include "dataentry/Datos.h"
#include "dataentry/Departamentos.h"
#include "model/K.h"
#include "platform/qt/Dialogos.h"
#include "platform/qt/NavegadorDB.h"
#include "platform/qt/RejillaDB.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "shell/Main.h"
#include "storage/Archivo.h"
#include "storage/ComandosArchivo.h"
#include "storage/Principal.h"
#include "storage/modulo.h"
#include "tests/Esperas.h"
#include "tests/TempDir.h"
#include "tests/app/RecorridoEjemplo.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_departamentos_recorrido {

namespace fs = std::filesystem;
using plat::TDBGrid;

namespace {

std::string Texto(QWidget* raiz, const char* nombre) {
  auto* l = raiz->findChild<QLabel*>(QString::fromLatin1(nombre));
  return l ? l->text().toStdString() : std::string("<sin etiqueta>");
}

class Departamentos : public TRecorridoEjemplo {
 protected:
  Departamentos() : TRecorridoEjemplo("test_departamentos_recorrido") {}
  void TearDown() override {
    plat::HookCarpeta = nullptr;
    TRecorridoEjemplo::TearDown();
  }
  QPushButton* Boton(const char* nombre) {
    return marco_->findChild<QPushButton*>(QString::fromLatin1(nombre));
  }
  // Clicks a button; the last message it showed, or "" when none.
  std::string ClicConMensaje(const char* nombre) {
    const std::size_t antes = ui_.mensajes.size();
    QPushButton* b = Boton(nombre);
    EXPECT_TRUE(b && b->isEnabled()) << nombre;
    if (b) QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
    return ui_.mensajes.size() > antes ? plat::Win1252AUtf8(ui_.mensajes.back().texto)
                                       : std::string();
  }
  // The navigator's "next" until the tab shows `dep`.
  bool IrADepartamento(const std::string& dep) {
    using B = plat::TBotonNavegador;
    QToolButton* primero = marco_->wwDBNavigator4->Boton(B::nbFirst);
    if (primero->isEnabled()) QTest::mouseClick(primero, Qt::LeftButton);
    QApplication::processEvents();
    for (int i = 0; i < 200; ++i) {
      if (Texto(marco_, "LDepartDepart2") == plat::Win1252AUtf8(dep)) return true;
      QToolButton* siguiente = marco_->wwDBNavigator4->Boton(B::nbNext);
      if (!siguiente->isEnabled()) return false;
      QTest::mouseClick(siguiente, Qt::LeftButton);
      QApplication::processEvents();
    }
    return false;
  }
};

// The department of most subject lines' teachers in the sample school.
std::string DepartamentoConLineas() {
  std::map<std::string, int> cuenta;
  for (int i = 0; i < NumLineas; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (l.Id == NINGUNO || l.IdProf < 0 || l.IdProf >= MaxProfes) continue;
    const std::string d = plat::TextoCampo(Profes[l.IdProf].Depart).data();
    if (!d.empty() && d != "-") ++cuenta[d];
  }
  std::string mejor;
  for (const auto& [d, n] : cuenta)
    if (mejor.empty() || n > cuenta[mejor]) mejor = d;
  return mejor;
}

}  // namespace

TEST_F(Departamentos, RebuildEditActivateCreateAndKeepTheLinesInTheFile) {
  const std::string dep = DepartamentoConLineas();
  ASSERT_FALSE(dep.empty()) << "the sample school has no teacher with a department";
  Pestana(TPestana::Depart);
  ASSERT_TRUE(IrADepartamento(dep));
  EXPECT_EQ(Texto(marco_, "LNumProfDepart2"), std::to_string(ContarProfesDepart(dep)));
  // The print command has nothing to print here.
  EXPECT_FALSE(v_->Item("MImprimir")->isEnabled());

  // Rebuilt from the subject lines: inactive lines of this department.
  EXPECT_EQ(ClicConMensaje("BReconstruirDepart"), "");
  TTable& t = DataMod->TablaAsigDepart;
  ASSERT_GT(t.RecordCount(), 0);
  ASSERT_GT(NumLineasDepart, 0);
  for (t.First(); !t.Eof(); t.Next()) EXPECT_FALSE(t.FieldByName("MARCA").AsBoolean());
  EXPECT_NE(Texto(marco_, "LTotalHorasDepart2"), "0");

  // Rows picked here are no subject lines to send.
  TDBGrid* rej = marco_->DBGridAsigDepart;
  QTest::mouseClick(rej->viewport(), Qt::LeftButton, Qt::ControlModifier,
                    rej->visualRect(rej->Modelo()->index(0, rej->ColumnaDeCampo("ASIG"))).center());
  QApplication::processEvents();
  EXPECT_FALSE(v_->Item("MEnviaraDepart")->isEnabled());

  // Activated: every line of the department, in the model at once.
  EXPECT_EQ(ClicConMensaje("BMarcarDepart"), "");
  t.First();
  const int32_t id = IdDeFila(t);
  ASSERT_GE(id, 0);
  EXPECT_EQ(LineasDepart[id].Marca, 1);

  // A typed cell reaches the model before the row is left.
  TDBGrid* g = marco_->DBGridAsigDepart;
  g->setFocus();
  QApplication::processEvents();
  g->setCurrentIndex(g->Modelo()->index(0, g->ColumnaDeCampo("TIPO")));
  const QModelIndex celda = g->Modelo()->index(0, g->ColumnaDeCampo("NIVEL"));
  g->setCurrentIndex(celda);
  g->edit(celda);
  QLineEdit* ed = nullptr;
  for (QLineEdit* w : g->viewport()->findChildren<QLineEdit*>())
    if (w->isVisible()) ed = w;
  ASSERT_NE(ed, nullptr);
  const std::string nivel = LineasDepart[id].Nivel;
  ed->selectAll();
  QTest::keyClicks(ed, QStringLiteral("QQQ"));
  QTest::keyClick(ed, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_STREQ(LineasDepart[id].Nivel, "QQQ");

  // An unknown level is an error row under "EN DEPARTAMENTOS", and nothing
  // is created; a double click reaches the line.
  const int32_t lineas = NumLineas;
  EXPECT_EQ(ClicConMensaje("BCrearAsignaturas"), "");
  EXPECT_EQ(NumLineas, lineas);
  EXPECT_EQ(HayErrores, 1);
  TTable& e = DataMod->TablaErrores;
  bool seccion = false, nivelMal = false;
  for (e.First(); !e.Eof(); e.Next()) {
    const std::string x = e.FieldByName("TEXTO").AsString();
    seccion |= x.find("EN DEPARTAMENTOS") != std::string::npos;
    nivelMal |= x.find("Nivel desconocido") != std::string::npos;
  }
  EXPECT_TRUE(seccion);
  EXPECT_TRUE(nivelMal);
  // A double click on the finding brings its line forward.
  t.Last();
  TDBGrid* ge = marco_->gridErrores;
  ge->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  bool clic = false;
  for (int f = 0; f < ge->Modelo()->rowCount() && !clic; ++f) {
    ge->setCurrentIndex(ge->Modelo()->index(f, 0));
    QApplication::processEvents();
    if (e.FieldByName("LINEA").AsInteger() < 0) continue;
    QTest::mouseDClick(ge->viewport(), Qt::LeftButton, {}, ge->visualRect(ge->currentIndex()).center());
    QApplication::processEvents();
    clic = true;
  }
  ASSERT_TRUE(clic);
  EXPECT_EQ(marco_->PestanaActiva(), "TabDepart");
  EXPECT_EQ(IdDeFila(t), id);
  EXPECT_EQ(g->CampoSeleccionado(), "NIVEL");

  // Put right, the creation runs and says it ended.
  g->setFocus();
  t.First();
  t.Edit();
  t.FieldByName("NIVEL").SetAsString(nivel);
  ASSERT_TRUE(t.Post());
  QApplication::processEvents();
  EXPECT_EQ(std::string(LineasDepart[id].Nivel), nivel);
  EXPECT_EQ(ClicConMensaje("BCrearAsignaturas"), "Proceso terminado");
  EXPECT_EQ(HayErrores, 0);

  // Saved and opened again: the department lines are the same.
  const std::vector<TLineaDepart> antes(LineasDepart, LineasDepart + NumLineasDepart);
  const fs::path copia = prog_.ruta() / "con-departamentos.DAT";
  ASSERT_EQ(v_->SalvarDatos(copia.string()), 1);
  ASSERT_EQ(AbrirHorario(*v_, copia.string(), false), 1);
  QApplication::processEvents();
  ASSERT_EQ(static_cast<std::size_t>(NumLineasDepart), antes.size());
  for (std::size_t k = 0; k < antes.size(); ++k) {
    EXPECT_EQ(LineasDepart[k].Id, antes[k].Id);
    EXPECT_STREQ(LineasDepart[k].Asig, antes[k].Asig);
    EXPECT_STREQ(LineasDepart[k].Grupos, antes[k].Grupos);
    EXPECT_EQ(LineasDepart[k].Marca, antes[k].Marca);
    EXPECT_EQ(LineasDepart[k].NGrupos, antes[k].NGrupos);
  }
}

TEST_F(Departamentos, ExportAndImportThroughTheFolderDialog) {
  const std::string dep = DepartamentoConLineas();
  Pestana(TPestana::Depart);
  ASSERT_TRUE(IrADepartamento(dep));
  EXPECT_EQ(ClicConMensaje("BReconstruirDepart"), "");
  EXPECT_EQ(ClicConMensaje("BMarcarDepart"), "");
  const fs::path destino = prog_.ruta() / "para-el-departamento";
  QString titulo;
  plat::HookCarpeta = [&](const QString& t, const QString&) {
    titulo = t;
    return QString::fromStdString(destino.string());
  };
  EXPECT_EQ(ClicConMensaje("BExportarDepart"), "Proceso terminado");
  EXPECT_EQ(titulo.toStdString(), "Seleccione un destino");
  EXPECT_TRUE(fs::exists(destino / "asigdeprof.dbf"));
  EXPECT_TRUE(fs::exists(destino / "profe.dbf"));
  // The department folder itself, in other letters, is refused.
  plat::HookCarpeta = [&](const QString&, const QString&) {
    return QString::fromStdString((prog_.ruta() / "DEPARTAMENTOS").string());
  };
  EXPECT_EQ(ClicConMensaje("BExportarDepart"), "No se puede exportar a esta carpeta.");
  // Imported back unchanged: the lines stay, the end is said.
  plat::HookCarpeta = [&](const QString& t, const QString&) {
    titulo = t;
    return QString::fromStdString(destino.string());
  };
  EXPECT_EQ(ClicConMensaje("BImportarDepart"), "Proceso terminado");
  EXPECT_EQ(titulo.toStdString(), "Seleccione un origen");
  // Cancelled: nothing at all.
  plat::HookCarpeta = [](const QString&, const QString&) { return QString(); };
  EXPECT_EQ(ClicConMensaje("BImportarDepart"), "");
}

TEST_F(Departamentos, SendTheSelectedSubjectLinesToADepartment) {
  Pestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  g->setFocus();
  QApplication::processEvents();
  // Two rows selected with the mouse, Ctrl held for the second.
  const int columna = g->ColumnaDeCampo("ASIG");
  QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier,
                    g->visualRect(g->Modelo()->index(0, columna)).center());
  QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier,
                    g->visualRect(g->Modelo()->index(1, columna)).center());
  QApplication::processEvents();
  ASSERT_EQ(g->SelectedList().size(), 2u);
  EXPECT_TRUE(v_->Item("MEnviaraDepart")->isEnabled());
  // The department search dialog: the first department taken.
  std::string elegido;
  CuandoHaya([] { return QApplication::activeModalWidget() != nullptr; }, [&elegido] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->accept();
  });
  const int32_t antes = NumLineasDepart;
  marco_->MEnviaraDepartClick(nullptr);
  QApplication::processEvents();
  EXPECT_GT(NumLineasDepart, antes);
  EXPECT_EQ(DataMod->TablaAsigDepart.RecordCount() > 0, true);
}

namespace {

// Types into a cell of the grid's current row and moves on with Tab.
void TeclearYSeguir(TDBGrid* g, const char* campo, const char* texto) {
  const QModelIndex i = g->Modelo()->index(g->currentIndex().row(), g->ColumnaDeCampo(campo));
  g->setCurrentIndex(i);
  g->edit(i);
  QLineEdit* ed = nullptr;
  for (QLineEdit* w : g->viewport()->findChildren<QLineEdit*>())
    if (w->isVisible()) ed = w;
  ASSERT_NE(ed, nullptr) << campo;
  ed->setFocus();
  ed->selectAll();
  QTest::keyClicks(ed, QString::fromUtf8(texto));
  QTest::keyClick(ed, Qt::Key_Tab);
  QApplication::processEvents();
}

struct FilaDepart {
  std::string asig, nhoras;
  int32_t id;
};

// The rows of AsigDepart.DBF of one department, whatever the tab's filter.
std::vector<FilaDepart> FilasDelArchivo(const std::string& dep) {
  TTable todas;
  todas.DatabaseName = DataMod->TablaAsigDepart.DatabaseName;
  todas.TableName = DataMod->TablaAsigDepart.TableName;
  todas.Open();
  std::vector<FilaDepart> r;
  for (todas.First(); !todas.Eof(); todas.Next())
    if (todas.FieldByName("DEPART").AsString() == dep)
      r.push_back({todas.FieldByName("ASIG").AsString(), todas.FieldByName("NHORAS").AsString(),
                   static_cast<int32_t>(todas.FieldByName("ID").AsInteger())});
  return r;
}

// How the user asks for the line on a department without lines.
enum class Peticion { NadaMas, TeclaInsertar, MenuInsertar };

class DepartamentoVacio : public Departamentos,
                          public ::testing::WithParamInterface<Peticion> {};

}  // namespace

// Entering the empty grid starts a line; whether the user then types into
// it or asks for a line himself, one typed line is one line of the file:
// no empty line stays behind, and the line has a model record of its own.
TEST_P(DepartamentoVacio, OneTypedLineLeavesNoEmptyLineBehind) {
  Pestana(TPestana::Depart);
  const std::string dep = marco_->DepartMostrado();
  ASSERT_FALSE(dep.empty());
  ASSERT_TRUE(FilasDelArchivo(dep).empty()) << "the sample's first department has lines";
  TDBGrid* g = marco_->DBGridAsigDepart;
  g->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  ASSERT_EQ(g->Modelo()->rowCount(), 1);  // the line started on entering
  switch (GetParam()) {
    case Peticion::NadaMas: break;
    case Peticion::TeclaInsertar: QTest::keyClick(g, Qt::Key_Insert); break;
    case Peticion::MenuInsertar: {
      QAction* item = v_->Item("MInsertar");
      ASSERT_TRUE(item->isEnabled());
      item->trigger();
      break;
    }
  }
  QApplication::processEvents();
  EXPECT_EQ(g->Modelo()->rowCount(), 1);
  ASSERT_NO_FATAL_FAILURE(TeclearYSeguir(g, "ASIG", "MAT"));
  ASSERT_NO_FATAL_FAILURE(TeclearYSeguir(g, "NHORAS", "4"));
  EXPECT_EQ(DataMod->TablaAsigDepart.FieldByName("SESI").AsString(), "1111");
  // Leaving the tab writes what was typed and reads every line again.
  Pestana(TPestana::Asig);
  const std::vector<FilaDepart> filas = FilasDelArchivo(dep);
  ASSERT_EQ(filas.size(), 1u);
  EXPECT_EQ(filas[0].asig, "MAT");
  EXPECT_EQ(filas[0].nhoras, "4");
  ASSERT_GE(filas[0].id, 0);
  ASSERT_LT(filas[0].id, MaxLineasDepart);
  EXPECT_STREQ(LineasDepart[filas[0].id].Asig, "MAT");
  // Back on the tab the grid shows that one line.
  Pestana(TPestana::Depart);
  EXPECT_EQ(g->Modelo()->rowCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Peticiones, DepartamentoVacio,
                         ::testing::Values(Peticion::NadaMas, Peticion::TeclaInsertar,
                                           Peticion::MenuInsertar),
                         [](const ::testing::TestParamInfo<Peticion>& i) {
                           return std::string(i.param == Peticion::NadaMas        ? "NadaMas"
                                              : i.param == Peticion::TeclaInsertar ? "TeclaInsertar"
                                                                                   : "MenuInsertar");
                         });

// A line given hours but no subject yet is no line of the model and is no
// empty line either: asking for another line adds one, which takes a record
// of its own, and once both have subjects both are in the model.
TEST_F(Departamentos, ALineWithoutSubjectKeepsItsRecordFromTheNextLine) {
  Pestana(TPestana::Depart);
  const std::string dep = marco_->DepartMostrado();
  ASSERT_TRUE(FilasDelArchivo(dep).empty());
  TDBGrid* g = marco_->DBGridAsigDepart;
  g->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  ASSERT_NO_FATAL_FAILURE(TeclearYSeguir(g, "NHORAS", "3"));
  QTest::keyClick(g, Qt::Key_Insert);
  QApplication::processEvents();
  ASSERT_EQ(g->Modelo()->rowCount(), 2);
  ASSERT_NO_FATAL_FAILURE(TeclearYSeguir(g, "ASIG", "LEN"));
  ASSERT_NO_FATAL_FAILURE(TeclearYSeguir(g, "NHORAS", "2"));
  ASSERT_TRUE(g->Post());
  // The first line gets its subject now.
  TTable& t = DataMod->TablaAsigDepart;
  for (t.First(); !t.Eof() && t.FieldByName("ASIG").AsString() == "LEN";) t.Next();
  ASSERT_FALSE(t.Eof());
  QApplication::processEvents();
  ASSERT_NO_FATAL_FAILURE(TeclearYSeguir(g, "ASIG", "MAT"));
  ASSERT_TRUE(g->Post());
  Pestana(TPestana::Asig);
  const std::vector<FilaDepart> filas = FilasDelArchivo(dep);
  ASSERT_EQ(filas.size(), 2u);
  EXPECT_NE(filas[0].id, filas[1].id);
  std::vector<std::string> enModelo;
  for (int i = 0; i < NumLineasDepart; ++i)
    if (LineasDepart[i].Id != NINGUNO && plat::TextoCampo(LineasDepart[i].Depart) == dep)
      enModelo.push_back(plat::TextoCampo(LineasDepart[i].Asig).data());
  std::sort(enModelo.begin(), enModelo.end());
  EXPECT_EQ(enModelo, (std::vector<std::string>{"LEN", "MAT"}));
}

}  // namespace prueba_departamentos_recorrido
