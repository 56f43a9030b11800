#pragma once
// The connections tab's filter and the connection numbers the subject-line
// filter box offers.

#include <string>
#include <string_view>
#include <vector>

#include "platform/dbase/Tabla.h"

// Whether the connection of the text `abrev` ("005") is flexible.
bool ConexionFlexible(std::string_view abrev);
// The structure view's filter for the connection `abrev`: its lines by
// NCONFLEX when flexible, else by NCON; the value quoted, so an
// abbreviation cannot change the expression.
std::string FiltroConexion(std::string_view abrev, bool flexible);
// "%03d" of every connection number from 0 to 999 that has members.
std::vector<std::string> ConexionesConMiembros();

// After the user posted the subject line `linea` in the current row of `t`:
// when the line belongs to a flexible connection (and conex.dbf has rows),
// the keys are resolved again and that connection's matrix rebuilt, laid
// out afresh when `deNuevo` instead of keeping its previous arrangement;
// then NOMASIG shows the name of the line's subject (empty when the
// subject is unknown). Returns the connection number, -1 when none.
int32_t RehacerConexionDeLinea(plat::dbase::TTable& t, int32_t linea, bool deNuevo);
