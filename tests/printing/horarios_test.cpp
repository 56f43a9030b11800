// The overview report on the page model: the clock-time axis, the page
// parts, the header of each part, the row selection and what each row's
// cells hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "model/Marcos.h"
#include "printing/Horarios.h"
#include "printing/TextoCelda.h"
#include "tests/printing/EscuelaImpresion.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_horarios {

using namespace escuela_impresion;
using namespace plat::informe;

namespace {

const double kMargen = MmAPixeles(10);

int Cuenta(const TPagina& p, const std::string& utf8) {
  int n = 0;
  for (const TTextoPagina* t : p.Textos()) n += t->Texto == utf8 ? 1 : 0;
  return n;
}
int Cuenta(const TDocumento& d, const std::string& utf8) {
  int n = 0;
  for (const TPagina& p : d.Paginas) n += Cuenta(p, utf8);
  return n;
}
// Texts that show `utf8` whole, or its start closed by "…" (too wide for
// their box even at the legible floor).
std::vector<const TTextoPagina*> Mostrados(const TPagina& p, const std::string& utf8) {
  static const std::string puntos = "\xE2\x80\xA6";
  std::vector<const TTextoPagina*> r;
  for (const TTextoPagina* t : p.Textos()) {
    const std::string& x = t->Texto;
    const bool cortado = x.size() > puntos.size() && x.compare(x.size() - puntos.size(), puntos.size(), puntos) == 0 &&
                         utf8.rfind(x.substr(0, x.size() - puntos.size()), 0) == 0;
    if (x == utf8 || cortado) r.push_back(t);
  }
  return r;
}
std::vector<const TTextoPagina*> Todos(const TPagina& p, const std::string& utf8) {
  std::vector<const TTextoPagina*> r;
  for (const TTextoPagina* t : p.Textos())
    if (t->Texto == utf8) r.push_back(t);
  return r;
}
// The row labels of a page, top to bottom.
std::vector<std::string> Filas(const TPagina& p, const std::vector<std::string>& nombres) {
  std::vector<const TTextoPagina*> r;
  for (const TTextoPagina* t : p.Textos())
    if (std::find(nombres.begin(), nombres.end(), t->Texto) != nombres.end() &&
        std::abs(t->X - kMargen) < 3)
      r.push_back(t);
  std::sort(r.begin(), r.end(), [](auto* a, auto* b) { return a->Y < b->Y; });
  std::vector<std::string> s;
  for (auto* t : r) s.push_back(t->Texto);
  return s;
}

class Horarios : public EscuelaImpresion {
 protected:
  void SetUp() override {
    EscuelaImpresion::SetUp();
    ReiniciarSeleccionResumen();
    ImpresionEnColorHorarios = 0;
  }
  void TearDown() override {
    ReiniciarSeleccionResumen();
    ModeloHorarios = nullptr;
    MediasHoras = 0;
    EscuelaImpresion::TearDown();
  }
  TModeloCelda& Modelo(int tipo) { return *ModeloEnUso(tipo); }
  // The kind's model with one narrow element, the subject, and the page
  // across an A3 sheet: the whole week fits one page.
  TModeloCelda& Estrecho(int tipo, int ancho = 16) {
    TModeloCelda& m = Modelo(tipo);
    for (auto& c : m.CodigosCelda) plat::CopiarCampo(c, ".");
    plat::CopiarCampo(m.CodigosCelda[0], "As4");
    m.RectCelda[0] = {2, 2, ancho - 2, 18};
    m.AnchoLinea = ancho;
    m.AnchoPapel = 420;
    return m;
  }
  std::unique_ptr<TFormHorarios> Informe(int tipo, TMarcoImpresion marco = {}) {
    ModeloHorarios = ModeloEnUso(tipo);
    marco.TipoHorario = marco.Pestana = tipo;
    auto f = std::make_unique<TFormHorarios>(dir_.ruta().string());
    f->PrepararTipo(tipo, FilasPorDefecto(tipo), marco);
    f->ConstruirPaginaHorarios(*ModeloHorarios);
    f->QR.Prepare();
    return f;
  }
  // The x on the page of the column of frame f, day d, position p in the
  // first part.
  static double X(const TFormHorarios& f, int d, int p, int marco = 0) {
    return kMargen + f.AnchoNombre + f.Eje.XPosicion[marco][f.Eje.Indice(d, p)];
  }
  // The texts whose start lies in [x, x + w).
  static std::vector<std::string> En(const TPagina& p, double x, double w, double y = 0,
                                     double h = 1e9) {
    std::vector<std::pair<double, std::string>> r;
    for (const TTextoPagina* t : p.Textos())
      if (t->X >= x && t->X < x + w && t->Y >= y && t->Y < y + h) r.push_back({t->Y, t->Texto});
    std::stable_sort(r.begin(), r.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<std::string> s;
    for (auto& [y2, t] : r) s.push_back(t);
    return s;
  }
  // Written as the frames dialog writes it, so PrepararMarcos keeps it.
  static void Franja(int f, int p, int inicio, int duracion) {
    TFranjaMarco& x = FranjasMarco[f][p];
    char t[16];
    std::snprintf(t, sizeof t, "%02d:%02d", inicio / 60, inicio % 60);
    plat::CopiarCampo(x.Inicio, t);
    plat::CopiarCampo(x.Duracion, std::to_string(duracion));
    x.InicioMin = inicio;
    x.DuracionMin = duracion;
  }
};

}  // namespace

// ---- the time axis -------------------------------------------------------------

TEST_F(Horarios, TheAxisFollowsTheClock) {
  TModeloCelda m = Modelo(HORARIO_PROFES);
  TEjeTiempo eje;
  // 08:00-08:55, 08:55-09:50, then 11:00-11:55: the 70-minute gap keeps
  // ten minutes.
  Franja(0, 0, 480, 55);
  Franja(0, 2, 535, 55);
  for (int p = 4; p < 2 * NumHoras; p += 2) Franja(0, p, 660 + (p - 4) / 2 * 55, 55);
  CalcularEjeTiempo(m, 60, eje);
  // The school's usual 55 minutes are one whole column.
  const float ppm = eje.PixelesPorMinuto;
  EXPECT_FLOAT_EQ(ppm, 60.0f / 55.0f);
  EXPECT_EQ(eje.XPosicion[0][0], 0);
  EXPECT_EQ(eje.AnchoPosicion[0][0], 60);
  EXPECT_EQ(eje.XPosicion[0][2], 60);
  EXPECT_EQ(eje.AnchoPosicion[0][2], 60);
  // (Each truncation, of the start and of the hour squeezed, costs a pixel.)
  EXPECT_NEAR(eje.XPosicion[0][4], 60 + 60 + 10 * ppm, 2.0);
  // Half hours off: one column per hour, none at the odd indices, and the
  // frame-1 entries unused with one frame.
  for (int i = 1; i < 12; i += 2) EXPECT_EQ(eje.XPosicion[0][i], -1) << i;
  for (int i = 0; i < 12; ++i) EXPECT_EQ(eje.XPosicion[1][i], -1) << i;
  // The next day starts ten minutes after the last column of this one.
  const int ultima = eje.Indice(0, 2 * (NumHoras - 1));
  EXPECT_EQ(eje.XPosicion[0][eje.Indice(1, 0)],
            eje.XPosicion[0][ultima] + eje.AnchoPosicion[0][ultima] + static_cast<int>(10 * ppm));

  // Half hours on: every position a column of half the width per minute.
  MediasHoras = 1;
  for (int p = 0; p < 2 * NumHoras; ++p) Franja(0, p, 480 + 30 * p, 30);
  PrepararMarcos();
  TModeloCelda h = Modelo(HORARIO_PROFES);
  CalcularEjeTiempo(h, 60, eje);
  EXPECT_EQ(eje.Paso, 1);
  EXPECT_FLOAT_EQ(eje.PixelesPorMinuto, 2.0f);
  EXPECT_EQ(eje.XPosicion[0][1], 60);
  EXPECT_EQ(eje.AnchoPosicion[0][1], 60);
  MediasHoras = 0;
  PrepararMarcos();
}

TEST_F(Horarios, ThePeriodRangeIsClampedInTheModel) {
  struct Caso {
    int desde, hasta;
    int desdeEsperado, hastaEsperado, primera, periodos;
  } casos[] = {{3, 5, 3, 5, 4, 3}, {1, 99, 1, 6, 0, 6}, {0, 2, 1, 2, 0, 2}};
  for (const Caso& c : casos) {
    TModeloCelda& m = Modelo(HORARIO_PROFES);
    m.HoraDesde = c.desde;
    m.HoraHasta = c.hasta;
    TEjeTiempo eje;
    CalcularEjeTiempo(m, 60, eje);
    EXPECT_EQ(m.HoraDesde, c.desdeEsperado) << c.desde;
    EXPECT_EQ(m.HoraHasta, c.hastaEsperado) << c.hasta;
    EXPECT_EQ(eje.PrimeraPos, c.primera);
    EXPECT_EQ(eje.Periodos, c.periodos);
    EXPECT_EQ(eje.XPosicion[0][0], 0);  // index 0 is the first period shown
    EXPECT_GT(eje.XPosicion[0][2 * c.periodos], 0);  // the next day's first
  }
  // A model of periods 3 to 5 prints only those periods.
  TModeloCelda& m = Modelo(HORARIO_PROFES);
  m.HoraDesde = 3;
  m.HoraHasta = 5;
  auto f = Informe(HORARIO_PROFES);
  const TDocumento& p = f->QR.QRPrinter();
  EXPECT_EQ(Cuenta(p, "02:00-03:00"), NumDias);
  EXPECT_EQ(Cuenta(p, "04:00-05:00"), NumDias);
  EXPECT_EQ(Cuenta(p, "01:00-02:00"), 0);
  EXPECT_EQ(Cuenta(p, "05:00-06:00"), 0);
}

// ---- parts and header ---------------------------------------------------------------

TEST_F(Horarios, AWeekThatFitsPrintsEveryRowOnceUnderItsDayAndPeriodLabels) {
  Estrecho(HORARIO_PROFES);
  auto f = Informe(HORARIO_PROFES);
  const TDocumento& d = f->QR.QRPrinter();
  ASSERT_EQ(d.Paginas.size(), 1u);
  EXPECT_EQ(f->Partes, 1);
  const TPagina& p = d.Paginas[0];
  EXPECT_EQ(Filas(p, {"Ana Pérez", "Luis Gómez", "Eva Ruiz"}),
            (std::vector<std::string>{"Ana Pérez", "Luis Gómez", "Eva Ruiz"}));
  // Every column carries its day and its period.
  EXPECT_EQ(Mostrados(p, " LUNES").size(), static_cast<std::size_t>(NumHoras));
  EXPECT_EQ(Mostrados(p, " VIERNES").size(), static_cast<std::size_t>(NumHoras));
  EXPECT_EQ(Mostrados(p, "00:00-01:00").size(), static_cast<std::size_t>(NumDias));
  EXPECT_NE(p.BuscarTexto("HORARIO x PROFESOR"), nullptr);
  EXPECT_NE(p.BuscarTexto("IES Prueba"), nullptr);
  EXPECT_NE(p.BuscarTexto("P.: 1"), nullptr);
  const TTextoPagina* lunes = Mostrados(p, "00:00-01:00").at(0);
  EXPECT_DOUBLE_EQ(lunes->X, X(*f, 0, 0) + 0);
}

TEST_F(Horarios, AWideWeekIsCutIntoPartsEachWithEveryRow) {
  struct Caso {
    int ancho;
    int partes;  // 0: more than one, counted below
  } casos[] = {{120, 0}, {600, 0}};
  for (const Caso& c : casos) {
    Modelo(HORARIO_PROFES).AnchoLinea = c.ancho;
    auto f = Informe(HORARIO_PROFES);
    const TDocumento& d = f->QR.QRPrinter();
    ASSERT_GT(f->Partes, 1) << c.ancho;
    EXPECT_EQ(static_cast<int>(d.Paginas.size()), f->Partes) << c.ancho;
    EXPECT_EQ(Cuenta(d, "Ana Pérez"), f->Partes);
    EXPECT_EQ(Cuenta(d, "Eva Ruiz"), f->Partes);
    // Every column is shown exactly once over the parts.
    int columnas = 0;
    for (const TPagina& p : d.Paginas)
      for (int h = 0; h < NumHoras; ++h)
        columnas += Cuenta(p, TextoHoraMarco(0, 2 * h));
    EXPECT_EQ(columnas, NumDias * NumHoras) << c.ancho;
    // Each part begins at the name column.
    for (const TPagina& p : d.Paginas) {
      double izquierda = 1e9;
      for (int h = 0; h < NumHoras; ++h)
        for (const TTextoPagina* t : Todos(p, TextoHoraMarco(0, 2 * h))) izquierda = std::min(izquierda, t->X);
      EXPECT_DOUBLE_EQ(izquierda, kMargen + f->AnchoNombre) << c.ancho;
    }
  }
  // Only one column fits: one part per column.
  Modelo(HORARIO_PROFES).AnchoLinea = 600;
  auto f = Informe(HORARIO_PROFES);
  EXPECT_EQ(f->Partes, NumDias * NumHoras);
  // A column wider than any page narrows to it: one part per column still,
  // none of them lost.
  Modelo(HORARIO_PROFES).AnchoLinea = 5000;
  auto g = Informe(HORARIO_PROFES);
  EXPECT_LE(g->AnchoColumna, g->AnchoDisponible);
  EXPECT_EQ(g->Partes, NumDias * NumHoras);
  EXPECT_EQ(static_cast<int>(g->QR.QRPrinter().Paginas.size()), g->Partes);
  EXPECT_EQ(Cuenta(g->QR.QRPrinter(), "MAT"), 3);
}

TEST_F(Horarios, WithHalfHoursAndTwoFramesEveryPeriodLabelKeepsItsPlace) {
  MediasHoras = 1;
  UsarMarcos = 1;
  Grupos[G1A].BandaH = 0;
  Grupos[G1B].BandaH = 1;
  for (int p = 0; p < 2 * NumHoras; ++p) {
    Franja(0, p, p * 30, 30);
    Franja(1, p, p * 30 + 15, 30);
    plat::CopiarCampo(FranjasMarco[0][p].Texto, "A" + std::to_string(p));
    plat::CopiarCampo(FranjasMarco[1][p].Texto, "B" + std::to_string(p));
  }
  PrepararMarcos();
  ASSERT_TRUE(MarcoParticipa(1));
  Modelo(HORARIO_GRUPOS).AnchoLinea = 30;
  auto f = Informe(HORARIO_GRUPOS);
  const TDocumento& d = f->QR.QRPrinter();
  ASSERT_FALSE(d.Paginas.empty());
  // Every frame's label of every position is printed once over the parts,
  // frame 1 a row below frame 0.
  for (int p = 0; p < 2 * NumHoras; ++p) {
    EXPECT_EQ(Cuenta(d, "A" + std::to_string(p)), NumDias) << p;
    EXPECT_EQ(Cuenta(d, "B" + std::to_string(p)), NumDias) << p;
  }
  const TTextoPagina* a = Todos(d.Paginas[0], "A1").at(0);
  const TTextoPagina* b = Todos(d.Paginas[0], "B0").at(0);
  EXPECT_GT(b->Y, a->Y);
  EXPECT_LT(b->X, a->X);
}

// ---- the selection ----------------------------------------------------------------

TEST_F(Horarios, ARangeSelectsByPlaceOnEveryPart) {
  Entidad(Profes, NumProfes, "T4", "Cuarto");
  Entidad(Profes, NumProfes, "T5", "Quinto");
  Entidad(Profes, NumProfes, "T6", "Sexto");
  DesdeHorarios = 3;
  HastaHorarios = 5;
  Modelo(HORARIO_PROFES).AnchoLinea = 120;
  auto f = Informe(HORARIO_PROFES);
  const TDocumento& d = f->QR.QRPrinter();
  ASSERT_GT(f->Partes, 1);
  const std::vector<std::string> todos = {"Ana Pérez", "Luis Gómez", "Eva Ruiz", "Cuarto", "Quinto", "Sexto"};
  for (const TPagina& p : d.Paginas)
    EXPECT_EQ(Filas(p, todos), (std::vector<std::string>{"Eva Ruiz", "Cuarto", "Quinto"}));
}

TEST_F(Horarios, AListSelectsWholeAbbreviationsAndADepartmentOnlyTeachers) {
  Entidad(Grupos, NumGrupos, "11A", "");
  Entidad(Grupos, NumGrupos, "2B", "");
  Entidad(Grupos, NumGrupos, "2BX", "");
  ASSERT_TRUE(PonerAbrevHorarios("1A,2B   "));
  EXPECT_STREQ(AbrevHorarios, ",1A,2B,");
  auto f = Informe(HORARIO_GRUPOS);
  EXPECT_EQ(Filas(f->QR.QRPrinter().Paginas.at(0), {"1A", "1B", "1C", "11A", "2B", "2BX"}),
            (std::vector<std::string>{"1A", "2B"}));

  ReiniciarSeleccionResumen();
  ASSERT_TRUE(PonerDepartHorarios("ciencias  "));
  auto g = Informe(HORARIO_PROFES);
  EXPECT_EQ(Filas(g->QR.QRPrinter().Paginas.at(0), {"Ana Pérez", "Luis Gómez", "Eva Ruiz"}),
            (std::vector<std::string>{"Ana Pérez", "Eva Ruiz"}));
  auto h = Informe(HORARIO_GRUPOS);
  EXPECT_EQ(Filas(h->QR.QRPrinter().Paginas.at(0), {"1A", "1B", "1C"}),
            (std::vector<std::string>{"1A", "1B", "1C"}));  // the groups ignore it
}

TEST_F(Horarios, ATypedTextLongerThanItsFieldIsRefusedWhole) {
  const std::string largo(98, 'A');  // 100 with its commas: no room for the end
  EXPECT_FALSE(PonerAbrevHorarios(largo));
  EXPECT_STREQ(AbrevHorarios, "");
  EXPECT_TRUE(PonerAbrevHorarios(std::string(97, 'A')));
  EXPECT_EQ(std::string(AbrevHorarios).size(), 99u);
  EXPECT_FALSE(PonerDepartHorarios(std::string(100, 'D')));
  EXPECT_STREQ(DepartHorarios, "");
  EXPECT_TRUE(PonerDepartHorarios(std::string(99, 'D') + "   "));
}

// ---- the rows --------------------------------------------------------------------

TEST_F(Horarios, ALessonOfSeveralPositionsIsOneWideCellUnlessRepeated) {
  ASSERT_TRUE(PonerAbrevHorarios("1A"));
  Estrecho(HORARIO_GRUPOS);
  auto f = Informe(HORARIO_GRUPOS);
  const TPagina& p = f->QR.QRPrinter().Paginas.at(0);
  EXPECT_EQ(Cuenta(p, "LEN"), 1);
  // Tuesday's three hours make one cell from the first column's left to the
  // third's right.
  const double izq = X(*f, 1, 0), der = X(*f, 1, 4) + f->Eje.AnchoPosicion[0][f->Eje.Indice(1, 4)] - 1;
  bool ancha = false;
  for (const auto& e : p.Elementos)
    if (auto* r = std::get_if<TRectanguloPagina>(&e))
      ancha |= r->Caja.Left == izq && std::abs(r->Caja.Right() - der) < 0.5 && r->Pen.Style != plat::psClear;
  EXPECT_TRUE(ancha);

  Modelo(HORARIO_GRUPOS).RepetirEnCeldas = 1;
  auto g = Informe(HORARIO_GRUPOS);
  EXPECT_EQ(Cuenta(g->QR.QRPrinter().Paginas.at(0), "LEN"), 3);
}

TEST_F(Horarios, ALessonAcrossAPartsEdgeStartsAgainInTheNextPart) {
  ASSERT_TRUE(PonerAbrevHorarios("1A"));
  // Find a width where the first part ends inside Tuesday's lesson.
  bool hallado = false;
  for (int ancho = 40; ancho < 400 && !hallado; ++ancho) {
    Modelo(HORARIO_GRUPOS).AnchoLinea = ancho;
    auto f = Informe(HORARIO_GRUPOS);
    const TDocumento& d = f->QR.QRPrinter();
    if (d.Paginas.size() < 2) continue;
    // The labels of page 1 end at Tuesday's first or second hour.
    const auto& p1 = d.Paginas[0];
    const int martes1 = Cuenta(p1, " MARTES");
    if (martes1 != 1 && martes1 != 2) continue;
    hallado = true;
    EXPECT_EQ(Cuenta(p1, "LEN"), 1) << ancho;
    EXPECT_EQ(Cuenta(d.Paginas[1], "LEN"), 1) << ancho;
    const TTextoPagina* len = Todos(d.Paginas[1], "LEN").at(0);
    EXPECT_LT(len->X, kMargen + f->AnchoNombre + 30) << ancho;
  }
  EXPECT_TRUE(hallado);
}

// Three lessons at once in a cell of two lines: the row grows to three.
TEST_F(Horarios, AClassroomWithMoreSessionsThanLinesGrowsItsRow) {
  TModeloCelda& m = Modelo(HORARIO_AULAS);
  m.LineasCelda = 2;
  for (auto& c : m.CodigosCelda) plat::CopiarCampo(c, ".");
  plat::CopiarCampo(m.CodigosCelda[0], "Gr");
  m.RectCelda[0] = {2, 0, 40, 20};
  m.AnchoLinea = 60;
  ASSERT_TRUE(PonerAbrevHorarios("GIM"));
  auto f = Informe(HORARIO_AULAS);
  const TDocumento& d = f->QR.QRPrinter();
  EXPECT_EQ(Cuenta(d, "1A"), 1);
  EXPECT_EQ(Cuenta(d, "1B"), 1);
  EXPECT_EQ(Cuenta(d, "1C"), 1);
  EXPECT_EQ(f->DetailBand->Height, f->AltoFila + m.AltoLinea + 3);
}

TEST_F(Horarios, AConnectionFillsOneLinePerMemberAndEmptyCellsShowTheMark) {
  TModeloCelda& m = Modelo(HORARIO_PROFES);
  m.LineasCelda = 3;
  for (auto& c : m.CodigosCelda) plat::CopiarCampo(c, ".");
  plat::CopiarCampo(m.CodigosCelda[0], "Pref");
  m.RectCelda[0] = {2, 0, 12, 20};
  plat::CopiarCampo(m.CodigosCelda[1], "Gr");
  m.RectCelda[1] = {14, 0, 50, 20};
  m.AnchoLinea = 60;
  ASSERT_TRUE(PonerAbrevHorarios("Eva Ruiz"));  // the list holds abbreviations: no row
  auto vacio = Informe(HORARIO_PROFES);
  EXPECT_TRUE(vacio->QR.QRPrinter().Paginas.empty());
  ASSERT_TRUE(PonerAbrevHorarios("EVA"));
  auto f = Informe(HORARIO_PROFES);
  const TDocumento& d = f->QR.QRPrinter();
  ASSERT_FALSE(d.Paginas.empty());
  EXPECT_EQ(Cuenta(d, "x"), 0);
  // EVA's Friday third hour: the three groups one under the other.
  std::vector<std::string> grupos;
  for (const TPagina& p : d.Paginas) {
    const TTextoPagina* a = p.BuscarTexto("1A");
    if (!a) continue;
    for (const char* g : {"1A", "1B", "1C"}) grupos.push_back(Todos(p, g).at(0)->Texto);
    EXPECT_LT(Todos(p, "1A").at(0)->Y, Todos(p, "1B").at(0)->Y);
    EXPECT_LT(Todos(p, "1B").at(0)->Y, Todos(p, "1C").at(0)->Y);
    EXPECT_DOUBLE_EQ(Todos(p, "1A").at(0)->X, Todos(p, "1C").at(0)->X);
  }
  EXPECT_EQ(grupos, (std::vector<std::string>{"1A", "1B", "1C"}));
  // ANA's prohibited Friday last hour shows its mark.
  ASSERT_TRUE(PonerAbrevHorarios("ANA"));
  auto g = Informe(HORARIO_PROFES);
  EXPECT_EQ(Cuenta(g->QR.QRPrinter(), "x"), 1);
}

TEST_F(Horarios, AFreeTextGoesBelowTheSessionsOfItsCell) {
  TModeloCelda& m = Modelo(HORARIO_PROFES);
  m.LineasCelda = 4;
  m.AltoLinea = 20;
  TTextoLibre& t = TextosLibres[1];
  t.Posicion = static_cast<int16_t>(Slot(0, 0));
  t.Prof = ANA;
  t.Grupo = t.Aula = NINGUNO;
  plat::CopiarCampo(t.Lineas[0], "uno");
  plat::CopiarCampo(t.Lineas[1], "dos");
  plat::CopiarCampo(t.Lineas[2], "tres");
  NumTextosLibres = 2;
  ASSERT_TRUE(PonerAbrevHorarios("ANA,LUIS"));
  Estrecho(HORARIO_PROFES, 40);
  auto f = Informe(HORARIO_PROFES);
  ASSERT_EQ(f->QR.QRPrinter().Paginas.size(), 1u);
  const TPagina& p = f->QR.QRPrinter().Paginas.at(0);
  const TTextoPagina* mat = Todos(p, "MAT").at(0);
  const TTextoPagina* uno = p.BuscarTexto("uno");
  const TTextoPagina* tres = p.BuscarTexto("tres");
  ASSERT_TRUE(uno && tres);
  EXPECT_NEAR(uno->Y - mat->Y, m.AltoLinea, 4);
  EXPECT_NEAR(tres->Y - uno->Y, 2 * m.AltoLinea, 0.5);
  // LUIS's text on an empty cell starts on the first line.
  EXPECT_NE(p.BuscarTexto("Guardia"), nullptr);
  EXPECT_NE(p.BuscarTexto("Patio"), nullptr);
}

TEST_F(Horarios, WithTwoFramesAHiddenFrameOneIsLeftOutAndItsCellsMarked) {
  UsarMarcos = 1;
  Grupos[G1A].BandaH = 0;
  Grupos[G1B].BandaH = 1;
  for (int p = 0; p < 2 * NumHoras; ++p) Franja(1, p, p * 30 + 30, 60);
  PrepararMarcos();
  // 1B's FIS (Wednesday's second hour) stands in frame 1.
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    if (Sesiones[s].Linea != 2) continue;
    Sesiones[s].Marco = 1;
    int32_t* o = Ocupacion(&Profes[ANA]);
    o[PosicionesSemana + Sesiones[s].Posicion] = s;
    o[Sesiones[s].Posicion] = -1;
  }
  TModeloCelda& m = Modelo(HORARIO_PROFES);
  for (auto& c : m.CodigosCelda) plat::CopiarCampo(c, ".");
  plat::CopiarCampo(m.CodigosCelda[0], "As4");
  m.RectCelda[0] = {2, 0, 40, 20};
  plat::CopiarCampo(m.CodigosCelda[1], "Pref");
  m.RectCelda[1] = {42, 0, 52, 20};
  m.AnchoLinea = 60;
  ASSERT_TRUE(PonerAbrevHorarios("ANA"));
  TMarcoImpresion ver;
  auto f = Informe(HORARIO_PROFES, ver);
  EXPECT_EQ(Cuenta(f->QR.QRPrinter(), "FIS"), 1);
  const int marcasVisibles = Cuenta(f->QR.QRPrinter(), ".");
  TMarcoImpresion oculto;
  oculto.VerMarco1Prof = false;
  auto g = Informe(HORARIO_PROFES, oculto);
  EXPECT_EQ(Cuenta(g->QR.QRPrinter(), "FIS"), 0);
  EXPECT_EQ(Cuenta(g->QR.QRPrinter(), "MAT"), Cuenta(f->QR.QRPrinter(), "MAT"));
  // The frame-0 cells FIS overlapped now show their marks.
  EXPECT_GT(Cuenta(g->QR.QRPrinter(), "."), marcasVisibles);
}

