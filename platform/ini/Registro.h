#pragma once
// The registry values the program reads, kept on Linux in a small
// read-only INI file of the program folder, "Registro.ini": one section
// per key, named with its root ("HKEY_CURRENT_USER\SOFTWARE\Qurex19"),
// one line per string value. The program never writes it.

#include <filesystem>
#include <string>
#include <string_view>

namespace plat {

inline constexpr const char* ArchivoRegistro = "Registro.ini";

class TRegistro {
 public:
  // Opens the file of `dirPrograma` for reading; a missing file has no key.
  explicit TRegistro(const std::filesystem::path& dirPrograma);
  // The key exists (names compared without regard to case, as Windows does;
  // a leading back-slash of the key is ignored).
  bool KeyExists(std::string_view raiz, std::string_view clave) const;
  // The string value; empty when the key or the value is missing.
  std::string ReadString(std::string_view raiz, std::string_view clave,
                         std::string_view valor) const;

 private:
  std::filesystem::path ruta_;
};

}  // namespace plat
