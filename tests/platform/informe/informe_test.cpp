// The report engine without a display: what each object puts on the page and
// how the band runner lays bands out on pages and columns.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/TempDir.h"
#include "platform/informe/DatosTabla.h"
#include "platform/informe/QuickRep.h"
#include "tests/platform/informe/ListaDatos.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_informe {

using namespace plat::informe;

namespace {

// Keeps the order in which the page lists its texts, so comparing whole vectors also checks the
// order in which bands and objects were printed.
std::vector<std::string> Textos(const TPagina& p) {
  std::vector<std::string> r;
  for (const TTextoPagina* t : p.Textos()) r.push_back(t->Texto);
  return r;
}

// Picks the elements of one kind out of the page's variants, in page order. The pointers refer
// into the page itself, so they are of use only while that page stays as it is.
template <class T>
std::vector<const T*> Elementos(const TPagina& p) {
  std::vector<const T*> r;
  for (const auto& e : p.Elementos)
    if (auto x = std::get_if<T>(&e)) r.push_back(x);
  return r;
}

// 10 mm at 96 dpi is about 37.8 pixels. The expected positions start from it, so they rest on the
// report's default margins.
const double kMargen = MmAPixeles(10);
// The reports are given its address, so it lives at namespace scope and outlasts them. Tests that
// work out an expected width or line height ask this same object.
const TMetricaFija kMetrica;

// A report with a page header, a detail band over a data set and a page
// footer, A4 portrait with 10 mm margins.
class InformeTest : public ::testing::Test {
 protected:
  // Leaves datos without rows: a test fills filas_ before it prepares the report. The heights set
  // here, 40, 100 and 30, and the text's offset of 10, 5 are the numbers behind the expected
  // positions and page counts below.
  void SetUp() override {
    qr.UsarMetrica(&kMetrica);
    cab = qr.CrearBanda(TQRBandType::rbPageHeader);
    cab->Height = 40;
    auto* l = qr.Crear<TQRLabel>(cab);
    l->Caption = "CABECERA";
    l->SetBounds(0, 0, 200, 20);
    det = qr.CrearBanda(TQRBandType::rbDetail);
    det->Height = 100;
    auto* t = qr.Crear<TQRDBText>(det);
    t->DataSet = &datos;
    t->DataField = "NOMBRE";
    t->SetBounds(10, 5, 200, 20);
    pie = qr.CrearBanda(TQRBandType::rbPageFooter);
    pie->Height = 30;
    auto* s = qr.Crear<TQRSysData>(pie);
    s->Data = TQRSysDataType::qrsPageNumber;
    // The text goes before the computed value, so page 1 prints "P.: 1".
    s->Text = "P.: ";
    s->SetBounds(0, 0, 100, 20);
    qr.DataSet = &datos;
  }
  // The texts of every page, page by page.
  std::vector<std::vector<std::string>> Paginas() {
    std::vector<std::vector<std::string>> r;
    // Each call runs the report again, callbacks included, so counters captured by a handler keep
    // growing between calls. The pages of the latest run can then be read through qr.QRPrinter().
    for (const TPagina& p : qr.Prepare().Paginas) r.push_back(Textos(p));
    return r;
  }
  // Declared before qr, which points to it, so it is destroyed after the report.
  TListaDatos datos;
  TQuickRep qr;
  // Bands made by qr in SetUp; the fixture keeps the pointers to adjust them and never deletes
  // them.
  TQRBand *cab = nullptr, *det = nullptr, *pie = nullptr;
};

}  // namespace

TEST(PaginaInforme, MillimetresAndPixelsConvertAt96Dpi) {
  EXPECT_DOUBLE_EQ(MmAPixeles(25.4), 96.0);
  EXPECT_DOUBLE_EQ(PixelesAMm(96.0), 25.4);
  EXPECT_EQ(RGB(192, 192, 192), clSilver);
  // The three channels hold different values, so two of them swapped would show.
  EXPECT_EQ(plat::GetRValue(RGB(1, 2, 3)), 1);
  EXPECT_EQ(plat::GetGValue(RGB(1, 2, 3)), 2);
  EXPECT_EQ(plat::GetBValue(RGB(1, 2, 3)), 3);
}

TEST(PaginaInforme, StoredBrushStylesMapInOrderAndOutOfRangeIsSolid) {
  // The values 0 to 7 follow the order of the styles; 8 and -1 lie just outside either end and
  // fall back to solid.
  const struct {
    int valor;
    TBrushStyle estilo;
  } casos[] = {{0, TBrushStyle::bsSolid},     {1, TBrushStyle::bsClear},
               {2, TBrushStyle::bsHorizontal}, {3, TBrushStyle::bsVertical},
               {4, TBrushStyle::bsFDiagonal},  {5, TBrushStyle::bsBDiagonal},
               {6, TBrushStyle::bsCross},      {7, TBrushStyle::bsDiagCross},
               {8, TBrushStyle::bsSolid},      {-1, TBrushStyle::bsSolid}};
  for (const auto& c : casos) EXPECT_EQ(plat::EstiloBrocha(c.valor), c.estilo) << c.valor;
}

TEST(PaginaInforme, PictureFormatsAreKnownBySignature) {
  EXPECT_EQ(FormatoImagen({0xFF, 0xD8, 0xFF, 0xE0}), "JPG");
  EXPECT_EQ(FormatoImagen({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}), "PNG");
  EXPECT_EQ(FormatoImagen({'G', 'I', 'F', '8', '9', 'a'}), "GIF");
  // The zeros give the length that the two-byte case below lacks: the letters B and M alone do not
  // make a bitmap.
  std::vector<uint8_t> bmp(30, 0);
  bmp[0] = 'B';
  bmp[1] = 'M';
  EXPECT_EQ(FormatoImagen(bmp), "BMP");
  EXPECT_EQ(FormatoImagen({'B', 'M'}), "");  // too short to be a bitmap
  EXPECT_EQ(FormatoImagen({'h', 'o', 'l', 'a'}), "");
}

// ---- objects on the page -----------------------------------------------------

