#include <algorithm>
#include <cstring>

#include "tests/solutions/Fixture.h"

namespace {

using plat::LienzoGrabador;
using soluc::VistaFixture;
using Op = LienzoGrabador::Op;

class Pintar : public VistaFixture {
 protected:
  // Boxes drawn with a fill of `color` and a 1-pixel outline.
  std::vector<plat::TRect> Cajas(plat::TColor color) const {
    std::vector<plat::TRect> r;
    for (const auto& t : lienzo_.De(Op::Rectangle))
      if (t.brush.Style == plat::bsSolid && t.brush.Color == color && t.pen.Width == 1)
        r.push_back(t.rect);
    return r;
  }
  // 3-pixel outlines of a colour.
  std::vector<plat::TRect> Contornos(plat::TColor color) const {
    std::vector<plat::TRect> r;
    for (const auto& t : lienzo_.De(Op::Rectangle))
      if (t.pen.Width == 3 && t.pen.Color == color) r.push_back(t.rect);
    return r;
  }
  int Veces(const std::string& texto) const {
    const auto t = lienzo_.Textos();
    return static_cast<int>(std::count(t.begin(), t.end(), texto));
  }
  // A free text of teacher P1 on Tuesday's second period, these lines.
  static void TextoDelProfesor(std::initializer_list<const char*> lineas) {
    const int32_t t = NuevoTextoLibre();
    ASSERT_GE(t, 0);
    TTextoLibre& x = TextosLibres[t];
    x.Posicion = static_cast<int16_t>(Hora(1, 1));
    x.Prof = 0;
    x.Grupo = x.Aula = NINGUNO;
    int i = 0;
    for (const char* l : lineas) plat::CopiarCampo(x.Lineas[i++], l);
  }
};

TEST_F(Pintar, WithoutTeachersEveryCellIsBackground) {
  Vista(HORARIO_PROF);
  NumProfes = 0;
  PintarTodo();
  const auto rellenos = lienzo_.De(Op::FillRect);
  EXPECT_EQ(static_cast<int>(rellenos.size()), rejilla_.ColCount() * rejilla_.RowCount());
  for (const auto& t : rellenos) EXPECT_EQ(t.brush.Color, ColorFondoRejilla);
  EXPECT_TRUE(lienzo_.Textos().empty());
}

TEST_F(Pintar, ATwoHourLessonIsOneBoxWithItsLinesOnce) {
  Colocar(2, 0, 1, 2);  // HIS G1 P2, two units, Tuesday from the third hour
  Vista(HORARIO_PROF, 1);
  PintarTodo();
  const auto cajas = Cajas(plat::clBtnFace);
  ASSERT_EQ(cajas.size(), 1u);
  EXPECT_EQ(cajas[0].Height(), 2 * 48 - 1);
  EXPECT_EQ(Veces("HIS"), 1);
  // Day names and hour captions.
  EXPECT_EQ(Veces("D1"), 1);
  EXPECT_EQ(Veces("08:00-09:00"), 1);

  v_.ModeloActual->RepetirEnCeldas = 1;
  PintarTodo();
  EXPECT_EQ(Cajas(plat::clBtnFace).size(), 2u);
  EXPECT_EQ(Veces("HIS"), 2);
}

TEST_F(Pintar, TwoSeparateEqualLessonsMergeOnlyInTheOverview) {
  Colocar(0, 0, 0, 0);  // MAT G1, two one-hour lessons one after the other
  Colocar(0, 1, 0, 1);
  Vista(HORARIO_GRUPO, 0);
  PintarTodo();
  EXPECT_EQ(Cajas(plat::clBtnFace).size(), 2u);
  EXPECT_EQ(Veces("MAT"), 2);

  Vista(HORARIO_GRUPOS);
  PintarTodo();
  std::vector<plat::TRect> fila0;
  for (const auto& r : Cajas(plat::clBtnFace))
    if (r.Top == rejilla_.CellRect(1, 1).Top) fila0.push_back(r);
  ASSERT_EQ(fila0.size(), 1u);
  EXPECT_EQ(fila0[0].Width(), 2 * 100 - 1);
  EXPECT_EQ(Veces("MAT"), 1);
}

TEST_F(Pintar, OutlinesShowTheCurrentCellTheEqualLessonAndTheState) {
  Colocar(0, 0, 0, 0);
  Colocar(0, 1, 2, 3);
  Vista(HORARIO_GRUPO, 0);
  TModeloCelda& m = *v_.ModeloActual;
  m.SelDia = 0;
  m.SelPosicion = 0;
  m.SelMarco = 0;
  m.SelEntidad = 0;
  m.SelSesion = SesionDe(0, 0);
  Sesiones[SesionDe(0, 1)].Flags |= SES_FIJA;
  PintarTodo();
  EXPECT_EQ(Contornos(plat::clRed).size(), 1u);
  // Both MAT lessons are equal to the clicked one.
  EXPECT_EQ(Contornos(plat::clMaroon).size(), 2u);
  const auto lima = Contornos(plat::clLime);
  ASSERT_EQ(lima.size(), 1u);
  const auto cajas = Cajas(plat::clBtnFace);
  ASSERT_EQ(cajas.size(), 2u);
  EXPECT_EQ(lima[0].Left, cajas[1].Left + 2);
  EXPECT_EQ(lima[0].Top, cajas[1].Top + 2);

  // The current cell empty: a thick grey outline.
  m.SelDia = 4;
  m.SelPosicion = 2;
  m.SelSesion = -1;
  PintarTodo();
  EXPECT_EQ(Contornos(plat::clRed).size(), 0u);
  EXPECT_EQ(Contornos(plat::clGrayText).size(), 1u);
}

TEST_F(Pintar, ElementLinesTakeTheSubjectsColoursOnlyInColour) {
  NomAsig[Sesiones[SesionDe(3)].Asig].ColorFondo = plat::RGB(10, 20, 30);
  NomAsig[Sesiones[SesionDe(3)].Asig].ColorFuente = plat::RGB(255, 80, 80);  // 5.8:1
  Colocar(3, 0, 1, 1);  // ING G2 P3 A3
  Vista(HORARIO_AULA, 2);
  auto texto = [&](const std::string& t) {
    for (const auto& x : lienzo_.De(Op::TextRect))
      if (x.texto == t) return x;
    ADD_FAILURE() << "no " << t;
    return LienzoGrabador::Trazo{};
  };
  PintarTodo();
  auto ing = texto("ING");
  EXPECT_EQ(ing.brush.Color, plat::clWhite);
  EXPECT_EQ(ing.font.Color, plat::clBlack);
  // Element rectangle: 20 pixels of colour bars, then the element's own.
  const auto cajas = Cajas(plat::clBtnFace);
  ASSERT_EQ(cajas.size(), 1u);
  EXPECT_EQ(ing.rect, (plat::TRect{cajas[0].Left + 20, cajas[0].Top, cajas[0].Left + 60,
                                   cajas[0].Top + 16}));
  // Empty positions show the availability mark.
  EXPECT_GT(Veces("."), 20);

  v_.ModeloActual->BitsColor = 1;
  PintarTodo();
  ing = texto("ING");
  EXPECT_EQ(ing.brush.Color, plat::RGB(10, 20, 30));
  EXPECT_EQ(ing.font.Color, plat::RGB(255, 80, 80));
}

TEST_F(Pintar, SessionTextStaysReadableWhateverTheSubjectsColours) {
  // Stored colours are taken as they are unless the text would not read on
  // its background; then it is black or white, whichever contrasts more.
  struct Caso {
    plat::TColor fondo, fuente, esperado;
  };
  const Caso casos[] = {
      {plat::clBlack, plat::clBlack, plat::clWhite},
      {plat::clWhite, plat::clWhite, plat::clBlack},
      {plat::RGB(32, 32, 255), plat::clBlack, plat::clWhite},
      {plat::RGB(64, 64, 255), plat::clBlack, plat::clWhite},  // the sample's MAT: 3.4:1
      {plat::RGB(0, 159, 0), plat::clBlack, plat::clBlack},    // its MUS: 6:1
      {plat::clYellow, plat::RGB(255, 255, 192), plat::clBlack},
      {plat::clMaroon, plat::RGB(100, 0, 0), plat::clWhite},
      {plat::RGB(0, 255, 0), plat::clBlack, plat::clBlack},
      {plat::clNavy, plat::clYellow, plat::clYellow},
      {plat::RGB(255, 128, 128), plat::clNavy, plat::clNavy},
  };
  const int32_t asig = Sesiones[SesionDe(3)].Asig;
  Colocar(3, 0, 1, 1);  // ING G2 P3 A3
  for (int tipo : {HORARIO_AULA, HORARIO_AULAS, HORARIO_PROF, HORARIO_GRUPOS}) {
    Vista(tipo, 2);  // P3 or A3; every row in an overview
    v_.ModeloActual->BitsColor = 1;
    for (const Caso& c : casos) {
      NomAsig[asig].ColorFondo = c.fondo;
      NomAsig[asig].ColorFuente = c.fuente;
      PintarTodo();
      int escritos = 0;
      for (const auto& t : lienzo_.De(Op::TextRect)) {
        if (t.texto != "ING") continue;
        ++escritos;
        EXPECT_EQ(t.brush.Color, c.fondo);
        EXPECT_EQ(t.font.Color, c.esperado) << "tipo " << tipo << std::hex << " fondo "
                                            << c.fondo << " letra " << c.fuente;
        EXPECT_GE(plat::ContrasteColores(t.brush.Color, t.font.Color), plat::ContrasteLegible);
      }
      EXPECT_EQ(escritos, 1) << "tipo " << tipo;
    }
  }
}

TEST_F(Pintar, AConnectionRingShowsOnlyTheGroupsMember) {
  Colocar(4, 0, 3, 0);  // REL G1 and VAL G2, one ring
  Vista(HORARIO_GRUPO, 0);
  PintarTodo();
  EXPECT_EQ(Veces("REL"), 1);
  EXPECT_EQ(Veces("VAL"), 0);
  Vista(HORARIO_GRUPO, 1);
  PintarTodo();
  EXPECT_EQ(Veces("REL"), 0);
  EXPECT_EQ(Veces("VAL"), 1);
}

TEST_F(Pintar, ABreakLineUnderTheCutPeriod) {
  Cortes[0] = 3;
  Colocar(1, 0, 0, 2);  // LEN P1, Monday, third period
  Colocar(0, 0, 1, 1);  // MAT P1, Tuesday, second period
  Vista(HORARIO_PROF, 0);
  v_.ModeloActual->DibujarLineas = 1;
  PintarTodo();
  const auto lineas = lienzo_.De(Op::LineTo);
  ASSERT_EQ(lineas.size(), 1u);
  const plat::TRect col = rejilla_.CellRect(1, 1);
  const int fondo = col.Top + PosPixel[0][4] - OrigenPixel + TamPixel[0][4] - 1;
  EXPECT_EQ(lineas[0].desde, (plat::TPoint{col.Left - 1, fondo}));
  EXPECT_EQ(lineas[0].hasta, (plat::TPoint{col.Right + 1, fondo}));
  Cortes[0] = 0;
}

TEST_F(Pintar, AFreeTextIsWrittenInItsBox) {
  const int32_t t = NuevoTextoLibre();
  ASSERT_GE(t, 0);
  TTextoLibre& x = TextosLibres[t];
  x.Posicion = static_cast<int16_t>(Hora(1, 0));
  x.Prof = 2;
  plat::CopiarCampo(x.Lineas[0], "Guardia");
  Vista(HORARIO_PROF, 2);
  PintarTodo();
  EXPECT_EQ(Veces("Guardia"), 1);
  EXPECT_EQ(Cajas(plat::clBtnFace).size(), 1u);
}

// A text wider than its field is cut with a mark, keeping what tells it
// from the school's other codes: TALLER1 beside TALLER2 reads "TAL…1", not
// "TALLE".
TEST_F(Pintar, ACutCellTextIsMarkedAndKeepsItsCodeApart) {
  Colocar(2, 0, 1, 2);  // HIS G1 P2
  plat::CopiarCampo(NomAsig[2].Abrev, "TALLER1");  // HIS
  plat::CopiarCampo(NomAsig[0].Abrev, "TALLER2");
  Vista(HORARIO_PROF, 1);
  PintarTodo();
  const std::string puntos = "\xE2\x80\xA6";
  int cortados = 0;
  for (const std::string& t : lienzo_.Textos()) {
    EXPECT_NE(t, "TALLE");
    if (t.find(puntos) == std::string::npos) continue;
    ++cortados;
    EXPECT_EQ(t, "TAL" + puntos + "1");
  }
  EXPECT_GT(cortados, 0);
}

TEST_F(Pintar, TheDurationElementAddsTheBlocksPeriods) {
  Periodos(0, {{"08:00", 55}, {"09:00", 60}, {"10:00", 60}, {"11:00", 60}, {"12:00", 60},
               {"13:00", 60}});
  Colocar(2, 0, 0, 0);  // HIS, a two-hour block
  TModeloCelda& m = Modelo(HORARIO_GRUPO);
  plat::CopiarCampo(m.CodigosCelda[2], "Dura");
  m.RectCelda[2] = {0, 0, 50, 16};
  v_.TipoHorario = HORARIO_GRUPO;
  v_.Entidades = Grupos;
  v_.EntidadActual = 0;
  v_.ModeloActual = &m;
  v_.RejillaActual = &rejilla_;
  CalcularRejilla(v_, rejilla_, m, lienzo_);
  PintarTodo();
  EXPECT_EQ(Veces("[115m]"), 1);
}

}  // namespace

