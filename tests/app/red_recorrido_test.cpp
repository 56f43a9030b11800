// The teacher export, the cloud store and the e-mail as a user meets them
// in the real main window: each window opened from its menu item, driven
// with the mouse and the keyboard, against loopback servers the test starts
// (FTP, the web service, SMTP) and stops.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "app/ServiciosPrograma.h"
#include "dataentry/Datos.h"
#include "exchange/qt/EnviarEmailQt.h"
#include "exchange/qt/NubeQt.h"
#include "exchange/qt/exportarVigilarmentoQt.h"
#include "generator/Choques.h"
#include "generator/qt/VerCamb.h"
#include "platform/files/NombreArchivo.h"
#include "platform/ini/Ini.h"
#include "platform/net/Zip.h"
#include "platform/qt/Informes.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "storage/Archivo.h"
#include "storage/ComandosArchivo.h"
#include "storage/Configuracion.h"
#include "tests/Esperas.h"
#include "tests/MarcasProhibidas.h"
#include "tests/Pdf.h"
#include "tests/Servidores.h"
#include "tests/TempDir.h"
#include "tests/app/EnviarEmail.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_red_recorrido {

namespace {

namespace fs = std::filesystem;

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

// The PDFs a folder holds, sorted.
std::vector<std::string> PdfsEn(const fs::path& carpeta) {
  std::vector<std::string> r;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(carpeta, ec))
    if (e.path().extension() == ".pdf") r.push_back(e.path().filename().string());
  std::sort(r.begin(), r.end());
  return r;
}

// The names a folder holds, sorted.
std::vector<std::string> NombresEn(const fs::path& carpeta) {
  std::vector<std::string> r;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(carpeta, ec)) r.push_back(e.path().filename().string());
  std::sort(r.begin(), r.end());
  return r;
}

class Red : public ::testing::Test {
 protected:
  TempDir tmp;
  fs::path prog;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
  std::unique_ptr<plat::UiDePrueba> ui_;
  std::unique_ptr<servidores::TServidor> ftp_, web_;

  void SetUp() override {
    AplicacionDePrueba("test_red_recorrido");
    prog = tmp / "programa";
    fs::create_directories(prog);
    DirPrograma = prog;
    InstalarServiciosPrograma();
    InstalarAnfitrionVentanas();
    plat::InstalarInformesQt();
    const fs::path archivo = CopiarEjemploResuelto(prog);
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog, dm_, v_));
    ASSERT_EQ(AbrirHorario(*v_, archivo.string(), false), 1);
    ASSERT_NE(ListaMarcoSoluc[0], nullptr);
    v_->resize(1280, 800);
    v_->show();
    QApplication::processEvents();
    // What the program says is recorded and answered with the default button.
    ui_ = std::make_unique<plat::UiDePrueba>();
  }
  void TearDown() override {
    ui_.reset();
    v_.reset();
    dm_.reset();
    ftp_.reset();
    web_.reset();
    plat::informe::InstalarMotorInformes(nullptr);
    InstalarAnfitrionPrograma(nullptr);
    Servicios = TServiciosMain{};
    DirPrograma.clear();
    ArchivoDatos.clear();
  }

  // The maker's servers and the registry file that names them.
  void Servidores(const std::string& claveFtp = "clave_ftp_0001", std::vector<std::string> opcionesFtp = {}) {
    ftp_ = std::make_unique<servidores::TServidor>("ftp", tmp / "srv-ftp", "ftp_user01", "clave_ftp_0001",
                                                   std::move(opcionesFtp));
    web_ = std::make_unique<servidores::TServidor>("http", tmp / "srv-web", "servicio_user1", "servicio_clave",
                                                   std::vector<std::string>{"--ftp", (tmp / "srv-ftp").string()});
    ASSERT_TRUE(ftp_->Listo() && web_->Listo());
    Registro(claveFtp);
  }
  void Registro(const std::string& claveFtp) {
    std::string r = "[HKEY_CURRENT_USER\\SOFTWARE\\Qurex19]\nIdCentro=41000\nIdCentroVG=41\n";
    r += "[Web]\nUrl=" + web_->Url("http") + "\nUsuario=servicio_user1\nClave=servicio_clave\n";
    for (const char* s : {"FtpNube", "FtpVigilarmento"})
      r += std::string("[") + s + "]\nUrl=" + ftp_->Url("ftp") + "\nUsuario=ftp_user01\nClave=" + claveFtp + "\n";
    Escribir(prog / "registro.ini", r);
  }
  std::string Peticiones() { return Leer(tmp / "srv-web" / "peticiones.txt"); }
  std::string UltimoMensaje() { return ui_->mensajes.empty() ? std::string() : ui_->mensajes.back().texto; }

  // Triggers the menu item; `paso` runs inside its window once it shows.
  void Menu(const char* item, std::function<bool()> abierto, std::function<void()> paso) {
    QAction* a = v_->Item(item);
    ASSERT_NE(a, nullptr) << item;
    ASSERT_TRUE(a->isEnabled()) << item;
    bool hecho = false;
    const TCuandoHaya ventana(
        std::move(abierto),
        [&hecho, paso] {
          paso();
          hecho = true;
        },
        std::string("the window of ") + item);
    a->trigger();
    EXPECT_TRUE(hecho) << item;
  }
};

TEST_F(Red, ExportarAVigilarmento) {
  ASSERT_NO_FATAL_FAILURE(Servidores());
  fs::create_directories(tmp / "srv-ftp" / "html");
  Escribir(tmp / "srv-web" / "vgexporta.txt", " 3 sesiones \n");
  Menu("MExportaraVigilarmento", [] { return FormExportarVigilarmento && FormExportarVigilarmento->isVisible(); },
       [&] {
         TFormExportarVigilarmento* f = FormExportarVigilarmento;
         ASSERT_GT(f->gridProfes->rowCount(), 2);
         EXPECT_EQ(f->gridProfes->item(0, 1)->checkState(), Qt::Checked);  // all marked at first
         f->BDesmarcarTodos->click();
         Clic(f->gridProfes, 1, 1);  // the second teacher alone
         EXPECT_EQ(f->gridProfes->item(1, 1)->checkState(), Qt::Checked);
         EXPECT_EQ(f->gridProfes->item(0, 1)->checkState(), Qt::Unchecked);
         Escribe(f->EdCurso, QStringLiteral("2018/19"));
         QTest::mouseClick(f->CBBorrarAntiguo, Qt::LeftButton);
         f->BExportar->click();
       });
  EXPECT_EQ(FormExportarVigilarmento, nullptr);
  EXPECT_EQ(UltimoMensaje(), "Se han enviado 1 profesores.\nSe han modificado 3 sesiones");
  const std::string xml = Leer(tmp / "srv-ftp" / "html" / "fiexport41.xml");
  EXPECT_EQ(xml, Leer(prog / "fiexport41.xml"));
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><vgexport><profe>", 0), 0u);
  EXPECT_NE(xml.find("<curso>2018/19</curso>"), std::string::npos);
  EXPECT_NE(Peticiones().find("idcentrovg=41&curso=2018/19&borrar=si\tAgente"), std::string::npos);

  // The FTP server refuses the login: said, and the dialog stays open.
  Registro("mala");
  const std::size_t antes = ui_->mensajes.size();
  Menu("MExportaraVigilarmento", [] { return FormExportarVigilarmento && FormExportarVigilarmento->isVisible(); },
       [&] {
         FormExportarVigilarmento->BExportar->click();
         EXPECT_TRUE(FormExportarVigilarmento->isVisible());
         FormExportarVigilarmento->BCancelar->click();
       });
  ASSERT_EQ(ui_->mensajes.size(), antes + 1);
  // What failed in Spanish, the server's own words, and what it holds.
  EXPECT_EQ(UltimoMensaje(),
            "No se ha podido enviar el archivo a Vigilarmento.\n"
            "El servidor 127.0.0.1 no acepta el usuario o la contraseña.\n"
            "Respuesta del servidor: 530 Authentication failed.\n"
            "Vigilarmento no ha recibido nada; el archivo fiexport41.xml que tenía antes, si lo tenía, sigue como "
            "estaba.");
  EXPECT_EQ(ui_->mensajes.back().titulo, "Atención");
  EXPECT_EQ(Leer(tmp / "srv-ftp" / "html" / "fiexport41.xml"), xml);
}

// Counts the paintings of a widget: the window is drawn while it waits.
class Pintadas : public QObject {
 public:
  int n = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++n;
    return false;
  }
};

// The export against servers that do not answer: the window says what it
// is doing and keeps answering, and Esc or Cancelar ends the transfer and
// says how far it went; nothing is reported as sent.
TEST_F(Red, VigilarmentoLentoTrabajaYCancelarLoTermina) {
  const struct {
    const char* caso;
    bool ftpMudo;  // else the FTP server takes the file and the web service trickles
    bool conEsc;   // else Cancelar is clicked
    const char* estado;
    const char* mensaje;
  } casos[] = {
      {"the FTP server never answers; Esc", true, true, "Enviando el archivo a Vigilarmento...",
       "Se ha cancelado el envío: Vigilarmento no ha recibido nada."},
      // The notice reached the service, which trickles its answer: it may
      // have acted on it, and is not said to have missed it.
      {"the web service trickles; Cancelar", false, false, "Avisando al servicio web de Vigilarmento...",
       "El archivo está en el servidor de Vigilarmento y el aviso ha llegado al servicio web, pero no su "
       "respuesta: puede que Vigilarmento ya lo haya tomado."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    ftp_.reset();
    web_.reset();
    fs::remove_all(tmp / "srv-ftp");
    fs::remove_all(tmp / "srv-web");
    if (c.ftpMudo) {
      ftp_ = std::make_unique<servidores::TServidor>("mudo", tmp / "srv-ftp", "-", "-");
      web_ = std::make_unique<servidores::TServidor>("http", tmp / "srv-web", "servicio_user1", "servicio_clave");
    } else {
      ftp_ = std::make_unique<servidores::TServidor>("ftp", tmp / "srv-ftp", "ftp_user01", "clave_ftp_0001");
      fs::create_directories(tmp / "srv-ftp" / "html");
      web_ = std::make_unique<servidores::TServidor>("http", tmp / "srv-web", "servicio_user1", "servicio_clave",
                                                     std::vector<std::string>{"--goteo"});
    }
    ASSERT_TRUE(ftp_->Listo() && web_->Listo());
    Registro("clave_ftp_0001");
    const std::size_t antes = ui_->mensajes.size();
    bool esperando = false, pinta = false, cancelando = false;
    std::chrono::steady_clock::time_point orden;
    Menu("MExportaraVigilarmento", [] { return FormExportarVigilarmento && FormExportarVigilarmento->isVisible(); },
         [&] {
           TFormExportarVigilarmento* f = FormExportarVigilarmento;
           const QString estado = QString::fromUtf8(c.estado);
           CuandoHaya([f, estado] { return f->Ocupado() && f->LEstado->text() == estado; }, [&] {
             // It says what it is doing; only Cancelar is left to press.
             esperando = f->LEstado->isVisible() && !f->BExportar->isEnabled() && f->BCancelar->isEnabled();
             // The window is drawn and its events go on while it waits.
             Pintadas p;
             f->LEstado->installEventFilter(&p);
             f->LEstado->update();
             QTest::qWait(300);
             f->LEstado->removeEventFilter(&p);
             pinta = p.n > 0 && f->Ocupado();
             orden = std::chrono::steady_clock::now();
             if (c.conEsc) {
               QWidget* foco = QApplication::focusWidget();
               QTest::keyClick(foco && f->isAncestorOf(foco) ? foco : static_cast<QWidget*>(f), Qt::Key_Escape);
             } else {
               QTest::mouseClick(f->BCancelar, Qt::LeftButton);
             }
             cancelando = f->Ocupado() && f->LEstado->text() == QStringLiteral("Cancelando...");
           });
           QTest::mouseClick(f->BExportar, Qt::LeftButton);
           if (FormExportarVigilarmento && !f->Ocupado()) f->reject();  // a failure keeps it open
         });
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - orden).count();
    EXPECT_TRUE(esperando);
    EXPECT_TRUE(pinta);
    EXPECT_TRUE(cancelando);
    EXPECT_EQ(FormExportarVigilarmento, nullptr);
    EXPECT_LT(segundos, 5.0);
    // Said once, as it went: never "Se han enviado".
    ASSERT_EQ(ui_->mensajes.size(), antes + 1);
    EXPECT_EQ(UltimoMensaje(), c.mensaje);
    if (c.ftpMudo) {
      EXPECT_EQ(Peticiones().find("vgexporta.php"), std::string::npos);
    } else {
      EXPECT_EQ(Leer(tmp / "srv-ftp" / "html" / "fiexport41.xml"), Leer(prog / "fiexport41.xml"));
      EXPECT_NE(Peticiones().find("vgexporta.php"), std::string::npos);
    }
  }
}

