/*
 * Copies the visible table widget into plain rows of Windows-1252 text and pixel widths; a
 * position without an item becomes an empty string, so each row keeps one cell per column.
 */
#include "dataentry/ListasCuadrosQt.h"

#include <QTableWidget>

#include "platform/text/Texto.h"

TRejillaLista RejillaDeTabla(const QTableWidget& g) {
  TRejillaLista r;
  for (int c = 0; c < g.columnCount(); ++c)
    r.AnchoColumna.push_back(g.isColumnHidden(c) ? 0 : g.columnWidth(c));
  for (int f = 0; f < g.rowCount(); ++f) {
    std::vector<std::string> fila;
    for (int c = 0; c < g.columnCount(); ++c) {
      const QTableWidgetItem* i = g.item(f, c);
      fila.push_back(i ? plat::Utf8AWin1252(i->text().toStdString()) : std::string());
    }
    r.Celdas.push_back(std::move(fila));
  }
  return r;
}
