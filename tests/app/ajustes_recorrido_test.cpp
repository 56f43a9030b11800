// Hand changes of the solved sample school as a user makes them in the
// real main window: lessons moved by drag and by keys, hours swapped, undo
// and redo, tab changes between the steps. After every command the
// timetable has no clash, no lesson on a mark that forbids it and no lesson
// gone without being listed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ServiciosPrograma.h"
#include "dataentry/Datos.h"
#include "platform/qt/NavegadorDB.h"
#include "generator/Choques.h"
#include "generator/Modos.h"
#include "generator/qt/Permutar.h"
#include "generator/qt/VerCamb.h"
#include "generator/qt/intercam.h"
#include "hosting/Marcos.h"
#include "model/Colocar.h"
#include "model/K.h"
#include "model/Memoria.h"
#include "model/Soluc2.h"
#include "platform/text/Texto.h"
#include "shell/Main.h"
#include "solutions/Geometria.h"
#include "solutions/PonerEditada.h"
#include "solutions/Quitadas.h"
#include "solutions/soluc.h"
#include "storage/modulo.h"
#include "tests/Esperas.h"
#include "tests/MarcasProhibidas.h"
#include "tests/TempDir.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_ajustes_recorrido {

namespace {

std::string Recortado(std::string t) {
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

class Ajustes : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacionDePrueba("test_ajustes_recorrido");
    DirPrograma = prog_.ruta();
    InstalarServiciosPrograma();
    const std::filesystem::path archivo = CopiarEjemploResuelto(prog_.ruta());
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog_.ruta(), dm_, v_));
    ui_ = std::make_unique<UiConDeshacer>();
    ui_->v = v_.get();
    ASSERT_EQ(AbrirHorario(*v_, archivo.string(), false), 1);
    v_->resize(1280, 800);
    v_->show();
    QApplication::processEvents();
    marco_ = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
    ASSERT_NE(marco_, nullptr);
    ReorganizacionAutomatica = 0;
    ClicPestana(marco_->TabProfe);
    ASSERT_EQ(SesionesSinColocar(), 0);
  }
  void TearDown() override {
    VerCambiosMano = nullptr;
    marco_ = nullptr;
    v_.reset();
    ui_.reset();
    dm_.reset();
    Servicios = TServiciosMain{};
    DirPrograma.clear();
    ArchivoDatos.clear();
  }

  int32_t Prof() const { return marco_->Vista.EntidadActual; }
  plat::RejillaDibujo* G() const { return marco_->Rejilla(marco_->Vista.TipoHorario); }
  int Fila(int32_t pos) const {
    return (pos - 2 * (marco_->Vista.ModeloActual->HoraDesde - 1)) / PasoPosiciones() + 1;
  }
  // The point of slot's cell in the grid on show, scrolled into view.
  QPoint Punto(int32_t slot) {
    const int porDia = PosicionesPorDia();
    G()->MoveCurrent(slot / porDia + 1, Fila(slot % porDia));
    QApplication::processEvents();
    const plat::TRect r = G()->CellRect(slot / porDia + 1, Fila(slot % porDia));
    return {r.Left + 5, r.Top + 3};
  }
  void Arrastrar(int32_t desde, int32_t hasta) {
    const QPoint a = Punto(desde);
    QTest::mousePress(G()->viewport(), Qt::LeftButton, {}, a);
    const QPoint b = Punto(hasta);
    QTest::mouseMove(G()->viewport(), b);
    QTest::mouseRelease(G()->viewport(), Qt::LeftButton, {}, b);
    QApplication::processEvents();
  }
  void Pulsar(int32_t slot) {
    QTest::mouseClick(G()->viewport(), Qt::LeftButton, {}, Punto(slot));
    QApplication::processEvents();
  }
  void ClicPestana(QWidget* w) {
    QTabBar* b = marco_->PageControl->tabBar();
    QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(marco_->PageControl->indexOf(w)).center());
    QApplication::processEvents();
  }
  void Boton(const char* nombre) {
    QToolButton* b = v_->Boton(nombre);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isEnabled()) << nombre;
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
  }
  // The swap dialog opened from `celda` with Intercambiar, asked to swap
  // the hours of slots a and b (day and hour each), the change viewer, when
  // it comes, answered with Poner.
  void Intercambiar(int32_t celda, int32_t a, int32_t b) {
    const int porDia = PosicionesPorDia();
    const TCadaVez dialogo([] { return FormIntercambiar && FormIntercambiar->isVisible(); }, [&] {
      FormIntercambiar->EdDia1->setValue(a / porDia + 1);
      FormIntercambiar->EdHora1->setValue(a % porDia / 2 + 1);
      FormIntercambiar->EdDia2->setValue(b / porDia + 1);
      FormIntercambiar->EdHora2->setValue(b % porDia / 2 + 1);
      QTest::mouseClick(FormIntercambiar->BOKdh, Qt::LeftButton);
    });
    // A watch apart: the viewer may open while the dialog's is running.
    const TCadaVez visor([] { return FormVerCambios && FormVerCambios->isVisible(); },
                         [] { QTest::mouseClick(FormVerCambios->BPoner, Qt::LeftButton); });
    Pulsar(celda);
    Boton("SpeedButtonIntercambiar");
  }
  // The timetable as sound as before: no clash, no lesson on a forbidding
  // mark, as many lessons unplaced as `sinColocar`.
  void Sano(const std::string& paso, int32_t sinColocar) {
    SCOPED_TRACE(paso);
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    EXPECT_TRUE(SesionesEnMarcaProhibida().empty());
    EXPECT_EQ(SesionesSinColocar(), sinColocar);
  }

  plat::UiDePrueba uiInicial_;
  std::unique_ptr<UiConDeshacer> ui_;  // once the main window is there
  TempDir prog_;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
  TMarcoSoluc* marco_ = nullptr;
};

}  // namespace

