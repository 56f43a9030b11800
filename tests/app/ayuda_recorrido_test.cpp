// The tool bar's pictures and hints, and the program's help as a user meets
// them in the real main window: F1, the Ayuda buttons and Ayuda > Contenidos
// open the help window of the program on the page of what is in front of
// the user, with no web browser on the machine.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "dataentry/Datos.h"
#include "platform/qt/Ayuda.h"
#include "platform/qt/Dialogos.h"
#include "shell/AsistenteEntrarDatos.h"
#include "shell/AsistenteGenerar.h"
#include "shell/ContextosAyuda.h"
#include "tests/Esperas.h"
#include "tests/app/RecorridoEjemplo.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_ayuda_recorrido {

namespace fs = std::filesystem;

namespace {

std::string S(const QString& q) { return q.toStdString(); }

std::string Leer(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream o;
  o << f.rdbuf();
  return o.str();
}

// Whether the picture paints something at tool-bar size (an icon whose
// file cannot be read is not null but paints nothing).
bool Pinta(const QIcon& icono) {
  const QImage im = icono.pixmap(QSize(24, 24)).toImage();
  if (im.isNull()) return false;
  int opacos = 0;
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width(); ++x)
      if (qAlpha(im.pixel(x, y)) > 128) ++opacos;
  return opacos > 20;
}

class Ayuda : public TRecorridoEjemplo {
 protected:
  Ayuda() : TRecorridoEjemplo("test_ayuda_recorrido") {}
  void SetUp() override {
    TRecorridoEjemplo::SetUp();
    if (HasFatalFailure()) return;
    fs::copy(fs::path(MORBELAN_RECURSOS) / "Ayuda", prog_ / "Ayuda", fs::copy_options::recursive);
    v_->activateWindow();
    ASSERT_TRUE(espera::Activa(v_.get()));
  }
  void TearDown() override {
    if (FormAsistenteEntrarDatos) delete FormAsistenteEntrarDatos;
    TRecorridoEjemplo::TearDown();
    EXPECT_EQ(plat::VentanaAyuda(), nullptr) << "the help window goes with the main window";
  }

  // The page the help window shows: its file name and its place in it.
  std::string PaginaMostrada() const {
    plat::TVentanaAyuda* w = plat::VentanaAyuda();
    if (!w || !w->isVisible()) return "(no help window)";
    const QUrl u = w->Texto->source();
    return S(QFileInfo(u.toLocalFile()).fileName()) +
           (u.fragment().isEmpty() ? std::string() : "#" + S(u.fragment()));
  }
  // Closes the help window; the main window is active again, as the
  // desktop makes it.
  void CerrarAyuda() {
    if (plat::TVentanaAyuda* w = plat::VentanaAyuda()) {
      QTest::mouseClick(w->BCerrar, Qt::LeftButton);
      QApplication::processEvents();
    }
    v_->activateWindow();
    EXPECT_TRUE(espera::Activa(v_.get()));
  }
};

