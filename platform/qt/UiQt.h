#pragma once
// The ui seam shown with Qt widgets.

#include <functional>
#include <vector>

#include "platform/ui/Ui.h"

class QStatusBar;
class QProgressBar;
class QLabel;
class QWidget;

namespace plat {

class UiQt : public Ui {
 public:
  // Status-bar panels and meter are optional; the shell hands them over
  // once its main window exists.
  void Conectar(QWidget* ventana, std::vector<QLabel*> paneles, QProgressBar* medidor);
  void ConectarDeshacer(std::function<void(bool, bool)> botones) { botones_ = std::move(botones); }

  int Mensaje(std::string_view texto, std::string_view titulo, int flags) override;
  void TextoEstado(int panel, std::string_view texto) override;
  void Medidor(int posicion, int total) override;
  void RelojArena(bool activo) override;
  void ProcesarMensajes() override;
  void BotonesDeshacer(bool deshacer, bool rehacer) override;
  bool ElegirAula(const DialogoAula& datos, RespuestaAula& respuesta) override;

 private:
  QWidget* PadreDeMensaje() const;

  QWidget* ventana_ = nullptr;
  std::vector<QLabel*> paneles_;
  QProgressBar* medidor_ = nullptr;
  std::function<void(bool, bool)> botones_;
};

}  // namespace plat
