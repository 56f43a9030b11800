// The change viewer's pages as data: the entities a change touches, its
// move list and cost labels, and what each position of a small timetable
// shows once the change is applied.

#include <string>

#include "generator/VistaCambios.h"
#include "model/Colocar.h"
#include "platform/text/Texto.h"
#include "tests/generator/Fixture.h"
#include "tests/NombresCasos.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_vistacambios {

using namespace gentest;

namespace {

// Covers indexes 0 to 4 only. A day outside that range gives an empty string, so the array is
// never read past its ends.
const char* Dia(int d) {
  static const char* nombres[] = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes"};
  return d >= 0 && d < 5 ? nombres[d] : "";
}

// Starts each test from the same timetable, with two lessons already placed: mat_ at Hora(0, 0)
// and his_ at Hora(2, 0). The moves written by Registro give these positions as origins, so they
// must agree with the placements made here.
class Vista : public Generador {
 protected:
  void SetUp() override {
    Generador::SetUp();
    NombreDiaCambios = Dia;
    EscuelaMinima();
    Organizar();
    mat_ = SesionDe(0);
    his_ = SesionDe(2);
    // A failed placement stops the set-up here, because every origin used below would be wrong
    // without it.
    ASSERT_EQ(PonerSesion(mat_, Hora(0, 0)), 1);
    ASSERT_EQ(PonerSesion(his_, Hora(2, 0)), 1);
  }
  // Record r holds these moves and a terminator.
  void Registro(int r, std::initializer_list<TMovimiento> movs) {
    // Nothing checks the length: the moves and one terminator must fit in Movimientos. Two moves
    // fill indexes 0 and 1, the terminator goes to 2, and NumMovimientos stays 2.
    TCombinacion& c = Combinaciones[r];
    int n = 0;
    for (const TMovimiento& m : movs) c.Movimientos[n++] = m;
    c.Movimientos[n] = {-1, -1, -1};
    c.NumMovimientos = n;
  }
  int32_t mat_ = -1, his_ = -1;
};

TEST_F(Vista, TheEntitiesOfAChangeAreDistinctAndAscending) {
  const int32_t ing = SesionDe(3);
  // The first move brings teacher 2, group 1 and room 2; the other two bring teachers 0 and 1 and
  // share group 0 and room 0. The lists must therefore be sorted, and the shared group and room
  // must appear once.
  Registro(0, {{ing, Hora(1, 0), -1}, {mat_, Hora(1, 2), Hora(0, 0)}, {his_, Hora(3, 0), Hora(2, 0)}});
  const TEntidadesCambio e = EntidadesCambio(0);
  EXPECT_EQ(e.Profes, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(e.Grupos, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(e.Aulas, (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(TituloMiniHorario(VISTA_GRUPO, 1), " G2");
  EXPECT_EQ(TituloMiniHorario(VISTA_PROF, 0), " (P1)-");
}

TEST_F(Vista, MovesAfterTheTerminatorAndFreeTextsAreLeftOut) {
  // The free text comes first so that skipping it is told apart from ending the list: the move of
  // mat_ behind it must still be found.
  Registro(0, {{SESION_TEXTO_LIBRE, Hora(1, 0), -1}, {mat_, Hora(1, 2), Hora(0, 0)}});
  // Registro has put its terminator at index 2, so this move lies beyond it. If it were read,
  // teacher 1 would join the list.
  Combinaciones[0].Movimientos[3] = {his_, Hora(3, 0), Hora(2, 0)};
  Combinaciones[0].NumMovimientos = 4;  // the -1 at index 2 ends the list first
  const TEntidadesCambio e = EntidadesCambio(0);
  EXPECT_EQ(e.Profes, (std::vector<int32_t>{0}));
  // Record numbers just outside the table, below and above, give empty lists.
  EXPECT_TRUE(EntidadesCambio(-1).Profes.empty());
  EXPECT_TRUE(EntidadesCambio(NumCombinacionesStore).Grupos.empty());
}

TEST_F(Vista, TheMoveListNamesEachSessionWithItsPositions) {
  Registro(0, {{mat_, Hora(1, 2), Hora(0, 0)}, {his_, -1, Hora(2, 0)}});
  const auto filas = FilasCambio(0);
  ASSERT_EQ(filas.size(), 2u);
  // The order is number, subject, group, teacher, room, length, two blanks, origin and
  // destination. Hours are shown counted from one, so Hora(1, 2) reads "Martes(3.0)".
  EXPECT_EQ(filas[0], (TFilaCambio{"  1", "MAT", "G1", "P1", "A1", "1.0", "", "", "Lunes(1.0)",
                                   "Martes(3.0)"}));
  EXPECT_EQ(filas[1][0], "  2");
  EXPECT_EQ(filas[1][5], "2.0");
  EXPECT_EQ(filas[1][8], "Miercoles(1.0)");
  // A destination of -1 means that the lesson is taken out of the timetable, so its cell is blank.
  EXPECT_EQ(filas[1][9], "");
  // The heading is expected in Windows-1252, where the ordinal sign takes one byte instead of the
  // two of UTF-8.
  EXPECT_EQ(CabeceraCambios()[0], plat::Utf8AWin1252("Nº"));
}

TEST_F(Vista, CostLabelsShowTheComponentsAndTheMeanPerTeacher) {
  TCombinacion& c = Combinaciones[CombinacionActual];
  c.Coste[COSTE_HUECOS] = 9;
  c.Coste[COSTE_PROHIBIDAS] = 2;
  // 1.25 is exact in binary, so one decimal is a true tie; the expected "1.2" takes the even
  // digit.
  c.Coste[COSTE_NO_PREFERIDAS] = 1.25f;
  c.Coste[COSTE_PONDERACION] = 4;
  c.Coste[COSTE_ALTERNANCIA] = 5;
  // The components add up to 21.25, so a label of "21.5" shows that the stored total is used and
  // not a new sum.
  c.Total = 21.5f;
  const TCostesCambio t = CostesCambio(CombinacionActual);
  EXPECT_EQ(t.Huecos, "9.0");
  // 9 divided by 3, with two decimals where the other labels have one.
  EXPECT_EQ(t.Media, "3.00");  // three teachers
  EXPECT_EQ(t.Prohibidas, "2.0");
  EXPECT_EQ(t.NoPreferidas, "1.2");
  EXPECT_EQ(t.Ponderacion, "4.0");
  EXPECT_EQ(t.Alternancia, "5.0");
  EXPECT_EQ(t.Total, "21.5");
}

TEST_F(Vista, PositionsVacatedAndTakenByTheChange) {
  Registro(0, {{his_, Hora(1, 0), Hora(2, 0)}});
  // The two-hour lesson leaves both its hours and takes both new ones.
  for (int h : {0, 1}) {
    // -2 marks a position that the change empties, while -1 below means that nothing stands there.
    EXPECT_EQ(SesionEnCelda(0, VISTA_PROF, 1, Hora(2, h)), -2) << h;
    // The member of the ring that stands in that hour.
    const int32_t x = SesionEnCelda(0, VISTA_PROF, 1, Hora(1, h));
    ASSERT_GE(x, 0) << h;
    // Each hour of a long lesson has its own session number, so the test asks for the same
    // connection and not for equality with his_.
    EXPECT_EQ(MismaConexion(x, his_), 1) << h;
    // Lime stands for a vacated position and aqua for a taken one. The colour passed in comes back
    // when there is no mark, as the last check shows.
    EXPECT_EQ(ColorCambio(MarcaCambio(0, VISTA_GRUPO, 0, Hora(2, h)), plat::clWhite), plat::clLime);
    EXPECT_EQ(ColorCambio(MarcaCambio(0, VISTA_AULA, 0, Hora(1, h)), plat::clWhite), plat::clAqua);
  }
  // The lesson lasts two hours, so the third hour of that day stays empty.
  EXPECT_EQ(SesionEnCelda(0, VISTA_PROF, 1, Hora(1, 2)), -1);
  // Another teacher's timetable is untouched.
  EXPECT_EQ(SesionEnCelda(0, VISTA_PROF, 0, Hora(1, 0)), -1);
  EXPECT_EQ(MarcaCambio(0, VISTA_PROF, 0, Hora(2, 0)), 0);
  EXPECT_EQ(ColorCambio(0, plat::clWhite), plat::clWhite);
}

TEST_F(Vista, APositionBothVacatedAndTakenIsYellow) {
  // The lesson held hours 0 and 1 of day 2 and now holds 1 and 2. Hour 1 is in both spans, so it
  // carries both flags, and the cell shows the arriving lesson instead of -2.
  Registro(0, {{his_, Hora(2, 1), Hora(2, 0)}});  // one hour later
  EXPECT_EQ(MarcaCambio(0, VISTA_GRUPO, 0, Hora(2, 1)), CAMBIO_ORIGEN | CAMBIO_DESTINO);
  EXPECT_EQ(ColorCambio(MarcaCambio(0, VISTA_GRUPO, 0, Hora(2, 1)), plat::clWhite), plat::clYellow);
  EXPECT_EQ(MismaConexion(SesionEnCelda(0, VISTA_GRUPO, 0, Hora(2, 1)), his_), 1);
}

TEST_F(Vista, CellContentsFollowTheChangeAndShowFreeTexts) {
  Registro(0, {{mat_, Hora(1, 2), Hora(0, 0)}});
  // A vacated position has no session in the cell contents: -1, not the -2 that SesionEnCelda
  // uses.
  EXPECT_EQ(ContenidoPosicion(0, VISTA_PROF, 0, Hora(0, 0)).Sesion, -1);
  const TContenidoPosicion d = ContenidoPosicion(0, VISTA_PROF, 0, Hora(1, 2));
  EXPECT_EQ(d.Sesion, mat_);
  EXPECT_EQ(d.Texto, "MAT");
  // This lesson is not in the change, so it is shown where the timetable has it.
  EXPECT_EQ(ContenidoPosicion(0, VISTA_GRUPO, 0, Hora(2, 0)).Texto, "HIS");

  Profes[0].Marcas[Hora(4, 0)] = 'x';
  TTextoLibre& t = TextosLibres[0];
  t.Posicion = static_cast<int16_t>(Hora(4, 0));
  t.Prof = 0;
  // Only the teacher is set, so the text belongs to teacher 0's timetable and must not appear in
  // teacher 1's.
  t.Grupo = t.Aula = NINGUNO;
  plat::CopiarCampo(t.Lineas[0], "GUARDIA");
  const TContenidoPosicion libre = ContenidoPosicion(0, VISTA_PROF, 0, Hora(4, 0));
  EXPECT_TRUE(libre.TextoLibre);
  // The cell takes the first four characters. The mark of the position is still reported beside
  // the text.
  EXPECT_EQ(libre.Texto, "GUAR");
  EXPECT_EQ(libre.Marca, 'x');
  EXPECT_FALSE(ContenidoPosicion(0, VISTA_PROF, 1, Hora(4, 0)).TextoLibre);
  // An index one past the last teacher gives an empty cell.
  EXPECT_EQ(ContenidoPosicion(0, VISTA_PROF, MaxProfes, 0).Sesion, -1);
}

TEST_F(Vista, SmallTimetablesWrapOntoFurtherRows) {
  const TMedidasMiniHorario m = MedidasMiniHorario();
  EXPECT_EQ(m.Ancho, 5 * 32 + 28);
  EXPECT_EQ(m.Alto, 13 * 6 + 21);
  EXPECT_EQ(m.AltoFila, 12);
  // With Ancho 188 this is 416, enough for two timetables of 198 each. Index 1 therefore ends the
  // first row and index 2 starts the second, back at the left margin of 5.
  const int ancho = 20 + 2 * (m.Ancho + 10);  // two per row
  const TLugarMiniHorario a = LugarMiniHorario(1, ancho, m);
  const TLugarMiniHorario b = LugarMiniHorario(2, ancho, m);
  EXPECT_EQ(a.Arriba, 20);
  EXPECT_EQ(a.Izquierda, m.Ancho + 10);
  EXPECT_EQ(b.Arriba, m.Alto + 40);
  EXPECT_EQ(b.Izquierda, 5);
  EXPECT_EQ(b.ArribaTitulo, m.Alto + 22);
  // A page narrower than one timetable still shows one per row.
  EXPECT_EQ(LugarMiniHorario(1, 10, m).Izquierda, 5);
  // Half hours double the row height from 12 to 24, and the six rows add 72 to the total height:
  // 99 becomes 171. The measures in m were taken before and do not change.
  MediasHoras = 1;
  EXPECT_EQ(MedidasMiniHorario().AltoFila, 24);
  EXPECT_EQ(MedidasMiniHorario().Alto, 13 * 6 + 21 + 12 * 6);
}

struct CasoResultado {
  int modo, modal, pagina, esperado;
};

class Resultados : public ::testing::TestWithParam<CasoResultado> {};

TEST_P(Resultados, TheViewerAnswersWithTheUsersDecision) {
  const CasoResultado& k = GetParam();
  EXPECT_EQ(ResultadoVerCambios(k.modo, k.modal, k.pagina), k.esperado);
}

// With modal 1 the page is the answer, negated in mode 2 (page 3 gives -3) and unchanged in mode
// 1. Other modal values are returned as they are, except 0, which becomes 2.
INSTANTIATE_TEST_SUITE_P(VerCambios, Resultados,
                         ::testing::Values(CasoResultado{2, 1, 0, 0}, CasoResultado{2, 1, 3, -3},
                                           CasoResultado{1, 1, 200, 200},
                                           CasoResultado{2, 2, 3, 2}, CasoResultado{2, 3, 1, 3},
                                           CasoResultado{1, 6, 200, 6},
                                           CasoResultado{1, 0, 200, 2}),
                         prueba::Nombrar([](const CasoResultado& c) {
                           // GoogleTest needs distinct names; no two rows share both modal and
                           // page.
                           return "modo " + std::to_string(c.modo) + " modal " + std::to_string(c.modal) +
                                  " pagina " + std::to_string(c.pagina);
                         }));

}  // namespace

}  // namespace prueba_vistacambios
