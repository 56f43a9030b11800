#pragma once
// The lessons of the timetable in memory as a user reads them: for the
// tests that compare it before and after a command.

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "model/Colocar.h"
#include "model/Globales.h"
#include "model/Memoria.h"
#include "platform/text/Texto.h"

// A session record that belongs to a line.
inline bool Real(const TSesion& x) { return x.Linea >= 0 && x.Linea < MaxLineas; }

// Entity `i` of table `t` (of `n`) by its abbreviation; "-" when none.
inline std::string Abrev(const TEntidad* t, int32_t n, int32_t i) {
  return i >= 0 && i < n && t ? std::string(plat::TextoCampo(t[i].Abrev)) : std::string("-");
}

// Every real lesson unit, placed or not (only the placed ones with
// `soloPuestas`), as a user reads it: its line, subject, group, teacher,
// classroom, start and length.
inline std::multiset<std::string> Foto(bool soloPuestas = false) {
  std::multiset<std::string> r;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (!Real(x) || (soloPuestas && x.Posicion < 0)) continue;
    const std::string asig =
        x.Asig >= 0 && x.Asig < NumNomAsig ? std::string(plat::TextoCampo(NomAsig[x.Asig].Abrev)) : "-";
    r.insert(std::to_string(LineasAsig[x.Linea].Id) + "|" + asig + "|" +
             Abrev(Grupos, NumGrupos, GrupoSesion(&x)) + "|" + Abrev(Profes, NumProfes, ProfesorSesion(&x)) +
             "|" + Abrev(Aulas, NumAulas, AulaSesion(&x)) + "|" + std::to_string(x.Posicion) + "|" +
             std::to_string(x.Duracion));
  }
  return r;
}

// The placed lesson pieces of every line, by the line's id: what a change
// may cost.
inline std::map<int32_t, int> PuestasPorLinea() {
  std::map<int32_t, int> r;
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Real(Sesiones[s]) && Sesiones[s].Posicion >= 0 && Sesiones[s].PosicionLeccion == 0 &&
        Sesiones[s].ColumnaBloque == 0)
      ++r[LineasAsig[Sesiones[s].Linea].Id];
  return r;
}

// A placed lesson of a line outside any connection, at an hour another
// teacher teaches too: its record in `sesion`, that teacher in `otro`;
// false when the timetable has none.
inline bool LeccionConOtroProfesor(int32_t& sesion, int32_t& otro) {
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (!Real(x) || x.Posicion < 0 || x.NCon != NINGUNO || x.Prof < 0 || x.Prof >= NumProfes) continue;
    for (int32_t p = 0; p < NumProfes; ++p)
      if (p != x.Prof && Profes[p].Abrev[0] && Ocupacion(&Profes[p])[x.Marco * PosicionesSemana + x.Posicion] >= 0) {
        sesion = s;
        otro = p;
        return true;
      }
  }
  return false;
}
