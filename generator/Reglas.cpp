/*
 * Tests whether a session may start at a slot, one function per rule: alternation of days, weight
 * of subjects, gaps in the teacher's day, preference marks, and the teacher's daily minimum and
 * maximum. The tests read the occupation grids and place nothing; a further function adds up how
 * far a finished grid falls short of a preference code. Because a search asks the same questions
 * for many slots, answers are remembered in tables. Those tables hold while a stamp, the search
 * cache's counters or a negative "not computed" value say so, so code that changes grids or marks
 * must keep these signals moving.
 */
#include "generator/Reglas.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "generator/Comun.h"
#include "model/Ajustes.h"
#include "model/CacheBusqueda.h"
#include "model/Capacidad.h"
#include "model/Condiciones.h"
#include "model/Organizar.h"
#include "model/Preferencias.h"

using namespace gen;

namespace gen {

// Starts from the stored mark, or '.' without one, and lets the code's items overwrite it in
// order, so the last item that covers the position wins. An item is four characters: day, type,
// first position and end position, the end excluded. With 12 positions a day, position 14 is day
// 1, position 2; an item 'B','x','2','4' covers it and gives 'x'.
char MarcaConCodigo(const char* marcas, const char* codigo, int pos, bool conMarcasHorario) {
  char m = marcas ? marcas[pos] : '.';
  if (!codigo) return m;
  const int porDia = PorDia();
  if (porDia <= 0) return m;
  const int dia = pos / porDia, p = pos % porDia;
  for (int i = 0; i < ItemsPreferencia; ++i) {
    const char* c = codigo + 4 * i;
    const char tipo = c[1];
    // An empty item is passed over, not taken as the end of the code: later items still count.
    if (tipo == 0) continue;
    // These types set no mark on a position; DeficitPreferenciasEntidad weighs them over whole
    // days and windows.
    if (tipo == 'B' || tipo == 'I' || tipo == 'i') continue;
    if (!conMarcasHorario && (tipo == 'a' || tipo == 'd' || tipo == 'o')) continue;
    if (c[0] != PREF_TODOS_DIAS && !(c[0] >= 'A' && c[0] < 'A' + NumDias && c[0] - 'A' == dia))
      continue;
    if (p >= c[2] - '0' && p < c[3] - '0') m = tipo;
  }
  return m;
}

// Merges the line's stored mark with its code by taking the higher character, since marks grow
// stricter in character order. A stored 'p' under a code 'x' gives 'x', while a stored 'x' under a
// code 'p' stays 'x'. Without a matching item the code yields '.', so a stored mark below '.' is
// raised to it.
char MarcaLinea(const TLineaAsig& l, int pos) {
  char t = l.Marcas[pos];
  const char s = MarcaConCodigo(nullptr, l.CodPref, pos, false);
  if ((s == '.' || s == 'p' || s == 'x' || s == 'z') && t < s) t = s;
  return t;
}

// Splits a day at the cuts, which are in hours while positions are half hours, hence the doubling.
// With 12 positions and a single cut at 3 the stretches are [0,6) and [6,12). Both arrays need
// room for seven entries: six cuts and the closing stretch. The result is at least 1.
int TramosDia(int* ini, int* fin) {
  const int porDia = PorDia();
  int n = 0, desde = 0;
  for (int k = 0; k < 6 && Cortes[k] > 0; ++k) {
    const int c = Cortes[k] * 2;
    // A cut that does not advance, or that falls at or past the day's end, would make an empty
    // stretch.
    if (c <= desde || c >= porDia) continue;
    ini[n] = desde;
    fin[n++] = c;
    desde = c;
  }
  ini[n] = desde;
  fin[n++] = porDia;
  return n;
}

}  // namespace gen

