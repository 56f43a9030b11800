// The import and export wizards with stand-in converters, and the export
// command walked through the real main window.
#include <gtest/gtest.h>

#include <signal.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <functional>
#include <sstream>

#include "app/ServiciosPrograma.h"
#include "exchange/Convertidor.h"
#include "exchange/ExportarTablas.h"
#include "exchange/qt/Asistentes.h"
#include "generator/Choques.h"
#include "generator/Modos.h"
#include "model/Mensajes.h"
#include "platform/ui/UiSinPantalla.h"
#include "storage/ComandosArchivo.h"
#include "storage/Principal.h"
#include "tests/Esperas.h"
#include "tests/MarcasProhibidas.h"
#include "tests/TempDir.h"
#include "tests/app/VentanaReal.h"
#include "tests/exchange/Escuela.h"
#include "tests/exchange/EscuelaComparada.h"
#include "dataentry/Datos.h"
#include "storage/Archivo.h"
#include "dialogs/paragenQt.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_asistentes {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Presses a button of the wizard on screen.
void Pulsar(const char* boton) {
  QWidget* w = QApplication::activeModalWidget();
  ASSERT_NE(w, nullptr);
  w->findChild<QPushButton*>(QString::fromLatin1(boton))->click();
}

class Asistente : public ::testing::Test {
 public:
  void SetUp() override {
    AplicacionDePrueba("test_intercambio_qt");
    DirPrograma = prog_.ruta();
    CargarTitulosMensaje();
    intercambio::LimiteEsperaConvertidor = 20s;
    qputenv("MORBELAN_FALSO_MODO", "escribe");
    qunsetenv("MORBELAN_FALSO_FUENTE");
  }
  void TearDown() override {
    intercambio::LimiteEsperaConvertidor = std::chrono::hours(1);
  }

  // The stand-in installed as the converter `nombre`.
  void Instalar(const char* nombre) {
    fs::create_directories(prog_ / "convertidores");
    fs::copy_file(MORBELAN_CONVERTIDOR_FALSO, prog_ / "convertidores" / nombre,
                  fs::copy_options::overwrite_existing);
  }
  // The lines the stand-in recorded: name, direction, handle, pid.
  std::vector<std::vector<std::string>> Llamadas() {
    std::vector<std::vector<std::string>> r;
    std::ifstream in(prog_ / "convertidor.txt");
    for (std::string l; std::getline(in, l);) {
      std::istringstream s(l);
      r.emplace_back();
      for (std::string w; s >> w;) r.back().push_back(w);
    }
    return r;
  }
  // The converter has started and written down its arguments.
  bool Ejecutado() {
    std::ifstream in(prog_ / "convertidor.txt");
    const std::string todo((std::istreambuf_iterator<char>(in)), {});
    return !todo.empty() && todo.back() == '\n';
  }

  // Shows the wizard modally, chooses `item` and presses "Siguiente";
  // `durante` runs once the converter has started. Returns the Tag.
  int Correr(TFormAsistente& f, int item, std::function<void()> durante = {}) {
    CuandoHaya([&f] { return f.isVisible(); },
               [&f, item] {
                 if (item >= 0) f.findChild<QRadioButton*>(QStringLiteral("Item%1").arg(item))->click();
                 f.BSiguiente->click();
               });
    if (durante) CuandoHaya([this] { return Ejecutado(); }, durante);
    f.exec();
    return f.Tag;
  }
  int Importar(int item, std::function<void()> durante = {}) {
    TFormAsistenteImportarDatos f(nullptr);
    return Correr(f, item, std::move(durante));
  }
  std::string UltimoMensaje() { return ui_.mensajes.empty() ? "" : ui_.mensajes.back().texto; }

  plat::UiDePrueba ui_;
  TempDir prog_;
};

TEST_F(Asistente, ImportItemsWithoutConverterCloseWithTheirItem) {
  for (int item : {0, 1, 2, 3, 20}) {
    SCOPED_TRACE(item);
    const fs::path k = prog_ / "ktemp";
    fs::create_directories(k);
    std::ofstream(k / "MATIB.DBF") << "x";
    std::ofstream(k / "matib.mdx") << "x";
    EXPECT_EQ(Importar(item), item);
    // The converter's subject catalogue is dropped except for our own files.
    EXPECT_EQ(fs::exists(k / "MATIB.DBF"), item == 0);
    EXPECT_EQ(fs::exists(k / "matib.mdx"), item == 0);
    EXPECT_FALSE(Ejecutado());
    EXPECT_TRUE(ui_.mensajes.empty());
  }
}

TEST_F(Asistente, ImportWizardStartsOnItsFirstItemAndCerrarGivesMinusOne) {
  TFormAsistenteImportarDatos f(nullptr);
  EXPECT_EQ(f.ItemElegido(), 0);
  EXPECT_EQ(f.RadioGroup1->findChildren<QRadioButton*>().size(), 26);
  EXPECT_TRUE(f.BAyuda->isEnabled());  // opens the wizard's page of the help
  EXPECT_FALSE(f.BAnterior->isVisibleTo(&f));
  CuandoHaya([&f] { return f.isVisible(); }, [&f] { f.BCerrar->click(); });
  f.exec();
  EXPECT_EQ(f.Tag, -1);
}

TEST_F(Asistente, ConverterThatWritesOneHandsBackItsItem) {
  Instalar("TransTalvexDelphos.exe");
  EXPECT_EQ(Importar(4), 4);
  EXPECT_EQ(intercambio::LeerTransformado(DirPrograma), 1);
  const auto l = Llamadas();
  ASSERT_EQ(l.size(), 1u);
  ASSERT_EQ(l[0].size(), 4u);
  EXPECT_EQ(l[0][0], "TransTalvexDelphos.exe");
  EXPECT_EQ(l[0][1], "exportar");
  EXPECT_EQ(l[0][2].size(), 8u);
  EXPECT_EQ(l[0][2].find_first_not_of("0123456789ABCDEF"), std::string::npos);
  EXPECT_TRUE(ui_.mensajes.empty());
}

