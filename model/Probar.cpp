/*
 * Tests whether a session can go at a start position and which sessions would have to leave for
 * it, lists the classrooms it could use, and checks permitted-hours marks. ProbarColocacion fills
 * a Prueba and walks the half hours of the lesson through group, teacher and classroom, gathering
 * flags in F and conflicts in the caller's list. It is not a pure test: it may fix the chosen
 * teacher or classroom of ring members and open a dialog. The mark checks, from ComprobarCelda on,
 * read the grids and codes of line, group, teacher and classroom and leave the sessions as they
 * are.
 */
#include "model/Probar.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "model/Anillo.h"
#include "model/CacheBusqueda.h"
#include "model/Cadenas.h"
#include "model/Colocar.h"
#include "model/Condiciones.h"
#include "model/Globales.h"
#include "model/Marcos.h"
#include "model/Memoria.h"
#include "model/Mensajes.h"
#include "model/Nombres.h"
#include "model/Preferencias.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"

// At 1 the first possible classroom is taken without asking; at 0 or -1 the dialog opens, and its
// answer sets 0 or 1 for the trials that follow. The initial -1 makes the dialog start with the
// "any" option on.
int32_t AulaCualquiera = -1;

namespace {

// Half hours per lesson unit, also used as the step when scanning a day: with whole hours only
// every second position is looked at.
int Unidad() { return MediasHoras ? 1 : 2; }
// Rejects the -1 of an empty cell as well as damaged indexes, so it has to come before any use of
// Sesiones[x].
bool SesOk(int32_t x) { return Sesiones && x >= 0 && x < MaxSesiones; }
bool Id(int32_t x) { return x >= 0 && x < MaxAulas && x < INDETERMINADO; }  // all kinds hold 1,000
bool EsReal(const TSesion& s) { return s.Linea >= 0 && s.Linea < MaxLineas; }
bool Inamovible(int32_t x) { return (Sesiones[x].Flags & (SES_FIJA | SES_EN_BUSQUEDA)) != 0; }
int MarcoDe(const TSesion& s) { return s.Marco < NumMarcos ? s.Marco : 0; }

// Gives -1 for a pointer outside the session table, such as a session held in a local copy.
int32_t IndiceDe(const TSesion* m) {
  if (!Sesiones || m < Sesiones || m >= Sesiones + MaxSesiones) return -1;
  return static_cast<int32_t>(m - Sesiones);
}

int Miembros(int32_t x) {
  int n = 0;
  RecorrerAnillo(x, [&](int32_t) { return ++n, true; });
  return n;
}

// Half hours the trial looks at: the unit's own length when it is more than
// a unit, else the rest of its lesson.
int Tramo(const TSesion& m, int u) {
  // With a unit of 2, a session of length 2 in the second place (PosicionLeccion 1) of a lesson 3
  // wide covers (3 - 1) * 2 = 4 half hours. One of length 6 covers its own 6.
  if (m.Duracion > u) return m.Duracion;
  const int ancho = m.AnchoLeccion - m.PosicionLeccion;
  return (ancho < 1 ? 1 : ancho) * u;
}

// The stretches of the day between the cuts; 0 when the cuts in use are not
// the first ones in order.
int Tramos(int* ini, int* fin) {
  // With 12 positions a day and a single cut at 3 hours, the stretches are [0, 6) and [6, 12) and
  // the result is 2. Six cuts give seven stretches, the size the callers' arrays need. Cuts at or
  // past the end of the day are ignored.
  const int porDia = PosicionesPorDia();
  int cortes[6], n = 0;
  bool hueco = false;
  for (int k = 0; k < 6; ++k) {
    if (Cortes[k] <= 0) {
      hueco = true;
      continue;
    }
    if (hueco) return 0;
    const int c = Cortes[k] * 2;
    if (c > 0 && c < porDia) cortes[n++] = c;
  }
  int t = 0, desde = 0;
  for (int k = 0; k < n; ++k) {
    ini[t] = desde;
    fin[t++] = cortes[k];
    desde = cortes[k];
  }
  ini[t] = desde;
  fin[t++] = porDia;
  return t;
}

std::string Campo(const char* campo, std::size_t ancho) {
  return std::string(plat::TextoCampo(campo, ancho));
}
template <std::size_t N>
std::string Campo(const char (&campo)[N]) {
  return Campo(campo, N);
}

// Fills each "%s" of a looked-up text in turn; the text comes from the
// language file, so it is never used as a printf format.
std::string Formatear(const char* clave, const char* porDefecto,
                      std::initializer_list<std::string> args) {
  char buffer[TamBufferMensaje];
  Traducir(clave, porDefecto, buffer);
  std::string_view t(buffer);
  std::string r;
  auto a = args.begin();
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '%' && i + 1 < t.size() && t[i + 1] == 's') {
      // A "%s" with no argument left is dropped, so a translation with too many of them cannot
      // read past the list.
      if (a != args.end()) r += *a++;
      ++i;
    } else {
      r += t[i];
    }
  }
  return r;
}

