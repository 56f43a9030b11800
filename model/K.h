#pragma once
// The timetable model: records, arrays, allocation, messages, strings,
// connection matrices and comments.

#include "model/Cadenas.h"
#include "model/Comentarios.h"
#include "model/Conexiones.h"
#include "model/Enumeracion.h"
#include "model/Globales.h"
#include "model/Memoria.h"
#include "model/Mensajes.h"
#include "model/Tipos.h"
