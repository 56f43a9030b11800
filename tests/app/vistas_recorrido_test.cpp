// The views follow what the user does, as he meets them on the solved
// sample school in the real main window: an "x" set on a teacher's hour
// under one of his placed lessons is not silent when the timetable is next
// shown, saved or reorganised; the timetable, the session panel, the menus
// and the tool bar follow after the generation window; the undo history
// survives a data change and a run that places the unplaced lessons; the
// lines keep their places and numbers.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dataentry/Nucleo.h"
#include "dialogs/Pref.h"
#include "dialogs/PrefQt.h"
#include "generator/Choques.h"
#include "generator/qt/Sonido.h"
#include "generator/qt/VerCamb.h"
#include "generator/qt/generar.h"
#include "hosting/AlDia.h"
#include "model/Ajustes.h"
#include "model/Anillo.h"
#include "model/Colocar.h"
#include "model/Memoria.h"
#include "model/Probar.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/NavegadorDB.h"
#include "platform/qt/RejillaDB.h"
#include "platform/qt/RejillaMarcas.h"
#include "platform/ui/LienzoGrabador.h"
#include "solutions/Geometria.h"
#include "solutions/InfoSesion.h"
#include "solutions/Pintar.h"
#include "solutions/Quitadas.h"
#include "solutions/soluc.h"
#include "tests/Esperas.h"
#include "tests/MarcasProhibidas.h"
#include "tests/app/QuitadasLeidas.h"
#include "tests/app/RecorridoEjemplo.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_vistas_recorrido {

namespace {

using plat::TDBGrid;
using plat::dbase::TTable;

std::string SinBlancos(std::string v) {
  while (!v.empty() && v.back() == ' ') v.pop_back();
  return v;
}

bool Real(const TSesion& x) { return x.Linea >= 0 && x.Linea < MaxLineas; }

// Every placed lesson unit as a user reads it, by session record: its line,
// teacher, group, classroom and start.
std::map<int32_t, std::string> Puestas() {
  std::map<int32_t, std::string> r;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (!Real(x) || x.Posicion < 0) continue;
    r[s] = std::to_string(LineasAsig[x.Linea].Id) + "|" + std::to_string(ProfesorSesion(&x)) + "|" +
           std::to_string(GrupoSesion(&x)) + "|" + std::to_string(AulaSesion(&x)) + "|" +
           std::to_string(x.Posicion);
  }
  return r;
}

// A placed lesson unit as the user reads it, whatever record holds it: its
// line, teacher, group, classroom and start.
std::string Lectura(int32_t s) {
  const TSesion& x = Sesiones[s];
  return std::to_string(LineasAsig[x.Linea].Id) + "|" + std::to_string(ProfesorSesion(&x)) + "|" +
         std::to_string(GrupoSesion(&x)) + "|" + std::to_string(AulaSesion(&x)) + "|" +
         std::to_string(x.Posicion);
}

// Every placed lesson unit so read: what the user sees of the timetable.
std::multiset<std::string> Vista() {
  std::multiset<std::string> r;
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Real(Sesiones[s]) && Sesiones[s].Posicion >= 0) r.insert(Lectura(s));
  return r;
}

class Vistas : public TRecorridoEjemplo {
 public:
  // The walks' steps are tables of cases that act on the fixture.
  using TRecorridoEjemplo::ClicPestana;
  using TRecorridoEjemplo::ClicTab;
  using TRecorridoEjemplo::marco_;
  using TRecorridoEjemplo::Menu;
  using TRecorridoEjemplo::v_;
  Vistas() : TRecorridoEjemplo("test_vistas_recorrido") {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MostrarVentana());
    vigia_ = std::make_unique<QObject>();
    uiDeshacer_.emplace();
    uiDeshacer_->v = v_.get();
    ReproducirSonido = [](const std::filesystem::path&) {};
    InstalarAnfitrionVentanas();
    TMarcoSoluc::GenerarModo = [](const char* modo) { Generar(modo); };
    // A case walked again starts from the school as shipped.
    std::filesystem::remove(prog_.ruta() / "instituto.DAT");
    archivo_ = sinResolver_ ? CopiarEjemplo(prog_.ruta()) : CopiarEjemploResuelto(prog_.ruta());
    ASSERT_EQ(AbrirHorario(*v_, archivo_.string(), false), 1);
    QApplication::processEvents();
    marco_ = dynamic_cast<TMarcoDatos*>(MarcoDatos);
    ASSERT_NE(marco_, nullptr);
    soluc_ = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
    if (!sinResolver_) {
      ASSERT_NE(soluc_, nullptr);
      ASSERT_EQ(SesionesSinColocar(), 0);
      ASSERT_EQ(ComprobarSinChoques(), 0);
      ASSERT_TRUE(SesionesEnMarcaProhibida().empty());
    }
    ajustes_ = ConfGenerar;
    quitadas_ = {};
  }
  void TearDown() override {
    vigia_.reset();
    soluc_ = nullptr;
    ConfGenerar = ajustes_;
    TMarcoSoluc::GenerarModo = nullptr;
    InstalarAnfitrionPrograma(nullptr);
    ReproducirSonido = nullptr;
    uiDeshacer_.reset();
    TRecorridoEjemplo::TearDown();
  }

  // The cell of the teacher's timetable on show at (dia, pos).
  QPoint Celda(plat::RejillaDibujo& g, int32_t dia, int32_t pos) const {
    return {g.CellRect(dia + 1, 1).Left + 5, g.RowHeights(0) + PosPixel[0][pos] - OrigenPixel + 6};
  }
  void ClicCelda(plat::RejillaDibujo& g, int32_t dia, int32_t pos) {
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, Celda(g, dia, pos));
    QApplication::processEvents();
  }

  void Clic(TDBGrid* g, int fila, const char* campo) {
    const QModelIndex i = g->Modelo()->index(fila, g->ColumnaDeCampo(campo));
    g->scrollTo(i);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    QApplication::processEvents();
  }
  static void Tecla(int tecla, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, static_cast<Qt::Key>(tecla), m);
    QApplication::processEvents();
  }
  // Each key to whatever holds the keyboard when it is pressed: the first
  // one may open the cell's editor, which takes the rest.
  static void Teclear(const std::string& texto) {
    for (const QChar c : QString::fromStdString(plat::Win1252AUtf8(texto))) {
      QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
      QApplication::processEvents();
    }
  }
  // A cell of the lines grid given `texto` in place of what it held.
  void Escribir(TDBGrid* g, int fila, const char* campo, const std::string& texto) {
    Clic(g, fila, campo);
    Teclear(texto);
    Tecla(Qt::Key_Tab);
  }
  // The cell (dia, pos) of the timetable grid on show dragged onto (dia2, pos2).
  void Arrastrar(plat::RejillaDibujo& g, int32_t d0, int32_t p0, int32_t d1, int32_t p1) {
    QTest::mousePress(g.viewport(), Qt::LeftButton, {}, Celda(g, d0, p0));
    QTest::mouseMove(g.viewport(), Celda(g, d1, p1));
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, Celda(g, d1, p1));
    QApplication::processEvents();
  }

  std::optional<UiConDeshacer> uiDeshacer_;
  std::unique_ptr<QObject> vigia_;
  TMarcoSoluc* soluc_ = nullptr;
  TConfGenerar ajustes_;
  // The next SetUp opens the sample before its first run, no timetable.
  bool sinResolver_ = false;
  TQuitadasLeidas quitadas_;
};