namespace {

// Whether teacher, group and classroom of s are free at slot, but for
// lessons in `salvo`.
bool LibrePara(int32_t s, int32_t slot, const std::vector<int32_t>& salvo) {
  const TSesion& x = Sesiones[s];
  const auto libre = [&](const TEntidad* e, int capas) {
    const int32_t* o = Ocupacion(e);
    for (int k = 0; k < capas; ++k)
      for (int i = 0; i < x.Duracion; ++i) {
        const int32_t y = o[k * PosicionesSemana + slot + i];
        if (y >= 0 && std::find(salvo.begin(), salvo.end(), y) == salvo.end()) return false;
      }
    return true;
  };
  if (!libre(&Profes[x.Prof], 2) || !libre(&Grupos[x.Grupo], 2)) return false;
  if (x.Aula >= 0 && x.Aula < NumAulas && !libre(&Aulas[x.Aula], CapasAula)) return false;
  return ComprobarCelda(&x, slot) == 1;
}

bool Suelta(int32_t s) {
  if (s < 0) return false;
  const TSesion& x = Sesiones[s];
  return x.PosicionLeccion == 0 && x.ColumnaBloque == 0 && x.NCon == NINGUNO && x.AnchoLeccion == 1 &&
         !(x.Flags & SES_FIJA) && UltimaSesionConexion(s) == s && x.Aula != INDETERMINADO &&
         x.Prof >= 0 && x.Prof < NumProfes;
}

}  // namespace

// Where every lesson stands, with its chosen classroom and teacher.
std::vector<std::array<int32_t, 3>> Horario() {
  std::vector<std::array<int32_t, 3>> h;
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    h.push_back({Sesiones[s].Posicion, Sesiones[s].AulaElegida, Sesiones[s].ProfElegido});
  return h;
}

struct TCasoReplay {
  const char* nombre;
  bool rehacer;  // the move is undone before the swap and redone after it
};

