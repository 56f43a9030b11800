// The main window on an offscreen display: start-up, the menu swap after a
// new or opened timetable, form translation, the routing of every command,
// the question on close, the recent files, autosave on idle and the frame
// slots.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

#include <cstring>
#include <functional>
#include <map>
#include <memory>

#include "hosting/AlDia.h"
#include "model/K.h"
#include "model/NumerarSinComprobaciones.h"
#include "platform/files/Archivos.h"
#include "platform/qt/ConversionQt.h"
#include "platform/qt/Dialogos.h"
#include "platform/qt/UiQt.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "storage/Archivo.h"
#include "storage/Configuracion.h"
#include "shell/Estados.h"
#include "shell/Main.h"
#include "shell/respaldo.h"
#include "storage/modulo.h"
#include "solutions/Deshacer.h"
#include "tests/Esperas.h"
#include "tests/SesionesApiladas.h"
#include "tests/TempDir.h"
#include "tests/shell/EscritorAntiguo.h"
#include "tests/shell/VentanaFalsa.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_main {

namespace fs = std::filesystem;

// Fontconfig keeps its configuration for the life of the process and never
// frees it; that is not a leak of ours.
namespace {

// Qt allows one QApplication per process and keeps a reference to argc and a pointer to argv, so
// these are static and outlive the call. The object is created on first use and deliberately not
// deleted, which keeps it away from the destruction of other statics at exit.
QApplication& Aplicacion() {
  static int argc = 1;
  static char nombre[] = "test_shell_qt";
  static char* argv[] = {nombre, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// The result is UTF-8, so accented text is compared with literals in that encoding, not with the
// Windows-1252 bytes of the global tables.
std::string S(const QString& q) { return q.toStdString(); }

// A data frame that records what the main window asks of it.
class DatosFalso : public TMarcoDatosBase {
 public:
  // The log belongs to the fixture and is only pointed to, so the frame must be gone before the
  // log is. TearDown sees to this by destroying the window first.
  explicit DatosFalso(std::vector<std::string>* r) : r_(r) {}
  // Questions about the frame's state answer from plain values and are not logged; only commands
  // leave an entry. A test sets pestana directly to stand on another tab.
  std::string PestanaActiva() const override { return pestana; }
  void MostrarPestana(const std::string& n) override { r_->push_back("MostrarPestana " + n); }
  bool TieneRejillas() const override { return true; }
  // The entry carries family and size, so a test that only needs to know that a font was applied
  // looks for the prefix "AplicarFuente".
  void AplicarFuente(const QFont& f) override {
    r_->push_back("AplicarFuente " + S(f.family()) + " " + std::to_string(f.pointSize()));
  }
  void Cortar() override { r_->push_back("Cortar"); }
  void Copiar() override { r_->push_back("Copiar"); }
  void Pegar() override { r_->push_back("Pegar"); }
  void Borrar() override { r_->push_back("Borrar"); }
  void InsertarLinea() override { r_->push_back("InsertarLinea"); }
  void SuprimirLinea(int p) override { r_->push_back("SuprimirLinea " + std::to_string(p)); }
  void RecuperarLinea() override { r_->push_back("RecuperarLinea"); }
  void MDuplicarLineaClick(QObject*) override { r_->push_back("MDuplicarLineaClick"); }
  void ReplicarLinea(int m) override { r_->push_back("ReplicarLinea " + std::to_string(m)); }
  void CambiarFiltro() override { r_->push_back("CambiarFiltro"); }
  void MBuscarClick(QObject*) override { r_->push_back("MBuscarClick"); }
  void MEnviaraDepartClick(QObject*) override { r_->push_back("MEnviaraDepartClick"); }
  void MostrarPreferencias() override { r_->push_back("MostrarPreferencias"); }
  void Renumerar() override { r_->push_back("Renumerar"); }
  std::string pestana = "TabNomAsg";

 private:
  std::vector<std::string>* r_;
};

// The counterpart for a solution frame. MCopiarClick and MCopiar1Click, like MEditarClick and
// MEditar2Click, log different names, so a test can see which of the two ways the window took for
// the current tipo.
class SolucFalso : public TMarcoSolucBase {
 public:
  explicit SolucFalso(std::vector<std::string>* r) : r_(r) {}
  // The window asks for this value to choose between the two kinds of copy and edit: with the
  // initial 1 it calls MCopiarClick, with 7 MCopiar1Click. It is also what VistaSolucActual
  // reports to the model.
  int TipoHorario() const override { return tipo; }
  void MCopiarClick(QObject*) override { r_->push_back("MCopiarClick"); }
  void MCopiar1Click(QObject*) override { r_->push_back("MCopiar1Click"); }
  void MEditarClick(QObject*) override { r_->push_back("MEditarClick"); }
  void MEditar2Click(QObject*) override { r_->push_back("MEditar2Click"); }
  void MQuitarClick(QObject*) override { r_->push_back("MQuitarClick"); }
  void MPonerClick(QObject*) override { r_->push_back("MPonerClick"); }
  void MFijarClick(QObject*) override { r_->push_back("MFijarClick"); }
  void MFijartodoClick(QObject*) override { r_->push_back("MFijartodoClick"); }
  void MFijarhorarioClick(QObject*) override { r_->push_back("MFijarhorarioClick"); }
  void MMarcarClick(QObject*) override { r_->push_back("MMarcarClick"); }
  void MMarcartodoClick(QObject*) override { r_->push_back("MMarcartodoClick"); }
  void MPermutarClick(QObject*) override { r_->push_back("MPermutarClick"); }
  void MIntercambiarClick(QObject*) override { r_->push_back("MIntercambiarClick"); }
  void MPonerGenerarClick(QObject*) override { r_->push_back("MPonerGenerarClick"); }
  void MMoverGenerarClick(QObject*) override { r_->push_back("MMoverGenerarClick"); }
  void ConfigurarCelda() override { r_->push_back("ConfigurarCelda"); }
  void Refrescar() override { r_->push_back("Refrescar"); }
  int tipo = 1;

 private:
  std::vector<std::string>* r_;
};

// Runs the real main window over a program folder and a data folder that are new for each test,
// with recorded messages and replaceable dialogs. A test first writes its files and installs its
// services, then calls Abrir. What the window did is read from its widgets, from the global tables
// and from registro_.
class Ventana : public ::testing::Test {
 protected:
  // No widget may be created before the QApplication exists. The constructor runs ahead of SetUp
  // and of the test, so every window comes after it.
  Ventana() { Aplicacion(); }
  // Services, recent files and the numbering function are global, so each test gives them a known
  // start. NumerarSinComprobaciones is put in place so that the start-up test can see the window
  // replace it.
  void SetUp() override {
    DirPrograma = prog_.ruta();
    Servicios = TServiciosMain{};
    std::memset(HistoriaArchivos, 0, sizeof HistoriaArchivos);
    FuncionNumerar = NumerarSinComprobaciones;
    dm_ = std::make_unique<TDataMod>(prog_.ruta());
  }
  // The order matters. Destroying the window writes the settings into the program folder, so it
  // goes first, while DirPrograma and the data module are still there. Services and hooks are
  // emptied afterwards because they may refer to local variables of the finished test.
  void TearDown() override {
    v_.reset();
    dm_.reset();
    Servicios = TServiciosMain{};
    plat::HookAbrirArchivo = nullptr;
    plat::HookSalvarArchivo = nullptr;
    plat::HookFuente = nullptr;
    plat::HookAbrirAyuda = nullptr;
    DirPrograma.clear();
    ArchivoDatos.clear();
    DatosCargados = DatosModificados = SolucionModificada = HayErrores = 0;
    std::strcpy(NombreIdioma, "Castellano");
  }

  // The new window is built before the assignment destroys the old one. A test that opens a second
  // window calls v_.reset() first, so that two are never alive over the same globals.
  TMainForm& Abrir() {
    v_ = std::make_unique<TMainForm>();
    v_->show();
    return *v_;
  }
  // The sources are UTF-8 and the program's text files Windows-1252, so the text is converted
  // first: the accented letter of "Día" takes one byte in the file.
  void Escribir(const char* nombre, const std::string& texto) {
    plat::EscribirArchivo(prog_ / nombre, plat::Utf8AWin1252(texto));
  }
  // A saved school at `nombre` in the data folder.
  std::string Guardada(const char* nombre) {
    // Saving takes the path from ArchivoDatos, so the name is set before the call. The school of
    // two lines stays loaded afterwards, and a test that needs an empty start has to clear the
    // data, the path and DatosCargados itself.
    InicializarDatos();
    EscuelaPequena();
    ArchivoDatos = (datos_ / nombre).string();
    DatosCargados = 1;
    EXPECT_EQ(SalvarArchivoDatos(), 1);
    return ArchivoDatos;
  }
  // The windows the solution commands open, standing in for the real
  // ones: the tests look at where a command goes, not at the window.
  static void InstalarVentanasSoluc() {
    // An item whose service has no launcher is disabled, and triggering it would do nothing. An
    // entry that merely returns is enough to let the command through.
    for (const char* s : {"EditorSesion", "ListaSinColocar", "Permutar", "ConfigurarCelda"})
      Servicios.Lanzadores[s] = [](TVentanaAnfitriona&, QObject*) { return 0; };
  }
  // Must run before the window creates its frames; without it there are no recording frames and
  // registro_ stays empty. The frames get the host as parent, so Qt deletes them together with it
  // and nobody here owns them.
  void InstalarMarcos() {
    Servicios.CrearMarcoDatos = [this](TVentanaAnfitriona& m) {
      auto* d = new DatosFalso(&registro_);
      d->setParent(&m);
      return d;
    };
    Servicios.CrearMarcoSoluc = [this](TVentanaAnfitriona& m) {
      auto* s = new SolucFalso(&registro_);
      s->setParent(&m);
      return s;
    };
  }
  // Says whether the entry was logged at some point, whatever came before or after. Tests that
  // care about order or about repeats compare the whole vector instead.
  bool Registro(const std::string& que) const {
    return std::find(registro_.begin(), registro_.end(), que) != registro_.end();
  }

  // Members are destroyed from the last to the first, so registro_ would go before the window
  // whose frames write to it. This is why TearDown resets v_ explicitly. The folders come first
  // and therefore outlast everything that uses them.
  TempDir prog_;
  TempDir datos_;
  plat::UiDePrueba ui_;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
  std::vector<std::string> registro_;
};

// ---------------------------------------------------------------- start-up

TEST_F(Ventana, StartUpState) {
  TMainForm& v = Abrir();
  ASSERT_TRUE(v.Creado());
  EXPECT_EQ(MainForm, &v);
  EXPECT_EQ(v.MenuActual(), v.MenuInicio);
  // isHidden() tells whether the panel itself was hidden, whatever the state of its parents, so
  // these checks do not depend on the window being on display.
  EXPECT_FALSE(v.PanelSBAbrir->isHidden());
  EXPECT_TRUE(v.PanelSBGuardar->isHidden());
  EXPECT_TRUE(v.PanelSBDatos->isHidden());
  EXPECT_TRUE(v.PanelSBSoluc->isHidden());
  EXPECT_EQ(DatosCargados, 0);
  EXPECT_NE(v.RelojRespaldo, nullptr);
  // No global settings: the side panel stays nearly closed; the solution
  // panel waits for a timetable at a height that shows it.
  EXPECT_EQ(AnchoPanelInfo, 5);
  EXPECT_GE(AltoPanelSol, 100);
  EXPECT_EQ(AltoPanelSolGuardado, AltoPanelSol);
  EXPECT_NE(FuncionNumerar, &NumerarSinComprobaciones);
  EXPECT_EQ(v.Item("MReorganizarAutomat")->isChecked(), ReorganizacionAutomatica != 0);
  EXPECT_GE(v.CBEstilos->count(), 1);
  // Start-up makes no data frame; the pointer stays null until CrearMarcoDatosInicial is called.
  EXPECT_EQ(MarcoDatos, nullptr);
  // The working tables were reset from their reference copies.
  EXPECT_TRUE(fs::is_directory(plat::BuscarArchivo(prog_.ruta(), "DBRefer")));
  EXPECT_TRUE(fs::exists(plat::BuscarArchivo(prog_.ruta(), "asig.dbf")));
  EXPECT_EQ(v.PanelesEstado[0]->objectName(), QString());
  EXPECT_EQ(v.StatusLine->objectName(), QStringLiteral("StatusLine"));

  // The first data frame is made ahead of time, hidden and outside PanelDat. The test of a new
  // timetable shows that it is then replaced by a docked one.
  v.CrearMarcoDatosInicial();
  ASSERT_NE(MarcoDatos, nullptr);
  EXPECT_TRUE(MarcoDatos->isHidden());
  EXPECT_NE(MarcoDatos->parentWidget(), v.PanelDat);

  v.FormActivate();
  // With no file the title is the program's name and its two spaces; the path without extension
  // follows once a timetable is loaded.
  EXPECT_EQ(S(v.windowTitle()), "Morbelan  ");
  EXPECT_STREQ(TitulosMensaje[1], "Advertencia");
}

TEST_F(Ventana, StartUpReadsTheLanguageFileAndWritesTheSettingsOnExit) {
  Escribir("Castellano.IDI",
           "[Otros]\nSAtencion=Cuidado\nSLunes=Lun\n[Menu]\nMArchivos0=&Ficheros\n");
  TMainForm& v = Abrir();
  EXPECT_NE(IniIdioma(), nullptr);
  // The texts are checked after activation, which applies the open language file to captions, day
  // names and menus. SMartes is not in the file, so "Martes" stays as the built-in word.
  v.FormActivate();
  EXPECT_STREQ(TitulosMensaje[0], "Cuidado");
  EXPECT_STREQ(NombresDias[0], "Lun");
  EXPECT_STREQ(NombresDias[1], "Martes");
  EXPECT_EQ(S(v.MenuInicio->findChild<QMenu*>("MArchivos0")->title()), "&Ficheros");
  // Destroying the window is what ends the session: the settings are written, the language file is
  // closed and MainForm becomes null. Each is checked at once, before TearDown changes the
  // globals.
  v_.reset();
  EXPECT_TRUE(fs::exists(prog_ / "MORBELAN.CFG"));
  EXPECT_EQ(IniIdioma(), nullptr);
  EXPECT_EQ(MainForm, nullptr);
}

TEST_F(Ventana, AStoredStyleOutsideTheListLeavesTheCurrentOne) {
  EstiloElegido = 99;  // kept: MORBELAN.CFG is missing
  const QString antes = QApplication::style()->name();
  TMainForm& v = Abrir();
  EXPECT_EQ(EstiloElegido, 99);
  EXPECT_EQ(QApplication::style()->name(), antes);
  EXPECT_EQ(v.CBEstilos->currentIndex(), 0);
  // Back inside the list before the second window, which would otherwise meet the value 99 again.
  EstiloElegido = 0;
  // The sheets are written before the second window is built, because the style list is expected
  // to be filled by the time Abrir returns.
  fs::create_directories(prog_ / "Estilos");
  plat::EscribirArchivo(prog_ / "Estilos" / "Claro.qss", "QWidget { color: black; }");
  plat::EscribirArchivo(prog_ / "Estilos" / "Vacio.qss", "");
  v_.reset();
  TMainForm& w = Abrir();
  EXPECT_GE(w.CBEstilos->findText("Claro"), 0);
  EXPECT_LT(w.CBEstilos->findText("Vacio"), 0);  // an empty sheet is no style
  w.CBEstilos->setCurrentIndex(w.CBEstilos->findText("Claro"));
  // The handler is called directly, so the test does not depend on which signal of the combo box
  // it is connected to.
  w.CBEstilosChange(w.CBEstilos);
  EXPECT_EQ(EstiloElegido, w.CBEstilos->findText("Claro"));
  EXPECT_FALSE(qApp->styleSheet().isEmpty());
  // The style sheet belongs to the application, not to the window, and the application lives on
  // through all the tests. Left in place, it would colour the windows of the tests that follow.
  qApp->setStyleSheet(QString());
}

// ---------------------------------------------------------------- new and open

TEST_F(Ventana, NewTimetableSwapsTheMenusAndDocksTheFrames) {
  TMainForm& v = Abrir();
  v.CrearMarcoDatosInicial();
  // Kept only to compare addresses with the new frame. It must not be used after the trigger,
  // which replaces the hidden frame.
  TMarcoDatosBase* oculto = MarcoDatos;
  v.Item("MNuevosdatos0")->trigger();
  EXPECT_EQ(v.MenuActual(), v.MenuDatos);
  EXPECT_FALSE(v.PanelSBGuardar->isHidden());
  ASSERT_NE(MarcoDatos, nullptr);
  EXPECT_NE(MarcoDatos, oculto);
  EXPECT_EQ(MarcoDatos->parentWidget(), v.PanelDat);
  // The first solution frame is created together with the new timetable, in slot 0. It is docked
  // in PanelSol and becomes the current one, and its slot is marked as used.
  ASSERT_NE(ListaMarcoSoluc[0], nullptr);
  EXPECT_EQ(ListaMarcoSoluc[0]->parentWidget(), v.PanelSol);
  EXPECT_EQ(MarcoSoluc, ListaMarcoSoluc[0]);
  EXPECT_EQ(v.MarcoSolucUsado[0], 1);
  EXPECT_EQ(DatosCargados, 1);
  // A timetable that was never saved gets the name "anonimo" in the program folder, so
  // ArchivoDatos is not empty even though the user chose nothing.
  EXPECT_EQ(S(v.windowTitle()), "Morbelan  " + (prog_ / "anonimo").string());
  EXPECT_EQ(AnchoPanelInfo, v.width() - 500);
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  // Without the solution frames of the program, no floating empty frames.
  EXPECT_FALSE(v.Item("MMarcoSoluciones")->isEnabled());
  EXPECT_FALSE(v.Boton("SpeedButtonUndo")->isEnabled());
}

TEST_F(Ventana, OpenSwapsTheMenusAndFillsTheHistory) {
  TMainForm& v = Abrir();
  const std::string a = Guardada("A.DAT");
  const std::string b = Guardada("B.DAT");
  // Guardada leaves B.DAT loaded. The list, the data and the path are cleared so that the entries
  // checked below can only come from the opens made here.
  std::memset(HistoriaArchivos, 0, sizeof HistoriaArchivos);
  InicializarDatos();
  ArchivoDatos.clear();
  DatosCargados = 0;
  v.ActualizarHistoria();
  EXPECT_FALSE(v.Item("MHist01")->isVisible());

  // Stands in for the file dialog and returns the path the user would have picked.
  plat::HookAbrirArchivo = [&](const QString&, const QString&) { return QString::fromStdString(a); };
  v.Item("MAbrirDatos0")->trigger();
  EXPECT_EQ(v.MenuActual(), v.MenuDatos);
  EXPECT_EQ(ArchivoDatos, a);
  EXPECT_EQ(NumLineas, 2);
  // Each menu bar has its own history items, MHist01 for the start menu and MHist1 for the data
  // menu, and both must follow the list. The path is read from the item's data, since its text may
  // be shortened.
  EXPECT_EQ(S(v.Item("MHist1")->data().toString()), a);
  EXPECT_EQ(S(v.Item("MHist01")->data().toString()), a);
  EXPECT_FALSE(v.Item("MHist2")->isVisible());

  plat::HookAbrirArchivo = [&](const QString&, const QString&) { return QString::fromStdString(b); };
  v.Item("MAbrirDatos")->trigger();
  EXPECT_EQ(S(v.Item("MHist1")->data().toString()), b);
  EXPECT_EQ(S(v.Item("MHist2")->data().toString()), a);
  EXPECT_TRUE(v.Item("MHist2")->isVisible());

  // The older one from the list, which moves it to the top.
  v.Item("MHist2")->trigger();
  // Opening the second entry reorders the list instead of adding to it: b, a becomes a, b, and
  // neither path appears twice.
  EXPECT_EQ(ArchivoDatos, a);
  EXPECT_EQ(S(v.Item("MHist1")->data().toString()), a);
  EXPECT_EQ(S(v.Item("MHist2")->data().toString()), b);
  EXPECT_EQ(S(v.windowTitle()), "Morbelan  " + (datos_ / "A").string());
}

// A timetable deep in folders, its path longer than 255 characters: kept in
// the recent files, shown cut in its middle so that the menu stays within a
// screen of 1280 pixels, and opened again from the list by its whole path.
TEST_F(Ventana, ARecentFileUnderALongPathIsListedWithinTheScreenAndOpens) {
  TMainForm& v = Abrir();
  const std::string corto = Guardada("A.DAT");
  std::string nombre = "B.DAT";
  // Each round puts one more folder of 50 equal letters in front, c, then d and so on, until the
  // whole path has at least 300 characters. The length is spread over several folders so that no
  // single name exceeds what file systems accept.
  for (int i = 0; (datos_ / nombre).string().size() < 300; ++i)
    nombre = std::string(50, static_cast<char>('c' + i)) + "/" + nombre;
  // Saving needs its folder to exist, so the whole chain is created before Guardada.
  fs::create_directories((datos_ / nombre).parent_path());
  const std::string largo = Guardada(nombre.c_str());
  ASSERT_GT(largo.size(), 300u);
  std::memset(HistoriaArchivos, 0, sizeof HistoriaArchivos);
  InicializarDatos();
  ArchivoDatos.clear();
  DatosCargados = 0;
  v.ActualizarHistoria();
  // The long path is opened first and the short one second, which pushes the long one down to
  // MHist2. The items differ because the first open replaces the start menu with the data menu.
  const std::pair<std::string, const char*> aperturas[] = {{largo, "MAbrirDatos0"},
                                                           {corto, "MAbrirDatos"}};
  for (const auto& a : aperturas) {
    // The pair is captured by value: the hook stays installed after the loop that owns it has
    // ended.
    plat::HookAbrirArchivo = [a](const QString&, const QString&) {
      return QString::fromStdString(a.first);
    };
    v.Item(a.second)->trigger();
    ASSERT_EQ(ArchivoDatos, a.first);
  }
  QAction* item = v.Item("MHist2");
  ASSERT_TRUE(item->isVisible());
  EXPECT_EQ(S(item->data().toString()), largo);
  // Only the visible text is cut. The item's data still holds the whole path, and that is what the
  // trigger below opens.
  EXPECT_LT(item->text().size(), 100);
  // An action can belong to several widgets, so each menu among them is measured, and the others
  // are passed over.
  for (QObject* o : item->associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(o)) {
      EXPECT_LE(menu->sizeHint().width(), 1280);
    }
  item->trigger();
  EXPECT_EQ(ArchivoDatos, largo);
  EXPECT_EQ(S(v.Item("MHist1")->data().toString()), largo);
}

TEST_F(Ventana, AFailedOpenKeepsTheWindowsAndTheTimetable) {
  TMainForm& v = Abrir();
  v.Item("MNuevosdatos0")->trigger();
  TMarcoDatosBase* datos = MarcoDatos;
  TMarcoSolucBase* soluc = ListaMarcoSoluc[0];
  const std::string anonimo = ArchivoDatos;
  // The text has a header and a few numbers but no timetable after them, so reading fails once the
  // file has been found and opened.
  plat::EscribirArchivo(datos_ / "MALO.DAT", "TALVEX-VV.00E 5 6 1");
  plat::HookAbrirArchivo = [&](const QString&, const QString&) {
    return QString::fromStdString((datos_ / "MALO.DAT").string());
  };
  v.Item("MAbrirDatos")->trigger();
  // The same pointers show that the frames were not closed and rebuilt. The open must fail before
  // it touches anything: path, loaded flag, menus and frames stay, and the bad file does not enter
  // the recent list.
  EXPECT_EQ(MarcoDatos, datos);
  EXPECT_EQ(ListaMarcoSoluc[0], soluc);
  EXPECT_EQ(v.MenuActual(), v.MenuDatos);
  EXPECT_EQ(ArchivoDatos, anonimo);
  EXPECT_EQ(DatosCargados, 1);
  EXPECT_FALSE(v.Item("MHist1")->isVisible());
}

TEST_F(Ventana, AnOldTimetableOpensWithTheSolutionPickedBesideIt) {
  InstalarMarcos();
  TMainForm& v = Abrir();
  InicializarDatos();
  InicializarSolucion(1);
  EscuelaPequena();
  ASSERT_TRUE(escuela::ApilarSesiones());
  escuela::ColocarEnPrimerHueco();
  // The expected positions are taken from the school before the tables are cleared, so that the
  // opened files are compared with what was written and not with constants.
  const std::vector<int32_t> posiciones = [] {
    std::vector<int32_t> r;
    for (int32_t s = 0; s <= UltimaSesion; ++s) r.push_back(Sesiones[s].Posicion);
    return r;
  }();
  const std::string dat = (datos_ / "IES.DAT").string();
  // The case differs from IES.DAT on purpose: the solution is accepted, so the names are matched
  // without regard to case.
  const std::string r01 = (datos_ / "ies.r01").string();
  // Both files are written while the school and its placed sessions are still in the global
  // tables. The resets that follow make sure that what is checked later came from the files.
  plat::EscribirArchivo(dat, antiguo::Archivo2G('E'));
  plat::EscribirArchivo(r01, antiguo::Solucion('E'));
  InicializarDatos();
  InicializarSolucion(1);
  ArchivoDatos.clear();
  DatosCargados = 0;

  std::vector<std::pair<std::string, std::string>> pedidos;
  // One hook answers both dialogs. The request is recorded before the count is looked at, so the
  // first call sees 1 and gets the timetable and the second sees 2 and gets the solution.
  plat::HookAbrirArchivo = [&](const QString& carpeta, const QString& descripcion) {
    pedidos.emplace_back(S(carpeta), S(descripcion));
    return QString::fromStdString(pedidos.size() == 1 ? dat : r01);
  };
  v.Item("MAbrirDatos0")->trigger();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[1].first, datos_.ruta().string());  // asked beside the timetable
  EXPECT_EQ(pedidos[1].second, "Archivos de soluciones de Talvex");
  EXPECT_EQ(ArchivoDatos, dat);
  EXPECT_EQ(VersionArchivo, 'E');
  EXPECT_EQ(NumLineas, 2);
  EXPECT_EQ(SolucionCargada, 1);
  // The sizes are compared first and stop the test if they differ, since the loop reads posiciones
  // by session number.
  ASSERT_EQ(static_cast<std::size_t>(UltimaSesion + 1), posiciones.size());
  for (int32_t s = 0; s <= UltimaSesion; ++s) EXPECT_EQ(Sesiones[s].Posicion, posiciones[s]);
  EXPECT_NE(ListaMarcoSoluc[0], nullptr);
  EXPECT_EQ(v.MenuActual(), v.MenuDatos);

  // Cancelling the second dialog leaves the timetable with a new, empty
  // solution; a file of another name is refused with a message.
  for (const std::string& segunda : {std::string(), (datos_ / "OTRO.R01").string()}) {
    pedidos.clear();
    ui_.mensajes.clear();
    plat::HookAbrirArchivo = [&](const QString& carpeta, const QString& descripcion) {
      pedidos.emplace_back(S(carpeta), S(descripcion));
      return QString::fromStdString(pedidos.size() == 1 ? dat : segunda);
    };
    v.Item("MAbrirDatos")->trigger();
    EXPECT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(ArchivoDatos, dat);
    EXPECT_EQ(SolucionCargada, 1);
    // Every session is unplaced again, so nothing of the solution loaded before remains.
    for (int32_t s = 0; s <= UltimaSesion; ++s) EXPECT_EQ(Sesiones[s].Posicion, -1);
    // The refusal of the other name, then the new solution's question.
    ASSERT_EQ(ui_.mensajes.size(), segunda.empty() ? 1u : 2u);
    if (!segunda.empty()) {
      EXPECT_NE(ui_.mensajes[0].texto.find("mismo que"), std::string::npos);
    }
    EXPECT_EQ(ui_.mensajes.back().texto, "La solución actual será eliminada. ¿Continuar?");
  }
}

// ---------------------------------------------------------------- saved states

TEST_F(Ventana, AStateIsSavedAndRecoveredFromTheMenus) {
  InstalarMarcos();
  TMainForm& v = Abrir();
  InicializarSolucion(1);
  const std::string ies = Guardada("IES.DAT");
  plat::HookAbrirArchivo = [&](const QString&, const QString&) { return QString::fromStdString(ies); };
  v.Item("MAbrirDatos0")->trigger();
  ASSERT_EQ(ArchivoDatos, ies);
  ASSERT_TRUE(v.Item("MSalvarestadoactual")->isEnabled());
  v.Item("MSalvarestadoactual")->trigger();
  // A state lies beside the timetable with the same stem and an extension that carries its number,
  // here 01.
  const fs::path k01 = datos_ / "IES.K01";
  EXPECT_TRUE(fs::exists(k01));
  EXPECT_EQ(ArchivoDatos, ies);  // a copy: the timetable's own file stays current

  // The timetable goes on with a third line and is saved.
  escuela::Linea("LEN", "1A", "ANA", {"A1"}, "1", "1");
  // The saved timetable now has three lines and the state still two, so NumLineas tells which of
  // the two is loaded after the recovery.
  ASSERT_EQ(SalvarArchivoDatos(), 1);
  ASSERT_EQ(NumLineas, 3);

  // Back to the state through its dialog.
  std::vector<std::string> lineas;
  // The dialog is modal: trigger() does not return until it closes. The actions are therefore
  // registered beforehand and run once the dialog is the active window. A registration made after
  // the trigger would come too late.
  CuandoHaya([] { return dynamic_cast<TFormEstados*>(QApplication::activeModalWidget()) != nullptr; },
             [&] {
               auto* f = dynamic_cast<TFormEstados*>(QApplication::activeModalWidget());
               EXPECT_EQ(S(f->windowTitle()), "Estados anteriores");
               for (int i = 0; i < f->ListBoxEstados->count(); ++i)
                 lineas.push_back(S(f->ListBoxEstados->item(i)->text()));
               // A row has to be current before the button is pressed, as it says which state to
               // recover.
               f->ListBoxEstados->setCurrentRow(0);
               QTest::mouseClick(f->BRecuperar, Qt::LeftButton);
             });
  v.Item("MRecuperarEstadosAnteriores")->trigger();
  EXPECT_TRUE(ui_.mensajes.empty());
  ASSERT_EQ(lineas.size(), 1u);
  // A search that may only start at position 0 is a test for a prefix: the state's number and then
  // a date beginning with 20. The rest depends on the moment of the run and is only printed on
  // failure.
  EXPECT_EQ(lineas[0].rfind("01   20", 0), 0u) << lineas[0];
  // The recovered state becomes the current file, in contrast to saving one, which left the
  // timetable's path alone. Two lines instead of three show that its content was loaded.
  EXPECT_EQ(ArchivoDatos, k01.string());
  EXPECT_EQ(NumLineas, 2);
  EXPECT_NE(MarcoDatos, nullptr);
  EXPECT_NE(ListaMarcoSoluc[0], nullptr);

  // Deleting every state from the dialog, then cancelling it.
  int quedan = -1;
  // The count is read while the dialog is still open, so it shows that deleting all states
  // refreshes the list. The dialog does not close by itself after that, and the test cancels it.
  CuandoHaya([] { return dynamic_cast<TFormEstados*>(QApplication::activeModalWidget()) != nullptr; },
             [&] {
               auto* f = dynamic_cast<TFormEstados*>(QApplication::activeModalWidget());
               QTest::mouseClick(f->BBorrartodos, Qt::LeftButton);
               quedan = f->ListBoxEstados->count();
               QTest::mouseClick(f->BCancelar, Qt::LeftButton);
             });
  v.Item("MRecuperarEstadosAnteriores")->trigger();
  EXPECT_EQ(quedan, 0);
  EXPECT_FALSE(fs::exists(k01));
  EXPECT_EQ(ArchivoDatos, k01.string());
}

TEST_F(Ventana, TheBackupDialogTakesOnlyANameTheCopyCanUse) {
  TMainForm& v = Abrir();
  std::memset(NombreRespaldo, 0, sizeof NombreRespaldo);
  std::strcpy(NombreRespaldo, "RESPALDO");
  IntervaloRespaldo = 10;
  std::string mostrado;
  int intervaloMostrado = 0;
  bool abiertoTrasElError = false;
  // What the dialog shows is copied into local variables and checked after it closes. The first
  // OK, with a slash in the name, must leave it open; the second, with a plain name, closes it and
  // lets trigger() return.
  CuandoHaya([] { return dynamic_cast<TFormRespaldo*>(QApplication::activeModalWidget()) != nullptr; },
             [&] {
               auto* f = dynamic_cast<TFormRespaldo*>(QApplication::activeModalWidget());
               mostrado = S(f->EdArchivo->text());
               intervaloMostrado = f->SpinIntervalo->value();
               f->EdArchivo->setText("copias/lunes");
               QTest::mouseClick(f->BOK, Qt::LeftButton);
               abiertoTrasElError = f->isVisible();
               f->EdArchivo->setText(plat::QDeUtf8("Lunes mañana"));
               f->SpinIntervalo->setValue(25);
               QTest::mouseClick(f->BOK, Qt::LeftButton);
             });
  ASSERT_TRUE(v.Item("MCopiaSeguridad0")->isEnabled());
  v.Item("MCopiaSeguridad0")->trigger();
  EXPECT_EQ(mostrado, "RESPALDO");
  EXPECT_EQ(intervaloMostrado, 10);
  EXPECT_TRUE(abiertoTrasElError);
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_NE(ui_.mensajes[0].texto.find("carpeta"), std::string::npos);
  // The global keeps the name in Windows-1252, so it is converted back before it is compared with
  // the UTF-8 literal. The refused "copias/lunes" has left no trace in it.
  EXPECT_EQ(plat::Win1252AUtf8(NombreRespaldo), "Lunes mañana");
  EXPECT_EQ(IntervaloRespaldo, 25);
}

// ---------------------------------------------------------------- translation

TEST_F(Ventana, FormsAreTranslatedByComponentName) {
  // The main window reads [Menu] and the form FormPrueba reads [Prueba]. LTexto is in both with
  // different values, and the entries set to NO belong to components that must not take a text, so
  // a wrong section or component shows up as a wrong word.
  Escribir("Castellano.IDI",
           "[Menu]\nMArchivos0=&Ficheros\nMNuevosdatos0=&Nuevo\nMSalir=\nLEstilos=Temas\n"
           "SpeedButton4=NO\nMHist01=NO\nLTexto=NO\n"
           "[Prueba]\nFormPrueba=Prueba traducida\nLTexto=Etiqueta\nBOK=Aceptar\nCBUno=Casilla\n"
           "GBGrupo=Grupo\nTabUno=Primera\nSBx=NO\nEEdit=NO\n");
  TMainForm& v = Abrir();
  v.FormActivate();
  EXPECT_EQ(S(v.MenuInicio->findChild<QMenu*>("MArchivos0")->title()), "&Ficheros");
  EXPECT_EQ(S(v.Item("MNuevosdatos0")->text()), "&Nuevo");
  EXPECT_EQ(S(v.Item("MSalir")->text()), "");  // an empty value blanks the text
  EXPECT_EQ(S(v.Item("MAbrirDatos0")->text()), "&Abrir horario...");
  EXPECT_EQ(S(v.LEstilos->text()), "Temas");
  EXPECT_EQ(v.Boton("SpeedButton4")->text().toStdString() == "NO", false);

  // A hosted frame keeps its own components out of the host's section.
  v.Item("MNuevosdatos0")->trigger();
  // The label is a descendant of the main window and has a name that [Menu] knows. A search
  // through all descendants would find it and write NO, so the translation has to leave out what
  // belongs to a hosted frame.
  auto* enMarco = new QLabel(QStringLiteral("del marco"), MarcoDatos);
  enMarco->setObjectName(QStringLiteral("LTexto"));
  v.FormActivate();
  EXPECT_EQ(S(enMarco->text()), "del marco");

  // A second instance reads the first one's section; its caption stays.
  QWidget forma;
  // The suffix _1 is ignored when the section is chosen but not for the caption: the components
  // are translated, while the window title remains "Original".
  forma.setObjectName(QStringLiteral("FormPrueba_1"));
  forma.setWindowTitle(QStringLiteral("Original"));
  auto* l = new QLabel(QStringLiteral("texto"), &forma);
  l->setObjectName(QStringLiteral("LTexto"));
  // Without an object name there is no key to look up, so the label keeps its text.
  auto* sinNombre = new QLabel(QStringLiteral("sin nombre"), &forma);
  auto* b = new QPushButton(QStringLiteral("OK"), &forma);
  b->setObjectName(QStringLiteral("BOK"));
  // Tool buttons and line edits are left alone even when the section has an entry under their
  // name.
  auto* t = new QToolButton(&forma);
  t->setObjectName(QStringLiteral("SBx"));
  t->setText(QStringLiteral("x"));
  auto* c = new QCheckBox(QStringLiteral("uno"), &forma);
  c->setObjectName(QStringLiteral("CBUno"));
  auto* g = new QGroupBox(QStringLiteral("grupo"), &forma);
  g->setObjectName(QStringLiteral("GBGrupo"));
  auto* e = new QLineEdit(QStringLiteral("edit"), &forma);
  e->setObjectName(QStringLiteral("EEdit"));
  auto* tabs = new QTabWidget(&forma);
  // A tab's title is looked up by the object name of its page, since the tab itself is no object
  // and has no name.
  auto* pagina = new QWidget;
  pagina->setObjectName(QStringLiteral("TabUno"));
  tabs->addTab(pagina, QStringLiteral("Uno"));
  // Translating twice must give the same result. It works because the lookup goes by component
  // name and not by the text on display, which has already changed in the second round.
  for (int vez = 0; vez < 2; ++vez) {
    v.TraducirFormulario(&forma);
    EXPECT_EQ(S(forma.windowTitle()), "Original");
    EXPECT_EQ(S(l->text()), "Etiqueta");
    EXPECT_EQ(S(sinNombre->text()), "sin nombre");
    EXPECT_EQ(S(b->text()), "Aceptar");
    EXPECT_EQ(S(t->text()), "x");
    EXPECT_EQ(S(c->text()), "Casilla");
    EXPECT_EQ(S(g->title()), "Grupo");
    EXPECT_EQ(S(e->text()), "edit");
    EXPECT_EQ(S(tabs->tabText(0)), "Primera");
  }
  // With the plain name the form's own key applies too, and the caption is replaced.
  forma.setObjectName(QStringLiteral("FormPrueba"));
  v.TraducirFormulario(&forma);
  EXPECT_EQ(S(forma.windowTitle()), "Prueba traducida");

  // Another language replaces what it names and leaves the rest.
  Escribir("Ingles.IDI", "[Prueba]\nLTexto=Label\n");
  // Only the name is changed and the new file is not opened here, so the translation itself must
  // notice the other language and read its file. BOK is not in it and keeps "Aceptar" from before.
  std::strcpy(NombreIdioma, "Ingles");
  v.TraducirFormulario(&forma);
  EXPECT_EQ(S(l->text()), "Label");
  EXPECT_EQ(S(b->text()), "Aceptar");
}

TEST_F(Ventana, SolutionFramesReadTheSolucionesSection) {
  Escribir("Castellano.IDI", "[Soluciones]\nMarcoSoluc=Soluciones 1\nLDia=Día\n");
  InstalarMarcos();
  TMainForm& v = Abrir();
  v.Item("MNuevosdatos0")->trigger();
  EXPECT_EQ(S(ListaMarcoSoluc[0]->windowTitle()), "Soluciones 1");
  // The second frame is named with the suffix _1. It reads the same section, but the key
  // MarcoSoluc names the first frame only, so its title stays empty.
  v.NuevoMarcoSoluciones();
  ASSERT_NE(ListaMarcoSoluc[1], nullptr);
  EXPECT_EQ(S(ListaMarcoSoluc[1]->objectName()), "MarcoSoluc_1");
  EXPECT_EQ(S(ListaMarcoSoluc[1]->windowTitle()), "");
}

// ---------------------------------------------------------------- routing

TEST_F(Ventana, ItemsWithoutTheirWindowsAreDisabled) {
  TMainForm& v = Abrir();
  // Both tables are walked although only the start menu is showing, because the items of both menu
  // bars exist from the start.
  for (const auto* tabla : {&ItemsMenuInicio(), &ItemsMenuDatos()})
    for (const TItemMenu& it : *tabla) {
      QAction* a = v.Item(it.nombre);
      // Titles, submenus and separators have no action; the history items
      // are hidden until there is a file to list.
      if (!a || a->property("historia").toBool()) continue;
      // An item is enabled when its table entry allows it and it needs no service; with nothing
      // installed, a service name is enough to turn it off.
      EXPECT_EQ(a->isEnabled(), it.habilitado && it.servicio[0] == '\0') << it.nombre;
    }
  for (const TBotonBarra& b : BotonesBarra())
    EXPECT_EQ(v.Boton(b.nombre)->isEnabled(), b.servicio[0] == '\0') << b.nombre;

  // Every service installed: everything but the two items that wait for a
  // solution frame.
  InstalarMarcos();
  // Services installed after the window was built do not reach the menus by themselves;
  // HabilitarComandos has to run before the states are read again.
  Servicios.Generar = [](const char*) {};
  // Accepted: a new timetable whose parameters are cancelled is not made.
  Servicios.ParaGen = [](TVentanaAnfitriona&) { return 1; };
  Servicios.Imprimir = [](TVentanaAnfitriona&, int) {};
  for (const char* s : {"Nube", "AsistenteEntrarDatos", "AsistenteFundir", "Importar", "Exportar",
                        "CambioIdioma", "CambioTextos", "Plantillas",
                        "AcercaDe", "AsistenteGenerar", "HorarioAsignat", "Vigilarmento",
                        "EnviarEmail", "Portapapeles"})
    Servicios.Lanzadores[s] = [](TVentanaAnfitriona&, QObject*) { return 0; };
  InstalarVentanasSoluc();
  v.HabilitarComandos();
  // Printing needs a frame to print from, the current-frame commands a
  // solution frame, "Sesión actual" a row of its unplaced list, the Editar
  // commands the data frame's tool bar: with no timetable none has one.
  const auto conEstado = [](const TItemMenu& it) {
    // The views compare the characters. Comparing the char pointers would only tell whether two
    // names share an address.
    const std::string_view s = it.servicio;
    return s == servicio::Imprimir || s == servicio::MarcoSoluc ||
           std::string_view(it.nombre) == "MPonerActual" || NecesitaBarraDatos(it.manejador);
  };
  for (const auto* tabla : {&ItemsMenuInicio(), &ItemsMenuDatos()})
    for (const TItemMenu& it : *tabla)
      if (QAction* a = v.Item(it.nombre); a && !a->property("historia").toBool()) {
        // Each item is held to both conditions: enabled in the table, and not one of those waiting
        // for a frame, a row or the data tool bar. An item wrongly enabled fails as well as one
        // wrongly disabled.
        EXPECT_EQ(a->isEnabled(), it.habilitado && !conEstado(it)) << it.nombre;
      }
  v.Item("MNuevosdatos0")->trigger();
  EXPECT_TRUE(v.Item("MMarcoSoluciones")->isEnabled());
  EXPECT_TRUE(v.Item("MExportar")->isEnabled());
}

// Within one menu no two items answer the same letter: Imprimir and Salir
// both took "i", and the letter then only moved between them.
TEST_F(Ventana, NoTwoItemsOfAMenuShareTheirLetter) {
  TMainForm& v = Abrir();
  // A lambda cannot call itself by name, so it receives itself as yo. The return type is written
  // out because a call to itself inside the body would otherwise need a type not yet deduced.
  const auto revisar = [](QMenu* menu, const auto& yo) -> void {
    // One map for each menu: the same letter in a submenu and in its parent is no clash. The title
    // of a submenu still counts among the items of its parent.
    std::map<QChar, QString> letras;
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) continue;
      if (a->menu()) yo(a->menu(), yo);
      const QString t = a->text();
      const qsizetype p = t.indexOf(QLatin1Char('&'));
      // Skips items without an ampersand and those that end in one, where no letter follows to be
      // read.
      if (p < 0 || p + 1 >= t.size()) continue;
      const QChar c = t[p + 1].toLower();
      // emplace keeps the first text stored under the letter. On a clash nueva is false and donde
      // points to the earlier item, so the message can name both. Letters are lower-cased first,
      // so "&S" and "&s" are the same.
      const auto [donde, nueva] = letras.emplace(c, t);
      EXPECT_TRUE(nueva) << menu->title().toStdString() << ": \"" << t.toStdString() << "\" and \""
                         << donde->second.toStdString() << "\"";
    }
  };
  for (const char* estado : {"no timetable", "a new timetable"}) {
    SCOPED_TRACE(estado);
    if (std::strcmp(estado, "a new timetable") == 0) v.Item("MNuevosdatos0")->trigger();
    QMenuBar* barra = v.MenuActual();
    ASSERT_NE(barra, nullptr);
    // The two states differ in their first letter, n or a, which is enough to pick the menu bar
    // expected to be current.
    EXPECT_EQ(barra, estado[0] == 'n' ? v.MenuInicio : v.MenuDatos);
    for (QAction* a : barra->actions())
      if (a->menu()) revisar(a->menu(), revisar);
  }
}

