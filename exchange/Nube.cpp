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

// The file's bytes; nullopt when it is not there or cannot be read.
std::optional<std::string> Bytes(const fs::path& p) {
  std::error_code ec;
  std::string d;
  if (!fs::is_regular_file(p, ec) || !plat::LeerArchivo(p, d)) return std::nullopt;
  return d;
}

// The pair n.dat, n.cfg of `desde` holds the same bytes as that of `hasta`.
bool MismoHorario(const fs::path& desde, const fs::path& hasta, const std::string& n) {
  for (const char* ext : {".dat", ".cfg"})
    if (Bytes(desde / (n + ext)) != Bytes(hasta / (n + ext))) return false;
  return true;
}

// A folder of <nube> for files on their way in: no stored name starts with
// a dot.
fs::path CarpetaEntrante(const fs::path& carpeta) { return carpeta / ".entrante"; }

plat::zip::TLimitesZip LimitesHorario() {
  plat::zip::TLimitesZip limites;
  limites.maximoEntrada = TamanoMaximoHorario();
  return limites;
}

// <nube>/n.dat is a copy of what the store holds: n.zip, the archive last
// uploaded or read while still stored, holds the same n.dat and n.cfg.
bool GuardadoEnLaNube(const fs::path& carpeta, const std::string& n) {
  const fs::path zip = carpeta / (n + ".zip"), mira = carpeta / ".comparando";
  std::error_code ec;
  if (!fs::is_regular_file(zip, ec)) return false;
  fs::remove_all(mira, ec);
  const bool igual = fs::create_directories(mira, ec) &&
                     plat::zip::ExtraerZip(zip, {n + ".dat", n + ".cfg"}, mira, nullptr, LimitesHorario()) &&
                     MismoHorario(mira, carpeta, n);
  fs::remove_all(mira, ec);
  return igual;
}

// Before n.dat and n.cfg of <nube> are replaced by those of `nuevos`: the
// user's own copy, which the store does not hold, is renamed "n (copia).dat"
// (or "n (copia 2).dat", ...) with its .cfg. `propio` was decided before
// n.zip could change. Fails only when the copy could not be kept.
bool ApartarPropio(const fs::path& carpeta, const std::string& n, const fs::path& nuevos, bool propio,
                   TResultadoNube& r) {
  std::error_code ec;
  const fs::path dat = carpeta / (n + ".dat"), cfg = carpeta / (n + ".cfg");
  if (!propio || !fs::exists(dat, ec) || MismoHorario(nuevos, carpeta, n)) return true;
  for (int k = 1; k < 1000; ++k) {
    const std::string otro = n + (k == 1 ? " (copia)" : " (copia " + std::to_string(k) + ")");
    const fs::path otroDat = carpeta / (otro + ".dat"), otroCfg = carpeta / (otro + ".cfg");
    if (fs::exists(otroDat, ec) || fs::exists(otroCfg, ec)) continue;
    fs::rename(dat, otroDat, ec);
    if (ec) break;
    if (fs::exists(cfg, ec)) fs::rename(cfg, otroCfg, ec);
    if (ec) {
      fs::rename(otroDat, dat, ec);
      break;
    }
    r.apartado = otroDat;
    r.aviso = plat::Formatear(
        TextoRed("SNubeCopiaApartada",
                 "La carpeta nube del programa ya tenía un horario %s que la nube no guarda (quizá abierto desde ella y cambiado). No se ha sobrescrito: se ha conservado como %s."),
        {n + ".dat", otro + ".dat"});
    return true;
  }
  r = Fallo(Error("SNubeNoAparta", "No se ha podido conservar el horario que ya había en la carpeta nube; no se ha cambiado nada.",
                  (carpeta / (n + ".dat")).string()));
  return false;
}

