#pragma once
// E-mail of timetables: to each marked teacher his timetable (and his
// tutor group's) as PDF, or to one administration address the timetables
// of every teacher and every group; sent in process over SMTP or handed to
// the external sender program through a job file.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/exportarVigilarmento.h"
#include "platform/net/Red.h"

// The marks of the teacher rows (row n uses flag n); rows beyond the 1,000
// flags count as unmarked.
inline constexpr std::size_t NumMarcasCorreo = 1000;
extern int32_t MarcasCorreo[NumMarcasCorreo];
void MarcarCorreo(bool marcados);
bool MarcadoCorreo(std::size_t fila);

bool EsEmailValido(std::string_view texto);
// The port text read as C's atoi does: blanks, a sign, digits.
int LeerPuertoSmtp(std::string_view texto);

// The settings of ConfigCorreo (DatosCorreo) by name, Windows-1252.
enum CampoCorreo : int {
  CorreoAsuntoProfes = 0,
  CorreoAsuntoAdmin,
  CorreoDireccionAdmin,
  CorreoRemitente,
  CorreoSMTP,
  CorreoUsuario,
};
inline constexpr std::size_t MaxTextoCorreo = 1589;
struct TConfigCorreo {
  std::string textoProfes, textoAdmin;
  std::string campos[6];
  std::string clave, puerto;
  bool gmail = false, autSegura = false;
};
// From DatosCorreo (the password as the program holds it for this run).
TConfigCorreo LeerConfigCorreo();
// Into DatosCorreo, each text cut to its field.
void GuardarConfigCorreo(const TConfigCorreo& c);

// What a teacher's or the administration's message carries.
struct TDestinatarioCorreo {
  std::string email;                 // Windows-1252
  std::filesystem::path archi1, archi2;  // empty: none
  std::string abrev = {};            // the teacher's; empty for the administration
  int fila = -1;                     // the teacher's row (its mark); -1 for the administration
  std::string huella = {};           // what it carries (HuellaCorreoProfe, HuellaCorreoAdmin)
};

// Renders timetables of kind 1 or 2 for the list (framed by commas, empty
// for all) into a PDF; the program passes ExportarHorarioPdf.
using TRenderPdf = std::function<bool(int tipo, const std::string& lista, const std::filesystem::path& pdf)>;

// The PDF of an abbreviation in the exchange folder: separators and names
// that would leave the folder are replaced, so the file stays inside it.
std::filesystem::path PdfEnKtemp(const std::filesystem::path& ktemp, std::string_view abrev);

// Why a marked teacher, or the administration, gets no message.
enum class MotivoOmitido { SinDireccion, DireccionNoValida, SinPdf, SinPdfGrupo };
struct TOmitidoCorreo {
  std::string abrev;    // the teacher's, or the PDF's name for the administration
  MotivoOmitido motivo;
  // The refused address, or the group whose PDF was not made; and why the
  // PDF was not made, when known.
  std::string detalle;
};
// The messages to send and those that will not go, with their reasons.
struct TCorreoPreparado {
  std::vector<TDestinatarioCorreo> destinos;
  std::vector<TOmitidoCorreo> omitidos;
  // Every PDF made for this send, those of omitted teachers too: they hold
  // timetables of people, so they are readable by the user alone and go
  // when the send ends (BorrarPdfsCorreo); after them the folders made to
  // keep PDFs of the same name apart.
  std::vector<std::filesystem::path> pdfs;
  // The preparation was stopped before its end.
  bool cancelado = false;
};

// Heard before each teacher's PDFs are made: his row, how many were made
// and of how many; false stops the preparation there.
using TAvancePdf = std::function<bool(std::size_t fila, std::size_t hechos, std::size_t total)>;

// Teachers: marked, with a valid address, whose PDF was made (each PDF is
// deleted before it is rendered, so an old one is never sent), and the
// tutor's group PDF when he tutors one. Each PDF is a file of its own, even
// when two names give the same file name. A teacher whose PDF or whose
// group's PDF was not made gets no message: he is among the omitted, with
// the reason and, when the file system tells, its cause.
TCorreoPreparado DestinatariosProfes(const std::filesystem::path& ktemp,
                                     const std::vector<TFilaProfe>& profes,
                                     const TRenderPdf& render, const TAvancePdf& avance = {});
// The administration's two attachments: every teacher's timetable, every
// group's.
inline constexpr const char* PdfsAdmin[2] = {"Prof.pdf", "Grup.pdf"};

