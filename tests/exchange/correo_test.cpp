// E-mail of timetables: addresses, the job file of the external sender,
// the PDFs chosen for each teacher, the settings kept without the password,
// and sending over SMTP to a loopback server.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <set>
#include <sstream>

#include "exchange/EnviarEmail.h"
#include "platform/ini/Ini.h"
#include "shell/Configuracion.h"
#include "tests/Servidores.h"
#include "tests/exchange/Escuela.h"

namespace {

using prueba::ProgramaConEscuela;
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

std::string Texto(int lineas) {
  std::string t;
  for (int i = 1; i <= lineas; ++i) t += "L\xEDnea " + std::to_string(i) + "\n";
  return t;
}

TEST(Correo, DireccionesYPuerto) {
  const std::pair<const char*, bool> casos[] = {
      {"ana@instituto.es", true}, {"a@b.cd", true}, {"", false},
      {"ana@instituto", false},       // no "."
      {"ana.perez@instituto", false},  // its only "." before the "@"
      {"1ana@instituto.es", false},    // a digit first
      {"ana@instituto.", false},       // "." last
      {"ana", false},
      {"\xE1na@instituto.es", false},  // not an ASCII letter
  };
  for (const auto& [d, v] : casos) EXPECT_EQ(EsEmailValido(d), v) << d;
  const std::pair<const char*, int> puertos[] = {{"25", 25}, {" 465", 465}, {"+587x", 587}, {"x25", 0},
                                                 {"", 0}, {"-1", -1}};
  for (const auto& [t, p] : puertos) EXPECT_EQ(LeerPuertoSmtp(t), p) << t;
  MarcarCorreo(true);
  EXPECT_TRUE(MarcadoCorreo(999));
  EXPECT_FALSE(MarcadoCorreo(1000));
}

TEST(Correo, LosPdfQuedanEnLaCarpetaDeIntercambio) {
  const fs::path k = "/p/ktemp";
  const std::pair<const char*, const char*> casos[] = {
      {"P1", "/p/ktemp/P1.pdf"}, {"../x", "/p/ktemp/.._x.pdf"}, {"a/b", "/p/ktemp/a_b.pdf"},
      {"..", "/p/ktemp/_...pdf"}, {"", "/p/ktemp/_.pdf"}, {"1A", "/p/ktemp/1A.pdf"},
  };
  for (const auto& [a, r] : casos) {
    EXPECT_EQ(PdfEnKtemp(k, a), fs::path(r)) << a;
    EXPECT_EQ(PdfEnKtemp(k, a).parent_path(), k) << a;
  }
}

class CorreoEscuela : public ProgramaConEscuela {
 protected:
  fs::path ktemp;
  std::vector<TFilaProfe> profes;
  std::vector<std::pair<int, std::string>> pedidos;  // (kind, list) rendered
  std::set<std::string> fallan;                      // lists whose render fails

  void SetUp() override {
    ProgramaConEscuela::SetUp();
    ktemp = dir / "ktemp";
    fs::create_directories(ktemp);
    const int32_t g = escuela::Grupo("1A");
    plat::CopiarCampo(Grupos[g].G.Tutor, "P3");
    escuela::Grupo("2B");
    profes = {{"P1", "Uno", "", "uno@instituto.es"},
              {"P2", "Dos", "", ""},  // no address
              {"P3", "Tres", "", "tres@instituto.es"},
              {"P4", "Cuatro", "", "cuatro@instituto.es"}};
    MarcarCorreo(true);
  }
  TRenderPdf Render() {
    return [this](int tipo, const std::string& lista, const fs::path& pdf) {
      pedidos.emplace_back(tipo, lista);
      if (fallan.count(lista)) return false;
      Escribir(pdf, "%PDF-1.4 " + std::to_string(tipo) + lista);
      return true;
    };
  }
};

TEST_F(CorreoEscuela, DestinatariosYAdjuntos) {
  MarcasCorreo[3] = 0;  // P4 unmarked
  const auto d = DestinatariosProfes(ktemp, profes, Render());
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].email, "uno@instituto.es");
  EXPECT_EQ(d[0].archi1, ktemp / "P1.pdf");
  EXPECT_TRUE(d[0].archi2.empty());  // tutors no group
  EXPECT_EQ(d[1].email, "tres@instituto.es");
  EXPECT_EQ(d[1].archi1, ktemp / "P3.pdf");
  EXPECT_EQ(d[1].archi2, ktemp / "1A.pdf");  // the tutor's group
  EXPECT_EQ(pedidos, (std::vector<std::pair<int, std::string>>{{1, ",P1,"}, {1, ",P3,"}, {2, ",1A,"}}));
}

