#pragma once
// The cloud dialog: the stored timetables of the school, and the name to
// save, open or delete.

#include <QDialog>

#include <vector>

#include "exchange/Nube.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TMainForm;

class TFormNube : public QDialog {
 public:
  // Reads the centre code and the services and lists the stored files.
  explicit TFormNube(QWidget* owner);

  QTableWidget* SG = nullptr;
  QLabel* LNombre = nullptr;
  QLineEdit* EdNombre = nullptr;
  QPushButton* BOK = nullptr;
  QPushButton* BCancel = nullptr;
  QPushButton* BBorrar = nullptr;

  // 1 save, 2 open.
  int Tag = 1;
  TDestinoNube Destino;
  std::vector<TArchivoNube> Lista;

  void ListarArchivos();
  void BOKClick();
  void BBorrarClick();
  void SGClick(int fila);

 private:
  void PedirLista();
};

extern TFormNube* FormNube;

// The three menu commands; the sender's name says which.
int AbrirNube(TMainForm& m, QObject* sender);
// One showing of the dialog in mode 1 (save) or 2 (open).
void MostrarNube(TMainForm& m, int tag);