// What the stand-in does, and what the wizard hands back and says.
struct CasoFallo {
  const char* modo;
  bool instalado;
  int tag;
  const char* mensaje;
};

TEST_F(Asistente, ConvertersThatGiveNothingAreReportedAndNothingIsImported) {
  const CasoFallo casos[] = {
      {"negativo", true, -1, "no ha podido preparar los datos"},
      {"sinvalor", true, -1, "ha terminado sin indicar su resultado"},
      {"cuelga", true, -1, "no ha terminado en el tiempo previsto"},
      {"escribe", false, -1, "No se encuentra o no se puede iniciar"},
  };
  for (const CasoFallo& c : casos) {
    SCOPED_TRACE(c.modo);
    fs::remove_all(prog_ / "convertidores");
    fs::remove(prog_ / "convertidor.txt");
    ui_.mensajes.clear();
    qputenv("MORBELAN_FALSO_MODO", c.modo);
    // Only the hanging one waits for the time-out; on a busy machine the
    // others may take more than a second to start and end.
    intercambio::LimiteEsperaConvertidor = std::string(c.modo) == "cuelga" ? 1s : 120s;
    if (c.instalado) Instalar("TransTalvexDelphos.exe");
    EXPECT_EQ(Importar(4), c.tag);
    ASSERT_EQ(ui_.mensajes.size(), 1u);
    EXPECT_NE(UltimoMensaje().find(c.mensaje), std::string::npos) << UltimoMensaje();
    EXPECT_NE(UltimoMensaje().find("TransTalvexDelphos.exe"), std::string::npos);
    // A negative result is left for the import command, which then imports nothing.
    EXPECT_EQ(intercambio::LeerTransformado(DirPrograma), std::string(c.modo) == "negativo" ? -1 : 0);
  }
}

TEST_F(Asistente, ConverterStillRunningAfterItsResultIsStopped) {
  qputenv("MORBELAN_FALSO_MODO", "sigue");
  Instalar("TransTalvexSaga.exe");
  EXPECT_EQ(Importar(7), 7);
  const auto l = Llamadas();
  ASSERT_EQ(l.size(), 1u);
  ASSERT_EQ(l[0].size(), 4u);
  EXPECT_EQ(::kill(std::stoi(l[0][3]), 0), -1);
}

TEST_F(Asistente, CerrarDuringTheWaitCancelsExceptForIes2000) {
  qputenv("MORBELAN_FALSO_MODO", "cuelga");
  for (auto [item, programa, tag] : {std::tuple{4, "TransTalvexDelphos.exe", -1},
                                     std::tuple{6, "Pelduria.exe", 6}}) {
    SCOPED_TRACE(programa);
    fs::remove(prog_ / "convertidor.txt");
    Instalar(programa);
    EXPECT_EQ(Importar(item, [] { Pulsar("BCerrar"); }), tag);
    const auto l = Llamadas();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(::kill(std::stoi(l[0].back()), 0), -1);
    EXPECT_TRUE(ui_.mensajes.empty());
  }
}

// While a converter runs, each wizard says which one it waits for and that
// Cerrar stops it; the list comes back without the notice.
TEST_F(Asistente, WhileAConverterRunsTheWizardSaysWhatItWaitsFor) {
  qputenv("MORBELAN_FALSO_MODO", "cuelga");
  for (auto [importar, item, programa] : {std::tuple{true, 4, "TransTalvexDelphos.exe"},
                                          std::tuple{false, 13, "TransTalvexEduca.exe"}}) {
    SCOPED_TRACE(programa);
    fs::remove(prog_ / "convertidor.txt");
    Instalar(programa);
    std::unique_ptr<TFormAsistente> f;
    if (importar)
      f = std::make_unique<TFormAsistenteImportarDatos>(nullptr);
    else
      f = std::make_unique<TFormAsistenteExportar>(nullptr);
    bool visible = false, trasAnterior = true;
    std::string aviso;
    Correr(*f, item, [&] {
      visible = f->LEspera->isVisible();
      aviso = f->LEspera->text().toStdString();
      Pulsar("BAnterior");
      trasAnterior = f->LEspera->isVisible();
      Pulsar("BCerrar");
    });
    EXPECT_TRUE(visible);
    EXPECT_EQ(aviso, std::string("Esperando a que termine el programa convertidor ") + programa +
                         ". Pulse Cerrar para detenerlo.");
    EXPECT_FALSE(trasAnterior);
    EXPECT_TRUE(ui_.mensajes.empty());
  }
}

TEST_F(Asistente, AnteriorStopsTheConverterAndShowsTheListAgain) {
  qputenv("MORBELAN_FALSO_MODO", "cuelga");
  Instalar("TransTalvexDelphos.exe");
  TFormAsistenteImportarDatos f(nullptr);
  bool listaOtraVez = false;
  const int tag = Correr(f, 4, [&] {
    Pulsar("BAnterior");
    listaOtraVez = f.Paso == 1 && f.RadioGroup1->isVisible() && f.BSiguiente->isVisible();
    f.findChild<QRadioButton*>(QStringLiteral("Item0"))->click();
    Pulsar("BSiguiente");
  });
  EXPECT_TRUE(listaOtraVez);
  EXPECT_EQ(tag, 0);
  const auto l = Llamadas();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(::kill(std::stoi(l[0].back()), 0), -1);
  EXPECT_TRUE(ui_.mensajes.empty());
}