// Servers that take an upload a few bytes at a time, cancelled while it
// goes: the server keeps the earlier complete file as it was and holds no
// part of the new one, under its name or any other, then and a moment
// after the window closed; the web service hears of nothing.
TEST_F(Red, UnaSubidaLentaCanceladaNoDejaNadaAMedias) {
  const struct {
    const char* caso;
    const char* item;
    fs::path anterior;  // in the FTP server's folder
    const char* estado;
    const char* mensaje;
  } casos[] = {
      {"teacher export", "MExportaraVigilarmento", fs::path("html") / "fiexport41.xml",
       "Enviando el archivo a Vigilarmento...", "Se ha cancelado el envío: Vigilarmento no ha recibido nada."},
      {"cloud", "MSalvarhorarioenlanube", "instituto.zip", "Conectando con la nube...",
       "Se ha cancelado la subida.\nLa nube no ha recibido nada; el horario instituto que tenía antes, si lo "
       "tenía, sigue como estaba."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    ftp_.reset();
    web_.reset();
    fs::remove_all(tmp / "srv-ftp");
    fs::remove_all(tmp / "srv-web");
    ftp_ = std::make_unique<servidores::TServidor>("ftp", tmp / "srv-ftp", "ftp_user01", "clave_ftp_0001",
                                                   std::vector<std::string>{"--lento", "2000"});
    web_ = std::make_unique<servidores::TServidor>("http", tmp / "srv-web", "servicio_user1", "servicio_clave",
                                                   std::vector<std::string>{"--ftp", (tmp / "srv-ftp").string()});
    ASSERT_TRUE(ftp_->Listo() && web_->Listo());
    Registro("clave_ftp_0001");
    fs::create_directories((tmp / "srv-ftp" / c.anterior).parent_path());
    Escribir(tmp / "srv-ftp" / c.anterior, "el anterior, entero");
    const std::size_t antes = ui_->mensajes.size();
    bool subiendo = false;
    const QString estado = QString::fromUtf8(c.estado);
    const bool nube = std::string(c.item) == "MSalvarhorarioenlanube";
    // Replacing a stored copy is asked with No as default: Yes is answered.
    if (nube) ui_->Responder(plat::IDYES);
    Menu(c.item, [nube] { return nube ? FormNube && FormNube->isVisible() && FormNube->Listo()
                                      : FormExportarVigilarmento && FormExportarVigilarmento->isVisible(); },
         [&] {
           QPushButton* aceptar = nube ? FormNube->BOK : FormExportarVigilarmento->BExportar;
           QPushButton* cancelar = nube ? FormNube->BCancel : FormExportarVigilarmento->BCancelar;
           CuandoHaya([nube, estado] {
             return nube ? FormNube && FormNube->Ocupado() && FormNube->LEstado->text() == estado
                         : FormExportarVigilarmento && FormExportarVigilarmento->Ocupado() &&
                               FormExportarVigilarmento->LEstado->text() == estado;
           }, [&, cancelar] {
             // Under way for a moment: part of the file is on the server.
             QTest::qWait(1500);
             subiendo = true;
             QTest::mouseClick(cancelar, Qt::LeftButton);
           });
           QTest::mouseClick(aceptar, Qt::LeftButton);
         });
    EXPECT_TRUE(subiendo);
    EXPECT_EQ(FormNube, nullptr);
    EXPECT_EQ(FormExportarVigilarmento, nullptr);
    // The cloud asks first whether to replace the stored copy (yes).
    ASSERT_EQ(ui_->mensajes.size(), antes + (nube ? 2 : 1));
    EXPECT_EQ(UltimoMensaje(), c.mensaje);
    const fs::path carpeta = (tmp / "srv-ftp" / c.anterior).parent_path();
    for (int vez = 0; vez < 2; ++vez) {
      EXPECT_EQ(NombresEn(carpeta), std::vector<std::string>{c.anterior.filename().string()});
      EXPECT_EQ(Leer(tmp / "srv-ftp" / c.anterior), "el anterior, entero");
      QTest::qWait(1500);  // what the server still had in hand
    }
    EXPECT_EQ(Peticiones().find("vgexporta.php"), std::string::npos);
    EXPECT_EQ(Peticiones().find("sube.php"), std::string::npos);
  }
}

TEST_F(Red, NubeSalvarAbrirYBorrar) {
  ASSERT_NO_FATAL_FAILURE(Servidores());
  const std::string propio = ArchivoDatos;
  // A note of the user's, not yet saved.
  std::strcpy(NotasDatos, "Nota sin salvar");
  DatosModificados = 1;
  Menu("MSalvarhorarioenlanube", [] { return FormNube && FormNube->isVisible() && FormNube->Listo(); }, [&] {
    EXPECT_EQ(FormNube->windowTitle(), QStringLiteral("Salvar horario en la nube"));
    EXPECT_EQ(FormNube->EdNombre->text(), QStringLiteral("instituto"));
    EXPECT_EQ(FormNube->SG->item(0, 1), nullptr);  // nothing stored yet
    Escribe(FormNube->EdNombre, QStringLiteral("Horario Final Ñ"));
    FormNube->BOK->click();
  });
  EXPECT_EQ(FormNube, nullptr);
  EXPECT_TRUE(fs::exists(tmp / "srv-ftp" / "horario_final_n.zip"));
  // The user's own file is still his, and still to be saved.
  EXPECT_EQ(ArchivoDatos, propio);
  EXPECT_EQ(DatosModificados, 1);

  // Open, after answering No to saving the changes.
  ui_->Responder(plat::IDNO);
  Menu("MAbrirhorariodesdelanube", [] { return FormNube && FormNube->isVisible() && FormNube->Listo(); }, [&] {
    EXPECT_FALSE(FormNube->EdNombre->isEnabled());
    ASSERT_NE(FormNube->SG->item(0, 1), nullptr);
    EXPECT_EQ(FormNube->SG->item(0, 1)->text(), QStringLiteral("horario_final_n"));
    Clic(FormNube->SG, 0, 1);
    EXPECT_EQ(FormNube->EdNombre->text(), QStringLiteral("horario_final_n"));
    FormNube->BOK->click();
  });
  ASSERT_FALSE(ui_->mensajes.empty());
  EXPECT_NE(ui_->mensajes[0].texto.find("ha sido modificado"), std::string::npos);
  EXPECT_EQ(fs::path(ArchivoDatos), prog / "nube" / "horario_final_n.dat");
  EXPECT_EQ(DatosModificados, 0);
  EXPECT_FALSE(fs::exists(tmp / "srv-ftp" / "horario_final_n.zip"));  // it left the store
  EXPECT_GT(NumProfes, 0);

  // Delete: a stored file, after "¿Esta usted seguro?."
  Escribir(tmp / "srv-ftp" / "otro.zip", "x");
  ui_->Responder(plat::IDYES);
  Menu("MSalvarhorarioenlanube", [] { return FormNube && FormNube->isVisible() && FormNube->Listo(); }, [&] {
    Clic(FormNube->SG, 0, 1);
    FormNube->BBorrar->click();
    EXPECT_EQ(FormNube->SG->item(0, 1), nullptr);  // listed again, empty
    FormNube->BCancel->click();
  });
  EXPECT_FALSE(fs::exists(tmp / "srv-ftp" / "otro.zip"));
  // The question names what goes (the seam speaks UTF-8).
  EXPECT_EQ(UltimoMensaje(), "¿Está usted seguro de borrar otro de la nube?");
}

// While the list is still on its way the columns already say what they hold.
TEST_F(Red, NubeTitulaLasColumnasMientrasCarga) {
  web_ = std::make_unique<servidores::TServidor>("mudo", tmp / "srv-web", "-", "-");
  ftp_ = std::make_unique<servidores::TServidor>("ftp", tmp / "srv-ftp", "ftp_user01", "clave_ftp_0001");
  ASSERT_TRUE(ftp_->Listo() && web_->Listo());
  Registro("clave_ftp_0001");
  QStringList titulos;
  bool cargando = false;
  Menu("MAbrirhorariodesdelanube", [] { return FormNube && FormNube->isVisible() && !FormNube->LEstado->isHidden(); },
       [&] {
         cargando = !FormNube->Listo();
         for (int c = 0; c < FormNube->SG->columnCount(); ++c) {
           const QTableWidgetItem* t = FormNube->SG->horizontalHeaderItem(c);
           titulos << (t ? t->text() : QString::number(c + 1));
         }
         FormNube->BCancel->click();
       });
  EXPECT_TRUE(cargando);
  EXPECT_EQ(titulos.join(QLatin1Char('|')).toStdString(), "Nº|Horario|Fecha");
}

TEST_F(Red, NubeLlenaYSinConexion) {
  ASSERT_NO_FATAL_FAILURE(Servidores());
  std::string lista = "LISTA_NUBE";
  for (int i = 0; i < 20; ++i) lista += "2024-01-31 10:20:30 --- /nube/h" + std::to_string(i) + ".zip<br />";
  Escribir(tmp / "srv-web" / "lista.txt", lista);
  Menu("MSalvarhorarioenlanube", [] { return FormNube && FormNube->isVisible() && FormNube->Listo(); }, [&] {
    EXPECT_EQ(FormNube->SG->item(19, 1)->text(), QStringLiteral("h19"));
    FormNube->BOK->click();
    EXPECT_TRUE(FormNube->isVisible());
    EXPECT_TRUE(FormNube->BOK->isHidden());
    EXPECT_EQ(FormNube->windowTitle(), QStringLiteral("El número máximo de archivos es 20."));
    FormNube->BCancel->click();
  });
  EXPECT_EQ(UltimoMensaje(), "El número máximo de archivos es 20.");
  EXPECT_FALSE(fs::exists(tmp / "srv-ftp" / "instituto.zip"));
  // 19 stored files: saving is allowed.
  Escribir(tmp / "srv-web" / "lista.txt", lista.substr(0, lista.rfind("2024")));
  Menu("MSalvarhorarioenlanube", [] { return FormNube && FormNube->isVisible() && FormNube->Listo(); },
       [&] { FormNube->BOK->click(); });
  EXPECT_TRUE(fs::exists(tmp / "srv-ftp" / "instituto.zip"));

  // A refused upload is said, and the dialog stays for another try.
  Registro("mala");
  Menu("MSalvarhorarioenlanube", [] { return FormNube && FormNube->isVisible() && FormNube->Listo(); }, [&] {
    Escribe(FormNube->EdNombre, QStringLiteral("nuevo"));
    FormNube->BOK->click();
    EXPECT_TRUE(FormNube->isVisible());
    FormNube->BCancel->click();
  });
  EXPECT_EQ(UltimoMensaje().rfind("No se ha podido subir el horario a la nube.\n", 0), 0u) << UltimoMensaje();
  EXPECT_NE(UltimoMensaje().find("La nube no ha recibido nada"), std::string::npos) << UltimoMensaje();
  EXPECT_FALSE(fs::exists(tmp / "srv-ftp" / "nuevo.zip"));

  // The web service is gone: said, and only "Cancelar" is left.
  web_.reset();
  Menu("MSalvarhorarioenlanube", [] { return FormNube && FormNube->isVisible() && FormNube->Listo(); }, [&] {
    EXPECT_TRUE(FormNube->BOK->isHidden());
    EXPECT_TRUE(FormNube->BBorrar->isHidden());
    FormNube->BCancel->click();
  });
  EXPECT_EQ(UltimoMensaje().rfind("No se puede conectar con la nube", 0), 0u) << UltimoMensaje();
}

TEST_F(Red, NubeLentaTrabajaYCancelarLaTermina) {
  // A web service that answers two bytes a second and never ends.
  ftp_ = std::make_unique<servidores::TServidor>("ftp", tmp / "srv-ftp", "ftp_user01", "clave_ftp_0001");
  web_ = std::make_unique<servidores::TServidor>("http", tmp / "srv-web", "servicio_user1", "servicio_clave",
                                                 std::vector<std::string>{"--goteo"});
  ASSERT_TRUE(ftp_->Listo() && web_->Listo());
  Registro("clave_ftp_0001");
  std::chrono::steady_clock::time_point clic;
  bool cancelando = false;
  Menu("MSalvarhorarioenlanube", [] { return FormNube && FormNube->isVisible() && FormNube->Ocupado(); }, [&] {
    // It says it is working, and the window answers: typed keys land.
    EXPECT_TRUE(FormNube->LEstado->isVisible());
    EXPECT_EQ(FormNube->LEstado->text(), QStringLiteral("Conectando con la nube..."));
    EXPECT_FALSE(FormNube->BOK->isEnabled());
    EXPECT_TRUE(FormNube->BCancel->isEnabled());
    // The list's columns are titled while it loads.
    QStringList titulos;
    for (int c = 0; c < FormNube->SG->columnCount(); ++c)
      titulos << FormNube->SG->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Nº"), QStringLiteral("Horario"), QStringLiteral("Fecha")}));
    FormNube->EdNombre->setFocus();
    Escribe(FormNube->EdNombre, QStringLiteral("mientras"));
    EXPECT_EQ(FormNube->EdNombre->text(), QStringLiteral("mientras"));
    // The list was asked for, and its answer is still trickling in.
    EXPECT_TRUE(EsperarHasta([this] { return Peticiones().find("/vqt19/nube/lista_nube.php") != std::string::npos; },
                             "the list asked of the server"));
    EXPECT_TRUE(FormNube->Ocupado());
    // Cancelar: the call ends and the window closes.
    clic = std::chrono::steady_clock::now();
    QTest::mouseClick(FormNube->BCancel, Qt::LeftButton);
    cancelando = FormNube->Ocupado() && FormNube->LEstado->text() == QStringLiteral("Cancelando...");
  });
  const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - clic).count();
  EXPECT_TRUE(cancelando);
  EXPECT_EQ(FormNube, nullptr);
  EXPECT_LT(segundos, 5.0);
  // A cancel is the user's own doing: no error is shown for it.
  EXPECT_TRUE(ui_->mensajes.empty()) << UltimoMensaje();
  EXPECT_NE(Peticiones().find("/vqt19/nube/lista_nube.php"), std::string::npos);
}

