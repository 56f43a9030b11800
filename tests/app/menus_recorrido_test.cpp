// The main window's menus and tool bar walked in each state a user meets:
// no school open, the sample school on each data tab, its timetable shown,
// a dialog just closed. What is offered enabled does something.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ServiciosPrograma.h"
#include "dataentry/Datos.h"
#include "generator/Choques.h"
#include "generator/Modos.h"
#include "generator/qt/generar.h"
#include "hosting/Marcos.h"
#include "platform/ui/UiSinPantalla.h"
#include "shell/Main.h"
#include "solutions/soluc.h"
#include "storage/ComandosArchivo.h"
#include "storage/modulo.h"
#include "tests/Esperas.h"
#include "tests/MarcasProhibidas.h"
#include "tests/TempDir.h"
#include "tests/app/RecorridoEjemplo.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_menus_recorrido {

namespace {

// What a user can reach now: the items of the shown menu bar under menus
// he can open, the tool buttons he can see, and the keys that fire.
struct TOferta {
  std::set<std::string> menu;
  std::set<std::string> botones;
  std::set<std::string> teclas;
};

void RecorrerMenu(QMenu* m, bool alcanzable, TOferta& o) {
  for (QAction* a : m->actions()) {
    if (a->isSeparator()) continue;
    const bool visible = alcanzable && a->isVisible();
    if (QMenu* sub = a->menu()) {
      RecorrerMenu(sub, visible && a->isEnabled(), o);
      continue;
    }
    if (visible && a->isEnabled()) o.menu.insert(a->objectName().toStdString());
    if (a->isEnabled() && a->isVisible() && !a->shortcut().isEmpty())
      o.teclas.insert(a->objectName().toStdString());
  }
}

TOferta Oferta(TMainForm& v) {
  TOferta o;
  if (QMenuBar* b = v.MenuActual(); b && b->isVisible() && b->isEnabled())
    for (QAction* a : b->actions())
      if (QMenu* m = a->menu()) RecorrerMenu(m, a->isVisible() && a->isEnabled(), o);
  for (const auto& [nombre, b] : v.Botones)
    if (b->isVisibleTo(&v) && b->isEnabled()) o.botones.insert(nombre);
  return o;
}

// The walk starts with no school open: the window only, the school opened
// by the walk's own steps. Questions are answered No, as a user keeping
// what he has would.
class Menus : public TRecorridoEjemplo {
 protected:
  Menus() : TRecorridoEjemplo("test_menus_recorrido") {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MostrarVentana());
    QApplication::processEvents();
  }
  // The sample school, solved or with no timetable made yet, opened as
  // the file commands open it.
  void Abrir(bool resuelto) {
    const std::filesystem::path a =
        resuelto ? CopiarEjemploResuelto(prog_.ruta()) : prog_.ruta() / "sin-horario.DAT";
    if (!resuelto) std::filesystem::copy_file(MORBELAN_EJEMPLO, a);
    ASSERT_EQ(AbrirHorario(*v_, a.string(), false), 1);
    // The open command hands the keyboard to the data frame.
    v_->EnfocarMarcoDatos();
    QApplication::processEvents();
  }
  TMarcoDatos* Datos() const { return dynamic_cast<TMarcoDatos*>(MarcoDatos); }
  TMarcoSoluc* Soluc() const { return dynamic_cast<TMarcoSoluc*>(MarcoSoluc); }
  void ClicPestanaDatos(const char* nombre) {
    QWidget* w = Datos()->PageControl->findChild<QWidget*>(QLatin1String(nombre));
    ASSERT_NE(w, nullptr) << nombre;
    ClicPestanaDatos(Datos()->PageControl->indexOf(w));
  }
  void ClicPestanaDatos(int i) {
    QTabBar* barra = Datos()->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
    QApplication::processEvents();
  }
  void ClicPestanaSoluc(QWidget* w) {
    QTabBar* b = Soluc()->PageControl->tabBar();
    QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(Soluc()->PageControl->indexOf(w)).center());
    QApplication::processEvents();
  }

  // Opens the menu `titulo` of the bar on show with a click and clicks its
  // item `item`; a dialog it opens is closed with Escape as it comes, and
  // its name is returned ("" none).
  std::string ElegirItem(const char* titulo, const char* item) {
    QMenuBar* barra = v_->MenuActual();
    QAction* t = nullptr;
    for (QAction* a : barra->actions())
      if (a->menu() && a->menu()->objectName() == QLatin1String(titulo)) t = a;
    if (!t) {
      ADD_FAILURE() << "sin menú " << titulo;
      return {};
    }
    std::string dialogo;
    CuandoHaya([] { return QApplication::activeModalWidget() != nullptr; }, [&dialogo] {
      QWidget* w = QApplication::activeModalWidget();
      dialogo = w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName().toStdString();
      QTest::keyClick(w, Qt::Key_Escape);
    });
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(t).center());
    QApplication::processEvents();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) {
      ADD_FAILURE() << "no se despliega " << titulo;
      return {};
    }
    for (QAction* a : menu->actions())
      if (a->objectName() == QLatin1String(item)) {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        QApplication::processEvents();
        // The window manager gives the main window back its keyboard.
        v_->activateWindow();
        QApplication::processEvents();
        return dialogo;
      }
    ADD_FAILURE() << "sin " << item;
    return {};
  }

};

