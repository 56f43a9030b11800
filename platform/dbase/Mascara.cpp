/*
 * Checks values against picture masks by parsing the mask into a tree of items and matching it
 * with backtracking. The matcher is written with continuations: an item consumes its bytes and
 * calls the function that matches what comes after it, so a choice that fails later is undone by
 * returning false. CompletarMascara uses the same matcher as its test while it tries inserting the
 * mask's literals. Both entry points parse the mask on each call and keep nothing between calls.
 */
#include "platform/dbase/Mascara.h"

#include <cctype>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace plat::dbase {

namespace {

struct Elemento;
using Secuencia = std::vector<Elemento>;

struct Elemento {
  enum Tipo { Digito, Letra, Cualquiera, Literal, Opcional, Grupo, Repetir } tipo = Literal;
  char c = 0;
  // Each alternative is a sequence of its own and may be empty, as the second one in {a,}.
  std::vector<Secuencia> alternativas;  // Opcional, Grupo
  int veces = -1;                       // Repetir: -1 any number
  std::shared_ptr<Elemento> sub;        // Repetir
};

class Analizador {
 public:
  explicit Analizador(std::string_view m) : m_(m) {}

  Secuencia Todo() {
    // With 0 as closer, a comma or a closing bracket outside a group is an ordinary literal.
    Secuencia s = Sec(0);
    if (p_ < m_.size()) Error();
    return s;
  }

 private:
  // Reads until one of the closers of the enclosing group (or the end).
  Secuencia Sec(char cierre) {
    Secuencia s;
    while (p_ < m_.size()) {
      const char c = m_[p_];
      // The comma or closer is left unread, because Elem takes it and decides from it whether
      // another alternative follows.
      if (cierre && (c == cierre || c == ',')) break;
      s.push_back(Elem(cierre));
    }
    return s;
  }

  Elemento Elem(char cierre) {
    if (p_ >= m_.size()) Error();
    const char c = m_[p_++];
    Elemento e;
    switch (c) {
      case '#': e.tipo = Elemento::Digito; break;
      case '?':
      case '&':
      case '~': e.tipo = Elemento::Letra; break;
      case '@':
      case '!': e.tipo = Elemento::Cualquiera; break;
      case ';':
        if (p_ >= m_.size()) Error();
        e.c = m_[p_++];
        break;
      case '[':
      case '{': {
        const char fin = c == '[' ? ']' : '}';
        e.tipo = c == '[' ? Elemento::Opcional : Elemento::Grupo;
        // [AM,PM] gives two sequences: Sec stops at the comma and the loop goes round, then it
        // stops at the bracket and the loop ends. A mask that runs out first is malformed.
        while (true) {
          e.alternativas.push_back(Sec(fin));
          if (p_ >= m_.size()) Error();
          if (m_[p_++] == fin) break;
        }
        break;
      }
      case '*': {
        e.tipo = Elemento::Repetir;
        if (p_ < m_.size() && std::isdigit(static_cast<unsigned char>(m_[p_]))) {
          e.veces = 0;
          // Digits are taken only while the count is below 1000, so it ends at 9999 at the most
          // and cannot overflow.
          while (p_ < m_.size() && std::isdigit(static_cast<unsigned char>(m_[p_])) &&
                 e.veces < 1000)
            e.veces = e.veces * 10 + (m_[p_++] - '0');
        }
        e.sub = std::make_shared<Elemento>(Elem(cierre));
        break;
      }
      default: e.c = c;
    }
    return e;
  }

  [[noreturn]] void Error() const {
    throw EDatabaseError("Máscara no válida: " + std::string(m_));
  }

