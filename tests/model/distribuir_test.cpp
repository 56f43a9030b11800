/*
 * Checks how DistribuirConexion steps a flexible connection through its arrangements by rotating
 * the rows below the first. Construir turns row drawings straight into the global line and
 * connection tables, without the layout search, and ends by numbering the blocks. A test then
 * calls DistribuirConexion until it stops returning 1, reads the matrix back as strings, and
 * compares it with a worked-out sequence or runs Defecto over it. The matrix,
 * ContadoresDistribucion and ColumnasLibres are globals, so memory has to be reserved and the
 * counters zeroed before a connection is built and stepped.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/K.h"
#include "platform/ui/UiSinPantalla.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_distribuir {

// A flexible matrix is written one string per row, one character per column:
// an upper-case letter starts a lesson of line A, B, ... (0, 1, ...), the
// same letter in lower case continues it, "." is an empty cell.

namespace {

constexpr int32_t N = 5;

// Holds what a drawing cannot express. The builder methods each change a copy and return it, so
// they chain on a temporary, as in TExtras{}.Ncon(...).Fijadas(...), and the object they start
// from keeps its values.
struct TExtras {
  // Lines whose cells belong to one ordinary connection.
  std::map<char, int16_t> ncon;
  // Pairs of lines sharing a teacher.
  std::vector<std::pair<char, char>> profCompartido;
  // Cells (row, column) of a placed session.
  std::vector<std::pair<int, int>> fijadas;

  TExtras Ncon(std::map<char, int16_t> v) const {
    TExtras x = *this;
    x.ncon = std::move(v);
    return x;
  }
  TExtras Prof(std::vector<std::pair<char, char>> v) const {
    TExtras x = *this;
    x.profCompartido = std::move(v);
    return x;
  }
  TExtras Fijadas(std::vector<std::pair<int, int>> v) const {
    TExtras x = *this;
    x.fijadas = std::move(v);
    return x;
  }
};

// Reserves the global tables afresh for each test. Construir overwrites the member list and matrix
// pointers without freeing them, so it runs once per reservation; tests that loop over cases
// release and reserve again before each one.
class Distribucion : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ReservarMemoria(), 1);
    ReiniciarContadoresDistribucion();
  }
  void TearDown() override { LiberarMemoria(); }

  static int32_t LineaDe(char c) { return std::toupper(static_cast<unsigned char>(c)) - 'A'; }

  // Builds connection N of `tipo` from `filas`, `columnas` wide.
  static void Construir(const std::vector<std::string>& filas, int columnas,
                        const TExtras& x = {}, int32_t tipo = CONEX_FLEXIBLE) {
    // The set sorts and drops repeats, so the member list is ascending with one entry per line:
    // "AaB" and "CDC" give 0, 1, 2, 3.
    std::set<int32_t> lineas;
    for (const std::string& f : filas)
      for (char c : f)
        if (c != '.') lineas.insert(LineaDe(c));
    // Teachers and classrooms start out different for each line, so a clash can only come from
    // profCompartido or from one line standing twice in a column.
    for (int32_t l : lineas) {
      TLineaAsig& la = LineasAsig[l];
      la.Id = l;
      la.IdProf = 100 + l;
      la.IdAula = 300 + l;
      la.IdAsig = 500 + l;
      la.IdGrupo = 700 + l;
      la.NCon = NINGUNO;
      la.NConFlex = N;
      NumLineas = std::max(NumLineas, l + 1);
    }
    // Has to come before the cell loop below, which copies each line's NCon into its cells.
    for (auto [c, ncon] : x.ncon) LineasAsig[LineaDe(c)].NCon = ncon;
    for (auto [a, b] : x.profCompartido) LineasAsig[LineaDe(b)].IdProf = LineasAsig[LineaDe(a)].IdProf;

    TConexion& cx = Conexiones[N];
    cx.Tipo = tipo;
    auto* lista = static_cast<int32_t*>(std::malloc((lineas.size() + 1) * sizeof(int32_t)));
    int k = 0;
    for (int32_t l : lineas) lista[k++] = l;
    lista[k] = -1;
    MiembrosDe(cx) = lista;
    MiembrosConexion[N] = static_cast<int8_t>(lineas.size());

    const int nf = static_cast<int>(filas.size());
    // The rows are followed by the summary row, at index Filas, and one spare cell: 2 rows of 3
    // columns take 3 * 3 + 1 = 10 cells.
    const std::size_t celdas = static_cast<std::size_t>(nf + 1) * columnas + 1;
    auto* m = static_cast<TCeldaConexion*>(std::malloc(celdas * sizeof(TCeldaConexion)));
    for (std::size_t i = 0; i < celdas; ++i) InicializarCeldaConexion(m[i]);
    MatrizDe(cx) = m;
    cx.Filas = nf;
    cx.Columnas = columnas;
    int16_t bloque = 0;
    for (int r = 0; r < nf; ++r) {
      const std::string& f = filas[r];
      for (int c = 0; c < static_cast<int>(f.size()); ++c) {
        // A lower-case letter was already written as part of the lesson that its upper-case letter
        // started.
        if (f[c] == '.' || std::islower(static_cast<unsigned char>(f[c]))) continue;
        int ancho = 1;
        // "AaB" gives A a width of 2, while "AA" stays two lessons of width 1, because the second
        // letter is upper case.
        while (c + ancho < static_cast<int>(f.size()) &&
               f[c + ancho] == std::tolower(static_cast<unsigned char>(f[c])))
          ++ancho;
        if (ancho > 1) ++bloque;
        for (int o = 0; o < ancho; ++o) {
          TCeldaConexion& celda = m[r * columnas + c + o];
          celda.Linea = LineaDe(f[c]);
          celda.Duracion = 2;
          celda.PosLeccion = static_cast<int16_t>(o);
          celda.AnchoLeccion = static_cast<int16_t>(ancho);
          celda.NCon = LineasAsig[celda.Linea].NCon;
          celda.IdBloque = ancho > 1 ? bloque : static_cast<int16_t>(NINGUNO);
        }
      }
    }
    // Must follow the reset of the cells, which sets Fijada to -1.
    for (auto [r, c] : x.fijadas) m[r * columnas + c].Fijada = 7;
    // Comes last because the summary row is worked out from the finished cells, and Defecto reads
    // its block numbers.
    NumerarBloquesConexion(N);
  }

  // Reads a row back in the notation Construir takes. The string is as long as the matrix is wide,
  // so "ABCD" in six columns comes back as "ABCD..".
  static std::string Fila(int r) {
    const TConexion& cx = Conexiones[N];
    std::string s;
    for (int c = 0; c < cx.Columnas; ++c) {
      const TCeldaConexion* x = CeldaConexion(N, r, c);
      if (x->Linea == NINGUNO) {
        s += '.';
        continue;
      }
      const char letra = static_cast<char>('A' + x->Linea);
      s += x->PosLeccion == 0 ? letra : static_cast<char>(std::tolower(letra));
    }
    return s;
  }
  static std::vector<std::string> Matriz() {
    std::vector<std::string> v;
    for (int r = 0; r < Conexiones[N].Filas; ++r) v.push_back(Fila(r));
    return v;
  }

  // The rules every arrangement left must pass, checked from the cells
  // alone: no teacher or classroom twice in a column (one ordinary
  // connection apart), every lesson whole and in order, no line starting
  // twice in one block of the summary row.
  static std::string Defecto() {
    const TConexion& cx = Conexiones[N];
    for (int c = 0; c < cx.Columnas; ++c)
      for (int r = 0; r < cx.Filas; ++r)
        for (int r2 = r + 1; r2 < cx.Filas; ++r2) {
          const int32_t a = CeldaConexion(N, r, c)->Linea, b = CeldaConexion(N, r2, c)->Linea;
          if (a == NINGUNO || b == NINGUNO) continue;
          const TLineaAsig &la = LineasAsig[a], &lb = LineasAsig[b];
          // Only a real NCon excuses a pair; two lines that both have NINGUNO are still compared.
          if (la.NCon != NINGUNO && la.NCon == lb.NCon) continue;
          if (la.IdProf == lb.IdProf || la.IdAula == lb.IdAula)
            return "choque en la columna " + std::to_string(c);
        }
    for (int r = 0; r < cx.Filas; ++r) {
      for (int c = 0; c < cx.Columnas; ++c) {
        const TCeldaConexion* x = CeldaConexion(N, r, c);
        if (x->Linea == NINGUNO) continue;
        // A continuation cell needs the previous part directly on its left. This also catches a
        // lesson wrapped round the edge: "DdE" shifted to "dED" has a part 1 in column 0 with
        // nothing before it.
        if (x->PosLeccion > 0) {
          const TCeldaConexion* p = c > 0 ? CeldaConexion(N, r, c - 1) : nullptr;
          if (!p || p->Linea != x->Linea || p->PosLeccion != x->PosLeccion - 1)
            return "leccion partida en la fila " + std::to_string(r);
        }
        // Two starts clash when their columns carry the same summary number. With "AaB" above,
        // columns 0 and 1 are one block, so "CCD" fails where "DCC" passes. The value 255 marks a
        // column outside the blocks.
        if (x->PosLeccion == 0)
          for (int c2 = c + 1; c2 < cx.Columnas; ++c2) {
            const TCeldaConexion* y = CeldaConexion(N, r, c2);
            const uint8_t b1 = CeldaConexion(N, cx.Filas, c)->Duracion;
            if (y->Linea == x->Linea && y->PosLeccion == 0 && b1 != 255 &&
                CeldaConexion(N, cx.Filas, c2)->Duracion == b1)
              return "dos inicios en un bloque en la fila " + std::to_string(r);
          }
      }
    }
    return {};
  }

  // Every row keeps its lessons: the same letters, as many times.
  static std::multiset<char> Contenido(int r) {
    // Empty cells and continuation letters are counted too, so a lesson that loses a column also
    // shows up.
    std::multiset<char> s;
    for (char c : Fila(r)) s.insert(c);
    return s;
  }

  plat::UiDePrueba ui_;
};

// One drawing with its full expected run; pasos leaves out the starting matrix, but includes the
// step that brings it back.
struct TCasoSecuencia {
  const char* nombre;
  std::vector<std::string> filas;
  TExtras extras;
  // The matrix after each step, until the enumeration reports none.
  std::vector<std::vector<std::string>> pasos;
};

}  // namespace

TEST_F(Distribucion, StepsFromZeroedCountersGiveTheWorkedOutSequences) {
  // Rows shift to the left. With B and D sharing a teacher, "DEF" goes to "EFD", skips "FDE"
  // because D would stand under B, and returns to "DEF". That return still reports 1; only the
  // next call gives 0. With three rows the last turns first, and a row coming home is a step of
  // its own before the row above moves.
  const std::vector<TCasoSecuencia> casos = {
      {"two rows rotate the second",
       {"ABC", "DEF"},
       TExtras{},
       {{"ABC", "EFD"}, {"ABC", "FDE"}, {"ABC", "DEF"}}},
      {"a shared teacher skips the rotation that meets it",
       {"ABC", "DEF"},
       TExtras{}.Prof({{'B', 'D'}}),
       {{"ABC", "EFD"}, {"ABC", "DEF"}}},
      {"three rows count like an odometer",
       {"AB", "CD", "EF"},
       TExtras{},
       {{"AB", "CD", "FE"},
        {"AB", "CD", "EF"},
        {"AB", "DC", "EF"},
        {"AB", "DC", "FE"},
        {"AB", "DC", "EF"},
        {"AB", "CD", "EF"}}},
      {"tied rows move together, the later never alone",
       {"AB", "CD", "EF"},
       TExtras{}.Ncon({{'C', 7}, {'E', 7}}),
       {{"AB", "DC", "FE"}, {"AB", "CD", "EF"}}},
      {"a placed session pins its column",
       {"ABC", "DEF"},
       TExtras{}.Fijadas({{1, 1}}),
       {{"ABC", "FED"}, {"ABC", "DEF"}}},
      {"a long lesson never breaks",
       {"ABC", "DdE"},
       TExtras{},
       {{"ABC", "EDd"}, {"ABC", "DdE"}}},
      {"a line never starts twice in one block",
       {"AaB", "CDC"},
       TExtras{},
       {{"AaB", "DCC"}, {"AaB", "CDC"}}},
  };
  for (const TCasoSecuencia& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    LiberarMemoria();
    ASSERT_EQ(ReservarMemoria(), 1);
    ReiniciarContadoresDistribucion();
    Construir(caso.filas, static_cast<int>(caso.filas[0].size()), caso.extras);
    std::vector<std::vector<std::string>> vistos;
    int vueltas = 0;
    // The cap turns an enumeration that does not end into a failed comparison instead of a hang.
    while (DistribuirConexion(N) == 1 && ++vueltas < 100) {
      vistos.push_back(Matriz());
      EXPECT_EQ(Defecto(), "") << "after step " << vistos.size();
    }
    EXPECT_EQ(vistos, caso.pasos);
    // Exhausted stays exhausted until the counters are zeroed.
    EXPECT_EQ(DistribuirConexion(N), 0);
  }
}

TEST_F(Distribucion, OrdinaryConnectionIsLeftUntouched) {
  Construir({"ABC", "DEF"}, 4, TExtras{}, CONEX_ORDINARIA);
  const TConexion& cx = Conexiones[N];
  // Covers the summary row as well as the lessons, so a mere renumbering would be noticed.
  const std::size_t bytes = static_cast<std::size_t>(cx.Filas + 1) * cx.Columnas * sizeof(TCeldaConexion);
  std::vector<char> antes(bytes);
  std::memcpy(antes.data(), MatrizDe(Conexiones[N]), bytes);
  EXPECT_EQ(DistribuirConexion(N), 0);
  EXPECT_EQ(std::memcmp(antes.data(), MatrizDe(Conexiones[N]), bytes), 0);
  for (int32_t c : ContadoresDistribucion) EXPECT_EQ(c, 0);
}

TEST_F(Distribucion, OneRowOnlyRenumbersTheSummaryRow) {
  Construir({"AaB.C"}, 6);
  const std::vector<std::string> antes = Matriz();
  // Row 1 is the summary row here. The filler 99 shows that it is rewritten although the call
  // returns 0. The empty columns 3 and 5 get numbers too, where NumerarBloquesConexion leaves 255.
  for (int c = 0; c < 6; ++c) CeldaConexion(N, 1, c)->Duracion = 99;
  EXPECT_EQ(DistribuirConexion(N), 0);
  EXPECT_EQ(Matriz(), antes);
  // The lesson's two columns share a number; every other column has its own.
  const int esperado[] = {1, 1, 2, 3, 4, 5};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(CeldaConexion(N, 1, c)->Duracion, esperado[c]) << c;
}

TEST_F(Distribucion, RotatingAMissingOrCarriedRow) {
  Construir({"AB", "CD", "EF"}, 2, TExtras{}.Ncon({{'C', 7}, {'E', 7}}));
  // The row is rotated directly, without DistribuirConexion, so the column flags have to be set by
  // hand; 1 is a free column and 0 a pinned one.
  std::fill(std::begin(ColumnasLibres), std::end(ColumnasLibres), 1);
  EXPECT_EQ(RotarFilaConexion(N, 3), 0);
  EXPECT_EQ(RotarFilaConexion(N, -1), 0);
  EXPECT_EQ(RotarFilaConexion(N, 99), 0);
  // Row 2 is carried by row 1: it answers W and stays.
  EXPECT_EQ(RotarFilaConexion(N, 2), 2);
  EXPECT_EQ(Fila(2), "EF");
  // One shift was enough, hence 1. Row 2 follows because C and E share NCon 7.
  EXPECT_EQ(RotarFilaConexion(N, 1), 1);
  EXPECT_EQ(Matriz(), (std::vector<std::string>{"AB", "DC", "FE"}));
}

TEST_F(Distribucion, RowWithNoValidRotationIsPutBack) {
  // D shares B's teacher and E shares A's: every rotation of the second row
  // makes a clash, and the row must not be left in one.
  Construir({"AB.", "DEF"}, 3, TExtras{}.Prof({{'B', 'D'}, {'A', 'E'}, {'B', 'F'}}));
  // D and F now have teacher 101 and E has 100. "EFD" puts E under A and F under B, and "FDE" puts
  // D under B, so only the starting order is free of clashes.
  ASSERT_EQ(Defecto(), "");
  std::fill(std::begin(ColumnasLibres), std::end(ColumnasLibres), 1);
  // The result equals the row's width, 3, when no shift is valid.
  EXPECT_EQ(RotarFilaConexion(N, 1), 3);
  EXPECT_EQ(Fila(1), "DEF");
  EXPECT_EQ(DistribuirConexion(N), 0);
  EXPECT_EQ(Fila(1), "DEF");
  EXPECT_EQ(Defecto(), "");
}

TEST_F(Distribucion, SteppingAlwaysEndsAndEveryArrangementHolds) {
  struct TCaso {
    std::vector<std::string> filas;
    TExtras extras;
  };
  const std::vector<TCaso> casos = {
      {{"ABCD", "EFGH", "IJKL", "MNOP"}, TExtras{}},
      {{"AaBC", "DEeF", "GHIi"}, TExtras{}.Prof({{'A', 'I'}, {'C', 'D'}})},
      {{"ABCDE", "FfGgH", "IJ.K."}, TExtras{}.Ncon({{'F', 3}, {'I', 3}}).Fijadas({{2, 4}})},
      {{"AaaB", "CDEF", "GHhI", "JKLM", "NOPQ"}, TExtras{}.Prof({{'B', 'L'}})},
  };
  for (std::size_t i = 0; i < casos.size(); ++i) {
    SCOPED_TRACE(i);
    LiberarMemoria();
    ASSERT_EQ(ReservarMemoria(), 1);
    ReiniciarContadoresDistribucion();
    // The two extra columns are empty at the start, so gaps take part in the rotation as well.
    Construir(casos[i].filas, static_cast<int>(casos[i].filas[0].size()) + 2, casos[i].extras);
    std::vector<std::multiset<char>> contenido;
    for (int r = 0; r < Conexiones[N].Filas; ++r) contenido.push_back(Contenido(r));
    const std::string primera = Fila(0);
    ASSERT_EQ(Defecto(), "");
    int pasos = 0;
    while (DistribuirConexion(N) == 1) {
      ASSERT_LT(++pasos, 5000) << "the enumeration does not end";
      ASSERT_EQ(Defecto(), "") << "after step " << pasos;
      EXPECT_EQ(Fila(0), primera);
      for (int r = 0; r < Conexiones[N].Filas; ++r) ASSERT_EQ(Contenido(r), contenido[r]);
    }
    // Without this, an enumeration that stopped at its first call would pass with nothing checked.
    EXPECT_GT(pasos, 0);
  }
}

TEST_F(Distribucion, PlacedSessionsNeverMove) {
  // A pin holds its column in all rows, so the two pins leave only columns 1 and 3 to rotate:
  // "EFGH" can become "EHGF".
  Construir({"ABCD", "EFGH", "IJKL"}, 4, TExtras{}.Fijadas({{1, 2}, {2, 0}}));
  int pasos = 0;
  while (DistribuirConexion(N) == 1 && ++pasos < 1000) {
    EXPECT_EQ(CeldaConexion(N, 1, 2)->Linea, LineaDe('G'));
    EXPECT_EQ(CeldaConexion(N, 2, 0)->Linea, LineaDe('I'));
    // Columns 0 and 2 are pinned in every row.
    EXPECT_EQ(CeldaConexion(N, 0, 0)->Linea, LineaDe('A'));
    EXPECT_EQ(CeldaConexion(N, 0, 2)->Linea, LineaDe('C'));
  }
  EXPECT_GT(pasos, 0);
  EXPECT_EQ(ColumnasLibres[0], 0);
  EXPECT_EQ(ColumnasLibres[1], 1);
  EXPECT_EQ(ColumnasLibres[2], 0);
  EXPECT_EQ(ColumnasLibres[3], 1);
}

TEST_F(Distribucion, ResettingTheCountersStartsAgainFromTheMatrixAsItIs) {
  Construir({"ABC", "DEF"}, 3);
  ASSERT_EQ(DistribuirConexion(N), 1);
  ASSERT_EQ(Fila(1), "EFD");
  ReiniciarContadoresDistribucion();
  // The reset leaves the matrix at "EFD", so one more shift gives "FDE"; had it restored "DEF",
  // this step would give "EFD" again.
  ASSERT_EQ(DistribuirConexion(N), 1);
  EXPECT_EQ(Fila(1), "FDE");
}

}  // namespace prueba_distribuir
