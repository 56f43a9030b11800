// The search's shortcuts (a check left out where its answer is known, the
// places of the lessons kept to take a ring out) must change nothing: the
// same answers, the same timetables, the same random draws.

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "generator/Comun.h"
#include "model/CacheBusqueda.h"
#include "model/Colocar.h"
#include "model/Conexiones.h"
#include "tests/generator/Fixture.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_atajos {

using namespace gentest;

namespace {

class Atajos : public Generador {
 protected:
  void TearDown() override {
    prueba::AtajosBusqueda(true);
    prueba::SitiosColocacion(true);
    prueba::CeldasAnillos(true);
    prueba::MarcarAnillosListados(true);
    Generador::TearDown();
  }

  // A school of its own, from fresh memory.
  static void Nueva(void (*escuela)(), int mediasHoras) {
    LiberarTrabajoNumerar();
    ASSERT_EQ(ReservarMemoria(), 1);
    InicializarSolucion(1);
    std::memset(MiembrosConexion, 0, sizeof MiembrosConexion);
    ContadorBloques = -1;
    MediasHoras = mediasHoras;
    CalcularIntervalosDia();
    escuela();
  }

  // Four classes of two halves on a full week of 5 x 4 hours: each class
  // lesson is a connection of both halves with one teacher, and two pairs
  // of classes cross (the first halves of both meet one teacher, the
  // second halves another). No classrooms; five teachers at 16 hours.
  static void EscuelaCruzada() {
    NumHoras = 4;
    CalcularIntervalosDia();
    for (const char* a : {"S0", "S1", "S2", "S3", "X0", "X1"}) Asig(a);
    for (int k = 0; k < 4; ++k)
      for (const char* mitad : {"a", "b"}) Grupo("C" + std::to_string(k) + mitad);
    for (const char* p : {"T0", "T1", "T2", "T3", "T4"}) Prof(p);
    auto profe = [](int unidad) { return "T" + std::to_string(unidad % 5); };
    for (int k = 0; k < 4; ++k)
      for (int s = 0; s < 4; ++s) {
        const int unidad = k * 4 + s;
        const auto ncon = static_cast<int16_t>(1 + unidad);
        for (const char* mitad : {"a", "b"})
          Linea("S" + std::to_string(s), "C" + std::to_string(k) + mitad, profe(unidad), {}, "4",
                "1111", ncon, "1111");
      }
    for (int par = 0; par < 2; ++par) {
      const auto ncon = static_cast<int16_t>(20 + par);
      for (int k : {2 * par, 2 * par + 1}) {
        Linea("X" + std::to_string(par), "C" + std::to_string(k) + "a", profe(16 + 2 * par), {},
              "4", "1111", ncon, "1111");
        Linea("X" + std::to_string(par), "C" + std::to_string(k) + "b", profe(17 + 2 * par), {},
              "4", "1111", ncon, "1111");
      }
    }
  }

  // Twelve groups on a full week of 5 x 4 hours whose option lessons are
  // one connection of all twelve (four rings of twelve members, each group
  // with a teacher of its own there); each group's four other subjects
  // have a teacher each and no connection.
  static void EscuelaBloque() {
    NumHoras = 4;
    CalcularIntervalosDia();
    for (const char* a : {"OP", "S0", "S1", "S2", "S3"}) Asig(a);
    for (int g = 0; g < 12; ++g) {
      Grupo("B" + std::to_string(g));
      Prof("Q" + std::to_string(g));
      for (int s = 0; s < 4; ++s) Prof("R" + std::to_string(4 * g + s));
    }
    for (int g = 0; g < 12; ++g)
      Linea("OP", "B" + std::to_string(g), "Q" + std::to_string(g), {}, "4", "1111", 1, "1111");
    for (int g = 0; g < 12; ++g)
      for (int s = 0; s < 4; ++s)
        Linea("S" + std::to_string(s), "B" + std::to_string(g), "R" + std::to_string(4 * g + s), {},
              "4", "1111");
  }

  // Every `cada`-th ring (by its first member; with `soloSueltas` only
  // rings of one session) put where it fits first from a start of its own,
  // every `fijas`-th of those fixed (0 none): starts that meet nothing,
  // movable lessons and lessons that may not move.
  static int PonerAlgunos(int cada, bool soloSueltas, int fijas) {
    int puestos = 0;
    for (int32_t s = 0; s <= UltimaSesion; ++s) {
      if (s != PrimeraSesionConexion(s) || Sesiones[s].Posicion >= 0 || s % cada) continue;
      if (soloSueltas && Sesiones[s].Siguiente != s) continue;
      for (int32_t t = (s * 7) % PosicionesEnUso(); t < PosicionesEnUso(); ++t)
        if (PonerSesion(s, t)) {
          ++puestos;
          if (fijas > 0 && puestos % fijas == 0) RecorrerAnillo(s, SES_FIJA);
          break;
        }
    }
    return puestos;
  }

  // A host that also adds up the search's memory the window is shown at
  // each pump.
  struct HostMemoria : TAnfitrionSinPantalla {
    int64_t memoria = 0;
    void ProcesarMensajes(int64_t memoriaBusqueda) override {
      memoria += memoriaBusqueda;
      TAnfitrionSinPantalla::ProcesarMensajes(memoriaBusqueda);
    }
  };

