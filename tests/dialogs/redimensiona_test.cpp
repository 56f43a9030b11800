// Re-laying the day-by-hour grids when the week changes: marks, occupancy
// layers, line grids, start slots, free texts and connection cells keep
// their day and position of the day.
#include "dialogs/FotoModelo.h"
#include "tests/dialogs/Fixture.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_redimensiona {

namespace {

using namespace dlgtest;
using gentest::Generador;

// A mark that names its cell: the day and the position of the day.
char Marca(int d, int p) { return static_cast<char>('A' + d * 3 + p % 7); }
int32_t Celda(int d, int p, int capa) { return 1000 * capa + 100 * d + p; }

class Redim : public Parametros {
 protected:
  void SetUp() override {
    Parametros::SetUp();
    Grupo("G1");
    Prof("P1");
    Aula("A1");
    Linea("MAT", "G1", "P1", {"A1"}, "1", "1");
  }
  // Every entity, line and layer named cell by cell on the week in force.
  void Rellenar() {
    const int porDia = NumHoras * 2;
    for (TEntidad* e : {&Grupos[0], &Profes[0], &Aulas[0]}) {
      std::memset(e->Marcas, '#', sizeof e->Marcas);
      int32_t* o = Ocupacion(e);
      for (int l = 0; l < CapasOcupacion(e); ++l)
        for (int s = 0; s < PosicionesSemana; ++s) o[l * PosicionesSemana + s] = -7;
      for (int d = 0; d < NumDias; ++d)
        for (int p = 0; p < porDia; ++p) {
          e->Marcas[d * porDia + p] = Marca(d, p);
          for (int l = 0; l < CapasOcupacion(e); ++l)
            o[l * PosicionesSemana + d * porDia + p] = Celda(d, p, l);
        }
    }
    std::memset(LineasAsig[0].Marcas, '#', PosicionesSemana);
    for (int d = 0; d < NumDias; ++d)
      for (int p = 0; p < porDia; ++p) LineasAsig[0].Marcas[d * porDia + p] = Marca(d, p);
  }
  // Free text i at day d, position p of the week in force.
  static void Texto(int i, int d, int p) {
    TextosLibres[i].Posicion = static_cast<int16_t>(d * NumHoras * 2 + p);
    plat::CopiarCampo(TextosLibres[i].Lineas[0], "nota");
  }
};

TEST_F(Redim, EveryCellKeepsItsDayAndPositionOfTheDay) {
  const struct {
    int dias, horas;
  } casos[] = {{5, 8}, {4, 6}, {5, 4}, {7, 20}, {1, 1}, {6, 3}, {3, 9}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.dias) + " x " + std::to_string(c.horas));
    NumDias = 5;
    NumHoras = 6;
    Rellenar();
    Redimensiona(c.dias, c.horas);
    const int porDia = c.horas * 2;
    for (TEntidad* e : {&Grupos[0], &Profes[0], &Aulas[0]}) {
      const int32_t* o = Ocupacion(e);
      for (int d = 0; d < c.dias; ++d)
        for (int p = 0; p < porDia; ++p) {
          const bool habia = d < 5 && p < 12;
          ASSERT_EQ(e->Marcas[d * porDia + p], habia ? Marca(d, p) : '.') << d << "," << p;
          ASSERT_EQ(LineasAsig[0].Marcas[d * porDia + p], habia ? Marca(d, p) : '.');
          for (int l = 0; l < CapasOcupacion(e); ++l)
            ASSERT_EQ(o[l * PosicionesSemana + d * porDia + p], habia ? Celda(d, p, l) : -1)
                << "layer " << l;
        }
    }
  }
}

TEST_F(Redim, TuesdaysFirstMarkMovesFrom12To16WhenTheDayGrowsToEightHours) {
  Rellenar();
  Redimensiona(5, 8);
  EXPECT_EQ(Profes[0].Marcas[16], Marca(1, 0));
  for (int d = 0; d < 5; ++d)
    for (int p = 12; p < 16; ++p) {
      EXPECT_EQ(Profes[0].Marcas[d * 16 + p], '.');
      EXPECT_EQ(Ocupacion(&Profes[0])[d * 16 + p], -1);
    }
}

TEST_F(Redim, FreeTextsMoveOrAreFreed) {
  const struct {
    int dias, horas;
    int d, p;
    int32_t esperado;  // new slot, -1 freed
  } casos[] = {
      {4, 6, 4, 0, -1},   // Friday goes
      {4, 6, 3, 2, 38},   // Thursday stays
      {5, 4, 1, 8, -1},   // the fifth hour goes
      {5, 4, 2, 6, 22},   // Wednesday's fourth hour: 30 -> 22
      {5, 8, 2, 6, 38},   // growing
      {7, 6, 4, 11, 59},  // new days at the end of the week
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.dias) + " x " + std::to_string(c.horas));
    NumDias = 5;
    NumHoras = 6;
    InicializarSolucion(1);
    Texto(0, c.d, c.p);
    Redimensiona(c.dias, c.horas);
    EXPECT_EQ(TextosLibres[0].Posicion, c.esperado);
  }
}

TEST_F(Redim, AWeekOutOfRangeLeavesEveryGridAlone) {
  Rellenar();
  Texto(0, 4, 3);
  const std::string antes = Imagen();
  for (auto [d, h] : {std::pair{0, 6}, {8, 6}, {5, 0}, {5, 21}, {-1, -1}}) {
    Redimensiona(d, h);
    EXPECT_EQ(Imagen(), antes) << d << " x " << h;
  }
}

