// Every command a user can reach does something: each enabled menu item,
// tool button, frame button and popup item of the real main window, found at
// run time, is triggered in the state where a user would use it (no
// timetable, the sample school on each data tab, a generated solution on
// each timetable tab with a session selected), and must open a window,
// change the model or what the window shows, or say something. A command
// whose target is not built must be disabled instead.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/ServiciosPrograma.h"
#include "dataentry/Datos.h"
#include "dialogs/paragenQt.h"
#include "generator/Modos.h"
#include "generator/qt/Sonido.h"
#include "generator/qt/generar.h"
#include "hosting/Marcos.h"
#include "model/Ajustes.h"
#include "model/Globales.h"
#include "model/K.h"
#include "platform/files/Archivos.h"
#include "platform/qt/Dialogos.h"
#include "platform/ui/UiSinPantalla.h"
#include "printing/qt/SelecImprimir.h"
#include "shell/Main.h"
#include "solutions/Edicion.h"
#include "solutions/Geometria.h"
#include "solutions/soluc.h"
#include "storage/Archivo.h"
#include "storage/ComandosArchivo.h"
#include "storage/Principal.h"
#include "storage/modulo.h"
#include "tests/Esperas.h"
#include "tests/TempDir.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_comandos {

namespace {

uint64_t Fnv(const void* p, std::size_t n, uint64_t h) {
  const auto* b = static_cast<const unsigned char*>(p);
  for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  return h;
}

// The model as far as a command changes it.
uint64_t HuellaModelo() {
  uint64_t h = 14695981039346656037ull;
  const int32_t cuentas[] = {NumNomAsig, NumGrupos, NumProfes, NumAulas, NumLineas,
                             UltimaSesion, NumTextosLibres, DatosModificados,
                             SolucionModificada, SolucionCargada, SesionEditada, SesionActual,
                             SesionAColocar, ReorganizacionAutomatica, HayErrores};
  h = Fnv(cuentas, sizeof cuentas, h);
  // The data tables as the frame edits them: rows, cursor, edit state.
  if (DataMod)
    for (TTable* t : {&DataMod->TablaNomAsg, &DataMod->TablaProf, &DataMod->TablaGrup,
                      &DataMod->TablaAula, &DataMod->TablaAsig, &DataMod->TablaAsigEstruct,
                      &DataMod->TablaAsigProf, &DataMod->TablaConex, &DataMod->TablaDepart,
                      &DataMod->TablaAsigDepart, &DataMod->TablaConcierto}) {
      const int estado[] = {t->Active() ? t->RecordCount() : -1, t->Active() ? t->RecNo() : -1,
                            static_cast<int>(t->State())};
      h = Fnv(estado, sizeof estado, h);
    }
  if (Sesiones && UltimaSesion >= 0)
    h = Fnv(Sesiones, sizeof(TSesion) * static_cast<std::size_t>(std::min(UltimaSesion + 1, MaxSesiones)), h);
  return h;
}

std::set<QWidget*> VentanasVisibles() {
  std::set<QWidget*> r;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) r.insert(w);
  return r;
}

struct Huella {
  uint64_t modelo = 0;
  const QImage* imagen = nullptr;  // the window as drawn, in a canvas the walk keeps
  std::size_t mensajes = 0;
  std::string archivo;
  int64_t escrito = 0;  // the timetable file's modification time and size
  std::size_t junto = 0;  // files beside it (a saved state is one more)
  std::string habilitados;  // which buttons and actions can be used
};

// One place a command is reached from: a menu item or a button, found again
// by its name each time (a rebuilt window has new widgets).
struct Control {
  std::string nombre;  // where it is, for the failure message
  std::function<QObject*()> buscar;
  // Enabled, and not the option already chosen of a set of exclusive ones
  // (Qt itself makes that one inert).
  bool Habilitado() const {
    QObject* o = buscar();
    if (auto* a = qobject_cast<QAction*>(o)) return a->isEnabled() && a->isVisible();
    if (auto* b = qobject_cast<QAbstractButton*>(o))
      return b->isEnabled() && !(b->autoExclusive() && b->isChecked());
    return false;
  }
  void Pulsar() const {
    QObject* o = buscar();
    if (auto* a = qobject_cast<QAction*>(o))
      a->trigger();
    else if (auto* b = qobject_cast<QAbstractButton*>(o))
      b->click();
  }
};

