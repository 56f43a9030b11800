#pragma once
// The help contexts of the program's windows and of the controls that have
// a topic of their own, by object name: "Ventana" or "Ventana/Control".
// The menu items carry theirs; Ayuda/mapa.ini turns a context into a page.

#include <map>
#include <string>

const std::map<std::string, int>& ContextosAyuda();
