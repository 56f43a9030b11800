/*
 * Computes the figures of a timetable and carries out its editing commands: drag and drop, cut,
 * copy, paste, move, fix and mark. Each command finds the current cell with CeldaActual, looks up
 * its session or free text, and works through shared globals such as SesionEditada, TextoEditado,
 * SesionActual and MarcoCeldaActual. PulsarRejilla stores the origin in a TArrastre, which
 * SoltarRejilla uses to take the session off and place it elsewhere, or put it back. Positions
 * within a day count half hours, and a week slot is day * PorDia() + position.
 */
#include "solutions/Edicion.h"

#include <algorithm>
#include <cstdio>

#include "generator/Avanzado.h"
#include "model/Capacidad.h"
#include "model/K.h"
#include "model/Soluc2.h"
#include "platform/text/Texto.h"
#include "printing/TextoCelda.h"
#include "solutions/Deshacer.h"
#include "solutions/Geometria.h"
#include "solutions/PonerEditada.h"

namespace {

bool Valida(int32_t s) { return Sesiones && s >= 0 && s < MaxSesiones && s <= UltimaSesion; }
// INDETERMINADO and anything above it do not count as a real teacher, group or classroom.
bool Id(int32_t x) { return x >= 0 && x < INDETERMINADO; }
int PorDia() { return NumHoras * 2; }

// Half hours between a member and the start of its block.
int32_t Desfase(int32_t s) {
  if (!Valida(s)) return 0;
  // With block column 2, lesson position 1 and a step of 2, the member lies 6 half hours after the
  // start of its block.
  return (Sesiones[s].ColumnaBloque + Sesiones[s].PosicionLeccion) * PasoPosiciones();
}

// The block start of a placed member; -1 unplaced.
int32_t InicioBloque(int32_t s) { return Valida(s) ? InicioBloque(Sesiones[s]) : -1; }

template <class F>
void Anillo(int32_t s, F&& f) {
  for (int32_t x : AnilloDesdeMenor(s)) f(Sesiones[x]);
}

std::string Cifra(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", v);
  return b;
}

}  // namespace

// ---------------------------------------------------------------- figures

void EstadisticaHorario(const TEntidad* tabla, int32_t e, int32_t& puestas, int32_t& sinPoner,
                        int32_t& huecos, int32_t& permanencia) {
  // Zeroed first, so a missing entity or one without an occupation table yields four zeros.
  puestas = sinPoner = huecos = permanencia = 0;
  if (e < 0 || e >= NumEntidades(tabla) || tabla[e].Id == NINGUNO) return;
  const int32_t* o = Ocupacion(&tabla[e]);
  if (!o) return;
  const int capas = CapasOcupacion(&tabla[e]);
  const int porDia = PorDia();
  // A day is split at the cuts, given in hours: a cut of 4 ends one part at position 7 and starts
  // the next at 8. A break across a cut is therefore not counted as a gap.
  auto empiezaBloque = [&](int p) {
    if (p == 0) return true;
    for (int32_t c : Cortes)
      if (c > 0 && p == c * 2) return true;
    return false;
  };
  auto acabaBloque = [&](int p) {
    if (p == porDia - 1) return true;
    for (int32_t c : Cortes)
      if (c > 0 && p == c * 2 - 1) return true;
    return false;
  };
  for (int d = 0; d < NumDias; ++d) {
    int primera = porDia + 1, ultima = -1, n = 0;
    for (int p = 0; p < porDia; ++p)
      for (int k = 0; k < capas; ++k) {
        // The reset happens on the first layer, before any layer of this position is read, and the
        // sum below on the last, after all of them.
        if (k == 0 && empiezaBloque(p)) {
          primera = porDia + 1;
          ultima = -1;
          n = 0;
        }
        const int32_t slot = d * porDia + p;
        if (slot < PosicionesSemana && o[k * PosicionesSemana + slot] >= 0) {
          ++puestas;
          ++n;
          primera = std::min(primera, p);
          ultima = std::max(ultima, p);
        }
        if (k == capas - 1 && acabaBloque(p) && ultima >= 0) {
          // Positions 2, 3 and 6 span 5 and hold 3, which makes 2 gaps and a stay of 5. Two layers
          // filled at the same position give n = 2 over a span of 1, hence the floor at 0.
          huecos += std::max(0, ultima - primera + 1 - n);
          permanencia += ultima - primera + 1;
        }
      }
  }
  const int clase = tabla == Grupos ? CLASE_GRUPO : tabla == Profes ? CLASE_PROF : CLASE_AULA;
  // Both terms are in half hours; more placed than required gives 0, not a negative number.
  sinPoner = std::max(0, HorasClase(clase, e) - puestas);
}