// The files of `nuevos` into <nube>, over the old ones.
bool PonerEntrantes(const fs::path& carpeta, const std::string& n, const fs::path& nuevos, std::string& error) {
  std::error_code ec;
  for (const char* ext : {".dat", ".cfg"}) {
    fs::rename(nuevos / (n + ext), carpeta / (n + ext), ec);
    if (ec) {
      error = (carpeta / (n + ext)).string();
      return false;
    }
  }
  fs::remove_all(nuevos, ec);
  return true;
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
  const std::filesystem::path carpeta = CarpetaNube(dir), nuevos = CarpetaEntrante(carpeta);
  std::error_code ec;
  std::filesystem::create_directories(carpeta, ec);
  std::filesystem::remove_all(nuevos, ec);
  std::filesystem::create_directories(nuevos, ec);
  const std::filesystem::path dat = nuevos / (n + ".dat"), cfg = nuevos / (n + ".cfg"),
                              zip = carpeta / (n + ".zip");
  std::string error;
  // A copy, not the user's own file: what the user has not saved stays
  // marked as modified.
  if (!EscribirArchivoDatos(dat, &error) || !SalvarConfiguracion(CONFIG_DATOS, cfg)) {
    std::filesystem::remove_all(nuevos, ec);
    return Fallo(Error("SNoSalvaNube", "No se ha podido escribir el horario para la nube",
                       error.empty() ? cfg.string() : error));
  }
  TResultadoNube r{true, {}};
  if (!ApartarPropio(carpeta, n, nuevos, !GuardadoEnLaNube(carpeta, n), r) ||
      !PonerEntrantes(carpeta, n, nuevos, error)) {
    std::filesystem::remove_all(nuevos, ec);
    return r.ok ? Fallo(Error("SNoSalvaNube", "No se ha podido escribir el horario para la nube", error)) : r;
  }
  if (!plat::zip::CrearZip(zip, {{carpeta / (n + ".dat"), n + ".dat"}, {carpeta / (n + ".cfg"), n + ".cfg"}},
                           &error))
    return Fallo(Error("SNoSalvaNube", "No se ha podido escribir el horario para la nube", error));
  return r;
}