// Every tool button: its name, tooltip and status-bar text.
struct BotonEsperado {
  const char* nombre;
  const char* tooltip;
  const char* estado;
};
constexpr BotonEsperado kBarra[] = {
    {"SpeedButton4", "Nuevo horario", "Nuevo horario"},
    {"SpeedButton8", "Abrir horario", "Abrir horario"},
    {"SpeedButton3", "Salvar horario", "Salvar horario"},
    {"SpeedButton5", "Solución nueva", "Solución nueva"},
    {"SpeedButton9", "Imprimir", "Imprimir"},
    {"SBLayout1", "Ver Datos y Solución", "Ver Datos y Solución"},
    {"SBLayout2", "Ver solo Datos", "Ver solo Datos"},
    {"SBLayout3", "Ver solo Solución", "Ver solo Solución"},
    {"SpeedButtonCorta", "Cortar", "Cortar"},
    {"SpeedButtonCopia", "Copiar", "Copiar"},
    {"SpeedButtonPega", "Pegar", "Pegar"},
    {"SpeedButtonBusca", "Buscar", "Buscar y/o reemplazar"},
    {"SpeedButtonFiltro", "Filtrar", "Filtrar"},
    {"SpeedButtonCopiar", "Copiar sesión", "Copiar"},
    {"SpeedButtonQuitar", "Quitar sesión (cortar)", "Quitar(cortar)"},
    {"SpeedButtonPoner", "Poner sesión(Pegar)", "Poner(Pegar)"},
    {"SpeedButtonConfCelda", "Configurar celda", "Configurar celda"},
    {"SpeedButtonUndo", "Deshacer", "Deshacer"},
    {"SpeedButtonRedo", "Rehacer", "Rehacer"},
    {"SpeedButtonEditar", "Editar sesión", "Editar"},
    {"SpeedButtonFijar", "Fijar sesión", "Fijar sesión"},
    {"SpeedButtonfijartodo", "Fijar todo", "Fijar todo"},
    {"SpeedButtonFijarhorario", "Fijar horario completo", "Fijar horario completo"},
    {"SpeedButtonMarcar", "Marcar sesión", "Marcar"},
    {"SpeedButtonMarcartodo", "Marcar todo", "Marcar todo"},
    {"SpeedButtonPermutar", "Permutar", "Permutar"},
    {"SpeedButtonIntercambiar", "Intercambiar", "Intercambiar"},
    {"SpeedButtonCopiaClip", "Copiar", "Copiar horarios en el prortapapeles de Windows"},
};

TEST_F(Ayuda, EveryToolButtonShowsAPictureAndItsHint) {
  std::set<qint64> distintas;
  for (const BotonEsperado& e : kBarra) {
    SCOPED_TRACE(e.nombre);
    QToolButton* b = v_->Boton(e.nombre);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->text().isEmpty()) << "a letter instead of a picture: " << S(b->text());
    EXPECT_FALSE(b->icon().isNull());
    EXPECT_TRUE(Pinta(b->icon()));
    EXPECT_EQ(S(b->toolTip()), e.tooltip);
    EXPECT_EQ(S(b->statusTip()), e.estado);
    distintas.insert(b->icon().pixmap(QSize(24, 24)).toImage().cacheKey());
  }
  // Undo and redo are the usual curved arrows, told apart.
  const QImage deshacer = v_->Boton("SpeedButtonUndo")->icon().pixmap(QSize(24, 24)).toImage();
  const QImage rehacer = v_->Boton("SpeedButtonRedo")->icon().pixmap(QSize(24, 24)).toImage();
  EXPECT_NE(deshacer, rehacer);
  if (QIcon::hasThemeIcon(QStringLiteral("edit-undo"))) {
    EXPECT_EQ(S(v_->Boton("SpeedButtonUndo")->icon().name()), "edit-undo");
    EXPECT_EQ(S(v_->Boton("SpeedButtonRedo")->icon().name()), "edit-redo");
  }
  // Fix, fix all and fix the whole timetable look different.
  const auto imagen = [this](const char* n) {
    return v_->Boton(n)->icon().pixmap(QSize(24, 24)).toImage();
  };
  EXPECT_NE(imagen("SpeedButtonFijar"), imagen("SpeedButtonfijartodo"));
  EXPECT_NE(imagen("SpeedButtonfijartodo"), imagen("SpeedButtonFijarhorario"));
  EXPECT_NE(imagen("SBLayout1"), imagen("SBLayout2"));
  EXPECT_NE(imagen("SBLayout2"), imagen("SBLayout3"));

  // The mouse over a button of the data bar: its text in the status bar.
  QToolButton* buscar = v_->Boton("SpeedButtonBusca");
  ASSERT_TRUE(buscar->isVisible());
  const QPoint centro = buscar->rect().center();
  QEnterEvent entra(centro, buscar->mapTo(v_.get(), centro), buscar->mapToGlobal(centro));
  QApplication::sendEvent(buscar, &entra);
  QApplication::processEvents();
  EXPECT_EQ(S(v_->PanelesEstado[0]->text()), "Buscar y/o reemplazar");
}

