#include "platform/net/Red.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>

#include "platform/files/Archivos.h"
#include "platform/net/Carga.h"

namespace plat::net {

namespace {

// The libcurl functions this file calls, under their own names: inside this
// namespace a call reaches the function opened at run time.
#define MORBELAN_FUNCIONES_CURL(X)                                                     \
  X(curl_global_init) X(curl_easy_init) X(curl_easy_setopt) X(curl_easy_perform)       \
  X(curl_easy_cleanup) X(curl_easy_strerror) X(curl_easy_getinfo) X(curl_slist_append) \
  X(curl_slist_free_all) X(curl_mime_init) X(curl_mime_addpart) X(curl_mime_data)      \
  X(curl_mime_type) X(curl_mime_encoder) X(curl_mime_filedata) X(curl_mime_filename)   \
  X(curl_mime_headers) X(curl_mime_free)
#define MORBELAN_DECLARAR_CURL(f) decltype(&::f) f = nullptr;
MORBELAN_FUNCIONES_CURL(MORBELAN_DECLARAR_CURL)
#undef MORBELAN_DECLARAR_CURL

// Empty once libcurl is open and set up; else why it could not be.
const std::string& IniciarCurl() {
  static std::once_flag una;
  static std::string error;
  std::call_once(una, [] {
    void* b = AbrirBiblioteca("libcurl.so.4", error);
    if (!b) return;
#define MORBELAN_CARGAR_CURL(f) \
  if (error.empty()) CargarFuncion(b, #f, f, error);
    MORBELAN_FUNCIONES_CURL(MORBELAN_CARGAR_CURL)
#undef MORBELAN_CARGAR_CURL
    if (error.empty()) curl_global_init(CURL_GLOBAL_DEFAULT);
  });
  return error;
}

struct Lista {
  curl_slist* l = nullptr;
  ~Lista() { curl_slist_free_all(l); }
  void Anadir(const std::string& s) { l = curl_slist_append(l, s.c_str()); }
};

struct Manejador {
  CURL* h;
  char error[CURL_ERROR_SIZE]{};
  Manejador() : h(curl_easy_init()) {
    if (h) curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
  }
  ~Manejador() {
    if (h) curl_easy_cleanup(h);
  }
  std::string Error(CURLcode c) const {
    std::string e = error[0] ? std::string(error) : std::string(curl_easy_strerror(c));
    return e;
  }
};

// A cancel asked for from another thread, seen by the transfer.
struct Control {
  const std::atomic<bool>* cancelar = nullptr;
  bool cancelado = false;
};

// libcurl calls it while the transfer runs, at least once a second even
// when nothing arrives.
int Progreso(void* u, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* c = static_cast<Control*>(u);
  if (c->cancelar && c->cancelar->load()) {
    c->cancelado = true;
    return 1;
  }
  return 0;
}

constexpr long kSegundosSinDatos = 60;

long Segundos(long s) { return s > 0 ? s : 120L; }

// The wait for the peer to accept the connection.
long SegundosConexion(long s) { return std::min(30L, Segundos(s)); }

// What every transfer shares: no signals, a bounded wait for the peer and
// for the whole call (a peer that trickles a byte at a time does not keep
// it going), a cancel, the extra trusted certificates.
void Comunes(CURL* h, const std::string& archivoCA, long segundos, Control* control) {
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, SegundosConexion(segundos));
  curl_easy_setopt(h, CURLOPT_TIMEOUT, Segundos(segundos));
  // A peer that stops answering mid-transfer does not hang the window.
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, kSegundosSinDatos);
  curl_easy_setopt(h, CURLOPT_IPRESOLVE, CURL_IPRESOLVE_V4);
  curl_easy_setopt(h, CURLOPT_PROXY, "");
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, Progreso);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, control);
  if (!archivoCA.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, archivoCA.c_str());
}

