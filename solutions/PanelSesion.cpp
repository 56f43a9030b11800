/*
 * Turns the shared session records into plain texts, flags and rows that a session panel can show.
 * The functions read the global tables directly and answer an index outside the used records with
 * empty or default results. Texts built for one session are reused by the list of unplaced
 * lessons, which walks the records and keeps those belonging to one teacher, group or classroom.
 * Clearing the panel writes the shared selection, and cutting is handed to the command the frame
 * uses.
 */
#include "solutions/PanelSesion.h"

#include <cstdio>
#include <cstring>
#include <set>

#include "model/Globales.h"
#include "model/Mensajes.h"
#include "model/Soluc2.h"
#include "platform/text/Texto.h"
#include "solutions/Edicion.h"

namespace {

// The index must lie within both the array's capacity and the last used record, so callers may
// index Sesiones right after this test.
bool Valida(int32_t s) { return Sesiones && s >= 0 && s < MaxSesiones && s <= UltimaSesion; }
// Values from INDETERMINADO upwards are markers and not table indexes, so they must never reach an
// array access.
bool Id(int32_t x) { return x >= 0 && x < INDETERMINADO; }
bool Real(const TSesion& m) { return m.Linea >= 0 && m.Linea < MaxLineas && m.Linea < NumLineas; }
// Half hours per lesson unit: 1 when MediasHoras is set, otherwise 2.
int Unidad() { return 2 - (MediasHoras ? 1 : 0); }

std::string Numero(int32_t n) { return Id(n) ? std::to_string(n) : std::string(); }

std::string AbrevDe(const TEntidad* t, int32_t num, int32_t id) {
  if (!t || !Id(id) || id >= num) return {};
  return std::string(plat::TextoCampo(t[id].Abrev));
}

}  // namespace

int32_t CalcularSesionMostrada() {
  if (SesionActual >= 0) return SesionActual;
  if (SesionEditada >= 0 && TextoActual < 0) return SesionEditada;
  return -1;
}

std::string TextoDuracion(int32_t s) {
  if (!Valida(s)) return {};
  // The length is counted in half hours. Three units give w = 3 with MediasHoras set, shown as 1
  // plus the half mark; without it w = 6, shown as 3.
  const int w = Sesiones[s].AnchoLeccion * Unidad();
  std::string t = std::to_string(w / 2);
  if (w % 2) t += static_cast<char>(MEDIA_HORA);
  return t;
}

TFichaSesion FichaSesion(int32_t s) {
  TFichaSesion f;
  if (!Valida(s)) return f;
  const TSesion& m = Sesiones[s];
  if (NomAsig && m.Asig >= 0 && m.Asig < NumNomAsig && m.Asig < MaxNomAsig)
    f.Asig = std::string(plat::TextoCampo(NomAsig[m.Asig].Abrev));
  f.Prof = TextoProfSesion(s);
  f.Grup = AbrevDe(Grupos, NumGrupos, m.Grupo);
  f.Aula = TextoAulaSesion(s);
  f.Conex = Numero(m.NCon);
  f.ConexFlex = Numero(m.NConFlex);
  f.Banda = std::to_string(m.Marco == 1 ? 1 : 0);
  f.Cajas = CajasDeSesion(s);
  const int porDia = PosicionesPorDia();
  if (m.Posicion >= 0 && porDia > 0) {
    char b[64];
    // Days are stored from 0 and shown from 1: with 12 positions a day, position 17 is day 2.
    std::snprintf(b, sizeof b, ": %d, ", m.Posicion / porDia + 1);
    f.DiaHora = Traducir("SDia", "Día") + b;
    // Two positions make an hour, and the first hour is 1: offset 0 prints 1.0 and offset 3 prints
    // 2.5. The buffer can be reused because its day text has already been copied into DiaHora.
    std::snprintf(b, sizeof b, ": %1.1f", (m.Posicion % porDia + 2) / 2.0);
    f.DiaHora += Traducir("SHora", "Hora") + b;
  } else {
    f.DiaHora = Traducir("SSinColocar", "Sin colocar");
  }
  f.Ses = (m.PuestaAMano ? Traducir("SSesActDisg", "Sesión actual disgregada - Duración :")
                         : Traducir("SSesAct", "Sesión actual - Duración :")) +
          " " + TextoDuracion(s);
  if (m.Prof == INDETERMINADO) f.ProfVar = "*";
  // The patterns live in the subject line, so Real must accept the line index before it is used.
  if (m.Aula == INDETERMINADO && LineasAsig && Real(m))
    for (const auto& patron : LineasAsig[m.Linea].Aula)
      f.AulaVar += std::string(plat::TextoCampo(patron)) + " ";
  return f;
}

