#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "model/K.h"
#include "platform/ui/UiSinPantalla.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_comentarios {

namespace {

class Comentario : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ReservarMemoria(), 1);
    for (int i = 0; i < 3; ++i) {
      Profes[i].Id = Grupos[i].Id = Aulas[i].Id = i;
    }
    NumProfes = NumGrupos = NumAulas = 3;
  }
  void TearDown() override { LiberarMemoria(); }

  static void Escribir(const std::string& texto) {
    std::memset(BufferComentario, 0, TamComentario);
    std::strncpy(BufferComentario, texto.c_str(), TamComentario - 1);
  }
  static std::string Leido() { return std::string(BufferComentario); }
  static int Registros(char tipo, int32_t id) {
    int n = 0;
    for (int i = 0; i < MaxComentarios; ++i)
      if (Comentarios[i].Tipo == tipo && Comentarios[i].IdEntidad == id) ++n;
    return n;
  }
  plat::UiDePrueba ui_;
};

}  // namespace

TEST_F(Comentario, StoredAndFoundPerKindAndEntity) {
  Escribir("Tutor de 1A");
  EXPECT_EQ(GuardarComentario(Profes, 1), 1);
  Escribir("Aula de plástica");
  EXPECT_EQ(GuardarComentario(Aulas, 1), 1);
  EXPECT_EQ(BuscarComentario(Profes, 1), 1);
  EXPECT_EQ(Leido(), "Tutor de 1A");
  EXPECT_EQ(BuscarComentario(Aulas, 1), 1);
  EXPECT_EQ(Leido(), "Aula de plástica");
  // Same index, another kind: no comment, and the buffer is emptied.
  EXPECT_EQ(BuscarComentario(Grupos, 1), 0);
  EXPECT_EQ(Leido(), "");
  EXPECT_EQ(BuscarComentario(Profes, 2), 0);
}

TEST_F(Comentario, SavingAgainReplacesTheText) {
  Escribir("primero");
  GuardarComentario(Grupos, 0);
  Escribir("segundo");
  GuardarComentario(Grupos, 0);
  EXPECT_EQ(Registros('G', 0), 1);
  EXPECT_EQ(BuscarComentario(Grupos, 0), 1);
  EXPECT_EQ(Leido(), "segundo");
}

TEST_F(Comentario, DuplicateFromAnOldFileIsFreedOnLookup) {
  Comentarios[0] = {'P', {}, 2, {}};
  std::strcpy(Comentarios[0].Texto, "el bueno");
  Comentarios[2] = {'P', {}, 2, {}};
  std::strcpy(Comentarios[2].Texto, "el repetido");
  EXPECT_EQ(BuscarComentario(Profes, 2), 1);
  EXPECT_EQ(Leido(), "el bueno");
  EXPECT_EQ(Comentarios[2].IdEntidad, NINGUNO);
  EXPECT_EQ(Comentarios[2].Tipo, 0);
  EXPECT_EQ(Comentarios[2].Texto[0], 0);
}

TEST_F(Comentario, FreeRecordsAreWipedDuringTheWalk) {
  Comentarios[1].Tipo = 'G';
  std::strcpy(Comentarios[1].Texto, "basura");  // id 29999: a free record
  EXPECT_EQ(BuscarComentario(Grupos, 0), 0);
  EXPECT_EQ(Comentarios[1].Tipo, 0);
  EXPECT_EQ(Comentarios[1].Texto[0], 0);
  EXPECT_EQ(Comentarios[1].IdEntidad, NINGUNO);
}

TEST_F(Comentario, EmptyTextClearsTheComment) {
  Escribir("se va");
  GuardarComentario(Aulas, 2);
  Escribir("");
  EXPECT_EQ(GuardarComentario(Aulas, 2), 1);
  EXPECT_EQ(BuscarComentario(Aulas, 2), 0);
  EXPECT_EQ(Registros('A', 2), 0);
  // The freed record takes the next comment.
  Escribir("otro");
  GuardarComentario(Profes, 0);
  EXPECT_EQ(Comentarios[0].Tipo, 'P');
}

// Every searched record taken: those of entities that are gone make room,
// those of live entities keep their comments.
TEST_F(Comentario, RecordsOfEntitiesThatAreGoneMakeRoom) {
  const struct {
    char tipo;
    int32_t id;
  } ocupados[] = {{'P', 1}, {'P', 2}, {'G', 0}, {'G', 1}, {'G', 2},
                  {'A', 0}, {'A', 1}, {'A', 2}, {'G', 508}};  // the last one is gone
  for (int i = 0; i < 9; ++i) {
    Comentarios[i].Tipo = ocupados[i].tipo;
    Comentarios[i].IdEntidad = ocupados[i].id;
    Comentarios[i].Texto[0] = 'c';
  }
  Escribir("cabe");
  EXPECT_EQ(GuardarComentario(Profes, 0), 1);
  EXPECT_EQ(Registros('P', 0), 1);
  EXPECT_EQ(Registros('G', 508), 0);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(Comentarios[i].Tipo, ocupados[i].tipo) << i;
    EXPECT_EQ(Comentarios[i].IdEntidad, ocupados[i].id) << i;
    EXPECT_EQ(Comentarios[i].Texto[0], 'c') << i;
  }
  // A record beyond the searched ones is not used.
  EXPECT_EQ(Comentarios[9].IdEntidad, NINGUNO);
}

