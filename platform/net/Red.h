#pragma once
// The program's network clients over libcurl: form-encoded HTTP POST
// requests to the maker's web service, FTP transfers (passive, binary) and
// SMTP messages with MIME attachments. Hosts, ports and credentials come from
// the caller (the read-only registry file, the e-mail settings), never from
// here. The scheme of a service's address chooses TLS: https, ftps (explicit
// AUTH TLS, required); SMTP takes STARTTLS whenever the server offers it and
// speaks TLS from the start on port 465.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/Servicio.h"

namespace plat::net {

namespace fs = std::filesystem;

struct TResultado {
  bool ok = false;
  std::string error;  // UTF-8, the client's or the server's words
};

// Query values are sent percent-encoded byte by byte (8-bit texts stay the
// same bytes on the other side).
std::string CodificarUrl(std::string_view bytes);

// HTTP POST to `ruta` (path and query) of the service: header
// "Content-Type: application/x-www-form-urlencoded", no body, user agent
// "Agente", Basic authentication, no cached answer. The answer's body is
// kept up to `maximo` bytes (the rest is read and dropped); an answer longer
// than `tope` ends the call as a failure. `ok` is false when the request
// could not be sent, the server answered 400 or above, the time limit
// passed or the call was cancelled.
struct TRespuestaHttp : TResultado {
  long codigo = 0;
  std::string cuerpo;
};
TRespuestaHttp PostHttp(const TServicio& s, std::string_view ruta, std::size_t maximo = 1 << 20,
                        std::uint64_t tope = std::uint64_t{16} << 20);

// FTP in passive mode (extended first), binary. `carpeta` is a folder of the
// login folder ("" for that folder itself); names are plain file names.
TResultado SubirFtp(const TServicio& s, std::string_view carpeta, const fs::path& local,
                    std::string_view nombre);
// Fetches into a temporary file renamed over `local`: a failed transfer
// (the server's, the time limit, more than `maximo` bytes, a cancel) leaves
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

// What went wrong with a message, for the caller to say in its own words.
enum class FalloSmtp {
  Ninguno,
  ServidorDesconocido,  // the host name does not resolve
  SinConexion,          // no connection, or the server stopped answering
  Seguridad,            // TLS could not be set up
  Acceso,               // user name or password refused
  Remitente,            // MAIL FROM refused
  Destinatario,         // RCPT TO refused
  Mensaje,              // DATA or the message refused
  Adjunto,              // an attachment could not be read
  Otro,
};
struct TResultadoSmtp : TResultado {
  FalloSmtp fallo = FalloSmtp::Ninguno;
  // The server's last answer line as it came ("550 5.1.1 <x>: unknown"),
  // empty when it said nothing.
  std::string respuesta;
};

// One connection for every message sent through it: it is opened and
// authenticated by the first message and kept until the client goes.
class TClienteSmtp {
 public:
  explicit TClienteSmtp(TCuentaSmtp cuenta);
  ~TClienteSmtp();
  TClienteSmtp(const TClienteSmtp&) = delete;
  TClienteSmtp& operator=(const TClienteSmtp&) = delete;

  // A refusal gives what failed and the server's own answer line.
  TResultadoSmtp Enviar(const TMensajeCorreo& m);

 private:
  TCuentaSmtp cuenta_;
  void* curl_ = nullptr;
};

// An RFC 2047 encoded word when the text is not plain ASCII.
std::string CabeceraCodificada(std::string_view utf8);

}  // namespace plat::net
