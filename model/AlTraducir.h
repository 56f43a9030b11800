#pragma once
// Hears every lookup of Traducir/TraducirSeccion with its built-in text: the
// language key collector sets it while it builds the windows. Unset in the
// program.
#include <functional>

extern std::function<void(const char* seccion, const char* clave, const char* porDefecto)> AlTraducir;
