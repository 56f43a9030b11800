#pragma once
// The random journey: a seeded list of the commands a user reaches (data
// corrections, switches of the general parameters, structure changes,
// bell times, hand moves, generation runs, Deshacer and Rehacer, comments,
// Salvar and reopening), each run through the real main window, and after
// every step the checks of Estado.h. On a failure the journey is cut to
// the fewest steps that still fail the same way, each candidate replayed
// from the start. Needs a QApplication; shared by morbelan-bench paseo and
// the tests.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace paseo {

enum class TTipo : uint8_t {
  HorasLinea,        // a line's hours and sessions
  ProfLinea,         // a line's teacher
  AulaLinea,         // a line's classrooms
  GrupoLinea,        // a line's group
  SuprimirLinea,     // Ctrl+S
  RecuperarLinea,    // Ctrl+R
  InsertarLinea,     // Ins, the new row typed
  DuplicarLinea,     // Duplicar línea
  RenombrarEntidad,  // a teacher, group or classroom renamed
  QuitarEntidad,     // a teacher, group or classroom deleted
  Interruptor,       // a switch of the general parameters, or advanced generation
  Estructura,        // an hour or a day inserted or deleted
  Timbre,            // a period's clock time
  MoverMano,         // a lesson dragged in the timetable
  Fijar,             // a lesson fixed or unfixed
  Generar,           // Generar › Poner
  Deshacer,
  Rehacer,
  Comentar,          // a data comment typed in the Coment. tab
  MirarComentarios,  // the Coment. tab looked at and left
  Salvar,
  Reabrir,           // Salvar, then the file opened again from the recent files
  Numero
};

const char* NombreTipo(TTipo t);

struct TPaso {
  TTipo tipo;
  uint32_t semilla;  // what the step chooses, from the timetable as it stands
  bool operator==(const TPaso&) const = default;
};

// The journey of `pasos` steps a seed gives.
std::vector<TPaso> Recorrido(uint64_t semilla, int pasos);
// "Tipo:semilla,..." and back; false when the text is no journey.
std::string TextoRecorrido(const std::vector<TPaso>& r);
bool LeerRecorrido(const std::string& texto, std::vector<TPaso>& r);

struct TFallo {
  int paso = -1;          // the step after which a check failed (from 0); -1 none
  std::string clase;      // which check: the same check is sought while cutting
  std::string texto;      // what it found
  bool operator==(const TFallo&) const = default;
};

struct TCuentas {
  int pasos = 0;          // steps run
  int aplicados = 0;      // steps that found something to do
  long comprobaciones = 0;
};

// Runs `recorrido` from the timetable `archivo` opened afresh; the first
// failure, if any. `descripciones` gets what each step did. `traza`, when
// given, gets a line per step as it runs.
TFallo Recorrer(const std::filesystem::path& archivo, const std::vector<TPaso>& recorrido, TCuentas& cuentas,
                std::vector<std::string>* descripciones = nullptr, std::FILE* traza = nullptr);

// The fewest steps of `recorrido` (in order) that still fail as `fallo`
// (delta debugging over the step list, each candidate replayed from the
// start); `fallo` becomes the failure of the cut journey.
std::vector<TPaso> Recortar(const std::filesystem::path& archivo, const std::vector<TPaso>& recorrido,
                            TFallo& fallo, std::FILE* traza = nullptr);

}  // namespace paseo
