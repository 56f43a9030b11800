// The report tabs, the comments tab, permute and swap through the real main
// window on the solved sample school: a report fills when its tab is shown,
// a row leads to its session in the session panel, a click on a title sorts
// and marks it, the teacher reports hide the panel, comments typed in the
// tab reach the teachers of the pattern when the tab is left and the
// solution comment when the timetable is saved, two lessons marked in a
// teacher's timetable exchange places, and two days swap.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ServiciosPrograma.h"
#include "dataentry/Datos.h"
#include "generator/Choques.h"
#include "generator/qt/Permutar.h"
#include "generator/qt/intercam.h"
#include "model/K.h"
#include "solutions/PonerEditada.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/EtiquetaRecortada.h"
#include "platform/qt/RejillaDB.h"
#include "platform/qt/TextoRejilla.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "storage/Archivo.h"
#include "shell/Main.h"
#include "hosting/Marcos.h"
#include "storage/modulo.h"
#include "solutions/Geometria.h"
#include "solutions/InfoSesion.h"
#include "solutions/ComentariosSoluc.h"
#include "solutions/Informes.h"
#include "solutions/Permutar.h"
#include "solutions/soluc.h"
#include "tests/Esperas.h"
#include "tests/TempDir.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_informes_recorrido {

namespace {

std::string Abrev(const TEntidad& e) { return std::string(plat::TextoCampo(e.Abrev)); }

class InformesRecorrido : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacionDePrueba("test_informes_recorrido");
    DirPrograma = prog_.ruta();
    InstalarServiciosPrograma();
    archivo_ = CopiarEjemplo(prog_.ruta());
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog_.ruta(), dm_, v_));
    ASSERT_EQ(AbrirHorario(*v_, archivo_.string(), false), 1);
    ASSERT_NO_FATAL_FAILURE(ColocarTodasSinVentana(*v_));
    v_->resize(1280, 800);
    v_->show();
    QApplication::processEvents();
    marco_ = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
    ASSERT_NE(marco_, nullptr);
    ReorganizacionAutomatica = 0;
    VerCambiosMano = [](TVerCambios&) { return 200; };
    OrdenInformes.clear();
  }
  void TearDown() override {
    VerCambiosMano = nullptr;
    marco_ = nullptr;
    v_.reset();
    dm_.reset();
    Servicios = TServiciosMain{};
    VolcarEdicionesPendientes = nullptr;
    DirPrograma.clear();
    ArchivoDatos.clear();
  }

  // A click on the tab of `pagina` in a page control, as the user does.
  static void ClicPestana(QTabWidget* pc, QWidget* pagina) {
    const int i = pc->indexOf(pagina);
    ASSERT_GE(i, 0);
    QTabBar* b = pc->tabBar();
    QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(i).center());
    QApplication::processEvents();
    ASSERT_EQ(pc->currentWidget(), pagina);
  }
  static void ClicFila(plat::TDBGrid* g, int fila, int columna = 1) {
    QApplication::processEvents();
    const QRect r = g->visualRect(g->model()->index(fila, columna));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    QApplication::processEvents();
  }
  static void ClicTitulo(plat::TDBGrid* g, const std::string& campo) {
    const int c = g->ColumnaDeCampo(campo);
    ASSERT_GE(c, 0) << campo;
    QHeaderView* h = g->horizontalHeader();
    const int x = h->sectionViewportPosition(c) + h->sectionSize(c) / 2;
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
    QApplication::processEvents();
  }
  // A click on day d, half-hour position p of the teacher's timetable.
  void Pulsar(int d, int p) {
    plat::RejillaDibujo* g = marco_->DrawGridProf;
    QApplication::processEvents();
    const int fila = (p - 2 * (marco_->Vista.ModeloActual->HoraDesde - 1)) / PasoPosiciones() + 1;
    g->MoveCurrent(d + 1, fila);
    QApplication::processEvents();
    const plat::TRect r = g->CellRect(d + 1, fila);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(r.Left + 5, r.Top + 3));
    QApplication::processEvents();
  }
  // A teacher with two one-hour lessons outside connections on different
  // days, shown; their slots.
  bool DosLecciones(int32_t& a, int32_t& b) {
    for (int f = 0; f < static_cast<int>(marco_->Filas[0].size()); ++f) {
      marco_->IrAFila(1, f);
      QApplication::processEvents();
      const int32_t* o = Ocupacion(&Profes[marco_->Vista.EntidadActual]);
      a = b = -1;
      for (int32_t s = 0; s < PosicionesEnUso(); s += 2) {
        const int32_t x = o[s];
        if (x < 0 || Sesiones[x].PosicionLeccion != 0 || Sesiones[x].NCon != NINGUNO ||
            Sesiones[x].AnchoLeccion != 1 || Sesiones[x].Posicion != s || (Sesiones[x].Flags & SES_FIJA))
          continue;
        if (a < 0) a = s;
        else if (s / PosicionesPorDia() != a / PosicionesPorDia() &&
                 Sesiones[x].Grupo != Sesiones[o[a]].Grupo) {
          b = s;
          return true;
        }
      }
    }
    return false;
  }

  // A click on the first row of a report grid: the way into the frame a
  // user takes. Qt reports focus changes only inside the active window,
  // which the offscreen screen does not always give the main window; the
  // change is then reported as Qt reports it.
  void EntrarPorInforme(plat::TDBGrid* g) { ClicConFoco(g, [g] { ClicFila(g, 0); }); }
  // A click that moves the keyboard to `foco`, told as Qt tells it when the
  // window is not the active one.
  void ClicConFoco(QWidget* foco, const std::function<void()>& clic) {
    QWidget* antes = v_->focusWidget();
    const bool activa = QApplication::activeWindow() == v_.get();
    clic();
    QApplication::processEvents();
    if (!activa) {
      emit qApp->focusChanged(antes, foco);
      QApplication::processEvents();
    }
  }
  // Where the keyboard goes in the main window: its own record of its
  // focus child, kept whether or not the window is active.
  bool FocoEn(QWidget* w) const {
    QWidget* f = v_->focusWidget();
    return f && (f == w || w->isAncestorOf(f));
  }

  plat::UiDePrueba ui_;
  TempDir prog_;
  std::filesystem::path archivo_;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
  TMarcoSoluc* marco_ = nullptr;
};

