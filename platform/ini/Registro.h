#pragma once
// The registry values the program reads, kept on Linux in a small
// read-only INI file of the program folder, "Registro.ini" (its name
// matched without regard to case): one section per key, named with its root
// ("HKEY_CURRENT_USER\SOFTWARE\Qurex19"), one line per string value. The
// addresses and accounts of the maker's services are sections of their own:
//
//   [HKEY_CURRENT_USER\SOFTWARE\Qurex19]
//   IdCentro=...          centre code sent to the cloud store
//   IdCentroVG=...        centre code in the attendance product
//   [Web]                 the web service: Url=http(s)://host[:port], Usuario, Clave
//   [FtpNube]             the cloud store's FTP server: Url=ftp(s)://host[:port], ...
//   [FtpVigilarmento]     the attendance product's FTP server
//   [Red]                 ArchivoCA=extra certificates to trust (PEM)
//
// The program never writes it. A file that is valid UTF-8 (what Linux
// editors write) is read as UTF-8; any other as Windows-1252.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/net/Servicio.h"

namespace plat {

inline constexpr const char* ArchivoRegistro = "Registro.ini";

class TRegistro {
 public:
  // Opens the file of `dirPrograma` for reading; a missing file has no key.
  explicit TRegistro(const std::filesystem::path& dirPrograma);
  // The key exists (names compared without regard to case, as Windows does;
  // a leading back-slash of the key is ignored).
  bool KeyExists(std::string_view raiz, std::string_view clave) const;
  // The string value in Windows-1252, as the program keeps its texts;
  // empty when the key or the value is missing.
  std::string ReadString(std::string_view raiz, std::string_view clave,
                         std::string_view valor) const;
  const std::filesystem::path& Ruta() const { return ruta_; }
  // Whether the file is read as UTF-8.
  bool EsUtf8() const { return utf8_; }

 private:
  std::filesystem::path ruta_;
  bool utf8_ = true;
};

// The centre code under HKEY_CURRENT_USER\SOFTWARE\Qurex19, else under its
// 32-bit twin SOFTWARE\Wow6432Node\Qurex19; empty when the first key exists
// without it or neither key exists.
std::string ValorRegistroCentro(const std::filesystem::path& dirPrograma, std::string_view valor);

// The service of section `seccion` with the shared trusted certificates,
// its texts in UTF-8.
net::TServicio ServicioRegistro(const std::filesystem::path& dirPrograma, std::string_view seccion);

}  // namespace plat
