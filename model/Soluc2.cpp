/*
 * Works on the lesson or free text under the cursor of a timetable: finds what lies in a cell,
 * describes it, fixes, marks or removes it, and finds a lesson from typed names. The selection is
 * shared state: choosing a session fills TextosSesionEditada, and the typed search reads its names
 * back from those same fields and leaves its result in SesionEditada. Changes to a lesson go
 * through its ring, because the linked members must agree. Removal also has to release the count
 * of the teacher chosen for the lesson, kept in the assignment row, once per line of the ring.
 */
#include "model/Soluc2.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "model/Anillo.h"
#include "model/Cadenas.h"
#include "model/Colocar.h"
#include "model/Globales.h"
#include "model/MarcasBusqueda.h"
#include "model/Memoria.h"
#include "model/Mensajes.h"
#include "model/Nombres.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"

// Inicio holds the week slot of the edited lesson or text; -1 means unplaced or nothing chosen.
TTextosSesionEditada TextosSesionEditada = {{}, {}, {}, {}, {}, {}, {}, {}, {}, -1};
// Only the value 1 selects the second framework; any other value is read as the first.
int32_t MarcoCeldaActual = 0;
// May be left unset: VistaSolucActual then returns a default view.
std::function<TVistaSoluc()> VistaMarcoSoluc;
std::function<void(const std::string&)> PanelSesionEditada;

