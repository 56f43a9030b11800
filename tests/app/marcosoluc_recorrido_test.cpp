// The solution frame's navigators and headers through the real main window,
// on a small school saved and opened as a user's file: the search button
// finds a teacher, a group's header shows the parts of its name, the
// navigators step in the data frame's order, and leaving the frame makes
// the data frame show its tab afresh.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ServiciosPrograma.h"
#include "dataentry/Datos.h"
#include "hosting/Marcos.h"
#include "model/EscuelaEscrita.h"
#include "model/K.h"
#include "model/NumerarSinComprobaciones.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/RejillaDB.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "shell/Main.h"
#include "solutions/InfoSesion.h"
#include "solutions/soluc.h"
#include "storage/Archivo.h"
#include "storage/ComandosArchivo.h"
#include "storage/modulo.h"
#include "tests/Esperas.h"
#include "tests/SesionesApiladas.h"
#include "tests/TempDir.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_marcosoluc_recorrido {

namespace {

namespace fs = std::filesystem;

std::string Utf8(const QLabel* l) { return l->text().toStdString(); }

// Teachers typed in an order that is not the alphabetical one, so that the
// table's own order (N) and the abbreviations' differ.
struct TProfPequeno {
  const char* abrev;
  const char* nombre;
};
const TProfPequeno profesores[] = {
    {"ZOE", "Zoe Ruiz"}, {"ANA", "Ana Gil"}, {"LUIS", "Luis Pardo"}, {"BEA", "Bea Soto"}};

class MarcoSolucRecorrido : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacionDePrueba("test_marcosoluc_recorrido");
    DirPrograma = prog_.ruta();
    InstalarServiciosPrograma();
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog_.ruta(), dm_, v_));
    const fs::path archivo = prog_.ruta() / "pequeno.DAT";
    ASSERT_NO_FATAL_FAILURE(EscribirEscuela(archivo));
    v_->resize(1280, 800);
    v_->show();
    ASSERT_TRUE(espera::Expuesta(v_.get()));
    v_->activateWindow();
    ASSERT_TRUE(espera::Activa(v_.get()));
    ASSERT_EQ(AbrirHorario(*v_, archivo.string(), false), 1);
    QApplication::processEvents();
    if (!ListaMarcoSoluc[0]) {
      SolucionCargada = 1;
      v_->NuevoMarcoSoluciones();
      QApplication::processEvents();
    }
    marco_ = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
    ASSERT_NE(marco_, nullptr);
    ReorganizacionAutomatica = 0;
  }
  void TearDown() override {
    marco_ = nullptr;
    v_.reset();
    dm_.reset();
    Servicios = TServiciosMain{};
    DirPrograma.clear();
    ArchivoDatos.clear();
    DatosCargados = 0;
  }

  // Two groups of two turns, four teachers, two classrooms, every lesson
  // placed; saved as the program saves a timetable, the model then emptied.
  static void EscribirEscuela(const fs::path& archivo) {
    InicializarDatos();
    InicializarSolucion(1);
    NumDias = 5;
    NumHoras = 6;
    MaxHorasDia = 5;
    MinHorasDia = 1;
    for (const char* a : {"MAT", "LEN", "ING", "HIS"}) escuela::Asig(a);
    const int32_t g1 = escuela::Grupo("1A", "ESO", "1");
    plat::CopiarCampo(Grupos[g1].G.Turno, "M");
    plat::CopiarCampo(Grupos[g1].G.Grupo, "A");
    const int32_t g2 = escuela::Grupo("2BT", "BACH", "2");
    plat::CopiarCampo(Grupos[g2].G.Turno, "T");
    plat::CopiarCampo(Grupos[g2].G.Grupo, "B");
    for (const auto& p : profesores) {
      const int32_t i = escuela::Prof(p.abrev);
      plat::CopiarCampo(Profes[i].Nombre, p.nombre);
    }
    escuela::Aula("C3");
    escuela::Aula("A2");
    escuela::Linea("MAT", "1A", "ZOE", {"C3"}, "2", "11");
    escuela::Linea("LEN", "1A", "ANA", {"C3"}, "2", "11");
    escuela::Linea("ING", "2BT", "LUIS", {"A2"}, "2", "11");
    escuela::Linea("HIS", "2BT", "BEA", {"A2"}, "2", "11");
    ASSERT_TRUE(escuela::ApilarSesiones());
    escuela::ColocarEnPrimerHueco();
    SolucionCargada = 1;
    ASSERT_EQ(SalvarArchivoDatos(archivo.string(), false), 1);
    InicializarDatos();
    InicializarSolucion(1);
    DatosCargados = DatosModificados = SolucionModificada = 0;
  }

  void Pestana(QWidget* tab) {
    QTabWidget* pc = marco_->PageControl;
    const QRect r = pc->tabBar()->tabRect(pc->indexOf(tab));
    QTest::mouseClick(pc->tabBar(), Qt::LeftButton, {}, r.center());
    QApplication::processEvents();
  }
  // The navigator button with this hint in the header of `panel`.
  static QToolButton* Boton(QWidget* panel, const char* hint) {
    for (QToolButton* b : panel->findChildren<QToolButton*>())
      if (b->toolTip() == QString::fromUtf8(hint)) return b;
    return nullptr;
  }
  void Pulsar(QToolButton* b) {
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isVisible());
    ASSERT_TRUE(b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
  }
  std::string Mostrado() const {
    const TVistaHorario& v = marco_->Vista;
    if (!v.Entidades || v.EntidadActual < 0) return {};
    return std::string(plat::TextoCampo(v.Entidades[v.EntidadActual].Abrev));
  }

  plat::UiDePrueba ui_;
  TempDir prog_;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
  TMarcoSoluc* marco_ = nullptr;
};

