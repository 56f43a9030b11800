// The network clients against loopback servers the tests start, and the zip
// archives.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <functional>
#include <cstring>
#include <thread>
#include <vector>
#include <fstream>
#include <sstream>

#include "platform/files/Archivos.h"
#include "platform/ini/Registro.h"
#include "platform/net/Red.h"
#include "platform/net/Zip.h"
#include "tests/Servidores.h"
#include "tests/TempDir.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_red {

namespace fs = std::filesystem;
using namespace plat::net;

namespace {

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

// Bytes of every value, so that a transfer that is not binary shows.
std::string TodosLosBytes(int veces) {
  std::string s;
  for (int v = 0; v < veces; ++v)
    for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
  s += "\r\n\n\r";
  return s;
}

int Sistema(const std::string& c) { return std::system(c.c_str()); }

}  // namespace

TEST(Red, CodificarUrl) {
  const std::pair<std::string, std::string> casos[] = {
      {"2018", "2018"},
      {"a b&c=d", "a%20b%26c%3Dd"},
      {"Horario_1.zip", "Horario_1.zip"},
      {std::string("a\xF1o"), "a%F1o"},  // the 8-bit byte as it is
      {"", ""},
  };
  for (const auto& [entrada, salida] : casos) EXPECT_EQ(CodificarUrl(entrada), salida) << entrada;
}

TEST(Red, LasDireccionesSiguenAlEsquemaYAlPuerto) {
  TCuentaSmtp c{"mail.example", 25, "", "", ""};
  EXPECT_EQ(UrlSmtp(c), "smtp://mail.example:25");
  c.puerto = 587;
  EXPECT_EQ(UrlSmtp(c), "smtp://mail.example:587");
  c.puerto = 465;  // implicit TLS
  EXPECT_EQ(UrlSmtp(c), "smtps://mail.example:465");
  c.puerto = 2525;
  c.tlsImplicito = true;
  EXPECT_EQ(UrlSmtp(c), "smtps://mail.example:2525");

  TServicio f{"ftps://ftp.example:21/", "u", "c", ""};
  EXPECT_TRUE(FtpConTls(f));
  EXPECT_EQ(UrlFtp(f, "html", "fiexport7.xml"), "ftp://ftp.example:21/html/fiexport7.xml");
  f.url = "ftp://ftp.example";
  EXPECT_FALSE(FtpConTls(f));
  // The host a message names.
  const std::pair<const char*, const char*> hosts[] = {
      {"ftp://usuario@ftp.example:21/html", "ftp.example"}, {"http://127.0.0.1:8080", "127.0.0.1"},
      {"https://servicio.example", "servicio.example"}, {"http://[::1]:80/", "::1"}, {"", ""}};
  for (const auto& [url, host] : hosts) EXPECT_EQ(HostDe(url), host) << url;
  EXPECT_EQ(UrlFtp(f, "", "a b.zip"), "ftp://ftp.example/a%20b.zip");
}

TEST(Red, CabecerasCodificadas) {
  EXPECT_EQ(CabeceraCodificada("Horario 2018"), "Horario 2018");
  EXPECT_EQ(CabeceraCodificada("a\xC3\xB1o"), "=?UTF-8?B?YcOxbw==?=");
  // A long text is cut into words between characters.
  std::string largo;
  for (int i = 0; i < 40; ++i) largo += "\xC3\xB1";
  const std::string c = CabeceraCodificada(largo);
  EXPECT_NE(c.find("?= =?UTF-8?B?"), std::string::npos);
  EXPECT_EQ(c.find('\n'), std::string::npos);
}

TEST(RegistroRed, ValoresYServiciosDelArchivoDeSoloLectura) {
  TempDir d;
  // No file: empty values, no service.
  EXPECT_EQ(plat::ValorRegistroCentro(d.ruta(), "IdCentro"), "");
  EXPECT_FALSE(plat::ServicioRegistro(d.ruta(), "Web").Configurado());
  Escribir(d / "registro.ini",
           "[HKEY_CURRENT_USER\\SOFTWARE\\Wow6432Node\\Qurex19]\nIdCentro=41000\n[Web]\nUrl=http://127.0.0.1:1\n"
           "Usuario=u\nClave=c\n[Red]\nArchivoCA=/tmp/ca.pem\n");
  // Only the 32-bit twin exists: it is read.
  EXPECT_EQ(plat::ValorRegistroCentro(d.ruta(), "IdCentro"), "41000");
  Escribir(d / "registro.ini",
           "[HKEY_CURRENT_USER\\SOFTWARE\\Qurex19]\nIdCentroVG=77\n[HKEY_CURRENT_USER\\SOFTWARE\\Wow6432Node\\Qurex19]\nIdCentro=41000\n");
  // The first key exists without the value: the code is empty.
  EXPECT_EQ(plat::ValorRegistroCentro(d.ruta(), "IdCentro"), "");
  EXPECT_EQ(plat::ValorRegistroCentro(d.ruta(), "IdCentroVG"), "77");
  Escribir(d / "registro.ini", "[Web]\nUrl=https://h\nUsuario=u\nClave=c\n[Red]\nArchivoCA=/tmp/ca.pem\n");
  const TServicio s = plat::ServicioRegistro(d.ruta(), "Web");
  EXPECT_EQ(s.url, "https://h");
  EXPECT_EQ(s.usuario, "u");
  EXPECT_EQ(s.clave, "c");
  EXPECT_EQ(s.archivoCA, "/tmp/ca.pem");
}

TEST(Zip, CrearListarYExtraer) {
  TempDir d;
  const std::string dat = TodosLosBytes(50), cfg = "configuracion";
  Escribir(d / "h.dat", dat);
  Escribir(d / "h.cfg", cfg);
  std::string error;
  ASSERT_TRUE(plat::zip::CrearZip(d / "h.zip", {{d / "h.dat", "h.dat"}, {d / "h.cfg", "h.cfg"}}, &error))
      << error;
  std::vector<std::string> nombres;
  ASSERT_TRUE(plat::zip::ListarZip(d / "h.zip", nombres, &error));
  EXPECT_EQ(nombres, (std::vector<std::string>{"h.dat", "h.cfg"}));
  // unzip agrees, and the entries are deflated.
  EXPECT_EQ(Sistema("unzip -t -q '" + (d / "h.zip").string() + "' >/dev/null"), 0);
  EXPECT_EQ(Sistema("unzip -v '" + (d / "h.zip").string() + "' | grep -q 'Defl:.*h.dat'"), 0);
  ASSERT_TRUE(plat::zip::ExtraerZip(d / "h.zip", {"h.dat", "h.cfg"}, d / "fuera", &error)) << error;
  EXPECT_EQ(Leer(d / "fuera" / "h.dat"), dat);
  EXPECT_EQ(Leer(d / "fuera" / "h.cfg"), cfg);
  // A missing expected entry refuses the archive and writes nothing.
  EXPECT_FALSE(plat::zip::ExtraerZip(d / "h.zip", {"h.dat", "otro.cfg"}, d / "nada", &error));
  EXPECT_FALSE(fs::exists(d / "nada" / "h.dat"));
  // Not an archive.
  Escribir(d / "no.zip", "PK no es un zip");
  EXPECT_FALSE(plat::zip::ExtraerZip(d / "no.zip", {"h.dat"}, d / "nada", &error));
  EXPECT_FALSE(error.empty());
}

