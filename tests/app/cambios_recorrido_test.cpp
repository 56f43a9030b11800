// What the user would lose, and only that, is asked about on leaving: the
// solved sample school with its settings file, opened through the real main
// window, then printed, its cell layout changed (and changed back), its
// period times changed (and changed back) in Parámetros generales; then
// Archivos › Salir and Abrir horario, their boxes answered by keys. A
// period time answered Sí is in the settings file when the timetable is
// opened again; on a full disk the question stays. Through the cloud store
// (loopback servers): a timetable opened from it asks nothing on leaving,
// and saved back unchanged leaves no "(copia)"; a copy in the cloud folder
// whose period times the user changed is still kept aside; saved back
// changed, or after an upload cut half-way, it leaves no copy either, and
// Salvar horario then takes the program's own upload for no other writer;
// an upload cut half-way keeps the record of what the store holds.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/ServiciosPrograma.h"
#include "dataentry/Datos.h"
#include "dialogs/paragenQt.h"
#include "exchange/qt/NubeQt.h"
#include "model/K.h"
#include "platform/files/Archivos.h"
#include "platform/net/Zip.h"
#include "platform/qt/Dialogos.h"
#include "platform/qt/Informes.h"
#include "platform/qt/RejillaDB.h"
#include "platform/qt/UiQt.h"
#include "platform/text/Texto.h"
#include "printing/qt/ConfCelda.h"
#include "printing/qt/ConfImp.h"
#include "printing/qt/SelecImprimir.h"
#include "shell/Main.h"
#include "solutions/soluc.h"
#include "storage/Archivo.h"
#include "storage/ComandosArchivo.h"
#include "storage/Configuracion.h"
#include "storage/Principal.h"
#include "tests/Esperas.h"
#include "tests/Servidores.h"
#include "tests/TempDir.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_cambios_recorrido {