namespace {

const TLineaAsig* LineaDe(const TSesion& s) { return EsReal(s) ? &LineasAsig[s.Linea] : nullptr; }

// The first grid that exists of assigned group, group, assigned teacher,
// teacher, resolved teacher, assigned classroom, classroom, resolved one.
const int32_t* RejillaReferencia(const TSesion& s) {
  const struct {
    int32_t id;
    TEntidad* arr;
  } c[] = {{s.GrupoAsignado, Grupos}, {s.Grupo, Grupos},      {s.ProfAsignado, Profes},
           {s.Prof, Profes},          {s.ProfElegido, Profes}, {s.AulaAsignada, Aulas},
           {s.Aula, Aulas},           {s.AulaElegida, Aulas}};
  // The order of the table above is the priority: an assigned entity comes before the plain one of
  // its kind, and groups come before teachers and classrooms.
  for (const auto& e : c)
    if (Id(e.id, MaxGrupos)) return Ocupacion(&e.arr[e.id]);
  return nullptr;
}

// A subject outside the table weighs 0, which ComprobarPonderacion then counts as light.
uint8_t Pond(int32_t asig) {
  return NomAsig && asig >= 0 && asig < MaxNomAsig ? NomAsig[asig].Pond : 0;
}

// The days of the week on which the grid holds a lesson of s's subject
// and group, as a set of bits: what the alternation test reads.
uint32_t LeerDiasConAsignatura(const int32_t* rejilla, const TSesion& s, int D, int porDia) {
  uint32_t dias = 0;
  for (int dia = 0; dia < D && dia < MaxDias; ++dia) {
    bool usado = false;
    // Steps by whole hours, two positions at a time, and leaves the day at the first match, as one
    // lesson is enough to mark it.
    for (int p = 0; p < porDia && !usado; p += 2) {
      const int32_t x = rejilla[dia * porDia + p];
      if (!SesOk(x)) continue;
      RecorrerAnillo(x, [&](int32_t y) {
        const TSesion& o = Sesiones[y];
        if (EsReal(o) && o.Asig == s.Asig && o.Grupo == s.Grupo) usado = true;
        return !usado;
      });
    }
    if (usado) dias |= 1u << dia;
  }
  return dias;
}

// While a TAlternanciaQuieta lives the grids do not change: a group's grid
// is read once into a small table from each (subject, group) key of the
// rings it meets to the days it meets them; a grid that is no group's, or
// one with more keys than the table takes, is read as above.
constexpr int TamTablaDias = 128, MaxClavesGrupo = 96;
// An open-addressing hash table for one group. The entries of claves and dias are left
// uninitialised and mean something only where the bit in ocupadas is set, so clearing those two
// words empties the table. Keeping at most 96 keys in 128 entries guarantees a free entry, which
// is what ends a probe for an absent key.
struct TDiasGrupo {
  uint32_t sello = 0;
  bool desbordado = false;
  uint64_t ocupadas[TamTablaDias / 64] = {};  // one bit per entry in use
  uint64_t claves[TamTablaDias];
  uint8_t dias[TamTablaDias];
  bool Ocupada(int h) const { return (ocupadas[h >> 6] >> (h & 63) & 1u) != 0; }
};
std::vector<TDiasGrupo> g_diasGrupo;
// The stamp of the current quiet period. A table whose sello differs is stale; 0 is kept for
// tables not read yet.
uint32_t g_selloDias = 0;
int g_alternanciaQuieta = 0;

// Subject in the upper half, group in the lower. The casts to 32 unsigned bits keep a negative
// group from spreading its sign over the subject: subject 3 and group 5 give 0x0000000300000005.
uint64_t Clave(int32_t asig, int32_t grupo) {
  return static_cast<uint64_t>(static_cast<uint32_t>(asig)) << 32 | static_cast<uint32_t>(grupo);
}
// Multiplicative hashing: the shift by 57 leaves the top 7 bits, 0 to 127, which is exactly
// TamTablaDias. A change of the table's size needs another shift.
int Hueco(uint64_t clave) { return static_cast<int>(clave * 0x9E3779B97F4A7C15ull >> 57); }

void LeerClavesGrupo(TDiasGrupo& e, const int32_t* rejilla, int D, int porDia) {
  // Stamped before reading, so that a group found to have too many keys is also remembered as such
  // and not read again in the same quiet period.
  e.sello = g_selloDias;
  e.desbordado = false;
  for (uint64_t& o : e.ocupadas) o = 0;
  int n = 0;
  for (int dia = 0; dia < D && dia < MaxDias && !e.desbordado; ++dia)
    for (int p = 0, anterior = -1; p < porDia && !e.desbordado; p += 2) {
      const int32_t x = rejilla[dia * porDia + p];
      // A lesson over several hours gives the same keys again.
      if (!SesOk(x) || x == anterior) continue;
      anterior = x;
      RecorrerAnillo(x, [&](int32_t y) {
        const TSesion& o = Sesiones[y];
        if (!EsReal(o)) return true;
        const uint64_t c = Clave(o.Asig, o.Grupo);
        int h = Hueco(c);
        while (e.Ocupada(h) && e.claves[h] != c) h = (h + 1) % TamTablaDias;
        if (!e.Ocupada(h)) {
          // The table is left half filled here; desbordado tells DiasConAsignatura to disregard it
          // and read the grid directly.
          if (n == MaxClavesGrupo) {
            e.desbordado = true;
            return false;
          }
          ++n;
          e.ocupadas[h >> 6] |= uint64_t{1} << (h & 63);
          e.claves[h] = c;
          e.dias[h] = 0;
        }
        e.dias[h] = static_cast<uint8_t>(e.dias[h] | 1u << dia);
        return true;
      });
    }
}

// Answers from the group's table when it can, and otherwise by reading the grid. The group is
// found from the pointer itself: its distance to the start of OcupacionGrupos must be a whole
// number of group blocks, so a pointer to a later layer or to a teacher's grid takes the direct
// reading.
uint32_t DiasConAsignatura(const int32_t* rejilla, const TSesion& s, int D, int porDia) {
  if (g_alternanciaQuieta == 0 || !OcupacionGrupos || porDia <= 0)
    return LeerDiasConAsignatura(rejilla, s, D, porDia);
  constexpr std::ptrdiff_t kPorGrupo = std::ptrdiff_t{NumMarcos} * PosicionesSemana;
  const std::ptrdiff_t desde = rejilla - OcupacionGrupos;
  if (desde < 0 || desde % kPorGrupo != 0 ||
      desde / kPorGrupo >= static_cast<std::ptrdiff_t>(g_diasGrupo.size()))
    return LeerDiasConAsignatura(rejilla, s, D, porDia);
  TDiasGrupo& e = g_diasGrupo[static_cast<std::size_t>(desde / kPorGrupo)];
  if (e.sello != g_selloDias) LeerClavesGrupo(e, rejilla, D, porDia);
  if (e.desbordado) return LeerDiasConAsignatura(rejilla, s, D, porDia);
  const uint64_t c = Clave(s.Asig, s.Grupo);
  // Linear probing has to use the same step as LeerClavesGrupo. Reaching an unused entry means
  // that the group's grid does not hold the key, hence no days.
  for (int h = Hueco(c); e.Ocupada(h); h = (h + 1) % TamTablaDias)
    if (e.claves[h] == c) return e.dias[h];
  return 0;
}

}  // namespace

TAlternanciaQuieta::TAlternanciaQuieta() {
  // Only the outermost object opens a new quiet period; nested ones share its tables.
  if (g_alternanciaQuieta++ > 0) return;
  const std::size_t grupos = static_cast<std::size_t>(std::clamp(NumGrupos, 0, MaxGrupos));
  if (g_diasGrupo.size() < grupos) g_diasGrupo.resize(grupos);
  // A new stamp makes every table stale at once without touching it, so each group is read again
  // at its first question.
  if (++g_selloDias == 0) {  // wrapped: start the marks afresh
    for (TDiasGrupo& e : g_diasGrupo) e.sello = 0;
    g_selloDias = 1;
  }
}

