#include "bench/EscuelaCruzada.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Azar.h"
#include "bench/EscuelasEjemplo.h"
#include "model/EscuelaEscrita.h"
#include "model/K.h"

// A namespace of its own: the bench's sources may be compiled as one unit.
namespace cruzada {
namespace {

using Azar = TAzarEscuela;

struct Materia {
  const char* abrev;
  uint8_t pond;
  const char* departamento;
};
// Departments in the order their teachers are dealt.
const Materia kMaterias[] = {
    {"LCL", 4, "LCL"},  {"LCL1", 4, "LCL"}, {"LCL2", 4, "LCL"}, {"REF", 2, "LCL"},
    {"MAT", 5, "MAT"},  {"MAT1", 5, "MAT"}, {"MAT2", 5, "MAT"}, {"ING", 4, "ING"},
    {"ING1", 4, "ING"}, {"ING2", 4, "ING"}, {"GEH", 3, "GEH"},  {"HMC", 3, "GEH"},
    {"HES", 3, "GEH"},  {"GEO", 3, "GEH"},  {"BYG", 3, "BYG"},  {"BYG1", 4, "BYG"},
    {"BIO", 4, "BYG"},  {"ANA", 2, "BYG"},  {"FYQ", 4, "FYQ"},  {"FYQ1", 4, "FYQ"},
    {"FIS", 4, "FYQ"},  {"QUI", 4, "FYQ"},  {"EF", 1, "EF"},    {"EPV", 2, "DIB"},
    {"DIB1", 3, "DIB"}, {"MUS", 2, "MUS"},  {"TEC", 3, "TEC"},  {"DIG", 2, "TEC"},
    {"TIC1", 2, "TEC"}, {"TIC2", 2, "TEC"}, {"FRA", 3, "FRA"},  {"FRA1", 3, "FRA"},
    {"FRA2", 3, "FRA"}, {"LAT", 3, "LAT"},  {"LAT1", 4, "LAT"}, {"LAT2", 4, "LAT"},
    {"CUL", 2, "LAT"},  {"ECO", 3, "ECO"},  {"ECO1", 4, "ECO"}, {"EMP", 4, "ECO"},
    {"ECI", 2, "FIL"},  {"FIL1", 3, "FIL"}, {"HFI", 3, "FIL"},  {"PSI", 2, "FIL"},
    {"VAL", 1, "FIL"},  {"REL", 1, "REL"},  {"TUT", 1, "TUT"},
};

int Departamento(const std::string& materia) {
  int d = 0;
  const char* anterior = "";
  for (const Materia& m : kMaterias) {
    if (std::strcmp(m.departamento, anterior) != 0) ++d;
    anterior = m.departamento;
    if (materia == m.abrev) return d;
  }
  return d + 1;
}

// A subject every class of the course takes together, with its sessions.
struct Comun {
  const char* materia;
  const char* sesiones;
};
// Subjects taught at once to the whole course, each subgroup in one.
struct Bloque {
  std::vector<const char*> materias;
  const char* sesiones;
};
struct Curso {
  const char* nombre;
  const char* nivel;
  const char* curso;
  bool bachillerato;
  std::vector<Comun> comunes;
  std::vector<Bloque> bloques;
};

// The curriculum: 30 hours in ESO, 28 in Bachillerato, for every subgroup.
std::vector<Curso> Cursos() {
  // clang-format off
  return {
      {"1ESO", "ESO", "1", false,
       {{"LCL", "1111"}, {"MAT", "1111"}, {"ING", "1111"}, {"GEH", "111"}, {"BYG", "111"},
        {"EF", "11"}, {"EPV", "2"}, {"MUS", "11"}, {"TEC", "2"}, {"TUT", "1"}},
       {{{"REL", "VAL"}, "1"}, {{"FRA", "REF"}, "11"}}},
      {"2ESO", "ESO", "2", false,
       {{"LCL", "1111"}, {"MAT", "1111"}, {"ING", "111"}, {"GEH", "111"}, {"FYQ", "111"},
        {"EF", "11"}, {"EPV", "2"}, {"MUS", "11"}, {"TEC", "21"}, {"TUT", "1"}},
       {{{"REL", "VAL"}, "1"}, {{"FRA", "REF"}, "11"}}},
      {"3ESO", "ESO", "3", false,
       {{"LCL", "1111"}, {"MAT", "1111"}, {"ING", "1111"}, {"GEH", "111"}, {"BYG", "11"},
        {"FYQ", "111"}, {"EF", "11"}, {"TEC", "2"}, {"ECI", "11"}, {"TUT", "1"}},
       {{{"REL", "VAL"}, "1"}, {{"CUL", "FRA"}, "11"}}},
      {"4ESO", "ESO", "4", false,
       {{"LCL", "1111"}, {"MAT", "1111"}, {"ING", "1111"}, {"GEH", "111"}, {"EF", "11"},
        {"ECI", "11"}, {"TUT", "1"}},
       {{{"REL", "VAL"}, "1"},
        {{"BYG", "ECO", "LAT"}, "111"},
        {{"EPV", "FYQ", "TEC"}, "21"},
        {{"DIG", "FRA", "MUS"}, "111"}}},
      {"1BACH", "BACH", "1", true,
       {{"LCL1", "111"}, {"ING1", "111"}, {"FIL1", "111"}, {"EF", "11"}},
       {{{"REL", "VAL"}, "1"},
        {{"LAT1", "MAT1"}, "1111"},
        {{"ECO1", "FYQ1"}, "1111"},
        {{"BYG1", "DIB1", "HMC"}, "211"},
        {{"ANA", "FRA1", "TIC1"}, "1111"}}},
      {"2BACH", "BACH", "2", true,
       {{"LCL2", "111"}, {"ING2", "111"}, {"HES", "111"}, {"HFI", "111"}},
       {{{"LAT2", "MAT2"}, "1111"},
        {{"EMP", "FIS"}, "1111"},
        {{"BIO", "GEO", "QUI"}, "1111"},
        {{"FRA2", "PSI", "TIC2"}, "1111"}}},
  };
  // clang-format on
}

int Horas(const char* sesiones) {
  int h = 0;
  for (const char* c = sesiones; *c; ++c) h += *c - '0';
  return h;
}

// One teacher's share of a connection: a subject and the subgroups it
// teaches there.
struct Parte {
  int conexion;
  const char* materia;
  int horas;
  std::vector<std::string> grupos;
  int curso = 0;
  bool bloque = false;
  // The other half of a crossed pair: on a full week both halves meet at
  // the same hours, so they need two teachers.
  int gemela = 0;
  int profesor = -1;
};

// Class lessons a teacher gives in one course, at most: a course's blocks
// take every subgroup at once, so its class lessons all fall in the same
// few hours of the week, and a teacher with many of them could not fit.
constexpr int MaxHorasCurso = 8;

struct Profesor {
  int carga = 0;
  std::vector<int> conexiones;
  std::vector<int> porCurso;
  bool Puede(const Parte& x, int tope) const {
    if (carga + x.horas > tope) return false;
    if (!x.bloque && porCurso[static_cast<std::size_t>(x.curso)] + x.horas > MaxHorasCurso)
      return false;
    for (int c : conexiones)
      if (c == x.conexion || c == x.gemela) return false;
    return true;
  }
  void Tomar(Parte& x, int yo) {
    x.profesor = yo;
    carga += x.horas;
    conexiones.push_back(x.conexion);
    if (!x.bloque) porCurso[static_cast<std::size_t>(x.curso)] += x.horas;
  }
};

// Lessons of two hours and more go to teachers dealt department by
// department, each teacher's taken from course after course, up to a load
// of 17 to 21; the one-hour lessons (tutorials, religion or values) then
// go one by one to the least loaded teacher that may take them, which
// brings every load to 18..22.
void RepartirProfesores(std::vector<Parte>& partes, int cursos, Azar& azar,
                        std::vector<Profesor>& profes) {
  std::vector<int> largas, cortas;
  std::vector<int> turno(partes.size(), 0);
  const auto departamentos = static_cast<std::size_t>(Departamento("") + 1);
  std::vector<std::vector<int>> vistas(departamentos,
                                       std::vector<int>(static_cast<std::size_t>(cursos), 0));
  for (int i = 0; i < static_cast<int>(partes.size()); ++i) {
    const Parte& x = partes[static_cast<std::size_t>(i)];
    (x.horas > 1 ? largas : cortas).push_back(i);
    turno[static_cast<std::size_t>(i)] = vistas[static_cast<std::size_t>(Departamento(x.materia))]
                                               [static_cast<std::size_t>(x.curso)]++;
  }
  std::stable_sort(largas.begin(), largas.end(), [&](int a, int b) {
    const Parte& x = partes[static_cast<std::size_t>(a)];
    const Parte& y = partes[static_cast<std::size_t>(b)];
    const int dx = Departamento(x.materia), dy = Departamento(y.materia);
    if (dx != dy) return dx < dy;
    const int tx = turno[static_cast<std::size_t>(a)], ty = turno[static_cast<std::size_t>(b)];
    return tx != ty ? tx < ty : x.curso < y.curso;
  });
  auto nuevo = [&]() -> Profesor& {
    profes.emplace_back();
    profes.back().porCurso.assign(static_cast<std::size_t>(cursos), 0);
    return profes.back();
  };
  std::vector<bool> dada(partes.size(), false);
  std::size_t quedan = largas.size();
  while (quedan > 0) {
    Profesor& p = nuevo();
    const int yo = static_cast<int>(profes.size()) - 1;
    const int objetivo = 17 + azar.Hasta(5);
    std::size_t tomadas = 0;
    for (int i : largas) {
      Parte& x = partes[static_cast<std::size_t>(i)];
      if (dada[static_cast<std::size_t>(i)] || !p.Puede(x, objetivo)) continue;
      dada[static_cast<std::size_t>(i)] = true;
      --quedan;
      ++tomadas;
      p.Tomar(x, yo);
    }
    // A lesson no teacher may take under the target gets one of its own.
    if (tomadas == 0)
      for (int i : largas)
        if (!dada[static_cast<std::size_t>(i)]) {
          dada[static_cast<std::size_t>(i)] = true;
          --quedan;
          p.Tomar(partes[static_cast<std::size_t>(i)], yo);
          break;
        }
  }
  for (int i : cortas) {
    Parte& x = partes[static_cast<std::size_t>(i)];
    int mejor = -1;
    for (int k = 0; k < static_cast<int>(profes.size()); ++k) {
      const Profesor& p = profes[static_cast<std::size_t>(k)];
      if (!p.Puede(x, 22)) continue;
      if (mejor < 0 || p.carga < profes[static_cast<std::size_t>(mejor)].carga) mejor = k;
    }
    if (mejor < 0) {
      nuevo();
      mejor = static_cast<int>(profes.size()) - 1;
    }
    profes[static_cast<std::size_t>(mejor)].Tomar(x, mejor);
  }
}

std::string NombreClase(const Curso& c, int k) {
  return c.nombre + std::string(1, static_cast<char>('A' + k));
}
std::string Subgrupo(const Curso& c, int k, int j) {
  return NombreClase(c, k) + std::to_string(j + 1);
}

// The subject of a block that subgroup j of a class takes, given the order
// of the block's subjects for the class and the category that splits it:
// two subjects split a class by one category, three give one subject a half
// and the other two a quarter each.
int MateriaDeBloque(const std::vector<int>& orden, bool porPrimera, int j) {
  const int mitad = porPrimera ? j / 2 : j % 2;
  const int otra = porPrimera ? j % 2 : j / 2;
  if (orden.size() == 2) return orden[static_cast<std::size_t>(mitad)];
  return mitad == 0 ? orden[0] : orden[static_cast<std::size_t>(1 + otra)];
}

// The subgroups of the course's classes by the subject each takes in each
// block: [block][subject][class] -> subgroups. A class's draw is made again
// while two of its subgroups would take the same subject in every block and
// the same half of every crossing (`cruzada`: the class has one), since they
// would be one group written twice.
std::vector<std::vector<std::vector<std::vector<int>>>> RepartirBloques(
    const std::vector<Bloque>& bloques, int clases, const std::vector<bool>& cruzada, Azar& azar) {
  std::vector<std::vector<std::vector<std::vector<int>>>> r;
  for (const Bloque& b : bloques)
    r.emplace_back(b.materias.size(),
                   std::vector<std::vector<int>>(static_cast<std::size_t>(clases)));
  for (int k = 0; k < clases; ++k) {
    std::vector<std::vector<int>> de(4);  // per subgroup, its subject in each block
    for (int intento = 0; intento < 64; ++intento) {
      // First the half of the crossings: the "yes" halves are subgroups 1 and 2.
      for (int j = 0; j < 4; ++j)
        de[static_cast<std::size_t>(j)].assign(1,
                                               cruzada[static_cast<std::size_t>(k)] ? j / 2 : -1);
      for (const Bloque& b : bloques) {
        std::vector<int> orden(b.materias.size());
        for (std::size_t i = 0; i < orden.size(); ++i) orden[i] = static_cast<int>(i);
        azar.Barajar(orden);
        const bool porPrimera = azar.Hasta(2) == 1;
        for (int j = 0; j < 4; ++j)
          de[static_cast<std::size_t>(j)].push_back(MateriaDeBloque(orden, porPrimera, j));
      }
      std::vector<std::vector<int>> orden = de;
      std::sort(orden.begin(), orden.end());
      if (std::adjacent_find(orden.begin(), orden.end()) == orden.end()) break;
    }
    for (std::size_t b = 0; b < bloques.size(); ++b)
      for (int j = 0; j < 4; ++j)
        r[b][static_cast<std::size_t>(de[static_cast<std::size_t>(j)][b + 1])]
         [static_cast<std::size_t>(k)]
             .push_back(j);
  }
  return r;
}

bool LeerNombre(const std::string& nombre, TFormaCruzada* forma) {
  const std::string prefijo = "cruzado";
  if (nombre.rfind(prefijo, 0) != 0) return false;
  // Two or three numbers of up to six digits, joined by '-'.
  std::vector<int> valores;
  std::size_t i = prefijo.size();
  for (;;) {
    std::size_t fin = i;
    while (fin < nombre.size() && nombre[fin] >= '0' && nombre[fin] <= '9') ++fin;
    if (fin == i || fin - i > 6) return false;
    valores.push_back(std::atoi(nombre.substr(i, fin - i).c_str()));
    if (fin == nombre.size()) break;
    if (nombre[fin] != '-' || valores.size() == 3) return false;
    i = fin + 1;
  }
  if (valores.size() < 2) return false;
  if (valores.size() == 2) valores.push_back(1);
  TFormaCruzada f;
  f.cruce = valores[0];
  f.clases = valores[1];
  f.semilla = static_cast<uint32_t>(valores[2]);
  if (f.cruce < 0 || f.cruce > 100 || f.clases < MinClasesCruzada || f.clases > MaxClasesCruzada)
    return false;
  if (forma) *forma = f;
  return true;
}

bool Construir(const TFormaCruzada& forma) {
  if (forma.cruce < 0 || forma.cruce > 100 || forma.clases < MinClasesCruzada ||
      forma.clases > MaxClasesCruzada)
    return false;
  Azar azar(forma.semilla);
  SemanaEjemplo();
  for (const Materia& m : kMaterias) escuela::Asig(m.abrev, m.pond);

  const std::vector<Curso> cursos = Cursos();
  // The sessions of each connection, numbered from 1.
  std::vector<const char*> conexiones;
  std::vector<Parte> partes;
  auto conexion = [&](const char* sesiones) {
    conexiones.push_back(sesiones);
    return static_cast<int>(conexiones.size());
  };
  for (const Curso& c : cursos) {
    const int curso = static_cast<int>(&c - cursos.data());
    const int clases = c.bachillerato ? forma.clases / 2 : forma.clases;
    for (int k = 0; k < clases; ++k)
      for (int j = 0; j < 4; ++j) {
        const int32_t g = escuela::Grupo(Subgrupo(c, k, j), c.nivel, c.curso);
        std::memset(Grupos[g].Marcas, '.', PosicionesSemana);
        plat::CopiarCampo(Grupos[g].G.Grupo, std::string(1, static_cast<char>('A' + k)));
        Grupos[g].MaxAlum = 5 + azar.Hasta(4);
      }
    // The crossings: classes go in pairs (A with B, C with D ...); a
    // subject of a pair is crossed, in random order, while the crossed
    // hours stay near the share.
    int total = 0;
    for (const Comun& m : c.comunes) total += clases * Horas(m.sesiones);
    const int objetivo = (total * forma.cruce + 50) / 100;
    struct Par {
      std::size_t materia;
      int a, b;
    };
    std::vector<Par> candidatos;
    for (std::size_t m = 0; m < c.comunes.size(); ++m)
      for (int k = 0; k + 1 < clases; k += 2) candidatos.push_back({m, k, k + 1});
    azar.Barajar(candidatos);
    // [subject][class] -> the partner class, or -1.
    std::vector<std::vector<int>> pareja(c.comunes.size(),
                                         std::vector<int>(static_cast<std::size_t>(clases), -1));
    int cruzadas = 0;
    for (const Par& p : candidatos) {
      const int h = Horas(c.comunes[p.materia].sesiones);
      if (cruzadas + 2 * h > objetivo + h) continue;
      cruzadas += 2 * h;
      pareja[p.materia][static_cast<std::size_t>(p.a)] = p.b;
      pareja[p.materia][static_cast<std::size_t>(p.b)] = p.a;
    }
    for (int k = 0; k < clases; ++k)
      for (std::size_t m = 0; m < c.comunes.size(); ++m) {
        const Comun& x = c.comunes[m];
        const int otra = pareja[m][static_cast<std::size_t>(k)];
        if (otra < 0) {
          partes.push_back(
              {conexion(x.sesiones),
               x.materia,
               Horas(x.sesiones),
               {Subgrupo(c, k, 0), Subgrupo(c, k, 1), Subgrupo(c, k, 2), Subgrupo(c, k, 3)},
               curso});
        } else if (otra > k) {
          // The "yes" halves of both classes, then the "no" halves.
          const int si = conexion(x.sesiones), no = conexion(x.sesiones);
          for (int mitad = 0; mitad < 2; ++mitad)
            partes.push_back({mitad ? no : si,
                              x.materia,
                              Horas(x.sesiones),
                              {Subgrupo(c, k, 2 * mitad), Subgrupo(c, k, 2 * mitad + 1),
                               Subgrupo(c, otra, 2 * mitad), Subgrupo(c, otra, 2 * mitad + 1)},
                              curso,
                              false,
                              mitad ? si : no});
        }
      }
    // The blocks: a subject's sections take the subgroups of consecutive
    // classes, at most five.
    std::vector<bool> cruzada(static_cast<std::size_t>(clases), false);
    for (const auto& m : pareja)
      for (int k = 0; k < clases; ++k)
        if (m[static_cast<std::size_t>(k)] >= 0) cruzada[static_cast<std::size_t>(k)] = true;
    const auto repartos = RepartirBloques(c.bloques, clases, cruzada, azar);
    for (const Bloque& b : c.bloques) {
      const int n = conexion(b.sesiones);
      const auto& reparto = repartos[static_cast<std::size_t>(&b - c.bloques.data())];
      for (std::size_t m = 0; m < b.materias.size(); ++m) {
        Parte p{n, b.materias[m], Horas(b.sesiones), {}, curso, true};
        for (int k = 0; k < clases; ++k) {
          const std::vector<int>& suyos = reparto[m][static_cast<std::size_t>(k)];
          if (p.grupos.size() + suyos.size() > 5) {
            partes.push_back(p);
            p.grupos.clear();
          }
          for (int j : suyos) p.grupos.push_back(Subgrupo(c, k, j));
        }
        if (!p.grupos.empty()) partes.push_back(p);
      }
    }
  }
  if (conexiones.size() > 999) return false;

  std::vector<Profesor> profes;
  RepartirProfesores(partes, static_cast<int>(cursos.size()), azar, profes);
  std::vector<std::string> abrev;
  for (std::size_t k = 0; k < profes.size(); ++k) {
    char b[12];
    std::snprintf(b, sizeof b, "P%03d", static_cast<int>(k + 1));
    const int32_t p = escuela::Prof(b, 6);
    Profes[p].MinHDia = 0;
    std::memset(Profes[p].Marcas, '.', PosicionesSemana);
    abrev.push_back(b);
  }
  for (const Parte& p : partes) {
    const char* sesiones = conexiones[static_cast<std::size_t>(p.conexion - 1)];
    for (const std::string& g : p.grupos)
      escuela::Linea(p.materia, g, abrev[static_cast<std::size_t>(p.profesor)], {},
                     std::to_string(p.horas), sesiones, static_cast<int16_t>(p.conexion), sesiones);
  }
  return true;
}

}  // namespace
}  // namespace cruzada

bool EscuelaCruzada(const TFormaCruzada& forma) { return cruzada::Construir(forma); }

bool LeerNombreCruzada(const std::string& nombre, TFormaCruzada* forma) {
  return cruzada::LeerNombre(nombre, forma);
}
