#pragma once
// TFormEstados ("Estados anteriores"): the saved states of the current
// timetable with their dates; recovers or deletes them. The work is done by
// the functions of storage/EstadosGuardados.h.

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

class TFormEstados : public QDialog {
 public:
  explicit TFormEstados(QWidget* propietario = nullptr);

  void FormCreate();
  void BRecuperarClick();
  void BBorrarClick();
  void BBorrartodosClick();
  // The state to recover once the dialog has closed with Recuperar; 0 none.
  int EstadoElegido() const { return elegido_; }

  QLabel* Label1;
  QListWidget* ListBoxEstados;
  QPushButton *BRecuperar, *BCancelar, *BBorrar, *BBorrartodos;

 private:
  // The number at the start of the selected line; 0 when none is selected.
  int NumeroSeleccionado() const;
  int elegido_ = 0;
};
