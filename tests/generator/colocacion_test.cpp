/*
 * Checks ColocarSesion, which places one session of a timetable, on small schools built in memory.
 * A test fills the tables, calls Organizar, then looks up its session with SesionDe and tries to
 * place it. The outcome is read from the return value together with the globals EstadoGenerar and
 * Posicion, since a return of 1 also occurs when nothing was placed. The host put in by SetUp
 * collects the ladder's levels, which shows how far a search went.
 */
#include "tests/generator/Fixture.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_colocacion {

using namespace gentest;

namespace {

// Records the rungs the ladder shows.
class HostNiveles : public TAnfitrionSinPantalla {
 public:
  void MostrarNiveles(const TNivelesRung& n) override { niveles.push_back(n); }
  std::vector<TNivelesRung> niveles;
};

class Colocacion : public Generador {
 protected:
  void SetUp() override {
    Generador::SetUp();
    InstalarAnfitrion(&niveles_);
    ConfGenerar.Colocando = 1;
  }
  HostNiveles niveles_;
};

TEST_F(Colocacion, LadderTriesEveryDepthThenGivesUp) {
  EscuelaMinima();
  Organizar();
  // With all positions of the line marked no depth can succeed, so the ladder has to climb through
  // every one.
  std::memset(LineasAsig[3].Marcas, 'x', PosicionesSemana);
  ConfGenerar.Potencia = 3;
  EXPECT_EQ(ColocarSesion(SesionDe(3), -1), 0);
  EXPECT_EQ(EstadoGenerar, GEN_PARADA);
  ASSERT_EQ(niveles_.niveles.size(), 3u);
  for (int d = 0; d < 3; ++d) EXPECT_EQ(niveles_.niveles[d].Potencia, d + 1);
  // With preferences relaxed from "Si" the three depths run twice.
  niveles_.niveles.clear();
  // The failed call left GEN_PARADA behind; the second run has to begin in the running state
  // again.
  EstadoGenerar = GEN_EN_MARCHA;
  ConfGenerar.PreferenciasDesde = 1;
  EXPECT_EQ(ColocarSesion(SesionDe(3), -1), 0);
  ASSERT_EQ(niveles_.niveles.size(), 6u);
  // Six levels are two rounds of depths 1, 2, 3: the first keeps preferences, the last has dropped
  // them.
  EXPECT_TRUE(niveles_.niveles[0].Preferencias);
  EXPECT_FALSE(niveles_.niveles[5].Preferencias);
}

TEST_F(Colocacion, SessionWithoutTeacherGroupOrClassroomIsSkipped) {
  Asig("MAT");
  Linea("MAT", "", "", {}, "1", "1");
  Organizar();
  EXPECT_EQ(ColocarSesion(SesionDe(0), -1), 1);
  EXPECT_EQ(EstadoGenerar, GEN_SALTAR);
  EXPECT_EQ(Sesiones[SesionDe(0)].Posicion, -1);
}

TEST_F(Colocacion, SaturatedTeacherStopsBeforeAnySearch) {
  EscuelaMinima();
  Organizar();
  // Here the teacher's marks are filled, not the line's, and the call ends before a single level
  // is shown.
  std::memset(Profes[2].Marcas, 'x', PosicionesSemana);
  EXPECT_EQ(ColocarSesion(SesionDe(3), -1), 1);
  EXPECT_EQ(EstadoGenerar, GEN_PARADA);
  EXPECT_TRUE(niveles_.niveles.empty());
}

TEST_F(Colocacion, PlacingStartsTheFlexibleDistributionsAfresh) {
  EscuelaMinima();
  Organizar();
  struct TCaso {
    int32_t colocando;
    bool ceros;
  };
  for (const TCaso& c : {TCaso{1, true}, TCaso{0, false}}) {
    SCOPED_TRACE(c.colocando);
    // Values from 3 upwards are never 0, so a reset counter cannot be mistaken for an untouched
    // one.
    for (int32_t i = 0; i < NumContadoresDistribucion; ++i) ContadoresDistribucion[i] = i + 3;
    ConfGenerar.Colocando = c.colocando;
    EstadoGenerar = GEN_EN_MARCHA;
    const int32_t s = SesionDe(0);
    ColocarSesion(s, c.colocando ? -1 : Sesiones[s].Posicion);
    for (int32_t i = 0; i < NumContadoresDistribucion; ++i)
      EXPECT_EQ(ContadoresDistribucion[i], c.ceros ? 0 : i + 3) << i;
  }
}

class Indeterminado : public Colocacion {
 protected:
  // Without teachers all ten IdProf slots stay NINGUNO, so the row exists but offers nobody to
  // choose.
  void Construir(bool conProfesores) {
    const int32_t mat = Asig("MAT");
    const int32_t g = Grupo("G1");
    plat::CopiarCampo(Grupos[g].G.Nivel, "ESO");
    plat::CopiarCampo(Grupos[g].G.Curso, "1");
    Prof("P1");
    Prof("P2");
    TAsigProf& f = FilasAsigProf[0];
    f.Id = 0;
    f.IdAsig = mat;
    plat::CopiarCampo(f.Nivel, "ESO");
    plat::CopiarCampo(f.Curso, "1");
    for (int j = 0; j < 10; ++j) f.IdProf[j] = NINGUNO;
    if (conProfesores) {
      f.IdProf[0] = 0;
      f.IdProf[1] = 1;
      f.NGr[0] = f.NGr[1] = 1;
    }
    NumAsigProf = 1;
    // The "*" as teacher leaves Prof at INDETERMINADO, and "111" gives the three sessions
    // SesionDe(0, 0) to SesionDe(0, 2).
    Linea("MAT", "G1", "*", {}, "3", "111");
    Organizar();
  }
};

TEST_F(Indeterminado, LessonsOfTheLineGetOneTeacherAndArePlacedTogether) {
  Construir(true);
  const int32_t arriba = SesionDe(0, 2);
  ASSERT_EQ(Sesiones[arriba].Prof, INDETERMINADO);
  EXPECT_EQ(ColocarSesion(arriba, -1), 1);
  // The chain goes on while the next ring down is of the line and above
  // record 0; the run loop comes to record 0 next, with its teacher chosen.
  for (int k = 0; k < 3; ++k) {
    const TSesion& s = Sesiones[SesionDe(0, k)];
    if (k > 0) {
      EXPECT_GE(s.Posicion, 0) << k;
    }
    EXPECT_EQ(s.ProfElegido, 0) << k;
  }
  EXPECT_EQ(SesionDe(0, 0), 0);
  EXPECT_EQ(SesionGenerar, 1);
  // The group counts once for the teacher, although three lessons were given to him.
  EXPECT_EQ(FilasAsigProf[0].GruposTomados[0], 1);
  EXPECT_EQ(ComprobarSinChoques(), 0);
}

TEST_F(Indeterminado, AttemptsEndWhenNoTeacherCanBeFound) {
  Construir(false);
  EXPECT_EQ(ColocarSesion(SesionDe(0, 2), -1), 0);
  EXPECT_EQ(EstadoGenerar, GEN_PARADA);
  EXPECT_EQ(Sesiones[SesionDe(0, 2)].Posicion, -1);
  EXPECT_EQ(niveles_.incidencias.size(), 1u);  // one row for the line
}

TEST_F(Colocacion, RingWalksStepOverWholeRings) {
  EscuelaPequena();
  Organizar();
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    const int32_t abajo = SesionAnteriorConexion(s);
    EXPECT_LT(abajo, s);
    if (abajo >= 0) {
      EXPECT_FALSE(MismaConexion(abajo, s)) << s;
    }
    const int32_t arriba = SesionPosteriorConexion(s);
    EXPECT_GT(arriba, s);
    // At either end the walk may leave the records, so only a result inside them is compared.
    if (arriba <= UltimaSesion) {
      EXPECT_FALSE(MismaConexion(arriba, s)) << s;
    }
  }
  EXPECT_EQ(SesionAnteriorConexion(-5), -5);
  EXPECT_EQ(SesionPosteriorConexion(-5), -5);
}

}  // namespace

}  // namespace prueba_colocacion