// Every help context of a window or menu item leads to a page in Spanish
// that exists and holds the place the context names.
TEST_F(Ayuda, EveryHelpContextLeadsToItsPage) {
  const int contextos[] = {
      1001, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1013, 1014, 1017, 1019, 1020, 1021,
      1022, 1023, 1024, 1025, 1026, 1027, 1028, 1029, 1030, 1031, 1032, 1033, 1034, 1035,
      1036, 1037, 1038, 1039, 1040, 1041, 1042, 1043, 1044, 1045, 1046, 1047, 1048, 1049,
      1050, 1051, 1065, 1068, 1075, 1077, 1110, 1112, 1113, 1116, 3333, 4001, 4002, 4005,
      4006, 4007, 4008, 4011, 4020, 4024, 6001, 6002, 6003, 6014, 6044, 6054, 6064, 6074,
      6125, 6135, 6175, 6185, 6205, 10002, 10003, 10004, 10044, 10046, 10048, 10050};
  std::set<int> todos(std::begin(contextos), std::end(contextos));
  // The menu items of both menus and the windows' own table.
  for (QMenuBar* barra : {v_->MenuInicio, v_->MenuDatos})
    for (QAction* a : barra->findChildren<QAction*>())
      if (const int c = a->property("ContextoAyuda").toInt()) todos.insert(c);
  for (const auto& [clave, c] : ContextosAyuda()) todos.insert(c);
  for (const int c : todos) {
    SCOPED_TRACE(c);
    const std::string pagina = plat::PaginaAyuda(prog_.ruta(), c);
    ASSERT_FALSE(pagina.empty());
    const auto almohadilla = pagina.find('#');
    const fs::path archivo = prog_ / "Ayuda" / pagina.substr(0, almohadilla);
    ASSERT_TRUE(fs::is_regular_file(archivo)) << archivo;
    const std::string html = Leer(archivo);
    EXPECT_NE(html.find("<html lang=\"es\">"), std::string::npos);
    EXPECT_NE(html.find("<h1>"), std::string::npos);
    if (almohadilla != std::string::npos) {
      EXPECT_NE(html.find("id=\"" + pagina.substr(almohadilla + 1) + "\""), std::string::npos)
          << pagina;
    }
  }
  // The contents lead to every page.
  const std::string indice = Leer(prog_ / "Ayuda" / "index.html");
  for (const auto& e : fs::directory_iterator(prog_ / "Ayuda"))
    if (e.path().extension() == ".html" && e.path().filename() != "index.html") {
      EXPECT_NE(indice.find("href=\"" + e.path().filename().string()), std::string::npos)
          << e.path().filename();
    }
}

TEST_F(Ayuda, F1OnADataTabOpensThatTabsPage) {
  struct Caso {
    TPestana pestana;
    const char* pagina;
  };
  const Caso casos[] = {{TPestana::NomAsg, "datos.html#nombres"},
                        {TPestana::Profes, "datos.html#profesores"},
                        {TPestana::Asig, "datos.html#lineas"},
                        {TPestana::Conex, "datos.html#conexiones"},
                        {TPestana::Depart, "departamentos.html"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.pagina);
    Pestana(c.pestana);
    QWidget* pagina = marco_->PageControl->currentWidget();
    // The user clicks into the tab's grid and asks for help.
    QWidget* rejilla = nullptr;
    for (QWidget* w : pagina->findChildren<QWidget*>())
      if (w->isVisible() && w->focusPolicy() != Qt::NoFocus && w->inherits("QAbstractItemView")) {
        rejilla = w;
        break;
      }
    ASSERT_NE(rejilla, nullptr);
    QTest::mouseClick(rejilla, Qt::LeftButton, {}, QPoint(5, 5));
    rejilla->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QApplication::processEvents();
    EXPECT_EQ(PaginaMostrada(), c.pagina);
    ASSERT_NE(plat::VentanaAyuda(), nullptr);
    EXPECT_TRUE(plat::VentanaAyuda()->Texto->documentTitle().startsWith(QStringLiteral("Morbelan")));
    CerrarAyuda();
  }
  EXPECT_TRUE(ui_.mensajes.empty());
}