  // What a run leaves that the shortcuts could change: the sessions, the
  // grids, the next random numbers, how often the window was let through
  // and the memory it was shown.
  struct Huella {
    Foto foto;
    std::vector<int> aleatorios;
    int64_t bombeos = 0, memoria = 0;
    int32_t incidencias = 0;
  };
  // A run with a shortcut leaves what the run without it leaves.
  static void MismaHuella(const Huella& con, const Huella& sin) {
    EXPECT_TRUE(con.foto == sin.foto);
    EXPECT_EQ(con.aleatorios, sin.aleatorios);
    EXPECT_EQ(con.bombeos, sin.bombeos);
    EXPECT_EQ(con.memoria, sin.memoria);
    EXPECT_EQ(con.incidencias, sin.incidencias);
  }
  Huella Correr(const char* modo, int semilla) {
    HostMemoria host;
    InstalarAnfitrion(&host);
    EXPECT_EQ(GenerarSinVentana(modo, semilla), 1);
    InstalarAnfitrion(&host_);
    Huella h;
    h.foto = Foto::Tomar();
    for (int i = 0; i < 8; ++i) h.aleatorios.push_back(Aleatorio(1 << 30));
    h.bombeos = host.bombeos;
    h.memoria = host.memoria;
    h.incidencias = NumIncidencias();
    return h;
  }
  // Each case placed from its new school with a shortcut off, then on
  // (`poner`): both runs leave the same print, and no clash.
  struct Corrida {
    const char* nombre;
    void (*escuela)();
    int potencia, semilla;
  };
  void CorridasIguales(std::initializer_list<Corrida> casos, const std::function<void(bool)>& poner) {
    for (const auto& c : casos) {
      SCOPED_TRACE(c.nombre);
      std::vector<Huella> huellas;
      for (bool activo : {false, true}) {
        Nueva(c.escuela, 0);
        ConfGenerar.Potencia = static_cast<int8_t>(c.potencia);
        poner(activo);
        huellas.push_back(Correr("PonerTodas", c.semilla));
      }
      MismaHuella(huellas[1], huellas[0]);
      std::string informe;
      EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    }
  }
};

// Wherever a member's group or teacher cell in its span holds a lesson,
// the ring check answers something other than free, whatever the levels.
TEST_F(Atajos, ARingThatMeetsALessonIsNeverFree) {
  const struct {
    const char* nombre;
    void (*escuela)();
    int mediasHoras;
  } escuelas[] = {
      {"crossing connections", EscuelaCruzada, 0},
      {"rooms and an optional pair", EscuelaPequena, 0},
      {"rooms, in half hours", EscuelaPequena, 1},
  };
  for (const auto& e : escuelas) {
    SCOPED_TRACE(e.nombre);
    Nueva(e.escuela, e.mediasHoras);
    Organizar();
    // Half the rings placed where they fit first, every third one fixed.
    int puestos = 0;
    for (int32_t s = 0; s <= UltimaSesion; ++s) {
      if (s != PrimeraSesionConexion(s) || Sesiones[s].Posicion >= 0 || s % 2) continue;
      for (int32_t t = (s * 7) % PosicionesEnUso(); t < PosicionesEnUso(); ++t)
        if (PonerSesion(s, t)) {
          if (++puestos % 3 == 0) RecorrerAnillo(s, SES_FIJA);
          break;
        }
    }
    ASSERT_GT(puestos, 3);
    TBusquedaQuieta quieta;
    int topan = 0, libres = 0, enBits = 0;
    int32_t lista[TamListaConflictos];
    for (int32_t a = 0; a <= UltimaSesion; ++a) {
      if (a != PrimeraSesionConexion(a) || Sesiones[a].Posicion >= 0) continue;
      // Every start at once, from the bits the placements keep.
      uint64_t topados[PalabrasSemana];
      const bool conBits = ArranquesTopados(a, nullptr, topados);
      enBits += conBits ? 1 : 0;
      for (int32_t t = 0; t < PosicionesEnUso(); ++t) {
        const bool topa = AnilloTopaOcupada(a, t);
        if (conBits) {
          EXPECT_EQ((topados[t >> 6] >> (t & 63) & 1u) != 0, topa) << "ring " << a << " at " << t;
        }
        for (int nivel : {0, 1}) {
          const int v = ComprobarAnillo(a, t, nivel, 0, nivel, nivel, lista);
          if (topa) {
            EXPECT_NE(v, 0) << "ring " << a << " at " << t;
          } else if (v == 0) {
            ++libres;
          }
        }
        topan += topa ? 1 : 0;
      }
    }
    EXPECT_GT(topan, 0);
    EXPECT_GT(libres, 0);
    EXPECT_GT(enBits, 0);
  }
}

// Runs with the shortcuts and without them leave the same timetable, the
// same sessions (the copies kept for an undo included), the random numbers
// at the same draw and the window let through as often.
TEST_F(Atajos, RunsWithAndWithoutTheShortcutsAreTheSame) {
  const struct {
    const char* nombre;
    void (*escuela)();
    int potencia, semilla;
    const char* segundo;  // a mode run after the place-all run, or null
  } casos[] = {
      {"crossing connections, power 4", EscuelaCruzada, 4, 1, nullptr},
      {"crossing connections, power 5", EscuelaCruzada, 5, 2, "MoverNoCondic"},
      {"rooms and an optional pair", EscuelaPequena, 4, 3, "MoverNoCondic"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Nueva(c.escuela, 0);
    ConfGenerar.Potencia = static_cast<int8_t>(c.potencia);
    std::vector<Huella> huellas;
    for (bool atajos : {false, true}) {
      prueba::AtajosBusqueda(atajos);
      prueba::SitiosColocacion(atajos);
      huellas.push_back(Correr("PonerTodas", c.semilla));
      if (c.segundo) huellas.push_back(Correr(c.segundo, c.semilla + 1));
    }
    const std::size_t n = huellas.size() / 2;
    for (std::size_t i = 0; i < n; ++i) {
      SCOPED_TRACE(i == 0 ? "PonerTodas" : c.segundo);
      MismaHuella(huellas[n + i], huellas[i]);
    }
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  }
}

// A ring check that looks first for what is sure to refuse it (a lesson
// that may not move in a member's group or teacher cells, or ten rings to
// list there) answers as the whole check: the same refusals, the same lists.
TEST_F(Atajos, ARingCheckSureToBeRefusedAnswersAsTheWholeCheck) {
  const struct {
    const char* nombre;
    void (*escuela)();
    int mediasHoras;
    bool diezAnillos;  // all but the block placed: some starts meet ten rings
  } escuelas[] = {
      {"an option block of twelve groups", EscuelaBloque, 0, true},
      {"crossing connections", EscuelaCruzada, 0, false},
      {"rooms, in half hours", EscuelaPequena, 1, false},
  };
  const int antes = prueba::MiembrosAnilloLleno(1);
  for (const auto& e : escuelas) {
    SCOPED_TRACE(e.nombre);
    Nueva(e.escuela, e.mediasHoras);
    Organizar();
    // The block's groups full but for its own lessons, nothing fixed: the
    // starts meet up to twelve movable rings.
    ASSERT_GT(e.diezAnillos ? PonerAlgunos(1, true, 0) : PonerAlgunos(3, false, 3), 3);
    TBusquedaQuieta quieta;
    int rechazos = 0, listas = 0, llenas = 0;
    int32_t entera[TamListaConflictos], atajo[TamListaConflictos];
    for (int32_t a = 0; a <= UltimaSesion; ++a) {
      if (a != PrimeraSesionConexion(a) || Sesiones[a].Posicion >= 0) continue;
      for (int32_t t = 0; t < PosicionesEnUso(); ++t)
        for (int nivel : {0, 1}) {
          prueba::MiembrosAnilloLleno(1 << 30);
          const int v = ComprobarAnillo(a, t, nivel, 0, nivel, nivel, entera);
          prueba::MiembrosAnilloLleno(1);
          const int w = ComprobarAnillo(a, t, nivel, 0, nivel, nivel, atajo);
          ASSERT_EQ(w, v) << "ring " << a << " at " << t << ", level " << nivel;
          if (v == ANILLO_RECHAZADO) {
            ++rechazos;
            continue;
          }
          EXPECT_TRUE(std::equal(entera, entera + TamListaConflictos, atajo))
              << "ring " << a << " at " << t;
          ++listas;
          llenas += v >= 8 ? 1 : 0;
        }
    }
    EXPECT_GT(rechazos, 0);
    EXPECT_GT(listas, 0);
    // Lists near ten: the count of rings a refusal needs is not one too few.
    if (e.diezAnillos) {
      EXPECT_GT(llenas, 0);
    }
  }
  prueba::MiembrosAnilloLleno(antes);
}

// Runs with that early refusal and without it leave the same timetable,
// the same random draws and the window let through as often.
TEST_F(Atajos, RunsWithAndWithoutTheEarlyRefusalAreTheSame) {
  const int antes = prueba::MiembrosAnilloLleno(1);
  CorridasIguales({{"an option block of twelve groups, power 5", EscuelaBloque, 5, 1},
                   {"crossing connections, power 5", EscuelaCruzada, 5, 2}},
                  [](bool activa) { prueba::MiembrosAnilloLleno(activa ? 1 : 1 << 30); });
  prueba::MiembrosAnilloLleno(antes);
}

// A ring check that marks a listed ring's members as offered, so that a
// cell holding another of them is not looked up, answers as the check that
// looks every one up: the same refusals, the same lists in the same order,
// at every start and level, inside a search and outside one.
TEST_F(Atajos, AListedRingsMembersMarkedAsOfferedLeaveTheListAsLookingThemUp) {
  const struct {
    const char* nombre;
    void (*escuela)();
    int mediasHoras;
    int cada;          // every cada-th ring placed (PonerAlgunos)
    bool soloSueltas;  // only rings of one session
    int fijas;         // every fijas-th of those fixed
    bool deVarios;     // some listed rings have several members
  } escuelas[] = {
      // All but the block placed: lists near ten rings.
      {"an option block of twelve groups", EscuelaBloque, 0, 1, true, 0, false},
      {"crossing connections", EscuelaCruzada, 0, 3, false, 3, true},
      {"crossing connections, all that fit placed", EscuelaCruzada, 0, 1, false, 0, true},
      {"rooms, in half hours", EscuelaPequena, 1, 3, false, 3, false},
  };
  for (const auto& e : escuelas) {
    SCOPED_TRACE(e.nombre);
    Nueva(e.escuela, e.mediasHoras);
    Organizar();
    ASSERT_GT(PonerAlgunos(e.cada, e.soloSueltas, e.fijas), 3);
    // Inside a search the answers are those outside one (where nothing
    // read before is kept).
    std::vector<int32_t> dentro;
    std::size_t leidas = 0;
    for (bool enBusqueda : {true, false}) {
      SCOPED_TRACE(enBusqueda ? "inside a search" : "outside a search");
      std::optional<TBusquedaQuieta> quieta;
      if (enBusqueda) quieta.emplace();
      int listas = 0, deVarios = 0;
      int32_t buscando[TamListaConflictos], marcando[TamListaConflictos];
      for (int32_t a = 0; a <= UltimaSesion; ++a) {
        if (a != PrimeraSesionConexion(a) || Sesiones[a].Posicion >= 0) continue;
        for (int32_t t = 0; t < PosicionesEnUso(); ++t)
          for (int nivel : {0, 1}) {
            prueba::MarcarAnillosListados(false);
            const int v = ComprobarAnillo(a, t, nivel, 0, nivel, nivel, buscando);
            prueba::MarcarAnillosListados(true);
            const int w = ComprobarAnillo(a, t, nivel, 0, nivel, nivel, marcando);
            ASSERT_EQ(w, v) << "ring " << a << " at " << t << ", level " << nivel;
            EXPECT_TRUE(std::equal(buscando, buscando + TamListaConflictos, marcando))
                << "ring " << a << " at " << t << ", level " << nivel;
            const int32_t* const fin = buscando + (v == ANILLO_RECHAZADO ? 0 : v);
            const int32_t* const desde = buscando;
            if (enBusqueda) {
              dentro.push_back(v);
              dentro.insert(dentro.end(), desde, fin);
            } else {
              ASSERT_LT(leidas, dentro.size());
              EXPECT_EQ(v, dentro[leidas]) << "ring " << a << " at " << t << ", level " << nivel;
              ASSERT_LE(leidas + 1 + static_cast<std::size_t>(fin - desde), dentro.size());
              EXPECT_TRUE(std::equal(desde, fin, dentro.begin() + static_cast<std::ptrdiff_t>(leidas) + 1))
                  << "ring " << a << " at " << t << ", level " << nivel;
              leidas += 1 + static_cast<std::size_t>(fin - desde);
            }
            if (v == ANILLO_RECHAZADO || v == 0) continue;
            ++listas;
            // A listed ring of several members: the case the marks answer.
            for (int k = 0; k < v; ++k)
              if (Sesiones[buscando[k]].Siguiente != buscando[k]) {
                ++deVarios;
                break;
              }
          }
      }
      EXPECT_GT(listas, 0);
      if (e.deVarios) {
        EXPECT_GT(deVarios, 0);
      }
    }
    EXPECT_EQ(leidas, dentro.size());
  }
}

// What every ring check of a search shares (the day's length and step, the
// sessions, the grids) is read again in the next search: after a search
// of the school in whole hours, one in half hours answers as checks
// outside a search do, and the other way round.
TEST_F(Atajos, TheNextSearchReadsTheHoursAndTheSessionsAgain) {
  for (const auto& [antes, despues] : {std::pair{0, 1}, std::pair{1, 0}}) {
    SCOPED_TRACE(testing::Message() << "half hours " << antes << " then " << despues);
    int32_t lista[TamListaConflictos];
    Nueva(EscuelaPequena, antes);
    Organizar();
    ASSERT_GT(PonerAlgunos(3, false, 3), 3);
    {
      TBusquedaQuieta quieta;
      for (int32_t t = 0; t < PosicionesEnUso(); ++t) ComprobarAnillo(0, t, 0, 0, 0, 0, lista);
    }
    Nueva(EscuelaPequena, despues);
    Organizar();
    ASSERT_GT(PonerAlgunos(3, false, 3), 3);
    std::vector<std::vector<int32_t>> dentro;
    auto todas = [&](const std::function<void(std::vector<int32_t>)>& f) {
      for (int32_t a = 0; a <= UltimaSesion; ++a) {
        if (a != PrimeraSesionConexion(a) || Sesiones[a].Posicion >= 0) continue;
        for (int32_t t = 0; t < PosicionesEnUso(); ++t) {
          std::vector<int32_t> r = {a, t, ComprobarAnillo(a, t, 0, 0, 0, 0, lista)};
          r.insert(r.end(), lista, lista + TamListaConflictos);
          f(std::move(r));
        }
      }
    };
    {
      TBusquedaQuieta quieta;
      todas([&](std::vector<int32_t> r) { dentro.push_back(std::move(r)); });
    }
    std::size_t i = 0;
    int distintas = 0, libres = 0;
    todas([&](std::vector<int32_t> r) {
      ASSERT_LT(i, dentro.size());
      EXPECT_EQ(r, dentro[i]) << "ring " << r[0] << " at " << r[1];
      distintas += r[2] == 0 ? 0 : 1;
      libres += r[2] == 0 ? 1 : 0;
      ++i;
    });
    EXPECT_EQ(i, dentro.size());
    EXPECT_GT(distintas, 0);
    EXPECT_GT(libres, 0);
  }
}

// Runs with those marks and without them leave the same timetable, the
// same random draws and the window let through as often.
TEST_F(Atajos, RunsWithAndWithoutTheListedRingsMarksAreTheSame) {
  CorridasIguales({{"an option block of twelve groups, power 5", EscuelaBloque, 5, 1},
                   {"crossing connections, power 5", EscuelaCruzada, 5, 2},
                   {"rooms and an optional pair, power 4", EscuelaPequena, 4, 3}},
                  [](bool marcar) { prueba::MarcarAnillosListados(marcar); });
}

// The candidates a search reads from a session's plan are those of the
// walk of its merged marks cell by cell: the same starts in the same order,
// with the same random draws, for whole and half hours, odd and even weeks
// (whose days are visited twice) and every kind of mark.
TEST_F(Atajos, CandidatesFromThePlanAreThoseOfTheWalk) {
  const struct {
    const char* nombre;
    int mediasHoras, sesionesMitadHora, dias;
  } casos[] = {
      {"whole hours, five days", 0, 0, 5},
      {"half hours, six days", 1, 0, 6},
      {"half-hour sessions, four days", 1, 1, 4},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Nueva(EscuelaPequena, c.mediasHoras);
    NumDias = c.dias;
    SesionesMitadHora = c.sesionesMitadHora;
    Organizar();
    ASSERT_EQ(NumDias, c.dias);
    const char clases[] = {'.', '.', 'o', 'a', 'd', 'p', 'x', 'z', '.'};
    for (int32_t l = 0; l < NumLineas; ++l)
      for (int k = 0; k < PosicionesSemana; ++k)
        LineasAsig[l].Marcas[k] = clases[(7 * k + 3 * l) % std::size(clases)];
    TBusquedaQuieta quieta;
    ASSERT_GE(cache::Anillo(0), 0);
    ASSERT_TRUE(cache::Dimensionadas());
    const std::size_t n = static_cast<std::size_t>(PosicionesEnUso()) + 1;
    int sesiones = 0, ofrecidos = 0;
    for (int32_t s = 0; s <= UltimaSesion; ++s) {
      if (!gen::EsReal(Sesiones[s])) continue;
      ++sesiones;
      for (uint32_t semilla : {1u, 2u, 3u}) {
        std::vector<int32_t> camino(n, 7), plan(n, 7);
        prueba::AtajosBusqueda(false);
        SemillaAleatoria(semilla);
        CandidatosSesion(s, camino.data());
        const int despuesCamino = Aleatorio(1 << 30);
        prueba::AtajosBusqueda(true);
        // Twice: the plan made on the first call, read on the second.
        for (int vez = 0; vez < 2; ++vez) {
          SemillaAleatoria(semilla);
          CandidatosSesion(s, plan.data());
          EXPECT_EQ(plan, camino) << "session " << s << ", seed " << semilla;
          EXPECT_EQ(Aleatorio(1 << 30), despuesCamino) << "session " << s;
        }
        ofrecidos += static_cast<int>(std::count_if(camino.begin(), camino.end(),
                                                    [](int32_t t) { return t >= 0; }));
      }
    }
    EXPECT_GT(sesiones, 3);
    EXPECT_GT(ofrecidos, 0);
  }
}

// Taking a ring out by its kept places leaves the grids as the sweep of
// every grid does, also where a cell lies outside the place kept for it.
TEST_F(Atajos, TakingARingOutLeavesWhatTheSweepLeaves) {
  using Paso = std::function<void()>;
  // MAT (G1 P1 A1, two lessons), LEN (G2 P1 A2), HIS (G1 P2 A1, two hours),
  // ING (G2 P3 A3); A1 takes two lessons at once.
  const struct {
    const char* nombre;
    Paso antes;   // before the search
    Paso dentro;  // inside it
    bool fiables;  // the kept places are still trusted at its end
  } casos[] = {
      {"placed, moved and taken out", [] {},
       [] {
         const int32_t mat = SesionDe(0), len = SesionDe(1), his = SesionDe(2);
         ASSERT_EQ(PonerSesion(mat, Hora(0, 0)), 1);
         ASSERT_EQ(PonerSesion(his, Hora(1, 2)), 1);
         ASSERT_EQ(PonerSesion(len, Hora(1, 0)), 1);
         QuitarSesion(mat);
         ASSERT_EQ(PonerSesion(mat, Hora(2, 3)), 1);
         QuitarSesion(his);
         QuitarSesion(len);
       },
       true},
      {"two lessons in one classroom, the lower taken out",
       [] {
         const int32_t mat = SesionDe(0), ing = SesionDe(3);
         Sesiones[ing].Aula = Sesiones[mat].Aula;
       },
       [] {
         const int32_t mat = SesionDe(0), ing = SesionDe(3);
         ASSERT_EQ(PonerSesion(mat, Hora(3, 1)), 1);
         ASSERT_EQ(PonerSesion(ing, Hora(3, 1)), 1);
         ASSERT_EQ(OcupacionAula(Sesiones[mat].Aula)[PosicionesSemana + Hora(3, 1)], ing);
         QuitarSesion(mat);
       },
       true},
      {"a cell outside its place, as a damaged file leaves it",
       [] {
         const int32_t mat = SesionDe(0);
         ASSERT_EQ(PonerSesion(mat, Hora(0, 0)), 1);
         OcupacionGrupo(Sesiones[mat].Grupo)[Hora(4, 5)] = mat;
       },
       [] { QuitarSesion(SesionDe(0)); }, false},
      {"a placed ring placed again",
       [] {},
       [] {
         const int32_t his = SesionDe(2);
         ASSERT_EQ(PonerSesion(his, Hora(0, 0)), 1);
         ASSERT_EQ(PonerSesion(his, Hora(2, 0)), 1);
         QuitarSesion(his);
       },
       false},
      {"another teacher assigned while placed: the own one is still swept",
       [] {},
       [] {
         const int32_t len = SesionDe(1);
         ASSERT_EQ(PonerSesion(len, Hora(1, 1)), 1);
         Sesiones[len].ProfAsignado = 2;
         QuitarSesion(len);
       },
       true},
      {"the teacher changed while placed: its old cells stay",
       [] {},
       [] {
         const int32_t len = SesionDe(1);
         ASSERT_EQ(PonerSesion(len, Hora(1, 1)), 1);
         Sesiones[len].Prof = 2;
         QuitarSesion(len);
       },
       false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    std::vector<Foto> fotos;
    for (bool sitios : {false, true}) {
      Nueva(EscuelaMinima, 0);
      Organizar();
      std::memset(Aulas[0].Marcas, '2', PosicionesSemana);
      c.antes();
      prueba::SitiosColocacion(sitios);
      TBusquedaQuieta quieta;
      c.dentro();
      if (sitios) {
        EXPECT_EQ(prueba::SitiosColocacionFiables(), c.fiables);
      }
      fotos.push_back(Foto::Tomar());
    }
    EXPECT_TRUE(fotos[0] == fotos[1]);
  }
}

// Putting rings in and taking them out by the kept table of their cells
// (no member collected) leaves what the plain way leaves, step by step: the
// same answers, sessions, grids and occupancy bits, also where a ring is
// asked from any of its members, a cell holds what its place does not say,
// or a member's teacher changes while it is placed (the last step: the
// kept cells of its ring stand for the teacher it had when the search
// began, as the cells kept as masks do).
TEST_F(Atajos, PuttingInAndTakingOutByTheTableIsThePlainWay) {
  struct Paso {
    int respuesta;
    Foto foto;
    std::vector<uint64_t> bits;
    bool fiables;
  };
  for (int mediasHoras : {0, 1}) {
    SCOPED_TRACE(mediasHoras ? "half hours" : "whole hours");
    std::vector<Paso> pasos[2];
    for (bool celdas : {false, true}) {
      Nueva(EscuelaCruzada, mediasHoras);
      Organizar();
      prueba::CeldasAnillos(celdas);
      TBusquedaQuieta quieta;
      ASSERT_TRUE(prueba::SitiosColocacionFiables());
      std::vector<int32_t> reales;
      for (int32_t s = 0; s <= UltimaSesion; ++s)
        if (Sesiones[s].Linea >= 0) reales.push_back(s);
      ASSERT_GT(reales.size(), 8u);
      const int32_t huecos = PosicionesEnUso();
      std::mt19937 azar(12345);
      auto sacar = [&azar](uint32_t n) { return static_cast<uint32_t>(azar() % n); };
      auto otro = [&](int32_t x) {
        for (;;) {
          const int32_t y = reales[sacar(static_cast<uint32_t>(reales.size()))];
          if (!MismaConexion(x, y)) return y;
        }
      };
      for (int i = 0; i < 200; ++i) {
        const int32_t x = reales[sacar(static_cast<uint32_t>(reales.size()))];
        TSesion& m = Sesiones[x];
        const int32_t g = GrupoSesion(&m);
        const int32_t t = static_cast<int32_t>(sacar(static_cast<uint32_t>(huecos)));
        int respuesta = 0;
        switch (i == 199 ? 9u : sacar(9)) {
          case 0: case 1: case 2: case 3: case 4:
            respuesta = m.Posicion < 0 ? PonerSesion(x, t) : QuitarSesion(x);
            break;
          case 5:
            respuesta = QuitarSesion(x);
            break;
          case 6:  // flags the removal clears
            m.Flags = 1;
            break;
          case 7:
            if (m.Posicion >= 0) ReentrarCeldas(x);
            break;
          case 8:  // a cell that is not where its place says, now and then
            if (i % 7 == 0 && g >= 0) {
              if (m.Posicion >= 0)
                OcupacionGrupo(g)[m.Posicion] = otro(x);
              else if (t + 1 < huecos)
                OcupacionGrupo(g)[t + 1] = m.Siguiente;  // a member of its own ring
            }
            break;
          case 9:  // the last step: a teacher changed while placed
            if (m.Posicion < 0) PonerSesion(x, 0);
            m.Prof = (ProfesorSesion(&m) + 1) % 5;
            respuesta = QuitarSesion(x);
            break;
        }
        Paso p{respuesta, Foto::Tomar(), {}, prueba::SitiosColocacionFiables()};
        for (bool prof : {false, true})
          for (int32_t id = 0; id < (prof ? 5 : 8); ++id) {
            uint64_t w[PalabrasSemana] = {};
            if (OcupacionUnida(prof, id, nullptr, w)) p.bits.insert(p.bits.end(), w, w + PalabrasSemana);
          }
        pasos[celdas].push_back(std::move(p));
      }
      prueba::CeldasAnillos(true);
    }
    ASSERT_EQ(pasos[0].size(), pasos[1].size());
    int puestas = 0;
    for (std::size_t i = 0; i < pasos[0].size(); ++i) {
      SCOPED_TRACE(i);
      const Paso &llano = pasos[0][i], &tabla = pasos[1][i];
      ASSERT_EQ(tabla.respuesta, llano.respuesta);
      ASSERT_TRUE(tabla.foto == llano.foto);
      ASSERT_EQ(tabla.bits, llano.bits);
      ASSERT_EQ(tabla.fiables, llano.fiables);
      puestas += i > 0 && llano.respuesta == 1 && !(llano.foto == pasos[0][i - 1].foto) ? 1 : 0;
    }
    EXPECT_GT(puestas, 20);
    EXPECT_TRUE(pasos[1][198].fiables);
  }
}

// A trial of moves reads, as occupancy bits, what the moves themselves
// would leave in the group and teacher grids, and refuses a ring whose
// place was read from the grids rather than entered; putting back a ring
// from another member leaves its cells as ReentrarCeldas does.
TEST_F(Atajos, ATrialOfMovesReadsAsTheMoves) {
  // With two time frames too: every other subject's lessons in the second
  // layer of their group's and teacher's grids.
  for (bool marcos : {false, true}) {
    SCOPED_TRACE(marcos ? "two time frames" : "one time frame");
    Nueva(EscuelaCruzada, 0);
    Organizar();
    if (marcos)
      for (int32_t s = 0; s <= UltimaSesion; ++s)
        if (Sesiones[s].Linea >= 0 && Sesiones[s].Asig % 2 == 1) Sesiones[s].Marco = 1;
    std::vector<int32_t> anillos;
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      if (s == PrimeraSesionConexion(s)) anillos.push_back(s);
    ASSERT_GT(anillos.size(), 8u);
    auto rejillas = [] {
      std::vector<int32_t> v(OcupacionGrupos, OcupacionGrupos + 8 * NumMarcos * PosicionesSemana);
      v.insert(v.end(), OcupacionProfes, OcupacionProfes + 5 * NumMarcos * PosicionesSemana);
      return v;
    };
    // Each group's (0..7) and teacher's (8..12) busy positions, from the grids
    // or from the bits as a trial has them.
    using Ocupacion = std::vector<std::vector<bool>>;
    auto deRejillas = [] {
      Ocupacion o;
      for (bool prof : {false, true})
        for (int32_t id = 0; id < (prof ? 5 : 8); ++id) {
          const int32_t* r = prof ? OcupacionProf(id) : OcupacionGrupo(id);
          std::vector<bool> v(static_cast<std::size_t>(PosicionesEnUso()));
          for (int p = 0; p < PosicionesEnUso(); ++p)
            v[static_cast<std::size_t>(p)] = r[p] >= 0 || r[PosicionesSemana + p] >= 0;
          o.push_back(v);
        }
      return o;
    };
    auto deBits = [](const TEnsayoBits* e) {
      Ocupacion o;
      for (bool prof : {false, true})
        for (int32_t id = 0; id < (prof ? 5 : 8); ++id) {
          uint64_t w[PalabrasSemana];
          EXPECT_TRUE(OcupacionUnida(prof, id, e, w));
          std::vector<bool> v(static_cast<std::size_t>(PosicionesEnUso()));
          for (int p = 0; p < PosicionesEnUso(); ++p) v[static_cast<std::size_t>(p)] = (w[p >> 6] >> (p & 63)) & 1u;
          o.push_back(v);
        }
      return o;
    };
    // Placed before the search: its place is read from the grids.
    const int32_t leido = anillos[3];
    ASSERT_EQ(PonerSesion(leido, Hora(0, 0)), 1);
    TBusquedaQuieta quieta;
    ASSERT_TRUE(prueba::SitiosColocacionFiables());
    const int32_t libre = anillos.back();
    ASSERT_FALSE(MismaConexion(libre, leido));
    for (int32_t a : anillos) {
      // Every member of a connection may lead it: each ring is placed once.
      if (Sesiones[a].Posicion >= 0 || MismaConexion(a, libre)) continue;
      for (int32_t t = 0; t < PosicionesEnUso(); t += 2)
        if (PonerSesion(a, t)) break;
    }
    ASSERT_TRUE(prueba::SitiosColocacionFiables());
    EXPECT_EQ(deBits(nullptr), deRejillas());
    TEnsayoBits ensayo;
    const int32_t soloLeido[] = {leido};
    EXPECT_FALSE(EnsayarOcupacion(soloLeido, 1, libre, Hora(0, 0), &ensayo));

    int ensayados = 0;
    int32_t lista[TamListaConflictos];
    for (int32_t t = 0; t < PosicionesEnUso(); t += 2) {
      SCOPED_TRACE(t);
      const int v = ComprobarAnillo(libre, t, 0, 0, 0, 0, lista);
      if (v < 1 || v > 10) continue;
      const auto antes = rejillas();
      // A trial of the moves, whole and limited to the first ring's groups
      // and teachers: what it reads, with the rings' cells kept as masks and
      // walking every member.
      struct Lectura {
        Ocupacion entera;
        std::vector<uint64_t> topados, topadosSolo;
        std::vector<std::vector<uint64_t>> solo;
        int copias = 0, copiasSolo = 0;
      };
      auto ensayar = [&](bool celdas, Lectura* l) {
        prueba::CeldasAnillos(celdas);
        struct Restaurar {
          ~Restaurar() { prueba::CeldasAnillos(true); }
        } restaurar;
        if (!EnsayarOcupacion(lista, v, libre, t, &ensayo)) return false;
        EXPECT_EQ(rejillas(), antes);
        l->entera = deBits(&ensayo);
        l->copias = ensayo.n;
        // Where the first listed ring meets a lesson once the moves are made.
        uint64_t topados[PalabrasSemana];
        EXPECT_TRUE(ArranquesTopados(lista[0], &ensayo, topados));
        l->topados.assign(topados, topados + PalabrasSemana);
        // A trial that follows only the first ring's groups and teachers
        // reads the same starts for it, and each of them as the whole trial
        // does.
        TSoloEnsayo solo;
        int32_t x = lista[0];
        do {
          const TSesion* m = &Sesiones[x];
          if (m->Linea >= 0)
            for (const auto& [prof, id] : {std::pair{false, GrupoSesion(m)}, std::pair{true, ProfesorSesion(m)}})
              if (id >= 0 && solo.n < TSoloEnsayo::Capacidad) {
                solo.prof[solo.n] = prof;
                solo.id[solo.n++] = id;
              }
          x = m->Siguiente;
        } while (x != lista[0]);
        EXPECT_GT(solo.n, 0);
        std::vector<std::vector<uint64_t>> completa;
        for (int i = 0; i < solo.n; ++i) {
          uint64_t w[PalabrasSemana];
          EXPECT_TRUE(OcupacionUnida(solo.prof[i], solo.id[i], &ensayo, w));
          completa.emplace_back(w, w + PalabrasSemana);
        }
        TEnsayoBits limitado;
        EXPECT_TRUE(EnsayarOcupacion(lista, v, libre, t, &limitado, &solo));
        EXPECT_LE(limitado.n, ensayo.n);
        l->copiasSolo = limitado.n;
        uint64_t topadosSolo[PalabrasSemana];
        EXPECT_TRUE(ArranquesTopados(lista[0], &limitado, topadosSolo));
        l->topadosSolo.assign(topadosSolo, topadosSolo + PalabrasSemana);
        EXPECT_EQ(l->topadosSolo, l->topados);
        for (int i = 0; i < solo.n; ++i) {
          uint64_t w[PalabrasSemana];
          EXPECT_TRUE(OcupacionUnida(solo.prof[i], solo.id[i], &limitado, w));
          l->solo.emplace_back(w, w + PalabrasSemana);
          EXPECT_EQ(l->solo.back(), completa[static_cast<std::size_t>(i)]) << i;
        }
        return true;
      };
      Lectura porMiembros, conMascaras;
      const bool ensayado = ensayar(false, &porMiembros);
      ASSERT_EQ(ensayar(true, &conMascaras), ensayado);
      if (!ensayado) continue;
      ++ensayados;
      EXPECT_EQ(conMascaras.entera, porMiembros.entera);
      EXPECT_EQ(conMascaras.topados, porMiembros.topados);
      EXPECT_EQ(conMascaras.solo, porMiembros.solo);
      EXPECT_EQ(conMascaras.copias, porMiembros.copias);
      EXPECT_EQ(conMascaras.copiasSolo, porMiembros.copiasSolo);
      const Ocupacion& esperada = conMascaras.entera;
      const std::vector<uint64_t>& topados = conMascaras.topados;
      // Each lifted ring's cells as its putting back from the listed member
      // leaves them.
      for (int k = 0; k < v; ++k) ReentrarCeldas(lista[k]);
      const auto reentrado = rejillas();
      int32_t inicios[10];
      for (int k = 0; k < v; ++k) inicios[k] = Sesiones[lista[k]].Posicion;
      for (int k = 0; k < v; ++k) QuitarSesion(lista[k]);
      ASSERT_EQ(PonerSesion(libre, t), 1);
      EXPECT_EQ(deRejillas(), esperada);
      EXPECT_EQ(deBits(nullptr), esperada);
      for (int32_t p = 0; p < PosicionesEnUso(); ++p)
        EXPECT_EQ((topados[p >> 6] >> (p & 63) & 1u) != 0, AnilloTopaOcupada(lista[0], p)) << p;
      QuitarSesion(libre);
      for (int k = 0; k < v; ++k) ASSERT_EQ(PonerSesion(lista[k], inicios[k]), 1);
      EXPECT_EQ(rejillas(), reentrado);
      EXPECT_EQ(deBits(nullptr), deRejillas());
    }
    EXPECT_GT(ensayados, 0);
    EXPECT_TRUE(prueba::SitiosColocacionFiables());
  }
}

// A trial of putting a ring in, nothing lifted, at every start: it stands
// exactly where the ring can be put, and reads as the grids the placement
// leaves; refused (also where some of its cells were free and checked
// before a busy one), it reads as the grids now, and the next trial is not
// misled by what the refused one had begun.
TEST_F(Atajos, ATrialRefusedOrNotReadsAsThePlacement) {
  // With two time frames too: every other subject's lessons in the second
  // layer, where a lesson of the first does not stop them.
  for (bool marcos : {false, true}) {
    SCOPED_TRACE(marcos ? "two time frames" : "one time frame");
    Nueva(EscuelaCruzada, 0);
    Organizar();
    if (marcos)
      for (int32_t s = 0; s <= UltimaSesion; ++s)
        if (Sesiones[s].Linea >= 0 && Sesiones[s].Asig % 2 == 1) Sesiones[s].Marco = 1;
    TBusquedaQuieta quieta;
    ASSERT_GT(PonerAlgunos(3, false, 0), 4);
    ASSERT_TRUE(prueba::SitiosColocacionFiables());
    // Each group's (0..7) and teacher's (8..12) busy positions as the bits
    // read them, with or without a trial.
    auto leer = [](const TEnsayoBits* e) {
      std::vector<uint64_t> v;
      for (bool prof : {false, true})
        for (int32_t id = 0; id < (prof ? 5 : 8); ++id) {
          uint64_t w[PalabrasSemana];
          EXPECT_TRUE(OcupacionUnida(prof, id, e, w));
          v.insert(v.end(), w, w + PalabrasSemana);
        }
      return v;
    };
    std::vector<int32_t> libres;
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      if (s == PrimeraSesionConexion(s) && Sesiones[s].Posicion < 0 && Sesiones[s].Siguiente != s)
        libres.push_back(s);
    ASSERT_GT(libres.size(), 2u);
    int aceptados = 0, rechazados = 0, aMedias = 0;
    const int32_t ninguno[1] = {-1};
    for (int32_t libre : libres)
      for (int32_t t = 0; t < PosicionesEnUso(); ++t) {
        SCOPED_TRACE(testing::Message() << libre << " at " << t);
        const std::vector<uint64_t> ahora = leer(nullptr);
        TEnsayoBits ensayo;
        const bool cabe = EnsayarOcupacion(ninguno, 0, libre, t, &ensayo);
        const std::vector<uint64_t> ensayado = leer(&ensayo);
        // Some group or teacher of the ring free at t while the ring is refused.
        bool alguno = false;
        int32_t x = libre;
        do {
          const TSesion& m = Sesiones[x];
          for (int32_t* r : {OcupacionGrupo(GrupoSesion(&m)), OcupacionProf(ProfesorSesion(&m))})
            alguno = alguno || r[t] == VACIO;
          x = m.Siguiente;
        } while (x != libre);
        const int puesta = PonerSesion(libre, t);
        ASSERT_EQ(puesta == 1, cabe);
        if (cabe) {
          ++aceptados;
          EXPECT_EQ(ensayado, leer(nullptr));
          QuitarSesion(libre);
        } else {
          ++rechazados;
          aMedias += alguno ? 1 : 0;
          EXPECT_EQ(ensayado, ahora);
        }
        ASSERT_EQ(leer(nullptr), ahora);
      }
    EXPECT_GT(aceptados, 0);
    EXPECT_GT(rechazados, 0);
    EXPECT_GT(aMedias, 0);
    EXPECT_TRUE(prueba::SitiosColocacionFiables());
  }
}

}  // namespace

}  // namespace prueba_atajos