// A placed lesson of a line of its own, one hour long, that nothing forbids
// at its hour, of a teacher whose timetable shows it: its record.
int32_t LeccionSuelta(const TMarcoSoluc& m, const std::function<bool(int32_t dia, int32_t pos)>& visible) {
  (void)m;
  const int32_t porDia = 2 * NumHoras;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (!Real(x) || x.Posicion < 0 || x.NCon != NINGUNO || x.PosicionLeccion != 0 || x.AnchoLeccion != 1 ||
        x.Prof < 0 || x.Prof >= NumProfes || (x.Flags & 1) || x.Posicion % 2 != 0)
      continue;
    if (!visible(x.Posicion / porDia, x.Posicion % porDia)) continue;
    if (MarcaProhibidaBajo(x, x.Posicion, x.Posicion + x.Duracion)) continue;
    if (Profes[x.Prof].Marcas[x.Posicion] != '.' || Profes[x.Prof].CodPref[0]) continue;
    return s;
  }
  return -1;
}

// An "x" typed on a teacher's hour under one of his placed lessons, in the
// preferences beside the teachers tab; then the timetable clicked, Salvar,
// or Reorganizar sistema. Under the classic generation the "x" forbids: the
// lesson is taken out and listed in the removed-sessions window. Under the
// advanced one it is weighed: the lesson stays, the user is told, the
// report of prohibited hours lists it and its cell shows the "x". No other
// lesson moves; none is left unlisted on a forbidding mark.
TEST_F(Vistas, AnXSetUnderAPlacedLessonIsNeverSilent) {
  const struct {
    const char* nombre;
    bool avanzada;
    std::function<void(Vistas&)> despues;
  } casos[] = {
      {"classic, the timetable clicked", false,
       [](Vistas& t) {
         ASSERT_NO_FATAL_FAILURE(t.ClicTab(t.soluc_->PageControl, t.soluc_->TabProfe));
       }},
      {"classic, Salvar", false, [](Vistas& t) { ASSERT_NO_FATAL_FAILURE(t.Menu("MSalvarDatos")); }},
      {"classic, Reorganizar sistema", false,
       [](Vistas& t) { ASSERT_NO_FATAL_FAILURE(t.Menu("MReorganizarSistema")); }},
      {"advanced, the timetable clicked", true,
       [](Vistas& t) {
         ASSERT_NO_FATAL_FAILURE(t.ClicTab(t.soluc_->PageControl, t.soluc_->TabProfe));
       }},
      {"advanced, Salvar", true, [](Vistas& t) { ASSERT_NO_FATAL_FAILURE(t.Menu("MSalvarDatos")); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    TearDown();
    SetUp();
    ConfGenerar.Prohibiciones = 1;
    ConfGenerar.GeneracionAvanzada = c.avanzada ? 1 : 0;
    ClicTab(soluc_->PageControl, soluc_->TabProfe);
    plat::RejillaDibujo& g = *soluc_->DrawGridProf;
    const auto visible = [&g, this](int32_t d, int32_t p) {
      const QPoint q = Celda(g, d, p);
      return q.x() + 20 < g.viewport()->width() && q.y() + 10 < g.viewport()->height();
    };
    const int32_t s = LeccionSuelta(*soluc_, visible);
    ASSERT_GE(s, 0) << "a one-hour lesson of a teacher free of marks";
    const int32_t k = Sesiones[s].Prof, slot = Sesiones[s].Posicion;
    const int32_t porDia = 2 * NumHoras, dia = slot / porDia, pos = slot % porDia;
    const std::string texto = TextoSesion(Sesiones[s]);
    // The lesson as the user reads it, whatever record a rebuild gives it.
    std::multiset<std::string> suya;
    RecorrerAnillo(s, [&suya](int32_t x) { if (Real(Sesiones[x]) && Sesiones[x].Posicion >= 0) suya.insert(Lectura(x)); },
                   UltimaSesion);
    const std::string clave = Lectura(s);
    const std::multiset<std::string> antes = Vista();
    LeerQuitadas(vigia_.get(), quitadas_);

    ASSERT_NO_FATAL_FAILURE(IrAProfesor(k));
    TFormPref* f = VentanaPref();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->isVisible());
    plat::TRejillaMarcas* marcas = f->gridPrefProf;
    QTest::mouseClick(marcas, Qt::LeftButton, {}, marcas->RectCelda(pos / 2, 2 * dia + pos % 2).center());
    QApplication::processEvents();
    QTest::keyClicks(marcas, QStringLiteral("x"));
    QApplication::processEvents();
    ASSERT_EQ(Profes[k].Marcas[slot], 'x');
    ASSERT_TRUE(UnidadEnMarcaProhibida(Sesiones[s]));
    const std::size_t mensajes = uiDeshacer_->mensajes.size();

    ASSERT_NO_FATAL_FAILURE(c.despues(*this));
    QApplication::processEvents();

    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    const std::multiset<std::string> ahora = Vista();
    if (!c.avanzada) {
      EXPECT_EQ(ahora.count(clave), 0u) << "the lesson under the x is taken out";
      EXPECT_TRUE(SesionesEnMarcaProhibida().empty());
      EXPECT_EQ(quitadas_.mostradas, 1);
      EXPECT_EQ(quitadas_.listadas.count(texto), 1u) << texto;
      // Every other lesson stands where it stood.
      std::multiset<std::string> esperado = antes;
      for (const std::string& x : suya) esperado.erase(esperado.find(x));
      EXPECT_EQ(ahora, esperado);
    } else {
      EXPECT_EQ(ahora.count(clave), 1u) << "a weighed x leaves the lesson where it is";
      EXPECT_EQ(quitadas_.mostradas, 0);
      EXPECT_EQ(ahora, antes);
      // The user is told, the lesson named.
      bool dicho = false;
      for (std::size_t m = mensajes; m < uiDeshacer_->mensajes.size(); ++m)
        dicho |= uiDeshacer_->mensajes[m].texto.find(plat::Win1252AUtf8(SinBlancos(texto))) != std::string::npos;
      EXPECT_TRUE(dicho) << "no message names " << texto;
      // Listed among the lessons that break a condition.
      ClicTab(soluc_->PageControl, soluc_->TabOtros);
      ClicTab(soluc_->PageControlOtros, soluc_->TabNoProhib);
      TTable& t = DataMod->TablaNoProhib;
      bool listada = false;
      for (t.First(); !t.Eof(); t.Next()) {
        const long x = t.FieldByName("POSICION").AsInteger();
        listada |= x >= 0 && x <= UltimaSesion && Lectura(static_cast<int32_t>(x)) == clave;
      }
      EXPECT_TRUE(listada) << "No cumplen prohib. lists the lesson";
      // The teacher's timetable shows the x in the lesson's cell.
      ClicTab(soluc_->PageControl, soluc_->TabProfe);
      ASSERT_TRUE(soluc_->SincronizarCon(1, std::string(plat::TextoCampo(Profes[k].Abrev))));
      QApplication::processEvents();
      plat::LienzoGrabador grabado;
      const auto pintar = g.OnDrawCell;
      g.OnDrawCell = [&](plat::RejillaDibujo& r, int col, int fil, const plat::TRect& rect,
                         plat::TGridDrawState st) {
        pintar(r, col, fil, rect, st);
        grabado.Font = r.Font;
        PintarCelda(soluc_->Vista, grabado, col, fil, rect);
      };
      g.Repaint();
      QApplication::processEvents();
      g.OnDrawCell = pintar;
      const QPoint q = Celda(g, dia, pos);
      int rojas = 0;
      for (const auto& tr : grabado.De(plat::LienzoGrabador::Op::TextOut))
        rojas += tr.texto == "x" && tr.font.Color == plat::clRed && tr.desde.X > q.x() - 5 &&
                 tr.desde.X < g.CellRect(dia + 1, 1).Right && std::abs(tr.desde.Y - (q.y() - 6)) < 8;
      EXPECT_EQ(rojas, 1) << "the x drawn in the lesson's cell";
    }
  }
}

// Generar › Poner › Sesiones no colocadas, picked from the menu while the
// data frame has the keyboard, its run started and left with Salir; what
// the generation window said it left unplaced.
int GenerarDesdeMenu(TMainForm& v, const char* item = "MPonerNoColocadas") {
  QAction* a = v.Item(item);
  EXPECT_TRUE(a && a->isEnabled()) << item;
  if (!a || !a->isEnabled()) return -1;
  int dicho = -1;
  bool corrida = false;
  const int32_t antes = RunsTerminados;
  const TCuandoHaya ventana([] { return FormGenerar && FormGenerar->isVisible(); }, [&] {
    TFormGenerar& f = *FormGenerar;
    f.activateWindow();
    if (EsperarHasta([&f] { return QApplication::activeWindow() == &f; }, "the generation window to become active"))
      QTest::mouseClick(f.BGenerar, Qt::LeftButton);
    corrida = EsperarHasta([&f, antes] { return RunsTerminados > antes && f.BSalir->isVisible(); },
                           "the run to end, Salir shown again");
    dicho = f.labSinColSes->text().toInt();
    QTest::mouseClick(f.BSalir, Qt::LeftButton);
  });
  a->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(corrida);
  EXPECT_EQ(FormGenerar, nullptr);
  // The window manager gives the main window its keyboard back.
  QApplication::setActiveWindow(v.window());
  QApplication::processEvents();
  return dicho;
}

// What the main window offers is the timetable's: its tool bar with
// Deshacer, the data-entry Editar menu greyed where it stands.
void BarraDelHorario(TMainForm& v) {
  EXPECT_TRUE(v.PanelSBSoluc->isVisibleTo(&v));
  EXPECT_FALSE(v.PanelSBDatos->isVisibleTo(&v));
  QToolButton* deshacer = v.Boton("SpeedButtonUndo");
  ASSERT_NE(deshacer, nullptr);
  EXPECT_TRUE(deshacer->isVisibleTo(&v));
  auto* editar = v.MenuDatos->findChild<QMenu*>(QStringLiteral("MEditar"));
  ASSERT_NE(editar, nullptr);
  EXPECT_TRUE(editar->menuAction()->isVisible());
  EXPECT_FALSE(editar->menuAction()->isEnabled());
}

// From the teachers tab, with Sincro ticked, a generation picked from the
// menu and left with Salir: on the solved sample, Sesiones no colocadas
// with the timetable on a teacher; on the sample before its first run,
// Todas las sesiones, which makes the timetable. The side panel is then the
// session panel, whole; a lesson clicked in the timetable brings its tool
// bar (Deshacer) and menus; back in the teachers tab, each teacher the
// navigator moves to is the one the timetable below shows.
TEST_F(Vistas, AfterAGenerationFromTheDataEveryViewFollows) {
  const struct {
    const char* nombre;
    bool primera;
    const char* item;
  } casos[] = {{"the solved sample, Sesiones no colocadas", false, "MPonerNoColocadas"},
               {"the sample's first run, Todas las sesiones", true, "MPonerTodas"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    TearDown();
    sinResolver_ = c.primera;
    SetUp();
    sinResolver_ = false;
    if (soluc_) ClicTab(soluc_->PageControl, soluc_->TabProfe);
    ClicPestana(TPestana::Profes);
    if (!v_->CBSincro->isChecked()) QTest::mouseClick(v_->CBSincro, Qt::LeftButton);
    ASSERT_TRUE(v_->CBSincro->isChecked());
    QApplication::processEvents();
    ASSERT_TRUE(marco_->isAncestorOf(QApplication::focusWidget()));

    // The checks a place-all run asks for, not made.
    uiDeshacer_->Responder(plat::IDNO);
    const int dicho = GenerarDesdeMenu(*v_, c.item);
    if (!c.primera) {
      EXPECT_EQ(dicho, 0);
    }
    soluc_ = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
    ASSERT_NE(soluc_, nullptr);
    {
      SCOPED_TRACE("the side panel after the window");
      EXPECT_FALSE(FormColorNomAsg && FormColorNomAsg->isVisible()) << "the subject colours stay docked";
      auto* panel = dynamic_cast<TFormInfoSesion*>(FormInfoSesion);
      ASSERT_NE(panel, nullptr);
      EXPECT_TRUE(panel->isVisible());
      EXPECT_TRUE(panel->TabSesion->isVisible());
    }
    {
      SCOPED_TRACE("a lesson clicked in the timetable");
      ASSERT_EQ(soluc_->PageControl->currentWidget(), soluc_->TabProfe);
      plat::RejillaDibujo& g = *soluc_->DrawGridProf;
      int32_t d = -1, p = -1;
      const int32_t e = soluc_->Vista.EntidadActual;
      for (int32_t slot = 0; slot < 2 * NumHoras * NumDias && d < 0; slot += 2)
        if (Ocupacion(&Profes[e])[slot] >= 0) d = slot / (2 * NumHoras), p = slot % (2 * NumHoras);
      ASSERT_GE(d, 0);
      ClicCelda(g, d, p);
      BarraDelHorario(*v_);
    }
    {
      SCOPED_TRACE("back in the teachers tab");
      ClicPestana(TPestana::Profes);
      TTable& t = DataMod->TablaProf;
      for (int i = 0; i < 4; ++i) {
        QTest::mouseClick(marco_->wwDBNavigator1->Boton(plat::TBotonNavegador::nbNext), Qt::LeftButton);
        QApplication::processEvents();
        const std::string abrev = SinBlancos(t.FieldByName("ABREV").AsString());
        EXPECT_EQ(soluc_->DBTAbrevProf->text().toStdString(), plat::Win1252AUtf8(abrev)) << "step " << i;
        const int32_t e = soluc_->Vista.EntidadActual;
        ASSERT_GE(e, 0);
        EXPECT_EQ(std::string(plat::TextoCampo(Profes[e].Abrev)), abrev) << "step " << i;
      }
    }
  }
}

// The teacher shown in the timetable below renamed in the teachers tab
// (Sincro off), the row left by the navigator and come back to: the
// timetable's header, still on that teacher, gives the new name, as does
// the preferences panel beside the tab; the timetable is untouched.
TEST_F(Vistas, TheTeacherPanelShowsTheNewName) {
  ClicTab(soluc_->PageControl, soluc_->TabProfe);
  ClicPestana(TPestana::Profes);
  if (v_->CBSincro->isChecked()) QTest::mouseClick(v_->CBSincro, Qt::LeftButton);
  ASSERT_FALSE(v_->CBSincro->isChecked());
  TTable& t = DataMod->TablaProf;
  QTest::mouseClick(marco_->wwDBNavigator1->Boton(plat::TBotonNavegador::nbNext), Qt::LeftButton);
  QApplication::processEvents();
  const std::string abrev = SinBlancos(t.FieldByName("ABREV").AsString());
  ASSERT_TRUE(soluc_->SincronizarCon(1, abrev));
  QApplication::processEvents();
  const int32_t e = soluc_->Vista.EntidadActual;
  ASSERT_EQ(std::string(plat::TextoCampo(Profes[e].Abrev)), abrev);
  const std::map<int32_t, std::string> antes = Puestas();
  plat::TDBLookupCombo* nombre = marco_->wwDBEditNomProf;
  nombre->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Nuevo Nombre"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QApplication::processEvents();
  for (plat::TBotonNavegador b : {plat::TBotonNavegador::nbNext, plat::TBotonNavegador::nbPrior}) {
    QTest::mouseClick(marco_->wwDBNavigator1->Boton(b), Qt::LeftButton);
    QApplication::processEvents();
  }
  ASSERT_EQ(SinBlancos(t.FieldByName("ABREV").AsString()), abrev);
  ASSERT_EQ(std::string(plat::TextoCampo(Profes[e].Nombre)), "Nuevo Nombre");
  EXPECT_EQ(soluc_->Vista.EntidadActual, e);
  EXPECT_EQ(soluc_->DBTAbrevProf->text().toStdString(), plat::Win1252AUtf8(abrev));
  EXPECT_EQ(soluc_->DBTProf->text(), QStringLiteral("Nuevo Nombre"));
  TFormPref* f = VentanaPref();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->LProf->text().contains(QStringLiteral("Nuevo Nombre"))) << f->LProf->text().toStdString();
  EXPECT_EQ(Puestas(), antes);
}

// A lesson of teacher `e` alone in its ring and block, and a free hour of
// another day where its group, teacher and classroom are free, nothing
// speaks against it and its group has no lesson of its subject: a move the
// change viewer lets through without a word. Lessons in `salvo` and hours
// they took are left alone.
struct TMovimiento {
  int32_t sesion = -1, desde = -1, hasta = -1;
};
TMovimiento BuscarMovimiento(int32_t e, const std::set<int32_t>& salvo,
                             const std::function<bool(int32_t, int32_t)>& visible) {
  const int32_t porDia = 2 * NumHoras;
  const auto libre = [](const TEntidad* arr, int32_t id, int32_t slot, int32_t n) {
    if (id < 0) return true;
    const int32_t* o = Ocupacion(&arr[id]);
    for (int c = 0; c < CapasOcupacion(&arr[id]); ++c)
      for (int32_t k = 0; k < n; ++k)
        if (o[c * PosicionesSemana + slot + k] >= 0) return false;
    return true;
  };
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    const TSesion& m = Sesiones[s];
    if (!Real(m) || m.Posicion < 0 || ProfesorSesion(&m) != e || m.NCon != NINGUNO || m.ColumnaBloque != 0 ||
        m.PosicionLeccion != 0 || m.AnchoLeccion != 1 || (m.Flags & SES_FIJA) || UltimaSesionConexion(s) != s ||
        salvo.count(s) || m.Posicion % 2 || !visible(m.Posicion / porDia, m.Posicion % porDia))
      continue;
    const int32_t g = GrupoSesion(&m), a = AulaSesion(&m);
    for (int32_t d = 0; d < NumDias; ++d) {
      if (d == m.Posicion / porDia) continue;
      bool mismaAsig = false;
      for (int32_t p = 0; p < porDia && g >= 0; ++p) {
        const int32_t x = Ocupacion(&Grupos[g])[d * porDia + p];
        mismaAsig = mismaAsig || (x >= 0 && Sesiones[x].Asig == m.Asig);
      }
      if (mismaAsig) continue;
      for (int32_t p = 0; p + m.Duracion <= porDia; p += 2) {
        const int32_t slot = d * porDia + p;
        bool tomada = false;
        for (int32_t x : salvo) tomada = tomada || Sesiones[x].Posicion == slot;
        if (tomada || !visible(d, p) || !libre(Profes, e, slot, m.Duracion) || !libre(Grupos, g, slot, m.Duracion) ||
            !libre(Aulas, a, slot, m.Duracion) || ComprobarCelda(&m, slot) != 1)
          continue;
        return {s, m.Posicion, slot};
      }
    }
  }
  return {};
}