TEST_F(Asistente, ExportWizardStartsWithNoItemAndOwnTablesOnlyReportTheEnd) {
  for (int item : {0, 1, 2, 15, 21}) {
    SCOPED_TRACE(item);
    ui_.mensajes.clear();
    intercambio::PonerTransformado(DirPrograma, 5);
    TFormAsistenteExportar f(nullptr);
    EXPECT_EQ(f.ItemElegido(), -1);
    EXPECT_FALSE(f.BSiguiente->isEnabled());
    EXPECT_EQ(f.RadioGroup1->findChildren<QRadioButton*>().size(), 28);
    Correr(f, item);
    ASSERT_EQ(ui_.mensajes.size(), 1u);
    // The end is reported with the folders the tables went to.
    EXPECT_EQ(UltimoMensaje().rfind("Proceso terminado\n", 0), 0u) << UltimoMensaje();
    EXPECT_NE(UltimoMensaje().find((prog_ / "Export").string()), std::string::npos);
    EXPECT_NE(UltimoMensaje().find((prog_ / "ktemp").string()), std::string::npos);
    EXPECT_EQ(ui_.mensajes.back().flags, plat::MB_ICONINFORMATION);
    EXPECT_EQ(intercambio::LeerTransformado(DirPrograma), 0);
    EXPECT_FALSE(Ejecutado());
  }
}

TEST_F(Asistente, ExportConverterIsToldToImport) {
  Instalar("TransTalvexEduca.exe");
  TFormAsistenteExportar f(nullptr);
  Correr(f, 13);
  const auto l = Llamadas();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0][0], "TransTalvexEduca.exe");
  EXPECT_EQ(l[0][1], "importar");
  EXPECT_TRUE(ui_.mensajes.empty());
}

// The wizards reached from the program's own window, closed after each case.
class AsistenteEnVentana : public Asistente {
 protected:
  void TearDown() override {
    v_.reset();
    dm_.reset();
    Servicios = TServiciosMain{};
    Asistente::TearDown();
  }
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
};

// The export walked as a user does: the sample school, generated, exported
// from the Soluciones menu to our own exchange files.
class ExportarVentana : public AsistenteEnVentana {
 protected:
  void SetUp() override {
    Asistente::SetUp();
    InstalarServiciosPrograma();
    const fs::path archivo = CopiarEjemplo(prog_.ruta());
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog_.ruta(), dm_, v_));
    ASSERT_EQ(AbrirHorario(*v_, archivo.string(), false), 1);
    ASSERT_NO_FATAL_FAILURE(ColocarTodasSinVentana(*v_));
    v_->show();
    QApplication::processEvents();
    ui_.mensajes.clear();
  }
};

TEST_F(ExportarVentana, ExportFromTheMenuWritesTheTablesAndReportsTheEnd) {
  QAction* exportar = v_->Item("MExportar");
  ASSERT_NE(exportar, nullptr);
  ASSERT_TRUE(exportar->isEnabled());
  bool visto = false;
  CuandoHaya([] { return FormAsistenteExportar && FormAsistenteExportar->isVisible(); }, [&] {
    visto = FormAsistenteExportar->windowTitle() == QStringLiteral("Asistente para exportar");
    FormAsistenteExportar->findChild<QRadioButton*>(QStringLiteral("Item0"))->click();
    FormAsistenteExportar->BSiguiente->click();
  });
  exportar->trigger();
  EXPECT_TRUE(visto);
  EXPECT_EQ(FormAsistenteExportar, nullptr);
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_EQ(UltimoMensaje().rfind("Proceso terminado\n", 0), 0u) << UltimoMensaje();
  EXPECT_NE(UltimoMensaje().find((prog_ / "Export").string()), std::string::npos);
  int sesiones = 0;
  for (int i = 0; i <= UltimaSesion; ++i) sesiones += Sesiones[i].Linea != NINGUNO;
  const auto soluc = prueba::Filas(prog_ / "Export" / "soluc.DBF");
  EXPECT_EQ(static_cast<int>(soluc.size()), sesiones);
  for (const auto& f : soluc) EXPECT_NE(f.at("DIA"), "0.0");  // every session placed
  // The teachers, the undetermined one left out.
  std::size_t profes = 0;
  for (int p = 0; p < NumProfes; ++p)
    profes += Profes[p].Id != NINGUNO && std::string(Profes[p].Abrev) != "*";
  EXPECT_EQ(prueba::Filas(prog_ / "Export" / "prof.dbf").size(), profes);
  EXPECT_FALSE(prueba::Filas(prog_ / "ktemp" / "SOLUC.DBF").empty());
  EXPECT_EQ(prueba::Filas(prog_ / "ktemp" / "marcos.dbf").size(),
            static_cast<std::size_t>(NumHoras * (UsarMarcos ? 2 : 1)));
}

// What an export writes, with its bytes: the export and exchange folders
// and the program folder's tables.
std::map<std::string, std::string> Exportado(const fs::path& dir) {
  std::map<std::string, std::string> r;
  for (const fs::path& carpeta : {dir, dir / "Export", dir / "ktemp"}) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(carpeta, ec)) {
      const std::string ext = plat::ExtensionDe(e.path().filename().string());
      if (carpeta == dir && plat::CompararSinMayusculas(ext, ".dbf") != 0 &&
          plat::CompararSinMayusculas(ext, ".mdx") != 0)
        continue;
      std::ifstream in(e.path(), std::ios::binary);
      r[fs::relative(e.path(), dir).string()] = std::string((std::istreambuf_iterator<char>(in)), {});
    }
  }
  return r;
}

