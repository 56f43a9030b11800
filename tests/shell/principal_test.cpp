// The main window's decisions without a window: autosave timing, the
// questions before leaving a timetable, the caption, layout sizes, the
// font-size box, the print dispatch, translation sections and the menu
// tables.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "model/K.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "shell/Menus.h"
#include "storage/Archivo.h"
#include "storage/Configuracion.h"
#include "storage/Principal.h"
#include "tests/TempDir.h"
#include "tests/shell/VentanaFalsa.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_principal {

namespace fs = std::filesystem;

namespace {

class Principal : public ::testing::Test {
 protected:
  void SetUp() override {
    // An ASSERT that fails in SetUp makes gtest skip the test body, so no test runs on memory that
    // was not reserved. TearDown still runs.
    ASSERT_EQ(ReservarMemoria(), 1);
    InicializarSolucion(1);
    CargarTitulosMensaje();
    DirPrograma = dir_.ruta();
    ArchivoDatos.clear();
    std::memset(HistoriaArchivos, 0, sizeof HistoriaArchivos);
    std::strcpy(NombreRespaldo, "RESPALDO");
    // Minutes, while the clock tests count in seconds: the limit they work with is 600 s.
    IntervaloRespaldo = 10;
    // The loaded flag starts at 0 even though a small school is built below. A test that wants
    // AutoSalvar to write must set DatosCargados itself, or it gets SinDatos.
    DatosCargados = SolucionCargada = DatosModificados = SolucionModificada = 0;
    EscuelaPequena();
  }
  // The globals outlive the fixture object, so what a test set is put back here. Tests in this
  // program that do not use the fixture would otherwise see its paths and flags.
  void TearDown() override {
    LiberarMemoria();
    ArchivoDatos.clear();
    DatosCargados = DatosModificados = SolucionModificada = 0;
    DirPrograma.clear();
  }

  TempDir dir_;
  // Takes the answers queued with Responder and keeps each message shown in mensajes, so a test
  // can count the questions as well as answer them.
  plat::UiDePrueba ui_;
  VentanaFalsa v_;
};

// ---------------------------------------------------------------- autosave

TEST_F(Principal, AutosaveComesOnTheFirstTickPastTheInterval) {
  DatosCargados = 1;
  ArchivoDatos = (dir_ / "IES.DAT").string();
  TClock reloj;
  // The start time counts both as the last tick and as the last save: a tick at 1000 is the same
  // second, and the first copy is due from 1601.
  IniciarReloj(reloj, 1000);
  struct Caso {
    int64_t ahora;
    ResultadoAutoSalvar esperado;
  };
  // Interval 10 minutes: 600 s is not past it, 601 s is.
  const Caso casos[] = {
      {1000, ResultadoAutoSalvar::MismoSegundo}, {1300, ResultadoAutoSalvar::NoToca},
      {1300, ResultadoAutoSalvar::MismoSegundo}, {1600, ResultadoAutoSalvar::NoToca},
      {1601, ResultadoAutoSalvar::Escrita},      {1602, ResultadoAutoSalvar::NoToca},
      {2201, ResultadoAutoSalvar::NoToca},       {2202, ResultadoAutoSalvar::Escrita},
  };
  // One clock goes through all the rows, so their order matters. The second 1300 is a repeated
  // second, the copy at 1601 restarts the count, and from there 2201 is exactly 600 s and too
  // early, while 2202 is 601 s and writes.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ahora);
    EXPECT_EQ(AutoSalvar(reloj, c.ahora, false), c.esperado);
  }
  EXPECT_TRUE(fs::exists(dir_ / "RESPALDO.DAT"));
}

TEST_F(Principal, AutosaveNeedsALoadedTimetable) {
  TClock reloj;
  IniciarReloj(reloj, 0);
  EXPECT_EQ(AutoSalvar(reloj, 5000, false), ResultadoAutoSalvar::SinDatos);
  // The last save did not move: once loaded, the copy comes at once.
  DatosCargados = 1;
  // The tick is one second later than the last one, so that the answer for a repeated second
  // cannot hide the result.
  EXPECT_EQ(AutoSalvar(reloj, 5001, false), ResultadoAutoSalvar::Escrita);
}

