// The solution side as a user walks it, through the real main window: the
// sample school opened and generated from the menu, sessions moved by hand
// in the teacher timetable (drag and drop, Cortar and Pegar) with the change
// viewer deciding, the figures of the timetable in the status bar, and the
// print preview with its PDF.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QScrollArea>
#include <QStatusBar>
#include <QTest>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ServiciosPrograma.h"
#include "dataentry/Datos.h"
#include "generator/Anfitrion.h"
#include "generator/Choques.h"
#include "generator/Modos.h"
#include "generator/qt/Sonido.h"
#include "generator/qt/VerCamb.h"
#include "generator/qt/generar.h"
#include "model/K.h"
#include "model/Colocar.h"
#include "model/Memoria.h"
#include "model/Probar.h"
#include "model/Soluc2.h"
#include "platform/qt/EtiquetaRecortada.h"
#include "platform/qt/UiQt.h"
#include "platform/qt/Informes.h"
#include "platform/qt/RejillaDB.h"
#include "platform/ui/LienzoGrabador.h"
#include "platform/ui/UiSinPantalla.h"
#include "printing/qt/SelecImprimir.h"
#include "storage/Archivo.h"
#include "shell/Main.h"
#include "hosting/Marcos.h"
#include "storage/modulo.h"
#include "solutions/Deshacer.h"
#include "solutions/EditarSesion.h"
#include "solutions/Edicion.h"
#include "solutions/Geometria.h"
#include "solutions/Pintar.h"
#include "solutions/Vista.h"
#include "solutions/soluc.h"
#include "tests/Esperas.h"
#include "tests/Pdf.h"
#include "tests/TempDir.h"
#include "tests/app/Desplazar.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_usuario_soluc {