TAlternanciaQuieta::~TAlternanciaQuieta() { --g_alternanciaQuieta; }

// Answers 3 when the rule does not apply or the day fits, and -1 when the day breaks the pattern.
// Level 1 is milder and answers 0 or 1 instead. Where the line's code holds the alternation
// character, the strict pattern is used whatever the level, and some fitting days answer 2.
int ComprobarAlternancia(const TSesion& s, int32_t slot, int nivel) {
  if (s.Tipo == 'G') return 3;
  const TLineaAsig* l = LineaDe(s);
  bool modoT = false;
  if (l)
    for (std::size_t i = 0; i < sizeof l->CodPref && l->CodPref[i] != 0 && !modoT; ++i)
      modoT = l->CodPref[i] == PREF_ALTERNANCIA;
  if (modoT) nivel = 3;
  // Every early answer is 3: the cheap ones first.
  if (nivel == 0 && !modoT) return 3;
  const int32_t* rejilla = RejillaReferencia(s);
  if (!rejilla) return 3;
  const int n = (l && DatosLineas) ? DatosLineas[s.Linea].NumSesiones : 0;
  const int D = NumDias;
  // With fewer than two sessions or three days there is nothing to alternate; three days leave
  // room for the pattern only with exactly two sessions.
  if (n < 2 || D < 3 || (D == 3 && n != 2)) return 3;
  const int porDia = PorDia();
  if (porDia <= 0 || slot < 0) return 3;
  bool usado[MaxDias + 2] = {};
  // The slot's own day is not excluded: a lesson of the same subject and group already there is
  // simply one more used day.
  const uint32_t dias = DiasConAsignatura(rejilla, s, D, porDia);
  for (int dia = 0; dia < D && dia < MaxDias; ++dia) usado[dia] = (dias >> dia & 1u) != 0;
  const int d = slot / porDia;
  auto u = [&](int k) { return k >= 0 && k < D && k < MaxDias && usado[k]; };
  if (nivel == 1 && !modoT) {
    // Level 1 objects to forming an isolated pair of consecutive days. With day 1 used and day 0
    // free, day 2 answers 0; with both used, the test goes on to the days after it.
    if (d >= 2 && u(d - 1) && !u(d - 2)) return 0;
    if (d < D - 2) return u(d + 1) && !u(d + 2) ? 0 : 1;
    if (d == 0 || d == D - 1) return 1;
    return u(d - 1) && u(d + 1) ? 0 : 1;
  }
  const int F = modoT ? 2 : 3;
  // Three sessions in five days fit without neighbours only on days 0, 2 and 4, so odd days are
  // refused without looking at what is already placed.
  if (D - n == 2 && D % 2 == 1) return d % 2 == 1 ? -1 : 3;
  // One free day in the week, as with four sessions in five days: it should be an inner one. With
  // days 1 and 2 used, day 3 would fill the last inner day and answers -1; the first and last days
  // are accepted.
  if (D - n == 1) {
    if (d == 0 || d == D - 1) return F;
    bool todos = true;
    for (int k = 1; k <= D - 2; ++k)
      if (k != d && !u(k)) todos = false;
    return todos ? -1 : 3;
  }
  if ((d > 0 && u(d - 1)) || (d < D - 1 && u(d + 1))) return -1;
  return F;
}

// Answers 0 to refuse and 1 to accept, also when the group, the slot or the day length gives
// nothing to measure. First comes the day's capacity for the group, then the position in the day
// that the configuration asks of heavy and light subjects.
int ComprobarPonderacion(const TSesion& s, int32_t slot, int flag) {
  if (flag == 0 || !Id(s.Grupo, MaxGrupos) || Grupos[s.Grupo].Id == NINGUNO) return 1;
  const int32_t g = s.Grupo;
  const int factor = (PonderacionGrupos && g < NumGrupos) ? PonderacionGrupos[g] : 1;
  // A factor of 2 switches the rule off for the group.
  if (factor == 2) return 1;
  const int porDia = PorDia();
  const int32_t inicio = InicioLeccion(s, slot);
  if (porDia <= 0 || inicio < 0 || inicio >= PosicionesSemana) return 1;
  const int dia = inicio / porDia;
  const int32_t* c0 = Capa(Grupos, g, 0);
  const int32_t* c1 = Capa(Grupos, g, 1);
  int carga = 0, sitio = 0;
  for (int p = dia * porDia; p < (dia + 1) * porDia && p < PosicionesSemana; ++p) {
    for (const int32_t* c : {c0, c1})
      if (SesOk(c[p])) carga += Pond(Sesiones[c[p]].Asig);
    // Each position not forbidden to the group offers 2 points of capacity, while a lesson uses
    // its subject's weight per position.
    if (Grupos[g].Marcas[p] < 'x') sitio += 2;
  }
  const int w = Pond(s.Asig);
  const int L = Tramo(s);
  // With 12 open positions and factor 1 the capacity is 24. A session of weight 3 over 2 positions
  // adds 6: on a load of 18 it just fits, on a load of 20 it makes 26 and is refused.
  if (factor * sitio < w * L + carga) return 0;
  const int p = inicio % porDia;
  // Integer division: 12 positions and factor 1 give 2. A result of 0 would leave no margin, so
  // NumHoras replaces it.
  int q = factor * porDia / 5;
  if (q == 0) q = NumHoras;
  // Weight 3 is neither heavy nor light and passes the position tests below.
  const bool pesada = w > 3, ligera = w < 3;
  switch (ConfGenerar.PosicionPonderacionAlta) {
    case 'P':
      // Heavy subjects must start at q or earlier and light ones at q or later; a start exactly at
      // q suits both.
      if ((pesada && p > q) || (ligera && p < q)) return 0;
      break;
    case 'F':
      // The same margin counted from the day's end: with 12 positions and q = 2, heavy subjects
      // start at 10 or later and light ones at 10 or earlier.
      if ((pesada && p < porDia - q) || (ligera && p > porDia - q)) return 0;
      break;
    case 'A': {
      // The lessons right before and right after the session's span.
      for (int v : {p - 1, p + L}) {
        if (v < 0 || v >= porDia) continue;
        const int32_t x = c0[dia * porDia + v];
        if (!SesOk(x)) continue;
        const int wv = Pond(Sesiones[x].Asig);
        // Heavy next to heavy or light next to light is refused, so that weights alternate.
        if ((pesada && wv > 3) || (ligera && wv < 3)) return 0;
      }
      break;
    }
    default:
      break;
  }
  return 1;
}

