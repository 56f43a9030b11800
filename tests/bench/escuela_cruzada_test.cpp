// The family of schools built like real secondary schools: the shape it
// promises (four subgroups a class, the crossed share, full weeks, teacher
// loads, option blocks) and the same school for the same seed.

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "bench/EscuelaCruzada.h"
#include "bench/EscuelasEjemplo.h"
#include "generator/Anfitrion.h"
#include "generator/Choques.h"
#include "generator/Modos.h"
#include "model/Regenerar.h"
#include "platform/files/Archivos.h"
#include "storage/Archivo.h"
#include "tests/TempDir.h"
#include "tests/bench/Banco.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_escuela_cruzada {

// Shown as the school's name, not as raw bytes, where a case is listed.
void PrintTo(const TFormaCruzada& f, std::ostream* os) {
  *os << "cruzado" << f.cruce << "-" << f.clases << "-" << f.semilla;
}

namespace {

// Group names are read from the end: the last character is the subgroup and the one before it
// tells classes of a course apart. A group "1B3" would give class "1B", subgroup '3' and course
// "1". All three helpers count on a name of at least two characters.
std::string Clase(const std::string& grupo) { return grupo.substr(0, grupo.size() - 1); }
char Subgrupo(const std::string& grupo) { return grupo.back(); }
std::string Curso(const std::string& grupo) { return grupo.substr(0, grupo.size() - 2); }

// Builds one school per form and reads its lines back from the model, so the tests judge what was
// stored and not what the builder meant. Each line is kept twice: in a flat list for sums per
// group or teacher, and under its connection number for checks on lessons that meet together.
class Cruzada : public Banco, public ::testing::WithParamInterface<TFormaCruzada> {
 protected:
  void SetUp() override {
    Banco::SetUp();
    ASSERT_TRUE(EscuelaCruzada(GetParam()));
    lineas_ = LineasDelModelo();
    for (const LineaTexto& l : lineas_) conexiones_[l.ncon].push_back(l);
  }
  // The set drops repeats and sorts the names, so the first and last elements are the two classes
  // of a crossed connection, in the same order whatever the order of its lines.
  std::set<std::string> Clases(const std::vector<LineaTexto>& c) const {
    std::set<std::string> r;
    for (const LineaTexto& l : c) r.insert(Clase(l.grupo));
    return r;
  }
  // A crossed connection: four subgroups, half of each of two classes.
  bool Cruce(const std::vector<LineaTexto>& c) const {
    // Only line and class counts are looked at here; a split of three and one would pass too.
    // ElCruceDaSuParteConLasMitadesEnParalelo checks which subgroups take part.
    return c.size() == 4 && Clases(c).size() == 2;
  }
  bool DeClase(const std::vector<LineaTexto>& c) const {
    return c.size() == 4 && Clases(c).size() == 1;
  }
  std::vector<LineaTexto> lineas_;
  std::map<int, std::vector<LineaTexto>> conexiones_;
};

TEST_P(Cruzada, CadaClaseSonCuatroSubgruposYUnaLeccionDeClaseLosReuneATodos) {
  // The halving is whole-number division: 5 classes give 20 + 2 * 2 = 24 classes and 96 groups, 8
  // give 32 + 8 = 40 and 160.
  const int clases = 4 * GetParam().clases + 2 * (GetParam().clases / 2);
  EXPECT_EQ(NumGrupos, 4 * clases);
  std::map<std::string, std::set<char>> subgrupos;
  for (int32_t g = 0; g < NumGrupos; ++g) {
    const std::string n(plat::TextoCampo(Grupos[g].Abrev));
    // A set would hide a repeated name, but the total of four groups a class, checked above,
    // leaves no room for one once each class shows all four subgroups.
    subgrupos[Clase(n)].insert(Subgrupo(n));
  }
  EXPECT_EQ(static_cast<int>(subgrupos.size()), clases);
  for (const auto& [clase, s] : subgrupos)
    EXPECT_EQ(s, (std::set<char>{'1', '2', '3', '4'})) << clase;
  int deClase = 0;
  for (const auto& [n, c] : conexiones_) {
    if (!DeClase(c)) continue;
    ++deClase;
    std::set<std::string> profes;
    for (const LineaTexto& l : c) profes.insert(l.prof);
    EXPECT_EQ(profes.size(), 1u) << "connection " << n;
  }
  // Without a single class lesson the loop above would pass having checked nothing.
  EXPECT_GT(deClase, 0);
}

// Two subgroups of a class that meet the same teachers in the same
// connections all week would be one group written twice.
TEST_P(Cruzada, LosCuatroSubgruposDeUnaClaseSeDistinguen) {
  std::map<std::string, std::map<std::string, std::set<std::string>>> clases;
  // Each subgroup is reduced to the set of its connection, subject and teacher texts. Two
  // subgroups with equal sets collapse into one below, leaving 3 distinct sets for 4 subgroups.
  for (const LineaTexto& l : lineas_)
    clases[Clase(l.grupo)][l.grupo].insert(std::to_string(l.ncon) + " " + l.asig + " " + l.prof);
  for (const auto& [clase, subgrupos] : clases) {
    std::set<std::set<std::string>> distintas;
    for (const auto& [g, lecciones] : subgrupos) distintas.insert(lecciones);
    EXPECT_EQ(distintas.size(), subgrupos.size()) << clase;
  }
}

TEST_P(Cruzada, SemanasLlenasSinMarcasNiCodigosNiAulas) {
  std::map<std::string, int> horas;
  for (const LineaTexto& l : lineas_) {
    horas[l.grupo] += l.horas;
    EXPECT_TRUE(l.aula.empty()) << l.asig << " " << l.grupo;
  }
  // Marks are kept per half hour, so 60 positions are 30 whole hours: an ESO group's 30 hours fill
  // the week and the other groups' 28 leave two hours free.
  const int posiciones = NumDias * NumHoras * 2;
  EXPECT_EQ(posiciones, 60);
  EXPECT_EQ(Cortes[0], 3);
  for (int32_t g = 0; g < NumGrupos; ++g) {
    const std::string n(plat::TextoCampo(Grupos[g].Abrev));
    const bool eso = plat::TextoCampo(Grupos[g].G.Nivel) == "ESO";
    // A group without lines gets a zero from the map here and fails, where a walk over the map
    // would have passed it by.
    EXPECT_EQ(horas[n], eso ? 30 : 28) << n;
    EXPECT_EQ(std::count(Grupos[g].Marcas, Grupos[g].Marcas + posiciones, '.'), posiciones) << n;
    EXPECT_EQ(Grupos[g].CodPref[0], 0) << n;
  }
  for (int32_t p = 0; p < NumProfes; ++p) {
    EXPECT_EQ(std::count(Profes[p].Marcas, Profes[p].Marcas + posiciones, '.'), posiciones);
    EXPECT_EQ(Profes[p].CodPref[0], 0);
    EXPECT_EQ(Profes[p].MaxHDia, 6);
  }
}

TEST_P(Cruzada, CadaProfesorDaDe18a22Horas) {
  std::map<std::string, std::set<int>> suyas;
  std::map<int, int> horas;
  for (const LineaTexto& l : lineas_) {
    // Hours are counted per connection and not per line: a class lesson of 3 hours has four lines
    // with the same teacher, and must add 3 to the load, not 12.
    suyas[l.prof].insert(l.ncon);
    horas[l.ncon] = l.horas;
  }
  // A teacher with no line at all would be missing from the map and make this count fall short.
  EXPECT_EQ(static_cast<int>(suyas.size()), NumProfes);
  for (const auto& [p, cs] : suyas) {
    int carga = 0;
    for (int c : cs) carga += horas[c];
    EXPECT_GE(carga, 18) << p;
    EXPECT_LE(carga, 22) << p;
  }
}

TEST_P(Cruzada, ElCruceDaSuParteConLasMitadesEnParalelo) {
  int cruzadas = 0, deClase = 0;
  std::map<std::string, std::set<std::string>> profesPorPar;  // subject + classes
  for (const auto& [n, c] : conexiones_) {
    if (DeClase(c)) deClase += c[0].horas;
    if (!Cruce(c)) continue;
    // The first line stands for the whole connection, whose lines run at the same time, so its
    // hours count once.
    cruzadas += c[0].horas;
    // The "yes" halves (subgroups 1, 2) or the "no" halves (3, 4) of both.
    std::set<char> s;
    for (const LineaTexto& l : c) s.insert(Subgrupo(l.grupo));
    EXPECT_TRUE(s == (std::set<char>{'1', '2'}) || s == (std::set<char>{'3', '4'}))
        << "connection " << n;
    const std::set<std::string> clases = Clases(c);
    // The sorted class names make one key for both halves of a pair, so the teachers of subgroups
    // 1, 2 and of 3, 4 gather in one set.
    profesPorPar[c[0].asig + *clases.begin() + *clases.rbegin()].insert(c[0].prof);
  }
  // Each pair's two halves meet at once on a full week: two teachers.
  for (const auto& [par, profes] : profesPorPar) EXPECT_EQ(profes.size(), 2u) << par;
  ASSERT_GT(cruzadas + deClase, 0);
  // Option blocks are left out of both sides: 30 crossed hours beside 70 of class lessons make 30
  // per cent. Lessons are whole hours, so the share is held to within three points only.
  const double parte = 100.0 * cruzadas / (cruzadas + deClase);
  EXPECT_NEAR(parte, GetParam().cruce, 3.0);
}

TEST_P(Cruzada, UnBloqueDeOpcionesTomaCadaSubgrupoDelCursoUnaVez) {
  std::map<std::string, std::set<std::string>> delCurso;
  for (int32_t g = 0; g < NumGrupos; ++g) {
    const std::string n(plat::TextoCampo(Grupos[g].Abrev));
    delCurso[Curso(n)].insert(n);
  }
  int bloques = 0;
  for (const auto& [n, c] : conexiones_) {
    // Class lessons and crossed halves have four lines; a block takes a whole course, which is at
    // least eight subgroups once it has two classes.
    if (c.size() <= 4) continue;
    ++bloques;
    // The multiset keeps repeats. Equal sizes together with one of each expected group rule out a
    // group missing, taken twice or brought from another course.
    std::multiset<std::string> grupos;
    for (const LineaTexto& l : c) grupos.insert(l.grupo);
    const std::set<std::string>& todos = delCurso[Curso(c[0].grupo)];
    EXPECT_EQ(grupos.size(), todos.size()) << "connection " << n;
    for (const std::string& g : todos) EXPECT_EQ(grupos.count(g), 1u) << g << " in " << n;
  }
  // Religion or values, and two to four blocks of options, a course.
  EXPECT_EQ(bloques, 2 + 2 + 2 + 4 + 5 + 4);
}

TEST_P(Cruzada, SusSesionesSeConstruyen) {
  EXPECT_NE(OrganizarEscuela(), 0);
  int32_t sesiones = 0;
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    sesiones += Sesiones[s].Linea >= 0 && Sesiones[s].Linea < MaxLineas;
  int horas = 0;
  for (const LineaTexto& l : lineas_) horas += l.horas;
  // One session is expected for each hour of each line, so a line of 3 hours accounts for 3
  // sessions.
  EXPECT_EQ(sesiones, horas);
}

INSTANTIATE_TEST_SUITE_P(Formas, Cruzada,
                         ::testing::Values(TFormaCruzada{30, 8, 1}, TFormaCruzada{20, 8, 1},
                                           TFormaCruzada{30, 4, 3}, TFormaCruzada{20, 5, 2},
                                           TFormaCruzada{0, 6, 1}, TFormaCruzada{50, 12, 4}),
                         [](const ::testing::TestParamInfo<TFormaCruzada>& i) {
                           // Test names may hold only letters, digits and underscores, so the
                           // hyphenated text of PrintTo cannot serve here.
                           return "cruce" + std::to_string(i.param.cruce) + "_clases" +
                                  std::to_string(i.param.clases) + "_semilla" +
                                  std::to_string(i.param.semilla);
                         });

// A school of crossed halves and option blocks, placed: half hours switched
// on and off again keep every placed lesson on its half hours, and nothing
// clashes.
TEST_F(Banco, MediasHorasIdaYVueltaConservanCadaLeccion) {
  ASSERT_TRUE(EscuelaCruzada(TFormaCruzada{30, 4, 1}));
  {
    TAnfitrionSinPantalla anfitrion;
    InstalarAnfitrion(&anfitrion);
    GenerarSinVentana("PonerTodas", 1);
    // The host is a local of this block, so it is taken out before it is destroyed.
    InstalarAnfitrion(nullptr);
  }
  SolucionCargada = 1;
  // Lessons are compared by the half hours they cover, not by session: one of length 2 at 10 gives
  // 10 and 11, the same as two of length 1 at 10 and 11. Sorting makes the order of the sessions
  // irrelevant.
  const auto medias = [] {
    std::map<int32_t, std::vector<int32_t>> r;
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Linea >= 0 && Sesiones[s].Linea < MaxLineas && Sesiones[s].Posicion >= 0)
        for (int b = 0; b < Sesiones[s].Duracion; ++b) r[Sesiones[s].Linea].push_back(Sesiones[s].Posicion + b);
    for (auto& [l, v] : r) std::sort(v.begin(), v.end());
    return r;
  };
  const auto antes = medias();
  ASSERT_GT(antes.size(), 100u);
  // Both passes are compared with the first placement, so a shift made by one and undone by the
  // other is still caught.
  for (int medio : {1, 0}) {
    SCOPED_TRACE(medio ? "half hours on" : "off again");
    MediasHoras = medio;
    ASSERT_EQ(Regenerar(), 1);
    EXPECT_EQ(medias(), antes);
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  }
  MediasHoras = 0;
  SolucionCargada = 0;
}