TEST_F(Ventana, LaunchersGetTheirServiceAndSender) {
  std::vector<std::pair<std::string, std::string>> lanzados;
  // The launchers are installed before the window exists, so they capture this pointer by
  // reference and find the address that is filled in after Abrir.
  TMainForm* ventana = nullptr;
  for (const char* s : {"Nube", "AsistenteEntrarDatos", "AsistenteFundir", "Importar", "Exportar",
                        "CambioIdioma", "CambioTextos", "Plantillas",
                        "AcercaDe", "AsistenteGenerar", "HorarioAsignat", "Vigilarmento",
                        "EnviarEmail"}) {
    const std::string servicio = s;
    Servicios.Lanzadores[s] = [&lanzados, &ventana, servicio](TVentanaAnfitriona& m, QObject* sender) {
      // Looked at from inside the launcher because the two values hold only while the wizard is
      // open; after the loop AsistenteGenerarAbierto is expected to be 0 again.
      if (servicio == "AsistenteGenerar") {
        EXPECT_EQ(m.AsistenteGenerarAbierto, 1);
        EXPECT_EQ(m.TagAsistenteGenerar, 1);
      }
      EXPECT_EQ(&m, ventana);
      lanzados.emplace_back(servicio, sender ? S(sender->objectName()) : "");
      return 0;
    };
  }
  TMainForm& v = Abrir();
  ventana = &v;
  // Several items lead to one service, for example the three that end in "Nube". The launcher
  // tells them apart by the sender, so the object name must be that of the item triggered and not
  // of its twin in the other menu.
  const std::pair<const char*, const char*> casos[] = {
      {"MAbrirhorariodesdelanube0", "Nube"},   {"MImportarDatos0", "Importar"},
      {"MCambioIdioma0", "CambioIdioma"},
      {"MCambioTextosImpHorarios0", "CambioTextos"}, {"MConfigurarplantillas0", "Plantillas"},
      {"MAcercaDe0", "AcercaDe"},              {"MAsistenteCombinarHorarios1", "AsistenteFundir"},
      {"MAbrirhorariodesdelanube", "Nube"},    {"MSalvarhorarioenlanube", "Nube"},
      {"MImportarDatos", "Importar"},          {"MHorarioAsignat", "HorarioAsignat"},
      {"MExportaraVigilarmento", "Vigilarmento"}, {"MEnviarEmail", "EnviarEmail"},
      {"MCambioIdioma", "CambioIdioma"},       {"MConfigurarPlantillas", "Plantillas"},
      {"MAcercaDe", "AcercaDe"},               {"MAsistenteGenerar", "AsistenteGenerar"},
  };
  for (const auto& [item, servicio] : casos) {
    SCOPED_TRACE(item);
    lanzados.clear();
    // A disabled action ignores trigger(), so this is checked first: a launcher that is missing
    // then fails here and not as an empty list.
    ASSERT_TRUE(v.Item(item)->isEnabled());
    v.Item(item)->trigger();
    ASSERT_EQ(lanzados.size(), 1u);
    EXPECT_EQ(lanzados[0].first, servicio);
    EXPECT_EQ(lanzados[0].second, item);
  }
  EXPECT_EQ(v.AsistenteGenerarAbierto, 0);
  // The merge wizard that merged nothing leaves no timetable.
  EXPECT_EQ(DatosCargados, 0);
}

