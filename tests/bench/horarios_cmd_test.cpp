// morbelan-bench horarios: the report kinds of a timetable written as PDFs
// and texts with one line of figures each, the settings file beside the
// timetable or the one given; a file that is no timetable, an unknown kind
// and an output that is no folder are refused with their reason and no
// figures.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/Pdf.h"
#include "tests/TempDir.h"
#include "tests/bench/Orden.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_horarios_cmd {

namespace fs = std::filesystem;

namespace {

using orden::Salida;

Salida Correr(const TempDir& dir, const std::string& argumentos) {
  return orden::Correr(dir.ruta(), std::string(MORBELAN_BENCH) + " " + argumentos);
}

std::vector<std::string> Lineas(const std::string& t) {
  std::vector<std::string> r;
  std::size_t i = 0, j;
  while ((j = t.find('\n', i)) != std::string::npos) {
    r.push_back(t.substr(i, j - i));
    i = j + 1;
  }
  return r;
}

// The small seven-hour school, solved, with its settings file beside it.
class BenchHorarios : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    const Salida s = Correr(*dir_, "ejemplo --school siete --out " + pdf::Citar(*dir_ / "siete.DAT") +
                                       " --solved " + pdf::Citar(*dir_ / "resuelto.DAT"));
    ASSERT_EQ(s.estado, 0) << s.err;
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static TempDir* dir_;
};
TempDir* BenchHorarios::dir_ = nullptr;

TEST_F(BenchHorarios, WritesEachKindAndPrintsItsFigures) {
  const fs::path out = *dir_ / "informes";
  const Salida s = Correr(*dir_, "horarios --in " + pdf::Citar(*dir_ / "resuelto.DAT") + " --out " +
                                     pdf::Citar(out) + " --kind grupos,copia-profesor,colocadas");
  ASSERT_EQ(s.estado, 0) << s.err;
  const std::vector<std::string> lineas = Lineas(s.out);
  ASSERT_EQ(lineas.size(), 3u) << s.out;
  const std::regex forma(
      R"re(^\{"school":"resuelto\.DAT","setting":"defecto","kind":"([a-z-]+)","compared":(\d+),)re"
      R"re("missing":(\d+),"cut":(\d+),"outside_cell":(\d+),"off_page":(\d+),"unreadable":(\d+),)re"
      R"re("listed":(\d+),)re"
      R"re("pages":(\d+),"blank_pages":(\d+),"pdf_mismatch":(\d+),)re"
      R"re("unmarked":(\d+),"ambiguous":(\d+),"headings_cut":(\d+),"lists_away":(\d+),"short_spans":(\d+),)re"
      R"re("lists_run_on":(\d+),"refused":(\d+),)re"
      R"re("ms":[\d.]+\}$)re");
  const char* const tipos[] = {"grupos", "copia-profesor", "colocadas"};
  for (std::size_t i = 0; i < lineas.size(); ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lineas[i], m, forma)) << lineas[i];
    EXPECT_EQ(m[1], tipos[i]);
    EXPECT_GT(std::stoi(m[2]), 0) << lineas[i];
    if (i == 0) {
      EXPECT_EQ(pdf::LeerInfo(out / "defecto" / "grupos.pdf").paginas, std::stoi(m[9]));
    }
  }
  // The copies with and without the hour column.
  EXPECT_TRUE(fs::is_regular_file(out / "defecto" / "copia-profesor-dias.txt"));
  EXPECT_TRUE(fs::is_regular_file(out / "defecto" / "copia-profesor-horas.txt"));
  EXPECT_GT(pdf::LeerInfo(out / "defecto" / "colocadas.pdf").paginas, 0);
}

