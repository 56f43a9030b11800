// The exchange imports (the input is one byte choosing the table, then the
// table's bytes): a table the check refuses leaves the working tables as
// they were, and one it passes is imported without a refusal.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "exchange/ImportarIntercambio.h"
#include "model/K.h"
#include "platform/dbase/Dbase.h"
#include "storage/Tablas.h"
#include "tests/fuzz/Comun.h"

namespace {

const char* const kTablas[] = {"ASIGT.DBF",  "DIASHORAST.DBF", "AsigNomt.DBF", "GRUPOST.DBF",
                               "proft.DBF",  "AULAT.DBF",      "ORIGENES_C.DBF"};

const fuzz::fs::path& Programa() {
  static const fuzz::fs::path dir = fuzz::Carpeta() / "programa";
  return dir;
}

// Every working table's bytes.
std::map<std::string, std::string> Tablas() {
  std::map<std::string, std::string> r;
  for (const auto& e : fuzz::fs::directory_iterator(Programa())) {
    if (!e.is_regular_file()) continue;
    std::string d;
    plat::LeerArchivo(e.path(), d);
    r[e.path().filename().string()] = std::move(d);
  }
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Ui();
  if (ReservarMemoria() != 1) fuzz::Roto("the model could not be allocated");
  InicializarDatos();
  InicializarSolucion(1);
  std::string error;
  if (!CrearTablasQueFaltan(Programa(), TBaseTabla::Programa, &error) ||
      !CrearTablasReferencia(Programa(), &error))
    fuzz::Roto("the working tables could not be made");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* d, std::size_t n) {
  if (n < 1) return 0;
  fuzz::OlvidarUi();
  const char* tabla = kTablas[d[0] % (sizeof kTablas / sizeof kTablas[0])];
  const fuzz::fs::path ktemp = Programa() / "ktemp";
  std::error_code ec;
  fuzz::fs::remove_all(ktemp, ec);
  fuzz::fs::create_directories(ktemp, ec);
  fuzz::Escribir(ktemp / tabla, std::string_view(reinterpret_cast<const char*>(d + 1), n - 1));
  const auto antes = Tablas();
  try {
    intercambio::ComprobarGestion(Programa());
  } catch (const plat::dbase::EDatabaseError&) {
    if (Tablas() != antes) fuzz::Roto("a refused exchange table changed the working tables");
    return 0;
  }
  intercambio::TResumenImportar r;
  try {
    intercambio::ImportarGestion(Programa(), r);
  } catch (const plat::dbase::EDatabaseError&) {
    fuzz::Roto("a table that passed the check was refused by the import");
  }
  // The next input starts from the same working tables.
  for (const auto& [nombre, datos] : antes) fuzz::Escribir(Programa() / nombre, datos);
  return 0;
}
