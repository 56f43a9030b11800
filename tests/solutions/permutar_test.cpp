// Permute and swap on the small editing school: the marks, the cyclic
// permutation, a refused or impossible change putting everything back, the
// swap of days and hours, and the exchange of two assignments' teachers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "generator/VerCamb.h"
#include "model/K.h"
#include "model/MarcasBusqueda.h"
#include "platform/text/Texto.h"
#include "solutions/ComentariosSoluc.h"
#include "solutions/Permutar.h"
#include "solutions/PonerEditada.h"
#include "tests/EscuelaEdicion.h"
#include "tests/MarcasComoBarrido.h"

namespace {

using edicion::EscuelaEdicion;

// The lines: MAT 0 (G1 P1, twice), LEN 1 (G2 P1), HIS 2 (G1 P2, two hours),
// ING 3 (G2 P3), REL 4 (G1 P2) and VAL 5 (G2 P3) in one ring.
class Permutacion : public EscuelaEdicion {
 protected:
  void SetUp() override {
    EscuelaEdicion::SetUp();
    LimpiarPermutar();
    respuesta_ = 200;
    vistas_ = 0;
    VerCambiosMano = [this](TVerCambios& v) {
      ++vistas_;
      imposible_ = v.Imposible;
      return respuesta_;
    };
  }
  void TearDown() override {
    VerCambiosMano = nullptr;
    LimpiarPermutar();
    EscuelaEdicion::TearDown();
  }
  struct TEstado {
    std::vector<int32_t> pos, prof;
    std::vector<uint8_t> flags;
    bool operator==(const TEstado&) const = default;
  };
  static TEstado Estado() {
    TEstado e;
    for (int32_t s = 0; s <= UltimaSesion; ++s) {
      e.pos.push_back(Sesiones[s].Posicion);
      e.prof.push_back(Sesiones[s].Prof);
      e.flags.push_back(Sesiones[s].Flags & SES_FLAGS_GUARDADOS);
    }
    return e;
  }
  int respuesta_ = 200;
  int vistas_ = 0;
  int imposible_ = 0;
};

TEST_F(Permutacion, TwoMarkedSessionsExchangePlaces) {
  Colocar(0, 0, 0, 0);  // MAT
  Colocar(3, 0, 1, 2);  // ING
  const int32_t a = SesionDe(0, 0), b = SesionDe(3, 0);
  EXPECT_EQ(MarcarPermutar(a, Hora(0, 0)), 1);
  EXPECT_EQ(MarcarPermutar(b, Hora(1, 2)), 1);
  EXPECT_EQ(Permutar(), 0);
  EXPECT_EQ(Sesiones[a].Posicion, Hora(1, 2));
  EXPECT_EQ(Sesiones[b].Posicion, Hora(0, 0));
  EXPECT_EQ(NumPermutar(), 0);
  SinChoques();
}

TEST_F(Permutacion, ThreeMarkedSessionsMoveRound) {
  Colocar(0, 0, 0, 0);  // A: MAT
  Colocar(3, 0, 1, 2);  // B: ING
  Colocar(1, 0, 2, 4);  // C: LEN
  const int32_t a = SesionDe(0, 0), b = SesionDe(3, 0), c = SesionDe(1, 0);
  MarcarPermutar(a, Hora(0, 0));
  MarcarPermutar(b, Hora(1, 2));
  MarcarPermutar(c, Hora(2, 4));
  EXPECT_NE(Permutar(), 2);
  EXPECT_EQ(Sesiones[a].Posicion, Hora(1, 2));
  EXPECT_EQ(Sesiones[b].Posicion, Hora(2, 4));
  EXPECT_EQ(Sesiones[c].Posicion, Hora(0, 0));
  SinChoques();
}

TEST_F(Permutacion, MarkingAgainUnmarksAndATenthIsRefused) {
  // Ten lessons of their own rings.
  for (int32_t s = 0; s < 10; ++s) {
    Sesiones[s] = Sesiones[SesionDe(3, 0)];
    Sesiones[s].Siguiente = s;
    Sesiones[s].NCon = NINGUNO;
  }
  UltimaSesion = std::max(UltimaSesion, 9);
  // Nine entries stand in a row; unmarking one moves the later ones down.
  for (int k = 0; k < MaxPermutar; ++k) EXPECT_EQ(MarcarPermutar(k, k * 2), 1);
  EXPECT_EQ(NumPermutar(), 9);
  EXPECT_EQ(MarcarPermutar(9, 18), -1);
  EXPECT_EQ(NumPermutar(), 9);
  EXPECT_EQ(MarcarPermutar(2, 0), 0);
  EXPECT_EQ(NumPermutar(), 8);
  EXPECT_EQ(ListaPermutar[2], 3);
  EXPECT_EQ(PosicionesPermutar[2], 6);
  EXPECT_EQ(ListaPermutar[8], -1);
  EXPECT_EQ(MarcarPermutar(8, 16), 0);  // the last one frees entry 9
  EXPECT_EQ(ListaPermutar[7], -1);
}

TEST_F(Permutacion, AConnectionRingIsMarkedOnceAndOneMarkDoesNothing) {
  // Another session of the same ring unmarks the ring.
  MarcarPermutar(SesionDe(4, 0), 0);
  EXPECT_EQ(MarcarPermutar(SesionDe(5, 0), 0), 0);
  EXPECT_EQ(NumPermutar(), 0);
  // One marked session: nothing happens.
  Colocar(0, 0, 0, 0);
  MarcarPermutar(SesionDe(0, 0), Hora(2, 2));
  EXPECT_EQ(Permutar(), -1);
  EXPECT_EQ(Sesiones[SesionDe(0, 0)].Posicion, Hora(0, 0));
  EXPECT_EQ(vistas_, 0);
}

TEST_F(Permutacion, AnUnplacedDescribedSessionTakesTheEmptyCell) {
  Colocar(0, 0, 0, 0);
  const int32_t a = SesionDe(0, 0), b = SesionDe(3, 0);  // b unplaced
  MarcarPermutar(a, Hora(0, 0));
  MarcarPermutar(b, Hora(4, 5));
  EXPECT_NE(Permutar(), 2);
  EXPECT_EQ(Sesiones[a].Posicion, Hora(4, 5));
  EXPECT_EQ(Sesiones[b].Posicion, Hora(0, 0));
  SinChoques();
}

TEST_F(Permutacion, AnImpossiblePermutationPutsEverythingBackWithTheMarks) {
  Colocar(0, 0, 0, 0);  // MAT, G1 P1
  Colocar(3, 0, 1, 2);  // ING, G2 P3
  Colocar(1, 0, 2, 0);  // LEN, G2 P1
  // A fixed HIS of G1 where MAT would go (Tuesday 2nd-3rd).
  Colocar(2, 0, 1, 1);
  Sesiones[SesionDe(2, 0)].Flags |= SES_FIJA;
  Sesiones[SesionDe(2, 1)].Flags |= SES_FIJA;
  Sesiones[SesionDe(3, 0)].Flags |= SES_MARCADA;
  const TEstado antes = Estado();
  MarcarPermutar(SesionDe(0, 0), Hora(0, 0));
  MarcarPermutar(SesionDe(3, 0), Hora(1, 2));
  EXPECT_EQ(Permutar(), 2);
  EXPECT_EQ(vistas_, 1);
  EXPECT_EQ(imposible_, 1);
  EXPECT_EQ(Estado(), antes);
  EXPECT_EQ(NumPermutar(), 2);
  SinChoques();
}

TEST_F(Permutacion, ARefusalInTheViewerPutsBackTheDisplacedToo) {
  Colocar(0, 0, 0, 0);  // MAT G1 P1
  Colocar(3, 0, 1, 3);  // ING G2 P3 Tuesday 4th
  Colocar(1, 0, 0, 1);  // LEN G2 P1
  // HIS of G1 on Tuesday 4th-5th stands where MAT goes: it is displaced.
  Colocar(2, 0, 1, 3);
  const TEstado antes = Estado();
  MarcarPermutar(SesionDe(0, 0), Hora(0, 0));
  MarcarPermutar(SesionDe(3, 0), Hora(1, 3));
  respuesta_ = 2;
  EXPECT_EQ(Permutar(), 2);
  EXPECT_EQ(vistas_, 1);
  EXPECT_EQ(Estado(), antes);
  EXPECT_EQ(NumPermutar(), 2);
  SinChoques();
  // Accepted: the displaced lesson is left for the generator.
  respuesta_ = 6;
  EXPECT_EQ(Permutar(), 6);
  EXPECT_EQ(Sesiones[SesionDe(0, 0)].Posicion, Hora(1, 3));
  EXPECT_EQ(Sesiones[SesionDe(3, 0)].Posicion, Hora(0, 0));
  EXPECT_EQ(Sesiones[SesionDe(2, 0)].Posicion, -1);
  EXPECT_EQ(NumPermutar(), 0);
  SinChoques();
}

// A refusal gives back the flags the last run's search left: clearing its
// marks from the register then leaves every flag byte as a sweep does.
TEST_F(Permutacion, ARefusalLeavesTheSearchMarksToTheirRegister) {
  Colocar(0, 0, 0, 0);
  Colocar(3, 0, 1, 3);
  Colocar(1, 0, 0, 1);
  Colocar(2, 0, 1, 3);
  for (const int32_t s : {SesionDe(2, 0), SesionDe(3, 0)}) {
    Sesiones[s].Flags |= SES_EN_BUSQUEDA;
    marcas::Anotar(s);
  }
  MarcarPermutar(SesionDe(0, 0), Hora(0, 0));
  MarcarPermutar(SesionDe(3, 0), Hora(1, 3));
  respuesta_ = 2;
  ASSERT_EQ(Permutar(), 2);
  ASSERT_NE(Sesiones[SesionDe(2, 0)].Flags & SES_EN_BUSQUEDA, 0);
  EXPECT_EQ(DistintasDelBarrido(), "") << "session:flags/swept";
  SinChoques();
}

TEST_F(Permutacion, SwappingDaysAndHours) {
  Colocar(0, 0, 0, 0);  // MAT Mon 1st
  Colocar(3, 0, 0, 2);  // ING Mon 3rd
  Colocar(1, 0, 1, 4);  // LEN Tue 5th
  Colocar(0, 1, 2, 2);  // MAT Wed 3rd
  const int32_t mat0 = SesionDe(0, 0), ing = SesionDe(3, 0), len = SesionDe(1, 0),
                mat1 = SesionDe(0, 1);
  // Day 1 and day 2 (values 1, 0 and 2, 0): whole days change.
  TIntercambioHoras d;
  d.Dia1 = 0;
  d.Dia2 = 1;
  EXPECT_NE(IntercambiarHoras(d), -1);
  EXPECT_EQ(Sesiones[mat0].Posicion, Hora(1, 0));
  EXPECT_EQ(Sesiones[ing].Posicion, Hora(1, 2));
  EXPECT_EQ(Sesiones[len].Posicion, Hora(0, 4));
  EXPECT_EQ(Sesiones[mat1].Posicion, Hora(2, 2));
  SinChoques();
  // Hours 3 and 5 of every day (values 0, 3 and 0, 5).
  d = {};
  d.Hora1 = 2;
  d.Hora2 = 4;
  EXPECT_NE(IntercambiarHoras(d), -1);
  EXPECT_EQ(Sesiones[ing].Posicion, Hora(1, 4));
  EXPECT_EQ(Sesiones[len].Posicion, Hora(0, 2));
  EXPECT_EQ(Sesiones[mat1].Posicion, Hora(2, 4));
  EXPECT_EQ(Sesiones[mat0].Posicion, Hora(1, 0));
  SinChoques();
  // Only the sessions matching the patterns move.
  d = {};
  d.Dia1 = 0;
  d.Dia2 = 1;
  d.Prof = "P3";
  EXPECT_NE(IntercambiarHoras(d), -1);
  EXPECT_EQ(Sesiones[ing].Posicion, Hora(0, 4));
  EXPECT_EQ(Sesiones[len].Posicion, Hora(0, 2));
  SinChoques();
}

TEST_F(Permutacion, InvalidSwapInputsDoNothing) {
  Colocar(0, 0, 0, 0);
  const TEstado antes = Estado();
  const TIntercambioHoras casos[] = {
      {0, -1, -1, -1, "*", "*", "*"},  // a day on one side only
      {0, 1, 1, -1, "*", "*", "*"},    // an hour on one side only
      {0, 0, 0, 0, "*", "*", "*"},     // the same place
      {5, -1, 0, -1, "*", "*", "*"},   // past the week
      {0, 6, 1, 0, "*", "*", "*"},     // past the day
      {3, -1, 4, -1, "*", "*", "*"},   // nothing there
  };
  for (const auto& c : casos) EXPECT_EQ(IntercambiarHoras(c), -1);
  EXPECT_EQ(Estado(), antes);
  EXPECT_EQ(vistas_, 0);
}

TEST_F(Permutacion, TheTeacherExchangeChangesOnlyTheTwoAssignments) {
  Colocar(4, 0, 0, 0);  // REL (G1 P2) with VAL (G2 P3) in its ring
  Colocar(0, 0, 1, 0);  // MAT (G1 P1)
  Colocar(0, 1, 2, 0);
  const int32_t rel = SesionDe(4, 0), val = SesionDe(5, 0);
  DatosModificados = 0;
  EXPECT_NE(IntercambiarProfesores({"REL", "G1", "P2"}, {"MAT", "G1", "P1"}), -1);
  EXPECT_EQ(Sesiones[rel].Prof, 0);
  EXPECT_EQ(Sesiones[val].Prof, 2);  // the other member keeps its teacher
  EXPECT_EQ(Sesiones[SesionDe(0, 0)].Prof, 1);
  EXPECT_EQ(Sesiones[SesionDe(0, 1)].Prof, 1);
  EXPECT_STREQ(LineasAsig[4].Prof, "P1");
  EXPECT_EQ(LineasAsig[4].IdProf, 0);
  EXPECT_STREQ(LineasAsig[0].Prof, "P2");
  EXPECT_STREQ(LineasAsig[5].Prof, "P3");
  EXPECT_EQ(Sesiones[rel].Posicion, Hora(0, 0));
  EXPECT_EQ(Sesiones[val].Posicion, Hora(0, 0));
  EXPECT_EQ(DatosModificados, 1);
  EXPECT_EQ(Ocupacion(&Profes[0])[Hora(0, 0)], rel);
  SinChoques();
}

TEST_F(Permutacion, ARefusedTeacherExchangeLeavesTheSolution) {
  Colocar(1, 0, 2, 0);  // LEN (G2 P1) Wed 1st, fixed
  Sesiones[SesionDe(1, 0)].Flags |= SES_FIJA;
  Colocar(2, 0, 2, 0);  // HIS (G1 P2) Wed 1st-2nd: P1 is taken there
  Colocar(0, 0, 3, 0);  // MAT (G1 P1)
  const TEstado antes = Estado();
  DatosModificados = 0;
  EXPECT_EQ(IntercambiarProfesores({"HIS", "G1", "P2"}, {"MAT", "G1", "P1"}), 2);
  EXPECT_EQ(Estado(), antes);
  EXPECT_STREQ(LineasAsig[2].Prof, "P2");
  EXPECT_EQ(DatosModificados, 0);
  SinChoques();
}

TEST_F(Permutacion, TeacherExchangeInputsAreChecked) {
  EXPECT_STREQ(ValidarAsignaciones({"MAT", "G1", "P1"}, {"", "G1", "P2"}), "SDatosImcompl");
  EXPECT_STREQ(ValidarAsignaciones({"MAT", "G1", "P1"}, {"HIS", "G1", "P1"}), "SMismoProf");
  EXPECT_EQ(ValidarAsignaciones({"MAT", "G1", "P1"}, {"HIS", "G1", "P2"}), nullptr);
  // No session of the second assignment: refused with a message.
  EXPECT_EQ(IntercambiarProfesores({"MAT", "G1", "P1"}, {"HIS", "G2", "P2"}), -1);
  EXPECT_EQ(IntercambiarProfesores({"MAT", "G1", "P1"}, {"XXX", "G1", "P2"}), -1);
  EXPECT_EQ(vistas_, 0);
}

// ---------------------------------------------------------------- comments

class ComentariosPestana : public EscuelaEdicion {};

TEST_F(ComentariosPestana, LoadAndApplyByPattern) {
  plat::CopiarCampo(NotasSolucion, 1200, "Privado\n");
  std::memset(BufferComentario, 0, TamComentario);
  plat::CopiarCampo(BufferComentario, TamComentario, "Tutor de G1\n");
  GuardarComentario(Profes, 1);
  TComentariosPestana c = CargarComentarios(Profes, 1);
  EXPECT_EQ(c.Solucion, "Privado");
  EXPECT_EQ(c.Individual, "Tutor de G1");
  EXPECT_EQ(c.Aplicar, "P2");
  // Written back unchanged: the same comment for the same teacher only.
  EXPECT_EQ(GuardarComentarios(Profes, c), 1);
  EXPECT_EQ(BuscarComentario(Profes, 0), 0);
  EXPECT_EQ(BuscarComentario(Profes, 1), 1);
  // "*" gives it to every teacher; "P*" too; "*3" to P3.
  const struct {
    const char* patron;
    int n;
  } casos[] = {{"*", 3}, {"P*", 3}, {"*3", 1}, {"P3", 1}, {"Q", 0}, {"p3", 0}};
  for (const auto& k : casos) {
    c.Aplicar = k.patron;
    EXPECT_EQ(GuardarComentarios(Profes, c), k.n) << k.patron;
  }
  EXPECT_EQ(BuscarComentario(Profes, 0), 1);
  EXPECT_STREQ(BufferComentario, "Tutor de G1");
  // Groups are a kind of their own.
  EXPECT_EQ(BuscarComentario(Grupos, 0), 0);
}

TEST_F(ComentariosPestana, LimitsAndAnEmptiedMemo) {
  TComentariosPestana c;
  c.Solucion = std::string(1190, 's');
  c.Individual = std::string(300, 'i');
  c.Aplicar = "P1";
  EXPECT_EQ(GuardarComentarios(Profes, c), 1);
  EXPECT_EQ(std::string(NotasSolucion).size(), 1190u);
  ASSERT_EQ(BuscarComentario(Profes, 0), 1);
  EXPECT_EQ(std::string(BufferComentario).size(), 299u);
  c.Solucion = std::string(1300, 't');
  GuardarComentarios(Profes, c);
  EXPECT_EQ(std::string(NotasSolucion).size(), 1190u);
  // The emptied memo clears the comment of the entities it applies to.
  c.Individual.clear();
  c.Solucion.clear();
  EXPECT_EQ(GuardarComentarios(Profes, c), 1);
  EXPECT_EQ(BuscarComentario(Profes, 0), 0);
  EXPECT_EQ(NotasSolucion[0], 0);
}

// Only the parts the user changed go back: looked at, nothing is written
// (a stored CR LF stays); a changed solution comment leaves the teachers'
// alone; a new pattern applies the individual comment.
TEST_F(ComentariosPestana, OnlyWhatWasChangedGoesBack) {
  plat::CopiarCampo(NotasSolucion, 1200, "Privado\r\n");
  const TComentariosPestana mostrados = CargarComentarios(Profes, 1);
  EXPECT_EQ(PartesCambiadas(mostrados, mostrados), 0);
  TComentariosPestana c = mostrados;
  c.Solucion = "Otro";
  EXPECT_EQ(PartesCambiadas(mostrados, c), ComentarioSolucion);
  GuardarComentarios(Profes, c, nullptr, PartesCambiadas(mostrados, c));
  EXPECT_STREQ(NotasSolucion, "Otro");
  EXPECT_EQ(BuscarComentario(Profes, 1), 0);
  c = mostrados;
  c.Individual = "Guardia";
  c.Aplicar = "*";
  EXPECT_EQ(PartesCambiadas(mostrados, c), ComentarioIndividual);
  EXPECT_EQ(GuardarComentarios(Profes, c, nullptr, PartesCambiadas(mostrados, c)), 3);
  EXPECT_STREQ(NotasSolucion, "Otro");
}

TEST_F(ComentariosPestana, DuplicatesAreReducedToTheFirst) {
  for (int k = 0; k < 2; ++k) {
    TComentario& r = Comentarios[k];
    r.Tipo = 'P';
    r.IdEntidad = Profes[2].Id;
    plat::CopiarCampo(r.Texto, k == 0 ? "primero" : "segundo");
  }
  const TComentariosPestana c = CargarComentarios(Grupos, 0);
  EXPECT_EQ(c.Aplicar, "G1");
  EXPECT_EQ(Comentarios[1].IdEntidad, NINGUNO);
  ASSERT_EQ(BuscarComentario(Profes, 2), 1);
  EXPECT_STREQ(BufferComentario, "primero");
}

}  // namespace
