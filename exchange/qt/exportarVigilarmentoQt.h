#pragma once
// The dialog of the teacher export to the attendance product: the teachers
// of the working table with a mark each, the school year and "Borrar
// contenido antigüo".

#include <QDialog>

#include <atomic>
#include <functional>
#include <vector>

#include "exchange/exportarVigilarmento.h"
#include "platform/qt/CasillasRejilla.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;
class TVentanaAnfitriona;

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
  // What the export is doing while it talks to the servers.
  QLabel* LEstado = nullptr;

  void FormCreate();
  void BMarcarTodosClick();
  void BDesmarcarTodosClick();
  void BExportarClick();
  // A click on the mark column flips the row's mark.
  void gridProfesClick(int fila, int columna);

  std::vector<TFilaProfe> Profes;
  std::vector<TFilaAsig> Asigs;

  // The transfers are under way (off the window's thread).
  bool Ocupado() const { return ocupado_; }
  // Cancelar, Esc or closing the window while the transfers run cancels
  // them; the user is told how far they went and the dialog closes then.
  void reject() override;

 private:
  void Refrescar();
  void Habilitar(bool si);
  // Runs `trabajo` on a thread of its own while the window's events go on.
  void Trabajar(const std::function<void()>& trabajo);
  std::atomic<bool> cancelar_{false};
  bool ocupado_ = false;
  // The mark column: its boxes are the marks.
  plat::TCasillasRejilla* casillas_ = nullptr;
};

extern TFormExportarVigilarmento* FormExportarVigilarmento;

// TMainForm::MExportaraVigilarmentoClick.
int MExportaraVigilarmentoClick(TVentanaAnfitriona& m, QObject* sender);
