#pragma once
// What the fuzz targets share: a headless user interface that forgets what
// it showed, a private scratch folder, and a way to stop on a broken
// promise (libFuzzer records the input that did it).

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/files/Archivos.h"
#include "platform/ui/UiSinPantalla.h"

namespace fuzz {

namespace fs = std::filesystem;

// Installed once; every message box answers its default.
inline plat::UiSinPantalla& Ui() {
  static plat::UiSinPantalla* ui = [] {
    auto* u = new plat::UiSinPantalla();
    plat::InstalarUi(u);
    return u;
  }();
  return *ui;
}

inline void OlvidarUi() {
  plat::UiSinPantalla& u = Ui();
  u.mensajes.clear();
  u.dialogosAula.clear();
  u.historialEstado.clear();
  u.respuestas.clear();
  u.respuestasAula.clear();
}

// A folder of this process, removed at exit by the static that holds it:
// it still stands when its destructor runs, which a handler registered
// with atexit while the static was being built could not count on.
class TCarpeta {
 public:
  TCarpeta() {
    std::string plantilla = (fs::temp_directory_path() / "morbelan-fuzz-XXXXXX").string();
    if (!::mkdtemp(plantilla.data())) std::abort();
    ruta_ = plantilla;
  }
  ~TCarpeta() {
    std::error_code ec;
    fs::remove_all(ruta_, ec);
  }
  TCarpeta(const TCarpeta&) = delete;
  TCarpeta& operator=(const TCarpeta&) = delete;
  const fs::path& Ruta() const { return ruta_; }

 private:
  fs::path ruta_;
};

inline const fs::path& Carpeta() {
  static const TCarpeta carpeta;
  return carpeta.Ruta();
}

inline void Escribir(const fs::path& ruta, std::string_view datos) {
  if (!plat::EscribirArchivo(ruta, datos)) std::abort();
}

[[noreturn]] inline void Roto(const char* que) {
  std::fprintf(stderr, "broken promise: %s\n", que);
  std::abort();
}

// Splits an input into two parts at the first occurrence of `separador`
// (the whole input and nothing when absent).
inline std::pair<std::string_view, std::string_view> Partir(std::string_view d,
                                                             std::string_view separador) {
  const std::size_t p = d.find(separador);
  if (p == std::string_view::npos) return {d, {}};
  return {d.substr(0, p), d.substr(p + separador.size())};
}

}  // namespace fuzz