TEST_F(Principal, WhileTheGeneratorRunsNoCopyButTheClockMovesOn) {
  DatosCargados = 1;
  TClock reloj;
  IniciarReloj(reloj, 0);
  // A copy skipped for the generator still restarts the interval at 601. That is why 1201, 600 s
  // later, does nothing and 1202 writes: the skipped copy is not made up for as soon as the
  // generator stops.
  EXPECT_EQ(AutoSalvar(reloj, 601, true), ResultadoAutoSalvar::Omitida);
  EXPECT_FALSE(fs::exists(RutaRespaldo()));
  EXPECT_EQ(AutoSalvar(reloj, 1201, false), ResultadoAutoSalvar::NoToca);
  EXPECT_EQ(AutoSalvar(reloj, 1202, false), ResultadoAutoSalvar::Escrita);
}

// A backup named "anonimo" is written without the question a user's save
// of anonimo.dat asks: an idle tick never asks.
TEST_F(Principal, AnAutosaveNamedAnonimoAsksNothing) {
  DatosCargados = 1;
  ArchivoDatos = (dir_ / "IES.DAT").string();
  std::strcpy(NombreRespaldo, "anonimo");
  // An answer is queued so that a question, if one came, would be refused and also kept in
  // mensajes. The checks below would then fail instead of passing by luck.
  ui_.Responder(plat::IDNO);
  TClock reloj;
  IniciarReloj(reloj, 0);
  EXPECT_EQ(AutoSalvar(reloj, 601, false), ResultadoAutoSalvar::Escrita);
  EXPECT_TRUE(ui_.mensajes.empty());
  EXPECT_TRUE(fs::exists(RutaRespaldo()));
  EXPECT_EQ(RutaRespaldo().filename(), "anonimo.DAT");
}

TEST_F(Principal, TheAutosaveCopyLeavesTheUsersFileAsModified) {
  // A second folder, apart from the program folder, so that the checks can tell which of the two
  // received the copy.
  TempDir datos;
  DatosCargados = 1;
  // Both flags go up before the copy, since a copy that lowered them would let the user leave
  // without being asked about unsaved work.
  DatosModificados = SolucionModificada = 1;
  ArchivoDatos = (datos / "Centro.DAT").string();
  TClock reloj;
  IniciarReloj(reloj, 0);
  ASSERT_EQ(AutoSalvar(reloj, 601, false), ResultadoAutoSalvar::Escrita);
  // Beside the current file, not in the program folder.
  EXPECT_TRUE(fs::exists(datos / "RESPALDO.DAT"));
  EXPECT_FALSE(fs::exists(dir_ / "RESPALDO.DAT"));
  EXPECT_FALSE(fs::exists(datos / "Centro.DAT"));
  EXPECT_EQ(DatosModificados, 1);
  EXPECT_EQ(SolucionModificada, 1);
  // Slot 4 holds the newest recent file, as the history test below shows. Empty here means the
  // backup was not entered as a file the user opened or saved.
  EXPECT_EQ(plat::TextoCampo(HistoriaArchivos[4]), "");
  // So leaving still asks.
  ui_.Responder(plat::IDCANCEL);
  EXPECT_FALSE(PreguntarSalvarModificado(v_));
  // The single message is the question on leaving, so the autosave before it showed nothing.
  EXPECT_EQ(ui_.mensajes.size(), 1u);
}

TEST_F(Principal, WithoutACurrentFileTheCopyGoesToTheProgramFolder) {
  EXPECT_EQ(RutaRespaldo(), dir_ / "RESPALDO.DAT");
  ArchivoDatos = "/datos/x/IES.DAT";
  // Only the path is built and compared. Nothing is written, so the folder need not exist.
  EXPECT_EQ(RutaRespaldo(), fs::path("/datos/x/RESPALDO.DAT"));
}