// A lesson moved by a drag, then an hour swap (which the history does not
// record) fills the hour the replay would put it in: Deshacer (or Rehacer)
// says it cannot, and the timetable stays as it was; once the hour is free
// again, the replay goes through.
TEST_F(Ajustes, AReplayWhoseHourIsTakenSinceSaysSoAndChangesNothing) {
  const int porDia = PosicionesPorDia();
  for (const TCasoReplay& c : {TCasoReplay{"Deshacer", false}, TCasoReplay{"Rehacer", true}}) {
    SCOPED_TRACE(c.nombre);
    ClicPestana(marco_->TabProfe);
    // A teacher's lesson A at x, another lesson D of the same day at xd that
    // may stand at x, and an hour y of another day where either may stand.
    int32_t a = -1, x = -1, y = -1, d = -1, xd = -1;
    for (int f = 0; f < static_cast<int>(marco_->Filas[0].size()) && y < 0; ++f) {
      marco_->IrAFila(1, f);
      QApplication::processEvents();
      const int32_t* o = Ocupacion(&Profes[Prof()]);
      for (int32_t s1 = 0; s1 < PosicionesEnUso() && y < 0; s1 += 2) {
        if (!Suelta(o[s1]) || Sesiones[o[s1]].Posicion != s1) continue;
        for (int32_t s2 = s1 / porDia * porDia; s2 < (s1 / porDia + 1) * porDia && y < 0; s2 += 2) {
          if (s2 == s1 || !Suelta(o[s2]) || Sesiones[o[s2]].Posicion != s2 ||
              Sesiones[o[s2]].Duracion != Sesiones[o[s1]].Duracion || !LibrePara(o[s2], s1, {o[s1]}))
            continue;
          for (int32_t t = 0; t < PosicionesEnUso() && y < 0; t += 2)
            if (t / porDia != s1 / porDia && LibrePara(o[s1], t, {}) && LibrePara(o[s2], t, {}))
              a = o[s1], x = s1, d = o[s2], xd = s2, y = t;
        }
      }
    }
    ASSERT_GE(y, 0);
    const int32_t prof = Prof();
    VerCambiosMano = [](TVerCambios&) { return 200; };
    Arrastrar(x, y);
    ASSERT_EQ(Sesiones[a].Posicion, y);
    Sano("drag", 0);
    // The hour the replay needs: x for Deshacer; y for Rehacer, after the
    // move was undone.
    int32_t necesaria = x;
    if (c.rehacer) {
      Boton("SpeedButtonUndo");
      ASSERT_EQ(Sesiones[a].Posicion, x);
      Sano("undo", 0);
      necesaria = y;
    }
    // Days and hours swapped on the teacher's timetable: D goes to the
    // hour needed.
    Intercambiar(x, necesaria, xd);
    ASSERT_EQ(Sesiones[d].Posicion, necesaria);
    Sano("swap", 0);
    // The user looks at the group's timetable and presses the replay.
    ClicPestana(marco_->TabGrupo);
    const auto antes = Horario();
    const std::size_t mensajes = ui_->mensajes.size();
    const char* boton = c.rehacer ? "SpeedButtonRedo" : "SpeedButtonUndo";
    Boton(boton);
    Sano("refused replay", 0);
    EXPECT_TRUE(Horario() == antes) << "the refused replay changed the timetable";
    ASSERT_EQ(ui_->mensajes.size(), mensajes + 1);
    EXPECT_EQ(ui_->mensajes.back().texto.rfind(c.rehacer ? "No se puede rehacer" : "No se puede deshacer", 0), 0u)
        << ui_->mensajes.back().texto;
    EXPECT_TRUE(v_->Boton(boton)->isEnabled());
    // The swap undone by hand: the replay goes through.
    marco_->SincronizarCon(1, std::string(plat::TextoCampo(Profes[prof].Abrev)));
    ClicPestana(marco_->TabProfe);
    ASSERT_EQ(Prof(), prof);
    Intercambiar(x, necesaria, xd);
    ASSERT_EQ(Sesiones[d].Posicion, xd);
    Boton(boton);
    EXPECT_EQ(Sesiones[a].Posicion, necesaria);
    Sano("replay", 0);
    // Back to the timetable the case started from, for the next one.
    if (c.rehacer) Boton("SpeedButtonUndo");
    ASSERT_EQ(Sesiones[a].Posicion, x);
    VaciarHistoriaDeshacer();
  }
}

struct TCasoAtajo {
  const char* nombre;
  Qt::Key tecla;
  uint8_t marca;  // what the key toggles on the lesson: fixed or marked
};

