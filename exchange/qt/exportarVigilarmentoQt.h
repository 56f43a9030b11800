#pragma once
// The dialog of the teacher export to the attendance product: the teachers
// of the working table with a mark each, the school year and "Borrar
// contenido antigüo".

#include <QDialog>

#include <vector>

#include "exchange/exportarVigilarmento.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;
class TMainForm;

class TFormExportarVigilarmento : public QDialog {
 public:
  explicit TFormExportarVigilarmento(QWidget* owner);

  QWidget* Panel1 = nullptr;
  QPushButton* BMarcarTodos = nullptr;
  QPushButton* BDesmarcarTodos = nullptr;
  QTableWidget* gridProfes = nullptr;
  QLabel* LabCurso = nullptr;
  QLineEdit* EdCurso = nullptr;
  QCheckBox* CBBorrarAntiguo = nullptr;
  QPushButton* BExportar = nullptr;
  QPushButton* BCancelar = nullptr;

  void FormCreate();
  void BMarcarTodosClick();
  void BDesmarcarTodosClick();
  void BExportarClick();
  // A click on the mark column flips the row's mark.
  void gridProfesClick(int fila, int columna);

  std::vector<TFilaProfe> Profes;
  std::vector<TFilaAsig> Asigs;

 private:
  void Refrescar();
};

extern TFormExportarVigilarmento* FormExportarVigilarmento;

// TMainForm::MExportaraVigilarmentoClick.
int MExportaraVigilarmentoClick(TMainForm& m, QObject* sender);
