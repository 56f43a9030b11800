#pragma once
// The timetable file <name>.DAT: a text header and the byte images of the
// model's records, data and solution together. TMainForm::SalvarDatos,
// TMainForm::LeerDatos and TMainForm::LeerDatosVersionH call these; tests and
// benchmarks call them without a window.
//
// Reading checks before it trusts: the whole file is read into memory and
// checked (header values, counts, record sizes, ids, ring links, matrix
// geometry) before the live model is reset, and the connection matrices are
// allocated before it too. A refused file therefore leaves the model, its
// flags and the current file name exactly as they were.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "model/Globales.h"
#include "model/Tipos.h"

// The current timetable file (native path); empty when there is none.
extern std::string ArchivoDatos;
// Header word of the loaded file (at most 31 characters); its ninth
// character, the format version letter, is the model's VersionArchivo.
extern char CabeceraArchivo[32];

inline constexpr char FirmaArchivoDatos[] = "TALVEX-VV.00E";
// Versions "T" and "U" share the current layouts; older ones (back to "2")
// are laid out anew before the same checks (ArchivoAntiguo.cpp).
inline constexpr char VersionMinimaLeida = 'T';
inline constexpr int NumEnterosCabecera = 30;
inline constexpr std::size_t TamNotas = 1200;

enum class FalloArchivo {
  Ninguno,
  NoAbre,          // "SImposibleAbrir"
  Incompatible,    // "SArchivNoComp"
  VersionAntigua,  // a version the current layout does not cover
  NoCabe,          // "SArchivNoCabe": a count above its capacity
  Danado,          // damaged or truncated; `detalle` says where
  Memoria,         // the connection matrices could not be allocated
};

struct ResultadoArchivo {
  FalloArchivo fallo = FalloArchivo::Ninguno;
  std::string detalle;  // Windows-1252, for Danado
  char version = 0;
  explicit operator bool() const { return fallo == FalloArchivo::Ninguno; }
};

// The bytes of the timetable file for the model as it stands: format "V",
// the free texts in use counted afresh, session flags reduced to fixed and
// marked, connection matrices trimmed to their last used column. The model
// is not changed. Without `conSesiones` the user's data only, to compare:
// no sessions, and neither the keys resolved from the names, nor what
// building sessions took from the teacher assignments, nor the slot and
// session the connection cells note of the placed sessions.
std::string ImagenArchivoDatos(bool conSesiones = true);

// Checks an image without touching anything.
ResultadoArchivo ComprobarImagenArchivoDatos(std::string_view datos);

// Loads an image into the model: checks it whole, then resets the model,
// reads every block and rebuilds what the file does not store (grids,
// derived options, department and cell-text tables when the data module
// exists, comments of the companion file beside `ruta` when given). A
// refused image changes nothing. No message; no flag but the model's.
ResultadoArchivo CargarImagenArchivoDatos(std::string_view datos,
                                          const std::filesystem::path& ruta = {});
// The same from a file.
ResultadoArchivo CargarArchivoDatos(const std::filesystem::path& ruta);
// Writes ImagenArchivoDatos() to a temporary file renamed over `ruta`: on
// failure the previous file is whole and the answer false.
bool EscribirArchivoDatos(const std::filesystem::path& ruta, std::string* error = nullptr);

// What the open windows hold and the model does not yet (a memo being
// typed) is handed to the model before the timetable is written or printed;
// empty: nothing.
extern std::function<void()> VolcarEdicionesPendientes;

// The question before writing anonimo.dat ("Es recomendable guardar..."):
// true when `destino` is another name or the user answered Sí.
bool PreguntarSalvarAnonimo(const std::string& destino);
// TMainForm::SalvarDatos: writes the current timetable to `ruta` (empty:
// ArchivoDatos). Asks before writing anonimo.dat; reports failures, naming
// the folder when it takes no new file (the write goes to a temporary file
// beside the target). When the file written is the current file, its
// settings file is written beside it and both are put in place together
// (a kill between the two renames is finished at the next start); only on
// success: clears the modified flags and puts ArchivoDatos into the recent
// files. A copy elsewhere (autosave, a saved state, the
// copy at the end of a run) leaves all of that alone, so the question on
// leaving still protects the user's own file. 1 written, 0 not.
// `preguntar` false (the autosave) writes anonimo.dat without the question.
// With `fallo`, a failure is not shown: its message (Windows-1252) is put
// there for the caller to tell or not.
int SalvarArchivoDatos(std::string_view ruta = {}, bool preguntar = true,
                       std::string* fallo = nullptr);
// Salvar como: the same for `nuevo` as the current file's new name, which
// becomes ArchivoDatos only once the timetable is written there (until
// then the window and its caption still show the old one).
int SalvarArchivoDatosComo(std::string_view nuevo);

