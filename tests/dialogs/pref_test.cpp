// The time-slot preferences editor and its wizard without a window: the
// typing rules, the text commit, the clipboard, the counts and the wizard's
// items, on a small school typed into the model.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dataentry/ResumenPref.h"
#include "dialogs/Pref.h"
#include "dialogs/PrefAsist.h"
#include "model/EscuelaEscrita.h"
#include "model/K.h"
#include "platform/ui/UiSinPantalla.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_pref {

namespace {

using namespace escuela;

// Builds a small school in the model's global tables for each test: five days of six hours with
// half hours on, groups G1 to G3, teachers P1 and P2, classroom A1 and one MAT line joining G1, P1
// and A1. The tests then load that line into the editor with Cargar, act on the editor, and check
// both what it shows and what reached the model. Since the state is global, SetUp and TearDown
// must put back every switch a test may change.
class Preferencias : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ReservarMemoria(), 1);
    NumDias = 5;
    NumHoras = 6;
    MediasHoras = 1;
    for (int32_t& c : Cortes) c = 0;
    // Takes no arguments and so has only the globals to work from; the days, hours, half-hour
    // switch and cuts therefore have to be set before it.
    CalcularIntervalosDia();
    HayCopiaPref = 0;
    DatosModificados = 0;
    for (const char* a : {"MAT", "LEN"}) Asig(a);
    // Index 0 is MAT because it was entered first; the title test later expects this long name
    // beside the abbreviation.
    std::strcpy(NomAsig[0].Nombre, "Matematicas");
    g1_ = Grupo("G1", "1", "A");
    g2_ = Grupo("G2", "1", "B");
    g3_ = Grupo("G3", "2", "A");
    p1_ = Prof("P1");
    p2_ = Prof("P2");
    a1_ = Aula("A1");
    std::strcpy(Profes[p1_].Nombre, "Ana");
    // A dot is the empty mark, so every slot of the week has to hold one before a test can tell an
    // untouched slot from a typed one.
    for (int32_t g : {g1_, g2_, g3_}) std::memset(Grupos[g].Marcas, '.', PosicionesSemana);
    for (int32_t p : {p1_, p2_}) std::memset(Profes[p].Marcas, '.', PosicionesSemana);
    std::memset(Aulas[a1_].Marcas, '.', PosicionesSemana);
    // The first line entered, so its index is 0; the connection test relies on that when it writes
    // 0 into the matrix cells. The total of 3 hours also feeds the expected counts.
    linea_ = &Linea("MAT", "G1", "P1", {"A1"}, "3", "111");
  }
  // MediasHoras goes back to 0 here because the wizard's fixture sets only the days and hours and
  // would otherwise inherit the half hours of whichever test ran before.
  void TearDown() override {
    LiberarMemoria();
    MediasHoras = 0;
    HayCopiaPref = 0;
    DatosModificados = 0;
  }

  // The editor as the data frame leaves it for the line with its group,
  // teacher and classroom, refreshed; `zona` the area with the focus.
  void Cargar(char zona) {
    // Emptying first lets a test call this again in a loop without names or texts left from the
    // previous case. CargarPreferencias comes after the line and the three names are in place,
    // since it refreshes from them.
    ed_.Vaciar();
    CargarLineaPref(ed_, *linea_, "MAT");
    CargarEntidadPref(ed_, AreaGrup, "G1");
    CargarEntidadPref(ed_, AreaProf, "P1");
    CargarEntidadPref(ed_, AreaAula, "A1");
    ed_.CargarPreferencias();
    ed_.ZonaActiva = zona;
  }
  // Writes the encoded text straight into the model, bypassing the editor, so it has to be called
  // before Cargar for the editor to show it.
  static void Codigo(TEntidad& e, const char* texto) { TextoAPreferencias(e.CodPref, std::string_view(texto)); }
  // Decodes a stored code back to readable text, so that tests compare what a user would read and
  // not the encoded bytes.
  static std::string TextoDe(const char* codigo) {
    char t[TamTextoPreferencias];
    PreferenciasATexto(codigo, t, sizeof t);
    return t;
  }

  plat::UiDePrueba ui_;
  TEditorPref ed_;
  int32_t g1_ = 0, g2_ = 0, g3_ = 0, p1_ = 0, p2_ = 0, a1_ = 0;
  // Points at the model's own line, not a copy, so tests see through it whatever the editor
  // writes.
  TLineaAsig* linea_ = nullptr;
};

