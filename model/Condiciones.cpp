/*
 * Measures how far a session in a given slot would break the coded preference rules of an entity
 * or of a subject line, and does ring and teacher work on sessions. Both rule checks hand one
 * evaluator a test of which cells are taken, so they differ only in what counts as occupied.
 * Conflict lists hold one session per ring. Undetermined teachers are resolved from the assignment
 * row a session is linked to, whose groups-taken counts are shared by all sessions using that row.
 */
#include "model/Condiciones.h"

#include <cstring>
#include <utility>

#include "model/Anillo.h"
#include "model/CacheBusqueda.h"
#include "model/Colocar.h"
#include "model/Globales.h"
#include "model/Memoria.h"
#include "model/Preferencias.h"

namespace {

bool SesionOk(int32_t x) { return Sesiones && x >= 0 && x < MaxSesiones; }
bool LineaReal(int32_t l) { return l >= 0 && l < MaxLineas; }
// INDETERMINADO and the values above it are markers, so they never index an entity array even
// where the capacity would allow it.
bool Id(int32_t x, int capacidad) { return x >= 0 && x < capacidad && x < INDETERMINADO; }

// Connection number of a line, NINGUNO for none.
int32_t ConexionLinea(int32_t l) {
  if (!LineaReal(l)) return NINGUNO;
  const int32_t c = LineasAsig[l].NCon;
  // Connection 0 counts as none; valid numbers run from 1 to MaxConexiones - 1.
  return c >= 1 && c < MaxConexiones ? c : NINGUNO;
}
int32_t ConexionFlexLinea(int32_t l) {
  if (!LineaReal(l)) return NINGUNO;
  const int32_t c = LineasAsig[l].NConFlex;
  return c >= 1 && c < MaxConexiones ? c : NINGUNO;
}

// --- Coded rules ---------------------------------------------------------

// Day of an item: -1 every day, else the day index; -2 for none. Days are
// stored as letters ("A" Monday) by the preference text, and as digits by
// older codes; both are read.
int DiaItem(char c) {
  if (c == PREF_TODOS_DIAS) return -1;
  if (c >= 'A' && c <= 'G') return c - 'A';
  if (c >= '0' && c <= '9') return c - '0';
  return -2;
}

// Periods of the day from ini up to but not including fin; a window with ini >= fin is empty and
// so always free.
struct Ventana {
  int dia;  // -1 every day
  int ini, fin;
};

Ventana LeerVentana(const char* item) {
  // Bounds are offsets from '0', clamped to the day's length: characters '2' and '5' give periods
  // 2, 3 and 4.
  const int porDia = PosicionesPorDia();
  auto acotar = [porDia](int v) { return v < 0 ? 0 : (v > porDia ? porDia : v); };
  return {DiaItem(item[0]), acotar(item[2] - '0'), acotar(item[3] - '0')};
}

// The break periods of a day: the stretches between the cuts.
int Recreos(int* ini, int* fin) {
  const int porDia = PosicionesPorDia();
  int n = IntervalosDia.Num;
  if (n < 1) n = 1;
  if (n > 7) n = 7;
  for (int i = 0; i < n; ++i) {
    ini[i] = IntervalosDia.Limite[i] < 0 ? 0 : IntervalosDia.Limite[i];
    const int32_t f = IntervalosDia.Limite[i + 1];
    // n stretches need n + 1 cuts; an end that is negative or past the day closes the stretch at
    // the day's end.
    fin[i] = f < 0 || f > porDia ? porDia : f;
  }
  return n;
}

// Evaluates the rules of a code with `ocupada(position of the week)`.
template <class Ocupada>
int Evaluar(const char* codigo, int32_t pos, char umbral, bool conDisparo, Ocupada&& ocupada) {
  // Most codes are empty: nothing to evaluate.
  if (!codigo || codigo[0] == 0) return 0;
  // Rules are read in order and the first one broken gives the result, so later ones do not add to
  // it. 0 means that no rule is broken or that the slot is outside the week.
  const int porDia = PosicionesPorDia();
  if (porDia <= 0 || pos < 0 || pos >= PosicionesEnUso()) return 0;
  const int diaPos = pos / porDia;
  const int p = pos % porDia;
  // A window of one day holds nothing and does not contain the slot.
  auto libre = [&](int dia, int ini, int fin) {
    // A day outside the week, including the -2 of an unreadable letter, counts as free.
    if (dia < 0 || dia >= NumDias) return true;
    // The candidate slot counts as occupied though the grid does not hold the session yet.
    if (dia == diaPos && p >= ini && p < fin) return false;
    for (int x = ini; x < fin; ++x)
      if (ocupada(dia * porDia + x)) return false;
    return true;
  };
  // An item takes four characters; an incomplete one at the end is ignored.
  const int items = static_cast<int>(strnlen(codigo, TamCodigoPreferencias - 1)) / 4;
  for (int i = 0; i < items; ++i) {
    const char* it = codigo + 4 * i;
    const char tipo = it[1];
    if (tipo == 'B') {
      const int dia = DiaItem(it[0]);
      if (dia != -1 && dia != diaPos) continue;
      int ini[7], fin[7];
      const int n = Recreos(ini, fin);
      int exigidos = it[2] - '0';
      if (exigidos < 0) exigidos = 0;
      if (exigidos > n) exigidos = n - 1;
      int libres = 0;
      for (int r = 0; r < n; ++r) libres += libre(diaPos, ini[r], fin[r]) ? 1 : 0;
      // The result is the shortage: 2 free breaks required and 1 left free gives 1.
      if (exigidos - libres > 0) return exigidos - libres;
    } else if (tipo == 'I') {
      // An 'I' item means something only together with the 'i' item right after it, which is
      // consumed here as its second window.
      if (i + 1 >= items || codigo[4 * (i + 1) + 1] != 'i') continue;
      const Ventana v1 = LeerVentana(it);
      const Ventana v2 = LeerVentana(codigo + 4 * (i + 1));
      ++i;
      auto dentro = [&](const Ventana& v) {
        return (v.dia == -1 || v.dia == diaPos) && p >= v.ini && p < v.fin;
      };
      // With conDisparo the pair is judged only when the slot lies in one of its windows;
      // otherwise a pair already broken elsewhere would count against every slot.
      if (conDisparo && !dentro(v1) && !dentro(v2)) continue;
      const int d1 = v1.dia == -1 ? diaPos : v1.dia;
      const int d2 = v2.dia == -1 ? diaPos : v2.dia;
      if (!libre(d1, v1.ini, v1.fin) && !libre(d2, v2.ini, v2.fin)) return 2;
    } else if (it[0] >= '1' && it[0] <= '9') {
      // The type character doubles as a level: rules below umbral are skipped.
      if (tipo < umbral) continue;
      const Ventana v = LeerVentana(it);
      int libres = 0;
      for (int d = 0; d < NumDias; ++d) libres += libre(d, v.ini, v.fin) ? 1 : 0;
      // The first character is the number of days that must keep the window free: '3' with the
      // window free on 2 days returns 1.
      const int falta = (it[0] - '0') - libres;
      if (falta > 0) return falta;
    }
  }
  return 0;
}

}  // namespace