// "Buscar profesor" opens the list of teachers; typing the start of one and
// Enter shows that teacher's timetable and header; Escape changes nothing.
// The other two headers search their own lists.
TEST_F(MarcoSolucRecorrido, TheSearchButtonShowsTheTeacherChosenFromTheList) {
  const struct {
    QWidget* tab;
    QWidget* panel;
    const char* hint;
    const char* dialogo;
    const char* tecleado;
    const char* esperado;
    QLabel* abrev;
  } casos[] = {
      {marco_->TabProfe, marco_->Panel4, "Buscar profesor", "wwSearchDialogProf", "lu", "LUIS",
       marco_->DBTAbrevProf},
      {marco_->TabGrupo, marco_->Panel5, "Buscar grupo", "wwSearchDialogGrup", "2", "2BT",
       marco_->DBTAbrevGrup},
      {marco_->TabAula, marco_->Panel2, "Buscar aula", "wwSearchDialogAula", "a2", "A2",
       marco_->DBTAbrevAula},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.hint);
    Pestana(c.tab);
    QToolButton* buscar = Boton(c.panel, c.hint);
    ASSERT_NE(buscar, nullptr);
    const std::string antes = Mostrado();
    ASSERT_NE(antes, c.esperado);
    // Escape leaves the frame where it was.
    std::string titulo;
    CuandoHaya(
        [&] {
          auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
          return d && d->objectName() == QLatin1String(c.dialogo) && d->isActiveWindow() &&
                 QApplication::focusWidget() && d->isAncestorOf(QApplication::focusWidget());
        },
        [&] {
          titulo = QApplication::activeModalWidget()->windowTitle().toStdString();
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
    Pulsar(buscar);
    EXPECT_NE(titulo.find("Lista de"), std::string::npos) << titulo;
    EXPECT_EQ(Mostrado(), antes);
    // Typed and chosen with Enter.
    CuandoHaya(
        [&] {
          auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
          return d && d->objectName() == QLatin1String(c.dialogo) && d->isActiveWindow() &&
                 QApplication::focusWidget() && d->isAncestorOf(QApplication::focusWidget());
        },
        [&] {
          QWidget* foco = QApplication::focusWidget();
          QTest::keyClicks(foco, QString::fromLatin1(c.tecleado));
          QTest::keyClick(foco, Qt::Key_Return);
        });
    Pulsar(buscar);
    EXPECT_EQ(Mostrado(), c.esperado);
    EXPECT_EQ(Utf8(c.abrev), c.esperado);
  }
}

// The group's header shows its turn, level, course and letter beside its
// abbreviation, and follows the navigator.
TEST_F(MarcoSolucRecorrido, TheGroupHeaderShowsTheGroupsNameParts) {
  Pestana(marco_->TabGrupo);
  QToolButton* primero = Boton(marco_->Panel5, "Primer grupo");
  QToolButton* siguiente = Boton(marco_->Panel5, "Grupos siguiente");
  if (primero->isEnabled()) Pulsar(primero);
  const struct {
    const char *abrev, *turno, *nivel, *curso, *grupo;
  } esperados[] = {{"1A", "M", "ESO", "1", "A"}, {"2BT", "T", "BACH", "2", "B"}};
  bool primera = true;
  for (const auto& e : esperados) {
    SCOPED_TRACE(e.abrev);
    if (!primera) Pulsar(siguiente);
    primera = false;
    EXPECT_EQ(Utf8(marco_->DBTAbrevGrup), e.abrev);
    EXPECT_EQ(Utf8(marco_->DBTTurno), e.turno);
    EXPECT_EQ(Utf8(marco_->DBTNivel), e.nivel);
    EXPECT_EQ(Utf8(marco_->DBTCurso), e.curso);
    EXPECT_EQ(Utf8(marco_->DBTGrupo), e.grupo);
    for (QLabel* l : {marco_->DBTTurno, marco_->DBTNivel, marco_->DBTCurso, marco_->DBTGrupo})
      EXPECT_TRUE(l->isVisible());
  }
}

// The frame's navigators step through teachers, groups and classrooms in
// the order the data frame's tables have, not by abbreviation.
TEST_F(MarcoSolucRecorrido, TheNavigatorsStepInTheDataFramesOrder) {
  const struct {
    QWidget* tab;
    QWidget* panel;
    const char *primero, *siguiente;
    plat::dbase::TTable* tabla;
  } casos[] = {
      {marco_->TabProfe, marco_->Panel4, "Primer profesor", "Profesor siguiente", &DataMod->TablaProf},
      {marco_->TabGrupo, marco_->Panel5, "Primer grupo", "Grupos siguiente", &DataMod->TablaGrup},
      {marco_->TabAula, marco_->Panel2, "Primer aula", "Aula siguiente", &DataMod->TablaAula},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.primero);
    // The order the data frame's navigator walks, without the "*" row.
    std::vector<std::string> datos;
    plat::dbase::TTable& t = *c.tabla;
    ASSERT_TRUE(t.Active());
    const plat::dbase::TBookmark b = t.GetBookmark();
    for (t.First(); !t.Eof(); t.Next()) {
      std::string a = t.FieldByName("ABREV").AsString();
      while (!a.empty() && a.back() == ' ') a.pop_back();
      if (a != "*") datos.push_back(a);
    }
    t.GotoBookmark(b);
    ASSERT_GE(datos.size(), 2u);
    if (c.tabla == &DataMod->TablaProf) {
      EXPECT_EQ(datos, (std::vector<std::string>{"ZOE", "ANA", "LUIS", "BEA"}));
    }
    Pestana(c.tab);
    QToolButton* primero = Boton(c.panel, c.primero);
    QToolButton* siguiente = Boton(c.panel, c.siguiente);
    if (primero->isEnabled()) Pulsar(primero);
    std::vector<std::string> vistos{Mostrado()};
    while (siguiente->isEnabled() && vistos.size() < 10) {
      Pulsar(siguiente);
      vistos.push_back(Mostrado());
    }
    EXPECT_EQ(vistos, datos);
  }
}

