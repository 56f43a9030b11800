// The general parameters' OK: its steps in order, the cut rules, the
// options the data force, the half-hour refusals, a change of the week with
// and without a placed solution, the framework check, the framework tables,
// and what a refusal keeps of the steps before it.
#include <fstream>
#include <map>

#include "dialogs/FotoModelo.h"
#include "model/MarcasBusqueda.h"
#include "platform/text/Texto.h"
#include "tests/MarcasComoBarrido.h"
#include "tests/Puesto.h"
#include "model/Regenerar.h"
#include "tests/dialogs/Fixture.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_paragen {

namespace {

using namespace dlgtest;

// The ui receives its texts in UTF-8.
bool Contiene(const std::string& texto, const char* utf8) {
  return texto.find(utf8) != std::string::npos;
}

TEST_F(Parametros, CutRules) {
  const struct {
    int32_t cortes[6];
    int resultado;
    int32_t bloques;
    int32_t limites[4];
  } casos[] = {
      {{3, 0, 5, 0, 0, 0}, PARAGEN_REPETIR, 0, {}},
      {{0, 4, 0, 0, 0, 0}, PARAGEN_REPETIR, 0, {}},
      {{3, 5, 0, 0, 0, 0}, PARAGEN_ACEPTADO, 3, {0, 6, 10, 12}},
      {{0, 0, 0, 0, 0, 0}, PARAGEN_ACEPTADO, 1, {0, -1, -1, -1}},
      {{2, 0, 0, 0, 0, 0}, PARAGEN_ACEPTADO, 2, {0, 4, 12, -1}},
      {{1, 2, 3, 4, 5, 0}, PARAGEN_ACEPTADO, 6, {0, 2, 4, 6}},
      {{1, 2, 3, 4, 5, 6}, PARAGEN_ACEPTADO, 7, {0, 2, 4, 6}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(::testing::PrintToString(c.cortes));
    for (int32_t& k : Cortes) k = 0;
    CalcularIntervalosDia();
    ui_.mensajes.clear();
    const std::string antes = Imagen();
    TEntradaParaGen e = EntradaDelModelo();
    std::copy(std::begin(c.cortes), std::end(c.cortes), e.Cortes);
    e.MaxHoras = 4;
    EXPECT_EQ(CortesAcumulados(c.cortes), c.resultado == PARAGEN_ACEPTADO);
    EXPECT_EQ(AceptarParametros(e).resultado, c.resultado);
    if (c.resultado == PARAGEN_REPETIR) {
      ASSERT_EQ(ui_.mensajes.size(), 1u);
      EXPECT_TRUE(Contiene(ui_.mensajes[0].texto, "Los cortes deben estar acumulados a la izquierda"));
      // The cuts and the daily limit are stored; the blocks of the day are
      // not rebuilt from cuts with a gap.
      EXPECT_EQ(std::vector<int32_t>(Cortes, Cortes + 6),
                std::vector<int32_t>(std::begin(c.cortes), std::end(c.cortes)));
      EXPECT_EQ(MaxHorasDia, 4);
      EXPECT_EQ(IntervalosDia.Num, 1);
      EXPECT_EQ(IntervalosDia.Limite[1], -1);
      EXPECT_EQ(DatosModificados, 1);
      EXPECT_NE(Imagen(), antes);
      EXPECT_EQ(e.Cortes[2], c.cortes[2]);  // the dialog shows what was typed again
      continue;
    }
    EXPECT_TRUE(ui_.mensajes.empty()) << Mensajes();
    EXPECT_EQ(MaxHorasDia, 4);
    EXPECT_EQ(IntervalosDia.Num, c.bloques);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(IntervalosDia.Limite[i], c.limites[i]) << i;
  }
}

TEST_F(Parametros, OptionsForcedByTheData) {
  Grupo("G1");
  Prof("P1");
  for (const char* a : {"A1", "A2"}) Aula(a);
  Asig("MAT");
  const struct {
    const char* caso;
    std::function<void()> preparar;
    std::function<void()> comprobar;
  } casos[] = {
      {"two classrooms", [] { Linea("MAT", "G1", "P1", {"A1", "A2"}, "1", "1"); },
       [] {
         EXPECT_EQ(UsarAulasAlter, 1);
         EXPECT_EQ(UsarAulaIndet, 1);
         EXPECT_EQ(LineasAsig[0].IdAula, INDETERMINADO);
       }},
      {"one classroom", [] { Linea("MAT", "G1", "P1", {"A2"}, "1", "1"); },
       [] {
         EXPECT_EQ(UsarAulasAlter, 0);
         EXPECT_EQ(UsarAulaIndet, 0);
         EXPECT_EQ(LineasAsig[0].IdAula, 1);
       }},
      {"undetermined teacher",
       [] { Linea("MAT", "G1", "*", {"A1"}, "1", "1").IdProf = INDETERMINADO; },
       [] { EXPECT_EQ(UsarProfIndet, 1); }},
      {"flexible connection", [] { Linea("MAT", "G1", "P1", {"A1"}, "1", "1").NConFlex = 7; },
       [] { EXPECT_EQ(UsarConexFlex, 1); }},
      {"teacher preference",
       [] {
         Linea("MAT", "G1", "P1", {"A1"}, "1", "1");
         plat::CopiarCampo(Profes[0].CodPref, "0p01");
       },
       [] { EXPECT_EQ(UsarMacrosPref, 1); }},
      {"line preference",
       [] { plat::CopiarCampo(Linea("MAT", "G1", "P1", {"A1"}, "1", "1").CodPref, "0p01"); },
       [] { EXPECT_EQ(UsarMacrosPref, 1); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    NumLineas = 0;
    std::memset(Profes[0].CodPref, 0, sizeof Profes[0].CodPref);
    c.preparar();
    TEntradaParaGen e = EntradaDelModelo();
    e.AulasAlter = e.AulaIndet = e.ProfIndet = e.ConexFlex = e.MacrosPref = 0;
    ASSERT_EQ(AceptarParametros(e).resultado, PARAGEN_ACEPTADO) << Mensajes();
    c.comprobar();
    // What the data forced is what the dialog would show.
    EXPECT_EQ(e.AulasAlter, UsarAulasAlter);
    EXPECT_EQ(e.MacrosPref, UsarMacrosPref);
  }
}

TEST_F(Parametros, EveryBoxIsStored) {
  TEntradaParaGen e = EntradaDelModelo();
  e.PrGrAs = e.NombresAsig = e.Concierto = e.NoNuevosNombres = 1;
  e.MaxHoras = 7;
  e.MinHoras = 3;
  e.DosMarcos = 1;
  ASSERT_EQ(AceptarParametros(e).resultado, PARAGEN_ACEPTADO) << Mensajes();
  EXPECT_EQ(UsarPrGrAs + UsarNombresAsig + UsarConcierto + NoNuevosNombres + UsarMarcos, 5);
  EXPECT_EQ(MaxHorasDia, 7);
  EXPECT_EQ(MinHorasDia, 3);
  EXPECT_EQ(DatosModificados, 1);  // a changed option is a change to save
}

TEST_F(Parametros, HalfHoursCannotBeSwitchedOffWhileInUse) {
  Grupo("G1");
  Prof("P1");
  Aula("A1");
  Asig("MAT");
  const struct {
    const char* caso;
    std::function<void()> preparar;
    const char* mensaje;
  } casos[] = {
      {"line", [] { Linea("MAT", "G1", "P1", {"A1"}, "1\xBD", "1\xBD"); },
       "Se ha encontrado alguna asignatura que utiliza medias horas."},
      {"session",
       [] {
         Linea("MAT", "G1", "P1", {"A1"}, "1", "1");
         SolucionCargada = 1;
         UltimaSesion = 0;
         Sesiones[0].Linea = 0;
         Sesiones[0].Posicion = 3;
       },
       "Se han encontrado sesiones puestas en medias horas."},
      {"free text",
       [] {
         Linea("MAT", "G1", "P1", {"A1"}, "1", "1");
         SolucionCargada = 1;
         TextosLibres[0].Posicion = 5;
         plat::CopiarCampo(TextosLibres[0].Lineas[0], "x");
       },
       "Se ha encontrado textos libres puestos en medias horas."},
      {"nothing", [] { Linea("MAT", "G1", "P1", {"A1"}, "1", "1"); }, nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    NumLineas = 0;
    InicializarSolucion(1);
    SolucionCargada = 0;
    MediasHoras = 1;
    PeriodosDeMediaHora();
    c.preparar();
    ui_.mensajes.clear();
    const int32_t antes = NumLineas;
    TEntradaParaGen e = EntradaDelModelo();
    e.MediasHoras = 0;
    const int r = AceptarParametros(e).resultado;
    if (c.mensaje) {
      EXPECT_EQ(r, PARAGEN_RECHAZADO);
      ASSERT_EQ(ui_.mensajes.size(), 1u);
      EXPECT_TRUE(Contiene(ui_.mensajes[0].texto, c.mensaje)) << ui_.mensajes[0].texto;
      EXPECT_TRUE(Contiene(ui_.mensajes[0].texto, "\n No se puede cambiar esta opción."));
      EXPECT_EQ(MediasHoras, 1);
      EXPECT_EQ(e.MediasHoras, 1);
      EXPECT_EQ(NumLineas, antes);
    } else {
      EXPECT_EQ(r, PARAGEN_ACEPTADO) << Mensajes();
      EXPECT_EQ(MediasHoras, 0);
    }
  }
  MediasHoras = 0;
}

// Cuts refused before the half-hour check: unticking half hours is stored
// only when nothing uses them, as that check would have decided.
TEST_F(Parametros, RefusedCutsKeepHalfHoursOnWhileTheDataUseThem) {
  Grupo("G1");
  Prof("P1");
  Aula("A1");
  Asig("MAT");
  for (const char* horas : {"1\xBD", "1"}) {
    SCOPED_TRACE(horas);
    NumLineas = 0;
    MediasHoras = 1;
    PeriodosDeMediaHora();
    Linea("MAT", "G1", "P1", {"A1"}, horas, horas);
    ui_.mensajes.clear();
    TEntradaParaGen e = EntradaDelModelo();
    e.MediasHoras = 0;
    const int32_t cortes[6] = {3, 0, 5, 0, 0, 0};
    std::copy(std::begin(cortes), std::end(cortes), e.Cortes);
    EXPECT_EQ(AceptarParametros(e).resultado, PARAGEN_REPETIR);
    ASSERT_EQ(ui_.mensajes.size(), 1u) << Mensajes();
    EXPECT_EQ(Cortes[2], 5);
    EXPECT_EQ(MediasHoras, horas[1] ? 1 : 0);
    EXPECT_EQ(e.MediasHoras, 0);  // shown again as typed
  }
  MediasHoras = 0;
}

TEST_F(Parametros, FewerHoursWithoutSessionsAsksNothing) {
  NumHoras = 8;
  Cortes[0] = 3;
  TEntradaParaGen e = EntradaDelModelo();
  e.Horas = 6;
  ASSERT_EQ(AceptarParametros(e).resultado, PARAGEN_ACEPTADO) << Mensajes();
  EXPECT_TRUE(ui_.mensajes.empty());
  EXPECT_EQ(NumHoras, 6);
  for (const TModeloCelda& m : ModelosCelda) {
    EXPECT_EQ(m.HoraDesde, 1);
    EXPECT_EQ(m.HoraHasta, 6);
  }
  EXPECT_EQ(IntervalosDia.Num, 2);
  EXPECT_EQ(IntervalosDia.Limite[2], 12);  // the last block ends with the new day
  EXPECT_EQ(DatosModificados, 1);
}

TEST_F(Parametros, ANewDayIsNeutral) {
  Grupo("G1");
  std::memset(Grupos[0].Marcas, 'x', 60);
  TEntradaParaGen e = EntradaDelModelo();
  e.Dias = 6;
  ASSERT_EQ(AceptarParametros(e).resultado, PARAGEN_ACEPTADO) << Mensajes();
  EXPECT_EQ(NumDias, 6);
  EXPECT_EQ(std::string(Grupos[0].Marcas, 60), std::string(60, 'x'));
  EXPECT_EQ(std::string(Grupos[0].Marcas + 60, 12), std::string(12, '.'));
}

// A placed solution: the lessons that no longer fit are asked about,
// listed, and removed only on OK; what stays is clash-free.
class ParametrosSolucion : public Parametros {
 protected:
  void SetUp() override {
    Parametros::SetUp();
    EscuelaPequena();
    ASSERT_EQ(GenerarSinVentana("PonerTodas", 7), 1);
    ASSERT_EQ(SesionesSinColocar(), 0);
    ui_.mensajes.clear();
  }
};

// A model copy given back carries the flags of when it was taken, a
// search's marks included, though a search cleared them since: clearing the
// marks from their register then leaves every flag byte as a sweep does.
TEST_F(ParametrosSolucion, AModelCopyGivenBackLeavesTheSearchMarksToTheSweep) {
  int32_t s = 0;
  while (s < UltimaSesion && Sesiones[s].Posicion < 0) ++s;
  Sesiones[s].Flags |= SES_EN_BUSQUEDA;
  marcas::Anotar(s);
  const std::string copiado = Imagen();
  const TFotoModelo foto;
  marcas::Limpiar(false);
  ASSERT_EQ(Sesiones[s].Flags & SES_EN_BUSQUEDA, 0);
  foto.Restaurar();
  ASSERT_NE(Sesiones[s].Flags & SES_EN_BUSQUEDA, 0);
  // The timetable given back is the one copied, lesson for lesson.
  EXPECT_EQ(Imagen(), copiado);
  EXPECT_EQ(DistintasDelBarrido(), "") << "session:flags/swept";
}

TEST_F(ParametrosSolucion, ShrinkingAndGrowingTheWeek) {
  const struct {
    int dias, horas;
    int respuesta;  // to the question, when asked
    int resultado;
  } casos[] = {{5, 5, plat::IDOK, PARAGEN_ACEPTADO},  {5, 5, plat::IDCANCEL, PARAGEN_RECHAZADO},
               {4, 6, plat::IDOK, PARAGEN_ACEPTADO},  {4, 6, plat::IDCANCEL, PARAGEN_RECHAZADO},
               {3, 3, plat::IDOK, PARAGEN_ACEPTADO},  {5, 8, plat::IDOK, PARAGEN_ACEPTADO},
               {7, 6, plat::IDOK, PARAGEN_ACEPTADO},  {7, 20, plat::IDOK, PARAGEN_ACEPTADO}};
  const std::string inicial = Imagen();
  const TFotoModelo foto;
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.dias) + " x " + std::to_string(c.horas) + " answer " +
                 std::to_string(c.respuesta));
    foto.Restaurar();
    ASSERT_EQ(Imagen(), inicial);
    ui_.mensajes.clear();
    std::vector<int32_t> antes;
    for (int32_t s = 0; s <= UltimaSesion; ++s) antes.push_back(Sesiones[s].Posicion);
    const std::vector<int32_t> fuera = SesionesFueraDeSemana(c.dias, c.horas);
    ui_.Responder(c.respuesta);
    TEntradaParaGen e = EntradaDelModelo();
    e.Dias = c.dias;
    e.Horas = c.horas;
    const TResultadoParaGen r = AceptarParametros(e);
    const bool pregunta = !fuera.empty();
    ASSERT_EQ(ui_.mensajes.size(), pregunta ? 1u : 0u) << Mensajes();
    if (pregunta) {
      EXPECT_TRUE(Contiene(ui_.mensajes[0].texto, "Se han quitarán algunas sesiones."));
      // Every session that goes is listed.
      EXPECT_TRUE(Contiene(ui_.mensajes[0].texto, TextoSesion(Sesiones[fuera[0]]).c_str()));
      // Past the twenty listed, how many more go.
      if (fuera.size() > 20) {
        EXPECT_TRUE(Contiene(ui_.mensajes[0].texto,
                             ("... y " + std::to_string(fuera.size() - 20) + " más").c_str()))
            << ui_.mensajes[0].texto;
      }
      EXPECT_EQ(ui_.mensajes[0].flags, plat::MB_OKCANCEL | plat::MB_ICONQUESTION);
    }
    const int esperado = pregunta ? c.resultado : PARAGEN_ACEPTADO;
    ASSERT_EQ(r.resultado, esperado);
    if (esperado != PARAGEN_ACEPTADO) {
      EXPECT_EQ(Imagen(), inicial);
      continue;
    }
    EXPECT_EQ(r.quitadas, fuera);
    EXPECT_EQ(NumDias, c.dias);
    EXPECT_EQ(NumHoras, c.horas);
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    for (int32_t s = 0; s <= UltimaSesion; ++s) {
      if (antes[s] < 0 || Sesiones[s].Posicion < 0) continue;
      EXPECT_EQ(Sesiones[s].Posicion / (c.horas * 2), antes[s] / 12) << s;
      EXPECT_EQ(Sesiones[s].Posicion % (c.horas * 2), antes[s] % 12) << s;
    }
    if (fuera.empty()) {
      EXPECT_EQ(SesionesSinColocar(), 0);
    }
    // The connection's matrix is laid on the new week.
    EXPECT_EQ(Conexiones[3].Columnas, c.dias * c.horas);
  }
}

// Half hours ticked on a solved timetable: the OK turns every lesson into
// its half-hour units at the starts it had (nothing unplaced, nothing said),
// so that changing a line's hours afterwards takes out nothing of the other
// lines; unticked again, every lesson is one-hour records at its starts.
TEST_F(ParametrosSolucion, HalfHoursSwitchedOnKeepEveryLessonWhereItWas) {
  PeriodosDeMediaHora();
  std::vector<int32_t> perdidas;
  const TPuesto oido(SesionesQuitadasRegenerar, [&perdidas](const std::vector<int32_t>& p) {
    perdidas.insert(perdidas.end(), p.begin(), p.end());
  });
  // Each line's placed half hours, and the records of each unit.
  const auto medias = [] {
    std::map<int32_t, std::vector<int32_t>> r;
    for (int32_t s = 0; s <= UltimaSesion; ++s) {
      const TSesion& m = Sesiones[s];
      if (m.Linea < 0 || m.Linea >= MaxLineas || m.Posicion < 0) continue;
      for (int b = 0; b < m.Duracion; ++b) r[m.Linea].push_back(m.Posicion + b);
    }
    for (auto& [l, v] : r) std::sort(v.begin(), v.end());
    return r;
  };
  const auto registros = [](int duracion) {
    int n = 0;
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Linea >= 0 && Sesiones[s].Linea < MaxLineas && Sesiones[s].Duracion == duracion) ++n;
    return n;
  };
  const auto inicial = medias();
  const int32_t horas = registros(2);
  ASSERT_GT(horas, 0);
  TEntradaParaGen e = EntradaDelModelo();
  e.MediasHoras = 1;
  ASSERT_EQ(AceptarParametros(e).resultado, PARAGEN_ACEPTADO) << Mensajes();
  EXPECT_TRUE(ui_.mensajes.empty()) << Mensajes();
  EXPECT_EQ(perdidas, std::vector<int32_t>{});
  EXPECT_EQ(registros(2), 0);
  EXPECT_EQ(registros(1), 2 * horas);
  EXPECT_EQ(SesionesSinColocar(), 0);
  EXPECT_EQ(medias(), inicial);
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;

  // MAT G1 up from four hours to five: the other lines keep every half hour.
  plat::CopiarCampo(LineasAsig[0].NHoras, "5");
  plat::CopiarCampo(LineasAsig[0].Sesi, "11111");
  ASSERT_EQ(Regenerar(), 1);
  auto despues = medias();
  for (const auto& [l, v] : inicial) {
    SCOPED_TRACE("line " + std::to_string(l));
    if (l == 0) EXPECT_TRUE(std::includes(v.begin(), v.end(), despues[l].begin(), despues[l].end()));
    else EXPECT_EQ(despues[l], v);
  }
  EXPECT_EQ(perdidas, std::vector<int32_t>{});
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;

  // Back to four, then half hours off: one-hour records where they were.
  plat::CopiarCampo(LineasAsig[0].NHoras, "4");
  plat::CopiarCampo(LineasAsig[0].Sesi, "1111");
  ASSERT_EQ(Regenerar(), 1);
  e = EntradaDelModelo();
  e.MediasHoras = 0;
  ui_.mensajes.clear();
  ASSERT_EQ(AceptarParametros(e).resultado, PARAGEN_ACEPTADO) << Mensajes();
  EXPECT_TRUE(ui_.mensajes.empty()) << Mensajes();
  EXPECT_EQ(registros(1), 0);
  EXPECT_EQ(registros(2), horas);
  EXPECT_EQ(medias(), inicial);
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
}

TEST_F(ParametrosSolucion, AFrameworkErrorAfterAChangeOfTheWeekKeepsTheNewWeek) {
  const std::vector<int32_t> fuera = SesionesFueraDeSemana(NumDias, 4);
  ASSERT_FALSE(fuera.empty());
  TEntradaParaGen e = EntradaDelModelo();
  e.Horas = 4;
  e.Cortes[0] = 2;
  // The second period starts before the first ends.
  plat::CopiarCampo(e.Marcos.Franjas[0][2].Inicio, "00:30");
  e.Marcos.Franjas[0][2].LongInicio = 5;
  ui_.Responder(plat::IDOK);
  const TResultadoParaGen r = AceptarParametros(e);
  EXPECT_EQ(r.resultado, PARAGEN_REPETIR);
  ASSERT_EQ(ui_.mensajes.size(), 2u) << Mensajes();
  EXPECT_TRUE(Contiene(ui_.mensajes[1].texto, "Superposición de hora 1 con hora 2 en marco 0"))
      << ui_.mensajes[1].texto;
  EXPECT_TRUE(Contiene(ui_.mensajes[1].texto, "EN MARCOS HORARIOS"));
  // What the steps before the check stored stays: the week of four hours
  // without the lessons the user agreed to remove, the cut, the periods.
  EXPECT_EQ(NumHoras, 4);
  EXPECT_EQ(Cortes[0], 2);
  EXPECT_STREQ(FranjasMarco[0][2].Inicio, "00:30");
  EXPECT_EQ(r.quitadas, fuera);
  EXPECT_EQ(DatosModificados, 1);
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  for (int32_t x : fuera) EXPECT_LT(Sesiones[x].Posicion, 0) << x;
  // The dialog comes back with what was typed.
  EXPECT_EQ(e.Horas, 4);
  EXPECT_STREQ(e.Marcos.Franjas[0][2].Inicio, "00:30");
}

TEST_F(Parametros, FrameworkOneStartingFirstIsRefused) {
  Grupo("G1");
  Grupos[0].BandaH = 1;
  TEntradaParaGen e = EntradaDelModelo();
  e.DosMarcos = 1;
  plat::CopiarCampo(e.Marcos.Franjas[0][0].Inicio, "08:00");
  plat::CopiarCampo(e.Marcos.Franjas[1][0].Inicio, "07:00");
  EXPECT_EQ(AceptarParametros(e).resultado, PARAGEN_REPETIR);
  EXPECT_TRUE(Contiene(Mensajes(),
                       "La primera hora del marco 1 empieza antes que la primera hora del marco 0"));
  // The refusal keeps what was stored before the check.
  EXPECT_EQ(UsarMarcos, 1);
  EXPECT_STREQ(FranjasMarco[1][0].Inicio, "07:00");
}

// An error table that cannot be read or written: the refusal's message
// still lists what was found, and says why the list is incomplete.
TEST_F(Parametros, AnErrorTableThatFailsStillListsTheFindings) {
  DataMod->TablaErrores.Close();
  std::ofstream(plat::dbase::CarpetaBaseDatos("Talvex") / "errores.dbf", std::ios::binary | std::ios::trunc)
      << "no es una tabla";
  TEntradaParaGen e = EntradaDelModelo();
  e.DosMarcos = 1;
  Grupo("G1");
  Grupos[0].BandaH = 1;
  plat::CopiarCampo(e.Marcos.Franjas[0][0].Inicio, "08:00");
  plat::CopiarCampo(e.Marcos.Franjas[1][0].Inicio, "07:00");
  EXPECT_EQ(AceptarParametros(e).resultado, PARAGEN_REPETIR);
  ASSERT_EQ(ui_.mensajes.size(), 1u) << Mensajes();
  EXPECT_TRUE(Contiene(ui_.mensajes[0].texto,
                       "La primera hora del marco 1 empieza antes que la primera hora del marco 0"))
      << ui_.mensajes[0].texto;
  EXPECT_TRUE(Contiene(ui_.mensajes[0].texto, "No se puede leer la lista de errores"))
      << ui_.mensajes[0].texto;
}

TEST_F(Parametros, TwoFrameworksStayWhileAGroupUsesTheSecond) {
  EXPECT_TRUE(PuedeQuitarseDosMarcos());
  Grupo("G1");
  Grupo("G2");
  Grupos[1].BandaH = 1;
  EXPECT_FALSE(PuedeQuitarseDosMarcos());
  Grupos[1].Id = NINGUNO;  // a deleted group holds nothing
  EXPECT_TRUE(PuedeQuitarseDosMarcos());
}

// ---- The framework tables -------------------------------------------------

class TablasMarcos : public Parametros {
 protected:
  void SetUp() override {
    Parametros::SetUp();
    CrearTablasMarcos(dir.ruta());
    t.Preparar(dir.ruta());
  }
  void TearDown() override {
    t.Cerrar();
    Parametros::TearDown();
  }
  TTablasMarcos t;
};

TEST_F(TablasMarcos, OneRowPerListedPosition) {
  const struct {
    int horas, medias, filas;
    int posicionUltima;
  } casos[] = {{6, 0, 6, 10}, {6, 1, 12, 11}, {20, 1, 40, 39}, {20, 0, 20, 38}, {1, 0, 1, 0}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.horas) + (c.medias ? " half hours" : " hours"));
    EXPECT_EQ(FilasMarco(c.horas, c.medias), c.filas);
    const TMarcosTexto m = EntradaDelModelo().Marcos;
    CargarTablasMarcos(t, m, c.horas, c.medias);
    for (int f = 0; f < NumMarcos; ++f) {
      ASSERT_EQ(t.Horat[f].RecordCount(), c.filas);
      ASSERT_EQ(t.DiasHoras[f].RecordCount(), c.filas);
      t.Horat[f].Last();
      t.DiasHoras[f].Last();
      const TFranjaMarco& fr = FranjasMarco[f][c.posicionUltima];
      EXPECT_EQ(t.Horat[f].FieldByName("N").AsString(), plat::TextoCampo(fr.Etiqueta));
      EXPECT_EQ(t.Horat[f].FieldByName("HORA").AsString(), plat::TextoCampo(fr.Inicio));
      EXPECT_EQ(t.Horat[f].FieldByName("DURA").AsString(), plat::TextoCampo(fr.Duracion));
      EXPECT_EQ(t.DiasHoras[f].FieldByName("VIERNES").AsString(),
                plat::TextoCampo(TextosDiaHora[f][4][c.posicionUltima]));
    }
    EXPECT_EQ(t.Horat[0].Presentacion("DURA").titulo, plat::Utf8AWin1252("Duración"));
    EXPECT_EQ(t.Horat[0].Presentacion("HORA").mascara, MascaraHora);
  }
}

