// The session panel and the session editor through the real main window:
// a click on a lesson shows it in the docked panel, the teacher box moves
// it to another teacher in the grids, a free text is placed from the panel,
// Editar opens the modal editor on the cell, and a lesson cut in the frame
// is placed again by Generar > Poner > Sesión editada; after tab changes,
// the navigator, saving and a recovered data line the panel still shows the
// lesson of the outlined cell.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTabBar>
#include <QToolButton>

#include <filesystem>
#include <memory>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ServiciosPrograma.h"
#include "dataentry/Datos.h"
#include "model/Ajustes.h"
#include "generator/Choques.h"
#include "generator/qt/generar.h"
#include "model/K.h"
#include "solutions/PonerEditada.h"
#include "model/Soluc2.h"
#include "shell/AsistenteGenerar.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/RejillaDB.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "storage/Archivo.h"
#include "shell/Main.h"
#include "hosting/Marcos.h"
#include "storage/modulo.h"
#include "solutions/EditarSesion.h"
#include "solutions/Geometria.h"
#include "solutions/InfoSesion.h"
#include "solutions/PanelSesion.h"
#include "solutions/soluc.h"
#include "tests/Esperas.h"
#include "tests/MarcasProhibidas.h"
#include "tests/TempDir.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_panel_recorrido {

namespace {

std::string Texto(const QString& q) { return plat::Utf8AWin1252(q.toStdString()); }
std::string Abrev(const TEntidad& e) { return std::string(plat::TextoCampo(e.Abrev)); }

class PanelRecorrido : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacionDePrueba("test_panel_recorrido");
    DirPrograma = prog_.ruta();
    InstalarServiciosPrograma();
    const std::filesystem::path archivo = CopiarEjemploResuelto(prog_.ruta());
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog_.ruta(), dm_, v_));
    ASSERT_EQ(AbrirHorario(*v_, archivo.string(), false), 1);
    ASSERT_NE(ListaMarcoSoluc[0], nullptr);
    v_->resize(1280, 800);
    v_->show();
    QApplication::processEvents();
    marco_ = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
    ASSERT_NE(marco_, nullptr);
    // The sessions the test picks keep their numbers: no automatic
    // reorganisation when the frame takes the focus back from the panel.
    ReorganizacionAutomatica = 0;
    marco_->PageControl->setCurrentWidget(marco_->TabProfe);
    QApplication::processEvents();
    // Hand placements are accepted as the viewer's "Poner" would.
    VerCambiosMano = [](TVerCambios&) { return 200; };
  }
  void TearDown() override {
    VerCambiosMano = nullptr;
    marco_ = nullptr;
    v_.reset();
    dm_.reset();
    Servicios = TServiciosMain{};
    DirPrograma.clear();
    ArchivoDatos.clear();
  }

  int32_t Prof() const { return marco_->Vista.EntidadActual; }
  // A click on day d, half-hour position p of the timetable shown (the
  // teacher's unless another tab is chosen).
  void Pulsar(int d, int p) {
    plat::RejillaDibujo* g = marco_->Vista.PestanaHorario && marco_->Vista.RejillaActual
                                 ? marco_->Rejilla(marco_->Vista.TipoHorario)
                                 : marco_->DrawGridProf;
    QApplication::processEvents();
    const int fila = (p - 2 * (marco_->Vista.ModeloActual->HoraDesde - 1)) / PasoPosiciones() + 1;
    // Scrolled into view first: the docked panel narrows the grid.
    g->MoveCurrent(d + 1, fila);
    QApplication::processEvents();
    const plat::TRect r = g->CellRect(d + 1, fila);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(r.Left + 5, r.Top + 3));
    QApplication::processEvents();
  }
  // The first slot of the shown teacher holding a lesson (`ocupada`) or
  // nothing at all, on the hours shown.
  int32_t Hueco(bool ocupada) const {
    const int32_t* o = Ocupacion(&Profes[Prof()]);
    for (int32_t s = 0; s < PosicionesEnUso(); s += 2) {
      const int32_t x = o[s];
      const bool libre = x < 0 && o[PosicionesSemana + s] < 0 &&
                         BuscarTextoLibre(s / PosicionesPorDia(), s % PosicionesPorDia(), Profes,
                                          Prof()) < 0;
      if (ocupada ? x >= 0 && Sesiones[x].PosicionLeccion == 0 &&
                        Sesiones[x].NCon == NINGUNO && Sesiones[x].AnchoLeccion == 1
                  : libre)
        return s;
    }
    return -1;
  }

  // The panel describes the lesson of the cell the timetable shows
  // outlined (nothing for an empty cell), and the grid's cursor is there.
  void PanelComoLaCelda(const std::string& paso) {
    SCOPED_TRACE(paso);
    const TModeloCelda& m = *marco_->Vista.ModeloActual;
    const int32_t s = SesionCeldaMarco(marco_->Vista.Entidades, marco_->Vista.EntidadActual,
                                       m.SelDia, m.SelPosicion, m.SelMarco);
    EXPECT_EQ(SesionActual, s) << "outlined: " << (s >= 0 ? TextoSesion(Sesiones[s]) : "none");
    int32_t d = -1, p = -1, e = -1;
    ASSERT_TRUE(CeldaActual(marco_->Vista, d, p, e));
    EXPECT_EQ(d, m.SelDia);
    EXPECT_EQ(p, m.SelPosicion);
    TFormInfoSesion* panel = PanelInfoSesion();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    const TFichaSesion f = FichaSesion(s);
    EXPECT_EQ(Texto(panel->labNomAsg->text()), f.Asig);
    EXPECT_EQ(Texto(panel->labGrup->text()), f.Grup);
    EXPECT_EQ(Texto(panel->labProf->text()), f.Prof);
    EXPECT_EQ(Texto(panel->labdh->text()), s >= 0 ? f.DiaHora : std::string());
  }
  // A click on a tab of the timetable's frame, as a user changes tab.
  void ClicPestana(QWidget* w) {
    QTabBar* b = marco_->PageControl->tabBar();
    QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(marco_->PageControl->indexOf(w)).center());
    QApplication::processEvents();
  }
  static int Colocadas() {
    int n = 0;
    for (int32_t k = 0; k <= UltimaSesion; ++k) n += Sesiones[k].Posicion >= 0;
    return n;
  }

  plat::UiDePrueba ui_;
  TempDir prog_;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
  TMarcoSoluc* marco_ = nullptr;
};

