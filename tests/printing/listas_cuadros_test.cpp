// The preference count and the Pr/Gr/As cross table on the printed school:
// titles, headings, widths, the rows they print, and views wider than a
// page (and than 500 columns) going on in pages across.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dataentry/ListasCuadros.h"
#include "dataentry/ResumenPref.h"
#include "model/Mensajes.h"
#include "tests/printing/EscuelaListas.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_listas_cuadros {

using namespace escuela_impresion;
using namespace plat::informe;

namespace {

std::vector<std::string> TextosPagina(const TPagina& p) {
  std::vector<std::string> r;
  for (const TTextoPagina* t : p.Textos()) r.push_back(t->Texto);
  return r;
}
bool Tiene(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}
// The text printed at the left edge `x` (band pixels) of detail rows of a
// page, top to bottom.
std::vector<std::string> TextosEnX(const TPagina& p, const TQuickRep& qr, double x, double desde) {
  std::vector<std::string> r;
  for (const TTextoPagina* t : p.Textos())
    if (std::abs(t->Caja.Left - (MmAPixeles(qr.Page.LeftMargin) + x)) < 0.01 && t->Caja.Top > desde)
      r.push_back(t->Texto);
  return r;
}

class ListasCuadros : public EscuelaListas {
 protected:
  void SetUp() override {
    EscuelaListas::SetUp();
    Listas({"ANA", "LUIS", "EVA"}, {"1A", "1B", "1C"}, {"MAT", "LEN", "FIS", "EF"});
    TextosLineas();
  }
  // The lines' typed abbreviations, as the subject-lines tab leaves them.
  static void TextosLineas() {
    for (int32_t i = 0; i < NumLineas; ++i) {
      TLineaAsig& l = LineasAsig[i];
      plat::CopiarCampo(l.Asig, std::string(plat::TextoCampo(NomAsig[l.IdAsig].Abrev)));
      plat::CopiarCampo(l.Grup, std::string(plat::TextoCampo(Grupos[l.IdGrupo].Abrev)));
      plat::CopiarCampo(l.Prof, std::string(plat::TextoCampo(Profes[l.IdProf].Abrev)));
    }
  }
  void TearDown() override {
    ListaProfPGA = ListaGrupPGA = ListaAsigPGA = TListaPGA{};
    CerrarIdioma();
    EscuelaListas::TearDown();
  }
  static TListaPGA Lista(const std::vector<std::string>& abrevs) {
    TListaPGA l;
    for (std::size_t i = 0; i < abrevs.size(); ++i) l.entradas.push_back({static_cast<int32_t>(i), abrevs[i]});
    return l;
  }
  static void Listas(const std::vector<std::string>& p, const std::vector<std::string>& g,
                     const std::vector<std::string>& a) {
    ListaProfPGA = Lista(p);
    ListaGrupPGA = Lista(g);
    ListaAsigPGA = Lista(a);
  }
  // The matrix as the tab builds it.
  TCuadroPGA Cuadro(TTipoPGA filas, TTipoPGA columnas) {
    TCuadroPGA c;
    c.tipoFila = filas;
    c.tipoColumna = columnas;
    c.Montar();
    return c;
  }
  // The summary grid as the screen shows it: each column 60 pixels, the
  // hidden ones 0.
  static TRejillaLista Rejilla(const TTablaResumenPref& t) {
    TRejillaLista r;
    r.Celdas = t.Celdas;
    for (int c = 0; c < t.Columnas; ++c) r.AnchoColumna.push_back(t.ColumnaOculta[static_cast<std::size_t>(c)] ? 0 : 60);
    return r;
  }
  // The day names of the settings (Windows-1252).
  static std::vector<std::string> Dias() {
    std::vector<std::string> r;
    for (const char* d : {"Lunes", "Martes", "Miércoles", "Jueves", "Viernes"}) r.push_back(plat::Utf8AWin1252(d));
    return r;
  }
  // Detail rows printed by a report run.
  static int FilasImpresas(TFormListaTramos& f) {
    int n = 0;
    f.BandaDetalle->AfterPrint = [&n](TQRBand*, bool impresa) { n += impresa; };
    f.QR.Prepare();
    f.BandaDetalle->AfterPrint = nullptr;
    return n;
  }

};

TEST(RepartirColumnas, ColumnsFollowEachOtherAndStartAPageAcrossWhenFull) {
  const struct {
    std::vector<double> anchos;
    double x0, banda;
    int fijas;
    std::vector<double> izquierdas;
    std::vector<int> tramos;
  } casos[] = {
      // Three fit, the fourth starts the next page across at x0.
      {{10, 10, 10, 10}, 5, 36, 0, {5, 15, 25, 5}, {0, 0, 0, 1}},
      // The fixed first column stands on every page; the others after it.
      {{20, 10, 10, 10}, 5, 46, 1, {5, 25, 35, 25}, {0, 0, 0, 1}},
      // The running edge moves on by whole pixels.
      {{10.7, 10.7, 10.7}, 5, 100, 0, {5, 15, 25}, {0, 0, 0}},
      // A column wider than the band takes a page across of its own.
      {{10, 200, 10}, 5, 50, 0, {5, 5, 5}, {0, 1, 2}},
      // Ending exactly on the band's edge still fits.
      {{10, 10}, 0, 20, 0, {0, 10}, {0, 0}},
      {{}, 5, 100, 1, {}, {}},
  };
  for (const auto& c : casos) {
    const std::vector<TColumnaLista> r = RepartirColumnas(c.anchos, c.x0, c.banda, c.fijas);
    ASSERT_EQ(r.size(), c.izquierdas.size());
    for (std::size_t i = 0; i < r.size(); ++i) {
      EXPECT_DOUBLE_EQ(r[i].Left, c.izquierdas[i]) << i;
      EXPECT_EQ(r[i].Tramo, c.tramos[i]) << i;
      EXPECT_DOUBLE_EQ(r[i].Width, c.anchos[i]) << i;
    }
  }
}

// ---- the preference count ---------------------------------------------------------

TEST_F(ListasCuadros, PreferenceCountOfFiveDaysAndSixHours) {
  NumDias = 5;
  NumHoras = 6;
  const TRejillaLista r = Rejilla(TablaResumenPref(3, "*", "*", "*", "*", Dias()));
  ASSERT_EQ(r.Columnas(), 11);
  ASSERT_EQ(r.Filas(), 9);
  TFormListasb f(&r, dir_.ruta());
  EXPECT_EQ(f.Tag, 1);
  EXPECT_EQ(f.LabelTitulo->Caption, "Recuento de preferencias");
  EXPECT_EQ(f.LabelCentro->Caption, "IES Prueba");
  EXPECT_DOUBLE_EQ(f.BandaTitulo->Height, 99);
  EXPECT_DOUBLE_EQ(f.BandaDetalle->Height, 20);
  EXPECT_DOUBLE_EQ(f.H, f.QR.TextHeight(FuenteGlobal));
  // One page across on A4 portrait? 5 + 6 x 60 + 5 x 3 fits.
  EXPECT_EQ(f.Tramos, 1);
  ASSERT_EQ(f.Cabeceras.size(), 11u);
  // Headings: row 0 of the grid, on the header band's bottom line; the
  // hidden second column of each day 3 pixels wide.
  EXPECT_EQ(plat::Win1252AUtf8(f.Cabeceras[1]->Caption), "Lunes");
  EXPECT_EQ(f.Cabeceras[0]->Caption, "");
  EXPECT_DOUBLE_EQ(f.Cabeceras[0]->Left, 5);
  EXPECT_DOUBLE_EQ(f.Cabeceras[1]->Left, 65);
  EXPECT_DOUBLE_EQ(f.Cabeceras[2]->Left, 125);
  EXPECT_DOUBLE_EQ(f.Cabeceras[2]->Width, 3);
  EXPECT_DOUBLE_EQ(f.Cabeceras[3]->Left, 128);
  EXPECT_DOUBLE_EQ(f.Cabeceras[0]->Top, 99 - f.H - 2);
  EXPECT_DOUBLE_EQ(f.Celdas[3]->Left, 128);
  EXPECT_DOUBLE_EQ(f.Celdas[3]->Top, 2);
  // Rows 1 to 8: "Hora", the marks row and the six hours.
  EXPECT_EQ(FilasImpresas(f), 8);
  const TDocumento& d = f.QR.Prepare();
  ASSERT_EQ(d.Paginas.size(), 1u);
  const std::vector<std::string> t = TextosPagina(d.Paginas[0]);
  for (const char* s : {"Recuento de preferencias", "Lunes", "Miércoles", "Viernes", "Hora", ".p/xz", " 1", " 6"})
    EXPECT_TRUE(Tiene(t, s)) << s;
  const std::vector<std::string> col0 = TextosEnX(d.Paginas[0], f.QR, 5, 100);
  EXPECT_EQ(col0, (std::vector<std::string>{"Hora", " 1", " 2", " 3", " 4", " 5", " 6"}));
  // The hidden column keeps its 3 pixels but prints nothing of its cells.
  EXPECT_TRUE(TextosEnX(d.Paginas[0], f.QR, 125, 0).empty());
  // Monday: its heading, the marks row and the six hours.
  EXPECT_EQ(TextosEnX(d.Paginas[0], f.QR, 65, 100).size(), 8u);
}

TEST_F(ListasCuadros, PreferenceRowsUpToTheLastFilledFirstCell) {
  const struct {
    std::vector<std::string> columna0;  // row 0 is the headings
    int filas;
  } casos[] = {
      {{"", "a", "b", "c", "d", "e", "", "", "", ""}, 5},
      // An empty first cell before a filled one still prints.
      {{"", "a", "", "c", "", "", ""}, 3},
      {{"T"}, 0},
      {{"", "", ""}, 0},
      {{}, 0},
  };
  for (const auto& c : casos) {
    TRejillaLista r;
    r.AnchoColumna = {40, 40};
    for (const std::string& s : c.columna0) r.Celdas.push_back({s, "x"});
    TFormListasb f(&r, dir_.ruta());
    EXPECT_EQ(FilasImpresas(f), c.filas) << c.columna0.size();
    // No rows: no page carrying only the header.
    EXPECT_EQ(f.QR.Prepare().Paginas.empty(), c.filas == 0);
  }
  TFormListasb sin(nullptr, dir_.ruta());
  EXPECT_EQ(sin.LabelTitulo->Caption, "");
  EXPECT_TRUE(sin.QR.Prepare().Paginas.empty());
}

// A grid of 600 columns: every column printed in pages across, each page
// across with the row titles and its headings, the right rows under them;
// how many fit depends on the paper.
TEST_F(ListasCuadros, AGridWiderThan500ColumnsPrintsEveryColumnInPagesAcross) {
  const int columnas = 600, filas = 4;
  TRejillaLista r;
  r.AnchoColumna.assign(columnas, 50);
  r.AnchoColumna[0] = 40;
  for (int f = 0; f < filas; ++f) {
    std::vector<std::string> fila;
    for (int c = 0; c < columnas; ++c)
      fila.push_back(f == 0 ? (c == 0 ? std::string() : "C" + std::to_string(c))
                            : c == 0 ? "F" + std::to_string(f)
                                     : std::to_string(f) + "." + std::to_string(c));
    r.Celdas.push_back(fila);
  }
  const struct {
    int papel, orienta;
  } papeles[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (const auto& p : papeles) {
    respuesta = {p.papel, p.orienta};
    TFormListasb f(&r, dir_.ruta());
    const double banda = f.QR.PrintableWidthPx();
    const int porPagina = static_cast<int>(std::floor((banda - 45) / 50));
    ASSERT_GT(porPagina, 0);
    EXPECT_EQ(f.Tramos, (columnas - 1 + porPagina - 1) / porPagina) << p.papel << p.orienta;
    // Labels for one page across only.
    EXPECT_EQ(f.Cabeceras.size(), static_cast<std::size_t>(porPagina + 1));
    EXPECT_EQ(f.Celdas.size(), f.Cabeceras.size());
    const TDocumento& d = f.QR.Prepare();
    ASSERT_EQ(static_cast<int>(d.Paginas.size()), f.Tramos);
    std::set<int> vistas;
    for (std::size_t k = 0; k < d.Paginas.size(); ++k) {
      const TPagina& pg = d.Paginas[k];
      const std::vector<std::string> t = TextosPagina(pg);
      EXPECT_EQ(TextosEnX(pg, f.QR, 5, 100), (std::vector<std::string>{"F1", "F2", "F3"})) << k;
      for (const TTextoPagina* x : pg.Textos()) {
        if (x->Texto.size() < 2 || x->Texto[0] != 'C') continue;
        const int c = std::stoi(x->Texto.substr(1));
        EXPECT_TRUE(vistas.insert(c).second) << c;
        // Each heading stands over its own column's cells.
        for (int fi = 1; fi < filas; ++fi)
          EXPECT_TRUE(Tiene(t, std::to_string(fi) + "." + std::to_string(c))) << c;
        EXPECT_LE(x->Caja.Right(), MmAPixeles(10) + banda + 0.01) << c;
      }
    }
    EXPECT_EQ(static_cast<int>(vistas.size()), columnas - 1);
    // The preview run again prints the same pages.
    EXPECT_EQ(f.QR.Prepare().Paginas.size(), d.Paginas.size());
  }
}

// ---- the Pr/Gr/As cross table ---------------------------------------------------------

TEST_F(ListasCuadros, CrossTableTitleByRowsAndColumns) {
  using T = TTipoPGA;
  const struct {
    T filas, columnas;
    const char* titulo;
  } casos[] = {
      {T::Profesor, T::Grupo, "Cuadro de asignaturas por profesor y grupo"},
      {T::Profesor, T::Asignatura, "Cuadro de grupos por profesor y asignatura"},
      {T::Grupo, T::Profesor, "Cuadro de asignaturas por grupo y profesor"},
      {T::Grupo, T::Asignatura, "Cuadro de profesores por grupo y asignatura"},
      {T::Asignatura, T::Profesor, "Cuadro de grupos por asignatura y profesor"},
      {T::Asignatura, T::Grupo, "Cuadro de profesores por asignatura y grupo"},
  };
  for (const auto& c : casos) {
    TFormListasc f(Cuadro(c.filas, c.columnas), dir_.ruta());
    EXPECT_EQ(f.LabelTitulo->Caption, c.titulo);
    EXPECT_EQ(f.QR.ReportTitle, c.titulo);
  }
}

TEST_F(ListasCuadros, CrossTableCellsShowTheThirdKind) {
  using T = TTipoPGA;
  const struct {
    T filas, columnas;
    std::vector<std::string> cabeceras, rotulos;
    std::vector<std::vector<std::string>> celdas;
  } casos[] = {
      // Groups by teachers: the subject. ANA's two MAT lines to 1A show one.
      {T::Grupo, T::Profesor, {"ANA", "LUIS", "EVA"}, {"1A", "1B", "1C"},
       {{"MAT", "LEN", "EF"}, {"MAT", "", "EF"}, {"", "", "EF"}}},
      // Teachers by subjects: the group (the highest line of a crossing).
      {T::Profesor, T::Asignatura, {"MAT", "LEN", "FIS", "EF"}, {"ANA", "LUIS", "EVA"},
       {{"1A", "", "1B", ""}, {"", "1A", "", ""}, {"", "", "", "1C"}}},
      // Subjects by groups: the teacher.
      {T::Asignatura, T::Grupo, {"1A", "1B", "1C"}, {"MAT", "LEN", "FIS", "EF"},
       {{"ANA", "ANA", ""}, {"LUIS", "", ""}, {"", "ANA", ""}, {"EVA", "EVA", "EVA"}}},
  };
  for (const auto& c : casos) {
    TFormListasc f(Cuadro(c.filas, c.columnas), dir_.ruta());
    ASSERT_EQ(f.NumFilas, static_cast<int>(c.rotulos.size()));
    ASSERT_EQ(f.NumColumnas, static_cast<int>(c.cabeceras.size()));
    EXPECT_DOUBLE_EQ(f.BandaTitulo->Height, 95);
    EXPECT_TRUE(f.BandaDetalle->Frame.DrawBottom);
    const double L = f.QR.TextWidth(FuenteGlobal, "O");
    EXPECT_DOUBLE_EQ(f.L, L);
    EXPECT_DOUBLE_EQ(f.CabeceraFila->Left, 0);
    EXPECT_DOUBLE_EQ(f.CabeceraFila->Top, 2);
    EXPECT_DOUBLE_EQ(f.CabeceraFila->Width, std::trunc(4 * L));
    ASSERT_EQ(f.Cabeceras.size(), c.cabeceras.size());
    for (std::size_t i = 0; i < c.cabeceras.size(); ++i) {
      EXPECT_EQ(f.Cabeceras[i]->Caption, c.cabeceras[i]);
      EXPECT_DOUBLE_EQ(f.Cabeceras[i]->Left, std::trunc(5 * L) + static_cast<double>(i) * std::trunc(4 * L));
      EXPECT_DOUBLE_EQ(f.Cabeceras[i]->Width, std::trunc(4 * L));
      EXPECT_DOUBLE_EQ(f.Celdas[i]->Left, f.Cabeceras[i]->Left);
    }
    // Each printed row: its heading and its cells in column order.
    std::vector<std::vector<std::string>> impresas;
    f.BandaDetalle->AfterPrint = [&](TQRBand*, bool) {
      std::vector<std::string> fila{f.CabeceraFila->Caption};
      for (TQRLabel* l : f.Celdas) fila.push_back(l->Caption);
      impresas.push_back(fila);
    };
    const TDocumento& d = f.QR.Prepare();
    ASSERT_EQ(d.Paginas.size(), 1u);
    ASSERT_EQ(impresas.size(), c.rotulos.size());
    for (std::size_t r = 0; r < c.rotulos.size(); ++r) {
      std::vector<std::string> esperada{c.rotulos[r]};
      esperada.insert(esperada.end(), c.celdas[r].begin(), c.celdas[r].end());
      EXPECT_EQ(impresas[r], esperada) << r;
    }
    const std::vector<std::string> t = TextosPagina(d.Paginas[0]);
    for (const std::string& s : c.cabeceras) EXPECT_TRUE(Tiene(t, s)) << s;
    for (const std::string& s : c.rotulos) EXPECT_TRUE(Tiene(t, s)) << s;
  }
}

TEST_F(ListasCuadros, CrossTablePrintsWhatTheMatrixCellShows) {
  TCuadroPGA c = Cuadro(TTipoPGA::Profesor, TTipoPGA::Grupo);
  // ANA x 1B shows her MAT line (3, the highest); "Otra Asig." on screen
  // may show the FIS line (2) instead, and "Nueva Asig." none.
  TFormListasc antes(c, dir_.ruta());
  EXPECT_EQ(antes.Linea(0, 1), 3);
  c.PonerAsigEnCelda(2, 1, 2);
  c.PonerAsigEnCelda(NINGUNO, 1, 1);
  TFormListasc f(c, dir_.ruta());
  EXPECT_EQ(f.Linea(0, 1), 2);
  EXPECT_EQ(f.Linea(0, 0), NINGUNO);
  std::vector<std::string> ana;
  f.BandaDetalle->AfterPrint = [&](TQRBand*, bool) {
    if (f.CabeceraFila->Caption != "ANA") return;
    for (TQRLabel* l : f.Celdas) ana.push_back(l->Caption);
  };
  f.QR.Prepare();
  EXPECT_EQ(ana, (std::vector<std::string>{"", "FIS", ""}));
}

// Abbreviations longer than four letters widen their columns instead of
// being cut: two teachers named MAT01 and MAT02 stay told apart.
TEST_F(ListasCuadros, LongAbbreviationsWidenTheirColumns) {
  plat::CopiarCampo(Profes[ANA].Abrev, "MATEMATIC1");
  plat::CopiarCampo(Grupos[G1B].Abrev, "SEGUNDO-B");
  TFormListasc f(Cuadro(TTipoPGA::Profesor, TTipoPGA::Grupo), dir_.ruta());
  const double L = f.L, largo = f.QR.TextWidth(FuenteGlobal, "MATEMATIC1");
  EXPECT_GE(f.CabeceraFila->Width, largo);
  // The gap between row headings and columns stays one letter.
  EXPECT_DOUBLE_EQ(f.Columnas[0].Left - f.CabeceraFila->Width, std::trunc(5 * L) - std::trunc(4 * L));
  for (const TColumnaLista& c : f.Columnas) EXPECT_GE(c.Width, f.QR.TextWidth(FuenteGlobal, "SEGUNDO-B"));
  const TDocumento& d = f.QR.Prepare();
  ASSERT_EQ(d.Paginas.size(), 1u);
  const TTextoPagina* t = d.Paginas[0].BuscarTexto("MATEMATIC1");
  ASSERT_NE(t, nullptr);
  EXPECT_GE(t->Caja.Width, largo);
}

TEST_F(ListasCuadros, AnEmptyRowListPrintsNoPage) {
  ListaProfPGA = TListaPGA{};
  TFormListasc f(Cuadro(TTipoPGA::Profesor, TTipoPGA::Grupo), dir_.ruta());
  EXPECT_EQ(f.NumFilas, 0);
  EXPECT_EQ(f.Cabeceras.size(), 3u);
  EXPECT_TRUE(f.QR.Prepare().Paginas.empty());
  // Cancel: no preview.
  confirmar = false;
  TMotorSinPantalla motor;
  InstalarMotorInformes(&motor);
  EXPECT_FALSE(ImprimirListasc(Cuadro(TTipoPGA::Profesor, TTipoPGA::Grupo)));
  EXPECT_FALSE(ImprimirListasb(nullptr));
  EXPECT_EQ(motor.Vistas, 0);
  confirmar = true;
  EXPECT_TRUE(ImprimirListasc(Cuadro(TTipoPGA::Grupo, TTipoPGA::Profesor)));
  EXPECT_EQ(motor.Vistas, 1);
  InstalarMotorInformes(nullptr);
  for (const TPapelLista& p : abiertoEn) {
    EXPECT_EQ(p.Papel, 0);
    EXPECT_EQ(p.Orienta, 0);
  }
}

// 1,200 subjects in the columns: more than 500 labels and more than the
// 999 columns the matrix on screen holds. Every subject is printed once in
// the pages across, the row headings on each, and a line of a subject
// beyond the screen's columns is in its cell.
TEST_F(ListasCuadros, ACrossTableOf1200SubjectsPrintsEveryColumnInPagesAcross) {
  const int asignaturas = 1200;
  std::vector<std::string> abrevs;
  NumNomAsig = 0;
  for (int i = 0; i < asignaturas; ++i) {
    char a[16];
    std::snprintf(a, sizeof a, "S%04d", i);
    Asignatura(a, a, 0, 0, 0);
    abrevs.push_back(a);
  }
  const int lejos = 1100;
  Linea(lejos, G1C, LUIS, 0, 10);  // line 8
  Linea(700, G1B, EVA, 0, 10);     // line 9
  Listas({"ANA", "LUIS", "EVA"}, {"1A", "1B", "1C"}, abrevs);
  TextosLineas();
  TCuadroPGA c = Cuadro(TTipoPGA::Profesor, TTipoPGA::Asignatura);
  ASSERT_EQ(c.columnas - 1, MaxFilasPGA);  // the screen stops at 999
  ASSERT_FALSE(c.aviso.empty());
  for (const auto& [papel, orienta] : {std::pair{0, 0}, std::pair{1, 1}}) {
    respuesta = {papel, orienta};
    TFormListasc f(c, dir_.ruta());
    ASSERT_EQ(f.NumColumnas, asignaturas);
    EXPECT_EQ(f.Linea(1, lejos), 8);
    // Five letters do not fit in four: every column is as wide as its
    // widest heading and a gap, the row headings still four letters.
    const double ancho = f.Columnas[0].Width;
    EXPECT_GE(ancho, f.QR.TextWidth(FuenteGlobal, "S0000"));
    EXPECT_GT(ancho, std::trunc(4 * f.L));
    EXPECT_DOUBLE_EQ(f.CabeceraFila->Width, std::trunc(4 * f.L));
    EXPECT_DOUBLE_EQ(f.Columnas[0].Left, std::trunc(5 * f.L));
    for (const TColumnaLista& col : f.Columnas) EXPECT_DOUBLE_EQ(col.Width, ancho);
    const int porPagina =
        static_cast<int>(std::floor((f.QR.PrintableWidthPx() - std::trunc(5 * f.L)) / std::trunc(ancho)));
    EXPECT_EQ(f.Cabeceras.size(), static_cast<std::size_t>(porPagina));
    EXPECT_EQ(f.Tramos, (asignaturas + porPagina - 1) / porPagina);
    const TDocumento& d = f.QR.Prepare();
    ASSERT_EQ(static_cast<int>(d.Paginas.size()), f.Tramos);
    std::map<std::string, std::size_t> pagina;
    for (std::size_t k = 0; k < d.Paginas.size(); ++k) {
      EXPECT_EQ(TextosEnX(d.Paginas[k], f.QR, 0, 95), (std::vector<std::string>{"ANA", "LUIS", "EVA"}))
          << k;
      for (const TTextoPagina* x : d.Paginas[k].Textos())
        if (x->Texto.size() == 5 && x->Texto[0] == 'S') {
          EXPECT_EQ(pagina.count(x->Texto), 0u) << x->Texto;
          pagina[x->Texto] = k;
        }
    }
    EXPECT_EQ(pagina.size(), static_cast<std::size_t>(asignaturas));
    // LUIS's group of S1100 and EVA's of S0700 on the pages of their
    // headings, under them.
    for (const auto& [abrev, grupo] : {std::pair{std::string("S1100"), "1C"}, std::pair{std::string("S0700"), "1B"}}) {
      const TPagina& pg = d.Paginas[pagina.at(abrev)];
      const TTextoPagina* cab = pg.BuscarTexto(abrev);
      ASSERT_NE(cab, nullptr);
      bool debajo = false;
      for (const TTextoPagina* x : pg.Textos())
        debajo |= x->Texto == grupo && std::abs(x->Caja.Left - cab->Caja.Left) < 0.01;
      EXPECT_TRUE(debajo) << abrev;
    }
  }
}

}  // namespace

}  // namespace prueba_listas_cuadros
