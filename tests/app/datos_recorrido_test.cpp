// The data side walked as a user walks it: the real main window with its
// data frame and its docked solution frame opens the sample school, and the
// tests click, type and tab through it offscreen, checking what a user would
// see (the window answers, the lists follow the data, the settings stick).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "dataentry/Datos.h"
#include "generator/qt/generar.h"
#include "checks/Error.h"
#include "model/K.h"
#include "model/NumerarSinComprobaciones.h"
#include "platform/files/Archivos.h"
#include "platform/qt/Dialogos.h"
#include "platform/qt/NavegadorDB.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/RejillaDB.h"
#include "platform/ui/UiSinPantalla.h"
#include "platform/text/Texto.h"
#include "storage/Archivo.h"
#include "storage/ComandosArchivo.h"
#include "storage/Configuracion.h"
#include "shell/Main.h"
#include "hosting/Marcos.h"
#include "storage/Principal.h"
#include "storage/modulo.h"
#include "solutions/soluc.h"
#include "tests/SesionesApiladas.h"
#include "tests/TempDir.h"
#include "tests/Puesto.h"
#include "tests/app/VentanaReal.h"
#include "model/EscuelaEscrita.h"
#include "tests/shell/EscritorAntiguo.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_datos_recorrido {

namespace fs = std::filesystem;

namespace {

// The data frame, counting the complete checks and how deep they nest. A
// check started inside another is cut off, so that a loop shows as
// a failed count rather than as a hang.
class MarcoContado : public TMarcoDatos {
 public:
  using TMarcoDatos::TMarcoDatos;
  bool ComprobarErrores() override {
    ++veces;
    if (profundidad + anidadas >= 1) {
      ++cortadas;
      return HayErrores == 0;
    }
    ++profundidad;
    profundidadMaxima = std::max(profundidadMaxima, profundidad);
    const bool r = TMarcoDatos::ComprobarErrores();
    --profundidad;
    return r;
  }
  // Checks of other kinds running now (the regeneration's numbering).
  static inline int anidadas = 0;
  static inline int veces = 0;
  static inline int profundidad = 0;
  static inline int profundidadMaxima = 0;
  static inline int cortadas = 0;
  static void Reiniciar() { veces = profundidad = profundidadMaxima = cortadas = 0; }
};

// A row of `t` whose `campo` is `valor` (trailing blanks ignored).
bool HayFila(TTable& t, const char* campo, const std::string& valor) {
  const int c = t.FindField(campo) ? t.FindField(campo)->Index() : -1;
  for (int f = 0; c >= 0 && f < t.RecordCount(); ++f) {
    std::string v = t.TextoFila(f, c);
    while (!v.empty() && v.back() == ' ') v.pop_back();
    if (v == valor) return true;
  }
  return false;
}

class DatosRecorrido : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacionDePrueba("test_datos_recorrido");
    DirPrograma = prog_.ruta();
    Servicios = TServiciosMain{};
    Servicios.CrearMarcoDatos = [](TVentanaAnfitriona& m) -> TMarcoDatosBase* {
      return new MarcoContado(&m);
    };
    Servicios.CrearMarcoSoluc = CrearMarcoSoluc;
    Servicios.Generar = [](const char* m) { Generar(m); };
    Servicios.GeneradorAbierto = [] { return FormGenerar != nullptr; };
    MarcoContado::Reiniciar();
    numerando = 0;
    archivo_ = CopiarEjemplo(prog_.ruta());
  }
  void TearDown() override {
    v_.reset();
    dm_.reset();
    Servicios = TServiciosMain{};
    DirPrograma.clear();
    ArchivoDatos.clear();
    DatosCargados = 0;
  }

  // The program as it starts: data module, main window, hidden data frame.
  void Arrancar(int ancho = 1280) {
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog_.ruta(), dm_, v_));
    // Regeneration numbers the lines through the checks: a run started
    // inside another check is cut off and counted like the frame's.
    FuncionNumerar = [] {
      if (numerando + MarcoContado::profundidad >= 1) {
        ++MarcoContado::cortadas;
        return 0;
      }
      ++numerando;
      ++MarcoContado::anidadas;
      const int r = static_cast<int>(Numerar());
      --MarcoContado::anidadas;
      --numerando;
      return r;
    };
    v_->resize(ancho, 800);
    v_->show();
    v_->activateWindow();
    ASSERT_TRUE(espera::Expuesta(v_.get()));
  }
  // Start-up and the sample school opened.
  void AbrirEjemplo(int ancho = 1280) {
    Arrancar(ancho);
    ASSERT_EQ(AbrirHorario(*v_, archivo_.string(), false), 1);
    QApplication::processEvents();
    ASSERT_NE(Marco(), nullptr);
  }
  MarcoContado* Marco() const { return dynamic_cast<MarcoContado*>(MarcoDatos); }
  void Pestana(TPestana p) {
    Marco()->PageControl->setCurrentIndex(static_cast<int>(p));
    QApplication::processEvents();
  }
  static void Pulsar(plat::TDBNavigator* n, plat::TBotonNavegador b) {
    QToolButton* boton = n->Boton(b);
    ASSERT_TRUE(boton->isEnabled());
    QTest::mouseClick(boton, Qt::LeftButton);
    QApplication::processEvents();
  }

  static inline int numerando = 0;
  TempDir prog_;
  fs::path archivo_;
  plat::UiDePrueba ui_;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
};

