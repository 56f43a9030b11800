#pragma once
// A copy of everything the general parameters may change in the model, so
// that a refused OK puts the model back as it was: the week, the cuts, the
// options, the time frameworks, every day-by-hour grid, the subject lines,
// the sessions, the free texts, the connection matrices, the derived data
// of name resolution, the undo history and the shell's flags.

#include <cstdint>
#include <memory>

class TFotoModelo {
 public:
  TFotoModelo();  // takes the copy
  ~TFotoModelo();
  TFotoModelo(const TFotoModelo&) = delete;
  TFotoModelo& operator=(const TFotoModelo&) = delete;
  // Puts the copy back; may be called more than once.
  void Restaurar() const;

 private:
  struct Datos;
  std::unique_ptr<Datos> d_;
};
