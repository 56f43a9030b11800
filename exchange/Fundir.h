#pragma once
// Merging two timetable files into one new timetable: the header check and
// the first hours of the merge wizard, the loader that adds one timetable
// file to the model (names merged by abbreviation, every reference
// renumbered, every time position moved to the file's first hour), and the
// whole merge with the sessions placed again. No Qt: the wizard, the bench
// and the tests call these.
//
// Both files are read and checked whole, with the storage's own checks,
// before the model is touched: a refused merge leaves the open timetable as
// it was.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/Archivo.h"

// Entry [slot][which - 1] of a renumbering table: the id the record had in
// file `which` (1 or 2), -1 when that file has no record for the slot.
using TMapaFundir = std::vector<std::array<int32_t, 2>>;

// What the wizard holds for the merge (TFormAsistenteFundirHorarios).
struct TEstadoFundir {
  int32_t HorasLeidas = 0;
  int32_t HorasHorario1 = 0, HorasHorario2 = 0;
  int32_t ComienzoHorario1 = 0, ComienzoHorario2 = 0;
  int32_t ComienzoCombinado = 0;
  // 64-bit: a first hour typed without limit plus the hours cannot overflow.
  int64_t FinCombinado = 0;
  int32_t HorariosLeidos = 0;
  TMapaFundir MapaNomAsig, MapaGrupos, MapaProfes, MapaAulas, MapaLineas;
  // Per connection number 0..999: column 1 marks the numbers taken in the
  // merged model, column 2 the number each number of file 2 was given.
  TMapaFundir MapaConexiones;
  // The cuts of both files, in order (-1 unused).
  int32_t CortesFundidos[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  // Sessions read so far by the loads; where each file's begin, and the
  // columns of a session offset in that file (1 half hour, 2 a whole hour).
  int32_t SesionesLeidas = 0;
  int32_t PrimeraSesionArchivo[2] = {0, 0};
  int32_t UnidadArchivo[2] = {2, 2};
  // Connection numbers of file 2 that were given another number.
  int32_t ConexionesRenumeradas = 0;
  // Per session read: whether its file had it placed.
  std::vector<uint8_t> ColocadasEnArchivo;

  // Every renumbering entry and merged cut -1, nothing read.
  void VaciarMapas();
};

// Page 2's arithmetic: ComienzoCombinado and FinCombinado from the first
// hours and the hours per day of the files read.
void CalcularHorarioCombinado(TEstadoFundir& e);
// The hours per day of the merged timetable: FinCombinado, 1 to 20.
int32_t HorasFundidas(const TEstadoFundir& e);
// The first hours of both files read (page 2): file 1 from hour 1, file 2
// right after it.
void ComienzosPorDefecto(TEstadoFundir& e);
// The hours of the merged day (1 to 20) that both files take with the first
// hours of page 2: false when they take none in common.
bool HorasSolapadasFundir(const TEstadoFundir& e, int32_t& desde, int32_t& hasta);
// The question asked before merging files whose hours overlap (Windows-1252),
// naming those hours; empty when they do not overlap.
std::string TextoSolapeFundir(const TEstadoFundir& e);
// The question asked before a merge whose day would run past the last hour a
// day can have (Windows-1252); empty when it fits.
std::string TextoFueraDelDiaFundir(const TEstadoFundir& e);

// TFormAsistenteFundirHorarios::LeeCabeceraHorario: 1 when `ruta` (UTF-8)
// holds a timetable file of version "I" or later; HorasLeidas gets its hours
// per day. A refusal is shown ("Imposible abrir archivo." with the path,
// "Archivo incompatible.").
int LeeCabeceraHorario(std::string_view ruta, TEstadoFundir& e);

// One timetable file read and checked for the merge.
struct TArchivoFundir {
  std::string ruta;   // UTF-8
  std::string datos;  // the whole file
  ImagenComprobada imagen;
};
// Reads and checks one file without touching the model: the storage's
// checks, then what the merge needs besides (version "T" or later, a first
// file with sessions, connection numbers 1 to 999 or 29999, at most 100
// lines per connection). No message.
ResultadoArchivo PrepararArchivoFundir(std::string_view ruta, int cual, TArchivoFundir& a);
// Whether both files fit the model's capacities together: names, lines,
// groups, teachers, classrooms, teacher assignments, department rows,
// concert types, sessions, free texts and connection numbers.
ResultadoArchivo CabenArchivosFundir(const TArchivoFundir& a1, const TArchivoFundir& a2);
// Whether both paths name one file (through links and relative parts too);
// false when either is empty or missing.
bool MismoArchivoFundir(std::string_view ruta1, std::string_view ruta2);
// The message of a refused merge (Windows-1252), naming the file, and
// showing it.
std::string TextoFalloFundir(const ResultadoArchivo& r, std::string_view ruta);
void AvisarFalloFundir(const ResultadoArchivo& r, std::string_view ruta);

// TFormAsistenteFundirHorarios::CargaHorarioFundir: adds the prepared file
// `a` as file `cual` (1, then 2) to the model. 1 merged; 0 refused ("Este
// archivo no cabe en la memoria.", shown) before anything of it is taken.
int CargaHorarioFundir(const TArchivoFundir& a, int cual, TEstadoFundir& e);

// What a merge left.
struct TCifrasFundir {
  int32_t lineas = 0, sesiones = 0, colocadas = 0, sinColocar = 0, conexionesRenumeradas = 0;
  // Hours of the second file moved after (or before) the first's, whose
  // clock times they took; hours no settings file gave times to.
  int32_t horasMovidas = 0, horasSinReloj = 0;
  // The lessons (by their first unit) placed in their file that the merge
  // left unplaced: they met another in a group, a teacher or a classroom,
  // or fell past the day's last hour.
  std::vector<int32_t> quitadas;
};

// Page 3: merges `ruta1` and `ruta2` with the first hours of `e` (both files
// must have passed LeeCabeceraHorario). Both are prepared and checked first;
// a refusal is shown and changes nothing (result 0). Then
// `antesDeReiniciar` runs (the main window closes its windows and resets
// its tables), the model is reset, both files are loaded, the names are
// resolved and every placed session is placed again: 1. -1 when the names
// could not be resolved after the reset (no memory; already shown). The
// settings become the first file's, and the merged day's clock times are
// each file's own on its hours (FundirPeriodos). SesionesQuitadasFundir
// (model/Regenerar.h) gets the lessons taken out, as `cifras->quitadas`.
int FundirHorarios(std::string_view ruta1, std::string_view ruta2, TEstadoFundir& e,
                   const std::function<void()>& antesDeReiniciar = {},
                   TCifrasFundir* cifras = nullptr);