// The object named `nombre` (the n-th of that name) under what `raiz` gives.
template <class T>
std::function<QObject*()> Buscar(std::function<QObject*()> raiz, QString nombre, int n) {
  return [raiz, nombre, n]() -> QObject* {
    QObject* r = raiz();
    if (!r) return nullptr;
    const QList<T*> l = r->findChildren<T*>(nombre);
    return n < l.size() ? l[n] : nullptr;
  };
}

// Every leaf item of a menu bar or menu, submenus included; with `tomar`,
// only the top-level items it accepts.
void ItemsDe(QWidget* menu, std::function<QObject*()> raiz, const std::string& camino,
             std::vector<Control>& r, const std::function<bool(const QAction*)>& tomar = {}) {
  for (QAction* a : menu->actions()) {
    if (a->isSeparator() || !a->isVisible() || (tomar && !tomar(a))) continue;
    const std::string texto = camino + " > " + a->text().remove(QLatin1Char('&')).toStdString();
    if (QMenu* m = a->menu()) {
      // A greyed menu does not open: nothing in it is within reach.
      if (a->isEnabled()) ItemsDe(m, raiz, texto, r);
      continue;
    }
    const QString n = a->objectName();
    r.push_back({texto + " (" + n.toStdString() + ")", Buscar<QAction>(raiz, n, 0)});
  }
}

// The buttons a user sees inside `pagina`, tab-bar scrollers left out.
void BotonesDe(QWidget* pagina, std::function<QObject*()> raiz, const std::string& donde,
               std::vector<Control>& r) {
  for (QAbstractButton* b : pagina->findChildren<QAbstractButton*>()) {
    if (!b->isVisibleTo(pagina) || qobject_cast<QTabBar*>(b->parentWidget())) continue;
    const QString n = b->objectName();
    const int k = static_cast<int>(pagina->findChildren<QAbstractButton*>(n).indexOf(b));
    const std::string texto = std::string(b->metaObject()->className()) + " " +
        (b->text().isEmpty() ? b->toolTip().toStdString() : b->text().toStdString()) + " in " +
        b->parentWidget()->objectName().toStdString();
    r.push_back({donde + " > " + n.toStdString() + " \"" + texto + "\"",
                 Buscar<QAbstractButton>(raiz, n, k)});
  }
}

// The commands that act on the session of the chosen cell: enabled
// whenever one is chosen.
bool DeCelda(const QString& nombre) {
  static const std::set<QString> nombres = {
      QStringLiteral("MQuitar"),           QStringLiteral("MFijar"),
      QStringLiteral("MFijarTodo"),        QStringLiteral("MFijarHorario"),
      QStringLiteral("MMarcar"),           QStringLiteral("MMarcarTodo"),
      QStringLiteral("MMoverGenerar"),     QStringLiteral("MCopiar"),
      QStringLiteral("MMoverActual"),      QStringLiteral("SpeedButtonQuitar"),
      QStringLiteral("SpeedButtonFijar"),  QStringLiteral("SpeedButtonfijartodo"),
      QStringLiteral("SpeedButtonFijarhorario"), QStringLiteral("SpeedButtonMarcar"),
      QStringLiteral("SpeedButtonMarcartodo"),   QStringLiteral("SpeedButtonCopiar")};
  return nombres.count(nombre) > 0;
}

// The session in the frame's chosen cell, or -1.
int32_t SesionBajoCursor(const TMarcoSoluc& m) {
  int32_t dia, pos, e;
  if (!CeldaActual(m.Vista, dia, pos, e)) return -1;
  return SesionEnCeldaActual(m.Vista, dia, pos, e);
}

