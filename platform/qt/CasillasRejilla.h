#pragma once
// A column of tick boxes in a table widget whose ticks are marks kept
// elsewhere. The box shows the mark and nothing else: a click anywhere in
// its cell, Space or Select on it, or any other change of the box's state
// goes to the mark first, and the box is then drawn from the mark again (a
// row the marks cannot hold stays clear).

#include <QObject>

#include <functional>

class QTableWidget;

namespace plat {

class TCasillasRejilla : public QObject {
 public:
  // `marcada` reads a row's mark, `marcar` sets it. The column's items are
  // made here for the rows the table has when Refrescar runs.
  TCasillasRejilla(QTableWidget* rejilla, int columna, std::function<bool(int fila)> marcada,
                   std::function<void(int fila, bool marcada)> marcar);

  // Every box drawn from its mark (after the marks changed by other means).
  void Refrescar();

 private:
  void Cambiada(int fila);

  QTableWidget* rejilla_;
  int columna_;
  std::function<bool(int)> marcada_;
  std::function<void(int, bool)> marcar_;
  bool pintando_ = false;
};

}  // namespace plat
