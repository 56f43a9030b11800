#pragma once
// The data-aware grid of the data screens (the TwwDBGrid of the platform):
// a table view over the cursor of a dBase table. Columns come from the
// fields (or the grid's own list) with widths in characters and "~" two-line
// titles; titles act as buttons; the first columns can stay fixed; cells are
// edited in place with the editor the grid names for their field; rows are
// multi-selected by bookmark; the cell colours and title colours are asked
// from callbacks in Windows colour values. The table's cursor is the grid's
// current row in both directions: moving in the grid moves the cursor (a
// row left behind in editing is posted, and a refused post keeps the grid on
// it), and moves made by code move the grid.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>

#include "platform/dbase/Tabla.h"
#include "platform/qt/ModeloTabla.h"

class QMenu;
class QToolButton;

namespace plat {

class TDBLookupCombo;

// The editor a grid opens inside the cells of a field.
struct TEditorCelda {
  enum class Tipo { Texto, Casilla, Lista, Busqueda, Giro };
  Tipo tipo = Tipo::Texto;
  // Casilla: the texts written for ticked and clear.
  std::string marcado = "T";
  std::string vacio = "F";
  // Lista (pick list): the items, Windows-1252; with soloLista the typed
  // text must be one of them.
  std::vector<std::string> elementos;
  bool soloLista = false;
  // Busqueda: the lookup combo whose list table, key, columns, options and
  // events the in-cell editor uses (not owned; it lives on the form).
  TDBLookupCombo* busqueda = nullptr;
  // Giro (spin box): limits, step and decimals.
  double minimo = 0, maximo = 9999, incremento = 1;
  int decimales = 0;
  // Texto: at most this many characters; 0 is the field's width.
  int longitudMaxima = 0;

  static TEditorCelda Casilla(std::string marcado = "T", std::string vacio = "F");
  static TEditorCelda Lista(std::vector<std::string> elementos, bool soloLista);
  static TEditorCelda Busqueda(TDBLookupCombo* combo);
  static TEditorCelda Giro(double minimo, double maximo, double incremento = 1, int decimales = 0);
};

// A cell as the colour callback sees it.
struct TCeldaDB {
  const class TDBGrid* grid = nullptr;
  int fila = -1;
  int columna = -1;
  std::string campo;
  std::string texto;          // Windows-1252
  bool seleccionada = false;  // the row is in the selected list
  bool enfocada = false;      // the grid's current cell
  // Another field of the same row.
  std::string Valor(std::string_view otroCampo) const;
};

// Colours a cell is drawn with, Windows colour values.
struct TColoresCelda {
  TColor fondo = 0;
  TColor fuente = 0;
};

class TDBGrid : public QTableView {
  Q_OBJECT

 public:
  explicit TDBGrid(QWidget* padre = nullptr);
  using QTableView::edit;
  ~TDBGrid() override;

  // The table shown; null leaves the grid empty. Not owned.
  void SetTabla(dbase::TTable* tabla);
  dbase::TTable* Tabla() const { return tabla_; }
  TModeloTabla* Modelo() const { return modelo_.get(); }

  // Columns of the grid's own (empty: the table's visible fields).
  void SetColumnas(std::vector<TColumnaDB> columnas);
  int ColumnaDeCampo(std::string_view campo) const;
  void SetTituloColumna(std::string_view campo, std::string_view titulo);
  void SetColumnaVisible(std::string_view campo, bool visible);
  void SetColumnaSoloLectura(std::string_view campo, bool v);
  void SetAnchoColumna(std::string_view campo, int caracteres);
  // Several titles set together: the header is told and the columns laid
  // out once (each title alone lays every column out again).
  void SetTitulosColumnas(const std::vector<std::pair<std::string, std::string>>& titulos);
  // Widths and titles are applied again from the columns; while a
  // TColumnasAplazadas holds the grid, once when it lets it go.
  void AplicarColumnas();
  // Holds back the grids' column layouts while a batch of changes (titles,
  // widths, hidden columns) is made, and lays each one out once at its end.
  class TColumnasAplazadas {
   public:
    explicit TColumnasAplazadas(std::vector<TDBGrid*> grids);
    ~TColumnasAplazadas();
    TColumnasAplazadas(const TColumnasAplazadas&) = delete;
    TColumnasAplazadas& operator=(const TColumnasAplazadas&) = delete;