// The keys of the grids' menu act on the lesson of the cell, also those
// the main window's menu gives to the data frame (Ctrl+F, Ctrl+U): pressed
// twice, Fijar and Marcar take back what they did; Ctrl+U opens Permutar.
TEST_F(Ajustes, TheGridsKeysActWhereTheMainMenuUsesTheSameKeys) {
  const int32_t* o = Ocupacion(&Profes[Prof()]);
  int32_t x = -1;
  for (int32_t t = 0; t < PosicionesEnUso() && x < 0; t += 2)
    if (Suelta(o[t]) && Sesiones[o[t]].Posicion == t) x = t;
  ASSERT_GE(x, 0);
  const int32_t s = o[x];
  for (const TCasoAtajo& c : {TCasoAtajo{"Fijar", Qt::Key_F, SES_FIJA}, TCasoAtajo{"Marcar", Qt::Key_M, SES_MARCADA}}) {
    SCOPED_TRACE(c.nombre);
    Pulsar(x);
    ASSERT_EQ(SesionActual, s);
    QTest::keyClick(QApplication::focusWidget(), c.tecla, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(Sesiones[s].Flags & c.marca);
    QTest::keyClick(QApplication::focusWidget(), c.tecla, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_FALSE(Sesiones[s].Flags & c.marca);
    EXPECT_EQ(Sesiones[s].Posicion, x);
    Sano(c.nombre, 0);
  }
  bool abierto = false;
  CuandoHaya([] { return FormPermutar && FormPermutar->isVisible(); }, [&abierto] {
    abierto = true;
    QTest::mouseClick(FormPermutar->BCerrar, Qt::LeftButton);
  });
  Pulsar(x);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_TRUE(abierto) << "Ctrl+U";
  EXPECT_EQ(Sesiones[s].Posicion, x);
  Sano("Permutar", 0);
}

// The grid's menu, opened once where Pegar had nothing to place, leaves
// no key dead: a lesson cut with Ctrl+X is pasted with Ctrl+V on a free
// hour, and Undo takes both back.
TEST_F(Ajustes, TheKeysFollowWhatTheCellAndTheStoredLessonAllowNotTheLastMenu) {
  const int porDia = PosicionesPorDia();
  const int32_t* o = Ocupacion(&Profes[Prof()]);
  int32_t x = -1, y = -1;
  for (int32_t t = 0; t < PosicionesEnUso() && x < 0; t += 2)
    if (Suelta(o[t]) && Sesiones[o[t]].Posicion == t) x = t;
  ASSERT_GE(x, 0);
  const int32_t a = o[x];
  for (int32_t t = 0; t < PosicionesEnUso() && y < 0; t += 2)
    if (t / porDia != x / porDia && LibrePara(a, t, {}) && o[t] < 0 &&
        BuscarTextoLibre(t / porDia, t % porDia, Profes, Prof()) < 0)
      y = t;
  ASSERT_GE(y, 0);
  VerCambiosMano = [](TVerCambios&) { return 200; };
  // The menu over the free hour, with nothing copied or cut, then Escape.
  Pulsar(y);
  ASSERT_LT(SesionEditada, 0);
  QWidget* vp = G()->viewport();
  const QPoint punto = Punto(y);
  QContextMenuEvent menu(QContextMenuEvent::Mouse, punto, vp->mapToGlobal(punto));
  QApplication::sendEvent(vp, &menu);
  ASSERT_TRUE(marco_->PopupMenuSol->isVisible());
  EXPECT_FALSE(marco_->MPoner->isEnabled());
  QTest::keyClick(marco_->PopupMenuSol, Qt::Key_Escape);
  QApplication::processEvents();
  ASSERT_FALSE(marco_->PopupMenuSol->isVisible());

  // The main window is active again, as the user's next click makes it.
  v_->activateWindow();
  QApplication::processEvents();
  Pulsar(x);
  ASSERT_EQ(QApplication::focusWidget(), G());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::ControlModifier);
  QApplication::processEvents();
  ASSERT_EQ(Sesiones[a].Posicion, -1);
  Sano("Ctrl+X", 1);
  Pulsar(y);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(Sesiones[a].Posicion, y) << "Ctrl+V";
  Sano("Ctrl+V", 0);
  Boton("SpeedButtonUndo");
  Boton("SpeedButtonUndo");
  EXPECT_EQ(Sesiones[a].Posicion, x);
  Sano("Deshacer", 0);
}

struct TCasoInforme {
  const char* nombre;
  QWidget* TMarcoSoluc::*pestana;
  plat::TDBGrid* TMarcoSoluc::*rejilla;
  int alDeshacer;  // rows the report gains when the cut is undone
};

// A report on show follows Deshacer and Rehacer: the lesson a cut took out
// leaves "Sin colocar" and comes back to "Colocadas" when the cut is undone,
// and the other way round when it is redone.
TEST_F(Ajustes, AReportOnShowFollowsUndoAndRedo) {
  const int32_t* o = Ocupacion(&Profes[Prof()]);
  int32_t x = -1;
  for (int32_t t = 0; t < PosicionesEnUso() && x < 0; t += 2)
    if (Suelta(o[t]) && Sesiones[o[t]].Posicion == t) x = t;
  ASSERT_GE(x, 0);
  const int32_t a = o[x];
  Pulsar(x);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::ControlModifier);
  QApplication::processEvents();
  ASSERT_EQ(Sesiones[a].Posicion, -1);
  Sano("Ctrl+X", 1);
  const auto filas = [this](const TCasoInforme& c) { return (marco_->*c.rejilla)->Modelo()->rowCount(); };
  for (const TCasoInforme& c : {TCasoInforme{"Sin colocar", &TMarcoSoluc::TabSinColocar, &TMarcoSoluc::DBGridSinColocar, -1},
                                TCasoInforme{"Colocadas", &TMarcoSoluc::TabColocadas, &TMarcoSoluc::DBGridColocadas, 1}}) {
    SCOPED_TRACE(c.nombre);
    ClicPestana(marco_->*c.pestana);
    const int antes = filas(c);
    Boton("SpeedButtonUndo");
    ASSERT_EQ(Sesiones[a].Posicion, x);
    Sano("Deshacer", 0);
    EXPECT_EQ(filas(c), antes + c.alDeshacer);
    Boton("SpeedButtonRedo");
    ASSERT_EQ(Sesiones[a].Posicion, -1);
    Sano("Rehacer", 1);
    EXPECT_EQ(filas(c), antes);
  }
}

