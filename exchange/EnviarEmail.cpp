#include "exchange/EnviarEmail.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>

#include "model/Globales.h"
#include "model/K.h"
#include "platform/net/Red.h"
#include "platform/text/Texto.h"

int32_t MarcasCorreo[NumMarcasCorreo];

void MarcarCorreo(bool marcados) {
  for (int32_t& m : MarcasCorreo) m = marcados ? 1 : 0;
}

bool MarcadoCorreo(std::size_t fila) { return fila < NumMarcasCorreo && MarcasCorreo[fila] != 0; }

bool EsEmailValido(std::string_view t) {
  if (t.empty() || !std::isalpha(static_cast<unsigned char>(t[0])) ||
      static_cast<unsigned char>(t[0]) > 0x7f)
    return false;
  const std::size_t arroba = t.rfind('@'), punto = t.rfind('.');
  if (arroba == std::string_view::npos || punto == std::string_view::npos) return false;
  return punto > arroba && punto + 1 < t.size();
}

int LeerPuertoSmtp(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  bool negativo = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negativo = t[i++] == '-';
  long v = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9' && v < 1000000) v = v * 10 + (t[i++] - '0');
  return static_cast<int>(negativo ? -v : v);
}

namespace {

std::string Campo(const char* c, std::size_t n) { return std::string(plat::TextoCampo(c, n)); }

// The account block: password, port text, the two check boxes.
constexpr std::size_t TamClave = 80, OfsPuerto = 80, TamPuerto = 9, OfsGmail = 89, OfsAut = 90;

std::vector<std::string> Lineas(std::string_view t) {
  std::vector<std::string> r;
  std::string l;
  for (char c : t) {
    if (c == '\r') continue;
    if (c == '\n') {
      r.push_back(l);
      l.clear();
    } else {
      l += c;
    }
  }
  if (!l.empty()) r.push_back(l);
  return r;
}

}  // namespace

TConfigCorreo LeerConfigCorreo() {
  TConfigCorreo c;
  if (!DatosCorreo) return c;
  c.textoProfes = Campo(DatosCorreo->Textos[0], sizeof DatosCorreo->Textos[0]);
  c.textoAdmin = Campo(DatosCorreo->Textos[1], sizeof DatosCorreo->Textos[1]);
  for (int i = 0; i < 6; ++i) c.campos[i] = Campo(DatosCorreo->Datos[i], sizeof DatosCorreo->Datos[i]);
  const char* b = DatosCorreo->Datos[6];
  c.clave = Campo(b, TamClave);
  c.puerto = Campo(b + OfsPuerto, TamPuerto);
  c.gmail = b[OfsGmail] == '1';
  c.autSegura = b[OfsAut] == '1';
  return c;
}

void GuardarConfigCorreo(const TConfigCorreo& c) {
  if (!DatosCorreo) return;
  plat::CopiarCampo(DatosCorreo->Textos[0], std::string_view(c.textoProfes).substr(0, MaxTextoCorreo));
  plat::CopiarCampo(DatosCorreo->Textos[1], std::string_view(c.textoAdmin).substr(0, MaxTextoCorreo));
  for (int i = 0; i < 6; ++i) plat::CopiarCampo(DatosCorreo->Datos[i], c.campos[i]);
  char* b = DatosCorreo->Datos[6];
  std::memset(b, 0, sizeof DatosCorreo->Datos[6]);
  plat::CopiarCampo(b, TamClave, c.clave);
  plat::CopiarCampo(b + OfsPuerto, TamPuerto, c.puerto);
  b[OfsGmail] = c.gmail ? '1' : '0';
  b[OfsAut] = c.autSegura ? '1' : '0';
}

std::filesystem::path PdfEnKtemp(const std::filesystem::path& ktemp, std::string_view abrev) {
  std::string n(abrev);
  for (char& c : n)
    if (c == '/' || c == '\\' || c == '\0') c = '_';
  if (n.empty() || n == "." || n == "..") n = "_" + n;
  return ktemp / (n + ".pdf");
}

namespace {

// Deleted first: only a PDF this render made is ever attached.
std::filesystem::path Renderizar(const TRenderPdf& render, int tipo, const std::string& lista,
                                 const std::filesystem::path& pdf) {
  std::error_code ec;
  std::filesystem::remove(pdf, ec);
  render(tipo, lista, pdf);
  return std::filesystem::is_regular_file(pdf, ec) ? pdf : std::filesystem::path();
}

}  // namespace

std::vector<TDestinatarioCorreo> DestinatariosProfes(const std::filesystem::path& ktemp,
                                                     const std::vector<TFilaProfe>& profes,
                                                     const TRenderPdf& render) {
  std::vector<TDestinatarioCorreo> r;
  for (std::size_t i = 0; i < profes.size(); ++i) {
    const TFilaProfe& p = profes[i];
    if (!MarcadoCorreo(i) || !EsEmailValido(p.email)) continue;
    TDestinatarioCorreo d;
    d.email = p.email;
    d.archi1 = Renderizar(render, 1, "," + p.abrev + ",", PdfEnKtemp(ktemp, p.abrev));
    if (d.archi1.empty()) continue;
    for (int32_t g = 0; Grupos && g < NumGrupos; ++g) {
      if (Grupos[g].Id == NINGUNO || p.abrev != plat::TextoCampo(Grupos[g].G.Tutor)) continue;
      const std::string abrev(plat::TextoCampo(Grupos[g].Abrev));
      d.archi2 = Renderizar(render, 2, "," + abrev + ",", PdfEnKtemp(ktemp, abrev));
      break;
    }
    r.push_back(std::move(d));
  }
  return r;
}