TEST(Zip, NombresInseguros) {
  const std::pair<const char*, bool> casos[] = {
      {"h.dat", false}, {"sub/h.dat", false}, {"..h.dat", false}, {"/etc/passwd", true},
      {"../h.dat", true}, {"a/../../h.dat", true}, {"a\\..\\h.dat", true}, {"C:h.dat", true},
      {"\\h.dat", true}, {"..", true}, {"", true},
  };
  for (const auto& [n, inseguro] : casos) EXPECT_EQ(plat::zip::NombreInseguro(n), inseguro) << n;
}

TEST(Zip, ArchivosHostilesSeRechazan) {
  TempDir d;
  // Archives made by Python's zipfile, as another program could make them.
  const auto hacer = [&](const std::string& nombre, const std::string& entradas) {
    return Sistema(servidores::Python() + " -c \"import zipfile; z=zipfile.ZipFile('" +
                   (d / nombre).string() + "','w',zipfile.ZIP_DEFLATED); " + entradas +
                   " z.close()\"");
  };
  ASSERT_EQ(hacer("punto.zip", "z.writestr('h.dat','d'); z.writestr('h.cfg','c'); z.writestr('../fuera.txt','x');"), 0);
  ASSERT_EQ(hacer("absoluto.zip", "z.writestr('h.dat','d'); z.writestr('h.cfg','c'); z.writestr('/tmp/fuera.txt','x');"), 0);
  ASSERT_EQ(hacer("extra.zip", "z.writestr('H.DAT','d'); z.writestr('h.cfg','c'); z.writestr('leeme.txt','x');"), 0);
  std::string error;
  for (const char* n : {"punto.zip", "absoluto.zip"}) {
    EXPECT_FALSE(plat::zip::ExtraerZip(d / n, {"h.dat", "h.cfg"}, d / "dentro", &error)) << n;
    EXPECT_NE(error.find("saldría de su carpeta"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(d / "dentro" / "h.dat"));
  }
  EXPECT_FALSE(fs::exists(d / "fuera.txt"));
  // Only the expected entries are unpacked, under the expected names.
  ASSERT_TRUE(plat::zip::ExtraerZip(d / "extra.zip", {"h.dat", "h.cfg"}, d / "dentro", &error)) << error;
  EXPECT_EQ(Leer(d / "dentro" / "h.dat"), "d");
  EXPECT_FALSE(fs::exists(d / "dentro" / "leeme.txt"));

  // A damaged entry fails its checksum: nothing is written.
  const std::string grande = TodosLosBytes(40);
  Escribir(d / "g.dat", grande);
  Escribir(d / "g.cfg", "c");
  ASSERT_TRUE(plat::zip::CrearZip(d / "g.zip", {{d / "g.dat", "g.dat"}, {d / "g.cfg", "g.cfg"}}));
  std::string z = Leer(d / "g.zip");
  z[200] = static_cast<char>(z[200] ^ 0x55);
  Escribir(d / "g.zip", z);
  EXPECT_FALSE(plat::zip::ExtraerZip(d / "g.zip", {"g.dat", "g.cfg"}, d / "roto", &error));
  EXPECT_FALSE(fs::exists(d / "roto" / "g.dat"));
}

// Whether an archive holds exactly the bytes of files beside it: the same
// file, another of the same size, a longer or a shorter one, an entry it
// lacks, a name in other letter case, a damaged entry.
TEST(Zip, MismoContenidoQueLosArchivos) {
  TempDir d;
  const std::string dat = TodosLosBytes(60), cfg = "configuracion";
  Escribir(d / "h.dat", dat);
  Escribir(d / "h.cfg", cfg);
  ASSERT_TRUE(plat::zip::CrearZip(d / "h.zip", {{d / "h.dat", "h.dat"}, {d / "h.cfg", "h.cfg"}}));
  std::string otro = dat;
  otro[otro.size() - 1] = static_cast<char>(otro.back() ^ 1);
  Escribir(d / "otro.dat", otro);
  Escribir(d / "largo.dat", dat + "x");
  Escribir(d / "corto.dat", dat.substr(1));
  std::string roto = Leer(d / "h.zip");
  roto[100] = static_cast<char>(roto[100] ^ 0x55);
  Escribir(d / "roto.zip", roto);
  const struct {
    const char* caso;
    const char* zip;
    std::vector<std::pair<std::string, fs::path>> entradas;
    bool igual;
  } casos[] = {
      {"the same files", "h.zip", {{"h.dat", d / "h.dat"}, {"h.cfg", d / "h.cfg"}}, true},
      {"names in other letter case", "h.zip", {{"H.DAT", d / "h.dat"}}, true},
      {"one byte other", "h.zip", {{"h.dat", d / "otro.dat"}}, false},
      {"the file longer", "h.zip", {{"h.dat", d / "largo.dat"}}, false},
      {"the file shorter", "h.zip", {{"h.dat", d / "corto.dat"}}, false},
      {"an entry the archive lacks", "h.zip", {{"h.dat", d / "h.dat"}, {"n.cfg", d / "h.cfg"}}, false},
      {"a file that is not there", "h.zip", {{"h.dat", d / "nada.dat"}}, false},
      {"a damaged entry", "roto.zip", {{"h.dat", d / "h.dat"}}, false},
      {"no archive", "nada.zip", {{"h.dat", d / "h.dat"}}, false},
  };
  for (const auto& c : casos)
    EXPECT_EQ(plat::zip::MismoContenido(d / c.zip, c.entradas), c.igual) << c.caso;
}

// An archive written on a disk that fails as a full, a read-only or an
// unwritable one does: refused with the system's cause, the previous
// archive whole, nothing left beside it.
TEST(Zip, CrearEnUnDiscoQueFalla) {
  TempDir d;
  Escribir(d / "h.dat", TodosLosBytes(20));
  Escribir(d / "h.cfg", "configuracion");
  const fs::path carpeta = d / "destino";
  fs::create_directories(carpeta);
  Escribir(carpeta / "h.zip", "el archivo anterior");
  for (const int err : {ENOSPC, EROFS, EACCES}) {
    SCOPED_TRACE(err);
    std::string error;
    {
      const plat::DiscoFallido disco(carpeta, err);
      EXPECT_FALSE(plat::zip::CrearZip(carpeta / "h.zip", {{d / "h.dat", "h.dat"}, {d / "h.cfg", "h.cfg"}}, &error));
    }
    EXPECT_NE(error.find(plat::CausaSistema(err)), std::string::npos) << error;
    EXPECT_EQ(Leer(carpeta / "h.zip"), "el archivo anterior");
    std::vector<std::string> hay;
    for (const auto& e : fs::directory_iterator(carpeta)) hay.push_back(e.path().filename().string());
    EXPECT_EQ(hay, std::vector<std::string>{"h.zip"});
  }
}

// Archives of many entries: refused by their number before any entry is
// read, and the check for names repeated letter case aside compares each
// name with a few others, not with all of them.
TEST(Zip, MuchasEntradasSeRechazanPorSuNumero) {
  TempDir d;
  for (const int relleno : {10000, 200000}) {
    SCOPED_TRACE(relleno);
    const fs::path zip = d / ("m" + std::to_string(relleno) + ".zip");
    ASSERT_EQ(Sistema(servidores::Python() + " '" + MORBELAN_ZIPS_HOSTILES + "' muchas '" + zip.string() +
                      "' " + std::to_string(relleno)),
              0);
    const std::uint64_t entradas = static_cast<std::uint64_t>(relleno) + 3;
    std::uint64_t declaradas = 0;
    ASSERT_TRUE(plat::zip::EntradasDeclaradas(zip, declaradas));
    EXPECT_EQ(declaradas, entradas);
    std::string error;
    EXPECT_FALSE(plat::zip::ExtraerZip(zip, {"n.dat", "n.cfg"}, d / "fuera", &error));
    EXPECT_NE(error.find("tiene " + std::to_string(entradas) + " entradas"), std::string::npos) << error;
    EXPECT_NE(error.find("como mucho 16"), std::string::npos) << error;
    EXPECT_TRUE(!fs::exists(d / "fuera") || fs::is_empty(d / "fuera"));
    // The archive's names (listed by the library for the smaller one; the
    // larger would only time the library): n.dat and N.DAT, first and last,
    // are found in a number of comparisons that grows with the names.
    std::vector<std::string> nombres = {"n.dat", "n.cfg"};
    char relleno7[16];
    for (int i = 0; i < relleno; ++i) {
      std::snprintf(relleno7, sizeof relleno7, "%07d", i);
      nombres.push_back(std::string("relleno/") + relleno7);
    }
    nombres.push_back("N.DAT");
    if (relleno == 10000) {
      std::vector<std::string> listados;
      ASSERT_TRUE(plat::zip::ListarZip(zip, listados, &error)) << error;
      EXPECT_EQ(listados, nombres);
    }
    std::string a, b;
    std::uint64_t comparaciones = 0;
    EXPECT_TRUE(plat::zip::NombresRepetidos(nombres, &a, &b, &comparaciones));
    EXPECT_EQ(a, "n.dat");
    EXPECT_EQ(b, "N.DAT");
    EXPECT_LE(comparaciones, entradas);
    nombres.pop_back();
    comparaciones = 0;
    EXPECT_FALSE(plat::zip::NombresRepetidos(nombres, nullptr, nullptr, &comparaciones));
    EXPECT_LE(comparaciones, entradas);
  }
  // The archives the program makes, and those of other archivers with a
  // folder entry and their metadata, are under the limit.
  Escribir(d / "h.dat", "dat");
  Escribir(d / "h.cfg", "cfg");
  ASSERT_TRUE(plat::zip::CrearZip(d / "h.zip", {{d / "h.dat", "h.dat"}, {d / "h.cfg", "h.cfg"}}));
  std::uint64_t n = 0;
  ASSERT_TRUE(plat::zip::EntradasDeclaradas(d / "h.zip", n));
  EXPECT_EQ(n, 2u);
  ASSERT_EQ(Sistema(servidores::Python() + " -c \"import zipfile; z=zipfile.ZipFile('" + (d / "mac.zip").string() +
                    "','w'); [z.writestr(x,'x') for x in ['h/', 'h/h.dat', 'h/h.cfg', '__MACOSX/', "
                    "'__MACOSX/h/', '__MACOSX/h/._h.dat', '__MACOSX/h/._h.cfg', 'h.dat', 'h.cfg']]; z.close()\""),
            0);
  std::string error;
  EXPECT_TRUE(plat::zip::ExtraerZip(d / "mac.zip", {"h.dat", "h.cfg"}, d / "mac", &error)) << error;
  // No end record: not an archive.
  Escribir(d / "no.zip", "PK no es un zip");
  EXPECT_FALSE(plat::zip::EntradasDeclaradas(d / "no.zip", n));
}

namespace {

// Resident memory in KiB as the kernel counts it: now, and at its peak since
// the peak was last reset.
long MemoriaKiB(const char* campo) {
  std::ifstream f("/proc/self/status");
  for (std::string l; std::getline(f, l);)
    if (l.rfind(campo, 0) == 0) return std::atol(l.c_str() + std::strlen(campo));
  return -1;
}

bool ReiniciarPico() {
  std::ofstream f("/proc/self/clear_refs");
  f << "5";
  f.flush();
  return static_cast<bool>(f);
}

}  // namespace

TEST(Zip, ArchivosQueEngananSobreSuTamanoSeRechazanSinGastarMemoria) {
  TempDir d;
  const auto hacer = [&](const std::string& modo, const std::string& nombre, const std::string& mib) {
    return Sistema(servidores::Python() + " '" + MORBELAN_ZIPS_HOSTILES + "' " + modo + " '" +
                   (d / nombre).string() + "' " + mib);
  };
  // A few hundred bytes declaring 2 GiB; 1 GiB of zeros in about 1 MB; the
  // same declaring 100 bytes; 16 MiB of zeros, under the entry limit but far
  // beyond what a timetable compresses to.
  ASSERT_EQ(hacer("declarado", "declarado.zip", ""), 0);
  ASSERT_EQ(hacer("bomba", "bomba.zip", "1024"), 0);
  ASSERT_EQ(hacer("mentira", "mentira.zip", "64"), 0);
  ASSERT_EQ(hacer("bomba", "razon.zip", "16"), 0);
  ASSERT_EQ(hacer("bomba", "buena.zip", "1"), 0);
  ASSERT_LT(fs::file_size(d / "declarado.zip"), 400u);
  ASSERT_LT(fs::file_size(d / "bomba.zip"), 2u << 20);
  const plat::zip::TLimitesZip limites{std::uint64_t{32} << 20, 200, std::uint64_t{4} << 20};
  const struct {
    const char* archivo;
    const char* motivo;
  } casos[] = {
      {"declarado.zip", "mayor que el mayor archivo de horario"},
      {"bomba.zip", "mayor que el mayor archivo de horario"},
      {"mentira.zip", "dañada la entrada n.dat"},
      {"razon.zip", "se expande mucho"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.archivo);
    ASSERT_TRUE(ReiniciarPico());
    const long antes = MemoriaKiB("VmRSS:");
    std::string error;
    EXPECT_FALSE(plat::zip::ExtraerZip(d / c.archivo, {"n.dat", "n.cfg"}, d / "fuera", &error, limites));
    const long pico = MemoriaKiB("VmHWM:");
    EXPECT_NE(error.find(c.motivo), std::string::npos) << error;
    // Pieces of the entry, never the entry: far under a few tens of MB.
    EXPECT_LT(pico - antes, 24 * 1024) << "antes " << antes << " KiB, pico " << pico << " KiB";
    // Nothing written, not even a temporary file.
    EXPECT_TRUE(!fs::exists(d / "fuera") || fs::is_empty(d / "fuera"));
  }
  // A small file of zeros compresses as well as a bomb and is a timetable's
  // right: under the allowance the ratio is not asked.
  std::string error;
  ASSERT_TRUE(plat::zip::ExtraerZip(d / "buena.zip", {"n.dat", "n.cfg"}, d / "fuera", &error, limites))
      << error;
  EXPECT_EQ(fs::file_size(d / "fuera" / "n.dat"), 1u << 20);
  EXPECT_EQ(Leer(d / "fuera" / "n.cfg"), "cfg");
}

TEST(Zip, NombresIgualesSalvoMayusculasSeRechazan) {
  TempDir d;
  ASSERT_EQ(Sistema(servidores::Python() + " '" + MORBELAN_ZIPS_HOSTILES + "' mayusculas '" +
                    (d / "dos.zip").string() + "'"),
            0);
  std::string error;
  EXPECT_FALSE(plat::zip::ExtraerZip(d / "dos.zip", {"n.dat", "n.cfg"}, d / "fuera", &error));
  EXPECT_NE(error.find("n.dat"), std::string::npos) << error;
  EXPECT_NE(error.find("N.DAT"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(d / "fuera" / "n.dat"));
  EXPECT_FALSE(fs::exists(d / "fuera" / "n.cfg"));
}

class Http : public ::testing::Test {
 protected:
  TempDir d;
  servidores::TServidor web{"http", d / "web", "servicio_user1", "servicio_clave"};
  TServicio Servicio() const { return {web.Url("http"), "servicio_user1", "servicio_clave", ""}; }
  std::vector<std::string> Peticiones() {
    std::vector<std::string> r;
    std::ifstream f(d / "web" / "peticiones.txt");
    for (std::string l; std::getline(f, l);) r.push_back(l);
    return r;
  }
};

TEST_F(Http, PostConAutenticacionYConsulta) {
  ASSERT_TRUE(web.Listo());
  Escribir(d / "web" / "vgexporta.txt", "  12 sesiones\r\n");
  const TRespuestaHttp r =
      PostHttp(Servicio(), "/vqt19/vgexporta.php?idcentrovg=7&curso=" + CodificarUrl("2018 a&b") + "&borrar=si");
  ASSERT_TRUE(r.ok) << r.detalle;
  EXPECT_EQ(r.codigo, 200);
  EXPECT_EQ(r.cuerpo, "  12 sesiones\r\n");
  const auto p = Peticiones();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0], "/vqt19/vgexporta.php\tidcentrovg=7&curso=2018 a&b&borrar=si\tAgente\t"
                  "application/x-www-form-urlencoded\t0\tno-cache\tauth");
}