namespace {

struct Celda {
  int32_t dia = -1, pos = -1, sesion = -1;
};

// What the change viewer showed when it came up.
struct Visto {
  bool mostrado = false;
  std::vector<std::string> lineas;
  bool poner = false;
  QRect ventana, pantalla;  // the viewer's own area and the screen's free area
  int anchoLista = 0, anchoLinea = 0;  // the message list and its longest line
};

class Usuario : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacionDePrueba("test_usuario_soluc");
    DirPrograma = prog_.ruta();
    InstalarServiciosPrograma();
    ReproducirSonido = [](const std::filesystem::path&) {};
    TMarcoSoluc::GenerarModo = [this](const char* modo) { modos_.push_back(modo); };
    InstalarAnfitrionVentanas();
    motor_ = &plat::InstalarInformesQt();
    const std::filesystem::path archivo = CopiarEjemplo(prog_.ruta());
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog_.ruta(), dm_, v_));
    ASSERT_EQ(AbrirHorario(*v_, archivo.string(), false), 1);
    // The generation window's own run is tested elsewhere; here the same
    // generator places every session with a fixed seed, so that each test
    // starts from one timetable, and the solution frame opens as after a run.
    ASSERT_NO_FATAL_FAILURE(ColocarTodasSinVentana(*v_));
    ASSERT_EQ(SesionesSinColocar(), 0);
    v_->resize(1280, 800);
    v_->show();
    QApplication::processEvents();
    // The user drags the splitter up to look at the timetable.
    v_->SplitHor->setSizes({150, 550});
    QApplication::processEvents();
    marco_ = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
    ASSERT_NE(marco_, nullptr);
    marco_->PageControl->setCurrentWidget(marco_->TabProfe);
    QApplication::processEvents();
  }
  void TearDown() override {
    vigia_.reset();
    marco_ = nullptr;
    v_.reset();
    dm_.reset();
    plat::informe::InstalarMotorInformes(nullptr);
    AlMostrarSelecImprimir = nullptr;
    InstalarAnfitrionPrograma(nullptr);
    TMarcoSoluc::GenerarModo = nullptr;
    Servicios = TServiciosMain{};
    ReproducirSonido = nullptr;
    DirPrograma.clear();
    ArchivoDatos.clear();
  }

  // The grid of the timetable tab on show: the teacher's unless a test
  // picked another.
  plat::RejillaDibujo& G() { return rejilla_ ? *rejilla_ : *marco_->DrawGridProf; }
  int32_t Profe() { return marco_->EntidadActual(); }

  // The pixel of a cell of the teacher timetable shown (its first half hour).
  QPoint En(int32_t dia, int32_t pos) {
    const int x = G().CellRect(dia + 1, 1).Left + 5;
    const int y = G().RowHeights(0) + PosPixel[0][pos] - OrigenPixel + 6;
    return {x, y};
  }
  bool Visible(int32_t dia, int32_t pos) {
    const QPoint p = En(dia, pos);
    return p.x() + 20 < G().viewport()->width() && p.y() + 10 < G().viewport()->height();
  }
  // Whether session s may sit at `slot` as far as its classroom goes: the
  // classroom is free there, or the session standing there holds it.
  static bool AulaPara(int32_t s, int32_t slot, int32_t ocupante) {
    const int32_t a = AulaSesion(&Sesiones[s]);
    if (a < 0 || a >= NumAulas) return true;
    if (ocupante >= 0 && AulaSesion(&Sesiones[ocupante]) == a) return true;
    const int32_t* o = Ocupacion(&Aulas[a]);
    for (int k = 0; o && k < CapasOcupacion(&Aulas[a]); ++k)
      if (o[k * PosicionesSemana + slot] >= 0) return false;
    return true;
  }
  // A lesson of the teacher's own that starts at a visible cell, alone in
  // its ring and block, not fixed; with `salvo` given, on another day and
  // where salvo's lesson finds its classroom.
  Celda Buscar(const Celda& salvo = {}) {
    for (int32_t d = 0; d < NumDias; ++d) {
      if (d == salvo.dia) continue;
      for (int32_t p = 0; p < 2 * NumHoras; p += 2) {
        if (!Visible(d, p)) continue;
        const int32_t s = SesionCeldaMarco(Profes, Profe(), d, p, 0);
        if (s < 0 || s == salvo.sesion) continue;
        const TSesion& x = Sesiones[s];
        if (x.Posicion != d * 2 * NumHoras + p || x.ColumnaBloque != 0 || x.PosicionLeccion != 0 ||
            (x.Flags & SES_FIJA) || UltimaSesionConexion(s) != s || x.NCon != NINGUNO)
          continue;
        if (salvo.sesion >= 0 && !AulaPara(salvo.sesion, x.Posicion, s)) continue;
        return {d, p, s};
      }
    }
    return {};
  }
  // The "x" marks the teacher timetable writes in the column of `dia`.
  int MarcasX(int32_t dia) {
    plat::LienzoGrabador grabado;
    const auto pintar = G().OnDrawCell;
    G().OnDrawCell = [&](plat::RejillaDibujo& s, int c, int f, const plat::TRect& r,
                         plat::TGridDrawState st) {
      pintar(s, c, f, r, st);
      grabado.Font = s.Font;
      PintarCelda(marco_->Vista, grabado, c, f, r);
    };
    G().Repaint();
    QApplication::processEvents();
    G().OnDrawCell = pintar;
    const plat::TRect columna = G().CellRect(dia + 1, 1);
    int n = 0;
    for (const auto& t : grabado.De(plat::LienzoGrabador::Op::TextRect))
      if (t.texto == "x" && t.rect.Left >= columna.Left && t.rect.Right <= columna.Right) ++n;
    return n;
  }
  void Pulsar(const Celda& c) {
    QTest::mousePress(G().viewport(), Qt::LeftButton, {}, En(c.dia, c.pos));
    QTest::mouseRelease(G().viewport(), Qt::LeftButton, {}, En(c.dia, c.pos));
  }
  void Arrastrar(const Celda& a, const Celda& b) {
    QTest::mousePress(G().viewport(), Qt::LeftButton, {}, En(a.dia, a.pos));
    QTest::mouseMove(G().viewport(), En(b.dia, b.pos));
    QTest::mouseRelease(G().viewport(), Qt::LeftButton, {}, En(b.dia, b.pos));
    QApplication::processEvents();
  }
  // The change viewer, when it comes up, is read and answered with `boton`.
  void ResponderVisor(Visto& visto, const char* boton) {
    visto = {};
    CuandoHaya(vigia_.get(), [] { return FormVerCambios && FormVerCambios->isVisible(); }, [&visto, boton] {
      visto.mostrado = true;
      for (int i = 0; i < FormVerCambios->ListBox->count(); ++i)
        visto.lineas.push_back(FormVerCambios->ListBox->item(i)->text().toStdString());
      visto.poner = !FormVerCambios->BPoner->isHidden();
      visto.ventana = FormVerCambios->geometry();
      visto.pantalla = FormVerCambios->screen()->availableGeometry();
      QListWidget* l = FormVerCambios->ListBox;
      visto.anchoLista = l->viewport()->width();
      for (int i = 0; i < l->count(); ++i)
        visto.anchoLinea = std::max(visto.anchoLinea, l->fontMetrics().horizontalAdvance(l->item(i)->text()));
      FormVerCambios->findChild<QPushButton*>(boton)->click();
    });
  }
  static bool Contiene(const Visto& v, const std::string& texto) {
    for (const std::string& l : v.lineas)
      if (l.find(texto) != std::string::npos) return true;
    return false;
  }
  int32_t Slot(const Celda& c) { return c.dia * 2 * NumHoras + c.pos; }

  plat::UiDePrueba ui_;
  std::unique_ptr<QObject> vigia_ = std::make_unique<QObject>();
  TempDir prog_;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
  TMarcoSoluc* marco_ = nullptr;
  plat::TMotorInformesQt* motor_ = nullptr;
  std::vector<std::string> modos_;
  plat::RejillaDibujo* rejilla_ = nullptr;
};

std::string Todo(const Visto& v) {
  std::string r;
  for (const std::string& l : v.lineas) r += l + "\n";
  return r;
}

// ---------------------------------------------------------------- hand moves

