#include "exchange/Convertidor.h"

#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <system_error>

#include "platform/files/Archivos.h"
#include "platform/ini/Ini.h"

namespace intercambio {

std::chrono::steady_clock::duration LimiteEsperaConvertidor = std::chrono::hours(1);

const std::vector<TItemGestion>& ItemsImportar() {
  static const std::vector<TItemGestion> v = {
      {"Archivos de intercambio Morbelan", nullptr, false},
      {"Archivos de intercambio Morbelan (año 2001 y anteriores)", nullptr, false},
      {"Organizador de grupos Morbelan", nullptr, false},
      {"Nuvara", nullptr, false},
      {"Delphos", "TransTalvexDelphos.exe", false},
      {"Gescen", "TransTalvexValencia.exe", false},
      {"IES 2000", "Pelduria.exe", true},
      {"Saga", "TransTalvexSaga.exe", false},
      {"Sauce", "TransTalvexSauce.exe", false},
      {"Séneca", "TransTalvexSeneca.exe", false},
      {"Sice", "TransTalvexSice.exe", false},
      {"Rayuela", "TransTalvexRayuela.exe", false},
      {"DAE", "TransTalvexDAE.exe", false},
      {"GestIB Web", "TransTalvexIB.exe", false},
      {"Yedra", "TransTalvexYedra.exe", false},
      {"Itaca", "TransTalvexItaca.exe", false},
      {"Pincel-Ekade", "TransTalvexPeKade.exe", false},
      {"Racima", "TransTalvexRacima.exe", false},
      {"Xade", "TransTalvexXadeCSV.exe", false},
      {"Alborán", "TransTalvexAlboran.exe", false},
      {"Ombrelia", nullptr, false},
      {"Gescola", "TransTalvexGescola.exe", false},
      {"Gestión Aula", "TransTalvexGestAula.exe", false},
      {"SIGAD", "TransTalvexSIGAD.exe", false},
      {"Planificación (SAFA A.)", "TransTalvexPlanif.exe", false},
      {"Raíces", "TransTalvexRaices.exe", false},
  };
  return v;
}

const std::vector<TItemGestion>& ItemsExportar() {
  static const std::vector<TItemGestion> v = {
      {"Archivos de intercambio Morbelan", nullptr, false},
      {"Archivos de intercambio Morbelan (año 2001 y anteriores)", nullptr, false},
      {"Nuvara", nullptr, false},
      {"Delphos", "TransTalvexDelphos.exe", false},
      {"Gescen", "TransTalvexValencia.exe", false},
      {"IES 2000", "Pelduria.exe", true},
      {"Saga", "TransTalvexSaga.exe", false},
      {"Sauce", "TransTalvexSauce.exe", false},
      {"Séneca", "TransTalvexSeneca.exe", false},
      {"Sice", "TransTalvexSice.exe", false},
      {"Rayuela", "TransTalvexRayuela.exe", false},
      {"DAE", "TransTalvexDAE.exe", false},
      {"GestIB Web", "TransTalvexIB.exe", false},
      {"Educa", "TransTalvexEduca.exe", false},
      {"Yedra", "TransTalvexYedra.exe", false},
      {"SGD", nullptr, false},
      {"Itaca", "TransTalvexItaca.exe", false},
      {"Pincel-Ekade", "TransTalvexPeKade.exe", false},
      {"Racima", "TransTalvexRacima.exe", false},
      {"Xade", "TransTalvexXadeCSV.exe", false},
      {"Alborán", "TransTalvexAlboran.exe", false},
      {"Ombrelia", nullptr, false},
      {"Gescola", "TransTalvexGescola.exe", false},
      {"Gestión Aula", "TransTalvexGestAula.exe", false},
      {"SIGAD", "TransTalvexSIGAD.exe", false},
      {"Planificación (SAFA A.)", "TransTalvexPlanif.exe", false},
      {"Raíces", "TransTalvexRaices.exe", false},
      {"Archivo XML", "TransTalvexXML.exe", false},
  };
  return v;
}

bool ImportarSinConvertidor(int item) {
  return item == 0 || item == 1 || item == 2 || item == 3 || item == 20;
}

bool ExportarSinConvertidor(int item) {
  return item == 0 || item == 1 || item == 2 || item == 15 || item == 21;
}

fs::path CarpetaConvertidores(const fs::path& dirPrograma) {
  return plat::BuscarArchivo(dirPrograma, "convertidores");
}

namespace {

bool Ejecutable(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

// The name as given, then without ".exe".
std::vector<std::string> Nombres(const std::string& programa) {
  std::vector<std::string> v{programa};
  const std::string ext = plat::ExtensionDe(programa);
  if (!ext.empty() && (ext == ".exe" || ext == ".EXE")) v.push_back(plat::NombreSinExtension(programa));
  return v;
}

}  // namespace

fs::path BuscarConvertidor(const fs::path& dirPrograma, const std::string& programa,
                           const std::string& path) {
  // A name with a folder in it is no converter of ours.
  if (programa.empty() || programa.find('/') != std::string::npos) return {};
  const fs::path propia = CarpetaConvertidores(dirPrograma);
  for (const std::string& n : Nombres(programa))
    if (const fs::path p = plat::BuscarArchivo(propia, n); Ejecutable(p)) return p;
  std::istringstream in(path);
  for (std::string carpeta; std::getline(in, carpeta, ':');) {
    // An empty or relative entry would mean the current folder.
    if (carpeta.empty() || carpeta[0] != '/') continue;
    for (const std::string& n : Nombres(programa))
      if (const fs::path p = fs::path(carpeta) / n; Ejecutable(p)) return p;
  }
  return {};
}

std::vector<std::string> ArgumentosConvertidor(const std::string& direccion,
                                               unsigned long long ventana) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08llX", ventana & 0xFFFFFFFFull);
  return {direccion, buf};
}

namespace {
fs::path Ini(const fs::path& dirPrograma) { return plat::BuscarArchivo(dirPrograma, "Morbelan.ini"); }
}  // namespace

int LeerTransformado(const fs::path& dirPrograma) {
  const plat::TIniFile ini(Ini(dirPrograma), false);
  return ini.ReadInteger("Transformadores", "Transformado", 0);
}

bool PonerTransformado(const fs::path& dirPrograma, int valor) {
  plat::TIniFile ini(Ini(dirPrograma));
  return ini.WriteInteger("Transformadores", "Transformado", valor);
}

TFinEspera EsperarConvertidor(const TEspera& e, int* valor) {
  const auto inicio = std::chrono::steady_clock::now();
  int v = 0;
  TFinEspera fin;
  for (;;) {
    if (e.atender) e.atender();
    if (e.cancelada && e.cancelada()) {
      fin = TFinEspera::Cancelada;
      break;
    }
    // Read before asking whether it still runs: a converter writes its
    // value and then ends.
    const bool vivo = !e.vivo || e.vivo();
    v = e.leer ? e.leer() : 0;
    if (v != 0) {
      fin = TFinEspera::Resultado;
      break;
    }
    if (!vivo) {
      fin = TFinEspera::SinResultado;
      break;
    }
    if (std::chrono::steady_clock::now() - inicio >= e.limite) {
      fin = TFinEspera::TiempoAgotado;
      break;
    }
  }
  if (valor) *valor = v;
  return fin;
}

std::string MensajeConvertidor(TFinEspera fin, int valor, const std::string& programa) {
  switch (fin) {
    case TFinEspera::Resultado:
      if (valor >= 1) return {};
      return "El programa convertidor " + programa +
             " no ha podido preparar los datos (resultado " + std::to_string(valor) + ").";
    case TFinEspera::Cancelada:
      return {};
    case TFinEspera::SinResultado:
      return "El programa convertidor " + programa + " ha terminado sin indicar su resultado.";
    case TFinEspera::TiempoAgotado:
      return "El programa convertidor " + programa +
             " no ha terminado en el tiempo previsto y se ha detenido.";
  }
  return {};
}

std::string MensajeSinConvertidor(const std::string& programa, const fs::path& dirPrograma) {
  return "No se encuentra o no se puede iniciar el programa convertidor " + programa +
         ". Instálelo en la carpeta " + CarpetaConvertidores(dirPrograma).string() +
         " o en una carpeta del PATH.";
}

}  // namespace intercambio