int32_t ContarReasignadas(const TEntidad* tabla, int32_t e) {
  int32_t n = 0;
  if (!Sesiones || e < 0) return 0;
  for (int32_t s = 0; s <= UltimaSesion && s < MaxSesiones; ++s) {
    const TSesion& x = Sesiones[s];
    // A session counts once for this teacher, whether named or chosen, and only if a real teacher
    // has been assigned to it.
    if (tabla == Profes && (x.Prof == e || x.ProfElegido == e) && Id(x.ProfAsignado)) ++n;
    if (tabla == Grupos && x.Grupo == e && Id(x.GrupoAsignado)) ++n;
    if (tabla == Aulas && (x.Aula == e || x.AulaElegida == e) && Id(x.AulaAsignada)) ++n;
  }
  return n;
}

std::string TextoCifras(int tipo, const TEntidad* tabla, int32_t e) {
  if (e < 0 || e >= NumEntidades(tabla)) return {};
  int32_t puestas, sinPoner, huecos, permanencia;
  EstadisticaHorario(tabla, e, puestas, sinPoner, huecos, permanencia);
  // This is a count of sessions, so it is not halved like the half-hour figures; 3 sessions read
  // as 3.0.
  const double reasig = ContarReasignadas(tabla, e);
  const std::string P = Traducir("SPuestas", "Puestas"), S = Traducir("SSinPoner", "Sin poner"),
                    Hu = Traducir("SHuecos", "Huecos"), R = Traducir("SReasig", "Reasig"),
                    Pe = Traducir("SPermanencia", "Permanencia");
  const TEntidad& x = tabla[e];
  if (tabla == Profes) {
    const std::string nombre(plat::TextoCampo(x.Nombre));
    const std::string cab = Traducir("SProfesor", "Profesor") + ": " + nombre + "\n";
    // The two layouts differ mainly in the stay: here it shares the line of the gaps, below it has
    // its own line.
    if (tipo == HORARIO_PROFES)
      return cab + P + ": " + Cifra(puestas / 2.0) + " " + "   " + S + " :" +
             Cifra(sinPoner / 2.0) + " " + "\n" + Hu + ": " + Cifra(huecos / 2.0) + " " + "   " +
             R + " : " + Cifra(reasig) + " " + Pe + " :" + Cifra(permanencia / 2.0) + " " + "\n";
    return cab + P + ": " + Cifra(puestas / 2.0) + " " + "   " + S + ": " +
           Cifra(sinPoner / 2.0) + " " + "\n" + Hu + ": " + Cifra(huecos / 2.0) + " " + "   " +
           R + " : " + Cifra(reasig) + " " + "\n" + Pe + ": " + Cifra(permanencia / 2.0) + " ";
  }
  const std::string cab = (tabla == Grupos ? Traducir("SGrupo", "Grupo") : Traducir("SAula", "Aula")) +
                          ": " + std::string(plat::TextoCampo(x.Abrev)) + "\n";
  return cab + P + ": " + Cifra(puestas / 2.0) + " " + "\n" + S + ": " + Cifra(sinPoner / 2.0) +
         " " + "\n" + R + ": " + Cifra(reasig) + " ";
}

bool EdicionPermitida() { return SolucionCargada && !HayErrores; }

TEntradaMarco EntradaMarco(bool hayErrores, bool datosVisibles, bool reorganizarAutomatico,
                           bool sesionesAlDia) {
  // Errors decide first; whether the sessions are up to date matters only without them.
  if (hayErrores) return datosVisibles ? TEntradaMarco::VolverADatos : TEntradaMarco::Activar;
  return reorganizarAutomatico && !sesionesAlDia ? TEntradaMarco::RegenerarYActivar
                                                 : TEntradaMarco::Activar;
}

// ---------------------------------------------------------------- drag and drop

int MarcoRestriccion(const TVistaHorario& v) {
  // The result is the one frame that is shown, or -1 for no restriction: in group views, and when
  // both frames or neither are visible.
  if (v.EsGrupo() || !v.Entidades) return -1;
  const bool b0 = v.VerMarco(0), b1 = v.VerMarco(1);
  if (b0 && !b1) return 0;
  if (b1 && !b0) return 1;
  return -1;
}

