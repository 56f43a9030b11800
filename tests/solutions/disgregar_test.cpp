// Splitting a lesson into single units: rings, widths, flags and matrix
// cells, with the start slots and the grids left as they were.
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "model/Anillo.h"
#include "model/Disgregar.h"
#include "tests/generator/Fixture.h"

namespace {

using gentest::Generador;
using namespace escuela;

std::vector<int32_t> Anillo(int32_t s) {
  std::vector<int32_t> v;
  RecorrerAnillo(s, [&](int32_t x) { v.push_back(x); }, UltimaSesion);
  std::sort(v.begin(), v.end());
  return v;
}

std::vector<int32_t> SesionesDeLinea(int32_t linea) {
  std::vector<int32_t> v;
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea == linea) v.push_back(s);
  return v;
}

// Swaps two unplaced session records and every link that names them.
void Intercambiar(int32_t a, int32_t b) {
  std::swap(Sesiones[a], Sesiones[b]);
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    int32_t& n = Sesiones[s].Siguiente;
    n = n == a ? b : n == b ? a : n;
  }
}

class Disgregacion : public Generador {
 protected:
  // Line 0: MAT G1 P1 one three-hour lesson. Lines 1, 2: LEN G2 P2 and
  // ING G3 P3 taught together in connection 5, one two-hour block.
  void SetUp() override {
    Generador::SetUp();
    for (const char* a : {"MAT", "LEN", "ING"}) Asig(a);
    for (const char* g : {"G1", "G2", "G3"}) Grupo(g);
    for (const char* p : {"P1", "P2", "P3"}) Prof(p);
    for (const char* a : {"A1", "A2", "A3"}) Aula(a);
    Linea("MAT", "G1", "P1", {"A1"}, "3", "3");
    Linea("LEN", "G2", "P2", {"A2"}, "2", "2", 5, "2");
    Linea("ING", "G3", "P3", {"A3"}, "2", "2", 5, "2");
    ASSERT_NO_FATAL_FAILURE(Organizar());
    SolucionCargada = 1;
  }
  // Every session of connection 5 by its matrix column.
  static std::vector<std::vector<int32_t>> Columnas() {
    std::vector<std::vector<int32_t>> c(2);
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].NCon == 5) {
        EXPECT_LT(Sesiones[s].ColumnaMatriz, 2);
        c[Sesiones[s].ColumnaMatriz & 1].push_back(s);
      }
    for (auto& v : c) std::sort(v.begin(), v.end());
    return c;
  }
};

TEST_F(Disgregacion, AThreeHourLessonBecomesThreeSingleSessionsInTheSameCells) {
  const std::vector<int32_t> mat = SesionesDeLinea(0);
  ASSERT_EQ(mat.size(), 3u);
  ASSERT_EQ(Anillo(mat[0]), mat);
  ASSERT_EQ(PonerSesion(mat[0], Hora(0, 1)), 1);
  const gentest::Foto antes = gentest::Foto::Tomar();
  SolucionModificada = 0;
  Disgregar(mat[1]);
  EXPECT_EQ(SolucionModificada, 1);
  for (int k = 0; k < 3; ++k) {
    const TSesion& m = Sesiones[mat[k]];
    SCOPED_TRACE(k);
    EXPECT_EQ(m.Siguiente, mat[k]);
    EXPECT_EQ(m.AnchoLeccion, 1);
    EXPECT_EQ(m.PosicionLeccion, 0);
    EXPECT_EQ(m.ColumnaBloque, 0);
    EXPECT_EQ(m.IdBloque, NINGUNO);
    EXPECT_EQ(m.PuestaAMano, 1);
    EXPECT_EQ(m.Posicion, Hora(0, 1 + k));
  }
  // Only the links and the lesson fields changed: the grids are untouched.
  const gentest::Foto despues = gentest::Foto::Tomar();
  EXPECT_EQ(despues.profes, antes.profes);
  EXPECT_EQ(despues.grupos, antes.grupos);
  EXPECT_EQ(despues.aulas, antes.aulas);
  // Each unit now moves on its own.
  QuitarSesion(mat[1]);
  EXPECT_EQ(Sesiones[mat[0]].Posicion, Hora(0, 1));
  EXPECT_EQ(Sesiones[mat[1]].Posicion, -1);
  EXPECT_EQ(Sesiones[mat[2]].Posicion, Hora(0, 3));
  EXPECT_EQ(Ocupacion(&Grupos[0])[Hora(0, 2)], -1);
  EXPECT_EQ(Ocupacion(&Grupos[0])[Hora(0, 3)], mat[2]);
  // Splitting again changes nothing but the flags, set again.
  const std::vector<TSesion> una(Sesiones, Sesiones + UltimaSesion + 1);
  Sesiones[mat[0]].PuestaAMano = 0;
  Disgregar(mat[0]);
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    EXPECT_EQ(std::memcmp(&Sesiones[s], &una[s], sizeof(TSesion)), 0) << s;
}

