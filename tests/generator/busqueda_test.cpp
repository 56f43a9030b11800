#include "tests/generator/Fixture.h"

#include <algorithm>

#include "model/Capacidad.h"
#include "model/Organizar.h"
#include "model/Preferencias.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_busqueda {

using namespace gentest;

namespace {

// The days of a candidate list in the order they first come up after a
// change of day.
std::vector<int> DiasDe(const int32_t* c) {
  std::vector<int> dias;
  const int porDia = NumHoras * 2;
  for (int i = 0; i < PosicionesEnUso() && c[i] != -1; ++i)
    if (dias.empty() || dias.back() != c[i] / porDia) dias.push_back(c[i] / porDia);
  return dias;
}

TEST_F(Generador, CandidateDaysStartOnTheTeachersQuietestDay) {
  EscuelaMinima();
  Organizar();
  const int32_t mat = SesionDe(0);
  // P1 has something on every day but Thursday.
  for (int d : {0, 1, 2, 4}) Ocupacion(&Profes[0])[Hora(d, 5)] = SesionDe(3);
  std::vector<int32_t> c(PosicionesEnUso() + 1);
  CandidatosSesion(mat, c.data());
  EXPECT_EQ(DiasDe(c.data()), (std::vector<int>{3, 0, 2, 4, 1}));
  // Whole hours: every even position of every day, each once.
  std::vector<int32_t> v(c.begin(), c.begin() + 30);
  std::sort(v.begin(), v.end());
  for (int i = 0; i < 30; ++i) EXPECT_EQ(v[i], 2 * i);
  EXPECT_EQ(c[30], -1);
}

TEST_F(Generador, CandidateDaysOfAnEvenWeekTakeBothParities) {
  NumDias = 6;
  EscuelaMinima();
  Organizar();
  std::vector<int32_t> c(PosicionesEnUso() + 1);
  CandidatosSesion(SesionDe(1), c.data());
  EXPECT_EQ(DiasDe(c.data()), (std::vector<int>{0, 2, 4, 1, 3, 5}));
}

// The lines of a connection are ordered by what their whole connection
// permits, worked out once for all of them: each line's count is that of
// its own merge, and a mark on one line of the connection counts for both.
TEST_F(Generador, EveryLineCountsWhatItsConnectionPermits) {
  EscuelaPequena();
  // REL G1 and VAL G2 are connection 3: no Monday for the first, no Friday
  // for the second.
  std::vector<int32_t> conexion;
  for (int32_t i = 0; i < NumLineas; ++i)
    if (LineasAsig[i].NCon == 3) conexion.push_back(i);
  ASSERT_EQ(conexion.size(), 2u);
  const int porDia = NumHoras * 2;
  std::memset(LineasAsig[conexion[0]].Marcas, 'x', static_cast<std::size_t>(porDia));
  std::memset(LineasAsig[conexion[1]].Marcas + 4 * porDia, 'x', static_cast<std::size_t>(porDia));
  // The order is read before the sessions are stacked, which drops it.
  ClavesPendientes = 1;
  InicializarSolucion(1);
  ASSERT_EQ(AsignaClaves(), 1);
  ASSERT_EQ(NumerarSinComprobaciones(), 1);
  ASSERT_EQ(NumOrdenLineas, NumLineas);
  int conectadas = 0;
  for (int32_t o = 0; o < NumOrdenLineas; ++o) {
    const int32_t l = OrdenLineas[o].Linea;
    if (l < 0 || LineasAsig[l].Id == NINGUNO) continue;
    char rejilla[PosicionesSemana];
    std::memset(rejilla, '.', sizeof rejilla);
    PreferenciasLinea(LineasAsig[l], rejilla, 0);
    EXPECT_EQ(OrdenLineas[o].Permitidas, ContarHuecosPermitidos(rejilla, nullptr)) << l;
    const bool conectada = l == conexion[0] || l == conexion[1];
    EXPECT_EQ(OrdenLineas[o].Permitidas, conectada ? 3 * porDia : 5 * porDia) << l;
    conectadas += conectada ? 1 : 0;
  }
  EXPECT_EQ(conectadas, 2);
}

TEST_F(Generador, CandidateMarksOrderAndAbsoluteProhibitions) {
  EscuelaMinima();
  Organizar();
  TLineaAsig& l = LineasAsig[1];
  std::memset(l.Marcas, 'z', PosicionesSemana);
  std::vector<int32_t> c(PosicionesEnUso() + 1, 7);
  CandidatosSesion(SesionDe(1), c.data());
  EXPECT_EQ(c[0], -1);  // all "z": nothing offered
  // On Monday only: 'x' at 0, 'p' at 2, 'o' at 4, neutral 6 and 8, and 'd'
  // at 10, which the merge of the "a", "d", "o" marks keeps only over an
  // "a": it reads as neutral.
  std::memset(l.Marcas, 'z', PosicionesSemana);
  const char marcas[] = {'x', 'x', 'p', 'p', 'o', 'o', '.', '.', '.', '.', 'd', 'd'};
  std::memcpy(l.Marcas, marcas, sizeof marcas);
  CandidatosSesion(SesionDe(1), c.data());
  std::vector<int32_t> v;
  for (int i = 0; c[i] != -1; ++i) v.push_back(c[i]);
  ASSERT_EQ(v.size(), 6u);
  EXPECT_EQ(v[0], 4);
  std::vector<int32_t> neutras(v.begin() + 1, v.begin() + 4);
  std::sort(neutras.begin(), neutras.end());
  EXPECT_EQ(neutras, (std::vector<int32_t>{6, 8, 10}));
  EXPECT_EQ(v[4], 2);
  EXPECT_EQ(v[5], 0);
}

TEST_F(Generador, EveryHalfHourCandidateIsOfferedTheLastIncluded) {
  MediasHoras = 1;
  SesionesMitadHora = 1;
  Asig("MAT");
  Grupo("G1");
  Linea("MAT", "G1", "", {}, "0\xBD", "0\xBD");
  Organizar();
  std::vector<int32_t> c(PosicionesEnUso() + 1);
  CandidatosSesion(SesionDe(0), c.data());
  int n = 0;
  while (n < PosicionesEnUso() && c[n] != -1) ++n;
  EXPECT_EQ(n, PosicionesEnUso());
  EXPECT_EQ(c[PosicionesEnUso()], -1);
}

TEST_F(Generador, RandomDrawsRepeatWithTheSeed) {
  EscuelaMinima();
  Organizar();
  std::vector<int32_t> a(PosicionesEnUso() + 1), b(PosicionesEnUso() + 1);
  SemillaAleatoria(42);
  CandidatosSesion(SesionDe(0), a.data());
  SemillaAleatoria(42);
  CandidatosSesion(SesionDe(0), b.data());
  EXPECT_EQ(a, b);
  EXPECT_EQ(Aleatorio(0), 0);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Aleatorio(1), 0);
}

