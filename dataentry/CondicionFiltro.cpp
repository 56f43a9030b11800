/*
 * Judges a field's text against one filter condition and hangs a list of such conditions on a
 * table. A typed value is cut into terms and joining words, the order of these is checked, and the
 * terms are then matched group by group through a wildcard comparison; a range skips all that and
 * compares the text with its two ends. The table filter runs the same judgement on each record it
 * is asked about, using its own copy of the conditions.
 */
#include "dataentry/CondicionFiltro.h"

#include <cctype>
#include <memory>

#include "platform/dbase/Dbase.h"
#include "platform/text/Texto.h"

namespace condicion_filtro {

// The cast matters: accented Windows-1252 letters can be negative as plain char, and isspace is
// undefined for such values.
bool EspacioCondicion(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool PalabraEs(std::string_view p, const char* w) {
  return plat::CompararSinMayusculas(p, w) == 0;
}

// One term of a value, or the word that joins two.
struct TPiezaValor {
  enum Tipo { Termino, O, Y } tipo = Termino;
  std::string texto;
};

// "San Juan or Pedro" gives Termino "San Juan", O, Termino "Pedro". Misplaced joining words are
// kept as pieces, so that ErrorCondicion can report them.
std::vector<TPiezaValor> PiezasValor(std::string_view v) {
  std::vector<TPiezaValor> r;
  std::size_t i = 0;
  while (i < v.size()) {
    while (i < v.size() && EspacioCondicion(v[i])) ++i;
    if (i >= v.size()) break;
    std::size_t j = i;
    while (j < v.size() && !EspacioCondicion(v[j])) ++j;
    const std::string_view palabra = v.substr(i, j - i);
    if (PalabraEs(palabra, "or") || PalabraEs(palabra, "and")) {
      r.push_back({PalabraEs(palabra, "or") ? TPiezaValor::O : TPiezaValor::Y, {}});
    } else if (!r.empty() && r.back().tipo == TPiezaValor::Termino) {
      // Words that follow one another form one term, with the blanks typed.
      std::size_t k = i;
      while (k > 0 && EspacioCondicion(v[k - 1])) --k;
      // k has stepped back over the blanks before this word, so they are appended with it and a
      // double blank inside a term survives.
      r.back().texto.append(v.substr(k, j - k));
    } else {
      r.push_back({TPiezaValor::Termino, std::string(palabra)});
    }
    i = j;
  }
  return r;
}

// "%" is any run of characters; the rest compares byte for byte.
bool Comodin(std::string_view patron, std::string_view texto) {
  std::size_t p = 0, t = 0, estrella = std::string_view::npos, marca = 0;
  while (t < texto.size()) {
    if (p < patron.size() && patron[p] == '%') {
      estrella = p++;
      marca = t;
    } else if (p < patron.size() && patron[p] == texto[t]) {
      ++p;
      ++t;
    } else if (estrella != std::string_view::npos) {
      p = estrella + 1;
      t = ++marca;
    } else {
      return false;
    }
  }
  while (p < patron.size() && patron[p] == '%') ++p;
  return p == patron.size();
}

bool CumpleTermino(const TCondicionFiltro& c, const std::string& termino, std::string_view texto) {
  // Tested ahead of the patterns, so "null" in any case means an empty field whatever the match
  // type.
  if (PalabraEs(termino, "null")) return texto.empty();
  std::string patron = termino;
  std::string campo(texto);
  if (!c.mayusculas) {
    patron = plat::MayusculasWin1252(patron);
    campo = plat::MayusculasWin1252(campo);
  }
  // "mat" becomes "mat%" for Comienzo and "%mat%" for Cualquiera; Exacta leaves it alone, though a
  // "%" the user typed still works there.
  if (c.tipo != TTipoCoincidencia::Exacta) patron += '%';
  if (c.tipo == TTipoCoincidencia::Cualquiera) patron.insert(patron.begin(), '%');
  return Comodin(patron, campo);
}

std::string RecortarCondicion(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && EspacioCondicion(s[a])) ++a;
  while (b > a && EspacioCondicion(s[b - 1])) --b;
  return std::string(s.substr(a, b - a));
}

// -1, 0, 1 as a is before, equal to or after b: numbers as numbers, else
// texts (folded when case does not count).
int CompararRango(const TCondicionFiltro& c, std::string_view a, std::string_view b) {
  double x, y;
  // Both sides must read as numbers: 9 then lies before 10, while as texts "9" would come after
  // "10".
  if (plat::LeerNumero(a, x) && plat::LeerNumero(b, y)) return x < y ? -1 : (x > y ? 1 : 0);
  const int k = c.mayusculas ? std::string(a).compare(b)
                             : plat::MayusculasWin1252(a).compare(plat::MayusculasWin1252(b));
  return k < 0 ? -1 : (k > 0 ? 1 : 0);
}

}  // namespace condicion_filtro

