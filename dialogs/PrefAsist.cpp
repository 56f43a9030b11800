#include "dialogs/PrefAsist.h"

#include "model/Globales.h"
#include "model/Preferencias.h"
#include "platform/text/Texto.h"

TAsistentePref::TAsistentePref() : Hasta(std::to_string(::NumHoras)) {}

void TAsistentePref::MarcarTodosDias(bool v) {
  TodosDias = v;
  if (!v) return;
  Dias.fill(false);
  PorNumDias = false;
}

void TAsistentePref::MarcarNumDias(bool v) {
  PorNumDias = v;
  if (!v) return;
  TodosDias = false;
  Dias.fill(false);
}

void TAsistentePref::MarcarDia(int dia, bool v) {
  if (dia < 0 || dia >= 7) return;
  Dias[static_cast<std::size_t>(dia)] = v;
  if (!v) return;
  TodosDias = false;
  PorNumDias = false;
}

bool TAsistentePref::DiaVisible(int dia) { return dia >= 0 && dia < ::NumDias; }

void TAsistentePref::Anadir() {
  const std::string tipo = Tipo ? std::string(1, Tipo) : std::string();
  auto item = [&](const std::string& dias) {
    if (!Muestra.empty() && Muestra.back() == ')') Muestra += ',';
    Muestra += dias + tipo + "(" + Desde + "," + Hasta + ")";
  };
  if (TodosDias) {
    item("");
  } else if (PorNumDias) {
    item(NumDias);
  } else {
    static const char letras[] = "LMXJVSD";
    for (int d = 0; d < 7; ++d)
      if (Dias[static_cast<std::size_t>(d)] && DiaVisible(d)) item(std::string(1, letras[d]));
  }
  char codigo[TamCodigoPreferencias];
  TextoAPreferencias(codigo, std::string_view(Muestra));
  char texto[TamTextoPreferencias];
  PreferenciasATexto(codigo, texto, sizeof texto);
  Muestra = std::string(plat::TextoCampo(texto, sizeof texto));
}