// Two lessons of a teacher moved by hand in his timetable, then the data
// changed (a line given an hour more, the timetable clicked, which rebuilds
// it) or Generar › Sesiones no colocadas run: Deshacer takes back the
// second move, then the first, and Rehacer does them again.
TEST_F(Vistas, UndoAfterADataChangeOrAPlacingRunPutsBackWhatTheUserDid) {
  const struct {
    const char* nombre;
    std::function<void(Vistas&)> cambio;
  } casos[] = {
      {"a line's hours changed, the timetable clicked",
       [](Vistas& t) {
         t.ClicPestana(TPestana::Asig);
         TDBGrid* g = t.marco_->DBGridAsig;
         const int fila = FilaDeSesionesDeUnaHora(g);
         ASSERT_GE(fila, 0);
         const int h = std::atoi(g->Modelo()->Texto(fila, "NHORAS").c_str());
         t.Escribir(g, fila, "NHORAS", std::to_string(h + 1));
         t.Escribir(g, fila, "SESI", std::string(static_cast<std::size_t>(h + 1), '1'));
         t.Clic(g, fila == 0 ? 1 : 0, "ASIG");
         ASSERT_TRUE(SesionesDesfasadas());
         ASSERT_NO_FATAL_FAILURE(t.ClicTab(t.soluc_->PageControl, t.soluc_->TabProfe));
         ASSERT_FALSE(SesionesDesfasadas());
       }},
      {"Generar, Sesiones no colocadas",
       [](Vistas& t) {
         t.uiDeshacer_->Responder(plat::IDNO);
         GenerarDesdeMenu(*t.v_);
       }},
  };
  QToolButton* deshacer = v_->Boton("SpeedButtonUndo");
  QToolButton* rehacer = v_->Boton("SpeedButtonRedo");
  ASSERT_NE(deshacer, nullptr);
  ASSERT_NE(rehacer, nullptr);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // A case that fails ends there; the next one is still walked.
    [&] {
      TearDown();
      SetUp();
      ReorganizacionAutomatica = 1;
      deshacer = v_->Boton("SpeedButtonUndo");
      rehacer = v_->Boton("SpeedButtonRedo");
      ClicTab(soluc_->PageControl, soluc_->TabProfe);
      plat::RejillaDibujo& g = *soluc_->DrawGridProf;
      const auto visible = [&g, this](int32_t d, int32_t p) {
        const QPoint q = Celda(g, d, p);
        return q.x() + 20 < g.viewport()->width() && q.y() + 10 < g.viewport()->height();
      };
      // A teacher with two lessons that can move.
      TMovimiento a, b;
      for (int32_t e = 0; e < NumProfes && b.sesion < 0; ++e) {
        a = BuscarMovimiento(e, {}, visible);
        if (a.sesion < 0) continue;
        b = BuscarMovimiento(e, {a.sesion}, visible);
        if (b.sesion >= 0 && soluc_->SincronizarCon(1, std::string(plat::TextoCampo(Profes[e].Abrev)))) break;
        b = {};
      }
      ASSERT_GE(b.sesion, 0) << "a teacher with two lessons to move";
      QApplication::processEvents();
      const int32_t porDia = 2 * NumHoras;
      const std::multiset<std::string> inicio = Vista();
      Arrastrar(g, a.desde / porDia, a.desde % porDia, a.hasta / porDia, a.hasta % porDia);
      ASSERT_EQ(Sesiones[a.sesion].Posicion, a.hasta);
      const std::multiset<std::string> tras1 = Vista();
      Arrastrar(g, b.desde / porDia, b.desde % porDia, b.hasta / porDia, b.hasta % porDia);
      ASSERT_EQ(Sesiones[b.sesion].Posicion, b.hasta);
      const std::multiset<std::string> tras2 = Vista();
      ASSERT_TRUE(deshacer->isEnabled());

      ASSERT_NO_FATAL_FAILURE(c.cambio(*this));
      ClicTab(soluc_->PageControl, soluc_->TabProfe);
      // What the change added (a lesson of the grown line) stays; the moves are
      // what is taken back.
      const std::multiset<std::string> cambiado = Vista();
      const auto sinLoNuevo = [&](std::multiset<std::string> v) {
        for (const std::string& x : cambiado)
          if (!tras2.count(x)) v.erase(x);
        return v;
      };
      EXPECT_EQ(sinLoNuevo(cambiado), tras2);
      ASSERT_TRUE(deshacer->isEnabled()) << "the history survives";
      QTest::mouseClick(deshacer, Qt::LeftButton);
      QApplication::processEvents();
      EXPECT_EQ(sinLoNuevo(Vista()), tras1);
      ASSERT_TRUE(deshacer->isEnabled());
      QTest::mouseClick(deshacer, Qt::LeftButton);
      QApplication::processEvents();
      EXPECT_EQ(sinLoNuevo(Vista()), inicio);
      EXPECT_FALSE(deshacer->isEnabled());
      ASSERT_TRUE(rehacer->isEnabled());
      QTest::mouseClick(rehacer, Qt::LeftButton);
      QTest::mouseClick(rehacer, Qt::LeftButton);
      QApplication::processEvents();
      EXPECT_EQ(sinLoNuevo(Vista()), tras2);
      std::string informe;
      EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
      EXPECT_TRUE(SesionesEnMarcaProhibida().empty());
    }();
  }
}

