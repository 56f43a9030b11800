#pragma once
// The geometry of an owner-drawn grid, in the vocabulary of the Windows draw
// grid the timetable windows were written for: column and row counts, fixed
// leading columns and rows that never scroll, a width per column and a
// height per row, grid lines, the top-left scrollable cell, the current
// cell, the rectangle of a cell and the cell under a pixel. It holds no Qt:
// the widget in platform/qt is one of these, and layout and hit-test logic
// can be tested on a plain one with a client size set by hand.
//
// Cell c starts where cell c - 1 ends plus GridLineWidth; fixed cells come
// first, then the scrollable cells from LeftCol (TopRow) on. Pixels are
// relative to the grid's client area.

#include <vector>

#include "platform/ui/Entrada.h"
#include "platform/ui/Rectangulo.h"

namespace plat {

// State of a cell passed to the cell painter.
using TGridDrawState = unsigned;
enum : unsigned { gdSelected = 1, gdFocused = 2, gdFixed = 4 };

class GeometriaRejilla {
 public:
  GeometriaRejilla();
  virtual ~GeometriaRejilla() = default;
  GeometriaRejilla(const GeometriaRejilla&) = default;
  GeometriaRejilla& operator=(const GeometriaRejilla&) = default;

  int ColCount() const { return static_cast<int>(cols_.tam.size()); }
  int RowCount() const { return static_cast<int>(filas_.tam.size()); }
  // At least 1. New columns (rows) take the default width (height).
  void SetColCount(int n);
  void SetRowCount(int n);

  // The fixed count may equal the count (nothing scrolls); with fewer cells
  // than asked for, the fixed count in force is the cell count, and the
  // asked-for count returns when cells are added.
  int FixedCols() const;
  int FixedRows() const;
  void SetFixedCols(int n);
  void SetFixedRows(int n);

  // Setting a default resizes every column (row) to it.
  int DefaultColWidth() const { return cols_.defecto; }
  int DefaultRowHeight() const { return filas_.defecto; }
  void SetDefaultColWidth(int ancho);
  void SetDefaultRowHeight(int alto);

  // An index out of range reads 0 and is ignored when set; a negative size
  // is taken as 0.
  int ColWidths(int c) const;
  int RowHeights(int r) const;
  void SetColWidths(int c, int ancho);
  void SetRowHeights(int r, int alto);

  int GridLineWidth() const { return linea_; }
  void SetGridLineWidth(int ancho);

  int ClientWidth() const { return cols_.cliente; }
  int ClientHeight() const { return filas_.cliente; }
  void SetClientSize(int ancho, int alto);

  // First scrollable column (row) shown; kept between the fixed count and
  // MaxLeftCol (MaxTopRow).
  int LeftCol() const { return cols_.primera; }
  int TopRow() const { return filas_.primera; }
  void SetLeftCol(int c);
  void SetTopRow(int r);
  // The largest LeftCol (TopRow) that still fills the client area.
  int MaxLeftCol() const;
  int MaxTopRow() const;
  // Scrollable columns (rows) shown whole; the first shown one counts even
  // when cut off.
  int VisibleColCount() const;
  int VisibleRowCount() const;
  // The last scrollable column (row) shown at least in part; LeftCol - 1
  // (TopRow - 1) when none is.
  int UltimaColVisible() const;
  int UltimaFilaVisible() const;
  // The part of the client area that the cells shown and their grid lines
  // cover, from (0, 0).
  TRect AreaCeldas() const;

  // The current cell, always a scrollable one (or the first index past the
  // fixed ones when nothing scrolls). Setting it scrolls it into view.
  int Col() const { return cols_.actual; }
  int Row() const { return filas_.actual; }
  void SetCol(int c) { MoveCurrent(c, Row()); }
  void SetRow(int r) { MoveCurrent(Col(), r); }
  void MoveCurrent(int c, int r);

  // Rectangle of a cell in client pixels, without its grid line. A cell cut
  // off by the client edge is cut there too; a cell not shown (scrolled
  // away, past the edge, or out of range) gives an empty rectangle.
  TRect CellRect(int c, int r) const;
  // The cell under a client pixel; -1 for a coordinate past the last cell
  // or negative. A grid line belongs to the cell before it.
  void MouseToCell(int x, int y, int& c, int& r) const;

  // The keyboard movement of the current cell: arrows, page up and down,
  // Home and End (with Ctrl: the first and last scrollable cell). Answers
  // whether the key was one of these.
  bool MoverConTecla(int key, TShiftState shift);

 protected:
  enum : unsigned { cbTamano = 1, cbTopLeft = 2, cbActual = 4 };
  // Called after every change of sizes, scroll position or current cell.
  virtual void AlCambiar(unsigned /*cambios*/) {}

 private:
  struct Eje {
    std::vector<int> tam;
    int fijasPedidas = 1;
    int defecto = 0;
    int primera = 1;
    int actual = 1;
    int cliente = 0;
  };
  int Fijas(const Eje& e) const;
  int LimiteFijo(const Eje& e) const;
  int Inicio(const Eje& e, int i) const;
  int UltimaEntera(const Eje& e) const;
  int Celda(const Eje& e, int n) const;
  int MaxPrimera(const Eje& e) const;
  int Visibles(const Eje& e) const;
  int UltimaVisible(const Eje& e) const;
  int FinVisible(const Eje& e) const;
  // Keeps first, current and sizes consistent; answers what changed.
  unsigned Ajustar();
  unsigned Encuadrar();
  void Reiniciar();

  Eje cols_, filas_;
  int linea_ = 1;
};

}  // namespace plat
