#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/K.h"
#include "platform/ui/UiSinPantalla.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_nombres {

#define MH "\xBD"  // the half sign in Windows-1252

namespace {

class Nombres : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ReservarMemoria(), 1);
    Entidad(Profes, 0, "ANA");
    Entidad(Profes, 1, "LUIS");
    Entidad(Profes, 2, "ANA");  // a repeated abbreviation
    NumProfes = 3;
    Entidad(Grupos, 0, "1A");
    Entidad(Grupos, 1, "1B");
    NumGrupos = 2;
    Entidad(Aulas, 0, "LAB");
    NumAulas = 1;
    Nombre(0, "MAT");
    Nombre(1, "LEN");
    Nombre(2, "MAT");
    NumNomAsig = 3;
  }
  void TearDown() override {
    LiberarMemoria();
    NumProfes = NumGrupos = NumAulas = NumNomAsig = NumLineas = 0;
  }
  static void Entidad(TEntidad* e, int i, const char* abrev) {
    e[i].Id = i;
    plat::CopiarCampo(e[i].Abrev, abrev);
  }
  static void Nombre(int i, const char* abrev) {
    NomAsig[i].Id = i;
    plat::CopiarCampo(NomAsig[i].Abrev, abrev);
  }
  static TLineaAsig& Linea(int i, int32_t asig, int32_t grupo, int32_t prof, int16_t ncon) {
    TLineaAsig& l = LineasAsig[i];
    l.Id = i;
    l.IdAsig = asig;
    l.IdGrupo = grupo;
    l.IdProf = prof;
    l.NCon = ncon;
    if (NumLineas <= i) NumLineas = i + 1;
    return l;
  }
  plat::UiDePrueba ui_;
};

TEST_F(Nombres, BuscarEntidadExactThenPatternThenNone) {
  const struct {
    const char* nombre;
    int32_t saltar;
    int32_t esperado;
  } casos[] = {
      {"ANA", -1, 0},
      {"ANA", 0, 2},  // the duplicate-name check skips the record itself
      {"LUIS", -1, 1},
      {"*", -1, INDETERMINADO},
      {"AN*", -1, INDETERMINADO},
      {"*UI", -1, INDETERMINADO},
      {"LUIS", 1, INDETERMINADO},  // only the skipped record has it: a pattern match
      {"ana", -1, NINGUNO},         // case sensitive
      {"PE*", -1, NINGUNO},
      {"PEPE", -1, NINGUNO},
      {"", -1, NINGUNO},
      {nullptr, -1, NINGUNO},
  };
  for (const auto& c : casos)
    EXPECT_EQ(BuscarEntidad(Profes, c.nombre, c.saltar), c.esperado)
        << (c.nombre ? c.nombre : "null") << " skip " << c.saltar;
}

TEST_F(Nombres, BuscarEntidadSearchesTheCountOfItsKind) {
  EXPECT_EQ(BuscarEntidad(Grupos, "1B", -1), 1);
  EXPECT_EQ(BuscarEntidad(Aulas, "LAB", -1), 0);
  EXPECT_EQ(BuscarEntidad(Aulas, "1A", -1), NINGUNO);
  Entidad(Profes, 3, "EVA");  // beyond NumProfes
  EXPECT_EQ(BuscarEntidad(Profes, "EVA", -1), NINGUNO);
  EXPECT_EQ(BuscarEntidad(Profes, 4, "EVA", -1), 3);
  // An array that is not one of the three kinds has no count.
  EXPECT_EQ(BuscarEntidad(EntidadAuxiliar, "ANA", -1), NINGUNO);
  // The result is the record's id.
  Profes[1].Id = 41;
  EXPECT_EQ(BuscarEntidad(Profes, "LUIS", -1), 41);
}

TEST_F(Nombres, BuscarEntidadPatternNeedsARecord) {
  NumAulas = 0;
  EXPECT_EQ(BuscarEntidad(Aulas, "*", -1), NINGUNO);
  NumAulas = 1;
  EXPECT_EQ(BuscarEntidad(Aulas, "*", -1), INDETERMINADO);
  EXPECT_EQ(BuscarEntidad(Aulas, "*", 0), INDETERMINADO);  // the skipped one counts
}

TEST_F(Nombres, BuscarEntidadStaysInsideDamagedRecordsAndCounts) {
  std::memset(Profes[1].Abrev, 'Q', sizeof Profes[1].Abrev);  // no terminator
  EXPECT_EQ(BuscarEntidad(Profes, "QQQQQQQQQQQ", -1), 1);
  EXPECT_EQ(BuscarEntidad(Profes, "QQ*", -1), INDETERMINADO);
  NumProfes = 5000;  // past the capacity
  EXPECT_EQ(BuscarEntidad(Profes, "NADIE", -1), NINGUNO);
  NumProfes = -4;
  EXPECT_EQ(BuscarEntidad(Profes, "ANA", -1), NINGUNO);
}

TEST_F(Nombres, BuscarNomAsigIsExactOnly) {
  const struct {
    const char* nombre;
    int32_t saltar;
    int32_t esperado;
  } casos[] = {
      {"MAT", -1, 0}, {"MAT", 0, 2},  {"LEN", -1, 1},    {"LEN", 1, NINGUNO},
      {"*", -1, NINGUNO}, {"MA*", -1, NINGUNO}, {"mat", -1, NINGUNO}, {"", -1, NINGUNO},
  };
  for (const auto& c : casos)
    EXPECT_EQ(BuscarNomAsig(c.nombre, c.saltar), c.esperado) << c.nombre << " " << c.saltar;
  NumNomAsig = 1;
  EXPECT_EQ(BuscarNomAsig("LEN", -1), NINGUNO);
}

