// What a full cell cannot show stays with its own timetable: the teachers'
// and groups' timetables of the sample school, of a school of crossing
// sub-groups and of the bench's large school (option teachers meeting up to
// twenty groups at once) printed one and two to a sheet on A4, Letter and
// Octavilla, each page read back by the check of tests/printing/revision:
// every line of the list of lessons left out of their cells stands in its
// own timetable's part of the sheet, under its grid or, where the list goes
// on past it, in a column or page of its own under a heading that names
// it; and, on a school whose names differ only at their end, every lesson
// is in its cell or its list, with its whole span, one to three timetables
// across, on small sheets and under the widest margins and largest fonts.

#include <gtest/gtest.h>

#include <algorithm>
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
#include "tests/printing/EscuelaColocada.h"
#include "tests/printing/revision/EscuelaAbierta.h"
#include "tests/printing/revision/InformesRevisados.h"

namespace prueba_listas_rotulos {

namespace fs = std::filesystem;
using revision::TCifras;

namespace {

enum class TEscuela { Ejemplo, Cruzado, Grande, Parecidos, Parecidos2 };
const char* const kEscuelas[] = {"ejemplo", "cruzado", "grande", "parecidos", "parecidos2"};
const char* const kConstruir[] = {"", "cruzado30-8", "large", "parecidos", "parecidos-2"};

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
        // The large school's religion and values teachers meet a level's
        // ten groups at once: more than a cell holds on every paper but A4
        // one timetable to a sheet. The others fill their cells on the
        // smallest paper, one timetable to a sheet.
        const bool octavilla = std::strcmp(papel, "Octavilla") == 0;
        const bool a4 = std::strcmp(papel, "A4 ") == 0;
        const bool listas = e == TEscuela::Grande ? !(a4 && columnas == 1) : octavilla && columnas == 1;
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
// as shipped, with its settings file; the crossing and large schools built
// by the bench's builders and placed by a place-all run, written without a
// settings file (the crossing school: eight classes a course, 160
// sub-groups, each class lesson a connection of four); the schools whose
// names differ only at their end (two seeds) with their settings file, as
// the bench writes them.
class Archivos {
 public:
  static fs::path De(TEscuela e) {
    static Archivos a;
    auto& r = a.rutas_[static_cast<int>(e)];
    const char* nombre = kConstruir[static_cast<int>(e)];
    if (r.empty())
      r = e == TEscuela::Ejemplo ? a.Ejemplo()
                                 : escuela_impresion::EscuelaColocada(a.dir_ / (std::string(nombre) + ".DAT"), nombre,
                                                                      e == TEscuela::Parecidos || e == TEscuela::Parecidos2);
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

// Sheets are cut and handed out: each person gets their whole timetable,
// grid and list, in their own part of the paper, and the list gives each
// lesson its whole span. On a school whose names differ only at their end
// (lessons of two hours, rooms two groups share, option sections of two
// groups) and on the others: two or three timetables across, the small
// sheet, the widest margins with the largest fonts, overviews of classrooms
// where two groups share a room. Every case failed before: lists beside
// another's timetable or on another sheet, two-hour lessons listed with
// their first hour, lessons of a room that starts a class beside one that
// goes on hidden by a merged cell, a list's last line a fraction below the
// printable area; and, in the check, a cell taking more than a quarter of
// the small sheet not read as one; a lesson kept in its cell cut until it
// read as another teacher's because its list line was wider than the
// column.
struct TCasoParte {
  TEscuela escuela;
  const char* informe;
  const char* disposicion;  // a layout of the table, or "defecto"
  bool listas;              // some lessons are listed
};

std::string DescribirParte(const TCasoParte& c) {
  return std::string(kEscuelas[static_cast<int>(c.escuela)]) + " " + c.informe + " " + c.disposicion;
}
void PrintTo(const TCasoParte& c, std::ostream* os) { *os << DescribirParte(c); }

std::vector<TCasoParte> CasosParte() {
  using E = TEscuela;
  return {
      {E::Parecidos, "profesor", "c2-a4-m2-l1", true},
      {E::Parecidos, "grupo", "c2-a4-m2-l1", false},
      {E::Parecidos, "aula", "c2-a4-m2-l1", false},
      {E::Parecidos, "profesor", "c1-octavilla-m2-l1", true},
      {E::Parecidos, "aula", "c1-octavilla-m2-l1", true},
      // The last line of a list at a page's foot a fraction below the
      // printable area: its band was shorter than its text.
      {E::Parecidos, "aula", "c2-octavilla-m2-l8", true},
      // Three across A4 print two across, their days whole: every lesson in
      // its cell.
      {E::Parecidos, "grupo", "c3-a4-m2-l1", false},
      {E::Parecidos, "grupo", "c1-a4-m1-l5-b40-f72", true},
      {E::Parecidos, "grupo", "c3-letter-m1-l8-b40-f8", true},
      {E::Parecidos, "aula", "c3-letter-m1-l8-b40-f8", false},
      {E::Parecidos, "aulas", "defecto", false},
      // Cell model 4 on the small sheet: a list line longer than its column
      // was cut ("Moreno Álvarez, Carm…") and its lesson counted nowhere.
      {E::Parecidos, "aula", "c1-octavilla-m4-l3", true},
      {E::Parecidos, "profesor", "c2-octavilla-m4-l5", true},
      {E::Parecidos2, "profesor", "c1-octavilla-m1-l3", true},
      {E::Parecidos2, "aula", "c2-letter-m2-l1", false},
      // Teachers sharing a long start ("García-Valdecasas Ruiz-Tagle ...")
      // in a room's narrow cell: the lesson whose list line is wider than
      // the column was kept in its cell cut to "García-Vald…", which reads
      // as three teachers; the list goes on over lines and takes it whole.
      {E::Parecidos2, "aula", "c1-octavilla-m4-l1", true},
      {E::Ejemplo, "aulas", "c1-octavilla-m4-l8", false},
      {E::Grande, "profesor", "c2-octavilla-m1-l3", true},
  };
}

// The case's report made under its layout and read back, the school left
// with its own layouts.
void RevisarParte(const TCasoParte& caso, TCifras& c) {
  std::string error;
  revision::TRevision* r = Abierta::De(caso.escuela, &error);
  ASSERT_NE(r, nullptr) << error;
  revision::TDisposicion d;
  if (std::string(caso.disposicion) == "defecto") {
    r->Ajustar(revision::TAjuste::Defecto);
  } else {
    ASSERT_TRUE(revision::DisposicionDeNombre(caso.disposicion, d)) << caso.disposicion;
    r->Ajustar(d);
  }
  c = r->Revisar(caso.informe, {}, {}, &error);
  r->Ajustar(revision::TAjuste::Defecto);
  ASSERT_EQ(error, "");
  std::printf("CIFRAS %s %s\n", DescribirParte(caso).c_str(), c.Json().c_str());
  EXPECT_GT(c.comparadas, 0);
}

class ListasEnSuParte : public ::testing::TestWithParam<TCasoParte> {};

TEST_P(ListasEnSuParte, EachTimetableIsWholeInItsPartOfTheSheet) {
  const TCasoParte& caso = GetParam();
  TCifras c;
  ASSERT_NO_FATAL_FAILURE(RevisarParte(caso, c));
  // Every lesson in its cell or its list, whole span, in its own part.
  EXPECT_EQ(c.faltan, 0) << c.Json() << Ejemplos(c);
  EXPECT_EQ(c.tramosCortos, 0) << c.Json() << Ejemplos(c);
  EXPECT_EQ(c.listasLejos, 0) << c.Json() << Ejemplos(c);
  EXPECT_EQ(c.fuera + c.fueraCelda + c.ilegibles + c.blancas, 0) << c.Json() << Ejemplos(c);
  // What a cell cuts still tells the names of its field apart.
  EXPECT_EQ(c.ambiguas, 0) << c.Json() << Ejemplos(c);
  if (caso.listas) {
    EXPECT_GT(c.listadas, 0) << c.Json();
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, ListasEnSuParte, ::testing::ValuesIn(CasosParte()),
                         prueba::Nombrar(DescribirParte));

// Every font of the model at the largest size the font box offers: each
// header field's height overlaps the next and the whole header read as one
// row, too wide even at the legible floor, so the course, the tutor and the
// date were cut ("Tutor: Sá…", "17/12/2026 08…"). The header is laid out
// again in the rows its fields' tops make, at the floor, packing a row's
// fields to the left and a name going on over lines where they still do
// not fit. The page reads whole, on paper and in the PDF: every heading,
// every lesson.
std::vector<TCasoParte> CasosFuenteMayor() {
  using E = TEscuela;
  return {
      {E::Parecidos, "grupo", "c1-octavilla-m2-l4-b0-f72", true},
      {E::Parecidos, "grupo", "c2-letter-m4-l4-b40-f72", true},
      {E::Parecidos, "grupo", "c2-a4-m2-l8-b0-f72", true},
      {E::Parecidos, "profesor", "c1-a4-m4-l2-b40-f72", true},
      {E::Parecidos, "profesor", "c2-letter-m2-l6-b0-f72", true},
      {E::Ejemplo, "grupo", "c3-letter-m4-l8-b40-f72", true},
      {E::Ejemplo, "grupo", "c1-octavilla-m2-l4-b0-f72", true},
      // The overview's cell texts filled their boxes edge to edge and the
      // PDF read two fields as one word ("MUS01MUSICA2").
      {E::Parecidos, "grupos", "c2-a3-m2-l3-b0-f72", false},
      // Three across Letter, the first column only a list: the check took
      // the header's zone of the next timetable as ending mid-column and
      // found its name and date missing where the page shows them.
      {E::Ejemplo, "profesor", "c3-letter-m2-l2-b0-f72", true},
      // Held before.
      {E::Ejemplo, "aula", "c1-a3-m1-l3-b0-f72", false},
  };
}

class CabecerasFuenteMayor : public ::testing::TestWithParam<TCasoParte> {};

TEST_P(CabecerasFuenteMayor, ThePageReadsWholeAtTheLargestFont) {
  const TCasoParte& caso = GetParam();
  TCifras c;
  ASSERT_NO_FATAL_FAILURE(RevisarParte(caso, c));
  EXPECT_EQ(c.cabecerasCortadas, 0) << c.Json() << Ejemplos(c);
  EXPECT_TRUE(c.Sanas()) << c.Json() << Ejemplos(c);
  if (caso.listas) {
    EXPECT_GT(c.listadas, 0) << c.Json();
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, CabecerasFuenteMayor, ::testing::ValuesIn(CasosFuenteMayor()),
                         prueba::Nombrar(DescribirParte));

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

// The bench's --examples: a report of hundreds of texts cut with their mark
// and a few faults found late names the faults first, kind by kind, and
// without the cut texts; a few of each kind, also when two reports' figures
// are added up.
TEST(EjemplosDeFallos, TheFaultsComeFirstAndTheCutTextsAreLeftOut) {
  TCifras a, b;
  for (int i = 0; i < 300; ++i) a.Anotar("cut", "cortado " + std::to_string(i));
  a.Anotar("ambiguous", "ambigua 1");
  b.Anotar("lists_away", "lejos 1");
  for (int i = 0; i < 9; ++i) b.Anotar("missing", "falta " + std::to_string(i));
  a += b;
  const std::vector<std::string> fallos = a.Ejemplos(false);
  ASSERT_FALSE(fallos.empty());
  EXPECT_EQ(fallos.front(), "missing: falta 0");
  EXPECT_EQ(std::count_if(fallos.begin(), fallos.end(), [](const std::string& e) { return e.rfind("missing: ", 0) == 0; }),
            4);
  for (const char* tipo : {"lists_away: lejos 1", "ambiguous: ambigua 1"})
    EXPECT_NE(std::find(fallos.begin(), fallos.end(), tipo), fallos.end()) << tipo;
  const auto lejos = std::find(fallos.begin(), fallos.end(), "lists_away: lejos 1");
  const auto ambigua = std::find(fallos.begin(), fallos.end(), "ambiguous: ambigua 1");
  EXPECT_LT(lejos, ambigua);
  for (const std::string& e : fallos) EXPECT_NE(e.rfind("cut: ", 0), 0u) << e;
  // With the cut texts: after every fault, a few of them.
  const std::vector<std::string> todos = a.Ejemplos();
  ASSERT_EQ(todos.size(), fallos.size() + 4);
  EXPECT_TRUE(std::equal(fallos.begin(), fallos.end(), todos.begin()));
  EXPECT_EQ(todos.back(), "cut: cortado 3");
  // Nothing found, nothing to say.
  EXPECT_TRUE(TCifras{}.Ejemplos().empty());
}

}  // namespace

}  // namespace prueba_listas_rotulos
