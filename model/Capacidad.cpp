/*
 * Measures teaching load and available time in half hours, reading the global line, entity and
 * connection arrays. For the load, HorasClase goes to a group, teacher or classroom function,
 * which passes a line test to HorasLineas; that adds loose lines directly and calls HorasMatriz
 * for connections. For the summary, ResumenPreferencias selects lines or entities,
 * PreferenciasResumen merges the grids of a line or its whole connection, and SumarPreferencias
 * adds the result to the table. Most of this relies on the indices that AsignaClaves resolves in
 * the lines, so it has to run first.
 */
#include "model/Capacidad.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "model/Cadenas.h"
#include "model/Globales.h"
#include "model/Memoria.h"
#include "model/Mensajes.h"
#include "model/Nombres.h"
#include "model/Preferencias.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"

namespace {

// The global counters are clamped here so that loops over the week stay inside the arrays even if
// a counter is out of range.
int Dias() { return std::clamp<int>(NumDias, 0, MaxDias); }
int Horas() { return std::clamp<int>(NumHoras, 0, MaxHoras); }
int32_t LineasEnUso() { return std::clamp<int32_t>(NumLineas, 0, MaxLineas); }
// Number 0 is not a connection, so valid numbers start at 1.
bool NumeroConexion(int32_t n) { return n >= 1 && n < MaxConexiones; }

bool Permitida(char m) { return m == '.' || m == 'p' || m == 'o' || m == 'a' || m == 'd'; }
bool Prohibida(char m) { return m == 'x' || m == 'z'; }

template <std::size_t N>
std::string Campo(const char (&campo)[N]) {
  return std::string(plat::TextoCampo(campo));
}

// Sum over the columns of connection c's matrix of the widest participant
// cell whose line is counted for the entity.
template <class Cuenta>
int32_t HorasMatriz(int32_t c, Cuenta&& cuenta) {
  TConexion& cx = Conexiones[c];
  const TCeldaConexion* m = MatrizDe(cx);
  if (!m || cx.Filas <= 0 || cx.Columnas <= 0) return 0;
  int32_t total = 0;
  for (int k = 0; k < cx.Columnas; ++k) {
    int mayor = 0;
    for (int r = 0; r < cx.Filas; ++r) {
      // Cells are stored row by row, so column k of row r is at r * Columnas + k.
      const TCeldaConexion& celda = m[r * cx.Columnas + k];
      if (celda.Linea < 0 || celda.Linea >= MaxLineas || celda.Duracion == 255) continue;
      // Cells of one column are alternatives in the same time, so they are not added: counted
      // cells of 2 and 3 half hours make the column worth 3.
      if (cuenta(LineasAsig[celda.Linea])) mayor = std::max<int>(mayor, celda.Duracion);
    }
    total += mayor;
  }
  return total;
}

// Class half hours of the lines for which `cuenta` holds: lines outside a
// connection by their hours, a connection once by its matrix, and the
// sessions of a line that its connection does not cover.
template <class Cuenta>
int32_t HorasLineas(Cuenta&& cuenta) {
  if (!LineasAsig || !Conexiones) return 0;
  // A positive entry also marks the connection as already added. One whose matrix gives 0 is
  // worked out again for its next line, which adds nothing to the total.
  std::vector<int32_t> sumas(MaxConexiones, 0);
  int32_t total = 0;
  const int32_t n = LineasEnUso();
  for (int32_t i = 0; i < n; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (!cuenta(l)) continue;
    // The flexible number wins when a line has both, so the line's load is looked up in that
    // connection's matrix.
    const int32_t clave =
        NumeroConexion(l.NConFlex) ? l.NConFlex : (NumeroConexion(l.NCon) ? l.NCon : NINGUNO);
    if (clave == NINGUNO) {
      total += ValorSesiones(l.NHoras);
      continue;
    }
    // With sessions adding up to 6 and connected ones to 4, this line adds 2 of its own; the other
    // 4 come from the matrix.
    const int32_t s = SumaElementosSesion(l.Sesi);
    const int32_t c = SumaElementosSesion(l.SesiCon);
    if (c < s) total += s - c;
    if (sumas[clave] <= 0) {
      sumas[clave] = HorasMatriz(clave, cuenta);
      total += sumas[clave];
    }
  }
  return total;
}

void Limpiar(char* rejilla) {
  // Only the week in use is cleared. Days are packed at two marks per hour, so later bytes of a
  // larger buffer keep their content.
  std::memset(rejilla, '.', static_cast<std::size_t>(Dias()) * Horas() * 2);
}

template <std::size_t N>
bool Coincide(const char* patron, const char (&campo)[N]) {
  // A null pattern becomes an empty one, which matches only an empty field.
  return CompararComodin(patron ? patron : "", Campo(campo).c_str(), 0) != 0;
}

// A real record's grid merged into `rejilla`.
void FundirEntidad(char* rejilla, const TEntidad* entidades, int32_t capacidad, int32_t id) {
  // An index outside the array, as for an unresolved name, leaves the grid unchanged.
  if (entidades && id >= 0 && id < capacidad) FundirPreferencias(rejilla, entidades[id].Marcas, 0);
}

// A resolved index that is not a real record matches any pattern.
bool CoincideEntidad(const char* patron, const TEntidad* entidades, int32_t capacidad, int32_t id) {
  if (!entidades || id < 0 || id >= capacidad) return true;
  return Coincide(patron, entidades[id].Abrev);
}

}  // namespace