// The words for a failed call: a cancel and the limits in the program's
// language, the rest as the client or the server said it.
std::string TextoFallo(CURLcode e, CURL* h, const std::string& cliente, const Control& c,
                       long segundos, const std::string& limite = {}) {
  if (c.cancelado) return "Cancelado por el usuario";
  if (!limite.empty()) return limite;
  if (e == CURLE_OPERATION_TIMEDOUT) {
    // Three limits end a call this way: the connection, the stalled
    // transfer and the whole call; each is named with its own wait.
    curl_off_t conectado = 0, total = 0;
    curl_easy_getinfo(h, CURLINFO_CONNECT_TIME_T, &conectado);
    curl_easy_getinfo(h, CURLINFO_TOTAL_TIME_T, &total);
    if (conectado == 0)
      return "No se pudo conectar con el servidor en " +
             std::to_string(SegundosConexion(segundos)) + " segundos (" + cliente + ")";
    if (total < (Segundos(segundos) - 1) * 1000000L)
      return "El servidor dejó de enviar y recibir datos durante " +
             std::to_string(kSegundosSinDatos) + " segundos (" + cliente + ")";
    return "El servidor no terminó en " + std::to_string(Segundos(segundos)) + " segundos (" + cliente + ")";
  }
  return cliente;
}

std::string Demasiado(std::uint64_t maximo) {
  return "El servidor envía más de " + std::to_string(maximo) + " bytes";
}

std::string SinBarraFinal(std::string u) {
  while (!u.empty() && u.back() == '/') u.pop_back();
  return u;
}

bool Empieza(std::string_view s, std::string_view p) {
  if (s.size() < p.size()) return false;
  for (std::size_t i = 0; i < p.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != p[i]) return false;
  return true;
}

void Credenciales(CURL* h, const std::string& usuario, const std::string& clave) {
  if (usuario.empty()) return;
  curl_easy_setopt(h, CURLOPT_USERNAME, usuario.c_str());
  curl_easy_setopt(h, CURLOPT_PASSWORD, clave.c_str());
}

struct Cuerpo {
  std::string* destino;
  std::size_t maximo;
  std::uint64_t tope;
  std::uint64_t recibidos = 0;
  bool excedido = false;
};

size_t GuardarCuerpo(char* p, size_t t, size_t n, void* u) {
  auto* c = static_cast<Cuerpo*>(u);
  const size_t total = t * n;
  c->recibidos += total;
  if (c->recibidos > c->tope) {
    c->excedido = true;
    return 0;  // ends the transfer
  }
  if (c->destino->size() < c->maximo)
    c->destino->append(p, std::min(total, c->maximo - c->destino->size()));
  return total;
}

struct Bajada {
  EscrituraAtomica* w;
  std::uint64_t maximo;
  std::uint64_t recibidos = 0;
  bool excedido = false;
};

size_t EscribirArchivo(char* p, size_t t, size_t n, void* u) {
  auto* b = static_cast<Bajada*>(u);
  b->recibidos += t * n;
  if (b->recibidos > b->maximo) {
    b->excedido = true;
    return 0;
  }
  return b->w->Escribir(p, t * n) ? t * n : 0;
}

// Header values lose line breaks: a typed text never adds a header.
std::string UnaLinea(std::string_view s) {
  std::string r;
  for (char c : s) r += (c == '\r' || c == '\n') ? ' ' : c;
  return r;
}

std::string Base64(std::string_view s) {
  static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string r;
  std::size_t i = 0;
  for (; i + 2 < s.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(s[i]) << 16) |
                       (static_cast<unsigned char>(s[i + 1]) << 8) | static_cast<unsigned char>(s[i + 2]);
    r += t[v >> 18];
    r += t[(v >> 12) & 63];
    r += t[(v >> 6) & 63];
    r += t[v & 63];
  }
  if (i < s.size()) {
    unsigned v = static_cast<unsigned char>(s[i]) << 16;
    if (i + 1 < s.size()) v |= static_cast<unsigned char>(s[i + 1]) << 8;
    r += t[v >> 18];
    r += t[(v >> 12) & 63];
    r += i + 1 < s.size() ? t[(v >> 6) & 63] : '=';
    r += '=';
  }
  return r;
}