// The trial's state: the lesson and its ring.
struct Prueba {
  // s is where this session itself starts, shifted from the requested start by its column in the
  // block, and n is its length in half hours. D is the day of the requested start, so a shift into
  // the next day shows up as a difference between s and D.
  int32_t mi;
  TSesion& m;
  int u, s, n, D;
  int32_t* lista;

  // Cells of the session's own connection count as free throughout, because the whole ring moves
  // with it.
  bool Propia(int32_t x) const { return MismaConexion(x, mi) != 0; }

  // Some layer below its capacity is free at every half hour of [s, s + n).
  bool AulaConSitio(int32_t a) const {
    const int32_t* r = Ocupacion(&Aulas[a]);
    // The capacity is the smallest over the whole span, so one "z" in it makes the classroom
    // unusable at every half hour.
    int c = CapacidadAula(Aulas[a].Marcas, s, n);
    if (c > CapasAula) c = CapasAula;
    for (int h = s; h < s + n && h < PosicionesSemana; ++h) {
      bool libre = false;
      for (int l = 0; l < c && !libre; ++l) {
        const int32_t x = r[l * PosicionesSemana + h];
        libre = !SesOk(x) || Propia(x);
      }
      if (!libre) return false;
    }
    return c > 0;
  }

  // Relies on the caller handing in the list with -1 in its unused slots and on it being filled
  // from the front.
  bool ListaLlena() const { return lista[MaxConflictos - 1] != -1; }

  int32_t ProfConocido() const {
    if (Id(m.Prof)) return m.Prof;
    if (m.Prof == INDETERMINADO && Id(m.ProfElegido)) return m.ProfElegido;
    return -1;
  }

  // The classroom becomes m's, and that of the ring members with
  // alternatives taught by m's teacher.
  void Asignar(int32_t a) {
    // Without a known teacher the choice stays with this session: the ring members that share the
    // classroom are recognised by the teacher.
    m.AulaElegida = a;
    const int32_t t = ProfConocido();
    if (t < 0) return;
    RecorrerAnillo(mi, [&](int32_t x) {
      TSesion& o = Sesiones[x];
      if (EsReal(o) && o.Aula == INDETERMINADO && (o.Prof == t || o.ProfElegido == t))
        o.AulaElegida = a;
      return true;
    });
  }

  void EleccionAula(int32_t& F);
  bool Grupo(int p, int32_t& F);
  bool Profesor(int p, int& L, std::vector<int32_t>& contados, int32_t& F);
  bool Aula(int p, int32_t& F);
  void MismaAsignatura(int32_t& F);
  void Edificios(int32_t& F);
};

void Prueba::EleccionAula(int32_t& F) {
  const int32_t r = m.AulaElegida;
  // A classroom chosen earlier is kept without asking as long as it still exists and has room at
  // the new hours.
  if (Id(r) && Aulas[r].Id != NINGUNO && AulaConSitio(r)) return;
  const TLineaAsig* la = EsReal(m) ? &LineasAsig[m.Linea] : nullptr;
  const std::string asig = la ? Campo(la->Asig) : std::string();
  std::string t1 =
      Id(r) ? Formatear("SAulaXOcup", "El aula %s está ocupada.", {Campo(Aulas[r].Abrev)})
            : Formatear("SAsigXSinAula", "La asignatura %s %s %s no tiene aula:",
                        {asig, la ? Campo(la->Grup) : "", la ? Campo(la->Prof) : ""}) +
                  "\n";
  std::string t2 =
      Formatear("SPuedeIntentar", "Puede intentar poner %s en una de las siguientes:", {asig}) +
      "\n";
  const bool preguntar = AulaCualquiera != 1;
  plat::DialogoAula d;
  int32_t posibles[MaxAulasPosibles];
  AulasPosibles(&m, s, n, posibles);
  std::vector<int32_t> ids;
  for (int32_t a : posibles) {
    // Classrooms that were ruled out stay in the array as -1, so the gaps are skipped rather than
    // taken as the end.
    if (!Id(a)) continue;
    ids.push_back(a);
    const std::string abrev = Campo(Aulas[a].Abrev);
    t2 += abrev + ", ";
    if (preguntar) d.aulas.push_back(plat::Win1252AUtf8(abrev));
  }
  // With nothing to offer, the dialog only explains and can only be cancelled.
  if (ids.empty() && preguntar) {
    t2 = Formatear("SAEsaHora", "A esa hora, no hay aula disponible para la asignatura %s", {asig});
    d.soloCancelar = true;
  }
  std::string elegida;
  if (preguntar) {
    // Names and messages are held in Windows-1252 while the dialog works in UTF-8, so texts are
    // converted on the way in and the answer on the way back.
    d.aulaActual = plat::Win1252AUtf8(t1);
    d.aulasDisponibles = plat::Win1252AUtf8(t2);
    d.cualquiera = AulaCualquiera != 0;
    plat::RespuestaAula resp;
    if (!plat::ui().ElegirAula(d, resp)) {
      F |= PRUEBA_NO_CABE;
      return;
    }
    elegida = plat::Utf8AWin1252(resp.aula);
    while (!elegida.empty() && elegida.back() == ' ') elegida.pop_back();
    AulaCualquiera = resp.cualquiera ? 1 : 0;
  }
  if (AulaCualquiera == 0 && !elegida.empty()) {
    const int32_t a = BuscarEntidad(Aulas, elegida.c_str(), -1);
    if (Id(a)) {
      // The named classroom is assigned even when it is full; the flag then tells the caller that
      // the session does not fit there.
      Asignar(a);
      if (!AulaConSitio(a)) F |= PRUEBA_NO_CABE;
    }
  } else if (AulaCualquiera == 1) {
    if (ids.empty()) {
      F |= PRUEBA_NO_CABE;
      return;
    }
    // The first entry is the classroom another placed session of the line already uses, if it
    // passed the tests, so the line tends to keep one classroom.
    Asignar(ids[0]);
    if (!AulaConSitio(ids[0])) F |= PRUEBA_NO_CABE;
  }
}

