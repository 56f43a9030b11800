// The report engine's painters and preview, offscreen: PDFs checked with
// poppler's pdfinfo and pdftotext, printer output, preview pictures, and the
// preview window driven from a test.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPrinter>
#include <QTest>

#include <array>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/files/Archivos.h"
#include "platform/informe/QuickRep.h"
#include "platform/qt/Informes.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "tests/Esperas.h"
#include "tests/Pdf.h"
#include "tests/TempDir.h"
#include "tests/platform/informe/ListaDatos.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_informe_qt {

using namespace plat::informe;
using plat::TMetricaQt;

namespace {

class EntornoQt : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char nombre[] = "test_platform_informe_qt";
    static char* argv[] = {nombre, nullptr};
    app_ = new QApplication(argc, argv);
  }
  void TearDown() override { delete app_; }

 private:
  QApplication* app_ = nullptr;
};
[[maybe_unused]] auto* const entorno = ::testing::AddGlobalTestEnvironment(new EntornoQt);

using namespace pdf;

std::string Leer(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A timetable-like list: a header, one detail band per teacher with the
// subject in a cell to the right, and a page number in the footer.
class InformeQtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    motor = &plat::InstalarInformesQt();
    motor->AlAbrirVista = nullptr;
    motor->ElegirImpresora = nullptr;
    for (int i = 1; i <= 20; ++i)
      datos.filas_.push_back({{"NOMBRE", "PROFESOR " + std::to_string(i)},
                              {"ASIG", i % 2 ? "MATEM\xc1TICAS" : "LENGUA"}});
    qr.ReportTitle = "Horarios";
    qr.DataSet = &datos;
    auto* cab = qr.CrearBanda(TQRBandType::rbPageHeader);
    cab->Height = 40;
    auto* titulo = qr.Crear<TQRLabel>(cab);
    titulo->Caption = "HORARIO - PROFESOR";
    titulo->SetBounds(0, 0, 400, 20);
    titulo->SetFont({"Arial", 10, plat::fsBold, clBlack});
    auto* det = qr.CrearBanda(TQRBandType::rbDetail);
    det->Height = 100;
    auto* nombre = qr.Crear<TQRDBText>(det);
    nombre->DataSet = &datos;
    nombre->DataField = "NOMBRE";
    nombre->SetBounds(0, 10, 250, 20);
    auto* celda = qr.Crear<TQRShape>(det);
    celda->SetBounds(300, 5, 200, 30);
    celda->Brush = {RGB(255, 255, 0), TBrushStyle::bsSolid};
    auto* asig = qr.Crear<TQRDBText>(det);
    asig->DataSet = &datos;
    asig->DataField = "ASIG";
    asig->SetBounds(305, 10, 190, 20);
    auto* pie = qr.CrearBanda(TQRBandType::rbPageFooter);
    pie->Height = 30;
    auto* pag = qr.Crear<TQRSysData>(pie);
    pag->Text = "P.: ";
    pag->SetBounds(0, 0, 100, 20);
  }
  void TearDown() override { InstalarMotorInformes(nullptr); }

  TempDir dir;
  TListaDatos datos;
  TQuickRep qr;
  plat::TMotorInformesQt* motor = nullptr;
};

}  // namespace

TEST(MetricaQt, ArialMeasuresAsLiberationSansAt96Dpi) {
  TMetricaQt m;
  const TFuente arial{"Arial", 10};
  const TFuente liberation{"Liberation Sans", 10};
  const TFuente negrita{"Arial", 10, plat::fsBold, clBlack};
  EXPECT_DOUBLE_EQ(m.AnchoTexto(arial, "Horario"), m.AnchoTexto(liberation, "Horario"));
  EXPECT_DOUBLE_EQ(m.AnchoTexto({"MS Sans Serif", 10}, "Horario"), m.AnchoTexto(arial, "Horario"));
  EXPECT_GT(m.AnchoTexto(negrita, "Horario"), m.AnchoTexto(arial, "Horario"));
  // 10 points are 13.3 pixels at 96 dpi; a line is a little more.
  EXPECT_GT(m.AltoTexto(arial), 13.3);
  EXPECT_LT(m.AltoTexto(arial), 18);
  EXPECT_NEAR(m.AnchoTexto({"Arial", 20}, "OOOO"), 2 * m.AnchoTexto(arial, "OOOO"), 0.01);
  EXPECT_EQ(plat::FamiliaQt("Courier New"), "Liberation Mono");
}

