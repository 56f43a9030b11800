#pragma once
// The main window's two menus and its tool bar as data: every item with its
// caption, shortcut, help topic, hint, handler and the service its command
// needs. The window builds its widgets from these tables; tests read them.
//
// A service names a window or command that another part of the program
// brings (the data frame, the solution frames, the generator, the reports,
// the dialogs). An item whose service is not installed is shown disabled:
// nothing is offered that cannot run.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "hosting/Servicio.h"

struct TItemMenu {
  int nivel;            // 0 a menu title, 1 an item, 2 an item of a submenu
  const char* nombre;   // component name (objectName)
  const char* texto;    // caption, UTF-8, "&" marks the accelerator; "-" a separator
  const char* atajo;    // Qt key sequence text, "" none
  int ayuda;            // help topic, 0 none
  const char* hint;     // status-bar text, UTF-8
  const char* manejador;  // TMainForm handler, "" none
  const char* servicio;   // what the command needs, "" nothing beyond this window
  bool habilitado = true;  // at start
};

struct TBotonBarra {
  const char* panel;      // PanelSBAbrir, PanelSBGuardar, PanelSBDatos, PanelSBSoluc
  const char* nombre;
  const char* hint;       // "tooltip|status-bar text", UTF-8
  const char* manejador;
  const char* servicio;
};

const std::vector<TItemMenu>& ItemsMenuInicio();
const std::vector<TItemMenu>& ItemsMenuDatos();
const std::vector<TBotonBarra>& BotonesBarra();

// Whether the command bound to `manejador` acts on the data frame only while
// its tool-bar panel is shown (the Editar items and their buttons).
bool NecesitaBarraDatos(std::string_view manejador);

// Whether a command needing `servicio` can run with these installed.
bool ServicioDisponible(std::string_view servicio, const std::set<std::string>& instalados);

// A hint split into its tooltip and its status-bar text; a hint without the
// bar is both.
struct TPartesHint {
  std::string tooltip;
  std::string estado;
};
TPartesHint PartesHint(std::string_view hint);

// The captions of the history menus, newest first: the non-empty entries
// of HistoriaArchivos from 4 down to 0 (UTF-8).
std::vector<std::string> EntradasHistoria();
