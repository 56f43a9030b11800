#pragma once
// The lock a copy of the program holds on its program folder for its whole
// run: two copies on one folder would share its working tables and its
// settings, each overwriting the other's. The lock is the kernel's lock on
// the file "Morbelan.lock" of the folder, so it goes with the process that
// holds it, however that process ends: a lock left by a copy that died is
// taken over without a word. The file names the holder (user, computer,
// process, since when) for the copy that finds the folder taken.

#include <ctime>
#include <filesystem>
#include <string>

namespace plat {

namespace fs = std::filesystem;

// Who holds a program folder, as its lock file names them.
struct TTitularBloqueo {
  std::string usuario;  // user name
  std::string equipo;   // computer (host) name
  long proceso = 0;     // process id
  std::time_t desde = 0;
  // False when the file names no one that can be believed: empty, damaged,
  // or a process of this computer that no longer runs.
  bool conocido = false;
};

class TBloqueoCarpeta {
 public:
  enum class Estado {
    Tomado,      // this copy holds the folder
    Ocupado,     // another copy holds it
    SinBloqueo,  // no lock file can be made, neither in the folder nor
                 // where the user can write, and the folder itself takes
                 // no lock
  };

  // Takes the lock of `carpeta` (which must exist) when no one holds it.
  // A folder that takes no lock file is locked as a folder (the kernel's
  // lock on the folder itself, the same for every copy whatever its
  // environment) and named in the user's own folder of locks
  // (ArchivoBloqueoUsuario).
  explicit TBloqueoCarpeta(const fs::path& carpeta);
  // Gives the lock back: the file is emptied and the kernel's lock freed.
  ~TBloqueoCarpeta();
  TBloqueoCarpeta(const TBloqueoCarpeta&) = delete;
  TBloqueoCarpeta& operator=(const TBloqueoCarpeta&) = delete;

  Estado estado() const { return estado_; }
  // Ocupado: who holds it.
  const TTitularBloqueo& Titular() const { return titular_; }
  // Tomado: the file still named a copy that had ended without giving it back.
  bool TomadoDeOtro() const { return tomadoDeOtro_; }
  // SinBloqueo: why the file could not be opened (UTF-8).
  const std::string& Error() const { return error_; }
  // The lock file taken or looked at.
  const fs::path& Archivo() const { return archivo_; }

 private:
  // Opens archivo_, for writing where it can; false (error_ set) when not at all.
  bool Abrir();
  // Takes the lock of the file opened, or finds who holds it.
  void Tomar();
  // Gives back the lock on the folder itself.
  void Soltar();
  fs::path archivo_;
  int fd_ = -1;
  // A folder that takes no lock file is also locked as a folder.
  int carpetaFd_ = -1;
  bool escribible_ = false;
  Estado estado_ = Estado::SinBloqueo;
  TTitularBloqueo titular_;
  bool tomadoDeOtro_ = false;
  std::string error_;
};

// Where this user's copies lock a program folder that takes no lock file:
// $XDG_RUNTIME_DIR/morbelan, else $XDG_CACHE_HOME/morbelan, else
// ~/.cache/morbelan; the file is named by the folder's device and inode.
// Empty when there is no such place or the folder cannot be looked at.
fs::path DirBloqueosUsuario();
fs::path ArchivoBloqueoUsuario(const fs::path& carpeta);

// This process as a lock file names it (time: now).
TTitularBloqueo TitularActual();
// The lock file's text for `t`, and back; a text that is not one gives a
// holder that is not `conocido`.
std::string TextoTitular(const TTitularBloqueo& t);
TTitularBloqueo LeerTitular(const std::string& texto);
// Whether process `pid` runs on this computer now.
bool ProcesoVivo(long pid);

}  // namespace plat
