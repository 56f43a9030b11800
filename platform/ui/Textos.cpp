/*
 * Answers from the installed Textos or, while g_actuales is null, from a static built-in object
 * whose Spanish literals and caller-given defaults go through Utf8AWin1252.
 */
#include "platform/ui/Textos.h"

#include "platform/text/Texto.h"

namespace plat {

namespace {
Textos g_porDefecto;
Textos* g_actuales = nullptr;
}  // namespace

std::string Textos::Titulo(int i) {
  static const char* const titulos[] = {"Atención", "Advertencia", "Información"};
  return Utf8AWin1252(i >= 0 && i < 3 ? titulos[i] : "");
}

std::string Textos::Seccion(const char*, const char*, const char* porDefecto) {
  // A null default becomes an empty text.
  return Utf8AWin1252(porDefecto ? porDefecto : "");
}

Textos& textos() { return g_actuales ? *g_actuales : g_porDefecto; }

Textos* InstalarTextos(Textos* nuevos) {
  Textos* previos = g_actuales;
  g_actuales = nuevos;
  return previos;
}

}  // namespace plat