// Compares the teacher's gaps with and without the session at the slot and answers 0 to refuse, 1
// to accept. Gaps are counted inside each stretch of a day, so the break at a cut is not one. How
// many are tolerated depends on how much of the teacher's load is still to be placed.
int ComprobarContiguidad(const TSesion& s, int32_t slot, int nivel) {
  // Taken before the local struct Tramo below, which hides the function of the same name in the
  // rest of the body.
  const int L = Tramo(s);
  if (L == 0 || nivel == 0) return 1;
  int32_t prof = -1;
  // The assigned teacher comes first, then the session's own; the resolved one counts only while
  // the session leaves the teacher undetermined.
  if (Id(s.ProfAsignado)) prof = s.ProfAsignado;
  else if (Id(s.Prof)) prof = s.Prof;
  else if (s.Prof == INDETERMINADO && Id(s.ProfElegido)) prof = s.ProfElegido;
  if (prof < 0) return 1;
  const int porDia = PorDia();
  const int32_t inicio = InicioLeccion(s, slot);
  if (porDia <= 0 || inicio < 0 || inicio >= PosicionesEnUso()) return 1;
  const int32_t* r = Capa(Profes, prof, 0);
  const int d = inicio / porDia;
  int ini[7], fin[7];
  const int tramos = TramosDia(ini, fin);
  // The busy cells of each stretch of a day: how many, the first and the last.
  struct Tramo {
    int cuenta, primero, ultimo;
  };
  // Within a stretch the gaps are the distance from first to last busy position less the busy
  // ones: positions 0, 1, 4 and 5 give 5 - 0 + 1 - 4 = 2. With conS the session's span counts as
  // busy. sola is set when a stretch holds the session and nothing else; it is not cleared here,
  // so the caller starts it as false.
  auto huecos = [&](int dia, bool conS, int* celdas, bool* sola, Tramo* porTramo = nullptr) {
    int total = 0;
    for (int k = 0; k < tramos; ++k) {
      int cuenta = 0, primero = -1, ultimo = -1;
      bool tieneS = false;
      for (int p = ini[k]; p < fin[k]; ++p) {
        const int pos = dia * porDia + p;
        const bool enS = conS && pos >= inicio && pos < inicio + L;
        if (!(r[pos] >= 0 || enS)) continue;
        tieneS = tieneS || enS;
        ++cuenta;
        if (primero < 0) primero = p;
        ultimo = p;
      }
      if (cuenta > 0) total += ultimo - primero + 1 - cuenta;
      if (celdas) *celdas += cuenta;
      if (sola && tieneS && cuenta == L) *sola = true;
      if (porTramo) porTramo[k] = {cuenta, primero, ultimo};
    }
    return total;
  };
  // Each day's gaps and busy cells without the session, per teacher: they
  // change only when a ring is placed or removed, while a search tries many
  // slots between two such changes.
  struct Dia {
    int huecos, celdas;
    Tramo tramos[7];
  };
  static std::vector<uint64_t> contadoEn;
  static std::vector<std::array<Dia, MaxDias>> diasProf;
  const Dia* dias = nullptr;
  // Sized by the school's teachers, grown when a larger school comes.
  const auto profes = static_cast<std::size_t>(std::clamp(NumProfes, 0, MaxProfes));
  if (cache::Activa() && contadoEn.size() < profes) {
    contadoEn.resize(profes, 0);
    diasProf.resize(profes);
  }
  if (cache::Activa() && prof < static_cast<int32_t>(contadoEn.size()) && NumDias <= MaxDias &&
      d < NumDias) {
    auto& t = diasProf[prof];
    // The stored value is the change counter plus one, so the initial 0 cannot match a counter
    // that stands at 0.
    if (contadoEn[prof] != cache::CambiosRejillas() + 1) {
      for (int dia = 0; dia < NumDias; ++dia) {
        t[dia].celdas = 0;
        t[dia].huecos = huecos(dia, false, &t[dia].celdas, nullptr, t[dia].tramos);
      }
      contadoEn[prof] = cache::CambiosRejillas() + 1;  // 0: never counted
    }
    dias = t.data();
  }
  int celdasDia = 0;
  // The comma expression fills celdasDia as well, as the other path does through its pointer.
  const int huecosDiaAntes =
      dias ? (celdasDia = dias[d].celdas, dias[d].huecos) : huecos(d, false, &celdasDia, nullptr);
  // The session would be the teacher's first of that day, which opens no gap with another lesson.
  if (celdasDia == 0) return 1;
  int huecosDespues = 0, huecosAntes = 0, celdas = 0;
  bool sola = false;
  for (int dia = 0; dia < NumDias; ++dia) {
    int c = 0;
    // A day the span does not reach has the same gaps with or without it.
    if (dia != d && (inicio >= (dia + 1) * porDia || inicio + L <= dia * porDia)) {
      const int h = dias ? (c = dias[dia].celdas, dias[dia].huecos) : huecos(dia, false, &c, nullptr);
      huecosDespues += h;
      huecosAntes += h;
      celdas += c;
      continue;
    }
    if (dia == d && dias) {
      // The day of the span from its stretches counted without it: only the
      // span's own cells are read.
      const int base = d * porDia;
      for (int k = 0; k < tramos; ++k) {
        // A copy, since the remembered stretch must stay without the session for the next slot
        // tried.
        Tramo t = dias[d].tramos[k];
        const int desde = std::max(ini[k], inicio - base), hasta = std::min(fin[k], inicio + L - base);
        for (int p = desde; p < hasta; ++p) {
          // Cells already busy are in the count, so only free ones are added. A stretch busy at 0
          // and 1, with a span over 4 and 5, goes from 2 cells to 4 and from last position 1 to 5,
          // which makes 2 gaps.
          if (r[base + p] < 0) ++t.cuenta;
          if (t.primero < 0 || p < t.primero) t.primero = p;
          t.ultimo = std::max(t.ultimo, p);
        }
        if (t.cuenta > 0) huecosDespues += t.ultimo - t.primero + 1 - t.cuenta;
        if (desde < hasta && t.cuenta == L) sola = true;
      }
      continue;
    }
    huecosDespues += huecos(dia, true, dia == d ? nullptr : &c, dia == d ? &sola : nullptr);
    if (dia != d) {
      huecosAntes += huecos(dia, false, nullptr, nullptr);
      celdas += c;
    }
  }
  // The teacher has other lessons that day, yet the session would stand alone in its stretch.
  if (sola) return 0;
  huecosAntes += huecosDiaAntes;
  celdas += celdasDia + L;
  // Level 100 tolerates no gap at all in the week.
  if (nivel == 100 && huecosDespues > 0) return 0;
  const int clase = (HorasClaseProfes && prof < NumProfes) ? HorasClaseProfes[prof] : 0;
  int res = 1;
  // Gaps are accepted while enough load remains to fill them. With clase 40, celdas 34,
  // ContiguidadDesde 3 and level 2, the remainder is 6 and the limit 4 plus the gaps: 2 gaps pass,
  // 3 do not.
  if (clase - celdas < (ConfGenerar.ContiguidadDesde - nivel) * 4 + huecosDespues) res = 0;
  // The softer levels accept after all when the slot helps: level 2 needs fewer gaps than before,
  // level 1 only that they do not grow.
  if (nivel == 2 && huecosDespues < huecosAntes) res = 1;
  if (nivel == 1 && huecosDespues <= huecosAntes) res = 1;
  // A span of an odd number of positions leaves half an hour over. For these the group's grid
  // replaces the result so far: the other half of the broken hour must be taken already. One
  // position at 3 needs 2 busy and 3 free; one at 2 needs 3 busy and 2 free.
  if (L % 2 == 1 && Id(s.Grupo, MaxGrupos)) {
    const int32_t* gr = Capa(Grupos, s.Grupo, 0);
    const int p = inicio % porDia;
    const int base = d * porDia;
    auto ocupada = [&](int q) { return q >= 0 && q < porDia && gr[base + q] >= 0; };
    const bool apoyo = (p % 2 == 1 && ocupada(p - 1) && !ocupada(p)) ||
                       ((p + L) % 2 == 1 && ocupada(p + L) && !ocupada(p + L - 1));
    res = apoyo ? 1 : 0;
  }
  return res;
}