TEST_F(Ventana, GeneratorItemsPassTheirModeNames) {
  std::vector<std::string> modos;
  Servicios.Generar = [&modos](const char* m) { modos.push_back(m); };
  TMainForm& v = Abrir();
  for (const char* i : {"MPonerTodas", "MPonerNoColocadas", "MPonerEditada", "MPonerAsigMarcadas",
                        "MMoverNoCondic", "MMoverMarcadas", "MMoverEditada"})
    v.Item(i)->trigger();
  // Each item passes one name, its own without the leading M. Comparing the whole list also shows
  // that no item calls the generator twice.
  EXPECT_EQ(modos, (std::vector<std::string>{"PonerTodas", "PonerNoColocadas", "PonerEditada",
                                             "PonerAsigMarcadas", "MoverNoCondic",
                                             "MoverMarcadas", "MoverEditada"}));
}

TEST_F(Ventana, EditCommandsGoToTheDataFrameWhileItsToolBarShows) {
  InstalarMarcos();
  InstalarVentanasSoluc();
  TMainForm& v = Abrir();
  v.Item("MNuevosdatos0")->trigger();
  // Creating the timetable has already made the window call its frames, so the log is emptied
  // before the commands under test.
  registro_.clear();
  for (const char* i : {"MCortar", "MCopiar", "MPegar", "MBorrar", "MInsertar", "MSuprimirLinea",
                        "MRecuperarLinea", "MDuplicarLinea", "MFiltro", "MBuscar", "MEnviaraDepart"})
    v.Item(i)->trigger();
  EXPECT_TRUE(registro_.empty());  // the data tool bar is hidden
  // Replicating a line does not depend on the tool bar being shown. The argument tells the two
  // items apart, 1 for teachers and 2 for groups.
  for (const char* i : {"MReplicarLineaProfes", "MReplicarLineaGrupos"}) v.Item(i)->trigger();
  EXPECT_EQ(registro_, (std::vector<std::string>{"ReplicarLinea 1", "ReplicarLinea 2"}));
  registro_.clear();
  v.PanelSBDatos->show();
  for (const char* i : {"MCortar", "MCopiar", "MPegar", "MBorrar", "MInsertar", "MSuprimirLinea",
                        "MRecuperarLinea", "MDuplicarLinea", "MFiltro", "MBuscar", "MEnviaraDepart"})
    v.Item(i)->trigger();
  for (const char* b : {"SpeedButtonCorta", "SpeedButtonCopia", "SpeedButtonPega",
                        "SpeedButtonBusca", "SpeedButtonFiltro"})
    v.Boton(b)->click();
  // First the eleven menu items, then the five buttons. A button and its menu item reach the same
  // method of the frame, and deleting a line passes 1.
  EXPECT_EQ(registro_,
            (std::vector<std::string>{"Cortar", "Copiar", "Pegar", "Borrar", "InsertarLinea",
                                      "SuprimirLinea 1", "RecuperarLinea", "MDuplicarLineaClick",
                                      "CambiarFiltro",
                                      "MBuscarClick", "MEnviaraDepartClick", "Cortar", "Copiar",
                                      "Pegar", "MBuscarClick", "CambiarFiltro"}));
}

