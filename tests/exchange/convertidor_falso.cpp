// A stand-in for a school-management converter, for the wizard tests. It
// records its name and arguments in $MORBELAN_HOME/convertidor.txt and then
// does what $MORBELAN_FALSO_MODO says:
//   escribe   copies the files of $MORBELAN_FALSO_FUENTE into the exchange
//             folder, then writes 1 and ends
//   negativo  writes -1 and ends
//   sinvalor  ends without writing
//   sigue     writes 1 and keeps running
//   cuelga    keeps running without writing
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ini/Ini.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  const char* home = std::getenv("MORBELAN_HOME");
  const char* modo = std::getenv("MORBELAN_FALSO_MODO");
  if (!home || !modo) return 2;
  const fs::path dir = home;
  {
    std::ofstream out(dir / "convertidor.txt", std::ios::app);
    out << fs::path(argv[0]).filename().string();
    for (int i = 1; i < argc; ++i) out << ' ' << argv[i];
    out << ' ' << getpid() << '\n';
  }
  const std::string m = modo;
  auto escribir = [&](int v) {
    plat::TIniFile ini(dir / "Morbelan.ini");
    ini.WriteInteger("Transformadores", "Transformado", v);
  };
  if (m == "escribe") {
    const char* fuente = std::getenv("MORBELAN_FALSO_FUENTE");
    if (fuente) {
      fs::create_directories(dir / "ktemp");
      for (const auto& e : fs::directory_iterator(fuente))
        fs::copy_file(e.path(), dir / "ktemp" / e.path().filename(),
                      fs::copy_options::overwrite_existing);
    }
    escribir(1);
  } else if (m == "negativo") {
    escribir(-1);
  } else if (m == "sigue") {
    escribir(1);
    for (;;) ::pause();
  } else if (m == "cuelga") {
    for (;;) ::pause();
  }
  return 0;
}