TEST_F(Http, CredencialesMalasYServidorAusente) {
  ASSERT_TRUE(web.Listo());
  TServicio s = Servicio();
  s.clave = "otra";
  TRespuestaHttp r = PostHttp(s, "/vqt19/nube/lista_nube.php?cod_centro=1");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.codigo, 401);
  // A port nobody listens on: the port of a server that has gone.
  int puerto;
  {
    servidores::TServidor breve("http", d / "breve", "u", "c");
    ASSERT_TRUE(breve.Listo());
    puerto = breve.Puerto();
  }
  s.url = "http://127.0.0.1:" + std::to_string(puerto);
  r = PostHttp(s, "/x");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.fallo, FalloRed::Ninguno);
  EXPECT_FALSE(PostHttp(TServicio{}, "/x").ok);
}

TEST_F(Http, LaRespuestaSeCortaAlMaximo) {
  ASSERT_TRUE(web.Listo());
  Escribir(d / "web" / "lista.txt", std::string(30000, 'x'));
  const TRespuestaHttp r = PostHttp(Servicio(), "/vqt19/nube/lista_nube.php?cod_centro=1", 10240);
  ASSERT_TRUE(r.ok) << r.detalle;
  EXPECT_EQ(r.cuerpo.size(), 10240u);
}

