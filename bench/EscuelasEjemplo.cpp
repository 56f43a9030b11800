/*
 * Fills the global timetable model with made-up example schools and takes a loaded school through
 * the first steps of scheduling. Each builder sets the week first, then creates subjects, groups,
 * teachers and rooms, and last the teaching lines, which refer to those entities by code. The
 * builders need an empty model, because they index groups and teachers from zero. Codes are
 * rebuilt from the same patterns wherever they are needed, so a pattern changed where an entity is
 * created must also change where the lines use it. OrganizarEscuela works on whatever school the
 * model holds at that moment.
 */
#include "bench/EscuelasEjemplo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "model/EscuelaEscrita.h"
#include "model/K.h"
#include "model/NumerarSinComprobaciones.h"
#include "platform/text/Texto.h"

namespace {

using escuela::Asig;
using escuela::Linea;

// An entity free at every hour of the week.
int32_t Entidad(TEntidad* arr, int32_t& num, std::string_view abrev) {
  // The qualified name reaches the shared function; without it this one would call itself.
  const int32_t i = escuela::Entidad(arr, num, abrev);
  std::memset(arr[i].Marcas, '.', PosicionesSemana);
  return i;
}

// Builds a numbered code with at least two digits: "MAT" and 1 give "MAT01", "G" and 100 give
// "G100", and an empty base gives the number alone. The buffer holds 15 characters, and snprintf
// cuts anything longer.
std::string Nombre(const char* base, int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%s%02d", base, n);
  return b;
}

// A subject and its weekly load. The load is written twice, as a total in horas and as one digit
// per session in sesiones, and the two must agree: "3" goes with "111". The last three fields have
// defaults so that a table needing codes alone can leave them out.
struct Materia {
  const char* abrev;
  uint8_t pond;
  const char* horas;
  const char* sesiones;
  // Number of teachers to create for the subject in EscuelaMediana; EscuelaCompleta leaves it at 0
  // and works the number out from the load.
  int profesores;
  const char* nombre = "";  // UTF-8
  const char* abrev8 = "";
  const char* departamento = "";
};

// Invented teachers: first names and surnames combined so that no two
// teachers share a name.
std::string NombreProfesor(int i) {
  static const char* const nombres[] = {
      "María",   "José",   "Carmen",   "Antonio", "Ana",     "Manuel", "Isabel", "Francisco",
      "Laura",   "Javier", "Lucía",    "David",   "Marta",   "Jesús",  "Elena",  "Pablo",
      "Cristina", "Miguel", "Pilar",   "Alberto", "Raquel",  "Sergio", "Beatriz", "Fernando",
      "Rocío",   "Luis",   "Teresa",   "Andrés",  "Silvia",  "Jorge",  "Nuria",  "Ramón"};
  static const char* const apellidos[] = {
      "García",  "Fernández", "González", "Rodríguez", "López",   "Martínez", "Sánchez",
      "Pérez",   "Gómez",     "Martín",   "Jiménez",   "Ruiz",    "Hernández", "Díaz",
      "Moreno",  "Álvarez",   "Muñoz",    "Romero",    "Alonso",  "Gutiérrez", "Navarro",
      "Torres",  "Domínguez", "Vázquez",  "Ramos",     "Gil",     "Serrano",  "Blanco",
      "Molina",  "Morales",   "Ortega",   "Delgado",   "Castro",  "Ortiz",    "Rubio",
      "Marín",   "Sanz",      "Iglesias", "Medina",    "Garrido", "Cortés",   "Castillo",
      "Santos",  "Lozano",    "Guerrero", "Cano",      "Prieto",  "Méndez",   "Cruz",
      "Calvo",   "Gallego",   "Vidal",    "León",      "Herrera", "Peña",     "Flores",
      "Cabrera", "Campos",    "Vega",     "Fuentes",   "Carrasco"};
  constexpr int nn = static_cast<int>(std::size(nombres));
  constexpr int na = static_cast<int>(std::size(apellidos));
  const char* a1 = apellidos[i % na];
  // There are 61 surnames and 32 first names. The first surname follows i modulo 61 and the first
  // name i modulo 32 (5 and 32 share no factor), so full names start to repeat after 61 x 32 =
  // 1952 teachers. Teacher 0 is "García Martínez, Antonio".
  const char* a2 = apellidos[(i * 17 + 5) % na];
  // Avoids a doubled surname. In each 61 teachers it happens once, first at i = 34, where 34 * 17
  // + 5 = 583 leaves 34 again; the next surname is taken, giving "Rubio Marín".
  if (a1 == a2) a2 = apellidos[(i * 17 + 6) % na];
  return std::string(a1) + " " + a2 + ", " + nombres[(i * 5 + 3) % nn];
}

}  // namespace

