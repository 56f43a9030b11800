#include "storage/Historia.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "storage/Configuracion.h"

std::function<void()> ReconstruirMenusHistoria;

namespace {

bool IgualesSinMayusculas(std::string_view a, std::string_view b) {
  return plat::CompararSinMayusculas(a, b) == 0;
}

// Files of the cloud store's staging folder are never listed.
bool EnCarpetaNube(std::string_view archivo) {
  return plat::MayusculasWin1252(plat::CarpetaDe(archivo)).find("NUBE") != std::string::npos;
}

}  // namespace

void ActualizarHistoriaArchivos(std::string_view archivo) {
  constexpr int kRecientes = 5;
  const auto entrada = [](int i) { return plat::TextoCampo(HistoriaArchivos[i]); };
  // A path longer than an entry is not listed rather than listed cut.
  const bool cabe = archivo.size() < sizeof HistoriaArchivos[0];
  if (!archivo.empty() && cabe && IgualesSinMayusculas(plat::ExtensionDe(archivo), ".DAT") &&
      !IgualesSinMayusculas(entrada(kRecientes - 1), archivo) && !EnCarpetaNube(archivo)) {
    std::vector<std::string> lista;
    for (int i = 0; i < kRecientes; ++i) {
      const std::string e(entrada(i));
      if (e.empty() || IgualesSinMayusculas(e, archivo)) continue;
      bool repetida = false;
      for (const std::string& previa : lista) repetida = repetida || previa == e;
      if (!repetida) lista.push_back(e);
    }
    // Linux paths keep their case: a lower-cased path would name another file.
    lista.emplace_back(archivo);
    if (lista.size() > kRecientes) lista.erase(lista.begin(), lista.end() - kRecientes);
    const int primera = kRecientes - static_cast<int>(lista.size());
    for (int i = 0; i < kRecientes; ++i) {
      std::memset(HistoriaArchivos[i], 0, sizeof HistoriaArchivos[i]);
      if (i >= primera) plat::CopiarCampo(HistoriaArchivos[i], lista[i - primera]);
    }
  }
  if (ReconstruirMenusHistoria) ReconstruirMenusHistoria();
  if (EnCarpetaNube(archivo)) return;
  std::string carpeta = plat::CarpetaDe(archivo);
  while (carpeta.size() > 1 && carpeta.back() == '/') carpeta.pop_back();
  // A folder too long for the field is left out rather than stored cut.
  if (carpeta.size() < sizeof DirDatos) {
    std::memset(DirDatos, 0, sizeof DirDatos);
    plat::CopiarCampo(DirDatos, carpeta);
  }
}
