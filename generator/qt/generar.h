#pragma once
// The generator's entry and its window. Generar(mode) brings the model up
// to date, refuses erroneous data, shows TFormGenerar modally and then opens
// a solution frame and the incidences of the run. The window is the host of
// the run (TAnfitrionGenerar): it keeps the run on the GUI thread, letting
// pending messages through every second call of the ring check, so that
// Parar, Saltar Sesión and the one-second timer act between sessions.

#include <functional>
#include <string>

#include <QDialog>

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
// stopped. Reads the window's time source.
class TRelojGenerar {
 public:
  explicit TRelojGenerar(QLabel* etiqueta) : etiqueta_(etiqueta) {}
  void Iniciar(double ahora);  // from zero
  void Parar(double ahora);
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
  QLabel *LPotencia, *LNumerosPotencia, *LTiempoMaxSesion, *LSinLimite, *LTiempoParada, *LMaxCombi,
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

 private:
  void Construir();
  void MostrarArbol();
  TControlesGenerar Controles() const;
  void PonerControles(const TControlesGenerar& c, bool conArbol);
  void ModoAvanzado(bool avanzada);
  void MostrarConfGen();
  double T() const { return Ahora ? Ahora() : 0; }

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