// Writes the clock times of the periods into each row of FranjasMarco, two entries per hour: the
// even one is the whole period, the odd one its second half. The first hour gives 08:00 for 55
// minutes and 08:28 for 27, both ending at 08:55.
void PeriodosEjemplo() {
  int inicio = 8 * 60;
  for (int h = 0; h < MaxHoras; ++h) {
    // The half-hour break: the third period ends at 10:45 and the fourth starts at 11:15. It
    // matches the cut after hour 3 that SemanaEjemplo sets, so the two should change together.
    if (h == 3) inicio += 30;
    // Stops at the first period that would run past midnight; the entries from there on keep what
    // they held.
    if (inicio + 55 > 24 * 60) break;
    for (int m = 0; m < 2; ++m) {
      const int desde = inicio + m * 28, dura = m ? 27 : 55;
      char b[16];
      for (auto& marco : FranjasMarco) {
        TFranjaMarco& f = marco[2 * h + m];
        std::snprintf(b, sizeof b, "%02d:%02d", desde / 60, desde % 60);
        plat::CopiarCampo(f.Inicio, b);
        // "HH:MM" has five characters. Times are kept both as text with its length and as minutes,
        // so the fields have to be written together.
        f.LongInicio = 5;
        std::snprintf(b, sizeof b, "%d", dura);
        plat::CopiarCampo(f.Duracion, b);
        f.LongDuracion = static_cast<uint8_t>(std::strlen(f.Duracion));
        f.InicioMin = desde;
        f.DuracionMin = dura;
      }
    }
    inicio += 55;
  }
}

// Sets a week of five days of six whole hours with one cut after the third. CalcularIntervalosDia
// comes last because it works from these values; a builder that changes one of them afterwards
// calls it again.
void SemanaEjemplo() {
  NumDias = 5;
  NumHoras = 6;
  for (int32_t& c : Cortes) c = 0;
  Cortes[0] = 3;
  MediasHoras = 0;
  CalcularIntervalosDia();
}

