#pragma once
// A hand move that displaces one lesson of a group, as the walks through
// the group timetable make it: the lesson to drag and the taken hour to
// drop it on.
#include <cstdint>
#include <string>
#include <utility>

#include "model/Colocar.h"
#include "model/Globales.h"
#include "model/Memoria.h"
#include "model/Probar.h"
#include "platform/text/Texto.h"
#include "solutions/Geometria.h"

struct TDesplazamiento {
  int32_t sesion = -1, dia = -1, pos = -1;     // the lesson dragged and its cell
  int32_t otra = -1, diaOtra = -1, posOtra = -1;  // the lesson it displaces and its cell
};

// Group `grupo`'s lesson of subject `asig`, alone in its ring and block, and
// a cell of the group on another day, taken by a lesson of the same length
// that may be displaced, where the dragged lesson's teacher and classroom
// are free and no mark of the cell speaks against it: a move the change
// viewer lets be placed with the displaced lesson left to the generator.
// The day has a lesson of `asig` already when `mismoDia`, else none. A
// lesson that `preferida` picks is displaced when one fits. `visible` says
// whether a cell (day, position) is on screen.
template <class Preferida, class Visible>
TDesplazamiento BuscarDesplazamiento(int32_t grupo, const std::string& asig, Preferida&& preferida,
                                     bool mismoDia, Visible&& visible) {
  const int32_t porDia = 2 * NumHoras;
  const auto abrev = [](int32_t s) { return std::string(plat::TextoCampo(NomAsig[Sesiones[s].Asig].Abrev)); };
  const auto suelta = [](int32_t s) {
    const TSesion& x = Sesiones[s];
    return x.Linea >= 0 && x.Linea < MaxLineas && x.Posicion >= 0 && x.ColumnaBloque == 0 &&
           x.PosicionLeccion == 0 && !(x.Flags & SES_FIJA) && UltimaSesionConexion(s) == s &&
           x.NCon == NINGUNO;
  };
  // No lesson but `salvo` in cells [slot, slot + n) of any layer of the grid.
  const auto libre = [](const int32_t* o, int capas, int32_t slot, int32_t n, int32_t salvo) {
    for (int c = 0; c < capas; ++c)
      for (int32_t k = 0; k < n; ++k) {
        const int32_t x = o[c * PosicionesSemana + slot + k];
        if (x >= 0 && x != salvo) return false;
      }
    return true;
  };
  TDesplazamiento r;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    if (!suelta(s) || GrupoSesion(&Sesiones[s]) != grupo || abrev(s) != asig) continue;
    const TSesion& m = Sesiones[s];
    const int32_t dia = m.Posicion / porDia;
    for (int32_t d = 0; d < NumDias; ++d) {
      bool mismaAsig = false;
      for (int32_t p = 0; p < porDia; ++p) {
        const int32_t x = SesionCeldaMarco(Grupos, grupo, d, p, 0);
        mismaAsig = mismaAsig || (x >= 0 && Sesiones[x].Asig == m.Asig);
      }
      if (d == dia || mismaAsig != mismoDia) continue;
      for (int32_t p = 0; p < porDia; p += 2) {
        const int32_t x = SesionCeldaMarco(Grupos, grupo, d, p, 0);
        const int32_t slot = d * porDia + p;
        if (x < 0 || !suelta(x) || Sesiones[x].Posicion != slot || Sesiones[x].Duracion != m.Duracion ||
            !visible(d, p) || ComprobarCelda(&m, slot) != 1)
          continue;
        const int32_t prof = ProfesorSesion(&m), aula = AulaSesion(&m);
        if (prof >= 0 && !libre(Ocupacion(&Profes[prof]), CapasOcupacion(&Profes[prof]), slot, m.Duracion, x))
          continue;
        if (aula >= 0 && !libre(Ocupacion(&Aulas[aula]), CapasOcupacion(&Aulas[aula]), slot, m.Duracion, x))
          continue;
        if (r.otra < 0 || (preferida(x) && !preferida(r.otra)))
          r = {s, dia, m.Posicion % porDia, x, d, p};
      }
    }
  }
  return r;
}
