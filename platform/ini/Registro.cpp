#include "platform/ini/Registro.h"

#include "platform/files/Archivos.h"
#include "platform/ini/Ini.h"

namespace plat {

namespace {
std::string Seccion(std::string_view raiz, std::string_view clave) {
  while (!clave.empty() && clave.front() == '\\') clave.remove_prefix(1);
  std::string s(raiz);
  s += '\\';
  s += clave;
  return s;
}
}  // namespace

TRegistro::TRegistro(const std::filesystem::path& dirPrograma)
    : ruta_(BuscarArchivo(dirPrograma, ArchivoRegistro)) {}

bool TRegistro::KeyExists(std::string_view raiz, std::string_view clave) const {
  const TIniFile ini(ruta_, false);
  return ini.SectionExists(Seccion(raiz, clave));
}

std::string TRegistro::ReadString(std::string_view raiz, std::string_view clave,
                                  std::string_view valor) const {
  const TIniFile ini(ruta_, false);
  return ini.ReadString(Seccion(raiz, clave), valor, "");
}

}  // namespace plat
