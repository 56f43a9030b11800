#include "exchange/Nube.h"

#include <optional>

#include "exchange/MensajesRed.h"
#include "model/K.h"
#include "platform/files/Archivos.h"
#include "platform/ini/Registro.h"
#include "platform/net/Red.h"
#include "platform/net/Zip.h"
#include "platform/text/Texto.h"
#include "storage/Archivo.h"
#include "storage/Configuracion.h"

int32_t NumArchivosNube = 0;

namespace {

// Texts are looked up into buffers of their own: the network half runs on
// a worker thread.
std::string Error(const char* clave, const char* porDefecto, const std::string& detalleUtf8) {
  std::string m = TextoRed(clave, porDefecto);
  if (!detalleUtf8.empty()) m += "\n" + plat::Utf8AWin1252(detalleUtf8);
  return m;
}

// What went wrong, then how the network failed.
std::string ErrorRed(const char* clave, const char* porDefecto, const plat::net::TResultado& r,
                     const plat::net::TServicio& s) {
  return TextoRed(clave, porDefecto) + "\n" + TextoFalloRed(r, plat::net::HostDe(s.url));
}

TResultadoNube Fallo(std::string m) { return {false, std::move(m)}; }

// A service that answers a notice about what already happened: short, and
// past a cancel (the store already changed).
plat::net::TServicio Breve(plat::net::TServicio s) {
  s.cancelar = nullptr;
  s.segundos = std::min(s.segundos > 0 ? s.segundos : 120L, 5L);
  s.segundosConexion = 4;
  s.segundosSinDatos = 4;
  return s;
}

namespace fs = std::filesystem;

// The steps <nube> is changed by, each asking the disk the tests make fail
// first, as the program's own writers do; a failure gives "path: cause".
bool Causa(const fs::path& p, int err, std::string& error) {
  error = p.string() + ": " + plat::CausaSistema(err);
  return false;
}

bool CrearCarpeta(const fs::path& p, std::string& error) {
  std::error_code ec;
  if (fs::is_directory(p, ec)) return true;
  if (const int err = plat::ErrorDiscoSimulado(p, plat::PasoEscritura::CrearCarpeta)) return Causa(p, err, error);
  fs::create_directories(p, ec);
  return !ec || Causa(p, ec.value(), error);
}

bool Renombrar(const fs::path& desde, const fs::path& hasta, std::string& error) {
  if (const int err = plat::ErrorDiscoSimulado(hasta, plat::PasoEscritura::Crear)) return Causa(hasta, err, error);
  std::error_code ec;
  fs::rename(desde, hasta, ec);
  return !ec || Causa(hasta, ec.value(), error);
}

// True once `p` is not there, whether it was or not.
bool Quitar(const fs::path& p, std::string& error) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(p, ec))) return true;
  if (const int err = plat::ErrorDiscoSimulado(p, plat::PasoEscritura::Crear)) return Causa(p, err, error);
  fs::remove(p, ec);
  return !ec || Causa(p, ec.value(), error);
}

// A folder of <nube> for files on their way in or out (no stored name
// starts with a dot), there and empty. It is kept between uses: a disk
// that has just filled up lets files be removed but no folder be made.
bool Preparada(const fs::path& p, std::string& error) {
  if (!CrearCarpeta(p, error)) return false;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(p, ec)) {
    if (const int err = plat::ErrorDiscoSimulado(e.path(), plat::PasoEscritura::Crear))
      return Causa(e.path(), err, error);
    fs::remove_all(e.path(), ec);
    if (ec) return Causa(e.path(), ec.value(), error);
  }
  return !ec || Causa(p, ec.value(), error);
}
// What was left there goes, as far as it can.
void Olvidar(const fs::path& p) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(p, ec)) {
    std::error_code ec2;
    fs::remove_all(e.path(), ec2);
  }
}
fs::path CarpetaEntrante(const fs::path& carpeta) { return carpeta / ".entrante"; }
fs::path CarpetaSaliente(const fs::path& carpeta) { return carpeta / ".saliente"; }
// The archive that says the store holds n.dat and n.cfg as they are here.
fs::path Marca(const fs::path& carpeta, const std::string& n) { return carpeta / (n + ".zip"); }

