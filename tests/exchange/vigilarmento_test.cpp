// The teacher export to the attendance product: the XML file checked with
// xmllint and against a golden file, the upload and the announcement
// against loopback servers.
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <sstream>

#include "exchange/MensajesRed.h"
#include "exchange/exportarVigilarmento.h"
#include "tests/Servidores.h"
#include "tests/exchange/Escuela.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_vigilarmento {

namespace {

using prueba::ProgramaConEscuela;
using prueba::Leer;
using prueba::Escribir;
namespace fs = std::filesystem;

std::string Salida(const std::string& orden) {
  std::string r;
  if (FILE* f = ::popen(orden.c_str(), "r")) {
    char b[4096];
    std::size_t n;
    while ((n = std::fread(b, 1, sizeof b, f)) > 0) r.append(b, n);
    ::pclose(f);
  }
  return r;
}

class Vigilarmento : public ProgramaConEscuela {
 protected:
  std::vector<TFilaProfe> profes;
  std::vector<TFilaAsig> asigs;

  void SetUp() override {
    ProgramaConEscuela::SetUp();
    const int32_t mat = escuela::Asig("MAT"), len = escuela::Asig("LEN");
    plat::CopiarCampo(NomAsig[mat].Nombre, "Matem\xE1ticas");
    plat::CopiarCampo(NomAsig[len].Nombre, "Lengua & Literatura");
    const int32_t g1a = escuela::Grupo("1A"), g1b = escuela::Grupo("1B");
    const int32_t p1 = escuela::Prof("P1"), p2 = escuela::Prof("P2"), p3 = escuela::Prof("P3");
    const int32_t a1 = escuela::Aula("A1");
    UltimaSesion = -1;
    NuevaSesion(0, mat, g1a, p1, a1, 1, 3);          // the second half hour, an hour and a half
    NuevaSesion(0, mat, g1a, p1, a1, -1, 2);         // unplaced
    NuevaSesion(0, mat, g1a, NINGUNO, a1, 5, 2);     // no teacher
    NuevaSesion(NINGUNO, mat, g1a, p1, a1, 7, 2);    // a deleted line
    TSesion& s4 = NuevaSesion(1, len, g1b, p1, NINGUNO, 16, 2);
    s4.ProfAsignado = p2;  // the assigned teacher wins
    s4.AulaElegida = a1;   // the resolved classroom when it has none of its own
    NuevaSesion(2, mat, NINGUNO, p3, NINGUNO, 59, 1);  // an unmarked teacher's session
    TSesion& s6 = NuevaSesion(3, mat, g1a, INDETERMINADO, a1, 24, 2);
    s6.ProfElegido = p2;  // "*" resolved to P2
    profes = {{"P1", "Ana & Luis <jefa>", "", ""},
              {"*", "Indeterminado", "", ""},
              {"P2", "Jos\xE9 N\xFA\xF1\x65z \x80uro", "", ""},
              {"P3", "Pedro", "", ""}};
    asigs = {{"P1", "1A", "MAT"}, {"P1", "", "LEN"}, {"P1", "1B", "XYZ"}, {"P2", "1A", "LEN"},
             {"P3", "1B", "MAT"}};
    MarcarProfesExportar(true);
    MarcasProfExportar[3] = 0;
  }
};

TEST(VigilarmentoTexto, CaracteresYHoras) {
  const std::pair<std::string, std::string> textos[] = {
      {"a&b<c>d", "a&amp;b&lt;c&gt;d"},
      {"Jos\xE9", "Jos\xE9"},          // Latin-1 stays as it is
      {"\x80 \x99", "&#8364; &#8482;"},  // the Windows-1252 extras as references
      {"a\x81z", "a?z"},               // an unassigned byte
      {"a\x01z", "a?z"},               // a control character XML refuses
      {"\"'", "\"'"},
  };
  for (const auto& [e, s] : textos) EXPECT_EQ(TextoXml(e), s) << e;
  const std::pair<int, const char*> horas[] = {{2, "1"}, {3, "1,5"}, {1, "0,5"}, {0, "0"}, {41, "20,5"}};
  for (const auto& [m, s] : horas) EXPECT_EQ(HorasDecimales(m), s) << m;
  EXPECT_EQ(ArchivoVigilarmento("41"), "fiexport41.xml");
  for (const char* c : {"", "../x", "a/b", "a\\b", ".."}) EXPECT_EQ(ArchivoVigilarmento(c), "") << c;
  EXPECT_EQ(PeticionVigilarmento("41", "2018 a&b", true),
            "/vqt19/vgexporta.php?idcentrovg=41&curso=2018%20a%26b&borrar=si");
  EXPECT_EQ(PeticionVigilarmento("41", "2018", false), "/vqt19/vgexporta.php?idcentrovg=41&curso=2018&borrar=no");
}

TEST(VigilarmentoTexto, MarcasMasAllaDeLaTabla) {
  MarcarProfesExportar(true);
  EXPECT_TRUE(ProfeMarcadoExportar(999));
  EXPECT_FALSE(ProfeMarcadoExportar(1000));
  CambiarMarcaExportar(1000);  // nothing beyond the table
  CambiarMarcaExportar(5);
  EXPECT_FALSE(ProfeMarcadoExportar(5));
}

TEST_F(Vigilarmento, ElArchivoCoincideConElDeReferencia) {
  // The decimal comma does not depend on the locale.
  std::setlocale(LC_NUMERIC, "C");
  int contados = -1;
  const std::string xml = XmlVigilarmento(profes, asigs, "2018/19 1\xBA", &contados);
  EXPECT_EQ(contados, 2);
  EXPECT_EQ(xml, Leer(MORBELAN_GOLDEN "/fiexport41.xml"));
  EXPECT_EQ(xml.find('\n'), std::string::npos);
  Escribir(dir / "x.xml", xml);
  EXPECT_EQ(std::system(("xmllint --noout '" + (dir / "x.xml").string() + "'").c_str()), 0);
  // The declared encoding holds: the euro sign comes back as itself.
  EXPECT_EQ(Salida("xmllint --xpath 'string(//profe[2]/nombre)' '" + (dir / "x.xml").string() + "'"),
            "Jos\xC3\xA9 N\xC3\xBA\xC3\xB1\x65z \xE2\x82\xACuro\n");
  EXPECT_EQ(Salida("xmllint --xpath 'count(//sesion)' '" + (dir / "x.xml").string() + "'"), "4\n");
}

TEST_F(Vigilarmento, SinMarcasQuedanLasSesiones) {
  MarcarProfesExportar(false);
  int contados = -1;
  const std::string xml = XmlVigilarmento(profes, asigs, "2018", &contados);
  EXPECT_EQ(contados, 0);
  EXPECT_EQ(xml.find("<profe>"), std::string::npos);
  EXPECT_NE(xml.find("<sesion>"), std::string::npos);
  // "*" is never exported, even marked alone.
  MarcasProfExportar[1] = 1;
  EXPECT_EQ(XmlVigilarmento(profes, asigs, "2018", &contados).find("<profe>"), std::string::npos);
}

// Each failure of the network in the program's words, with the limit that
// ran out or the server's own answer, and never the library's.
TEST(MensajesRed, CadaFalloEnCastellano) {
  using plat::net::FalloRed;
  const auto fallo = [](FalloRed f, long segundos = 0, std::string respuesta = {}, long codigo = 0) {
    plat::net::TResultado r;
    r.fallo = f;
    r.segundos = segundos;
    r.respuesta = std::move(respuesta);
    r.codigo = codigo;
    r.maximo = 1048576;
    r.detalle = "Operation timed out after 30000 milliseconds";
    return r;
  };
  const std::pair<plat::net::TResultado, std::string> casos[] = {
      {fallo(FalloRed::LimiteConexion, 30), "No se ha podido conectar con el servidor h.es en 30 segundos."},
      {fallo(FalloRed::SinRespuesta, 30), "El servidor h.es no ha respondido en 30 segundos."},
      {fallo(FalloRed::SinDatos, 60),
       "El servidor h.es ha dejado de enviar y de recibir datos durante 60 segundos."},
      {fallo(FalloRed::SinTerminar, 120), "El servidor h.es no ha terminado en 120 segundos."},
      {fallo(FalloRed::Lenta, 120),
       "La transferencia con el servidor h.es iba demasiado despacio: no ha terminado en 120 segundos."},
      {fallo(FalloRed::Demasiado), "El servidor h.es env\xED" "a m\xE1s de 1048576 bytes."},
      {fallo(FalloRed::Http, 0, {}, 500), "El servicio web h.es ha respondido con el error HTTP 500."},
      {fallo(FalloRed::Rechazado, 0, "553 Could not create file."),
       "El servidor h.es ha rechazado la operaci\xF3n.\nRespuesta del servidor: 553 Could not create file."},
      {fallo(FalloRed::ServidorDesconocido), "No se encuentra el servidor h.es."},
      {fallo(FalloRed::Cortada), "El servidor h.es ha cortado la conexi\xF3n."},
      {fallo(FalloRed::Otro), "Ha fallado la comunicaci\xF3n con el servidor h.es."},
  };
  for (const auto& [r, texto] : casos) EXPECT_EQ(TextoFalloRed(r, "h.es"), texto);
}

class VigilarmentoServidores : public Vigilarmento {
 protected:
  servidores::TServidor ftp{"ftp", tmp.ruta() / "srv-ftp", "vgftp1", "clave_ftp_0001"};
  servidores::TServidor web{"http", tmp.ruta() / "srv-web", "servicio_user1", "servicio_clave"};
  TDestinoVigilarmento Destino() {
    return {"41", {web.Url("http"), "servicio_user1", "servicio_clave", ""},
            {ftp.Url("ftp"), "vgftp1", "clave_ftp_0001", ""}};
  }
  std::string Peticiones() { return Leer(tmp.ruta() / "srv-web" / "peticiones.txt"); }
};

TEST_F(VigilarmentoServidores, SubeYAnuncia) {
  ASSERT_TRUE(ftp.Listo() && web.Listo());
  fs::create_directories(tmp.ruta() / "srv-ftp" / "html");
  Escribir(tmp.ruta() / "srv-web" / "vgexporta.txt", "\r\n 7 sesiones nuevas \r\n");
  const TResultadoVigilarmento r =
      ExportarVigilarmento(dir, Destino(), profes, asigs, "2018 \xF1&", true);
  ASSERT_TRUE(r.ok) << r.mensaje;
  EXPECT_EQ(r.profesores, 2);
  EXPECT_EQ(r.mensaje, "Se han enviado 2 profesores.\nSe han modificado 7 sesiones nuevas");
  EXPECT_EQ(Leer(tmp.ruta() / "srv-ftp" / "html" / "fiexport41.xml"), Leer(dir / "fiexport41.xml"));
  EXPECT_EQ(Peticiones(), "/vqt19/vgexporta.php\tidcentrovg=41&curso=2018 \xC3\xB1&&borrar=si\tAgente\t"
                          "application/x-www-form-urlencoded\t0\tno-cache\tauth\n");
}

TEST_F(VigilarmentoServidores, LosFallosSeDicen) {
  ASSERT_TRUE(ftp.Listo() && web.Listo());
  fs::create_directories(tmp.ruta() / "srv-ftp" / "html");
  TDestinoVigilarmento d = Destino();
  // No centre code: nothing is written.
  d.centro = "";
  TResultadoVigilarmento r = ExportarVigilarmento(dir, d, profes, asigs, "2018", false);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.mensaje.find("IdCentroVG"), std::string::npos);
  // A refused FTP login: reported, and no announcement.
  d = Destino();
  d.ftp.clave = "mala";
  r = ExportarVigilarmento(dir, d, profes, asigs, "2018", false);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.mensaje,
            "No se ha podido enviar el archivo a Vigilarmento.\n"
            "El servidor 127.0.0.1 no acepta el usuario o la contrase\xF1" "a.\n"
            "Respuesta del servidor: 530 Authentication failed.\n"
            "Vigilarmento no ha recibido nada; el archivo fiexport41.xml que ten\xED" "a antes, si lo ten\xED" "a, "
            "sigue como estaba.");
  EXPECT_TRUE(fs::exists(dir / "fiexport41.xml"));
  EXPECT_FALSE(fs::exists(tmp.ruta() / "srv-ftp" / "html" / "fiexport41.xml"));
  EXPECT_EQ(Peticiones(), "");
  // A refused announcement.
  d = Destino();
  d.web.clave = "mala";
  r = ExportarVigilarmento(dir, d, profes, asigs, "2018", false);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.mensaje,
            "El archivo est\xE1 en el servidor de Vigilarmento, pero el servicio web no ha aceptado el aviso: "
            "Vigilarmento no lo tomar\xE1 hasta que se exporte de nuevo.\n"
            "El servicio web 127.0.0.1 no acepta el usuario o la contrase\xF1" "a (error HTTP 401).");
  // No servers configured.
  r = ExportarVigilarmento(dir, {"41", {}, {}}, profes, asigs, "2018", false);
  EXPECT_FALSE(r.ok);
}