// The swap of hours with a day or hour box emptied: however the box is left
// (OK, Enter, Tab), the user is told, the box keeps the keyboard and what
// was typed, and nothing is swapped (0, the value Qt would put back, swaps
// the whole band). Cancelar then leaves the timetable as it was.
TEST_F(Ajustes, ASwapWithABoxEmptiedIsSaidAndSwapsNothing) {
  const int32_t* o = Ocupacion(&Profes[Prof()]);
  int32_t x = -1;
  for (int32_t t = 0; t < PosicionesEnUso() && x < 0; t += 2)
    if (Suelta(o[t]) && Sesiones[o[t]].Posicion == t) x = t;
  ASSERT_GE(x, 0);
  enum Salida { OK, Enter, Tab };
  const struct {
    const char* nombre;
    QSpinBox* TFormIntercambiar::*caja;
    Salida salida;
  } casos[] = {{"Día 1, OK", &TFormIntercambiar::EdDia1, OK},
               {"Hora 1, Enter", &TFormIntercambiar::EdHora1, Enter},
               {"Día 2, Tab", &TFormIntercambiar::EdDia2, Tab},
               {"Hora 2, OK", &TFormIntercambiar::EdHora2, OK}};
  std::vector<int32_t> antes;
  for (int32_t s = 0; s <= UltimaSesion; ++s) antes.push_back(Sesiones[s].Posicion);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    ui_->mensajes.clear();
    bool abierto = false, sigue = false, enLaCaja = false;
    QString texto = QStringLiteral("?");
    CuandoHaya([] { return FormIntercambiar && FormIntercambiar->isVisible(); }, [&] {
      abierto = true;
      QPointer<TFormIntercambiar> f = FormIntercambiar;
      QApplication::setActiveWindow(f);
      f->EdDia1->setValue(1);
      f->EdHora1->setValue(1);
      f->EdDia2->setValue(2);
      f->EdHora2->setValue(2);
      QSpinBox* caja = f->*c.caja;
      QLineEdit* linea = caja->findChild<QLineEdit*>();
      QTest::mouseClick(linea, Qt::LeftButton);
      QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(caja, Qt::Key_Backspace);
      switch (c.salida) {
        case OK: QTest::mouseClick(f->BOKdh, Qt::LeftButton); break;
        case Enter: QTest::keyClick(caja, Qt::Key_Return); break;
        case Tab:
          QTest::keyClick(caja, Qt::Key_Tab);
          QApplication::processEvents();
          QTest::mouseClick(f->BOKdh, Qt::LeftButton);
          break;
      }
      QApplication::processEvents();
      if (!f) return;
      sigue = f->isVisible();
      enLaCaja = QApplication::focusWidget() == caja;
      texto = linea->text();
      if (f->isVisible()) QTest::mouseClick(f->BCancelardh, Qt::LeftButton);
    });
    Pulsar(x);
    Boton("SpeedButtonIntercambiar");
    QApplication::processEvents();
    ASSERT_TRUE(abierto);
    ASSERT_GE(ui_->mensajes.size(), 1u);
    EXPECT_NE(ui_->mensajes[0].texto.find("Escriba un número de 0 a"), std::string::npos) << ui_->mensajes[0].texto;
    EXPECT_TRUE(sigue);
    EXPECT_TRUE(enLaCaja);
    EXPECT_EQ(texto, QString());
    std::vector<int32_t> ahora;
    for (int32_t s = 0; s <= UltimaSesion; ++s) ahora.push_back(Sesiones[s].Posicion);
    EXPECT_EQ(ahora, antes);
    Sano("after the swap dialog", 0);
  }
}

