/*
 * Turns the school held in the model's global tables into an XML timetabling document, and counts
 * and notes what it wrote or could not carry over. TextoPar checks the week, has the sessions
 * built and hands over to Escritor, whose Texto names the records, turns rings of sessions into
 * activities, splits groups into parts and then writes the lists and constraints in file order.
 * Activities are known by their position in one shared vector, and the file numbers them from that
 * position. The reading must therefore be finished before the first activity is written.
 */
#include "bench/ArchivoPar.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "bench/EscuelasEjemplo.h"
#include "model/Anillo.h"
#include "model/K.h"
#include "model/Preferencias.h"
#include "model/Probar.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"

// A namespace of its own: the bench's sources may be compiled as one unit.
namespace par {
namespace {

// Escapes the five characters XML reserves and copies every other byte as it is, so multi-byte
// UTF-8 sequences pass through whole. Each name that comes from the school's data goes through
// here when it is written.
std::string Xml(std::string_view s) {
  std::string r;
  for (char c : s) {
    switch (c) {
      case '&':
        r += "&amp;";
        break;
      case '<':
        r += "&lt;";
        break;
      case '>':
        r += "&gt;";
        break;
      case '"':
        r += "&quot;";
        break;
      case '\'':
        r += "&apos;";
        break;
      default:
        r += c;
    }
  }
  return r;
}

// True when x indexes a record of a table of num entries. INDETERMINADO and values above it are
// refused even if num were larger, so a marker is not taken for an index.
bool Real(int32_t x, int32_t num) { return x >= 0 && x < num && x < INDETERMINADO; }

// Each record's name: its abbreviation in UTF-8, made unique (the file
// refers to everything by name).
template <class Abrev>
std::vector<std::string> Nombres(int32_t num, Abrev abrev, const char* vacio) {
  // A negative count gives an empty list. A repeated name takes its record's number, counted from
  // 1: if the third record's abbreviation is already taken, "MAT" becomes "MAT#3". An empty
  // abbreviation becomes the text in vacio before that check, so several empty ones are told apart
  // in the same way.
  std::vector<std::string> r(static_cast<std::size_t>(std::max(num, 0)));
  std::set<std::string> usados;
  for (int32_t i = 0; i < num; ++i) {
    std::string n = plat::Win1252AUtf8(abrev(i));
    if (n.empty()) n = vacio;
    if (usados.count(n)) n += "#" + std::to_string(i + 1);
    usados.insert(n);
    r[static_cast<std::size_t>(i)] = n;
  }
  return r;
}

// Indexed by day number. TextoPar refuses weeks of more than seven days, which keeps the index in
// range. The day list and the constraints must spell a day identically, so both take it from here.
const char* const kDias[] = {"Lunes",   "Martes", "Miercoles", "Jueves",
                             "Viernes", "Sabado", "Domingo"};

// A group taken by an activity: the whole group, or the part of it that a
// division gives (k, v).
struct Alumnos {
  // An index into the groups. While division is -1 the whole group attends; otherwise division
  // picks an entry of the group's divisiones_ and valor an entry of that division's valores.
  int32_t grupo;
  int division = -1, valor = -1;
};

// What the members of one ring that share a teacher and a length become. alumnos and lineas run in
// parallel: lineas[k] holds the lines through which alumnos[k] takes part, and Dividir compares
// these to recognise a split.
struct Actividad {
  int32_t prof = -1;
  int32_t asig = -1;
  std::vector<Alumnos> alumnos;
  std::vector<std::vector<int32_t>> lineas;  // per entry of alumnos, its subject lines
  int duracion = 0;                          // periods
  std::vector<std::string> aulas;            // the rooms it may take, none: no room
};

// A group that a ring splits among several activities at once (options,
// religion or values) is divided by that ring's lines; each value is the
// lines of one activity. The file names a part of a group for each value
// and a subgroup for each combination of the values of its divisions.
struct Division {
  // Kept sorted, with the lines sorted inside each value, so that two rings splitting a group
  // alike compare equal. nombres is filled by Partes in the same order, one name per value.
  std::vector<std::vector<int32_t>> valores;
  std::vector<std::string> nombres;
};

// Prohibited for a placement: above undesired, as the generator's default.
bool Prohibida(char m) { return m == 'x' || m == 'z'; }

class Escritor {
 public:
  explicit Escritor(TResumenPar& r) : r_(r) {}
  std::string Texto();

