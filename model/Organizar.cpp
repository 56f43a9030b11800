/*
 * Scores the subject lines by difficulty and expands them, in the sorted order, into the records
 * of Sesiones. ReservarTrabajoNumerar sets up the work arrays, the caller fills in the counts,
 * PuntuarLineas scores and sorts, and Apilar builds the sessions and frees the order. Apilar runs
 * the same walk, Recorrer, twice: once to count and once to write. Records that belong together
 * are linked into rings through Siguiente.
 */
#include "model/Organizar.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "model/CacheBusqueda.h"
#include "model/Capacidad.h"
#include "model/Cadenas.h"
#include "model/Conexiones.h"
#include "model/Globales.h"
#include "model/Memoria.h"
#include "model/Mensajes.h"
#include "model/Nombres.h"
#include "model/Regenerar.h"
#include "platform/files/Archivos.h"
#include "platform/ui/Ui.h"

// Owned here: filled by ReservarTrabajoNumerar, and freed by Apilar or LiberarTrabajoNumerar.
TOrdenLinea* OrdenLineas = nullptr;
int32_t NumOrdenLineas = 0;
int32_t* HorasClaseGrupos = nullptr;
int32_t* HorasClaseProfes = nullptr;
int32_t* HorasClaseAulas = nullptr;
uint8_t* PonderacionGrupos = nullptr;
double* CargaGrupos = nullptr;
double* CargaProfes = nullptr;
double* CargaAulas = nullptr;
double* TerminoConexion = nullptr;
TAulaTrabajo* AulasTrabajo = nullptr;
int32_t* AlumnosProfTrabajo = nullptr;