TEST_F(Usuario, ADropOnATakenCellAsksTheChangeViewerAndPoner) {
  const Celda a = Buscar();
  ASSERT_GE(a.sesion, 0);
  const Celda b = Buscar(a);
  ASSERT_GE(b.sesion, 0);
  Visto visto;
  ResponderVisor(visto, "BPoner");
  Arrastrar(a, b);
  ASSERT_TRUE(visto.mostrado);
  EXPECT_TRUE(visto.poner);
  EXPECT_TRUE(Contiene(visto, "Para poner")) << Todo(visto);
  EXPECT_TRUE(Contiene(visto, "Es necesario desplazar")) << Todo(visto);
  // The viewer fills the screen and its messages are read whole.
  EXPECT_LE(visto.ventana.width(), visto.pantalla.width());
  EXPECT_LE(visto.ventana.height(), visto.pantalla.height());
  EXPECT_GE(visto.ventana.width(), visto.pantalla.width() * 9 / 10);
  EXPECT_GE(visto.ventana.height(), visto.pantalla.height() * 9 / 10);
  EXPECT_GE(visto.anchoLista, std::min(visto.anchoLinea, visto.ventana.width() * 3 / 10))
      << visto.anchoLista << " " << visto.anchoLinea;
  EXPECT_EQ(Sesiones[a.sesion].Posicion, Slot(b));
  // The session that stood there had to leave.
  EXPECT_NE(Sesiones[b.sesion].Posicion, Slot(b));
  EXPECT_EQ(HistoriaDeshacer->Posicion, 1);
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  // Undo puts both back.
  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(Sesiones[a.sesion].Posicion, Slot(a));
  EXPECT_EQ(Sesiones[b.sesion].Posicion, Slot(b));
}

TEST_F(Usuario, ADropTheViewerRefusesPutsTheSessionBack) {
  const Celda a = Buscar();
  const Celda b = Buscar(a);
  ASSERT_GE(b.sesion, 0);
  Visto visto;
  ResponderVisor(visto, "BNoPoner");
  Arrastrar(a, b);
  ASSERT_TRUE(visto.mostrado);
  EXPECT_EQ(Sesiones[a.sesion].Posicion, Slot(a));
  EXPECT_EQ(Sesiones[b.sesion].Posicion, Slot(b));
  EXPECT_EQ(HistoriaDeshacer->Posicion, 0);
}

TEST_F(Usuario, AnImpossibleDropSaysWhy) {
  const Celda a = Buscar();
  const Celda b = Buscar(a);
  ASSERT_GE(b.sesion, 0);
  // The session in the way is fixed: it cannot be displaced.
  FijarSesion(Profes, Profe(), b.dia, b.pos);
  ASSERT_TRUE(Sesiones[b.sesion].Flags & SES_FIJA);
  Visto visto;
  ResponderVisor(visto, "BNoPoner");
  Arrastrar(a, b);
  ASSERT_TRUE(visto.mostrado);
  EXPECT_FALSE(visto.poner);
  EXPECT_TRUE(Contiene(visto, "¡¡¡Imposible colocar la sesión!!!")) << Todo(visto);
  EXPECT_TRUE(Contiene(visto, "Es necesario desplazar una sesión fija")) << Todo(visto);
  EXPECT_EQ(Sesiones[a.sesion].Posicion, Slot(a));
  EXPECT_EQ(Sesiones[b.sesion].Posicion, Slot(b));
}

TEST_F(Usuario, AKeyPressInTheChangeViewerDoesNotPlaceOnAProhibitedHour) {
  const Celda a = Buscar();
  ASSERT_GE(a.sesion, 0);
  const Celda b = Buscar(a);
  ASSERT_GE(b.sesion, 0);
  // The teacher may not teach at b's hour, and the timetable says so in a
  // cell layout that shows the availability marks.
  struct Volver {
    int32_t modelo = ModeloElegido[HORARIO_PROF - 1];
    ~Volver() { ModeloElegido[HORARIO_PROF - 1] = modelo; }
  } volver;
  ModeloElegido[HORARIO_PROF - 1] = 2;
  marco_->PageControlChange();
  const int antes = MarcasX(b.dia);
  Profes[Profe()].Marcas[Slot(b)] = 'x';
  Profes[Profe()].Marcas[Slot(b) + 1] = 'x';
  EXPECT_GT(MarcasX(b.dia), antes);
  struct Tecla {
    Qt::Key tecla;
    const char* nombre;
  };
  // A stray key press while reading the findings places nothing.
  for (const Tecla t : {Tecla{Qt::Key_Return, "Return"}, Tecla{Qt::Key_Enter, "Enter"},
                        Tecla{Qt::Key_Space, "Space"}}) {
    SCOPED_TRACE(t.nombre);
    bool mostrado = false, siguioAbierto = false;
    std::string foco, porDefecto;
    CuandoHaya(vigia_.get(), [] { return FormVerCambios && FormVerCambios->isVisible(); },
               [&mostrado, &siguioAbierto, &foco, &porDefecto, t] {
                 mostrado = true;
                 for (QPushButton* b : FormVerCambios->findChildren<QPushButton*>())
                   if (b->isDefault()) porDefecto += b->objectName().toStdString() + " ";
                 // The window manager hands the viewer the keyboard.
                 QApplication::setActiveWindow(FormVerCambios);
                 QApplication::processEvents();
                 QWidget* w = FormVerCambios->focusWidget();
                 if (!w) w = FormVerCambios;
                 foco = w->objectName().toStdString();
                 QTest::keyClick(w, t.tecla);
                 QApplication::processEvents();
                 siguioAbierto = FormVerCambios && FormVerCambios->isVisible();
                 // The user thinks again and declines.
                 if (siguioAbierto) FormVerCambios->BNoPoner->click();
               });
    Arrastrar(a, b);
    ASSERT_TRUE(mostrado);
    EXPECT_EQ(porDefecto, "");
    EXPECT_TRUE(siguioAbierto) << "focus on " << foco;
    EXPECT_EQ(Sesiones[a.sesion].Posicion, Slot(a));
    EXPECT_EQ(Sesiones[b.sesion].Posicion, Slot(b));
    EXPECT_EQ(HistoriaDeshacer->Posicion, 0);
  }
}

