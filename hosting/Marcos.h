#pragma once
// The frames the main window hosts, the main window as the hosted windows
// see it, and the services other parts of the program hand it.
//
// The data frame and the solution frames derive from TMarcoDatosBase and
// TMarcoSolucBase and override what they build; until their factories are
// installed the main window docks an empty frame of the base class, so the
// panels, slots and pointers behave as they will. Each service left empty
// keeps the menu items and buttons that need it disabled.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QFont>
#include <QMainWindow>
#include <QWidget>

#include "hosting/Servicio.h"
#include "model/Tipos.h"
#include "storage/ComandosArchivo.h"

class QCheckBox;
class QLabel;
class QMenuBar;
class QSplitter;
class QToolButton;
class TMarcoSolucBase;
namespace plat {
class TComandos;
}

// What the main window asks of the data frame. Every default is what a
// frame without tabs answers.
class TMarcoDatosBase : public QWidget {
 public:
  explicit TMarcoDatosBase(QWidget* padre = nullptr);

  // objectName of the active tab ("TabNomAsg", "TabProfes" ...); empty when none.
  virtual std::string PestanaActiva() const { return {}; }
  virtual void MostrarPestana(const std::string& nombre) { (void)nombre; }
  // The error grid gridErrores has the input focus.
  virtual bool ErroresConFoco() const { return false; }
  // The error splitter SplitErrores: its position from the top, and moving it.
  virtual int PosicionSplitErrores() const { return height(); }
  virtual void MoverSplitErrores(int y) { (void)y; }
  // The subject-names grid DBGridNomAsg exists (the fonts are applied only then).
  virtual bool TieneRejillas() const { return false; }
  virtual void AplicarFuente(const QFont& f) { (void)f; }
  // The complete data check; true when it found no error.
  virtual bool ComprobarErrores() { return !HayErroresGuardados(); }
  // A generation was refused for the errors the checks just listed.
  virtual void GeneracionRechazada() {}
  virtual void TablasAMemoria() {}
  // What is being typed reaches its table and the model, as leaving the
  // row would take it. False when a value was refused: the user has been
  // told, the edit stays open, and the command that asked does nothing.
  virtual bool PostearEdicion() { return true; }
  // The user left the data frame for a solution frame: the tab being
  // edited is committed as a tab change commits it.
  virtual void FormDeactivate() {}
  // The focus came (or was sent back) into the data frame: its tool-bar
  // panel, menus and generation items are the ones in use again.
  virtual void PageControlEnter(QObject* sender) { (void)sender; }
  // Rewrites the subject-line table from the model.
  virtual void GrabarAsig() {}
  virtual void Renumerar() {}
  virtual void OcultarBuscar() {}
  virtual void MostrarPreferencias() {}
  // The commands of the Editar menu.
  virtual void Cortar() {}
  virtual void Copiar() {}
  virtual void Pegar() {}
  virtual void Borrar() {}
  virtual void InsertarLinea() {}
  virtual void SuprimirLinea(int preguntar) { (void)preguntar; }
  virtual void RecuperarLinea() {}
  virtual void MDuplicarLineaClick(QObject* sender) { (void)sender; }
  virtual void ReplicarLinea(int modo) { (void)modo; }
  // A suppressed subject line undone: its row (texts by field position)
  // and its model record put back into the subject lines as recovering a
  // row does, deposit untouched. The slot it took; -1 when none was free or
  // the table refused it (the user told).
  virtual int32_t ReponerLinea(const std::vector<std::string>& campos, const TLineaAsig& registro) {
    (void)campos;
    (void)registro;
    return -1;
  }
  // Redone: the row of line `linea` deleted as suppressing it does, with
  // nothing offered for recovery; its texts go to `campos`. False when the
  // row is not shown or the deletion was refused.
  virtual bool QuitarLinea(int32_t linea, std::vector<std::string>* campos) {
    (void)linea;
    (void)campos;
    return false;
  }
  virtual void CambiarFiltro() {}
  virtual void MBuscarClick(QObject* sender) { (void)sender; }
  virtual void MEnviaraDepartClick(QObject* sender) { (void)sender; }
  // The texts the frame sets itself, looked up again after a language change.
  virtual void CambiarIdioma() {}

 private:
  static bool HayErroresGuardados();
};

