#include "exchange/EnviarEmail.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>

#include "model/Globales.h"
#include "model/K.h"
#include "model/Mensajes.h"
#include "platform/files/NombreArchivo.h"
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
  return ktemp / (plat::NombreArchivoDeTexto(abrev) + ".pdf");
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

TCorreoPreparado DestinatariosProfes(const std::filesystem::path& ktemp,
                                     const std::vector<TFilaProfe>& profes,
                                     const TRenderPdf& render) {
  TCorreoPreparado r;
  for (std::size_t i = 0; i < profes.size(); ++i) {
    const TFilaProfe& p = profes[i];
    if (!MarcadoCorreo(i)) continue;
    if (p.email.empty()) {
      r.omitidos.push_back({p.abrev, MotivoOmitido::SinDireccion, {}});
      continue;
    }
    if (!EsEmailValido(p.email)) {
      r.omitidos.push_back({p.abrev, MotivoOmitido::DireccionNoValida, p.email});
      continue;
    }
    TDestinatarioCorreo d;
    d.email = p.email;
    d.archi1 = Renderizar(render, 1, "," + p.abrev + ",", PdfEnKtemp(ktemp, p.abrev));
    if (d.archi1.empty()) {
      r.omitidos.push_back({p.abrev, MotivoOmitido::SinPdf, {}});
      continue;
    }
    bool completo = true;
    for (int32_t g = 0; Grupos && g < NumGrupos; ++g) {
      if (Grupos[g].Id == NINGUNO || p.abrev != plat::TextoCampo(Grupos[g].G.Tutor)) continue;
      const std::string abrev(plat::TextoCampo(Grupos[g].Abrev));
      d.archi2 = Renderizar(render, 2, "," + abrev + ",", PdfEnKtemp(ktemp, abrev));
      // Sent without his group's timetable, a tutor would never know it was due.
      if (d.archi2.empty()) {
        r.omitidos.push_back({p.abrev, MotivoOmitido::SinPdfGrupo, abrev});
        completo = false;
      }
      break;
    }
    if (completo) r.destinos.push_back(std::move(d));
  }
  return r;
}

TCorreoPreparado DestinatariosAdmin(const std::filesystem::path& ktemp,
                                    const std::string& direccion, const TRenderPdf& render) {
  TCorreoPreparado r;
  if (!EsEmailValido(direccion)) return r;
  TDestinatarioCorreo d;
  d.email = direccion;
  d.archi1 = Renderizar(render, 1, "", ktemp / "Prof.pdf");
  d.archi2 = Renderizar(render, 2, "", ktemp / "Grup.pdf");
  // A message without the timetables it is for is not sent.
  if (d.archi1.empty()) r.omitidos.push_back({"Prof.pdf", MotivoOmitido::SinPdf, {}});
  if (d.archi2.empty()) r.omitidos.push_back({"Grup.pdf", MotivoOmitido::SinPdf, {}});
  if (r.omitidos.empty()) r.destinos.push_back(std::move(d));
  return r;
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

namespace {

// A failure in the program's words, the server's answer beside it.
std::string TextoFalloSmtp(const plat::net::TResultadoSmtp& e, const TConfigCorreo& c,
                           const TDestinatarioCorreo& d) {
  using plat::net::FalloSmtp;
  const std::string servidor = c.campos[CorreoSMTP];
  std::string t;
  switch (e.fallo) {
    case FalloSmtp::ServidorDesconocido:
      t = plat::Formatear(Traducir("SCorreoSinServidor", "No se encuentra el servidor de correo %s."),
                          {servidor});
      break;
    case FalloSmtp::SinConexion:
      t = plat::Formatear(
          Traducir("SCorreoSinConexion", "No se puede conectar con el servidor de correo %s."),
          {servidor});
      break;
    case FalloSmtp::Seguridad:
      t = plat::Formatear(Traducir("SCorreoSeguridad",
                                   "No se puede establecer una conexión segura con el servidor "
                                   "de correo %s."),
                          {servidor});
      break;
    case FalloSmtp::Acceso:
      t = Traducir("SCorreoAcceso",
                   "El servidor de correo no acepta el usuario o la contraseña de la cuenta.");
      break;
    case FalloSmtp::Remitente:
      t = plat::Formatear(
          Traducir("SCorreoRemitente", "El servidor de correo no acepta la dirección remitente %s."),
          {c.campos[CorreoRemitente]});
      break;
    case FalloSmtp::Destinatario:
      t = plat::Formatear(
          Traducir("SCorreoDestinatario", "El servidor de correo no acepta la dirección %s."),
          {d.email});
      break;
    case FalloSmtp::Adjunto:
      t = plat::Formatear(Traducir("SCorreoAdjunto", "No se puede leer el archivo adjunto %s."),
                          {plat::Utf8AWin1252(e.error)});
      break;
    default:
      t = plat::Formatear(Traducir("SCorreoNoEnviado", "No se ha podido enviar el correo a %s."),
                          {d.email});
      break;
  }
  if (!e.respuesta.empty())
    t += "\n" + Traducir("SCorreoRespuesta", "Respuesta del servidor:") + " " +
         plat::Utf8AWin1252(e.respuesta);
  else if (e.fallo == FalloSmtp::Otro || e.fallo == FalloSmtp::Mensaje)
    t += "\n(" + plat::Utf8AWin1252(e.error) + ")";
  return t;
}

}  // namespace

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
    const plat::net::TResultadoSmtp e = cliente.Enviar(m);
    if (!e.ok) {
      r.ok = false;
      r.error = TextoFalloSmtp(e, c, d);
      return r;
    }
    ++r.enviados;
  }
  return r;
}

