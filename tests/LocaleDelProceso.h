#pragma once
// The process locale (LC_ALL) set for the life of the object, compiled with
// localedef into a folder of its own when the machine does not have it. Back
// to "C" afterwards.

#include <clocale>
#include <cstdlib>
#include <string>

#include "tests/TempDir.h"

class LocaleDelProceso {
 public:
  explicit LocaleDelProceso(const std::string& nombre) {
    if (std::setlocale(LC_ALL, nombre.c_str())) {
      activo_ = true;
      return;
    }
    const std::string fuente = nombre.substr(0, nombre.find('.'));
    const std::string orden = "localedef -i " + fuente + " -f UTF-8 '" +
                              (carpeta_.ruta() / nombre).string() + "' >/dev/null 2>&1";
    (void)std::system(orden.c_str());  // warnings give a non-zero status, yet a usable locale
    ::setenv("LOCPATH", carpeta_.ruta().c_str(), 1);
    activo_ = std::setlocale(LC_ALL, nombre.c_str()) != nullptr;
  }
  ~LocaleDelProceso() {
    std::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");
  }
  LocaleDelProceso(const LocaleDelProceso&) = delete;
  LocaleDelProceso& operator=(const LocaleDelProceso&) = delete;
  // Whether the locale could be set.
  bool activo() const { return activo_; }

 private:
  TempDir carpeta_;
  bool activo_ = false;
};