  std::string_view m_;
  std::size_t p_ = 0;
};

using Seguir = std::function<bool(std::size_t)>;

bool CasarSec(const Secuencia& s, std::size_t i, std::string_view v, std::size_t p,
              const Seguir& k);

// In the C locale isalpha knows ASCII only, so the Windows-1252 letters are added by code: 0xC0
// and up without the multiplication and division signs, and seven more between 0x8A and 0x9F.
bool EsLetra(unsigned char c) {
  return std::isalpha(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7) || c == 0x8A || c == 0x8C ||
         c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F;
}

// `k` matches the rest of the mask from the position it is given. A group or repetition may call
// it several times with different positions until one succeeds.
bool CasarElem(const Elemento& e, std::string_view v, std::size_t p, const Seguir& k) {
  switch (e.tipo) {
    case Elemento::Digito:
      return p < v.size() && std::isdigit(static_cast<unsigned char>(v[p])) && k(p + 1);
    case Elemento::Letra:
      return p < v.size() && EsLetra(static_cast<unsigned char>(v[p])) && k(p + 1);
    case Elemento::Cualquiera: return p < v.size() && k(p + 1);
    case Elemento::Literal: return p < v.size() && v[p] == e.c && k(p + 1);
    case Elemento::Opcional:
    case Elemento::Grupo:
      for (const Secuencia& alt : e.alternativas)
        if (CasarSec(alt, 0, v, p, k)) return true;
      // An optional group may also consume nothing; a {..} group has to match one of its
      // alternatives.
      return e.tipo == Elemento::Opcional && k(p);
    case Elemento::Repetir: {
      if (e.veces >= 0) {
        // The continuation is fixed here, so a (count, position) that failed
        // once fails again: remembering it keeps "*28[..]" linear.
        std::set<std::pair<int, std::size_t>> fallidos;
        std::function<bool(int, std::size_t)> n = [&](int quedan, std::size_t q) -> bool {
          if (quedan == 0) return k(q);
          if (fallidos.count({quedan, q})) return false;
          if (CasarElem(*e.sub, v, q, [&](std::size_t r) { return n(quedan - 1, r); }))
            return true;
          fallidos.insert({quedan, q});
          return false;
        };
        return n(e.veces, p);
      }
      // Any number of times; an item that consumes nothing ends the loop.
      std::set<std::size_t> fallidos;
      std::function<bool(std::size_t)> m = [&](std::size_t q) -> bool {
        if (fallidos.count(q)) return false;
        // The continuation is tried before one more repetition, so the shortest run that lets the
        // rest fit is the one used.
        if (k(q) || CasarElem(*e.sub, v, q, [&](std::size_t r) { return r > q && m(r); }))
          return true;
        fallidos.insert(q);
        return false;
      };
      return m(p);
    }
  }
  return false;
}

bool CasarSec(const Secuencia& s, std::size_t i, std::string_view v, std::size_t p,
              const Seguir& k) {
  // At the end of a group's sequence `k` carries on with what follows the group, so a wrong
  // alternative shows up while the next one can still be tried.
  if (i == s.size()) return k(p);
  return CasarElem(s[i], v, p, [&](std::size_t q) { return CasarSec(s, i + 1, v, q, k); });
}

}  // namespace

bool CumpleMascara(std::string_view mascara, std::string_view valor) {
  // The mask is parsed before an empty value is let through; SetEditMask relies on this to check a
  // mask without a value.
  const Secuencia s = Analizador(mascara).Todo();
  if (valor.empty()) return true;
  return CasarSec(s, 0, valor, 0, [&](std::size_t p) { return p == valor.size(); });
}

namespace {

// Collects the distinct literals in mask order, also from inside groups and repetitions. Rellenar
// tries them in this order.
void Literales(const Secuencia& s, std::string& r) {
  for (const Elemento& e : s) {
    if (e.tipo == Elemento::Literal && r.find(e.c) == std::string::npos) r.push_back(e.c);
    for (const Secuencia& alt : e.alternativas) Literales(alt, r);
    if (e.sub) Literales(Secuencia{*e.sub}, r);
  }
}

bool Casa(const Secuencia& s, std::string_view v) {
  return CasarSec(s, 0, v, 0, [&](std::size_t p) { return p == v.size(); });
}

// `v` with up to `quedan` literals put in at or after `desde`, leftmost first.
bool Rellenar(const Secuencia& s, const std::string& literales, std::string& v, std::size_t desde,
              int quedan) {
  // For "0800" and "#[#]:#[#]" the first try is "0:800", which leaves one digit over, and no
  // second colon after it helps. The next try, "08:00", fits and is kept.
  if (Casa(s, v)) return true;
  if (quedan == 0) return false;
  // Neither the front nor the end is tried: a literal goes only between characters of the value.
  for (std::size_t p = std::max<std::size_t>(desde, 1); p < v.size(); ++p)
    for (const char c : literales) {
      std::string prueba = v;
      prueba.insert(p, 1, c);
      if (Rellenar(s, literales, prueba, p + 1, quedan - 1)) {
        v = std::move(prueba);
        return true;
      }
    }
  return false;
}

}  // namespace

std::string CompletarMascara(std::string_view mascara, std::string_view valor) {
  const Secuencia s = Analizador(mascara).Todo();
  std::string v(valor);
  // Short typed values only: the search is quadratic in the length.
  if (valor.empty() || valor.size() > 40 || Casa(s, v)) return v;
  std::string literales;
  Literales(s, literales);
  if (literales.empty()) return v;
  // Rellenar assigns to `v` only when it succeeds.
  return Rellenar(s, literales, v, 1, 2) ? v : std::string(valor);
}

}  // namespace plat::dbase
