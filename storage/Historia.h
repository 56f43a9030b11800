#pragma once
// The recent-files list of the two "Historia" menus (HistoriaArchivos,
// stored in the global settings file). TMainForm::ActualizarHistoria calls
// this and then rebuilds its menus.

#include <functional>
#include <string_view>

// Puts `archivo` at the newest place of HistoriaArchivos (entry 4) when it
// is a ".DAT" file outside the cloud staging folder and not already newest;
// the others keep their order, a sixth distinct file drops the oldest. Then
// runs ReconstruirMenusHistoria and, outside the cloud folder, sets DirDatos
// to the file's folder.
void ActualizarHistoriaArchivos(std::string_view archivo);

// The main window rebuilds its history menus from HistoriaArchivos here;
// empty while there is no window.
extern std::function<void()> ReconstruirMenusHistoria;
