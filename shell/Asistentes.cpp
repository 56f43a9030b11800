/*
 * Holds the tables and pure calculations behind the two wizards. For data entry it supplies the
 * step texts, the tab list, the step movement and the window clamping. For generation,
 * CalcularPaso1 goes once through the sessions in memory, counts them and turns the counts plus
 * SesionEditada and SesionActual into enabled flags and completed captions. ModoEleccion then maps
 * the same choice index to a command name, so the enum order, the captions and the mode table have
 * to change together.
 */
#include "shell/Asistentes.h"

#include <algorithm>

#include "model/Ajustes.h"
#include "model/Globales.h"
#include "model/K.h"

// Steps 8 to 10 return to the tabs and help contexts of steps 2 to 4 with another text, so a tab
// name does not identify a step.
const TPasoEntrarDatos PasosEntrarDatos[NumPasosEntrarDatos] = {
    {"LTextoNomAsg",
     "Escriba las abreviaturas y los nombres de todas las asignaturas que vaya a usar.", "TabNomAsg",
     1032},
    {"LTextoProfes", "Complete la ficha de todos los profesores, incluyendo las preferencias.",
     "TabProfes", 1033},
    {"LTextoGrupos", "Complete la ficha de todos los grupos, incluyendo las preferencias.",
     "TabGrupos", 1034},
    {"LTextoAulas", "Complete la ficha de todas las aulas, incluyendo las preferencias.", "TabAulas",
     1035},
    {"LTextoDepart",
     "Escriba asignaturas de los departamentos. Consulte la ayuda para elegir entre las distintas "
     "vías posibles",
     "TabDepart", 1036},
    {"LTextoAsig", "Escriba una línea para cada asignatura de cada grupo.", "TabAsig", 1038},
    {"LTextoConex", "Revise las conexiones.", "TabConex", 1040},
    {"LTextoProfes2", "Revise las horas de todos los profesores, comprobando las sumas.", "TabProfes",
     1033},
    {"LTextoGrupos2", "Revise las horas de todos los grupos, comprobando las sumas.", "TabGrupos",
     1034},
    {"LTextoAulas2", "Revise las horas de todas las aulas, comprobando las sumas.", "TabAulas", 1035},
};

// The three option flags are read at the moment of the call; after an option changes, an array
// obtained earlier is out of date.
std::array<TPestanaAsistente, 12> PestanasAsistente() {
  return {{{"TabNomAsg", true},
           {"TabProfes", true},
           {"TabGrupos", true},
           {"TabAulas", true},
           {"TabDepart", true},
           {"TabPGA", UsarPrGrAs != 0},
           {"TabAsig", true},
           {"TabAsigProf", UsarProfIndet != 0},
           {"TabConex", true},
           {"TabResPref", true},
           {"TabComent", true},
           {"TabConcierto", UsarConcierto != 0}}};
}

// Just the sign of `direccion` counts. At either end the step stays put: step 10 of 10 moved by +1
// is still 10.
int PasoMovido(int paso, int direccion, int ultimo) {
  if (direccion < 0 && paso > 1) return paso - 1;
  if (direccion > 0 && paso < ultimo) return paso + 1;
  return paso;
}

TPosicion MoverDentro(int x, int y, int dx, int dy, int ancho, int alto, int anchoPantalla,
                      int altoPantalla) {
  // The move is applied first and corrected afterwards. With x 900, dx 200, a width of 300 and a
  // screen of 1000, x becomes 1100 and is pulled back to 700. The window has to fit the screen for
  // both edges to hold.
  TPosicion p{x + dx, y + dy};
  if (p.y < 0) p.y = 0;
  if (p.x < 0) p.x = 0;
  if (p.x + ancho > anchoPantalla) p.x = anchoPantalla - ancho;
  if (p.y + alto > altoPantalla) p.y = altoPantalla - alto;
  return p;
}

