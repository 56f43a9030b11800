#pragma once
// The generator's run settings and cost weights. The generation window fills
// them from its controls; the settings file keeps the weights.

#include <cstdint>

#include "model/Globales.h"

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
