// What the e-mail of timetables remembers, as a user meets it in the real
// main window against a loopback SMTP server: the messages that went, or may
// have gone, from a timetable are known again when the same file is opened
// again and when the program starts again; Enviar names whoever would get a
// second copy before sending it (No the default), also after "Marcar todos";
// a mailbox that had one teacher's timetable is counted when another's
// would reach it; and a list of sends that cannot be written or read is
// said, never in the way of sending.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string_view>
#include <thread>

#include "app/ServiciosPrograma.h"
#include "dataentry/Datos.h"
#include "dialogs/paragenQt.h"
#include "exchange/qt/EnviarEmailQt.h"
#include "generator/Choques.h"
#include "generator/qt/VerCamb.h"
#include "platform/files/Archivos.h"
#include "platform/qt/Informes.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "printing/TextoCelda.h"
#include "storage/ComandosArchivo.h"
#include "tests/Esperas.h"
#include "tests/MarcasProhibidas.h"
#include "tests/Servidores.h"
#include "tests/TempDir.h"
#include "tests/app/EnviarEmail.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_correo_recorrido {

namespace {

namespace fs = std::filesystem;

// Set in a program this test program starts on the folder it names, to be
// ended while it sends.
constexpr const char* VariableHijo = "MORBELAN_CORREO_HIJO";
constexpr const char* VariablePuerto = "MORBELAN_CORREO_PUERTO";

std::string Leer(const fs::path& p) {
  std::string d;
  plat::LeerArchivo(p, d);
  return d;
}

class CorreoRecorrido : public ::testing::Test {
 protected:
  TempDir tmp;
  fs::path prog, archivo;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
  std::unique_ptr<plat::UiDePrueba> ui_;
  std::unique_ptr<servidores::TServidor> smtp_;
  int servidores_ = 0;

  void SetUp() override {
    AplicacionDePrueba("test_correo_recorrido");
    // The program a journey ends in the middle of a send works on the
    // journey's folder.
    if (const char* hijo = std::getenv(VariableHijo)) {
      prog = hijo;
      archivo = prog / "instituto.DAT";
    } else {
      prog = tmp / "programa";
      fs::create_directories(prog);
    }
    DirPrograma = prog;
    InstalarServiciosPrograma();
    InstalarAnfitrionVentanas();
    plat::InstalarInformesQt();
    if (archivo.empty()) archivo = CopiarEjemploResuelto(prog);
    ASSERT_NO_FATAL_FAILURE(Arrancar());
    ui_ = std::make_unique<plat::UiDePrueba>();
  }
  void TearDown() override {
    ui_.reset();
    v_.reset();
    dm_.reset();
    smtp_.reset();
    plat::informe::InstalarMotorInformes(nullptr);
    InstalarAnfitrionPrograma(nullptr);
    Servicios = TServiciosMain{};
    DirPrograma.clear();
    ArchivoDatos.clear();
  }