int32_t SesionEnCeldaActual(const TVistaHorario& v, int32_t dia, int32_t pos, int32_t e) {
  return SesionCeldaMarco(v.Entidades, e, dia, pos, MarcoCeldaActual);
}

bool PulsarRejilla(TVistaHorario& v, TArrastre& a, int x, int y) {
  // State -1 makes the grid swallow one press: it goes back to 0 and the next press works
  // normally.
  if (a.Estado == -1) {
    a.Estado = 0;
    return false;
  }
  if (!v.RejillaActual || !v.ModeloActual) return false;
  if (!PosicionRaton(v, *v.RejillaActual, *v.ModeloActual, MarcoRestriccion(v), y, x)) {
    a.Estado = 0;
    return false;
  }
  // The shared position and frame are set before the lookups, because SesionEnCeldaActual reads
  // MarcoCeldaActual.
  PosRaton = v.ModeloActual->SelPosicion;
  MarcoCeldaActual = v.ModeloActual->SelMarco;
  if (!CeldaActual(v, a.DiaOrigen, a.PosicionOrigen, a.EntidadOrigen)) return false;
  a.SesionArrastrada = SesionEnCeldaActual(v, a.DiaOrigen, a.PosicionOrigen, a.EntidadOrigen);
  a.TextoArrastrado = BuscarTextoLibre(a.DiaOrigen, a.PosicionOrigen, v.Entidades, a.EntidadOrigen);
  a.Estado = 1;
  return true;
}

int SoltarRejilla(TVistaHorario& v, TArrastre& a, int x, int y) {
  // The state is taken and reset at once, so every way out below ends the drag.
  const int estado = a.Estado;
  a.Estado = 0;
  if (v.TipoHorario == 0 || estado != 1 || !v.RejillaActual || !v.ModeloActual) return -1;
  if (!PosicionRaton(v, *v.RejillaActual, *v.ModeloActual, MarcoCeldaActual, y, x)) return -1;
  PosRaton = v.ModeloActual->SelPosicion;
  MarcoCeldaActual = v.ModeloActual->SelMarco;
  int32_t dia, pos, entidad;
  if (!CeldaActual(v, dia, pos, entidad)) return -1;
  if ((dia == a.DiaOrigen && pos == a.PosicionOrigen) ||
      (a.SesionArrastrada < 0 && a.TextoArrastrado < 0))
    return -1;

  ValorarSolucionActual();
  BorrarCombinaciones(1);
  const int32_t pulsada = a.SesionArrastrada;
  int32_t E = 0;
  if (Valida(pulsada)) {
    // The press may have hit the middle of a session, so the origin becomes its real start: slot
    // 27 with 12 half hours a day is day 2, position 3.
    const int32_t s = Sesiones[pulsada].Posicion;
    if (s >= 0) {
      a.DiaOrigen = s / PorDia();
      a.PosicionOrigen = s % PorDia();
    }
    E = Desfase(pulsada);
    // The move is noted while the block is still placed; after its removal InicioBloque would no
    // longer give the old start.
    if (Combinaciones) {
      TCombinacion& c = Combinaciones[CombinacionTrabajo];
      if (c.NumMovimientos >= 0 && c.NumMovimientos < MaxMovimientos)
        c.Movimientos[c.NumMovimientos++] = {UltimaSesionConexion(pulsada), -1, InicioBloque(pulsada)};
    }
  }
  // Looked up again because the origin may just have changed.
  const int32_t texto = BuscarTextoLibre(a.DiaOrigen, a.PosicionOrigen, v.Entidades, a.EntidadOrigen);
  const int32_t sesion = SesionEnCeldaActual(v, a.DiaOrigen, a.PosicionOrigen, a.EntidadOrigen);
  TextoActual = texto;
  SesionActual = sesion;
  TextoEditado = texto;
  // The text is copied before the cell is emptied, since a failed drop rebuilds it from this copy.
  if (texto >= 0) TextoLibreEditado = TextosLibres[texto];
  else VaciarTextoLibre(TextoLibreEditado);
  SesionEditada = sesion;
  if (sesion < 0) E = 0;
  // Members with an undetermined classroom keep their chosen one aside, to get it back if the drop
  // fails.
  if (sesion >= 0)
    Anillo(sesion, [](TSesion& m) {
      if (m.Aula == INDETERMINADO) m.AulaElegidaPrevia = m.AulaElegida;
    });
  // Its fixed and marked flags go with the press: the undo gives them back.
  GuardarEleccionesPrevias();
  QuitarSesionCelda(v.Entidades, a.EntidadOrigen, a.DiaOrigen, a.PosicionOrigen, sesion);
  // The drop point refers to the pressed member, but placing needs the block start: position 8
  // with an offset of 4 becomes 4. A shift that would leave the day is not applied.
  if (E > 0 && pos - E >= 0) pos -= E;

  const int r = PonerSesionEditada(dia, pos);
  // Result 2 sends the session or text back to its origin, with the same offset as above.
  if (r == 2) {
    if (sesion >= 0) {
      Anillo(sesion, [](TSesion& m) {
        if (m.Aula == INDETERMINADO) m.AulaElegida = m.AulaElegidaPrevia;
      });
      const int32_t p = E > 0 && a.PosicionOrigen - E >= 0 ? a.PosicionOrigen - E : a.PosicionOrigen;
      PonerSesion(sesion, a.DiaOrigen * PorDia() + p);
      SesionEditada = -1;
      ElegirSesionEditada(-1);
    } else if (texto >= 0) {
      const int32_t t = NuevoTextoLibre();
      if (t >= 0) {
        TextosLibres[t] = TextoLibreEditado;
        ElegirTextoEditado(t);
      }
    }
  }
  if (SesionEditada >= 0) ElegirSesionEditada(SesionEditada);
  return r;
}