namespace {

// Steps are numbered from 1, so 0 makes none of them fail.
int g_fallarEnPaso = 0;

// Frees the old array first, so numbering can be repeated without leaking. At least one element is
// requested, because calloc of zero elements may return null and would pass for a failure. The new
// memory is zeroed.
template <class T>
bool Reservar(T*& p, int n, int paso, const char* lugar) {
  std::free(p);
  p = nullptr;
  if (paso != g_fallarEnPaso) p = static_cast<T*>(std::calloc(n > 0 ? n : 1, sizeof(T)));
  if (p) return true;
  MemoriaInsuficiente(lugar);
  return false;
}

template <class T>
void Liberar(T*& p) {
  std::free(p);
  p = nullptr;
}

bool EsConexion(int32_t n) { return n >= 1 && n < MaxConexiones; }

bool Vacio(const char* campo) { return campo[0] == '\0'; }

// The load ratio of a live entity below 29998, else 0.
double Carga(const double* cargas, int32_t id, int32_t num, const TEntidad* arr) {
  if (!cargas || id < 0 || id >= INDETERMINADO || id >= num || arr[id].Id == NINGUNO) return 0;
  return cargas[id];
}

// Builds one session unit record from line `linea`.
void LlenarDesdeLinea(TSesion& s, int32_t linea, int u) {
  const TLineaAsig& l = LineasAsig[linea];
  const TDatosLinea* d = DatosLineas ? &DatosLineas[linea] : nullptr;
  // The ring link, block and connection fields are not set here; Recorrer fills them after this
  // call.
  s.Linea = linea;
  s.Asig = l.IdAsig;
  s.Grupo = l.IdGrupo;
  s.Prof = l.IdProf;
  s.Aula = l.IdAula;
  s.FilaAsigProf = d ? d->FilaAsigProf : NINGUNO;
  s.Flags = 0;
  s.Posicion = -1;
  s.Duracion = static_cast<uint8_t>(u);
  s.Alumnos = l.NAlum;
  s.Tipo = l.Tipo;
  s.Edificio = l.Edificio;
  // A line without a building takes the first one of its classroom, provided the id is a real
  // record and not a special value.
  if (s.Edificio == 0 && l.IdAula >= 0 && l.IdAula < INDETERMINADO && l.IdAula < MaxAulas)
    s.Edificio = Aulas[l.IdAula].Edificio[0];
  s.PuestaAMano = 0;
  s.Marco = d ? d->Marco : 0;
}

// One walk over the lines in order, creating the records or only counting
// them. Returns the number of records.
int Recorrer(bool crear) {
  // Lengths are in half hours: one record covers 1 when half hours are in use, otherwise 2.
  const int u = 2 - (MediasHoras ? 1 : 0);
  bool hecha[MaxConexiones] = {};
  int n = 0;
  // The counting pass gets null here. The loops must still advance n exactly as when creating,
  // since Apilar checks the capacity with that count.
  auto nueva = [&]() -> TSesion* { return crear ? &Sesiones[n] : nullptr; };

  for (int32_t o = 0; o < NumOrdenLineas; ++o) {
    const int32_t L = OrdenLineas[o].Linea;
    if (L < 0 || L >= NumLineas || LineasAsig[L].Id == NINGUNO) continue;
    const TLineaAsig& linea = LineasAsig[L];
    TDatosLinea* datos = DatosLineas ? &DatosLineas[L] : nullptr;

    // The line's connection, all of its blocks at once.
    const int32_t cx = EsConexion(linea.NConFlex) ? linea.NConFlex
                       : EsConexion(linea.NCon)   ? linea.NCon
                                                  : NINGUNO;
    // NConFlex takes precedence over NCon. The first line in the order that belongs to a
    // connection creates the sessions of all its lines, so the flag keeps the later ones from
    // repeating them.
    if (cx != NINGUNO && !hecha[cx]) {
      hecha[cx] = true;
      TConexion& c = Conexiones[cx];
      const TCeldaConexion* m = MatrizDe(c);
      const int filas = c.Filas, columnas = c.Columnas;
      int16_t prevNCon = linea.NCon, prevNConFlex = linea.NConFlex;
      for (int col = 0; m && filas > 0 && col < columnas;) {
        bool hayLinea = false;
        // A column with no line in any row produces no records, not even placeholders.
        for (int r = 0; r < filas && !hayLinea; ++r) {
          const int32_t x = m[r * columnas + col].Linea;
          hayLinea = x >= 0 && x < MaxLineas;
        }
        if (!hayLinea) {
          ++col;
          continue;
        }
        // The summary row, stored after the last real row, delimits the blocks: neighbouring
        // columns with equal values form one. Values 2, 2, 1 give a block two columns wide and
        // then one of a single column; with 3 rows these take 6 and 3 records.
        const uint8_t bloque = m[filas * columnas + col].Duracion;
        int w = 1;
        while (col + w < columnas && m[filas * columnas + col + w].Duracion == bloque) ++w;
        const int primero = n;
        const int total = filas * w;
        for (int k = col; k < col + w; ++k) {
          for (int r = 0; r < filas; ++r, ++n) {
            TSesion* s = nueva();
            if (!s) continue;
            const TCeldaConexion& celda = m[r * columnas + k];
            if (celda.Linea >= 0 && celda.Linea < NumLineas) {
              LlenarDesdeLinea(*s, celda.Linea, u);
              // Replaces the unit length that LlenarDesdeLinea has just stored.
              s->Duracion = celda.Duracion;
              s->ColumnaBloque = celda.ColumnaBloque;
              s->PosicionLeccion = celda.PosLeccion;
              s->AnchoLeccion = celda.AnchoLeccion;
              s->IdBloque = celda.IdBloque;
              const TLineaAsig& lc = LineasAsig[celda.Linea];
              s->NCon = lc.NCon;
              s->NConFlex = lc.NConFlex;
              s->NivelCon = lc.NivelCon;
              // Remembered so that placeholders after this cell carry the connection numbers of
              // the last real line.
              prevNCon = lc.NCon;
              prevNConFlex = lc.NConFlex;
            } else {
              // A placeholder: an empty cell of the block, never placed.
              s->Posicion = -1;
              s->NCon = prevNCon;
              s->NConFlex = prevNConFlex;
              s->Marco = 0;
            }
            // Stored in a byte: row and column numbers from 255 up become 254.
            s->FilaMatriz = static_cast<uint8_t>(r < 255 ? r : 254);
            s->ColumnaMatriz = static_cast<uint8_t>(k < 255 ? k : 254);
            // The first record points to the last and the others to the one before. Four records
            // from 10 give 10 to 13, 11 to 10, 12 to 11 and 13 to 12, so the block closes in a
            // ring.
            s->Siguiente = (n == primero) ? primero + total - 1 : n - 1;
          }
        }
        col += w;
      }
    }

    // The line's own sessions; those it also has as connected entries were
    // created with the connection.
    if (!datos) continue;
    // Works on copies, so that the counting pass leaves the line's data as it was; only the
    // creating pass stores the marks.
    uint8_t longitudes[15], entradas[15];
    std::memcpy(longitudes, datos->Longitudes, sizeof longitudes);
    std::memcpy(entradas, datos->EntradasCon, sizeof entradas);
    // Each connected entry cancels one equal length, not all of them: lengths 2, 2, 4 with a
    // single entry 2 leave 2 and 4 as the line's own sessions.
    for (int i = 0; i < 14 && longitudes[i] != 0; ++i) {
      for (int j = 0; j < 14 && entradas[j] != 0; ++j) {
        if (entradas[j] == longitudes[i]) {
          longitudes[i] = entradas[j] = '*';
          break;
        }
      }
    }
    if (crear) {
      std::memcpy(datos->Longitudes, longitudes, sizeof longitudes);
      std::memcpy(datos->EntradasCon, entradas, sizeof entradas);
    }
    int propio = 0;
    for (int i = 0; i < 14 && longitudes[i] != 0; ++i) {
      if (longitudes[i] == '*') continue;
      const int largo = longitudes[i];
      // A length of 6 with unit 2 takes three records; a length shorter than the unit still takes
      // one.
      const int w = largo / u > 0 ? largo / u : 1;
      int16_t bloque = NINGUNO;
      // Only lessons longer than one unit get a block number, and only while creating, so counting
      // uses up no numbers.
      if (largo > u && crear) bloque = static_cast<int16_t>(++ContadorBloques);
      const int primero = n;
      for (int k = 0; k < w; ++k, ++n, ++propio) {
        TSesion* s = nueva();
        if (!s) continue;
        LlenarDesdeLinea(*s, L, u);
        s->ColumnaBloque = 0;
        s->PosicionLeccion = static_cast<int16_t>(k);
        s->AnchoLeccion = static_cast<int16_t>(w);
        s->IdBloque = bloque;
        // These sessions are independent of any connection, even when their line belongs to one.
        s->NCon = s->NConFlex = s->NivelCon = NINGUNO;
        s->FilaMatriz = 0;
        // propio runs on across all the line's own lessons, so each record gets the next column.
        s->ColumnaMatriz = static_cast<uint8_t>(propio < 255 ? propio : 254);
        // The same ring shape as for connections; a lesson of one record points to itself.
        s->Siguiente = (w == 1) ? n : (k == 0 ? primero + w - 1 : n - 1);
      }
    }
  }
  return n;
}

}  // namespace