// A school of 25 groups and 55 teachers. Each group has 25 hours of common subjects, 2 of religion
// or values and 1 of tutoring: 28 of the 30 periods in the week.
void EscuelaMediana() {
  SemanaEjemplo();
  PeriodosEjemplo();
  const Materia materias[] = {
      {"MAT", 4, "4", "1111", 8, "Matemáticas", "Matemát.", "Matemáticas"},
      {"LEN", 4, "4", "1111", 8, "Lengua Castellana y Literatura", "Lengua",
       "Lengua Castellana y Literatura"},
      {"ING", 3, "3", "111", 6, "Lengua Extranjera: Inglés", "Inglés", "Inglés"},
      {"CIE", 3, "3", "111", 6, "Biología y Geología", "Biología", "Biología y Geología"},
      {"SOC", 3, "3", "111", 5, "Geografía e Historia", "Geo. Hist", "Geografía e Historia"},
      {"EF", 1, "2", "11", 5, "Educación Física", "Ed. Física", "Educación Física"},
      {"MUS", 1, "2", "11", 4, "Música", "Música", "Música"},
      {"PLA", 1, "2", "11", 4, "Educación Plástica, Visual y Audiovisual", "Plástica", "Dibujo"},
      {"TEC", 2, "2", "11", 5, "Tecnología y Digitalización", "Tecnología", "Tecnología"},
  };
  auto asignatura = [](const char* abrev, uint8_t pond, const char* nombre, const char* abrev8) {
    const int32_t i = Asig(abrev, pond);
    TextoUtf8(NomAsig[i].Nombre, nombre);
    TextoUtf8(NomAsig[i].Abrev8, abrev8);
  };
  for (const Materia& m : materias) asignatura(m.abrev, m.pond, m.nombre, m.abrev8);
  asignatura("REL", 1, "Religión", "Religión");
  asignatura("VAL", 1, "Atención Educativa", "At. Educ.");
  asignatura("TUT", 1, "Tutoría", "Tutoría");
  // Four years of ESO and the first of Bachillerato, five groups each.
  const int niveles = 5, porNivel = 5;
  std::vector<std::string> grupos;
  for (int n = 0; n < niveles; ++n)
    for (int g = 0; g < porNivel; ++g) {
      // The last level is Bachillerato, whose numbering starts again at 1. The extra B in its code
      // keeps it apart from the first year of ESO: 1ºA against 1ºBA.
      const bool bach = n == niveles - 1;
      const std::string nivel = bach ? "1" : std::to_string(n + 1);
      const std::string letra(1, static_cast<char>('A' + g));
      // Short codes, as a timetable cell has room for: 1ºA, 1ºBA.
      const std::string nombre = plat::Utf8AWin1252(nivel + "º" + (bach ? "B" : "") + letra);
      const int32_t i = Entidad(Grupos, NumGrupos, nombre);
      Grupos[i].MaxAlum = 30;
      plat::CopiarCampo(Grupos[i].G.Nivel, nivel);
      plat::CopiarCampo(Grupos[i].G.Curso, bach ? "BAC" : "ESO");
      plat::CopiarCampo(Grupos[i].G.Grupo, letra);
      TextoUtf8(Grupos[i].Descrip, nivel + "º " + (bach ? "Bachillerato " : "ESO ") + letra);
      // Kept in creation order, so that one index gives both the code here and the record in
      // Grupos.
      grupos.push_back(nombre);
    }
  // Teachers: per subject a department; religion and values two each. 55 in all.
  int numProf = 0;
  // numProf runs on across the departments, so each teacher gets the next invented name whatever
  // the subject.
  auto profesor = [&](const std::string& abrev, const char* departamento) {
    const int32_t p = Entidad(Profes, NumProfes, abrev);
    Profes[p].MaxHDia = 5;
    Profes[p].MinHDia = 0;
    TextoUtf8(Profes[p].Nombre, NombreProfesor(numProf++));
    TextoUtf8(Profes[p].Depart, departamento);
  };
  for (const Materia& m : materias)
    for (int t = 0; t < m.profesores; ++t) profesor(Nombre(m.abrev, t + 1), m.departamento);
  profesor("REL01", "Religión");
  profesor("REL02", "Religión");
  profesor("VAL01", "Filosofía");
  profesor("VAL02", "Filosofía");
  // A few prohibitions: the first hour on Monday for five teachers, the
  // last two on Friday for three others.
  for (int p = 0; p < 5; ++p) Profes[p * 3].Marcas[0] = Profes[p * 3].Marcas[1] = 'x';
  // Marks count half hours, 12 to a day of six hours. Friday starts at 48, so 56 to 59 are its
  // fifth and sixth hours. The indexes follow the order of creation: 20, 31 and 44 are ING05,
  // SOC04 and PLA03, and would be other teachers if the table of subjects changed.
  for (int p : {20, 31, 44})
    for (int h = 8; h < 12; ++h) Profes[p].Marcas[4 * 12 + h] = 'x';
  // Classrooms: a room per group, two gyms, two labs, the music and art
  // rooms (two places each), two workshops, and two for the options.
  auto aula = [](const std::string& abrev, const std::string& nombre) {
    const int32_t i = Entidad(Aulas, NumAulas, abrev);
    TextoUtf8(Aulas[i].Nombre, nombre);
    return i;
  };
  for (int32_t g = 0; g < NumGrupos; ++g)
    aula("A" + grupos[static_cast<std::size_t>(g)],
         "Aula " + plat::Win1252AUtf8(plat::TextoCampo(Grupos[g].Descrip)));
  aula("GIM1", "Gimnasio");
  aula("GIM2", "Pista polideportiva");
  aula("LAB1", "Laboratorio de Biología");
  aula("LAB2", "Laboratorio de Física y Química");
  // The digit is the number of groups the room takes at once, written over the '.' marks that
  // Entidad leaves.
  std::memset(Aulas[aula("MUSICA", "Aula de Música")].Marcas, '2', PosicionesSemana);
  std::memset(Aulas[aula("PLASTICA", "Aula de Plástica")].Marcas, '2', PosicionesSemana);
  aula("TALLER1", "Taller de Tecnología 1");
  aula("TALLER2", "Taller de Tecnología 2");
  // Five places, because the religion and values lines bring the five groups of a level together.
  std::memset(Aulas[aula("AREL", "Aula de Religión")].Marcas, '5', PosicionesSemana);
  std::memset(Aulas[aula("AVAL", "Biblioteca")].Marcas, '5', PosicionesSemana);

  std::vector<std::string> tutores;
  for (int n = 0; n < niveles; ++n) {
    for (int g = 0; g < porNivel; ++g) {
      // Position of the group in the whole school, which spreads the teachers across levels as
      // well as within them.
      const int gi = n * porNivel + g;
      const std::string& grupo = grupos[static_cast<std::size_t>(gi)];
      const std::string aulaGrupo = "A" + grupo;
      std::vector<std::string> suyos;
      for (std::size_t k = 0; k < std::size(materias); ++k) {
        const Materia& m = materias[k];
        // Deals the groups out to the department in turn: with 8 teachers of MAT, groups 0 and 8
        // both go to MAT01 and group 9 to MAT02.
        const std::string prof = Nombre(m.abrev, gi % m.profesores + 1);
        suyos.push_back(prof);
        // The codes are compared as std::string because == between two char pointers would compare
        // addresses. CIE uses the laboratories from n = 3 up, that is, the fourth year of ESO and
        // Bachillerato; the subjects not named here stay in the group's own room.
        const std::string a = m.abrev == std::string("EF")    ? "GIM*"
                              : m.abrev == std::string("MUS") ? "MUSICA"
                              : m.abrev == std::string("PLA") ? "PLASTICA"
                              : m.abrev == std::string("TEC") ? "TALLER*"
                              : (m.abrev == std::string("CIE") && n >= 3) ? "LAB*"
                                                                           : aulaGrupo;
        Linea(m.abrev, grupo, prof, {a}, m.horas, m.sesiones);
      }
      // The tutor: one of the group's teachers who tutors no other group.
      std::string tutor = suyos[static_cast<std::size_t>(gi) % suyos.size()];
      for (std::size_t k = 0; k < suyos.size(); ++k) {
        const std::string& c = suyos[(static_cast<std::size_t>(gi) + k) % suyos.size()];
        if (std::find(tutores.begin(), tutores.end(), c) == tutores.end()) {
          tutor = c;
          break;
        }
      }
      tutores.push_back(tutor);
      plat::CopiarCampo(Grupos[gi].G.Tutor, tutor);
      Linea("TUT", grupo, tutor, {aulaGrupo}, "1", "1");
      // The optional pair: religion or values, the whole level at once.
      const int16_t ncon = static_cast<int16_t>(n + 1);
      // The lines of a level share the number ncon, which ties them together. The teacher depends
      // on the level alone, so the five groups meet the same person: REL01 takes levels 0, 2 and
      // 4, REL02 the other two.
      Linea("REL", grupo, n % 2 ? "REL02" : "REL01", {"AREL"}, "2", "11", ncon, "11");
      Linea("VAL", grupo, n % 2 ? "VAL02" : "VAL01", {"AVAL"}, "2", "11", ncon, "11");
    }
  }
}