// Leaving the frame for the main window's tool bar resets the caption and
// makes the data frame forget its grid, so that going back to it shows its
// tab afresh.
TEST_F(MarcoSolucRecorrido, LeavingTheFrameMakesTheDataFrameShowItsTabAfresh) {
  auto* datos = dynamic_cast<TMarcoDatos*>(MarcoDatos);
  ASSERT_NE(datos, nullptr);
  ASSERT_NE(datos->GrillaActual, nullptr);
  Pestana(marco_->TabProfe);
  // Working in the data frame's subject names gives it a current grid.
  plat::TDBGrid* nombres = datos->DBGridNomAsg;
  ASSERT_NE(nombres, nullptr);
  ASSERT_TRUE(nombres->isVisible());
  QTest::mouseClick(nombres->viewport(), Qt::LeftButton, {},
                    nombres->visualRect(nombres->model()->index(0, 1)).center());
  QApplication::processEvents();
  ASSERT_NE(datos->GrillaActual, nullptr);
  // Into the solution frame's grid.
  const plat::TRect r = marco_->DrawGridProf->CellRect(1, 1);
  QTest::mouseClick(marco_->DrawGridProf->viewport(), Qt::LeftButton, {},
                    QPoint(r.Left + 5, r.Top + 3));
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), marco_->DrawGridProf);
  ASSERT_EQ(MarcoSoluc, marco_);
  v_->setWindowTitle(QStringLiteral("otro"));
  // Into the font size box of the tool bar.
  QLineEdit* tamano = v_->OvcComboSizeFontBox->lineEdit();
  ASSERT_NE(tamano, nullptr);
  QTest::mouseClick(tamano, Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), v_->OvcComboSizeFontBox);
  EXPECT_EQ(datos->GrillaActual, nullptr);
  EXPECT_NE(v_->windowTitle(), QStringLiteral("otro"));
  EXPECT_TRUE(v_->windowTitle().contains(QStringLiteral("pequeno"), Qt::CaseInsensitive))
      << v_->windowTitle().toStdString();
  // Back in the subject names, the tab is shown again and its grid is the
  // current one.
  QTest::mouseClick(nombres->viewport(), Qt::LeftButton, {},
                    nombres->visualRect(nombres->model()->index(0, 1)).center());
  QApplication::processEvents();
  EXPECT_EQ(datos->GrillaActual, nombres);
}

