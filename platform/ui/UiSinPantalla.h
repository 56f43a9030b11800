#pragma once
// Headless ui: records every message, status text and meter position, and
// answers message boxes from a script (first in, first out). With the script
// empty it answers the box's default button.

#include <deque>
#include <string>
#include <vector>

#include "platform/ui/Ui.h"

namespace plat {

class UiSinPantalla : public Ui {
 public:
  struct MensajeMostrado {
    std::string texto;
    std::string titulo;
    int flags;
    int respuesta;
  };

  int Mensaje(std::string_view texto, std::string_view titulo, int flags) override;
  void TextoEstado(int panel, std::string_view texto) override;
  void Medidor(int posicion, int total) override;
  void RelojArena(bool activo) override;
  void ProcesarMensajes() override { ++procesados; }
  void BotonesDeshacer(bool deshacer, bool rehacer) override {
    botonDeshacer = deshacer;
    botonRehacer = rehacer;
  }

  // Records the dialog; answers from `respuestasAula`, else Cancel when the
  // list is empty and OK with the first entry and the box as shown.
  bool ElegirAula(const DialogoAula& datos, RespuestaAula& respuesta) override;

  // A scripted answer of the select-classroom dialog.
  struct RespuestaAulaGuion {
    bool ok = true;
    std::string aula;  // empty: the first entry of the list
    int cualquiera = -1;  // -1: the box as shown
  };
  void ResponderAula(RespuestaAulaGuion r) { respuestasAula.push_back(std::move(r)); }

  // Queues the answer of the next message box.
  void Responder(int boton) { respuestas.push_back(boton); }
  // Default button of a box with these flags: OK for OK boxes, yes for the
  // yes/no kinds.
  static int BotonPorDefecto(int flags);

  std::deque<int> respuestas;
  std::deque<RespuestaAulaGuion> respuestasAula;
  std::vector<DialogoAula> dialogosAula;
  std::vector<MensajeMostrado> mensajes;
  std::vector<std::string> estado = std::vector<std::string>(4);
  std::vector<std::pair<int, std::string>> historialEstado;
  int medidorPosicion = 0;
  int medidorTotal = 0;
  int nivelReloj = 0;
  int procesados = 0;
  bool botonDeshacer = false;
  bool botonRehacer = false;
};

// Installs a UiSinPantalla for the lifetime of a scope (tests).
class UiDePrueba : public UiSinPantalla {
 public:
  UiDePrueba() { previa_ = InstalarUi(this); }
  ~UiDePrueba() override { InstalarUi(previa_); }
  UiDePrueba(const UiDePrueba&) = delete;
  UiDePrueba& operator=(const UiDePrueba&) = delete;

 private:
  Ui* previa_;
};

}  // namespace plat
