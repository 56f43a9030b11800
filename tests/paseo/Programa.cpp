/*
 * Opens a copied timetable in the real main window and gives a journey the means to wait on it.
 * Waiting runs nested event loops, so the timers of TCuando and TVigilante keep firing meanwhile,
 * also inside the program's modal loops. TPrograma fills process-wide hooks and globals and its
 * destructor resets them, so two must not overlap in time. It needs a QApplication, and Error()
 * must be empty before the window is used.
 */
#include "tests/paseo/Programa.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <system_error>

#include "app/ServiciosPrograma.h"
#include "generator/VerCamb.h"
#include "generator/qt/Sonido.h"
#include "generator/qt/VerCamb.h"
#include "platform/files/Archivos.h"
#include "storage/Archivo.h"
#include "storage/ComandosArchivo.h"
#include "storage/Configuracion.h"
#include "storage/Principal.h"

namespace paseo {

namespace fs = std::filesystem;

// The sanitizer case comes first because such a build may also lack NDEBUG and would then get the
// shorter debug limit.
int LimiteEspera() {
#if defined(__SANITIZE_ADDRESS__) || defined(MORBELAN_SANEADO)
  return 300000;
#elif !defined(NDEBUG)
  return 180000;
#else
  return 120000;
#endif
}

// The condition is tested before the clock, so one that already holds succeeds even with `ms` 0.
// The limit is checked only between turns: a handler that blocks inside a turn delays the false.
bool EsperarHasta(const std::function<bool()>& hay, int ms) {
  QElapsedTimer reloj;
  reloj.start();
  while (!hay()) {
    if (reloj.elapsed() > ms) return false;
    QEventLoop bucle;
    // Wakes the loop even when no event comes, so the condition is tested again.
    QTimer::singleShot(2, &bucle, &QEventLoop::quit);
    bucle.exec();
  }
  return true;
}

void Ocioso(int ms) {
  QEventLoop bucle;
  QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
  bucle.exec();
}

TCuando::TCuando(std::function<bool()> hay, std::function<void()> f) : hay_(std::move(hay)), f_(std::move(f)) {
  t_.setInterval(2);
  QObject::connect(&t_, &QTimer::timeout, this, [this] {
    if (hecha_ || !hay_()) return;
    // Marked and stopped before the call: `f_` may run a modal loop, where a live timer would fire
    // into it again.
    hecha_ = true;
    t_.stop();
    f_();
  });
  t_.start();
}

void TUiPaseo::BotonesDeshacer(bool deshacer, bool rehacer) {
  UiSinPantalla::BotonesDeshacer(deshacer, rehacer);
  if (!ventana) return;
  ventana->PonerEstadoItem("SpeedButtonUndo", deshacer);
  ventana->PonerEstadoItem("SpeedButtonRedo", rehacer);
}

namespace {

// The window in front that holds the user: a popup, else a modal window.
QWidget* Delante() {
  // A popup can stand over a modal window, so it is looked for first.
  if (QWidget* p = QApplication::activePopupWidget(); p && p->isVisible()) return p;
  QWidget* m = QApplication::activeModalWidget();
  return m && m->isVisible() ? m : nullptr;
}

std::string Describir(QWidget* w) {
  std::string r = std::string(w->metaObject()->className()) + " «" + w->windowTitle().toStdString() + "»";
  if (auto* m = qobject_cast<QMessageBox*>(w)) r += " \"" + m->text().toStdString() + "\"";
  return r;
}

int64_t Milisegundos() {
  static QElapsedTimer reloj = [] {
    QElapsedTimer r;
    r.start();
    return r;
  }();
  return reloj.elapsed();
}

}  // namespace

TVigilante::TVigilante() {
  t_.setInterval(50);
  QObject::connect(&t_, &QTimer::timeout, this, [this] { Mirar(); });
  t_.start();
}

void TVigilante::Mirar() {
  QWidget* w = Delante();
  if (!w) {
    visto_ = nullptr;
    return;
  }
  const std::string clase = w->metaObject()->className();
  if (w == conducida || std::find(esperadas.begin(), esperadas.end(), clase) != esperadas.end()) {
    visto_ = nullptr;
    return;
  }
  // A window first seen at 1000 ms is closed at the first tick from 4000 ms on; another one coming
  // in front starts the count anew.
  if (w != visto_) {
    visto_ = w;
    desde_ = Milisegundos();
    return;
  }
  // A step's own wait answers its window within milliseconds.
  if (Milisegundos() - desde_ < 3000) return;
  // Described before closing, which may destroy it. Clearing `visto_` gives a window that stays
  // open a new grace time and then a second note.
  cerradas_.push_back(Describir(w));
  visto_ = nullptr;
  if (auto* d = qobject_cast<QDialog*>(w))
    d->reject();
  else
    w->close();
}

std::vector<std::string> TVigilante::Tomar() {
  std::vector<std::string> r;
  r.swap(cerradas_);
  return r;
}

TPrograma::TPrograma(const fs::path& archivo) {
  // The journey's folders are thrown away: their writes need not reach the disk.
  plat::SincronizarAlConfirmar = false;
  uiPrevia_ = plat::InstalarUi(&ui);
  DirPrograma = dir_.ruta();
  InstalarServiciosPrograma();
  ReproducirSonido = [](const fs::path&) {};
  NombreDiaCambios = [](int dia) -> const char* { return dia >= 0 && dia < MaxDias ? NombresDias[dia] : nullptr; };
  InstalarAnfitrionVentanas();
  TMarcoSoluc::GenerarModo = [](const char* modo) { Generar(modo); };
  archivo_ = dir_.ruta() / ("paseo" + archivo.extension().string());
  std::error_code ec;
  fs::copy_file(archivo, archivo_, ec);
  if (ec) {
    error_ = archivo.string() + ": " + ec.message();
    return;
  }
  // Both spellings are tried for file systems that tell case apart; the copy ends in .CFG either
  // way. A failed copy here does not set `error_`.
  for (const char* ext : {".CFG", ".cfg"}) {
    const fs::path cfg = fs::path(archivo).replace_extension(ext);
    if (fs::exists(cfg, ec)) {
      fs::copy_file(cfg, fs::path(archivo_).replace_extension(".CFG"), ec);
      break;
    }
  }
  dm_ = std::make_unique<TDataMod>(dir_.ruta());
  v_ = std::make_unique<TMainForm>();
  if (!v_->Creado()) {
    error_ = "la ventana principal no se ha podido crear";
    return;
  }
  ui.ventana = v_.get();
  v_->CrearMarcoDatosInicial();
  v_->resize(1280, 800);
  v_->show();
  // show() only asks for the window; its exposure arrives later as an event.
  if (!EsperarHasta([this] {
        QWindow* w = v_->windowHandle();
        return w && w->isExposed();
      })) {
    error_ = "la ventana principal no se muestra";
    return;
  }
  ReorganizacionAutomatica = 1;
  if (AbrirHorario(*v_, archivo_.string(), false) != 1) {
    error_ = archivo.string() + " no se ha podido abrir";
    return;
  }
  QApplication::processEvents();
  // Set again so that it holds whatever opening the timetable left in it.
  ReorganizacionAutomatica = 1;
  if (!Datos()) error_ = "no hay marco de datos";
}

// The window goes before the data module and the hooks it may use, and the previous ui returns
// last, so `ui` still answers while the window is destroyed.
TPrograma::~TPrograma() {
  v_.reset();
  dm_.reset();
  Servicios = TServiciosMain{};
  TMarcoSoluc::GenerarModo = nullptr;
  InstalarAnfitrionPrograma(nullptr);
  ReproducirSonido = nullptr;
  MostrarEstructuraHorario = nullptr;
  SesionesQuitadasRegenerar = nullptr;
  DirPrograma.clear();
  ArchivoDatos.clear();
  DatosCargados = 0;
  plat::InstalarUi(uiPrevia_);
}

// Null when there is no frame or it is of another type, which the constructor reports as an error.
TMarcoDatos* TPrograma::Datos() const { return dynamic_cast<TMarcoDatos*>(MarcoDatos); }

TMarcoSoluc* TPrograma::Soluc() const {
  return ListaMarcoSoluc[0] ? dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]) : nullptr;
}

}  // namespace paseo
