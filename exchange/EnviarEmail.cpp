/*
 * Sends timetables as PDF attachments, to marked teachers or to the administration, and remembers
 * who was sent what. DestinatariosProfes or DestinatariosAdmin renders the PDFs and returns the
 * destinations; these go into a job text for TrabajoCorreo and EscribirTrabajoCorreo, or through
 * EnviarPorSmtp, whose state for each message feeds InformeCorreo. A digest of the data a message
 * shows identifies it, and TEnviosCorreo keeps digests and states on disk, so that a later send
 * can unmark or ask about people who have that same timetable. Digests read the global model, and
 * MarcasCorreo is indexed by the rows of the teacher list, so both must match the list passed in.
 */
#include "exchange/EnviarEmail.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "exchange/MensajesRed.h"
#include "model/Colocar.h"
#include "model/Globales.h"
#include "model/K.h"
#include "model/Mensajes.h"
#include "platform/files/Archivos.h"
#include "platform/files/NombreArchivo.h"
#include "platform/net/Red.h"
#include "platform/text/Texto.h"
#include "printing/InformeComun.h"
#include "printing/TextoCelda.h"
#include "storage/Configuracion.h"

// Entry i belongs to row i of the teacher list given to the functions below; reordering that list
// without remaking the marks would select other people.
int32_t MarcasCorreo[NumMarcasCorreo];

void MarcarCorreo(bool marcados) {
  for (int32_t& m : MarcasCorreo) m = marcados ? 1 : 0;
}

bool MarcadoCorreo(std::size_t fila) { return fila < NumMarcasCorreo && MarcasCorreo[fila] != 0; }

// A test of shape only. The first character must be an ASCII letter; the second check is there
// because isalpha may accept accented letters in some locales. The last dot must come after the
// last at sign and have something behind it: in an 11-character text with the at sign at 3, a last
// dot at 8 passes, while one at 2 or at 10 fails.
bool EsEmailValido(std::string_view t) {
  if (t.empty() || !std::isalpha(static_cast<unsigned char>(t[0])) ||
      static_cast<unsigned char>(t[0]) > 0x7f)
    return false;
  const std::size_t arroba = t.rfind('@'), punto = t.rfind('.');
  if (arroba == std::string_view::npos || punto == std::string_view::npos) return false;
  return punto > arroba && punto + 1 < t.size();
}

// Skips blanks, takes one sign and stops at the first character that is no digit: " 587 x" gives
// 587, "-25" gives -25, and a text without digits gives 0. Digits are taken only while the value
// is under 1000000, so the result cannot pass 9999999 or overflow. Whether the number is a usable
// port is not decided here.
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

// Carriage returns are dropped and each line feed closes a line, so "a\r\n\r\nb" gives "a", "" and
// "b". Blank lines inside the text are kept, but a final line feed adds none: "a\n" gives just
// "a".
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
  // The seventh record is a block of several values: the password in bytes 0 to 79, the port text
  // in 80 to 88, and one flag each in bytes 89 and 90. Only the character '1' reads as yes.
  const char* b = DatosCorreo->Datos[6];
  c.clave = Campo(b, TamClave);
  c.puerto = Campo(b + OfsPuerto, TamPuerto);
  c.gmail = b[OfsGmail] == '1';
  c.autSegura = b[OfsAut] == '1';
  return c;
}

void GuardarConfigCorreo(const TConfigCorreo& c) {
  if (!DatosCorreo) return;
  // Cut to MaxTextoCorreo before copying, so a longer text loses its end.
  plat::CopiarCampo(DatosCorreo->Textos[0], std::string_view(c.textoProfes).substr(0, MaxTextoCorreo));
  plat::CopiarCampo(DatosCorreo->Textos[1], std::string_view(c.textoAdmin).substr(0, MaxTextoCorreo));
  for (int i = 0; i < 6; ++i) plat::CopiarCampo(DatosCorreo->Datos[i], c.campos[i]);
  char* b = DatosCorreo->Datos[6];
  // A changed password leaves nothing of the one before it.
  const auto poner = [](char* campo, std::size_t ancho, const std::string& v) {
    // An unchanged value returns before the clearing, which leaves every byte of its field as it
    // was.
    if (Campo(campo, ancho) == v) return;
    std::memset(campo, 0, ancho);
    plat::CopiarCampo(campo, ancho, v);
  };
  poner(b, TamClave, c.clave);
  poner(b + OfsPuerto, TamPuerto, c.puerto);
  // A flag is written when it changes: a byte another copy left that reads
  // as "no" stays as it was.
  if ((b[OfsGmail] == '1') != c.gmail) b[OfsGmail] = c.gmail ? '1' : '0';
  if ((b[OfsAut] == '1') != c.autSegura) b[OfsAut] = c.autSegura ? '1' : '0';
}

std::filesystem::path PdfEnKtemp(const std::filesystem::path& ktemp, std::string_view abrev) {
  return ktemp / (plat::NombreArchivoDeTexto(abrev) + ".pdf");
}

