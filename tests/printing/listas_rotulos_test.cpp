// What a full cell cannot show stays with its own timetable: the teachers'
// and groups' timetables of the sample school, of a school of crossing
// sub-groups and of the bench's large school (option teachers meeting up to
// twenty groups at once) printed one and two to a sheet on A4, Letter and
// Octavilla, each page read back by the check of tests/printing/revision:
// every line of the list of lessons left out of their cells stands under
// its own timetable, in its column, or under a heading that names it where
// the list goes on in the next column or page.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/Determinismo.h"
#include "generator/Anfitrion.h"
#include "generator/Modos.h"
#include "model/K.h"
#include "platform/qt/Informes.h"
#include "platform/ui/UiSinPantalla.h"
#include "platform/text/Texto.h"
#include "printing/Horario.h"
#include "printing/SelecImp.h"
#include "storage/Archivo.h"
#include "storage/Celda.h"
#include "storage/Configuracion.h"
#include "tests/NombresCasos.h"
#include "tests/TempDir.h"
#include "tests/printing/EntornoQt.h"
#include "tests/printing/revision/EscuelaAbierta.h"
#include "tests/printing/revision/InformesRevisados.h"

namespace prueba_listas_rotulos {

namespace fs = std::filesystem;
using revision::TCifras;

namespace {

enum class TEscuela { Ejemplo, Cruzado, Grande };
const char* const kEscuelas[] = {"ejemplo", "cruzado", "grande"};
const char* const kConstruir[] = {"", "cruzado30-8", "large"};

struct TCaso {
  TEscuela escuela;
  int columnas;
  const char* papel;  // the start of its row in the print set-up dialog
  bool listas;        // some cells hold more lessons than their lines
};

std::string Describir(const TCaso& c) {
  return std::string(kEscuelas[static_cast<int>(c.escuela)]) + " " + std::to_string(c.columnas) +
         " columnas " + c.papel;
}

void PrintTo(const TCaso& c, std::ostream* os) { *os << Describir(c); }

std::vector<TCaso> Casos() {
  std::vector<TCaso> r;
  for (TEscuela e : {TEscuela::Ejemplo, TEscuela::Cruzado, TEscuela::Grande})
    for (int columnas : {1, 2})
      for (const char* papel : {"A4 ", "Letter", "Octavilla"}) {
        // The large school's option and religion teachers meet up to
        // twenty groups at once, on every paper; the others fill their
        // cells on the smallest paper, one timetable to a sheet.
        const bool octavilla = std::strcmp(papel, "Octavilla") == 0;
        const bool listas = e == TEscuela::Grande ? !(octavilla && columnas == 2) : octavilla && columnas == 1;
        r.push_back({e, columnas, papel, listas});
      }
  return r;
}

int IndicePapel(const char* nombre) {
  for (int i = 0; i < NumTamPapel; ++i)
    if (std::strncmp(TamPapel[i].Nombre, nombre, std::strlen(nombre)) == 0) return i;
  return -1;
}

// The print set-up dialog: the paper's row, its measures upright, the
// columns.
void Papel(TModeloCelda& m, int indice, int columnas) {
  double ancho = 0, alto = 0;
  ASSERT_TRUE(MedidasPapel(indice, 0, ancho, alto));
  m.IndicePapel = indice;
  m.Orientacion = 0;
  m.AnchoPapel = static_cast<float>(ancho);
  m.AltoPapel = static_cast<float>(alto);
  m.Columnas = columnas;
}

// The schools' files, each made when a case first asks for it: the sample
// as shipped, with its settings file; the others built by the bench's
// builders and placed by a place-all run, written without a settings file
// (the crossing school: eight classes a course, 160 sub-groups, each class
// lesson a connection of four).
class Archivos {
 public:
  static fs::path De(TEscuela e) {
    static Archivos a;
    auto& r = a.rutas_[static_cast<int>(e)];
    if (r.empty()) r = e == TEscuela::Ejemplo ? a.Ejemplo() : a.Construir(kConstruir[static_cast<int>(e)]);
    return r;
  }

