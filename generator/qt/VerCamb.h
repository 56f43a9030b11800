#pragma once
// The change viewer TFormVerCambios: what a change would do before it is
// applied. Mode 1 (a hand change) lists the move-rule check's messages and
// shows the pending change, record 200; mode 2 (a generator proposal) pages
// through the combinations found for a session with their costs beside the
// current timetable's. Below, a small timetable for every teacher, group
// and classroom the shown change touches, with the vacated and taken
// positions coloured.
//
// The caller creates the window (FormVerCambios), fills Datos (mode 1:
// CompruebaColocacion) and calls VerCambios, which shows and frees it.

#include <cstdint>
#include <vector>

#include <QDialog>

#include "generator/Anfitrion.h"
#include "generator/VerCamb.h"
#include "generator/VistaCambios.h"

class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace plat {
class RejillaDibujo;
}

class TFormVerCambios;

// The viewer being prepared or shown, else null.
extern TFormVerCambios* FormVerCambios;
// The record shown: 0 .. NumCombinaciones - 1 in mode 2, 200 in mode 1.
extern int32_t PaginaCambios;

// Shows FormVerCambios modally (mode 1 or 2), frees it and returns: in mode
// 2 Poner gives minus the page, in mode 1 the page (200); otherwise the
// button's result (2 No poner, 3 Alto, 6 Poner desplazadas; 2 closed). Null
// FormVerCambios answers 2.
int VerCambios(int modo);

// The program's host outside the generation window: a hand change that
// breaks a rule or is impossible shows the change viewer over the main
// window, with the check's findings, and the user decides.
class TAnfitrionPrograma : public TAnfitrionGenerar {
 public:
  int VerCambios(int modo) override;
};

// Installs one TAnfitrionPrograma as the program's host (at start-up).
void InstalarAnfitrionVentanas();

class TFormVerCambios : public QDialog {
 public:
  explicit TFormVerCambios(QWidget* propietario = nullptr);
  ~TFormVerCambios() override;

  // The move-rule check's messages and impossible flag (mode 1).
  TVerCambios Datos;
  int Modo() const { return modo_; }

  void Actualiza();
  void FormActivate();
  void Colocar();
  void BPrimeraClick();
  void BAnteriorClick();
  void BSiguienteClick();
  void BUltimaClick();
  void BSalvarEstadoClick();

  // The small timetables of a kind (VISTA_PROF ...) in their order.
  const std::vector<plat::RejillaDibujo*>& Rejillas(int tipo) const;

  // ---- components
  QWidget *PanelArriba, *PanelCostes;
  QPushButton *BPoner, *BNoPoner, *BAlto, *BPonerDesplazadas, *BPrimera, *BAnterior, *BSiguiente,
      *BUltima, *BSalvarEstado;
  QLabel *LCombinaciones, *LActual;
  QLabel *LPropuesta, *LEstadoActual, *LHuecos, *LMedia, *LOtras, *LProhib, *LNoPref, *LPonderacion,
      *LAlternas, *LValoracion, *LTotal;
  // Proposal (…Prop) and current timetable (…Act) values.
  QLabel *labHuecosProp, *labMediaProp, *labProhibProp, *labNoPrefProp, *labPondProp,
      *labAlterProp, *labTotalProp;
  QLabel *labHuecosAct, *labMediaAct, *labProhibAct, *labNoPrefAct, *labPondAct, *labAlterAct,
      *labTotalAct;
  QTabWidget* PageControl1;
  QScrollArea *ScrollProfes, *ScrollGrupos, *ScrollAulas;
  QTableWidget* StringGridCambios;
  QListWidget* ListBox;
  QSplitter* SplitAbajo;

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  friend int VerCambios(int modo);
  void Construir();
  void LlenarPagina();
  void Dibujar(plat::RejillaDibujo& g, int col, int fila);
  void IrA(int pagina);
  void AjustarAPantalla();

  int modo_ = 0;
  QString captionCombinaciones_, captionActual_;
  std::vector<plat::RejillaDibujo*> rejillas_[3];
  std::vector<QLabel*> titulos_[3];
  std::vector<int32_t> entidades_[3];
};