class Comandos : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacionDePrueba("test_comandos");
    // Each reopening rewrites the working tables of a throw-away folder.
    plat::SincronizarAlConfirmar = false;
    DirPrograma = prog_.ruta();
    InstalarServiciosPrograma();
    ReproducirSonido = [](const std::filesystem::path&) {};
    plat::HookAbrirAyuda = [this](const QString&) { ++ayudas_; };
    escuela_ = CopiarEjemplo(prog_.ruta());
  }
  void TearDown() override {
    Cerrar();
    plat::HookAbrirAyuda = nullptr;
    plat::SincronizarAlConfirmar = true;
    Servicios = TServiciosMain{};
    ReproducirSonido = nullptr;
    DirPrograma.clear();
    ArchivoDatos.clear();
  }

  void Cerrar() {
    v_.reset();
    dm_.reset();
  }

  // A fresh main window with no timetable.
  void Inicio() {
    Cerrar();
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog_.ruta(), dm_, v_));
    v_->resize(1280, 800);
    v_->show();
    QApplication::processEvents();
  }

  // The sample school open; with `solucion`, its timetable generated (the
  // first time) or read back from the copy saved then.
  void Escuela(bool solucion) {
    // A reopening keeps the window a control left, as a user's "Abrir"
    // does: a new main window per control costs more than the walk itself.
    if (!v_ || !v_->isVisible() || QApplication::activeModalWidget()) Inicio();
    // A command may have saved over it (a save question answered yes).
    std::filesystem::copy_file(MORBELAN_EJEMPLO, escuela_,
                               std::filesystem::copy_options::overwrite_existing);
    if (!solucion) {
      ASSERT_EQ(AbrirHorario(*v_, escuela_.string(), false), 1);
    } else if (std::filesystem::exists(resuelta_)) {
      ASSERT_EQ(AbrirHorario(*v_, resuelta_.string(), false), 1);
    } else {
      ASSERT_EQ(AbrirHorario(*v_, escuela_.string(), false), 1);
      // Once the generation window shows: run, then leave it.
      {
        const TCuandoHaya correr([] { return FormGenerar && FormGenerar->isVisible(); },
                                 [] {
                                   // The clock seeds the run: a fixed seed gives every run of the walk
                                   // the same timetable, so the same cells hold sessions.
                                   SemillaAleatoria(20261213u);
                                   FormGenerar->BGenerar->click();
                                   FormGenerar->BSalir->click();
                                 },
                                 "the generation window");
        v_->Item("MPonerTodas")->trigger();
      }
      ASSERT_EQ(SesionesSinColocar(), 0);
      ASSERT_EQ(v_->SalvarDatos(resuelta_.string()), 1);
      ASSERT_EQ(AbrirHorario(*v_, resuelta_.string(), false), 1);
    }
    QApplication::processEvents();
    // The data tabs are walked with the data frame alone: the solution
    // frame's commands have a walk of their own.
    if (!solucion) v_->CerrarMarcosSoluc();
    if (solucion) {
      ASSERT_NE(ListaMarcoSoluc[0], nullptr);
    }
  }

  // The data frame active on tab `i`.
  void TabDatos(int i) {
    auto* marco = dynamic_cast<TMarcoDatos*>(MarcoDatos);
    ASSERT_NE(marco, nullptr);
    marco->PageControl->setCurrentIndex(i);
    marco->FormActivate();
    QApplication::processEvents();
  }

  // The docked solution frame active on tab `i`; on a single timetable the
  // first cell holding a session is selected.
  void TabSoluc(int i) {
    auto* m = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
    ASSERT_NE(m, nullptr);
    m->PageControl->setCurrentIndex(i);
    m->FormActivate();
    QApplication::processEvents();
    SesionEditada = -1;
    // An overview starts where a user clicked a cell holding a session, not
    // wherever an earlier step left its cursor; the session fixed and marked
    // too, so that fixing or marking a whole row or timetable changes
    // something.
    if (m->Vista.PestanaHorario && m->Vista.TipoHorario >= 4 && m->Vista.TipoHorario <= 6) {
      plat::RejillaDibujo* g = m->Rejilla(m->Vista.TipoHorario);
      // A layout that leaves the frame no room shows no cell to click: the
      // cursor stays where the last click left it.
      if (g->UltimaFilaVisible() < g->TopRow() || g->UltimaColVisible() < g->LeftCol()) {
        if (std::getenv("COMANDOS_TRAZA"))
          std::fprintf(stderr, "TRAZA no room, cell col %d row %d\n", g->Col(), g->Row());
        return;
      }
      g->Repaint();
      for (int r = g->TopRow(); r <= g->UltimaFilaVisible(); ++r)
        for (int c = g->LeftCol(); c <= g->UltimaColVisible(); ++c) {
          const plat::TRect rc = g->CellRect(c, r);
          QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                            QPoint((rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2));
          QApplication::processEvents();
          int32_t dia, pos, e;
          if (!CeldaActual(m->Vista, dia, pos, e)) continue;
          const int32_t s = SesionEnCeldaActual(m->Vista, dia, pos, e);
          if (s < 0) continue;
          if (std::getenv("COMANDOS_TRAZA"))
            std::fprintf(stderr, "TRAZA cell col %d row %d\n", g->Col(), g->Row());
          if (!(Sesiones[s].Flags & SES_FIJA)) m->MFijarClick(nullptr);
          if (!(Sesiones[s].Flags & SES_MARCADA)) m->MMarcarClick(nullptr);
          SesionEditada = -1;
          return;
        }
      ADD_FAILURE() << "no session in the visible cells of the overview of tab " << i << " (rows "
                    << g->TopRow() << ".." << g->UltimaFilaVisible() << ", columns " << g->LeftCol()
                    << ".." << g->UltimaColVisible() << ", cursor " << g->Col() << "," << g->Row()
                    << ", client " << g->ClientWidth() << "x" << g->ClientHeight() << ")";
      return;
    }
    if (!m->Vista.PestanaHorario || m->Vista.TipoHorario < 1 || m->Vista.TipoHorario > 3) return;
    plat::RejillaDibujo* g = m->Rejilla(m->Vista.TipoHorario);
    g->Repaint();
    for (int h = 0; h < NumHoras; ++h)
      for (int d = 0; d < NumDias; ++d) {
        const QPoint p(g->CellRect(d + 1, 1).Left + 5,
                       g->RowHeights(0) + PosPixel[0][2 * h] - OrigenPixel + 6);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
        QApplication::processEvents();
        int32_t dia, pos, e;
        if (!CeldaActual(m->Vista, dia, pos, e)) continue;
        const int32_t s = SesionEnCeldaActual(m->Vista, dia, pos, e);
        if (s < 0) continue;
        // The session fixed and marked, as a user leaves one before
        // fixing or marking a whole row or timetable after it.
        if (!(Sesiones[s].Flags & SES_FIJA)) m->MFijarClick(nullptr);
        if (!(Sesiones[s].Flags & SES_MARCADA)) m->MMarcarClick(nullptr);
        SesionEditada = -1;
        return;
      }
    ADD_FAILURE() << "no session on the first timetable of tab " << i;
  }

  // The window drawn into `lienzo`, as a grab draws it. The canvas is kept
  // from one look to the next: a fresh image of the whole window per look
  // costs more than the drawing under the sanitizers.
  void Dibujar(QImage& lienzo) {
    const QSize t = v_->size();
    if (lienzo.size() != t) lienzo = QImage(t, QImage::Format_ARGB32_Premultiplied);
    lienzo.fill(Qt::transparent);
    v_->render(&lienzo, QPoint(), QRegion(),
               QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
  }

  Huella Tomar(QImage& lienzo) {
    Huella h;
    h.modelo = HuellaModelo();
    Dibujar(lienzo);
    h.imagen = &lienzo;
    h.mensajes = ui_.mensajes.size() + static_cast<std::size_t>(ayudas_);
    h.archivo = ArchivoDatos;
    // A command that only makes another available (a mark set, a go-to-mark
    // enabled) has done something even where its button is scrolled away.
    for (const QAbstractButton* b : v_->findChildren<QAbstractButton*>())
      h.habilitados += b->isEnabled() ? '1' : '0';
    for (const QAction* a : v_->findChildren<QAction*>()) h.habilitados += a->isEnabled() ? '1' : '0';
    std::error_code ec;
    if (!ArchivoDatos.empty() && std::filesystem::exists(ArchivoDatos, ec))
      h.escrito = std::filesystem::last_write_time(ArchivoDatos, ec).time_since_epoch().count() ^
                  static_cast<int64_t>(std::filesystem::file_size(ArchivoDatos, ec));
    if (!ArchivoDatos.empty())
      for (std::filesystem::directory_iterator
               it(std::filesystem::path(ArchivoDatos).parent_path(), ec), fin;
           !ec && it != fin; it.increment(ec))
        ++h.junto;
    return h;
  }

  // Runs the control and says what it did; empty when nothing.
  std::string Efecto(const Control& c) {
    const Huella antes = Tomar(lienzos_[0]);
    const std::set<QWidget*> ventanasAntes = VentanasVisibles();
    // Frames closed and made again (a timetable read anew).
    bool marcosRehechos = false;
    std::vector<QMetaObject::Connection> vigilancia;
    for (QWidget* marco : {static_cast<QWidget*>(MarcoDatos), static_cast<QWidget*>(ListaMarcoSoluc[0])})
      if (marco)
        vigilancia.push_back(QObject::connect(marco, &QObject::destroyed, qApp,
                                              [&marcosRehechos] { marcosRehechos = true; }));
    std::vector<std::string> modales;
    {
      const TCadaVez cierre([] { return QApplication::activeModalWidget() != nullptr; },
                            [&] {
                              QWidget* w = QApplication::activeModalWidget();
                              modales.push_back(w->metaObject()->className());
                              if (auto* d = qobject_cast<QDialog*>(w))
                                d->reject();
                              else
                                w->close();
                            },
                            20);
      c.Pulsar();
      QApplication::processEvents();
    }
    for (const QMetaObject::Connection& c : vigilancia) QObject::disconnect(c);
    std::string r;
    for (const std::string& m : modales) r += "window " + m + "; ";
    for (QWidget* w : VentanasVisibles())
      if (!ventanasAntes.count(w)) {
        r += std::string("window ") + w->metaObject()->className() + "; ";
        w->close();
      }
    if (marcosRehechos) r += "frames made again; ";
    if (!v_ || !v_->isVisible()) return r + "main window closed; ";
    const Huella despues = Tomar(lienzos_[1]);
    if (despues.mensajes != antes.mensajes) r += "message; ";
    if (despues.modelo != antes.modelo) r += "model; ";
    if (despues.archivo != antes.archivo) r += "file; ";
    if (despues.escrito != antes.escrito) r += "file written; ";
    if (despues.junto != antes.junto) r += "file written beside; ";
    if (*despues.imagen != *antes.imagen) r += "view; ";
    if (despues.habilitados != antes.habilitados) r += "commands enabled; ";
    return r;
  }

  // Checks every enabled control of `controles`; `valido` says whether the
  // state still is the one the walk needs, `rehacer` rebuilds it.
  void Recorrer(const std::vector<Control>& controles, const std::function<bool()>& valido,
                const std::function<void()>& rehacer) {
    for (const Control& c : controles) {
      if (!c.Habilitado()) {
        if (std::getenv("COMANDOS_TRAZA")) std::fprintf(stderr, "TRAZA (disabled) %s\n", c.nombre.c_str());
        continue;
      }
      ++probados_;
      const std::string e = Efecto(c);
      if (std::getenv("COMANDOS_TRAZA")) std::fprintf(stderr, "TRAZA %s: %s\n", c.nombre.c_str(), e.c_str());
      EXPECT_FALSE(e.empty()) << c.nombre << " is enabled but does nothing";
      // What changed the timetable or asked something is undone by opening
      // it again, so each control starts from the state a user has.
      const bool cambio = e.find("model") != std::string::npos ||
                          e.find("file") != std::string::npos ||
                          e.find("message") != std::string::npos ||
                          e.find("frames") != std::string::npos;
      if (cambio || !valido()) rehacer();
      if (::testing::Test::HasFatalFailure()) return;
    }
  }

  bool SigueLaEscuela() const {
    return v_ && v_->isVisible() && MarcoDatos && ArchivoDatos == actual_ &&
           v_->MenuActual() == v_->MenuDatos;
  }

  std::vector<Control> Barra() {
    std::vector<Control> r;
    for (const auto& [nombre, b] : v_->Botones)
      if (!b->isVisibleTo(v_.get())) {
        if (std::getenv("COMANDOS_TRAZA")) std::fprintf(stderr, "TRAZA (hidden) %s\n", nombre.c_str());
      } else
        r.push_back({"tool bar > " + nombre,
                     Buscar<QAbstractButton>([this] { return v_.get(); },
                                             QString::fromStdString(nombre), 0)});
    return r;
  }
  std::function<QObject*()> RaizComandos() {
    return [this]() -> QObject* { return v_ ? v_->Comandos : nullptr; };
  }

  plat::UiDePrueba ui_;
  TempDir prog_;
  std::filesystem::path escuela_, resuelta_ = prog_.ruta() / "resuelto.DAT";
  std::string actual_;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
  int ayudas_ = 0;
  int probados_ = 0;
  QImage lienzos_[2];  // the window before and after a control
};