TEST_F(InformeTest, ATextStandsAtItsBandPlusItsOwnPlace) {
  datos.filas_ = Filas(1);
  const TDocumento& doc = qr.Prepare();
  ASSERT_EQ(doc.Paginas.size(), 1u);
  const TTextoPagina* t = doc.Paginas[0].BuscarTexto("R1");
  ASSERT_NE(t, nullptr);
  EXPECT_DOUBLE_EQ(t->X, kMargen + 10);
  // The header takes the first 40 pixels inside the margin and the text sits 5 below the top of
  // its band: 37.8 + 40 + 5 = 82.8.
  EXPECT_DOUBLE_EQ(t->Y, kMargen + 40 + 5);  // below the 40-pixel page header
  EXPECT_EQ(t->Caja, (TRectF{kMargen + 10, kMargen + 45, 200, 20}));
  const TTextoPagina* c = doc.Paginas[0].BuscarTexto("CABECERA");
  ASSERT_NE(c, nullptr);
  EXPECT_DOUBLE_EQ(c->Y, kMargen);
  const TTextoPagina* p = doc.Paginas[0].BuscarTexto("P.: 1");
  ASSERT_NE(p, nullptr);
  // The footer is placed from the bottom of the paper, not after the last detail: 1122.5 - 37.8 -
  // 30 is about 1054.7, although the only row ends near 178.
  EXPECT_DOUBLE_EQ(p->Y, MmAPixeles(297) - kMargen - 30);  // footer at the bottom margin
}

TEST_F(InformeTest, AlignmentPlacesTheTextInsideItsBox) {
  datos.filas_ = Filas(1);
  auto* l = qr.Crear<TQRLabel>(det);
  l->Caption = "ABC";
  l->SetBounds(100, 50, 100, 20);
  // The label has no font of its own, so it is measured with the report's font.
  const double w = kMetrica.AnchoTexto(qr.Font(), "ABC");
  const struct {
    TAlignment a;
    // The box runs from 100 to 200 within the band. Right alignment ends the text at 200, and
    // centring leaves half of the spare 100 - w on either side.
    double x;
  } casos[] = {{TAlignment::taLeftJustify, kMargen + 100},
               {TAlignment::taRightJustify, kMargen + 200 - w},
               {TAlignment::taCenter, kMargen + 100 + (100 - w) / 2}};
  for (const auto& c : casos) {
    // Alignment is resolved into X while the page is built, so each case needs a new run and a new
    // lookup.
    l->Alignment = c.a;
    const TTextoPagina* t = qr.Prepare().Paginas[0].BuscarTexto("ABC");
    ASSERT_NE(t, nullptr);
    EXPECT_DOUBLE_EQ(t->X, c.x);
  }
}

TEST_F(InformeTest, TextShrinksThenIsCutMarkedInItsBoxAndAnEmptyBoxPrintsNothing) {
  datos.filas_ = Filas(1);
  auto* l = qr.Crear<TQRLabel>(det);
  l->Caption = "Un texto mucho mas ancho que su caja";
  // At 30 pixels wide the caption fits at no permitted size, which forces both steps: shrinking
  // first, then cutting.
  l->SetBounds(0, 50, 30, 16);
  auto* cero = qr.Crear<TQRLabel>(det);
  cero->Caption = "SIN ANCHO";
  cero->SetBounds(0, 70, 0, 16);
  auto* apagada = qr.Crear<TQRLabel>(det);
  apagada->Caption = "APAGADA";
  apagada->SetBounds(0, 90, 100, 16);
  apagada->Enabled = false;
  auto* encoge = qr.Crear<TQRLabel>(det);
  encoge->Caption = "Cabe a 6";
  // Wide enough for the short caption at some size between the legible floor and the report's 10
  // points, so shrinking alone is enough.
  encoge->SetBounds(200, 50, 50, 16);
  const TPagina& p = qr.Prepare().Paginas[0];
  // Too wide even at the legible floor: shrunk to it, then cut with a mark
  // inside its box.
  const TTextoPagina* t = nullptr;
  // Found by its beginning, because the text on the page is no longer the whole caption.
  for (const TTextoPagina* x : p.Textos())
    if (x->Texto.rfind("Un t", 0) == 0) t = x;
  ASSERT_NE(t, nullptr);  // the caption reaches the page as UTF-8
  EXPECT_DOUBLE_EQ(t->Caja.Width, 30);
  EXPECT_EQ(t->Fuente.Tamano, kPuntosLegibles);
  EXPECT_LT(t->Texto.size(), std::string("Un texto mucho mas ancho que su caja").size());
  // The mark is the ellipsis character, three bytes in UTF-8, hence the last three bytes of the
  // text.
  EXPECT_EQ(t->Texto.substr(t->Texto.size() - 3), "\xE2\x80\xA6");
  // The text is measured in the font it ended up with, not the one it started with; half a pixel
  // is allowed for rounding.
  EXPECT_LE(kMetrica.AnchoTexto(t->Fuente, t->Texto), t->Caja.Width + 0.5);
  // Fits once smaller: shrunk, whole.
  const TTextoPagina* e = p.BuscarTexto("Cabe a 6");
  ASSERT_NE(e, nullptr);
  EXPECT_LT(e->Fuente.Tamano, 10);
  EXPECT_GE(e->Fuente.Tamano, kPuntosLegibles);
  EXPECT_LE(kMetrica.AnchoTexto(e->Fuente, e->Texto), e->Caja.Width + 0.5);
  EXPECT_EQ(p.BuscarTexto("SIN ANCHO"), nullptr);
  EXPECT_EQ(p.BuscarTexto("APAGADA"), nullptr);
}

TEST_F(InformeTest, CaptionsAreWindows1252) {
  datos.filas_ = Filas(1);
  auto* l = qr.Crear<TQRLabel>(det);
  // The escapes are the single bytes for é and º in Windows-1252. The expected text below is
  // UTF-8, where each of them takes two bytes, so an unconverted caption would not be found.
  l->Caption = "Mi\xe9rcoles N\xba";
  l->SetBounds(0, 50, 300, 16);
  EXPECT_NE(qr.Prepare().Paginas[0].BuscarTexto("Miércoles Nº"), nullptr);
}