// A school of the given size whose groups have no free hour: the subjects add up to exactly 30
// hours in a week of 30 periods. Expects at least one group, since the number of groups per
// teacher is used as a divisor. It leaves the clock times of the periods alone.
void EscuelaCompleta(int numGrupos) {
  SemanaEjemplo();
  // Takes out the cut that SemanaEjemplo has just set, hence the second calculation of the
  // intervals.
  Cortes[0] = 0;
  CalcularIntervalosDia();
  // 30 hours a week: each subject's teacher takes as many groups as keep
  // him at 24 hours or below.
  const Materia materias[] = {
      {"MAT", 4, "4", "1111", 0}, {"LEN", 4, "4", "1111", 0}, {"ING", 3, "3", "111", 0},
      {"CIE", 3, "3", "111", 0},  {"SOC", 3, "3", "111", 0},  {"FRA", 2, "3", "111", 0},
      {"TEC", 2, "3", "111", 0},  {"EF", 1, "2", "11", 0},    {"MUS", 1, "2", "11", 0},
      {"PLA", 1, "2", "11", 0},   {"TUT", 1, "1", "1", 0},
  };
  for (const Materia& m : materias) Asig(m.abrev, m.pond);
  for (int g = 0; g < numGrupos; ++g) {
    const int32_t i = Entidad(Grupos, NumGrupos, Nombre("G", g + 1));
    Grupos[i].MaxAlum = 30;
    // Ten groups a level, as a group's record must say (level, course, letter).
    plat::CopiarCampo(Grupos[i].G.Nivel, std::to_string(g / 10 + 1));
    plat::CopiarCampo(Grupos[i].G.Curso, "ESO");
    // The index 12 gives group G13, level 2, letter C; the letters run from A to J.
    plat::CopiarCampo(Grupos[i].G.Grupo, std::string(1, static_cast<char>('A' + g % 10)));
    Entidad(Aulas, NumAulas, Nombre("AG", g + 1));
  }
  // Two gyms for each block of ten groups, the last block counted whole even if partly filled: 25
  // groups make 3 blocks and 6 gyms.
  const int gimnasios = (numGrupos + 9) / 10 * 2;
  for (int k = 0; k < gimnasios; ++k) Entidad(Aulas, NumAulas, Nombre("GIM", k + 1));
  for (const Materia& m : materias) {
    // Counting characters gives the hours, as long as each session in the table lasts one hour.
    const int horas = static_cast<int>(std::strlen(m.sesiones));
    // MAT, with 4 hours, allows 24 / 4 = 6 groups per teacher. The division for profes rounds up,
    // so 25 groups need 5 teachers, the last with a single group.
    const int porProf = 24 / horas < numGrupos ? 24 / horas : numGrupos;
    const int profes = (numGrupos + porProf - 1) / porProf;
    // Taken before the subject's teachers are added, so it is the index of the first of them.
    // Below, group index 13 in MAT gets primero + 13 / 6, the third teacher.
    const int32_t primero = NumProfes;
    for (int t = 0; t < profes; ++t) {
      const int32_t p = Entidad(Profes, NumProfes, std::string(m.abrev) + Nombre("", t + 1));
      Profes[p].MaxHDia = 6;
    }
    for (int g = 0; g < numGrupos; ++g) {
      const std::string grupo = Nombre("G", g + 1);
      const std::string prof = Profes[primero + g / porProf].Abrev;
      // Physical education in either gym of the group's block of ten.
      if (m.abrev == std::string("EF")) {
        // Index 23 lies in the third block, so it gets GIM05 and GIM06.
        const std::string a1 = Nombre("GIM", g / 10 * 2 + 1), a2 = Nombre("GIM", g / 10 * 2 + 2);
        Linea(m.abrev, grupo, prof, {a1, a2}, m.horas, m.sesiones);
      } else {
        Linea(m.abrev, grupo, prof, {Nombre("AG", g + 1)}, m.horas, m.sesiones);
      }
    }
  }
}

