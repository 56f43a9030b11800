#pragma once
// The generator's entry and its window. Generar(mode) brings the model up
// to date, refuses erroneous data, shows TFormGenerar modally and then opens
// a solution frame and the incidences of the run. The window is the host of
// the run (TAnfitrionGenerar): it keeps the run on the GUI thread, letting
// pending messages through on the ring checks (at most every 10 ms), so
// that Parar, Saltar Sesión and the one-second timer act at once, and
// painting what the run shows a few times a second.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QDialog>
#include <QPointer>

#include "generator/Anfitrion.h"
#include "generator/ConfGen.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace plat {
class TDBNavigator;
}

// Runs the generator for one mode ("PonerTodas", "MoverNoCondic" ...).
void Generar(const char* modo);

// 1 from Generar until the first Generar click starts the total clock.
extern int32_t PrimerClick;

// The weights dialog of "Modificar configuraciones" (its modal result);
// while it is not set the button is disabled.
extern std::function<int(QWidget* propietario)> MostrarConfGenAv2;

// A digital clock in timer mode: elapsed time while running, held while
// stopped. Reads the window's time source; shows its reading when told.
class TRelojGenerar {
 public:
  explicit TRelojGenerar(QLabel* etiqueta) : etiqueta_(etiqueta) {}
  void Iniciar(double ahora);  // from zero
  void Parar(double ahora);
  void Seguir(double ahora);  // from where it stood
  bool EnMarcha() const { return enMarcha_; }
  double Lectura(double ahora) const;
  void Mostrar(double ahora);

 private:
  QLabel* etiqueta_;
  double inicio_ = 0, acumulado_ = 0;
  bool enMarcha_ = false;
};

class TFormGenerar : public QDialog, public TAnfitrionGenerar {
 public:
  explicit TFormGenerar(QWidget* propietario = nullptr);
  ~TFormGenerar() override;

  // ---- event handlers
  void FormCreate();
  void FormClose();
  void BGenerarClick();
  void BPararClick();
  void BSigSesClick();
  void BSalirClick();
  void Timer1Timer();
  void CBGenAvanzadaClick();
  void BConfGenAvClick();
  void TreeCondicionesToggleCheckbox(QTreeWidgetItem* hijo);

  // ---- settings
  void CrearArbolCondiciones();
  // The generation wizard's choice, then the wizard hidden; nothing
  // without a wizard open.
  void AjustarConfGen();
  void AjustarConfGen(const TEleccionAsistente& eleccion);
  // What the tree shows, as data.
  const TArbolCondiciones& Arbol() const { return arbol_; }

  // ---- state
  // A run is inside the Generar button (the buttons only set flags then).
  bool EnMarcha() const { return corriendo_ > 0; }
  // The result of the last backup copy: -1 none yet, 0 failed, 1 written.
  int Respaldo() const { return respaldo_; }
  // The run could not go on: after the window the data frame opens.
  bool AbrirDatosAlCerrar() const { return abrirDatos_; }
  // The clocks' time source, in seconds; tests replace it.
  std::function<double()> Ahora;
  TRelojGenerar* RelojTotal_() { return &relojTotal_; }
  TRelojGenerar* RelojSesion_() { return &relojSesion_; }
  // Seconds (of the real clock) between two paints of a run's window: the
  // run would spend its time painting otherwise. The first paint comes
  // this long after Generar; the turns of the loop between two paints
  // answer the buttons and keys without painting.
  double IntervaloPintado = 0.1;
  // Seconds between two turns of the message loop during a search.
  double IntervaloMensajes = 0.01;
  // The power number under the slider's tick of value v (1 to 6).
  QLabel* NumeroPotencia(int v) const;

  // ---- TAnfitrionGenerar
  void LeerConfiguracion() override;
  void ProcesarMensajes(int64_t memoriaBusqueda) override;
  void MostrarProgreso(const TProgreso& p) override;
  void MostrarNiveles(const TNivelesRung& n) override;
  void RelojSesion(bool enMarcha) override;
  double RelojTotal() override;
  void ParoRelojes() override;
  void BotonesEnMarcha(bool enMarcha) override;
  void BotonesRepaso() override;
  void BotonesFin() override;
  void MensajeGenerar(const std::string& texto) override;
  void Incidencia(int32_t nasig, const std::string& texto) override;
  void SalvarDatos() override;
  void FinDeRun() override;
  void CerrarVentana(bool abrirDatos) override;
  void PonerTitulo() override;
  void MostrarNivelesAvanzada(int potencia) override;
  void MostrarCombinaciones(int32_t n) override;
  int VerCambios(int modo) override;

