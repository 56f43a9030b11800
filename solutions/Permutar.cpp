/*
 * Changes several placed sessions at once, with every change able to be undone. Each operation
 * copies the records, takes its rings out of the timetable, and checks the new places into a
 * viewer that CambiosEnCurso points to meanwhile. The user is asked only when a check gave a
 * warning or found the change impossible, and a refusal restores the copy. The cyclic permutation
 * places each ring as soon as it is checked, while the two exchanges check everything first and
 * place after acceptance.
 */
#include "solutions/Permutar.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "generator/Anfitrion.h"
#include "generator/Avanzado.h"
#include "generator/VerCamb.h"
#include "model/Anillo.h"
#include "model/Cadenas.h"
#include "model/Colocar.h"
#include "model/Condiciones.h"
#include "model/Globales.h"
#include "model/MarcasBusqueda.h"
#include "model/Mensajes.h"
#include "model/Probar.h"
#include "model/Soluc2.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "printing/TextoCelda.h"
#include "solutions/PonerEditada.h"
#include "solutions/Vista.h"

// The initialiser must have as many entries as MaxPermutar: entries left out would start at 0,
// which is a real slot, instead of -1.
int32_t PosicionesPermutar[MaxPermutar] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};

namespace {

// Room for the conflicts of one check; loops over such a list stop at this size as well as at
// MaxConflictos.
constexpr int TamLista = 40;

bool Valida(int32_t s) { return Sesiones && s >= 0 && s < MaxSesiones && s <= UltimaSesion; }
bool Id(int32_t x) { return x >= 0 && x < INDETERMINADO; }
int PorDia() { return NumHoras * 2; }

// How far a session stands behind the start of its block. Column 1 and unit 1 with a step of 2
// give (1 + 1) * 2 = 4 positions.
int32_t Desfase(int32_t s) {
  if (!Valida(s)) return 0;
  return (Sesiones[s].ColumnaBloque + Sesiones[s].PosicionLeccion) * PasoPosiciones();
}

// Where the block of a placed session starts; -1 unplaced.
int32_t InicioBloque(int32_t s) { return Valida(s) ? InicioBloque(Sesiones[s]) : -1; }

// The smallest member of s's ring: one name for the whole ring.
int32_t ClaveAnillo(int32_t s) {
  const std::vector<int32_t> a = AnilloDesdeMenor(s);
  return a.empty() ? s : a.front();
}

// The state of the solution before a change: every session record, so that
// a refusal puts back places, flags, chosen classrooms and teachers.
class TFoto {
 public:
  // Must be built before the first ring is taken out, or the copy would already lack its place. It
  // dereferences Sesiones, so callers check that pointer first.
  TFoto() : sesiones_(Sesiones, Sesiones + std::min(UltimaSesion + 1, MaxSesiones)) {}

  // The rings taken out or moved by the change return to where they stood.
  void Restaurar(const std::vector<int32_t>& todas) {
    // Each ring once, or it would be entered twice.
    std::vector<int32_t> anillos;
    std::set<int32_t> vistos;
    for (int32_t x : todas)
      if (Valida(x) && vistos.insert(ClaveAnillo(x)).second) anillos.push_back(x);
    // Rings leave while their records still hold their current places; copying the old records
    // back first would make QuitarSesion work from the wrong position.
    for (int32_t x : anillos)
      if (Valida(x)) QuitarSesion(x);
    std::vector<std::pair<int32_t, int32_t>> poner;
    for (int32_t x : anillos) {
      if (!Valida(x)) continue;
      RecorrerAnillo(x, [&](int32_t m) {
        if (m < static_cast<int32_t>(sesiones_.size())) {
          Sesiones[m] = sesiones_[m];
          // The record comes back as unplaced because PonerSesion below enters it into the
          // timetable again.
          Sesiones[m].Posicion = -1;
        }
      });
      // The old start is read from the copy, since the live record has just lost its position. A
      // ring that was unplaced before gives -1 and stays out.
      const int32_t antes = static_cast<std::size_t>(x) < sesiones_.size() ? Inicio(x) : -1;
      if (antes >= 0) poner.emplace_back(x, antes);
    }
    for (const auto& [x, inicio] : poner) PonerSesion(x, inicio);
    // The saved flags may carry a search's marks cleared since.
    for (int32_t x : anillos)
      RecorrerAnillo(x, [&](int32_t m) {
        if (m < static_cast<int32_t>(sesiones_.size())) {
          // Written after all placing, so the saved flags are the ones that remain.
          Sesiones[m].Flags = sesiones_[m].Flags;
          marcas::AnotarSiLleva(m);
        }
      });
  }