TEST_F(InformesRecorrido, AReportRowLeadsToItsSessionAndATitleSorts) {
  ASSERT_NO_FATAL_FAILURE(ClicPestana(marco_->PageControl, marco_->TabColocadas));
  EXPECT_EQ(marco_->InformeActual, "colocadas");
  plat::TDBGrid* g = marco_->DBGridColocadas;
  const int filas = static_cast<int>(FilasInforme("colocadas").size());
  ASSERT_GT(filas, 10);
  EXPECT_EQ(g->model()->rowCount(), filas);
  EXPECT_LT(g->ColumnaDeCampo("POSICION"), 0);  // never shown
  EXPECT_EQ(g->model()->headerData(g->ColumnaDeCampo("GRUP"), Qt::Horizontal).toString().toStdString(),
            "Grup.");
  // A row shows its session in the docked panel.
  ClicFila(g, 3);
  const int32_t s = marco_->SesionFilaActual();
  ASSERT_GE(s, 0);
  EXPECT_EQ(SesionActual, s);
  TFormInfoSesion* p = PanelInfoSesion();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->isVisible());
  EXPECT_EQ(plat::Utf8AWin1252(p->labNomAsg->text().toStdString()),
            std::string(plat::TextoCampo(NomAsig[Sesiones[s].Asig].Abrev)));
  // A click on "Asig." sorts by it and draws that title red.
  ASSERT_NO_FATAL_FAILURE(ClicTitulo(g, "ASIG"));
  EXPECT_EQ(DataMod->TablaColocadas.IndexName(), "ASIG");
  EXPECT_EQ(OrdenInformes, "TablaColocadasASIG");
  const int c = g->ColumnaDeCampo("ASIG");
  EXPECT_EQ(g->model()->headerData(c, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
            QColor(Qt::red));
  for (int f = 1; f < filas; ++f)
    EXPECT_LE(g->model()->index(f - 1, c).data().toString(), g->model()->index(f, c).data().toString());
  // The sorted rows still lead to their own sessions.
  ClicFila(g, filas - 1);
  const int32_t u = marco_->SesionFilaActual();
  ASSERT_GE(u, 0);
  EXPECT_EQ(SesionActual, u);
  EXPECT_EQ(plat::Utf8AWin1252(g->model()->index(filas - 1, c).data().toString().toStdString()),
            std::string(plat::TextoCampo(NomAsig[Sesiones[u].Asig].Abrev)));

  // Other reports: the unplaced list is empty after a full placement.
  ASSERT_NO_FATAL_FAILURE(ClicPestana(marco_->PageControl, marco_->TabSinColocar));
  EXPECT_EQ(marco_->DBGridSinColocar->model()->rowCount(),
            static_cast<int>(FilasInforme("sincolocar").size()));
  ASSERT_NO_FATAL_FAILURE(ClicPestana(marco_->PageControl, marco_->TabOtros));
  ASSERT_NO_FATAL_FAILURE(ClicPestana(marco_->PageControlOtros, marco_->TabProfDisp));
  EXPECT_EQ(marco_->InformeActual, "profdisp");
  EXPECT_FALSE(p->isVisible());  // the teacher reports hide the panel
  plat::TDBGrid* d = marco_->DBGridProfDisp;
  EXPECT_EQ(d->model()->rowCount(), static_cast<int>(FilasDisponibles(Profes).size()));
  EXPECT_GE(d->ColumnaDeCampo("L1"), 0);
  if (NumDias < MaxDias) {
    EXPECT_LT(d->ColumnaDeCampo(CampoHora(NumDias, 0)), 0);
  }
  EXPECT_LT(d->ColumnaDeCampo(CampoHora(0, NumHoras)), 0);
  // A title past the eighth hour or of a sixth day does not sort.
  ASSERT_NO_FATAL_FAILURE(ClicTitulo(d, "NOMPROF"));
  EXPECT_EQ(OrdenInformes, "TablaProfDispNOMPROF");
  ASSERT_NO_FATAL_FAILURE(ClicPestana(marco_->PageControlOtros, marco_->TabInfHorProf));
  EXPECT_EQ(marco_->DBGridInfoProf->model()->rowCount(), static_cast<int>(FilasInfoProf().size()));
  ASSERT_NO_FATAL_FAILURE(ClicPestana(marco_->PageControlOtros, marco_->TabAulasDisp));
  ASSERT_NO_FATAL_FAILURE(ClicTitulo(marco_->DBGridAulasDisp, "AULA"));
  EXPECT_EQ(OrdenInformes, "TablaProfDispNOMPROF");  // never re-sorted
  ASSERT_NO_FATAL_FAILURE(ClicPestana(marco_->PageControlOtros, marco_->TabFijas));
  EXPECT_EQ(marco_->InformeActual, "fijas");
  EXPECT_EQ(marco_->DBGridFijas->model()->rowCount(), static_cast<int>(FilasInforme("fijas").size()));
}