// The numbers the lines grid shows, row by row, and its rows.
std::vector<std::string> Numeros(TDBGrid* g) {
  std::vector<std::string> r;
  for (int f = 0; f < g->Modelo()->rowCount(); ++f) r.push_back(SinBlancos(g->Modelo()->Texto(f, "N")));
  return r;
}
std::vector<std::string> FilasLineas(TDBGrid* g) {
  std::vector<std::string> r;
  for (int f = 0; f < g->Modelo()->rowCount(); ++f)
    r.push_back(SinBlancos(g->Modelo()->Texto(f, "ID")) + "|" + SinBlancos(g->Modelo()->Texto(f, "ASIG")) + "|" +
                SinBlancos(g->Modelo()->Texto(f, "GRUP")) + "|" + SinBlancos(g->Modelo()->Texto(f, "PROF")));
  return r;
}

// A line suppressed with Ctrl+S and brought back with Ctrl+R beside a line
// of the same subject, then another tab and back: the line keeps its place
// and its number, and so does its neighbour.
TEST_F(Vistas, ARecoveredLineKeepsItsPlaceAndNumberAcrossATabChange) {
  ClicPestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  int fila = -1;
  for (int f = 1; f + 1 < g->Modelo()->rowCount() && fila < 0; ++f)
    if (SinBlancos(g->Modelo()->Texto(f, "ASIG")) == SinBlancos(g->Modelo()->Texto(f + 1, "ASIG")) &&
        SinBlancos(g->Modelo()->Texto(f, "ASIG")) == SinBlancos(g->Modelo()->Texto(f - 1, "ASIG")))
      fila = f;
  ASSERT_GE(fila, 0) << "three lines of one subject in a row";
  const std::vector<std::string> numeros = Numeros(g);
  Clic(g, fila, "NHORAS");
  Tecla(Qt::Key_S, Qt::ControlModifier);
  Tecla(Qt::Key_R, Qt::ControlModifier);
  const std::vector<std::string> filas = FilasLineas(g);
  ASSERT_EQ(Numeros(g), numeros);
  for (TPestana p : {TPestana::Coment, TPestana::NomAsg}) {
    ClicPestana(p);
    ClicPestana(TPestana::Asig);
    EXPECT_EQ(FilasLineas(g), filas) << NombrePestana(p);
    EXPECT_EQ(Numeros(g), numeros) << NombrePestana(p);
  }
}