TEST_F(PanelRecorrido, APickedLessonIsShownReassignedAndEdited) {
  // Step to a teacher with a one-unit lesson outside connections.
  int32_t slot = -1;
  for (int f = 0; f < static_cast<int>(marco_->Filas[0].size()) && slot < 0; ++f) {
    marco_->IrAFila(1, f);
    QApplication::processEvents();
    slot = Hueco(true);
  }
  ASSERT_GE(slot, 0);
  const int porDia = PosicionesPorDia();
  const int32_t s = Ocupacion(&Profes[Prof()])[slot];
  const int32_t propio = Prof();
  Pulsar(slot / porDia, slot % porDia);

  TFormInfoSesion* p = PanelInfoSesion();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->isVisible());
  EXPECT_GE(p->width(), 120);  // never squeezed out of sight
  EXPECT_EQ(SesionActual, s);
  EXPECT_EQ(Texto(p->labNomAsg->text()), std::string(plat::TextoCampo(NomAsig[Sesiones[s].Asig].Abrev)));
  EXPECT_EQ(Texto(p->labProf->text()), Abrev(Profes[propio]));
  EXPECT_FALSE(p->labHoras->text().isEmpty());
  EXPECT_TRUE(p->BQuitar->isEnabled());
  EXPECT_TRUE(p->DBGridSinColocar->isVisible());

  // Another teacher free at that slot takes the lesson.
  int32_t otro = -1;
  for (int32_t q = 0; q < NumProfes && otro < 0; ++q)
    if (q != propio && Profes[q].Id != NINGUNO && Ocupacion(&Profes[q])[slot] < 0 &&
        Ocupacion(&Profes[q])[PosicionesSemana + slot] < 0)
      otro = q;
  ASSERT_GE(otro, 0);
  p->wwDBLookupComboDlgProfesLib->SetTexto(Abrev(Profes[otro]));
  QTest::mouseClick(p->BPoner, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(Sesiones[s].ProfAsignado, otro);
  EXPECT_EQ(Sesiones[s].Posicion, slot);
  EXPECT_EQ(Ocupacion(&Profes[otro])[slot], s);
  EXPECT_NE(Ocupacion(&Profes[propio])[slot], s);
  EXPECT_EQ(ComprobarSinChoques(), 0);
  EXPECT_EQ(p->wwDBLookupComboDlgProfesLib->Texto(), Abrev(Profes[otro]));

  // Editar on the lesson's cell opens the editor on it.
  marco_->IrAFila(1, static_cast<int>(std::find(marco_->Filas[0].begin(), marco_->Filas[0].end(),
                                                otro) - marco_->Filas[0].begin()));
  QApplication::processEvents();
  Pulsar(slot / porDia, slot % porDia);
  std::string asig, pagina;
  int filas = -1;
  bool cajas = true, flexOculta = false;
  // Shown and filled: the status bar lets events through while it fills.
  CuandoHaya([] { return FormEditarSesion1 && FormEditarSesion1->isVisible() &&
                         !FormEditarSesion1->CargandoEditor; }, [&] {
    asig = Texto(FormEditarSesion1->labNomAsg->text());
      pagina = FormEditarSesion1->PageControl->currentWidget()->objectName().toStdString();
    filas = FormEditarSesion1->DBGridAsig->rowCount();
    cajas = FormEditarSesion1->wwDBLookupComboDlgProfesLib->isEnabled();
    flexOculta = FormEditarSesion1->DBGridAsig->isColumnHidden(11) &&
                 FormEditarSesion1->DBGridAsig->isColumnHidden(12);
    QTest::mouseClick(FormEditarSesion1->BCerrar, Qt::LeftButton);
  });
  marco_->MEditarClick(nullptr);
  QApplication::processEvents();
  EXPECT_EQ(asig, std::string(plat::TextoCampo(NomAsig[Sesiones[s].Asig].Abrev)));
  EXPECT_EQ(pagina, "TabSesion");
  EXPECT_GE(filas, 1);
  EXPECT_FALSE(cajas);  // a placed lesson keeps its assignments there
  EXPECT_EQ(flexOculta, UsarConexFlex == 0);
  EXPECT_EQ(FormEditarSesion1, nullptr);
  EXPECT_TRUE(marco_->isEnabled());
}

