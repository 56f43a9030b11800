#include "bench/CondicionesRotas.h"

#include <set>

#include "solutions/Informes.h"

int CondicionesRotas() {
  std::set<int32_t> rotas;
  for (const char* lista : {"noprohib", "nopref", "noalter"})
    for (const TFilaInforme& f : FilasInforme(lista)) rotas.insert(f.Posicion);
  return static_cast<int>(rotas.size());
}