namespace {

// Deleted first: only a PDF this render made is ever attached. Made empty
// with mode 0600 before the render writes it (a writer that replaces a file
// keeps its mode), and set so again after: it holds people's timetables.
// `causa` hears why it was not made, when the file system tells (UTF-8).
std::filesystem::path Renderizar(const TRenderPdf& render, int tipo, const std::string& lista,
                                 const std::filesystem::path& pdf, std::vector<std::filesystem::path>& hechos,
                                 std::string* causa = nullptr) {
  std::error_code ec;
  std::filesystem::remove(pdf, ec);
  int error = 0;
  // O_EXCL refuses a file that is still there after the removal. A failure here does not stop the
  // render, which may yet succeed by its own means; the error number is kept only to explain a
  // failure later.
  const int fd = ::open(pdf.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
  else error = errno;
  const bool ok = render(tipo, lista, pdf);
  // Since the file was created empty beforehand, its existence proves nothing; the size test is
  // what catches a render that reports success but wrote nothing.
  if (!ok || !std::filesystem::is_regular_file(pdf, ec) || std::filesystem::file_size(pdf, ec) == 0 ||
      ::chmod(pdf.c_str(), 0600) != 0) {
    if (causa) {
      // The cause is picked from the most certain to the least: a folder standing at the path, the
      // error of creating the file, then a parent folder that cannot be written. Only when the
      // system has nothing to say is the print's own refusal used.
      if (std::filesystem::is_directory(pdf, ec)) error = EISDIR;
      else if (error == 0 && ::access(pdf.parent_path().c_str(), W_OK) != 0) error = errno;
      *causa = error != 0 ? plat::CausaSistema(error) : std::string();
      // A sheet too small for the timetable: the print says why.
      if (error == 0 && !ok && !RechazoImpresion().empty()) *causa = plat::Win1252AUtf8(RechazoImpresion());
    }
    if (!std::filesystem::is_directory(pdf, ec)) std::filesystem::remove(pdf, ec);
    return {};
  }
  hechos.push_back(pdf);
  return pdf;
}

// The PDFs of one send, each in a file of its own: names the file system
// spells alike ("X/1" and "X_1", a teacher named as the group another
// tutors) would share one file, and a recipient would get another's
// timetable. The first keeps its place in the exchange folder; a later one
// of the same name goes into a numbered folder beside it, so the recipient
// still sees the same name.
class PdfsDelEnvio {
 public:
  explicit PdfsDelEnvio(std::filesystem::path ktemp) : ktemp_(std::move(ktemp)) {}
  // Tries the exchange folder first, then envio2, envio3 and so on until the path is new to this
  // send. Three names that spell the same file thus land in the exchange folder, envio2 and
  // envio3. The loop ends because only finitely many paths have been used.
  std::filesystem::path Ruta(std::string_view abrev) {
    std::filesystem::path p = PdfEnKtemp(ktemp_, abrev);
    for (std::size_t n = 2; usados_.count(p) != 0; ++n) {
      const std::filesystem::path carpeta = ktemp_ / ("envio" + std::to_string(n));
      // The call fails when the folder exists already, for example because another repeated name
      // made it; it is then used as it is. Only folders created here are noted, so one that was
      // there before is not removed afterwards.
      if (::mkdir(carpeta.c_str(), 0700) == 0) carpetas_.push_back(carpeta);
      p = carpeta / PdfEnKtemp(ktemp_, abrev).filename();
    }
    usados_.insert(p);
    return p;
  }
  // The folders made, to go after the PDFs in them.
  const std::vector<std::filesystem::path>& Carpetas() const { return carpetas_; }

 private:
  std::filesystem::path ktemp_;
  std::set<std::filesystem::path> usados_;
  std::vector<std::filesystem::path> carpetas_;
};

// The cause beside a name, as the account shows it (Windows-1252).
std::string ConCausa(const std::string& nombre, const std::string& causa) {
  // The name is already Windows-1252 and only the cause arrives as UTF-8; without a cause the name
  // stands alone.
  if (causa.empty()) return nombre;
  const std::string c = plat::Utf8AWin1252(causa);
  return nombre.empty() ? c : nombre + ": " + c;
}

}  // namespace

// Goes in list order, which matters because DestinatariosProfes puts its folders after the files:
// remove deletes a folder only when it is empty. Errors are ignored, so a file already gone does
// no harm.
void BorrarPdfsCorreo(const TCorreoPreparado& p) {
  std::error_code ec;
  for (const std::filesystem::path& f : p.pdfs) std::filesystem::remove(f, ec);
}

TCorreoPreparado DestinatariosProfes(const std::filesystem::path& ktemp,
                                     const std::vector<TFilaProfe>& profes,
                                     const TRenderPdf& render, const TAvancePdf& avance) {
  TCorreoPreparado r;
  PdfsDelEnvio rutas(ktemp);
  // `total` counts only the rows that reach the rendering, so that the progress can end at its
  // full value. With five rows, three of them marked and one of these without an address, `total`
  // is 2 and `avance` hears 0 and then 1 as done.
  std::size_t total = 0, hechos = 0;
  for (std::size_t i = 0; i < profes.size(); ++i)
    total += MarcadoCorreo(i) && EsEmailValido(profes[i].email);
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
    // Called before each teacher's PDFs. A false answer leaves the loop with the destinations and
    // files made so far in the result, so the caller still has files to delete and must look at
    // `cancelado` before sending.
    if (avance && !avance(i, hechos++, total)) {
      r.cancelado = true;
      break;
    }
    TDestinatarioCorreo d;
    d.email = p.email;
    d.abrev = p.abrev;
    d.fila = static_cast<int>(i);
    // Computed from the model just before the PDFs are rendered from it; the model must not change
    // between the two, or the record would describe another timetable than the one sent.
    d.huella = HuellaCorreoProfe(p.abrev, p.email);
    std::string causa;
    d.archi1 = Renderizar(render, 1, "," + p.abrev + ",", rutas.Ruta(p.abrev), r.pdfs, &causa);
    if (d.archi1.empty()) {
      r.omitidos.push_back({p.abrev, MotivoOmitido::SinPdf, ConCausa({}, causa)});
      continue;
    }
    bool completo = true;
    for (int32_t g = 0; Grupos && g < NumGrupos; ++g) {
      // The tutor is matched by abbreviation, and the loop stops at the first group found.
      // TextoProfe searches in the same way, so the digest covers the group whose PDF is attached;
      // change both together.
      if (Grupos[g].Id == NINGUNO || p.abrev != plat::TextoCampo(Grupos[g].G.Tutor)) continue;
      const std::string abrev(plat::TextoCampo(Grupos[g].Abrev));
      d.archi2 = Renderizar(render, 2, "," + abrev + ",", rutas.Ruta(abrev), r.pdfs, &causa);
      // Sent without his group's timetable, a tutor would never know it was due.
      if (d.archi2.empty()) {
        r.omitidos.push_back({p.abrev, MotivoOmitido::SinPdfGrupo, ConCausa(abrev, causa)});
        // The teacher is left out of the destinations, but his own PDF is already in r.pdfs and is
        // deleted with the others.
        completo = false;
      }
      break;
    }
    if (completo) r.destinos.push_back(std::move(d));
  }
  for (const std::filesystem::path& c : rutas.Carpetas()) r.pdfs.push_back(c);
  return r;
}

TCorreoPreparado DestinatariosAdmin(const std::filesystem::path& ktemp,
                                    const std::string& direccion, const TRenderPdf& render,
                                    const TAvancePdf& avance) {
  TCorreoPreparado r;
  // An invalid address gives an empty result, with nothing in `omitidos` either, so the caller has
  // to explain it.
  if (!EsEmailValido(direccion)) return r;
  TDestinatarioCorreo d;
  d.email = direccion;
  d.huella = HuellaCorreoAdmin(direccion);
  // Every teacher's and every group's timetable: each PDF may take a while.
  std::filesystem::path* archivos[] = {&d.archi1, &d.archi2};
  std::string causas[2];
  for (std::size_t i = 0; i < 2; ++i) {
    // A cancel between the two PDFs returns no destination, though the first file is already
    // listed for deletion.
    if (avance && !avance(i, i, 2)) {
      r.cancelado = true;
      return r;
    }
    *archivos[i] = Renderizar(render, static_cast<int>(i) + 1, "", ktemp / PdfsAdmin[i], r.pdfs, &causas[i]);
  }
  // A message without the timetables it is for is not sent.
  for (std::size_t i = 0; i < 2; ++i)
    if (archivos[i]->empty()) r.omitidos.push_back({PdfsAdmin[i], MotivoOmitido::SinPdf, ConCausa({}, causas[i])});
  // Both PDFs or no message. The second is rendered even when the first has failed, so that the
  // user hears both causes at once.
  if (r.omitidos.empty()) r.destinos.push_back(std::move(d));
  return r;
}