TEST_F(CorreoEscuela, UnPdfViejoNuncaSeEnvia) {
  // Timetables of an earlier run lie in the folder; this run's renders fail.
  Escribir(ktemp / "P1.pdf", "viejo");
  Escribir(ktemp / "1A.pdf", "viejo");
  fallan = {",P1,", ",1A,"};
  const auto d = DestinatariosProfes(ktemp, profes, Render());
  EXPECT_FALSE(fs::exists(ktemp / "P1.pdf"));
  ASSERT_EQ(d.size(), 2u);  // P1 passed over
  EXPECT_EQ(d[0].email, "tres@instituto.es");
  EXPECT_TRUE(d[0].archi2.empty());  // the group's PDF was not made
  EXPECT_FALSE(fs::exists(ktemp / "1A.pdf"));
  // The administration: each PDF attached when made.
  Escribir(ktemp / "Grup.pdf", "viejo");
  fallan = {""};
  EXPECT_TRUE(DestinatariosAdmin(ktemp, "no es una direccion", Render()).empty());
  const auto a = DestinatariosAdmin(ktemp, "jefatura@educacion.es", Render());
  ASSERT_EQ(a.size(), 1u);
  EXPECT_TRUE(a[0].archi1.empty());
  EXPECT_TRUE(a[0].archi2.empty());
  EXPECT_FALSE(fs::exists(ktemp / "Grup.pdf"));
}

TEST_F(CorreoEscuela, ElArchivoDeTrabajo) {
  TConfigCorreo c;
  c.campos[CorreoRemitente] = "centro@instituto.es";
  c.campos[CorreoSMTP] = "smtp.instituto.es";
  c.campos[CorreoUsuario] = "centro";
  c.campos[CorreoAsuntoProfes] = "Su horario";
  c.campos[CorreoAsuntoAdmin] = "Horarios";
  c.clave = "secreto";
  c.puerto = "587";
  c.textoProfes = Texto(25);
  c.textoAdmin = Texto(3);
  const auto d = DestinatariosProfes(ktemp, profes, Render());
  const fs::path ruta = ktemp / ArchivoTrabajoCorreo;
  ASSERT_TRUE(EscribirTrabajoCorreo(ruta, TrabajoCorreo(c, false, d)));
  struct stat st {};
  ASSERT_EQ(::stat(ruta.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  plat::TIniFile ini(ruta, false);
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"CONFIG", "PROF1", "PROF2", "PROF3"}));
  const std::vector<std::string> claves = ini.ReadSection("CONFIG");
  ASSERT_EQ(claves.size(), 26u);
  EXPECT_EQ(std::vector<std::string>(claves.begin(), claves.begin() + 7),
            (std::vector<std::string>{"EmailCentro", "SMTP", "Usuario", "Password", "AsuntoProfes",
                                      "PuertoSMTP", "TextoProfes0"}));
  EXPECT_EQ(ini.ReadString("CONFIG", "TextoProfes19", "x"), "L\xEDnea 20");  // 20 lines, no more
  EXPECT_FALSE(ini.ValueExists("CONFIG", "TextoProfes20"));
  EXPECT_EQ(ini.ReadString("CONFIG", "PuertoSMTP", ""), "587");
  // The second teacher has no address: the sections 1 and 2 are the first and the third.
  EXPECT_EQ(ini.ReadString("PROF1", "Email", ""), "uno@instituto.es");
  EXPECT_EQ(ini.ReadString("PROF1", "Archi1", ""), (ktemp / "P1.pdf").string());
  EXPECT_EQ(ini.ReadString("PROF1", "Archi2", "x"), "");
  EXPECT_EQ(ini.ReadString("PROF2", "Email", ""), "tres@instituto.es");
  EXPECT_EQ(ini.ReadString("PROF2", "Archi2", ""), (ktemp / "1A.pdf").string());

  ASSERT_TRUE(EscribirTrabajoCorreo(ruta, TrabajoCorreo(c, true, DestinatariosAdmin(ktemp, "j@e.es", Render()))));
  plat::TIniFile admin(ruta, false);
  EXPECT_EQ(admin.ReadSections(), (std::vector<std::string>{"CONFIG", "ADMINISTRACION"}));
  EXPECT_EQ(admin.ReadString("CONFIG", "AsuntoAdmin", ""), "Horarios");
  EXPECT_EQ(admin.ReadString("CONFIG", "TextoAdmin2", ""), "L\xEDnea 3");
  for (int i = 3; i < 20; ++i) {  // present and empty
    EXPECT_TRUE(admin.ValueExists("CONFIG", "TextoAdmin" + std::to_string(i)));
    EXPECT_EQ(admin.ReadString("CONFIG", "TextoAdmin" + std::to_string(i), "x"), "");
  }
  EXPECT_EQ(admin.ReadString("ADMINISTRACION", "Archi1", ""), (ktemp / "Prof.pdf").string());
  EXPECT_EQ(admin.ReadString("ADMINISTRACION", "Archi2", ""), (ktemp / "Grup.pdf").string());
}

