// The search's marks are cleared from the register of the sessions that may
// carry one instead of by a sweep of every session: every writer of a flag
// byte must leave the register such that both clearings give the same bytes.

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "model/Colocar.h"
#include "model/MarcasBusqueda.h"
#include "model/Soluc2.h"
#include "tests/MarcasComoBarrido.h"
#include "tests/generator/Fixture.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_marcas {

using namespace gentest;

namespace {

class Marcas : public Generador {
 protected:
  void TearDown() override {
    prueba::BarrerMarcas(false);
    AnillosPuestosAMano.clear();
    Generador::TearDown();
  }

  // Three classes of two halves on 5 x 4 hours, full weeks: each class's
  // subjects are connections of both halves with a teacher shared across
  // classes, and a fifth one splits the halves between two teachers. The
  // last lessons only go in by lifting others.
  static void EscuelaApretada() {
    NumHoras = 4;
    CalcularIntervalosDia();
    for (const char* a : {"S0", "S1", "S2", "S3", "X"}) Asig(a);
    for (int k = 0; k < 3; ++k)
      for (const char* mitad : {"a", "b"}) Grupo("C" + std::to_string(k) + mitad);
    for (int p = 0; p < 4; ++p) Prof("T" + std::to_string(p));
    auto profe = [](int n) { return "T" + std::to_string(n % 4); };
    for (int k = 0; k < 3; ++k) {
      for (int s = 0; s < 4; ++s)
        for (const char* mitad : {"a", "b"})
          Linea("S" + std::to_string(s), "C" + std::to_string(k) + mitad, profe(k + s), {}, "4",
                "1111", static_cast<int16_t>(1 + 4 * k + s), "1111");
      const auto ncon = static_cast<int16_t>(20 + k);
      Linea("X", "C" + std::to_string(k) + "a", profe(k), {}, "4", "1111", ncon, "1111");
      Linea("X", "C" + std::to_string(k) + "b", profe(k + 1), {}, "4", "1111", ncon, "1111");
    }
  }

  // A host whose settings turn the advanced placement on for two sessions,
  // then off for two, and so on.
  struct PorTurnos : TAnfitrionSinPantalla {
    int leidas = 0, avanzadas = 0, clasicas = 0;
    void LeerConfiguracion() override {
      const bool avanzada = leidas++ / 2 % 2 == 1;
      ConfGenerar.GeneracionAvanzada = avanzada ? 1 : 0;
      ++(avanzada ? avanzadas : clasicas);
    }
  };

