/*
 * Builds the attendance export from the teacher rows, the subject lines and the sessions in
 * memory, writes it to disk, uploads it and then notifies a web service. Rows come from
 * LeerFilasProfes and LeerFilasAsigs, and the global marks select teachers by their position in
 * that first list. PrepararVigilarmento checks the destination and writes the file;
 * EnviarVigilarmento uploads that same file and must therefore run after it. Texts stay in
 * Windows-1252 until TextoXml turns them into XML character data. The upload comes before the
 * notice, so the service is not told about a file that failed to arrive.
 */
#include "exchange/exportarVigilarmento.h"

#include <cstring>

#include "exchange/MensajesRed.h"
#include "model/Globales.h"
#include "model/K.h"
#include "platform/dbase/Tabla.h"
#include "platform/files/Archivos.h"
#include "platform/ini/Registro.h"
#include "platform/net/Red.h"
#include "platform/text/Texto.h"

// Indexed by position in the teacher list, not by abbreviation. Reordering or filtering that list
// without moving the marks would export other teachers.
int32_t MarcasProfExportar[NumMarcasProfExportar];

namespace {

namespace dbf = plat::dbase;

// The rows of a working table in physical order, the named fields of each
// ("" for a missing one), through a table object: it joins the copy the data
// screens edit, so what was typed and not yet saved is seen.
bool LeerCampos(const std::filesystem::path& dir, const char* tabla,
                const std::vector<const char*>& campos, std::vector<std::vector<std::string>>& filas,
                std::string* error) {
  filas.clear();
  try {
    dbf::TTable t;
    t.DatabaseName = dir.string();
    // The lookup yields the name as it is spelled on disk, so a differently cased file still
    // opens.
    t.TableName = plat::BuscarArchivo(dir, tabla).filename().string();
    t.Open();
    std::vector<dbf::TField*> f;
    // A null stays in the list for an absent field. It keeps the later columns in place and
    // becomes an empty string in every row.
    for (const char* c : campos) f.push_back(t.FindField(c));
    for (t.First(); !t.Eof(); t.Next()) {
      std::vector<std::string> fila;
      for (dbf::TField* c : f) fila.push_back(c ? c->AsString() : std::string());
      filas.push_back(std::move(fila));
    }
    t.Close();
    return true;
  } catch (const std::exception& x) {
    if (error) *error = x.what();
    return false;
  }
}

// True for an index that points at an entry of a table of `num` elements; the INDETERMINADO marker
// and values above it are not entries, whatever `num` is.
bool Real(int32_t i, int32_t num) { return i >= 0 && i < INDETERMINADO && i < num; }

// An empty result covers both an index without an entry and an entry with a blank abbreviation,
// which lets callers chain fallbacks by testing for empty.
std::string Abrev(const TEntidad* e, int32_t i, int32_t num) {
  return Real(i, num) ? std::string(plat::TextoCampo(e[i].Abrev)) : std::string();
}

// Only the text is escaped. `nombre` goes in as given, so it must already be a valid element name.
void Elemento(std::string& x, const char* nombre, std::string_view texto) {
  x += '<';
  x += nombre;
  x += '>';
  x += TextoXml(texto);
  x += "</";
  x += nombre;
  x += '>';
}

// Strips spaces and control characters at both ends. The unsigned cast keeps accented bytes, which
// are negative where char is signed, from counting as blanks.
std::string Recortado(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
  return std::string(s.substr(a, b - a));
}

}  // namespace

// Reads into a local vector first, so `filas` is left empty rather than half filled when the table
// fails midway. The order of the field names must match the order of the members of TFilaProfe.
bool LeerFilasProfes(const std::filesystem::path& dir, std::vector<TFilaProfe>& filas, std::string* error) {
  std::vector<std::vector<std::string>> f;
  filas.clear();
  if (!LeerCampos(dir, "Prof.DBF", {"ABREV", "NOMBRE", "DEPART", "EMAIL"}, f, error)) return false;
  for (auto& c : f) filas.push_back({c[0], c[1], c[2], c[3]});
  return true;
}

// Works as LeerFilasProfes does; here the names follow the member order prof, grup, asig.
bool LeerFilasAsigs(const std::filesystem::path& dir, std::vector<TFilaAsig>& filas, std::string* error) {
  std::vector<std::vector<std::string>> f;
  filas.clear();
  if (!LeerCampos(dir, "Asig.DBF", {"PROF", "GRUP", "ASIG"}, f, error)) return false;
  for (auto& c : f) filas.push_back({c[0], c[1], c[2]});
  return true;
}