  // The main window over the program folder, the timetable file opened.
  void Arrancar() {
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog, dm_, v_));
    ASSERT_EQ(AbrirHorario(*v_, archivo.string(), false), 1);
    v_->resize(1280, 800);
    v_->show();
    QApplication::processEvents();
  }
  // The program ended and started again on the same folder.
  void Reiniciar() {
    v_.reset();
    dm_.reset();
    ASSERT_NO_FATAL_FAILURE(Arrancar());
  }
  void Reabrir() { ASSERT_EQ(AbrirHorario(*v_, archivo.string(), false), 1); }

  // A new server, with a mailbox of its own; `opciones` as servidores.py takes them.
  fs::path Servidor(std::vector<std::string> opciones = {}) {
    const fs::path buzon = tmp / ("correo" + std::to_string(++servidores_));
    smtp_ = std::make_unique<servidores::TServidor>("smtp", buzon, "centro", "secreto", std::move(opciones));
    EXPECT_TRUE(smtp_->Listo());
    return buzon;
  }

  // "Enviar emails" from its menu item; `paso` runs in the form once it
  // shows, which is closed afterwards if it stayed.
  void Formulario(const std::function<void(TFormEnviarEmail*)>& paso) {
    EXPECT_TRUE(EnElFormularioDeCorreo(*v_, paso));
    EXPECT_EQ(FormEnviarEmail, nullptr);
  }
  // The account on the server of the moment, then back to the teachers.
  void Cuenta(TFormEnviarEmail* f) {
    ::Cuenta(f, smtp_->Puerto(), QStringLiteral("secreto"));
    f->PageControl->setCurrentWidget(f->TSEmailProfes);
  }
  void Administracion(TFormEnviarEmail* f) {
    f->PageControl->setCurrentWidget(f->TSEmailAdmin);
    Escribe(f->EdDireccionEmailAdmin, QStringLiteral("jefe@educacion.es"));
  }
  // The account and the administration's address, then Enviar.
  void EnviarAdministracion(TFormEnviarEmail* f) {
    Cuenta(f);
    Administracion(f);
    QTest::mouseClick(f->BEnviarAdmin, Qt::LeftButton);
  }
  // Only the rows given marked, clicked one by one.
  static void Marcar(TFormEnviarEmail* f, std::initializer_list<int> filas) {
    QTest::mouseClick(f->BDesmarcaTodos, Qt::LeftButton);
    for (int fila : filas) Clic(f->wwDBGridProfes, fila, 1);
  }

  // The server has stored the message it held.
  static void Guardado(const fs::path& buzon, int n) {
    const fs::path eml = buzon / ((n < 10 ? "00" : "0") + std::to_string(n) + ".eml");
    ASSERT_TRUE(EsperarHasta([&eml] { return fs::exists(eml); }, "the server to store " + eml.string()));
  }

  std::string Mensaje(std::size_t i) const { return i < ui_->mensajes.size() ? ui_->mensajes[i].texto : ""; }
  std::string Ultimo() const { return ui_->mensajes.empty() ? "" : ui_->mensajes.back().texto; }
};

const std::string QuizaAdmin =
    "El último correo a jefe@educacion.es quizá llegó: el servidor no respondió. ¿Enviarlo otra vez?";

