// The whole program without a display: the main window with its data frame
// opens the sample school, the Generar menu item runs the checked numbering
// through the working tables the frame filled, and every session is placed
// without a clash.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "dataentry/Datos.h"
#include "generator/Choques.h"
#include "generator/Modos.h"
#include "generator/qt/Sonido.h"
#include "generator/qt/generar.h"
#include "hosting/Marcos.h"
#include "model/K.h"
#include "platform/ui/UiSinPantalla.h"
#include "shell/Main.h"
#include "storage/Archivo.h"
#include "storage/ComandosArchivo.h"
#include "storage/Principal.h"
#include "storage/modulo.h"
#include "tests/Esperas.h"
#include "tests/Puesto.h"
#include "tests/TempDir.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_integracion {

namespace {


// The findings of the error table, one a line, to say why a run was refused.
std::string ErroresEnTabla(TDataMod& dm) {
  std::string r;
  TTable& t = dm.TablaErrores;
  const bool abierta = t.Active();
  if (!abierta) t.Open();
  for (t.First(); !t.Eof(); t.Next())
    r += t.FieldByName("TABLA").AsString() + " " + t.FieldByName("LINEA").AsString() + " " +
         plat::Win1252AUtf8(t.FieldByName("TEXTO").AsString()) + "\n";
  if (!abierta) t.Close();
  return r;
}

}  // namespace

TEST(Integracion, TheSampleSchoolOpensChecksAndGeneratesFromTheMenu) {
  AplicacionDePrueba("test_integracion");
  plat::UiDePrueba ui;
  TempDir prog;
  const TAlSalir deshacer([] {
    Servicios = TServiciosMain{};
    DirPrograma.clear();
    ArchivoDatos.clear();
  });
  DirPrograma = prog.ruta();
  Servicios = TServiciosMain{};
  Servicios.CrearMarcoDatos = CrearMarcoDatos;
  Servicios.Generar = [](const char* m) { Generar(m); };
  Servicios.GeneradorAbierto = [] { return FormGenerar != nullptr; };
  int sonidos = 0;
  const TPuesto sonido(ReproducirSonido, [&](const std::filesystem::path&) { ++sonidos; });
  const std::filesystem::path archivo = CopiarEjemplo(prog.ruta());
  {
    TDataMod dm(prog.ruta());
    TMainForm v;
    ASSERT_TRUE(v.Creado());
    v.CrearMarcoDatosInicial();
    ASSERT_EQ(AbrirHorario(v, archivo.string(), false), 1);
    EXPECT_EQ(NumGrupos, 25);
    QAction* item = v.Item("MPonerTodas");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    bool abierta = false;
    const TCuandoHaya generar([] { return true; }, [&] {
      abierta = FormGenerar != nullptr;
      if (!FormGenerar) return;
      FormGenerar->BGenerar->click();
      FormGenerar->BSalir->click();
    });
    item->trigger();
    EXPECT_TRUE(abierta) << (ui.mensajes.empty() ? "" : ui.mensajes.back().texto);
    EXPECT_EQ(HayErrores, 0) << ErroresEnTabla(dm);
    EXPECT_EQ(SesionesSinColocar(), 0);
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    EXPECT_EQ(sonidos, 2);
    // A picture of the window for a person to look at.
    if (const char* captura = std::getenv("MORBELAN_CAPTURA")) {
      v.resize(1280, 800);
      v.show();
      QApplication::processEvents();
      v.grab().save(QString::fromUtf8(captura));
    }
  }
}

}  // namespace prueba_integracion