 private:
  int32_t Inicio(int32_t s) const { return InicioBloque(sesiones_[s]); }
  std::vector<TSesion> sesiones_;
};

void LimpiarBusqueda() {
  // Only the search bit is cleared; the other flags stay.
  for (int32_t k = 0; k <= UltimaSesion && k < MaxSesiones; ++k)
    Sesiones[k].Flags &= static_cast<uint8_t>(~SES_EN_BUSQUEDA);
}

// The viewer's answer: 2 refuse, 6 place and generate, anything else place.
int Preguntar(TVerCambios& visor, int32_t imposible) {
  if (imposible) {
    AnadeMensaje(visor, Traducir("SImposibleCambios", "¡¡¡Imposible efectuar cambios!!!."));
    visor.Imposible = 1;
  }
  ListarDesplazadas(visor);
  // VerCambiosMano takes the place of the host's viewer when it is set.
  const int r = VerCambiosMano ? VerCambiosMano(visor) : anfitrion().VerCambios(1);
  // An impossible change is refused whatever the viewer answers: even a 6 becomes 2.
  if (imposible || r == 2) return 2;
  return r == 6 ? 6 : 0;
}

// Checks ring x at `destino` into the viewer; the rings in the way are
// taken out and added to `quitadas`.
void Comprobar(TVerCambios& visor, int32_t x, int32_t destino, int32_t& imposible, int32_t& aviso,
               std::vector<int32_t>* quitadas) {
  int32_t lista[TamLista];
  std::fill(lista, lista + TamLista, -1);
  SesionAColocar = x;
  CompruebaColocacion(visor, destino, imposible, aviso, lista);
  // With a null `quitadas` the check only gathers messages and results, and the rings in the way
  // stay placed. An impossible result takes nothing out either.
  if (imposible || !quitadas) return;
  for (int k = 0; k < MaxConflictos && k < TamLista; ++k)
    if (lista[k] >= 0) {
      quitadas->push_back(lista[k]);
      QuitarSesion(lista[k]);
    }
}

// Places ring x at `destino`, taking out what stands in the way.
void PonerApartando(int32_t x, int32_t destino) {
  RecorrerAnillo(x, [&](int32_t m) {
    // One test per lesson, made from its first unit; later units and records that are not real are
    // passed over.
    if (!SesionReal(Sesiones[m]) || Sesiones[m].PosicionLeccion > 0) return;
    int32_t lista[TamLista];
    std::fill(lista, lista + TamLista, -1);
    ProbarColocacion(&Sesiones[m], destino, lista);
    // A conflict with the ring's own members is ignored, as they are about to be placed together.
    for (int k = 0; k < MaxConflictos && k < TamLista; ++k)
      if (lista[k] >= 0 && ClaveAnillo(lista[k]) != ClaveAnillo(x)) QuitarSesion(lista[k]);
  });
  PonerSesion(x, destino);
}

}  // namespace

int NumPermutar() {
  int n = 0;
  while (n < MaxPermutar && ListaPermutar[n] >= 0) ++n;
  return n;
}

void LimpiarPermutar() {
  // Both arrays are cleared in step, because entry k of one belongs to entry k of the other.
  for (int k = 0; k < MaxPermutar; ++k) ListaPermutar[k] = PosicionesPermutar[k] = -1;
}

int MarcarPermutar(int32_t s, int32_t slot) {
  if (!Valida(s)) return -1;
  for (int k = 0; k < MaxPermutar; ++k) {
    const int32_t x = ListaPermutar[k];
    if (x < 0 || !(x == s || MismaConexion(x, s))) continue;
    // Closing the gap keeps the list contiguous, which NumPermutar relies on when it stops at the
    // first free entry. Unmarking 7 in 4, 7, 9 leaves 4, 9, -1, and the slots move along with
    // their sessions.
    for (int j = k; j + 1 < MaxPermutar; ++j) {
      ListaPermutar[j] = ListaPermutar[j + 1];
      PosicionesPermutar[j] = PosicionesPermutar[j + 1];
    }
    ListaPermutar[MaxPermutar - 1] = PosicionesPermutar[MaxPermutar - 1] = -1;
    return 0;
  }
  const int n = NumPermutar();
  if (n >= MaxPermutar) return -1;
  ListaPermutar[n] = s;
  PosicionesPermutar[n] = slot;
  return 1;
}