TEST_F(Nombres, BuscarLineaAsigMatchesResolvedIndices) {
  Linea(0, 0, 0, INDETERMINADO, NINGUNO);  // MAT 1A with an undetermined teacher
  Linea(1, 1, 0, 1, 5);                    // LEN 1A LUIS, connection 5
  Linea(2, 1, 0, 1, 7);                    // the same in connection 7
  Linea(3, 1, 1, NINGUNO, NINGUNO);        // LEN 1B without a teacher
  const struct {
    const char *asig, *grupo, *prof;
    int32_t esperado;
  } casos[] = {
      {"MAT", "1A", "LUIS", 0},  // an undetermined teacher matches any name
      {"MAT", "1A", "*", 0},
      {"MAT", "1A", "", 0},
      {"LEN", "1A", "LUIS", 1},
      {"LEN", "1A", "ANA", NINGUNO},
      {"LEN", "1B", "", 3},  // no teacher matches only an empty name
      {"LEN", "1B", "LUIS", NINGUNO},
      {"LEN", "1C", "LUIS", NINGUNO},
      {"", "", "", NINGUNO},
  };
  for (const auto& c : casos)
    EXPECT_EQ(BuscarLineaAsig(c.asig, c.grupo, c.prof), c.esperado)
        << c.asig << " " << c.grupo << " " << c.prof;

  EXPECT_EQ(BuscarLineaAsigConexion("LEN", "1A", "LUIS", 7), 2);
  EXPECT_EQ(BuscarLineaAsigConexion("LEN", "1A", "LUIS", 5), 1);
  EXPECT_EQ(BuscarLineaAsigConexion("LEN", "1A", "LUIS", 9), 1);  // none in 9: first match
  EXPECT_EQ(BuscarLineaAsigConexion("LEN", "1A", "ANA", 7), NINGUNO);
}

TEST_F(Nombres, BuscarLineaAsigSkipsFreeLinesAndBadIndices) {
  Linea(0, 1, 0, 1, NINGUNO).Id = NINGUNO;  // a free record below the count
  Linea(1, 1, 0, 1, NINGUNO);
  EXPECT_EQ(BuscarLineaAsig("LEN", "1A", "LUIS"), 1);
  Linea(1, 1, 0, 1, NINGUNO).IdProf = 123456;  // out of range: matches nothing
  EXPECT_EQ(BuscarLineaAsig("LEN", "1A", "LUIS"), NINGUNO);
  Linea(1, 1, 0, 1, NINGUNO).IdProf = -3;
  EXPECT_EQ(BuscarLineaAsig("LEN", "1A", ""), NINGUNO);
}

TEST(ValorSesiones, HalfHoursOfAnHoursText) {
  const struct {
    const char* texto;
    int32_t esperado;
  } casos[] = {
      {"3", 6},       {"2" MH, 5},     {MH, 1},        {"", 0},      {"abc", 0},
      {"1" MH "2", 2},  // a half sign that is not last cuts the text
      {"12", 24},     {"12" MH, 25},   {"1234", 246},  // three characters at most
      {" 2 ", 4},     {"  2", 4},     {"2x", 4},     {"2,5", 4},   {MH MH, 0},
      {"0" MH, 1},     {"10", 20},
  };
  for (const auto& c : casos) EXPECT_EQ(ValorSesiones(std::string(c.texto)), c.esperado) << c.texto;
}

TEST(ValorSesiones, ReadsAFieldWithinItsWidth) {
  TLineaAsig l{};
  std::memcpy(l.NHoras, "2" MH, 3);
  EXPECT_EQ(ValorSesiones(l.NHoras), 5);
  std::memset(l.NHoras, '9', sizeof l.NHoras);  // damaged: no terminator
  EXPECT_EQ(ValorSesiones(l.NHoras), 1998);
}

TEST(CaracterSesion, WalksADistributionText) {
  // 2 ( 1½ 1 ) -> 4, "(", 3, 2, ")", then 0.
  const std::string texto = "2(1" MH "1)";
  const uint8_t esperado[] = {4, '(', 3, 2, ')', 0, 0};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(CaracterSesion(texto, k), esperado[k]) << k;

  const struct {
    const char* texto;
    int k;
    uint8_t esperado;
  } casos[] = {
      {"9" MH, 0, 19}, {"9" MH, 1, 0},  {".", 0, 46}, {"2.2", 1, '.'}, {"2.2", 2, 4},
      {"", 0, 0},     {"102", 1, 0},  // a "0" digit reads as the end
      {"3", -1, 0},   {"1" MH MH, 1, static_cast<uint8_t>((0xBD - '0') * 2)},
  };
  for (const auto& c : casos)
    EXPECT_EQ(CaracterSesion(std::string(c.texto), c.k), c.esperado) << c.texto << " " << c.k;
}

TEST(CaracterSesion, ReadsAFieldWithinItsWidth) {
  TLineaAsig l{};
  std::memset(l.Sesi, '1', sizeof l.Sesi);  // 29 elements, no terminator
  int n = 0;
  while (CaracterSesion(l.Sesi, n) != 0) ++n;
  EXPECT_EQ(n, 29);
  std::memcpy(l.Sesi, "11" MH "\0", 4);
  EXPECT_EQ(CaracterSesion(l.Sesi, 1), 3);
  EXPECT_EQ(CaracterSesion(l.Sesi, 2), 0);
}

}  // namespace

}  // namespace prueba_nombres
