#include "solutions/Deshacer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "dialogs/FotoModelo.h"
#include "model/Anillo.h"
#include "model/Colocar.h"
#include "model/DeshacerGeneracion.h"
#include "model/Globales.h"
#include "model/Memoria.h"
#include "model/Mensajes.h"
#include "model/Probar.h"
#include "model/Regenerar.h"
#include "model/SupresionDeshacer.h"
#include "platform/ui/Ui.h"
#include "solutions/Vista.h"

namespace {

// The change already told to be unrecorded; 0 none.
int32_t g_avisado = 0;

bool Libre(const TPasoDeshacer& p) { return p.Paso < 0; }

void Liberar(TPasoDeshacer& p) {
  std::memset(&p, 0, sizeof p);
  p.Paso = -1;
}

bool Libre(const TEleccionDeshacer& e) { return e.Paso <= 0; }

void Liberar(TEleccionDeshacer& e) {
  std::memset(&e, 0, sizeof e);
  e.Paso = -1;
}

// Drops the entries `quitar` picks from a table, keeping the others packed
// first.
template <class T, std::size_t N, class F>
void Empaquetar(T (&tabla)[N], int capacidad, F&& quitar) {
  int w = 0;
  for (int i = 0; i < capacidad; ++i) {
    if (Libre(tabla[i]) || quitar(tabla[i])) continue;
    if (w != i) tabla[w] = tabla[i];
    ++w;
  }
  for (int i = w; i < capacidad; ++i) Liberar(tabla[i]);
}

// Drops every entry and choice of the changes `quitar` picks by number.
template <class F>
void QuitarPasos(F&& quitar) {
  THistoriaDeshacer& h = *HistoriaDeshacer;
  Empaquetar(h.Pasos, MaxPasosDeshacer, [&](const TPasoDeshacer& e) { return quitar(e.Paso); });
  Empaquetar(h.Elecciones, MaxEleccionesDeshacer, [&](const TEleccionDeshacer& e) { return quitar(e.Paso); });
}

// Counter and position within their bounds, whatever was stored. While a
// change is being recorded the position is already its number.
void Sanear() {
  THistoriaDeshacer& h = *HistoriaDeshacer;
  if (h.SiguientePaso < 1) h.SiguientePaso = 1;
  if (h.Posicion < 0) h.Posicion = 0;
  if (h.Posicion > h.SiguientePaso) h.Posicion = h.SiguientePaso;
}

// Forgets the undone changes, keeping the entries in use packed first.
void OlvidarDeshechos() {
  THistoriaDeshacer& h = *HistoriaDeshacer;
  if (h.Posicion >= h.SiguientePaso - 1) return;
  const int32_t posicion = h.Posicion;
  QuitarPasos([posicion](int32_t paso) { return paso > posicion; });
  h.SiguientePaso = h.Posicion + 1;
  plat::ui().BotonesDeshacer(h.Posicion >= 1, false);
}

template <class T, std::size_t N>
int Libres(const T (&tabla)[N], int capacidad) {
  int n = 0;
  for (int i = 0; i < capacidad; ++i) n += Libre(tabla[i]);
  return n;
}
int LibresDeshacer() { return Libres(HistoriaDeshacer->Pasos, MaxPasosDeshacer); }
int EleccionesLibres() { return Libres(HistoriaDeshacer->Elecciones, MaxEleccionesDeshacer); }

void AvisarLleno(int32_t paso) {
  if (g_avisado == paso) return;
  g_avisado = paso;
  Traducir("SHistoriaLlena",
           "El historial de cambios está lleno: este cambio no se podrá deshacer.");
  Mensaje(BufferMensaje, TitulosMensaje[0], plat::MB_ICONWARNING);
}

bool SesionIndice(int32_t s) {
  return Sesiones && s >= 0 && s < MaxSesiones && s <= UltimaSesion;
}
bool SlotValido(int32_t p) { return p >= 0 && p < PosicionesSemana; }

bool Real(int32_t s) { return Sesiones[s].Linea >= 0 && Sesiones[s].Linea < MaxLineas; }

// The smallest member of s's ring: one name for the whole ring.
int32_t ClaveAnillo(int32_t s) {
  int32_t menor = s;
  RecorrerAnillo(s, [&](int32_t x) { menor = std::min(menor, x); }, UltimaSesion);
  return menor;
}

bool AnilloColocado(int32_t s) {
  int32_t x = s;
  for (int n = 0; n < MaxSesiones; ++n) {
    const TSesion& m = Sesiones[x];
    if (m.Linea >= 0 && m.Linea < MaxLineas && m.Posicion >= 0) return true;
    x = m.Siguiente;
    if (x == s || !SesionIndice(x)) return false;
  }
  return false;
}

// Whether ring s, its block standing at `inicio`, would have a unit on a
// mark that forbids it (with the classrooms and teachers it has now).
bool AnilloEnMarcaProhibida(int32_t s, int32_t inicio) {
  if (!SlotValido(inicio)) return false;
  bool prohibida = false;
  RecorrerAnillo(s, [&](int32_t x) {
    if (prohibida || !Real(x)) return;
    TSesion m = Sesiones[x];
    m.Posicion = inicio + (m.ColumnaBloque + m.PosicionLeccion) * PasoPosiciones();
    prohibida = UnidadEnMarcaProhibida(m);
  }, UltimaSesion);
  return prohibida;
}

// A session entry keeps in its free-text field (unused for sessions: -1)
// whether its ring stood on a forbidding mark before the change (bit 0)
// and after it (bit 1): a lesson the user dropped on such a mark, or that
// stood on one already, goes back there on undo and redo; a mark set
// since still refuses.
constexpr int32_t MarcaAntes = 1, MarcaDespues = 2;
int32_t TextoDeSesion(int32_t s, int32_t nueva, int32_t anterior) {
  const int32_t marcas = (AnilloEnMarcaProhibida(s, anterior) ? MarcaAntes : 0) |
                         (AnilloEnMarcaProhibida(s, nueva) ? MarcaDespues : 0);
  return -1 - marcas;
}
bool DejadaEnMarca(const TPasoDeshacer& e, bool antes) {
  if (e.TextoLibre >= -1) return false;
  return ((-1 - e.TextoLibre) & (antes ? MarcaAntes : MarcaDespues)) != 0;
}

bool IdValido(int32_t id) { return id >= 0 && id < INDETERMINADO; }

// Gives the members of s's ring the classroom, teacher and fixed and marked
// flags step p recorded for them: those before the change (`antes`) or
// after it. Only for a ring out of the grids, which it left under the
// choices it entered them with.
void Elegir(int32_t p, int32_t s, bool antes) {
  const TEleccionDeshacer* elecciones = HistoriaDeshacer->Elecciones;
  RecorrerAnillo(s, [&](int32_t x) {
    for (int i = 0; i < MaxEleccionesDeshacer && !Libre(elecciones[i]); ++i) {
      const TEleccionDeshacer& e = elecciones[i];
      if (e.Paso != p || e.Sesion != x) continue;
      TSesion& m = Sesiones[x];
      m.AulaElegida = antes ? e.AulaAntes : e.AulaDespues;
      m.ProfElegido = antes ? e.ProfAntes : e.ProfDespues;
      const int32_t flags = (antes ? e.FlagsAntes : e.FlagsDespues) & SES_FLAGS_GUARDADOS;
      m.Flags = static_cast<uint8_t>((m.Flags & ~SES_FLAGS_GUARDADOS) | flags);
    }
  }, UltimaSesion);
}

// Whether unit m has to stand in a classroom chosen among its line's.
bool EligeAula(const TSesion& m) { return m.Aula == INDETERMINADO && !IdValido(m.AulaAsignada); }

// Gives every lesson of several classrooms in s's ring, its block to start
// at `inicio`, a classroom of its line free at its hours: the one it has
// when it still is, else the first one placing would offer. The units of
// one line in the ring share it. False when a lesson finds none (nothing
// is changed then that placing would not choose again).
bool AsegurarAulas(int32_t s, int32_t inicio) {
  std::vector<int32_t> unidades;
  RecorrerAnillo(s, [&](int32_t x) {
    if (Real(x) && EligeAula(Sesiones[x])) unidades.push_back(x);
  }, UltimaSesion);
  std::vector<char> hecha(unidades.size(), 0);
  for (std::size_t i = 0; i < unidades.size(); ++i) {
    if (hecha[i]) continue;
    std::vector<int32_t> grupo;
    for (std::size_t j = i; j < unidades.size(); ++j)
      if (!hecha[j] && Sesiones[unidades[j]].Linea == Sesiones[unidades[i]].Linea) {
        hecha[j] = 1;
        grupo.push_back(unidades[j]);
      }
    // The classrooms free for every unit of the lesson, in the order
    // placing offers them for its first one.
    std::vector<int32_t> comunes;
    for (std::size_t k = 0; k < grupo.size(); ++k) {
      TSesion& m = Sesiones[grupo[k]];
      const int32_t desde = inicio + (m.ColumnaBloque + m.PosicionLeccion) * PasoPosiciones();
      int32_t lista[MaxAulasPosibles];
      AulasPosibles(&m, desde, std::max<int32_t>(m.Duracion, 1), lista);
      std::vector<int32_t> libres;
      for (int32_t a : lista)
        if (a >= 0 && std::find(libres.begin(), libres.end(), a) == libres.end()) libres.push_back(a);
      if (k == 0) {
        comunes = libres;
      } else {
        std::erase_if(comunes, [&libres](int32_t a) {
          return std::find(libres.begin(), libres.end(), a) == libres.end();
        });
      }
    }
    // Only a classroom the line still names: its classrooms may have
    // changed since the step was recorded.
    std::erase_if(comunes, [&](int32_t a) { return !AulaDeLinea(Sesiones[grupo.front()].Linea, a); });
    if (comunes.empty()) return false;
    const int32_t tenia = Sesiones[grupo.front()].AulaElegida;
    const int32_t aula =
        std::find(comunes.begin(), comunes.end(), tenia) != comunes.end() ? tenia : comunes.front();
    for (int32_t x : grupo) Sesiones[x].AulaElegida = aula;
  }
  return true;
}

// Replays step p: removes the sessions of the entries whose `quitar` slot
// is set, then places those whose `poner` slot is set, each with the
// choices of its side of the change (`antes`: the side before it). False
// when a ring could not be entered where the step puts it (its hours taken
// or forbidden since by a change that wrote no entry: a swap, a generator
// run, a data change); the caller then puts the step's rings back.
bool Reproducir(int32_t p, int32_t TPasoDeshacer::*quitar, int32_t TPasoDeshacer::*poner, bool antes) {
  const TPasoDeshacer* pasos = HistoriaDeshacer->Pasos;
  for (int i = 0; i < MaxPasosDeshacer; ++i) {
    const TPasoDeshacer& e = pasos[i];
    if (e.Paso == p && SesionIndice(e.Sesion) && e.*quitar >= 0) QuitarSesion(e.Sesion);
  }
  for (int i = 0; i < MaxPasosDeshacer; ++i) {
    const TPasoDeshacer& e = pasos[i];
    if (e.Paso == p && SesionIndice(e.Sesion) && !AnilloColocado(e.Sesion)) Elegir(p, e.Sesion, antes);
  }
  bool entero = true;
  for (int i = 0; i < MaxPasosDeshacer; ++i) {
    const TPasoDeshacer& e = pasos[i];
    if (e.Paso != p || !SesionIndice(e.Sesion) || !SlotValido(e.*poner)) continue;
    // Moved since by a change that wrote no entry (a permutation, a
    // generator run): taken out first, or it would stand twice.
    if (AnilloColocado(e.Sesion)) {
      QuitarSesion(e.Sesion);
      Elegir(p, e.Sesion, antes);
    }
    // Its classroom taken since, or no longer its line's, or none kept.
    if (!AsegurarAulas(e.Sesion, e.*poner) || !PonerSesion(e.Sesion, e.*poner)) entero = false;
  }
  // A lesson left out of the grids holds no fixed or marked flag.
  for (int i = 0; i < MaxPasosDeshacer; ++i) {
    const TPasoDeshacer& e = pasos[i];
    if (e.Paso != p || !SesionIndice(e.Sesion) || AnilloColocado(e.Sesion)) continue;
    RecorrerAnillo(e.Sesion, [](int32_t x) { Sesiones[x].Flags &= static_cast<uint8_t>(~SES_FLAGS_GUARDADOS); },
                   UltimaSesion);
  }
  return entero;
}

// The real members of the rings step p names, each once.
std::vector<int32_t> MiembrosDelPaso(int32_t p) {
  std::vector<int32_t> r;
  std::vector<char> visto(static_cast<std::size_t>(std::clamp(UltimaSesion + 1, 0, MaxSesiones)), 0);
  for (int i = 0; i < MaxPasosDeshacer; ++i) {
    const TPasoDeshacer& e = HistoriaDeshacer->Pasos[i];
    if (e.Paso != p || !SesionIndice(e.Sesion)) continue;
    RecorrerAnillo(e.Sesion, [&](int32_t x) {
      if (visto[static_cast<std::size_t>(x)]) return;
      visto[static_cast<std::size_t>(x)] = 1;
      if (Real(x)) r.push_back(x);
    }, UltimaSesion);
  }
  return r;
}

std::array<int32_t, 3> EleccionDe(int32_t x) {
  return {Sesiones[x].AulaElegida, Sesiones[x].ProfElegido, Sesiones[x].Flags & SES_FLAGS_GUARDADOS};
}

// Replays step p all or nothing: when a ring of the step cannot stand where
// the step puts it, or lands on a mark that forbids it, every ring of the
// step goes back where it stood, with its choices, and false is returned.
bool ReproducirEntero(int32_t p, int32_t TPasoDeshacer::*quitar, int32_t TPasoDeshacer::*poner,
                      bool antes) {
  const std::vector<int32_t> miembros = MiembrosDelPaso(p);
  // The rings the step itself leaves on a forbidding mark on this side:
  // the user put them there, or they stood there, when it was made.
  std::vector<char> enMarca(static_cast<std::size_t>(std::clamp(UltimaSesion + 1, 0, MaxSesiones)), 0);
  for (int i = 0; i < MaxPasosDeshacer; ++i) {
    const TPasoDeshacer& e = HistoriaDeshacer->Pasos[i];
    if (e.Paso != p || !SesionIndice(e.Sesion) || !DejadaEnMarca(e, antes)) continue;
    RecorrerAnillo(e.Sesion, [&](int32_t x) { enMarca[static_cast<std::size_t>(x)] = 1; }, UltimaSesion);
  }
  struct TAntes {
    int32_t inicio;
    std::array<int32_t, 3> eleccion;
    bool prohibida;
  };
  std::vector<TAntes> previo;
  previo.reserve(miembros.size());
  for (int32_t x : miembros)
    previo.push_back({InicioBloque(Sesiones[x]), EleccionDe(x), UnidadEnMarcaProhibida(Sesiones[x])});
  const int32_t modificada = SolucionModificada;
  bool bien = Reproducir(p, quitar, poner, antes);
  for (std::size_t i = 0; bien && i < miembros.size(); ++i)
    bien = previo[i].prohibida || enMarca[static_cast<std::size_t>(miembros[i])] ||
           !UnidadEnMarcaProhibida(Sesiones[miembros[i]]);
  if (bien) return true;
  for (int32_t x : miembros) QuitarSesion(x);
  for (std::size_t i = 0; i < miembros.size(); ++i) {
    Sesiones[miembros[i]].AulaElegida = previo[i].eleccion[0];
    Sesiones[miembros[i]].ProfElegido = previo[i].eleccion[1];
  }
  for (std::size_t i = 0; i < miembros.size(); ++i)
    if (previo[i].inicio >= 0 && !AnilloColocado(miembros[i])) PonerSesion(miembros[i], previo[i].inicio);
  // Taking them out cleared the flags they stood with.
  for (std::size_t i = 0; i < miembros.size(); ++i)
    Sesiones[miembros[i]].Flags = static_cast<uint8_t>((Sesiones[miembros[i]].Flags & ~SES_FLAGS_GUARDADOS) |
                                                       (previo[i].eleccion[2] & SES_FLAGS_GUARDADOS));
  SolucionModificada = modificada;
  return false;
}

// One literal each: the language keys are collected with their whole text.
void AvisarNoReproducido(bool deshacer) {
  if (deshacer)
    Traducir("SNoDeshacer", "No se puede deshacer el cambio: alguna sesión ya no cabe donde estaba (sus horas están ocupadas o prohibidas). El horario no se ha modificado.");
  else
    Traducir("SNoRehacer", "No se puede rehacer el cambio: alguna sesión ya no cabe donde la puso (sus horas están ocupadas o prohibidas). El horario no se ha modificado.");
  Mensaje(BufferMensaje, TitulosMensaje[0], plat::MB_ICONWARNING);
}

// A generation step not replayed: the user is told. One whose timetables
// are no longer kept would never be: the history is emptied.
void AvisarGeneracion(bool deshacer, TRepeticion r) {
  if (r == TRepeticion::Perdida) VaciarHistoriaDeshacer();
  if (deshacer)
    Traducir("SNoDeshacerGeneracion", "No se puede deshacer la generación: el horario de antes ya no se puede poner (los días, las horas o las medias horas han cambiado desde entonces, o ya no se conserva). El horario no se ha modificado.");
  else
    Traducir("SNoRehacerGeneracion", "No se puede rehacer la generación: el horario que dejó ya no se puede poner (los días, las horas o las medias horas han cambiado desde entonces, o ya no se conserva). El horario no se ha modificado.");
  Mensaje(BufferMensaje, TitulosMensaje[0], plat::MB_ICONWARNING);
}

// Forgets change p whole (it does not fit) and tells the user so.
void OlvidarCambio(int32_t p) {
  QuitarPasos([p](int32_t paso) { return paso == p; });
  HistoriaDeshacer->SiguientePaso = p;
  HistoriaDeshacer->Posicion = p - 1;
  AvisarLleno(p);
  // The next change may carry the same number and not fit either.
  g_avisado = 0;
  ActualizarBotonesDeshacer();
}

// Whether member x's side of a change holds anything to give back: the
// classroom chosen for a lesson of several, the teacher chosen for an
// undetermined one, a fixed or marked flag.
bool ConEleccion(int32_t x, const std::array<int32_t, 3>& e) {
  const TSesion& m = Sesiones[x];
  return (m.Aula == INDETERMINADO && IdValido(e[0])) || (m.Prof == INDETERMINADO && IdValido(e[1])) || e[2] != 0;
}

// Writes step p's choices: every member in `miembros` whose choice `antes`
// gives (by member) differs from its choice now, or that has one on either
// side (the record may be rebuilt with none before the step is replayed).
// False when they do not fit.
template <class Antes>
bool EscribirElecciones(int32_t p, const std::vector<int32_t>& miembros, Antes&& antes) {
  std::vector<TEleccionDeshacer> nuevas;
  for (int32_t x : miembros) {
    const std::array<int32_t, 3> a = antes(x), d = EleccionDe(x);
    if (a != d || ConEleccion(x, a) || ConEleccion(x, d)) nuevas.push_back({p, x, a[0], a[1], d[0], d[1], a[2], d[2]});
  }
  if (static_cast<int>(nuevas.size()) > EleccionesLibres()) return false;
  TEleccionDeshacer* elecciones = HistoriaDeshacer->Elecciones;
  int i = 0;
  for (const TEleccionDeshacer& e : nuevas) {
    while (!Libre(elecciones[i])) ++i;
    elecciones[i] = e;
  }
  return true;
}

// One literal each: the language keys are collected with their whole text.
void AvisarSupresion(bool deshacer) {
  if (deshacer)
    Traducir("SNoDeshacerSupresion", "No se puede deshacer la supresión de la línea: la línea no se ha podido volver a poner en los datos. No se ha modificado nada.");
  else
    Traducir("SNoRehacerSupresion", "No se puede rehacer la supresión de la línea: la línea ya no está en los datos como estaba. No se ha modificado nada.");
  Mensaje(BufferMensaje, TitulosMensaje[0], plat::MB_ICONWARNING);
}

// The lessons of line `linea`, put back into the data and rebuilt, at the
// block starts `viejas` (its session records before they were taken out)
// give them, with the classroom, teacher and flags they had: each lesson
// unplaced is matched to an old one of its length and place in the lesson.
// A ring placed already (a connection's block gives its new line the
// block's start) only takes back its flags. Returns the units that found
// their hours taken or forbidden, or no classroom free: they stay out.
std::vector<int32_t> ReponerLecciones(int32_t linea, const std::vector<TSesion>& viejas) {
  std::vector<char> usada(viejas.size(), 0);
  const auto forma = [](const TSesion& a, const TSesion& b) {
    return a.Duracion == b.Duracion && a.PosicionLeccion == b.PosicionLeccion && a.ColumnaBloque == b.ColumnaBloque;
  };
  // The old unit of x's shape starting its block at `inicio` (any: -2).
  const auto buscar = [&](int32_t x, int32_t inicio) -> int {
    for (std::size_t k = 0; k < viejas.size(); ++k)
      if (!usada[k] && forma(viejas[k], Sesiones[x]) && InicioBloque(viejas[k]) >= 0 &&
          (inicio == -2 || InicioBloque(viejas[k]) == inicio))
        return static_cast<int>(k);
    return -1;
  };
  const auto elegir = [&](int32_t x, const TSesion& v) {
    TSesion& m = Sesiones[x];
    m.AulaElegida = v.AulaElegida;
    m.ProfElegido = v.ProfElegido;
    m.Flags = static_cast<uint8_t>((m.Flags & ~SES_FLAGS_GUARDADOS) | (v.Flags & SES_FLAGS_GUARDADOS));
  };
  const int32_t n = std::clamp(UltimaSesion + 1, 0, MaxSesiones);
  // Those carried over with their ring first: their old units are theirs.
  for (int32_t x = 0; x < n; ++x) {
    if (!Real(x) || Sesiones[x].Linea != linea || Sesiones[x].Posicion < 0) continue;
    if (const int k = buscar(x, InicioBloque(Sesiones[x])); k >= 0) {
      usada[static_cast<std::size_t>(k)] = 1;
      Sesiones[x].Flags = static_cast<uint8_t>((Sesiones[x].Flags & ~SES_FLAGS_GUARDADOS) |
                                               (viejas[static_cast<std::size_t>(k)].Flags & SES_FLAGS_GUARDADOS));
    }
  }
  std::vector<int32_t> fuera;
  for (int32_t x = 0; x < n; ++x) {
    if (!Real(x) || Sesiones[x].Linea != linea || AnilloColocado(x)) continue;
    const int k = buscar(x, -2);
    // Unplaced before as well.
    if (k < 0) continue;
    const int32_t inicio = InicioBloque(viejas[static_cast<std::size_t>(k)]);
    // The other units of the line in x's ring, from the same block.
    std::vector<std::pair<int32_t, int>> unidades{{x, k}};
    usada[static_cast<std::size_t>(k)] = 1;
    RecorrerAnillo(x, [&](int32_t y) {
      if (y == x || !Real(y) || Sesiones[y].Linea != linea) return;
      if (const int j = buscar(y, inicio); j >= 0) {
        usada[static_cast<std::size_t>(j)] = 1;
        unidades.emplace_back(y, j);
      }
    }, UltimaSesion);
    for (const auto& [y, j] : unidades) elegir(y, viejas[static_cast<std::size_t>(j)]);
    const bool puesta =
        AsegurarAulas(x, inicio) && !AnilloEnMarcaProhibida(x, inicio) && PonerSesion(x, inicio) && AnilloColocado(x);
    if (puesta) continue;
    if (AnilloColocado(x)) QuitarSesion(x);
    RecorrerAnillo(x, [&](int32_t y) {
      Sesiones[y].Flags &= static_cast<uint8_t>(~SES_FLAGS_GUARDADOS);
      if (Real(y) && Sesiones[y].Linea == linea) fuera.push_back(y);
    }, UltimaSesion);
  }
  return fuera;
}

// The lessons that could not go back are listed as a rebuild lists those
// it takes out.
void AvisarNoRepuestas(const std::vector<int32_t>& fuera) {
  if (fuera.empty()) return;
  Traducir("SSesionesNoRepuestas", "Algunas sesiones de la línea recuperada ya no caben donde estaban (sus horas están ocupadas o prohibidas, o no queda aula libre) y han quedado sin colocar.");
  Mensaje(BufferMensaje, TitulosMensaje[0], plat::MB_ICONWARNING);
  if (SesionesQuitadasRegenerar) SesionesQuitadasRegenerar(LeccionesDe(fuera));
}

// Takes back the suppression of step p: the line back into the data as
// recovering it does, the timetable rebuilt, its lessons where they stood.
// Nothing changes when the line cannot come back or the data cannot reach
// the timetable.
bool DeshacerSupresion(int32_t p) {
  const TSupresion* s = SupresionDelPaso(p);
  if (!s || !LineasDeshacer.reponer || !LineasDeshacer.quitar || !LineasDeshacer.alHorario) {
    AvisarSupresion(true);
    return false;
  }
  const int32_t id = s->id;
  const TLineaAsig registro = s->registro;
  const std::vector<std::string> campos = s->campos;
  const std::vector<TSesion> viejas = s->lecciones;
  // The line back reads the tables again and lays its connection out anew:
  // taken out again, it leaves the model as it found it only from a copy.
  const TFotoModelo antes;
  const int32_t linea = LineasDeshacer.reponer(campos, registro);
  if (linea < 0) {
    AvisarSupresion(true);
    return false;
  }
  if (!LineasDeshacer.alHorario()) {
    LineasDeshacer.quitar(linea, nullptr);
    antes.Restaurar();
    return false;
  }
  const std::vector<int32_t> fuera = ReponerLecciones(linea, viejas);
  SolucionModificada = 1;
  // The rebuild may have renumbered the steps.
  if (const int32_t paso = PasoDeSupresion(id); paso > 0) {
    HistoriaDeshacer->Posicion = paso - 1;
    if (TSupresion* g = SupresionDelPaso(paso)) g->linea = linea;
  }
  AvisarNoRepuestas(fuera);
  return true;
}

// Suppresses again the line step p gave back: what the next undo gives
// back is the line and its lessons as they stand now.
bool RehacerSupresion(int32_t p) {
  const TSupresion* s = SupresionDelPaso(p);
  const int32_t linea = s ? s->linea : -1;
  if (!s || !LineasDeshacer.reponer || !LineasDeshacer.quitar || !LineasDeshacer.alHorario || !LineasAsig ||
      linea < 0 || linea >= MaxLineas || LineasAsig[linea].Id != linea ||
      LineasAsig[linea].IdAsig != s->registro.IdAsig || LineasAsig[linea].IdGrupo != s->registro.IdGrupo ||
      LineasAsig[linea].IdProf != s->registro.IdProf) {
    AvisarSupresion(false);
    return false;
  }
  const int32_t id = s->id;
  const TLineaAsig registro = LineasAsig[linea];
  std::vector<TSesion> lecciones;
  for (int32_t x = 0; x <= UltimaSesion && x < MaxSesiones; ++x)
    if (Real(x) && Sesiones[x].Linea == linea) lecciones.push_back(Sesiones[x]);
  std::vector<std::string> campos;
  const TFotoModelo antes;
  if (!LineasDeshacer.quitar(linea, &campos)) {
    AvisarSupresion(false);
    return false;
  }
  if (!LineasDeshacer.alHorario()) {
    LineasDeshacer.reponer(campos, registro);
    antes.Restaurar();
    return false;
  }
  SolucionModificada = 1;
  if (const int32_t paso = PasoDeSupresion(id); paso > 0) {
    HistoriaDeshacer->Posicion = paso;
    if (TSupresion* g = SupresionDelPaso(paso)) {
      g->linea = linea;
      g->registro = registro;
      g->campos = std::move(campos);
      g->lecciones = std::move(lecciones);
    }
  }
  return true;
}

}  // namespace