// Cancelar while the server holds the administration's message: the promise
// to ask before sending it again holds with the file opened again and with
// the program started again; the question's default sends nothing. Sí sends
// it, and after that every Enviar to that address asks again.
TEST_F(CorreoRecorrido, LaAdministracionQuizaEnviadaPreguntaTrasReabrirYReiniciar) {
  const fs::path primero = Servidor({"--lento", "3"});
  Formulario([&](TFormEnviarEmail* f) {
    const TCuandoHaya cancelar([&] { return fs::exists(primero / "001.recibido"); },
                               [f] { QTest::mouseClick(f->BCancelarAdmin, Qt::LeftButton); },
                               "the server to hold the administration's message");
    EnviarAdministracion(f);
  });
  ASSERT_EQ(ui_->mensajes.size(), 1u);
  EXPECT_EQ(Mensaje(0),
            "Se ha cancelado el envío.\n\nQuizá enviados, sin respuesta del servidor (1): jefe@educacion.es.\n"
            "Antes de enviarlo otra vez se le preguntará.");
  ASSERT_NO_FATAL_FAILURE(Guardado(primero, 1));

  for (const bool reiniciar : {false, true}) {
    SCOPED_TRACE(reiniciar ? "the program started again" : "the file opened again");
    if (reiniciar)
      ASSERT_NO_FATAL_FAILURE(Reiniciar());
    else
      ASSERT_NO_FATAL_FAILURE(Reabrir());
    const fs::path buzon = Servidor();
    ui_->mensajes.clear();
    bool sigue = false;
    Formulario([&](TFormEnviarEmail* f) {
      EnviarAdministracion(f);  // unanswered: the default
      sigue = f->isVisible();
    });
    EXPECT_TRUE(sigue);
    ASSERT_EQ(ui_->mensajes.size(), 1u);
    EXPECT_EQ(Mensaje(0), QuizaAdmin);
    EXPECT_NE(ui_->mensajes[0].flags & plat::MB_DEFBUTTON2, 0);
    EXPECT_EQ(ui_->mensajes[0].respuesta, plat::IDNO);
    EXPECT_TRUE(Recibidos(buzon).empty());
  }
  EXPECT_EQ(Recibidos(primero), std::vector<std::string>{"jefe@educacion.es"});

  // Sí: the second copy goes, and is known as sent.
  const fs::path buzon = Servidor();
  ui_->mensajes.clear();
  ui_->Responder(plat::IDYES);
  Formulario([&](TFormEnviarEmail* f) { EnviarAdministracion(f); });
  ASSERT_EQ(ui_->mensajes.size(), 2u);
  EXPECT_EQ(Mensaje(1), "Enviados (1): jefe@educacion.es.");
  EXPECT_EQ(Recibidos(buzon), std::vector<std::string>{"jefe@educacion.es"});
  ASSERT_NO_FATAL_FAILURE(Reiniciar());
  ui_->mensajes.clear();
  Formulario([&](TFormEnviarEmail* f) { EnviarAdministracion(f); });
  ASSERT_EQ(ui_->mensajes.size(), 1u);
  EXPECT_EQ(Mensaje(0), "Desde este horario ya se enviaron los horarios a jefe@educacion.es. ¿Enviarlos otra vez?");
  EXPECT_EQ(ui_->mensajes[0].respuesta, plat::IDNO);
  EXPECT_EQ(Recibidos(buzon), std::vector<std::string>{"jefe@educacion.es"});
}

