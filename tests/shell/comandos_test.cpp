// The file commands, new solution and general parameters, run against a
// fake main window.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>

#include "model/K.h"
#include "model/NumerarSinComprobaciones.h"
#include "model/Organizar.h"
#include "platform/files/Archivos.h"
#include "platform/ini/Ini.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "storage/Archivo.h"
#include "storage/ComandosArchivo.h"
#include "storage/Configuracion.h"
#include "storage/Principal.h"
#include "tests/MatarEscritura.h"
#include "tests/ProcesoTerminado.h"
#include "tests/Puesto.h"
#include "tests/TempDir.h"
#include "tests/shell/VentanaFalsa.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_shell_comandos {

namespace fs = std::filesystem;

namespace {

class Comandos : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ReservarMemoria(), 1);
    InicializarSolucion(1);
    CargarTitulosMensaje();
    PeriodosPorDefecto();
    DirPrograma = prog_.ruta();
    ArchivoDatos.clear();
    std::memset(HistoriaArchivos, 0, sizeof HistoriaArchivos);
    std::memset(DirDatos, 0, sizeof DirDatos);
    DatosCargados = SolucionCargada = DatosModificados = SolucionModificada = HayErrores = 0;
    MarcoDatosListo = 1;
    FuncionNumerar = NumerarSinComprobaciones;
  }
  void TearDown() override {
    LiberarTrabajoNumerar();
    LiberarMemoria();
    ArchivoDatos.clear();
    DatosCargados = SolucionCargada = DatosModificados = SolucionModificada = 0;
    DirPrograma.clear();
  }

  // A saved school at `nombre` in the data folder; the model keeps it.
  std::string Guardada(const char* nombre) {
    EscuelaPequena();
    ArchivoDatos = (datos_ / nombre).string();
    DatosCargados = 1;
    EXPECT_EQ(SalvarArchivoDatos(), 1);
    return ArchivoDatos;
  }

  std::string RutaIni() {
    return plat::TIniFile(prog_ / "Morbelan.ini", false).ReadString("Path", "Path", "");
  }

  static std::string Leer(const fs::path& p) {
    std::string d;
    plat::LeerArchivo(p, d);
    return d;
  }

  TempDir prog_;
  TempDir datos_;
  plat::UiDePrueba ui_;
  VentanaFalsa v_;
};

// ---------------------------------------------------------------- new

TEST_F(Comandos, NewTimetableStepsInOrder) {
  plat::TIniFile(prog_ / "Morbelan.ini").WriteString("Path", "Path", datos_.ruta().string());
  v_.hayParaGen = true;
  v_.paraGen = {3, 3, 1};  // refused twice, then accepted
  NumDias = 7;
  ReorganizacionAutomatica = 0;
  EXPECT_TRUE(FileNew(v_));
  EXPECT_EQ(v_.llamadas,
            (std::vector<std::string>{"CerrarVentanas", "ReiniciarTablas", "ParaGen", "ParaGen",
                                      "ParaGen", "AbrirMarcoDatos0", "NuevoMarcoSoluciones",
                                      "DeshabilitarDeshacer", "PonerTitulo",
                                      "PanelesNuevoHorario"}));
  EXPECT_EQ(v_.listoAlCerrar, 0);
  EXPECT_EQ(MarcoDatosListo, 1);
  EXPECT_EQ(ArchivoDatos, (datos_ / "anonimo.dat").string());
  EXPECT_EQ(plat::TextoCampo(DirDatos), datos_.ruta().string());
  EXPECT_EQ(NumDias, 5);
  EXPECT_EQ(NumHoras, 6);
  EXPECT_EQ(MaxHorasDia, 5);
  EXPECT_EQ(MinHorasDia, 2);
  EXPECT_EQ(ReorganizacionAutomatica, 1);
  EXPECT_EQ(DatosCargados, 1);
  EXPECT_EQ(SolucionCargada, 0);
  EXPECT_EQ(DatosModificados, 0);
  EXPECT_EQ(ClavesPendientes, 1);
  EXPECT_EQ(NumLineas, 0);
  EXPECT_STREQ(NombresDias[2], "MIERCOLES");
  EXPECT_EQ(VersionArchivo, 'V');
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_EQ(ui_.mensajes[0].titulo, "Información");
  EXPECT_EQ(ui_.mensajes[0].texto.rfind("Se ha habilitado espacio", 0), 0u);
  EXPECT_FALSE(fs::exists(datos_ / "anonimo.dat"));  // not written until saved
}