TEST_F(Comandos, WithoutATimetableEveryEnabledCommandDoesSomething) {
  Inicio();
  std::vector<Control> todos;
  ItemsDe(v_->MenuInicio, RaizComandos(), "MenuInicio", todos);
  for (const Control& b : Barra()) todos.push_back(b);
  // Printing has nothing to print before a timetable is open.
  EXPECT_FALSE(v_->Item("MImprimir0")->isEnabled());
  const auto inicio = [this] {
    return v_ && v_->isVisible() && v_->MenuActual() == v_->MenuInicio;
  };
  for (const Control& c : todos) {
    if (!inicio()) Inicio();
    Recorrer({c}, inicio, [this] { Inicio(); });
  }
  EXPECT_GT(probados_, 5);
}

// What of a tab a walk takes: the first tab, which also walks the whole
// menu, is split so that no walk holds up the others on a many-core run.
enum Parte : unsigned {
  kArchivos = 1,  // the menu's file menu
  kMenus = 2,     // the menu's other menus
  kBarra = 4,     // the tool bar
  kMarco = 8,     // the frame's buttons and popup menu
  kTodo = 15,
};

struct Tramo {
  int pestana;
  unsigned partes;
};

// "3" for a whole tab, "0_Archivos" for a part of one: the test's name and
// what ctest shows.
std::string TextoTramo(const Tramo& t) {
  std::string r = std::to_string(t.pestana);
  if (t.partes == kTodo) return r;
  for (const auto& [parte, nombre] : {std::pair{kArchivos, "Archivos"}, std::pair{kMenus, "Menus"},
                                      std::pair{kBarra, "Barra"}, std::pair{kMarco, "Marco"}})
    if (t.partes & parte) r += std::string("_") + nombre;
  return r;
}
void PrintTo(const Tramo& t, std::ostream* os) { *os << TextoTramo(t); }