namespace {

// Per kind of decoded week (line, group, teacher, classroom) and id, whether
// every mark of it is neutral: 1 yes, 0 no, -1 not looked at yet. Kept with
// the weeks while the search's tables stand.
struct TNeutras {
  // The cache's emptying counter when the answers were gathered; hechas tells a first use from a
  // counter that happens to be 0.
  uint64_t vaciados = 0;
  bool hechas = false;
  std::vector<int8_t> v[4];
};
TNeutras g_neutras;

// Forgets the answers once the search cache has been emptied since they were gathered. It has to
// run before NeutraSabida, which does not check this itself.
void AlDiaNeutras() {
  TNeutras& t = g_neutras;
  if (!t.hechas || t.vaciados != cache::Vaciados()) {
    for (auto& v : t.v) v.clear();
    t.hechas = true;
    t.vaciados = cache::Vaciados();
  }
}

// Whether the week is already known neutral (its grid then exists too).
bool NeutraSabida(int clase, int32_t id) {
  const std::vector<int8_t>& v = g_neutras.v[clase];
  return id >= 0 && static_cast<std::size_t>(id) < v.size() && v[static_cast<std::size_t>(id)] == 1;
}

// Whether a preference code holds no item: it then changes no mark.
bool SinItems(const char* codigo) {
  // Looks at the type character of all items, the one MarcaConCodigo uses to pass over an empty
  // item.
  for (int i = 0; i < ItemsPreferencia; ++i)
    if (codigo[4 * i + 1] != 0) return false;
  return true;
}

// MarcaLinea at every position: without items the code only raises a mark
// below neutral to neutral.
void SemanaLinea(const TLineaAsig& l, char* w) {
  if (!SinItems(l.CodPref)) {
    for (int p = 0; p < PosicionesSemana; ++p) w[p] = MarcaLinea(l, p);
    return;
  }
  for (int p = 0; p < PosicionesSemana; ++p) w[p] = l.Marcas[p] < '.' ? '.' : l.Marcas[p];
}

// MarcaConCodigo of an entity at every position: without items, its marks.
void SemanaEntidad(const TEntidad& e, char* w) {
  if (!SinItems(e.CodPref)) {
    for (int p = 0; p < PosicionesSemana; ++p) w[p] = MarcaConCodigo(e.Marcas, e.CodPref, p, true);
    return;
  }
  std::memcpy(w, e.Marcas, PosicionesSemana);
}

// Per session, the group, teacher and classroom with which every week the
// preference test reads was found neutral with no code: asked again with the
// same ones it answers at once, without looking up the four weeks. Kept
// with the weeks while the search's tables stand.
using TIdsNeutros = std::array<int32_t, 3>;
// Negative ids stand for an absent entity in the preference test, so the entry for "nothing known"
// uses a value apart from -1.
constexpr TIdsNeutros kSinNeutros = {INT32_MIN, INT32_MIN, INT32_MIN};
struct TNeutrasSesion {
  uint64_t vaciados = 0;
  bool hechas = false;
  std::vector<TIdsNeutros> ids;
};
TNeutrasSesion g_neutrasSesion;

// Finds the session's entry by its place in the Sesiones array. A session held elsewhere, such as
// a copy, has no entry and gets null, as does one beyond the size the table was given; the caller
// then takes the long way.
TIdsNeutros* NeutrosDe(const TSesion& s) {
  if (!Sesiones || &s < Sesiones || &s >= Sesiones + MaxSesiones) return nullptr;
  const auto i = static_cast<std::size_t>(&s - Sesiones);
  TNeutrasSesion& t = g_neutrasSesion;
  if (t.hechas && t.vaciados == cache::Vaciados() && i < t.ids.size()) return &t.ids[i];
  if (UltimaSesion < 0) return nullptr;
  if (!t.hechas || t.vaciados != cache::Vaciados()) {
    t.ids.clear();
    t.hechas = true;
    t.vaciados = cache::Vaciados();
  }
  // Sized once per search: the table does not move while the search runs.
  if (t.ids.empty()) t.ids.assign(static_cast<std::size_t>(UltimaSesion) + 1, kSinNeutros);
  return i < t.ids.size() ? &t.ids[i] : nullptr;
}

// Looks at the week's marks once and remembers the answer; nueva forces another look, because the
// week has just been decoded again.
bool SemanaNeutra(int clase, int32_t id, const char* semana, bool nueva) {
  AlDiaNeutras();
  std::vector<int8_t>& v = g_neutras.v[clase];
  if (id < 0) return false;
  if (static_cast<std::size_t>(id) >= v.size()) v.resize(static_cast<std::size_t>(id) + 1, -1);
  int8_t& n = v[static_cast<std::size_t>(id)];
  if (n < 0 || nueva) n = std::all_of(semana, semana + PosicionesSemana, [](char c) { return c == '.'; }) ? 1 : 0;
  return n == 1;
}

}  // namespace