   private:
    std::vector<QPointer<TDBGrid>> grids_;
  };
  // The width that shows every visible column without scrolling.
  int AnchoColumnas() const;

  // Options.
  void SetSoloLectura(bool v);
  void SetLineasTitulo(int n);                  // 0: as many as the titles need
  // Every column at least as wide as its title (each line of it) in the
  // header's font, the widths in characters still the least.
  void SetTitulosEnteros(bool v);
  void SetAlineacionTitulos(Qt::Alignment a);
  void SetColumnasFijas(int n);                 // first n columns never scroll
  void scrollTo(const QModelIndex& indice, ScrollHint pista = EnsureVisible) override;
  int ColumnasFijas() const { return fijas_; }
  void SetEnterSiguienteCelda(bool v) { enterSiguiente_ = v; }
  void SetPermitirInsertar(bool v) { insertar_ = v; }
  // The column a new row's editor opens in, the first one typed (empty: the
  // column the cursor was in).
  void SetCampoAlta(std::string campo) { campoAlta_ = std::move(campo); }
  // The column of `campo` numbers the rows shown (see
  // TModeloTabla::SetCampoPosicion).
  void SetCampoPosicion(std::string campo);
  // Rows are typed only while being added (see TModeloTabla::SetSoloAltas).
  void SetSoloAltas(bool v);
  void SetPermitirBorrar(bool v) { borrar_ = v; }
  void SetTextoConfirmarBorrado(std::string utf8) { confirmarBorrado_ = std::move(utf8); }
  void SetTextoDescartarAlta(std::string utf8) { descartarAlta_ = std::move(utf8); }
  void SetSeleccionMultiple(bool v) { seleccionMultiple_ = v; }  // Ctrl/Shift/plain click
  void SetCasillasUnClic(bool v) { casillasUnClic_ = v; }
  void SetEditorSiempre(bool v);
  void SetColores(TColor fondo, TColor alterno);
  void SetPopupMenu(QMenu* menu) { menu_ = menu; }
  QMenu* PopupMenu() const { return menu_; }
  // The button in the corner above the row indicators (the grid's
  // indicator button): made on first use, hidden until its owner shows it.
  QToolButton* BotonEsquina();

  // In-cell editors by field.
  void SetEditorCampo(std::string_view campo, TEditorCelda editor);
  const TEditorCelda* EditorCampo(std::string_view campo) const;

  // Current cell.
  std::string CampoSeleccionado() const;
  void SetCampoSeleccionado(std::string_view campo);
  // Writes what the open editor holds, then posts the row (a new row
  // nobody typed into is dropped instead). False when the cell refused the
  // value (it stays in the open editor) or the post was refused (the
  // message is shown and the row stays in editing).
  bool Post();
  // A new row: Insert places it before the current row, Append after the
  // last; the row is shown and its editor opens. What the open editor holds
  // goes to the row being left first. False when the row left was refused
  // or no row could start.
  bool InsertarFila(bool alFinal = false);
  // Writes what the open editor holds and closes it; false when the value
  // was refused (the editor stays open).
  bool CerrarEditor();

  // Selected rows, by bookmark, in the order they were selected.
  const std::vector<dbase::TBookmark>& SelectedList() const { return seleccion_; }
  bool IsSelected(const dbase::TBookmark& b) const;
  bool FilaSeleccionada(int fila) const;
  void SelectRecord();    // the cursor's row
  void UnselectRecord();
  void SelectBookmark(const dbase::TBookmark& b);
  void UnselectBookmark(const dbase::TBookmark& b);
  void UnselectAll();
  // Orders the list as the rows stand in the table.
  void OrdenarSeleccion();
  void InvalidarSeleccion();

  // Events, in the spirit of the grid they stand for.
  std::function<void(TDBGrid&, const std::string& campo)> OnTitleButtonClick;
  std::function<void(TDBGrid&, const std::string& campo, TAtributosTitulo&)> OnCalcTitleAttributes;
  std::function<void(TDBGrid&, const TCeldaDB&, TColoresCelda&)> OnCalcCellColors;
  std::function<void(TDBGrid&)> OnCellChanged;  // the current cell moved
  std::function<void(TDBGrid&, dbase::TField&)> OnFieldChanged;
  std::function<void(TDBGrid&, Qt::MouseButton, Qt::KeyboardModifiers, QPoint)> OnMouseDown;
  std::function<void(TDBGrid&, int tecla, Qt::KeyboardModifiers)> OnKeyUp;
  // A typed character; clearing it swallows the key.
  std::function<void(TDBGrid&, QChar&)> OnKeyPress;
  std::function<void(TDBGrid&)> OnEnter, OnExit, OnDblClick;

