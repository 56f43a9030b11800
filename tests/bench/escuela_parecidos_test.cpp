// The family of schools whose names read alike: the names it promises
// (subjects, rooms and teachers that differ only at their end, names of 60
// characters and more), its shape (50 to 90 teachers, lessons of two hours,
// rooms two groups share, option sections of two groups in one room), a
// place-all run that places it whole, and the same school for the same seed.

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/EscuelaParecidos.h"
#include "generator/Anfitrion.h"
#include "generator/Choques.h"
#include "generator/Modos.h"
#include "platform/files/Archivos.h"
#include "storage/Archivo.h"
#include "tests/TempDir.h"
#include "tests/bench/Banco.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_escuela_parecidos {

namespace {

template <std::size_t N>
std::string Utf8(const char (&campo)[N]) {
  return plat::Win1252AUtf8(plat::TextoCampo(campo));
}

// Characters, not bytes, of a UTF-8 text.
std::size_t Letras(const std::string& t) {
  return static_cast<std::size_t>(std::count_if(t.begin(), t.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

class Parecidos : public Banco, public ::testing::WithParamInterface<uint32_t> {
 protected:
  void SetUp() override {
    Banco::SetUp();
    EscuelaParecidos(GetParam());
    lineas_ = LineasDelModelo();
  }
  std::string NombreAsig(const std::string& abrev) const {
    for (int32_t a = 0; a < NumNomAsig; ++a)
      if (plat::TextoCampo(NomAsig[a].Abrev) == abrev) return Utf8(NomAsig[a].Nombre);
    return {};
  }
  std::string NombreAula(const std::string& abrev) const {
    for (int32_t a = 0; a < NumAulas; ++a)
      if (plat::TextoCampo(Aulas[a].Abrev) == abrev) return Utf8(Aulas[a].Nombre);
    return {};
  }
  std::vector<LineaTexto> lineas_;
};

TEST_P(Parecidos, SusNombresSoloDifierenAlFinal) {
  EXPECT_EQ(NombreAsig("MATI"), "Matemáticas I");
  EXPECT_EQ(NombreAsig("MATII"), "Matemáticas II");
  EXPECT_EQ(NombreAsig("LCLI"), "Lengua Castellana y Literatura I");
  EXPECT_EQ(NombreAsig("LCLII"), "Lengua Castellana y Literatura II");
  EXPECT_EQ(NombreAula("MUSICA1"), "Aula de Música 1");
  EXPECT_EQ(NombreAula("MUSICA2"), "Aula de Música 2");
  EXPECT_EQ(NombreAula("TALLER1"), "Taller de Tecnología 1");
  EXPECT_EQ(NombreAula("TALLER2"), "Taller de Tecnología 2");
  EXPECT_EQ(NombreAula("INFOR1"), "Aula de Informática 1");
  // Teachers: every name its own, some sharing both surnames, some of 60
  // characters and more; none longer than the field keeps.
  std::set<std::string> nombres;
  std::map<std::string, int> apellidos;
  std::size_t largos = 0;
  for (int32_t p = 0; p < NumProfes; ++p) {
    const std::string n = Utf8(Profes[p].Nombre);
    ASSERT_FALSE(n.empty());
    EXPECT_TRUE(nombres.insert(n).second) << n;
    ++apellidos[n.substr(0, n.find(", "))];
    largos += Letras(n) >= 60 ? 1 : 0;
    EXPECT_LT(plat::Utf8AWin1252(n).size(), sizeof Profes[p].Nombre) << n;
  }
  const auto compartidos = std::count_if(apellidos.begin(), apellidos.end(), [](const auto& x) { return x.second > 1; });
  EXPECT_GE(compartidos, 3);
  EXPECT_GE(largos, 2u);
}

TEST_P(Parecidos, DeCincuentaANoventaProfesoresLeccionesDeDosHorasYAulasCompartidas) {
  EXPECT_GE(NumProfes, 50);
  EXPECT_LE(NumProfes, 90);
  int dobles = 0;
  std::map<std::string, std::set<std::string>> gruposPorComodin;
  for (const LineaTexto& l : lineas_) {
    dobles += l.sesiones.find('2') != std::string::npos;
    if (!l.aula.empty() && l.aula.back() == '*') gruposPorComodin[l.aula].insert(l.grupo);
  }
  EXPECT_GT(dobles, 20);
  // The rooms several groups' own lessons may take hold two at once.
  ASSERT_FALSE(gruposPorComodin.empty());
  for (int32_t a = 0; a < NumAulas; ++a) {
    const std::string abrev(plat::TextoCampo(Aulas[a].Abrev));
    for (const auto& [comodin, grupos] : gruposPorComodin)
      if (abrev.rfind(comodin.substr(0, comodin.size() - 1), 0) == 0) {
        EXPECT_GT(grupos.size(), 2u) << comodin;
        EXPECT_EQ(Aulas[a].Marcas[0], '2') << abrev;
      }
  }
}

// In a block each subject is taught in sections: one teacher, one room, at
// most two groups (religion and values a whole course); no teacher twice.
TEST_P(Parecidos, CadaSeccionDeUnBloqueEsUnProfesorEnUnAula) {
  std::map<int, std::map<std::string, std::vector<const LineaTexto*>>> bloques;
  for (const LineaTexto& l : lineas_)
    if (l.ncon != NINGUNO) bloques[l.ncon][l.prof].push_back(&l);
  ASSERT_GT(bloques.size(), 10u);
  for (const auto& [n, porProfesor] : bloques) {
    std::set<std::string> aulas;
    for (const auto& [prof, ls] : porProfesor) {
      std::set<std::string> asignaturas, suyas;
      for (const LineaTexto* l : ls) {
        asignaturas.insert(l->asig);
        suyas.insert(l->aula);
      }
      EXPECT_EQ(asignaturas.size(), 1u) << prof << " in " << n;
      EXPECT_EQ(suyas.size(), 1u) << prof << " in " << n;
      const bool curso = ls.front()->asig == "REL" || ls.front()->asig == "VAL";
      if (!curso) {
        EXPECT_LE(ls.size(), 2u) << prof << " in " << n;
      }
      EXPECT_TRUE(aulas.insert(*suyas.begin()).second) << *suyas.begin() << " twice in " << n;
    }
  }
}

TEST_P(Parecidos, UnaColocacionLaColocaEntera) {
  TAnfitrionSinPantalla anfitrion;
  InstalarAnfitrion(&anfitrion);
  GenerarSinVentana("PonerTodas", 1);
  InstalarAnfitrion(nullptr);
  EXPECT_EQ(SesionesSinColocar(), 0);
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
}

INSTANTIATE_TEST_SUITE_P(Semillas, Parecidos, ::testing::Values(1u, 2u, 3u, 4u, 7u),
                         [](const ::testing::TestParamInfo<uint32_t>& i) {
                           return "semilla" + std::to_string(i.param);
                         });

TEST_F(Banco, ParecidosLaMismaSemillaDaElMismoArchivo) {
  TempDir dir;
  auto archivo = [&](uint32_t semilla, const std::string& nombre) {
    Terminar();
    Empezar();
    EscuelaParecidos(semilla);
    std::string error, datos;
    EXPECT_TRUE(EscribirArchivoDatos((dir / nombre).string(), &error)) << error;
    EXPECT_TRUE(plat::LeerArchivo(dir / nombre, datos));
    return datos;
  };
  const std::string a = archivo(1, "a.DAT");
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(archivo(1, "b.DAT"), a);
  EXPECT_NE(archivo(2, "c.DAT"), a);
}

TEST(NombreParecidos, SeLeeOSeRechaza) {
  uint32_t s = 0;
  EXPECT_TRUE(LeerNombreParecidos("parecidos", &s));
  EXPECT_EQ(s, 1u);
  EXPECT_TRUE(LeerNombreParecidos("parecidos-42", &s));
  EXPECT_EQ(s, 42u);
  for (const char* mal : {"parecido", "parecidos-", "parecidos-0", "parecidos3", "parecidos-1x",
                          "parecidos-12345678", "cruzado30-4"})
    EXPECT_FALSE(LeerNombreParecidos(mal, &s)) << mal;
}

}  // namespace

}  // namespace prueba_escuela_parecidos
