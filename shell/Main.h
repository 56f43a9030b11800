#pragma once
// The main window: its two menus and tool bar, the panels that host the data
// frame and the solution frames, the status bar, start-up and close, the
// autosave on idle, translation of forms and the commands of the shell.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include <QMainWindow>
#include <QPointer>

#include "hosting/Marcos.h"
#include "platform/qt/Comandos.h"
#include "platform/qt/Estilos.h"
#include "platform/qt/UiQt.h"
#include "shell/Menus.h"
#include "storage/ComandosArchivo.h"
#include "storage/Principal.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QProgressBar;
class QSplitter;
class QStackedWidget;
class QStatusBar;
class QToolButton;

class TMainForm : public TVentanaAnfitriona {
 public:
  // Builds the window and runs its creation (FormCreate). `ui` receives the
  // status bar and the meter; null leaves the installed ui alone (tests).
  explicit TMainForm(plat::UiQt* ui = nullptr);
  ~TMainForm() override;

  // False when the model could not be allocated: the set-up stopped there.
  bool Creado() const { return creado_; }

  // ---- life cycle
  void FormCreate();
  void FormActivate();
  void FormDestroy();
  void AppIdle();
  // The hidden data frame created at start-up, after the window.
  void CrearMarcoDatosInicial();
  void CBEstilosChange(QObject* sender);

  // ---- frames and layout
  void AbrirMarcoDatos(int a) override;
  void NuevoMarcoSoluciones() override;
  void AjustarPaneles() override;
  void VaciarTablaErrores() override;
  void OcultarBuscar() override;
  void SincronizarDatosSoluc() override;
  // Every timetable shown paints again from the model: a line taken out of
  // the data or brought back changes what they show.
  void RepintarHorarios() override;
  void ShowHint(const QString& hint);
  void LayoutClick(QObject* sender);
  void SplitHorMoved();
  void SplitVertMoved();
  void PanelSolEnter();
  void CBSincroClick(QObject* sender);
  void CerrarVentanas() override;
  void CerrarMarcosSoluc() override;
  // Clears the slot of a solution frame that closes.
  void MarcoSolucCerrado(TMarcoSolucBase* marco) override;

  // ---- translation
  void TraducirFormulario(QWidget* forma) override;
  // After a language change: the main window, the data frame, the current
  // solution frame and every other form translated before that is still
  // open, each again from the language file.
  void TraducirVentanasAbiertas();

  // ---- caption, fonts, printing, reorganising
  void PonerTitulo() override;
  void AplicarFuente();
  void FilePrint(QObject* sender) override;
  void MFuenteClick(QObject* sender);
  void OvcFontComboBoxChange(QObject* sender);
  void OvcComboSizeFontBoxChange(QObject* sender);
  void MMarcoDatosClick(QObject* sender);
  void MReorganizarSistemaClick(QObject* sender);
  void MReorganizarAutomatClick(QObject* sender);

  // ---- file commands
  void FileNew(QObject* sender);
  void FileOpen(QObject* sender);
  void MHistClick(QObject* sender);
  void MSalvarDatosClick(QObject* sender) override;
  void MSalvarDatosComoClick(QObject* sender);
  void NuevaSolucClick(QObject* sender);
  void MParametrosGeneralesClick(QObject* sender);
  // Saved states and the backup settings.
  void MSalvarestadoactualClick(QObject* sender);
  void MRecuperarEstadosAnterioresClick(QObject* sender);
  void MCopiaSeguridadClick(QObject* sender);
  void FileExit(QObject* sender);
  void ActualizarHistoria();
  int SalvarDatos(const std::string& ruta = {});
  // TMainForm::ReiniciarTablas.
  void ReiniciarTablas() override;
  void MemoriaInsuficiente(const char* lugar);

  // ---- help
  void HelpContents(QObject* sender);
  void HelpHowToUse(QObject* sender);

  // ---- launchers and commands of other parts
  void AbrirAsistenteEntrarDatos(QObject* sender);
  void AbrirAsistenteFundir(QObject* sender);
  void MAsistenteGenerarClick(QObject* sender) override;
  // Runs the command bound to `manejador` with `sender`, as its item would.
  void Ejecutar(const std::string& manejador, QObject* sender = nullptr) override;

  bool TomarEleccionAsistente(int& opcion, bool& mostrarCambios) override;

