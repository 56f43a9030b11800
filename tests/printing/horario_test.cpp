// The single-timetable report on the page model: pages, where each text
// stands, merged lessons, empty-cell marks, page breaks, the selection,
// comments and legend, colours and the PDF export's colour setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/printing/EscuelaImpresion.h"
#include "tests/NombresCasos.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_horario {

using namespace escuela_impresion;
using namespace plat::informe;

namespace {

const double kMargen = MmAPixeles(10);

std::vector<const TTextoPagina*> Todos(const TPagina& p, const std::string& utf8) {
  std::vector<const TTextoPagina*> r;
  for (const TTextoPagina* t : p.Textos())
    if (t->Texto == utf8) r.push_back(t);
  return r;
}
int Cuenta(const TDocumento& d, const std::string& utf8) {
  int n = 0;
  for (const TPagina& p : d.Paginas) n += static_cast<int>(Todos(p, utf8).size());
  return n;
}
std::vector<const TRectanguloPagina*> Rectangulos(const TPagina& p) {
  std::vector<const TRectanguloPagina*> r;
  for (const auto& e : p.Elementos)
    if (auto* x = std::get_if<TRectanguloPagina>(&e)) r.push_back(x);
  return r;
}

class Horario : public EscuelaImpresion {
 protected:
  TModeloCelda& Modelo(int tipo = HORARIO_PROF) { return *ModeloEnUso(tipo); }
  // Top-left corner on the page of cell (day, position) of frame 0 in the
  // detail band that starts at `banda`.
  static double X(const TFormHorario& f, int d) {
    return kMargen + d * f.AnchoCelda + f.AnchoColumnaHoras + 2;
  }
  static double Y(const TFormHorario& f, const TModeloCelda& m, int q, double banda = kMargen) {
    const int p0 = 2 * (m.HoraDesde - 1);
    return banda + std::trunc(m.AltoCabecera + 5 + f.AltoFilaDias + f.InicioFila[0][q] -
                              f.InicioFila[0][p0]);
  }
  // The texts standing inside a cell's box.
  static std::vector<std::string> TextosEn(const TPagina& p, double x, double y, double w,
                                           double h) {
    std::vector<std::string> r;
    for (const TTextoPagina* t : p.Textos())
      if (t->X >= x && t->X < x + w && t->Y >= y && t->Y < y + h) r.push_back(t->Texto);
    return r;
  }
  std::vector<std::string> Nombres(const TDocumento& d) {
    std::vector<std::string> r;
    for (const char* n : {"Ana Pérez", "Luis Gómez", "Eva Ruiz"})
      if (Cuenta(d, n) > 0) r.push_back(n);
    return r;
  }
};

}  // namespace

TEST_F(Horario, TeachersFillTwoPagesWithTheirHeaders) {
  auto f = Informe(HORARIO_PROF);
  const TDocumento& d = f->QR.QRPrinter();
  ASSERT_EQ(d.Paginas.size(), 2u);
  EXPECT_NEAR(d.AnchoMm, 210, 1e-6);
  EXPECT_NEAR(d.AltoMm, 297, 1e-6);
  const TPagina& p = d.Paginas[0];
  // Default teacher page elements: "Nom" at (270, 40), "Abr" at (130, 40),
  // "Tit" at (70, 20), "Cen" at (190, 0), each 5 pixels in.
  const TTextoPagina* nombre = p.BuscarTexto("Ana Pérez");
  ASSERT_NE(nombre, nullptr);
  EXPECT_DOUBLE_EQ(nombre->X, kMargen + 275);
  EXPECT_DOUBLE_EQ(nombre->Y, kMargen + 40);
  const TTextoPagina* abrev = p.BuscarTexto("ANA");
  ASSERT_NE(abrev, nullptr);
  EXPECT_DOUBLE_EQ(abrev->X, kMargen + 135);
  ASSERT_NE(p.BuscarTexto("HORARIO - PROFESOR"), nullptr);
  EXPECT_DOUBLE_EQ(p.BuscarTexto("HORARIO - PROFESOR")->X, kMargen + 75);
  ASSERT_NE(p.BuscarTexto("IES Prueba"), nullptr);
  EXPECT_DOUBLE_EQ(p.BuscarTexto("IES Prueba")->X, kMargen + 195);
  EXPECT_NE(p.BuscarTexto("Morbelan E19"), nullptr);
  EXPECT_NE(p.BuscarTexto("P.: 1"), nullptr);
  EXPECT_NE(p.BuscarTexto("Nº 1"), nullptr);
  EXPECT_NE(p.BuscarTexto("Departamento: Ciencias"), nullptr);
  EXPECT_NE(p.BuscarTexto("Luis Gómez"), nullptr);
  EXPECT_NE(p.BuscarTexto("Nº 2"), nullptr);
  EXPECT_NE(d.Paginas[1].BuscarTexto("Eva Ruiz"), nullptr);
  EXPECT_NE(d.Paginas[1].BuscarTexto("P.: 2"), nullptr);
  // The day names and the hours of the default periods.
  EXPECT_NE(p.BuscarTexto(" LUNES"), nullptr);
  EXPECT_EQ(Todos(p, "00:00-01:00").size(), 2u);
}

TEST_F(Horario, ALessonPrintsItsTextsAtTheElementPlaces) {
  auto f = Informe(HORARIO_PROF);
  const TModeloCelda& m = Modelo();
  const TPagina& p = f->QR.QRPrinter().Paginas[0];
  // The day columns share the page column's width; the elements keep their
  // places in proportion.
  const double e = f->EscalaAncho;
  EXPECT_GT(e, 1);
  EXPECT_DOUBLE_EQ(f->AnchoCelda, std::trunc((f->AnchoColumna - f->AnchoColumnaHoras - 2) / NumDias));
  EXPECT_NEAR(f->AnchoCelda, (m.AnchoLinea + 4) * e, 1e-9);
  // ANA, Monday first hour: "As4" at (4, 4), "Gr" at (48, 4) of line 0.
  const auto mat = Todos(p, "MAT");
  ASSERT_FALSE(mat.empty());
  EXPECT_DOUBLE_EQ(mat[0]->X, X(*f, 0) + std::trunc(4 * e));
  EXPECT_DOUBLE_EQ(mat[0]->Y, Y(*f, m, 0) + 2 + 4);
  const auto grupo = Todos(p, "1A");
  ASSERT_FALSE(grupo.empty());
  EXPECT_DOUBLE_EQ(grupo[0]->X, X(*f, 0) + std::trunc(48 * e));
  EXPECT_DOUBLE_EQ(grupo[0]->Y, mat[0]->Y);
  // FIS 1B on Wednesday's second hour.
  const TTextoPagina* fis = p.BuscarTexto("FIS");
  ASSERT_NE(fis, nullptr);
  EXPECT_DOUBLE_EQ(fis->X, X(*f, 2) + std::trunc(4 * e));
  EXPECT_DOUBLE_EQ(fis->Y, Y(*f, m, 2) + 6);
}