TEST_F(Usuario, CortarThenPegarMovesTheSession) {
  const Celda a = Buscar();
  const Celda b = Buscar(a);
  ASSERT_GE(b.sesion, 0);
  Pulsar(a);
  marco_->MQuitar->trigger();
  ASSERT_EQ(Sesiones[a.sesion].Posicion, -1);
  Pulsar(b);
  Visto visto;
  ResponderVisor(visto, "BPoner");
  marco_->MPoner->trigger();
  ASSERT_TRUE(visto.mostrado);
  EXPECT_EQ(Sesiones[a.sesion].Posicion, Slot(b));
  EXPECT_NE(Sesiones[b.sesion].Posicion, Slot(b));
  EXPECT_EQ(HistoriaDeshacer->Posicion, 2);
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
}

// ------------------------------------------------------ displaced lessons

// What a user can check of the whole timetable: where every lesson stands,
// with its classroom and teacher.
struct THorario {
  std::vector<std::array<int32_t, 3>> sesiones;
  bool operator==(const THorario&) const = default;

  static THorario Tomar() {
    THorario h;
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      h.sesiones.push_back({Sesiones[s].Posicion, AulaSesion(&Sesiones[s]), ProfesorSesion(&Sesiones[s])});
    return h;
  }
};

bool Real(int32_t s) { return Sesiones[s].Linea >= 0 && Sesiones[s].Linea < MaxLineas; }

// The lessons on a mark that forbids them (a prohibited hour of their
// group, teacher, classroom or subject line).
std::vector<int32_t> EnMarcaProhibida() {
  std::vector<int32_t> r;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    const TSesion& m = Sesiones[s];
    if (!Real(s) || m.Posicion < 0 || m.ColumnaBloque != 0 || m.PosicionLeccion != 0) continue;
    const int32_t c = ComprobarCelda(&m, InicioBloque(m));
    if (c == -1 || c == -2 || c == -3 || c == -7) r.push_back(s);
  }
  return r;
}

// Group, subject and day of every second lesson of one subject that a
// group has on one day.
std::vector<std::array<int32_t, 3>> RepetidasEnElDia() {
  std::vector<std::array<int32_t, 3>> r;
  std::vector<std::array<int32_t, 3>> vistas;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    const TSesion& m = Sesiones[s];
    if (!Real(s) || m.Posicion < 0 || m.PosicionLeccion != 0 || m.Tipo == 'B' || m.Tipo == 'G') continue;
    const std::array<int32_t, 3> k{GrupoSesion(&m), m.Asig, m.Posicion / (2 * NumHoras)};
    if (std::find(vistas.begin(), vistas.end(), k) != vistas.end()) r.push_back(k);
    else vistas.push_back(k);
  }
  std::sort(r.begin(), r.end());
  return r;
}

// A hand move that displaces a lesson, the change viewer's "Poner desplazadas
// (Generar)", the generation window's Generar, then Deshacer and Rehacer.
struct TCasoDesplazadas {
  const char* nombre;
  const char* grupo;  // the group timetable the user works in
  const char* asig;   // the lesson dragged
  bool mismoDia;      // dropped on a day with a lesson of its subject
  bool alternativas;  // it displaces a lesson of several classrooms
};

