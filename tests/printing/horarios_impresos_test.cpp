// What is printed is the timetable: every report kind the print, PDF,
// clipboard and e-mail commands make (single timetables, overviews, the
// subject timetable, the placed sessions, the copies, the teachers' e-mail)
// of three schools (the solved sample with its settings file, a week of
// seven hours opened without its settings file, a half-hour week opened
// without its settings file) under four settings (as saved, cell model 2
// with five lines, the same in landscape, colour printing), each page read
// back lesson by lesson: every lesson of every timetable whole, in its own
// day and period, inside its cell and the printable area, and readable on
// what is under it. The Qt engine lays the pages out and measures the texts,
// as in the program.

#include <gtest/gtest.h>

#include <cstdio>
#include <tuple>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench/Determinismo.h"
#include "generator/Anfitrion.h"
#include "generator/Modos.h"
#include "model/K.h"
#include "platform/qt/Informes.h"
#include "platform/ui/UiSinPantalla.h"
#include "printing/SelecImp.h"
#include "printing/TextoCelda.h"
#include "storage/AjusteSemana.h"
#include "storage/Archivo.h"
#include "storage/Celda.h"
#include "storage/Configuracion.h"
#include "tests/NombresCasos.h"
#include "tests/TempDir.h"
#include "tests/printing/EntornoQt.h"
#include "tests/printing/EscuelaColocada.h"
#include "tests/printing/revision/EscuelaAbierta.h"
#include "tests/printing/revision/InformesRevisados.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_horarios_impresos {

namespace fs = std::filesystem;
using revision::TAjuste;
using revision::TCifras;

namespace {

enum class TEscuela { Ejemplo, Siete, Medias, Cruzado, Grande, MediasSemana, Largos };
const char* const kEscuelas[] = {"ejemplo", "siete", "medias", "cruzado", "grande", "medias-semana", "largos"};

struct TCaso {
  TEscuela escuela;
  std::string informe;
  TAjuste ajuste;
};

std::string Describir(const TCaso& c) {
  return std::string(kEscuelas[static_cast<int>(c.escuela)]) + " " + c.informe + " " +
         revision::NombreAjuste(c.ajuste);
}

void PrintTo(const TCaso& c, std::ostream* os) { *os << Describir(c); }

std::vector<TCaso> Casos() {
  std::vector<TCaso> r;
  for (TEscuela e : {TEscuela::Ejemplo, TEscuela::Siete, TEscuela::Medias})
    for (const std::string& a : revision::NombresAjustes()) {
      TAjuste ajuste;
      revision::AjusteDeNombre(a, ajuste);
      for (const std::string& i : revision::NombresInformes())
        if (revision::DependeDelAjuste(i, ajuste)) r.push_back({e, i, ajuste});
    }
  return r;
}

// The timetable files of the three schools, made once: the sample as it is
// shipped (with its settings file beside it); the two others built, placed
// by a place-all run and written without a settings file, as a file mailed
// alone or written by another tool.
class Archivos {
 public:
  static const fs::path& De(TEscuela e) {
    static Archivos a;
    return a.rutas_[static_cast<int>(e)];
  }

