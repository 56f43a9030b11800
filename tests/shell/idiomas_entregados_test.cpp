// The language files the program ships: castellano, written at build time
// from the keys the code looks up, and each translation with exactly its
// sections and keys; every .IDI beside a restore copy .INI equal to it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/Archivos.h"
#include "platform/ini/Ini.h"
#include "tests/TempDir.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_idiomas_entregados {

namespace fs = std::filesystem;

namespace {

const fs::path Generados = MORBELAN_IDIOMAS;
const fs::path Recursos = MORBELAN_RECURSOS;

std::string Leer(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// section/key, in lower case (keys are looked up without regard to case).
std::set<std::string> Claves(const plat::TIniFile& ini) {
  std::set<std::string> r;
  for (const std::string& s : ini.ReadSections())
    for (const std::string& k : ini.ReadSection(s)) {
      std::string c = s + "/" + k;
      std::transform(c.begin(), c.end(), c.begin(), [](unsigned char x) { return std::tolower(x); });
      r.insert(c);
    }
  return r;
}

std::vector<fs::path> Traducciones() {
  std::vector<fs::path> r;
  for (const auto& e : fs::directory_iterator(Recursos))
    if (e.path().extension() == ".IDI") r.push_back(e.path());
  std::sort(r.begin(), r.end());
  return r;
}

TEST(IdiomasEntregados, CastellanoHoldsTheKeysTheCodeLooksUpWithTheirBuiltInTexts) {
  const plat::TIniFile ini(Generados / "castellano.IDI", false);
  ASSERT_TRUE(ini.Existe());
  // A run-time message, a key table's entry, a section the code reads,
  // and the components of a few windows, caption included.
  const struct {
    const char *seccion, *clave, *texto;
  } casos[] = {
      {"Otros", "SHorario", "Horario"},
      {"Otros", "SLunes", "Lunes"},
      {"Otros", "SInformacion", "Informaci\xF3n"},
      {"Otros", "SNoAyuda", "No se encuentra la ayuda del programa."},
      {"AsistenteEntrarDatos", "LTextoConex", "Revise las conexiones."},
      {"Menu", "MArchivos", "&Archivos"},
      {"Menu", "MAcercaDe", "&Acerca de..."},
      {"Acercade", "FormAcercade", "Acerca de Morbelan E-19"},
      {"ConfGenAv2", "LHuecos", "Huecos:"},
      {"AsistenteGenerar", "RBPonerTodas", "Poner todas las sesiones."},
      {"CambioIdioma2", "BRecuperar", "&Recuperar l\xEDnea"},
      {"ParaGen", "FormParaGen", "Par\xE1metros generales"},
      // Texts written as adjacent literals, whole: a blank, an escaped line
      // break and an accent at the joins, and four pieces in one.
      {"Otros", "SHabilDatos",
       "Se ha habilitado espacio para un nuevo conjunto de datos. Su nombre es 'ANONIMO.DAT'"},
      {"Otros", "SLimiteEstados",
       "Se ha alcanzado el limite de estados \\nDeben ser borrados algunos de los existentes"},
      {"Otros", "SProfReasig",
       "El profesor reasignado tiene %s del grupo %s en esa misma sesi\xF3n.\\n \xBF"
       "Efectuar el cambio?."},
      {"Otros", "SImportadasSinHoras",
       "Importaci\xF3n terminada: %s sesiones, todas sin colocar. Esta importaci\xF3n lee de las "
       "tablas de la carpeta %s los datos del horario y no lee la hora de cada sesi\xF3n, aunque "
       "la tabla de la soluci\xF3n (soluc) la traiga. Col\xF3quelas generando el horario o a mano."},
  };
  for (const auto& c : casos)
    EXPECT_EQ(ini.ReadString(c.seccion, c.clave, "(falta)"), c.texto) << c.seccion << "/" << c.clave;
  // What the windows fill in at run time is no key of theirs.
  EXPECT_FALSE(ini.ValueExists("AsistenteEntrarDatos", "LTexto"));
  EXPECT_FALSE(ini.ValueExists("CambioIdioma2", "labIdioma"));
  EXPECT_GT(Claves(ini).size(), 300u);
}

// The collector run on a small tree of sources: a text written in pieces is
// taken whole in every form it is read from, whatever blanks or comments
// stand between the pieces, each piece's escapes ending with the piece.
TEST(IdiomasEntregados, TheCollectorTakesATextWrittenInPiecesWhole) {
  TempDir d;
  fs::create_directories(d / "fuentes" / "model");
  {
    std::ofstream f(d / "fuentes" / "model" / "piezas.cpp", std::ios::binary);
    f << R"(void Piezas() {
  Traducir("SPiezaBlanco", "Primera parte " "y segunda");
  Traducir("SPiezaLineas",
           "una, "
           "dos, "
           "tres");
  Traducir("SPiezaComentario",  // why it says so
           "antes " /* "no" */ "y despues");
  Traducir("SPiezaEscape", "caf\xE9" "Efe, salto\n " "y fin");
  Titulo("SPiezaTitulo", "TITULO " "LARGO", "", "", -1);
  TraducirSeccion("Ventana", "LPieza", "Etiqueta " "entera", BufferMensaje);
  TextoForm("Ventana", "BPieza", "Bot" "\xF3n entero");
}
const TMensaje kTabla[] = {{"SPiezaTabla", "En una " "tabla"}, {"SPiezaSola", "Sola"}};
)";
  }
  const std::string orden = "env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 '" +
                            std::string(MORBELAN_CLAVES) + "' '" + (d / "fuentes").string() + "' '" +
                            (d / "salida").string() + "' >'" + (d / "registro").string() + "' 2>&1";
  const int estado = std::system(orden.c_str());
  ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << Leer(d / "registro");
  const plat::TIniFile ini(d / "salida" / "castellano.IDI", false);
  const struct {
    const char *seccion, *clave, *texto;
  } casos[] = {
      {"Otros", "SPiezaBlanco", "Primera parte y segunda"},
      {"Otros", "SPiezaLineas", "una, dos, tres"},
      {"Otros", "SPiezaComentario", "antes y despues"},
      {"Otros", "SPiezaEscape", "caf\xE9" "Efe, salto\\n y fin"},
      {"Otros", "SPiezaTitulo", "TITULO LARGO"},
      {"Ventana", "LPieza", "Etiqueta entera"},
      {"Ventana", "BPieza", "Bot\xF3n entero"},
      {"Otros", "SPiezaTabla", "En una tabla"},
      {"Otros", "SPiezaSola", "Sola"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(ini.ReadString(c.seccion, c.clave, "(falta)"), c.texto) << c.seccion << "/" << c.clave;
}

TEST(IdiomasEntregados, EveryLanguageFileHasItsRestoreCopy) {
  std::vector<std::string> nombres;
  for (const fs::path& p : Traducciones()) nombres.push_back(p.stem().string());
  EXPECT_EQ(nombres, (std::vector<std::string>{"catala", "euskera", "frances", "galego", "ingles",
                                                "valencia"}));
  EXPECT_EQ(Leer(Generados / "castellano.IDI"), Leer(Generados / "castellano.INI"));
  for (const fs::path& idi : Traducciones()) {
    fs::path ini = idi;
    ini.replace_extension(".INI");
    ASSERT_TRUE(fs::exists(ini)) << ini;
    EXPECT_EQ(Leer(idi), Leer(ini)) << idi;
  }
}

TEST(IdiomasEntregados, EachTranslationHasExactlyTheKeysTheCodeLooksUp) {
  const plat::TIniFile castellano(Generados / "castellano.IDI", false);
  const std::set<std::string> esperadas = Claves(castellano);
  const std::vector<fs::path> traducciones = Traducciones();
  for (const fs::path& idi : traducciones) {
    const plat::TIniFile t(idi, false);
    const std::set<std::string> tiene = Claves(t);
    std::vector<std::string> faltan, sobran;
    std::set_difference(esperadas.begin(), esperadas.end(), tiene.begin(), tiene.end(),
                        std::back_inserter(faltan));
    std::set_difference(tiene.begin(), tiene.end(), esperadas.begin(), esperadas.end(),
                        std::back_inserter(sobran));
    EXPECT_TRUE(faltan.empty()) << idi.filename() << " lacks " << faltan.size() << ", first "
                                << (faltan.empty() ? "" : faltan.front());
    EXPECT_TRUE(sobran.empty()) << idi.filename() << " has " << sobran.size()
                                << " keys the code never looks up, first "
                                << (sobran.empty() ? "" : sobran.front());
    // A text blanked by mistake would blank a component.
    for (const std::string& s : castellano.ReadSections())
      for (const std::string& k : castellano.ReadSection(s))
        if (!castellano.ReadString(s, k, "").empty() && t.ValueExists(s, k)) {
          EXPECT_FALSE(t.ReadString(s, k, "").empty()) << idi.filename() << " " << s << "/" << k;
        }
  }
}

// The program started from the build tree fills its folder from the
// sources' resources and from the build's generated castellano.
TEST(IdiomasEntregados, ARunFromTheBuildTreeGetsCastellanoInItsProgramFolder) {
  const char* antes = std::getenv("MORBELAN_RESOURCES");
  const std::string guardado = antes ? antes : "";
  ::unsetenv("MORBELAN_RESOURCES");
  if (plat::DirRecursos() != Recursos) GTEST_SKIP() << "an installed copy is used: " << plat::DirRecursos();
  TempDir prog;
  std::string error;
  ASSERT_TRUE(plat::PrepararDirPrograma(prog.ruta(), &error)) << error;
  EXPECT_EQ(Leer(prog / "castellano.IDI"), Leer(Generados / "castellano.IDI"));
  EXPECT_EQ(Leer(prog / "castellano.INI"), Leer(Generados / "castellano.INI"));
  EXPECT_EQ(Leer(prog / "ingles.IDI"), Leer(Recursos / "ingles.IDI"));
  if (antes) ::setenv("MORBELAN_RESOURCES", guardado.c_str(), 1);
}

}  // namespace

}  // namespace prueba_idiomas_entregados