// What the main window asks of a solution frame.
class TMarcoSolucBase : public QWidget {
 public:
  explicit TMarcoSolucBase(QWidget* padre = nullptr);

  // The slot of ListaMarcoSoluc the frame sits in (its tag).
  int Tag = 0;
  // 1..6 on the timetable tabs, other values on the report tabs.
  virtual int TipoHorario() const { return 0; }
  // A timetable tab is shown (the frame may keep the last timetable's kind
  // while a report tab is shown).
  virtual bool EnPestanaHorario() const { return TipoHorario() >= 1 && TipoHorario() <= 6; }
  // The timetable shown: Profes, Grupos or Aulas (null none) and the entity.
  virtual TEntidad* Entidades() const { return nullptr; }
  virtual int32_t EntidadActual() const { return -1; }
  // objectNames of the active page and of the inner "Otros informes" page.
  virtual std::string PestanaActiva() const { return {}; }
  virtual std::string PestanaOtros() const { return {}; }
  virtual void Refrescar() {}
  // The frame becomes the one in use, as when the user enters it: the main
  // window's tool bar and menus are its own and the side panel its session
  // panel.
  virtual void Activar() {}
  virtual void AplicarFuente(const QFont& f) { (void)f; }
  virtual void ConfigurarCelda() {}
  // The report titles looked up again after a language change.
  virtual void TitulosInformes() {}
  // Positions its teachers, groups or classrooms list on `abrev` (TablaProf
  // for kind 1, TablaGrup 2, TablaAula 3); false when it has no such list.
  virtual bool SincronizarCon(int tipo, const std::string& abrev) {
    (void)tipo;
    (void)abrev;
    return false;
  }
  // A cell of the timetable shown is chosen: the cell commands act on it.
  virtual bool HayCeldaElegida() const { return true; }
  // Permutar has a session to mark (the cell's or the described one);
  // Intercambiar a cell to start from.
  virtual bool PuedePermutar() const { return HayCeldaElegida(); }
  virtual bool PuedeIntercambiar() const { return HayCeldaElegida(); }
  // Editar has a session to open: the chosen cell's, or a report row's.
  virtual bool PuedeEditar() const { return HayCeldaElegida(); }
  // "Sesión actual" of the unplaced list has a row to place.
  virtual bool PuedePonerActual() const { return true; }
  // The frame's commands.
  virtual void MEditarClick(QObject*) {}
  virtual void MEditar2Click(QObject*) {}
  virtual void MCopiarClick(QObject*) {}
  virtual void MCopiar1Click(QObject*) {}
  virtual void MQuitarClick(QObject*) {}
  virtual void MPonerClick(QObject*) {}
  virtual void MFijarClick(QObject*) {}
  virtual void MFijartodoClick(QObject*) {}
  virtual void MFijarhorarioClick(QObject*) {}
  virtual void MMarcarClick(QObject*) {}
  virtual void MMarcartodoClick(QObject*) {}
  virtual void MPermutarClick(QObject*) {}
  virtual void MIntercambiarClick(QObject*) {}
  virtual void MPonerGenerarClick(QObject*) {}
  virtual void MMoverGenerarClick(QObject*) {}

 protected:
  // Closing a frame frees it and clears its slot (TMarcoSoluc::FormClose).
  void closeEvent(QCloseEvent* e) override;
};

inline constexpr int MaxMarcosSoluc = 10;

// The main window as the windows it hosts use it: its panels and the
// commands they run. The shell's main window is the one implementation and
// installs itself (InstalarVentanaAnfitriona) while it exists.
class TVentanaAnfitriona : public QMainWindow, public TVentanaPrincipal {
 public:
  using QMainWindow::QMainWindow;

  // ---- panels and layout
  virtual void AjustarPaneles() = 0;
  virtual void VaciarTablaErrores() = 0;
  virtual void OcultarBuscar() = 0;
  virtual void SincronizarDatosSoluc() = 0;
  // Every timetable shown paints again from the model.
  virtual void RepintarHorarios() = 0;
  // Clears the slot of a solution frame that closes.
  virtual void MarcoSolucCerrado(TMarcoSolucBase* marco) = 0;
  virtual void TraducirFormulario(QWidget* forma) = 0;

