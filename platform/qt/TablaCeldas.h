#pragma once
// A virtual cell table: a draw grid whose cells hold no data of their own.
// Row 0 and column 0 are locked headings; each cell's text and colours are
// asked of the owner when it is painted (OnGetCellData, OnGetCellAttributes),
// so a table of a million cells costs nothing until it is shown. Cells are
// read-only. The active cell moves only when the owner says so: a click
// reaches the owner through OnMouseDown and OnMouseUp (with the cell under
// the pointer), the keyboard moves nothing. A drag is the owner's: it sets
// the drag cursor on the press and ends it on the release.

#include <functional>
#include <string>

#include "platform/qt/RejillaDibujo.h"

namespace plat {

class TTablaCeldas : public RejillaDibujo {
 public:
  explicit TTablaCeldas(QWidget* padre = nullptr);

  // Rows and columns with the heading row and column (at least 1 each).
  void SetDimensiones(int filas, int columnas);
  int Filas() const { return RowCount(); }
  int Columnas() const { return ColCount(); }

  // The text of a cell (Windows-1252).
  std::function<std::string(int fila, int columna)> OnGetCellData;
  // The colours of a cell: they come in as the table would paint them
  // (the heading, window or active-cell colour, black text).
  std::function<void(int fila, int columna, TColor& fondo, TColor& fuente)> OnGetCellAttributes;

  // The active cell: row and column from 1.
  int FilaActiva() const { return Row(); }
  int ColumnaActiva() const { return Col(); }
  void SetCeldaActiva(int fila, int columna);
  // The cell under a client pixel; -1 past the cells.
  void CeldaEn(int x, int y, int& fila, int& columna) const;

  // Background of the active cell when the owner leaves it as it comes.
  TColor ColorSeleccion = RGB(255, 239, 206);

  // The text painted in a cell, as the owner gives it (tests).
  std::string Texto(int fila, int columna) const;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Dibujar(int columna, int fila, const TRect& r, TGridDrawState estado);
};

}  // namespace plat