// A box that holds more than its lines show says how many more, at its
// bottom right corner, on the single timetable and on the overview; one
// with room for all says nothing.
TEST_F(Pintar, ABoxThatHoldsMoreThanItShowsSaysHowManyMore) {
  Colocar(0, 0, 1, 1);  // MAT P1, Tuesday, second period
  ASSERT_NO_FATAL_FAILURE(TextoDelProfesor({"Guardia", "Patio"}));
  struct Caso {
    int lineas;
    const char* mas;  // null: no mark
  } casos[] = {{1, "+2"}, {2, "+1"}, {3, nullptr}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.lineas);
    Vista(HORARIO_PROF, 0);
    v_.ModeloActual->LineasCelda = c.lineas;
    CalcularRejilla(v_, rejilla_, *v_.ModeloActual, lienzo_);
    PintarTodo();
    EXPECT_EQ(Veces("MAT"), 1);
    int marcas = 0;
    for (const auto& r : lienzo_.De(Op::TextRect)) {
      if (r.texto.empty() || r.texto[0] != '+') continue;
      ++marcas;
      EXPECT_EQ(r.texto, c.mas);
      EXPECT_EQ(r.font.Color, plat::clBlack);
      EXPECT_EQ(r.brush.Color, plat::clWhite);
      // Inside the lesson's box, at its bottom right.
      const auto cajas = Cajas(plat::clBtnFace);
      ASSERT_EQ(cajas.size(), 1u);
      EXPECT_LE(r.rect.Right, cajas[0].Right);
      EXPECT_LE(r.rect.Bottom, cajas[0].Bottom);
      EXPECT_GT(r.rect.Top, cajas[0].Top);
    }
    EXPECT_EQ(marcas, c.mas ? 1 : 0);
  }
}