// Leaving the export wizard before "Siguiente", however it is left, writes
// nothing: the export folder, the exchange folder and the program's own
// tables stay as they were.
TEST_F(ExportarVentana, LeavingTheWizardBeforeSiguienteWritesNothing) {
  fs::create_directories(prog_ / "Export");
  std::ofstream(prog_ / "Export" / "prof.dbf") << "una exportación anterior";
  const auto antes = Exportado(prog_.ruta());
  const struct {
    const char* caso;
    std::function<void(TFormAsistente&)> salir;
  } casos[] = {
      {"Cerrar", [](TFormAsistente& f) { QTest::mouseClick(f.BCerrar, Qt::LeftButton); }},
      {"Escape", [](TFormAsistente& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
      {"Escape with a system chosen",
       [](TFormAsistente& f) {
         QTest::mouseClick(f.findChild<QRadioButton*>(QStringLiteral("Item0")), Qt::LeftButton);
         QTest::keyClick(&f, Qt::Key_Escape);
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    bool visto = false;
    CuandoHaya([] { return FormAsistenteExportar && FormAsistenteExportar->isVisible(); }, [&] {
      visto = true;
      c.salir(*FormAsistenteExportar);
    });
    v_->Item("MExportar")->trigger();
    EXPECT_TRUE(visto);
    EXPECT_EQ(FormAsistenteExportar, nullptr);
    EXPECT_TRUE(ui_.mensajes.empty()) << UltimoMensaje();
    const auto despues = Exportado(prog_.ruta());
    EXPECT_TRUE(despues == antes);
    for (const auto& [nombre, datos] : despues)
      EXPECT_TRUE(antes.count(nombre) && antes.at(nombre) == datos) << nombre;
  }
}

// An export folder that cannot be made is said when "Siguiente" is pressed:
// nothing is reported finished, the list stays for another choice, and
// what stood in the folder's place is whole.
TEST_F(ExportarVentana, AnExportFolderThatCannotBeMadeIsSaidAndNothingIsFinished) {
  std::ofstream(prog_ / "Export") << "no es una carpeta";
  bool lista = false;
  CuandoHaya([] { return FormAsistenteExportar && FormAsistenteExportar->isVisible(); }, [&] {
    TFormAsistente& f = *FormAsistenteExportar;
    QTest::mouseClick(f.findChild<QRadioButton*>(QStringLiteral("Item0")), Qt::LeftButton);
    QTest::mouseClick(f.BSiguiente, Qt::LeftButton);
    lista = f.isVisible() && f.Paso == 1 && f.RadioGroup1->isVisible();
    QTest::mouseClick(f.BCerrar, Qt::LeftButton);
  });
  v_->Item("MExportar")->trigger();
  EXPECT_TRUE(lista);
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_NE(UltimoMensaje().find("No se puede crear la carpeta " + (prog_ / "Export").string()),
            std::string::npos)
      << UltimoMensaje();
  EXPECT_EQ(UltimoMensaje().find("Proceso terminado"), std::string::npos);
  std::ifstream in(prog_ / "Export");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "no es una carpeta");
}

// The import walked as a user does, from fixture tables in the exchange
// folder.
class ImportarVentana : public AsistenteEnVentana {
 public:
  void SetUp() override {
    Asistente::SetUp();
    InstalarServiciosPrograma();
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog_.ruta(), dm_, v_));
    vistoAsistente_ = vistoParaGen_ = false;
    v_->resize(1280, 800);
    v_->show();
    QApplication::processEvents();
    k_ = prog_ / "ktemp";
    fs::create_directories(k_);
    using prueba::C;
    using prueba::N;
    prueba::CrearTablaCon(k_, "AsigNomt.DBF", {C("NOMBRE", 80), C("COD", 10), C("CODLARGO", 10)},
                          {{{"NOMBRE", "Matemáticas"}, {"COD", "MAT"}},
                           {{"NOMBRE", "Lengua"}, {"COD", "LEN"}}});
    prueba::CrearTablaCon(
        k_, "GRUPOST.DBF",
        {C("ABREV", 10), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 1)},
        {{{"ABREV", "1A"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "A"}},
         {{"ABREV", "1B"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "B"}}});
    prueba::CrearTablaCon(k_, "proft.DBF",
                          {C("ABREV", 10), C("NOMBRE", 80), C("DEPART", 40), C("EMAIL", 100)},
                          {{{"ABREV", "P1"}, {"NOMBRE", "Ana"}}, {{"ABREV", "P2"}, {"NOMBRE", "Luis"}}});
    prueba::CrearTablaCon(k_, "AULAT.DBF", {C("ABREV", 10), C("NOMBRE", 80), C("EDIFICIO", 1)},
                          {{{"ABREV", "A1"}}});
    prueba::CrearTablaCon(k_, "ASIGT.DBF",
                          {C("CASIG", 10), C("CPROF", 10), C("CGRUP", 10), C("CAULA", 10),
                           N("HORAS"), C("SESIONES", 14)},
                          {{{"CASIG", "MAT"}, {"CPROF", "P1"}, {"CGRUP", "1A"}, {"CAULA", "A1"},
                            {"HORAS", "3"}, {"SESIONES", "111"}},
                           {{"CASIG", "LEN"}, {"CPROF", "P2"}, {"CGRUP", "1B"}, {"CAULA", "A1"},
                            {"HORAS", "2"}, {"SESIONES", "11"}}});
    ui_.mensajes.clear();
  }
  // Opens the sample school as the timetable on screen.
  void AbrirEjemplo() {
    const fs::path archivo = CopiarEjemplo(prog_.ruta());
    ASSERT_EQ(AbrirHorario(*v_, archivo.string(), false), 1);
    ui_.mensajes.clear();
  }
  // Walks the wizard to `item` (and accepts the general parameters).
  void Responder(int item) {
    CuandoHaya([] { return FormAsistenteImportarDatos && FormAsistenteImportarDatos->isVisible(); },
               [item] {
                 vistoAsistente_ = true;
                 FormAsistenteImportarDatos->findChild<QRadioButton*>(QStringLiteral("Item%1").arg(item))->click();
                 FormAsistenteImportarDatos->BSiguiente->click();
               });
    CuandoHaya([] { return FormParaGen && FormParaGen->isVisible(); }, [] {
      vistoParaGen_ = true;
      FormParaGen->BOK->click();
    });
  }
  fs::path k_;
  static inline bool vistoAsistente_ = false, vistoParaGen_ = false;
};

