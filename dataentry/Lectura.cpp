#include "dataentry/Lectura.h"

#include "dataentry/Comun.h"
#include "dataentry/Nucleo.h"

int32_t TLecturaEnBloque::Slot() {
  const int32_t id = IdDeFila(t_);
  if (id < 0 || id >= capacidad_) return -1;
  if (!visto_[static_cast<std::size_t>(id)]) {
    visto_[static_cast<std::size_t>(id)] = true;
    return id;
  }
  for (int32_t k = 0; k < capacidad_; ++k) {
    if (visto_[static_cast<std::size_t>(k)] || !libre_(k)) continue;
    // A later row may still name k; it then takes another slot in turn.
    visto_[static_cast<std::size_t>(k)] = true;
    TEscribiendoTablas guarda;
    t_.Edit();
    t_.FieldByName("ID").SetAsInteger(k);
    datos::PostearPendiente(t_);
    return k;
  }
  return -1;
}