// Teachers served from a timetable stay unmarked, and said, when the file is
// opened again and when the program starts again; "Marcar todos" and Enviar
// name them before a second copy: No, the default, sends the others only,
// Cancelar nothing, Sí the copy. Every teacher's mailbox holds one copy but
// for the one the user chose to send again.
TEST_F(CorreoRecorrido, LosProfesoresServidosSeNombranAntesDeOtraCopia) {
  std::vector<std::string> a = ConDireccion(prog, 3);
  const fs::path primero = Servidor();
  Formulario([&](TFormEnviarEmail* f) {
    Cuenta(f);
    Marcar(f, {0, 1});
    QTest::mouseClick(f->BEnviarProfes, Qt::LeftButton);
  });
  ASSERT_EQ(ui_->mensajes.size(), 1u);
  EXPECT_EQ(Mensaje(0), "Enviados (2): " + a[0] + ", " + a[1] + ".");

  // The file opened again: the first two stay unmarked and named.
  ASSERT_NO_FATAL_FAILURE(Reabrir());
  a = ConDireccion(prog, 3);
  const fs::path segundo = Servidor();
  ui_->mensajes.clear();
  std::vector<bool> alAbrir, trasMarcar, trasEnviar;
  std::string aviso;
  Formulario([&](TFormEnviarEmail* f) {
    Cuenta(f);
    alAbrir = Marcas(f, 3);
    aviso = f->LYaEnviados->isVisible() ? f->LYaEnviados->text().toStdString() : "";
    QTest::mouseClick(f->BMarcaTodos, Qt::LeftButton);
    trasMarcar = Marcas(f, 3);
    QTest::mouseClick(f->BEnviarProfes, Qt::LeftButton);  // the question unanswered: No
    trasEnviar = Marcas(f, 3);
  });
  EXPECT_EQ(alAbrir, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(aviso, "Desde este horario ya se ha enviado el correo a estos profesores, que se han desmarcado: "
                   "márquelos solo si deben recibir otra copia.\nEnviados (2): " + a[0] + ", " + a[1] + ".");
  EXPECT_EQ(trasMarcar, (std::vector<bool>{true, true, true}));
  ASSERT_GE(ui_->mensajes.size(), 2u);
  EXPECT_EQ(Mensaje(0), "Desde este horario ya se ha enviado el correo a estos profesores marcados:\nEnviados (2): " +
                            a[0] + ", " + a[1] +
                            ".\n¿Enviarles otra copia? Sí: a todos los marcados. No: solo a los demás. "
                            "Cancelar: a nadie.");
  EXPECT_EQ(ui_->mensajes[0].flags & 0x0F, plat::MB_YESNOCANCEL);
  EXPECT_NE(ui_->mensajes[0].flags & plat::MB_DEFBUTTON2, 0);
  EXPECT_EQ(ui_->mensajes[0].respuesta, plat::IDNO);
  EXPECT_EQ(Mensaje(1).rfind("Enviados (1): " + a[2] + ".", 0), 0u) << Mensaje(1);
  EXPECT_EQ(trasEnviar, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(Recibidos(segundo), std::vector<std::string>{"profe2@instituto.es"});

  // The program started again: all three are known; Cancelar sends nothing,
  // Sí for the one marked sends him another copy.
  ASSERT_NO_FATAL_FAILURE(Reiniciar());
  a = ConDireccion(prog, 3);
  const fs::path tercero = Servidor();
  ui_->mensajes.clear();
  std::vector<bool> reiniciado;
  bool sigue = false;
  Formulario([&](TFormEnviarEmail* f) {
    Cuenta(f);
    reiniciado = Marcas(f, 3);
    QTest::mouseClick(f->BMarcaTodos, Qt::LeftButton);
    ui_->Responder(plat::IDCANCEL);
    QTest::mouseClick(f->BEnviarProfes, Qt::LeftButton);
    sigue = f->isVisible();
    Marcar(f, {0});
    ui_->Responder(plat::IDYES);
    QTest::mouseClick(f->BEnviarProfes, Qt::LeftButton);
  });
  EXPECT_EQ(reiniciado, (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(sigue);
  ASSERT_EQ(ui_->mensajes.size(), 3u);
  EXPECT_EQ(Mensaje(0).rfind("Desde este horario ya se ha enviado el correo a estos profesores marcados:\n"
                             "Enviados (3): " + a[0] + ", " + a[1] + ", " + a[2] + ".\n",
                             0),
            0u)
      << Mensaje(0);
  EXPECT_EQ(Mensaje(1).rfind("Desde este horario ya se ha enviado el correo a estos profesores marcados:\n"
                             "Enviados (1): " + a[0] + ".\n",
                             0),
            0u)
      << Mensaje(1);
  EXPECT_EQ(Mensaje(2), "Enviados (1): " + a[0] + ".");
  EXPECT_EQ(Recibidos(tercero), std::vector<std::string>{"profe0@instituto.es"});
  EXPECT_EQ(Recibidos(primero), (std::vector<std::string>{"profe0@instituto.es", "profe1@instituto.es"}));
}

// A teacher given by mistake the address of one already served: his
// timetable would reach the other's mailbox. The warning counts the one
// served, though he is unmarked, and its default sends nothing.
TEST_F(CorreoRecorrido, LaDireccionCompartidaCuentaAlYaServido) {
  std::vector<std::string> a = ConDireccion(prog, 2);
  const fs::path buzon = Servidor();
  Formulario([&](TFormEnviarEmail* f) {
    Cuenta(f);
    Marcar(f, {0});
    QTest::mouseClick(f->BEnviarProfes, Qt::LeftButton);
  });
  EXPECT_EQ(Ultimo(), "Enviados (1): " + a[0] + ".");
  a = ConDireccion(prog, 2, "Profe0@instituto.es");
  ui_->mensajes.clear();
  std::vector<bool> marcas;
  bool sigue = false;
  Formulario([&](TFormEnviarEmail* f) {
    Cuenta(f);
    Marcar(f, {1});
    marcas = Marcas(f, 2);
    QTest::mouseClick(f->BEnviarProfes, Qt::LeftButton);
    sigue = f->isVisible();
  });
  EXPECT_EQ(marcas, (std::vector<bool>{false, true}));
  EXPECT_TRUE(sigue);
  ASSERT_EQ(ui_->mensajes.size(), 1u);
  EXPECT_EQ(Mensaje(0),
            "Estos profesores tienen la misma dirección de correo: sus horarios llegarán al mismo buzón.\n"
            "profe0@instituto.es: " + a[0] + " (ya enviado), " + a[1] + "\n¿Enviar de todos modos?");
  EXPECT_EQ(ui_->mensajes[0].respuesta, plat::IDNO);
  EXPECT_EQ(Recibidos(buzon), std::vector<std::string>{"profe0@instituto.es"});
}

// The list of sends on a disk that takes nothing: the send goes, the account
// says the list was not kept and that it holds while the program runs (the
// file opened again still knows), with a warning; nothing half-written is
// left. A damaged list is said once when the form opens, set aside, and
// sending goes on and starts a new one.
TEST_F(CorreoRecorrido, UnaListaQueNoSeGuardaOEstaDanadaNoImpideEnviar) {
  // The exchange folder elsewhere: the timetables are made while the
  // program folder takes nothing.
  fs::remove_all(prog / "ktemp");
  fs::create_directories(tmp / "intercambio");
  fs::create_directory_symlink(tmp / "intercambio", prog / "ktemp");
  std::vector<std::string> a = ConDireccion(prog, 2);
  const fs::path lista = prog / ArchivoEnviosCorreo;
  const fs::path buzon = Servidor();
  {
    const plat::DiscoFallido disco(prog, ENOSPC);
    Formulario([&](TFormEnviarEmail* f) {
      Cuenta(f);
      Marcar(f, {0});
      QTest::mouseClick(f->BEnviarProfes, Qt::LeftButton);
    });
  }
  ASSERT_EQ(ui_->mensajes.size(), 1u);
  EXPECT_EQ(Mensaje(0), "Enviados (1): " + a[0] + ".\n\nNo se ha podido guardar la lista de los correos enviados (" +
                            lista.string() + ": el disco está lleno): mientras Morbelan siga abierto se recordará a "
                            "quién se ha enviado, pero al cerrarlo se olvidará.");
  EXPECT_EQ(ui_->mensajes[0].flags & 0xF0, plat::MB_ICONWARNING);
  EXPECT_FALSE(fs::exists(lista));
  for (const auto& e : fs::directory_iterator(prog))
    EXPECT_EQ(e.path().filename().string().find(".correos-enviados"), std::string::npos) << e.path();
  ASSERT_NO_FATAL_FAILURE(Reabrir());
  a = ConDireccion(prog, 2);
  std::vector<bool> marcas;
  Formulario([&](TFormEnviarEmail* f) { marcas = Marcas(f, 2); });
  EXPECT_EQ(marcas, (std::vector<bool>{false, true}));

  // A list that is not one: said once, set aside, and the send goes on.
  {
    std::ofstream(lista, std::ios::binary) << "MORBELAN-CORREOS-ENVIADOS 1\nesto no es un env\xEDo\n";
  }
  ASSERT_NO_FATAL_FAILURE(Reiniciar());
  a = ConDireccion(prog, 2);
  ui_->mensajes.clear();
  Formulario([&](TFormEnviarEmail* f) {
    Cuenta(f);
    Marcar(f, {1});
    QTest::mouseClick(f->BEnviarProfes, Qt::LeftButton);
  });
  ASSERT_EQ(ui_->mensajes.size(), 2u);
  EXPECT_EQ(Mensaje(0), "La lista de los correos ya enviados " + lista.string() +
                            " está dañada (la línea 2 no es un envío): no se tiene en cuenta y se ha apartado como "
                            "correos-enviados.txt.dañado.\nMorbelan no sabe a quién se envió antes este horario: "
                            "compruebe a quién marca antes de enviar.");
  EXPECT_EQ(Mensaje(1), "Enviados (1): " + a[1] + ".");
  EXPECT_EQ(Leer(prog / "correos-enviados.txt.dañado"), "MORBELAN-CORREOS-ENVIADOS 1\nesto no es un env\xEDo\n");
  EXPECT_NE(Leer(lista).find("\tprofe1@instituto.es\t2\n"), std::string::npos);
  EXPECT_EQ(Recibidos(buzon), (std::vector<std::string>{"profe0@instituto.es", "profe1@instituto.es"}));
}

// The lessons placed, each counted once.
int Colocadas() {
  int n = 0;
  for (int32_t s = 0; Sesiones && s <= UltimaSesion; ++s)
    n += Sesiones[s].Linea >= 0 && Sesiones[s].Linea < MaxLineas && Sesiones[s].Posicion >= 0;
  return n;
}

// Every period moved 30 minutes later in Parámetros generales after the
// timetables went: the PDFs the teachers hold show the old times, so the
// timetable is new to all of them; all stay marked, Enviar asks nothing and
// sends it to each. Their lessons stay where they were.
TEST_F(CorreoRecorrido, UnHorarioConOtrasHorasEsNuevoParaTodos) {
  std::vector<std::string> a = ConDireccion(prog, 3);
  const fs::path primero = Servidor();
  Formulario([&](TFormEnviarEmail* f) {
    Cuenta(f);
    QTest::mouseClick(f->BEnviarProfes, Qt::LeftButton);
  });
  ASSERT_EQ(ui_->mensajes.size(), 1u);
  EXPECT_EQ(Mensaje(0).rfind("Enviados (3): " + a[0] + ", " + a[1] + ", " + a[2] + ".", 0), 0u) << Mensaje(0);
  // The same timetable: nobody marked.
  std::vector<bool> igual;
  Formulario([&](TFormEnviarEmail* f) { igual = Marcas(f, 3); });
  EXPECT_EQ(igual, (std::vector<bool>{false, false, false}));

  const int colocadas = Colocadas();
  ASSERT_EQ(TextoHoraMarco(0, 0), "08:00-09:00");
  bool visto = false;
  const TCuandoHaya parametros(
      [] { return FormParaGen && FormParaGen->isVisible(); },
      [&] {
        TFormParaGen* d = FormParaGen;
        visto = true;
        // The first period from 08:00 to 08:30; the later ones follow it.
        ClicCelda(d->DBGridHorat1, 0, "HORA");
        Teclear("0830");
        Tecla(Qt::Key_Return);
        QTest::mouseClick(d->BOK, Qt::LeftButton);
      },
      "Parámetros generales");
  QAction* menu = v_->Item("MParametrosGenerales");
  ASSERT_TRUE(menu && menu->isEnabled());
  menu->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(visto);
  EXPECT_EQ(TextoHoraMarco(0, 0), "08:30-09:30");
  EXPECT_EQ(TextoHoraMarco(0, 2), "09:30-10:30");
  EXPECT_EQ(Colocadas(), colocadas);
  std::string choques;
  EXPECT_EQ(ComprobarSinChoques(&choques), 0) << choques;
  EXPECT_TRUE(SesionesEnMarcaProhibida().empty());

  a = ConDireccion(prog, 3);
  const fs::path segundo = Servidor();
  ui_->mensajes.clear();
  std::vector<bool> marcas;
  bool avisados = true;
  Formulario([&](TFormEnviarEmail* f) {
    Cuenta(f);
    marcas = Marcas(f, 3);
    avisados = f->LYaEnviados->isVisible();
    QTest::mouseClick(f->BEnviarProfes, Qt::LeftButton);
  });
  EXPECT_EQ(marcas, (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(avisados);
  ASSERT_EQ(ui_->mensajes.size(), 1u);
  EXPECT_EQ(Mensaje(0).rfind("Enviados (3): " + a[0] + ", " + a[1] + ", " + a[2] + ".", 0), 0u) << Mensaje(0);
  EXPECT_EQ(Recibidos(segundo),
            (std::vector<std::string>{"profe0@instituto.es", "profe1@instituto.es", "profe2@instituto.es"}));
}

// This test program again, on the journey's folder, running the test
// `prueba` of this suite, told the server's port; its output to `salida`.
// Its own temporary folders go inside `tmp`.
pid_t OtroPrograma(const fs::path& prog, const std::string& prueba, int puerto, const fs::path& tmp,
                   const fs::path& salida) {
  std::vector<std::string> args = {fs::read_symlink("/proc/self/exe").string(),
                                   "--gtest_filter=CorreoRecorrido." + prueba};
  std::vector<std::string> entorno = {std::string(VariableHijo) + "=" + prog.string(),
                                      std::string(VariablePuerto) + "=" + std::to_string(puerto),
                                      "TMPDIR=" + tmp.string()};
  // Not sharded: it runs the one test it is given.
  for (char** e = environ; *e; ++e) {
    const std::string_view v(*e);
    if (v.rfind("MORBELAN_CORREO_", 0) != 0 && v.rfind("GTEST_", 0) != 0 && v.rfind("TMPDIR=", 0) != 0)
      entorno.emplace_back(v);
  }
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : entorno) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t acciones;
  posix_spawn_file_actions_init(&acciones);
  posix_spawn_file_actions_addopen(&acciones, 1, salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &acciones, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&acciones);
  return pid;
}

// Whether the process has ended, and how; waits up to `segundos`.
bool Terminado(pid_t pid, int& estado, int segundos) {
  for (int i = 0; i < segundos * 20; ++i) {
    if (::waitpid(pid, &estado, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// The program killed (a crash, a power cut) or asked to end (SIGTERM: a
// logout, a shutdown) after two of five messages reached the server and
// while the third is with it: started again, the three are unmarked and
// named, two as sent and the third as maybe sent; "Marcar todos" and Enviar
// ask before a second copy, and the default sends the other two only. Asked
// to end, the program ended the send first: its PDFs are gone.
TEST_F(CorreoRecorrido, UnEnvioCortadoPorElFinDelProgramaNoSeOlvida) {
  if (const char* puerto = std::getenv(VariablePuerto)) {
    // The program that is ended: it sends to the five, and never returns.
    ConDireccion(prog, 5);
    Formulario([&](TFormEnviarEmail* f) {
      ::Cuenta(f, std::atoi(puerto), QStringLiteral("secreto"));
      f->PageControl->setCurrentWidget(f->TSEmailProfes);
      QTest::mouseClick(f->BEnviarProfes, Qt::LeftButton);
    });
    ADD_FAILURE() << "the send ended before the program was ended";
    return;
  }
  int copiasNoPedidas = 0, intentos = 0;
  struct sigaction terminoAntes {};
  ASSERT_EQ(::sigaction(SIGTERM, nullptr, &terminoAntes), 0);
  for (const int senal : {SIGKILL, SIGTERM}) {
    SCOPED_TRACE(senal == SIGKILL ? "killed" : "asked to end");
    ++intentos;
    std::error_code ec;
    fs::remove(prog / ArchivoEnviosCorreo, ec);
    // The folder is the other program's while it runs.
    v_.reset();
    dm_.reset();
    const fs::path primero = Servidor({"--lento", "3"});
    const pid_t pid = OtroPrograma(prog, "UnEnvioCortadoPorElFinDelProgramaNoSeOlvida", smtp_->Puerto(), tmp.ruta(),
                                   tmp / ("salida" + std::to_string(senal) + ".txt"));
    ASSERT_GT(pid, 0);
    int estado = 0;
    bool terminado = false;
    // The third message with the server, which waits before answering.
    for (int i = 0; i < 6000 && !fs::exists(primero / "003.recibido"); ++i) {
      if ((terminado = ::waitpid(pid, &estado, WNOHANG) == pid)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_FALSE(terminado) << "the program ended by itself";
    ASSERT_TRUE(fs::exists(primero / "003.recibido"));
    ::kill(pid, senal);
    if (!Terminado(pid, estado, 60)) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &estado, 0);
      FAIL() << "the program did not end";
    }
    ASSERT_TRUE(WIFSIGNALED(estado));
    EXPECT_EQ(WTERMSIG(estado), senal);
    int pdfs = 0;
    for (const auto& e : fs::directory_iterator(prog / "ktemp", ec)) pdfs += e.path().extension() == ".pdf";
    if (senal == SIGTERM) {
      EXPECT_EQ(pdfs, 0);
    }

    // Started again.
    ASSERT_NO_FATAL_FAILURE(Arrancar());
    const std::vector<std::string> a = ConDireccion(prog, 5);
    const fs::path segundo = Servidor();
    ui_->mensajes.clear();
    std::vector<bool> alAbrir;
    std::string aviso;
    Formulario([&](TFormEnviarEmail* f) {
      Cuenta(f);
      alAbrir = Marcas(f, 5);
      aviso = f->LYaEnviados->isVisible() ? f->LYaEnviados->text().toStdString() : "";
      QTest::mouseClick(f->BMarcaTodos, Qt::LeftButton);
      QTest::mouseClick(f->BEnviarProfes, Qt::LeftButton);  // the question unanswered: No
    });
    // The send over, SIGTERM does what it did before.
    struct sigaction termino {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &termino), 0);
    EXPECT_EQ(termino.sa_handler, terminoAntes.sa_handler);
    EXPECT_EQ(alAbrir, (std::vector<bool>{false, false, false, true, true}));
    // The one in flight is maybe sent; asked to end, the program may yet
    // have heard the server take it before the sending stopped.
    std::string nombrados = "Enviados (2): " + a[0] + ", " + a[1] +
                            ".\nQuizá enviados, sin respuesta del servidor (1): " + a[2] + ".";
    if (senal == SIGTERM && aviso.find("Quizá") == std::string::npos)
      nombrados = "Enviados (3): " + a[0] + ", " + a[1] + ", " + a[2] + ".";
    EXPECT_EQ(aviso, "Desde este horario ya se ha enviado el correo a estos profesores, que se han desmarcado: "
                     "márquelos solo si deben recibir otra copia.\n" + nombrados);
    ASSERT_EQ(ui_->mensajes.size(), 2u);
    EXPECT_EQ(Mensaje(0), "Desde este horario ya se ha enviado el correo a estos profesores marcados:\n" +
                              nombrados +
                              "\n¿Enviarles otra copia? Sí: a todos los marcados. No: solo a los demás. "
                              "Cancelar: a nadie.");
    EXPECT_EQ(ui_->mensajes[0].respuesta, plat::IDNO);
    const std::vector<std::string> recibidos = Recibidos(segundo);
    EXPECT_EQ(recibidos, (std::vector<std::string>{"profe3@instituto.es", "profe4@instituto.es"}));
    for (const std::string& r : recibidos)
      copiasNoPedidas += r == "profe0@instituto.es" || r == "profe1@instituto.es" || r == "profe2@instituto.es";
    // The first server had the first two, and perhaps the third.
    const std::vector<std::string> antes = Recibidos(primero);
    ASSERT_GE(antes.size(), 2u);
    EXPECT_EQ(antes[0], "profe0@instituto.es");
    EXPECT_EQ(antes[1], "profe1@instituto.es");
  }
  EXPECT_EQ(copiasNoPedidas, 0);
  EXPECT_EQ(intentos, 2);
}

}  // namespace

}  // namespace prueba_correo_recorrido