// An autosave due while the new timetable's parameters dialog is open
// writes nothing over the backup; it comes on the first tick after.
TEST_F(Comandos, NoAutosaveWhileANewTimetableIsHalfReset) {
  Guardada("IES.DAT");
  std::strcpy(NombreRespaldo, "RESPALDO");
  IntervaloRespaldo = 10;
  TClock reloj;
  IniciarReloj(reloj, 0);
  std::vector<ResultadoAutoSalvar> durante;
  bool escrita = false;
  int64_t ahora = 600;
  v_.alMostrarParaGen = [&] {
    durante.push_back(AutoSalvar(reloj, ++ahora, false));
    escrita = escrita || fs::exists(RutaRespaldo()) || fs::exists(datos_ / "RESPALDO.DAT");
  };
  v_.hayParaGen = true;
  v_.paraGen = {3, 1};
  FileNew(v_);
  EXPECT_EQ(durante, (std::vector<ResultadoAutoSalvar>{ResultadoAutoSalvar::Reiniciando,
                                                       ResultadoAutoSalvar::Reiniciando}));
  EXPECT_FALSE(escrita);
  EXPECT_EQ(AutoSalvar(reloj, ++ahora, false), ResultadoAutoSalvar::Escrita);
  EXPECT_TRUE(fs::exists(RutaRespaldo()));
}

TEST_F(Comandos, CancelBeforeNewChangesNothing) {
  Guardada("IES.DAT");
  ++MaxHorasDia;  // a change of the user's since the save
  DatosModificados = 1;
  ui_.Responder(plat::IDCANCEL);
  FileNew(v_);
  EXPECT_TRUE(v_.llamadas.empty());
  EXPECT_EQ(NumLineas, 2);
  EXPECT_EQ(ArchivoDatos, (datos_ / "IES.DAT").string());
}

// Cancelar in the new timetable's parameters (or the dialog closed, or a
// refusal left) gives the new timetable up: the one open before comes back
// as it was, unsaved changes, undo history and free-text records included,
// in windows opened again.
TEST_F(Comandos, ACancelledNewTimetablePutsTheOpenOneBack) {
  for (const int cancelado : {6, 2, 0}) {
    SCOPED_TRACE(cancelado);
    Guardada("IES.DAT");
    ++MaxHorasDia;  // a change of the user's since the save, not saved
    DatosModificados = 1;
    TextosLibres[5] = TextosLibres[0];
    TextosLibres[5].Posicion = 3;
    plat::CopiarCampo(TextosLibres[5].Lineas[0], "GUARDIA");
    HistoriaDeshacer->Pasos[0] = {1, 1, -1, 5, 3, -1};
    HistoriaDeshacer->SiguientePaso = 2;
    HistoriaDeshacer->Posicion = 1;
    plat::CopiarCampo(NombresDias[0], "LUNS");
    ReorganizacionAutomatica = 0;
    const std::string imagen = ImagenArchivoDatos();
    const std::string salvada = ImagenSalvada;
    const int32_t maxHoras = MaxHorasDia;
    ui_.mensajes.clear();
    ui_.Responder(plat::IDNO);  // not saved first
    v_.llamadas.clear();
    v_.hayParaGen = true;
    v_.paraGen = {3, cancelado};
    EXPECT_FALSE(FileNew(v_));
    EXPECT_EQ(v_.llamadas,
              (std::vector<std::string>{"CerrarVentanas", "ReiniciarTablas", "ParaGen", "ParaGen",
                                        "AbrirMarcoDatos0", "NuevoMarcoSoluciones", "PonerTitulo",
                                        "EnfocarMarcoDatos"}));
    ASSERT_EQ(ui_.mensajes.size(), 1u);  // the question only, no new timetable announced
    EXPECT_EQ(ArchivoDatos, (datos_ / "IES.DAT").string());
    EXPECT_EQ(ImagenArchivoDatos(), imagen);
    EXPECT_EQ(ImagenSalvada, salvada);
    EXPECT_EQ(MaxHorasDia, maxHoras);
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(NumLineas, 2);
    EXPECT_EQ(plat::TextoCampo(TextosLibres[5].Lineas[0]), "GUARDIA");
    EXPECT_EQ(TextosLibres[0].Posicion, -1);
    EXPECT_EQ(HistoriaDeshacer->Posicion, 1);
    EXPECT_EQ(HistoriaDeshacer->Pasos[0].TextoLibre, 5);
    EXPECT_TRUE(ui_.botonDeshacer);
    EXPECT_STREQ(NombresDias[0], "LUNS");
    EXPECT_EQ(ReorganizacionAutomatica, 0);
    EXPECT_EQ(VersionArchivo, 'V');
    InicializarDatos();
    InicializarSolucion(1);
  }
}