TEST_F(InformeTest, AMemoWrapsAtItsWidthAndStopsAtItsBottom) {
  datos.filas_ = Filas(1);
  auto* m = qr.Crear<TQRMemo>(det);
  const double linea = kMetrica.AltoTexto(qr.Font());
  // Room for "tres cuatro" but not for "uno dos tres".
  m->SetBounds(0, 30, kMetrica.AnchoTexto(qr.Font(), "tres cuatro") + 1, linea * 2);
  // A single entry that wraps into three lines: "uno dos", "tres cuatro" and "cinco seis". The
  // height of two lines leaves the third out.
  m->Lines = {"uno dos tres cuatro cinco seis"};
  const TPagina& p = qr.Prepare().Paginas[0];
  const TTextoPagina* a = p.BuscarTexto("uno dos");
  const TTextoPagina* b = p.BuscarTexto("tres cuatro");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Consecutive lines are exactly one text height apart, with no extra leading.
  EXPECT_DOUBLE_EQ(b->Y - a->Y, linea);
  EXPECT_EQ(p.BuscarTexto("cinco seis"), nullptr);  // a third line is below the memo
}

TEST_F(InformeTest, OpaqueLabelsFillTheirBoxFirstAndFramesDrawTheirSides) {
  datos.filas_ = Filas(1);
  auto* l = qr.Crear<TQRLabel>(det);
  l->Caption = "LUNES";
  l->SetBounds(10, 50, 80, 20);
  // Without this the label would print only its text, and Color would have no effect on the page.
  l->Transparent = false;
  l->Color = clSilver;
  l->Frame.DrawBottom = true;
  const TPagina& p = qr.Prepare().Paginas[0];
  auto rellenos = Elementos<TRellenoPagina>(p);
  ASSERT_EQ(rellenos.size(), 1u);
  EXPECT_EQ(rellenos[0]->Color, clSilver);
  // 40 for the page header plus the label's own 50 gives 90. The bottom side of the frame is then
  // at 90 + 20 = 110 and as long as the box is wide, 80.
  EXPECT_EQ(rellenos[0]->Caja, (TRectF{kMargen + 10, kMargen + 90, 80, 20}));
  auto lineas = Elementos<TLineaPagina>(p);
  ASSERT_EQ(lineas.size(), 1u);
  EXPECT_DOUBLE_EQ(lineas[0]->Y1, kMargen + 110);
  EXPECT_DOUBLE_EQ(lineas[0]->X2 - lineas[0]->X1, 80);
  // Fill, then text, then frame.
  std::size_t iRelleno = 0, iTexto = 0, iLinea = 0;
  // Elements are painted in the order they are listed, so comparing positions checks what covers
  // what. If LUNES were missing, iTexto would stay 0 and the first comparison below would fail.
  for (std::size_t i = 0; i < p.Elementos.size(); ++i) {
    if (std::holds_alternative<TRellenoPagina>(p.Elementos[i])) iRelleno = i;
    if (auto t = std::get_if<TTextoPagina>(&p.Elementos[i]); t && t->Texto == "LUNES") iTexto = i;
    if (std::holds_alternative<TLineaPagina>(p.Elementos[i])) iLinea = i;
  }
  EXPECT_LT(iRelleno, iTexto);
  EXPECT_LT(iTexto, iLinea);
}

TEST_F(InformeTest, ShapesCarryTheirPenAndEveryBrushStyle) {
  datos.filas_ = Filas(1);
  for (int e = 0; e < 8; ++e) {
    auto* s = qr.Crear<TQRShape>(det);
    s->SetBounds(10 * e, 30, 10, 10);
    // The red channel carries the index, so a rectangle printed out of order or with another
    // shape's brush is noticed.
    s->Brush = {RGB(e, 0, 0), plat::EstiloBrocha(e)};
    s->Pen = {clMaroon, 1, TPenStyle::psDot};
  }
  auto* nada = qr.Crear<TQRShape>(det);  // neither pen nor brush: nothing to draw
  nada->Pen.Style = TPenStyle::psClear;
  nada->Brush.Style = TBrushStyle::bsClear;
  auto* linea = qr.Crear<TQRShape>(det);
  linea->Shape = TQRShapeType::qrsHorLine;
  linea->SetBounds(0, 60, 100, 10);
  const TPagina& p = qr.Prepare().Paginas[0];
  auto rects = Elementos<TRectanguloPagina>(p);
  // Only the shapes from the loop count: nada draws nothing and linea reaches the page as a line.
  // The one with the clear brush, e = 1, is still there because its dotted pen draws.
  ASSERT_EQ(rects.size(), 8u);
  for (int e = 0; e < 8; ++e) {
    EXPECT_EQ(rects[e]->Brush.Style, plat::EstiloBrocha(e));
    EXPECT_EQ(rects[e]->Brush.Color, RGB(e, 0, 0));
    EXPECT_EQ(rects[e]->Pen, (TPen{clMaroon, 1, TPenStyle::psDot}));
    EXPECT_DOUBLE_EQ(rects[e]->Caja.Left, kMargen + 10 * e);
  }
  auto lineas = Elementos<TLineaPagina>(p);
  ASSERT_EQ(lineas.size(), 1u);
  EXPECT_DOUBLE_EQ(lineas[0]->Y1, kMargen + 40 + 65);  // through the middle of the box
}

TEST_F(InformeTest, BringToFrontAndSendToBackSetThePaintingOrder) {
  datos.filas_ = Filas(1);
  auto* fondo = qr.Crear<TQRShape>(det);
  fondo->SetBounds(0, 0, 50, 50);
  auto* a = qr.Crear<TQRLabel>(det);
  a->Caption = "A";
  a->SetBounds(0, 0, 50, 20);
  auto* b = qr.Crear<TQRLabel>(det);
  b->Caption = "B";
  b->SetBounds(0, 0, 50, 20);
  // Starting from fondo, A, B, this gives fondo, B, A. Raising fondo makes it B, A, fondo, and
  // sending it back restores fondo, B, A, so the last call decides.
  a->BringToFront();
  fondo->BringToFront();
  fondo->SendToBack();
  const TPagina& p = qr.Prepare().Paginas[0];
  std::vector<std::string> orden;
  for (const auto& e : p.Elementos) {
    if (std::holds_alternative<TRectanguloPagina>(e)) orden.push_back("rect");
    // The fixture's own texts are skipped; only the three overlapping objects matter here.
    if (auto t = std::get_if<TTextoPagina>(&e); t && (t->Texto == "A" || t->Texto == "B"))
      orden.push_back(t->Texto);
  }
  EXPECT_EQ(orden, (std::vector<std::string>{"rect", "B", "A"}));
}

