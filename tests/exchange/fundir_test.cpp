// The merge of two timetable files, headless: the loader's renumbering, the
// hour shift and the refusals, on files the product itself wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "exchange/Fundir.h"
#include "model/K.h"
#include "model/Regenerar.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "solutions/Edicion.h"
#include "storage/AjusteSemana.h"
#include "storage/Archivo.h"
#include "storage/Configuracion.h"
#include "tests/MarcasProhibidas.h"
#include "tests/TempDir.h"
#include "tests/exchange/Escuelas.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_fundir {

namespace fs = std::filesystem;
using namespace fundir;

namespace {

std::string Leer(const fs::path& p) {
  std::string s;
  plat::LeerArchivo(p, s);
  return s;
}

class Fundir : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_EQ(ReservarMemoria(), 1);
    CargarTitulosMensaje();
    InicializarSolucion(1);
    std::memset(MiembrosConexion, 0, sizeof MiembrosConexion);
  }
  void TearDown() override {
    LiberarTrabajoNumerar();
    LiberarMemoria();
    std::memset(MiembrosConexion, 0, sizeof MiembrosConexion);
    MediasHoras = SesionesEnMitad = UsarPrGrAs = UsarProfIndet = UsarAulaIndet = UsarAulasAlter =
        UsarConexFlex = UsarMacrosPref = UsarMarcos = UsarNombresAsig = UsarConcierto =
            NoNuevosNombres = 0;
    for (int32_t& c : Cortes) c = 0;
  }

  // Merges the two files with the wizard's defaults, or the first hours given.
  int Combinar(const fs::path& a, const fs::path& b, int32_t c1 = 0, int32_t c2 = 0,
               std::function<void()> antes = {}) {
    if (!Cabeceras(a, b, c1, c2)) return 0;
    return FundirHorarios(a.string(), b.string(), e_, std::move(antes), &cifras_);
  }
  // The wizard's first two pages: both headers read, the first hours chosen.
  bool Cabeceras(const fs::path& a, const fs::path& b, int32_t c1, int32_t c2) {
    e_ = TEstadoFundir{};
    if (!LeeCabeceraHorario(a.string(), e_)) return false;
    e_.HorasHorario1 = e_.HorasLeidas;
    if (!LeeCabeceraHorario(b.string(), e_)) return false;
    e_.HorasHorario2 = e_.HorasLeidas;
    e_.HorariosLeidos = 2;
    ComienzosPorDefecto(e_);
    if (c1) e_.ComienzoHorario1 = c1;
    if (c2) e_.ComienzoHorario2 = c2;
    CalcularHorarioCombinado(e_);
    return true;
  }

  fs::path Ruta(const std::string& n) const { return dir_ / n; }

  // The sessions of the merged line whose subject, group and teacher are these.
  static std::vector<int32_t> SesionesDe(const std::string& asig, const std::string& grupo,
                                         const std::string& prof) {
    std::vector<int32_t> r;
    for (int32_t s = 0; s <= UltimaSesion; ++s) {
      const TSesion& x = Sesiones[s];
      if (x.Linea >= INDETERMINADO) continue;
      const TLineaAsig& l = LineasAsig[x.Linea];
      if (plat::TextoCampo(l.Asig) == asig && plat::TextoCampo(l.Grup) == grupo &&
          plat::TextoCampo(l.Prof) == prof)
        r.push_back(s);
    }
    return r;
  }

  plat::UiDePrueba ui_;
  TempDir dir_;
  TEstadoFundir e_;
  TCifrasFundir cifras_;
};

// Sessions that share a teacher or a group at a slot, found from the
// sessions alone; and the teachers' grids against the sessions.
std::string Choques() {
  std::map<std::tuple<char, int32_t, int32_t>, int32_t> ocupado;
  // A ring by its lowest member.
  auto anillo = [](int32_t s) {
    if (s < 0 || s > UltimaSesion) return s;
    int32_t menor = s;
    for (int32_t x = Sesiones[s].Siguiente, n = 0; x != s && n <= UltimaSesion; ++n) {
      menor = std::min(menor, x);
      x = Sesiones[x].Siguiente;
    }
    return menor;
  };
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (x.Linea >= INDETERMINADO || x.Posicion < 0) continue;
    for (int k = 0; k < x.Duracion; ++k) {
      const int32_t p = x.Posicion + k;
      if (p >= PosicionesEnUso()) return "session " + std::to_string(s) + " beyond the week";
      for (auto [tipo, id] : {std::pair{'P', ProfesorSesion(&x)}, std::pair{'G', GrupoSesion(&x)}}) {
        if (id < 0) continue;
        auto [it, nuevo] = ocupado.emplace(std::tuple{tipo, id, p}, s);
        if (!nuevo && anillo(it->second) != anillo(s))
          return "sessions " + std::to_string(it->second) + " and " + std::to_string(s) +
                 " share " + tipo + std::to_string(id) + " at " + std::to_string(p);
        const int32_t* g = Ocupacion(tipo == 'P' ? &Profes[id] : &Grupos[id]);
        if (anillo(g[x.Marco * PosicionesSemana + p]) != anillo(s))
          return std::string("grid of ") + tipo + std::to_string(id) + " at " +
                 std::to_string(p) + " does not hold session " + std::to_string(s);
      }
    }
  }
  return "";
}

// A line whose sessions do not add up to its hours, and an entity whose
// "Sin poner" differs from the time of its sessions left unplaced.
std::string HorasYCifras() {
  std::vector<int32_t> porLinea(static_cast<std::size_t>(NumLineas), 0);
  std::map<std::pair<const TEntidad*, int32_t>, int32_t> sinColocar;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (x.Linea >= INDETERMINADO) continue;
    if (x.Linea < 0 || x.Linea >= NumLineas) return "session " + std::to_string(s) + " off its line";
    porLinea[x.Linea] += x.Duracion;
    if (x.Posicion >= 0) continue;
    sinColocar[{Profes, ProfesorSesion(&x)}] += x.Duracion;
    sinColocar[{Grupos, GrupoSesion(&x)}] += x.Duracion;
    sinColocar[{Aulas, AulaSesion(&x)}] += x.Duracion;
  }
  for (int32_t l = 0; l < NumLineas; ++l)
    if (LineasAsig[l].Asig[0] != '\0' && porLinea[l] != ValorSesiones(LineasAsig[l].NHoras))
      return "line " + std::to_string(l) + " has " + std::to_string(porLinea[l]) +
             " half hours of sessions for " + std::string(plat::TextoCampo(LineasAsig[l].NHoras)) +
             " hours";
  for (const auto& [tabla, num, nombre] :
       {std::tuple{Profes, NumProfes, "teacher "}, std::tuple{Grupos, NumGrupos, "group "},
        std::tuple{Aulas, NumAulas, "classroom "}})
    for (int32_t i = 0; i < num; ++i) {
      int32_t puestas, sinPoner, huecos, permanencia;
      EstadisticaHorario(tabla, i, puestas, sinPoner, huecos, permanencia);
      const auto it = sinColocar.find({tabla, i});
      const int32_t esperado = it == sinColocar.end() ? 0 : it->second;
      if (sinPoner != esperado)
        return nombre + std::string(plat::TextoCampo(tabla[i].Abrev)) + ": Sin poner " +
               std::to_string(sinPoner) + " half hours, sessions unplaced " +
               std::to_string(esperado);
    }
  return "";
}

// Two plain schools: file 1 of six hours, file 2 of six hours.
Escuela Primera() {
  Escuela e;
  e.lineas = {{"MAT", "1A", "P01", "A1", NINGUNO, {Slot(0, 0, 6), Slot(1, 2, 6)}},
              {"LEN", "1A", "P02", "A2", NINGUNO, {Slot(0, 1, 6)}}};
  e.nombres = {{"MAT", "Matemáticas de la primera"}};
  return e;
}
Escuela Segunda() {
  Escuela e;
  e.lineas = {{"FIS", "2A", "P03", "B1", NINGUNO, {Slot(0, 0, 6), Slot(1, 1, 6)}},
              {"MAT", "2A", "P01", "B1", NINGUNO, {Slot(2, 3, 6)}}};
  e.nombres = {{"MAT", "Matemáticas de la segunda"}};
  return e;
}

}  // namespace

