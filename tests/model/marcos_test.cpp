#include <gtest/gtest.h>

#include <cstring>

#include "model/K.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_marcos {

namespace {

class Marcos : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ReservarMemoria(), 1);
    InicializarSolucion(1);
    std::memset(FranjasMarco, 0, sizeof FranjasMarco);
  }
  void TearDown() override {
    LiberarMemoria();
    UsarMarcos = 0;
    MediasHoras = 0;
    std::memset(SolapeMarcos, 0, sizeof SolapeMarcos);
  }
  static void Franja(int f, int p, const char* inicio, const char* duracion) {
    plat::CopiarCampo(FranjasMarco[f][p].Inicio, inicio);
    plat::CopiarCampo(FranjasMarco[f][p].Duracion, duracion);
  }
};

}  // namespace

TEST_F(Marcos, PeriodsAreNormalised) {
  Franja(0, 0, " 8:30", "");
  Franja(0, 2, "10: 5", "0");
  Franja(0, 4, "12:00", "45");
  PrepararMarcos();
  EXPECT_STREQ(FranjasMarco[0][0].Inicio, "08:30");
  EXPECT_EQ(FranjasMarco[0][0].InicioMin, 510);
  EXPECT_STREQ(FranjasMarco[0][0].Duracion, "55");
  EXPECT_EQ(FranjasMarco[0][0].LongDuracion, 2);
  EXPECT_EQ(FranjasMarco[0][0].DuracionMin, 55);
  EXPECT_STREQ(FranjasMarco[0][2].Inicio, "10:05");
  EXPECT_EQ(FranjasMarco[0][2].DuracionMin, 55);  // zero becomes the default
  EXPECT_EQ(FranjasMarco[0][4].InicioMin, 720);
  EXPECT_EQ(FranjasMarco[0][4].DuracionMin, 45);
}

TEST_F(Marcos, FrameworksInUse) {
  PrepararMarcos();
  EXPECT_EQ(MarcoHorarioEnUso[0], 1);
  EXPECT_EQ(MarcoHorarioEnUso[1], 0);
  UsarMarcos = 1;
  for (int g = 0; g < MaxGrupos; ++g) Grupos[g].BandaH = 0;
  Grupos[7].BandaH = 1;  // a deleted record counts by the value it holds
  PrepararMarcos();
  EXPECT_EQ(MarcoHorarioEnUso[0], 1);
  EXPECT_EQ(MarcoHorarioEnUso[1], 1);
}

TEST_F(Marcos, OverlapTableIsTheSameWhicheverComesFirst) {
  UsarMarcos = 1;
  Grupos[0].BandaH = 1;
  Franja(0, 0, "08:00", "60");  // 08:00-09:00
  Franja(0, 2, "09:00", "60");  // 09:00-10:00
  Franja(1, 0, "08:30", "55");  // 08:30-09:25
  Franja(1, 2, "09:00", "55");  // 09:00-09:55
  Franja(1, 4, "07:30", "180"); // 07:30-10:30 contains everything
  PrepararMarcos();
  const struct {
    int f1, p1, f2, p2, esperado;
  } casos[] = {
      {0, 0, 1, 0, 1},  // starts inside
      {1, 0, 0, 0, 1},  // ends inside
      {0, 0, 1, 2, 0},  // touches at the end point only
      {1, 2, 0, 0, 0},
      {0, 2, 1, 2, 1},
      {0, 0, 1, 4, 1},  // strictly contained
      {1, 4, 0, 0, 1},
      {0, 1, 1, 1, 0},  // odd positions are not computed in whole hours
  };
  for (const auto& c : casos) {
    EXPECT_EQ(SolapeMarcos[c.f1][c.f2][c.p1][c.p2], c.esperado)
        << c.f1 << "," << c.p1 << " ~ " << c.f2 << "," << c.p2;
    EXPECT_EQ(SolapanPosiciones(c.f1, c.p1, c.f2, c.p2), c.esperado == 1);
  }
}

TEST_F(Marcos, SessionOverlapTests) {
  NumHoras = 6;
  Sesiones[0].Posicion = 14;
  Sesiones[1].Posicion = 14;
  Sesiones[2].Posicion = 2;
  EXPECT_TRUE(SesionesSolapadas(0, 1));
  EXPECT_FALSE(SesionesSolapadas(0, 2));
  EXPECT_TRUE(SolapaEnHora(2, 14, 1));   // position 2 of any day
  EXPECT_FALSE(SolapaEnHora(2, 16, 1));
  EXPECT_TRUE(SolapaEnHora(2, 2, 0));  // same position, any day
  EXPECT_FALSE(SesionesSolapadas(0, -1));

  UsarMarcos = 1;
  Sesiones[1].Marco = 1;
  Sesiones[1].Posicion = 12 + 4;  // day 1, position 4
  SolapeMarcos[0][1][2][4] = 1;
  EXPECT_TRUE(SesionesSolapadas(0, 1));  // 14 is day 1, position 2
  Sesiones[1].Posicion = 4;             // day 0
  EXPECT_FALSE(SesionesSolapadas(0, 1));
  EXPECT_TRUE(SolapaEnHora(0, 14, 1));
  EXPECT_FALSE(SolapanPosiciones(0, 45, 1, 0));  // out of range is no overlap
}

}  // namespace prueba_marcos