// The backup's name is a text of the settings (Windows-1252): the file
// takes it in the file system's UTF-8.
TEST_F(Principal, TheBackupNameIsWrittenInUtf8) {
  const std::string antes(plat::TextoCampo(NombreRespaldo));
  // The byte F1 is ñ in Windows-1252 and becomes the two bytes C3 B1 in UTF-8. The hex escape ends
  // at the "o" because that is no hex digit; a letter from a to f there would be read as part of
  // the number.
  plat::CopiarCampo(NombreRespaldo, "Copia a\xF1o");
  ArchivoDatos = "/datos/x/IES.DAT";
  EXPECT_EQ(RutaRespaldo(), fs::path("/datos/x/Copia a\xC3\xB1o.DAT"));
  plat::CopiarCampo(NombreRespaldo, antes);
}

TEST_F(Principal, AFailedCopyIsReported) {
  DatosCargados = 1;
  // The folder in this path is never created, so the copy has nowhere to go and the write fails
  // without any simulated disk fault.
  ArchivoDatos = (dir_ / "no-existe" / "IES.DAT").string();
  TClock reloj;
  IniciarReloj(reloj, 0);
  EXPECT_EQ(AutoSalvar(reloj, 601, false), ResultadoAutoSalvar::Fallida);
  EXPECT_EQ(ui_.mensajes.size(), 1u);
}

// A full or read-only disk under the backup's folder, one interval after
// another: the first failed copy is told, the next ones are not until a
// copy is written, and a failure after that is told again. While the disk
// fails the older copy stays as it was.
TEST_F(Principal, AFailingDiskIsToldOnceUntilACopyIsWritten) {
  TempDir datos;
  DatosCargados = 1;
  ArchivoDatos = (datos / "IES.DAT").string();
  // Reads the whole file in binary mode, so two readings can be compared byte for byte.
  const auto leer = [](const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  };
  const struct {
    const char* nombre;
    int err;
    const char* motivo;
  } fallos[] = {{"Full", ENOSPC, "el disco est\xE1 lleno"},
                {"ReadOnly", EROFS, "el disco es de solo lectura"}};
  const struct Paso {
    bool falla;
    ResultadoAutoSalvar resultado;
    // A running total for the round, not the messages of one step: it stays at 1 through the
    // repeated failures and the good copies, and reaches 2 at the first failure after them.
    std::size_t mensajes;
  } pasos[] = {
      {true, ResultadoAutoSalvar::Fallida, 1}, {true, ResultadoAutoSalvar::Fallida, 1},
      {true, ResultadoAutoSalvar::Fallida, 1}, {false, ResultadoAutoSalvar::Escrita, 1},
      {false, ResultadoAutoSalvar::Escrita, 1}, {true, ResultadoAutoSalvar::Fallida, 2},
      {true, ResultadoAutoSalvar::Fallida, 2},
  };
  for (const auto& f : fallos) {
    SCOPED_TRACE(f.nombre);
    ui_.mensajes.clear();
    { std::ofstream(datos / "RESPALDO.DAT", std::ios::binary) << "anterior"; }
    TClock reloj;
    // The first round ends on a failure that was already told, yet the second expects its own
    // first failure to be told. Each round therefore starts its clock anew.
    IniciarReloj(reloj, 0);
    int64_t ahora = 0;
    int paso = 0;
    for (const Paso& p : pasos) {
      SCOPED_TRACE(++paso);
      // Each step lands 601 s after the one before, just past the interval, so a copy is due every
      // time and the result depends only on the disk.
      ahora += 601;
      const std::string antes = leer(datos / "RESPALDO.DAT");
      // Held in an optional so that the fault can start after the old copy has been read and end
      // before the checks read the folder again.
      std::optional<plat::DiscoFallido> disco;
      if (p.falla) disco.emplace(datos.ruta(), f.err);
      EXPECT_EQ(AutoSalvar(reloj, ahora, false), p.resultado);
      disco.reset();
      EXPECT_EQ(ui_.mensajes.size(), p.mensajes);
      if (p.falla) {
        EXPECT_EQ(leer(datos / "RESPALDO.DAT"), antes);
      }
    }
    // The backup is the only entry left in the folder: the failed copies leave no partial or
    // temporary file behind, and IES.DAT itself is never written.
    EXPECT_EQ(std::distance(fs::directory_iterator(datos.ruta()), {}), 1);
    for (const auto& m : ui_.mensajes) {
      EXPECT_NE(m.texto.find(plat::Win1252AUtf8(f.motivo)), std::string::npos) << m.texto;
      EXPECT_NE(m.texto.find("RESPALDO.DAT"), std::string::npos) << m.texto;
    }
  }
}