TEST_F(Horario, RowsFollowTheClockAndBreaksOfWholeHoursShrink) {
  auto f = Informe(HORARIO_PROF);
  const TModeloCelda& m = Modelo();
  const int alto = m.LineasCelda * m.AltoLinea + 4;
  EXPECT_EQ(f->InicioFila[0][0], 0);
  EXPECT_EQ(f->InicioFila[0][2], alto);
  EXPECT_EQ(f->AltoFila[0][2], alto);

  // 55-minute periods with 5-minute breaks and a lunch break of 1 h 59 min
  // after the third.
  for (int q = 0; q < 12; q += 2) {
    FranjasMarco[0][q].InicioMin = q / 2 * 60 + (q >= 6 ? 114 : 0);
    FranjasMarco[0][q].DuracionMin = 55;
  }
  // A period of the school's usual 55 minutes is a whole cell, so that the
  // last line of a cell still prints; the clock keeps its proportions.
  // (The rows at the clock, before a timetable grows one for its cells.)
  auto g = Informe(HORARIO_PROF);
  const double e = g->EscalaHorario;
  EXPECT_DOUBLE_EQ(e, alto / 55.0);
  EXPECT_EQ(g->AltoBase[0][0], alto);
  EXPECT_EQ(g->InicioBase[0][2], static_cast<int>(60 * e));
  // The two free hours shrink by one whole hour.
  EXPECT_EQ(g->InicioBase[0][6], static_cast<int>(294 * e) - static_cast<int>(60 * e));
  EXPECT_EQ(g->InicioBase[0][10], static_cast<int>(414 * e) - static_cast<int>(60 * e));
  // A break of 59 minutes does not shrink.
  FranjasMarco[0][6].InicioMin = 234;
  for (int q = 8; q < 12; q += 2) FranjasMarco[0][q].InicioMin = 234 + (q - 6) / 2 * 60;
  auto h = Informe(HORARIO_PROF);
  EXPECT_EQ(h->InicioBase[0][6], static_cast<int>(234 * e));
}

TEST_F(Horario, AThreeHourLessonIsOneTallCellUnlessRepeated) {
  PonerListaAbrevHorarios("LUIS");
  auto f = Informe(HORARIO_PROF);
  const TModeloCelda& m = Modelo();
  const TPagina& p = f->QR.QRPrinter().Paginas[0];
  EXPECT_EQ(Todos(p, "LEN").size(), 1u);
  const double alto = m.LineasCelda * m.AltoLinea + 4;
  bool alta = false;
  for (const TRectanguloPagina* r : Rectangulos(p))
    if (r->Caja.Left == X(*f, 1) && r->Caja.Top == Y(*f, m, 0) && r->Caja.Height == 3 * alto - 1)
      alta = true;
  EXPECT_TRUE(alta);

  Modelo().RepetirEnCeldas = 1;
  auto g = Informe(HORARIO_PROF);
  const TPagina& p2 = g->QR.QRPrinter().Paginas[0];
  EXPECT_EQ(Todos(p2, "LEN").size(), 3u);
  int celdas = 0;
  for (const TRectanguloPagina* r : Rectangulos(p2))
    if (r->Caja.Left == X(*g, 1) && r->Caja.Top < Y(*g, m, 6) && r->Caja.Height == alto - 1 &&
        r->Pen.Style != plat::psClear)
      ++celdas;
  EXPECT_EQ(celdas, 3);
}

TEST_F(Horario, EmptyCellsShowOnlyTheEntitysPreferenceMark) {
  ModeloElegido[HORARIO_PROF - 1] = 2;  // "Pref" at (92, 4)
  PonerListaAbrevHorarios("ANA");
  auto f = Informe(HORARIO_PROF);
  const TModeloCelda& m = Modelo();
  const TPagina& p = f->QR.QRPrinter().Paginas[0];
  // Friday's last hour is prohibited for ANA; Friday's first is neutral.
  EXPECT_EQ(TextosEn(p, X(*f, 4), Y(*f, m, 10), f->AnchoCelda, 52),
            std::vector<std::string>{"x"});
  EXPECT_EQ(TextosEn(p, X(*f, 4), Y(*f, m, 0), f->AnchoCelda, 52),
            std::vector<std::string>{"."});
  const TTextoPagina* x = p.BuscarTexto("x");
  ASSERT_NE(x, nullptr);
  EXPECT_DOUBLE_EQ(x->X, X(*f, 4) + std::trunc(92 * f->EscalaAncho));
}

TEST_F(Horario, AModelWithoutElementsPrintsEmptyCells) {
  TModeloCelda& m = Modelo();
  for (auto& c : m.CodigosCelda) plat::CopiarCampo(c, ".");
  PonerListaAbrevHorarios("ANA");
  auto f = Informe(HORARIO_PROF);
  const TPagina& p = f->QR.QRPrinter().Paginas[0];
  EXPECT_TRUE(TextosEn(p, X(*f, 0), Y(*f, m, 0), 5 * f->AnchoCelda, 6 * 52).empty());
}

TEST_F(Horario, CodesAreReadWithoutRegardToCaseAndTimesOnlyOnTheFirstLine) {
  TModeloCelda& m = Modelo();
  plat::CopiarCampo(m.CodigosCelda[1], "hora");
  m.RectCelda[1] = {4, 4, 60, 20};
  plat::CopiarCampo(m.CodigosCelda[0], "DURA");
  m.RectCelda[0] = {4, 4, 90, 20};
  plat::CopiarCampo(m.CodigosCelda[2], ".");
  m.LineasCelda = 3;
  plat::CopiarCampo(FranjasMarco[0][2].Duracion, "55");
  plat::CopiarCampo(FranjasMarco[0][0].Inicio, "08:00");
  PonerListaAbrevHorarios("LUIS,EVA");
  auto f = Informe(HORARIO_PROF);
  const TDocumento& d = f->QR.QRPrinter();
  // LUIS's three-hour lesson: 60 + 55 + 60 minutes.
  EXPECT_EQ(Cuenta(d, "[175m]"), 1);
  EXPECT_EQ(Cuenta(d, "08:00"), 1);
  // EVA's connection fills three lines; only the first carries the times.
  EXPECT_EQ(Cuenta(d, "[60m]"), 1);
}

