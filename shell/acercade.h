#pragma once
// TFormAcercade: the about box. Typing the hidden word first thing shows
// the hidden picture once.

#include <QDialog>

class QLabel;
class QPushButton;

class TFormAcercade : public QDialog {
 public:
  explicit TFormAcercade(QWidget* propietario = nullptr);

  void FormCreate();
  void FormKeyPress(char tecla);

  QLabel *Logo, *LGenerador, *LTitulo, *LVersion, *OvcLabelNombre, *OvcLabelIdVigilarmento, *LAviso,
      *LContacto;
  QLabel* Image1;
  QPushButton* BOK;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
};

// The box while it is shown; null otherwise.
extern TFormAcercade* FormAcercade;

// "Acerca de...": the box created, translated, shown modally and freed.
int MostrarAcercade(QWidget* propietario);