TEST_F(InformeQtTest, PdfHasThePagesThePaperAndTheTexts) {
  const auto pdf = dir / "horarios.pdf";
  ASSERT_TRUE(qr.ExportToFilter({pdf.string()})) << motor->UltimoError().toStdString();
  const InfoPdf info = LeerInfo(pdf);
  EXPECT_EQ(info.paginas, 3);
  EXPECT_NEAR(info.ancho, Puntos(210), 0.5);
  EXPECT_NEAR(info.alto, Puntos(297), 0.5);
  const std::string t = Texto(pdf);
  EXPECT_NE(t.find("HORARIO - PROFESOR"), std::string::npos);
  EXPECT_NE(t.find("P.: 3"), std::string::npos);
  // Each teacher's subject stands on the teacher's line, in the cell.
  EXPECT_TRUE(std::regex_search(t, std::regex("PROFESOR 1 +MATEMÁTICAS")));
  EXPECT_TRUE(std::regex_search(t, std::regex("PROFESOR 20 +LENGUA")));
  const std::string bytes = Leer(pdf);
  EXPECT_EQ(bytes.rfind("%PDF-1.4", 0), 0u);
  EXPECT_NE(bytes.find("/FlateDecode"), std::string::npos);  // deflated streams
  const std::string fuentes =
      Ejecutar(std::string(MORBELAN_PDFINFO).replace(std::string(MORBELAN_PDFINFO).rfind("pdfinfo"),
                                                     7, "pdffonts") +
               " " + Citar(pdf));
  EXPECT_NE(fuentes.find("LiberationSans"), std::string::npos) << fuentes;
}

TEST_F(InformeQtTest, PdfPageFollowsOrientationAndCustomPaper) {
  const struct {
    TQRPaperSize tam;
    TPrinterOrientation o;
    double ancho, alto;
  } casos[] = {{TQRPaperSize::qrpA4, TPrinterOrientation::poLandscape, 297, 210},
               {TQRPaperSize::qrpA3, TPrinterOrientation::poPortrait, 297, 420},
               {TQRPaperSize::qrpCustom, TPrinterOrientation::poPortrait, 279, 216},
               {TQRPaperSize::qrpCustom, TPrinterOrientation::poLandscape, 216, 279}};
  for (const auto& c : casos) {
    qr.Page.PaperSize = c.tam;
    qr.Page.Orientation = c.o;
    qr.Page.Width = 279;
    qr.Page.Length = 216;
    const auto pdf = dir / "papel.pdf";
    qr.Prepare();
    ASSERT_TRUE(qr.ExportToFilter({pdf.string()}));
    const InfoPdf info = LeerInfo(pdf);
    EXPECT_NEAR(info.ancho, Puntos(c.ancho), 0.5) << c.ancho << "x" << c.alto;
    EXPECT_NEAR(info.alto, Puntos(c.alto), 0.5) << c.ancho << "x" << c.alto;
    EXPECT_EQ(info.paginas, static_cast<int>(qr.QRPrinter().Paginas.size()));
  }
}

