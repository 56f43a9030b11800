/*
 * Undo and redo replay one step, run the generation callback if it applies, and repaint last.
 */
#include "shell/ComandosDeshacer.h"

#include "solutions/Deshacer.h"

void SpeedButtonUndo(const std::function<void()>& refrescar, const std::function<void()>& trasGeneracion) {
  // Asked before the step, which changes what comes next to undo.
  const bool generacion = DeshacerEsGeneracion();
  if (DeshacerPaso() && generacion && trasGeneracion) trasGeneracion();
  if (refrescar) refrescar();
}

void SpeedButtonRedo(const std::function<void()>& refrescar, const std::function<void()>& trasGeneracion) {
  const bool generacion = RehacerEsGeneracion();
  if (RehacerPaso() && generacion && trasGeneracion) trasGeneracion();
  if (refrescar) refrescar();
}
