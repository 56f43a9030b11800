/*
 * Hands out the installed Ui or, while there is none, a headless one built on first use.
 */
#include "platform/ui/Ui.h"

#include "platform/ui/UiSinPantalla.h"

namespace plat {

namespace {
UiSinPantalla& PorDefecto() {
  static UiSinPantalla u;
  return u;
}
Ui* g_actual = nullptr;
}  // namespace

Ui& ui() { return g_actual ? *g_actual : PorDefecto(); }

Ui* InstalarUi(Ui* nueva) {
  Ui* previa = g_actual;
  g_actual = nueva;
  return previa;
}

}  // namespace plat