void MarcarProfesExportar(bool marcados) {
  for (int32_t& m : MarcasProfExportar) m = marcados ? 1 : 0;
}

bool ProfeMarcadoExportar(std::size_t fila) {
  return fila < NumMarcasProfExportar && MarcasProfExportar[fila] != 0;
}

// A row beyond the marks is ignored, so it stays unmarked however often it is toggled.
void CambiarMarcaExportar(std::size_t fila) {
  if (fila < NumMarcasProfExportar) MarcasProfExportar[fila] = MarcasProfExportar[fila] ? 0 : 1;
}

// Works byte by byte on Windows-1252. Bytes from 0xA0 up mean the same in ISO-8859-1 and pass
// unchanged, while the euro sign, byte 0x80, becomes &#8364;. Quotes are not escaped, so the
// result suits element content, not attribute values.
std::string TextoXml(std::string_view s) {
  std::string r;
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '&')
      r += "&amp;";
    else if (c == '<')
      r += "&lt;";
    else if (c == '>')
      r += "&gt;";
    else if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
      r += '?';
    else if (c >= 0x80 && c < 0xA0) {
      // The Windows-1252 extras have no place in ISO-8859-1.
      const char32_t u = plat::Win1252ACodigo(c);
      if (u < 0xA0)
        r += '?';  // an unassigned byte
      else
        r += "&#" + std::to_string(static_cast<uint32_t>(u)) + ";";
    } else
      r += ch;
  }
  return r;
}

// Expects a count that is not negative: 5 gives 2 with remainder 1, hence "2,5".
std::string HorasDecimales(int32_t mitades) {
  std::string r = std::to_string(mitades / 2);
  if (mitades % 2) r += ",5";
  return r;
}

// Writes two independent sections: the marked teachers with their subject lines, then the
// sessions. The marks do not filter the sessions, so a session of an unmarked teacher is written
// too. `contados` counts just the first section.
std::string XmlVigilarmento(const std::vector<TFilaProfe>& profes, const std::vector<TFilaAsig>& asigs,
                            std::string_view curso, int* contados) {
  std::string x = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><vgexport>";
  int n = 0;
  for (std::size_t i = 0; i < profes.size(); ++i) {
    const TFilaProfe& p = profes[i];
    // `i` is the position in the full list; skipped rows still advance it, which keeps it in step
    // with the marks.
    if (!ProfeMarcadoExportar(i) || p.abrev == "*") continue;
    ++n;
    x += "<profe>";
    Elemento(x, "idprof", p.abrev);
    Elemento(x, "nombre", p.nombre);
    Elemento(x, "clave", "58096");
    Elemento(x, "ndias", std::to_string(NumDias));
    Elemento(x, "nhoras", std::to_string(NumHoras));
    Elemento(x, "curso", curso);
    for (const TFilaAsig& a : asigs) {
      // Subject lines are tied to the teacher by an exact match of the abbreviation, and lines
      // without a group are left out.
      if (a.prof != p.abrev || a.grup.empty()) continue;
      x += "<asigprof>";
      Elemento(x, "idgrup", a.grup);
      Elemento(x, "idasig", a.asig);
      // The range test on the result makes an abbreviation with no entry in NomAsig appear as its
      // own descriptive text.
      const int32_t na = BuscarNomAsig(a.asig.c_str(), NINGUNO);
      Elemento(x, "texto",
               na >= 0 && na < NumNomAsig ? std::string(plat::TextoCampo(NomAsig[na].Nombre)) : a.asig);
      x += "</asigprof>";
    }
    x += "</profe>";
  }
  const int32_t mitadesDia = NumHoras * 2;
  // UltimaSesion is itself a valid index, hence the <=. The test of mitadesDia avoids dividing by
  // zero when the day has no hours, and a null Sesiones gives an export without sessions.
  for (int32_t s = 0; Sesiones && s <= UltimaSesion && mitadesDia > 0; ++s) {
    const TSesion& se = Sesiones[s];
    if (se.Linea == NINGUNO || se.Posicion < 0) continue;
    // The assigned teacher wins, then the session's own, then the chosen one; a session that
    // yields none of the three is dropped. An empty group, classroom or subject does not drop it
    // and is written as an empty element.
    std::string prof = Abrev(Profes, se.ProfAsignado, NumProfes);
    if (prof.empty()) prof = Abrev(Profes, se.Prof, NumProfes);
    if (prof.empty()) prof = Abrev(Profes, se.ProfElegido, NumProfes);
    if (prof.empty()) continue;
    // Groups have two sources, not three: there is no chosen group to fall back on.
    std::string grup = Abrev(Grupos, se.GrupoAsignado, NumGrupos);
    if (grup.empty()) grup = Abrev(Grupos, se.Grupo, NumGrupos);
    std::string aula = Abrev(Aulas, se.AulaAsignada, NumAulas);
    if (aula.empty()) aula = Abrev(Aulas, se.Aula, NumAulas);
    if (aula.empty()) aula = Abrev(Aulas, se.AulaElegida, NumAulas);
    const std::string asig = se.Asig >= 0 && se.Asig < NumNomAsig
                                 ? std::string(plat::TextoCampo(NomAsig[se.Asig].Abrev))
                                 : std::string();
    x += "<sesion>";
    Elemento(x, "idprof", prof);
    Elemento(x, "idgrup", grup);
    Elemento(x, "idasig", asig);
    Elemento(x, "idaula", aula);
    // Posicion counts half hours across the whole week from 0, while days and hours are written
    // from 1. With 6 hours a day, mitadesDia is 12 and position 27 gives day 27 / 12 + 1 = 3. The
    // remainder 3 plus 2 half hours is 5, written as hour "2,5".
    Elemento(x, "dia", std::to_string(se.Posicion / mitadesDia + 1));
    Elemento(x, "hora", HorasDecimales(se.Posicion % mitadesDia + 2));
    Elemento(x, "dura", HorasDecimales(se.Duracion));
    x += "</sesion>";
  }
  x += "</vgexport>";
  if (contados) *contados = n;
  return x;
}