TEST_F(ImportarVentana, ImportFromTheStartMenuOpensTheDataAsAnUnnamedTimetable) {
  QAction* importar = v_->Item("MImportarDatos0");
  ASSERT_NE(importar, nullptr);
  ASSERT_TRUE(importar->isEnabled());
  Responder(0);
  importar->trigger();
  EXPECT_TRUE(vistoAsistente_);
  EXPECT_TRUE(vistoParaGen_);
  EXPECT_EQ(fs::path(ArchivoDatos).filename(), "anonimo.dat");
  EXPECT_EQ(NoNuevosNombres, 1);
  EXPECT_EQ(DatosModificados, 1);
  EXPECT_TRUE(v_->windowTitle().contains(QStringLiteral("anonimo")));
  // The data frame shows what the tables held.
  auto* marco = dynamic_cast<TMarcoDatos*>(MarcoDatos);
  ASSERT_NE(marco, nullptr);
  ASSERT_NE(marco->DBGridNomAsg, nullptr);
  EXPECT_EQ(DataMod->TablaNomAsg.RecordCount(), 2);
  EXPECT_EQ(NumNomAsig, 2);
  EXPECT_EQ(NumGrupos, 2);
  EXPECT_STREQ(Profes[1].Abrev, "P2");
  EXPECT_EQ(NumLineas, 2);
  EXPECT_STREQ(LineasAsig[0].Asig, "MAT");
  // The sessions were built and a solution frame shows them unplaced.
  ASSERT_NE(ListaMarcoSoluc[0], nullptr);
  EXPECT_EQ(UltimaSesion + 1, 5);
  // Nothing went wrong on the way (the checks' own question may come).
  for (const auto& m : ui_.mensajes)
    EXPECT_NE(m.flags & 0x70, plat::MB_ICONERROR) << m.texto;
}

TEST_F(ImportarVentana, Ies2000ImportsEvenWhenItsWaitIsEndedWithCerrar) {
  qputenv("MORBELAN_FALSO_MODO", "cuelga");
  Instalar("Pelduria.exe");
  CuandoHaya([] { return FormAsistenteImportarDatos && FormAsistenteImportarDatos->isVisible(); },
             [] {
               FormAsistenteImportarDatos->findChild<QRadioButton*>(QStringLiteral("Item6"))->click();
               FormAsistenteImportarDatos->BSiguiente->click();
             });
  CuandoHaya([this] { return Ejecutado(); }, [] { Pulsar("BCerrar"); });
  CuandoHaya([] { return FormParaGen && FormParaGen->isVisible(); },
             [] { FormParaGen->BOK->click(); });
  v_->Item("MImportarDatos0")->trigger();
  EXPECT_EQ(fs::path(ArchivoDatos).filename(), "anonimo.dat");
  EXPECT_EQ(NumLineas, 2);
  EXPECT_EQ(NumProfes, 2);
}

TEST_F(ImportarVentana, GroupOrganiserAsksTheParametersFirstAndSplitsHoursByTheirDays) {
  using prueba::C;
  using prueba::N;
  std::vector<plat::dbase::TFieldDef> campos = {C("TNCG", 10), C("TNC", 4)};
  for (int i = 1; i <= 20; ++i)
    for (const char* n : {"ASIG", "CON", "DIV"}) campos.push_back(C((n + std::to_string(i)).c_str(), 10));
  prueba::CrearTablaCon(k_, "TIPGRUP.DBF", campos,
                        {{{"TNCG", "ESO1A"}, {"TNC", "E1"}, {"ASIG1", "MAT"}, {"ASIG2", "LEN"}}});
  prueba::CrearTablaCon(k_, "CONEX.DBF", {C("TNCCON", 12), N("NCON")}, {});
  prueba::CrearTablaCon(k_, "ASIGCURT.DBF", {C("NIVEL", 5), C("CURSO", 3), C("ASIG", 10), N("HORAS")},
                        {{{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "MAT"}, {"HORAS", "4"}},
                         {{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "LEN"}, {"HORAS", "4"}}});
  static int lineasAlPreguntar = -1;
  CuandoHaya([] { return FormAsistenteImportarDatos && FormAsistenteImportarDatos->isVisible(); },
             [] {
               FormAsistenteImportarDatos->findChild<QRadioButton*>(QStringLiteral("Item2"))->click();
               FormAsistenteImportarDatos->BSiguiente->click();
             });
  // The user asks for three days: four hours no longer fit one a day.
  CuandoHaya([] { return FormParaGen && FormParaGen->isVisible(); }, [] {
    lineasAlPreguntar = static_cast<int>(prueba::Filas(DirPrograma / "asig.dbf").size());
    FormParaGen->EdDias->setValue(3);
    FormParaGen->BOK->click();
  });
  v_->Item("MImportarDatos0")->trigger();
  EXPECT_EQ(lineasAlPreguntar, 0);  // asked before the lines were made
  ASSERT_EQ(NumLineas, 2);
  EXPECT_STREQ(LineasAsig[0].Grup, "1A");
  EXPECT_STREQ(LineasAsig[0].Sesi, "22");
  EXPECT_STREQ(LineasAsig[1].Asig, "LEN");
}