namespace {

using Reloj = std::chrono::steady_clock;

double Desde(Reloj::time_point t) { return std::chrono::duration<double>(Reloj::now() - t).count(); }

// Raises the flag from another thread a moment after the call has begun.
struct CancelarLuego {
  std::atomic<bool> bandera{false};
  std::thread hilo;
  explicit CancelarLuego(bool activo) {
    if (activo)
      hilo = std::thread([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        bandera = true;
      });
  }
  ~CancelarLuego() {
    if (hilo.joinable()) hilo.join();
  }
};

struct CasoHostil {
  const char* modo;     // what the peer does
  long segundos;        // the call's time limit
  bool cancelar;        // the user cancels meanwhile
  FalloRed fallo;       // what the failure is (Ninguno: any)
  long limite;          // the limit it names (seconds or bytes)
};

// The failure the case expects, with the limit that goes with it.
void EsElFallo(const TResultado& r, const CasoHostil& c) {
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.fallo, FalloRed::Ninguno);
  if (c.fallo == FalloRed::Ninguno) return;
  EXPECT_EQ(r.fallo, c.fallo) << r.detalle;
  if (c.fallo == FalloRed::Demasiado) {
    EXPECT_EQ(r.maximo, static_cast<std::uint64_t>(c.limite));
  }
  if (c.fallo == FalloRed::SinTerminar || c.fallo == FalloRed::Lenta) {
    EXPECT_EQ(r.segundos, c.limite);
  }
}

}  // namespace