// ---------------------------------------------------------------- the cases as one table

struct Caso {
  const char* nombre;
  std::function<Escuela()> primera, segunda;
  int32_t comienzo1, comienzo2;  // 0: the wizard's default
  std::function<void(Fundir&)> comprobar;
};

class Casos : public Fundir, public ::testing::WithParamInterface<Caso> {};

TEST_P(Casos, MergeAsTheWizardDoes) {
  const Caso& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Escribir(c.primera(), Ruta("a.dat")));
  ASSERT_NO_FATAL_FAILURE(Escribir(c.segunda(), Ruta("b.dat")));
  EXPECT_EQ(Combinar(Ruta("a.dat"), Ruta("b.dat"), c.comienzo1, c.comienzo2), 1);
  for (const auto& m : ui_.mensajes) ADD_FAILURE() << m.texto;
  EXPECT_EQ(Choques(), "");
  c.comprobar(*this);
}

const Caso kCasos[] = {
    {"SharedNamesKeptOnceWithTheFirstFilesRecord", Primera, Segunda, 0, 0,
     [](Fundir&) {
       // MAT, LEN, FIS; P01, P02, P03.
       EXPECT_EQ(NumNomAsig, 3);
       EXPECT_EQ(NumProfes, 3);
       const int32_t mat = BuscarNomAsig("MAT", -1);
       ASSERT_EQ(mat, 0);
       EXPECT_EQ(plat::TextoCampo(NomAsig[mat].Nombre), "Matemáticas de la primera");
       const int32_t p01 = BuscarEntidad(Profes, "P01", -1);
       ASSERT_EQ(p01, 0);
       // The second file's MAT session points to the first file's records.
       const auto s = Fundir::SesionesDe("MAT", "2A", "P01");
       ASSERT_EQ(s.size(), 1u);
       EXPECT_EQ(Sesiones[s[0]].Asig, mat);
       EXPECT_EQ(Sesiones[s[0]].Prof, p01);
       EXPECT_EQ(Sesiones[s[0]].Grupo, BuscarEntidad(Grupos, "2A", -1));
       EXPECT_EQ(Sesiones[s[0]].Aula, BuscarEntidad(Aulas, "B1", -1));
       EXPECT_EQ(LineasAsig[Sesiones[s[0]].Linea].IdAsig, mat);
     }},
    {"ConnectionTakenByTheFirstFileIsRenumberedAndAFreeOneKept",
     [] {
       Escuela e;
       e.lineas = {{"A1S", "1A", "P1", "X1", 1, {Slot(0, 0, 6)}},
                   {"A2S", "1A", "P1", "X1", 2, {Slot(0, 1, 6)}},
                   {"A3S", "1A", "P1", "X1", 3, {Slot(0, 2, 6)}}};
       e.coloresConexion = {{3, 0x0000FF}};
       return e;
     },
     [] {
       Escuela e;
       e.lineas = {{"B3S", "2A", "Q1", "Y1", 3, {Slot(1, 0, 6)}},
                   {"B5S", "2A", "Q1", "Y1", 5, {Slot(1, 1, 6)}}};
       e.coloresConexion = {{3, 0x00FF00}, {5, 0xFF0000}};
       return e;
     },
     0, 0,
     [](Fundir& f) {
       const auto b3 = Fundir::SesionesDe("B3S", "2A", "Q1");
       const auto b5 = Fundir::SesionesDe("B5S", "2A", "Q1");
       ASSERT_EQ(b3.size(), 1u);
       ASSERT_EQ(b5.size(), 1u);
       EXPECT_EQ(LineasAsig[Sesiones[b3[0]].Linea].NCon, 4);
       EXPECT_EQ(Sesiones[b3[0]].NCon, 4);
       EXPECT_EQ(LineasAsig[Sesiones[b5[0]].Linea].NCon, 5);
       EXPECT_EQ(Sesiones[b5[0]].NCon, 5);
       EXPECT_EQ(LineasAsig[Sesiones[Fundir::SesionesDe("A3S", "1A", "P1")[0]].Linea].NCon, 3);
       EXPECT_EQ(f.cifras_.conexionesRenumeradas, 1);
       // The records follow: 3 keeps the first file's colour, 4 and 5 the second's.
       EXPECT_EQ(Conexiones[3].ColorFondo, 0x0000FF);
       EXPECT_EQ(Conexiones[4].ColorFondo, 0x00FF00);
       EXPECT_EQ(Conexiones[5].ColorFondo, 0xFF0000);
       EXPECT_EQ(MiembrosConexion[4], 1);
       EXPECT_EQ(MiembrosConexion[3], 1);
     }},
    {"AnUnchangedNumberOfTheSecondFileIsNeverGivenToAnother",
     [] {
       Escuela e;
       e.lineas = {{"A1S", "1A", "P1", "X1", 1, {Slot(0, 0, 6)}},
                   {"A2S", "1A", "P1", "X1", 2, {Slot(0, 1, 6)}},
                   {"A3S", "1A", "P1", "X1", 3, {Slot(0, 2, 6)}},
                   {"A4S", "1A", "P1", "X1", 4, {Slot(0, 3, 6)}}};
       return e;
     },
     [] {
       Escuela e;
       // 3 comes first and would take 5, the lowest number the first file leaves.
       e.lineas = {{"B3S", "2A", "Q1", "Y1", 3, {Slot(1, 0, 6)}},
                   {"B5S", "2A", "Q1", "Y1", 5, {Slot(1, 1, 6)}}};
       return e;
     },
     0, 0,
     [](Fundir&) {
       const int16_t b3 = LineasAsig[Sesiones[Fundir::SesionesDe("B3S", "2A", "Q1")[0]].Linea].NCon;
       const int16_t b5 = LineasAsig[Sesiones[Fundir::SesionesDe("B5S", "2A", "Q1")[0]].Linea].NCon;
       EXPECT_EQ(b5, 5);
       EXPECT_EQ(b3, 6);
       EXPECT_EQ(MiembrosConexion[5], 1);
       EXPECT_EQ(MiembrosConexion[6], 1);
     }},
    {"FirstHourSevenMovesSlot14To38InATwelveHourDay", Primera,
     [] {
       Escuela e;
       e.lineas = {{"FIS", "2A", "P03", "B1", NINGUNO, {0, 14}}};
       e.textos = {{Slot(4, 5, 6), "P03", "GUARDIA"}};
       e.marcas = {{"P03", 14, 'x'}};
       e.cortes[0] = 3;
       return e;
     },
     0, 7,
     [](Fundir& f) {
       EXPECT_EQ(f.e_.ComienzoHorario2, 7);
       EXPECT_EQ(NumHoras, 12);
       const auto s = Fundir::SesionesDe("FIS", "2A", "P03");
       ASSERT_EQ(s.size(), 2u);
       std::vector<int32_t> pos{Sesiones[s[0]].Posicion, Sesiones[s[1]].Posicion};
       std::sort(pos.begin(), pos.end());
       EXPECT_EQ(pos, (std::vector<int32_t>{12, 38}));
       const int32_t p03 = BuscarEntidad(Profes, "P03", -1);
       EXPECT_EQ(Profes[p03].Marcas[38], 'x');
       EXPECT_EQ(Profes[p03].Marcas[14], '.');
       ASSERT_EQ(NumTextosLibres, 1);
       EXPECT_EQ(TextosLibres[0].Posicion, 4 * 24 + 10 + 12);
       EXPECT_EQ(TextosLibres[0].Prof, p03);
       EXPECT_EQ(Cortes[0], 9);  // the second file's cut after its hour 3
     }},
    // Its first file holds a single session: a last index of 0 that is no
    // empty file.
    {"HoursBeyondTwentyAreLeftUnplaced",
     [] {
       Escuela e;
       e.horas = 15;
       e.lineas = {{"MAT", "1A", "P01", "A1", NINGUNO, {Slot(0, 0, 15)}}};
       return e;
     },
     [] {
       Escuela e;
       e.horas = 10;
       // Hour 5 lands on hour 20, hour 6 beyond it.
       e.lineas = {{"FIS", "2A", "P03", "B1", NINGUNO, {Slot(0, 4, 10), Slot(1, 5, 10)}}};
       e.textos = {{Slot(2, 5, 10), "P03", "FUERA"}, {Slot(2, 4, 10), "P03", "DENTRO"}};
       e.marcas = {{"P03", Slot(0, 4, 10), 'x'}, {"P03", Slot(0, 5, 10), 'x'}};
       return e;
     },
     0, 0,
     [](Fundir& f) {
       EXPECT_EQ(f.e_.FinCombinado, 25);
       EXPECT_EQ(NumHoras, 20);
       const auto s = Fundir::SesionesDe("FIS", "2A", "P03");
       ASSERT_EQ(s.size(), 2u);
       EXPECT_EQ(Sesiones[s[0]].Posicion, Slot(0, 19, 20));
       EXPECT_EQ(Sesiones[s[1]].Posicion, -1);
       EXPECT_EQ(f.cifras_.sinColocar, 1);
       ASSERT_EQ(NumTextosLibres, 1);
       EXPECT_EQ(plat::TextoCampo(TextosLibres[0].Lineas[0]), "DENTRO");
       const int32_t p03 = BuscarEntidad(Profes, "P03", -1);
       EXPECT_EQ(Profes[p03].Marcas[Slot(0, 19, 20)], 'x');
       EXPECT_EQ(std::count(Profes[p03].Marcas, Profes[p03].Marcas + PosicionesSemana, 'x'), 1);
     }},
    {"AnIdenticalLineIsKeptOnceWithTheFirstFilesSessions",
     [] {
       Escuela e;
       e.lineas = {{"MAT", "1A", "P01", "A1", NINGUNO, {Slot(0, 0, 6)}},
                   {"LEN", "1A", "P02", "A2", NINGUNO, {Slot(0, 1, 6)}}};
       return e;
     },
     [] {
       Escuela e;
       e.lineas = {{"FIS", "2A", "P03", "B1", NINGUNO, {Slot(1, 0, 6)}},
                   {"MAT", "1A", "P01", "A1", NINGUNO, {Slot(2, 0, 6)}}};
       return e;
     },
     1, 1,
     [](Fundir&) {
       EXPECT_EQ(NumLineas, 3);
       EXPECT_EQ(NumHoras, 6);
       // One lesson of one hour: the second file's copy of it is not a
       // second lesson.
       const auto s = Fundir::SesionesDe("MAT", "1A", "P01");
       ASSERT_EQ(s.size(), 1u);
       EXPECT_EQ(Sesiones[s[0]].Posicion, Slot(0, 0, 6));
       EXPECT_EQ(HorasYCifras(), "");
       EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
  EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
     }},
    {"NotesOfBothFilesAreCutTo1199Characters",
     [] {
       Escuela e = Primera();
       e.notasDatos = std::string(1000, 'a');
       e.notasSolucion = "primera ";
       return e;
     },
     [] {
       Escuela e = Segunda();
       e.notasDatos = std::string(1000, 'b');
       e.notasSolucion = "segunda";
       return e;
     },
     0, 0,
     [](Fundir&) {
       const std::string_view n = plat::TextoCampo(NotasDatos, TamNotas);
       EXPECT_EQ(n.size(), 1199u);
       EXPECT_EQ(n.substr(0, 1000), std::string(1000, 'a'));
       EXPECT_EQ(n.substr(1000), std::string(199, 'b'));
       EXPECT_EQ(plat::TextoCampo(NotasSolucion, TamNotas), "primera segunda");
     }},
};