// The records of one column are not always consecutive in row order (a
// merged timetable): the rings follow the matrix columns, whatever the
// order of the records.
TEST_F(Disgregacion, EveryColumnOfTheConnectionBecomesARingOfItsParticipants) {
  const std::vector<std::vector<int32_t>> enOrden = Columnas();
  ASSERT_EQ(enOrden[0].size(), 2u);
  ASSERT_EQ(enOrden[1].size(), 2u);
  const struct {
    const char* nombre;
    bool reordenar;
  } casos[] = {{"records as built", false}, {"records of two columns interleaved", true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    ASSERT_NO_FATAL_FAILURE(Organizar());
    if (c.reordenar) {
      // Row 1 of column 0 changes places with row 1 of column 1: index
      // arithmetic would now link the two columns.
      std::vector<std::vector<int32_t>> k = Columnas();
      int32_t a = -1, b = -1;
      for (int32_t s : k[0]) a = Sesiones[s].FilaMatriz == 1 ? s : a;
      for (int32_t s : k[1]) b = Sesiones[s].FilaMatriz == 0 ? s : b;
      ASSERT_GE(a, 0);
      ASSERT_GE(b, 0);
      Intercambiar(a, b);
    }
    const std::vector<std::vector<int32_t>> columnas = Columnas();
    const int32_t primera = columnas[0][0];
    ASSERT_EQ(Anillo(primera).size(), 4u);  // one block: one ring of four
    ASSERT_EQ(PonerSesion(PrimeraSesionConexion(primera), Hora(2, 3)), 1);
    Disgregar(primera);
    for (int col = 0; col < 2; ++col) {
      SCOPED_TRACE(col);
      for (int32_t s : columnas[col]) {
        EXPECT_EQ(Anillo(s), columnas[col]);
        const TSesion& m = Sesiones[s];
        EXPECT_EQ(m.AnchoLeccion, 1);
        EXPECT_EQ(m.PosicionLeccion, 0);
        EXPECT_EQ(m.ColumnaBloque, 0);
        EXPECT_EQ(m.PuestaAMano, 1);
        EXPECT_EQ(m.Posicion, Hora(2, 3 + col));
        const TConexion& cx = Conexiones[5];
        const TCeldaConexion& celda = MatrizDe(Conexiones[5])[m.FilaMatriz * cx.Columnas + col];
        EXPECT_EQ(celda.Linea, m.Linea);
        EXPECT_EQ(celda.PosLeccion, 0);
        EXPECT_EQ(celda.AnchoLeccion, 1);
        EXPECT_EQ(celda.ColumnaBloque, 0);
      }
    }
    // The lesson outside the connection is left whole.
    EXPECT_EQ(Anillo(SesionesDeLinea(0)[0]).size(), 3u);
    EXPECT_EQ(Sesiones[SesionesDeLinea(0)[0]].PuestaAMano, 0);
  }
}

TEST_F(Disgregacion, ASessionOfAFlexibleConnectionAloneStaysWholeButMarksTheSolution) {
  const std::vector<int32_t> mat = SesionesDeLinea(0);
  for (int32_t s : mat) Sesiones[s].NConFlex = 7;
  const std::vector<TSesion> antes(Sesiones, Sesiones + UltimaSesion + 1);
  SolucionModificada = 0;
  Disgregar(mat[0]);
  EXPECT_EQ(SolucionModificada, 1);
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    EXPECT_EQ(std::memcmp(&Sesiones[s], &antes[s], sizeof(TSesion)), 0) << s;
}

TEST_F(Disgregacion, NoSessionIsNothing) {
  const std::vector<TSesion> antes(Sesiones, Sesiones + UltimaSesion + 1);
  for (int32_t s : {-1, UltimaSesion + 1, MaxSesiones}) Disgregar(s);
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    EXPECT_EQ(std::memcmp(&Sesiones[s], &antes[s], sizeof(TSesion)), 0) << s;
}

}  // namespace
