#include "platform/net/Red.h"

#include <curl/curl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cctype>
#include <cerrno>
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

// A cancel asked for from another thread, seen by the transfer; when the
// call began, to tell afterwards which of its limits ran out.
struct Control {
  const std::atomic<bool>* cancelar = nullptr;
  bool cancelado = false;
  std::chrono::steady_clock::time_point inicio = std::chrono::steady_clock::now();
  // What was to go up and what went.
  curl_off_t porSubir = 0, subido = 0;
  bool TodoSubido() const { return porSubir > 0 && subido >= porSubir; }
  // When bytes of the transfer last moved either way.
  curl_off_t bajado = 0;
  std::chrono::steady_clock::time_point movimiento = inicio;
  // The server was still taking in an upload the library had handed over
  // whole when the call's time ran out.
  bool tomandoSubida = false;
};

// libcurl calls it while the transfer runs, at least once a second even
// when nothing arrives.
int Progreso(void* u, curl_off_t, curl_off_t bajado, curl_off_t porSubir, curl_off_t subido) {
  auto* c = static_cast<Control*>(u);
  if (bajado != c->bajado || subido != c->subido) c->movimiento = std::chrono::steady_clock::now();
  c->bajado = bajado;
  c->porSubir = porSubir;
  c->subido = subido;
  if (c->cancelar && c->cancelar->load()) {
    c->cancelado = true;
    return 1;
  }
  return 0;
}

// The three limits of a call, in seconds: the whole call, the connection
// (the server taking it and greeting; never more than the whole) and data
// that stop moving.
struct Limites {
  long total, conexion, sinDatos;
};

Limites LimitesDe(long segundos, long conexion, long sinDatos) {
  const long total = segundos > 0 ? segundos : 120L;
  return {total, std::min(conexion > 0 ? conexion : 30L, total), sinDatos > 0 ? sinDatos : 60L};
}
Limites LimitesDe(const TServicio& s) { return LimitesDe(s.segundos, s.segundosConexion, s.segundosSinDatos); }
Limites LimitesDe(const TCuentaSmtp& c) { return LimitesDe(c.segundos, c.segundosConexion, c.segundosSinDatos); }

// What every transfer shares: no signals, a bounded wait for the peer and
// for the whole call (a peer that trickles a byte at a time does not keep
// it going), a cancel, the extra trusted certificates.
void Comunes(CURL* h, const std::string& archivoCA, const Limites& l, Control* control) {
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, l.conexion);
  curl_easy_setopt(h, CURLOPT_TIMEOUT, l.total);
  // A peer that stops answering mid-transfer, or after a command, does not
  // hang the window.
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, l.sinDatos);
  curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, l.sinDatos);
  curl_easy_setopt(h, CURLOPT_IPRESOLVE, CURL_IPRESOLVE_V4);
  curl_easy_setopt(h, CURLOPT_PROXY, "");
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, Progreso);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, control);
  if (!archivoCA.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, archivoCA.c_str());
}

// The FTP or SMTP dialogue as it goes: the verb of the last command sent
// (never its arguments: PASS and AUTH carry the password), the server's
// last answer line and its last refusal (4xx, 5xx) with the command it
// answered (the client's QUIT after it is no refusal).
struct Dialogo {
  std::string orden, respuesta;
  std::string ordenRechazada, rechazo;
  bool hablado = false;     // anything went either way
  bool stor = false;        // an upload was asked for
  bool renombrado = false;  // the server took RNTO
};

std::string LineaSinFin(const char* d, std::size_t n) {
  std::string l(d, n);
  while (!l.empty() && (l.back() == '\r' || l.back() == '\n')) l.pop_back();
  return l;
}

int Espiar(CURL*, curl_infotype tipo, char* datos, std::size_t n, void* u) {
  auto* d = static_cast<Dialogo*>(u);
  if (!d) return 0;
  if (tipo == CURLINFO_HEADER_OUT) {
    d->hablado = true;
    const std::string l = LineaSinFin(datos, n);
    d->orden = l.substr(0, l.find_first_of(" :"));
    for (char& c : d->orden) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (d->orden == "STOR") d->stor = true;
  } else if (tipo == CURLINFO_HEADER_IN) {
    d->hablado = true;
    d->respuesta = LineaSinFin(datos, n);
    if (d->respuesta.empty()) return 0;
    if (d->orden == "RNTO" && d->respuesta[0] == '2') d->renombrado = true;
    if (d->respuesta[0] == '4' || d->respuesta[0] == '5') {
      d->rechazo = d->respuesta;
      d->ordenRechazada = d->orden;
    }
  }
  return 0;
}

