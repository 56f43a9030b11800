#pragma once
// The paths of the source and build trees a test program reads (the sample
// school, the helper scripts, the other programs it starts). CMake writes
// them into one small source per program, so the compile commands of every
// other source hold no path of the tree and the compiler cache serves them
// to a clone in any folder. Each path is named by its macro, e.g.
// MORBELAN_EJEMPLO expands to morbelan_arbol::Ruta("MORBELAN_EJEMPLO").
namespace morbelan_arbol {
const char* Ruta(const char* nombre);
}