TEST_F(InformesRecorrido, CommentsReachTheModelWhenTheTabIsLeftOrTheTimetableSaved) {
  marco_->IrAFila(1, 0);
  QApplication::processEvents();
  const int32_t prof = marco_->Vista.EntidadActual;
  ASSERT_NO_FATAL_FAILURE(ClicPestana(marco_->PageControl, marco_->TabComent));
  EXPECT_EQ(plat::Utf8AWin1252(marco_->EdAplicar->text().toStdString()), Abrev(Profes[prof]));
  EXPECT_FALSE(v_->Boton("SpeedButton9")->isEnabled());  // no printing here
  QTest::mouseClick(marco_->MemoComentIndiv->viewport(), Qt::LeftButton);
  QTest::keyClicks(marco_->MemoComentIndiv, QString::fromUtf8("Guardia en el patio"));
  marco_->EdAplicar->selectAll();
  QTest::keyClicks(marco_->EdAplicar, "*");
  ASSERT_NO_FATAL_FAILURE(ClicPestana(marco_->PageControl, marco_->TabProfe));
  for (int32_t i = 0; i < NumProfes; ++i) {
    if (Profes[i].Id == NINGUNO) continue;
    ASSERT_EQ(BuscarComentario(Profes, i), 1) << i;
    EXPECT_STREQ(BufferComentario, "Guardia en el patio");
  }
  // Back on the tab the comment is there; the solution comment typed and
  // saved without leaving the tab is in the file.
  ASSERT_NO_FATAL_FAILURE(ClicPestana(marco_->PageControl, marco_->TabComent));
  EXPECT_EQ(marco_->MemoComentIndiv->toPlainText().toStdString(), "Guardia en el patio");
  QTest::mouseClick(marco_->MemoComent->viewport(), Qt::LeftButton);
  QTest::keyClicks(marco_->MemoComent, "Revisar el ");
  marco_->MemoComent->insertPlainText(QString::fromUtf8("año"));
  ASSERT_EQ(v_->SalvarDatos(archivo_.string()), 1);
  EXPECT_EQ(plat::Win1252AUtf8(std::string(plat::TextoCampo(NotasSolucion, 1200))), "Revisar el año");
  // The memo keeps at most its 300th character out.
  marco_->MemoComentIndiv->setPlainText(QString(400, QLatin1Char('x')));
  EXPECT_EQ(marco_->MemoComentIndiv->toPlainText().size(), LargoComentarioIndividual);
}