  // ---- components
  QTreeWidget* TreeCondiciones;
  QSlider* TrackBarPotencia;
  QWidget* LNumerosPotencia;  // the numbers under the slider's ticks
  QLabel *LPotencia, *LTiempoMaxSesion, *LSinLimite, *LTiempoParada, *LMaxCombi,
      *LSinLimite2, *LCombEncontradas;
  QSpinBox *EdTiempoMaxSesion, *EdTiempoParada, *EdMaxCombi;
  QCheckBox* CBGenAvanzada;
  QPushButton *BConfGenAv, *BGenerar, *BParar, *BSigSes, *BSalir;
  QLineEdit* wwDBEditConfGen;
  plat::TDBNavigator* wwDBNavigatorConfGen;
  QLabel* labTextoGen;
  QLabel *LTotSes, *LActSes, *LSinColSes, *LMemDisp;
  QLabel *labTotSes, *labActSes, *labSinColSes, *labMemDisp, *labCombEncontradas;
  QLabel *LPond, *LAlter, *LContig, *LPrefer, *LProhib, *LPot;
  QLabel *labPond, *labAlter, *labContig, *labPrefer, *labProhib, *labPot;
  QLabel *LClockTotal, *LClockSesion, *OvcClockTotal, *OvcClockSesion;
  QLabel* fcLabel2;
  QTimer* Timer1;

 public:
  // Closing runs FormClose first.
  void done(int r) override;
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  // A message box or dialog over the window holds its clocks: waiting for
  // an answer is not generating.
  bool event(QEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void Construir();
  void MostrarArbol();
  TControlesGenerar Controles() const;
  void PonerControles(const TControlesGenerar& c, bool conArbol);
  void ModoAvanzado(bool avanzada);
  void MostrarConfGen();
  double T() const { return Ahora ? Ahora() : 0; }
  // What a run shows goes through Poner and is painted at most every
  // IntervaloPintado seconds (or at once with `forzar`).
  void Poner(QLabel* etiqueta, const QString& texto);
  // The same for a number, and for a Windows-1252 text: turned into the
  // label's text only when it is painted, not for every session.
  void PonerNumero(QLabel* etiqueta, int32_t numero);
  void PonerCrudo(QLabel* etiqueta, const std::string& win1252);
  struct TPendiente;
  TPendiente& Pendiente(QLabel* etiqueta);
  void Pintar(bool forzar);
  // The message loop turned between two paints: the windows' paints it
  // would flush, and the data frame's layouts and timers, wait, queued, for
  // the next paint or the run's end.
  void TurnoSinPintar();
  // Holds the data frame's paints until the run stands still.
  void AquietarMarco();
  void MostrarBotones(bool generar, bool parar, bool saltar, bool salir);
  // What the last reading of the settings left in force, to know that
  // reading them again would change nothing.
  void GuardarLectura();
  bool LecturaVigente() const;
  void SostenerRelojes(bool sostener);
  void ControlCambiado() {
    if (!leyendo_) controlesCambiados_ = true;
  }

  struct TPendiente {
    enum Tipo { Texto, Numero, Crudo };
    QLabel* etiqueta = nullptr;
    Tipo tipo = Texto;
    QString texto;
    int32_t numero = 0;
    std::string crudo;
  };
  std::vector<TPendiente> pendientes_;
  // The status bar's meter as the run last left it; -1: nothing to show.
  int32_t medidorPosicion_ = -1, medidorTotal_ = -1;
  int32_t totalProgreso_ = 0;  // the session records of the last progress shown
  int64_t memoria_ = -1;
  double ultimoPintado_ = -1;
  // Pintar has shown something since the last turn of the loop.
  bool pintado_ = false;
  QWidget* filaBotones_ = nullptr;
  bool retenerPintado_ = false;
  int nivelRetenido_ = 0;
  std::vector<std::pair<QPointer<QWidget>, QEvent::Type>> retenidas_;
  double ultimosMensajes_ = -1;
  QPointer<QWidget> marcoQuieto_;  // the data frame this run holds still
  // The session of the last progress given (-1: a message or the end), the
  // one the run label was last written with, and the one it showed when
  // the last presses were handled: Saltar Sesión skips only that one.
  int32_t sesionProgreso_ = -1, sesionEscrita_ = -1, sesionVista_ = -1;
  // The rung the level labels were last given.
  TNivelesRung niveles_{};
  bool hayNiveles_ = false;
  bool totalSostenido_ = false, sesionSostenido_ = false;
  // The controls as last read; a run reads them again only after a change.
  TControlesGenerar leidos_;
  int32_t pesosLeidos_[NUM_PESOS] = {};
  bool hayPesosLeidos_ = false;
  bool controlesCambiados_ = true;
  // The globals a reading writes, as the last reading of this run left
  // them; while they and the controls stay so, a reading is skipped.
  bool lecturaGuardada_ = false;
  TConfGenerar confLeida_;
  int32_t combinacionesLeidas_ = 0, mitadHoraLeida_ = 0, mediasHorasLeidas_ = 0;
  int32_t pesosVigentes_[NUM_PESOS] = {};
  std::string modoLeido_;
  bool leyendo_ = false;

  TArbolCondiciones arbol_;
  TRelojGenerar relojTotal_;
  TRelojGenerar relojSesion_;
  int corriendo_ = 0;
  bool cerrarPendiente_ = false;
  bool abrirDatos_ = false;
  bool cerrada_ = false;
  bool mostrandoArbol_ = false;
  int respaldo_ = -1;
  int enlaceConfGen_ = 0;
  bool abrioConfGen_ = false;
};

// The open generation window, or null.
extern TFormGenerar* FormGenerar;
