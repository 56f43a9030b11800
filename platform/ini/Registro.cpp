/*
 * Answers registry-style lookups from an INI file and builds network service settings from the
 * same file. TRegistro fixes the path and the encoding at construction, but KeyExists and
 * ReadString parse the file afresh on each call, so edited values show while the encoding flag
 * stays as first found. Texts are converted after parsing, in opposite directions: ReadString
 * gives Windows-1252, ServicioRegistro gives UTF-8.
 */
#include "platform/ini/Registro.h"

#include "platform/files/Archivos.h"
#include "platform/ini/Ini.h"
#include "platform/text/Texto.h"
#include "platform/text/Utf8.h"

namespace plat {

namespace {
// Root "HKEY_CURRENT_USER" and key "\SOFTWARE\Qurex19" join as
// "HKEY_CURRENT_USER\SOFTWARE\Qurex19", the section name in the file.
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
    : ruta_(BuscarArchivo(dirPrograma, ArchivoRegistro)) {
  // The whole file decides: one Windows-1252 byte makes it an 8-bit file.
  std::string datos;
  std::error_code ec;
  if (std::filesystem::is_regular_file(ruta_, ec) && LeerArchivo(ruta_, datos))
    utf8_ = EsUtf8Valido(datos);
}

bool TRegistro::KeyExists(std::string_view raiz, std::string_view clave) const {
  const TIniFile ini(ruta_, false);
  return ini.SectionExists(Seccion(raiz, clave));
}

std::string TRegistro::ReadString(std::string_view raiz, std::string_view clave,
                                  std::string_view valor) const {
  const TIniFile ini(ruta_, false);
  const std::string v = ini.ReadString(Seccion(raiz, clave), valor, "");
  return utf8_ ? Utf8AWin1252(v) : v;
}

std::string ValorRegistroCentro(const std::filesystem::path& dirPrograma, std::string_view valor) {
  const TRegistro r(dirPrograma);
  for (const char* clave : {"SOFTWARE\\Qurex19", "SOFTWARE\\Wow6432Node\\Qurex19"})
    if (r.KeyExists(kRaizUsuario, clave)) return r.ReadString(kRaizUsuario, clave, valor);
  return {};
}

net::TServicio ServicioRegistro(const std::filesystem::path& dirPrograma, std::string_view seccion) {
  const TRegistro r(dirPrograma);
  const TIniFile ini(r.Ruta(), false);
  const auto leer = [&](std::string_view sec, const char* clave) {
    const std::string v = ini.ReadString(sec, clave, "");
    return r.EsUtf8() ? v : Win1252AUtf8(v);
  };
  net::TServicio s;
  // A missing entry leaves an empty text; with an empty url the HTTP and FTP calls stop at
  // SinConfigurar before libcurl is opened.
  s.url = leer(seccion, "Url");
  s.usuario = leer(seccion, "Usuario");
  s.clave = leer(seccion, "Clave");
  // Comes from the shared section whatever `seccion` is; when empty, Comunes leaves libcurl's
  // default certificates in place.
  s.archivoCA = leer("Red", "ArchivoCA");
  return s;
}

}  // namespace plat
