#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "model/K.h"
#include "platform/ui/UiSinPantalla.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_conexiones {

namespace {

constexpr int32_t N = 3;  // the connection most tests build

class Matrices : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ReservarMemoria(), 1);
    DatosLineas = static_cast<TDatosLinea*>(
        std::calloc(MaxLineas + ReservaExtra, sizeof(TDatosLinea)));
    ASSERT_NE(DatosLineas, nullptr);
    MediasHoras = 0;
    ConexionARehacer = NINGUNO;
  }
  void TearDown() override {
    LiberarMemoria();
    MediasHoras = 0;
    ConexionARehacer = NINGUNO;
  }

  // Line i with its connected elements and session lengths (half hours and
  // the markers "(", ")" and "."). Every line has its own teacher, classroom,
  // subject and group unless a test says otherwise.
  static TLineaAsig& Linea(int i, std::initializer_list<uint8_t> con,
                           std::initializer_list<uint8_t> ses = {}) {
    TLineaAsig& l = LineasAsig[i];
    l.Id = i;
    l.IdProf = 100 + i;
    l.IdAula = 300 + i;
    l.IdAsig = 500 + i;
    l.IdGrupo = 700 + i;
    TDatosLinea& d = DatosLineas[i];
    std::memset(&d, 0, sizeof d);
    std::copy(con.begin(), con.end(), d.EntradasCon);
    std::copy(ses.begin(), ses.end(), d.Longitudes);
    NumLineas = std::max(NumLineas, i + 1);
    return l;
  }

  // Member list and kind of connection n, as name resolution leaves them.
  static void Conectar(int32_t n, int32_t tipo, std::vector<int32_t> lineas) {
    TConexion& cx = Conexiones[n];
    cx.Tipo = tipo;
    auto* lista = static_cast<int32_t*>(std::malloc((lineas.size() + 1) * sizeof(int32_t)));
    std::copy(lineas.begin(), lineas.end(), lista);
    lista[lineas.size()] = -1;
    std::free(MiembrosDe(cx));
    MiembrosDe(cx) = lista;
    MiembrosConexion[n] = static_cast<int8_t>(lineas.size());
    for (int32_t l : lineas) {
      if (tipo == CONEX_ORDINARIA)
        LineasAsig[l].NCon = static_cast<int16_t>(n);
      else
        LineasAsig[l].NConFlex = static_cast<int16_t>(n);
    }
  }

  // The copy name resolution takes before it rebuilds the matrices.
  static void CopiarAPrevias(int32_t n) {
    TConexion& cx = Conexiones[n];
    TConexion& pv = ConexionesPrevias[n];
    LiberarConexion(pv);
    pv = cx;
    const std::size_t celdas = static_cast<std::size_t>(cx.Filas + 1) * cx.Columnas + 1;
    auto* m = static_cast<TCeldaConexion*>(std::malloc(celdas * sizeof(TCeldaConexion)));
    std::memcpy(m, MatrizDe(cx), celdas * sizeof(TCeldaConexion));
    MatrizDe(pv) = m;
  }

  static TCeldaConexion& C(int32_t n, int r, int c) {
    TCeldaConexion* x = CeldaConexion(n, r, c);
    EXPECT_NE(x, nullptr) << "cell " << r << "," << c;
    static TCeldaConexion nula;
    return x ? *x : nula;
  }
  static int Resumen(int32_t n, int c) { return C(n, Conexiones[n].Filas, c).Duracion; }

  // The lines of row r, column by column, up to `hasta` columns.
  static std::vector<int32_t> Fila(int32_t n, int r, int hasta) {
    std::vector<int32_t> v;
    for (int c = 0; c < hasta; ++c) v.push_back(C(n, r, c).Linea);
    return v;
  }

  plat::UiDePrueba ui_;
};

constexpr int32_t X = NINGUNO;

}  // namespace

TEST(CeldaConexion, ResetGivesTheEmptyCell) {
  TCeldaConexion c;
  std::memset(&c, 0x5a, sizeof c);
  InicializarCeldaConexion(c);
  EXPECT_EQ(c.Linea, NINGUNO);
  EXPECT_EQ(c.Duracion, 255);
  EXPECT_EQ(c.PosLeccion, -1);
  EXPECT_EQ(c.AnchoLeccion, -1);
  EXPECT_EQ(c.ColumnaBloque, 0);
  EXPECT_EQ(c.NCon, NINGUNO);
  EXPECT_EQ(c.IdBloque, NINGUNO);
  EXPECT_EQ(c.Fijada, -1);
  EXPECT_EQ(c.Reservado, -1);
  EXPECT_EQ(c.Pad5, 0);
}

