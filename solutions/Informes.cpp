/*
 * Turns the timetable held in memory into the rows of eleven report tables: eight lists of
 * sessions, one of teacher statistics, and the free hours of teachers and of classrooms.
 * LlenarInforme looks up the table by report key, empties it, has the matching Filas function
 * build the rows in memory and then writes them field by field. For the session lists,
 * PredicadoInforme decides which sessions belong and FilaInforme formats each one. Titles, widths
 * and visibility are set apart from the filling, and OrdenarInforme leaves its last choice in
 * OrdenInformes for TituloOrdenado to compare.
 */
#include "solutions/Informes.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "generator/Reglas.h"
#include "model/Globales.h"
#include "model/Mensajes.h"
#include "model/Probar.h"
#include "platform/text/Texto.h"
#include "printing/TextoCelda.h"
#include "solutions/Edicion.h"
#include "storage/Configuracion.h"
#include "storage/modulo.h"

using plat::dbase::TTable;

// A key listed here also needs an entry in TablasInformes and a branch in PredicadoInforme;
// without the branch its list stays empty.
const char* const NombresInformesSesiones[8] = {"sincolocar", "colocadas", "fijas",    "marcadas",
                                                "libres",     "noprohib",  "nopref",   "noalter"};
// Is 1 only while LlenarInforme rewrites a session list; the teacher and availability reports do
// not raise it.
int32_t LlenandoInforme = 0;
// Component name and field of the last accepted sort, such as TablaFijasPROF. One value serves all
// the reports, so sorting one replaces the mark of another.
std::string OrdenInformes;