namespace {

// Precondition for indexing Sesiones: it covers a null array, the capacity and the last record in
// use, so a stale number taken from a grid is rejected too.
bool SesionValida(int32_t s) {
  return Sesiones && s >= 0 && s < MaxSesiones && s <= UltimaSesion;
}
// Must hold before Linea is used as an index into LineasAsig.
bool EsReal(const TSesion& m) { return m.Linea >= 0 && m.Linea < MaxLineas; }
// INDETERMINADO and the values above it are not indexes, so they are refused even where the
// capacity would admit them.
bool IdValido(int32_t id, int capacidad) { return id >= 0 && id < capacidad && id < INDETERMINADO; }

// Calls f(member) once for every member of s's ring, s first.
template <class F>
void Anillo(int32_t s, F&& f) {
  RecorrerAnillo(
      s, [&](int32_t x) { f(Sesiones[x]); }, UltimaSesion);
}

// The kind of entity is recognised by the address of its array, so `arr` must be the start of
// Profes, Grupos or Aulas. A pointer to an inner element, or null, gives 0, which callers read as
// not valid.
int Capacidad(const TEntidad* arr) {
  if (arr && arr == Profes) return MaxProfes;
  if (arr && arr == Grupos) return MaxGrupos;
  if (arr && arr == Aulas) return MaxAulas;
  return 0;
}
int32_t EnUso(const TEntidad* arr) {
  if (arr && arr == Profes) return NumProfes;
  if (arr && arr == Grupos) return NumGrupos;
  if (arr && arr == Aulas) return NumAulas;
  return 0;
}
// The range tests come before &arr[e] is formed. A true result also means that the entity has a
// grid, so callers use Ocupacion without testing it again.
bool EntidadValida(const TEntidad* arr, int32_t e) {
  return Capacidad(arr) > 0 && e >= 0 && e < EnUso(arr) && e < Capacidad(arr) &&
         Ocupacion(&arr[e]) != nullptr;
}

// The week slot of a cell; -1 outside the week.
int32_t Slot(int32_t dia, int32_t pos) {
  const int porDia = PosicionesPorDia();
  if (dia < 0 || dia >= NumDias || pos < 0 || pos >= porDia) return -1;
  // With 12 positions a day, day 2 and position 3 (both from 0) give slot 27.
  return dia * porDia + pos;
}

// Gives an empty text for an id that is out of range or INDETERMINADO, so callers can pass the
// fields of a record as they are.
std::string Abrev(const TEntidad* arr, int32_t id, int capacidad) {
  if (!arr || !IdValido(id, capacidad)) return {};
  return std::string(plat::TextoCampo(arr[id].Abrev));
}

// Days count from 1, and hours from 1 in steps of a half. With 12 positions a day, slot 27 is day
// 27 / 12 + 1 = 3 and hour (3 + 2) / 2.0 = 2.5.
std::string DiaHora(int32_t slot, const std::string& dia, const std::string& hora) {
  const int porDia = PosicionesPorDia();
  char b[64];
  std::snprintf(b, sizeof b, "%d, ", porDia > 0 ? slot / porDia + 1 : 0);
  std::string t = dia + b;
  std::snprintf(b, sizeof b, "%1.1f", porDia > 0 ? (slot % porDia + 2) / 2.0 : 0.0);
  return t + hora + b;
}

// "Día: d, Hora: h" (translated), or "Sin colocar".
std::string TextoPosicion(int32_t slot) {
  if (slot < 0) return Traducir("SSinColocar", "Sin colocar");
  const std::string dia = Traducir("SDia", "Día") + ": ";
  return DiaHora(slot, dia, Traducir("SHora", "Hora") + ": ");
}

// Both texts arrive in Windows-1252. Only the status line is converted to UTF-8; the panel
// receives its text unconverted.
void Mostrar(const std::string& descripcion, const std::string& panel) {
  plat::ui().TextoEstado(2, plat::Win1252AUtf8(descripcion));
  if (PanelSesionEditada) PanelSesionEditada(panel);
}

void VaciarTextos() {
  // Zeroing leaves each text empty, but 0 is a real week slot, so Inicio needs its own -1
  // afterwards.
  std::memset(&TextosSesionEditada, 0, sizeof TextosSesionEditada);
  TextosSesionEditada.Inicio = -1;
}

std::string Campo(const char* campo, std::size_t ancho) {
  return std::string(plat::TextoCampo(campo, ancho));
}
// Takes the width from the array type, so a change in the size of a field needs no change in the
// callers.
template <std::size_t N>
std::string Campo(const char (&campo)[N]) {
  return Campo(campo, N);
}

bool LineasVacias(const TTextoLibre& t) {
  for (const auto& l : t.Lineas)
    if (l[0] != 0) return false;
  return true;
}

// The assignment row of a session, or null.
TAsigProf* FilaDe(const TSesion& m) {
  if (!FilasAsigProf || m.FilaAsigProf < 0 || m.FilaAsigProf >= MaxAsigProf) return nullptr;
  return &FilasAsigProf[m.FilaAsigProf];
}

bool EnAnillo(int32_t q, int32_t s) {
  bool dentro = false;
  RecorrerAnillo(
      s,
      [&](int32_t x) {
        // The walk has to stop at the match: going on would overwrite `dentro` with the comparison
        // of the next member.
        dentro = x == q;
        return !dentro;
      },
      UltimaSesion);
  return dentro;
}

// The other units of s's own lesson are not another placed session of the
// line: a lesson counts once, placed whole or removed whole.
void CambiarCupo(int32_t s, int delta) {
  // Counts a line once per chosen teacher, however many of its lessons are placed. If lessons A
  // and B of a line both have teacher 7, placing A adds one, placing B adds nothing, removing A
  // changes nothing and removing B takes the one away. The placement of s itself is not looked at,
  // so the result is the same before or after s is moved.
  if (!SesionValida(s)) return;
  const TSesion& k = Sesiones[s];
  // Only a lesson with an undetermined teacher and a teacher already chosen for it takes part; one
  // whose teacher is given by the data leaves the row alone.
  if (k.Prof < INDETERMINADO || !IdValido(k.ProfElegido, MaxProfes)) return;
  for (int32_t q = 0; q <= UltimaSesion && q < MaxSesiones; ++q)
    if (q != s && Sesiones[q].Posicion >= 0 && Sesiones[q].Linea == k.Linea &&
        Sesiones[q].ProfElegido == k.ProfElegido && !EnAnillo(q, s))
      return;
  TAsigProf* fila = FilaDe(k);
  if (!fila) return;
  for (int j = 0; j < 10; ++j) {
    if (fila->IdProf[j] != k.ProfElegido) continue;
    // The counter is one byte, so it stops at 0 and at 255 instead of wrapping round.
    uint8_t& n = fila->GruposTomados[j];
    if (delta < 0 && n > 0) --n;
    if (delta > 0 && n < 255) ++n;
    return;
  }
}

// Sets the flag bit `bit` of every member of s's ring to `valor`, clearing
// the other of fixed and marked when it is set.
void PonerBandera(int32_t s, uint8_t bit, bool valor) {
  // `bit` must be SES_FIJA or SES_MARCADA. The two exclude each other, but clearing one does not
  // set or clear the other.
  const uint8_t otro = bit == SES_FIJA ? SES_MARCADA : SES_FIJA;
  Anillo(s, [&](TSesion& m) {
    m.Flags = static_cast<uint8_t>(valor ? ((m.Flags | bit) & ~otro) : (m.Flags & ~bit));
  });
}

void Alternar(const TEntidad* arr, int32_t e, int32_t dia, int32_t pos, uint8_t bit) {
  const int32_t s = SesionEnCelda(arr, e, dia, pos);
  if (s < 0) return;
  // The member in the cell decides for the whole ring, so a ring with mixed flags comes out
  // uniform.
  PonerBandera(s, bit, (Sesiones[s].Flags & bit) == 0);
}

// Flags of every ring of the entity's timetable set to (flags & in-search)
// | (f & bit), f the flags of the cell's lesson.
void Fila(const TEntidad* arr, int32_t e, int32_t dia, int32_t pos, uint8_t bit) {
  const int32_t s = SesionEnCelda(arr, e, dia, pos);
  if (s < 0) return;
  // Copied before the loop, which also rewrites the cell's own lesson. When the bit is not set
  // there, f is 0 and the whole timetable loses both its fixed and its marked flags.
  const uint8_t f = Sesiones[s].Flags & bit;
  const int32_t* o = Ocupacion(&arr[e]);
  const int capas = CapasOcupacion(&arr[e]);
  for (int k = 0; k < capas * PosicionesSemana; ++k) {
    if (!SesionValida(o[k])) continue;
    // A ring is reached again from each slot it fills; this does no harm, since the same value is
    // written each time.
    Anillo(o[k], [&](TSesion& m) {
      m.Flags = static_cast<uint8_t>((m.Flags & SES_EN_BUSQUEDA) | f);
    });
  }
}

}  // namespace

