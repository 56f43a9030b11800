// Regeneration after data changes: what a placed solution keeps, what it
// loses and how the loss is told.

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "model/MarcasCambiadas.h"
#include "tests/generator/Fixture.h"


// Its own names, apart from the other tests compiled beside it.
namespace gentest::prueba_regenerar {
namespace {

class Regeneracion : public Generador {
 public:
  void SetUp() override {
    Generador::SetUp();
    VersionArchivo = VersionArchivoActual;
    ReorganizacionAutomatica = 0;
    ventanas_ = 0;
    perdidas_.clear();
    SesionesQuitadasRegenerar = [this](const std::vector<int32_t>& p) {
      ++ventanas_;
      perdidas_ = p;
    };
  }
  void TearDown() override {
    SesionesQuitadasRegenerar = nullptr;
    FuncionNumerar = NumerarSinComprobaciones;
    VersionArchivo = VersionArchivoActual;
    NumDias = 5;
    Generador::TearDown();
  }

  // EscuelaMinima placed: MAT G1 P1 on days 0 and 1 at hour 0, LEN G2 P1 on
  // day 0 hour 1, HIS G1 P2 (two hours) on day 2, ING G2 P3 on day 3.
  void Colocada() {
    EscuelaMinima();
    Organizar();
    SolucionCargada = 1;
    ASSERT_EQ(PonerSesion(SesionDe(0, 0), Hora(0, 0)), 1);
    ASSERT_EQ(PonerSesion(SesionDe(0, 1), Hora(1, 0)), 1);
    ASSERT_EQ(PonerSesion(SesionDe(1), Hora(0, 1)), 1);
    ASSERT_EQ(PonerSesion(SesionDe(2), Hora(2, 0)), 1);
    ASSERT_EQ(PonerSesion(SesionDe(3), Hora(3, 0)), 1);
    ASSERT_EQ(ComprobarSinChoques(), 0);
  }

  // Start slot of each line's k-th session.
  static int32_t PosDe(int32_t linea, int k = 0) { return Sesiones[SesionDe(linea, k)].Posicion; }
  static std::vector<int32_t> Lineas(const std::vector<int32_t>& s) {
    std::vector<int32_t> r;
    for (int32_t x : s) r.push_back(Sesiones[x].Linea);
    return r;
  }
  bool HuboAviso() const {
    for (const auto& m : ui_.mensajes)
      if (m.texto.find("Se han quitado algunas sesiones") != std::string::npos) return true;
    return false;
  }

