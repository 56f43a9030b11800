#pragma once
// Zip archives over libzip: a timetable travels as an archive of its
// timetable file and its settings file.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace plat::zip {

namespace fs = std::filesystem;

// Creates `archivo` (replacing it only once the new archive is complete)
// holding each file under the name given, Deflate-compressed. A failure
// leaves the previous archive whole and says why (the system's cause).
bool CrearZip(const fs::path& archivo, const std::vector<std::pair<fs::path, std::string>>& entradas,
              std::string* error = nullptr);

// Whether the archive holds, for each name (letter case aside), an entry
// with exactly the bytes of the file beside it; read in pieces, nothing
// written, no more read of an entry than its file holds.
bool MismoContenido(const fs::path& archivo, const std::vector<std::pair<std::string, fs::path>>& entradas);

// The names of the entries, in the archive's order; false when the archive
// cannot be read.
bool ListarZip(const fs::path& archivo, std::vector<std::string>& nombres,
               std::string* error = nullptr);

// An entry name that would land outside the folder it is unpacked into.
bool NombreInseguro(const std::string& nombre);

// What an archive may expand to: no entry above `maximoEntrada` bytes, and
// no archive that grows more than `razonMaxima` times its own size once it
// holds more than `sinRazonHasta` bytes (small files of empty records
// compress very well; a large file that does is a bomb, not a timetable).
// No more than `maximoEntradas` entries: a timetable travels as two files,
// and another archiver may add a folder entry or its own metadata beside
// each (a hidden copy of their attributes), never more; thousands of tiny
// entries are no timetable, only work for whoever opens them.
struct TLimitesZip {
  std::uint64_t maximoEntrada = std::uint64_t{64} << 20;
  std::uint64_t razonMaxima = 200;
  std::uint64_t sinRazonHasta = std::uint64_t{4} << 20;
  std::uint64_t maximoEntradas = 16;
};

// The number of entries the archive's end record declares (its ZIP64 form
// included), read from the last bytes of the file before the archive is
// opened; false when there is no end record.
bool EntradasDeclaradas(const fs::path& archivo, std::uint64_t& n);

// Two names equal letter case aside, as the program finds its files: true
// and the first such pair in `a` and `b`. Each name is compared with the
// few of its own hash bucket, not with every other: `comparaciones`, when
// given, counts the comparisons of two names made.
bool NombresRepetidos(const std::vector<std::string>& nombres, std::string* a = nullptr,
                      std::string* b = nullptr, std::uint64_t* comparaciones = nullptr);

// Unpacks the entries whose names equal (letter case aside) one of
// `esperados` into `carpeta`, under the expected name, and nothing else.
// Refuses the whole archive (nothing written) when it cannot be read, when
// it has more entries than `limites` allows, when any entry has an absolute
// path or a ".." part, when two entries have the same name letter case
// aside, when an expected entry is missing, when an entry's data do not
// match its checksum or its declared size, or when the archive goes beyond
// `limites`. Its messages are in Spanish. Entries are read in small pieces straight
// to temporary files: memory does not grow with what the archive declares.
bool ExtraerZip(const fs::path& archivo, const std::vector<std::string>& esperados,
                const fs::path& carpeta, std::string* error = nullptr,
                const TLimitesZip& limites = {});

}  // namespace plat::zip