TEST_F(Ventana, SolutionButtonsGoToTheCurrentFrame) {
  InstalarMarcos();
  InstalarVentanasSoluc();
  TMainForm& v = Abrir();
  v.Item("MNuevosdatos0")->trigger();
  // The cast is valid because InstalarMarcos makes every solution frame of this type.
  auto* s = static_cast<SolucFalso*>(MarcoSoluc);
  v.PanelSBSoluc->show();
  SesionEditada = 0;  // a session copied: Poner has something to paste
  v.HabilitarComandos();
  registro_.clear();
  for (const char* b : {"SpeedButtonCopiar", "SpeedButtonEditar", "SpeedButtonQuitar",
                        "SpeedButtonPoner", "SpeedButtonFijar", "SpeedButtonfijartodo",
                        "SpeedButtonFijarhorario", "SpeedButtonMarcar", "SpeedButtonMarcartodo",
                        "SpeedButtonPermutar", "SpeedButtonIntercambiar", "SpeedButtonConfCelda"})
    v.Boton(b)->click();
  v.Item("MPonerActual")->trigger();
  v.Item("MMoverActual")->trigger();
  // "Configurar celda" applies the display font afterwards.
  const auto fuente = std::find_if(registro_.begin(), registro_.end(), [](const std::string& r) {
    return r.rfind("AplicarFuente", 0) == 0;
  });
  ASSERT_NE(fuente, registro_.end());
  EXPECT_EQ(*(fuente - 1), "ConfigurarCelda");
  registro_.erase(fuente);
  EXPECT_EQ(registro_,
            (std::vector<std::string>{"MCopiarClick", "MEditarClick", "MQuitarClick",
                                      "MPonerClick", "MFijarClick", "MFijartodoClick",
                                      "MFijarhorarioClick", "MMarcarClick", "MMarcartodoClick",
                                      "MPermutarClick", "MIntercambiarClick", "ConfigurarCelda",
                                      "MPonerGenerarClick", "MMoverGenerarClick"}));
  // On a report tab copy and edit take the row's session.
  s->tipo = 7;
  registro_.clear();
  v.Boton("SpeedButtonCopiar")->click();
  v.Boton("SpeedButtonEditar")->click();
  EXPECT_EQ(registro_, (std::vector<std::string>{"MCopiar1Click", "MEditar2Click"}));
  // Without a current frame nothing happens.
  v.CerrarMarcosSoluc();
  // With the frames closed there is no current one, and the click must be harmless instead of
  // reaching a frame that is gone.
  registro_.clear();
  v.Boton("SpeedButtonCopiar")->click();
  EXPECT_TRUE(registro_.empty());
  // TearDown does not reset this global, so the test puts back the value that means no session.
  SesionEditada = -1;
}