namespace prueba {
void FallarTrabajoNumerarEnPaso(int paso) { g_fallarEnPaso = paso; }
}  // namespace prueba

int ReservarTrabajoNumerar() {
  // The chain stops at the first failure. Arrays already allocated stay until the next call or
  // until LiberarTrabajoNumerar.
  const bool ok =
      Reservar(AulasTrabajo, NumAulas + 5, 1, "EN NUMERAR 6") &&
      Reservar(AlumnosProfTrabajo, NumProfes, 2, "EN NUMERAR 7") &&
      Reservar(HorasClaseProfes, NumProfes, 3, "EN NUMERAR 8") &&
      Reservar(HorasClaseGrupos, NumGrupos, 4, "EN NUMERAR 9") &&
      Reservar(HorasClaseAulas, NumAulas, 5, "EN NUMERAR 10") &&
      Reservar(PonderacionGrupos, NumGrupos, 6, "EN NUMERAR 11") &&
      Reservar(CargaGrupos, NumGrupos + 5, 7, "EN NUMERAR 1") &&
      Reservar(CargaProfes, NumProfes + 5, 8, "EN NUMERAR 2") &&
      Reservar(CargaAulas, NumAulas + 5, 9, "EN NUMERAR 3") &&
      Reservar(TerminoConexion, MaxConexiones, 10, "EN NUMERAR 4") &&
      Reservar(OrdenLineas, NumLineas + 5, 11, "EN NUMERAR 5");
  if (!ok) return 0;
  NumOrdenLineas = NumLineas;
  // The order starts as the plain line order; PuntuarLineas rearranges it later.
  for (int i = 0; i < NumLineas; ++i) OrdenLineas[i].Linea = i;
  for (int i = 0; i < MaxAsigProf + ReservaExtra; ++i)
    std::memset(FilasAsigProf[i].GruposTomados, 0, sizeof FilasAsigProf[i].GruposTomados);
  return 1;
}

// Separate from LiberarTrabajoNumerar so that the ratios can go once the scores exist while the
// order is kept for Apilar.
void LiberarCargas() {
  Liberar(CargaGrupos);
  Liberar(CargaProfes);
  Liberar(CargaAulas);
  Liberar(TerminoConexion);
}

void LiberarTrabajoNumerar() {
  LiberarCargas();
  Liberar(AulasTrabajo);
  Liberar(AlumnosProfTrabajo);
  Liberar(HorasClaseProfes);
  Liberar(HorasClaseGrupos);
  Liberar(HorasClaseAulas);
  Liberar(PonderacionGrupos);
  Liberar(OrdenLineas);
  // With the count at 0, loops over the order do not touch the null pointer.
  NumOrdenLineas = 0;
}