// The commands that act on the data frame only while its tool-bar panel is
// shown, and those that act on the current solution frame.
const std::set<std::string> kDeBarraDatos = {
    "MCortar", "MCopiar", "MPegar", "MBorrar", "MInsertar", "MSuprimirLinea", "MRecuperarLinea",
    "MDuplicarLinea",
    "MFiltro", "MBuscar", "MEnviaraDepart", "SpeedButtonCorta", "SpeedButtonCopia",
    "SpeedButtonPega", "SpeedButtonBusca", "SpeedButtonFiltro"};
const std::set<std::string> kDeMarcoSoluc = {"MPonerActual", "MMoverActual"};
// The generation commands, refused while the data have errors.
const std::set<std::string> kGenerar = {
    "MAsistenteGenerar", "MPonerTodas",    "MPonerNoColocadas", "MPonerEditada",
    "MPonerAsigMarcadas", "MMoverNoCondic", "MMoverMarcadas",   "MMoverEditada"};

// What is offered where it cannot act: a command of the data frame's panel
// while that panel is away, one of the solution frame with none, a
// generation with errors in the data, a key that fires an item no open menu
// shows, a frame holding the keyboard under another one's tool bar.
std::vector<std::string> OfrecidosSinDestino(TMainForm& v) {
  const TOferta o = Oferta(v);
  std::vector<std::string> malos;
  const bool barraDatos = v.PanelSBDatos->isVisibleTo(&v);
  for (const std::set<std::string>* c : {&o.menu, &o.teclas, &o.botones})
    for (const std::string& n : *c) {
      if (kDeBarraDatos.count(n) && !barraDatos) malos.push_back(n + " sin la barra de datos");
      if (kDeMarcoSoluc.count(n) && !MarcoSoluc) malos.push_back(n + " sin horario");
      if (kGenerar.count(n) && HayErrores) malos.push_back(n + " con errores en los datos");
    }
  for (const std::string& n : o.teclas)
    if (!o.menu.count(n)) malos.push_back(n + " por tecla, fuera de los menús");
  // The frame that holds the keyboard has its own tool bar in front.
  QWidget* foco = QApplication::focusWidget();
  if (foco && MarcoSoluc && !MarcoSoluc->isWindow() && MarcoSoluc->isAncestorOf(foco) &&
      !v.PanelSBSoluc->isVisibleTo(&v))
    malos.push_back("el horario tiene el teclado bajo la barra de los datos");
  if (foco && MarcoDatos && MarcoDatos->isAncestorOf(foco) && !barraDatos)
    malos.push_back("los datos tienen el teclado bajo la barra del horario");
  return malos;
}

