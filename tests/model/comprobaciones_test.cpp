// The data checks: the error rows with their texts, tables, positions and
// columns, the flags they raise, and the numbering that runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "checks/Error.h"
#include "checks/ErrorComun.h"
#include "model/K.h"
#include "platform/dbase/Dbase.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "storage/Reinicio.h"
#include "storage/modulo.h"
#include "model/EscuelaEscrita.h"
#include "tests/TempDir.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_comprobaciones {

using namespace plat::dbase;
using namespace escuela;

namespace {

// One row of the error table in a form that can be compared and printed. linea counts from 0 while
// the numbers inside the texts count from 1, so "línea nº 2" goes with linea 1; -1 stands for no
// row. item is the column, again from 0, or -1.
struct FilaError {
  // The table keeps Windows-1252 text. Errores() converts it, so expected values can be written as
  // plain UTF-8 literals with accents and "nº".
  std::string texto;  // UTF-8
  std::string tabla;
  long linea;
  long item;
  bool operator==(const FilaError&) const = default;
};

// GoogleTest finds this operator by argument-dependent lookup when a comparison fails, so it has
// to stay in the same namespace as FilaError. Without it a mismatch would be printed as raw bytes.
std::ostream& operator<<(std::ostream& o, const FilaError& f) {
  return o << "{\"" << f.texto << "\", \"" << f.tabla << "\", " << f.linea << ", " << f.item
           << "}";
}

// The data frame as the checks see it: a chosen order, a current table,
// and a record of what it was asked to show.
struct MarcoFalso : TEnlaceMarcoDatos {
  // The order in which the subject lines are to be numbered. Tests set "ASIG" to see the lines
  // renumbered by subject name instead of keeping the N that Escribir gave them.
  std::string orden = "N";
  // Left null in tests where no table is on show. The filter tests point it at TablaAsig before
  // running the checks.
  TTable* actual = nullptr;
  // Kept in call order, so a test can compare the whole sequence and not just whether a call was
  // made. The "+" and "-" endings record the boolean argument.
  std::vector<std::string> llamadas;
  std::string OrdenAsig() const override { return orden; }
  TTable* TablaActual() const override { return actual; }
  void MostrarPanelFiltro(bool v) override { llamadas.push_back(v ? "Panel+" : "Panel-"); }
  void HabilitarFiltros(bool v) override { llamadas.push_back(v ? "Filtros+" : "Filtros-"); }
  void VaciarCajasFiltro() override { llamadas.push_back("VaciarCajas"); }
  void ReiniciarDialogoFiltro() override { llamadas.push_back("ReiniciarDialogo"); }
  void MostrarPestanaAsig() override { llamadas.push_back("PestanaAsig"); }
  void MostrarPestanaAsigProf() override { llamadas.push_back("PestanaAsigProf"); }
  void AjustarPaneles() override { llamadas.push_back("AjustarPaneles"); }
  // Ignores order and repetition. Tests that care about the sequence compare llamadas directly.
  bool Llamado(const std::string& s) const {
    return std::find(llamadas.begin(), llamadas.end(), s) != llamadas.end();
  }
};

// A test builds a small school in the model with the helpers from escuela, copies it to the
// working tables with Escribir, runs one check, and reads the outcome back with Errores or
// Hallazgos. Model, tables and flags are globals or shared through dm, so SetUp and TearDown must
// leave nothing behind for the next test.
class Comprobaciones : public ::testing::Test {
 protected:
  void SetUp() override {
    // The model arrays are written by nearly everything below, so a failed reservation ends SetUp
    // here instead of letting later lines write to arrays that were not made.
    ASSERT_EQ(ReservarMemoria(), 1);
    InicializarSolucion(1);
    CargarTitulosMensaje();
    std::memset(MiembrosConexion, 0, sizeof MiembrosConexion);
    // The frame link is global. The earlier one is kept so that TearDown can put it back; marco
    // dies with the fixture, and a link left pointing at it would dangle.
    previo_ = InstalarEnlaceMarcoDatos(&marco);
    ASSERT_TRUE(ReiniciarTablas(dm, dir.ruta()));
    for (TTable* t : Trabajo()) t->Open();
    // The error table is opened separately because Trabajo() leaves it out. Loops that empty the
    // working tables between cases therefore do not touch it, and each case calls
    // VaciarTablaErrores itself.
    dm.TablaErrores.Open();
    // The checks return without writing anything while this is 0, so it is raised once the tables
    // are open.
    MarcoDatosListo = 1;
    HayErrores = ErroresAsig = 0;
    // A week of 5 days of 6 hours gives 30 hours, or 60 half-hour marks: 12 a day, two for each
    // hour. The mark indexes and hour limits in the tests are worked out from these two values.
    NumDias = 5;
    NumHoras = 6;
  }
  void TearDown() override {
    // Undoes SetUp roughly backwards: numbering arrays, tables, frame link, then the model memory.
    // One test also calls TearDown and SetUp itself between its cases, so the pair must work more
    // than once on the same fixture object.
    LiberarTrabajoNumerar();
    dm.CerrarTablas();
    InstalarEnlaceMarcoDatos(previo_);
    LiberarMemoria();
    std::memset(MiembrosConexion, 0, sizeof MiembrosConexion);
    std::memset(FranjasMarco, 0, sizeof FranjasMarco);
    std::memset(MarcoHorarioEnUso, 0, sizeof MarcoHorarioEnUso);
    MarcoDatosListo = HayErrores = ErroresAsig = 0;
    // Options that single tests or cases turn on. They are globals, so one left at 1 would shift
    // row numbers or enable checks in whichever test runs next.
    UsarProfIndet = UsarAulaIndet = UsarAulasAlter = UsarMarcos = MediasHoras = 0;
    PreguntarComprobaciones = 0;
    SolucionCargada = 0;
    // Disarms the simulated allocation failures, so that one set by a test and not reached cannot
    // go off in another.
    prueba::FallarResumenComprobaciones(0);
    prueba::FallarTrabajoNumerarEnPaso(0);
  }
  // The six tables that hold the school. Their order matters little here, but leaving out the
  // error table does: callers use this list to empty the data without losing control of the
  // findings.
  std::vector<TTable*> Trabajo() {
    return {&dm.TablaNomAsg, &dm.TablaProf, &dm.TablaGrup,
            &dm.TablaAula,   &dm.TablaAsig, &dm.TablaAsigProf};
  }

  // A row written by code, as the frame's table writers append them.
  void Fila(TTable& t, std::initializer_list<std::pair<const char*, std::string>> v) {
    // The flag is held from Append to Post, so the field changes in between count as writes by
    // code. The assertions end just this helper, not the calling test.
    dm.RellenandoTablas = 1;
    ASSERT_TRUE(t.Append());
    for (const auto& [campo, valor] : v) t.FieldByName(campo).SetAsString(valor);
    ASSERT_TRUE(t.Post());
    dm.RellenandoTablas = 0;
  }
  // The model's records into the working tables, in index order or
  // reversed, with the leading "*" rows the options ask for.
  void Escribir(bool inverso = false) {
    // Gives the model indexes in the order the rows are to be written: for three records 0, 1, 2,
    // or 2, 1, 0 when reversed. ID keeps the model index while N counts rows, so a reversed A, B,
    // C puts C in row 1 with ID 2. Tests use that to tell a row position from an index.
    auto orden = [&](int32_t n) {
      std::vector<int32_t> v;
      for (int32_t i = 0; i < n; ++i) v.push_back(i);
      if (inverso) std::reverse(v.begin(), v.end());
      return v;
    };
    int fila = 0;
    for (int32_t i : orden(NumNomAsig))
      if (NomAsig[i].Id != NINGUNO)
        Fila(dm.TablaNomAsg, {{"N", std::to_string(++fila)}, {"ID", std::to_string(i)},
                              {"ABREV", NomAsig[i].Abrev}});
    auto entidades = [&](TTable& t, TEntidad* arr, int32_t num, bool asterisco) {
      // Written before the real rows with N 0, the "*" row takes the first place in the table. The
      // first real teacher is then at position 1 and is reported as nº 2.
      if (asterisco) Fila(t, {{"N", "0"}, {"ID", "29998"}, {"ABREV", "*"}});
      int n = 0;
      for (int32_t i : orden(num))
        if (arr[i].Id != NINGUNO)
          Fila(t, {{"N", std::to_string(++n)}, {"ID", std::to_string(i)}, {"ABREV", arr[i].Abrev}});
    };
    entidades(dm.TablaProf, Profes, NumProfes, UsarProfIndet != 0);
    entidades(dm.TablaGrup, Grupos, NumGrupos, false);
    // Either classroom option brings the "*" row, and teachers have an option of their own. Groups
    // get none, which is why their numbers do not shift in the tests below.
    entidades(dm.TablaAula, Aulas, NumAulas, UsarAulaIndet || UsarAulasAlter);
    fila = 0;
    for (int32_t i : orden(NumLineas))
      if (LineasAsig[i].Id != NINGUNO)
        Fila(dm.TablaAsig, {{"N", std::to_string(++fila)}, {"ID", std::to_string(i)},
                            {"ASIG", LineasAsig[i].Asig}});
    fila = 0;
    for (int32_t i : orden(NumAsigProf))
      if (FilasAsigProf[i].Id != NINGUNO)
        Fila(dm.TablaAsigProf, {{"N", std::to_string(++fila)}, {"ID", std::to_string(i)},
                                {"ASIG", FilasAsigProf[i].Asig}});
    // The subject lines as the frame shows them at first.
    dm.TablaAsig.SetIndexName("N");
  }

  // Reads the table from the first row to the end, so comparisons against a list check the order
  // of the findings as well as their content. The cursor is left at the end.
  std::vector<FilaError> Errores() {
    std::vector<FilaError> v;
    TTable& t = dm.TablaErrores;
    for (t.First(); !t.Eof(); t.Next())
      v.push_back({plat::Win1252AUtf8(t.FieldByName("TEXTO").AsString()),
                   t.FieldByName("TABLA").AsString(), t.FieldByName("LINEA").AsInteger(),
                   t.FieldByName("ITEM").AsInteger()});
    return v;
  }
  // The rows after the section title.
  std::vector<FilaError> Hallazgos() {
    std::vector<FilaError> v = Errores();
    // Drops the first row without looking at it, so it suits checks that begin with their section
    // title. After a check that wrote no title it would hide a real finding; such tests use
    // Errores().
    if (!v.empty()) v.erase(v.begin());
    return v;
  }
  bool HayTexto(const std::string& parte) {
    for (const FilaError& f : Errores())
      if (f.texto.find(parte) != std::string::npos) return true;
    return false;
  }

