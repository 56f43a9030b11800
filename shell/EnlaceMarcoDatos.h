#pragma once
// What the record events of the working tables ask of the data frame. The
// frame installs its own implementation; until it exists (and in headless
// runs) the default answers as an empty frame would: no filters, no tab of
// interest, nothing to read or rewrite.

#include <cstdint>
#include <string>

// The data frame's change flags: the rows of the current tab changed since
// it was last committed; data changed and not yet committed without errors.
extern int32_t CambiosPestana;
extern int32_t CambiosSinValidar;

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
};

// The installed link; the default one when none is.
TEnlaceMarcoDatos& EnlaceMarcoDatos();
// Installs `nuevo` (not owned) and returns the previous one; null restores
// the default.
TEnlaceMarcoDatos* InstalarEnlaceMarcoDatos(TEnlaceMarcoDatos* nuevo);
