// morbelan-bench teclas: a seeded spread of the key sweep over the solved
// sample school, with the keys of the offscreen platform and with X11's on
// a private Xvfb (where the desktop's line-editing keys apply): every key
// pressed leaves the values as they were but for typing, Backspace and
// Delete in an editor and the commands the menus name, which do what they
// name. One widget and one key can be tried alone. A file that is no
// timetable is refused with its reason.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/PantallaX11.h"
#include "tests/Pdf.h"
#include "tests/TempDir.h"
#include "tests/bench/Orden.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_teclas_cmd {

namespace fs = std::filesystem;

namespace {

using orden::Salida;

Salida Correr(const TempDir& dir, const std::string& entorno, const std::string& argumentos) {
  return orden::Correr(dir.ruta(), entorno + " " + std::string(MORBELAN_BENCH) + " teclas " + argumentos);
}

long Cifra(const std::string& json, const std::string& nombre) {
  std::smatch m;
  if (!std::regex_search(json, m, std::regex("\"" + nombre + "\":([0-9]+)"))) return -1;
  return std::stol(m[1]);
}

const std::string kResuelto = std::string(MORBELAN_RECURSOS) + "/ejemplos/instituto-ejemplo-resuelto.DAT";

TEST(BenchTeclas, ASpreadOfTheSweepChangesNothingUnintended) {
  struct Caso {
    const char* nombre;
    bool x11;
    unsigned semilla;
  } casos[] = {{"offscreen", false, 3}, {"X11", true, 5}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TempDir dir;
    std::string entorno = "QT_QPA_PLATFORM=offscreen";
    if (c.x11) {
      std::string error;
      const std::string pantalla = pantalla::ArrancarXvfb(error);
      ASSERT_FALSE(pantalla.empty()) << error;
      // The X11 platform's D-Bus link keeps a buffer for the life of the
      // process: no leak of the program's.
      const fs::path supresiones = dir / "lsan.supp";
      std::ofstream(supresiones) << "leak:libdbus-1.so\n";
      entorno = "QT_QPA_PLATFORM=xcb DISPLAY=" + pantalla + " LSAN_OPTIONS=suppressions=" + pdf::Citar(supresiones);
    }
    const Salida s = Correr(dir, entorno,
                            "--in " + pdf::Citar(kResuelto) + " --every 1500 --seed " + std::to_string(c.semilla));
    EXPECT_EQ(s.estado, 0) << s.out << s.err;
    EXPECT_NE(s.out.find(c.x11 ? "\"key_scheme\":\"x11\"" : "\"key_scheme\":\"windows\""), std::string::npos)
        << s.out;
    EXPECT_GT(Cifra(s.out, "presses"), 20) << s.out;
    EXPECT_GT(Cifra(s.out, "widgets"), 10) << s.out;
    EXPECT_EQ(Cifra(s.out, "unintended"), 0) << s.out << s.err;
    EXPECT_EQ(Cifra(s.out, "commands_not_done"), 0) << s.out << s.err;
    EXPECT_NE(s.out.find("\"complete\":true"), std::string::npos) << s.out;
  }
}

// One case tried again: one widget, one key. A button's underlined letter
// clicks it a moment after the key, and the window its button closes is
// that command's doing; a spin box's arrows step it with any modifier.
TEST(BenchTeclas, OneWidgetAndOneKeyAreTriedAlone) {
  const struct {
    const char* lugar;
    const char* widget;
    const char* tecla;
    long tecleados, ordenes;
  } casos[] = {{"TFormParaGen", "EdCorte1", "Alt+C", 0, 1},  // Cancelar closes the window
               {"TFormParaGen", "EdCorte1", "Ctrl+Shift+Up", 1, 0},  // ten steps up
               {"TFormParaGen", "EdMaxHoras", "Alt+Down", 1, 0},
               {"TFormParaGen", "EdCorte1", "Alt+U", 0, 0},  // no button's letter: nothing
               // A grid's cell edited in a spin box steps as one.
               {"tabs", "DBGridNomAsg[POND] editing", "Ctrl+Up", 1, 0},
               // The row deleted once its question is answered OK.
               {"tabs", "DBGridNomAsg[NOMBRE] not editing", "Ctrl+Delete", 0, 1}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.widget) + " " + c.tecla);
    TempDir dir;
    const Salida s = Correr(dir, "QT_QPA_PLATFORM=offscreen",
                            "--in " + pdf::Citar(kResuelto) + " --place " + c.lugar + " --widget " +
                                pdf::Citar(c.widget) + " --key " + c.tecla);
    EXPECT_EQ(s.estado, 0) << s.out << s.err;
    EXPECT_EQ(Cifra(s.out, "widgets"), 1) << s.out;
    EXPECT_EQ(Cifra(s.out, "presses"), 1) << s.out;
    EXPECT_EQ(Cifra(s.out, "changed_by_typing"), c.tecleados) << s.out;
    EXPECT_EQ(Cifra(s.out, "changed_by_commands"), c.ordenes) << s.out;
    EXPECT_EQ(Cifra(s.out, "unintended"), 0) << s.out << s.err;
  }
}