// The file's bytes; nullopt when it is not there or cannot be read.
std::optional<std::string> Bytes(const fs::path& p) {
  std::error_code ec;
  std::string d;
  if (!fs::is_regular_file(p, ec) || !plat::LeerArchivo(p, d)) return std::nullopt;
  return d;
}

// The settings file of n.dat in `carpeta`, the one the timetable reader
// takes (n.cfg, or n.CFG: whatever the case of its extension).
fs::path ConfigDe(const fs::path& carpeta, const std::string& n) {
  return RutaConfiguracion(CONFIG_DATOS, {}, (carpeta / (n + ".dat")).string());
}

// What of a settings file the user can have changed; nullopt when there is
// none.
std::optional<std::string> ConfigDelUsuario(const fs::path& p) {
  std::optional<std::string> d = Bytes(p);
  if (d) d = ConfiguracionDelUsuario(*d);
  return d;
}

// The timetable n.dat of `desde` holds the same bytes as that of `hasta`,
// and their settings files the same settings: what the program rewrites
// on its own in a settings file (the folder it was opened from, the day
// names of the language) makes no other timetable.
bool MismoHorario(const fs::path& desde, const fs::path& hasta, const std::string& n) {
  return Bytes(desde / (n + ".dat")) == Bytes(hasta / (n + ".dat")) &&
         ConfigDelUsuario(ConfigDe(desde, n)) == ConfigDelUsuario(ConfigDe(hasta, n));
}

plat::zip::TLimitesZip LimitesHorario() {
  plat::zip::TLimitesZip limites;
  limites.maximoEntrada = TamanoMaximoHorario();
  return limites;
}

// <nube>/n.dat is a copy of what the store holds: its archive holds the
// same n.dat and n.cfg.
bool GuardadoEnLaNube(const fs::path& carpeta, const std::string& n) {
  std::error_code ec;
  return fs::is_regular_file(Marca(carpeta, n), ec) &&
         plat::zip::MismoContenido(Marca(carpeta, n),
                                   {{n + ".dat", carpeta / (n + ".dat")}, {n + ".cfg", ConfigDe(carpeta, n)}});
}

// n.dat and n.cfg of `nuevos` into <nube>, over the old ones. The user's
// own copy there, which the store does not hold (`propio`, decided while
// the archive still said what the store held) and `nuevos` does not hold
// either (the same bytes are the same timetable, whatever the case of its
// settings file's name), is first renamed "n (copia).dat" (or "n (copia
// 2).dat", ...) with the settings file the reader took for it. What is
// left is one settings file for n.dat. On failure <nube> is as it was and
// `error` says why.
bool Reemplazar(const fs::path& carpeta, const std::string& n, const fs::path& nuevos, bool propio,
                TResultadoNube& r, std::string& error) {
  std::error_code ec;
  const fs::path dat = carpeta / (n + ".dat"), cfg = ConfigDe(carpeta, n);
  const bool hayDat = fs::exists(dat, ec), hayCfg = fs::exists(cfg, ec);
  fs::path copiaDat, copiaCfg;
  if (propio && (hayDat || hayCfg) && !MismoHorario(nuevos, carpeta, n)) {
    std::string otro;
    for (int k = 1; k < 1000 && otro.empty(); ++k) {
      const std::string o = n + (k == 1 ? " (copia)" : " (copia " + std::to_string(k) + ")");
      if (!fs::exists(carpeta / (o + ".dat"), ec) && plat::BuscarArchivos(carpeta, o + ".cfg").empty())
        otro = o;
    }
    if (otro.empty()) return Causa(dat, EEXIST, error);
    if (hayDat && !Renombrar(dat, carpeta / (otro + ".dat"), error)) return false;
    if (hayDat) copiaDat = carpeta / (otro + ".dat");
    if (hayCfg && !Renombrar(cfg, carpeta / (otro + ".cfg"), error)) {
      if (hayDat) fs::rename(copiaDat, dat, ec);
      return false;
    }
    if (hayCfg) copiaCfg = carpeta / (otro + ".cfg");
    r.apartado = hayDat ? copiaDat : copiaCfg;
    r.aviso = plat::Formatear(
        TextoRed("SNubeCopiaApartada",
                 "La carpeta nube del programa ya tenía un horario %s que la nube no guarda (quizá abierto desde ella y cambiado). No se ha sobrescrito: se ha conservado como %s."),
        {n + ".dat", otro + ".dat"});
  }
  r.sinAnterior = !hayDat && !hayCfg;
  for (const char* ext : {".dat", ".cfg"}) {
    if (Renombrar(nuevos / (n + ext), carpeta / (n + ext), error)) continue;
    // What was there comes back under its name (n.dat goes first, so a
    // failure leaves no new n.cfg behind).
    if (!hayDat)
      fs::remove(dat, ec);
    else if (!copiaDat.empty())
      fs::rename(copiaDat, dat, ec);
    if (!copiaCfg.empty()) fs::rename(copiaCfg, cfg, ec);
    r.apartado.clear();
    r.aviso.clear();
    return false;
  }
  QuitarOtrasConfiguraciones(carpeta / (n + ".cfg"));
  return true;
}

