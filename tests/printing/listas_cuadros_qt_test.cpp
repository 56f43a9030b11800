// The preference count and the Pr/Gr/As cross table through the Qt engine:
// PDFs read back with poppler's pdftotext, and the summary grid on the
// screen read for its report.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableWidget>

#include <regex>
#include <string>
#include <vector>

#include "dataentry/ListasCuadrosQt.h"
#include "platform/qt/Informes.h"
#include "tests/Pdf.h"
#include "tests/printing/EntornoQt.h"
#include "tests/printing/EscuelaImpresion.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_listas_cuadros_qt {

using namespace escuela_impresion;

namespace {

// Runs the two list reports through an installed Qt engine, exports them to PDF files in the test
// folder and checks page count, paper width and extracted text. The fixture installs the engine
// and answers the paper question before a form is built, then undoes both. One test stops earlier,
// at the grid read from the table widget. The cross table depends on global lists and lines, which
// must be filled before its matrix is built.
[[maybe_unused]] auto* const entorno =
    ::testing::AddGlobalTestEnvironment(new EntornoQt("test_listas_cuadros_qt"));

using namespace pdf;

class ListasCuadrosQt : public EscuelaImpresion {
 protected:
  void SetUp() override {
    EscuelaImpresion::SetUp();
    motor_ = &plat::InstalarInformesQt();
    motor_->AlAbrirVista = nullptr;
    // Answers the paper question without a dialog. The lambda holds this fixture's address, so
    // TearDown has to clear it before the fixture goes.
    PreguntarPapelLista = [this](TPapelLista& p) {
      p = respuesta;
      return true;
    };
  }
  void TearDown() override {
    plat::informe::InstalarMotorInformes(nullptr);
    PreguntarPapelLista = nullptr;
    // These lists are globals; entries left in them would carry over into the next test.
    ListaProfPGA = ListaGrupPGA = ListaAsigPGA = TListaPGA{};
    EscuelaImpresion::TearDown();
  }
  // The summary grid of the screen for the school's teachers.
  void Resumen(QTableWidget& g) {
    const char* filas[][6] = {
        {"", "Lunes", "", "Martes", "", "Total"},
        {"Hora", "1ª/2", "2ª/2", "1ª/2", "2ª/2", ""},
        {"", ".p/xz", ".p/xz", ".p/xz", ".p/xz", ""},
        {" 1", "3/0", "3/0", "2/1", "2/1", "x"},
        {" 2", "3/0", "3/0", "3/0", "1/2", "y"},
    };
    g.setColumnCount(6);
    // Two rows more than the data: rows 5 and 6 get no items, which gives the reading test a row
    // of null items.
    g.setRowCount(7);
    for (int f = 0; f < 5; ++f)
      for (int c = 0; c < 6; ++c) g.setItem(f, c, new QTableWidgetItem(QString::fromUtf8(filas[f][c])));
    for (int c = 0; c < 6; ++c) g.setColumnWidth(c, 70);
  }
  // Kept so that a failed export can show the engine's last error.
  plat::TMotorInformesQt* motor_ = nullptr;
  TPapelLista respuesta;
};

TEST_F(ListasCuadrosQt, TheScreenGridIsReadWithItsWidthsAndHiddenColumns) {
  QTableWidget g;
  Resumen(g);
  // Hiding must win over the 70 pixels set earlier: the column stays in the count but its width
  // reads 0.
  g.setColumnHidden(2, true);
  const TRejillaLista r = RejillaDeTabla(g);
  ASSERT_EQ(r.Columnas(), 6);
  ASSERT_EQ(r.Filas(), 7);
  EXPECT_EQ(r.AnchoColumna[0], 70);
  EXPECT_EQ(r.AnchoColumna[2], 0);
  // Celda takes the column first, then the row. The ª is two bytes in the UTF-8 source and the
  // single byte AA here.
  EXPECT_EQ(r.Celda(1, 1), "1\xaa/2");  // Windows-1252
  EXPECT_EQ(r.Celda(0, 6), "");           // a row without items
  EXPECT_EQ(r.Celda(9, 0), "");
}

TEST_F(ListasCuadrosQt, PreferenceCountPdfHoldsHeadingsAndRows) {
  QTableWidget g;
  Resumen(g);
  const TRejillaLista r = RejillaDeTabla(g);
  TFormListasb f(&r, dir_.ruta());
  const auto pdf = dir_ / "recuento.pdf";
  ASSERT_TRUE(f.QR.ExportToFilter({pdf.string()})) << motor_->UltimoError().toStdString();
  const InfoPdf info = LeerInfo(pdf);
  EXPECT_EQ(info.paginas, 1);
  // 210 mm is the width of A4 portrait, about 595.3 points.
  EXPECT_NEAR(info.ancho, Puntos(210), 0.5);
  const std::string t = Texto(pdf);
  for (const char* s : {"Recuento de preferencias", "IES Prueba", "Morbelan E19"})
    EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
  // The second column of each day has an empty heading, so only spaces separate the names in the
  // extracted text.
  EXPECT_TRUE(std::regex_search(t, std::regex("Lunes +Martes +Total"))) << t;
  EXPECT_TRUE(std::regex_search(t, std::regex("Hora +1ª/2 +2ª/2 +1ª/2 +2ª/2"))) << t;
  EXPECT_TRUE(std::regex_search(t, std::regex(R"(1 +3/0 +3/0 +2/1 +2/1 +x)"))) << t;
  EXPECT_TRUE(std::regex_search(t, std::regex(R"(2 +3/0 +3/0 +3/0 +1/2 +y)"))) << t;
}

TEST_F(ListasCuadrosQt, CrossTablePdfHoldsHeadingsAndRowsAlsoInPagesAcross) {
  ListaProfPGA.entradas = {{ANA, "ANA"}, {LUIS, "LUIS"}, {EVA, "EVA"}};
  ListaGrupPGA.entradas = {{G1A, "1A"}, {G1B, "1B"}, {G1C, "1C"}};
  for (int32_t i = 0; i < NumLineas; ++i) {
    TLineaAsig& l = LineasAsig[i];
    plat::CopiarCampo(l.Asig, std::string(plat::TextoCampo(NomAsig[l.IdAsig].Abrev)));
  }
  TCuadroPGA c;
  c.tipoFila = TTipoPGA::Grupo;
  c.tipoColumna = TTipoPGA::Profesor;
  c.Montar();
  {
    TFormListasc f(c, dir_.ruta());
    const auto pdf = dir_ / "cuadro.pdf";
    ASSERT_TRUE(f.QR.ExportToFilter({pdf.string()})) << motor_->UltimoError().toStdString();
    EXPECT_EQ(LeerInfo(pdf).paginas, 1);
    const std::string t = Texto(pdf);
    EXPECT_NE(t.find("Cuadro de asignaturas por grupo y profesor"), std::string::npos) << t;
    EXPECT_TRUE(std::regex_search(t, std::regex("ANA +LUIS +EVA"))) << t;
    EXPECT_TRUE(std::regex_search(t, std::regex("1A +MAT +LEN +EF"))) << t;
    // LUIS has no subject with 1B, so MAT is followed directly by EF.
    EXPECT_TRUE(std::regex_search(t, std::regex("1B +MAT +EF"))) << t;
    EXPECT_TRUE(std::regex_search(t, std::regex("1C +EF"))) << t;
  }
  // 120 teachers in the columns: pages across on A4 portrait, each with the
  // groups' rows, every teacher's heading on one of them.
  ListaProfPGA.entradas.clear();
  // The list entries use i as the teacher's index, so the table is refilled from 0.
  NumProfes = 0;
  for (int i = 0; i < 120; ++i) {
    const std::string a = "P" + std::to_string(i);
    Entidad(Profes, NumProfes, a.c_str(), a.c_str());
    ListaProfPGA.entradas.push_back({i, a});
  }
  // The lists changed, so the matrix is built again before the second form takes it.
  c.Montar();
  TFormListasc f(c, dir_.ruta());
  // With a single page across, the checks below would prove nothing about splitting.
  ASSERT_GT(f.Tramos, 1);
  const auto pdf = dir_ / "ancho.pdf";
  ASSERT_TRUE(f.QR.ExportToFilter({pdf.string()}));
  EXPECT_EQ(LeerInfo(pdf).paginas, f.Tramos);
  const std::string t = Texto(pdf);
  for (int i = 0; i < 120; ++i) {
    // A plain search for P1 would also match P10 or P100, so whitespace or an end of the text must
    // stand on both sides.
    const std::regex cabecera("(^|\\s)P" + std::to_string(i) + "(\\s|$)");
    EXPECT_TRUE(std::regex_search(t, cabecera)) << i;
  }
  std::size_t filas = 0;
  // 1C heads one row, so counting it counts how many pages repeat the group rows.
  for (std::size_t p = t.find("1C"); p != std::string::npos; p = t.find("1C", p + 1)) ++filas;
  EXPECT_EQ(filas, static_cast<std::size_t>(f.Tramos));
}

}  // namespace

}  // namespace prueba_listas_cuadros_qt