// Each state a user meets, walked with clicks: what the menus, the tool bar
// and the keys offer acts on something there. Ctrl+F and Ctrl+U, Filtro and
// Buscar of the data frame, stayed live in the hidden Editar menu while a
// timetable was shown; back from the generation window the timetable had
// the keyboard under the data frame's tool bar, and clicks in it left it so;
// with errors in the data "Asignaturas marcadas." stayed enabled among the
// greyed generation commands, and a click on it was refused without a word.
TEST_F(Menus, EveryStateOffersOnlyCommandsThatActThere) {
  struct TPaso {
    const char* estado;
    std::function<void()> ir;
  };
  std::vector<TPaso> pasos = {
      {"sin horario abierto", [] {}},
      {"horario abierto", [this] { ASSERT_NO_FATAL_FAILURE(Abrir(true)); }},
  };
  for (const char* t : {"TabNomAsg", "TabProfes", "TabGrupos", "TabAulas", "TabDepart", "TabAsig",
                        "TabConex", "TabResPref", "TabComent", "TabConcierto"})
    pasos.push_back({t, [this, t] { ClicPestanaDatos(t); }});
  pasos.push_back({"horario: Prof.", [this] { ClicPestanaSoluc(Soluc()->TabProfe); }});
  pasos.push_back({"horario: Sin colocar", [this] { ClicPestanaSoluc(Soluc()->TabSinColocar); }});
  pasos.push_back({"horario: Comentarios", [this] { ClicPestanaSoluc(Soluc()->TabComent); }});
  pasos.push_back({"horario: Grupos", [this] { ClicPestanaSoluc(Soluc()->TabGrupos); }});
  pasos.push_back({"horario, tras Acerca de", [this] {
                     EXPECT_NE(ElegirItem("MAyuda", "MAcercaDe"), "");
                   }});
  pasos.push_back({"horario, tras Parámetros generales", [this] {
                     EXPECT_NE(ElegirItem("MDatos", "MParametrosGenerales"), "");
                   }});
  pasos.push_back({"datos de nuevo", [this] { ClicPestanaDatos("TabAsig"); }});
  // The generation window run from the data and left: the keyboard goes to
  // the timetable, whose tab the user then clicks.
  pasos.push_back({"horario, tras generar", [this] {
                     bool vista = false;
                     CuandoHaya([] { return FormGenerar && FormGenerar->isVisible(); }, [&vista] {
                       vista = true;
                       QTest::mouseClick(FormGenerar->BGenerar, Qt::LeftButton);
                       CuandoHaya([] { return !FormGenerar || FormGenerar->BSalir->isVisible(); }, [] {
                         if (FormGenerar) QTest::mouseClick(FormGenerar->BSalir, Qt::LeftButton);
                       });
                     });
                     v_->Item("MPonerNoColocadas")->trigger();
                     QApplication::processEvents();
                     EXPECT_TRUE(vista);
                     // The solved school stays whole and sound.
                     std::string informe;
                     EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
                     EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
                     EXPECT_EQ(SesionesSinColocar(), 0);
                     // The window manager gives the main window back its keyboard.
                     v_->activateWindow();
                     QApplication::processEvents();
                     ClicPestanaSoluc(Soluc()->TabGrupo);
                   }});
  pasos.push_back({"datos, tras Parámetros generales", [this] {
                     EXPECT_NE(ElegirItem("MDatos", "MParametrosGenerales"), "");
                   }});
  // A school whose timetable is not made yet: its timetable shows empty.
  pasos.push_back({"escuela sin horario hecho", [this] {
                     DatosModificados = 0;
                     ASSERT_NO_FATAL_FAILURE(Abrir(false));
                   }});
  pasos.push_back({"TabAsig", [this] { ClicPestanaDatos("TabAsig"); }});
  pasos.push_back({"horario vacío: Prof.", [this] { ClicPestanaSoluc(Soluc()->TabProfe); }});
  pasos.push_back({"TabNomAsg", [this] { ClicPestanaDatos("TabNomAsg"); }});
  // A teacher that does not exist typed into a subject line, and the tab
  // left: the checks list the error.
  pasos.push_back({"datos con errores", [this] {
                     ClicPestanaDatos("TabAsig");
                     plat::TDBGrid* g = Datos()->DBGridAsig;
                     const QModelIndex i = g->Modelo()->index(6, g->ColumnaDeCampo("PROF"));
                     QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
                     QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ZZZ9"));
                     QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                     ClicPestanaDatos("TabComent");
                     ASSERT_TRUE(HayErrores);
                   }});
  pasos.push_back({"TabAsig con errores", [this] { ClicPestanaDatos("TabAsig"); }});
  for (const TPaso& p : pasos) {
    SCOPED_TRACE(p.estado);
    ASSERT_NO_FATAL_FAILURE(p.ir());
    QApplication::processEvents();
    EXPECT_EQ(OfrecidosSinDestino(*v_), std::vector<std::string>{});
  }
}

}  // namespace

}  // namespace prueba_menus_recorrido