TEST_F(Red, NubeAbrirConCambiosSalvaElArchivo) {
  ASSERT_NO_FATAL_FAILURE(Servidores());
  const fs::path propio = ArchivoDatos;
  Escribir(tmp / "srv-ftp" / "otro.zip", "x");
  // Every cloud window that shows: what it is, then Cancelar.
  std::vector<QString> vistas;
  auto vigia = std::make_unique<TCadaVez>([] { return FormNube && FormNube->isVisible() && FormNube->Listo(); },
                                          [&vistas] {
                                            vistas.push_back(FormNube->windowTitle());
                                            QTest::mouseClick(FormNube->BCancel, Qt::LeftButton);
                                          });

  // "Sí" saves the file as Archivos > Salvar horario does, then opens.
  fs::remove(propio);
  std::strcpy(NotasDatos, "Nota sin salvar");
  DatosModificados = 1;
  ui_->Responder(plat::IDYES);
  v_->Item("MAbrirhorariodesdelanube")->trigger();
  EXPECT_TRUE(fs::exists(propio));
  EXPECT_EQ(DatosModificados, 0);
  EXPECT_EQ(vistas, std::vector<QString>{QStringLiteral("Abrir horario desde la nube")});

  // A save that does not happen (the file is read-only) opens nothing.
  vistas.clear();
  ASSERT_EQ(::chmod(propio.c_str(), 0444), 0);
  std::strcpy(NotasDatos, "Otra nota sin salvar");
  DatosModificados = 1;
  const std::size_t antes = ui_->mensajes.size();
  ui_->Responder(plat::IDYES);
  v_->Item("MAbrirhorariodesdelanube")->trigger();
  EXPECT_TRUE(vistas.empty());
  EXPECT_EQ(DatosModificados, 1);
  EXPECT_EQ(fs::path(ArchivoDatos), propio);
  EXPECT_GT(ui_->mensajes.size(), antes + 1);  // the question and the failure
  ::chmod(propio.c_str(), 0644);
  vigia.reset();
  EXPECT_TRUE(fs::exists(tmp / "srv-ftp" / "otro.zip"));
}

TEST_F(Red, NubeAvisaAntesDeQuitarYDeReemplazar) {
  ASSERT_NO_FATAL_FAILURE(Servidores());
  ASSERT_EQ(SalvarEnNube(prog, DestinoNube(prog), "instituto").ok, true);
  const std::string guardado = Leer(tmp / "srv-ftp" / "instituto.zip");
  DatosModificados = 0;

  // Saving over a stored name asks; No keeps the store's copy and the window.
  ui_->Responder(plat::IDNO);
  Menu("MSalvarhorarioenlanube", [] { return FormNube && FormNube->isVisible() && FormNube->Listo(); }, [&] {
    EXPECT_EQ(FormNube->EdNombre->text(), QStringLiteral("instituto"));
    QTest::mouseClick(FormNube->BOK, Qt::LeftButton);
    EXPECT_TRUE(FormNube->isVisible());
    QTest::mouseClick(FormNube->BCancel, Qt::LeftButton);
  });
  ASSERT_FALSE(ui_->mensajes.empty());
  EXPECT_NE(UltimoMensaje().find("Ya hay en la nube un horario llamado instituto"), std::string::npos)
      << UltimoMensaje();
  EXPECT_EQ(Leer(tmp / "srv-ftp" / "instituto.zip"), guardado);
  EXPECT_EQ(Peticiones().find("sube.php"), Peticiones().rfind("sube.php"));  // no second upload

  // Opening says first that the timetable leaves the store; No keeps it there.
  ui_->Responder(plat::IDNO);
  Menu("MAbrirhorariodesdelanube", [] { return FormNube && FormNube->isVisible() && FormNube->Listo(); }, [&] {
    Clic(FormNube->SG, 0, 1);
    QTest::mouseClick(FormNube->BOK, Qt::LeftButton);
    EXPECT_TRUE(FormNube->isVisible());
    QTest::mouseClick(FormNube->BCancel, Qt::LeftButton);
  });
  EXPECT_NE(UltimoMensaje().find("se quita de la nube"), std::string::npos) << UltimoMensaje();
  EXPECT_TRUE(fs::exists(tmp / "srv-ftp" / "instituto.zip"));
  EXPECT_EQ(Peticiones().find("baja.php"), std::string::npos);
}

// OK or "Borrar archivo" with no timetable named, or to open or delete one
// the store does not list: the dialog says what is missing and stays, and
// nothing is asked of the store.
TEST_F(Red, NubeSinNombreDiceQueFaltaYSeQueda) {
  ASSERT_NO_FATAL_FAILURE(Servidores());
  Escribir(tmp / "srv-ftp" / "otro.zip", "x");
  const std::string guardar = "Escriba el nombre con el que se guardará el horario en la nube.";
  const std::string abrir = "Elija en la lista el horario que quiere abrir.";
  const std::string borrar = "Elija en la lista el horario que quiere borrar.";
  const struct {
    const char* caso;
    const char* item;
    const char* tecleado;  // null: the name as the dialog fills it
    bool sinArchivo;       // no timetable opened yet, as at the program's start
    bool borrar;
    std::string aviso;
  } casos[] = {
      {"save with the name emptied", "MSalvarhorarioenlanube", "", false, false, guardar},
      {"save under a name that is no file's", "MSalvarhorarioenlanube", "..", false, false, guardar},
      {"delete with the name emptied", "MSalvarhorarioenlanube", "", false, true, borrar},
      {"delete a name the store does not list", "MSalvarhorarioenlanube", "nadie", false, true, borrar},
      {"open with the open file's name, which the store does not hold", "MAbrirhorariodesdelanube",
       nullptr, false, false, abrir},
      // Last: the open file is forgotten.
      {"open with no timetable chosen", "MAbrirhorariodesdelanube", nullptr, true, false, abrir},
  };
  DatosModificados = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    if (c.sinArchivo) ArchivoDatos.clear();
    ui_->mensajes.clear();
    bool sigue = false;
    Menu(c.item, [] { return FormNube && FormNube->isVisible() && FormNube->Listo(); }, [&] {
      if (c.tecleado) {
        FormNube->EdNombre->setFocus();
        FormNube->EdNombre->selectAll();
        QTest::keyClick(FormNube->EdNombre, Qt::Key_Backspace);
        Teclea(FormNube->EdNombre, QString::fromUtf8(c.tecleado));
      }
      QTest::mouseClick(c.borrar ? FormNube->BBorrar : FormNube->BOK, Qt::LeftButton);
      sigue = FormNube->isVisible();
      QTest::mouseClick(FormNube->BCancel, Qt::LeftButton);
    });
    EXPECT_TRUE(sigue);
    ASSERT_EQ(ui_->mensajes.size(), 1u);
    EXPECT_EQ(UltimoMensaje(), c.aviso);
  }
  for (const char* script : {"sube.php", "baja.php", "borra.php"})
    EXPECT_EQ(Peticiones().find(script), std::string::npos) << script;
  EXPECT_EQ(NombresEn(tmp / "srv-ftp"), std::vector<std::string>{"otro.zip"});
}

TEST_F(Red, NubeSubidaSinAvisoNoDiceQueNoHayConexion) {
  ftp_ = std::make_unique<servidores::TServidor>("ftp", tmp / "srv-ftp", "ftp_user01", "clave_ftp_0001");
  web_ = std::make_unique<servidores::TServidor>(
      "http", tmp / "srv-web", "servicio_user1", "servicio_clave",
      std::vector<std::string>{"--ftp", (tmp / "srv-ftp").string(), "--fallar", "sube.php"});
  ASSERT_TRUE(ftp_->Listo() && web_->Listo());
  Registro("clave_ftp_0001");
  Menu("MSalvarhorarioenlanube", [] { return FormNube && FormNube->isVisible() && FormNube->Listo(); },
       [&] { QTest::mouseClick(FormNube->BOK, Qt::LeftButton); });
  EXPECT_EQ(FormNube, nullptr);
  EXPECT_TRUE(fs::exists(tmp / "srv-ftp" / "instituto.zip"));
  ASSERT_FALSE(ui_->mensajes.empty());
  EXPECT_EQ(UltimoMensaje().find("No se puede conectar"), std::string::npos) << UltimoMensaje();
  EXPECT_NE(UltimoMensaje().find("El horario está en la nube"), std::string::npos) << UltimoMensaje();
}

// The files a folder holds (not its folders), by name.
std::map<std::string, std::string> ArchivosEn(const fs::path& carpeta) {
  std::map<std::string, std::string> r;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(carpeta, ec))
    if (e.is_regular_file()) r[e.path().filename().string()] = Leer(e.path());
  return r;
}

// An archive of the store holding `dat` and `cfg` as n.dat and n.cfg.
void Archivar(const fs::path& zip, const std::string& n, const std::string& dat, const std::string& cfg) {
  const fs::path d = zip.parent_path() / (".piezas-" + n);
  fs::create_directories(d);
  Escribir(d / (n + ".dat"), dat);
  Escribir(d / (n + ".cfg"), cfg);
  std::string error;
  ASSERT_TRUE(plat::zip::CrearZip(zip, {{d / (n + ".dat"), n + ".dat"}, {d / (n + ".cfg"), n + ".cfg"}}, &error))
      << error;
  fs::remove_all(d);
}

// Where every lesson stands.
std::vector<int32_t> Posiciones() {
  std::vector<int32_t> r;
  for (int32_t s = 0; s <= UltimaSesion; ++s) r.push_back(Sesiones[s].Posicion);
  return r;
}