TEST_F(Comentario, LongTextIsCutTo299Characters) {
  std::memset(BufferComentario, 'x', TamComentario);  // no terminator at all
  EXPECT_EQ(GuardarComentario(Profes, 0), 1);
  EXPECT_EQ(Comentarios[0].Texto[TamComentario - 1], 0);
  EXPECT_EQ(BuscarComentario(Profes, 0), 1);
  EXPECT_EQ(Leido(), std::string(TamComentario - 1, 'x'));
}

TEST_F(Comentario, NoEntityNoComment) {
  Escribir("nada");
  EXPECT_EQ(GuardarComentario(Profes, -1), 0);
  EXPECT_EQ(GuardarComentario(Profes, MaxProfes), 0);
  EXPECT_EQ(GuardarComentario(EntidadAuxiliar, 0), 0);
  EXPECT_EQ(GuardarComentario(nullptr, 0), 0);
  Profes[0].Id = NINGUNO;  // a free teacher
  EXPECT_EQ(GuardarComentario(Profes, 0), 0);
  EXPECT_EQ(BuscarComentario(Profes, 0), 0);
  EXPECT_EQ(BuscarComentario(Aulas, 5000), 0);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Comentarios[i].IdEntidad, NINGUNO);
}

// ---- Teacher-assignment links ----------------------------------------------

namespace {

class ProfIndeterminado : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ReservarMemoria(), 1);
    InicializarSolucion(1);
    // Group 0: level "ESO", course "1"; group 1 likewise, group 2 course "2".
    for (int g = 0; g < 3; ++g) {
      Grupos[g].Id = g;
      std::strcpy(Grupos[g].G.Nivel, "ESO");
      std::strcpy(Grupos[g].G.Curso, g == 2 ? "2" : "1");
    }
    NumGrupos = 3;
    // Row 1 covers subject 4 in ESO 1 with teachers 7 and 8; row 0 is free.
    TAsigProf& f = FilasAsigProf[1];
    f.Id = 1;
    f.IdAsig = 4;
    std::strcpy(f.Nivel, "ESO");
    std::strcpy(f.Curso, "1");
    f.IdProf[0] = 7;
    f.IdProf[1] = 8;
    FilasAsigProf[0].IdAsig = 4;  // a free row is never taken
    NumAsigProf = 2;
  }
  void TearDown() override { LiberarMemoria(); }

  static void LineaIndeterminada(int l, int grupo) {
    TLineaAsig& x = LineasAsig[l];
    x.Id = l;
    std::strcpy(x.Prof, "*");
    x.IdProf = INDETERMINADO;
    x.IdAsig = 4;
    x.IdGrupo = grupo;
  }
  // A placed session of line l whose undetermined teacher became `prof`.
  static void Sesion(int s, int l, int32_t prof, int32_t pos = 10) {
    TSesion& x = Sesiones[s];
    x.Linea = l;
    x.Prof = INDETERMINADO;
    x.ProfElegido = prof;
    x.Posicion = pos;
    x.FilaAsigProf = NINGUNO;
    UltimaSesion = std::max(UltimaSesion, s);
  }
  static void AnotarTodas() {
    for (int r = 0; r < MaxAsigProf; ++r) std::memset(FilasAsigProf[r].GruposTomados, 0, 10);
    for (int s = 0; s <= UltimaSesion; ++s) AnotarProfIndeterminado(s);
  }
};

}  // namespace

TEST_F(ProfIndeterminado, OneLineCountsOneGroup) {
  LineaIndeterminada(0, 0);
  Sesion(0, 0, 8);
  Sesion(1, 0, 8, 20);
  Sesion(2, 0, 8, 30);
  AnotarTodas();
  EXPECT_EQ(FilasAsigProf[1].GruposTomados[1], 1);
  EXPECT_EQ(FilasAsigProf[1].GruposTomados[0], 0);
  for (int s = 0; s < 3; ++s) EXPECT_EQ(Sesiones[s].FilaAsigProf, 1);
}

TEST_F(ProfIndeterminado, TwoLinesOfTheSameCourseCountTwo) {
  LineaIndeterminada(0, 0);
  LineaIndeterminada(1, 1);
  Sesion(0, 0, 7);
  Sesion(1, 1, 7);
  Sesion(2, 1, 7);
  AnotarTodas();
  EXPECT_EQ(FilasAsigProf[1].GruposTomados[0], 2);
}