// With nothing open before, a cancelled new timetable leaves nothing open.
TEST_F(Comandos, ACancelledNewTimetableWithNothingOpenLeavesNothingOpen) {
  v_.hayParaGen = true;
  v_.paraGen = {6};
  EXPECT_FALSE(FileNew(v_));
  EXPECT_EQ(v_.llamadas, (std::vector<std::string>{"CerrarVentanas", "ReiniciarTablas", "ParaGen",
                                                   "PonerTitulo"}));
  EXPECT_EQ(DatosCargados, 0);
  EXPECT_EQ(ArchivoDatos, "");
  EXPECT_TRUE(ui_.mensajes.empty());
}

TEST_F(Comandos, WithoutTheParametersDialogTheDefaultsStand) {
  FileNew(v_);
  EXPECT_EQ(std::count(v_.llamadas.begin(), v_.llamadas.end(), "ParaGen"), 1);
  EXPECT_EQ(DatosCargados, 1);
  // No data folder recorded: the program folder.
  EXPECT_EQ(ArchivoDatos, (prog_ / "anonimo.dat").string());
}

// ---------------------------------------------------------------- open

TEST_F(Comandos, OpenLoadsAndOpensTheFrames) {
  const std::string ruta = Guardada("IES.DAT");
  InicializarDatos();
  ArchivoDatos.clear();
  DatosCargados = 0;
  v_.archivos = {ruta};
  FileOpen(v_);
  EXPECT_EQ(v_.llamadas,
            (std::vector<std::string>{"DialogoAbrir", "CerrarVentanas", "ReiniciarTablas",
                                      "AbrirMarcoDatos0", "NuevoMarcoSoluciones", "PonerTitulo",
                                      "DeshabilitarDeshacer", "EnfocarMarcoDatos"}));
  EXPECT_EQ(v_.carpetaDialogo, prog_.ruta().string());
  EXPECT_EQ(v_.descripcionDialogo, "Archivos de datos de Talvex");
  EXPECT_EQ(NumLineas, 2);
  EXPECT_EQ(DatosCargados, 1);
  EXPECT_EQ(ArchivoDatos, ruta);
  EXPECT_EQ(RutaIni(), datos_.ruta().string());
  EXPECT_EQ(plat::TextoCampo(HistoriaArchivos[4]), ruta);
}

// Opening a timetable removes nothing beside it: files named like the
// temporaries of a killed save of it, or of its settings file, that this
// copy did not note (another program's, another copy's) stay. The start
// takes away the temporaries it noted.
TEST_F(Comandos, OpeningRemovesNothingBesideTheTimetable) {
  const std::string ruta = Guardada("IES.DAT");
  ASSERT_TRUE(SalvarConfiguracion(CONFIG_DATOS, RutaConfiguracion(CONFIG_DATOS, {}, ruta)));
  const std::string pid = std::to_string(ProcesoTerminado());
  const std::vector<std::string> parecidos = {".IES.DAT.tmp" + pid + "-1", ".IES.CFG.tmp" + pid + "-2",
                                              ".OTRO.DAT.tmp" + pid + "-3", ".IES.DAT.tmp20240101"};
  for (const std::string& n : parecidos) {
    std::ofstream(datos_ / n) << "another program's";
    fs::last_write_time(datos_ / n, fs::last_write_time(datos_ / n) - std::chrono::hours(1));
  }
  EXPECT_EQ(AbrirHorario(v_, ruta, false), 1);
  for (const std::string& n : parecidos) EXPECT_EQ(Leer(datos_ / n), "another program's") << n;
}