TVistaSoluc VistaSolucActual() { return VistaMarcoSoluc ? VistaMarcoSoluc() : TVistaSoluc{}; }

// Gives -1 for a free cell, a cell outside the week, an entity without a grid or a number that is
// no longer a valid session.
int32_t SesionEnCelda(const TEntidad* arr, int32_t e, int32_t dia, int32_t pos) {
  const int32_t t = Slot(dia, pos);
  if (t < 0 || !EntidadValida(arr, e)) return -1;
  const int32_t* o = Ocupacion(&arr[e]);
  const int marco = MarcoCeldaActual == 1 ? 1 : 0;
  if (arr != Aulas) {
    // Teachers and groups keep one layer per framework, so the framework picks the layer directly.
    const int32_t s = o[marco * PosicionesSemana + t];
    return SesionValida(s) ? s : -1;
  }
  // A classroom's layers hold simultaneous lessons, not frameworks.
  for (int l = 0; l < CapasAula; ++l) {
    const int32_t s = o[l * PosicionesSemana + t];
    if (SesionValida(s) && (Sesiones[s].Marco == 1 ? 1 : 0) == marco) return s;
  }
  return -1;
}

// SesionEditada changes only when s is a valid session with a line. In any other case the texts,
// the status line and the panel are emptied.
void ElegirSesionEditada(int32_t s) {
  VaciarTextos();
  std::string grupoAsig, profAsig, aulaAsig;
  if (SesionValida(s) && EsReal(Sesiones[s])) {
    SesionEditada = s;
    const TSesion& m = Sesiones[s];
    TTextosSesionEditada& t = TextosSesionEditada;
    if (NomAsig && IdValido(m.Asig, MaxNomAsig) && m.Asig < NumNomAsig)
      plat::CopiarCampo(t.Asig, plat::TextoCampo(NomAsig[m.Asig].Abrev));
    // The teacher given by the data comes first; the chosen one is shown only when that is not a
    // usable id. The classroom below follows the same rule.
    const int32_t prof = IdValido(m.Prof, MaxProfes) ? m.Prof : m.ProfElegido;
    plat::CopiarCampo(t.Prof, Abrev(Profes, prof, MaxProfes));
    if (m.Prof == INDETERMINADO) plat::CopiarCampo(t.MarcaProf, "*");
    plat::CopiarCampo(t.Grupo, Abrev(Grupos, m.Grupo, MaxGrupos));
    const int32_t aula = IdValido(m.Aula, MaxAulas) ? m.Aula : m.AulaElegida;
    plat::CopiarCampo(t.Aula, Abrev(Aulas, aula, MaxAulas));
    // For a lesson that chooses its classroom, the line's first classroom entry is kept beside the
    // chosen one. EsReal above has already checked m.Linea.
    if (m.Aula == INDETERMINADO && LineasAsig)
      plat::CopiarCampo(t.PatronAula, plat::TextoCampo(LineasAsig[m.Linea].Aula[0]));
    auto asignado = [](const TEntidad* arr, int32_t id, int cap) {
      return IdValido(id, cap) ? "(" + Abrev(arr, id, cap) + ")" : std::string();
    };
    grupoAsig = asignado(Grupos, m.GrupoAsignado, MaxGrupos);
    profAsig = asignado(Profes, m.ProfAsignado, MaxProfes);
    aulaAsig = asignado(Aulas, m.AulaAsignada, MaxAulas);
    // h counts half hours. With MediasHoras on, a width of 3 units gives h = 3, written as 1 and
    // the half-hour character; with it off, the same width gives h = 6, written as 3.
    const int h = m.AnchoLeccion * (2 - (MediasHoras ? 1 : 0));
    std::string dur = std::to_string(h / 2);
    if (h % 2) dur += static_cast<char>(MEDIA_HORA);
    plat::CopiarCampo(t.Duracion, dur);
    t.Tipo[0] = m.Tipo;
    t.Inicio = m.Posicion;
    plat::CopiarCampo(t.Posicion, TextoPosicion(m.Posicion));
  }
  VaciarTextoLibre(TextoLibreEditado);
  const TTextosSesionEditada& t = TextosSesionEditada;
  // The subject doubles as the sign that there is something to show: it is empty when s was
  // refused above or when its subject has no usable name.
  if (t.Asig[0] == 0) {
    Mostrar({}, {});
    return;
  }
  const std::string asig = Campo(t.Asig), grupo = Campo(t.Grupo), prof = Campo(t.Prof),
                    aula = Campo(t.Aula), dur = Campo(t.Duracion), tipo = Campo(t.Tipo),
                    pos = Campo(t.Posicion);
  const std::string descripcion =
      Traducir("SAsig", "Asig") + ": " + asig + "  " + Traducir("SGrup", "Grup") + ": " + grupo +
      grupoAsig + "  " + Traducir("SProf", "Prof") + ": " + prof + profAsig + "  " +
      Traducir("SAula", "Aula") + ": " + aula + aulaAsig + "  " + Traducir("SSes", "Ses") +
      ": " + dur + "  " + Traducir("STipo", "Tipo") + ": " + tipo + " (" + pos + ")";
  const std::string panel = asig + " " + grupo + grupoAsig + " " + prof + profAsig + " " + aula +
                            aulaAsig + "  " + dur + "  " + tipo + "\n" + pos;
  Mostrar(descripcion, panel);
}

