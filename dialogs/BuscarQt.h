#pragma once
// TFormBuscar: the small window, always on top and not modal, that finds a
// text in the column the user works in (the active column of the data
// frame's current grid) and replaces matching cells (dialogs/Buscar.h does
// the work). Closing only hides it; it keeps its texts and options.

#include <functional>
#include <string>

#include <QDialog>

#include "dialogs/Buscar.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace plat {
class TDBGrid;
}

class TFormBuscar : public QDialog {
  Q_OBJECT

 public:
  explicit TFormBuscar(QWidget* propietario = nullptr);
  ~TFormBuscar() override;

  // Where the commands act, asked each time: the grid whose active column
  // is searched and the table under it (none: nothing happens).
  std::function<plat::TDBGrid*()> Rejilla;
  std::function<plat::dbase::TTable*()> Tabla;
  // Why a replacement cannot go into a field of the table (Windows-1252);
  // empty when it can. Unset: the field's mask, width and validation.
  std::function<std::string(plat::dbase::TTable&, const std::string& campo,
                            const std::string& valor)>
      ValorRechazado;

  // Shown in front with the keyboard, the text to find selected: what is
  // typed next is searched for, never written into the grid behind.
  void Abrir();
  void BBuscaClick();
  void BReemplazarClick();
  void ReemplazaTodo0Click();
  bool BuscarSiguiente();
  bool Coincide(const std::string& valor, const std::string& texto) const;
  // "Buscar" and the title of the active column, while the window shows;
  // it follows the grid's active column from then on.
  void ActualizarTitulo();
  TOpcionesBuscar Opciones() const;

  QLabel *LBuscar, *LReemplazar;
  // Which column is searched, in words inside the window: a title bar may
  // cut the caption.
  QLabel* LColumna;
  QLineEdit *TextoBuscar, *TextoReemplazar;
  QCheckBox *CBMayoMin, *CBPalabraCompleta;
  QGroupBox* RBDireccion;
  QRadioButton *fcImageBtn1, *fcImageBtn2;
  QPushButton *BBusca, *BReemplazar, *BReemplazaTodo;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  // The search column and table, the grid's editor closed and its row
  // posted; false when there is nothing to search.
  bool Preparar(plat::TDBGrid*& g, plat::dbase::TTable*& t, std::string& campo);
  // The grid shows the cursor's row with the searched column selected.
  void Mostrar(plat::TDBGrid* g, const std::string& campo);
  // The replacement the field can hold; false (the user told why, the
  // text kept and selected for correction) when it cannot.
  bool ReemplazoValido(plat::dbase::TTable& t, const std::string& campo, const std::string& valor);
  QMetaObject::Connection seguir_;
};