int Permutar() {
  const int n = NumPermutar();
  if (n < 2 || !Sesiones) return -1;
  SolucionModificada = 1;
  ValorarSolucionActual();
  BorrarCombinaciones(1);
  TFoto foto;
  // Begins with the marked sessions and grows with each displaced ring, so that a refusal can
  // bring back both kinds.
  std::vector<int32_t> tocadas(ListaPermutar, ListaPermutar + n);
  int32_t imposible = 0, aviso = 0;
  int r;
  {
    plat::CursorEspera reloj;
    TVerCambios visor;
    CambiosEnCurso = &visor;
    EmpezarComprobacion(visor, nullptr, imposible, aviso);
    LimpiarBusqueda();
    // All marked rings leave first; otherwise each would find the next one still occupying its
    // target.
    for (int i = 0; i < n; ++i) QuitarSesion(ListaPermutar[i]);
    for (int i = 0; i < n && !imposible; ++i) {
      // The modulo closes the cycle: with three marks, 0 goes to slot 1, 1 to slot 2 and 2 to slot
      // 0.
      const int32_t destino = PosicionesPermutar[(i + 1) % n];
      std::vector<int32_t> quitadas;
      Comprobar(visor, ListaPermutar[i], destino, imposible, aviso, &quitadas);
      if (imposible) break;
      tocadas.insert(tocadas.end(), quitadas.begin(), quitadas.end());
      // Placed at once, so the check of the next ring already meets this one in its new place.
      PonerSesion(ListaPermutar[i], destino);
    }
    r = imposible || aviso ? Preguntar(visor, imposible) : 0;
    // The viewer is a local of this block, so the shared pointer must be cleared before the block
    // ends.
    CambiosEnCurso = nullptr;
  }
  if (r == 2) {
    foto.Restaurar(tocadas);
    return 2;
  }
  LimpiarPermutar();
  return r;
}