// Whether two files hold the same bytes.
bool MismosBytes(const fs::path& a, const fs::path& b) {
  const std::optional<std::string> x = Bytes(a);
  return x && x == Bytes(b);
}

// Why a file cannot be written at `p` now, empty when it can: asked before
// a download, so that the service hears of none a full or read-only folder
// would stop, and after one that failed here, whose writer keeps its
// reason to itself while the disk that stopped it still says it.
std::string PorQueNoSeEscribe(const fs::path& p) {
  plat::EscrituraAtomica w(p);
  if (w.Abierta() && w.Escribir("PK", 2)) return {};
  return w.Error();
}

}  // namespace

std::vector<TArchivoNube> AnalizarListaNube(std::string_view r) {
  std::vector<TArchivoNube> lista;
  std::size_t i = 10;
  while (i < r.size() && static_cast<unsigned char>(r[i]) >= '0' &&
         lista.size() < static_cast<std::size_t>(MaxArchivosNube)) {
    if (r.size() - i < 19 + 5) break;
    TArchivoNube a;
    a.fecha = std::string(r.substr(i, 19));
    i += 19 + 5;
    const std::size_t fin = r.find("<br", i);
    if (fin == std::string_view::npos) break;
    const std::string ruta(r.substr(i, std::min<std::size_t>(fin - i, 259)));
    a.nombre = plat::NombreSinExtension(plat::NombreDe(ruta));
    lista.push_back(std::move(a));
    i = fin + 6;
  }
  return lista;
}

std::string NombreNube(std::string_view texto) {
  std::string s = QuitarAcentos(texto);
  for (char& c : s) {
    c = static_cast<char>(plat::MinusculaWin1252(static_cast<unsigned char>(c)));
    if (c == ' ') c = '_';
  }
  // The name part only: a typed folder never leads out of the store's folder.
  const std::size_t barra = s.find_last_of("/\\");
  if (barra != std::string::npos) s.erase(0, barra + 1);
  s = plat::NombreSinExtension(s);
  if (s == "." || s == "..") s.clear();
  return s;
}

std::string PeticionNube(std::string_view script, std::string_view centro, std::string_view archivo) {
  std::string p = "/vqt19/nube/" + std::string(script) + "?cod_centro=" + plat::net::CodificarUrl(centro);
  if (!archivo.empty()) p += "&fichero=" + plat::net::CodificarUrl(archivo);
  return p;
}