// The name is joined to the program folder and also used on the server, so a code with a slash or
// backslash is refused: "12" gives "fiexport12.xml", "a/b" gives an empty string.
std::string ArchivoVigilarmento(std::string_view centro) {
  if (centro.empty() || centro.find_first_of("/\\") != std::string_view::npos || centro == "." ||
      centro == "..")
    return {};
  return "fiexport" + std::string(centro) + ".xml";
}

// Encoding the values keeps an & or a space inside them from breaking the query apart.
std::string PeticionVigilarmento(std::string_view centro, std::string_view curso, bool borrar) {
  return "/vqt19/vgexporta.php?idcentrovg=" + plat::net::CodificarUrl(centro) +
         "&curso=" + plat::net::CodificarUrl(curso) + "&borrar=" + (borrar ? "si" : "no");
}

TDestinoVigilarmento DestinoVigilarmento(const std::filesystem::path& dir) {
  return {plat::ValorRegistroCentro(dir, "IdCentroVG"), plat::ServicioRegistro(dir, "Web"),
          plat::ServicioRegistro(dir, "FtpVigilarmento")};
}

// The checks run before anything is written, so a missing centre code or server leaves an earlier
// export file as it was. Each early return carries `ok` false and a message.
TResultadoVigilarmento PrepararVigilarmento(const std::filesystem::path& dir,
                                            const TDestinoVigilarmento& destino,
                                            const std::vector<TFilaProfe>& profes,
                                            const std::vector<TFilaAsig>& asigs,
                                            std::string_view curso) {
  TResultadoVigilarmento r;
  const std::string nombre = ArchivoVigilarmento(destino.centro);
  if (nombre.empty()) {
    r.mensaje = Traducir("SSinCentroVigilarmento",
                         "No se conoce el código del centro en Vigilarmento (IdCentroVG).");
    return r;
  }
  if (!destino.web.Configurado() || !destino.ftp.Configurado()) {
    r.mensaje = Traducir("SSinServidorVigilarmento",
                         "No están configurados los servidores de Vigilarmento.");
    return r;
  }
  // The count travels in the result because the sending half has no access to the teacher rows.
  const std::string xml = XmlVigilarmento(profes, asigs, curso, &r.profesores);
  std::string error;
  const std::filesystem::path ruta = dir / nombre;
  if (!plat::EscribirArchivo(ruta, xml, &error)) {
    // The path and the system error are UTF-8, but `mensaje` is Windows-1252, so they are
    // converted before being joined.
    r.mensaje = Traducir("SNoEscribeExportacion", "No se ha podido escribir el archivo ") +
                plat::Utf8AWin1252(ruta.string() + ": " + error);
    return r;
  }
  r.ok = true;
  return r;
}

