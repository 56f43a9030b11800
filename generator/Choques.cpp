/*
 * Rebuilds the timetable's consistency from the sessions alone and counts each disagreement
 * without changing anything. A first pass goes from sessions to grids: each placed session is
 * checked for its day, for its ring's shape and for its presence in the occupancy of its group,
 * teacher and classroom. A second pass goes the other way, from every occupied cell back to a
 * session that justifies it, and counts the distinct rings per slot. Both passes are needed, since
 * the first cannot see leftover cells and the second cannot see missing ones.
 */
#include "generator/Choques.h"

#include <algorithm>
#include <vector>

#include "generator/Comun.h"
#include "model/Colocar.h"
#include "model/Marcos.h"
#include "model/Memoria.h"
#include "model/Preferencias.h"

using namespace gen;

namespace {

// Counts every fault but writes only the first ten, one per line; with a null texto it only
// counts.
struct Informe {
  int n = 0;
  std::string* texto;
  void Fallo(const std::string& f) {
    if (texto && n < 10) *texto += f + "\n";
    ++n;
  }
};

// An out-of-range framework counts as 0, so the result can index both the grid layers and the
// per-framework counters.
int MarcoDe(const TSesion& s) { return s.Marco < NumMarcos ? s.Marco : 0; }

bool Cubre(int32_t x, int p) {
  const TSesion& m = Sesiones[x];
  return m.Posicion >= 0 && p >= m.Posicion && p < m.Posicion + m.Duracion;
}

// The array's address tells which kind of entity is meant. Any of the session's ids may match, not
// just the effective one that GrupoEf, ProfEf or AulaEf would pick; ids from INDETERMINADO up
// never match.
bool EntidadDe(const TSesion& m, const TEntidad* arr, int32_t e) {
  auto igual = [e](int32_t id) { return id < INDETERMINADO && id == e; };
  if (arr == Grupos) return igual(m.GrupoAsignado) || igual(m.Grupo);
  if (arr == Profes) return igual(m.ProfAsignado) || igual(m.Prof) || igual(m.ProfElegido);
  return igual(m.AulaAsignada) || igual(m.Aula) || igual(m.AulaElegida);
}

}  // namespace

