/*
 * Builds a secondary school from a seed into the global model arrays, with many teachers, subjects
 * and rooms whose names look alike. Constant tables of subjects and courses are first turned into
 * shares, each one subject taught to some groups in one room, and the shares are then dealt to
 * teachers. Only after that do the teachers get codes and names, and the shares become lines of
 * the model, so each stage needs the indices left by the one before. All the stages draw from one
 * random sequence, so adding, dropping or moving a draw changes what a seed gives from there on.
 */
#include "bench/EscuelaParecidos.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/Azar.h"
#include "bench/EscuelasEjemplo.h"
#include "model/EscuelaEscrita.h"
#include "model/K.h"

// A namespace of its own: the bench's sources may be compiled as one unit.
namespace parecidos {
namespace {

struct Materia {
  const char* abrev;
  uint8_t pond;
  const char* nombre;  // UTF-8
  const char* abrev8;
  // The key by which shares are dealt to teachers, and the start of their codes: BYG, BIO and ANA
  // all go to teachers coded BYG01, BYG02 and so on. It is empty for TUT alone, which is not dealt
  // by department.
  const char* departamento;
};

// clang-format off
const Materia kMaterias[] = {
    {"LCL", 4, "Lengua Castellana y Literatura", "Lengua", "LCL"},
    {"LCLI", 3, "Lengua Castellana y Literatura I", "Lengua I", "LCL"},
    {"LCLII", 3, "Lengua Castellana y Literatura II", "Lengua II", "LCL"},
    {"REF", 2, "Refuerzo de Lengua Castellana y Literatura", "Refuerzo", "LCL"},
    {"MAT", 4, "Matemáticas", "Matemát.", "MAT"},
    {"MATA", 4, "Matemáticas A", "Matem. A", "MAT"},
    {"MATB", 4, "Matemáticas B", "Matem. B", "MAT"},
    {"MATI", 4, "Matemáticas I", "Matem. I", "MAT"},
    {"MATII", 4, "Matemáticas II", "Matem. II", "MAT"},
    {"MACSI", 4, "Matemáticas Aplicadas a las Ciencias Sociales I", "MACS I", "MAT"},
    {"MACSII", 4, "Matemáticas Aplicadas a las Ciencias Sociales II", "MACS II", "MAT"},
    {"ING", 3, "Lengua Extranjera: Inglés", "Inglés", "ING"},
    {"INGI", 3, "Primera Lengua Extranjera I: Inglés", "Inglés I", "ING"},
    {"INGII", 3, "Primera Lengua Extranjera II: Inglés", "Inglés II", "ING"},
    {"GEH", 3, "Geografía e Historia", "Geo. Hist.", "GEH"},
    {"HMC", 3, "Historia del Mundo Contemporáneo", "H. Mundo", "GEH"},
    {"HES", 3, "Historia de España", "H. España", "GEH"},
    {"GEO", 3, "Geografía", "Geografía", "GEH"},
    {"BYG", 3, "Biología y Geología", "Biología", "BYG"},
    {"BYGA", 3, "Biología, Geología y Ciencias Ambientales", "Biol. CC.A", "BYG"},
    {"BIO", 3, "Biología", "Biología", "BYG"},
    {"FYQ", 3, "Física y Química", "Fís. Quím.", "FYQ"},
    {"FIS", 3, "Física", "Física", "FYQ"},
    {"QUI", 3, "Química", "Química", "FYQ"},
    {"EF", 1, "Educación Física", "Ed. Física", "EF"},
    {"MUS", 1, "Música", "Música", "MUS"},
    {"EPV", 1, "Educación Plástica, Visual y Audiovisual", "Plástica", "DIB"},
    {"DTI", 3, "Dibujo Técnico I", "Dibujo I", "DIB"},
    {"DTII", 3, "Dibujo Técnico II", "Dibujo II", "DIB"},
    {"TEC", 2, "Tecnología y Digitalización", "Tecnología", "TEC"},
    {"INF", 2, "Informática", "Informát.", "TEC"},
    {"DIG", 2, "Digitalización", "Digital.", "TEC"},
    {"TICI", 2, "Tecnologías de la Información y la Comunicación I", "TIC I", "TEC"},
    {"TICII", 2, "Tecnologías de la Información y la Comunicación II", "TIC II", "TEC"},
    {"FRA", 2, "Segunda Lengua Extranjera: Francés", "Francés", "FRA"},
    {"FRAI", 2, "Segunda Lengua Extranjera I: Francés", "Francés I", "FRA"},
    {"FRAII", 2, "Segunda Lengua Extranjera II: Francés", "Francés II", "FRA"},
    {"CUL", 2, "Cultura Clásica", "Cult. Clás", "LAT"},
    {"LAT", 3, "Latín", "Latín", "LAT"},
    {"LATI", 3, "Latín I", "Latín I", "LAT"},
    {"LATII", 3, "Latín II", "Latín II", "LAT"},
    {"GRI", 3, "Griego I", "Griego I", "LAT"},
    {"ECO", 3, "Economía y Emprendimiento", "Economía", "ECO"},
    {"ECOB", 3, "Economía", "Economía", "ECO"},
    {"EMP", 3, "Empresa y Diseño de Modelos de Negocio", "Empresa", "ECO"},
    {"FOPP", 1, "Formación y Orientación Personal y Profesional", "Orientac.", "ECO"},
    {"FIL", 3, "Filosofía", "Filosofía", "FIL"},
    {"HFI", 3, "Historia de la Filosofía", "H. Filos.", "FIL"},
    {"PSI", 2, "Psicología", "Psicología", "FIL"},
    {"ECI", 1, "Educación en Valores Cívicos y Éticos", "Val. Cív.", "FIL"},
    {"VAL", 1, "Atención Educativa", "At. Educ.", "FIL"},
    {"REL", 1, "Religión", "Religión", "REL"},
    {"ANA", 2, "Anatomía Aplicada", "Anatomía", "BYG"},
    {"TUT", 1, "Tutoría", "Tutoría", ""},
};
// clang-format on

const Materia& DeMateria(const std::string& abrev) {
  // A linear search by exact abbreviation, so LCL does not match LCLI.
  for (const Materia& m : kMaterias)
    if (abrev == m.abrev) return m;
  // An abbreviation missing from the table falls back to the last row, so TUT with its empty
  // department has to stay last.
  return kMaterias[std::size(kMaterias) - 1];
}

// The rooms a subject takes for its own lessons ("" the group's own), and
// the numbered rooms it may give a section of a block, each holding two
// groups at once.
struct Sala {
  const char* materia;
  const char* base;  // the rooms' code without their number
};
// Subjects with the same base compete for the same two rooms: EPV, DTI and DTII all use DIBUJO.
// Each base here must also be in the list of rooms that Construir creates, or lines would name
// rooms it has not added.
const Sala kSalas[] = {{"EF", "GIM"},      {"MUS", "MUSICA"}, {"EPV", "DIBUJO"}, {"DTI", "DIBUJO"},
                       {"DTII", "DIBUJO"}, {"TEC", "TALLER"}, {"FYQ", "LABFQ"},  {"FIS", "LABFQ"},
                       {"BYG", "LABBG"},   {"BYGA", "LABBG"}, {"BIO", "LABBG"},  {"INF", "INFOR"},
                       {"DIG", "INFOR"},   {"TICI", "INFOR"}, {"TICII", "INFOR"}};
const char* SalaDe(const std::string& materia) {
  for (const Sala& s : kSalas)
    if (materia == s.materia) return s.base;
  // Null means that the subject has no rooms of its own. The sections of a block test for it, but
  // a Comun with `sala` true does not, so its subject must have a row in kSalas.
  return nullptr;
}

// A subject the course's groups take each on its own, in its sessions;
// `sala` true when it goes to the subject's rooms.
struct Comun {
  const char* materia;
  // One digit for each lesson, giving its length in hours: "21" is a lesson of two hours and
  // another of one.
  const char* sesiones;
  bool sala = false;
};
// Subjects the course's groups take at once, each group's pupils split
// among them; each subject in sections of two groups with their teacher.
struct Bloque {
  std::vector<const char*> materias;
  // Shared by all the block's subjects, since they are taught at the same time.
  const char* sesiones;
  bool todoElCurso = false;  // one section of the whole course (religion or values)
};
struct Curso {
  const char* codigo;  // of its groups: "1ESO" + letter
  const char* nivel;
  const char* curso;
  const char* nombre;  // of its groups: "1º ESO" + letter
  bool bachillerato;
  // An index into the four pools of Construir, so it must stay between 0 and 3. 1ESO and 2ESO
  // share pool 0, 3ESO and 4ESO pool 1.
  int desdobles;  // the pool of split rooms it shares
  std::vector<Comun> comunes;
  // A block counts once in a group's week, however many subjects it has, as each pupil takes one
  // of them. In 1ESO the common subjects add up to 25 hours and the blocks to 1 + 2, which makes
  // the 28.
  std::vector<Bloque> bloques;
};

// 28 hours a group in a week of 30.
std::vector<Curso> Cursos() {
  // clang-format off
  return {
      {"1ESO", "1", "ESO", "1º ESO", false, 0,
       {{"LCL", "1111"}, {"MAT", "1111"}, {"ING", "1111"}, {"GEH", "111"}, {"BYG", "111"},
        {"EF", "11", true}, {"MUS", "2", true}, {"EPV", "2", true}, {"TUT", "1"}},
       {{{"REL", "VAL"}, "1", true}, {{"FRA", "REF"}, "11"}}},
      {"2ESO", "2", "ESO", "2º ESO", false, 0,
       {{"LCL", "1111"}, {"MAT", "1111"}, {"ING", "111"}, {"GEH", "111"}, {"FYQ", "21", true},
        {"EF", "11", true}, {"MUS", "2", true}, {"TEC", "2", true}, {"ECI", "1"}, {"TUT", "1"}},
       {{{"REL", "VAL"}, "1", true}, {{"FRA", "REF"}, "11"}}},
      {"3ESO", "3", "ESO", "3º ESO", false, 1,
       {{"LCL", "1111"}, {"MAT", "1111"}, {"ING", "111"}, {"GEH", "111"}, {"BYG", "2", true},
        {"FYQ", "21", true}, {"EF", "11", true}, {"TEC", "2", true}, {"ECI", "1"}, {"TUT", "1"}},
       {{{"REL", "VAL"}, "1", true}, {{"FRA", "CUL", "INF"}, "11"}}},
      {"4ESO", "4", "ESO", "4º ESO", false, 1,
       {{"LCL", "1111"}, {"ING", "1111"}, {"GEH", "111"}, {"EF", "11", true}, {"FOPP", "1"},
        {"TUT", "1"}},
       {{{"REL", "VAL"}, "1", true},
        {{"MATA", "MATB"}, "1111"},
        {{"BYG", "ECO", "LAT"}, "21"},
        {{"FYQ", "TEC", "EPV"}, "21"},
        {{"DIG", "FRA", "MUS"}, "11"}}},
      {"1BACH", "1", "BAC", "1º Bachillerato", true, 2,
       {{"LCLI", "111"}, {"INGI", "111"}, {"FIL", "111"}, {"EF", "11", true}, {"TUT", "1"}},
       {{{"REL", "VAL"}, "1", true},
        {{"MATI", "MACSI", "LATI"}, "1111"},
        {{"FYQ", "ECOB", "GRI"}, "22"},
        {{"BYGA", "DTI", "HMC"}, "211"},
        {{"TICI", "FRAI", "ANA"}, "111"}}},
      {"2BACH", "2", "BAC", "2º Bachillerato", true, 3,
       {{"LCLII", "111"}, {"INGII", "111"}, {"HES", "111"}, {"HFI", "111"}, {"TUT", "1"}},
       {{{"MATII", "MACSII", "LATII"}, "1111"},
        {{"FIS", "QUI", "EMP"}, "22"},
        {{"BIO", "DTII", "GEO"}, "211"},
        {{"TICII", "FRAII", "PSI"}, "111"}}},
  };
  // clang-format on
}

// Adds up the digits, so "211" gives 4. The string must hold digits only, and a single lesson
// cannot pass 9 hours.
int Horas(const std::string& sesiones) {
  int h = 0;
  for (char c : sesiones) h += c - '0';
  return h;
}

// A teacher's share: a subject to some groups, in one connection or none.
struct Parte {
  // 0 for a subject a group takes on its own; otherwise the number of the block, the same in all
  // its shares.
  int conexion = 0;
  std::string materia, sesiones, aula;
  // Indices into the `grupos` of Construir, in rising order and never empty; the tutor search
  // relies on front().
  std::vector<int> grupos;
  // An index into `profes`, and into `codigos` once that is filled; -1 until the share is dealt.
  int profesor = -1;
  // The qualification is needed because this member hides the free function of the same name.
  int Horas() const { return parecidos::Horas(sesiones); }
};

struct Profesor {
  std::string departamento;
  // In whole hours, unlike the half hours in which the hard school counts its loads.
  int carga = 0;
  // The blocks the teacher already has a section of. The sections of a block are simultaneous, so
  // a second one could not be taught.
  std::set<int> conexiones;
};

// Invented names, surnames first: some teachers share both surnames and the
// start of their first names (siblings, "María José" and "María Jesús"),
// some have names of 60 characters and more.
class Nombres {
 public:
  explicit Nombres(TAzarEscuela& azar) : azar_(azar) {}
  // Draws until it gets a full name not given before. Counting from 0, teachers 5, 17, 29 and so
  // on get the long names; of the others, a draw of 0 out of five repeats the previous surnames,
  // and the rest get two new ones.
  std::string Siguiente() {
    // Counted outside the loop, so a repeated name is drawn again for the same position and a long
    // name is replaced by another long one.
    const int i = cuenta_++;
    for (;;) {
      std::string r;
      const int k = azar_.Hasta(5);
      if (i % 12 == 5) {
        apellidos_ = Uno(kApellidosLargos) + " " + Uno(kApellidos);
        r = apellidos_ + ", " + Uno(kNombresLargos);
      } else if (!anterior_.empty() && k == 0) {
        // The previous teacher's surnames; a first name that starts as his.
        r = apellidos_ + ", " + Parecido(nombre_);
      } else {
        std::string a = Uno(kApellidos), b = Uno(kApellidos);
        while (b == a) b = Uno(kApellidos);
        apellidos_ = a + " " + b;
        r = apellidos_ + ", " + Uno(kNombres);
      }
      // Names may look alike but must not be equal. A repeat goes back to the start of the loop
      // and draws the kind of name again too.
      if (!usados_.insert(r).second) continue;
      anterior_ = r;
      // Keeps the first name for Parecido. None of the surnames contains a comma, so the first ",
      // " is the separator, and 2 skips it.
      nombre_ = r.substr(r.find(", ") + 2);
      return r;
    }
  }

