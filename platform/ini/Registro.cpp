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
constexpr const char* kRaizUsuario = "HKEY_CURRENT_USER";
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

std::string ValorRegistroCentro(const std::filesystem::path& dirPrograma, std::string_view valor) {
  const TRegistro r(dirPrograma);
  for (const char* clave : {"SOFTWARE\\Qurex19", "SOFTWARE\\Wow6432Node\\Qurex19"})
    if (r.KeyExists(kRaizUsuario, clave)) return r.ReadString(kRaizUsuario, clave, valor);
  return {};
}

net::TServicio ServicioRegistro(const std::filesystem::path& dirPrograma, std::string_view seccion) {
  const TIniFile ini(TRegistro(dirPrograma).Ruta(), false);
  net::TServicio s;
  s.url = ini.ReadString(seccion, "Url", "");
  s.usuario = ini.ReadString(seccion, "Usuario", "");
  s.clave = ini.ReadString(seccion, "Clave", "");
  s.archivoCA = ini.ReadString("Red", "ArchivoCA", "");
  return s;
}

}  // namespace plat