// An FTP server that never greets: the limit that ran out, in Spanish, and
// what the server holds; no announcement.
TEST_F(VigilarmentoServidores, UnServidorMudoSeDiceConSuLimite) {
  servidores::TServidor mudo("mudo", tmp.ruta() / "mudo", "-", "-");
  ASSERT_TRUE(mudo.Listo() && web.Listo());
  TDestinoVigilarmento d = Destino();
  d.ftp.url = mudo.Url("ftp");
  d.ftp.segundosConexion = 2;
  const TResultadoVigilarmento r = ExportarVigilarmento(dir, d, profes, asigs, "2018", false);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.mensaje,
            "No se ha podido enviar el archivo a Vigilarmento.\n"
            "El servidor 127.0.0.1 no ha respondido en 2 segundos.\n"
            "Vigilarmento no ha recibido nada; el archivo fiexport41.xml que ten\xED" "a antes, si lo ten\xED" "a, "
            "sigue como estaba.");
  EXPECT_EQ(Peticiones(), "");
}

// A server that takes the file a few bytes a second: still taking it when
// the time runs out, which is said as slowness, not as a server that did
// not answer; nothing is announced.
TEST_F(VigilarmentoServidores, UnaSubidaLentaSeDiceLenta) {
  servidores::TServidor lento("ftp", tmp.ruta() / "lento", "vgftp1", "clave_ftp_0001", {"--lento", "200"});
  ASSERT_TRUE(lento.Listo() && web.Listo());
  fs::create_directories(tmp.ruta() / "lento" / "html");
  TDestinoVigilarmento d = Destino();
  d.ftp.url = lento.Url("ftp");
  d.ftp.segundos = 8;
  d.ftp.segundosSinDatos = 2;
  // An export of a large school: the systems between take it at once.
  Escribir(dir / "fiexport41.xml", std::string(40000, 'x'));
  const TResultadoVigilarmento r = EnviarVigilarmento(dir, d, "2018", false, 2);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.cancelado);
  EXPECT_EQ(r.mensaje,
            "No se ha podido enviar el archivo a Vigilarmento.\n"
            "La transferencia con el servidor 127.0.0.1 iba demasiado despacio: no ha terminado en 8 segundos.\n"
            "Vigilarmento no ha recibido nada; el archivo fiexport41.xml que ten\xED" "a antes, si lo ten\xED" "a, "
            "sigue como estaba.");
  EXPECT_EQ(Peticiones(), "");
}

}  // namespace

}  // namespace prueba_vigilarmento