// The run places the displaced lesson and leaves the dragged one where the
// user put it; it adds no second lesson of a subject to a group's day (the
// one a drop on such a day makes is the viewer's warning); and one
// Deshacer puts back the timetable the user had, classrooms included.
TEST_F(Usuario, PonerDesplazadasPlacesTheDisplacedLessonAndOneUndoTakesTheWholeMoveBack) {
  TMarcoSoluc::GenerarModo = [](const char* modo) { Generar(modo); };
  UiConDeshacer ui;
  ui.v = v_.get();
  QToolButton* deshacer = v_->Boton("SpeedButtonUndo");
  QToolButton* rehacer = v_->Boton("SpeedButtonRedo");
  ASSERT_NE(deshacer, nullptr);
  ASSERT_NE(rehacer, nullptr);
  // The group timetable, as the user opens it from its tab.
  QTabBar* pestanas = marco_->PageControl->tabBar();
  QTest::mouseClick(pestanas, Qt::LeftButton, {},
                    pestanas->tabRect(marco_->PageControl->indexOf(marco_->TabGrupo)).center());
  QApplication::processEvents();
  ASSERT_EQ(marco_->PageControl->currentWidget(), marco_->TabGrupo);
  rejilla_ = marco_->DrawGridGrup;
  const auto asig = [](int32_t s) { return std::string(plat::TextoCampo(NomAsig[Sesiones[s].Asig].Abrev)); };

  const TCasoDesplazadas casos[] = {
      {"OnAnotherDay", "4ºB", "MAT", false, false},
      {"OnADayWithTheSameSubject", "2ºD", "MAT", true, false},
      {"OnALessonOfSeveralClassrooms", "3ºD", "MAT", false, true},
  };
  for (const TCasoDesplazadas& c : casos) {
    SCOPED_TRACE(c.nombre);
    int32_t grupo = -1;
    for (int32_t g = 0; g < NumGrupos && grupo < 0; ++g)
      if (plat::TextoCampo(Grupos[g].Abrev) == plat::Utf8AWin1252(c.grupo)) grupo = g;
    ASSERT_GE(grupo, 0);
    ASSERT_TRUE(marco_->SincronizarCon(2, std::string(plat::TextoCampo(Grupos[grupo].Abrev))));
    ASSERT_EQ(marco_->EntidadActual(), grupo);
    // SOC, as the user tried it, or a lesson of several classrooms.
    const auto preferida = [&c, &asig](int32_t s) {
      return c.alternativas ? Sesiones[s].Aula == INDETERMINADO : asig(s) == "SOC";
    };
    const TDesplazamiento m = BuscarDesplazamiento(grupo, c.asig, preferida, c.mismoDia,
                                                   [this](int32_t d, int32_t p) { return Visible(d, p); });
    ASSERT_GE(m.otra, 0) << "no hour to drop the lesson on";
    const Celda a{m.dia, m.pos, m.sesion}, b{m.diaOtra, m.posOtra, m.otra};
    ASSERT_EQ(Sesiones[b.sesion].Aula == INDETERMINADO, c.alternativas);
    std::string informe;
    ASSERT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    ASSERT_EQ(SesionesSinColocar(), 0);
    const THorario antes = THorario::Tomar();
    const std::vector<int32_t> prohibidas = EnMarcaProhibida();
    const std::vector<std::array<int32_t, 3>> repetidas = RepetidasEnElDia();
    ASSERT_FALSE(deshacer->isEnabled());

    // The drop: the viewer names the lesson to place, the rules it breaks
    // and the one to displace, and offers to place that one with the
    // generator.
    Visto visto;
    bool boton = false;
    CuandoHaya(vigia_.get(), [] { return FormVerCambios && FormVerCambios->isVisible(); }, [&] {
      visto.mostrado = true;
      for (int i = 0; i < FormVerCambios->ListBox->count(); ++i)
        visto.lineas.push_back(FormVerCambios->ListBox->item(i)->text().toStdString());
      boton = FormVerCambios->BPonerDesplazadas->isVisible();
      QTest::mouseClick(FormVerCambios->BPonerDesplazadas, Qt::LeftButton);
    });
    // The generation window opens on its own, over the hand move made; the
    // user presses Generar and, once the run has ended, reads its figures
    // and closes it.
    bool abierta = false, terminada = false;
    int32_t sinColocarAntes = -1;
    std::vector<std::array<int32_t, 3>> repetidasTrasMano;
    std::string sinColocar;
    const int32_t runs = RunsTerminados;
    CuandoHaya(vigia_.get(), [] { return FormGenerar && FormGenerar->isVisible(); }, [&] {
      abierta = true;
      sinColocarAntes = SesionesSinColocar();
      repetidasTrasMano = RepetidasEnElDia();
      QTest::mouseClick(FormGenerar->BGenerar, Qt::LeftButton);
      const auto runAcabado = [runs] { return FormGenerar && RunsTerminados > runs && FormGenerar->BSalir->isVisible(); };
      CuandoHaya(vigia_.get(), runAcabado,
                 [&] {
                   terminada = true;
                   sinColocar = FormGenerar->labSinColSes->text().toStdString();
                   QTest::mouseClick(FormGenerar->BSalir, Qt::LeftButton);
                 });
    });
    Arrastrar(a, b);
    ASSERT_TRUE(visto.mostrado);
    EXPECT_TRUE(boton);
    EXPECT_TRUE(Contiene(visto, "Para poner " + asig(a.sesion))) << Todo(visto);
    EXPECT_TRUE(Contiene(visto, "Es necesario desplazar")) << Todo(visto);
    EXPECT_TRUE(Contiene(visto, " - " + asig(b.sesion))) << Todo(visto);
    EXPECT_EQ(Contiene(visto, ", ya existe en ese día."), c.mismoDia) << Todo(visto);
    ASSERT_TRUE(abierta);
    ASSERT_TRUE(terminada);
    EXPECT_EQ(FormGenerar, nullptr);
    // The hand move waited with the displaced lesson unplaced; the second
    // lesson of a subject it put on a day is the one the viewer told of.
    EXPECT_EQ(sinColocarAntes, 1);
    std::vector<std::array<int32_t, 3>> esperadas = repetidas;
    if (c.mismoDia) esperadas.push_back({grupo, Sesiones[a.sesion].Asig, b.dia});
    std::sort(esperadas.begin(), esperadas.end());
    EXPECT_EQ(repetidasTrasMano, esperadas);
    // The run placed it, around the dragged lesson, and broke no rule.
    EXPECT_EQ(sinColocar, "0");
    EXPECT_EQ(SesionesSinColocar(), 0);
    EXPECT_GE(Sesiones[b.sesion].Posicion, 0);
    EXPECT_EQ(SesionCeldaMarco(Grupos, grupo, b.dia, b.pos, 0), a.sesion);
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    EXPECT_EQ(EnMarcaProhibida(), prohibidas);
    EXPECT_EQ(RepetidasEnElDia(), repetidasTrasMano);
    const THorario despues = THorario::Tomar();

    // One Deshacer takes the whole move back, the run's part included.
    ASSERT_TRUE(deshacer->isEnabled());
    QTest::mouseClick(deshacer, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(THorario::Tomar() == antes);
    EXPECT_EQ(SesionCeldaMarco(Grupos, grupo, a.dia, a.pos, 0), a.sesion);
    EXPECT_EQ(SesionCeldaMarco(Grupos, grupo, b.dia, b.pos, 0), b.sesion);
    EXPECT_EQ(SesionesSinColocar(), 0);
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    EXPECT_EQ(EnMarcaProhibida(), prohibidas);
    EXPECT_EQ(RepetidasEnElDia(), repetidas);
    EXPECT_FALSE(deshacer->isEnabled());
    ASSERT_TRUE(rehacer->isEnabled());
    // Rehacer gives back what the run left, and Deshacer takes it back again.
    QTest::mouseClick(rehacer, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(THorario::Tomar() == despues);
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    ASSERT_TRUE(deshacer->isEnabled());
    QTest::mouseClick(deshacer, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(THorario::Tomar() == antes);
  }
}

// The tool bar's "Editar sesión" and the menu's "Sesión actual (de lista de
// no colocadas)" are on where they have a session to act on, and act.
TEST_F(Usuario, EditarSesionAndSesionActualActWhereTheyHaveASession) {
  QToolButton* editar = v_->Boton("SpeedButtonEditar");
  QAction* actual = v_->Item("MPonerActual");
  ASSERT_NE(editar, nullptr);
  ASSERT_NE(actual, nullptr);
  const Celda a = Buscar();
  ASSERT_GE(a.sesion, 0);
  Pulsar(a);
  ASSERT_TRUE(editar->isEnabled());
  // Nothing in the unplaced list to place from a timetable tab.
  EXPECT_FALSE(actual->isEnabled());
  bool editada = false;
  const auto cerrarEditor = [&](int32_t esperada) {
    editada = false;
    CuandoHaya(vigia_.get(), [] { return FormEditarSesion1 && FormEditarSesion1->isVisible(); }, [&editada, esperada] {
      editada = FormEditarSesion1->SesionMostrada == esperada;
      QTest::mouseClick(FormEditarSesion1->BCerrar, Qt::LeftButton);
    });
  };
  cerrarEditor(a.sesion);
  QTest::mouseClick(editar, Qt::LeftButton);
  EXPECT_TRUE(editada);

  // The session cut out goes to the unplaced list, where both act on its row.
  Pulsar(a);
  marco_->MQuitar->trigger();
  ASSERT_EQ(Sesiones[a.sesion].Posicion, -1);
  QTabBar* pestanas = marco_->PageControl->tabBar();
  QTest::mouseClick(pestanas, Qt::LeftButton, {},
                    pestanas->tabRect(marco_->PageControl->indexOf(marco_->TabSinColocar)).center());
  QApplication::processEvents();
  ASSERT_EQ(marco_->PageControl->currentWidget(), marco_->TabSinColocar);
  plat::TDBGrid* g = marco_->DBGridSinColocar;
  ASSERT_EQ(g->model()->rowCount(), 1);
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 1)).center());
  QApplication::processEvents();
  ASSERT_EQ(marco_->SesionFilaActual(), a.sesion);
  EXPECT_TRUE(editar->isEnabled());
  ASSERT_TRUE(actual->isEnabled());
  cerrarEditor(a.sesion);
  QTest::mouseClick(editar, Qt::LeftButton);
  EXPECT_TRUE(editada);
  modos_.clear();
  actual->trigger();
  EXPECT_EQ(modos_, std::vector<std::string>{"PonerEditada"});
  EXPECT_EQ(SesionEditada, a.sesion);

  // Back on a timetable tab, the unplaced list's command is off again.
  QTest::mouseClick(pestanas, Qt::LeftButton, {},
                    pestanas->tabRect(marco_->PageControl->indexOf(marco_->TabGrupo)).center());
  QApplication::processEvents();
  EXPECT_FALSE(actual->isEnabled());
}