void Prueba::MismaAsignatura(int32_t& F) {
  // Looks for the same subject and group elsewhere on the day. One grid is enough, and the group's
  // is preferred over the teacher's and the classroom's. Finding one only sets a flag; the trial
  // goes on.
  if (m.Tipo == 'G') return;
  const int32_t* r = nullptr;
  if (Id(m.GrupoAsignado)) r = Ocupacion(&Grupos[m.GrupoAsignado]);
  else if (Id(m.Grupo)) r = Ocupacion(&Grupos[m.Grupo]);
  else if (Id(m.Prof)) r = Ocupacion(&Profes[m.Prof]);
  else if (Id(m.Aula)) r = Ocupacion(&Aulas[m.Aula]);
  if (!r) return;
  const int porDia = PosicionesPorDia();
  for (int j = D * porDia; j < (D + 1) * porDia && j < PosicionesSemana; j += u) {
    for (int l = 0; l < 2; ++l) {
      const int32_t x = r[l * PosicionesSemana + j];
      // The lesson itself, still at its old slot, is no other lesson.
      if (!SesOk(x) || Propia(x)) continue;
      bool igual = false;
      RecorrerAnillo(x, [&](int32_t y) {
        const TSesion& o = Sesiones[y];
        // The whole ring is checked, since the matching lesson may be any member of the connection
        // in the cell. Two sessions of type "B" do not count as a repeat.
        igual = o.Asig == m.Asig && o.Grupo == m.Grupo && !(o.Tipo == 'B' && m.Tipo == 'B');
        return !igual;
      });
      if (igual) {
        F |= PRUEBA_MISMA_ASIG;
        return;
      }
    }
  }
}

void Prueba::Edificios(int32_t& F) {
  const int porDia = PosicionesPorDia();
  const int Dp = s / porDia, q = s % porDia;
  const char edificioLinea = EsReal(m) ? LineasAsig[m.Linea].Edificio : 0;
  // Within the stretch: another lesson of the teacher in another building.
  if (edificioLinea != 0 && Id(m.Prof)) {
    int ini[7], fin[7];
    const int t = Tramos(ini, fin);
    const int32_t* r = Ocupacion(&Profes[m.Prof]);
    for (int k = 0; k < t && !(F & PRUEBA_EDIFICIO_PROF); ++k) {
      // Only the stretch that holds the start matters: a change of building across a cut is not
      // flagged by this part.
      if (q < ini[k] || q >= fin[k]) continue;
      for (int j = Dp * porDia + ini[k]; j < Dp * porDia + fin[k] && j < PosicionesSemana; j += u) {
        const int32_t x = r[j];
        if (!SesOk(x) || Propia(x)) continue;
        char codigo = 0;
        // The cell names one session of the ring, but the teacher may be teaching another member,
        // so the building is taken from the member with this teacher.
        RecorrerAnillo(x, [&](int32_t y) {
          if (Sesiones[y].Prof == m.Prof && Sesiones[y].Edificio != 0)
            codigo = Sesiones[y].Edificio;
          return true;
        });
        if (codigo != 0 && codigo != edificioLinea) {
          F |= PRUEBA_EDIFICIO_PROF;
          break;
        }
      }
    }
  }
  // Right before and right after the lesson.
  const char b = m.Edificio;
  // A conflict already found makes the neighbour test unnecessary, and without a building of its
  // own the session has nothing to compare.
  if ((F & (PRUEBA_EDIFICIO_PROF | PRUEBA_EDIFICIO_GRUPO)) || b == 0) return;
  const int ancho = std::max<int>(m.AnchoLeccion, 1);
  auto junto = [&](const int32_t* r) {
    auto otro = [&](int h) {
      if (h < 0 || h >= PosicionesSemana) return false;
      const int32_t x = r[h];
      return SesOk(x) && !Propia(x) && Sesiones[x].Edificio != 0 && Sesiones[x].Edificio != b;
    };
    if (q > 0 && otro(s - 1)) return true;
    // The neighbour after the lesson counts only on the same day. With 12 positions a day, a start
    // at 10 and a width of one 2-position unit, the next cell is 12, which is already day 1 and is
    // not looked at.
    const int despues = s + ancho * u;
    return despues / porDia == Dp && otro(despues);
  };
  // The assigned teacher comes first, then the chosen one, and the one on the session last.
  int32_t pr = -1;
  if (Id(m.ProfAsignado)) pr = m.ProfAsignado;
  else if (Id(m.ProfElegido)) pr = m.ProfElegido;
  else if (Id(m.Prof)) pr = m.Prof;
  if (pr >= 0 && junto(Ocupacion(&Profes[pr]))) F |= PRUEBA_EDIFICIO_PROF;
  const int32_t g = GrupoSesion(&m);
  if (Id(g) && junto(Ocupacion(&Grupos[g]))) F |= PRUEBA_EDIFICIO_GRUPO;
}