// Every comment record held by teachers, groups or classrooms that are
// gone (deleted, or left by an old file): a comment typed is still kept,
// and nothing is said because nothing failed.
TEST_F(InformesRecorrido, ACommentIsKeptWhenEveryRecordIsHeldByEntitiesThatAreGone) {
  const int registros = std::min(NumProfes + NumGrupos + NumAulas, MaxComentarios);
  for (int i = 0; i < registros; ++i) {
    Comentarios[i].Tipo = 'G';
    Comentarios[i].IdEntidad = MaxGrupos - 1 - (i % 50);
    std::memcpy(Comentarios[i].Texto, "viejo", 6);
  }
  for (int32_t g = 0; g < NumGrupos; ++g) ASSERT_LT(Grupos[g].Id, MaxGrupos - 50);
  marco_->IrAFila(1, 0);
  QApplication::processEvents();
  const int32_t prof = marco_->Vista.EntidadActual;
  ASSERT_NO_FATAL_FAILURE(ClicPestana(marco_->PageControl, marco_->TabComent));
  QTest::mouseClick(marco_->MemoComentIndiv->viewport(), Qt::LeftButton);
  QTest::keyClicks(marco_->MemoComentIndiv, QString::fromUtf8("Jefe de estudios"));
  ui_.mensajes.clear();
  ASSERT_NO_FATAL_FAILURE(ClicPestana(marco_->PageControl, marco_->TabProfe));
  EXPECT_TRUE(ui_.mensajes.empty());
  ASSERT_EQ(BuscarComentario(Profes, prof), 1);
  EXPECT_STREQ(BufferComentario, "Jefe de estudios");
  ASSERT_NO_FATAL_FAILURE(ClicPestana(marco_->PageControl, marco_->TabComent));
  EXPECT_EQ(marco_->MemoComentIndiv->toPlainText().toStdString(), "Jefe de estudios");
}

TEST_F(InformesRecorrido, TwoMarkedLessonsExchangePlaces) {
  marco_->PageControl->setCurrentWidget(marco_->TabProfe);
  QApplication::processEvents();
  int32_t a, b;
  ASSERT_TRUE(DosLecciones(a, b));
  const int32_t prof = marco_->Vista.EntidadActual;
  const int32_t sa = Ocupacion(&Profes[prof])[a], sb = Ocupacion(&Profes[prof])[b];
  const int porDia = PosicionesPorDia();
  EXPECT_TRUE(marco_->MPermutar->isVisible());
  for (int32_t slot : {a, b}) {
    Pulsar(slot / porDia, slot % porDia);
    CuandoHaya([] { return FormPermutar && FormPermutar->isVisible(); },
               [] { QTest::mouseClick(FormPermutar->BMarcar, Qt::LeftButton); });
    marco_->MPermutar->trigger();
    QApplication::processEvents();
  }
  EXPECT_EQ(NumPermutar(), 2);
  CuandoHaya([] { return FormPermutar && FormPermutar->isVisible(); },
             [] { QTest::mouseClick(FormPermutar->BPermutar, Qt::LeftButton); });
  v_->Boton("SpeedButtonPermutar")->click();
  QApplication::processEvents();
  // The viewer's Poner took it: the two lessons changed places.
  EXPECT_EQ(ComprobarSinChoques(), 0);
  EXPECT_EQ(Sesiones[sa].Posicion, b);
  EXPECT_EQ(Sesiones[sb].Posicion, a);
  EXPECT_EQ(NumPermutar(), 0);
}