using namespace condicion_filtro;

bool CondicionConCriterio(const TCondicionFiltro& c) {
  // porRango decides which members count, so a value left over in a range condition is ignored.
  // Blanks alone ask for nothing.
  if (c.porRango) return !RecortarCondicion(c.minimo).empty() || !RecortarCondicion(c.maximo).empty();
  return !RecortarCondicion(c.valor).empty();
}

std::string ErrorCondicion(const TCondicionFiltro& c) {
  if (!CondicionConCriterio(c)) return {};
  const std::string nombre = c.etiqueta.empty() ? c.campo : c.etiqueta;
  if (c.porRango) {
    const std::string a = RecortarCondicion(c.minimo), b = RecortarCondicion(c.maximo);
    if (!a.empty() && !b.empty() && CompararRango(c, a, b) > 0)
      return "En " + nombre + " el comienzo del intervalo (" + a + ") va despu\xE9s del final (" + b +
             ").";
    return {};
  }
  const std::vector<TPiezaValor> piezas = PiezasValor(c.valor);
  for (std::size_t i = 0; i < piezas.size(); ++i) {
    if (piezas[i].tipo == TPiezaValor::Termino) continue;
    const char* palabra = piezas[i].tipo == TPiezaValor::O ? "or" : "and";
    // The first misplaced word is the one reported: "a or and b" complains of a missing value
    // after "or".
    if (i == 0 || piezas[i - 1].tipo != TPiezaValor::Termino)
      return "En " + nombre + " falta un valor antes de \xAB" + palabra + "\xBB.";
    if (i + 1 >= piezas.size() || piezas[i + 1].tipo != TPiezaValor::Termino)
      return "En " + nombre + " falta un valor despu\xE9s de \xAB" + palabra + "\xBB.";
  }
  return {};
}

bool CumpleCondicion(const TCondicionFiltro& c, std::string_view texto) {
  if (!CondicionConCriterio(c)) return true;
  // Past this point the pieces alternate properly and a range's ends are in order, which the loop
  // below relies on.
  if (!ErrorCondicion(c).empty()) return false;
  while (!texto.empty() && texto.back() == ' ') texto.remove_suffix(1);
  if (c.porRango) {
    // An empty field lies in no range; "null" asks for it by value.
    if (texto.empty()) return false;
    const std::string a = RecortarCondicion(c.minimo), b = RecortarCondicion(c.maximo);
    // Both ends belong to the range: a text equal to either one passes.
    if (!a.empty() && CompararRango(c, texto, a) < 0) return false;
    if (!b.empty() && CompararRango(c, texto, b) > 0) return false;
    return true;
  }
  // Terms joined by "and" form a group; any group that holds is enough.
  const std::vector<TPiezaValor> piezas = PiezasValor(c.valor);
  // For "a and b or c" on a field matching just c, the first group turns false, "or" starts a new
  // group at true, and c keeps it true. "and" needs no branch, since grupo simply carries on.
  bool grupo = true;
  for (std::size_t i = 0; i < piezas.size(); ++i) {
    const TPiezaValor& p = piezas[i];
    if (p.tipo == TPiezaValor::O) {
      if (grupo) return true;
      grupo = true;
    } else if (p.tipo == TPiezaValor::Termino) {
      grupo = grupo && CumpleTermino(c, p.texto, texto);
    }
  }
  return grupo;
}

void AplicarCondicionesFiltro(plat::dbase::TTable& t, const std::vector<TCondicionFiltro>& c) {
  struct TCondicionCampo {
    TCondicionFiltro condicion;
    std::string campo;
  };
  // Shared with the callback, which outlives this call; the records are copied, so the caller's
  // vector may go away.
  auto activas = std::make_shared<std::vector<TCondicionCampo>>();
  for (const TCondicionFiltro& x : c)
    if (CondicionConCriterio(x) && t.FindField(x.campo.c_str()))
      activas->push_back({x, x.campo});
  t.SetFiltered(false);
  t.SetFilter("");
  if (activas->empty()) {
    t.OnFilterRecord = nullptr;
    return;
  }
  // One failing condition hides the record. A condition with an error therefore hides them all, so
  // check ErrorCondicion before applying it.
  t.OnFilterRecord = [activas](plat::dbase::TTable& tabla) {
    for (const TCondicionCampo& x : *activas)
      if (!CumpleCondicion(x.condicion, tabla.FieldByName(x.campo.c_str()).AsString()))
        return false;
    return true;
  };
  // Switched on last, once the callback is in place.
  t.SetFiltered(true);
}