// One test per tab or part of it, so that the walks run side by side and
// each stays well inside the test time-out on a busy machine.
class ComandosPestana : public Comandos, public ::testing::WithParamInterface<Tramo> {
 protected:
  // The menu bar's items this walk takes.
  void ItemsDelMenu(const std::string& camino, std::vector<Control>& todos) {
    const unsigned partes = GetParam().partes;
    ItemsDe(v_->MenuDatos, RaizComandos(), camino, todos, [partes](const QAction* a) {
      const bool archivos = a->menu() && a->menu()->objectName() == QLatin1String("MArchivos");
      return (partes & (archivos ? kArchivos : kMenus)) != 0;
    });
  }
};
using ComandosPestanaDatos = ComandosPestana;
using ComandosPestanaSoluc = ComandosPestana;

std::string NombreTramo(const ::testing::TestParamInfo<Tramo>& info) { return TextoTramo(info.param); }

// The tabs' walks, the first tab's in the parts given; whatever those leave
// out is a part of its own, so that no control goes unwalked.
std::vector<Tramo> Tramos(std::initializer_list<int> pestanas, std::vector<unsigned> partesPrimera) {
  unsigned juntas = 0;
  for (unsigned p : partesPrimera) juntas |= p;
  if (juntas != kTodo) partesPrimera.push_back(kTodo & ~juntas);
  std::vector<Tramo> r;
  for (int i : pestanas)
    if (i == 0)
      for (unsigned p : partesPrimera) r.push_back({0, p});
    else
      r.push_back({i, kTodo});
  return r;
}