// ---------------------------------------------------------------- no freeze

// "+", an abbreviation, Tab, "<" and ">|" on the teachers tab: the window
// answers and no check runs inside another.
TEST_F(DatosRecorrido, NavigatingANewTeacherNeverLoopsTheChecks) {
  AbrirEjemplo();
  Pestana(TPestana::Profes);
  MarcoContado* m = Marco();
  using B = plat::TBotonNavegador;
  Pulsar(m->wwDBNavigator1, B::nbInsert);
  QWidget* abrev = m->wwDBEditAbrevProf;
  abrev->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ZZ"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QApplication::processEvents();
  Pulsar(m->wwDBNavigator1, B::nbPrior);
  Pulsar(m->wwDBNavigator1, B::nbLast);
  EXPECT_EQ(MarcoContado::cortadas, 0);
  EXPECT_LE(MarcoContado::profundidadMaxima, 1);
  EXPECT_LE(MarcoContado::veces, 2);
  // The teacher typed was kept, and the focus stayed in the data frame.
  EXPECT_TRUE(HayFila(DataMod->TablaProf, "ABREV", "ZZ"));
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_TRUE(m->isAncestorOf(QApplication::focusWidget()));

  // A click of the user's into the solution panel still runs the checks,
  // once, and activates the solution frame.
  QWidget* destino = nullptr;
  for (QWidget* w : v_->PanelSol->findChildren<QWidget*>())
    if (w->isVisible() && (w->focusPolicy() & Qt::ClickFocus) && !w->hasFocus()) {
      destino = w;
      break;
    }
  ASSERT_NE(destino, nullptr);
  const int antes = MarcoContado::veces;
  QTest::mouseClick(destino, Qt::LeftButton, {}, QPoint(2, 2));
  QApplication::processEvents();
  EXPECT_EQ(MarcoContado::veces, antes + 1);
  EXPECT_EQ(MarcoContado::cortadas, 0);
  EXPECT_EQ(MarcoSoluc, ListaMarcoSoluc[0]);
  EXPECT_FALSE(v_->PanelSBSoluc->isHidden());
}

// "+" on the teachers tab: the new teacher has no lines, and the lower grid
// says so instead of keeping the previous teacher's.
TEST_F(DatosRecorrido, ANewTeacherShowsNoLines) {
  AbrirEjemplo();
  Pestana(TPestana::Profes);
  MarcoContado* m = Marco();
  TTable& vista = DataMod->TablaAsigEstruct;
  ASSERT_GT(vista.RecordCount(), 0) << "the first teacher of the sample has lines";
  ASSERT_GT(m->DBGridAsigProf->model()->rowCount(), 0);
  Pulsar(m->wwDBNavigator1, plat::TBotonNavegador::nbInsert);
  EXPECT_EQ(vista.RecordCount(), 0);
  EXPECT_EQ(m->DBGridAsigProf->model()->rowCount(), 0);
  // Back on the previous teacher, its lines come back.
  Pulsar(m->wwDBNavigator1, plat::TBotonNavegador::nbFirst);
  EXPECT_GT(vista.RecordCount(), 0);
}

// ---------------------------------------------------------------- the error list