// A timetable opened from the store and saved where it was opened holds the
// only copy of what the user saved. Every way a later upload or the store
// itself can go wrong (the upload cancelled, the FTP server gone midway,
// the time limit, a deletion after a good upload, a damaged copy in the
// store) leaves nothing in the folder that says the store holds those
// bytes, and a damaged download changes none of the user's files. A
// colleague then stores a timetable under the same name and the user opens
// it: the bytes the user saved are still on disk, and the user hears where.
TEST_F(Red, NubeLoSalvadoSobreviveACadaFallo) {
  enum class Camino { Cancelar, Caida, Limite, Borrar, Danada };
  const struct {
    const char* caso;
    Camino camino;
  } casos[] = {
      {"the upload cancelled", Camino::Cancelar},
      {"the FTP server gone midway", Camino::Caida},
      {"the time limit", Camino::Limite},
      {"deleted after a good upload", Camino::Borrar},
      {"a damaged copy in the store", Camino::Danada},
  };
  const fs::path nube = prog / "nube", srv = tmp / "srv-ftp";
  const fs::path ejemplo = fs::path(MORBELAN_EJEMPLO).parent_path() / "instituto-ejemplo-resuelto";
  // The timetable a colleague keeps in the store as "horario".
  const fs::path colega = tmp / "colega" / "horario.zip";
  fs::create_directories(colega.parent_path());
  ASSERT_NO_FATAL_FAILURE(
      Archivar(colega, "horario", Leer(ejemplo.string() + ".DAT"), Leer(ejemplo.string() + ".CFG")));
  const auto listo = [] { return FormNube && FormNube->isVisible() && FormNube->Listo(); };
  const auto abrirDeNube = [&] {
    Menu("MAbrirhorariodesdelanube", listo, [&] {
      bool listado = false;
      for (int f = 0; f < FormNube->SG->rowCount() && !listado; ++f)
        if (const QTableWidgetItem* i = FormNube->SG->item(f, 1); i && i->text() == QStringLiteral("horario")) {
          Clic(FormNube->SG, f, 1);
          listado = true;
        }
      EXPECT_TRUE(listado);
      // "¿Abrirlo?" is answered with its default, Sí.
      QTest::mouseClick(FormNube->BOK, Qt::LeftButton);
      if (FormNube && FormNube->isVisible()) QTest::mouseClick(FormNube->BCancel, Qt::LeftButton);
    });
  };
  const auto salvarEnNube = [&](std::function<void()> mientras) {
    Menu("MSalvarhorarioenlanube", listo, [&] {
      EXPECT_EQ(FormNube->EdNombre->text(), QStringLiteral("horario"));
      if (mientras) CuandoHaya([] { return FormNube && FormNube->Ocupado(); }, mientras);
      QTest::mouseClick(FormNube->BOK, Qt::LeftButton);
      // A failure keeps the dialog; the user closes it.
      if (FormNube && FormNube->isVisible()) QTest::mouseClick(FormNube->BCancel, Qt::LeftButton);
    });
    EXPECT_EQ(FormNube, nullptr);
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    ftp_.reset();
    web_.reset();
    for (const fs::path& d : {nube, srv, tmp / "srv-web"}) fs::remove_all(d);
    const bool lento = c.camino == Camino::Cancelar || c.camino == Camino::Caida || c.camino == Camino::Limite;
    ASSERT_NO_FATAL_FAILURE(Servidores("clave_ftp_0001", lento ? std::vector<std::string>{"--lento", "2000"}
                                                               : std::vector<std::string>{}));
    fs::copy_file(colega, srv / "horario.zip");
    DatosModificados = 0;

    // Opened from the store (which no longer holds it), a comment typed
    // into the data's comment tab, Archivos > Salvar horario.
    abrirDeNube();
    ASSERT_EQ(fs::path(ArchivoDatos), nube / "horario.dat");
    ASSERT_FALSE(fs::exists(srv / "horario.zip"));
    const std::vector<int32_t> puestos = Posiciones();
    auto* marco = dynamic_cast<TMarcoDatos*>(MarcoDatos);
    ASSERT_NE(marco, nullptr);
    QWidget* pestana = marco->Tabs[static_cast<int>(TPestana::Coment)];
    QTabBar* barra = marco->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(marco->PageControl->indexOf(pestana)).center());
    ASSERT_EQ(marco->PageControl->currentWidget(), pestana);
    QTest::mouseClick(marco->MemoComent->viewport(), Qt::LeftButton);
    QTest::keyClicks(marco->MemoComent, QStringLiteral("Revisado tras abrirlo de la nube"));
    // The tab left, which hands the comment to the timetable.
    QWidget* profes = marco->Tabs[static_cast<int>(TPestana::Profes)];
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(marco->PageControl->indexOf(profes)).center());
    ASSERT_EQ(marco->PageControl->currentWidget(), profes);
    v_->Item("MSalvarDatos")->trigger();
    ASSERT_EQ(DatosModificados, 0);
    const std::string dat = Leer(nube / "horario.dat"), cfg = Leer(nube / "horario.cfg");
    ASSERT_NE(dat.find("Revisado tras abrirlo de la nube"), std::string::npos);
    ui_->mensajes.clear();

    switch (c.camino) {
      case Camino::Cancelar:
        salvarEnNube([] {
          QTest::qWait(1500);  // part of the archive is on the server
          QTest::mouseClick(FormNube->BCancel, Qt::LeftButton);
        });
        ASSERT_FALSE(ui_->mensajes.empty());
        EXPECT_EQ(UltimoMensaje().rfind("Se ha cancelado la subida.", 0), 0u) << UltimoMensaje();
        break;
      case Camino::Caida:
        salvarEnNube([this] {
          QTest::qWait(1500);
          ftp_.reset();
        });
        ASSERT_FALSE(ui_->mensajes.empty());
        EXPECT_EQ(UltimoMensaje().rfind("No se ha podido subir el horario a la nube.", 0), 0u) << UltimoMensaje();
        break;
      case Camino::Limite:
        Menu("MSalvarhorarioenlanube", listo, [&] {
          // The limit of the whole call, shortened: the server takes 2,000
          // bytes a second of an archive of many more.
          FormNube->Destino.ftp.segundos = 2;
          QTest::mouseClick(FormNube->BOK, Qt::LeftButton);
          EXPECT_TRUE(FormNube->isVisible());
          QTest::mouseClick(FormNube->BCancel, Qt::LeftButton);
        });
        ASSERT_FALSE(ui_->mensajes.empty());
        EXPECT_EQ(UltimoMensaje().rfind("No se ha podido subir el horario a la nube.", 0), 0u) << UltimoMensaje();
        break;
      case Camino::Borrar:
        salvarEnNube({});
        ASSERT_TRUE(fs::exists(srv / "horario.zip"));
        ui_->Responder(plat::IDYES);
        Menu("MSalvarhorarioenlanube", listo, [&] {
          Clic(FormNube->SG, 0, 1);
          QTest::mouseClick(FormNube->BBorrar, Qt::LeftButton);
          EXPECT_EQ(FormNube->SG->item(0, 1), nullptr);
          QTest::mouseClick(FormNube->BCancel, Qt::LeftButton);
        });
        EXPECT_FALSE(fs::exists(srv / "horario.zip"));
        break;
      case Camino::Danada: {
        salvarEnNube({});
        ASSERT_TRUE(fs::exists(srv / "horario.zip"));
        std::map<std::string, std::string> antes = ArchivosEn(nube);
        // The store's copy replaced by one whose timetable is cut short.
        ASSERT_NO_FATAL_FAILURE(Archivar(srv / "horario.zip", "horario", dat.substr(0, dat.size() / 2), cfg));
        ui_->mensajes.clear();
        abrirDeNube();
        ASSERT_FALSE(ui_->mensajes.empty());
        EXPECT_EQ(UltimoMensaje().rfind("El archivo de la nube no es válido\n", 0), 0u) << UltimoMensaje();
        EXPECT_NE(UltimoMensaje().find("dañado"), std::string::npos) << UltimoMensaje();
        // The user's files are as they were; only the archive that said the
        // store held them is gone, the store having shown it holds another.
        antes.erase("horario.zip");
        EXPECT_TRUE(ArchivosEn(nube) == antes) << ::testing::PrintToString(NombresEn(nube));
        EXPECT_EQ(fs::path(ArchivoDatos), nube / "horario.dat");
        EXPECT_TRUE(fs::exists(srv / "horario.zip"));  // the store keeps it
        break;
      }
    }
    // Nothing in the folder says the store holds what the user saved.
    EXPECT_FALSE(fs::exists(nube / "horario.zip"));
    EXPECT_TRUE(Leer(nube / "horario.dat") == dat);

    // A colleague stores a timetable as "horario"; the user opens it.
    if (!ftp_) {
      ASSERT_NO_FATAL_FAILURE(Servidores());
    }
    fs::copy_file(colega, srv / "horario.zip", fs::copy_options::overwrite_existing);
    ui_->mensajes.clear();
    abrirDeNube();
    EXPECT_EQ(fs::path(ArchivoDatos), nube / "horario.dat");
    EXPECT_FALSE(fs::exists(srv / "horario.zip"));
    EXPECT_TRUE(Leer(nube / "horario.dat") == Leer(ejemplo.string() + ".DAT"));
    // The bytes the user saved, whole, beside it; and said.
    EXPECT_TRUE(Leer(nube / "horario (copia).dat") == dat);
    EXPECT_TRUE(Leer(nube / "horario (copia).cfg") == cfg);
    bool dicho = false;
    for (const auto& m : ui_->mensajes) dicho |= m.texto.find("horario (copia).dat") != std::string::npos;
    EXPECT_TRUE(dicho) << UltimoMensaje();
    // The colleague's timetable as it was stored: every lesson where it
    // stood, none clashing, none on a mark that forbids it.
    EXPECT_EQ(Posiciones(), puestos);
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    EXPECT_TRUE(SesionesEnMarcaProhibida().empty());
  }
}

class Correo : public Red {
 protected:
  std::unique_ptr<servidores::TServidor> smtp_;
  // Addresses typed in the teachers' table: the second teacher has none.
  void Direcciones() {
    TTable t;
    t.DatabaseName = prog.string();
    t.TableName = "prof.dbf";
    t.Open();
    int i = 0;
    for (t.First(); !t.Eof() && i < 3; t.Next(), ++i) {
      t.Edit();
      t.FieldByName("EMAIL").SetAsString(i == 1 ? "" : "profe" + std::to_string(i) + "@instituto.es");
      t.Post();
    }
    t.Close();
  }
  // Only the first `n` rows marked, clicked one by one.
  void Marcar(TFormEnviarEmail* f, int n) {
    f->PageControl->setCurrentWidget(f->TSEmailProfes);
    QTest::mouseClick(f->BDesmarcaTodos, Qt::LeftButton);
    for (int fila = 0; fila < n; ++fila) Clic(f->wwDBGridProfes, fila, 1);
  }
  QString Texto25() {
    QString t;
    for (int i = 1; i <= 25; ++i) t += QStringLiteral("Línea %1\n").arg(i);
    return t;
  }
};

TEST_F(Correo, ProfesoresPorSmtp) {
  smtp_ = std::make_unique<servidores::TServidor>("smtp", tmp / "correo", "centro", "secreto");
  ASSERT_TRUE(smtp_->Listo());
  Direcciones();
  // Sending without the password says so and keeps the form open.
  Menu("MEnviarEmail", [] { return FormEnviarEmail && FormEnviarEmail->isVisible(); }, [&] {
    TFormEnviarEmail* f = FormEnviarEmail;
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Enviar emails"));
    Cuenta(f, smtp_->Puerto(), QString());
    f->PageControl->setCurrentWidget(f->TSEmailProfes);
    f->BEnviarProfes->click();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->PageControl->currentWidget(), f->TSConfigEmail);
    Escribe(f->EdPasswordEmailCentro, QStringLiteral("secreto"));
    f->PageControl->setCurrentWidget(f->TSEmailProfes);
    f->BDesmarcaTodos->click();
    for (int fila : {0, 1, 2}) Clic(f->wwDBGridProfes, fila, 1);
    Escribe(f->EdTituloEmailProfes, QStringLiteral("Su horario del año"));
    f->MemoTextoEmailProfes->setFocus();
    f->MemoTextoEmailProfes->selectAll();
    Teclea(f->MemoTextoEmailProfes, Texto25());
    f->BEnviarProfes->click();
  });
  EXPECT_EQ(FormEnviarEmail, nullptr);
  ASSERT_EQ(ui_->mensajes.size(), 2u);
  EXPECT_NE(ui_->mensajes[0].texto.find("contrase"), std::string::npos);
  // The account: two went, the teacher without an address is named.
  EXPECT_EQ(ui_->mensajes[1].texto.rfind("Enviados (2): ", 0), 0u) << ui_->mensajes[1].texto;
  EXPECT_NE(ui_->mensajes[1].texto.find("\nSin dirección de correo (1): "), std::string::npos)
      << ui_->mensajes[1].texto;
  // Two messages: the teacher without an address was passed over.
  ASSERT_TRUE(fs::exists(tmp / "correo" / "002.eml"));
  EXPECT_FALSE(fs::exists(tmp / "correo" / "003.eml"));
  const fs::path ktemp = prog / "ktemp";
  for (int m : {1, 2}) {
    const fs::path sal = tmp / ("m" + std::to_string(m));
    ASSERT_TRUE(servidores::LeerCorreo(tmp / "correo" / ("00" + std::to_string(m) + ".eml"), sal));
    EXPECT_EQ(Leer(sal / "para.txt"), "profe" + std::to_string(m == 1 ? 0 : 2) + "@instituto.es");
    EXPECT_EQ(Leer(sal / "asunto.txt"), "Su horario del a\xC3\xB1o");
    EXPECT_EQ(Leer(sal / "cuerpo.txt"), Texto25().toStdString());  // all 25 lines
    // Each attachment is the PDF rendered for it, whole.
    std::istringstream adj(Leer(sal / "adjuntos.txt"));
    int n = 0;
    for (std::string a; std::getline(adj, a); ++n) {
      EXPECT_EQ(Leer(sal / a).rfind("%PDF-", 0), 0u);
      if (!std::string(MORBELAN_PDFINFO).empty()) {
        const std::string orden = std::string(MORBELAN_PDFINFO) + " '" + (sal / a).string() + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(orden.c_str()), 0) << a;
      }
    }
    EXPECT_GE(n, 1);
  }
  // The timetables left the exchange folder with the sending.
  EXPECT_EQ(PdfsEn(ktemp), std::vector<std::string>{});
  // The settings stay for the next opening, the password only for this run.
  TConfigCorreo c = LeerConfigCorreo();
  EXPECT_EQ(c.campos[CorreoSMTP], "127.0.0.1");
  EXPECT_EQ(c.clave, "secreto");
  EXPECT_EQ(ImagenConfiguracion(CONFIG_GLOBAL).find("secreto"), std::string::npos);
}

TEST_F(Correo, ErrorSmtpYAdministracion) {
  smtp_ = std::make_unique<servidores::TServidor>("smtp", tmp / "correo", "centro", "secreto",
                                                  std::vector<std::string>{"--rechazar", "nadie@educacion.es"});
  ASSERT_TRUE(smtp_->Listo());
  Menu("MEnviarEmail", [] { return FormEnviarEmail && FormEnviarEmail->isVisible(); }, [&] {
    TFormEnviarEmail* f = FormEnviarEmail;
    Cuenta(f, smtp_->Puerto(), QStringLiteral("secreto"));
    f->PageControl->setCurrentWidget(f->TSEmailAdmin);
    Escribe(f->EdDireccionEmailAdmin, QStringLiteral("nadie@educacion.es"));
    f->BEnviarAdmin->click();
    // After an error the form stays for another try.
    EXPECT_TRUE(f->isVisible());
    f->BCancelarAdmin->click();
  });
  ASSERT_EQ(ui_->mensajes.size(), 1u);
  // Titled in Spanish as every box of the program, the server's own answer
  // beside the address it refused.
  EXPECT_EQ(ui_->mensajes[0].titulo, "Atención");
  EXPECT_EQ(ui_->mensajes[0].texto,
            "No se ha enviado ningún correo.\nRechazados por el servidor (1): nadie@educacion.es (550 5.1.1 "
            "Buzon inexistente).");
  // The right address: one message with every teacher's and every group's timetable.
  Menu("MEnviarEmail", [] { return FormEnviarEmail && FormEnviarEmail->isVisible(); }, [&] {
    TFormEnviarEmail* f = FormEnviarEmail;
    f->PageControl->setCurrentWidget(f->TSEmailAdmin);
    EXPECT_EQ(f->EdDireccionEmailAdmin->text(), QStringLiteral("nadie@educacion.es"));  // kept
    Escribe(f->EdDireccionEmailAdmin, QStringLiteral("jefe@educacion.es"));
    Escribe(f->EdTituloEmailAdmin, QStringLiteral("Horarios"));
    f->BEnviarAdmin->click();
  });
  EXPECT_EQ(UltimoMensaje(), "Enviados (1): jefe@educacion.es.");
  ASSERT_TRUE(servidores::LeerCorreo(tmp / "correo" / "001.eml", tmp / "adm"));
  EXPECT_EQ(Leer(tmp / "adm" / "adjuntos.txt"), "Prof.pdf\nGrup.pdf");
  EXPECT_EQ(Leer(tmp / "adm" / "Prof.pdf").rfind("%PDF-", 0), 0u);
  EXPECT_EQ(Leer(tmp / "adm" / "Grup.pdf").rfind("%PDF-", 0), 0u);
  EXPECT_EQ(PdfsEn(prog / "ktemp"), std::vector<std::string>{});
}