TEST_F(TablasMarcos, ReadBack) {
  TMarcosTexto m = EntradaDelModelo().Marcos;
  CargarTablasMarcos(t, m, 6, 0);
  TTable& h = t.Horat[0];
  h.Last();  // the last period may last longer than an hour
  h.Edit();
  h.FieldByName("DURA").SetAsString("100");
  h.FieldByName("TEXTO").SetAsString("Sexta");
  h.Post();
  h.First();
  h.Next();
  h.Edit();
  h.FieldByName("HORA").SetAsString("");  // an empty start keeps the stored one
  h.FieldByName("TEXTO").SetAsString("");  // an empty text replaces it
  h.Post();
  t.DiasHoras[1].Last();
  t.DiasHoras[1].Edit();
  t.DiasHoras[1].FieldByName("MARTES").SetAsString("guardia");
  t.DiasHoras[1].Post();
  GuardarTablasMarcos(t, m, 6, 0);
  EXPECT_STREQ(m.Franjas[0][10].Duracion, "100");
  EXPECT_EQ(m.Franjas[0][10].LongDuracion, 3);
  EXPECT_STREQ(m.Franjas[0][10].Texto, "Sexta");
  EXPECT_STREQ(m.Franjas[0][2].Inicio, FranjasMarco[0][2].Inicio);
  EXPECT_STREQ(m.Franjas[0][2].Texto, "");
  EXPECT_STREQ(m.DiaHora[1][1][10], "guardia");
  EXPECT_STREQ(m.DiaHora[1][1][11], TextosDiaHora[1][1][11]);  // not listed: untouched
  // Stored through OK with its length.
  TEntradaParaGen e = EntradaDelModelo();
  e.Marcos = m;
  ASSERT_EQ(AceptarParametros(e).resultado, PARAGEN_ACEPTADO) << Mensajes();
  EXPECT_STREQ(FranjasMarco[0][10].Duracion, "100");
  EXPECT_EQ(FranjasMarco[0][10].LongDuracion, 3);
  EXPECT_EQ(FranjasMarco[0][10].DuracionMin, 100);
  EXPECT_STREQ(TextosDiaHora[1][1][10], "guardia");
}