// The administration: one message with Prof.pdf and Grup.pdf, or none when
// the address is not valid or either PDF was not made (that PDF omitted).
// `avance` hears of each of the two before it is made (fila and hechos 0
// for Prof.pdf, 1 for Grup.pdf, total 2); a "no" stops the preparation.
TCorreoPreparado DestinatariosAdmin(const std::filesystem::path& ktemp,
                                    const std::string& direccion, const TRenderPdf& render,
                                    const TAvancePdf& avance = {});
// Removes the PDFs made for a send.
void BorrarPdfsCorreo(const TCorreoPreparado& p);

// The job file of the external sender (INI, Windows-1252): CONFIG with the
// account, the subject and 20 lines of text; then PROF1.. or
// ADMINISTRACION. Written with mode 0600.
std::string TrabajoCorreo(const TConfigCorreo& c, bool admin,
                          const std::vector<TDestinatarioCorreo>& destinos);
bool EscribirTrabajoCorreo(const std::filesystem::path& ruta, std::string_view contenido,
                           std::string* error = nullptr);
inline constexpr const char* ArchivoTrabajoCorreo = "CorreoGmail.ini";

// What became of each message. SinConfirmar: the server held the whole
// message when the sending stopped, and never said whether it took it.
enum class EstadoCorreo { SinEnviar, Enviado, Rechazado, SinConfirmar };
struct TResultadoCorreo {
  bool ok = true;  // every message went
  bool cancelado = false;
  int enviados = 0;
  // One per destination; the refusal of each refused one.
  std::vector<EstadoCorreo> estados;
  std::vector<plat::net::TResultado> rechazos;
  // What stopped the sending before its end, in the program's language with
  // the server's own answer beside it (Windows-1252); empty when nothing
  // did (a cancel is no failure).
  std::string error;
};
// Sends one message per destination over one SMTP connection: the account
// of `c`, subject and text of the teachers' or the administration's tab.
// A message the server refuses (its address, its contents) is passed over
// and the sending goes on; a failure of the server or of the account stops
// it, and the messages after it stay unsent. `cancelar`, raised from
// another thread, stops it within about a second, between messages or
// within one. `aviso` hears the index of each destination as its message
// starts, on the sending thread. `anotar` hears, on the sending thread,
// each destination before its message starts (`empieza`: from there it may
// go) and as it ends (what became of it), so that it can be recorded
// before the next one starts.
using TAnotarCorreo = std::function<void(std::size_t i, bool empieza, EstadoCorreo estado)>;
TResultadoCorreo EnviarPorSmtp(const TConfigCorreo& c, bool admin,
                               const std::vector<TDestinatarioCorreo>& destinos,
                               const std::string& archivoCA = {},
                               const std::atomic<bool>* cancelar = nullptr,
                               const std::function<void(std::size_t)>& aviso = {},
                               const TAnotarCorreo& anotar = {});

// The account shown when the sending ends (Windows-1252): who was sent,
// who was refused and why, who was left unsent by a stop or a cancel, and
// who was passed over and why.
std::string InformeCorreo(const std::vector<TDestinatarioCorreo>& destinos, const TResultadoCorreo& r,
                          const std::vector<TOmitidoCorreo>& omitidos);

// A message is known by what it carries: whom it is for (a teacher, or the
// administration), the mailbox (letters of either case alike) and all that
// its PDFs show: the teacher's lessons and those of the group he tutors, or
// every lesson, with the names printed of their subjects, groups, teachers
// and classrooms, and the week they are printed on (days, the clock times
// and captions of the periods, the centre's name, the printed words). The
// same timetable opened again, or a copy of its file, gives the same
// digest; a teacher whose timetable, its times or its names, or whose
// address changed since gives another: he has not had this one.
// 16 hex digits, "/", and the 16 of the digest older lists kept, of the
// lessons alone, by which their lines are still known.
std::string HuellaCorreoProfe(std::string_view abrev, std::string_view email);
std::string HuellaCorreoAdmin(std::string_view email);
// The digest of each row's message.
std::vector<std::string> HuellasProfes(const std::vector<TFilaProfe>& profes);

// A message sent, or held whole by a server that never answered.
struct TEnvioCorreo {
  EstadoCorreo estado = EstadoCorreo::Enviado;  // Enviado or SinConfirmar
  std::string huella;  // 16 hex digits
  std::string abrev;   // the teacher's; empty for the administration
  std::string email;   // Windows-1252, as sent
  // 2: `huella` is of all the message shows; 1: of its lessons alone (a
  // line of a list written by an older version).
  int version = 2;
};
// The file of the program folder that keeps them, written whole at each
// change: a first line, then a line per message, its fields between tabs:
// "P" (a teacher) or "A" (the administration), "E" (sent) or "Q" (may have
// gone), the digest, the abbreviation, the address, and which digest ("2"
// or "1"); the newest last (the oldest go beyond MaxEnviosCorreo); then
// "FIN", how many, and the digest of all before it. A list of version 1
// (its lines without the last field, all of lessons alone) is read too.
inline constexpr const char* ArchivoEnviosCorreo = "correos-enviados.txt";
inline constexpr std::size_t MaxEnviosCorreo = 5000;
std::string TextoEnviosCorreo(const std::vector<TEnvioCorreo>& envios);
// False, with why (Windows-1252: the first line that is not one, or that it
// is cut short or changed), for a text that is not such a file; nothing of
// it is taken then.
bool LeerTextoEnviosCorreo(std::string_view texto, std::vector<TEnvioCorreo>& envios, std::string* motivo);