namespace {

namespace fs = std::filesystem;
using plat::TDBGrid;

constexpr const char* Pregunta = "ha sido modificado. ¿Salvar?";
// Where the start time of framework 0's first period lies in a settings
// file beside a timetable.
constexpr std::size_t OfsInicioPrimera = 94670 + 26;

std::string Leer(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void Escribir(const fs::path& p, const std::string& d) {
  std::ofstream f(p, std::ios::binary);
  f << d;
}

// The start of the first period as a settings file holds it.
std::string InicioEnConfig(const fs::path& cfg) {
  const std::string d = Leer(cfg);
  if (d.size() < OfsInicioPrimera + 10) return "(no file)";
  return std::string(plat::TextoCampo(d.data() + OfsInicioPrimera, 10));
}

std::string InicioEnMemoria() { return std::string(plat::TextoCampo(FranjasMarco[0][0].Inicio)); }

// "08:35" as typed in the cell: its digits.
QString Digitos(const std::string& hora) {
  QString r;
  for (char c : hora)
    if (c != ':') r += QLatin1Char(c);
  return r;
}

bool Preguntado(const std::vector<std::string>& textos) {
  for (const std::string& t : textos)
    if (t.find(Pregunta) != std::string::npos) return true;
  return false;
}

class Cambios : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacionDePrueba("test_cambios_recorrido");
    DirPrograma = prog_.ruta();
    InstalarServiciosPrograma();
    motor_ = &plat::InstalarInformesQt();
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog_.ruta(), dm_, v_));
    v_->resize(1280, 800);
    v_->show();
    ASSERT_TRUE(espera::Expuesta(v_.get()));
    // Closing the window is a step of the walk, not the end of the program.
    qApp->setQuitOnLastWindowClosed(false);
    previa_ = plat::InstalarUi(&pantalla_);
    cajas_.emplace();
    archivo_ = datos_.ruta() / "resuelto.DAT";
    cfg_ = datos_.ruta() / "resuelto.CFG";
    Copiar();
    ASSERT_EQ(AbrirHorario(*v_, archivo_.string(), false), 1);
    QApplication::processEvents();
    original_ = InicioEnMemoria();
    ASSERT_EQ(InicioEnConfig(cfg_), original_);
    otra_ = original_ == "08:35" ? "08:25" : "08:35";
  }
  void TearDown() override {
    plat::HookAbrirArchivo = nullptr;
    AlMostrarSelecImprimir = nullptr;
    AlMostrarConfCelda = nullptr;
    AlMostrarConfImp = nullptr;
    motor_->AlAbrirVista = nullptr;
    plat::InstalarUi(previa_);
    cajas_.reset();
    v_.reset();
    dm_.reset();
    ftp_.reset();
    web_.reset();
    plat::informe::InstalarMotorInformes(nullptr);
    Servicios = TServiciosMain{};
    DirPrograma.clear();
    ArchivoDatos.clear();
    DatosCargados = 0;
  }

  // The solved sample and its settings file, as shipped, into the data folder.
  void Copiar() {
    for (const auto& e : fs::directory_iterator(datos_.ruta())) fs::remove_all(e.path());
    const fs::path ejemplo = fs::path(MORBELAN_EJEMPLO).parent_path();
    fs::copy_file(ejemplo / "instituto-ejemplo-resuelto.DAT", archivo_);
    fs::copy_file(ejemplo / "instituto-ejemplo-resuelto.CFG", cfg_);
  }
  // The school as shipped, opened afresh through Abrir horario; a timetable
  // left changed by the journey before is let go with No.
  void Restaurar(bool conAjustes = true) {
    Copiar();
    if (!conAjustes) fs::remove(cfg_);
    cajas_->respuestas = {QMessageBox::No};
    Abrir(archivo_);
    cajas_->respuestas.clear();
    cajas_->textos.clear();
  }
  void Abrir(const fs::path& ruta) {
    plat::HookAbrirArchivo = [ruta](const QString&, const QString&) { return QString::fromStdString(ruta.string()); };
    Menu("MAbrirDatos");
    plat::HookAbrirArchivo = nullptr;
    ASSERT_EQ(ArchivoDatos, ruta.string());
    QApplication::setActiveWindow(v_.get());
    QApplication::processEvents();
  }
  void Menu(const char* item) {
    QAction* a = v_->Item(item);
    ASSERT_NE(a, nullptr) << item;
    ASSERT_TRUE(a->isEnabled()) << item;
    a->trigger();
    QApplication::processEvents();
  }

  // Archivos › Salir with `respuesta` ready for a question: the boxes shown,
  // and the window shown again when it closed.
  std::vector<std::string> Salir(QMessageBox::StandardButton respuesta, bool* cerrada = nullptr) {
    cajas_->textos.clear();
    cajas_->respuestas = {respuesta};
    Menu("MSalir1");
    cajas_->respuestas.clear();
    if (cerrada) *cerrada = !v_->isVisible();
    if (!v_->isVisible()) {
      v_->show();
      EXPECT_TRUE(espera::Expuesta(v_.get()));
    }
    return cajas_->textos;
  }
  // Abrir horario with `respuesta` ready for a question, the file dialog
  // then cancelled (or `ruta` chosen in it): the boxes shown.
  std::vector<std::string> AbrirOtro(QMessageBox::StandardButton respuesta, const fs::path& ruta = {}) {
    cajas_->textos.clear();
    cajas_->respuestas = {respuesta};
    plat::HookAbrirArchivo = [ruta](const QString&, const QString&) {
      return ruta.empty() ? QString() : QString::fromStdString(ruta.string());
    };
    Menu("MAbrirDatos");
    plat::HookAbrirArchivo = nullptr;
    cajas_->respuestas.clear();
    QApplication::setActiveWindow(v_.get());
    QApplication::processEvents();
    return cajas_->textos;
  }

  // Datos › Parámetros generales: the start of the first period typed as
  // `hora`, OK.
  void CambiarInicio(const std::string& hora) {
    bool visto = false;
    CuandoHaya([] { return FormParaGen && FormParaGen->isVisible(); },
               [&] {
                 visto = true;
                 const QPointer<TFormParaGen> d = FormParaGen;
                 QApplication::setActiveWindow(d);
                 TDBGrid* g = d->DBGridHorat1;
                 const QModelIndex i = g->Modelo()->index(0, g->ColumnaDeCampo("HORA"));
                 QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
                 QApplication::processEvents();
                 QWidget* foco = QApplication::focusWidget();
                 ASSERT_NE(foco, nullptr);
                 QTest::keyClicks(foco, Digitos(hora));
                 ASSERT_NE(QApplication::focusWidget(), nullptr);
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                 QApplication::processEvents();
                 EXPECT_EQ(g->Modelo()->Texto(0, "HORA"), hora);
                 if (d) QTest::mouseClick(d->BOK, Qt::LeftButton);
               },
               "the general parameters dialog");
    Menu("MParametrosGenerales");
    ASSERT_TRUE(visto);
    ASSERT_EQ(InicioEnMemoria(), hora);
  }

  // The teacher tab of the solution frame, clicked into.
  void TabProfesor() {
    auto* soluc = dynamic_cast<TMarcoSoluc*>(MarcoSoluc);
    ASSERT_NE(soluc, nullptr);
    soluc->PageControl->setCurrentWidget(soluc->TabProfe);
    QApplication::processEvents();
    QWidget* rejilla = soluc->Rejilla(HORARIO_PROF);
    QTest::mouseClick(rejilla, Qt::LeftButton, {}, QPoint(5, 5));
    rejilla->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    if (v_->PanelSBSoluc->isHidden()) emit qApp->focusChanged(v_.get(), rejilla);
    QApplication::processEvents();
  }
  // Imprimir on the teachers' timetable, the set-up dialog accepted as it
  // comes, the preview closed with Esc.
  void Imprimir() {
    ASSERT_NO_FATAL_FAILURE(TabProfesor());
    bool dialogo = false, vista = false;
    AlMostrarSelecImprimir = [&dialogo](TFormSelecImprimir& d) {
      dialogo = true;
      QTest::mouseClick(d.BOK, Qt::LeftButton);
    };
    motor_->AlAbrirVista = [&vista](plat::TQRPreview& p) {
      vista = true;
      QTest::keyClick(&p, Qt::Key_Escape);
    };
    Menu("MImprimir");
    AlMostrarSelecImprimir = nullptr;
    motor_->AlAbrirVista = nullptr;
    EXPECT_TRUE(dialogo);
    EXPECT_TRUE(vista);
  }
  // Each tab of the solution frame clicked in turn.
  void VerPestanas() {
    auto* soluc = dynamic_cast<TMarcoSoluc*>(MarcoSoluc);
    ASSERT_NE(soluc, nullptr);
    QTabBar* barra = soluc->PageControl->tabBar();
    for (int i = 0; i < barra->count(); ++i) {
      if (!barra->isTabVisible(i) || !barra->isTabEnabled(i)) continue;
      QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
      QApplication::processEvents();
      EXPECT_EQ(soluc->PageControl->currentIndex(), i);
    }
  }
  // The teachers tab of the data frame clicked, Imprimir: Enter to the
  // question about the subject list, the preview closed with Esc.
  void ImprimirLista() {
    auto* marco = dynamic_cast<TMarcoDatos*>(MarcoDatos);
    ASSERT_NE(marco, nullptr);
    QTabBar* barra = marco->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(static_cast<int>(TPestana::Profes)).center());
    QApplication::processEvents();
    bool papel = false, vista = false;
    AlMostrarConfImp = [&papel](TFormConfImp& d) {
      papel = true;
      QTest::mouseClick(d.BOK, Qt::LeftButton);
    };
    motor_->AlAbrirVista = [&vista](plat::TQRPreview& p) {
      vista = true;
      QTest::keyClick(&p, Qt::Key_Escape);
    };
    Menu("MImprimir");
    AlMostrarConfImp = nullptr;
    motor_->AlAbrirVista = nullptr;
    EXPECT_TRUE(papel);
    EXPECT_TRUE(vista);
  }
  // Conf. celda on the teachers' timetable: model `modelo` (from 0) chosen,
  // OK; from the tool bar (which writes the settings file at once), or
  // with Ctrl+D in the timetable itself (which does not).
  void ModeloCelda(int modelo, bool conTeclas = false) {
    ASSERT_NO_FATAL_FAILURE(TabProfesor());
    bool visto = false;
    AlMostrarConfCelda = [&visto, modelo](TFormConfCelda& d) {
      visto = true;
      QRadioButton* rb = d.RBModelos[static_cast<std::size_t>(modelo)];
      QTest::mouseClick(rb, Qt::LeftButton, {}, QPoint(6, rb->height() / 2));
      EXPECT_TRUE(rb->isChecked());
      QTest::mouseClick(d.BOK, Qt::LeftButton);
    };
    if (conTeclas) {
      QApplication::setActiveWindow(v_.get());
      QWidget* rejilla = dynamic_cast<TMarcoSoluc*>(MarcoSoluc)->Rejilla(HORARIO_PROF);
      rejilla->setFocus(Qt::MouseFocusReason);
      QApplication::processEvents();
      ASSERT_EQ(QApplication::focusWidget(), rejilla);
      QTest::keyClick(rejilla, Qt::Key_D, Qt::ControlModifier);
    } else {
      QToolButton* conf = v_->Boton("SpeedButtonConfCelda");
      ASSERT_TRUE(conf && conf->isEnabled());
      QTest::mouseClick(conf, Qt::LeftButton);
    }
    QApplication::processEvents();
    AlMostrarConfCelda = nullptr;
    EXPECT_TRUE(visto);
    EXPECT_EQ(ModeloElegido[HORARIO_PROF - 1], modelo);
  }

  // The maker's servers and the registry file that names them.
  void Servidores() {
    web_ = std::make_unique<servidores::TServidor>("http", tmp_ / "srv-web", "servicio_user1", "servicio_clave",
                                                   std::vector<std::string>{"--ftp", (tmp_ / "srv-ftp").string()});
    ASSERT_TRUE(web_->Listo());
    ASSERT_NO_FATAL_FAILURE(Ftp());
  }
  // The FTP server started again on the same store (`opciones` as
  // servidores.py takes them), and the registry file naming it.
  void Ftp(std::vector<std::string> opciones = {}) {
    ftp_.reset();
    ftp_ = std::make_unique<servidores::TServidor>("ftp", tmp_ / "srv-ftp", "ftp_user01", "clave_ftp_0001",
                                                   std::move(opciones));
    ASSERT_TRUE(ftp_->Listo());
    std::string r = "[HKEY_CURRENT_USER\\SOFTWARE\\Qurex19]\nIdCentro=41000\nIdCentroVG=41\n";
    r += "[Web]\nUrl=" + web_->Url("http") + "\nUsuario=servicio_user1\nClave=servicio_clave\n";
    r += "[FtpNube]\nUrl=" + ftp_->Url("ftp") + "\nUsuario=ftp_user01\nClave=clave_ftp_0001\n";
    Escribir(prog_.ruta() / "registro.ini", r);
  }
  // How an upload is stopped half-way: Cancelar in the dialog, or the FTP
  // server gone.
  enum class Corte { Cancelar, Caida };
  // Salvar horario en la nube through a server that takes 2,000 bytes a
  // second, stopped half-way; Sí to replacing what the store holds. The
  // boxes shown. The server is started again at full speed.
  std::vector<std::string> SubidaCortada(Corte corte) {
    cajas_->textos.clear();
    cajas_->respuestas = {QMessageBox::Yes};
    [&] { ASSERT_NO_FATAL_FAILURE(Ftp({"--lento", "2000"})); }();
    bool cortada = false;
    const TCuandoHaya ventana(
        [] { return FormNube && FormNube->isVisible() && FormNube->Listo(); },
        [&] {
          CuandoHaya([] { return FormNube && FormNube->Ocupado(); },
                     [&] {
                       QTest::qWait(1500);  // part of the archive is on the server
                       cortada = true;
                       if (corte == Corte::Cancelar)
                         QTest::mouseClick(FormNube->BCancel, Qt::LeftButton);
                       else
                         ftp_.reset();
                     },
                     "the upload under way");
          QTest::mouseClick(FormNube->BOK, Qt::LeftButton);
          // A failure keeps the dialog; the user closes it.
          if (FormNube && FormNube->isVisible()) QTest::mouseClick(FormNube->BCancel, Qt::LeftButton);
        },
        "the cloud dialog");
    Menu("MSalvarhorarioenlanube");
    cajas_->respuestas.clear();
    EXPECT_TRUE(cortada);
    EXPECT_EQ(FormNube, nullptr);
    [&] { ASSERT_NO_FATAL_FAILURE(Ftp()); }();
    return cajas_->textos;
  }
  // Salvar horario en la nube under the name the dialog offers (the open
  // file's): the boxes shown.
  std::vector<std::string> SalvarEnNube() {
    cajas_->textos.clear();
    bool hecho = false;
    const TCuandoHaya ventana([] { return FormNube && FormNube->isVisible() && FormNube->Listo(); },
                              [&hecho] {
                                hecho = true;
                                EXPECT_EQ(FormNube->EdNombre->text(), QStringLiteral("resuelto"));
                                QTest::mouseClick(FormNube->BOK, Qt::LeftButton);
                              },
                              "the cloud dialog");
    Menu("MSalvarhorarioenlanube");
    EXPECT_TRUE(hecho);
    EXPECT_EQ(FormNube, nullptr);
    return cajas_->textos;
  }
  // Abrir horario desde la nube: its only file picked, OK, Sí to taking it
  // out of the store; `respuestas` for the boxes on the way.
  std::vector<std::string> AbrirDeNube(std::deque<QMessageBox::StandardButton> respuestas = {QMessageBox::Yes}) {
    cajas_->textos.clear();
    cajas_->respuestas = std::move(respuestas);
    bool hecho = false;
    const TCuandoHaya ventana(
        [] { return FormNube && FormNube->isVisible() && FormNube->Listo(); },
        [&hecho] {
          hecho = true;
          ASSERT_NE(FormNube->SG->item(0, 1), nullptr);
          const QRect celda = FormNube->SG->visualItemRect(FormNube->SG->item(0, 1));
          QTest::mouseClick(FormNube->SG->viewport(), Qt::LeftButton, {}, celda.center());
          EXPECT_EQ(FormNube->EdNombre->text(), QStringLiteral("resuelto"));
          QTest::mouseClick(FormNube->BOK, Qt::LeftButton);
        },
        "the cloud dialog");
    Menu("MAbrirhorariodesdelanube");
    cajas_->respuestas.clear();
    EXPECT_TRUE(hecho);
    QApplication::setActiveWindow(v_.get());
    QApplication::processEvents();
    return cajas_->textos;
  }

  TempDir prog_, datos_, tmp_;
  fs::path archivo_, cfg_;
  std::string original_, otra_;
  plat::UiQt pantalla_;
  plat::Ui* previa_ = nullptr;
  // Made once the application is there: its timer needs the event loop.
  std::optional<TCajas> cajas_;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
  plat::TMotorInformesQt* motor_ = nullptr;
  std::unique_ptr<servidores::TServidor> ftp_, web_;
};

}  // namespace