void Espia(CURL* h, Dialogo* d) {
  curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, Espiar);
  curl_easy_setopt(h, CURLOPT_DEBUGDATA, d);
  curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
}

// Which limit ran out, told by when: the connection limit ends the call
// before any data could have stalled for their limit, the whole call's at
// its own end, a stall in between.
void LimiteAgotado(TResultado& r, CURL* h, const Control& c, const Limites& l, const Dialogo* d) {
  const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - c.inicio).count();
  curl_off_t conexion = 0;
  curl_easy_getinfo(h, CURLINFO_CONNECT_TIME_T, &conexion);
  // A connection kept from an earlier message has no connect time of its own.
  const bool conectado = conexion > 0 || (d && d->hablado);
  // Data that moved in the last moments were no stall: the transfer was
  // alive, only slow.
  const double quieto =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - c.movimiento).count();
  if (!conectado) {
    r.fallo = FalloRed::LimiteConexion;
    r.segundos = l.conexion;
  } else if (c.tomandoSubida || (t + 0.25 >= static_cast<double>(l.total) && quieto < 1.5)) {
    r.fallo = FalloRed::Lenta;
    r.segundos = l.total;
  } else if (t + 0.25 >= static_cast<double>(l.total)) {
    r.fallo = FalloRed::SinTerminar;
    r.segundos = l.total;
  } else if (c.TodoSubido()) {
    // Everything went out: the server, perhaps still taking it in slowly,
    // has not answered. It did not stop.
    r.fallo = FalloRed::SinRespuesta;
    r.segundos = l.sinDatos;
  } else if (t < static_cast<double>(l.sinDatos)) {
    r.fallo = FalloRed::SinRespuesta;
    r.segundos = l.conexion;
  } else {
    r.fallo = FalloRed::SinDatos;
    r.segundos = l.sinDatos;
  }
}

// What a failed call says: its class and the limit, size or answer that
// goes with it; the library's own words only in `detalle`.
void Clasificar(TResultado& r, CURLcode e, CURL* h, const std::string& palabras, const Control& c,
                const Limites& l, const Dialogo* d = nullptr) {
  r.ok = false;
  r.detalle = palabras;
  if (d) r.respuesta = d->rechazo;
  if (c.cancelado) {
    r.fallo = FalloRed::Cancelado;
    return;
  }
  switch (e) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: r.fallo = FalloRed::ServidorDesconocido; return;
    case CURLE_COULDNT_CONNECT: r.fallo = FalloRed::SinConexion; return;
    case CURLE_OPERATION_TIMEDOUT: LimiteAgotado(r, h, c, l, d); return;
    case CURLE_LOGIN_DENIED: r.fallo = FalloRed::Acceso; return;
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM: r.fallo = FalloRed::Seguridad; return;
    case CURLE_REMOTE_FILE_NOT_FOUND: r.fallo = FalloRed::NoEncontrado; return;
    case CURLE_FILESIZE_EXCEEDED: r.fallo = FalloRed::Demasiado; return;
    case CURLE_READ_ERROR: r.fallo = FalloRed::ArchivoLocal; return;
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_UPLOAD_FAILED:
    case CURLE_QUOTE_ERROR:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_FTP_COULDNT_SET_TYPE:
    case CURLE_REMOTE_DISK_FULL:
    case CURLE_REMOTE_FILE_EXISTS: r.fallo = FalloRed::Rechazado; return;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_WEIRD_SERVER_REPLY: r.fallo = FalloRed::Cortada; return;
    default: r.fallo = FalloRed::Otro; return;
  }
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

// Appended, not "<" + s + ">": GCC 12 at -O3 warns falsely on that form.
std::string EnAngulos(const std::string& d) {
  std::string r = "<";
  r += UnaLinea(d);
  r += '>';
  return r;
}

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