TEST_F(InformeTest, ObjectsFollowTheReportFontUntilTheyGetTheirOwn) {
  datos.filas_ = Filas(1);
  auto* propia = qr.Crear<TQRLabel>(det);
  propia->Caption = "PROPIA";
  propia->SetBounds(0, 50, 200, 20);
  propia->SetFontColor(clRed);  // detaches from the report font as it was
  // Set after propia was detached. R1 follows the new font entirely, while PROPIA keeps the former
  // 10 points and plain style and differs from them only in its colour.
  qr.SetFont({"Arial", 8, plat::fsBold, clNavy});
  const TPagina& p = qr.Prepare().Paginas[0];
  EXPECT_EQ(p.BuscarTexto("R1")->Fuente, (TFuente{"Arial", 8, plat::fsBold, clNavy}));
  EXPECT_EQ(p.BuscarTexto("PROPIA")->Fuente, (TFuente{"Arial", 10, 0, clRed}));
}

TEST_F(InformeTest, SetParentMovesAnObjectToAnotherBandAndLiberarRemovesIt) {
  datos.filas_ = Filas(1);
  auto* l = qr.Crear<TQRLabel>(det);
  l->Caption = "MOVIDA";
  l->SetBounds(0, 0, 100, 20);
  // The bounds stay at 0, 0 but now count from the header band, so the text moves up to the top
  // margin.
  l->SetParent(cab);
  ASSERT_EQ(l->Parent(), cab);
  // What remains in each band is the object SetUp put there: the NOMBRE text here, and the
  // CABECERA label in cab after Liberar.
  EXPECT_EQ(det->Controls().size(), 1u);
  EXPECT_DOUBLE_EQ(qr.Prepare().Paginas[0].BuscarTexto("MOVIDA")->Y, kMargen);
  qr.Liberar(l);
  EXPECT_EQ(cab->Controls().size(), 1u);
  EXPECT_EQ(qr.Prepare().Paginas[0].BuscarTexto("MOVIDA"), nullptr);
}

TEST_F(InformeTest, SystemDataAndExpressionsAreComputedWhenTheyPrint) {
  datos.filas_ = Filas(2);
  auto* n = qr.Crear<TQRSysData>(det);
  n->Data = TQRSysDataType::qrsDetailNo;
  n->Text = "N\xba ";
  n->SetBounds(300, 0, 100, 20);
  auto* e = qr.Crear<TQRExpr>(det);
  // Called while the band prints, when datos stands on the row being printed; that is how the
  // second detail gives "R2 - X".
  e->Expression = [&] { return datos.Campo("NOMBRE") + " - X"; };
  e->SetBounds(400, 0, 100, 20);
  auto* f = qr.Crear<TQRSysData>(cab);
  f->Data = TQRSysDataType::qrsDate;
  f->SetBounds(300, 0, 200, 20);
  auto pags = Paginas();
  ASSERT_EQ(pags.size(), 1u);
  const auto& t = pags[0];
  EXPECT_NE(std::find(t.begin(), t.end(), "Nº 1"), t.end());
  EXPECT_NE(std::find(t.begin(), t.end(), "Nº 2"), t.end());
  EXPECT_NE(std::find(t.begin(), t.end(), "R2 - X"), t.end());
  // The date changes from day to day, so only its length and the first separator are checked.
  const std::string fecha = f->Valor();
  ASSERT_EQ(fecha.size(), 10u);  // dd/mm/yyyy
  EXPECT_EQ(fecha[2], '/');
}

TEST(ImagenInforme, PicturesLoadByContentAndBadFilesAreRefused) {
  TempDir dir;
  {
    // The space ends the last hex escape; the d after it is a hex digit and would otherwise be
    // read as part of it. The streams are temporaries, closed at the end of each statement, so the
    // files are complete before they are loaded.
    std::ofstream(dir / "logo1.jpg", std::ios::binary) << "\xFF\xD8\xFF\xE0 datos";
    std::ofstream(dir / "falso.jpg", std::ios::binary) << "no es una imagen";
  }
  TQRPicture p;
  p.LoadFromFile(dir / "logo1.jpg");
  ASSERT_FALSE(p.Empty());
  EXPECT_EQ(p.Imagen->Formato, "JPG");
  TQRPicture q;
  // The name ends in .jpg like the good one, but the content decides. A missing file throws the
  // same exception, and after both failures q is still empty.
  EXPECT_THROW(q.LoadFromFile(dir / "falso.jpg"), EInvalidGraphic);
  EXPECT_THROW(q.LoadFromFile(dir / "no-existe.bmp"), EInvalidGraphic);
  EXPECT_TRUE(q.Empty());

  TQuickRep qr;
  auto* b = qr.CrearBanda(TQRBandType::rbTitle);
  auto* img = qr.Crear<TQRImage>(b);
  img->SetBounds(5, 5, 65, 72);
  img->Stretch = true;
  img->Picture = p;
  auto* vacia = qr.Crear<TQRImage>(b);  // an empty picture prints nothing
  vacia->SetBounds(100, 5, 65, 72);
  // With no data set and no page header, the title band alone makes the page and starts at the top
  // margin, so the picture's box is at margin + 5 both ways.
  auto imgs = Elementos<TImagenPagina>(qr.Prepare().Paginas.at(0));
  ASSERT_EQ(imgs.size(), 1u);
  EXPECT_EQ(imgs[0]->Caja, (TRectF{kMargen + 5, kMargen + 5, 65, 72}));
  EXPECT_TRUE(imgs[0]->Stretch);
}

// ---- the band runner -----------------------------------------------------------