// The list must have MaxConflictos entries, with -1 marking the unused tail. Returns 1 only when
// the ring was added; a ring already listed and a full list both give 0.
int AnadirSesionConflicto(int32_t* lista, int32_t s) {
  if (!lista || s < 0) return 0;
  int32_t primera = Sesiones && s < MaxSesiones && cache::Activa() ? cache::Primera(s) : -2;
  // -2 stands for no answer from the cache, so the ring's first session is looked up directly.
  if (primera == -2) primera = PrimeraSesionConexion(s);
  if (primera < 0) return 0;
  // The whole list is searched: a ring listed twice would be displaced twice.
  const int32_t anillo = cache::Anillo(primera);
  if (anillo >= 0 && cache::Dimensionadas()) {
    // The tables read directly; an entry they cannot answer is asked as below.
    const uint32_t ultima = static_cast<uint32_t>(UltimaSesion);
    for (int i = 0; i < MaxConflictos; ++i) {
      const int32_t x = lista[i];
      if (x == -1) {
        lista[i] = primera;
        return 1;
      }
      int32_t a = static_cast<uint32_t>(x) <= ultima ? cache::AnilloTabulado(x) : -1;
      if (a < 0) a = cache::Anillo(x);
      // Ring numbers decide when both are known; otherwise the two sessions are compared through
      // their connection.
      if (a >= 0 ? a == anillo : MismaConexion(x, primera) != 0) return 0;
    }
    return 0;
  }
  for (int i = 0; i < MaxConflictos; ++i) {
    if (lista[i] == -1) {
      lista[i] = primera;
      return 1;
    }
    const int32_t a = anillo >= 0 ? cache::Anillo(lista[i]) : -1;
    if (a >= 0 ? a == anillo : MismaConexion(lista[i], primera) != 0) return 0;
  }
  return 0;
}

