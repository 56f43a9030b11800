#include <QApplication>
#include <QMainWindow>

#include "model/K.h"
#include "platform/files/Archivos.h"
#include "platform/qt/Informes.h"
#include "platform/qt/UiQt.h"
#include "platform/text/Texto.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  app.setApplicationName("Morbelan");
  plat::UiQt ui;
  plat::InstalarUi(&ui);
  plat::InstalarInformesQt();

  std::string error;
  const auto dir = plat::DirProgramaPorDefecto();
  if (!plat::PrepararDirPrograma(dir, &error)) {
    Mensaje(plat::Utf8AWin1252(error), "Morbelan", plat::MB_ICONSTOP);
    return 1;
  }
  if (!ReservarMemoria()) {
    MemoriaInsuficiente("");
    return 1;
  }
  QMainWindow ventana;
  ventana.setWindowTitle("Morbelan");
  ventana.resize(1280, 800);
  ui.Conectar(&ventana, {}, nullptr);
  ventana.show();
  const int r = app.exec();
  plat::InstalarUi(nullptr);
  LiberarMemoria();
  return r;
}
