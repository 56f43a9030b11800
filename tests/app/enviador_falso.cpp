// Stands in for the external e-mail sender: takes a copy of the job file it
// is given in the exchange folder, with its mode and its own arguments, as
// the real sender would read it, and ends.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char* argv[]) {
  const char* home = std::getenv("MORBELAN_HOME");
  if (!home) return 2;
  const std::string ktemp = std::string(home) + "/ktemp/";
  const std::string trabajo = ktemp + "CorreoGmail.ini";
  struct stat st {};
  if (::stat(trabajo.c_str(), &st) != 0) return 3;
  std::ifstream f(trabajo, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  std::ofstream(ktemp + "recibido.ini", std::ios::binary) << s.str();
  std::ofstream o(ktemp + "enviador.txt");
  char modo[8];
  std::snprintf(modo, sizeof modo, "%o", static_cast<unsigned>(st.st_mode & 0777));
  o << "modo=" << modo << "\nargs=";
  for (int i = 1; i < argc; ++i) o << (i > 1 ? " " : "") << argv[i];
  o << "\n";
  return 0;
}
