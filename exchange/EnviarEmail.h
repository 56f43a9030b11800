#pragma once
// E-mail of timetables: to each marked teacher his timetable (and his
// tutor group's) as PDF, or to one administration address the timetables
// of every teacher and every group; sent in process over SMTP or handed to
// the external sender program through a job file.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/exportarVigilarmento.h"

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
  std::string detalle;  // the refused address, or the group whose PDF was not made
};
// The messages to send and those that will not go, with their reasons.
struct TCorreoPreparado {
  std::vector<TDestinatarioCorreo> destinos;
  std::vector<TOmitidoCorreo> omitidos;
};

// Teachers: marked, with a valid address, whose PDF was made (each PDF is
// deleted before it is rendered, so an old one is never sent), and the
// tutor's group PDF when he tutors one. A teacher whose PDF or whose group's
// PDF was not made gets no message: he is among the omitted, with the reason.
TCorreoPreparado DestinatariosProfes(const std::filesystem::path& ktemp,
                                     const std::vector<TFilaProfe>& profes,
                                     const TRenderPdf& render);
// The administration: one message with Prof.pdf and Grup.pdf, or none when
// the address is not valid or either PDF was not made (that PDF omitted).
TCorreoPreparado DestinatariosAdmin(const std::filesystem::path& ktemp,
                                    const std::string& direccion, const TRenderPdf& render);

// The job file of the external sender (INI, Windows-1252): CONFIG with the
// account, the subject and 20 lines of text; then PROF1.. or
// ADMINISTRACION. Written with mode 0600.
std::string TrabajoCorreo(const TConfigCorreo& c, bool admin,
                          const std::vector<TDestinatarioCorreo>& destinos);
bool EscribirTrabajoCorreo(const std::filesystem::path& ruta, std::string_view contenido,
                           std::string* error = nullptr);
inline constexpr const char* ArchivoTrabajoCorreo = "CorreoGmail.ini";

struct TResultadoCorreo {
  bool ok = true;
  int enviados = 0;
  // The failure in the program's language with the server's own answer
  // beside it (Windows-1252).
  std::string error;
};
// Sends one message per destination over one SMTP connection: the account
// of `c`, subject and text of the teachers' or the administration's tab.
// Stops at the first failure; the messages before it stay sent.
TResultadoCorreo EnviarPorSmtp(const TConfigCorreo& c, bool admin,
                               const std::vector<TDestinatarioCorreo>& destinos,
                               const std::string& archivoCA = {});

// The account shown when the sending ends (Windows-1252): how many went,
// how many were left by a failure, and who was passed over and why.
std::string InformeCorreo(int enviados, int sinEnviar, const std::vector<TOmitidoCorreo>& omitidos);
