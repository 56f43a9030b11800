#pragma once
// Lookups over a list table (the lookup combos and lookup dialog of the
// platform): an edit whose drop-down button lists the rows of a list table,
// as a drop-down list or as a dialog with OK and Cancel, a search box and
// up to two extra buttons; choosing a row puts its key field in the edit
// and leaves the list table on that row. The same combo serves standalone,
// bound to a field of a table, and as the in-cell editor of grids, where
// the cell's editor is a copy that takes every setting and event from the
// combo on the form. Texts are Windows-1252 on the table side.

#include <functional>
#include <string>
#include <vector>

#include <QDialog>
#include <QLineEdit>

#include "platform/dbase/Tabla.h"
#include "platform/qt/ModeloTabla.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace plat {

class TDBGrid;

// The texts of the lookup dialogs, UTF-8. The program puts them in its
// language; until then they are the Spanish ones.
struct TTextosBusqueda {
  std::string buscarPor = "Buscar &por";
  std::string buscarCar = "&Buscar caracteres";
  std::string ok = "OK";
  std::string cancelar = "Cancelar";
  std::string noCoinciden = "No se han encontrado coincidencias";
};
void EstablecerTextosBusqueda(const TTextosBusqueda& t);
const TTextosBusqueda& TextosBusqueda();

// The list of a lookup as a dialog: the list table's rows in the given
// columns, incremental search on the search column, OK and Cancel, and the
// extra buttons whose captions are not empty.
class TDBLookupDialog : public QDialog {
  Q_OBJECT

 public:
  TDBLookupDialog(dbase::TTable& lista, std::vector<TColumnaDB> columnas, QWidget* padre = nullptr);

  // Without buttons and search box: a drop-down list that a click or Enter
  // chooses from and Escape closes.
  void SetDesplegable(bool v);
  void SetBuscarPor(bool v);  // offers the choice of the search column
  void SetBotonUsuario(int n, const QString& titulo, std::function<void(dbase::TTable&)> alPulsar);
  // Searches the text at the start of the search column (ignoring case)
  // and makes the first match current; false when none starts with it.
  bool Buscar(const std::string& texto);
  void SetColumnaBusqueda(int columna);
  // Rows shown and chosen.
  int Filas() const;
  void SetFilaElegida(int fila);
  int FilaElegida() const;
  dbase::TBookmark Elegida() const;
  TDBGrid* Lista() const { return grid_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  dbase::TTable& lista_;
  TDBGrid* grid_;
  QLineEdit* busqueda_;
  QLabel* lBusqueda_ = nullptr;
  QLabel* lBuscarPor_ = nullptr;
  QLabel* aviso_ = nullptr;  // says when the typed characters match no row
  QComboBox* buscarPor_;
  QPushButton* ok_;
  QPushButton* cancelar_;
  QPushButton* usuario_[2];
  std::function<void(dbase::TTable&)> alPulsar_[2];
  int columnaBusqueda_ = 0;
};

class TDBLookupCombo : public QLineEdit {
  Q_OBJECT

 public:
  explicit TDBLookupCombo(QWidget* padre = nullptr);
  // An in-cell copy: settings, list and events are those of `definicion`.
  TDBLookupCombo(TDBLookupCombo& definicion, QWidget* padre);
  ~TDBLookupCombo() override;

  // Settings (on the combo of the form; copies read them from it).
  void SetListaTabla(dbase::TTable* lista);
  dbase::TTable* ListaTabla() const { return Def().lista_; }
  std::string campoClave;                 // the field the combo keeps
  std::vector<TColumnaDB> columnas;       // of the list; empty: the key alone
  std::string titulo;                     // the dialog's caption, UTF-8
  bool dialogo = false;                   // a dialog with OK and Cancel
  bool buscarPor = false;                 // choice of the search column
  bool completar = false;                 // completes typed text from the list
  bool soloLista = false;                 // only texts of the list are kept
  std::string botonUsuario1, botonUsuario2;  // captions, UTF-8; empty: no button
  int Tag = 0;

  // Events; the combo passed is the one on the form.
  std::function<void(TDBLookupCombo&)> OnEnter, OnExit;
  std::function<void(TDBLookupCombo&, dbase::TTable& lista, bool modificado)> OnCloseUp;
  std::function<void(TDBLookupCombo&, dbase::TTable& lista)> OnUserButton1Click, OnUserButton2Click;

  // The text, Windows-1252.
  std::string Texto() const;
  void SetTexto(std::string_view texto);
  // True when the text may be kept: empty, or a key of the list table
  // (any text without soloLista), but never blanks alone in a field with a
  // list.
  bool EnLista() const;
  // Opens the list; true when a row was chosen.
  bool DropDown();
  bool ListaAbierta() const { return abierta_; }
  // Makes the list table current on the row whose key is the text; false
  // when there is none.
  bool Localizar();

  // Bound to a field: shows its value as the cursor moves and writes the
  // text when the combo is left. Null unbinds.
  void SetCampo(dbase::TTable* tabla, std::string campo);
  dbase::TTable* TablaCampo() const { return tablaCampo_; }
  const std::string& Campo() const { return campo_; }
  // While it has the focus: writes the text into its field as leaving it
  // would. False when the field refused it (the user has been told).
  bool Confirmar();

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  const TDBLookupCombo& Def() const { return definicion_ ? *definicion_ : *this; }
  TDBLookupCombo& Def() { return definicion_ ? *definicion_ : *this; }
  void Preparar();
  void ActualizarCompletar();
  void MostrarCampo();
  void MostrarValor();
  bool EscribirCampo();
  int FilaDeClave(const std::string& clave) const;

  TDBLookupCombo* definicion_ = nullptr;
  dbase::TTable* lista_ = nullptr;
  bool abierta_ = false;
  dbase::TTable* tablaCampo_ = nullptr;
  std::string campo_;
  int enlace_ = 0;
  std::string alEntrar_;
};

}  // namespace plat