TEST_F(InformesRecorrido, TwoDaysOfATeacherSwap) {
  marco_->PageControl->setCurrentWidget(marco_->TabProfe);
  QApplication::processEvents();
  int32_t a, b;
  ASSERT_TRUE(DosLecciones(a, b));
  const int32_t prof = marco_->Vista.EntidadActual;
  const int porDia = PosicionesPorDia();
  Pulsar(a / porDia, a % porDia);
  const int32_t sa = Ocupacion(&Profes[prof])[a];
  const int d1 = a / porDia, d2 = b / porDia;
  CuandoHaya([] { return FormIntercambiar && FormIntercambiar->isVisible(); }, [=] {
    FormIntercambiar->EdDia1->setValue(d1 + 1);
    FormIntercambiar->EdDia2->setValue(d2 + 1);
    QTest::mouseClick(FormIntercambiar->BOKdh, Qt::LeftButton);
  });
  v_->Boton("SpeedButtonIntercambiar")->click();
  QApplication::processEvents();
  EXPECT_EQ(ComprobarSinChoques(), 0);
  // The teacher's lesson of the first day stands on the second day now.
  EXPECT_EQ(Sesiones[sa].Posicion / porDia, d2);
  EXPECT_EQ(Sesiones[sa].Posicion % porDia, a % porDia);
}

TEST_F(InformesRecorrido, TheTeachersOfTwoAssignmentsAreExchangedFromTheSwapDialog) {
  marco_->PageControl->setCurrentWidget(marco_->TabProfe);
  QApplication::processEvents();
  int32_t a, b;
  ASSERT_TRUE(DosLecciones(a, b));
  const int porDia = PosicionesPorDia();
  Pulsar(a / porDia, a % porDia);
  // Two lines of one group outside connections, of two fixed teachers.
  int32_t l1 = -1, l2 = -1;
  for (int32_t i = 0; i < NumLineas && l2 < 0; ++i) {
    const TLineaAsig& x = LineasAsig[i];
    if (x.Id == NINGUNO || x.NCon != NINGUNO || x.IdProf < 0 || x.IdProf >= INDETERMINADO) continue;
    if (l1 < 0) {
      l1 = i;
    } else if (x.IdGrupo == LineasAsig[l1].IdGrupo && x.IdProf != LineasAsig[l1].IdProf &&
               x.IdAsig != LineasAsig[l1].IdAsig) {
      l2 = i;
    }
  }
  ASSERT_GE(l2, 0);
  auto texto = [](const char* c) { return QString::fromStdString(plat::Win1252AUtf8(c)); };
  const std::string p1 = LineasAsig[l1].Prof, p2 = LineasAsig[l2].Prof;
  // The same teacher twice is refused with a message, nothing changes.
  auto elegir = [&](int32_t x, int32_t y) {
    CuandoHaya([] { return FormIntercambiar && FormIntercambiar->isVisible(); }, [=] {
      TFormIntercambiar& f = *FormIntercambiar;
      f.PageControl1->setCurrentWidget(f.TabTextoLibre);
      f.wwDBLookupComboDlgNomAsg1->setCurrentText(texto(LineasAsig[x].Asig));
      f.wwDBLookupComboDlgGrupos1->setCurrentText(texto(LineasAsig[x].Grup));
      f.wwDBLookupComboDlgProfes1->setCurrentText(texto(LineasAsig[x].Prof));
      f.wwDBLookupComboDlgNomAsg2->setCurrentText(texto(LineasAsig[y].Asig));
      f.wwDBLookupComboDlgGrupos2->setCurrentText(texto(LineasAsig[y].Grup));
      f.wwDBLookupComboDlgProfes2->setCurrentText(texto(LineasAsig[y].Prof));
      QTest::mouseClick(f.BOKProfes, Qt::LeftButton);
    });
    v_->Boton("SpeedButtonIntercambiar")->click();
    QApplication::processEvents();
  };
  elegir(l1, l1);
  ASSERT_FALSE(ui_.mensajes.empty());
  EXPECT_EQ(ui_.mensajes.back().texto, "El profesor es el mismo.");
  EXPECT_EQ(std::string(LineasAsig[l1].Prof), p1);
  // The exchange: each line names the other teacher, the grids stay whole.
  DatosModificados = 0;
  elegir(l1, l2);
  EXPECT_EQ(std::string(LineasAsig[l1].Prof), p2);
  EXPECT_EQ(std::string(LineasAsig[l2].Prof), p1);
  EXPECT_EQ(DatosModificados, 1);
  EXPECT_EQ(ComprobarSinChoques(), 0);
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    if (Sesiones[s].Linea == l1) {
      EXPECT_EQ(Sesiones[s].Prof, LineasAsig[l1].IdProf);
    }
  }
}


