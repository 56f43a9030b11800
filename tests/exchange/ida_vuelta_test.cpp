// The sample school through morbelan-bench exportar and importar: the names
// and the subject lines come back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "model/K.h"
#include "platform/text/Texto.h"
#include "storage/Archivo.h"
#include "tests/TempDir.h"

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

}  // namespace
