// E-mail of timetables: addresses, the job file of the external sender,
// the PDFs chosen for each teacher, the settings kept without the password,
// and sending over SMTP to a loopback server.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "exchange/EnviarEmail.h"
#include "model/Globales.h"
#include "model/Memoria.h"
#include "platform/files/Archivos.h"
#include "platform/ini/Ini.h"
#include "platform/text/Texto.h"
#include "platform/text/Utf8.h"
#include "storage/Configuracion.h"
#include "tests/Servidores.h"
#include "tests/exchange/Escuela.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_correo {

namespace {

using prueba::ProgramaConEscuela;
using prueba::Leer;
using prueba::Escribir;
namespace fs = std::filesystem;

// How many names of `carpeta` begin with `prefijo`.
int EmpiezanPor(const fs::path& carpeta, const std::string& prefijo) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(carpeta)) n += e.path().filename().string().rfind(prefijo, 0) == 0;
  return n;
}

// A variable's bytes, given back when the copy goes.
template <class T>
class Copia {
 public:
  explicit Copia(T& v) : v_(v), b_(sizeof(T)) { std::memcpy(b_.data(), &v, sizeof(T)); }
  ~Copia() { std::memcpy(&v_, b_.data(), sizeof(T)); }
  Copia(const Copia&) = delete;
  Copia& operator=(const Copia&) = delete;

 private:
  T& v_;
  std::vector<unsigned char> b_;
};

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
      // The model's Windows-1252 names as the file system spells them.
      {"1\xBA" "A", "/p/ktemp/1\xC2\xBA" "A.pdf"}, {"Ma\xF1" "ana", "/p/ktemp/Ma\xC3\xB1" "ana.pdf"},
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
  // The school's account on the loopback server on `puerto`.
  static TConfigCorreo Cuenta(int puerto) {
    TConfigCorreo c;
    c.campos[CorreoRemitente] = "centro@instituto.es";
    c.campos[CorreoSMTP] = "127.0.0.1";
    c.campos[CorreoUsuario] = "centro";
    c.clave = "secreto";
    c.puerto = std::to_string(puerto);
    return c;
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
  const TCorreoPreparado p = DestinatariosProfes(ktemp, profes, Render());
  const auto& d = p.destinos;
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].email, "uno@instituto.es");
  EXPECT_EQ(d[0].archi1, ktemp / "P1.pdf");
  EXPECT_TRUE(d[0].archi2.empty());  // tutors no group
  EXPECT_EQ(d[1].email, "tres@instituto.es");
  EXPECT_EQ(d[1].archi1, ktemp / "P3.pdf");
  EXPECT_EQ(d[1].archi2, ktemp / "1A.pdf");  // the tutor's group
  EXPECT_EQ(pedidos, (std::vector<std::pair<int, std::string>>{{1, ",P1,"}, {1, ",P3,"}, {2, ",1A,"}}));
  // The marked teacher without an address is named; the unmarked one is not.
  ASSERT_EQ(p.omitidos.size(), 1u);
  EXPECT_EQ(p.omitidos[0].abrev, "P2");
  EXPECT_EQ(p.omitidos[0].motivo, MotivoOmitido::SinDireccion);
}

// Names the file system spells alike each keep a file of their own: "X/1"
// and "X_1", and a teacher named as the group another one tutors. Every
// recipient's attachment holds his own timetable, under the name he would
// see anyway, and the folders made for them go with the PDFs.
TEST_F(CorreoEscuela, CadaAdjuntoEsSuPropioHorario) {
  profes = {{"X/1", "Barra", "", "barra@instituto.es"},
            {"X_1", "Raya", "", "raya@instituto.es"},
            {"P3", "Tres", "", "tres@instituto.es"},  // tutors 1A
            {"1A", "Como el grupo", "", "grupo@instituto.es"}};
  const TCorreoPreparado p = DestinatariosProfes(ktemp, profes, Render());
  ASSERT_EQ(p.destinos.size(), 4u);
  const struct {
    const char* quien;
    fs::path TDestinatarioCorreo::*archivo;
    const char* nombre;
    const char* contenido;
  } casos[] = {
      {"X/1", &TDestinatarioCorreo::archi1, "X_1.pdf", "%PDF-1.4 1,X/1,"},
      {"X_1", &TDestinatarioCorreo::archi1, "X_1.pdf", "%PDF-1.4 1,X_1,"},
      {"P3", &TDestinatarioCorreo::archi1, "P3.pdf", "%PDF-1.4 1,P3,"},
      {"P3", &TDestinatarioCorreo::archi2, "1A.pdf", "%PDF-1.4 2,1A,"},
      {"1A", &TDestinatarioCorreo::archi1, "1A.pdf", "%PDF-1.4 1,1A,"},
  };
  std::set<fs::path> distintos;
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.quien) + " " + c.nombre);
    const TDestinatarioCorreo* d = nullptr;
    for (const TDestinatarioCorreo& x : p.destinos)
      if (x.abrev == c.quien) d = &x;
    ASSERT_NE(d, nullptr);
    const fs::path& f = d->*c.archivo;
    EXPECT_EQ(f.filename(), c.nombre);
    EXPECT_EQ(Leer(f), c.contenido);
    distintos.insert(f);
  }
  EXPECT_EQ(distintos.size(), std::size(casos));
  // The job file of the external sender points at each one's own file too.
  const std::string trabajo = TrabajoCorreo(Cuenta(25), false, p.destinos);
  for (const fs::path& f : distintos) EXPECT_NE(trabajo.find("=" + f.string() + "\r\n"), std::string::npos) << f;
  BorrarPdfsCorreo(p);
  EXPECT_TRUE(fs::is_empty(ktemp));
}

// A PDF that cannot be made names its cause in Spanish: the place of the
// file is a folder, or the exchange folder is a file.
TEST_F(CorreoEscuela, UnPdfQueNoSeHaceDiceSuCausa) {
  fs::create_directories(ktemp / "P1.pdf" / "ocupado");
  MarcasCorreo[3] = 0;
  TCorreoPreparado p = DestinatariosProfes(ktemp, profes, Render());
  EXPECT_EQ(InformeCorreo({}, {}, p.omitidos),
            "Sin direcci\xF3n de correo (1): P2.\n"
            "No se pudo crear el horario en PDF (1): P1 (es una carpeta, no un archivo).");
  BorrarPdfsCorreo(p);
  Escribir(dir / "archivo", "x");
  p = DestinatariosAdmin(dir / "archivo", "jefe@educacion.es", Render());
  EXPECT_TRUE(p.destinos.empty());
  EXPECT_EQ(InformeCorreo({}, {}, p.omitidos),
            "No se pudo crear el horario en PDF (2): Prof.pdf (una parte de la ruta es un archivo, no una "
            "carpeta), Grup.pdf (una parte de la ruta es un archivo, no una carpeta).");
}