// The settings file given is the one read: the timetable without its own
// gives the figures it gives with it beside.
TEST_F(BenchHorarios, ReadsTheSettingsFileGiven) {
  const fs::path solo = *dir_ / "solo";
  fs::create_directories(solo);
  fs::copy_file(*dir_ / "resuelto.DAT", solo / "horario.DAT", fs::copy_options::overwrite_existing);
  auto figuras = [](const std::string& linea) {
    return std::regex_replace(linea, std::regex(R"re("school":"[^"]*"|,"ms":[\d.]+)re"), "");
  };
  const Salida con = Correr(*dir_, "horarios --in " + pdf::Citar(*dir_ / "resuelto.DAT") + " --out " +
                                       pdf::Citar(*dir_ / "con") + " --kind profesor --setting modelo2");
  const Salida dada = Correr(*dir_, "horarios --in " + pdf::Citar(solo / "horario.DAT") + " --cfg " +
                                        pdf::Citar(*dir_ / "resuelto.CFG") + " --out " +
                                        pdf::Citar(*dir_ / "dada") + " --kind profesor --setting modelo2");
  const Salida sin = Correr(*dir_, "horarios --in " + pdf::Citar(solo / "horario.DAT") + " --out " +
                                       pdf::Citar(*dir_ / "sin") + " --kind profesor --setting modelo2");
  ASSERT_EQ(con.estado, 0) << con.err;
  ASSERT_EQ(dada.estado, 0) << dada.err;
  ASSERT_EQ(sin.estado, 0) << sin.err;
  EXPECT_EQ(figuras(dada.out), figuras(con.out));
  // Nothing was written beside the timetable.
  EXPECT_FALSE(fs::exists(solo / "horario.CFG"));
  // Without it the periods' times are not there to label the rows.
  EXPECT_NE(pdf::Texto(*dir_ / "sin" / "modelo2" / "profesor.pdf"),
            pdf::Texto(*dir_ / "con" / "modelo2" / "profesor.pdf"));
}

TEST_F(BenchHorarios, RefusesWhatItCannotReadOrWrite) {
  const fs::path malo = *dir_ / "malo.DAT";
  { std::ofstream(malo) << "esto no es un horario"; }
  const fs::path archivo = *dir_ / "un-archivo";
  { std::ofstream(archivo) << "x"; }
  // A folder whose setting's folder is taken by a file: nothing can be written.
  fs::create_directories(*dir_ / "ocupada");
  { std::ofstream(*dir_ / "ocupada" / "defecto") << "x"; }
  const struct {
    const char* nombre;
    std::string argumentos, dice;
  } casos[] = {
      {"NoTimetable", "--in " + pdf::Citar(malo) + " --out " + pdf::Citar(*dir_ / "m"), "malo.DAT"},
      {"UnknownKind",
       "--in " + pdf::Citar(*dir_ / "resuelto.DAT") + " --out " + pdf::Citar(*dir_ / "k") + " --kind listas",
       "unknown kind listas"},
      {"UnknownSetting",
       "--in " + pdf::Citar(*dir_ / "resuelto.DAT") + " --out " + pdf::Citar(*dir_ / "k") + " --setting a4",
       "unknown setting a4"},
      {"OutputIsAFile", "--in " + pdf::Citar(*dir_ / "resuelto.DAT") + " --out " + pdf::Citar(archivo),
       "not a folder"},
      {"SettingFolderIsAFile",
       "--in " + pdf::Citar(*dir_ / "resuelto.DAT") + " --out " + pdf::Citar(*dir_ / "ocupada") +
           " --kind grupo",
       "defecto"},
      {"MissingSettingsFile",
       "--in " + pdf::Citar(*dir_ / "resuelto.DAT") + " --cfg " + pdf::Citar(*dir_ / "no.CFG") +
           " --out " + pdf::Citar(*dir_ / "k"),
       "no.CFG: no such file"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const Salida s = Correr(*dir_, "horarios " + c.argumentos);
    EXPECT_EQ(s.estado, 1);
    EXPECT_EQ(s.out, "");
    EXPECT_NE(s.err.find("morbelan-bench horarios: "), std::string::npos) << s.err;
    EXPECT_NE(s.err.find(c.dice), std::string::npos) << s.err;
  }
}

}  // namespace

}  // namespace prueba_horarios_cmd