INSTANTIATE_TEST_SUITE_P(Fundir, Casos, ::testing::ValuesIn(kCasos),
                         [](const auto& i) { return std::string(i.param.nombre); });

// ---------------------------------------------------------------- lines held once, and their hours

// A line in both files, or one like it, merged into the same hours or into
// others: every line's sessions add up to its hours, every entity's figures
// show what is left unplaced, and no session is lost but a repeated one.
struct CasoHoras {
  const char* nombre;
  LineaEscuela segunda;  // beside FIS 2A P03 B1 at Tuesday's first hour
  int32_t comienzo2;     // 0: after the first file
  int32_t dias2;
  size_t lineas, sesionesMat, sinColocar;
  int32_t primeraMat;  // where the first merged MAT session stands
};

void PrintTo(const CasoHoras& c, std::ostream* os) { *os << c.nombre; }

class Horas : public Fundir, public ::testing::WithParamInterface<CasoHoras> {};

TEST_P(Horas, EveryLineKeepsSessionsForItsHoursAndTheFiguresAgree) {
  const CasoHoras& c = GetParam();
  Escuela a;
  a.lineas = {{"MAT", "1A", "P01", "A1", NINGUNO, {Slot(0, 0, 6)}},
              {"LEN", "1A", "P02", "A2", NINGUNO, {Slot(0, 1, 6)}}};
  ASSERT_NO_FATAL_FAILURE(Escribir(a, Ruta("a.dat")));
  Escuela b;
  b.dias = c.dias2;
  b.lineas = {{"FIS", "2A", "P03", "B1", NINGUNO, {Slot(1, 0, 6)}}, c.segunda};
  ASSERT_NO_FATAL_FAILURE(Escribir(b, Ruta("b.dat")));
  ASSERT_EQ(Combinar(Ruta("a.dat"), Ruta("b.dat"), 1, c.comienzo2), 1);
  for (const auto& m : ui_.mensajes) ADD_FAILURE() << m.texto;
  EXPECT_EQ(Choques(), "");
  EXPECT_EQ(HorasYCifras(), "");
  EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
  EXPECT_EQ(NumLineas, static_cast<int32_t>(c.lineas));
  EXPECT_EQ(NumDias, std::max(5, c.dias2));
  size_t mat = 0;
  for (const char* g : {"1A", "1B"})
    for (const char* p : {"P01", "P04"}) mat += Fundir::SesionesDe("MAT", g, p).size();
  EXPECT_EQ(mat, c.sesionesMat);
  EXPECT_EQ(static_cast<size_t>(cifras_.sinColocar), c.sinColocar);
  const auto primera = Fundir::SesionesDe("MAT", "1A", "P01");
  ASSERT_FALSE(primera.empty());
  EXPECT_EQ(Sesiones[primera[0]].Posicion, c.primeraMat);
  // FIS of the second file is there whatever happened to its neighbour.
  EXPECT_EQ(Fundir::SesionesDe("FIS", "2A", "P03").size(), 1u);
  // The merged school saved and read back is the same school.
  ASSERT_TRUE(EscribirArchivoDatos(Ruta("c.dat")));
  const std::string escrito = Leer(Ruta("c.dat"));
  ASSERT_TRUE(CargarArchivoDatos(Ruta("c.dat")));
  EXPECT_EQ(ImagenArchivoDatos(), escrito);
  EXPECT_EQ(HorasYCifras(), "");
  EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
}