// ---------------------------------------------------------------- figures

TEST_F(Usuario, TheStatusBarShowsTheFiguresOfTheTimetableOnShow) {
  QLabel* cifras = v_->StatusLine->findChild<QLabel*>(QStringLiteral("PanelCifras"));
  ASSERT_NE(cifras, nullptr);
  auto linea = [](int tipo, const TEntidad* tabla, int32_t e) {
    QString t = QString::fromStdString(plat::Win1252AUtf8(TextoCifras(tipo, tabla, e))).trimmed();
    return t.replace(QLatin1Char('\n'), QStringLiteral("   ")).toStdString();
  };
  // A press on a lesson refreshes the frame: the first teacher's figures.
  const Celda a = Buscar();
  ASSERT_GE(a.sesion, 0);
  Pulsar(a);
  const std::string antes = cifras->text().toStdString();
  EXPECT_EQ(antes, linea(HORARIO_PROF, Profes, Profe()));
  const std::string nombre = plat::Win1252AUtf8(std::string(plat::TextoCampo(Profes[Profe()].Nombre)));
  EXPECT_NE(antes.find("Profesor: " + nombre), std::string::npos) << antes;
  EXPECT_NE(antes.find("Puestas: "), std::string::npos) << antes;
  EXPECT_NE(antes.find("Huecos: "), std::string::npos) << antes;
  EXPECT_TRUE(cifras->isVisible());
  // Cut: one lesson fewer placed, one more unplaced.
  marco_->MQuitar->trigger();
  EXPECT_EQ(cifras->text().toStdString(), linea(HORARIO_PROF, Profes, Profe()));
  EXPECT_NE(cifras->text().toStdString(), antes);
  // The next teacher, then a group.
  ASSERT_TRUE(marco_->SincronizarCon(1, std::string(plat::TextoCampo(Profes[Profe() + 1].Abrev))));
  EXPECT_EQ(cifras->text().toStdString(), linea(HORARIO_PROF, Profes, Profe()));
  marco_->PageControl->setCurrentWidget(marco_->TabGrupo);
  QApplication::processEvents();
  Pulsar({0, 0, -1});
  EXPECT_NE(cifras->text().toStdString().find("Grupo: "), std::string::npos)
      << cifras->text().toStdString();
}