bool ConexionesEquivalentes(int32_t a, int32_t b) {
  if (a < 0 || b < 0 || !SesionOk(a) || !SesionOk(b)) return false;
  if (a == b) return true;
  if (cache::Activa()) {
    const int e = cache::Equivalentes(a, b);
    if (e >= 0) return e == 1;
  }
  // Each member of a's ring needs a member of b's with the same line and duration. The callbacks
  // return false once the answer is settled, since a further call would overwrite it.
  bool todos = true;
  RecorrerAnillo(a, [&](int32_t x) {
    bool hallado = false;
    RecorrerAnillo(b, [&](int32_t y) {
      hallado = Sesiones[x].Linea == Sesiones[y].Linea &&
                Sesiones[x].Duracion == Sesiones[y].Duracion;
      return !hallado;
    });
    todos = hallado;
    return todos;
  });
  return todos;
}

namespace {

TAsigProf* FilaDe(const TSesion& s) {
  if (!FilasAsigProf || s.FilaAsigProf < 0 || s.FilaAsigProf >= MaxAsigProf) return nullptr;
  TAsigProf& f = FilasAsigProf[s.FilaAsigProf];
  return f.Id == NINGUNO ? nullptr : &f;
}

// Only a session with a valid row and no teacher chosen yet qualifies, so one already resolved is
// not counted again.
bool Resoluble(const TSesion& s) {
  const bool sinProf = s.Prof == NINGUNO || (s.Prof == INDETERMINADO && !Id(s.ProfElegido, MaxProfes));
  return sinProf && FilaDe(s) != nullptr;
}

// Slot (0..9) of the first teacher of i's row that still has groups left
// and does not already teach another member of i's ring; -1 none.
int ProfesorAceptable(int32_t i) {
  const TSesion& s = Sesiones[i];
  const TAsigProf* f = FilaDe(s);
  if (!f) return -1;
  for (int j = 0; j < 10; ++j) {
    const int32_t t = f->IdProf[j];
    if (!Id(t, MaxProfes) || f->GruposTomados[j] >= f->NGr[j]) continue;
    bool ocupado = false;
    int32_t x = s.Siguiente;
    // The step limit ends the walk even if the links never lead back to i.
    for (int n = 0; n < MaxSesiones && SesionOk(x) && x != i; ++n, x = Sesiones[x].Siguiente) {
      const TSesion& m = Sesiones[x];
      // A member with the same classroom, below INDETERMINADO, ends the walk before its teacher is
      // compared.
      if (m.Aula < INDETERMINADO && m.Aula == s.Aula) break;
      if (m.Prof == t || m.ProfAsignado == t || m.ProfElegido == t) {
        ocupado = true;
        break;
      }
    }
    if (!ocupado) return j;
  }
  return -1;
}

// The chosen teacher goes to the unplaced sessions of the line as well; a
// placed one keeps its teacher, whose grid holds it.
void Resolver(int32_t i, int j) {
  // Needs a slot j that ProfesorAceptable returned for i, which ensures that the row exists.
  TSesion& s = Sesiones[i];
  TAsigProf* f = FilaDe(s);
  const int32_t t = f->IdProf[j];
  s.ProfElegido = t;
  if (f->GruposTomados[j] < 255) ++f->GruposTomados[j];
  // Sessions given the teacher here stop being Resoluble, so the group is counted once for them
  // all.
  for (int32_t x = 0; x <= UltimaSesion && x < MaxSesiones; ++x) {
    TSesion& o = Sesiones[x];
    if (x != i && o.Linea == s.Linea && o.Posicion < 0 && o.Prof == INDETERMINADO)
      o.ProfElegido = t;
  }
}

}  // namespace

