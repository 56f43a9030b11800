#pragma once
// TFormModifEstructHorario: inserts or deletes one hour of every day or one
// day of the week while keeping the solution (dialogs/ModifEstructHorario.h
// does the work). Opened from the general parameters dialog.

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class TFormModifEstructHorario : public QDialog {
  Q_OBJECT

 public:
  explicit TFormModifEstructHorario(QWidget* propietario = nullptr);
  ~TFormModifEstructHorario() override;

  void BInsertarHoraClick();
  void BEliminarHoraClick();
  void BInsertarDiaClick();
  void BEliminarDiaClick();

  // Components, named as the form's section names them.
  QLabel *LTexto, *LHora, *LDia;
  QComboBox *CBHora, *CBDia;
  QPushButton *BInsertarHora, *BEliminarHora, *BInsertarDia, *BEliminarDia, *BCancelar;
  QGroupBox *PanelHoras, *PanelDias;

 protected:
  // Escape is Cancel.
  void reject() override;

 private:
  void Construir();
  void Traducir();
  // A button is enabled only where its operation changes something: no
  // insertion at 20 hours or 7 days, no deletion of the item after the last
  // hour or day, nor of the only one.
  void ActualizarBotones();
  // Runs one operation on the item chosen in `lista` and closes with 1.
  void Aplicar(void (*operacion)(int32_t), QComboBox* lista);
};

// The global pointer to the open dialog (null while none is open).
extern TFormModifEstructHorario* FormModifEstructHorario;

// Shows the dialog modally with `propietario` as owner and returns its
// result: 1 after a change, 2 cancelled.
int MostrarModifEstructHorario(QWidget* propietario);
