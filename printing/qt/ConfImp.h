#pragma once
// The paper dialog of the list reports: A4 or A3, portrait or landscape,
// always opened on A4 portrait.

#include <functional>

#include <QDialog>

#include "printing/Listas.h"

class QGroupBox;
class QPushButton;
class QRadioButton;
class QToolButton;

class TFormConfImp : public QDialog {
 public:
  explicit TFormConfImp(QWidget* owner = nullptr);
  ~TFormConfImp() override;

  QGroupBox *RGPapel, *RGOrienta;
  QRadioButton *RBA4, *RBA3, *RBVertical, *RBApaisado;
  QToolButton *SBVertical, *SBApaisado;  // the page shapes beside the orientations
  QPushButton *BOK, *BitBtn1;

  int Papel() const;    // 0 A4, 1 A3
  int Orienta() const;  // 0 portrait, 1 landscape
  void PonerPapel(int i);
  void PonerOrienta(int i);
};

extern TFormConfImp* FormConfImp;

// The paper question of the list reports: the dialog made, translated,
// set to A4 portrait and shown modally. Installed as PreguntarPapelLista.
bool PreguntarPapelConDialogo(TPapelLista& papel);
// Runs once the dialog shows modally; tests answer it from here.
extern std::function<void(TFormConfImp&)> AlMostrarConfImp;
