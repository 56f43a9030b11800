#pragma once
// Windows-style INI files: sections and keys without regard to case, order
// kept, values as 8-bit text exactly as stored (the two characters "\n"
// stay two characters).

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class TIniFile {
 public:
  // Reads the file when it exists; a missing file is an empty INI. With
  // `escrituraInmediata` every Write* is saved at once, as the Windows
  // profile functions do; otherwise UpdateFile() saves.
  explicit TIniFile(std::filesystem::path ruta, bool escrituraInmediata = true);
  ~TIniFile();
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const std::filesystem::path& FileName() const { return ruta_; }
  // True when the file existed and was read.
  bool Existe() const { return existe_; }

  std::string ReadString(std::string_view seccion, std::string_view clave,
                         std::string_view porDefecto) const;
  int ReadInteger(std::string_view seccion, std::string_view clave, int porDefecto) const;
  bool ReadBool(std::string_view seccion, std::string_view clave, bool porDefecto) const;
  bool SectionExists(std::string_view seccion) const;
  bool ValueExists(std::string_view seccion, std::string_view clave) const;
  std::vector<std::string> ReadSections() const;
  std::vector<std::string> ReadSection(std::string_view seccion) const;  // keys, in order

  // Each Write* returns false when an immediate save failed.
  bool WriteString(std::string_view seccion, std::string_view clave, std::string_view valor);
  bool WriteInteger(std::string_view seccion, std::string_view clave, int valor);
  bool WriteBool(std::string_view seccion, std::string_view clave, bool valor);
  bool EraseSection(std::string_view seccion);
  bool DeleteKey(std::string_view seccion, std::string_view clave);

  // Saves atomically; false with Error() set when it failed.
  bool UpdateFile();
  const std::string& Error() const { return error_; }

 private:
  bool Guardar();
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::filesystem::path ruta_;
  bool inmediata_;
  bool existe_ = false;
  std::string error_;
};

}  // namespace plat
