#pragma once
// "Añadir aulas" and "Añadir profesores": the rows of the real table in an
// editable list, blocks of numbered rows added to it, and OK writing the
// list back.

#include <QDialog>

#include "dialogs/AnadirBloques.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace plat {
class TDBGrid;
class TDBLookupCombo;
class TDBNavigator;
}  // namespace plat

class TFormAnadirBloque : public QDialog {
 public:
  TFormAnadirBloque(TTipoBloque tipo, QWidget* propietario);
  ~TFormAnadirBloque() override;

  void BAnadirBloqueClick();
  void BOKClick();
  void TitulosColumnas();

  plat::TDBGrid* Rejilla;
  plat::TDBNavigator* wwDBNavigator1;
  QLabel *LExplica, *LNombreEmpieza, *LAbrevEmpieza, *LNumProf;
  QLineEdit *EdNombreEmpieza, *EdAbrevEmpieza;
  QSpinBox* EdNumProf;
  QPushButton *BAnadirBloque, *BOK, *BCancelar;

 protected:
  TTipoBloque tipo_;
  QWidget* panel_ = nullptr;
  class QFormLayout* formulario_ = nullptr;
  TBloque Bloque() const;
  virtual void Completar(TBloque&) const {}
};

class TFormAnadirAulas : public TFormAnadirBloque {
 public:
  explicit TFormAnadirAulas(QWidget* propietario = nullptr);
  QLabel *LEdificio, *LMaxAlumAula;
  QLineEdit* EdEdificio;
  QSpinBox* EdMaxAlumAula;
  plat::TDBGrid* DBGridAulas;

 protected:
  void Completar(TBloque& b) const override;
};

class TFormAnadirProfes : public TFormAnadirBloque {
 public:
  explicit TFormAnadirProfes(QWidget* propietario = nullptr);
  ~TFormAnadirProfes() override;
  void wwDBLookupDepartProfChange();
  void DataSourceProfTempUpdateData();
  QLabel* LDepart;
  plat::TDBLookupCombo *wwDBLookupDepartProf, *wwDBLookupDepartProf2;
  plat::TDBGrid* DBGridProfes;

 protected:
  void Completar(TBloque& b) const override;
};

extern TFormAnadirAulas* FormAnadirAulas;
extern TFormAnadirProfes* FormAnadirProfes;

// Created, translated and shown modally; the modal result (1 OK, 2 cancel).
int MostrarFormAnadirAulas(QWidget* propietario);
int MostrarFormAnadirProfes(QWidget* propietario);