const CasoHoras kCasosHoras[] = {
    // The same lesson in both files, elsewhere in the second: held once,
    // where the first file has it.
    {"TheSameLineInTheSameHoursIsHeldOnce",
     {"MAT", "1A", "P01", "A1", NINGUNO, {Slot(2, 0, 6)}}, 1, 5, 3, 1, 0, Slot(0, 0, 6)},
    {"TheSameLineAtTheSameSlotIsHeldOnceAndPlaced",
     {"MAT", "1A", "P01", "A1", NINGUNO, {Slot(0, 0, 6)}}, 1, 5, 3, 1, 0, Slot(0, 0, 6)},
    {"TheSameLineWithOtherHoursKeepsTheFirstFilesHours",
     {"MAT", "1A", "P01", "A1", NINGUNO, {Slot(2, 0, 6), Slot(3, 0, 6)}}, 1, 5, 3, 1, 0,
     Slot(0, 0, 6)},
    {"TheSameLineOnADayOnlyTheSecondHasIsHeldOnce",
     {"MAT", "1A", "P01", "A1", NINGUNO, {Slot(5, 0, 6)}}, 1, 6, 3, 1, 0, Slot(0, 0, 6)},
    {"TheSameLineOverlappingByAnHourIsHeldOnce",
     {"MAT", "1A", "P01", "A1", NINGUNO, {Slot(2, 0, 6)}}, 6, 5, 3, 1, 0, Slot(0, 0, 6)},
    // Lines that differ are both kept; a lesson meeting another in a
    // teacher or a group is left unplaced, and its figures say so (the
    // sessions are placed again from the last, so the first file's yields).
    {"AnotherGroupIsAnotherLine",
     {"MAT", "1B", "P01", "A1", NINGUNO, {Slot(0, 0, 6)}}, 1, 5, 4, 2, 1, -1},
    {"AnotherTeacherIsAnotherLine",
     {"MAT", "1A", "P04", "A1", NINGUNO, {Slot(0, 0, 6)}}, 1, 5, 4, 2, 1, -1},
    // Hours one after the other: no line is the same, each keeps its own.
    {"TheSameLineInOtherHoursIsKeptTwice",
     {"MAT", "1A", "P01", "A1", NINGUNO, {Slot(2, 0, 6)}}, 0, 5, 4, 2, 0, Slot(0, 0, 12)},
};

INSTANTIATE_TEST_SUITE_P(Fundir, Horas, ::testing::ValuesIn(kCasosHoras),
                         [](const auto& i) { return std::string(i.param.nombre); });

// A line held once that was in a connection of the second file: its
// sessions leave that file's rings, which close around them.
TEST_F(Fundir, ALineHeldOnceLeavesTheRingsOfTheSecondFile) {
  Escuela a;
  a.lineas = {{"MAT", "1A", "P01", "A1", NINGUNO, {Slot(0, 0, 6)}}};
  ASSERT_NO_FATAL_FAILURE(Escribir(a, Ruta("a.dat")));
  Escuela b;
  b.lineas = {{"FIS", "2A", "P03", "B1", 4, {Slot(1, 0, 6), Slot(2, 0, 6)}},
              {"MAT", "1A", "P01", "A1", 4, {Slot(1, 0, 6), Slot(2, 0, 6)}},
              {"QUI", "2B", "P05", "B2", 4, {Slot(1, 0, 6), Slot(2, 0, 6)}}};
  ASSERT_NO_FATAL_FAILURE(Escribir(b, Ruta("b.dat")));
  ASSERT_EQ(Combinar(Ruta("a.dat"), Ruta("b.dat"), 1, 1), 1);
  for (const auto& m : ui_.mensajes) ADD_FAILURE() << m.texto;
  EXPECT_EQ(Choques(), "");
  EXPECT_EQ(HorasYCifras(), "");
  EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
  EXPECT_EQ(NumLineas, 3);
  const auto mat = Fundir::SesionesDe("MAT", "1A", "P01");
  ASSERT_EQ(mat.size(), 1u);
  EXPECT_EQ(Sesiones[mat[0]].Siguiente, mat[0]);
  // FIS and QUI still meet, in rings of two, at their own hours.
  const auto fis = Fundir::SesionesDe("FIS", "2A", "P03");
  const auto qui = Fundir::SesionesDe("QUI", "2B", "P05");
  ASSERT_EQ(fis.size(), 2u);
  ASSERT_EQ(qui.size(), 2u);
  for (int32_t s : fis) {
    const int32_t otra = Sesiones[s].Siguiente;
    ASSERT_TRUE(otra == qui[0] || otra == qui[1]) << s;
    EXPECT_EQ(Sesiones[otra].Siguiente, s);
    EXPECT_EQ(Sesiones[otra].Posicion, Sesiones[s].Posicion);
    EXPECT_GE(Sesiones[s].Posicion, 0);
  }
  EXPECT_EQ(cifras_.sinColocar, 0);
}

// ---------------------------------------------------------------- a merged timetable stands

TEST_F(Fundir, AMergedTimetableSavesAndReadsBackEqual) {
  ASSERT_NO_FATAL_FAILURE(Escribir(Primera(), Ruta("a.dat")));
  ASSERT_NO_FATAL_FAILURE(Escribir(Segunda(), Ruta("b.dat")));
  ASSERT_EQ(Combinar(Ruta("a.dat"), Ruta("b.dat")), 1);
  EXPECT_EQ(cifras_.colocadas, 6);
  EXPECT_EQ(cifras_.sinColocar, 0);
  EXPECT_EQ(NumHoras, 12);
  ASSERT_TRUE(EscribirArchivoDatos(Ruta("c.dat")));
  const std::string escrito = Leer(Ruta("c.dat"));
  ASSERT_TRUE(CargarArchivoDatos(Ruta("c.dat")));
  EXPECT_EQ(Choques(), "");
  EXPECT_EQ(ImagenArchivoDatos(), escrito);
}

// A connection number of a second-file session that no line of that file
// carries has no number in the merged model: none, not -1.
TEST_F(Fundir, ASessionConnectionNoLineCarriesBecomesNone) {
  ASSERT_NO_FATAL_FAILURE(Escribir(Primera(), Ruta("a.dat")));
  ASSERT_NO_FATAL_FAILURE(Escribir(Segunda(), Ruta("b.dat")));
  std::string b = Leer(Ruta("b.dat"));
  ImagenComprobada img;
  ASSERT_TRUE(ComprobarImagenArchivoDatos(b, img));
  const int16_t siete = 7;
  for (int k = 0; k <= img.enteros[8]; ++k)
    std::memcpy(b.data() + img.sesiones + k * sizeof(TSesion) + 84, &siete, 2);
  ASSERT_TRUE(plat::EscribirArchivo(Ruta("b.dat"), b));
  ASSERT_EQ(Combinar(Ruta("a.dat"), Ruta("b.dat")), 1);
  const auto s = Fundir::SesionesDe("FIS", "2A", "P03");
  ASSERT_EQ(s.size(), 2u);
  for (int32_t x : s) EXPECT_EQ(Sesiones[x].NCon, NINGUNO);
}