constexpr int kPestanasSoluc = 10;

TEST_P(ComandosPestanaDatos, EveryEnabledCommandDoesSomething) {
  const int i = GetParam().pestana;
  const unsigned partes = GetParam().partes;
  Escuela(false);
  actual_ = ArchivoDatos;
  auto* marco = dynamic_cast<TMarcoDatos*>(MarcoDatos);
  ASSERT_NE(marco, nullptr);
  ASSERT_EQ(marco->PageControl->count(), NumPestanas);
  ASSERT_TRUE(marco->PageControl->isTabVisible(i));
  SCOPED_TRACE("data tab " + marco->PageControl->tabText(i).toStdString());
  TabDatos(i);
  // On the first tab the whole menu; on every tab the edit menu, the tool
  // bar, the page's buttons and the grids' popup menu.
  std::vector<Control> todos;
  if (i == 0) {
    ItemsDelMenu("MenuDatos", todos);
  } else if (auto* editar = v_->MenuDatos->findChild<QMenu*>(QStringLiteral("MEditar"))) {
    ItemsDe(editar, RaizComandos(), "MenuDatos > Editar", todos);
  }
  if (partes & kBarra)
    for (const Control& b : Barra()) todos.push_back(b);
  const auto pagina = [i]() -> QObject* {
    auto* m = dynamic_cast<TMarcoDatos*>(MarcoDatos);
    return m ? m->PageControl->widget(i) : nullptr;
  };
  if (partes & kMarco) {
    BotonesDe(marco->PageControl->widget(i), pagina, "data frame", todos);
    ItemsDe(marco->PopupMenu1, RaizComandos(), "data popup", todos);
  }
  const auto rehacer = [this] {
    Escuela(false);
    actual_ = ArchivoDatos;
  };
  // Each control on its tab: a control may move the focus or the tab, and
  // "Ver solo Solución" leaves the data a strip where no later control
  // could be seen to act: each starts with the data in sight again.
  const int altoDatos = v_->PanelDat->height();
  for (const Control& c : todos) {
    if (::testing::Test::HasFatalFailure()) return;
    if (!SigueLaEscuela()) rehacer();
    if (v_->PanelDat->height() < altoDatos / 2)
      if (QToolButton* b = v_->Boton("SBLayout1")) b->click();
    TabDatos(i);
    Recorrer({c}, [this] { return SigueLaEscuela(); }, rehacer);
  }
  EXPECT_GT(probados_, 0);
}
// The tabs the sample school shows: Pr/Gr/As, the teacher assignments and
// the concert types come with their options.
INSTANTIATE_TEST_SUITE_P(Comandos, ComandosPestanaDatos,
                         ::testing::ValuesIn(Tramos({0, 1, 2, 3, 4, 6, 8, 9, 10},
                                                    {kArchivos, kMenus, kBarra | kMarco})),
                         NombreTramo);