// The rows of the error list as shown, one text a row.
std::vector<std::string> ListaErrores(TMarcoDatos& m) {
  std::vector<std::string> r;
  QAbstractItemModel* mo = m.gridErrores->model();
  for (int f = 0; f < mo->rowCount(); ++f) {
    const std::string t = mo->data(mo->index(f, 0)).toString().trimmed().toStdString();
    if (!t.empty()) r.push_back(t);
  }
  return r;
}

bool EsTitulo(const std::string& t) { return t.rfind("EN ", 0) == 0; }

// An unknown subject on a line: the list names it under its own title only,
// and generating is refused; the fix empties the list and allows generating
// at once.
TEST_F(DatosRecorrido, TheErrorListAndTheGenerationItemsFollowEveryCheck) {
  AbrirEjemplo();
  MarcoContado* m = Marco();
  QAction* todas = v_->Item("MPonerTodas");
  ASSERT_TRUE(todas->isEnabled());
  Pestana(TPestana::Asig);
  TTable& asig = DataMod->TablaAsig;
  asig.First();
  const std::string original = asig.FieldByName("ASIG").AsString();
  asig.Edit();
  asig.FieldByName("ASIG").SetAsString("QQQ");
  asig.Post();
  Pestana(TPestana::NomAsg);
  EXPECT_EQ(HayErrores, 1);
  std::vector<std::string> lista = ListaErrores(*m);
  ASSERT_EQ(lista.size(), 2u) << ::testing::PrintToString(lista);
  EXPECT_EQ(lista[0], "EN ASIGNATURAS");
  EXPECT_EQ(lista[1].rfind("Asignatura desconocida en línea nº ", 0), 0u) << lista[1];
  EXPECT_FALSE(todas->isEnabled());

  Pestana(TPestana::Asig);
  for (asig.First(); !asig.Eof() && asig.FieldByName("ASIG").AsString() != "QQQ";) asig.Next();
  ASSERT_FALSE(asig.Eof());
  asig.Edit();
  asig.FieldByName("ASIG").SetAsString(original);
  asig.Post();
  Pestana(TPestana::NomAsg);
  EXPECT_EQ(HayErrores, 0);
  EXPECT_TRUE(ListaErrores(*m).empty()) << ::testing::PrintToString(ListaErrores(*m));
  EXPECT_TRUE(todas->isEnabled());

  // Each tab left checks its own kind: no title without a finding under it.
  for (TPestana p : {TPestana::Profes, TPestana::Grupos, TPestana::Aulas, TPestana::NomAsg}) {
    Pestana(p);
    for (const std::string& t : ListaErrores(*m)) EXPECT_FALSE(EsTitulo(t)) << t;
  }
}

// A file opened through the file dialog and looked at tab by tab holds
// nothing to save: quitting asks nothing. A name typed is a change and is
// asked about; typed back as it was, nothing is left to ask. Users who
// learn to answer No to a question about nothing lose their real changes.
TEST_F(DatosRecorrido, QuittingAsksOnlyAboutRealChanges) {
  Arrancar();
  {
    const TPuesto dialogo(plat::HookAbrirArchivo,
                          [&](const QString&, const QString&) { return QString::fromStdString(archivo_.string()); });
    v_->Item("MAbrirDatos")->trigger();
  }
  QApplication::processEvents();
  ASSERT_EQ(ArchivoDatos, archivo_.string());
  ASSERT_NE(Marco(), nullptr);
  for (TPestana p : {TPestana::Profes, TPestana::Grupos, TPestana::Aulas, TPestana::NomAsg,
                     TPestana::Asig, TPestana::Conex, TPestana::Profes})
    Pestana(p);

  // A letter added to the teacher's name, the tab left: quitting asks, and
  // Cancel keeps the window.
  plat::TDBLookupCombo* nombre = Marco()->wwDBEditNomProf;
  const std::string antes = nombre->Texto();
  ASSERT_FALSE(antes.empty());
  const auto teclear = [&](Qt::Key tecla) {
    nombre->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClick(QApplication::focusWidget(), tecla);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    Pestana(TPestana::Grupos);
    Pestana(TPestana::Profes);
  };
  teclear(Qt::Key_X);
  ASSERT_EQ(nombre->Texto(), antes + "x");
  ui_.mensajes.clear();
  ui_.Responder(plat::IDCANCEL);
  v_->Item("MSalir1")->trigger();
  QApplication::processEvents();
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_NE(ui_.mensajes[0].texto.find("ha sido modificado"), std::string::npos);
  EXPECT_TRUE(v_->isVisible());

  // Rubbed out again: nothing is left to save.
  teclear(Qt::Key_Backspace);
  ASSERT_EQ(nombre->Texto(), antes);
  ui_.mensajes.clear();
  v_->Item("MSalir1")->trigger();
  QApplication::processEvents();
  for (const auto& m : ui_.mensajes) ADD_FAILURE() << m.texto;
  EXPECT_FALSE(v_->isVisible());
}