  // ---- TVentanaPrincipal
  std::optional<int> MostrarParaGen() override;
  void AbrirSolucionSeparada() override;
  void DeshabilitarDeshacer() override;
  void PanelesNuevoHorario() override;
  void EnfocarMarcoDatos() override;
  void ConfiguracionLeida() override;
  std::string DialogoAbrir(const std::string& carpeta, const std::string& descripcion,
                           const std::string& patron) override;
  std::string DialogoSalvar(const std::string& carpeta, const std::string& descripcion,
                            const std::string& patron, const std::string& archivo) override;

  // Enables every item and button whose service is installed and whose own
  // state allows it (MMarcoSoluciones and MExportar wait for a solution frame).
  void HabilitarComandos() override;
  // The own state of an item or button the data frame switches (its
  // service still decides); applied at once.
  void PonerEstadoItem(const std::string& nombre, bool v) override;

  // ---- members the other parts read
  TClock* RelojRespaldo = nullptr;
  // The clock the autosave reads (seconds since 1970); tests replace it.
  std::function<int64_t()> Ahora;

  // ---- components
  QStackedWidget* Menus = nullptr;  // holds the two menu bars, one shown
  QMenuBar* MenuInicio = nullptr;
  QWidget* SpeedBarInicio = nullptr;
  QWidget* PanelSBAbrir = nullptr;
  QLabel* LEstilos = nullptr;
  QComboBox* CBEstilos = nullptr;
  QFontComboBox* OvcFontComboBox = nullptr;
  QComboBox* OvcComboSizeFontBox = nullptr;
  QSplitter* SplitHor = nullptr;
  QWidget* Panel1 = nullptr;
  QWidget* PanelDat = nullptr;
  QWidget* PanelSol = nullptr;
  QStatusBar* StatusLine = nullptr;
  std::array<QLabel*, 3> PanelesEstado{};
  QProgressBar* OvcMeter1 = nullptr;
  std::map<std::string, QToolButton*> Botones;

  // The menu item or button of that name; null when none.
  QAction* Item(const std::string& nombre) const override;
  QToolButton* Boton(const std::string& nombre) const override;
  // The menu bar shown now.
  QMenuBar* MenuActual() const;
  // Shows `menu` (MenuInicio or MenuDatos); only its items answer shortcuts.
  // Null leaves the window without a menu.
  void MostrarMenu(QMenuBar* menu) override;
  // Gives the side panel PanelInfo that width.
  void PonerAnchoPanelInfo(int ancho);

 protected:
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool event(QEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  bool ErroresAlDiaParaSalvar();
  void CrearComponentes();
  void CrearMenu(QMenuBar* barra, const std::vector<TItemMenu>& items);
  void CrearBarra();
  void DefinirManejadores();
  void PonerAltoPanelSol(int alto);
  void MarcarLayout();
  int AltoBarra() const;
  // The window's size, or the screen's while the window is not shown yet
  // (it starts maximised).
  QSize TamanoVentana() const;
  void Lanzar(const char* servicio, QObject* sender);
  void Generar(const char* modo);
  bool BarraDatosVisible() const;
  bool BarraSolucVisible() const;
  // What the print dispatch reads now, and whether it would print something.
  TContextoImpresion ContextoImpresion() const;
  bool ImpresionPosible() const;
  // `v` for an item or button, less what the window's state forbids.
  bool EstadoEfectivo(const std::string& nombre, bool v,
                      const std::set<std::string>& instalados) const;
  // The working tables kept in memory, said once (see ReiniciarTablas).
  void AvisarTablasEnMemoria();

  std::map<std::string, std::function<void(QObject*)>> manejadores_;
  std::map<std::string, std::string> servicioDe_;   // item or button -> service
  std::map<std::string, bool> estadoPropio_;        // item -> its own enabled state
  std::set<std::string> deBarraDatos_;  // items and buttons that act only with PanelSBDatos shown
  plat::UiQt* ui_ = nullptr;
  plat::TGestorEstilos estilos_;
  TClock reloj_;
  bool creado_ = false;
  bool destruido_ = false;
  bool solEntradoPorUsuario_ = false;  // the focus came into PanelSol by the user's hand
  QMetaObject::Connection ocioso_;
  QMetaObject::Connection enfoque_;
  // The last failure of the working tables told: the same one is not told
  // again at every open.
  std::string avisoTablas_;
  // The forms translated so far; those destroyed drop out by themselves.
  std::vector<QPointer<QWidget>> traducidos_;
};

// The main window while it exists.
extern TMainForm* MainForm;