// Each teacher's PDFs are heard of before they are made, with how many
// are done of how many; a "no" stops the preparation there.
TEST_F(CorreoEscuela, LaPreparacionSeDiceYSePuedeParar) {
  std::vector<std::vector<std::size_t>> oidos;
  const TCorreoPreparado p =
      DestinatariosProfes(ktemp, profes, Render(), [&oidos](std::size_t fila, std::size_t hechos, std::size_t total) {
        oidos.push_back({fila, hechos, total});
        return hechos < 1;
      });
  EXPECT_TRUE(p.cancelado);
  // P1 made; P3 stopped before its render (P2 has no address).
  EXPECT_EQ(oidos, (std::vector<std::vector<std::size_t>>{{0, 0, 3}, {2, 1, 3}}));
  ASSERT_EQ(p.destinos.size(), 1u);
  EXPECT_EQ(p.destinos[0].abrev, "P1");
  EXPECT_EQ(p.pdfs, std::vector<fs::path>{ktemp / "P1.pdf"});
  EXPECT_EQ(pedidos, (std::vector<std::pair<int, std::string>>{{1, ",P1,"}}));
}

// A group named with "º" is written and found under one name: its tutor
// gets it, whatever byte the model holds for the sign.
TEST_F(CorreoEscuela, ElGrupoConOrdinalLlegaASuTutor) {
  const int32_t g = escuela::Grupo("1\xBA" "B");
  plat::CopiarCampo(Grupos[g].G.Tutor, "P1");
  std::vector<fs::path> escritos;
  const TRenderPdf render = [&escritos](int, const std::string&, const fs::path& pdf) {
    escritos.push_back(pdf);
    Escribir(pdf, "%PDF-1.4");
    return true;
  };
  const TCorreoPreparado p = DestinatariosProfes(ktemp, profes, render);
  ASSERT_FALSE(p.destinos.empty());
  EXPECT_EQ(p.destinos[0].archi2, ktemp / "1\xC2\xBA" "B.pdf");
  ASSERT_GE(escritos.size(), 2u);
  EXPECT_EQ(escritos[1], p.destinos[0].archi2);
  EXPECT_TRUE(plat::EsUtf8Valido(p.destinos[0].archi2.string()));
}

TEST_F(CorreoEscuela, LasDireccionesOmitidasSeNombran) {
  profes[0].email = "1uno@instituto.es";  // not valid
  const TCorreoPreparado p = DestinatariosProfes(ktemp, profes, Render());
  ASSERT_EQ(p.destinos.size(), 2u);  // P3 and P4
  ASSERT_EQ(p.omitidos.size(), 2u);
  EXPECT_EQ(p.omitidos[0].abrev, "P1");
  EXPECT_EQ(p.omitidos[0].motivo, MotivoOmitido::DireccionNoValida);
  EXPECT_EQ(p.omitidos[0].detalle, "1uno@instituto.es");
  EXPECT_EQ(p.omitidos[1].abrev, "P2");
  EXPECT_EQ(p.omitidos[1].motivo, MotivoOmitido::SinDireccion);
}

TEST_F(CorreoEscuela, UnPdfViejoNuncaSeEnvia) {
  // Timetables of an earlier run lie in the folder; this run's renders fail.
  Escribir(ktemp / "P1.pdf", "viejo");
  Escribir(ktemp / "1A.pdf", "viejo");
  fallan = {",P1,", ",1A,"};
  const TCorreoPreparado p = DestinatariosProfes(ktemp, profes, Render());
  EXPECT_FALSE(fs::exists(ktemp / "P1.pdf"));
  EXPECT_FALSE(fs::exists(ktemp / "1A.pdf"));
  // P1 without his timetable and P3 without his group's are not sent, and
  // each is named with the reason.
  ASSERT_EQ(p.destinos.size(), 1u);
  EXPECT_EQ(p.destinos[0].email, "cuatro@instituto.es");
  ASSERT_EQ(p.omitidos.size(), 3u);
  EXPECT_EQ(p.omitidos[0].abrev, "P1");
  EXPECT_EQ(p.omitidos[0].motivo, MotivoOmitido::SinPdf);
  EXPECT_EQ(p.omitidos[2].abrev, "P3");
  EXPECT_EQ(p.omitidos[2].motivo, MotivoOmitido::SinPdfGrupo);
  EXPECT_EQ(p.omitidos[2].detalle, "1A");
  // The administration: no message without both timetables.
  Escribir(ktemp / "Grup.pdf", "viejo");
  EXPECT_TRUE(DestinatariosAdmin(ktemp, "no es una direccion", Render()).destinos.empty());
  struct {
    std::set<std::string> fallan;
    std::vector<std::string> omitidos;
  } casos[] = {
      {{""}, {"Prof.pdf", "Grup.pdf"}},  // the one list of both renders
      {{}, {}},
  };
  for (const auto& c : casos) {
    fallan = c.fallan;
    const TCorreoPreparado a = DestinatariosAdmin(ktemp, "jefatura@educacion.es", Render());
    std::vector<std::string> nombres;
    for (const auto& o : a.omitidos) nombres.push_back(o.abrev);
    EXPECT_EQ(nombres, c.omitidos);
    EXPECT_EQ(a.destinos.size(), c.omitidos.empty() ? 1u : 0u);
  }
  fallan = {""};
  DestinatariosAdmin(ktemp, "jefatura@educacion.es", Render());
  EXPECT_FALSE(fs::exists(ktemp / "Grup.pdf"));
}

// The settings written back as read change no byte (flags another copy
// left as neither "1" nor "0" included); a password changed for a shorter
// one leaves nothing of the one before.
TEST(Correo, LosAjustesSinCambiosNoCambianNingunByte) {
  TDatosCorreo guardados{};
  TDatosCorreo* const antes = DatosCorreo;
  DatosCorreo = &guardados;
  std::memcpy(guardados.Textos[0], "Su horario\r\n", 12);
  std::memcpy(guardados.Datos[6], "clave-larga", 11);
  const std::string original(reinterpret_cast<const char*>(&guardados), sizeof guardados);
  GuardarConfigCorreo(LeerConfigCorreo());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&guardados), sizeof guardados), original);
  TConfigCorreo c = LeerConfigCorreo();
  c.clave = "ab";
  c.gmail = true;
  GuardarConfigCorreo(c);
  EXPECT_EQ(std::string(guardados.Datos[6], 11), std::string("ab\0\0\0\0\0\0\0\0\0", 11));
  EXPECT_TRUE(LeerConfigCorreo().gmail);
  EXPECT_FALSE(LeerConfigCorreo().autSegura);
  DatosCorreo = antes;
}