namespace {

// The rows "Sin colocar" shows, each as its cells' texts.
std::vector<std::string> FilasSinColocar(TMarcoSoluc& m) {
  std::vector<std::string> filas;
  auto* mod = m.DBGridSinColocar->Modelo();
  for (int r = 0; r < mod->rowCount(); ++r) {
    std::string f;
    for (int c = 0; c < mod->columnCount(); ++c)
      f += mod->data(mod->index(r, c)).toString().toStdString() + "|";
    filas.push_back(f);
  }
  return filas;
}

// "Sin colocar" on show while a teacher with placed lessons is deleted with
// the Profesores tab's navigator: the list shows at once the lessons the
// deletion took out, as it does when its tab is opened again; the lessons
// of the other teachers stay where they were.
TEST_F(Ajustes, SinColocarOnShowListsTheLessonsOfATeacherDeleted) {
  ClicPestana(marco_->TabSinColocar);
  ASSERT_EQ(FilasSinColocar(*marco_), std::vector<std::string>{});
  auto* datos = dynamic_cast<TMarcoDatos*>(MarcoDatos);
  ASSERT_NE(datos, nullptr);
  QTabBar* b = datos->PageControl->tabBar();
  QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(static_cast<int>(TPestana::Profes)).center());
  QApplication::processEvents();
  ASSERT_GT(datos->DBGridAsigProf->Modelo()->rowCount(), 0) << "a teacher with lines";
  const std::string prof = DataMod->TablaProf.FieldByName("ABREV").AsString();
  int32_t idProf = -1;
  for (int32_t p = 0; p < NumProfes; ++p)
    if (plat::TextoCampo(Profes[p].Abrev) == prof) idProf = p;
  ASSERT_GE(idProf, 0);
  std::vector<int32_t> suyas;
  std::vector<std::pair<int32_t, int32_t>> otras;
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea >= 0 && Sesiones[s].Linea < MaxLineas && Sesiones[s].Posicion >= 0) {
      if (ProfesorSesion(&Sesiones[s]) == idProf)
        suyas.push_back(s);
      else
        otras.push_back({s, Sesiones[s].Posicion});
    }
  ASSERT_FALSE(suyas.empty());
  std::string quitadas;
  CuandoHaya([] { return FormQuitadas && FormQuitadas->isVisible(); }, [&quitadas] {
    for (int i = 0; i < FormQuitadas->ListBoxQuitadas->count(); ++i)
      quitadas += FormQuitadas->ListBoxQuitadas->item(i)->text().toStdString() + "|";
    QTest::mouseClick(FormQuitadas->BCancelar, Qt::LeftButton);
  });
  ui_->Responder(plat::IDOK);
  ui_->Responder(plat::IDYES);
  QTest::mouseClick(datos->wwDBNavigator1->Boton(plat::TBotonNavegador::nbDelete), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_NE(DataMod->TablaProf.FieldByName("ABREV").AsString(), prof) << "deleted";
  EXPECT_NE(quitadas, "") << "the lessons taken out are listed";

  const auto mostradas = FilasSinColocar(*marco_);
  ClicPestana(marco_->TabColocadas);
  ClicPestana(marco_->TabSinColocar);
  const auto reabiertas = FilasSinColocar(*marco_);
  EXPECT_FALSE(reabiertas.empty());
  EXPECT_EQ(mostradas, reabiertas);
  for (int32_t s : suyas) EXPECT_EQ(Sesiones[s].Posicion, -1) << s;
  for (const auto& [s, pos] : otras) EXPECT_EQ(Sesiones[s].Posicion, pos) << s;
  Sano("profesor borrado", SesionesSinColocar());
}