 private:
  // Taking the array by reference lets N follow the list's length, so names can be added without
  // touching the draw.
  template <std::size_t N>
  std::string Uno(const char* const (&lista)[N]) {
    return lista[azar_.Hasta(static_cast<int>(N))];
  }
  // A first name that shares its start with `nombre`.
  std::string Parecido(const std::string& nombre) {
    std::vector<std::string> mismos;
    for (const char* n : kNombres) {
      const std::string x = n;
      // Compares at most four bytes, or the whole of a shorter name: "Ana" matches "Ana Belén" on
      // three. In UTF-8 the fourth byte of "María" is the first half of the í, so it matches
      // "María José" but not "Marta".
      const std::size_t corte = std::min<std::size_t>(4, std::min(x.size(), nombre.size()));
      // The same first name is left out, since with the same surnames it would only be rejected as
      // a repeat.
      if (x != nombre && x.compare(0, corte, nombre, 0, corte) == 0) mismos.push_back(x);
    }
    // Names such as "David" share their start with no other in the list; then the two teachers
    // have just the surnames in common.
    if (mismos.empty()) return Uno(kNombres);
    return mismos[static_cast<std::size_t>(azar_.Hasta(static_cast<int>(mismos.size())))];
  }
  static constexpr const char* kNombres[] = {
      "María",      "María José",  "María Jesús", "María Teresa", "María Dolores", "José",
      "José Luis",  "José Antonio", "José Manuel", "Juan",         "Juan Carlos",   "Juan Antonio",
      "Carmen",     "Carmen María", "Antonio",    "Ana",          "Ana Belén",     "Ana Isabel",
      "Manuel",     "Isabel",      "Francisco",   "Francisco Javier", "Laura",      "Javier",
      "Lucía",      "David",       "Marta",       "Mercedes",     "Merche",        "Elena",
      "Pablo",      "Cristina",    "Miguel",      "Miguel Ángel", "Pilar",         "Raquel",
      "Sergio",     "Beatriz",     "Fernando",    "Rocío",        "Luis",          "Teresa",
      "Andrés",     "Silvia",      "Jorge",       "Nuria",        "Ramón",         "Alberto"};
  static constexpr const char* kApellidos[] = {
      "García",  "Fernández", "González", "Rodríguez", "López",    "Martínez", "Sánchez", "Pérez",
      "Gómez",   "Martín",    "Jiménez",  "Ruiz",      "Hernández", "Díaz",    "Moreno",  "Álvarez",
      "Muñoz",   "Romero",    "Alonso",   "Gutiérrez", "Navarro",  "Torres",   "Domínguez", "Vázquez",
      "Ramos",   "Gil",       "Serrano",  "Blanco",    "Molina",   "Morales",  "Ortega",  "Delgado",
      "Castro",  "Ortiz",     "Rubio",    "Marín",     "Núñez",    "Iglesias", "Medina",  "Garrido"};
  static constexpr const char* kApellidosLargos[] = {
      "Fernández-Castañeda de la Torre", "Martínez de Pisón Ruiz de Azúa",
      "García-Valdecasas Ruiz-Tagle",    "López de Heredia y Sáenz de Santamaría",
      "Álvarez de Toledo Menéndez-Pidal", "Gutiérrez de la Concha Núñez-Ibáñez"};
  static constexpr const char* kNombresLargos[] = {
      "María de los Ángeles", "José María de la Concepción", "María del Perpetuo Socorro",
      "Juan Nepomuceno",      "María Inmaculada Concepción", "Francisco de Borja"};

