// The search's memoized answers: the same as walking the data, and gone
// once the search ends, so that data changed between runs are seen.

#include "tests/generator/Fixture.h"

#include <algorithm>
#include <optional>

#include "model/Anillo.h"
#include "model/CacheBusqueda.h"
#include "model/Condiciones.h"
#include "model/Memoria.h"
#include "model/Probar.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_cache {

using namespace gentest;

namespace {

struct Respuestas {
  std::vector<int> misma, equivalentes;
  std::vector<int32_t> primera, aulas;
  bool operator==(const Respuestas&) const = default;
};

Respuestas Preguntar() {
  Respuestas r;
  for (int32_t a = 0; a <= UltimaSesion; ++a) {
    r.primera.push_back(PrimeraSesionConexion(a));
    int32_t lista[MaxAulasPosibles];
    AulasPosibles(&Sesiones[a], 0, 2, lista);
    r.aulas.insert(r.aulas.end(), lista, lista + 8);
    for (int32_t b = 0; b <= UltimaSesion; ++b) {
      r.misma.push_back(MismaConexion(a, b));
      r.equivalentes.push_back(ConexionesEquivalentes(a, b) ? 1 : 0);
    }
  }
  return r;
}

// Physical education in any room whose name starts with GIM; an optional
// pair in a connection, so that rings of several members exist.
void EscuelaConGimnasios() {
  for (const char* a : {"MAT", "EF", "REL", "VAL"}) Asig(a);
  for (const char* g : {"G1", "G2"}) Grupo(g);
  for (const char* p : {"P1", "P2", "P3", "P4"}) Prof(p);
  for (const char* a : {"A1", "A2", "GIMA", "OTRA"}) Aula(a);
  Linea("MAT", "G1", "P1", {"A1"}, "2", "11");
  Linea("MAT", "G2", "P1", {"A2"}, "2", "11");
  Linea("EF", "G1", "P2", {"GIM*"}, "2", "11");
  Linea("EF", "G2", "P2", {"GIM*"}, "2", "11");
  Linea("REL", "G1", "P3", {"A1"}, "1", "1", 3, "1");
  Linea("VAL", "G2", "P4", {"A2"}, "1", "1", 3, "1");
}

TEST_F(Generador, MemoizedAnswersEqualTheWalkOfTheData) {
  EscuelaConGimnasios();
  Organizar();
  ASSERT_GT(UltimaSesion, 8);
  const Respuestas fuera = Preguntar();
  EXPECT_FALSE(cache::Activa());
  {
    TBusquedaQuieta quieta;
    EXPECT_TRUE(cache::Activa());
    EXPECT_EQ(Preguntar(), fuera);
    EXPECT_EQ(Preguntar(), fuera);  // now from the tables
    {
      TBusquedaQuieta anidada;
      EXPECT_EQ(Preguntar(), fuera);
    }
    EXPECT_TRUE(cache::Activa());
  }
  EXPECT_FALSE(cache::Activa());
}

// The one-read filter of the slot check never says "none" for a ring that
// has a member of that subject and group; outside a search it declines.
TEST_F(Generador, SubjectGroupFilterNeverHidesAMember) {
  EscuelaConGimnasios();
  Organizar();
  ASSERT_GT(UltimaSesion, 8);
  std::vector<std::pair<int32_t, int32_t>> claves;
  for (int32_t a = 0; a <= UltimaSesion; ++a)
    claves.emplace_back(Sesiones[a].Asig, Sesiones[a].Grupo);
  claves.emplace_back(12345, 3);  // nobody's
  EXPECT_EQ(cache::PuedeTener(0, claves[0].first, claves[0].second), -1);
  TBusquedaQuieta quieta;
  int descartes = 0;
  for (int32_t x = 0; x <= UltimaSesion; ++x) {
    for (const auto& [asig, grupo] : claves) {
      bool tiene = false;
      ::RecorrerAnillo(x, [&](int32_t y) {
        const TSesion& m = Sesiones[y];
        tiene = tiene || (m.Linea >= 0 && m.Asig == asig && m.Grupo == grupo);
        return true;
      });
      const int filtro = cache::PuedeTener(x, asig, grupo);
      ASSERT_NE(filtro, -1) << x;
      if (tiene) {
        EXPECT_EQ(filtro, 1) << x << " " << asig << " " << grupo;
      }
      descartes += filtro == 0 ? 1 : 0;
      cache::TReales reales;
      ASSERT_TRUE(cache::Reales(x, &reales));
      EXPECT_EQ(reales.Tiene(asig, grupo), tiene) << x;
    }
  }
  EXPECT_GT(descartes, 0);  // it does discard
}

// A run keeps the tables from session to session; rebuilding the sessions
// inside it (a place-all run's, or a regeneration before another mode)
// drops them.
TEST_F(Generador, RebuildingTheSessionsDropsTheTables) {
  for (bool regenerar : {false, true}) {
    SCOPED_TRACE(regenerar ? "Regenerar" : "Apilar");
    LiberarMemoria();
    ASSERT_EQ(ReservarMemoria(), 1);
    InicializarSolucion(1);
    EscuelaConGimnasios();
    Organizar();
    SolucionCargada = 1;
    Respuestas antes, dentro;
    {
      TBusquedaQuieta quieta;
      antes = Preguntar();
      // The optional pair becomes two separate lessons.
      LineasAsig[4].NCon = LineasAsig[5].NCon = NINGUNO;
      plat::CopiarCampo(LineasAsig[4].SesiCon, "");
      plat::CopiarCampo(LineasAsig[5].SesiCon, "");
      if (regenerar) {
        ClavesPendientes = 1;
        ASSERT_EQ(AsignaClaves(), 1);
        ASSERT_EQ(Regenerar(), 1);
      } else {
        Organizar();
      }
      dentro = Preguntar();
    }
    EXPECT_NE(dentro, antes);
    EXPECT_EQ(dentro, Preguntar());
  }
}

// The preference test reads decoded weeks inside a search: the same answers
// at every slot, for sessions with marks and codes of their own.
TEST_F(Generador, PreferenceTestsAreTheSameInsideASearch) {
  EscuelaConGimnasios();
  Organizar();
  Profes[1].Marcas[0] = Profes[1].Marcas[13] = 'x';
  Grupos[0].Marcas[25] = 'z';
  plat::CopiarCampo(Profes[2].CodPref, "@p04Az26");
  std::memset(LineasAsig[0].Marcas + 36, 'p', 4);
  std::vector<int> fuera;
  auto preguntar = [] {
    std::vector<int> r;
    for (int8_t prohibiciones : {0, 1})
      for (int flag : {0, 1}) {
        ConfGenerar.Prohibiciones = prohibiciones;
        for (int32_t s = 0; s <= UltimaSesion; ++s)
          for (int32_t slot = 0; slot < NumDias * NumHoras * 2; ++slot)
            r.push_back(ComprobarPreferencias(Sesiones[s], slot, flag));
      }
    return r;
  };
  fuera = preguntar();
  TBusquedaQuieta quieta;
  EXPECT_EQ(preguntar(), fuera);
  EXPECT_EQ(preguntar(), fuera);
}

// Inside a search the preference test keeps, per session, the group,
// teacher and classroom it found every week neutral with: a session given
// another classroom is judged by that one, as outside a search, and a
// line whose code holds items is judged by them.
TEST_F(Generador, PreferenceTestFollowsTheChosenClassroomInsideASearch) {
  EscuelaConGimnasios();
  Organizar();
  ConfGenerar.Prohibiciones = 0;
  Aulas[3].Marcas[Hora(1, 1)] = 'z';  // OTRA
  plat::CopiarCampo(LineasAsig[3].CodPref, "Az26");
  std::vector<int32_t> ef;
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea == 2 || Sesiones[s].Linea == 3) ef.push_back(s);
  ASSERT_FALSE(ef.empty());
  for (int32_t s : ef) ASSERT_EQ(Sesiones[s].Aula, INDETERMINADO);
  auto preguntar = [&](int32_t aula) {
    std::vector<int> r;
    for (int32_t s : ef) {
      Sesiones[s].AulaElegida = aula;
      for (int flag : {0, 1})
        for (int32_t slot = 0; slot < NumDias * NumHoras * 2; ++slot)
          r.push_back(ComprobarPreferencias(Sesiones[s], slot, flag));
    }
    return r;
  };
  const std::vector<int> libre = preguntar(2), marcada = preguntar(3);
  ASSERT_NE(libre, marcada);
  TBusquedaQuieta quieta;
  for (int vuelta = 0; vuelta < 2; ++vuelta) {
    EXPECT_EQ(preguntar(2), libre);
    EXPECT_EQ(preguntar(3), marcada);
  }
}