std::string TrabajoCorreo(const TConfigCorreo& c, bool admin,
                          const std::vector<TDestinatarioCorreo>& destinos) {
  std::string t;
  const auto linea = [&t](std::string_view k, std::string_view v) {
    t += std::string(k) + "=";
    // Each value must stay on its own line: a line break inside a subject or an address would
    // start another key or section of the job.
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
  // Twenty text keys are written whatever the length, numbered 0 to 19. A text of three lines
  // fills 0 to 2 and leaves the rest empty; lines after the twentieth are not written.
  for (std::size_t i = 0; i < 20; ++i)
    linea((admin ? "TextoAdmin" : "TextoProfes") + std::to_string(i), i < ls.size() ? ls[i] : "");
  int n = 0;
  for (const TDestinatarioCorreo& d : destinos) {
    // Teachers get PROF1, PROF2 and so on in the order of `destinos`, whatever their rows. The
    // administration's section has no number, which suits the single destination
    // DestinatariosAdmin gives.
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
  // The old job goes first, so that a failure further down leaves no earlier job to be taken for
  // this one.
  std::filesystem::remove(ruta, ec);
  const std::string temporal = ruta.string() + ".nuevo";
  ::unlink(temporal.c_str());
  const int fd = ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (error) *error = plat::CausaSistema(errno);
    return false;
  }
  // The mode given to open is reduced by the process's umask; fchmod sets exactly 0600 before the
  // first byte is written.
  bool bien = ::fchmod(fd, 0600) == 0;
  std::size_t hecho = 0;
  // One write may take only part of the data, so the rest is offered again from where it stopped.
  while (bien && hecho < contenido.size()) {
    const ssize_t w = ::write(fd, contenido.data() + hecho, contenido.size() - hecho);
    if (w <= 0) bien = false;
    else hecho += static_cast<std::size_t>(w);
  }
  if (::close(fd) != 0) bien = false;
  // The temporary file lies beside the final one, so the rename puts the complete job in place in
  // one step, and a reader never meets half of it.
  if (!bien || ::rename(temporal.c_str(), ruta.c_str()) != 0) {
    if (error) *error = plat::CausaSistema(errno);
    ::unlink(temporal.c_str());
    return false;
  }
  return true;
}

namespace {

// A failure in the program's words, the server's answer beside it.
std::string TextoFalloSmtp(const plat::net::TResultado& e, const TConfigCorreo& c,
                           const TDestinatarioCorreo& d) {
  using plat::net::FalloRed;
  // Account fields and results are Windows-1252, while the network layer's detail and reply are
  // UTF-8; hence the conversions, also in the opposite direction for TextoFalloRed. That default
  // branch returns directly and does not add the server's reply below.
  const std::string servidor = c.campos[CorreoSMTP];
  std::string t;
  switch (e.fallo) {
    case FalloRed::ServidorDesconocido:
      t = plat::Formatear(TextoRed("SCorreoSinServidor", "No se encuentra el servidor de correo %s."), {servidor});
      break;
    case FalloRed::SinConexion:
      t = plat::Formatear(TextoRed("SCorreoSinConexion", "No se puede conectar con el servidor de correo %s."),
                          {servidor});
      break;
    case FalloRed::Seguridad:
      t = plat::Formatear(TextoRed("SCorreoSeguridad", "No se puede establecer una conexión segura con el servidor de correo %s."),
                          {servidor});
      break;
    case FalloRed::Acceso:
      t = TextoRed("SCorreoAcceso", "El servidor de correo no acepta el usuario o la contraseña de la cuenta.");
      break;
    case FalloRed::Remitente:
      t = plat::Formatear(TextoRed("SCorreoRemitente", "El servidor de correo no acepta la dirección remitente %s."),
                          {c.campos[CorreoRemitente]});
      break;
    case FalloRed::Destinatario:
      t = plat::Formatear(TextoRed("SCorreoDestinatario", "El servidor de correo no acepta la dirección %s."),
                          {d.email});
      break;
    case FalloRed::ArchivoLocal:
      t = plat::Formatear(TextoRed("SCorreoAdjunto", "No se puede leer el archivo adjunto %s."),
                          {plat::Utf8AWin1252(e.detalle)});
      break;
    case FalloRed::Mensaje:
      t = plat::Formatear(TextoRed("SCorreoNoEnviado", "No se ha podido enviar el correo a %s."), {d.email});
      break;
    case FalloRed::NoDisponible:
      t = TextoRed("SCorreoNoDisponible", "El servidor de correo no admite más envíos por ahora.");
      break;
    default:
      // The limits, a cut connection and the rest, with the server named.
      return TextoFalloRed(e, plat::Win1252AUtf8(servidor));
  }
  if (!e.respuesta.empty())
    t += "\n" + TextoRed("SCorreoRespuesta", "Respuesta del servidor:") + " " + plat::Utf8AWin1252(e.respuesta);
  return t;
}

// A refusal that concerns this message alone: the next one may go.
bool SoloEsteMensaje(plat::net::FalloRed f) {
  using plat::net::FalloRed;
  return f == FalloRed::Destinatario || f == FalloRed::Mensaje || f == FalloRed::ArchivoLocal;
}

}  // namespace

// Sends one message after another over a single client. Every state starts as SinEnviar, so
// whatever a stop leaves behind is already right. If the second of five is refused for its address
// and the connection fails in the fourth before the server holds it, the states are Enviado,
// Rechazado, Enviado, SinEnviar, SinEnviar, with two counted as sent.
TResultadoCorreo EnviarPorSmtp(const TConfigCorreo& c, bool admin,
                               const std::vector<TDestinatarioCorreo>& destinos,
                               const std::string& archivoCA, const std::atomic<bool>* cancelar,
                               const std::function<void(std::size_t)>& aviso, const TAnotarCorreo& anotar) {
  TResultadoCorreo r;
  r.estados.assign(destinos.size(), EstadoCorreo::SinEnviar);
  r.rechazos.resize(destinos.size());
  if (destinos.empty()) return r;
  plat::net::TCuentaSmtp cuenta;
  cuenta.servidor = plat::Win1252AUtf8(c.campos[CorreoSMTP]);
  cuenta.puerto = LeerPuertoSmtp(c.puerto);
  cuenta.usuario = plat::Win1252AUtf8(c.campos[CorreoUsuario]);
  cuenta.clave = plat::Win1252AUtf8(c.clave);
  cuenta.archivoCA = archivoCA;
  cuenta.cancelar = cancelar;
  plat::net::TClienteSmtp cliente(cuenta);
  for (std::size_t i = 0; i < destinos.size(); ++i) {
    // Looked at between messages; a cancel during one comes back from Enviar as Cancelado.
    if (cancelar && cancelar->load()) {
      r.ok = false;
      r.cancelado = true;
      return r;
    }
    const TDestinatarioCorreo& d = destinos[i];
    if (aviso) aviso(i);
    // Announced as maybe sent before anything leaves, so that a record written now still warns of
    // a second copy if the program ends in the middle of the call. TEnviosCorreo::Empezar and
    // Terminar fit the two calls.
    if (anotar) anotar(i, true, EstadoCorreo::SinConfirmar);
    plat::net::TMensajeCorreo m;
    m.remitente = plat::Win1252AUtf8(c.campos[CorreoRemitente]);
    m.destinatario = plat::Win1252AUtf8(d.email);
    m.asunto = plat::Win1252AUtf8(c.campos[admin ? CorreoAsuntoAdmin : CorreoAsuntoProfes]);
    m.cuerpo = plat::Win1252AUtf8(admin ? c.textoAdmin : c.textoProfes);
    // archi2 is empty for a teacher who tutors no group, and such a message carries one
    // attachment.
    for (const auto& a : {d.archi1, d.archi2})
      if (!a.empty()) m.adjuntos.push_back(a);
    const plat::net::TResultado e = cliente.Enviar(m);
    bool seguir = true;
    if (e.ok) {
      r.estados[i] = EstadoCorreo::Enviado;
      ++r.enviados;
    } else {
      r.ok = false;
      // A message the server held whole when the call ended may have gone.
      if (e.entregado) r.estados[i] = EstadoCorreo::SinConfirmar;
      // A cancel ends the run without an error text. A refusal of this message alone lets the next
      // one go. Anything else would probably meet the rest as well, so it sets the error and
      // stops.
      if (e.fallo == plat::net::FalloRed::Cancelado) {
        r.cancelado = true;
        seguir = false;
      } else if (SoloEsteMensaje(e.fallo) && !e.entregado) {
        // Reached only when the server did not hold the whole message, so a rejected message can
        // be counted as not gone; one that may have gone keeps SinConfirmar and ends the run.
        r.estados[i] = EstadoCorreo::Rechazado;
        r.rechazos[i] = e;
      } else {
        r.error = TextoFalloSmtp(e, c, d);
        seguir = false;
      }
    }
    // Recorded before anything else goes.
    if (anotar) anotar(i, false, r.estados[i]);
    if (!seguir) return r;
  }
  return r;
}

namespace {

// A group of names with how many it holds, on a line of its own; a long
// list would not fit the box: the first names, then how many more.
void AnadirGrupo(std::string& t, const std::string& titulo, const std::vector<std::string>& nombres) {
  // With 23 names the title says (23), twenty names follow and the text closes with "y 3 más". An
  // empty group adds nothing, not even its line break.
  constexpr std::size_t MaxNombres = 20;
  if (nombres.empty()) return;
  if (!t.empty()) t += "\n";
  t += titulo + " (" + std::to_string(nombres.size()) + "): ";
  for (std::size_t i = 0; i < nombres.size() && i < MaxNombres; ++i) t += (i > 0 ? ", " : "") + nombres[i];
  if (nombres.size() > MaxNombres)
    t += " " + plat::Formatear(TextoRed("SCorreoOmitidosMas", "y %s más"),
                               {std::to_string(nombres.size() - MaxNombres)});
  t += ".";
}

std::string TituloEnviados() { return TextoRed("SCorreoGrupoEnviados", "Enviados"); }
std::string TituloSinConfirmar() {
  return TextoRed("SCorreoGrupoSinConfirmar", "Quizá enviados, sin respuesta del servidor");
}

}  // namespace

std::string InformeCorreo(const std::vector<TDestinatarioCorreo>& destinos, const TResultadoCorreo& r,
                          const std::vector<TOmitidoCorreo>& omitidos) {
  std::string t;
  const auto grupo = [&t](const std::string& titulo, const std::vector<std::string>& nombres) {
    AnadirGrupo(t, titulo, nombres);
  };
  std::vector<std::string> enviados, rechazados, sinConfirmar, sinEnviar;
  for (std::size_t i = 0; i < destinos.size(); ++i) {
    const TDestinatarioCorreo& d = destinos[i];
    const std::string nombre = d.abrev.empty() ? d.email : d.abrev;
    // A destination without a state counts as not sent, never as sent.
    const EstadoCorreo e = i < r.estados.size() ? r.estados[i] : EstadoCorreo::SinEnviar;
    if (e == EstadoCorreo::Enviado) {
      enviados.push_back(nombre);
    } else if (e == EstadoCorreo::Rechazado) {
      const plat::net::TResultado& x = r.rechazos[i];
      // The address and the server's own words, or what could not be read.
      const std::string por = !x.respuesta.empty() ? plat::Utf8AWin1252(x.respuesta)
                              : x.fallo == plat::net::FalloRed::ArchivoLocal
                                  ? plat::Utf8AWin1252(std::filesystem::path(x.detalle).filename().string())
                                  : std::string();
      // The address goes into the brackets only when the name shown is not the address itself.
      // With an abbreviation and a reply the entry reads "abbreviation (address: reply)"; without
      // an abbreviation it reads "address (reply)".
      std::string detalle = nombre == d.email ? std::string() : d.email;
      if (!por.empty()) detalle += (detalle.empty() ? "" : ": ") + por;
      rechazados.push_back(detalle.empty() ? nombre : nombre + " (" + detalle + ")");
    } else if (e == EstadoCorreo::SinConfirmar) {
      sinConfirmar.push_back(nombre);
    } else {
      sinEnviar.push_back(nombre);
    }
  }
  // With nothing to send, the reasons alone say why nothing went; a
  // message that may have gone is not denied.
  if (enviados.empty() && sinConfirmar.empty() && (!destinos.empty() || omitidos.empty()))
    t = TextoRed("SCorreoNingunoEnviado", "No se ha enviado ningún correo.");
  grupo(TituloEnviados(), enviados);
  grupo(TextoRed("SCorreoGrupoRechazados", "Rechazados por el servidor"), rechazados);
  grupo(TituloSinConfirmar(), sinConfirmar);
  grupo(TextoRed("SCorreoGrupoSinEnviar", "Sin enviar"), sinEnviar);
  struct Motivo {
    MotivoOmitido motivo;
    const char* clave;
    const char* texto;
  };
  const Motivo motivos[] = {
      {MotivoOmitido::SinDireccion, "SCorreoOmitidoSinDireccion", "Sin dirección de correo"},
      {MotivoOmitido::DireccionNoValida, "SCorreoOmitidoDireccion", "Dirección no válida"},
      {MotivoOmitido::SinPdf, "SCorreoOmitidoSinPdf", "No se pudo crear el horario en PDF"},
      {MotivoOmitido::SinPdfGrupo, "SCorreoOmitidoSinPdfGrupo",
       "No se pudo crear el horario en PDF de su grupo"},
  };
  for (const Motivo& m : motivos) {
    std::vector<std::string> de;
    for (const TOmitidoCorreo& o : omitidos)
      if (o.motivo == m.motivo) de.push_back(o.abrev + (o.detalle.empty() ? "" : " (" + o.detalle + ")"));
    grupo(TextoRed(m.clave, m.texto), de);
  }
  return t;
}

namespace {

// An address as mailboxes compare it: without surrounding blanks, ASCII
// letters of either case alike.
std::string ClaveDireccion(std::string_view d) {
  while (!d.empty() && (d.front() == ' ' || d.front() == '\t')) d.remove_prefix(1);
  while (!d.empty() && (d.back() == ' ' || d.back() == '\t')) d.remove_suffix(1);
  std::string r(d);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

std::string AbrevEn(const TEntidad* e, int32_t max, int32_t i) {
  return e && i >= 0 && i < max ? std::string(plat::TextoCampo(e[i].Abrev)) : std::string();
}

// The closing byte keeps neighbouring fields apart: without it "AB" followed by "C" would give the
// same text, and so the same digest, as "A" followed by "BC".
std::string T(std::string_view t) { return std::string(t) + '\x1e'; }

// The names a timetable prints of a teacher, a group or a classroom: its
// abbreviation, name and department (a group's course words, tutor and
// description; a classroom's building).
std::string NombresEn(const TEntidad* e, int32_t max, int32_t i) {
  if (!e || i < 0 || i >= max) return {};
  const TEntidad& x = e[i];
  std::string t = T(plat::TextoCampo(x.Abrev));
  // A group is recognised by the pointer, so callers must pass the global table itself; with a
  // copy the group's own fields would be left out.
  if (e == Grupos)
    t += T(plat::TextoCampo(x.G.Turno)) + T(plat::TextoCampo(x.G.Nivel)) + T(plat::TextoCampo(x.G.Curso)) +
         T(plat::TextoCampo(x.G.Grupo)) + T(plat::TextoCampo(x.G.Tutor));
  else
    t += T(plat::TextoCampo(x.Nombre));
  return t + T(plat::TextoCampo(x.Depart));
}

// The placed lessons `de` takes, one line each, in an order that does not
// depend on where they are stored: where and how long, the subject, group,
// teacher and classroom by abbreviation, or, `nombres`, by every name a
// printed timetable may show of them.
template <class F>
std::string Lecciones(const F& de, bool nombres) {
  std::vector<std::string> r;
  for (int32_t k = 0; Sesiones && k <= UltimaSesion && k < MaxSesiones; ++k) {
    const TSesion& s = Sesiones[k];
    // Lessons without a place are left out, so adding an unplaced one changes no digest, while
    // placing or moving one does.
    if (!SesionReal(s) || s.Posicion < 0 || !de(s)) continue;
    const bool conAsig = NomAsig && s.Asig >= 0 && s.Asig < MaxNomAsig;
    std::string asig = conAsig ? std::string(plat::TextoCampo(NomAsig[s.Asig].Abrev)) : std::string();
    // Digests in version 1 lists were made from exactly this short form. Any change to its fields,
    // order or separators would make those lines match nobody, and people already served would
    // look unsent.
    if (!nombres) {
      r.push_back(std::to_string(s.Posicion) + '\x1f' + std::to_string(s.Duracion) + '\x1f' + asig + '\x1f' +
                  AbrevEn(Grupos, MaxGrupos, GrupoSesion(&s)) + '\x1f' +
                  AbrevEn(Profes, MaxProfes, ProfesorSesion(&s)) + '\x1f' +
                  AbrevEn(Aulas, MaxAulas, AulaSesion(&s)));
      continue;
    }
    if (conAsig)
      asig = T(asig) + T(plat::TextoCampo(NomAsig[s.Asig].Abrev8)) + T(plat::TextoCampo(NomAsig[s.Asig].Nombre));
    r.push_back(std::to_string(s.Posicion) + '\x1f' + std::to_string(s.Duracion) + '\x1f' + asig + '\x1f' +
                NombresEn(Grupos, MaxGrupos, GrupoSesion(&s)) + '\x1f' +
                NombresEn(Profes, MaxProfes, ProfesorSesion(&s)) + '\x1f' +
                NombresEn(Aulas, MaxAulas, AulaSesion(&s)));
  }
  // Sorting makes the text depend on the lessons alone; the same timetable stored in another order
  // keeps its digest.
  std::sort(r.begin(), r.end());
  std::string t;
  for (const std::string& l : r) t += l + '\n';
  return t;
}

// What every timetable printed from this one shows besides its lessons:
// the days by name, the periods with their clock times and captions in
// each time framework, the day-hour codes, the centre's name and the
// printed words.
std::string Semana() {
  // Part of the current digests only. Adding or removing anything here changes them all, and every
  // message already recorded in a version 2 line would count as not sent.
  std::string t = "S\n" + std::to_string(NumDias) + " " + std::to_string(NumHoras) + " " +
                  std::to_string(MediasHoras) + "\n";
  const int dias = std::clamp(NumDias, 0, static_cast<int32_t>(MaxDias));
  // Two positions for each hour, held within the tables: six hours give positions 0 to 11.
  const int posiciones = std::clamp(2 * NumHoras, 0, static_cast<int32_t>(PosicionesDia));
  for (int d = 0; d < dias; ++d) t += T(plat::TextoCampo(NombresDias[d]));
  t += "\n";
  for (int n = 0; n < NumMarcos; ++n) {
    for (int q = 0; q < posiciones; ++q) {
      const TFranjaMarco& f = FranjasMarco[n][q];
      t += T(plat::TextoCampo(f.Texto)) + std::to_string(f.InicioMin) + " " + std::to_string(f.DuracionMin) + "\x1e";
      for (int d = 0; d < dias; ++d) t += T(plat::TextoCampo(TextosDiaHora[n][d][q]));
      t += "\n";
    }
  }
  t += T(plat::TextoCampo(NombreCentro));
  for (const auto& p : PalabrasImpresion) t += T(plat::TextoCampo(p));
  return t + "\n";
}

// Gives 16 lowercase hexadecimal digits, padded with zeros, which fill the buffer together with
// the terminator. The list's reader accepts digests of just this form. It also serves as the check
// of the list file.
std::string Huella(std::string_view texto) {
  // FNV-1a: an identity, not a secret.
  uint64_t h = 14695981039346656037ull;
  for (const unsigned char c : texto) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char b[17];
  std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(h));
  return b;
}

// A teacher's message by its lessons (`nombres` false: as the lists of
// older versions knew it), or by all that its PDFs show.
std::string TextoProfe(std::string_view abrev, std::string_view email, bool nombres) {
  // The address is part of the text, so a teacher whose address changes counts as not yet served.
  // The first line differs between the two forms, which keeps their digests apart even when the
  // rest is equal.
  std::string t = std::string(nombres ? "P2\n" : "P\n") + std::string(abrev) + "\n" + ClaveDireccion(email) + "\n";
  for (int32_t p = 0; Profes && p < NumProfes && p < MaxProfes; ++p) {
    if (Profes[p].Id == NINGUNO || plat::TextoCampo(Profes[p].Abrev) != abrev) continue;
    if (nombres) t += NombresEn(Profes, MaxProfes, p) + "\n";
    t += Lecciones([p](const TSesion& x) { return ProfesorSesion(&x) == p; }, nombres);
    break;
  }
  // The group he tutors goes with it.
  for (int32_t g = 0; Grupos && g < NumGrupos && g < MaxGrupos; ++g) {
    if (Grupos[g].Id == NINGUNO || abrev != plat::TextoCampo(Grupos[g].G.Tutor)) continue;
    t += "G\n" + (nombres ? NombresEn(Grupos, MaxGrupos, g) : std::string(plat::TextoCampo(Grupos[g].Abrev))) +
         "\n" + Lecciones([g](const TSesion& x) { return GrupoSesion(&x) == g; }, nombres);
    break;
  }
  return nombres ? t + Semana() : t;
}

}  // namespace

std::string HuellaCorreoProfe(std::string_view abrev, std::string_view email) {
  // Two digests joined by a slash: first the one of all that the PDFs show, then the one of the
  // lessons alone. Estado compares the first with version 2 lines and the second with version 1
  // lines; Envio stores only the first.
  return Huella(TextoProfe(abrev, email, true)) + "/" + Huella(TextoProfe(abrev, email, false));
}

std::string HuellaCorreoAdmin(std::string_view email) {
  // Every teacher's and every group's timetable: every placed lesson.
  const auto todas = [](const TSesion&) { return true; };
  return Huella("A2\n" + ClaveDireccion(email) + "\n" + Lecciones(todas, true) + Semana()) + "/" +
         Huella("A\n" + ClaveDireccion(email) + "\n" + Lecciones(todas, false));
}

// Entry i belongs to row i of `profes`, as the functions that take `huellas` expect. The digests
// are those of the model at this moment and must be made again after the timetable changes.
std::vector<std::string> HuellasProfes(const std::vector<TFilaProfe>& profes) {
  std::vector<std::string> r;
  r.reserve(profes.size());
  for (const TFilaProfe& p : profes) r.push_back(HuellaCorreoProfe(p.abrev, p.email));
  return r;
}

namespace {

// Version 1 kept the digest of the lessons alone, in five fields a line;
// version 2 adds a sixth, which digest the line holds.
constexpr std::string_view CabeceraEnvios1 = "MORBELAN-CORREOS-ENVIADOS 1";
constexpr std::string_view CabeceraEnvios = "MORBELAN-CORREOS-ENVIADOS 2";
// Far beyond MaxEnviosCorreo lines: a larger file is none of ours.
constexpr std::uintmax_t MaxBytesEnvios = 4u << 20;

// A field as the file keeps it: on one line, without the separator.
std::string CampoEnvio(std::string_view t, std::size_t max) {
  // Text that has passed through here satisfies CampoEnvioValido with the same limit; otherwise
  // the program would reject its own file at the next reading.
  std::string r;
  for (const char c : t.substr(0, max)) r += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
  return r;
}

bool CampoEnvioValido(std::string_view t, std::size_t max) {
  if (t.size() > max) return false;
  for (const char c : t)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

// Kept as the last with that digest; a message sent stays sent.
void Poner(std::vector<TEnvioCorreo>& envios, TEnvioCorreo n) {
  // A message is known by its digest and version together. An earlier line for it is taken out and
  // the new one goes to the end, so the list holds it once, ordered by last use. Marking a sent
  // message as maybe sent therefore moves it to the end but leaves it as sent.
  for (auto it = envios.begin(); it != envios.end(); ++it) {
    if (it->huella != n.huella || it->version != n.version) continue;
    if (it->estado == EstadoCorreo::Enviado) n.estado = EstadoCorreo::Enviado;
    envios.erase(it);
    break;
  }
  envios.push_back(std::move(n));
  // The oldest lines, at the front, are given up first.
  if (envios.size() > MaxEnviosCorreo) envios.erase(envios.begin(), envios.end() - MaxEnviosCorreo);
}

// What this run could not write, by program folder.
std::map<std::string, std::vector<TEnvioCorreo>>& SinGuardar() {
  // Lives as long as the program and is empty at its next start. Guardar fills a folder's entry
  // when it fails and erases it when it succeeds, and Leer lays it over what the file says.
  static std::map<std::string, std::vector<TEnvioCorreo>> m;
  return m;
}

// A destination's digests, made when the caller gave none.
std::string HuellaDe(const TDestinatarioCorreo& d) {
  // A row below 0 means the administration, here and in Envio. A digest made here describes the
  // model at the time of the call, not when the PDFs were rendered.
  if (!d.huella.empty()) return d.huella;
  return d.fila < 0 ? HuellaCorreoAdmin(d.email) : HuellaCorreoProfe(d.abrev, d.email);
}

// The line of a destination's message: by what it shows.
TEnvioCorreo Envio(const TDestinatarioCorreo& d, EstadoCorreo estado) {
  const bool admin = d.fila < 0;
  const std::string h = HuellaDe(d);
  // Only the part before the slash is stored, which is why the line carries version 2. A digest
  // without a slash is taken whole.
  return {estado, h.substr(0, h.find('/')), admin ? std::string() : d.abrev, d.email, 2};
}

std::string W(const std::filesystem::path& p) { return plat::Utf8AWin1252(p.string()); }

std::string NoSeSabe() {
  return TextoRed("SCorreoRegistroSinDatos",
                  "Morbelan no sabe a quién se envió antes este horario: compruebe a quién marca antes de enviar.");
}

}  // namespace

std::string TextoEnviosCorreo(const std::vector<TEnvioCorreo>& envios) {
  // One line for each message, with tabs between its fields: A for the administration or P for a
  // teacher, E for sent or Q for maybe sent, the digest, the abbreviation, the address and the
  // version of the digest. A line without an abbreviation is the administration's.
  std::string t = std::string(CabeceraEnvios) + "\n";
  for (const TEnvioCorreo& e : envios)
    t += std::string(e.abrev.empty() ? "A" : "P") + "\t" + (e.estado == EstadoCorreo::Enviado ? "E" : "Q") + "\t" +
         e.huella + "\t" + CampoEnvio(e.abrev, 10) + "\t" + CampoEnvio(e.email, 99) + "\t" +
         (e.version == 1 ? "1" : "2") + "\n";
  // How many and what came before: a file cut short or changed is known.
  return t + "FIN\t" + std::to_string(envios.size()) + "\t" + Huella(t) + "\n";
}

bool LeerTextoEnviosCorreo(std::string_view texto, std::vector<TEnvioCorreo>& envios, std::string* motivo) {
  // Filled apart and moved to `envios` only at the very end, so a file refused at any line leaves
  // the caller's list untouched.
  std::vector<TEnvioCorreo> r;
  std::size_t n = 0, p = 0;
  const auto mala = [&](std::size_t linea) {
    if (motivo)
      *motivo =
          plat::Formatear(TextoRed("SCorreoRegistroLinea", "la línea %s no es un envío"), {std::to_string(linea)});
    return false;
  };
  bool fin = false;
  int version = 2;
  while (p < texto.size()) {
    std::size_t f = texto.find('\n', p);
    if (f == std::string_view::npos) f = texto.size();
    const std::string_view l = texto.substr(p, f - p);
    const std::size_t inicio = p;
    p = f + 1;
    if (++n == 1) {
      // The first line decides how many fields the others must have, five in version 1 and six in
      // version 2, and any other first line refuses the file.
      if (l == CabeceraEnvios1) version = 1;
      else if (l != CabeceraEnvios) return mala(n);
      continue;
    }
    if (fin) return mala(n);  // nothing after the end
    // Empty fields are kept, so a line with n tabs always gives n + 1 fields; the administration's
    // line needs this for its empty abbreviation.
    std::vector<std::string_view> c;
    for (std::size_t q = 0;;) {
      const std::size_t t = l.find('\t', q);
      c.push_back(l.substr(q, t == std::string_view::npos ? std::string_view::npos : t - q));
      if (t == std::string_view::npos) break;
      q = t + 1;
    }
    if (c.size() == 3 && c[0] == "FIN") {
      // The count must match the lines read, and the digest covers every byte before this line,
      // the heading included. Changing a single letter above it is enough to refuse the file.
      if (c[1] != std::to_string(r.size()) || c[2] != Huella(texto.substr(0, inicio))) {
        if (motivo) *motivo = TextoRed("SCorreoRegistroCambiado", "está incompleta o cambiada");
        return false;
      }
      fin = true;
      continue;
    }
    // One bad field refuses the whole file, not just its line. The kind and the abbreviation must
    // agree: A requires it empty and P requires it filled.
    if (c.size() != (version == 1 ? 5u : 6u) || (c[0] != "P" && c[0] != "A") || (c[1] != "E" && c[1] != "Q") ||
        c[2].size() != 16 || c[2].find_first_not_of("0123456789abcdef") != std::string_view::npos ||
        !CampoEnvioValido(c[3], 10) || !CampoEnvioValido(c[4], 99) || (c[0] == "A") != c[3].empty() ||
        (version == 2 && c[5] != "1" && c[5] != "2"))
      return mala(n);
    r.push_back({c[1] == "E" ? EstadoCorreo::Enviado : EstadoCorreo::SinConfirmar, std::string(c[2]),
                 std::string(c[3]), std::string(c[4]), version == 1 || c[5] == "1" ? 1 : 2});
  }
  // An empty file is a damaged one, not an empty list, which would still have its heading and its
  // end line.
  if (n == 0) return mala(1);
  if (!fin) {
    if (motivo) *motivo = TextoRed("SCorreoRegistroCambiado", "está incompleta o cambiada");
    return false;
  }
  // The last lines are the most recent, so these are the ones kept.
  if (r.size() > MaxEnviosCorreo) r.erase(r.begin(), r.end() - MaxEnviosCorreo);
  envios = std::move(r);
  return true;
}

TEnviosCorreo TEnviosCorreo::Leer(const std::filesystem::path& dirPrograma, std::string* aviso) {
  TEnviosCorreo e;
  e.dir_ = dirPrograma;
  const std::filesystem::path ruta = dirPrograma / ArchivoEnviosCorreo;
  std::error_code ec;
  std::string motivo;
  bool apartar = true;
  // symlink_status does not follow a link, so a link that points nowhere is not mistaken for a
  // list that does not exist yet.
  if (!std::filesystem::exists(std::filesystem::symlink_status(ruta, ec))) {
    // None yet.
  } else if (!std::filesystem::is_regular_file(ruta, ec)) {
    motivo = plat::Utf8AWin1252(plat::CausaSistema(EISDIR));
    apartar = false;
  } else if (std::filesystem::file_size(ruta, ec) > MaxBytesEnvios) {
    motivo = TextoRed("SCorreoRegistroGrande", "es demasiado grande");
  } else {
    std::string datos, error;
    if (!plat::LeerArchivo(ruta, datos, &error)) {
      // Not damaged: it stays where it is, and is not written over.
      const std::size_t i = error.rfind(": ");
      // Keeps what follows the last ": " of the error, the cause; the notice already names the
      // path.
      motivo = plat::Utf8AWin1252(i == std::string::npos ? error : error.substr(i + 2));
      apartar = false;
    } else {
      // The returned value is not needed: a failure leaves its reason in `motivo`, and that is
      // what the next step tests.
      LeerTextoEnviosCorreo(datos, e.envios_, &motivo);
    }
  }
  if (!motivo.empty()) {
    e.envios_.clear();
    std::string t;
    std::string fallo;
    const std::filesystem::path aparte = apartar ? plat::ApartarDanado(ruta, &fallo) : std::filesystem::path();
    if (!apartar)
      t = plat::Formatear(TextoRed("SCorreoRegistroIlegible",
                                   "No se puede leer la lista de los correos ya enviados %s (%s): no se tiene en "
                                   "cuenta."),
                          {W(ruta), motivo});
    else if (!aparte.empty())
      t = plat::Formatear(TextoRed("SCorreoRegistroDanado",
                                   "La lista de los correos ya enviados %s está dañada (%s): no se tiene en cuenta y "
                                   "se ha apartado como %s."),
                          {W(ruta), motivo, W(aparte.filename())});
    else
      t = plat::Formatear(TextoRed("SCorreoRegistroNoApartado",
                                   "La lista de los correos ya enviados %s está dañada (%s): no se tiene en cuenta, y "
                                   "no se ha podido apartar (%s)."),
                          {W(ruta), motivo, plat::Utf8AWin1252(fallo)});
    // Saving stays allowed only when the damaged list was moved out of the way. In the other cases
    // Guardar keeps its hands off the file and remembers the sends in memory.
    e.escribible_ = !aparte.empty();
    if (aviso) *aviso = t + "\n" + NoSeSabe();
  }
  // And what this run could not write there.
  const auto p = SinGuardar().find(dirPrograma.string());
  if (p != SinGuardar().end())
    for (const TEnvioCorreo& x : p->second) Poner(e.envios_, x);
  return e;
}

// Searched from the end, so the most recent line decides. For "n/v" a version 2 line must equal n
// and a version 1 line v. A digest without a slash matches version 2 lines alone.
EstadoCorreo TEnviosCorreo::Estado(std::string_view huella) const {
  // What it shows, and, for the lines of older lists, its lessons.
  const std::size_t barra = huella.find('/');
  const std::string_view nueva = huella.substr(0, barra);
  const std::string_view vieja = barra == std::string_view::npos ? std::string_view() : huella.substr(barra + 1);
  for (auto it = envios_.rbegin(); it != envios_.rend(); ++it)
    if (it->version == 1 ? !vieja.empty() && it->huella == vieja : it->huella == nueva) return it->estado;
  return EstadoCorreo::SinEnviar;
}

bool TEnviosCorreo::Anotar(const std::vector<TDestinatarioCorreo>& destinos, const TResultadoCorreo& r,
                           std::string* error) {
  // Rejected and unsent messages leave no line, since they may be sent again without a question.
  // When none of the states is worth keeping, the file is not written and the answer is true.
  bool nuevos = false;
  for (std::size_t i = 0; i < destinos.size() && i < r.estados.size(); ++i) {
    const EstadoCorreo estado = r.estados[i];
    if (estado != EstadoCorreo::Enviado && estado != EstadoCorreo::SinConfirmar) continue;
    Poner(envios_, Envio(destinos[i], estado));
    nuevos = true;
  }
  if (!nuevos) return true;
  return Guardar(error);
}

// Opens the record of one message, to be closed by Terminar before the next one begins, as there
// is room for one earlier list only. A message already recorded as sent is left alone: failing to
// send another copy does not undo the first.
bool TEnviosCorreo::Empezar(const TDestinatarioCorreo& d, std::string* error) {
  anadido_ = false;
  antes_.clear();
  if (Estado(HuellaDe(d)) == EstadoCorreo::Enviado) return true;
  // Saved before the new line goes in, so that Terminar can restore an older line of the same
  // message which Poner takes out.
  antes_ = envios_;
  anadido_ = true;
  Poner(envios_, Envio(d, EstadoCorreo::SinConfirmar));
  return Guardar(error);
}

bool TEnviosCorreo::Terminar(const TDestinatarioCorreo& d, EstadoCorreo estado, std::string* error) {
  // Taken and reset together, so a second call without an Empezar in between cannot bring back an
  // old list.
  const bool anadido = std::exchange(anadido_, false);
  std::vector<TEnvioCorreo> antes = std::move(antes_);
  antes_.clear();
  if (estado == EstadoCorreo::Enviado) {
    TEnvioCorreo n = Envio(d, EstadoCorreo::Enviado);
    // Asked with the first digest alone, which version 1 lines do not match. A teacher known only
    // from an older list thus gains a version 2 line when his copy is sent.
    if (Estado(n.huella) == EstadoCorreo::Enviado) return true;
    Poner(envios_, std::move(n));
    return Guardar(error);
  }
  // Held whole by a server that never answered: it stays as maybe sent.
  if (estado == EstadoCorreo::SinConfirmar || !anadido) return true;
  // It never reached the server whole: it did not go.
  envios_ = std::move(antes);
  return Guardar(error);
}

// Writes the whole list each time. A false answer does not lose the sends: they stay in this
// object and in SinGuardar, where the next Leer for the same folder in this run picks them up.
bool TEnviosCorreo::Guardar(std::string* error) {
  const std::filesystem::path ruta = dir_ / ArchivoEnviosCorreo;
  std::string causa;
  if (escribible_ && !dir_.empty()) {
    plat::EscrituraAtomica w(ruta);
    if (w.Escribir(TextoEnviosCorreo(envios_)) && w.Confirmar()) {
      // The file now holds everything, so the copy in memory must go, or it would be laid over
      // later readings.
      SinGuardar().erase(dir_.string());
      return true;
    }
    causa = w.Error();
  } else {
    causa = ruta.string() + ": " +
            plat::Win1252AUtf8(
                TextoRed("SCorreoRegistroIntocable", "no se puede leer o está dañada, y se deja como está"));
  }
  SinGuardar()[dir_.string()] = envios_;
  if (error)
    *error = plat::Formatear(TextoRed("SCorreoRegistroNoGuardado",
                                      "No se ha podido guardar la lista de los correos enviados (%s): mientras Morbelan "
                                      "siga abierto se recordará a quién se ha enviado, pero al cerrarlo se olvidará."),
                             {plat::Utf8AWin1252(causa)});
  return false;
}

namespace {

bool YaEnviado(const TEnviosCorreo& e, const std::vector<std::string>& huellas, std::size_t i) {
  // A message that was maybe sent counts as sent here, so nobody gets a second copy without being
  // asked about. A row beyond the digests counts as not sent.
  return i < huellas.size() && e.Estado(huellas[i]) != EstadoCorreo::SinEnviar;
}

// The rows given, as the sent and the maybe sent.
void GruposEnviados(std::string& t, const std::vector<TFilaProfe>& profes, const std::vector<std::string>& huellas,
                    const TEnviosCorreo& e, const std::vector<std::size_t>& filas) {
  std::vector<std::string> enviados, sinConfirmar;
  for (const std::size_t i : filas) {
    if (i >= profes.size() || i >= huellas.size()) continue;
    const EstadoCorreo x = e.Estado(huellas[i]);
    if (x == EstadoCorreo::Enviado) enviados.push_back(profes[i].abrev);
    else if (x == EstadoCorreo::SinConfirmar) sinConfirmar.push_back(profes[i].abrev);
  }
  AnadirGrupo(t, TituloEnviados(), enviados);
  AnadirGrupo(t, TituloSinConfirmar(), sinConfirmar);
}

}  // namespace

void MarcarCorreoNoEnviados(const std::vector<std::string>& huellas, const TEnviosCorreo& e) {
  // Everything is marked first, including entries beyond the list, and then the rows already
  // served are cleared; the user's earlier marks are lost.
  MarcarCorreo(true);
  for (std::size_t i = 0; i < huellas.size() && i < NumMarcasCorreo; ++i)
    if (YaEnviado(e, huellas, i)) MarcasCorreo[i] = 0;
}

std::string AvisoYaEnviados(const std::vector<TFilaProfe>& profes, const std::vector<std::string>& huellas,
                            const TEnviosCorreo& e) {
  std::vector<std::size_t> filas;
  // The marks are not consulted, since MarcarCorreoNoEnviados has cleared exactly these rows by
  // the time the notice makes sense.
  for (std::size_t i = 0; i < profes.size(); ++i)
    if (YaEnviado(e, huellas, i)) filas.push_back(i);
  if (filas.empty()) return {};
  std::string t = TextoRed("SCorreoYaEnviados",
                           "Desde este horario ya se ha enviado el correo a estos profesores, que se han "
                           "desmarcado: márquelos solo si deben recibir otra copia.");
  GruposEnviados(t, profes, huellas, e, filas);
  return t;
}

std::vector<std::size_t> FilasYaEnviadas(const std::vector<TFilaProfe>& profes,
                                         const std::vector<std::string>& huellas, const TEnviosCorreo& e) {
  // Only rows that would really go now: marked, with a valid address, and already served. Those
  // without a valid address are left to DestinatariosProfes, which reports them as omitted.
  std::vector<std::size_t> r;
  for (std::size_t i = 0; i < profes.size(); ++i)
    if (MarcadoCorreo(i) && EsEmailValido(profes[i].email) && YaEnviado(e, huellas, i)) r.push_back(i);
  return r;
}

std::string PreguntaOtraCopia(const std::vector<TFilaProfe>& profes, const std::vector<std::string>& huellas,
                              const TEnviosCorreo& e, const std::vector<std::size_t>& filas) {
  std::string t = TextoRed("SCorreoOtraCopia",
                           "Desde este horario ya se ha enviado el correo a estos profesores marcados:");
  // Built apart because AnadirGrupo adds a line break only between groups; the one after the
  // heading is added below.
  std::string grupos;
  GruposEnviados(grupos, profes, huellas, e, filas);
  return t + "\n" + grupos + "\n" +
         TextoRed("SCorreoOtraCopiaPregunta",
                  "¿Enviarles otra copia? Sí: a todos los marcados. No: solo a los demás. Cancelar: a nadie.");
}

std::string PreguntaOtraCopiaAdmin(std::string_view email, EstadoCorreo estado) {
  const std::string d(email);
  if (estado == EstadoCorreo::SinConfirmar)
    return plat::Formatear(Traducir("SCorreoQuizaReenviar",
                                    "El último correo a %s quizá llegó: el servidor no respondió. ¿Enviarlo otra vez?"),
                           {d});
  return plat::Formatear(TextoRed("SCorreoYaEnviadoAdmin",
                                  "Desde este horario ya se enviaron los horarios a %s. ¿Enviarlos otra vez?"),
                         {d});
}

// Finds teachers whose mail ends in one mailbox, comparing addresses by ClaveDireccion, so that
// blanks around them and the case of ASCII letters do not matter. `orden` keeps the order of the
// list, which the map, sorted by address, would lose.
std::vector<TDireccionCompartida> DireccionesCompartidas(const std::vector<TFilaProfe>& profes,
                                                         const std::vector<bool>& enviados) {
  std::vector<TDireccionCompartida> r;
  struct TGrupo {
    std::vector<std::size_t> filas;
    bool marcado = false;
  };
  std::vector<std::string> orden;
  std::map<std::string, TGrupo> grupos;
  for (std::size_t i = 0; i < profes.size(); ++i) {
    const TFilaProfe& p = profes[i];
    const bool marcado = MarcadoCorreo(i);
    const bool enviado = i < enviados.size() && enviados[i];
    // A row counts if it is about to be sent or was sent before; the others put nothing into the
    // mailbox.
    if ((!marcado && !enviado) || !EsEmailValido(p.email)) continue;
    const std::string clave = ClaveDireccion(p.email);
    auto [g, nuevo] = grupos.try_emplace(clave);
    if (nuevo) orden.push_back(clave);
    g->second.filas.push_back(i);
    g->second.marcado = g->second.marcado || marcado;
  }
  for (const std::string& clave : orden) {
    const TGrupo& g = grupos[clave];
    // At least one of them must be marked now. With A marked, B already served and C neither, all
    // at one address, the warning names A and B; if A is unmarked too, there is nothing to warn
    // about.
    if (g.filas.size() < 2 || !g.marcado) continue;
    TDireccionCompartida d{profes[g.filas.front()].email, {}, {}};
    for (const std::size_t i : g.filas) {
      d.abrevs.push_back(profes[i].abrev);
      // Every row of a group is marked or was sent, so an unmarked one is an earlier send. A row
      // that is both is shown as part of this send.
      d.enviados.push_back(!MarcadoCorreo(i));
    }
    r.push_back(std::move(d));
  }
  return r;
}

std::string PreguntaDireccionesCompartidas(const std::vector<TDireccionCompartida>& d) {
  std::string t = TextoRed("SCorreoDireccionCompartida",
                           "Estos profesores tienen la misma dirección de correo: sus horarios llegarán al mismo "
                           "buzón.");
  const std::string ya = TextoRed("SCorreoYaEnviadoMarca", "ya enviado");
  for (const TDireccionCompartida& c : d) {
    t += "\n" + c.email + ": ";
    for (std::size_t i = 0; i < c.abrevs.size(); ++i)
      t += (i > 0 ? ", " : "") + c.abrevs[i] + (i < c.enviados.size() && c.enviados[i] ? " (" + ya + ")" : "");
  }
  return t + "\n" + TextoRed("SCorreoEnviarIgual", "¿Enviar de todos modos?");
}

// Returns the characters of the text that Windows-1252 cannot hold, each once and in order of
// appearance; an empty result means the text can be stored unchanged.
std::string SinWin1252(std::string_view utf8) {
  std::string r;
  const std::u16string u = plat::Utf8AUtf16(utf8);
  for (std::size_t i = 0; i < u.size(); ++i) {
    char32_t cp = u[i];
    std::size_t n = 1;
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] < 0xE000) {
      // Joins the two halves of a character above 0xFFFF: D83D and DE00 give 0x10000 + 0xF400 +
      // 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (u[i + 1] - 0xDC00);
      n = 2;
    }
    // The conversion answers 0 for a character without a code, so a real zero character has to be
    // let through first.
    if (cp != 0 && plat::CodigoAWin1252(cp) == 0) {
      const std::string c = plat::Utf16AUtf8(u.substr(i, n));
      // Searching by bytes is enough, since in UTF-8 one whole character cannot be found inside
      // another.
      if (r.find(c) == std::string::npos) r += c;
    }
    // Steps over the second half of a pair, which would otherwise be examined as a character of
    // its own.
    i += n - 1;
  }
  return r;
}