TEST(HttpHostil, CadaLlamadaTerminaDentroDeSuLimite) {
  const CasoHostil casos[] = {
      // Still trickling when the time ran out: slow, not silent.
      {"--goteo", 3, false, FalloRed::Lenta, 3},
      {"--sin-fin", 60, false, FalloRed::Demasiado, 1 << 20},
      {"--cortar", 60, false, FalloRed::Ninguno, 0},
      {"--goteo", 60, true, FalloRed::Cancelado, 0},
  };
  for (const CasoHostil& c : casos) {
    SCOPED_TRACE(std::string(c.modo) + (c.cancelar ? " cancelado" : ""));
    TempDir d;
    servidores::TServidor web("http", d / "web", "u", "c", {c.modo});
    ASSERT_TRUE(web.Listo());
    CancelarLuego cancelar(c.cancelar);
    TServicio s{web.Url("http"), "u", "c", ""};
    s.segundos = c.segundos;
    s.cancelar = &cancelar.bandera;
    const auto inicio = Reloj::now();
    const TRespuestaHttp r = PostHttp(s, "/vqt19/nube/lista_nube.php?cod_centro=1", 10240, 1 << 20);
    const double t = Desde(inicio);
    EsElFallo(r, c);
    EXPECT_TRUE(r.cuerpo.empty());
    EXPECT_LT(t, (c.cancelar ? 1 : c.segundos) + 5.0) << r.detalle;
  }
}

// A loopback port whose accept queue is full: the system drops further
// connection requests, as a host behind a silent firewall does.
class PuertoSaturado {
 public:
  PuertoSaturado() {
    escucha_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (escucha_ < 0 || bind(escucha_, reinterpret_cast<sockaddr*>(&a), n) != 0 ||
        listen(escucha_, 0) != 0 || getsockname(escucha_, reinterpret_cast<sockaddr*>(&a), &n) != 0)
      return;
    puerto_ = ntohs(a.sin_port);
    for (int i = 0; i < 4; ++i) {
      const int c = socket(AF_INET, SOCK_STREAM, 0);
      fcntl(c, F_SETFL, O_NONBLOCK);
      connect(c, reinterpret_cast<sockaddr*>(&a), n);
      llenos_.push_back(c);
    }
  }
  ~PuertoSaturado() {
    for (int c : llenos_) close(c);
    if (escucha_ >= 0) close(escucha_);
  }
  int Puerto() const { return puerto_; }

 private:
  int escucha_ = -1;
  int puerto_ = 0;
  std::vector<int> llenos_;
};

TEST(HttpHostil, UnaConexionQueNoSeAceptaSeNombraConSuEspera) {
  PuertoSaturado p;
  ASSERT_NE(p.Puerto(), 0);
  TServicio s{"http://127.0.0.1:" + std::to_string(p.Puerto()), "u", "c", ""};
  s.segundos = 2;
  const auto inicio = Reloj::now();
  const TRespuestaHttp r = PostHttp(s, "/lista.php", 10240, 1 << 20);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.fallo, FalloRed::LimiteConexion) << r.detalle;
  EXPECT_EQ(r.segundos, 2);
  EXPECT_LT(Desde(inicio), 7.0) << r.detalle;
}

TEST(FtpHostil, LasBajadasTerminanYNoDejanNada) {
  const CasoHostil casos[] = {
      {"goteo", 3, false, FalloRed::Lenta, 3},
      {"sin-fin", 60, false, FalloRed::Demasiado, 1 << 20},
      {"cortar", 60, false, FalloRed::Ninguno, 0},
      {"goteo", 60, true, FalloRed::Cancelado, 0},
  };
  for (const CasoHostil& c : casos) {
    SCOPED_TRACE(std::string(c.modo) + (c.cancelar ? " cancelado" : ""));
    TempDir d;
    servidores::TServidor ftp("ftp-hostil", d / "ftp", "u", "c", {c.modo});
    ASSERT_TRUE(ftp.Listo());
    fs::create_directories(d / "local");
    Escribir(d / "local" / "h.zip", "anterior");
    CancelarLuego cancelar(c.cancelar);
    TServicio s{ftp.Url("ftp"), "u", "c", ""};
    s.segundos = c.segundos;
    s.cancelar = &cancelar.bandera;
    const auto inicio = Reloj::now();
    const TResultado r = BajarFtp(s, "h.zip", d / "local" / "h.zip", 1 << 20);
    const double t = Desde(inicio);
    EsElFallo(r, c);
    EXPECT_LT(t, (c.cancelar ? 1 : c.segundos) + 5.0) << r.detalle;
    // The previous file whole and no temporary file beside it.
    EXPECT_EQ(Leer(d / "local" / "h.zip"), "anterior");
    std::vector<std::string> nombres;
    for (const auto& e : fs::directory_iterator(d / "local")) nombres.push_back(e.path().filename().string());
    EXPECT_EQ(nombres, std::vector<std::string>{"h.zip"});
  }
}

namespace {

// The names a folder holds, sorted.
std::vector<std::string> NombresEn(const fs::path& carpeta) {
  std::vector<std::string> r;
  for (const auto& e : fs::directory_iterator(carpeta)) r.push_back(e.path().filename().string());
  std::sort(r.begin(), r.end());
  return r;
}

}  // namespace

// An upload that does not end whole, cancelled or out of time, against a
// server that takes it slowly: the server holds the earlier file as it was
// and nothing else, no part of the new one under any name.
TEST(FtpLento, UnaSubidaQueNoTerminaNoDejaNadaYElArchivoAnteriorSigue) {
  const struct {
    const char* caso;
    long segundos;
    bool cancelar;
    FalloRed fallo;
  } casos[] = {
      {"cancelled", 60, true, FalloRed::Cancelado},
      // Still taking it in when the time ran out: slow.
      {"out of time", 2, false, FalloRed::Lenta},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TempDir d;
    servidores::TServidor ftp("ftp", d / "ftp", "u", "c", {"--lento", "4000"});
    ASSERT_TRUE(ftp.Listo());
    fs::create_directories(d / "ftp" / "html");
    Escribir(d / "ftp" / "html" / "h.xml", "el anterior, entero");
    Escribir(d / "nuevo.xml", TodosLosBytes(800));
    CancelarLuego cancelar(c.cancelar);
    TServicio s{ftp.Url("ftp"), "u", "c", ""};
    s.segundos = c.segundos;
    s.cancelar = &cancelar.bandera;
    const TSubida r = SubirFtp(s, "html", d / "nuevo.xml", "h.xml");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.fallo, c.fallo) << r.detalle;
    EXPECT_EQ(r.queda, EnServidor::Nada);
    EXPECT_EQ(r.temporal, "h.xml.parcial");
    EXPECT_EQ(NombresEn(d / "ftp" / "html"), std::vector<std::string>{"h.xml"});
    EXPECT_EQ(Leer(d / "ftp" / "html" / "h.xml"), "el anterior, entero");
  }
}