TDestinoNube DestinoNube(const std::filesystem::path& dir) {
  return {plat::ValorRegistroCentro(dir, "IdCentro"), plat::ServicioRegistro(dir, "Web"),
          plat::ServicioRegistro(dir, "FtpNube")};
}

std::filesystem::path CarpetaNube(const std::filesystem::path& dir) { return dir / "nube"; }

std::uint64_t TamanoMaximoHorario() {
  using U = std::uint64_t;
  const U entidades = U{MaxGrupos} + MaxProfes + MaxAulas;
  // A subject line is a member of one connection at most: every matrix
  // together has no more rows than lines plus one summary row each.
  const U celdas = (U{MaxLineas} + MaxConexiones) * (PosicionesSemana + 1);
  const U cabecera = 4096;
  return cabecera + U{MaxNomAsig} * sizeof(TNomAsig) + entidades * sizeof(TEntidad) +
         U{MaxLineas} * sizeof(TLineaAsig) + U{MaxAsigProf} * sizeof(TAsigProf) +
         U{MaxLineasDepart} * sizeof(TLineaDepart) + U{MaxConciertos} * sizeof(TConcierto) +
         U{MaxConexiones} * sizeof(TConexion) + celdas * sizeof(TCeldaConexion) + 2 * TamNotas +
         U{MaxSesiones} * sizeof(TSesion) + U{MaxTextosLibres} * sizeof(TTextoLibre) +
         entidades * sizeof(TComentario);
}

TResultadoNube ListarNube(const TDestinoNube& d, std::vector<TArchivoNube>& lista) {
  lista.clear();
  const plat::net::TRespuestaHttp h = plat::net::PostHttp(d.web, PeticionNube("lista_nube.php", d.centro));
  if (!h.ok) {
    TResultadoNube r = Fallo(ErrorRed("SNoConectaNube", "No se puede conectar con la nube", h, d.web));
    r.cancelado = h.fallo == plat::net::FalloRed::Cancelado;
    return r;
  }
  lista = AnalizarListaNube(h.cuerpo);
  NumArchivosNube = static_cast<int32_t>(lista.size());
  return {true, {}};
}

TResultadoNube PrepararSalvarNube(const std::filesystem::path& dir, const std::string& n) {
  if (n.empty()) return {true, {}};
  const fs::path carpeta = CarpetaNube(dir), sale = CarpetaSaliente(carpeta);
  const fs::path dat = sale / (n + ".dat"), cfg = sale / (n + ".cfg"), zip = sale / (n + ".zip");
  std::string error;
  // A copy, not the user's own file: what the user has not saved stays
  // marked as modified. <nube> takes it only once it is in the store.
  if (!CrearCarpeta(carpeta, error) || !Preparada(sale, error) || !EscribirArchivoDatos(dat, &error) ||
      !plat::EscribirArchivo(cfg, ImagenConfiguracion(CONFIG_DATOS), &error) ||
      !plat::zip::CrearZip(zip, {{dat, n + ".dat"}, {cfg, n + ".cfg"}}, &error)) {
    Olvidar(sale);
    return Fallo(Error("SNoSalvaNube", "No se ha podido escribir el horario para la nube", error));
  }
  TResultadoNube r{true, {}};
  r.delAbierto = EsArchivoAbiertoSinOtroEscritor((carpeta / (n + ".dat")).string());
  return r;
}