// A school of two levels with three groups each, for a week of `horas` periods a day. With
// mediasHoras the week allows half hours, two subjects are dropped and the tutorial lasts half an
// hour.
void EscuelaPequena(int horas, bool mediasHoras) {
  SemanaEjemplo();
  NumHoras = horas;
  MediasHoras = mediasHoras ? 1 : 0;
  // Repeated because NumHoras and MediasHoras have changed since SemanaEjemplo did this
  // calculation.
  CalcularIntervalosDia();
  PeriodosEjemplo();
  // The character that stands for half an hour in the texts of hours and sessions; "0" followed by
  // it is a load of half an hour.
  const std::string media(1, static_cast<char>(MEDIA_HORA));
  struct Pequena {
    const char* abrev;
    const char* horas;
    const char* sesiones;
    bool porNivel;  // a teacher for each level, else one for the school
    const char* nombre;
    const char* aula;  // empty: the group's own room
  };
  // 33 hours of 35 in the week of seven hours; without art and French, and
  // with half an hour of tutorial, 28 and a half of 30 in the half-hour one.
  std::vector<Pequena> materias = {
      {"MAT", "4", "1111", true, "Matemáticas", ""},
      {"LEN", "4", "1111", true, "Lengua Castellana y Literatura", ""},
      {"ING", "3", "111", true, "Lengua Extranjera: Inglés", ""},
      {"CIE", "3", "111", true, "Biología y Geología", "LAB1"},
      {"SOC", "3", "111", true, "Geografía e Historia", ""},
      {"EF", "2", "11", false, "Educación Física", "GIM*"},
      {"MUS", "2", "11", false, "Música", "MUSICA"},
      {"TEC", "2", "11", false, "Tecnología y Digitalización", "TALLER*"},
  };
  if (!mediasHoras) {
    materias.push_back({"PLA", "2", "11", false, "Educación Plástica, Visual y Audiovisual", "PLASTICA"});
    materias.push_back({"FRA", "2", "11", false, "Segunda Lengua Extranjera: Francés", ""});
  }
  for (const Pequena& m : materias) TextoUtf8(NomAsig[Asig(m.abrev, 2)].Nombre, m.nombre);
  const char* const opciones[3][2] = {
      {"OPA", "Cultura Clásica"}, {"OPB", "Iniciación a la Actividad Emprendedora"},
      {"OPC", "Oratoria y Debate"}};
  for (const auto& o : opciones) TextoUtf8(NomAsig[Asig(o[0], 1)].Nombre, o[1]);
  TextoUtf8(NomAsig[Asig("REL", 1)].Nombre, "Religión");
  TextoUtf8(NomAsig[Asig("VAL", 1)].Nombre, "Atención Educativa");
  TextoUtf8(NomAsig[Asig("TUT", 1)].Nombre, "Tutoría");

  const int niveles = 2, porNivel = 3;
  std::vector<std::string> grupos;
  for (int n = 0; n < niveles; ++n)
    for (int g = 0; g < porNivel; ++g) {
      const std::string nivel = std::to_string(n + 1), letra(1, static_cast<char>('A' + g));
      const std::string nombre = plat::Utf8AWin1252(nivel + "º" + letra);
      const int32_t i = Entidad(Grupos, NumGrupos, nombre);
      Grupos[i].MaxAlum = 30;
      plat::CopiarCampo(Grupos[i].G.Nivel, nivel);
      plat::CopiarCampo(Grupos[i].G.Curso, "ESO");
      plat::CopiarCampo(Grupos[i].G.Grupo, letra);
      TextoUtf8(Grupos[i].Descrip, nivel + "º ESO " + letra);
      grupos.push_back(nombre);
    }
  int numProf = 0;
  auto profesor = [&](const std::string& abrev, const char* departamento) {
    const int32_t p = Entidad(Profes, NumProfes, abrev);
    Profes[p].MaxHDia = 6;
    Profes[p].MinHDia = 0;
    TextoUtf8(Profes[p].Nombre, NombreProfesor(numProf++));
    TextoUtf8(Profes[p].Depart, departamento);
  };
  // A subject with porNivel gets one teacher per level, 01 and 02; the others get 01 alone. The
  // lines below choose the teacher by the same rule.
  for (const Pequena& m : materias)
    for (int t = 0; t < (m.porNivel ? niveles : 1); ++t) profesor(Nombre(m.abrev, t + 1), m.nombre);
  for (int n = 0; n < niveles; ++n) {
    for (const auto& o : opciones) profesor(Nombre(o[0], n + 1), "Optativas");
    profesor(Nombre("REL", n + 1), "Religión");
    profesor(Nombre("VAL", n + 1), "Filosofía");
  }
  // juntas is the digit for how many groups fit at once; left at 0, the room keeps the plain free
  // marks.
  auto aula = [](const std::string& abrev, const std::string& nombre, char juntas = 0) {
    const int32_t i = Entidad(Aulas, NumAulas, abrev);
    TextoUtf8(Aulas[i].Nombre, nombre);
    if (juntas) std::memset(Aulas[i].Marcas, juntas, PosicionesSemana);
  };
  for (int32_t g = 0; g < NumGrupos; ++g)
    aula("A" + grupos[static_cast<std::size_t>(g)],
         "Aula " + plat::Win1252AUtf8(plat::TextoCampo(Grupos[g].Descrip)));
  aula("LAB1", "Laboratorio");
  aula("GIM1", "Gimnasio");
  aula("GIM2", "Pista polideportiva");
  aula("MUSICA", "Aula de Música");
  aula("PLASTICA", "Aula de Plástica");
  aula("TALLER1", "Taller de Tecnología 1");
  aula("TALLER2", "Taller de Tecnología 2");
  // The rooms of a block hold its three groups at once.
  for (const char* a : {"OPT1", "OPT2", "OPT3", "AREL", "AVAL"}) aula(a, a, '3');

  for (int n = 0; n < niveles; ++n) {
    for (int g = 0; g < porNivel; ++g) {
      const int gi = n * porNivel + g;
      const std::string& grupo = grupos[static_cast<std::size_t>(gi)];
      const std::string propia = "A" + grupo;
      for (const Pequena& m : materias) {
        const std::string prof = Nombre(m.abrev, m.porNivel ? n + 1 : 1);
        // An empty room in the table means the group's own, whose code is "A" and the group's
        // code, as created above.
        Linea(m.abrev, grupo, prof, {*m.aula ? std::string(m.aula) : propia}, m.horas, m.sesiones);
      }
      // Each group's tutor is one of its teachers of a subject of the level.
      const std::string tutor = Nombre(materias[static_cast<std::size_t>(g)].abrev, n + 1);
      plat::CopiarCampo(Grupos[gi].G.Tutor, tutor);
      if (mediasHoras)
        Linea("TUT", grupo, tutor, {propia}, "0" + media, "0" + media);
      else
        Linea("TUT", grupo, tutor, {propia}, "1", "1");
      // The three options of the level at once, each in its room; then
      // religion or values, the level at once.
      const int16_t bloque = static_cast<int16_t>(10 + n), rel = static_cast<int16_t>(1 + n);
      // Every group has a line for each of the three options, and the nine lines of a level share
      // one block number. The numbers are 10 and 11 for options and 1 and 2 for religion and
      // values, so the two kinds of block do not mix.
      for (int k = 0; k < 3; ++k)
        Linea(opciones[k][0], grupo, Nombre(opciones[k][0], n + 1), {"OPT" + std::to_string(k + 1)},
              "3", "111", bloque, "111");
      Linea("REL", grupo, Nombre("REL", n + 1), {"AREL"}, "2", "11", rel, "11");
      Linea("VAL", grupo, Nombre("VAL", n + 1), {"AVAL"}, "2", "11", rel, "11");
    }
  }
}

// Prepares the loaded school and returns the result of Apilar. Each step needs the one before it:
// if the keys cannot be assigned or the numbering fails, it stops there and returns 0, without
// telling the caller which of the two failed.
int OrganizarEscuela() {
  ClavesPendientes = 1;
  InicializarSolucion(1);
  if (!AsignaClaves()) return 0;
  if (!NumerarSinComprobaciones()) return 0;
  return Apilar();
}
