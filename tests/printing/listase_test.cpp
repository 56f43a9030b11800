// The teacher figures and the two availability lists on the printed school
// (five days of six hours), filled as the solution frame fills them: the
// hour grid of the week's days and hours, its headings and fonts, the
// figures' widths and headings, the paper, an empty table, the record the
// grid showed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/Mensajes.h"
#include "printing/ListasE.h"
#include "solutions/Informes.h"
#include "tests/printing/EscuelaListas.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_listase {

using namespace escuela_impresion;
using namespace plat::informe;
namespace fs = std::filesystem;

namespace {

std::string U(const std::string& w) { return plat::Win1252AUtf8(w); }

class ListasE : public EscuelaListas {
 protected:
  void SetUp() override {
    EscuelaListas::SetUp();
    for (const char* n : {"infoprof", "profdisp", "aulasdisp"}) ASSERT_GE(LlenarInforme(*dm_, n), 0) << n;
    // The frame's titles and visible columns, as when the tab is shown.
    TitulosTablasInformes(*dm_);
  }
  void TearDown() override {
    CerrarIdioma();
    NumDias = 5;
    NumHoras = 6;
    EscuelaListas::TearDown();
  }
  // The hour columns of a report: "L1" ... in print order.
  static std::vector<std::string> Horas(const TFormListasE& f) {
    std::vector<std::string> r;
    for (const TQRDBText* c : f.Celdas) {
      int d, h;
      if (CampoHoraListaE(c->DataField, d, h)) r.push_back(c->DataField);
    }
    return r;
  }
  // The texts printed on the row of the page that shows `abrev`.
  static std::vector<const TTextoPagina*> Fila(const TPagina& p, const std::string& abrev) {
    const TTextoPagina* a = p.BuscarTexto(abrev);
    std::vector<const TTextoPagina*> r;
    if (!a) return r;
    for (const TTextoPagina* t : p.Textos())
      if (std::abs(t->Caja.Top - a->Caja.Top) < 0.5) r.push_back(t);
    return r;
  }

};

TEST_F(ListasE, TabsChooseTheirTables) {
  const struct {
    const char* pestana;
    bool hay;
    TTablaListaE cual;
    plat::dbase::TTable TDataMod::*tabla;
  } casos[] = {
      {"TabInfHorProf", true, TTablaListaE::InfoProf, &TDataMod::TablaInfoProf},
      {"TabProfDisp", true, TTablaListaE::ProfDisp, &TDataMod::TablaProfDisp},
      {"TabAulasDisp", true, TTablaListaE::AulasDisp, &TDataMod::TablaAulasDisp},
      {"TabFijas", false, {}, nullptr},
      {"", false, {}, nullptr},
  };
  for (const auto& c : casos) {
    TTablaListaE cual{};
    ASSERT_EQ(ListaEDePestana(c.pestana, cual), c.hay) << c.pestana;
    if (!c.hay) continue;
    EXPECT_EQ(cual, c.cual) << c.pestana;
    EXPECT_EQ(&TablaListaE(*dm_, cual), &(dm_.get()->*c.tabla)) << c.pestana;
  }
}

TEST_F(ListasE, HourFieldsAndTheWeekTheyBelongTo) {
  const struct {
    const char* campo;
    bool hora;
    int dia, numero;
  } campos[] = {{"L1", true, 0, 1},   {"D20", true, 6, 20}, {"X12", true, 2, 12}, {"S7", true, 5, 7},
                {"L0", false, 0, 0},  {"L21", false, 0, 0}, {"NUM", false, 0, 0}, {"PROF", false, 0, 0},
                {"M", false, 0, 0},   {"J1X", false, 0, 0}, {"", false, 0, 0}};
  for (const auto& c : campos) {
    int d = -1, h = -1;
    ASSERT_EQ(CampoHoraListaE(c.campo, d, h), c.hora) << c.campo;
    if (!c.hora) continue;
    EXPECT_EQ(d, c.dia) << c.campo;
    EXPECT_EQ(h, c.numero) << c.campo;
  }
  // Every day past the week's, every hour past its hours; Monday only by
  // the hour, even in a week of no days.
  const struct {
    int dias, horas, dia, hora;
    bool fuera;
  } semana[] = {{5, 6, 0, 6, false}, {5, 6, 0, 7, true},  {5, 6, 4, 1, false}, {5, 6, 5, 1, true},
                {6, 6, 5, 1, false}, {6, 6, 6, 1, true},  {7, 20, 6, 20, false}, {1, 3, 1, 1, true},
                {1, 3, 0, 3, false}, {0, 3, 0, 1, false}, {2, 3, 1, 3, false}, {2, 3, 1, 4, true}};
  for (const auto& s : semana) {
    NumDias = s.dias;
    NumHoras = s.horas;
    EXPECT_EQ(HoraOmitidaListaE(s.dia, s.hora), s.fuera) << s.dias << "x" << s.horas << " " << s.dia << "," << s.hora;
  }
}

// Five days of six hours: three ordinary columns and thirty hour columns,
// 8 pixels apart, each day's name over its first hour, 4 pt headings, 6 pt
// cells, a rule under every row, the free hours marked where they are.
TEST_F(ListasE, TeacherAvailabilityPrintsTheWeeksHoursAsANarrowGrid) {
  respuesta = {0, 1};
  plat::CopiarCampo(NombresDias[2], plat::Utf8AWin1252("MIÉRCOLES"));
  TFormListasE f(TTablaListaE::ProfDisp, dm_->TablaProfDisp, dir_.ruta());
  EXPECT_EQ(f.Tag, 1);
  EXPECT_EQ(f.LabelTitulo->Caption, "Disponibilidad de horas de profesores");
  EXPECT_EQ(f.LabelCentro->Caption, "IES Prueba");
  EXPECT_DOUBLE_EQ(f.BandaTitulo->Height, 100);
  EXPECT_DOUBLE_EQ(f.BandaDetalle->Height, 20);
  EXPECT_TRUE(f.BandaDetalle->Frame.DrawBottom);
  EXPECT_EQ(f.QR.Font(), (TFuente{"Arial", 8}));
  // H and L of "O" in the display font, L not reduced.
  EXPECT_DOUBLE_EQ(f.L, f.QR.TextWidth(FuenteGlobal, "O"));
  EXPECT_DOUBLE_EQ(f.H, f.QR.TextHeight(FuenteGlobal));

  ASSERT_EQ(f.Celdas.size(), 33u);
  ASSERT_EQ(f.Cabeceras.size(), 33u);
  const std::vector<std::string> horas = Horas(f);
  ASSERT_EQ(horas.size(), 30u);
  for (const std::string& c : horas) {
    int d, h;
    ASSERT_TRUE(CampoHoraListaE(c, d, h));
    EXPECT_LT(d, 5) << c;
    EXPECT_LE(h, 6) << c;
  }
  EXPECT_EQ(horas.front(), "L1");
  EXPECT_EQ(horas.back(), "V6");
  // The ordinary columns: the table's labels, the name translated, widths
  // of their display widths (the name held to 20 letters).
  const struct {
    const char *campo, *cabecera;
    int letras;
  } ordinarias[] = {{"NUM", "Nº", 4}, {"PROF", "Prof.", 14}, {"NOMPROF", "Nombre", 20}};
  double x = 5;
  for (int i = 0; i < 3; ++i) {
    const auto& o = ordinarias[i];
    EXPECT_EQ(f.Celdas[i]->DataField, o.campo);
    EXPECT_EQ(U(f.Cabeceras[i]->Caption), o.cabecera);
    EXPECT_DOUBLE_EQ(f.Cabeceras[i]->Left, x) << o.campo;
    EXPECT_DOUBLE_EQ(f.Cabeceras[i]->Width, o.letras * f.L) << o.campo;
    EXPECT_DOUBLE_EQ(f.Cabeceras[i]->Top, 100 - f.H - 2) << o.campo;
    EXPECT_DOUBLE_EQ(f.Celdas[i]->Left, x) << o.campo;
    EXPECT_DOUBLE_EQ(f.Celdas[i]->Top, 2) << o.campo;
    x += std::trunc(o.letras * f.L);
  }
  // The hour columns.
  TFuente cuatro{"Arial", 4}, seis{"Arial", 6};
  const double h = f.QR.TextHeight(cuatro);
  const char* dias[] = {"LUNES", "MARTES", "MIÉRCOLES", "JUEVES", "VIERNES"};
  for (int k = 0; k < 30; ++k) {
    const TQRLabel* c = f.Cabeceras[3 + k];
    const TQRDBText* d = f.Celdas[3 + k];
    const int hora = k % 6 + 1;
    SCOPED_TRACE(d->DataField);
    EXPECT_DOUBLE_EQ(c->Left, x + 8 * k);
    EXPECT_DOUBLE_EQ(d->Left, x + 8 * k);
    EXPECT_LE(d->Width, 8);
    EXPECT_EQ(c->Font(), cuatro);
    EXPECT_EQ(d->Font(), seis);
    EXPECT_EQ(c->Alignment, TAlignment::taLeftJustify);
    if (hora == 1) {
      EXPECT_EQ(U(c->Caption), std::string(dias[k / 6]) + "\r\n1");
      EXPECT_DOUBLE_EQ(c->Top, 100 - 2 * h - 2);
      EXPECT_DOUBLE_EQ(c->Height, 2 * h);
      EXPECT_DOUBLE_EQ(c->Width, 100);
    } else {
      EXPECT_EQ(c->Caption, std::to_string(hora));
      EXPECT_DOUBLE_EQ(c->Top, 100 - h - 2);
      EXPECT_DOUBLE_EQ(c->Height, h);
      EXPECT_DOUBLE_EQ(c->Width, 10);
    }
  }

  const TDocumento& doc = f.QR.Prepare();
  ASSERT_EQ(doc.Paginas.size(), 1u);
  EXPECT_TRUE(doc.Apaisado);
  const TPagina& p = doc.Paginas[0];
  for (const char* s : {"Disponibilidad de horas de profesores", "IES Prueba", "Nombre", "LUNES",
                        "MIÉRCOLES", "VIERNES", "Ana Pérez", "Luis Gómez", "Eva Ruiz"})
    EXPECT_NE(p.BuscarTexto(s), nullptr) << s;
  EXPECT_EQ(p.BuscarTexto("SABADO"), nullptr);
  // ANA teaches Monday's first and third hours, Wednesday's second and
  // Thursday's first: every other hour of the week is marked free, in its
  // own column.
  const double izquierda = MmAPixeles(10);
  std::set<int> libres;
  for (const TTextoPagina* t : Fila(p, "ANA"))
    if (t->Texto == "D") libres.insert(static_cast<int>(std::lround((t->X - izquierda - x) / 8)));
  std::set<int> esperadas;
  for (int k = 0; k < 30; ++k)
    if (k != 0 && k != 2 && k != 13 && k != 18) esperadas.insert(k);
  EXPECT_EQ(libres, esperadas);
  // One rule under each of the three rows, and one under the header.
  int reglas = 0;
  for (const plat::informe::TElementoPagina& e : p.Elementos)
    if (const auto* l = std::get_if<plat::informe::TLineaPagina>(&e); l && l->Y1 == l->Y2) ++reglas;
  EXPECT_EQ(reglas, 4);
}

TEST_F(ListasE, TheWeekDecidesWhichHourColumnsPrint) {
  const struct {
    int dias, horas;
    std::size_t columnas;
    const char *primera, *ultima;
  } casos[] = {{5, 6, 30, "L1", "V6"}, {6, 6, 36, "L1", "S6"},   {7, 20, 140, "L1", "D20"},
               {1, 3, 3, "L1", "L3"},  {2, 20, 40, "L1", "M20"}, {5, 1, 5, "L1", "V1"}};
  for (const auto& c : casos) {
    NumDias = c.dias;
    NumHoras = c.horas;
    for (TTablaListaE t : {TTablaListaE::ProfDisp, TTablaListaE::AulasDisp}) {
      TFormListasE f(t, TablaListaE(*dm_, t), dir_.ruta());
      const std::vector<std::string> h = Horas(f);
      ASSERT_EQ(h.size(), c.columnas) << c.dias << "x" << c.horas;
      EXPECT_EQ(h.front(), c.primera);
      EXPECT_EQ(h.back(), c.ultima);
      EXPECT_EQ(f.Celdas.size(), c.columnas + 3);
      // Each day's name once, over its first hour.
      int nombres = 0;
      for (const TQRLabel* l : f.Cabeceras) nombres += l->Caption.find("\r\n") != std::string::npos;
      EXPECT_EQ(nombres, c.dias);
    }
  }
}

TEST_F(ListasE, ClassroomAvailabilityHeadsTheNameColumnTranslated) {
  std::ofstream(dir_ / "prueba.IDI", std::ios::binary)
      << "[Otros]\r\nSNombre=Name\r\nSAulasDisp=Free rooms\r\nSInfoProf=Teachers\r\n";
  AbrirIdioma(dir_ / "prueba.IDI");
  TitulosTablasInformes(*dm_);
  TFormListasE a(TTablaListaE::AulasDisp, dm_->TablaAulasDisp, dir_.ruta());
  EXPECT_EQ(a.LabelTitulo->Caption, "Free rooms");
  ASSERT_GE(a.Cabeceras.size(), 3u);
  EXPECT_EQ(a.Celdas[1]->DataField, "AULA");
  EXPECT_EQ(a.Celdas[2]->DataField, "NOMAULA");
  EXPECT_EQ(a.Cabeceras[2]->Caption, "Name");
  EXPECT_DOUBLE_EQ(a.Cabeceras[2]->Width, 20 * a.L);  // 30 held to 20
  TFormListasE p(TTablaListaE::ProfDisp, dm_->TablaProfDisp, dir_.ruta());
  EXPECT_EQ(p.Cabeceras[2]->Caption, "Name");
  TFormListasE i(TTablaListaE::InfoProf, dm_->TablaInfoProf, dir_.ruta());
  EXPECT_EQ(i.LabelTitulo->Caption, "Teachers");
  EXPECT_EQ(i.Cabeceras[2]->Caption, "Name");
  const TDocumento& d = a.QR.Prepare();
  ASSERT_EQ(d.Paginas.size(), 1u);
  for (const char* s : {"Free rooms", "Name", "A1", "Aula uno", "LAB", "Laboratorio", "GIM"})
    EXPECT_NE(d.Paginas[0].BuscarTexto(s), nullptr) << s;
}

// Every column after the third 8 letters wide, the name 20, the labels
// without their "~", no hour grid and no rule under the rows.
TEST_F(ListasE, TeacherFiguresTakeTheirLabelsAndWidths) {
  plat::dbase::TTable& t = dm_->TablaInfoProf;
  t.FieldByName("SINPONER").SetDisplayLabel("Sin~Poner");
  t.FieldByName("HDISPEXT").SetDisplayLabel("Horas~Disponibles");
  TFormListasE f(TTablaListaE::InfoProf, t, dir_.ruta());
  EXPECT_EQ(f.LabelTitulo->Caption, "Informe de horarios de profesores");
  EXPECT_FALSE(f.BandaDetalle->Frame.DrawBottom);
  EXPECT_EQ(f.QR.Font(), FuenteGlobal);
  ASSERT_EQ(f.Celdas.size(), 9u);
  const struct {
    const char *campo, *cabecera;
    int letras;
  } columnas[] = {{"NUM", "Nº", 5},       {"PROF", "Prof.", 14},           {"NOMPROF", "Nombre", 20},
                  {"PUESTAS", "Puestas", 8}, {"SINPONER", "SinPoner", 8},     {"HUECOS", "Huecos", 8},
                  {"PERMANEN", "Permanencia", 8}, {"HDISPEXT", "HorasDisponibles", 8},
                  {"MAXMIN", nullptr, 8}};
  double x = 5;
  for (std::size_t i = 0; i < 9; ++i) {
    const auto& c = columnas[i];
    EXPECT_EQ(f.Celdas[i]->DataField, c.campo);
    if (c.cabecera) {
      EXPECT_EQ(U(f.Cabeceras[i]->Caption), c.cabecera);
    }
    EXPECT_EQ(f.Cabeceras[i]->Caption.find('~'), std::string::npos);
    EXPECT_DOUBLE_EQ(f.Cabeceras[i]->Left, x) << c.campo;
    EXPECT_DOUBLE_EQ(f.Cabeceras[i]->Width, c.letras * f.L) << c.campo;
    EXPECT_DOUBLE_EQ(f.Cabeceras[i]->Top, 100 - f.H - 2) << c.campo;
    EXPECT_DOUBLE_EQ(f.Celdas[i]->Width, c.letras * f.L) << c.campo;
    EXPECT_EQ(f.Cabeceras[i]->Font(), FuenteGlobal);
    x += std::trunc(c.letras * f.L);
  }
  const TDocumento& d = f.QR.Prepare();
  ASSERT_EQ(d.Paginas.size(), 1u);
  const TPagina& p = d.Paginas[0];
  for (const char* s : {"Informe de horarios de profesores", "SinPoner", "ANA", "Ana Pérez", "LUIS", "EVA"})
    EXPECT_NE(p.BuscarTexto(s), nullptr) << s;
  // ANA's row: her four placed hours.
  const std::vector<TFilaInfoProf> filas = FilasInfoProf();
  ASSERT_FALSE(filas.empty());
  bool cuatro = false;
  for (const TTextoPagina* t : Fila(p, "ANA")) cuatro |= t->Texto == "4";
  EXPECT_TRUE(cuatro);
}

TEST_F(ListasE, PaperFromTheDialogAndCancelShowsNothing) {
  for (const CasoPapel& c : kCasosPapel) {
    respuesta = {c.papel, c.orienta};
    TFormListasE f(TTablaListaE::ProfDisp, dm_->TablaProfDisp, dir_.ruta());
    EXPECT_DOUBLE_EQ(f.QR.PaperWidthMm(), c.ancho);
    EXPECT_DOUBLE_EQ(f.QR.PaperLengthMm(), c.alto);
    // The grid's columns do not depend on the paper.
    EXPECT_EQ(Horas(f).size(), 30u);
    const TDocumento& d = f.QR.Prepare();
    ASSERT_EQ(d.Paginas.size(), 1u);
    EXPECT_DOUBLE_EQ(d.Paginas[0].Ancho, MmAPixeles(c.ancho));
  }
  for (const TPapelLista& p : abiertoEn) {
    EXPECT_EQ(p.Papel, 0);
    EXPECT_EQ(p.Orienta, 0);
  }
  TMotorSinPantalla motor;
  InstalarMotorInformes(&motor);
  confirmar = false;
  EXPECT_FALSE(ImprimirListaE(TTablaListaE::InfoProf, dm_->TablaInfoProf));
  EXPECT_EQ(motor.Vistas, 0);
  EXPECT_FALSE(dm_->TablaInfoProf.ControlsDisabled());
  confirmar = true;
  EXPECT_TRUE(ImprimirListaE(TTablaListaE::InfoProf, dm_->TablaInfoProf));
  EXPECT_EQ(motor.Vistas, 1);
  InstalarMotorInformes(nullptr);
}

TEST_F(ListasE, AnEmptyTablePrintsNoPage) {
  dm_->TablaAulasDisp.Close();
  dm_->VaciarTabla(dm_->TablaAulasDisp);
  dm_->TablaAulasDisp.Open();
  ASSERT_EQ(dm_->TablaAulasDisp.RecordCount(), 0);
  TFormListasE f(TTablaListaE::AulasDisp, dm_->TablaAulasDisp, dir_.ruta());
  EXPECT_EQ(f.Tag, 1);
  EXPECT_EQ(Horas(f).size(), 30u);
  EXPECT_TRUE(f.QR.Prepare().Paginas.empty());
}

// The rows print in the grid's order; afterwards the table is on the record
// the grid showed, following its controls again.
TEST_F(ListasE, RowsInTheGridsOrderAndTheTableBackOnItsRecord) {
  plat::dbase::TTable& t = dm_->TablaProfDisp;
  ASSERT_TRUE(OrdenarInforme(*dm_, "profdisp", "NOMPROF"));
  t.First();
  t.Next();
  const std::string prof = t.FieldByName("PROF").AsString();
  EXPECT_EQ(prof, "EVA");
  {
    TFormListasE f(TTablaListaE::ProfDisp, t, dir_.ruta());
    EXPECT_TRUE(t.ControlsDisabled());
    const TPagina& p = f.QR.Prepare().Paginas.at(0);
    const TTextoPagina* ana = p.BuscarTexto("ANA");
    const TTextoPagina* eva = p.BuscarTexto("EVA");
    const TTextoPagina* luis = p.BuscarTexto("LUIS");
    ASSERT_TRUE(ana && eva && luis);
    EXPECT_LT(ana->Y, eva->Y);
    EXPECT_LT(eva->Y, luis->Y);
  }
  EXPECT_FALSE(t.ControlsDisabled());
  EXPECT_EQ(t.FieldByName("PROF").AsString(), prof);
  OrdenInformes.clear();
}

TEST_F(ListasE, TheListsTakeTheLogoRule) {
  std::ofstream(dir_ / "logomb.bmp", std::ios::binary) << std::string("BM") + std::string(40, '\0');
  std::ofstream(dir_ / "logomb.jpg", std::ios::binary) << std::string("\xFF\xD8\xFF\xE0" "jfif", 8);
  TFormListasE f(TTablaListaE::ProfDisp, dm_->TablaProfDisp, dir_.ruta());
  ASSERT_FALSE(f.QRImage1->Picture.Empty());
  EXPECT_EQ(f.QRImage1->Picture.Imagen->Formato, "JPG");
  fs::remove(dir_ / "logomb.jpg");
  fs::remove(dir_ / "logomb.bmp");
  TFormListasE g(TTablaListaE::ProfDisp, dm_->TablaProfDisp, dir_.ruta());
  EXPECT_TRUE(g.QRImage1->Picture.Empty());
  EXPECT_TRUE(g.ErrorLogo.empty());
}

}  // namespace

}  // namespace prueba_listase