namespace {

// Indexed by day, so it needs a letter for every day below MaxDias. The letters are part of the
// table field names and must stay distinct: X is Wednesday because M is Tuesday.
constexpr const char* LetrasDias = "LMXJVSD";

// UltimaSesion is the last index in use and so is included, while MaxSesiones is a size and is
// not.
bool Valida(int32_t s) { return Sesiones && s >= 0 && s < MaxSesiones && s <= UltimaSesion; }
// Negative values and those from INDETERMINADO upwards are markers, not indexes into an entity
// table.
bool Id(int32_t x) { return x >= 0 && x < INDETERMINADO; }
// Width of one timetable column in half-hour slots: 1 when half hours are in use, otherwise 2.
int Unidad() { return MediasHoras ? 1 : 2; }
bool LineaReal(int32_t l) { return LineasAsig && l >= 0 && l < MaxLineas && l < NumLineas; }

// Gives an empty text, and so a blank cell, for a missing table, a marker or an index past the
// count.
std::string AbrevDe(const TEntidad* t, int32_t num, int32_t id) {
  if (!t || !Id(id) || id >= num) return {};
  return std::string(plat::TextoCampo(t[id].Abrev));
}

std::string Numero(int32_t n) { return n == NINGUNO ? std::string() : std::to_string(n); }

// The session's own entity when real, else the one resolved for it.
std::string PropiaOResuelta(const TEntidad* t, int32_t num, int32_t propia, int32_t resuelta) {
  // A real own entity wins even when its index is past the count; the cell is then blank rather
  // than taken from the resolved one.
  if (Id(propia)) return AbrevDe(t, num, propia);
  return AbrevDe(t, num, resuelta);
}

bool Colocada(const TSesion& m) { return m.Posicion != -1; }

// The start the cell check takes: the session's own cells are checked.
int32_t InicioCelda(const TSesion& m) { return m.Posicion - m.ColumnaBloque * Unidad(); }

// Links a report key to its table. The table is a pointer to member, so one constant list serves
// whichever TDataMod the caller passes.
struct TTablaInforme {
  const char* informe;
  TTable TDataMod::*tabla;
  const char* componente;
};
const TTablaInforme TablasInformes[] = {
    {"sincolocar", &TDataMod::TablaSinColocar, "TablaSinColocar"},
    {"colocadas", &TDataMod::TablaColocadas, "TablaColocadas"},
    {"fijas", &TDataMod::TablaFijas, "TablaFijas"},
    {"marcadas", &TDataMod::TablaMarcadas, "TablaMarcadas"},
    {"libres", &TDataMod::TablaReasig, "TablaReasig"},
    {"noprohib", &TDataMod::TablaNoProhib, "TablaNoProhib"},
    {"nopref", &TDataMod::TablaNoPref, "TablaNoPref"},
    {"noalter", &TDataMod::TablaNoAlter, "TablaNoAlter"},
    {"infoprof", &TDataMod::TablaInfoProf, "TablaInfoProf"},
    {"profdisp", &TDataMod::TablaProfDisp, "TablaProfDisp"},
    {"aulasdisp", &TDataMod::TablaAulasDisp, "TablaAulasDisp"},
};

// The match is exact, including case. Null for an unknown key is what EsInforme, TablaInforme and
// NombreTablaInforme test.
const TTablaInforme* BuscarTabla(const std::string& informe) {
  for (const TTablaInforme& t : TablasInformes)
    if (informe == t.informe) return &t;
  return nullptr;
}

// TitulosTablasInformes pairs these sixteen names by position with its two width arrays, so a
// change of order or number must be made in all three.
const char* const CamposSesion[] = {"POSICION", "NUM",  "ASIG", "ASIGL",  "PROF",
                                    "PROFR",    "GRUP", "GRUPR", "AULA",  "AULAR",
                                    "SESION",   "TIPO", "CON",  "CONFLEX", "NIVELCON",
                                    "DIAHORA"};
// Paired by position with anchosInfo in the same way, nine entries each.
const char* const CamposInfoProf[] = {"NUM",      "PROF",     "NOMPROF", "PUESTAS", "SINPONER",
                                      "HUECOS",   "PERMANEN", "HDISPEXT", "MAXMIN"};

// Only appends, so the caller must have emptied and opened the table first.
void EscribirSesiones(TTable& t, const std::vector<TFilaInforme>& filas) {
  for (const TFilaInforme& f : filas) {
    t.Append();
    t.FieldByName("POSICION").SetAsFloat(f.Posicion);
    t.FieldByName("NUM").SetAsFloat(f.Num);
    // Holds pointers to the texts of the current row, which avoids copying them; they are valid
    // only within this turn of the loop.
    const std::pair<const char*, const std::string*> textos[] = {
        {"ASIG", &f.Asig},     {"ASIGL", &f.AsigL},     {"PROF", &f.Prof},
        {"PROFR", &f.ProfR},   {"GRUP", &f.Grup},       {"GRUPR", &f.GrupR},
        {"AULA", &f.Aula},     {"AULAR", &f.AulaR},     {"SESION", &f.Sesion},
        {"TIPO", &f.Tipo},     {"CON", &f.Con},         {"CONFLEX", &f.ConFlex},
        {"NIVELCON", &f.NivelCon}, {"DIAHORA", &f.DiaHora}};
    for (const auto& [campo, valor] : textos) {
      plat::dbase::TField& c = t.FieldByName(campo);
      // The table keeps what fits in the field.
      c.SetAsString(valor->substr(0, static_cast<std::size_t>(c.Size())));
    }
    t.Post();
  }
}

// The two field names let one routine serve both reports: PROF and NOMPROF for teachers, AULA and
// NOMAULA for classrooms.
void EscribirDisponibles(TTable& t, const std::vector<TFilaDisponible>& filas, const char* quien,
                         const char* nombre) {
  for (const TFilaDisponible& f : filas) {
    t.Append();
    t.FieldByName("NUM").SetAsFloat(f.Num);
    plat::dbase::TField& a = t.FieldByName(quien);
    a.SetAsString(f.Abrev.substr(0, static_cast<std::size_t>(a.Size())));
    plat::dbase::TField& n = t.FieldByName(nombre);
    n.SetAsString(f.Nombre.substr(0, static_cast<std::size_t>(n.Size())));
    // Only free hours are written; the field of a taken hour is left as Append made it.
    for (int d = 0; d < MaxDias; ++d)
      for (int h = 0; h < MaxHoras; ++h)
        if (f.Libre[d][h]) t.FieldByName(CampoHora(d, h)).SetAsString("D");
    t.Post();
  }
}

// The texts are cut to fixed lengths here, not to the size the field reports, so these numbers
// must agree with the table's structure.
void EscribirInfoProf(TTable& t, const std::vector<TFilaInfoProf>& filas) {
  for (const TFilaInfoProf& f : filas) {
    t.Append();
    t.FieldByName("NUM").SetAsFloat(f.Num);
    t.FieldByName("PROF").SetAsString(f.Prof.substr(0, 10));
    t.FieldByName("NOMPROF").SetAsString(f.Nombre.substr(0, 40));
    t.FieldByName("PUESTAS").SetAsFloat(f.Puestas);
    t.FieldByName("SINPONER").SetAsFloat(f.SinPoner);
    t.FieldByName("HUECOS").SetAsFloat(f.Huecos);
    t.FieldByName("PERMANEN").SetAsFloat(f.Permanencia);
    t.FieldByName("HDISPEXT").SetAsFloat(f.HDispExt);
    t.FieldByName("MAXMIN").SetAsString(f.MaxMin.substr(0, 10));
    t.Post();
  }
}

// Changes ASCII letters only; accented letters stay as they are.
std::string Mayusculas(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Finds the day and hour by building each possible name and comparing. When it returns false, dia
// and hora have run past their ranges and must not be used.
bool EsCampoHora(const std::string& campo, int& dia, int& hora) {
  for (dia = 0; dia < MaxDias; ++dia)
    for (hora = 0; hora < MaxHoras; ++hora)
      if (campo == CampoHora(dia, hora)) return true;
  return false;
}

}  // namespace

bool EsInformeSesiones(const std::string& informe) {
  for (const char* n : NombresInformesSesiones)
    if (informe == n) return true;
  return false;
}

bool EsInforme(const std::string& informe) { return BuscarTabla(informe) != nullptr; }

// Day 1 and hour 2, both counted from 0, give "M3". A day out of range gives an empty name; the
// hour is not checked.
std::string CampoHora(int dia, int hora) {
  if (dia < 0 || dia >= MaxDias) return {};
  return std::string(1, LetrasDias[dia]) + std::to_string(hora + 1);
}

// Decides whether a session belongs to a list, judging it alone; SesionesInforme is what drops the
// later pieces of a lesson.
bool PredicadoInforme(const std::string& informe, int32_t s) {
  if (!Valida(s)) return false;
  const TSesion& m = Sesiones[s];
  if (informe == "sincolocar") return m.Posicion == -1;
  if (informe == "colocadas") return Colocada(m);
  if (informe == "fijas") return (m.Flags & SES_FIJA) && Colocada(m);
  if (informe == "marcadas") return (m.Flags & SES_MARCADA) && Colocada(m);
  // One reassigned entity is enough, and the session need not be placed.
  if (informe == "libres") return Id(m.ProfAsignado) || Id(m.GrupoAsignado) || Id(m.AulaAsignada);
  // The reports below check a position and read data by line, so both must be real before going
  // on.
  if (!Colocada(m) || !LineaReal(m.Linea)) return false;
  if (informe == "noprohib" || informe == "nopref") {
    // The check starts at the first column of the block: with Posicion 6, ColumnaBloque 1 and
    // whole hours, at 6 - 1 * 2 = 4.
    const int32_t r = ComprobarCelda(&m, InicioCelda(m));
    // The two sets of codes do not overlap, so a session is in at most one of these lists; any
    // other result puts it in neither.
    if (informe == "noprohib") return r == -1 || r == -2 || r == -3 || r == -7;
    return r == -4 || r == -5 || r == -6 || r == -8;
  }
  if (informe == "noalter") {
    const int n = DatosLineas ? DatosLineas[m.Linea].NumSesiones : 0;
    // Only lines with between 2 and NumDias - 2 sessions are considered: in a week of five days, 2
    // or 3. Without DatosLineas the count is 0 and nothing is listed.
    if (n < 2 || n > NumDias - 2) return false;
    return ComprobarAlternancia(m, m.Posicion, 2) <= 0;
  }
  return false;
}

// Builds the texts of one row. An invalid session still gives a row, with just its two numbers
// set.
TFilaInforme FilaInforme(int32_t s, int32_t num) {
  TFilaInforme f;
  f.Num = num;
  // This is the session's index, not its place in the week; the place goes to DiaHora.
  f.Posicion = s;
  if (!Valida(s)) return f;
  const TSesion& m = Sesiones[s];
  if (NomAsig && m.Asig >= 0 && m.Asig < MaxNomAsig && m.Asig < NumNomAsig) {
    f.Asig = std::string(plat::TextoCampo(NomAsig[m.Asig].Abrev));
    f.AsigL = std::string(plat::TextoCampo(NomAsig[m.Asig].Abrev8));
  }
  f.Prof = PropiaOResuelta(Profes, NumProfes, m.Prof, m.ProfElegido);
  f.Aula = PropiaOResuelta(Aulas, NumAulas, m.Aula, m.AulaElegida);
  f.Grup = AbrevDe(Grupos, NumGrupos, m.Grupo);
  f.ProfR = AbrevDe(Profes, NumProfes, m.ProfAsignado);
  f.GrupR = AbrevDe(Grupos, NumGrupos, m.GrupoAsignado);
  f.AulaR = AbrevDe(Aulas, NumAulas, m.AulaAsignada);
  const int u = Unidad();
  // A duration above one column is taken as it is. Otherwise the length is counted from this piece
  // to the end of the lesson: a lesson 3 columns wide, seen from its first piece with whole hours,
  // gives (3 - 0) * 2 = 6 half hours, shown as 3.0.
  const int v = m.Duracion > u ? m.Duracion : (m.AnchoLeccion - m.PosicionLeccion) * u;
  char b[64];
  if (v > 0) {
    std::snprintf(b, sizeof b, "%1.1f", v / 2.0);
    f.Sesion = b;
  }
  if (m.Tipo != 0) f.Tipo = std::string(1, m.Tipo);
  if (LineaReal(m.Linea)) {
    const TLineaAsig& l = LineasAsig[m.Linea];
    f.Con = Numero(l.NCon);
    f.ConFlex = Numero(l.NConFlex);
    f.NivelCon = Numero(l.NivelCon);
  }
  // Half-hour slots in a day. The test for zero below protects the division and the remainder.
  const int porDia = NumHoras * 2;
  if (m.Posicion == -1 || porDia <= 0) {
    f.DiaHora = ".......";
  } else {
    // Splits the position into day and slot, then shows the hour counted from 1. With 6 hours a
    // day, position 15 is day 1, slot 3, and (3 + 2) / 2.0 gives 2.5, the second half of the
    // second hour.
    const int p = m.Posicion % porDia, d = m.Posicion / porDia;
    const std::string dia = d >= 0 && d < MaxDias ? std::string(plat::TextoCampo(NombresDias[d])) : "";
    std::snprintf(b, sizeof b, " (%1.1f)", (p + 2) / 2.0);
    f.DiaHora = dia + b;
  }
  return f;
}

std::vector<int32_t> SesionesInforme(const std::string& informe) {
  std::vector<int32_t> sesiones;
  if (!EsInformeSesiones(informe) || !Sesiones) return sesiones;
  // Keeps both passes inside the array even if UltimaSesion is beyond it.
  const int32_t ultima = std::min(UltimaSesion, MaxSesiones - 1);
  // Lines with a first piece: their later pieces are that piece's lesson.
  std::set<int32_t> conPrimera;
  for (int32_t s = 0; s <= ultima; ++s)
    if (Sesiones[s].Linea != NINGUNO && Sesiones[s].PosicionLeccion == 0)
      conPrimera.insert(Sesiones[s].Linea);
  // Needs the first pass complete, since a later piece can come before its first piece in the
  // array.
  for (int32_t s = 0; s <= ultima; ++s) {
    const TSesion& m = Sesiones[s];
    if (m.Linea == NINGUNO) continue;
    // The later piece is dropped whether or not the first one meets the predicate. In a line with
    // no first piece, each piece is judged by itself.
    if (m.PosicionLeccion > 0 && conPrimera.count(m.Linea)) continue;
    if (PredicadoInforme(informe, s)) sesiones.push_back(s);
  }
  return sesiones;
}

// Num is the row's place in this list, from 1, so the same session can have different numbers in
// different reports.
std::vector<TFilaInforme> FilasInforme(const std::string& informe) {
  std::vector<TFilaInforme> filas;
  for (int32_t s : SesionesInforme(informe))
    filas.push_back(FilaInforme(s, static_cast<int32_t>(filas.size()) + 1));
  return filas;
}

std::vector<TFilaDisponible> FilasDisponibles(const TEntidad* tabla) {
  std::vector<TFilaDisponible> filas;
  // The table is recognised by its address: anything other than Profes or Aulas, null included,
  // gives a count of 0 and no rows.
  const int32_t num = tabla && tabla == Profes ? NumProfes : tabla && tabla == Aulas ? NumAulas : 0;
  const int porDia = NumHoras * 2;
  for (int32_t i = 0; i < num && i < MaxProfes; ++i) {
    const TEntidad& e = tabla[i];
    // Unused entries are skipped but still count in Num, which is the index plus 1 and so can have
    // gaps.
    if (e.Id == NINGUNO) continue;
    TFilaDisponible f;
    f.Num = i + 1;
    f.Abrev = std::string(plat::TextoCampo(e.Abrev));
    f.Nombre = std::string(plat::TextoCampo(e.Nombre));
    const int32_t* o = Ocupacion(&e);
    // Every layer: a lesson in a classroom's seventh layer takes its hour too.
    const int capas = CapasOcupacion(&e);
    for (int d = 0; d < NumDias && d < MaxDias; ++d)
      for (int h = 0; h < NumHoras && h < MaxHoras; ++h) {
        // An hour is free only if both its halves are free in all the layers. An entity without an
        // occupation array comes out free all week.
        bool libre = true;
        for (int k = 0; k < capas && o && libre; ++k)
          for (int q = 0; q < 2 && libre; ++q) {
            // Each layer is a run of PosicionesSemana slots. With 6 hours a day, day 1, hour 2
            // starts at 1 * 12 + 2 * 2 = 16 within its layer.
            const int slot = d * porDia + 2 * h + q;
            if (slot < PosicionesSemana && o[k * PosicionesSemana + slot] >= 0) libre = false;
          }
        f.Libre[d][h] = libre;
      }
    filas.push_back(std::move(f));
  }
  return filas;
}

// Returns half hours, one entry for each day of the week in use; the entries are zero if the
// teacher or the occupation array does not exist.
std::vector<int> HorasDiaProfesor(int32_t p) {
  std::vector<int> dias(static_cast<std::size_t>(std::clamp(NumDias, 0, MaxDias)), 0);
  if (!Profes || p < 0 || p >= NumProfes || p >= MaxProfes) return dias;
  const int32_t* o = Ocupacion(&Profes[p]);
  if (!o) return dias;
  // The half hours the teacher's lessons cover, each once, as the
  // generator's daily maximum counts them.
  const int porDia = NumHoras * 2;
  for (std::size_t d = 0; d < dias.size(); ++d)
    for (int q = 0; q < porDia; ++q) {
      const int slot = static_cast<int>(d) * porDia + q;
      if (slot >= PosicionesSemana) continue;
      bool ocupada = false;
      // Stops at the first layer with a lesson, so two lessons in the same slot add one half hour.
      for (int k = 0; k < NumMarcos && !ocupada; ++k) {
        const int32_t s = o[k * PosicionesSemana + slot];
        // Sessions of type 'G' do not count towards the day's load.
        ocupada = Valida(s) && Sesiones[s].Tipo != 'G';
      }
      dias[d] += ocupada;
    }
  return dias;
}

std::vector<TFilaInfoProf> FilasInfoProf() {
  std::vector<TFilaInfoProf> filas;
  const std::string si = Traducir("SSi", "Si"), no = Traducir("SNo", "No");
  for (int32_t i = 0; Profes && i < NumProfes && i < MaxProfes; ++i) {
    const TEntidad& e = Profes[i];
    if (e.Id == NINGUNO) continue;
    int32_t puestas, sinPoner, huecos, permanencia;
    // The four figures come back in half hours, hence the division by 2.0 for the table.
    EstadisticaHorario(Profes, i, puestas, sinPoner, huecos, permanencia);
    TFilaInfoProf f;
    f.Num = i + 1;
    f.Prof = std::string(plat::TextoCampo(e.Abrev));
    f.Nombre = std::string(plat::TextoCampo(e.Nombre));
    f.Puestas = puestas / 2.0;
    f.SinPoner = sinPoner / 2.0;
    f.Huecos = huecos / 2.0;
    f.Permanencia = permanencia / 2.0;
    // Hours of the week outside the teacher's stay. The halving is whole-number division: with 5
    // days of 6 hours and a stay of 25 half hours, 30 - 12 = 18.
    f.HDispExt = NumDias * NumHoras - permanencia / 2;
    const std::vector<int> dias = HorasDiaProfesor(i);
    int maximo = 0, minimo = 100;
    for (int h : dias) {
      maximo = std::max(maximo, h);
      minimo = std::min(minimo, h);
    }
    // The limits are hours a day; the sums half hours. A maximum of 0 sets
    // no limit, as for the generator.
    const bool cumpleMax = e.MaxHDia <= 0 || 2 * e.MaxHDia >= maximo;
    // Days without lessons take part as 0, so they lower the minimum. As an example of the
    // maximum, MaxHDia 5 against a day of 11 half hours compares 10 with 11 and gives "No".
    const bool cumpleMin = dias.empty() || minimo >= 2 * e.MinHDia;
    f.MaxMin = (cumpleMax ? si : no) + " / " + (cumpleMin ? si : no);
    filas.push_back(std::move(f));
  }
  return filas;
}

// The pointer is to a member of dm, so it lasts as long as dm and is not the caller's to delete.
TTable* TablaInforme(TDataMod& dm, const std::string& informe) {
  const TTablaInforme* t = BuscarTabla(informe);
  return t ? &(dm.*(t->tabla)) : nullptr;
}

std::string NombreTablaInforme(const std::string& informe) {
  const TTablaInforme* t = BuscarTabla(informe);
  return t ? t->componente : "";
}

// Returns the number of rows written, or -1 for an unknown report, in which case nothing is
// touched.
int LlenarInforme(TDataMod& dm, const std::string& informe) {
  TTable* t = TablaInforme(dm, informe);
  if (!t) return -1;
  const bool sesiones = EsInformeSesiones(informe);
  if (sesiones) LlenandoInforme = 1;
  int n = 0;
  // Must be matched by EnableControls on both ways out, which is why the handler below repeats it
  // before rethrowing.
  t->DisableControls();
  try {
    t->Close();
    // Emptied while closed and then opened under the NUM index, so the rows are shown in the order
    // they were built.
    dm.VaciarTabla(*t);
    t->SetIndexName("NUM");
    t->Open();
    if (sesiones) {
      const std::vector<TFilaInforme> filas = FilasInforme(informe);
      EscribirSesiones(*t, filas);
      n = static_cast<int>(filas.size());
    } else if (informe == "infoprof") {
      const std::vector<TFilaInfoProf> filas = FilasInfoProf();
      EscribirInfoProf(*t, filas);
      n = static_cast<int>(filas.size());
    } else {
      const bool prof = informe == "profdisp";
      const std::vector<TFilaDisponible> filas = FilasDisponibles(prof ? Profes : Aulas);
      EscribirDisponibles(*t, filas, prof ? "PROF" : "AULA", prof ? "NOMPROF" : "NOMAULA");
      n = static_cast<int>(filas.size());
    }
    t->Close();
  } catch (...) {
    // Only the controls and the flag are restored here; the table may be left closed or partly
    // filled.
    t->EnableControls();
    LlenandoInforme = 0;
    throw;
  }
  t->EnableControls();
  // Reopened after the controls are back, so on success the caller receives an open table.
  t->Open();
  LlenandoInforme = 0;
  return n;
}

// Titles are looked up in the current language on each call. An unknown field gives an empty text,
// which TitulosTablasInformes takes as leaving the title alone; POSICION is such a case.
std::string TituloColumnaInforme(const std::string& campo) {
  auto T = [](const char* clave, const char* defecto) { return Traducir(clave, defecto); };
  if (campo == "NUM") return T("SNum", "Nº");
  if (campo == "ASIG") return T("SAsig", "Asig.");
  if (campo == "ASIGL") return T("SAbrevLarga", "Abrev. larga");
  if (campo == "PROF") return T("SProf", "Prof.");
  if (campo == "PROFR") return T("SProf", "Prof.") + "~" + T("SReasig", "Reasig");
  if (campo == "GRUP") return T("SGrup", "Grup.");
  if (campo == "GRUPR") return T("SGrup", "Grup.") + "~" + T("SReasig", "Reasig");
  if (campo == "AULA") return T("SAula", "Aula");
  if (campo == "AULAR") return T("SAula", "Aula") + "~" + T("SReasig", "Reasig");
  if (campo == "SESION") return T("SSesiones", "Sesiones");
  if (campo == "TIPO") return T("STipo", "Tipo");
  if (campo == "CON") return T("SConexion", "Conexión");
  if (campo == "CONFLEX") return T("SConex", "Conex") + "~" + T("SFlexible", "Flexible");
  if (campo == "NIVELCON") return T("SNivel", "Nivel") + "~" + T("SConexion", "Conexion");
  if (campo == "DIAHORA") return T("SDia", "Dia") + " (" + T("SHora", "Hora") + ")";
  if (campo == "NOMPROF" || campo == "NOMAULA") return T("SNombre", "Nombre");
  if (campo == "PUESTAS") return T("SPuestas", "Puestas");
  if (campo == "SINPONER") return T("SSinPoner", "Sin poner");
  if (campo == "HUECOS") return T("SHuecos", "Huecos");
  if (campo == "PERMANEN") return T("SPermanencia", "Permanencia");
  if (campo == "HDISPEXT") return T("SHDispExt", "H.Disp.Exteriores");
  if (campo == "MAXMIN") return T("SMinSesProf", "Cumple Max/Min.Ses.Prof");
  int d, h;
  // The field "M3" gets the title "M~3": the letter and the number separated by the same mark as
  // the other two-part titles.
  if (EsCampoHora(campo, d, h)) return std::string(1, LetrasDias[d]) + "~" + std::to_string(h + 1);
  return {};
}

// The tables have fields for the largest week, so the hours beyond NumDias and NumHoras are
// hidden. POSICION is hidden because it only carries the session's index.
bool ColumnaInformeVisible(const std::string& informe, const std::string& campo) {
  if (EsInformeSesiones(informe)) {
    if (campo == "POSICION") return false;
    if (campo == "CONFLEX" || campo == "NIVELCON") return UsarConexFlex != 0;
    return true;
  }
  int d, h;
  if ((informe == "profdisp" || informe == "aulasdisp") && EsCampoHora(campo, d, h))
    return d < NumDias && h < NumHoras;
  return EsInforme(informe);
}

// Stores the titles and visibility in the tables, so it must run again after a change of language,
// of the size of the week or of UsarConexFlex.
void TitulosTablasInformes(TDataMod& dm) {
  // Display widths in characters: the first two session lists are wider.
  static const int anchosAnchos[] = {0, 6, 10, 10, 12, 12, 12, 12, 12, 12, 6, 6, 8, 8, 8, 15};
  static const int anchosOtros[] = {0, 5, 12, 10, 12, 12, 12, 12, 12, 12, 6, 6, 7, 7, 7, 15};
  static const int anchosInfo[] = {5, 14, 50, 8, 9, 8, 13, 10, 14};
  for (const TTablaInforme& ti : TablasInformes) {
    TTable& t = dm.*(ti.tabla);
    const std::string informe = ti.informe;
    // An empty title or a width of 0 keeps what the field already had, while visibility is set on
    // each call.
    auto poner = [&](const std::string& campo, int ancho) {
      plat::dbase::TPresentacionCampo& p = t.Presentacion(campo);
      const std::string titulo = TituloColumnaInforme(campo);
      if (!titulo.empty()) p.titulo = titulo;
      if (ancho > 0) p.ancho = ancho;
      p.visible = ColumnaInformeVisible(informe, campo);
    };
    if (EsInformeSesiones(informe)) {
      const bool anchas = informe == "sincolocar" || informe == "colocadas";
      for (int k = 0; k < 16; ++k) poner(CamposSesion[k], (anchas ? anchosAnchos : anchosOtros)[k]);
    } else if (informe == "infoprof") {
      for (int k = 0; k < 9; ++k) poner(CamposInfoProf[k], anchosInfo[k]);
    } else {
      const bool prof = informe == "profdisp";
      poner("NUM", 4);
      poner(prof ? "PROF" : "AULA", 14);
      poner(prof ? "NOMPROF" : "NOMAULA", prof ? 50 : 30);
      for (int d = 0; d < MaxDias; ++d)
        for (int h = 0; h < MaxHoras; ++h) poner(CampoHora(d, h), 2);
    }
  }
}

// Returns false without changing the order or its record when the report or field cannot be
// sorted.
bool OrdenarInforme(TDataMod& dm, const std::string& informe, const std::string& campo) {
  if (informe == "aulasdisp" || !EsInforme(informe)) return false;
  int d, h;
  // For teachers' availability only the first five days and eight hours can be sorted: V8 is
  // accepted, S1 and L9 are not.
  if (informe == "profdisp" && EsCampoHora(campo, d, h) && (d >= 5 || h >= 8)) return false;
  TTable* t = TablaInforme(dm, informe);
  if (!t || campo.empty()) return false;
  // The field is looked for only while the table is open; when closed, the name is taken as given.
  if (t->Active() && !t->FindField(campo)) return false;
  t->SetIndexName(campo);
  // Recorded after the index has been set, so an exception there leaves the previous record in
  // place.
  OrdenInformes = NombreTablaInforme(informe) + campo;
  return true;
}

// Compares without regard to ASCII case, so a field name in lower case still matches the sort
// recorded.
bool TituloOrdenado(const std::string& informe, const std::string& campo) {
  if (!EsInforme(informe) || OrdenInformes.empty()) return false;
  return Mayusculas(NombreTablaInforme(informe) + campo) == Mayusculas(OrdenInformes);
}
