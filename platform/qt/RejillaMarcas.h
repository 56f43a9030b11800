#pragma once
// A small grid of one-character cells under a heading row and a heading
// column: the table of the preference marks. The grid holds no data; it
// asks for each cell's text and colours, hands every typed character to
// OnTecla (not a key held with Alt, Ctrl or Meta: that is a command's)
// and moves its current cell with the arrow keys, Tab and Shift+Tab (Tab
// moves like an arrow key, it does not leave the grid) and the mouse.
// Columns can be hidden (width 0).

#include <QWidget>
#include <functional>
#include <vector>

namespace plat {

class TRejillaMarcas : public QWidget {
 public:
  explicit TRejillaMarcas(QWidget* padre = nullptr);

  // Body rows and columns, the headings not counted.
  void SetDimensiones(int filas, int columnas);
  int Filas() const { return filas_; }
  int Columnas() const { return static_cast<int>(visibles_.size()); }
  void SetColumnaVisible(int columna, bool v);
  bool ColumnaVisible(int columna) const;

  // The current body cell (from 0); a hidden column or a cell outside the
  // body is refused.
  int Fila() const { return fila_; }
  int Columna() const { return columna_; }
  bool SetCelda(int fila, int columna);
  // The body cell under a point of the widget; false when none.
  bool CeldaEn(const QPoint& p, int& fila, int& columna) const;
  // The rectangle of a body cell (empty for a hidden column).
  QRect RectCelda(int fila, int columna) const;

  void SetTamCelda(int ancho, int alto);
  void SetAnchoCabecera(int ancho);
  int AltoFila() const { return alto_; }

  std::function<QString(int fila, int columna)> OnTextoCelda;
  std::function<QString(int columna)> OnTituloColumna;
  std::function<QString(int fila)> OnTituloFila;
  // Background and text colour of a body cell.
  std::function<void(int fila, int columna, QColor& fondo, QColor& texto)> OnColores;
  // A character typed on the current cell (Enter arrives as "\r").
  std::function<void(int fila, int columna, char32_t tecla)> OnTecla;
  std::function<void()> OnEntrar, OnSalir, OnCeldaCambiada;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  bool focusNextPrevChild(bool) override { return false; }

 private:
  int X(int columna) const;  // left edge of a body column
  void Mover(int df, int dc);

  int filas_ = 0;
  std::vector<bool> visibles_;
  int fila_ = 0, columna_ = 0;
  int ancho_ = 18, alto_ = 17, anchoCabecera_ = 24;
};

}  // namespace plat