// ---- Ordinary layout --------------------------------------------------------

TEST_F(Matrices, WholeHoursSeparateSessionsBesideAGroup) {
  Linea(0, {2, 2});
  Linea(1, {'(', 2, 2, ')'});
  Conectar(N, CONEX_ORDINARIA, {0, 1});
  ASSERT_EQ(ConstruirMatrizConexion(N), 1);
  const TConexion& cx = Conexiones[N];
  EXPECT_EQ(cx.Filas, 2);
  EXPECT_EQ(cx.Columnas, 30);
  for (int c = 0; c < 2; ++c) {
    EXPECT_EQ(C(N, 0, c).Linea, 0);
    EXPECT_EQ(C(N, 0, c).AnchoLeccion, 1);
    EXPECT_EQ(C(N, 0, c).PosLeccion, 0);
    EXPECT_EQ(C(N, 0, c).IdBloque, NINGUNO);
    EXPECT_EQ(C(N, 0, c).Duracion, 2);
    EXPECT_EQ(C(N, 0, c).NCon, N);
    EXPECT_EQ(C(N, 1, c).Linea, 1);
    EXPECT_EQ(C(N, 1, c).AnchoLeccion, 2);
    EXPECT_EQ(C(N, 1, c).PosLeccion, c);
  }
  EXPECT_EQ(C(N, 1, 0).IdBloque, C(N, 1, 1).IdBloque);
  EXPECT_NE(C(N, 1, 0).IdBloque, NINGUNO);
  EXPECT_EQ(C(N, 0, 2).Linea, NINGUNO);
  EXPECT_EQ(C(N, 1, 2).Duracion, 255);

  NumerarBloquesConexion(N);
  EXPECT_EQ(Resumen(N, 0), 1);
  EXPECT_EQ(Resumen(N, 1), 1);
  EXPECT_EQ(Resumen(N, 2), 255);
  EXPECT_EQ(C(N, 0, 0).ColumnaBloque, 0);
  EXPECT_EQ(C(N, 0, 1).ColumnaBloque, 1);
  EXPECT_EQ(C(N, 1, 0).ColumnaBloque, 0);
  EXPECT_EQ(C(N, 1, 1).ColumnaBloque, 0);
}

TEST_F(Matrices, HalfHoursAnHourIsTwoColumnsWithItsOwnBlock) {
  MediasHoras = 1;
  Linea(0, {2, 1});
  Conectar(N, CONEX_ORDINARIA, {0});
  ASSERT_EQ(ConstruirMatrizConexion(N), 1);
  EXPECT_EQ(Conexiones[N].Columnas, 60);
  EXPECT_EQ(Fila(N, 0, 4), (std::vector<int32_t>{0, 0, 0, X}));
  EXPECT_EQ(C(N, 0, 0).PosLeccion, 0);
  EXPECT_EQ(C(N, 0, 1).PosLeccion, 1);
  EXPECT_EQ(C(N, 0, 0).AnchoLeccion, 2);
  EXPECT_EQ(C(N, 0, 0).Duracion, 1);
  EXPECT_EQ(C(N, 0, 0).IdBloque, 0);
  EXPECT_EQ(C(N, 0, 1).IdBloque, 0);
  // The half hour after it is one column wide, without a block.
  EXPECT_EQ(C(N, 0, 2).AnchoLeccion, 1);
  EXPECT_EQ(C(N, 0, 2).IdBloque, NINGUNO);
  NumerarBloquesConexion(N);
  EXPECT_EQ(Resumen(N, 0), 1);
  EXPECT_EQ(Resumen(N, 1), 1);
  EXPECT_EQ(Resumen(N, 2), 2);
}