// An upload the system took whole at once, which the server still reads a
// few bytes a second, is a live transfer: it goes on past the wait for an
// answer and is said to be slow when the call's time runs out. A server
// that has read the whole file and says nothing is silent. Side by side.
TEST(FtpLento, UnaSubidaVivaEsLentaYUnServidorCalladoNoResponde) {
  TempDir d;
  servidores::TServidor lento("ftp", d / "lento", "u", "c", {"--lento", "200"});
  servidores::TServidor callado("ftp-hostil", d / "callado", "u", "c", {"callado"});
  ASSERT_TRUE(lento.Listo() && callado.Listo());
  fs::create_directories(d / "lento" / "html");
  Escribir(d / "nuevo.xml", TodosLosBytes(160));  // 40 KB: the systems hold it all
  struct Caso {
    const char* caso;
    std::string url;
    FalloRed fallo;
    long segundos;
    TSubida r = {};
    double t = 0;
  };
  std::vector<Caso> casos = {
      {"a server reading 200 bytes a second", lento.Url("ftp"), FalloRed::Lenta, 12},
      {"a server that read it all and never answers", callado.Url("ftp"), FalloRed::SinRespuesta, 3},
  };
  std::vector<std::thread> hilos;
  for (Caso& c : casos)
    hilos.emplace_back([&c, &d] {
      TServicio s{c.url, "u", "c", ""};
      s.segundos = 12;
      s.segundosConexion = 3;
      s.segundosSinDatos = 3;
      const auto inicio = Reloj::now();
      c.r = SubirFtp(s, "html", d / "nuevo.xml", "h.xml");
      c.t = Desde(inicio);
    });
  for (std::thread& h : hilos) h.join();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    EXPECT_FALSE(c.r.ok);
    EXPECT_EQ(c.r.fallo, c.fallo) << c.r.detalle;
    EXPECT_EQ(c.r.segundos, c.segundos);
    EXPECT_LT(c.t, 12 + 10.0);  // and the few seconds the temporary file's removal may take
  }
  // The silent one had the whole file: the wait was for its answer alone.
  EXPECT_EQ(Leer(d / "callado" / "subido"), Leer(d / "nuevo.xml"));
}

// Which limit ran out, named by the one that did: a server that never
// greets is the connection's limit (not a stall), one that takes the
// request and says nothing is a stall, one that trickles without end is
// the whole call's (it never stopped). The cases wait side by side.
TEST(LimitesRed, CadaFalloNombraElLimiteQueSeAgoto) {
  TempDir d;
  servidores::TServidor mudo("mudo", d / "mudo", "-", "-");
  servidores::TServidor goteo("http", d / "goteo", "u", "c", {"--goteo"});
  // Takes each message whole and answers it 30 s later.
  servidores::TServidor lento("smtp", d / "lento", "u", "c", {"--lento", "30"});
  ASSERT_TRUE(mudo.Listo() && goteo.Listo() && lento.Listo());
  const auto servicio = [](const std::string& url, long total) {
    TServicio s{url, "u", "c", ""};
    s.segundos = total;
    s.segundosConexion = 2;
    s.segundosSinDatos = 4;
    return s;
  };
  struct Caso {
    const char* caso;
    std::function<TResultado()> llamada;
    FalloRed fallo;
    long segundos;
    TResultado r = {};
  };
  std::vector<Caso> casos = {
      {"FTP that never greets",
       [&] { return BorrarFtp(servicio(mudo.Url("ftp"), 9), "x"); }, FalloRed::SinRespuesta, 2},
      {"SMTP that never greets",
       [&] {
         TCuentaSmtp cuenta{"127.0.0.1", mudo.Puerto(), "u", "c", "", false};
         cuenta.segundos = 9;
         cuenta.segundosConexion = 2;
         cuenta.segundosSinDatos = 4;
         TClienteSmtp cliente(cuenta);
         return cliente.Enviar({"a@b.es", "c@d.es", "x", "y", {}});
       },
       FalloRed::SinRespuesta, 2},
      {"SMTP that holds a whole message and does not answer",
       [&] {
         TCuentaSmtp cuenta{"127.0.0.1", lento.Puerto(), "u", "c", "", false};
         cuenta.segundos = 20;
         cuenta.segundosConexion = 2;
         cuenta.segundosSinDatos = 4;
         TClienteSmtp cliente(cuenta);
         const TResultado r = cliente.Enviar({"a@b.es", "c@d.es", "x", "y", {}});
         // It may have taken it: that is known, whatever the limit.
         EXPECT_TRUE(r.entregado);
         return r;
       },
       FalloRed::SinRespuesta, 4},
      {"HTTP that never answers", [&] { return TResultado(PostHttp(servicio(mudo.Url("http"), 9), "/x")); },
       FalloRed::SinDatos, 4},
      {"HTTP that trickles", [&] { return TResultado(PostHttp(servicio(goteo.Url("http"), 6), "/x")); },
       FalloRed::Lenta, 6},
  };
  std::vector<std::thread> hilos;
  for (Caso& c : casos) hilos.emplace_back([&c] { c.r = c.llamada(); });
  for (std::thread& h : hilos) h.join();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    EXPECT_FALSE(c.r.ok);
    EXPECT_EQ(c.r.fallo, c.fallo) << c.r.detalle;
    EXPECT_EQ(c.r.segundos, c.segundos);
  }
}

class Ftp : public ::testing::Test {
 protected:
  TempDir d;
  servidores::TServidor ftp{"ftp", d / "ftp", "nube_user01", "nube_clave_0001"};
  TServicio Servicio() const { return {ftp.Url("ftp"), "nube_user01", "nube_clave_0001", ""}; }
};