TResultadoNube SubirANube(const std::filesystem::path& dir, const TDestinoNube& d, const std::string& n,
                          bool delAbierto) {
  if (n.empty()) return {true, {}};
  const fs::path carpeta = CarpetaNube(dir), sale = CarpetaSaliente(carpeta), zip = sale / (n + ".zip");
  // Decided while the archive still says what the store held. The open
  // timetable's own file is the user's work going up: nothing to keep.
  const bool propio = !GuardadoEnLaNube(carpeta, n) && !delAbierto;
  // From here until the new archive is whole in the store, the store may
  // hold either copy, or neither once the service acts: the record of what
  // it holds waits aside, to come back if the upload fails.
  const fs::path aparte = sale / (n + ".zip.nube");
  std::error_code ec;
  const bool habiaMarca = fs::exists(Marca(carpeta, n), ec);
  if (std::string error; habiaMarca && !Renombrar(Marca(carpeta, n), aparte, error)) {
    Olvidar(sale);
    return Fallo(Error("SNubeCarpetaNoCambia", "La carpeta nube del programa no se puede cambiar; no se ha pedido nada a la nube.", error));
  }
  const plat::net::TSubida f = plat::net::SubirFtp(d.ftp, "", zip, n + ".zip");
  if (!f.ok) {
    // The store keeps what it held under the name (a part, if any, lies
    // under another): so does its record.
    if (habiaMarca) fs::rename(aparte, Marca(carpeta, n), ec);
    Olvidar(sale);
    // What the store holds now, said as it is.
    const std::string queda =
        f.queda == plat::net::EnServidor::Parcial
            ? plat::Formatear(TextoRed("SNubeParcial", "La nube puede guardar una copia incompleta, %s, que no se lista ni se abre; el horario %s que tenía antes, si lo tenía, sigue como estaba."),
                              {plat::Utf8AWin1252(f.temporal), n})
            : plat::Formatear(TextoRed("SNubeNada", "La nube no ha recibido nada; el horario %s que tenía antes, si lo tenía, sigue como estaba."),
                              {n});
    TResultadoNube r;
    r.cancelado = f.fallo == plat::net::FalloRed::Cancelado;
    r.mensaje = r.cancelado ? TextoRed("SNubeSubidaCancelada", "Se ha cancelado la subida.") + "\n" + queda
                            : ErrorRed("SNoSubeNube", "No se ha podido subir el horario a la nube.", f, d.ftp) +
                                  "\n" + queda;
    return r;
  }
  // The archive is whole in the store: <nube> holds it and its files now,
  // the user's own copy there kept aside first.
  TResultadoNube r{true, {}};
  std::string error;
  if (!Renombrar(zip, Marca(carpeta, n), error) || !Reemplazar(carpeta, n, sale, propio, r, error)) {
    r.aviso = Error("SNubeSinCopiaLocal",
                    "El horario está en la nube, pero no se ha podido dejar su copia en la carpeta nube del programa; lo que allí había sigue como estaba.",
                    error);
  } else {
    r.colocado = true;
    r.huella = HuellaEnDisco((carpeta / (n + ".dat")).string());
  }
  Olvidar(sale);
  const auto junto = [&r](std::string aviso) {
    if (!r.aviso.empty()) aviso = r.aviso + (aviso.empty() ? "" : "\n" + aviso);
    r.aviso = std::move(aviso);
    return r;
  };
  // The service must list it, also when the cancel came too late to stop
  // the upload.
  const bool tarde = d.ftp.cancelar && d.ftp.cancelar->load();
  const plat::net::TServicio web = tarde ? Breve(d.web) : d.web;
  const plat::net::TRespuestaHttp h = plat::net::PostHttp(web, PeticionNube("sube.php", d.centro, n + ".zip"));
  // The file is in the store: saying the cloud cannot be reached would be
  // false. The user hears what did not happen.
  if (!h.ok)
    return junto(ErrorRed("SNubeSinAviso",
                          "El horario está en la nube, pero el servicio de la nube no ha respondido al avisarle de la subida; puede que no aparezca en la lista.",
                          h, web));
  if (tarde)
    return junto(TextoRed("SNubeCanceladaTarde",
                          "El horario ya estaba entero en la nube cuando se pidió cancelar: queda guardado allí."));
  return junto({});
}

TResultadoNube SalvarEnNube(const std::filesystem::path& dir, const TDestinoNube& d,
                            const std::string& n) {
  TResultadoNube r = PrepararSalvarNube(dir, n);
  if (!r.ok) return r;
  r = SubirANube(dir, d, n, r.delAbierto);
  AnotarSubida(dir, n, r);
  return r;
}

