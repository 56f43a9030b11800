#pragma once
// Where the program's files live on Linux, and how they are written.
//
// The installed resources are read-only; the writable program folder is
// $MORBELAN_HOME, else $XDG_DATA_HOME/morbelan, else
// ~/.local/share/morbelan, filled from the resources on first start.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace plat {

namespace fs = std::filesystem;

// The read-only resources: $MORBELAN_RESOURCES, else <exe>/../share/morbelan
// when it exists, else the build's own resources folder.
fs::path DirRecursos();

// The writable program folder (not created here).
fs::path DirProgramaPorDefecto();

// What PrepararDirPrograma could not make: the file or folder, relative to
// the program folder (empty: the program folder itself), whether it is a
// folder, and why (UTF-8).
struct TFalloPreparar {
  fs::path ruta;
  bool carpeta = false;
  std::string causa;
};

// Creates the program folder when missing and copies into it every resource
// file it lacks. Returns false with a message when the folder cannot be made
// or a file cannot be copied; what this call made is then taken away again,
// so the folder is left as it was (a folder it made is not left behind
// empty). `copiados` gets what was copied, relative to `dir`: a folder that
// was missing as a whole, else each file; `fallo` what failed.
bool PrepararDirPrograma(const fs::path& dir, std::string* error = nullptr,
                         std::vector<fs::path>* copiados = nullptr, TFalloPreparar* fallo = nullptr);

// The folder the Windows paths "\KTEMP" and "C:\KTEMP" stand for.
fs::path DirKtemp(const fs::path& dirPrograma);

// A path given the Windows way ("DBRefer\asig.dbf", "C:\KTEMP\x.ini") as a
// path under the program folder or absolute; back-slashes become folders.
fs::path RutaNativa(std::string_view ruta, const fs::path& dirPrograma);

// The program's own file names are matched without regard to case
// (PROF.DBF = prof.dbf), component by component below `dir`. When nothing
// matches, the name is returned as given under `dir`, ready to be created.
fs::path BuscarArchivo(const fs::path& dir, std::string_view nombre);
// Every file of `dir` named `nombre` whatever the case (on a case-sensitive
// disk n.CFG and n.cfg may both be there), in name order; none when there
// is none.
std::vector<fs::path> BuscarArchivos(const fs::path& dir, std::string_view nombre);

// Path parts the way the program uses them: folder with its trailing
// separator, name with extension, extension with its dot, name alone.
std::string CarpetaDe(std::string_view ruta);
std::string NombreDe(std::string_view ruta);
std::string ExtensionDe(std::string_view ruta);
std::string NombreSinExtension(std::string_view ruta);
std::string CambiarExtension(std::string_view ruta, std::string_view extension);

// Why a file operation failed, in the program's language (UTF-8): no such
// file or folder, not a folder, no permission, disk full...; never the
// system's own English words.
std::string CausaSistema(int err);
std::string CausaSistema(const std::error_code& ec);

// Whole-file reading; false with a message when it cannot be read.
bool LeerArchivo(const fs::path& ruta, std::string& datos, std::string* error = nullptr);

// Writes to a temporary file beside the target and renames it over the
// target, so a failed write leaves the previous file whole. The temporary is
// hidden and named after the target and the writer's process
// (".<name>.tmp<pid>-<n>"; a name too long for that is cut and given a hash
// of the whole, so any name that fits the folder can be saved), held locked
// while it is written, and noted by its exact name in the record of writes
// (AnotarEscriturasEn) before it is made: a write killed half-way leaves
// only what the next start finds there.
class EscrituraAtomica {
 public:
  explicit EscrituraAtomica(fs::path destino);
  ~EscrituraAtomica();  // discards the temporary file unless committed
  EscrituraAtomica(const EscrituraAtomica&) = delete;
  EscrituraAtomica& operator=(const EscrituraAtomica&) = delete;

  bool Abierta() const { return fd_ >= 0; }
  bool Escribir(const void* datos, std::size_t n);
  bool Escribir(std::string_view datos) { return Escribir(datos.data(), datos.size()); }
  // Flushes, syncs and renames; false (previous file intact) on any failure.
  bool Confirmar();
  // Renamed over its target (by Confirmar or ConfirmarJuntas).
  bool Confirmada() const { return confirmada_; }
  // "<target>: <cause>"; Causa() the cause alone, for a message that names
  // the file itself.
  const std::string& Error() const { return error_; }
  const std::string& Causa() const { return causa_; }
  // The system's error number of the first failure (ENOSPC, EROFS...), 0
  // while none: callers that word the cause themselves.
  int CodigoError() const { return codigo_; }
  // The temporary file could not be made beside the target: the folder
  // takes no new file, whatever the target itself allows.
  bool FalloAlCrear() const { return alCrear_; }

 private:
  friend bool ConfirmarJuntas(const std::vector<EscrituraAtomica*>& escrituras);
  void Fallo(const char* que);
  // The two halves of Confirmar: the bytes on the disk, then the rename.
  bool Sincronizar();
  bool Renombrar();
  void Descartar();
  fs::path destino_;
  fs::path temporal_;
  std::string anotado_;  // the temporary as the record names it; empty: not noted
  int fd_ = -1;
  bool enDisco_ = false;  // the temporary stands
  bool fallido_ = false;
  bool confirmada_ = false;
  int codigo_ = 0;
  bool alCrear_ = false;
  std::string error_;
  std::string causa_;
};

// Confirms writes that belong together (a timetable and its settings), in
// the order given: every one is synced first, and none is renamed when one
// fails; then the record notes them as one before the first rename, so that
// a kill between the renames is finished by the next start
// (RecuperarEscrituras). False when any was not renamed; Confirmada() says
// which were.
bool ConfirmarJuntas(const std::vector<EscrituraAtomica*>& escrituras);