// ---------------------------------------------------------------- questions

TEST_F(Principal, QuestionBeforeLeavingAModifiedTimetable) {
  struct Caso {
    int modificado;
    int solucionModificada;
    // 0 means that no answer is queued, for the row where no question is expected.
    int respuesta;
    bool sigue;
    bool pregunta;
    bool guarda;
  };
  const Caso casos[] = {
      {0, 0, 0, true, false, false},
      {1, 0, plat::IDYES, true, true, true},
      {1, 0, plat::IDNO, true, true, false},
      {1, 0, plat::IDCANCEL, false, true, false},
      // A solution generated or moved by hand is the user's work too.
      {0, 1, plat::IDCANCEL, false, true, false},
      {0, 1, plat::IDYES, true, true, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.respuesta);
    const fs::path ruta = dir_ / "Q.DAT";
    // All the rows use the same path, so the file of an earlier row must go first. Otherwise the
    // last check could not tell whether this row saved.
    fs::remove(ruta);
    ArchivoDatos = ruta.string();
    DatosCargados = 1;
    // A change of the user's data, which a save before may have written.
    if (c.modificado) ++MaxHorasDia;
    DatosModificados = c.modificado;
    SolucionModificada = c.solucionModificada;
    ui_.mensajes.clear();
    if (c.respuesta) ui_.Responder(c.respuesta);
    EXPECT_EQ(PreguntarSalvarModificado(v_), c.sigue);
    // An ASSERT, because the lines below read mensajes[0], which does not exist when no question
    // came.
    ASSERT_EQ(ui_.mensajes.size(), c.pregunta ? 1u : 0u);
    if (c.pregunta) {
      // The question names the file without folder or extension: Q for Q.DAT.
      EXPECT_EQ(ui_.mensajes[0].texto, "Archivo actual (Q) ha sido modificado. ¿Salvar?");
      EXPECT_EQ(ui_.mensajes[0].titulo, "Advertencia");
      EXPECT_EQ(ui_.mensajes[0].flags, plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
    }
    // Yes and No both let the user go on, so the return value cannot tell them apart; only the
    // file on disk shows whether the save took place.
    EXPECT_EQ(fs::exists(ruta), c.guarda);
  }
}

TEST_F(Principal, ClosingAsksWheneverAFileIsCurrentUnlessUnchangedSinceSaved) {
  EXPECT_TRUE(PuedeCerrarVentana(v_));
  EXPECT_TRUE(ui_.mensajes.empty());

  ArchivoDatos = (dir_ / "IES.DAT").string();
  DatosCargados = 1;
  DatosModificados = SolucionModificada = 0;
  // Both flags are 0 but this file has not been saved yet, so closing asks all the same. Cancel
  // keeps the window open, No closes without writing, and Yes writes the file that the later
  // checks compare against.
  ui_.Responder(plat::IDCANCEL);
  EXPECT_FALSE(PuedeCerrarVentana(v_));
  ui_.Responder(plat::IDNO);
  EXPECT_TRUE(PuedeCerrarVentana(v_));
  EXPECT_FALSE(fs::exists(dir_ / "IES.DAT"));
  ui_.Responder(plat::IDYES);
  EXPECT_TRUE(PuedeCerrarVentana(v_));
  EXPECT_TRUE(fs::exists(dir_ / "IES.DAT"));
  EXPECT_EQ(ui_.mensajes.size(), 3u);

  // Just saved and unchanged since: nothing to ask.
  EXPECT_TRUE(PuedeCerrarVentana(v_));
  EXPECT_EQ(ui_.mensajes.size(), 3u);
  // A flag raised by a check that changed nothing still matches the file
  // on disk: nothing to ask.
  DatosModificados = 1;
  EXPECT_TRUE(PuedeCerrarVentana(v_));
  EXPECT_EQ(ui_.mensajes.size(), 3u);
  // A real change of the data or of the solution, or another file current,
  // asks again.
  ++MaxHorasDia;
  ui_.Responder(plat::IDNO);
  EXPECT_TRUE(PuedeCerrarVentana(v_));
  EXPECT_EQ(ui_.mensajes.size(), 4u);
  // Puts the data back as they were saved, so that the next question can come only from the
  // solution flag.
  --MaxHorasDia;
  DatosModificados = 0;
  SolucionModificada = 1;
  ui_.Responder(plat::IDNO);
  EXPECT_TRUE(PuedeCerrarVentana(v_));
  EXPECT_EQ(ui_.mensajes.size(), 5u);
  SolucionModificada = 0;
  // Data and flags are as saved, but that save went to IES.DAT. A new current path alone is enough
  // to ask again.
  ArchivoDatos = (dir_ / "OTRO.DAT").string();
  ui_.Responder(plat::IDNO);
  EXPECT_TRUE(PuedeCerrarVentana(v_));
  EXPECT_EQ(ui_.mensajes.size(), 6u);

  // No timetable in memory, whatever the flags say: nothing to save, so
  // neither closing nor leaving asks (a Sí would write an empty timetable).
  DatosCargados = 0;
  SolucionModificada = DatosModificados = 1;
  ++MaxHorasDia;
  EXPECT_TRUE(PuedeCerrarVentana(v_));
  EXPECT_TRUE(PreguntarSalvarModificado(v_));
  EXPECT_EQ(ui_.mensajes.size(), 6u);
  EXPECT_FALSE(fs::exists(dir_ / "OTRO.DAT"));
}

TEST(Titulo, NameWithoutExtensionKeepingItsCase) {
  EXPECT_EQ(TextoTitulo("/home/ana/Horarios/Centro.DAT"), "Morbelan  /home/ana/Horarios/Centro");
  // Only the extension of the last part of the path is dropped; the dot in the folder x.y stays.
  EXPECT_EQ(TextoTitulo("/d/x.y/anonimo.dat"), "Morbelan  /d/x.y/anonimo");
  EXPECT_EQ(TextoTitulo(""), "Morbelan  ");
  // Two timetables whose names differ only in case are told apart.
  EXPECT_NE(TextoTitulo("/home/ana/Centro.dat"), TextoTitulo("/home/ana/centro.dat"));
}

// ---------------------------------------------------------------- layout and fonts

TEST(Layout, HeightsOfTheThreeButtons) {
  struct Caso {
    BotonLayout boton;
    bool errores;
    // Empty means that no height is given, which differs from 0, a real result for SoloDatos.
    std::optional<int> alto;
  };
  const Caso casos[] = {
      {BotonLayout::DatosYSolucion, false, 381}, {BotonLayout::DatosYSolucion, true, 381},
      {BotonLayout::SoloDatos, false, 0},        {BotonLayout::SoloDatos, true, 0},
      {BotonLayout::SoloSolucion, false, 682},   {BotonLayout::SoloSolucion, true, std::nullopt},
  };
  // With a height of 800 and 38 taken off, the shared layout gets half of the remaining 762, which
  // is 381.
  for (const Caso& c : casos) EXPECT_EQ(AltoLayout(c.boton, 800, 38, c.errores), c.alto);
}

TEST(Fuente, SizeBoxText) {
  // The whole text must be a number: blanks around it are accepted, but "12a" gives 0 and not 12.
  // A negative number comes through unchanged, so 0 is not the only value a caller has to expect
  // besides real sizes.
  const std::pair<const char*, int> casos[] = {{"12", 12}, {" 9 ", 9}, {"abc", 0}, {"12a", 0},
                                               {"", 0},    {"-3", -3}, {"72", 72}};
  for (const auto& [texto, valor] : casos) EXPECT_EQ(TamanoDeTexto(texto), valor) << texto;
}

// ---------------------------------------------------------------- printing

TEST(Impresion, ReportByFrameAndTab) {
  struct Caso {
    const char* nombre;
    TContextoImpresion c;
    TInforme informe;
    bool pregunta;
    bool refresca;
  };
  const auto datos = [](const char* tab, bool errores = false) {
    TContextoImpresion c;
    c.barraDatos = true;
    c.pestanaDatos = tab;
    c.erroresConFoco = errores;
    return c;
  };
  // The inner tab decides only under TabOtros, where TabLibres gives Listasd, TabInfHorProf gives
  // ListasE and an empty name gives Ninguno.
  const auto soluc = [](const char* tab, const char* otros = "") {
    TContextoImpresion c;
    c.barraSoluc = true;
    c.pestanaSoluc = tab;
    c.pestanaOtros = otros;
    return c;
  };
  // Built on a tab that has a report of its own, so the row shows that active incidences come
  // before the tab: same report, but with the preferences refreshed.
  TContextoImpresion incidencias = datos("TabAsig");
  incidencias.incidenciasActiva = true;
  const Caso casos[] = {
      {"nothing loaded", {}, TInforme::Ninguno, false, false},
      {"incidences win", incidencias, TInforme::Listas, false, true},
      {"error grid", datos("TabAsig", true), TInforme::Listas, false, true},
      {"connections", datos("TabConex"), TInforme::ConexPrint, false, false},
      {"subject names", datos("TabNomAsg"), TInforme::Listas, false, false},
      {"lines", datos("TabAsig"), TInforme::Listas, false, false},
      {"assignments", datos("TabAsigProf"), TInforme::Listas, false, false},
      {"teachers", datos("TabProfes"), TInforme::Listas, true, false},
      {"groups", datos("TabGrupos"), TInforme::Listas, true, false},
      {"classrooms", datos("TabAulas"), TInforme::Listas, true, false},
      {"preferences", datos("TabResPref"), TInforme::Listasb, false, false},
      {"pr/gr/as", datos("TabPGA"), TInforme::Listasc, false, false},
      {"departments", datos("TabDepart"), TInforme::Ninguno, false, false},
      {"comments", datos("TabComent"), TInforme::Ninguno, false, false},
      {"teacher grid", soluc("TabProfe"), TInforme::Horario, false, false},
      {"groups grid", soluc("TabGrupos"), TInforme::Horarios, false, false},
      {"unplaced", soluc("TabSinColocar"), TInforme::Listasd, false, false},
      {"placed", soluc("TabColocadas"), TInforme::Listasd, false, false},
      {"comments/fixed", soluc("TabComent", "TabFijas"), TInforme::Listasd, false, false},
      {"others/reassigned", soluc("TabOtros", "TabLibres"), TInforme::Listasd, false, false},
      {"others/teacher info", soluc("TabOtros", "TabInfHorProf"), TInforme::ListasE, false,
       false},
      {"others/classrooms", soluc("TabOtros", "TabAulasDisp"), TInforme::ListasE, false, false},
      {"others/none", soluc("TabOtros", ""), TInforme::Ninguno, false, false},
  };
  // The same tab name can lead to different reports: TabGrupos gives Listas, with the question, in
  // the data frame and Horarios, without it, in the solution frame.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const TEleccionImpresion e = ElegirImpresion(c.c);
    EXPECT_EQ(e.informe, c.informe);
    EXPECT_EQ(e.preguntarAsignaturas, c.pregunta);
    EXPECT_EQ(e.refrescarPreferencias, c.refresca);
  }
}

