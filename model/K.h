#pragma once
// The timetable model: records, arrays, allocation, messages and strings.

#include "model/Cadenas.h"
#include "model/Colocar.h"
#include "model/Globales.h"
#include "model/Memoria.h"
#include "model/Mensajes.h"
#include "model/Tipos.h"