// What was sent from timetables, or may have gone, as the program folder
// keeps it: closing the timetable or the program does not forget it.
class TEnviosCorreo {
 public:
  // The file of `dirPrograma` and what this run could not write there. A
  // file that cannot be read, or is damaged, counts for nothing and is never
  // written over: a damaged one is set aside (ApartarDanado); `aviso` says so
  // (Windows-1252). Sending goes on either way.
  static TEnviosCorreo Leer(const std::filesystem::path& dirPrograma, std::string* aviso);
  // SinEnviar, or what the last message with this digest did (a message
  // sent stays sent).
  EstadoCorreo Estado(std::string_view huella) const;
  // What became of each message of a send, written to the file. False, with
  // why (Windows-1252), when it could not be: it is then kept while this
  // program runs.
  bool Anotar(const std::vector<TDestinatarioCorreo>& destinos, const TResultadoCorreo& r,
              std::string* error = nullptr);
  // One message as it goes, so that an end of the program in the middle of
  // a send (a crash, a shutdown) forgets nothing: before it starts it may
  // go (written before it starts, unless it went before); as it ends, sent,
  // still maybe, or, not gone, back to what it was before. False, with why,
  // when the file could not be written (kept while this program runs, as
  // Anotar keeps it).
  bool Empezar(const TDestinatarioCorreo& d, std::string* error = nullptr);
  bool Terminar(const TDestinatarioCorreo& d, EstadoCorreo estado, std::string* error = nullptr);
  const std::vector<TEnvioCorreo>& Envios() const { return envios_; }

 private:
  std::filesystem::path dir_;
  std::vector<TEnvioCorreo> envios_;
  // A file that is there but counts for nothing stays as it is.
  bool escribible_ = true;
  // What the record was before the message under way was added to it.
  std::vector<TEnvioCorreo> antes_;
  bool anadido_ = false;
  bool Guardar(std::string* error);
};

// The marks of a new showing: every teacher but those whose message went,
// or may have gone, from this timetable (`huellas`: HuellasProfes).
void MarcarCorreoNoEnviados(const std::vector<std::string>& huellas, const TEnviosCorreo& e);
// What the form says of those (Windows-1252); empty when there are none.
std::string AvisoYaEnviados(const std::vector<TFilaProfe>& profes, const std::vector<std::string>& huellas,
                            const TEnviosCorreo& e);
// The marked rows with a valid address whose message went, or may have
// gone: Enviar asks before a second copy to them.
std::vector<std::size_t> FilasYaEnviadas(const std::vector<TFilaProfe>& profes,
                                         const std::vector<std::string>& huellas, const TEnviosCorreo& e);
// That question (Windows-1252): Sí sends them another copy, No the others
// only, Cancelar nothing.
std::string PreguntaOtraCopia(const std::vector<TFilaProfe>& profes, const std::vector<std::string>& huellas,
                              const TEnviosCorreo& e, const std::vector<std::size_t>& filas);
// The same for the administration's address, whose message went or may
// have gone.
std::string PreguntaOtraCopiaAdmin(std::string_view email, EstadoCorreo estado);

// Teachers with a valid address that another has too (letters of either
// case alike), at least one of them marked: both timetables would reach one
// mailbox. A teacher counts when marked, or when `enviados` says his
// message went or may have gone from this timetable (his mailbox has his
// timetable already). Each address as the first of them has it, with their
// abbreviations in table order.
struct TDireccionCompartida {
  std::string email;
  std::vector<std::string> abrevs;
  std::vector<bool> enviados;  // per abbreviation: counted for a message already sent
};
std::vector<TDireccionCompartida> DireccionesCompartidas(const std::vector<TFilaProfe>& profes,
                                                         const std::vector<bool>& enviados = {});
// The question asked before sending to them (Windows-1252).
std::string PreguntaDireccionesCompartidas(const std::vector<TDireccionCompartida>& d);

// The characters of a UTF-8 text that Windows-1252 cannot keep (each once,
// in order), which the settings and the message would turn into "?".
std::string SinWin1252(std::string_view utf8);
