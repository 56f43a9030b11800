#include "tests/generator/Fixture.h"
#include "tests/Puesto.h"

#include <functional>
#include <string>
#include <vector>

// Its own names, apart from the other tests compiled beside it.
namespace prueba_modos {

using namespace gentest;

namespace {

TEST_F(Generador, PlaceAllPlacesTheSmallSchoolWithoutClashes) {
  EscuelaPequena();
  ConfGenerar.Potencia = 3;
  const int32_t antes = RunsTerminados;
  ASSERT_EQ(GenerarSinVentana("PonerTodas", 7), 1);
  EXPECT_EQ(RunsTerminados, antes + 1);
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  EXPECT_EQ(SesionesSinColocar(), 0);
  EXPECT_GT(UltimaSesion, 40);
  EXPECT_EQ(host_.finales, 1);
  EXPECT_EQ(host_.ultimo.SinColocar, 0);
  EXPECT_EQ(SolucionCargada, 1);
}

// A place-all started on a changed solution asks whether to save it, in
// Spanish that agrees; Cancelar starts nothing.
TEST_F(Generador, PlaceAllOnAChangedSolutionAsksToSaveIt) {
  EscuelaPequena();
  ASSERT_EQ(GenerarSinVentana("PonerTodas", 7), 1);
  const std::vector<int32_t> antes = [] {
    std::vector<int32_t> v;
    for (int32_t s = 0; s <= UltimaSesion; ++s) v.push_back(Sesiones[s].Posicion);
    return v;
  }();
  SolucionModificada = 1;
  ui_.mensajes.clear();
  ui_.Responder(plat::IDCANCEL);
  EmpezarPonerTodas();
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_EQ(ui_.mensajes[0].texto, "Solución actual ha sido modificada. ¿Salvar?");
  for (int32_t s = 0; s <= UltimaSesion; ++s) EXPECT_EQ(Sesiones[s].Posicion, antes[s]) << s;
  SolucionModificada = 0;
}

TEST_F(Generador, SameSeedSameTimetable) {
  EscuelaPequena();
  ASSERT_EQ(GenerarSinVentana("PonerTodas", 11), 1);
  std::vector<int32_t> primera;
  for (int32_t s = 0; s <= UltimaSesion; ++s) primera.push_back(Sesiones[s].Posicion);
  ASSERT_EQ(GenerarSinVentana("PonerTodas", 11), 1);
  for (int32_t s = 0; s <= UltimaSesion; ++s) EXPECT_EQ(Sesiones[s].Posicion, primera[s]) << s;
}

// A host that keeps no progress is given none, and the run places every
// session where a host that keeps it sees them placed.
TEST_F(Generador, AHostWithoutProgressGetsTheSameTimetable) {
  EscuelaPequena();
  ASSERT_EQ(GenerarSinVentana("PonerTodas", 11), 1);
  ASSERT_GT(host_.progresos, 0);
  std::vector<int32_t> conProgreso;
  for (int32_t s = 0; s <= UltimaSesion; ++s) conProgreso.push_back(Sesiones[s].Posicion);
  TAnfitrionSinPantalla callado;
  callado.conProgreso = false;
  InstalarAnfitrion(&callado);
  ASSERT_EQ(GenerarSinVentana("PonerTodas", 11), 1);
  InstalarAnfitrion(&host_);
  EXPECT_EQ(callado.progresos, 0);
  EXPECT_EQ(callado.finales, 1);
  ASSERT_EQ(static_cast<std::size_t>(UltimaSesion + 1), conProgreso.size());
  for (int32_t s = 0; s <= UltimaSesion; ++s) EXPECT_EQ(Sesiones[s].Posicion, conProgreso[s]) << s;
}

// Every mode after a place-all run; the timetable stays free of clashes.
TEST_F(Generador, EveryModeKeepsTheTimetableFreeOfClashes) {
  EscuelaPequena();
  ASSERT_EQ(GenerarSinVentana("PonerTodas", 3), 1);
  const int32_t ultima = UltimaSesion;
  const struct {
    const char* modo;
    std::function<void()> preparar;
    std::function<void()> comprobar;
  } casos[] = {
      {"PonerNoColocadas", [] { QuitarSesion(5); QuitarSesion(20); },
       [] { EXPECT_EQ(SesionesSinColocar(), 0); }},
      {"PonerAsigMarcadas",
       [] {
         LineasAsig[0].Marca = 1;
         for (int32_t s = 0; s <= UltimaSesion; ++s)
           if (Sesiones[s].Linea == 0) QuitarSesion(s);
       },
       [] {
         for (int32_t s = 0; s <= UltimaSesion; ++s) {
           if (Sesiones[s].Linea == 0) {
             EXPECT_GE(Sesiones[s].Posicion, 0);
           }
         }
         LineasAsig[0].Marca = 0;
       }},
      {"PonerDesplazadas",
       [] {
         QuitarSesion(7);
         SesionesDesplazadas[0] = PrimeraSesionConexion(7);
       },
       [] {
         EXPECT_GE(Sesiones[7].Posicion, 0);
         SesionesDesplazadas[0] = -1;
       }},
      {"MoverNoCondic", [] {}, [] {}},
      {"MoverMarcadas",
       [] {
         for (int32_t s : {3, 9, 15}) Sesiones[s].Flags |= SES_MARCADA;
       },
       [] {}},
      {"PonerEditada",
       [] {
         const int32_t linea = Sesiones[12].Linea;
         for (int32_t s = 0; s <= UltimaSesion; ++s)
           if (Sesiones[s].Linea == linea && s != 12) {
             QuitarSesion(s);
             break;
           }
         SesionEditadaPoner = 12;
       },
       [] { EXPECT_EQ(SesionesSinColocar(), 0); }},
      {"MoverEditada", [] { SesionEditadaMover = 4; }, [] { EXPECT_GE(Sesiones[4].Posicion, 0); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.modo);
    c.preparar();
    SolucionModificada = 0;
    GenerarSinVentana(c.modo, 5);
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    EXPECT_EQ(UltimaSesion, ultima);  // rebuilt alike before every mode
    c.comprobar();
  }
}

// After a hand change the run works on the sessions the change was made
// on: the lesson listed is the one placed (a rebuild would give its number
// to another lesson of its line and leave the displaced one unplaced), and
// the change's undo step survives the run.
TEST_F(Generador, PonerDesplazadasPlacesTheListedLessonAndKeepsTheUndoHistory) {
  EscuelaPequena();
  ASSERT_EQ(GenerarSinVentana("PonerTodas", 3), 1);
  const int32_t q = SesionDe(0, 0);  // the first of MAT G1's four lessons
  const int32_t antes = Sesiones[q].Posicion;
  ASSERT_GE(antes, 0);
  QuitarSesion(q);
  SesionesDesplazadas[0] = q;
  HistoriaDeshacer->Pasos[0] = {1, 1, q, -1, -1, antes};
  HistoriaDeshacer->SiguientePaso = 2;
  HistoriaDeshacer->Posicion = 1;
  const std::vector<THistoriaDeshacer> historia(HistoriaDeshacer, HistoriaDeshacer + 1);
  SolucionModificada = 0;
  ASSERT_EQ(GenerarSinVentana("PonerDesplazadas", 5), 1);
  EXPECT_GE(Sesiones[q].Posicion, 0);
  EXPECT_EQ(SesionesSinColocar(), 0);
  EXPECT_EQ(std::memcmp(&historia[0], HistoriaDeshacer, sizeof(THistoriaDeshacer)), 0);
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
}

// A hand change that lists no lesson to place again: the run ends at once
// as a finished run, placing nothing.
TEST_F(Generador, PonerDesplazadasWithNothingListedEndsTheRun) {
  EscuelaPequena();
  ASSERT_EQ(GenerarSinVentana("PonerTodas", 3), 1);
  for (int32_t& d : SesionesDesplazadas) d = -1;
  const int32_t runs = RunsTerminados, finales = host_.finales, sin = SesionesSinColocar();
  EXPECT_EQ(GenerarSinVentana("PonerDesplazadas", 5), 1);
  EXPECT_EQ(RunsTerminados, runs + 1);
  EXPECT_EQ(host_.finales, finales + 1);
  EXPECT_EQ(SesionesSinColocar(), sin);
}

// The ring the hand change placed stays where the user put it while the
// run places the displaced one, which may then find no place; it is not
// left fixed. Not held, the search moves it away.
TEST_F(Generador, PonerDesplazadasLeavesTheRingPlacedByHandWhereItStands) {
  EscuelaMinima();
  ConfGenerar.Potencia = 3;
  for (const bool sujeto : {true, false}) {
    SCOPED_TRACE(sujeto ? "held" : "not held");
    // LEN G2 P1 may only stand at Monday's first hour, where the user put
    // MAT G1 P1 and displaced it.
    const auto [mat, len] = MatEnLaUnicaHoraDeLen();
    ASSERT_EQ(Sesiones[mat].Posicion, Hora(0, 0));
    for (int32_t& d : SesionesDesplazadas) d = -1;
    SesionesDesplazadas[0] = len;
    AnillosPuestosAMano.clear();
    if (sujeto) AnillosPuestosAMano.push_back(mat);
    GenerarSinVentana("PonerDesplazadas", 5);
    AnillosPuestosAMano.clear();
    if (sujeto) {
      EXPECT_EQ(Sesiones[mat].Posicion, Hora(0, 0));
      EXPECT_EQ(Sesiones[len].Posicion, -1);
    } else {
      EXPECT_EQ(Sesiones[len].Posicion, Hora(0, 0));
      EXPECT_GE(Sesiones[mat].Posicion, 0);
      EXPECT_NE(Sesiones[mat].Posicion, Hora(0, 0));
    }
    EXPECT_EQ(Sesiones[mat].Flags & SES_FIJA, 0);
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  }
}

TEST_F(Generador, RegenerationKeepsEveryPlacement) {
  EscuelaPequena();
  ASSERT_EQ(GenerarSinVentana("PonerTodas", 3), 1);
  Sesiones[10].Flags |= SES_MARCADA;
  const Foto antes = Foto::Tomar();
  std::vector<int32_t> perdidas{-1};
  {
    const TPuesto regenerar(SesionesQuitadasRegenerar, [&](const std::vector<int32_t>& p) { perdidas = p; });
    ASSERT_EQ(Regenerar(), 1);
  }
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    EXPECT_EQ(Sesiones[s].Posicion, antes.sesiones[s].Posicion) << s;
    EXPECT_EQ(Sesiones[s].Flags, antes.sesiones[s].Flags) << s;
  }
  EXPECT_EQ(perdidas, std::vector<int32_t>{-1});  // nothing lost, nothing said
  EXPECT_EQ(ComprobarSinChoques(), 0);
}

TEST_F(Generador, RegenerationReportsLessonsThatNoLongerFit) {
  EscuelaMinima();
  Organizar();
  SolucionCargada = 1;
  ASSERT_EQ(PonerSesion(SesionDe(0, 0), Hora(2, 0)), 1);  // MAT G1 P1
  ASSERT_EQ(PonerSesion(SesionDe(1), Hora(0, 0)), 1);     // LEN G2 P1
  ASSERT_EQ(PonerSesion(SesionDe(2), Hora(0, 0)), 1);     // HIS G1 P2, two hours
  // HIS is now taught by P1, who teaches LEN at its first hour.
  plat::CopiarCampo(LineasAsig[2].Prof, "P1");
  std::vector<int32_t> perdidas;
  {
    const TPuesto regenerar(SesionesQuitadasRegenerar, [&](const std::vector<int32_t>& p) { perdidas = p; });
    ASSERT_EQ(Regenerar(), 1);
  }
  EXPECT_EQ(ComprobarSinChoques(), 0);
  EXPECT_EQ(Sesiones[SesionDe(0, 0)].Posicion, Hora(2, 0));  // untouched
  const bool len = Sesiones[SesionDe(1)].Posicion == Hora(0, 0);
  const bool his = Sesiones[SesionDe(2)].Posicion == Hora(0, 0);
  EXPECT_NE(len, his);  // one of the two rings had to go
  ASSERT_FALSE(perdidas.empty());
  for (int32_t x : perdidas) EXPECT_EQ(Sesiones[x].Linea, len ? 2 : 1);
  ASSERT_FALSE(ui_.mensajes.empty());
  EXPECT_NE(ui_.mensajes.back().texto.find("Se han quitado algunas sesiones"), std::string::npos);
}

// A host whose message pump presses a button at its n-th call.
class HostBoton : public TAnfitrionSinPantalla {
 public:
  std::function<void()> boton;
  int en = 1;
  void ProcesarMensajes(int64_t m) override {
    TAnfitrionSinPantalla::ProcesarMensajes(m);
    if (--en == 0 && boton) boton();
  }
};

// Pumps asked in a row of the headless host count and read its clock as
// the same pumps asked one by one: the same pumps made, the run skipped at
// the same one, whichever pump of the clock's round the row starts at.
TEST_F(Generador, PumpsInARowAreThoseOfPumpsOneByOne) {
  const struct {
    int antes, veces;  // pumps before the limit is set, then pumps asked
    bool limite;
  } casos[] = {{0, 0, true},   {0, 1, true},   {0, 40, true},  {5, 40, true},  {15, 40, true},
               {16, 40, true}, {17, 3, true},  {17, 40, true}, {3, 40, false}, {0, 100, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.antes << " then " << c.veces);
    int hechos[2] = {};
    int64_t bombeos[2] = {};
    int estado[2] = {};
    for (int seguidos = 0; seguidos < 2; ++seguidos) {
      EstadoGenerar = GEN_EN_MARCHA;
      TAnfitrionSinPantalla h;
      h.RelojSesion(true);
      for (int i = 0; i < c.antes; ++i) h.ProcesarMensajes(0);
      ASSERT_EQ(EstadoGenerar, GEN_EN_MARCHA);
      if (c.limite) h.limiteSesionSegundos = 1e-12;
      if (seguidos) {
        hechos[1] = h.ProcesarMensajesSeguidos(0, c.veces);
      } else {
        for (; hechos[0] < c.veces && EstadoGenerar == GEN_EN_MARCHA; ++hechos[0]) h.ProcesarMensajes(0);
      }
      bombeos[seguidos] = h.bombeos;
      estado[seguidos] = EstadoGenerar;
    }
    EXPECT_EQ(hechos[1], hechos[0]);
    EXPECT_EQ(bombeos[1], bombeos[0]);
    EXPECT_EQ(estado[1], estado[0]);
    if (c.limite && c.veces > 16) {
      EXPECT_EQ(estado[0], GEN_SALTAR);
    }
  }
  EstadoGenerar = GEN_EN_MARCHA;
}

TEST_F(Generador, StopLeavesTheRunStoppedUntilGenerarIsPressed) {
  EscuelaPequena();
  HostBoton host;
  host.boton = PararClick;
  host.en = 3;
  InstalarAnfitrion(&host);
  EXPECT_EQ(GenerarSinVentana("PonerTodas", 3), 0);
  EXPECT_EQ(EstadoGenerar, GEN_PARADA);
  EXPECT_EQ(ConfGenerar.ParadaUsuario, 1);
  EXPECT_EQ(ComprobarSinChoques(), 0);
  EXPECT_GT(SesionesSinColocar(), 0);
  // Pressing Generar resumes and ends the run.
  const int32_t antes = RunsTerminados;
  GenerarClick();
  EXPECT_EQ(RunsTerminados, antes + 1);
  EXPECT_EQ(ComprobarSinChoques(), 0);
}

// Parar while a session is placed stops the run: the session was not given
// up, so it is not reported as one that cannot go (nor tried again by the
// timer).
TEST_F(Generador, StopIsNotReportedAsASessionThatCannotGo) {
  const struct {
    const char* nombre;
    bool editada;  // else a place-all run
  } casos[] = {{"place-all run", false}, {"edited session moved", true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    EscuelaPequena();
    int32_t s = -1;
    if (c.editada) {
      ASSERT_EQ(GenerarSinVentana("PonerTodas", 3), 1);
      for (int32_t x = UltimaSesion; x >= 0 && s < 0; --x)
        if (Sesiones[x].Posicion >= 0 && !(Sesiones[x].Flags & SES_FIJA)) s = x;
      ASSERT_GE(s, 0);
    }
    HostBoton host;
    host.boton = PararClick;
    host.en = 1;
    InstalarAnfitrion(&host);
    UltimoMensajeGenerar.clear();
    if (c.editada) {
      EntrarGenerar("MoverEditada");
      MoverEditada(s);
      EXPECT_GE(Sesiones[s].Posicion, 0);
    } else {
      EXPECT_EQ(GenerarSinVentana("PonerTodas", 3), 0);
      s = host.ultimo.Actual - 1;
    }
    EXPECT_GT(host.bombeos, 0);
    EXPECT_EQ(EstadoGenerar, GEN_PARADA);
    EXPECT_EQ(ConfGenerar.ParadaUsuario, 1);
    EXPECT_TRUE(host.mensajes.empty()) << host.mensajes.front();
    EXPECT_EQ(UltimoMensajeGenerar, "");
    EXPECT_EQ(ComprobarSinChoques(), 0);
    InstalarAnfitrion(&host_);
  }
}

// Parar while the search still looks for a place for a session: Generar
// then takes that session first, instead of passing over it as over one
// that could not be placed.
TEST_F(Generador, GenerarTriesAgainTheSessionStopped) {
  struct HostPrimera : HostBoton {
    bool mirar = false;
    int32_t primera = -1;  // the first session shown once `mirar` is set
    void MostrarProgreso(const TProgreso& p) override {
      HostBoton::MostrarProgreso(p);
      if (mirar && primera < 0) primera = p.Actual - 1;
    }
  } host;
  host.boton = PararClick;
  InstalarAnfitrion(&host);
  // The first pump at which Parar leaves the session searched unplaced.
  int32_t parada = -1;
  for (int k = 1; k < 500 && parada < 0; ++k) {
    EscuelaPequena();
    host.en = k;
    if (GenerarSinVentana("PonerTodas", 3) != 0 || EstadoGenerar != GEN_PARADA) continue;
    if (Sesiones[host.ultimo.Actual - 1].Posicion < 0) parada = host.ultimo.Actual - 1;
  }
  ASSERT_GE(parada, 0);
  EXPECT_TRUE(host.mensajes.empty()) << host.mensajes.front();
  host.mirar = true;
  GenerarClick();
  EXPECT_EQ(host.primera, parada) << "Generar passed over the session stopped";
  EXPECT_EQ(ComprobarSinChoques(), 0);
  InstalarAnfitrion(&host_);
}

// Saltar, or the time limit, during a session's search leaves that session
// and the run goes on at once: no "cannot place" stop that the window's
// timer would resume only after its pause.
TEST_F(Generador, SkipAndTimeLimitLeaveSessionsAndGoOn) {
  const struct {
    const char* nombre;
    bool limite;  // else Saltar at the first pump
  } casos[] = {{"Saltar", false}, {"time limit", true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    EscuelaPequena();
    HostBoton host;
    if (c.limite) {
      host.limiteSesionSegundos = 1e-12;  // every session past its time at the first pump
    } else {
      host.boton = SaltarClick;
      host.en = 1;
    }
    InstalarAnfitrion(&host);
    const int32_t runs = RunsTerminados;
    EXPECT_EQ(GenerarSinVentana("PonerTodas", 3), 1);
    EXPECT_GT(host.bombeos, 0);
    EXPECT_EQ(RunsTerminados, runs + 1);
    for (const std::string& m : host.mensajes) EXPECT_EQ(m.find("NO PUEDO"), std::string::npos) << m;
    EXPECT_EQ(ComprobarSinChoques(), 0);
    InstalarAnfitrion(&host_);
  }
}

TEST_F(Generador, ReviewRunsOnlyWhenFewAreUnplaced) {
  EscuelaPequena();
  Organizar();
  SesionGenerar = UltimaSesion;
  Repasar();  // everything unplaced: no review
  EXPECT_EQ(host_.progresos, 0);
  EXPECT_EQ(ConfGenerar.Repaso, 0);
  ASSERT_EQ(GenerarSinVentana("PonerTodas", 3), 1);
  host_.progresos = 0;
  ConfGenerar.Potencia = 4;
  Repasar();
  // Nothing to place in the first pass; the second moves the sessions that
  // break a condition, under its own title.
  EXPECT_GT(host_.progresos, 0);
  EXPECT_NE(host_.ultimo.Titulo.find("R E P A S A N D O   2"), std::string::npos);
  EXPECT_EQ(ConfGenerar.Repaso, 0);
  EXPECT_EQ(ConfGenerar.Potencia, 4);
  EXPECT_EQ(ModoGenerar, "PonerTodas");
  EXPECT_EQ(ComprobarSinChoques(), 0);
}

TEST_F(Generador, EditedSessionModesExplainWhatIsMissing) {
  EscuelaMinima();
  Organizar();
  PonerEditada(-1);
  ASSERT_FALSE(ui_.mensajes.empty());
  EXPECT_EQ(ui_.mensajes.back().texto, plat::Win1252AUtf8(plat::Utf8AWin1252("No hay sesión editada")));
  EXPECT_EQ(EstadoGenerar, GEN_PARADA);
  EXPECT_EQ(ConfGenerar.ParadaUsuario, 1);
  MoverEditada(SesionDe(3));
  EXPECT_EQ(ui_.mensajes.back().texto,
            plat::Win1252AUtf8(plat::Utf8AWin1252("La sesión editada no está colocada")));
  for (int k = 0; k < 2; ++k) ASSERT_EQ(PonerSesion(SesionDe(0, k), Hora(k, 0)), 1);
  PonerEditada(SesionDe(0, 0));
  EXPECT_EQ(ui_.mensajes.back().texto,
            plat::Win1252AUtf8(plat::Utf8AWin1252("La sesión editada ya está colocada")));
}

TEST_F(Generador, MovingASessionThatFitsNowhereElsePutsItBack) {
  EscuelaDosHoras();
  const int32_t a = SesionDe(0), b = SesionDe(1);
  Sesiones[a].AulaElegida = 1;
  ASSERT_EQ(PonerSesion(a, 0), 1);
  Sesiones[a].Flags = SES_MARCADA;
  ASSERT_EQ(PonerSesion(b, 2), 1);
  Sesiones[b].Flags = SES_FIJA;
  MoverEditada(a);
  EXPECT_EQ(Sesiones[a].Posicion, 0);
  EXPECT_EQ(Sesiones[a].AulaElegida, 1);
  EXPECT_EQ(Sesiones[a].Flags, SES_MARCADA);
  EXPECT_EQ(ConfGenerar.ParadaUsuario, 1);
  EXPECT_NE(UltimoMensajeGenerar.find("NO PUEDO MOVER"), std::string::npos);
  EXPECT_EQ(ComprobarSinChoques(), 0);
}

TEST_F(Generador, ReorganisingNeedsASolutionAndLines) {
  SolucionCargada = 0;
  EXPECT_EQ(Reorganizar(), 0);
  EXPECT_EQ(ui_.mensajes.back().texto,
            plat::Win1252AUtf8(plat::Utf8AWin1252("No hay solución en memoria.")));
  SolucionCargada = 1;
  NumLineas = 0;
  EXPECT_EQ(Reorganizar(), 0);
  EXPECT_EQ(ui_.mensajes.back().texto,
            plat::Win1252AUtf8(plat::Utf8AWin1252("No hay asignaturas para colocar.")));
}

TEST_F(Generador, ClashCheckerFindsWhatPlacingWouldNeverLeave) {
  EscuelaMinima();
  Organizar();
  ASSERT_EQ(PonerSesion(SesionDe(1), Hora(0, 0)), 1);
  EXPECT_EQ(ComprobarSinChoques(), 0);
  // Teacher P1 written twice at one time through the second layer.
  Ocupacion(&Profes[0])[PosicionesSemana + Hora(0, 0)] = SesionDe(0);
  Sesiones[SesionDe(0)].Posicion = Hora(0, 0);
  std::string informe;
  EXPECT_GT(ComprobarSinChoques(&informe), 0);
  EXPECT_FALSE(informe.empty());
}

}  // namespace

namespace {

// Records the description of every session the loops hand on.
class HostProgreso : public TAnfitrionSinPantalla {
 public:
  void MostrarProgreso(const TProgreso& p) override {
    TAnfitrionSinPantalla::MostrarProgreso(p);
    sesiones.push_back(p.Sesion);
  }
  std::vector<std::string> sesiones;
};

TEST_F(Generador, AnEquivalentSessionOfOneThatFailedIsPassedOver) {
  EscuelaMinima();
  std::memset(LineasAsig[0].Marcas, 'x', PosicionesSemana);  // MAT fits nowhere
  HostProgreso host;
  InstalarAnfitrion(&host);
  EXPECT_EQ(GenerarSinVentana("PonerTodas", 3), 1);
  int intentos = 0;
  for (const std::string& s : host.sesiones) intentos += s.rfind("MAT", 0) == 0 ? 1 : 0;
  // The first MAT lesson is tried once: resuming passes over it, and the
  // second, equivalent to it, is never tried.
  EXPECT_EQ(intentos, 1);
  EXPECT_EQ(Sesiones[SesionDe(0, 0)].Posicion, -1);
  EXPECT_EQ(Sesiones[SesionDe(0, 1)].Posicion, -1);
  EXPECT_EQ(ComprobarSinChoques(), 0);
}

TEST_F(Generador, StopDuringTheFirstReviewEndsThatPassOnly) {
  EscuelaPequena();
  ASSERT_EQ(GenerarSinVentana("PonerTodas", 3), 1);
  QuitarSesion(6);
  HostBoton host;
  host.boton = PararClick;
  host.en = 1;
  InstalarAnfitrion(&host);
  Repasar();
  EXPECT_EQ(ConfGenerar.Repaso, 0);
  EXPECT_EQ(ConfGenerar.ParadaUsuario, 0);  // taken by the first pass
  EXPECT_NE(host.ultimo.Titulo.find("R E P A S A N D O   2"), std::string::npos);
  EXPECT_EQ(ComprobarSinChoques(), 0);
}

}  // namespace

}  // namespace prueba_modos