bool EscribirArchivo(const fs::path& ruta, std::string_view datos, std::string* error = nullptr);

// A folder written aside and put in place whole: what `destino` holds is
// linked into a hidden folder beside it (".<name>.tmp<pid>-<n>", noted in
// the record of writes like a temporary file), the caller writes there
// (Ruta()), and Confirmar swaps the two in one step and removes the old
// one. A failure, or the object gone unconfirmed, leaves `destino` as it
// was; a kill leaves the old folder or the new one in place, and the one
// aside for the next start to remove. Every write into it must replace
// files whole (EscrituraAtomica): the files linked are the old folder's.
class CarpetaAtomica {
 public:
  explicit CarpetaAtomica(const fs::path& destino);
  ~CarpetaAtomica();
  CarpetaAtomica(const CarpetaAtomica&) = delete;
  CarpetaAtomica& operator=(const CarpetaAtomica&) = delete;

  bool Abierta() const { return fd_ >= 0; }
  // Where the new folder is written until it is confirmed.
  const fs::path& Ruta() const { return aparte_; }
  // The folder it stands for (a link followed to its target).
  const fs::path& Destino() const { return destino_; }
  bool Confirmar();
  // "<folder>: <cause>" and the cause alone, as EscrituraAtomica's.
  const std::string& Error() const { return error_; }
  const std::string& Causa() const { return causa_; }

 private:
  void Fallo(int err, const fs::path& donde);
  bool Enlazar(const fs::path& de, const fs::path& a, int profundidad);
  void Quitar(const fs::path& carpeta, const std::string& anotada);
  fs::path destino_;
  fs::path aparte_;
  std::string anotado_;
  std::vector<fs::path> hechas_;  // the folders made inside, to be synced
  int fd_ = -1;
  bool enDisco_ = false;
  std::string error_;
  std::string causa_;
};

// The record of writes: where the writes of this copy note each temporary
// file (and folder aside) they make, before making it, and forget it once
// it is renamed or removed. It lies in the program folder, which only one
// copy holds at a time. Empty: nothing is noted (a command-line run). A
// failure to note (a full disk) does not stop the write.
void AnotarEscriturasEn(const fs::path& registro);
// At the start, before this copy notes its own: the writes the record
// names that a copy killed half-way left. Those noted as one
// (ConfirmarJuntas) and not all renamed are finished; every other
// temporary it names goes, by its exact name, when it is still ours (a
// plain file or folder of this user) and no writer may still have it (its
// process has ended and it is not locked). Nothing else is touched. The
// record then keeps only what may still be written.
void RecuperarEscrituras(const fs::path& registro);

// Where a test stops a write to see what a kill leaves there: the steps of
// a write, in order. Null outside tests.
enum class PuntoEscritura {
  TemporalCreado,    // the temporary noted and made, nothing written
  TemporalEscrito,   // its bytes synced, not yet renamed
  JuntasAnotadas,    // writes that belong together noted as one
  Renombrado,        // one temporary renamed over its target
  CarpetaPreparada,  // a folder aside made and linked, nothing written
  CarpetaCambiada,   // a folder aside put in place, the old one aside
};
extern std::atomic<void (*)(PuntoEscritura)> AlPuntoDeEscritura;

// Puts a damaged file aside beside itself, never over another one set aside
// before: "<name>.dañado", else "<name>.dañado2", "<name>.dañado3"...
// The new path, or empty with the cause (UTF-8) in `error`.
fs::path ApartarDanado(const fs::path& archivo, std::string* error = nullptr);
// The same under another mark: "<name><sufijo>", "<name><sufijo>2"...
fs::path ApartarArchivo(const fs::path& archivo, std::string_view sufijo, std::string* error = nullptr);

// Whether a committed write is synced to the disk (file and folder) before
// it counts as done. The program always syncs; test programs that rewrite
// throw-away working copies thousands of times turn it off. The rename that
// replaces the target whole and every failure check stay either way.
extern std::atomic<bool> SincronizarAlConfirmar;

// Tests cannot mount a full or read-only disk, so they make the disk under
// a folder fail as one would, one folder at a time (err 0 ends it). With
// ENOSPC, EDQUOT or EIO new files are still made and their bytes fail, as on
// a full disk; with EACCES no new file can be made but an existing one can be
// written, as in a folder without write permission; with any other error
// (EROFS...) nothing can be written there. No folder can be made under any.
void SimularDiscoFallido(const fs::path& carpeta, int err);

// The steps of a write: a new file, a new folder, opening an existing file,
// writing its bytes.
enum class PasoEscritura { Crear, CrearCarpeta, Abrir, Escribir };
// The simulated error of one step at `ruta`, 0 where the disk works. Writers
// of their own ask it before each step.
int ErrorDiscoSimulado(const fs::path& ruta, PasoEscritura paso);

// The failing disk for the life of a test's scope.
class DiscoFallido {
 public:
  DiscoFallido(const fs::path& carpeta, int err) { SimularDiscoFallido(carpeta, err); }
  ~DiscoFallido() { SimularDiscoFallido({}, 0); }
  DiscoFallido(const DiscoFallido&) = delete;
  DiscoFallido& operator=(const DiscoFallido&) = delete;
};

// Copies a file atomically (the destination is replaced whole or not at all).
bool CopiarArchivoAtomico(const fs::path& origen, const fs::path& destino,
                          std::string* error = nullptr);

// Takes now, in one call, the pages of a range the caller is about to
// write, instead of one trap per page (on a virtual machine each is a trap to
// the host). Only a hint: the contents do not change, and where the system
// cannot the writes fault as before.
void TomarParaEscribir(const void* p, std::size_t bytes);

}  // namespace plat