  // The colours a cell gets (what the paint uses); public for the callers'
  // tests.
  TColoresCelda ColoresCelda(int fila, int columna) const;

 protected:
  void currentChanged(const QModelIndex& actual, const QModelIndex& previo) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void updateGeometries() override;
  void scrollContentsBy(int dx, int dy) override;
  QModelIndex moveCursor(CursorAction accion, Qt::KeyboardModifiers m) override;
  bool edit(const QModelIndex& i, EditTrigger t, QEvent* e) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint pista) override;
  void commitData(QWidget* editor) override;

 private:
  void BajarDesdeUltimaFila();
  // Tab on the last cell of a row, or Shift+Tab on the first cell of the
  // first row: keys the grid moves on itself, not as the item views do.
  bool TeclaDeBorde(const QKeyEvent* e) const;
  // The row being added has nothing typed in it.
  bool AltaIntacta() const;
  int UltimaColumnaVisible() const;
  int PrimeraColumnaFila() const;
  friend class TDelegadoDB;
  void SeguirCursor();
  bool Rechazado(QWidget* editor) const { return editor && editor == editorRechazado_; }
  void VolverAlEditor();
  bool MoverCursorA(int fila, int& filaFinal);
  bool DejarFila();
  void Rechazar(const std::exception& e);
  void AlCambiarFoco(QWidget* antes, QWidget* ahora);
  bool Dentro(QWidget* w) const;
  void AlternarCasilla(const QModelIndex& i);
  void ActualizarFijas();
  void SeguirDesplazamiento();
  void ClickSeleccion(int fila, Qt::KeyboardModifiers m);
  void PurgarSeleccion();

  dbase::TTable* tabla_ = nullptr;
  std::unique_ptr<TModeloTabla> modelo_;
  class TDelegadoDB* delegado_ = nullptr;
  QTableView* vistaFija_ = nullptr;
  std::vector<std::pair<std::string, TEditorCelda>> editores_;
  std::vector<std::pair<std::string, bool>> ocultas_;
  std::vector<dbase::TBookmark> seleccion_;
  dbase::TBookmark ancla_;
  QMenu* menu_ = nullptr;
  QPointer<QToolButton> botonEsquina_;
  int fijas_ = 0;
  int lineasTitulo_ = 0;
  bool titulosEnteros_ = false;
  // TColumnasAplazadas holding the grid, and a layout asked for meanwhile.
  int aplazadas_ = 0;
  bool columnasPendientes_ = false;
  bool sincronizando_ = false;
  // The program parks the cursor on a column (SetCampoSeleccionado).
  bool aparcando_ = false;
  bool enterSiguiente_ = false;
  bool insertar_ = true;
  bool soloLectura_ = false;
  bool soloAltas_ = false;
  bool borrar_ = true;
  bool seleccionMultiple_ = false;
  bool casillasUnClic_ = false;
  bool editorSiempre_ = true;
  std::string campoAlta_;
  std::string campoPosicion_;
  std::string confirmarBorrado_ = "¿Borrar el registro?";
  std::string descartarAlta_ = "¿Descartar la fila nueva?";
  TColor fondo_ = clWhite;
  TColor alterno_ = clWhite;
  QPointer<QWidget> editorAbierto_;
  // The cell the open editor writes to.
  QPersistentModelIndex indiceEditor_;
  // The editor whose value is being written (a refusal's message may be up).
  QPointer<QWidget> escribiendo_;
  // The editor whose last value was refused, and that value: it stays open
  // until the value is mended or dropped with Esc.
  QPointer<QWidget> editorRechazado_;
  QString textoRechazado_;
  bool rechazoReciente_ = false;  // refused in this turn of the event loop
  bool dentro_ = false;
  int reinicios_ = 0;
};

}  // namespace plat