TEST_F(Horario, AccumulatedGroupsShareOneLine) {
  TModeloCelda& m = Modelo();
  m.LineasCelda = 3;
  plat::CopiarCampo(m.CodigosCelda[1], "Gru");
  m.RectCelda[1] = {4, 4, 60, 20};
  plat::CopiarCampo(m.CodigosCelda[2], "NAI");
  m.RectCelda[2] = {60, 4, 88, 20};
  PonerListaAbrevHorarios("EVA");
  {
    auto f = Informe(HORARIO_PROF);
    const TDocumento& d = f->QR.QRPrinter();
    EXPECT_EQ(Cuenta(d, "EF"), 3);
    EXPECT_EQ(Cuenta(d, "A"), 1);
    EXPECT_EQ(Cuenta(d, "12"), 1);
  }
  m.AcumularGrupos = 1;
  auto f = Informe(HORARIO_PROF);
  const TDocumento& d = f->QR.QRPrinter();
  EXPECT_EQ(Cuenta(d, "EF"), 1);
  EXPECT_EQ(Cuenta(d, "A,B,C"), 1);
  EXPECT_EQ(Cuenta(d, "30"), 1);
}

TEST_F(Horario, AGroupShowsOnlyItsOwnMemberOfAConnection) {
  PonerListaAbrevHorarios("1B");
  auto f = Informe(HORARIO_GRUPO);
  const TDocumento& d = f->QR.QRPrinter();
  ASSERT_EQ(d.Paginas.size(), 1u);
  EXPECT_EQ(Cuenta(d, "EF"), 1);
  EXPECT_EQ(Cuenta(d, "EVA"), 1);
  // Header of a group: shift, level, course and group, and the tutor line.
  EXPECT_EQ(Cuenta(d, "M - ESO - 1 - B"), 1);
  EXPECT_EQ(Cuenta(d, "Tutor: NADIE"), 1);
}

TEST_F(Horario, AGroupsTutorPrintsByName) {
  PonerListaAbrevHorarios("1A");
  auto f = Informe(HORARIO_GRUPO);
  EXPECT_EQ(Cuenta(f->QR.QRPrinter(), "Tutor: Luis Gómez"), 1);
}

// A free text of three lines in a cell of two: the row grows to hold it
// whole.
TEST_F(Horario, AFreeTextFillsTheLinesLeft) {
  PonerListaAbrevHorarios("LUIS");
  auto f = Informe(HORARIO_PROF);
  const TModeloCelda& m = Modelo();
  const TPagina& p = f->QR.QRPrinter().Paginas[0];
  EXPECT_EQ(TextosEn(p, X(*f, 2), Y(*f, m, 6), f->AnchoCelda, f->AltoFila[0][6]),
            (std::vector<std::string>{"Guardia", "Biblioteca", "Patio"}));
  const TTextoPagina* g = p.BuscarTexto("Guardia");
  ASSERT_NE(g, nullptr);
  EXPECT_DOUBLE_EQ(g->X, X(*f, 2) + 3);
}

TEST_F(Horario, OneTimetablePerSheetNeverLeavesTheFirstPageEmpty) {
  Modelo().UnoPorHoja = 1;
  {
    auto f = Informe(HORARIO_PROF);
    const TDocumento& d = f->QR.QRPrinter();
    ASSERT_EQ(d.Paginas.size(), 3u);
    EXPECT_NE(d.Paginas[0].BuscarTexto("Ana Pérez"), nullptr);
    EXPECT_NE(d.Paginas[1].BuscarTexto("Luis Gómez"), nullptr);
    EXPECT_NE(d.Paginas[2].BuscarTexto("Eva Ruiz"), nullptr);
  }
  PonerListaAbrevHorarios("LUIS,EVA");
  auto f = Informe(HORARIO_PROF);
  const TDocumento& d = f->QR.QRPrinter();
  ASSERT_EQ(d.Paginas.size(), 2u);
  EXPECT_NE(d.Paginas[0].BuscarTexto("Luis Gómez"), nullptr);
  EXPECT_NE(d.Paginas[1].BuscarTexto("Eva Ruiz"), nullptr);
}

TEST_F(Horario, SeveralColumnsPutTheNextTimetableBesideTheFirst) {
  TModeloCelda& m = Modelo();
  m.UnoPorHoja = 1;
  m.Columnas = 2;
  m.AnchoPapel = 420;
  auto f = Informe(HORARIO_PROF);
  const TDocumento& d = f->QR.QRPrinter();
  ASSERT_EQ(d.Paginas.size(), 2u);
  const TTextoPagina* ana = d.Paginas[0].BuscarTexto("Ana Pérez");
  const TTextoPagina* luis = d.Paginas[0].BuscarTexto("Luis Gómez");
  ASSERT_NE(ana, nullptr);
  ASSERT_NE(luis, nullptr);
  EXPECT_DOUBLE_EQ(luis->Y, ana->Y);
  EXPECT_GT(luis->X, ana->X + 300);
}

struct CasoSeleccion {
  int desde, hasta;
  const char* lista;
  const char* departamento;
  int soloActual;
  const char* actual;
  std::vector<std::string> nombres;
};

class Seleccion : public Horario, public ::testing::WithParamInterface<CasoSeleccion> {};

TEST_P(Seleccion, PrintsTheChosenTimetables) {
  const CasoSeleccion& c = GetParam();
  HorarioDesde = c.desde;
  HorarioHasta = c.hasta;
  PonerListaAbrevHorarios(c.lista);
  plat::CopiarCampo(DepartamentoHorarios, c.departamento);
  SoloHorarioActual = c.soloActual;
  TMarcoImpresion marco;
  marco.AbrevActual = c.actual;
  auto f = Informe(HORARIO_PROF, marco);
  EXPECT_EQ(Nombres(f->QR.QRPrinter()), c.nombres);
}

INSTANTIATE_TEST_SUITE_P(
    Horarios, Seleccion,
    ::testing::Values(
        CasoSeleccion{0, 0, "", "", 0, "", {"Ana Pérez", "Luis Gómez", "Eva Ruiz"}},
        CasoSeleccion{2, 3, "", "", 0, "", {"Luis Gómez", "Eva Ruiz"}},
        CasoSeleccion{2, 3, "ANA", "", 0, "", {"Luis Gómez", "Eva Ruiz"}},
        CasoSeleccion{2, 0, "ANA", "", 0, "", {"Ana Pérez"}},
        CasoSeleccion{0, 0, "ANA, EVA", "", 0, "", {"Ana Pérez"}},
        CasoSeleccion{0, 0, "ana", "", 0, "", {}},
        CasoSeleccion{0, 0, "", "ciencias", 0, "", {"Ana Pérez", "Eva Ruiz"}},
        CasoSeleccion{1, 1, "EVA", "Letras", 1, "LUIS", {"Luis Gómez"}}),
    prueba::Nombrar([](const CasoSeleccion& c) {
      return std::to_string(c.desde) + " " + std::to_string(c.hasta) + " " + c.lista + " " + c.departamento +
             (c.soloActual ? " actual" : "");
    }));