// ---------------------------------------------------------------- translation sections

TEST(Traduccion, SectionOfAForm) {
  const std::pair<const char*, const char*> casos[] = {
      {"MainForm", "Menu"},       {"MarcoSoluc", "Soluciones"}, {"MarcoSoluc_1", "Soluciones"},
      {"MarcoDatos", "Datos"},    {"MarcoPlanti", "Planti"},    {"FormParaGen", "ParaGen"},
      {"FormParaGen_2", "ParaGen"}, {"FormMarcoX", "X"},        {"Otro", "Otro"},
      {"", ""},
  };
  // A numbered ending goes first and then the prefix, so FormParaGen_2 becomes ParaGen. FormMarcoX
  // loses both prefixes, while MainForm and MarcoSoluc map to names that cutting would not give.
  for (const auto& [nombre, seccion] : casos) EXPECT_EQ(SeccionFormulario(nombre), seccion) << nombre;
}

TEST(Asistente, TagByTheComponentThatOpensIt) {
  EXPECT_EQ(TagDeAsistenteGenerar("MAsistenteGenerar"), 1);
  EXPECT_EQ(TagDeAsistenteGenerar("MAsistentePonerGenerar"), 2);
  EXPECT_EQ(TagDeAsistenteGenerar("MAsistenteMoverGenerar"), 3);
  EXPECT_EQ(TagDeAsistenteGenerar("MAsistenteMoverGenerar2"), 3);
  // The comparison minds the case: in lower case the name is not recognised and gets 1, the same
  // value as an empty name.
  EXPECT_EQ(TagDeAsistenteGenerar("masistentemovergenerar"), 1);
  EXPECT_EQ(TagDeAsistenteGenerar(""), 1);
}