// Draws whose numbers go unread leave the next numbers where the draws
// themselves would, past the generator's state block too.
TEST_F(Generador, DiscardedDrawsLeaveTheNumbersWhereDrawsWould) {
  for (int n : {0, 1, 5, 623, 624, 700}) {
    std::vector<int> sorteados, descartados;
    SemillaAleatoria(42);
    for (int i = 0; i < n; ++i) Aleatorio(1 + i % 9);
    for (int i = 0; i < 4; ++i) sorteados.push_back(Aleatorio(1 << 30));
    SemillaAleatoria(42);
    DescartarAleatorios(n);
    for (int i = 0; i < 4; ++i) descartados.push_back(Aleatorio(1 << 30));
    EXPECT_EQ(descartados, sorteados) << n;
  }
}

// Two days of one hour. G1 has A (P1) and B (P2); P2 may not teach on the
// second day. A stands on the first day, so B can only go there by moving
// A to the second day.
class Desplazamiento : public Generador {
 protected:
  void Construir() {
    NumDias = 2;
    NumHoras = 1;
    CalcularIntervalosDia();
    Asig("A");
    Asig("B");
    Asig("C");
    Grupo("G1");
    Grupo("G2");
    Prof("P1");
    Prof("P2");
    Linea("A", "G1", "P1", {}, "1", "1");
    Linea("B", "G1", "P2", {}, "1", "1");
    Linea("C", "G2", "P1", {}, "1", "1");
    Organizar();
    a = SesionDe(0);
    b = SesionDe(1);
    c = SesionDe(2);
    Profes[1].Marcas[2] = Profes[1].Marcas[3] = 'x';
    ASSERT_EQ(PonerSesion(a, 0), 1);
    Sesiones[a].Flags = SES_MARCADA;
    ConfGenerar.Potencia = 3;
    ConfGenerar.Colocando = 1;
  }
  int32_t a = 0, b = 0, c = 0;
};

TEST_F(Desplazamiento, SearchMovesARingToPlaceTheSession) {
  Construir();
  EXPECT_EQ(ColocarSesion(b, -1), 1);
  EXPECT_EQ(Sesiones[b].Posicion, 0);
  EXPECT_EQ(Sesiones[a].Posicion, 2);
  EXPECT_EQ(EstadoGenerar, GEN_EN_MARCHA);
  EXPECT_EQ(ComprobarSinChoques(), 0);
}

