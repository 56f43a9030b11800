// The main window on a 1280 x 800 screen as a user walks it: the sample
// school opened in a window already on the screen, every data tab visited,
// a timetable generated and every solution tab and teacher looked at. The
// window never grows past the screen, its status bar shows its last panel,
// and the timetable is given a useful part of the height.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <functional>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "dataentry/Comun.h"
#include "dataentry/Datos.h"
#include "generator/Anfitrion.h"
#include "generator/Modos.h"
#include "hosting/Marcos.h"
#include "model/K.h"
#include "model/Memoria.h"
#include "platform/qt/EtiquetaRecortada.h"
#include "platform/qt/RejillaDB.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "shell/Main.h"
#include "solutions/soluc.h"
#include "storage/Archivo.h"
#include "storage/Configuracion.h"
#include "storage/modulo.h"
#include "tests/TempDir.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_pantalla_recorrido {

namespace {

constexpr int AnchoPantalla = 1280, AltoPantalla = 800;

class Pantalla : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacionDePrueba("test_pantalla_recorrido");
    DirPrograma = prog_.ruta();
    Servicios = TServiciosMain{};
    Servicios.CrearMarcoDatos = CrearMarcoDatos;
    Servicios.CrearMarcoSoluc = CrearMarcoSoluc;
    archivo_ = CopiarEjemplo(prog_.ruta());
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog_.ruta(), dm_, v_));
    // As the program starts: the window on the screen, then the file opened.
    v_->resize(AnchoPantalla, AltoPantalla);
    v_->show();
    QApplication::processEvents();
    ASSERT_EQ(AbrirHorario(*v_, archivo_.string(), false), 1);
    QApplication::processEvents();
  }
  void TearDown() override {
    if (v_) v_->hide();
    QApplication::processEvents();
    v_.reset();
    dm_.reset();
    Servicios = TServiciosMain{};
    DirPrograma.clear();
    ArchivoDatos.clear();
  }

  // Places every session with a fixed seed and opens the solution frame, as
  // the generation window does when its run ends.
  void Generar() {
    ASSERT_NO_FATAL_FAILURE(ColocarTodasSinVentana(*v_));
    QApplication::processEvents();
    marco_ = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
    ASSERT_NE(marco_, nullptr);
  }

  // What a user would see wrong on a screen of 1280 x 800, or "".
  std::string Desborde(const std::string& donde) {
    QApplication::processEvents();
    std::string r;
    if (v_->width() > AnchoPantalla || v_->height() > AltoPantalla)
      r += donde + ": the window is " + std::to_string(v_->width()) + "x" +
           std::to_string(v_->height()) + "\n";
    const QSize minimo = v_->minimumSizeHint().expandedTo(v_->minimumSize());
    if (minimo.width() > AnchoPantalla || minimo.height() > AltoPantalla)
      r += donde + ": its minimum is " + std::to_string(minimo.width()) + "x" +
           std::to_string(minimo.height()) + "\n";
    // The figures' panel ends inside the window.
    QLabel* cifras = v_->PanelCifras;
    const QRect c(cifras->mapTo(v_.get(), QPoint(0, 0)), cifras->size());
    if (cifras->isVisible() && c.right() >= std::min(v_->width(), AnchoPantalla))
      r += donde + ": the figures end at " + std::to_string(c.right()) + "\n";
    // The status bar's texts are cut, never widen the window: its minimum
    // stays what it was before any figures, whatever they say.
    const int barra = v_->StatusLine->minimumSizeHint().width();
    if (minimoBarra_ > 0 && barra > minimoBarra_)
      r += donde + ": the figures widen the status bar's minimum to " + std::to_string(barra) +
           " from " + std::to_string(minimoBarra_) + "\n";
    return r;
  }

  int minimoBarra_ = 0;
  plat::UiDePrueba ui_;
  TempDir prog_;
  std::filesystem::path archivo_;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
  TMarcoSoluc* marco_ = nullptr;
};

}  // namespace

TEST_F(Pantalla, TheWindowStaysOnTheScreenFromOpeningToEveryTimetable) {
  std::string fallos;
  auto* datos = dynamic_cast<TMarcoDatos*>(MarcoDatos);
  ASSERT_NE(datos, nullptr);
  for (int i = 0; i < datos->PageControl->count(); ++i) {
    if (!datos->PageControl->isTabVisible(i)) continue;
    datos->PageControl->setCurrentIndex(i);
    fallos += Desborde("data tab " + datos->PageControl->tabText(i).toStdString());
  }
  minimoBarra_ = v_->StatusLine->minimumSizeHint().width();
  Generar();
  // Every teacher given a long name, as a school may well have.
  const char largo[] = "Fernández-Villaverde Castellanos, María";
  for (int32_t e = 0; e < NumProfes; ++e)
    std::strncpy(Profes[e].Nombre, plat::Utf8AWin1252(largo).c_str(), 40);
  marco_->PageControl->setCurrentWidget(marco_->TabProfe);
  QApplication::processEvents();
  marco_->Refrescar();
  for (int i = 0; i < marco_->PageControl->count(); ++i) {
    marco_->PageControl->setCurrentIndex(i);
    fallos += Desborde("solution tab " + marco_->PageControl->tabText(i).toStdString());
  }
  fallos += Desborde("the long name");
  // Every teacher's figures.
  marco_->PageControl->setCurrentWidget(marco_->TabProfe);
  for (int32_t e = 0; e < NumProfes; ++e) {
    ASSERT_TRUE(marco_->SincronizarCon(1, std::string(plat::TextoCampo(Profes[e].Abrev))));
    fallos += Desborde("teacher " + std::string(plat::TextoCampo(Profes[e].Abrev)));
  }
  EXPECT_EQ(fallos, "");
  // The long figures are cut where the panel ends, and read whole in its tip.
  marco_->Refrescar();
  QApplication::processEvents();
  auto* cifras = dynamic_cast<plat::EtiquetaRecortada*>(v_->PanelCifras);
  ASSERT_NE(cifras, nullptr);
  EXPECT_NE(cifras->toolTip().toStdString().find(largo), std::string::npos)
      << cifras->toolTip().toStdString();
  const QString visto = cifras->TextoVisible();
  EXPECT_TRUE(visto.startsWith(QStringLiteral("Profesor: Fernández"))) << visto.toStdString();
  EXPECT_LE(cifras->fontMetrics().horizontalAdvance(visto), cifras->contentsRect().width());
}