TEST_F(InformeQtTest, AFailedExportKeepsThePreviousFile) {
  const auto pdf = dir / "anterior.pdf";
  std::ofstream(pdf) << "anterior";
  qr.PrintIfEmpty = false;
  datos.filas_.clear();
  EXPECT_FALSE(qr.ExportToFilter({pdf.string()}));  // no pages: nothing to write
  EXPECT_FALSE(motor->UltimoError().isEmpty());
  EXPECT_EQ(Leer(pdf), "anterior");
  datos.filas_ = Filas(1);
  qr.Prepare();
  EXPECT_FALSE(qr.ExportToFilter({(dir / "no-existe" / "x.pdf").string()}));
  EXPECT_FALSE(motor->UltimoError().isEmpty());
}

TEST_F(InformeQtTest, PrinterOutputHasEveryPage) {
  const auto pdf = dir / "impresora.pdf";
  motor->ElegirImpresora = [&](QPrinter& p) {
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QString::fromStdString(pdf.string()));
    return true;
  };
  ASSERT_TRUE(qr.Print());
  const InfoPdf info = LeerInfo(pdf);
  EXPECT_EQ(info.paginas, 3);
  EXPECT_NEAR(info.alto, Puntos(297), 0.5);
  EXPECT_TRUE(std::regex_search(Texto(pdf), std::regex("PROFESOR 3 +MATEMÁTICAS")));
  motor->ElegirImpresora = [](QPrinter&) { return false; };  // the user cancels
  EXPECT_FALSE(qr.Print());
}

TEST(ImagenQt, PreviewPicturesPaintBrushesAndClipTexts) {
  TPagina p{300, 200, {}};
  p.Elementos.push_back(TRectanguloPagina{{10, 10, 50, 50}, {clBlack, 1, TPenStyle::psClear},
                                           {clRed, TBrushStyle::bsSolid}});
  p.Elementos.push_back(TRectanguloPagina{{70, 10, 50, 50}, {clBlack, 1, TPenStyle::psClear},
                                           {clBlack, TBrushStyle::bsCross}});
  p.Elementos.push_back(TRectanguloPagina{{130, 10, 50, 50}, {clBlack, 1, TPenStyle::psSolid},
                                           {clWhite, TBrushStyle::bsClear}});
  p.Elementos.push_back(TTextoPagina{{200, 10, 20, 30}, 200, 10, "WWWWWWWW", {"Arial", 14}});
  const QImage img = plat::RenderizarPagina(p, 1);
  ASSERT_EQ(img.size(), QSize(300, 200));
  EXPECT_EQ(img.pixelColor(35, 35), QColor(255, 0, 0));
  int negros = 0, blancos = 0;
  for (int y = 12; y < 58; ++y)
    for (int x = 72; x < 118; ++x) (img.pixelColor(x, y) == Qt::black ? negros : blancos)++;
  EXPECT_GT(negros, 50);   // hatch lines
  EXPECT_GT(blancos, 500);  // and the paper between them
  EXPECT_EQ(img.pixelColor(130, 35), QColor(Qt::black));  // the pen's border
  EXPECT_EQ(img.pixelColor(155, 35), QColor(Qt::white));  // a clear brush leaves the paper
  int tinta = 0, fuera = 0;
  for (int y = 10; y < 40; ++y) {
    for (int x = 200; x < 300; ++x) {
      if (img.pixelColor(x, y).lightness() < 200) (x < 220 ? tinta : fuera)++;
    }
  }
  EXPECT_GT(tinta, 0);
  EXPECT_EQ(fuera, 0);  // the text stops at its box
  const QImage doble = plat::RenderizarPagina(p, 2);
  EXPECT_EQ(doble.size(), QSize(600, 400));
  EXPECT_EQ(doble.pixelColor(70, 70), QColor(255, 0, 0));
}