  static int32_t GrupoCompleto(const char* abrev, const char* nivel = "1ESO",
                               const char* curso = "1", const char* grupo = "A") {
    // Grupo alone leaves level, course and group letter empty, which the entity check reports
    // three times. Filling them here keeps those findings out of tests about something else.
    const int32_t g = Grupo(abrev);
    plat::CopiarCampo(Grupos[g].G.Nivel, nivel);
    plat::CopiarCampo(Grupos[g].G.Curso, curso);
    plat::CopiarCampo(Grupos[g].G.Grupo, grupo);
    return g;
  }
  // Adds a teacher-assignment row straight to the model; Escribir must still run to put it in the
  // table. Prof[c] and NGr[c] are parallel, one pair per column, so {{"P1", 1}, {"QQ", 1}} offers
  // two groups in all.
  static int32_t FilaAsigProfModelo(const char* asig, const char* nivel, const char* curso,
                                    std::initializer_list<std::pair<const char*, int>> profes) {
    const int32_t r = NumAsigProf++;
    TAsigProf& f = FilasAsigProf[r];
    f.Id = r;
    // The subject is looked up at this moment, so a test that wants the row tied to a subject has
    // to add that subject first. "LEN" below is passed without one on purpose.
    f.IdAsig = BuscarNomAsig(asig, -1);
    plat::CopiarCampo(f.Asig, asig);
    plat::CopiarCampo(f.Nivel, nivel);
    plat::CopiarCampo(f.Curso, curso);
    int c = 0;
    for (const auto& [p, n] : profes) {
      plat::CopiarCampo(f.Prof[c], p);
      f.NGr[c++] = static_cast<uint8_t>(n);
    }
    return r;
  }

  TempDir dir;
  plat::UiDePrueba ui;
  MarcoFalso marco;
  // Declared after dir because it is built from the directory's path. Members are destroyed in
  // reverse order, so the data module goes before the temporary directory that holds its files.
  TDataMod dm{dir.ruta()};
  TEnlaceMarcoDatos* previo_ = nullptr;
};

// ---------------------------------------------------------------- the error row

TEST_F(Comprobaciones, ErrorRowRaisesItsFlags) {
  // HayErrores follows the row number: in these cases it rises for linea 0, 3 and 7 and stays down
  // for -1. ErroresAsig follows table and text: "otra cosa" in ASIG raises it even with no row,
  // while the section title does not, not even with row 3.
  const struct {
    const char* texto;
    const char* tabla;
    int32_t linea;
    int32_t hayErrores;
    int32_t erroresAsig;
  } casos[] = {
      {"EN ASIGNATURAS", "ASIG", -1, 0, 0},  // the section title of the lines
      {"EN ASIGNATURAS", "ASIG", 3, 1, 0},
      {"otra cosa", "ASIG", -1, 0, 1},
      {"x", "NOMASG", 0, 1, 0},
      {"x", "", -1, 0, 0},
      {"x", "PROFES", 7, 1, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.texto) + "/" + c.tabla);
    VaciarTablaErrores();
    // Emptying the error table resets HayErrores but is not relied on for ErroresAsig, so that one
    // is cleared by hand before each case.
    ErroresAsig = 0;
    AnadirError(c.texto, c.tabla, c.linea, 4);
    EXPECT_EQ(HayErrores, c.hayErrores);
    EXPECT_EQ(ErroresAsig, c.erroresAsig);
    EXPECT_EQ(Errores(), (std::vector<FilaError>{{c.texto, c.tabla, c.linea, 4}}));
  }
}

TEST_F(Comprobaciones, EmptyingTheErrorTableClearsTheFlagAndTheRows) {
  AnadirError("a", "NOMASG", 2, 0);
  ASSERT_EQ(HayErrores, 1);
  VaciarTablaErrores();
  EXPECT_EQ(HayErrores, 0);
  EXPECT_TRUE(Errores().empty());
}

TEST_F(Comprobaciones, LongTextIsCutToTheField) {
  const std::string largo(300, 'x');
  // 300 characters go in and 150 come back: the text is shortened to the width of the field and
  // the row is still written.
  AnadirError(largo.c_str(), "NOMASG", 0, 0);
  ASSERT_EQ(Errores().size(), 1u);
  EXPECT_EQ(Errores()[0].texto, std::string(150, 'x'));
}

// ---------------------------------------------------------------- subject names