TEST_F(Comandos, CancelledDialogLeavesTheWindowsOpen) {
  Guardada("IES.DAT");
  FileOpen(v_);
  EXPECT_EQ(v_.llamadas, (std::vector<std::string>{"DialogoAbrir"}));
  EXPECT_EQ(NumLineas, 2);
}

TEST_F(Comandos, AFileThatIsNotDatIsRefusedBeforeAnythingCloses) {
  Guardada("IES.DAT");
  fs::copy_file(datos_ / "IES.DAT", datos_ / "IES.TXT");
  v_.archivos = {(datos_ / "IES.TXT").string()};
  FileOpen(v_);
  EXPECT_FALSE(v_.Llamo("CerrarVentanas"));
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_EQ(ui_.mensajes[0].texto, "La extensión debe ser  'DAT'");
  EXPECT_EQ(ui_.mensajes[0].titulo, "Atención");
  EXPECT_EQ(ArchivoDatos, (datos_ / "IES.DAT").string());
}

// The timetable that was open, its windows and its tables survive a file
// that fails to load; the failed file never enters the list, and a save
// afterwards writes the open timetable to its own file.
TEST_F(Comandos, AFailedOpenKeepsEverythingAndSavingCannotOverwriteTheFailedFile) {
  const std::string buena = Guardada("IES.DAT");
  std::string bytes = Leer(buena);
  const fs::path mala = datos_ / "ROTO.DAT";
  plat::EscribirArchivo(mala, bytes.substr(0, bytes.size() / 2));
  const std::string antes = Leer(mala);
  ++MaxHorasDia;  // a change of the user's since the save
  DatosModificados = 1;
  ui_.Responder(plat::IDNO);  // do not save the open one
  v_.archivos = {mala.string()};
  FileOpen(v_);
  EXPECT_FALSE(v_.Llamo("CerrarVentanas"));
  EXPECT_FALSE(v_.Llamo("ReiniciarTablas"));
  EXPECT_FALSE(v_.Llamo("AbrirMarcoDatos0"));
  EXPECT_EQ(ArchivoDatos, buena);
  EXPECT_EQ(NumLineas, 2);
  EXPECT_EQ(DatosCargados, 1);
  EXPECT_EQ(DatosModificados, 1);
  EXPECT_EQ(plat::TextoCampo(HistoriaArchivos[4]), buena);
  for (const auto& h : HistoriaArchivos) EXPECT_NE(plat::TextoCampo(h), mala.string());
  ASSERT_EQ(ui_.mensajes.size(), 2u);  // the question, then the refusal
  EXPECT_EQ(ui_.mensajes[1].titulo, "Atención");

  MSalvarDatosClick(v_);
  EXPECT_EQ(Leer(mala), antes);
  EXPECT_EQ(DatosModificados, 0);
  ASSERT_EQ(LeerArchivoDatos(buena), 1);
  EXPECT_EQ(NumLineas, 2);
}

TEST_F(Comandos, RecentFileWithoutItsAmpersand) {
  const std::string ruta = Guardada("IES.DAT");
  InicializarDatos();
  MHistClick(v_, "&" + ruta);
  EXPECT_EQ(NumLineas, 2);
  EXPECT_EQ(ArchivoDatos, ruta);
  EXPECT_TRUE(v_.Llamo("NuevoMarcoSoluciones"));
  EXPECT_TRUE(v_.Llamo("EnfocarMarcoDatos"));
  EXPECT_FALSE(v_.Llamo("DeshabilitarDeshacer"));
  EXPECT_EQ(RutaIni(), "");  // the recent-file command does not write the INI
}

TEST_F(Comandos, RecentFileThatIsNotDat) {
  MHistClick(v_, "/x/y/horario.txt");
  EXPECT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_TRUE(v_.llamadas.empty());
}