// ---------------------------------------------------------------- menu tables

TEST(Menus, NamesAreUniqueAndEveryCommandHasAHandler) {
  for (const auto* tabla : {&ItemsMenuInicio(), &ItemsMenuDatos()}) {
    // A new set for each table, so names must be unique within a menu but may appear in both.
    std::set<std::string> nombres;
    for (std::size_t i = 0; i < tabla->size(); ++i) {
      const TItemMenu& it = (*tabla)[i];
      EXPECT_TRUE(nombres.insert(it.nombre).second) << it.nombre;
      // An item is a title when it is at level 0 or the next item is deeper. Titles only open a
      // submenu, so they need no handler, and neither do the "-" separators. The last item has no
      // next one, hence the bound check.
      const bool titulo = it.nivel == 0 || (i + 1 < tabla->size() && (*tabla)[i + 1].nivel > it.nivel);
      if (!titulo && std::strcmp(it.texto, "-") != 0) {
        EXPECT_STRNE(it.manejador, "") << it.nombre;
      }
    }
  }
  std::set<std::string> botones;
  for (const TBotonBarra& b : BotonesBarra()) {
    EXPECT_TRUE(botones.insert(b.nombre).second) << b.nombre;
    EXPECT_STRNE(b.manejador, "") << b.nombre;
  }
}