int32_t EmpezarCambio(int32_t entradas) {
  if (!HistoriaDeshacer) return 0;
  Sanear();
  OlvidarDeshechos();
  const int32_t paso = HistoriaDeshacer->SiguientePaso;
  if (entradas > LibresDeshacer()) {
    AvisarLleno(paso);
    return 0;
  }
  return paso;
}

int32_t AnotarCambio(int32_t tipoHorario, int32_t sesion, int32_t texto, int32_t nueva,
                     int32_t anterior) {
  if (!HistoriaDeshacer) return 0;
  Sanear();
  OlvidarDeshechos();
  THistoriaDeshacer& h = *HistoriaDeshacer;
  const int32_t paso = h.SiguientePaso;
  for (int i = 0; i < MaxPasosDeshacer; ++i) {
    TPasoDeshacer& e = h.Pasos[i];
    if (!Libre(e)) continue;
    e.Paso = paso;
    e.TipoHorario = tipoHorario >= 1 && tipoHorario <= 6 ? tipoHorario : 0;
    e.Sesion = sesion;
    e.TextoLibre = SesionIndice(sesion) ? TextoDeSesion(sesion, nueva, anterior) : texto;
    e.PosNueva = nueva;
    e.PosAnterior = anterior;
    h.Posicion = paso;
    plat::ui().BotonesDeshacer(true, false);
    return paso;
  }
  AvisarLleno(paso);
  return 0;
}

