#pragma once
// A mark set under a lesson already placed (an "x" typed on a teacher's hour
// where one of his lessons stands) changes no session, so no rebuild notices
// it. The marks the placed lessons were last judged against are kept, with
// what an "x" meant then (the generation settings decide whether it forbids
// or is only weighed); when the timetable is next brought up to date with
// the data, or the settings change, a lesson a mark forbids now and did not
// then is taken out and listed, and one it only weighs (the generation in
// use weighs "x") is named to the user and stays.

#include <cstdint>
#include <memory>
#include <vector>

// The lessons a mark set since the last look stands under.
struct TMarcasNuevas {
  // Placed sessions taken out with their rings (their records).
  std::vector<int32_t> quitadas;
  // Placed sessions left where they are: the mark is weighed, or the
  // lesson is fixed (one record per lesson).
  std::vector<int32_t> ponderadas;
  // Why lessons were taken out: a mark set since, or the settings making
  // an "x" under them forbid.
  bool porMarcas = false, porAjustes = false;
  bool Vacias() const { return quitadas.empty() && ponderadas.empty(); }
};

// The marks of every group, teacher, classroom and subject line as they
// stand now become the ones the placed lessons were judged against.
void AnotarMarcas();
// No marks are held (the model is reset): the next look only takes them.
void OlvidarMarcas();
// Takes the marks again when some are held (every lesson unplaced: nothing
// can stand under a mark set before).
void RenovarMarcas();

// Whether mark `c` forbids a lesson in the generation settings in use: "z"
// always, "x" unless the advanced generation weighs it or prohibitions are
// off.
bool MarcaProhibeEnAjustes(char c);

// Compares the marks under every placed lesson with those held: a lesson
// under a mark that now forbids it, where the held one did not under the
// settings of then, is taken out with its ring (a fixed one stays); one under
// a mark that only breaks a condition now is left. Then the marks are taken
// again. Nothing is done when no marks were held or the week's shape changed
// since.
TMarcasNuevas AplicarMarcasNuevas();

// What the user is told of them: the lessons taken out, with the message of
// a rebuild and the removed-sessions window (SesionesQuitadasRegenerar),
// unless `quitadasDichas` (a rebuild lists them with its own); the lessons
// left, by a message naming them and the report that lists them.
void AvisarMarcasNuevas(const TMarcasNuevas& m, bool quitadasDichas = false);

// AplicarMarcasNuevas and its notice; true when some lesson was concerned.
bool MarcasAlHorario();

// The held marks as they stand, copied out and put back with a whole
// timetable taken and given back (the undo of a generation).
struct TFotoMarcas;
std::shared_ptr<const TFotoMarcas> CopiarMarcas();
void DevolverMarcas(const std::shared_ptr<const TFotoMarcas>& f);

// The held marks, moved out and back around a step that must not take
// them again (a rebuild resets the solution before it carries it over).
class TMarcasRetenidas {
 public:
  TMarcasRetenidas();
  ~TMarcasRetenidas();
  TMarcasRetenidas(const TMarcasRetenidas&) = delete;
  TMarcasRetenidas& operator=(const TMarcasRetenidas&) = delete;
  // Puts them back now (before the ring check that compares with them).
  void Devolver();

 private:
  TFotoMarcas* foto_;
};