// A session in the group's cell that cannot be moved ends the trial by returning false; one that
// can be moved goes to the conflict list.
bool Prueba::Grupo(int p, int32_t& F) {
  const int32_t g = GrupoSesion(&m);
  if (!Id(g)) return true;
  const int32_t* r = Ocupacion(&Grupos[g]);
  for (int l = 0; l < 2; ++l) {
    const int32_t x = r[l * PosicionesSemana + p];
    if (!SesOk(x) || Propia(x)) continue;
    if (Inamovible(x)) {
      F |= PRUEBA_FIJA;
      return false;
    }
    AnadirSesionConflicto(lista, x);
  }
  return true;
}

// The whole day is scanned, not just position p, because a lesson that began earlier may still
// overlap it. L adds up the length of the teacher's lessons that would leave, for the daily limit
// tested at the end of ProbarColocacion.
bool Prueba::Profesor(int p, int& L, std::vector<int32_t>& contados, int32_t& F) {
  const int32_t pr = ProfesorSesion(&m);
  if (!Id(pr) || ListaLlena()) return true;
  const int32_t* r = Ocupacion(&Profes[pr]);
  const int porDia = PosicionesPorDia();
  for (int j = D * porDia; j < (D + 1) * porDia && j < PosicionesSemana; j += u) {
    for (int l = 0; l < 2; ++l) {
      const int32_t x = r[l * PosicionesSemana + j];
      if (!SesOk(x) || Propia(x)) continue;
      // A lesson holding the cell itself is in the way even when it started
      // earlier (a whole hour under a half-hour start).
      if (!SolapaEnHora(mi, p, x) && !(j == p && l == MarcoDe(m))) continue;
      if (Inamovible(x)) {
        F |= PRUEBA_FIJA;
        return false;
      }
      AnadirSesionConflicto(lista, x);
      // contados lasts over all positions of the lesson, so a lesson that clashes at several of
      // them is subtracted once. Type "G" is left out because the daily count leaves it out too.
      if (Sesiones[x].Tipo != 'G' &&
          std::find(contados.begin(), contados.end(), x) == contados.end()) {
        contados.push_back(x);
        L += Sesiones[x].Duracion;
      }
      if (ListaLlena()) return true;
    }
  }
  return true;
}