// ---------------------------------------------------------------- save

TEST_F(Comandos, SavingTheAnonymousFileGoesThroughSaveAs) {
  EscuelaPequena();
  DatosCargados = 1;
  ArchivoDatos = (datos_ / "anonimo.dat").string();
  std::strcpy(DirDatos, datos_.ruta().c_str());
  DatosModificados = 1;
  v_.archivos = {(datos_ / "Horario1").string()};
  MSalvarDatosClick(v_);
  EXPECT_EQ(v_.carpetaDialogo, datos_.ruta().string());
  EXPECT_EQ(v_.descripcionDialogo, "Archivos de datos de Talvex  (anonimo.dat)");
  EXPECT_EQ(v_.archivoDialogo, (datos_ / "anonimo.dat").string());
  EXPECT_EQ(ArchivoDatos, (datos_ / "Horario1.DAT").string());
  EXPECT_TRUE(fs::exists(datos_ / "Horario1.DAT"));
  EXPECT_TRUE(fs::exists(datos_ / "Horario1.CFG"));
  EXPECT_EQ(RutaIni(), datos_.ruta().string());
  EXPECT_EQ(plat::TextoCampo(HistoriaArchivos[4]), ArchivoDatos);
  EXPECT_EQ(DatosModificados, 0);
  EXPECT_TRUE(v_.Llamo("PonerTitulo"));
}

TEST_F(Comandos, SaveAsRemovesTheOldCompanionCommentFile) {
  const std::string ruta = Guardada("IES.DAT");
  plat::EscribirArchivo(datos_ / "IES.KOM", "comentarios");
  v_.archivos = {(datos_ / "Otro.dat").string()};
  MSalvarDatosComoClick(v_);
  // A name ending in .dat in any case is written as chosen.
  EXPECT_EQ(ArchivoDatos, (datos_ / "Otro.dat").string());
  EXPECT_TRUE(fs::exists(datos_ / "Otro.dat"));
  EXPECT_FALSE(fs::exists(datos_ / "Otro.DAT"));
  EXPECT_FALSE(fs::exists(datos_ / "IES.KOM"));
  EXPECT_TRUE(fs::exists(ruta));
}

TEST_F(Comandos, AFailedSaveAsKeepsThePreviousName) {
  const std::string ruta = Guardada("IES.DAT");
  const std::string dir(plat::TextoCampo(DirDatos));
  DatosModificados = 1;
  v_.archivos = {(datos_ / "no-existe" / "Otro.DAT").string()};
  MSalvarDatosComoClick(v_);
  EXPECT_EQ(ArchivoDatos, ruta);
  EXPECT_EQ(plat::TextoCampo(DirDatos), dir);
  EXPECT_EQ(DatosModificados, 1);
  // The failure's message gave the window back while the unwritten name
  // stood: the caption is set again from the previous one.
  ASSERT_FALSE(v_.llamadas.empty());
  EXPECT_EQ(v_.llamadas.back(), "PonerTitulo");
}

// The hidden files named like temporaries in a folder.
std::vector<std::string> Temporales(const fs::path& dir) {
  std::vector<std::string> r;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string()[0] == '.') r.push_back(e.path().filename().string());
  return r;
}

// Salvar como killed once the timetable is written, while its settings
// file is: the new name never stands without its settings. (The kill is
// the system's, at a file-size limit between the two files' sizes.)
TEST_F(Comandos, ASaveAsKilledWhileItsSettingsAreWrittenLeavesNoTimetableWithoutThem) {
  const std::string ruta = Guardada("IES.DAT");
  const std::string antes = Leer(ruta);
  const std::uintmax_t dat = fs::file_size(ruta), cfg = fs::file_size(datos_ / "IES.CFG");
  ASSERT_LT(dat + 4096, cfg);
  DatosModificados = 1;
  v_.archivos = {(datos_ / "Otro.DAT").string()};
  const pid_t hijo = ::fork();
  ASSERT_GE(hijo, 0);
  if (hijo == 0) {
    rlimit limite{};
    ::getrlimit(RLIMIT_FSIZE, &limite);
    limite.rlim_cur = dat + 4096;
    ::setrlimit(RLIMIT_FSIZE, &limite);
    std::signal(SIGXFSZ, SIG_DFL);
    MSalvarDatosComoClick(v_);
    ::_exit(0);
  }
  int estado = 0;
  ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
  ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGXFSZ) << estado;
  EXPECT_EQ(fs::exists(datos_ / "Otro.DAT"), fs::exists(datos_ / "Otro.CFG"));
  EXPECT_FALSE(fs::exists(datos_ / "Otro.DAT"));
  EXPECT_EQ(Leer(ruta), antes);
}