// Attempt 0 clears and resolves everything it can and returns 1. Attempt k resolves just the k-th
// session that has an acceptable teacher, and returns 0 when there are fewer, which ends a caller
// counting upwards.
int LiberarIndeterminados(int32_t a, int32_t intento) {
  if (!SesionOk(a) || !LineasAsig || !LineaReal(Sesiones[a].Linea)) return intento == 0 ? 1 : 0;
  const int32_t linea = Sesiones[a].Linea;
  const int32_t ncon = ConexionLinea(linea);
  auto afectada = [&](int32_t i) {
    const int32_t l = Sesiones[i].Linea;
    if (!LineaReal(l)) return false;
    // Without a connection only the line's own sessions are affected.
    return ncon == NINGUNO ? l == linea : ConexionLinea(l) == ncon;
  };
  const int32_t ultima = UltimaSesion < MaxSesiones ? UltimaSesion : MaxSesiones - 1;
  if (intento == 0) {
    for (int32_t i = 0; i <= ultima; ++i) {
      TSesion& s = Sesiones[i];
      if (!afectada(i) || s.Posicion >= 0) continue;
      // On a line with a flexible connection, only rings equivalent to a's lose their choices.
      if (ConexionFlexLinea(s.Linea) != NINGUNO && !ConexionesEquivalentes(i, a)) continue;
      if (s.Aula == INDETERMINADO) s.AulaElegida = NINGUNO;
      if (s.Prof == INDETERMINADO) s.ProfElegido = NINGUNO;
    }
    // A separate pass, because both the test for a resolvable session and the search for a teacher
    // read the choices cleared above, including those of other ring members.
    for (int32_t i = 0; i <= ultima; ++i) {
      if (!afectada(i) || !Resoluble(Sesiones[i])) continue;
      const int j = ProfesorAceptable(i);
      if (j >= 0) Resolver(i, j);
    }
    return 1;
  }
  int cuenta = 0;
  for (int32_t i = 0; i <= ultima; ++i) {
    if (!afectada(i) || !Resoluble(Sesiones[i])) continue;
    const int j = ProfesorAceptable(i);
    if (j < 0 || ++cuenta < intento) continue;
    Resolver(i, j);
    return 1;
  }
  return 0;
}

int ComprobarPrefEntidad(const int32_t* ocupacion, const char* codigo, int32_t pos, char umbral) {
  if (!ocupacion) return 0;
  return Evaluar(codigo, pos, umbral, true, [ocupacion](int x) {
    // The second layer follows the first in the same array, PosicionesSemana cells later; a
    // session in either one occupies the position.
    return ocupacion[x] >= 0 || ocupacion[PosicionesSemana + x] >= 0;
  });
}

int ComprobarPrefLinea(const TSesion* s, const char* codigo, int32_t pos, char umbral) {
  if (!s || !codigo || codigo[0] == 0) return 0;
  const TEntidad* e = nullptr;
  const std::pair<int32_t, TEntidad*> candidatos[] = {
      {s->GrupoAsignado, Grupos}, {s->Grupo, Grupos},   {s->ProfAsignado, Profes},
      {s->Prof, Profes},          {s->ProfElegido, Profes}, {s->AulaAsignada, Aulas},
      {s->Aula, Aulas},           {s->AulaElegida, Aulas}};
  // The first valid entity supplies the grid, groups before teachers before classrooms. MaxGrupos
  // can bound all three because the kinds share one capacity.
  for (const auto& [id, arr] : candidatos) {
    if (arr && Id(id, MaxGrupos)) {
      e = &arr[id];
      break;
    }
  }
  const int32_t* rejilla = e ? Ocupacion(e) : nullptr;
  if (!rejilla) return 0;
  const int capas = CapasOcupacion(e);
  const int32_t linea = s->Linea;
  // Only sessions of the same line occupy a position here, and window pairs are judged wherever
  // the slot falls.
  return Evaluar(codigo, pos, umbral, false, [=](int x) {
    for (int l = 0; l < capas; ++l) {
      const int32_t o = rejilla[l * PosicionesSemana + x];
      if (SesionOk(o) && Sesiones[o].Linea == linea) return true;
    }
    return false;
  });
}
