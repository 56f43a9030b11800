#pragma once
// The permute dialog: four buttons whose modal result the solution frame's
// permute command acts on (6 mark, 1 permute, 7 clear, 2 close).

#include <QDialog>

class QPushButton;

class TFormPermutar : public QDialog {
 public:
  explicit TFormPermutar(QWidget* propietario = nullptr);
  ~TFormPermutar() override;

  QPushButton *BMarcar, *BPermutar, *BLimpiar, *BCerrar;
};

// The open permute dialog, or null.
extern TFormPermutar* FormPermutar;