// The red status panel, too narrow for the stored session it describes,
// says in its tool tip what it is and gives the description whole; with no
// stored session it has neither.
TEST_F(Ventana, TheStoredSessionPanelSaysWhatItShowsInItsToolTip) {
  plat::UiQt uiqt;
  // Built with the real ui instead of through Abrir, because the test looks at what the window's
  // own status panels show.
  v_ = std::make_unique<TMainForm>(&uiqt);
  QLabel* panel = v_->PanelesEstado[2];
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->toolTip().isEmpty());
  // Texts sent through plat::ui() go to the installed ui, so the real one is installed for this
  // part. The call returns the previous one, which is put back at the end.
  plat::Ui* previa = plat::InstalarUi(&uiqt);
  const std::string descripcion =
      "Asig: MAT  Grup: 1\xC2\xBA" "A  Prof: MAT01  Aula: A1  Ses: 1  Tipo:  (D\xC3\xAD" "a: 1, Hora: 4.0)";
  // The description comes first and the empty text second, so the second round shows that an old
  // tool tip is removed and not merely never set.
  for (const std::string& texto : {descripcion, std::string()}) {
    SCOPED_TRACE(texto);
    plat::ui().TextoEstado(2, texto);
    EXPECT_EQ(panel->text().toStdString(), texto);
    EXPECT_EQ(panel->toolTip().toStdString(),
              texto.empty() ? std::string() : "Sesi\xC3\xB3n almacenada:\n" + texto);
  }
  // The first panel keeps its own hint text and no tool tip of this kind.
  plat::ui().TextoEstado(0, descripcion);
  EXPECT_TRUE(v_->PanelesEstado[0]->toolTip().isEmpty());
  plat::InstalarUi(previa);
  // uiqt is a local variable and the window was given its address, so the window is destroyed here
  // and not left to TearDown, which runs after uiqt is gone.
  v_.reset();
}