int32_t ContarHuecosPermitidos(const char* rejilla, const char* codigo) {
  if (!rejilla) return 0;
  char copia[PosicionesSemana];
  // Merging the code must not alter the caller's grid, so it is done on a copy. The grid must hold
  // PosicionesSemana marks whatever the week in use.
  std::memcpy(copia, rejilla, sizeof copia);
  if (codigo) FundirCodigoPreferencias(copia, codigo, 0);

  const int porDia = Horas() * 2;
  const int usadas = Dias() * porDia;
  int32_t cuenta = 0;
  for (int k = 0; k < usadas; ++k) {
    const char m = copia[k];
    if (Permitida(m))
      ++cuenta;
    else if (m >= '1' && m <= '9')
      cuenta += m - '0';
  }
  if (!codigo) return cuenta;

  // Items for a number of days: that many days of the window are lost,
  // less what is prohibited there already.
  const std::size_t largo = strnlen(codigo, TamCodigoPreferencias - 1);
  // Items are four characters long, and an incomplete one at the end is ignored. The first is the
  // number of days, the third and fourth the start and end of the window as offsets from "0", end
  // not included.
  for (std::size_t i = 0; i + 4 <= largo && i < 4 * ItemsPreferencia; i += 4) {
    const char* c = codigo + i;
    // Only items that begin with a digit from 1 to 9 and do not have "B" second take time away
    // here.
    if (c[0] < '1' || c[0] > '9' || c[1] == 'B' || c[1] == '\0') continue;
    const int dias = std::min(c[0] - '0', Dias());
    const int primera = std::clamp(c[2] - '0', 0, porDia);
    const int fin = std::clamp(c[3] - '0', 0, porDia);
    // Two days with a window from 0 to 4 take away 8. If 3 positions in that window are prohibited
    // over the week, they are given back below and the net loss is 5.
    const int32_t w = std::max(0, fin - primera) * dias;
    cuenta -= w;
    int32_t halladas = 0;
    for (int d = 0; d < Dias(); ++d)
      for (int p = primera; p < fin; ++p)
        if (Prohibida(copia[d * porDia + p]) && halladas < w) ++halladas;
    cuenta += halladas;
  }
  return cuenta;
}

int32_t HorasClase(int tipo, int32_t indice) {
  switch (tipo) {
    case CLASE_GRUPO:
      return HorasClaseGrupo(indice);
    case CLASE_PROF:
      return HorasClaseProf(indice);
    case CLASE_AULA:
      return HorasClaseAula(indice);
    default:
      return 0;
  }
}

int32_t HorasClaseGrupo(int32_t g) {
  if (g < 0 || g >= MaxGrupos) return 0;
  return HorasLineas([g](const TLineaAsig& l) { return l.IdGrupo == g; });
}

int32_t HorasClaseAula(int32_t a) {
  if (a < 0 || a >= MaxAulas) return 0;
  return HorasLineas([a](const TLineaAsig& l) { return l.IdAula == a; });
}