TEST_F(Horario, AnUndeterminedRowCountsButNeverPrints) {
  dm_->RellenandoTablas = 1;
  TTable& t = dm_->TablaProf;
  t.Open();
  t.Append();
  t.FieldByName("N").SetAsInteger(0);
  t.FieldByName("ABREV").SetAsString("*");
  t.Post();
  t.Close();
  dm_->RellenandoTablas = 0;
  HorarioDesde = 2;
  HorarioHasta = 3;
  auto f = Informe(HORARIO_PROF);
  EXPECT_EQ(Nombres(f->QR.QRPrinter()), (std::vector<std::string>{"Ana Pérez", "Luis Gómez"}));
}

TEST_F(Horario, DepartmentAppliesOnlyOnTheTeacherTab) {
  plat::CopiarCampo(DepartamentoHorarios, "Letras");
  auto f = Informe(HORARIO_GRUPO);
  EXPECT_EQ(f->QR.QRPrinter().Paginas.size(), 2u);
  EXPECT_EQ(Cuenta(f->QR.QRPrinter(), "M - ESO - 1 - C"), 1);
}

TEST_F(Horario, CommentThenLegendUnderTheTimetable) {
  TModeloCelda& m = Modelo();
  m.AnadirComentarios = m.AnadirListaAsig = 1;
  PonerListaAbrevHorarios("ANA");
  auto f = Informe(HORARIO_PROF);
  const TPagina& p = f->QR.QRPrinter().Paginas[0];
  const double fin = kMargen + f->DetailBand->Height;
  const TTextoPagina* c = p.BuscarTexto("Jefa de estudios");
  ASSERT_NE(c, nullptr);
  EXPECT_DOUBLE_EQ(c->Y, fin + 2);
  // MAT to 1A in two lines is listed once; MAT to 1B apart.
  std::vector<std::string> leyenda;
  const TTextoPagina* fis = nullptr;
  const TTextoPagina* nombreFis = nullptr;
  for (const TTextoPagina* t : p.Textos()) {
    if (t->Y <= c->Y) continue;
    leyenda.push_back(t->Texto);
    if (t->Texto == "FIS") fis = t;
    if (t->Texto == "Física y Química") nombreFis = t;
  }
  EXPECT_EQ(leyenda, (std::vector<std::string>{"MAT", "1A", "Matemáticas", "FIS", "1B",
                                                "Física y Química", "MAT", "1B", "Matemáticas"}));
  EXPECT_EQ(f->NumLineasLeyenda, 3);
  ASSERT_NE(fis, nullptr);
  ASSERT_NE(nombreFis, nullptr);
  EXPECT_DOUBLE_EQ(fis->X, kMargen);
  EXPECT_DOUBLE_EQ(nombreFis->X, kMargen + 14 * f->AnchoLetraListados);
  EXPECT_DOUBLE_EQ(nombreFis->Y, fis->Y);
}

TEST_F(Horario, CommentAloneAndAnEmptyComment) {
  Modelo().AnadirComentarios = 1;
  PonerListaAbrevHorarios("ANA,LUIS");
  auto f = Informe(HORARIO_PROF);
  const TDocumento& d = f->QR.QRPrinter();
  EXPECT_EQ(Cuenta(d, "Jefa de estudios"), 1);
  EXPECT_EQ(Cuenta(d, "Matemáticas"), 0);
  // LUIS, printed last, has no comment: one blank line.
  EXPECT_EQ(f->MemoComent->Lines, std::vector<std::string>{" "});
}