// The key goes to the timetable under the mouse even while the desktop
// has made no window active (a bare X server).
TEST_F(Ayuda, F1OnTheTimetableOpensTheSolutionFramesPage) {
  TMarcoSolucBase* marco = ListaMarcoSoluc[0];
  ASSERT_NE(marco, nullptr);
  auto* pestanas = marco->findChild<QTabWidget*>(QStringLiteral("PageControl"));
  ASSERT_NE(pestanas, nullptr);
  QWidget* rejilla = nullptr;
  for (QWidget* w : pestanas->currentWidget()->findChildren<QWidget*>())
    if (w->isVisible() && w->focusPolicy() != Qt::NoFocus) {
      rejilla = w;
      break;
    }
  ASSERT_NE(rejilla, nullptr);
  QApplication::setActiveWindow(nullptr);
  QTest::keyClick(rejilla, Qt::Key_F1);
  QApplication::processEvents();
  EXPECT_EQ(PaginaMostrada(), "soluciones.html");
  CerrarAyuda();
}

TEST_F(Ayuda, F1OnAMenuItemOpensItsPage) {
  QMenu* datos = v_->MenuDatos->findChild<QMenu*>(QStringLiteral("MDatos"));
  ASSERT_NE(datos, nullptr);
  // Alt+D opens the Datos menu on its first item, "Parámetros generales".
  QTest::keyClick(v_.get(), Qt::Key_D, Qt::AltModifier);
  QApplication::processEvents();
  ASSERT_TRUE(datos->isVisible());
  if (!datos->activeAction()) QTest::keyClick(datos, Qt::Key_Down);
  ASSERT_NE(datos->activeAction(), nullptr);
  ASSERT_EQ(S(datos->activeAction()->objectName()), "MParametrosGenerales");
  QTest::keyClick(datos, Qt::Key_F1);
  QApplication::processEvents();
  EXPECT_FALSE(datos->isVisible());
  EXPECT_EQ(PaginaMostrada(), "parametros.html");
  // Its Contenidos button leads to the contents, Atrás back.
  plat::TVentanaAyuda* w = plat::VentanaAyuda();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->BAtras->isEnabled());
  QTest::mouseClick(w->BContenidos, Qt::LeftButton);
  EXPECT_EQ(PaginaMostrada(), "index.html");
  ASSERT_TRUE(w->BAtras->isEnabled());
  QTest::mouseClick(w->BAtras, Qt::LeftButton);
  EXPECT_EQ(PaginaMostrada(), "parametros.html");
  // Esc closes it.
  QTest::keyClick(w->Texto, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(PaginaMostrada(), "(no help window)");
}

TEST_F(Ayuda, ContenidosOpensTheProgramsHelpWindowWithoutABrowser) {
  // With no window active yet, as under a bare X server at start.
  QApplication::setActiveWindow(nullptr);
  v_->Item("MContenidos")->trigger();
  QApplication::processEvents();
  EXPECT_EQ(PaginaMostrada(), "index.html");
  ASSERT_NE(plat::VentanaAyuda(), nullptr);
  EXPECT_EQ(plat::VentanaAyuda()->window(), plat::VentanaAyuda());
  const QSize t = plat::VentanaAyuda()->size();
  EXPECT_LE(t.width(), 1280);
  EXPECT_LE(t.height(), 800);
  CerrarAyuda();
  v_->Item("MComoUsar")->trigger();
  QApplication::processEvents();
  EXPECT_EQ(PaginaMostrada(), "uso.html");
  CerrarAyuda();
  EXPECT_TRUE(ui_.mensajes.empty());
}