void CerrarCambio() {
  g_avisado = 0;
  if (!HistoriaDeshacer) return;
  Sanear();
  THistoriaDeshacer& h = *HistoriaDeshacer;
  for (int i = 0; i < MaxPasosDeshacer; ++i)
    if (h.Pasos[i].Paso == h.SiguientePaso) {
      ++h.SiguientePaso;
      return;
    }
}

std::vector<int32_t> IniciosBloque() {
  std::vector<int32_t> v;
  if (!Sesiones) return v;
  v.resize(static_cast<std::size_t>(std::clamp(UltimaSesion + 1, 0, MaxSesiones)));
  for (std::size_t x = 0; x < v.size(); ++x) v[x] = InicioBloque(Sesiones[x]);
  return v;
}

TElecciones EleccionesActuales() {
  TElecciones v;
  if (!Sesiones) return v;
  v.resize(static_cast<std::size_t>(std::clamp(UltimaSesion + 1, 0, MaxSesiones)));
  for (std::size_t x = 0; x < v.size(); ++x) v[x] = EleccionDe(static_cast<int32_t>(x));
  return v;
}

namespace {
TElecciones g_previas;
bool g_hayPrevias = false;
}  // namespace

void GuardarEleccionesPrevias() {
  g_previas = EleccionesActuales();
  g_hayPrevias = true;
}