TEST_F(InformeQtTest, PreviewOpensMaximisedFittedAndIsDrivenToSaveAndClose) {
  const auto pdf = dir / "desde-vista.pdf";
  bool vista = false, despues = false;
  motor->AlAbrirVista = [&](plat::TQRPreview& v) {
    vista = true;
    EXPECT_TRUE(v.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(v.NumPaginas(), 3);
    EXPECT_TRUE(v.ZoomAjustado());
    EXPECT_FALSE(v.Imagen().isNull());
    const double ajustado = v.Zoom();
    v.IrAPagina(1);
    EXPECT_EQ(v.PaginaActual(), 1);
    v.IrAPagina(99);
    EXPECT_EQ(v.PaginaActual(), 2);
    v.PonerZoom(1);
    EXPECT_FALSE(v.ZoomAjustado());
    EXPECT_EQ(v.Imagen().width(), static_cast<int>(std::ceil(MmAPixeles(210))));
    v.AjustarAlAncho();
    EXPECT_DOUBLE_EQ(v.Zoom(), ajustado);
    // The whole page: no wider than the page's width.
    v.AjustarAPagina();
    EXPECT_TRUE(v.ZoomAjustado());
    EXPECT_LE(v.Zoom(), ajustado);
    EXPECT_TRUE(v.GuardarPdf(QString::fromStdString(pdf.string())));
    QAction* cerrar = v.findChild<QAction*>("BCerrar");
    ASSERT_NE(cerrar, nullptr);
    cerrar->trigger();
  };
  qr.AfterPreview = [&](TQuickRep*) { despues = true; };
  qr.Preview();
  EXPECT_TRUE(vista);
  EXPECT_TRUE(despues);
  EXPECT_EQ(LeerInfo(pdf).paginas, 3);
}

// What the report says of how it laid its pages out shows under the page;
// a report that says nothing shows no such line.
TEST_F(InformeQtTest, ThePreviewShowsTheReportsNoteUnderThePage) {
  for (const char* nota : {"Reducido al 70 \x25 para caber en la p\xE1gina.", ""}) {
    qr.AfterPrint = [&](TQuickRep* q) { q->Aviso = nota; };
    bool vista = false;
    motor->AlAbrirVista = [&](plat::TQRPreview& v) {
      vista = true;
      ASSERT_NE(v.Aviso(), nullptr);
      EXPECT_EQ(v.Aviso()->isVisibleTo(&v), nota[0] != 0);
      EXPECT_EQ(v.Aviso()->text().toStdString(), plat::Win1252AUtf8(nota));
      v.accept();
    };
    qr.Prepare();
    qr.Preview();
    EXPECT_TRUE(vista);
  }
}

// An empty report opens no blank window and says why nothing shows.
TEST_F(InformeQtTest, AReportWithoutPagesOpensNoPreviewAndSaysSo) {
  plat::UiDePrueba ui;
  qr.PrintIfEmpty = false;
  datos.filas_.clear();
  bool vista = false;
  motor->AlAbrirVista = [&](plat::TQRPreview& v) {
    vista = true;
    v.accept();
  };
  qr.Preview();
  EXPECT_FALSE(vista);
  ASSERT_EQ(ui.mensajes.size(), 1u);
  EXPECT_NE(ui.mensajes[0].texto.find("no tiene nada que imprimir"), std::string::npos);
  EXPECT_EQ(ui.mensajes[0].titulo, "Horarios");
}

// Each button of the preview does something or is disabled, and has its
// keys: on the first page the way back is closed, on the last the way on;
// the zoom stops at its bounds; Escape closes.
TEST_F(InformeQtTest, ThePreviewButtonsAndKeysEachDoSomethingOrAreDisabled) {
  bool vista = false;
  motor->AlAbrirVista = [&](plat::TQRPreview& v) {
    vista = true;
    auto boton = [&](const char* nombre) {
      QAction* a = v.findChild<QAction*>(nombre);
      EXPECT_NE(a, nullptr) << nombre;
      return a;
    };
    auto habilitados = [&] {
      std::string r;
      for (const char* n : {"BPrimera", "BAnterior", "BSiguiente", "BUltima", "BAmpliar",
                            "BReducir", "BZoom100", "BAncho", "BAjustar"})
        if (QAction* a = boton(n); a && a->isEnabled()) r += std::string(n) + " ";
      return r;
    };
    ASSERT_EQ(v.NumPaginas(), 3);
    // The keys reach the window the user is in.
    v.activateWindow();
    ASSERT_TRUE(espera::Activa(&v));
    struct Paso {
      const char* nombre;
      QKeyCombination tecla;
      int pagina;
      const char* habilitados;
    } pasos[] = {
        {"Opened", {}, 0, "BSiguiente BUltima BAmpliar BReducir BZoom100 BAjustar "},
        {"PageDown", Qt::Key_PageDown, 1,
         "BPrimera BAnterior BSiguiente BUltima BAmpliar BReducir BZoom100 BAjustar "},
        {"CtrlEnd", Qt::CTRL | Qt::Key_End, 2, "BPrimera BAnterior BAmpliar BReducir BZoom100 BAjustar "},
        {"PageDownOnTheLast", Qt::Key_PageDown, 2,
         "BPrimera BAnterior BAmpliar BReducir BZoom100 BAjustar "},
        {"PageUp", Qt::Key_PageUp, 1,
         "BPrimera BAnterior BSiguiente BUltima BAmpliar BReducir BZoom100 BAjustar "},
        {"CtrlHome", Qt::CTRL | Qt::Key_Home, 0, "BSiguiente BUltima BAmpliar BReducir BZoom100 BAjustar "},
        {"Ctrl0", Qt::CTRL | Qt::Key_0, 0, "BSiguiente BUltima BAmpliar BReducir BAncho BAjustar "},
    };
    for (const Paso& p : pasos) {
      SCOPED_TRACE(p.nombre);
      if (p.tecla != QKeyCombination()) QTest::keyClick(&v, p.tecla.key(), p.tecla.keyboardModifiers());
      EXPECT_EQ(v.PaginaActual(), p.pagina);
      EXPECT_EQ(habilitados(), p.habilitados);
    }
    EXPECT_DOUBLE_EQ(v.Zoom(), 1);
    // Zoomed in as far as it goes, Ampliar is disabled; the keys zoom out.
    for (int i = 0; i < 40; ++i) QTest::keyClick(&v, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(v.Zoom(), plat::TQRPreview::kZoomMaximo);
    EXPECT_FALSE(boton("BAmpliar")->isEnabled());
    QTest::keyClick(&v, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_LT(v.Zoom(), plat::TQRPreview::kZoomMaximo);
    EXPECT_TRUE(boton("BAmpliar")->isEnabled());
    boton("BAjustar")->trigger();
    EXPECT_FALSE(boton("BAjustar")->isEnabled());
    EXPECT_TRUE(boton("BAncho")->isEnabled());
    QTest::keyClick(&v, Qt::Key_Escape);
  };
  qr.Preview();
  EXPECT_TRUE(vista);
}

// Saving from the preview where no file can be written: the message says
// why, in Spanish, nothing is reported saved and no file is left behind;
// a file the name already had stays whole.
TEST_F(InformeQtTest, SavingWhereNoFileCanBeWrittenSaysWhyAndLeavesNothing) {
  plat::UiDePrueba ui;
  std::filesystem::create_directories(dir / "carpeta.pdf");
  std::ofstream(dir / "archivo") << "no es una carpeta";
  struct Caso {
    const char* nombre;
    std::filesystem::path archivo;
    const char* motivo;
  } casos[] = {
      {"FolderDoesNotExist", dir / "no-existe" / "x.pdf", "no-existe no existe"},
      {"NameIsAFolder", dir / "carpeta.pdf", "es el de una carpeta"},
      {"FolderIsAFile", dir / "archivo" / "x.pdf", "archivo no es una carpeta"},
      {"FolderCannotBeWritten", "/proc/morbelan-prueba.pdf", "no se puede escribir en la carpeta /proc"},
  };
  motor->AlAbrirVista = [&](plat::TQRPreview& v) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.nombre);
      ui.mensajes.clear();
      EXPECT_FALSE(v.GuardarPdf(QString::fromStdString(c.archivo.string())));
      ASSERT_EQ(ui.mensajes.size(), 1u);
      const std::string& t = ui.mensajes[0].texto;
      EXPECT_NE(t.find("No se puede escribir el archivo " + c.archivo.string()), std::string::npos) << t;
      EXPECT_NE(t.find(c.motivo), std::string::npos) << t;
    }
    v.accept();
  };
  qr.Preview();
  EXPECT_FALSE(std::filesystem::exists(dir / "no-existe"));
  EXPECT_TRUE(std::filesystem::is_empty(dir / "carpeta.pdf"));
  EXPECT_EQ(Leer(dir / "archivo"), "no es una carpeta");
  // Only the two made above: no temporary file was left beside them.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.ruta()), {}), 2);
}

