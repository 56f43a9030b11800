// The list of the program's windows the language key collector walks: it
// names every window class of the sources, and each entry makes a window of
// the class it names, with a section in the language file.
#include <gtest/gtest.h>
#include <cxxabi.h>

#include <QApplication>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/VentanasPrograma.h"
#include "model/Mensajes.h"
#include "storage/Principal.h"
#include "tests/TempDir.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_ventanas_programa {

namespace fs = std::filesystem;

namespace {

// Window classes whose texts the language file does not hold, and why.
const std::map<std::string, std::string> Exentas = {
    {"TFormAsistente", "the base of the import and export wizards, both listed"},
    {"TDBLookupDialog", "the grids' lookup list: columns named by the table, nothing to translate"},
    {"TFormAnadirBloque", "the base of the classroom and teacher block dialogs, both listed"},
    {"TDialogoFiltroAsig", "the subject-line filter: every text looked up by its own key"},
    {"TVentanaAnfitriona", "the main window as the hosted windows see it; TMainForm is listed"},
};

// Classes of the program's sources that are windows: those made on a Qt
// widget (dialog, main window, widget) or on another window class, the
// abstract frames (...Base) left out. Reports named TForm... are no widgets.
std::set<std::string> ClasesVentana() {
  const std::regex clase(R"(\bclass\s+(T\w+)\s*(?:final\s*)?:\s*([^{;]*)\{)");
  const std::regex qt(R"(\b(QDialog|QMainWindow|QWidget|QWizard|QFrame)\b)");
  std::map<std::string, std::string> bases;
  for (const char* carpeta : {"shell", "hosting", "dialogs", "dataentry", "generator", "solutions", "printing",
                              "exchange", "platform", "app"}) {
    for (const auto& e : fs::recursive_directory_iterator(fs::path(MORBELAN_FUENTES) / carpeta)) {
      const std::string ext = e.path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      std::ifstream f(e.path(), std::ios::binary);
      std::stringstream ss;
      ss << f.rdbuf();
      const std::string t = ss.str();
      for (std::sregex_iterator m(t.begin(), t.end(), clase), fin; m != fin; ++m) bases[(*m)[1]] += (*m)[2];
    }
  }
  std::set<std::string> widgets;
  for (bool cambio = true; cambio;) {
    cambio = false;
    for (const auto& [nombre, b] : bases) {
      if (widgets.count(nombre)) continue;
      bool es = std::regex_search(b, qt);
      for (const std::string& w : widgets) es = es || std::regex_search(b, std::regex("\\b" + w + "\\b"));
      if (es) cambio = widgets.insert(nombre).second || cambio;
    }
  }
  // Widgets inside windows (grids, navigators, sample boxes) are parts of
  // the windows listed; the windows are the forms, frames and dialogs.
  // A dialog or main window directly or through a base of its own.
  std::function<bool(const std::string&)> sobreVentana = [&](const std::string& n) {
    const std::string& b = bases[n];
    if (b.find("QDialog") != std::string::npos || b.find("QMainWindow") != std::string::npos) return true;
    for (const std::string& w : widgets)
      if (w != n && std::regex_search(b, std::regex("\\b" + w + "\\b")) && sobreVentana(w)) return true;
    return false;
  };
  std::set<std::string> r;
  for (const std::string& n : widgets) {
    if (n.ends_with("Base")) continue;
    if (n.starts_with("TForm") || n.starts_with("TMarco") || sobreVentana(n)) r.insert(n);
  }
  return r;
}

std::string SinEspacioDeNombres(const std::string& s) {
  const auto p = s.rfind("::");
  return p == std::string::npos ? s : s.substr(p + 2);
}

std::string ClaseDe(const QWidget& w) {
  int estado = 0;
  char* n = abi::__cxa_demangle(typeid(w).name(), nullptr, nullptr, &estado);
  std::string r = estado == 0 && n ? n : typeid(w).name();
  std::free(n);
  return SinEspacioDeNombres(r);
}

TEST(VentanasPrograma, EveryWindowClassOfTheSourcesIsListed) {
  std::set<std::string> listadas;
  for (const TVentanaPrograma& e : VentanasPrograma()) {
    EXPECT_TRUE(listadas.insert(e.Clase).second) << e.Clase << " listed twice";
  }
  const std::set<std::string> clases = ClasesVentana();
  // The search itself finds windows of every kind.
  for (const char* c : {"TMainForm", "TMarcoDatos", "TMarcoSoluc", "TFormInfoSesion", "TQRPreview"})
    EXPECT_TRUE(clases.count(c)) << c;
  for (const std::string& c : clases)
    EXPECT_TRUE(listadas.count(c) || Exentas.count(c))
        << c << " is a window the language key collector does not build: add it to "
                "app/VentanasPrograma.h";
  for (const auto& [c, por] : Exentas) EXPECT_TRUE(clases.count(c)) << c << " exempt but gone";
}

class VentanasListadas : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacionDePrueba("test_ventanas_programa");
    DirPrograma = prog_.ruta();
    InstalarServiciosPrograma();
  }
  void TearDown() override {
    v_.reset();
    dm_.reset();
    Servicios = TServiciosMain{};
    DirPrograma.clear();
  }
  TempDir prog_;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
};

// Each entry makes the window it names, under a name the language file has a
// section for, and the walk finds components with texts in it.
TEST_F(VentanasListadas, EachEntryMakesAWindowOfItsClassWithTranslatableTexts) {
  ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog_.ruta(), dm_, v_));
  for (const TVentanaPrograma& e : VentanasPrograma()) {
    const std::shared_ptr<QWidget> w = e.Crear(*v_);
    ASSERT_TRUE(w) << e.Clase;
    EXPECT_EQ(ClaseDe(*w), e.Clase);
    if (!e.SeTraduceSola) {
      EXPECT_FALSE(SeccionFormulario(w->objectName().toStdString()).empty())
          << e.Clase << " has no name the language file knows: " << w->objectName().toStdString();
    }
  }
}

}  // namespace

}  // namespace prueba_ventanas_programa