// Straight from the data frame's subject names, one click on a timetable
// cell gives the keyboard to the timetable, not to a data editor.
TEST_F(MarcoSolucRecorrido, OneClickOnTheTimetableFromTheDataFrameTakesTheKeyboard) {
  auto* datos = dynamic_cast<TMarcoDatos*>(MarcoDatos);
  ASSERT_NE(datos, nullptr);
  Pestana(marco_->TabProfe);
  plat::TDBGrid* nombres = datos->DBGridNomAsg;
  ASSERT_NE(nombres, nullptr);
  QTest::mouseClick(nombres->viewport(), Qt::LeftButton, {},
                    nombres->visualRect(nombres->model()->index(0, 1)).center());
  QApplication::processEvents();
  const plat::TRect r = marco_->DrawGridProf->CellRect(1, 1);
  QTest::mouseClick(marco_->DrawGridProf->viewport(), Qt::LeftButton, {}, QPoint(r.Left + 5, r.Top + 3));
  QApplication::processEvents();
  QWidget* foco = QApplication::focusWidget();
  EXPECT_EQ(foco, marco_->DrawGridProf)
      << (foco ? foco->metaObject()->className() + std::string(" ") + foco->objectName().toStdString() +
                     " in " + (foco->parentWidget() ? foco->parentWidget()->objectName().toStdString() : "")
               : std::string("none"));
  EXPECT_EQ(MarcoSoluc, marco_);
}

// Entering the frame with automatic reorganisation on after a data change
// rebuilds the sessions; the subject lines then show only the optional
// columns whose options are on.
TEST_F(MarcoSolucRecorrido, EnteringAfterADataChangeShowsOnlyTheLineColumnsInUse) {
  auto* datos = dynamic_cast<TMarcoDatos*>(MarcoDatos);
  ASSERT_NE(datos, nullptr);
  QAction* reorganizar = v_->Item("MReorganizarAutomat");
  ASSERT_NE(reorganizar, nullptr);
  if (!ReorganizacionAutomatica) reorganizar->trigger();
  ASSERT_EQ(ReorganizacionAutomatica, 1);
  datos->MostrarPestana("TabAsig");
  QApplication::processEvents();
  plat::TDBGrid* lineas = datos->DBGridAsig;
  ASSERT_NE(lineas, nullptr);
  ASSERT_TRUE(lineas->isVisible());
  // Alternative classrooms were in use when the columns were laid out and
  // are off now.
  UsarAulasAlter = 1;
  datos->AjustarColumnas();
  ASSERT_FALSE(lineas->isColumnHidden(lineas->ColumnaDeCampo("AULA1")));
  UsarAulasAlter = 0;
  SesionesAlDia = 0;  // as a data edit leaves it
  // The user is in the lines, where the data was changed, and comes to the
  // timetable from there.
  const QRect celda = lineas->visualRect(lineas->Modelo()->index(0, lineas->ColumnaDeCampo("N")));
  QTest::mouseClick(lineas->viewport(), Qt::LeftButton, {}, celda.center());
  QApplication::processEvents();
  ASSERT_TRUE(datos->isAncestorOf(QApplication::focusWidget()));
  Pestana(marco_->TabProfe);
  const plat::TRect r = marco_->DrawGridProf->CellRect(1, 1);
  QTest::mouseClick(marco_->DrawGridProf->viewport(), Qt::LeftButton, {},
                    QPoint(r.Left + 5, r.Top + 3));
  QApplication::processEvents();
  EXPECT_EQ(SesionesAlDia, 1);
  for (const char* campo : {"AULA1", "AULA2", "AULA3", "AULA4"}) {
    SCOPED_TRACE(campo);
    EXPECT_TRUE(lineas->isColumnHidden(lineas->ColumnaDeCampo(campo)));
  }
  EXPECT_FALSE(lineas->isColumnHidden(lineas->ColumnaDeCampo("AULA0")));
}