int IntercambiarHoras(const TIntercambioHoras& d) {
  if (!Sesiones) return -1;
  int32_t d1 = d.Dia1, d2 = d.Dia2, h1 = d.Hora1, h2 = d.Hora2;
  // Equal sides leave nothing to exchange; this also rejects input with both days and both hours
  // left at -1.
  if (d1 == d2 && h1 == h2) return -1;
  if (d1 >= NumDias || d2 >= NumDias || h1 >= NumHoras || h2 >= NumHoras) return -1;
  // Days, and likewise hours, must be given for both sides or for neither.
  if ((d1 < 0) != (d2 < 0) || (h1 < 0) != (h2 < 0)) return -1;
  // Hours become half-hour positions, so hour 3 is position 6; a -1 stays as it is.
  if (h1 >= 0) h1 *= 2;
  if (h2 >= 0) h2 *= 2;
  const int porDia = PorDia();
  if (porDia <= 0) return -1;

  auto casa = [](const std::string& patron, int32_t x, const TEntidad* arr, int32_t num) {
    // An id that is not set does not exclude the session, while one beyond its table does.
    if (!Id(x)) return true;  // unset
    if (x >= num) return false;
    return CompararComodin(patron.c_str(), arr[x].Abrev, 0) == 1;
  };
  auto candidata = [&](const TSesion& m) {
    if (m.Posicion < 0 || !SesionReal(m)) return false;
    // Every id that is set must match the pattern, not just one. The chosen teacher counts only
    // where the request was left open, and classrooms follow the same rule.
    const int32_t profes[] = {m.ProfAsignado, m.Prof, m.Prof == INDETERMINADO ? m.ProfElegido : NINGUNO};
    const int32_t aulas[] = {m.AulaAsignada, m.Aula, m.Aula == INDETERMINADO ? m.AulaElegida : NINGUNO};
    for (int32_t p : profes)
      if (!casa(d.Prof, p, Profes, NumProfes)) return false;
    for (int32_t g : {m.GrupoAsignado, m.Grupo})
      if (!casa(d.Grupo, g, Grupos, NumGrupos)) return false;
    for (int32_t a : aulas)
      if (!casa(d.Aula, a, Aulas, NumAulas)) return false;
    return true;
  };
  auto lado = [&](const TSesion& m, int32_t dia, int32_t hora) {
    const int32_t D = m.Posicion / porDia, P = m.Posicion % porDia;
    // An hour covers two positions: hour position 6 accepts 6 and 7.
    const bool enHora = hora < 0 || P == hora || P == hora + 1;
    return dia >= 0 ? D == dia && enHora : P == hora || P == hora + 1;
  };

  // Each ring once, scanned from the last session down.
  std::vector<std::pair<int32_t, int32_t>> lado1, lado2;  // (session, target)
  std::set<int32_t> vistos;
  for (int32_t s = std::min(UltimaSesion, MaxSesiones - 1); s >= 0; --s) {
    const TSesion& m = Sesiones[s];
    if (!candidata(m)) continue;
    // A session that fits both sides counts for the first only.
    const bool en1 = lado(m, d1, h1), en2 = !en1 && lado(m, d2, h2);
    if (!en1 && !en2) continue;
    // The ring's highest-numbered matching member decides its side and target; further members are
    // skipped.
    if (!vistos.insert(ClaveAnillo(s)).second) continue;
    const int32_t D = m.Posicion / porDia, P = m.Posicion % porDia;
    const int32_t dd = en1 ? d2 : d1, hh = en1 ? h2 : h1;
    // A part not being exchanged keeps the session's own value. With 12 positions a day, position
    // 16 is day 1, offset 4; sent to day 3 it becomes 3 * 12 + 4 = 40.
    int32_t destino = (dd >= 0 ? dd : D) * porDia + (hh >= 0 ? hh : P);
    const int32_t e = Desfase(s);
    // The target moves back to the block's start unless that would cross into the previous day:
    // with an offset of 2, target 40 becomes 38, but 36 stays.
    if (e > 0 && destino % porDia - e >= 0) destino -= e;
    (en1 ? lado1 : lado2).emplace_back(s, destino);
  }
  if (lado1.empty() && lado2.empty()) return -1;

  ValorarSolucionActual();
  BorrarCombinaciones(1);
  TFoto foto;
  std::vector<int32_t> tocadas;
  int32_t imposible = 0, aviso = 0;
  int r;
  {
    plat::CursorEspera reloj;
    TVerCambios visor;
    CambiosEnCurso = &visor;
    EmpezarComprobacion(visor, nullptr, imposible, aviso);
    LimpiarBusqueda();
    // Both sides are emptied before any check, so the rings trading places do not conflict with
    // each other.
    for (const auto* l : {&lado1, &lado2})
      for (const auto& [s, destino] : *l) {
        tocadas.push_back(s);
        QuitarSesion(s);
      }
    for (const auto* l : {&lado1, &lado2})
      for (const auto& [s, destino] : *l)
        if (!imposible) Comprobar(visor, s, destino, imposible, aviso, nullptr);
    r = imposible || aviso ? Preguntar(visor, imposible) : 0;
    CambiosEnCurso = nullptr;
  }
  if (r == 2) {
    // The rings moved are enough here, because the checks were run without taking others out.
    foto.Restaurar(tocadas);
    return 2;
  }
  for (const auto* l : {&lado1, &lado2})
    for (const auto& [s, destino] : *l) PonerApartando(s, destino);
  SolucionModificada = 1;
  return r;
}

const char* ValidarAsignaciones(const TAsignacion& a1, const TAsignacion& a2) {
  // Missing names are looked for first, so two empty teachers are reported as incomplete data and
  // not as the same teacher.
  for (const std::string* x : {&a1.Asig, &a1.Grupo, &a1.Prof, &a2.Asig, &a2.Grupo, &a2.Prof})
    if (x->empty()) return "SDatosImcompl";
  if (a1.Prof == a2.Prof) return "SMismoProf";
  return nullptr;
}

