#pragma once
// TFormConfGenAv2: the weight sets of the advanced generation, one row of
// confgen.DBF each, browsed, edited, added and deleted; the row it is left
// on is the one the generation window then uses.

#include <array>

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace plat {
class TDBNavigator;
}
namespace plat::dbase {
class TTable;
}

class TFormConfGenAv2 : public QDialog {
 public:
  // Stands `tabla` (open, or null: nothing to show) on the row of the
  // current weights.
  explicit TFormConfGenAv2(plat::dbase::TTable* tabla, QWidget* propietario = nullptr);
  ~TFormConfGenAv2() override;

  void BOKClick();

  QLabel *LDescripcion, *LPeso;
  QLineEdit* wwDBEdit1;
  // HUECOS, PROHIB, PREFER, ALTER, PONDER.
  std::array<QLabel*, 5> Etiquetas{};
  std::array<QSpinBox*, 5> Giros{};
  QSpinBox *wwDBSpinEdit1, *wwDBSpinEdit2, *wwDBSpinEdit3, *wwDBSpinEdit4, *wwDBSpinEdit5;
  plat::TDBNavigator* wwDBNavigator1;
  QPushButton* BOK;

 private:
  void Mostrar();
  void Escribir(const char* campo, const QString* texto, int valor);
  plat::dbase::TTable* tabla_;
  int enlace_ = 0;
  bool mostrando_ = false;
  bool escribiendo_ = false;
};

// The dialog while it is shown; null otherwise.
extern TFormConfGenAv2* FormConfGenAv2;

// "Modificar configuraciones": creates, translates and shows the dialog on
// the data module's TablaConfGen; its modal result (1 OK, 2 closed).
int MostrarFormConfGenAv2(QWidget* propietario);
