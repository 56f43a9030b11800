#pragma once
// The determinism table: a run of the generator on a sample school with a
// given seed, mode, power and placement kind, and the SHA-256 of the
// timetable file it writes. The table, recorded from a known generator,
// must still hold after any change that claims to keep the results.

#include <string>
#include <vector>

struct TCasoDeterminismo {
  std::string escuela;  // medium, hard, large, fullN, cruzadoP-N[-S]
  int semilla = 1;
  std::string modo;     // one of the run modes
  int potencia = 3;
  bool avanzada = false;
  int hilos = 1;
  std::string huella;   // the recorded SHA-256 (empty when only run)
};

// Builds the named sample school in memory (data only): false when the
// name is unknown.
bool ConstruirEscuela(const std::string& nombre);

// Everything a previous run, case or test may have left in the globals the
// generator reads, back to a fresh program's values.
void ReiniciarGlobales();

// The sample's teacher codes have five characters (MUS01) and its subject
// codes three: wherever a cell model shows the subject's code and then the
// teacher's on one line, the teacher's field takes the room the subject's
// does not need, so that both read whole in the same cell width.
void CodigosDeCincoLetras();

// Runs one case from a fresh memory: a place-all run, then, for any other
// mode, the preparation that gives that mode work (sessions removed, lines
// or sessions marked, the edited or displaced sessions chosen) and a run of
// the mode. Writes the timetable to `archivo` and returns its SHA-256; an
// empty string and `error` when the school is unknown, the run did not end
// or a hard clash is left.
std::string HuellaCaso(const TCasoDeterminismo& caso, const std::string& archivo,
                       std::string* error);

// The table's text form, one case a line: school seed mode power
// classic|advanced threads sha256; '#' starts a comment.
std::vector<TCasoDeterminismo> LeerTablaDeterminismo(const std::string& texto, std::string* error);
std::string LineaDeterminismo(const TCasoDeterminismo& caso);

// The eight modes a run without a window can take.
extern const char* const ModosDeterminismo[8];