TEST_F(Banco, LaMismaFormaYSemillaDanElMismoArchivo) {
  TempDir dir;
  // The model is ended and begun anew before each school, so the bytes compared come from one
  // build alone. The checks inside are EXPECT because ASSERT cannot be used in a function that
  // returns a value.
  auto archivo = [&](const TFormaCruzada& f, const std::string& nombre) {
    Terminar();
    Empezar();
    EXPECT_TRUE(EscuelaCruzada(f));
    std::string error, datos;
    EXPECT_TRUE(EscribirArchivoDatos((dir / nombre).string(), &error)) << error;
    EXPECT_TRUE(plat::LeerArchivo(dir / nombre, datos));
    return datos;
  };
  const std::string a = archivo({30, 8, 1}, "a.DAT");
  // Two empty results would compare equal and prove nothing.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(archivo({30, 8, 1}, "b.DAT"), a);
  EXPECT_NE(archivo({30, 8, 2}, "c.DAT"), a);
  EXPECT_NE(archivo({20, 8, 1}, "d.DAT"), a);
}

TEST(NombreCruzada, SeLeeOSeRechaza) {
  // Accepted and refused names sit on both sides of the limits: 4 to 20 classes, a share of 0 to
  // 100. A name without a seed means seed 1.
  struct {
    const char* nombre;
    bool vale;
    TFormaCruzada forma;
  } casos[] = {
      {"cruzado30-8", true, {30, 8, 1}}, {"cruzado20-12-3", true, {20, 12, 3}},
      {"cruzado0-4", true, {0, 4, 1}},   {"cruzado100-20-7", true, {100, 20, 7}},
      {"cruzado30", false, {}},          {"cruzado30-3", false, {}},
      {"cruzado30-21", false, {}},       {"cruzado101-8", false, {}},
      {"cruzado30-8-", false, {}},       {"cruzado30-8-2-1", false, {}},
      {"cruzado-30-8", false, {}},       {"cruzadoX-8", false, {}},
      {"cruzado30-8x", false, {}},       {"full40", false, {}},
  };
  for (const auto& c : casos) {
    // No accepted case expects these starting values, so a field the reader leaves unset shows up,
    // even where the share expected is 0.
    TFormaCruzada f{-1, -1, 0};
    EXPECT_EQ(LeerNombreCruzada(c.nombre, &f), c.vale) << c.nombre;
    if (!c.vale) continue;
    EXPECT_EQ(f.cruce, c.forma.cruce) << c.nombre;
    EXPECT_EQ(f.clases, c.forma.clases) << c.nombre;
    EXPECT_EQ(f.semilla, c.forma.semilla) << c.nombre;
  }
}

}  // namespace

}  // namespace prueba_escuela_cruzada
