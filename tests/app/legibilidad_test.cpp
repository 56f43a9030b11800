// What a new user sees first: the solved sample school opened through the
// main window from the program folder the first start fills, the six
// timetable tabs of the solution frame, and every session's text readable
// on its colour, in what the frame paints and in the pixels on screen, in
// every window style offered and in a dark style sheet of the user's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "dataentry/Datos.h"
#include "hosting/Marcos.h"
#include "model/K.h"
#include "platform/files/Archivos.h"
#include "platform/qt/LienzoQt.h"
#include "platform/ui/LienzoGrabador.h"
#include "platform/ui/UiSinPantalla.h"
#include "shell/Main.h"
#include "solutions/Geometria.h"
#include "solutions/Pintar.h"
#include "solutions/soluc.h"
#include "storage/Archivo.h"
#include "storage/ComandosArchivo.h"
#include "storage/Principal.h"
#include "storage/modulo.h"
#include "tests/TempDir.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_legibilidad {

namespace fs = std::filesystem;

namespace {

plat::TColor Color(QRgb c) { return plat::RGB(qRed(c), qGreen(c), qBlue(c)); }

// The colour most pixels of r have, and the greatest contrast any pixel of
// r makes with it: what stands out of a background, such as its text.
struct Contraste {
  plat::TColor fondo = 0;
  double maximo = 0;
};
Contraste Medir(const QImage& img, const QRect& r) {
  Contraste c;
  std::map<QRgb, int> cuenta;
  const QRect dentro = r.intersected(img.rect());
  for (int y = dentro.top(); y <= dentro.bottom(); ++y)
    for (int x = dentro.left(); x <= dentro.right(); ++x) ++cuenta[img.pixel(x, y) | 0xFF000000u];
  if (cuenta.empty()) return c;
  c.fondo = Color(std::max_element(cuenta.begin(), cuenta.end(), [](auto& a, auto& b) {
                    return a.second < b.second;
                  })->first);
  for (const auto& [pixel, n] : cuenta)
    c.maximo = std::max(c.maximo, plat::ContrasteColores(c.fondo, Color(pixel)));
  return c;
}

bool EsFondoDeAsignatura(plat::TColor c) {
  for (int32_t i = 0; i < NumNomAsig; ++i)
    if (NomAsig[i].ColorFondo == c) return true;
  return false;
}

// A style sheet of the user's: a dark window.
constexpr const char* kHojaOscura =
    "QWidget { background-color: #2b2b2b; color: #e0e0e0; }\n"
    "QMenuBar, QMenu { background-color: #333333; color: #e0e0e0; }\n"
    "QLineEdit, QComboBox, QTableView, QListView { background-color: #1f1f1f; color: #e0e0e0; }\n"
    "QHeaderView::section { background-color: #3a3a3a; color: #e0e0e0; }\n";

}  // namespace

