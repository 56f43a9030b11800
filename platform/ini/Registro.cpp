#include "platform/ini/Registro.h"

#include "platform/ini/Ini.h"

namespace plat {

TRegistry::TRegistry(const std::filesystem::path& dirPrograma) : ruta_(dirPrograma / ArchivoRegistro) {}

bool TRegistry::KeyExists(std::string_view clave) const {
  TIniFile ini(ruta_, false);
  return ini.SectionExists(clave);
}

bool TRegistry::OpenKeyReadOnly(std::string_view clave) {
  if (!KeyExists(clave)) return false;
  abierta_ = std::string(clave);
  return true;
}

std::string TRegistry::ReadString(std::string_view valor) const {
  if (abierta_.empty()) return {};
  TIniFile ini(ruta_, false);
  return ini.ReadString(abierta_, valor, "");
}

bool TRegistry::ValueExists(std::string_view valor) const {
  if (abierta_.empty()) return false;
  TIniFile ini(ruta_, false);
  return ini.ValueExists(abierta_, valor);
}

std::string ValorRegistroCentro(const std::filesystem::path& dirPrograma, std::string_view valor) {
  TRegistry r(dirPrograma);
  if (r.OpenKeyReadOnly("Software\\Qurex19") || r.OpenKeyReadOnly("Software\\Wow6432Node\\Qurex19"))
    return r.ReadString(valor);
  return {};
}

net::TServicio ServicioRegistro(const std::filesystem::path& dirPrograma, std::string_view seccion) {
  TIniFile ini(dirPrograma / ArchivoRegistro, false);
  net::TServicio s;
  s.url = ini.ReadString(seccion, "Url", "");
  s.usuario = ini.ReadString(seccion, "Usuario", "");
  s.clave = ini.ReadString(seccion, "Clave", "");
  s.archivoCA = ini.ReadString("Red", "ArchivoCA", "");
  return s;
}

}  // namespace plat