bool Prueba::Aula(int p, int32_t& F) {
  const int32_t a = AulaSesion(&m);
  if (!Id(a)) return true;
  const int32_t* r = Ocupacion(&Aulas[a]);
  int c = CapacidadAula(Aulas[a].Marcas, s, n);
  if (c > CapasAula) c = CapasAula;
  // A capacity of 0 means a mark closes the classroom somewhere in the span, so moving other
  // sessions would not help.
  if (c == 0) {
    F |= PRUEBA_FIJA;
    return false;
  }
  if (!UsarMarcos) {
    bool todasFijas = true, todasOcupadas = true;
    // A lesson weighs 10 per ring member, so of rings with 3 and 2 members the second (20) is
    // moved. Rings of ten or more never get below 100; if no other is movable, the first movable
    // layer is taken.
    int mejor = -1, pesoMejor = 100, primeraMovible = -1;
    for (int l = 0; l < c; ++l) {
      const int32_t x = r[l * PosicionesSemana + p];
      if (!SesOk(x) || Propia(x)) {
        todasFijas = todasOcupadas = false;
        continue;
      }
      if (Inamovible(x)) continue;
      todasFijas = false;
      if (primeraMovible < 0) primeraMovible = l;
      const int peso = 10 * Miembros(x);
      if (peso < pesoMejor) {
        pesoMejor = peso;
        mejor = l;
      }
    }
    if (todasFijas) {
      F |= PRUEBA_FIJA;
      return false;
    }
    // A full classroom gives up its lightest movable lesson.
    if (todasOcupadas) {
      // One of the two is set here: all layers are occupied and not all are immovable, so a
      // movable one was met in the loop.
      const int l = mejor >= 0 ? mejor : primeraMovible;
      AnadirSesionConflicto(lista, r[l * PosicionesSemana + p]);
    }
    return true;
  }
  // With frames in use a clash is decided by overlap, not by cell, so the distinct overlapping
  // lessons are collected over the day and compared with the capacity.
  std::vector<int32_t> halladas;
  const int porDia = PosicionesPorDia();
  for (int j = D * porDia; j < (D + 1) * porDia && j < PosicionesSemana; j += u) {
    for (int l = 0; l < CapasAula && halladas.size() < 100; ++l) {
      const int32_t x = r[l * PosicionesSemana + j];
      if (!SesOk(x) || Propia(x) || !SolapaEnHora(mi, p, x)) continue;
      if (std::find(halladas.begin(), halladas.end(), x) == halladas.end()) halladas.push_back(x);
    }
  }
  if (static_cast<int>(halladas.size()) < c) return true;
  // With capacity 1 and three lessons found, two are listed; with capacity 5 and five found, four.
  // As at least c lessons were found, the index c - 1 stays inside the vector.
  const int quitar = std::min<int>(std::max(2, c - 1), static_cast<int>(halladas.size()));
  for (int k = 0; k < std::max(quitar, c - 1); ++k) {
    if (Inamovible(halladas[k])) {
      F |= PRUEBA_FIJA;
      return false;
    }
  }
  // Listing starts after the immovable check has passed for all of them, so a refusal adds nothing
  // from this classroom.
  for (int k = 0; k < quitar; ++k) AnadirSesionConflicto(lista, halladas[k]);
  return true;
}

int Entradas(const int32_t* lista) {
  int n = 0;
  while (n < MaxConflictos && lista[n] != -1) ++n;
  return n;
}

}  // namespace

// The result holds the flags from bit 8 up and the number of list entries below them. The early
// returns shift only the flags, so their low byte is 0 even if the list has already received
// entries.
int32_t ProbarColocacion(TSesion* mp, int32_t inicio, int32_t* lista) {
  const int32_t mi = IndiceDe(mp);
  if (mi < 0 || !lista) return 0;
  const int porDia = PosicionesPorDia();
  if (porDia <= 0 || inicio < 0 || inicio >= PosicionesEnUso()) return PRUEBA_NO_CABE << 8;
  const int u = Unidad();
  Prueba t{mi, *mp, u, inicio + mp->ColumnaBloque * u, 0, inicio / porDia, lista};
  TSesion& m = t.m;
  t.n = Tramo(m, u);
  const int s = t.s, n = t.n, q = s % porDia;
  int32_t F = 0;

  t.MismaAsignatura(F);
  // The flag does not stop the trial. With 12 positions a day, a lesson of 4 starting at 10 would
  // end at 14 and is flagged, and conflicts are still collected for the positions inside the day.
  if (q + n > porDia || s / porDia > t.D || s < 0) F |= PRUEBA_NO_CABE;

  int ini[7], fin[7];
  const int tramos = Tramos(ini, fin);
  bool cabeEnTramo = false;
  for (int k = 0; k < tramos; ++k) cabeEnTramo |= n <= fin[k] - ini[k];
  // A lesson longer than every stretch has to cross a cut somewhere, so it is not flagged. With
  // the cut at 6 of 12, length 4 from position 4 is flagged (4 < 6 < 8), while length 8 is not.
  if (cabeEnTramo) {
    for (int k = 0; k + 1 < tramos; ++k)
      if (q < fin[k] && fin[k] < q + n) {
        F |= PRUEBA_CORTE;
        break;
      }
  }

  t.Edificios(F);

  std::vector<int> posiciones;
  for (int p = s; p < s + n; p += u)
    if (p >= 0 && p < PosicionesSemana && p / porDia <= t.D) posiciones.push_back(p);
  int L = 0;
  std::vector<int32_t> contados;
  for (std::size_t k = 0; k < posiciones.size(); ++k) {
    const int p = posiciones[k];
    const bool ultima = k + 1 == posiciones.size();
    // A refusal by group, teacher or classroom ends the trial at once, since an obstacle that
    // cannot be moved makes the other conflicts pointless.
    if (!t.Grupo(p, F)) return F << 8;
    // Undetermined teachers of the ring are chosen before the teacher is
    // tested, so that the chosen teacher's cells are tested from the start.
    RecorrerAnillo(mi, [&](int32_t x) {
      const TSesion& o = Sesiones[x];
      if (EsReal(o) && o.Prof == INDETERMINADO && !Id(o.ProfElegido) && !Id(o.ProfAsignado))
        LiberarIndeterminados(x, 0);
      return true;
    });
    // The missing teacher is reported at the last position, so the group and classroom conflicts
    // of the earlier ones are already in the list.
    if (ultima && m.Prof == INDETERMINADO && !Id(m.ProfElegido) && !Id(m.ProfAsignado))
      return (F | PRUEBA_SIN_PROF) << 8;
    if (!t.Profesor(p, L, contados, F)) return F << 8;
    if (!t.Aula(p, F)) return F << 8;
    // The classroom is chosen last because Asignar needs the teacher to pass it on to the other
    // ring members.
    if (ultima && !Id(m.AulaAsignada) && m.Aula == INDETERMINADO) t.EleccionAula(F);
  }

  if (Id(m.Prof) && m.Tipo != 'G') {
    const int32_t pr = ProfesorSesion(&m);
    if (Id(pr)) {
      const int32_t* r = Ocupacion(&Profes[pr]);
      int C = 0;
      for (int j = t.D * porDia; j < (t.D + 1) * porDia && j < PosicionesSemana; ++j)
        for (int l = 0; l < 2; ++l) {
          const int32_t x = r[l * PosicionesSemana + j];
          if (SesOk(x) && !t.Propia(x) && Sesiones[x].Tipo != 'G') ++C;
        }
      // All terms are half hours, so the limit in hours is doubled. With 10 already taught, a
      // lesson of 2 and a limit of 5 hours, 12 > 10 is flagged; if a clashing lesson of 2 leaves,
      // 10 > 10 is not.
      if (C + n - L > 2 * Profes[pr].MaxHDia) F |= PRUEBA_MAX_DIA;
    }
  }
  return F * 256 + Entradas(lista);
}