// A teacher no one knows typed into a line (a line typed over, as opened or
// after the lines were sorted by a column; or a line typed with Insert among
// lines of its subject), the lines left: the error list names the line by
// the number the grid shows beside it, the number it was typed under, and
// its double click leads there.
TEST_F(Vistas, TheErrorListNamesTheLineAsTheGridShowsIt) {
  const struct {
    const char* nombre;
    const char* orden;  // the column whose title is clicked
    bool insertada;
    bool mismoNumero;   // the line keeps the number it was typed under
  } casos[] = {{"typed over, sorted by subject", "ASIG", false, true},
               // The teacher typed is the key: the line goes where it sorts.
               {"typed over, sorted by teacher", "PROF", false, false},
               {"typed over, sorted by group", "GRUP", false, true},
               {"typed with Insert among lines of its subject", "ASIG", true, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    TearDown();
    SetUp();
    ClicPestana(TPestana::Asig);
    TDBGrid* g = marco_->DBGridAsig;
    {
      QHeaderView* h = g->horizontalHeader();
      const int col = g->ColumnaDeCampo(c.orden);
      QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                        QPoint(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2));
      QApplication::processEvents();
    }
    int fila = 10;
    if (c.insertada) {
      fila = -1;
      for (int f = 5; f + 1 < g->Modelo()->rowCount() && fila < 0; ++f)
        if (SinBlancos(g->Modelo()->Texto(f, "ASIG")) == SinBlancos(g->Modelo()->Texto(f - 1, "ASIG")) &&
            SinBlancos(g->Modelo()->Texto(f, "ASIG")) == SinBlancos(g->Modelo()->Texto(f + 1, "ASIG")))
          fila = f;
      ASSERT_GE(fila, 0);
      const std::string asig = SinBlancos(g->Modelo()->Texto(fila, "ASIG"));
      const std::string grup = SinBlancos(g->Modelo()->Texto(fila, "GRUP"));
      Clic(g, fila, "NHORAS");
      Tecla(Qt::Key_Insert);
      ASSERT_EQ(g->currentIndex().row(), fila);
      Escribir(g, fila, "ASIG", asig);
      Escribir(g, fila, "GRUP", grup);
      Escribir(g, fila, "NHORAS", "1");
      Escribir(g, fila, "SESI", "1");
    }
    const std::string tecleado = SinBlancos(g->Modelo()->Texto(fila, "N"));
    Escribir(g, fila, "PROF", "ZZZ9");
    const std::string id = SinBlancos(g->Modelo()->Texto(fila, "ID"));
    ClicPestana(TPestana::Coment);
    ASSERT_TRUE(HayErrores);
    std::string texto;
    TDBGrid* e = marco_->gridErrores;
    for (int f = 0; f < e->Modelo()->rowCount(); ++f)
      if (e->Modelo()->Texto(f, "TEXTO").find("Profesor desconocido") != std::string::npos)
        texto = SinBlancos(e->Modelo()->Texto(f, "TEXTO"));
    ASSERT_FALSE(texto.empty());
    ClicPestana(TPestana::Asig);
    int donde = -1;
    for (int f = 0; f < g->Modelo()->rowCount(); ++f)
      if (SinBlancos(g->Modelo()->Texto(f, "ID")) == id) donde = f;
    ASSERT_GE(donde, 0);
    const std::string n = SinBlancos(g->Modelo()->Texto(donde, "N"));
    if (c.mismoNumero) {
      EXPECT_EQ(n, tecleado) << "the line keeps the number it was typed under";
    }
    // "línea nº 11" in the table's own characters.
    const std::string nombre = "n\xBA " + n;
    EXPECT_EQ(texto.substr(texto.size() - std::min(texto.size(), nombre.size())), nombre)
        << plat::Win1252AUtf8(texto) << " for the line the grid numbers " << n;
    ClicPestana(TPestana::Coment);
    ASSERT_TRUE(DobleClicError(e, "ASIG").has_value());
    EXPECT_EQ(SinBlancos(DataMod->TablaAsig.FieldByName("ID").AsString()), id);
  }
}