// Expects the file that PrepararVigilarmento wrote for the same folder and centre, and does not
// build it again. `profesores` is used only for the final message. The result has `ok` true only
// when both the upload and the notice succeeded; otherwise `mensaje` tells how far the export got.
TResultadoVigilarmento EnviarVigilarmento(const std::filesystem::path& dir,
                                          const TDestinoVigilarmento& destino, std::string_view curso,
                                          bool borrar, int profesores,
                                          const std::function<void(EtapaVigilarmento)>& etapa) {
  TResultadoVigilarmento r;
  r.profesores = profesores;
  const std::string nombre = ArchivoVigilarmento(destino.centro);
  if (etapa) etapa(EtapaVigilarmento::Subiendo);
  const plat::net::TSubida f = plat::net::SubirFtp(destino.ftp, "html", dir / nombre, nombre);
  if (!f.ok) {
    r.cancelado = f.fallo == plat::net::FalloRed::Cancelado;
    // What the server holds now: nothing of this export, or perhaps part of
    // it under a name the product does not take; never part of it under
    // the export's own name.
    const bool parcial = f.queda == plat::net::EnServidor::Parcial;
    const std::string queda =
        parcial ? plat::Formatear(TextoRed("SVigilarmentoParcial", "El servidor de Vigilarmento puede guardar una copia incompleta, %s, que Vigilarmento no toma; el archivo %s que tenía antes, si lo tenía, sigue como estaba."),
                                  {plat::Utf8AWin1252(f.temporal), nombre})
                : plat::Formatear(TextoRed("SVigilarmentoNada", "Vigilarmento no ha recibido nada; el archivo %s que tenía antes, si lo tenía, sigue como estaba."),
                                  {nombre});
    // A cancelled upload is never announced: the product does not take it.
    if (r.cancelado)
      r.mensaje = parcial ? TextoRed("SVigilarmentoCanceladoParcial", "Se ha cancelado el envío.") + "\n" + queda
                          : TextoRed("SVigilarmentoCancelado", "Se ha cancelado el envío: Vigilarmento no ha recibido nada.");
    else
      r.mensaje = TextoRed("SNoSubeVigilarmento", "No se ha podido enviar el archivo a Vigilarmento.") + "\n" +
                  TextoFalloRed(f, plat::net::HostDe(destino.ftp.url)) + "\n" + queda;
    return r;
  }
  if (etapa) etapa(EtapaVigilarmento::Avisando);
  const plat::net::TRespuestaHttp h =
      plat::net::PostHttp(destino.web, PeticionVigilarmento(destino.centro, curso, borrar));
  // From here on the file is on the server, so these messages must not say that nothing was sent.
  if (!h.ok) {
    r.cancelado = h.fallo == plat::net::FalloRed::Cancelado;
    // A cancel made by the user needs no network explanation, so the detail is left empty.
    const std::string fallo = r.cancelado ? std::string() : "\n" + TextoFalloRed(h, plat::net::HostDe(destino.web.url));
    // A notice that went out may have been acted on: said so, not denied.
    if (h.entregado)
      r.mensaje = TextoRed("SVigilarmentoAvisoSinRespuesta", "El archivo está en el servidor de Vigilarmento y el aviso ha llegado al servicio web, pero no su respuesta: puede que Vigilarmento ya lo haya tomado.") + fallo;
    else
      r.mensaje = r.cancelado
                      ? TextoRed("SVigilarmentoAvisoCancelado", "El archivo está en el servidor de Vigilarmento, pero se ha cancelado el aviso al servicio web: Vigilarmento no lo tomará hasta que se exporte de nuevo.")
                      : TextoRed("SVigilarmentoSinAviso", "El archivo está en el servidor de Vigilarmento, pero el servicio web no ha aceptado el aviso: Vigilarmento no lo tomará hasta que se exporte de nuevo.") + fallo;
    return r;
  }
  r.ok = true;
  // The service's answer is shown as received, apart from the blanks and line breaks trimmed at
  // its ends.
  r.mensaje = "Se han enviado " + std::to_string(r.profesores) + " profesores.\nSe han modificado " +
              Recortado(h.cuerpo);
  return r;
}

// Blocks the caller through both halves, without reporting stages; a failed preparation returns
// before any network traffic.
TResultadoVigilarmento ExportarVigilarmento(const std::filesystem::path& dir,
                                            const TDestinoVigilarmento& destino,
                                            const std::vector<TFilaProfe>& profes,
                                            const std::vector<TFilaAsig>& asigs,
                                            std::string_view curso, bool borrar) {
  const TResultadoVigilarmento r = PrepararVigilarmento(dir, destino, profes, asigs, curso);
  if (!r.ok) return r;
  return EnviarVigilarmento(dir, destino, curso, borrar, r.profesores);
}