bool AulaDeLinea(int32_t l, int32_t a) {
  if (l < 0 || l >= MaxLineas || a < 0 || a >= std::min<int32_t>(NumAulas, MaxAulas) || Aulas[a].Id == NINGUNO)
    return false;
  const std::string abrev(Campo(Aulas[a].Abrev));
  for (const auto& campo : LineasAsig[l].Aula) {
    // Empty pattern fields are skipped so that they are not tried against the classroom's name.
    const std::string patron(Campo(campo));
    if (!patron.empty() && CompararComodin(patron.c_str(), abrev.c_str(), 0)) return true;
  }
  return false;
}

int32_t AulasPosibles(const TSesion* m, int32_t s, int32_t n, int32_t* lista) {
  if (!lista) return 0;
  std::fill(lista, lista + MaxAulasPosibles, -1);
  return AulasPosiblesContadas(m, s, n, lista);
}

// Does not clear the list: slots past the returned count keep their old content. Within the count,
// classrooms that were ruled out are -1, so the count is one of slots, not of usable classrooms.
int32_t AulasPosiblesContadas(const TSesion* m, int32_t s, int32_t n, int32_t* lista) {
  if (!lista) return 0;
  if (!m || m->Aula != INDETERMINADO || !EsReal(*m) || !Aulas) return 0;
  int cuenta = 0;
  const int32_t ultima = std::min<int32_t>(UltimaSesion, MaxSesiones - 1);
  if (const std::vector<int32_t>* linea = cache::SesionesLinea(m->Linea)) {
    for (int32_t x : *linea) {
      const TSesion& o = Sesiones[x];
      if (o.Posicion >= 0 && Id(o.AulaElegida)) {
        lista[cuenta++] = o.AulaElegida;
        break;
      }
    }
  } else {
    // Outside a search the line's classrooms may have changed since: only
    // one it still names is offered first.
    for (int32_t x = 0; x <= ultima; ++x) {
      const TSesion& o = Sesiones[x];
      if (o.Linea == m->Linea && o.Posicion >= 0 && Id(o.AulaElegida) && AulaDeLinea(m->Linea, o.AulaElegida)) {
        lista[cuenta++] = o.AulaElegida;
        break;
      }
    }
  }
  // The rooms the line's patterns name depend on the data only: a search
  // matches them once per line.
  int32_t nPatron = 0;
  if (const int32_t* aulas = cache::AulasLinea(m->Linea, &nPatron)) {
    for (int32_t i = 0; i < nPatron && cuenta < MaxAulasPosibles; ++i) lista[cuenta++] = aulas[i];
  } else {
    std::vector<int32_t> todas;
    const TLineaAsig& la = LineasAsig[m->Linea];
    const int32_t numAulas = std::min<int32_t>(NumAulas, MaxAulas);
    for (int32_t a = 0; a < numAulas; ++a) {
      if (Aulas[a].Id == NINGUNO) continue;
      const std::string abrev = Campo(Aulas[a].Abrev);
      for (const auto& patronCampo : la.Aula) {
        const std::string patron = Campo(patronCampo);
        if (patron.empty()) continue;
        if (CompararComodin(patron.c_str(), abrev.c_str(), 0)) {
          // The vector receives matches beyond MaxAulasPosibles too, because it is what the cache
          // stores for the line.
          todas.push_back(a);
          if (cuenta < MaxAulasPosibles) lista[cuenta++] = a;
        }
      }
    }
    cache::GuardarAulasLinea(m->Linea, todas.data(), static_cast<int32_t>(todas.size()));
  }

  const int32_t mi = IndiceDe(m);
  auto conocido = [](const TSesion& o) -> int32_t {
    // A teacher counts as known only when the record is in use; otherwise two sessions with the
    // same stale number would pass for sharing a teacher.
    auto enUso = [](int32_t t) { return Id(t) && t < NumProfes && Profes[t].Id != NINGUNO; };
    if (enUso(o.Prof)) return o.Prof;
    if (enUso(o.ProfElegido)) return o.ProfElegido;
    return NINGUNO;
  };
  const int32_t tm = conocido(*m);
  for (int i = 0; i < cuenta; ++i) {
    const int32_t a = lista[i];
    if (a < 0) continue;
    // Duplicates come from the preferred classroom or from two patterns matching the same one. If
    // the earlier copy was ruled out it is now -1, and this one is tested again with the same
    // outcome.
    bool fuera = std::find(lista, lista + i, a) != lista + i;
    RecorrerAnillo(mi, [&](int32_t x) {
      if (fuera || x == mi) return !fuera;
      const TSesion& o = Sesiones[x];
      // A ring member with this classroom fixed rules it out. A member in the same column that
      // merely chose or was assigned it does so unless both have the same known teacher, who can
      // then share the classroom.
      if (o.Aula == a)
        fuera = true;
      else if (o.ColumnaMatriz == m->ColumnaMatriz && (o.AulaElegida == a || o.AulaAsignada == a))
        fuera = !(tm != NINGUNO && conocido(o) == tm);
      return !fuera;
    });
    if (!fuera) {
      const int32_t* r = Ocupacion(&Aulas[a]);
      int c = std::min(CapacidadAula(Aulas[a].Marcas, s, n), CapasAula);
      for (int h = s; h < s + n && !fuera; ++h) {
        if (h < 0 || h >= PosicionesSemana) continue;
        bool libre = false;
        for (int l = 0; l < c && !libre; ++l) {
          const int32_t x = r[l * PosicionesSemana + h];
          // Cells held by the session's own connection are free for it; the index is checked first
          // because m may not be in the table.
          libre = !SesOk(x) || (mi >= 0 && MismaConexion(x, mi));
        }
        fuera = !libre;
      }
      // Needed for a span with no half hour inside the week, where the loop above tests nothing.
      if (c == 0) fuera = true;
    }
    if (fuera) lista[i] = -1;
  }
  return cuenta;
}