// A line's subject typed wrong in the lines grid, then Generar › Poner ›
// Todas: the run is refused and the error listed. The subject typed right
// again, the list no longer shows the error and the timetable is back at its
// height, with no layout button pressed.
TEST_F(DatosRecorrido, ARefusedGenerationGivesTheTimetableBackOnceTheErrorIsMended) {
  AbrirEjemplo();
  MarcoContado* m = Marco();
  const int altoSol = v_->PanelSol->height();
  ASSERT_GT(altoSol, 100);
  Pestana(TPestana::Asig);
  plat::TDBGrid* g = m->DBGridAsig;
  const int col = g->ColumnaDeCampo("ASIG");
  ASSERT_GE(col, 0);
  const std::string original = g->Modelo()->Texto(0, "ASIG");
  // Keys to the cell, as the user types them, then on to the next line.
  auto teclear = [&](const QString& texto) {
    const QModelIndex i = g->Modelo()->index(0, col);
    g->scrollTo(i);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    QApplication::processEvents();
    QWidget* f = QApplication::focusWidget();
    ASSERT_NE(f, nullptr);
    QTest::keyClicks(f, texto);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Down to the next line: the line typed is posted.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QApplication::processEvents();
  };
  ASSERT_NO_FATAL_FAILURE(teclear(QStringLiteral("QQQ")));
  QAction* todas = v_->Item("MPonerTodas");
  ASSERT_NE(todas, nullptr);
  if (todas->isEnabled()) todas->trigger();
  QApplication::processEvents();
  EXPECT_EQ(FormGenerar, nullptr);
  EXPECT_EQ(HayErrores, 1);
  std::vector<std::string> lista = ListaErrores(*m);
  ASSERT_FALSE(lista.empty());

  ASSERT_NO_FATAL_FAILURE(teclear(QString::fromStdString(plat::Win1252AUtf8(original)).trimmed()));
  ASSERT_EQ(g->Modelo()->Texto(0, "ASIG"), original);
  EXPECT_EQ(HayErrores, 0);
  lista = ListaErrores(*m);
  EXPECT_TRUE(lista.empty()) << ::testing::PrintToString(lista);
  EXPECT_EQ(v_->PanelSol->height(), altoSol);
  EXPECT_TRUE(todas->isEnabled());
}

// ---------------------------------------------------------------- panels and settings

// Closes the window answering the save question with `respuesta`, then
// frees it: what quitting the program writes.
void Cerrar(std::unique_ptr<TMainForm>& v, plat::UiDePrueba& ui, int respuesta) {
  ui.Responder(respuesta);
  v->close();
  v.reset();
}

// The solution panel opens at a usable height, and the sizes the user
// drags the panels to are there again after a restart.
TEST_F(DatosRecorrido, TheSolutionPanelIsUsableAndThePanelsKeepTheirSizesAcrossARestart) {
  // Wide enough for the side panel beside the data frame.
  AbrirEjemplo(1700);
  ASSERT_EQ(HayErrores, 0);
  EXPECT_GE(v_->PanelSol->height(), 200);
  const int total = v_->SplitHor->height();
  v_->SplitHor->setSizes({total - 300, 300});
  emit v_->SplitHor->splitterMoved(total - 300, 1);
  ASSERT_EQ(v_->PanelSol->height(), 300);
  const int ancho = v_->SplitVert->width();
  v_->SplitVert->setSizes({ancho - 200, 200});
  emit v_->SplitVert->splitterMoved(ancho - 200, 1);
  ASSERT_EQ(v_->PanelInfo->width(), 200);
  Cerrar(v_, ui_, plat::IDNO);
  dm_.reset();

  AbrirEjemplo(1700);
  EXPECT_EQ(v_->PanelSol->height(), 300);
  EXPECT_EQ(v_->PanelInfo->width(), 200);
}

