// The sample school through morbelan-bench exportar and importar: the names
// and the subject lines come back; through the folder Import, the whole
// school does, marks and preferences with it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "model/K.h"
#include "platform/text/Texto.h"
#include "storage/Archivo.h"
#include "tests/TempDir.h"
#include "tests/exchange/EscuelaComparada.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_ida_vuelta {

namespace {

namespace fs = std::filesystem;

std::string Correr(const std::string& orden) {
  std::string salida;
  FILE* p = ::popen(orden.c_str(), "r");
  if (!p) return salida;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) salida += buf;
  return ::pclose(p) == 0 ? salida : "FALLO " + salida;
}

// What must survive: the names of every kind and each line's typed texts.
std::vector<std::string> Escuela(const std::string& archivo) {
  std::vector<std::string> v;
  EXPECT_TRUE(CargarArchivoDatos(archivo)) << archivo;
  for (int i = 0; i < NumNomAsig; ++i)
    v.push_back("N " + std::string(NomAsig[i].Abrev) + "|" + NomAsig[i].Nombre + "|" + NomAsig[i].Abrev8);
  for (auto [e, n, k] : {std::tuple{Profes, NumProfes, "P"}, {Grupos, NumGrupos, "G"},
                         {Aulas, NumAulas, "A"}})
    for (int i = 0; i < n; ++i)
      if (e[i].Id != NINGUNO) v.push_back(std::string(k) + " " + e[i].Abrev);
  for (int i = 0; i < NumLineas; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    v.push_back("L " + std::string(l.Asig) + "|" + l.Grup + "|" + l.Prof + "|" + l.Aula[0] + "|" +
                l.NHoras + "|" + l.Sesi + "|" + l.SesiCon + "|" + std::to_string(l.NCon));
  }
  return v;
}

TEST(IdaYVuelta, SampleSchoolKeepsItsNamesAndLines) {
  TempDir t;
  const std::string bench = MORBELAN_BENCH;
  const std::string d = (t / "D").string(), b = (t / "B.DAT").string();
  const std::string ida = Correr(bench + " exportar --in '" + MORBELAN_EJEMPLO + "' --dir '" + d + "'");
  EXPECT_EQ(ida.rfind("{\"tables\":", 0), 0u) << ida;
  const std::string vuelta = Correr(bench + " importar --dir '" + d + "' --out '" + b + "'");
  EXPECT_EQ(vuelta.rfind("{\"subject_names\":12,\"groups\":25,\"teachers\":55,\"classrooms\":35,"
                         "\"lines\":300,\"errors\":0,",
                         0),
            0u)
      << vuelta;
  ASSERT_EQ(ReservarMemoria(), 1);
  const std::vector<std::string> antes = Escuela(MORBELAN_EJEMPLO);
  InicializarDatos();
  InicializarSolucion(1);
  const std::vector<std::string> despues = Escuela(b);
  EXPECT_EQ(despues, antes);
  LiberarMemoria();
}

// The export folder copied into Import and read as the program's own
// exchange files of 2001 and before are: every field of every table comes
// back, and the school is the one exported, record by record.
TEST(IdaYVuelta, SampleSchoolComesBackWholeThroughImport) {
  TempDir t;
  const std::string bench = MORBELAN_BENCH;
  const fs::path d = t / "D";
  const std::string b = (t / "B.DAT").string();
  const std::string ida = Correr(bench + " exportar --in '" + MORBELAN_EJEMPLO + "' --dir '" + d.string() + "'");
  ASSERT_EQ(ida.rfind("{\"tables\":", 0), 0u) << ida;
  // Import holds the empty tables the program folder was given: the export
  // takes their place.
  fs::remove_all(d / "Import");
  fs::create_directories(d / "Import");
  for (const auto& e : fs::directory_iterator(d / "Export"))
    fs::copy_file(e.path(), d / "Import" / e.path().filename());
  const std::string vuelta = Correr(bench + " importar --dir '" + d.string() + "' --old --out '" + b + "'");
  EXPECT_EQ(vuelta.rfind("{\"subject_names\":12,\"groups\":25,\"teachers\":55,\"classrooms\":35,"
                         "\"lines\":300,\"errors\":0,\"not_back\":{\"ASIG\":[],\"NOMASG\":[],"
                         "\"GRUP\":[],\"PROF\":[],\"AULA\":[]},",
                         0),
            0u)
      << vuelta;
  ASSERT_EQ(ReservarMemoria(), 1);
  ASSERT_TRUE(CargarArchivoDatos(MORBELAN_EJEMPLO));
  const std::vector<std::string> antes = prueba::EscuelaIntercambiada();
  InicializarDatos();
  InicializarSolucion(1);
  ASSERT_TRUE(CargarArchivoDatos(b)) << b;
  prueba::EsperarLaMismaEscuela(antes, prueba::EscuelaIntercambiada());
  LiberarMemoria();
}

}  // namespace

}  // namespace prueba_ida_vuelta
