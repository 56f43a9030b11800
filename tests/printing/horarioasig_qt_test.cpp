// The subject timetable report rendered to PDF through the Qt engine and read
// back with pdftotext: title, day captions, hours and the entries.
#include <gtest/gtest.h>

#include <QApplication>

#include <regex>
#include <string>

#include "exchange/SelecAsig.h"
#include "platform/qt/Informes.h"
#include "printing/HorarioPorAsig.h"
#include "tests/Pdf.h"
#include "tests/printing/EntornoQt.h"
#include "tests/printing/EscuelaImpresion.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_horarioasig_qt {

using namespace escuela_impresion;

namespace {

[[maybe_unused]] auto* const entorno =
    ::testing::AddGlobalTestEnvironment(new EntornoQt("test_horarioasig_qt"));

class HorarioAsigPdf : public EscuelaImpresion {
 protected:
  void SetUp() override {
    EscuelaImpresion::SetUp();
    plat::InstalarInformesQt();
  }
  void TearDown() override {
    plat::informe::InstalarMotorInformes(nullptr);
    NumDias = 5;
    EscuelaImpresion::TearDown();
  }
};

TEST_F(HorarioAsigPdf, ThePdfShowsTitleDaysHoursAndEntriesOfEveryDay) {
  // A six-day school with a Saturday lesson of EF.
  NumDias = 6;
  int32_t ef = 0;
  while (Sesiones[ef].Asig != EF) ++ef;
  const int32_t s = ++UltimaSesion;
  Sesiones[s] = Sesiones[ef];
  Sesiones[s].Grupo = G1C;
  Sesiones[s].Siguiente = s;
  Sesiones[s].Posicion = Slot(5, 4);
  Sesiones[s].Aula = 0;
  THorarioAsig r;
  CrearHorarioAsig(EF, r);
  EXPECT_EQ(r.MaxEntradasCelda, 3);
  TFormHorarioPorAsig f(r.NombreAsignatura, r.MaxEntradasCelda, dir_.ruta(), NumDias);
  const std::filesystem::path archivo = dir_ / "ef.pdf";
  ASSERT_TRUE(f.QR.ExportToFilter({archivo.string()}));
  const pdf::InfoPdf info = pdf::LeerInfo(archivo);
  EXPECT_EQ(info.paginas, 1);
  EXPECT_GT(info.ancho, info.alto);  // landscape
  const std::string texto = pdf::Texto(archivo);
  for (const char* t : {"HORARIO - Educación física", "IES Prueba", "LUNES", "MARTES", "VIERNES",
                        "SABADO", "Eva Ruiz (1A-GIM)", "Eva Ruiz (1B-GIM)", "Eva Ruiz (1C-GIM)",
                        "Eva Ruiz (1C-A1)"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
  EXPECT_EQ(texto.find("DOMINGO"), std::string::npos);
  // The hours down the first column, the three entries of Friday's third
  // hour on the row of "3", one under the other.
  for (const char* h : {"\n1\n", "\n2\n", "\n4\n", "\n6\n"})
    EXPECT_NE(texto.find(h), std::string::npos) << h;
  EXPECT_TRUE(std::regex_search(texto, std::regex("\n3 +Eva Ruiz \\(1A-GIM\\)\n +Eva Ruiz \\(1B-GIM\\)\n +Eva Ruiz \\(1C-GIM\\)")))
      << texto;
  // Saturday's lesson on the row of "5", in the sixth column.
  EXPECT_TRUE(std::regex_search(texto, std::regex("\n5 +Eva Ruiz \\(1C-A1\\)\n"))) << texto;
}

}  // namespace

}  // namespace prueba_horarioasig_qt