// The subject names' numbers before and after the generation window is
// opened from the menu and left with Escape, from the subject names and
// from the lines, after a subject was typed (with Insert at the third row,
// or with Down after the last): each subject keeps its number.
TEST_F(Vistas, SubjectNamesKeepTheirNumbersWhenTheGenerationWindowOpens) {
  const auto numeros = [] {
    std::map<std::string, std::string> r;
    TTable t;
    t.DatabaseName = "Talvex";
    t.TableName = DataMod->TablaNomAsg.TableName;
    t.FieldDefs = DataMod->TablaNomAsg.FieldDefs;
    t.IndexDefs = DataMod->TablaNomAsg.IndexDefs;
    t.Open();
    for (t.First(); !t.Eof(); t.Next())
      r[SinBlancos(t.FieldByName("ABREV").AsString())] = SinBlancos(t.FieldByName("N").AsString());
    t.Close();
    return r;
  };
  const struct {
    const char* nombre;
    TPestana desde;
    bool alFinal;
  } casos[] = {{"Insert, from the subject names", TPestana::NomAsg, false},
               {"Insert, from the lines", TPestana::Asig, false},
               {"Down after the last, from the subject names", TPestana::NomAsg, true},
               {"Down after the last, from the lines", TPestana::Asig, true}};
  int k = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    ClicPestana(TPestana::NomAsg);
    TDBGrid* g = marco_->DBGridNomAsg;
    const std::string abrev = "AAA" + std::to_string(++k);
    int fila = 2;
    if (c.alFinal) {
      fila = g->Modelo()->rowCount();
      Clic(g, fila - 1, "NOMBRE");
      Tecla(Qt::Key_Down);
    } else {
      Clic(g, fila, "NOMBRE");
      Tecla(Qt::Key_Insert);
    }
    Escribir(g, fila, "ABREV", abrev);
    Escribir(g, fila, "NOMBRE", "Nueva");
    Clic(g, 0, "NOMBRE");
    ClicPestana(c.desde);
    const std::map<std::string, std::string> antes = numeros();
    ASSERT_TRUE(antes.count(abrev));
    const TCuandoHaya ventana([] { return FormGenerar && FormGenerar->isVisible(); },
                              [] { QTest::keyClick(FormGenerar, Qt::Key_Escape); });
    uiDeshacer_->Responder(plat::IDNO);
    Menu("MPonerNoColocadas");
    EXPECT_EQ(FormGenerar, nullptr);
    QApplication::setActiveWindow(v_.get());
    QApplication::processEvents();
    EXPECT_EQ(numeros(), antes);
  }
}

