/*
 * Parses a filter expression once into a tree of nodes and then tests records against that tree.
 * The TFiltro constructor runs a recursive descent parser over the text, with OR at the top, AND
 * below it, and NOT, parentheses and comparisons at the bottom; one token of lookahead is held in
 * tok_. Field names become positions in the layout during parsing, so Cumple must get a layout
 * with the same fields in the same places as the one the filter was built with. A filter without a
 * tree accepts each record.
 */
#include "platform/dbase/Filtro.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "platform/text/Texto.h"

namespace plat::dbase {

std::string CitarFiltro(std::string_view valor) {
  std::string r = "'";
  for (char c : valor) {
    // D'OR becomes 'D''OR'; Avanzar reads the doubled quote back as one character.
    if (c == '\'') r += '\'';
    r += c;
  }
  r += '\'';
  return r;
}

// Y and O use both children, No uses only `a`, and Comparar uses the members below them. Nodes are
// held as const, so copies of a TFiltro can share one tree.
struct TFiltro::Nodo {
  enum Tipo { Y, O, No, Comparar } tipo = Comparar;
  std::shared_ptr<const Nodo> a, b;
  int campo = -1;
  std::string op;
  std::string texto;   // the literal without its trailing blanks
  double numero = 0;
  bool literalVacio = false;
};

namespace {

struct Token {
  enum Tipo { Fin, Ident, Cadena, Numero, Operador, Abre, Cierra } tipo = Fin;
  std::string texto;
};

class Analizador {
 public:
  // Reads the first token at once, so a bad first character already throws here. The text and the
  // layout are not copied; both must outlive the parser.
  Analizador(std::string_view t, const TEstructura& e) : t_(t), e_(e) { Avanzar(); }

  // Loops instead of recursing to the right, so chains group from the left. The operands come from
  // Termino, so AND binds tighter: A=1 OR B=2 AND C=3 is read as A=1 OR (B=2 AND C=3).
  std::shared_ptr<const TFiltro::Nodo> Expresion() {
    auto izq = Termino();
    while (EsPalabra("OR")) {
      Avanzar();
      auto n = std::make_shared<TFiltro::Nodo>();
      n->tipo = TFiltro::Nodo::O;
      n->a = izq;
      n->b = Termino();
      izq = n;
    }
    return izq;
  }
  // Expresion stops at the first token it cannot use; without this check A=1 B=2 would pass as
  // A=1.
  void Final() {
    if (tok_.tipo != Token::Fin) Error("sobra '" + tok_.texto + "'");
  }

 private:
  std::shared_ptr<const TFiltro::Nodo> Termino() {
    auto izq = Factor();
    while (EsPalabra("AND")) {
      Avanzar();
      auto n = std::make_shared<TFiltro::Nodo>();
      n->tipo = TFiltro::Nodo::Y;
      n->a = izq;
      n->b = Factor();
      izq = n;
    }
    return izq;
  }

  std::shared_ptr<const TFiltro::Nodo> Factor() {
    if (EsPalabra("NOT")) {
      Avanzar();
      auto n = std::make_shared<TFiltro::Nodo>();
      n->tipo = TFiltro::Nodo::No;
      // NOT takes a single factor: NOT A=1 AND B=2 means (NOT A=1) AND B=2.
      n->a = Factor();
      return n;
    }
    if (tok_.tipo == Token::Abre) {
      Avanzar();
      auto n = Expresion();
      if (tok_.tipo != Token::Cierra) Error("falta ')'");
      Avanzar();
      return n;
    }
    if (tok_.tipo != Token::Ident) Error("se esperaba un campo");
    auto n = std::make_shared<TFiltro::Nodo>();
    n->campo = e_.BuscarCampo(tok_.texto);
    if (n->campo < 0) Error("no existe el campo " + tok_.texto);
    Avanzar();
    if (tok_.tipo != Token::Operador) Error("se esperaba un operador");
    n->op = tok_.texto;
    Avanzar();
    if (tok_.tipo != Token::Cadena && tok_.tipo != Token::Numero) Error("se esperaba un valor");
    // Avanzar overwrites tok_, so the literal is copied first.
    std::string lit = tok_.texto;
    Avanzar();
    while (!lit.empty() && lit.back() == ' ') lit.pop_back();
    n->texto = lit;
    const TDefCampo& c = e_.campos[static_cast<std::size_t>(n->campo)];
    if (c.tipo == 'N' || c.tipo == 'F') {
      // Trailing blanks are gone by now, so a literal of blanks alone is empty here. It marks a
      // comparison with a blank number instead of failing as a bad number.
      std::size_t i = lit.find_first_not_of(' ');
      n->literalVacio = i == std::string::npos;
      if (!n->literalVacio) {
        if (!plat::LeerNumero(std::string_view(lit).substr(i), n->numero))
          Error("'" + lit + "' no es un número");
      }
    } else if (c.tipo == 'L') {
      // Logical literals are brought to the T or F that TextoCampo returns: 'true', 'y' and an
      // unquoted 1 become T. Other texts stay as written, so '' matches a blank logical.
      std::string m;
      for (char ch : lit) m += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      if (m == "TRUE" || m == "T" || m == "Y" || m == "1") n->texto.assign(1, 'T');
      else if (m == "FALSE" || m == "F" || m == "N" || m == "0") n->texto.assign(1, 'F');
    }
    return n;
  }

