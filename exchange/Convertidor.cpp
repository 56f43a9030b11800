/*
 * Keeps one table of school-management systems, from which the import and export lists are
 * filtered, and runs the side of a converter's work that needs no window. A wizard takes an item,
 * looks up its program with BuscarConvertidor, starts it with the two arguments, and hands
 * EsperarConvertidor callbacks that pump messages, test the process and read the result key.
 * PonerTransformado has to clear that key before the start, since any non-zero value ends the wait
 * at once. MensajeConvertidor then turns the outcome into the text for the user.
 */
#include "exchange/Convertidor.h"

#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <system_error>

#include "platform/files/Archivos.h"
#include "platform/ini/Ini.h"

namespace intercambio {

// EsperarConvertidor looks only at TEspera::limite, whose default is an hour of its own, so a
// caller must copy this value there for a change to count.
std::chrono::steady_clock::duration LimiteEsperaConvertidor = std::chrono::hours(1);

namespace {

// Each system once, with the lists it stands in: a system keeps one
// converter in both wizards.
enum TListas : unsigned { kImportar = 1, kExportar = 2, kAmbas = kImportar | kExportar };

struct TSistema {
  TItemGestion item;
  unsigned listas;
};

// The order of the rows is part of the interface: an item's number is its position among the rows
// of its list. The fourth row is import item 3 but export item 2, because the row before it is
// import only. Inserting or moving a row shifts the numbers written into ImportarSinConvertidor
// and ExportarSinConvertidor.
constexpr TSistema kSistemas[] = {
    {{"Archivos de intercambio Morbelan", nullptr, false}, kAmbas},
    {{"Archivos de intercambio Morbelan (año 2001 y anteriores)", nullptr, false}, kAmbas},
    {{"Organizador de grupos Morbelan", nullptr, false}, kImportar},
    {{"Nuvara", nullptr, false}, kAmbas},
    {{"Delphos", "TransTalvexDelphos.exe", false}, kAmbas},
    {{"Gescen", "TransTalvexValencia.exe", false}, kAmbas},
    {{"IES 2000", "Pelduria.exe", true}, kAmbas},
    {{"Saga", "TransTalvexSaga.exe", false}, kAmbas},
    {{"Sauce", "TransTalvexSauce.exe", false}, kAmbas},
    {{"Séneca", "TransTalvexSeneca.exe", false}, kAmbas},
    {{"Sice", "TransTalvexSice.exe", false}, kAmbas},
    {{"Rayuela", "TransTalvexRayuela.exe", false}, kAmbas},
    {{"DAE", "TransTalvexDAE.exe", false}, kAmbas},
    {{"GestIB Web", "TransTalvexIB.exe", false}, kAmbas},
    {{"Educa", "TransTalvexEduca.exe", false}, kExportar},
    {{"Yedra", "TransTalvexYedra.exe", false}, kAmbas},
    {{"SGD", nullptr, false}, kExportar},
    {{"Itaca", "TransTalvexItaca.exe", false}, kAmbas},
    {{"Pincel-Ekade", "TransTalvexPeKade.exe", false}, kAmbas},
    {{"Racima", "TransTalvexRacima.exe", false}, kAmbas},
    {{"Xade", "TransTalvexXadeCSV.exe", false}, kAmbas},
    {{"Alborán", "TransTalvexAlboran.exe", false}, kAmbas},
    {{"Ombrelia", nullptr, false}, kAmbas},
    {{"Gescola", "TransTalvexGescola.exe", false}, kAmbas},
    {{"Gestión Aula", "TransTalvexGestAula.exe", false}, kAmbas},
    {{"SIGAD", "TransTalvexSIGAD.exe", false}, kAmbas},
    {{"Planificación (SAFA A.)", "TransTalvexPlanif.exe", false}, kAmbas},
    {{"Raíces", "TransTalvexRaices.exe", false}, kAmbas},
    {{"Archivo XML", "TransTalvexXML.exe", false}, kExportar},
};

std::vector<TItemGestion> Lista(TListas cual) {
  std::vector<TItemGestion> v;
  for (const TSistema& s : kSistemas)
    if (s.listas & cual) v.push_back(s.item);
  return v;
}

}  // namespace

const std::vector<TItemGestion>& ItemsImportar() {
  // Filtered once, on the first call; the reference stays good until the program ends.
  static const std::vector<TItemGestion> v = Lista(kImportar);
  return v;
}

const std::vector<TItemGestion>& ItemsExportar() {
  static const std::vector<TItemGestion> v = Lista(kExportar);
  return v;
}

bool ImportarSinConvertidor(int item) {
  // These numbers are exactly the import rows whose program is null; keep the two in step.
  return item == 0 || item == 1 || item == 2 || item == 3 || item == 20;
}

bool ExportarSinConvertidor(int item) {
  return item == 0 || item == 1 || item == 2 || item == 15 || item == 21;
}

fs::path CarpetaConvertidores(const fs::path& dirPrograma) {
  return plat::BuscarArchivo(dirPrograma, "convertidores");
}

namespace {

// With the error_code form a missing or unreadable path counts as no file instead of throwing.
bool Ejecutable(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

// The name as given, then without ".exe".
std::vector<std::string> Nombres(const std::string& programa) {
  std::vector<std::string> v{programa};
  const std::string ext = plat::ExtensionDe(programa);
  // For "x.exe" the list is "x.exe", "x"; a mixed-case ".Exe" is tried only as written.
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
  // PATH is walked left to right after the own folder has failed, so an installed converter wins
  // over one of the same name elsewhere.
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
  // The mask keeps the low 32 bits, so the text has exactly eight digits whatever the handle:
  // 0x1A2B gives "00001A2B".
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

// Polls without a pause of its own, so `atender` must take some time or the loop spins. Cancelling
// is tested before the value, and so wins when both happen in one round. The limit comes last:
// even a limit of zero allows one reading.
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
  // After a cancel this is 0, because a non-zero value would have ended an earlier round.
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
