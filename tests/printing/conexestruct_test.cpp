// The connections report (every connection with its member lines) and the
// structure report (every teacher, group or classroom with its lines), as
// page models on the printed school.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "model/Mensajes.h"
#include "printing/ConexEstruct.h"
#include "tests/printing/ConexEstructFixture.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_conexestruct {

using namespace conex_estruct;
using namespace plat::informe;
namespace fs = std::filesystem;

namespace {

using V = std::vector<std::string>;

// Looks for a printed text equal to the whole of s, not for a part of one: "Conexión flexible nº:"
// on a page does not count as "Conexión nº:".
bool Tiene(const V& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

// The stream is a temporary, so it is flushed and closed at the end of the statement and the next
// line can read the file. Binary mode keeps "\r\n" and zero bytes as given.
void Escribir(const fs::path& p, const std::string& datos) { std::ofstream(p, std::ios::binary) << datos; }

// Captions are held in Windows-1252 while the literals here are UTF-8; without the conversion a
// text with an accent or "º" would compare unequal. Plain ASCII captions are compared directly.
std::string Utf8(const std::string& w) { return plat::Win1252AUtf8(w); }

// Anything a test changes, such as Conexiones, the tables, the paper answer or the language, has
// to be set before Informe(), because the pages are made there and stay as they are.
class ConexPrint : public Fixture {
 protected:
  // The connections report made, its tables opened and run.
  std::unique_ptr<TFormConexPrint> Informe() {
    auto f = std::make_unique<TFormConexPrint>(dir_.ruta());
    f->AbrirTablas();
    f->QR.Prepare();
    return f;
  }
};

TEST_F(ConexPrint, HeaderTitleAndHeadingsAsDesigned) {
  // Two signature bytes and forty zeros, 42 bytes in all, are enough for the picture to count as
  // loaded. The file must exist before the report is made.
  Escribir(dir_ / "logomb.bmp", std::string("BM") + std::string(40, '\0'));
  auto f = Informe();
  EXPECT_EQ(f->Tag, 1);
  EXPECT_EQ(Utf8(f->QRLabel1->Caption), "Conexiónes");
  EXPECT_EQ(f->QRLabel1->Name, "QRLabel1");
  EXPECT_EQ(f->QRLabel1->Font().Estilo & plat::fsBold, plat::fsBold);
  EXPECT_EQ(f->QRLabel3->Caption, "IES Prueba");
  EXPECT_EQ(f->QRLabel7->Caption, "Morbelan E19");
  EXPECT_DOUBLE_EQ(f->TitleBand1->Height, 76);
  EXPECT_TRUE(f->TitleBand1->Frame.DrawBottom);
  ASSERT_FALSE(f->QRImage1->Picture.Empty());
  EXPECT_DOUBLE_EQ(f->QRImage1->Width, 65);
  EXPECT_DOUBLE_EQ(f->QRImage1->Height, 73);
  EXPECT_DOUBLE_EQ(f->QRBand1->Height, 55);
  EXPECT_TRUE(f->QRBand1->Frame.DrawBottom);
  EXPECT_DOUBLE_EQ(f->QRSubDetail1->Height, 25);
  EXPECT_EQ(f->QRDBText1->DataField, "ABREV");
  EXPECT_DOUBLE_EQ(f->QRDBText1->Left, 148);
  // Heading, its left edge, its text.
  const struct {
    TQRLabel* l;
    double x;
    const char* texto;
  } cabeceras[] = {
      {f->QRLabel13, 3, "Nº"},       {f->QRLabel14, 38, "Asig"},  {f->QRLabel15, 122, "Grup"},
      {f->QRLabel16, 204, "Prof"},   {f->QRLabel17, 293, "Aula"}, {f->QRLabel18, 378, "NALUM"},
      {f->QRLabel19, 407, "NºH"},    {f->QRLabel20, 430, "Sesiones"}, {f->QRLabel21, 507, "TIPO"},
      {f->QRLabel22, 518, "Con"},    {f->QRLabel4, 549, "ConFlex"}, {f->QRLabel5, 593, "NivCon"},
      {f->QRLabel23, 640, "Sesiones"},
  };
  for (const auto& c : cabeceras) {
    EXPECT_EQ(Utf8(c.l->Caption), c.texto) << c.l->Name;
    EXPECT_DOUBLE_EQ(c.l->Left, c.x) << c.l->Name;
    EXPECT_DOUBLE_EQ(c.l->Top, 36) << c.l->Name;
    EXPECT_EQ(c.l->Font().Tamano, 8) << c.l->Name;
  }
  EXPECT_EQ(f->QRLabel13->Alignment, TAlignment::taRightJustify);
  // The page: the header, each connection's caption and its lines' fields.
  const TDocumento& d = f->QR.QRPrinter();
  ASSERT_FALSE(d.Paginas.empty());
  const V t = Textos(d.Paginas[0]);
  for (const char* s : {"Conexiónes", "IES Prueba", "Morbelan E19", "Conexión nº:", "007",
                        "Conexión flexible nº:", "012", "NALUM", "EF", "EVA", "GIM", "1.1"})
    EXPECT_TRUE(Tiene(t, s)) << s;
}

TEST_F(ConexPrint, AFlexibleConnectionListsItsFlexibleLinesAnOrdinaryOneItsLines) {
  // Connection 7 ordinary, then flexible: its caption and the field its
  // members are matched on follow.
  const struct {
    int32_t tipo;
    const char* caption;
    V miembros;
  } casos[] = {
      {CONEX_ORDINARIA, "Conexión nº:", {"5", "6", "7"}},
      {CONEX_FLEXIBLE, "Conexión flexible nº:", {}},
      {CONEX_FLEXIBLE_FIJA, "Conexión flexible nº:", {}},
  };
  for (const auto& c : casos) {
    Conexiones[7].Tipo = c.tipo;
    auto f = Informe();
    // Agrupar files the texts of one column under the text of another, and a column is named by
    // its design left edge: 148 is the number of the connection, 1 its lines and, further down, 6
    // its caption.
    const auto m = Agrupar(f->QR.QRPrinter(), EnPagina(148), EnPagina(1));
    // A connection without lines still gets an entry with an empty list, so this tells "no lines"
    // from "not printed" and keeps at() from throwing.
    ASSERT_TRUE(m.count("007"));
    EXPECT_EQ(m.at("007"), c.miembros) << c.tipo;
    // 12 is flexible: its lines by NCONFLEX, not line 10 with NCON 012.
    EXPECT_EQ(m.at("012"), (V{"8", "9"}));
    const V t = Textos(f->QR.QRPrinter().Paginas[0]);
    EXPECT_TRUE(Tiene(t, c.caption)) << c.tipo;
  }
  // The caption of each band follows its own connection.
  Conexiones[7].Tipo = CONEX_ORDINARIA;
  auto f = Informe();
  // Here the caption is the key and the numbers are the values. Five ordinary connections and one
  // flexible account for the six of the printed school.
  const auto antes = Agrupar(f->QR.QRPrinter(), EnPagina(6), EnPagina(148));
  EXPECT_EQ(antes.at("Conexión nº:").size(), 5u);
  EXPECT_EQ(antes.at("Conexión flexible nº:"), V{"012"});
}

TEST_F(ConexPrint, NumbersOutsideOneTo999AreOrdinaryAndNeverAnIndex) {
  const struct {
    const char* abrev;
    // The number read, or -1 when the text is no number from 1 to 999. Blanks around the digits
    // are dropped (" 12 " gives 12), but a sign, a letter or an empty text gives -1, as does a row
    // of nines too long for a 64-bit integer.
    int n;
  } casos[] = {{"007", 7},   {"1", 1},     {"999", 999}, {" 12 ", 12}, {"0", -1},
               {"000", -1},  {"1000", -1}, {"9999", -1}, {"-5", -1},   {"x1", -1},
               {"12a", -1},  {"", -1},     {"   ", -1},  {"99999999999999999999999", -1}};
  for (const auto& c : casos) EXPECT_EQ(NumeroConexionInforme(c.abrev), c.n) << c.abrev;
  // Every entry flexible: only the numbers 1..999 find one.
  for (int n = 0; n < MaxConexiones; ++n) Conexiones[n].Tipo = CONEX_FLEXIBLE;
  EXPECT_TRUE(ConexionFlexibleInforme("999"));
  EXPECT_TRUE(ConexionFlexibleInforme("007"));
  // Entry 0 was made flexible by the loop as well, so a false for "0" shows that the number itself
  // is refused, not that its entry is ordinary.
  for (const char* a : {"0", "1000", "-1", "x1", ""}) EXPECT_FALSE(ConexionFlexibleInforme(a)) << a;
  // In the report they are ordinary connections without members; "1000",
  // too long for NCON, does not borrow the lines of connection 100.
  Conexiones[100].Tipo = CONEX_ORDINARIA;
  auto f = Informe();
  const auto m = Agrupar(f->QR.QRPrinter(), EnPagina(148), EnPagina(1));
  EXPECT_EQ(m.at("100"), V{"11"});
  for (const char* a : {"1000", "0", "x1"}) {
    ASSERT_TRUE(m.count(a)) << a;
    EXPECT_TRUE(m.at(a).empty()) << a;
  }
  const auto antes = Agrupar(f->QR.QRPrinter(), EnPagina(6), EnPagina(148));
  // 007 and 012 are absent because the loop turned their entries flexible, and 100 is here because
  // it was set back. 0, 1000 and x1 reach no entry and so take the ordinary caption.
  EXPECT_EQ(antes.at("Conexión nº:"), (V{"0", "100", "1000", "x1"}));
}

TEST_F(ConexPrint, TheTimeNeverPrintsTheDateDoes) {
  auto f = Informe();
  EXPECT_FALSE(f->QRExpr13->Enabled);
  EXPECT_DOUBLE_EQ(f->QRExpr13->Left, 1580);
  EXPECT_EQ(f->QRExpr12->Data, TQRSysDataType::qrsDate);
  const V t = Textos(f->QR.QRPrinter().Paginas[0]);
  // Neither pattern is anchored, so a time printed in the middle of a longer text would be caught
  // too. The date is expected as two digits, two digits and four, with slashes.
  const std::regex hora(R"(\d\d:\d\d:\d\d)"), fecha(R"(\d\d/\d\d/\d{4})");
  EXPECT_TRUE(std::none_of(t.begin(), t.end(), [&](const std::string& s) { return std::regex_search(s, hora); }));
  EXPECT_TRUE(std::any_of(t.begin(), t.end(), [&](const std::string& s) { return std::regex_search(s, fecha); }));
}

TEST_F(ConexPrint, TranslatedHeadingsRunTogether) {
  Escribir(dir_ / "prueba.IDI",
           "[Otros]\r\nSConexiones=Connections\r\nSCon=With\r\nSFlex=Flexible\r\nSNiv=Lev\r\n"
           "SConexionFlex=Flexible connection\r\nSConexion=Connection\r\n");
  AbrirIdioma(dir_ / "prueba.IDI");
  auto f = Informe();
  EXPECT_EQ(f->QRLabel1->Caption, "Connections");
  // Joined headings are put together without a blank: SCon and SFlex give "WithFlexible", SNiv and
  // SCon give "LevWith".
  EXPECT_EQ(f->QRLabel4->Caption, "WithFlexible");
  EXPECT_EQ(f->QRLabel5->Caption, "LevWith");
  EXPECT_EQ(f->QRLabel22->Caption, "With");
  const V t = Textos(f->QR.QRPrinter().Paginas[0]);
  EXPECT_TRUE(Tiene(t, "Connection nº:"));
  EXPECT_TRUE(Tiene(t, "Flexible connection nº:"));
}

TEST_F(ConexPrint, PaperAlwaysAskedFromA4PortraitAndApplied) {
  for (const escuela_impresion::CasoPapel& c : escuela_impresion::kCasosPapel) {
    respuesta = {c.papel, c.orienta};
    auto f = Informe();
    EXPECT_DOUBLE_EQ(f->QR.PaperWidthMm(), c.ancho);
    EXPECT_DOUBLE_EQ(f->QR.PaperLengthMm(), c.alto);
    EXPECT_DOUBLE_EQ(f->QR.Page.LeftMargin, 10);
    // Every column fits the narrowest band.
    for (TQRPrintable* o : f->QRSubDetail1->Controls()) EXPECT_TRUE(o->Enabled) << o->Name;
  }
  // abiertoEn keeps the paper each dialog was opened with. Paper 0 and orientation 0 throughout
  // mean that a choice made in one pass is not offered as the start of the next.
  for (const TPapelLista& p : abiertoEn) EXPECT_TRUE(p.Papel == 0 && p.Orienta == 0);
}

TEST_F(ConexPrint, NoConnectionsNoPageCancelNoPreviewAMissingTableSaysSo) {
  EscribirConexiones({});
  EXPECT_TRUE(Informe()->QR.QRPrinter().Paginas.empty());
  TMotorSinPantalla motor;
  InstalarMotorInformes(&motor);
  confirmar = false;
  EXPECT_FALSE(ImprimirConexiones());
  EXPECT_EQ(motor.Vistas, 0);
  confirmar = true;
  EscribirConexiones({"007"});
  EXPECT_TRUE(ImprimirConexiones());
  EXPECT_EQ(motor.Vistas, 1);
  ASSERT_FALSE(motor.Ultimo.Paginas.empty());
  EXPECT_NE(motor.Ultimo.Paginas[0].BuscarTexto("EF"), nullptr);
  // The tables are closed again after the preview.
  dm_->CerrarTablas();
  fs::remove(plat::dbase::ArchivoTabla("Talvex", "asig.dbf"));
  EXPECT_FALSE(ImprimirConexiones());
  EXPECT_EQ(motor.Vistas, 1);
  ASSERT_FALSE(ui_.mensajes.empty());
  EXPECT_NE(ui_.mensajes.back().texto.find("asig"), std::string::npos) << ui_.mensajes.back().texto;
  // The engine is a local object; leaving its address installed would give later tests a dangling
  // pointer.
  InstalarMotorInformes(nullptr);
}

class EstructPr : public Fixture {
 protected:
  // pestana picks the owners and indice their order: with "N" the teachers come out as ANA, LUIS,
  // EVA and with "NOMBRE" as ANA, EVA, LUIS.
  std::unique_ptr<TFormEstructPr> Informe(const char* pestana, const std::string& indice = "N") {
    auto f = std::make_unique<TFormEstructPr>(pestana, indice, dir_.ruta());
    f->QR.Prepare();
    return f;
  }
};

TEST_F(EstructPr, TeachersWithTheirLinesInTheOrderTheFrameShows) {
  // The frame's logo rule: the .jpg before the .bmp.
  Escribir(dir_ / "logomb.bmp", std::string("BM") + std::string(40, '\0'));
  Escribir(dir_ / "logomb.jpg", std::string("\xFF\xD8\xFF\xE0" "jfif", 8));
  auto f = Informe("TabProfes");
  ASSERT_FALSE(f->QRImage1->Picture.Empty());
  EXPECT_EQ(f->QRImage1->Picture.Imagen->Formato, "JPG");
  EXPECT_TRUE(f->Valida());
  EXPECT_EQ(f->LabelTitulo->Caption, "Lista de profesores");
  EXPECT_EQ(f->QRLabel3->Caption, "IES Prueba");
  EXPECT_DOUBLE_EQ(f->TitleBand1->Height, 59);
  EXPECT_DOUBLE_EQ(f->QRImage1->Width, 54);
  EXPECT_DOUBLE_EQ(f->QRImage1->Height, 55);
  EXPECT_DOUBLE_EQ(f->QRBand1->Height, 45);
  EXPECT_TRUE(f->QRBand1->Frame.DrawTop && f->QRBand1->Frame.DrawBottom);
  EXPECT_DOUBLE_EQ(f->QRSubDetail1->Height, 24);
  EXPECT_DOUBLE_EQ(f->QRExpr12->Left, 341);
  EXPECT_DOUBLE_EQ(f->QRExpr13->Left, 418);
  const struct {
    TQRLabel* l;
    double x;
    const char* texto;
  } cabeceras[] = {
      {f->QRLabel13, 3, "Nº"},      {f->QRLabel14, 35, "Asig."},    {f->QRLabel15, 229, "Grupo"},
      {f->QRLabel16, 326, "Prof."}, {f->QRLabel17, 428, "Aula"},    {f->QRLabel19, 614, "NºH"},
      {f->QRLabel20, 639, "Sesiones"}, {f->QRLabel18, 762, "NALUM"}, {f->QRLabel21, 787, "TIPO"},
      {f->QRLabel22, 801, "NCon"},  {f->QRLabel1, 834, "NConFlex"}, {f->QRLabel2, 879, "Nivel"},
      {f->QRLabel23, 925, "SesionesCon"},
  };
  for (const auto& c : cabeceras) {
    EXPECT_EQ(Utf8(c.l->Caption), c.texto) << c.l->Name;
    EXPECT_DOUBLE_EQ(c.l->Left, c.x) << c.l->Name;
    EXPECT_DOUBLE_EQ(c.l->Top, 27) << c.l->Name;
  }
  // Each teacher, by N, with the full names of the subjects of its lines.
  const TDocumento& d = f->QR.QRPrinter();
  const auto m = Agrupar(d, EnPagina(8), EnPagina(2));
  EXPECT_EQ(Columna(d, EnPagina(8)), (V{"ANA", "LUIS", "EVA"}));
  EXPECT_EQ(m.at("ANA"), (V{"Matemáticas", "Física y Química", "Matemáticas"}));
  EXPECT_EQ(m.at("EVA"), (V{"Educación física", "Educación física", "Educación física", "Física y Química"}));
  EXPECT_EQ(m.at("LUIS").size(), 4u);
  EXPECT_EQ(Columna(d, EnPagina(128)), (V{"Ana Pérez", "Luis Gómez", "Eva Ruiz"}));
  // Another order of the frame's table, another order of the owners.
  EXPECT_EQ(Columna(Informe("TabProfes", "NOMBRE")->QR.QRPrinter(), EnPagina(8)),
            (V{"ANA", "EVA", "LUIS"}));
}

TEST_F(EstructPr, GroupsShowShiftLevelCourseAndGroupAndRoomsJoinedByOneBlank) {
  auto f = Informe("TabGrupos");
  EXPECT_EQ(f->LabelTitulo->Caption, "Lista de grupos");
  const TDocumento& d = f->QR.QRPrinter();
  EXPECT_EQ(Columna(d, EnPagina(128)), (V{"M  ESO  1  A", "M  ESO  1  B", "M  ESO  1  C"}));
  // Printed fields start one unit to the right of their headings: 429 for the rooms under "Aula"
  // at 428, 327 for the teachers under "Prof." at 326.
  const auto aulas = Agrupar(d, EnPagina(8), EnPagina(429));
  EXPECT_EQ(aulas.at("1B"), (V{"LAB A1 GIM", "A1", "GIM", "A1"}));
  const auto profes = Agrupar(d, EnPagina(8), EnPagina(327));
  EXPECT_EQ(profes.at("1C"), (V{"EVA", "LUIS", "EVA", "LUIS"}));
}

TEST_F(EstructPr, AClassroomListsTheLinesWhoseFirstRoomItIs) {
  auto f = Informe("TabAulas");
  EXPECT_EQ(f->LabelTitulo->Caption, "Lista de aulas");
  const auto m = Agrupar(f->QR.QRPrinter(), EnPagina(8), EnPagina(327));
  // FIS of 1B (ANA's) has A1 as its second room only.
  EXPECT_EQ(m.at("A1"), (V{"ANA", "LUIS", "ANA", "LUIS", "LUIS", "LUIS"}));
  EXPECT_EQ(m.at("LAB"), (V{"ANA", "EVA"}));
  // ANA's line with the rooms LAB, A1 and GIM is listed under LAB alone. Matching on the third
  // room as well would add a fourth line here, hers.
  EXPECT_EQ(m.at("GIM"), (V{"EVA", "EVA", "EVA"}));
  EXPECT_EQ(Columna(f->QR.QRPrinter(), EnPagina(128)), (V{"Aula uno", "Laboratorio", "Gimnasio"}));
}

TEST_F(EstructPr, ColumnsThePaperCannotHoldAreLeftOut) {
  // Portrait A4 ends after the sessions; landscape and A3 hold the rest.
  const struct {
    int papel, orienta;
    bool todas;
  } casos[] = {{0, 0, false}, {0, 1, true}, {1, 0, true}, {1, 1, true}};
  for (const auto& c : casos) {
    respuesta = {c.papel, c.orienta};
    auto f = Informe("TabProfes");
    // The sessions start at 639 and stay on every paper tried; the six headings checked next start
    // at 762 or further right and come or go together.
    EXPECT_TRUE(f->QRLabel20->Enabled);
    for (TQRLabel* l : {f->QRLabel18, f->QRLabel21, f->QRLabel22, f->QRLabel1, f->QRLabel2, f->QRLabel23})
      EXPECT_EQ(l->Enabled, c.todas) << l->Name << " " << c.papel << c.orienta;
    const TDocumento& d = f->QR.QRPrinter();
    const V t = Textos(d.Paginas[0]);
    EXPECT_TRUE(Tiene(t, "1.1.1.1"));
    EXPECT_EQ(Tiene(t, "NConFlex"), c.todas);
    EXPECT_EQ(Tiene(t, "SesionesCon"), c.todas);
    // The two lines of the flexible connection 012 show it.
    EXPECT_EQ(Columna(d, EnPagina(835)), (c.todas ? V{"012", "012"} : V{}));
    // Nothing reaches into the right margin.
    for (const TPagina& p : d.Paginas)
      for (const TTextoPagina* x : p.Textos())
        EXPECT_LE(x->Caja.Right(), p.Ancho - MmAPixeles(10) + 1e-6) << x->Texto;
  }
}

TEST_F(EstructPr, DateAndTimePrint) {
  auto f = Informe("TabAulas");
  EXPECT_TRUE(f->QRExpr13->Enabled);
  const V t = Textos(f->QR.QRPrinter().Paginas[0]);
  // Anchored here, unlike in the connections report, so date and time must each be printed as a
  // text of their own.
  const std::regex hora(R"(^\d\d:\d\d:\d\d$)"), fecha(R"(^\d\d/\d\d/\d{4}$)");
  EXPECT_TRUE(std::any_of(t.begin(), t.end(), [&](const std::string& s) { return std::regex_search(s, hora); }));
  EXPECT_TRUE(std::any_of(t.begin(), t.end(), [&](const std::string& s) { return std::regex_search(s, fecha); }));
}

TEST_F(EstructPr, NoOwnersNoPageAndTheFramesGridStaysOnItsRecord) {
  TTable& p = dm_->TablaProf;
  p.Open();
  p.First();
  // Leaves the frame's table on its second teacher, a position that reading the owners from the
  // start would lose unless it is put back.
  p.Next();
  const std::string abrev = p.FieldByName("ABREV").AsString();
  TMotorSinPantalla motor;
  InstalarMotorInformes(&motor);
  EXPECT_TRUE(ImprimirEstructura("TabProfes"));
  EXPECT_EQ(motor.Vistas, 1);
  EXPECT_EQ(p.FieldByName("ABREV").AsString(), abrev);
  EXPECT_FALSE(p.ControlsDisabled());
  // Cancelled: no preview.
  confirmar = false;
  EXPECT_FALSE(ImprimirEstructura("TabGrupos"));
  EXPECT_EQ(motor.Vistas, 1);
  // Put back to yes, so the false below comes from the tab and not from a cancelled dialog.
  confirmar = true;
  // A tab without owners prints nothing.
  EXPECT_FALSE(ImprimirEstructura("TabConex"));
  EXPECT_EQ(motor.Vistas, 1);
  InstalarMotorInformes(nullptr);
  dm_->RellenandoTablas = 1;
  TTable& a = dm_->TablaAula;
  a.Open();
  while (!a.IsEmpty()) {
    a.First();
    a.Delete();
  }
  dm_->RellenandoTablas = 0;
  // Not even a page with the title comes out when there are no owners.
  EXPECT_TRUE(Informe("TabAulas")->QR.QRPrinter().Paginas.empty());
}

}  // namespace

}  // namespace prueba_conexestruct