// The ring check reads the preference test's neutral entities itself: a
// member given another group (one that forbids the slot) between two ring
// checks of a search is refused, as outside a search.
TEST_F(Generador, RingCheckFollowsTheGroupAMemberIsGivenInsideASearch) {
  EscuelaConGimnasios();
  Organizar();
  ConfGenerar.Prohibiciones = 0;
  Grupos[1].Marcas[Hora(1, 1)] = 'z';  // G2
  int32_t mat = -1;
  for (int32_t s = 0; s <= UltimaSesion && mat < 0; ++s)
    if (Sesiones[s].Linea == 0) mat = s;  // MAT G1, its own ring
  ASSERT_GE(mat, 0);
  const int32_t propio = Sesiones[mat].GrupoAsignado;
  int32_t lista[TamListaConflictos];
  for (bool enBusqueda : {false, true}) {
    SCOPED_TRACE(enBusqueda ? "inside a search" : "outside a search");
    std::optional<TBusquedaQuieta> quieta;
    if (enBusqueda) quieta.emplace();
    for (int vez = 0; vez < 2; ++vez) {
      Sesiones[mat].GrupoAsignado = propio;
      EXPECT_EQ(ComprobarAnillo(mat, Hora(1, 1), 0, 0, 0, 0, lista), 0);
      Sesiones[mat].GrupoAsignado = 1;
      EXPECT_EQ(ComprobarAnillo(mat, Hora(1, 1), 0, 0, 0, 0, lista), ANILLO_RECHAZADO);
    }
    Sesiones[mat].GrupoAsignado = propio;
  }
}

