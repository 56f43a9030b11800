/*
 * Walks a vector of rows, maps from field name to text, with one cursor, so a report can run over
 * rows a test sets directly. First has to rewind the cursor before another pass.
 */
#pragma once
// A data set over rows held in memory, for report tests.

#include <map>
#include <string>
#include <vector>

#include "platform/informe/Controles.h"

class TListaDatos : public plat::informe::TConjuntoDatos {
 public:
  using Fila = std::map<std::string, std::string>;
  explicit TListaDatos(std::vector<Fila> filas = {}) : filas_(std::move(filas)) {}
  void First() override { i_ = 0; }
  void Next() override {
    if (i_ < filas_.size()) ++i_;
  }
  bool Eof() const override { return i_ >= filas_.size(); }
  std::string Campo(std::string_view nombre) const override {
    // Past the last row, or with no rows, a field reads as empty text.
    if (Eof()) return {};
    auto it = filas_[i_].find(std::string(nombre));
    return it == filas_[i_].end() ? std::string() : it->second;
  }
  // Replacing the rows leaves i_ where it was until First is called.
  std::vector<Fila> filas_;

 private:
  std::size_t i_ = 0;
};

// Rows with one field NOMBRE: "R1", "R2", ...
inline std::vector<TListaDatos::Fila> Filas(int n) {
  std::vector<TListaDatos::Fila> r;
  for (int i = 1; i <= n; ++i) r.push_back({{"NOMBRE", "R" + std::to_string(i)}});
  return r;
}