// The count of a full box stands beside the texts of its last line, not
// over them: a group 1ºBE beside a group 1ºB must not read as 1ºB with the
// count painted over its last letter. Its code shows whole or marked as
// cut: a teacher's box with a free text under the lesson, a classroom's
// with two lessons at once, on the single timetable and the overview.
TEST_F(Pintar, ABoxsCountLeavesTheTextsOfItsLastLineWhole) {
  plat::CopiarCampo(Grupos[0].Abrev, plat::Utf8AWin1252("1ºBE"));
  plat::CopiarCampo(Grupos[1].Abrev, plat::Utf8AWin1252("1ºB"));
  // ING G2 P3 in A1 beside MAT 1ºBE P1 A1: two lessons in the classroom,
  // which holds two at once.
  std::memset(Aulas[0].Marcas, '2', sizeof Aulas[0].Marcas);
  Sesiones[SesionDe(3)].Aula = 0;
  Colocar(0, 0, 1, 1);  // MAT 1ºBE P1 A1, Tuesday, second period
  Colocar(3, 0, 1, 1);
  ASSERT_NO_FATAL_FAILURE(TextoDelProfesor({"Guardia"}));
  for (const int tipo : {HORARIO_PROF, HORARIO_AULA, HORARIO_AULAS}) {
    SCOPED_TRACE(tipo);
    Vista(tipo, 0);
    TModeloCelda& m = *v_.ModeloActual;
    m.LineasCelda = 1;
    // The group at the right end of the line, where the count goes.
    plat::CopiarCampo(m.CodigosCelda[1], "Gr");
    m.RectCelda[1] = {44, 0, 80, 16};
    CalcularRejilla(v_, rejilla_, m, lienzo_);
    PintarTodo();
    const std::vector<LienzoGrabador::Trazo> textos = lienzo_.De(Op::TextRect);
    const LienzoGrabador::Trazo* mas = nullptr;
    for (const auto& r : textos)
      if (!r.texto.empty() && r.texto[0] == '+') mas = &r;
    ASSERT_NE(mas, nullptr);
    int grupos = 0;
    for (const auto& r : textos) {
      if (&r == mas || r.rect.Top < mas->rect.Top - 24 || r.rect.Left < mas->rect.Left - 100) continue;
      if (r.texto.rfind("1º", 0) == 0) ++grupos;
      // Whole or cut so that it tells 1ºBE from 1ºB; never the mark alone.
      if (r.texto.rfind("1º", 0) == 0 || r.texto == "…") {
        EXPECT_TRUE(r.texto == "1ºBE" || r.texto.find("…E") != std::string::npos) << r.texto;
      }
      const bool solapa = r.rect.Left < mas->rect.Right && mas->rect.Left < r.rect.Right &&
                          r.rect.Top < mas->rect.Bottom && mas->rect.Top < r.rect.Bottom;
      EXPECT_FALSE(solapa) << r.texto << " under " << mas->texto;
    }
    // A lesson shown with its group, or none beside the count, which then
    // counts it.
    EXPECT_EQ(mas->texto, grupos ? "+1" : "+2");
  }
}