TEST_F(Horarios, AFreeTextPrintsInTheFrameItWasWrittenIn) {
  UsarMarcos = 1;
  Grupos[G1A].BandaH = 0;
  Grupos[G1B].BandaH = 1;
  for (int p = 0; p < 2 * NumHoras; ++p) Franja(1, p, p * 30 + 30, 60);
  PrepararMarcos();
  TTextoLibre& t = TextosLibres[0];  // LUIS's "Guardia"
  t.Lineas[4][25] = 1;
  ASSERT_TRUE(PonerAbrevHorarios("LUIS"));
  Estrecho(HORARIO_PROFES, 30);
  auto f = Informe(HORARIO_PROFES);
  const TDocumento& d = f->QR.QRPrinter();
  ASSERT_EQ(d.Paginas.size(), 1u);
  const auto guardias = Mostrados(d.Paginas[0], "Guardia");
  ASSERT_EQ(guardias.size(), 1u);
  const TTextoPagina* guardia = guardias.front();
  EXPECT_DOUBLE_EQ(guardia->X, X(*f, 2, 6, 1) + 2);

  // The single timetable reads the same byte.
  PonerListaAbrevHorarios(",LUIS,");
  ModeloImpresion = ModeloEnUso(HORARIO_PROF);
  TMarcoImpresion marco;
  marco.TipoHorario = marco.Pestana = HORARIO_PROF;
  TFormHorario h(dir_.ruta().string());
  h.PrepararTipo(HORARIO_PROF, marco, dm_->TablaProf.IndexName());
  h.Tabla.Open();
  h.ConstruirPaginaHorario(*ModeloImpresion);
  h.QR.Prepare();
  const TTextoPagina* g = h.QR.QRPrinter().Paginas.at(0).BuscarTexto("Guardia");
  ASSERT_NE(g, nullptr);
  TQRShape* celda1 = h.MarcoCelda(1, 2, 6);
  ASSERT_NE(celda1, nullptr);
  EXPECT_GE(g->Y, kMargen + celda1->Top);
  EXPECT_LT(g->Y, kMargen + celda1->Top + celda1->Height);
}

