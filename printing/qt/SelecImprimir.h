#pragma once
// The print set-up dialog of the timetable prints: paper, orientation,
// margins, columns, printing flags, the fonts of row 0, column 0 and the
// listings, the page-header editor (elements placed and sized on a
// preview of the header band with a snapping grid) and the selection of
// the timetables to print. It edits the page half of one layout model in
// place (GuardarModeloPagina).

#include <array>
#include <functional>

#include <QDialog>
#include <QLabel>
#include <QWidget>

#include "printing/Horario.h"
#include "storage/Celda.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;

namespace plat {
class TSizeCtrl;
}

// The page area of the header editor: light cyan with the grid's dots.
class TPanelCelda : public QWidget {
 public:
  explicit TPanelCelda(QWidget* padre);
  int Marca = 100;  // the element number a mouse-down on it records
  std::function<void()> AlPintar;
  bool Puntos = true;
  int Rejilla = 5;

 protected:
  void paintEvent(QPaintEvent* e) override;
};

// A page element of the editor: its element number rides with the label.
class TEtiquetaElemento : public QLabel {
 public:
  using QLabel::QLabel;
  int Numero = 0;
  bool AjustarATexto = true;
  TFuente Fuente;
};

class TFormSelecImprimir : public QDialog {
 public:
  // Builds the dialog on the model chosen for the frame's kind.
  explicit TFormSelecImprimir(const TMarcoImpresion& marco, QWidget* owner = nullptr);
  ~TFormSelecImprimir() override;

  // The font dialog the font buttons open: it starts with `fuente` and
  // returns what the user left in it (the same font after a cancel).
  // Tests replace it.
  static std::function<TFuente(const TFuente& fuente, QWidget* padre)> ElegirFuente;

  void FormCreate();
  void FormDestroy();
  // Writes the dialog into the model; false when a number field could not
  // be read (after its message; then the paper, margins and columns keep
  // their old values, and the flags, fonts and header are still written).
  bool GuardarModeloPagina();
  // The first paper, margin or columns field that is not a number or not
  // one a sheet can have (sides above 0 up to LadoPapelMaximo, 1 to 100
  // columns, margins not negative that leave room on the sheet), with the
  // reason; null when every one is good.
  QLineEdit* CampoRechazado(QString& motivo) const;
  static constexpr double LadoPapelMaximo = 5000;  // mm, past the largest paper of the table
  void MostrarModeloPagina(bool crear);
  void RegistrarElementos();
  void QuitarRegistroElementos();
  void CancelarColocacion();

  // Handlers.
  void BOKClick();
  void CBTamPapelChange();
  void BFuenteFila0Click();
  void BFuenteColum0Click();
  void BFuenteListadosClick();
  void BDefectoClick();
  void BElementoClick(int numero);
  void SizeCtrl1MouseDown(QWidget* control, QPoint punto);
  void SizeCtrl1TargetChange();
  void SizeCtrl1KeyDown(int tecla);
  void SizeCtrl1EndSizeMove(bool moviendo);
  void BFuenteClick();
  void FontComboChange();
  void FontSizeComboChange();
  void BBorrarClick();
  void PanelCeldaPaint();
  void EdTamRejillaChange();

  TModeloCelda* ModeloEditado = nullptr;
  TMarcoImpresion Marco;
  std::array<TEtiquetaElemento*, RanurasPagina> ElementosPagina{};
  int32_t ElementoPendiente = -1;
  int32_t NumeroElementoActual = -1;
  int32_t IndiceElementoActual = 0;
  int16_t UltimaTecla = 0;

  // Controls.
  QComboBox* CBTamPapel;
  QGroupBox* RGOrienta;
  QRadioButton *RBVertical, *RBApaisado;
  QLineEdit *EditAncho, *EditAlto, *EditColumnas;
  QLineEdit *EditMargenSup, *EditMargenInf, *EditMargenDer, *EditMargenIzq;
  QCheckBox *CBLineas, *CBBorrador, *CBColor, *CBComentarios, *CBListaProf, *CBUnoSolo,
      *CBAjustarCeldas;
  QPushButton *BFuenteFila0, *BFuenteColum0, *BFuenteListados;
  QCheckBox* CBHorActual;
  QLineEdit *EdDesde, *EdHasta, *EdAbrevHorarios;
  QLabel *LabAbrev, *LDepart, *LModeloCelda;
  QComboBox* EdDepart;
  QPushButton* BOK;
  QScrollArea* ScrollBox;
  TPanelCelda* PanelCelda;
  plat::TSizeCtrl* SizeCtrl1;
  QPushButton *BTitulo, *BPagina, *BNumero, *BAbrev, *BNombre, *BTNCG, *BDepartamento, *BTutor,
      *BFecha, *BLogo1, *BLogo2, *BLogo3, *BLogo4;
  QPushButton* BFuente;
  QFontComboBox* FontCombo;
  QComboBox* FontSizeCombo;
  QPushButton *BBorrar, *BDefecto;
  QCheckBox* CBAjustarRejilla;
  QSpinBox* EdTamRejilla;

  // Item index of RGOrienta (0 portrait, 1 landscape, -1 none).
  int Orientacion() const;
  void PonerOrientacion(int i);
  // The fonts the three font buttons stand for.
  TFuente FuenteFila0, FuenteColum0, FuenteListados;

  // The field the cursor goes to when the dialog shows again.
  QWidget* CampoAlVolver = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  QPushButton* BotonElemento(int numero) const;
  void RedibujarBordes();
  void MostrarFuenteBoton(QPushButton* b, const TFuente& f);
};

extern TFormSelecImprimir* FormSelecImprimir;

// Text of a number field as the dialog writes it: the shortest decimal
// text of the value with the locale's decimal separator.
QString TextoDecimal(double v);
// A number field read back; false for a text that is not a number (a
// comma or a full stop separates the decimals).
bool LeerDecimal(const QString& texto, double& valor);

// The dialog's "Modelo de celda: N" from the label's translated caption:
// the language files hold the caption with the form's own number after it
// ("Cell model: 1"), which gives way to the model in use.
QString TextoModeloCelda(const QString& traducido, int modelo);

// The print command of a single-timetable tab of a solution frame: the
// set-up dialog on the kind's chosen model, then the preview of the chosen
// timetables.
void ImprimirHorario(const TMarcoImpresion& marco, QWidget* owner = nullptr);
// The print command of an overview tab: the set-up dialog on the kind's
// chosen model, then the preview of the overview's rows.
void ImprimirHorarios(const TMarcoImpresion& marco, QWidget* owner = nullptr);
// Runs once the dialog shows modally; tests answer it from here.
extern std::function<void(TFormSelecImprimir&)> AlMostrarSelecImprimir;
