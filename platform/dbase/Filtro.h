#pragma once
// Filter expressions of the tables, the dBase way: FIELD='value' joined by
// AND / OR / NOT with parentheses; the operators = <> < > <= >=.
//
// A character field compares its text without trailing blanks, byte by
// byte, so case counts. A numeric field compares numbers, also when the
// literal is quoted ('29998'); a blank numeric field equals '' only. A quote
// inside a value is written twice; CitarFiltro does it.

#include <memory>
#include <string>
#include <string_view>

#include "platform/dbase/Dbf.h"

namespace plat::dbase {

// The literal of a filter for any value: quoted, inner quotes doubled, so a
// value cannot change the expression it is put in.
std::string CitarFiltro(std::string_view valor);

class TFiltro {
 public:
  TFiltro() = default;
  // Throws EDatabaseError for a malformed expression or an unknown field.
  TFiltro(std::string_view texto, const TEstructura& e);
  bool Vacio() const { return !raiz_; }
  bool Cumple(const TEstructura& e, const TRegistro& r) const;

  struct Nodo;

 private:
  std::shared_ptr<const Nodo> raiz_;
};

}  // namespace plat::dbase