// ---- periods shorter than an hour, colours --------------------------------------

// Periods of the usual 55 minutes: each is a whole column, and every code
// of a cell prints in the whole field its element gives it.
TEST_F(Horarios, ACodePrintsInItsWholeFieldInPeriodsShorterThanAnHour) {
  for (int p = 0; p < 2 * NumHoras; p += 2) Franja(0, p, 480 + p / 2 * 60, 55);
  TModeloCelda& m = Modelo(HORARIO_GRUPOS);
  int pr4 = -1;
  for (int k = 0; k < RanurasCelda; ++k)
    if (NumeroElementoCelda(m.CodigosCelda[k]) == EL_PR4) pr4 = k;
  ASSERT_GE(pr4, 0);
  const double campo = m.RectCelda[pr4].Derecha - m.RectCelda[pr4].Izquierda;
  auto f = Informe(HORARIO_GRUPOS);
  EXPECT_EQ(f->Eje.AnchoPosicion[0][0], m.AnchoLinea + 4);
  int codigos = 0;
  for (const TPagina& p : f->QR.QRPrinter().Paginas)
    for (const TTextoPagina* t : p.Textos())
      if (t->Texto == "ANA" || t->Texto == "LUIS" || t->Texto == "EVA") {
        ++codigos;
        EXPECT_DOUBLE_EQ(t->Caja.Width, campo) << t->Texto << " at " << t->X;
      }
  EXPECT_GT(codigos, 3);
}