TEST_F(Horario, LegendColumnsByKind) {
  TModeloCelda& g = Modelo(HORARIO_GRUPO);
  g.AnadirListaAsig = 1;
  PonerListaAbrevHorarios("1A");
  auto f = Informe(HORARIO_GRUPO);
  ASSERT_EQ(f->NumLineasLeyenda, 3);
  EXPECT_EQ(f->ListasLeyenda[2], (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(f->ListasLeyenda[3][1], plat::Utf8AWin1252("Luis Gómez"));
  // A name of more than 40 characters prints its first 40.
  const std::string largo = plat::Utf8AWin1252("Lengua castellana y literatura para los cursos de secundaria");
  EXPECT_EQ(Cuenta(f->QR.QRPrinter(), plat::Win1252AUtf8(largo.substr(0, 40))), 1);

  Modelo(HORARIO_AULA).AnadirListaAsig = 1;
  PonerListaAbrevHorarios("LAB");
  auto a = Informe(HORARIO_AULA);
  ASSERT_EQ(a->NumLineasLeyenda, 1);
  EXPECT_EQ(a->ListasLeyenda[2][0], "1B");
  EXPECT_EQ(a->ListasLeyenda[3][0], plat::Utf8AWin1252("Ana Pérez"));
}

TEST_F(Horario, SkippedTimetablesPrintNoCommentNorLegend) {
  TModeloCelda& m = Modelo();
  m.AnadirComentarios = m.AnadirListaAsig = 1;
  PonerListaAbrevHorarios("EVA");
  auto f = Informe(HORARIO_PROF);
  EXPECT_EQ(Cuenta(f->QR.QRPrinter(), "Jefa de estudios"), 0);
  EXPECT_EQ(Cuenta(f->QR.QRPrinter(), "Matemáticas"), 0);
}

TEST_F(Horario, ColoursOnlyWhenPrintingInColourAndNotInDraft) {
  PonerListaAbrevHorarios("ANA");
  auto coloreada = [&] {
    auto f = Informe(HORARIO_PROF);
    for (const auto* r : Rectangulos(f->QR.QRPrinter().Paginas[0]))
      if (r->Brush.Color == plat::RGB(255, 200, 200)) return true;
    return false;
  };
  EXPECT_FALSE(coloreada());
  ImpresionEnColor = 1;
  EXPECT_TRUE(coloreada());
  Modelo().Borrador = 1;
  EXPECT_FALSE(coloreada());
}

TEST_F(Horario, ExportTakesItsColoursFromTheModel) {
  TMotorSinPantalla motor;
  InstalarMotorInformes(&motor);
  auto coloreada = [&] {
    for (const auto& p : motor.Ultimo.Paginas)
      for (const auto* r : Rectangulos(p))
        if (r->Brush.Color == plat::RGB(255, 200, 200)) return true;
    return false;
  };
  TModeloCelda& m = Modelo();
  m.BitsColor = 3;
  ImpresionEnColor = 0;
  ExportarHorarioPdf(HORARIO_PROF, ",ANA,", (dir_ / "a.pdf").string());
  EXPECT_EQ(motor.Exportaciones, 1);
  EXPECT_EQ(motor.UltimoArchivo, (dir_ / "a.pdf").string());
  EXPECT_TRUE(coloreada());
  m.BitsColor = 1;
  ImpresionEnColor = 1;  // left by an earlier print
  ExportarHorarioPdf(HORARIO_PROF, ",ANA,", (dir_ / "a.pdf").string());
  EXPECT_FALSE(coloreada());
  InstalarMotorInformes(nullptr);
}

TEST_F(Horario, ExportSelectsTheListedTimetablesOnly) {
  TMotorSinPantalla motor;
  InstalarMotorInformes(&motor);
  ExportarHorarioPdf(HORARIO_GRUPO, ",1B,", (dir_ / "g.pdf").string());
  EXPECT_EQ(motor.Ultimo.Paginas.size(), 1u);
  EXPECT_EQ(Cuenta(motor.Ultimo, "M - ESO - 1 - B"), 1);
  EXPECT_EQ(Cuenta(motor.Ultimo, "M - ESO - 1 - A"), 0);
  // Another kind does nothing; a list that does not fit is refused.
  EXPECT_FALSE(ExportarHorarioPdf(4, "", (dir_ / "x.pdf").string()));
  EXPECT_FALSE(ExportarHorarioPdf(HORARIO_PROF, std::string(150, 'A').c_str(), "x.pdf"));
  EXPECT_EQ(motor.Exportaciones, 1);
  InstalarMotorInformes(nullptr);
}

TEST_F(Horario, PeriodRangeIsKeptWithinTheDay) {
  TModeloCelda& m = Modelo();
  m.HoraHasta = 12;
  m.HoraDesde = 0;
  auto f = Informe(HORARIO_PROF);
  EXPECT_EQ(m.HoraHasta, 6);
  EXPECT_EQ(m.HoraDesde, 1);
  EXPECT_EQ(Todos(f->QR.QRPrinter().Paginas[0], "05:00-06:00").size(), 2u);
}

TEST_F(Horario, HiddenHourColumnAndCutDayNames) {
  TModeloCelda& m = Modelo();
  m.OcultarColumnaHoras = 1;
  m.AnchoLinea = 50;
  // Three page columns leave no room for the cells: they narrow to them.
  m.Columnas = 3;
  auto f = Informe(HORARIO_PROF);
  EXPECT_LT(f->EscalaAncho, 1);
  const TPagina& p = f->QR.QRPrinter().Paginas[0];
  EXPECT_EQ(f->AnchoColumnaHoras, 0);
  EXPECT_EQ(Todos(p, "00:00-01:00").size(), 0u);
  // A day name too wide for its column even at the legible floor is cut
  // with a mark, keeping what tells it from the other days.
  EXPECT_EQ(p.BuscarTexto(" MIERCOLES"), nullptr);
  bool cortado = false;
  const std::string puntos = "\xE2\x80\xA6";
  for (const TTextoPagina* t : p.Textos()) {
    const std::size_t i = t->Texto.find(puntos);
    if (i == std::string::npos || i < 2 || std::string(" MIERCOLES").rfind(t->Texto.substr(0, i), 0) != 0) continue;
    cortado = true;
    EXPECT_EQ(t->Fuente.Tamano, PuntosLegibles) << t->Texto;
  }
  EXPECT_TRUE(cortado);
  const TTextoPagina* lunes = nullptr;
  for (const TTextoPagina* t : p.Textos())
    if (t->Texto.rfind(" LU", 0) == 0 && (!lunes || t->X < lunes->X)) lunes = t;
  ASSERT_NE(lunes, nullptr);
  EXPECT_DOUBLE_EQ(lunes->X, kMargen + 2);
}

TEST_F(Horario, AdjustedHeightsShrinkRowsToTheLinesNeeded) {
  TModeloCelda& m = Modelo();
  m.LineasCelda = 3;
  m.AjustarAltura = 1;
  PonerListaAbrevHorarios("ANA");
  auto f = Informe(HORARIO_PROF);
  // ANA never has two lessons at once: every row holds one line.
  EXPECT_EQ(f->AltoFila[0][2], m.AltoLinea + 4);
  EXPECT_EQ(f->InicioFila[0][4], 2 * (m.AltoLinea + 4));
}

TEST_F(Horario, TwoTimeFramesPrintTheSecondFrameBesideAFullFirst) {
  UsarMarcos = 1;
  Grupos[G1C].BandaH = 1;
  PrepararMarcos();
  Linea(LEN, G1C, LUIS, 1, 22);  // 8
  const int32_t s = Unidad(8);
  Sesiones[s].Marco = 1;
  Poner({s}, Slot(1, 0));  // beside LUIS's frame-0 lesson of Tuesday
  PonerListaAbrevHorarios("LUIS");
  auto f = Informe(HORARIO_PROF);
  const TDocumento& d = f->QR.QRPrinter();
  EXPECT_EQ(Cuenta(d, "1C"), 1);
  EXPECT_EQ(Cuenta(d, "1A"), 1);
  // The frame-1 row starts half an hour later, and its cell has a maroon pen.
  EXPECT_EQ(f->InicioFila[1][0] - f->InicioFila[0][0], static_cast<int>(30 * f->EscalaHorario));
  bool granate = false;
  for (const auto* r : Rectangulos(d.Paginas[0]))
    if (r->Pen.Color == plat::clMaroon && r->Caja.Left == X(*f, 1)) granate = true;
  EXPECT_TRUE(granate);
  // With frame 1 not shown on the teacher page, its lesson is left out.
  TMarcoImpresion marco;
  marco.VerMarco1Prof = false;
  auto g = Informe(HORARIO_PROF, marco);
  EXPECT_EQ(Cuenta(g->QR.QRPrinter(), "1C"), 0);
  EXPECT_EQ(Cuenta(g->QR.QRPrinter(), "1A"), 1);
  UsarMarcos = 0;
}

// A short period of the usual length: both lessons of a two-line cell print,
// the second line's labels whole inside the cell.
TEST_F(Horario, BothLinesOfACellPrintInPeriodsShorterThanAnHour) {
  for (int q = 0; q < 2 * NumHoras; q += 2) {
    FranjasMarco[0][q].InicioMin = 480 + q / 2 * 60;
    FranjasMarco[0][q].DuracionMin = 55;
  }
  TModeloCelda& m = Modelo();
  ASSERT_EQ(m.LineasCelda, 2);
  PonerListaAbrevHorarios("EVA");
  auto f = Informe(HORARIO_PROF);
  const TPagina& p = f->QR.QRPrinter().Paginas[0];
  int segundas = 0;
  for (int q = 0; q < 2 * NumHoras; q += 2) {
    EXPECT_GE(f->AltoFila[0][q], m.LineasCelda * m.AltoLinea + 4) << q;
    for (int d = 0; d < NumDias; ++d) {
      // Every text of the cell stands inside it, whichever line it is on.
      const double x = X(*f, d), y = Y(*f, m, q), alto = f->AltoFila[0][q] - 1;
      for (const TTextoPagina* t : p.Textos()) {
        if (t->X < x || t->X >= x + f->AnchoCelda || t->Y < y || t->Y >= y + alto) continue;
        EXPECT_LE(t->Caja.Top + t->Caja.Height, y + alto) << t->Texto;
        if (t->Y >= y + 2 + m.AltoLinea) ++segundas;
      }
    }
  }
  EXPECT_GT(segundas, 0);  // EVA teaches three groups at once
}

// Colours stored dark on dark print readable: the text turns white on the
// sample's blue, and a legible pair keeps its own colours.
TEST_F(Horario, ColouredCellsPrintTheirTextReadably) {
  NomAsig[MAT].ColorFondo = plat::RGB(64, 64, 255);
  NomAsig[MAT].ColorFuente = plat::clBlack;
  NomAsig[FIS].ColorFondo = plat::clWhite;
  NomAsig[FIS].ColorFuente = plat::clNavy;
  PonerListaAbrevHorarios("ANA");
  ImpresionEnColor = 1;
  auto f = Informe(HORARIO_PROF);
  const TPagina& p = f->QR.QRPrinter().Paginas[0];
  const TTextoPagina* mat = p.BuscarTexto("MAT");
  const TTextoPagina* fis = p.BuscarTexto("FIS");
  ASSERT_TRUE(mat && fis);
  EXPECT_GE(plat::ContrasteColores(NomAsig[MAT].ColorFondo, mat->Fuente.Color), 4.5);
  EXPECT_EQ(mat->Fuente.Color, plat::clWhite);
  EXPECT_EQ(fis->Fuente.Color, plat::clNavy);
}

// ---- every lesson of a cell on the page -------------------------------------------

// The page texts whose start lies inside the box of cell (frame 0, day d,
// position q) of the timetable the report printed last.
static std::vector<const TTextoPagina*> EnCelda(TFormHorario& f, const TPagina& p, int d, int q) {
  std::vector<const TTextoPagina*> r;
  const TQRShape* c = f.MarcoCelda(0, d, q);
  if (!c) return r;
  for (const TTextoPagina* t : p.Textos())
    if (t->X >= kMargen + c->Left && t->X < kMargen + c->Left + c->Width &&
        t->Y >= kMargen + c->Top && t->Y < kMargen + c->Top + c->Height)
      r.push_back(t);
  return r;
}

// EVA teaches the three groups at once on Friday's third hour; a cell of
// two lines grows its row to the third, whole inside the cell, and the
// rows below move down.
TEST_F(Horario, ACellWithMoreLessonsThanLinesGrowsItsRow) {
  TModeloCelda& m = Modelo();
  ASSERT_EQ(m.LineasCelda, 2);
  PonerListaAbrevHorarios("EVA");
  auto f = Informe(HORARIO_PROF);
  const TPagina& p = f->QR.QRPrinter().Paginas.at(0);
  std::vector<std::string> grupos;
  for (const TTextoPagina* t : EnCelda(*f, p, 4, 4)) {
    if (t->Texto.size() == 2 && t->Texto[0] == '1') grupos.push_back(t->Texto);
    const TQRShape* c = f->MarcoCelda(0, 4, 4);
    EXPECT_LE(t->Caja.Bottom(), kMargen + c->Top + c->Height) << t->Texto;
  }
  EXPECT_EQ(grupos, (std::vector<std::string>{"1A", "1B", "1C"}));
  EXPECT_GT(f->AltoFila[0][4], f->AltoBase[0][4]);
  EXPECT_EQ(f->InicioFila[0][6] - f->InicioBase[0][6], f->AltoFila[0][4] - f->AltoBase[0][4]);
  EXPECT_TRUE(f->SinSitio.empty());
  EXPECT_EQ(Cuenta(f->QR.QRPrinter(), "+1"), 0);
}

// A class of several hours that its full cell lists names its whole span
// in the list ("00:00-03:00" for LUIS's three hours of LEN from the first),
// not its first hour: the list is the only place that says when it ends.
// Within a merged cell a lesson goes on while its next part stands on the
// next period; captions that are no clock span are joined.
TEST_F(Horario, AListedClassOfSeveralHoursGivesItsWholeSpan) {
  int32_t primera = -1, segunda = -1, mat = -1;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    if (Sesiones[s].Linea == 1 && Sesiones[s].PosicionLeccion == 0) primera = s;
    if (Sesiones[s].Linea == 1 && Sesiones[s].PosicionLeccion == 1) segunda = s;
    if (Sesiones[s].Linea == 0) mat = s;
  }
  ASSERT_GE(primera, 0);
  ASSERT_GE(segunda, 0);
  ASSERT_GE(mat, 0);
  // Tuesday from the first period (position 0): parts at 0, 2 and 4.
  EXPECT_EQ(FinLeccionEnCelda(primera, 1, 0, 4), 4);
  EXPECT_EQ(FinLeccionEnCelda(primera, 1, 0, 2), 2);
  EXPECT_EQ(FinLeccionEnCelda(segunda, 1, 2, 4), 4);
  EXPECT_EQ(FinLeccionEnCelda(mat, 0, 0, 4), 0);
  EXPECT_EQ(EntradaLeccionSinSitio(1, 0, 0, FinLeccionEnCelda(primera, 1, 0, 4), "LEN 1A"),
            "MARTES 00:00-03:00: LEN 1A");
  EXPECT_EQ(EntradaLeccionSinSitio(0, 0, 0, FinLeccionEnCelda(mat, 0, 0, 4), "MAT 1A"), "LUNES 00:00-01:00: MAT 1A");
  plat::CopiarCampo(FranjasMarco[0][0].Texto, "1\xAA");
  plat::CopiarCampo(FranjasMarco[0][4].Texto, "3\xAA");
  EXPECT_EQ(TextoTramoMarco(0, 0, 4), "1\xAA-3\xAA");
}

// A page too short for EVA's row of three lessons even at the smallest
// legible print: the rows fit their lessons and the page, the cell shows
// the two lessons its lines hold and "+1" beside the last, and the one it
// could not hold is listed under the timetable.
TEST_F(Horario, WhereThePageHoldsNoMoreTheCellCountsAndTheListGivesTheRest) {
  TModeloCelda& m = Modelo();
  m.AltoPapel = 83;
  PonerListaAbrevHorarios("EVA");
  auto f = Informe(HORARIO_PROF);
  const TDocumento& d = f->QR.QRPrinter();
  ASSERT_FALSE(d.Paginas.empty());
  EXPECT_TRUE(f->AjusteFilas);
  EXPECT_GE(f->EscalaVertical, EscalaMinimaLegible(m));
  std::vector<std::string> celda;
  for (const TTextoPagina* t : EnCelda(*f, d.Paginas[0], 4, 4)) celda.push_back(t->Texto);
  EXPECT_EQ(celda, (std::vector<std::string>{"EF", "1A", "EF", "1B", "+1"}));
  // The list names whose it is.
  EXPECT_EQ(Cuenta(d, "EVA (Eva Ruiz) - Clases que no caben en su celda:"), 1);
  EXPECT_EQ(Cuenta(d, "VIERNES 02:00-03:00: EF 1B"), 0);
  EXPECT_EQ(Cuenta(d, "VIERNES 02:00-03:00: EF 1C"), 1);
  // Nothing leaves the page.
  for (const TPagina& p : d.Paginas)
    for (const TTextoPagina* t : p.Textos()) EXPECT_LE(t->Caja.Bottom(), p.Alto - kMargen + 0.5) << t->Texto;
  EXPECT_NE(d.Aviso.find("no caben en su celda"), std::string::npos);
}

// Two timetables to a sheet of every height from one that holds each list
// under its grid at the model's font to one too short for a grid and its
// list even at the legible floor, the lists' lines at a font so high that a
// column holds only a few of them: cut apart, the sheet gives each teacher
// all of theirs and nothing of another's. Every entry of a list stands
// under a heading that names its teacher, in the column of that teacher's
// grid or, where the column cannot hold both, in a column of its own where
// no other timetable stands; a heading never stays at a column's foot
// without an entry under it.
TEST_F(Horario, AListStaysInItsTimetablesPartOfTheSheet) {
  TModeloCelda& m = Modelo();
  m.Columnas = 2;
  // Lines of the lists as high as a column holds only a few of.
  FuentesDe(m)[FUENTE_LISTADOS].Tamano = 40;
  const std::map<std::string, std::string> nombres = {
      {"ANA", "Ana Pérez"}, {"LUIS", "Luis Gómez"}, {"EVA", "Eva Ruiz"}};
  // Whose list a heading names: the code always, the name where the column
  // holds it whole.
  auto dueno = [&](const std::string& t) {
    if (t.find("Clases que no caben en su celda") == std::string::npos) return std::string();
    for (const auto& [codigo, nombre] : nombres)
      if (t.rfind(codigo + " - ", 0) == 0 || t.rfind(codigo + " (" + nombre + ") - ", 0) == 0) return codigo;
    return std::string("?");
  };
  auto entrada = [](const std::string& t) {
    for (const char* d : {"LUNES ", "MARTES ", "MIERCOLES ", "JUEVES ", "VIERNES "})
      if (t.rfind(d, 0) == 0) return true;
    return false;
  };
  int juntas = 0, aparte = 0;
  for (float alto = 50; alto <= 120; alto += 1) {
    SCOPED_TRACE(alto);
    m.AltoPapel = alto;
    auto f = Informe(HORARIO_PROF);
    const TDocumento& d = f->QR.QRPrinter();
    const double paso = f->QR.ColumnWidthPx() + f->QR.ColumnSpacePx();
    auto columna = [&](double x) { return static_cast<int>(std::floor((x - kMargen + 1) / paso)); };
    for (const TPagina& p : d.Paginas) {
      // The texts of each column, top down.
      std::map<int, std::vector<const TTextoPagina*>> columnas;
      for (const TTextoPagina* t : p.Textos()) columnas[columna(t->X)].push_back(t);
      for (auto& [c, ts] : columnas) {
        std::sort(ts.begin(), ts.end(), [](auto a, auto b) { return a->Y < b->Y; });
        std::set<std::string> rejillas;  // the teachers whose grid stands in the column
        for (const TTextoPagina* t : ts)
          for (const auto& [codigo, nombre] : nombres)
            if (t->Texto == nombre) rejillas.insert(codigo);
        std::string suyo;
        for (const TTextoPagina* t : ts) {
          if (const std::string x = dueno(t->Texto); !x.empty()) suyo = x;
          if (!entrada(t->Texto)) continue;
          ASSERT_FALSE(suyo.empty()) << t->Texto << " sin encabezado que nombre a su profesor";
          // Under its grid, or alone in its column.
          const bool junta = rejillas.count(suyo) > 0;
          EXPECT_TRUE(junta || rejillas.empty()) << t->Texto << " de " << suyo << " junto a otro horario";
          (junta ? juntas : aparte) += 1;
        }
        if (!ts.empty()) {
          EXPECT_EQ(dueno(ts.back()->Texto), "") << "encabezado sin entradas";
        }
      }
    }
  }
  // Some heights keep a list under its grid; where a grid fills the column
  // even at the floor, its list has a column of its own.
  EXPECT_GT(juntas, 0);
  EXPECT_GT(aparte, 0);
}

// "Modelo 2" (subject, group, room) with five lines, portrait and
// landscape: every text and cell stays inside the printable area, Friday's
// rooms print, and each timetable takes one page, none of them blank.
TEST_F(Horario, ATimetableLargerThanThePageIsMadeToFitIt) {
  struct Caso {
    bool apaisado;
    const char* aviso;
  } casos[] = {{false, "se estrechan"}, {true, "se reducen"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.apaisado ? "landscape" : "portrait");
    ModeloElegido[HORARIO_PROF - 1] = 1;
    TModeloCelda& m = Modelo();
    m.LineasCelda = 5;
    m.AnchoPapel = c.apaisado ? 297 : 210;
    m.AltoPapel = c.apaisado ? 210 : 297;
    auto f = Informe(HORARIO_PROF);
    const TDocumento& d = f->QR.QRPrinter();
    ASSERT_EQ(d.Paginas.size(), 3u);
    EXPECT_EQ(Cuenta(d, "GIM"), 3);  // EVA's Friday in the gym
    for (const TPagina& p : d.Paginas) {
      EXPECT_FALSE(p.Textos().empty());
      for (const TTextoPagina* t : p.Textos()) {
        EXPECT_LE(t->Caja.Right(), p.Ancho - kMargen + 0.5) << t->Texto;
        EXPECT_LE(t->Caja.Bottom(), p.Alto - kMargen + 0.5) << t->Texto;
      }
      for (const TRectanguloPagina* r : Rectangulos(p)) {
        EXPECT_LE(r->Caja.Right(), p.Ancho - kMargen + 0.5);
        EXPECT_LE(r->Caja.Bottom(), p.Alto - kMargen + 0.5);
      }
    }
    EXPECT_NE(d.Aviso.find(c.aviso), std::string::npos) << d.Aviso;
  }
}

// A code longer than its field widens the field, and the fields after it
// move along; when the page has no room the font shrinks to the floor, a
// line the cell has to spare takes what does not fit (the row grows by it
// where the sheet has room: one line a cell on a tall sheet prints whole),
// and only then is a code cut, its cut marked, two codes never alike.
TEST_F(Horario, CodesPrintWholeAndDifferentCodesNeverAlike) {
  plat::CopiarCampo(NomAsig[MAT].Abrev, "TALLER1");
  plat::CopiarCampo(NomAsig[FIS].Abrev, "TALLER2");
  plat::CopiarCampo(Profes[LUIS].Abrev, "MUSICA");
  // One page column, then three without the hour column: a day's cell of
  // 44 pixels, narrower than the codes at the smallest print; with its
  // second line to spare, then with one line on a tall sheet and on one too
  // short for the rows to grow.
  struct Caso {
    int columnas, lineas;
    bool cortes;
    float alto;  // the sheet's height, millimetres
  } casos[] = {{1, 2, false, 297}, {3, 2, false, 297}, {3, 1, false, 297}, {3, 1, true, 90}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.columnas) + " columnas, " + std::to_string(c.lineas) + " líneas, " +
                 std::to_string(static_cast<int>(c.alto)) + " mm");
    for (int tipo : {HORARIO_GRUPO, HORARIO_AULA}) {
      const int lineas = Modelo(tipo).LineasCelda;
      const float alto = Modelo(tipo).AltoPapel;
      Modelo(tipo).AltoPapel = c.alto;
      Modelo(tipo).Columnas = c.columnas;
      Modelo(tipo).LineasCelda = c.lineas;
      Modelo(tipo).OcultarColumnaHoras = c.columnas > 1;
      auto f = Informe(tipo);
      std::vector<std::string> vistos;
      for (const TPagina& p : f->QR.QRPrinter().Paginas)
        for (const TTextoPagina* t : p.Textos()) {
          const bool codigo = t->Texto.rfind("TA", 0) == 0 || t->Texto.rfind("MU", 0) == 0;
          if (!codigo) continue;
          vistos.push_back(t->Texto);
          EXPECT_LE(f->QR.TextWidth(t->Fuente, plat::Utf8AWin1252(t->Texto)), t->Caja.Width + 1e-6)
              << t->Texto;
          EXPECT_GE(t->Fuente.Tamano, PuntosLegibles);
        }
      std::sort(vistos.begin(), vistos.end());
      vistos.erase(std::unique(vistos.begin(), vistos.end()), vistos.end());
      const bool cortados =
          std::any_of(vistos.begin(), vistos.end(), [](const std::string& t) { return t.find("\u2026") != std::string::npos; });
      EXPECT_EQ(cortados, c.cortes);
      // Each of the three codes prints, whole or cut, as a text of its own.
      EXPECT_EQ(vistos.size(), 3u) << ::testing::PrintToString(vistos);
      Modelo(tipo).Columnas = 1;
      Modelo(tipo).LineasCelda = lineas;
      Modelo(tipo).AltoPapel = alto;
      Modelo(tipo).OcultarColumnaHoras = 0;
    }
  }
}