TEST_F(InformeTest, BandsPrintHeaderTitleDetailsSubDetailsSummaryFooter) {
  datos.filas_ = Filas(2);
  auto texto = [&](TQRBand* b, const char* t) {
    auto* l = qr.Crear<TQRLabel>(b);
    l->Caption = t;
    l->SetBounds(0, 0, 200, 20);
  };
  auto* titulo = qr.CrearBanda(TQRBandType::rbTitle);
  titulo->Height = 20;
  texto(titulo, "TITULO");
  auto* sub = qr.CrearSubDetail();
  sub->Height = 20;
  int lineas = 0;
  // Asked before each line. For one row: 0 < 2 prints L0, 1 < 2 prints L1, then 2 < 2 ends the
  // sub-detail.
  sub->OnNeedData = [&](TQRSubDetail*, bool& mas) { mas = lineas < 2; };
  auto* ls = qr.Crear<TQRExpr>(sub);
  // Evaluated before AfterPrint adds one to lineas, so the lines are numbered from 0.
  ls->Expression = [&] { return datos.Campo("NOMBRE") + ".L" + std::to_string(lineas); };
  ls->SetBounds(0, 0, 200, 20);
  sub->AfterPrint = [&](TQRBand*, bool) { ++lineas; };
  // Runs once the master band is printed and before its sub-detail is asked for data. Without the
  // reset, R2 would find lineas at 2 and print no lines.
  det->AfterPrint = [&](TQRBand*, bool) { lineas = 0; };
  // The footer is made before the header, and the title after the detail, on purpose: the place in
  // the report comes from the kind of band, not from the order of creation.
  texto(qr.CrearPie(sub), "PIE-SUB");
  texto(qr.CrearCabecera(sub), "CAB-SUB");
  auto* resumen = qr.CrearBanda(TQRBandType::rbSummary);
  texto(resumen, "RESUMEN");
  auto pags = Paginas();
  ASSERT_EQ(pags.size(), 1u);
  EXPECT_EQ(pags[0], (std::vector<std::string>{"CABECERA", "TITULO", "R1", "CAB-SUB", "R1.L0",
                                               "R1.L1", "PIE-SUB", "R2", "CAB-SUB", "R2.L0",
                                               "R2.L1", "PIE-SUB", "RESUMEN", "P.: 1"}));
  // Every band below the previous one.
  double y = -1;
  for (const TTextoPagina* t : qr.QRPrinter().Paginas[0].Textos()) {
    // Strictly greater works because no band here holds more than one text.
    EXPECT_GT(t->Y, y) << t->Texto;
    y = t->Y;
  }
}

TEST_F(InformeTest, BeforePrintCanVetoABandAndTheRecordStillCounts) {
  datos.filas_ = Filas(4);
  // RecordNumber starts at 1 and counts vetoed rows too. Of four rows the second and fourth print,
  // and the detail number beside them reads 2 and 4, not 1 and 2.
  det->BeforePrint = [&](TQRBand*, bool& imprimir) { imprimir = qr.RecordNumber() % 2 == 0; };
  auto* n = qr.Crear<TQRSysData>(det);
  n->Data = TQRSysDataType::qrsDetailNo;
  n->SetBounds(300, 0, 50, 20);
  auto pags = Paginas();
  ASSERT_EQ(pags.size(), 1u);
  EXPECT_EQ(pags[0], (std::vector<std::string>{"CABECERA", "R2", "2", "R4", "4", "P.: 1"}));
  // The printed bands close up: the second printed detail is right below the first.
  EXPECT_DOUBLE_EQ(qr.QRPrinter().Paginas[0].BuscarTexto("R4")->Y, kMargen + 40 + 100 + 5);
}

TEST_F(InformeTest, ASubDetailAfterAVetoedDetailPrintsNoEmptyFrame) {
  datos.filas_ = Filas(2);
  det->BeforePrint = [&](TQRBand*, bool& imprimir) { imprimir = qr.RecordNumber() == 2; };
  auto* sub = qr.CrearSubDetail();
  // No lines at all, so only the sub-detail's footer could print. It appears after R2 but not for
  // the vetoed R1.
  sub->OnNeedData = [](TQRSubDetail*, bool& mas) { mas = false; };
  auto* l = qr.Crear<TQRLabel>(qr.CrearPie(sub));
  l->Caption = "PIE";
  l->SetBounds(0, 0, 100, 20);
  auto pags = Paginas();
  ASSERT_EQ(pags.size(), 1u);
  EXPECT_EQ(pags[0], (std::vector<std::string>{"CABECERA", "R2", "PIE", "P.: 1"}));
  // By default a sub-detail without lines still prints its footer; with this off, the footer goes
  // too.
  sub->PrintIfEmpty = false;
  EXPECT_EQ(Paginas()[0], (std::vector<std::string>{"CABECERA", "R2", "P.: 1"}));
}

TEST_F(InformeTest, ASubDetailRunsOverItsOwnDataSetForEveryMasterRow) {
  datos.filas_ = Filas(2);
  TListaDatos hijos({{{"X", "a"}}, {{"X", "b"}}});
  auto* sub = qr.CrearSubDetail();
  sub->DataSet = &hijos;
  sub->Height = 20;
  auto* t = qr.Crear<TQRDBText>(sub);
  t->DataSet = &hijos;
  t->DataField = "X";
  t->SetBounds(0, 0, 50, 20);
  // After R1 the child set stands at its end. Seeing a and b again under R2 shows that it is
  // rewound for each master row.
  EXPECT_EQ(Paginas()[0],
            (std::vector<std::string>{"CABECERA", "R1", "a", "b", "R2", "a", "b", "P.: 1"}));
}

TEST_F(InformeTest, BandsThatDoNotFitGoToTheNextPageWithHeaderAndFooter) {
  // Of the 1122.5 pixels of the page, the margins, header and footer leave about 976.9. Nine bands
  // take 900 and a tenth would need 1000, so 20 rows split into 9, 9 and 2.
  datos.filas_ = Filas(20);  // 9 detail bands of 100 fit between header and footer
  auto pags = Paginas();
  ASSERT_EQ(pags.size(), 3u);
  // The header, nine rows and the footer.
  EXPECT_EQ(pags[0].size(), 11u);
  EXPECT_EQ(pags[0].front(), "CABECERA");
  EXPECT_EQ(pags[0][9], "R9");
  EXPECT_EQ(pags[0].back(), "P.: 1");
  EXPECT_EQ(pags[1][1], "R10");
  EXPECT_EQ(pags[1].back(), "P.: 2");
  EXPECT_EQ(pags[2], (std::vector<std::string>{"CABECERA", "R19", "R20", "P.: 3"}));
  // No band runs into the footer.
  for (const TPagina& p : qr.QRPrinter().Paginas) {
    for (const TTextoPagina* t : p.Textos()) {
      // Only the detail rows begin with R; the header and footer texts are skipped.
      if (t->Texto[0] != 'R') continue;
      // The text sits 5 below the top of its band, so this is the band's bottom edge. For the
      // ninth band that is about 977.8, above the footer's top at 1054.7.
      EXPECT_LE(t->Caja.Top - 5 + 100, MmAPixeles(297) - kMargen - 30);
    }
  }
}

