#pragma once
// The incidences of a run in Inciden.dbf of the program folder (NASIG, the
// subject line; TEXTO), at most one row per line, and the window that lists
// them after the run.

#include <cstdint>
#include <filesystem>
#include <string>

#include <QDialog>

#include "platform/dbase/Tabla.h"

class QLabel;
class QPushButton;
namespace plat {
class TDBGrid;
}

// The folder of the table: the data module's program folder.
std::filesystem::path CarpetaIncidencias();
// Empties the table (creating it when missing). A table that cannot be
// written is reported once.
void VaciarTablaIncidencias();
// Appends the row of a subject line unless the line has one already.
void EscribirIncidencia(int32_t nasig, const std::string& textoWin1252);
// Rows in the table; 0 when it cannot be read.
int ContarIncidencias();

class TFormIncidencias : public QDialog {
 public:
  explicit TFormIncidencias(QWidget* propietario = nullptr);
  ~TFormIncidencias() override;
  void BImprimirClick();

  QLabel* LDurante;
  QPushButton *BImprimir, *BCerrar;
  plat::TDBGrid* wwDBGrid1;
  plat::dbase::TTable wwTableIncidencias;
};

// Creates the window, translates it, opens its table, shows it modally,
// closes the table and frees it.
void MostrarIncidencias(QWidget* propietario);