// While a timetable is being reset (a new timetable until its general
// parameters are accepted, an open or a merge replacing the model) the
// model is neither the old timetable nor the new one: the autosave waits.
extern int ReiniciosEnCurso;
struct TReiniciando {
  TReiniciando() { ++ReiniciosEnCurso; }
  ~TReiniciando() { --ReiniciosEnCurso; }
  TReiniciando(const TReiniciando&) = delete;
  TReiniciando& operator=(const TReiniciando&) = delete;
};
// The current file as it stands on disk: set when it is read or written
// (save, save as, the save of a question); empty for a new timetable until
// its first save. With nothing modified since, closing has nothing to ask.
extern std::string ArchivoSalvado;
// The data of ArchivoSalvado when it was read or written, in the program's
// own layout without the sessions (ImagenArchivoDatos(false) then): data
// that still give the same image hold no change, whatever the flags say.
extern std::string ImagenSalvada;
// The settings of the current timetable as they stand on disk beside it
// (ConfiguracionDelUsuario of what the settings file holds), taken with
// ImagenSalvada, when a new timetable begins and whenever the settings
// file of the current timetable is written; empty: nothing known.
extern std::string ConfigSalvada;
// Takes ConfigSalvada from the settings in memory.
void TomarConfiguracionSalvada();
// The settings in memory differ, for the user, from ConfigSalvada: the
// period times, the layout models, the printed words ... would be lost.
bool ConfiguracionModificada();
// Writes the settings file of the current timetable on its own (after the
// cell layout dialog, the language editor): ConfigSalvada follows it.
// A failure is shown; false then.
bool SalvarConfiguracionDelHorario();
// Who a file on disk is: its device, inode, size and modification time.
// Another program, or another copy of this one, that writes the file in
// place or replaces it changes at least one of them.
struct THuellaArchivo {
  std::string ruta;  // empty: nothing known
  uint64_t dispositivo = 0, inodo = 0, tamano = 0;
  int64_t segundos = 0, nanosegundos = 0;
  bool operator==(const THuellaArchivo&) const = default;
};
// The file `ruta` as it stands on disk now; ruta empty when there is none.
THuellaArchivo HuellaEnDisco(const std::string& ruta);
// The current file as this program last read or wrote it.
extern THuellaArchivo HuellaSalvada;
// True when `ruta` is the file last read or written here and something
// else has written it since: a save over it would lose that. A file gone
// from the disk loses nothing.
bool CambiadoEnDisco(const std::string& ruta);
// `ruta` is the open timetable's file (the same file on disk) as this
// program last read or wrote it, nothing else having written it since.
bool EsArchivoAbiertoSinOtroEscritor(const std::string& ruta);
// The open timetable's file was just written whole, from memory, by the
// program another way than a save (the cloud store's upload), and stood
// as `huella` then: the program knows it as a save leaves it (written by
// itself, the data, timetable and settings on disk, nothing modified).
void AnotarHorarioEscrito(const THuellaArchivo& huella);
// Takes ImagenSalvada and ConfigSalvada again while ArchivoSalvado is the
// current file: what opening derives from the file it read (the keys
// resolved from the names, the connection matrices, the day names of the
// language) is no change of the user's.
void TomarImagenSalvada();
// TMainForm::LeerDatos: loads `ruta` (empty: ArchivoDatos) of any version it
// reads, with the settings file beside it. On success `ruta` becomes
// ArchivoDatos, enters the recent files, and the final state is set (loaded,
// nothing modified, sessions to bring in step, names to resolve). A refused
// file is reported and changes nothing. `antesDeReiniciar` runs once the
// file has passed every check, just before the model is reset (the open
// commands close the windows and reset the working tables there). 1 loaded,
// 0 not.
int LeerArchivoDatos(std::string_view ruta = {},
                     const std::function<void()>& antesDeReiniciar = {});
// TMainForm::LeerDatosVersionH: the same for a file of version "H" or later.
int LeerArchivoDatosVersionH(std::string_view ruta = {},
                             const std::function<void()>& antesDeReiniciar = {});

// A checked image as the merging loader reads it: the header and where every
// block begins, after the same checks a load makes (nothing is changed).
struct ImagenComprobada {
  char palabra[32] = {};
  char version = 0;
  int32_t enteros[NumEnterosCabecera] = {};
  std::size_t nomAsig = 0, grupos = 0, profes = 0, aulas = 0, lineas = 0, asigProf = 0,
              depart = 0, conciertos = 0, conexiones = 0, matrices = 0, notasDatos = 0,
              sesiones = 0, notasSolucion = 0, textos = 0;
};
ResultadoArchivo ComprobarImagenArchivoDatos(std::string_view datos, ImagenComprobada& imagen);
// A record read from a file cut to its text fields, as a load cuts them.
void TerminarTextosRegistro(TNomAsig& r);
void TerminarTextosRegistro(TEntidad& r, bool grupo);
void TerminarTextosRegistro(TLineaAsig& r);
void TerminarTextosRegistro(TAsigProf& r);
void TerminarTextosRegistro(TLineaDepart& r);
void TerminarTextosRegistro(TConcierto& r);
void TerminarTextosRegistro(TTextoLibre& r);
// Whether a permitted-hours mark read from a file is one the grids know.
bool MarcaPermitidaValida(char m, bool aula);
// The department and free-text library tables of the data module (when it
// exists) completed from the model, as a load completes them.
void CompletarTablasDepartYTextos();

// The message of a refused read (Windows-1252), and showing it.
std::string TextoFalloArchivo(const ResultadoArchivo& r, std::string_view ruta);
void AvisarFalloArchivo(const ResultadoArchivo& r, std::string_view ruta);

// Reads the legacy companion comment file into Comentarios (records from 0);
// the number of comments taken.
int LeerComentariosCompanero(const std::filesystem::path& rutaKom);
// The companion comment file of a timetable file: same folder and name,
// extension ".KOM" (an existing file found whatever its case).
std::filesystem::path RutaComentariosCompanero(std::string_view archivoDatos);