TEST_F(Comprobaciones, SubjectNames) {
  struct Caso {
    const char* nombre;
    std::function<void()> escuela;
    std::vector<FilaError> esperado;
  };
  // Each copy of a repeated abbreviation is reported, not just the second: MAT, LEN, MAT names
  // rows 1 and 3. Empty abbreviations count as missing and not as repeats of each other. Weights 1
  // and 5 are inside the range, 0 and 6 outside. "MAT  " and "MAT" clash because trailing blanks
  // are dropped before comparing.
  const Caso casos[] = {
      {"sin abreviatura: solo esa",
       [] {
         Asig("MAT");
         Asig("");
         Asig("");
       },
       {{"Sin abreviatura en línea nº 2", "NOMASG", 1, 0},
        {"Sin abreviatura en línea nº 3", "NOMASG", 2, 0}}},
      {"repetidas: cada una",
       [] {
         Asig("MAT");
         Asig("LEN");
         Asig("MAT");
       },
       {{"Abreviatura repetida en nº 1", "NOMASG", 0, 0},
        {"Abreviatura repetida en nº 3", "NOMASG", 2, 0}}},
      {"ponderación 0 y 6",
       [] {
         Asig("A", 0);
         Asig("B", 1);
         Asig("C", 5);
         Asig("D", 6);
       },
       {{"Ponderación errónea en línea nº 1 (entre 1 y 5)", "NOMASG", 0, 2},
        {"Ponderación errónea en línea nº 4 (entre 1 y 5)", "NOMASG", 3, 2}}},
      {"blancos finales quitados",
       [] {
         Asig("MAT  ");
         Asig("MAT");
       },
       {{"Abreviatura repetida en nº 1", "NOMASG", 0, 0},
        {"Abreviatura repetida en nº 2", "NOMASG", 1, 0}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    InicializarDatos();
    // Resetting the model does not empty the tables. Without this loop the rows of the previous
    // case would be checked together with the new ones and shift every number.
    for (TTable* t : Trabajo()) dm.VaciarTabla(*t);
    c.escuela();
    Escribir();
    VaciarTablaErrores();
    ComprobarNomAsig();
    const std::vector<FilaError> todo = Errores();
    ASSERT_FALSE(todo.empty());
    EXPECT_EQ(todo[0], (FilaError{"EN NOMBRES DE ASIGNATURAS", "NOMASG", -1, -1}));
    EXPECT_EQ(Hallazgos(), c.esperado);
    EXPECT_EQ(HayErrores, 1);
    // The marker that a check is running has to be lowered again at the end, also when there were
    // findings.
    EXPECT_EQ(dm.Comprobando, 0);
  }
}

TEST_F(Comprobaciones, RowPositionsFollowTheTableOrder) {
  Asig("A");
  Asig("B", 0);
  Asig("C");
  Escribir(/*inverso=*/true);  // rows C, B, A
  ComprobarNomAsig();
  // FilaNomAsig maps a model index to its row, counted from 1. With the rows written C, B, A,
  // index 2 is in row 1 and index 0 in row 3; B, whose weight is 0, is reported as nº 2 with linea
  // 1, its place in the table.
  EXPECT_EQ(FilaNomAsig[2], 1);
  EXPECT_EQ(FilaNomAsig[0], 3);
  EXPECT_EQ(Hallazgos(),
            (std::vector<FilaError>{{"Ponderación errónea en línea nº 2 (entre 1 y 5)", "NOMASG", 1, 2}}));
}

TEST_F(Comprobaciones, WalkingATableKeepsTheUserOnHisRow) {
  Asig("A");
  Asig("B");
  Asig("C");
  Escribir();
  // Puts the cursor on C, the place a user might have chosen. The check walks the whole table and
  // must come back to the same row.
  dm.TablaNomAsg.Last();
  ComprobarNomAsig();
  EXPECT_EQ(dm.TablaNomAsg.FieldByName("ABREV").AsString(), "C");
}

TEST_F(Comprobaciones, ChecksDoNothingUntilTheDataFrameIsReady) {
  Asig("");
  Profes[0].Id = 0;
  NumProfes = 1;
  Escribir();
  MarcoDatosListo = 0;
  // With this option off, ComprobarAsigProf would stay silent for its own reason. Turning it on
  // leaves MarcoDatosListo as the thing that holds it back.
  UsarProfIndet = 1;
  ComprobarNomAsig();
  ComprobarAsig();
  ComprobarAsigProf();
  ComprobarConciertos();
  EXPECT_EQ(ComprobarEntidades("Prof", -1), 0);
  EXPECT_TRUE(Errores().empty());
  EXPECT_EQ(HayErrores, 0);
}

// ---------------------------------------------------------------- concert types

TEST_F(Comprobaciones, ConcertTypesWithEmptyCodesRaiseBothFindings) {
  // Records 0 and 2 keep empty codes. Unlike subject names, empty codes here are reported as
  // missing and also as repeated, since the two match each other, so each of them gives two rows.
  for (int i = 0; i < 3; ++i) Conciertos[i].Id = i;
  plat::CopiarCampo(Conciertos[1].CodConc, "C1 ");
  NumConciertos = 3;
  ComprobarConciertos();
  EXPECT_EQ(Errores(), (std::vector<FilaError>{
                           {"EN TIPOS DE CONCIERTO", "CONCIERTO", -1, -1},
                           {"Sin abreviatura en línea nº 1", "CONCIERTO", 0, 0},
                           {"Abreviatura repetida en nº 1", "CONCIERTO", 0, 0},
                           {"Sin abreviatura en línea nº 3", "CONCIERTO", 2, 0},
                           {"Abreviatura repetida en nº 3", "CONCIERTO", 2, 0},
                       }));
  // The trailing blank of "C1 " is removed in the model itself, not just for the comparison.
  EXPECT_STREQ(Conciertos[1].CodConc, "C1");
}

// ---------------------------------------------------------------- groups, teachers, classrooms

TEST_F(Comprobaciones, EntityFindings) {
  struct Caso {
    const char* nombre;
    const char* tipo;
    std::function<void()> escuela;
    std::vector<FilaError> esperado;
  };
  // The numbers reported are table positions, so the "*" row pushes them up: with UsarProfIndet
  // the sole teacher is nº 2, and with UsarAulasAlter classroom A2 is nº 3, linea 2. A teacher
  // named just "*" is reported as a repeat even when alone, while "P*" passes here.
  const Caso casos[] = {
      {"profesor '*' repetido, 'P*' no", "Prof",
       [] {
         Prof("P1");
         Prof("*");
         Prof("P*");
       },
       {{"Abreviatura repetida en nº 2", "PROFES", 1, -1}}},
      {"profesores repetidos y sin abreviatura", "Prof",
       [] {
         Prof("P1");
         Prof("");
         Prof("P1");
       },
       {{"Abreviatura repetida en nº 1", "PROFES", 0, -1},
        {"Nº 2 sin abreviatura", "PROFES", 1, -1},
        {"Abreviatura repetida en nº 3", "PROFES", 2, -1}}},
      {"con profesor indeterminado el primero es el nº 2", "Prof",
       [] {
         UsarProfIndet = 1;
         Prof("");
       },
       {{"Nº 2 sin abreviatura", "PROFES", 1, -1}}},
      {"grupo sin nivel, curso ni grupo; los grupos no se desplazan", "Grup",
       [] {
         UsarProfIndet = 1;
         UsarAulaIndet = 1;
         Grupo("1A");
       },
       {{"Grupo nº 1 sin nivel", "GRUPOS", 0, -1},
        {"Grupo nº 1 sin curso", "GRUPOS", 0, -1},
        {"Grupo nº 1 sin grupo", "GRUPOS", 0, -1}}},
      {"marca '5' en un profesor", "Prof",
       [] {
         const int32_t p = Prof("P1");
         // Marks 3 and 7 lie within the 60 of a week of 5 days of 6 hours and give one finding
         // each, with the same text. Mark 200 is beyond them and gives none.
         Profes[p].Marcas[3] = '5';
         Profes[p].Marcas[7] = 'q';
         Profes[p].Marcas[200] = '7';  // outside the week in use: not examined
       },
       {{"Caracter incorrecto en el cuadro horario Nº 1", "PROFES", 0, -1},
        {"Caracter incorrecto en el cuadro horario Nº 1", "PROFES", 0, -1}}},
      {"marca '5' en un aula se acepta; aula alternativa desplaza", "Aula",
       [] {
         UsarAulasAlter = 1;
         Aula("A1");
         const int32_t a = Aula("A2");
         Aulas[a].Marcas[3] = '5';
         Aulas[a].Marcas[4] = 'q';
       },
       {{"Caracter incorrecto en el cuadro horario Nº 3", "AULAS", 2, -1}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    InicializarDatos();
    // A case turns its options on inside its own builder. They are cleared first so that a shift
    // caused by one case does not carry over to the next.
    UsarProfIndet = UsarAulaIndet = UsarAulasAlter = 0;
    for (TTable* t : Trabajo()) dm.VaciarTabla(*t);
    c.escuela();
    Escribir();
    VaciarTablaErrores();
    // The result is 1 when this kind has findings and 0 when it has none. HayErrores is a
    // separate, shared flag.
    EXPECT_EQ(ComprobarEntidades(c.tipo, -1), 1);
    EXPECT_EQ(Hallazgos(), c.esperado);
    EXPECT_EQ(dm.Comprobando, 0);
  }
}

TEST_F(Comprobaciones, BadMarksAreReplacedInTheTeacherButKeptInTheClassroom) {
  const int32_t p = Prof("P1");
  const int32_t a = Aula("A1");
  Profes[p].Marcas[3] = '5';
  Aulas[a].Marcas[3] = '5';
  Escribir();
  // The kind is accepted in any of the spellings used here: "prof" and "AULA" work like the "Prof"
  // and "Aula" of other tests.
  ComprobarEntidades("prof", -1);
  ComprobarEntidades("AULA", -1);
  // A classroom mark may be a digit, which a later test uses for a room that holds several
  // lessons. For a teacher '5' is not a valid mark, and the check rewrites it as '.' in the model.
  EXPECT_EQ(Profes[p].Marcas[3], '.');
  EXPECT_EQ(Aulas[a].Marcas[3], '5');
}

TEST_F(Comprobaciones, EntitiesKeepWhatAnEarlierCheckFound) {
  Prof("P1");
  Escribir();
  HayErrores = 1;
  // The return value speaks for this kind alone, so it is 0 although HayErrores was 1 before the
  // call and stays 1. A check may raise the shared flag but must not lower it, or a later clean
  // section would hide an earlier error.
  EXPECT_EQ(ComprobarEntidades("Prof", -1), 0);  // this kind is clean
  EXPECT_EQ(HayErrores, 1);
  HayErrores = 0;
  EXPECT_EQ(ComprobarEntidades("Prof", -1), 0);
  EXPECT_EQ(HayErrores, 0);
}

TEST_F(Comprobaciones, OneEntityOnly) {
  Prof("");
  Prof("");
  Escribir();
  // The second argument is the index of the one entity to check; -1 elsewhere means all of that
  // kind. Both teachers lack an abbreviation, but index 1 yields just the finding for nº 2.
  EXPECT_EQ(ComprobarEntidades("Prof", 1), 1);
  EXPECT_EQ(Hallazgos(), (std::vector<FilaError>{{"Nº 2 sin abreviatura", "PROFES", 1, -1}}));
}

TEST_F(Comprobaciones, EmptyClassroomTableWritesNothing) {
  Prof("P1");
  Escribir();
  // With no rows to walk not even the section title is written, unlike a table that has rows and
  // no findings.
  EXPECT_EQ(ComprobarEntidades("Aula", -1), 0);
  EXPECT_TRUE(Errores().empty());
  EXPECT_EQ(dm.Comprobando, 0);
}

TEST_F(Comprobaciones, EntityTitle) {
  Grupo("1A");
  Escribir();
  ComprobarEntidades("Grup", -1);
  ASSERT_FALSE(Errores().empty());
  // A dBase text field keeps no trailing blank.
  EXPECT_EQ(Errores()[0], (FilaError{"EN GRUPOS:", "GRUPOS", -1, -1}));
}

// Only the sections that found something keep their titles; a title of the
// whole-timetable checks stays while any section under it does.
TEST_F(Comprobaciones, TitlesWithNothingUnderThemAreRemoved) {
  Prof("P1");
  Grupo("1A");  // no level, course nor group
  Aula("A1");
  Escribir();
  VaciarTablaErrores();
  ComprobarEntidades("Prof", -1);
  ComprobarEntidades("Grup", -1);
  ComprobarEntidades("Aula", -1);
  // Three titles plus three findings for the group. Teachers and classrooms have nothing under
  // their titles, so four rows remain after the clean-up.
  ASSERT_EQ(Errores().size(), 6u);
  QuitarTitulosVacios();
  EXPECT_EQ(Errores(), (std::vector<FilaError>{{"EN GRUPOS:", "GRUPOS", -1, -1},
                                               {"Grupo nº 1 sin nivel", "GRUPOS", 0, -1},
                                               {"Grupo nº 1 sin curso", "GRUPOS", 0, -1},
                                               {"Grupo nº 1 sin grupo", "GRUPOS", 0, -1}}));
  // Removing empty titles touches rows alone; the flag raised by the group's findings stays up.
  EXPECT_EQ(HayErrores, 1);
  // Nothing found: no title at all; a finding that names no row is no title.
  VaciarTablaErrores();
  ComprobarEntidades("Prof", -1);
  ComprobarMarcosHorarios();
  QuitarTitulosVacios();
  EXPECT_TRUE(Errores().empty());
  UsarMarcos = 1;
  // Framework 0 starts at 540 minutes, 09:00, and framework 1 at 480, 08:00. The finding carries
  // linea -1 just like a title, so the clean-up cannot take the missing row number as the mark of
  // a title.
  FranjasMarco[0][0].InicioMin = 540;
  FranjasMarco[1][0].InicioMin = 480;
  MarcoHorarioEnUso[0] = MarcoHorarioEnUso[1] = 1;
  VaciarTablaErrores();
  ComprobarMarcosHorarios();
  QuitarTitulosVacios();
  ASSERT_GE(Errores().size(), 2u);
  EXPECT_EQ(Errores()[0].texto, "EN MARCOS HORARIOS");
  EXPECT_EQ(Errores()[1].texto,
            "La primera hora del marco 1 empieza antes que la primera hora del marco 0");
}

// ---------------------------------------------------------------- time frameworks

TEST_F(Comprobaciones, OverlappingPeriods) {
  MarcoHorarioEnUso[0] = 1;
  for (int p = 0; p < PosicionesDia; ++p) {
    // Two slots per hour: p / 2 is the hour and p % 2 the half. Slots 0, 1 and 2 start at 480, 510
    // and 540, and each lasts 60 minutes. Slots 0 and 1 therefore overlap by design, and the check
    // does not report that; it compares one hour with the next.
    FranjasMarco[0][p].InicioMin = 480 + 60 * (p / 2) + (p % 2) * 30;
    FranjasMarco[0][p].DuracionMin = 60;
  }
  // Slot 2 is the start of hour 2. Hour 1 runs from 480 to 540, so a start at 510 falls inside it;
  // putting 540 back below makes the two meet exactly, which is no overlap.
  FranjasMarco[0][2].InicioMin = 510;  // hour 2 starts at 08:30
  ComprobarMarcosHorarios();
  EXPECT_EQ(Errores(), (std::vector<FilaError>{
                           {"EN MARCOS HORARIOS", "", -1, -1},
                           {"Superposición de hora 1 con hora 2 en marco 0", "MARCOSHORARIOS",
                            -1, -1},
                       }));
  EXPECT_EQ(HayErrores, 1);

  VaciarTablaErrores();
  FranjasMarco[0][2].InicioMin = 540;
  ComprobarMarcosHorarios();
  EXPECT_EQ(Errores().size(), 1u);  // the title is written anyway
  EXPECT_EQ(HayErrores, 0);
}

TEST_F(Comprobaciones, SecondFrameworkStartingFirst) {
  UsarMarcos = 1;
  FranjasMarco[0][0].InicioMin = 540;
  FranjasMarco[1][0].InicioMin = 480;
  ComprobarMarcosHorarios();
  // The framework is compared with framework 0 although neither is marked as in use here: the
  // option and the two start times are enough.
  EXPECT_TRUE(HayTexto("La primera hora del marco 1 empieza antes que la primera hora del marco 0"));
  EXPECT_EQ(HayErrores, 1);
}

TEST_F(Comprobaciones, FrameworksKeepWhatAnEarlierCheckFound) {
  HayErrores = 1;
  ComprobarMarcosHorarios();
  EXPECT_EQ(HayErrores, 1);
}

// ---------------------------------------------------------------- teacher assignments

TEST_F(Comprobaciones, TeacherAssignments) {
  UsarProfIndet = 1;
  Asig("MAT");
  Prof("P1");
  GrupoCompleto("1A");
  FilaAsigProfModelo("MAT", "1ESO", "1", {{"", 2}});                 // no teacher in column 1
  FilaAsigProfModelo("", "", "", {});                                // everything missing
  FilaAsigProfModelo("LEN", "2ESO", "1", {{"P1", 1}, {"QQ", 1}});  // unknown ones
  Escribir();
  ComprobarAsigProf();
  EXPECT_EQ(Errores(),
            (std::vector<FilaError>{
                {"EN ASIGNATURAS DE PROFESORES", "ASIGPROF", -1, -1},
                {"No se ha asignado ningún profesor en línea nº 1", "ASIGPROF", 0, 0},
                {"Sin asignatura en línea nº 2", "ASIGPROF", 1, 0},
                {"Sin nivel en línea nº 2", "ASIGPROF", 1, 1},
                {"Sin curso en línea nº 2", "ASIGPROF", 1, 2},
                {"No existe Nivel/Curso de línea nº 2", "ASIGPROF", 1, 1},
                {"No se ha asignado ningún Nº de grupos en línea nº 2", "ASIGPROF", 1, 0},
                {"No se ha asignado ningún profesor en línea nº 2", "ASIGPROF", 1, 0},
                {"No existe asignatura de línea nº 3", "ASIGPROF", 2, 0},
                {"No existe Nivel/Curso de línea nº 3", "ASIGPROF", 2, 1},
                {"Sin profesor en columna 1, línea 1.", "ASIGPROF", 0, 0},
                {"Suma de grupos en línea 1 incorrecto (puestos: 2; en asignaturas:0)",
                 "ASIGPROF", 0, 0},
                {"Profesor desconocido en columna 2 línea 3.", "ASIGPROF", 2, 1},
                {"Suma de grupos en línea 3 incorrecto (puestos: 2; en asignaturas:0)",
                 "ASIGPROF", 2, 0},
            }));
  EXPECT_TRUE(marco.Llamado("PestanaAsigProf"));
}

TEST_F(Comprobaciones, TeacherAssignmentCountsTheLinesItServes) {
  UsarProfIndet = 1;
  Asig("MAT");
  Prof("P1");
  Prof("P2");
  GrupoCompleto("1A", "1ESO", "1", "A");
  GrupoCompleto("1B", "1ESO", "1", "B");
  // Both lines have teacher "*" and belong to the same subject, level and course, so one
  // assignment row serves them. Being in connection 4 they take place together and need two
  // different teachers.
  Linea("MAT", "1A", "*", {}, "2", "2", 4, "2");
  Linea("MAT", "1B", "*", {}, "2", "2", 4, "2");
  FilaAsigProfModelo("MAT", "1ESO", "1", {{"P1", 1}});
  Escribir();
  ComprobarAsigProf();
  // Two lines of connection 4 for one teacher; and only one group offered.
  EXPECT_EQ(Hallazgos(),
            (std::vector<FilaError>{
                {"No hay suficientes profesores para la conexión 4.", "ASIGPROF", 0, 0},
                {"Suma de grupos en línea 1 incorrecto (puestos: 1; en asignaturas:2)",
                 "ASIGPROF", 0, 0},
            }));
  VaciarTablaErrores();
  // Changed in the model after the tables were written, and the next check sees it: teachers and
  // group counts are read from the model. P2 with one group brings the offer to 1 + 1 = 2 and
  // gives connection 4 its second teacher, so both findings go.
  plat::CopiarCampo(FilasAsigProf[0].Prof[1], "P2");
  FilasAsigProf[0].NGr[1] = 1;
  ComprobarAsigProf();
  EXPECT_TRUE(Hallazgos().empty());
  EXPECT_EQ(HayErrores, 0);
}

TEST_F(Comprobaciones, TeacherAssignmentsNeedTheUndeterminedTeacherOption) {
  FilaAsigProfModelo("", "", "", {});
  Escribir();
  ComprobarAsigProf();
  // With the option off the check is skipped before its title, although the row is entirely empty.
  EXPECT_TRUE(Errores().empty());
}

TEST_F(Comprobaciones, UndeterminedTeacherListFillsAFreeRow) {
  Asig("MAT");
  GrupoCompleto("1A");
  Linea("MAT", "1A", "*", {}, "2", "2");
  // The list is built from resolved lines, so the names have to be resolved first. Level and
  // course come from the line's group 1A, as the line itself holds neither.
  ASSERT_EQ(Resolver(), 1);
  CrearListaProfIndet();
  ASSERT_EQ(NumAsigProf, 1);
  EXPECT_EQ(FilasAsigProf[0].Id, 0);
  EXPECT_STREQ(FilasAsigProf[0].Asig, "MAT");
  EXPECT_STREQ(FilasAsigProf[0].Nivel, "1ESO");
  EXPECT_STREQ(FilasAsigProf[0].Curso, "1");
  CrearListaProfIndet();  // already there
  EXPECT_EQ(NumAsigProf, 1);
}

// ---------------------------------------------------------------- subject lines

const char* const H = "\xBD";  // the half sign as the model keeps it

// Builds an expected row of the ASIG table. From here on the plain name finds this function first
// and hides the subject helper, so the tests below write escuela::Asig for that one.
FilaError Asig(const char* texto, long linea, long item) { return {texto, "ASIG", linea, item}; }

TEST_F(Comprobaciones, SubjectLineFindings) {
  struct Caso {
    const char* nombre;
    std::function<void(TLineaAsig&)> cambio;
    std::vector<FilaError> esperado;
  };
  // Session texts with the half sign: a digit may be followed by one half, so "1½1" is 1.5 + 1 =
  // 2.5 hours. "½1" has no digit before the half and "1½½" has a half before the second half; both
  // are refused.
  const std::string mediaYUna = std::string("1") + H + "1";
  const std::string mediaPrimero = std::string(H) + "1";
  const std::string dosMedias = std::string("1") + H + H;
  const std::string unaYMedia = std::string("1") + H;
  const std::string dosYMedia = std::string("2") + H;
  const char* incorrectas = "Sesiones de conexión incorrectas en línea nº 1";
  // Each case alters one correct line: MAT, group 1A, teacher P1, classroom A1, 3 hours in
  // sessions "21". Sessions "22" add up to 4 instead of 3 and give one finding. Other fields are
  // adjusted where needed, so that a case shows the finding it is about and no side effects.
  const Caso casos[] = {
      {"correcta", [](TLineaAsig&) {}, {}},
      {"3 horas en 22", [](TLineaAsig& l) { plat::CopiarCampo(l.Sesi, "22"); },
       {Asig("Total de sesiones diferente de nº de horas. Línea nº 1", 0, 5)}},
      {"2½ en 1½1",
       [&](TLineaAsig& l) {
         plat::CopiarCampo(l.NHoras, dosYMedia);
         plat::CopiarCampo(l.Sesi, mediaYUna);
       },
       {}},
      {"½ al principio",
       [&](TLineaAsig& l) {
         plat::CopiarCampo(l.NHoras, unaYMedia);
         plat::CopiarCampo(l.Sesi, mediaPrimero);
       },
       {Asig("En sesiones. Antes del '½' debe haber un número (0,1,2..)", 0, 4)}},
      {"dos ½ seguidos",
       [&](TLineaAsig& l) {
         plat::CopiarCampo(l.NHoras, "2");
         plat::CopiarCampo(l.Sesi, dosMedias);
       },
       {Asig("En sesiones. Antes del '½' debe haber un número (0,1,2..)", 0, 4)}},
      {"quince sesiones",
       [](TLineaAsig& l) {
         // Fifteen sessions of one hour with 15 hours declared: the totals agree, so the count is
         // what is reported. Fourteen, in the next case, is the most accepted.
         plat::CopiarCampo(l.NHoras, "15");
         plat::CopiarCampo(l.Sesi, std::string(15, '1'));
       },
       {Asig("Demasiadas sesiones (más de 14) en línea nº 1", 0, 5)}},
      {"catorce sesiones",
       [](TLineaAsig& l) {
         plat::CopiarCampo(l.NHoras, "14");
         plat::CopiarCampo(l.Sesi, std::string(14, '1'));
       },
       {}},
      {"sin horas",
       [](TLineaAsig& l) {
         plat::CopiarCampo(l.NHoras, "");
         plat::CopiarCampo(l.Sesi, "");
       },
       {Asig("Nº de horas incorrecto en línea nº 1", 0, 4)}},
      {"tipo g", [](TLineaAsig& l) { l.Tipo = 'g'; },
       {Asig("Tipo incorrecto (' ' o 'G' o 'B') en línea nº 1", 0, 6)}},
      {"tipo B", [](TLineaAsig& l) { l.Tipo = 'B'; }, {}},
      {"asignatura desconocida", [](TLineaAsig& l) { plat::CopiarCampo(l.Asig, "XX"); },
       {Asig("Asignatura desconocida en línea nº 1", 0, 0)}},
      {"actividad desconocida", [](TLineaAsig& l) { plat::CopiarCampo(l.Activ, "XX"); },
       {Asig("Actividad desconocida en línea nº 1", 0, 0)}},
      {"grupo desconocido", [](TLineaAsig& l) { plat::CopiarCampo(l.Grup, "ZZ"); },
       {Asig("Grupo desconocido en línea nº 1", 0, 1)}},
      {"profesor desconocido", [](TLineaAsig& l) { plat::CopiarCampo(l.Prof, "QQ"); },
       {Asig("Profesor desconocido en línea nº 1", 0, 2)}},
      {"profesor P*", [](TLineaAsig& l) { plat::CopiarCampo(l.Prof, "P*"); },
       {Asig("Profesor indeterminado (prohibido 'P*' p.ej.) en línea nº 1", 0, 2)}},
      {"profesor * sin grupo",
       [](TLineaAsig& l) {
         plat::CopiarCampo(l.Prof, "*");
         plat::CopiarCampo(l.Grup, "");
       },
       {Asig("Profesor indeterminado y sin grupo en línea nº 1", 0, 2)}},
      {"grupo 1*", [](TLineaAsig& l) { plat::CopiarCampo(l.Grup, "1*"); },
       {Asig("Grupo indeterminado (prohibido 'G*' p.ej.) en línea nº 1", 0, 2)}},
      {"dos aulas desconocidas",
       [](TLineaAsig& l) {
         // Classroom slots 1 and 3 are wrong, and each gives a row of its own. The two rows are
         // identical, so they must not be merged as duplicates.
         plat::CopiarCampo(l.Aula[1], "ZZ");
         plat::CopiarCampo(l.Aula[3], "YY");
       },
       {Asig("Aula desconocida en línea nº 1", 0, 3), Asig("Aula desconocida en línea nº 1", 0, 3)}},
      {"conexión 1000",
       [](TLineaAsig& l) {
         l.NCon = 1000;
         plat::CopiarCampo(l.SesiCon, "2");
       },
       {Asig("Nº de conexión incorrecto (nº con<1 o nº con>999) en línea nº 1", 0, 8)}},
      {"conexión 0",
       [](TLineaAsig& l) {
         // 0 counts as a connection number and is out of range. A line without a connection holds
         // NINGUNO instead, as in the unaltered line.
         l.NCon = 0;
         plat::CopiarCampo(l.SesiCon, "2");
       },
       {Asig("Nº de conexión incorrecto (nº con<1 o nº con>999) en línea nº 1", 0, 8)}},
      {"conexión sin sesiones", [](TLineaAsig& l) { l.NCon = 5; },
       {Asig("Hay nº de conexión y no hay sesiones conectadas en línea nº 1", 0, 8)}},
      {"sesiones sin conexión", [](TLineaAsig& l) { plat::CopiarCampo(l.SesiCon, "2"); },
       {Asig("Hay sesiones conectadas y no hay nº de conexión en línea nº 1", 0, 8)}},
      {"conectada 2",
       [](TLineaAsig& l) {
         // The connected sessions must be among the line's own: "2" is one of "21", while the "3"
         // of a later case is not and is refused. "(2)" is accepted as well; empty or unclosed
         // parentheses have findings of their own.
         l.NCon = 3;
         plat::CopiarCampo(l.SesiCon, "2");
       },
       {}},
      {"conectada (2)",
       [](TLineaAsig& l) {
         l.NCon = 3;
         plat::CopiarCampo(l.SesiCon, "(2)");
       },
       {}},
      {"conectada 3",
       [](TLineaAsig& l) {
         l.NCon = 3;
         plat::CopiarCampo(l.SesiCon, "3");
       },
       {Asig(incorrectas, 0, 8)}},
      {"conectada ()",
       [](TLineaAsig& l) {
         l.NCon = 3;
         plat::CopiarCampo(l.SesiCon, "()");
       },
       {Asig("Paréntesis vacío en línea nº 1", 0, 2)}},
      {"conectada (2 sin cierre",
       [](TLineaAsig& l) {
         l.NCon = 3;
         plat::CopiarCampo(l.SesiCon, "(2");
       },
       {Asig("Falta cierre de paréntesis en línea nº 1", 0, 2)}},
      {"conectada solo puntos",
       [](TLineaAsig& l) {
         l.NCon = 3;
         plat::CopiarCampo(l.SesiCon, "...");
       },
       {Asig(incorrectas, 0, 8)}},
      {"conectada 1½ con sesión 1½",
       [&](TLineaAsig& l) {
         // The line becomes 2½ hours in sessions 1½ and 1, so that a connected session of 1½ has a
         // session of the same length to match.
         plat::CopiarCampo(l.NHoras, dosYMedia);
         plat::CopiarCampo(l.Sesi, mediaYUna);
         l.NCon = 3;
         plat::CopiarCampo(l.SesiCon, unaYMedia);
       },
       {}},
      {"profesor * sin fila de asignación", [](TLineaAsig& l) { plat::CopiarCampo(l.Prof, "*"); },
       {Asig("Profesor '*' no definido en asig. de profesores en línea nº 1", 0, 8)}},
      {"profesor * con fila de asignación",
       [](TLineaAsig& l) {
         plat::CopiarCampo(l.Prof, "*");
         // The assignment row must match the line's subject and its group's level and course: MAT,
         // 1ESO, 1. Without such a row a "*" teacher is reported as not defined.
         FilaAsigProfModelo("MAT", "1ESO", "1", {{"P1", 1}});
       },
       {}},
      {"profesor * con conectadas que no suman",
       [](TLineaAsig& l) {
         // With a "*" teacher the connected sessions have to cover all the hours: "2" is connected
         // but the line has 3. The same "2" passes when the teacher is named.
         plat::CopiarCampo(l.Prof, "*");
         l.NCon = 3;
         plat::CopiarCampo(l.SesiCon, "2");
         FilaAsigProfModelo("MAT", "1ESO", "1", {{"P1", 1}});
       },
       {Asig("Total de sesiones conectadas diferente de nº de horas (y profesor *). Línea nº 1",
             0, 5)}},
      {"concierto desconocido", [](TLineaAsig& l) { plat::CopiarCampo(l.CConcierto, "C9"); },
       {Asig("Tipo de concierto desconocido en línea nº 1", 0, 0)}},
      {"concierto conocido", [](TLineaAsig& l) { plat::CopiarCampo(l.CConcierto, "C1"); }, {}},
      {"nivel sin conexión flexible", [](TLineaAsig& l) { l.NivelCon = 2; },
       {Asig("Hay nivel de conexión sin nº de conexión flexible en línea nº 1", 0, 8)}},
      // A level outside 1..20 leaves the flexible connection without a
      // matrix, so its load never fits either.
      {"flexible sin nivel",
       [](TLineaAsig& l) {
         l.NConFlex = 5;
         plat::CopiarCampo(l.SesiCon, "2");
       },
       {Asig("Nº de conexión flexible sin nivel en línea nº 1", 0, 8),
        Asig("Demasiadas horas en el nivel 29999 de la conexión flexible 5 en línea nº 1", 0,
             8)}},
      {"flexible nivel 0 con otro miembro en el nivel 1",
       [](TLineaAsig& l) {
         l.NConFlex = 5;
         // Level 0 passes here with another member of flexible connection 5 at level 1, which is
         // why the second line is added.
         l.NivelCon = 0;
         plat::CopiarCampo(l.SesiCon, "2");
         TLineaAsig& o = Linea("LEN", "1A", "P2", {}, "1", "1", NINGUNO, "1");
         o.NConFlex = 5;
         o.NivelCon = 1;
       },
       {}},
      {"flexible nivel 20",
       [](TLineaAsig& l) {
         l.NConFlex = 5;
         // The highest level accepted. The next case uses 21 and gets two findings, for the level
         // and for the load.
         l.NivelCon = 20;
         plat::CopiarCampo(l.SesiCon, "2");
       },
       {}},
      {"flexible nivel 21",
       [](TLineaAsig& l) {
         l.NConFlex = 5;
         l.NivelCon = 21;
         plat::CopiarCampo(l.SesiCon, "2");
       },
       {Asig("Nivel de conexión incorrecto (nivel<1 o nivel>5) en línea nº 1", 0, 8),
        Asig("Demasiadas horas en el nivel 21 de la conexión flexible 5 en línea nº 1", 0, 8)}},
      {"flexible con puntos",
       [](TLineaAsig& l) {
         l.NConFlex = 5;
         l.NivelCon = 1;
         plat::CopiarCampo(l.SesiCon, "2.");
       },
       {Asig("No se puede poner puntos en conexión flexible - línea nº 1", 0, 8)}},
      {"flexible con dos aulas",
       [](TLineaAsig& l) {
         l.NConFlex = 5;
         l.NivelCon = 1;
         plat::CopiarCampo(l.SesiCon, "2");
         plat::CopiarCampo(l.Aula[1], "A1");
       },
       {Asig("Aula indeterminada o alternativa usada en Conexión Flexible en línea nº 1.", 0,
             8)}},
      {"flexible usada como normal",
       [](TLineaAsig& l) {
         // The first line uses 5 as a flexible connection and the added one uses the same number
         // as an ordinary connection. The clash is what is reported.
         l.NConFlex = 5;
         l.NivelCon = 1;
         plat::CopiarCampo(l.SesiCon, "2");
         TLineaAsig& o = Linea("LEN", "1A", "P2", {}, "2", "2", 5, "2");
         (void)o;
       },
       {Asig("Conexión 5 usada como conexión normal y como conexión flexible en línea nº 1", 0,
             8)}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    InicializarDatos();
    // Texts with a half sign switch this on during the check, so it is put back before each case;
    // otherwise the cases after a half-hour one would run in another mode.
    MediasHoras = 0;
    NumDias = 5;
    NumHoras = 6;
    for (TTable* t : Trabajo()) dm.VaciarTabla(*t);
    escuela::Asig("MAT");
    escuela::Asig("LEN");
    Prof("P1");
    Prof("P2");
    GrupoCompleto("1A");
    Aula("A1");
    Conciertos[0].Id = 0;
    plat::CopiarCampo(Conciertos[0].CodConc, "C1");
    NumConciertos = 1;
    // The change is made before the names are resolved, so an unknown name or a second line added
    // by the case goes through Resolver like the rest.
    c.cambio(Linea("MAT", "1A", "P1", {"A1"}, "3", "21"));
    ASSERT_EQ(Resolver(), 1);
    Escribir();
    VaciarTablaErrores();
    ComprobarAsig();
    const std::vector<FilaError> todo = Errores();
    ASSERT_FALSE(todo.empty());
    EXPECT_EQ(todo[0], (FilaError{"EN ASIGNATURAS", "ASIG", -1, -1}));
    std::vector<FilaError> primera;
    // Cases that add a second line may have findings on it too. Just those of the first line are
    // compared, and the whole list is printed on failure.
    for (const FilaError& f : Hallazgos())
      if (f.linea == 0) primera.push_back(f);
    EXPECT_EQ(primera, c.esperado) << ::testing::PrintToString(todo);
    EXPECT_EQ(ErroresAsig, c.esperado.empty() ? 0 : 1);
    EXPECT_EQ(dm.Comprobando, 0);
  }
}

TEST_F(Comprobaciones, HalfHourTextsSwitchHalfHoursOn) {
  escuela::Asig("MAT");
  // 2½ hours in 1½ + 1 add up, so there is no finding; reading the half sign is enough to turn
  // MediasHoras on.
  Linea("MAT", "", "", {}, (std::string("2") + H).c_str(), (std::string("1") + H + "1").c_str());
  ASSERT_EQ(Resolver(), 1);
  Escribir();
  ComprobarAsig();
  EXPECT_EQ(MediasHoras, 1);
  EXPECT_TRUE(Hallazgos().empty());
}

TEST_F(Comprobaciones, LineNumbersFollowTheChosenOrder) {
  escuela::Asig("MAT");
  Linea("MAT", "", "", {}, "", "");
  Linea("MAT", "", "", {}, "2", "2");
  Linea("MAT", "", "", {}, "", "");
  ASSERT_EQ(Resolver(), 1);
  Escribir(/*inverso=*/true);  // N: line 2 first, line 0 last
  ComprobarAsig();
  EXPECT_EQ(DatosLineas[2].N, 1);
  EXPECT_EQ(DatosLineas[0].N, 3);
  // The lines are walked by model index but named by their N: index 0 is in row 3 and comes first
  // with linea 2, index 2 is in row 1 and comes second with linea 0.
  EXPECT_EQ(Hallazgos(), (std::vector<FilaError>{
                             Asig("Nº de horas incorrecto en línea nº 3", 2, 4),
                             Asig("Nº de horas incorrecto en línea nº 1", 0, 4),
                         }));
}

TEST_F(Comprobaciones, ConnectionsAcrossLines) {
  escuela::Asig("MAT");
  escuela::Asig("LEN");
  Prof("P1");
  Prof("P2");
  GrupoCompleto("1A");
  // Two members of flexible connection 5 at the same level, through
  // ordinary connection 6; a third line uses connection 6 outside it.
  for (const char* a : {"MAT", "LEN"}) {
    TLineaAsig& l = Linea(a, "1A", "P1", {}, "1", "1", 6, "1");
    l.NConFlex = 5;
    l.NivelCon = 1;
  }
  Linea("MAT", "1A", "P2", {}, "1", "1", 6, "1");
  ASSERT_EQ(Resolver(), 1);
  Escribir();
  ComprobarAsig();
  std::vector<FilaError> primera;
  // Keeps the findings of the first line, one member of the flexible connection; the other two
  // lines have their own.
  for (const FilaError& f : Hallazgos())
    if (f.linea == 0) primera.push_back(f);
  EXPECT_EQ(primera,
            (std::vector<FilaError>{
                Asig("Dos asignaturas del mismo nivel conectadas en conexión flexible 5 en línea "
                     "nº 1",
                     0, 8),
                Asig("Conex. normal 6 usada dentro y fuera de conex. flexible 5. Línea nº 1", 0, 8),
                Asig("Conex. normal 6 usada dentro y fuera de conex. flexible 5. Línea nº 1", 0, 8),
            }));
}

TEST_F(Comprobaciones, FlexibleLevelLoadAddsUpToTheLine) {
  NumDias = 1;
  NumHoras = 3;
  escuela::Asig("MAT");
  escuela::Asig("LEN");
  Prof("P1");
  Prof("P2");
  GrupoCompleto("1A");
  for (const char* a : {"MAT", "LEN"}) {
    TLineaAsig& l = Linea(a, "1A", a[0] == 'M' ? "P1" : "P2", {}, "2", "2", NINGUNO, "2");
    l.NConFlex = 5;
    l.NivelCon = 1;
  }
  ASSERT_EQ(Resolver(), 1);
  // Makes sure the flexible connection has its matrix, with fewer than 4 columns. The load is
  // added up in line order: 2 hours after the first line, which fit, and 2 + 2 = 4 after the
  // second, which do not. That is why the finding falls on line nº 2 alone.
  ASSERT_GT(Conexiones[5].Columnas, 0);
  ASSERT_LT(Conexiones[5].Columnas, 4);
  Escribir();
  ComprobarAsig();
  // The first line's two hours fit; with the second's the level holds four.
  EXPECT_EQ(Hallazgos(), (std::vector<FilaError>{Asig(
                             "Demasiadas horas en el nivel 1 de la conexión flexible 5 en línea nº 2",
                             1, 8)}));
}

TEST_F(Comprobaciones, ConnectionAcrossTimeFrameworks) {
  UsarMarcos = 1;
  escuela::Asig("MAT");
  GrupoCompleto("1A");
  const int32_t b = GrupoCompleto("1B", "1ESO", "1", "B");
  // Puts 1B on time framework 1 while 1A stays on 0. The two lines of connection 3 would not start
  // at the same time, and each of them is reported.
  Grupos[b].BandaH = 1;
  Linea("MAT", "1A", "", {}, "1", "1", 3, "1");
  Linea("MAT", "1B", "", {}, "1", "1", 3, "1");
  ASSERT_EQ(Resolver(), 1);
  Escribir();
  ComprobarAsig();
  EXPECT_EQ(Hallazgos(),
            (std::vector<FilaError>{
                Asig("Marco horario diferente dentro de conexión 3 en línea nº 1", 0, 8),
                Asig("Marco horario diferente dentro de conexión 3 en línea nº 2", 1, 8),
            }));
}

TEST_F(Comprobaciones, LineFindingsResetTheFilterOfTheSubjectLines) {
  escuela::Asig("MAT");
  Linea("MAT", "", "", {}, "1", "1");
  Linea("XX", "", "", {}, "1", "1");
  ASSERT_EQ(Resolver(), 1);
  Escribir(/*inverso=*/true);
  TTable& asig = dm.TablaAsig;
  // The filter shows only the XX line, which is the faulty one. As the finding refers to a row
  // that a filter might hide, the check must take the filter off and reset the frame's filter
  // controls.
  asig.SetFilter("ASIG='XX'");
  asig.SetFiltered(true);
  marco.actual = &asig;
  marco.orden = "ASIG";
  ComprobarAsig();
  EXPECT_EQ(ErroresAsig, 1);
  EXPECT_FALSE(asig.Filtered());
  // The first two calls also happen when there is no finding. The rest is the reset of the filter,
  // ending with the subject lines' tab being shown.
  EXPECT_EQ(marco.llamadas,
            (std::vector<std::string>{"Panel+", "Filtros+", "VaciarCajas", "Panel-",
                                      "ReiniciarDialogo", "Filtros-", "Panel-", "PestanaAsig"}));
  // Renumbered in the chosen order, left in the order N.
  EXPECT_EQ(asig.IndexName(), "N");
  asig.First();
  // XX was written first with N 1. Numbering by ASIG puts MAT ahead, so it now holds N 1 in the
  // table that is left ordered by N.
  EXPECT_EQ(asig.FieldByName("ASIG").AsString(), "MAT");
  EXPECT_EQ(asig.FieldByName("N").AsInteger(), 1);
}

TEST_F(Comprobaciones, CleanLinesLeaveTheFilterAlone) {
  escuela::Asig("MAT");
  Linea("MAT", "", "", {}, "1", "1");
  ASSERT_EQ(Resolver(), 1);
  Escribir();
  dm.TablaAsig.SetFilter("ASIG='MAT'");
  dm.TablaAsig.SetFiltered(true);
  marco.actual = &dm.TablaAsig;
  ComprobarAsig();
  EXPECT_EQ(ErroresAsig, 0);
  EXPECT_TRUE(dm.TablaAsig.Filtered());
  EXPECT_EQ(marco.llamadas, (std::vector<std::string>{"Panel+", "Filtros+"}));
}

// ---------------------------------------------------------------- whole timetable

class Totales : public Comprobaciones {
 protected:
  // What Numerar does around the checks: names resolved, arrays made.
  int32_t Comprobar() {
    // Marks the names as still to be resolved, so AsignaClaves does its work for the school just
    // built. The result -1 tells a failed preparation apart from the 0 and 1 of the checks. The
    // arrays stay reserved afterwards, so tests with several cases release them after each one.
    ClavesPendientes = 1;
    if (!AsignaClaves() || !ReservarTrabajoNumerar()) return -1;
    return HacerComprobaciones();
  }
  // A group of 30 class hours whose own grid allows 50 half hours.
  void GrupoApretado() {
    escuela::Asig("MAT");
    const int32_t g = GrupoCompleto("1A");
    // Marks 10 and 11 are the two halves of the sixth hour. Shutting them on five days leaves 60 -
    // 10 = 50 half hours, while six lines of 5 hours need 60.
    for (int d = 0; d < 5; ++d) Grupos[g].Marcas[d * 12 + 10] = Grupos[g].Marcas[d * 12 + 11] = 'x';
    for (int p = 0; p < 6; ++p) {
      const std::string prof = "P" + std::to_string(p + 1);
      // Each line has a teacher of its own with just 5 hours, so the group is the one that is
      // overfull.
      Prof(prof.c_str());
      Linea("MAT", "1A", prof.c_str(), {}, "5", "11111");
    }
    Escribir();
  }
  // MAT 1A P1 in A1, and LEN 1B of teacher `prof` in `aula`: two lines of
  // connection 4, in two groups; A2 is a classroom too.
  void DosLineasConectadas(const char* prof, const char* aula) {
    escuela::Asig("MAT");
    escuela::Asig("LEN");
    Prof("P1");
    Prof("P2");
    GrupoCompleto("1A");
    GrupoCompleto("1B", "1ESO", "1", "B");
    Aula("A1");
    Aula("A2");
    Linea("MAT", "1A", "P1", {"A1"}, "2", "2", 4, "2");
    Linea("LEN", "1B", prof, {aula}, "2", "2", 4, "2");
    Escribir();
  }
  // Looks for part of the text but demands the exact table and row, so a right message placed on
  // the wrong row does not pass.
  bool HayFila(const std::string& parte, const char* tabla, long linea) {
    for (const FilaError& f : Errores())
      if (f.texto.find(parte) != std::string::npos && f.tabla == tabla && f.linea == linea)
        return true;
    return false;
  }
  int Cuantas(const std::string& parte) {
    int n = 0;
    for (const FilaError& f : Errores()) n += f.texto.find(parte) != std::string::npos;
    return n;
  }
};

TEST_F(Totales, NoSubjectNames) {
  PreguntarComprobaciones = 1;
  HayErrores = 1;
  // A school without subjects ends the checks at once: the flag left at 1 is cleared, nothing is
  // written and the question is not asked.
  EXPECT_EQ(Comprobar(), 0);
  EXPECT_TRUE(Errores().empty());
  EXPECT_EQ(HayErrores, 0);
  EXPECT_TRUE(ui.mensajes.empty());
}

TEST_F(Totales, NoSubjectLines) {
  escuela::Asig("MAT");
  Escribir();
  PreguntarComprobaciones = 1;
  // Also stops before the question, but this time with a title and a finding. Both carry no row
  // and no table, and yet HayErrores ends at 1 and the finding must not be taken for an empty
  // title.
  EXPECT_EQ(Comprobar(), 0);
  EXPECT_EQ(Errores(), (std::vector<FilaError>{{"ERRORES:", "", -1, -1},
                                               {"No hay asignaturas para colocar.", "", -1, -1}}));
  // The finding keeps its title.
  QuitarTitulosVacios();
  EXPECT_EQ(Errores().size(), 2u);
  EXPECT_EQ(HayErrores, 1);
  EXPECT_TRUE(ui.mensajes.empty());
  EXPECT_TRUE(marco.Llamado("AjustarPaneles"));
}

TEST_F(Totales, WarningsOnlyWhenTheUserAgrees) {
  const struct {
    int respuesta;
    int32_t resultado;
    bool avisos;
  } casos[] = {{plat::IDYES, 0, true}, {plat::IDNO, 1, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.respuesta);
    InicializarDatos();
    for (TTable* t : Trabajo()) dm.VaciarTabla(*t);
    ui.mensajes.clear();
    GrupoApretado();
    PreguntarComprobaciones = 1;
    // The answer is stored before the check runs, because the question is asked and answered
    // inside the call.
    ui.Responder(c.respuesta);
    EXPECT_EQ(Comprobar(), c.resultado);
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.mensajes[0].texto, " ¿ HACER COMPROBACIONES ? ");
    EXPECT_EQ(ui.mensajes[0].titulo, "Atención");
    EXPECT_EQ(ui.mensajes[0].flags, 36);
    EXPECT_EQ(HayTexto("ADVERTENCIAS"), c.avisos);
    EXPECT_EQ(HayFila("Nº de huecos menor que nº de horas de clase en grupo:  1A", "GRUPOS", 0),
              c.avisos);
    EXPECT_EQ(HayFila("Nº de h. de clase mayor que nº de h. permit. en grupo  1A", "GRUPOS", 0),
              c.avisos);
    EXPECT_EQ(HayErrores, c.avisos ? 1 : 0);
    // Counted in half hours, 6 × 5 × 2 = 60, whatever the answer. The load, 60 / 50 = 1.2, is
    // compared just when the warnings were asked for.
    EXPECT_EQ(HorasClaseGrupos[0], 60);
    if (c.avisos) {
      EXPECT_DOUBLE_EQ(CargaGrupos[0], 60.0 / 50);
    }
    LiberarTrabajoNumerar();
  }
}

// The checks walk every row of the tables the data frame shows: each grid
// hears of it once, before the question is asked, not at every row.
TEST_F(Totales, ShownTablesHearTheChecksOnceAndBeforeTheQuestion) {
  GrupoApretado();
  std::vector<TTable*> tablas = Trabajo();
  tablas.push_back(&dm.TablaErrores);
  // One counter per table, raised by its link at each notice. The links hold a reference to this
  // local vector, so they are removed before the test ends; the tables outlive it.
  std::vector<int> oidas(tablas.size()), ids;
  for (std::size_t i = 0; i < tablas.size(); ++i)
    ids.push_back(tablas[i]->AnadirEnlace([&oidas, i](TTable&, TField*) { ++oidas[i]; }));
  // Built after the fixture's own UI, it is the one that receives the question, as the size of its
  // message list shows below.
  struct UiPregunta : plat::UiDePrueba {
    std::function<void()> alPreguntar;
    int Mensaje(std::string_view texto, std::string_view titulo, int flags) override {
      if (alPreguntar) alPreguntar();
      return UiDePrueba::Mensaje(texto, titulo, flags);
    }
  } pregunta;
  std::vector<int> alPreguntar;
  // Copies the counters at the moment of the question. Finding them unchanged at the end proves
  // that no notice came after it.
  pregunta.alPreguntar = [&] { alPreguntar = oidas; };
  pregunta.Responder(plat::IDNO);
  PreguntarComprobaciones = 1;
  EXPECT_EQ(Comprobar(), 1);
  ASSERT_EQ(pregunta.mensajes.size(), 1u);
  EXPECT_EQ(alPreguntar, oidas);
  for (std::size_t i = 0; i < tablas.size(); ++i) {
    SCOPED_TRACE(tablas[i]->TableName);
    EXPECT_LE(oidas[i], 1);
    tablas[i]->QuitarEnlace(ids[i]);
  }
  EXPECT_EQ(oidas.back(), 1);  // the error table, emptied and titled
}

TEST_F(Totales, AClassroomHoldingSeveralLessonsOffersHoursForEach) {
  // Forty class hours in one room over a week of thirty: too many for a room
  // of one lesson at a time, room enough for one that holds two.
  const struct {
    char marca;
    bool aviso;
  } casos[] = {{'.', true}, {'2', false}};
  // Eight groups with 5 hours each make 40 hours in one room. With '.' the week offers 30; with
  // '2' in every mark it offers 30 × 2 = 60 and the warning goes. Groups and teachers have 5 hours
  // each, so they stay well below their limits.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.marca);
    InicializarDatos();
    for (TTable* t : Trabajo()) dm.VaciarTabla(*t);
    ui.mensajes.clear();
    escuela::Asig("MUS");
    const int32_t a = Aula("MUSICA");
    std::memset(Aulas[a].Marcas, c.marca, PosicionesSemana);
    for (int g = 0; g < 8; ++g) {
      const std::string grupo = "G" + std::to_string(g + 1), prof = "P" + std::to_string(g + 1);
      GrupoCompleto(grupo.c_str());
      Prof(prof.c_str());
      Linea("MUS", grupo.c_str(), prof.c_str(), {"MUSICA"}, "5", "11111");
    }
    Escribir();
    PreguntarComprobaciones = 1;
    ui.Responder(plat::IDYES);
    Comprobar();
    EXPECT_EQ(Cuantas("Nº de h. de clase mayor que nº de h. permit. en aula"), c.aviso ? 1 : 0);
    LiberarTrabajoNumerar();
  }
}

TEST_F(Totales, WithoutTheQuestionNoWarnings) {
  GrupoApretado();
  PreguntarComprobaciones = 0;
  EXPECT_EQ(Comprobar(), 1);
  EXPECT_TRUE(ui.mensajes.empty());
  EXPECT_FALSE(HayTexto("ADVERTENCIAS"));
  // The counts the score reads are there all the same.
  EXPECT_EQ(OrdenLineas[0].Permitidas, 50);
}

TEST_F(Totales, HalfHoursSkipThePerHourWarnings) {
  GrupoApretado();
  MediasHoras = 1;
  // No answer is stored here, and the warnings still appear: the test UI's default reply counts as
  // agreeing. With half hours on, the warning about free slots remains and those worked out per
  // whole hour are left out.
  PreguntarComprobaciones = 1;
  EXPECT_EQ(Comprobar(), 0);
  EXPECT_TRUE(HayTexto("Nº de huecos menor que nº de horas de clase en grupo:"));
  EXPECT_FALSE(HayTexto("Nº de h. de clase mayor"));
  EXPECT_FALSE(HayTexto("Nº de asig. permitidas"));
}

// Two groups and two teachers, everyone free all week but for what a case
// shuts: an hour with more groups free than teachers is named once, by day
// and hour, on no row of a table, so it does not stop the organising.
TEST_F(Totales, AnHourWithMoreGroupsThanTeachersFreeIsNamed) {
  const int lunes3 = 4, martes2b = 12 + 3;  // Monday hour 3; Tuesday hour 2, second half
  // Two groups against one free teacher is a finding; one against one is not. Shutting a single
  // half, mark 15, is enough to lose the whole of Tuesday's hour 2. The mark 'p' leaves the hour
  // open.
  const struct {
    const char* caso;
    std::vector<int> cerradasProf, cerradasGrupo;
    char marca;
    int medias, respuesta;
    std::vector<std::string> filas;
  } casos[] = {
      {"a teacher shut for a whole hour", {lunes3, lunes3 + 1}, {}, 'x', 0, plat::IDYES,
       {"Nº de grup. permit. menor nº de prof. permit. en LUNES hora: 3.0"}},
      {"a teacher shut for half an hour", {martes2b}, {}, 'z', 0, plat::IDYES,
       {"Nº de grup. permit. menor nº de prof. permit. en MARTES hora: 2.0"}},
      {"two hours", {lunes3, martes2b}, {}, 'x', 0, plat::IDYES,
       {"Nº de grup. permit. menor nº de prof. permit. en LUNES hora: 3.0",
        "Nº de grup. permit. menor nº de prof. permit. en MARTES hora: 2.0"}},
      {"a group shut as well", {lunes3, lunes3 + 1}, {lunes3, lunes3 + 1}, 'x', 0, plat::IDYES, {}},
      {"an undesired hour is still free", {lunes3, lunes3 + 1}, {}, 'p', 0, plat::IDYES, {}},
      {"half hours", {lunes3, lunes3 + 1}, {}, 'x', 1, plat::IDYES, {}},
      {"warnings declined", {lunes3, lunes3 + 1}, {}, 'x', 0, plat::IDNO, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    InicializarDatos();
    for (TTable* t : Trabajo()) dm.VaciarTabla(*t);
    ui.mensajes.clear();
    escuela::Asig("MAT");
    const int32_t g1 = GrupoCompleto("1A");
    GrupoCompleto("1B", "1ESO", "1", "B");
    Prof("P1");
    // A teacher without lessons counts all the same: only the marks say
    // when he may teach.
    const int32_t p2 = Prof("P2");
    for (int k : c.cerradasProf) Profes[p2].Marcas[k] = c.marca;
    for (int k : c.cerradasGrupo) Grupos[g1].Marcas[k] = c.marca;
    Linea("MAT", "1A", "P1", {}, "2", "11");
    Linea("MAT", "1B", "P1", {}, "2", "11");
    Escribir();
    // Set after the reset and the writing of the tables, so the case's own value is in force when
    // the checks run.
    MediasHoras = c.medias;
    PreguntarComprobaciones = 1;
    ui.Responder(c.respuesta);
    EXPECT_EQ(Comprobar(), 1);  // a finding of no row does not stop the organising
    std::vector<FilaError> filas;
    // Accepts rows that begin with this text. Other warnings may be present and are not this
    // test's concern.
    for (const FilaError& f : Errores())
      if (f.texto.rfind("Nº de grup. permit.", 0) == 0) filas.push_back(f);
    ASSERT_EQ(filas.size(), c.filas.size());
    for (std::size_t i = 0; i < filas.size(); ++i)
      EXPECT_EQ(filas[i], (FilaError{c.filas[i], "", -1, -1}));
    LiberarTrabajoNumerar();
  }
}

TEST_F(Totales, SessionThatFitsNoDay) {
  escuela::Asig("MAT");
  TLineaAsig& l = Linea("MAT", "", "", {}, "3", "3");
  // Shuts the second half of hours 3 and 6 each day. What is left are two runs of five half hours,
  // marks 0 to 4 and 6 to 10, and a session of 3 hours needs six in a row.
  for (int d = 0; d < 5; ++d) l.Marcas[d * 12 + 5] = l.Marcas[d * 12 + 11] = 'x';
  Escribir();
  PreguntarComprobaciones = 1;
  EXPECT_EQ(Comprobar(), 0);
  EXPECT_TRUE(HayFila("No cabe la sesión de 3.0 horas de la asig. nº 1", "ASIG", 0));
}

TEST_F(Totales, ConnectionWithOneClassroomAndTwoTeachers) {
  DosLineasConectadas("P2", "A1");
  PreguntarComprobaciones = 1;
  EXPECT_EQ(Comprobar(), 0);
  // The pair of lines gives one finding, not one for each, and it is placed at the later line: nº
  // 2, linea 1.
  EXPECT_EQ(Cuantas("Asigs.en conexión tienen igual aula y distinto profesor"), 1);
  EXPECT_TRUE(HayFila("Revise la conexión nº 4. Asigs.en conexión tienen igual aula y distinto "
                      "profesor. Línea nº 2.",
                      "ASIG", 1));
}

// The other face of the same check: a teacher named in two lines of one
// connection with another classroom each would be in two classrooms at
// once, and is warned of at the later line. In one classroom he teaches
// them together; two teachers in two rooms are an option block; a line
// whose classroom is chosen at placing (alternatives) is not judged here.
TEST_F(Totales, ConnectionWithOneTeacherInTwoClassrooms) {
  const struct {
    const char* nombre;
    const char* prof2;
    const char* aula2;
    int filas;
  } casos[] = {
      {"P1 in A1 and A2", "P1", "A2", 1},
      {"P1 in A1 for both: taught together", "P1", "A1", 0},
      {"P1 in A1, P2 in A2: an option block", "P2", "A2", 0},
      {"P1 in A1 and in one of A*", "P1", "A*", 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Rebuilds the whole fixture for each case, error table included. The last SetUp is matched by
    // the TearDown that GoogleTest runs.
    TearDown();
    SetUp();
    DosLineasConectadas(c.prof2, c.aula2);
    PreguntarComprobaciones = 1;
    EXPECT_EQ(Comprobar(), c.filas ? 0 : 1);
    EXPECT_EQ(Cuantas("Asigs.en conexión tienen igual profesor y distinto aula"), c.filas);
    if (c.filas) {
      EXPECT_TRUE(HayFila("Revise la conexión nº 4. Asigs.en conexión tienen igual profesor y distinto "
                          "aula. Línea nº 2.",
                          "ASIG", 1));
    }
    LiberarTrabajoNumerar();
  }
}

TEST_F(Totales, TeacherWithoutLinesGetsNoHoursWarning) {
  GrupoApretado();
  Prof("P9");
  Escribir();
  PreguntarComprobaciones = 1;
  Comprobar();
  EXPECT_FALSE(HayTexto("en prof."));
}

TEST_F(Totales, TeacherWarningsShiftPastTheUndeterminedRow) {
  UsarProfIndet = 1;
  escuela::Asig("MAT");
  const int32_t p = Prof("P1");
  // Shuts the first five hours of the week, ten marks, leaving 50 half hours for the 60 of six
  // lines of 5 hours.
  std::memset(Profes[p].Marcas, 'x', 10);  // 50 half hours for 60
  GrupoCompleto("1A");
  for (int k = 0; k < 6; ++k) Linea("MAT", "1A", "P1", {}, "5", "11111");
  FilaAsigProfModelo("MAT", "1ESO", "1", {{"P1", 1}});
  Escribir();
  PreguntarComprobaciones = 1;
  EXPECT_EQ(Comprobar(), 0);
  // P1 has model index 0, but the "*" teacher holds the first row of the table, so the warning
  // must point at row 1.
  EXPECT_TRUE(HayFila("Nº de huecos menor que nº de horas de clase en prof:  P1", "PROFES", 1));
}

TEST_F(Totales, ErrorsBlockWhateverTheAnswer) {
  escuela::Asig("MAT", 0);  // weighting 0
  Linea("MAT", "", "", {}, "1", "1");
  Escribir();
  PreguntarComprobaciones = 1;
  // Declining the question skips the warnings and nothing more. A weight of 0 is an error with a
  // row, and that blocks on its own.
  ui.Responder(plat::IDNO);
  EXPECT_EQ(Comprobar(), 0);
  EXPECT_EQ(HayErrores, 1);
  EXPECT_TRUE(HayFila("Ponderación errónea en línea nº 1 (entre 1 y 5)", "NOMASG", 0));
}

TEST_F(Totales, LaterChecksDoNotClearAnEarlierError) {
  escuela::Asig("MAT");
  Linea("XX", "", "", {}, "1", "1");  // unknown subject
  Prof("P1");
  GrupoCompleto("1A");
  Aula("A1");
  Escribir();
  EXPECT_EQ(Comprobar(), 0);  // the clean entity checks run after it
  EXPECT_EQ(HayErrores, 1);
}

TEST_F(Totales, SummaryThatCannotBeAllocated) {
  GrupoApretado();
  PreguntarComprobaciones = 1;
  prueba::FallarResumenComprobaciones(2);
  EXPECT_EQ(Comprobar(), 0);
  ASSERT_EQ(ui.mensajes.size(), 2u);
  // The question is the first message, so the memory failure, met when the summary is made, comes
  // second. The checks then end with 0.
  EXPECT_EQ(ui.mensajes[1].texto, "MEMORIA INSUFICIENTE EN PRUEBAS 2");
}

TEST_F(Totales, RenumbersEveryLineWhateverTheFilter) {
  escuela::Asig("MAT");
  escuela::Asig("LEN");
  Linea("MAT", "", "", {}, "1", "1");
  Linea("LEN", "", "", {}, "1", "1");
  Linea("MAT", "", "", {}, "1", "1");
  Escribir();
  TTable& asig = dm.TablaAsig;
  // Hides both MAT lines. All three must be numbered all the same, as the numbers appear in
  // messages and order the table; the filter is back in place afterwards.
  asig.SetFilter("ASIG='LEN'");
  asig.SetFiltered(true);
  marco.orden = "ASIG";
  EXPECT_EQ(Comprobar(), 1);
  EXPECT_TRUE(asig.Filtered());
  // By subject name LEN comes first with 1. The two MAT lines follow as 2 and 3, in the order they
  // already had.
  EXPECT_EQ(DatosLineas[1].N, 1);  // LEN first in the chosen order
  EXPECT_EQ(DatosLineas[0].N, 2);
  EXPECT_EQ(DatosLineas[2].N, 3);
  asig.SetFiltered(false);
  asig.SetIndexName("N");
  asig.First();
  EXPECT_EQ(asig.FieldByName("ASIG").AsString(), "LEN");
}

// ---------------------------------------------------------------- numbering

TEST_F(Totales, NumberingScoresAndSortsTheLines) {
  escuela::Asig("MAT");
  Linea("MAT", "", "", {}, "1", "1");
  Linea("MAT", "", "", {}, "4", "22");
  Escribir();
  EXPECT_EQ(Numerar(), 1);
  ASSERT_NE(OrdenLineas, nullptr);
  EXPECT_EQ(NumOrdenLineas, 2);
  // Sorted from the lowest score to the highest. The line of 4 hours in two sessions of 2 scores
  // more than the single hour and so ends up last.
  EXPECT_LE(OrdenLineas[0].Puntos, OrdenLineas[1].Puntos);
  EXPECT_EQ(OrdenLineas[1].Linea, 1);
  EXPECT_EQ(CargaGrupos, nullptr);  // released; the generator does not need them
  EXPECT_EQ(TerminoConexion, nullptr);
  EXPECT_NE(HorasClaseGrupos, nullptr);
  const auto& h = ui.historialEstado;
  EXPECT_NE(std::find(h.begin(), h.end(), std::pair<int, std::string>{0, "-Un momento... organizando 1"}), h.end());
  EXPECT_NE(std::find(h.begin(), h.end(), std::pair<int, std::string>{0, "-Un momento... organizando 2"}), h.end());
  EXPECT_EQ(ui.nivelReloj, 0);
  ASSERT_EQ(Apilar(), 1);
  // Index of the last session, from 0: 1 + 2 + 2 = 5 units take places 0 to 4.
  EXPECT_EQ(UltimaSesion, 4);  // one unit, and two rings of two units
}

TEST_F(Totales, NumberingStopsOnErrors) {
  escuela::Asig("MAT", 0);
  Linea("MAT", "", "", {}, "1", "1");
  Escribir();
  EXPECT_EQ(Numerar(), 0);
  // When the checks fail, the arrays reserved for numbering are released, the status text is
  // cleared and the wait cursor is back at level 0, while HayErrores stays up for the caller.
  EXPECT_EQ(OrdenLineas, nullptr);
  EXPECT_EQ(HorasClaseGrupos, nullptr);
  EXPECT_EQ(ui.estado[0], "");
  EXPECT_EQ(ui.nivelReloj, 0);
  EXPECT_EQ(HayErrores, 1);
}

TEST_F(Totales, NumberingStopsWhenAnArrayCannotBeMade) {
  escuela::Asig("MAT");
  Linea("MAT", "", "", {}, "1", "1");
  Escribir();
  // Makes the third reservation fail. Numbering must give up with one message and before any check
  // writes to the error table.
  prueba::FallarTrabajoNumerarEnPaso(3);
  EXPECT_EQ(Numerar(), 0);
  ASSERT_EQ(ui.mensajes.size(), 1u);
  EXPECT_EQ(ui.mensajes[0].texto, "MEMORIA INSUFICIENTE EN NUMERAR 8");
  EXPECT_EQ(ui.estado[0], "");
  EXPECT_TRUE(Errores().empty());  // the checks did not run
}

TEST_F(Totales, NumberingStopsWhenTheNamesCannotBeResolved) {
  escuela::Asig("MAT");
  Linea("MAT", "", "", {}, "1", "1");
  Escribir();
  // The line data are released and the names marked as pending, so Numerar has to reserve them
  // again; the simulated failure strikes at that point.
  LiberarDatosLineas();
  ClavesPendientes = 1;
  prueba::FallarReservaDatosLineas();
  EXPECT_EQ(Numerar(), 0);
  EXPECT_EQ(OrdenLineas, nullptr);
  ASSERT_EQ(ui.mensajes.size(), 1u);
  EXPECT_EQ(ui.mensajes[0].texto, "MEMORIA INSUFICIENTE EN ASIGNACLAV 1");
}

}  // namespace

// A translated message is used only when it asks for exactly the arguments
// of the built-in text, in the same order and the same shape; anything else
// (a malformed conversion, a huge width, another order, one more or less)
// would make the formatter read arguments that are not there.
TEST(FormatoTraducido, UsesTheTranslationOnlyWhenItsConversionsMatch) {
  struct Caso {
    const char* traduccion;
    const char* porDefecto;
    const char* esperado;
  };
  // Arguments are 3 and "MAT". Translations are in ASCII and the built-in text is UTF-8, so a
  // result with \xED, the Windows-1252 í, shows that the built-in text was used. "%%" is compared
  // too: "100%%" is refused where the built-in text has none, and "%d%% of %s" passes against
  // "%d%% de %s".
  const Caso casos[] = {
      {"Line %d of %s", "L\xC3\xADnea %d de %s", "Line 3 of MAT"},
      {"%..d%s", "L\xC3\xADnea %d de %s", "L\xEDnea 3 de MAT"},
      {"Line %999999999d of %s", "L\xC3\xADnea %d de %s", "L\xEDnea 3 de MAT"},
      {"Of %s, line %d", "L\xC3\xADnea %d de %s", "L\xEDnea 3 de MAT"},
      {"Line %5d of %s", "L\xC3\xADnea %d de %s", "L\xEDnea 3 de MAT"},
      {"Line %ld of %s", "L\xC3\xADnea %d de %s", "L\xEDnea 3 de MAT"},
      {"Line %-d of %s", "L\xC3\xADnea %d de %s", "L\xEDnea 3 de MAT"},
      {"Line %d of %s %d", "L\xC3\xADnea %d de %s", "L\xEDnea 3 de MAT"},
      {"Line %d", "L\xC3\xADnea %d de %s", "L\xEDnea 3 de MAT"},
      {"Line %d of %s, 100%%", "L\xC3\xADnea %d de %s", "L\xEDnea 3 de MAT"},
      {"Line %d of %s %", "L\xC3\xADnea %d de %s", "L\xEDnea 3 de MAT"},
      {"Line %d of %n%s", "L\xC3\xADnea %d de %s", "L\xEDnea 3 de MAT"},
      {"%d%% of %s", "%d%% de %s", "3% of MAT"},
      {"%% of %s", "%d%% de %s", "3% de MAT"},
  };
  TempDir dir;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.traduccion);
    {
      // The inner block closes the stream, so the text is on disk before the language file is
      // opened.
      std::ofstream f(dir / "idioma.IDI", std::ios::binary);
      f << "[Otros]\n1=" << c.traduccion << "\n";
    }
    AbrirIdioma(dir / "idioma.IDI");
    EXPECT_EQ(comprobar::Formato("1", c.porDefecto, 3, "MAT"), c.esperado);
    // The open language is shared by the whole program, so it is closed after each case; later
    // texts would otherwise be looked up in this file.
    CerrarIdioma();
  }
  // A built-in text with a width and a precision keeps them in translation.
  {
    std::ofstream f(dir / "idioma.IDI", std::ios::binary);
    f << "[Otros]\nSNota=Mark %5.2f\nSOtra=Mark %f\n";
  }
  AbrirIdioma(dir / "idioma.IDI");
  // Width 5 and two decimals turn 7.5 into " 7.50", hence the two blanks after "Mark". A plain
  // "%f" differs in shape from "%5.2f", and the built-in text is used instead.
  EXPECT_EQ(comprobar::Formato("SNota", "Nota %5.2f", 7.5), "Mark  7.50");
  EXPECT_EQ(comprobar::Formato("SOtra", "Nota %5.2f", 7.5), "Nota  7.50");
  CerrarIdioma();
}

// What a subject line's field is given where it is typed or replaced is
// refused with the checks' own reason, before the line holds it: names the
// model has not, a "*" that is not the undetermined teacher alone, hours
// beyond the week, a wrong hour type. What the checks accept passes, and
// fields they do not judge pass.
TEST_F(Comprobaciones, ValuesALineCannotHoldAreToldBeforeItHoldsThem) {
  escuela::Asig("MAT");
  // REC is flagged as an activity and MAT is not, so the ACTIV field takes the first and refuses
  // the second although both are subject names.
  NomAsig[escuela::Asig("REC")].Activ = 1;
  Grupo("1A");
  Prof("ANA");
  Aula("A1");
  Conciertos[0].Id = 0;
  plat::CopiarCampo(Conciertos[0].CodConc, "C1");
  NumConciertos = 1;
  const struct {
    const char* campo;
    const char* valor;
    const char* motivo;  // UTF-8; empty: the field can hold it
  } casos[] = {
      {"ASIG", "MAT", ""},
      {"ASIG", "MAT  ", ""},
      {"ASIG", "XX", "No hay ninguna asignatura «XX»."},
      {"ASIG", "", "No hay ninguna asignatura «»."},
      {"ACTIV", "REC", ""},
      {"ACTIV", "", ""},
      {"ACTIV", "MAT", "No hay ninguna actividad «MAT»."},
      {"GRUP", "1A", ""},
      {"GRUP", "", ""},
      {"GRUP", "2B", "No hay ningún grupo «2B»."},
      {"GRUP", "1*", "«1*» no vale: «*» va solo, como profesor indeterminado."},
      {"PROF", "ANA", ""},
      {"PROF", "*", ""},
      {"PROF", "", ""},
      {"PROF", "PEPE", "No hay ningún profesor «PEPE»."},
      {"PROF", "A*", "«A*» no vale: «*» va solo, como profesor indeterminado."},
      {"AULA0", "A1", ""},
      {"AULA3", "A9", "No hay ningún aula «A9»."},
      {"AULA0", "", ""},
      {"NHORAS", "30", ""},
      {"NHORAS", "29\xBD", ""},
      {"NHORAS", "\xBD", ""},
      {"NHORAS", "31", "Nº de horas fuera de rango: de ½ a 30 (5 días de 6 horas)."},
      {"NHORAS", "0", "Nº de horas fuera de rango: de ½ a 30 (5 días de 6 horas)."},
      {"TIPO", "G", ""},
      {"TIPO", "", ""},
      {"TIPO", "g", "Tipo de hora: ' ', 'G' o 'B'."},
      {"CCONCIERTO", "C1", ""},
      {"CCONCIERTO", "C2", "No hay ningún tipo de concierto «C2»."},
      {"EDIFICIO", "Z", ""},
      {"SESI", "99", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.campo) + " '" + c.valor + "'");
    EXPECT_EQ(plat::Win1252AUtf8(ValorRechazadoLinea(c.campo, c.valor)), c.motivo);
  }
  // A longer week holds more.
  NumDias = 6;
  EXPECT_EQ(ValorRechazadoLinea("NHORAS", "36"), "");
  EXPECT_EQ(plat::Win1252AUtf8(HorasRechazadas("37")),
            "Nº de horas fuera de rango: de ½ a 36 (6 días de 6 horas).");
}

}  // namespace prueba_comprobaciones