void AnotarSubida(const std::filesystem::path& dir, const std::string& n, const TResultadoNube& subida) {
  if (!subida.ok || !subida.colocado || n.empty()) return;
  std::error_code ec;
  if (!fs::equivalent(CarpetaNube(dir) / (n + ".dat"), ArchivoDatos, ec)) return;
  AnotarHorarioEscrito(subida.huella);
}

TResultadoNube BajarDeNube(const std::filesystem::path& dir, const TDestinoNube& d, const std::string& n) {
  if (n.empty()) return {true, {}};
  const std::string archivo = n + ".zip";
  const auto cancelado = [](TResultadoNube r, const plat::net::TResultado& red) {
    r.cancelado = red.fallo == plat::net::FalloRed::Cancelado;
    return r;
  };
  const fs::path carpeta = CarpetaNube(dir), entra = CarpetaEntrante(carpeta), zip = entra / archivo;
  // Where the download will go is ready, and takes a file, before the
  // service hears of it.
  if (std::string error; !CrearCarpeta(carpeta, error) || !Preparada(entra, error) ||
                         !(error = PorQueNoSeEscribe(zip)).empty())
    return Fallo(Error("SNoBajaNube", "No se ha podido traer el horario de la nube.", error));
  const plat::net::TRespuestaHttp h = plat::net::PostHttp(d.web, PeticionNube("baja.php", d.centro, archivo));
  if (!h.ok) {
    Olvidar(entra);
    return cancelado(Fallo(ErrorRed("SNoConectaNube", "No se puede conectar con la nube", h, d.web)), h);
  }
  const plat::net::TResultado f = plat::net::BajarFtp(d.ftp, archivo, zip, 2 * TamanoMaximoHorario() + (1 << 20));
  if (!f.ok) {
    std::string m = ErrorRed("SNoBajaNube", "No se ha podido traer el horario de la nube.", f, d.ftp);
    if (const std::string porque = f.fallo == plat::net::FalloRed::ArchivoLocal ? PorQueNoSeEscribe(zip) : "";
        !porque.empty())
      m += "\n" + plat::Utf8AWin1252(porque);
    Olvidar(entra);
    return cancelado(Fallo(std::move(m)), f);
  }
  // The store has just shown what it holds under the name: an archive here
  // that says otherwise goes, whatever becomes of this download.
  if (std::string error; !MismosBytes(zip, Marca(carpeta, n))) Quitar(Marca(carpeta, n), error);
  std::string error;
  if (!plat::zip::ExtraerZip(zip, {n + ".dat", n + ".cfg"}, entra, &error, LimitesHorario())) {
    Olvidar(entra);
    return Fallo(Error("SArchivoNubeDanado", "El archivo de la nube no es válido", error) + "\n" +
                 TextoRed("SNubeNadaCambiado", "No se ha cambiado nada en este ordenador."));
  }
  return {true, {}};
}

TResultadoNube ColocarBajada(const std::filesystem::path& dir, const std::string& n) {
  if (n.empty()) return {true, {}};
  const fs::path carpeta = CarpetaNube(dir), entra = CarpetaEntrante(carpeta);
  const auto danado = [&entra](const std::string& porque) {
    Olvidar(entra);
    return Fallo(TextoRed("SArchivoNubeDanado", "El archivo de la nube no es válido") + "\n" + porque + "\n" +
                 TextoRed("SNubeNadaCambiado", "No se ha cambiado nada en este ordenador."));
  };
  std::string datos, error;
  if (!plat::LeerArchivo(entra / (n + ".dat"), datos, &error)) return danado(plat::Utf8AWin1252(error));
  // Read as the reader reads it, before anything is replaced.
  if (const ResultadoArchivo c = ComprobarImagenArchivoDatos(datos); !c)
    return danado(TextoFalloArchivo(c, plat::Win1252AUtf8(n) + ".dat"));
  // Once this is opened the store no longer holds it (or may not): nothing
  // here may say it does.
  TResultadoNube r{true, {}};
  // Whatever n.dat is here and the download does not hold is the user's.
  if (!Quitar(Marca(carpeta, n), error) || !Reemplazar(carpeta, n, entra, true, r, error)) {
    Olvidar(entra);
    return Fallo(Error("SNoBajaNube", "No se ha podido traer el horario de la nube.", error) + "\n" +
                 TextoRed("SNubeNadaCambiado", "No se ha cambiado nada en este ordenador."));
  }
  Olvidar(entra);
  return r;
}