// Tables of Import whose marks were written for a week of six days, read
// from the data menu while a solved timetable is open: the timetable on
// screen is gone before the parameters are asked, so the user types the
// week of the tables there, and the marks land on their own hours.
TEST_F(ImportarVentana, TheWeekOfTheOlderTablesIsTypedInTheParametersWhileATimetableIsOpen) {
  const fs::path archivo = CopiarEjemploResuelto(prog_.ruta());
  ASSERT_EQ(AbrirHorario(*v_, archivo.string(), false), 1);
  ASSERT_EQ(SolucionCargada, 1);
  ASSERT_EQ(NumDias, 5);
  ASSERT_EQ(NumHoras, 6);
  const fs::path import = prog_ / "Import";
  fs::create_directories(import);
  for (const auto& e : fs::directory_iterator(import)) fs::remove(e.path());
  // Six days of six hours, two half hours each: the sixth day is prohibited.
  static const std::string marcas = std::string(60, '.') + std::string(12, 'x');
  using prueba::C;
  using prueba::N;
  prueba::CrearTablaCon(import, "PROF.DBF",
                        {C("ABREV", 10), C("NOMBRE", 80), C("DEPART", 40), C("PREF", 80), C("CUAD1", 200),
                         C("CUAD2", 200), N("MAXHDIA"), N("MINHDIA")},
                        {{{"ABREV", "P1"}, {"NOMBRE", "Ana"}, {"CUAD1", marcas}}});
  static bool diasEditables = false;
  CuandoHaya([] { return FormAsistenteImportarDatos && FormAsistenteImportarDatos->isVisible(); }, [] {
    FormAsistenteImportarDatos->findChild<QRadioButton*>(QStringLiteral("Item1"))->click();
    FormAsistenteImportarDatos->BSiguiente->click();
  });
  CuandoHaya([] { return FormParaGen && FormParaGen->isVisible(); }, [] {
    QSpinBox* dias = FormParaGen->EdDias;
    diasEditables = dias->isEnabled();
    dias->setFocus();
    dias->selectAll();
    QTest::keyClicks(dias, "6");
    QTest::mouseClick(FormParaGen->BOK, Qt::LeftButton);
  });
  DatosModificados = 0;
  ui_.mensajes.clear();
  v_->Item("MImportarDatos")->trigger();
  EXPECT_TRUE(diasEditables);
  for (const auto& m : ui_.mensajes) EXPECT_EQ(m.texto.find("medias horas"), std::string::npos) << m.texto;
  ASSERT_EQ(fs::path(ArchivoDatos).filename(), "anonimo.dat");
  EXPECT_EQ(NumDias, 6);
  ASSERT_EQ(NumProfes, 1);
  EXPECT_STREQ(Profes[0].Abrev, "P1");
  EXPECT_EQ(prueba::MarcasDe(Profes[0].Marcas), marcas);
  DatosModificados = 0;
}

// What makes an import stop, and the timetable on screen stays.
struct CasoParada {
  const char* nombre;
  std::function<void(ImportarVentana&)> preparar;
  int item;
  int respuestaGuardar;  // 0: no question expected
  bool asistente;        // the wizard came up
  const char* mensaje;   // what the user is told; empty: nothing
};

TEST_F(ImportarVentana, ACancelARefusedTableOrAFailedConverterKeepsTheTimetable) {
  ASSERT_NO_FATAL_FAILURE(AbrirEjemplo());
  const std::string archivo = ArchivoDatos;
  const int lineas = NumLineas;
  const TMarcoDatosBase* marco = MarcoDatos;
  const CasoParada casos[] = {
      {"cancelled wizard", [](ImportarVentana&) {}, -1, 0, true, ""},
      {"converter without a value",
       [](ImportarVentana& t) {
         qputenv("MORBELAN_FALSO_MODO", "sinvalor");
         t.Instalar("TransTalvexDelphos.exe");
       },
       4, 0, true, "sin indicar su resultado"},
      {"teacher table without EMAIL",
       [](ImportarVentana& t) {
         prueba::CrearTablaCon(t.k_, "proft.DBF", {prueba::C("ABREV", 10), prueba::C("NOMBRE", 80),
                                                   prueba::C("DEPART", 40)},
                               {});
       },
       0, 0, true, "Falta el campo EMAIL en la tabla proft.DBF"},
      // The folder Import holds only the empty tables the program leaves there.
      {"older tables without a row", [](ImportarVentana&) {}, 1, 0, true,
       "No hay nada que importar"},
      {"exchange folder without a table",
       [](ImportarVentana& t) {
         fs::remove_all(t.k_);
         fs::create_directories(t.k_);
       },
       0, 0, true, "No hay nada que importar"},
      // Last: the wizard never comes, and the answer waiting for it stays.
      // A change of the user's since the file was opened: the flag alone asks nothing.
      {"save question cancelled",
       [](ImportarVentana&) {
         ++MaxHorasDia;
         DatosModificados = 1;
       },
       0,
       plat::IDCANCEL, false, "modificado"},
  };
  for (const CasoParada& c : casos) {
    SCOPED_TRACE(c.nombre);
    ui_.mensajes.clear();
    vistoAsistente_ = false;
    c.preparar(*this);
    if (c.respuestaGuardar) ui_.Responder(c.respuestaGuardar);
    if (c.item >= 0) {
      Responder(c.item);
    } else {
      CuandoHaya([] { return FormAsistenteImportarDatos && FormAsistenteImportarDatos->isVisible(); },
                 [] {
                   vistoAsistente_ = true;
                   FormAsistenteImportarDatos->BCerrar->click();
                 });
    }
    v_->Item("MImportarDatos")->trigger();
    EXPECT_EQ(vistoAsistente_, c.asistente);
    if (*c.mensaje) {
      ASSERT_FALSE(ui_.mensajes.empty());
      EXPECT_NE(plat::Win1252AUtf8(ui_.mensajes.back().texto).find(c.mensaje), std::string::npos)
          << ui_.mensajes.back().texto;
    } else {
      EXPECT_TRUE(ui_.mensajes.empty());
    }
    EXPECT_EQ(ArchivoDatos, archivo);
    EXPECT_EQ(NumLineas, lineas);
    EXPECT_EQ(MarcoDatos, marco);
    DatosModificados = 0;
    TomarConfiguracionSalvada();  // nor its general parameters: nothing to save
    // What a case left waiting is not for the next one.
    QApplication::processEvents();
  }
}