// A stored matrix row is a run of its columns + 1 cells, the last run's
// extra cell being the matrix's spare one. With every column of the week in
// use, each run reaches one cell past the merged row: it is cut to its row,
// so nothing of it lands in the next row or in the spare cell (ASan watches
// the copy).
TEST_F(Fundir, AStoredMatrixRunPastItsRowIsCutToIt) {
  ASSERT_NO_FATAL_FAILURE(Escribir(Primera(), Ruta("a.dat")));
  Escuela conexion;
  conexion.lineas = {{"FIS", "2A", "P03", "B1", 1, {Slot(0, 0, 6)}},
                     {"QUI", "2B", "P04", "B2", 1, {Slot(0, 0, 6)}}};
  ASSERT_NO_FATAL_FAILURE(Construir(conexion));
  TConexion& cx = Conexiones[1];
  TCeldaConexion* celdas = MatrizDe(cx);
  ASSERT_NE(celdas, nullptr);
  const int32_t semana = 5 * 6;
  ASSERT_EQ(cx.Columnas, semana);
  ASSERT_EQ(cx.Filas, 2);
  // Every cell marked with its row and column, the spare cell too; a line in
  // the last column makes the writer store the whole week.
  for (int32_t f = 0; f <= cx.Filas; ++f)
    for (int32_t k = 0; k < semana; ++k) celdas[f * semana + k].Reservado = 1000 * (f + 1) + k;
  celdas[(cx.Filas + 1) * semana].Reservado = 9999;
  celdas[semana - 1].Linea = 0;
  ASSERT_TRUE(EscribirArchivoDatos(Ruta("b.dat")));
  {
    const std::string b = Leer(Ruta("b.dat"));
    ImagenComprobada img;
    ASSERT_TRUE(ComprobarImagenArchivoDatos(b, img));
    TConexion guardada;
    std::memcpy(&guardada, b.data() + img.conexiones + sizeof(TConexion), sizeof guardada);
    ASSERT_EQ(guardada.Columnas, semana);  // runs of semana + 1 cells
    TCeldaConexion extra;  // the last run's extra cell as stored
    std::memcpy(&extra, b.data() + img.matrices + (3 * (semana + 1) - 1) * sizeof extra,
                sizeof extra);
    ASSERT_EQ(extra.Reservado, 9999);
  }

  // Both files from the first hour: the merged row is the same week. The
  // merging loader after the merge's reset, as the merge calls it: the
  // matrix as it was copied, before the names' resolution lays the
  // connections out again.
  ASSERT_TRUE(Cabeceras(Ruta("a.dat"), Ruta("b.dat"), 1, 1));
  TArchivoFundir archivos[2];
  for (int k = 0; k < 2; ++k)
    ASSERT_TRUE(PrepararArchivoFundir(Ruta(k ? "b.dat" : "a.dat").string(), k + 1, archivos[k]));
  InicializarDatos();
  InicializarSolucion(1);
  MediasHoras = 0;
  NumDias = 1;
  e_.VaciarMapas();
  for (int k = 0; k < 2; ++k) ASSERT_EQ(CargaHorarioFundir(archivos[k], k + 1, e_), 1);
  ASSERT_EQ(NumDias * NumHoras, semana);
  EXPECT_EQ(MediasHoras, 0);
  const int32_t n = e_.MapaConexiones[1][1];
  ASSERT_GE(n, 1);
  const TConexion& m = Conexiones[n];
  ASSERT_NE(MatrizDe(Conexiones[n]), nullptr);
  EXPECT_EQ(m.Filas, 2);
  ASSERT_EQ(m.Columnas, semana);
  const TCeldaConexion* fundida = MatrizDe(Conexiones[n]);
  for (int32_t f = 0; f <= m.Filas; ++f)
    for (int32_t k = 0; k < semana; ++k)
      EXPECT_EQ(fundida[f * semana + k].Reservado, 1000 * (f + 1) + k) << f << " " << k;
  EXPECT_EQ(fundida[(m.Filas + 1) * semana].Reservado, -1);  // the spare cell untouched

  // The whole merge of the same files stands.
  ASSERT_EQ(Combinar(Ruta("a.dat"), Ruta("b.dat"), 1, 1), 1);
  EXPECT_EQ(Choques(), "");
  EXPECT_EQ(Fundir::SesionesDe("FIS", "2A", "P03").size(), 1u);
}

// ---------------------------------------------------------------- refusals keep the model

class Rechazos : public Fundir {
 protected:
  // The timetable open before the merge, as a file image.
  void Abierto() {
    Escuela e;
    e.dias = 6;
    e.horas = 7;
    e.lineas = {{"ZZZ", "9Z", "PZ", "AZ", NINGUNO, {Slot(5, 6, 7)}}};
    ASSERT_NO_FATAL_FAILURE(Construir(e));
    antes_ = ImagenArchivoDatos();
  }
  // A refused merge: the message, no reset and the open timetable whole.
  void Rechazado(const fs::path& a, const fs::path& b, const std::string& mensaje) {
    bool reiniciado = false;
    ui_.mensajes.clear();
    EXPECT_EQ(Combinar(a, b, 0, 0, [&reiniciado] { reiniciado = true; }), 0);
    EXPECT_FALSE(reiniciado);
    ASSERT_FALSE(ui_.mensajes.empty());
    EXPECT_NE(ui_.mensajes.back().texto.find(mensaje), std::string::npos)
        << ui_.mensajes.back().texto;
    EXPECT_EQ(ImagenArchivoDatos(), antes_);
  }
  std::string antes_;
};

TEST_F(Rechazos, AFirstFileWithoutSessionsIsIncompatible) {
  Escuela vacia;
  ASSERT_NO_FATAL_FAILURE(Escribir(vacia, Ruta("a.dat")));
  ASSERT_NO_FATAL_FAILURE(Escribir(Segunda(), Ruta("b.dat")));
  ASSERT_NO_FATAL_FAILURE(Abierto());
  Rechazado(Ruta("a.dat"), Ruta("b.dat"), "Archivo incompatible.");
}

TEST_F(Rechazos, VersionsBeforeTPassTheHeaderButAreNotMerged) {
  ASSERT_NO_FATAL_FAILURE(Escribir(Primera(), Ruta("a.dat")));
  ASSERT_NO_FATAL_FAILURE(Escribir(Segunda(), Ruta("b.dat")));
  std::string b = Leer(Ruta("b.dat"));
  for (char v : {'H', 'I', 'S'}) {
    SCOPED_TRACE(std::string(1, v));
    b[8] = v;
    ASSERT_TRUE(plat::EscribirArchivo(Ruta("b.dat"), b));
    TEstadoFundir e;
    ui_.mensajes.clear();
    EXPECT_EQ(LeeCabeceraHorario(Ruta("b.dat").string(), e), v > 'H' ? 1 : 0);
    if (v > 'H') {
      EXPECT_EQ(e.HorasLeidas, 6);
    }
    ASSERT_NO_FATAL_FAILURE(Abierto());
    Rechazado(Ruta("a.dat"), Ruta("b.dat"), "Archivo incompatible.");
  }
}

TEST_F(Rechazos, ADamagedSecondFileIsRefusedWithItsReason) {
  ASSERT_NO_FATAL_FAILURE(Escribir(Primera(), Ruta("a.dat")));
  ASSERT_NO_FATAL_FAILURE(Escribir(Segunda(), Ruta("b.dat")));
  const std::string b = Leer(Ruta("b.dat"));
  // Cut inside the sessions.
  ASSERT_TRUE(plat::EscribirArchivo(Ruta("corto.dat"), b.substr(0, b.size() - 1500)));
  ASSERT_NO_FATAL_FAILURE(Abierto());
  Rechazado(Ruta("a.dat"), Ruta("corto.dat"), "dañado o incompleto");
  EXPECT_NE(ui_.mensajes.back().texto.find("corto.dat"), std::string::npos);
}

TEST_F(Rechazos, AConnectionNumberOutsideItsRangeIsDamage) {
  ASSERT_NO_FATAL_FAILURE(Escribir(Primera(), Ruta("a.dat")));
  ASSERT_NO_FATAL_FAILURE(Escribir(Segunda(), Ruta("b.dat")));
  std::string b = Leer(Ruta("b.dat"));
  ImagenComprobada img;
  ASSERT_TRUE(ComprobarImagenArchivoDatos(b, img));
  for (int16_t malo : {int16_t{0}, int16_t{1000}, int16_t{-1}, int16_t{29998}}) {
    SCOPED_TRACE(malo);
    std::string x = b;
    std::memcpy(x.data() + img.lineas + 532 + 162, &malo, 2);  // NCON of the second line
    ASSERT_TRUE(plat::EscribirArchivo(Ruta("c.dat"), x));
    ASSERT_NO_FATAL_FAILURE(Abierto());
    Rechazado(Ruta("a.dat"), Ruta("c.dat"), "conexión fuera de 1 a 999");
  }
}

TEST_F(Rechazos, FilesThatDoNotFitTogetherAreRefusedBeforeAnything) {
  // 600 teachers in each file: each fits alone, not both.
  Escuela grande = Primera();
  for (int i = 0; i < 600; ++i)
    grande.lineas.push_back({"MAT", "1A", "T" + std::to_string(i), "A1", NINGUNO, {}, 1});
  ASSERT_NO_FATAL_FAILURE(Escribir(grande, Ruta("a.dat")));
  for (auto& l : grande.lineas) l.prof = "U" + l.prof;
  ASSERT_NO_FATAL_FAILURE(Escribir(grande, Ruta("b.dat")));
  ASSERT_NO_FATAL_FAILURE(Abierto());
  Rechazado(Ruta("a.dat"), Ruta("b.dat"), "Este archivo no cabe en la memoria.");
}