// After a lesson is moved by hand, the session panel shows that lesson, and
// the generation wizard, Editar and the panel's Quitar take it: never another
// lesson of the same teacher (the refresh that ends a move once picked the
// teacher's highest-numbered one).
TEST_F(PanelRecorrido, AfterAMoveThePanelAndItsCommandsTakeTheLessonUnderTheCursor) {
  const int porDia = PosicionesPorDia();
  // A teacher's lesson alone in its ring, not the teacher's last, and a
  // slot where its teacher, group and classroom are all free.
  int32_t desde = -1, hasta = -1, s = -1, ultima = -1;
  for (int f = 0; f < static_cast<int>(marco_->Filas[0].size()) && hasta < 0; ++f) {
    marco_->IrAFila(1, f);
    QApplication::processEvents();
    desde = Hueco(true);
    if (desde < 0) continue;
    s = Ocupacion(&Profes[Prof()])[desde];
    ultima = -1;
    for (int32_t k = 0; k <= UltimaSesion; ++k)
      if (Sesiones[k].Prof == Prof()) ultima = k;
    if (ultima == s || Sesiones[s].Flags & SES_FIJA) continue;
    const TSesion& x = Sesiones[s];
    for (int32_t t = 0; t < PosicionesEnUso() && hasta < 0; t += 2) {
      if (t / porDia == desde / porDia) continue;
      const auto libre = [t](const TEntidad* e, int capas) {
        const int32_t* o = Ocupacion(e);
        for (int k = 0; k < capas; ++k)
          if (o[k * PosicionesSemana + t] >= 0) return false;
        return true;
      };
      if (!libre(&Profes[Prof()], 2) || !libre(&Grupos[x.Grupo], 2)) continue;
      if (x.Aula >= 0 && x.Aula < NumAulas && !libre(&Aulas[x.Aula], CapasAula)) continue;
      if (BuscarTextoLibre(t / porDia, t % porDia, Profes, Prof()) >= 0) continue;
      hasta = t;
    }
  }
  ASSERT_GE(hasta, 0);
  ASSERT_NE(s, ultima);
  // A click docks the panel, then the lesson is dragged to the free slot.
  Pulsar(desde / porDia, desde % porDia);
  ASSERT_EQ(SesionActual, s);
  plat::RejillaDibujo* g = marco_->DrawGridProf;
  const auto punto = [&](int32_t slot) {
    const int fila =
        (slot % porDia - 2 * (marco_->Vista.ModeloActual->HoraDesde - 1)) / PasoPosiciones() + 1;
    g->MoveCurrent(slot / porDia + 1, fila);
    QApplication::processEvents();
    const plat::TRect r = g->CellRect(slot / porDia + 1, fila);
    return QPoint(r.Left + 5, r.Top + 3);
  };
  const QPoint a = punto(desde);
  QTest::mousePress(g->viewport(), Qt::LeftButton, {}, a);
  const QPoint b = punto(hasta);
  QTest::mouseMove(g->viewport(), b);
  QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, b);
  QApplication::processEvents();
  ASSERT_EQ(Sesiones[s].Posicion, hasta);

  TFormInfoSesion* p = PanelInfoSesion();
  ASSERT_NE(p, nullptr);
  const std::string asig(plat::TextoCampo(NomAsig[Sesiones[s].Asig].Abrev));
  EXPECT_EQ(SesionActual, s) << "the session panel after the move shows "
                             << TextoSesion(Sesiones[std::max(SesionActual, 0)]);
  EXPECT_EQ(Texto(p->labNomAsg->text()), asig) << "the session panel after the move";
  EXPECT_EQ(Texto(p->labGrup->text()), Abrev(Grupos[Sesiones[s].Grupo]))
      << "the session panel after the move";

  // The wizard offers to move this lesson.
  std::string mover;
  CuandoHaya([] { return FormAsistenteGenerar && FormAsistenteGenerar->isVisible(); }, [&] {
    mover = Texto(FormAsistenteGenerar->RBMoverActual->text());
    FormAsistenteGenerar->BCerrar->click();
  });
  v_->Item("MAsistenteGenerar")->trigger();
  QApplication::processEvents();
  EXPECT_NE(mover.find("(" + TextoSesion(Sesiones[s]) + ")"), std::string::npos)
      << "the generation wizard offers " << mover;

  // Editar opens the editor on it.
  int32_t editada = -1;
  CuandoHaya([] { return FormEditarSesion1 && FormEditarSesion1->isVisible() &&
                         !FormEditarSesion1->CargandoEditor; }, [&] {
    editada = FormEditarSesion1->SesionMostrada;
    QTest::mouseClick(FormEditarSesion1->BCerrar, Qt::LeftButton);
  });
  marco_->MEditarClick(nullptr);
  QApplication::processEvents();
  EXPECT_EQ(editada, s) << "Editar";

  // The panel's Quitar takes it out, and only it.
  const int32_t otra = Sesiones[ultima].Posicion;
  QTest::mouseClick(p->BQuitar, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(Sesiones[s].Posicion, -1) << "Quitar";
  EXPECT_EQ(Sesiones[ultima].Posicion, otra) << "Quitar took " << TextoSesion(Sesiones[ultima]);
}