// An entity's permitted-hours marks with its preference code painted over.
void MarcasEntidad(const TEntidad& e, char* marcas) {
  std::memcpy(marcas, e.Marcas, PosicionesSemana);
  char codigo[TamCodigoPreferencias];
  std::memcpy(codigo, e.CodPref, sizeof codigo);
  codigo[sizeof codigo - 1] = 0;
  // Painting overwrites, so a "." item in the code reopens a cell the grid marks "x". MarcasLinea
  // merges instead, where the stricter mark wins and the code can only tighten.
  AplicarPreferencias(marcas, codigo, 0);
}

// A subject line's grid with its preference code merged by strictness.
void MarcasLinea(const TLineaAsig& la, char* marcas) {
  char codigo[TamCodigoPreferencias];
  std::memcpy(codigo, la.CodPref, sizeof codigo);
  codigo[sizeof codigo - 1] = 0;
  std::memcpy(marcas, la.Marcas, PosicionesSemana);
  FundirCodigoPreferencias(marcas, codigo, 0);
}

namespace {

// Relies on the character order, which puts "x" and "z" above "p" and the other marks.
bool Prohibida(char c) { return c >= 'x'; }

}  // namespace

// Returns 1 when nothing objects, else a negative code naming who objects. Three passes over the
// span rank the reasons: a forbidden mark at the last half hour is reported before an unmet
// preference or a "p" mark at the first.
int32_t ComprobarCelda(const TSesion* m, int32_t inicio) {
  if (!m || !EsReal(*m)) return 1;
  const int u = Unidad();
  const TLineaAsig& la = LineasAsig[m->Linea];
  char codigoLinea[TamCodigoPreferencias];
  std::memcpy(codigoLinea, la.CodPref, sizeof codigoLinea);
  codigoLinea[sizeof codigoLinea - 1] = 0;
  char linea[PosicionesSemana];
  MarcasLinea(la, linea);

  struct Ent {
    const TEntidad* e;
    char marcas[PosicionesSemana];
    int prohibida, preferencia, indeseada;
  };
  // The codes per entity, in the order group, teacher, classroom: forbidden, preference,
  // undesired. The line's own are -7, -13 and -8.
  Ent ents[3] = {{nullptr, {}, -1, -10, -4}, {nullptr, {}, -2, -11, -5}, {nullptr, {}, -3, -12, -6}};
  const int32_t ids[3] = {GrupoSesion(m), ProfesorSesion(m), AulaSesion(m)};
  const TEntidad* arrays[3] = {Grupos, Profes, Aulas};
  for (int k = 0; k < 3; ++k) {
    if (!Id(ids[k])) continue;
    ents[k].e = &arrays[k][ids[k]];
    MarcasEntidad(*ents[k].e, ents[k].marcas);
  }

  const int s = inicio + m->ColumnaBloque * u;
  const int n = Tramo(*m, u);
  const int desde = std::max(s, 0), hasta = std::min(s + n, PosicionesSemana);
  for (int p = desde; p < hasta; ++p) {
    for (const Ent& e : ents)
      if (e.e && Prohibida(e.marcas[p])) return e.prohibida;
    if (Prohibida(linea[p])) return -7;
  }
  for (int p = desde; p < hasta; ++p) {
    for (const Ent& e : ents) {
      if (!e.e) continue;
      char codigo[TamCodigoPreferencias];
      std::memcpy(codigo, e.e->CodPref, sizeof codigo);
      codigo[sizeof codigo - 1] = 0;
      if (ComprobarPrefEntidad(Ocupacion(e.e), codigo, p, 'p') > 0) return e.preferencia;
    }
    // Unlike the entity test, this takes the start of the session, not the position p.
    if (ComprobarPrefLinea(m, codigoLinea, s, 'p') > 0) return -13;
  }
  for (int p = desde; p < hasta; ++p) {
    for (const Ent& e : ents)
      if (e.e && e.marcas[p] == 'p') return e.indeseada;
    if (linea[p] == 'p') return -8;
  }
  return 1;
}