void ElegirTextoEditado(int32_t i) {
  TTextosSesionEditada& t = TextosSesionEditada;
  // An index out of range only drops the chosen text and its position; SesionEditada and what is
  // on display stay.
  if (!TextosLibres || i < 0 || i >= MaxTextosLibres) {
    TextoEditado = -1;
    t.Inicio = -1;
    std::memset(t.Posicion, 0, sizeof t.Posicion);
    return;
  }
  // A session and a free text are not selected together, so choosing the text drops the session.
  SesionEditada = -1;
  TextoEditado = i;
  // This is a copy: changes to TextoLibreEditado do not reach TextosLibres until they are written
  // back.
  TextoLibreEditado = TextosLibres[i];
  t.Inicio = TextoLibreEditado.Posicion;
  std::memset(t.Posicion, 0, sizeof t.Posicion);
  plat::CopiarCampo(t.Posicion, TextoPosicion(t.Inicio));
  // For an unplaced text the status line and the panel keep what they showed before.
  if (t.Inicio < 0) return;
  const TTextoLibre& x = TextoLibreEditado;
  const std::string grupo = Abrev(Grupos, x.Grupo, MaxGrupos),
                    prof = Abrev(Profes, x.Prof, MaxProfes), aula = Abrev(Aulas, x.Aula, MaxAulas),
                    linea = Campo(x.Lineas[0]), pos = Campo(t.Posicion);
  const std::string descripcion = Traducir("SGrup", "Grup") + ": " + grupo + "  " +
                                  Traducir("SProf", "Prof") + ": " + prof + "  " +
                                  Traducir("SAula", "Aula") + ": " + aula + "  " +
                                  Traducir("STexto", "Texto") + ": " + linea + "  (" + pos + ")";
  Mostrar(descripcion, grupo + " " + prof + " " + aula + " " + linea + " \n" + pos);
}