std::string InformeCorreo(int enviados, int sinEnviar, const std::vector<TOmitidoCorreo>& omitidos) {
  std::string t = plat::Formatear(Traducir("SCorreosEnviados", "%s enviados."),
                                  {std::to_string(enviados)});
  if (sinEnviar > 0)
    t += "\n" + plat::Formatear(Traducir("SCorreosSinEnviar", "%s sin enviar por el error."),
                                 {std::to_string(sinEnviar)});
  struct Grupo {
    MotivoOmitido motivo;
    const char* clave;
    const char* texto;
  };
  const Grupo grupos[] = {
      {MotivoOmitido::SinDireccion, "SCorreoOmitidoSinDireccion", "Sin dirección de correo"},
      {MotivoOmitido::DireccionNoValida, "SCorreoOmitidoDireccion", "Dirección no válida"},
      {MotivoOmitido::SinPdf, "SCorreoOmitidoSinPdf", "No se pudo crear el horario en PDF"},
      {MotivoOmitido::SinPdfGrupo, "SCorreoOmitidoSinPdfGrupo",
       "No se pudo crear el horario en PDF de su grupo"},
  };
  // A long list would not fit the box: the first names, then how many more.
  constexpr std::size_t MaxNombres = 20;
  for (const Grupo& g : grupos) {
    std::vector<const TOmitidoCorreo*> de;
    for (const TOmitidoCorreo& o : omitidos)
      if (o.motivo == g.motivo) de.push_back(&o);
    if (de.empty()) continue;
    t += "\n" + Traducir(g.clave, g.texto) + " (" + std::to_string(de.size()) + "): ";
    for (std::size_t i = 0; i < de.size() && i < MaxNombres; ++i) {
      if (i > 0) t += ", ";
      t += de[i]->abrev;
      if (!de[i]->detalle.empty()) t += " (" + de[i]->detalle + ")";
    }
    if (de.size() > MaxNombres)
      t += " " + plat::Formatear(Traducir("SCorreoOmitidosMas", "y %s más"),
                                 {std::to_string(de.size() - MaxNombres)});
    t += ".";
  }
  return t;
}