// While the data have errors, a click into the solution frame sends the
// keyboard back to the data frame and changes nothing there: the data
// frame keeps the tool bar and menus, no session is rebuilt from the faulty
// data. Mended, the same click enters the frame, rebuilding the sessions
// once as automatic reorganising asks.
TEST_F(InformesRecorrido, WithErrorsInTheDataTheFrameSendsTheKeyboardBackToTheData) {
  ASSERT_NO_FATAL_FAILURE(ClicPestana(marco_->PageControl, marco_->TabColocadas));
  auto* datos = dynamic_cast<TMarcoDatos*>(MarcoDatos);
  ASSERT_NE(datos, nullptr);
  ASSERT_TRUE(datos->isVisible());
  datos->PageControl->setCurrentIndex(static_cast<int>(TPestana::Asig));
  QApplication::processEvents();
  // A subject line names a subject that does not exist.
  TTable& asig = DataMod->TablaAsig;
  asig.First();
  const std::string original = asig.FieldByName("ASIG").AsString();
  asig.Edit();
  asig.FieldByName("ASIG").SetAsString("QQQ");
  asig.Post();
  DatosSinComprobar = 1;
  datos->DBGridAsig->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  ASSERT_TRUE(FocoEn(datos));
  ReorganizacionAutomatica = 1;
  SesionesAlDia = 0;
  const std::string informe = marco_->InformeActual;
  // No frame is the current one until one is entered.
  MarcoSoluc = nullptr;

  ASSERT_NO_FATAL_FAILURE(EntrarPorInforme(marco_->DBGridColocadas));
  EXPECT_EQ(HayErrores, 1);
  EXPECT_TRUE(FocoEn(datos));
  EXPECT_FALSE(FocoEn(marco_));
  EXPECT_FALSE(v_->PanelSBDatos->isHidden());
  EXPECT_TRUE(v_->PanelSBSoluc->isHidden());
  EXPECT_EQ(SesionesAlDia, 0);  // nothing rebuilt from the faulty data
  EXPECT_EQ(MarcoSoluc, nullptr);
  EXPECT_EQ(marco_->InformeActual, informe);

  // Mended, the same click enters the frame.
  for (asig.First(); !asig.Eof() && asig.FieldByName("ASIG").AsString() != "QQQ";) asig.Next();
  ASSERT_FALSE(asig.Eof());
  asig.Edit();
  asig.FieldByName("ASIG").SetAsString(original);
  asig.Post();
  DatosSinComprobar = 1;
  SesionesAlDia = 0;
  ASSERT_NO_FATAL_FAILURE(EntrarPorInforme(marco_->DBGridColocadas));
  EXPECT_EQ(HayErrores, 0);
  EXPECT_TRUE(FocoEn(marco_));
  EXPECT_FALSE(v_->PanelSBSoluc->isHidden());
  EXPECT_TRUE(v_->PanelSBDatos->isHidden());
  EXPECT_EQ(MarcoSoluc, marco_);
  EXPECT_EQ(SesionesAlDia, 1);
  ReorganizacionAutomatica = 0;
}