TEST_F(PanelRecorrido, AFreeTextIsPlacedFromThePanel) {
  const int32_t slot = Hueco(false);
  ASSERT_GE(slot, 0);
  const int porDia = PosicionesPorDia();
  Pulsar(slot / porDia, slot % porDia);
  TFormInfoSesion* p = PanelInfoSesion();
  ASSERT_NE(p, nullptr);
  p->PageControl->setCurrentWidget(p->TabTextoLibre);
  QApplication::processEvents();
  EXPECT_EQ(p->wwDBLookupComboDlgProfesTexto->Texto(), Abrev(Profes[Prof()]));
  p->DBLookupComboDlgTexto[0]->SetTexto("GUARDIA");
  SolucionModificada = 0;
  QTest::mouseClick(p->BPonerTexto, Qt::LeftButton);
  QApplication::processEvents();
  const int32_t t = BuscarTextoLibre(slot / porDia, slot % porDia, Profes, Prof());
  ASSERT_GE(t, 0);
  EXPECT_STREQ(TextosLibres[t].Lineas[0], "GUARDIA");
  EXPECT_EQ(SolucionModificada, 1);
  EXPECT_TRUE(p->BQuitarTexto->isEnabled());
  // The line is offered again in the history of lines.
  EXPECT_TRUE(DataMod->TablaTextosCelda.FindKey({std::string("GUARDIA")}));
}

