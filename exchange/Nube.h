#pragma once
// The cloud store: up to 20 timetables of a school on the maker's servers,
// each a zip archive of its timetable file and its settings file, moved by
// FTP; the web service keeps the list and hears of every upload, download
// and deletion. The archives are staged in "nube" of the program folder.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/Servicio.h"
#include "storage/Archivo.h"

inline constexpr int32_t MaxArchivosNube = 20;
// Files of the last list read; kept from one dialog to the next.
extern int32_t NumArchivosNube;

struct TArchivoNube {
  std::string nombre;  // without folder and extension
  std::string fecha;   // as the service wrote it
};

// The list answer: 10 characters skipped, then while the next character is
// "0" or later and fewer than 20 entries were read: a 19-character date, 5
// skipped, the stored path up to "<br" (at most 259 characters), 6 skipped.
// An entry cut short by the end of the answer, or without "<br", ends the
// list; nothing past the answer is read.
std::vector<TArchivoNube> AnalizarListaNube(std::string_view respuesta);

// The name a timetable has in the store: accents removed, lower case,
// blanks as "_", without folder and extension (Windows-1252 in and out).
std::string NombreNube(std::string_view texto);

// A request's path and query: `script` of "/vqt19/nube/" with the centre
// code and, when given, the archive name, URL-encoded.
std::string PeticionNube(std::string_view script, std::string_view centro,
                         std::string_view archivo = {});

struct TDestinoNube {
  std::string centro;  // IdCentro
  plat::net::TServicio web, ftp;
};
TDestinoNube DestinoNube(const std::filesystem::path& dirPrograma);
std::filesystem::path CarpetaNube(const std::filesystem::path& dirPrograma);

struct TResultadoNube {
  bool ok = false;
  std::string mensaje;  // Windows-1252
  // A success the user should still hear of (Windows-1252).
  std::string aviso = {};
  // The user cancelled; `mensaje` says what the store holds, when it matters.
  bool cancelado = false;
  // Where the user's own n.dat in <nube> was put aside, so that nothing
  // overwrote it; empty when nothing was.
  std::filesystem::path apartado = {};
  // A download's n.dat and n.cfg came where neither was.
  bool sinAnterior = false;
  // Preparing an upload: <nube>/n.dat is the open timetable's own file, as
  // this program last read or wrote it; writing it is saving the timetable,
  // and keeps no copy.
  bool delAbierto = false;
  // An upload's n.dat and n.cfg are in <nube>; n.dat as it stood then.
  bool colocado = false;
  THuellaArchivo huella = {};
};

// The largest timetable file the program can write (every capacity full,
// the connection matrices as wide as the week); no archive entry of the
// store may be larger.
std::uint64_t TamanoMaximoHorario();

// <nube>/n.zip stands for "the store holds this n.dat and n.cfg": it is the
// archive last uploaded, there only once the upload has ended whole, and
// gone before anything could make it untrue (an open, a deletion, a
// download that showed the store holds something else); an upload under
// way sets it aside and puts it back when it fails, the store holding what
// it held. An n.dat of <nube> that it does not hold as it is (one opened
// from the store, edited and saved there, then another timetable stored
// under its name) is never overwritten: it is kept as "n (copia).dat" (and
// .cfg) first, and `aviso` says where. The open timetable's own file is not
// kept so: storing the timetable writes it as Salvar horario would. Every
// local step that fails says why and leaves <nube> as it was.

// The list request; NumArchivosNube follows a list that was read.
TResultadoNube ListarNube(const TDestinoNube& d, std::vector<TArchivoNube>& lista);
// Writes the open timetable, packs it and uploads it: PrepararSalvarNube
// then SubirANube.
TResultadoNube SalvarEnNube(const std::filesystem::path& dirPrograma, const TDestinoNube& d,
                            const std::string& nombre);
// The half that reads the model: n.dat, n.cfg and the archive n.zip made
// aside (the user's own file and its modified flags untouched); <nube>
// itself does not change. `delAbierto` says whether <nube>/n.dat is the
// open timetable's file as this program last read or wrote it.
TResultadoNube PrepararSalvarNube(const std::filesystem::path& dirPrograma, const std::string& nombre);
// The half that does not: the upload, the announcement and, once the
// archive is whole in the store, n.dat, n.cfg and n.zip into <nube>
// (`colocado`, `huella`). An archive that went up but was not announced is
// a success with an `aviso`: the file is in the store. A failed or
// cancelled upload leaves no part of the archive under its name, an
// earlier copy whole, <nube> without the files prepared and its record of
// what the store holds as it was; `mensaje` says what the store holds. An
// archive that was whole before a cancel could stop it is announced all
// the same. `delAbierto` as PrepararSalvarNube said it.
TResultadoNube SubirANube(const std::filesystem::path& dirPrograma, const TDestinoNube& d,
                          const std::string& nombre, bool delAbierto = false);
// On the window's thread after an upload: when it put its n.dat where the
// open timetable's file is, the program knows that file as written by
// itself, as a save leaves it (nothing else wrote it, nothing to ask on
// leaving).
void AnotarSubida(const std::filesystem::path& dirPrograma, const std::string& nombre,
                  const TResultadoNube& subida);
// Tells the service, fetches n.zip, checks it, puts n.dat and n.cfg into
// <nube> and calls `abrir` on n.dat; the server's copy is deleted only once
// `abrir` read it: BajarDeNube, ColocarBajada, `abrir` (DescartarBajada
// when it refused), QuitarDeNube.
TResultadoNube AbrirDeNube(const std::filesystem::path& dirPrograma, const TDestinoNube& d,
                           const std::string& nombre,
                           const std::function<bool(const std::filesystem::path&)>& abrir);
// The network half: the announcement, the download (no larger than two
// timetable files) and the unpacking (each entry no larger than one), all
// into a folder of its own; nothing the user has in <nube> changes.
TResultadoNube BajarDeNube(const std::filesystem::path& dirPrograma, const TDestinoNube& d,
                           const std::string& nombre);
// The download read and checked where it was unpacked, as the timetable
// reader checks a file, and only then put into <nube>, the user's own n.dat
// put aside first (`apartado`, `aviso`). A download refused leaves <nube>
// as it was.
TResultadoNube ColocarBajada(const std::filesystem::path& dirPrograma, const std::string& nombre);
// A download cancelled, or one the reader refused once placed: what came
// in goes, and the copy put aside comes back under its own name.
void DescartarBajada(const std::filesystem::path& dirPrograma, const std::string& nombre,
                     const TResultadoNube& bajada);
// The store's copy removed once it was read.
TResultadoNube QuitarDeNube(const std::filesystem::path& dirPrograma, const TDestinoNube& d,
                            const std::string& nombre);
// The delete request (the service removes the archive), once <nube> no
// longer says the store holds it.
TResultadoNube BorrarDeNube(const std::filesystem::path& dirPrograma, const TDestinoNube& d,
                            const std::string& nombre);