TEST(Menus, CtrlSDeletesALineAndTwoItemsStartDisabled) {
  for (const TItemMenu& it : ItemsMenuDatos()) {
    // This holds for any item that carries the shortcut; it does not demand that one exists.
    if (std::strcmp(it.atajo, "Ctrl+S") == 0) {
      EXPECT_STREQ(it.nombre, "MSuprimirLinea");
    }
    const bool inicialmenteApagado =
        std::strcmp(it.nombre, "MMarcoSoluciones") == 0 || std::strcmp(it.nombre, "MExportar") == 0;
    EXPECT_EQ(it.habilitado, !inicialmenteApagado) << it.nombre;
  }
}

TEST(Menus, ServicesAndHints) {
  const std::set<std::string> instalados = {"MarcoDatos"};
  // An empty service name means that the item depends on no service, so it is available whatever
  // is installed.
  EXPECT_TRUE(ServicioDisponible("", instalados));
  EXPECT_TRUE(ServicioDisponible("MarcoDatos", instalados));
  EXPECT_FALSE(ServicioDisponible("Generar", instalados));

  const TPartesHint a = PartesHint("Buscar|Buscar y/o reemplazar");
  EXPECT_EQ(a.tooltip, "Buscar");
  EXPECT_EQ(a.estado, "Buscar y/o reemplazar");
  const TPartesHint b = PartesHint("Cortar");
  EXPECT_EQ(b.tooltip, "Cortar");
  EXPECT_EQ(b.estado, "Cortar");
  // The text is cut at the first bar, and a closing bar does not reach the status text. Without a
  // bar, as in "Cortar", the same text serves both uses.
  const TPartesHint c = PartesHint("Quitar sesión (cortar)|Quitar(cortar)|");
  EXPECT_EQ(c.tooltip, "Quitar sesión (cortar)");
  EXPECT_EQ(c.estado, "Quitar(cortar)");
}

