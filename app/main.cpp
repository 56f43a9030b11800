// Start-up: the application, the data module, the main window and the
// hidden data frame, in that order; then the event loop until the main
// window closes. The program takes no arguments.
#include <QApplication>
#include <QIcon>

#include "app/Arranque.h"
#include "app/ServiciosPrograma.h"
#include "dataentry/Datos.h"
#include "dialogs/paragenQt.h"
#include "generator/VerCamb.h"
#include "generator/qt/VerCamb.h"
#include "generator/qt/generar.h"
#include "model/K.h"
#include "model/Mensajes.h"
#include "platform/files/Archivos.h"
#include "platform/qt/Informes.h"
#include "platform/qt/TraduccionQt.h"
#include "platform/qt/UiQt.h"
#include "platform/text/Texto.h"
#include "platform/ui/Textos.h"
#include "storage/Configuracion.h"
#include "shell/Main.h"
#include "hosting/Marcos.h"
#include "storage/Principal.h"
#include "storage/modulo.h"
#include "printing/qt/SelecImprimir.h"
#include "solutions/soluc.h"

// The screenshot tool (tests/app/capturas.cpp) builds this file as its
// start-up under another name and drives the real program from inside.
#ifndef MORBELAN_MAIN
#define MORBELAN_MAIN main
#endif

int MORBELAN_MAIN(int argc, char* argv[]) {
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("Morbelan"));
  app.setApplicationDisplayName(QStringLiteral("Morbelan. Generador de horarios "));
  app.setDesktopFileName(QStringLiteral("morbelan"));
  app.setWindowIcon(QIcon::fromTheme(QStringLiteral("morbelan")));
  // Qt's dialogs and standard buttons speak the program's language.
  plat::CargarTraduccionesQt(app);
  plat::UiQt ui;
  plat::InstalarUi(&ui);
  // The platform's windows speak the language the program opens.
  plat::InstalarTextos(&TextosDelIdioma());
  plat::InstalarInformesQt();

  DirPrograma = plat::DirProgramaPorDefecto();
  // The folder made or completed, and held by this copy until it ends.
  TArranque arranque;
  if (!PrepararArranque(DirPrograma, arranque)) {
    plat::InstalarUi(nullptr);
    plat::InstalarTextos(nullptr);
    return 1;
  }
  InstalarServiciosPrograma();
  // The change viewer and the move-rule check name the days as the settings do.
  NombreDiaCambios = [](int dia) -> const char* {
    return dia >= 0 && dia < MaxDias ? NombresDias[dia] : nullptr;
  };
  // Hand moves outside the generation window ask through the change viewer.
  InstalarAnfitrionVentanas();

  int r = 1;
  {
    TDataMod dataMod(DirPrograma);
    TMainForm ventana(&ui);
    if (!ventana.Creado()) {
      // Without the model there is nothing the program could do.
      MemoriaInsuficiente("");
    } else {
      ventana.CrearMarcoDatosInicial();
      AvisarRepuestos(DirPrograma, arranque);
      ventana.showMaximized();
      r = app.exec();
    }
  }
  plat::InstalarUi(nullptr);
  plat::InstalarTextos(nullptr);
  return r;
}