// "Copiar sesión" describes the lesson in red in the status bar: readable,
// not cut to its first word, and whole in the tip.
TEST_F(Usuario, TheStatusBarDescribesTheChosenLessonReadably) {
  auto* panel = dynamic_cast<plat::EtiquetaRecortada*>(v_->PanelesEstado[2]);
  ASSERT_NE(panel, nullptr);
  // The program's own status bar writer, as at start.
  plat::UiQt ui;
  ui.Conectar(v_.get(), {v_->PanelesEstado[0], v_->PanelesEstado[1], v_->PanelesEstado[2]}, v_->OvcMeter1);
  plat::Ui* previa = plat::InstalarUi(&ui);
  struct Restaurar {
    plat::Ui* p;
    ~Restaurar() { plat::InstalarUi(p); }
  } restaurar{previa};
  const Celda a = Buscar();
  ASSERT_GE(a.sesion, 0);
  Pulsar(a);
  QToolButton* copiar = v_->Boton("SpeedButtonCopiar");
  ASSERT_TRUE(copiar && copiar->isEnabled());
  QTest::mouseClick(copiar, Qt::LeftButton);
  QApplication::processEvents();
  const std::string todo = panel->text().toStdString();
  const std::string visto = panel->TextoVisible().toStdString();
  ASSERT_EQ(todo.rfind("Asig: ", 0), 0u) << "[" << todo << "]";
  EXPECT_NE(todo.find("Grup: "), std::string::npos) << todo;
  EXPECT_NE(visto.find("Grup: "), std::string::npos) << visto << " of " << todo;
  EXPECT_GE(panel->width(), 250);
  // The tip names the panel, then gives the whole description.
  EXPECT_NE(panel->toolTip().toStdString().find(todo.substr(0, todo.find_last_not_of(' ') + 1)),
            std::string::npos)
      << panel->toolTip().toStdString();
  EXPECT_LE(v_->width(), 1280);
}

// ---------------------------------------------------------------- printing