TEST_F(InformeTest, NewPageBeforeTheFirstBandLeavesNoEmptyFirstPage) {
  datos.filas_ = Filas(3);
  // Asks for a page before each of the three rows. On page 1 nothing but the header has printed
  // when R1 asks, so that request has no effect and the result is three pages, not four.
  det->BeforePrint = [&](TQRBand*, bool&) { qr.NewPage(); };
  auto pags = Paginas();
  ASSERT_EQ(pags.size(), 3u);
  EXPECT_EQ(pags[0], (std::vector<std::string>{"CABECERA", "R1", "P.: 1"}));
  EXPECT_EQ(pags[2], (std::vector<std::string>{"CABECERA", "R3", "P.: 3"}));
}

TEST_F(InformeTest, NewPageAskedWhileTheFirstRowsAreVetoedStillStartsOnPageOne) {
  datos.filas_ = Filas(4);
  det->BeforePrint = [&](TQRBand*, bool& imprimir) {
    // R1 and R2 are vetoed, so page 1 still holds only its header when R3 asks for a page, and R3
    // stays there. R4 then goes to page 2.
    imprimir = qr.RecordNumber() >= 3;
    if (imprimir) qr.NewPage();
  };
  auto pags = Paginas();
  ASSERT_EQ(pags.size(), 2u);
  EXPECT_EQ(pags[0][1], "R3");
  EXPECT_EQ(pags[1][1], "R4");
}

TEST_F(InformeTest, NewPageAfterTheLastBandAddsNoPage) {
  datos.filas_ = Filas(2);
  // The request made after R1 puts R2 on a second page. The one made after R2 finds nothing left
  // to print and is dropped.
  det->AfterPrint = [&](TQRBand*, bool) { qr.NewPage(); };
  EXPECT_EQ(Paginas().size(), 2u);
}

TEST_F(InformeTest, ForceNewPageOnABandBreaksBeforeIt) {
  datos.filas_ = Filas(3);
  // Three rows give three pages: the break before the first one would only leave an empty page, so
  // it is not made.
  det->ForceNewPage = true;
  EXPECT_EQ(Paginas().size(), 3u);
}

TEST_F(InformeTest, ABandTallerThanThePagePrintsOnceOnAPageOfItsOwn) {
  datos.filas_ = Filas(3);
  // The height is changed in BeforePrint, and the check for room uses the new value. 5000 pixels
  // exceed the 976.9 of an empty page, so R2 moves once to a fresh page and prints there all the
  // same; R3 then needs another.
  det->BeforePrint = [&](TQRBand* b, bool&) { b->Height = qr.RecordNumber() == 2 ? 5000 : 100; };
  auto pags = Paginas();
  ASSERT_EQ(pags.size(), 3u);
  EXPECT_EQ(pags[0][1], "R1");
  EXPECT_EQ(pags[1][1], "R2");
  EXPECT_EQ(pags[2][1], "R3");
}

// A band with nothing to show (a spacer after each row) that no longer
// fits the page is left out rather than put alone on a blank page; one
// that shows something still goes on.
TEST_F(InformeTest, AnEmptyBandThatDoesNotFitMakesNoBlankPage) {
  datos.filas_ = Filas(2);
  det->Height = 900;  // a page holds one row and the spacer does not fit after it
  auto* sub = qr.CrearSubDetail();
  bool una = false;
  // Flips on each question: true, then false, so every row gets exactly one spacer. It ends on
  // false, ready for the next row and for the second run.
  sub->OnNeedData = [&](TQRSubDetail*, bool& mas) { mas = una = !una; };
  sub->Height = 100;
  auto pags = Paginas();
  ASSERT_EQ(pags.size(), 2u);
  EXPECT_EQ(pags[0], (std::vector<std::string>{"CABECERA", "R1", "P.: 1"}));
  EXPECT_EQ(pags[1], (std::vector<std::string>{"CABECERA", "R2", "P.: 2"}));
  auto* l = qr.Crear<TQRLabel>(sub);
  l->Caption = "NOTA";
  l->SetBounds(0, 0, 100, 20);
  pags = Paginas();
  // Now the spacer shows something: after R1 only 76.9 pixels remain for its 100, so NOTA takes
  // page 2. That leaves 876.9, too little for the 900 of R2, and the same happens again on pages 3
  // and 4.
  ASSERT_EQ(pags.size(), 4u);
  EXPECT_EQ(pags[1], (std::vector<std::string>{"CABECERA", "NOTA", "P.: 2"}));
}

// The note a run leaves for its preview is set after its bands, so it can
// tell what they did, and is kept with the pages.
TEST_F(InformeTest, TheRunLeavesItsNoteWithThePages) {
  datos.filas_ = Filas(3);
  int impresas = 0;
  det->AfterPrint = [&](TQRBand*, bool) { ++impresas; };
  // The escape is the middle dot in Windows-1252; the document holds the note in UTF-8.
  qr.AfterPrint = [&](TQuickRep* q) { q->Aviso = "Filas: " + std::to_string(impresas) + " \xB7"; };
  EXPECT_EQ(qr.Prepare().Aviso, "Filas: 3 ·");
  // Without the handler the note of the previous run must not linger.
  qr.AfterPrint = nullptr;
  EXPECT_EQ(qr.Prepare().Aviso, "");
}

TEST_F(InformeTest, FirstPageHeaderAndLastPageFooterOptions) {
  // Two pages in all four cases: even with neither header nor footer, only ten bands of 100 fit in
  // the 1046.9 pixels between the margins.
  datos.filas_ = Filas(12);
  const struct {
    bool primera, ultima;
    bool cabeceraEnPrimera, pieEnUltima;
  } casos[] = {{true, true, true, true},
               {false, true, false, true},
               {true, false, true, false},
               {false, false, false, false}};
  for (const auto& c : casos) {
    qr.Options.FirstPageHeader = c.primera;
    qr.Options.LastPageFooter = c.ultima;
    auto pags = Paginas();
    ASSERT_EQ(pags.size(), 2u);
    EXPECT_EQ(pags[0].front() == "CABECERA", c.cabeceraEnPrimera);
    EXPECT_EQ(pags[1].front(), "CABECERA");  // later pages always have it
    EXPECT_EQ(pags[0].back(), "P.: 1");      // earlier pages always have the footer
    // Without the footer, the last text on the page is a detail row.
    EXPECT_EQ(pags[1].back() == "P.: 2", c.pieEnUltima);
  }
}