// Every count is checked before anything is merged: each file fits alone,
// the two together do not.
struct Capacidad {
  const char* nombre;
  std::function<void()> llenar;  // adds records to the school before it is written
};

class Capacidades : public Rechazos, public ::testing::WithParamInterface<Capacidad> {};

TEST_P(Capacidades, TwoFilesThatDoNotFitTogetherAreRefused) {
  const Capacidad& c = GetParam();
  Escuela e = Primera();
  ASSERT_NO_FATAL_FAILURE(Construir(e));
  c.llenar();
  ASSERT_TRUE(EscribirArchivoDatos(Ruta("a.dat")));
  ASSERT_TRUE(EscribirArchivoDatos(Ruta("b.dat")));
  ASSERT_NO_FATAL_FAILURE(Abierto());
  Rechazado(Ruta("a.dat"), Ruta("b.dat"), "Este archivo no cabe en la memoria.");
}

// `n` records of `arr` from `desde`, each its own id and abbreviation.
template <class T, class F>
void Llenar(T* arr, int32_t& num, int32_t n, F&& poner) {
  for (int32_t i = num; i < num + n; ++i) {
    std::memset(&arr[i], 0, sizeof arr[i]);
    arr[i].Id = i;
    poner(arr[i], i);
  }
  num += n;
}

const Capacidad kCapacidades[] = {
    {"Names", [] { Llenar(NomAsig, NumNomAsig, 2000, [](TNomAsig& r, int i) {
                     plat::CopiarCampo(r.Abrev, "N" + std::to_string(i)); }); }},
    {"Groups", [] { Llenar(Grupos, NumGrupos, 500, [](TEntidad& r, int i) {
                      plat::CopiarCampo(r.Abrev, "G" + std::to_string(i));
                      std::memset(r.Marcas, '.', sizeof r.Marcas); }); }},
    {"Classrooms", [] { Llenar(Aulas, NumAulas, 500, [](TEntidad& r, int i) {
                          plat::CopiarCampo(r.Abrev, "A" + std::to_string(i));
                          std::memset(r.Marcas, '.', sizeof r.Marcas); }); }},
    {"Lines", [] {
       for (int i = 0; i < 5000; ++i)
         escuela::Linea("MAT", "1A", "P01", {"A1"}, "", "");
     }},
    {"TeacherAssignments", [] { Llenar(FilasAsigProf, NumAsigProf, 501, [](TAsigProf& r, int i) {
                                  plat::CopiarCampo(r.Asig, "MAT");
                                  plat::CopiarCampo(r.Curso, std::to_string(i % 1000));
                                  r.IdAsig = 0;
                                  for (int32_t& p : r.IdProf) p = NINGUNO; }); }},
    {"DepartmentRows", [] { Llenar(LineasDepart, NumLineasDepart, 501, [](TLineaDepart& r, int i) {
                              plat::CopiarCampo(r.Depart, "D");
                              plat::CopiarCampo(r.Asig, "MAT");
                              plat::CopiarCampo(r.Curso, std::to_string(i % 1000));
                              r.IdAsig = 0;
                              for (int32_t& p : r.IdProf) p = NINGUNO; }); }},
    {"ConcertTypes", [] { Llenar(Conciertos, NumConciertos, 51, [](TConcierto& r, int i) {
                            plat::CopiarCampo(r.CodConc, "C" + std::to_string(i)); }); }},
    {"Sessions", [] {
       // Placeholders in rings of their own, up to 10,001 records.
       for (int32_t i = UltimaSesion + 1; i <= 10000; ++i) {
         Sesiones[i] = Sesiones[UltimaSesion];
         Sesiones[i].Linea = NINGUNO;
         Sesiones[i].Siguiente = i;
         Sesiones[i].Posicion = -1;
       }
       UltimaSesion = 10000;
     }},
    {"FreeTexts", [] {
       for (int i = 0; i < 1501; ++i) {
         VaciarTextoLibre(TextosLibres[i]);
         TextosLibres[i].Posicion = static_cast<int16_t>(i % 60);
         plat::CopiarCampo(TextosLibres[i].Lineas[0], "T");
       }
       NumTextosLibres = 1501;
     }},
    {"ConnectionNumbers", [] {
       for (int i = 0; i < 500; ++i)
         escuela::Linea("MAT", "1A", "P01", {"A1"}, "", "", static_cast<int16_t>(i + 1));
     }},
};

INSTANTIATE_TEST_SUITE_P(Fundir, Capacidades, ::testing::ValuesIn(kCapacidades),
                         [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(Rechazos, MissingFilesShowTheirPathsAndTheHeaderChecksBoth) {
  ASSERT_NO_FATAL_FAILURE(Abierto());
  TEstadoFundir e;
  EXPECT_EQ(LeeCabeceraHorario("", e), 0);
  EXPECT_EQ(LeeCabeceraHorario(Ruta("no.dat").string(), e), 0);
  ASSERT_EQ(ui_.mensajes.size(), 2u);
  EXPECT_EQ(ui_.mensajes[0].texto, "Imposible abrir archivo. ()");
  EXPECT_EQ(ui_.mensajes[1].texto,
            "Imposible abrir archivo. (" + Ruta("no.dat").string() + ")");
  // A header word longer than its field is no timetable file.
  ASSERT_TRUE(plat::EscribirArchivo(Ruta("largo.dat"), "TALVEX-VV" + std::string(40, 'X') +
                                                           " 5 6 0 0 0 0 0 0 0 0"));
  EXPECT_EQ(LeeCabeceraHorario(Ruta("largo.dat").string(), e), 0);
  EXPECT_EQ(ui_.mensajes.back().texto, "Archivo incompatible. (" + Ruta("largo.dat").string() + ")");
  EXPECT_EQ(ImagenArchivoDatos(), antes_);
}

// ---------------------------------------------------------------- the wizard's arithmetic

TEST(HorarioCombinado, FirstHoursAndTheMergedDay) {
  plat::UiDePrueba ui;
  struct {
    int32_t h1, h2, c1, c2;
    int32_t comienzo;
    int64_t fin;
    int32_t horas;
    // The hours both files take (0: none), which the wizard asks about.
    int32_t solapeDesde, solapeHasta;
  } casos[] = {
      {6, 6, 0, 0, 1, 12, 12, 0, 0},   // defaults: 1 and 7
      {6, 5, 0, 0, 1, 11, 11, 0, 0},
      {6, 4, 1, 1, 1, 6, 6, 1, 4},     // overlapping: as long as the longer
      {15, 10, 0, 0, 1, 25, 20, 0, 0},
      {6, 6, 3, 2, 2, 8, 8, 3, 7},
      {6, 6, 7, 1, 1, 12, 12, 0, 0},   // the second first, one after the other
      {6, 6, 1, 6, 1, 11, 11, 6, 6},   // one hour in common
      {20, 6, 1, 18, 1, 23, 20, 18, 20},  // in common up to the day's last hour
      {15, 10, 1, 21, 1, 30, 20, 0, 0},   // the second beyond the day
      {6, 6, 2147483647, 1, 1, 2147483652, 20, 0, 0},  // no overflow
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.c1) + " " + std::to_string(c.c2));
    TEstadoFundir e;
    e.HorasHorario1 = c.h1;
    e.HorasHorario2 = c.h2;
    e.HorariosLeidos = 2;
    ComienzosPorDefecto(e);
    if (c.c1) e.ComienzoHorario1 = c.c1;
    if (c.c2) e.ComienzoHorario2 = c.c2;
    CalcularHorarioCombinado(e);
    EXPECT_EQ(e.ComienzoCombinado, c.comienzo);
    EXPECT_EQ(e.FinCombinado, c.fin);
    EXPECT_EQ(HorasFundidas(e), c.horas);
    int32_t desde = 0, hasta = 0;
    EXPECT_EQ(HorasSolapadasFundir(e, desde, hasta), c.solapeDesde > 0);
    const std::string aviso = TextoSolapeFundir(e);
    if (c.solapeDesde > 0) {
      EXPECT_EQ(desde, c.solapeDesde);
      EXPECT_EQ(hasta, c.solapeHasta);
      EXPECT_NE(aviso.find("(de la " + std::to_string(desde) + " a la " + std::to_string(hasta) + ")"),
                std::string::npos)
          << aviso;
    } else {
      EXPECT_EQ(aviso, "");
    }
  }
}

