#include "bench/EscuelaDificil.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/EscuelaEscrita.h"
#include "model/K.h"
#include "model/Preferencias.h"
#include "platform/text/Texto.h"

namespace {

constexpr int kDias = 5, kHoras = 6;
constexpr char kMedia = static_cast<char>(MEDIA_HORA);

// A fixed sequence, so that the school is the same on every build.
uint32_t g_azar = 12345;
int Azar(int n) {
  g_azar = g_azar * 1103515245u + 12345u;
  return static_cast<int>((g_azar >> 16) % static_cast<uint32_t>(n));
}

std::string Nombre(const std::string& base, int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%s%02d", base.c_str(), n);
  return b;
}

int32_t Libre(TEntidad* arr, int32_t& num, const std::string& abrev) {
  const int32_t i = escuela::Entidad(arr, num, abrev);
  std::memset(arr[i].Marcas, '.', PosicionesSemana);
  return i;
}

void Prohibir(TEntidad& e, int dia, int hora) {
  const int p = (dia * kHoras + hora) * 2;
  e.Marcas[p] = e.Marcas[p + 1] = 'x';
}

// A teacher of a subject team: its prohibited hours follow one of five
// patterns (full time, mornings only on three days, no first hours on two
// days, part time, scattered hours), and it may teach 90% of
// the hours left.
struct Profe {
  std::string abrev;
  int capacidad = 0;
  int carga = 0;  // in half hours
};

Profe NuevoProfe(const std::string& abrev, int k) {
  const int32_t p = Libre(Profes, NumProfes, abrev);
  TEntidad& e = Profes[p];
  e.MaxHDia = k % 3 == 0 ? 4 : 5;
  e.MinHDia = 0;
  auto x = [&](int d, int h) { Prohibir(e, d, h); };
  switch (k % 5) {
    case 0:
      for (int i = 0; i < 4; ++i) x(Azar(kDias), Azar(kHoras));
      break;
    case 1:  // half days: mornings only on three days
      for (int d = 0; d < 3; ++d)
        for (int h = 3; h < kHoras; ++h) x((d + k) % kDias, h);
      break;
    case 2:
      for (int d = 0; d < 2; ++d)
        for (int h = 0; h < 3; ++h) x((d + k) % kDias, h);
      x(Azar(kDias), Azar(kHoras));
      break;
    case 3:  // part time: no Fridays, no Monday afternoons
      for (int h = 0; h < kHoras; ++h) x(4, h);
      for (int h = 3; h < kHoras; ++h) x(0, h);
      break;
    default:
      for (int i = 0; i < 6; ++i) x(Azar(kDias), Azar(kHoras));
      break;
  }
  Profe r;
  r.abrev = abrev;
  // The hours it may teach: each day's free hours up to its daily limit.
  int permitidas = 0;
  for (int d = 0; d < kDias; ++d) {
    int libres = 0;
    for (int h = 0; h < kHoras; ++h) libres += e.Marcas[(d * kHoras + h) * 2] == 'x' ? 0 : 1;
    permitidas += libres < e.MaxHDia ? libres : e.MaxHDia;
  }
  r.capacidad = permitidas * 2 * 9 / 10;
  return r;
}

// A subject team: lessons go to the current teacher while they fit in its
// capacity, else to a new one.
struct Equipo {
  std::string materia;
  std::vector<Profe> profes;
  int tope = 0;  // half hours a teacher of the team takes at most, if not 0
  // The option teachers' patterns are counted apart, so the other teams'
  // teachers keep the order of patterns they had.
  static inline int siguiente = 0, siguienteOpt = 0;
  std::string Asignar(int mediasHoras) {
    const auto cabe = [&](const Profe& p) {
      return p.carga + mediasHoras <= (tope ? std::min(tope, p.capacidad) : p.capacidad);
    };
    if (profes.empty() || !cabe(profes.back())) {
      // Four lessons a week on different days want a teacher with free
      // hours on every day.
      int& contador = tope ? siguienteOpt : siguiente;
      int k = contador++;
      // So do options, taught by four teachers at once.
      if (materia == "LEN" || materia == "MAT" || tope)
        while (k % 5 == 1 || k % 5 == 3) k = contador++;
      profes.push_back(NuevoProfe(Nombre(materia, static_cast<int>(profes.size()) + 1), k));
    }
    profes.back().carga += mediasHoras;
    return profes.back().abrev;
  }
};

struct Clase {
  const char* abrev;
  uint8_t pond;
  const char* horas;
  const char* sesiones;
  int mediasHoras;
};

// The shape of a school of the family: the hard school is 6 levels of 6
// groups; the large one 7 levels of 10, with more of each shared room,
// options connected across five groups and lessons of the main subjects on
// days apart.
struct Forma {
  int niveles, porNivel;
  bool grande;
};

void Construir(const Forma& f) {
  const int kNiveles = f.niveles, kPorNivel = f.porNivel;
  g_azar = 12345;
  Equipo::siguiente = 0;
  Equipo::siguienteOpt = 0;
  NumDias = kDias;
  NumHoras = kHoras;
  for (int32_t& c : Cortes) c = 0;
  Cortes[0] = 3;
  MediasHoras = 1;
  CalcularIntervalosDia();

  const std::string tut = std::string("1") + "0" + kMedia, lec = std::string("0") + kMedia;
  const std::string horasTut = std::string("1") + kMedia;
  const Clase clases[] = {
      {"LEN", 4, "4", "1111", 8},     {"MAT", 4, "4", "1111", 8}, {"ING", 3, "3", "111", 6},
      {"CIE", 3, "2", "11", 4},       {"CIEL", 3, "1", "1", 2},   {"SOC", 3, "3", "111", 6},
      {"EF", 1, "2", "11", 4},        {"TEC", 2, "2", "11", 4},    {"MUS", 1, "2", "11", 4},
      {"PLA", 1, "2", "11", 4},        {"TUT", 1, horasTut.c_str(), tut.c_str(), 3},
      {"LEC", 1, lec.c_str(), lec.c_str(), 1},
  };
  for (const Clase& c : clases) escuela::Asig(c.abrev, c.pond);
  const char* opciones[] = {"FRA", "ALE", "INF", "REF"};
  for (const char* o : opciones) escuela::Asig(o, 2);
  escuela::Asig("REL", 1);
  escuela::Asig("VAL", 1);

  std::vector<std::string> grupos;
  for (int n = 0; n < kNiveles; ++n)
    for (int g = 0; g < kPorNivel; ++g) {
      const std::string nombre = std::to_string(n + 1) + static_cast<char>('A' + g);
      const int32_t i = Libre(Grupos, NumGrupos, nombre);
      Grupos[i].MaxAlum = 30;
      plat::CopiarCampo(Grupos[i].G.Nivel, std::to_string(n + 1));
      plat::CopiarCampo(Grupos[i].G.Curso, n < 4 ? "ESO" : "BAC");
      plat::CopiarCampo(Grupos[i].G.Grupo, std::string(1, static_cast<char>('A' + g)));
      Libre(Aulas, NumAulas, "A" + nombre);
      grupos.push_back(nombre);
    }
  // Shared rooms.
  if (!f.grande) {
    for (const char* a : {"LAB1", "LAB2", "LAB3", "GIM1", "GIM2", "GIM3", "TALLER1", "TALLER2",
                          "TALLER3", "MUSICA1", "MUSICA2", "PLASTICA1", "PLASTICA2", "OPT1",
                          "OPT2", "OPT3", "OPT4", "OPT5", "OPT6", "AREL", "AVAL"})
      Libre(Aulas, NumAulas, a);
  } else {
    // As many of each as keep them as busy as the hard school's.
    const int grupos = kNiveles * kPorNivel;
    const struct {
      const char* base;
      int n;
    } compartidas[] = {{"LAB", (grupos * 3 + 35) / 36},    {"GIM", (grupos * 3 + 35) / 36},
                       {"TALLER", (grupos * 3 + 35) / 36}, {"MUSICA", (grupos * 2 + 35) / 36},
                       {"PLASTICA", (grupos * 2 + 35) / 36}, {"OPT", 8}};
    for (const auto& c : compartidas)
      for (int k = 1; k <= c.n; ++k) Libre(Aulas, NumAulas, c.base + std::to_string(k));
    for (int n = 1; n <= kNiveles; ++n) {
      Libre(Aulas, NumAulas, "AREL" + std::to_string(n));
      Libre(Aulas, NumAulas, "AVAL" + std::to_string(n));
    }
  }

  // TUT and LEC belong to the group's social-studies teacher.
  std::vector<Equipo> equipos;
  for (const Clase& c : clases)
    if (std::strcmp(c.abrev, "TUT") && std::strcmp(c.abrev, "LEC")) equipos.push_back({c.abrev, {}});
  // One team per option: the four options of a block are taught at once,
  // so no teacher may have two of them. An option teacher has three blocks
  // at most, as many hours as one who taught all four of a block had.
  Equipo opt[] = {{opciones[0], {}, 12}, {opciones[1], {}, 12}, {opciones[2], {}, 12},
                  {opciones[3], {}, 12}};
  Equipo rel{"REL", {}}, val{"VAL", {}};

  for (int n = 0; n < kNiveles; ++n) {
    for (int g = 0; g < kPorNivel; ++g) {
      const std::string& grupo = grupos[n * kPorNivel + g];
      const std::string aula = "A" + grupo;
      std::string tutor;
      std::size_t e = 0;
      for (const Clase& c : clases) {
        const std::string m = c.abrev;
        // Music in the first three levels, art in the last three.
        if ((m == "MUS" && n >= 3) || (m == "PLA" && n < 3)) {
          ++e;
          continue;
        }
        if (m == "TUT" || m == "LEC") {
          escuela::Linea(m, grupo, tutor, {aula}, c.horas, c.sesiones);
          continue;
        }
        const int extra = m == "SOC" ? 4 : 0;  // the tutor's TUT and LEC
        const std::string prof = equipos[e++].Asignar(c.mediasHoras + extra);
        if (m == "SOC") tutor = prof;
        std::string a = aula;
        if (m == "CIEL") a = "LAB*";
        else if (m == "EF") a = "GIM*";
        else if (m == "TEC") a = "TALLER*";
        else if (m == "MUS") a = "MUSICA*";
        else if (m == "PLA") a = "PLASTICA*";
        TLineaAsig& l = escuela::Linea(m, grupo, prof, {a}, c.horas, c.sesiones);
        // The two lessons of science and technology on days apart.
        if (f.grande && (m == "CIE" || m == "TEC"))
          plat::CopiarCampo(l.CodPref, std::string(1, PREF_ALTERNANCIA));
      }
    }
    // The options: two connections of three groups each, four subjects at
    // once in each; religion or values for the whole level at once.
    const int porOpcion = f.grande ? 5 : 3, salasOpt = f.grande ? 8 : 6;
    for (int t = 0; t < kPorNivel / porOpcion; ++t) {
      const int16_t ncon = static_cast<int16_t>(f.grande ? 100 + n * 2 + t : 10 + n * 2 + t);
      std::vector<std::string> profes;
      for (int k = 0; k < 4; ++k) profes.push_back(opt[k].Asignar(4));
      for (int g = 0; g < porOpcion; ++g) {
        const std::string& grupo = grupos[n * kPorNivel + t * porOpcion + g];
        for (int k = 0; k < 4; ++k)
          escuela::Linea(opciones[k], grupo, profes[k],
                         {"OPT" + std::to_string((n * 2 + t + k) % salasOpt + 1)}, "2", "11", ncon,
                         "11");
      }
    }
    const int16_t ncon = static_cast<int16_t>(n + 1);
    const std::string pr = rel.Asignar(2), pv = val.Asignar(2);
    const std::string arel = f.grande ? "AREL" + std::to_string(n + 1) : "AREL";
    const std::string aval = f.grande ? "AVAL" + std::to_string(n + 1) : "AVAL";
    for (int g = 0; g < kPorNivel; ++g) {
      const std::string& grupo = grupos[n * kPorNivel + g];
      escuela::Linea("REL", grupo, pr, {arel}, "1", "1", ncon, "1");
      escuela::Linea("VAL", grupo, pv, {aval}, "1", "1", ncon, "1");
    }
  }
}

}  // namespace

void EscuelaDificil() { Construir({6, 6, false}); }

void EscuelaGrande() { Construir({7, 10, true}); }