void DescartarBajada(const std::filesystem::path& dir, const std::string& n, const TResultadoNube& bajada) {
  const fs::path carpeta = CarpetaNube(dir);
  Olvidar(CarpetaEntrante(carpeta));
  std::error_code ec;
  const fs::path dat = carpeta / (n + ".dat"), cfg = carpeta / (n + ".cfg");
  if (!bajada.apartado.empty()) {
    fs::path copiaDat = bajada.apartado, copiaCfg = bajada.apartado;
    copiaDat.replace_extension(".dat");
    copiaCfg.replace_extension(".cfg");
    // Each file put aside comes back; one the user did not have goes.
    for (const auto& [copia, propio] : {std::pair{copiaDat, dat}, std::pair{copiaCfg, cfg}}) {
      if (fs::exists(copia, ec))
        fs::rename(copia, propio, ec);
      else
        fs::remove(propio, ec);
    }
  } else if (bajada.sinAnterior) {
    fs::remove(dat, ec);
    fs::remove(cfg, ec);
  }
}

TResultadoNube QuitarDeNube(const std::filesystem::path&, const TDestinoNube& d, const std::string& n) {
  const plat::net::TResultado f = plat::net::BorrarFtp(d.ftp, n + ".zip");
  if (!f.ok) {
    TResultadoNube r = Fallo(ErrorRed("SNubeNoQuita", "El horario se ha abierto, pero no se ha podido quitar de la nube.", f, d.ftp));
    r.cancelado = f.fallo == plat::net::FalloRed::Cancelado;
    return r;
  }
  return {true, {}};
}

TResultadoNube AbrirDeNube(const std::filesystem::path& dir, const TDestinoNube& d, const std::string& n,
                           const std::function<bool(const std::filesystem::path&)>& abrir) {
  if (n.empty()) return {true, {}};
  TResultadoNube r = BajarDeNube(dir, d, n);
  if (r.ok) r = ColocarBajada(dir, n);
  if (!r.ok) return r;
  if (!abrir(CarpetaNube(dir) / (n + ".dat"))) {
    DescartarBajada(dir, n, r);
    return {false, {}};  // the reader said why
  }
  // Only a timetable that was read leaves the store.
  TResultadoNube q = QuitarDeNube(dir, d, n);
  q.apartado = r.apartado;
  if (!r.aviso.empty()) q.aviso = r.aviso;
  return q;
}

TResultadoNube BorrarDeNube(const std::filesystem::path& dir, const TDestinoNube& d, const std::string& n) {
  if (n.empty()) return {true, {}};
  // The archive here would say the store still holds the timetable.
  if (std::string error; !Quitar(Marca(CarpetaNube(dir), n), error))
    return Fallo(Error("SNubeCarpetaNoCambia", "La carpeta nube del programa no se puede cambiar; no se ha pedido nada a la nube.", error));
  const plat::net::TRespuestaHttp h =
      plat::net::PostHttp(d.web, PeticionNube("borra.php", d.centro, n + ".zip"));
  if (!h.ok) {
    TResultadoNube r = Fallo(ErrorRed("SNoConectaNube", "No se puede conectar con la nube", h, d.web));
    r.cancelado = h.fallo == plat::net::FalloRed::Cancelado;
    return r;
  }
  return {true, {}};
}