// The "Sincro" box starts ticked, is stored with the timetable as it
// stands and comes back from it; the "Reorganizar automáticamente" tick
// shows what the file read says.
TEST_F(DatosRecorrido, SincroAndAutomaticReorganisingFollowTheSettingsFiles) {
  Arrancar();
  EXPECT_TRUE(v_->CBSincro->isChecked());
  ASSERT_EQ(AbrirHorario(*v_, archivo_.string(), false), 1);
  QApplication::processEvents();
  QAction* reorganizar = v_->Item("MReorganizarAutomat");
  ASSERT_NE(reorganizar, nullptr);
  ASSERT_TRUE(v_->CBSincro->isChecked());
  ASSERT_TRUE(reorganizar->isChecked());

  // Both off, then saved with the timetable.
  QTest::mouseClick(v_->CBSincro, Qt::LeftButton);
  EXPECT_FALSE(v_->CBSincro->isChecked());
  reorganizar->trigger();
  EXPECT_EQ(ReorganizacionAutomatica, 0);
  v_->Item("MSalvarDatos")->trigger();
  ASSERT_TRUE(fs::exists(prog_.ruta() / "instituto.CFG"));

  // Both on again; opening the file brings back what it stored.
  QTest::mouseClick(v_->CBSincro, Qt::LeftButton);
  reorganizar->trigger();
  ASSERT_TRUE(v_->CBSincro->isChecked());
  ASSERT_TRUE(reorganizar->isChecked());
  ui_.Responder(plat::IDNO);
  ASSERT_EQ(AbrirHorario(*v_, archivo_.string(), false), 1);
  QApplication::processEvents();
  EXPECT_FALSE(v_->CBSincro->isChecked());
  EXPECT_EQ(ReorganizacionAutomatica, 0);
  EXPECT_FALSE(reorganizar->isChecked());
}

// With "Sincro" ticked as it starts, the docked solution frame showing the
// teachers' timetable follows the teacher chosen in the data frame.
TEST_F(DatosRecorrido, TheSolutionFrameFollowsTheTeacherChosenInTheData) {
  AbrirEjemplo();
  ASSERT_TRUE(v_->CBSincro->isChecked());
  auto* soluc = dynamic_cast<TMarcoSoluc*>(MarcoSoluc);
  ASSERT_NE(soluc, nullptr);
  QWidget* pagina = soluc->PageControl->findChild<QWidget*>(QStringLiteral("TabProfe"));
  ASSERT_NE(pagina, nullptr);
  soluc->PageControl->setCurrentWidget(pagina);
  Pestana(TPestana::Profes);
  const auto actual = [&] {
    const int32_t e = soluc->EntidadActual();
    return e >= 0 ? std::string(plat::TextoCampo(Profes[e].Abrev)) : std::string();
  };
  const auto enDatos = [] {
    std::string a = DataMod->TablaProf.FieldByName("ABREV").AsString();
    while (!a.empty() && a.back() == ' ') a.pop_back();
    return a;
  };
  for (int i = 0; i < 3; ++i) {
    Pulsar(Marco()->wwDBNavigator1, plat::TBotonNavegador::nbNext);
    EXPECT_EQ(actual(), enDatos()) << i;
  }
  // Unticked, the frame stays where it is.
  QTest::mouseClick(v_->CBSincro, Qt::LeftButton);
  const std::string antes = actual();
  Pulsar(Marco()->wwDBNavigator1, plat::TBotonNavegador::nbNext);
  EXPECT_NE(enDatos(), antes);
  EXPECT_EQ(actual(), antes);
}

// ---------------------------------------------------------------- old files

