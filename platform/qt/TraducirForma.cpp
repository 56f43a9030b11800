/*
 * Passes forms to an installable function, ignoring null forms and an unset function.
 */
#include "platform/qt/TraducirForma.h"

namespace plat {

std::function<void(QWidget* forma)> TraducirFormaInstalada;

void TraducirForma(QWidget* forma) {
  if (forma && TraducirFormaInstalada) TraducirFormaInstalada(forma);
}

}  // namespace plat
