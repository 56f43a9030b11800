#include "model/Disgregar.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "model/Anillo.h"
#include "model/CacheBusqueda.h"
#include "model/Globales.h"

namespace {

bool ConexionValida(int32_t n) { return n > 0 && n < MaxConexiones; }

void UnaUnidad(TSesion& m) {
  m.PosicionLeccion = 0;
  m.AnchoLeccion = 1;
  m.IdBloque = static_cast<int16_t>(NINGUNO);
  m.PuestaAMano = 1;
  m.ColumnaBloque = 0;
}

// The cell of matrix n at the session's row and column, or null.
TCeldaConexion* CeldaDe(int32_t n, const TSesion& m) {
  if (!Conexiones || !ConexionValida(n)) return nullptr;
  TConexion& cx = Conexiones[n];
  TCeldaConexion* matriz = MatrizDe(cx);
  if (!matriz || m.FilaMatriz >= cx.Filas || m.ColumnaMatriz >= cx.Columnas) return nullptr;
  return &matriz[m.FilaMatriz * cx.Columnas + m.ColumnaMatriz];
}

void SepararAnillo(int32_t s) {
  std::vector<int32_t> miembros;
  RecorrerAnillo(s, [&](int32_t x) { miembros.push_back(x); }, UltimaSesion);
  for (int32_t x : miembros) {
    UnaUnidad(Sesiones[x]);
    Sesiones[x].Siguiente = x;
  }
}

// Every column of connection c becomes one ring of the sessions found in
// it, row 0 first. The records are grouped by the matrix they name, not by
// their order, so a file whose records lie in another order (a merged
// timetable) never links two columns.
void SepararConexion(int32_t c) {
  // (matrix, column) -> (row, session)
  std::map<std::pair<int32_t, int>, std::vector<std::pair<int, int32_t>>> columnas;
  for (int32_t i = 0; i <= UltimaSesion && i < MaxSesiones; ++i) {
    TSesion& m = Sesiones[i];
    if (m.NCon != c) continue;
    UnaUnidad(m);
    const int32_t matriz = ConexionValida(m.NConFlex) ? m.NConFlex : c;
    if (m.ColumnaMatriz == SIN_FILA) {
      m.Siguiente = i;
    } else {
      columnas[{matriz, m.ColumnaMatriz}].push_back({m.FilaMatriz, i});
    }
    // The matrix cell mirrors its session.
    const bool real = m.Linea != NINGUNO;
    if (TCeldaConexion* celda = ConexionValida(m.NConFlex) ? CeldaDe(m.NConFlex, m)
                                : real                     ? CeldaDe(c, m)
                                                           : nullptr) {
      celda->PosLeccion = m.PosicionLeccion;
      celda->AnchoLeccion = m.AnchoLeccion;
      celda->ColumnaBloque = m.ColumnaBloque;
    }
  }
  // As sessions are built: the first member names the last, every other
  // member the one before it.
  for (auto& [clave, miembros] : columnas) {
    std::sort(miembros.begin(), miembros.end());
    const std::size_t n = miembros.size();
    for (std::size_t k = 0; k < n; ++k)
      Sesiones[miembros[k].second].Siguiente = miembros[k == 0 ? n - 1 : k - 1].second;
  }
}

}  // namespace

void Disgregar(int32_t s) {
  if (!Sesiones || s < 0 || s > UltimaSesion || s >= MaxSesiones) return;
  const TSesion& m = Sesiones[s];
  if (ConexionValida(m.NCon)) {
    SepararConexion(m.NCon);
  } else if (!ConexionValida(m.NConFlex)) {
    SepararAnillo(s);
  }
  cache::Invalidar();
  SolucionModificada = 1;
}