// Checks a session where it stands, with a length of at least one half hour. Each source is loaded
// into the same buffer and tested before the next, so the first forbidden mark ends the work.
bool UnidadEnMarcaProhibida(const TSesion& m) {
  if (!EsReal(m) || m.Posicion < 0 || m.Posicion >= PosicionesSemana) return false;
  const int hasta = std::min<int>(m.Posicion + std::max<int>(m.Duracion, 1), PosicionesSemana);
  char marcas[PosicionesSemana];
  const auto alguna = [&] {
    for (int p = m.Posicion; p < hasta; ++p)
      if (Prohibida(marcas[p])) return true;
    return false;
  };
  MarcasLinea(LineasAsig[m.Linea], marcas);
  if (alguna()) return true;
  const int32_t ids[3] = {GrupoSesion(&m), ProfesorSesion(&m), AulaSesion(&m)};
  const TEntidad* arrays[3] = {Grupos, Profes, Aulas};
  for (int k = 0; k < 3; ++k) {
    if (!Id(ids[k]) || !arrays[k]) continue;
    MarcasEntidad(arrays[k][ids[k]], marcas);
    if (alguna()) return true;
  }
  return false;
}

// The range comes from the caller; the session only supplies whose marks to read and must be
// placed. Returns the strictest forbidden mark found, "z" over "x" by character order, or 0 when
// there is none.
char MarcaProhibidaBajo(const TSesion& m, int32_t desde, int32_t hasta) {
  if (!EsReal(m) || m.Posicion < 0) return 0;
  desde = std::max<int32_t>(desde, 0);
  hasta = std::min<int32_t>(hasta, PosicionesSemana);
  char peor = 0;
  char marcas[PosicionesSemana];
  const auto mirar = [&] {
    for (int p = desde; p < hasta; ++p)
      if (Prohibida(marcas[p]) && marcas[p] > peor) peor = marcas[p];
  };
  MarcasLinea(LineasAsig[m.Linea], marcas);
  mirar();
  const int32_t ids[3] = {GrupoSesion(&m), ProfesorSesion(&m), AulaSesion(&m)};
  const TEntidad* arrays[3] = {Grupos, Profes, Aulas};
  for (int k = 0; k < 3; ++k) {
    if (!Id(ids[k]) || !arrays[k]) continue;
    MarcasEntidad(arrays[k][ids[k]], marcas);
    mirar();
  }
  return peor;
}

// The counterpart of ComprobarCelda for the free text being edited, at a single position. A
// forbidden mark of any of the three comes before any "p": a teacher with "p" gives -5, but -3 is
// returned if the classroom is marked "x".
int32_t ComprobarCeldaTexto(int32_t pos) {
  if (pos < 0 || pos >= PosicionesSemana) return 1;
  const TTextoLibre& t = TextoLibreEditado;
  const int32_t ids[3] = {t.Grupo, t.Prof, t.Aula};
  const TEntidad* arrays[3] = {Grupos, Profes, Aulas};
  char marcas[3] = {'.', '.', '.'};
  for (int k = 0; k < 3; ++k) {
    if (!Id(ids[k]) || !arrays[k]) continue;
    char rejilla[PosicionesSemana];
    MarcasEntidad(arrays[k][ids[k]], rejilla);
    marcas[k] = rejilla[pos];
  }
  for (int k = 0; k < 3; ++k)
    if (Prohibida(marcas[k])) return -1 - k;
  for (int k = 0; k < 3; ++k)
    if (marcas[k] == 'p') return -4 - k;
  return 1;
}
