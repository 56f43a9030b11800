#pragma once
// libcurl and libzip are opened when a command first needs them: linked in,
// they and what they pull in (TLS, LDAP, Kerberos, compressors) are mapped
// and relocated at the start of every process, a large part of the start of
// a short run that never touches the network or an archive.

#include <dlfcn.h>

#include <string>

namespace plat::net {

// The library by its versioned name; nullptr and the reason in error when it
// cannot be opened.
inline void* AbrirBiblioteca(const char* nombre, std::string& error) {
  void* b = dlopen(nombre, RTLD_NOW | RTLD_LOCAL);
  if (!b) {
    const char* motivo = dlerror();
    error = std::string("No se puede cargar la biblioteca ") + nombre +
            (motivo ? std::string(": ") + motivo : std::string());
  }
  return b;
}

// Fills f with the library's function of that name; false and the reason in
// error when the library lacks it.
template <class F>
bool CargarFuncion(void* biblioteca, const char* nombre, F& f, std::string& error) {
  f = reinterpret_cast<F>(dlsym(biblioteca, nombre));
  if (!f) error = std::string("La biblioteca no tiene la función ") + nombre;
  return f != nullptr;
}

}  // namespace plat::net