class Legibilidad : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacionDePrueba("test_legibilidad");
    // The program folder as the first start fills it from the resources.
    setenv("MORBELAN_RESOURCES", MORBELAN_RECURSOS, 1);
    std::string error;
    ASSERT_TRUE(plat::PrepararDirPrograma(prog_.ruta(), &error)) << error;
    unsetenv("MORBELAN_RESOURCES");
    const fs::path archivo = prog_.ruta() / "ejemplos" / "instituto-ejemplo-resuelto.DAT";
    ASSERT_TRUE(fs::exists(archivo));
    ASSERT_TRUE(fs::exists(prog_.ruta() / "ejemplos" / "instituto-ejemplo-resuelto.CFG"));
    fs::create_directories(prog_.ruta() / "Estilos");
    ASSERT_TRUE(plat::EscribirArchivo(prog_.ruta() / "Estilos" / "Noche.qss", kHojaOscura));
    DirPrograma = prog_.ruta();
    Servicios = TServiciosMain{};
    Servicios.CrearMarcoDatos = CrearMarcoDatos;
    Servicios.CrearMarcoSoluc = CrearMarcoSoluc;
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog_.ruta(), dm_, v_));
    ASSERT_EQ(AbrirHorario(*v_, archivo.string(), false), 1);
    v_->resize(1280, 800);
    v_->show();
    QApplication::processEvents();
    marco_ = dynamic_cast<TMarcoSoluc*>(MarcoSoluc);
    ASSERT_NE(marco_, nullptr);
  }
  void TearDown() override {
    if (v_) {
      v_->CBEstilos->setCurrentIndex(0);
      v_->CBEstilosChange(v_->CBEstilos);
    }
    v_.reset();
    dm_.reset();
    qApp->setStyleSheet(QString());
    Servicios = TServiciosMain{};
    DirPrograma.clear();
    ArchivoDatos.clear();
  }

  void Estilo(int e) {
    v_->CBEstilos->setCurrentIndex(e);
    v_->CBEstilosChange(v_->CBEstilos);
  }

  // What tab `tipo` shows: the calls the frame paints with, recorded as it
  // paints the widget, and the widget's pixels.
  struct Vista {
    plat::LienzoGrabador grabado;
    QImage pantalla;
  };
  void Mostrar(int tipo, Vista& vista) {
    QWidget* pestanas[] = {marco_->TabProfe,  marco_->TabGrupo,  marco_->TabAula,
                           marco_->TabProfes, marco_->TabGrupos, marco_->TabAulas};
    marco_->PageControl->setCurrentWidget(pestanas[tipo - 1]);
    QApplication::processEvents();
    plat::RejillaDibujo& g = *marco_->Rejilla(tipo);
    const auto pintar = g.OnDrawCell;
    g.OnDrawCell = [&](plat::RejillaDibujo& s, int c, int f, const plat::TRect& r,
                       plat::TGridDrawState st) {
      pintar(s, c, f, r, st);
      vista.grabado.Font = s.Font;
      if (tipo <= 3) PintarCelda(marco_->Vista, vista.grabado, c, f, r);
      else PintarCeldaTodos(marco_->Vista, vista.grabado, c, f, r);
    };
    g.Repaint();
    QApplication::processEvents();
    vista.pantalla = g.viewport()->grab().toImage();
    g.OnDrawCell = pintar;
  }

  // Every session element of the tab reads: its text colour against its
  // subject colour, and on screen its rectangle holds that colour with
  // pixels that stand out of it.
  void SesionesLegibles(int tipo) {
    Vista vista;
    Mostrar(tipo, vista);
    int sesiones = 0, enPantalla = 0;
    for (const auto& t : vista.grabado.De(plat::LienzoGrabador::Op::TextRect)) {
      if (t.texto.empty() || !EsFondoDeAsignatura(t.brush.Color)) continue;
      ++sesiones;
      EXPECT_GE(plat::ContrasteColores(t.brush.Color, t.font.Color), plat::ContrasteLegible)
          << t.texto;
      const QRect r(t.rect.Left, t.rect.Top, t.rect.Width(), t.rect.Height());
      if (r.width() < 12 || r.height() < 8 || !vista.pantalla.rect().contains(r)) continue;
      ++enPantalla;
      const Contraste c = Medir(vista.pantalla, r);
      EXPECT_EQ(c.fondo, plat::ColorToRGB(t.brush.Color)) << t.texto;
      EXPECT_GE(c.maximo, 2.5) << t.texto;
    }
    EXPECT_GT(sesiones, 0);
    EXPECT_GT(enPantalla, 0);
  }

  // The label with the entity's code stands out of its header.
  double ContrasteEtiqueta(int tipo) {
    QWidget* cabeceras[] = {marco_->Panel4, marco_->Panel5, marco_->Panel2};
    QLabel* etiquetas[] = {marco_->DBTAbrevProf, marco_->DBTAbrevGrup, marco_->DBTAbrevAula};
    QLabel* l = etiquetas[tipo - 1];
    QWidget* cabecera = cabeceras[tipo - 1];
    EXPECT_FALSE(l->text().isEmpty());
    // The label may sit in a panel of its own inside the header.
    return Medir(cabecera->grab().toImage(), QRect(l->mapTo(cabecera, QPoint(0, 0)), l->size())).maximo;
  }

  plat::UiDePrueba ui_;
  TempDir prog_;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
  TMarcoSoluc* marco_ = nullptr;
};

// A cell nobody can read: colours stored black on black, as the sample
// once had them, or white on white.
TEST_F(Legibilidad, SessionsReadWhateverTheirSubjectsColours) {
  NomAsig[0].ColorFondo = NomAsig[0].ColorFuente = plat::clBlack;
  NomAsig[1].ColorFondo = NomAsig[1].ColorFuente = plat::clWhite;
  for (int tipo = 1; tipo <= 6; ++tipo) {
    SCOPED_TRACE("tab " + std::to_string(tipo));
    SesionesLegibles(tipo);
  }
}