TElecciones EleccionesPrevias() {
  TElecciones ahora = EleccionesActuales();
  if (std::exchange(g_hayPrevias, false) && g_previas.size() == ahora.size()) ahora.swap(g_previas);
  g_previas.clear();
  return ahora;
}

bool AnotarElecciones(const TElecciones& antes) {
  if (!HistoriaDeshacer || !Sesiones) return true;
  Sanear();
  const int32_t p = HistoriaDeshacer->SiguientePaso;
  const std::vector<int32_t> miembros = MiembrosDelPaso(p);
  const auto previa = [&antes](int32_t x) {
    return static_cast<std::size_t>(x) < antes.size() ? antes[static_cast<std::size_t>(x)] : EleccionDe(x);
  };
  if (EscribirElecciones(p, miembros, previa)) return true;
  OlvidarCambio(p);
  return false;
}

bool CompletarCambio(int32_t paso, const std::vector<int32_t>& antes, const TElecciones& eleccionesAntes) {
  if (!HistoriaDeshacer || !Sesiones || paso < 1) return false;
  Sanear();
  THistoriaDeshacer& h = *HistoriaDeshacer;
  if (h.Posicion != paso || h.SiguientePaso != paso + 1) return false;
  const int32_t n = std::clamp(UltimaSesion + 1, 0, MaxSesiones);
  // Rebuilt sessions: the numbers name other rings.
  if (static_cast<int32_t>(antes.size()) != n || static_cast<int32_t>(eleccionesAntes.size()) != n)
    return false;
  const auto propia = [paso](const TPasoDeshacer& e) { return e.Paso == paso && SesionIndice(e.Sesion); };
  // Where each ring of the change stood before it, by ring: the old slot of
  // its removal, else unplaced; -2 not in the change.
  std::vector<int32_t> origen(static_cast<std::size_t>(n), -2);
  int32_t tipo = 0, usadas = 0;
  for (int k = 0; k < MaxPasosDeshacer; ++k) {
    const TPasoDeshacer& e = h.Pasos[k];
    if (Libre(e) || e.Paso != paso) continue;
    if (tipo == 0) tipo = e.TipoHorario;
    if (!propia(e)) continue;
    ++usadas;
    int32_t& o = origen[static_cast<std::size_t>(ClaveAnillo(e.Sesion))];
    if (e.PosAnterior >= 0) o = e.PosAnterior;
    else if (o == -2) o = -1;
  }
  // The choices before the change: those it recorded, else as they stood
  // before the run.
  TElecciones previa = eleccionesAntes;
  for (int k = 0; k < MaxEleccionesDeshacer && !Libre(h.Elecciones[k]); ++k) {
    const TEleccionDeshacer& e = h.Elecciones[k];
    if (e.Paso != paso) continue;
    if (SesionIndice(e.Sesion)) previa[static_cast<std::size_t>(e.Sesion)] = {e.AulaAntes, e.ProfAntes, e.FlagsAntes};
  }
  // One entry per ring that ends elsewhere, or with other choices.
  struct TEntrada {
    int32_t sesion, nueva, anterior;
  };
  std::vector<TEntrada> nuevas;
  std::vector<int32_t> miembros;
  std::vector<char> visto(static_cast<std::size_t>(n), 0);
  for (int32_t x = 0; x < n; ++x) {
    if (visto[static_cast<std::size_t>(x)] || !Real(x)) continue;
    int32_t clave = x;
    bool eligio = false;
    std::vector<int32_t> anillo;
    RecorrerAnillo(x, [&](int32_t y) {
      visto[static_cast<std::size_t>(y)] = 1;
      clave = std::min(clave, y);
      if (!Real(y)) return;
      anillo.push_back(y);
      eligio = eligio || previa[static_cast<std::size_t>(y)] != EleccionDe(y);
    }, UltimaSesion);
    const int32_t o = origen[static_cast<std::size_t>(clave)];
    const int32_t anterior = o != -2 ? o : antes[static_cast<std::size_t>(x)];
    const int32_t nueva = InicioBloque(Sesiones[x]);
    // A ring unplaced all along needs no classroom back.
    if (nueva == anterior && (!eligio || nueva < 0)) continue;
    nuevas.push_back({UltimaSesionConexion(x), nueva, anterior});
    miembros.insert(miembros.end(), anillo.begin(), anillo.end());
  }
  if (static_cast<int>(nuevas.size()) > LibresDeshacer() + usadas) {
    // Half a change undone could leave a ring with its cells taken.
    OlvidarCambio(paso);
    return false;
  }
  Empaquetar(h.Pasos, MaxPasosDeshacer, propia);
  Empaquetar(h.Elecciones, MaxEleccionesDeshacer, [paso](const TEleccionDeshacer& e) { return e.Paso == paso; });
  int i = 0;
  for (const TEntrada& e : nuevas) {
    while (!Libre(h.Pasos[i])) ++i;
    h.Pasos[i] = {paso, tipo, e.sesion, TextoDeSesion(e.sesion, e.nueva, e.anterior), e.nueva, e.anterior};
  }
  if (!EscribirElecciones(paso, miembros, [&previa](int32_t x) { return previa[static_cast<std::size_t>(x)]; })) {
    OlvidarCambio(paso);
    return false;
  }
  bool queda = false;
  for (int k = 0; k < MaxPasosDeshacer; ++k) queda = queda || h.Pasos[k].Paso == paso;
  // Everything back where it stood: nothing to undo.
  if (!queda) {
    h.SiguientePaso = paso;
    h.Posicion = paso - 1;
  }
  ActualizarBotonesDeshacer();
  return true;
}