// Lends the table of neutral ids, indexed by session, so that a caller can compare the group,
// teacher and classroom itself. When the table does not belong to the current state of the cache
// the result is null and the count 0. The pointer holds only until the table is rebuilt.
const std::array<int32_t, 3>* PreferenciasNeutras(std::size_t* n) {
  const TNeutrasSesion& t = g_neutrasSesion;
  *n = 0;
  if (!cache::Activa() || !t.hechas || t.vaciados != cache::Vaciados() || t.ids.empty())
    return nullptr;
  *n = t.ids.size();
  return t.ids.data();
}

// Answers 0 to refuse, 1 to accept and 2 to accept a span that touches an obligatory mark 'o'. The
// shortcuts come first, from cheapest to dearest: the session's remembered ids, the weeks known as
// neutral, then decoding the weeks. A neutral week holds '.' everywhere and no code, which none of
// the tests below can refuse, so those shortcuts answer 1.
int ComprobarPreferencias(const TSesion& s, int32_t slot, int flag) {
  const int32_t inicio = InicioLeccion(s, slot);
  if (inicio < 0) return 1;
  const int32_t ids[3] = {GrupoEf(s), ProfEf(s), AulaEf(s)};
  // The session's entities found neutral before: nothing else is read.
  TIdsNeutros* const neutros = cache::Activa() ? NeutrosDe(s) : nullptr;
  if (neutros && (*neutros)[0] == ids[0] && (*neutros)[1] == ids[1] && (*neutros)[2] == ids[2])
    return 1;
  const TLineaAsig* l = LineaDe(s);
  const int L = Tramo(s);
  const TEntidad* ents[3] = {nullptr, nullptr, nullptr};
  const TEntidad* arrays[3] = {Grupos, Profes, Aulas};
  for (int k = 0; k < 3; ++k)
    if (ids[k] >= 0) ents[k] = &arrays[k][ids[k]];
  const int fin = inicio + L < PosicionesSemana ? inicio + L : PosicionesSemana;
  // Within a search each week of marks is decoded once.
  const char* semanas[4] = {nullptr, nullptr, nullptr, nullptr};
  if (cache::Activa()) {
    const TIdsNeutros actuales = {ids[0], ids[1], ids[2]};
    // Every week already seen neutral in this search: the answer below
    // without fetching them.
    AlDiaNeutras();
    bool sabidas = !l || (l->CodPref[0] == 0 && NeutraSabida(0, static_cast<int32_t>(l - LineasAsig)));
    for (int k = 0; k < 3 && sabidas; ++k)
      sabidas = !ents[k] || (ents[k]->CodPref[0] == 0 && NeutraSabida(k + 1, ids[k]));
    if (sabidas) {
      if (neutros) *neutros = actuales;
      return 1;
    }
    bool nueva = false;
    // Every week neutral and no code: nothing to refuse, nothing obligatory.
    bool neutras = !l || l->CodPref[0] == 0;
    if (l) {
      const auto id = static_cast<int32_t>(l - LineasAsig);
      char* w = cache::Rejilla(cache::REJILLA_LINEA, id, &nueva);
      // A new week must be filled before anything reads it. This happens even when an earlier week
      // has ruled out neutrality, since marcas takes its marks from here.
      if (w && nueva) SemanaLinea(*l, w);
      semanas[0] = w;
      neutras = neutras && w && SemanaNeutra(0, id, w, nueva);
    }
    for (int k = 0; k < 3; ++k) {
      if (!ents[k]) continue;
      char* w = cache::Rejilla(cache::REJILLA_GRUPO + k, ids[k], &nueva);
      if (w && nueva) SemanaEntidad(*ents[k], w);
      semanas[k + 1] = w;
      neutras = neutras && w && ents[k]->CodPref[0] == 0 && SemanaNeutra(k + 1, ids[k], w, nueva);
    }
    if (neutras) {
      if (neutros) *neutros = actuales;
      return 1;
    }
  }
  // Gives the four marks at a position, for line, group, teacher and classroom. Where no decoded
  // week is at hand it works the mark out directly, with the same result.
  auto marcas = [&](int p, char* m) {
    m[0] = semanas[0] ? semanas[0][p] : l ? MarcaLinea(*l, p) : '.';
    for (int k = 0; k < 3; ++k)
      m[k + 1] = semanas[k + 1] ? semanas[k + 1][p]
                 : ents[k]     ? MarcaConCodigo(ents[k]->Marcas, ents[k]->CodPref, p, true)
                               : '.';
  };
  // The strict reading of the marks. Otherwise only 'z' refuses and the answer 2 is not given.
  if (ConfGenerar.Prohibiciones == 1 && ConfGenerar.GeneracionAvanzada == 0) {
    bool obligatoria = false;
    // By character order, 'o' as the ceiling refuses 'p', 'x' and 'z', while 'p' as the ceiling
    // still lets 'p' through.
    const char tope = flag ? 'o' : 'p';
    for (int p = inicio; p < fin; ++p) {
      char m[4];
      marcas(p, m);
      for (char c : m) {
        if (c == 'o') obligatoria = true;
        if (c > tope) return 0;
      }
    }
    const char umbral = flag ? 'p' : 'x';
    // An empty code asks nothing (the tests would say 0): the codes are
    // looked at once, not at every position.
    const TEntidad* conCodigo[3];
    int nCodigo = 0;
    for (const TEntidad* e : ents)
      if (e && e->CodPref[0] != 0) conCodigo[nCodigo++] = e;
    const bool lineaConCodigo = l && l->CodPref[0] != 0;
    if (nCodigo > 0 || lineaConCodigo)
      for (int p = inicio; p < fin; ++p) {
        for (int k = 0; k < nCodigo; ++k)
          if (ComprobarPrefEntidad(Ocupacion(conCodigo[k]), conCodigo[k]->CodPref, p, umbral) > 0)
            return 0;
        if (lineaConCodigo && ComprobarPrefLinea(&s, l->CodPref, inicio, umbral) > 0) return 0;
      }
    return obligatoria ? 2 : 1;
  }
  for (int p = inicio; p < fin; ++p) {
    char m[4];
    marcas(p, m);
    for (char c : m)
      if (c == 'z') return 0;
  }
  if (inicio < PosicionesEnUso()) {
    for (const TEntidad* e : ents)
      if (e && e->CodPref[0] != 0 && ComprobarPrefEntidad(Ocupacion(e), e->CodPref, inicio, 'z') > 0)
        return 0;
    if (l && l->CodPref[0] != 0 && ComprobarPrefLinea(&s, l->CodPref, inicio, 'z') > 0) return 0;
  }
  return 1;
}

