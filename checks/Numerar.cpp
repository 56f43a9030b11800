// Numbering of the subject lines: names resolved, work arrays, the checks,
// and the lines scored and sorted for the session builder.
#include <algorithm>
#include <string>

#include "checks/Error.h"
#include "model/Claves.h"
#include "model/Globales.h"
#include "model/Mensajes.h"
#include "model/Organizar.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"

namespace {

void Estado(const char* paso) {
  std::string t = Traducir("SOrganizando", "-Un momento... organizando");
  plat::ui().TextoEstado(0, plat::Win1252AUtf8(t + paso));
}

}  // namespace

int32_t Numerar() {
  if (!AsignaClaves()) return 0;
  plat::CursorEspera espera;
  Estado(" 1");
  // The order array is sized from NumLineas; the line checks recount it, so
  // it is counted the same way before the arrays are made.
  if (LineasAsig) {
    int32_t n = 0;
    for (int32_t i = 0; i < MaxLineas; ++i)
      if (LineasAsig[i].Id != NINGUNO) n = i + 1;
    NumLineas = n;
  }
  if (!ReservarTrabajoNumerar()) {
    plat::ui().TextoEstado(0, "");
    return 0;
  }
  if (!HacerComprobaciones()) {
    LiberarTrabajoNumerar();
    plat::ui().TextoEstado(0, "");
    return 0;
  }
  Estado(" 2");
  PuntuarLineas();
  LiberarCargas();
  return 1;
}