 private:
  Archivos() {
    const fs::path ejemplo = fs::path(MORBELAN_EJEMPLO).parent_path();
    rutas_[0] = dir_ / "instituto-ejemplo-resuelto.DAT";
    fs::copy_file(ejemplo / "instituto-ejemplo-resuelto.DAT", rutas_[0]);
    fs::copy_file(ejemplo / "instituto-ejemplo-resuelto.CFG", dir_ / "instituto-ejemplo-resuelto.CFG");
    rutas_[1] = Construir("siete");
    rutas_[2] = Construir("medias");
    // 160 sub-groups whose codes differ only late (4ESOC2, 4ESOD2), no
    // classrooms, teachers with codes and no names.
    rutas_[3] = Construir("cruzado30-8");
    // Half hours, and option teachers with twenty lessons at once: cells
    // whose lines are squeezed closer than the model's line height.
    rutas_[4] = Construir("large");
    // Half hours with the clock times and models fitted to its week, saved
    // beside it as a new school is: subjects' and teachers' codes side by
    // side, cut in narrow cells.
    rutas_[5] = Construir("medias", true);
    // The sample with every name as long as its field takes (80
    // characters), the names of a field sharing their start and telling
    // each other apart only at their end.
    rutas_[6] = Largos(ejemplo);
  }
  fs::path Largos(const fs::path& ejemplo) {
    const fs::path r = dir_ / "largos.DAT";
    TempDir programa;
    revision::TRevision x(programa.ruta(), plat::InstalarInformesQt());
    std::string error;
    if (!x.Abrir(rutas_[0], &error)) {
      ADD_FAILURE() << error;
      return r;
    }
    auto alargar = [](char (&campo)[81], const char* comienzo) {
      const std::string fin(plat::TextoCampo(campo));
      if (fin.empty()) return;
      std::string t = plat::Utf8AWin1252(comienzo);
      while (t.size() + fin.size() < 80) t += t;
      t = t.substr(0, 80 - std::min<std::size_t>(fin.size(), 80)) + fin;
      plat::CopiarCampo(campo, t);
    };
    for (int32_t a = 0; a < NumNomAsig; ++a) alargar(NomAsig[a].Nombre, "Materia común de la etapa con su nombre largo ");
    for (int32_t p = 0; p < NumProfes; ++p) {
      alargar(Profes[p].Nombre, "Fernández de Castro y Rodríguez-Villalobos ");
      alargar(Profes[p].Depart, "Departamento didáctico de ");
    }
    for (int32_t g = 0; g < NumGrupos; ++g) alargar(Grupos[g].Descrip, "Grupo de la enseñanza obligatoria ");
    for (int32_t a = 0; a < NumAulas; ++a) alargar(Aulas[a].Nombre, "Aula del edificio principal, planta ");
    EXPECT_TRUE(EscribirArchivoDatos(r, &error)) << error;
    fs::copy_file(ejemplo / "instituto-ejemplo-resuelto.CFG", dir_ / "largos.CFG");
    return r;
  }
  fs::path Construir(const char* nombre, bool semana = false) {
    return escuela_impresion::EscuelaColocada(dir_ / (std::string(nombre) + (semana ? "-semana" : "") + ".DAT"),
                                              nombre, semana);
  }
  TempDir dir_;
  fs::path rutas_[7];
};

// The school open for the cases that follow.
using Abierta = revision::TEscuelaAbierta<TEscuela, Archivos>;
using revision::Ejemplos;

[[maybe_unused]] auto* const entorno =
    ::testing::AddGlobalTestEnvironment(new escuela_impresion::EntornoQt("test_horarios_impresos"));
[[maybe_unused]] auto* const cierre = ::testing::AddGlobalTestEnvironment(new Abierta::Cierre);

class HorariosImpresos : public ::testing::TestWithParam<TCaso> {};

TEST_P(HorariosImpresos, EveryLessonIsWholeInItsCellOnThePageAndReadable) {
  const TCaso& caso = GetParam();
  std::string error;
  revision::TRevision* r = Abierta::De(caso.escuela, &error);
  ASSERT_NE(r, nullptr) << error;
  r->Ajustar(caso.ajuste);
  // The e-mail renders and writes a PDF per teacher: every fourth teacher
  // is marked (among them a teacher of a lesson given to a whole level at
  // once in each school), and the first three PDFs read back.
  revision::TRevision::TOpciones o;
  o.pdftotext = MORBELAN_PDFTOTEXT;
  o.leerPdf = 3;
  o.cadaProfesor = 4;
  const TCifras c = r->Revisar(caso.informe, {}, o, &error);
  ASSERT_EQ(error, "");
  // The figures of every case, for the record of a run.
  std::printf("CIFRAS %s %s\n", Describir(caso).c_str(), c.Json().c_str());
  EXPECT_GT(c.comparadas, 0);
  EXPECT_TRUE(c.Limpias()) << c.Json() << Ejemplos(c);
}

INSTANTIATE_TEST_SUITE_P(Casos, HorariosImpresos, ::testing::ValuesIn(Casos()),
                         prueba::Nombrar(Describir));

// A sheet too short for the sample's religion and values teachers (five
// lessons in a cell) even in the smallest legible print: a cell shows what
// it can and how many more it holds ("+N"), and the list under the
// timetable names the others with their day and period. Those lessons are
// shown, none is lost; and some were listed.
TEST(HorariosImpresosCorto, WhatAFullCellCannotHoldIsCountedAndListed) {
  std::string error;
  revision::TRevision* r = Abierta::De(TEscuela::Ejemplo, &error);
  ASSERT_NE(r, nullptr) << error;
  r->Ajustar(TAjuste::Defecto);
  // The print set-up dialog: the sheet's height in millimetres.
  ModeloEnUso(HORARIO_PROF)->AltoPapel = 80;
  const TCifras c = r->Revisar("profesor", {}, {}, &error);
  r->Ajustar(TAjuste::Defecto);
  ASSERT_EQ(error, "");
  std::printf("CIFRAS ejemplo profesor corto %s\n", c.Json().c_str());
  EXPECT_EQ(c.comparadas, 750);
  EXPECT_TRUE(c.Limpias()) << c.Json() << Ejemplos(c);
  EXPECT_GT(c.listadas, 0) << c.Json();
}

// The layouts users pick to save paper or to fit a small sheet: two
// timetables across the sheet, Letter, A3 and the small "Octavilla", cell
// models 1 to 4 with 1 to 8 lines. A text that does not fit its field
// takes the room its empty neighbours leave, shrinks to the legible floor
// and only then is cut, marked, keeping what tells it from the school's
// other codes; day names, hour labels and the header's fields take the
// same care; a full cell shows the lessons its lines hold and the count of
// the others. Every case that cut texts without a mark, made codes read
// alike, cut headings or lost lessons (each of the first group), and a
// spread of those that did not; morbelan-bench horarios --setting tabla
// runs the whole table.
struct TCasoDisposicion {
  TEscuela escuela;
  std::string informe;
  std::string disposicion;
};

std::string DescribirDisposicion(const TCasoDisposicion& c) {
  return std::string(kEscuelas[static_cast<int>(c.escuela)]) + " " + c.informe + " " + c.disposicion;
}
void PrintTo(const TCasoDisposicion& c, std::ostream* os) { *os << DescribirDisposicion(c); }

std::vector<TCasoDisposicion> CasosDisposicion() {
  using E = TEscuela;
  return {
      // Two timetables a sheet: hour labels, day names, the name and the
      // date cut without a mark.
      {E::Ejemplo, "profesor", "c2-a4-m1-l5"},
      {E::Ejemplo, "grupo", "c2-a4-m1-l5"},
      {E::Ejemplo, "aula", "c2-a4-m1-l5"},
      {E::Ejemplo, "profesor", "c2-letter-m2-l5"},
      {E::Ejemplo, "grupo", "c2-letter-m4-l3"},
      {E::Medias, "profesor", "c2-a4-m1-l5"},
      // Groups cut in the middle so that eight read alike.
      {E::Cruzado, "grupo", "c2-a4-m1-l5"},
      {E::Cruzado, "grupo", "c2-letter-m2-l5"},
      // Cell model 4 prints the subject's name: a school typed without
      // names printed every cell empty; the code stands for a blank name.
      {E::Cruzado, "grupo", "c2-a4-m4-l3"},
      // The small sheet: rooms cut from the left, boxes of two lessons
      // showing neither.
      {E::Ejemplo, "grupo", "c1-octavilla-m4-l3"},
      {E::Ejemplo, "profesor", "c1-octavilla-m4-l3"},
      {E::Ejemplo, "aula", "c1-octavilla-m1-l5"},
      {E::Medias, "profesor", "c1-octavilla-m4-l3"},
      // A long teacher's name in the list of a full cell was cut at the
      // column's edge before the list line named the lesson.
      {E::Ejemplo, "aula", "c1-octavilla-m4-l3"},
      // Cells too narrow for a code to read as itself even at the floor: the
      // lesson is listed whole under its timetable, the cell counts it.
      {E::Ejemplo, "grupo", "c1-octavilla-m2-l3"},
      {E::Ejemplo, "aula", "c2-a4-m2-l3"},
      {E::Ejemplo, "profesor", "c2-a4-m2-l3"},
      // Half hours: a subject cut to "T…" beside its room cut to "T…1" on
      // one baseline; each is read as the field it stands in, not as the
      // other, which would read as two rooms.
      {E::MediasSemana, "grupo", "c2-a4-m2-l3"},
      // The check read a squeezed cell's line with a text of the line
      // above or below it, and found lessons missing that the page shows.
      {E::Grande, "profesor", "c1-letter-m1-l5"},
      {E::Grande, "profesor", "c1-letter-m4-l3"},
      // Cell model 3 on a narrow cell: a teacher's group cut to "…A1" a
      // pixel wider than its field, so that the page showed only the mark.
      {E::Cruzado, "profesor", "c1-octavilla-m3-l3"},
      {E::Cruzado, "profesor", "c2-a4-m3-l3"},
      // Two timetables across the small sheet: day names cut until they
      // read alike ("…S"), every lesson listed, a classroom's list lost.
      // Laid out one timetable across, each whole and its days apart.
      {E::Ejemplo, "profesor", "c2-octavilla-m1-l5"},
      {E::Ejemplo, "aula", "c2-octavilla-m1-l3"},
      {E::Ejemplo, "grupo", "c2-octavilla-m2-l1"},
      {E::Cruzado, "grupo", "c2-octavilla-m4-l8"},
      // Three timetables across A4: day names and the header's title cut on
      // every one. Laid out two across, each whole.
      {E::Ejemplo, "profesor", "c3-a4-m1-l5"},
      {E::Ejemplo, "grupo", "c3-a4-m2-l3"},
      {E::Medias, "aula", "c3-a4-m4-l3"},
      {E::Cruzado, "grupo", "c3-letter-m1-l5"},
      // Every font at 8 points: the first hour's label fell a hair above
      // the grid's top and was left out, and with it every first lesson.
      {E::Ejemplo, "grupo", "c2-folio-m1-l2-f8"},
      {E::Ejemplo, "aula", "c1-a4-m1-l2-f8"},
      // A narrow cell that cannot hold a lesson's codes on one line: its row
      // grows a line for it, the lesson stays in its cell; the list, whole
      // span, under its own timetable.
      {E::Ejemplo, "aula", "c2-a4-m2-l1"},
      // Three across on the wider papers, other papers of the dialog, the
      // widest margins.
      {E::Ejemplo, "profesor", "c3-a3-m1-l3"},
      {E::Ejemplo, "aula", "c3-tabloid-m2-l5"},
      {E::Ejemplo, "grupo", "c1-b5-m3-l6"},
      {E::Ejemplo, "aula", "c1-legal-m4-l7"},
      {E::MediasSemana, "grupo", "c2-a3-m1-l3-b40"},
      {E::Ejemplo, "profesor", "c1-letter-m3-l5-b0"},
      // Every font at 72 points: a text filling its field up to the next
      // field's start read as one word with it ("2ºC" and "MUSICA").
      {E::Siete, "profesor", "c1-a3-m2-l7-b0-f72"},
      // Twenty option lessons at once at 72 points: the cell shows two and
      // "+18", the list the other eighteen. Each line grew for the font and
      // its letters then shrank to the width, leaving its rows far apart;
      // the check read a lesson's rows as parts of two and found lessons
      // missing that the page shows.
      {E::Grande, "profesor", "c1-a3-m4-l5-b40-f72"},
      // The header's fields a fixed 4 pixels apart: at 72 points the PDF
      // read a classroom's number and code as one word ("Nº 2A1A").
      {E::Grande, "aula", "c1-a3-m2-l7-b0-f72"},
      // Layouts that held before.
      {E::Ejemplo, "grupo", "c2-a3-m3-l8"},
      {E::Medias, "grupo", "c2-a3-m2-l1"},
      {E::Ejemplo, "profesor", "c1-a3-m1-l1"},
      {E::Ejemplo, "grupo", "c1-letter-m3-l5"},
      {E::Medias, "aula", "c1-a4-m4-l8"},
  };
}

class HorariosDisposicion : public ::testing::TestWithParam<TCasoDisposicion> {};

TEST_P(HorariosDisposicion, TextsThatDoNotFitShrinkThenAreCutMarkedAndTellCodesApart) {
  const TCasoDisposicion& caso = GetParam();
  revision::TDisposicion d;
  ASSERT_TRUE(revision::DisposicionDeNombre(caso.disposicion, d)) << caso.disposicion;
  std::string error;
  revision::TRevision* r = Abierta::De(caso.escuela, &error);
  ASSERT_NE(r, nullptr) << error;
  r->Ajustar(d);
  // Written and read back from the PDF: texts that touch read there as one.
  TempDir salida;
  revision::TRevision::TOpciones o;
  o.pdftotext = MORBELAN_PDFTOTEXT;
  const TCifras c = r->Revisar(caso.informe, salida.ruta(), o, &error);
  r->Ajustar(TAjuste::Defecto);
  ASSERT_EQ(error, "");
  std::printf("CIFRAS %s %s\n", DescribirDisposicion(caso).c_str(), c.Json().c_str());
  EXPECT_GT(c.comparadas, 0);
  // Cut texts are counted; each is marked and reads as its own code.
  EXPECT_TRUE(c.Sanas()) << c.Json() << Ejemplos(c);
}

INSTANTIATE_TEST_SUITE_P(Tabla, HorariosDisposicion, ::testing::ValuesIn(CasosDisposicion()),
                         prueba::Nombrar(DescribirDisposicion));

// The report kind `informe` of school `e` made under layout `d` and read
// back; the school's layouts as its file left them after.
TCifras RevisarDisposicion(TEscuela e, const revision::TDisposicion& d, const std::string& informe) {
  std::string error;
  revision::TRevision* r = Abierta::De(e, &error);
  if (!r) {
    ADD_FAILURE() << error;
    return {};
  }
  r->Ajustar(d);
  const TCifras c = r->Revisar(informe, {}, {}, &error);
  r->Ajustar(TAjuste::Defecto);
  EXPECT_EQ(error, "");
  return c;
}

// A sheet the print cannot lay a timetable out on legibly is refused, and
// the report says why; every other sheet prints each lesson whole.
void ComprobarHechoORechazado(const TCifras& c, const std::string& caso, bool debeImprimirse) {
  std::printf("CIFRAS %s %s\n", caso.c_str(), c.Json().c_str());
  if (c.rechazados > 0) {
    EXPECT_FALSE(debeImprimirse) << caso << " refused" << Ejemplos(c);
    EXPECT_EQ(c.comparadas, 0) << caso;
    // The reason, in Spanish, with what the sheet leaves and what it needs.
    ASSERT_FALSE(c.ejemplos.empty()) << caso;
    const std::string& motivo = c.ejemplos.front().texto;
    EXPECT_NE(motivo.find("demasiado pequeña"), std::string::npos) << motivo;
    EXPECT_NE(motivo.find(" mm "), std::string::npos) << motivo;
    return;
  }
  EXPECT_GT(c.comparadas, 0) << caso;
  EXPECT_TRUE(c.Sanas()) << caso << " " << c.Json() << Ejemplos(c);
}

// The row of a paper in the print set-up dialog's list, by its name's start.
int FilaPapel(const char* nombre) {
  for (int i = 0; i < NumTamPapel; ++i)
    if (std::strncmp(TamPapel[i].Nombre, nombre, std::strlen(nombre)) == 0) return i;
  ADD_FAILURE() << nombre;
  return 7;
}

// Names as long as their fields take (80 characters: subjects, teachers,
// their departments, the groups' descriptions, classrooms), sharing their
// start: every report kind is made, on the papers a user prints on and on
// small ones, or refused saying why; a long name is shrunk, cut keeping what
// tells it apart, or goes on over lines, like any other text. A teacher's
// overview on the small "Octavilla" printed nothing: the longest name took
// the whole page.
struct TCasoLargo {
  std::string informe;
  const char* papel;
  int columnas;
  bool imprime;  // the sheet holds a legible timetable
};
std::string DescribirLargo(const TCasoLargo& c) {
  return c.informe + " " + c.papel + " c" + std::to_string(c.columnas);
}
void PrintTo(const TCasoLargo& c, std::ostream* os) { *os << DescribirLargo(c); }

std::vector<TCasoLargo> CasosLargos() {
  std::vector<TCasoLargo> r;
  for (const char* i : {"profesor", "grupo", "aula", "profesores", "grupos", "aulas"})
    for (const auto& [papel, columnas, imprime] :
         {std::tuple{"A4", 1, true}, std::tuple{"A4", 2, true}, std::tuple{"Octavilla", 1, true},
          std::tuple{"A6", 1, true}, std::tuple{"B7", 1, false}, std::tuple{"C10", 1, false}})
      r.push_back({i, papel, columnas, imprime});
  for (const char* i : {"asignatura", "colocadas"}) r.push_back({i, "A4", 1, true});
  return r;
}

class HorariosNombresLargos : public ::testing::TestWithParam<TCasoLargo> {};

TEST_P(HorariosNombresLargos, EveryReportIsMadeOrRefusedSayingWhy) {
  const TCasoLargo& caso = GetParam();
  const revision::TDisposicion d{caso.columnas, FilaPapel(caso.papel), 1, 5};
  const TCifras c = RevisarDisposicion(TEscuela::Largos, d, caso.informe);
  if (HasFailure()) return;
  ComprobarHechoORechazado(c, "largos " + DescribirLargo(caso), caso.imprime);
  if (!caso.imprime) {
    EXPECT_EQ(c.rechazados, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Tabla, HorariosNombresLargos, ::testing::ValuesIn(CasosLargos()),
                         prueba::Nombrar(DescribirLargo));

// Every paper the print set-up dialog offers, from the smallest: a sheet
// that leaves a timetable less room than its day names and headings take
// at the legible floor (6 points), or less height than one line a period,
// is refused with a message that says what it leaves and what it needs;
// every other sheet prints every lesson whole, in its cell or its list.
// Before, a C10 printed no grid and lost its lessons, a C8 printed lessons
// as a bare mark or one letter and the day names as marks.
struct TCasoPapel {
  std::string informe;
  int fila;  // in the dialog's list
};
std::string DescribirPapel(const TCasoPapel& c) {
  std::string n = TamPapel[c.fila].Nombre;
  n = n.substr(0, n.find(' '));
  return c.informe + " " + (c.fila == 0 ? std::string("usuario") : n);
}
void PrintTo(const TCasoPapel& c, std::ostream* os) { *os << DescribirPapel(c); }

std::vector<TCasoPapel> CasosPapel() {
  std::vector<TCasoPapel> r;
  for (const char* i : {"profesor", "profesores"})
    for (int fila = 0; fila < NumTamPapel; ++fila) {
      // The largest sheets print as A3 does; two of them stand for the
      // rest. The overview takes the small sheets, where it refuses or not.
      const double ancho = TamPapel[fila].Ancho;
      if (ancho > 300 && fila != 1 && fila != 41) continue;
      if (std::string(i) == "profesores" && ancho > 115 && fila != 7) continue;
      r.push_back({i, fila});
    }
  return r;
}

class HorariosPapeles : public ::testing::TestWithParam<TCasoPapel> {};

TEST_P(HorariosPapeles, EveryPaperPrintsEveryLessonWholeOrIsRefusedSayingWhy) {
  const TCasoPapel& caso = GetParam();
  const revision::TDisposicion d{1, caso.fila, 1, 5};
  const TCifras c = RevisarDisposicion(TEscuela::Ejemplo, d, caso.informe);
  if (HasFailure()) return;
  // The sample's week needs 85 mm across for its day names at 6 points:
  // sheets of 105 mm and more, less 10 mm margins, hold it.
  const bool imprime = TamPapel[caso.fila].Ancho >= 105;
  ComprobarHechoORechazado(c, "ejemplo " + DescribirPapel(caso), imprime);
  if (imprime) {
    EXPECT_EQ(c.comparadas, 750);
  } else {
    EXPECT_EQ(c.rechazados, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Tabla, HorariosPapeles, ::testing::ValuesIn(CasosPapel()),
                         prueba::Nombrar(DescribirPapel));

// Wide margins leave a narrow column: the header's texts keep their rows,
// each whole (the date was cut to "01:4…" with 40 mm margins), and the
// overview keeps its date on the small sheet (it dropped it on "Octavilla").
TEST(HorariosCabecera, WideMarginsAndSmallSheetsKeepEveryHeaderTextWhole) {
  std::string error;
  revision::TRevision* r = Abierta::De(TEscuela::Ejemplo, &error);
  ASSERT_NE(r, nullptr) << error;
  struct Caso {
    const char* disposicion;
    float margen;
  } casos[] = {{"c1-a4-m1-l5", 40}, {"c2-a4-m1-l5", 25}, {"c1-octavilla-m1-l5", 10}, {"c1-letter-m2-l3", 40}};
  for (const Caso& k : casos)
    for (const char* informe : {"profesor", "grupo", "grupos"}) {
      revision::TDisposicion d;
      ASSERT_TRUE(revision::DisposicionDeNombre(k.disposicion, d));
      r->Ajustar(d);
      for (int tipo = 1; tipo <= NumTiposHorario; ++tipo) {
        TModeloCelda& m = *ModeloEnUso(tipo);
        m.MargenIzq = m.MargenDer = m.MargenSup = m.MargenInf = k.margen;
      }
      const TCifras c = r->Revisar(informe, {}, {}, &error);
      r->Ajustar(TAjuste::Defecto);
      ASSERT_EQ(error, "");
      const std::string caso = std::string(informe) + " " + k.disposicion + " margen " + std::to_string(k.margen);
      ComprobarHechoORechazado(c, caso, true);
    }
}

// Every font at 72 points, the largest the font box offers: the header's
// fields, day names and hour labels shrink until they read whole (each of
// these layouts printed them cut, and the last lost every lesson), and a
// sheet where even the legible floor leaves them no room is refused saying
// why.
TEST(HorariosCabecera, At72PointsHeadingsShrinkWholeOrTheSheetIsRefused) {
  struct Caso {
    const char* informe;
    const char* disposicion;
    bool imprime;
  } casos[] = {
      {"profesor", "c3-a4-m2-l5-b0-f72", true},    {"grupo", "c1-a4-m4-l2-b40-f72", true},
      {"aula", "c2-a4-m4-l6-b40-f72", true},       {"profesor", "c3-letter-m4-l8-b40-f72", true},
      {"grupo", "c1-octavilla-m2-l4-b0-f72", true}, {"profesor", "c1-octavilla-m4-l2-b40-f72", false},
  };
  for (const Caso& k : casos) {
    revision::TDisposicion d;
    ASSERT_TRUE(revision::DisposicionDeNombre(k.disposicion, d)) << k.disposicion;
    const TCifras c = RevisarDisposicion(TEscuela::Ejemplo, d, k.informe);
    if (HasFailure()) return;
    ComprobarHechoORechazado(c, std::string("ejemplo ") + k.informe + " " + k.disposicion, k.imprime);
    if (!k.imprime) {
      EXPECT_EQ(c.rechazados, 1) << k.disposicion;
    }
  }
}

// The names the bench takes for a layout, and those it refuses; the table
// goes over every paper of the print set-up dialog, 1 to 3 columns, models
// 1 to 4, 1 to 8 lines, the narrowest and widest margins and the smallest
// and largest fonts.
TEST(HorariosDisposicionNombres, ALayoutIsNamedByColumnsPaperModelAndLines) {
  revision::TDisposicion d;
  ASSERT_TRUE(revision::DisposicionDeNombre("c2-octavilla-m4-l3", d));
  EXPECT_EQ(d, (revision::TDisposicion{2, 39, 4, 3}));
  EXPECT_EQ(revision::NombreDisposicion(d), "c2-octavilla-m4-l3");
  ASSERT_TRUE(revision::DisposicionDeNombre("c3-c10-m2-l4-b40-f72", d));
  EXPECT_EQ(d, (revision::TDisposicion{3, 35, 2, 4, 40, 72}));
  EXPECT_EQ(revision::NombreDisposicion(d), "c3-c10-m2-l4-b40-f72");
  ASSERT_TRUE(revision::DisposicionDeNombre("c1-definido-m1-l1-f8", d));
  EXPECT_EQ(d, (revision::TDisposicion{1, 0, 1, 1, -1, 8}));
  for (const char* mal : {"c0-a4-m1-l1", "c4-a4-m1-l1", "c2-a12-m1-l1", "c1-a4-m6-l1", "c1-a4-m1-l11",
                          "c1-a4-m1", "defecto", "c1-a4-m1-l1-b101", "c1-a4-m1-l1-f5", "c1-a4-m1-l1-x3",
                          "c1-a4-m1-l1-f8-b0", "c1-a4-m1-l1-b0-f8-f9"})
    EXPECT_FALSE(revision::DisposicionDeNombre(mal, d)) << mal;
  const std::vector<revision::TDisposicion> tabla = revision::TablaDisposiciones();
  EXPECT_EQ(tabla.size(), 3u * 4u * 4u * 4u + 3u * (NumTamPapel - 4u) + 4u * 3u * 2u * 2u);
  std::set<int> columnas, papeles, modelos, lineas, margenes, fuentes;
  std::set<std::string> nombres;
  for (const revision::TDisposicion& x : tabla) {
    columnas.insert(x.columnas);
    papeles.insert(x.papel);
    modelos.insert(x.modelo);
    lineas.insert(x.lineas);
    margenes.insert(x.margen);
    fuentes.insert(x.fuente);
    // Each named apart, and read back as itself.
    const std::string n = revision::NombreDisposicion(x);
    EXPECT_TRUE(nombres.insert(n).second) << n;
    revision::TDisposicion y;
    EXPECT_TRUE(revision::DisposicionDeNombre(n, y) && y == x) << n;
  }
  EXPECT_EQ(columnas, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(static_cast<int>(papeles.size()), NumTamPapel);
  EXPECT_EQ(modelos, (std::set<int>{1, 2, 3, 4}));
  EXPECT_EQ(lineas, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(margenes, (std::set<int>{-1, 0, 40}));
  EXPECT_EQ(fuentes, (std::set<int>{0, 8, 72}));
}

}  // namespace

}  // namespace prueba_horarios_impresos
