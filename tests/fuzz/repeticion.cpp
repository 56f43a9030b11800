// Replays a fuzz target's corpus without libFuzzer: every file named, or
// held by a folder named, goes once through the target, in name order.
// Options libFuzzer would take ("-runs=0") are skipped, so a target built
// either way runs with the same command line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* d, std::size_t n);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

bool Leer(const fs::path& ruta, std::vector<std::uint8_t>& datos) {
  std::ifstream f(ruta, std::ios::binary);
  if (!f) return false;
  datos.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return !f.bad();
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  std::vector<fs::path> entradas;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (!arg.empty() && arg[0] == '-') continue;
    std::error_code ec;
    if (fs::is_directory(arg, ec)) {
      std::vector<fs::path> dentro;
      for (const fs::directory_entry& e : fs::directory_iterator(arg, ec))
        if (e.is_regular_file(ec)) dentro.push_back(e.path());
      if (ec) {
        std::fprintf(stderr, "cannot list %s: %s\n", arg.c_str(), ec.message().c_str());
        return 2;
      }
      std::sort(dentro.begin(), dentro.end());
      entradas.insert(entradas.end(), dentro.begin(), dentro.end());
    } else if (fs::is_regular_file(arg, ec)) {
      entradas.emplace_back(arg);
    } else {
      std::fprintf(stderr, "no such input: %s\n", arg.c_str());
      return 2;
    }
  }
  if (entradas.empty()) {
    std::fprintf(stderr, "no inputs to replay\n");
    return 2;
  }
  std::vector<std::uint8_t> datos;
  for (const fs::path& ruta : entradas) {
    if (!Leer(ruta, datos)) {
      std::fprintf(stderr, "cannot read %s\n", ruta.c_str());
      return 2;
    }
    LLVMFuzzerTestOneInput(datos.data(), datos.size());
  }
  std::printf("%zu inputs replayed\n", entradas.size());
  return 0;
}