// Each journey from the school as shipped, then Salir and Abrir horario,
// each answered Cancelar: the question comes after the journeys that leave
// something unwritten, and only after them.
TEST_F(Cambios, LeavingAsksExactlyWhenSomethingWouldBeLost) {
  const struct {
    const char* nombre;
    std::function<void()> paso;
    bool pierde;  // something the user would lose differs from the disk
    bool conAjustes = true;  // opened with its settings file beside it
  } viajes[] = {
      {"opened, nothing done", [] {}, false},
      {"printed", [&] { Imprimir(); }, false},
      {"printed, no settings file beside it", [&] { Imprimir(); }, false, false},
      {"a list printed from the data tabs", [&] { ImprimirLista(); }, false},
      {"every timetable tab looked at", [&] { VerPestanas(); }, false},
      {"cell layout changed from the tool bar (written at once)", [&] { ModeloCelda(1); }, false},
      {"cell layout changed and changed back", [&] { ModeloCelda(1); ModeloCelda(0); }, false},
      {"cell layout changed with Ctrl+D (not written)", [&] { ModeloCelda(1, true); }, true},
      {"cell layout changed and changed back with Ctrl+D",
       [&] { ModeloCelda(1, true); ModeloCelda(0, true); }, false},
      {"period time changed", [&] { CambiarInicio(otra_); }, true},
      {"period time changed, no settings file beside it", [&] { CambiarInicio(otra_); }, true, false},
      {"period time changed and changed back", [&] { CambiarInicio(otra_); CambiarInicio(original_); }, false},
      {"period time changed, then the cell layout from the tool bar (which writes both)",
       [&] { CambiarInicio(otra_); ModeloCelda(1); }, false},
  };
  int sinCambio = 0, perdidos = 0, intentos = 0;
  for (const auto& v : viajes) {
    SCOPED_TRACE(v.nombre);
    ASSERT_NO_FATAL_FAILURE(Restaurar(v.conAjustes));
    ASSERT_NO_FATAL_FAILURE(v.paso());
    const std::string enDisco = Leer(cfg_);
    for (const char* puerta : {"Salir", "Abrir horario"}) {
      SCOPED_TRACE(puerta);
      ++intentos;
      const std::vector<std::string> vistas =
          std::string(puerta) == "Salir" ? Salir(QMessageBox::Cancel) : AbrirOtro(QMessageBox::Cancel);
      const bool preguntado = Preguntado(vistas);
      EXPECT_EQ(preguntado, v.pierde);
      sinCambio += preguntado && !v.pierde;
      perdidos += !preguntado && v.pierde;
      // Cancelar, or no question: nothing written, the timetable still open.
      EXPECT_EQ(ArchivoDatos, archivo_.string());
      EXPECT_EQ(Leer(cfg_), enDisco);
    }
  }
  std::cout << "[cambios] " << intentos << " tries: questions where nothing changed " << sinCambio
            << ", changes lost without a question " << perdidos << "\n";
  EXPECT_EQ(sinCambio, 0);
  EXPECT_EQ(perdidos, 0);
}