// Every road that writes a PDF file, on a disk that fails as a full or a
// read-only one does: the older PDF stays byte for byte, no temporary file
// is left, nothing is reported written, and the user is told the true
// cause, not the folder's permissions. On the good disk the PDF is whole.
TEST_F(InformeQtTest, APdfOnAFailingDiskKeepsTheOlderFileAndSaysWhy) {
  plat::UiDePrueba ui;
  const auto pdf = dir / "horarios.pdf";
  plat::TQRPreview vista(qr.Prepare());
  motor->ElegirImpresora = [&](QPrinter& p) {
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QString::fromStdString(pdf.string()));
    return true;
  };
  struct Camino {
    const char* nombre;
    std::function<bool()> escribir;
    bool avisa;  // the user is told in a message; else the caller gets the reason
  } caminos[] = {
      {"SaveAsPdf", [&] { return vista.GuardarPdf(QString::fromStdString(pdf.string())); }, true},
      {"PrintToAPdfFile", [&] { return qr.Print(); }, true},
      {"Export", [&] { return qr.ExportToFilter({pdf.string()}); }, false},
  };
  const struct {
    const char* nombre;
    int err;
    const char* motivo;
  } fallos[] = {{"Full", ENOSPC, "el disco está lleno"},
                {"ReadOnly", EROFS, "el disco es de solo lectura"}};
  const std::string anterior = "%PDF-1.4 anterior\n";
  for (const Camino& c : caminos) {
    for (const auto& f : fallos) {
      SCOPED_TRACE(std::string(c.nombre) + " " + f.nombre);
      std::ofstream(pdf, std::ios::binary) << anterior;
      ui.mensajes.clear();
      bool escrito = false;
      {
        plat::DiscoFallido disco(dir.ruta(), f.err);
        escrito = c.escribir();
      }
      EXPECT_FALSE(escrito);
      EXPECT_EQ(Leer(pdf), anterior);
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.ruta()), {}), 1);
      const std::string texto =
          c.avisa ? (ui.mensajes.size() == 1 ? ui.mensajes[0].texto : std::string())
                  : motor->UltimoError().toStdString();
      if (c.avisa) {
        EXPECT_EQ(ui.mensajes.size(), 1u);
      }
      EXPECT_NE(texto.find("No se puede escribir el archivo " + pdf.string() + ": " + f.motivo),
                std::string::npos)
          << texto;
      EXPECT_NE(texto.find("El archivo anterior se conserva."), std::string::npos) << texto;
      EXPECT_EQ(texto.find("carpeta"), std::string::npos) << texto;
    }
    SCOPED_TRACE(std::string(c.nombre) + " on a good disk");
    ui.mensajes.clear();
    ASSERT_TRUE(c.escribir());
    EXPECT_TRUE(ui.mensajes.empty());
    EXPECT_EQ(LeerInfo(pdf).paginas, 3);
    EXPECT_TRUE(std::regex_search(Texto(pdf), std::regex("PROFESOR 20 +LENGUA")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.ruta()), {}), 1);
  }
}

}  // namespace prueba_informe_qt
