/*
 * Keeps one INI file parsed in memory behind string, integer and boolean accessors. The
 * constructor loads the text once and reads then come from memory, so later changes made to the
 * file elsewhere are not seen. The integer and boolean calls go through ReadString and
 * WriteString. Changes reach the disk through Guardar, at once or when UpdateFile runs.
 * Destruction does not save, so in deferred mode unsaved changes are lost.
 */
#include "platform/ini/Ini.h"

#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <algorithm>
#include <cstdlib>

#include "platform/files/Archivos.h"

namespace plat {

struct TIniFile::Impl {
  // Case-insensitive keys, no duplicates, no multi-line values: a value is
  // the rest of its line, as the Windows profile functions read it.
  CSimpleIniA ini{false, false, false};
  Impl() { ini.SetSpaces(false); }
};

namespace {
// SimpleIni takes null-terminated strings and a string_view may lack the terminator; the temporary
// lives until the library call ends.
std::string S(std::string_view v) { return std::string(v); }

bool Ordenados(const CSimpleIniA::Entry& a, const CSimpleIniA::Entry& b) {
  return CSimpleIniA::Entry::LoadOrder()(a, b);
}
}  // namespace

TIniFile::TIniFile(std::filesystem::path ruta, bool escrituraInmediata)
    : impl_(std::make_unique<Impl>()), ruta_(std::move(ruta)), inmediata_(escrituraInmediata) {
  std::string datos;
  std::error_code ec;
  if (std::filesystem::is_regular_file(ruta_, ec) && LeerArchivo(ruta_, datos)) {
    existe_ = impl_->ini.LoadData(datos.data(), datos.size()) >= 0;
  }
}

TIniFile::~TIniFile() = default;

std::string TIniFile::ReadString(std::string_view seccion, std::string_view clave,
                                 std::string_view porDefecto) const {
  // The null default tells a missing key from an empty one: "Clave=" yields an empty string, not
  // porDefecto.
  const char* v = impl_->ini.GetValue(S(seccion).c_str(), S(clave).c_str(), nullptr);
  if (!v) return S(porDefecto);
  std::string r(v);
  // Surrounding quotes are dropped, as GetPrivateProfileString does.
  if (r.size() >= 2 && ((r.front() == '"' && r.back() == '"') || (r.front() == '\'' && r.back() == '\'')))
    r = r.substr(1, r.size() - 2);
  return r;
}

int TIniFile::ReadInteger(std::string_view seccion, std::string_view clave, int porDefecto) const {
  const std::string v = ReadString(seccion, clave, "");
  if (v.empty()) return porDefecto;
  char* fin = nullptr;
  // Base 0 heeds the prefix: "0x1F" gives 31 and "010" gives 8. Text after the number, as in "12
  // px", gives the default.
  const long n = std::strtol(v.c_str(), &fin, 0);
  if (fin == v.c_str() || *fin != '\0') return porDefecto;
  return static_cast<int>(n);
}

bool TIniFile::ReadBool(std::string_view seccion, std::string_view clave, bool porDefecto) const {
  // A word such as "true" is no number, so it yields porDefecto; 2 counts as true.
  return ReadInteger(seccion, clave, porDefecto ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(std::string_view seccion) const {
  return impl_->ini.GetSection(S(seccion).c_str()) != nullptr;
}

bool TIniFile::ValueExists(std::string_view seccion, std::string_view clave) const {
  return impl_->ini.GetValue(S(seccion).c_str(), S(clave).c_str(), nullptr) != nullptr;
}

std::vector<std::string> TIniFile::ReadSections() const {
  CSimpleIniA::TNamesDepend nombres;
  impl_->ini.GetAllSections(nombres);
  // The library collects the names in key order; sorting by load order restores that of the file.
  nombres.sort(Ordenados);
  std::vector<std::string> r;
  for (const auto& e : nombres) r.emplace_back(e.pItem);
  return r;
}

std::vector<std::string> TIniFile::ReadSection(std::string_view seccion) const {
  CSimpleIniA::TNamesDepend claves;
  impl_->ini.GetAllKeys(S(seccion).c_str(), claves);
  claves.sort(Ordenados);
  std::vector<std::string> r;
  for (const auto& e : claves) r.emplace_back(e.pItem);
  return r;
}

bool TIniFile::WriteString(std::string_view seccion, std::string_view clave, std::string_view valor) {
  impl_->ini.SetValue(S(seccion).c_str(), S(clave).c_str(), S(valor).c_str());
  // A failed save does not undo the change in memory, so a later save writes it too.
  return !inmediata_ || Guardar();
}

bool TIniFile::WriteInteger(std::string_view seccion, std::string_view clave, int valor) {
  return WriteString(seccion, clave, std::to_string(valor));
}

bool TIniFile::WriteBool(std::string_view seccion, std::string_view clave, bool valor) {
  return WriteString(seccion, clave, valor ? "1" : "0");
}

bool TIniFile::EraseSection(std::string_view seccion) {
  impl_->ini.Delete(S(seccion).c_str(), nullptr);
  return !inmediata_ || Guardar();
}

bool TIniFile::DeleteKey(std::string_view seccion, std::string_view clave) {
  impl_->ini.Delete(S(seccion).c_str(), S(clave).c_str());
  return !inmediata_ || Guardar();
}

bool TIniFile::UpdateFile() { return Guardar(); }

// A success does not clear error_, so its text has meaning only after a false return.
bool TIniFile::Guardar() {
  std::string datos;
  if (impl_->ini.Save(datos) < 0) {
    error_ = ruta_.string() + ": cannot serialise";
    return false;
  }
  std::string err;
  if (!EscribirArchivo(ruta_, datos, &err)) {
    error_ = err;
    return false;
  }
  // A file missing at construction counts as existing from its first save.
  existe_ = true;
  return true;
}

}  // namespace plat
