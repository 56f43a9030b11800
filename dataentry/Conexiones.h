#pragma once
// The connections tab's filter and the connection numbers the subject-line
// filter box offers.

#include <string>
#include <string_view>
#include <vector>

// Whether the connection of the text `abrev` ("005") is flexible.
bool ConexionFlexible(std::string_view abrev);
// The structure view's filter for the connection `abrev`: its lines by
// NCONFLEX when flexible, else by NCON; the value quoted, so an
// abbreviation cannot change the expression.
std::string FiltroConexion(std::string_view abrev, bool flexible);
// "%03d" of every connection number from 0 to 999 that has members.
std::vector<std::string> ConexionesConMiembros();
