#pragma once
// Reading the PDFs the program writes with poppler's tools (pdfinfo and
// pdftotext, whose paths the test's build gives as MORBELAN_PDFINFO and
// MORBELAN_PDFTOTEXT; pdftoppm is taken from pdfinfo's folder).

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

namespace pdf {

// The output of a shell command, standard error included.
inline std::string Ejecutar(const std::string& orden) {
  std::string r;
  if (FILE* f = ::popen((orden + " 2>&1").c_str(), "r")) {
    std::array<char, 4096> b;
    while (std::size_t n = std::fread(b.data(), 1, b.size(), f)) r.append(b.data(), n);
    ::pclose(f);
  }
  return r;
}

inline std::string Citar(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

struct InfoPdf {
  int paginas = -1;
  double ancho = 0, alto = 0;  // points
};

inline InfoPdf LeerInfo(const std::filesystem::path& archivo) {
  const std::string s = Ejecutar(std::string(MORBELAN_PDFINFO) + " " + Citar(archivo));
  InfoPdf r;
  std::smatch m;
  if (std::regex_search(s, m, std::regex(R"(Pages:\s+(\d+))"))) r.paginas = std::stoi(m[1]);
  if (std::regex_search(s, m, std::regex(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"))) {
    r.ancho = std::stod(m[1]);
    r.alto = std::stod(m[2]);
  }
  return r;
}

// The text of every page, laid out as on the page.
inline std::string Texto(const std::filesystem::path& archivo) {
  return Ejecutar(std::string(MORBELAN_PDFTOTEXT) + " -layout " + Citar(archivo) + " -");
}

// Renders every page into `carpeta` as a picture; how many pictures came out.
inline int PaginasDibujadas(const std::filesystem::path& archivo,
                            const std::filesystem::path& carpeta) {
  std::filesystem::create_directories(carpeta);
  std::string orden(MORBELAN_PDFINFO);
  orden.replace(orden.rfind("pdfinfo"), 7, "pdftoppm");
  Ejecutar(orden + " -r 50 -png " + Citar(archivo) + " " + Citar(carpeta / "p"));
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(carpeta))
    n += e.path().extension() == ".png";
  return n;
}

inline double Puntos(double mm) { return mm * 72.0 / 25.4; }

}  // namespace pdf
