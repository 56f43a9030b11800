// The sample school shipped in resources: readable by the program, what a
// real secondary school holds (names, departments, tutors, clock times from
// 08:00, the colours a user's new subjects get), its solved copy placed
// whole, and both written by the bench command from code.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "generator/Choques.h"
#include "generator/Modos.h"
#include "model/K.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "storage/Archivo.h"
#include "storage/Configuracion.h"
#include "tests/TempDir.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_ejemplo {

namespace fs = std::filesystem;

namespace {

const fs::path kEjemplo = MORBELAN_EJEMPLO;
const fs::path kResuelto =
    fs::path(MORBELAN_EJEMPLO).parent_path() / "instituto-ejemplo-resuelto.DAT";

std::string Texto(const char* campo, std::size_t ancho) {
  return plat::Win1252AUtf8(plat::TextoCampo(campo, ancho));
}
template <std::size_t N>
std::string Texto(const char (&campo)[N]) {
  return Texto(campo, N);
}

std::string Leer(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

class Ejemplo : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ReservarMemoria(), 1);
    InicializarSolucion(1);
  }
  void TearDown() override {
    LiberarMemoria();
    ConfiguracionPorDefecto(CONFIG_DATOS);
  }
  // The file and the settings file beside it, as opening it reads them.
  void Cargar(const fs::path& ruta) {
    const ResultadoArchivo r = CargarArchivoDatos(ruta);
    ASSERT_TRUE(r) << TextoFalloArchivo(r, ruta.string());
    ASSERT_EQ(LeerConfiguracion(CONFIG_DATOS, RutaConfiguracion(CONFIG_DATOS, {}, ruta.string())),
              LecturaConfig::Leida);
  }
  plat::UiDePrueba ui_;
};

}  // namespace

TEST_F(Ejemplo, TheSampleIsAMediumSecondarySchool) {
  Cargar(kEjemplo);
  EXPECT_EQ(NumGrupos, 25);
  EXPECT_EQ(NumProfes, 55);
  EXPECT_EQ(NumAulas, 35);
  EXPECT_EQ(NumDias, 5);
  EXPECT_EQ(NumHoras, 6);
  EXPECT_EQ(Cortes[0], 3);
  EXPECT_GT(NumLineas, 0);
}

TEST_F(Ejemplo, EveryNameIsFilledAsAUserWouldTypeIt) {
  Cargar(kEjemplo);
  std::set<std::string> nombres;
  for (int32_t i = 0; i < NumNomAsig; ++i) {
    const TNomAsig& a = NomAsig[i];
    EXPECT_FALSE(Texto(a.Nombre).empty()) << Texto(a.Abrev);
    // The values a new row of the subject-names table starts with.
    EXPECT_EQ(a.ColorFondo, ColorIndice(i + 1)) << Texto(a.Abrev);
    EXPECT_EQ(a.EstiloFondo, EstiloFondoNuevaAsig);
    EXPECT_EQ(a.ColorFuente, ColorFuenteNuevaAsig);
    nombres.insert(Texto(a.Nombre));
  }
  EXPECT_TRUE(nombres.count("Lengua Castellana y Literatura"));
  EXPECT_TRUE(nombres.count("Matemáticas"));
  std::set<std::string> profesores, tutores;
  for (int32_t p = 0; p < NumProfes; ++p) {
    const std::string nombre = Texto(Profes[p].Nombre);
    EXPECT_NE(nombre.find(", "), std::string::npos) << nombre;  // "Surnames, Name"
    EXPECT_FALSE(Texto(Profes[p].Depart).empty()) << nombre;
    profesores.insert(nombre);
  }
  EXPECT_EQ(profesores.size(), static_cast<std::size_t>(NumProfes));
  for (int32_t g = 0; g < NumGrupos; ++g) {
    const std::string tutor = Texto(Grupos[g].G.Tutor);
    EXPECT_GE(BuscarEntidad(Profes, tutor.c_str(), -1), 0) << tutor;
    tutores.insert(tutor);
    EXPECT_FALSE(Texto(Grupos[g].Descrip).empty());
  }
  EXPECT_EQ(tutores.size(), static_cast<std::size_t>(NumGrupos));  // one group each
  for (int32_t a = 0; a < NumAulas; ++a) EXPECT_FALSE(Texto(Aulas[a].Nombre).empty());
}

TEST_F(Ejemplo, PeriodsRunFrom0800WithABreakAfterTheThird) {
  Cargar(kEjemplo);
  const char* inicios[] = {"08:00", "08:55", "09:50", "11:15", "12:10", "13:05"};
  for (int h = 0; h < NumHoras; ++h) {
    const TFranjaMarco& f = FranjasMarco[0][2 * h];
    EXPECT_EQ(Texto(f.Inicio), inicios[h]) << h;
    EXPECT_EQ(f.DuracionMin, 55) << h;
  }
  EXPECT_EQ(FranjasMarco[0][6].InicioMin - (FranjasMarco[0][4].InicioMin + 55), 30);
}

TEST_F(Ejemplo, TheSolvedCopyHoldsTheSameSchoolWithEverySessionPlaced) {
  Cargar(kEjemplo);
  const int32_t lineas = NumLineas;
  const std::string primero = Texto(Profes[0].Nombre);
  Cargar(kResuelto);
  EXPECT_EQ(NumLineas, lineas);
  EXPECT_EQ(Texto(Profes[0].Nombre), primero);
  EXPECT_EQ(Texto(FranjasMarco[0][0].Inicio), "08:00");
  int32_t sesiones = 0;
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea >= 0 && Sesiones[s].Linea < MaxLineas) ++sesiones;
  EXPECT_EQ(sesiones, 750);
  EXPECT_EQ(SesionesSinColocar(), 0);
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
}

#ifdef MORBELAN_BENCH
// The shipped data is what the command writes today; the solved copy is
// the generator's, so only its soundness is checked.
TEST_F(Ejemplo, TheBenchCommandWritesBothFiles) {
  TempDir dir;
  const std::string orden = std::string(MORBELAN_BENCH) + " ejemplo --school medium --out '" +
                            (dir.ruta() / "e.DAT").string() + "' --solved '" +
                            (dir.ruta() / "r.DAT").string() + "' 2>'" +
                            (dir.ruta() / "errores").string() + "'";
  const int estado = std::system(orden.c_str());
  ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << Leer(dir.ruta() / "errores");
  EXPECT_TRUE(Leer(dir.ruta() / "e.DAT") == Leer(kEjemplo)) << "regenerate the sample";
  EXPECT_TRUE(Leer(dir.ruta() / "e.CFG") == Leer(fs::path(kEjemplo).replace_extension(".CFG")));
  EXPECT_TRUE(fs::exists(dir.ruta() / "r.CFG"));
  Cargar(dir.ruta() / "r.DAT");
  EXPECT_EQ(SesionesSinColocar(), 0);
  EXPECT_EQ(ComprobarSinChoques(), 0);
}
#endif

}  // namespace prueba_ejemplo
