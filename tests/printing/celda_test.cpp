/*
 * These tests check the default layouts of the printed timetable cells and page headers, the
 * partial resets of a layout and the choice of the layout in use. Everything works on shared
 * globals: the array of thirty models, the chosen number for each kind and the number of hours in
 * the week. The fixture therefore rebuilds the models before each test, and a test may then spoil
 * them freely. A model has a cell half and a page half; a reset takes 1 for the cell half, 2 for
 * the page half and 0 for both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "model/Globales.h"
#include "storage/Celda.h"
#include "tests/printing/Bytes.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_celda {

namespace {

using bytes::Fuente;

// A code is a fixed array that may be full to its last byte, so the length is bounded by the array
// instead of relying on a closing zero.
std::string Codigo(const char (&c)[TamCodigo]) { return std::string(c, strnlen(c, TamCodigo)); }

// Clearing the slot first leaves no tail of a longer earlier code. At most TamCodigo - 1 bytes are
// copied, so the last one stays zero.
void PonerTextoPagina(TModeloCelda& m, int j, const char* c) {
  std::memset(m.CodigosPagina[j], 0, TamCodigo);
  std::memcpy(m.CodigosPagina[j], c, strnlen(c, TamCodigo - 1));
}

class Modelos : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hours must be set before the defaults are built, because the last hour of each model is
    // taken from NumHoras at that moment.
    NumHoras = 6;
    // Zeroing the records first makes sure that the values checked come from the defaults and not
    // from an earlier test.
    for (auto& m : ModelosCelda) std::memset(&m, 0, sizeof m);
    TodosLosModelosPorDefecto();
  }
};

// ---- defaults of the cell half, one row per kind and model number ----

struct FilaDefecto {
  int tipo;
  int modelo;
  const char* codigos[4];
  // Left, top, right and bottom; the unused slots, whose code is ".", have the empty rectangle.
  TRectangulo rects[4];
  // The right edge of the last box plus 4: boxes ending at 88 give 92, and those ending at 132
  // give 136.
  int32_t ancho;
  // One row of boxes ends at 20 and gives 24; two rows end at 38 and give 40.
  int32_t alto;
  int32_t orientacion;  // starting from portrait
};

constexpr TRectangulo Z{0, 0, 0, 0};
constexpr TRectangulo A{4, 4, 44, 20};
constexpr TRectangulo B{48, 4, 88, 20};
constexpr TRectangulo C{92, 4, 132, 20};
constexpr TRectangulo P{92, 4, 112, 20};
constexpr TRectangulo L{4, 4, 164, 20};

// Kinds 4 to 6 repeat the layouts of kinds 1 to 3 for the same model number, so only some of their
// rows are listed. The rows with orientation 1 are those whose first code ends in 40.
const FilaDefecto kDefectos[] = {
    // teachers, one timetable and overview
    {1, 0, {"As4", ".", "Gr", "."}, {A, Z, B, Z}, 92, 24, 0},
    {1, 1, {"As4", ".", "Gr", "Au4"}, {A, Z, B, C}, 136, 24, 0},
    {1, 2, {"As4", ".", "Gr", "Pref"}, {A, Z, B, P}, 116, 24, 0},
    {1, 3, {"As40", ".", "Gr", "Au4"}, {L, Z, {4, 22, 44, 38}, {48, 22, 88, 38}}, 168, 40, 1},
    {1, 4, {"As4", ".", "Gr", "."}, {{4, 4, 84, 20}, Z, {88, 4, 168, 20}, Z}, 172, 24, 0},
    {4, 0, {"As4", ".", "Gr", "."}, {A, Z, B, Z}, 92, 24, 0},
    {4, 3, {"As40", ".", "Gr", "Au4"}, {L, Z, {4, 22, 44, 38}, {48, 22, 88, 38}}, 168, 40, 1},
    {4, 4, {"As4", ".", "Gr", "."}, {{4, 4, 84, 20}, Z, {88, 4, 168, 20}, Z}, 172, 24, 0},
    // groups
    {2, 0, {"As4", "Pr4", ".", "."}, {A, B, Z, Z}, 92, 24, 0},
    {2, 1, {"As4", "Pr4", ".", "Au4"}, {A, B, Z, C}, 136, 24, 0},
    {2, 2, {"As4", "Pr4", ".", "Pref"}, {A, B, Z, P}, 116, 24, 0},
    {2, 3, {"As40", ".", ".", "Au4"}, {L, Z, Z, {4, 22, 44, 38}}, 168, 40, 1},
    {2, 4, {"As40", ".", ".", "."}, {{4, 4, 132, 20}, Z, Z, Z}, 136, 24, 1},
    {5, 1, {"As4", "Pr4", ".", "Au4"}, {A, B, Z, C}, 136, 24, 0},
    {5, 4, {"As40", ".", ".", "."}, {{4, 4, 132, 20}, Z, Z, Z}, 136, 24, 1},
    // classrooms
    {3, 0, {"As4", "Pr4", ".", "."}, {A, B, Z, Z}, 92, 24, 0},
    {3, 1, {"As4", "Pr4", "Gr", "."}, {A, B, C, Z}, 136, 24, 0},
    {3, 2, {"As4", "Pr4", ".", "Pref"}, {A, B, Z, P}, 116, 24, 0},
    {3, 3, {"As40", ".", ".", "Pr40"}, {L, Z, Z, {4, 22, 164, 38}}, 168, 40, 1},
    {3, 4, {"Pr40", ".", ".", "."}, {L, Z, Z, Z}, 168, 24, 1},
    {6, 2, {"As4", "Pr4", ".", "Pref"}, {A, B, Z, P}, 116, 24, 0},
    {6, 4, {"Pr40", ".", ".", "."}, {L, Z, Z, Z}, 168, 24, 1},
};

// Deriving from the fixture gives each row of the table freshly built models.
class DefectoCelda : public Modelos, public ::testing::WithParamInterface<FilaDefecto> {};

TEST_P(DefectoCelda, CellElementsBandAndOrientation) {
  const FilaDefecto& f = GetParam();
  const TModeloCelda* m = ModeloCelda(f.tipo, f.modelo);
  ASSERT_NE(m, nullptr);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Codigo(m->CodigosCelda[i]), f.codigos[i]) << "slot " << i;
    EXPECT_EQ(m->RectCelda[i], f.rects[i]) << "slot " << i;
  }
  // The table describes four slots only; the rest must be unused, with an empty rectangle.
  for (int i = 4; i < RanurasCelda; ++i) {
    EXPECT_EQ(Codigo(m->CodigosCelda[i]), ".");
    EXPECT_EQ(m->RectCelda[i], Z);
  }
  EXPECT_EQ(m->AnchoLinea, f.ancho);
  EXPECT_EQ(m->AltoLinea, f.alto);
  EXPECT_EQ(m->Orientacion, f.orientacion);
  EXPECT_EQ(m->LineasCelda, 2);
  EXPECT_EQ(m->HoraDesde, 1);
  // The six hours that SetUp put in NumHoras.
  EXPECT_EQ(m->HoraHasta, 6);
  EXPECT_EQ(m->SelSesion, -11);
  EXPECT_EQ(m->DibujarLineas, 1);
  EXPECT_EQ(m->BitsColor, 1);
  // An overview kind shares the remainder of its single kind: 1 and 4 give 1, teachers; 2 and 5
  // give 2, groups; 3 and 6 give 0, classrooms.
  const int32_t tabla = f.tipo % 3 == 1 ? TABLA_PROFES : f.tipo % 3 == 2 ? TABLA_GRUPOS : TABLA_AULAS;
  EXPECT_EQ(m->TablaEntidades, tabla);
}

// The suffix must be unique for each row, which kind and model together ensure, as in
// kind4_model3.
INSTANTIATE_TEST_SUITE_P(Tabla, DefectoCelda, ::testing::ValuesIn(kDefectos), [](const auto& info) {
  return "kind" + std::to_string(info.param.tipo) + "_model" + std::to_string(info.param.modelo);
});

TEST_F(Modelos, AllThirtyModelsAreSetAndStartChosenAtZero) {
  for (int32_t e : ModeloElegido) EXPECT_EQ(e, 0);
  for (int tipo = 1; tipo <= 6; ++tipo)
    for (int m = 0; m < 5; ++m) {
      const TModeloCelda* mod = ModeloCelda(tipo, m);
      ASSERT_NE(mod, nullptr);
      EXPECT_EQ(mod->AnchoCabecera, 700);
      EXPECT_EQ(mod->IndicePapel, 7);
      EXPECT_EQ(mod->Columnas, 1);
      EXPECT_FLOAT_EQ(mod->AnchoPapel, 210.0f);
      EXPECT_FLOAT_EQ(mod->AltoPapel, 297.0f);
      for (float v : {mod->MargenSup, mod->MargenIzq, mod->MargenInf, mod->MargenDer})
        EXPECT_FLOAT_EQ(v, 10.0f);
    }
}

TEST_F(Modelos, KindsMapToBlocksOfFive) {
  // Indexed by kind, with a filler at 0 since kinds start at 1. The blocks are not in the order of
  // the kinds: model 3 of kind 1 is record 5 * 2 + 3 = 13, while model 3 of kind 2 is record 3.
  const int bloques[7] = {-1, 2, 0, 4, 3, 1, 5};
  for (int tipo = 1; tipo <= 6; ++tipo) {
    EXPECT_EQ(BloqueTipo(tipo), bloques[tipo]);
    EXPECT_EQ(ModeloCelda(tipo, 3), &ModelosCelda[5 * bloques[tipo] + 3]);
  }
  EXPECT_EQ(BloqueTipo(0), -1);
  EXPECT_EQ(BloqueTipo(7), -1);
  EXPECT_EQ(ModeloCelda(0, 0), nullptr);
  EXPECT_EQ(ModeloCelda(1, 5), nullptr);
  EXPECT_EQ(ModeloCelda(1, -1), nullptr);
  // The chosen numbers are indexed from zero, hence the kind less one.
  ModeloElegido[HORARIO_AULAS - 1] = 2;
  EXPECT_EQ(ModeloEnUso(HORARIO_AULAS), ModeloCelda(HORARIO_AULAS, 2));
  // A chosen number out of range falls back to the first model.
  ModeloElegido[HORARIO_PROF - 1] = 9;
  EXPECT_EQ(ModeloEnUso(HORARIO_PROF), ModeloCelda(HORARIO_PROF, 0));
  // Only a bad model number falls back; a kind that does not exist gives no model at all.
  EXPECT_EQ(ModeloEnUso(8), nullptr);
  // Out-of-range calls leave every model alone.
  const TModeloCelda antes = ModelosCelda[0];
  ModelosCeldaPorDefecto(0, 0, 0);
  ModelosCeldaPorDefecto(2, 5, 0);
  EXPECT_EQ(std::memcmp(&antes, &ModelosCelda[0], sizeof antes), 0);
}

// ---- the page half ----

std::vector<std::string> ElementosPagina(const TModeloCelda& m) {
  // Plain strings let a whole page be compared at once, so an element in the wrong slot shows up
  // as well as a missing one.
  std::vector<std::string> v;
  for (const auto& c : m.CodigosPagina) v.push_back(Codigo(c));
  return v;
}

TEST_F(Modelos, OverviewPageHoldsOnlyTheSixCommonElements) {
  for (int tipo : {4, 5, 6}) {
    const TModeloCelda& m = *ModeloCelda(tipo, 1);
    // The lowest text row ends at 38, plus 2. The logo box reaches down to 75 and does not count
    // for this height.
    EXPECT_EQ(m.AltoCabecera, 40);
    const std::vector<std::string> esperado = {"ZQV", "Cen", "Tit", "Pag", ".", ".", ".",
                                               ".",   ".",   ".",   "Log1", "Fech", ".", ".",
                                               ".",   ".",   ".",   ".",    ".",    "."};
    EXPECT_EQ(ElementosPagina(m), esperado) << "kind " << tipo;
    EXPECT_EQ(m.RectPagina[0], (TRectangulo{70, 0, 170, 18}));
    EXPECT_EQ(m.RectPagina[1], (TRectangulo{190, 0, 490, 18}));
    EXPECT_EQ(m.RectPagina[2], (TRectangulo{70, 20, 220, 38}));
    EXPECT_EQ(m.RectPagina[3], (TRectangulo{270, 20, 350, 38}));
    EXPECT_EQ(m.RectPagina[10], (TRectangulo{0, 0, 65, 75}));
    EXPECT_EQ(m.RectPagina[11], (TRectangulo{360, 20, 500, 38}));
    EXPECT_EQ(m.RectPagina[4], (TRectangulo{0, 0, 0, 0}));
  }
}

// The three kinds share slots 4 and 5 and differ in 6 to 9. Teachers and groups have a further row
// ending at 78, so their header is 80 high; classrooms stop at 58 and get 60.
TEST_F(Modelos, SingleTimetablePagesAddTheirOwnElements) {
  const TModeloCelda& prof = *ModeloCelda(HORARIO_PROF, 0);
  const TModeloCelda& grupo = *ModeloCelda(HORARIO_GRUPO, 0);
  const TModeloCelda& aula = *ModeloCelda(HORARIO_AULA, 0);
  for (const TModeloCelda* m : {&prof, &grupo, &aula}) {
    EXPECT_EQ(Codigo(m->CodigosPagina[4]), "Num");
    EXPECT_EQ(m->RectPagina[4], (TRectangulo{70, 40, 120, 58}));
    EXPECT_EQ(Codigo(m->CodigosPagina[5]), "Abr");
    EXPECT_EQ(m->RectPagina[5], (TRectangulo{130, 40, 190, 58}));
  }
  EXPECT_EQ(Codigo(prof.CodigosPagina[6]), "Nom");
  EXPECT_EQ(prof.RectPagina[6], (TRectangulo{270, 40, 570, 58}));
  EXPECT_EQ(Codigo(prof.CodigosPagina[8]), "Dep");
  EXPECT_EQ(prof.RectPagina[8], (TRectangulo{70, 60, 270, 78}));
  EXPECT_EQ(Codigo(prof.CodigosPagina[7]), ".");
  EXPECT_EQ(prof.AltoCabecera, 80);

  EXPECT_EQ(Codigo(grupo.CodigosPagina[7]), "TNCG");
  EXPECT_EQ(grupo.RectPagina[7], (TRectangulo{270, 40, 440, 58}));
  EXPECT_EQ(Codigo(grupo.CodigosPagina[9]), "Tut");
  EXPECT_EQ(grupo.RectPagina[9], (TRectangulo{70, 60, 270, 78}));
  EXPECT_EQ(Codigo(grupo.CodigosPagina[6]), ".");
  EXPECT_EQ(grupo.AltoCabecera, 80);

  EXPECT_EQ(Codigo(aula.CodigosPagina[6]), "Nom");
  EXPECT_EQ(Codigo(aula.CodigosPagina[8]), ".");
  EXPECT_EQ(Codigo(aula.CodigosPagina[9]), ".");
  EXPECT_EQ(aula.AltoCabecera, 60);
}

// ---- partial resets ----

TEST_F(Modelos, CellResetKeepsOrientationUnlessTheRowSetsIt) {
  // Model 0 sets no orientation of its own, so the landscape value given here survives the reset;
  // model 3 sets it to 1 whatever it was.
  ModeloCelda(HORARIO_PROF, 0)->Orientacion = 1;
  ModelosCeldaPorDefecto(HORARIO_PROF, 0, 1);
  EXPECT_EQ(ModeloCelda(HORARIO_PROF, 0)->Orientacion, 1);
  ModeloCelda(HORARIO_PROF, 3)->Orientacion = 0;
  ModelosCeldaPorDefecto(HORARIO_PROF, 3, 1);
  EXPECT_EQ(ModeloCelda(HORARIO_PROF, 3)->Orientacion, 1);
}

TEST_F(Modelos, CellResetClearsPrintFlagsAndPageResetLeavesThem) {
  TModeloCelda& m = *ModeloCelda(HORARIO_GRUPO, 1);
  // Gives fields of both halves values unlike their defaults, so that each reset shows what it
  // touches. It is called again before the second reset because the first has already restored the
  // page half.
  auto marcar = [&] {
    m.Borrador = m.AnadirListaAsig = m.AnadirComentarios = m.UnoPorHoja = m.AjustarAltura = 1;
    m.BitsColor = 3;
    m.LineasCelda = 5;
    m.Columnas = 3;
    m.MargenSup = 25.0f;
    m.IndicePapel = 2;
    PonerTextoPagina(m, 12, "Log2");
  };
  marcar();
  // The page half takes the columns, margins, paper and page elements; the print flags, colour
  // bits and lines per cell keep their marks.
  ModeloCeldaPorDefecto(m, 2);
  EXPECT_EQ(m.Borrador, 1);
  EXPECT_EQ(m.AnadirListaAsig, 1);
  EXPECT_EQ(m.UnoPorHoja, 1);
  EXPECT_EQ(m.BitsColor, 3);
  EXPECT_EQ(m.LineasCelda, 5);
  EXPECT_EQ(m.Columnas, 1);
  EXPECT_FLOAT_EQ(m.MargenSup, 10.0f);
  EXPECT_EQ(m.IndicePapel, 7);
  EXPECT_EQ(Codigo(m.CodigosPagina[12]), ".");

  marcar();
  // The reverse case: the cell half clears the flags and leaves columns, margins and page elements
  // as marked.
  ModelosCeldaPorDefecto(HORARIO_GRUPO, 1, 1);
  EXPECT_EQ(m.Borrador, 0);
  EXPECT_EQ(m.AnadirListaAsig, 0);
  EXPECT_EQ(m.AnadirComentarios, 0);
  EXPECT_EQ(m.UnoPorHoja, 0);
  EXPECT_EQ(m.AjustarAltura, 0);
  EXPECT_EQ(m.BitsColor, 1);  // print colour off
  EXPECT_EQ(m.LineasCelda, 2);
  EXPECT_EQ(m.Columnas, 3);
  EXPECT_FLOAT_EQ(m.MargenSup, 25.0f);
  EXPECT_EQ(Codigo(m.CodigosPagina[12]), "Log2");
}

// The last hour is a copy, not a link to NumHoras: the model reset after the change gets 9, and
// its neighbour keeps 6 until its own reset.
TEST_F(Modelos, HoursFollowTheWeekAtTheMomentOfTheReset) {
  NumHoras = 9;
  ModelosCeldaPorDefecto(HORARIO_AULA, 2, 1);
  EXPECT_EQ(ModeloCelda(HORARIO_AULA, 2)->HoraHasta, 9);
  EXPECT_EQ(ModeloCelda(HORARIO_AULA, 1)->HoraHasta, 6);
}

TEST_F(Modelos, DefaultsGiveTemplateFontsToTheirHalf) {
  TModeloCelda& m = *ModeloCelda(HORARIO_PROFES, 2);
  TFuente* f = FuentesDe(m);
  ASSERT_NE(f, nullptr);
  for (int r = 0; r < NumRanurasFuente; ++r)
    if (RanuraFuenteUsada(r)) {
      EXPECT_EQ(f[r], FuentePlantilla()) << "slot " << r;
    }
  EXPECT_EQ(FuentePlantilla().Nombre, "Arial");
  EXPECT_EQ(FuentePlantilla().Tamano, 10);
  EXPECT_EQ(FuentePlantilla().Color, ColorTextoVentana);

  const TFuente otra{"Courier New", 14, ESTILO_NEGRITA, 0x0000FF};
  // Fills every slot with a font unlike the template's, so that a slot still holding it was not
  // reset.
  for (int r = 0; r < NumRanurasFuente; ++r) f[r] = otra;
  ModeloCeldaPorDefecto(m, 1);
  // The cell half restores the low slots and FUENTE_OTROS; the page half, reset next, restores
  // slots from 11 on together with the row, column and listing fonts.
  for (int r : {0, 5, 9, FUENTE_OTROS}) EXPECT_EQ(f[r], FuentePlantilla()) << r;
  for (int r : {11, 30, FUENTE_FILA0, FUENTE_COLUMNA0, FUENTE_LISTADOS}) EXPECT_EQ(f[r], otra) << r;
  ModeloCeldaPorDefecto(m, 2);
  for (int r : {11, 20, 30, FUENTE_FILA0, FUENTE_COLUMNA0, FUENTE_LISTADOS})
    EXPECT_EQ(f[r], FuentePlantilla()) << r;
  // A record outside the thirty has no fonts.
  TModeloCelda suelto{};
  // Fonts are kept apart from the record, so a loose one finds none; its reset must still fill in
  // the other values.
  EXPECT_EQ(FuentesDe(suelto), nullptr);
  ModeloCeldaPorDefecto(suelto, 0);
  EXPECT_EQ(suelto.LineasCelda, 2);
}

}  // namespace

}  // namespace prueba_celda