// The framework is stored in byte 25 of the fifth line, so whatever writes that line must leave
// this byte alone or the text moves to another framework.
int MarcoTextoLibre(const TTextoLibre& t) { return t.Lineas[4][25] == 1 ? 1 : 0; }

int32_t BuscarTextoLibre(int32_t dia, int32_t pos, const TEntidad* arr, int32_t e) {
  const int32_t t = Slot(dia, pos);
  // A cell outside the week must be refused here: its slot of -1 would otherwise match the texts
  // that are not placed.
  if (!TextosLibres || t < 0 || Capacidad(arr) == 0 || e < 0 || e >= Capacidad(arr)) return -1;
  // Texts name their owner by Id, not by its index in the array, so e is translated before
  // comparing.
  const int32_t id = arr[e].Id;
  if (!IdValido(id, Capacidad(arr))) return -1;
  for (int32_t i = 0; i < MaxTextosLibres; ++i) {
    const TTextoLibre& x = TextosLibres[i];
    if (x.Posicion != t) continue;
    const int32_t propio = arr == Profes ? x.Prof : arr == Grupos ? x.Grupo : x.Aula;
    if (propio == id) return i;
  }
  return -1;
}

int32_t NuevoTextoLibre() {
  if (!TextosLibres) return -1;
  for (int32_t i = 0; i < MaxTextosLibres; ++i) {
    TTextoLibre& x = TextosLibres[i];
    // An entry is free when it is unplaced or when its lines are blank, so a placed text with
    // nothing written is reused. The entry stays free until the caller fills it: a second call
    // before that returns the same one.
    if (x.Posicion != -1 && !LineasVacias(x)) continue;
    VaciarTextoLibre(x);
    return i;
  }
  return -1;
}