TEST_F(Ftp, SubirBajarReemplazarYBorrar) {
  ASSERT_TRUE(ftp.Listo());
  fs::create_directories(d / "ftp" / "html");
  const std::string datos = TodosLosBytes(300);
  Escribir(d / "a.bin", datos);
  TResultado r = SubirFtp(Servicio(), "html", d / "a.bin", "subido.bin");
  ASSERT_TRUE(r.ok) << r.detalle;
  EXPECT_EQ(Leer(d / "ftp" / "html" / "subido.bin"), datos);
  // A second upload under the same name replaces the file.
  Escribir(d / "b.bin", "corto");
  const TSubida otra = SubirFtp(Servicio(), "html", d / "b.bin", "subido.bin");
  ASSERT_TRUE(otra.ok);
  EXPECT_EQ(otra.queda, EnServidor::Completo);
  EXPECT_EQ(Leer(d / "ftp" / "html" / "subido.bin"), "corto");
  // Through a temporary name that does not stay.
  EXPECT_FALSE(fs::exists(d / "ftp" / "html" / "subido.bin.parcial"));

  Escribir(d / "ftp" / "h.zip", datos);
  r = BajarFtp(Servicio(), "h.zip", d / "local.zip");
  ASSERT_TRUE(r.ok) << r.detalle;
  EXPECT_EQ(Leer(d / "local.zip"), datos);
  r = BorrarFtp(Servicio(), "h.zip");
  ASSERT_TRUE(r.ok) << r.detalle;
  EXPECT_FALSE(fs::exists(d / "ftp" / "h.zip"));
}

TEST_F(Ftp, FallosDejanElArchivoLocalEntero) {
  ASSERT_TRUE(ftp.Listo());
  Escribir(d / "local.zip", "anterior");
  TResultado r = BajarFtp(Servicio(), "no-existe.zip", d / "local.zip");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.fallo, FalloRed::Ninguno);
  EXPECT_EQ(Leer(d / "local.zip"), "anterior");
  // No temporary file is left beside it.
  int archivos = 0;
  for (const auto& e : fs::directory_iterator(d.ruta())) archivos += e.is_regular_file();
  EXPECT_EQ(archivos, 1);

  TServicio malo = Servicio();
  malo.clave = "mala";
  Escribir(d / "a.bin", "x");
  r = SubirFtp(malo, "", d / "a.bin", "a.bin");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.fallo, FalloRed::Ninguno);
  EXPECT_FALSE(fs::exists(d / "ftp" / "a.bin"));
  // A folder that does not exist is not made.
  EXPECT_FALSE(SubirFtp(Servicio(), "html", d / "a.bin", "a.bin").ok);
  EXPECT_FALSE(BorrarFtp(Servicio(), "no-existe.zip").ok);
  EXPECT_FALSE(SubirFtp(Servicio(), "", d / "no-existe.bin", "a.bin").ok);
}

class Smtp : public ::testing::Test {
 protected:
  TempDir d;
  TMensajeCorreo Mensaje(const std::string& para, std::vector<fs::path> adjuntos = {}) {
    return {"centro@instituto.es", para, "Horario del curso a\xC3\xB1o 2018",
            "Estimado profesor:\nle env\xC3\xADo su horario.\n", std::move(adjuntos)};
  }
  std::string Texto(const fs::path& p) {
    std::string s = Leer(p);
    return s;
  }
};

TEST_F(Smtp, MensajesConAdjuntosPorUnaConexion) {
  servidores::TServidor smtp("smtp", d / "correo", "usuario", "secreto");
  ASSERT_TRUE(smtp.Listo());
  const std::string pdf1 = "%PDF-1.4\n" + TodosLosBytes(20), pdf2 = "%PDF-1.4\n" + TodosLosBytes(3);
  Escribir(d / "P1.pdf", pdf1);
  Escribir(d / "1A.pdf", pdf2);
  TClienteSmtp c({"127.0.0.1", smtp.Puerto(), "usuario", "secreto", "", false});
  TResultado r = c.Enviar(Mensaje("uno@instituto.es", {d / "P1.pdf", d / "1A.pdf"}));
  ASSERT_TRUE(r.ok) << r.detalle;
  r = c.Enviar(Mensaje("dos@instituto.es"));
  ASSERT_TRUE(r.ok) << r.detalle;

  ASSERT_TRUE(servidores::LeerCorreo(d / "correo" / "001.eml", d / "m1"));
  EXPECT_EQ(Texto(d / "m1" / "asunto.txt"), "Horario del curso a\xC3\xB1o 2018");
  EXPECT_EQ(Texto(d / "m1" / "de.txt"), "centro@instituto.es");
  EXPECT_EQ(Texto(d / "m1" / "para.txt"), "uno@instituto.es");
  EXPECT_EQ(Texto(d / "m1" / "cuerpo.txt"), "Estimado profesor:\nle env\xC3\xADo su horario.\n");
  EXPECT_EQ(Texto(d / "m1" / "adjuntos.txt"), "P1.pdf\n1A.pdf");
  EXPECT_EQ(Leer(d / "m1" / "P1.pdf"), pdf1);
  EXPECT_EQ(Leer(d / "m1" / "1A.pdf"), pdf2);
  const std::string sobre1 = Texto(d / "correo" / "001.txt"), sobre2 = Texto(d / "correo" / "002.txt");
  EXPECT_NE(sobre1.find("from=centro@instituto.es\nrcpt=uno@instituto.es\ntls=0\n"), std::string::npos)
      << sobre1;
  EXPECT_NE(sobre2.find("rcpt=dos@instituto.es"), std::string::npos);
  // Both went through the same connection.
  const auto peer = [](const std::string& s) { return s.substr(s.find("peer=")); };
  EXPECT_EQ(peer(sobre1), peer(sobre2));
  ASSERT_TRUE(servidores::LeerCorreo(d / "correo" / "002.eml", d / "m2"));
  EXPECT_EQ(Texto(d / "m2" / "adjuntos.txt"), "");
}

TEST_F(Smtp, ErroresDelServidor) {
  servidores::TServidor smtp("smtp", d / "correo", "usuario", "secreto",
                             {"--rechazar", "nadie@instituto.es"});
  ASSERT_TRUE(smtp.Listo());
  {
    TClienteSmtp c({"127.0.0.1", smtp.Puerto(), "usuario", "mala", "", false});
    const TResultado r = c.Enviar(Mensaje("uno@instituto.es"));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.fallo, FalloRed::Ninguno);
  }
  TClienteSmtp c({"127.0.0.1", smtp.Puerto(), "usuario", "secreto", "", false});
  const TResultado r = c.Enviar(Mensaje("nadie@instituto.es"));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.fallo, FalloRed::Destinatario);
  EXPECT_NE(r.respuesta.find("550"), std::string::npos) << r.respuesta;
  // A missing attachment stops the message before anything is sent.
  EXPECT_FALSE(c.Enviar(Mensaje("uno@instituto.es", {d / "no.pdf"})).ok);
  EXPECT_FALSE(fs::exists(d / "correo" / "001.eml"));
}