TResultadoNube SubirANube(const std::filesystem::path& dir, const TDestinoNube& d, const std::string& n) {
  if (n.empty()) return {true, {}};
  const std::filesystem::path zip = CarpetaNube(dir) / (n + ".zip");
  const plat::net::TSubida f = plat::net::SubirFtp(d.ftp, "", zip, n + ".zip");
  if (!f.ok) {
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
  // The archive is whole in the store: the service must list it, also when
  // the cancel came too late to stop the upload.
  const bool tarde = d.ftp.cancelar && d.ftp.cancelar->load();
  const plat::net::TServicio web = tarde ? Breve(d.web) : d.web;
  const plat::net::TRespuestaHttp h = plat::net::PostHttp(web, PeticionNube("sube.php", d.centro, n + ".zip"));
  // The file is in the store: saying the cloud cannot be reached would be
  // false. The user hears what did not happen.
  if (!h.ok)
    return {true, {},
            ErrorRed("SNubeSinAviso",
                     "El horario está en la nube, pero el servicio de la nube no ha respondido al avisarle de la subida; puede que no aparezca en la lista.",
                     h, web)};
  if (tarde)
    return {true, {},
            TextoRed("SNubeCanceladaTarde",
                     "El horario ya estaba entero en la nube cuando se pidió cancelar: queda guardado allí.")};
  return {true, {}};
}

TResultadoNube SalvarEnNube(const std::filesystem::path& dir, const TDestinoNube& d,
                            const std::string& n) {
  TResultadoNube r = PrepararSalvarNube(dir, n);
  if (!r.ok) return r;
  TResultadoNube s = SubirANube(dir, d, n);
  s.apartado = r.apartado;
  if (!r.aviso.empty()) s.aviso = s.aviso.empty() ? r.aviso : r.aviso + "\n" + s.aviso;
  return s;
}

TResultadoNube BajarDeNube(const std::filesystem::path& dir, const TDestinoNube& d, const std::string& n) {
  if (n.empty()) return {true, {}};
  const std::string archivo = n + ".zip";
  const auto cancelado = [](TResultadoNube r, const plat::net::TResultado& red) {
    r.cancelado = red.fallo == plat::net::FalloRed::Cancelado;
    return r;
  };
  const plat::net::TRespuestaHttp h = plat::net::PostHttp(d.web, PeticionNube("baja.php", d.centro, archivo));
  if (!h.ok) return cancelado(Fallo(ErrorRed("SNoConectaNube", "No se puede conectar con la nube", h, d.web)), h);
  const std::filesystem::path carpeta = CarpetaNube(dir), nuevos = CarpetaEntrante(carpeta);
  std::error_code ec;
  std::filesystem::create_directories(carpeta, ec);
  // Decided while n.zip still is the archive it was.
  const bool propio = !GuardadoEnLaNube(carpeta, n);
  const std::filesystem::path zip = carpeta / archivo;
  std::filesystem::remove(zip, ec);
  const plat::net::TResultado f = plat::net::BajarFtp(d.ftp, archivo, zip, 2 * TamanoMaximoHorario() + (1 << 20));
  if (!f.ok) {
    std::filesystem::remove(zip, ec);
    return cancelado(Fallo(ErrorRed("SNoBajaNube", "No se ha podido traer el horario de la nube.", f, d.ftp)), f);
  }
  std::string error;
  std::filesystem::remove_all(nuevos, ec);
  std::filesystem::create_directories(nuevos, ec);
  // Unpacked aside first: a refused archive changes nothing in <nube>.
  if (!plat::zip::ExtraerZip(zip, {n + ".dat", n + ".cfg"}, nuevos, &error, LimitesHorario())) {
    std::filesystem::remove_all(nuevos, ec);
    std::filesystem::remove(zip, ec);
    return Fallo(Error("SArchivoNubeDanado", "El archivo de la nube no es válido", error));
  }
  TResultadoNube r{true, {}};
  if (!ApartarPropio(carpeta, n, nuevos, propio, r) || !PonerEntrantes(carpeta, n, nuevos, error)) {
    std::filesystem::remove_all(nuevos, ec);
    std::filesystem::remove(zip, ec);
    return r.ok ? Fallo(Error("SNoBajaNube", "No se ha podido traer el horario de la nube.", error)) : r;
  }
  return r;
}

void DescartarBajada(const std::filesystem::path& dir, const std::string& n, const TResultadoNube& bajada) {
  const std::filesystem::path carpeta = CarpetaNube(dir);
  std::error_code ec;
  std::filesystem::remove(carpeta / (n + ".zip"), ec);
  if (bajada.apartado.empty()) return;
  std::filesystem::path cfg = bajada.apartado;
  cfg.replace_extension(".cfg");
  std::filesystem::rename(bajada.apartado, carpeta / (n + ".dat"), ec);
  if (std::filesystem::exists(cfg, ec)) std::filesystem::rename(cfg, carpeta / (n + ".cfg"), ec);
}

TResultadoNube QuitarDeNube(const std::filesystem::path& dir, const TDestinoNube& d, const std::string& n) {
  const plat::net::TResultado f = plat::net::BorrarFtp(d.ftp, n + ".zip");
  if (!f.ok) {
    TResultadoNube r = Fallo(ErrorRed("SNubeNoQuita", "El horario se ha abierto, pero no se ha podido quitar de la nube.", f, d.ftp));
    r.cancelado = f.fallo == plat::net::FalloRed::Cancelado;
    return r;
  }
  // The local n.dat is now the only copy.
  std::error_code ec;
  std::filesystem::remove(CarpetaNube(dir) / (n + ".zip"), ec);
  return {true, {}};
}

TResultadoNube AbrirDeNube(const std::filesystem::path& dir, const TDestinoNube& d, const std::string& n,
                           const std::function<bool(const std::filesystem::path&)>& abrir) {
  if (n.empty()) return {true, {}};
  TResultadoNube r = BajarDeNube(dir, d, n);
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

TResultadoNube BorrarDeNube(const TDestinoNube& d, const std::string& n) {
  if (n.empty()) return {true, {}};
  const plat::net::TRespuestaHttp h =
      plat::net::PostHttp(d.web, PeticionNube("borra.php", d.centro, n + ".zip"));
  if (!h.ok) {
    TResultadoNube r = Fallo(ErrorRed("SNoConectaNube", "No se puede conectar con la nube", h, d.web));
    r.cancelado = h.fallo == plat::net::FalloRed::Cancelado;
    return r;
  }
  return {true, {}};
}
