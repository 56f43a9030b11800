// The connection-distribution window through the real main window: the
// sample school with three subjects of 1ºA and 1ºB made one flexible
// connection, shown from the data frame's connections tab, redistributed
// with "Otra combinación", a lesson dragged, its colours changed, and once
// the timetable is placed the day and hour of a lesson.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ServiciosPrograma.h"
#include "dataentry/Datos.h"
#include "hosting/Marcos.h"
#include "model/K.h"
#include "platform/qt/ConversionQt.h"
#include "platform/qt/RejillaDB.h"
#include "platform/qt/RejillaDibujo.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "printing/qt/Color.h"
#include "shell/Main.h"
#include "solutions/DistriConexQt.h"
#include "storage/modulo.h"
#include "tests/Esperas.h"
#include "tests/TempDir.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_districonex_recorrido {

namespace {

constexpr int32_t Conex = 90;

class DistriConexRecorrido : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacionDePrueba("test_districonex_recorrido");
    DirPrograma = prog_.ruta();
    InstalarServiciosPrograma();
    const std::filesystem::path archivo = CopiarEjemplo(prog_.ruta());
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog_.ruta(), dm_, v_));
    ASSERT_EQ(AbrirHorario(*v_, archivo.string(), false), 1);
    v_->resize(1280, 800);
    v_->show();
    QApplication::processEvents();
    datos_ = dynamic_cast<TMarcoDatos*>(MarcoDatos);
    ASSERT_NE(datos_, nullptr);
    ASSERT_NO_FATAL_FAILURE(HacerFlexible());
  }
  void TearDown() override {
    datos_ = nullptr;
    v_.reset();
    dm_.reset();
    Servicios = TServiciosMain{};
    VentanaDistriConex = nullptr;
    SesionesQuitadasRegenerar = nullptr;
    DirPrograma.clear();
    ArchivoDatos.clear();
  }

  // Music, Spanish and English of 1ºA (level 1) and 1ºB (level 2), one
  // session each, become flexible connection 90, typed into their rows.
  void HacerFlexible() {
    TTable& t = DataMod->TablaAsig;
    int cambiadas = 0;
    for (t.First(); !t.Eof(); t.Next()) {
      const std::string grupo = t.FieldByName("GRUP").AsString();
      const std::string asig = t.FieldByName("ASIG").AsString();
      if (asig != "MUS" && asig != "LEN" && asig != "ING") continue;
      const char* nivel = grupo == "1\xba" "A" ? "1" : grupo == "1\xba" "B" ? "2" : nullptr;
      if (!nivel) continue;
      t.Edit();
      t.FieldByName("NCONFLEX").SetAsString("90");
      t.FieldByName("NIVELCON").SetAsString(nivel);
      t.FieldByName("SESICON").SetAsString("1");
      t.Post();
      ++cambiadas;
    }
    ASSERT_EQ(cambiadas, 6);
    datos_->TablasAMemoria();
    ClavesPendientes = 1;
    ASSERT_EQ(AsignaClaves(), 1);
    datos_->GrabarConex();
    ASSERT_EQ(Conexiones[Conex].Tipo, CONEX_FLEXIBLE);
    ASSERT_EQ(Conexiones[Conex].Filas, 2);
  }

  // What the user does to see the connection: the connections tab, then
  // the navigator's last connection.
  TFormDistriConex* AbrirConexion() {
    datos_->MostrarPestana("TabConex");
    QApplication::processEvents();
    DataMod->TablaConex.Last();
    QApplication::processEvents();
    EXPECT_EQ(DataMod->TablaConex.FieldByName("ABREV").AsString(), "090");
    return dynamic_cast<TFormDistriConex*>(FormDistriConex);
  }

  static std::string Fila(int r) {
    std::string s;
    for (int c = 0; c < PosicionesUsadasConexion(Conex); ++c) {
      const int32_t l = CeldaConexion(Conex, r, c)->Linea;
      s += l == NINGUNO ? std::string(".") : std::string(plat::TextoCampo(LineasAsig[l].Asig));
      s += ' ';
    }
    return s;
  }
  // The colour the grid shows inside the cell of position p of row r.
  static QColor ColorEnCelda(TFormDistriConex& f, int r, int p) {
    f.DGConex->Repaint();
    const plat::TRect rc = f.DGConex->CellRect(p + 1, r + 2);
    // Above where the text starts.
    return f.DGConex->Imagen().pixelColor(rc.Right - 2, rc.Top + 1);
  }
  static QColor ColorAsig(int32_t linea) {
    return plat::ColorQt(NomAsig[LineasAsig[linea].IdAsig].ColorFondo);
  }
  static QPoint CentroCelda(TFormDistriConex& f, int col, int fila) {
    const plat::TRect rc = f.DGConex->CellRect(col, fila);
    return {(rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2};
  }

  plat::UiDePrueba ui_;
  TempDir prog_;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
  TMarcoDatos* datos_ = nullptr;
};

}  // namespace