double FactorSesiones(int32_t i) {
  if (!DatosLineas || i < 0 || i >= MaxLineas || NumDias <= 0) return 0;
  const TDatosLinea& d = DatosLineas[i];
  int m = 0;
  for (int k = 0; k < 7 && d.Longitudes[k] != 0; ++k)
    if (d.Longitudes[k] > m) m = d.Longitudes[k];
  // Three sessions over 5 days with a longest length of 2 give 3/5 + 2*5*2 = 20.6. The longest
  // length thus dominates, and the number of sessions mostly separates similar lines.
  double f = static_cast<double>(d.NumSesiones) / NumDias + 2.0 * NumDias * m;
  for (int k = 0; k < 14 && d.Longitudes[k] != 0; ++k) {
    // An odd length, which includes a half hour, multiplies the factor by ten once, however many
    // there are.
    if (d.Longitudes[k] % 2 != 0) {
      f *= 10;
      break;
    }
  }
  // Measures the first bracketed group of connected entries. g becomes 2 at "(" and grows by one
  // per entry up to and including ")": "(", 2, 2, ")" ends at 5 and multiplies the factor by 50.
  int g = 0;
  for (int k = 0; k < 14 && d.EntradasCon[k] != 0; ++k) {
    if (d.EntradasCon[k] == '(') g = 1;
    if (g > 0) ++g;
    if (g > 0 && d.EntradasCon[k] == ')') break;
  }
  if (g > 0) f *= 10.0 * g;
  return f;
}

namespace {

// The score of line i whose permitted count, as the last entry of the
// order holding it reads, is p.
float Puntuacion(int32_t i, int32_t p) {
  const TLineaAsig& l = LineasAsig[i];
  // No permitted time counts as 1, which avoids dividing by zero and gives the line a high ratio.
  if (p == 0) p = 1;
  const double r = static_cast<double>(ValorSesiones(l.NHoras)) / p;
  // Tight lines are weighted in steps. Three hours are 6 half hours: with 4 permitted the ratio
  // 1.5 gives 30, with 8 it is 0.75 and gives 7.5, with 20 it is 0.3 and gives 0.6.
  double puntos = r >= 1 ? r * 20 : (r >= 0.5 ? r * 10 : r * 2);
  if (TerminoConexion) {
    if (EsConexion(l.NCon)) puntos += TerminoConexion[l.NCon];
    // A flexible connection counts double, and a line in both kinds adds both terms.
    if (EsConexion(l.NConFlex)) puntos += 2 * TerminoConexion[l.NConFlex];
  }
  puntos += FactorSesiones(i);
  if (!Vacio(l.Grup)) puntos += Carga(CargaGrupos, l.IdGrupo, NumGrupos, Grupos);
  // A teacher field of just "*" adds nothing; an undetermined teacher has no record to take a load
  // from and adds a flat 0.5.
  if (!Vacio(l.Prof) && std::strcmp(l.Prof, "*") != 0)
    puntos += l.IdProf == INDETERMINADO ? 0.5 : Carga(CargaProfes, l.IdProf, NumProfes, Profes);
  bool comodin = false;
  // A "*" in any of the five classroom fields drops the classroom term. strnlen keeps the search
  // within 11 bytes when a field has no terminator.
  for (const char* a : {l.Aula[0], l.Aula[1], l.Aula[2], l.Aula[3], l.Aula[4]})
    comodin = comodin || std::memchr(a, '*', ::strnlen(a, 11)) != nullptr;
  if (!Vacio(l.Aula[0]) && !comodin)
    puntos += l.IdAula == INDETERMINADO ? 0.5 : Carga(CargaAulas, l.IdAula, NumAulas, Aulas);
  return static_cast<float>(puntos);
}

}  // namespace

float PuntuacionLinea(int32_t i) {
  // A line absent from the order keeps 0, which Puntuacion treats as 1.
  int32_t p = 0;
  for (int32_t o = 0; o < NumOrdenLineas; ++o)
    if (OrdenLineas[o].Linea == i) p = OrdenLineas[o].Permitidas;
  return Puntuacion(i, p);
}

