/*
 * Builds the preference summary as plain text cells, with no widget involved. The patterns are
 * tidied and passed to ResumenPreferencias, which fills one counter entry per day and hour. Those
 * entries are then laid out under three heading rows, with the hour number in column 0 and two
 * columns for each day.
 */
#include "dataentry/ResumenPref.h"

#include <cstdio>
#include <memory>

#include "model/Capacidad.h"
#include "model/Globales.h"
#include "model/Mensajes.h"

namespace {

std::string Patron(std::string p) {
  while (!p.empty() && p.front() == ' ') p.erase(p.begin());
  while (!p.empty() && p.back() == ' ') p.pop_back();
  // Cutting comes after trimming, so leading blanks do not use up the 10 characters.
  if (p.size() > 10) p.resize(10);
  return p;
}

std::string Par(int a, int b) {
  char t[32];
  std::snprintf(t, sizeof t, "%d/%d", a, b);
  return t;
}

}  // namespace

TTablaResumenPref TablaResumenPref(int tipo, const std::string& asig, const std::string& grupo,
                                   const std::string& prof, const std::string& aula,
                                   const std::vector<std::string>& dias) {
  TTablaResumenPref r;
  const int nd = std::max(0, std::min<int>(NumDias, MaxDias));
  const int nh = std::max(0, std::min<int>(NumHoras, MaxHoras));
  auto tabla = std::make_unique<TResumenHora[]>(MaxResumenHoras);
  if (tipo >= 1 && tipo <= 4)
    ResumenPreferencias(Patron(asig).c_str(), Patron(grupo).c_str(), Patron(prof).c_str(),
                        Patron(aula).c_str(), tipo - 1, tabla.get());
  // Five days of six hours give 11 columns and 9 rows.
  r.Columnas = nd * 2 + 1;
  r.Filas = nh + 3;
  r.Celdas.assign(static_cast<std::size_t>(r.Filas),
                  std::vector<std::string>(static_cast<std::size_t>(r.Columnas)));
  r.ColumnaOculta.assign(static_cast<std::size_t>(r.Columnas), false);
  auto celda = [&r](int fila, int col) -> std::string& {
    return r.Celdas[static_cast<std::size_t>(fila)][static_cast<std::size_t>(col)];
  };
  for (int d = 0; d < nd; ++d) {
    // A day without a name in `dias` keeps an empty heading.
    if (d < static_cast<int>(dias.size())) celda(0, 2 * d + 1) = dias[static_cast<std::size_t>(d)];
    if (MediasHoras) {
      celda(1, 2 * d + 1) = "1\xaa/2";
      celda(1, 2 * d + 2) = "2\xaa/2";
    } else {
      // The hidden column is still filled below, so the column positions stay the same with either
      // setting.
      r.ColumnaOculta[static_cast<std::size_t>(2 * d + 2)] = true;
    }
    celda(2, 2 * d + 1) = celda(2, 2 * d + 2) = ".p/xz";
  }
  celda(1, 0) = Traducir("SHora", "Hora");
  for (int h = 0; h < nh; ++h) {
    char t[16];
    std::snprintf(t, sizeof t, "%2d", h + 1);
    celda(h + 3, 0) = t;
    for (int d = 0; d < nd; ++d) {
      // Entries run day by day: with NumHoras 6, d = 1 and h = 2 read entry 8, shown in row 5,
      // columns 3 and 4.
      const TResumenHora& e = tabla[static_cast<std::size_t>(d * NumHoras + h)];
      celda(h + 3, 2 * d + 1) = Par(e.Permitidas1, e.Prohibidas1);
      celda(h + 3, 2 * d + 2) = Par(e.Permitidas2, e.Prohibidas2);
    }
  }
  return r;
}
