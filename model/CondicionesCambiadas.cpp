/*
 * Finds placed lessons that break a condition once the data has changed, and tells the user which
 * they are. Two scans of a session table gather the teachers' daily loads and the places taken
 * twice. Both accept either a given vector or the table in memory, so the header's template can
 * compare the state before a change with the state after it. The scans read teachers, classrooms
 * and marks from the global tables even for a given vector, so what they return depends on the
 * data at the time of the call. The template's rows end up in one warning message.
 */
#include "model/CondicionesCambiadas.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "model/Ajustes.h"
#include "model/Anillo.h"
#include "model/Colocar.h"
#include "model/Mensajes.h"
#include "model/Preferencias.h"
#include "model/Probar.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"

namespace {

bool Real(const TSesion& m) { return m.Linea >= 0 && m.Linea < MaxLineas; }

// The range tests come before arr[id] is read, so a negative, undetermined or too large id never
// indexes the table.
bool Vivo(int32_t id, const TEntidad* arr, int32_t n) {
  return arr && id >= 0 && id < n && id < INDETERMINADO && arr[id].Id != NINGUNO;
}

// Positions count half hours from the start of the week: with NumHoras 6 a day has 12, so position
// 27 is day 2, half hour 3, both from 0. The floor of 1 keeps the divisions valid when NumHoras is
// 0.
int PorDia() { return std::max(1, NumHoras * 2); }

int32_t ProfesorVivo(const TSesion& m) {
  const int32_t p = ProfesorSesion(&m);
  return Vivo(p, Profes, std::min<int32_t>(NumProfes, MaxProfes)) ? p : -1;
}

int32_t AulaViva(const TSesion& m) {
  const int32_t a = AulaSesion(&m);
  return Vivo(a, Aulas, std::min<int32_t>(NumAulas, MaxAulas)) ? a : -1;
}

// Classes of the records in one classroom at one half hour: the lessons of
// one teacher are one, each lesson without a teacher one of its own.
int ClasesEn(const TSesion* sesiones, const std::vector<int32_t>& registros) {
  // Two lessons of teacher 4, one of teacher 7 and two without a teacher give 2 + 2 = 4 classes.
  std::set<int32_t> profes;
  int sinProfesor = 0;
  for (int32_t s : registros) {
    const int32_t p = ProfesorVivo(sesiones[s]);
    if (p >= 0) profes.insert(p);
    else ++sinProfesor;
  }
  return static_cast<int>(profes.size()) + sinProfesor;
}

// The teachers' half hours taken, each once: lessons taught together share it.
TCargasDiarias Cargas(const TSesion* sesiones, int32_t n) {
  TCargasDiarias c;
  // The framework is part of this key but not of the load's: the same half hour in two frameworks
  // counts twice towards the teacher's day.
  std::set<std::tuple<int32_t, int, int32_t>> tomadas;  // teacher, framework, half hour
  for (int32_t i = 0; i < n; ++i) {
    const TSesion& m = sesiones[i];
    if (!Real(m) || m.Posicion < 0 || m.Tipo == 'G') continue;
    const int32_t p = ProfesorVivo(m);
    if (p < 0) continue;
    // A duration of 0 still takes one half hour.
    for (int b = 0; b < std::max<int>(m.Duracion, 1); ++b)
      if (tomadas.emplace(p, m.Marco, m.Posicion + b).second) ++c[{p, m.Posicion / PorDia()}];
  }
  return c;
}

TSitiosDobles Dobles(const TSesion* sesiones, int32_t n) {
  // Every placed record at each half hour of its teacher and of its classroom.
  TSitiosDobles hay;
  for (int32_t i = 0; i < n; ++i) {
    const TSesion& m = sesiones[i];
    if (!Real(m) || m.Posicion < 0) continue;
    const int32_t p = ProfesorVivo(m), a = AulaViva(m);
    for (int b = 0; b < std::max<int>(m.Duracion, 1); ++b) {
      if (p >= 0) hay[{false, p, m.Marco, m.Posicion + b}].push_back(i);
      if (a >= 0) hay[{true, a, m.Marco, m.Posicion + b}].push_back(i);
    }
  }
  // What remains are the true clashes; the template takes each key left here as a place taken
  // twice.
  std::erase_if(hay, [&](const auto& e) {
    const auto& [sitio, registros] = e;
    if (registros.size() < 2) return true;
    if (!sitio.aula) {
      // A teacher in one classroom, or in none, teaches what he has there together.
      std::set<int32_t> aulas;
      for (int32_t s : registros)
        if (const int32_t a = AulaViva(sesiones[s]); a >= 0) aulas.insert(a);
      return aulas.size() < 2;
    }
    // A classroom takes at least one class, whatever its marks give.
    const int caben = std::max(1, CapacidadAula(Aulas[sitio.entidad].Marcas, sitio.posicion, 1));
    return ClasesEn(sesiones, registros) <= caben;
  });
  return hay;
}

std::string SinBlancos(std::string t) {
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

}  // namespace

namespace condiciones_detalle {

// The index is not checked: s must lie within the session table.
bool Colocada(int32_t s) { return Real(Sesiones[s]) && Sesiones[s].Posicion >= 0; }

int32_t Profesor(int32_t s) { return ProfesorSesion(&Sesiones[s]); }

int Dia(int32_t s) { return Sesiones[s].Posicion / PorDia(); }

// The maximum is in hours and the load in half hours, hence the doubling: with a maximum of 5, a
// load of 10 passes and 11 exceeds it.
bool ExcedeMaximo(int32_t profesor, int medias) {
  if (!Vivo(profesor, Profes, std::min<int32_t>(NumProfes, MaxProfes))) return false;
  // A teacher without a maximum has none to break.
  const int32_t maximo = Profes[profesor].MaxHDia;
  return maximo > 0 && medias > 2 * maximo;
}

// Gives all units of a lesson one common record, by which the template drops repeated rows. A unit
// at position 14 with PosicionLeccion 2 and Duracion 1 looks for a first unit at 12; when none
// matches, s stands for itself.
int32_t Representante(int32_t s) {
  // The unit its lesson starts with, in the same line and ring.
  const TSesion& m = Sesiones[s];
  int32_t mejor = s;
  RecorrerAnillo(
      s,
      [&](int32_t x) {
        const TSesion& o = Sesiones[x];
        if (o.Linea == m.Linea && o.FilaMatriz == m.FilaMatriz && o.PosicionLeccion == 0 &&
            o.Posicion >= 0 && o.Posicion == m.Posicion - m.PosicionLeccion * std::max<int>(m.Duracion, 1))
          mejor = x;
      },
      UltimaSesion);
  return mejor;
}

// For a teacher, names the first classroom in `hay` that differs from the one of s; if s has no
// classroom, the first one found serves.
TCondicionRota FilaDoble(int32_t s, const TSitioDoble& sitio, const std::vector<int32_t>& hay) {
  if (!sitio.aula) {
    TCondicionRota f{s, TCondicionRota::Motivo::DosAulas};
    const int32_t suya = AulaViva(Sesiones[s]);
    for (int32_t x : hay)
      if (const int32_t a = AulaViva(Sesiones[x]); a >= 0 && a != suya && f.otraAula < 0) f.otraAula = a;
    return f;
  }
  TCondicionRota f{s, TCondicionRota::Motivo::AulaLlena};
  f.clases = ClasesEn(Sesiones, hay);
  // The same formula as in Dobles, so the figures shown agree with the test that found the place.
  f.caben = std::max(1, CapacidadAula(Aulas[sitio.entidad].Marcas, sitio.posicion, 1));
  return f;
}

}  // namespace condiciones_detalle

TCargasDiarias CargasDiarias(const std::vector<TSesion>& sesiones) {
  return Cargas(sesiones.data(), static_cast<int32_t>(sesiones.size()));
}

// UltimaSesion is the last index in use, not a count, hence the + 1.
TCargasDiarias CargasDiarias() { return Sesiones ? Cargas(Sesiones, UltimaSesion + 1) : TCargasDiarias{}; }

TSitiosDobles SitiosDobles(const std::vector<TSesion>& sesiones) {
  return Dobles(sesiones.data(), static_cast<int32_t>(sesiones.size()));
}

TSitiosDobles SitiosDobles() { return Sesiones ? Dobles(Sesiones, UltimaSesion + 1) : TSitiosDobles{}; }

char MarcaBajo(const TSesion& m) {
  if (!Real(m) || m.Posicion < 0) return 0;
  const int32_t desde = std::max<int32_t>(m.Posicion, 0);
  // Cut at the end of the week so that a long unit cannot read past `marcas`.
  const int32_t hasta = std::min<int32_t>(m.Posicion + std::max<int>(m.Duracion, 1), PosicionesSemana);
  char peor = 0;
  char marcas[PosicionesSemana];
  const auto mirar = [&] {
    for (int p = desde; p < hasta; ++p) {
      const char c = marcas[p];
      // The letters' character codes already run from mildest to strictest, so a plain comparison
      // keeps the worst: "p" from the group and "x" from the teacher give "x".
      if ((c == 'p' || c == 'x' || c == 'z') && c > peor) peor = c;
    }
  };
  // One buffer serves every source, so each filling must be looked at before the next overwrites
  // it.
  if (LineasAsig) {
    MarcasLinea(LineasAsig[m.Linea], marcas);
    mirar();
  }
  const int32_t ids[3] = {GrupoSesion(&m), ProfesorSesion(&m), AulaSesion(&m)};
  const TEntidad* arrays[3] = {Grupos, Profes, Aulas};
  const int32_t numeros[3] = {std::min<int32_t>(NumGrupos, MaxGrupos), std::min<int32_t>(NumProfes, MaxProfes),
                              std::min<int32_t>(NumAulas, MaxAulas)};
  for (int k = 0; k < 3; ++k) {
    if (!Vivo(ids[k], arrays[k], numeros[k])) continue;
    MarcasEntidad(arrays[k][ids[k]], marcas);
    mirar();
  }
  return peor;
}

// With NumHoras 6, position 27 reads as Miercoles, hour 2, with the half sign because the
// remainder 3 is odd. An unplaced session gets its description alone.
std::string TextoLeccion(int32_t s) {
  static const char* const claves[MaxDias] = {"SLunes", "SMartes", "SMiercoles", "SJueves",
                                              "SViernes", "SSabado", "SDomingo"};
  static const char* const dias[MaxDias] = {"Lunes", "Martes", "Miercoles", "Jueves",
                                            "Viernes", "Sabado", "Domingo"};
  const TSesion& m = Sesiones[s];
  std::string t = SinBlancos(TextoSesion(m));
  if (m.Posicion < 0) return t;
  const int d = m.Posicion / PorDia(), q = m.Posicion % PorDia();
  char buffer[64];
  const std::string dia = d < MaxDias ? Traducir(claves[d], dias[d], buffer) : std::to_string(d + 1);
  t += "  " + dia + " " + std::to_string(q / 2 + 1);
  if (q % 2) t += "\xBD";  // from the half hour
  return t;
}

void AvisarCondicionesRotas(const std::vector<TCondicionRota>& rotas) {
  if (rotas.empty()) return;
  if (TitulosMensaje[0][0] == '\0') CargarTitulosMensaje();
  Traducir("SCondicionesRotas",
           "Con los cambios efectuados en los datos, estas sesiones no cumplen alguna condición; "
           "siguen en su sitio:\\n\\n");
  // Copied from the shared message buffer, since the call above passes none of its own.
  std::string texto = BufferMensaje;
  char buffer[200];
  // These texts are kept as strings because the same buffer is used again for each translation.
  const std::string maximo =
      Traducir("SRotaMaximoDiario", "el profesor pasa de su máximo de horas diarias", buffer);
  const std::string noDeseada = Traducir("SRotaNoDeseada", "hora no deseada", buffer);
  const std::string ponderada = Traducir("SRotaProhibida", "hora prohibida", buffer);
  const std::string dosAulas = Traducir("SRotaDosAulas", "el profesor está a la vez en el aula %s", buffer);
  const std::string llena =
      Traducir("SRotaAulaLlena", "el aula tiene a la vez %s clases y le caben %s", buffer);
  const auto porque = [&](const TCondicionRota& r) -> std::string {
    switch (r.motivo) {
      case TCondicionRota::Motivo::MaximoDiario: return maximo;
      case TCondicionRota::Motivo::MarcaNoDeseada: return noDeseada;
      case TCondicionRota::Motivo::MarcaPonderada: return ponderada;
      case TCondicionRota::Motivo::DosAulas:
        // No other classroom was found for this row, so a question mark fills the gap.
        if (r.otraAula < 0) return plat::Formatear(dosAulas, {"?"});
        return plat::Formatear(dosAulas, {SinBlancos(std::string(plat::TextoCampo(Aulas[r.otraAula].Abrev)))});
      case TCondicionRota::Motivo::AulaLlena:
        return plat::Formatear(llena, {std::to_string(r.clases), std::to_string(r.caben)});
    }
    return {};
  };
  // Every lesson named, within what a message box can show.
  constexpr std::size_t kMaximo = 40;
  for (std::size_t k = 0; k < rotas.size() && k < kMaximo; ++k)
    texto += TextoLeccion(rotas[k].sesion) + ": " + porque(rotas[k]) + "\n";
  // With 45 rows, 40 are named and this line reports the other 5.
  if (rotas.size() > kMaximo)
    texto += plat::Formatear(Traducir("SYOtras", "... y %s más", buffer),
                             {std::to_string(rotas.size() - kMaximo)}) +
             "\n";
  Mensaje(texto, TitulosMensaje[0], plat::MB_ICONWARNING);
}