TEST_F(CorreoEscuela, LaClaveNoLlegaAlDisco) {
  TConfigCorreo c;
  c.campos[CorreoSMTP] = "smtp.instituto.es";
  c.clave = "secreto";
  c.puerto = "465";
  c.gmail = true;
  c.textoProfes = std::string(2000, 'x');  // cut to its field
  GuardarConfigCorreo(c);
  const std::string imagen = ImagenConfiguracion(CONFIG_GLOBAL);
  EXPECT_EQ(imagen.find("secreto"), std::string::npos);
  EXPECT_NE(imagen.find("smtp.instituto.es"), std::string::npos);
  // The program keeps it for the run.
  EXPECT_EQ(LeerConfigCorreo().clave, "secreto");
  EXPECT_EQ(LeerConfigCorreo().textoProfes.size(), MaxTextoCorreo);
  // Read back: empty password, the rest of the block whole.
  ASSERT_TRUE(LeerImagenConfiguracion(CONFIG_GLOBAL, imagen));
  TConfigCorreo l = LeerConfigCorreo();
  EXPECT_EQ(l.clave, "");
  EXPECT_EQ(l.puerto, "465");
  EXPECT_TRUE(l.gmail);
  EXPECT_EQ(l.campos[CorreoSMTP], "smtp.instituto.es");
  // An older file holding a password: used in this run, written back empty.
  std::string vieja = imagen;
  // The account block comes 200 bytes after the SMTP server's field.
  const std::size_t bloque = imagen.find("smtp.instituto.es") + 200;
  vieja.replace(bloque, 7, "antigua");
  ASSERT_TRUE(LeerImagenConfiguracion(CONFIG_GLOBAL, vieja));
  EXPECT_EQ(LeerConfigCorreo().clave, "antigua");
  EXPECT_EQ(ImagenConfiguracion(CONFIG_GLOBAL).find("antigua"), std::string::npos);
  EXPECT_EQ(ImagenConfiguracion(CONFIG_GLOBAL).size(), imagen.size());
}

TEST_F(CorreoEscuela, EnvioPorSmtp) {
  servidores::TServidor smtp("smtp", tmp.ruta() / "correo", "centro", "secreto",
                             {"--rechazar", "tres@instituto.es"});
  ASSERT_TRUE(smtp.Listo());
  TConfigCorreo c;
  c.campos[CorreoRemitente] = "centro@instituto.es";
  c.campos[CorreoSMTP] = "127.0.0.1";
  c.campos[CorreoUsuario] = "centro";
  c.campos[CorreoAsuntoProfes] = "Su horario del a\xF1o";
  c.clave = "secreto";
  c.puerto = std::to_string(smtp.Puerto());
  c.textoProfes = Texto(25);
  MarcasCorreo[2] = 0;  // P3, whom the server refuses, unmarked
  auto d = DestinatariosProfes(ktemp, profes, Render());
  TResultadoCorreo r = EnviarPorSmtp(c, false, d);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.enviados, 2);
  ASSERT_TRUE(servidores::LeerCorreo(tmp.ruta() / "correo" / "001.eml", tmp.ruta() / "m1"));
  EXPECT_EQ(Leer(tmp.ruta() / "m1" / "para.txt"), "uno@instituto.es");
  EXPECT_EQ(Leer(tmp.ruta() / "m1" / "asunto.txt"), "Su horario del a\xC3\xB1o");
  // The 25 lines, all of them.
  EXPECT_EQ(Leer(tmp.ruta() / "m1" / "cuerpo.txt"), plat::Win1252AUtf8(Texto(25)));
  EXPECT_EQ(Leer(tmp.ruta() / "m1" / "adjuntos.txt"), "P1.pdf");
  EXPECT_EQ(Leer(tmp.ruta() / "m1" / "P1.pdf"), Leer(ktemp / "P1.pdf"));
  ASSERT_TRUE(servidores::LeerCorreo(tmp.ruta() / "correo" / "002.eml", tmp.ruta() / "m2"));
  EXPECT_EQ(Leer(tmp.ruta() / "m2" / "para.txt"), "cuatro@instituto.es");

  // A refused recipient stops the sending there; what went before stays sent.
  MarcarCorreo(true);
  d = DestinatariosProfes(ktemp, profes, Render());
  r = EnviarPorSmtp(c, false, d);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.enviados, 1);
  EXPECT_NE(r.error.find("550"), std::string::npos) << r.error;
  EXPECT_TRUE(fs::exists(tmp.ruta() / "correo" / "003.eml"));
  EXPECT_FALSE(fs::exists(tmp.ruta() / "correo" / "004.eml"));
}

}  // namespace