TEST_F(DistriConexRecorrido, TheUserRedistributesAndDragsALesson) {
  TFormDistriConex* f = AbrirConexion();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->parentWidget(), v_->PanelInfo);
  EXPECT_EQ(f->Estado.ConexionActual, Conex);
  EXPECT_EQ(datos_->LFlex->text(), QStringLiteral("Flexible"));
  EXPECT_FALSE(f->CBFijarConex->isChecked());
  const int u = PosicionesUsadasConexion(Conex);
  EXPECT_EQ(f->DGConex->RowCount(), 4);
  EXPECT_EQ(f->DGConex->ColCount(), u + 2);
  // Each level holds its three subjects.
  for (int r = 0; r < 2; ++r) {
    std::multiset<std::string> asig;
    for (int c = 0; c < u; ++c)
      if (CeldaConexion(Conex, r, c)->Linea != NINGUNO)
        asig.insert(std::string(plat::TextoCampo(LineasAsig[CeldaConexion(Conex, r, c)->Linea].Asig)));
    EXPECT_EQ(asig, (std::multiset<std::string>{"ING", "LEN", "MUS"})) << r;
  }
  // What the grid shows: each subject in its colours.
  const int32_t primera = CeldaConexion(Conex, 0, 0)->Linea;
  ASSERT_NE(primera, NINGUNO);
  EXPECT_EQ(ColorEnCelda(*f, 0, 0), ColorAsig(primera));

  // "Otra combinación": the second level moves, the first stays.
  const std::string fila0 = Fila(0), fila1 = Fila(1);
  QTest::mouseClick(f->BOtra, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(Fila(0), fila0);
  EXPECT_NE(Fila(1), fila1);
  const int32_t movida = CeldaConexion(Conex, 1, 0)->Linea;
  if (movida != NINGUNO) {
    EXPECT_EQ(ColorEnCelda(*f, 1, 0), ColorAsig(movida));
  }
  // No column joins two lessons with one teacher or classroom.
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < u; ++c) {
      const int32_t l = CeldaConexion(Conex, r, c)->Linea;
      if (l != NINGUNO) {
        EXPECT_FALSE(ConflictoEnColumna(Conex, l, c)) << r << "," << c;
      }
    }

  // Dragging the first level's first lesson past the last used position
  // puts it on the first free one.
  const QPoint desde = CentroCelda(*f, 1, 2);
  const int xFinal = CentroCelda(*f, u + 1, 2).x();
  QTest::mousePress(f->DGConex->viewport(), Qt::LeftButton, {}, desde);
  QTest::mouseMove(f->DGConex->viewport(), QPoint(xFinal, desde.y()));
  QTest::mouseRelease(f->DGConex->viewport(), Qt::LeftButton, {}, QPoint(xFinal, desde.y()));
  QApplication::processEvents();
  EXPECT_EQ(CeldaConexion(Conex, 0, 0)->Linea, NINGUNO);
  EXPECT_EQ(CeldaConexion(Conex, 0, u)->Linea, primera);
  EXPECT_EQ(f->DGConex->ColCount(), u + 3);
  // The lesson dropped is the grid's current cell: its colours show exchanged.
  EXPECT_EQ(f->DGConex->Col(), u + 1);
  EXPECT_EQ(f->DGConex->Row(), 2);
  EXPECT_EQ(ColorEnCelda(*f, 0, u), plat::ColorQt(NomAsig[LineasAsig[primera].IdAsig].ColorFuente));
  EXPECT_EQ(ColorEnCelda(*f, 0, 0), QColor(Qt::white));

  // "Fijar": the connection keeps its distribution; the buttons leave it.
  QTest::mouseClick(f->CBFijarConex, Qt::LeftButton, {}, QPoint(8, f->CBFijarConex->height() / 2));
  EXPECT_EQ(Conexiones[Conex].Tipo, CONEX_FLEXIBLE_FIJA);
  const std::string fijada = Fila(1);
  QTest::mouseClick(f->BOtra, Qt::LeftButton);
  QTest::mouseClick(f->BOtra2, Qt::LeftButton);
  EXPECT_EQ(Fila(1), fijada);
  QTest::mouseClick(f->CBFijarConex, Qt::LeftButton, {}, QPoint(8, f->CBFijarConex->height() / 2));
  EXPECT_EQ(Conexiones[Conex].Tipo, CONEX_FLEXIBLE);

  // Another tab hides the window; coming back shows it again.
  datos_->MostrarPestana("TabAsig");
  QApplication::processEvents();
  EXPECT_FALSE(f->isVisible());
  datos_->MostrarPestana("TabConex");
  QApplication::processEvents();
  EXPECT_TRUE(f->isVisible());
}