int32_t HorasClaseProf(int32_t p) {
  if (p < 0 || p >= MaxProfes || !Profes) return 0;
  // Lines already resolved to this teacher come first; the assignment rows below add the load that
  // is recorded there by abbreviation.
  int32_t total = HorasLineas([p](const TLineaAsig& l) { return l.IdProf == p; });
  const std::string abrev = Campo(Profes[p].Abrev);
  // An empty abbreviation would equal every unused teacher column of the rows, so it stops here.
  if (abrev.empty() || !FilasAsigProf) return total;
  const int32_t n = std::clamp<int32_t>(NumAsigProf, 0, MaxAsigProf);
  for (int32_t r = 0; r < n; ++r) {
    const TAsigProf& f = FilasAsigProf[r];
    for (int c = 0; c < 10; ++c) {
      if (Campo(f.Prof[c]) != abrev) continue;
      const double horas = HorasAsigNivelCurso(Campo(f.Asig).c_str(), Campo(f.Nivel).c_str(),
                                               Campo(f.Curso).c_str());
      // Hours are cut to a whole number before multiplying: 3 half hours with NGr 2 add 6. A
      // teacher named in two columns of a row is counted for both.
      total += static_cast<int32_t>(horas) * f.NGr[c];
    }
  }
  return total;
}

// Compares texts rather than resolved indices. A matching group without such a line does not end
// the search; the next group of the same level and course is tried.
double HorasAsigNivelCurso(const char* asig, const char* nivel, const char* curso) {
  if (!Grupos || !LineasAsig || !asig || !nivel || !curso) return 0;
  const int32_t grupos = std::clamp<int32_t>(NumGrupos, 0, MaxGrupos);
  const int32_t n = LineasEnUso();
  for (int32_t g = 0; g < grupos; ++g) {
    const TEntidad& e = Grupos[g];
    if (e.Id == NINGUNO) continue;
    if (plat::TextoCampo(e.G.Nivel, 5) != nivel || plat::TextoCampo(e.G.Curso) != curso) continue;
    const std::string_view abrev = plat::TextoCampo(e.Abrev);
    for (int32_t i = 0; i < n; ++i) {
      const TLineaAsig& l = LineasAsig[i];
      // Only lines with "*" as teacher count, and the first one found gives the result.
      if (plat::TextoCampo(l.Prof) == "*" && plat::TextoCampo(l.Asig) == asig &&
          plat::TextoCampo(l.Grup) == abrev)
        return ValorSesiones(l.NHoras);
    }
  }
  return 0;
}

int32_t HorasPonderadasGrupo(int32_t g, int32_t horasClase) {
  // This also keeps the division at the end from dividing by zero.
  if (horasClase <= 0) return 1;
  if (!LineasAsig || !NomAsig) return 1;
  int64_t suma = 0;
  // Once a line of this group has been counted for a connection, its other lines there are
  // skipped, so the first one's weighting and hours stand for all.
  bool marcadas[MaxConexiones] = {};
  const int32_t n = LineasEnUso();
  for (int32_t i = 0; i < n; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (l.IdGrupo != g || l.IdAsig < 0 || l.IdAsig >= MaxNomAsig) continue;
    const bool conNumero = l.NCon >= 0 && l.NCon < MaxConexiones;
    if (conNumero && marcadas[l.NCon]) continue;
    suma += static_cast<int64_t>(NomAsig[l.IdAsig].Pond) * ValorSesiones(l.NHoras);
    if (conNumero) marcadas[l.NCon] = true;
  }
  // The division drops the remainder before adding 1: a sum of 50 over 20 class half hours gives
  // 3. The sum is 64-bit and capped on return so that large products do not overflow.
  return static_cast<int32_t>(std::min<int64_t>(suma / horasClase + 1, INT32_MAX));
}

void SumarPreferencias(const char* rejilla, TResumenHora* tabla) {
  if (!rejilla || !tabla) return;
  const int horas = Horas();
  for (int d = 0; d < Dias(); ++d) {
    for (int j = 0; j < horas; ++j) {
      // The table has one entry per hour and the grid two marks. With 8 hours a day, day 1 hour 2
      // is entry 10 and marks 20 and 21. Marks of neither kind, digits included, are not counted.
      TResumenHora& t = tabla[d * horas + j];
      const char primera = rejilla[d * horas * 2 + 2 * j];
      const char segunda = rejilla[d * horas * 2 + 2 * j + 1];
      if (Permitida(primera)) ++t.Permitidas1;
      if (Prohibida(primera)) ++t.Prohibidas1;
      if (Permitida(segunda)) ++t.Permitidas2;
      if (Prohibida(segunda)) ++t.Prohibidas2;
    }
  }
}