// Inside a search the lines of a connection share their candidate grid:
// every session is offered the same starts in the same order as outside
// one, also where two connections' teachers have different marks.
TEST_F(Generador, CandidatesAreTheSameInsideASearch) {
  EscuelaConGimnasios();
  Linea("MAT", "G1", "P3", {"A1"}, "1", "1", 5, "1");
  Linea("MAT", "G2", "P1", {"A2"}, "1", "1", 5, "1");
  Organizar();
  std::memset(Profes[3].Marcas, 'x', 12);  // P4, in connection 3
  std::memset(Profes[0].Marcas + 40, 'p', 8);  // P1, in connection 5 and alone
  auto candidatos = [] {
    std::vector<int32_t> r;
    std::vector<int32_t> c(static_cast<std::size_t>(PosicionesEnUso()) + 1);
    SemillaAleatoria(3);
    for (int32_t s = 0; s <= UltimaSesion; ++s) {
      CandidatosSesion(s, c.data());
      r.insert(r.end(), c.begin(), c.end());
    }
    return r;
  };
  const std::vector<int32_t> fuera = candidatos();
  TBusquedaQuieta quieta;
  EXPECT_EQ(candidatos(), fuera);
  EXPECT_EQ(candidatos(), fuera);
}

int32_t AulaDeEF() {
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea == 2 && Sesiones[s].Posicion >= 0) return Sesiones[s].AulaElegida;
  return -2;
}

TEST_F(Generador, ADataChangeAfterARunIsSeenByTheNextRun) {
  EscuelaConGimnasios();
  ASSERT_EQ(GenerarSinVentana("PonerTodas", 5), 1);
  EXPECT_EQ(AulaDeEF(), 2);  // GIMA
  // The gym is renamed out of the pattern and another room takes its name:
  // the next run must use the new one.
  plat::CopiarCampo(Aulas[2].Abrev, "SALA");
  plat::CopiarCampo(Aulas[3].Abrev, "GIMB");
  ASSERT_EQ(GenerarSinVentana("PonerTodas", 5), 1);
  EXPECT_EQ(AulaDeEF(), 3);
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  // A regeneration that changes the rings: the optional pair becomes two
  // separate lessons, and the equivalences follow.
  LineasAsig[4].NCon = LineasAsig[5].NCon = NINGUNO;
  plat::CopiarCampo(LineasAsig[4].SesiCon, "");
  plat::CopiarCampo(LineasAsig[5].SesiCon, "");
  ASSERT_EQ(GenerarSinVentana("PonerTodas", 5), 1);
  int32_t rel = -1, val = -1;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    if (Sesiones[s].Linea == 4) rel = s;
    if (Sesiones[s].Linea == 5) val = s;
  }
  ASSERT_GE(rel, 0);
  ASSERT_GE(val, 0);
  EXPECT_EQ(MismaConexion(rel, val), 0);
  EXPECT_EQ(SesionesSinColocar(), 0);
  // The physical-education teacher is now prohibited on the first four
  // days: the next run places his lessons on Friday or not at all (one a
  // day per group).
  for (int p = 0; p < 4 * NumHoras * 2; ++p) Profes[1].Marcas[p] = 'z';
  ASSERT_EQ(GenerarSinVentana("PonerTodas", 5), 1);
  int viernes = 0;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    const TSesion& m = Sesiones[s];
    if ((m.Linea != 2 && m.Linea != 3) || m.Posicion < 0) continue;
    EXPECT_GE(m.Posicion, 4 * NumHoras * 2) << s;
    ++viernes;
  }
  EXPECT_GT(viernes, 0);
}

}  // namespace