TEST(Menus, HistoryEntriesNewestFirst) {
  // This test does not use the fixture, so it clears the shared history itself, here and again at
  // the end.
  std::memset(HistoriaArchivos, 0, sizeof HistoriaArchivos);
  std::strcpy(HistoriaArchivos[2], "/a/viejo.dat");
  std::strcpy(HistoriaArchivos[3], "/a/medio.dat");
  std::strcpy(HistoriaArchivos[4], "/a/nuevo.dat");
  std::strcpy(HistoriaArchivos[5], "/a/quinto.dat");  // not a recent file
  // The list is read from slot 4 downwards, and the slots left at zero add no empty entries.
  const std::vector<std::string> e = EntradasHistoria();
  EXPECT_EQ(e, (std::vector<std::string>{"/a/nuevo.dat", "/a/medio.dat", "/a/viejo.dat"}));
  std::memset(HistoriaArchivos, 0, sizeof HistoriaArchivos);
}

}  // namespace

// Yes to either question saves what the data frame holds, through the hook
// the main window installs; data that could not reach the timetable are
// written all the same, and said so once; a save that does not happen (a
// value refused, or the file cannot be written) keeps the timetable where
// it is.
TEST_F(Principal, YesToTheSaveQuestionsLetsTheTimetableGoOnlyWhenItWasSaved) {
  struct Caso {
    const char* nombre;
    bool carpetaExiste;
    TDatosAlSalvar datos;
    bool sigue;
    bool escrito;
    std::size_t mensajes;  // the question, and what the save said
  };
  const Caso casos[] = {
      {"saved", true, TDatosAlSalvar::AlDia, true, true, 1},
      {"data refused", true, TDatosAlSalvar::NoSalvar, false, false, 1},
      {"data with errors", true, TDatosAlSalvar::ConErrores, true, true, 2},
      {"unwritable", false, TDatosAlSalvar::AlDia, false, false, 2},
  };
  for (bool alCerrar : {false, true})
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(c.nombre) + (alCerrar ? " closing" : " leaving"));
      const fs::path carpeta = dir_ / (c.carpetaExiste ? "." : "no-existe");
      const fs::path ruta = carpeta / "Y.DAT";
      // A file left by an earlier case would fail the check inside the hook, which expects nothing
      // on disk before the data are brought over.
      fs::remove(dir_ / "Y.DAT");
      ArchivoDatos = ruta.string();
      DatosCargados = 1;
      DatosModificados = 0;
      // The solution flag alone is enough to bring up the question, so every case reaches the save
      // and its hook.
      SolucionModificada = 1;
      int llamadas = 0;
      // The hook is global but captures this round's locals by reference, so it must not stay
      // installed after the round ends.
      DatosAlHorarioAntesDeSalvar = [&] {
        ++llamadas;
        // Nothing may be written before the data are brought over.
        EXPECT_FALSE(fs::exists(ruta));
        return c.datos;
      };
      // Removes the hook on every way out, including the early return of a failed ASSERT. Being
      // declared after the locals the hook refers to, it is destroyed before them.
      struct Quitar {
        ~Quitar() { DatosAlHorarioAntesDeSalvar = nullptr; }
      } quitar;
      ui_.mensajes.clear();
      ui_.Responder(plat::IDYES);
      EXPECT_EQ(alCerrar ? PuedeCerrarVentana(v_) : PreguntarSalvarModificado(v_), c.sigue);
      EXPECT_EQ(llamadas, 1);
      EXPECT_EQ(fs::exists(ruta), c.escrito);
      // A refused value adds no message here, so only the question is counted. An unwritable file
      // and data with errors each add one more.
      ASSERT_EQ(ui_.mensajes.size(), c.mensajes);
      if (c.datos == TDatosAlSalvar::ConErrores) {
        EXPECT_EQ(ui_.mensajes[1].texto, "Se han salvado los datos en " + ruta.string() +
                                             " tal como están, con el horario como estaba: los datos "
                                             "tienen errores (están en la lista de errores) y el "
                                             "horario no se puede poner al día con ellos. Se pondrá "
                                             "al día cuando, corregidos, lleguen al horario.");
      }
    }
  SolucionModificada = 0;
}

}  // namespace prueba_principal