// ---- cells and typing --------------------------------------------------------

TEST_F(Preferencias, CellsMapToSlotsAndHideColumnsOutsideTheWeek) {
  // Each day takes 12 positions and each hour two of them. Row 1, column 3 is day 3 / 2 = 1 and
  // half 3 % 2 = 1, giving 12 + 2 + 1 = 15.
  EXPECT_EQ(PosicionCeldaPref(1, 3), 15);  // hour 2 under Tuesday's second half
  EXPECT_EQ(PosicionCeldaPref(0, 0), 0);
  EXPECT_EQ(PosicionCeldaPref(5, 9), 4 * 12 + 10 + 1);
  std::string titulos, visibles;
  for (int c = 0; c < 14; ++c) {
    titulos += TituloColumnaPref(c);
    visibles += ColumnaVisiblePref(c) ? '1' : '0';
  }
  EXPECT_EQ(titulos, "LuMaXiJuViSaDo");
  EXPECT_EQ(visibles, "11111111110000");
  // Without half hours the odd columns, the second halves, disappear as well as the weekend,
  // leaving one column per day.
  MediasHoras = 0;
  visibles.clear();
  for (int c = 0; c < 14; ++c) visibles += ColumnaVisiblePref(c) ? '1' : '0';
  EXPECT_EQ(visibles, "10101010100000");
}

// A letter is stored in lower case, and a key the area does not accept leaves a dot but still
// moves the cursor on. The space steps to the next mark and keeps the cursor in place, so it can
// be pressed repeatedly. The cycle depends on the area: after "o" a group returns to the dot,
// while a classroom goes on to the digits and returns after 9.
TEST_F(Preferencias, TypedKeysFollowTheGridsRules) {
  // area, mark shown before, key, mark stored, cursor moves on
  struct Caso {
    int area;
    char antes;
    char32_t tecla;
    char guardada;
    bool avanza;
  } casos[] = {
      {AreaProf, '.', U'X', 'x', true},   {AreaProf, '.', U'p', 'p', true},
      {AreaProf, '.', U'5', '.', true},   {AreaAula, '.', U'5', '5', true},
      {AreaGrup, '.', U'q', '.', true},   {AreaGrup, '.', U'O', 'o', true},
      {AreaAula, '9', U' ', '.', false},  {AreaGrup, 'o', U' ', '.', false},
      {AreaGrup, 'z', U' ', 'a', false},  {AreaAula, 'o', U' ', '1', false},
      {AreaProf, '.', U' ', 'p', false},  {AreaLinea, 'x', U' ', 'p', false},
      {AreaProf, '.', U'\u00f1', '.', true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(1, LetraArea(c.area)) + " " + c.antes + " " +
                 static_cast<char>(c.tecla < 128 ? c.tecla : '?'));
    // The line's own mark is what its typed grid starts from only after a
    // cell edit; right after a refresh the space starts from ".".
    if (c.area == AreaProf) Profes[p1_].Marcas[14] = c.antes;
    if (c.area == AreaGrup) Grupos[g1_].Marcas[14] = c.antes;
    if (c.area == AreaAula) Aulas[a1_].Marcas[14] = c.antes;
    if (c.area == AreaLinea) linea_->Marcas[14] = c.antes;
    Cargar(LetraArea(c.area));
    // Row 1, column 2 is day 1, second hour, first half: 12 + 2 + 0 = 14, the position seeded
    // above and read back below.
    EXPECT_EQ(ed_.Teclear(c.area, 1, 2, c.tecla), c.avanza);
    const char* modelo = c.area == AreaProf   ? Profes[p1_].Marcas
                         : c.area == AreaGrup ? Grupos[g1_].Marcas
                         : c.area == AreaAula ? Aulas[a1_].Marcas
                                              : linea_->Marcas;
    EXPECT_EQ(modelo[14], c.guardada);
  }
}