// Returns 0 when the names are accepted, or 1 after a message about the first one refused; the
// outputs after that one are then not set. Only the subject is required: a blank group, teacher or
// classroom gives NINGUNO, which the search takes as no condition.
int ComprobarNombresSesion(int32_t& asig, int32_t& grupo, int32_t& prof, int32_t& aula) {
  const TTextosSesionEditada& t = TextosSesionEditada;
  auto rehusar = [](const std::string& texto) {
    Mensaje(texto, TitulosMensaje[0], plat::MB_ICONERROR);
    return 1;
  };
  const std::string a = Campo(t.Asig);
  if (a.empty()) return rehusar(Traducir("SEscriAsig", "Se debe escribir un nombre de asignatura."));
  asig = BuscarNomAsig(a.c_str(), -1);
  if (asig == NINGUNO) return rehusar(Traducir("SAsigDesc", "Asignatura desconocida."));
  auto buscar = [](const TEntidad* arr, const std::string& nombre) {
    return nombre.empty() ? NINGUNO : BuscarEntidad(arr, nombre.c_str(), -1);
  };
  const std::string g = Campo(t.Grupo), p = Campo(t.Prof), au = Campo(t.Aula);
  grupo = buscar(Grupos, g);
  if (!g.empty() && grupo == NINGUNO) return rehusar(plat::Utf8AWin1252("Grupo desconocido."));
  prof = buscar(Profes, p);
  if (!p.empty() && prof == NINGUNO) return rehusar(Traducir("SProfDesc", "Profesor desconocido."));
  aula = buscar(Aulas, au);
  if (!au.empty() && aula == NINGUNO) return rehusar(Traducir("SAulaDesc", "Aula desconocida."));
  return 0;
}

// Searches from record `a` and wraps round; a negative `a` counts as 0. The result, or -1, is also
// left in SesionEditada.
int32_t BuscarSesionEscrita(int32_t a) {
  int32_t asig = NINGUNO, grupo = NINGUNO, prof = NINGUNO, aula = NINGUNO;
  if (ComprobarNombresSesion(asig, grupo, prof, aula) != 0) {
    SesionEditada = -1;
    return -1;
  }
  TTextosSesionEditada& t = TextosSesionEditada;
  const std::string dur = Campo(t.Duracion), patron = Campo(t.Aula);
  const int32_t n = dur.empty() ? 0 : CaracterSesion(dur, 0);
  const char tipo = t.Tipo[0];
  // Brings a width to half hours: a one-hour lesson is 2 units times 1 with MediasHoras on, and 1
  // unit times 2 with it off. Without a typed duration n is 0 and the width is not compared.
  const int u = 2 - (MediasHoras ? 1 : 0);
  if (a < 0) a = 0;
  const int32_t total = Sesiones ? std::min(UltimaSesion + 1, MaxSesiones) : 0;

  // The undetermined teacher's test: its assignment row lists the teacher
  // chosen for it.
  auto indeterminadoValido = [](const TSesion& q) {
    const TAsigProf* fila = FilaDe(q);
    if (!EsReal(q) || !fila || fila->Id == NINGUNO) return false;
    for (int j = 0; j < 10; ++j)
      if (fila->IdProf[j] == q.ProfElegido && IdValido(q.ProfElegido, MaxProfes)) return true;
    return false;
  };
  auto coincide = [&](const TSesion& q, bool soloSinColocar) {
    if (q.Asig != asig) return false;
    if (grupo != NINGUNO && q.Grupo != grupo) return false;
    if (prof != NINGUNO && prof >= 0 && q.Prof != prof &&
        !(q.Prof == INDETERMINADO && indeterminadoValido(q)))
      return false;
    if (aula != NINGUNO && aula >= 0) {
      // An undetermined classroom has no id to compare, so the typed name is tested against the
      // wildcard pattern of the line's first classroom.
      if (q.Aula == INDETERMINADO) {
        if (!EsReal(q) || !LineasAsig) return false;
        const std::string p = Campo(LineasAsig[q.Linea].Aula[0]);
        if (!CompararComodin(p.c_str(), patron.c_str(), 0)) return false;
      } else if (q.Aula != aula) {
        return false;
      }
    }
    if (!q.PuestaAMano && n > 0 && q.PosicionLeccion == 0 && q.AnchoLeccion * u != n)
      return false;
    if (tipo != 0 && q.Tipo != tipo) return false;
    return !soloSinColocar || q.Posicion < 0;
  };
  int32_t hallada = -1;
  for (int pasada = 0; pasada < 2 && hallada < 0 && total > 0; ++pasada) {
    // Starting from 0, an unplaced lesson is preferred and a placed one is accepted only in the
    // second pass. From any other start, placed ones count at once.
    const bool soloSinColocar = pasada == 0 && a == 0;
    if (pasada == 1 && a != 0) break;  // the second pass only lifts that condition
    for (int32_t k = 0; k < total && hallada < 0; ++k) {
      // With 5 records and a = 3 the order is 3, 4, 0, 1, 2.
      const int32_t q = (a + k) % total;
      if (coincide(Sesiones[q], soloSinColocar)) hallada = q;
    }
  }
  SesionEditada = hallada;
  if (hallada < 0) {
    std::memset(t.Posicion, 0, sizeof t.Posicion);
    plat::CopiarCampo(t.Posicion, Traducir("SSesDesc", "Sesión desconocida"));
    Mensaje(Traducir("SSesNoExiste", "Esta sesión no existe en los datos"), TitulosMensaje[0],
            plat::MB_ICONWARNING);
    return -1;
  }
  const TSesion& h = Sesiones[hallada];
  // An unplaced lesson that chooses its classroom takes the typed one as its choice. Only ring
  // members whose Prof is the typed teacher are changed, and a blank name clears their choice to
  // NINGUNO.
  if (h.Aula == INDETERMINADO && h.Posicion < 0) {
    Anillo(hallada, [&](TSesion& m) {
      if (m.Prof != prof || m.Aula != INDETERMINADO) return;
      m.AulaElegida = aula == -1 ? NINGUNO : aula;
    });
  }
  return SesionEditada;
}