// The administration's message goes with both timetables or not at all: a
// PDF that cannot be made is said, nothing is sent and the form stays.
TEST_F(Correo, LaAdministracionSinSusPdfNoSeEnvia) {
  smtp_ = std::make_unique<servidores::TServidor>("smtp", tmp / "correo", "centro", "secreto");
  ASSERT_TRUE(smtp_->Listo());
  // A folder where the groups' PDF should go: it cannot be written.
  fs::create_directories(prog / "ktemp" / "Grup.pdf" / "ocupado");
  bool abierto = false;
  Menu("MEnviarEmail", [] { return FormEnviarEmail && FormEnviarEmail->isVisible(); }, [&] {
    TFormEnviarEmail* f = FormEnviarEmail;
    Cuenta(f, smtp_->Puerto(), QStringLiteral("secreto"));
    f->PageControl->setCurrentWidget(f->TSEmailAdmin);
    // "Enviar" with an address that is none says so.
    Escribe(f->EdDireccionEmailAdmin, QStringLiteral("jefatura"));
    f->BEnviarAdmin->click();
    abierto = f->isVisible();
    Escribe(f->EdDireccionEmailAdmin, QStringLiteral("jefe@educacion.es"));
    f->BEnviarAdmin->click();
    abierto = abierto && f->isVisible();
    f->BCancelarAdmin->click();
  });
  EXPECT_TRUE(abierto);
  ASSERT_EQ(ui_->mensajes.size(), 2u);
  EXPECT_EQ(ui_->mensajes[0].texto, "La dirección del destinatario no es válida: jefatura");
  EXPECT_EQ(ui_->mensajes[1].texto,
            "No se han podido crear los horarios en PDF; no se ha enviado el correo.\n"
            "No se pudo crear el horario en PDF (1): Grup.pdf (es una carpeta, no un archivo).");
  // The one that was made does not stay behind.
  EXPECT_FALSE(fs::exists(prog / "ktemp" / "Prof.pdf"));
  EXPECT_FALSE(fs::exists(tmp / "correo" / "001.eml"));
}

// The tutor of a group named with "º" gets his group's timetable beside his
// own, and the account names the marked teacher who had no address.
// The administration's two PDFs are made with the window answering: it
// says which one is being made, and Cancelar stops before anything is sent.
TEST_F(Correo, LaAdministracionSePreparaALaVistaYSeCancela) {
  smtp_ = std::make_unique<servidores::TServidor>("smtp", tmp / "correo", "centro", "secreto");
  ASSERT_TRUE(smtp_->Listo());
  std::string estado;
  bool sigue = false;
  Menu("MEnviarEmail", [] { return FormEnviarEmail && FormEnviarEmail->isVisible(); }, [&] {
    TFormEnviarEmail* f = FormEnviarEmail;
    Cuenta(f, smtp_->Puerto(), QStringLiteral("secreto"));
    f->PageControl->setCurrentWidget(f->TSEmailAdmin);
    Escribe(f->EdDireccionEmailAdmin, QStringLiteral("jefe@educacion.es"));
    CuandoHaya([f] { return f->Ocupado() && f->LEstado->isVisible(); }, [f, &estado] {
      estado = f->LEstado->text().toStdString();
      QTest::mouseClick(f->BCancelarAdmin, Qt::LeftButton);
    });
    QTest::mouseClick(f->BEnviarAdmin, Qt::LeftButton);
    sigue = f->isVisible();
    f->BCancelarAdmin->click();
  });
  // Heard while the first or the second is made, as the window's turn came.
  EXPECT_TRUE(estado == "Preparando Prof.pdf (1 de 2)..." || estado == "Preparando Grup.pdf (2 de 2)...")
      << estado;
  EXPECT_TRUE(sigue);
  EXPECT_EQ(UltimoMensaje(), "Se ha cancelado el envío.\n\nNo se ha enviado ningún correo.");
  EXPECT_TRUE(Recibidos(tmp / "correo").empty());
  EXPECT_EQ(PdfsEn(prog / "ktemp"), std::vector<std::string>{});
}

TEST_F(Correo, ElTutorRecibeElHorarioDeSuGrupo) {
  smtp_ = std::make_unique<servidores::TServidor>("smtp", tmp / "correo", "centro", "secreto");
  ASSERT_TRUE(smtp_->Listo());
  std::string tutor;
  for (int32_t g = 0; g < NumGrupos; ++g)
    if (plat::TextoCampo(Grupos[g].Abrev) == "1\xBA" "A") tutor = plat::TextoCampo(Grupos[g].G.Tutor);
  ASSERT_FALSE(tutor.empty());
  int filaTutor = -1, filaSinDireccion = -1;
  std::string sinDireccion;
  {
    TTable t;
    t.DatabaseName = prog.string();
    t.TableName = "prof.dbf";
    t.Open();
    int i = 0;
    for (t.First(); !t.Eof(); t.Next(), ++i) {
      const std::string a = t.FieldByName("ABREV").AsString();
      if (a == tutor) {
        filaTutor = i;
        t.Edit();
        t.FieldByName("EMAIL").SetAsString("tutor@instituto.es");
        t.Post();
      } else if (filaSinDireccion < 0 && t.FieldByName("EMAIL").AsString().empty()) {
        filaSinDireccion = i;
        sinDireccion = a;
      }
    }
    t.Close();
  }
  ASSERT_GE(filaTutor, 0);
  ASSERT_GE(filaSinDireccion, 0);
  Menu("MEnviarEmail", [] { return FormEnviarEmail && FormEnviarEmail->isVisible(); }, [&] {
    TFormEnviarEmail* f = FormEnviarEmail;
    Cuenta(f, smtp_->Puerto(), QStringLiteral("secreto"));
    f->PageControl->setCurrentWidget(f->TSEmailProfes);
    f->BDesmarcaTodos->click();
    Clic(f->wwDBGridProfes, filaTutor, 1);
    Clic(f->wwDBGridProfes, filaSinDireccion, 1);
    f->BEnviarProfes->click();
    if (f->isVisible()) f->BCancelarProfes->click();  // nothing went
  });
  EXPECT_EQ(FormEnviarEmail, nullptr);
  ASSERT_EQ(ui_->mensajes.size(), 1u);
  EXPECT_EQ(ui_->mensajes[0].texto, "Enviados (1): " + plat::Win1252AUtf8(tutor) +
                                         ".\nSin dirección de correo (1): " + plat::Win1252AUtf8(sinDireccion) + ".");
  ASSERT_TRUE(servidores::LeerCorreo(tmp / "correo" / "001.eml", tmp / "m"));
  EXPECT_FALSE(fs::exists(tmp / "correo" / "002.eml"));
  const std::string grupo = "1\xC2\xBA" "A.pdf";
  EXPECT_EQ(Leer(tmp / "m" / "adjuntos.txt"), plat::Win1252AUtf8(tutor) + ".pdf\n" + grupo);
  EXPECT_EQ(Leer(tmp / "m" / grupo).rfind("%PDF-", 0), 0u);
  EXPECT_EQ(PdfsEn(prog / "ktemp"), std::vector<std::string>{});
}