bool CursorTeclado(TVistaHorario& v, int32_t& dia, int32_t& pos, int32_t& entidad) {
  if (!v.RejillaActual || !v.ModeloActual) return false;
  const plat::GeometriaRejilla& g = *v.RejillaActual;
  TModeloCelda& m = *v.ModeloActual;
  // Row and column 0 are headings, so the selection is held at 1 or more before it is made
  // zero-based.
  const int col = std::max(g.Col(), 1) - 1, fila = std::max(g.Row(), 1) - 1;
  if (!v.EsResumen()) {
    dia = col;
    pos = (m.HoraDesde - 1) * 2 + fila * PasoPosiciones();
    entidad = v.EntidadActual;
  } else {
    // Columns per day in the summary. With 6 visible hours, no half hours, a step of 2 and
    // HoraDesde 1, column 14 is day 2, position 4.
    const int n = (MediasHoras + 1) * std::max(v.HorasVisibles, 1);
    dia = col / n;
    pos = (col % n + (m.HoraDesde - 1) * (MediasHoras + 1)) * PasoPosiciones();
    entidad = fila < MaxListaEntidades ? ListaEntidades[fila] : -1;
    v.EntidadActual = entidad;
  }
  m.SelDia = dia;
  m.SelPosicion = pos;
  m.SelEntidad = entidad;
  PosRaton = pos;
  // The selection has already been stored at this point, even when the row has no valid entity and
  // the result is false.
  return entidad >= 0 && entidad < NumEntidades(v.Entidades) && v.Entidades[entidad].Id != NINGUNO;
}

// ---------------------------------------------------------------- commands

bool ComandoEstado(const TVistaHorario& v, TComandoEstado c) {
  int32_t d, p, e;
  // True means that there was a current cell, not that the command changed something in it.
  if (!CeldaActual(v, d, p, e)) return false;
  switch (c) {
    case TComandoEstado::Fijar: FijarSesion(v.Entidades, e, d, p); break;
    case TComandoEstado::FijarTodo: FijarFila(v.Entidades, e, d, p); break;
    case TComandoEstado::FijarHorario: FijarHorario(v.Entidades, e, d, p); break;
    case TComandoEstado::Marcar: MarcarSesion(v.Entidades, e, d, p); break;
    case TComandoEstado::MarcarTodo: MarcarFila(v.Entidades, e, d, p); break;
  }
  return true;
}

bool ComandoCopiar(const TVistaHorario& v) {
  int32_t d, p, e;
  if (!CeldaActual(v, d, p, e)) return false;
  const int32_t s = SesionEnCeldaActual(v, d, p, e);
  const int32_t t = BuscarTextoLibre(d, p, v.Entidades, e);
  // A session takes precedence over a free text in the same cell. With neither, the edited session
  // and text are emptied, so a later paste has nothing to place.
  SesionEditada = s;
  if (s >= 0) {
    ElegirSesionEditada(s);
  } else if (t >= 0) {
    ElegirTextoEditado(t);
  } else {
    ElegirSesionEditada(-1);
    SesionEditada = -1;
    VaciarTextoLibre(TextoLibreEditado);
  }
  TextoEditado = t;
  return true;
}