// Looks for the next lesson with the same subject, group and teacher, by its first unit. A
// negative `a` is returned at once and nothing is touched.
int32_t SiguienteSesionIgual(int32_t a) {
  if (a < 0) return a;
  TTextosSesionEditada& t = TextosSesionEditada;
  std::memset(t.Posicion, 0, sizeof t.Posicion);
  if (!SesionValida(a)) {
    SesionEditada = -1;
    plat::CopiarCampo(t.Posicion, Traducir("SSesDesc", "Sesión desconocida"));
    return -1;
  }
  const TSesion& s = Sesiones[a];
  const int32_t grupo = s.Grupo;
  int32_t prof = NINGUNO;
  // The teacher to match is the fixed one or, for an undetermined teacher, the chosen one; if
  // neither is there, the teacher is not compared.
  if (s.Prof < INDETERMINADO)
    prof = s.Prof;
  else if (s.Prof == INDETERMINADO && IdValido(s.ProfElegido, MaxProfes))
    prof = s.ProfElegido;
  const int32_t total = std::min(UltimaSesion + 1, MaxSesiones);
  int32_t hallada = -1;
  // k runs up to `total`, so `a` itself is tried last: a first unit with no equal is its own
  // successor.
  for (int32_t k = 1; k <= total && hallada < 0; ++k) {
    const int32_t q = (a + k) % total;
    const TSesion& m = Sesiones[q];
    if (!EsReal(m) || m.Asig != s.Asig || m.PosicionLeccion != 0) continue;
    // Another unit of a's own lesson is not another lesson.
    if (q != a && MismaConexion(a, q)) continue;
    if (grupo != NINGUNO && m.Grupo != grupo) continue;
    if (prof != NINGUNO && m.Prof != prof &&
        !(m.Prof == INDETERMINADO && m.ProfElegido == prof))
      continue;
    hallada = q;
  }
  SesionEditada = hallada;
  if (hallada < 0) {
    plat::CopiarCampo(t.Posicion, Traducir("SSesDesc", "Sesión desconocida"));
  } else if (Sesiones[hallada].Posicion < 0) {
    plat::CopiarCampo(t.Posicion, Traducir("SSinColocar", "Sin colocar"));
  } else {
    plat::CopiarCampo(t.Posicion, DiaHora(Sesiones[hallada].Posicion, "Dia: ", "Hora: "));
  }
  return hallada;
}