TEST(Correo, LaCuentaDelEnvio) {
  std::vector<TOmitidoCorreo> muchos;
  for (int i = 0; i < 22; ++i) muchos.push_back({"S" + std::to_string(i), MotivoOmitido::SinDireccion, {}});
  std::string lista20;
  for (int i = 0; i < 20; ++i) lista20 += (i ? ", S" : "S") + std::to_string(i);
  const std::vector<TDestinatarioCorreo> tres = {{"uno@x.es", {}, {}, "P1", 0},
                                                 {"dos@x.es", {}, {}, "P2", 1},
                                                 {"tres@x.es", {}, {}, "P3", 2}};
  using E = EstadoCorreo;
  plat::net::TResultado buzon;
  buzon.fallo = plat::net::FalloRed::Destinatario;
  buzon.respuesta = "550 5.1.1 Buzon inexistente";
  plat::net::TResultado adjunto;
  adjunto.fallo = plat::net::FalloRed::ArchivoLocal;
  adjunto.detalle = "/p/ktemp/P3.pdf";
  const auto resultado = [](std::vector<E> estados, std::vector<plat::net::TResultado> rechazos) {
    TResultadoCorreo r;
    r.estados = std::move(estados);
    rechazos.resize(r.estados.size());
    r.rechazos = std::move(rechazos);
    for (E e : r.estados) r.enviados += e == E::Enviado;
    r.ok = r.enviados == static_cast<int>(r.estados.size());
    return r;
  };
  const struct {
    const char* caso;
    std::vector<TDestinatarioCorreo> destinos;
    TResultadoCorreo r;
    std::vector<TOmitidoCorreo> omitidos;
    std::string esperado;
  } casos[] = {
      {"all sent", tres, resultado({E::Enviado, E::Enviado, E::Enviado}, {}), {}, "Enviados (3): P1, P2, P3."},
      {"refused and stopped", tres, resultado({E::Enviado, E::Rechazado, E::SinEnviar}, {{}, buzon}), {},
       "Enviados (1): P1.\nRechazados por el servidor (1): P2 (dos@x.es: 550 5.1.1 Buzon inexistente).\n"
       "Sin enviar (1): P3."},
      {"an attachment not read", tres, resultado({E::Enviado, E::Enviado, E::Rechazado}, {{}, {}, adjunto}), {},
       "Enviados (2): P1, P2.\nRechazados por el servidor (1): P3 (tres@x.es: P3.pdf)."},
      {"the administration", {{"jefe@educacion.es", {}, {}}}, resultado({E::Enviado}, {}), {},
       "Enviados (1): jefe@educacion.es."},
      {"passed over", {},
       resultado({}, {}),
       {{"P2", MotivoOmitido::SinDireccion, {}},
        {"P5", MotivoOmitido::DireccionNoValida, "5x@y.es"},
        {"P3", MotivoOmitido::SinPdfGrupo, "1\xBA" "A"},
        {"P7", MotivoOmitido::SinDireccion, {}}},
       "Sin direcci\xF3n de correo (2): P2, P7.\nDirecci\xF3n no v\xE1lida (1): P5 (5x@y.es)."
       "\nNo se pudo crear el horario en PDF de su grupo (1): P3 (1\xBA" "A)."},
      {"a long list", {}, resultado({}, {}), muchos,
       "Sin direcci\xF3n de correo (22): " + lista20 + " y 2 m\xE1s."},
      {"nobody marked", {}, resultado({}, {}), {}, "No se ha enviado ning\xFAn correo."},
      // A message that may have gone is not denied beside its line.
      {"the administration's message may have gone", {{"jefe@educacion.es", {}, {}}},
       resultado({E::SinConfirmar}, {}), {},
       "Quiz\xE1 enviados, sin respuesta del servidor (1): jefe@educacion.es."},
      {"none sent, one may have gone", tres, resultado({E::SinConfirmar, E::SinEnviar, E::SinEnviar}, {}), {},
       "Quiz\xE1 enviados, sin respuesta del servidor (1): P1.\nSin enviar (2): P2, P3."},
  };
  for (const auto& c : casos) EXPECT_EQ(InformeCorreo(c.destinos, c.r, c.omitidos), c.esperado) << c.caso;
}

// A teacher's message, as DestinatariosProfes makes it.
TDestinatarioCorreo Mensaje(const TFilaProfe& p, int fila) {
  return {p.email, {}, {}, p.abrev, fila, HuellaCorreoProfe(p.abrev, p.email)};
}

