#include "tests/solutions/Fixture.h"

namespace {

using soluc::TPeriodo;
using soluc::VistaFixture;

class Geometria : public VistaFixture {
 protected:
  void SetUp() override {
    VistaFixture::SetUp();
    NumHoras = 3;
  }
  // Offsets of the shown positions of framework f from the first.
  static std::vector<int> Desplazamientos(int f) {
    std::vector<int> r;
    for (int p = 0; p < 2 * NumHoras; p += 2) r.push_back(PosPixel[f][p] - PosPixel[f][0]);
    return r;
  }
};

struct CasoPeriodos {
  const char* nombre;
  std::vector<TPeriodo> periodos;
  std::vector<int> desplazamientos;
  std::vector<int> alturas;
};

TEST_F(Geometria, PositionsFollowTheClockAndLongBreaksAreSqueezed) {
  const CasoPeriodos casos[] = {
      {"a 30-minute break stays", {{"08:00", 60}, {"09:00", 60}, {"10:30", 60}}, {0, 48, 120},
       {48, 48, 48}},
      {"a 90-minute break loses one unit", {{"08:00", 60}, {"09:00", 60}, {"11:30", 60}},
       {0, 48, 120}, {48, 48, 48}},
      {"a 20-minute period is one line high and pushes the rest down",
       {{"08:00", 60}, {"09:00", 20}, {"09:20", 60}}, {0, 48, 72}, {48, 24, 48}},
  };
  for (const auto& c : casos) {
    Periodos(0, c.periodos);
    Vista(HORARIO_PROF);
    EXPECT_FLOAT_EQ(PixelesMinutoY, 0.8f) << c.nombre;
    EXPECT_EQ(Desplazamientos(0), c.desplazamientos) << c.nombre;
    std::vector<int> alturas;
    for (int p = 0; p < 2 * NumHoras; p += 2) alturas.push_back(TamPixel[0][p]);
    EXPECT_EQ(alturas, c.alturas) << c.nombre;
    // Rows: the distance to the next start, the last one its own height.
    EXPECT_EQ(rejilla_.RowHeights(1), c.desplazamientos[1]) << c.nombre;
    EXPECT_EQ(rejilla_.RowHeights(3), c.alturas[2]) << c.nombre;
  }
}

TEST_F(Geometria, ABreakOfOnlyOneFrameworkIsNotSqueezed) {
  UsarMarcos = 1;
  MarcoHorarioEnUso[1] = 1;
  Periodos(0, {{"08:00", 60}, {"09:00", 60}, {"11:30", 60}});
  Periodos(1, {{"08:00", 60}, {"09:00", 60}, {"10:00", 60}});
  Vista(HORARIO_PROF);
  EXPECT_EQ(Desplazamientos(0), (std::vector<int>{0, 48, 168}));
  EXPECT_EQ(Desplazamientos(1), (std::vector<int>{0, 48, 96}));
  // Column 0 holds both frameworks' captions.
  EXPECT_EQ(rejilla_.ColWidths(0), 2 * (11 * 7) + 10);
  EXPECT_EQ(AnchoHoras, 11 * 7 + 2);
}

TEST_F(Geometria, CountsAndSizesOfASingleGrid) {
  Modelo(HORARIO_GRUPO).HoraHasta = 9;
  Vista(HORARIO_GRUPO);
  EXPECT_EQ(v_.ModeloActual->HoraHasta, 3);
  EXPECT_EQ(v_.HorasVisibles, 3);
  EXPECT_EQ(v_.NumColumnas, NumDias + 1);
  EXPECT_EQ(v_.NumFilas, 4);
  EXPECT_EQ(rejilla_.ColCount(), NumDias + 1);
  EXPECT_EQ(rejilla_.ColWidths(1), 80 + 19);
  EXPECT_EQ(rejilla_.ColWidths(0), 11 * 7 + 10);
  EXPECT_EQ(rejilla_.RowHeights(0), 24);
  EXPECT_EQ(v_.AltoLetra, 17);  // a 10-point font: 13 pixels, taken as points again
  v_.ModeloActual->OcultarColumnaHoras = 1;
  CalcularRejilla(v_, rejilla_, *v_.ModeloActual, lienzo_);
  EXPECT_EQ(rejilla_.ColWidths(0), 0);
}

TEST_F(Geometria, OverviewColumnsFollowTheClockWithADaySeparation) {
  Vista(HORARIO_GRUPOS);
  EXPECT_EQ(v_.NumColumnas, 3 * NumDias + 1);
  EXPECT_EQ(v_.NumFilas, NumGrupos + 1);
  // (80 + 20) / 60 pixels a minute: a period is 100 wide, a day 300 plus
  // a 16-pixel separation.
  EXPECT_EQ(PosPixel[0][0], 0);
  EXPECT_EQ(PosPixel[0][2], 100);
  EXPECT_EQ(PosPixel[0][6], 316);
  EXPECT_EQ(TamPixel[0][6], 100);
  EXPECT_EQ(rejilla_.ColWidths(1), 100);
  EXPECT_EQ(rejilla_.ColWidths(3), 116);
  EXPECT_EQ(rejilla_.ColWidths(0), v_.AltoLetra * 4);
  EXPECT_EQ(rejilla_.RowHeights(1), 2 * 24 - 1);
  Vista(HORARIO_PROFES);
  EXPECT_EQ(rejilla_.ColWidths(0), v_.AltoLetra * 15);
}

// Periods of the usual 55 minutes: each is a whole cell, its two lines high
// in a single grid and its width plus the colour bars in an overview, so
// that its last line and its last element are not cut.
TEST_F(Geometria, PeriodsShorterThanAnHourAreWholeCells) {
  Periodos(0, {{"08:00", 55}, {"08:55", 55}, {"10:20", 55}});
  Vista(HORARIO_PROF);
  EXPECT_FLOAT_EQ(PixelesMinutoY, 48.0f / 55.0f);
  EXPECT_EQ(Desplazamientos(0), (std::vector<int>{0, 48, 123}));
  for (int p = 0; p < 2 * NumHoras; p += 2) EXPECT_EQ(TamPixel[0][p], 2 * 24) << p;
  Vista(HORARIO_GRUPOS);
  for (int i = 0; i < 2 * NumHoras * NumDias; i += 2) EXPECT_EQ(TamPixel[0][i], 80 + 20) << i;
  EXPECT_EQ(PosPixel[0][2], 100);
  // Half hours: a half of the usual period is a whole cell.
  MediasHoras = 1;
  Periodos(0, {{"08:00", 50}, {"08:50", 50}, {"09:40", 50}});
  Vista(HORARIO_PROF);
  for (int p = 0; p < 2 * NumHoras; ++p) EXPECT_EQ(TamPixel[0][p], 2 * 24) << p;
  MediasHoras = 0;
}

// The pixel at the middle of position p (framework 0) of day d's column.
struct Pixel {
  int x, y;
};

TEST_F(Geometria, HitTestOfASingleGrid) {
  Vista(HORARIO_PROF);
  OrigenPixel = PosPixel[0][0];  // as the painter leaves it
  const int32_t s = SesionDe(1);  // LEN G2 P1
  Colocar(1, 0, 2, 1);
  const int y = rejilla_.RowHeights(0) + PosPixel[0][2] - OrigenPixel + 10;
  const int xDia2 = rejilla_.CellRect(3, 1).Left + 5;
  ASSERT_TRUE(PosicionRaton(v_, rejilla_, *v_.ModeloActual, -1, y, xDia2));
  EXPECT_EQ(v_.ModeloActual->SelDia, 2);
  EXPECT_EQ(v_.ModeloActual->SelPosicion, 2);
  EXPECT_EQ(v_.ModeloActual->SelMarco, 0);
  EXPECT_EQ(v_.ModeloActual->SelSesion, s);

  // The hour column counts as the first day's column.
  ASSERT_TRUE(PosicionRaton(v_, rejilla_, *v_.ModeloActual, -1, y, 3));
  EXPECT_EQ(v_.ModeloActual->SelDia, 0);
  EXPECT_EQ(v_.ModeloActual->SelPosicion, 2);
  EXPECT_EQ(v_.ModeloActual->SelSesion, -1);

  // A cell cut off by the right border gives no hit.
  const plat::TRect ultima = rejilla_.CellRect(NumDias, 1);
  rejilla_.SetClientSize(ultima.Left + 20, 2000);
  EXPECT_FALSE(PosicionRaton(v_, rejilla_, *v_.ModeloActual, -1, y, ultima.Left + 5));
  rejilla_.SetClientSize(2000, 2000);
  EXPECT_FALSE(PosicionRaton(v_, rejilla_, *v_.ModeloActual, -1, y, 1990));

  // An entity not in the model gives no hit.
  v_.EntidadActual = NumProfes;
  EXPECT_FALSE(PosicionRaton(v_, rejilla_, *v_.ModeloActual, -1, y, xDia2));
}

TEST_F(Geometria, ARestrictedHitFindsThatFrameworksPosition) {
  UsarMarcos = 1;
  MarcoHorarioEnUso[1] = 1;
  // Framework 1 runs half an hour later.
  Periodos(1, {{"08:30", 60}, {"09:30", 60}, {"10:30", 60}});
  Vista(HORARIO_PROF);
  OrigenPixel = PosPixel[0][0];
  Colocar(1, 0, 0, 1);  // a framework-0 lesson of P1 at 09:00
  // 09:40: framework 0's second period, framework 1's second too.
  const int y0 = rejilla_.RowHeights(0) + PosPixel[0][2] - OrigenPixel + 20;
  const int x = rejilla_.CellRect(1, 1).Left + 5;
  ASSERT_TRUE(PosicionRaton(v_, rejilla_, *v_.ModeloActual, -1, y0, x));
  EXPECT_EQ(v_.ModeloActual->SelMarco, 0);
  EXPECT_EQ(v_.ModeloActual->SelSesion, SesionDe(1));
  // 09:05 with only box 1: framework 1's first period (08:30-09:30).
  const int y1 = rejilla_.RowHeights(0) + PosPixel[0][2] - OrigenPixel + 4;
  ASSERT_TRUE(PosicionRaton(v_, rejilla_, *v_.ModeloActual, 1, y1, x));
  EXPECT_EQ(v_.ModeloActual->SelMarco, 1);
  EXPECT_EQ(v_.ModeloActual->SelPosicion, 0);
  EXPECT_EQ(v_.ModeloActual->SelSesion, -1);
}

TEST_F(Geometria, HitTestOfAnOverviewTakesTheRowsEntity) {
  Vista(HORARIO_GRUPOS);
  OrigenPixel = PosPixel[0][0];
  // Rows sorted otherwise than the model: row 1 shows G2.
  ListaEntidades[0] = 1;
  ListaEntidades[1] = 0;
  Colocar(3, 0, 1, 2);  // ING G2 day 1 hour 2
  const int x = rejilla_.ColWidths(0) + PosPixel[0][6 + 4] - OrigenPixel + 10;
  const int y = rejilla_.CellRect(1, 1).Top + 5;
  ASSERT_TRUE(PosicionRaton(v_, rejilla_, *v_.ModeloActual, -1, y, x));
  EXPECT_EQ(v_.EntidadActual, 1);
  EXPECT_EQ(v_.ModeloActual->SelEntidad, 1);
  EXPECT_EQ(v_.ModeloActual->SelDia, 1);
  EXPECT_EQ(v_.ModeloActual->SelPosicion, 4);
  EXPECT_EQ(v_.ModeloActual->SelSesion, SesionDe(3));
}

TEST_F(Geometria, AnOverviewFromPeriodThreeWithHalfHoursStartsAtPositionFour) {
  NumHoras = 4;
  MediasHoras = 1;
  Periodos(0, {{"08:00", 60}, {"09:00", 60}, {"10:00", 60}, {"11:00", 60}});
  Modelo(HORARIO_PROFES).HoraDesde = 3;
  v_.TipoHorario = HORARIO_PROFES;
  v_.Entidades = Profes;
  v_.ModeloActual = ModeloEnUso(HORARIO_PROFES);
  v_.RejillaActual = &rejilla_;
  NumListaEntidades = NumProfes;
  for (int i = 0; i < NumProfes; ++i) ListaEntidades[i] = i;
  CalcularRejilla(v_, rejilla_, *v_.ModeloActual, lienzo_);
  EXPECT_EQ(v_.HorasVisibles, 2);
  EXPECT_EQ(v_.NumColumnas, 2 * NumDias * 2 + 1);
  rejilla_.MoveCurrent(1, 1);
  int32_t d = -1, p = -1, e = -1;
  ASSERT_TRUE(CeldaActual(v_, d, p, e));
  EXPECT_EQ(d, 0);
  EXPECT_EQ(p, 4);
  EXPECT_EQ(e, 0);
  rejilla_.MoveCurrent(6, 2);  // day 1, second position
  ASSERT_TRUE(CeldaActual(v_, d, p, e));
  EXPECT_EQ(d, 1);
  EXPECT_EQ(p, 5);
  EXPECT_EQ(e, 1);
}

TEST_F(Geometria, TheCurrentCellIsRefusedOutsideTheTimetable) {
  Vista(HORARIO_PROF);
  rejilla_.MoveCurrent(2, 1);
  PosRaton = 4;
  int32_t d, p, e;
  ASSERT_TRUE(CeldaActual(v_, d, p, e));
  EXPECT_EQ(d, 1);
  EXPECT_EQ(p, 4);
  PosRaton = 6;  // past the last shown period
  EXPECT_FALSE(CeldaActual(v_, d, p, e));
  PosRaton = 0;
  Profes[0].Id = NINGUNO;  // deleted
  EXPECT_FALSE(CeldaActual(v_, d, p, e));
  Profes[0].Id = 0;
  v_.PestanaHorario = false;
  EXPECT_FALSE(CeldaActual(v_, d, p, e));
}

}  // namespace
