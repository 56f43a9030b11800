// The program folder failing under the program, walked in the real main
// window: a full disk, a read-only one, a folder without write permission,
// with or without the tables an earlier session left there, and a damaged
// reference table. The program starts, the sample school is opened through
// the file dialog, the data tabs are visited, Generar › Poner › Todas runs
// and the school is saved to its own file elsewhere: the saved file keeps
// every subject, teacher, group, classroom and subject line it had, the
// user is told once, and nothing ends the program.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/ServiciosPrograma.h"
#include "dataentry/Datos.h"
#include "generator/Choques.h"
#include "generator/Modos.h"
#include "generator/qt/Sonido.h"
#include "generator/qt/generar.h"
#include "model/K.h"
#include "model/Memoria.h"
#include "platform/files/Archivos.h"
#include "platform/qt/Dialogos.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "storage/Archivo.h"
#include "storage/modulo.h"
#include "tests/Esperas.h"
#include "tests/MarcasProhibidas.h"
#include "tests/TempDir.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_carpeta_recorrido {

namespace fs = std::filesystem;

namespace {

// The abbreviations of the subjects, teachers, groups and classrooms of
// the model, and its subject lines by what they name, each list sorted.
struct TEntidades {
  std::vector<std::string> asignaturas, profesores, grupos, aulas, lineas;
  bool operator==(const TEntidades&) const = default;
};

// A failure shows how many of each there were, and the first of them.
void PrintTo(const TEntidades& e, std::ostream* os) {
  const auto lista = [os](const char* nombre, const std::vector<std::string>& v) {
    *os << nombre << " " << v.size();
    if (!v.empty()) *os << " (" << v.front() << "..." << v.back() << ")";
    *os << "; ";
  };
  lista("subjects", e.asignaturas);
  lista("teachers", e.profesores);
  lista("groups", e.grupos);
  lista("classrooms", e.aulas);
  lista("lines", e.lineas);
}

template <typename T>
std::vector<std::string> Abreviaturas(const T* arr, int32_t n, int32_t capacidad) {
  std::vector<std::string> r;
  for (int32_t k = 0; arr && k < std::min(n, capacidad); ++k)
    if (arr[k].Id != NINGUNO) r.emplace_back(plat::TextoCampo(arr[k].Abrev));
  std::sort(r.begin(), r.end());
  return r;
}

std::vector<std::string> Lineas() {
  std::vector<std::string> r;
  for (int32_t k = 0; LineasAsig && k < std::min(NumLineas, MaxLineas); ++k) {
    const TLineaAsig& l = LineasAsig[k];
    if (l.Id == NINGUNO) continue;
    r.push_back(std::string(plat::TextoCampo(l.Asig)) + "/" + std::string(plat::TextoCampo(l.Grup)) + "/" +
                std::string(plat::TextoCampo(l.Prof)) + "/" + std::string(plat::TextoCampo(l.Aula[0])) + "/" +
                std::string(plat::TextoCampo(l.NHoras)));
  }
  std::sort(r.begin(), r.end());
  return r;
}

TEntidades EntidadesDelModelo() {
  return {Abreviaturas(NomAsig, NumNomAsig, MaxNomAsig), Abreviaturas(Profes, NumProfes, MaxProfes),
          Abreviaturas(Grupos, NumGrupos, MaxGrupos), Abreviaturas(Aulas, NumAulas, MaxAulas), Lineas()};
}

// What a timetable file holds, read with no window open.
TEntidades EntidadesDelArchivo(const fs::path& archivo) {
  EXPECT_TRUE(ReservarMemoria());
  const bool leido = static_cast<bool>(CargarArchivoDatos(archivo));
  EXPECT_TRUE(leido) << archivo;
  TEntidades e = leido ? EntidadesDelModelo() : TEntidades{};
  LiberarMemoria();
  return e;
}

bool Real(int32_t s) { return Sesiones[s].Linea >= 0 && Sesiones[s].Linea < MaxLineas; }

int32_t Reales() {
  int32_t n = 0;
  for (int32_t s = 0; s <= UltimaSesion; ++s) n += Real(s);
  return n;
}

int32_t Colocadas() {
  int32_t n = 0;
  for (int32_t s = 0; s <= UltimaSesion; ++s) n += Real(s) && Sesiones[s].Posicion >= 0;
  return n;
}

class CarpetaRecorrido : public ::testing::Test {
 protected:
  CarpetaRecorrido() { AplicacionDePrueba("test_carpeta_recorrido"); }
  void TearDown() override {
    Cerrar();
    plat::HookAbrirArchivo = nullptr;
    ReproducirSonido = nullptr;
    Servicios = TServiciosMain{};
    DirPrograma.clear();
    ArchivoDatos.clear();
    DatosCargados = 0;
  }

