#pragma once
// The generator's core: run settings and state, the host the window
// implements, the condition tests, the slot check, the displacement search,
// the placement ladder, the advanced placement with its weighted cost, the
// run modes, the move-rule check and the clash checker; the window's
// settings and the change viewer's pages as data.

#include "generator/Anfitrion.h"
#include "generator/Avanzado.h"
#include "generator/Busqueda.h"
#include "generator/Choques.h"
#include "generator/Colocacion.h"
#include "generator/ConfGen.h"
#include "generator/Evaluadores.h"
#include "generator/Hueco.h"
#include "generator/Modos.h"
#include "generator/Reglas.h"
#include "generator/Saturacion.h"
#include "generator/VerCamb.h"
#include "generator/VistaCambios.h"
#include "model/Ajustes.h"