TEST_F(Ayuda, TheDataWizardsAyudaButtonOpensThePageOfItsStep) {
  v_->Item("MAsistenteEntrarDatos2")->trigger();
  QApplication::processEvents();
  ASSERT_NE(FormAsistenteEntrarDatos, nullptr);
  QPushButton* ayuda = FormAsistenteEntrarDatos->BAyuda;
  ASSERT_TRUE(ayuda->isEnabled());
  QTest::mouseClick(ayuda, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(PaginaMostrada(), "datos.html#nombres");
  CerrarAyuda();
  QTest::mouseClick(FormAsistenteEntrarDatos->BSiguiente, Qt::LeftButton);
  QApplication::processEvents();
  QTest::mouseClick(FormAsistenteEntrarDatos->BAyuda, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(PaginaMostrada(), "datos.html#profesores");
  CerrarAyuda();
}

// A wizard stays on top of the program; the help asked while one is open
// must not open under it, and help asked with none open covers nothing.
TEST_F(Ayuda, TheHelpOpensAboveAWizardThatStaysOnTop) {
  auto encima = [] {
    plat::TVentanaAyuda* w = plat::VentanaAyuda();
    return w && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  };
  v_->Item("MContenidos")->trigger();
  QApplication::processEvents();
  EXPECT_EQ(PaginaMostrada(), "index.html");
  EXPECT_FALSE(encima());
  CerrarAyuda();

  // The data wizard, open without waiting: its own button and the main
  // window's menu while it is open.
  v_->Item("MAsistenteEntrarDatos2")->trigger();
  QApplication::processEvents();
  ASSERT_NE(FormAsistenteEntrarDatos, nullptr);
  QTest::mouseClick(FormAsistenteEntrarDatos->BAyuda, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(PaginaMostrada(), "datos.html#nombres");
  EXPECT_TRUE(encima());
  CerrarAyuda();
  v_->Item("MContenidos")->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(encima());
  CerrarAyuda();
  QTest::mouseClick(FormAsistenteEntrarDatos->BCerrar, Qt::LeftButton);
  QApplication::processEvents();

  // The generation wizard, modal.
  bool visto = false, sobreElAsistente = false;
  CuandoHaya([] { return FormAsistenteGenerar && FormAsistenteGenerar->isVisible(); }, [&] {
    visto = true;
    QTest::mouseClick(FormAsistenteGenerar->BAyuda, Qt::LeftButton);
    QApplication::processEvents();
    sobreElAsistente = encima();
    if (plat::TVentanaAyuda* w = plat::VentanaAyuda()) w->close();
    FormAsistenteGenerar->BCerrar->click();
  });
  v_->Item("MAsistenteGenerar")->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(visto);
  EXPECT_TRUE(sobreElAsistente);

  // With the wizards gone, the help is an ordinary window again.
  v_->activateWindow();
  v_->Item("MContenidos")->trigger();
  QApplication::processEvents();
  EXPECT_EQ(PaginaMostrada(), "index.html");
  EXPECT_FALSE(encima());
  CerrarAyuda();
  EXPECT_TRUE(ui_.mensajes.empty());
}

TEST_F(Ayuda, F1WithoutTheHelpSaysSo) {
  fs::remove_all(prog_ / "Ayuda");
  Pestana(TPestana::Profes);
  marco_->PageControl->setFocus(Qt::MouseFocusReason);
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
  QApplication::processEvents();
  EXPECT_EQ(PaginaMostrada(), "(no help window)");
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_EQ(ui_.mensajes[0].texto, "No se encuentra la ayuda del programa.");
}

}  // namespace

}  // namespace prueba_ayuda_recorrido
