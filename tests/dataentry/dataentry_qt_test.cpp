// The data frame offscreen: a school typed through its grids and edits
// reaches the model, passes the checks and is generated; leaving a tab
// writes it back and checks it again; a duplicated line gets a slot of its
// own; the tabs, grids and popup menus stand as the layout names them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTest>

#include <cstdio>

#include "dataentry/Datos.h"
#include "generator/Anfitrion.h"
#include "generator/Choques.h"
#include "generator/Modos.h"
#include "model/NumerarSinComprobaciones.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/Comandos.h"
#include "platform/qt/NavegadorDB.h"
#include "platform/qt/RejillaDB.h"
#include "shell/Menus.h"
#include "tests/Esperas.h"
#include "tests/dataentry/Fixture.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_dataentry_qt {

using namespace dtest;
using plat::TBotonNavegador;
using plat::TDBGrid;

namespace {

QApplication& Aplicacion() {
  static int argc = 1;
  static char nombre[] = "test_dataentry_qt";
  static char* argv[] = {nombre, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

class Marco : public Datos {
 protected:
  Marco() { Aplicacion(); }
  void SetUp() override {
    Datos::SetUp();
    n.reset();  // the frame brings its own
    MaxHorasDia = 6;
    MinHorasDia = 0;
    FuncionNumerar = [] { return static_cast<int>(Numerar()); };
    InstalarAnfitrion(&anfitrion);
    marco = std::make_unique<TMarcoDatos>(nullptr);
    marco->resize(1100, 800);
    marco->show();
  }
  void TearDown() override {
    marco.reset();
    InstalarAnfitrion(nullptr);
    Datos::TearDown();
  }

  // Types `texto` into the cell of `campo` in row `fila` through its editor.
  void Teclear(TDBGrid* g, int fila, const char* campo, const char* texto) {
    const QModelIndex i = g->Modelo()->index(fila, g->ColumnaDeCampo(campo));
    ASSERT_TRUE(i.isValid()) << campo;
    g->setCurrentIndex(i);
    g->edit(i);
    QLineEdit* ed = nullptr;
    for (QLineEdit* w : g->viewport()->findChildren<QLineEdit*>())
      if (w->isVisible()) ed = w;
    ASSERT_NE(ed, nullptr) << campo;
    ed->setText(QString::fromUtf8(texto));
    g->setCurrentIndex(g->Modelo()->index(fila, g->ColumnaDeCampo("N")));
  }
  // A row of the grid: the fields in order, then the row is posted.
  void FilaRejilla(TDBGrid* g, std::initializer_list<std::pair<const char*, const char*>> v) {
    if (!g->Tabla()->IsEmpty() || g->Tabla()->State() != plat::dbase::TDataSetState::dsInsert) {
      g->setFocus();
      QTest::keyClick(g, Qt::Key_Insert);
    }
    const int fila = g->Modelo()->FilaActual();
    for (const auto& [campo, texto] : v) Teclear(g, fila, campo, texto);
    ASSERT_TRUE(g->Post());
  }
  // Types into a bound edit and leaves it, as the user does.
  static void Editar(plat::TDBLookupCombo* e, const char* texto) {
    e->SetTexto(texto);
    QFocusEvent salir(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(e, &salir);
  }
  // A new teacher, group or classroom from the navigator with its edits.
  void Entidad(plat::TDBNavigator* nav,
               std::initializer_list<std::pair<plat::TDBLookupCombo*, const char*>> v) {
    nav->Pulsar(TBotonNavegador::nbInsert);
    for (const auto& [e, texto] : v) Editar(e, texto);
    TTable& t = *nav->Tabla();
    if (t.State() != plat::dbase::TDataSetState::dsBrowse) {
      ASSERT_TRUE(t.Post());
    }
  }
  void Pestana(TPestana p) { marco->PageControl->setCurrentIndex(static_cast<int>(p)); }

  // The whole school, typed.
  void TeclearEscuela() {
    Pestana(TPestana::NomAsg);
    FilaRejilla(marco->DBGridNomAsg, {{"ABREV", "MAT"}, {"NOMBRE", "Matemáticas"}});
    FilaRejilla(marco->DBGridNomAsg, {{"ABREV", "LEN"}, {"NOMBRE", "Lengua"}});
    FilaRejilla(marco->DBGridNomAsg, {{"ABREV", "EF"}, {"NOMBRE", "Ed. física"}});
    Pestana(TPestana::Profes);
    for (const char* p : {"ANA", "BEA", "CAR"})
      Entidad(marco->wwDBNavigator1, {{marco->wwDBEditAbrevProf, p}});
    Pestana(TPestana::Grupos);
    for (auto [g, c] : {std::pair{"1A", "A"}, std::pair{"1B", "B"}})
      Entidad(marco->wwDBNavigator2, {{marco->wwDBEditAbrevGrup, g},
                                       {marco->wwDBEditNivelGrup, "1"},
                                       {marco->wwDBEditCursoGrup, c},
                                       {marco->wwDBEditGrupoGrup, c}});
    Pestana(TPestana::Aulas);
    for (const char* a : {"A1", "GIM"}) Entidad(marco->wwDBNavigator3, {{marco->wwDBEditAbrevAula, a}});
    Pestana(TPestana::Asig);
    TDBGrid* g = marco->DBGridAsig;
    const char* lineas[][6] = {{"MAT", "1A", "ANA", "A1", "4", "1111"},
                               {"MAT", "1B", "ANA", "A1", "4", "1111"},
                               {"LEN", "1A", "BEA", "A1", "3", "111"},
                               {"LEN", "1B", "BEA", "A1", "3", "111"},
                               {"EF", "1A", "CAR", "GIM", "2", "11"},
                               {"EF", "1B", "CAR", "GIM", "2", "11"}};
    for (const auto& l : lineas)
      FilaRejilla(g, {{"ASIG", l[0]}, {"GRUP", l[1]}, {"PROF", l[2]}, {"AULA0", l[3]},
                      {"NHORAS", l[4]}, {"SESI", l[5]}});
  }

  TAnfitrionSinPantalla anfitrion;
  std::unique_ptr<TMarcoDatos> marco;
};

int LineasEnUso() {
  int c = 0;
  for (int i = 0; i < NumLineas; ++i) c += LineasAsig[i].Id != NINGUNO;
  return c;
}

}  // namespace

TEST_F(Marco, LaDisposicionTieneSusDocePestanasYRejillas) {
  ASSERT_EQ(marco->PageControl->count(), NumPestanas);
  for (int i = 0; i < NumPestanas; ++i)
    EXPECT_EQ(marco->PageControl->widget(i)->objectName().toStdString(),
              NombrePestana(static_cast<TPestana>(i)));
  for (const char* g : {"DBGridNomAsg", "DBGridAsigProf", "DBGridAsigGrup", "DBGridAsigAula",
                        "DBGridAsigDepart", "DBGridProfesDepart", "DBGridAsig",
                        "DBGridAsigDeProf", "DBGridConex", "DBGridConcierto", "gridErrores"})
    EXPECT_NE(marco->findChild<TDBGrid*>(g), nullptr) << g;
  EXPECT_EQ(marco->DBGridAsig->ColumnaDeCampo("CCONCIERTO"), 21);
  EXPECT_EQ(marco->DBGridAsigProf->ColumnaDeCampo("N"), 0);
  // The read-only teacher list has no popup menu; the line grids share one.
  EXPECT_EQ(marco->DBGridProfesDepart->PopupMenu(), nullptr);
  EXPECT_EQ(marco->DBGridAsig->PopupMenu(), marco->PopupMenu1);
  EXPECT_EQ(marco->PopupMenu1->actions().first(), marco->Comandos->Accion("MCortar"));
  // Hidden by their options; the others shown.
  EXPECT_FALSE(marco->PageControl->isTabVisible(static_cast<int>(TPestana::PGA)));
  EXPECT_TRUE(marco->PageControl->isTabVisible(static_cast<int>(TPestana::Asig)));
  EXPECT_EQ(marco->PestanaActiva(), "TabNomAsg");
  // With Pr/Gr/As and undetermined teachers off, visible tab 5 is the
  // subject lines' and tab 6 the connections'.
  EXPECT_EQ(IndicePestanaCorregido(5), 6);
  EXPECT_EQ(IndicePestanaCorregido(6), 8);
  EXPECT_EQ(ColorPestana(IndicePestanaCorregido(5)), 0xC8FFFFu);
}

TEST_F(Marco, UnaEscuelaTecleadaLlegaAlModeloPasaLasComprobacionesYSeGenera) {
  TeclearEscuela();
  EXPECT_EQ(NumNomAsig, 3);
  EXPECT_STREQ(NomAsig[0].Abrev, "MAT");
  EXPECT_EQ(NumProfes, 3);
  EXPECT_EQ(NumGrupos, 2);
  EXPECT_EQ(NumAulas, 2);
  ASSERT_EQ(LineasEnUso(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_NE(LineasAsig[i].IdAsig, NINGUNO) << i;
    EXPECT_NE(LineasAsig[i].IdGrupo, NINGUNO) << i;
    EXPECT_NE(LineasAsig[i].IdProf, NINGUNO) << i;
    EXPECT_NE(LineasAsig[i].IdAula, NINGUNO) << i;
  }
  // Leaving the tab commits it: numbered, resolved, checked.
  Pestana(TPestana::NomAsg);
  EXPECT_EQ(HayErrores, 0);
  EXPECT_EQ(DatosSinComprobar, 0);
  // What the generator entry does first.
  marco->TablasAMemoria();
  EXPECT_TRUE(marco->ComprobarErrores());
  marco->GrabarAsig();
  ASSERT_EQ(GenerarSinVentana("PonerTodas", 7), 1);
  EXPECT_EQ(SesionesSinColocar(), 0);
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
}

TEST_F(Marco, DejarUnaPestanaLaComprueba) {
  TeclearEscuela();
  TDBGrid* g = marco->DBGridAsig;
  FilaRejilla(g, {{"ASIG", "MAT"}, {"GRUP", "1A"}, {"PROF", "NADIE"}, {"NHORAS", "1"},
                  {"SESI", "1"}});
  Pestana(TPestana::NomAsg);
  EXPECT_EQ(HayErrores, 1);
  bool fila = false;
  TTable& e = dm.TablaErrores;
  for (e.First(); !e.Eof(); e.Next())
    fila |= Campo(e, "TABLA") == "ASIG" && e.FieldByName("LINEA").AsInteger() >= 0;
  EXPECT_TRUE(fila);
  EXPECT_FALSE(marco->ComprobarErrores());
}

TEST_F(Marco, UnaLineaDuplicadaTieneSuPropioHueco) {
  TeclearEscuela();
  TTable& t = dm.TablaAsig;
  ASSERT_TRUE(Ir(t, "GRUP", "1B"));
  const int32_t id = IdDeFila(t);
  marco->MDuplicarLineaClick(nullptr);
  EXPECT_EQ(LineasEnUso(), 7);
  const int32_t copia = IdDeFila(t);
  EXPECT_NE(copia, id);
  ASSERT_GE(copia, 0);
  EXPECT_STREQ(LineasAsig[copia].Grup, LineasAsig[id].Grup);
  EXPECT_STREQ(LineasAsig[copia].Asig, LineasAsig[id].Asig);
  std::vector<long> ids;
  for (t.First(); !t.Eof(); t.Next()) ids.push_back(t.FieldByName("ID").AsInteger());
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST_F(Marco, LasRejillasDeLineasFiltranLasTeclas) {
  TeclearEscuela();
  TDBGrid* g = marco->DBGridAsig;
  ASSERT_TRUE(g->OnKeyPress);
  struct Caso {
    const char* campo;
    QChar tecla;
    QChar esperada;
  };
  for (const Caso& c : {Caso{"NHORAS", QLatin1Char('"'), QChar(0xBD)},
                        Caso{"NALUM", QLatin1Char('a'), QChar()},
                        Caso{"SESICON", QLatin1Char('('), QLatin1Char('(')}}) {
    g->SetCampoSeleccionado(c.campo);
    QChar k = c.tecla;
    g->OnKeyPress(*g, k);
    EXPECT_EQ(k, c.esperada) << c.campo;
  }
}

TEST_F(Marco, LosComandosDelMarcoSeHabilitanPorPestana) {
  Pestana(TPestana::Asig);
  EXPECT_TRUE(marco->Comandos->Habilitado("MDuplicarLinea"));
  EXPECT_TRUE(marco->Comandos->Habilitado("MInsertar"));
  Pestana(TPestana::Coment);
  EXPECT_FALSE(marco->Comandos->Habilitado("MDuplicarLinea"));
  // The main window offers the frame's items once the frame is installed.
  Servicios.CrearMarcoDatos = CrearMarcoDatos;
  EXPECT_TRUE(Servicios.Instalados().count(servicio::MarcoDatos));
  Servicios.CrearMarcoDatos = nullptr;
}

}  // namespace prueba_dataentry_qt