 private:
  // Keeps each distinct text once, so callers can report from inside loops without flooding the
  // summary.
  void Aviso(const std::string& a) {
    if (std::find(r_.avisos.begin(), r_.avisos.end(), a) == r_.avisos.end()) r_.avisos.push_back(a);
  }
  // The periods of a day a grid bars, by day.
  std::vector<std::pair<int, int>> Barradas(const char* marcas) const;
  void NoDisponibles(std::string& o, const char* tipo, const char* campo, const std::string& nombre,
                     const std::vector<std::pair<int, int>>& horas);
  // Wraps a body in the elements shared by the constraints sent through here: full weight and
  // active. It also counts them, so a constraint written without it must add to restricciones
  // itself.
  void Restriccion(std::string& o, const std::string& cuerpo, const char* tipo) {
    o += "<" + std::string(tipo) + ">\n\t<Weight_Percentage>100</Weight_Percentage>\n" + cuerpo +
         "\t<Active>true</Active>\n\t<Comments></Comments>\n</" + tipo + ">\n";
    ++r_.restricciones;
  }
  void LeerAnillos();
  std::vector<std::string> AulasDe(int32_t s);
  void Dividir(const std::vector<int>& suyas);
  std::string Partes(std::set<std::string>& usados);

  TResumenPar& r_;
  // u_ is the number of half hours in one period of the file, 1 or 2, and periodos_ the periods in
  // a day. The model's marks and cuts are handled in halves, so positions are multiplied by u_ to
  // reach them and lengths divided by u_ to be written.
  int u_ = 2, periodos_ = 0;
  std::vector<std::string> asig_, profes_, grupos_, aulas_;
  std::vector<std::vector<std::string>> plazas_;  // each classroom's rooms
  // Positions here are stored in anillos_ and diarias_ and become the file's Ids by adding 1, so
  // entries may be appended while reading but not removed or reordered.
  std::vector<Actividad> act_;
  std::vector<std::vector<int>> anillos_;                         // activities starting together
  std::vector<std::vector<Division>> divisiones_;                 // per group
  std::map<std::pair<int32_t, int32_t>, std::set<int>> diarias_;  // (subject, group)
};

// A period is barred as soon as one of its halves is prohibited. With 6 hours a day and two halves
// to a period, day 1 and period 2 look at marks 1*12 + 2*2 = 16 and 17.
std::vector<std::pair<int, int>> Escritor::Barradas(const char* marcas) const {
  std::vector<std::pair<int, int>> r;
  const int porDia = NumHoras * 2;
  for (int d = 0; d < NumDias; ++d)
    for (int t = 0; t < periodos_; ++t) {
      bool barrada = false;
      for (int k = 0; k < u_; ++k) barrada = barrada || Prohibida(marcas[d * porDia + t * u_ + k]);
      if (barrada) r.emplace_back(d, t);
    }
  return r;
}

void Escritor::NoDisponibles(std::string& o, const char* tipo, const char* campo,
                             const std::string& nombre,
                             const std::vector<std::pair<int, int>>& horas) {
  // Nothing barred means no constraint at all, rather than one with a count of zero.
  if (horas.empty()) return;
  std::string c = "\t<" + std::string(campo) + ">" + Xml(nombre) + "</" + campo + ">\n";
  c += "\t<Number_of_Not_Available_Times>" + std::to_string(horas.size()) +
       "</Number_of_Not_Available_Times>\n";
  // Hours are named from 1, as in the hours list: period 0 is written as hour 1.
  for (const auto& [d, t] : horas)
    c += "\t<Not_Available_Time>\n\t\t<Day>" + std::string(kDias[d]) + "</Day>\n\t\t<Hour>" +
         std::to_string(t + 1) + "</Hour>\n\t</Not_Available_Time>\n";
  Restriccion(o, c, tipo);
}

// Gives the room names a session may take: its fixed classroom, or the alternatives AulasPosibles
// finds when the classroom is undetermined. Each classroom is widened to all its places in
// plazas_, so one fixed classroom with two places yields two rooms to choose from. An empty result
// means that no room constraint is written.
std::vector<std::string> Escritor::AulasDe(int32_t s) {
  const TSesion& m = Sesiones[s];
  std::vector<int32_t> ids;
  if (Real(m.Aula, NumAulas)) {
    ids.push_back(m.Aula);
  } else if (m.Aula == INDETERMINADO) {
    std::vector<int32_t> lista(MaxAulasPosibles, -1);
    const int32_t n = AulasPosibles(&m, 0, 0, lista.data());
    for (int32_t i = 0; i < n; ++i)
      if (Real(lista[static_cast<std::size_t>(i)], NumAulas))
        ids.push_back(lista[static_cast<std::size_t>(i)]);
    if (ids.empty())
      Aviso("a lesson with alternative classrooms that match none: written without a room");
  }
  std::vector<std::string> r;
  for (int32_t a : ids)
    for (const std::string& p : plazas_[static_cast<std::size_t>(a)]) r.push_back(p);
  return r;
}

// Visits each ring once, from its lowest unvisited session, and turns its members into activities.
// visto is marked for every session of the walk, even those filtered out, so a ring is not read
// again from another of its members.
void Escritor::LeerAnillos() {
  const int32_t ultima = std::min(UltimaSesion, MaxSesiones - 1);
  std::vector<bool> visto(static_cast<std::size_t>(std::max(ultima + 1, 0)), false);
  for (int32_t s = 0; s <= ultima; ++s) {
    if (visto[static_cast<std::size_t>(s)]) continue;
    std::vector<int32_t> miembros;
    RecorrerAnillo(
        s,
        [&](int32_t x) {
          visto[static_cast<std::size_t>(x)] = true;
          const TSesion& m = Sesiones[x];
          // Only the first session of a lesson on a valid line counts. The length worked out below
          // stands for the whole lesson, so its later sessions would repeat it.
          if (m.Linea >= 0 && m.Linea < MaxLineas && m.PosicionLeccion == 0) miembros.push_back(x);
        },
        ultima);
    if (miembros.empty()) continue;
    // One activity per teacher (members without one: per classroom).
    std::map<std::string, int> porClave;
    // Positions in act_ of the activities this ring creates; Dividir and the same-start constraint
    // work on this list.
    std::vector<int> suyas;
    int columna = -1;
    for (int32_t x : miembros) {
      const TSesion& m = Sesiones[x];
      if (columna >= 0 && m.ColumnaBloque != columna)
        Aviso("a connection whose members start at different columns: written starting together");
      columna = m.ColumnaBloque;
      if (m.Tipo == 'G') Aviso("lessons of type G: written under the once-a-day rule");
      // The assigned teacher wins over the one the line asks for. With neither, prof stays -1 and
      // the activity is written without a Teacher element.
      int32_t prof = -1;
      if (Real(m.ProfAsignado, NumProfes))
        prof = m.ProfAsignado;
      else if (Real(m.Prof, NumProfes))
        prof = m.Prof;
      else if (m.Prof == INDETERMINADO)
        Aviso("an undetermined teacher: the lesson is written without one");
      // Length in halves, then rounded up to whole periods, with at least one. With u_ = 2, a
      // Duracion of 3 gives (3 + 1) / 2 = 2 periods; a Duracion of 2 does not exceed u_, so an
      // AnchoLeccion of 2 gives 4 halves, also 2 periods.
      const int mitades = m.Duracion > u_ ? m.Duracion : m.AnchoLeccion * u_;
      const int duracion = std::max(1, (mitades + u_ - 1) / u_);
      std::vector<std::string> aulas = AulasDe(x);
      // Length and teacher identify the activity, so a teacher who takes several groups at once
      // gets one activity with several student sets. Without a teacher the rooms join the key,
      // which keeps teacherless lessons in different rooms apart.
      std::string clave = std::to_string(duracion) + "|" + std::to_string(prof);
      if (prof < 0)
        for (const std::string& a : aulas) clave += "|" + a;
      // The size of act_ is read before anything is appended, so it is the position the new
      // activity will take if the key is new. For a known key, emplace leaves the stored position
      // alone.
      auto [it, nueva] = porClave.emplace(clave, static_cast<int>(act_.size()));
      if (nueva) {
        Actividad a;
        a.prof = prof;
        a.asig = m.Asig;
        a.duracion = duracion;
        a.aulas = aulas;
        act_.push_back(a);
        suyas.push_back(it->second);
      } else if (act_[static_cast<std::size_t>(it->second)].aulas != aulas) {
        Aviso(
            "a teacher with lessons in different classrooms at once: the first one's rooms "
            "written");
      }
      Actividad& a = act_[static_cast<std::size_t>(it->second)];
      const int32_t g = Real(m.GrupoAsignado, NumGrupos) ? m.GrupoAsignado : m.Grupo;
      if (Real(g, NumGrupos)) {
        std::size_t k = 0;
        while (k < a.alumnos.size() && a.alumnos[k].grupo != g) ++k;
        if (k == a.alumnos.size()) {
          a.alumnos.push_back({g});
          a.lineas.emplace_back();
        }
        a.lineas[k].push_back(m.Linea);
        // Gathers, for each subject and group, the activities that must fall on different days.
        // Lessons of type B are exempt.
        if (m.Tipo != 'B' && Real(m.Asig, NumNomAsig)) diarias_[{m.Asig, g}].insert(it->second);
      }
    }
    Dividir(suyas);
    if (suyas.size() > 1) anillos_.push_back(suyas);
  }
}

// Finds the groups that attend two or more activities of the ring and gives them a division,
// because activities that start together cannot share the same students. A group with a single
// activity in the ring stays whole.
void Escritor::Dividir(const std::vector<int>& suyas) {
  // The ring's activities of each group, with the group's lines in each.
  std::map<int32_t, std::vector<std::pair<int, std::size_t>>> deGrupo;
  for (int i : suyas) {
    const Actividad& a = act_[static_cast<std::size_t>(i)];
    for (std::size_t k = 0; k < a.alumnos.size(); ++k)
      deGrupo[a.alumnos[k].grupo].emplace_back(i, k);
  }
  for (auto& [g, donde] : deGrupo) {
    if (donde.size() < 2) continue;
    Division d;
    for (auto& [i, k] : donde) {
      std::vector<int32_t> l = act_[static_cast<std::size_t>(i)].lineas[k];
      std::sort(l.begin(), l.end());
      d.valores.push_back(l);
    }
    std::sort(d.valores.begin(), d.valores.end());
    // From here to the end of the loop suyas means the group's divisions and hides the parameter
    // of that name. A split already known is reused: two rings that both separate lines {5} and
    // {7} share one division, and so the same parts, instead of multiplying the subgroups.
    std::vector<Division>& suyas = divisiones_[static_cast<std::size_t>(g)];
    std::size_t n = 0;
    while (n < suyas.size() && suyas[n].valores != d.valores) ++n;
    if (n == suyas.size()) suyas.push_back(d);
    for (auto& [i, k] : donde) {
      std::vector<int32_t> l = act_[static_cast<std::size_t>(i)].lineas[k];
      std::sort(l.begin(), l.end());
      Alumnos& al = act_[static_cast<std::size_t>(i)].alumnos[k];
      al.division = static_cast<int>(n);
      // The value is found by its sorted lines, not by the order in which the ring was read, since
      // a reused division may come from a ring read in another order.
      al.valor = static_cast<int>(std::find(suyas[n].valores.begin(), suyas[n].valores.end(), l) -
                                  suyas[n].valores.begin());
    }
  }
}

// The students list: each group a year, divided into the parts its rings
// split it into, each combination of parts a subgroup.
std::string Escritor::Partes(std::set<std::string>& usados) {
  // Parts and subgroups share one set of names with the groups. A taken name gets the first free
  // suffix from #2 upwards.
  auto unico = [&](std::string n) {
    if (usados.count(n)) {
      int k = 2;
      while (usados.count(n + "#" + std::to_string(k))) ++k;
      n += "#" + std::to_string(k);
    }
    usados.insert(n);
    return n;
  };
  std::string o;
  for (int32_t g = 0; g < NumGrupos; ++g) {
    const std::string& nombre = grupos_[static_cast<std::size_t>(g)];
    std::vector<Division>& ds = divisiones_[static_cast<std::size_t>(g)];
    // Subgroups are the product of the divisions' sizes: divisions of 2 and 3 values make 6.
    // Beyond 256 the group is written whole, and its activities must drop their division too, or
    // they would point into the list just emptied.
    std::size_t combinaciones = 1;
    for (const Division& d : ds) combinaciones *= d.valores.size();
    if (combinaciones > 256) {
      Aviso("a group split in more than 256 ways: written whole");
      ds.clear();
      for (Actividad& a : act_)
        for (Alumnos& al : a.alumnos)
          if (al.grupo == g) al.division = al.valor = -1;
    }
    o += "<Year>\n\t<Name>" + Xml(nombre) +
         "</Name>\n\t<Number_of_Students>0</Number_of_Students>\n\t<Comments></Comments>\n"
         "\t<Number_of_Categories>0</Number_of_Categories>\n\t<Separator> </Separator>\n";
    if (ds.empty()) {
      o += "</Year>\n";
      continue;
    }
    for (Division& d : ds)
      for (const std::vector<int32_t>& v : d.valores) {
        std::string n = nombre;
        for (int32_t l : v) {
          n += ' ';
          n += plat::Win1252AUtf8(plat::TextoCampo(LineasAsig[l].Asig));
        }
        d.nombres.push_back(unico(n));
      }
    // Every combination of one value of each division.
    std::vector<std::vector<int>> combis(1);
    for (const Division& d : ds) {
      std::vector<std::vector<int>> mas;
      for (const auto& c : combis)
        for (int v = 0; v < static_cast<int>(d.valores.size()); ++v) {
          mas.push_back(c);
          mas.back().push_back(v);
        }
      combis = mas;
    }
    std::vector<std::string> subgrupos;
    for (const auto& c : combis) {
      // Named by division and value, both from 1: in group 1A, value 1 of the first division and
      // value 2 of the second give "1A 1.2 2.3".
      std::string n = nombre;
      for (std::size_t k = 0; k < c.size(); ++k)
        n += " " + std::to_string(k + 1) + "." + std::to_string(c[k] + 1);
      subgrupos.push_back(unico(n));
    }
    for (std::size_t k = 0; k < ds.size(); ++k)
      for (std::size_t v = 0; v < ds[k].valores.size(); ++v) {
        o += "\t<Group>\n\t\t<Name>" + Xml(ds[k].nombres[v]) +
             "</Name>\n\t\t<Number_of_Students>0</Number_of_Students>\n\t\t<Comments></Comments>\n";
        // A subgroup is listed under one part of every division. Parts of different divisions thus
        // have subgroups in common, which tells the reader of the file that they share students.
        for (std::size_t c = 0; c < combis.size(); ++c)
          if (combis[c][k] == static_cast<int>(v))
            o += "\t\t<Subgroup>\n\t\t\t<Name>" + Xml(subgrupos[c]) +
                 "</Name>\n\t\t\t<Number_of_Students>0</Number_of_Students>\n"
                 "\t\t\t<Comments></Comments>\n\t\t</Subgroup>\n";
        o += "\t</Group>\n";
      }
    o += "</Year>\n";
  }
  return o;
}

std::string Escritor::Texto() {
  // The period must be settled first, as every later conversion between halves and file periods
  // depends on it.
  u_ = MediasHoras ? 1 : 2;
  periodos_ = NumHoras * 2 / u_;
  asig_ = Nombres(
      NumNomAsig, [](int32_t i) { return std::string(plat::TextoCampo(NomAsig[i].Abrev)); }, "-");
  profes_ = Nombres(
      NumProfes, [](int32_t i) { return std::string(plat::TextoCampo(Profes[i].Abrev)); }, "-");
  grupos_ = Nombres(
      NumGrupos, [](int32_t i) { return std::string(plat::TextoCampo(Grupos[i].Abrev)); }, "-");
  aulas_ = Nombres(
      NumAulas, [](int32_t i) { return std::string(plat::TextoCampo(Aulas[i].Abrev)); }, "-");
  // A classroom that holds k sessions at once is k rooms.
  plazas_.assign(static_cast<std::size_t>(NumAulas), {});
  std::vector<int> capacidad(static_cast<std::size_t>(NumAulas), 1);
  for (int32_t a = 0; a < NumAulas; ++a) {
    // The most sessions the classroom holds at any half hour of the week, and at least 1. Hours
    // with less room are handled near the end by making the surplus places unavailable.
    int k = 1;
    for (int p = 0; p < NumDias * NumHoras * 2; ++p)
      k = std::max(k, CapacidadAula(Aulas[a].Marcas, p, 1));
    capacidad[static_cast<std::size_t>(a)] = k;
    for (int j = 1; j <= k; ++j)
      plazas_[static_cast<std::size_t>(a)].push_back(k == 1 ? aulas_[static_cast<std::size_t>(a)]
                                                            : aulas_[static_cast<std::size_t>(a)] +
                                                                  "#" + std::to_string(j));
  }
  divisiones_.assign(static_cast<std::size_t>(NumGrupos), {});
  if (UsarMarcos) Aviso("two time frames: every group is written on the first");
  // Preference codes and line prohibitions have no counterpart in the output; they are only looked
  // for here so that the summary can mention them.
  for (int32_t i = 0; i < NumLineas; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (l.CodPref[0]) Aviso("preference codes of subject lines are not written");
    if (std::any_of(l.Marcas, l.Marcas + NumDias * NumHoras * 2, Prohibida))
      Aviso("prohibited hours of subject lines are not written");
  }
  auto conCodigo = [](const TEntidad* t, int32_t num) {
    for (int32_t i = 0; i < num; ++i)
      if (t[i].CodPref[0]) return true;
    return false;
  };
  if (conCodigo(Profes, NumProfes) || conCodigo(Grupos, NumGrupos) || conCodigo(Aulas, NumAulas))
    Aviso("preference codes of teachers, groups and classrooms are not written");
  // Needs u_, plazas_ and divisiones_ ready, because it measures lengths, expands rooms and
  // records splits. Everything written below reads what it leaves.
  LeerAnillos();

  std::string o = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<fet version=\"6.8.5\">\n\n";
  o += "<Mode>Official</Mode>\n\n<Institution_Name>Morbelan</Institution_Name>\n\n";
  o += "<Days_List>\n<Number_of_Days>" + std::to_string(NumDias) + "</Number_of_Days>\n";
  for (int d = 0; d < NumDias; ++d)
    o += "<Day>\n\t<Name>" + std::string(kDias[d]) + "</Name>\n</Day>\n";
  o += "</Days_List>\n\n<Hours_List>\n<Number_of_Hours>" + std::to_string(periodos_) +
       "</Number_of_Hours>\n";
  for (int t = 0; t < periodos_; ++t)
    o += "<Hour>\n\t<Name>" + std::to_string(t + 1) + "</Name>\n</Hour>\n";
  o += "</Hours_List>\n\n<Subjects_List>\n";
  for (const std::string& n : asig_)
    o += "<Subject>\n\t<Name>" + Xml(n) + "</Name>\n\t<Comments></Comments>\n</Subject>\n";
  o += "</Subjects_List>\n\n<Activity_Tags_List>\n</Activity_Tags_List>\n\n<Teachers_List>\n";
  for (const std::string& n : profes_)
    o += "<Teacher>\n\t<Name>" + Xml(n) +
         "</Name>\n\t<Target_Number_of_Hours>0</Target_Number_of_Hours>\n\t<Qualified_Subjects>\n"
         "\t</Qualified_Subjects>\n\t<Comments></Comments>\n</Teacher>\n";
  o += "</Teachers_List>\n\n<Students_List>\n";
  // Seeded with the group names so that no part or subgroup can take one. Partes has to run before
  // the activities are written: it names the parts and may turn split groups back into whole ones.
  std::set<std::string> usados(grupos_.begin(), grupos_.end());
  o += Partes(usados);
  o += "</Students_List>\n\n<Activities_List>\n";
  for (std::size_t i = 0; i < act_.size(); ++i) {
    const Actividad& a = act_[i];
    o += "<Activity>\n";
    if (a.prof >= 0)
      o += "\t<Teacher>" + Xml(profes_[static_cast<std::size_t>(a.prof)]) + "</Teacher>\n";
    if (Real(a.asig, NumNomAsig))
      o += "\t<Subject>" + Xml(asig_[static_cast<std::size_t>(a.asig)]) + "</Subject>\n";
    for (const Alumnos& al : a.alumnos) {
      const std::string& n = al.division < 0
                                 ? grupos_[static_cast<std::size_t>(al.grupo)]
                                 : divisiones_[static_cast<std::size_t>(al.grupo)]
                                              [static_cast<std::size_t>(al.division)]
                                                  .nombres[static_cast<std::size_t>(al.valor)];
      o += "\t<Students>" + Xml(n) + "</Students>\n";
    }
    const std::string d = std::to_string(a.duracion);
    o += "\t<Duration>" + d + "</Duration>\n\t<Total_Duration>" + d + "</Total_Duration>\n\t<Id>" +
         std::to_string(i + 1) +
         "</Id>\n\t<Activity_Group_Id>0</Activity_Group_Id>\n\t<Active>true</Active>\n"
         "\t<Comments></Comments>\n</Activity>\n";
  }
  r_.actividades = static_cast<int>(act_.size());
  o += "</Activities_List>\n\n<Buildings_List>\n</Buildings_List>\n\n<Rooms_List>\n";
  for (const auto& ps : plazas_)
    for (const std::string& p : ps)
      o += "<Room>\n\t<Name>" + Xml(p) +
           "</Name>\n\t<Building></Building>\n\t<Capacity>30000</Capacity>\n"
           "\t<Virtual>false</Virtual>\n\t<Comments></Comments>\n</Room>\n";
  o += "</Rooms_List>\n\n<Time_Constraints_List>\n";
  o += "<ConstraintBasicCompulsoryTime>\n\t<Weight_Percentage>100</Weight_Percentage>\n"
       "\t<Active>true</Active>\n\t<Comments></Comments>\n</ConstraintBasicCompulsoryTime>\n";
  // Written by hand instead of through Restriccion, so it is counted here.
  ++r_.restricciones;
  auto ids = [](const auto& lista) {
    std::string c =
        "\t<Number_of_Activities>" + std::to_string(lista.size()) + "</Number_of_Activities>\n";
    for (int i : lista) c += "\t<Activity_Id>" + std::to_string(i + 1) + "</Activity_Id>\n";
    return c;
  };
  for (const auto& a : anillos_) Restriccion(o, ids(a), "ConstraintActivitiesSameStartingTime");
  // A subject once a day for a group: one constraint per set of activities.
  std::set<std::set<int>> conjuntos;
  for (const auto& [clave, s] : diarias_)
    if (s.size() > 1) conjuntos.insert(s);
  for (const auto& s : conjuntos)
    Restriccion(o,
                "\t<Consecutive_If_Same_Day>false</Consecutive_If_Same_Day>\n" + ids(s) +
                    "\t<MinDays>1</MinDays>\n",
                "ConstraintMinDaysBetweenActivities");
  for (int32_t p = 0; p < NumProfes; ++p) {
    // The daily maximum is in hours and the file counts periods: 5 hours are 10 periods when u_ is
    // 1. A limit that reaches the length of the day restricts nothing and is left out.
    const int maximo = Profes[p].MaxHDia * 2 / u_;
    if (Profes[p].Id != NINGUNO && Profes[p].MaxHDia >= 0 && maximo < periodos_)
      Restriccion(o,
                  "\t<Teacher_Name>" + Xml(profes_[static_cast<std::size_t>(p)]) +
                      "</Teacher_Name>\n\t<Maximum_Hours_Daily>" + std::to_string(maximo) +
                      "</Maximum_Hours_Daily>\n",
                  "ConstraintTeacherMaxHoursDaily");
  }
  for (int32_t p = 0; p < NumProfes; ++p)
    NoDisponibles(o, "ConstraintTeacherNotAvailableTimes", "Teacher",
                  profes_[static_cast<std::size_t>(p)], Barradas(Profes[p].Marcas));
  for (int32_t g = 0; g < NumGrupos; ++g)
    NoDisponibles(o, "ConstraintStudentsSetNotAvailableTimes", "Students",
                  grupos_[static_cast<std::size_t>(g)], Barradas(Grupos[g].Marcas));
  // A lesson may not cross a cut unless it is longer than every stretch.
  int ini[8], fin[8], tramos = 0, desde = 0, maxTramo = 0;
  for (int k = 0; k < 6 && Cortes[k] > 0; ++k) {
    const int c = Cortes[k] * 2;
    if (c <= desde || c >= NumHoras * 2) continue;
    ini[tramos] = desde;
    fin[tramos++] = c;
    desde = c;
  }
  ini[tramos] = desde;
  fin[tramos++] = NumHoras * 2;
  for (int k = 0; k < tramos; ++k) maxTramo = std::max(maxTramo, fin[k] - ini[k]);
  std::set<int> duraciones;
  for (const Actividad& a : act_) duraciones.insert(a.duracion);
  for (int d : duraciones) {
    const int L = d * u_;
    // One period cannot straddle a cut, as cuts fall on whole hours. Any length that passes this
    // test fits in some stretch, so validas ends up with at least one start.
    if (d < 2 || L > maxTramo) continue;
    std::vector<int> validas;
    bool alguna = false;
    for (int t = 0; t + d <= periodos_; ++t) {
      const int p0 = t * u_;
      bool cruza = false;
      // Crossing means that a cut lies strictly inside the lesson; ending or starting on it is
      // allowed. With 6 hours, a cut after the third and u_ = 2, a lesson of 2 periods may start
      // at 0, 1, 3 or 4 but not at 2, which covers halves 4 to 8 around the cut at 6. Over five
      // days that makes 20 starting times.
      for (int k = 0; k + 1 < tramos; ++k) cruza = cruza || (p0 < fin[k] && fin[k] < p0 + L);
      if (cruza)
        alguna = true;
      else
        validas.push_back(t);
    }
    // No start crosses a cut, as in a day without cuts, so there is nothing to forbid for this
    // length.
    if (!alguna) continue;
    std::string c =
        "\t<Teacher_Name></Teacher_Name>\n\t<Students_Name></Students_Name>\n"
        "\t<Subject_Name></Subject_Name>\n\t<Activity_Tag_Name></Activity_Tag_Name>\n"
        "\t<Duration>" +
        std::to_string(d) +
        "</Duration>\n"
        "\t<Number_of_Preferred_Starting_Times>" +
        std::to_string(validas.size() * static_cast<std::size_t>(NumDias)) +
        "</Number_of_Preferred_Starting_Times>\n";
    for (int dia = 0; dia < NumDias; ++dia)
      for (int t : validas)
        c += "\t<Preferred_Starting_Time>\n\t\t<Preferred_Starting_Day>" + std::string(kDias[dia]) +
             "</Preferred_Starting_Day>\n\t\t<Preferred_Starting_Hour>" + std::to_string(t + 1) +
             "</Preferred_Starting_Hour>\n\t</Preferred_Starting_Time>\n";
    Restriccion(o, c, "ConstraintActivitiesPreferredStartingTimes");
  }
  o += "</Time_Constraints_List>\n\n<Space_Constraints_List>\n";
  o += "<ConstraintBasicCompulsorySpace>\n\t<Weight_Percentage>100</Weight_Percentage>\n"
       "\t<Active>true</Active>\n\t<Comments></Comments>\n</ConstraintBasicCompulsorySpace>\n";
  ++r_.restricciones;
  // A place j of a classroom is missing where the classroom holds fewer.
  for (int32_t a = 0; a < NumAulas; ++a)
    for (int j = 1; j <= capacidad[static_cast<std::size_t>(a)]; ++j) {
      std::vector<std::pair<int, int>> horas;
      for (int d = 0; d < NumDias; ++d)
        for (int t = 0; t < periodos_; ++t)
          if (CapacidadAula(Aulas[a].Marcas, d * NumHoras * 2 + t * u_, u_) < j)
            horas.emplace_back(d, t);
      NoDisponibles(o, "ConstraintRoomNotAvailableTimes", "Room",
                    plazas_[static_cast<std::size_t>(a)][static_cast<std::size_t>(j - 1)], horas);
    }
  for (std::size_t i = 0; i < act_.size(); ++i) {
    const Actividad& a = act_[i];
    if (a.aulas.empty()) continue;
    std::string c = "\t<Activity_Id>" + std::to_string(i + 1) + "</Activity_Id>\n";
    // A single room and a choice of rooms are different constraints in the format. Activities
    // without rooms were skipped above and carry no room constraint.
    if (a.aulas.size() == 1) {
      c += "\t<Room>" + Xml(a.aulas[0]) +
           "</Room>\n\t<Permanently_Locked>false</Permanently_Locked>\n";
      Restriccion(o, c, "ConstraintActivityPreferredRoom");
    } else {
      c += "\t<Number_of_Preferred_Rooms>" + std::to_string(a.aulas.size()) +
           "</Number_of_Preferred_Rooms>\n";
      for (const std::string& n : a.aulas)
        c += "\t<Preferred_Room>" + Xml(n) + "</Preferred_Room>\n";
      Restriccion(o, c, "ConstraintActivityPreferredRooms");
    }
  }
  o += "</Space_Constraints_List>\n\n</fet>\n";
  return o;
}

}  // namespace
}  // namespace par

std::string TextoPar(TResumenPar* resumen, std::string* error) {
  TResumenPar r;
  // Seven is the number of day names available, and the grids are read up to NumHoras. Both
  // pointers may be null; on failure the text is empty and resumen is left untouched.
  if (NumDias < 1 || NumDias > 7 || NumHoras < 1 || NumHoras > MaxHoras) {
    if (error) *error = "the week is out of range";
    return {};
  }
  // Has to come before the writer, which reads the sessions this call builds from the subject
  // lines.
  if (!OrganizarEscuela()) {
    if (error) *error = "the sessions could not be built from the subject lines";
    return {};
  }
  std::string texto = par::Escritor(r).Texto();
  if (resumen) *resumen = r;
  return texto;
}

bool EscribirArchivoPar(const std::string& ruta, TResumenPar* resumen, std::string* error) {
  // An empty text is TextoPar's sign of failure, with error already set, and it stops the write
  // from being tried. If only the write fails, resumen has been filled all the same.
  const std::string texto = TextoPar(resumen, error);
  return !texto.empty() && plat::EscribirArchivo(ruta, texto, error);
}