TEST_F(Redim, HalfHoursAreMovedLikeWholeHours) {
  MediasHoras = 1;
  Rellenar();
  Redimensiona(5, 7);
  for (int p = 0; p < 12; ++p) EXPECT_EQ(Grupos[0].Marcas[3 * 14 + p], Marca(3, p)) << p;
  EXPECT_EQ(Grupos[0].Marcas[3 * 14 + 12], '.');
  EXPECT_EQ(Grupos[0].Marcas[3 * 14 + 13], '.');
  MediasHoras = 0;
}

// The placed solution of the small school survives every change that
// leaves room for it, and loses only the lessons that no longer fit.
class RedimSolucion : public Parametros {};

TEST_F(RedimSolucion, StartSlotsAndGridsFollowTheWeek) {
  EscuelaPequena();
  ASSERT_EQ(GenerarSinVentana("PonerTodas", 7), 1);
  ASSERT_EQ(SesionesSinColocar(), 0);
  std::vector<std::pair<int, int>> lugar;  // day and position of every session
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    lugar.push_back(Sesiones[s].Posicion < 0 ? std::pair{-1, -1}
                                             : std::pair{Sesiones[s].Posicion / 12,
                                                         Sesiones[s].Posicion % 12});
  const struct {
    int dias, horas;
  } casos[] = {{5, 8}, {7, 8}, {5, 5}, {4, 6}, {3, 4}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.dias) + " x " + std::to_string(c.horas));
    const TFotoModelo foto;
    const std::vector<int32_t> fuera = SesionesFueraDeSemana(c.dias, c.horas);
    const std::vector<int32_t> quitadas = Redimensiona(c.dias, c.horas);
    EXPECT_EQ(quitadas, fuera);
    NumDias = c.dias;
    NumHoras = c.horas;
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    int perdidas = 0;
    for (int32_t s = 0; s <= UltimaSesion; ++s) {
      if (lugar[s].first < 0) continue;
      const TSesion& m = Sesiones[s];
      const bool cabe = lugar[s].first < c.dias && lugar[s].second + m.Duracion <= c.horas * 2;
      if (m.Posicion < 0) {
        ++perdidas;
        // Removed with its ring: some member of the ring did not fit.
        bool anilloFuera = false;
        int32_t x = s;
        do {
          anilloFuera |= std::find(fuera.begin(), fuera.end(), x) != fuera.end();
          x = Sesiones[x].Siguiente;
        } while (x != s);
        EXPECT_TRUE(anilloFuera) << "session " << s << " was removed for nothing";
        continue;
      }
      EXPECT_TRUE(cabe) << "session " << s;
      EXPECT_EQ(m.Posicion, lugar[s].first * c.horas * 2 + lugar[s].second) << "session " << s;
    }
    if (c.dias >= 5 && c.horas >= 6) {
      EXPECT_EQ(perdidas, 0);
    }
    foto.Restaurar();
  }
}

TEST_F(RedimSolucion, ConnectionCellsMoveWithTheirDayAndUnit) {
  EscuelaPequena();
  ASSERT_EQ(Resolver(), 1);
  TConexion& cx = Conexiones[3];
  ASSERT_NE(MatrizDe(cx), nullptr);
  ASSERT_EQ(cx.Columnas, 30);
  // Move the connected lesson of the first row to Wednesday's fourth hour.
  TCeldaConexion* m = MatrizDe(cx);
  const TCeldaConexion leccion = m[0];
  ASSERT_NE(leccion.Linea, NINGUNO);
  for (int r = 0; r < cx.Filas; ++r) {
    const TCeldaConexion c = m[r * 30];
    InicializarCeldaConexion(m[r * 30]);
    m[r * 30 + 2 * 6 + 3] = c;
  }
  NumerarBloquesConexion(3);
  Redimensiona(5, 8);
  ASSERT_EQ(cx.Columnas, 40);
  m = MatrizDe(cx);
  EXPECT_EQ(m[2 * 8 + 3].Linea, leccion.Linea);
  EXPECT_EQ(m[2 * 6 + 3].Linea, NINGUNO);
  EXPECT_EQ(m[cx.Filas * 40 + 2 * 8 + 3].Duracion, 1);  // block 1 in the summary row
  // Shrinking to three hours drops the fourth hour and its lesson.
  NumHoras = 8;
  Redimensiona(5, 3);
  ASSERT_EQ(cx.Columnas, 15);
  m = MatrizDe(cx);
  for (int k = 0; k < 15; ++k) EXPECT_EQ(m[k].Linea, NINGUNO) << k;
}

TEST_F(RedimSolucion, ALessonCutByTheNewEndOfTheDayLeavesTheMatrixWhole) {
  EscuelaPequena();
  ASSERT_EQ(Resolver(), 1);
  TConexion& cx = Conexiones[3];
  TCeldaConexion* m = MatrizDe(cx);
  // A two-column lesson at the fifth and sixth hours of Monday.
  const int32_t linea = m[0].Linea;
  InicializarCeldaConexion(m[0]);
  for (int j = 0; j < 2; ++j) {
    m[4 + j].Linea = linea;
    m[4 + j].PosLeccion = static_cast<int16_t>(j);
    m[4 + j].AnchoLeccion = 2;
    m[4 + j].Duracion = 2;
  }
  Redimensiona(5, 5);
  m = MatrizDe(cx);
  ASSERT_EQ(cx.Columnas, 25);
  EXPECT_EQ(m[4].Linea, NINGUNO);  // half a lesson is no lesson
}

}  // namespace

}  // namespace prueba_redimensiona
