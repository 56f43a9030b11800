#pragma once
// The colour dialog of subject names and connections (TFormColor) and the
// subject-name colour window the data frame docks beside its subject-names
// tab (TFormColorNomAsg), with the colour sample both show.

#include <functional>
#include <optional>

#include <QDialog>
#include <QWidget>

#include "printing/Color.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace plat::dbase {
class TTable;
}

// A rectangle filled with a background colour in a fill style, with the
// word "Texto" in the text colour.
class TMuestraColor : public QWidget {
 public:
  explicit TMuestraColor(QWidget* padre = nullptr, int puntos = 8);
  void Poner(plat::TColor fondo, plat::TColor letra, int estilo);
  plat::TColor Fondo() const { return fondo_; }
  plat::TColor Letra() const { return letra_; }
  int Estilo() const { return estilo_; }
  QSize sizeHint() const override { return {70, 36}; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  plat::TColor fondo_ = plat::clBlack, letra_ = plat::clBlack;
  int estilo_ = plat::bsSolid;
};

class TFormColor : public QDialog {
 public:
  explicit TFormColor(QWidget* propietario = nullptr);
  ~TFormColor() override;

  // Set by the caller before showing; read by it after OK.
  int32_t ColorFondo = 0;
  int32_t ColorLetra = 0;
  int32_t Estilo = 0;

  void FormActivate();
  void CLBFondoDblClick();
  void CLBLetraDblClick();
  void LBEstiloClick();
  void BOtrosColoresClick();

  QListWidget *CLBFondo, *CLBLetra, *LBEstilo;
  TMuestraColor *ShapeMuestra, *ShapeMuestraSolido;
  QPushButton *BOtrosColores, *BOK, *BCancelar;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void PonerMuestras();
};

// The dialog while it exists, else null.
extern TFormColor* FormColor;
// Tests answer the platform's colour dialog from here: the colour chosen,
// or nullopt for a cancel.
extern std::function<std::optional<plat::TColor>(plat::TColor inicial)> HookOtrosColores;

// The whole use of the dialog on the current row of `t`: created with
// `propietario` as owner, translated, captioned with `titulo` (UTF-8),
// preset from the row, shown modally; on OK the row gets the three values.
// The values the row holds afterwards, or nullopt when nothing was written
// (an empty table, a cancel, or a colour field that is not a number, which
// is reported and shows no dialog).
std::optional<TColoresFila> EditarColoresFila(plat::dbase::TTable& t, QWidget* propietario,
                                              const QString& titulo);

class TFormColorNomAsg : public QWidget {
 public:
  explicit TFormColorNomAsg(QWidget* propietario = nullptr);
  ~TFormColorNomAsg() override;

  // The samples from a row's values (the data frame calls it as the row
  // changes).
  void PonerMuestras(const TColoresFila& c);
  void BColorClick();

  // The table whose current row the button edits: the data frame's current
  // table; null is the subject-names table.
  plat::dbase::TTable* Tabla = nullptr;

  QWidget* Panel1;
  QPushButton* BColor;
  TMuestraColor *ShapeMuestra, *ShapeMuestraSolido;
};
