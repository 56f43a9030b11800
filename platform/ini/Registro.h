#pragma once
// The registry values of the installation, read-only: keys of the INI file
// "registro.ini" in the program folder. A registry key is a section named by
// its path ("Software\Qurex19"); the addresses and accounts of the maker's
// services are sections of their own:
//
//   [Software\Qurex19]
//   IdCentro=...          centre code sent to the cloud store
//   IdCentroVG=...        centre code in the attendance product
//   [Web]                 the web service: Url=http(s)://host[:port], Usuario, Clave
//   [FtpNube]             the cloud store's FTP server: Url=ftp(s)://host[:port], ...
//   [FtpVigilarmento]     the attendance product's FTP server
//   [Red]                 ArchivoCA=extra certificates to trust (PEM)

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/Servicio.h"

namespace plat {

inline constexpr const char* ArchivoRegistro = "registro.ini";

class TRegistry {
 public:
  explicit TRegistry(const std::filesystem::path& dirPrograma);
  // Opens `clave` for reading; false when no such key exists.
  bool OpenKeyReadOnly(std::string_view clave);
  bool KeyExists(std::string_view clave) const;
  // The value of the open key; empty when missing or no key is open.
  std::string ReadString(std::string_view valor) const;
  bool ValueExists(std::string_view valor) const;

 private:
  std::filesystem::path ruta_;
  std::string abierta_;
};

// The centre code under "Software\Qurex19", else under its 32-bit twin
// "Software\Wow6432Node\Qurex19"; empty when neither key has it.
std::string ValorRegistroCentro(const std::filesystem::path& dirPrograma, std::string_view valor);

// The service of section `seccion` with the shared trusted certificates.
net::TServicio ServicioRegistro(const std::filesystem::path& dirPrograma, std::string_view seccion);

}  // namespace plat
