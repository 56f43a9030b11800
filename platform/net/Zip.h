#pragma once
// Zip archives over libzip: a timetable travels as an archive of its
// timetable file and its settings file.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace plat::zip {

namespace fs = std::filesystem;

// Creates `archivo` (replacing it only once the new archive is complete)
// holding each file under the name given, Deflate-compressed.
bool CrearZip(const fs::path& archivo, const std::vector<std::pair<fs::path, std::string>>& entradas,
              std::string* error = nullptr);

// The names of the entries, in the archive's order; false when the archive
// cannot be read.
bool ListarZip(const fs::path& archivo, std::vector<std::string>& nombres,
               std::string* error = nullptr);

// An entry name that would land outside the folder it is unpacked into.
bool NombreInseguro(const std::string& nombre);

// Unpacks the entries whose names equal (letter case aside) one of
// `esperados` into `carpeta`, under the expected name, and nothing else.
// Refuses the whole archive (nothing written) when it cannot be read, when
// any entry has an absolute path or a ".." part, when an expected entry is
// missing or when an entry's data do not match its checksum.
bool ExtraerZip(const fs::path& archivo, const std::vector<std::string>& esperados,
                const fs::path& carpeta, std::string* error = nullptr);

}  // namespace plat::zip