// A timetable of an old version and its separate solution, opened from the
// Archivo menu: the data frame shows its teachers and the solution frame
// opens on the sessions of the solution file.
TEST_F(DatosRecorrido, AnOldTimetableAndItsSolutionOpenFromTheArchivoMenu) {
  Arrancar();
  InicializarDatos();
  InicializarSolucion(1);
  NumDias = 5;
  NumHoras = 6;
  MaxHorasDia = 5;
  MinHorasDia = 1;
  escuela::Asig("MAT");
  escuela::Asig("LEN");
  escuela::Grupo("1A");
  escuela::Prof("ANA");
  escuela::Prof("LUIS");
  escuela::Aula("A1");
  escuela::Linea("MAT", "1A", "ANA", {"A1"}, "2", "11");
  escuela::Linea("LEN", "1A", "LUIS", {"A1"}, "2", "11");
  ASSERT_TRUE(escuela::ApilarSesiones());
  escuela::ColocarEnPrimerHueco();
  const int32_t sesiones = UltimaSesion + 1;
  const int32_t primera = Sesiones[0].Posicion;
  const fs::path dat = prog_.ruta() / "VIEJO.DAT", r01 = prog_.ruta() / "VIEJO.R01";
  plat::EscribirArchivo(dat, antiguo::Archivo2G('B', '1'));
  plat::EscribirArchivo(r01, antiguo::Solucion('B'));
  InicializarDatos();
  InicializarSolucion(1);
  DatosCargados = DatosModificados = SolucionModificada = 0;  // placing marked it changed

  int dialogos = 0;
  {
    const TPuesto dialogo(plat::HookAbrirArchivo, [&](const QString&, const QString&) {
      return QString::fromStdString((++dialogos == 1 ? dat : r01).string());
    });
    v_->Item("MAbrirDatos0")->trigger();
    QApplication::processEvents();
  }
  EXPECT_EQ(dialogos, 2);
  EXPECT_TRUE(ui_.mensajes.empty()) << ui_.mensajes.front().texto;
  EXPECT_EQ(ArchivoDatos, dat.string());
  ASSERT_NE(Marco(), nullptr);
  EXPECT_TRUE(HayFila(DataMod->TablaProf, "ABREV", "ANA"));
  EXPECT_TRUE(HayFila(DataMod->TablaProf, "ABREV", "LUIS"));
  EXPECT_TRUE(HayFila(DataMod->TablaNomAsg, "ABREV", "LEN"));
  EXPECT_EQ(SolucionCargada, 1);
  EXPECT_EQ(UltimaSesion + 1, sesiones);
  EXPECT_EQ(Sesiones[0].Posicion, primera);
  EXPECT_NE(ListaMarcoSoluc[0], nullptr);
}

// ---------------------------------------------------------------- saving

// New, open and a recent file ask when the solution alone changed; save as
// onto an existing "ies.dat" writes that very file, and quitting right
// after asks nothing.
TEST_F(DatosRecorrido, OnlyChangesAreAskedAboutAndSaveAsKeepsTheChosenName) {
  AbrirEjemplo();
  int dialogosAbrir = 0;
  {
    const TPuesto dialogo(plat::HookAbrirArchivo, [&](const QString&, const QString&) {
      ++dialogosAbrir;
      return QString();
    });
    // The solution changed by hand, as a move in the solution frame leaves it:
    // each command that drops the timetable asks, and Cancel keeps it.
    ui_.mensajes.clear();
    SolucionModificada = 1;
    for (const char* item : {"MNuevosDatos", "MAbrirDatos"}) {
      SCOPED_TRACE(item);
      ui_.Responder(plat::IDCANCEL);
      v_->Item(item)->trigger();
      ASSERT_EQ(ui_.mensajes.size(), 1u);
      EXPECT_EQ(ui_.mensajes.back().texto,
                "Archivo actual (instituto) ha sido modificado. ¿Salvar?");
      EXPECT_EQ(ArchivoDatos, archivo_.string());
      ui_.mensajes.clear();
    }
    ui_.Responder(plat::IDCANCEL);
    ::MHistClick(*v_, archivo_.string());
    EXPECT_EQ(ui_.mensajes.size(), 1u);
    EXPECT_EQ(dialogosAbrir, 0);
  }

  const fs::path carpeta = prog_.ruta() / "otra";
  fs::create_directories(carpeta);
  const fs::path ies = carpeta / "ies.dat";
  { std::ofstream(ies) << "viejo"; }
  {
    const TPuesto dialogo(plat::HookSalvarArchivo,
                          [&](const QString&, const QString&) { return QString::fromStdString(ies.string()); });
    v_->Item("MSalvarDatosComo")->trigger();
  }
  EXPECT_EQ(ArchivoDatos, ies.string());
  EXPECT_GT(fs::file_size(ies), 100u);
  EXPECT_FALSE(fs::exists(carpeta / "ies.DAT"));
  EXPECT_TRUE(v_->windowTitle().contains(QStringLiteral("ies")));

  ui_.mensajes.clear();
  v_->Item("MSalir1")->trigger();
  EXPECT_TRUE(ui_.mensajes.empty());
  EXPECT_FALSE(v_->isVisible());
}

}  // namespace

}  // namespace prueba_datos_recorrido