namespace {

// Tests the index before the array is read, so it accepts -1 or an index past the end. A slot
// counts when its Linea is from 0 to 9999.
bool Real(int32_t s) {
  return Sesiones && s >= 0 && s <= UltimaSesion && s < MaxSesiones && Sesiones[s].Linea >= 0 &&
         Sesiones[s].Linea < 10000;
}

std::string ConCuenta(const std::string& base, int32_t n) {
  return base + " (" + std::to_string(n) + ")";
}

std::string ConSesion(const std::string& base, int32_t s) {
  return base + " (" + TextoSesion(Sesiones[s]) + ")";
}

}  // namespace

// `base` runs one behind the choices: base[0] belongs to RB_PONER_NO_COLOCADAS (1) and base[6] to
// RB_MOVER_ACTUAL (7). base[3] is not used because RB_MOVER_NO_CONDIC gets no count or session.
TPaso1 CalcularPaso1(const TTextosBase& base) {
  TPaso1 r;
  r.Habilitada.fill(true);
  int32_t colocadas = 0, sinColocar = 0, marcadas = 0;
  for (int32_t s = 0; Sesiones && s <= UltimaSesion && s < MaxSesiones; ++s) {
    if (Real(s)) (Sesiones[s].Posicion != -1 ? colocadas : sinColocar) += 1;
    if (Sesiones[s].Flags & SES_MARCADA) ++marcadas;
  }
  // With nothing placed there is nothing to move or complete, so the result leaves here with empty
  // texts and the flags still all true; the caller has to look at SoloPonerTodas first.
  if (colocadas == 0) {
    r.SoloPonerTodas = true;
    return r;
  }
  if (sinColocar > 0) {
    r.Texto[RB_PONER_NO_COLOCADAS] = ConCuenta(base[0], sinColocar);
  } else {
    r.Habilitada[RB_PONER_NO_COLOCADAS] = false;
    r.Habilitada[RB_PONER_EDITADA] = false;
    r.Habilitada[RB_PONER_ACTUAL] = false;
  }
  // A session is either unplaced or placed, so the edited one enables its "poner" choice or its
  // "mover" choice, not both; likewise the current one.
  const auto sinPoner = [](int32_t s) { return s != -1 && Real(s) && Sesiones[s].Posicion == -1; };
  const auto puesta = [](int32_t s) { return s != -1 && Real(s) && Sesiones[s].Posicion != -1; };
  r.Habilitada[RB_PONER_ACTUAL] = false;
  if (sinPoner(SesionActual)) {
    r.Texto[RB_PONER_ACTUAL] = ConSesion(base[2], SesionActual);
    r.Habilitada[RB_PONER_ACTUAL] = true;
  }
  r.Habilitada[RB_PONER_EDITADA] = false;
  if (sinPoner(SesionEditada)) {
    r.Texto[RB_PONER_EDITADA] = ConSesion(base[1], SesionEditada);
    r.Habilitada[RB_PONER_EDITADA] = true;
  }
  if (marcadas > 0)
    r.Texto[RB_MOVER_MARCADAS] = ConCuenta(base[4], marcadas);
  else
    r.Habilitada[RB_MOVER_MARCADAS] = false;
  r.Habilitada[RB_MOVER_EDITADA] = false;
  if (puesta(SesionEditada)) {
    r.Texto[RB_MOVER_EDITADA] = ConSesion(base[5], SesionEditada);
    r.Habilitada[RB_MOVER_EDITADA] = true;
  }
  r.Habilitada[RB_MOVER_ACTUAL] = false;
  if (puesta(SesionActual)) {
    r.Texto[RB_MOVER_ACTUAL] = ConSesion(base[6], SesionActual);
    r.Habilitada[RB_MOVER_ACTUAL] = true;
  }
  return r;
}

// The edited and the current session share a mode name (choices 2 and 3, 6 and 7), so the name
// alone does not tell which session is meant. An index out of range gives "".
const char* ModoEleccion(int eleccion) {
  static const char* const modos[NUM_ELECCIONES] = {
      "PonerTodas",    "PonerNoColocadas", "PonerEditada", "PonerEditada",
      "MoverNoCondic", "MoverMarcadas",    "MoverEditada", "MoverEditada"};
  return eleccion >= 0 && eleccion < NUM_ELECCIONES ? modos[eleccion] : "";
}
