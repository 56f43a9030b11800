#pragma once
// What the generator's search asks again and again and only changes when
// the sessions are built or the data edited: the members and first member
// of a session's ring, whether two rings are equivalent, the classrooms a
// line's patterns name. While a TBusquedaQuieta lives the answers are
// memoized; every answer is built lazily from the data as they stand, and
// all of it is dropped when the last TBusquedaQuieta ends. Outside one the
// callers walk the data as before, so an edit, a regeneration or a file
// read between searches is always seen.

#include <cstdint>
#include <vector>

#include "model/Globales.h"

class TBusquedaQuieta {
 public:
  TBusquedaQuieta();
  ~TBusquedaQuieta();
  TBusquedaQuieta(const TBusquedaQuieta&) = delete;
  TBusquedaQuieta& operator=(const TBusquedaQuieta&) = delete;
};

namespace cache {

// Drops every table: the sessions were rebuilt (the tables rebuild
// themselves when next asked).
void Invalidar();

namespace detalle {
extern int profundidad;
extern const int32_t* anillo;
extern int32_t tam;
extern const uint64_t* resumenAsigGrupo;  // two words per session
extern const int32_t* primera;
extern const uint64_t* resumenClaves;
int EquivalentesLento(int32_t a, int32_t b);
// Per session (tabled), its ring's members with a line and their sorted
// (subject, group) keys, per representative; how many come before it.
extern const std::vector<int32_t>* reales;
extern const std::vector<int64_t>* asigGrupo;
extern const int32_t* posReal;
bool EnClavesLento(const int64_t* claves, int32_t n, int64_t clave);
extern uint64_t cambiosRejillas;
extern uint64_t vaciados;
extern uint64_t resumenesCambiados;
int32_t AnilloLento(int32_t s);
int PuedeTenerLento(int32_t s, int32_t asig, int32_t grupo);
inline uint64_t Bit(int64_t clave) {
  return uint64_t{1} << (static_cast<uint64_t>(clave) * 0x9E3779B97F4A7C15ull >> 58);
}
// A second, independent bit: the (subject, group) summaries keep both, so
// a key is ruled out unless both of its bits are set.
inline uint64_t Bit2(int64_t clave) {
  return uint64_t{1} << (static_cast<uint64_t>(clave) * 0xC2B2AE3D27D4EB4Full >> 58);
}
}  // namespace detalle

// true inside a TBusquedaQuieta.
inline bool Activa() { return detalle::profundidad > 0; }

// true when the tables are sized for the sessions as they stand: then the
// inline readers below may index them with any 0 <= x <= UltimaSesion
// without checking again (a loop over grid cells checks once).
inline bool Dimensionadas() {
  return detalle::profundidad > 0 && detalle::tam == UltimaSesion + 1 && detalle::tam > 0;
}

// The ring's representative of x, or -1 when not known yet; only with
// Dimensionadas() and 0 <= x <= UltimaSesion.
inline int32_t AnilloTabulado(int32_t x) {
  const int32_t r = detalle::anillo[x];
  return r >= 0 ? r : -1;
}

// The summary bits of a (subject, group) key, for PuedeTenerTabulado.
struct TBitsAsigGrupo {
  uint64_t a, b;
};
inline TBitsAsigGrupo BitsAsigGrupo(int32_t asig, int32_t grupo) {
  const int64_t clave = static_cast<int64_t>(asig) << 32 | static_cast<uint32_t>(grupo);
  return {detalle::Bit(clave), detalle::Bit2(clave)};
}
// PuedeTener(x, asig, grupo) != 0 for bits from BitsAsigGrupo; only with
// Dimensionadas() and 0 <= x <= UltimaSesion.
inline bool PuedeTenerTabulado(int32_t x, TBitsAsigGrupo bits) {
  const uint64_t* r = detalle::resumenAsigGrupo + 2 * static_cast<std::size_t>(x);
  return (r[0] & bits.a) != 0 && (r[1] & bits.b) != 0;
}

// ORs x's summary into r[0..1]: a day's summary that PuedeTenerResumen
// reads; only with Dimensionadas() and 0 <= x <= UltimaSesion.
inline void SumarResumen(int32_t x, uint64_t* r) {
  const uint64_t* w = detalle::resumenAsigGrupo + 2 * static_cast<std::size_t>(x);
  r[0] |= w[0];
  r[1] |= w[1];
}
// false when no session whose summaries were ORed into r can have the key
// (PuedeTenerTabulado would say false for every one).
inline bool PuedeTenerResumen(const uint64_t* r, TBitsAsigGrupo bits) {
  return (r[0] & bits.a) != 0 && (r[1] & bits.b) != 0;
}

// The ring's representative of s (the lowest index of its members), or -1
// when s's ring cannot be tabled (outside the sessions, or broken).
inline int32_t Anillo(int32_t s) {
  if (detalle::profundidad > 0 && s >= 0 && s < detalle::tam && detalle::tam == UltimaSesion + 1) {
    const int32_t r = detalle::anillo[s];
    if (r >= 0) return r;
  }
  return detalle::AnilloLento(s);
}

// The members of s's ring that have a subject line, in the order a walk
// from s meets them: v[(inicio + k) % n] for k = 0..n-1. false when the
// ring is not tabled.
struct TReales {
  const int32_t* v;
  int32_t n;
  int32_t inicio;
  // Whether any of them has this subject and group: most asks find none.
  bool Tiene(int32_t asig, int32_t grupo) const {
    const int64_t c = static_cast<int64_t>(asig) << 32 | static_cast<uint32_t>(grupo);
    if (nAsigGrupo > 8) return detalle::EnClavesLento(asigGrupo, nAsigGrupo, c);
    for (int32_t i = 0; i < nAsigGrupo; ++i)
      if (asigGrupo[i] == c) return true;
    return false;
  }
  const int64_t* asigGrupo;  // sorted, unique
  int32_t nAsigGrupo;
};
// Inline: the slot check asks it of most sessions its day meets.
inline bool Reales(int32_t s, TReales* r) {
  const int32_t a = Anillo(s);  // may size and publish the tables
  if (a < 0) return false;
  const std::vector<int32_t>& v = detalle::reales[a];
  r->v = v.data();
  r->n = static_cast<int32_t>(v.size());
  // Counted before s: n when no member with a line follows it.
  const int32_t antes = detalle::posReal[s];
  r->inicio = antes < r->n ? antes : 0;
  const std::vector<int64_t>& ag = detalle::asigGrupo[a];
  r->asigGrupo = ag.data();
  r->nAsigGrupo = static_cast<int32_t>(ag.size());
  return true;
}

// The members with a line of the tabled ring whose representative is r
// (AnilloTabulado, Anillo), as Reales lists them from r; only with
// Dimensionadas().
inline const std::vector<int32_t>& RealesDe(int32_t r) { return detalle::reales[r]; }

// Counts the changes of the occupancy grids: every placement and removal
// of a ring, and every drop of the tables (so a count read in one search
// never matches in the next). A memo of something read from the grids
// holds while the count stands still.
inline void RejillasCambiadas() { ++detalle::cambiosRejillas; }
inline uint64_t CambiosRejillas() { return detalle::cambiosRejillas; }
// Counts the drops of the tables: the sessions were rebuilt, the working
// arrays may have moved, or a search ended.
inline uint64_t Vaciados() { return detalle::vaciados; }
// Counts the changes of the (subject, group) summaries PuedeTenerTabulado
// reads: a ring tabled, the tables sized or dropped. Something worked out
// from them holds while the count stands still.
inline uint64_t ResumenesCambiados() { return detalle::resumenesCambiados; }

// 0 when no member of s's ring with a subject line has this subject and
// group (TReales::Tiene would say false), 1 when one may have (or s's ring
// is not tabled yet), -1 when no table can answer. One read per session,
// for the cells most asks meet.
inline int PuedeTener(int32_t s, int32_t asig, int32_t grupo) {
  if (detalle::profundidad > 0 && s >= 0 && s < detalle::tam &&
      detalle::tam == UltimaSesion + 1) {
    return PuedeTenerTabulado(s, BitsAsigGrupo(asig, grupo)) ? 1 : 0;
  }
  return detalle::PuedeTenerLento(s, asig, grupo);
}

// 1 when a member of s's ring with a subject line has an undetermined
// classroom, 0 when none has, -1 when the ring is not tabled.
int AulaIndeterminada(int32_t s);

// How many members s's ring has; -1 when it is not tabled.
int32_t Miembros(int32_t s);

// PrimeraSesionConexion(s), memoized per session; -2 when not tabled.
inline int32_t Primera(int32_t s) {
  if (Anillo(s) < 0) return -2;
  const int32_t p = detalle::primera[s];
  return p == -3 ? -2 : p;  // -3: not computed yet
}
// Primera(s) for 0 <= s <= UltimaSesion with Dimensionadas() and
// AnilloTabulado(s) >= 0: the ring is not asked for again.
inline int32_t PrimeraTabulada(int32_t s) {
  const int32_t p = detalle::primera[s];
  return p == -3 ? -2 : p;
}
void GuardarPrimera(int32_t s, int32_t primera);

// ConexionesEquivalentes for two tabled rings: every (line, duration) of
// a's ring is found in b's ring. -1 when either is not tabled.
inline int Equivalentes(int32_t a, int32_t b) {
  const int32_t ra = Anillo(a), rb = Anillo(b);
  if (ra >= 0 && rb >= 0) {
    if (ra == rb) return 1;
    // Both summaries built and a key of a's missing from b's: not equivalent.
    const uint64_t ma = detalle::resumenClaves[ra], mb = detalle::resumenClaves[rb];
    if (ma != 0 && mb != 0 && (ma & ~mb) != 0) return 0;
  }
  return detalle::EquivalentesLento(a, b);
}

// Equivalentes for 0 <= a, b <= UltimaSesion with Dimensionadas(), from
// the tables alone: -1 when they cannot say at once.
inline int EquivalentesTabulado(int32_t a, int32_t b) {
  const int32_t ra = detalle::anillo[a], rb = detalle::anillo[b];
  if (ra < 0 || rb < 0) return -1;
  if (ra == rb) return 1;
  const uint64_t ma = detalle::resumenClaves[ra], mb = detalle::resumenClaves[rb];
  if (ma != 0 && mb != 0 && (ma & ~mb) != 0) return 0;
  return -1;
}

// A week grid of one kind of thing (a line, a group...) that the search
// derives from the data: null outside a search; else the grid, with
// *nueva set when it is new and the caller must fill it.
enum ClaseRejilla : int {
  REJILLA_CANDIDATOS = 0,  // a line's merged preferences, as CandidatosSesion builds them
  REJILLA_LINEA,           // MarcaLinea of a line at every position
  REJILLA_GRUPO,           // MarcaConCodigo of an entity at every position
  REJILLA_PROFESOR,
  REJILLA_AULA,
  NUM_CLASES_REJILLA
};
namespace detalle {
extern char* const* rejillas[NUM_CLASES_REJILLA];
extern int32_t nRejillas[NUM_CLASES_REJILLA];
char* RejillaLenta(int clase, int32_t id, bool* nueva);
}  // namespace detalle
inline char* Rejilla(int clase, int32_t id, bool* nueva) {
  if (detalle::profundidad > 0 && clase >= 0 && clase < NUM_CLASES_REJILLA && id >= 0 &&
      id < detalle::nRejillas[clase]) {
    if (char* w = detalle::rejillas[clase][id]) {
      *nueva = false;
      return w;
    }
  }
  return detalle::RejillaLenta(clase, id, nueva);
}

// The session records of line `l`, ascending; null outside a search.
const std::vector<int32_t>* SesionesLinea(int32_t l);

// The classrooms the patterns of line `l` name, in the order AulasPosibles
// lists them (rooms ascending, patterns in order within a room); null when
// not memoized yet. Guardar keeps a list computed by the caller.
const int32_t* AulasLinea(int32_t l, int32_t* n);
void GuardarAulasLinea(int32_t l, const int32_t* aulas, int32_t n);

}  // namespace cache