// Subject lines left in Import in the older layout (AULA, hand made or
// converted) and in the program's own (AULA0, as the export writes them),
// with no TIPOCON either way.
struct CasoImport {
  const char* nombre;
  const char* aula;
};

TEST_F(ImportarVentana, SubjectLinesInImportWithoutTipoconAreImportedAndTheirFileKept) {
  const fs::path import = prog_ / "Import";
  for (const CasoImport& c : {CasoImport{"older layout", "AULA"}, CasoImport{"own layout", "AULA0"}}) {
    SCOPED_TRACE(c.nombre);
    for (const char* f : {"asig.dbf", "asig.mdx"})
      if (const fs::path p = plat::BuscarArchivo(import, f); fs::exists(p)) fs::remove(p);
    using prueba::C;
    using prueba::N;
    prueba::CrearTablaCon(import, "ASIG.DBF",
                          {C("ASIG", 10), C("PROF", 10), C("GRUP", 10), C(c.aula, 10),
                           N("NHORAS"), C("SESI", 28), C("SESICON", 28), C("TIPO", 1),
                           C("NCON", 3), C("EDIFICIO", 1), C("PREF", 80)},
                          {{{"ASIG", "MAT"}, {"PROF", "P1"}, {"GRUP", "1A"}, {c.aula, "A1"},
                            {"NHORAS", "3"}, {"SESI", "111"}},
                           {{"ASIG", "LEN"}, {"PROF", "P2"}, {"GRUP", "1B"}, {c.aula, "A1"},
                            {"NHORAS", "2"}, {"SESI", "2"}}});
    const std::string antes = [&] {
      std::ifstream in(import / "ASIG.DBF", std::ios::binary);
      return std::string((std::istreambuf_iterator<char>(in)), {});
    }();
    ui_.mensajes.clear();
    Responder(1);
    v_->Item(DatosCargados ? "MImportarDatos" : "MImportarDatos0")->trigger();
    ASSERT_EQ(NumLineas, 2);
    EXPECT_STREQ(LineasAsig[0].Asig, "MAT");
    EXPECT_STREQ(LineasAsig[0].Aula[0], "A1");
    EXPECT_STREQ(LineasAsig[1].Sesi, "2");
    // The user's file was read, never written.
    std::ifstream in(import / "ASIG.DBF", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), antes);
    DatosModificados = 0;
    TomarConfiguracionSalvada();  // nor its general parameters: nothing to save
    QApplication::processEvents();
  }
}

TEST_F(ImportarVentana, ATableThatFailsDuringTheImportStopsItAndTheTimetableComesBack) {
  ASSERT_NO_FATAL_FAILURE(AbrirEjemplo());
  const std::string archivo = ArchivoDatos;
  const int lineas = NumLineas, nombres = NumNomAsig;
  const fs::path import = prog_ / "Import";
  for (const char* f : {"nomasg.dbf", "nomasg.mdx"})
    if (const fs::path p = plat::BuscarArchivo(import, f); fs::exists(p)) fs::remove(p);
  prueba::CrearTablaCon(import, "NOMASG.DBF", {prueba::C("NOMBRE", 80), prueba::C("ABREV", 10),
                                              prueba::C("ABREV8", 10)},
                        {{{"NOMBRE", "Física"}, {"ABREV", "FIS"}}});
  // While the general parameters are asked, another program cuts the table.
  CuandoHaya([] { return FormAsistenteImportarDatos && FormAsistenteImportarDatos->isVisible(); },
             [] {
               FormAsistenteImportarDatos->findChild<QRadioButton*>(QStringLiteral("Item1"))->click();
               FormAsistenteImportarDatos->BSiguiente->click();
             });
  CuandoHaya([] { return FormParaGen && FormParaGen->isVisible(); }, [import] {
    fs::resize_file(import / "NOMASG.DBF", 40);
    FormParaGen->BOK->click();
  });
  ui_.mensajes.clear();
  v_->Item("MImportarDatos")->trigger();
  bool dicho = false;
  for (const auto& m : ui_.mensajes)
    dicho |= plat::Win1252AUtf8(m.texto).find("no se ha importado nada") != std::string::npos;
  EXPECT_TRUE(dicho);
  // No half import is left open: the timetable that was there is back.
  EXPECT_EQ(ArchivoDatos, archivo);
  EXPECT_EQ(NumLineas, lineas);
  EXPECT_EQ(NumNomAsig, nombres);
  EXPECT_FALSE(v_->windowTitle().contains(QStringLiteral("anonimo")));
  QApplication::processEvents();
}