int IntercambiarProfesores(const TAsignacion& a1, const TAsignacion& a2) {
  if (!Sesiones) return -1;
  // The names are checked as the session panel's description checks them;
  // the panel's own description is kept.
  const TTextosSesionEditada guardada = TextosSesionEditada;
  // One row per assignment: subject, group, teacher.
  int32_t ids[2][3];
  bool validas = true;
  for (int k = 0; k < 2 && validas; ++k) {
    const TAsignacion& a = k == 0 ? a1 : a2;
    TTextosSesionEditada& t = TextosSesionEditada;
    plat::CopiarCampo(t.Asig, a.Asig);
    plat::CopiarCampo(t.Grupo, a.Grupo);
    plat::CopiarCampo(t.Prof, a.Prof);
    // Emptied so that a classroom left in the panel's description takes no part in the check.
    t.Aula[0] = '\0';
    int32_t aula = NINGUNO;
    validas = ComprobarNombresSesion(ids[k][0], ids[k][1], ids[k][2], aula) == 0;
  }
  TextosSesionEditada = guardada;
  if (!validas) return -1;
  for (int k = 0; k < 2; ++k)
    if (!Id(ids[k][1]) || !Id(ids[k][2])) {
      Mensaje(k == 0 ? Traducir("SPrimAsig1", "La primera asignatura, no existe o no tiene profesor fijo")
                     : Traducir("SPrimAsig2", "La segunda asignatura, no existe o no tiene profesor fijo"),
              TitulosMensaje[0], plat::MB_ICONERROR);
      return -1;
    }

  // The sessions of each assignment, and the rings they stand in.
  std::vector<int32_t> sesiones[2];
  std::vector<int32_t> anillos;
  std::set<int32_t> vistos;
  for (int32_t s = std::min(UltimaSesion, MaxSesiones - 1); s >= 0; --s) {
    const TSesion& m = Sesiones[s];
    if (!SesionReal(m)) continue;
    for (int k = 0; k < 2; ++k)
      if (m.Asig == ids[k][0] && m.Grupo == ids[k][1] && m.Prof == ids[k][2]) {
        sesiones[k].push_back(s);
        if (vistos.insert(ClaveAnillo(s)).second) anillos.push_back(s);
      }
  }
  for (int k = 0; k < 2; ++k)
    if (sesiones[k].empty()) {
      Mensaje(k == 0 ? Traducir("SPrimAsig1", "La primera asignatura, no existe o no tiene profesor fijo")
                     : Traducir("SPrimAsig2", "La segunda asignatura, no existe o no tiene profesor fijo"),
              TitulosMensaje[0], plat::MB_ICONERROR);
      return -1;
    }

  ValorarSolucionActual();
  BorrarCombinaciones(1);
  TFoto foto;
  std::vector<std::pair<int32_t, int32_t>> destinos;  // (ring, block start)
  // The starts are read while the rings are still placed. An unplaced ring gives -1 and is later
  // neither checked nor placed, though its sessions still change teacher.
  for (int32_t x : anillos) destinos.emplace_back(x, InicioBloque(x));
  int32_t imposible = 0, aviso = 0;
  int r;
  {
    plat::CursorEspera reloj;
    TVerCambios visor;
    CambiosEnCurso = &visor;
    EmpezarComprobacion(visor, nullptr, imposible, aviso);
    LimpiarBusqueda();
    for (int32_t x : anillos) QuitarSesion(x);
    // Only the assignment's own sessions change teacher: the other members
    // of a connection ring keep theirs.
    for (int k = 0; k < 2; ++k)
      for (int32_t s : sesiones[k]) Sesiones[s].Prof = ids[1 - k][2];
    // The teachers have already been exchanged in the records, so these checks at the old places
    // test the new teachers.
    for (const auto& [x, inicio] : destinos)
      if (!imposible && inicio >= 0) Comprobar(visor, x, inicio, imposible, aviso, nullptr);
    r = imposible || aviso ? Preguntar(visor, imposible) : 0;
    CambiosEnCurso = nullptr;
  }
  if (r == 2) {
    // The copy holds whole records, so this brings back the former teachers along with the places.
    foto.Restaurar(anillos);
    return 2;
  }
  for (const auto& [x, inicio] : destinos)
    if (inicio >= 0) PonerApartando(x, inicio);
  // Their own subject lines name the new teacher.
  std::set<int32_t> lineas[2];
  for (int k = 0; k < 2; ++k)
    for (int32_t s : sesiones[k]) lineas[k].insert(Sesiones[s].Linea);
  for (int k = 0; k < 2; ++k)
    for (int32_t l : lineas[k]) {
      // The line takes the other assignment's teacher. Abbreviation and id are written together so
      // the two keep naming the same person.
      const int32_t p = ids[1 - k][2];
      plat::CopiarCampo(LineasAsig[l].Prof, std::string(plat::TextoCampo(Profes[p].Abrev)));
      LineasAsig[l].IdProf = p;
    }
  DatosModificados = 1;
  SolucionModificada = 1;
  return r;
}