  // ---- commands
  virtual void FilePrint(QObject* sender) = 0;
  virtual void MSalvarDatosClick(QObject* sender) = 0;
  virtual void MAsistenteGenerarClick(QObject* sender) = 0;
  // Runs the command bound to `manejador` with `sender`, as its item would.
  virtual void Ejecutar(const std::string& manejador, QObject* sender = nullptr) = 0;
  // Enables every item and button whose service is installed and whose own
  // state allows it.
  virtual void HabilitarComandos() = 0;
  // The own state of an item or button the frames switch; applied at once.
  virtual void PonerEstadoItem(const std::string& nombre, bool v) = 0;
  // The menu item or button of that name; null when none.
  virtual QAction* Item(const std::string& nombre) const = 0;
  virtual QToolButton* Boton(const std::string& nombre) const = 0;
  // Shows `menu`; only its items answer shortcuts. Null: no menu.
  virtual void MostrarMenu(QMenuBar* menu) = 0;
  // The generation wizard's choice (an option of TOpcionAsistente and
  // whether to show the changes), the wizard then hidden; false when no
  // wizard is open.
  virtual bool TomarEleccionAsistente(int& opcion, bool& mostrarCambios) = 0;

  // ---- members the hosted windows read
  std::array<int32_t, MaxMarcosSoluc> MarcoSolucUsado{};
  int32_t AsistenteGenerarAbierto = 0;
  // What the generation wizard starts with (1 default, 2 place the current
  // session, 3 move it), set before its launcher runs.
  int TagAsistenteGenerar = 1;
  // The window's tag: AbrirMarcoDatos leaves its argument here for the new
  // data frame to read.
  int Tag = 0;
  plat::TComandos* Comandos = nullptr;
  QMenuBar* MenuDatos = nullptr;
  QWidget* PanelSBDatos = nullptr;
  QWidget* PanelSBGuardar = nullptr;
  QWidget* PanelSBSoluc = nullptr;
  QCheckBox* CBSincro = nullptr;
  QSplitter* SplitVert = nullptr;
  QWidget* PanelInfo = nullptr;
  // The figures of the timetable on show (the solution frames write it).
  QLabel* PanelCifras = nullptr;
};

// The data frame, or none.
extern TMarcoDatosBase* MarcoDatos;
// The solution frame activated last, or none.
extern TMarcoSolucBase* MarcoSoluc;
// Ten slots: 0 docked in PanelSol, 1..9 floating.
extern TMarcoSolucBase* ListaMarcoSoluc[MaxMarcosSoluc];

// The main window while it exists; null before and after.
TVentanaAnfitriona* VentanaAnfitriona();
void InstalarVentanaAnfitriona(TVentanaAnfitriona* ventana);

// Floating windows of other parts that closing every window closes and
// frees (the preferences window, the session panel, the subject-colour
// window, the connection-distribution window), the data frame's find window
// and the incidences window; each null while it does not exist.
extern QWidget* FormPref;
extern QWidget* FormInfoSesion;
extern QWidget* FormColorNomAsg;
extern QWidget* FormDistriConex;
extern QWidget* FormBuscar;
extern QWidget* FormIncidencias;

// A dialog or command launched from the menus: it receives the main window
// and the sender, and answers a result (modal result or Tag) that only some
// launchers read.
using TLanzador = std::function<int(TVentanaAnfitriona&, QObject* sender)>;

struct TServiciosMain {
  // Frame factories; the frame is created with the main window as owner.
  std::function<TMarcoDatosBase*(TVentanaAnfitriona&)> CrearMarcoDatos;
  std::function<TMarcoSolucBase*(TVentanaAnfitriona&)> CrearMarcoSoluc;
  // Generar(mode name).
  std::function<void(const char* modo)> Generar;
  // The generator window is open (autosave writes no copy then).
  std::function<bool()> GeneradorAbierto;
  // TFormParaGen shown modally: its modal result.
  std::function<int(TVentanaAnfitriona&)> ParaGen;
  // A report of the print dispatch, created, previewed when confirmed and
  // freed (argument: the TInforme value).
  std::function<void(TVentanaAnfitriona&, int informe)> Imprimir;
  // Whether Imprimir prints that report; null: every report. The print
  // items are enabled only where the dispatch picks a report it prints.
  std::function<bool(int informe)> ImprimeInforme;
  // Launchers by service name (see shell/Menus.h).
  std::map<std::string, TLanzador> Lanzadores;

  // The names of what is installed, as the menu tables name them.
  std::set<std::string> Instalados() const;
};

extern TServiciosMain Servicios;
