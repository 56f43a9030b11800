#pragma once
// The names of the services the program installs in the main window, as
// the menu tables name them. No Qt: the menus' rules read them too.

namespace servicio {
inline constexpr const char* MarcoDatos = "MarcoDatos";
inline constexpr const char* MarcoSoluc = "MarcoSoluc";
inline constexpr const char* Generar = "Generar";
inline constexpr const char* ParaGen = "ParaGen";
inline constexpr const char* Imprimir = "Imprimir";
}  // namespace servicio
