/*
 * Ties a uniquely named directory to an object's lifetime, so paths built from it are good only
 * while that object lives.
 */
#pragma once
// A fresh temporary folder for one test, removed afterwards.

#include <cstdlib>
#include <filesystem>
#include <string>

class TempDir {
 public:
  TempDir() {
    std::string plantilla = (std::filesystem::temp_directory_path() / "morbelan-XXXXXX").string();
    // Fills in the X's in place, hence the writable string; on failure the path stays empty.
    char* p = ::mkdtemp(plantilla.data());
    ruta_ = p ? std::filesystem::path(p) : std::filesystem::path();
  }
  ~TempDir() {
    std::error_code ec;
    // Gives back owner rights a test may have removed, which would block the deletion.
    std::filesystem::permissions(ruta_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(ruta_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& ruta() const { return ruta_; }
  std::filesystem::path operator/(const std::string& nombre) const { return ruta_ / nombre; }

 private:
  std::filesystem::path ruta_;
};