void PuntuarLineas() {
  if (HorasClaseGrupos && PonderacionGrupos)
    for (int g = 0; g < NumGrupos; ++g) {
      // Limited to 0 to 255 because the weight is stored in a byte.
      const int32_t p = HorasPonderadasGrupo(g, HorasClaseGrupos[g]);
      PonderacionGrupos[g] = static_cast<uint8_t>(p < 0 ? 0 : (p > 255 ? 255 : p));
    }
  // Each line's permitted count from the last entry that holds it, found in
  // one pass instead of a walk of the order per entry.
  std::vector<int32_t> permitidas(static_cast<std::size_t>(MaxLineas), 0);
  for (int32_t o = 0; o < NumOrdenLineas; ++o) {
    const int32_t l = OrdenLineas[o].Linea;
    if (l >= 0 && l < MaxLineas) permitidas[static_cast<std::size_t>(l)] = OrdenLineas[o].Permitidas;
  }
  for (int32_t o = 0; o < NumOrdenLineas; ++o) {
    const int32_t l = OrdenLineas[o].Linea;
    OrdenLineas[o].Puntos = l >= 0 && l < MaxLineas ? Puntuacion(l, permitidas[static_cast<std::size_t>(l)])
                                                    : PuntuacionLinea(l);
  }
  // Sorting has to wait until all scores are stored, since the comparison reads only Puntos.
  OrdenarShell(NumOrdenLineas, CompararDificultad, IntercambiarOrdenLinea);
}

// Takes positions in OrdenLineas, not line numbers: 1 when entry i scores higher, -1 when lower, 0
// on a tie.
int CompararDificultad(int i, int j) {
  const float a = OrdenLineas[i].Puntos, b = OrdenLineas[j].Puntos;
  if (a == b) return 0;
  return b > a ? -1 : 1;
}

// Swaps whole entries, so the permitted count and the score travel with their line.
void IntercambiarOrdenLinea(int i, int j) {
  const TOrdenLinea t = OrdenLineas[i];
  OrdenLineas[i] = OrdenLineas[j];
  OrdenLineas[j] = t;
}

int Apilar() {
  // The search's tables describe the sessions this replaces.
  cache::Invalidar();
  // Clears the cache again on every way out, the early return included, so nothing stored in it
  // during the rebuild survives.
  struct Invalidar {
    ~Invalidar() { cache::Invalidar(); }
  } invalidar;
  plat::CursorEspera espera;
  std::string estado = Traducir("SOrganizando", "-Un momento... organizando");
  plat::ui().TextoEstado(0, plat::Win1252AUtf8(estado + " 3"));
  int creadas = 0;
  if (OrdenLineas && Sesiones) {
    // Counting first means that too many sessions are refused before anything is written: the old
    // sessions, the undo history and the order all remain.
    const int total = Recorrer(false);
    if (total > MaxSesiones) {
      plat::ui().TextoEstado(0, "");
      MemoriaInsuficiente("EN APILA");
      return 0;
    }
    plat::TomarParaEscribir(Sesiones, std::size_t(total) * sizeof(TSesion));
    creadas = Recorrer(true);
  }
  // The index of the last record, so -1 when none was created.
  UltimaSesion = creadas - 1;
  // The session indices of the recorded steps now name other sessions.
  VaciarHistoriaDeshacer();
  // The order is used up. Another call without numbering again finds it null, leaves no sessions
  // and still returns 1.
  Liberar(OrdenLineas);
  NumOrdenLineas = 0;
  // The sessions have just been rebuilt, so the occupancy grids still refer to the old ones and
  // must be emptied.
  VaciarRejillas();
  SolucionCargada = 1;
  // The sessions now name the lines as they stand.
  OlvidarLineasSuprimidas();
  plat::ui().TextoEstado(0, "");
  return 1;
}

void VaciarRejillas() {
  for (const auto& [arr, cap, capas] : {std::tuple{Profes, MaxProfes, NumMarcos},
                                        std::tuple{Grupos, MaxGrupos, NumMarcos},
                                        std::tuple{Aulas, MaxAulas, CapasAula}}) {
    if (!arr) continue;
    for (int i = 0; i < cap; ++i) {
      // Records whose id is not a valid index are skipped.
      if (arr[i].Id < 0 || arr[i].Id >= cap) continue;
      // A cell already empty is not written: a grid page nobody wrote
      // stays shared with the table's reset pattern.
      int32_t* o = Ocupacion(&arr[i]);
      if (!o) continue;
      const int n = capas * PosicionesSemana;
      // Looked over whole first (every bit of an empty cell is set), and
      // written only where a cell holds something.
      static_assert(VACIO == -1, "an empty cell is all bits set");
      int32_t todas = VACIO;
      // The AND stays -1 only if every cell is -1; a single cell holding 7 turns the result into
      // 7.
      for (int k = 0; k < n; ++k) todas &= o[k];
      if (todas == VACIO) continue;
      for (int k = 0; k < n; ++k)
        if (o[k] != VACIO) o[k] = VACIO;
    }
  }
}
