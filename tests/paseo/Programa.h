#pragma once
// The program as the random journey drives it: a fresh program folder, the
// program's services, the real main window at 1280 x 800 and a timetable
// opened in it; waits on the windows it opens, each with a limit; and the
// window nobody drives closed with a note, so a journey never hangs.
// No test framework: the bench and the tests both use it.

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UiSinPantalla.h"
#include "tests/TempDir.h"

class TDataMod;
class TMainForm;
class TMarcoDatos;
class TMarcoSoluc;
class QWidget;

namespace paseo {

// How long one wait of the journey may last (milliseconds): far more than a
// step takes on a busy machine in the sanitized build.
int LimiteEspera();

// Lets events through until `hay` holds; false when it has not within the
// limit.
bool EsperarHasta(const std::function<bool()>& hay, int ms = LimiteEspera());
// The program idle for a moment, its own event loop waiting for events.
void Ocioso(int ms = 20);

// Runs `f` once, as soon as `hay` holds while events are let through (also
// inside the modal loops the program runs), for as long as it lives.
class TCuando : public QObject {
 public:
  TCuando(std::function<bool()> hay, std::function<void()> f);
  bool Hecha() const { return hecha_; }

 private:
  std::function<bool()> hay_;
  std::function<void()> f_;
  QTimer t_;
  bool hecha_ = false;
};

// The journey's ui: every box of the program's message seam answered with
// its default button (or a queued answer) and its text kept; the undo
// buttons follow the history as the program's own ui wires them.
class TUiPaseo : public plat::UiSinPantalla {
 public:
  TMainForm* ventana = nullptr;
  void BotonesDeshacer(bool deshacer, bool rehacer) override;
};

// A modal window in front that no wait of the journey drives is closed
// after a grace time; what it was is kept.
class TVigilante : public QObject {
 public:
  TVigilante();
  // The windows closed since the last call.
  std::vector<std::string> Tomar();
  // Windows whose class name is listed are left to the step's own waits.
  std::vector<std::string> esperadas;
  // The window a step is driving now, left to it.
  QPointer<QWidget> conducida;

 private:
  void Mirar();
  QTimer t_;
  QWidget* visto_ = nullptr;
  int64_t desde_ = 0;
  std::vector<std::string> cerradas_;
};

// The timetable `archivo` (with its settings file beside it, when there is
// one) copied into a fresh program folder and opened in the real main
// window, shown at 1280 x 800.
class TPrograma {
 public:
  explicit TPrograma(const std::filesystem::path& archivo);
  ~TPrograma();
  TPrograma(const TPrograma&) = delete;
  TPrograma& operator=(const TPrograma&) = delete;

  // Empty when the window is up with the timetable; else why not.
  const std::string& Error() const { return error_; }
  TMainForm& Ventana() { return *v_; }
  // The timetable's path in the program folder.
  const std::filesystem::path& Archivo() const { return archivo_; }
  const std::filesystem::path& Carpeta() const { return dir_.ruta(); }
  TMarcoDatos* Datos() const;
  // The first solution frame; null when none is open.
  TMarcoSoluc* Soluc() const;

  TUiPaseo ui;
  TVigilante vigilante;

 private:
  TempDir dir_;
  std::filesystem::path archivo_;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
  std::string error_;
  plat::Ui* uiPrevia_ = nullptr;
};

}  // namespace paseo