// A period time changed, then Sí to the question on Salir or on Abrir
// horario: the settings file holds it, and the timetable opened again shows
// it. No lets it go. On a full disk Sí keeps the window and the question.
TEST_F(Cambios, SiSavesThePeriodTimesAndTheyComeBackOnOpening) {
  // Salir, Sí.
  ASSERT_NO_FATAL_FAILURE(CambiarInicio(otra_));
  bool cerrada = false;
  EXPECT_TRUE(Preguntado(Salir(QMessageBox::Yes, &cerrada)));
  EXPECT_TRUE(cerrada);
  EXPECT_EQ(InicioEnConfig(cfg_), otra_);
  ASSERT_NO_FATAL_FAILURE(Abrir(archivo_));
  EXPECT_EQ(InicioEnMemoria(), otra_);
  EXPECT_FALSE(Preguntado(Salir(QMessageBox::Cancel)));

  // Abrir horario, Sí, the same file chosen: saved, then read back.
  ASSERT_NO_FATAL_FAILURE(CambiarInicio(original_));
  EXPECT_TRUE(Preguntado(AbrirOtro(QMessageBox::Yes, archivo_)));
  EXPECT_EQ(InicioEnConfig(cfg_), original_);
  EXPECT_EQ(ArchivoDatos, archivo_.string());
  EXPECT_EQ(InicioEnMemoria(), original_);

  // Nuevo horario, Cancelar: the timetable stays, changed.
  ASSERT_NO_FATAL_FAILURE(CambiarInicio(otra_));
  cajas_->textos.clear();
  cajas_->respuestas = {QMessageBox::Cancel};
  {
    // Without the question a new timetable would begin: given up at once.
    const TCuandoHaya nuevo([] { return FormParaGen && FormParaGen->isVisible(); },
                            [] { QTest::mouseClick(FormParaGen->BCancelar, Qt::LeftButton); },
                            "the general parameters of a new timetable");
    Menu("MNuevosDatos");
  }
  cajas_->respuestas.clear();
  EXPECT_TRUE(Preguntado(cajas_->textos));
  EXPECT_EQ(ArchivoDatos, archivo_.string());
  EXPECT_EQ(InicioEnMemoria(), otra_);

  // Abrir horario, No: the file as it was.
  ASSERT_NO_FATAL_FAILURE(CambiarInicio(otra_));
  EXPECT_TRUE(Preguntado(AbrirOtro(QMessageBox::No, archivo_)));
  EXPECT_EQ(InicioEnConfig(cfg_), original_);
  EXPECT_EQ(InicioEnMemoria(), original_);

  // A full disk: Sí cannot write, the window stays and says why; the
  // settings file is whole and the question comes again.
  ASSERT_NO_FATAL_FAILURE(CambiarInicio(otra_));
  const std::string antes = Leer(cfg_), datos = Leer(archivo_);
  {
    const plat::DiscoFallido lleno(datos_.ruta(), ENOSPC);
    cerrada = true;
    const std::vector<std::string> vistas = Salir(QMessageBox::Yes, &cerrada);
    EXPECT_TRUE(Preguntado(vistas));
    EXPECT_GE(vistas.size(), 2u);  // the question, then why nothing was saved
    EXPECT_FALSE(cerrada);
  }
  EXPECT_EQ(Leer(cfg_), antes);
  EXPECT_EQ(Leer(archivo_), datos);
  EXPECT_TRUE(Preguntado(Salir(QMessageBox::Cancel)));
  EXPECT_EQ(InicioEnMemoria(), otra_);
}

