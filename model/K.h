#pragma once
// The timetable model: records, arrays, allocation, messages, strings, name
// lookups and preferences.

#include "model/Cadenas.h"
#include "model/Colocar.h"
#include "model/Condiciones.h"
#include "model/Globales.h"
#include "model/Marcos.h"
#include "model/Memoria.h"
#include "model/Mensajes.h"
#include "model/Nombres.h"
#include "model/Preferencias.h"
#include "model/Probar.h"
#include "model/Tipos.h"