void PreferenciasResumen(int32_t linea, const char* grupo, const char* prof, const char* aula,
                         char* rejilla, uint8_t* hechas) {
  if (!rejilla) return;
  // Clearing comes before the checks on the line, so a bad index still leaves a usable grid with
  // every position in use at ".".
  Limpiar(rejilla);
  if (!LineasAsig || linea < 0 || linea >= MaxLineas) return;
  auto fundir = [&](const TLineaAsig& l) {
    FundirEntidad(rejilla, Profes, MaxProfes, l.IdProf);
    FundirEntidad(rejilla, Grupos, MaxGrupos, l.IdGrupo);
    FundirEntidad(rejilla, Aulas, MaxAulas, l.IdAula);
    FundirCodigoPreferencias(rejilla, l.CodPref, 0);
  };
  const TLineaAsig& l = LineasAsig[linea];
  // Only the ordinary connection number joins lines here; a line with just a flexible one is
  // summarised alone.
  if (!NumeroConexion(l.NCon)) {
    fundir(l);
    if (hechas) hechas[linea] = 1;
    return;
  }
  const int32_t n = LineasEnUso();
  for (int32_t m = 0; m < n; ++m) {
    const TLineaAsig& o = LineasAsig[m];
    if (o.Id == NINGUNO || o.NCon != l.NCon) continue;
    // Every member goes into the grid, whether or not it matches the patterns. The patterns only
    // decide which members are marked as done.
    fundir(o);
    if (hechas && CoincideEntidad(prof, Profes, MaxProfes, o.IdProf) &&
        CoincideEntidad(grupo, Grupos, MaxGrupos, o.IdGrupo) &&
        CoincideEntidad(aula, Aulas, MaxAulas, o.IdAula))
      hechas[m] = 1;
  }
}

void ResumenPreferencias(const char* asig, const char* grupo, const char* prof, const char* aula,
                         int tipo, TResumenHora* tabla) {
  // Checked before the hour-glass goes on, because it is turned off only at the end of the
  // function.
  if (!tabla) return;
  plat::ui().TextoEstado(0, plat::Win1252AUtf8(Traducir("STrabajando", " - Trabajando . . .")));
  plat::ui().RelojArena(true);
  std::fill(tabla, tabla + static_cast<std::size_t>(Dias()) * Horas(), TResumenHora{});

  if (tipo == RESUMEN_LINEAS && LineasAsig) {
    // Marks the lines already covered by an earlier member's connection, so that a connection is
    // not added to the table again for each of them.
    std::vector<uint8_t> hechas(MaxLineas, 0);
    char rejilla[PosicionesSemana];
    const int32_t n = LineasEnUso();
    for (int32_t i = 0; i < n; ++i) {
      const TLineaAsig& l = LineasAsig[i];
      if (hechas[i] || l.Id == NINGUNO || !Coincide(asig, l.Asig) || !Coincide(prof, l.Prof) ||
          !Coincide(grupo, l.Grup))
        continue;
      bool conAula = false;
      // A line may list several classrooms; one that matches is enough.
      for (const auto& a : l.Aula) conAula = conAula || Coincide(aula, a);
      if (!conAula) continue;
      // PreferenciasResumen clears only the week in use, so the whole buffer is set here first.
      std::memset(rejilla, '.', sizeof rejilla);
      PreferenciasResumen(i, grupo, prof, aula, rejilla, hechas.data());
      SumarPreferencias(rejilla, tabla);
    }
  } else if (tipo >= RESUMEN_GRUPOS && tipo <= RESUMEN_AULAS) {
    const TEntidad* entidades = tipo == RESUMEN_GRUPOS   ? Grupos
                                : tipo == RESUMEN_PROFES ? Profes
                                                         : Aulas;
    const int32_t num = tipo == RESUMEN_GRUPOS   ? NumGrupos
                        : tipo == RESUMEN_PROFES ? NumProfes
                                                 : NumAulas;
    // For entities only the pattern of their own kind is used, and their stored marks are added
    // directly, with no merging.
    const char* patron = tipo == RESUMEN_GRUPOS ? grupo : tipo == RESUMEN_PROFES ? prof : aula;
    if (entidades)
      for (int32_t i = 0; i < std::clamp<int32_t>(num, 0, MaxGrupos); ++i)
        if (entidades[i].Id != NINGUNO && Coincide(patron, entidades[i].Abrev))
          SumarPreferencias(entidades[i].Marcas, tabla);
  }

  plat::ui().TextoEstado(0, " ");
  plat::ui().RelojArena(false);
}