// Through the cloud store: a timetable saved there and opened from it asks
// nothing on leaving; saved back unchanged it leaves no "(copia)" and says
// nothing of one. A copy in the cloud folder whose period time the user
// changed and saved is kept aside when another timetable takes its name.
TEST_F(Cambios, ACloudRoundTripUnchangedMakesNoCopy) {
  ASSERT_NO_FATAL_FAILURE(Servidores());
  const fs::path nube = prog_.ruta() / "nube";
  const auto copias = [&nube] {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(nube, ec))
      n += e.path().filename().string().find("(copia") != std::string::npos;
    return n;
  };
  const auto avisoCopia = [](const std::vector<std::string>& textos) {
    for (const std::string& t : textos)
      if (t.find("No se ha sobrescrito") != std::string::npos) return true;
    return false;
  };
  int preguntasSinCambio = 0, copiasSinCambio = 0;

  EXPECT_TRUE(SalvarEnNube().empty());
  ASSERT_TRUE(fs::exists(tmp_ / "srv-ftp" / "resuelto.zip"));
  for (int vuelta = 1; vuelta <= 2; ++vuelta) {
    SCOPED_TRACE("round trip " + std::to_string(vuelta));
    const std::vector<std::string> alAbrir = AbrirDeNube();
    ASSERT_EQ(fs::path(ArchivoDatos), nube / "resuelto.dat");
    EXPECT_FALSE(fs::exists(tmp_ / "srv-ftp" / "resuelto.zip"));  // it left the store
    EXPECT_FALSE(Preguntado(alAbrir));
    preguntasSinCambio += Preguntado(alAbrir);
    const std::vector<std::string> alSalir = Salir(QMessageBox::Cancel);
    EXPECT_FALSE(Preguntado(alSalir));
    preguntasSinCambio += Preguntado(alSalir);
    const std::vector<std::string> alSalvar = SalvarEnNube();
    EXPECT_FALSE(avisoCopia(alSalvar));
    EXPECT_EQ(copias(), 0);
    copiasSinCambio += copias() > 0 || avisoCopia(alSalvar);
    EXPECT_TRUE(fs::exists(tmp_ / "srv-ftp" / "resuelto.zip"));
  }
  std::cout << "[cambios] cloud: 2 round trips unchanged, questions where nothing changed " << preguntasSinCambio
            << ", copies made " << copiasSinCambio << "\n";

  // A real change is still kept: opened from the store, its period time
  // changed and saved in the cloud folder; then the school as shipped
  // saved to the store under the same name.
  ASSERT_FALSE(AbrirDeNube().empty());
  ASSERT_NO_FATAL_FAILURE(CambiarInicio(otra_));
  Menu("MSalvarDatos");
  EXPECT_EQ(InicioEnConfig(nube / "resuelto.cfg"), otra_);
  ASSERT_NO_FATAL_FAILURE(Restaurar());
  const std::vector<std::string> alSalvar = SalvarEnNube();
  EXPECT_TRUE(avisoCopia(alSalvar));
  ASSERT_EQ(copias(), 2);  // "resuelto (copia).dat" and its .cfg
  EXPECT_EQ(InicioEnConfig(nube / "resuelto (copia).cfg"), otra_);
  EXPECT_EQ(InicioEnConfig(nube / "resuelto.cfg"), original_);
}