TEST_F(ProfIndeterminado, SessionsThatAreNotLinked) {
  struct Caso {
    const char* nombre;
    int grupo;        // group of the line
    int32_t pos;      // start slot
    int32_t asignado; // hand-assigned teacher
    const char* texto;
  };
  const Caso casos[] = {
      {"unplaced", 0, -1, NINGUNO, "*"},
      {"teacher assigned by hand", 0, 10, 3, "*"},
      {"other course", 2, 10, NINGUNO, "*"},
      {"group not resolved", NINGUNO, 10, NINGUNO, "*"},
      {"teacher text is a pattern", 0, 10, NINGUNO, "*A"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    LineaIndeterminada(0, k.grupo);
    std::strcpy(LineasAsig[0].Prof, k.texto);
    Sesion(0, 0, 7, k.pos);
    Sesiones[0].ProfAsignado = k.asignado;
    AnotarTodas();
    EXPECT_EQ(Sesiones[0].FilaAsigProf, NINGUNO);
    EXPECT_EQ(FilasAsigProf[1].GruposTomados[0], 0);
  }
}

TEST_F(ProfIndeterminado, TeacherNotInTheRowTakesTheRowWithoutCounting) {
  LineaIndeterminada(0, 0);
  Sesion(0, 0, 9);
  AnotarTodas();
  EXPECT_EQ(Sesiones[0].FilaAsigProf, 1);
  for (uint8_t n : FilasAsigProf[1].GruposTomados) EXPECT_EQ(n, 0);
}

TEST_F(ProfIndeterminado, OutOfRangeSessionsAreIgnored) {
  AnotarProfIndeterminado(-1);
  AnotarProfIndeterminado(MaxSesiones);
  Sesion(0, 0, 7);
  Sesiones[0].Linea = NINGUNO;  // a placeholder member
  AnotarProfIndeterminado(0);
  EXPECT_EQ(Sesiones[0].FilaAsigProf, NINGUNO);
}

// The pass that loads a file links through a table of the sessions passed;
// it must link and count exactly as the look-back does, also when a caller
// goes back to an earlier session.
TEST_F(ProfIndeterminado, ThePassThroughTheTableLinksAsTheLookBack) {
  LineaIndeterminada(0, 0);
  LineaIndeterminada(1, 1);
  LineaIndeterminada(2, 2);
  const struct {
    int linea;
    int32_t prof;
    int32_t pos;
  } sesiones[] = {{0, 7, 10}, {1, 8, -1}, {0, 7, 12}, {1, 8, 14}, {0, 8, 16},
                  {2, 7, 18}, {1, 7, 20}, {0, 7, -1}, {1, 8, 22}, {0, 9, 24}};
  const int n = static_cast<int>(std::size(sesiones));
  auto preparar = [&] {
    for (int s = 0; s < n; ++s) Sesion(s, sesiones[s].linea, sesiones[s].prof, sesiones[s].pos);
    for (int r = 0; r < MaxAsigProf; ++r) std::memset(FilasAsigProf[r].GruposTomados, 0, 10);
  };
  auto estado = [&] {
    std::vector<int32_t> v;
    for (int s = 0; s < n; ++s) v.push_back(Sesiones[s].FilaAsigProf);
    for (uint8_t c : FilasAsigProf[1].GruposTomados) v.push_back(c);
    return v;
  };
  preparar();
  for (int s = 0; s < n; ++s) AnotarProfIndeterminado(s);
  const std::vector<int32_t> esperado = estado();
  EXPECT_EQ(FilasAsigProf[1].GruposTomados[0], 2);  // lines 0 and 1 by teacher 7
  // Teacher 8: line 0 only; line 1's first record (1) is unplaced, and the
  // placed units after it take its row, so they count nothing.
  EXPECT_EQ(FilasAsigProf[1].GruposTomados[1], 1);

  preparar();
  TAnotadorIndeterminados enOrden;
  for (int s = 0; s < n; ++s) enOrden.Anotar(s);
  EXPECT_EQ(estado(), esperado);

  // Sessions 6 and 8 first, then the rest from the start: 8 is linked to 3,
  // which is not linked yet, just as the look-back alone would do.
  std::vector<int32_t> desordenEsperado;
  preparar();
  for (int s : {6, 8, 0, 1, 2, 3, 4, 5, 7, 9}) AnotarProfIndeterminado(s);
  desordenEsperado = estado();
  preparar();
  TAnotadorIndeterminados desorden;
  for (int s : {6, 8, 0, 1, 2, 3, 4, 5, 7, 9}) desorden.Anotar(s);
  EXPECT_EQ(estado(), desordenEsperado);
}

}  // namespace prueba_comentarios