  int ventanas_ = 0;
  std::vector<int32_t> perdidas_;
};

// Pass 1 matches every ring of an unchanged table exactly, onto itself.
TEST_F(Regeneracion, UnchangedDataMatchesEveryRingExactlyInPassOne) {
  EscuelaPequena();
  Organizar();
  std::vector<TSesion> viejas(Sesiones, Sesiones + UltimaSesion + 1);
  for (TSesion& s : viejas) {
    s.Posicion = 0;  // placed, so that the pass looks at every ring
    s.MarcaRegenera = 0;
  }
  std::vector<int32_t> nuevas;
  std::vector<int> origen;
  for (int32_t i = 0; i <= UltimaSesion;) {
    const int n = viejas[i].Siguiente - i + 1 >= 1 ? viejas[i].Siguiente - i + 1 : 1;
    SCOPED_TRACE(i);
    ASSERT_EQ(BuscarSesionesNuevas(viejas, i, n, 1, nuevas, origen), 15);
    ASSERT_EQ(static_cast<int>(nuevas.size()), n);
    for (int h = 0; h < n; ++h) {
      EXPECT_EQ(nuevas[h], i + h);
      EXPECT_EQ(origen[h], h);
      Sesiones[nuevas[h]].MarcaRegenera = 1;  // taken, as the pass does
    }
    i += n;
  }
}

// The edge cases, one row each: the change made to the data after the
// solution, then what the solution and the report must show.
TEST_F(Regeneracion, EdgeCases) {
  struct Caso {
    const char* nombre;
    std::function<void()> cambiar;
    std::function<void(Regeneracion&)> comprobar;
  };
  const std::vector<Caso> casos = {
      {"unchanged data keeps every slot, says nothing", [] {},
       [](Regeneracion& t) {
         EXPECT_EQ(PosDe(0, 0), Hora(0, 0));
         EXPECT_EQ(PosDe(0, 1), Hora(1, 0));
         EXPECT_EQ(PosDe(1), Hora(0, 1));
         EXPECT_EQ(PosDe(2, 0), Hora(2, 0));
         EXPECT_EQ(PosDe(2, 1), Hora(2, 1));
         EXPECT_EQ(PosDe(3), Hora(3, 0));
         EXPECT_FALSE(t.HuboAviso());
         EXPECT_EQ(t.ventanas_, 0);
       }},
      {"teacher changed to a free one: found in pass 2, keeps its slot",
       [] { plat::CopiarCampo(LineasAsig[3].Prof, "P2"); },
       [](Regeneracion& t) {
         EXPECT_EQ(PosDe(3), Hora(3, 0));
         EXPECT_EQ(Sesiones[SesionDe(3)].Prof, Sesiones[SesionDe(2)].Prof);  // HIS's P2
         EXPECT_FALSE(t.HuboAviso());
         EXPECT_EQ(t.ventanas_, 0);
       }},
      {"teacher changed to a busy one: one of the two rings goes and is listed",
       [] {
         // ING moves to day 0 hour 0, then gets MAT's teacher.
         QuitarSesion(SesionDe(3));
         ASSERT_EQ(PonerSesion(SesionDe(3), Hora(0, 0)), 1);
         plat::CopiarCampo(LineasAsig[3].Prof, "P1");
       },
       [](Regeneracion& t) {
         const bool mat = PosDe(0, 0) == Hora(0, 0), ing = PosDe(3) == Hora(0, 0);
         EXPECT_NE(mat, ing);
         EXPECT_TRUE(t.HuboAviso());
         EXPECT_EQ(Lineas(t.perdidas_), std::vector<int32_t>{mat ? 3 : 0});
       }},
      {"lengths changed: the old sessions match nothing and are listed",
       [] { plat::CopiarCampo(LineasAsig[2].Sesi, "11"); },
       [](Regeneracion& t) {
         EXPECT_EQ(PosDe(2, 0), -1);
         EXPECT_EQ(PosDe(2, 1), -1);
         EXPECT_EQ(Lineas(t.perdidas_), (std::vector<int32_t>{2, 2}));
         EXPECT_EQ(PosDe(0, 0), Hora(0, 0));  // the rest stays
         EXPECT_EQ(PosDe(3), Hora(3, 0));
       }},
      {"two sessions of one line at one slot: the later one goes",
       [] { Sesiones[SesionDe(0, 1)].Posicion = Hora(0, 0); },
       [](Regeneracion& t) {
         EXPECT_EQ(PosDe(0, 0), Hora(0, 0));
         EXPECT_EQ(PosDe(0, 1), -1);
         EXPECT_EQ(t.perdidas_, std::vector<int32_t>{SesionDe(0, 1)});
       }},
      {"a start equal to the week's end is unplaced, not entered",
       [] {
         QuitarSesion(SesionDe(3));
         ASSERT_EQ(PonerSesion(SesionDe(3), Hora(4, 0)), 1);
         NumDias = 4;  // day 4 is gone: its first slot is the week's end
       },
       [](Regeneracion& t) {
         EXPECT_EQ(PosDe(3), -1);
         const int32_t g2 = Sesiones[SesionDe(3)].Grupo, p3 = Sesiones[SesionDe(3)].Prof;
         for (int k = 0; k < NumMarcos * PosicionesSemana; ++k) {
           EXPECT_NE(Ocupacion(&Grupos[g2])[k], SesionDe(3));
           EXPECT_NE(Ocupacion(&Profes[p3])[k], SesionDe(3));
         }
         EXPECT_EQ(t.perdidas_, std::vector<int32_t>{SesionDe(3)});
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TearDown();
    SetUp();
    Colocada();
    c.cambiar();
    ASSERT_EQ(Regenerar(), 1);
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    EXPECT_EQ(SesionesAlDia, 1);
    c.comprobar(*this);
  }
}

// A failed rebuild gives back everything it found.
TEST_F(Regeneracion, AFailedRebuildLeavesTheSolutionAsItWas) {
  struct Caso {
    const char* nombre;
    std::function<void()> fallar;
    const char* mensaje;
  };
  const std::vector<Caso> casos = {
      {"memory", [] { prueba::FallarMemoriaRegenerar(); }, "Memoria insuficiente para regenerar."},
      {"numbering", [] { prueba::FallarTrabajoNumerarEnPaso(1); }, "MEMORIA INSUFICIENTE EN NUMERAR"},
      {"session building",
       [] {
         // More sessions than the table holds.
         for (int i = 0; i < 800; ++i)
           Linea("ING", "G2", "P3", {"A3"}, "28", "22222222222222");
       },
       "MEMORIA INSUFICIENTE EN APILA"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TearDown();
    SetUp();
    Colocada();
    // An undo step in force, and per-line data as the build left it.
    HistoriaDeshacer->Pasos[0] = TPasoDeshacer{1, 1, SesionDe(3), -1, Hora(3, 0), -1};
    HistoriaDeshacer->SiguientePaso = 2;
    HistoriaDeshacer->Posicion = 1;
    const int32_t ultima = UltimaSesion;
    const std::vector<TSesion> sesiones(Sesiones, Sesiones + MaxSesiones);
    const std::vector<int32_t> profes(OcupacionProfes,
                                      OcupacionProfes + MaxProfes * NumMarcos * PosicionesSemana);
    const std::vector<int32_t> grupos(OcupacionGrupos,
                                      OcupacionGrupos + MaxGrupos * NumMarcos * PosicionesSemana);
    const std::vector<int32_t> aulas(OcupacionAulas,
                                     OcupacionAulas + MaxAulas * CapasAula * PosicionesSemana);
    const std::vector<TDatosLinea> lineas(DatosLineas, DatosLineas + MaxLineas);
    const THistoriaDeshacer historia = *HistoriaDeshacer;
    SesionesAlDia = 0;
    ui_.botonDeshacer = true;
    c.fallar();
    ui_.mensajes.clear();
    EXPECT_EQ(Regenerar(), 0);
    ASSERT_FALSE(ui_.mensajes.empty());
    EXPECT_NE(ui_.mensajes.front().texto.find(c.mensaje), std::string::npos)
        << ui_.mensajes.front().texto;
    EXPECT_EQ(UltimaSesion, ultima);
    EXPECT_EQ(std::memcmp(sesiones.data(), Sesiones, sesiones.size() * sizeof(TSesion)), 0);
    EXPECT_TRUE(std::equal(profes.begin(), profes.end(), OcupacionProfes));
    EXPECT_TRUE(std::equal(grupos.begin(), grupos.end(), OcupacionGrupos));
    EXPECT_TRUE(std::equal(aulas.begin(), aulas.end(), OcupacionAulas));
    EXPECT_EQ(std::memcmp(lineas.data(), DatosLineas, lineas.size() * sizeof(TDatosLinea)), 0);
    EXPECT_EQ(std::memcmp(&historia, HistoriaDeshacer, sizeof historia), 0);
    EXPECT_TRUE(ui_.botonDeshacer);
    EXPECT_EQ(SesionesAlDia, 0);
    EXPECT_EQ(ventanas_, 0);
    prueba::FallarTrabajoNumerarEnPaso(0);
  }
}

// What the removed-sessions window gets: every session placed before and
// unplaced after, whatever the unplaced counts did.
TEST_F(Regeneracion, EverySessionLostIsListedWhateverTheCounts) {
  struct Caso {
    const char* nombre;
    std::function<void()> cambiar;
    std::vector<int32_t> lineasPerdidas;  // by line, in session order
  };
  const std::vector<Caso> casos = {
      // Two unplaced sessions go with their deleted line while one placed
      // session is lost: fewer unplaced than before, yet a loss.
      {"a loss beside a deleted line",
       [] {
         LineasAsig[4].Id = NINGUNO;
         plat::CopiarCampo(LineasAsig[3].Prof, "P1");
         QuitarSesion(SesionDe(3));
         ASSERT_EQ(PonerSesion(SesionDe(3), Hora(0, 0)), 1);
       },
       {}},
      // A new line's unplaced sessions were never placed.
      {"a new line", [] { Linea("LEN", "G1", "P3", {"A3"}, "2", "11"); }, {}},
      // Two sessions of a line unplaced before, three after: one was lost.
      {"two unplaced before, three after",
       [] {
         ASSERT_EQ(PonerSesion(SesionDe(4, 0), Hora(4, 0)), 1);
         NumDias = 4;  // its day is gone
       },
       {4}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TearDown();
    SetUp();
    EscuelaMinima();
    Linea("ING", "G1", "P3", {"A3"}, "3", "111");  // line 4, left unplaced
    Organizar();
    SolucionCargada = 1;
    ASSERT_EQ(PonerSesion(SesionDe(0, 0), Hora(0, 0)), 1);
    ASSERT_EQ(PonerSesion(SesionDe(1), Hora(0, 1)), 1);
    c.cambiar();
    ui_.mensajes.clear();
    ASSERT_EQ(Regenerar(), 1);
    EXPECT_EQ(ComprobarSinChoques(), 0);
    if (std::string(c.nombre) == "a loss beside a deleted line") {
      // ING now clashes with MAT at day 0 hour 0: one of them is lost.
      ASSERT_EQ(perdidas_.size(), 1u);
      EXPECT_TRUE(Sesiones[perdidas_[0]].Linea == 0 || Sesiones[perdidas_[0]].Linea == 3);
    } else {
      EXPECT_EQ(Lineas(perdidas_), c.lineasPerdidas);
    }
    EXPECT_EQ(HuboAviso(), !perdidas_.empty());
    EXPECT_EQ(ventanas_, perdidas_.empty() ? 0 : 1);
  }
}

TEST_F(Regeneracion, AddsTheAutomaticNote) {
  Colocada();
  ReorganizacionAutomatica = 1;
  Sesiones[SesionDe(0, 1)].Posicion = Hora(0, 0);
  ASSERT_EQ(Regenerar(), 1);
  ASSERT_TRUE(HuboAviso());
  const auto& m = ui_.mensajes.back();
  EXPECT_NE(m.texto.find("Tenga en cuenta que está activada la reorganización automática."),
            std::string::npos);
  EXPECT_NE(m.texto.find("Sesiones quitadas: " + std::to_string(perdidas_.size()) + ".\n\nTenga"),
            std::string::npos)
      << m.texto;
  EXPECT_EQ(m.titulo, "Atención");
  EXPECT_EQ(m.flags & plat::MB_ICONWARNING, plat::MB_ICONWARNING);
  EXPECT_EQ(SesionEditada, -1);
}

// The undo history after a rebuild names the sessions that continue the
// ones it named, so the hand changes stay undoable; when one of them is
// gone with its line, its steps go, as half a change must not be
// replayed.
TEST_F(Regeneracion, KeepsTheUndoHistoryOnTheSessionsThatContinueIt) {
  const struct {
    const char* nombre;
    std::function<void()> cambiar;
    bool queda;
  } casos[] = {
      {"the data unchanged", [] {}, true},
      {"a lesson lost to a clash", [] { Sesiones[SesionDe(0, 1)].Posicion = Hora(0, 0); }, true},
      // LEN's record goes: ING's moves down one.
      {"a line before it deleted", [] { LineasAsig[1].Id = NINGUNO; }, true},
      {"its own line deleted", [] { LineasAsig[3].Id = NINGUNO; }, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    TearDown();
    SetUp();
    Colocada();
    // ING placed by hand at day 3, then taken out and put back: two steps,
    // the second undone.
    const int32_t ing = SesionDe(3);
    const std::string texto = TextoSesion(Sesiones[ing]);
    HistoriaDeshacer->Pasos[0] = TPasoDeshacer{1, 1, ing, -1, Hora(3, 0), -1};
    HistoriaDeshacer->Pasos[1] = TPasoDeshacer{2, 1, ing, -1, -1, Hora(3, 0)};
    HistoriaDeshacer->Elecciones[0] = TEleccionDeshacer{1, ing, NINGUNO, NINGUNO, NINGUNO, NINGUNO, 0, 0};
    HistoriaDeshacer->SiguientePaso = 3;
    HistoriaDeshacer->Posicion = 1;
    ui_.botonDeshacer = true;
    c.cambiar();
    ASSERT_EQ(Regenerar(), 1);
    const THistoriaDeshacer& h = *HistoriaDeshacer;
    if (!c.queda) {
      EXPECT_EQ(h.Posicion, 0);
      EXPECT_EQ(h.SiguientePaso, 1);
      EXPECT_EQ(h.Pasos[0].Paso, -1);
      EXPECT_EQ(h.Elecciones[0].Paso, -1);
      EXPECT_FALSE(ui_.botonDeshacer);
      EXPECT_FALSE(ui_.botonRehacer);
      continue;
    }
    const int32_t ahora = SesionDe(3);
    ASSERT_EQ(TextoSesion(Sesiones[ahora]), texto);
    EXPECT_EQ(Sesiones[ahora].Posicion, Hora(3, 0));
    EXPECT_EQ(h.Posicion, 1);
    EXPECT_EQ(h.SiguientePaso, 3);
    EXPECT_EQ(h.Pasos[0].Paso, 1);
    EXPECT_EQ(h.Pasos[0].Sesion, ahora);
    EXPECT_EQ(h.Pasos[1].Paso, 2);
    EXPECT_EQ(h.Pasos[1].Sesion, ahora);
    EXPECT_EQ(h.Elecciones[0].Sesion, ahora);
    EXPECT_TRUE(ui_.botonDeshacer);
    EXPECT_TRUE(ui_.botonRehacer);
  }
}

// A step naming a lesson of a line deleted since is forgotten with the
// steps before it (in force) or after it (undone); the other steps stay
// undoable, renamed, instead of the whole history going.
TEST_F(Regeneracion, OnlyTheStepsAroundALessonGoneWithItsLineAreForgotten) {
  const struct {
    const char* nombre;
    int32_t posicion;  // steps in force before the rebuild
    int32_t queda;     // the one step left, by its old number
    int32_t posicionDespues, siguienteDespues;
  } casos[] = {
      {"in force", 3, 3, 1, 2},
      {"undone", 1, 1, 1, 2},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    TearDown();
    SetUp();
    Colocada();
    // HIS moved twice around a step on ING, whose line is then deleted.
    const int32_t his = SesionDe(2), ing = SesionDe(3);
    const std::string texto = TextoSesion(Sesiones[his]);
    HistoriaDeshacer->Pasos[0] = TPasoDeshacer{1, 1, his, -1, Hora(2, 0), -1};
    HistoriaDeshacer->Pasos[1] = TPasoDeshacer{2, 1, ing, -1, Hora(3, 0), -1};
    HistoriaDeshacer->Pasos[2] = TPasoDeshacer{3, 1, his, -1, Hora(2, 0), Hora(2, 0)};
    HistoriaDeshacer->SiguientePaso = 4;
    HistoriaDeshacer->Posicion = c.posicion;
    LineasAsig[3].Id = NINGUNO;
    ASSERT_EQ(Regenerar(), 1);
    const THistoriaDeshacer& h = *HistoriaDeshacer;
    const int32_t ahora = SesionDe(2);
    EXPECT_EQ(TextoSesion(Sesiones[ahora]), texto);
    EXPECT_EQ(h.Posicion, c.posicionDespues);
    EXPECT_EQ(h.SiguientePaso, c.siguienteDespues);
    EXPECT_EQ(h.Pasos[0].Paso, 1);
    EXPECT_EQ(h.Pasos[0].Sesion, ahora);
    EXPECT_EQ(h.Pasos[0].PosAnterior, c.queda == 3 ? Hora(2, 0) : -1);
    EXPECT_EQ(h.Pasos[1].Paso, -1);
    EXPECT_TRUE(ui_.botonDeshacer);
    EXPECT_FALSE(ui_.botonRehacer);
  }
}

// A lesson split by hand keeps its pieces where they were, each a ring of
// its own.
TEST_F(Regeneracion, HandSplitLessonKeepsItsPieces) {
  Colocada();
  const int32_t a = SesionDe(2, 0), b = SesionDe(2, 1);
  QuitarSesion(a);
  for (int32_t x : {a, b}) {
    Sesiones[x].Siguiente = x;
    Sesiones[x].PosicionLeccion = 0;
    Sesiones[x].AnchoLeccion = 1;
    Sesiones[x].IdBloque = static_cast<int16_t>(NINGUNO);
    Sesiones[x].PuestaAMano = 1;
  }
  ASSERT_EQ(PonerSesion(a, Hora(2, 0)), 1);
  ASSERT_EQ(PonerSesion(b, Hora(4, 3)), 1);
  ASSERT_EQ(Regenerar(), 1);
  EXPECT_EQ(ComprobarSinChoques(), 0);
  std::vector<int32_t> pos;
  for (int k = 0; k < 2; ++k) {
    const TSesion& s = Sesiones[SesionDe(2, k)];
    EXPECT_EQ(s.Siguiente, SesionDe(2, k));
    EXPECT_EQ(s.PuestaAMano, 1);
    pos.push_back(s.Posicion);
  }
  std::sort(pos.begin(), pos.end());
  EXPECT_EQ(pos, (std::vector<int32_t>{Hora(2, 0), Hora(4, 3)}));
  EXPECT_EQ(ventanas_, 0);
}

// Files before format 'E' hold one record per lesson; their lessons are
// carried onto the units, and later regenerations use the current rules.
TEST_F(Regeneracion, OldFormatLessonsAreCarriedUnitByUnit) {
  Colocada();
  // HIS's two units become the one record of the old format.
  const int32_t his = SesionDe(2, 0), segunda = SesionDe(2, 1);
  std::vector<TSesion> tabla;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    if (s == segunda) continue;
    TSesion r = Sesiones[s];
    if (s == his) {
      r.Posicion = Hora(2, 0);
      r.Duracion = 4;
      r.AnchoLeccion = 1;
    }
    tabla.push_back(r);
  }
  for (std::size_t i = 0; i < tabla.size(); ++i) tabla[i].Siguiente = static_cast<int32_t>(i);
  std::copy(tabla.begin(), tabla.end(), Sesiones);
  UltimaSesion = static_cast<int32_t>(tabla.size()) - 1;
  VersionArchivo = 'D';
  ASSERT_EQ(Regenerar(), 1);
  EXPECT_EQ(VersionArchivo, 'K');
  EXPECT_EQ(ComprobarSinChoques(), 0);
  EXPECT_EQ(PosDe(2, 0), Hora(2, 0));
  EXPECT_EQ(PosDe(2, 1), Hora(2, 1));
  EXPECT_EQ(PosDe(0, 0), Hora(0, 0));
  EXPECT_EQ(PosDe(3), Hora(3, 0));
  EXPECT_EQ(ventanas_, 0);
  // Once more: the current rules give the same.
  ASSERT_EQ(Regenerar(), 1);
  EXPECT_EQ(PosDe(2, 1), Hora(2, 1));
  EXPECT_EQ(ventanas_, 0);
}

// A mark set on a teacher's hour under his placed lesson after the marks
// were last taken: where the generation settings forbid the lesson there it
// is taken out, told and listed; where they only weigh it, it stays and is
// named; a fixed one stays; a mark the lesson stood on already, or one set
// where no lesson stands, says nothing, unless the settings changed since
// so that it forbids where it was weighed. Through the look alone and
// through a rebuild, which lists what the marks took with its own losses.
TEST_F(Regeneracion, AMarkSetUnderAPlacedLessonIsTakenOutOrNamed) {
  enum class Ruta { Mirada, Reconstruccion };
  // The generation settings when the marks were taken, where they were not
  // those of the look: an "x" the lesson stood on while it was only weighed
  // forbids it once the settings say so.
  enum class Ajustes { Iguales, Clasica, Avanzada, SinProhibiciones };
  const struct {
    const char* nombre;
    char marca;
    bool avanzada, fija, antes, otraHora;
    Ruta ruta;
    bool quitada, nombrada;
    Ajustes ajustesAntes = Ajustes::Iguales;
  } casos[] = {
      {"x there before, weighed then (advanced), forbidding now", 'x', false, false, true, false, Ruta::Mirada,
       true, false, Ajustes::Avanzada},
      {"x there before, weighed then, forbidding now, through a rebuild", 'x', false, false, true, false,
       Ruta::Reconstruccion, true, false, Ajustes::Avanzada},
      {"x there before, prohibitions off then, on now", 'x', false, false, true, false, Ruta::Mirada, true,
       false, Ajustes::SinProhibiciones},
      {"x there before, weighed then, forbidding now, a fixed lesson", 'x', false, true, true, false,
       Ruta::Mirada, false, true, Ajustes::Avanzada},
      {"x there before, forbidding then, weighed now", 'x', true, false, true, false, Ruta::Mirada, false, false,
       Ajustes::Clasica},
      {"z there before, the settings changed", 'z', false, false, true, false, Ruta::Mirada, false, false,
       Ajustes::Avanzada},
      {"x, classic", 'x', false, false, false, false, Ruta::Mirada, true, false},
      {"x, classic, through a rebuild", 'x', false, false, false, false, Ruta::Reconstruccion, true, false},
      {"x, advanced: weighed", 'x', true, false, false, false, Ruta::Mirada, false, true},
      {"x, advanced, through a rebuild", 'x', true, false, false, false, Ruta::Reconstruccion, false, true},
      {"z, advanced", 'z', true, false, false, false, Ruta::Mirada, true, false},
      {"x, classic, a fixed lesson", 'x', false, true, false, false, Ruta::Mirada, false, true},
      {"x there before", 'x', false, false, true, false, Ruta::Mirada, false, false},
      {"x at another hour", 'x', false, false, false, true, Ruta::Mirada, false, false},
      {"p, classic", 'p', false, false, false, false, Ruta::Mirada, false, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    TearDown();
    SetUp();
    Colocada();
    const auto ajustar = [](Ajustes a) {
      ConfGenerar.Prohibiciones = a == Ajustes::SinProhibiciones ? 0 : 1;
      ConfGenerar.GeneracionAvanzada = a == Ajustes::Avanzada ? 1 : 0;
    };
    const Ajustes ahora = c.avanzada ? Ajustes::Avanzada : Ajustes::Clasica;
    ajustar(c.ajustesAntes == Ajustes::Iguales ? ahora : c.ajustesAntes);
    const int32_t ing = SesionDe(3);
    const int32_t p3 = Sesiones[ing].Prof;
    if (c.fija) Sesiones[ing].Flags |= 1;
    const int32_t slot = c.otraHora ? Hora(4, 3) : Hora(3, 0);
    if (c.antes) Profes[p3].Marcas[slot] = c.marca;
    AnotarMarcas();
    Profes[p3].Marcas[slot] = c.marca;
    ajustar(ahora);
    const std::string texto = TextoSesion(Sesiones[ing]);
    ui_.mensajes.clear();
    if (c.ruta == Ruta::Mirada) {
      EXPECT_EQ(MarcasAlHorario(), c.quitada || c.nombrada);
    } else {
      ASSERT_EQ(Regenerar(), 1);
    }
    const int32_t leccion = SesionDe(3);
    EXPECT_EQ(Sesiones[leccion].Posicion, c.quitada ? -1 : Hora(3, 0));
    EXPECT_EQ(ComprobarSinChoques(), 0);
    // The other lessons stand where they stood.
    EXPECT_EQ(PosDe(0, 0), Hora(0, 0));
    EXPECT_EQ(PosDe(1), Hora(0, 1));
    EXPECT_EQ(PosDe(2, 0), Hora(2, 0));
    EXPECT_EQ(HuboAviso(), c.quitada);
    EXPECT_EQ(ventanas_, c.quitada ? 1 : 0);
    if (c.quitada) {
      EXPECT_EQ(perdidas_, std::vector<int32_t>{leccion});
      // The notice says what changed, and how many lessons went.
      std::string aviso;
      for (const auto& m : ui_.mensajes)
        if (m.texto.find("Se han quitado algunas sesiones") != std::string::npos) aviso = m.texto;
      const bool porAjustes = c.antes && c.ruta == Ruta::Mirada;
      EXPECT_NE(aviso.find(porAjustes ? "ajustes de generación" : "cambios efectuados en los datos"),
                std::string::npos)
          << aviso;
      EXPECT_EQ(aviso.find(porAjustes ? "cambios efectuados en los datos" : "ajustes de generación"),
                std::string::npos)
          << aviso;
      EXPECT_NE(aviso.find("Sesiones quitadas: 1."), std::string::npos) << aviso;
    }
    bool nombrada = false;
    for (const auto& m : ui_.mensajes)
      nombrada |= m.texto.find("Hay sesiones colocadas en horas que una marca") != std::string::npos &&
                  m.texto.find(plat::Win1252AUtf8(texto.substr(0, texto.find_last_not_of(' ') + 1))) !=
                      std::string::npos;
    EXPECT_EQ(nombrada, c.nombrada);
    // Its line breaks are breaks, not the escapes of the language files.
    for (const auto& m : ui_.mensajes) EXPECT_EQ(m.texto.find("\\n"), std::string::npos) << m.texto;
    // Once looked at, the same marks say nothing again.
    ui_.mensajes.clear();
    EXPECT_FALSE(MarcasAlHorario());
    EXPECT_TRUE(ui_.mensajes.empty());
  }
}

// The week changed shape since the marks were taken (a day fewer): the
// marks are taken again, nothing is judged against those of another week.
TEST_F(Regeneracion, MarksOfAnotherWeekAreNotCompared) {
  Colocada();
  AnotarMarcas();
  const int32_t ing = SesionDe(3);
  Profes[Sesiones[ing].Prof].Marcas[Hora(3, 0)] = 'z';
  NumDias = 4;
  ui_.mensajes.clear();
  EXPECT_FALSE(MarcasAlHorario());
  EXPECT_EQ(Sesiones[ing].Posicion, Hora(3, 0));
  EXPECT_TRUE(ui_.mensajes.empty());
}

}  // namespace
}  // namespace gentest::prueba_regenerar

namespace gentest::prueba_regenerar {
namespace {

// A connection ring takes one place in a shared classroom however many of
// its members meet there: a room for two holds the ring and one lesson more.
TEST_F(Regeneracion, AConnectionRingTakesOnePlaceInASharedRoom) {
  EscuelaPequena();
  for (int l : {10, 16, 17}) plat::CopiarCampo(LineasAsig[l].Aula[0], "GIM");  // ING G3, REL, VAL
  for (int32_t a = 0; a < NumAulas; ++a)
    if (plat::TextoCampo(Aulas[a].Abrev) == "GIM") std::memset(Aulas[a].Marcas, '2', PosicionesSemana);
  Organizar();
  SolucionCargada = 1;
  ASSERT_EQ(PonerSesion(SesionDe(16), Hora(0, 0)), 1);  // REL G1 with VAL G2
  ASSERT_EQ(PonerSesion(SesionDe(10), Hora(0, 0)), 1);  // ING G3, before the ring
  ASSERT_EQ(ComprobarSinChoques(), 0);
  ASSERT_LT(SesionDe(10), SesionDe(16));  // the ring's members are counted after it
  ASSERT_EQ(Regenerar(), 1);
  EXPECT_EQ(PosDe(16), Hora(0, 0));
  EXPECT_EQ(PosDe(17), Hora(0, 0));
  EXPECT_EQ(PosDe(10), Hora(0, 0));
  EXPECT_EQ(ventanas_, 0);
  EXPECT_EQ(ComprobarSinChoques(), 0);
}

// A teacher typed over in one line of a connection: the connection's lesson
// changed, and where it now clashes with an untouched lesson of that
// teacher, it is the one that goes, though the other line of the ring is
// carried over exactly; so for a ring placed by hand, whose match once took
// the value of its last member.
TEST_F(Regeneracion, AConnectionWithOneLineChangedYieldsToAnUntouchedLesson) {
  for (const bool aMano : {false, true}) {
    SCOPED_TRACE(aMano ? "the ring placed by hand" : "the ring placed");
    TearDown();
    SetUp();
    EscuelaPequena();
    Organizar();
    SolucionCargada = 1;
    ASSERT_EQ(PonerSesion(SesionDe(16), Hora(0, 0)), 1);    // REL G1 P2 with VAL G2 P4
    ASSERT_EQ(PonerSesion(SesionDe(18, 0), Hora(0, 0)), 1);  // HIS G3 P3, untouched
    ASSERT_EQ(ComprobarSinChoques(), 0);
    for (int32_t l : {16, 17}) Sesiones[SesionDe(l)].PuestaAMano = aMano;
    plat::CopiarCampo(LineasAsig[16].Prof, "P3");  // REL, the ring's first line, now HIS's teacher
    ASSERT_EQ(Regenerar(), 1);
    EXPECT_EQ(PosDe(18, 0), Hora(0, 0));
    EXPECT_EQ(PosDe(16), -1);
    EXPECT_EQ(PosDe(17), -1);
    EXPECT_EQ(Lineas(perdidas_), (std::vector<int32_t>{16, 17}));
    EXPECT_EQ(ComprobarSinChoques(), 0);
  }
}

}  // namespace
}  // namespace gentest::prueba_regenerar