// Colour printing writes the subject's text colour (black in a draft,
// which keeps the fill), unless it cannot be read on what lies under it:
// a solid dark blue turns black into white; a hatch of that blue is mostly
// paper, so its own dark text stays.
TEST_F(Horarios, ColouredCellsPrintTheirTextReadably) {
  NomAsig[MAT].ColorFondo = plat::RGB(64, 64, 255);
  ImpresionEnColorHorarios = 1;
  struct Caso {
    plat::TBrushStyle estilo;
    plat::TColor letra;
    plat::TColor esperado[2];  // in colour, in a draft
  } casos[] = {{plat::bsSolid, plat::clBlack, {plat::clWhite, plat::clWhite}},
               {plat::bsBDiagonal, plat::clNavy, {plat::clNavy, plat::clBlack}}};
  for (const Caso& c : casos) {
    NomAsig[MAT].EstiloFondo = c.estilo;
    NomAsig[MAT].ColorFuente = c.letra;
    for (int borrador = 0; borrador < 2; ++borrador) {
      SCOPED_TRACE(std::string(borrador ? "draft " : "colour ") + std::to_string(c.estilo));
      Modelo(HORARIO_GRUPOS).Borrador = static_cast<uint8_t>(borrador);
      auto f = Informe(HORARIO_GRUPOS);
      int vistos = 0;
      for (const TPagina& p : f->QR.QRPrinter().Paginas)
        for (const TTextoPagina* t : p.Textos())
          if (t->Texto == "MAT") {
            ++vistos;
            EXPECT_EQ(t->Fuente.Color, c.esperado[borrador]);
            EXPECT_GE(plat::ContrasteColores(plat::ColorBajoTexto(NomAsig[MAT].ColorFondo, c.estilo),
                                             t->Fuente.Color),
                      plat::ContrasteLegible);
          }
      EXPECT_GT(vistos, 0);
    }
  }
}

