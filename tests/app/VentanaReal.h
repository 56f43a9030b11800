#pragma once
// The real main window as the journey tests drive it: one application for
// the test program, the data module and main window made as at start-up, the
// sample school copied into a fresh program folder, and a timetable placed
// without the generation window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QTest>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "generator/Anfitrion.h"
#include "generator/Modos.h"
#include "hosting/Marcos.h"
#include "model/Globales.h"
#include "model/K.h"
#include "platform/files/Archivos.h"
#include "platform/qt/RejillaDB.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "shell/Main.h"
#include "storage/modulo.h"
#include "tests/Esperas.h"

// Made once and kept for the life of the test program (Qt allows one).
// The journeys write their working tables into throw-away folders: those
// writes are not synced to the disk (the program syncs them; the switch has
// a test of its own).
inline QApplication& AplicacionDePrueba(const char* nombre) {
  if (auto* a = qobject_cast<QApplication*>(QCoreApplication::instance())) return *a;
  plat::SincronizarAlConfirmar = false;
  static std::string guardado = nombre;
  static int argc = 1;
  static char* argv[] = {guardado.data(), nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Without a window manager a closed box leaves no window active: the
// keyboard goes back, as a window manager gives it, to the dialog still
// open, else the main window.
inline void Reactivar() {
  if (QApplication::activeWindow()) return;
  QWidget* w = QApplication::activeModalWidget();
  if (!w)
    for (QWidget* v : QApplication::topLevelWidgets())
      if (v->isVisible() && qobject_cast<QMainWindow*>(v)) w = v;
  if (w) QApplication::setActiveWindow(w);
}

// The data module, the main window and its hidden data frame, as the
// program makes them at start-up in `dir`. Call under ASSERT_NO_FATAL_FAILURE.
inline void CrearVentanaReal(const std::filesystem::path& dir, std::unique_ptr<TDataMod>& dm,
                             std::unique_ptr<TMainForm>& v) {
  dm = std::make_unique<TDataMod>(dir);
  v = std::make_unique<TMainForm>();
  ASSERT_TRUE(v->Creado());
  v->CrearMarcoDatosInicial();
}

// The rows of a working table, whether it is open or not.
inline int FilasTabla(TTable& t) {
  const bool abierta = t.Active();
  if (!abierta) t.Open();
  const int n = t.RecordCount();
  if (!abierta) t.Close();
  return n;
}

// Double-clicks, in the error list `g`, the first row of table `tabla` that
// names a line, as a user would; returns that row's text, or nothing when
// no such row is listed.
inline std::optional<std::string> DobleClicError(plat::TDBGrid* g, const std::string& tabla) {
  auto recortado = [](std::string t) {
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  };
  // The list taking the focus grows its pane first.
  g->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  for (int f = 0; f < g->Modelo()->rowCount(); ++f) {
    g->setCurrentIndex(g->Modelo()->index(f, 0));
    // The list settles before the user's hand gets there.
    QApplication::processEvents();
    TTable& e = DataMod->TablaErrores;
    if (recortado(e.FieldByName("TABLA").AsString()) != tabla || e.FieldByName("LINEA").AsInteger() < 0)
      continue;
    const std::string texto = plat::Win1252AUtf8(recortado(e.FieldByName("TEXTO").AsString()));
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->currentIndex()).center());
    QApplication::processEvents();
    return texto;
  }
  return std::nullopt;
}

// A test ui whose undo buttons follow the history, as the program's own ui
// wires them to its main window.
struct UiConDeshacer : plat::UiDePrueba {
  TMainForm* v = nullptr;
  void BotonesDeshacer(bool d, bool r) override {
    UiDePrueba::BotonesDeshacer(d, r);
    v->PonerEstadoItem("SpeedButtonUndo", d);
    v->PonerEstadoItem("SpeedButtonRedo", r);
  }
};

#ifdef MORBELAN_EJEMPLO
// The sample school copied into the program folder `dir`, not opened yet.
inline std::filesystem::path CopiarEjemplo(const std::filesystem::path& dir) {
  const std::filesystem::path archivo = dir / "instituto.DAT";
  std::filesystem::copy_file(MORBELAN_EJEMPLO, archivo);
  return archivo;
}

// The sample school with every session placed, as the generator's place-all
// run with seed 1 leaves it (the shipped solved copy), copied into `dir`
// under the same name, not opened yet: for the walks that start from a
// timetable and do not walk its generation.
inline std::filesystem::path CopiarEjemploResuelto(const std::filesystem::path& dir) {
  const std::filesystem::path archivo = dir / "instituto.DAT";
  std::filesystem::copy_file(
      std::filesystem::path(MORBELAN_EJEMPLO).parent_path() / "instituto-ejemplo-resuelto.DAT", archivo);
  return archivo;
}
#endif

// Places every session of the open school with a fixed seed and opens the
// solution frame, as the generation window does when its run ends; its own
// run is tested elsewhere. Call under ASSERT_NO_FATAL_FAILURE.
inline void ColocarTodasSinVentana(TMainForm& v) {
  MarcoDatos->TablasAMemoria();
  ASSERT_TRUE(MarcoDatos->ComprobarErrores());
  {
    TAnfitrionSinPantalla sin;
    InstalarAnfitrion(&sin);
    GenerarSinVentana("PonerTodas", 1);
    InstalarAnfitrion(nullptr);
  }
  SolucionCargada = 1;
  v.NuevoMarcoSoluciones();
}