// A key that leaves a value the widget refuses (a letter in an hour's cell,
// a number box emptied) is a change: the file is opened again and the next
// keys of the same widget, and of the ones after it, are still pressed.
// Only a read-only cell's editor, which does not exist, is skipped, and the
// figures say why.
TEST(BenchTeclas, KeysAfterARefusedValueAreStillPressed) {
  const struct {
    const char* widget;
    const char* cada;
  } casos[] = {{"DBGridHorat1[HORA]", "40"}, {"EdCorte", "20"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.widget);
    TempDir dir;
    const Salida s = Correr(dir, "QT_QPA_PLATFORM=offscreen",
                            "--in " + pdf::Citar(kResuelto) + " --place TFormParaGen --widget " +
                                pdf::Citar(c.widget) + " --every " + c.cada);
    EXPECT_EQ(s.estado, 0) << s.out << s.err;
    EXPECT_GT(Cifra(s.out, "presses"), 5) << s.out;
    EXPECT_GT(Cifra(s.out, "reopened"), 0) << s.out;
    EXPECT_EQ(Cifra(s.out, "skipped"), 0) << s.out;
    EXPECT_NE(s.out.find("\"skip_reasons\":{}"), std::string::npos) << s.out;
    EXPECT_EQ(Cifra(s.out, "unintended"), 0) << s.out << s.err;
  }
  // The read-only cell: every pair of its editing state skipped, with its reason.
  TempDir dir;
  const Salida s = Correr(dir, "QT_QPA_PLATFORM=offscreen",
                          "--in " + pdf::Citar(kResuelto) +
                              " --place TFormParaGen --widget " + pdf::Citar("DBGridHorat1[N] editing") + " --every 40");
  EXPECT_EQ(s.estado, 0) << s.out << s.err;
  EXPECT_EQ(Cifra(s.out, "presses"), 0) << s.out;
  EXPECT_GT(Cifra(s.out, "skipped"), 0) << s.out;
  EXPECT_EQ(Cifra(s.out, "skipped"), Cifra(s.out, "a read-only cell has no editor")) << s.out;
}

// A sweep stopped by its budget reports what it pressed and says it is not
// the whole one: exit 2, never the success of a whole sweep.
TEST(BenchTeclas, ASweepStoppedByItsBudgetSaysSo) {
  TempDir dir;
  const Salida s = Correr(dir, "QT_QPA_PLATFORM=offscreen",
                          "--in " + pdf::Citar(kResuelto) + " --place TFormConfCelda --budget 1");
  EXPECT_EQ(s.estado, 2) << s.out << s.err;
  EXPECT_NE(s.out.find("\"complete\":false"), std::string::npos) << s.out;
  EXPECT_GT(Cifra(s.out, "presses"), 0) << s.out;
  EXPECT_LT(Cifra(s.out, "presses"), 2052) << s.out;
  EXPECT_EQ(Cifra(s.out, "unintended"), 0) << s.out << s.err;
}

// A grid's check box has no editor: the sweep never asks for one (the view
// would only warn that editing failed and the pairs be skipped), presses
// its keys on the box as it stands, and Space, which ticks or clears it.
TEST(BenchTeclas, ACheckBoxCellIsToggledWithSpaceNeverEdited) {
  const struct {
    const char* nombre;
    const char* argumentos;
    long presses;    // -1: more than five
    long tecleados;  // -1: not counted
  } casos[] = {{"Space alone", "--key Space", 1, 1}, {"a spread of its keys", "--every 8", -1, -1}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    TempDir dir;
    const Salida s = Correr(dir, "QT_QPA_PLATFORM=offscreen",
                            "--in " + pdf::Citar(kResuelto) + " --place tabs --widget " +
                                pdf::Citar("DBGridAsig[MARCA]") + " " + c.argumentos);
    EXPECT_EQ(s.estado, 0) << s.out << s.err;
    EXPECT_EQ(s.err.find("editing failed"), std::string::npos) << s.err;
    EXPECT_EQ(Cifra(s.out, "widgets"), 1) << s.out;
    EXPECT_EQ(Cifra(s.out, "skipped"), 0) << s.out;
    if (c.presses > 0) {
      EXPECT_EQ(Cifra(s.out, "presses"), c.presses) << s.out;
    } else {
      EXPECT_GT(Cifra(s.out, "presses"), 5) << s.out;
    }
    if (c.tecleados >= 0) {
      EXPECT_EQ(Cifra(s.out, "changed_by_typing"), c.tecleados) << s.out;
    }
    EXPECT_EQ(Cifra(s.out, "unintended"), 0) << s.out << s.err;
    EXPECT_EQ(Cifra(s.out, "commands_not_done"), 0) << s.out << s.err;
  }
}

TEST(BenchTeclas, AFileThatIsNoTimetableIsRefused) {
  TempDir dir;
  const fs::path falso = dir / "falso.DAT";
  std::ofstream(falso) << "no es un horario";
  const Salida s = Correr(dir, "QT_QPA_PLATFORM=offscreen", "--in " + pdf::Citar(falso));
  EXPECT_EQ(s.estado, 1);
  EXPECT_EQ(s.out, "");
  EXPECT_NE(s.err.find("cannot open"), std::string::npos) << s.err;
}

}  // namespace

}  // namespace prueba_teclas_cmd