// Opened from the store, the timetable's file is the one in the cloud
// folder: saving it back to the store writes that file, as Salvar horario
// would. An upload cut half-way (Cancelar, or the server gone) and then one
// that works keep no "(copia)" and blame no change; opened, its period time
// changed and saved back, twice, neither; and Salvar horario afterwards
// writes the file without asking whether another program wrote it: only
// the program did. The files in the cloud folder are what the store holds.
TEST_F(Cambios, ATimetableOpenedFromTheCloudIsSavedBackWithoutACopy) {
  ASSERT_NO_FATAL_FAILURE(Servidores());
  const fs::path nube = prog_.ruta() / "nube", srv = tmp_ / "srv-ftp";
  const auto copias = [&nube] {
    std::vector<std::string> r;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(nube, ec))
      if (e.path().filename().string().find("(copia") != std::string::npos) r.push_back(e.path().filename());
    return r;
  };
  const auto avisos = [](const std::vector<std::string>& textos) {
    std::vector<std::string> r;
    for (const std::string& t : textos)
      if (t.find("No se ha sobrescrito") != std::string::npos || t.find("ha cambiado en el disco") != std::string::npos)
        r.push_back(t);
    return r;
  };
  // What the store holds under the name, unpacked: its timetable file.
  const auto enLaNube = [&] {
    const fs::path fuera = tmp_ / "fuera";
    fs::remove_all(fuera);
    fs::create_directories(fuera);
    std::string error;
    EXPECT_TRUE(plat::zip::ExtraerZip(srv / "resuelto.zip", {"resuelto.dat", "resuelto.cfg"}, fuera, &error))
        << error;
    return Leer(fuera / "resuelto.dat");
  };

  // A save under another name, which the question about another writer
  // leads to, is given up: the file dialog answers nothing.
  plat::HookSalvarArchivo = [](const QString&, const QString&) { return QString(); };
  const auto sinGancho = qScopeGuard([] { plat::HookSalvarArchivo = nullptr; });

  ASSERT_TRUE(avisos(SalvarEnNube()).empty());
  for (const Corte corte : {Corte::Cancelar, Corte::Caida}) {
    SCOPED_TRACE(corte == Corte::Cancelar ? "cancelled" : "the server gone");
    ASSERT_FALSE(AbrirDeNube().empty());
    ASSERT_EQ(fs::path(ArchivoDatos), nube / "resuelto.dat");
    ASSERT_FALSE(fs::exists(srv / "resuelto.zip"));
    const std::vector<std::string> alCortar = SubidaCortada(corte);
    EXPECT_FALSE(alCortar.empty());  // said why nothing went up
    EXPECT_FALSE(fs::exists(srv / "resuelto.zip"));
    EXPECT_TRUE(avisos(SalvarEnNube()).empty()) << ::testing::PrintToString(cajas_->textos);
    EXPECT_EQ(copias(), std::vector<std::string>{});
    ASSERT_TRUE(fs::exists(srv / "resuelto.zip"));
    EXPECT_TRUE(Leer(nube / "resuelto.dat") == enLaNube());
  }
  for (int vuelta = 1; vuelta <= 2; ++vuelta) {
    SCOPED_TRACE("opened, changed and saved back " + std::to_string(vuelta));
    ASSERT_FALSE(AbrirDeNube().empty());
    const std::string hora = vuelta == 1 ? otra_ : original_;
    ASSERT_NO_FATAL_FAILURE(CambiarInicio(hora));
    EXPECT_TRUE(avisos(SalvarEnNube()).empty()) << ::testing::PrintToString(cajas_->textos);
    EXPECT_EQ(copias(), std::vector<std::string>{});
    EXPECT_TRUE(Leer(nube / "resuelto.dat") == enLaNube());
    EXPECT_EQ(InicioEnConfig(nube / "resuelto.cfg"), hora);
    // Salvar horario: written over without a question, nothing else
    // wrote it; and leaving asks nothing, all of it being on disk.
    cajas_->textos.clear();
    Menu("MSalvarDatos");
    EXPECT_TRUE(avisos(cajas_->textos).empty()) << ::testing::PrintToString(cajas_->textos);
    EXPECT_EQ(fs::path(ArchivoDatos), nube / "resuelto.dat");
    EXPECT_EQ(InicioEnConfig(nube / "resuelto.cfg"), hora);
    EXPECT_FALSE(Preguntado(Salir(QMessageBox::Cancel)));
  }
}