TEST_F(PanelRecorrido, ALessonCutInTheFrameIsPlacedByPonerSesionEditada) {
  const int32_t slot = Hueco(true);
  ASSERT_GE(slot, 0);
  const int porDia = PosicionesPorDia();
  const int32_t s = Ocupacion(&Profes[Prof()])[slot];
  Pulsar(slot / porDia, slot % porDia);
  marco_->MQuitarClick(nullptr);
  QApplication::processEvents();
  ASSERT_EQ(Sesiones[s].Posicion, -1);
  ASSERT_EQ(SesionEditada, s);
  {
    const TCuandoHaya correr([] { return FormGenerar && FormGenerar->isVisible(); },
                             [] {
                               FormGenerar->BGenerar->click();
                               FormGenerar->BSalir->click();
                             },
                             "the generation window");
    v_->Item("MPonerEditada")->trigger();
  }
  QApplication::processEvents();
  EXPECT_GE(Sesiones[s].Posicion, 0);
  EXPECT_EQ(ComprobarSinChoques(), 0);
}

// The list of unplaced lessons follows the commands that change what is
// unplaced while the outlined cell is empty: a lesson cut with Ctrl+X is
// listed; after a click on an empty cell, Deshacer puts it back and the
// list no longer shows it.
TEST_F(PanelRecorrido, TheUnplacedListFollowsCutAndUndoFromAnEmptyCell) {
  UiConDeshacer ui;
  ui.v = v_.get();
  int32_t lleno = -1, vacio = -1;
  for (int f = 0; f < static_cast<int>(marco_->Filas[0].size()) && (lleno < 0 || vacio < 0); ++f) {
    marco_->IrAFila(1, f);
    QApplication::processEvents();
    lleno = Hueco(true);
    vacio = Hueco(false);
  }
  ASSERT_GE(lleno, 0);
  ASSERT_GE(vacio, 0);
  const int porDia = PosicionesPorDia();
  const int colocadas = Colocadas();
  const auto filas = [] {
    TFormInfoSesion* p = PanelInfoSesion();
    return p && p->DBGridSinColocar->isVisible() ? p->DBGridSinColocar->rowCount() : -1;
  };
  const auto esperadas = [this] {
    return static_cast<int>(FilasSinColocar(Profes, Prof()).size());
  };
  Pulsar(lleno / porDia, lleno % porDia);
  const int32_t s = SesionActual;
  ASSERT_GE(s, 0);
  const int antes = esperadas();
  EXPECT_EQ(filas(), antes);

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::ControlModifier);
  QApplication::processEvents();
  ASSERT_LT(Sesiones[s].Posicion, 0);
  EXPECT_EQ(esperadas(), antes + 1);
  EXPECT_EQ(filas(), antes + 1);

  Pulsar(vacio / porDia, vacio % porDia);
  EXPECT_EQ(SesionActual, -1);
  EXPECT_EQ(filas(), antes + 1);
  QToolButton* deshacer = v_->Boton("SpeedButtonUndo");
  ASSERT_NE(deshacer, nullptr);
  ASSERT_TRUE(deshacer->isEnabled());
  QTest::mouseClick(deshacer, Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_GE(Sesiones[s].Posicion, 0);
  EXPECT_EQ(esperadas(), antes);
  EXPECT_EQ(filas(), antes);
  EXPECT_EQ(Colocadas(), colocadas);
  EXPECT_EQ(ComprobarSinChoques(), 0);
  EXPECT_TRUE(SesionesEnMarcaProhibida().empty());
}

}  // namespace

