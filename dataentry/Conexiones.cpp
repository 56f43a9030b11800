#include "dataentry/Conexiones.h"

#include <cstdio>

#include "dataentry/Nucleo.h"
#include "model/K.h"
#include "platform/dbase/Filtro.h"

bool ConexionFlexible(std::string_view abrev) {
  std::size_t p = 0;
  while (p < abrev.size() && abrev[p] == ' ') ++p;
  if (p == abrev.size() || abrev[p] < '0' || abrev[p] > '9') return false;
  const long n = DigitosIniciales(abrev.substr(p));
  return Conexiones && n >= 0 && n < MaxConexiones && Conexiones[n].Tipo != 0;
}

std::string FiltroConexion(std::string_view abrev, bool flexible) {
  return std::string(flexible ? "NCONFLEX=" : "NCON=") + plat::dbase::CitarFiltro(abrev);
}

std::vector<std::string> ConexionesConMiembros() {
  std::vector<std::string> r;
  for (int n = 0; n < MaxConexiones; ++n) {
    if (MiembrosConexion[n] <= 0) continue;
    char t[8];
    std::snprintf(t, sizeof t, "%03d", n);
    r.emplace_back(t);
  }
  return r;
}