// Salvar como killed between any two steps of its writes, to a new name and
// over another timetable with its settings: on the disk the timetable never
// stands without the settings written with it, and once the program starts
// again its name has both files new, or both as they were (a new name:
// neither), and no temporary is left.
TEST_F(Comandos, ASaveAsKilledAtAnyStepLeavesBothFilesOrNeither) {
  const std::string ruta = Guardada("IES.DAT");
  TempDir otra;
  // What a save as that ends writes: the settings name the new folder.
  const std::string dat = ImagenArchivoDatos();
  char dirDatos[sizeof DirDatos];
  std::memcpy(dirDatos, DirDatos, sizeof DirDatos);
  std::memset(DirDatos, 0, sizeof DirDatos);
  plat::CopiarCampo(DirDatos, otra.ruta().string());
  const std::string cfg = ImagenConfiguracion(CONFIG_DATOS);
  std::memcpy(DirDatos, dirDatos, sizeof DirDatos);
  const matar::Registro registro(prog_ / "Morbelan.escrituras");
  for (const bool encima : {false, true}) {
    SCOPED_TRACE(encima ? "over another timetable" : "to a new name");
    const auto preparar = [&] {
      for (const auto& e : fs::directory_iterator(otra.ruta())) fs::remove_all(e.path());
      if (encima) {
        plat::EscribirArchivo(otra / "Otro.DAT", "the old timetable");
        plat::EscribirArchivo(otra / "Otro.CFG", "its old settings");
      }
      v_.archivos = {(otra / "Otro.DAT").string()};
    };
    const auto comprobar = [&](bool terminado) {
      if (Leer(otra / "Otro.DAT") == dat) {
        EXPECT_TRUE(Leer(otra / "Otro.CFG") == cfg);
      }
      plat::RecuperarEscrituras(registro.ruta);
      const std::string d = Leer(otra / "Otro.DAT"), c = Leer(otra / "Otro.CFG");
      const bool nuevos = d == dat && c == cfg;
      const bool viejos = encima ? d == "the old timetable" && c == "its old settings"
                                 : !fs::exists(otra / "Otro.DAT") && !fs::exists(otra / "Otro.CFG");
      EXPECT_TRUE(nuevos || viejos);
      EXPECT_EQ(Temporales(otra.ruta()), std::vector<std::string>{});
      EXPECT_EQ(Leer(ruta).size(), dat.size());
      if (terminado) {
        EXPECT_TRUE(nuevos);
      }
    };
    // Both temporaries made, written, noted together and renamed; the
    // program's own settings after.
    EXPECT_GE(matar::MatarEnCadaPaso(preparar, [&] { MSalvarDatosComoClick(v_); }, comprobar), 7);
  }
}

TEST_F(Comandos, NothingIsSavedWithoutATimetable) {
  ArchivoDatos = (datos_ / "IES.DAT").string();
  MSalvarDatosClick(v_);
  MSalvarDatosComoClick(v_);
  EXPECT_FALSE(fs::exists(datos_ / "IES.DAT"));
  EXPECT_TRUE(v_.llamadas.empty());
}

TEST_F(Comandos, SaveWritesTheCurrentFile) {
  const std::string ruta = Guardada("IES.DAT");
  fs::remove(ruta);
  DatosModificados = 1;
  MSalvarDatosClick(v_);
  EXPECT_TRUE(fs::exists(ruta));
  EXPECT_TRUE(v_.llamadas.empty());
  EXPECT_EQ(DatosModificados, 0);
}

// ---------------------------------------------------------------- new solution