std::vector<TDestinatarioCorreo> DestinatariosAdmin(const std::filesystem::path& ktemp,
                                                    const std::string& direccion,
                                                    const TRenderPdf& render) {
  if (!EsEmailValido(direccion)) return {};
  TDestinatarioCorreo d;
  d.email = direccion;
  d.archi1 = Renderizar(render, 1, "", ktemp / "Prof.pdf");
  d.archi2 = Renderizar(render, 2, "", ktemp / "Grup.pdf");
  return {d};
}

std::string TrabajoCorreo(const TConfigCorreo& c, bool admin,
                          const std::vector<TDestinatarioCorreo>& destinos) {
  std::string t;
  const auto linea = [&t](std::string_view k, std::string_view v) {
    t += std::string(k) + "=";
    for (char ch : v) t += (ch == '\r' || ch == '\n') ? ' ' : ch;
    t += "\r\n";
  };
  t += "[CONFIG]\r\n";
  linea("EmailCentro", c.campos[CorreoRemitente]);
  linea("SMTP", c.campos[CorreoSMTP]);
  linea("Usuario", c.campos[CorreoUsuario]);
  linea("Password", c.clave);
  linea(admin ? "AsuntoAdmin" : "AsuntoProfes", c.campos[admin ? CorreoAsuntoAdmin : CorreoAsuntoProfes]);
  linea("PuertoSMTP", c.puerto);
  const std::vector<std::string> ls = Lineas(admin ? c.textoAdmin : c.textoProfes);
  for (std::size_t i = 0; i < 20; ++i)
    linea((admin ? "TextoAdmin" : "TextoProfes") + std::to_string(i), i < ls.size() ? ls[i] : "");
  int n = 0;
  for (const TDestinatarioCorreo& d : destinos) {
    t += admin ? std::string("[ADMINISTRACION]\r\n") : "[PROF" + std::to_string(++n) + "]\r\n";
    linea("Email", d.email);
    linea("Archi1", d.archi1.string());
    linea("Archi2", d.archi2.string());
  }
  return t;
}

bool EscribirTrabajoCorreo(const std::filesystem::path& ruta, std::string_view contenido,
                           std::string* error) {
  // It holds the password: readable by the user alone from its first byte.
  std::error_code ec;
  std::filesystem::remove(ruta, ec);
  const std::string temporal = ruta.string() + ".nuevo";
  ::unlink(temporal.c_str());
  const int fd = ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  bool bien = ::fchmod(fd, 0600) == 0;
  std::size_t hecho = 0;
  while (bien && hecho < contenido.size()) {
    const ssize_t w = ::write(fd, contenido.data() + hecho, contenido.size() - hecho);
    if (w <= 0) bien = false;
    else hecho += static_cast<std::size_t>(w);
  }
  if (::close(fd) != 0) bien = false;
  if (!bien || ::rename(temporal.c_str(), ruta.c_str()) != 0) {
    if (error) *error = std::strerror(errno);
    ::unlink(temporal.c_str());
    return false;
  }
  return true;
}

TResultadoCorreo EnviarPorSmtp(const TConfigCorreo& c, bool admin,
                               const std::vector<TDestinatarioCorreo>& destinos,
                               const std::string& archivoCA) {
  TResultadoCorreo r;
  if (destinos.empty()) return r;
  plat::net::TCuentaSmtp cuenta;
  cuenta.servidor = plat::Win1252AUtf8(c.campos[CorreoSMTP]);
  cuenta.puerto = LeerPuertoSmtp(c.puerto);
  cuenta.usuario = plat::Win1252AUtf8(c.campos[CorreoUsuario]);
  cuenta.clave = plat::Win1252AUtf8(c.clave);
  cuenta.archivoCA = archivoCA;
  plat::net::TClienteSmtp cliente(cuenta);
  for (const TDestinatarioCorreo& d : destinos) {
    plat::net::TMensajeCorreo m;
    m.remitente = plat::Win1252AUtf8(c.campos[CorreoRemitente]);
    m.destinatario = plat::Win1252AUtf8(d.email);
    m.asunto = plat::Win1252AUtf8(c.campos[admin ? CorreoAsuntoAdmin : CorreoAsuntoProfes]);
    m.cuerpo = plat::Win1252AUtf8(admin ? c.textoAdmin : c.textoProfes);
    for (const auto& a : {d.archi1, d.archi2})
      if (!a.empty()) m.adjuntos.push_back(a);
    const plat::net::TResultado e = cliente.Enviar(m);
    if (!e.ok) {
      r.ok = false;
      r.error = plat::Utf8AWin1252(e.error);
      return r;
    }
    ++r.enviados;
  }
  return r;
}