// Colour printing writes the subject's text colour; a hatch is mostly
// paper, so black on a hatched dark blue stays black (the fill's own
// colour would have turned it white, unreadable on the paper).
TEST_F(Horario, ColourPrintingWritesTheSubjectsTextColourOnAHatch) {
  NomAsig[MAT].ColorFondo = plat::RGB(64, 64, 255);
  NomAsig[MAT].ColorFuente = plat::clBlack;
  NomAsig[MAT].EstiloFondo = plat::bsDiagCross;
  PonerListaAbrevHorarios("ANA");
  ImpresionEnColor = 1;
  auto f = Informe(HORARIO_PROF);
  const TTextoPagina* mat = f->QR.QRPrinter().Paginas.at(0).BuscarTexto("MAT");
  ASSERT_NE(mat, nullptr);
  EXPECT_EQ(mat->Fuente.Color, plat::clBlack);
  EXPECT_GE(plat::ContrasteColores(plat::ColorBajoTexto(NomAsig[MAT].ColorFondo, plat::bsDiagCross),
                                   mat->Fuente.Color),
            plat::ContrasteLegible);
}

// The group's heading joins only the parts it has.
TEST_F(Horario, TheGroupHeadingJoinsOnlyThePartsThatAreThere) {
  struct Caso {
    const char *turno, *nivel, *curso, *grupo, *esperado;
  } casos[] = {{"M", "ESO", "1", "A", "M - ESO - 1 - A"},
               {"", "ESO", "1", "A", "ESO - 1 - A"},
               {" ", "ESO", "", "A ", "ESO - A"},
               {"", "", "", "", ""}};
  for (const Caso& c : casos)
    EXPECT_EQ(UnirPartesGrupo({c.turno, c.nivel, c.curso, c.grupo}), c.esperado) << c.esperado;
  TTable& t = dm_->TablaGrup;
  t.Open();
  for (t.First(); !t.Eof(); t.Next())
    if (SinBlancosFinal(t.FieldByName("ABREV").AsString()) == "1A") {
      t.Edit();
      t.FieldByName("TURNO").SetAsString("");
      t.Post();
    }
  t.Close();
  PonerListaAbrevHorarios("1A");
  auto f = Informe(HORARIO_GRUPO);
  EXPECT_EQ(Cuenta(f->QR.QRPrinter(), "ESO - 1 - A"), 1);
  EXPECT_EQ(Cuenta(f->QR.QRPrinter(), " - ESO - 1 - A"), 0);
}

}  // namespace prueba_horario
