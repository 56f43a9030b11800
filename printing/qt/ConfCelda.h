#pragma once
// The cell layout dialog of the solution frames: the elements of one cell
// line placed and sized on a band that stands for the line (on a snapping
// grid, at zoom 1 or 2), the line's size, the lines per cell, the periods
// shown and the display flags of the frame's current layout model, which
// it edits in place; and a switch between the kind's five models.

#include <array>
#include <functional>

#include <QDialog>

#include "printing/qt/SelecImprimir.h"
#include "storage/Celda.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;

class TFormConfCelda : public QDialog {
 public:
  // `tipo` is the frame's timetable kind (1..6), `modelo` the frame's
  // current model pointer (a model switch repoints it), `resumen` whether
  // the frame shows an overview tab.
  TFormConfCelda(int tipo, TModeloCelda** modelo, bool resumen, QWidget* owner = nullptr);
  ~TFormConfCelda() override;

  void MostrarModeloCelda(bool crear);
  void GuardarModeloCelda();
  void RegistrarElementos();
  void FormClick();

  // Handlers.
  void BElementoClick(int numero);
  void SizeCtrl1MouseDown(QWidget* control, QPoint punto);
  void SizeCtrl1TargetChange();
  void SizeCtrl1EndSizeMove(bool moviendo);
  void RBModeloClick(int n);
  void BZoomClick();
  void BDefectoClick();
  void BBorrarClick();
  void BFuenteClick();
  void BFuenteOtrosClick();
  void FontComboChange();
  void FontSizeComboChange();
  void BOKClick();
  void PanelCeldaPaint();

  // After OK the frame shows the model again (TMarcoSoluc::Refrescar).
  std::function<void()> Refrescar;

  int Tipo = 0;
  TModeloCelda** Modelo = nullptr;
  bool Resumen = false;
  std::array<TEtiquetaElemento*, RanurasCelda> ElementosCelda{};
  int32_t ElementoPendiente = -1;
  int32_t NumeroElementoActual = -1;
  int32_t IndiceElementoActual = 0;
  int16_t UltimaTecla = 0;
  float FactorZoom = 1;
  TFuente FuenteOtros;

  QScrollArea* ScrollBox;
  TPanelCelda* PanelCelda;
  plat::TSizeCtrl* SizeCtrl1;
  std::array<QPushButton*, NumElementosCelda> BotonesElemento{};
  QCheckBox* CBAjustarRejilla;
  QSpinBox* EdTamRejilla;
  QPushButton *BZoom, *BFuente, *BBorrar, *BDefecto, *BOK, *BFuenteOtros;
  QFontComboBox* FontCombo;
  QComboBox* FontSizeCombo;
  std::array<QRadioButton*, ModelosPorTipo> RBModelos{};
  QSpinBox *SpinNLin, *SpinDesde, *SpinHasta;
  QCheckBox *CBColor, *CBAcumularGrupos, *CBRepEnCadaCelda, *CBOcultarColumnaHoras;
  // Never shown: they carry their flags through.
  QCheckBox *CBDibujarLineas, *CBBorrador, *CBComentarios, *CBListaAsig, *CBUnoPorHoja;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  int Zoom(int v) const { return static_cast<int>(v * FactorZoom); }
  int SinZoom(int v) const { return static_cast<int>(v / FactorZoom); }
  void MarcarModeloElegido();
  void RedibujarBordes();
};

extern TFormConfCelda* FormConfCelda;

// Shows the dialog modally for a frame (translated), then frees it.
// Captions and texts from the language file, the caption naming the kind.
void TraducirConfCelda(TFormConfCelda& d, int tipo);
void ConfigurarCeldaDialogo(int tipo, TModeloCelda** modelo, bool resumen, QWidget* owner,
                            std::function<void()> refrescar);
// Runs once the dialog shows modally; tests answer it from here.
extern std::function<void(TFormConfCelda&)> AlMostrarConfCelda;