TControlesPanel ControlesPanel(bool horario) {
  TControlesPanel c;
  // Both selections are tested because either may be set alone. The branches below only switch
  // commands on, so with both set the offers add up.
  const bool actual = Valida(SesionActual), editada = Valida(SesionEditada);
  if (horario) {
    if (actual) {
      const TSesion& m = Sesiones[SesionActual];
      c.Limpiar = c.Copiar = c.Poner = c.Cajas = true;
      c.Quitar = m.Posicion >= 0;
      // Only a lesson of more than one unit can be split, and only when NConFlex holds no usable
      // id.
      c.Disgregar = m.AnchoLeccion > 1 && !Id(m.NConFlex);
    }
    if (editada) c.Editar = c.Poner = c.Limpiar = true;
  } else {
    c.TabTexto = false;
    if (actual) c.Limpiar = c.Copiar = true;
    if (editada) c.Editar = c.Limpiar = true;
  }
  return c;
}

std::vector<TFilaSinColocar> FilasSinColocar(const TEntidad* tabla, int32_t e) {
  std::vector<TFilaSinColocar> filas;
  // The kind is recognised by comparing table pointers, so a copy of a table would count as having
  // no entities and give an empty list.
  const int32_t num = tabla == Profes ? NumProfes : tabla == Grupos ? NumGrupos
                      : tabla == Aulas ? NumAulas : 0;
  if (!Sesiones || e < 0 || e >= num) return filas;
  const int32_t id = tabla[e].Id;
  // Lines whose first unit stands on its own record: a lesson is listed by it.
  std::set<int32_t> conPrimera;
  // This needs a pass of its own, since a later unit may stand before its lesson's first unit in
  // the array.
  for (int32_t s = 0; s <= UltimaSesion && s < MaxSesiones; ++s)
    if (Real(Sesiones[s]) && Sesiones[s].PosicionLeccion == 0) conPrimera.insert(Sesiones[s].Linea);
  for (int32_t s = 0; s <= UltimaSesion && s < MaxSesiones; ++s) {
    const TSesion& m = Sesiones[s];
    if (!Real(m)) continue;
    int32_t x;
    // The assigned entity wins over the requested one; the latter counts only while the former is
    // no usable id.
    if (tabla == Profes) x = Id(m.ProfAsignado) ? m.ProfAsignado : m.Prof;
    else if (tabla == Grupos) x = Id(m.GrupoAsignado) ? m.GrupoAsignado : m.Grupo;
    else x = Id(m.AulaAsignada) ? m.AulaAsignada : m.Aula;
    if (!Id(x) || x != id) continue;
    // A later unit gets a row only when no record of its line holds the first unit; otherwise the
    // lesson would be listed twice.
    if (m.PosicionLeccion > 0 && conPrimera.count(m.Linea)) continue;
    if (m.Posicion != -1) continue;
    TFilaSinColocar f;
    // Despite its name this field holds the session's index, not a place in the timetable.
    f.Posicion = s;
    f.Num = static_cast<int32_t>(filas.size()) + 1;
    if (NomAsig && m.Asig >= 0 && m.Asig < NumNomAsig && m.Asig < MaxNomAsig)
      f.Asig = std::string(plat::TextoCampo(NomAsig[m.Asig].Abrev));
    f.Prof = TextoProfSesion(s);
    f.Grup = AbrevDe(Grupos, NumGrupos, m.Grupo);
    f.Aula = TextoAulaSesion(s);
    int w = m.Duracion;
    // A duration of one unit or less gives way to what remains of the lesson from this unit on.
    // With two half hours per unit, a width of 3 and unit 1 give (3 - 1) * 2 = 4, printed as 2.0.
    if (w <= Unidad()) w = (m.AnchoLeccion - m.PosicionLeccion) * Unidad();
    if (w != 0) {
      char b[32];
      std::snprintf(b, sizeof b, "%1.1f", w / 2.0);
      f.Sesion = b;
    }
    if (m.Tipo != 0 && m.Tipo != ' ') f.Tipo = std::string(1, m.Tipo);
    const TLineaAsig& l = LineasAsig[m.Linea];
    f.Con = Numero(l.NCon);
    f.ConFlex = Numero(l.NConFlex);
    f.NivelCon = Numero(l.NivelCon);
    filas.push_back(std::move(f));
  }
  return filas;
}

bool QuitarPanel(const TVistaHorario& v) { return ComandoCortar(v, false); }

void LimpiarPanel(TEstadoPanel& p) {
  SesionAColocar = -1;
  p.SesionMostrada = SesionEditada = SesionActual = -1;
  TTextosSesionEditada& t = TextosSesionEditada;
  // Cutting each text at its first byte is enough, as they are read as terminated strings.
  for (char* c : {t.Aula, t.Prof, t.Grupo, t.Asig, t.MarcaProf, t.PatronAula}) c[0] = '\0';
}

int32_t SesionTrasBuscar(int32_t mostrada, int32_t encontrada) {
  if (!Valida(encontrada)) return mostrada;
  // A successor that is no valid index falls back to the session found.
  const int32_t n = Sesiones[encontrada].Siguiente;
  return Valida(n) ? n : encontrada;
}