TEST_F(Ventana, UndoAndRedoButtonsReplayTheHistoryAndRefreshTheFrame) {
  InstalarMarcos();
  plat::UiQt uiqt;
  v_ = std::make_unique<TMainForm>(&uiqt);
  v_->show();
  TMainForm& v = *v_;
  v.Item("MNuevosdatos0")->trigger();
  v.PanelSBSoluc->show();
  QToolButton* deshacer = v.Boton("SpeedButtonUndo");
  QToolButton* rehacer = v.Boton("SpeedButtonRedo");
  EXPECT_FALSE(deshacer->isEnabled());
  EXPECT_FALSE(rehacer->isEnabled());
  // The buttons follow the history through the window's ui; no message is
  // shown on this path.
  plat::Ui* previa = plat::InstalarUi(&uiqt);
  // A change is opened, noted and closed before the buttons are looked at. The ASSERT stops the
  // test if no change could be opened, since undoing would then have nothing to work on.
  ASSERT_GT(EmpezarCambio(1), 0);
  AnotarCambio(1, -1, 0, -1, 0);
  CerrarCambio();
  EXPECT_TRUE(deshacer->isEnabled());
  EXPECT_FALSE(rehacer->isEnabled());
  registro_.clear();
  deshacer->click();
  // One undo asks the frame for one refresh and for nothing else. The step moves from one side of
  // the history to the other, so the two buttons exchange their states, and redoing changes them
  // back.
  EXPECT_EQ(registro_, std::vector<std::string>{"Refrescar"});
  EXPECT_FALSE(deshacer->isEnabled());
  EXPECT_TRUE(rehacer->isEnabled());
  rehacer->click();
  EXPECT_TRUE(deshacer->isEnabled());
  EXPECT_FALSE(rehacer->isEnabled());
  // A new timetable empties the history.
  InicializarDatos();
  // Clearing the data also discards its history, since the old steps refer to sessions that are no
  // longer there.
  EXPECT_FALSE(deshacer->isEnabled());
  plat::InstalarUi(previa);
  // The model's editing commands see the current frame's timetable.
  auto* s = static_cast<SolucFalso*>(MarcoSoluc);
  s->tipo = 3;
  EXPECT_EQ(VistaSolucActual().TipoHorario, 3);
  v_.reset();
  // Once the window is gone the model must not ask a frame that was destroyed with it: the view
  // falls back to 0.
  EXPECT_EQ(VistaSolucActual().TipoHorario, 0);
}

