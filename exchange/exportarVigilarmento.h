#pragma once
// The teacher export to the attendance product: the chosen teachers with
// the subjects and groups they teach and every placed session, as one line
// of ISO-8859-1 XML in "fiexport<centre>.xml" of the program folder, sent to
// the product's FTP server and announced to the web service.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/Servicio.h"

// A row of the working teacher table, texts Windows-1252.
struct TFilaProfe {
  std::string abrev, nombre, depart, email;
};
// A row of the working subject-line table.
struct TFilaAsig {
  std::string prof, grup, asig;
};

// The live rows of "Prof.DBF" and "Asig.DBF" of the program folder, in
// their physical order. False with a message when a table cannot be read.
bool LeerFilasProfes(const std::filesystem::path& dirPrograma, std::vector<TFilaProfe>& filas,
                     std::string* error = nullptr);
bool LeerFilasAsigs(const std::filesystem::path& dirPrograma, std::vector<TFilaAsig>& filas,
                    std::string* error = nullptr);

// Marks of the teacher rows by record number (row 0 uses mark 0); rows
// beyond the table's 1,000 marks count as unmarked.
inline constexpr std::size_t NumMarcasProfExportar = 1000;
extern int32_t MarcasProfExportar[NumMarcasProfExportar];
void MarcarProfesExportar(bool marcados);
bool ProfeMarcadoExportar(std::size_t fila);
void CambiarMarcaExportar(std::size_t fila);

// Character data: &, < and > as entity references; characters outside
// ISO-8859-1 (the Windows-1252 extras) as character references; control
// characters XML does not allow as "?".
std::string TextoXml(std::string_view win1252);
// Half hours as hours with a decimal comma: 3 -> "1,5", 2 -> "1".
std::string HorasDecimales(int32_t mitades);

// The whole file: the declaration, the marked teachers of `profes` (never
// "*") with their subject lines of `asigs`, every placed session of the
// model with a teacher. `contados` gets the number of teachers written.
std::string XmlVigilarmento(const std::vector<TFilaProfe>& profes, const std::vector<TFilaAsig>& asigs,
                            std::string_view curso, int* contados = nullptr);

// "fiexport<centre>.xml"; empty when the centre code is empty or would
// make a path.
std::string ArchivoVigilarmento(std::string_view centro);
// The announcing request's path and query, values URL-encoded.
std::string PeticionVigilarmento(std::string_view centro, std::string_view curso, bool borrar);

// Where the export goes: the two services and the centre code.
struct TDestinoVigilarmento {
  std::string centro;
  plat::net::TServicio web, ftp;
};
// From the read-only registry file of the program folder.
TDestinoVigilarmento DestinoVigilarmento(const std::filesystem::path& dirPrograma);

struct TResultadoVigilarmento {
  bool ok = false;
  int profesores = 0;
  std::string mensaje;  // Windows-1252, for the message box
  // The user cancelled a transfer; `mensaje` says how far it went.
  bool cancelado = false;
};
// BExportarClick's work: writes the file, uploads it to the folder "html"
// of the FTP server, announces it and reads the answer. Every failure is
// reported in `mensaje` (a failed upload sends no announcement).
TResultadoVigilarmento ExportarVigilarmento(const std::filesystem::path& dirPrograma,
                                            const TDestinoVigilarmento& destino,
                                            const std::vector<TFilaProfe>& profes,
                                            const std::vector<TFilaAsig>& asigs,
                                            std::string_view curso, bool borrar);

// The same work in two halves, so that the window can keep answering: the
// first reads the model and writes the file (the window's thread); the second
// only talks to the servers and may run on another thread. `ok` of the first
// means "go on"; its `profesores` goes to the second.
TResultadoVigilarmento PrepararVigilarmento(const std::filesystem::path& dirPrograma,
                                            const TDestinoVigilarmento& destino,
                                            const std::vector<TFilaProfe>& profes,
                                            const std::vector<TFilaAsig>& asigs,
                                            std::string_view curso);
enum class EtapaVigilarmento { Subiendo, Avisando };
// `etapa` hears each step as it starts (on the calling thread). A cancel
// raised through the services' flag ends the step under way. The file
// takes its name on the server only once whole: a failed or cancelled
// upload leaves the earlier file as it was, and `mensaje` says what the
// server holds.
TResultadoVigilarmento EnviarVigilarmento(const std::filesystem::path& dirPrograma,
                                          const TDestinoVigilarmento& destino, std::string_view curso,
                                          bool borrar, int profesores,
                                          const std::function<void(EtapaVigilarmento)>& etapa = {});