// Imprimir on the group tab: the set-up dialog accepted as it comes, then
// the preview, which saves the timetables as a PDF and closes.
TEST_F(Usuario, ThePreviewFillsTheScreenAndThePdfKeepsEveryTeacherCodeWhole) {
  marco_->PageControl->setCurrentWidget(marco_->TabGrupo);
  QApplication::processEvents();
  AlMostrarSelecImprimir = [](TFormSelecImprimir& d) { d.BOK->click(); };
  const std::filesystem::path pdf = prog_.ruta() / "grupos.pdf";
  bool vista = false, guardado = false;
  QRect marco, normal, pantalla;
  int ancho = 0, anchoVisible = 0, alto = 0;
  motor_->AlAbrirVista = [&](plat::TQRPreview& v) {
    vista = true;
    QApplication::processEvents();
    marco = v.frameGeometry();
    normal = v.normalGeometry();
    pantalla = v.screen()->availableGeometry();
    ancho = v.Imagen().width();
    alto = v.Imagen().height();
    anchoVisible = v.findChild<QScrollArea*>()->viewport()->width();
    guardado = v.GuardarPdf(QString::fromStdString(pdf.string()));
    v.close();
  };
  QAction* imprimir = v_->Item("MImprimir");
  ASSERT_NE(imprimir, nullptr);
  ASSERT_TRUE(imprimir->isEnabled());
  imprimir->trigger();
  ASSERT_TRUE(vista);
  // Maximised: the whole screen, also where no window manager maximises
  // (its own size is the screen's); the page as wide as the view.
  EXPECT_EQ(marco.size(), pantalla.size());
  EXPECT_GE(normal.width(), pantalla.width() - 10);
  EXPECT_GE(normal.height(), pantalla.height() - 40);
  EXPECT_GE(ancho, anchoVisible - 30) << ancho << " of " << anchoVisible;
  EXPECT_LE(ancho, anchoVisible);
  EXPECT_GT(alto, ancho);  // the portrait page, taller than wide
  ASSERT_TRUE(guardado);

  // Every teacher who teaches a group prints with the whole code.
  const std::string texto = pdf::Texto(pdf);
  int codigos = 0;
  for (int32_t p = 0; p < NumProfes; ++p) {
    bool imparte = false;
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      imparte |= Sesiones[s].Posicion >= 0 && Sesiones[s].Prof == p && Sesiones[s].Grupo >= 0 &&
                 Sesiones[s].Grupo < NumGrupos;
    if (!imparte) continue;
    const std::string codigo = plat::Win1252AUtf8(std::string(plat::TextoCampo(Profes[p].Abrev)));
    ++codigos;
    EXPECT_NE(texto.find(codigo), std::string::npos) << codigo;
  }
  EXPECT_GT(codigos, 10);
}

}  // namespace

namespace {

// The smallest box holding every pixel where two pictures differ, outside
// `fuera`; empty when they are the same.
QRect Diferencias(const QImage& a, const QImage& b, const QRect& fuera = {}) {
  QRect r;
  for (int y = 0; y < std::min(a.height(), b.height()); ++y)
    for (int x = 0; x < std::min(a.width(), b.width()); ++x)
      if (a.pixel(x, y) != b.pixel(x, y) && !fuera.contains(x, y)) r |= QRect(x, y, 1, 1);
  return r;
}

}  // namespace

// Moving the pointer over the teacher timetable draws the drop marker over
// the 5 x 8 pixels it saved and puts them back at the next move; the rest
// of the grid is not painted again (a mark of the test's own survives).
TEST_F(Usuario, TheDropMarkerTouchesOnlyThePixelsUnderIt) {
  const Celda a = Buscar();
  ASSERT_GE(a.sesion, 0);
  const Celda b = Buscar(a);
  ASSERT_GE(b.sesion, 0);
  QApplication::processEvents();
  plat::Lienzo& c = G().Canvas();
  const QRect propia(2, G().RowHeights(0) + 2, 4, 4);
  c.Pen.Color = plat::clRed;
  c.Brush.Color = plat::clRed;
  c.Brush.Style = plat::bsSolid;
  c.Rectangle(propia.left(), propia.top(), propia.right() + 1, propia.bottom() + 1);
  const QImage antes = G().Imagen();
  ASSERT_EQ(QColor(antes.pixel(propia.center())), QColor(Qt::red));

  QTest::mouseMove(G().viewport(), En(a.dia, a.pos));
  const QImage sobreA = G().Imagen();
  const QRect marcaA = Diferencias(antes, sobreA);
  EXPECT_FALSE(marcaA.isEmpty());
  EXPECT_LE(marcaA.width(), 5);
  EXPECT_LE(marcaA.height(), 8);
  EXPECT_EQ(QColor(sobreA.pixel(propia.center())), QColor(Qt::red));

  QTest::mouseMove(G().viewport(), En(b.dia, b.pos));
  const QImage sobreB = G().Imagen();
  // A's pixels are back; only B's marker differs from the start.
  const QRect marcaB = Diferencias(antes, sobreB);
  EXPECT_FALSE(marcaB.isEmpty());
  EXPECT_FALSE(marcaB.intersects(marcaA));
  EXPECT_LE(marcaB.width(), 5);
  EXPECT_LE(marcaB.height(), 8);
  EXPECT_EQ(QColor(sobreB.pixel(propia.center())), QColor(Qt::red));
}

}  // namespace prueba_usuario_soluc