void FijarSesion(const TEntidad* arr, int32_t e, int32_t dia, int32_t pos) {
  Alternar(arr, e, dia, pos, SES_FIJA);
}

void MarcarSesion(const TEntidad* arr, int32_t e, int32_t dia, int32_t pos) {
  Alternar(arr, e, dia, pos, SES_MARCADA);
}

void FijarFila(const TEntidad* arr, int32_t e, int32_t dia, int32_t pos) {
  Fila(arr, e, dia, pos, SES_FIJA);
}

void MarcarFila(const TEntidad* arr, int32_t e, int32_t dia, int32_t pos) {
  Fila(arr, e, dia, pos, SES_MARCADA);
}

void FijarHorario(const TEntidad* arr, int32_t e, int32_t dia, int32_t pos) {
  const int32_t s = SesionEnCelda(arr, e, dia, pos);
  if (s < 0) return;
  // Read before the loop, which rewrites this session too. The flag is copied, not toggled, to the
  // placed sessions of the whole solution, whatever their entity; unplaced ones keep their flags.
  const uint8_t f = Sesiones[s].Flags & SES_FIJA;
  for (int32_t k = 0; k <= UltimaSesion && k < MaxSesiones; ++k) {
    TSesion& m = Sesiones[k];
    if (m.Posicion >= 0) m.Flags = static_cast<uint8_t>((m.Flags & SES_EN_BUSQUEDA) | f);
  }
}

// A negative `s` means whatever lies in the cell. If no session is there, a free text in the cell
// is emptied instead.
void QuitarSesionCelda(const TEntidad* arr, int32_t e, int32_t dia, int32_t pos, int32_t s) {
  if (s < 0) s = SesionEnCelda(arr, e, dia, pos);
  if (s < 0) {
    const int32_t i = BuscarTextoLibre(dia, pos, arr, e);
    if (i >= 0) {
      VaciarTextoLibre(TextosLibres[i]);
      SolucionModificada = 1;
    }
    return;
  }
  if (!SesionValida(s)) return;
  SolucionModificada = 1;
  // Taken before the lesson is unplaced, so that the ring gets back the flags it had while placed.
  const uint8_t flags = Sesiones[s].Flags;
  QuitarSesion(s);
  // The ring's flags become s's, its search mark included.
  RecorrerAnillo(
      s,
      [&](int32_t x) {
        Sesiones[x].AulaElegida = NINGUNO;
        Sesiones[x].Flags = flags;
        marcas::AnotarSiLleva(x);
      },
      UltimaSesion);
  // The release reads ProfElegido from the records, so nothing before this step may clear the
  // chosen teacher, or the count would stay taken.
  LiberarCupoAnillo(s);
}

void LiberarCupoProfesor(int32_t s) { CambiarCupo(s, -1); }
void OcuparCupoProfesor(int32_t s) { CambiarCupo(s, +1); }

namespace {

// f(x) for the first member x of every line in s's ring: one call per lesson.
template <class F>
void PorLeccion(int32_t s, F&& f) {
  RecorrerAnillo(
      s,
      [&](int32_t x) {
        bool primera = true;
        RecorrerAnillo(
            s,
            [&](int32_t y) {
              if (y == x) return false;
              primera = Sesiones[y].Linea != Sesiones[x].Linea;
              return primera;
            },
            UltimaSesion);
        if (primera) f(x);
      },
      UltimaSesion);
}

}  // namespace

// Use the ring versions when a whole ring is placed or removed: its members may belong to several
// lines, each with its own assignment row to update.
void LiberarCupoAnillo(int32_t s) { PorLeccion(s, LiberarCupoProfesor); }
void OcuparCupoAnillo(int32_t s) { PorLeccion(s, OcuparCupoProfesor); }