TEST_F(Comandos, NewSolutionQuestions) {
  struct Caso {
    int modificado;
    std::vector<int> respuestas;
    std::size_t preguntas;
    bool limpia;
  };
  const Caso casos[] = {
      {0, {plat::IDYES}, 1, true},               // only the second question
      {0, {plat::IDNO}, 1, false},
      {1, {plat::IDNO, plat::IDYES}, 2, true},   // No to saving still clears
      {1, {plat::IDYES, plat::IDNO}, 2, false},  // saved, but the solution stays
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.respuestas.size() * 10 + c.modificado);
    InicializarDatos();
    InicializarSolucion(1);
    Guardada("IES.DAT");
    SolucionModificada = c.modificado;
    UltimaSesion = 7;  // a solution that should go
    ui_.mensajes.clear();
    for (int r : c.respuestas) ui_.Responder(r);
    v_.llamadas.clear();
    NuevaSolucClick(v_);
    EXPECT_EQ(ui_.mensajes.size(), c.preguntas);
    if (!c.limpia) {
      EXPECT_TRUE(v_.llamadas.empty());
      EXPECT_EQ(UltimaSesion, 7);
      continue;
    }
    EXPECT_EQ(ui_.mensajes.back().texto, "La solución actual será eliminada. ¿Continuar?");
    EXPECT_EQ(v_.llamadas, (std::vector<std::string>{"CerrarMarcosSoluc", "PonerTitulo",
                                                     "NuevoMarcoSoluciones"}));
    EXPECT_EQ(UltimaSesion, 3);  // two lines of two sessions
    for (int32_t s = 0; s <= UltimaSesion; ++s) EXPECT_EQ(Sesiones[s].Posicion, -1);
    EXPECT_EQ(SolucionCargada, 1);
    EXPECT_EQ(SolucionModificada, 0);
    EXPECT_EQ(PreguntarComprobaciones, 1);
    LiberarTrabajoNumerar();
  }
}

TEST_F(Comandos, NewSolutionThatCannotBeOrganisedShowsTheDataFrame) {
  Guardada("IES.DAT");
  const TPuesto numerar(FuncionNumerar, [] { return 0; });
  ui_.Responder(plat::IDYES);
  NuevaSolucClick(v_);
  EXPECT_EQ(v_.llamadas, (std::vector<std::string>{"CerrarMarcosSoluc", "AbrirMarcoDatos0"}));
  EXPECT_EQ(PreguntarComprobaciones, 0);
}

// ---------------------------------------------------------------- general parameters

TEST_F(Comandos, GeneralParameters) {
  struct Caso {
    bool hay;
    std::deque<int> resultados;
    std::size_t dialogos;
    bool rehace;
    bool otraSemana = false;  // the first dialog stores a new week, then is refused
  };
  const Caso casos[] = {
      {false, {}, 1, false},      // no dialog yet: nothing happens
      {true, {2}, 1, false},      // cancelled: the frames stay
      {true, {3, 3, 2}, 3, false},  // refused input shows a fresh dialog
      {true, {3, 1}, 2, true},
      // The week changed before a refusal, then Cancel: the windows laid out
      // on the old week go all the same.
      {true, {3, 6}, 2, true, true},
  };
  for (const Caso& c : casos) {
    VentanaFalsa v;
    v.hayParaGen = c.hay;
    v.paraGen = c.resultados;
    const int32_t horas = NumHoras;
    bool primero = true;
    v.alMostrarParaGen = [&] {
      if (c.otraSemana && primero) NumHoras = horas + 1;
      primero = false;
    };
    MParametrosGeneralesClick(v);
    NumHoras = horas;
    EXPECT_EQ(static_cast<std::size_t>(std::count(v.llamadas.begin(), v.llamadas.end(), "ParaGen")),
              c.dialogos);
    EXPECT_EQ(v.Llamo("CerrarVentanas"), c.rehace);
    EXPECT_EQ(v.Llamo("ReiniciarTablas"), c.rehace);
    EXPECT_EQ(v.Llamo("NuevoMarcoSoluciones"), c.rehace);
    if (c.rehace) {
      EXPECT_EQ(v.listoAlCerrar, 0);
    }
  }
}

}  // namespace

}  // namespace prueba_shell_comandos