// Checks the teacher's daily limits, with the session counted at the slot if one is given, or the
// grid as it stands if s is null or the slot is unusable. Answers 0 when a day exceeds the
// maximum, or when the load still to be placed can no longer bring the open days up to the
// minimum.
int ComprobarMinimoSesiones(int32_t prof, const TSesion* s, int32_t slot, int flag) {
  if (flag == 0) return 1;
  if (s && s->PosicionLeccion != 0) return 1;
  const int porDia = PorDia();
  const int u = Paso();
  if (porDia <= 0) return 1;
  int d = -1;
  if (s && slot >= 0) {
    const int32_t inicio = InicioLeccion(*s, slot);
    if (inicio >= 0 && inicio < PosicionesEnUso()) d = inicio / porDia;
  }
  int32_t t = -1;
  // An explicit teacher takes precedence over the session's own.
  if (prof >= 0 && prof != NINGUNO) t = prof;
  else if (s) t = ProfEf(*s);
  if (!Id(t)) return 1;
  const int32_t* r = Capa(Profes, t, 0);
  int cuenta[MaxDias] = {}, carga[MaxDias] = {};
  const int D = NumDias < MaxDias ? NumDias : MaxDias;
  for (int dia = 0; dia < D; ++dia)
    for (int p = 0; p < porDia; p += u) {
      const int32_t x = r[dia * porDia + p];
      if (!SesOk(x) || Sesiones[x].Tipo == 'G') continue;
      ++cuenta[dia];
      carga[dia] += Sesiones[x].Duracion;
    }
  // The candidate is not in the grid yet, so it is added to its day by hand before the limits are
  // tested.
  if (s && s->Tipo != 'G' && d >= 0 && d < D) {
    ++cuenta[d];
    carga[d] += s->Duracion;
  }
  const int MIN = Profes[t].MinHDia, MAX = Profes[t].MaxHDia;
  if (d < 0) {
    for (int dia = 0; dia < D; ++dia)
      if (cuenta[dia] > 1 && carga[dia] > MAX * u) return 0;
  } else {
    // A single session longer than the maximum is let through, as no other day would suit it
    // better.
    if (cuenta[d] >= 2 && carga[d] > MAX * u) return 0;
    // Load that goes towards the day's own minimum takes nothing from the other days.
    if (carga[d] <= MIN * u || cuenta[d] == 0) return 1;
  }
  // Negative means not computed yet. The two values are kept afterwards, so a change in the
  // teacher's load, marks or code shows here only once they are set negative again.
  if (HorasClaseMinimo[t] < 0 || DiasBloqueadosMinimo[t] < 0) {
    HorasClaseMinimo[t] = HorasClaseProf(t);
    char rejilla[PosicionesSemana];
    std::memset(rejilla, '.', sizeof rejilla);
    FundirPreferencias(rejilla, Profes[t].Marcas, 0);
    FundirCodigoPreferencias(rejilla, Profes[t].CodPref, 0);
    int bloqueados = 0;
    for (int dia = 0; dia < D; ++dia) {
      int vetadas = 0;
      for (int p = 0; p < porDia; ++p) vetadas += rejilla[dia * porDia + p] > 'w' ? 1 : 0;
      // A day whose unforbidden positions cannot hold the minimum is left out of the count. With
      // 12 positions, MIN 3 and u 2, 7 forbidden ones leave 5, less than the 6 needed.
      if (porDia - vetadas < MIN * u) ++bloqueados;
    }
    DiasBloqueadosMinimo[t] = bloqueados;
  }
  const int C = HorasClaseMinimo[t];
  // The load is too small to give every day the minimum, so the rule asks nothing.
  if (C < D * MIN * u) return 1;
  int abiertos = D - DiasBloqueadosMinimo[t], total = 0;
  for (int dia = 0; dia < D; ++dia) {
    total += carga[dia];
    if (carga[dia] >= MIN * u) --abiertos;
  }
  if (abiertos < 1) return 1;
  // With 5 days, none blocked, MIN 3, u 2 and C 30, two days loaded with 10 leave 10 for 3 open
  // days: 10 / 3 = 3, below 6, so the answer is 0.
  return (C - total) / abiertos < MIN * u ? 0 : 1;
}