// A mail server that takes the connection and never says a word: the
// window says whose message is going and keeps answering and painting;
// Esc or Cancelar ends it, and the account says nothing went. The form
// stays for another try, every mark as it was; the PDFs, readable by the
// user alone while they existed, are gone.
TEST_F(Correo, UnServidorQueNoRespondeSeCancela) {
  const std::vector<std::string> abrevs = ConDireccion(prog, 2);
  for (const bool conEsc : {true, false}) {
    SCOPED_TRACE(conEsc ? "Esc" : "Cancelar");
    smtp_ = std::make_unique<servidores::TServidor>("mudo", tmp / "mudo", "-", "-");
    ASSERT_TRUE(smtp_->Listo());
    const std::size_t antes = ui_->mensajes.size();
    bool enviando = false, pinta = false, privados = false, cancelando = false, tarde = false;
    std::vector<bool> marcas;
    bool abierto = false;
    QTimer* plazo = nullptr;
    Menu("MEnviarEmail", [] { return FormEnviarEmail && FormEnviarEmail->isVisible(); }, [&] {
      TFormEnviarEmail* f = FormEnviarEmail;
      Cuenta(f, smtp_->Puerto(), QStringLiteral("secreto"));
      Marcar(f, 2);
      auto* estado = f->findChild<QLabel*>(QStringLiteral("LEstado"));
      const QString primero = QStringLiteral("Enviando el horario de ");
      CuandoHaya([f, estado, primero] { return estado && estado->isVisible() && estado->text().startsWith(primero); },
                 [&, f, estado] {
                   // Whose message, to where, how many after it; only Cancelar left to press.
                   enviando = estado->text().contains(QStringLiteral(" a profe0@instituto.es; quedan 1 más.")) &&
                              !f->BEnviarProfes->isEnabled() && f->BCancelarProfes->isEnabled();
                   // The PDFs exist, readable by the user alone.
                   const std::vector<std::string> pdfs = PdfsEn(prog / "ktemp");
                   privados = !pdfs.empty();
                   for (const std::string& p : pdfs) {
                     struct stat st {};
                     privados = privados && ::stat((prog / "ktemp" / p).c_str(), &st) == 0 && (st.st_mode & 0777) == 0600;
                   }
                   // The window is drawn and its timers run while the server says nothing.
                   Pintadas p;
                   estado->installEventFilter(&p);
                   estado->update();
                   QTest::qWait(300);
                   estado->removeEventFilter(&p);
                   pinta = p.n > 0 && !f->BEnviarProfes->isEnabled();
                   if (conEsc) {
                     QWidget* foco = QApplication::focusWidget();
                     QTest::keyClick(foco && f->isAncestorOf(foco) ? foco : static_cast<QWidget*>(f), Qt::Key_Escape);
                   } else {
                     QTest::mouseClick(f->BCancelarProfes, Qt::LeftButton);
                   }
                   cancelando = estado->text() == QStringLiteral("Cancelando...") && f->isVisible();
                   // Within five seconds the sending has ended: still sending then is late.
                   plazo = new QTimer(f);
                   plazo->setSingleShot(true);
                   QObject::connect(plazo, &QTimer::timeout, f, [f, &tarde] { tarde = !f->BEnviarProfes->isEnabled(); });
                   plazo->start(5000);
                 });
      QTest::mouseClick(f->BEnviarProfes, Qt::LeftButton);
      if (plazo) plazo->stop();
      abierto = f->isVisible();
      marcas = Marcas(f, 3);
      QTest::mouseClick(f->BCancelarProfes, Qt::LeftButton);
    });
    EXPECT_TRUE(enviando);
    EXPECT_TRUE(privados);
    EXPECT_TRUE(pinta);
    EXPECT_TRUE(cancelando);
    EXPECT_NE(plazo, nullptr);
    EXPECT_FALSE(tarde);
    EXPECT_TRUE(abierto);
    EXPECT_EQ(marcas, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(FormEnviarEmail, nullptr);
    ASSERT_EQ(ui_->mensajes.size(), antes + 1);
    EXPECT_EQ(UltimoMensaje(), "Se ha cancelado el envío.\n\nNo se ha enviado ningún correo.\nSin enviar (2): " +
                                   abrevs[0] + ", " + abrevs[1] + ".");
    EXPECT_EQ(PdfsEn(prog / "ktemp"), std::vector<std::string>{});
  }
}

// The server refuses one address and, after two messages, any more: the
// sending goes past the refusal, stops at the limit, and says who went,
// who was refused and who is left; those sent are unmarked, so the next
// Enviar, once the server takes mail again, sends only the rest.
TEST_F(Correo, TrasUnRechazoElSegundoEnviarNoRepite) {
  const std::vector<std::string> a = ConDireccion(prog, 4);
  const fs::path buzon = tmp / "correo";
  smtp_ = std::make_unique<servidores::TServidor>(
      "smtp", buzon, "centro", "secreto",
      std::vector<std::string>{"--rechazar", "profe1@instituto.es", "--limite", "2"});
  ASSERT_TRUE(smtp_->Listo());
  std::vector<bool> tras1, tras2;
  bool abierto1 = false, abierto2 = false;
  Menu("MEnviarEmail", [] { return FormEnviarEmail && FormEnviarEmail->isVisible(); }, [&] {
    TFormEnviarEmail* f = FormEnviarEmail;
    Cuenta(f, smtp_->Puerto(), QStringLiteral("secreto"));
    Marcar(f, 4);
    QTest::mouseClick(f->BEnviarProfes, Qt::LeftButton);
    abierto1 = f->isVisible();
    tras1 = Marcas(f, 4);
    // The server takes mail again (the same mailbox, another port).
    smtp_ = std::make_unique<servidores::TServidor>("smtp", buzon, "centro", "secreto",
                                                    std::vector<std::string>{"--rechazar", "profe1@instituto.es"});
    ASSERT_TRUE(smtp_->Listo());
    f->PageControl->setCurrentWidget(f->TSConfigEmail);
    Escribe(f->EdPuertoSMTPEmailCentro, QString::number(smtp_->Puerto()));
    f->PageControl->setCurrentWidget(f->TSEmailProfes);
    QTest::mouseClick(f->BEnviarProfes, Qt::LeftButton);
    abierto2 = f->isVisible();
    tras2 = Marcas(f, 4);
    QTest::mouseClick(f->BCancelarProfes, Qt::LeftButton);
  });
  ASSERT_EQ(ui_->mensajes.size(), 2u);
  EXPECT_EQ(ui_->mensajes[0].titulo, "Atención");
  EXPECT_EQ(ui_->mensajes[0].texto,
            "El servidor de correo no admite más envíos por ahora.\n"
            "Respuesta del servidor: 421 4.7.0 Demasiados mensajes, vuelva mas tarde\n\n"
            "Enviados (2): " + a[0] + ", " + a[2] + ".\n"
            "Rechazados por el servidor (1): " + a[1] + " (profe1@instituto.es: 550 5.1.1 Buzon inexistente).\n"
            "Sin enviar (1): " + a[3] + ".");
  EXPECT_TRUE(abierto1);
  EXPECT_EQ(tras1, (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(ui_->mensajes[1].texto, "Enviados (1): " + a[3] + ".\n"
                                    "Rechazados por el servidor (1): " + a[1] +
                                        " (profe1@instituto.es: 550 5.1.1 Buzon inexistente).");
  EXPECT_TRUE(abierto2);
  EXPECT_EQ(tras2, (std::vector<bool>{false, true, false, false}));
  // Each teacher got his timetable once.
  EXPECT_EQ(Recibidos(buzon),
            (std::vector<std::string>{"profe0@instituto.es", "profe2@instituto.es", "profe3@instituto.es"}));
}

// The subject and the text go through Windows-1252, which keeps the dash,
// the euro sign and the ellipsis; a character it cannot keep is named
// before sending, and the user chooses.
TEST_F(Correo, ElAsuntoConRayaLlegaEntero) {
  ConDireccion(prog, 1);
  smtp_ = std::make_unique<servidores::TServidor>("smtp", tmp / "correo", "centro", "secreto");
  ASSERT_TRUE(smtp_->Listo());
  bool sigue = false;
  Menu("MEnviarEmail", [] { return FormEnviarEmail && FormEnviarEmail->isVisible(); }, [&] {
    TFormEnviarEmail* f = FormEnviarEmail;
    Cuenta(f, smtp_->Puerto(), QStringLiteral("secreto"));
    EXPECT_EQ(f->LTextoPuertoSMTP->text(), QStringLiteral("(Normalmente 25, 465 o 587)"));
    Marcar(f, 1);
    // A character beyond Windows-1252: said, and "No" sends nothing.
    Escribe(f->EdTituloEmailProfes, QStringLiteral("Horario de Győr"));
    ui_->Responder(plat::IDNO);
    QTest::mouseClick(f->BEnviarProfes, Qt::LeftButton);
    sigue = f->isVisible();
    Escribe(f->EdTituloEmailProfes, QStringLiteral("Horario — curso 2026"));
    f->MemoTextoEmailProfes->setFocus();
    f->MemoTextoEmailProfes->selectAll();
    Teclea(f->MemoTextoEmailProfes, QStringLiteral("Tasa: 5 €…\n"));
    QTest::mouseClick(f->BEnviarProfes, Qt::LeftButton);
  });
  EXPECT_TRUE(sigue);
  ASSERT_EQ(ui_->mensajes.size(), 2u);
  EXPECT_EQ(ui_->mensajes[0].texto,
            "Estos caracteres no se pueden guardar ni enviar y se cambiarán por \"?\": ő\n¿Enviar de todos modos?");
  EXPECT_EQ(FormEnviarEmail, nullptr);
  ASSERT_TRUE(servidores::LeerCorreo(tmp / "correo" / "001.eml", tmp / "m"));
  EXPECT_FALSE(fs::exists(tmp / "correo" / "002.eml"));
  EXPECT_EQ(Leer(tmp / "m" / "asunto.txt"), "Horario — curso 2026");
  EXPECT_EQ(Leer(tmp / "m" / "cuerpo.txt"), "Tasa: 5 €…\n");
  // Kept as typed for the next opening.
  EXPECT_EQ(LeerConfigCorreo().campos[CorreoAsuntoProfes], "Horario \x97 curso 2026");
}

TEST_F(Correo, ElEnviadorExterno) {
  Direcciones();
  const auto enviar = [&] {
    Menu("MEnviarEmail", [] { return FormEnviarEmail && FormEnviarEmail->isVisible(); }, [&] {
      TFormEnviarEmail* f = FormEnviarEmail;
      Cuenta(f, 25, QStringLiteral("secreto"));
      if (!f->CBGMail->isChecked()) QTest::mouseClick(f->CBGMail, Qt::LeftButton);
      f->PageControl->setCurrentWidget(f->TSEmailProfes);
      f->MemoTextoEmailProfes->setPlainText(Texto25());
      f->BEnviarProfes->click();
      if (f->isVisible()) f->BCancelarProfes->click();
    });
  };
  const fs::path trabajo = prog / "ktemp" / "CorreoGmail.ini";
  // No sender installed: said, and no job file left with the password.
  enviar();
  EXPECT_NE(UltimoMensaje().find("DovavaDudur"), std::string::npos) << UltimoMensaje();
  EXPECT_FALSE(fs::exists(trabajo));
  EXPECT_EQ(PdfsEn(prog / "ktemp"), std::vector<std::string>{});

  fs::create_directories(prog / "convertidores");
  fs::copy_file(MORBELAN_ENVIADOR_FALSO, prog / "convertidores" / "DovavaDudur");
  const std::size_t antes = ui_->mensajes.size();
  enviar();
  EXPECT_EQ(ui_->mensajes.size(), antes);
  // The sender read the job file, and once it ended the file went.
  const auto listo = [&] { return fs::exists(prog / "ktemp" / "enviador.txt") && !fs::exists(trabajo); };
  ASSERT_TRUE(EsperarHasta(listo, "the sender to read its job file and the file to go"));
  const std::string e = Leer(prog / "ktemp" / "enviador.txt");
  EXPECT_EQ(e.rfind("modo=600\nargs=importar ", 0), 0u) << e;
  plat::TIniFile ini(prog / "ktemp" / "recibido.ini", false);
  EXPECT_EQ(ini.ReadString("CONFIG", "Password", ""), "secreto");
  EXPECT_EQ(ini.ReadString("CONFIG", "TextoProfes19", ""), "L\xEDnea 20");
  EXPECT_FALSE(ini.ValueExists("CONFIG", "TextoProfes20"));
  EXPECT_EQ(ini.ReadString("PROF1", "Email", ""), "profe0@instituto.es");
  EXPECT_EQ(ini.ReadString("PROF2", "Email", ""), "profe2@instituto.es");
  EXPECT_EQ(ini.ReadString("PROF1", "Archi1", "").rfind((prog / "ktemp").string(), 0), 0u);
  // The sender has ended: the timetables it read went with the job file.
  EXPECT_EQ(PdfsEn(prog / "ktemp"), std::vector<std::string>{});
}

// Teachers whose names the file system spells alike: "X/1" and "X_1", and
// one named as the group another tutors. Each gets his own timetable, read
// from the PDF he received; the tutor gets his group's, not his namesake's.
TEST_F(Correo, CadaProfesorRecibeSuPropioHorario) {
  smtp_ = std::make_unique<servidores::TServidor>("smtp", tmp / "correo", "centro", "secreto");
  ASSERT_TRUE(smtp_->Listo());
  const std::string grupo = "1\xBA" "A";
  std::string tutor;
  for (int32_t g = 0; g < NumGrupos; ++g)
    if (plat::TextoCampo(Grupos[g].Abrev) == grupo) tutor = plat::TextoCampo(Grupos[g].G.Tutor);
  ASSERT_FALSE(tutor.empty());
  // The first three teachers other than the tutor take the colliding names,
  // typed into the teachers' table as a user renames them: the model and
  // every line that names them follow.
  const std::string nuevos[] = {"X/1", "X_1", grupo};
  std::vector<std::string> quienes;  // abbreviation of each marked row, in order
  std::map<std::string, std::string> nombre;  // abbreviation -> the model's name
  std::vector<int> filas;
  std::vector<std::string> antes;  // abbreviation of each marked row before
  {
    TTable t;
    t.DatabaseName = prog.string();
    t.TableName = "prof.dbf";
    t.Open();
    int i = 0;
    std::size_t n = 0;
    for (t.First(); !t.Eof(); t.Next(), ++i) {
      const std::string a = t.FieldByName("ABREV").AsString();
      const bool esTutor = a == tutor;
      if (!esTutor && n == 3) continue;
      filas.push_back(i);
      antes.push_back(a);
      quienes.push_back(esTutor ? a : nuevos[n++]);
    }
    t.Close();
  }
  TTable& prof = DataMod->TablaProf;
  ASSERT_TRUE(prof.Active());
  for (std::size_t k = 0; k < filas.size(); ++k) {
    for (prof.First(); !prof.Eof() && prof.FieldByName("ABREV").AsString() != antes[k];) prof.Next();
    ASSERT_FALSE(prof.Eof()) << antes[k];
    prof.Edit();
    prof.FieldByName("ABREV").SetAsString(quienes[k]);
    prof.FieldByName("EMAIL").SetAsString("profe" + std::to_string(filas[k]) + "@instituto.es");
    prof.Post();
    for (int32_t p = 0; p < NumProfes; ++p)
      if (plat::TextoCampo(Profes[p].Abrev) == quienes[k]) nombre[quienes[k]] = plat::TextoCampo(Profes[p].Nombre);
  }
  for (int32_t l = 0; l < NumLineas; ++l)
    for (std::size_t k = 0; k < filas.size(); ++k) {
      if (antes[k] != quienes[k]) {
        EXPECT_NE(plat::TextoCampo(LineasAsig[l].Prof), antes[k]) << "line " << l;
      }
    }
  ASSERT_EQ(filas.size(), 4u);
  for (const auto& [a, n] : nombre) ASSERT_FALSE(n.empty()) << a;
  Menu("MEnviarEmail", [] { return FormEnviarEmail && FormEnviarEmail->isVisible(); }, [&] {
    TFormEnviarEmail* f = FormEnviarEmail;
    Cuenta(f, smtp_->Puerto(), QStringLiteral("secreto"));
    f->PageControl->setCurrentWidget(f->TSEmailProfes);
    QTest::mouseClick(f->BDesmarcaTodos, Qt::LeftButton);
    for (int fila : filas) Clic(f->wwDBGridProfes, fila, 1);
    QTest::mouseClick(f->BEnviarProfes, Qt::LeftButton);
    if (f->isVisible()) f->BCancelarProfes->click();
  });
  ASSERT_EQ(ui_->mensajes.size(), 1u);
  EXPECT_EQ(ui_->mensajes[0].texto.rfind("Enviados (4): ", 0), 0u) << ui_->mensajes[0].texto;
  ASSERT_EQ(Recibidos(tmp / "correo").size(), 4u);
  // Each message by its recipient's row: the name on each attachment is the
  // one he would see anyway, its timetable his own.
  for (std::size_t k = 0; k < filas.size(); ++k) {
    const std::string& a = quienes[k];
    SCOPED_TRACE(plat::Win1252AUtf8(a));
    const fs::path sal = tmp / ("m" + std::to_string(k));
    ASSERT_TRUE(servidores::LeerCorreo(tmp / "correo" / ("00" + std::to_string(k + 1) + ".eml"), sal));
    EXPECT_EQ(Leer(sal / "para.txt"), "profe" + std::to_string(filas[k]) + "@instituto.es");
    const std::string propio = plat::NombreArchivoDeTexto(a) + ".pdf";
    const std::string suyo = pdf::Texto(sal / propio);
    EXPECT_NE(suyo.find(plat::Win1252AUtf8(nombre[a])), std::string::npos) << suyo;
    for (const auto& [otro, n] : nombre) {
      if (otro != a) {
        EXPECT_EQ(suyo.find(plat::Win1252AUtf8(n)), std::string::npos) << plat::Win1252AUtf8(otro);
      }
    }
    if (a == tutor) {
      const std::string delGrupo = "1\xC2\xBA" "A.pdf";
      EXPECT_EQ(Leer(sal / "adjuntos.txt"), propio + "\n" + delGrupo);
      // His group's timetable, not the teacher named as it.
      EXPECT_EQ(pdf::Texto(sal / delGrupo).find(plat::Win1252AUtf8(nombre[grupo])), std::string::npos);
      EXPECT_NE(pdf::Texto(sal / delGrupo), pdf::Texto(tmp / ("m" + std::to_string(k)) / propio));
    } else {
      EXPECT_EQ(Leer(sal / "adjuntos.txt"), propio);
    }
  }
  EXPECT_EQ(NombresEn(prog / "ktemp"), std::vector<std::string>{});
}

// A server that takes a whole message and answers it 3 s later, cancelled
// in between: the account says the message may have gone, the teacher is
// unmarked, and the next Enviar does not send him a second copy.
TEST_F(Correo, CancelarMientrasElServidorRespondeNoEnviaDosVeces) {
  const std::vector<std::string> a = ConDireccion(prog, 2);
  const fs::path buzon = tmp / "correo";
  smtp_ = std::make_unique<servidores::TServidor>("smtp", buzon, "centro", "secreto",
                                                  std::vector<std::string>{"--lento", "3"});
  ASSERT_TRUE(smtp_->Listo());
  std::vector<bool> tras1;
  std::size_t mensajesTras2 = 0;
  Menu("MEnviarEmail", [] { return FormEnviarEmail && FormEnviarEmail->isVisible(); }, [&] {
    TFormEnviarEmail* f = FormEnviarEmail;
    Cuenta(f, smtp_->Puerto(), QStringLiteral("secreto"));
    Marcar(f, 1);
    // Cancelar once the server holds the whole message and waits.
    CuandoHaya([&] { return fs::exists(buzon / "001.recibido"); },
               [f] { QTest::mouseClick(f->BCancelarProfes, Qt::LeftButton); });
    QTest::mouseClick(f->BEnviarProfes, Qt::LeftButton);
    tras1 = Marcas(f, 2);
    // The server took it meanwhile; Enviar again sends nobody.
    EXPECT_TRUE(EsperarHasta([&] { return fs::exists(buzon / "001.eml"); }, "the server to take the first mail"));
    QTest::mouseClick(f->BEnviarProfes, Qt::LeftButton);
    mensajesTras2 = ui_->mensajes.size();
    if (f->isVisible()) QTest::mouseClick(f->BCancelarProfes, Qt::LeftButton);
  });
  ASSERT_GE(ui_->mensajes.size(), 1u);
  EXPECT_EQ(ui_->mensajes[0].texto,
            "Se ha cancelado el envío.\n\n"
            "Quizá enviados, sin respuesta del servidor (1): " + a[0] + ".\n"
            "Se han desmarcado: márquelos de nuevo solo si está seguro de que no lo han recibido.");
  EXPECT_EQ(tras1, (std::vector<bool>{false, false}));
  EXPECT_EQ(mensajesTras2, 2u);
  // One copy on the server, however long it is given.
  EXPECT_EQ(Recibidos(buzon), std::vector<std::string>{"profe0@instituto.es"});
  EXPECT_FALSE(fs::exists(buzon / "002.recibido"));
}

// The status line that shows while sending takes no room from the tabs:
// Enviar and Cancelar stay where the user aimed at them.
TEST_F(Correo, CancelarNoSeMueveAlEnviar) {
  ConDireccion(prog, 1);
  smtp_ = std::make_unique<servidores::TServidor>("mudo", tmp / "mudo", "-", "-");
  ASSERT_TRUE(smtp_->Listo());
  QPoint antes, durante;
  QRect pestanaAntes, pestanaDurante;
  bool visto = false;
  Menu("MEnviarEmail", [] { return FormEnviarEmail && FormEnviarEmail->isVisible(); }, [&] {
    TFormEnviarEmail* f = FormEnviarEmail;
    Cuenta(f, smtp_->Puerto(), QStringLiteral("secreto"));
    Marcar(f, 1);
    QApplication::processEvents();
    antes = f->BCancelarProfes->mapTo(f, QPoint(0, 0));
    pestanaAntes = f->PageControl->geometry();
    CuandoHaya([f] { return f->Ocupado() && f->LEstado->isVisible(); }, [&, f] {
      QApplication::processEvents();
      visto = true;
      durante = f->BCancelarProfes->mapTo(f, QPoint(0, 0));
      pestanaDurante = f->PageControl->geometry();
      // A click where Cancelar was stops the sending.
      QWidget* ahi = f->childAt(antes + QPoint(5, 5));
      if (ahi) QTest::mouseClick(ahi, Qt::LeftButton, {}, ahi->mapFrom(f, antes + QPoint(5, 5)));
    });
    QTest::mouseClick(f->BEnviarProfes, Qt::LeftButton);
    if (f->isVisible()) QTest::mouseClick(f->BCancelarProfes, Qt::LeftButton);
  });
  EXPECT_TRUE(visto);
  EXPECT_EQ(durante, antes);
  EXPECT_EQ(pestanaDurante, pestanaAntes);
  EXPECT_NE(UltimoMensaje().find("Se ha cancelado el env\xC3\xADo."), std::string::npos) << UltimoMensaje();
}

// The exchange folder is a file: no timetable can be made, and the box
// says so as a warning, with the cause in Spanish.
TEST_F(Correo, UnHorarioQueNoSeHaceDiceSuCausa) {
  const std::vector<std::string> a = ConDireccion(prog, 1);
  smtp_ = std::make_unique<servidores::TServidor>("smtp", tmp / "correo", "centro", "secreto");
  ASSERT_TRUE(smtp_->Listo());
  Escribir(prog / "ktemp", "un archivo");
  Menu("MEnviarEmail", [] { return FormEnviarEmail && FormEnviarEmail->isVisible(); }, [&] {
    TFormEnviarEmail* f = FormEnviarEmail;
    Cuenta(f, smtp_->Puerto(), QStringLiteral("secreto"));
    Marcar(f, 1);
    QTest::mouseClick(f->BEnviarProfes, Qt::LeftButton);
    if (f->isVisible()) QTest::mouseClick(f->BCancelarProfes, Qt::LeftButton);
  });
  ASSERT_EQ(ui_->mensajes.size(), 1u);
  EXPECT_EQ(ui_->mensajes[0].texto, "No se pudo crear el horario en PDF (1): " + a[0] +
                                        " (una parte de la ruta es un archivo, no una carpeta).");
  EXPECT_EQ(ui_->mensajes[0].flags & 0xF0, plat::MB_ICONWARNING);
  EXPECT_EQ(ui_->mensajes[0].titulo, "Advertencia");
  EXPECT_EQ(Leer(prog / "ktemp"), "un archivo");
  EXPECT_TRUE(Recibidos(tmp / "correo").empty());
}

// The administration's message held whole by a server that had not yet
// answered when Cancelar came: Enviar to the same address asks first; No
// sends nothing, Sí sends it again.
TEST_F(Correo, LaAdministracionQuizaEnviadaPreguntaAntesDeRepetir) {
  const fs::path buzon = tmp / "correo";
  smtp_ = std::make_unique<servidores::TServidor>("smtp", buzon, "centro", "secreto",
                                                  std::vector<std::string>{"--lento", "3"});
  ASSERT_TRUE(smtp_->Listo());
  std::size_t trasNo = 0;
  Menu("MEnviarEmail", [] { return FormEnviarEmail && FormEnviarEmail->isVisible(); }, [&] {
    TFormEnviarEmail* f = FormEnviarEmail;
    Cuenta(f, smtp_->Puerto(), QStringLiteral("secreto"));
    f->PageControl->setCurrentWidget(f->TSEmailAdmin);
    Escribe(f->EdDireccionEmailAdmin, QStringLiteral("jefe@educacion.es"));
    CuandoHaya([&] { return fs::exists(buzon / "001.recibido"); },
               [f] { QTest::mouseClick(f->BCancelarAdmin, Qt::LeftButton); });
    QTest::mouseClick(f->BEnviarAdmin, Qt::LeftButton);
    EXPECT_TRUE(EsperarHasta([&] { return fs::exists(buzon / "001.eml"); }, "the server to take the first mail"));
    ui_->Responder(plat::IDNO);
    QTest::mouseClick(f->BEnviarAdmin, Qt::LeftButton);
    trasNo = Recibidos(buzon).size();
    ui_->Responder(plat::IDYES);
    QTest::mouseClick(f->BEnviarAdmin, Qt::LeftButton);
  });
  ASSERT_EQ(ui_->mensajes.size(), 4u);
  EXPECT_EQ(ui_->mensajes[0].texto,
            "Se ha cancelado el envío.\n\n"
            "Quizá enviados, sin respuesta del servidor (1): jefe@educacion.es.\n"
            "Antes de enviarlo otra vez se le preguntará.");
  for (std::size_t i : {1u, 2u})
    EXPECT_EQ(ui_->mensajes[i].texto, "El último correo a jefe@educacion.es quizá llegó: el servidor no "
                                      "respondió. ¿Enviarlo otra vez?");
  EXPECT_EQ(trasNo, 1u);
  EXPECT_EQ(ui_->mensajes[3].texto, "Enviados (1): jefe@educacion.es.");
  EXPECT_EQ(Recibidos(buzon), (std::vector<std::string>{"jefe@educacion.es", "jefe@educacion.es"}));
}

// Closing the form does not forget what went: a teacher whose message may
// have gone (the server held it whole when Cancelar came) or went before a
// server failure cut the send short is left unmarked when the form opens
// again, the form says so, and its Enviar sends only the rest: the server
// gets one copy per teacher.
TEST_F(Correo, ReabrirNoEnviaDosVeces) {
  const struct {
    const char* caso;
    int profes;
    std::vector<std::string> opciones;  // the server's at the first send
    bool cancelar;                      // Cancelar once it holds the first message
    std::vector<bool> alReabrir;
  } casos[] = {
      {"cancelled while the server answers", 2, {"--lento", "3"}, true, {false, true}},
      {"cut short by the server after two", 4, {"--limite", "2"}, false, {false, false, true, true}},
  };
  const std::string archivo = ArchivoDatos;
  int n = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // The timetable opened again, and nothing of the case before: the list
    // of what was sent from it goes.
    ASSERT_EQ(AbrirHorario(*v_, archivo, false), 1);
    fs::remove(prog / ArchivoEnviosCorreo);
    const std::vector<std::string> a = ConDireccion(prog, c.profes);
    const fs::path buzon = tmp / ("correo" + std::to_string(++n));
    smtp_ = std::make_unique<servidores::TServidor>("smtp", buzon, "centro", "secreto", c.opciones);
    ASSERT_TRUE(smtp_->Listo());
    std::vector<bool> alAbrir, reabierto;
    QString aviso;
    bool avisoVisible = false;
    Menu("MEnviarEmail", [] { return FormEnviarEmail && FormEnviarEmail->isVisible(); }, [&] {
      TFormEnviarEmail* f = FormEnviarEmail;
      Cuenta(f, smtp_->Puerto(), QStringLiteral("secreto"));
      f->PageControl->setCurrentWidget(f->TSEmailProfes);
      alAbrir = Marcas(f, c.profes);
      Marcar(f, c.profes);
      if (c.cancelar)
        CuandoHaya([&] { return fs::exists(buzon / "001.recibido"); },
                   [f] { QTest::mouseClick(f->BCancelarProfes, Qt::LeftButton); });
      QTest::mouseClick(f->BEnviarProfes, Qt::LeftButton);
      // The form stays after a cancel or a failure; closed here.
      if (f->isVisible()) QTest::mouseClick(f->BCancelarProfes, Qt::LeftButton);
    });
    EXPECT_EQ(FormEnviarEmail, nullptr);
    EXPECT_EQ(alAbrir, std::vector<bool>(c.profes, true));
    // The server took meanwhile what it held; then takes mail again.
    EXPECT_TRUE(EsperarHasta([&] { return fs::exists(buzon / "001.eml"); }, "the server to take the first mail"));
    smtp_ = std::make_unique<servidores::TServidor>("smtp", buzon, "centro", "secreto");
    ASSERT_TRUE(smtp_->Listo());
    Menu("MEnviarEmail", [] { return FormEnviarEmail && FormEnviarEmail->isVisible(); }, [&] {
      TFormEnviarEmail* f = FormEnviarEmail;
      f->PageControl->setCurrentWidget(f->TSConfigEmail);
      Escribe(f->EdPuertoSMTPEmailCentro, QString::number(smtp_->Puerto()));
      f->PageControl->setCurrentWidget(f->TSEmailProfes);
      QApplication::processEvents();
      reabierto = Marcas(f, c.profes);
      avisoVisible = f->LYaEnviados->isVisible();
      aviso = f->LYaEnviados->text();
      QTest::mouseClick(f->BEnviarProfes, Qt::LeftButton);
      if (f->isVisible()) QTest::mouseClick(f->BCancelarProfes, Qt::LeftButton);
    });
    EXPECT_EQ(reabierto, c.alReabrir);
    EXPECT_TRUE(avisoVisible);
    const std::string quienes = c.cancelar ? "Quizá enviados, sin respuesta del servidor (1): " + a[0] + "."
                                           : "Enviados (2): " + a[0] + ", " + a[1] + ".";
    EXPECT_EQ(aviso.toStdString(),
              "Desde este horario ya se ha enviado el correo a estos profesores, que se han desmarcado: "
              "márquelos solo si deben recibir otra copia.\n" + quienes);
    // One copy for each teacher, however long the server is given.
    QTest::qWait(500);
    std::vector<std::string> esperados;
    for (int i = 0; i < c.profes; ++i) esperados.push_back("profe" + std::to_string(i) + "@instituto.es");
    std::vector<std::string> recibidos = Recibidos(buzon);
    std::sort(recibidos.begin(), recibidos.end());
    EXPECT_EQ(recibidos, esperados);
  }
}

// The administration's message that may have gone: after closing the form
// and opening it again, Enviar to that address still asks first, and the
// question's default (what Enter answers) is No: nothing more is sent.
TEST_F(Correo, LaPreguntaDeLaAdministracionSigueTrasReabrir) {
  const fs::path buzon = tmp / "correo";
  smtp_ = std::make_unique<servidores::TServidor>("smtp", buzon, "centro", "secreto",
                                                  std::vector<std::string>{"--lento", "3"});
  ASSERT_TRUE(smtp_->Listo());
  Menu("MEnviarEmail", [] { return FormEnviarEmail && FormEnviarEmail->isVisible(); }, [&] {
    TFormEnviarEmail* f = FormEnviarEmail;
    Cuenta(f, smtp_->Puerto(), QStringLiteral("secreto"));
    f->PageControl->setCurrentWidget(f->TSEmailAdmin);
    Escribe(f->EdDireccionEmailAdmin, QStringLiteral("jefe@educacion.es"));
    CuandoHaya([&] { return fs::exists(buzon / "001.recibido"); },
               [f] { QTest::mouseClick(f->BCancelarAdmin, Qt::LeftButton); });
    QTest::mouseClick(f->BEnviarAdmin, Qt::LeftButton);
    if (f->isVisible()) QTest::mouseClick(f->BCancelarAdmin, Qt::LeftButton);
  });
  ASSERT_EQ(ui_->mensajes.size(), 1u);
  // The cancel's account does not deny what may have gone.
  EXPECT_EQ(ui_->mensajes[0].texto,
            "Se ha cancelado el envío.\n\n"
            "Quizá enviados, sin respuesta del servidor (1): jefe@educacion.es.\n"
            "Antes de enviarlo otra vez se le preguntará.");
  EXPECT_TRUE(EsperarHasta([&] { return fs::exists(buzon / "001.eml"); }, "the server to take the first mail"));
  bool sigue = false;
  Menu("MEnviarEmail", [] { return FormEnviarEmail && FormEnviarEmail->isVisible(); }, [&] {
    TFormEnviarEmail* f = FormEnviarEmail;
    f->PageControl->setCurrentWidget(f->TSEmailAdmin);
    EXPECT_EQ(f->EdDireccionEmailAdmin->text(), QStringLiteral("jefe@educacion.es"));
    // Unanswered by the script: the box's default button, as Enter.
    QTest::mouseClick(f->BEnviarAdmin, Qt::LeftButton);
    sigue = f->isVisible();
    QTest::mouseClick(f->BCancelarAdmin, Qt::LeftButton);
  });
  EXPECT_TRUE(sigue);
  ASSERT_EQ(ui_->mensajes.size(), 2u);
  EXPECT_EQ(ui_->mensajes[1].texto,
            "El último correo a jefe@educacion.es quizá llegó: el servidor no respondió. ¿Enviarlo otra vez?");
  EXPECT_NE(ui_->mensajes[1].flags & plat::MB_DEFBUTTON2, 0);
  EXPECT_EQ(ui_->mensajes[1].respuesta, plat::IDNO);
  QTest::qWait(500);
  EXPECT_EQ(Recibidos(buzon), std::vector<std::string>{"jefe@educacion.es"});
}

// A teacher's tick box cleared with the keyboard (the arrows to it, then
// Space) is cleared for good: the grid shows it clear, the e-mail does not
// go to him and the export leaves him out.
TEST_F(Correo, EspacioDesmarcaDeVerdad) {
  const std::vector<std::string> a = ConDireccion(prog, 3);
  // The third is refused by the server: the form stays, its grid in sight.
  smtp_ = std::make_unique<servidores::TServidor>("smtp", tmp / "correo", "centro", "secreto",
                                                  std::vector<std::string>{"--rechazar", "profe2@instituto.es"});
  ASSERT_TRUE(smtp_->Listo());
  // Row 0's name cell, Down, Left until the tick box: the second teacher's.
  const auto aSuCasilla = [](QTableWidget* g) {
    Clic(g, 0, 3);
    QTest::keyClick(g, Qt::Key_Down);
    for (int i = 0; i < 2; ++i) QTest::keyClick(g, Qt::Key_Left);
    return g->currentIndex().row() == 1 && g->currentIndex().column() == 1;
  };
  std::vector<bool> trasEspacio, trasEnviar;
  bool enSuCasilla = false;
  Menu("MEnviarEmail", [] { return FormEnviarEmail && FormEnviarEmail->isVisible(); }, [&] {
    TFormEnviarEmail* f = FormEnviarEmail;
    Cuenta(f, smtp_->Puerto(), QStringLiteral("secreto"));
    Marcar(f, 3);
    enSuCasilla = aSuCasilla(f->wwDBGridProfes);
    QTest::keyClick(f->wwDBGridProfes, Qt::Key_Space);
    trasEspacio = Marcas(f, 3);
    QTest::mouseClick(f->BEnviarProfes, Qt::LeftButton);
    trasEnviar = Marcas(f, 3);
    if (f->isVisible()) QTest::mouseClick(f->BCancelarProfes, Qt::LeftButton);
  });
  EXPECT_TRUE(enSuCasilla);
  EXPECT_EQ(trasEspacio, (std::vector<bool>{true, false, true}));
  // The one sent is cleared, the refused one still marked, the second as Space left him.
  EXPECT_EQ(trasEnviar, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(Recibidos(tmp / "correo"), std::vector<std::string>{"profe0@instituto.es"});
  ASSERT_FALSE(ui_->mensajes.empty());
  EXPECT_EQ(ui_->mensajes[0].texto.find(a[1]), std::string::npos) << ui_->mensajes[0].texto;

  // The teacher export: Space on the second teacher's box, then Exportar.
  ASSERT_NO_FATAL_FAILURE(Servidores());
  fs::create_directories(tmp / "srv-ftp" / "html");
  std::vector<bool> vg;
  std::string abrev1;
  enSuCasilla = false;
  Menu("MExportaraVigilarmento", [] { return FormExportarVigilarmento && FormExportarVigilarmento->isVisible(); },
       [&] {
         TFormExportarVigilarmento* f = FormExportarVigilarmento;
         abrev1 = f->gridProfes->item(1, 2)->text().toStdString();
         enSuCasilla = aSuCasilla(f->gridProfes);
         QTest::keyClick(f->gridProfes, Qt::Key_Space);
         for (int fila = 0; fila < 3; ++fila) vg.push_back(f->gridProfes->item(fila, 1)->checkState() == Qt::Checked);
         QTest::mouseClick(f->BExportar, Qt::LeftButton);
       });
  EXPECT_TRUE(enSuCasilla);
  ASSERT_NE(abrev1, "*");  // the undetermined teacher is never exported anyway
  EXPECT_EQ(vg, (std::vector<bool>{true, false, true}));
  const std::string xml = Leer(tmp / "srv-ftp" / "html" / "fiexport41.xml");
  ASSERT_FALSE(xml.empty());
  EXPECT_EQ(xml.find("<profe><idprof>" + plat::Utf8AWin1252(abrev1) + "</idprof>"), std::string::npos);
  EXPECT_NE(xml.find("<profe><idprof>"), std::string::npos);
}

// Two marked teachers with one address: both are named, with the address,
// before anything goes, and the question's default sends nothing.
TEST_F(Correo, DosProfesoresConUnaDireccionSeNombranAntes) {
  const std::vector<std::string> a = ConDireccion(prog, 2);
  {
    TTable t;
    t.DatabaseName = prog.string();
    t.TableName = "prof.dbf";
    t.Open();
    t.First();
    t.Next();
    t.Edit();
    t.FieldByName("EMAIL").SetAsString("Profe0@instituto.es");
    t.Post();
    t.Close();
  }
  smtp_ = std::make_unique<servidores::TServidor>("smtp", tmp / "correo", "centro", "secreto");
  ASSERT_TRUE(smtp_->Listo());
  bool sigue = false;
  Menu("MEnviarEmail", [] { return FormEnviarEmail && FormEnviarEmail->isVisible(); }, [&] {
    TFormEnviarEmail* f = FormEnviarEmail;
    Cuenta(f, smtp_->Puerto(), QStringLiteral("secreto"));
    Marcar(f, 2);
    QTest::mouseClick(f->BEnviarProfes, Qt::LeftButton);
    sigue = f->isVisible();
    QTest::mouseClick(f->BCancelarProfes, Qt::LeftButton);
  });
  EXPECT_TRUE(sigue);
  ASSERT_EQ(ui_->mensajes.size(), 1u);
  EXPECT_EQ(ui_->mensajes[0].texto,
            "Estos profesores tienen la misma dirección de correo: sus horarios llegarán al mismo buzón.\n"
            "profe0@instituto.es: " + a[0] + ", " + a[1] + "\n¿Enviar de todos modos?");
  EXPECT_EQ(ui_->mensajes[0].respuesta, plat::IDNO);
  EXPECT_TRUE(Recibidos(tmp / "correo").empty());
  EXPECT_EQ(PdfsEn(prog / "ktemp"), std::vector<std::string>{});
}

// The teacher export's status line takes no room from its buttons: Cancelar
// stays where the user aimed at it.
TEST_F(Red, VigilarmentoCancelarNoSeMueve) {
  ftp_ = std::make_unique<servidores::TServidor>("mudo", tmp / "srv-ftp", "-", "-");
  web_ = std::make_unique<servidores::TServidor>("http", tmp / "srv-web", "servicio_user1", "servicio_clave");
  ASSERT_TRUE(ftp_->Listo() && web_->Listo());
  Registro("clave_ftp_0001");
  QPoint antes, durante;
  bool visto = false;
  Menu("MExportaraVigilarmento", [] { return FormExportarVigilarmento && FormExportarVigilarmento->isVisible(); },
       [&] {
         TFormExportarVigilarmento* f = FormExportarVigilarmento;
         QApplication::processEvents();
         antes = f->BCancelar->mapTo(f, QPoint(0, 0));
         CuandoHaya([f] { return f->Ocupado() && f->LEstado->isVisible(); }, [&, f] {
           QApplication::processEvents();
           visto = true;
           durante = f->BCancelar->mapTo(f, QPoint(0, 0));
           // A click where Cancelar was stops the transfer.
           QWidget* ahi = f->childAt(antes + QPoint(5, 5));
           if (ahi) QTest::mouseClick(ahi, Qt::LeftButton, {}, ahi->mapFrom(f, antes + QPoint(5, 5)));
         });
         QTest::mouseClick(f->BExportar, Qt::LeftButton);
         if (FormExportarVigilarmento && f->isVisible()) QTest::mouseClick(f->BCancelar, Qt::LeftButton);
       });
  EXPECT_TRUE(visto);
  EXPECT_EQ(durante, antes);
  EXPECT_EQ(FormExportarVigilarmento, nullptr);
  EXPECT_EQ(UltimoMensaje(), "Se ha cancelado el envío: Vigilarmento no ha recibido nada.");
}

// The cloud store's own folder holds the only copy of a timetable opened
// from the store. Whatever comes into the folder under the same name (the
// same name opened again after "Sí" saved the edit there, or another
// timetable saved to the store under it), the bytes the user saved stay on
// disk, and the user hears where.
TEST_F(Red, NubeNoPisaLaCopiaSalvadaEnSuCarpeta) {
  ASSERT_NO_FATAL_FAILURE(Servidores());
  const fs::path nube = prog / "nube", propio = ArchivoDatos;
  const fs::path copia = nube / "horario (copia).dat";
  const std::string marca = "cambiado tras abrirlo de la nube";
  const auto abrirDeNube = [&] {
    Menu("MAbrirhorariodesdelanube", [] { return FormNube && FormNube->isVisible() && FormNube->Listo(); }, [&] {
      Clic(FormNube->SG, 0, 1);
      QTest::mouseClick(FormNube->BOK, Qt::LeftButton);
    });
  };
  const struct {
    const char* caso;
    bool abrirOtraVez;  // else another timetable is saved to the store as "horario"
  } casos[] = {{"the same name opened again, Sí saving the edit first", true},
               {"another timetable saved to the store under the name", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    fs::remove_all(nube);
    for (const auto& e : fs::directory_iterator(tmp / "srv-ftp")) fs::remove(e.path());
    ASSERT_EQ(AbrirHorario(*v_, propio.string(), false), 1);
    ASSERT_TRUE(SalvarEnNube(prog, DestinoNube(prog), "horario").ok);
    const std::string enLaNube = Leer(tmp / "srv-ftp" / "horario.zip");
    DatosModificados = 0;
    abrirDeNube();
    ASSERT_EQ(fs::path(ArchivoDatos), nube / "horario.dat");
    ASSERT_FALSE(fs::exists(tmp / "srv-ftp" / "horario.zip"));  // the folder holds the only copy
    // Edited where it was opened.
    std::snprintf(NotasSolucion, 200, "%s", marca.c_str());
    DatosModificados = 1;
    ui_->mensajes.clear();
    if (c.abrirOtraVez) {
      // A copy of the same name reaches the store again.
      Escribir(tmp / "srv-ftp" / "horario.zip", enLaNube);
      ui_->Responder(plat::IDYES);  // "¿Salvar?"
      abrirDeNube();
      ASSERT_FALSE(ui_->mensajes.empty());
      EXPECT_NE(ui_->mensajes[0].texto.find("ha sido modificado"), std::string::npos);
      EXPECT_EQ(fs::path(ArchivoDatos), nube / "horario.dat");
    } else {
      ::MSalvarDatosClick(*v_);
      ASSERT_EQ(DatosModificados, 0);
      ASSERT_EQ(AbrirHorario(*v_, propio.string(), false), 1);
      ui_->mensajes.clear();
      Menu("MSalvarhorarioenlanube", [] { return FormNube && FormNube->isVisible() && FormNube->Listo(); }, [&] {
        Escribe(FormNube->EdNombre, QStringLiteral("horario"));
        QTest::mouseClick(FormNube->BOK, Qt::LeftButton);
      });
      EXPECT_TRUE(fs::exists(tmp / "srv-ftp" / "horario.zip"));
    }
    // The saved edit is on disk under another name; the name holds what
    // came in.
    EXPECT_TRUE(fs::exists(copia));
    EXPECT_NE(Leer(copia).find(marca), std::string::npos);
    EXPECT_TRUE(fs::exists(nube / "horario (copia).cfg"));
    EXPECT_EQ(Leer(nube / "horario.dat").find(marca), std::string::npos);
    bool dicho = false;
    for (const auto& m : ui_->mensajes) dicho |= m.texto.find("horario (copia).dat") != std::string::npos;
    EXPECT_TRUE(dicho) << UltimoMensaje();
  }
}

// Enter is never a deletion: in the name field it saves, and a question
// whose Yes loses a stored timetable answers No to Enter (the seam answers
// with the default button, as a second Enter would).
TEST_F(Red, NubeIntroDosVecesNoBorraNada) {
  ASSERT_NO_FATAL_FAILURE(Servidores());
  const std::string guardado = "el horario guardado de otro ordenador";
  const struct {
    const char* caso;
    bool borrar;  // "Borrar archivo" clicked, then Enter
    const char* pregunta;
  } casos[] = {
      {"Enter in the name field", false, "Ya hay en la nube un horario llamado otro"},
      {"Enter on the delete question", true, "¿Está usted seguro de borrar otro de la nube?"},
  };
  DatosModificados = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Escribir(tmp / "srv-ftp" / "otro.zip", guardado);
    ui_->mensajes.clear();
    bool sigue = false;
    Menu("MSalvarhorarioenlanube", [] { return FormNube && FormNube->isVisible() && FormNube->Listo(); }, [&] {
      FormNube->EdNombre->setFocus();
      Escribe(FormNube->EdNombre, QStringLiteral("otro"));
      if (c.borrar)
        QTest::mouseClick(FormNube->BBorrar, Qt::LeftButton);
      else
        QTest::keyClick(FormNube->EdNombre, Qt::Key_Return);
      sigue = FormNube && FormNube->isVisible();
      if (sigue) QTest::mouseClick(FormNube->BCancel, Qt::LeftButton);
    });
    EXPECT_TRUE(sigue);
    ASSERT_EQ(ui_->mensajes.size(), 1u);
    EXPECT_EQ(UltimoMensaje().rfind(c.pregunta, 0), 0u) << UltimoMensaje();
    EXPECT_EQ(ui_->mensajes[0].respuesta, plat::IDNO);
    EXPECT_EQ(Leer(tmp / "srv-ftp" / "otro.zip"), guardado);
  }
  EXPECT_EQ(Peticiones().find("borra.php"), std::string::npos);
  EXPECT_EQ(Peticiones().find("sube.php"), std::string::npos);
}

}  // namespace

}  // namespace prueba_red_recorrido
