#pragma once
// The preference summary grid on the screen read for its printed report.

#include "dataentry/ListasCuadros.h"

class QTableWidget;

// Cells as the grid shows them (Windows-1252) and each column's width on
// the screen, 0 for a hidden one.
TRejillaLista RejillaDeTabla(const QTableWidget& g);
