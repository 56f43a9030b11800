#pragma once
// A command line run by the shell, its exit status and what it printed,
// for the tests that run the bench program as a user does.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/Pdf.h"

namespace orden {

struct Salida {
  int estado = -1;
  std::string out, err;
};

// `linea` run with its output and errors kept in files of `dir`.
inline Salida Correr(const std::filesystem::path& dir, const std::string& linea) {
  const std::filesystem::path o = dir / "salida", e = dir / "errores";
  const std::string completa = linea + " >" + pdf::Citar(o) + " 2>" + pdf::Citar(e);
  const int estado = std::system(completa.c_str());
  Salida s;
  s.estado = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
  std::ifstream fo(o), fe(e);
  s.out.assign(std::istreambuf_iterator<char>(fo), {});
  s.err.assign(std::istreambuf_iterator<char>(fe), {});
  return s;
}

}  // namespace orden
