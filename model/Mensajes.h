#pragma once
// Run-time texts looked up by key in the language file, with the built-in
// Spanish text as default, and the message box.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace plat {
class TIniFile;
class Textos;
}

constexpr std::size_t TamBufferMensaje = 500;
constexpr std::size_t TamTituloMensaje = 50;
extern char BufferMensaje[TamBufferMensaje];
extern char TextoMensaje[TamBufferMensaje];
// [0] "Atención", [1] "Advertencia", [2] "Información".
extern char TitulosMensaje[3][TamTituloMensaje];

// The language file; null when none is open.
plat::TIniFile* IniIdioma();
// Opens (or reopens) the language file; a missing file leaves the defaults.
// It also installs TextosDelIdioma, so the platform's windows speak it.
void AbrirIdioma(const std::filesystem::path& ruta);
// The platform's texts (plat::Textos) looked up in the language file, with
// every lookup heard by AlTraducir.
plat::Textos& TextosDelIdioma();
void CerrarIdioma();
// Goes up each time the language file is opened, reopened or closed: a text
// built from the language remembers it to know whether it is still right.
unsigned VersionIdioma();

// Looks `clave` up in section "Otros" (TraducirSeccion: in `seccion`). The
// default is UTF-8 source text; results are Windows-1252. The result keeps
// the two characters backslash-n; the buffer, of `tam` bytes, gets the text
// cut to fit with each of them replaced by a blank and a line feed.
std::string Traducir(const char* clave, const char* porDefecto, char* buffer, std::size_t tam);
std::string TraducirSeccion(const char* seccion, const char* clave, const char* porDefecto,
                            char* buffer, std::size_t tam);
template <std::size_t N>
inline std::string Traducir(const char* clave, const char* porDefecto, char (&buffer)[N]) {
  return Traducir(clave, porDefecto, buffer, N);
}
template <std::size_t N>
inline std::string TraducirSeccion(const char* seccion, const char* clave, const char* porDefecto,
                                   char (&buffer)[N]) {
  return TraducirSeccion(seccion, clave, porDefecto, buffer, N);
}
// Into BufferMensaje.
inline std::string Traducir(const char* clave, const char* porDefecto) {
  return Traducir(clave, porDefecto, BufferMensaje);
}

// Looks the three message-box captions up again.
void CargarTitulosMensaje();

// The message box, texts in Windows-1252; returns the button code
// (1 OK, 2 cancel, 6 yes, 7 no).
int Mensaje(std::string_view texto, std::string_view titulo, int flags);

// "MEMORIA INSUFICIENTE " and the place tag, caption "Atención", warning icon.
void MemoriaInsuficiente(const char* lugar);