// ---- every lesson of a row on the page -----------------------------------------------

// A page that holds a header and a row of two lines only: EVA's three
// groups at once leave one lesson and "+2" in the cell, and the two others
// listed under her row; LUIS's free text of three lines likewise.
TEST_F(Horarios, WhereThePageHoldsNoMoreTheCellCountsAndTheRowListsTheRest) {
  TModeloCelda& m = Estrecho(HORARIO_PROFES, 40);
  plat::CopiarCampo(m.CodigosCelda[0], "Gr");
  m.RectCelda[0] = {2, 2, 38, 18};
  m.AltoPapel = 62;
  auto f = Informe(HORARIO_PROFES);
  EXPECT_EQ(f->LineasPagina, 2);
  const TDocumento& d = f->QR.QRPrinter();
  // The texts of a row's page and the pages after it, up to the next row.
  auto fila = [&](const std::string& nombre) {
    std::vector<std::string> r;
    bool dentro = false;
    for (const TPagina& p : d.Paginas) {
      for (const TTextoPagina* t : p.Textos()) {
        if (std::abs(t->X - kMargen) < 1) dentro = t->Texto == nombre;
        if (dentro && t->Y > kMargen + f->HeaderBand->Height - 0.5 && t->Texto != nombre)
          r.push_back(t->Texto);
      }
    }
    return r;
  };
  EXPECT_EQ(fila("Eva Ruiz"),
            (std::vector<std::string>{"1A", "1B", "+1", "Clases que no caben en su celda:",
                                      "VIERNES 02:00-03:00: 1C"}));
  EXPECT_EQ(fila("Luis Gómez"),
            (std::vector<std::string>{"1A", "Guardia", "+2", "Clases que no caben en su celda:",
                                      "MIERCOLES 03:00-04:00: Biblioteca",
                                      "MIERCOLES 03:00-04:00: Patio"}));
  for (const TPagina& p : d.Paginas)
    for (const TTextoPagina* t : p.Textos())
      EXPECT_LE(t->Caja.Bottom(), p.Alto - kMargen + 0.5) << t->Texto;
  EXPECT_NE(d.Aviso.find("Filas con clases que no caben en su celda (la celda dice cuántas, +N, y se listan bajo la fila): 2."),
            std::string::npos)
      << d.Aviso;
}

