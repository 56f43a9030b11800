/*
 * Stands in for a user: calls leave their data in public members for inspection, and the two
 * dialogs take the next scripted answer or work out a default.
 */
#include "platform/ui/UiSinPantalla.h"

namespace plat {

int UiSinPantalla::BotonPorDefecto(int flags) {
  // The low four bits hold the button set: MB_YESNO with MB_ICONWARNING and MB_DEFBUTTON2 is
  // 0x134, which masks to 4 and answers IDNO.
  switch (flags & 0x0F) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return flags & MB_DEFBUTTON2 ? IDNO : IDYES;
    default:
      return flags & MB_DEFBUTTON2 && (flags & 0x0F) == MB_OKCANCEL ? IDCANCEL : IDOK;
  }
}

int UiSinPantalla::Mensaje(std::string_view texto, std::string_view titulo, int flags) {
  int r = BotonPorDefecto(flags);
  if (!respuestas.empty()) {
    // A scripted answer is returned as queued, without checking that the box has that button.
    r = respuestas.front();
    respuestas.pop_front();
  }
  mensajes.push_back({std::string(texto), std::string(titulo), flags, r});
  return r;
}

bool UiSinPantalla::ElegirAula(const DialogoAula& datos, RespuestaAula& respuesta) {
  dialogosAula.push_back(datos);
  RespuestaAulaGuion r;
  r.ok = !datos.aulas.empty() && !datos.soloCancelar;
  if (!respuestasAula.empty()) {
    r = respuestasAula.front();
    respuestasAula.pop_front();
  }
  // soloCancelar overrides a scripted OK, though the script entry is already used up; respuesta
  // stays untouched.
  if (!r.ok || datos.soloCancelar) return false;  // no OK button to press
  respuesta.aula = !r.aula.empty() ? r.aula : (datos.aulas.empty() ? std::string() : datos.aulas[0]);
  respuesta.cualquiera = r.cualquiera < 0 ? datos.cualquiera : r.cualquiera != 0;
  return true;
}

void UiSinPantalla::TextoEstado(int panel, std::string_view texto) {
  if (panel < 0) return;
  if (static_cast<std::size_t>(panel) >= estado.size()) estado.resize(panel + 1);
  estado[panel] = std::string(texto);
  historialEstado.emplace_back(panel, std::string(texto));
}

void UiSinPantalla::Medidor(int posicion, int total) {
  medidorPosicion = posicion;
  medidorTotal = total;
}

// Nested calls add up, so balanced ones end at 0.
void UiSinPantalla::RelojArena(bool activo) { nivelReloj += activo ? 1 : -1; }

}  // namespace plat
