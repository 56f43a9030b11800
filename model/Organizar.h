#pragma once
// Placement order and session creation: the subject lines are scored by how
// hard they are to place and sorted, then turned into session rings in that
// order (the generator places from the last session down, hardest first).
// The whole-timetable checks run between allocating the work arrays and
// scoring; they fill the counts the score reads.

#include <cstdint>

#include "model/Tipos.h"

#pragma pack(push, 4)
struct TOrdenLinea {
  int32_t Linea;
  int32_t Permitidas;  // permitted half hours, merged over the connection
  float Puntos;        // difficulty score
};
#pragma pack(pop)
static_assert(sizeof(TOrdenLinea) == 12);

// The generator's classroom row of one check: the teacher bound to the
// classroom in the current ring, the spare seats and the usage count.
struct TAulaTrabajo {
  int32_t Prof;
  int32_t Plazas;
  int32_t Usos;
};
static_assert(sizeof(TAulaTrabajo) == 12);

// Work arrays, allocated by ReservarTrabajoNumerar from the counts in use.
extern TOrdenLinea* OrdenLineas;        // NumLineas + 5
extern int32_t NumOrdenLineas;          // lines in OrdenLineas
extern int32_t* HorasClaseGrupos;       // NumGrupos
extern int32_t* HorasClaseProfes;       // NumProfes
extern int32_t* HorasClaseAulas;        // NumAulas
extern uint8_t* PonderacionGrupos;      // NumGrupos
extern double* CargaGrupos;             // NumGrupos + 5
extern double* CargaProfes;             // NumProfes + 5
extern double* CargaAulas;              // NumAulas + 5
extern double* TerminoConexion;         // MaxConexiones
extern TAulaTrabajo* AulasTrabajo;      // NumAulas + 5
extern int32_t* AlumnosProfTrabajo;     // NumProfes

// Allocates and zeroes the work arrays in their order, clears the groups
// taken of every teacher-assignment row; on a failure reports "MEMORIA
// INSUFICIENTE EN NUMERAR n" and returns 0 (what was allocated stays).
int ReservarTrabajoNumerar();
// Releases every work array (LiberarCargas only the load ratios and the
// connection terms, which the generator does not need).
void LiberarTrabajoNumerar();
void LiberarCargas();

// Scores every line (the group weightings first) and sorts the order by
// ascending score.
void PuntuarLineas();
float PuntuacionLinea(int32_t i);
double FactorSesiones(int32_t i);
int CompararDificultad(int i, int j);
void IntercambiarOrdenLinea(int i, int j);

// Creates the session records from the sorted lines: 1, or 0 when they
// would not fit ("EN APILA", nothing created). Needs a solution reset and
// the order of a successful scoring; releases the order.
int Apilar();
// Every occupancy cell of every live entity becomes empty.
void VaciarRejillas();

namespace prueba {
// Makes ReservarTrabajoNumerar fail at allocation step `paso` (1-based).
void FallarTrabajoNumerarEnPaso(int paso);
}  // namespace prueba