// RFC 2822 date in English whatever the locale.
std::string FechaCorreo() {
  static const char* dias[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* meses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t t = std::time(nullptr);
  std::tm u{};
  gmtime_r(&t, &u);
  char b[64];
  std::snprintf(b, sizeof b, "%s, %02d %s %04d %02d:%02d:%02d +0000", dias[u.tm_wday], u.tm_mday,
                meses[u.tm_mon], u.tm_year + 1900, u.tm_hour, u.tm_min, u.tm_sec);
  return b;
}

std::string EnAngulos(const std::string& d) { return "<" + UnaLinea(d) + ">"; }

// The attachment's name for a mail header: plain when it is printable ASCII
// without quotes, else the RFC 2231 form that mail readers decode (a raw
// UTF-8 name is not allowed in a header).
std::string DisposicionAdjunto(std::string_view nombre) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string codificado;
  bool simple = true;
  for (char ch : nombre) {
    const auto c = static_cast<unsigned char>(ch);
    simple = simple && c >= 0x20 && c < 0x7f && c != '"' && c != '\\';
    if (std::isalnum(c) && c < 0x80) {
      codificado += ch;
    } else if (c < 0x80 && std::string_view("!#$&+-.^_`|~").find(ch) != std::string_view::npos) {
      codificado += ch;
    } else {
      codificado += '%';
      codificado += kHex[c >> 4];
      codificado += kHex[c & 15];
    }
  }
  // Readers take the plain parameter first when both are given.
  if (simple) return "Content-Disposition: attachment; filename=\"" + std::string(nombre) + "\"";
  return "Content-Disposition: attachment; filename*=UTF-8''" + codificado;
}

}  // namespace

std::string CodificarUrl(std::string_view bytes) {
  static const char* hex = "0123456789ABCDEF";
  std::string r;
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      r += static_cast<char>(c);
    } else {
      r += '%';
      r += hex[c >> 4];
      r += hex[c & 15];
    }
  }
  return r;
}