// What a search counts from the grids (a teacher's daily gaps, how busy each
// classroom is) is counted again after every placement and removal: inside
// a search the answers match a fresh count at each step.
TEST_F(Generador, GridCountsFollowEachPlacementAndRemoval) {
  EscuelaConGimnasios();
  Organizar();
  const int32_t posiciones = NumDias * NumHoras * 2;
  auto contiguidad = [&] {
    std::vector<int> r;
    for (int nivel : {1, 2, 100})
      for (int32_t s = 0; s <= UltimaSesion; ++s)
        for (int32_t slot = 0; slot < posiciones; slot += 3)
          r.push_back(ComprobarContiguidad(Sesiones[s], slot, nivel));
    return r;
  };
  auto usos = [] {
    std::vector<int> r;
    for (int32_t s = 0; s <= UltimaSesion; ++s) {
      if (Sesiones[s].Linea != 2) continue;  // the gym lesson: a room to choose
      PrepararAulasAlternativas(Sesiones[s]);
      for (int32_t a = 0; a < NumAulas; ++a) r.push_back(AulasTrabajo[a].Usos);
    }
    return r;
  };
  // The slot check with a daily maximum of one hour for every teacher: the
  // day's count decides.
  auto maximos = [&] {
    std::vector<int> r;
    for (int32_t t = 0; t < NumProfes; ++t) Profes[t].MaxHDia = 1;
    // Fixed lessons cannot be displaced to make room under the maximum.
    std::vector<uint8_t> flags;
    for (int32_t s = 0; s <= UltimaSesion; ++s) {
      flags.push_back(Sesiones[s].Flags);
      Sesiones[s].Flags |= SES_FIJA;
    }
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      for (int32_t slot = 0; slot < posiciones; slot += 2) {
        int32_t lista[TamListaConflictos];
        std::fill(lista, lista + TamListaConflictos, -1);
        r.push_back(ComprobarHueco(Sesiones[s], slot, lista, 0));
        r.insert(r.end(), lista, lista + 4);
      }
    for (int32_t t = 0; t < NumProfes; ++t) Profes[t].MaxHDia = 0;
    for (int32_t s = 0; s <= UltimaSesion; ++s) Sesiones[s].Flags = flags[static_cast<std::size_t>(s)];
    return r;
  };
  const std::vector<TSesion> copia(Sesiones, Sesiones + UltimaSesion + 1);
  // Placements that fill the teachers' and rooms' weeks step by step.
  const std::vector<std::pair<int32_t, int32_t>> pasos = {{0, 0}, {2, 4}, {6, 10}, {0, -1}, {8, 2}};
  std::vector<std::vector<int>> fuera;
  for (const auto& [s, slot] : pasos) {
    if (slot >= 0) PonerSesion(s, slot);
    else QuitarSesion(s);
    fuera.push_back(contiguidad());
    fuera.push_back(usos());
    fuera.push_back(maximos());
  }
  for (const auto& [s, slot] : pasos) QuitarSesion(s);
  std::copy(copia.begin(), copia.end(), Sesiones);
  // The maximum does refuse slots at some step.
  EXPECT_NE(std::find(fuera[fuera.size() - 1].begin(), fuera[fuera.size() - 1].end(),
                      HUECO_MAXIMO_DIA),
            fuera[fuera.size() - 1].end());
  std::vector<std::vector<int>> dentro;
  {
    TBusquedaQuieta quieta;
    dentro.push_back(contiguidad());  // counted on the empty grids first
    dentro.clear();
    for (const auto& [s, slot] : pasos) {
      if (slot >= 0) PonerSesion(s, slot);
      else QuitarSesion(s);
      dentro.push_back(contiguidad());
      dentro.push_back(usos());
      dentro.push_back(maximos());
    }
  }
  EXPECT_EQ(dentro, fuera);
}

// A search cleans the classroom grids once; a cell spoilt between two
// searches is cleaned by the next one.
TEST_F(Generador, EachSearchNormalizesTheClassroomGridsAgain) {
  EscuelaConGimnasios();
  Organizar();
  int32_t* r = Ocupacion(&Aulas[0]);
  for (int vuelta = 0; vuelta < 2; ++vuelta) {
    r[5] = -7;
    r[3 * PosicionesSemana + 9] = -2;
    TBusquedaQuieta quieta;
    NormalizarAulas();
    EXPECT_EQ(r[5], -1) << vuelta;
    EXPECT_EQ(r[3 * PosicionesSemana + 9], -1) << vuelta;
    NormalizarAulas();  // nothing to do the second time
    EXPECT_EQ(r[5], -1) << vuelta;
  }
}

}  // namespace prueba_cache