// The overview's row labels: a teacher's name; where a teacher has only his
// code (imported data, data typed quickly) the code, so that no row goes
// unlabelled; a group's or classroom's code.
TEST_F(Pintar, EveryOverviewRowIsLabelledByANameOrElseACode) {
  struct Caso {
    const char* nombre;  // the teacher's name as stored
    bool conNombre;      // the label is the name, else the code
  } casos[] = {{"Ana Pérez", true}, {"", false}, {"   ", false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string("'") + c.nombre + "'");
    for (int32_t e = 0; e < NumProfes; ++e)
      plat::CopiarCampo(Profes[e].Nombre, plat::Utf8AWin1252(c.nombre));
    Vista(HORARIO_PROFES);
    PintarTodo();
    for (int32_t e = 0; e < NumProfes; ++e) {
      const std::string abrev = plat::Win1252AUtf8(plat::TextoCampo(Profes[e].Abrev));
      ASSERT_FALSE(abrev.empty());
      EXPECT_EQ(Veces(abrev), c.conNombre ? 0 : 1) << abrev;
    }
    EXPECT_EQ(Veces(c.nombre), c.conNombre ? NumProfes : 0);
  }
  Vista(HORARIO_GRUPOS);
  PintarTodo();
  for (int32_t e = 0; e < NumGrupos; ++e)
    EXPECT_EQ(Veces(plat::Win1252AUtf8(plat::TextoCampo(Grupos[e].Abrev))), 1);
}