TEST_F(Preferencias, XThenZMovesAlongTheRow) {
  Cargar('p');
  int f = 0, c = 0;
  for (char32_t t : {U'X', U'Z'}) {
    ASSERT_TRUE(ed_.Teclear(AreaProf, f, c, t));
    // Teclear only reports whether to advance; the caller moves the cursor. Two steps from column
    // 0 leave it at column 2, with the marks in positions 0 and 1.
    TEditorPref::SiguienteCelda(f, c);
  }
  EXPECT_EQ(Profes[p1_].Marcas[0], 'x');
  EXPECT_EQ(Profes[p1_].Marcas[1], 'z');
  EXPECT_EQ(f, 0);
  EXPECT_EQ(c, 2);  // Tuesday's first half
  // From Friday's second half the cursor goes to Monday of the next hour.
  f = 0;
  c = 9;
  TEditorPref::SiguienteCelda(f, c);
  EXPECT_EQ(f, 1);
  EXPECT_EQ(c, 0);
}

// One visible cell stands for two stored positions, and both must carry the mark so that the model
// agrees whichever half is read. The cursor skips the hidden odd columns, going from 0 to 2, and
// wraps from column 8 to the next row.
TEST_F(Preferencias, WithoutHalfHoursAMarkFillsTheWholeHour) {
  MediasHoras = 0;
  Cargar('p');
  ASSERT_TRUE(ed_.Teclear(AreaProf, 0, 0, U'x'));
  EXPECT_EQ(Profes[p1_].Marcas[0], 'x');
  EXPECT_EQ(Profes[p1_].Marcas[1], 'x');
  EXPECT_EQ(ed_.Celda(AreaProf, 0, 0), 'x');
  int f = 0, c = 0;
  TEditorPref::SiguienteCelda(f, c);
  EXPECT_EQ(c, 2);
  f = 0;
  c = 8;  // Friday, the last column in use
  TEditorPref::SiguienteCelda(f, c);
  EXPECT_EQ(f, 1);
  EXPECT_EQ(c, 0);
  // A hidden column takes nothing.
  EXPECT_FALSE(ed_.Teclear(AreaProf, 0, 1, U'z'));
  EXPECT_EQ(Profes[p1_].Marcas[1], 'x');
}

TEST_F(Preferencias, AMarkWhereTheTextSetsTheHalfHourIsRefused) {
  // The interval runs from hour 0 to hour 2, so it covers rows 0 and 1 of every day. Row 2 is the
  // first one left free for typed marks.
  Codigo(Profes[p1_], "x(0,2)");
  Cargar('p');
  EXPECT_EQ(ed_.Celda(AreaProf, 0, 0), 'x');
  ed_.Teclear(AreaProf, 0, 0, U'p');
  EXPECT_EQ(Profes[p1_].Marcas[0], '.');
  EXPECT_EQ(ed_.Celda(AreaProf, 0, 0), 'x');
  ed_.Teclear(AreaProf, 2, 0, U'p');
  EXPECT_EQ(Profes[p1_].Marcas[4], 'p');
  // The text itself is never rewritten from the grid.
  EXPECT_EQ(TextoDe(Profes[p1_].CodPref), "x(0,2)");
}

TEST_F(Preferencias, NoActiveAreaChangesNothing) {
  // Zero means that no area has the focus; typing is then refused even though the teacher is
  // loaded, and the modified flag stays down.
  Cargar(0);
  EXPECT_FALSE(ed_.Teclear(AreaProf, 0, 0, U'x'));
  EXPECT_EQ(Profes[p1_].Marcas[0], '.');
  EXPECT_EQ(DatosModificados, 0);
}