bool HayDeshacer() { return HistoriaDeshacer && HistoriaDeshacer->Posicion >= 1; }

bool DeshacerEsGeneracion() { return HayDeshacer() && EsPasoGeneracion(HistoriaDeshacer->Posicion); }

bool RehacerEsGeneracion() { return HayRehacer() && EsPasoGeneracion(HistoriaDeshacer->Posicion + 1); }

bool HayRehacer() {
  return HistoriaDeshacer && HistoriaDeshacer->Posicion >= 0 &&
         HistoriaDeshacer->Posicion < HistoriaDeshacer->SiguientePaso - 1;
}

void ActualizarBotonesDeshacer() { plat::ui().BotonesDeshacer(HayDeshacer(), HayRehacer()); }

namespace {
// A line suppressed since the timetable last followed the data: the
// timetable follows first, so that its step is the one undo takes back.
void SupresionesAlHorario() {
  if (HaySupresionesPendientes() && LineasDeshacer.alHorario) LineasDeshacer.alHorario();
}
}  // namespace

int DeshacerPaso() {
  if (!HistoriaDeshacer) return 0;
  SupresionesAlHorario();
  Sanear();
  int hecho = 0;
  if (HayDeshacer()) {
    const int32_t p = HistoriaDeshacer->Posicion;
    if (EsPasoGeneracion(p)) {
      const TRepeticion r = DeshacerGeneracion(p);
      hecho = r == TRepeticion::Hecha;
      if (!hecho) AvisarGeneracion(true, r);
    } else if (EsPasoSupresion(p)) {
      hecho = DeshacerSupresion(p);
    } else if (ReproducirEntero(p, &TPasoDeshacer::PosNueva, &TPasoDeshacer::PosAnterior, true)) {
      HistoriaDeshacer->Posicion = p - 1;
      hecho = 1;
    } else {
      AvisarNoReproducido(true);
    }
  }
  ActualizarBotonesDeshacer();
  return hecho;
}

int RehacerPaso() {
  if (!HistoriaDeshacer) return 0;
  SupresionesAlHorario();
  Sanear();
  int hecho = 0;
  if (HayRehacer()) {
    const int32_t p = HistoriaDeshacer->Posicion + 1;
    if (EsPasoGeneracion(p)) {
      const TRepeticion r = RehacerGeneracion(p);
      hecho = r == TRepeticion::Hecha;
      if (!hecho) AvisarGeneracion(false, r);
    } else if (EsPasoSupresion(p)) {
      hecho = RehacerSupresion(p);
    } else if (ReproducirEntero(p, &TPasoDeshacer::PosAnterior, &TPasoDeshacer::PosNueva, false)) {
      HistoriaDeshacer->Posicion = p;
      hecho = 1;
    } else {
      AvisarNoReproducido(false);
    }
  }
  ActualizarBotonesDeshacer();
  return hecho;
}
