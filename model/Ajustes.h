#pragma once
// The generator's run settings and cost weights. The generation window fills
// them from its controls; the settings file keeps the weights.

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/Globales.h"
#include "model/Tipos.h"

struct TConfGenerar {
  int8_t Potencia = 3;             // displacement levels, 1..6
  double MomentoParada = 0;        // total-clock reading of a self-stopped run
  int32_t ParadaUsuario = 0;       // 1 after Parar
  int8_t PreferenciasDesde = 0;
  int8_t ContiguidadDesde = 0;
  int8_t AlternanciaDesde = 0;
  int8_t Prohibiciones = 1;        // 1: 'x' bars a position; 0: only 'z' does
  int8_t PonderacionDesde = 0;
  int8_t PreferenciasHasta = 0;
  int8_t ContiguidadHasta = 0;
  int8_t AlternanciaHasta = 0;
  int8_t PonderacionHasta = 0;
  char PosicionPonderacionAlta = '?';  // '?' anywhere, 'P' start, 'F' end, 'A' alternating
  int8_t MostrarCambios = 0;
  int8_t CambioEdificioSoloCortes = 1;
  int8_t MinimoSesionesProf = 0;
  int32_t MinutosPorSesion = 0;    // 0..59, 0 no limit
  int32_t SegundosParada = 10;
  int32_t GeneracionAvanzada = 0;
  int32_t Colocando = 0;
  int32_t Regenerando = 0;
  int32_t Repaso = 0;              // 0 none, 1 place the unplaced, 2 move breaking ones
};

extern TConfGenerar ConfGenerar;

// Combinations collected per session in advanced mode, 1..200.
extern int32_t MaxCombinaciones;

// Sessions may start in the middle of an hour: the model's option under the
// generator's name, one value.
inline int32_t& SesionesMitadHora = SesionesEnMitad;

// The five cost weights, in their stored order.
enum : int { PESO_HUECOS = 0, PESO_PROHIB, PESO_PREFER, PESO_PONDER, PESO_ALTER, NUM_PESOS };
extern int32_t PesosConfGen[NUM_PESOS];
inline constexpr int32_t PesosConfGenPorDefecto[NUM_PESOS] = {50, 20, 10, 5, 50};

// ---- Run state ------------------------------------------------------------
// The generation window, the run loops and the placement talk through these.

// EstadoGenerar values.
enum : int32_t {
  GEN_EN_MARCHA = 0,  // running
  GEN_PARADA = 1,     // stopped: by the user, the timer or a session that cannot be placed
  GEN_SALTAR = 2,     // skip the current session
  GEN_FIN = 3,        // end the run
};
// SesionGenerar after an abort (the run loop then ends).
constexpr int32_t SESION_ABORTADA = -111;

extern int32_t EstadoGenerar;
extern int32_t SesionGenerar;   // the session record the loop stands at
extern int32_t SesionReanudar;  // the last one visited; a resumed run restarts there
extern int32_t UltimaIntentada; // the last session handed to ColocarSesion
extern int32_t SesionEditadaPoner, SesionEditadaMover;

// Sessions displaced by a hand change; free entries -1. The displaced
// sessions pass reads the first MaxDesplazadasLeidas.
constexpr int MaxDesplazadas = 205;
constexpr int MaxDesplazadasLeidas = 200;
extern int32_t SesionesDesplazadas[MaxDesplazadas];

// The run-mode name ("PonerTodas", "MoverNoCondic", ...).
extern std::string ModoGenerar;

// The minimum-sessions flag of the rung being tried.
extern uint8_t NivelMinimoSesiones;

// Per teacher, for the minimum-sessions test: class half hours and blocked
// days, -1 until computed. ReiniciarTablasMinimo sets every entry to -1.
extern int32_t HorasClaseMinimo[MaxProfes];
extern int32_t DiasBloqueadosMinimo[MaxProfes];
void ReiniciarTablasMinimo();

// ---- Session description and random numbers --------------------------------

// A 56-character description: subject, group, teacher, classroom (11 each),
// length in hours at 44, type at 50, connection number at 53. Empty for a
// placeholder record.
constexpr std::size_t TamTextoSesion = 60;
char* TextoSesion(const TSesion& s, char* out);
std::string TextoSesion(const TSesion& s);

// One defined generator (std::mt19937) so that a run with a given seed is
// repeatable. SemillaAleatoria() seeds it from the clock in seconds.
void SemillaAleatoria();
void SemillaAleatoria(uint32_t semilla);
// 0..n-1; 0 (and no draw) when n is not positive.
int Aleatorio(int n);
// As n draws of Aleatorio with a positive bound whose numbers go unread.
void DescartarAleatorios(int n);