 private:
  fs::path Ejemplo() {
    const fs::path ejemplo = fs::path(MORBELAN_EJEMPLO).parent_path();
    const fs::path r = dir_ / "instituto-ejemplo-resuelto.DAT";
    fs::copy_file(ejemplo / "instituto-ejemplo-resuelto.DAT", r);
    fs::copy_file(ejemplo / "instituto-ejemplo-resuelto.CFG", dir_ / "instituto-ejemplo-resuelto.CFG");
    return r;
  }
  fs::path Construir(const char* nombre) {
    plat::UiDePrueba ui;
    ReiniciarGlobales();
    ReservarMemoria();
    InicializarSolucion(1);
    ConfiguracionPorDefecto(CONFIG_DATOS);
    const fs::path r = dir_ / (std::string(nombre) + ".DAT");
    if (ConstruirEscuela(nombre)) {
      TAnfitrionSinPantalla anfitrion;
      InstalarAnfitrion(&anfitrion);
      GenerarSinVentana("PonerTodas", 1);
      InstalarAnfitrion(nullptr);
      EscribirArchivoDatos(r);
    }
    LiberarMemoria();
    ReiniciarGlobales();
    return r;
  }
  TempDir dir_;
  fs::path rutas_[std::size(kEscuelas)];
};

// The school open for the cases that follow.
using Abierta = revision::TEscuelaAbierta<TEscuela, Archivos>;
using revision::Ejemplos;

[[maybe_unused]] auto* const entorno =
    ::testing::AddGlobalTestEnvironment(new escuela_impresion::EntornoQt("test_listas_rotulos"));
[[maybe_unused]] auto* const cierre = ::testing::AddGlobalTestEnvironment(new Abierta::Cierre);

class ListasSinSitio : public ::testing::TestWithParam<TCaso> {};

TEST_P(ListasSinSitio, EveryLessonLeftOutIsListedWithItsOwnTimetable) {
  const TCaso& caso = GetParam();
  std::string error;
  revision::TRevision* r = Abierta::De(caso.escuela, &error);
  ASSERT_NE(r, nullptr) << error;
  const int indice = IndicePapel(caso.papel);
  ASSERT_GE(indice, 0) << caso.papel;
  TCifras total;
  for (const char* informe : {"profesor", "grupo"}) {
    r->Ajustar(revision::TAjuste::Defecto);
    const int tipo = std::strcmp(informe, "profesor") == 0 ? HORARIO_PROF : HORARIO_GRUPO;
    Papel(*ModeloEnUso(tipo), indice, caso.columnas);
    const TCifras c = r->Revisar(informe, {}, {}, &error);
    ASSERT_EQ(error, "");
    // The figures of every case, for the record of a run: what is cut or
    // not found in its cell is counted here and checked where the cells
    // and headings are.
    std::printf("CIFRAS %s %s %s\n", Describir(caso).c_str(), informe, c.Json().c_str());
    EXPECT_GT(c.comparadas, 0) << informe;
    EXPECT_EQ(c.blancas, 0) << informe << " " << c.Json();
    EXPECT_EQ(c.listasLejos, 0) << informe << " " << c.Json() << Ejemplos(c);
    total += c;
  }
  r->Ajustar(revision::TAjuste::Defecto);
  // Where full cells are known to be, lessons were listed: the count above
  // is not of an empty list.
  if (caso.listas) {
    EXPECT_GT(total.listadas, 0) << total.Json();
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, ListasSinSitio, ::testing::ValuesIn(Casos()), prueba::Nombrar(Describir));

// The teachers' names of the open school, given back when the case ends.
class NombresGuardados {
 public:
  NombresGuardados() {
    for (int32_t e = 0; e < NumProfes; ++e) nombres_.emplace_back(plat::TextoCampo(Profes[e].Nombre));
  }
  ~NombresGuardados() {
    for (int32_t e = 0; e < NumProfes && e < static_cast<int32_t>(nombres_.size()); ++e)
      plat::CopiarCampo(Profes[e].Nombre, nombres_[static_cast<std::size_t>(e)]);
  }

 private:
  std::vector<std::string> nombres_;
};

// The subject timetable with a teacher's name of 53 characters with
// accents: the names are already at the smallest legible print, so the
// long one is cut and marked, and every lesson keeps its group and
// classroom whole.
TEST(TextosImpresos, TheSubjectTimetableKeepsEveryGroupAndRoomBehindALongName) {
  std::string error;
  revision::TRevision* r = Abierta::De(TEscuela::Ejemplo, &error);
  ASSERT_NE(r, nullptr) << error;
  r->Ajustar(revision::TAjuste::Defecto);
  NombresGuardados guardados;
  // The teacher of the first placed lesson of MAT.
  int32_t profe = -1;
  for (int32_t i = 0; i <= UltimaSesion && i < MaxSesiones && profe < 0; ++i) {
    const TSesion& s = Sesiones[i];
    if (s.Posicion >= 0 && s.Asig >= 0 && s.Asig < NumNomAsig &&
        std::string(plat::TextoCampo(NomAsig[s.Asig].Abrev)) == "MAT")
      profe = ProfesorSesion(&s);
  }
  ASSERT_GE(profe, 0);
  ASSERT_LT(profe, NumProfes);
  const std::string largo = "María de los Ángeles Fernández-Castañeda Núñez-Ibáñez";
  plat::CopiarCampo(Profes[profe].Nombre, plat::Utf8AWin1252(largo));
  const TCifras c = r->Revisar("asignatura", {}, {}, &error);
  ASSERT_EQ(error, "");
  std::printf("CIFRAS ejemplo asignatura nombre largo %s\n", c.Json().c_str());
  EXPECT_GT(c.comparadas, 0);
  // No entry loses its group and classroom, none leaves its cell or the page.
  EXPECT_EQ(c.faltan, 0) << c.Json() << Ejemplos(c);
  EXPECT_EQ(c.fueraCelda + c.fuera + c.ilegibles + c.blancas, 0) << c.Json() << Ejemplos(c);
  // The long name's lessons are cut, with the mark: each is counted.
  EXPECT_GT(c.cortadas, 0) << c.Json();
}

// A school whose teachers have codes and no names (imported data, data
// typed quickly): every row of the teachers' overview, printed and copied,
// is labelled by the teacher's code, and every lesson is found in its row.
TEST(TextosImpresos, AnOverviewOfTeachersWithoutNamesLabelsEachRowByItsCode) {
  std::string error;
  revision::TRevision* r = Abierta::De(TEscuela::Ejemplo, &error);
  ASSERT_NE(r, nullptr) << error;
  r->Ajustar(revision::TAjuste::Defecto);
  NombresGuardados guardados;
  for (int32_t e = 0; e < NumProfes; ++e) plat::CopiarCampo(Profes[e].Nombre, "");
  for (const char* informe : {"profesores", "copia-profesores"}) {
    SCOPED_TRACE(informe);
    const TCifras c = r->Revisar(informe, {}, {}, &error);
    ASSERT_EQ(error, "");
    std::printf("CIFRAS ejemplo sin nombres %s %s\n", informe, c.Json().c_str());
    EXPECT_GT(c.comparadas, 0);
    EXPECT_EQ(c.faltan, 0) << c.Json() << Ejemplos(c);
    EXPECT_TRUE(c.Limpias()) << c.Json() << Ejemplos(c);
  }
}

}  // namespace

}  // namespace prueba_listas_rotulos
