#pragma once
// The dBase table engine: databases, tables, fields, filters and masks.
#include "platform/dbase/Dbf.h"
#include "platform/dbase/Filtro.h"
#include "platform/dbase/Mascara.h"
#include "platform/dbase/Tabla.h"