// Every report tab shows each of its column titles whole: the column is at
// least as wide as the widest line of its title in the header's font, and
// never narrower than its width in characters.
TEST_F(InformesRecorrido, EveryReportTitleFitsItsColumn) {
  std::vector<std::pair<QWidget*, QWidget*>> pestanas = {{marco_->TabSinColocar, nullptr},
                                                         {marco_->TabColocadas, nullptr}};
  for (int i = 0; i < marco_->PageControlOtros->count(); ++i)
    pestanas.emplace_back(marco_->TabOtros, marco_->PageControlOtros->widget(i));
  int vistas = 0;
  for (const auto& [pagina, interior] : pestanas) {
    ASSERT_NO_FATAL_FAILURE(ClicPestana(marco_->PageControl, pagina));
    if (interior) {
      ASSERT_NO_FATAL_FAILURE(ClicPestana(marco_->PageControlOtros, interior));
    }
    const std::string informe = marco_->InformePestana();
    plat::TDBGrid* g = marco_->RejillaInforme(informe);
    ASSERT_NE(g, nullptr) << informe;
    ASSERT_TRUE(g->isVisible()) << informe;
    QHeaderView* h = g->horizontalHeader();
    const QFontMetrics fh(h->font());
    const QFontMetrics fm(g->font());
    const int margen = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    for (int c = 0; c < g->model()->columnCount(); ++c) {
      if (h->isSectionHidden(c)) continue;
      const QString titulo = g->model()->headerData(c, Qt::Horizontal).toString();
      int necesario = 0;
      for (const QString& linea : titulo.split(QLatin1Char('\n')))
        necesario = std::max(necesario, fh.horizontalAdvance(linea) + margen);
      EXPECT_GE(h->sectionSize(c), necesario) << informe << " " << titulo.toStdString();
      const std::string campo = g->Modelo()->Columnas()[static_cast<std::size_t>(c)].campo;
      if (plat::dbase::TField* f = g->Tabla()->FindField(campo)) {
        EXPECT_GE(h->sectionSize(c), plat::AnchoEnPixeles(f->DisplayWidth(), fm))
            << informe << " " << campo;
      }
      ++vistas;
    }
  }
  EXPECT_GT(vistas, 8 * 13);
}


// Going back and forth between the data and a report with the session
// panel docked beside it, everything stays on a screen of 1280 x 800: the
// tool bar never shows the data and the solution buttons together (which
// would widen the window for good), the panel's boxes and buttons and the
// status bar's figures lie inside the window, the figures whole.
TEST_F(InformesRecorrido, TheSessionPanelAndTheStatusBarStayOnAScreenOf1280x800) {
  auto* datos = dynamic_cast<TMarcoDatos*>(MarcoDatos);
  ASSERT_NE(datos, nullptr);
  datos->PageControl->setCurrentIndex(static_cast<int>(TPestana::Asig));
  QApplication::processEvents();
  ASSERT_NO_FATAL_FAILURE(ClicPestana(marco_->PageControl, marco_->TabColocadas));
  plat::TDBGrid* g = marco_->DBGridColocadas;
  plat::TDBGrid* d = datos->DBGridAsig;
  for (int vuelta = 0; vuelta < 2; ++vuelta) {
    // The data grid takes the keyboard as a click gives it.
    ClicConFoco(d, [d] { d->setFocus(Qt::MouseFocusReason); });
    EXPECT_FALSE(v_->PanelSBDatos->isHidden());
    EXPECT_TRUE(v_->PanelSBSoluc->isHidden());
    EXPECT_LE(v_->width(), 1280) << "in the data, round " << vuelta;
    ClicConFoco(g, [g] { ClicFila(g, 2); });
    EXPECT_TRUE(v_->PanelSBDatos->isHidden());
    EXPECT_FALSE(v_->PanelSBSoluc->isHidden());
    EXPECT_LE(v_->width(), 1280) << "in the report, round " << vuelta;
  }
  EXPECT_LE(v_->height(), 800);
  TFormInfoSesion* p = PanelInfoSesion();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(p->isVisible());
  EXPECT_EQ(SesionActual, marco_->SesionFilaActual());
  const QRect ventana = v_->rect();
  int vistos = 0;
  for (QWidget* raiz : {static_cast<QWidget*>(p), static_cast<QWidget*>(v_->statusBar())})
    for (QWidget* w : raiz->findChildren<QWidget*>()) {
      if (!w->isVisible()) continue;
      const QRect r(w->mapTo(v_.get(), QPoint(0, 0)), w->size());
      EXPECT_TRUE(ventana.contains(r))
          << w->objectName().toStdString() << " " << w->metaObject()->className() << " at "
          << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
      ++vistos;
    }
  EXPECT_GT(vistos, 30);
  for (QWidget* w : {static_cast<QWidget*>(p->wwDBLookupComboDlgProfesLib),
                     static_cast<QWidget*>(p->wwDBLookupComboDlgGruposLib),
                     static_cast<QWidget*>(p->wwDBLookupComboDlgAulasLib), static_cast<QWidget*>(p->BPoner)})
    EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
  auto* cifras = dynamic_cast<plat::EtiquetaRecortada*>(v_->PanelCifras);
  ASSERT_NE(cifras, nullptr);
  ASSERT_FALSE(cifras->text().isEmpty());
  EXPECT_EQ(cifras->TextoVisible(), cifras->text());
}

}  // namespace

}  // namespace prueba_informes_recorrido
