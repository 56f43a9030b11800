#pragma once
// The timetable model: records, arrays, allocation, messages, strings, name
// lookups, preferences, connection matrices, name resolution, capacity
// counts, comments, time frameworks and placing of session rings.

#include "model/Cadenas.h"
#include "model/Capacidad.h"
#include "model/Claves.h"
#include "model/Colocar.h"
#include "model/Comentarios.h"
#include "model/Condiciones.h"
#include "model/Conexiones.h"
#include "model/Distribuir.h"
#include "model/Enumeracion.h"
#include "model/Globales.h"
#include "model/Marcos.h"
#include "model/Memoria.h"
#include "model/Mensajes.h"
#include "model/Nombres.h"
#include "model/Organizar.h"
#include "model/Preferencias.h"
#include "model/Probar.h"
#include "model/Soluc2.h"
#include "model/Tipos.h"