// From the data frame, a click anywhere on the timetable's page makes the
// timetable the active frame, as a click in its grid does: its current tab,
// the teacher's name and abbreviation, the bare header. The session panel
// and the solution tool bar come, the data tool bar goes.
TEST_F(MarcoSolucRecorrido, AClickAnywhereOnTheTimetablesPageActivatesIt) {
  auto* datos = dynamic_cast<TMarcoDatos*>(MarcoDatos);
  ASSERT_NE(datos, nullptr);
  Pestana(marco_->TabProfe);
  QTabBar* barra = marco_->PageControl->tabBar();
  struct Caso {
    const char* nombre;
    QWidget* donde;
    QPoint punto;
    QWidget* pagina;
  };
  QToolButton* siguiente = Boton(marco_->Panel4, "Profesor siguiente");
  ASSERT_NE(siguiente, nullptr);
  const Caso casos[] = {
      {"current tab", barra, barra->tabRect(marco_->PageControl->indexOf(marco_->TabProfe)).center(),
       marco_->TabProfe},
      {"teacher's name", marco_->DBTProf, QPoint(4, marco_->DBTProf->height() / 2), marco_->TabProfe},
      {"teacher's abbreviation", marco_->DBTAbrevProf, QPoint(4, marco_->DBTAbrevProf->height() / 2),
       marco_->TabProfe},
      {"header", marco_->Panel4, QPoint(marco_->Panel4->width() - 4, marco_->Panel4->height() / 2),
       marco_->TabProfe},
      {"next teacher", siguiente, siguiente->rect().center(), marco_->TabProfe},
      {"grid", marco_->DrawGridProf->viewport(),
       QPoint(marco_->DrawGridProf->CellRect(1, 1).Left + 5, marco_->DrawGridProf->CellRect(1, 1).Top + 3),
       marco_->TabProfe},
      {"another tab", barra, barra->tabRect(marco_->PageControl->indexOf(marco_->TabGrupo)).center(),
       marco_->TabGrupo},
  };
  plat::TDBGrid* nombres = datos->DBGridNomAsg;
  ASSERT_NE(nombres, nullptr);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // In the data frame's subject names first.
    QTest::mouseClick(nombres->viewport(), Qt::LeftButton, {},
                      nombres->visualRect(nombres->model()->index(0, 1)).center());
    QApplication::processEvents();
    ASSERT_TRUE(datos->isAncestorOf(QApplication::focusWidget()));
    ASSERT_FALSE(v_->PanelSBDatos->isHidden());
    ASSERT_TRUE(v_->PanelSBSoluc->isHidden());
    ASSERT_TRUE(c.donde->isVisible());
    QTest::mouseClick(c.donde, Qt::LeftButton, {}, c.punto);
    QApplication::processEvents();
    EXPECT_EQ(MarcoSoluc, marco_);
    EXPECT_TRUE(marco_->isAncestorOf(QApplication::focusWidget()));
    EXPECT_FALSE(v_->PanelSBSoluc->isHidden());
    EXPECT_TRUE(v_->PanelSBDatos->isHidden());
    TFormInfoSesion* panel = PanelInfoSesion();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(marco_->PageControl->currentWidget(), c.pagina);
  }
}

}  // namespace

}  // namespace prueba_marcosoluc_recorrido
