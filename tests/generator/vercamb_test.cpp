/*
 * Checks how a proposed move of a lesson or free text is examined and reported. The fixture's
 * Comprobar clears the earlier findings, names the session in a global and runs
 * CompruebaColocacion, which fills the messages, the two flags and the pending combination that
 * the tests then read. The two parameterised suites inject their own trial or cell answer, so a
 * result code can be forced without building the timetable that causes it. ListarDesplazadas works
 * from the pending combination, so it is called after a check or after movements are written by
 * hand. Tests that use sessions build a school and call Organizar first.
 */
#include "tests/generator/Fixture.h"
#include "tests/NombresCasos.h"

#include <string>
#include <vector>

#include "model/Preferencias.h"
#include "platform/text/Texto.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_vercamb {

using namespace gentest;

namespace {

// Expected texts with accents are written here in UTF-8 but compared as Windows-1252 bytes;
// without the conversion "Sesión" would not match. Plain ASCII is the same in both, so some tests
// compare it directly.
std::string W(const char* utf8) { return plat::Utf8AWin1252(utf8); }

// Days count from 0, so 1 gives "Martes"; any index outside 0 to 4 gives an empty string rather
// than reading past the table.
const char* Dia(int d) {
  static const char* nombres[] = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes"};
  return d >= 0 && d < 5 ? nombres[d] : "";
}

// What the injected trial answers and lists.
int32_t g_resultado = 0;
std::vector<int32_t> g_listar;
// The list and the answer are independent here: a test that lists nine rings must also set the
// result to 9 itself.
int32_t Trial(TSesion*, int32_t, int32_t* lista) {
  for (int32_t s : g_listar) AnadirSesionConflicto(lista, s);
  return g_resultado;
}
// The value 1 is an ordinary cell and yields no message; the negative codes select the warnings.
int32_t g_celda = 1;
int32_t Celda(const TSesion*, int32_t) { return g_celda; }

class Cambios : public Generador {
 protected:
  // The injected answers are globals that outlive a test, so each test starts from no conflicts
  // and an ordinary cell.
  void SetUp() override {
    Generador::SetUp();
    g_resultado = 0;
    g_listar.clear();
    g_celda = 1;
  }
  // Empties what a hand command empties, then checks s at `destino`.
  void Comprobar(int32_t s, int32_t destino) {
    // Several tests check twice and expect only the second set of findings, so this must come
    // before every check.
    EmpezarComprobacion(v_, lista_, imposible_, aviso_);
    // The session is not an argument of CompruebaColocacion: it travels in this global and must be
    // set before the call. With -1 the check turns to TextoAColocar.
    SesionAColocar = s;
    CompruebaColocacion(v_, destino, imposible_, aviso_, lista_);
  }
  // Copies the texts, so a vector kept by a test still holds after the next check; only the first
  // NumMensajes entries count.
  std::vector<std::string> Mensajes() const {
    return std::vector<std::string>(v_.Mensajes, v_.Mensajes + v_.NumMensajes);
  }
  // Matches a whole message, not a part of it.
  bool Tiene(const std::string& m) const {
    for (const std::string& x : Mensajes())
      if (x == m) return true;
    return false;
  }
  // A reference to the live working combination, so its contents change with the next Comprobar.
  const TCombinacion& Pendiente() const { return Combinaciones[CombinacionTrabajo]; }
  static std::string Linea(int32_t s) { return TextoSesion(Sesiones[s]); }