TEST_F(DistriConexRecorrido, ColourOfTheConnection) {
  TFormDistriConex* f = AbrirConexion();
  ASSERT_NE(f, nullptr);
  CuandoHaya([] { return FormColor && FormColor->isVisible(); }, [] {
    EXPECT_EQ(FormColor->windowTitle(), QStringLiteral("Color de la conexión en el horario"));
    FormColor->ColorFondo = ColorLista(14);
    FormColor->ColorLetra = ColorLista(1);
    FormColor->Estilo = 4;
    QTest::mouseClick(FormColor->BOK, Qt::LeftButton);
  });
  QTest::mouseClick(f->BColorConex, Qt::LeftButton);
  EXPECT_EQ(DataMod->TablaConex.FieldByName("COLORFONDO").AsString(), std::to_string(ColorLista(14)));
  EXPECT_EQ(DataMod->TablaConex.FieldByName("ESTILOFOND").AsInteger(), 4);
  EXPECT_EQ(Conexiones[Conex].ColorFondo, ColorLista(14));
  EXPECT_EQ(Conexiones[Conex].EstiloFondo, 4);
  EXPECT_EQ(f->ShapeMuestraConex->Fondo(), ColorLista(14));
  EXPECT_EQ(f->ShapeMuestraConex->Estilo(), 4);
  EXPECT_EQ(f->ShapeMuestraSolidoConex->Estilo(), plat::bsSolid);
}

TEST_F(DistriConexRecorrido, PlacedLessonsShowTheirDayAndHourAndAskBeforeRebuilding) {
  ASSERT_NO_FATAL_FAILURE(ColocarTodasSinVentana(*v_));
  TFormDistriConex* f = AbrirConexion();
  ASSERT_NE(f, nullptr);
  const TCeldaConexion* c = CeldaConexion(Conex, 0, 0);
  ASSERT_GE(c->Fijada, 0) << "the generator placed the connection";
  const int h2 = 2 * NumHoras;
  char esperado[80];
  std::snprintf(esperado, sizeof esperado, "Día: %d, Hora: %1.1f", c->Fijada / h2 + 1,
                (c->Fijada % h2 + 2) / 2.0);
  const QPoint p = CentroCelda(*f, 1, 2);
  QTest::mouseClick(f->DGConex->viewport(), Qt::LeftButton, {}, p);
  QApplication::processEvents();
  EXPECT_EQ(f->LDiaHora->text(), QString::fromUtf8(esperado));
  // A placed lesson cannot be dragged.
  const std::string antes = Fila(0);
  QTest::mousePress(f->DGConex->viewport(), Qt::LeftButton, {}, p);
  QTest::mouseRelease(f->DGConex->viewport(), Qt::LeftButton, {},
                      CentroCelda(*f, PosicionesUsadasConexion(Conex) + 1, 2));
  EXPECT_EQ(Fila(0), antes);

  // Rebuilding asks first; No leaves the timetable as it is.
  ui_.mensajes.clear();  // the generation's own question
  ui_.Responder(plat::IDNO);
  QTest::mouseClick(f->BActDistribSes, Qt::LeftButton);
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_EQ(ui_.mensajes[0].titulo, std::string(TitulosMensaje[1]));
  EXPECT_EQ(ui_.mensajes[0].texto,
            "Hay sesiones colocadas en esta conexión. Para efectuar esta acción hay que "
            "quitarlas. ¿Continuar?");
  EXPECT_GE(CeldaConexion(Conex, 0, 0)->Fijada, 0);
  // Yes removes the connection's lessons and lays it out afresh.
  ui_.Responder(plat::IDYES);
  QTest::mouseClick(f->BActDistribSes, Qt::LeftButton);
  QApplication::processEvents();
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    if (Sesiones[s].NConFlex == Conex) {
      EXPECT_EQ(Sesiones[s].Posicion, -1) << s;
    }
  }
  EXPECT_EQ(f->Estado.ConexionActual, Conex);
  EXPECT_TRUE(f->isVisible());
}

namespace {

// After "Actualizar/Primera/Quitar" the member lines below show only the
// optional columns whose options are on: alternative classrooms switched off
// since the columns were last laid out lose their four columns.
TEST_F(DistriConexRecorrido, RebuildingShowsOnlyTheColumnsInUse) {
  TFormDistriConex* f = AbrirConexion();
  ASSERT_NE(f, nullptr);
  plat::TDBGrid* g = datos_->DBGridConex;
  ASSERT_NE(g, nullptr);
  const int previo = UsarAulasAlter;
  UsarAulasAlter = 1;
  datos_->AjustarColumnas();
  ASSERT_GE(g->ColumnaDeCampo("AULA1"), 0);
  ASSERT_FALSE(g->isColumnHidden(g->ColumnaDeCampo("AULA1")));
  UsarAulasAlter = 0;
  QTest::mouseClick(f->BActDistribSes, Qt::LeftButton);
  QApplication::processEvents();
  for (const char* campo : {"AULA1", "AULA2", "AULA3", "AULA4"}) {
    SCOPED_TRACE(campo);
    const int c = g->ColumnaDeCampo(campo);
    ASSERT_GE(c, 0);
    EXPECT_TRUE(g->isColumnHidden(c));
  }
  EXPECT_FALSE(g->isColumnHidden(g->ColumnaDeCampo("AULA0")));
  UsarAulasAlter = previo;
}

}  // namespace

}  // namespace prueba_districonex_recorrido