TRespuestaHttp PostHttp(const TServicio& s, std::string_view ruta, std::size_t maximo,
                        std::uint64_t tope) {
  TRespuestaHttp r;
  if (!s.Configurado()) {
    r.error = "No address configured for the web service";
    return r;
  }
  if (const std::string& e = IniciarCurl(); !e.empty()) {
    r.error = e;
    return r;
  }
  Manejador m;
  if (!m.h) return r;
  const std::string url = SinBarraFinal(s.url) + std::string(ruta);
  curl_easy_setopt(m.h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(m.h, CURLOPT_PROTOCOLS_STR, "http,https");
  Control control{s.cancelar};
  Comunes(m.h, s.archivoCA, s.segundos, &control);
  curl_easy_setopt(m.h, CURLOPT_POST, 1L);
  curl_easy_setopt(m.h, CURLOPT_POSTFIELDS, "");
  curl_easy_setopt(m.h, CURLOPT_POSTFIELDSIZE, 0L);
  curl_easy_setopt(m.h, CURLOPT_USERAGENT, "Agente");
  Lista cab;
  cab.Anadir("Content-Type: application/x-www-form-urlencoded");
  cab.Anadir("Cache-Control: no-cache");
  cab.Anadir("Pragma: no-cache");
  curl_easy_setopt(m.h, CURLOPT_HTTPHEADER, cab.l);
  if (!s.usuario.empty()) {
    curl_easy_setopt(m.h, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    Credenciales(m.h, s.usuario, s.clave);
  }
  Cuerpo c{&r.cuerpo, maximo, tope};
  curl_easy_setopt(m.h, CURLOPT_WRITEFUNCTION, GuardarCuerpo);
  curl_easy_setopt(m.h, CURLOPT_WRITEDATA, &c);
  // An answer that announces more than the limit is refused before it comes.
  curl_easy_setopt(m.h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(tope));
  const CURLcode e = curl_easy_perform(m.h);
  if (e != CURLE_OK) {
    r.error = TextoFallo(e, m.h, m.Error(e), control, s.segundos,
                         c.excedido || e == CURLE_FILESIZE_EXCEEDED ? Demasiado(tope) : std::string());
    r.cuerpo.clear();
    return r;
  }
  curl_easy_getinfo(m.h, CURLINFO_RESPONSE_CODE, &r.codigo);
  r.ok = r.codigo < 400;
  if (!r.ok) r.error = "HTTP " + std::to_string(r.codigo);
  return r;
}

bool FtpConTls(const TServicio& s) { return Empieza(s.url, "ftps://"); }

std::string UrlFtp(const TServicio& s, std::string_view carpeta, std::string_view nombre) {
  std::string base = SinBarraFinal(s.url);
  // ftps names explicit TLS on the FTP port, which curl speaks as ftp + AUTH TLS.
  if (FtpConTls(s)) base = "ftp://" + base.substr(7);
  std::string u = base + "/";
  if (!carpeta.empty()) u += CodificarUrl(carpeta) + "/";
  return u + CodificarUrl(nombre);
}

namespace {

CURL* PrepararFtp(Manejador& m, const TServicio& s, const std::string& url, Control* control) {
  curl_easy_setopt(m.h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(m.h, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
  Comunes(m.h, s.archivoCA, s.segundos, control);
  Credenciales(m.h, s.usuario.empty() ? std::string("anonymous") : s.usuario, s.clave);
  curl_easy_setopt(m.h, CURLOPT_FTP_USE_EPSV, 1L);
  curl_easy_setopt(m.h, CURLOPT_TRANSFERTEXT, 0L);
  curl_easy_setopt(m.h, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
  if (FtpConTls(s)) curl_easy_setopt(m.h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  return m.h;
}

TResultado SinServicio() { return {false, "No address configured for the FTP server"}; }

}  // namespace

TResultado SubirFtp(const TServicio& s, std::string_view carpeta, const fs::path& local,
                    std::string_view nombre) {
  if (!s.Configurado()) return SinServicio();
  if (const std::string& e = IniciarCurl(); !e.empty()) return {false, e};
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(local.c_str(), "rb"), &std::fclose);
  if (!f) return {false, "Cannot read " + local.string()};
  std::error_code ec;
  const auto tam = fs::file_size(local, ec);
  Manejador m;
  if (!m.h) return {false, "curl"};
  Control control{s.cancelar};
  PrepararFtp(m, s, UrlFtp(s, carpeta, nombre), &control);
  curl_easy_setopt(m.h, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(m.h, CURLOPT_READDATA, f.get());
  if (!ec) curl_easy_setopt(m.h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(tam));
  const CURLcode e = curl_easy_perform(m.h);
  if (e != CURLE_OK) return {false, TextoFallo(e, m.h, m.Error(e), control, s.segundos)};
  return {true, {}};
}

TResultado BajarFtp(const TServicio& s, std::string_view nombre, const fs::path& local,
                    std::uint64_t maximo) {
  if (!s.Configurado()) return SinServicio();
  if (const std::string& e = IniciarCurl(); !e.empty()) return {false, e};
  // Its destructor removes the temporary file of a transfer that failed.
  EscrituraAtomica w(local);
  if (!w.Abierta()) return {false, w.Error()};
  Manejador m;
  if (!m.h) return {false, "curl"};
  Control control{s.cancelar};
  PrepararFtp(m, s, UrlFtp(s, {}, nombre), &control);
  Bajada b{&w, maximo};
  curl_easy_setopt(m.h, CURLOPT_WRITEFUNCTION, EscribirArchivo);
  curl_easy_setopt(m.h, CURLOPT_WRITEDATA, &b);
  // A size the server announces is checked before the transfer.
  curl_easy_setopt(m.h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maximo));
  const CURLcode e = curl_easy_perform(m.h);
  if (e != CURLE_OK)
    return {false, TextoFallo(e, m.h, m.Error(e), control, s.segundos,
                              b.excedido || e == CURLE_FILESIZE_EXCEEDED ? Demasiado(maximo) : std::string())};
  if (!w.Confirmar()) return {false, w.Error()};
  return {true, {}};
}

TResultado BorrarFtp(const TServicio& s, std::string_view nombre) {
  if (!s.Configurado()) return SinServicio();
  if (const std::string& e = IniciarCurl(); !e.empty()) return {false, e};
  Manejador m;
  if (!m.h) return {false, "curl"};
  Control control{s.cancelar};
  PrepararFtp(m, s, UrlFtp(s, {}, {}), &control);
  Lista q;
  q.Anadir("DELE " + UnaLinea(nombre));
  curl_easy_setopt(m.h, CURLOPT_QUOTE, q.l);
  curl_easy_setopt(m.h, CURLOPT_NOBODY, 1L);
  const CURLcode e = curl_easy_perform(m.h);
  if (e != CURLE_OK) return {false, TextoFallo(e, m.h, m.Error(e), control, s.segundos)};
  return {true, {}};
}

std::string UrlSmtp(const TCuentaSmtp& c) {
  return std::string(c.TlsImplicito() ? "smtps://" : "smtp://") + c.servidor + ":" +
         std::to_string(c.puerto);
}

std::string CabeceraCodificada(std::string_view utf8) {
  bool ascii = true;
  for (char c : utf8)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) ascii = false;
  if (ascii) return std::string(utf8);
  // Words of at most 45 bytes, cut between characters.
  std::string r;
  std::size_t i = 0;
  const std::string s = UnaLinea(utf8);
  while (i < s.size()) {
    std::size_t n = std::min<std::size_t>(45, s.size() - i);
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) --n;
    if (!r.empty()) r += ' ';
    r += "=?UTF-8?B?" + Base64(s.substr(i, n)) + "?=";
    i += n;
  }
  return r;
}

namespace {

// The SMTP dialogue as it goes: the verb of the last command sent (never its
// arguments: AUTH carries the password) and the server's last answer line;
// the first refusal (4xx, 5xx) and the command it answered are kept, since
// the client says QUIT after it.
struct DialogoSmtp {
  std::string orden, respuesta;
  std::string ordenRechazada, rechazo;
};

std::string LineaSinFin(const char* d, std::size_t n) {
  std::string l(d, n);
  while (!l.empty() && (l.back() == '\r' || l.back() == '\n')) l.pop_back();
  return l;
}

int EspiarSmtp(CURL*, curl_infotype tipo, char* datos, std::size_t n, void* u) {
  auto* d = static_cast<DialogoSmtp*>(u);
  if (!d) return 0;
  if (tipo == CURLINFO_HEADER_OUT) {
    const std::string l = LineaSinFin(datos, n);
    d->orden = l.substr(0, l.find_first_of(" :"));
    for (char& c : d->orden) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  } else if (tipo == CURLINFO_HEADER_IN) {
    d->respuesta = LineaSinFin(datos, n);
    if (d->rechazo.empty() && !d->respuesta.empty() &&
        (d->respuesta[0] == '4' || d->respuesta[0] == '5')) {
      d->rechazo = d->respuesta;
      d->ordenRechazada = d->orden;
    }
  }
  return 0;
}

FalloSmtp ClaseDeFallo(CURLcode e, const DialogoSmtp& d) {
  switch (e) {
    case CURLE_OK: return FalloSmtp::Ninguno;
    case CURLE_COULDNT_RESOLVE_HOST: return FalloSmtp::ServidorDesconocido;
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
      if (d.rechazo.empty()) return FalloSmtp::SinConexion;
      break;
    case CURLE_LOGIN_DENIED: return FalloSmtp::Acceso;
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
      return FalloSmtp::Seguridad;
    default: break;
  }
  const std::string& orden = d.rechazo.empty() ? d.orden : d.ordenRechazada;
  if (orden == "AUTH") return FalloSmtp::Acceso;
  if (orden == "MAIL") return FalloSmtp::Remitente;
  if (orden == "RCPT") return FalloSmtp::Destinatario;
  if (orden == "DATA" || e == CURLE_SEND_ERROR) return FalloSmtp::Mensaje;
  return FalloSmtp::Otro;
}

}  // namespace

TClienteSmtp::TClienteSmtp(TCuentaSmtp cuenta) : cuenta_(std::move(cuenta)) {
  if (IniciarCurl().empty()) curl_ = curl_easy_init();
}

TClienteSmtp::~TClienteSmtp() {
  if (curl_) curl_easy_cleanup(static_cast<CURL*>(curl_));
}

TResultadoSmtp TClienteSmtp::Enviar(const TMensajeCorreo& m) {
  TResultadoSmtp r;
  auto* h = static_cast<CURL*>(curl_);
  if (!h) {
    r.fallo = FalloSmtp::Otro;
    r.error = IniciarCurl().empty() ? std::string("curl") : IniciarCurl();
    return r;
  }
  DialogoSmtp dialogo;
  curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, EspiarSmtp);
  curl_easy_setopt(h, CURLOPT_DEBUGDATA, &dialogo);
  curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
  char error[CURL_ERROR_SIZE]{};
  const std::string url = UrlSmtp(cuenta_);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  Control control;
  Comunes(h, cuenta_.archivoCA, 0, &control);
  curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
  Credenciales(h, cuenta_.usuario, cuenta_.clave);
  const std::string desde = EnAngulos(m.remitente);
  curl_easy_setopt(h, CURLOPT_MAIL_FROM, desde.c_str());
  Lista para;
  para.Anadir(EnAngulos(m.destinatario));
  curl_easy_setopt(h, CURLOPT_MAIL_RCPT, para.l);

  Lista cab;
  cab.Anadir("Date: " + FechaCorreo());
  cab.Anadir("From: " + desde);
  cab.Anadir("To: " + EnAngulos(m.destinatario));
  cab.Anadir("Subject: " + CabeceraCodificada(m.asunto));
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, cab.l);

  std::string texto;
  for (char c : m.cuerpo) {
    if (c == '\r') continue;
    if (c == '\n') texto += '\r';
    texto += c;
  }
  curl_mime* mime = curl_mime_init(h);
  curl_mimepart* p = curl_mime_addpart(mime);
  curl_mime_data(p, texto.data(), texto.size());
  curl_mime_type(p, "text/plain; charset=UTF-8");
  curl_mime_encoder(p, "quoted-printable");
  for (const fs::path& a : m.adjuntos) {
    p = curl_mime_addpart(mime);
    std::error_code ec;
    if (!fs::is_regular_file(a, ec) || curl_mime_filedata(p, a.c_str()) != CURLE_OK) {
      curl_mime_free(mime);
      curl_easy_setopt(h, CURLOPT_DEBUGDATA, nullptr);
      r.fallo = FalloSmtp::Adjunto;
      r.error = a.string();
      return r;
    }
    const std::string nombre = a.filename().string();
    curl_mime_filename(p, nombre.c_str());
    // Our own disposition header takes the place of the one made from the
    // name above, which would carry the name raw.
    curl_slist* disposicion = curl_slist_append(nullptr, DisposicionAdjunto(nombre).c_str());
    curl_mime_headers(p, disposicion, 1);
    const std::string ext = a.extension().string();
    curl_mime_type(p, (ext == ".pdf" || ext == ".PDF") ? "application/pdf" : "application/octet-stream");
    curl_mime_encoder(p, "base64");
  }
  curl_easy_setopt(h, CURLOPT_MIMEPOST, mime);
  const CURLcode e = curl_easy_perform(h);
  curl_easy_setopt(h, CURLOPT_MIMEPOST, nullptr);
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);
  curl_easy_setopt(h, CURLOPT_MAIL_RCPT, nullptr);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, nullptr);
  curl_easy_setopt(h, CURLOPT_DEBUGDATA, nullptr);
  curl_easy_setopt(h, CURLOPT_VERBOSE, 0L);
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 1L);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, nullptr);
  curl_mime_free(mime);
  if (e != CURLE_OK) {
    r.fallo = ClaseDeFallo(e, dialogo);
    r.respuesta = dialogo.rechazo;
    r.error = error[0] ? std::string(error) : std::string(curl_easy_strerror(e));
    return r;
  }
  r.ok = true;
  return r;
}

}  // namespace plat::net
