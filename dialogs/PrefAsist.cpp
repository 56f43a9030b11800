/*
 * Composes preference text for an area from a choice of days, an hour range and a kind. The Marcar
 * methods keep the three ways of choosing days exclusive, and Anadir turns the choice into items
 * at the end of Muestra. The sample then goes through the parser and back to text, and is kept
 * only if no item was lost; otherwise it returns to its former value.
 */
#include "dialogs/PrefAsist.h"

#include <algorithm>
#include <utility>

#include "model/Globales.h"
#include "model/Mensajes.h"
#include "model/Nombres.h"
#include "model/Tipos.h"
#include "model/Preferencias.h"
#include "platform/text/Texto.h"

TAsistentePref::TAsistentePref() : Hasta(std::to_string(::NumHoras)) {}

// Switching a choice on clears the other two; switching it off clears nothing, so no days at all
// may be chosen and Anadir then adds no item.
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

namespace {

// "0" .. "20", with a final "½": the readings of an hour the items accept.
bool EsHoraDelDia(const std::string& t, int maximo) {
  if (t.empty() || t.size() > 3) return false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const auto c = static_cast<unsigned char>(t[i]);
    // The half mark is accepted only as the last character and after a digit.
    if (!(c >= '0' && c <= '9') && !(c == MEDIA_HORA && i == t.size() - 1 && i > 0)) return false;
  }
  // ValorSesiones counts half hours, hence the doubled limit: for 6 hours "6" is 12 and passes,
  // while "6½" is 13 and does not.
  return ValorSesiones(t) <= 2 * maximo;
}

int ItemsLeidos(const std::string& texto) {
  char codigo[TamCodigoPreferencias];
  TextoAPreferencias(codigo, std::string_view(texto));
  int n = 0;
  while (n < ItemsPreferencia && codigo[4 * n + 1] != 0) ++n;
  return n;
}

std::string TextoRango(int minimo, int maximo) {
  std::string t = Traducir("SNumeroFuera", "Escriba un número de %1 a %2.");
  for (const auto& [marca, v] : {std::pair{"%1", minimo}, std::pair{"%2", maximo}})
    if (const std::size_t p = t.find(marca); p != std::string::npos)
      t.replace(p, 2, std::to_string(v));
  return t;
}

std::string SinBlancos(const std::string& t) {
  const std::size_t a = t.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return t.substr(a, t.find_last_not_of(' ') - a + 1);
}

}  // namespace

TAsistentePref::TCampo TAsistentePref::Anadir(std::string* aviso) {
  const int horas = std::clamp<int>(::NumHoras, 1, MaxHoras);
  // The global number of days; the unqualified NumDias below is the wizard's own text field.
  const int dias = std::clamp<int>(::NumDias, 1, MaxDias);
  const std::string numDias = SinBlancos(NumDias);
  auto refusar = [aviso](TCampo campo, std::string texto) {
    if (aviso) *aviso = std::move(texto);
    return campo;
  };
  if (!EsHoraDelDia(SinBlancos(Desde), horas)) return refusar(TCampo::Desde, TextoRango(0, horas));
  if (!EsHoraDelDia(SinBlancos(Hasta), horas)) return refusar(TCampo::Hasta, TextoRango(0, horas));
  if (!TodosDias && PorNumDias &&
      !(numDias.size() == 1 && numDias[0] >= '1' && numDias[0] <= '0' + dias))
    return refusar(TCampo::NumDias, TextoRango(1, dias));

  const std::string antes = Muestra;
  const int itemsAntes = ItemsLeidos(antes);
  int nuevos = 0;
  const std::string tipo = Tipo ? std::string(1, Tipo) : std::string();
  // The comma goes in only after a finished item. Kind "x" from 1 to 3 on the first and third days
  // gives "Lx(1,3),Xx(1,3)".
  auto item = [&](const std::string& dia) {
    if (!Muestra.empty() && Muestra.back() == ')') Muestra += ',';
    Muestra += dia + tipo + "(" + Desde + "," + Hasta + ")";
    ++nuevos;
  };
  if (TodosDias) {
    item("");
  } else if (PorNumDias) {
    item(NumDias);
  } else {
    static const char letras[] = "LMXJVSD";
    // A ticked day outside the week in use is passed over.
    for (int d = 0; d < 7; ++d)
      if (Dias[static_cast<std::size_t>(d)] && DiaVisible(d)) item(std::string(1, letras[d]));
  }
  char codigo[TamCodigoPreferencias];
  TextoAPreferencias(codigo, std::string_view(Muestra));
  char texto[TamTextoPreferencias];
  PreferenciasATexto(codigo, texto, sizeof texto);
  const std::string normal(plat::TextoCampo(texto, sizeof texto));
  // Without a kind nothing can be read, as before; an item that did not
  // make it into the text is said, and the sample is kept.
  if (!tipo.empty() && ItemsLeidos(normal) < itemsAntes + nuevos) {
    // Nine items plus two new ones need eleven, but at most ten can be read, so the whole addition
    // is undone.
    Muestra = antes;
    return refusar(TCampo::Muestra,
                   Traducir("SPrefLlena",
                            "No se puede añadir: el texto lleva como mucho 10 elementos en 80 caracteres y se lee hasta el primero que no se entiende."));
  }
  Muestra = normal;
  return TCampo::Ninguno;
}