// Whatever the user does, the panel describes the lesson the timetable shows
// outlined (nothing for an empty cell), and the frame's commands take that
// cell: a tab change, the navigator, saving, and coming back from the data
// after a line was deleted and recovered.
TEST_F(PanelRecorrido, ThePanelShowsTheLessonOfTheOutlinedCell) {
  ReorganizacionAutomatica = 1;
  const auto coincide = [&](const std::string& paso) { PanelComoLaCelda(paso); };
  const auto pestana = [&](QWidget* w) { ClicPestana(w); };
  // A slot where the first and the third teacher both teach.
  const std::vector<int32_t>& filas = marco_->Filas[0];
  ASSERT_GE(filas.size(), 3u);
  int32_t slot = -1;
  for (int32_t t = 0; t < PosicionesEnUso() && slot < 0; t += 2)
    if (Ocupacion(&Profes[filas[0]])[t] >= 0 && Ocupacion(&Profes[filas[2]])[t] >= 0) slot = t;
  ASSERT_GE(slot, 0);
  marco_->IrAFila(1, 0);
  Pulsar(slot / PosicionesPorDia(), slot % PosicionesPorDia());
  ASSERT_GE(SesionActual, 0);
  coincide("a click on a lesson");

  pestana(marco_->TabGrupo);
  ASSERT_EQ(marco_->Vista.TipoHorario, 2);
  coincide("the groups' tab");
  // A lesson of the group at another hour: the teachers' tab keeps its own
  // outlined cell.
  int32_t otra = -1;
  for (int32_t t = 0; t < PosicionesEnUso() && otra < 0; t += 2)
    if (t % PosicionesPorDia() != slot % PosicionesPorDia() &&
        Ocupacion(&Grupos[marco_->Vista.EntidadActual])[t] >= 0)
      otra = t;
  ASSERT_GE(otra, 0);
  Pulsar(otra / PosicionesPorDia(), otra % PosicionesPorDia());
  ASSERT_GE(SesionActual, 0);
  coincide("a click on the groups' tab");
  pestana(marco_->TabProfe);
  coincide("back on the teachers' tab");

  QToolButton* siguiente = marco_->Panel4->findChildren<QToolButton*>()[3];
  ASSERT_EQ(siguiente->text(), QStringLiteral(">"));
  for (int k = 0; k < 2; ++k) {
    QTest::mouseClick(siguiente, Qt::LeftButton);
    QApplication::processEvents();
    coincide("'>' " + std::to_string(k + 1));
  }
  ASSERT_GE(SesionActual, 0);
  v_->Boton("SpeedButton3")->click();
  QApplication::processEvents();
  coincide("Salvar");
  pestana(marco_->TabAula);
  pestana(marco_->TabProfe);
  coincide("a tab and back after saving");

  // A line deleted and recovered in the data grid; the timetable's day
  // titles clicked bring the frame back, which rebuilds the sessions.
  int colocadas = 0;
  for (int32_t k = 0; k <= UltimaSesion; ++k) colocadas += Sesiones[k].Posicion >= 0;
  auto* datos = dynamic_cast<TMarcoDatos*>(MarcoDatos);
  ASSERT_NE(datos, nullptr);
  datos->PageControl->setCurrentIndex(static_cast<int>(TPestana::Asig));
  QApplication::processEvents();
  plat::TDBGrid* g = datos->DBGridAsig;
  const QModelIndex i = g->Modelo()->index(0, g->ColumnaDeCampo("NHORAS"));
  g->scrollTo(i);
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
  QApplication::processEvents();
  for (const char* orden : {"MSuprimirLinea", "MRecuperarLinea"}) {
    ASSERT_TRUE(v_->Item(orden)->isEnabled()) << orden;
    v_->Item(orden)->trigger();
    QApplication::processEvents();
  }
  plat::RejillaDibujo* rejilla = marco_->DrawGridProf;
  const plat::TRect titulo = rejilla->CellRect(rejilla->Col(), 0);
  QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, QPoint(titulo.Left + 5, titulo.Top + 3));
  QApplication::processEvents();
  coincide("Recuperar línea, then the timetable");
  int ahora = 0;
  for (int32_t k = 0; k <= UltimaSesion; ++k) ahora += Sesiones[k].Posicion >= 0;
  EXPECT_EQ(ahora, colocadas);
  EXPECT_EQ(ComprobarSinChoques(), 0);
}

