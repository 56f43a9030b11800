// What the single timetables and the overview share on their pages: the
// sheet and margins taken from the layout model, the logos of the program
// folder, the page elements the model places, the date, and the pen of the
// cell frames.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <regex>
#include <string>

#include "printing/Horarios.h"
#include "tests/printing/EscuelaImpresion.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_pagina_horarios {

using namespace escuela_impresion;
using namespace plat::informe;
namespace fs = std::filesystem;

namespace {

const std::string Jpeg("\xFF\xD8\xFF\xE0" "jfif", 8);
const std::string Bmp = std::string("BM") + std::string(40, '\0');

void Escribir(const fs::path& p, const std::string& datos) {
  std::ofstream(p, std::ios::binary) << datos;
}

// Either report, built from its kind's model, with what both hold.
struct Hoja {
  std::unique_ptr<TFormHorario> uno;
  std::unique_ptr<TFormHorarios> resumen;

  TQuickRep& QR() { return uno ? uno->QR : resumen->QR; }
  std::array<TQRImage*, 4>& Logos() { return uno ? uno->QRImages : resumen->QRImages; }
  const std::string& ErrorLogo() const { return uno ? uno->ErrorLogo : resumen->ErrorLogo; }
  TQRLabel* Fecha() { return uno ? uno->LabFecha : resumen->LabFecha; }
  TQRLabel* Titulo() { return uno ? uno->LabTitulo : resumen->LabTitulo; }
  TQRLabel* Morbelan() { return uno ? uno->LabMorbelan : resumen->LabMorbelan; }
  TQRSysData* Pagina() { return uno ? uno->QRSysData1 : resumen->QRSysData1; }
  // The right edge the header texts run to.
  double Borde() { return uno ? uno->AnchoColumna : resumen->HeaderBand->Width(); }
};

class PaginaHorarios : public EscuelaImpresion, public ::testing::WithParamInterface<bool> {
 protected:
  bool Resumen() const { return GetParam(); }
  int Tipo() const { return Resumen() ? HORARIO_PROFES : HORARIO_PROF; }
  TModeloCelda& Modelo() { return *ModeloEnUso(Tipo()); }
  void TearDown() override {
    ModeloHorarios = nullptr;
    EscuelaImpresion::TearDown();
  }
  // The report created; with `construir` its page built too.
  Hoja Crear(bool construir) {
    Hoja h;
    TMarcoImpresion marco;
    marco.TipoHorario = marco.Pestana = Tipo();
    if (Resumen()) {
      ModeloHorarios = &Modelo();
      h.resumen = std::make_unique<TFormHorarios>(dir_.ruta().string());
      if (construir) {
        h.resumen->PrepararTipo(Tipo(), FilasPorDefecto(Tipo()), marco);
        h.resumen->ConstruirPaginaHorarios(Modelo());
      }
    } else {
      ModeloImpresion = &Modelo();
      h.uno = std::make_unique<TFormHorario>(dir_.ruta().string());
      if (construir) {
        h.uno->PrepararTipo(Tipo(), marco, dm_->TablaProf.IndexName());
        h.uno->Tabla.Open();
        h.uno->ConstruirPaginaHorario(Modelo());
      }
    }
    return h;
  }
  // The frame of the first cell of the grid.
  TQRShape* PrimeraCelda(Hoja& h) {
    if (h.uno) return h.uno->MarcoCelda(0, 0, 0);
    return h.resumen->MarcoCelda(0, 0, h.resumen->Eje.PrimeraPos);
  }
};

std::string NombreInforme(const ::testing::TestParamInfo<bool>& i) {
  return i.param ? "Resumen" : "Horario";
}

struct CasoPapel {
  const char* nombre;
  float ancho, alto;
  float sup, izq, inf, der;
  int32_t columnas;
  double anchoEsperado, altoEsperado;
  double supEsperado, izqEsperado, infEsperado, derEsperado;
  int columnasHorario;  // the overview always prints one column
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

const CasoPapel kCasosPapel[] = {
    {"TheModelsSheet", 250, 300, 5, 6, 7, 8, 2, 250, 300, 5, 6, 7, 8, 2},
    {"AZeroWidthIsA4", 0, 300, 5, 5, 5, 5, 1, 210, 297, 5, 5, 5, 5, 1},
    {"ANaNHeightIsA4", 250, kNaN, 5, 5, 5, 5, 1, 210, 297, 5, 5, 5, 5, 1},
    {"AnInfiniteWidthIsA4", kInf, 300, 5, 5, 5, 5, 1, 210, 297, 5, 5, 5, 5, 1},
    {"BadMarginsAreNone", 210, 297, -3, kNaN, kInf, 0, 1, 210, 297, 0, 0, 0, 0, 1},
    {"NoColumnsIsOne", 210, 297, 10, 10, 10, 10, 0, 210, 297, 10, 10, 10, 10, 1},
};

}  // namespace

TEST_P(PaginaHorarios, TheSheetAndMarginsComeFromTheModel) {
  for (const CasoPapel& c : kCasosPapel) {
    SCOPED_TRACE(c.nombre);
    TModeloCelda& m = Modelo();
    m.AnchoPapel = c.ancho;
    m.AltoPapel = c.alto;
    m.MargenSup = c.sup;
    m.MargenIzq = c.izq;
    m.MargenInf = c.inf;
    m.MargenDer = c.der;
    m.Columnas = c.columnas;
    Hoja h = Crear(false);
    const TQRPage& p = h.QR().Page;
    EXPECT_EQ(p.PaperSize, TQRPaperSize::qrpCustom);
    EXPECT_EQ(p.Orientation, TPrinterOrientation::poPortrait);
    // Sheet, then top, left, bottom and right margins, in millimetres.
    using Medidas = std::array<double, 6>;
    EXPECT_EQ((Medidas{p.Width, p.Length, p.TopMargin, p.LeftMargin, p.BottomMargin, p.RightMargin}),
              (Medidas{c.anchoEsperado, c.altoEsperado, c.supEsperado, c.izqEsperado, c.infEsperado,
                       c.derEsperado}));
    if (Resumen()) {
      EXPECT_EQ(p.Columns, 1);
    } else {
      EXPECT_EQ(p.Columns, c.columnasHorario);
      EXPECT_DOUBLE_EQ(p.ColumnSpace, c.columnasHorario > 1 ? 5.0 : 0.0);
    }
  }
}

TEST_P(PaginaHorarios, LogosJpgBeforeBmpAndADamagedOneStopsTheLoading) {
  {
    Hoja h = Crear(false);
    for (TQRImage* i : h.Logos()) EXPECT_TRUE(i->Picture.Empty());
    EXPECT_TRUE(h.ErrorLogo().empty());
  }
  Escribir(dir_ / "logo2.bmp", Bmp);
  Escribir(dir_ / "logo2.jpg", Jpeg);
  Escribir(dir_ / "LOGO3.BMP", Bmp);
  {
    Hoja h = Crear(false);
    EXPECT_TRUE(h.ErrorLogo().empty());
    EXPECT_TRUE(h.Logos()[0]->Picture.Empty());
    ASSERT_FALSE(h.Logos()[1]->Picture.Empty());
    EXPECT_EQ(h.Logos()[1]->Picture.Imagen->Formato, "JPG");
    ASSERT_FALSE(h.Logos()[2]->Picture.Empty());
    EXPECT_EQ(h.Logos()[2]->Picture.Imagen->Formato, "BMP");
    EXPECT_TRUE(h.Logos()[3]->Picture.Empty());
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(h.Logos()[i]->Name, "QRImage" + std::to_string(i + 1));
      EXPECT_TRUE(h.Logos()[i]->Stretch);
    }
  }
  // A logo that cannot be read is reported, and the later ones are not read.
  Escribir(dir_ / "logo1.jpg", "no es una imagen");
  Hoja h = Crear(false);
  EXPECT_FALSE(h.ErrorLogo().empty());
  EXPECT_TRUE(h.Logos()[0]->Picture.Empty());
  EXPECT_TRUE(h.Logos()[1]->Picture.Empty());
}