  // The program started on the program folder `prog`, as at start-up.
  void Arrancar(const fs::path& prog) {
    DirPrograma = prog;
    InstalarServiciosPrograma();
    ReproducirSonido = [](const fs::path&) {};
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog, dm_, v_));
    v_->resize(1280, 800);
    v_->show();
    ASSERT_TRUE(espera::Expuesta(v_.get()));
    QApplication::processEvents();
  }
  void Cerrar() {
    v_.reset();
    dm_.reset();
  }
  // Archivos › Abrir horario, the file chosen in the dialog.
  void Abrir(const fs::path& archivo) {
    plat::HookAbrirArchivo = [archivo](const QString&, const QString&) {
      return QString::fromStdString(archivo.string());
    };
    QAction* a = v_->Item("MAbrirDatos0");
    ASSERT_NE(a, nullptr);
    a->trigger();
    QApplication::processEvents();
  }
  // A click on a data tab, as a user changes tab.
  void ClicPestana(TPestana p) {
    auto* marco = dynamic_cast<TMarcoDatos*>(MarcoDatos);
    ASSERT_NE(marco, nullptr);
    QTabBar* barra = marco->PageControl->tabBar();
    const QRect r = barra->tabRect(static_cast<int>(p));
    ASSERT_TRUE(r.isValid());
    QTest::mouseClick(barra, Qt::LeftButton, {}, r.center());
    QApplication::processEvents();
  }
  // Generar › Poner › Todas las sesiones: Generar in the window, and Salir
  // once the run has ended. False when the window did not open.
  bool GenerarTodas() {
    QAction* a = v_->Item("MPonerTodas");
    if (!a || !a->isEnabled()) return false;
    bool abierta = false, terminada = false;
    const int32_t runs = RunsTerminados;
    const TCuandoHaya salir([runs] { return FormGenerar && RunsTerminados > runs && FormGenerar->BSalir->isVisible(); },
                            [&] {
                              terminada = true;
                              QTest::mouseClick(FormGenerar->BSalir, Qt::LeftButton);
                            });
    const TCuandoHaya generar([] { return FormGenerar && FormGenerar->isVisible(); }, [&] {
      abierta = true;
      QTest::mouseClick(FormGenerar->BGenerar, Qt::LeftButton);
    });
    a->trigger();
    QApplication::processEvents();
    EXPECT_EQ(abierta, terminada);
    return abierta;
  }

  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
};

// What the user was told: the messages that ask nothing. `prog`: only
// those that name the program folder.
int Avisos(const plat::UiSinPantalla& ui, const fs::path& prog = {}) {
  int n = 0;
  for (const auto& m : ui.mensajes)
    if ((m.flags & 0xF0) != plat::MB_ICONQUESTION &&
        (prog.empty() || m.texto.find(prog.string()) != std::string::npos))
      ++n;
  return n;
}

std::string Mensajes(const plat::UiSinPantalla& ui) {
  std::string r;
  for (const auto& m : ui.mensajes) r += "[" + m.texto + "]\n";
  return r;
}

TEST_F(CarpetaRecorrido, AFailingProgramFolderNeverCostsTheSchool) {
  const struct {
    const char* nombre;
    int err;                // the disk's failure; 0 none
    bool tablasAnteriores;  // an earlier session left the school in the tables
    bool referenciaDanada;  // the connections' reference copy is no table
  } casos[] = {
      {"full disk", ENOSPC, false, false},
      {"read-only disk", EROFS, false, false},
      {"folder without write permission", EACCES, false, false},
      {"full disk holding an earlier session's tables", ENOSPC, true, false},
      {"read-only disk holding an earlier session's tables", EROFS, true, false},
      {"a damaged reference copy", 0, true, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    TempDir prog, datos;
    const fs::path archivo = datos / "instituto.DAT";
    fs::copy_file(MORBELAN_EJEMPLO, archivo);
    const TEntidades antes = EntidadesDelArchivo(archivo);
    ASSERT_EQ(antes.profesores.size(), 55u);
    ASSERT_EQ(antes.asignaturas.size(), 12u);
    // An earlier session made the folder, and left the school in its
    // tables or only their empty copies.
    {
      std::string error;
      ASSERT_TRUE(plat::PrepararDirPrograma(prog.ruta(), &error)) << error;
      plat::UiDePrueba ui;
      ASSERT_NO_FATAL_FAILURE(Arrancar(prog.ruta()));
      if (c.tablasAnteriores) {
        ASSERT_NO_FATAL_FAILURE(Abrir(archivo));
      }
      Cerrar();
      ASSERT_EQ(Avisos(ui), 0) << Mensajes(ui);
    }
    if (c.referenciaDanada) {
      std::string error;
      ASSERT_TRUE(plat::EscribirArchivo(plat::BuscarArchivo(prog.ruta(), "DBRefer/conex.dbf"), "no table", &error))
          << error;
    }

    plat::UiDePrueba ui;
    {
      std::optional<plat::DiscoFallido> disco;
      if (c.err) disco.emplace(prog.ruta(), c.err);
      ASSERT_NO_FATAL_FAILURE(Arrancar(prog.ruta()));
      ASSERT_NO_FATAL_FAILURE(Abrir(archivo));
      ASSERT_EQ(DatosCargados, 1);
      EXPECT_EQ(EntidadesDelModelo(), antes);
      for (TPestana p : {TPestana::Profes, TPestana::Asig, TPestana::NomAsg})
        ASSERT_NO_FATAL_FAILURE(ClicPestana(p));
      // The run builds the lessons from the lines and places them: none
      // clashes, none sits on a mark that forbids it, none is lost.
      if (GenerarTodas()) {
        std::string informe;
        EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
        EXPECT_TRUE(SesionesEnMarcaProhibida().empty());
        EXPECT_GT(Reales(), 0);
        EXPECT_EQ(Colocadas() + SesionesSinColocar(), Reales());
      }
      v_->Item("MSalvarDatos")->trigger();
      QApplication::processEvents();
      EXPECT_EQ(EntidadesDelModelo(), antes);
      // Told once, naming the folder.
      EXPECT_EQ(Avisos(ui), 1) << Mensajes(ui);
      EXPECT_EQ(Avisos(ui, prog.ruta()), 1) << Mensajes(ui);
      Cerrar();
    }
    EXPECT_EQ(EntidadesDelArchivo(archivo), antes);
  }
}

}  // namespace

}  // namespace prueba_carpeta_recorrido
