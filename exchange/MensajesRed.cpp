/*
 * Turns the outcome of a network operation into a message for the user, in Windows-1252. The
 * failure kind selects a sentence, looked up by key with a Spanish default, and the host, time
 * limit, byte limit, HTTP code or file name is put into it where the sentence needs one. Whatever
 * the server itself answered is then added on a second line. Both functions work on their
 * arguments and locals and keep no state of their own between calls.
 */
#include "exchange/MensajesRed.h"

#include "model/Mensajes.h"
#include "platform/text/Texto.h"

std::string TextoRed(const char* clave, const char* porDefecto) {
  // The text leaves as a std::string, so the result does not depend on this stack buffer once the
  // call returns.
  char b[1024];
  return Traducir(clave, porDefecto, b);
}

std::string TextoFalloRed(const plat::net::TResultado& r, std::string_view servidor) {
  using plat::net::FalloRed;
  // The result and the server's answer arrive in UTF-8 while the sentences are Windows-1252, so
  // each inserted piece is converted before joining; mixing them would garble accented letters.
  const std::string host = plat::Utf8AWin1252(servidor);
  const std::string segundos = std::to_string(r.segundos);
  std::string t;
  // There is no default branch: a new FalloRed value needs its own case, or t stays empty and the
  // message is at most the server's answer.
  switch (r.fallo) {
    // Success returns at once, so an empty string means no failure and any server answer is left
    // out.
    case FalloRed::Ninguno: return {};
    case FalloRed::Cancelado: t = TextoRed("SRedCancelado", "Cancelado por el usuario."); break;
    case FalloRed::SinConfigurar:
      t = TextoRed("SRedSinConfigurar", "No está configurada la dirección del servidor.");
      break;
    case FalloRed::Biblioteca:
      t = TextoRed("SRedBiblioteca", "No se puede usar la biblioteca de red del sistema (libcurl).");
      break;
    case FalloRed::ServidorDesconocido:
      t = plat::Formatear(TextoRed("SRedServidorDesconocido", "No se encuentra el servidor %s."), {host});
      break;
    case FalloRed::SinConexion:
      t = plat::Formatear(TextoRed("SRedSinConexion", "El servidor %s no acepta la conexión."), {host});
      break;
    case FalloRed::LimiteConexion:
      // The values are listed in the order of the %s marks, host first and seconds second; a
      // translation has to keep that order.
      t = plat::Formatear(
          TextoRed("SRedLimiteConexion", "No se ha podido conectar con el servidor %s en %s segundos."),
          {host, segundos});
      break;
    case FalloRed::SinRespuesta:
      t = plat::Formatear(TextoRed("SRedSinRespuesta", "El servidor %s no ha respondido en %s segundos."),
                          {host, segundos});
      break;
    case FalloRed::SinDatos:
      t = plat::Formatear(TextoRed("SRedSinDatos",
                                   "El servidor %s ha dejado de enviar y de recibir datos durante %s segundos."),
                          {host, segundos});
      break;
    case FalloRed::SinTerminar:
      t = plat::Formatear(TextoRed("SRedSinTerminar", "El servidor %s no ha terminado en %s segundos."),
                          {host, segundos});
      break;
    case FalloRed::Lenta:
      // Still moving: slow, not silent.
      t = plat::Formatear(TextoRed("SRedLenta", "La transferencia con el servidor %s iba demasiado despacio: no ha terminado en %s segundos."),
                          {host, segundos});
      break;
    case FalloRed::Cortada:
      t = plat::Formatear(TextoRed("SRedCortada", "El servidor %s ha cortado la conexión."), {host});
      break;
    case FalloRed::Seguridad:
      t = plat::Formatear(
          TextoRed("SRedSeguridad", "No se puede establecer una conexión segura con el servidor %s."),
          {host});
      break;
    case FalloRed::Acceso:
      t = plat::Formatear(TextoRed("SRedAcceso", "El servidor %s no acepta el usuario o la contraseña."),
                          {host});
      break;
    case FalloRed::NoEncontrado:
      t = plat::Formatear(TextoRed("SRedNoEncontrado", "El servidor %s no tiene ese archivo o esa carpeta."),
                          {host});
      break;
    case FalloRed::Demasiado:
      t = plat::Formatear(TextoRed("SRedDemasiado", "El servidor %s envía más de %s bytes."),
                          {host, std::to_string(r.maximo)});
      break;
    case FalloRed::Http:
      // 401 gets a sentence about the user name or password; another code, such as 503, is shown
      // as a number.
      t = r.codigo == 401
              ? plat::Formatear(TextoRed("SRedHttpAcceso",
                                         "El servicio web %s no acepta el usuario o la contraseña (error HTTP 401)."),
                                {host})
              : plat::Formatear(TextoRed("SRedHttp", "El servicio web %s ha respondido con el error HTTP %s."),
                                {host, std::to_string(r.codigo)});
      break;
    case FalloRed::ArchivoLocal:
      t = plat::Formatear(TextoRed("SRedArchivoLocal", "No se puede usar el archivo %s de este ordenador."),
                          {plat::Utf8AWin1252(r.detalle)});
      break;
    // These five share one general sentence, so only the server's answer added below tells them
    // apart.
    case FalloRed::Rechazado:
    case FalloRed::Remitente:
    case FalloRed::Destinatario:
    case FalloRed::Mensaje:
    case FalloRed::NoDisponible:
      t = plat::Formatear(TextoRed("SRedRechazado", "El servidor %s ha rechazado la operación."), {host});
      break;
    case FalloRed::Otro:
      t = plat::Formatear(TextoRed("SRedOtro", "Ha fallado la comunicación con el servidor %s."), {host});
      break;
  }
  // The server's own words, which the user may pass on to whoever runs it.
  if (!r.respuesta.empty())
    t += "\n" + TextoRed("SCorreoRespuesta", "Respuesta del servidor:") + " " + plat::Utf8AWin1252(r.respuesta);
  // For Destinatario with the answer "550 Unknown user", this gives the rejection sentence, a line
  // break, then "Respuesta del servidor: 550 Unknown user".
  return t;
}
