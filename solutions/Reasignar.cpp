/*
 * Applies the typed teacher, group and classroom to a session's lesson, and lists the classrooms
 * that could take it. ReglaReasignar writes only the assignment fields. For a placed lesson
 * Recolocar wraps it: it records the ring's state, runs the rule, compares the effective entities
 * and, if the lesson must move, swaps old and new assignments around the removal and the hand
 * placement. That placement works through shared globals such as SesionEditada, so the order of
 * these steps matters.
 */
#include "solutions/Reasignar.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "generator/Avanzado.h"
#include "model/Anillo.h"
#include "model/Colocar.h"
#include "model/Globales.h"
#include "model/MarcasBusqueda.h"
#include "model/Memoria.h"
#include "model/Mensajes.h"
#include "model/Nombres.h"
#include "model/Preferencias.h"
#include "model/Soluc2.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "solutions/PonerEditada.h"

namespace {

bool Valida(int32_t s) { return Sesiones && s >= 0 && s < MaxSesiones && s <= UltimaSesion; }
// True for the id of a definite entity; INDETERMINADO and whatever lies above it are refused along
// with negatives.
bool Id(int32_t x) { return x >= 0 && x < INDETERMINADO; }
bool Real(const TSesion& m) { return m.Linea >= 0 && m.Linea < MaxLineas && m.Linea < NumLineas; }

// The table's address selects its count. Another table counts 0, which makes Abrev answer with an
// empty text.
int32_t Cuantos(const TEntidad* t) {
  return t == Profes ? NumProfes : t == Grupos ? NumGrupos : t == Aulas ? NumAulas : 0;
}
std::string Abrev(const TEntidad* t, int32_t id) {
  if (!t || !Id(id) || id >= Cuantos(t)) return {};
  return std::string(plat::TextoCampo(t[id].Abrev));
}
std::string AbrevAsig(int32_t a) {
  if (!NomAsig || a < 0 || a >= NumNomAsig || a >= MaxNomAsig) return {};
  return std::string(plat::TextoCampo(NomAsig[a].Abrev));
}

std::vector<int32_t> MiembrosAnillo(int32_t s) {
  std::vector<int32_t> v;
  RecorrerAnillo(s, [&](int32_t x) { v.push_back(x); }, UltimaSesion);
  return v;
}

// A box names an entity by its exact abbreviation; a text longer than an
// abbreviation names none.
int32_t Resolver(const TEntidad* t, const std::string& texto) {
  if (texto.empty() || texto.size() > 10) return NINGUNO;
  return BuscarEntidad(t, texto.c_str(), -1);
}

std::string GrupoDe(const TSesion& m) {
  if (Id(m.GrupoAsignado)) return Abrev(Grupos, m.GrupoAsignado);
  if (Id(m.Grupo)) return Abrev(Grupos, m.Grupo);
  return "----";
}
// An assigned teacher wins over the session's own; the chosen one counts only while the own
// teacher is undetermined.
std::string ProfDe(const TSesion& m) {
  if (Id(m.ProfAsignado)) return Abrev(Profes, m.ProfAsignado);
  if (m.Prof == INDETERMINADO && Id(m.ProfElegido)) return Abrev(Profes, m.ProfElegido);
  if (Id(m.Prof)) return Abrev(Profes, m.Prof);
  return "----";
}
// An undetermined own teacher fails Id and so falls through to the chosen one. The result is
// NINGUNO when no teacher is known, which callers must test before comparing two sessions.
int32_t ProfEfectivo(const TSesion& m) {
  if (Id(m.ProfAsignado)) return m.ProfAsignado;
  if (Id(m.Prof)) return m.Prof;
  if (Id(m.ProfElegido)) return m.ProfElegido;
  return NINGUNO;
}

bool Pregunta(const char* clave, const char* porDefecto, const std::string& a,
              const std::string& b, const std::string& c = {}) {
  const std::string f = Traducir(clave, porDefecto);
  char texto[600];
  std::snprintf(texto, sizeof texto, f.c_str(), a.c_str(), b.c_str(), c.c_str());
  // Only a No stops the change; every other answer lets it go on.
  return Mensaje(texto, "Advertencia", plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDNO;
}

// The units of S's lesson: its block number, 29999 matching S alone.
bool MismoBloque(int32_t x, int32_t s) {
  const TSesion& m = Sesiones[x];
  // Tested before x == s, so a session without a line is left out even when it is S itself.
  if (m.Linea == NINGUNO) return false;
  if (x == s) return true;
  return Sesiones[s].IdBloque != NINGUNO && m.IdBloque == Sesiones[s].IdBloque;
}

// One ring member's three assignment fields, kept so that the whole ring can be switched between
// its state before and after the rule.
struct TAsignaciones {
  int32_t Prof, Grupo, Aula;
};

}  // namespace

// The assigned teacher is left out on purpose of this text: ReglaReasignar compares the box with
// it to tell a removal from a new assignment.
std::string TextoProfSesion(int32_t s) {
  if (!Valida(s)) return {};
  const TSesion& m = Sesiones[s];
  if (m.Prof == INDETERMINADO) return Abrev(Profes, m.ProfElegido);
  return Abrev(Profes, m.Prof);
}
std::string TextoGrupoSesion(int32_t s) { return Valida(s) ? Abrev(Grupos, Sesiones[s].Grupo) : ""; }
std::string TextoAulaSesion(int32_t s) {
  if (!Valida(s)) return {};
  const TSesion& m = Sesiones[s];
  if (m.Aula == INDETERMINADO) return Abrev(Aulas, m.AulaElegida);
  return Abrev(Aulas, m.Aula);
}

TCajasReasignar CajasDeSesion(int32_t s) {
  if (!Valida(s)) return {};
  const TSesion& m = Sesiones[s];
  return {Abrev(Profes, m.ProfAsignado), Abrev(Grupos, m.GrupoAsignado), Abrev(Aulas, m.AulaAsignada)};
}

// The boxes are taken in order, each written once its questions are answered, so a No at the group
// leaves the teacher already changed. An invalid S changes nothing and counts as success.
bool ReglaReasignar(int32_t s, const TCajasReasignar& c) {
  if (!Valida(s)) return true;
  const std::vector<int32_t> anillo = MiembrosAnillo(s);
  TSesion& S = Sesiones[s];
  // Writes one field in S's block and, with porProfesor, in ring members of other blocks that
  // share S's effective teacher. Such a member with a flexible connection must also be in S's
  // column: if S is in column 0, one in column 1 is left alone and one in column 0 is written.
  auto aplicar = [&](int32_t TSesion::*campo, int32_t valor, bool porProfesor) {
    // Read at each call, so the classroom step follows the teacher that the first step has just
    // assigned.
    const int32_t profS = ProfEfectivo(S);
    for (int32_t x : anillo) {
      TSesion& m = Sesiones[x];
      bool toca = MismoBloque(x, s);
      if (porProfesor && m.Linea != NINGUNO &&
          (!Id(m.NConFlex) || m.ColumnaMatriz == S.ColumnaMatriz) && profS != NINGUNO &&
          ProfEfectivo(m) == profS)
        toca = true;
      if (toca) m.*campo = valor;
    }
    SolucionModificada = 1;
  };

  // Teacher. Choosing the own teacher (or emptying the box) removes the
  // reassignment from the whole lesson, never from one unit of it.
  if (c.Prof == TextoProfSesion(s)) {
    aplicar(&TSesion::ProfAsignado, NINGUNO, false);
  } else {
    // An emptied box resolves to NINGUNO, which raises no question and clears the assignment.
    const int32_t nuevo = Resolver(Profes, c.Prof);
    if (Id(nuevo))
      for (int32_t x : anillo) {
        const TSesion& m = Sesiones[x];
        // S itself, members without a line in use and those already assigned this teacher raise no
        // question.
        if (x == s || !Real(m) || m.ProfAsignado == nuevo) continue;
        if ((m.Prof == nuevo || m.ProfElegido == nuevo) &&
            !Pregunta("SProfReasig",
                      "El profesor reasignado tiene %s del grupo %s en esa misma sesión.\n "
                      "¿Efectuar el cambio?.",
                      AbrevAsig(m.Asig), GrupoDe(m)))
          return false;
      }
    aplicar(&TSesion::ProfAsignado, nuevo, false);
  }

  // Group.
  if (c.Grupo == TextoGrupoSesion(s)) {
    aplicar(&TSesion::GrupoAsignado, NINGUNO, false);
  } else {
    const int32_t nuevo = Resolver(Grupos, c.Grupo);
    if (Id(nuevo))
      for (int32_t x : anillo) {
        const TSesion& m = Sesiones[x];
        // Only a member's own group can clash here; the test has no chosen group to look at,
        // unlike those for teachers and classrooms.
        if (x == s || m.GrupoAsignado == nuevo || m.Grupo != nuevo) continue;
        if (!Pregunta("SGrupReasig",
                      "El grupo reasignado tiene %s del profesor %s en esa misma sesión.\n "
                      "¿Efectuar el cambio?.",
                      AbrevAsig(m.Asig), ProfDe(m)))
          return false;
      }
    aplicar(&TSesion::GrupoAsignado, nuevo, false);
  }

  // Classroom.
  if (c.Aula.empty() || c.Aula == TextoAulaSesion(s)) {
    // Removal reaches S's block alone, whereas an assignment below also reaches the same teacher's
    // other members.
    aplicar(&TSesion::AulaAsignada, NINGUNO, false);
  } else {
    const int32_t nuevo = Resolver(Aulas, c.Aula);
    if (Id(nuevo))
      for (int32_t x : anillo) {
        const TSesion& m = Sesiones[x];
        // Only members in S's own column are asked about a classroom.
        if (x == s || m.ColumnaMatriz != S.ColumnaMatriz || m.AulaAsignada == nuevo) continue;
        if ((m.Aula == nuevo || m.AulaElegida == nuevo) &&
            !Pregunta("SAulaReasig",
                      "El aula reasignada tiene %s del profesor %s grupo %s en esa misma "
                      "sesión.\n ¿Efectuar el cambio?.",
                      AbrevAsig(m.Asig), ProfDe(m), GrupoDe(m)))
          return false;
      }
    aplicar(&TSesion::AulaAsignada, nuevo, true);
  }
  if (TextosSesionEditada.Duracion[0] == '.') TextosSesionEditada.Duracion[0] = '\0';
  return true;
}

namespace {

// Returns -1 when no placement was attempted, else the answer of PonerSesionEditada. With
// `siempre` the ring is placed again even if its effective entities stay the same.
int Recolocar(int32_t s, const TCajasReasignar& c, bool siempre) {
  const std::vector<int32_t> anillo = MiembrosAnillo(s);
  // The block start is the lowest position among the placed members: 14, 12 and 13 give 12.
  int32_t inicio = -1;
  for (int32_t x : anillo)
    if (Real(Sesiones[x]) && Sesiones[x].Posicion >= 0 &&
        (inicio < 0 || Sesiones[x].Posicion < inicio))
      inicio = Sesiones[x].Posicion;
  if (inicio < 0) {
    ReglaReasignar(s, c);
    return -1;
  }
  // These vectors run parallel to `anillo`: index k is the same member in all of them.
  std::vector<TAsignaciones> antes, despues;
  std::vector<std::array<int32_t, 3>> efectivos;
  std::vector<uint8_t> banderas;
  for (int32_t x : anillo) {
    TSesion& m = Sesiones[x];
    antes.push_back({m.ProfAsignado, m.GrupoAsignado, m.AulaAsignada});
    efectivos.push_back({ProfesorSesion(&m), GrupoSesion(&m), AulaSesion(&m)});
    banderas.push_back(m.Flags);
  }
  // The answer is not used: after a No, whatever the earlier boxes changed is still compared and
  // placed below.
  ReglaReasignar(s, c);
  bool cambia = false;
  for (std::size_t k = 0; k < anillo.size(); ++k) {
    TSesion& m = Sesiones[anillo[k]];
    despues.push_back({m.ProfAsignado, m.GrupoAsignado, m.AulaAsignada});
    const std::array<int32_t, 3> e{ProfesorSesion(&m), GrupoSesion(&m), AulaSesion(&m)};
    // Effective entities are compared, not assignment fields, because a changed field need not
    // change who or what the placed lesson occupies.
    cambia |= Real(m) && m.Posicion >= 0 && e != efectivos[k];
  }
  if (!cambia && !siempre) return -1;
  auto poner = [&](const std::vector<TAsignaciones>& a) {
    for (std::size_t k = 0; k < anillo.size(); ++k) {
      TSesion& m = Sesiones[anillo[k]];
      m.ProfAsignado = a[k].Prof;
      m.GrupoAsignado = a[k].Grupo;
      m.AulaAsignada = a[k].Aula;
    }
  };
  // The ring leaves the grids under the entities it was entered with.
  poner(antes);
  QuitarSesion(s);
  // The new assignments must be back before the move check, which has to judge the lesson under
  // them.
  poner(despues);
  ValorarSolucionActual();
  BorrarCombinaciones(1);
  // PonerSesionEditada takes S itself only while it is unplaced; for a placed one it would look
  // for an identical unplaced lesson. Hence the removal above comes first.
  SesionEditada = s;
  VaciarTextoLibre(TextoLibreEditado);
  const int porDia = PosicionesPorDia();
  // Splits the week position into day and position within the day: with 24 positions a day, 53
  // gives day 2, position 5.
  const int r = PonerSesionEditada(inicio / porDia, inicio % porDia);
  if (r == 2) {
    // Every member the rule changed goes back, not S alone.
    poner(antes);
    QuitarSesion(s);
    // Follows the return of the former assignments, so that the ring enters the grids under its
    // old entities.
    PonerSesion(s, inicio);
    for (std::size_t k = 0; k < anillo.size(); ++k) {
      // Restored last, as the hand placement clears SES_EN_BUSQUEDA in every session.
      Sesiones[anillo[k]].Flags = banderas[k];
      marcas::AnotarSiLleva(anillo[k]);
    }
  }
  return r;
}

}  // namespace

int ReasignarSesion(int32_t s, const TCajasReasignar& c, bool soloSinColocar) {
  if (!Valida(s)) return -1;
  if (Sesiones[s].Posicion < 0) {
    ReglaReasignar(s, c);
    return -1;
  }
  if (soloSinColocar) return -1;
  return Recolocar(s, c, false);
}

int ReasignarEnSitio(int32_t s, const TCajasReasignar& c) {
  if (!Valida(s) || Sesiones[s].Posicion < 0) return -1;
  return Recolocar(s, c, true);
}

int32_t AulasLibres(int32_t s, int32_t inicio, int32_t span, std::vector<int32_t>& lista) {
  lista.clear();
  if (!Aulas) return 0;
  for (int32_t a = 0; a < NumAulas && a < MaxAulas; ++a) {
    if (Aulas[a].Id == NINGUNO) continue;
    const int32_t id = BuscarEntidad(Aulas, plat::TextoCampo(Aulas[a].Abrev).data(), -1);
    lista.push_back(Id(id) ? id : -1);
  }
  // Taken before busy classrooms turn to -1; they keep their entries, so the count includes them.
  const int32_t n = static_cast<int32_t>(lista.size());
  std::vector<int32_t> anillo;
  if (Valida(s)) anillo = MiembrosAnillo(s);
  // Slots held by S's own ring count as free, so a lesson does not block the classroom it already
  // occupies.
  const auto propia = [&](int32_t x) {
    return std::find(anillo.begin(), anillo.end(), x) != anillo.end();
  };
  for (int32_t& r : lista) {
    if (r < 0) continue;
    const int32_t* o = Ocupacion(&Aulas[r]);
    const int capas = std::min(CapacidadAula(Aulas[r].Marcas, inicio, std::max(span, 1)),
                               CapasOcupacion(&Aulas[r]));
    // No occupancy grid, no capacity, a negative start or an empty span all make the classroom
    // busy.
    bool libre = o != nullptr && capas > 0 && inicio >= 0 && span > 0;
    for (int k = 0; libre && k < span; ++k) {
      const int32_t slot = inicio + k;
      // A lesson running past the positions in use does not fit, whatever the occupancy.
      if (slot >= PosicionesEnUso() || slot >= PosicionesSemana) {
        libre = false;
        break;
      }
      bool hueco = false;
      // Each slot needs one free layer, not the same one throughout: with two layers, slot 10
      // holding {5, -1} and slot 11 holding {-1, 8} pass.
      for (int l = 0; l < capas && !hueco; ++l) {
        const int32_t x = o[l * PosicionesSemana + slot];
        hueco = x < 0 || propia(x);
      }
      libre = hueco;
    }
    if (!libre) r = -1;
  }
  return n;
}

std::vector<TFilaAula> ListaAulasLibres(int32_t s, int32_t inicioCelda) {
  std::vector<TFilaAula> filas;
  if (!Valida(s) || !Aulas) return filas;
  const TSesion& m = Sesiones[s];
  // Units left from S to the end of its lesson, in half hours: width 3 and position 1 leave 2
  // units, which is 4 half hours, or 2 when MediasHoras is set.
  const int32_t span = (m.AnchoLeccion - m.PosicionLeccion) * (2 - (MediasHoras ? 1 : 0));
  const int32_t inicio = m.Posicion >= 0 ? m.Posicion : inicioCelda;
  std::vector<int32_t> libres;
  AulasLibres(s, inicio, span, libres);
  int32_t n = 0;
  for (int32_t a = 0; a < NumAulas && a < MaxAulas; ++a) {
    const int32_t id = Aulas[a].Id;
    if (id < 0 || id >= MaxAulas) continue;
    const bool ocupada = std::find(libres.begin(), libres.end(), id) == libres.end();
    // N is given in array order before sorting, so the numbers may appear out of sequence: with
    // classroom 1 busy and 2 and 3 free, the rows read 2, 3, 1.
    filas.push_back({++n, id, ocupada, std::string(plat::TextoCampo(Aulas[a].Abrev)),
                     std::string(plat::TextoCampo(Aulas[a].Nombre))});
  }
  // The stable sort keeps array order within the free rows and within the busy ones.
  std::stable_sort(filas.begin(), filas.end(),
                   [](const TFilaAula& a, const TFilaAula& b) { return !a.Ocupada && b.Ocupada; });
  return filas;
}