  // Keywords count in either case, but only as bare words: a quoted 'AND' is a Cadena and stays a
  // value.
  bool EsPalabra(const char* p) const {
    if (tok_.tipo != Token::Ident) return false;
    std::string m;
    for (char c : tok_.texto) m += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return m == p;
  }

  void Avanzar() {
    while (p_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[p_]))) ++p_;
    // A fresh token has type Fin, which is what the parser sees at the end of the text.
    tok_ = Token();
    if (p_ >= t_.size()) return;
    const char c = t_[p_];
    if (c == '(' || c == ')') {
      tok_.tipo = c == '(' ? Token::Abre : Token::Cierra;
      tok_.texto = c;
      ++p_;
    } else if (c == '\'' || c == '"') {
      tok_.tipo = Token::Cadena;
      ++p_;
      while (true) {
        if (p_ >= t_.size()) Error("falta cerrar una comilla");
        if (t_[p_] == c) {
          if (p_ + 1 < t_.size() && t_[p_ + 1] == c) {
            tok_.texto += c;
            p_ += 2;
            continue;
          }
          ++p_;
          break;
        }
        tok_.texto += t_[p_++];
      }
    } else if (c == '=' || c == '<' || c == '>' || c == '!') {
      tok_.tipo = Token::Operador;
      tok_.texto = c;
      ++p_;
      if (p_ < t_.size() && (t_[p_] == '=' || (c == '<' && t_[p_] == '>'))) tok_.texto += t_[p_++];
      if (tok_.texto == "!") Error("operador no válido");
      if (tok_.texto == "!=") tok_.texto = "<>";
      if (tok_.texto == "==") tok_.texto = "=";
    } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.') {
      tok_.tipo = Token::Numero;
      // Takes a run of digits, dots and minus signs without judging it. Factor checks it for a
      // numeric field, while a character field can be compared with an unquoted 2024-01 as text.
      while (p_ < t_.size() && (std::isdigit(static_cast<unsigned char>(t_[p_])) ||
                                t_[p_] == '.' || t_[p_] == '-'))
        tok_.texto += t_[p_++];
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      tok_.tipo = Token::Ident;
      while (p_ < t_.size() &&
             (std::isalnum(static_cast<unsigned char>(t_[p_])) || t_[p_] == '_'))
        tok_.texto += t_[p_++];
    } else {
      Error(std::string("carácter no válido '") + c + "'");
    }
  }

  [[noreturn]] void Error(const std::string& que) const {
    throw EDatabaseError("Filtro no válido (" + que + "): " + std::string(t_));
  }

  std::string_view t_;
  const TEstructura& e_;
  std::size_t p_ = 0;
  Token tok_;
};

bool Evaluar(const TFiltro::Nodo& n, const TEstructura& e, const TRegistro& r) {
  switch (n.tipo) {
    case TFiltro::Nodo::Y: return Evaluar(*n.a, e, r) && Evaluar(*n.b, e, r);
    case TFiltro::Nodo::O: return Evaluar(*n.a, e, r) || Evaluar(*n.b, e, r);
    case TFiltro::Nodo::No: return !Evaluar(*n.a, e, r);
    case TFiltro::Nodo::Comparar: break;
  }
  const TDefCampo& c = e.campos[static_cast<std::size_t>(n.campo)];
  int cmp;
  if (c.tipo == 'N' || c.tipo == 'F') {
    double v;
    const bool hay = NumeroCampo(c, r, v);
    if (!hay || n.literalVacio) {
      // A blank number equals '' only.
      const bool iguales = !hay && n.literalVacio;
      if (n.op == "=") return iguales;
      if (n.op == "<>") return !iguales;
      // An ordering operator is false when either side is blank, so CANT<5 leaves out rows with a
      // blank CANT.
      return false;
    }
    cmp = v < n.numero ? -1 : (v > n.numero ? 1 : 0);
  } else {
    // Dates are compared as text too; dBase stores them as year, month and day digits, so byte
    // order is date order.
    const std::string v = TextoCampo(c, r);
    const int k = v.compare(n.texto);
    cmp = k < 0 ? -1 : (k > 0 ? 1 : 0);
  }
  if (n.op == "=") return cmp == 0;
  if (n.op == "<>") return cmp != 0;
  if (n.op == "<") return cmp < 0;
  if (n.op == ">") return cmp > 0;
  if (n.op == "<=") return cmp <= 0;
  return cmp >= 0;  // ">="
}

}  // namespace

// The parser is built before the blank test; on blank text it only meets the end, so nothing is
// thrown and raiz_ stays null.
TFiltro::TFiltro(std::string_view texto, const TEstructura& e) {
  Analizador a(texto, e);
  bool vacio = true;
  for (char c : texto)
    if (!std::isspace(static_cast<unsigned char>(c))) vacio = false;
  if (vacio) return;
  raiz_ = a.Expresion();
  a.Final();
}

bool TFiltro::Cumple(const TEstructura& e, const TRegistro& r) const {
  return !raiz_ || Evaluar(*raiz_, e, r);
}

}  // namespace plat::dbase