TEST_F(Matrices, EveryMemberAbsentLeavesAColumnOutOfEveryBlock) {
  Linea(0, {2, '.', 2});
  Linea(1, {2, '.', 4});
  Conectar(N, CONEX_ORDINARIA, {0, 1});
  ASSERT_EQ(ConstruirMatrizConexion(N), 1);
  EXPECT_EQ(Fila(N, 0, 4), (std::vector<int32_t>{0, X, 0, X}));
  EXPECT_EQ(Fila(N, 1, 5), (std::vector<int32_t>{1, X, 1, 1, X}));
  NumerarBloquesConexion(N);
  EXPECT_EQ(Resumen(N, 0), 1);
  EXPECT_EQ(Resumen(N, 1), 255);
  EXPECT_EQ(Resumen(N, 2), 2);
  EXPECT_EQ(Resumen(N, 3), 2);
  EXPECT_EQ(Resumen(N, 4), 255);
  EXPECT_EQ(C(N, 1, 3).ColumnaBloque, 0);
  EXPECT_EQ(C(N, 0, 2).ColumnaBloque, 0);
}

TEST_F(Matrices, AbsenceInsideAGroupKeepsTheGroupWhole) {
  Linea(0, {'(', 2, '.', 2, ')'});
  Conectar(N, CONEX_ORDINARIA, {0});
  ASSERT_EQ(ConstruirMatrizConexion(N), 1);
  EXPECT_EQ(Fila(N, 0, 4), (std::vector<int32_t>{0, X, 0, X}));
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(C(N, 0, c).AnchoLeccion, 3);
    EXPECT_EQ(C(N, 0, c).PosLeccion, c);
    EXPECT_EQ(C(N, 0, c).Duracion, 2);
  }
  NumerarBloquesConexion(N);
  EXPECT_EQ(Resumen(N, 0), 1);
  EXPECT_EQ(Resumen(N, 1), 1);
  EXPECT_EQ(Resumen(N, 2), 1);
  EXPECT_EQ(Resumen(N, 3), 255);
}

TEST_F(Matrices, GroupWidthMatchesItsCells) {
  struct Caso {
    int medias;
    std::vector<uint8_t> elementos;
    int ancho;
  };
  const Caso casos[] = {
      {0, {'(', 4, 2, ')'}, 3},        // a two-hour lesson inside a group
      {1, {'(', 2, '.', 2, ')'}, 5},   // half hours: an absence is one column
      {1, {'(', 3, 1, ')'}, 4},
  };
  for (const Caso& k : casos) {
    MediasHoras = k.medias;
    TDatosLinea& d = DatosLineas[0];
    std::memset(d.EntradasCon, 0, sizeof d.EntradasCon);
    std::copy(k.elementos.begin(), k.elementos.end(), d.EntradasCon);
    LineasAsig[0].Id = 0;
    Conectar(N, CONEX_ORDINARIA, {0});
    ASSERT_EQ(ConstruirMatrizConexion(N), 1);
    for (int c = 0; c < k.ancho; ++c) {
      EXPECT_EQ(C(N, 0, c).AnchoLeccion, k.ancho) << "column " << c;
      EXPECT_EQ(C(N, 0, c).PosLeccion, c);
      // An absence keeps no line and no block id.
      if (C(N, 0, c).Linea == 0) {
        EXPECT_EQ(C(N, 0, c).IdBloque, C(N, 0, 0).IdBloque);
      }
    }
    EXPECT_EQ(C(N, 0, k.ancho).Duracion, 255);
    NumerarBloquesConexion(N);
    for (int c = 0; c < k.ancho; ++c) EXPECT_EQ(Resumen(N, c), 1);
    EXPECT_EQ(Resumen(N, k.ancho), 255);
  }
}

TEST_F(Matrices, BlockIdsRunWithinAConnection) {
  Linea(0, {4, '(', 2, 2, ')', 2});
  Linea(1, {'(', 2, 2, ')'});
  Conectar(N, CONEX_ORDINARIA, {0, 1});
  ASSERT_EQ(ConstruirMatrizConexion(N), 1);
  EXPECT_EQ(C(N, 0, 0).IdBloque, 0);  // the two-hour lesson
  EXPECT_EQ(C(N, 0, 2).IdBloque, 1);  // the group
  EXPECT_EQ(C(N, 0, 4).IdBloque, NINGUNO);
  EXPECT_EQ(C(N, 1, 0).IdBloque, 2);
  EXPECT_EQ(ContadorBloques, 2);
}

