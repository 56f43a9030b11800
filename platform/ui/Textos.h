#pragma once
// The program's own texts the platform's windows show: the message-box
// captions and the texts of a form's components. The platform knows no
// language file; the program installs one that reads it. Until then the
// built-in Spanish texts answer, so headless programs need nothing.

#include <string>

namespace plat {

class Textos {
 public:
  virtual ~Textos() = default;
  // Message-box caption, Windows-1252: [0] "Atención", [1] "Advertencia",
  // [2] "Información".
  virtual std::string Titulo(int i);
  // The text of `clave` in `seccion`, Windows-1252; `porDefecto` is UTF-8.
  virtual std::string Seccion(const char* seccion, const char* clave, const char* porDefecto);
};

// The active texts; the built-in ones until the program installs its own.
Textos& textos();
// Installs `nuevos` (not owned) and returns the previous ones; null restores
// the built-in texts.
Textos* InstalarTextos(Textos* nuevos);

}  // namespace plat