// The status bar's figures name the teacher the user is on, or nothing:
// leaving the timetable for the lines, for another teacher's row or for a
// teacher deleted, the bar never names one he is not on.
TEST_F(Ajustes, TheStatusBarNamesTheTeacherTheUserIsOnOrNothing) {
  auto* datos = dynamic_cast<TMarcoDatos*>(MarcoDatos);
  ASSERT_NE(datos, nullptr);
  QLabel* cifras = v_->PanelCifras;
  ASSERT_NE(cifras, nullptr);
  const auto texto = [cifras] {
    QApplication::processEvents();
    return cifras->text().toStdString();
  };
  const auto cabecera = [](int32_t p) {
    return "Profesor: " + plat::Win1252AUtf8(std::string(plat::TextoCampo(Profes[p].Nombre))) + "   ";
  };
  const auto abrev = [](int32_t p) { return std::string(plat::TextoCampo(Profes[p].Abrev)); };
  // A lesson of the teacher on show, clicked.
  const int32_t visto = Prof();
  int32_t slot = -1;
  for (int32_t p = 0; p < PosicionesEnUso() && slot < 0; p += 2)
    if (Ocupacion(&Profes[visto])[p] >= 0) slot = p;
  ASSERT_GE(slot, 0);
  Pulsar(slot);
  ASSERT_EQ(texto().rfind(cabecera(visto), 0), 0u) << texto();
  const int32_t otro = visto + 1 < NumProfes ? visto + 1 : visto - 1;
  ASSERT_NE(abrev(otro), "*");

  QTabBar* barra = datos->PageControl->tabBar();
  const auto pestana = [barra](TPestana p) {
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(static_cast<int>(p)).center());
    QApplication::processEvents();
  };
  // The teachers tab on the row of teacher p, moved with the navigator.
  const auto enFila = [&](int32_t p) {
    pestana(TPestana::Profes);
    plat::TDBNavigator* n = datos->wwDBNavigator1;
    QTest::mouseClick(n->Boton(plat::TBotonNavegador::nbFirst), Qt::LeftButton);
    for (int i = 0; i < NumProfes + 1 && Recortado(DataMod->TablaProf.FieldByName("ABREV").AsString()) != abrev(p); ++i)
      QTest::mouseClick(n->Boton(plat::TBotonNavegador::nbNext), Qt::LeftButton);
    QApplication::processEvents();
    return Recortado(DataMod->TablaProf.FieldByName("ABREV").AsString()) == abrev(p);
  };
  // A subject line of teacher p (of another than p with `otroQue`), clicked.
  const auto enLinea = [&](int32_t p, bool otroQue) {
    pestana(TPestana::Asig);
    plat::TDBGrid* g = datos->DBGridAsig;
    for (int f = 0; f < g->Modelo()->rowCount(); ++f) {
      const std::string t = Recortado(g->Modelo()->Texto(f, "PROF"));
      if (t.empty() || (t == abrev(p)) == otroQue) continue;
      const QModelIndex i = g->Modelo()->index(f, g->ColumnaDeCampo("ASIG"));
      g->scrollTo(i);
      QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
      QApplication::processEvents();
      return Recortado(DataMod->TablaAsig.FieldByName("PROF").AsString()) == t;
    }
    return false;
  };
  const struct {
    const char* paso;
    bool linea;  // a subject line, else the teacher's row
    int32_t prof;
    bool otroQue;  // a line of another teacher than prof
    bool sincro;
    int32_t nombrado;  // the teacher the bar names, -1 nothing
  } casos[] = {
      {"a line of another teacher", true, visto, true, false, -1},
      {"a line of the teacher on show", true, visto, false, false, visto},
      {"another teacher's row", false, otro, false, false, -1},
      {"the row of the teacher on show", false, visto, false, false, visto},
      {"another teacher's row, the timetable following it", false, otro, false, true, otro},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.paso);
    if (v_->CBSincro->isChecked() != c.sincro) QTest::mouseClick(v_->CBSincro, Qt::LeftButton);
    ASSERT_EQ(v_->CBSincro->isChecked(), c.sincro);
    if (c.linea) {
      ASSERT_TRUE(enLinea(c.prof, c.otroQue));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    } else {
      ASSERT_TRUE(enFila(c.prof));
    }
    if (c.nombrado < 0)
      EXPECT_EQ(texto(), "");
    else
      EXPECT_EQ(texto().rfind(cabecera(c.nombrado), 0), 0u) << texto();
    // Back in the timetable, its teacher's figures.
    Pulsar(slot);
    EXPECT_EQ(texto().rfind(cabecera(Prof()), 0), 0u) << texto();
  }
  if (v_->CBSincro->isChecked()) QTest::mouseClick(v_->CBSincro, Qt::LeftButton);

  // The teacher on show deleted from his row: the bar names the teacher of
  // the row the user is left on, or nothing; never a teacher without name.
  const int32_t borrado = Prof();
  ASSERT_TRUE(enFila(borrado));
  ASSERT_EQ(texto().rfind(cabecera(borrado), 0), 0u) << texto();
  CuandoHaya([] { return FormQuitadas && FormQuitadas->isVisible(); },
             [] { QTest::mouseClick(FormQuitadas->BCancelar, Qt::LeftButton); });
  ui_->Responder(plat::IDOK);
  ui_->Responder(plat::IDYES);
  QTest::mouseClick(datos->wwDBNavigator1->Boton(plat::TBotonNavegador::nbDelete), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_EQ(Profes[borrado].Id, NINGUNO) << "deleted";
  const std::string fila = Recortado(DataMod->TablaProf.FieldByName("ABREV").AsString());
  int32_t enLaFila = -1;
  for (int32_t p = 0; p < NumProfes; ++p)
    if (Profes[p].Id != NINGUNO && abrev(p) == fila) enLaFila = p;
  EXPECT_TRUE(texto().empty() || (enLaFila >= 0 && texto().rfind(cabecera(enLaFila), 0) == 0)) << texto();
  EXPECT_NE(texto().rfind("Profesor:    ", 0), 0u) << texto();
  int32_t perdidas = 0;
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    perdidas += Sesiones[s].Linea >= 0 && Sesiones[s].Linea < MaxLineas && Sesiones[s].Posicion < 0;
  Sano("teacher deleted", perdidas);
  // Back in the timetable: a teacher who is there, named.
  ClicPestana(marco_->TabGrupo);
  ClicPestana(marco_->TabProfe);
  ASSERT_NE(Profes[Prof()].Id, NINGUNO);
  EXPECT_EQ(texto().rfind(cabecera(Prof()), 0), 0u) << texto();
}

}  // namespace

}  // namespace prueba_ajustes_recorrido