TEST_F(Legibilidad, TheSolvedSampleShowsARealSchoolAtFirstSight) {
  Vista vista;
  Mostrar(HORARIO_PROF, vista);
  // A teacher's header names the teacher.
  EXPECT_FALSE(marco_->DBTAbrevProf->text().isEmpty());
  EXPECT_TRUE(marco_->DBTProf->text().contains(QStringLiteral(", ")))
      << marco_->DBTProf->text().toStdString();
  // Clock times from 08:00, not "00:00-01:00", and the break's gap.
  const auto textos = vista.grabado.Textos();
  EXPECT_NE(std::find(textos.begin(), textos.end(), "08:00-08:55"), textos.end());
  EXPECT_NE(std::find(textos.begin(), textos.end(), "11:15-12:10"), textos.end());
  EXPECT_EQ(std::count_if(textos.begin(), textos.end(),
                          [](const std::string& t) { return t.rfind("00:", 0) == 0; }),
            0);
  EXPECT_GT(PosPixel[0][6], PosPixel[0][4] + TamPixel[0][4] + 1);
  // Every session in place, each subject in its own default colour.
  int32_t sesiones = 0;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    if (Sesiones[s].Linea < 0 || Sesiones[s].Linea >= MaxLineas) continue;
    ++sesiones;
    EXPECT_GE(Sesiones[s].Posicion, 0);
  }
  EXPECT_EQ(sesiones, 750);
  for (int32_t i = 0; i < NumNomAsig; ++i) EXPECT_EQ(NomAsig[i].ColorFondo, ColorIndice(i + 1));
  for (int tipo = 1; tipo <= 6; ++tipo) {
    SCOPED_TRACE("tab " + std::to_string(tipo));
    SesionesLegibles(tipo);
  }
  if (const char* captura = std::getenv("MORBELAN_CAPTURA_SOLUCION"))
    v_->grab().save(QString::fromUtf8(captura));
}

TEST_F(Legibilidad, EveryStyleKeepsGridsAndLabelsReadable) {
  ASSERT_GE(v_->CBEstilos->findText("Noche"), 0);
  for (int e = 0; e < v_->CBEstilos->count(); ++e) {
    const std::string estilo = v_->CBEstilos->itemText(e).toStdString();
    Estilo(e);
    for (int tipo = 1; tipo <= 6; ++tipo) {
      SCOPED_TRACE(estilo + ", tab " + std::to_string(tipo));
      SesionesLegibles(tipo);
      if (tipo <= 3) {
        EXPECT_GE(ContrasteEtiqueta(tipo), 3.0);
      }
    }
  }
}

// The head of studies clicks through the six timetable tabs of the solved
// sample: every code of a lesson (MUS01, SOC01, CIE01 ...) is whole in its
// field, on the single timetables and on the overviews, and a cell of two
// lessons at once (Religión and Valores of a level) shows both lines.
TEST_F(Legibilidad, EveryCodeOfTheSampleIsWholeInItsCell) {
  QTabBar* pestanas = marco_->PageControl->tabBar();
  QWidget* tabs[] = {marco_->TabProfe,  marco_->TabGrupo,  marco_->TabAula,
                     marco_->TabProfes, marco_->TabGrupos, marco_->TabAulas};
  for (int tipo = 1; tipo <= 6; ++tipo) {
    SCOPED_TRACE("tab " + std::to_string(tipo));
    const int indice = marco_->PageControl->indexOf(tabs[tipo - 1]);
    ASSERT_GE(indice, 0);
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(indice).center());
    QApplication::processEvents();
    ASSERT_EQ(marco_->PageControl->currentWidget(), tabs[tipo - 1]);
    Vista vista;
    Mostrar(tipo, vista);
    plat::Lienzo& medida = marco_->Rejilla(tipo)->Canvas();
    int codigos = 0;
    std::set<std::string> textos;
    for (const auto& t : vista.grabado.De(plat::LienzoGrabador::Op::TextRect)) {
      if (t.texto.empty() || !EsFondoDeAsignatura(t.brush.Color)) continue;
      ++codigos;
      medida.Font = t.font;
      EXPECT_LE(medida.TextWidth(t.texto), t.rect.Width()) << t.texto;
      // The letters stand whole above the baseline.
      const QFontMetrics fm(plat::FuenteQt(t.font));
      EXPECT_GT(t.rect.Height(), fm.ascent()) << t.texto;
      textos.insert(t.texto);
    }
    EXPECT_GT(codigos, 0);
    if (tipo == HORARIO_GRUPO) {
      EXPECT_TRUE(textos.count("REL") && textos.count("VAL"));
    }
  }
}

}  // namespace prueba_legibilidad
