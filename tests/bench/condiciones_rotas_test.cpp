// The broken conditions a run reports: a placed session on a prohibited or
// an undesired hour, or breaking the alternation of its subject, counts once;
// a teacher's free hour between two lessons breaks nothing.

#include <cstring>

#include "bench/CondicionesRotas.h"
#include "bench/EscuelasEjemplo.h"
#include "model/Colocar.h"
#include "model/EscuelaEscrita.h"
#include "tests/bench/Banco.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_condiciones_rotas {

namespace {

int32_t Libre(TEntidad* t, int32_t& num, const char* abrev) {
  const int32_t i = escuela::Entidad(t, num, abrev);
  std::memset(t[i].Marcas, '.', PosicionesSemana);
  return i;
}

// The sessions of subject line `l`, in index order.
std::vector<int32_t> DeLinea(int32_t l) {
  std::vector<int32_t> r;
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea == l) r.push_back(s);
  return r;
}

constexpr int32_t Slot(int dia, int hora) { return dia * 12 + hora * 2; }

TEST_F(Banco, SoloCuentaLoQueIncumpleUnaCondicion) {
  NumDias = 5;
  NumHoras = 6;
  CalcularIntervalosDia();
  for (const char* a : {"MAT", "LEN", "SOC", "ING", "FRA"}) escuela::Asig(a);
  const int32_t g1 = Libre(Grupos, NumGrupos, "G1");
  Libre(Grupos, NumGrupos, "G2");
  Grupos[g1].Marcas[Slot(0, 0)] = Grupos[g1].Marcas[Slot(0, 0) + 1] = 'x';
  const int32_t t1 = Libre(Profes, NumProfes, "T1");
  Libre(Profes, NumProfes, "T2");
  Libre(Profes, NumProfes, "T3");
  Profes[t1].Marcas[Slot(1, 0)] = Profes[t1].Marcas[Slot(1, 0) + 1] = 'p';
  escuela::Linea("MAT", "G1", "T1", {}, "1", "1");
  escuela::Linea("LEN", "G1", "T1", {}, "1", "1");
  escuela::Linea("SOC", "G1", "T2", {}, "2", "11");
  escuela::Linea("ING", "G2", "T3", {}, "1", "1");
  escuela::Linea("FRA", "G2", "T3", {}, "1", "1");
  ASSERT_NE(OrganizarEscuela(), 0);
  ASSERT_EQ(DeLinea(2).size(), 2u);

  // Nothing placed, nothing broken.
  EXPECT_EQ(CondicionesRotas(), 0);
  // T3 teaches the first and the fourth hour of Monday: a gap, no condition.
  ASSERT_NE(PonerSesion(DeLinea(3)[0], Slot(0, 0)), 0);
  ASSERT_NE(PonerSesion(DeLinea(4)[0], Slot(0, 3)), 0);
  EXPECT_EQ(CondicionesRotas(), 0);
  // A prohibited hour of G1.
  ASSERT_NE(PonerSesion(DeLinea(0)[0], Slot(0, 0)), 0);
  EXPECT_EQ(CondicionesRotas(), 1);
  // An undesired hour of T1.
  ASSERT_NE(PonerSesion(DeLinea(1)[0], Slot(1, 0)), 0);
  EXPECT_EQ(CondicionesRotas(), 2);
  // Social studies on Wednesday and Thursday: both break the alternation.
  ASSERT_NE(PonerSesion(DeLinea(2)[0], Slot(2, 0)), 0);
  ASSERT_NE(PonerSesion(DeLinea(2)[1], Slot(3, 0)), 0);
  EXPECT_EQ(CondicionesRotas(), 4);
  // Thursday's lesson moved to Friday: a day apart, the alternation holds.
  EXPECT_EQ(QuitarSesion(DeLinea(2)[1]), Slot(3, 0));
  ASSERT_NE(PonerSesion(DeLinea(2)[1], Slot(4, 0)), 0);
  EXPECT_EQ(CondicionesRotas(), 2);
}

}  // namespace

}  // namespace prueba_condiciones_rotas