bool ComandoCortar(const TVistaHorario& v, bool anotarTexto) {
  int32_t d, p, e;
  if (!CeldaActual(v, d, p, e)) return false;
  int32_t s = SesionEnCeldaActual(v, d, p, e);
  const int32_t t = BuscarTextoLibre(d, p, v.Entidades, e);
  int32_t antes = -1;
  // The classroom, teacher and flags the cut takes, which its undo gives back.
  const TElecciones elecciones = EleccionesActuales();
  // A real session already selected is cut in preference to the one in the cell.
  if (Valida(SesionActual) && SesionReal(Sesiones[SesionActual])) {
    s = SesionActual;
    // The start is read before the removal because the undo needs the place the session came from.
    antes = InicioBloque(s);
    QuitarSesion(s);
  } else if (s >= 0) {
    antes = InicioBloque(s);
    QuitarSesionCelda(v.Entidades, e, d, p, s);
  }
  SesionEditada = s;
  const int tipo = v.PestanaHorario ? v.TipoHorario : 0;
  if (s >= 0) {
    ElegirSesionEditada(s);
    // The choices are attached only once the change itself has been noted. CerrarCambio runs in
    // either case.
    if (EmpezarCambio(1) && AnotarCambio(tipo, s, -1, -1, antes)) AnotarElecciones(elecciones);
    CerrarCambio();
  } else if (t >= 0) {
    ElegirTextoEditado(t);
    // The caller decides whether cutting a text enters the undo record; the text is chosen for
    // editing regardless.
    if (anotarTexto) {
      if (EmpezarCambio(1)) AnotarCambio(tipo, -1, t, -1, d * PorDia() + p);
      CerrarCambio();
    }
  }
  TextoEditado = t;
  SesionActual = SesionEditada;
  return true;
}

int ComandoPegar(const TVistaHorario& v) {
  if (v.ModeloActual) PosRaton = v.ModeloActual->SelPosicion;
  int32_t d, p, e;
  if (!CeldaActual(v, d, p, e)) return -1;
  ValorarSolucionActual();
  BorrarCombinaciones(1);
  if (!Valida(SesionEditada)) return -1;
  const int32_t E = Desfase(SesionEditada);
  // The cursor marks where the copied member should go, so the block starts earlier by its offset,
  // unless that falls before the start of the day.
  if (E > 0 && p - E >= 0) p -= E;
  const int r = PonerSesionEditada(d, p);
  // On result 2 the selected session stays as it was.
  if (r != 2) SesionActual = SesionEditada;
  return r;
}

bool SesionAEditar(const TVistaHorario& v, int32_t& sesion, int32_t& texto, int32_t& dia,
                   int32_t& pos) {
  int32_t e;
  if (!CeldaActual(v, dia, pos, e)) return false;
  sesion = SesionEnCeldaActual(v, dia, pos, e);
  // On a cell without a session, an edited session that is still unplaced is offered instead.
  if (sesion < 0 && Valida(SesionEditada) && Sesiones[SesionEditada].Posicion < 0)
    sesion = SesionEditada;
  texto = BuscarTextoLibre(dia, pos, v.Entidades, e);
  return true;
}

bool ComandoMover(const TVistaHorario& v, int32_t& sesion) {
  int32_t d, p, e;
  if (!CeldaActual(v, d, p, e)) return false;
  sesion = SesionEnCeldaActual(v, d, p, e);
  // The edited session becomes -1 on an empty cell, and the result is still true.
  SesionEditada = sesion;
  if (sesion >= 0) ElegirSesionEditada(sesion);
  return true;
}

int SlotMarcoActivo(const bool* usado, const bool* activa, int n) {
  // Slot 0 is the fallback and needs no active flag. Among the others the last one both used and
  // active wins: with slots 0 to 2 used and only 1 active the result is 1. No slots give -1.
  int a = n > 0 && usado[0] ? 0 : -1;
  for (int i = 1; i < n; ++i)
    if (usado[i] && activa[i]) a = i;
  return a;
}