TEST_F(ImportarVentana, ASaveThatFailsStopsTheImport) {
  ASSERT_NO_FATAL_FAILURE(AbrirEjemplo());
  // The timetable's folder has gone.
  ArchivoDatos = (prog_ / "ya-no-existe" / "instituto.DAT").string();
  const std::string archivo = ArchivoDatos;
  DatosModificados = 1;
  ui_.Responder(plat::IDYES);
  static bool asistente = false;
  CuandoHaya([] { return FormAsistenteImportarDatos != nullptr; }, [] {
    asistente = true;
    FormAsistenteImportarDatos->BCerrar->click();
  });
  v_->Item("MImportarDatos")->trigger();
  EXPECT_FALSE(asistente);
  EXPECT_EQ(ArchivoDatos, archivo);
  EXPECT_GE(ui_.mensajes.size(), 2u);  // the question, then why the save failed
  QApplication::processEvents();
}

// The program's own export walked as a user walks it: the solved sample
// school exported from the Soluciones menu to "Archivos de intercambio
// Morbelan", the export folder copied to Import, and read back through
// "Importar horarios" and the item of the older exchange files. Every
// teacher, group, classroom and subject line comes back whole, their
// preference codes and permitted-hours grids with them (the classrooms'
// marks that let two classes share them among them), so the sessions are
// built without an error; the lessons come back unplaced, and the end of
// the import says so and why.
TEST_F(ImportarVentana, TheOwnExportReadBackIsTheSameSchoolAndSaysItsLessonsComeBackUnplaced) {
  const fs::path archivo = CopiarEjemploResuelto(prog_.ruta());
  ASSERT_EQ(AbrirHorario(*v_, archivo.string(), false), 1);
  const std::vector<std::string> antes = prueba::EscuelaIntercambiada();
  int32_t sesionesAntes = 0, colocadas = 0;
  for (int32_t i = 0; i <= UltimaSesion; ++i)
    if (Sesiones[i].Linea >= 0 && Sesiones[i].Linea < MaxLineas) {
      ++sesionesAntes;
      colocadas += Sesiones[i].Posicion >= 0;
    }
  ASSERT_GT(colocadas, 0);
  // Marks a classroom shares and marks that forbid hours are there to lose.
  int compartidas = 0, prohibidas = 0;
  for (int a = 0; a < NumAulas; ++a)
    compartidas += prueba::MarcasDe(Aulas[a].Marcas).find_first_of("23456789") != std::string::npos;
  for (int p = 0; p < NumProfes; ++p)
    prohibidas += prueba::MarcasDe(Profes[p].Marcas).find('x') != std::string::npos;
  ASSERT_GT(compartidas, 0);
  ASSERT_GT(prohibidas, 0);

  CuandoHaya([] { return FormAsistenteExportar && FormAsistenteExportar->isVisible(); }, [] {
    QTest::mouseClick(FormAsistenteExportar->findChild<QRadioButton*>(QStringLiteral("Item0")), Qt::LeftButton);
    QTest::mouseClick(FormAsistenteExportar->BSiguiente, Qt::LeftButton);
  });
  v_->Item("MExportar")->trigger();
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_EQ(UltimoMensaje().rfind("Proceso terminado\n", 0), 0u) << UltimoMensaje();
  // The user copies the export folder into Import.
  const fs::path import = prog_ / "Import";
  fs::create_directories(import);
  for (const auto& e : fs::directory_iterator(prog_ / "Export")) {
    for (const auto& y : fs::directory_iterator(import))
      if (plat::CompararSinMayusculas(y.path().filename().string(), e.path().filename().string()) == 0)
        fs::remove(y.path());
    fs::copy_file(e.path(), import / e.path().filename());
  }
  DatosModificados = 0;
  ui_.mensajes.clear();
  Responder(1);
  v_->Item("MImportarDatos")->trigger();
  EXPECT_TRUE(vistoAsistente_);
  EXPECT_TRUE(vistoParaGen_);
  ASSERT_EQ(fs::path(ArchivoDatos).filename(), "anonimo.dat");
  prueba::EsperarLaMismaEscuela(antes, prueba::EscuelaIntercambiada());
  // The checks pass and the sessions are built, each unplaced.
  EXPECT_EQ(HayErrores, 0);
  ASSERT_NE(ListaMarcoSoluc[0], nullptr);
  int32_t sesiones = 0, puestas = 0;
  for (int32_t i = 0; i <= UltimaSesion; ++i)
    if (Sesiones[i].Linea >= 0 && Sesiones[i].Linea < MaxLineas) {
      ++sesiones;
      puestas += Sesiones[i].Posicion >= 0;
    }
  EXPECT_EQ(sesiones, sesionesAntes);
  EXPECT_EQ(puestas, 0);
  for (const auto& m : ui_.mensajes) EXPECT_NE(m.flags & 0x70, plat::MB_ICONERROR) << m.texto;
  ASSERT_FALSE(ui_.mensajes.empty());
  // What the end says is true: the hours are there, in the solution table,
  // and this import does not read them.
  const std::string& fin = ui_.mensajes.back().texto;
  EXPECT_EQ(fin.rfind("Importación terminada: " + std::to_string(sesiones) + " sesiones, todas sin colocar.", 0), 0u)
      << fin;
  EXPECT_NE(fin.find(import.string()), std::string::npos) << fin;
  EXPECT_NE(fin.find("no lee la hora"), std::string::npos) << fin;
  EXPECT_EQ(fin.find("no la hora en que estaba"), std::string::npos) << fin;
  for (const auto& f : prueba::Filas(import / "soluc.DBF")) EXPECT_NE(f.at("DIA"), "0.0");
  // Generated, the school's checks pass and its marks hold: no lesson
  // clashes, none stands on an hour its marks forbid, the classrooms hold
  // no more classes at once than their marks allow.
  ASSERT_NO_FATAL_FAILURE(ColocarTodasSinVentana(*v_));
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  EXPECT_TRUE(SesionesEnMarcaProhibida().empty());
  EXPECT_GT(sesiones - SesionesSinColocar(), 0);
  QApplication::processEvents();
}

}  // namespace

}  // namespace prueba_asistentes
