/*
 * Exercises the editing of a timetable by hand, from picking a lesson to placing it and undoing
 * the move. Picking a lesson or a free text fills the global edit texts, and the searches then
 * read those texts as what the user typed. PonerSesionEditada takes whatever is picked, lets the
 * change viewer decide when something is in the way, and writes the move to the undo history.
 * Nearly all of this runs on global tables and variables, so the fixture sets them up before each
 * test and the tests assign the picked lesson or text before placing it. Cells are addressed by
 * day and half-hour position, while the placing helpers take whole hours: hour 2 is position 4.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "generator/Anfitrion.h"
#include "generator/Avanzado.h"
#include "generator/VerCamb.h"
#include "model/Ajustes.h"
#include "platform/text/Texto.h"
#include "solutions/Deshacer.h"
#include "solutions/PonerEditada.h"
#include "tests/EscuelaEdicion.h"
#include "tests/NombresCasos.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_soluc2 {

namespace {

using edicion::EscuelaEdicion;

// The literals here are UTF-8, while the record fields and the panel text hold Windows-1252, so
// accented expectations for those go through W. Status bar and message texts are compared with the
// UTF-8 literal directly.
std::string W(const char* utf8) { return plat::Utf8AWin1252(utf8); }

// Takes the field by reference to its array and returns a std::string, so EXPECT_EQ compares
// contents and not addresses.
template <std::size_t N>
std::string Campo(const char (&c)[N]) {
  return std::string(plat::TextoCampo(c));
}

// Adds to the school of EscuelaEdicion a host that answers for the change viewer, and resets the
// globals used in placing by hand.
class Soluc2 : public EscuelaEdicion {
 protected:
  void SetUp() override {
    EscuelaEdicion::SetUp();
    InstalarAnfitrion(&host_);
    // -1 marks an unused entry, so a test can tell that a displaced lesson was written to the
    // list.
    for (int32_t& d : SesionesDesplazadas) d = -1;
    BorrarCombinaciones(1);
  }
  // The installed pointer refers to host_, which dies with the fixture, and VerCambiosMano may
  // hold a lambda over a test's locals. Both are cleared before the base class takes the school
  // down.
  void TearDown() override {
    InstalarAnfitrion(nullptr);
    VerCambiosMano = nullptr;
    SesionAColocar = -1;
    EscuelaEdicion::TearDown();
  }
  static int32_t Dia(int32_t slot) { return slot / (2 * NumHoras); }
  static int32_t Pos(int32_t slot) { return slot % (2 * NumHoras); }
  // A free text of teacher p at day d, hour h.
  static int32_t Texto(int32_t p, int d, int h, const char* linea = "GUARDIA") {
    // Needs a free record, since the index is used unchecked. Setting both a position and a line
    // is what makes the record count as used; otherwise the next call would be given the same one.
    const int32_t i = NuevoTextoLibre();
    TTextoLibre& t = TextosLibres[i];
    t.Posicion = static_cast<int16_t>(Hora(d, h));
    t.Prof = p;
    plat::CopiarCampo(t.Lineas[0], linea);
    return i;
  }
  // Counts entries, not steps: one step that moves two lessons adds two. A negative Paso marks an
  // unused entry.
  static int EntradasEnUso() {
    int n = 0;
    for (int i = 0; i < MaxPasosDeshacer; ++i) n += HistoriaDeshacer->Pasos[i].Paso >= 0;
    return n;
  }
  // Answers the change viewer from respuestasCambios and lists each time it was shown in
  // vistasCambios.
  TAnfitrionSinPantalla host_;
};

// ---------------------------------------------------------------- edited lesson

TEST_F(Soluc2, ElegirSesionEditadaDescribesTheLesson) {
  std::string panel;
  PanelSesionEditada = [&](const std::string& t) { panel = t; };
  const int32_t s = SesionDe(2);  // HIS G1 P2 A1, two hours
  Colocar(2, 0, 1, 2);
  // The assigned teacher differs from the lesson's own P2, so the status bar and panel show index
  // 2 in brackets, as P2(P3), while the Prof field keeps plain P2.
  Sesiones[s].ProfAsignado = 2;
  VaciarTextoLibre(TextoLibreEditado);
  // Gives the edited text a position so that the check for -1 further down proves that picking a
  // lesson drops the picked text.
  TextoLibreEditado.Posicion = 4;
  ElegirSesionEditada(s);
  const TTextosSesionEditada& t = TextosSesionEditada;
  EXPECT_EQ(SesionEditada, s);
  EXPECT_EQ(Campo(t.Asig), "HIS");
  EXPECT_EQ(Campo(t.Grupo), "G1");
  EXPECT_EQ(Campo(t.Prof), "P2");
  EXPECT_EQ(Campo(t.Aula), "A1");
  EXPECT_EQ(Campo(t.Duracion), "2");
  EXPECT_EQ(Campo(t.MarcaProf), "");
  // The slot counts from zero and the text from one: day 1, hour 2 reads as day 2, hour 3.0.
  EXPECT_EQ(t.Inicio, Hora(1, 2));
  EXPECT_EQ(Campo(t.Posicion), W("Día: 2, Hora: 3.0"));
  EXPECT_EQ(TextoLibreEditado.Posicion, -1);
  EXPECT_EQ(ui_.estado[2], "Asig: HIS  Grup: G1  Prof: P2(P3)  Aula: A1  Ses: 2  Tipo:  (Día: "
                           "2, Hora: 3.0)");
  EXPECT_EQ(panel, W("HIS G1 P2(P3) A1  2  \nDía: 2, Hora: 3.0"));
  // The type character of the line.
  Sesiones[s].Tipo = 'B';
  ElegirSesionEditada(s);
  EXPECT_EQ(Campo(TextosSesionEditada.Tipo), "B");
}

// The width is counted in half hours, so 3 gives one and a half, written as a 1 and the
// single-byte half sign. The lesson is not placed, hence the wording in the position text.
TEST_F(Soluc2, ElegirSesionEditadaOfThreeHalfHoursGivesOneAndAHalf) {
  MediasHoras = 1;
  const int32_t s = SesionDe(3);
  Sesiones[s].AnchoLeccion = 3;
  ElegirSesionEditada(s);
  EXPECT_EQ(Campo(TextosSesionEditada.Duracion), "1\xBD");
  EXPECT_EQ(Campo(TextosSesionEditada.Posicion), "Sin colocar");
}

// When the lesson's own teacher or classroom is undetermined, the chosen one is shown: index 1
// gives P2 and index 2 gives A3. The teacher then carries an asterisk, and the line's classroom
// pattern goes to a field of its own.
TEST_F(Soluc2, UndeterminedTeacherAndAlternativeClassrooms) {
  const int32_t s = SesionDe(3);
  Sesiones[s].Prof = INDETERMINADO;
  Sesiones[s].ProfElegido = 1;
  Sesiones[s].Aula = INDETERMINADO;
  Sesiones[s].AulaElegida = 2;
  plat::CopiarCampo(LineasAsig[3].Aula[0], "A*");
  ElegirSesionEditada(s);
  EXPECT_EQ(Campo(TextosSesionEditada.Prof), "P2");
  EXPECT_EQ(Campo(TextosSesionEditada.MarcaProf), "*");
  EXPECT_EQ(Campo(TextosSesionEditada.Aula), "A3");
  EXPECT_EQ(Campo(TextosSesionEditada.PatronAula), "A*");
}

TEST_F(Soluc2, ElegirSesionEditadaOfNoneEmptiesTheTexts) {
  ElegirSesionEditada(SesionDe(3));
  TextoLibreEditado.Posicion = 3;
  // A record whose Linea is NINGUNO lies within the table but is no lesson. UltimaSesion is the
  // last valid index, so one more is the first past the end.
  int32_t placeholder = -1;
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea == NINGUNO) placeholder = s;
  for (int32_t s : {-1, placeholder, UltimaSesion + 1}) {
    if (s == -1 && placeholder == -1) continue;
    ElegirSesionEditada(s);
    EXPECT_EQ(Campo(TextosSesionEditada.Asig), "") << s;
    EXPECT_EQ(Campo(TextosSesionEditada.Posicion), "") << s;
    EXPECT_EQ(TextosSesionEditada.Inicio, -1) << s;
    EXPECT_EQ(TextoLibreEditado.Posicion, -1) << s;
    EXPECT_EQ(ui_.estado[2], "") << s;
  }
  EXPECT_EQ(SesionEditada, SesionDe(3));  // the picked lesson stays
}

// A picked text and a picked lesson exclude each other: the preset lesson 3 becomes -1. Indexes
// outside the table leave the picked lesson alone and only clear the slot and the position text.
TEST_F(Soluc2, ElegirTextoEditadoCopiesTheText) {
  const int32_t i = Texto(1, 2, 0);
  TextosLibres[i].Grupo = 0;
  SesionEditada = 3;
  std::string panel;
  PanelSesionEditada = [&](const std::string& t) { panel = t; };
  ElegirTextoEditado(i);
  EXPECT_EQ(SesionEditada, -1);
  // The record is compared byte by byte, so a field that was not copied would show, even one the
  // texts below leave out.
  EXPECT_EQ(std::memcmp(&TextoLibreEditado, &TextosLibres[i], sizeof(TTextoLibre)), 0);
  EXPECT_EQ(TextosSesionEditada.Inicio, Hora(2, 0));
  // The text has no classroom, so its label stays in the status bar with nothing after it, while
  // the panel leaves just a gap.
  EXPECT_EQ(ui_.estado[2], "Grup: G1  Prof: P2  Aula:   Texto: GUARDIA  (Día: 3, Hora: 1.0)");
  EXPECT_EQ(panel, W("G1 P2  GUARDIA \nDía: 3, Hora: 1.0"));
  // No such text: only the slot and position go.
  SesionEditada = 3;
  for (int32_t k : {-1, MaxTextosLibres}) {
    ElegirTextoEditado(k);
    EXPECT_EQ(TextosSesionEditada.Inicio, -1);
    EXPECT_EQ(Campo(TextosSesionEditada.Posicion), "");
    EXPECT_EQ(SesionEditada, 3);
  }
}

// ---------------------------------------------------------------- free texts

TEST_F(Soluc2, BuscarTextoLibreByTheArrayOfTheTimetable) {
  // The array passed in decides which field of the text is compared: Profes the teacher, Aulas the
  // classroom, Grupos the group. This one text is therefore found as teacher 1 and as classroom 2.
  const int32_t i = Texto(1, 2, 0);
  TextosLibres[i].Aula = 2;
  EXPECT_EQ(BuscarTextoLibre(2, 0, Profes, 1), i);
  EXPECT_EQ(BuscarTextoLibre(2, 0, Aulas, 2), i);
  EXPECT_EQ(BuscarTextoLibre(2, 0, Grupos, 0), -1);  // it has no group
  EXPECT_EQ(BuscarTextoLibre(2, 0, Profes, 0), -1);
  EXPECT_EQ(BuscarTextoLibre(2, 1, Profes, 1), -1);
  EXPECT_EQ(BuscarTextoLibre(9, 0, Profes, 1), -1);  // past the week
  EXPECT_EQ(BuscarTextoLibre(2, 0, Profes, -1), -1);
  EXPECT_EQ(BuscarTextoLibre(2, 0, Profes, MaxProfes), -1);
  // An array that is none of the three has no matching field in a text, so the search finds
  // nothing.
  EXPECT_EQ(BuscarTextoLibre(2, 0, EntidadAuxiliar, 0), -1);
  // A deleted teacher's id (29999) names no text, not those without a teacher.
  Profes[2].Id = NINGUNO;
  Texto(NINGUNO, 2, 0);
  EXPECT_EQ(BuscarTextoLibre(2, 0, Profes, 2), -1);
}

// A record is free when its position is -1 or when all its lines are empty. The search runs from
// the lowest index, so 700, emptied of its lines, comes before 900, which has lost only its
// position.
TEST_F(Soluc2, NuevoTextoLibreTakesTheFirstFreeOrEmptyRecord) {
  for (int i = 0; i < MaxTextosLibres; ++i) Texto(0, 0, 0);
  EXPECT_EQ(NuevoTextoLibre(), -1);
  std::memset(TextosLibres[700].Lineas, 0, sizeof TextosLibres[700].Lineas);
  TextosLibres[900].Posicion = -1;
  EXPECT_EQ(NuevoTextoLibre(), 700);
  // The record is cleared as it is handed out: the old position and teacher of 700 are gone.
  EXPECT_EQ(TextosLibres[700].Posicion, -1);
  EXPECT_EQ(TextosLibres[700].Prof, NINGUNO);
  EXPECT_EQ(NuevoTextoLibre(), 700);  // handed out again until it is used
  TextosLibres[700].Posicion = 0;
  // The third line alone is enough to make the record used, so the search moves on to 900.
  plat::CopiarCampo(TextosLibres[700].Lineas[2], "x");
  EXPECT_EQ(NuevoTextoLibre(), 900);
}

// A text is freed when a lesson occupies the same slot for the same teacher, or when its position
// lies past the last slot. The text an hour later and the one of another teacher in the same slot
// both stay.
TEST_F(Soluc2, DepurarTextosLibresFreesTextsUnderLessonsAndPastTheWeek) {
  Colocar(1, 0, 0, 0);  // LEN of P1 at Monday 1st hour
  const int32_t bajo = Texto(0, 0, 0), libre = Texto(0, 0, 1), otro = Texto(1, 0, 0),
                fuera = Texto(0, 0, 0);
  // The week has NumDias * NumHoras * 2 half-hour slots numbered from 0, so this is the first one
  // outside it.
  TextosLibres[fuera].Posicion = static_cast<int16_t>(NumDias * NumHoras * 2);
  SolucionModificada = 0;
  DepurarTextosLibres();
  EXPECT_EQ(TextosLibres[bajo].Posicion, -1);
  EXPECT_EQ(TextosLibres[fuera].Posicion, -1);
  EXPECT_EQ(TextosLibres[libre].Posicion, Hora(0, 1));
  EXPECT_EQ(TextosLibres[otro].Posicion, 0);
  EXPECT_EQ(SolucionModificada, 1);
}

// ---------------------------------------------------------------- typed lessons

struct Nombres {
  // What the user typed in the four fields.
  const char *asig, *grupo, *prof, *aula;
  int resultado;
  const char* mensaje;  // UTF-8; null: none
  // The ids expected in the output arguments; -7 stands for one that must not have been written.
  int32_t idAsig, idGrupo, idProf, idAula;
};

// Runs the check of the four typed names once for each row of the table below.
class ComprobarNombres : public Soluc2, public ::testing::WithParamInterface<Nombres> {};

TEST_P(ComprobarNombres, FirstUnknownNameIsReported) {
  const Nombres& c = GetParam();
  plat::CopiarCampo(TextosSesionEditada.Asig, c.asig);
  plat::CopiarCampo(TextosSesionEditada.Grupo, c.grupo);
  plat::CopiarCampo(TextosSesionEditada.Prof, c.prof);
  plat::CopiarCampo(TextosSesionEditada.Aula, c.aula);
  // -7 is neither a valid index nor one of the special ids, so an output that was never assigned
  // can be told apart from one set to NINGUNO.
  int32_t a = -7, g = -7, p = -7, au = -7;
  EXPECT_EQ(ComprobarNombresSesion(a, g, p, au), c.resultado);
  if (c.mensaje) {
    // ASSERT, because the lines after it index the first message.
    ASSERT_EQ(ui_.mensajes.size(), 1u);
    EXPECT_EQ(ui_.mensajes[0].texto, c.mensaje);
    EXPECT_EQ(ui_.mensajes[0].titulo, "Atención");
    EXPECT_EQ(ui_.mensajes[0].flags, plat::MB_ICONERROR);
  } else {
    EXPECT_TRUE(ui_.mensajes.empty());
  }
  EXPECT_EQ(a, c.idAsig);
  EXPECT_EQ(g, c.idGrupo);
  EXPECT_EQ(p, c.idProf);
  EXPECT_EQ(au, c.idAula);
}

// Names are checked in the order subject, group, teacher, classroom, and the first unknown one
// stops the check: with group G9 the subject id is 0, the group becomes NINGUNO and the last two
// stay at -7. Only the subject is required. An empty group or classroom gives NINGUNO without an
// error, and G* gives INDETERMINADO.
INSTANTIATE_TEST_SUITE_P(
    Soluc2, ComprobarNombres,
    ::testing::Values(
        Nombres{"", "G1", "P1", "A1", 1, "Se debe escribir un nombre de asignatura.", -7, -7, -7, -7},
        Nombres{"XX", "", "", "", 1, "Asignatura desconocida.", NINGUNO, -7, -7, -7},
        Nombres{"MAT", "G9", "", "", 1, "Grupo desconocido.", 0, NINGUNO, -7, -7},
        Nombres{"MAT", "G1", "P9", "A1", 1, "Profesor desconocido.", 0, 0, NINGUNO, -7},
        Nombres{"MAT", "", "P1", "Z", 1, "Aula desconocida.", 0, NINGUNO, 0, NINGUNO},
        Nombres{"MAT", "G*", "P2", "", 0, nullptr, 0, INDETERMINADO, 1, NINGUNO},
        Nombres{"ING", "G2", "P3", "A3", 0, nullptr, 3, 1, 2, 2}),
    prueba::Nombrar([](const Nombres& c) {
      return std::string(c.asig) + " " + c.grupo + " " + c.prof + " " + c.aula;
    }));

// A search from 0 makes two passes, first over unplaced lessons and then over placed ones. From
// another index it makes no such distinction and takes the first match from there, going round the
// end of the table.
TEST_F(Soluc2, BuscarSesionEscritaFromZeroPrefersAnUnplacedLesson) {
  const int32_t a = SesionDe(0, 0), b = SesionDe(0, 1);
  // The search goes by index, so the two lessons are sorted instead of relying on the order in
  // which the school created them.
  const int32_t primera = std::min(a, b), segunda = std::max(a, b);
  ASSERT_EQ(PonerSesion(primera, Hora(0, 0)), 1);
  // Fills the edit texts that BuscarSesionEscrita compares with; without it there would be nothing
  // typed.
  ElegirSesionEditada(primera);
  EXPECT_EQ(BuscarSesionEscrita(0), segunda);
  EXPECT_EQ(SesionEditada, segunda);
  // Started elsewhere, the first match from there on, placed or not.
  EXPECT_EQ(BuscarSesionEscrita(primera), primera);
  EXPECT_EQ(BuscarSesionEscrita(segunda + 1), primera);  // round the end
  // Both placed: the second pass takes a placed one.
  ASSERT_EQ(PonerSesion(segunda, Hora(1, 0)), 1);
  EXPECT_EQ(BuscarSesionEscrita(0), primera);
  EXPECT_TRUE(ui_.mensajes.empty());
}

// The typed length is compared with the hours from that unit to the end of the lesson: 2 finds the
// first unit of HIS and 1 its second. The typed type must match as well, so G finds nothing, which
// drops the picked lesson and brings a warning.
TEST_F(Soluc2, BuscarSesionEscritaFiltersByLengthAndType) {
  ElegirSesionEditada(SesionDe(2, 0));  // HIS, two hours
  EXPECT_EQ(BuscarSesionEscrita(0), SesionDe(2, 0));
  plat::CopiarCampo(TextosSesionEditada.Duracion, "1");
  EXPECT_EQ(BuscarSesionEscrita(0), SesionDe(2, 1));  // only the second unit passes
  plat::CopiarCampo(TextosSesionEditada.Duracion, "2");
  TextosSesionEditada.Tipo[0] = 'G';
  EXPECT_EQ(BuscarSesionEscrita(0), -1);
  EXPECT_EQ(SesionEditada, -1);
  EXPECT_EQ(Campo(TextosSesionEditada.Posicion), W("Sesión desconocida"));
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_EQ(ui_.mensajes[0].texto, "Esta sesión no existe en los datos");
  EXPECT_EQ(ui_.mensajes[0].flags, plat::MB_ICONWARNING);
}

// An unknown subject ends the search before any lesson is compared. The single message is the one
// about the name; the warning about a missing lesson is not added.
TEST_F(Soluc2, BuscarSesionEscritaRefusesUnknownNames) {
  // Any value but -1 will do: it shows that a failed search drops the picked lesson.
  SesionEditada = 4;
  plat::CopiarCampo(TextosSesionEditada.Asig, "NADA");
  EXPECT_EQ(BuscarSesionEscrita(0), -1);
  EXPECT_EQ(SesionEditada, -1);
  EXPECT_EQ(ui_.mensajes.size(), 1u);
}

// For a lesson with an undetermined teacher, the match depends on whether its row lists the chosen
// teacher, 0, and not on the typed P3, which is 2. Putting 2 in that column instead therefore
// breaks the match.
TEST_F(Soluc2, BuscarSesionEscritaWithUndeterminedTeacherAndClassroomPattern) {
  const int32_t s = SesionDe(3);  // ING G2
  Sesiones[s].Prof = INDETERMINADO;
  Sesiones[s].ProfElegido = 0;
  Sesiones[s].FilaAsigProf = 0;
  Sesiones[s].Aula = INDETERMINADO;
  Sesiones[s].AulaElegida = NINGUNO;
  plat::CopiarCampo(LineasAsig[3].Aula[0], "A*");
  FilasAsigProf[0].Id = 0;
  FilasAsigProf[0].IdProf[3] = 0;
  // Group, length and type stay empty and so do not narrow the search.
  std::memset(&TextosSesionEditada, 0, sizeof TextosSesionEditada);
  plat::CopiarCampo(TextosSesionEditada.Asig, "ING");
  plat::CopiarCampo(TextosSesionEditada.Prof, "P3");
  plat::CopiarCampo(TextosSesionEditada.Aula, "A2");
  // Its row lists the teacher chosen for it: the lesson matches.
  EXPECT_EQ(BuscarSesionEscrita(0), s);
  // The typed classroom becomes the chosen one of the members whose own
  // teacher is the typed one: here none.
  EXPECT_EQ(Sesiones[s].AulaElegida, NINGUNO);
  // The row does not list it: no match.
  FilasAsigProf[0].IdProf[3] = 2;
  EXPECT_EQ(BuscarSesionEscrita(0), -1);
  // An own teacher typed: the chosen classroom is set.
  Sesiones[s].Prof = 2;
  EXPECT_EQ(BuscarSesionEscrita(0), s);
  EXPECT_EQ(Sesiones[s].AulaElegida, 1);
  // A classroom the pattern does not match.
  plat::CopiarCampo(TextosSesionEditada.Aula, "A1");
  plat::CopiarCampo(LineasAsig[3].Aula[0], "A2");
  EXPECT_EQ(BuscarSesionEscrita(0), -1);
}

// Goes round the lessons that match the given one, picking each in turn, so from the last it
// returns to the first. A negative index comes back unchanged.
TEST_F(Soluc2, SiguienteSesionIgual) {
  const int32_t a = SesionDe(0, 0), b = SesionDe(0, 1);
  EXPECT_EQ(SiguienteSesionIgual(a), b);
  EXPECT_EQ(Campo(TextosSesionEditada.Posicion), "Sin colocar");
  ASSERT_EQ(PonerSesion(a, Hora(1, 2)), 1);
  EXPECT_EQ(SiguienteSesionIgual(b), a);
  // This position text has Dia without the accent, unlike the one ElegirSesionEditada writes, so
  // the literal needs no conversion.
  EXPECT_EQ(Campo(TextosSesionEditada.Posicion), "Dia: 2, Hora: 3.0");
  // The only lesson of its kind gives itself.
  EXPECT_EQ(SiguienteSesionIgual(SesionDe(3)), SesionDe(3));
  // The second unit of a lesson with no other match: none.
  EXPECT_EQ(SiguienteSesionIgual(SesionDe(2, 1)), -1);
  EXPECT_EQ(SesionEditada, -1);
  EXPECT_EQ(Campo(TextosSesionEditada.Posicion), W("Sesión desconocida"));
  EXPECT_EQ(SiguienteSesionIgual(-3), -3);
}

// Twins must share the teacher as well as the line. An undetermined lesson is compared by its
// chosen teacher: with 1 it is passed over and a returns itself, with 0 it is the next one again.
TEST_F(Soluc2, SiguienteSesionIgualSkipsAnotherTeachersLesson) {
  const int32_t a = SesionDe(0, 0), b = SesionDe(0, 1);
  Sesiones[b].Prof = 1;
  EXPECT_EQ(SiguienteSesionIgual(a), a);
  // Undetermined, with another teacher chosen: skipped too.
  Sesiones[b].Prof = INDETERMINADO;
  Sesiones[b].ProfElegido = 1;
  EXPECT_EQ(SiguienteSesionIgual(a), a);
  // With the same teacher chosen: found.
  Sesiones[b].ProfElegido = 0;
  EXPECT_EQ(SiguienteSesionIgual(a), b);
  EXPECT_EQ(SiguienteSesionIgual(b), a);
}

// ---------------------------------------------------------------- fixing and marking

TEST_F(Soluc2, FixedAndMarkedExcludeEachOtherOnARing) {
  // These two lessons are held at the same time, and a change to either reaches both, whichever
  // group, teacher or classroom timetable the cell is read from.
  const int32_t rel = SesionDe(4), val = SesionDe(5);
  Colocar(4, 0, 2, 2);
  // Position 4 is hour 2 counted in half hours.
  const int d = 2, p = 4;
  MarcarSesion(Grupos, 0, d, p);
  EXPECT_EQ(Sesiones[rel].Flags, SES_MARCADA);
  EXPECT_EQ(Sesiones[val].Flags, SES_MARCADA);
  FijarSesion(Grupos, 0, d, p);  // from another member's timetable
  EXPECT_EQ(Sesiones[rel].Flags, SES_FIJA);
  EXPECT_EQ(Sesiones[val].Flags, SES_FIJA);
  // Fixing is a toggle: the second call, from the teacher's timetable, clears what the first one
  // set.
  FijarSesion(Profes, 2, d, p);
  EXPECT_EQ(Sesiones[rel].Flags, 0);
  EXPECT_EQ(Sesiones[val].Flags, 0);
  FijarSesion(Grupos, 1, d, p);
  // Marking a fixed lesson replaces the fixed bit, so exactly SES_MARCADA is left.
  MarcarSesion(Aulas, 1, d, p);
  EXPECT_EQ(Sesiones[rel].Flags, SES_MARCADA);
  EXPECT_EQ(Sesiones[val].Flags, SES_MARCADA);
  // Empty cells and cells outside the timetable change nothing.
  FijarSesion(Grupos, 0, d, p + 2);
  FijarSesion(Grupos, 0, 7, p);
  FijarSesion(Grupos, 5, d, p);
  MarcarSesion(EntidadAuxiliar, 0, d, p);
  EXPECT_EQ(Sesiones[rel].Flags, SES_MARCADA);
}

// A cell yields a lesson only if its framework is the current one: with MarcoCeldaActual at 1, a
// lesson of framework 0 is not seen. Positions 2 and 3 both find it, being the two halves of its
// hour.
TEST_F(Soluc2, CellsAreReadInTheLayerOfTheirFramework) {
  const int32_t s = SesionDe(3);
  Colocar(3, 0, 1, 1);
  MarcoCeldaActual = 1;
  EXPECT_EQ(SesionEnCelda(Grupos, 1, 1, 2), -1);
  EXPECT_EQ(SesionEnCelda(Aulas, 2, 1, 2), -1);
  MarcoCeldaActual = 0;
  EXPECT_EQ(SesionEnCelda(Grupos, 1, 1, 2), s);
  EXPECT_EQ(SesionEnCelda(Aulas, 2, 1, 3), s);
  // A classroom's second layer holds a second lesson of the same framework.
  int32_t* aula = Ocupacion(&Aulas[2]);
  aula[0 * PosicionesSemana + Hora(1, 1)] = SesionDe(1);
  aula[1 * PosicionesSemana + Hora(1, 1)] = s;
  Sesiones[SesionDe(1)].Marco = 1;
  EXPECT_EQ(SesionEnCelda(Aulas, 2, 1, 2), s);
  MarcoCeldaActual = 1;
  EXPECT_EQ(SesionEnCelda(Aulas, 2, 1, 2), SesionDe(1));
}

// The row is the same hour on all days of one timetable. The pressed cell sets the state for the
// whole row, and that state is applied to each lesson instead of being toggled one by one.
TEST_F(Soluc2, FijarFilaGivesTheRowThePressedState) {
  const int32_t a = SesionDe(0, 0), b = SesionDe(0, 1), his = SesionDe(2), len = SesionDe(1);
  Colocar(0, 0, 0, 0);
  Colocar(0, 1, 1, 0);
  Colocar(2, 0, 2, 0);
  Colocar(1, 0, 3, 0);  // G2's
  // SES_EN_BUSQUEDA has nothing to do with fixing or marking and must survive each change of those
  // two bits.
  Sesiones[b].Flags = SES_MARCADA | SES_EN_BUSQUEDA;
  Sesiones[his].Flags = SES_FIJA;
  Sesiones[len].Flags = SES_MARCADA;
  FijarFila(Grupos, 0, 4, 0);  // an empty cell: nothing
  EXPECT_EQ(Sesiones[his].Flags, SES_FIJA);
  // The pressed lesson a is not fixed, so the row loses its fixed bits, and b loses its mark too.
  FijarFila(Grupos, 0, 0, 0);  // on an unfixed lesson: the row unfixed
  EXPECT_EQ(Sesiones[a].Flags, 0);
  EXPECT_EQ(Sesiones[b].Flags, SES_EN_BUSQUEDA);
  EXPECT_EQ(Sesiones[his].Flags, 0);
  EXPECT_EQ(Sesiones[len].Flags, SES_MARCADA);  // another timetable
  FijarSesion(Grupos, 0, 0, 0);
  FijarFila(Grupos, 0, 0, 0);
  EXPECT_EQ(Sesiones[b].Flags, SES_FIJA | SES_EN_BUSQUEDA);
  EXPECT_EQ(Sesiones[his].Flags, SES_FIJA);
  // The second unit of HIS lies an hour below the row but is fixed along with the first.
  EXPECT_EQ(Sesiones[SesionDe(2, 1)].Flags, SES_FIJA);
  MarcarFila(Grupos, 0, 1, 0);  // b is not marked: the row loses its marks and fixes
  EXPECT_EQ(Sesiones[a].Flags, 0);
  EXPECT_EQ(Sesiones[b].Flags, SES_EN_BUSQUEDA);
  MarcarSesion(Grupos, 0, 0, 0);
  MarcarFila(Grupos, 0, 0, 0);
  EXPECT_EQ(Sesiones[his].Flags, SES_MARCADA);
  // The whole timetable takes the cell's fixed state.
  FijarHorario(Profes, 0, 0, 0);  // a marked, not fixed lesson
  EXPECT_EQ(Sesiones[len].Flags, 0);
  FijarSesion(Profes, 0, 3, 0);
  FijarHorario(Profes, 0, 3, 0);
  for (int32_t s : {a, b, his, len}) EXPECT_TRUE(Sesiones[s].Flags & SES_FIJA) << s;
  EXPECT_EQ(Sesiones[SesionDe(3)].Flags, 0);  // unplaced
}

// ---------------------------------------------------------------- removal at a cell

TEST_F(Soluc2, QuitarSesionCeldaKeepsAFixedLessonFixed) {
  const int32_t rel = SesionDe(4), val = SesionDe(5);
  Colocar(4, 0, 1, 1);
  // Fixes both simultaneous lessons. The bit has to outlive the removal, so that they are still
  // fixed when placed again.
  FijarSesion(Grupos, 0, 1, 2);
  Sesiones[val].AulaElegida = 1;
  SolucionModificada = 0;
  QuitarSesionCelda(Grupos, 0, 1, 2, -1);
  EXPECT_EQ(Sesiones[rel].Posicion, -1);
  EXPECT_EQ(Sesiones[val].Posicion, -1);
  EXPECT_EQ(Sesiones[rel].Flags, SES_FIJA);
  EXPECT_EQ(Sesiones[val].Flags, SES_FIJA);
  // The chosen classroom belonged to the old place, so it is dropped along with the position.
  EXPECT_EQ(Sesiones[val].AulaElegida, NINGUNO);
  EXPECT_EQ(CeldasDe(rel) + CeldasDe(val), 0);
  EXPECT_EQ(SolucionModificada, 1);
  SinChoques();
}

// With no lesson in the cell, the call frees the free text of that entity instead. Hour 3 is
// position 6; the same cell of teacher 1 leaves the text alone.
TEST_F(Soluc2, QuitarSesionCeldaOnAnEmptyCellFreesItsText) {
  const int32_t i = Texto(0, 3, 3);
  SolucionModificada = 0;
  QuitarSesionCelda(Profes, 1, 3, 6, -1);  // another teacher's cell
  EXPECT_EQ(TextosLibres[i].Posicion, Hora(3, 3));
  QuitarSesionCelda(Profes, 0, 3, 6, -1);
  EXPECT_EQ(TextosLibres[i].Posicion, -1);
  EXPECT_EQ(SolucionModificada, 1);
}

// GruposTomados counts, per column of the row, the groups taken by the teacher listed there. The
// chosen teacher 2 stands in column 1, so that counter must move and column 0 must stay at 0.
TEST_F(Soluc2, TeacherQuotaOfAnUndeterminedTeacher) {
  const int32_t a = SesionDe(0, 0), b = SesionDe(0, 1);
  for (int32_t s : {a, b}) {
    Sesiones[s].Prof = INDETERMINADO;
    Sesiones[s].ProfElegido = 2;
    Sesiones[s].FilaAsigProf = 4;
  }
  FilasAsigProf[4].IdProf[0] = 1;
  FilasAsigProf[4].IdProf[1] = 2;
  uint8_t& n = FilasAsigProf[4].GruposTomados[1];
  OcuparCupoProfesor(a);
  EXPECT_EQ(n, 1);
  // Another placed lesson of the line with that teacher: the count stays.
  Sesiones[b].Posicion = 0;
  OcuparCupoProfesor(a);
  LiberarCupoProfesor(a);
  EXPECT_EQ(n, 1);
  Sesiones[b].Posicion = -1;
  LiberarCupoProfesor(a);
  // The counter is an unsigned byte, so going below zero would wrap to 255.
  LiberarCupoProfesor(a);  // never below zero
  EXPECT_EQ(n, 0);
  // An own teacher, no chosen teacher or no row: nothing.
  Sesiones[a].Prof = 0;
  OcuparCupoProfesor(a);
  Sesiones[a].Prof = INDETERMINADO;
  Sesiones[a].ProfElegido = NINGUNO;
  OcuparCupoProfesor(a);
  Sesiones[a].ProfElegido = 2;
  // MaxAsigProf is one past the last row and counts as having no row.
  Sesiones[a].FilaAsigProf = MaxAsigProf;
  OcuparCupoProfesor(a);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(FilasAsigProf[4].GruposTomados[0], 0);
}

// HIS is one lesson of two units: taken out and put back by hand, it gives
// back and takes one unit of its teacher's quota, not one per unit.
TEST_F(Soluc2, ATwoUnitLessonTakesOneQuotaUnitOutAndBackByHand) {
  const int32_t a = SesionDe(2, 0), b = SesionDe(2, 1);
  // The test relies on the two units being linked; without the link they would be two separate
  // lessons.
  ASSERT_EQ(Sesiones[a].Siguiente, b);
  for (int32_t s : {a, b}) {
    Sesiones[s].Prof = INDETERMINADO;
    Sesiones[s].ProfElegido = 1;  // P2
    Sesiones[s].FilaAsigProf = 4;
  }
  FilasAsigProf[4].IdProf[0] = 1;
  uint8_t& n = FilasAsigProf[4].GruposTomados[0];
  // Starting from 2 shows both faults: counting per unit would give 0 after the removal instead of
  // 1, and 4 after placing it again at best.
  n = 2;  // HIS and another line of the row went to P2
  Colocar(2, 0, 1, 0);
  QuitarSesionCelda(Grupos, 0, 1, 0, -1);
  EXPECT_EQ(Sesiones[a].Posicion, -1);
  EXPECT_EQ(n, 1);
  SesionEditada = a;
  EXPECT_EQ(PonerSesionEditada(3, 0), 0);
  EXPECT_EQ(Sesiones[a].Posicion, Hora(3, 0));
  EXPECT_EQ(n, 2);
  SinChoques();
}

// ---------------------------------------------------------------- placing by hand

TEST_F(Soluc2, NothingPickedPlacesNothing) {
  // The result tells what happened: 1 when nothing is picked, 0 when no question was needed, 2
  // when the move was refused, and otherwise the viewer's answer.
  EXPECT_EQ(PonerSesionEditada(0, 0), 1);
  EXPECT_TRUE(host_.vistasCambios.empty());
  EXPECT_EQ(EntradasEnUso(), 0);
}

// Nothing stands in the way at day 2, position 4, so the viewer is not shown and the result is 0.
// The move is still written to the history, and a single undo takes the lesson out again.
TEST_F(Soluc2, AFreeCellTakesTheLessonWithoutQuestion) {
  const int32_t s = SesionDe(3);
  // The first value is the kind of timetable, which ends up in the undo entry as TipoHorario.
  VistaMarcoSoluc = [] { return TVistaSoluc{2, Grupos, 1}; };
  SesionEditada = s;
  EXPECT_EQ(PonerSesionEditada(2, 4), 0);
  EXPECT_EQ(Sesiones[s].Posicion, Hora(2, 2));
  EXPECT_TRUE(host_.vistasCambios.empty());
  EXPECT_EQ(SolucionModificada, 1);
  EXPECT_EQ(ui_.nivelReloj, 0);
  EXPECT_EQ(ui_.estado[0], "");
  // One step of one entry, in the tab's kind.
  ASSERT_EQ(EntradasEnUso(), 1);
  const TPasoDeshacer& e = HistoriaDeshacer->Pasos[0];
  EXPECT_EQ(e.Paso, 1);
  EXPECT_EQ(e.TipoHorario, 2);
  EXPECT_EQ(e.Sesion, s);
  EXPECT_EQ(e.PosNueva, Hora(2, 2));
  // -1 as the old position means it was unplaced, which is the state that undo restores.
  EXPECT_EQ(e.PosAnterior, -1);
  EXPECT_EQ(HistoriaDeshacer->SiguientePaso, 2);
  EXPECT_TRUE(ui_.botonDeshacer);
  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(Sesiones[s].Posicion, -1);
  SinChoques();
}

// Picking a lesson that is already placed does not move it: its unplaced twin is placed and
// becomes the picked one. When no twin is left, a warning appears and the result is 0, so 0 alone
// does not prove that a lesson was placed.
TEST_F(Soluc2, APlacedLessonGivesWayToItsUnplacedTwin) {
  const int32_t a = SesionDe(0, 0), b = SesionDe(0, 1);
  Colocar(0, 0, 0, 0);
  SesionEditada = a;
  host_.respuestasCambios = {200};  // the viewer warns of the alternation
  EXPECT_EQ(PonerSesionEditada(1, 0), 200);
  EXPECT_EQ(Sesiones[a].Posicion, Hora(0, 0));
  EXPECT_EQ(Sesiones[b].Posicion, Hora(1, 0));
  EXPECT_EQ(SesionEditada, b);
  // No twin left: told, nothing done.
  SesionEditada = a;
  EXPECT_EQ(PonerSesionEditada(2, 0), 0);
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_EQ(ui_.mensajes[0].texto, "Todas las sesiones idénticas a la editada \n o de la "
                                    "misma conexión están colocadas");
  EXPECT_EQ(ui_.mensajes[0].flags, plat::MB_ICONWARNING);
  EXPECT_EQ(Sesiones[a].Posicion, Hora(0, 0));
  // The one entry comes from the first move; the refused one added nothing.
  EXPECT_EQ(EntradasEnUso(), 1);
  SinChoques();
}

// Both lessons belong to P1 and the one in the way is fixed, so it cannot be displaced. The viewer
// is shown, but its answer of 200, which would otherwise place the lesson, is overruled and the
// result is 2.
TEST_F(Soluc2, AnImpossibleMoveIsRefusedAndLeavesTheTimetable) {
  const int32_t mat = SesionDe(0, 0), len = SesionDe(1);  // both of P1
  Colocar(0, 0, 1, 1);
  Sesiones[mat].Flags = SES_FIJA;
  SesionEditada = len;
  host_.respuestasCambios = {200};
  SolucionModificada = 0;
  EXPECT_EQ(PonerSesionEditada(1, 2), 2);
  EXPECT_EQ(Sesiones[len].Posicion, -1);
  EXPECT_EQ(Sesiones[mat].Posicion, Hora(1, 1));
  ASSERT_EQ(host_.vistasCambios.size(), 1u);
  EXPECT_EQ(host_.vistasCambios[0].modo, 1);
  EXPECT_EQ(EntradasEnUso(), 0);
  EXPECT_FALSE(ui_.botonDeshacer);
  // A target outside the week is impossible too.
  EXPECT_EQ(PonerSesionEditada(NumDias, 0), 2);
  EXPECT_EQ(Sesiones[len].Posicion, -1);
  SinChoques();
}

// VerCambiosMano takes the place of the host's viewer, which is why the host records no view.
// CambiosEnCurso points to the findings only while the viewer runs and is null afterwards, so the
// messages are copied out within the callback.
TEST_F(Soluc2, TheViewerSeesTheFindingsOfTheCheck) {
  const int32_t mat = SesionDe(0, 0), len = SesionDe(1);
  Colocar(0, 0, 1, 1);
  Sesiones[mat].Flags = SES_FIJA;
  SesionEditada = len;
  std::vector<std::string> vistos;
  VerCambiosMano = [&](TVerCambios& v) {
    EXPECT_EQ(CambiosEnCurso, &v);
    EXPECT_EQ(v.Imposible, 1);
    for (int i = 0; i < v.NumMensajes; ++i) vistos.push_back(v.Mensajes[i]);
    return 200;
  };
  EXPECT_EQ(PonerSesionEditada(1, 2), 2);
  ASSERT_FALSE(vistos.empty());
  EXPECT_EQ(vistos.back(), W("¡¡¡Imposible colocar la sesión!!!"));
  EXPECT_EQ(CambiosEnCurso, nullptr);
  EXPECT_TRUE(host_.vistasCambios.empty());
}

// The answers of the change viewer when the move displaces a lesson.
struct Respuesta {
  // Suffix of the test's name, so it must be unique and made of letters and digits.
  const char* nombre;
  // What the viewer is made to answer.
  int viewer;
  int32_t resultado;
  // Whether the lesson ends up placed and the other one displaced.
  bool colocada;
};

// Runs the same displacing move once for each answer of the viewer.
class Desplazar : public Soluc2, public ::testing::WithParamInterface<Respuesta> {};

TEST_P(Desplazar, TheViewerDecides) {
  const Respuesta& c = GetParam();
  // Sharing G2, the two cannot be held at the same time, so placing LEN at ING's hour has to push
  // ING out.
  const int32_t ing = SesionDe(3), len = SesionDe(1);  // both of G2
  Colocar(3, 0, 2, 2);
  SesionEditada = len;
  host_.respuestasCambios = {c.viewer};
  EXPECT_EQ(PonerSesionEditada(2, 4), c.resultado);
  ASSERT_EQ(host_.vistasCambios.size(), 1u);
  if (c.colocada) {
    EXPECT_EQ(Sesiones[len].Posicion, Hora(2, 2));
    EXPECT_EQ(Sesiones[ing].Posicion, -1);
    // One entry for the lesson pushed out and one for the lesson placed, both in the same step.
    EXPECT_EQ(EntradasEnUso(), 2);
  } else {
    EXPECT_EQ(Sesiones[len].Posicion, -1);
    EXPECT_EQ(Sesiones[ing].Posicion, Hora(2, 2));
    // The declined move leaves nothing to undo.
    EXPECT_EQ(EntradasEnUso(), 0);
  }
  // The displaced lesson is listed for the generator.
  EXPECT_EQ(SesionesDesplazadas[0], ing);
  SinChoques();
  if (!c.colocada) return;
  // One undo puts both back.
  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(Sesiones[len].Posicion, -1);
  EXPECT_EQ(Sesiones[ing].Posicion, Hora(2, 2));
  SinChoques();
}

// 200 and 6 both carry out the move and come back as the result; 2 leaves the timetable as it was.
INSTANTIATE_TEST_SUITE_P(Soluc2, Desplazar,
                         ::testing::Values(Respuesta{"Poner", 200, 200, true},
                                           Respuesta{"PonerDesplazadas", 6, 6, true},
                                           Respuesta{"NoPoner", 2, 2, false}),
                         [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(Soluc2, ADragIsOneStepWithTheRemovalAtThePress) {
  // The frame took the lesson out and wrote the removal before placing it.
  const int32_t len = SesionDe(1), ing = SesionDe(3);
  Colocar(1, 0, 0, 0);
  Colocar(3, 0, 4, 0);
  QuitarSesionCelda(Grupos, 1, 0, 0, len);
  // States the removal as a move of LEN from Hora(0, 0) to no position, the way PonerSesionEditada
  // expects to find it in the working combination. The count on the next line is what makes the
  // entry valid.
  Combinaciones[CombinacionTrabajo].Movimientos[0] = {len, -1, Hora(0, 0)};
  Combinaciones[CombinacionTrabajo].NumMovimientos = 1;
  SesionEditada = len;
  host_.respuestasCambios = {6};
  ASSERT_EQ(PonerSesionEditada(4, 0), 6);
  // The removal at the press, the displaced ING and the placed LEN: three entries, one step.
  EXPECT_EQ(EntradasEnUso(), 3);
  // The generator places the displaced lesson again elsewhere.
  ASSERT_EQ(PonerSesion(ing, Hora(3, 5)), 1);
  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(Sesiones[len].Posicion, Hora(0, 0));
  EXPECT_EQ(Sesiones[ing].Posicion, Hora(4, 0));
  SinChoques();
  ASSERT_EQ(RehacerPaso(), 1);
  EXPECT_EQ(Sesiones[len].Posicion, Hora(4, 0));
  EXPECT_EQ(Sesiones[ing].Posicion, -1);
  SinChoques();
}

// One earlier step uses up all MaxPasosDeshacer entries. The placement goes ahead and returns 0, a
// message appears, and the history's counters stay as that step left them, at 2 and 1.
TEST_F(Soluc2, AChangeTooBigForTheHistoryIsMadeButNotRecorded) {
  ASSERT_GT(EmpezarCambio(MaxPasosDeshacer), 0);
  for (int i = 0; i < MaxPasosDeshacer; ++i) AnotarCambio(1, -1, 0, -1, 0);
  CerrarCambio();
  const int32_t s = SesionDe(3);
  SesionEditada = s;
  EXPECT_EQ(PonerSesionEditada(3, 0), 0);
  EXPECT_EQ(Sesiones[s].Posicion, Hora(3, 0));
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_EQ(HistoriaDeshacer->SiguientePaso, 2);
  EXPECT_EQ(HistoriaDeshacer->Posicion, 1);
}

// The new text goes to the entity of the timetable shown, teacher 2, and drops its own group. That
// group still decides what gives way: the old text of group 1 in the slot is removed, while the
// one of teacher 1 without a group stays.
TEST_F(Soluc2, AFreeTextGoesToTheTimetableShown) {
  VistaMarcoSoluc = [] { return TVistaSoluc{1, Profes, 2}; };
  VaciarTextoLibre(TextoLibreEditado);
  // Any position but -1 means that a text is being edited; the slot it goes to comes from the
  // arguments below.
  TextoLibreEditado.Posicion = 0;
  TextoLibreEditado.Grupo = 1;
  plat::CopiarCampo(TextoLibreEditado.Lineas[1], "REUNION");
  TextosLibres[Texto(0, 1, 1, "VIEJO")].Grupo = 1;  // of the same group: announced, removed
  const int32_t otro = Texto(1, 1, 1, "OTRO");  // of others: stays
  host_.respuestasCambios = {200};
  EXPECT_EQ(PonerSesionEditada(1, 2), 200);
  // The new text may reuse the old one's record: none of it is left.
  for (int i = 0; i < MaxTextosLibres; ++i)
    if (TextosLibres[i].Posicion != -1) {
      EXPECT_NE(Campo(TextosLibres[i].Lineas[0]), "VIEJO");
    }
  EXPECT_EQ(TextosLibres[otro].Posicion, Hora(1, 1));
  int hallados = 0;
  for (int i = 0; i < MaxTextosLibres; ++i) {
    const TTextoLibre& t = TextosLibres[i];
    if (t.Posicion == -1 || i == otro) continue;
    ++hallados;
    EXPECT_EQ(t.Posicion, Hora(1, 1));
    EXPECT_EQ(t.Prof, 2);
    EXPECT_EQ(t.Grupo, NINGUNO);
    EXPECT_EQ(t.Aula, NINGUNO);
    EXPECT_EQ(Campo(t.Lineas[1]), "REUNION");
  }
  EXPECT_EQ(hallados, 1);
  EXPECT_EQ(EntradasEnUso(), 0);  // a text's removal makes no entry
}

// Without a timetable shown there is no entity to own the text, and without lines there is nothing
// to keep. Both calls return 0, and the table stays empty.
TEST_F(Soluc2, AFreeTextWithoutATimetableOrLinesIsDroppedAtOnce) {
  VaciarTextoLibre(TextoLibreEditado);
  TextoLibreEditado.Posicion = 0;
  plat::CopiarCampo(TextoLibreEditado.Lineas[0], "X");
  EXPECT_EQ(PonerSesionEditada(1, 2), 0);  // no frame: no entity
  VistaMarcoSoluc = [] { return TVistaSoluc{5, Grupos, 0}; };
  std::memset(TextoLibreEditado.Lineas, 0, sizeof TextoLibreEditado.Lineas);
  EXPECT_EQ(PonerSesionEditada(1, 2), 0);  // no lines
  // ASSERT stops at the first record in use instead of reporting the whole table.
  for (int i = 0; i < MaxTextosLibres; ++i) ASSERT_EQ(TextosLibres[i].Posicion, -1) << i;
}

TEST_F(Soluc2, AFullFreeTextTableIsReported) {
  // These texts belong to another teacher and another hour than the target, so none of them gives
  // way and no record becomes free.
  for (int i = 0; i < MaxTextosLibres; ++i) Texto(1, 4, 5);
  VistaMarcoSoluc = [] { return TVistaSoluc{1, Profes, 0}; };
  VaciarTextoLibre(TextoLibreEditado);
  TextoLibreEditado.Posicion = 0;
  plat::CopiarCampo(TextoLibreEditado.Lineas[0], "X");
  EXPECT_EQ(PonerSesionEditada(0, 0), 0);
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_EQ(ui_.mensajes[0].texto, "Se ha alcanzado el límite de textos libres disponible (3000)");
  EXPECT_EQ(ui_.mensajes[0].flags, plat::MB_ICONERROR);
}

}  // namespace

}  // namespace prueba_soluc2