TEST_F(InformeTest, DetailsFlowDownColumnsThenToTheNextPage) {
  qr.Page.Columns = 2;
  qr.Page.ColumnSpace = 5;
  datos.filas_ = Filas(20);
  // About 349.6 pixels: 190 mm of printable width less the 5 mm gap, halved. Detail bands take
  // this width, while the page header keeps the full 190 mm.
  const double anchoColumna = (MmAPixeles(190) - MmAPixeles(5)) / 2;
  EXPECT_DOUBLE_EQ(qr.ColumnWidthPx(), anchoColumna);
  EXPECT_DOUBLE_EQ(det->Width(), anchoColumna);
  EXPECT_DOUBLE_EQ(cab->Width(), MmAPixeles(190));
  auto pags = Paginas();
  ASSERT_EQ(pags.size(), 2u);
  const TPagina& p = qr.QRPrinter().Paginas[0];
  const TTextoPagina* r9 = p.BuscarTexto("R9");
  const TTextoPagina* r10 = p.BuscarTexto("R10");
  ASSERT_NE(r9, nullptr);
  ASSERT_NE(r10, nullptr);
  // One column and one gap further right: 37.8 + 349.6 + 18.9 + 10, about 416.3. Nine rows fill a
  // column, so R10 opens the second one and R19 the next page.
  EXPECT_DOUBLE_EQ(r10->X, kMargen + anchoColumna + MmAPixeles(5) + 10);
  EXPECT_DOUBLE_EQ(r10->Y, kMargen + 40 + 5);  // the second column starts under the header
  EXPECT_NE(qr.QRPrinter().Paginas[1].BuscarTexto("R19"), nullptr);
}

TEST_F(InformeTest, NewColumnMovesToTheNextColumnAndFromTheLastToANewPage) {
  qr.Page.Columns = 3;
  datos.filas_ = Filas(4);
  // Asked before each row. R1 stays in the first column because it is still empty; R2 and R3 take
  // the other two, and R4 needs a new page.
  det->BeforePrint = [&](TQRBand*, bool&) { qr.NewColumn(); };
  auto pags = Paginas();
  ASSERT_EQ(pags.size(), 2u);
  const TPagina& p = qr.QRPrinter().Paginas[0];
  EXPECT_DOUBLE_EQ(p.BuscarTexto("R1")->X, kMargen + 10);
  // ColumnSpace is not set here, so the columns touch and the third starts exactly two widths in.
  EXPECT_DOUBLE_EQ(p.BuscarTexto("R3")->X, kMargen + 2 * qr.ColumnWidthPx() + 10);
  EXPECT_DOUBLE_EQ(qr.QRPrinter().Paginas[1].BuscarTexto("R4")->X, kMargen + 10);
}

TEST_F(InformeTest, NeedDataDrivesTheDetailWithoutADataSet) {
  // The fixture's NOMBRE text still reads datos, which has no rows, so it adds nothing to the
  // page.
  qr.DataSet = nullptr;
  int fila = 0;
  // Raises fila before the band prints, so the expression sees 1, 2 and 3. The fourth question
  // answers false, and that one is not counted as a record.
  qr.OnNeedData = [&](TQuickRep*, bool& mas) { mas = ++fila <= 3; };
  auto* e = qr.Crear<TQRExpr>(det);
  e->Expression = [&] { return "Fila " + std::to_string(fila); };
  e->SetBounds(0, 0, 100, 20);
  EXPECT_EQ(Paginas()[0],
            (std::vector<std::string>{"CABECERA", "Fila 1", "Fila 2", "Fila 3", "P.: 1"}));
  EXPECT_EQ(qr.RecordNumber(), 3);
}

TEST_F(InformeTest, PrintIfEmptyDecidesWhetherAReportWithoutDetailsHasAPage) {
  // With no rows the page header and footer still make one page by default.
  datos.filas_ = {};
  EXPECT_EQ(Paginas(), (std::vector<std::vector<std::string>>{{"CABECERA", "P.: 1"}}));
  qr.PrintIfEmpty = false;
  EXPECT_TRUE(qr.Prepare().Paginas.empty());
  datos.filas_ = Filas(2);  // every row vetoed is as good as none
  det->BeforePrint = [](TQRBand*, bool& imprimir) { imprimir = false; };
  EXPECT_TRUE(qr.Prepare().Paginas.empty());
}

TEST_F(InformeTest, ReportBeforePrintCanCancelTheRunAndResetsState) {
  datos.filas_ = Filas(2);
  int ejecuciones = 0;
  qr.BeforePrint = [&](TQuickRep*, bool& imprimir) {
    ++ejecuciones;
    // Cancels the first run and lets the later ones through.
    imprimir = ejecuciones > 1;
  };
  EXPECT_TRUE(qr.Prepare().Paginas.empty());
  EXPECT_EQ(qr.Prepare().Paginas.size(), 1u);
  EXPECT_EQ(qr.RecordNumber(), 2);
  EXPECT_EQ(qr.Prepare().Paginas.size(), 1u);  // a second run starts afresh
  // Two rows again, not four: the record count restarts with the run.
  EXPECT_EQ(qr.RecordNumber(), 2);
  EXPECT_FALSE(qr.Running());
}

TEST_F(InformeTest, StartPageRunsBeforeTheHeaderOfEveryPage) {
  datos.filas_ = Filas(12);
  std::vector<int> paginas;
  qr.OnStartPage = [&](TQuickRep* r) { paginas.push_back(r->PageNumber()); };
  auto* l = qr.Crear<TQRExpr>(cab);
  // The page is added to the list before its header prints, so page 2 reads "Parte 2"; a later
  // call would leave it at "Parte 1".
  l->Expression = [&] { return "Parte " + std::to_string(paginas.size()); };
  l->SetBounds(300, 0, 100, 20);
  auto pags = Paginas();
  EXPECT_EQ(paginas, (std::vector<int>{1, 2}));
  EXPECT_EQ(pags[1][1], "Parte 2");
}