TEST_F(TablasMarcos, DeletedRowsGiveTheLastRowAgainAndAnEmptyTableNothing) {
  TMarcosTexto m = EntradaDelModelo().Marcos;
  CargarTablasMarcos(t, m, 6, 0);
  TTable& h = t.Horat[0];
  for (int i = 0; i < 2; ++i) {
    h.Last();
    h.Delete();
  }
  h.Last();
  h.Edit();
  h.FieldByName("TEXTO").SetAsString("cuarta");
  h.Post();
  t.Horat[1].Close();
  t.Horat[1].EmptyTable();
  const TMarcosTexto antes = m;
  GuardarTablasMarcos(t, m, 6, 0);
  for (int p : {6, 8, 10}) EXPECT_STREQ(m.Franjas[0][p].Texto, "cuarta") << p;
  EXPECT_STREQ(m.Franjas[0][4].Texto, antes.Franjas[0][4].Texto);
  EXPECT_EQ(std::memcmp(m.Franjas[1], antes.Franjas[1], sizeof m.Franjas[1]), 0);
}

// The later starts follow a changed one even when the user has gone on to
// another row, and the cursor stays on that row.
TEST_F(TablasMarcos, LaterStartsFollowAndTheCursorStaysWhereTheUserWent) {
  TMarcosTexto m = EntradaDelModelo().Marcos;
  CargarTablasMarcos(t, m, 6, 0);
  TTable& h = t.Horat[0];
  std::vector<std::string> antes;
  for (int r = 0; r < h.RecordCount(); ++r) antes.push_back(h.TextoFila(r, h.FieldByName("HORA").Index()));
  ASSERT_GE(antes.size(), 4u);
  h.First();
  h.Edit();
  h.FieldByName("HORA").SetAsString("07:00");
  h.Post();
  h.SetRecNo(4);  // the user clicked the fourth row
  DesplazarHorasSiguientes(h, 0, antes[0]);
  EXPECT_EQ(h.RecNo(), 4);
  const int delta = MinutosHora("07:00") - MinutosHora(antes[0]);
  for (int r = 1; r < h.RecordCount(); ++r)
    EXPECT_EQ(MinutosHora(h.TextoFila(r, h.FieldByName("HORA").Index())),
              MinutosHora(antes[static_cast<std::size_t>(r)]) + delta)
        << r;
}

TEST_F(TablasMarcos, TheTablesAreCreatedAfresh) {
  TMarcosTexto m = EntradaDelModelo().Marcos;
  CargarTablasMarcos(t, m, 6, 0);
  t.Cerrar();
  CrearTablasMarcos(dir.ruta());
  t.Preparar(dir.ruta());
  t.Horat[0].Open();
  EXPECT_TRUE(t.Horat[0].IsEmpty());
  EXPECT_NE(t.DiasHoras[1].Archivo().string().find("diashoras2.dbf"), std::string::npos);
}

}  // namespace

TEST(HorasMarco, StartTimesAsTheMaskTakesThem) {
  const std::pair<const char*, int> casos[] = {
      {"08:00", 480}, {"8:05", 485}, {" 9:30 ", 570}, {"00:00", 0}, {"23:59", 1439},
      {"24:00", -1},  {"8:60", -1},  {"8h", -1},      {"", -1},     {":30", -1},
      {"123:00", -1}, {"8:", -1}};
  for (const auto& [texto, minutos] : casos) EXPECT_EQ(MinutosHora(texto), minutos) << texto;
}

}  // namespace prueba_paragen