  // Borrowed from the caller, so the generator must outlive this object, and each name drawn
  // advances the caller's sequence.
  TAzarEscuela& azar_;
  int cuenta_ = 0;
  // An empty `anterior_` marks that no name has been given yet, which keeps the first teacher from
  // repeating surnames that do not exist.
  std::string anterior_, apellidos_, nombre_;
  std::set<std::string> usados_;
};

// Adds an entity and sets every position of its week to '.', so that callers write only the
// exceptions, such as the 'x' of a prohibited hour. Returns its index in `arr`.
int32_t Libre(TEntidad* arr, int32_t& num, const std::string& abrev) {
  const int32_t i = escuela::Entidad(arr, num, abrev);
  std::memset(arr[i].Marcas, '.', PosicionesSemana);
  return i;
}

// Adds a room. `capacidad` is the digit as a character, '2' and not 2, and is written over every
// position of the week; with 0 the marks stay '.', as in the groups' own rooms.
int32_t Aula(const std::string& abrev, const std::string& nombre, char capacidad = 0) {
  const int32_t i = Libre(Aulas, NumAulas, abrev);
  TextoUtf8(Aulas[i].Nombre, nombre);
  if (capacidad) std::memset(Aulas[i].Marcas, capacidad, PosicionesSemana);
  return i;
}

}  // namespace

// Accepts "parecidos", which means seed 1, and "parecidos-N" with N from 1 to 999999. On false
// `semilla` is left as it was, and it may be null when only the name is to be checked.
bool LeerNombre(const std::string& nombre, uint32_t* semilla) {
  const std::string prefijo = "parecidos";
  if (nombre.rfind(prefijo, 0) != 0) return false;
  long s = 1;
  if (nombre.size() > prefijo.size()) {
    const std::string n = nombre.substr(prefijo.size());
    // The size includes the dash, so there are one to six digits and atol cannot overflow. Signs
    // and spaces are refused, leading zeros are not: "-007" is seed 7.
    if (n.size() < 2 || n.size() > 7 || n[0] != '-' || n.find_first_not_of("0123456789", 1) != std::string::npos)
      return false;
    s = std::atol(n.c_str() + 1);
    // Catches "-0" and "-000", which pass the test for digits.
    if (s < 1) return false;
  }
  if (semilla) *semilla = static_cast<uint32_t>(s);
  return true;
}

void Construir(uint32_t semilla) {
  TAzarEscuela azar(semilla);
  SemanaEjemplo();
  PeriodosEjemplo();
  for (const Materia& m : kMaterias) {
    const int32_t i = escuela::Asig(m.abrev, m.pond);
    TextoUtf8(NomAsig[i].Nombre, m.nombre);
    TextoUtf8(NomAsig[i].Abrev8, m.abrev8);
  }
  // Four or five groups a course of ESO, two or three of Bachillerato.
  const std::vector<Curso> cursos = Cursos();
  const int eso = 4 + azar.Hasta(2), bach = 2 + azar.Hasta(2);
  std::vector<std::string> grupos;
  // For each course, the indices of its groups in `grupos`, which run on from course to course:
  // with five groups in 1ESO, those of 2ESO are 5 to 9.
  std::vector<std::vector<int>> deCurso(cursos.size());
  for (std::size_t c = 0; c < cursos.size(); ++c) {
    const Curso& k = cursos[c];
    for (int g = 0; g < (k.bachillerato ? bach : eso); ++g) {
      const std::string letra(1, static_cast<char>('A' + g));
      const int32_t i = Libre(Grupos, NumGrupos, k.codigo + letra);
      Grupos[i].MaxAlum = 25;
      plat::CopiarCampo(Grupos[i].G.Nivel, k.nivel);
      plat::CopiarCampo(Grupos[i].G.Curso, k.curso);
      plat::CopiarCampo(Grupos[i].G.Grupo, letra);
      TextoUtf8(Grupos[i].Descrip, std::string(k.nombre) + " " + letra);
      // Must come before the group is added, while the size is still the index it will have.
      deCurso[c].push_back(static_cast<int>(grupos.size()));
      grupos.push_back(k.codigo + letra);
      Aula("A" + grupos.back(), "Aula " + std::string(k.nombre) + " " + letra);
    }
  }
  // Two of each room a subject needs, each holding two groups at once; the
  // rooms of religion and values hold a whole course.
  const struct {
    const char* base;
    const char* nombre;
  } salas[] = {{"GIM", "Gimnasio"},
               {"MUSICA", "Aula de Música"},
               {"DIBUJO", "Aula de Dibujo"},
               {"TALLER", "Taller de Tecnología"},
               {"LABFQ", "Laboratorio de Física y Química del Edificio Principal"},
               {"LABBG", "Laboratorio de Biología y Geología"},
               {"INFOR", "Aula de Informática"}};
  // The inner parentheses make a std::string first; without them two plain character pointers
  // would be added, which does not compile.
  for (const auto& s : salas)
    for (int n = 1; n <= 2; ++n) Aula(s.base + std::to_string(n), s.nombre + (" " + std::to_string(n)), '2');
  // A course has five groups at most, so '6' is enough for a whole one.
  Aula("AREL", "Aula de Religión", '6');
  Aula("BIBLIO", "Biblioteca", '6');

  // The shares: a subject of a group on its own; a section of a block.
  std::vector<Parte> partes;
  // Raised before use, so blocks are numbered from 1 across the school and 0 is left to mean no
  // connection.
  int conexiones = 0;
  // Split rooms, numbered across the school; courses that share a pool
  // never hold their blocks at once.
  std::vector<std::vector<std::string>> pool(4);
  // Gives room `k` of pool `p`, creating rooms until the pool has it. With four groups a course,
  // FRA and REF of 1ESO take two rooms each and open DESD01 to DESD04; 2ESO gets the same four,
  // and FRA and CUL of 3ESO open DESD05 to DESD08 in pool 1.
  auto desdoble = [&](int p, int k) {
    while (static_cast<int>(pool[static_cast<std::size_t>(p)].size()) <= k) {
      int total = 0;
      for (const auto& x : pool) total += static_cast<int>(x.size());
      char b[16];
      std::snprintf(b, sizeof b, "DESD%02d", total + 1);
      Aula(b, "Aula de Desdoble " + std::to_string(total + 1), '2');
      pool[static_cast<std::size_t>(p)].push_back(b);
    }
    // Returned as a copy, so later growth of the pool does not affect the caller.
    return pool[static_cast<std::size_t>(p)][static_cast<std::size_t>(k)];
  };
  for (std::size_t c = 0; c < cursos.size(); ++c) {
    const Curso& k = cursos[c];
    for (int g : deCurso[c])
      for (const Comun& m : k.comunes) {
        Parte p;
        p.materia = m.materia;
        p.sesiones = m.sesiones;
        // A subject's own rooms are given as the base and "*", as in "GIM*", with no number
        // chosen, whereas a section of a block is tied to one numbered room.
        p.aula = m.sala ? std::string(SalaDe(m.materia)) + "*" : "A" + grupos[static_cast<std::size_t>(g)];
        p.grupos = {g};
        partes.push_back(p);
      }
    for (const Bloque& b : k.bloques) {
      const int n = ++conexiones;
      // Starts from 0 in each block: every block takes all the groups of its course, so two blocks
      // of one course cannot coincide and may use the same rooms.
      int siguiente = 0;  // split rooms taken in this block
      std::set<std::string> tomadas;
      for (const char* m : b.materias) {
        const std::vector<int>& todos = deCurso[c];
        // Rounded up, so that an odd group gets a section of its own: five groups make three
        // sections, of groups 0 and 1, 2 and 3, and 4.
        const int secciones = b.todoElCurso ? 1 : static_cast<int>((todos.size() + 1) / 2);
        for (int s = 0; s < secciones; ++s) {
          Parte p;
          p.conexion = n;
          p.materia = m;
          p.sesiones = b.sesiones;
          for (std::size_t i = 0; i < todos.size(); ++i)
            if (b.todoElCurso || static_cast<int>(i) / 2 == s) p.grupos.push_back(todos[i]);
          if (b.todoElCurso) {
            p.aula = std::string(m) == "REL" ? "AREL" : "BIBLIO";
          } else {
            // The subject's own room while one of the two is free in the
            // block, else a split room of the course's pool.
            const char* base = SalaDe(m);
            // With five groups the first two sections of BYG take LABBG1 and LABBG2, and the third
            // finds both in `tomadas` and goes to a split room. A subject without a base skips the
            // loop.
            for (int r = 1; base && r <= 2 && p.aula.empty(); ++r) {
              const std::string a = base + std::to_string(r);
              if (tomadas.insert(a).second) p.aula = a;
            }
            if (p.aula.empty()) p.aula = desdoble(k.desdobles, siguiente++);
          }
          partes.push_back(p);
        }
      }
    }
  }

  // Teachers: the shares of each department dealt in turn to teachers each
  // filled up to a load near the school's mean, never twice in one block;
  // tutorials then go to a teacher of the group.
  int horas = 0;
  // Hours of teaching, not of groups: a section of two groups counts once.
  for (const Parte& p : partes) horas += p.Horas();
  // With four groups in each ESO course and two in each of Bachillerato, `horas` is 602; 602 / 15
  // = 40 is raised to 52, and if the draw adds 0 the mean load is 602 / 52 = 11.
  const int objetivo = std::clamp(horas / 15, 52, 84) + azar.Hasta(5);
  const int media = std::max(6, horas / objetivo);
  std::vector<Profesor> profes;
  std::map<std::string, std::vector<int>> porDepartamento;
  for (int i = 0; i < static_cast<int>(partes.size()); ++i) {
    const Parte& p = partes[static_cast<std::size_t>(i)];
    if (p.materia != "TUT") porDepartamento[DeMateria(p.materia).departamento].push_back(i);
  }
  // The map goes through the departments in alphabetical order, so the order of the teachers, and
  // with it the names they draw, is fixed by the seed.
  for (auto& [departamento, lista] : porDepartamento) {
    std::vector<bool> dada(lista.size(), false);
    std::size_t quedan = lista.size();
    while (quedan > 0) {
      profes.push_back({departamento, 0, {}});
      // The reference holds during the sweep because nothing is added to `profes` until the next
      // teacher.
      Profesor& t = profes.back();
      // Up to two hours either side of the mean: with a mean of 11, from 9 to 13.
      const int tope = media - 2 + azar.Hasta(5);
      bool alguna = false;
      for (std::size_t j = 0; j < lista.size(); ++j) {
        Parte& p = partes[static_cast<std::size_t>(lista[j])];
        // A teacher's first share is taken whatever its length. Each round thus deals at least one
        // share, and the loop is sure to end.
        const bool cabe = t.carga + p.Horas() <= tope || !alguna;
        // A share that does not fit is passed over, not the end of the sweep, so a shorter one
        // further on can still fill the teacher up.
        if (dada[j] || !cabe || (p.conexion && t.conexiones.count(p.conexion))) continue;
        dada[j] = true;
        --quedan;
        alguna = true;
        t.carga += p.Horas();
        if (p.conexion) t.conexiones.insert(p.conexion);
        p.profesor = static_cast<int>(profes.size()) - 1;
      }
    }
  }
  // Keeps a teacher from being tutor of two groups.
  std::set<int> tutores;
  for (Parte& p : partes) {
    if (p.materia != "TUT") continue;
    const int g = p.grupos.front();
    // The group's shares were added in the order of its course's table, so its language teacher is
    // tried first and the next subjects' follow. Shares in a block are left out, because their
    // teacher does not have the whole group.
    for (const Parte& o : partes)
      if (o.conexion == 0 && o.grupos.front() == g && o.profesor >= 0 && !tutores.count(o.profesor)) {
        p.profesor = o.profesor;
        break;
      }
    // All the group's own teachers are tutors already, so one is added for this tutorial alone,
    // with a code such as TUT01.
    if (p.profesor < 0) {
      profes.push_back({"TUT", 0, {}});
      p.profesor = static_cast<int>(profes.size()) - 1;
    }
    tutores.insert(p.profesor);
    // The tutorial comes on top of the load dealt before, so it can take a teacher past `tope`.
    profes[static_cast<std::size_t>(p.profesor)].carga += p.Horas();
  }

  Nombres nombres(azar);
  std::map<std::string, int> porCodigo;
  // Filled in the order of `profes`, so that the `profesor` of a share indexes both.
  std::vector<std::string> codigos;
  for (std::size_t t = 0; t < profes.size(); ++t) {
    const std::string base = profes[t].departamento;
    char b[16];
    std::snprintf(b, sizeof b, "%s%02d", base.c_str(), ++porCodigo[base]);
    codigos.push_back(b);
    const int32_t p = Libre(Profes, NumProfes, b);
    Profes[p].MaxHDia = profes[t].carga > 20 ? 6 : 5;
    Profes[p].MinHDia = 0;
    TextoUtf8(Profes[p].Nombre, nombres.Siguiente());
    TextoUtf8(Profes[p].Depart, base);
    // A few teachers cannot take the first hour on Monday.
    if (t % 11 == 5) Profes[p].Marcas[0] = Profes[p].Marcas[1] = 'x';
  }
  // Done here because the tutors' codes exist only once the teachers have been entered. Every
  // course has one TUT share for each group.
  for (std::size_t g = 0; g < grupos.size(); ++g)
    for (const Parte& p : partes)
      if (p.materia == "TUT" && p.grupos.front() == static_cast<int>(g))
        plat::CopiarCampo(Grupos[g].G.Tutor, codigos[static_cast<std::size_t>(p.profesor)]);

  // Writes one line for each group of a share. A section of FRA for groups A and B gives two lines
  // with the same teacher, room and connection number, and the block's other sections carry that
  // number too.
  for (const Parte& p : partes)
    for (int g : p.grupos) {
      const std::string prof = codigos[static_cast<std::size_t>(p.profesor)];
      const std::string& grupo = grupos[static_cast<std::size_t>(g)];
      if (p.conexion)
        escuela::Linea(p.materia, grupo, prof, {p.aula}, std::to_string(p.Horas()), p.sesiones,
                       static_cast<int16_t>(p.conexion), p.sesiones);
      else
        escuela::Linea(p.materia, grupo, prof, {p.aula}, std::to_string(p.Horas()), p.sesiones);
    }
}

}  // namespace parecidos

bool LeerNombreParecidos(const std::string& nombre, uint32_t* semilla) {
  return parecidos::LeerNombre(nombre, semilla);
}

void EscuelaParecidos(uint32_t semilla) { parecidos::Construir(semilla); }