int ComprobarSinChoques(std::string* texto) {
  Informe inf{0, texto};
  if (!Sesiones) return 0;
  const int porDia = PorDia();
  const int total = PosicionesEnUso();
  const int u = Paso();
  auto nombre = [](int32_t s) { return "sesión " + std::to_string(s); };

  // Every placed ring whole, in one day, and in its grids.
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    const TSesion& m = Sesiones[s];
    if (!EsReal(m) || m.Posicion < 0) continue;
    // First and last slot must fall in the same day: with 12 slots a day, start 11 and length 2
    // end in slot 12, and 12 / 12 differs from 11 / 12.
    if (m.Posicion >= total || (m.Posicion + m.Duracion - 1) / porDia != m.Posicion / porDia ||
        m.Posicion + m.Duracion > total) {
      inf.Fallo(nombre(s) + " fuera del día");
      // The grid lookups below index by slot, so a session outside the week must not reach them.
      continue;
    }
    const int32_t primera = PrimeraSesionConexion(s);
    const TSesion& f = Sesiones[primera];
    // The ring's start, worked back from its first member. With step 2, column 1, lesson position
    // 1 and start 6 it is 6 - 2 * 2 = 2; every other member must then sit at its own offset from
    // 2.
    const int32_t inicio = f.Posicion - (f.ColumnaBloque + f.PosicionLeccion) * u;
    RecorrerAnillo(s, [&](int32_t x) {
      const TSesion& o = Sesiones[x];
      if (!EsReal(o)) return true;
      if (o.Posicion < 0) inf.Fallo(nombre(s) + " en un anillo a medias (" + nombre(x) + ")");
      else if (o.Posicion != inicio + (o.ColumnaBloque + o.PosicionLeccion) * u)
        inf.Fallo(nombre(x) + " desplazada dentro de su anillo");
      return true;
    });
    auto enRejilla = [&](const TEntidad* arr, int32_t e, int capas, const char* que) {
      if (e < 0 || arr[e].Id == NINGUNO) return;
      // A classroom with capacity 0 over this stretch is not expected to hold the session in its
      // grid.
      if (arr == Aulas && CapacidadAula(Aulas[e].Marcas, m.Posicion, m.Duracion) == 0) return;
      const int32_t* r = Ocupacion(&arr[e]);
      for (int p = m.Posicion; p < m.Posicion + m.Duracion; ++p) {
        bool esta = false;
        // Groups and teachers are searched only in the layer of the session's framework,
        // classrooms in every layer. Any member of the same ring satisfies the cell, because one
        // member can stand there for the others.
        for (int l = (capas == CapasAula ? 0 : MarcoDe(m));
             l < (capas == CapasAula ? CapasAula : MarcoDe(m) + 1) && !esta; ++l) {
          const int32_t x = r[l * PosicionesSemana + p];
          esta = x >= 0 && MismaConexion(x, s);
        }
        if (!esta) {
          inf.Fallo(nombre(s) + " no está en la rejilla de su " + que);
          return;
        }
      }
    };
    enRejilla(Grupos, GrupoEf(m), NumMarcos, "grupo");
    enRejilla(Profes, ProfEf(m), NumMarcos, "profesor");
    enRejilla(Aulas, AulaEf(m), CapasAula, "aula");
  }

  // Every occupied cell held by a placed session of that entity, and no
  // entity held by two rings at one time.
  const struct {
    TEntidad* arr;
    int capacidad, capas;
    const char* que;
  } tipos[] = {{Grupos, MaxGrupos, NumMarcos, "grupo"},
               {Profes, MaxProfes, NumMarcos, "profesor"},
               {Aulas, MaxAulas, CapasAula, "aula"}};
  for (const auto& t : tipos) {
    if (!t.arr) continue;
    for (int32_t e = 0; e < t.capacidad; ++e) {
      // A record is in use only when its Id equals its index.
      if (t.arr[e].Id != e) continue;
      const int32_t* r = Ocupacion(&t.arr[e]);
      const std::string quien = std::string(t.que) + " " + std::to_string(e);
      for (int p = 0; p < total; ++p) {
        int32_t anillos[CapasAula];
        int marcos[CapasAula];
        int n = 0;
        for (int l = 0; l < t.capas; ++l) {
          const int32_t x = r[l * PosicionesSemana + p];
          if (x == VACIO) continue;
          // SesOk comes first because the later tests index Sesiones with x. A negative value
          // other than VACIO also ends up here as a fault.
          if (!SesOk(x) || !EsReal(Sesiones[x]) || !Cubre(x, p) ||
              !EntidadDe(Sesiones[x], t.arr, e) ||
              (t.capas == NumMarcos && l != MarcoDe(Sesiones[x]))) {
            inf.Fallo(quien + ": celda " + std::to_string(p) + " con una sesión que no la ocupa");
            continue;
          }
          // Rings are told apart by their first member, so one ring present in several layers
          // counts once.
          const int32_t k = PrimeraSesionConexion(x);
          bool repetido = false;
          for (int i = 0; i < n; ++i) repetido = repetido || anillos[i] == k;
          if (!repetido) {
            anillos[n] = k;
            marcos[n++] = MarcoDe(Sesiones[x]);
          }
        }
        int limite = 1;
        if (t.arr == Aulas) limite = std::min(CapacidadAula(Aulas[e].Marcas, p, 1), CapasAula);
        int cuenta = n;
        if (UsarMarcos) {
          // Two frameworks that do not overlap here count apart.
          const int q = p % porDia;
          // With no overlap between the frameworks at this slot, only the fuller one matters: two
          // rings in framework 0 and one in framework 1 give 2, not 3.
          if (q < PosicionesDia && SolapeMarcos[0][1][q][q] == 0) {
            int c[NumMarcos] = {0, 0};
            for (int i = 0; i < n; ++i) ++c[marcos[i]];
            cuenta = std::max(c[0], c[1]);
          }
        }
        if (cuenta > limite)
          inf.Fallo(quien + ": " + std::to_string(cuenta) + " anillos a la vez en " +
                    std::to_string(p));
      }
      // Across the two layers: the same clock time in different frameworks.
      if (UsarMarcos && t.capas == NumMarcos) {
        // The count above compares equal slot numbers only. Here each slot of layer 0 meets each
        // slot of layer 1 on the same day, since different slot numbers may share clock time;
        // cells of one ring do not clash with each other.
        for (int p = 0; p < total; ++p) {
          const int32_t a = r[p];
          if (a < 0) continue;
          const int dia = p / porDia;
          for (int q = 0; q < porDia; ++q) {
            const int32_t b = r[PosicionesSemana + dia * porDia + q];
            if (b < 0 || MismaConexion(a, b)) continue;
            if (SolapanPosiciones(0, p % porDia, 1, q))
              inf.Fallo(quien + ": marcos solapados en " + std::to_string(p));
          }
        }
      }
    }
  }
  return inf.n;
}