// Adds up what the grid lacks to meet the items of the code that speak of free time. The grid must
// have its second layer right after the first, since both are read. Terms carry their sign, so a
// surplus in one item can offset a lack in another; the sum is cut at 0 at the end.
int DeficitPreferenciasEntidad(const int32_t* ocupacion, const char* codigo) {
  if (!ocupacion || !codigo) return 0;
  const int porDia = PorDia();
  const int D = NumDias < MaxDias ? NumDias : MaxDias;
  auto ocupada = [&](int pos) { return ocupacion[pos] >= 0 || ocupacion[PosicionesSemana + pos] >= 0; };
  auto acotar = [porDia](int v) { return v < 0 ? 0 : (v > porDia ? porDia : v); };
  auto ventanaOcupada = [&](int dia, int a, int b) {
    if (dia < 0 || dia >= D) return false;
    for (int p = acotar(a); p < acotar(b); ++p)
      if (ocupada(dia * porDia + p)) return true;
    return false;
  };
  // Gives -1 for all days, a day index for a digit or letter, and -2 for other characters;
  // ventanaOcupada reports a day of -2 as not busy.
  auto diaItem = [](char c) {
    if (c == PREF_TODOS_DIAS) return -1;
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'G') return c - 'A';
    return -2;
  };
  int total = 0;
  // Counts whole items only: a remainder of fewer than four characters is dropped.
  const int items = static_cast<int>(strnlen(codigo, TamCodigoPreferencias - 1)) / 4;
  for (int i = 0; i < items; ++i) {
    const char* it = codigo + 4 * i;
    if (it[1] == 'B') {
      int ini[7], fin[7];
      const int n = TramosDia(ini, fin);
      int exigidos = it[2] - '0';
      if (exigidos < 0) exigidos = 0;
      if (exigidos > n) exigidos = n - 1;
      const int dia = diaItem(it[0]);
      for (int k = 0; k < 7; ++k) {
        int libres = n;
        if (k < D && (dia == -1 || dia == k)) {
          libres = 0;
          // A stretch is free when neither layer has a busy position in it. With two stretches
          // both in use and one asked to be free, the day adds 1 - 0 = 1.
          for (int r = 0; r < n; ++r) libres += ventanaOcupada(k, ini[r], fin[r]) ? 0 : 1;
        }
        total += exigidos - libres;
      }
    } else if (it[1] == 'I') {
      // An 'I' item counts only together with an 'i' right after it; the extra step of i keeps the
      // second half from being read as an item of its own.
      if (i + 1 >= items || codigo[4 * (i + 1) + 1] != 'i') continue;
      const char* it2 = codigo + 4 * (i + 1);
      ++i;
      const int d1 = diaItem(it[0]), d2 = diaItem(it2[0]);
      if (d1 == -1 || d2 == -1) {
        // If either half asks for all days, both windows are examined on every day, and each busy
        // window adds 1.
        for (int k = 0; k < D; ++k) {
          total += ventanaOcupada(k, it[2] - '0', it[3] - '0') ? 1 : 0;
          total += ventanaOcupada(k, it2[2] - '0', it2[3] - '0') ? 1 : 0;
        }
      } else {
        total += ventanaOcupada(d1, it[2] - '0', it[3] - '0') ? 1 : 0;
        total += ventanaOcupada(d2, it2[2] - '0', it2[3] - '0') ? 1 : 0;
      }
    } else if (it[0] >= '1' && it[0] <= '9') {
      int libres = 0;
      for (int k = 0; k < D; ++k) libres += ventanaOcupada(k, it[2] - '0', it[3] - '0') ? 0 : 1;
      // Here the first digit is how many days must have the window free. Asking for 2 when only
      // one day has it free adds 1.
      total += (it[0] - '0') - libres;
    }
  }
  return total > 0 ? total : 0;
}
