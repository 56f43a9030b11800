#pragma once
// TFormRespaldo ("Copia de seguridad"): the name of the autosave copy and
// the minutes between two copies. OK stores them; a name the copy cannot
// take is refused with a message and the dialog stays open.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TFormRespaldo : public QDialog {
 public:
  explicit TFormRespaldo(QWidget* propietario = nullptr);

  // Shows NombreRespaldo and IntervaloRespaldo.
  void Rellenar();
  void BOKClick();

  QLabel *Label1, *Label2;
  QLineEdit* EdArchivo;
  QSpinBox* SpinIntervalo;
  QPushButton *BOK, *BCancelar;
};
