#pragma once
// The cloud dialog: the stored timetables of the school, and the name to
// save, open or delete.

#include <QDialog>

#include <atomic>
#include <functional>
#include <vector>

#include "exchange/Nube.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TVentanaAnfitriona;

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
  // "Conectando con la nube..." while a call is under way.
  QLabel* LEstado = nullptr;

  // 1 save, 2 open.
  int Tag = 1;
  TDestinoNube Destino;
  std::vector<TArchivoNube> Lista;

  void ListarArchivos();
  void BOKClick();
  void BBorrarClick();
  void SGClick(int fila);
  // A network call is under way (off the window's thread).
  bool Ocupado() const { return ocupado_; }
  // The first list has been asked for and answered (or has failed).
  bool Listo() const { return listaLeida_ && !ocupado_; }

  // Cancelar or closing the window while a call is under way cancels it;
  // the dialog closes once the call has ended.
  void reject() override;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void PedirLista();
  void PonerTitulos();
  // Runs `trabajo` on a thread of its own while the window's events go on;
  // false when the user cancelled it (the dialog is then closed).
  bool Trabajar(const std::function<void()>& trabajo);
  // No name to save, open or delete: the user hears what is missing, the
  // dialog stays and nothing is asked of the store.
  bool FaltaNombre(const std::string& nombre, const char* clave, const char* texto);
  // The name in EdNombre as the store keeps it, empty when the list does
  // not show it: only a listed timetable can be opened or deleted.
  std::string NombreListado() const;
  std::atomic<bool> cancelar_{false};
  bool ocupado_ = false;
  bool cerrar_ = false;
  bool listado_ = false;
  bool listaLeida_ = false;
};

extern TFormNube* FormNube;

// The three menu commands; the sender's name says which.
int AbrirNube(TVentanaAnfitriona& m, QObject* sender);
// One showing of the dialog in mode 1 (save) or 2 (open).
void MostrarNube(TVentanaAnfitriona& m, int tag);
