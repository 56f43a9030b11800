#pragma once
// Rebuilding the sessions after data changes while keeping the solution:
// every old placement is carried over to the new session that corresponds
// to it; what no longer fits is removed and reported.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/Tipos.h"

// Receives the new session records that were placed before and are lost
// (the removed-sessions window lists their descriptions). Null: the lost
// sessions are only counted.
extern std::function<void(const std::vector<int32_t>&)> SesionesQuitadasRegenerar;

// The lessons the last merge of two timetables left unplaced though their
// file had them placed, by their first unit: the main window says so and
// lists them as above once the merged timetable is shown.
extern std::vector<int32_t> SesionesQuitadasFundir;

// 1 when the sessions were rebuilt; 0 when memory failed or building the
// sessions failed. Either failure leaves the sessions, the grids, the
// per-line data and the undo history as they were before the call. After a
// rebuild the undo history names the sessions that continue the old ones
// (DevolverHistoria: a step naming one that has none is forgotten), and a
// placed lesson under a
// mark set since is taken out or named (MarcasCambiadas.h).
// `quitadasAntes`: records the caller has just unplaced (a structure change
// takes what lay in a deleted hour): they count as placed before, so their
// loss is reported like any other.
int Regenerar(const std::vector<int32_t>& quitadasAntes = {});

// Each lesson of the units `unidades` once, by its first unit (whose text
// names the whole lesson), ascending: with half hours on a lesson of an
// hour is two units, and one of two hours two in any unit; the removed-
// sessions window and the count of the notice speak of lessons.
std::vector<int32_t> LeccionesDe(const std::vector<int32_t>& unidades);

// Why lessons were taken out, for the notice that says so.
enum class TMotivoQuitadas { Datos, Ajustes, DatosYAjustes, Fundir };
// The notice of `cuantas` lessons taken out: why, then how many (the
// message buffer's line breaks, Windows-1252; no break after it).
std::string TextoQuitadas(std::size_t cuantas, TMotivoQuitadas motivo = TMotivoQuitadas::Datos);

// Puts back the undo history `copia`, its sessions renamed through
// `continua` (old record -> the one that continues it, -1 none); a step
// whose session has no continuation is forgotten with the steps it would
// leave unsound (those before it in force, those after it undone). With
// `entera` nothing is put back unless every session continues.
void DevolverHistoria(const THistoriaDeshacer& copia, const std::vector<int32_t>& continua, bool entera = false);

// The line in slot `linea` was deleted: the sessions still naming the slot
// are its lessons, not those of a line given the slot later. Remembered
// until the sessions are built again or the model is reset.
void LineaSuprimida(int32_t linea);
bool LineaSuprimidaPendiente(int32_t linea);
void OlvidarLineasSuprimidas();
// A line taken out of its slot by a command that may put it back there
// (a cut): deleted as above until LineaRepuesta with the mark returned
// (0 when the slot was freed before: then it stays deleted).
int64_t LineaApartada(int32_t linea);
// The line set aside under `marca` is in its slot again, changed or not:
// the sessions naming the slot are its lessons, unless they were rebuilt
// since.
void LineaRepuesta(int32_t linea, int64_t marca);
// Slot `linea` was freed by a line set aside that may still come back.
bool LineaPorReponer(int32_t linea);
// The deleted lines as they stand, taken and put back with sessions that
// were built before them (a timetable given back whole by an undo).
std::vector<int64_t> LineasSuprimidasActuales();
void DevolverLineasSuprimidas(std::vector<int64_t> suprimidas);

// A placed lesson that chooses its classroom standing in one its line no
// longer names (its classrooms changed since it was placed): the rebuild
// chooses it another of its line's, or takes it out.
bool EnAulaAjena(const TSesion& m);

// Match values of new session `t` against old record `o` (0 .. 15; 15 an
// exact match): the standard one, the one of hand-edited rings (matrix row
// and column instead of offset, length and framework) and the one of files
// before format 'E' (one old record per lesson, whatever its length).
int CompararSesiones(const TSesion& t, const TSesion& o);
int CompararSesionesEditadas(const TSesion& t, const TSesion& o);
int CompararSesionesAntiguo(const TSesion& t, const TSesion& o);

// The new ring that continues the old ring starting at `viejas[o0]` (size
// `n`), in pass 1 (exact matches only) or 2: for every position of the new
// ring, `nuevas` gets its record and `origen` the position in the old ring
// of the record it continues (-1 none). Returns the smallest match value,
// 0 when no new ring matches. The new ring may differ in size from the old
// one only for files before format 'E'.
int BuscarSesionesNuevas(const std::vector<TSesion>& viejas, int32_t o0, int n, int pasada,
                         std::vector<int32_t>& nuevas, std::vector<int>& origen);

namespace prueba {
// Makes the next regeneration fail as if its copy could not be allocated.
void FallarMemoriaRegenerar();
}  // namespace prueba