// The archive in the cloud folder is the record of what the store holds.
// An upload cut half-way (Cancelar, or the server gone) leaves the store as
// it was, and so the record: the next upload of another timetable under
// that name keeps no "(copia)" of what the store held, nor blames a change
// nobody made.
TEST_F(Cambios, AnUploadCutHalfWayKeepsTheRecordOfWhatTheStoreHolds) {
  ASSERT_NO_FATAL_FAILURE(Servidores());
  const fs::path nube = prog_.ruta() / "nube", srv = tmp_ / "srv-ftp";
  for (const Corte corte : {Corte::Cancelar, Corte::Caida}) {
    SCOPED_TRACE(corte == Corte::Cancelar ? "cancelled" : "the server gone");
    ASSERT_NO_FATAL_FAILURE(Restaurar());
    // The school with another first period in the store, as "resuelto".
    ASSERT_NO_FATAL_FAILURE(CambiarInicio(otra_));
    cajas_->respuestas = {QMessageBox::Yes};
    SalvarEnNube();
    ASSERT_TRUE(fs::exists(srv / "resuelto.zip"));
    const std::string guardado = Leer(srv / "resuelto.zip");
    ASSERT_TRUE(Leer(nube / "resuelto.zip") == guardado);
    // Changed again, the upload cut half-way: the store keeps its copy,
    // the folder its record.
    ASSERT_NO_FATAL_FAILURE(CambiarInicio(original_));
    EXPECT_FALSE(SubidaCortada(corte).empty());
    EXPECT_TRUE(Leer(srv / "resuelto.zip") == guardado);
    EXPECT_TRUE(Leer(nube / "resuelto.zip") == guardado);
    // The school as shipped stored under the name, Sí to replacing.
    ASSERT_NO_FATAL_FAILURE(Restaurar());
    cajas_->respuestas = {QMessageBox::Yes};
    const std::vector<std::string> alSalvar = SalvarEnNube();
    for (const std::string& t : alSalvar) EXPECT_EQ(t.find("No se ha sobrescrito"), std::string::npos) << t;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(nube, ec))
      EXPECT_EQ(e.path().filename().string().find("(copia"), std::string::npos) << e.path();
    EXPECT_EQ(InicioEnConfig(nube / "resuelto.cfg"), original_);
    EXPECT_TRUE(Leer(nube / "resuelto.zip") == Leer(srv / "resuelto.zip"));
  }
}

}  // namespace prueba_cambios_recorrido