TEST_F(Matrices, ElementsBeyondTheWeekAreCut) {
  NumDias = 1;
  NumHoras = 2;
  Linea(0, {2, 4, 2});
  Conectar(N, CONEX_ORDINARIA, {0});
  ASSERT_EQ(ConstruirMatrizConexion(N), 1);
  EXPECT_EQ(Conexiones[N].Columnas, 2);
  EXPECT_EQ(Fila(N, 0, 2), (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(C(N, 0, 1).AnchoLeccion, 2);
  NumerarBloquesConexion(N);
  EXPECT_EQ(Resumen(N, 0), 1);
  EXPECT_EQ(Resumen(N, 1), 2);
}

TEST_F(Matrices, NoMembersNoMatrix) {
  Linea(0, {2});
  EXPECT_EQ(ConstruirMatrizConexion(N), 0);
  EXPECT_EQ(MatrizDe(Conexiones[N]), nullptr);
  EXPECT_EQ(ConstruirMatrizConexion(-1), 0);
  EXPECT_EQ(ConstruirMatrizConexion(MaxConexiones), 0);
  EXPECT_EQ(NumMiembrosConexion(N), 0.0);
}

TEST_F(Matrices, MemberCountStopsAtTheFirstFreeEntry) {
  Linea(0, {2});
  Linea(1, {2});
  Conectar(N, CONEX_ORDINARIA, {0, 1});
  EXPECT_EQ(NumMiembrosConexion(N), 2.0);
  MiembrosDe(Conexiones[N])[1] = -1;
  EXPECT_EQ(NumMiembrosConexion(N), 1.0);
  EXPECT_EQ(NumMiembrosConexion(5000), 0.0);
}

TEST_F(Matrices, OutOfMemoryReleasesThePerLineData) {
  Linea(0, {2});
  Conectar(N, CONEX_ORDINARIA, {0});
  prueba::FallarReservaMatriz();
  EXPECT_EQ(ConstruirMatrizConexion(N), 0);
  EXPECT_EQ(MatrizDe(Conexiones[N]), nullptr);
  EXPECT_EQ(DatosLineas, nullptr);
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_EQ(ui_.mensajes[0].texto, "MEMORIA INSUFICIENTE EN ASIGNACLAV 2");
  // The next connection of the same resolution finds no per-line data.
  Conectar(N + 1, CONEX_ORDINARIA, {0});
  EXPECT_EQ(ConstruirMatrizConexion(N + 1), 0);
}

TEST_F(Matrices, RebuildingFreesTheOldMatrix) {
  Linea(0, {2});
  Conectar(N, CONEX_ORDINARIA, {0});
  ASSERT_EQ(ConstruirMatrizConexion(N), 1);
  ASSERT_EQ(ConstruirMatrizConexion(N), 1);  // the sanitizer reports a leak otherwise
  EXPECT_EQ(C(N, 0, 0).Linea, 0);
}

// ---- Block numbering --------------------------------------------------------

TEST_F(Matrices, NumberingClearsStaleNumbers) {
  Linea(0, {2, 2});
  Conectar(N, CONEX_ORDINARIA, {0});
  ASSERT_EQ(ConstruirMatrizConexion(N), 1);
  NumerarBloquesConexion(N);
  EXPECT_EQ(Resumen(N, 1), 2);
  // A hand move takes the second session to column 3.
  C(N, 0, 3) = C(N, 0, 1);
  InicializarCeldaConexion(C(N, 0, 1));
  NumerarBloquesConexion(N);
  EXPECT_EQ(Resumen(N, 0), 1);
  EXPECT_EQ(Resumen(N, 1), 255);
  EXPECT_EQ(Resumen(N, 3), 2);
  NumerarBloquesConexion(-4);  // no such connection: nothing happens
  NumerarBloquesConexion(N + 1);
}

// ---- Keeping the previous arrangement --------------------------------------

TEST_F(Matrices, UnchangedDataKeepsAHandMadeArrangement) {
  Linea(0, {2});
  Linea(1, {2});
  Conectar(N, CONEX_ORDINARIA, {0, 1});
  ASSERT_EQ(ConstruirMatrizConexion(N), 1);
  // By hand: the second member moves one column on.
  C(N, 1, 1) = C(N, 1, 0);
  InicializarCeldaConexion(C(N, 1, 0));
  NumerarBloquesConexion(N);
  CopiarAPrevias(N);

  ASSERT_EQ(ConstruirMatrizConexion(N), 1);
  EXPECT_EQ(Fila(N, 0, 2), (std::vector<int32_t>{0, X}));
  EXPECT_EQ(Fila(N, 1, 2), (std::vector<int32_t>{X, 1}));
  EXPECT_EQ(Resumen(N, 0), 1);
  EXPECT_EQ(Resumen(N, 1), 2);

  // Once a member's lengths change, the new layout is used.
  CopiarAPrevias(N);
  DatosLineas[1].EntradasCon[0] = 4;
  ASSERT_EQ(ConstruirMatrizConexion(N), 1);
  EXPECT_EQ(Fila(N, 1, 3), (std::vector<int32_t>{1, 1, X}));
}

TEST_F(Matrices, ConnectionToRebuildTakesTheNewLayoutOnce) {
  Linea(0, {2});
  Linea(1, {2});
  Conectar(N, CONEX_ORDINARIA, {0, 1});
  ASSERT_EQ(ConstruirMatrizConexion(N), 1);
  C(N, 1, 1) = C(N, 1, 0);
  InicializarCeldaConexion(C(N, 1, 0));
  CopiarAPrevias(N);
  ConexionARehacer = N;
  ASSERT_EQ(ConstruirMatrizConexion(N), 1);
  EXPECT_EQ(Fila(N, 1, 2), (std::vector<int32_t>{1, X}));
  EXPECT_EQ(ConexionARehacer, NINGUNO);
}

TEST_F(Matrices, PreviousArrangementRejectedWhenItClashesOrDiffers) {
  struct Caso {
    const char* nombre;
    bool mismoProfesor;
    bool mismaAula;
    bool otraFila;  // the previous matrix has one row more
    bool conserva;
  };
  const Caso casos[] = {
      {"no clash", false, false, false, true},
      {"shared teacher", true, false, false, false},
      {"shared classroom", false, true, false, false},
      {"other row count", false, false, true, false},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Linea(0, {2});
    Linea(1, {2});
    Linea(2, {2});
    Conectar(N, CONEX_ORDINARIA, {0, 1});
    // Lines without an NCON of their own, as far as the clash test goes.
    LineasAsig[0].NCon = LineasAsig[1].NCon = NINGUNO;
    if (k.mismoProfesor) LineasAsig[1].IdProf = LineasAsig[0].IdProf;
    if (k.mismaAula) LineasAsig[1].IdAula = LineasAsig[0].IdAula;
    if (k.otraFila) Conectar(N, CONEX_ORDINARIA, {0, 1, 2});
    ASSERT_EQ(ConstruirMatrizConexion(N), 1);
    // By hand: both members move to column 2.
    for (int r = 0; r < Conexiones[N].Filas; ++r) {
      C(N, r, 2) = C(N, r, 0);
      InicializarCeldaConexion(C(N, r, 0));
    }
    CopiarAPrevias(N);
    Conectar(N, CONEX_ORDINARIA, {0, 1});
    LineasAsig[0].NCon = LineasAsig[1].NCon = NINGUNO;
    ASSERT_EQ(ConstruirMatrizConexion(N), 1);
    EXPECT_EQ(C(N, 0, 2).Linea == 0, k.conserva);
    EXPECT_EQ(C(N, 0, 0).Linea == 0, !k.conserva);
    LiberarConexion(ConexionesPrevias[N]);
    LineasAsig[1].IdProf = 101;
    LineasAsig[1].IdAula = 301;
  }
}

TEST_F(Matrices, PreviousCellsBeyondTheNewWeekAreDropped) {
  Linea(0, {2, '.', 2});
  Conectar(N, CONEX_ORDINARIA, {0});
  ASSERT_EQ(ConstruirMatrizConexion(N), 1);
  // By hand: the second session moves to column 3.
  C(N, 0, 3) = C(N, 0, 2);
  InicializarCeldaConexion(C(N, 0, 2));
  CopiarAPrevias(N);
  // A shorter week: the previous cells in its columns still match.
  NumDias = 1;
  NumHoras = 4;
  ASSERT_EQ(ConstruirMatrizConexion(N), 1);
  EXPECT_EQ(Conexiones[N].Columnas, 4);
  EXPECT_EQ(Fila(N, 0, 4), (std::vector<int32_t>{0, X, X, 0}));
  EXPECT_EQ(Resumen(N, 3), 2);
}

// ---- Flexible layout --------------------------------------------------------

TEST_F(Matrices, FlexibleLevelsSideBySideWithSharedNcon) {
  // Level 1: lines 0 (NCON 5) and 1; level 2: lines 2 (NCON 5) and 3.
  Linea(0, {2}).NivelCon = 1;
  Linea(1, {2}).NivelCon = 1;
  Linea(2, {2}).NivelCon = 2;
  Linea(3, {2}).NivelCon = 2;
  LineasAsig[0].NCon = LineasAsig[2].NCon = 5;
  Conectar(N, CONEX_FLEXIBLE, {0, 1, 2, 3});
  ASSERT_EQ(ConstruirMatrizConexion(N), 1);
  const TConexion& cx = Conexiones[N];
  EXPECT_EQ(cx.Filas, 2);  // it fits: no spare row
  EXPECT_EQ(Fila(N, 0, 3), (std::vector<int32_t>{0, 1, X}));
  EXPECT_EQ(Fila(N, 1, 3), (std::vector<int32_t>{2, 3, X}));
  EXPECT_EQ(C(N, 0, 0).NCon, 5);
  EXPECT_EQ(C(N, 1, 0).NCon, 5);
  EXPECT_EQ(C(N, 0, 1).NCon, NINGUNO);
  for (int l = 0; l < 4; ++l) EXPECT_EQ(DatosLineas[l].MarcaFlex, 1);
  EXPECT_EQ(prueba::PruebasUltimaMaqueta(), 2);  // the first trial fits, then the final one
  NumerarBloquesConexion(N);
  EXPECT_EQ(Resumen(N, 0), 1);
  EXPECT_EQ(Resumen(N, 1), 2);
  EXPECT_EQ(Resumen(N, 2), 255);
}

TEST_F(Matrices, FlexibleMemberWithItsNconElsewhereWaitsForIt) {
  // Line 2 (NCON 5) must sit under line 1 (NCON 5), whatever the order.
  Linea(0, {2}).NivelCon = 1;
  Linea(1, {2}).NivelCon = 1;
  Linea(2, {2}).NivelCon = 2;
  Linea(3, {2}).NivelCon = 2;
  LineasAsig[1].NCon = LineasAsig[2].NCon = 5;
  Conectar(N, CONEX_FLEXIBLE, {0, 1, 2, 3});
  ASSERT_EQ(ConstruirMatrizConexion(N), 1);
  EXPECT_EQ(Conexiones[N].Filas, 2);
  const int col = C(N, 0, 0).Linea == 1 ? 0 : 1;
  EXPECT_EQ(C(N, 0, col).Linea, 1);
  EXPECT_EQ(C(N, 1, col).Linea, 2);
}

TEST_F(Matrices, FlexibleClashThatNoOrderResolvesLeavesASpareRow) {
  Linea(0, {2}).NivelCon = 1;
  Linea(1, {2}).NivelCon = 1;
  Linea(2, {2}).NivelCon = 2;
  Linea(3, {2}).NivelCon = 2;
  LineasAsig[0].NCon = LineasAsig[2].NCon = 5;
  LineasAsig[3].IdProf = LineasAsig[1].IdProf;  // 1 and 3 share a teacher
  Conectar(N, CONEX_FLEXIBLE, {0, 1, 2, 3});
  ASSERT_EQ(ConstruirMatrizConexion(N), 1);
  EXPECT_EQ(Conexiones[N].Filas, 3);
  EXPECT_EQ(Fila(N, 0, 3), (std::vector<int32_t>{0, 1, X}));
  EXPECT_EQ(Fila(N, 1, 3), (std::vector<int32_t>{2, X, 3}));
  EXPECT_EQ(Fila(N, 2, 3), (std::vector<int32_t>{X, X, X}));
  // Every order of both levels was tried: 2 x 2, then the final layout.
  EXPECT_EQ(prueba::PruebasUltimaMaqueta(), 5);
  NumerarBloquesConexion(N);
  EXPECT_EQ(Resumen(N, 2), 3);
}

TEST_F(Matrices, FlexibleSameSubjectBesideALongLessonMovesOn) {
  struct Caso {
    char tipo;
    int filas;
    std::vector<int32_t> segunda;
  };
  const Caso casos[] = {
      {' ', 3, {1, X, 2}},  // line 2 keeps away from line 1
      {'B', 2, {1, 2, X}},  // type "B" lines may sit together
  };
  for (const Caso& k : casos) {
    Linea(0, {4}, {4}).NivelCon = 1;  // a two-hour lesson
    Linea(1, {2}, {2}).NivelCon = 2;
    Linea(2, {2}, {2}).NivelCon = 2;
    LineasAsig[2].IdAsig = LineasAsig[1].IdAsig;
    LineasAsig[2].IdGrupo = LineasAsig[1].IdGrupo;
    LineasAsig[1].Tipo = k.tipo;
    Conectar(N, CONEX_FLEXIBLE, {0, 1, 2});
    ASSERT_EQ(ConstruirMatrizConexion(N), 1);
    EXPECT_EQ(Conexiones[N].Filas, k.filas);
    EXPECT_EQ(Fila(N, 0, 3), (std::vector<int32_t>{0, 0, X}));
    std::vector<int32_t> segunda = Fila(N, 1, 3);
    // Either order of level 2 gives the same shape.
    if (segunda[0] == 2) std::swap(segunda[0], segunda[segunda[1] == 1 ? 1 : 2]);
    EXPECT_EQ(segunda, k.segunda);
  }
}

TEST_F(Matrices, FlexibleWidestLevelsGoFirstWhenLessonsAreLong) {
  // Level 2 has the longer lesson, so it is laid out first; the final
  // layout still puts each level in its own row.
  Linea(0, {2}, {2}).NivelCon = 1;
  Linea(1, {4}, {4}).NivelCon = 2;
  Conectar(N, CONEX_FLEXIBLE, {0, 1});
  ASSERT_EQ(ConstruirMatrizConexion(N), 1);
  EXPECT_EQ(C(N, 0, 0).Linea, 0);
  EXPECT_EQ(Fila(N, 1, 2), (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(C(N, 1, 0).AnchoLeccion, 2);
}

TEST_F(Matrices, FlexibleLevelsOutsideTheRangeGetNoMatrix) {
  const struct {
    int16_t nivel;
    int32_t resultado;
  } casos[] = {{1, 1}, {20, 1}, {21, 0}, {0, 0}, {-2, 0}, {NINGUNO, 0}};
  for (const auto& k : casos) {
    Linea(0, {2}).NivelCon = k.nivel;
    Conectar(N, CONEX_FLEXIBLE, {0});
    EXPECT_EQ(ConstruirMatrizConexion(N), k.resultado) << "level " << k.nivel;
    EXPECT_EQ(MatrizDe(Conexiones[N]) != nullptr, k.resultado == 1);
  }
}

TEST_F(Matrices, FlexibleFixedDistributionIsLaidOutLikeAFlexibleOne) {
  Linea(0, {2}).NivelCon = 1;
  Linea(1, {2}).NivelCon = 2;
  Conectar(N, CONEX_FLEXIBLE_FIJA, {0, 1});
  ASSERT_EQ(ConstruirMatrizConexion(N), 1);
  EXPECT_EQ(Conexiones[N].Filas, 2);
  EXPECT_EQ(C(N, 0, 0).Linea, 0);
  EXPECT_EQ(C(N, 1, 0).Linea, 1);
  EXPECT_EQ(Conexiones[N].Tipo, CONEX_FLEXIBLE_FIJA);
}

TEST_F(Matrices, FlexibleSearchSamplesTenOrdersOfEightMembers) {
  // Level 2 is unused, so no trial can fit and every sampled order is tried.
  const struct {
    int miembros;
    int32_t pruebas;
  } casos[] = {{7, 5040 + 1}, {8, 10 + 1}, {20, 10 + 1}};
  for (const auto& k : casos) {
    std::vector<int32_t> lineas;
    for (int i = 0; i < k.miembros; ++i) {
      Linea(i, {2}).NivelCon = 1;
      lineas.push_back(i);
    }
    Linea(k.miembros, {2}).NivelCon = 3;
    lineas.push_back(k.miembros);
    Conectar(N, CONEX_FLEXIBLE, lineas);
    ASSERT_EQ(ConstruirMatrizConexion(N), 1);
    EXPECT_EQ(prueba::PruebasUltimaMaqueta(), k.pruebas) << k.miembros << " members";
    EXPECT_EQ(Conexiones[N].Filas, 4);
    // Block ids stay small however many trials were made.
    EXPECT_LE(ContadorBloques, 0);
  }
}

TEST_F(Matrices, FlexibleSearchStopsAfterItsStepLimit) {
  // Two levels of seven members and an unused level: 5040 x 5040 orders.
  std::vector<int32_t> lineas;
  for (int i = 0; i < 14; ++i) {
    Linea(i, {2}).NivelCon = static_cast<int16_t>(i < 7 ? 1 : 2);
    lineas.push_back(i);
  }
  Linea(14, {2}).NivelCon = 4;
  lineas.push_back(14);
  Conectar(N, CONEX_FLEXIBLE, lineas);
  ASSERT_EQ(ConstruirMatrizConexion(N), 1);
  EXPECT_LE(prueba::PruebasUltimaMaqueta(), 20001);
  EXPECT_GT(prueba::PruebasUltimaMaqueta(), 5041);  // past the first order of level 1
}

TEST_F(Matrices, FlexibleMoreThanTwentyMembersInALevel) {
  std::vector<int32_t> lineas;
  for (int i = 0; i < 22; ++i) {
    Linea(i, {2}).NivelCon = 1;
    lineas.push_back(i);
  }
  Conectar(N, CONEX_FLEXIBLE, lineas);
  ASSERT_EQ(ConstruirMatrizConexion(N), 1);
  // Only the first twenty members take part in the layout.
  int puestos = 0;
  for (int c = 0; c < Conexiones[N].Columnas; ++c)
    if (C(N, 0, c).Linea != NINGUNO) ++puestos;
  EXPECT_EQ(puestos, 20);
  EXPECT_EQ(DatosLineas[20].MarcaFlex, 0);
  EXPECT_EQ(DatosLineas[19].MarcaFlex, 1);
}

// ---- Clashes in a column ----------------------------------------------------

TEST_F(Matrices, ConflictInAColumnByNcon) {
  // Column 0 holds line 1; line 0 asks to join it. Lines 2 and 3 are further
  // members that carry the NCONs 7 and 8 with their teachers.
  struct Caso {
    const char* nombre;
    int16_t nconLinea, nconOtra;
    int comparte;  // which pair shares a teacher: 0 none, 1 line-other,
                   // 2 line-member(8), 3 other-member(7), 4 member(7)-member(8)
    bool choque;
  };
  const Caso casos[] = {
      {"same NCON", 7, 7, 1, false},
      {"neither, sharing", X, X, 1, true},
      {"neither, apart", X, X, 0, false},
      {"line free, other 8, line shares with an 8", X, 8, 2, true},
      {"line free, other 8, nobody shares", X, 8, 0, false},
      {"line 7, other free, other shares with a 7", 7, X, 3, true},
      {"line 7, other 8, a 7 shares with an 8", 7, 8, 4, true},
      {"line 7, other 8, nobody shares", 7, 8, 0, false},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Linea(0, {2}).NivelCon = 1;
    Linea(1, {2}).NivelCon = 2;
    Linea(2, {2}).NivelCon = 3;
    Linea(3, {2}).NivelCon = 3;
    Conectar(N, CONEX_FLEXIBLE, {0, 1, 2, 3});
    ASSERT_EQ(ConstruirMatrizConexion(N), 1);
    for (int r = 0; r < Conexiones[N].Filas; ++r)
      for (int c = 0; c < Conexiones[N].Columnas; ++c) InicializarCeldaConexion(C(N, r, c));
    C(N, 1, 0).Linea = 1;
    LineasAsig[0].NCon = k.nconLinea;
    LineasAsig[1].NCon = k.nconOtra;
    LineasAsig[2].NCon = 7;
    LineasAsig[3].NCon = 8;
    switch (k.comparte) {
      case 1: LineasAsig[1].IdProf = LineasAsig[0].IdProf; break;
      case 2: LineasAsig[3].IdProf = LineasAsig[0].IdProf; break;
      case 3: LineasAsig[2].IdAula = LineasAsig[1].IdAula; break;
      case 4: LineasAsig[3].IdProf = LineasAsig[2].IdProf; break;
      default: break;
    }
    EXPECT_EQ(ConflictoEnColumna(N, 0, 0), k.choque);
    EXPECT_FALSE(ConflictoEnColumna(N, 0, 1));    // an empty column
    EXPECT_FALSE(ConflictoEnColumna(N, 1, 0));    // the line itself
    EXPECT_FALSE(ConflictoEnColumna(N, 0, 9999));  // no such column
  }
}

}  // namespace prueba_conexiones
