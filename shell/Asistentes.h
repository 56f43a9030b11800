#pragma once
// The two wizards' rules without their windows: the data-entry wizard's
// steps, the tabs it hides and the way its window is kept on the screen;
// what the generation wizard's first step offers and the command each
// choice runs.

#include <array>
#include <cstdint>
#include <string>

// ---- data-entry wizard

inline constexpr int NumPasosEntrarDatos = 10;

struct TPasoEntrarDatos {
  const char* Clave;    // section "AsistenteEntrarDatos"
  const char* Texto;    // built-in text (UTF-8)
  const char* Pestana;  // the data frame's tab
  int Ayuda;            // help context
};
// Steps 1 to 10 at [0] to [9].
extern const TPasoEntrarDatos PasosEntrarDatos[NumPasosEntrarDatos];

// The data frame's tabs the wizard hides and shows again, in that order,
// and whether their option lets them be shown.
struct TPestanaAsistente {
  const char* Nombre;
  bool Visible;
};
std::array<TPestanaAsistente, 12> PestanasAsistente();

// The step after "Anterior" (-1) or "Siguiente" (+1): within 1 to `ultimo`.
int PasoMovido(int paso, int direccion, int ultimo);

// Where a window dragged by (dx, dy) from (x, y) lands: never above or left
// of the screen, never beyond its right or bottom edge.
struct TPosicion {
  int x, y;
};
TPosicion MoverDentro(int x, int y, int dx, int dy, int ancho, int alto, int anchoPantalla,
                      int altoPantalla);

// ---- generation wizard

enum TEleccionPaso1 : int {
  RB_PONER_TODAS = 0, RB_PONER_NO_COLOCADAS, RB_PONER_EDITADA, RB_PONER_ACTUAL,
  RB_MOVER_NO_CONDIC, RB_MOVER_MARCADAS, RB_MOVER_EDITADA, RB_MOVER_ACTUAL, NUM_ELECCIONES
};

// The seven captions the first step completes, in the order of the choices
// from RB_PONER_NO_COLOCADAS to RB_MOVER_ACTUAL (Windows-1252).
using TTextosBase = std::array<std::string, 7>;

struct TPaso1 {
  // No session is placed: the wizard goes to step 2 with "Poner todas".
  bool SoloPonerTodas = false;
  std::array<bool, NUM_ELECCIONES> Habilitada{};
  // Empty keeps the caption.
  std::array<std::string, NUM_ELECCIONES> Texto{};
};
// From the sessions in memory, the edited session (SesionEditada) and the
// session panel's (SesionActual).
TPaso1 CalcularPaso1(const TTextosBase& base);

// The run-mode name of a choice ("PonerTodas" ...).
const char* ModoEleccion(int eleccion);
