#pragma once
// TFormCambioIdioma: the four words and seven day names the printed
// timetables use, edited in the language file.

#include <array>

#include <QDialog>

#include "shell/CambioIdioma.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFormCambioIdioma : public QDialog {
 public:
  explicit TFormCambioIdioma(QWidget* propietario = nullptr);

  void FormCreate();
  void BOKClick();

  QLineEdit *EdHorario, *EdProf, *EdGrup, *EdAula;
  QLineEdit *EDia1, *EDia2, *EDia3, *EDia4, *EDia5, *EDia6, *EDia7;
  // In the order of PalabrasImpresas().
  std::array<QLineEdit*, NumPalabrasImpresas> Edits{};
  QPushButton* BOK;
};

// The dialog while it is shown; null otherwise.
extern TFormCambioIdioma* FormCambioIdioma;

// "Cambio de textos en impresión de horarios": shown modally; its result.
int MostrarFormCambioIdioma(QWidget* propietario);
