#pragma once
// The solved sample with its settings file, as the program ships them, for
// the walks of what a timetable shows and prints.
#include <filesystem>

#ifdef MORBELAN_EJEMPLO
// resuelto.DAT and resuelto.CFG copied into `dir`, not opened yet; the
// timetable's path.
inline std::filesystem::path CopiarEjemploResueltoConAjustes(const std::filesystem::path& dir) {
  const std::filesystem::path ejemplo = std::filesystem::path(MORBELAN_EJEMPLO).parent_path();
  std::filesystem::copy_file(ejemplo / "instituto-ejemplo-resuelto.DAT", dir / "resuelto.DAT");
  std::filesystem::copy_file(ejemplo / "instituto-ejemplo-resuelto.CFG", dir / "resuelto.CFG");
  return dir / "resuelto.DAT";
}
#endif