// The default layouts' fields widen for codes longer than they are, on
// every overview: no code is cut while the page has room, and two codes
// never print alike.
TEST_F(Horarios, CodesPrintWholeInTheDefaultLayouts) {
  plat::CopiarCampo(NomAsig[MAT].Abrev, "TALLER1");
  plat::CopiarCampo(NomAsig[FIS].Abrev, "TALLER2");
  plat::CopiarCampo(Profes[LUIS].Abrev, "MUSICA");
  for (int tipo : {HORARIO_PROFES, HORARIO_GRUPOS, HORARIO_AULAS}) {
    SCOPED_TRACE(tipo);
    auto f = Informe(tipo);
    std::vector<std::string> vistos;
    for (const TPagina& p : f->QR.QRPrinter().Paginas)
      for (const TTextoPagina* t : p.Textos()) {
        if (t->Texto != "TALLER1" && t->Texto != "TALLER2" && t->Texto != "MUSICA" &&
            t->Texto.find("\u2026") == std::string::npos)
          continue;
        vistos.push_back(t->Texto);
        EXPECT_LE(f->QR.TextWidth(t->Fuente, t->Texto), t->Caja.Width + 1e-6) << t->Texto;
      }
    EXPECT_EQ(std::count(vistos.begin(), vistos.end(), "TALLER1"), 3);
    EXPECT_EQ(std::count(vistos.begin(), vistos.end(), "TALLER2"), 1);
    EXPECT_EQ(std::count(vistos.begin(), vistos.end(), "MUSICA"), tipo == HORARIO_PROFES ? 0 : 1);
    EXPECT_EQ(static_cast<int>(vistos.size()), tipo == HORARIO_PROFES ? 4 : 5);
  }
}

}  // namespace prueba_horarios
