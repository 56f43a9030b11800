// Zip extraction: whatever the archive holds or declares, unpacking stays
// within its limits and writes either both expected files, whole, or
// nothing at all.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/Zip.h"
#include "tests/fuzz/Comun.h"

namespace {

// Small limits, so that the fuzzer reaches them.
constexpr std::uint64_t kMaximo = 1 << 20;

// A missing folder counts as empty, so a refusal that comes before the folder is made passes too.
bool Vacia(const fuzz::fs::path& dir) {
  std::error_code ec;
  return !fuzz::fs::exists(dir, ec) || fuzz::fs::is_empty(dir, ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* d, std::size_t n) {
  const std::string_view datos(reinterpret_cast<const char*>(d), n);
  const fuzz::fs::path zip = fuzz::Carpeta() / "e.zip", fuera = fuzz::Carpeta() / "fuera";
  std::error_code ec;
  // Clears what the previous input extracted; otherwise its files would be counted below as this
  // one's.
  fuzz::fs::remove_all(fuera, ec);
  fuzz::Escribir(zip, datos);
  std::vector<std::string> nombres;
  std::string error;
  (void)plat::zip::ListarZip(zip, nombres, &error);
  // The checks below rely on these: 1 MiB for an entry, and a ratio of 200 that counts only once
  // the total passes 64 KiB.
  const plat::zip::TLimitesZip limites{kMaximo, 200, 64 * 1024};
  if (!plat::zip::ExtraerZip(zip, {"n.dat", "n.cfg"}, fuera, &error, limites)) {
    if (error.empty()) fuzz::Roto("a refused archive without a reason");
    if (!Vacia(fuera)) fuzz::Roto("a refused archive left files");
    return 0;
  }
  std::uint64_t total = 0;
  int archivos = 0;
  for (const auto& e : fuzz::fs::directory_iterator(fuera)) {
    const std::string nombre = e.path().filename().string();
    if (nombre != "n.dat" && nombre != "n.cfg") fuzz::Roto("an unexpected file was written");
    const std::uint64_t t = e.file_size();
    if (t > kMaximo) fuzz::Roto("an entry above the limit was written");
    total += t;
    ++archivos;
  }
  // Names in a folder are unique and only two get past the loop, so a count of 2 means both are
  // there.
  if (archivos != 2) fuzz::Roto("an accepted archive did not give both files");
  // Measured against the whole archive's size: with n = 1000, a total of 200199 divides to 1000
  // and passes, 200200 gives 1001 and fails.
  if (total > 64 * 1024 && total / 200 > n) fuzz::Roto("an archive beyond the ratio was accepted");
  return 0;
}
