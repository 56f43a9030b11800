#pragma once
// The program's network clients over libcurl: form-encoded HTTP POST
// requests to the maker's web service, FTP transfers (passive, binary) and
// SMTP messages with MIME attachments. Hosts, ports and credentials come from
// the caller (the read-only registry file, the e-mail settings), never from
// here. The scheme of a service's address chooses TLS: https, ftps (explicit
// AUTH TLS, required); SMTP takes STARTTLS whenever the server offers it and
// speaks TLS from the start on port 465.
//
// A failure is given as what went wrong and the limit or the server's answer
// that goes with it; the caller says it in the program's language.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/Servicio.h"

namespace plat::net {

namespace fs = std::filesystem;

enum class FalloRed {
  Ninguno,
  Cancelado,            // the user cancelled
  SinConfigurar,        // no address for the service
  Biblioteca,           // libcurl could not be opened (`detalle` says why)
  ServidorDesconocido,  // the host name does not resolve
  SinConexion,          // the connection was refused
  LimiteConexion,       // no connection within `segundos`
  SinRespuesta,         // connected, but the server did not greet or log in within `segundos`
  SinDatos,             // nothing moved either way for `segundos`
  SinTerminar,          // the whole call took `segundos`
  Lenta,                // the whole call took `segundos` with the data still moving, or an
                        // upload the server was still taking in: a live but slow transfer
  Cortada,              // the server closed the connection midway
  Seguridad,            // TLS could not be set up
  Acceso,               // user name or password refused
  NoEncontrado,         // no such file or folder on the server
  Rechazado,            // the server refused a command (`respuesta`)
  Demasiado,            // the server sends more than `maximo` bytes
  Http,                 // the web service answered `codigo`, 400 or above
  ArchivoLocal,         // a local file could not be read or written (`detalle`: its path)
  Remitente,            // MAIL FROM refused
  Destinatario,         // RCPT TO refused
  Mensaje,              // the message refused after its data
  NoDisponible,         // the mail server takes no more now (421)
  Otro,                 // `detalle` holds the library's own words
};

struct TResultado {
  bool ok = false;
  FalloRed fallo = FalloRed::Ninguno;
  long segundos = 0;          // the limit that ran out
  std::uint64_t maximo = 0;   // the size limit that was passed
  long codigo = 0;            // the HTTP status
  // The server's own answer line to what it refused ("550 5.1.1 <x>:
  // unknown"), empty when it refused nothing.
  std::string respuesta;
  // For a log, never for the user: the library's own words (English), or
  // the local file's path.
  std::string detalle;
  // The request, or the whole message, reached the server before the call
  // failed or was cancelled: the server may have acted on it, though its
  // answer did not come.
  bool entregado = false;
};

// Query values are sent percent-encoded byte by byte (8-bit texts stay the
// same bytes on the other side).
std::string CodificarUrl(std::string_view bytes);
// "host" of "scheme://user@host:port/path".
std::string HostDe(std::string_view url);

// HTTP POST to `ruta` (path and query) of the service: header
// "Content-Type: application/x-www-form-urlencoded", no body, user agent
// "Agente", Basic authentication, no cached answer. The answer's body is
// kept up to `maximo` bytes (the rest is read and dropped); an answer longer
// than `tope` ends the call as a failure. `ok` is false when the request
// could not be sent, the server answered 400 or above, a time limit passed
// or the call was cancelled.
struct TRespuestaHttp : TResultado {
  std::string cuerpo;
};
TRespuestaHttp PostHttp(const TServicio& s, std::string_view ruta, std::size_t maximo = 1 << 20,
                        std::uint64_t tope = std::uint64_t{16} << 20);

// What the server holds of an upload once it has ended.
enum class EnServidor {
  Nada,      // nothing of it: a file it had under that name is as it was
  Completo,  // the whole file, under its name
  Parcial,   // perhaps part of it, under the temporary name `temporal`
};
struct TSubida : TResultado {
  EnServidor queda = EnServidor::Nada;
  std::string temporal;
};

// FTP in passive mode (extended first), binary. `carpeta` is a folder of the
// login folder ("" for that folder itself); names are plain file names.
// An upload goes to a temporary name beside `nombre` and is renamed to it
// only once whole, so a file of that name is replaced by a complete one or
// not at all; a failed or cancelled upload removes its temporary file.
TSubida SubirFtp(const TServicio& s, std::string_view carpeta, const fs::path& local,
                 std::string_view nombre);
// The temporary name of an upload of `nombre`.
std::string NombreSubiendo(std::string_view nombre);
// Fetches into a temporary file renamed over `local`: a failed transfer
// (the server's, a time limit, more than `maximo` bytes, a cancel) leaves
// no partial file behind and the previous file whole.
TResultado BajarFtp(const TServicio& s, std::string_view nombre, const fs::path& local,
                    std::uint64_t maximo = std::uint64_t{256} << 20);
TResultado BorrarFtp(const TServicio& s, std::string_view nombre);
// The addresses the transfers use (for the tests of the scheme's meaning).
std::string UrlFtp(const TServicio& s, std::string_view carpeta, std::string_view nombre);
bool FtpConTls(const TServicio& s);

// An SMTP account. Port 465 speaks TLS from the first byte; any other port
// starts plain and takes STARTTLS when the server offers it.
struct TCuentaSmtp {
  std::string servidor;
  int puerto = 25;
  std::string usuario;
  std::string clave;
  std::string archivoCA;
  bool TlsImplicito() const { return tlsImplicito || puerto == 465; }
  bool tlsImplicito = false;  // TLS from the start on another port
  // As TServicio's: raised from another thread it ends the message under
  // way within about a second; the limits of each message.
  const std::atomic<bool>* cancelar = nullptr;
  long segundos = 120;
  long segundosConexion = 30;
  long segundosSinDatos = 60;
};
std::string UrlSmtp(const TCuentaSmtp& c);

// Texts in UTF-8.
struct TMensajeCorreo {
  std::string remitente;
  std::string destinatario;
  std::string asunto;
  std::string cuerpo;  // lines separated by "\n"
  std::vector<fs::path> adjuntos;
};

// One connection for the messages sent through it: it is opened and
// authenticated by the first message and kept until the client goes or a
// message fails (the next one opens it again).
class TClienteSmtp {
 public:
  explicit TClienteSmtp(TCuentaSmtp cuenta);
  ~TClienteSmtp();
  TClienteSmtp(const TClienteSmtp&) = delete;
  TClienteSmtp& operator=(const TClienteSmtp&) = delete;

  // A refusal gives what failed and the server's own answer line.
  TResultado Enviar(const TMensajeCorreo& m);

 private:
  TCuentaSmtp cuenta_;
  void* curl_ = nullptr;
};

// An RFC 2047 encoded word when the text is not plain ASCII.
std::string CabeceraCodificada(std::string_view utf8);

}  // namespace plat::net