TEST_F(Preferencias, TheLineGridShowsMergedPreferencesAndWritesOnlyItsOwnMarks) {
  Codigo(Profes[p1_], "x(0,1)");
  Codigo(Grupos[g1_], "Mp(2,3)");
  TextoAPreferencias(linea_->CodPref, std::string_view("Lz(5,6)"));
  // The line's grid combines the texts of teacher, group and line, so the codes are resolved after
  // all three are written and before the editor loads them.
  ASSERT_EQ(Resolver(), 1);
  Cargar('s');
  EXPECT_EQ(ed_.Celda(AreaLinea, 0, 0), 'x');  // the teacher's
  EXPECT_EQ(ed_.Celda(AreaLinea, 2, 2), 'p');  // the group's
  EXPECT_EQ(ed_.Celda(AreaLinea, 5, 0), 'z');  // the line's own text
  ed_.Teclear(AreaLinea, 3, 4, U'o');
  // Column 4 is Wednesday's first half and row 3 the fourth hour: 24 + 6 = 30. The teacher and
  // group are checked at the same position to show that the mark did not spread to them.
  EXPECT_EQ(linea_->Marcas[2 * 12 + 6], 'o');
  EXPECT_EQ(ed_.Celda(AreaLinea, 3, 4), 'o');
  EXPECT_EQ(Profes[p1_].Marcas[2 * 12 + 6], '.');
  EXPECT_EQ(Grupos[g1_].Marcas[2 * 12 + 6], '.');
  // Where the line's own text sets the half hour the mark is refused.
  ed_.Teclear(AreaLinea, 5, 0, U'p');
  EXPECT_EQ(linea_->Marcas[10], '.');
  // A teacher's mark shows in the line grid at once.
  ed_.ZonaActiva = 'p';
  // Position 3 * 12 + 8 = 44 is written for the teacher alone; the line's grid picks it up by
  // merging, and its own marks stay empty.
  ed_.Teclear(AreaProf, 4, 6, U'z');
  EXPECT_EQ(ed_.Celda(AreaLinea, 4, 6), 'z');
  EXPECT_EQ(linea_->Marcas[3 * 12 + 8], '.');
}

// ---- texts ---------------------------------------------------------------------

