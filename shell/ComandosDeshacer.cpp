#include "shell/ComandosDeshacer.h"

#include "solutions/Deshacer.h"

void SpeedButtonUndo(const std::function<void()>& refrescar) {
  DeshacerPaso();
  if (refrescar) refrescar();
}

void SpeedButtonRedo(const std::function<void()>& refrescar) {
  RehacerPaso();
  if (refrescar) refrescar();
}