TEST_F(Desplazamiento, DepthZeroAcceptsOnlyFreeSlots) {
  Construir();
  ConfGenerar.Potencia = 1;
  EXPECT_EQ(ColocarClasico(b, -1), 0);
  EXPECT_EQ(Sesiones[b].Posicion, -1);
}

TEST_F(Desplazamiento, AFailedBranchIsUndoneExactly) {
  Construir();
  // C, fixed on the second day, leaves A nowhere to go.
  ASSERT_EQ(PonerSesion(c, 2), 1);
  Sesiones[c].Flags = SES_FIJA;
  Sesiones[a].ProfElegido = 5;  // a resolution the undo must keep
  const Foto antes = Foto::Tomar();
  EXPECT_EQ(ColocarClasico(b, -1), 0);
  const Foto despues = Foto::Tomar();
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    EXPECT_EQ(despues.sesiones[s].Posicion, antes.sesiones[s].Posicion) << s;
    EXPECT_EQ(despues.sesiones[s].ProfElegido, antes.sesiones[s].ProfElegido) << s;
    EXPECT_EQ(despues.sesiones[s].AulaElegida, antes.sesiones[s].AulaElegida) << s;
  }
  EXPECT_EQ(Sesiones[a].Flags, SES_MARCADA);
  EXPECT_EQ(Sesiones[c].Flags, SES_FIJA);
  EXPECT_EQ(despues.profes, antes.profes);
  EXPECT_EQ(despues.grupos, antes.grupos);
  EXPECT_EQ(despues.aulas, antes.aulas);
  EXPECT_EQ(RaizDesplazamiento, nullptr);
  EXPECT_EQ(NodosBusqueda, 0);
  EXPECT_EQ(MemoriaBusqueda, 0);
}

TEST_F(Desplazamiento, ARingInTheTreeIsNotListedAgainAndItsOldSlotIsNotOffered) {
  Construir();
  // B's ring is the root: a conflict naming it is skipped.
  TNodoDesplazamiento* raiz = NuevoNodo("x");
  ASSERT_NE(raiz, nullptr);
  raiz->E[0].Sesion = b;
  RaizDesplazamiento = raiz;
  EXPECT_TRUE(BuscarEnArbol(raiz, b));
  EXPECT_FALSE(BuscarEnArbol(raiz, a));
  // A lifted from day 0 with depth 0: only day 1 is offered, and it is free.
  TNodoDesplazamiento* hijo = NuevoNodo("x");
  raiz->E[0].Hijo = hijo;
  hijo->E[0] = {a, 0, -1, nullptr, raiz, 0, 0};
  QuitarSesion(a);
  PotenciaInicial = 1;
  EXPECT_EQ(BuscarRecursivo(hijo, 0, 0, 0, 0, 0), 1);
  EXPECT_EQ(hijo->E[0].PosNueva, 2);
  LiberarArbol(raiz);
  EXPECT_EQ(RaizDesplazamiento, nullptr);
}

TEST_F(Desplazamiento, ANodeThatCannotBeHadSkipsTheSession) {
  Construir();
  const Foto antes = Foto::Tomar();
  // Root of depth 0, root of depth 1, then its child: the third fails.
  prueba::FallarNodoEn(3);
  EXPECT_EQ(ColocarClasico(b, -1), 1);  // the run was aborted
  EXPECT_EQ(EstadoGenerar, GEN_SALTAR);
  EXPECT_EQ(SesionGenerar, SESION_ABORTADA);
  ASSERT_FALSE(ui_.mensajes.empty());
  EXPECT_NE(ui_.mensajes.back().texto.find("EN RECURRE 2"), std::string::npos);
  const Foto despues = Foto::Tomar();
  EXPECT_EQ(despues.grupos, antes.grupos);
  EXPECT_EQ(Sesiones[a].Posicion, 0);
}

TEST_F(Generador, MovesRecordNeverOverflows) {
  EscuelaMinima();
  Organizar();
  BorrarCombinaciones(1);
  TNodoDesplazamiento* n = NuevoNodo("x");
  for (auto& e : n->E) e.Sesion = 0;
  for (int k = 0; k < 25; ++k) AnotarMovimientos(n);
  EXPECT_EQ(Combinaciones[200].NumMovimientos, MaxMovimientos);
  LiberarArbol(n);
}

}  // namespace

}  // namespace prueba_busqueda