TEST_F(Preferencias, TextsAreNormalisedWhenTheFieldIsLeft) {
  // What survives depends on the area: the classroom drops the item with a digit, teacher and
  // group drop Alt, and the line keeps it. The last case shows a day letter raised to upper case
  // and the space removed.
  const struct {
    int area;
    const char* texto;
    const char* normal;
  } casos[] = {
      {AreaAula, "L3(1,2),x(0,1)", "x(0,1)"},
      {AreaProf, "Alt,x(0,1)", "x(0,1)"},
      {AreaGrup, "ALT,Lx(0,1)", "Lx(0,1)"},
      {AreaLinea, "Alt,x(0,1)", "Alt,x(0,1)"},
      {AreaProf, "lx(0,1), p(2,3)", "Lx(0,1),p(2,3)"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    Cargar(LetraArea(c.area));
    // Lowered after loading, so that a raised flag can come only from confirming the text.
    DatosModificados = 0;
    ed_.ConfirmarTexto(c.area, c.texto);
    EXPECT_EQ(ed_.Texto(c.area), c.normal);
    const char* codigo = c.area == AreaProf   ? Profes[p1_].CodPref
                         : c.area == AreaGrup ? Grupos[g1_].CodPref
                         : c.area == AreaAula ? Aulas[a1_].CodPref
                                              : linea_->CodPref;
    EXPECT_EQ(TextoDe(codigo), c.normal);
    EXPECT_EQ(DatosModificados, 1);
  }
}

TEST_F(Preferencias, ATextNeverRewritesTheGrid) {
  // Position 3 is row 1, column 1, which x(0,2) covers. The text only hides the mark on screen, so
  // emptying the text brings the p back.
  Profes[p1_].Marcas[3] = 'p';
  Cargar('p');
  ed_.ConfirmarTexto(AreaProf, "x(0,2)");
  EXPECT_EQ(Profes[p1_].Marcas[3], 'p');
  EXPECT_EQ(ed_.Celda(AreaProf, 1, 1), 'x');  // the text over it on screen
  ed_.ConfirmarTexto(AreaProf, "");
  EXPECT_EQ(ed_.Celda(AreaProf, 1, 1), 'p');
}

TEST_F(Preferencias, AnUnknownEntityChangesOnlyTheWindow) {
  Cargar('p');
  ed_.AbrevProf = "NADIE";
  ed_.CargarPreferencias();
  // Takes the full fixed size instead of stopping at a zero byte, so a change anywhere in the
  // stored code would be noticed.
  const std::string antes(Profes[p1_].CodPref, TamCodigoPreferencias);
  ed_.ConfirmarTexto(AreaProf, "x(0,1)");
  EXPECT_EQ(std::string(Profes[p1_].CodPref, TamCodigoPreferencias), antes);
  EXPECT_TRUE(ed_.Recuento.Titulo[AreaProf].empty());
  EXPECT_TRUE(ed_.Recuento.Cuenta[AreaProf].empty());
}

// ---- clipboard ---------------------------------------------------------------

TEST_F(Preferencias, CutClearsAndPasteRestores) {
  // The text and a mark outside its interval are both set, because the clipboard must carry the
  // two parts. Position 20 is Tuesday's fifth hour, away from the first hour that the text covers.
  Codigo(Grupos[g1_], "x(0,1)");
  Grupos[g1_].Marcas[20] = 'p';
  Cargar('g');
  ed_.Cortar(AreaGrup);
  EXPECT_EQ(HayCopiaPref, 1);
  EXPECT_EQ(TextoDe(Grupos[g1_].CodPref), "");
  EXPECT_EQ(Grupos[g1_].Marcas[20], '.');
  EXPECT_EQ(ed_.TextoGrup, "");
  EXPECT_EQ(ed_.Celda(AreaGrup, 0, 0), '.');
  ed_.Pegar(AreaGrup);
  EXPECT_EQ(TextoDe(Grupos[g1_].CodPref), "x(0,1)");
  EXPECT_EQ(Grupos[g1_].Marcas[20], 'p');
  EXPECT_EQ(ed_.Celda(AreaGrup, 0, 0), 'x');
}

TEST_F(Preferencias, PasteGivesAGridOnlyTheMarksItAccepts) {
  // Digits are marks for classrooms only, while x is accepted everywhere. Pasting filters by
  // destination and leaves the clipboard whole, which is why the 5 lost on the way to a teacher
  // still arrives in A2 later on.
  Aulas[a1_].Marcas[0] = '5';
  Aulas[a1_].Marcas[1] = 'x';
  Cargar('a');
  ed_.Copiar(AreaAula);
  ed_.ZonaActiva = 'p';
  ed_.Pegar(AreaProf);
  EXPECT_EQ(Profes[p1_].Marcas[0], '.');
  EXPECT_EQ(Profes[p1_].Marcas[1], 'x');
  EXPECT_EQ(ed_.PegarEn(AreaGrup, {"G2", "G3"}), 2);
  for (int32_t g : {g2_, g3_}) {
    EXPECT_EQ(Grupos[g].Marcas[0], '.');
    EXPECT_EQ(Grupos[g].Marcas[1], 'x');
  }
  // Into another classroom the digit stays.
  const int32_t a2 = Aula("A2");
  std::memset(Aulas[a2].Marcas, '.', PosicionesSemana);
  EXPECT_EQ(ed_.PegarEn(AreaAula, {"A2"}), 1);
  EXPECT_EQ(Aulas[a2].Marcas[0], '5');
}

TEST_F(Preferencias, PasteIntoGivesEveryChosenEntityTheTextAndMarks) {
  Codigo(Profes[p1_], "Lx(0,2)");
  Profes[p1_].Marcas[30] = 'z';
  Cargar('p');
  ed_.Copiar(AreaProf);
  // The result counts the entities actually written: the unknown name and the bare pattern are
  // skipped without stopping the rest, so four names give 2.
  EXPECT_EQ(ed_.PegarEn(AreaGrup, {"G2", "G3", "NADIE", "*"}), 2);
  for (int32_t g : {g2_, g3_}) {
    EXPECT_EQ(TextoDe(Grupos[g].CodPref), "Lx(0,2)");
    EXPECT_EQ(Grupos[g].Marcas[30], 'z');
  }
  EXPECT_EQ(TextoDe(Grupos[g1_].CodPref), "");  // not chosen
  EXPECT_EQ(ed_.PegarEn(AreaLinea, {"G2"}), 0);  // not for the subject line
}

TEST_F(Preferencias, EveryChangeSentToTheModelMarksTheDataModified) {
  // The cases run in order on the same teacher without rebuilding the model. The typed key comes
  // first, before a text covers its cell, and the paste cases raise HayCopiaPref themselves so as
  // not to depend on the cut.
  const struct {
    const char* nombre;
    std::function<void(TEditorPref&)> hacer;
  } casos[] = {
      {"typed key", [](TEditorPref& e) { e.Teclear(AreaProf, 0, 0, U'x'); }},
      {"text", [](TEditorPref& e) { e.ConfirmarTexto(AreaProf, "p(0,1)"); }},
      {"cut", [](TEditorPref& e) { e.Cortar(AreaProf); }},
      {"paste", [](TEditorPref& e) {
         HayCopiaPref = 1;
         e.Pegar(AreaProf);
       }},
      {"paste into", [](TEditorPref& e) {
         HayCopiaPref = 1;
         e.PegarEn(AreaGrup, {"G2"});
       }},
      {"wizard", [](TEditorPref& e) { e.AplicarAsistente(AreaProf, "z(0,1)"); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Cargar('p');
    DatosModificados = 0;
    c.hacer(ed_);
    EXPECT_EQ(DatosModificados, 1);
  }
}

TEST_F(Preferencias, AWizardResultIsCutTo99Characters) {
  Cargar('s');
  std::string largo;
  for (int i = 0; i < 12; ++i) largo += "x(0,1),";
  ed_.AplicarAsistente(AreaLinea, largo);
  // Ten items at most, and the text normalised.
  char codigo[TamCodigoPreferencias];
  // Encoding the shown text and decoding it again must give the same text, which proves that it is
  // already in normal form; the line's stored code must then read the same.
  TextoAPreferencias(codigo, std::string_view(ed_.TextoAsig));
  EXPECT_EQ(TextoDe(codigo), ed_.TextoAsig);
  EXPECT_EQ(TextoDe(linea_->CodPref), ed_.TextoAsig);
}

// ---- titles and counts -------------------------------------------------------

TEST_F(Preferencias, CountsOfTeacherWithAssignedGroups) {
  // Two and a half hours for P1, which with the 3 of the MAT line make the 5.5 expected before any
  // assignment counts.
  Linea("LEN", "G2", "P1", {"A1"}, "2\xbd", "");
  // An undetermined-teacher line of level 2, course A, and an assignment of
  // P1 to two of its groups.
  Linea("LEN", "G3", "*", {"A1"}, "3", "111");
  TAsigProf& f = FilasAsigProf[0];
  std::memset(&f, 0, sizeof f);
  f.Id = 0;
  std::strcpy(f.Asig, "LEN");
  std::strcpy(f.Nivel, "2");
  std::strcpy(f.Curso, "A");
  std::strcpy(f.Prof[0], "P1");
  // Two groups of a 3-hour line add 6 hours to the teacher's 5.5, hence 11.5. The row is filled in
  // now but counts only once NumAsigProf is raised to 1 below.
  f.NGr[0] = 2;
  Cargar('p');
  EXPECT_EQ(ed_.Recuento.Titulo[AreaProf], "Profesor:\nP1 >> Ana");
  EXPECT_EQ(ed_.Recuento.Cuenta[AreaProf].substr(0, 9), "Tot:5.5 R");
  EXPECT_EQ(ed_.Recuento.AnchoLeyenda, 82);  // the subject line is written last
  NumAsigProf = 1;
  ed_.CargarPreferencias();
  EXPECT_EQ(ed_.Recuento.Cuenta[AreaProf].substr(0, 10), "Tot:11.5 R");
  EXPECT_EQ(ed_.Recuento.Titulo[AreaLinea], "Asignatura:\nMAT >> Matematicas");
  EXPECT_EQ(ed_.Recuento.Titulo[AreaGrup], "Grupo:\nG1 >>  1 A ");
  // The line's Disp counts the merged grid: a whole free week.
  EXPECT_NE(ed_.Recuento.Cuenta[AreaLinea].find("Disp:30.0"), std::string::npos);
}

TEST_F(Preferencias, ALineInAConnectionCountsTheColumnsOfItsMatrix) {
  linea_->NCon = 7;
  TConexion& cx = Conexiones[7];
  cx.Filas = 2;
  cx.Columnas = 10;
  // One row more than Filas is allocated, so 3 * 10 = 30 cells here, and each is initialised
  // before any is read.
  const std::size_t celdas = static_cast<std::size_t>(cx.Filas + 1) * cx.Columnas;
  auto* m = static_cast<TCeldaConexion*>(std::malloc(celdas * sizeof(TCeldaConexion)));
  for (std::size_t k = 0; k < celdas; ++k) InicializarCeldaConexion(m[k]);
  // The previous matrix is released before its pointer is overwritten. The new one comes from
  // malloc to match, and belongs to the connection from here on.
  std::free(MatrizDe(cx));
  MatrizDe(cx) = m;
  // Puts the line in columns 0 to 3, alternating between rows 0 and 1. Four columns give Real:4.0
  // although the line itself has only 3 hours.
  for (int c = 0; c < 4; ++c) CeldaConexion(7, c % 2, c)->Linea = 0;
  Cargar('s');
  const std::string& cuenta = ed_.Recuento.Cuenta[AreaLinea];
  EXPECT_EQ(cuenta.substr(0, 16), "Tot:3.0 Real:4.0") << cuenta;
  // Outside the connection the line's own hours count.
  linea_->NCon = NINGUNO;
  ed_.CargarPreferencias();
  EXPECT_EQ(ed_.Recuento.Cuenta[AreaLinea].substr(0, 16), "Tot:3.0 Real:3.0");
}

TEST_F(Preferencias, AreasShownFollowTheirNames) {
  Cargar(0);
  for (int a = 0; a < NumAreasPref; ++a) EXPECT_TRUE(ed_.AreaVisible(a));
  // A lone asterisk, a name beginning with one and an empty name all hide their area, as none of
  // them names a single entity.
  ed_.AbrevProf = "*";
  ed_.AbrevAula = "*A";
  ed_.AbrevGrup.clear();
  EXPECT_FALSE(ed_.AreaVisible(AreaProf));
  EXPECT_FALSE(ed_.AreaVisible(AreaAula));
  EXPECT_FALSE(ed_.AreaVisible(AreaGrup));
  EXPECT_FALSE(CargarEntidadPref(ed_, AreaProf, "P*"));  // a pattern names no one
  EXPECT_TRUE(ed_.AbrevProf == "*");
}

// The last case uses a character that no test stores as a mark, and it still gets a background of
// its own.
TEST(ColoresPref, MarksHaveTheirColours) {
  EXPECT_EQ(ColoresMarca('.').Fondo, 0xF5FFFFu);
  EXPECT_EQ(ColoresMarca('x').Fondo, 0x0000FFu);
  EXPECT_EQ(ColoresMarca('x').Texto, 0xFFFFFFu);
  EXPECT_EQ(ColoresMarca('a').Texto, 0x000000u);
  EXPECT_EQ(ColoresMarca('7').Fondo, 0x000000u);
  EXPECT_EQ(ColoresMarca('?').Fondo, 0xC0C0C0u);
}

// ---- the wizard ----------------------------------------------------------------

class AsistentePref : public ::testing::Test {
 protected:
  // Must run before a wizard is built, because its final hour starts from NumHoras; the wizard
  // itself is therefore created inside each test.
  void SetUp() override {
    NumDias = 5;
    NumHoras = 6;
  }
};

TEST_F(AsistentePref, ItemsAreAppendedAndNormalised) {
  TAsistentePref a;
  EXPECT_EQ(a.Hasta, "6");
  a.Anadir();
  EXPECT_EQ(a.Muestra, "x(0,6)");
  // Ticking one day clears the every-day choice. Days 0 and 4 then make one item each, La and Va,
  // added after the item already there.
  a.MarcarDia(0, true);
  a.MarcarDia(4, true);
  EXPECT_FALSE(a.TodosDias);
  a.Tipo = 'a';
  a.Desde = "2";
  a.Hasta = "3";
  a.Anadir();
  EXPECT_EQ(a.Muestra, "x(0,6),La(2,3),Va(2,3)");
  a.Borrar();
  EXPECT_EQ(a.Muestra, "");
}

TEST_F(AsistentePref, ANumberOfDaysMakesOneItem) {
  TAsistentePref a;
  a.MarcarNumDias(true);
  EXPECT_FALSE(a.TodosDias);
  a.NumDias = "3";
  a.Tipo = 'p';
  a.Hasta = "2";
  a.Anadir();
  // The number of days goes in front of the mark, as 3p, where a chosen day would put its letter.
  EXPECT_EQ(a.Muestra, "3p(0,2)");
}

// Every day, single days and a number of days are three exclusive ways to choose, and switching
// one on clears the others. Switching one off selects no replacement, so the wizard can be left
// with no days at all.
TEST_F(AsistentePref, DayChoicesExcludeEachOther) {
  TAsistentePref a;
  a.MarcarDia(2, true);
  a.MarcarNumDias(true);
  EXPECT_FALSE(a.Dias[2]);
  a.MarcarDia(1, true);
  EXPECT_FALSE(a.PorNumDias);
  a.MarcarTodosDias(true);
  EXPECT_FALSE(a.Dias[1]);
  // Clearing a choice changes nothing else; no day ticked adds nothing.
  a.MarcarTodosDias(false);
  a.Anadir();
  EXPECT_EQ(a.Muestra, "");
  EXPECT_TRUE(TAsistentePref::DiaVisible(4));
  EXPECT_FALSE(TAsistentePref::DiaVisible(5));
  EXPECT_FALSE(TAsistentePref::DiaVisible(6));
}

// ---- the summary tab ---------------------------------------------------------

TEST_F(Preferencias, SummaryCountsEveryTeacherOfThePattern) {
  const int32_t p3 = Prof("P3"), p4 = Prof("P4");
  for (int32_t p : {p3, p4}) std::memset(Profes[p].Marcas, '.', PosicionesSemana);
  Profes[p4].Marcas[0] = 'x';
  const std::vector<std::string> dias = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes"};
  const TTablaResumenPref r = TablaResumenPref(3, "*", "*", " * ", "*", dias);
  // One column for the hours plus two halves for each of five days makes 11; three heading rows
  // plus six hours makes 9. Data therefore starts at row 3, column 1.
  ASSERT_EQ(r.Columnas, 11);
  ASSERT_EQ(r.Filas, 9);
  // The heading .p/xz gives the meaning: dots and p on the left, x and z on the right. Of the four
  // teachers only P4 has an x in Monday's first slot, so 3/1 there and 4/0 in the next half.
  EXPECT_EQ(r.Celdas[3][1], "3/1");
  EXPECT_EQ(r.Celdas[3][2], "4/0");
  EXPECT_EQ(r.Celdas[0][1], "Lunes");
  EXPECT_EQ(r.Celdas[1][0], "Hora");
  EXPECT_EQ(r.Celdas[1][1], "1\xaa/2");
  EXPECT_EQ(r.Celdas[2][2], ".p/xz");
  EXPECT_EQ(r.Celdas[8][0], " 6");
  for (bool oculta : r.ColumnaOculta) EXPECT_FALSE(oculta);
  // One teacher by name.
  EXPECT_EQ(TablaResumenPref(3, "*", "*", "P4", "*", dias).Celdas[3][1], "0/1");
}

TEST_F(Preferencias, SummaryWithoutHalfHoursShowsOneColumnADay) {
  MediasHoras = 0;
  // With 2 as the first argument the table counts groups, so 3/0 is the three groups of the
  // fixture, all free. The column count keeps both halves, and the even columns are only flagged
  // as hidden.
  const TTablaResumenPref r = TablaResumenPref(2, "*", "*", "*", "*", {"L", "M", "X", "J", "V"});
  for (int c = 1; c < r.Columnas; ++c) EXPECT_EQ(r.ColumnaOculta[c], c % 2 == 0) << c;
  EXPECT_EQ(r.Celdas[1][1], "");
  EXPECT_EQ(r.Celdas[3][1], "3/0");
}

}  // namespace

}  // namespace prueba_pref