TEST_P(ComandosPestanaSoluc, EveryEnabledCommandDoesSomething) {
  const int i = GetParam().pestana;
  const unsigned partes = GetParam().partes;
  Escuela(true);
  actual_ = ArchivoDatos;
  auto* m = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->PageControl->count(), kPestanasSoluc);
  const auto valido = [this] { return SigueLaEscuela() && ListaMarcoSoluc[0] != nullptr; };
  const auto rehacer = [this] {
    Escuela(true);
    actual_ = ArchivoDatos;
  };
  SCOPED_TRACE("solution tab " + m->PageControl->tabText(i).toStdString());
  TabSoluc(i);
  std::vector<Control> todos;
  if (i == 0) ItemsDelMenu("MenuDatos", todos);
  if (partes & kBarra)
    for (const Control& b : Barra()) todos.push_back(b);
  const auto pagina = [i]() -> QObject* {
    auto* x = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
    return x ? x->PageControl->widget(i) : nullptr;
  };
  if (partes & kMarco) BotonesDe(m->PageControl->widget(i), pagina, "solution frame", todos);
  if ((partes & kMarco) && m->Vista.PestanaHorario) {
    Q_EMIT m->PopupMenuSol->aboutToShow();
    ItemsDe(m->PopupMenuSol,
            []() -> QObject* {
              auto* x = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
              return x ? x->PopupMenuSol : nullptr;
            },
            "solution popup", todos);
  }
  // The controls are found where the generation leaves the window; a part
  // that does not open the walk starts where the whole walk reaches it,
  // after a control that had the school opened anew.
  if (!(partes & kArchivos)) rehacer();
  for (const Control& c : todos) {
    if (::testing::Test::HasFatalFailure()) return;
    if (!valido()) rehacer();
    TabSoluc(i);
    m = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
    if (m->Vista.PestanaHorario) Q_EMIT m->PopupMenuSol->aboutToShow();
    // A command that acts on the chosen cell's session is never skipped as
    // disabled while a session is under the cursor.
    if (QObject* o = c.buscar(); o && DeCelda(o->objectName()) && !c.Habilitado()) {
      EXPECT_LT(SesionBajoCursor(*m), 0) << c.nombre << " is disabled with a session under the cursor";
    }
    Recorrer({c}, valido, rehacer);
  }
  EXPECT_GT(probados_, 0);
}
INSTANTIATE_TEST_SUITE_P(Comandos, ComandosPestanaSoluc,
                         ::testing::ValuesIn(Tramos({0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                                                    {kArchivos | kMenus, kBarra, kMarco})),
                         NombreTramo);

}  // namespace

}  // namespace prueba_comandos
