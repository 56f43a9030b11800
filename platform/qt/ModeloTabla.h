#pragma once
// A Qt table model over the cursor of a dBase table: one row per row of the
// table's current order, filter and range, one column per grid column. The
// model follows the table through a data link, so moves, posts, filters,
// index changes and rows changed by other objects on the file reach the
// grids that show it. Texts are converted from and to Windows-1252.

#include <functional>
#include <string>
#include <vector>

#include <QAbstractTableModel>

#include "platform/dbase/Tabla.h"
#include "platform/ui/Lienzo.h"

namespace plat {

// A grid column: field, width in characters, title ("~" starts a second
// line), read-only, and an optional group heading shown above the title.
struct TColumnaDB {
  std::string campo;
  int ancho = -1;        // -1: the field's display width
  std::string titulo;    // Windows-1252; empty: the field's display label
  bool soloLectura = false;
  std::string grupo;     // Windows-1252; empty: none
};

// A column whose title is given in UTF-8.
TColumnaDB ColumnaUtf8(const char* campo, int ancho, const char* titulo, bool soloLectura = false);

// What a title is drawn with; the grid's title callback may change it.
struct TAtributosTitulo {
  TColor colorFuente = 0;  // Windows colour value
  bool negrita = false;
};

class TModeloTabla : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TModeloTabla(dbase::TTable& tabla, QObject* padre = nullptr);
  ~TModeloTabla() override;

  dbase::TTable& Tabla() const { return tabla_; }

  // Columns of the grid's own; an empty list goes back to the table's
  // visible fields with their labels and widths, taken again on each open.
  void SetColumnas(std::vector<TColumnaDB> columnas);
  bool ColumnasPropias() const { return propias_; }
  const std::vector<TColumnaDB>& Columnas() const { return columnas_; }
  TColumnaDB& Columna(int i) { return columnas_.at(static_cast<std::size_t>(i)); }
  // The column of a field (ignoring case); -1 when it has none.
  int ColumnaDeCampo(std::string_view campo) const;
  // The column's title with the group heading: what the header shows.
  std::string TituloColumna(int i) const;
  int LineasTitulos() const;

  // The model row of the table's cursor: a row being inserted is shown
  // where the table places it (before the row that was current, or last
  // when appended); -1 when there is none.
  int FilaActual() const;
  bool FilaInsertada(int fila) const;
  // Text (Windows-1252) of a field in a row, without moving the cursor; the
  // cursor's row reads what is being typed.
  std::string Texto(int fila, std::string_view campo) const;
  std::string Texto(int fila, int columna) const;
  dbase::TBookmark Bookmark(int fila) const;

  // Writes a cell of the cursor's row, putting the row in edit mode; a
  // value refused by the field's mask, width or validation (its
  // presentation's `validar`) is reported with Mensaje and not written.
  // False when refused.
  bool Escribir(int fila, int columna, const std::string& valor);
  // A read-only grid refuses every write.
  void SetSoloLectura(bool v) { soloLectura_ = v; }
  // Only the row being added takes writes: the rows already in the table
  // are shown, not edited in place.
  void SetSoloAltas(bool v) { soloAltas_ = v; }
  bool SoloAltas() const { return soloAltas_; }
  // The column of `campo` shows each row's place among the rows shown (1,
  // 2, ...), not the field, and is not edited: a view of some of a table's
  // rows numbers them for itself, whatever numbers the whole table holds.
  void SetCampoPosicion(std::string campo) { campoPosicion_ = std::move(campo); }
  // How many writes were refused so far.
  int Rechazos() const { return rechazos_; }
  bool SoloLectura() const { return soloLectura_; }
  // Called after a typed value reached its field (the grid's OnFieldChanged).
  std::function<void(dbase::TField&)> AlCambiarCampo;
  // Asked for each title drawn.
  std::function<void(const std::string& campo, TAtributosTitulo&)> AlCalcularTitulo;
  // The text of a column whose field the table lacks (a looked-up value),
  // asked with the model row and the column's field name; read-only.
  std::function<std::string(const TModeloTabla&, int fila, const std::string& campo)> CampoCalculado;

  // Brings the model in step with the table now.
  void Actualizar();

  int rowCount(const QModelIndex& padre = QModelIndex()) const override;
  int columnCount(const QModelIndex& padre = QModelIndex()) const override;
  QVariant data(const QModelIndex& i, int rol = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& i, const QVariant& v, int rol = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& i) const override;
  QVariant headerData(int seccion, Qt::Orientation o, int rol = Qt::DisplayRole) const override;

 signals:
  // The table changed (rows, order, cursor, state) and the model follows.
  void TablaCambiada();

 private:
  void CamposComoColumnas();
  int CampoDeColumna(int columna) const;
  bool EsPosicion(std::string_view campo) const;
  int ContarFilas() const;
  // The row of the table's view a model row shows; -1 for the new row.
  int FilaTabla(int fila) const;

  dbase::TTable& tabla_;
  int enlace_ = 0;
  std::vector<TColumnaDB> columnas_;
  std::vector<int> indiceCampo_;  // field index of each column, -1 when absent
  bool propias_ = false;
  bool soloLectura_ = false;
  bool soloAltas_ = false;
  std::string campoPosicion_;
  bool activa_ = false;
  int filas_ = 0;
  int alta_ = -1;  // model row of the new row shown, -1 when none
  int rechazos_ = 0;
};

}  // namespace plat
