#pragma once
// What the record events of the working tables ask of the data frame. The
// frame installs its own implementation; until it exists (and in headless
// runs) the default answers as an empty frame would: no filters, no tab of
// interest, nothing to read or rewrite.

#include <cstdint>
#include <string>

#include "model/Tipos.h"

namespace plat::dbase {
class TTable;
}

// The data frame's change flags: the rows of the current tab changed since
// it was last committed; data changed and not yet committed without errors.
extern int32_t CambiosPestana;
extern int32_t CambiosSinValidar;

// Row-number tables: per record id, the 1-based row of the record among the
// rows of its working table with an id below the capacity, in the table's
// current order (0: no row). Filled by the data checks and the frame's
// readers; the error rows take their positions from them.
extern int32_t FilaNomAsig[MaxNomAsig];
extern int32_t FilaGrupo[MaxGrupos];
extern int32_t FilaProf[MaxProfes];
extern int32_t FilaAula[MaxAulas];
extern int32_t FilaAsigProf[MaxAsigProf];

// The filter boxes of the subject-line grid.
enum class TFiltroMarco { Asig, Prof, Grup, Aula, Conex };
// The frame's active tab, as far as the events tell tabs apart.
enum class TPestanaMarco { Otra, Profes, Grupos, Aulas, Conex };

class TEnlaceMarcoDatos {
 public:
  virtual ~TEnlaceMarcoDatos() = default;
  // Text of a filter box (Windows-1252).
  virtual std::string TextoFiltro(TFiltroMarco) const { return {}; }
  virtual TPestanaMarco PestanaActiva() const { return TPestanaMarco::Otra; }
  // Caption of the label LFlex on the connections tab.
  virtual std::string TextoLFlex() const { return {}; }
  virtual void ActualizarPreferencias() {}
  // Read the current row of TablaProf / TablaGrup / TablaAula into the slot.
  virtual void LeerProf(int32_t) {}
  virtual void LeerGrup(int32_t) {}
  virtual void LeerAula(int32_t) {}
  // Rewrite the subject-line and teacher-assignment tables from the model.
  virtual void GrabarAsig() {}
  virtual void GrabarAsigProf() {}
  virtual void TotalesDepart() {}

  // What the data checks need of the frame.
  // Index name of the order the user chose for the subject lines.
  virtual std::string OrdenAsig() const { return "N"; }
  // Working table of the active grid; null when none.
  virtual plat::dbase::TTable* TablaActual() const { return nullptr; }
  // The filter panel of the subject lines, and the three filter commands
  // (the frame's and the main window's menu item and button).
  virtual void MostrarPanelFiltro(bool) {}
  virtual void HabilitarFiltros(bool) {}
  // Empties the five filter boxes.
  virtual void VaciarCajasFiltro() {}
  // Clears the filter dialog of the subject lines and applies it again.
  virtual void ReiniciarDialogoFiltro() {}
  // Shows the subject-line tab (when another tab is active), and the
  // teacher-assignment tab (when it is hidden).
  virtual void MostrarPestanaAsig() {}
  virtual void MostrarPestanaAsigProf() {}
  // The main window lays its panels out again after the error table
  // changed (the solution panel gives way to the error list).
  virtual void AjustarPaneles() {}
};

// The installed link; the default one when none is.
TEnlaceMarcoDatos& EnlaceMarcoDatos();
// Installs `nuevo` (not owned) and returns the previous one; null restores
// the default.
TEnlaceMarcoDatos* InstalarEnlaceMarcoDatos(TEnlaceMarcoDatos* nuevo);