  TVerCambios v_;
  int32_t lista_[TamListaConflictos];
  int32_t imposible_ = 0, aviso_ = 0;
};

TEST_F(Cambios, PlacedSessionIsRefusedWithOneLine) {
  EscuelaMinima();
  Organizar();
  const int32_t s = SesionDe(1);
  ASSERT_EQ(PonerSesion(s, Hora(0, 0)), 1);
  Comprobar(s, Hora(1, 0));
  EXPECT_EQ(Mensajes(), std::vector<std::string>{W("Sesión ya colocada.")});
  EXPECT_EQ(imposible_, 1);
  EXPECT_EQ(v_.Imposible, 1);
  EXPECT_EQ(Pendiente().NumMovimientos, 0);
}

TEST_F(Cambios, ParaPonerNamesTheDayAndTheHour) {
  EscuelaMinima();
  Organizar();
  const int32_t s = SesionDe(1);
  // Half an hour past hour index 2: hours are shown from 1, which gives 3.5. The day name is still
  // absent because NombreDiaCambios is set only below.
  Comprobar(s, Hora(1, 2) + 1);
  ASSERT_FALSE(Mensajes().empty());
  EXPECT_EQ(Mensajes()[0], "Para poner " + Linea(s) + " -> (3.5)");
  NombreDiaCambios = Dia;
  Comprobar(s, Hora(1, 0));
  EXPECT_EQ(Mensajes()[0], "Para poner " + Linea(s) + " -> Martes(1.0)");
  EXPECT_EQ(imposible_, 0);
  EXPECT_EQ(aviso_, 0);
  ASSERT_EQ(Pendiente().NumMovimientos, 1);
  // The movement carries the session that UltimaSesionConexion gives for the ring. PosAnterior is
  // -1 because the lesson was not placed before.
  EXPECT_EQ(Pendiente().Movimientos[0].Sesion, UltimaSesionConexion(s));
  EXPECT_EQ(Pendiente().Movimientos[0].PosNueva, Hora(1, 0));
  EXPECT_EQ(Pendiente().Movimientos[0].PosAnterior, -1);
}

// The low byte of the result counts the rings to displace and the high byte holds rule flags:
// 0x0801 is flag 0x08 with one ring.
struct CasoRegla {
  const char* nombre;
  int32_t resultado;  // of the trial
  const char* mensaje;  // after the session's subject column when it starts with ','
  bool imposible, aviso;
};

class Reglas : public Cambios, public ::testing::WithParamInterface<CasoRegla> {};

TEST_P(Reglas, EveryRuleHasItsLine) {
  const CasoRegla& c = GetParam();
  EscuelaMinima();
  Organizar();
  const int32_t s = SesionDe(1);  // LEN G2 P1 A2
  g_resultado = c.resultado;
  g_listar = {SesionDe(3)};  // something listed: shown only when possible
  ASSERT_EQ(PonerSesion(SesionDe(3), Hora(2, 0)), 1);
  prueba::SimularPrueba(Trial);
  Comprobar(s, Hora(0, 0));
  std::string esperado = W(c.mensaje);
  // The subject column is the first ten characters of the session's description, so ", ya existe
  // en ese día." is expected right after the padded "LEN".
  if (!esperado.empty() && esperado[0] == ',') esperado = Linea(s).substr(0, 10) + esperado;
  // Two blanks stand before P1: one ends the sentence and one precedes the name.
  if (esperado == "MAXDIA")
    esperado = W("Más horas de las permitidas por profesor y día para ") + " P1";
  if (esperado == "SINPROF")
    esperado = W("No hay suficientes profesores para la conexión ") +
               std::to_string(Sesiones[s].NCon) + ".";
  EXPECT_TRUE(Tiene(esperado)) << esperado;
  EXPECT_EQ(imposible_, c.imposible ? 1 : 0);
  EXPECT_EQ(v_.Imposible, imposible_);
  EXPECT_EQ(aviso_, c.aviso ? 1 : 0);
  // An impossible move stops at its findings.
  EXPECT_EQ(Tiene(W("Es necesario desplazar: ")), !c.imposible);
  // The placement itself is recorded even when the move is impossible; a possible move adds the
  // removal of the listed session, making 2.
  EXPECT_EQ(Pendiente().NumMovimientos, c.imposible ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(
    Banderas, Reglas,
    ::testing::Values(
        CasoRegla{"TenRings", 10, "Exceso de sesiones para desplazar.", true, false},
        CasoRegla{"PartDoesNotFit", 0x0201, "Parte de la sesión no cabe.", true, false},
        CasoRegla{"NoTeachers", 0x8001, "SINPROF", true, false},
        CasoRegla{"SameSubject", 0x0101, ", ya existe en ese día.", false, true},
        CasoRegla{"TeacherMaximum", 0x0801, "MAXDIA", false, true},
        CasoRegla{"OverACut", 0x1001, ", se colocará sobre un corte.", false, true},
        CasoRegla{"TeacherBuilding", 0x2001, ", cambiará de edificio el profesor.", false, true},
        CasoRegla{"GroupBuilding", 0x4001, ", cambiará de edificio el grupo.", false, true},
        CasoRegla{"OneRing", 1, "Es necesario desplazar: ", false, true}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(Cambios, SameSubjectAndCutGiveTwoLinesEachWithTheSubjectColumn) {
  EscuelaMinima();
  Organizar();
  const int32_t s = SesionDe(1);
  // Both flags with a low byte of 0 give 0x1100, so nothing has to be displaced and no such
  // heading follows.
  g_resultado = (0x01 | 0x10) << 8;
  prueba::SimularPrueba(Trial);
  Comprobar(s, Hora(0, 0));
  const std::string col = Linea(s).substr(0, 10);
  // The first line is taken as it comes; the test fixes the order of the two rule lines and that
  // nothing comes after them.
  EXPECT_EQ(Mensajes(),
            (std::vector<std::string>{Mensajes()[0], col + W(", ya existe en ese día."),
                                      col + W(", se colocará sobre un corte.")}));
}

struct CasoCelda {
  int32_t codigo;
  const char* texto;  // the message before " " and the entity; empty: none
  const char* entidad;
};

class CeldasVerCamb : public Cambios, public ::testing::WithParamInterface<CasoCelda> {};

TEST_P(CeldasVerCamb, EveryCellCodeHasItsLine) {
  const CasoCelda& c = GetParam();
  EscuelaMinima();
  Organizar();
  const int32_t s = SesionDe(1);  // LEN G2 P1 A2
  g_celda = c.codigo;
  prueba::SimularCelda(Celda);
  Comprobar(s, Hora(0, 0));
  // A code without a text leaves just the "Para poner" line and raises no warning.
  if (!*c.texto) {
    EXPECT_EQ(Mensajes().size(), 1u);
    EXPECT_EQ(aviso_, 0);
    return;
  }
  // The cell's finding is the last line. Even a prohibited cell only warns and leaves the move
  // possible.
  EXPECT_EQ(Mensajes().back(), W(c.texto) + " " + c.entidad);
  EXPECT_EQ(aviso_, 1);
  EXPECT_EQ(imposible_, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Codigos, CeldasVerCamb,
    ::testing::Values(CasoCelda{-1, "Celda prohibida para el grupo", "G2"},
                      CasoCelda{-2, "Celda prohibida para el profesor", "P1"},
                      CasoCelda{-3, "Celda prohibida para el aula", "A2"},
                      CasoCelda{-4, "Celda no deseada por el grupo", "G2"},
                      CasoCelda{-5, "Celda no deseada por el profesor", "P1"},
                      CasoCelda{-6, "Celda no deseada para el aula", "A2"},
                      CasoCelda{-7, "Celda prohibida para la asignatura", "LEN"},
                      CasoCelda{-8, "Celda no deseada para la asignatura", "LEN"},
                      CasoCelda{1, "", ""}, CasoCelda{-9, "", ""}, CasoCelda{-14, "", ""}),
    prueba::Nombrar([](const CasoCelda& c) { return "codigo " + std::to_string(-c.codigo) + " " + c.entidad; }));

TEST_F(Cambios, PreferenceLinesShowTheReadableCode) {
  EscuelaMinima();
  Organizar();
  const int32_t s = SesionDe(1);
  plat::CopiarCampo(Grupos[1].CodPref, "Ap02");
  plat::CopiarCampo(Profes[0].CodPref, "2.02");
  plat::CopiarCampo(Aulas[1].CodPref, "Bx24");
  plat::CopiarCampo(LineasAsig[1].CodPref, "@p01");
  // Builds the expected text with the same PreferenciasATexto and then turns control characters,
  // line breaks included, into "-", since a message must stay on one line. The unsigned cast
  // matters: where char is signed, accented letters would be negative and be replaced too.
  auto legible = [](const char* texto) {
    char cod[TamCodigoPreferencias] = {};
    plat::CopiarCampo(cod, texto);
    char t[TamTextoPreferencias];
    PreferenciasATexto(cod, t, sizeof t);
    std::string r = t;
    for (char& ch : r)
      if (static_cast<unsigned char>(ch) < 0x20) ch = '-';
    return r;
  };
  prueba::SimularCelda(Celda);
  const std::pair<int32_t, std::string> casos[] = {
      {-10, "No se cumplen pref (" + legible("Ap02") + ") del grupo G2"},
      {-11, "No se cumplen pref (" + legible("2.02") + ") del profesor P1"},
      {-12, "No se cumplen pref (" + legible("Bx24") + ") del aula A2"},
      {-13, "No se cumplen pref (" + legible("@p01") + ") de la asignatura LEN"}};
  for (const auto& [codigo, texto] : casos) {
    g_celda = codigo;
    Comprobar(s, Hora(0, 0));
    EXPECT_EQ(Mensajes().back(), texto);
    EXPECT_EQ(texto.find('\n'), std::string::npos);
  }
}

TEST_F(Cambios, RealConflictIsListedAndBecomesARemoval) {
  EscuelaMinima();
  Organizar();
  const int32_t mat = SesionDe(0, 0), len = SesionDe(1);  // both taught by P1
  ASSERT_EQ(PonerSesion(len, Hora(2, 1)), 1);
  Comprobar(mat, Hora(2, 1));
  EXPECT_EQ(imposible_, 0);
  EXPECT_EQ(aviso_, 1);
  const std::vector<std::string> m = Mensajes();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[1], W("Es necesario desplazar: "));
  EXPECT_EQ(m[2], " - " + Linea(len));
  ASSERT_EQ(Pendiente().NumMovimientos, 2);
  EXPECT_EQ(Pendiente().Movimientos[1].Sesion, UltimaSesionConexion(len));
  // A new position of -1 marks a removal; the old position is kept beside it.
  EXPECT_EQ(Pendiente().Movimientos[1].PosNueva, -1);
  EXPECT_EQ(Pendiente().Movimientos[1].PosAnterior, Hora(2, 1));
  ListarDesplazadas(v_);
  EXPECT_EQ(SesionesDesplazadas[0], UltimaSesionConexion(len));
  // The list of displaced sessions ends at the first -1.
  EXPECT_EQ(SesionesDesplazadas[1], -1);
  EXPECT_EQ(v_.Pagina, CombinacionTrabajo);
}

TEST_F(Cambios, FixedSessionIsNeverDisplaced) {
  EscuelaMinima();
  Organizar();
  const int32_t mat = SesionDe(0, 0), len = SesionDe(1);
  ASSERT_EQ(PonerSesion(len, Hora(2, 1)), 1);
  RecorrerAnillo(len, SES_FIJA);
  Comprobar(mat, Hora(2, 1));
  EXPECT_EQ(imposible_, 1);
  EXPECT_TRUE(Tiene(W("Es necesario desplazar una sesión fija: (") + Linea(len) + ")"));
  EXPECT_FALSE(Tiene(W("Es necesario desplazar: ")));
  // Only the placement is pending: the fixed lesson gets no removal and so does not reach the
  // displaced list.
  EXPECT_EQ(Pendiente().NumMovimientos, 1);
  ListarDesplazadas(v_);
  EXPECT_EQ(SesionesDesplazadas[0], -1);
  EXPECT_EQ(Sesiones[len].Posicion, Hora(2, 1));
}

TEST_F(Cambios, NineRingsAreListedAndTenAreTooMany) {
  EscuelaPequena();
  Organizar();
  std::vector<int32_t> anillos;
  // Collects ten placed lessons that are alone in their ring, that is, whose Siguiente is
  // themselves. The slot depends on how many were placed, so k = 7 goes to day 2, hour 1, and a
  // refused session leaves that slot for the next one.
  for (int32_t s = UltimaSesion; s >= 0 && anillos.size() < 10; --s) {
    if (Sesiones[s].Linea >= MaxLineas || Sesiones[s].Siguiente != s) continue;
    const int k = static_cast<int>(anillos.size());
    if (PonerSesion(s, Hora(k % 5, k / 5)) == 1) anillos.push_back(s);
  }
  ASSERT_EQ(anillos.size(), 10u);
  // Looks for a real lesson still unplaced; the school must have one, as the scan stops only
  // there.
  int32_t s = 0;
  while (Sesiones[s].Linea >= MaxLineas || Sesiones[s].Posicion >= 0) ++s;
  prueba::SimularPrueba(Trial);
  g_listar.assign(anillos.begin(), anillos.begin() + 9);
  g_resultado = 9;
  Comprobar(s, Hora(0, 5));
  EXPECT_EQ(imposible_, 0);
  EXPECT_TRUE(Tiene(W("Es necesario desplazar: ")));
  for (int k = 0; k < 9; ++k) EXPECT_TRUE(Tiene(" - " + Linea(anillos[k]))) << k;
  // One placement and nine removals.
  EXPECT_EQ(Pendiente().NumMovimientos, 10);
  ListarDesplazadas(v_);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(SesionesDesplazadas[k], anillos[k]);
  EXPECT_EQ(SesionesDesplazadas[9], -1);

  g_listar = anillos;
  g_resultado = 10;
  Comprobar(s, Hora(0, 5));
  EXPECT_EQ(imposible_, 1);
  EXPECT_TRUE(Tiene(W("Exceso de sesiones para desplazar.")));
  EXPECT_FALSE(Tiene(W("Es necesario desplazar: ")));
}

TEST_F(Cambios, PlaceholderMemberGetsNoParaPonerLine) {
  EscuelaPequena();
  Organizar();
  // The REL/VAL pair of connection 3 is one ring.
  int32_t rel = -1;
  // Stops at the first session of connection 3 that shares its ring with another.
  for (int32_t s = 0; s <= UltimaSesion && rel < 0; ++s)
    if (Sesiones[s].NCon == 3 && Sesiones[s].Siguiente != s) rel = s;
  ASSERT_GE(rel, 0);
  auto paraPoner = [&] {
    int n = 0;
    // Searching backwards from position 0 can match only at the start of the message.
    for (const std::string& m : Mensajes()) n += m.rfind("Para poner", 0) == 0 ? 1 : 0;
    return n;
  };
  Comprobar(rel, Hora(4, 4));
  EXPECT_EQ(paraPoner(), 2);
  // Without a line the partner has nothing to describe, so the count falls from 2 to 1.
  Sesiones[Sesiones[rel].Siguiente].Linea = NINGUNO;
  Comprobar(rel, Hora(4, 4));
  EXPECT_EQ(paraPoner(), 1);
}

TEST_F(Cambios, AlternationWarning) {
  EscuelaMinima();
  Organizar();
  ASSERT_EQ(PonerSesion(SesionDe(0, 0), Hora(0, 0)), 1);
  const int32_t s = SesionDe(0, 1);
  // The first lesson is on day 0: day 1 is too close and warns, while day 3 below passes. This
  // message takes nine characters of the description, not ten.
  Comprobar(s, Hora(1, 3));
  EXPECT_EQ(aviso_, 1);
  EXPECT_TRUE(Tiene("La alternancia no se cumple para " + Linea(s).substr(0, 9)));
  Comprobar(s, Hora(3, 3));
  EXPECT_FALSE(Tiene("La alternancia no se cumple para " + Linea(s).substr(0, 9)));
}

TEST_F(Cambios, FreeTextOnAnotherOfTheSameTeacherAnnouncesItsRemoval) {
  EscuelaMinima();
  Organizar();
  NumTextosLibres = 1;
  TTextoLibre& otro = TextosLibres[0];
  otro.Posicion = static_cast<int16_t>(Hora(2, 1));
  otro.Prof = 0;  // P1
  otro.Grupo = 1;
  otro.Aula = NINGUNO;
  TextoAColocar.Posicion = 0;
  TextoAColocar.Prof = 0;
  // With no group or classroom in the new text, the teacher is the one entity both texts share.
  TextoAColocar.Grupo = NINGUNO;
  TextoAColocar.Aula = NINGUNO;
  Profes[0].Marcas[Hora(2, 1)] = 'x';
  Comprobar(-1, Hora(2, 1));
  EXPECT_EQ(imposible_, 0);
  EXPECT_EQ(aviso_, 1);
  const std::vector<std::string> m = Mensajes();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0], "Celda prohibida para el profesor  P1");
  // Day index 2 and hour index 1 are shown counted from 1, as 3 and 2.0; the absent classroom
  // leaves its place empty.
  EXPECT_EQ(m[1], W("Se eliminará un texto del prof: P1 grupo: G2 y aula: . dia: 3 hora: 2.0"));
  ASSERT_EQ(Pendiente().NumMovimientos, 1);
  // The removal is recorded under a special session value, which is why the displaced list below
  // stays empty.
  EXPECT_EQ(Pendiente().Movimientos[0].Sesion, SESION_TEXTO_LIBRE);
  EXPECT_EQ(Pendiente().Movimientos[0].PosAnterior, Hora(2, 1));
  ListarDesplazadas(v_);
  EXPECT_EQ(SesionesDesplazadas[0], -1);
  // A text of other entities stays.
  otro.Prof = 1;
  Profes[0].Marcas[Hora(2, 1)] = '.';
  Comprobar(-1, Hora(2, 1));
  EXPECT_TRUE(Mensajes().empty());
  EXPECT_EQ(aviso_, 0);
  // The table of free texts and its count are global, so the test empties what it filled.
  VaciarTextoLibre(otro);
  NumTextosLibres = 0;
}

TEST_F(Cambios, NeitherSessionNorTextIsUnknown) {
  EscuelaMinima();
  Organizar();
  Comprobar(-1, Hora(0, 0));
  EXPECT_EQ(Mensajes(), std::vector<std::string>{W("Sesión desconocida.")});
  EXPECT_EQ(imposible_, 1);
  Comprobar(MaxSesiones + 5, Hora(0, 0));  // an index outside the table
  EXPECT_EQ(Mensajes(), std::vector<std::string>{W("Sesión desconocida.")});
}

TEST_F(Cambios, MessagesAreBoundedInNumberAndLength) {
  TVerCambios v;
  // The message numbered 100 is the 101st and is dropped; those already stored stay.
  for (int i = 0; i < 101; ++i) AnadeMensaje(v, "m" + std::to_string(i));
  EXPECT_EQ(v.NumMensajes, 100);
  EXPECT_STREQ(v.Mensajes[99], "m99");
  TVerCambios w;
  AnadeMensaje(w, std::string(150, 'a'));
  EXPECT_EQ(std::string(w.Mensajes[0]), std::string(99, 'a'));
}

TEST_F(Cambios, DisplacedListSkipsTextsPlacementsAndSessionsMovedAgain) {
  EscuelaMinima();
  Organizar();
  int32_t lista[TamListaConflictos];
  int32_t a = 0, b = 0;
  EmpezarComprobacion(v_, lista, a, b);
  TCombinacion& c = Combinaciones[CombinacionTrabajo];
  // The fields are session, new position and old position. Session 5 is removed from 3 but placed
  // again at 8, the text is no session, and 2 is only placed, so just 7 and 9 remain displaced.
  const TMovimiento movs[] = {{5, -1, 3}, {7, -1, 4}, {5, 8, -1},
                              {SESION_TEXTO_LIBRE, -1, 2}, {9, -1, 6}, {2, 4, -1}};
  for (const TMovimiento& m : movs) c.Movimientos[c.NumMovimientos++] = m;
  // A leftover from an earlier, longer list: the call must overwrite the whole table with -1, not
  // just the entry after the last session.
  SesionesDesplazadas[150] = 42;
  ListarDesplazadas(v_);
  EXPECT_EQ(SesionesDesplazadas[0], 7);
  EXPECT_EQ(SesionesDesplazadas[1], 9);
  for (int i = 2; i < MaxDesplazadas; ++i) EXPECT_EQ(SesionesDesplazadas[i], -1) << i;
  // A damaged count is bounded.
  c.NumMovimientos = 100000;
  ListarDesplazadas(v_);
  EXPECT_EQ(SesionesDesplazadas[0], 7);
}

}  // namespace

}  // namespace prueba_vercamb