TEST_F(Ventana, LayoutAndDatosCommands) {
  InstalarMarcos();
  TMainForm& v = Abrir();
  v.Item("MNuevosdatos0")->trigger();
  // The height to be shared between data and solution is what the tool bar leaves. The second
  // layout gives the solution none of it, the first one half, and the third all but 80 pixels.
  const int alto = v.height() - v.PanelSBAbrir->height();
  v.Boton("SBLayout2")->click();
  EXPECT_EQ(AltoPanelSol, 0);
  // The stored height is set to zero as well. It is the one AjustarPaneles goes back to when
  // errors are cleared, so choosing the data alone is remembered.
  EXPECT_EQ(AltoPanelSolGuardado, 0);
  EXPECT_TRUE(Registro("Renumerar"));
  v.Boton("SBLayout1")->click();
  EXPECT_EQ(AltoPanelSol, alto / 2);
  v.Boton("SBLayout3")->click();
  EXPECT_EQ(AltoPanelSol, alto - 80);
  HayErrores = 1;
  v.Boton("SBLayout2")->click();
  v.Boton("SBLayout3")->click();  // ignored while errors are shown
  EXPECT_EQ(AltoPanelSol, 0);
  // After "data only", clearing the errors does not bring the panel back.
  HayErrores = 0;
  v.AjustarPaneles();
  EXPECT_EQ(AltoPanelSol, 0);

  v.Item("MMarcoDatos")->trigger();
  EXPECT_EQ(AnchoPanelInfo, v.width() - 500);
  EXPECT_EQ(AltoPanelSol, 0);
  EXPECT_EQ(AltoPanelSolGuardado, 0);

  const int32_t antes = ReorganizacionAutomatica;
  v.Item("MReorganizarAutomat")->trigger();
  // The item toggles the global option. The check mark is compared with the option itself, so the
  // two cannot drift apart whatever value the test starts from.
  EXPECT_EQ(ReorganizacionAutomatica, antes ? 0 : 1);
  EXPECT_EQ(v.Item("MReorganizarAutomat")->isChecked(), ReorganizacionAutomatica != 0);
}

TEST_F(Ventana, FontCommands) {
  InstalarMarcos();
  TMainForm& v = Abrir();
  v.Item("MNuevosdatos0")->trigger();
  // Stands in for the font dialog: it starts from the font it is given and changes name and size
  // only, so the other attributes come back unchanged.
  plat::HookFuente = [](const plat::TFuente& f) {
    plat::TFuente g = f;
    g.Nombre = "Liberation Serif";
    g.Tamano = 14;
    return g;
  };
  registro_.clear();
  v.Item("MFuente")->trigger();
  EXPECT_EQ(FuenteGlobal.Nombre, "Liberation Serif");
  EXPECT_EQ(FuenteGlobal.Tamano, 14);
  // Choosing a font in the dialog also updates the size box of the tool bar.
  EXPECT_EQ(S(v.OvcComboSizeFontBox->currentText()), "14");
  ASSERT_FALSE(registro_.empty());
  EXPECT_EQ(registro_.back().rfind("AplicarFuente", 0), 0u);
  // A size that is not a number keeps the size and still applies the font.
  registro_.clear();
  v.OvcComboSizeFontBox->setEditText(QStringLiteral("grande"));
  // Setting the text and calling the handler are separate steps here, so the result does not
  // depend on whether setEditText already triggers it.
  v.OvcComboSizeFontBoxChange(v.OvcComboSizeFontBox);
  EXPECT_EQ(FuenteGlobal.Tamano, 14);
  EXPECT_EQ(registro_.size(), 1u);
  v.OvcComboSizeFontBox->setEditText(QStringLiteral("9"));
  v.OvcComboSizeFontBoxChange(v.OvcComboSizeFontBox);
  EXPECT_EQ(FuenteGlobal.Tamano, 9);
}

TEST_F(Ventana, HelpOpensTheProgramsHelpWhenThereIsOne) {
  TMainForm& v = Abrir();
  v.Item("MContenidos0")->trigger();
  // With no help page in the program folder the user gets a message. The page is created only
  // afterwards, so the second trigger finds it without the window being reopened.
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_EQ(ui_.mensajes[0].titulo, "Información");
  QString abierta;
  plat::HookAbrirAyuda = [&abierta](const QString& a) { abierta = a; };
  fs::create_directories(prog_ / "Ayuda");
  plat::EscribirArchivo(prog_ / "Ayuda" / "index.html", "<html></html>");
  v.Item("MContenidos0")->trigger();
  EXPECT_EQ(S(abierta), (prog_ / "Ayuda" / "index.html").string());
  v.Item("MComoUsarAyuda0")->trigger();  // no page of its own: the contents
  // Still the one message from before: neither of the two later commands had to report missing
  // help.
  EXPECT_EQ(ui_.mensajes.size(), 1u);
}

TEST_F(Ventana, PrintChoosesTheReportByTab) {
  InstalarMarcos();
  std::vector<int> informes;
  Servicios.Imprimir = [&informes](TVentanaAnfitriona&, int i) { informes.push_back(i); };
  TMainForm& v = Abrir();
  // A disabled item ignores the trigger, so with nothing loaded the print service is not called at
  // all.
  v.Item("MImprimir0")->trigger();  // nothing loaded
  EXPECT_TRUE(informes.empty());
  EXPECT_FALSE(v.Item("MImprimir0")->isEnabled());
  v.Item("MNuevosdatos0")->trigger();
  v.PanelSBDatos->show();
  // The tab is changed behind the window's back, so HabilitarComandos is called to judge again
  // whether there is something to print.
  static_cast<DatosFalso*>(MarcoDatos)->pestana = "TabProfes";
  v.HabilitarComandos();
  ui_.mensajes.clear();
  // The answer decides the report: yes to including the subjects prints EstructPr, no prints
  // Listas. The menu item and the tool button both ask.
  ui_.Responder(plat::IDYES);
  v.Item("MImprimir")->trigger();
  ui_.Responder(plat::IDNO);
  v.Boton("SpeedButton9")->click();
  EXPECT_EQ(informes, (std::vector<int>{static_cast<int>(TInforme::EstructPr),
                                        static_cast<int>(TInforme::Listas)}));
  ASSERT_EQ(ui_.mensajes.size(), 2u);
  EXPECT_EQ(ui_.mensajes[0].texto, "¿Incluir lista de asignaturas?");
  EXPECT_EQ(ui_.mensajes[0].flags, 36);
  // A dispatch that prints only single timetables offers nothing on the
  // data tabs.
  Servicios.ImprimeInforme = [](int i) { return i == static_cast<int>(TInforme::Horario); };
  v.HabilitarComandos();
  EXPECT_FALSE(v.Item("MImprimir")->isEnabled());
  EXPECT_FALSE(v.Boton("SpeedButton9")->isEnabled());
}

