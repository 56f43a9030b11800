/*
 * Pours the three lists into one set, so a session found in several counts once.
 */
#include "bench/CondicionesRotas.h"

#include <set>

#include "solutions/Informes.h"

int CondicionesRotas() {
  std::set<int32_t> rotas;
  for (const char* lista : {"noprohib", "nopref", "noalter"})
    for (int32_t s : SesionesInforme(lista)) rotas.insert(s);
  return static_cast<int>(rotas.size());
}
