#include "bench/EscuelasEjemplo.h"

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
  const int32_t i = escuela::Entidad(arr, num, abrev);
  std::memset(arr[i].Marcas, '.', PosicionesSemana);
  return i;
}

std::string Nombre(const char* base, int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%s%02d", base, n);
  return b;
}

void Semana() {
  NumDias = 5;
  NumHoras = 6;
  for (int32_t& c : Cortes) c = 0;
  Cortes[0] = 3;
  MediasHoras = 0;
  CalcularIntervalosDia();
}

struct Materia {
  const char* abrev;
  uint8_t pond;
  const char* horas;
  const char* sesiones;
  int profesores;
};

}  // namespace

void EscuelaMediana() {
  Semana();
  const Materia materias[] = {
      {"MAT", 4, "4", "1111", 8}, {"LEN", 4, "4", "1111", 8}, {"ING", 3, "3", "111", 6},
      {"CIE", 3, "3", "111", 6},  {"SOC", 3, "3", "111", 5},  {"EF", 1, "2", "11", 5},
      {"MUS", 1, "2", "11", 4},   {"PLA", 1, "2", "11", 4},   {"TEC", 2, "2", "11", 5},
  };
  for (const Materia& m : materias) Asig(m.abrev, m.pond);
  Asig("REL", 1);
  Asig("VAL", 1);
  Asig("TUT", 1);
  const int niveles = 5, porNivel = 5;
  std::vector<std::string> grupos;
  for (int n = 0; n < niveles; ++n)
    for (int g = 0; g < porNivel; ++g) {
      const std::string nombre = std::to_string(n + 1) + static_cast<char>('A' + g);
      const int32_t i = Entidad(Grupos, NumGrupos, nombre);
      Grupos[i].MaxAlum = 30;
      plat::CopiarCampo(Grupos[i].G.Nivel, std::to_string(n + 1));
      plat::CopiarCampo(Grupos[i].G.Curso, "ESO");
      plat::CopiarCampo(Grupos[i].G.Grupo, std::string(1, static_cast<char>('A' + g)));
      grupos.push_back(nombre);
    }
  // Teachers: per subject a team; REL and VAL two each. 55 in all.
  for (std::size_t k = 0; k < std::size(materias); ++k) {
    for (int t = 0; t < materias[k].profesores; ++t) {
      const int32_t p = Entidad(Profes, NumProfes, Nombre(materias[k].abrev, t + 1));
      Profes[p].MaxHDia = 5;
      Profes[p].MinHDia = 0;
    }
  }
  for (const char* r : {"REL01", "REL02", "VAL01", "VAL02"}) {
    const int32_t p = Entidad(Profes, NumProfes, r);
    Profes[p].MaxHDia = 5;
  }
  // A few prohibitions: the first hour on Monday for five teachers, the
  // last two on Friday for three others.
  for (int p = 0; p < 5; ++p) Profes[p * 3].Marcas[0] = Profes[p * 3].Marcas[1] = 'x';
  for (int p : {20, 31, 44})
    for (int h = 8; h < 12; ++h) Profes[p].Marcas[4 * 12 + h] = 'x';
  // Classrooms: a room per group, two gyms, two labs, the music and art
  // rooms (two places each), two workshops, and two for the options.
  for (const std::string& g : grupos) Entidad(Aulas, NumAulas, "A" + g);
  for (const char* a : {"GIM1", "GIM2", "LAB1", "LAB2", "MUSICA", "PLASTICA", "TALLER1",
                        "TALLER2", "AREL", "AVAL"})
    Entidad(Aulas, NumAulas, a);
  for (const char* a : {"MUSICA", "PLASTICA"}) {
    const int32_t i = BuscarEntidad(Aulas, a, -1);
    std::memset(Aulas[i].Marcas, '2', PosicionesSemana);
  }
  for (const char* a : {"AREL", "AVAL"}) {
    const int32_t i = BuscarEntidad(Aulas, a, -1);
    std::memset(Aulas[i].Marcas, '5', PosicionesSemana);
  }

  for (int n = 0; n < niveles; ++n) {
    for (int g = 0; g < porNivel; ++g) {
      const int gi = n * porNivel + g;
      const std::string& grupo = grupos[gi];
      const std::string aula = "A" + grupo;
      for (std::size_t k = 0; k < std::size(materias); ++k) {
        const Materia& m = materias[k];
        const std::string prof = Nombre(m.abrev, gi % m.profesores + 1);
        const std::string a = m.abrev == std::string("EF")    ? "GIM*"
                              : m.abrev == std::string("MUS") ? "MUSICA"
                              : m.abrev == std::string("PLA") ? "PLASTICA"
                              : m.abrev == std::string("TEC") ? "TALLER*"
                              : (m.abrev == std::string("CIE") && n >= 3) ? "LAB*"
                                                                           : aula;
        Linea(m.abrev, grupo, prof, {a}, m.horas, m.sesiones);
      }
      Linea("TUT", grupo, Nombre("LEN", gi % 8 + 1), {aula}, "1", "1");
      // The optional pair: religion or values, the whole level at once.
      const int16_t ncon = static_cast<int16_t>(n + 1);
      Linea("REL", grupo, n % 2 ? "REL02" : "REL01", {"AREL"}, "2", "11", ncon, "11");
      Linea("VAL", grupo, n % 2 ? "VAL02" : "VAL01", {"AVAL"}, "2", "11", ncon, "11");
    }
  }
}

void EscuelaCompleta(int numGrupos) {
  Semana();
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
    Entidad(Aulas, NumAulas, Nombre("AG", g + 1));
  }
  const int gimnasios = (numGrupos + 9) / 10 * 2;
  for (int k = 0; k < gimnasios; ++k) Entidad(Aulas, NumAulas, Nombre("GIM", k + 1));
  for (const Materia& m : materias) {
    const int horas = static_cast<int>(std::strlen(m.sesiones));
    const int porProf = 24 / horas < numGrupos ? 24 / horas : numGrupos;
    const int profes = (numGrupos + porProf - 1) / porProf;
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
        const std::string a1 = Nombre("GIM", g / 10 * 2 + 1), a2 = Nombre("GIM", g / 10 * 2 + 2);
        Linea(m.abrev, grupo, prof, {a1, a2}, m.horas, m.sesiones);
      } else {
        Linea(m.abrev, grupo, prof, {Nombre("AG", g + 1)}, m.horas, m.sesiones);
      }
    }
  }
}

int OrganizarEscuela() {
  ClavesPendientes = 1;
  InicializarSolucion(1);
  if (!AsignaClaves()) return 0;
  if (!NumerarSinComprobaciones()) return 0;
  return Apilar();
}