// What a send left is kept in the program folder: a later run (another
// TEnviosCorreo read from the folder) marks every teacher but those whose
// message went or may have gone, says who they are, and knows the
// administration's doubtful message; a message that goes later turns a
// doubtful one sent, never a sent one doubtful. A teacher whose timetable
// or address changed has not had the new one; another timetable's teachers
// are strangers to it.
TEST_F(CorreoEscuela, LoEnviadoSeGuardaEnLaCarpetaDelPrograma) {
  using E = EstadoCorreo;
  const int32_t mat = escuela::Asig("MAT"), len = escuela::Asig("LEN");
  const int32_t p1 = escuela::Prof("P1"), p3 = escuela::Prof("P3"), p4 = escuela::Prof("P4");
  const int32_t g1 = escuela::Grupo("3C");  // 1A (tutor P3) and 2B come first
  TSesion& deP1 = NuevaSesion(0, mat, 0, p1, NINGUNO, 3, 2);  // in 1A, P3's group
  NuevaSesion(1, len, 1, p3, NINGUNO, 4, 2);
  NuevaSesion(2, len, g1, p4, NINGUNO, 5, 2);
  const auto destinos = [this] {
    std::vector<TDestinatarioCorreo> d;
    for (int i : {0, 2, 3}) d.push_back(Mensaje(profes[i], i));
    return d;
  };
  const TDestinatarioCorreo admin{"jefe@educacion.es", {}, {}, {}, -1, HuellaCorreoAdmin("jefe@educacion.es")};
  const auto anotar = [&](std::vector<E> profesEstados, E adminEstado) {
    TEnviosCorreo e = TEnviosCorreo::Leer(dir, nullptr);
    TResultadoCorreo r;
    r.estados = std::move(profesEstados);
    std::string error;
    EXPECT_TRUE(e.Anotar(destinos(), r, &error)) << error;
    r.estados = {adminEstado};
    EXPECT_TRUE(e.Anotar({admin}, r, &error)) << error;
  };
  const auto marcas = [this](const TEnviosCorreo& e) {
    MarcarCorreoNoEnviados(HuellasProfes(profes), e);
    std::vector<bool> m;
    for (std::size_t i = 0; i < profes.size(); ++i) m.push_back(MarcadoCorreo(i));
    return m;
  };
  std::string aviso;
  EXPECT_EQ(marcas(TEnviosCorreo::Leer(dir, &aviso)), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(aviso, "");
  EXPECT_FALSE(fs::exists(dir / ArchivoEnviosCorreo));

  anotar({E::Enviado, E::SinConfirmar, E::SinEnviar}, E::SinConfirmar);
  TEnviosCorreo e = TEnviosCorreo::Leer(dir, &aviso);
  EXPECT_EQ(aviso, "");
  EXPECT_EQ(marcas(e), (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(AvisoYaEnviados(profes, HuellasProfes(profes), e),
            "Desde este horario ya se ha enviado el correo a estos profesores, que se han desmarcado: "
            "m\xE1rquelos solo si deben recibir otra copia.\nEnviados (1): P1.\n"
            "Quiz\xE1 enviados, sin respuesta del servidor (1): P3.");
  EXPECT_EQ(e.Estado(HuellaCorreoAdmin("Jefe@Educacion.es ")), E::SinConfirmar);  // one mailbox
  EXPECT_EQ(e.Estado(HuellaCorreoAdmin("otro@educacion.es")), E::SinEnviar);
  // Marked again, they are named before a second copy.
  MarcarCorreo(true);
  const std::vector<std::size_t> ya = FilasYaEnviadas(profes, HuellasProfes(profes), e);
  EXPECT_EQ(ya, (std::vector<std::size_t>{0, 2}));
  EXPECT_EQ(PreguntaOtraCopia(profes, HuellasProfes(profes), e, ya),
            "Desde este horario ya se ha enviado el correo a estos profesores marcados:\nEnviados (1): P1.\n"
            "Quiz\xE1 enviados, sin respuesta del servidor (1): P3.\n\xBF" "Enviarles otra copia? S\xED: a todos los "
            "marcados. No: solo a los dem\xE1s. Cancelar: a nadie.");
  EXPECT_EQ(PreguntaOtraCopiaAdmin("jefe@educacion.es", E::Enviado),
            "Desde este horario ya se enviaron los horarios a jefe@educacion.es. \xBF" "Enviarlos otra vez?");

  // A later send: P3's and the administration's go, P1's second copy does
  // not (he stays sent).
  anotar({E::SinEnviar, E::Enviado, E::Enviado}, E::Enviado);
  anotar({E::SinConfirmar, E::SinEnviar, E::SinEnviar}, E::SinConfirmar);
  e = TEnviosCorreo::Leer(dir, nullptr);
  EXPECT_EQ(e.Estado(HuellaCorreoProfe("P1", "uno@instituto.es")), E::Enviado);
  EXPECT_EQ(e.Estado(HuellaCorreoProfe("P3", "tres@instituto.es")), E::Enviado);
  EXPECT_EQ(e.Estado(HuellaCorreoProfe("P4", "cuatro@instituto.es")), E::Enviado);
  EXPECT_EQ(e.Estado(HuellaCorreoAdmin("jefe@educacion.es")), E::Enviado);
  EXPECT_EQ(e.Envios().size(), 4u);  // one line per message, the last word kept

  // P1's lesson moves: his timetable and his tutor's group's are new to
  // them, and so is the administration's; P4's is not. A new address has
  // not had it either.
  deP1.Posicion = 7;
  EXPECT_EQ(marcas(e), (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(e.Estado(HuellaCorreoAdmin("jefe@educacion.es")), E::SinEnviar);
  deP1.Posicion = 3;
  profes[0].email = "p1@instituto.es";
  EXPECT_EQ(marcas(e), (std::vector<bool>{true, true, false, false}));
  profes[0].email = "uno@instituto.es";
  // Another timetable in the model: nothing of this one.
  InicializarDatos();
  EXPECT_EQ(marcas(TEnviosCorreo::Leer(dir, nullptr)), (std::vector<bool>{true, true, true, true}));
}

// The file of what was sent is refused when it is not one, whatever is in
// it: the program says so, sets it aside beside any set aside before and
// sends as if nothing had gone; a file it cannot read is left where it is
// and never written over. A disk that takes no file keeps what went for
// this run and says so; the file it had stays whole.
TEST_F(CorreoEscuela, LaListaDeEnviadosSeLeeConCuidado) {
  const fs::path ruta = dir / ArchivoEnviosCorreo;
  TResultadoCorreo r;
  r.estados = {EstadoCorreo::Enviado};
  const std::vector<TDestinatarioCorreo> uno = {Mensaje(profes[0], 0)};
  {
    TEnviosCorreo e = TEnviosCorreo::Leer(dir, nullptr);
    ASSERT_TRUE(e.Anotar(uno, r));
  }
  const std::string bueno = Leer(ruta);
  const std::string cuerpo =
      "MORBELAN-CORREOS-ENVIADOS 2\nP\tE\t" + HuellaCorreoProfe("P1", "uno@instituto.es").substr(0, 16) +
      "\tP1\tuno@instituto.es\t2\n";
  ASSERT_EQ(bueno.rfind(cuerpo + "FIN\t1\t", 0), 0u) << bueno;
  ASSERT_EQ(bueno.size(), cuerpo.size() + 4 + 2 + 16 + 1) << bueno;
  std::string cambiado = bueno;
  cambiado[cuerpo.size() - 5] = 'X';
  const struct {
    const char* caso;
    std::string texto;
    std::string motivo;
  } danados[] = {
      {"another file", "[Path]\nPath=/home\n", "la l\xEDnea 1 no es un env\xEDo"},
      {"empty", "", "la l\xEDnea 1 no es un env\xEDo"},
      {"cut short", cuerpo, "est\xE1 incompleta o cambiada"},
      {"a letter changed", cambiado, "est\xE1 incompleta o cambiada"},
      {"a state that is none", "MORBELAN-CORREOS-ENVIADOS 1\nP\tX\t0123456789abcdef\tP1\tuno@instituto.es\n",
       "la l\xEDnea 2 no es un env\xEDo"},
      {"a digest that is none", "MORBELAN-CORREOS-ENVIADOS 1\nP\tE\t0123456789ABCDEZ\tP1\tuno@instituto.es\n",
       "la l\xEDnea 2 no es un env\xEDo"},
      {"NUL bytes after its end", bueno + std::string(8, '\0'), "la l\xEDnea 4 no es un env\xEDo"},
      {"a line without which digest it holds",
       "MORBELAN-CORREOS-ENVIADOS 2\nP\tE\t0123456789abcdef\tP1\tuno@instituto.es\n", "la l\xEDnea 2 no es un env\xEDo"},
      {"a digest of a kind that is none",
       "MORBELAN-CORREOS-ENVIADOS 2\nP\tE\t0123456789abcdef\tP1\tuno@instituto.es\t3\n",
       "la l\xEDnea 2 no es un env\xEDo"},
      {"too large", std::string(5u << 20, 'x'), "es demasiado grande"},
  };
  int apartados = 0;
  for (const auto& c : danados) {
    SCOPED_TRACE(c.caso);
    Escribir(ruta, c.texto);
    std::string aviso;
    TEnviosCorreo e = TEnviosCorreo::Leer(dir, &aviso);
    const std::string aparte = std::string(ArchivoEnviosCorreo) + ".da\xF1" "ado" +
                               (apartados == 0 ? std::string() : std::to_string(apartados + 1));
    EXPECT_EQ(aviso, "La lista de los correos ya enviados " + plat::Utf8AWin1252(ruta.string()) +
                         " est\xE1 da\xF1" "ada (" + c.motivo + "): no se tiene en cuenta y se ha apartado como " +
                         aparte + ".\nMorbelan no sabe a qui\xE9n se envi\xF3 antes este horario: compruebe a "
                         "qui\xE9n marca antes de enviar.");
    EXPECT_TRUE(e.Envios().empty());
    EXPECT_EQ(e.Estado(HuellaCorreoProfe("P1", "uno@instituto.es")), EstadoCorreo::SinEnviar);
    // Every one set aside is kept as it was.
    EXPECT_TRUE(Leer(dir / plat::Win1252AUtf8(aparte)) == c.texto);
    EXPECT_FALSE(fs::exists(ruta));
    ++apartados;
    // The next send starts the file afresh.
    ASSERT_TRUE(e.Anotar(uno, r));
    EXPECT_EQ(Leer(ruta), bueno);
  }
  // Unreadable: said, left alone, not written over.
  fs::remove(ruta);
  fs::create_directories(ruta / "x");
  std::string aviso;
  TEnviosCorreo e = TEnviosCorreo::Leer(dir, &aviso);
  EXPECT_NE(aviso.find("no se tiene en cuenta"), std::string::npos) << aviso;
  std::string error;
  EXPECT_FALSE(e.Anotar(uno, r, &error));
  EXPECT_TRUE(fs::is_directory(ruta / "x"));
  fs::remove_all(ruta);

  // A disk that takes nothing: the send is kept for this run, said, and the
  // file it had stays whole.
  {
    TEnviosCorreo f = TEnviosCorreo::Leer(dir, nullptr);
    ASSERT_TRUE(f.Anotar(uno, r));
  }
  for (const int err : {ENOSPC, EROFS, EACCES}) {
    SCOPED_TRACE(err);
    const std::vector<TDestinatarioCorreo> otro = {Mensaje(profes[2], 2)};
    const std::string antes = Leer(ruta);
    {
      const plat::DiscoFallido disco(dir, err);
      TEnviosCorreo f = TEnviosCorreo::Leer(dir, nullptr);
      error.clear();
      EXPECT_FALSE(f.Anotar(otro, r, &error));
      EXPECT_EQ(error.rfind("No se ha podido guardar la lista de los correos enviados (" +
                                plat::Utf8AWin1252(ruta.string()) + ": ", 0),
                0u)
          << error;
      EXPECT_NE(error.find("al cerrarlo se olvidar\xE1"), std::string::npos) << error;
      EXPECT_EQ(Leer(ruta), antes);
      EXPECT_EQ(EmpiezanPor(dir, ".correos-enviados.txt.tmp"), 0);
      // Known for the rest of the run.
      EXPECT_EQ(TEnviosCorreo::Leer(dir, nullptr).Estado(otro[0].huella), EstadoCorreo::Enviado);
    }
    // Written once the disk takes it.
    TEnviosCorreo f = TEnviosCorreo::Leer(dir, nullptr);
    ASSERT_TRUE(f.Anotar(uno, r));
    std::vector<TEnvioCorreo> leidos;
    std::string motivo;
    ASSERT_TRUE(LeerTextoEnviosCorreo(Leer(ruta), leidos, &motivo)) << motivo;
    ASSERT_EQ(leidos.size(), 2u);
    EXPECT_EQ(leidos[0].huella, otro[0].huella.substr(0, 16));
  }
}

// Each message is written to the file as it goes, so that a program that
// ends in the middle of a send (killed, shut down) has forgotten none that
// may have reached its teacher: before it starts it may have gone; as it
// ends it is sent, stays maybe, or, never held whole by the server, is
// back to what it was. Each state is read back by a new reader, as the next
// run reads it.
TEST_F(CorreoEscuela, CadaMensajeSeAnotaAlIr) {
  using E = EstadoCorreo;
  const fs::path ruta = dir / ArchivoEnviosCorreo;
  const TDestinatarioCorreo p1 = Mensaje(profes[0], 0);
  const auto enDisco = [this, &p1] { return TEnviosCorreo::Leer(dir, nullptr).Estado(p1.huella); };
  const struct {
    const char* caso;
    E antes;  // what the file held of it before this send
    E fin;    // what became of the message
    E despues;
  } casos[] = {
      {"sent", E::SinEnviar, E::Enviado, E::Enviado},
      {"held whole, no answer", E::SinEnviar, E::SinConfirmar, E::SinConfirmar},
      {"refused before its data", E::SinEnviar, E::Rechazado, E::SinEnviar},
      {"cut before its end", E::SinEnviar, E::SinEnviar, E::SinEnviar},
      {"maybe before, refused now", E::SinConfirmar, E::Rechazado, E::SinConfirmar},
      {"maybe before, sent now", E::SinConfirmar, E::Enviado, E::Enviado},
      {"sent before, cut now", E::Enviado, E::SinEnviar, E::Enviado},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    std::error_code ec;
    fs::remove(ruta, ec);
    if (c.antes != E::SinEnviar) {
      TResultadoCorreo r;
      r.estados = {c.antes};
      ASSERT_TRUE(TEnviosCorreo::Leer(dir, nullptr).Anotar({p1}, r));
    }
    TEnviosCorreo e = TEnviosCorreo::Leer(dir, nullptr);
    std::string error;
    EXPECT_TRUE(e.Empezar(p1, &error)) << error;
    // From here a kill leaves it known as maybe sent, or sent.
    EXPECT_EQ(enDisco(), c.antes == E::Enviado ? E::Enviado : E::SinConfirmar);
    EXPECT_TRUE(e.Terminar(p1, c.fin, &error)) << error;
    EXPECT_EQ(enDisco(), c.despues);
    EXPECT_EQ(e.Estado(p1.huella), c.despues);
  }

  // A disk that takes nothing, at the start or at the end of a message: the
  // file it had stays whole, and why is said in Spanish; the run keeps it.
  for (const int err : {ENOSPC, EROFS, EACCES}) {
    SCOPED_TRACE(err);
    fs::remove(ruta);
    TResultadoCorreo r;
    r.estados = {E::Enviado};
    const TDestinatarioCorreo p3 = Mensaje(profes[2], 2), p4 = Mensaje(profes[3], 3);
    ASSERT_TRUE(TEnviosCorreo::Leer(dir, nullptr).Anotar({p4}, r));
    const std::string antes = Leer(ruta);
    TEnviosCorreo e = TEnviosCorreo::Leer(dir, nullptr);
    ASSERT_TRUE(e.Empezar(p3));
    const std::string empezado = Leer(ruta);
    {
      const plat::DiscoFallido disco(dir, err);
      for (const bool empieza : {false, true}) {
        std::string error;
        EXPECT_FALSE(empieza ? e.Empezar(p1, &error) : e.Terminar(p3, E::Enviado, &error));
        EXPECT_EQ(error.rfind("No se ha podido guardar la lista de los correos enviados (" +
                                  plat::Utf8AWin1252(ruta.string()) + ": ",
                              0),
                  0u)
            << error;
        EXPECT_EQ(Leer(ruta), empezado);
        EXPECT_EQ(EmpiezanPor(dir, ".correos-enviados.txt.tmp"), 0);
      }
      EXPECT_NE(empezado, antes);
      EXPECT_EQ(TEnviosCorreo::Leer(dir, nullptr).Estado(p3.huella), E::Enviado);
      EXPECT_EQ(TEnviosCorreo::Leer(dir, nullptr).Estado(p1.huella), E::SinConfirmar);
      std::string error;
      EXPECT_FALSE(e.Terminar(p1, E::SinEnviar, &error));
      EXPECT_EQ(Leer(ruta), empezado);
      EXPECT_EQ(TEnviosCorreo::Leer(dir, nullptr).Estado(p1.huella), E::SinEnviar);
    }
    // Written once the disk takes it.
    ASSERT_TRUE(TEnviosCorreo::Leer(dir, nullptr).Anotar({p4}, r));
    EXPECT_EQ(TEnviosCorreo::Leer(dir, nullptr).Estado(p3.huella), E::Enviado);
  }
}

// A timetable corrected after it was sent is new to its teachers when
// anything its PDF shows changed: the clock times or captions of the
// periods, a day's name, the names of the teacher, his subjects or his
// tutor group, the centre's name, the printed words. Put back as it was, it
// is the one they have. A list an older version wrote, which knew a
// message by its lessons alone, is still read and still counts.
TEST_F(CorreoEscuela, UnHorarioCorregidoNoCuentaComoEnviado) {
  using E = EstadoCorreo;
  const int32_t mat = escuela::Asig("MAT"), len = escuela::Asig("LEN");
  const int32_t p1 = escuela::Prof("P1"), p3 = escuela::Prof("P3"), p4 = escuela::Prof("P4");
  const int32_t g1a = 0;  // 1A, tutor P3; 2B follows
  NuevaSesion(0, mat, g1a, p1, NINGUNO, 3, 2);
  NuevaSesion(1, len, 1, p3, NINGUNO, 4, 2);
  NuevaSesion(2, len, escuela::Grupo("3C"), p4, NINGUNO, 5, 2);
  NumDias = 5;
  NumHoras = 6;
  for (int q = 0; q < 2 * NumHoras; ++q) {
    FranjasMarco[0][q].InicioMin = 480 + 30 * q;
    FranjasMarco[0][q].DuracionMin = 30;
  }
  plat::CopiarCampo(NombresDias[0], "Lunes");
  {
    TEnviosCorreo e = TEnviosCorreo::Leer(dir, nullptr);
    TResultadoCorreo r;
    r.estados = {E::Enviado, E::Enviado, E::Enviado};
    ASSERT_TRUE(e.Anotar({Mensaje(profes[0], 0), Mensaje(profes[2], 2), Mensaje(profes[3], 3)}, r));
  }
  // Whether each of P1, P3 and P4 has had this timetable.
  const auto tienen = [this] {
    const TEnviosCorreo e = TEnviosCorreo::Leer(dir, nullptr);
    std::vector<bool> r;
    for (const int i : {0, 2, 3})
      r.push_back(e.Estado(HuellaCorreoProfe(profes[i].abrev, profes[i].email)) == E::Enviado);
    return r;
  };
  ASSERT_EQ(tienen(), (std::vector<bool>{true, true, true}));
  const std::vector<bool> nadie = {false, false, false};
  const struct {
    const char* caso;
    std::function<void()> cambiar;
    std::vector<bool> despues;
  } casos[] = {
      {"every period 30 minutes later",
       [] {
         for (int q = 0; q < 2 * NumHoras; ++q) FranjasMarco[0][q].InicioMin += 30;
       },
       nadie},
      {"a period's caption", [] { plat::CopiarCampo(FranjasMarco[0][0].Texto, "Primera"); }, nadie},
      {"a period of the other framework",
       [] { FranjasMarco[1][2].DuracionMin = 45; }, nadie},
      {"a day's name", [] { plat::CopiarCampo(NombresDias[0], "LUNES"); }, nadie},
      {"the centre's name", [] { plat::CopiarCampo(NombreCentro, "IES Nuevo"); }, nadie},
      {"a printed word", [] { plat::CopiarCampo(PalabrasImpresion[0], "Docente"); }, nadie},
      // P1's lesson is in 1A, whose timetable goes to P3, its tutor.
      {"a teacher's name", [p1] { plat::CopiarCampo(Profes[p1].Nombre, "Uno Otro"); }, {false, false, true}},
      {"a subject's name", [mat] { plat::CopiarCampo(NomAsig[mat].Nombre, "Matem\xE1ticas II"); },
       {false, false, true}},
      {"another teacher's name", [p4] { plat::CopiarCampo(Profes[p4].Nombre, "Cuatro Otro"); },
       {true, true, false}},
      {"a group's description", [g1a] { plat::CopiarCampo(Grupos[g1a].Descrip, "Primero A"); },
       {false, false, true}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    {
      // What the cases change, put back after each.
      const Copia franjas(FranjasMarco);
      const Copia dias(NombresDias);
      const Copia palabras(PalabrasImpresion);
      const Copia centro(NombreCentro);
      const Copia profe(Profes[p1]);
      const Copia otro(Profes[p4]);
      const Copia grupo(Grupos[g1a]);
      const Copia asig(NomAsig[mat]);
      c.cambiar();
      EXPECT_EQ(tienen(), c.despues);
    }
    EXPECT_EQ(tienen(), (std::vector<bool>{true, true, true}));
  }

  // A list of the older version: its lines count by the lessons; a new
  // line keeps them, marked as such.
  const fs::path ruta = dir / ArchivoEnviosCorreo;
  const std::string vieja = HuellaCorreoProfe("P4", "cuatro@instituto.es").substr(17);
  const std::string texto = "MORBELAN-CORREOS-ENVIADOS 1\nP\tQ\t" + vieja + "\tP4\tcuatro@instituto.es\n";
  // Its end line: how many, and the 64-bit FNV-1a of what comes before.
  uint64_t h = 14695981039346656037ull;
  for (const unsigned char ch : texto) h = (h ^ ch) * 1099511628211ull;
  char fnv[17];
  std::snprintf(fnv, sizeof fnv, "%016llx", static_cast<unsigned long long>(h));
  Escribir(ruta, texto + "FIN\t1\t" + fnv + "\n");
  std::string aviso;
  TEnviosCorreo e = TEnviosCorreo::Leer(dir, &aviso);
  EXPECT_EQ(aviso, "");
  EXPECT_EQ(e.Estado(HuellaCorreoProfe("P4", "cuatro@instituto.es")), E::SinConfirmar);
  EXPECT_EQ(e.Estado(HuellaCorreoProfe("P1", "uno@instituto.es")), E::SinEnviar);
  TResultadoCorreo r;
  r.estados = {E::Enviado};
  ASSERT_TRUE(e.Anotar({Mensaje(profes[0], 0)}, r));
  EXPECT_NE(Leer(ruta).find("P\tQ\t" + vieja + "\tP4\tcuatro@instituto.es\t1\n"), std::string::npos) << Leer(ruta);
  EXPECT_EQ(TEnviosCorreo::Leer(dir, nullptr).Estado(HuellaCorreoProfe("P4", "cuatro@instituto.es")),
            E::SinConfirmar);
}

// The sending says each message before it starts and as it ends, in
// order, with what became of it: the sent one, the refused one, and the one
// the server held whole when the sending was cancelled.
TEST_F(CorreoEscuela, ElEnvioAvisaDeCadaMensajeAntesYDespues) {
  servidores::TServidor smtp("smtp", tmp.ruta() / "correo", "centro", "secreto",
                             {"--rechazar", "tres@instituto.es", "--lento", "1"});
  ASSERT_TRUE(smtp.Listo());
  const auto d = DestinatariosProfes(ktemp, profes, Render()).destinos;
  ASSERT_EQ(d.size(), 3u);
  std::atomic<bool> cancelar{false};
  // P4's is the server's second message: cancelled once it holds it.
  const fs::path recibido = tmp.ruta() / "correo" / "002.recibido";
  std::thread luego([&cancelar, recibido] {
    for (int i = 0; i < 600 && !fs::exists(recibido); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    cancelar = true;
  });
  std::vector<std::string> oido;
  const TResultadoCorreo r =
      EnviarPorSmtp(Cuenta(smtp.Puerto()), false, d, {}, &cancelar, {},
                    [&oido](std::size_t i, bool empieza, EstadoCorreo e) {
                      oido.push_back(std::to_string(i) + (empieza ? " empieza" : " " + std::to_string(static_cast<int>(e))));
                    });
  luego.join();
  EXPECT_TRUE(r.cancelado);
  // 1 sent, 2 refused, 3 may have gone.
  EXPECT_EQ(oido, (std::vector<std::string>{"0 empieza", "0 1", "1 empieza", "1 2", "2 empieza", "2 3"}));
}

// Two marked teachers with one mailbox (letters of either case alike) are
// named before anything goes; unmarked ones and invalid addresses are not.
TEST_F(CorreoEscuela, LasDireccionesCompartidasSeNombran) {
  profes = {{"P1", "Uno", "", "uno@instituto.es"},
            {"P2", "Dos", "", "Uno@Instituto.es "},
            {"P3", "Tres", "", "tres@instituto.es"},
            {"P4", "Cuatro", "", "uno@instituto.es"},
            {"P5", "Cinco", "", "tres@instituto.es"},
            {"P6", "Seis", "", "1tres@instituto.es"}};
  MarcarCorreo(true);
  MarcasCorreo[4] = 0;  // P5 unmarked
  const std::vector<TDireccionCompartida> c = DireccionesCompartidas(profes);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].email, "uno@instituto.es");
  EXPECT_EQ(c[0].abrevs, (std::vector<std::string>{"P1", "P2", "P4"}));
  EXPECT_EQ(PreguntaDireccionesCompartidas(c),
            "Estos profesores tienen la misma direcci\xF3n de correo: sus horarios llegar\xE1n al mismo buz\xF3n.\n"
            "uno@instituto.es: P1, P2, P4\n\xBF" "Enviar de todos modos?");
  MarcasCorreo[4] = 1;
  EXPECT_EQ(DireccionesCompartidas(profes).size(), 2u);
  MarcarCorreo(false);
  EXPECT_TRUE(DireccionesCompartidas(profes).empty());
  // A teacher whose timetable went to that mailbox counts, unmarked: the
  // marked one's would reach it now. Two served and none marked is no news.
  MarcasCorreo[3] = 1;  // P4 marked
  const std::vector<bool> enviados = {true, false, true, false, true, false};
  const std::vector<TDireccionCompartida> d = DireccionesCompartidas(profes, enviados);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].abrevs, (std::vector<std::string>{"P1", "P4"}));
  EXPECT_EQ(PreguntaDireccionesCompartidas(d),
            "Estos profesores tienen la misma direcci\xF3n de correo: sus horarios llegar\xE1n al mismo buz\xF3n.\n"
            "uno@instituto.es: P1 (ya enviado), P4\n\xBF" "Enviar de todos modos?");
}

// What Windows-1252 keeps goes through (the dash, the euro sign, the
// ellipsis); what it cannot keep is named, each character once.
TEST(Correo, LosCaracteresQueNoCabenEnWindows1252) {
  const std::pair<const char*, const char*> casos[] = {
      {"Horario \xE2\x80\x94 curso 2026 \xE2\x82\xAC\xE2\x80\xA6 a\xC3\xB1o", ""},
      {"Gy\xC5\x91r \xE2\x98\xBA Gy\xC5\x91r", "\xC5\x91\xE2\x98\xBA"},
      {"\xF0\x9F\x98\x80 fuera del plano b\xC3\xA1sico", "\xF0\x9F\x98\x80"},
      {"", ""},
  };
  for (const auto& [texto, perdidos] : casos) EXPECT_EQ(SinWin1252(texto), perdidos) << texto;
  EXPECT_EQ(plat::Utf8AWin1252("Horario \xE2\x80\x94 curso"), "Horario \x97 curso");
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
  const auto d = DestinatariosProfes(ktemp, profes, Render()).destinos;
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

  ASSERT_TRUE(EscribirTrabajoCorreo(ruta, TrabajoCorreo(c, true, DestinatariosAdmin(ktemp, "j@e.es", Render()).destinos)));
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
  TConfigCorreo c = Cuenta(smtp.Puerto());
  c.campos[CorreoAsuntoProfes] = "Su horario del a\xF1o";
  c.textoProfes = Texto(25);
  MarcasCorreo[2] = 0;  // P3, whom the server refuses, unmarked
  auto d = DestinatariosProfes(ktemp, profes, Render()).destinos;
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

  // A refused recipient is passed over and the sending goes on.
  MarcarCorreo(true);
  d = DestinatariosProfes(ktemp, profes, Render()).destinos;
  ASSERT_EQ(d.size(), 3u);
  std::vector<std::size_t> avisados;
  r = EnviarPorSmtp(c, false, d, {}, nullptr, [&avisados](std::size_t i) { avisados.push_back(i); });
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.cancelado);
  EXPECT_EQ(r.enviados, 2);
  EXPECT_EQ(r.error, "");  // nothing stopped it
  EXPECT_EQ(r.estados, (std::vector<EstadoCorreo>{EstadoCorreo::Enviado, EstadoCorreo::Rechazado,
                                                  EstadoCorreo::Enviado}));
  EXPECT_EQ(r.rechazos[1].fallo, plat::net::FalloRed::Destinatario);
  EXPECT_EQ(r.rechazos[1].respuesta, "550 5.1.1 Buzon inexistente");
  EXPECT_EQ(avisados, (std::vector<std::size_t>{0, 1, 2}));
  // Said in Spanish, the server's own answer beside it.
  EXPECT_EQ(InformeCorreo(d, r, {}),
            "Enviados (2): P1, P4.\nRechazados por el servidor (1): P3 (tres@instituto.es: 550 5.1.1 Buzon "
            "inexistente).");
  ASSERT_TRUE(servidores::LeerCorreo(tmp.ruta() / "correo" / "004.eml", tmp.ruta() / "m4"));
  EXPECT_EQ(Leer(tmp.ruta() / "m4" / "para.txt"), "cuatro@instituto.es");
  EXPECT_FALSE(fs::exists(tmp.ruta() / "correo" / "005.eml"));
}

// A server that takes no more stops the sending, the rest left unsent and
// said; a cancel raised before a message sends nothing more.
TEST_F(CorreoEscuela, UnaParadaOUnaCancelacionDejanElRestoSinEnviar) {
  servidores::TServidor smtp("smtp", tmp.ruta() / "correo", "centro", "secreto", {"--limite", "1"});
  ASSERT_TRUE(smtp.Listo());
  const TConfigCorreo c = Cuenta(smtp.Puerto());
  const auto d = DestinatariosProfes(ktemp, profes, Render()).destinos;
  ASSERT_EQ(d.size(), 3u);
  TResultadoCorreo r = EnviarPorSmtp(c, false, d);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.enviados, 1);
  EXPECT_EQ(r.estados, (std::vector<EstadoCorreo>{EstadoCorreo::Enviado, EstadoCorreo::SinEnviar,
                                                  EstadoCorreo::SinEnviar}));
  EXPECT_EQ(r.error.rfind("El servidor de correo no admite m\xE1s env\xEDos por ahora.\n"
                          "Respuesta del servidor: 421 4.7.0 Demasiados mensajes",
                          0),
            0u)
      << r.error;
  EXPECT_EQ(InformeCorreo(d, r, {}), "Enviados (1): P1.\nSin enviar (2): P3, P4.");
  EXPECT_FALSE(fs::exists(tmp.ruta() / "correo" / "002.eml"));

  std::atomic<bool> cancelar{true};
  int avisos = 0;
  r = EnviarPorSmtp(c, false, d, {}, &cancelar, [&avisos](std::size_t) { ++avisos; });
  EXPECT_TRUE(r.cancelado);
  EXPECT_EQ(r.enviados, 0);
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(avisos, 0);
  EXPECT_EQ(InformeCorreo(d, r, {}), "No se ha enviado ning\xFAn correo.\nSin enviar (3): P1, P3, P4.");
}

// A cancel that comes while the server holds a whole message and has not
// answered: that message may have gone, and the account says so instead
// of counting it unsent.
TEST_F(CorreoEscuela, UnMensajeEnteroSinRespuestaQuedaSinConfirmar) {
  servidores::TServidor smtp("smtp", tmp.ruta() / "correo", "centro", "secreto", {"--lento", "3"});
  ASSERT_TRUE(smtp.Listo());
  const TConfigCorreo c = Cuenta(smtp.Puerto());
  const auto d = DestinatariosProfes(ktemp, profes, Render()).destinos;
  ASSERT_EQ(d.size(), 3u);
  std::atomic<bool> cancelar{false};
  // Cancelled once the first message is with the server, which waits.
  const fs::path recibido = tmp.ruta() / "correo" / "001.recibido";
  std::thread luego([&cancelar, recibido] {
    for (int i = 0; i < 300 && !fs::exists(recibido); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    cancelar = true;
  });
  const TResultadoCorreo r = EnviarPorSmtp(c, false, d, {}, &cancelar);
  luego.join();
  ASSERT_TRUE(fs::exists(recibido));
  EXPECT_TRUE(r.cancelado);
  EXPECT_EQ(r.enviados, 0);
  EXPECT_EQ(r.estados, (std::vector<EstadoCorreo>{EstadoCorreo::SinConfirmar, EstadoCorreo::SinEnviar,
                                                  EstadoCorreo::SinEnviar}));
  EXPECT_EQ(InformeCorreo(d, r, {}),
            "Quiz\xE1 enviados, sin respuesta del servidor (1): P1.\nSin enviar (2): P3, P4.");
  // And indeed the server took it.
  for (int i = 0; i < 100 && !fs::exists(tmp.ruta() / "correo" / "001.eml"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(fs::exists(tmp.ruta() / "correo" / "001.eml"));
  EXPECT_FALSE(fs::exists(tmp.ruta() / "correo" / "002.eml"));
}

// The PDFs made for a send hold people's timetables: readable by the user
// alone, whatever the process's mask, and all of them listed to be removed
// when the send ends. One the render leaves empty is none.
TEST_F(CorreoEscuela, LosPdfSoloLosLeeElUsuarioYSeBorranAlTerminar) {
  const mode_t antes = ::umask(022);
  const TCorreoPreparado p = DestinatariosProfes(ktemp, profes, Render());
  ::umask(antes);
  const std::vector<fs::path> hechos = {ktemp / "P1.pdf", ktemp / "P3.pdf", ktemp / "1A.pdf", ktemp / "P4.pdf"};
  EXPECT_EQ(p.pdfs, hechos);
  for (const fs::path& f : hechos) {
    struct stat st {};
    ASSERT_EQ(::stat(f.c_str(), &st), 0) << f;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << f;
  }
  BorrarPdfsCorreo(p);
  for (const fs::path& f : hechos) EXPECT_FALSE(fs::exists(f)) << f;
  // A render that says it wrote and wrote nothing.
  const TRenderPdf vacio = [](int, const std::string&, const fs::path&) { return true; };
  const TCorreoPreparado v = DestinatariosProfes(ktemp, {profes[0]}, vacio);
  EXPECT_TRUE(v.destinos.empty());
  ASSERT_EQ(v.omitidos.size(), 1u);
  EXPECT_EQ(v.omitidos[0].motivo, MotivoOmitido::SinPdf);
  EXPECT_TRUE(v.pdfs.empty());
  EXPECT_FALSE(fs::exists(ktemp / "P1.pdf"));
}

// Each failure of the account in the program's words, with what the server
// answered when it answered.
TEST_F(CorreoEscuela, LosFallosDelServidorEnCastellano) {
  servidores::TServidor smtp("smtp", tmp.ruta() / "correo", "centro", "secreto");
  ASSERT_TRUE(smtp.Listo());
  const auto destinos = DestinatariosProfes(ktemp, profes, Render()).destinos;
  ASSERT_FALSE(destinos.empty());
  // A port nobody listens on: the server's, once it has gone.
  int libre = 0;
  {
    servidores::TServidor otro("smtp", tmp.ruta() / "otro", "x", "y");
    ASSERT_TRUE(otro.Listo());
    libre = otro.Puerto();
  }
  const struct {
    const char* caso;
    std::string clave;
    int puerto;
    std::vector<TDestinatarioCorreo> destinos;
    std::string empieza;
    std::string contiene;
  } casos[] = {
      {"wrong password", "mala", smtp.Puerto(), destinos,
       "El servidor de correo no acepta el usuario o la contrase\xF1" "a de la cuenta.\n"
       "Respuesta del servidor: 535",
       ""},
      {"no server", "secreto", libre, destinos,
       "No se puede conectar con el servidor de correo 127.0.0.1.", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TConfigCorreo cfg = Cuenta(c.puerto);
    cfg.clave = c.clave;
    const TResultadoCorreo r = EnviarPorSmtp(cfg, false, c.destinos);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.enviados, 0);
    EXPECT_EQ(r.error.rfind(c.empieza, 0), 0u) << r.error;
    EXPECT_NE(r.error.find(c.contiene), std::string::npos) << r.error;
    // Said without the network library's English words.
    EXPECT_EQ(r.error.find("Failed"), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find("Couldn't"), std::string::npos) << r.error;
  }
  // An attachment that cannot be read concerns its message alone: named in
  // the account, and the sending goes on.
  const TConfigCorreo cfg = Cuenta(smtp.Puerto());
  const std::vector<TDestinatarioCorreo> sinAdjunto = {{"uno@instituto.es", ktemp / "no-existe.pdf", {}, "P1", 0}};
  const TResultadoCorreo r = EnviarPorSmtp(cfg, false, sinAdjunto);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(InformeCorreo(sinAdjunto, r, {}),
            "No se ha enviado ning\xFAn correo.\nRechazados por el servidor (1): P1 (uno@instituto.es: "
            "no-existe.pdf).");
  EXPECT_FALSE(fs::exists(tmp.ruta() / "correo" / "001.eml"));
}

}  // namespace

}  // namespace prueba_correo
