#pragma once
// The generation window's settings without the window: the condition tree
// as data (read into ConfGenerar and filled from it), the limits of the
// spin edits, the generation wizard's presets and the weight rows of
// confgen.DBF. The window copies its controls into a TControlesGenerar,
// calls these and puts the result back.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model/Ajustes.h"

namespace plat::dbase {
class TTable;
}

// One condition of the tree: a fixed key, its caption, its choices and the
// one checked (-1 none). Texts are Windows-1252.
struct TNodoCondicion {
  std::string Clave;
  std::string Titulo;
  std::vector<std::string> Hijos;
  int Marcado = -1;
  int Imagen = 0;
  int ImagenSel = 0;
};
using TArbolCondiciones = std::vector<TNodoCondicion>;

// The keys of the conditions (UTF-8 source; the nodes hold them in
// Windows-1252).
namespace condicion {
inline constexpr const char* Ponderacion = "Ponderación";
inline constexpr const char* Alternancia = "Alternancia";
inline constexpr const char* Contiguidad = "Contigüidad";
inline constexpr const char* Preferencias = "Preferencias";
inline constexpr const char* Prohibiciones = "Prohibiciones";
inline constexpr const char* MostrarCambios = "Mostrar Cambios";
inline constexpr const char* PonderacionAlta = "Asig. con ponderación alta";
inline constexpr const char* MitadHora = "Sesiones en mitad de una hora";
inline constexpr const char* EdificioCortes = "Cambio de edificio solo en cortes";
inline constexpr const char* MinimoSesiones = "Mínimo de sesiones por profesor";
}  // namespace condicion

// The node of that key (UTF-8), or null.
TNodoCondicion* NodoCondicion(TArbolCondiciones& a, const char* claveUtf8);

// The tree files: a node's key on a line of its own, its choices below it
// on indented lines; "#" starts a comment line. UTF-8.
TArbolCondiciones LeerArbolCondiciones(std::string_view texto);
// The text the program ships as nodos1.tvw (classic) or nodos2.tvw (advanced).
std::string_view ArbolCondicionesPorDefecto(bool avanzada);
// The file of the mode in `dir`, its name matched without regard to case;
// the shipped text when it is missing or unreadable.
TArbolCondiciones CargarArbolCondiciones(const std::filesystem::path& dir, bool avanzada);

// Captions from the language file; the image of each choice.
void TitularArbol(TArbolCondiciones& a);
int ImagenHijo(const TNodoCondicion& n, int hijo);
// A choice checked by the user: the only one checked of its node, whose
// icon takes the choice's image.
void MarcarHijo(TNodoCondicion& n, int hijo);

// Settings to tree (checks and images), and tree to settings. A node that
// is missing or has no checked choice leaves its fields as they are.
void AjustesAArbol(TArbolCondiciones& a);
void ArbolAAjustes(TArbolCondiciones& a);

// What the window's controls hold.
struct TControlesGenerar {
  int Potencia = 2;       // TrackBarPotencia
  TArbolCondiciones Arbol;
  int Minutos = 0;        // EdTiempoMaxSesion
  int Combinaciones = 20; // EdMaxCombi
  int Segundos = 10;      // EdTiempoParada
  bool Avanzada = true;   // CBGenAvanzada
};

// The controls of a new window from the settings (the tree is left alone).
void ControlesDeAjustes(TControlesGenerar& c);
// LeerConfiguracion without the weights: the controls into ConfGenerar,
// MaxCombinaciones and SesionesMitadHora; the spin edits get the values
// held to their ranges, and Avanzada is set when MostrarCambios asks for it.
void LeerConfiguracion(TControlesGenerar& c);

// ---- the generation wizard

enum TOpcionAsistente : int { ASIST_PRUEBA = 0, ASIST_MEDIA1, ASIST_MEDIA2, ASIST_ALTA };

struct TPresetAsistente {
  bool condicionesNo;   // child 0 of the five ladder conditions
  int minutos;
  int segundos;
  int combinaciones;    // -1 unchanged
  int potencia;
  bool avanzada;
  int32_t pesos[NUM_PESOS];  // in PesosConfGen order
  const char* descripcion;   // UTF-8
};
const TPresetAsistente& PresetAsistente(int opcion);

// Steps 2 and 3 of AjustarConfGen on the controls: the fixed choices and
// the preset of `opcion`.
void AplicarPresetAsistente(TControlesGenerar& c, int opcion, bool mostrarCambios);

// What the wizard's second step chose.
struct TEleccionAsistente {
  int opcion = ASIST_MEDIA1;
  bool mostrarCambios = false;
};

// ---- weight rows (confgen.DBF: DESCRIP, HUECOS, PROHIB, PREFER, ALTER, PONDER)

// PesosConfGen from the row the table stands on; false, and nothing
// changed, when it is closed or stands on no row.
bool LeerPesosFila(plat::dbase::TTable& t);
// Moves to the first row with these weights; false when no row has them.
bool BuscarFilaPesos(plat::dbase::TTable& t, const int32_t pesos[NUM_PESOS]);
// The first row with these weights, else a new row with them and the
// description (cut to its field).
void SituarFilaPesos(plat::dbase::TTable& t, const int32_t pesos[NUM_PESOS],
                     std::string_view descripcionWin1252);

// ---- group order

// The group indices in the order of the groups table, -1 in free entries;
// the overview timetables and printing read it. Rebuilt from the table's
// first row (its ID field) each time the generation window opens; IDs
// outside the group capacity are left out.
extern int32_t OrdenGrupos[MaxGrupos];
extern int32_t NumOrdenGrupos;
void RellenarOrdenGrupos(plat::dbase::TTable& grupos);
