#pragma once
// TFormAsistenteGenerar: asks in three steps which generator command to run
// and how hard to try, then runs it. While it is open every generator run
// reads its second step (TFormGenerar::AjustarConfGen) and hides it.

#include <array>

#include <QDialog>

#include "shell/Asistentes.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

// The seven captions the first step completes, as the form holds them when
// it is created and translated.
extern TTextosBase TextosBaseAsistente;

class TFormAsistenteGenerar : public QDialog {
 public:
  explicit TFormAsistenteGenerar(QWidget* propietario = nullptr);
  ~TFormAsistenteGenerar() override;

  void FormActivate();
  void BAnteriorClick();
  void BSiguienteClick();
  void BCerrarClick();
  void MostrarPaso();
  // Takes the captions into TextosBaseAsistente.
  void TomarTextosBase();

  int Paso = 1;
  int Tag = 1;
  QWidget *PanelAbajo, *Panel1, *Panel2;
  QLabel* LTitulo;
  QPushButton *BAnterior, *BSiguiente, *BAyuda, *BCerrar;
  QRadioButton *RBPonerTodas, *RBPonerNoColocadas, *RBPonerEditada, *RBPonerActual, *RBMoverNoCondic,
      *RBMoverMarcadas, *RBMoverEditada, *RBMoverActual;
  std::array<QRadioButton*, NUM_ELECCIONES> Elecciones{};
  QRadioButton *RBPrueba, *RBMedia1, *RBMedia2, *RBAlta;
  QCheckBox* CBMostrarCambios;

 protected:
  bool event(QEvent* e) override;

 private:
  bool ejecutando_ = false;
};

// The wizard while it exists; null otherwise.
extern TFormAsistenteGenerar* FormAsistenteGenerar;

// "Asistente": the wizard created with `tag` (1 menu, 2 unplaced list, 3
// grid or placed lists), translated and shown modally.
int MostrarFormAsistenteGenerar(QWidget* propietario, int tag);