TEST_F(Smtp, UnRechazoTrasLosDatosDaLaRespuestaDelServidor) {
  servidores::TServidor smtp("smtp", d / "correo", "usuario", "secreto", {"--rechazar-datos"});
  ASSERT_TRUE(smtp.Listo());
  TClienteSmtp c({"127.0.0.1", smtp.Puerto(), "usuario", "secreto", "", false});
  const TResultado r = c.Enviar(Mensaje("uno@instituto.es"));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.respuesta.rfind("554 5.7.1 Mensaje rechazado por la politica del centro", 0), 0u)
      << r.respuesta;
  EXPECT_FALSE(fs::exists(d / "correo" / "001.eml"));
}

// What failed, for the program to say it in its own words, and the server's
// own answer line.
TEST_F(Smtp, CadaFalloConSuClaseYLaRespuestaDelServidor) {
  servidores::TServidor smtp("smtp", d / "correo", "usuario", "secreto",
                             {"--rechazar", "nadie@instituto.es"});
  ASSERT_TRUE(smtp.Listo());
  const struct {
    const char* caso;
    std::string clave, para;
    std::vector<fs::path> adjuntos;
    FalloRed fallo;
    std::string respuesta;  // how the server's answer begins
  } casos[] = {
      {"password", "mala", "uno@instituto.es", {}, FalloRed::Acceso, "535 "},
      {"recipient", "secreto", "nadie@instituto.es", {}, FalloRed::Destinatario, "550 5.1.1 Buzon inexistente"},
      {"attachment", "secreto", "uno@instituto.es", {d / "no.pdf"}, FalloRed::ArchivoLocal, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TClienteSmtp cliente({"127.0.0.1", smtp.Puerto(), "usuario", c.clave, "", false});
    const TResultado r = cliente.Enviar(Mensaje(c.para, c.adjuntos));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.fallo, c.fallo);
    if (c.respuesta.empty()) {
      EXPECT_EQ(r.respuesta, "");
    } else {
      EXPECT_EQ(r.respuesta.rfind(c.respuesta, 0), 0u) << r.respuesta;
    }
  }
  // Nobody listening: no answer at all.
  int libre = 0;
  {
    servidores::TServidor otro("smtp", d / "otro", "x", "y");
    ASSERT_TRUE(otro.Listo());
    libre = otro.Puerto();
  }
  TClienteSmtp nadie({"127.0.0.1", libre, "usuario", "secreto", "", false});
  const TResultado r = nadie.Enviar(Mensaje("uno@instituto.es"));
  EXPECT_EQ(r.fallo, FalloRed::SinConexion);
  EXPECT_EQ(r.respuesta, "");
  EXPECT_FALSE(fs::exists(d / "correo" / "001.eml"));
}

// A file name beyond ASCII reaches the reader under its own name.
TEST_F(Smtp, AdjuntoConNombreNoAscii) {
  servidores::TServidor smtp("smtp", d / "correo", "usuario", "secreto");
  ASSERT_TRUE(smtp.Listo());
  const fs::path grupo = d / "1\xC2\xBA" "A \"b\".pdf";
  Escribir(grupo, "%PDF-1.4\n" + TodosLosBytes(2));
  Escribir(d / "P1.pdf", "%PDF-1.4\n");
  TClienteSmtp c({"127.0.0.1", smtp.Puerto(), "usuario", "secreto", "", false});
  const TResultado r = c.Enviar(Mensaje("uno@instituto.es", {d / "P1.pdf", grupo}));
  ASSERT_TRUE(r.ok) << r.detalle;
  ASSERT_TRUE(servidores::LeerCorreo(d / "correo" / "001.eml", d / "m"));
  EXPECT_EQ(Texto(d / "m" / "adjuntos.txt"), "P1.pdf\n1\xC2\xBA" "A \"b\".pdf");
  EXPECT_EQ(Leer(d / "m" / grupo.filename()), Leer(grupo));
}

TEST_F(Smtp, StarttlsCuandoSeOfreceYTlsImplicito) {
  ASSERT_TRUE(servidores::CrearCertificado(d / "cert"));
  const std::string cert = (d / "cert" / "cert.pem").string(), key = (d / "cert" / "key.pem").string();
  {
    // This server takes logins only under TLS: the message shows STARTTLS was used.
    servidores::TServidor smtp("smtp", d / "starttls", "usuario", "secreto", {"--tls", cert, key});
    ASSERT_TRUE(smtp.Listo());
    TClienteSmtp c({"127.0.0.1", smtp.Puerto(), "usuario", "secreto", cert, false});
    const TResultado r = c.Enviar(Mensaje("uno@instituto.es"));
    ASSERT_TRUE(r.ok) << r.detalle;
    EXPECT_NE(Texto(d / "starttls" / "001.txt").find("tls=1"), std::string::npos);
    // Without trusting the certificate nothing is sent.
    TClienteSmtp sinCA({"127.0.0.1", smtp.Puerto(), "usuario", "secreto", "", false});
    EXPECT_FALSE(sinCA.Enviar(Mensaje("uno@instituto.es")).ok);
  }
  servidores::TServidor smtp("smtp", d / "implicito", "usuario", "secreto",
                             {"--tls", cert, key, "--implicito"});
  ASSERT_TRUE(smtp.Listo());
  TClienteSmtp c({"127.0.0.1", smtp.Puerto(), "usuario", "secreto", cert, true});
  const TResultado r = c.Enviar(Mensaje("uno@instituto.es", {}));
  ASSERT_TRUE(r.ok) << r.detalle;
  EXPECT_TRUE(fs::exists(d / "implicito" / "001.eml"));
}

namespace {

bool BibliotecaCargada(const char* nombre) {
  std::ifstream mapas("/proc/self/maps");
  std::string linea;
  while (std::getline(mapas, linea))
    if (linea.find(nombre) != std::string::npos) return true;
  return false;
}

}  // namespace

// A process that never sends or unpacks anything does not pay for mapping
// libcurl, libzip and what they pull in; the first call that needs one opens
// it. Run in a fresh process so that no earlier test has opened them.
TEST(Red, CurlYZipSeAbrenAlPrimerUso) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (BibliotecaCargada("libcurl.so") || BibliotecaCargada("libzip.so")) std::_Exit(1);
        std::vector<std::string> nombres;
        std::string error;
        if (plat::zip::ListarZip("/no/existe.zip", nombres, &error) || error.empty()) std::_Exit(2);
        if (!BibliotecaCargada("libzip.so")) std::_Exit(3);
        TServicio s;
        s.url = "ftp://127.0.0.1:1";  // nobody listens: refused at once
        s.segundos = 5;
        if (BorrarFtp(s, "x").ok) std::_Exit(4);
        if (!BibliotecaCargada("libcurl.so")) std::_Exit(5);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace prueba_red
