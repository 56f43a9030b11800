/*
 * Defines the generator's shared run settings, with the weights at their defaults.
 */
#include "generator/Ajustes.h"

TConfGenerar ConfGenerar;
int32_t MaxCombinaciones = 20;
int32_t PesosConfGen[NUM_PESOS] = {50, 20, 10, 5, 50};