std::string HostDe(std::string_view url) {
  std::size_t i = url.find("://");
  i = i == std::string_view::npos ? 0 : i + 3;
  std::string_view resto = url.substr(i);
  resto = resto.substr(0, resto.find('/'));
  if (const std::size_t arroba = resto.rfind('@'); arroba != std::string_view::npos)
    resto = resto.substr(arroba + 1);
  if (!resto.empty() && resto.front() == '[') return std::string(resto.substr(1, resto.find(']') - 1));
  return std::string(resto.substr(0, resto.find(':')));
}

namespace {

// A call that cannot begin: no address, or no libcurl.
template <class R>
bool SinEmpezar(const std::string& url, R& r) {
  if (url.empty()) {
    r.fallo = FalloRed::SinConfigurar;
    return true;
  }
  if (const std::string& e = IniciarCurl(); !e.empty()) {
    r.fallo = FalloRed::Biblioteca;
    r.detalle = e;
    return true;
  }
  return false;
}

}  // namespace

TRespuestaHttp PostHttp(const TServicio& s, std::string_view ruta, std::size_t maximo,
                        std::uint64_t tope) {
  TRespuestaHttp r;
  if (SinEmpezar(s.url, r)) return r;
  Manejador m;
  if (!m.h) {
    r.fallo = FalloRed::Otro;
    return r;
  }
  const std::string url = SinBarraFinal(s.url) + std::string(ruta);
  curl_easy_setopt(m.h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(m.h, CURLOPT_PROTOCOLS_STR, "http,https");
  Control control{s.cancelar};
  const Limites limites = LimitesDe(s);
  Comunes(m.h, s.archivoCA, limites, &control);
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
    Clasificar(r, e, m.h, m.Error(e), control, limites);
    if (r.fallo != FalloRed::Cancelado && (c.excedido || e == CURLE_FILESIZE_EXCEEDED)) {
      r.fallo = FalloRed::Demasiado;
      r.maximo = tope;
    }
    // A request that went out may have been acted on, answer or not.
    long pedido = 0;
    curl_easy_getinfo(m.h, CURLINFO_REQUEST_SIZE, &pedido);
    r.entregado = pedido > 0;
    r.cuerpo.clear();
    return r;
  }
  curl_easy_getinfo(m.h, CURLINFO_RESPONSE_CODE, &r.codigo);
  r.ok = r.codigo < 400;
  if (!r.ok) r.fallo = FalloRed::Http;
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

std::string NombreSubiendo(std::string_view nombre) { return std::string(nombre) + ".parcial"; }

namespace {

CURL* PrepararFtp(Manejador& m, const TServicio& s, const std::string& url, const Limites& l,
                  Control* control, Dialogo* d) {
  curl_easy_setopt(m.h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(m.h, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
  Comunes(m.h, s.archivoCA, l, control);
  Credenciales(m.h, s.usuario.empty() ? std::string("anonymous") : s.usuario, s.clave);
  curl_easy_setopt(m.h, CURLOPT_FTP_USE_EPSV, 1L);
  curl_easy_setopt(m.h, CURLOPT_TRANSFERTEXT, 0L);
  curl_easy_setopt(m.h, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
  if (FtpConTls(s)) curl_easy_setopt(m.h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  Espia(m.h, d);
  return m.h;
}

// Commands sent after logging in (no transfer), from the login folder.
TResultado OrdenesFtp(const TServicio& s, const std::vector<std::string>& ordenes) {
  TResultado r;
  if (SinEmpezar(s.url, r)) return r;
  Manejador m;
  if (!m.h) {
    r.fallo = FalloRed::Otro;
    return r;
  }
  Control control{s.cancelar};
  Dialogo d;
  const Limites limites = LimitesDe(s);
  PrepararFtp(m, s, UrlFtp(s, {}, {}), limites, &control, &d);
  Lista q;
  for (const std::string& o : ordenes) q.Anadir(UnaLinea(o));
  curl_easy_setopt(m.h, CURLOPT_QUOTE, q.l);
  curl_easy_setopt(m.h, CURLOPT_NOBODY, 1L);
  const CURLcode e = curl_easy_perform(m.h);
  if (e != CURLE_OK) {
    Clasificar(r, e, m.h, m.Error(e), control, limites, &d);
    return r;
  }
  r.ok = true;
  return r;
}

// The temporary file of a failed upload removed; true when the server has
// none left (it deleted it, or had none). The user is waiting, perhaps after
// a cancel: the attempt is short and cannot itself be cancelled.
bool QuitarSubiendo(const TServicio& s, std::string_view carpeta, const std::string& temporal) {
  TServicio breve = s;
  breve.cancelar = nullptr;
  breve.segundos = std::min(s.segundos > 0 ? s.segundos : 120L, 5L);
  breve.segundosConexion = 4;
  breve.segundosSinDatos = 4;
  const std::string ruta = carpeta.empty() ? temporal : std::string(carpeta) + "/" + temporal;
  const TResultado r = OrdenesFtp(breve, {"DELE " + ruta});
  return r.ok || (r.fallo == FalloRed::Rechazado && r.respuesta.rfind("550", 0) == 0);
}

// The sockets of one upload. The library ends the data connection once it
// has handed the last byte to the system, and from then on waits for the
// server's answer only as long as for any other; but the server may still
// be taking the file in, slowly, out of what the systems hold. So the end
// of the data connection waits here until the server has read it all and
// closed its side (or the call's time runs out, or the user cancels), and
// the wait for the answer starts from there.
struct SocketsSubida {
  CURL* h = nullptr;
  Control* control = nullptr;
  Limites limites{};
  curl_off_t tam = 0;
  curl_socket_t mandos = CURL_SOCKET_BAD;  // the first socket: the command connection
};

int SocketAbierto(void* u, curl_socket_t s, curlsocktype) {
  auto* x = static_cast<SocketsSubida*>(u);
  if (x->mandos == CURL_SOCKET_BAD) x->mandos = s;
  return CURL_SOCKOPT_OK;
}

void EsperarQueTome(curl_socket_t s, SocketsSubida& x) {
  Control& c = *x.control;
  const auto fin = c.inicio + std::chrono::seconds(x.limites.total);
  // The end of the file, after what the system still holds of it.
  if (::shutdown(s, SHUT_WR) != 0) return;
  int enCola = -1;
  for (;;) {
    if (c.cancelar && c.cancelar->load()) {
      c.cancelado = true;
      return;
    }
    if (std::chrono::steady_clock::now() >= fin) {
      c.tomandoSubida = true;
      return;
    }
    pollfd p{s, POLLIN | POLLRDHUP, 0};
    const int n = ::poll(&p, 1, 100);
    if (n < 0 && errno != EINTR) return;
    if (n > 0) {
      char b[512];
      // The server closed its side (or reset it): it has all it will read.
      if (::recv(s, b, sizeof b, MSG_DONTWAIT) <= 0) return;
    }
    int cola = 0;
    if (::ioctl(s, SIOCOUTQ, &cola) == 0 && cola != enCola) {
      enCola = cola;
      c.movimiento = std::chrono::steady_clock::now();
    }
  }
}

int SocketCerrado(void* u, curl_socket_t s) {
  auto* x = static_cast<SocketsSubida*>(u);
  curl_off_t subido = 0;
  if (s != x->mandos && x->tam > 0 && curl_easy_getinfo(x->h, CURLINFO_SIZE_UPLOAD_T, &subido) == CURLE_OK &&
      subido >= x->tam && !x->control->cancelado)
    EsperarQueTome(s, *x);
  return ::close(s);
}

}  // namespace

TSubida SubirFtp(const TServicio& s, std::string_view carpeta, const fs::path& local,
                 std::string_view nombre) {
  TSubida r;
  if (SinEmpezar(s.url, r)) return r;
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(local.c_str(), "rb"), &std::fclose);
  if (!f) {
    r.fallo = FalloRed::ArchivoLocal;
    r.detalle = local.string();
    return r;
  }
  std::error_code ec;
  const auto tam = fs::file_size(local, ec);
  // Declared before the handle: its connections close, and call back, as it goes.
  Control control{s.cancelar};
  Dialogo d;
  const Limites limites = LimitesDe(s);
  SocketsSubida sockets;
  Manejador m;
  if (!m.h) {
    r.fallo = FalloRed::Otro;
    return r;
  }
  r.temporal = NombreSubiendo(nombre);
  PrepararFtp(m, s, UrlFtp(s, carpeta, r.temporal), limites, &control, &d);
  curl_easy_setopt(m.h, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(m.h, CURLOPT_READDATA, f.get());
  if (!ec) curl_easy_setopt(m.h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(tam));
  sockets = {m.h, &control, limites, ec ? curl_off_t{0} : static_cast<curl_off_t>(tam)};
  curl_easy_setopt(m.h, CURLOPT_SOCKOPTFUNCTION, SocketAbierto);
  curl_easy_setopt(m.h, CURLOPT_SOCKOPTDATA, &sockets);
  curl_easy_setopt(m.h, CURLOPT_CLOSESOCKETFUNCTION, SocketCerrado);
  curl_easy_setopt(m.h, CURLOPT_CLOSESOCKETDATA, &sockets);
  // Only a whole file takes the name: the rename follows a complete upload.
  Lista despues;
  despues.Anadir("RNFR " + UnaLinea(r.temporal));
  despues.Anadir("RNTO " + UnaLinea(nombre));
  curl_easy_setopt(m.h, CURLOPT_POSTQUOTE, despues.l);
  const CURLcode e = curl_easy_perform(m.h);
  // Once the server took the rename the file is there, whatever came after.
  if (e == CURLE_OK || d.renombrado) {
    r.ok = true;
    r.fallo = FalloRed::Ninguno;
    r.queda = EnServidor::Completo;
    return r;
  }
  Clasificar(r, e, m.h, m.Error(e), control, limites, &d);
  // Without a STOR nothing was made; else the temporary file goes.
  r.queda = !d.stor || QuitarSubiendo(s, carpeta, r.temporal) ? EnServidor::Nada : EnServidor::Parcial;
  return r;
}

TResultado BajarFtp(const TServicio& s, std::string_view nombre, const fs::path& local,
                    std::uint64_t maximo) {
  TResultado r;
  if (SinEmpezar(s.url, r)) return r;
  // Its destructor removes the temporary file of a transfer that failed.
  EscrituraAtomica w(local);
  if (!w.Abierta()) {
    r.fallo = FalloRed::ArchivoLocal;
    r.detalle = local.string();
    return r;
  }
  Manejador m;
  if (!m.h) {
    r.fallo = FalloRed::Otro;
    return r;
  }
  Control control{s.cancelar};
  Dialogo d;
  const Limites limites = LimitesDe(s);
  PrepararFtp(m, s, UrlFtp(s, {}, nombre), limites, &control, &d);
  Bajada b{&w, maximo};
  curl_easy_setopt(m.h, CURLOPT_WRITEFUNCTION, EscribirArchivo);
  curl_easy_setopt(m.h, CURLOPT_WRITEDATA, &b);
  // A size the server announces is checked before the transfer.
  curl_easy_setopt(m.h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maximo));
  const CURLcode e = curl_easy_perform(m.h);
  if (e != CURLE_OK) {
    Clasificar(r, e, m.h, m.Error(e), control, limites, &d);
    if (r.fallo != FalloRed::Cancelado && (b.excedido || e == CURLE_FILESIZE_EXCEEDED)) {
      r.fallo = FalloRed::Demasiado;
      r.maximo = maximo;
    } else if (e == CURLE_WRITE_ERROR && !b.excedido) {
      r.fallo = FalloRed::ArchivoLocal;
      r.detalle = local.string();
    }
    return r;
  }
  if (!w.Confirmar()) {
    r.fallo = FalloRed::ArchivoLocal;
    r.detalle = local.string();
    return r;
  }
  r.ok = true;
  return r;
}

TResultado BorrarFtp(const TServicio& s, std::string_view nombre) {
  return OrdenesFtp(s, {"DELE " + std::string(nombre)});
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

// A refusal in the words of SMTP: which command the server refused. 421
// is the server closing the service, whatever was asked.
void ClaseSmtp(TResultado& r, CURLcode e, const Dialogo& d) {
  if (r.fallo == FalloRed::Cancelado || r.fallo == FalloRed::LimiteConexion ||
      r.fallo == FalloRed::SinRespuesta || r.fallo == FalloRed::SinDatos ||
      r.fallo == FalloRed::SinTerminar || r.fallo == FalloRed::Lenta ||
      r.fallo == FalloRed::ServidorDesconocido ||
      r.fallo == FalloRed::SinConexion || r.fallo == FalloRed::Seguridad)
    return;
  if (d.rechazo.rfind("421", 0) == 0) {
    r.fallo = FalloRed::NoDisponible;
    return;
  }
  if (e == CURLE_LOGIN_DENIED) return;  // already Acceso
  if (d.rechazo.empty()) {
    // Closed without a word: the message did not go.
    if (e == CURLE_SEND_ERROR && d.orden == "DATA") r.fallo = FalloRed::Mensaje;
    return;
  }
  const std::string& orden = d.ordenRechazada;
  if (orden == "AUTH") r.fallo = FalloRed::Acceso;
  else if (orden == "MAIL") r.fallo = FalloRed::Remitente;
  else if (orden == "RCPT") r.fallo = FalloRed::Destinatario;
  else if (orden == "DATA" || e == CURLE_SEND_ERROR) r.fallo = FalloRed::Mensaje;
  else r.fallo = FalloRed::Rechazado;
}

}  // namespace

TClienteSmtp::TClienteSmtp(TCuentaSmtp cuenta) : cuenta_(std::move(cuenta)) {
  if (IniciarCurl().empty()) curl_ = curl_easy_init();
}

TClienteSmtp::~TClienteSmtp() {
  if (curl_) curl_easy_cleanup(static_cast<CURL*>(curl_));
}

TResultado TClienteSmtp::Enviar(const TMensajeCorreo& m) {
  TResultado r;
  auto* h = static_cast<CURL*>(curl_);
  if (!h) {
    r.fallo = IniciarCurl().empty() ? FalloRed::Otro : FalloRed::Biblioteca;
    r.detalle = IniciarCurl();
    return r;
  }
  Dialogo dialogo;
  Espia(h, &dialogo);
  char error[CURL_ERROR_SIZE]{};
  const std::string url = UrlSmtp(cuenta_);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  Control control{cuenta_.cancelar};
  const Limites limites = LimitesDe(cuenta_);
  Comunes(h, cuenta_.archivoCA, limites, &control);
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
  // What the handle keeps pointing at is cleared before this call returns.
  const auto soltar = [h] {
    curl_easy_setopt(h, CURLOPT_MIMEPOST, nullptr);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, nullptr);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(h, CURLOPT_DEBUGDATA, nullptr);
    curl_easy_setopt(h, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 1L);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, nullptr);
  };
  curl_mime* mime = curl_mime_init(h);
  curl_mimepart* p = curl_mime_addpart(mime);
  curl_mime_data(p, texto.data(), texto.size());
  curl_mime_type(p, "text/plain; charset=UTF-8");
  // Base64 rather than quoted-printable: its size is known before the
  // message goes, so the library reports how much is to be sent and a
  // message handed over whole can be told from one cut short.
  curl_mime_encoder(p, "base64");
  for (const fs::path& a : m.adjuntos) {
    p = curl_mime_addpart(mime);
    std::error_code ec;
    if (!fs::is_regular_file(a, ec) || curl_mime_filedata(p, a.c_str()) != CURLE_OK) {
      curl_mime_free(mime);
      soltar();
      r.fallo = FalloRed::ArchivoLocal;
      r.detalle = a.string();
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
  const std::string palabras = error[0] ? std::string(error) : std::string(curl_easy_strerror(e));
  if (e != CURLE_OK) {
    Clasificar(r, e, h, palabras, control, limites, &dialogo);
    ClaseSmtp(r, e, dialogo);
    // The whole message was with the server when the call ended: it may
    // have taken it, though its answer never came.
    r.entregado = control.TodoSubido() && dialogo.rechazo.empty();
  }
  soltar();
  curl_mime_free(mime);
  if (e != CURLE_OK) return r;
  r.ok = true;
  return r;
}

}  // namespace plat::net