TEST_F(Pantalla, ANewTimetableGetsAUsefulPartOfTheHeight) {
  Generar();
  // Without touching the splitter: half the room or more, and at least four
  // hours of the teacher's timetable.
  const QList<int> alto = v_->SplitHor->sizes();
  ASSERT_EQ(alto.size(), 2);
  EXPECT_GE(alto[1], (alto[0] + alto[1]) * 2 / 5) << alto[0] << " / " << alto[1];
  marco_->PageControl->setCurrentWidget(marco_->TabProfe);
  QApplication::processEvents();
  EXPECT_GE(marco_->TabProfe->height(), 4 * 48) << marco_->TabProfe->height();
}

// A timetable's settings may hold a solution frame squeezed to a row or two;
// opened again it gets half the room, and a height the user gave it stays.
TEST_F(Pantalla, AStoredSqueezedSolutionFrameOpensAtHalfTheHeight) {
  Generar();
  const int total = v_->SplitHor->height();
  ASSERT_GT(total, 500);
  struct {
    int guardado;
    bool mitad;  // half the room, or the stored height kept
  } casos[] = {{60, true}, {150, true}, {420, false}};
  for (const auto& c : casos) {
    AltoPanelSol = AltoPanelSolGuardado = c.guardado;
    v_->ConfiguracionLeida();
    v_->AjustarPaneles();
    QApplication::processEvents();
    const int alto = v_->SplitHor->sizes().at(1);
    if (c.mitad)
      EXPECT_GE(alto, total * 2 / 5) << c.guardado << " gave " << alto;
    else
      EXPECT_NEAR(alto, c.guardado, 20) << c.guardado << " gave " << alto;
  }
}

// "Ver solo Solución" and the bar between the data and the timetable, as a
// user without data errors meets them: the timetable takes the room and
// the data keep their grid, never an empty error list.
TEST_F(Pantalla, VerSoloSolucionAndTheBarGiveTheTimetableTheRoom) {
  Generar();
  auto* datos = dynamic_cast<TMarcoDatos*>(MarcoDatos);
  ASSERT_NE(datos, nullptr);
  ASSERT_EQ(HayErrores, 0);
  QApplication::processEvents();
  const int total = v_->SplitHor->sizes().at(0) + v_->SplitHor->sizes().at(1);
  const int antes = v_->PanelSol->height();

  QTest::mouseClick(v_->Boton("SBLayout3"), Qt::LeftButton);
  QApplication::processEvents();
  const int pedido = std::min(v_->height() - v_->PanelSBAbrir->height() - 80, total);
  EXPECT_GE(v_->PanelSol->height(), pedido - 10) << "before " << antes;
  EXPECT_GT(marco_->height(), antes + 200);
  EXPECT_TRUE(v_->Boton("SBLayout3")->isChecked());

  QTest::mouseClick(v_->Boton("SBLayout1"), Qt::LeftButton);
  QApplication::processEvents();
  const int mitad = v_->PanelSol->height();
  EXPECT_TRUE(v_->Boton("SBLayout1")->isChecked());
  // No error list, and no bar of its own to drag open over the data.
  EXPECT_FALSE(datos->gridErrores->isVisible());
  ASSERT_GE(datos->SplitErrores->count(), 2);
  EXPECT_FALSE(datos->SplitErrores->handle(1)->isVisible());

  // The bar that is there, dragged up, gives the timetable the room.
  QSplitterHandle* barra = v_->SplitHor->handle(1);
  const QPoint medio(barra->width() / 2, barra->height() / 2);
  QTest::mousePress(barra, Qt::LeftButton, {}, medio);
  QTest::mouseMove(barra, medio - QPoint(0, 150));
  QTest::mouseRelease(barra, Qt::LeftButton, {}, medio - QPoint(0, 150));
  QApplication::processEvents();
  EXPECT_NEAR(v_->PanelSol->height(), mitad + 150, 10);
  EXPECT_EQ(AltoPanelSolGuardado, v_->PanelSol->height());
  EXPECT_FALSE(datos->gridErrores->isVisible());
  EXPECT_TRUE(datos->PageControl->isVisible());
  EXPECT_GT(datos->PageControl->height(), 100);
}

}  // namespace prueba_pantalla_recorrido