// The lessons the files had placed and the merge could not place again are
// named once each, by their first unit: those of the first file that meet
// one of the second in a group or a teacher in shared hours (a two-hour
// lesson once), and one that falls past the day's last hour; none when the
// hours do not meet.
TEST_F(Fundir, TheLessonsTheMergeTakesOutAreNamedOnceEach) {
  Escuela a, b;
  a.lineas = {{"MAT", "1A", "P01", "A1", NINGUNO, {Slot(0, 0, 6), Slot(1, 2, 6)}},
              {"LEN", "1A", "P02", "A2", NINGUNO, {Slot(0, 1, 6)}},
              {"DIB", "1A", "P04", "A3", NINGUNO, {Slot(2, 0, 6)}, 1, "2", "2"}};
  b.lineas = {{"FIS", "1A", "P03", "B1", NINGUNO, {Slot(0, 0, 6), Slot(1, 1, 6)}},
              {"QUI", "2A", "P02", "B1", NINGUNO, {Slot(0, 1, 6)}},
              {"PLA", "1A", "P05", "B2", NINGUNO, {Slot(2, 1, 6)}, 1, "2", "2"},
              {"HIS", "2A", "P06", "B3", NINGUNO, {Slot(3, 5, 6)}}};
  ASSERT_NO_FATAL_FAILURE(Escribir(a, Ruta("a.dat")));
  ASSERT_NO_FATAL_FAILURE(Escribir(b, Ruta("b.dat")));
  const struct {
    const char* nombre;
    int32_t comienzo2;
    std::vector<std::string> quitadas;
  } casos[] = {
      {"the second after the first", 0, {}},
      {"both from the first hour", 1, {"DIB 1A", "LEN 1A", "MAT 1A"}},
      {"the second from hour 17: its sixth hour past the twentieth", 17, {"HIS 2A"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    ASSERT_EQ(Combinar(Ruta("a.dat"), Ruta("b.dat"), 0, c.comienzo2), 1);
    std::vector<std::string> nombres;
    for (int32_t s : cifras_.quitadas) {
      ASSERT_GE(s, 0);
      ASSERT_LE(s, UltimaSesion);
      EXPECT_LT(Sesiones[s].Posicion, 0);
      EXPECT_EQ(Sesiones[s].PosicionLeccion, 0);
      const TLineaAsig& l = LineasAsig[Sesiones[s].Linea];
      nombres.push_back(std::string(plat::TextoCampo(l.Asig)) + " " + std::string(plat::TextoCampo(l.Grup)));
    }
    std::sort(nombres.begin(), nombres.end());
    EXPECT_EQ(nombres, c.quitadas);
    EXPECT_EQ(SesionesQuitadasFundir, cifras_.quitadas);
    EXPECT_EQ(Choques(), "");
  }
}

// The solved sample school merged with itself, the second after the first:
// every session placed again, the shared classrooms holding two groups in
// the second file's hours as in the first's.
TEST_F(Fundir, TheSolvedSampleMergedWithItselfPlacesEverySession) {
  const fs::path ejemplo = MORBELAN_EJEMPLO_RESUELTO;
  ASSERT_EQ(Combinar(ejemplo, ejemplo), 1);
  for (const auto& m : ui_.mensajes) ADD_FAILURE() << m.texto;
  EXPECT_EQ(NumHoras, 12);
  EXPECT_EQ(NumLineas, 600);
  EXPECT_EQ(cifras_.sesiones, 1500);
  EXPECT_EQ(cifras_.colocadas, 1500);
  EXPECT_EQ(cifras_.sinColocar, 0);
  // Each level's connection of the second copy has a number of its own.
  EXPECT_EQ(cifras_.conexionesRenumeradas, 5);
  EXPECT_EQ(Choques(), "");
  ASSERT_TRUE(EscribirArchivoDatos(Ruta("c.dat")));
  const std::string escrito = Leer(Ruta("c.dat"));
  ASSERT_TRUE(CargarArchivoDatos(Ruta("c.dat")));
  EXPECT_EQ(ImagenArchivoDatos(), escrito);
}

// The same school merged with itself into the same hours: every line is
// held once with its own lessons, all where they were.
TEST_F(Fundir, TheSolvedSampleMergedWithItselfIntoTheSameHoursIsTheSameSchool) {
  const fs::path ejemplo = MORBELAN_EJEMPLO_RESUELTO;
  ASSERT_TRUE(CargarArchivoDatos(ejemplo));
  const int32_t lineas = NumLineas, sesiones = UltimaSesion + 1;
  ASSERT_EQ(Combinar(ejemplo, ejemplo, 1, 1), 1);
  for (const auto& m : ui_.mensajes) ADD_FAILURE() << m.texto;
  EXPECT_EQ(NumHoras, 6);
  EXPECT_EQ(NumLineas, lineas);
  EXPECT_EQ(cifras_.sesiones, sesiones);
  EXPECT_EQ(cifras_.colocadas, sesiones);
  EXPECT_EQ(cifras_.sinColocar, 0);
  EXPECT_EQ(Choques(), "");
  EXPECT_EQ(HorasYCifras(), "");
  EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
}

// ---------------------------------------------------------------- the merged day's clock

// A day of `horas` hours from `inicio` (minutes), each `largo` minutes, in
// both frameworks (the second ten minutes later), into the settings.
void Dia(int32_t inicio, int32_t largo, int horas) {
  char b[16];
  for (int f = 0; f < NumMarcos; ++f)
    for (int h = 0; h < horas; ++h) {
      const int32_t x = inicio + 10 * f + h * largo;
      TFranjaMarco& fr = FranjasMarco[f][2 * h];
      std::snprintf(b, sizeof b, "%02d:%02d", x / 60, x % 60);
      plat::CopiarCampo(fr.Inicio, b);
      fr.LongInicio = static_cast<uint8_t>(std::strlen(b));
      std::snprintf(b, sizeof b, "%d", largo);
      plat::CopiarCampo(fr.Duracion, b);
      fr.LongDuracion = static_cast<uint8_t>(std::strlen(b));
      fr.InicioMin = x;
      fr.DuracionMin = largo;
    }
}

// The start of hour h (from 0) of framework f, as the week in force holds it.
std::string Comienzo(int f, int h) { return std::string(plat::TextoCampo(FranjasMarco[f][2 * h].Inicio)); }
std::string Hora(int32_t m) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d:%02d", m / 60, m % 60);
  return b;
}

// Each file's hours keep the clock of its own settings file, not the
// timetable's open before; hours of the second whose own times would
// overlap the first's follow them (or precede them), their own spacing
// kept, and the summary says so; a file without settings continues the
// day. The settings are the first file's, and are what is saved.
TEST_F(Fundir, EachFilesHoursKeepTheirOwnClock) {
  const struct {
    const char* caso;
    int32_t comienzo1, comienzo2;
    int32_t inicio2, largo2;  // the second file's day; largo2 0: no settings file
    std::vector<std::string> esperado;  // framework 0, merged hours 1..12
    int32_t movidas, sinReloj;
  } casos[] = {
      {"after the first, its own afternoon", 0, 0, 15 * 60, 60,
       {"08:00", "08:55", "09:50", "10:45", "11:40", "12:35", "15:00", "16:00", "17:00", "18:00", "19:00",
        "20:00"},
       0, 0},
      {"after the first, the same morning", 0, 0, 8 * 60, 50,
       {"08:00", "08:55", "09:50", "10:45", "11:40", "12:35", "13:30", "14:20", "15:10", "16:00", "16:50",
        "17:40"},
       6, 0},
      {"before the first, the same morning", 7, 1, 8 * 60, 50,
       {"03:00", "03:50", "04:40", "05:30", "06:20", "07:10", "08:00", "08:55", "09:50", "10:45", "11:40",
        "12:35"},
       6, 0},
      {"after the first, without settings", 0, 0, 0, 0,
       {"08:00", "08:55", "09:50", "10:45", "11:40", "12:35", "13:30", "14:25", "15:20", "16:15", "17:10",
        "18:05"},
       0, 6},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    ui_.mensajes.clear();
    TempDir d;
    Escribir(Primera(), d / "a.dat");
    Escribir(Segunda(), d / "b.dat");
    ConfiguracionPorDefecto(CONFIG_GLOBAL);
    NumHoras = 6;
    plat::CopiarCampo(PalabrasImpresion[0], "DOCENTE");
    Dia(8 * 60, 55, 6);
    ASSERT_TRUE(plat::EscribirArchivo(d / "a.CFG", ImagenConfiguracion(CONFIG_DATOS)));
    if (c.largo2 > 0) {
      ConfiguracionPorDefecto(CONFIG_GLOBAL);
      NumHoras = 6;
      Dia(c.inicio2, c.largo2, 6);
      ASSERT_TRUE(plat::EscribirArchivo(d / "b.CFG", ImagenConfiguracion(CONFIG_DATOS)));
    }
    // The timetable open before: hours of 60 minutes, words of its own.
    ConfiguracionPorDefecto(CONFIG_GLOBAL);
    NumHoras = 6;
    Dia(8 * 60, 60, 6);
    plat::CopiarCampo(PalabrasImpresion[0], "ANTERIOR");

    ASSERT_EQ(Combinar(d / "a.dat", d / "b.dat", c.comienzo1, c.comienzo2), 1);
    for (const auto& m : ui_.mensajes) ADD_FAILURE() << m.texto;
    ASSERT_EQ(NumHoras, 12);
    std::vector<std::string> dia;
    for (int h = 0; h < 12; ++h) dia.push_back(Comienzo(0, h));
    EXPECT_EQ(dia, c.esperado);
    // The second framework is laid the same way, ten minutes later.
    for (int h = 0; h < 12; ++h) {
      const int32_t m = (std::stoi(c.esperado[h].substr(0, 2)) * 60 + std::stoi(c.esperado[h].substr(3))) + 10;
      EXPECT_EQ(Comienzo(1, h), Hora(m)) << h;
    }
    // No hour overlaps the next, and each is labelled by its place.
    for (int h = 0; h + 1 < 12; ++h)
      EXPECT_LE(FranjasMarco[0][2 * h].InicioMin + FranjasMarco[0][2 * h].DuracionMin,
                FranjasMarco[0][2 * h + 2].InicioMin)
          << h;
    EXPECT_STREQ(FranjasMarco[0][2 * 8].Etiqueta, "9");
    EXPECT_EQ(cifras_.horasMovidas, c.movidas);
    EXPECT_EQ(cifras_.horasSinReloj, c.sinReloj);
    const std::string aviso = TextoRelojFundido(RelojFundido);
    EXPECT_EQ(aviso.empty(), c.movidas == 0 && c.sinReloj == 0) << aviso;
    if (c.movidas > 0) {
      EXPECT_NE(aviso.find("6 horas del segundo horario"), std::string::npos) << aviso;
    }
    // The settings are the first file's, and saved as they are now.
    EXPECT_STREQ(PalabrasImpresion[0], "DOCENTE");
    ASSERT_TRUE(SalvarConfiguracion(CONFIG_DATOS, d / "c.CFG"));
    TPeriodosHorario guardados = LeerPeriodosDeHorario((d / "c.dat").string());
    ASSERT_TRUE(guardados.leidos);
    for (int h = 0; h < 12; ++h) EXPECT_STREQ(guardados.franjas[0][2 * h].Inicio, c.esperado[h].c_str()) << h;
    EXPECT_EQ(Choques(), "");
  }
}

#ifdef MORBELAN_BENCH
// morbelan-bench fundir: one JSON line; a refusal on stderr, status 1 and
// no file written.
TEST_F(Fundir, BenchMergesTwoFilesAndRefusesAFirstFileWithoutSessions) {
  ASSERT_NO_FATAL_FAILURE(Escribir(Primera(), Ruta("a.dat")));
  ASSERT_NO_FATAL_FAILURE(Escribir(Segunda(), Ruta("b.dat")));
  const auto correr = [this](const std::string& a, const std::string& extra) {
    const std::string orden = std::string(MORBELAN_BENCH) + " fundir --in '" + a + "' --in2 '" +
                              Ruta("b.dat").string() + "' --out '" + Ruta("c.dat").string() +
                              "'" + extra + " >'" + Ruta("salida").string() + "' 2>'" +
                              Ruta("errores").string() + "'";
    const int estado = std::system(orden.c_str());
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
  };
  ASSERT_EQ(correr(Ruta("a.dat").string(), " --first-hours 1,7"), 0) << Leer(Ruta("errores"));
  const std::string json = Leer(Ruta("salida"));
  EXPECT_EQ(json.rfind("{\"lines\":4,\"sessions\":6,\"placed\":6,\"unplaced\":0,"
                       "\"connections_renumbered\":0,\"ms\":",
                       0),
            0u)
      << json;
  ImagenComprobada img;
  EXPECT_TRUE(ComprobarImagenArchivoDatos(Leer(Ruta("c.dat")), img));
  fs::remove(Ruta("c.dat"));

  Escuela vacia;
  ASSERT_NO_FATAL_FAILURE(Escribir(vacia, Ruta("vacio.dat")));
  EXPECT_EQ(correr(Ruta("vacio.dat").string(), ""), 1);
  EXPECT_EQ(Leer(Ruta("salida")), "");
  EXPECT_NE(Leer(Ruta("errores")).find("Archivo incompatible."), std::string::npos);
  EXPECT_FALSE(fs::exists(Ruta("c.dat")));
}
#endif
// A two-hour lesson of a file without half hours is two units an hour
// apart; merged with a file of half hours it keeps its two hours whole.
TEST_F(Fundir, AFileOfWholeHoursKeepsItsLessonsInAWeekOfHalfHours) {
  Escuela medias;
  medias.medias = 1;
  medias.lineas = {{"LAT", "1A", "P01", "A1", NINGUNO, {Slot(1, 1, 6)}, 0, "1\xBD", "1\xBD"}};
  ASSERT_NO_FATAL_FAILURE(Escribir(medias, Ruta("a.dat")));
  Escuela horas;
  horas.lineas = {{"HIS", "2A", "P02", "B1", NINGUNO, {Slot(0, 1, 6)}, 0, "2", "2"}};
  ASSERT_NO_FATAL_FAILURE(Escribir(horas, Ruta("b.dat")));
  ASSERT_EQ(Combinar(Ruta("a.dat"), Ruta("b.dat")), 1);
  EXPECT_EQ(MediasHoras, 1);
  const auto s = Fundir::SesionesDe("HIS", "2A", "P02");
  ASSERT_EQ(s.size(), 2u);
  std::vector<int32_t> pos{Sesiones[s[0]].Posicion, Sesiones[s[1]].Posicion};
  std::sort(pos.begin(), pos.end());
  // Day 0, hour 2 of the second file: hour 8 of the merged day.
  EXPECT_EQ(pos, (std::vector<int32_t>{14, 16}));
  const int32_t* g = Ocupacion(&Profes[BuscarEntidad(Profes, "P02", -1)]);
  for (int32_t p = 14; p < 18; ++p) EXPECT_NE(g[p], VACIO) << p;
  EXPECT_EQ(Choques(), "");
}

}  // namespace prueba_fundir