// The outlined lesson's own line deleted with Ctrl+S and recovered with
// Ctrl+R in the lines grid: back in the timetable, whether the frame is
// entered by a click on the hours beside the outlined cell or through a tab
// change, with or without the automatic reorganisation that rebuilds the
// sessions, and then with the arrow keys, the panel describes the outlined
// lesson, and nothing was lost.
TEST_F(PanelRecorrido, AfterItsLineIsDeletedAndRecoveredThePanelShowsTheOutlinedLesson) {
  auto* datos = dynamic_cast<TMarcoDatos*>(MarcoDatos);
  ASSERT_NE(datos, nullptr);
  plat::RejillaDibujo* rejilla = marco_->DrawGridProf;
  const std::vector<int32_t>& filas = marco_->Filas[0];
  ASSERT_FALSE(filas.empty());
  int32_t slot = -1;
  for (int32_t t = 0; t < PosicionesEnUso() && slot < 0; t += 2)
    if (Ocupacion(&Profes[filas[0]])[t] >= 0) slot = t;
  ASSERT_GE(slot, 0);
  const int colocadas = Colocadas();
  const auto tecla = [](Qt::Key k, Qt::KeyboardModifiers m = {}) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, k, m);
    QApplication::processEvents();
  };
  const struct {
    int reorganizar;
    bool porPestana;
    const char* paso;
  } rondas[] = {{1, false, "reorganising, a click on the hours"},
                {1, true, "reorganising, a tab and back"},
                // Last: without the rebuild the lessons keep the deleted line.
                {0, false, "not reorganising, a click on the hours"}};
  for (const auto& r : rondas) {
    SCOPED_TRACE(r.paso);
    ReorganizacionAutomatica = r.reorganizar;
    marco_->IrAFila(1, 0);
    Pulsar(slot / PosicionesPorDia(), slot % PosicionesPorDia());
    ASSERT_GE(SesionActual, 0);
    const int32_t id = LineasAsig[Sesiones[SesionActual].Linea].Id;
    ASSERT_NE(id, NINGUNO);

    // The lines' tab, the lesson's line, Ctrl+S and Ctrl+R.
    QTabBar* barra = datos->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {},
                      barra->tabRect(static_cast<int>(TPestana::Asig)).center());
    QApplication::processEvents();
    plat::TDBGrid* g = datos->DBGridAsig;
    const int lineas = g->Modelo()->rowCount();
    int fila = -1;
    for (int f = 0; f < lineas && fila < 0; ++f)
      if (std::atol(g->Modelo()->Texto(f, "ID").c_str()) == id) fila = f;
    ASSERT_GE(fila, 0);
    const QModelIndex i = g->Modelo()->index(fila, g->ColumnaDeCampo("NHORAS"));
    g->scrollTo(i);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    QApplication::processEvents();
    ASSERT_TRUE(QApplication::focusWidget() == g || g->isAncestorOf(QApplication::focusWidget()));
    tecla(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(g->Modelo()->rowCount(), lineas - 1);
    tecla(Qt::Key_R, Qt::ControlModifier);
    ASSERT_EQ(g->Modelo()->rowCount(), lineas);

    const TModeloCelda& m = *marco_->Vista.ModeloActual;
    if (r.porPestana) {
      ClicPestana(marco_->TabGrupo);
      ClicPestana(marco_->TabProfe);
    } else {
      const int f = (m.SelPosicion - 2 * (m.HoraDesde - 1)) / PasoPosiciones() + 1;
      const plat::TRect horas = rejilla->CellRect(0, f);
      QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {},
                        QPoint(horas.Left + 5, horas.Top + 3));
      QApplication::processEvents();
    }
    ASSERT_TRUE(marco_->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(m.SelDia * PosicionesPorDia() + m.SelPosicion, slot);
    PanelComoLaCelda("back in the timetable");
    EXPECT_GE(SesionActual, 0);
    tecla(Qt::Key_Right);
    tecla(Qt::Key_Left);
    PanelComoLaCelda("the arrow keys there and back");
    EXPECT_EQ(Colocadas(), colocadas);
    EXPECT_EQ(ComprobarSinChoques(), 0);
    EXPECT_TRUE(SesionesEnMarcaProhibida().empty());
  }
}

}  // namespace prueba_panel_recorrido