TEST_P(PaginaHorarios, ThePageElementsStandWhereTheModelPutsThem) {
  Escribir(dir_ / "logo1.jpg", Jpeg);
  TModeloCelda& m = Modelo();
  // The default model places "Log1" at (0, 0, 65, 75), "Fech" at
  // (360, 20, 500, 38) and "Pag" at (270, 20, 350, 38).
  Hoja h = Crear(true);
  TQRImage* logo = h.Logos()[0];
  EXPECT_TRUE(logo->Enabled);
  EXPECT_DOUBLE_EQ(logo->Left, 5);
  EXPECT_DOUBLE_EQ(logo->Top, 0);
  EXPECT_DOUBLE_EQ(logo->Width, 65);
  EXPECT_DOUBLE_EQ(logo->Height, 75);
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(h.Logos()[i]->Enabled) << i;
  TQRLabel* fecha = h.Fecha();
  EXPECT_TRUE(fecha->Enabled);
  EXPECT_DOUBLE_EQ(fecha->Left, 365);
  EXPECT_DOUBLE_EQ(fecha->Top, 20);
  EXPECT_DOUBLE_EQ(fecha->Height, std::max<double>(18, h.QR().TextHeight(fecha->Font())));
  EXPECT_DOUBLE_EQ(fecha->Width, h.Borde() - 365);
  EXPECT_TRUE(std::regex_match(fecha->Caption,
                               std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)")))
      << fecha->Caption;
  TQRSysData* pagina = h.Pagina();
  EXPECT_TRUE(pagina->Enabled);
  EXPECT_DOUBLE_EQ(pagina->Left, 275);
  // As built, the single timetable runs every text to the column's edge
  // (each timetable lays its header out again with its own names); the
  // overview lays its header out once, each text running to the next one of
  // its row, a space of the wider font of the two short of it (4 pixels at
  // least), the last to the edge.
  auto hueco = [&](const TQRPrintable* a, const TQRPrintable* b) {
    return std::max(4.0, std::ceil(std::max(h.QR().TextWidth(a->Font(), " "), h.QR().TextWidth(b->Font(), " "))));
  };
  EXPECT_DOUBLE_EQ(pagina->Width, Resumen() ? fecha->Left - hueco(pagina, fecha) - 275 : h.Borde() - 275);
  EXPECT_DOUBLE_EQ(h.Titulo()->Width, Resumen() ? pagina->Left - hueco(h.Titulo(), pagina) - 75 : h.Borde() - 75);

  // Without their codes the page number and the date are left out; the
  // program's name stays.
  plat::CopiarCampo(m.CodigosPagina[3], ".");
  plat::CopiarCampo(m.CodigosPagina[11], ".");
  plat::CopiarCampo(m.CodigosPagina[0], ".");
  Hoja sin = Crear(true);
  EXPECT_FALSE(sin.Pagina()->Enabled);
  EXPECT_FALSE(sin.Fecha()->Enabled);
  EXPECT_TRUE(sin.Morbelan()->Enabled);
  EXPECT_TRUE(sin.Logos()[0]->Enabled);
}

TEST_P(PaginaHorarios, CellFramesDrawSolidDottedInADraftOrNotAtAll) {
  struct Caso {
    const char* nombre;
    uint8_t borrador, lineas;
    plat::TPenStyle pluma;
  } casos[] = {{"Solid", 0, 1, plat::psSolid},
               {"Draft", 1, 1, plat::psDot},
               {"NoLines", 0, 0, plat::psClear},
               {"DraftWithoutLines", 1, 0, plat::psClear}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Modelo().Borrador = c.borrador;
    Modelo().DibujarLineas = c.lineas;
    Hoja h = Crear(true);
    TQRShape* s = PrimeraCelda(h);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Shape, TQRShapeType::qrsRectangle);
    EXPECT_EQ(s->Pen.Style, c.pluma);
    EXPECT_EQ(s->Pen.Color, plat::clBlack);
    EXPECT_EQ(s->Brush.Color, plat::clWhite);
    EXPECT_EQ(s->Brush.Style, plat::bsSolid);
    EXPECT_FALSE(s->Enabled);
  }
}

INSTANTIATE_TEST_SUITE_P(Informes, PaginaHorarios, ::testing::Bool(), NombreInforme);

}  // namespace prueba_pagina_horarios
