#pragma once
// Widgets are found by their component names (tests, translation, saved
// layouts): every window names what it makes.
#include <QString>

namespace plat {

template <class T>
T* Nombrado(T* w, const char* nombre) {
  w->setObjectName(QString::fromLatin1(nombre));
  return w;
}

}  // namespace plat