// ---------------------------------------------------------------- close, autosave, frames

TEST_F(Ventana, CloseAsksOnlyWhenAFileIsCurrent) {
  TMainForm& v = Abrir();
  EXPECT_TRUE(v.close());
  EXPECT_TRUE(ui_.mensajes.empty());
  // The accepted close has hidden the window, so it is shown again for the second part.
  v.show();
  v.Item("MNuevosdatos0")->trigger();
  ui_.mensajes.clear();
  // Cancel must refuse the close and leave the window visible. The question comes even for a
  // timetable that was only just created, because it already has the name anonimo.
  ui_.Responder(plat::IDCANCEL);
  EXPECT_FALSE(v.close());
  EXPECT_TRUE(v.isVisible());
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_EQ(ui_.mensajes[0].texto, "Archivo actual (anonimo) ha sido modificado. ¿Salvar?");
  ui_.Responder(plat::IDNO);
  // The exit item goes the same way as closing the window: it asks once more, which makes two
  // questions, and closes after the answer no.
  v.Item("MSalir1")->trigger();
  EXPECT_FALSE(v.isVisible());
  EXPECT_EQ(ui_.mensajes.size(), 2u);
}

TEST_F(Ventana, AutosaveOnIdleWithAFakeClock) {
  TMainForm& v = Abrir();
  v.Item("MNuevosdatos0")->trigger();
  DatosModificados = 1;
  // The clock starts exactly 600 seconds after the last copy, which is not yet enough. One second
  // more, 601, and the copy is written, so the interval has to be exceeded and not just reached.
  int64_t ahora = v.RelojRespaldo->UltimoSalvado + 600;
  // The lambda captures the variable by reference, so a change to ahora moves the window's clock
  // without waiting.
  v.Ahora = [&ahora] { return ahora; };
  v.AppIdle();
  EXPECT_FALSE(fs::exists(prog_ / "RESPALDO.DAT"));
  ahora += 1;
  v.AppIdle();
  EXPECT_TRUE(fs::exists(prog_ / "RESPALDO.DAT"));
  // The backup goes to a file of its own, so the timetable still counts as modified and closing
  // must still ask about it.
  EXPECT_EQ(DatosModificados, 1);
  // While the generator window is open, no copy.
  fs::remove(prog_ / "RESPALDO.DAT");
  Servicios.GeneradorAbierto = [] { return true; };
  // Another 601 seconds make the next copy due by the clock, so the open generator is the only
  // thing holding it back.
  ahora += 601;
  v.AppIdle();
  EXPECT_FALSE(fs::exists(prog_ / "RESPALDO.DAT"));
}

TEST_F(Ventana, TenSolutionFramesAtMost) {
  InstalarMarcos();
  TMainForm& v = Abrir();
  v.Item("MNuevosdatos0")->trigger();
  // The new timetable has already filled slot 0. Nine of the ten triggers fill slots 1 to 9, and
  // the tenth finds no free slot and must do nothing.
  for (int i = 0; i < 10; ++i) v.Item("MMarcoSoluciones")->trigger();
  for (int i = 0; i < MaxMarcosSoluc; ++i) {
    ASSERT_NE(ListaMarcoSoluc[i], nullptr) << i;
    EXPECT_EQ(v.MarcoSolucUsado[i], 1);
    // Only the frame in slot 0 sits inside the main window; the others are windows of their own.
    // Tag holds the slot number, so a frame can be traced to its place in the list.
    EXPECT_EQ(ListaMarcoSoluc[i]->isWindow(), i > 0);
    EXPECT_EQ(ListaMarcoSoluc[i]->Tag, i);
  }
  EXPECT_EQ(MarcoSoluc, ListaMarcoSoluc[9]);
  // A floating frame keeps the solution panel as it is when errors come.
  const int32_t alto = AltoPanelSol;
  HayErrores = 1;
  v.AjustarPaneles();
  EXPECT_EQ(AltoPanelSol, alto);
  HayErrores = 0;

  // Closing the docked frame frees slot 0; the next one is docked again.
  ListaMarcoSoluc[0]->close();
  // Lets any events queued by the close run before the slot is read.
  QApplication::processEvents();
  EXPECT_EQ(v.MarcoSolucUsado[0], 0);
  EXPECT_EQ(ListaMarcoSoluc[0], nullptr);
  // The new frame takes the free slot 0 and not a place after the last one. Being docked depends
  // on the slot, so it returns to PanelSol although nine others float.
  v.NuevoMarcoSoluciones();
  ASSERT_NE(ListaMarcoSoluc[0], nullptr);
  EXPECT_EQ(ListaMarcoSoluc[0]->parentWidget(), v.PanelSol);

  // Closing every window empties every slot.
  v.CerrarVentanas();
  // Both current pointers and all the slots must be cleared, because a pointer left behind would
  // lead to a destroyed frame.
  EXPECT_EQ(MarcoDatos, nullptr);
  EXPECT_EQ(MarcoSoluc, nullptr);
  for (int i = 0; i < MaxMarcosSoluc; ++i) {
    EXPECT_EQ(ListaMarcoSoluc[i], nullptr);
    EXPECT_EQ(v.MarcoSolucUsado[i], 0);
  }
}

TEST_F(Ventana, ErrorsCollapseTheSolutionPanel) {
  InstalarMarcos();
  TMainForm& v = Abrir();
  v.Item("MNuevosdatos0")->trigger();
  const int32_t guardado = AltoPanelSolGuardado;
  // A saved height of zero would make the last check pass without proving anything, so the test
  // stops if there is none.
  ASSERT_GT(guardado, 0);
  // Errors bring only the current height to zero. The saved one is untouched, and clearing the
  // errors restores the panel from it.
  HayErrores = 1;
  v.AjustarPaneles();
  EXPECT_EQ(AltoPanelSol, 0);
  HayErrores = 0;
  v.AjustarPaneles();
  EXPECT_EQ(AltoPanelSol, guardado);
}

TEST_F(Ventana, StatusBarShowsTheHint) {
  TMainForm& v = Abrir();
  v.ShowHint(QStringLiteral("Nuevo horario"));
  // Hints go to the first status panel. A button has two texts, a short one for the tool tip and a
  // longer one for the status bar.
  EXPECT_EQ(S(v.PanelesEstado[0]->text()), "Nuevo horario");
  EXPECT_EQ(S(v.Boton("SpeedButtonBusca")->toolTip()), "Buscar");
  EXPECT_EQ(S(v.Boton("SpeedButtonBusca")->statusTip()), "Buscar y/o reemplazar");
  EXPECT_EQ(S(v.Item("MNuevosdatos0")->statusTip()), "Habilita espacio para un nuevo horario.");
  EXPECT_EQ(v.Item("MSuprimirLinea")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
}

}  // namespace

// Sessions built from the lines as they stand are not out of date, a line
// of half hours included; a line given other hours or another teacher
// since makes them so.
TEST_F(Ventana, SessionsBuiltFromTheLinesAsTheyStandAreNotOutOfDate) {
  Abrir();
  InicializarDatos();
  InicializarSolucion(1);
  EscuelaPequena();
  // Half hours are switched on before the third line is added, since its hours are \xBD, one half
  // in Windows-1252, after the 1. The sessions are then built from lines and option as they stand
  // together.
  MediasHoras = 1;
  escuela::Linea("MAT", "1A", "LUIS", {"A1"}, "1\xBD", "1\xBD");
  ASSERT_TRUE(escuela::ApilarSesiones());
  SolucionCargada = 1;
  EXPECT_FALSE(SesionesDesfasadas());
  const struct {
    const char* cambio;
    std::function<void()> hacer;
  } casos[] = {
      {"hours", [] { std::strcpy(LineasAsig[2].NHoras, "2"); }},
      {"teacher", [] { LineasAsig[2].IdProf = Profes[0].Id; }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.cambio);
    // The whole line is copied and put back after each change. This leaves every case with one
    // single difference, and the check after it shows that the result follows the present lines
    // and is not remembered.
    const TLineaAsig antes = LineasAsig[2];
    c.hacer();
    EXPECT_TRUE(SesionesDesfasadas());
    LineasAsig[2] = antes;
    EXPECT_FALSE(SesionesDesfasadas());
  }
  // Half-hour units read with half hours off (a file written while the
  // option's OK kept the other unit): out of date, to be laid out again.
  MediasHoras = 0;
  EXPECT_TRUE(SesionesDesfasadas());
  MediasHoras = 1;
  EXPECT_FALSE(SesionesDesfasadas());
  // TearDown does not reset these two globals, so the test leaves them off for the ones that
  // follow.
  MediasHoras = 0;
  SolucionCargada = 0;
}

}  // namespace prueba_main