// A line of the timetable given another teacher, free at its hours: typed
// over, or suppressed with Ctrl+S and typed again in a new row, before the
// timetable is clicked. Either way the line's lessons keep their hours.
TEST_F(Vistas, ALineDeletedAndTypedAgainKeepsItsFreeHours) {
  const struct {
    const char* nombre;
    bool deNuevo;
  } casos[] = {{"typed over", false}, {"suppressed and typed again", true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    TearDown();
    SetUp();
    ReorganizacionAutomatica = 1;
    LeerQuitadas(vigia_.get(), quitadas_);
    ClicPestana(TPestana::Asig);
    TDBGrid* g = marco_->DBGridAsig;
    // A line of its own with every lesson placed, and a teacher free at
    // all of them whose marks allow them.
    int fila = -1;
    int32_t linea = -1, otro = -1;
    std::multiset<int32_t> horas;
    for (int f = 0; f < g->Modelo()->rowCount() && otro < 0; ++f) {
      const long id = std::atol(g->Modelo()->Texto(f, "ID").c_str());
      if (id < 0 || id >= MaxLineas || !SinBlancos(g->Modelo()->Texto(f, "NCON")).empty()) continue;
      std::vector<int32_t> suyas;
      bool todas = true;
      for (int32_t s = 0; s <= UltimaSesion; ++s)
        if (Sesiones[s].Linea == id) {
          suyas.push_back(s);
          todas = todas && Sesiones[s].Posicion >= 0;
        }
      if (suyas.empty() || !todas) continue;
      for (int32_t p = 0; p < NumProfes && otro < 0; ++p) {
        if (p == LineasAsig[id].IdProf || !Profes[p].Abrev[0] || plat::TextoCampo(Profes[p].Abrev) == "*") continue;
        bool libre = true;
        for (int32_t s : suyas) {
          TSesion prueba = Sesiones[s];
          prueba.Prof = p;
          for (int k = 0; k < prueba.Duracion && libre; ++k)
            libre = Ocupacion(&Profes[p])[Sesiones[s].Posicion + k] < 0;
          libre = libre && !UnidadEnMarcaProhibida(prueba);
        }
        if (libre) fila = f, linea = static_cast<int32_t>(id), otro = p;
      }
      if (otro >= 0)
        for (int32_t s : suyas) horas.insert(Sesiones[s].Posicion);
    }
    ASSERT_GE(otro, 0) << "a line and a teacher free at its hours";
    const std::string nuevo(plat::TextoCampo(Profes[otro].Abrev));
    const std::multiset<std::string> antes = Vista();
    const char* campos[] = {"ASIG", "GRUP", "AULA0", "AULA1", "NHORAS", "SESI", "TIPO"};
    std::map<std::string, std::string> valores;
    for (const char* campo : campos) valores[campo] = SinBlancos(g->Modelo()->Texto(fila, campo));
    if (!c.deNuevo) {
      Escribir(g, fila, "PROF", nuevo);
    } else {
      Clic(g, fila, "NHORAS");
      Tecla(Qt::Key_S, Qt::ControlModifier);
      ASSERT_EQ(LineasAsig[linea].Id, NINGUNO);
      Tecla(Qt::Key_Insert);
      const int nueva = g->currentIndex().row();
      for (const char* campo : campos)
        if (!valores[campo].empty()) Escribir(g, nueva, campo, valores[campo]);
      Escribir(g, nueva, "PROF", nuevo);
      Clic(g, nueva == 0 ? 1 : 0, "NHORAS");
    }
    ClicTab(soluc_->PageControl, soluc_->TabProfe);
    // The line with the new teacher has its lessons at the old hours.
    std::multiset<int32_t> ahora;
    for (int32_t s = 0; s <= UltimaSesion; ++s) {
      const TSesion& x = Sesiones[s];
      if (!Real(x) || x.Prof != otro || plat::TextoCampo(LineasAsig[x.Linea].Asig) != valores["ASIG"] ||
          plat::TextoCampo(LineasAsig[x.Linea].Grup) != valores["GRUP"])
        continue;
      if (x.Posicion >= 0) ahora.insert(x.Posicion);
    }
    EXPECT_EQ(ahora, horas);
    EXPECT_EQ(quitadas_.mostradas, 0);
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    EXPECT_TRUE(SesionesEnMarcaProhibida().empty());
    // No other lesson moved.
    std::multiset<std::string> resto = Vista(), esperado = antes;
    for (auto it = esperado.begin(); it != esperado.end();)
      it = std::atoi(it->c_str()) == linea ? esperado.erase(it) : std::next(it);
    for (auto it = resto.begin(); it != resto.end();) {
      const int32_t l = std::atoi(it->c_str());
      it = l == linea || (l >= 0 && l < MaxLineas && LineasAsig[l].IdProf == otro &&
                          plat::TextoCampo(LineasAsig[l].Asig) == valores["ASIG"])
               ? resto.erase(it)
               : std::next(it);
    }
    EXPECT_EQ(resto, esperado);
  }
}

// A teacher no one knows typed into a line: the timetable gives way to the
// error list. The teacher typed right again and the row left: the
// timetable is back at its height and the error list holds nothing of it,
// without a save.
// A teacher no one knows typed into a line, then a lesson of the timetable
// clicked: the timetable gives way to the error list and the keyboard stays
// on the lines. The teacher typed right again and the row left (by a click
// on another row, or Down): the error leaves the list and the timetable is
// back at its height, without a tab change or a save; the timetable is as
// it was.
TEST_F(Vistas, AMendedErrorLeavesNoMarkBehind) {
  const struct {
    const char* nombre;
    std::function<void(Vistas&, TDBGrid*)> salir;
  } salidas[] = {
      {"another row clicked", [](Vistas& t, TDBGrid* g) { t.Clic(g, 3, "ASIG"); }},
      {"Down", [](Vistas&, TDBGrid*) { Tecla(Qt::Key_Down); }},
  };
  for (const auto& c : salidas) {
    SCOPED_TRACE(c.nombre);
    TearDown();
    SetUp();
    ClicTab(soluc_->PageControl, soluc_->TabProfe);
    ClicPestana(TPestana::Asig);
    TDBGrid* g = marco_->DBGridAsig;
    const int alto = v_->PanelSol->height();
    ASSERT_GT(alto, 50);
    const auto hallazgos = [this] {
      std::vector<std::string> r;
      TDBGrid* e = marco_->gridErrores;
      for (int f = 0; e && e->Modelo() && f < e->Modelo()->rowCount(); ++f)
        if (SinBlancos(e->Modelo()->Texto(f, "LINEA")) != "-1" && !SinBlancos(e->Modelo()->Texto(f, "TEXTO")).empty())
          r.push_back(SinBlancos(e->Modelo()->Texto(f, "TEXTO")));
      return r;
    };
    const std::multiset<std::string> antes = Vista();
    const std::string prof = SinBlancos(g->Modelo()->Texto(6, "PROF"));
    Escribir(g, 6, "PROF", "ZZZ9");
    plat::RejillaDibujo& h = *soluc_->DrawGridProf;
    QTest::mouseClick(h.viewport(), Qt::LeftButton, {}, Celda(h, 0, 0));
    QApplication::processEvents();
    ASSERT_TRUE(HayErrores);
    ASSERT_EQ(hallazgos().size(), 1u);
    ASSERT_LT(v_->PanelSol->height(), 50) << "the timetable gives way to the list";
    ASSERT_TRUE(marco_->isAncestorOf(QApplication::focusWidget()));

    Escribir(g, 6, "PROF", prof);
    c.salir(*this, g);
    QApplication::processEvents();
    EXPECT_FALSE(HayErrores);
    EXPECT_EQ(hallazgos(), std::vector<std::string>{});
    EXPECT_EQ(v_->PanelSol->height(), alto);
    EXPECT_EQ(Vista(), antes);
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  }
}

// A line left with a teacher no one knows: the tabs of the teachers, the
// groups and the classrooms are reached with a click, in both directions,
// and the next teacher, group or classroom with the navigator; each time
// the tab chosen stays, though the lines it shows are renumbered in its
// order and the error is still listed.
TEST_F(Vistas, WithALineInErrorTheTabChosenStays) {
  ClicPestana(TPestana::Asig);
  Escribir(marco_->DBGridAsig, 6, "PROF", "ZZZ9");
  ClicPestana(TPestana::Coment);
  ASSERT_TRUE(HayErrores);
  const auto enPestana = [this](TPestana p) {
    return marco_->PageControl->currentIndex() == static_cast<int>(p) && marco_->PestanaActual == p;
  };
  const std::vector<TEntidadConLineas> entidades = EntidadesConLineas();
  for (bool vuelta : {false, true})
    for (std::size_t k = 0; k < entidades.size(); ++k) {
      const TEntidadConLineas& e = entidades[vuelta ? entidades.size() - 1 - k : k];
      SCOPED_TRACE(std::string(e.nombre) + (vuelta ? ", back" : ""));
      ClicPestana(e.pestana);
      QApplication::processEvents();
      EXPECT_TRUE(enPestana(e.pestana)) << "on tab " << marco_->PageControl->currentIndex();
    }
  for (const TEntidadConLineas& e : entidades) {
    SCOPED_TRACE(e.nombre);
    ClicPestana(e.pestana);
    QTest::mouseClick(e.navegador->Boton(plat::TBotonNavegador::nbFirst), Qt::LeftButton);
    QApplication::processEvents();
    for (int i = 0; i < 3; ++i) {
      QTest::mouseClick(e.navegador->Boton(plat::TBotonNavegador::nbNext), Qt::LeftButton);
      QApplication::processEvents();
      EXPECT_TRUE(enPestana(e.pestana)) << "row " << i + 1 << ": on tab " << marco_->PageControl->currentIndex();
    }
  }
  EXPECT_TRUE(HayErrores);
}

}  // namespace

}  // namespace prueba_vistas_recorrido