TEST(PapelInforme, PaperSizesOrientationAndCustomPaper) {
  const struct {
    TQRPaperSize tam;
    TPrinterOrientation o;
    double ancho, alto;
  } casos[] = {
      {TQRPaperSize::qrpA4, TPrinterOrientation::poPortrait, 210, 297},
      {TQRPaperSize::qrpA4, TPrinterOrientation::poLandscape, 297, 210},
      {TQRPaperSize::qrpA3, TPrinterOrientation::poPortrait, 297, 420},
      {TQRPaperSize::qrpA3, TPrinterOrientation::poLandscape, 420, 297},
      {TQRPaperSize::qrpCustom, TPrinterOrientation::poPortrait, 279, 216},
      {TQRPaperSize::qrpCustom, TPrinterOrientation::poLandscape, 216, 279},
  };
  for (const auto& c : casos) {
    // A new report for each case, so no page setting carries over.
    TQuickRep qr;
    qr.Page.PaperSize = c.tam;
    // Width and length matter only for custom paper; the A4 and A3 cases ignore them. Landscape
    // swaps the two, so 279 by 216 becomes 216 by 279 even though it was already wider than tall.
    qr.Page.Width = 279;
    qr.Page.Length = 216;
    qr.Page.Orientation = c.o;
    qr.Page.LeftMargin = 15;
    qr.Page.RightMargin = 5;
    qr.CrearBanda(TQRBandType::rbTitle);
    const TDocumento& d = qr.Prepare();
    EXPECT_DOUBLE_EQ(d.AnchoMm, c.ancho);
    EXPECT_DOUBLE_EQ(d.AltoMm, c.alto);
    ASSERT_EQ(d.Paginas.size(), 1u);
    EXPECT_DOUBLE_EQ(d.Paginas[0].Ancho, MmAPixeles(c.ancho));
    EXPECT_DOUBLE_EQ(d.Paginas[0].Alto, MmAPixeles(c.alto));
    // The 20 mm are the left and right margins, 15 + 5. They differ from each other and from the
    // default 10.
    EXPECT_DOUBLE_EQ(qr.PrintableWidthPx(), MmAPixeles(c.ancho - 20));
  }
}

TEST(MotorInforme, TheHeadlessEngineKeepsTheDocumentAndReportsNothingWritten) {
  TQuickRep qr;
  qr.ReportTitle = "Horarios";
  auto* t = qr.CrearBanda(TQRBandType::rbTitle);
  auto* l = qr.Crear<TQRLabel>(t);
  l->Caption = "HOLA";
  l->SetBounds(0, 0, 100, 20);
  bool cerrada = false;
  qr.AfterPreview = [&](TQuickRep*) { cerrada = true; };
  TMotorSinPantalla motor;
  // The engine is installed by address, so it is taken out again at the end of the test, before
  // motor goes out of scope.
  InstalarMotorInformes(&motor);
  qr.Preview();
  // AfterPreview runs even though this engine opens no window.
  EXPECT_TRUE(cerrada);
  EXPECT_EQ(motor.Vistas, 1);
  ASSERT_EQ(motor.Ultimo.Paginas.size(), 1u);
  EXPECT_EQ(motor.Ultimo.Titulo, "Horarios");
  // Returns false because no file is written, yet the engine remembers the name it was asked for.
  EXPECT_FALSE(qr.ExportToFilter({"/tmp/x.pdf"}));
  EXPECT_EQ(motor.UltimoArchivo, "/tmp/x.pdf");
  EXPECT_FALSE(qr.Print());
  EXPECT_EQ(motor.Impresiones, 1);
  InstalarMotorInformes(nullptr);
  // Passing null does not leave the program without an engine: motorInformes still returns one,
  // just not this one.
  EXPECT_NE(&motorInformes(), &motor);
}

TEST(MotorInforme, ExportUsesThePreparedRunWithoutRunningAgain) {
  TQuickRep qr;
  int ejecuciones = 0;
  qr.BeforePrint = [&](TQuickRep*, bool&) { ++ejecuciones; };
  qr.CrearBanda(TQRBandType::rbTitle);
  qr.Prepare();
  qr.ExportToFilter({"/tmp/a.pdf"});
  // Counted by Prepare; the export took the pages already made.
  EXPECT_EQ(ejecuciones, 1);
  TQuickRep otro;
  otro.BeforePrint = [&](TQuickRep*, bool&) { ++ejecuciones; };
  otro.ExportToFilter({"/tmp/b.pdf"});  // not prepared yet: prepared now
  EXPECT_EQ(ejecuciones, 2);
}

TEST(DatosTablaInforme, ADbaseTableDrivesTheDetailInItsIndexOrder) {
  using namespace plat::dbase;
  TempDir dir;
  TTable t;
  t.DatabaseName = dir.ruta().string();
  t.TableName = "prof";
  // The fields and the index are described before CreateTable, which builds the table from them.
  t.FieldDefs = {{"ABREV", TFieldType::ftString, 10}, {"NOMBRE", TFieldType::ftString, 40}};
  t.IndexDefs = {{"ABREV", "ABREV"}};
  t.CreateTable();
  t.Open();
  // The rows go in out of order, so the sorted result can only come from the index. The literal is
  // split after the escape because the a that follows is a hex digit and would be read as part of
  // it.
  for (auto [a, n] : {std::pair{"ZZ", "Zoe"}, {"AA", "Ana"}, {"MM", "Mar\xed" "a"}}) {
    ASSERT_TRUE(t.Append());
    t.FieldByName("ABREV").SetAsString(a);
    t.FieldByName("NOMBRE").SetAsString(n);
    ASSERT_TRUE(t.Post());
  }
  // Chosen once the rows are in. The abbreviations AA, MM, ZZ then give Ana, María, Zoe.
  t.SetIndexName("ABREV");
  TDatosTabla datos(t);
  TQuickRep qr;
  qr.UsarMetrica(&kMetrica);
  qr.DataSet = &datos;
  auto* det = qr.CrearBanda(TQRBandType::rbDetail);
  auto* campo = qr.Crear<TQRDBText>(det);
  campo->DataSet = &datos;
  campo->DataField = "NOMBRE";
  campo->SetBounds(0, 0, 200, 20);
  auto* falta = qr.Crear<TQRDBText>(det);  // a field the table lacks prints nothing
  falta->DataSet = &datos;
  falta->DataField = "NO_HAY";
  falta->SetBounds(200, 0, 200, 20);
  EXPECT_EQ(Textos(qr.Prepare().Paginas.at(0)),
            (std::vector<std::string>{"Ana", "María", "Zoe"}));
  t.Close();
  // The data set reads the table itself rather than a copy of its rows, so closing the table
  // leaves it at its end.
  EXPECT_TRUE(datos.Eof());
}

}  // namespace prueba_informe