  static int ConMarca() {
    int n = 0;
    for (int32_t x = 0; x < MaxSesiones; ++x) n += (Sesiones[x].Flags & ~SES_FLAGS_GUARDADOS) != 0;
    return n;
  }
};

// After each writer of the flags, clearing by the register leaves the bytes
// the sweep leaves. Each writer puts back a search's mark on sessions the
// register had let go of, or on sessions it never named.
TEST_F(Marcas, ClearingByTheRegisterLeavesWhatTheSweepLeavesAfterEachWriter) {
  const struct Caso {
    const char* nombre;
    void (*escribir)();
  } casos[] = {
      {"moving a lesson that fits nowhere else puts back its flags",
       [] {
         // As MovingASessionThatFitsNowhereElsePutsItBack: lesson a only
         // fits where it stands, marked by the last search.
         EscuelaDosHoras();
         const int32_t a = SesionDe(0), b = SesionDe(1);
         Sesiones[a].AulaElegida = 1;
         ASSERT_EQ(PonerSesion(a, 0), 1);
         ASSERT_EQ(PonerSesion(b, 2), 1);
         Sesiones[b].Flags = SES_FIJA;
         Sesiones[a].Flags = SES_MARCADA;
         MarcarEnBusqueda(a);
         MoverEditada(a);
         ASSERT_EQ(Sesiones[a].Posicion, 0);
         ASSERT_EQ(Sesiones[a].Flags, SES_MARCADA | SES_EN_BUSQUEDA);
       }},
      {"the ring held during a displaced run gets its flags back",
       [] {
         // As PonerDesplazadasLeavesTheRingPlacedByHandWhereItStands, the
         // held ring marked by the last search.
         EscuelaMinima();
         ConfGenerar.Potencia = 3;
         const auto [mat, len] = MatEnLaUnicaHoraDeLen();
         ASSERT_EQ(Sesiones[mat].Posicion, Hora(0, 0));
         MarcarEnBusqueda(mat);
         SesionesDesplazadas[0] = len;
         AnillosPuestosAMano = {mat};
         // The loop itself: a run's start would sweep once anyway.
         SesionGenerar = UltimaSesion;
         PonerDesplazadas();
         ASSERT_EQ(Sesiones[len].Posicion, -1);
         ASSERT_EQ(Sesiones[mat].Flags, SES_EN_BUSQUEDA);
       }},
      {"a lesson taken out of its cell gives its flags to its ring",
       [] {
         EscuelaPequena();
         Organizar();
         // REL G1 and VAL G2 are one ring; its first member alone marked.
         const int32_t rel = SesionDe(16);
         ASSERT_NE(Sesiones[rel].Siguiente, rel);
         ASSERT_EQ(PonerSesion(rel, Hora(1, 1)), 1);
         LimpiarMarcasBusqueda(true);
         Sesiones[rel].Flags |= SES_EN_BUSQUEDA;
         marcas::Anotar(rel);
         QuitarSesionCelda(Grupos, Sesiones[rel].Grupo, 1, 2, rel);
         ASSERT_EQ(Sesiones[Sesiones[rel].Siguiente].Flags, SES_EN_BUSQUEDA);
       }},
      {"a rebuild carries a flag byte over to a record of its own",
       [] {
         EscuelaPequena();
         ASSERT_EQ(GenerarSinVentana("PonerTodas", 3), 1);
         LimpiarMarcasBusqueda(true);
         // The old record's byte, whatever named it, reaches the new one.
         const int32_t s = SesionDe(0);
         Sesiones[s].Flags |= SES_EN_BUSQUEDA;
         ASSERT_EQ(Regenerar({}), 1);
         ASSERT_GT(ConMarca(), 0);
       }},
      {"a whole run",
       [] {
         EscuelaPequena();
         ConfGenerar.Potencia = 3;
         ASSERT_EQ(GenerarSinVentana("PonerTodas", 3), 1);
         ASSERT_EQ(GenerarSinVentana("MoverNoCondic", 4), 1);
       }},
      {"a whole advanced run on four threads",
       [] {
         EscuelaApretada();
         ConfGenerar.Potencia = 3;
         HilosEvaluacion = 4;
         for (const auto& [modo, semilla] :
              {std::pair{"PonerTodas", 3}, std::pair{"MoverNoCondic", 4}}) {
           ConfGenerar.GeneracionAvanzada = 1;
           ASSERT_EQ(GenerarSinVentana(modo, semilla), 1);
         }
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TearDown();
    SetUp();
    c.escribir();
    if (HasFatalFailure()) return;
    EXPECT_EQ(DistintasDelBarrido(), "") << "session:flags/swept";
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  }
}

// Runs that clear by the register and runs that sweep at every rung (or
// every level of the advanced placement) leave the same sessions and grids,
// through a generation, hand changes and the next generation.
TEST_F(Marcas, RunsClearingByTheRegisterAreRunsThatSweep) {
  enum Colocacion { kClasica, kAvanzada, kPorTurnos };
  const struct Caso {
    const char* nombre;
    Colocacion colocacion;
    int hilos;
  } casos[] = {
      {"classic", kClasica, NumEvaluadores},
      {"advanced, one thread", kAvanzada, 1},
      {"advanced, four threads", kAvanzada, 4},
      // The window reads its settings before every session: advanced
      // placement switched on and off within a run meets the marks the
      // classic searches left.
      {"classic and advanced by turns, one thread", kPorTurnos, 1},
      {"classic and advanced by turns, four threads", kPorTurnos, 4},
  };
  for (const Caso& c : casos)
    for (const int semilla : {1, 2, 3}) {
      SCOPED_TRACE(std::string(c.nombre) + ", seed " + std::to_string(semilla));
      std::vector<Foto> fotos;
      std::vector<int32_t> sinColocar;
      for (const bool barrer : {true, false}) {
        TearDown();
        SetUp();
        PorTurnos porTurnos;
        if (c.colocacion == kPorTurnos) InstalarAnfitrion(&porTurnos);
        prueba::BarrerMarcas(barrer);
        HilosEvaluacion = c.hilos;
        EscuelaApretada();
        ConfGenerar.Potencia = 3;
        auto generar = [&c](const char* modo, int s) {
          ConfGenerar.GeneracionAvanzada = c.colocacion == kAvanzada ? 1 : 0;
          GenerarSinVentana(modo, s);
        };
        generar("PonerTodas", semilla);
        // By hand: a lesson taken out, another marked, a third moved.
        const int32_t q = SesionDe(0);
        if (Sesiones[q].Posicion >= 0) QuitarSesionCelda(Grupos, Sesiones[q].Grupo, 0, 0, q);
        RecorrerAnillo(SesionDe(4), SES_MARCADA);
        if (Sesiones[SesionDe(8)].Posicion >= 0) MoverEditada(SesionDe(8));
        generar("PonerNoColocadas", semilla + 10);
        generar("MoverMarcadas", semilla + 20);
        std::string informe;
        EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
        fotos.push_back(Foto::Tomar());
        sinColocar.push_back(SesionesSinColocar());
        if (c.colocacion == kPorTurnos) {
          EXPECT_GT(porTurnos.avanzadas, 0);
          EXPECT_GT(porTurnos.clasicas, 0);
        }
        InstalarAnfitrion(&host_);
      }
      EXPECT_TRUE(fotos[0] == fotos[1]);
      EXPECT_EQ(sinColocar[0], sinColocar[1]);
    }
}

}  // namespace

}  // namespace prueba_marcas
