#include "dialogs/Redimensiona.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "model/K.h"
#include "platform/ui/Ui.h"

namespace {

bool SemanaValida(int32_t dias, int32_t horas) {
  return dias >= 1 && dias <= MaxDias && horas >= 1 && horas <= MaxHoras;
}

// Old and new week: slot d x 2H + p becomes d x 2H' + p when it fits.
struct Cambio {
  int dias, porDia, diasN, porDiaN;
  // The new slot, or -1 when the cell falls outside the new week.
  int32_t Slot(int32_t s) const {
    if (s < 0) return -1;
    const int d = s / porDia, p = s % porDia;
    if (d >= diasN || p >= porDiaN) return -1;
    return d * porDiaN + p;
  }
};

// Rewrites every new cell of one grid of 280 entries from its old layout.
template <class T>
void Recolocar(T* rejilla, const Cambio& c, T vacio) {
  T antes[PosicionesSemana];
  std::copy(rejilla, rejilla + PosicionesSemana, antes);
  for (int d = 0; d < c.diasN; ++d)
    for (int p = 0; p < c.porDiaN; ++p)
      rejilla[d * c.porDiaN + p] = (d < c.dias && p < c.porDia) ? antes[d * c.porDia + p] : vacio;
}

void RecolocarEntidades(TEntidad* arr, int32_t num, int capacidad, const Cambio& c) {
  if (!arr) return;
  for (int32_t i = 0; i < num && i < capacidad; ++i) {
    Recolocar<char>(arr[i].Marcas, c, '.');
    int32_t* ocup = Ocupacion(&arr[i]);
    const int capas = CapasOcupacion(&arr[i]);
    for (int l = 0; ocup && l < capas; ++l) Recolocar<int32_t>(ocup + l * PosicionesSemana, c, VACIO);
  }
}

bool LineaReal(int32_t l) { return l >= 0 && l < MaxLineas; }

// A participant row keeps only whole lessons: a lesson some of whose
// columns fell out of the week is taken out of the row.
void PodarLecciones(TConexion& cx, int fila) {
  TCeldaConexion* m = MatrizDe(cx) + fila * cx.Columnas;
  for (int k = 0; k < cx.Columnas;) {
    if (!LineaReal(m[k].Linea)) {
      ++k;
      continue;
    }
    const int ancho = std::max<int>(m[k].AnchoLeccion, 1);
    bool entera = m[k].PosLeccion <= 0 && k + ancho <= cx.Columnas;
    for (int j = 1; entera && j < ancho; ++j)
      entera = m[k + j].Linea == m[k].Linea && m[k + j].PosLeccion == j;
    if (entera) {
      k += ancho;
      continue;
    }
    // Clear the broken run: this cell and the continuation cells after it.
    const int32_t linea = m[k].Linea;
    InicializarCeldaConexion(m[k]);
    for (++k; k < cx.Columnas && m[k].Linea == linea && m[k].PosLeccion > 0; ++k)
      InicializarCeldaConexion(m[k]);
  }
}

void RecolocarConexiones(const Cambio& h, int unidad) {
  if (!Conexiones) return;
  const Cambio c{h.dias, h.porDia / unidad, h.diasN, h.porDiaN / unidad};
  const int columnasN = c.diasN * c.porDiaN;
  for (int n = 0; n < MaxConexiones; ++n) {
    TConexion& cx = Conexiones[n];
    TCeldaConexion* viejo = MatrizDe(cx);
    // Only a matrix laid out on the week in force can be moved.
    if (!viejo || cx.Filas < 0 || cx.Columnas != c.dias * c.porDia) continue;
    const std::size_t celdas = static_cast<std::size_t>(cx.Filas + 1) * columnasN + 1;
    auto* nuevo = static_cast<TCeldaConexion*>(std::malloc(celdas * sizeof(TCeldaConexion)));
    if (!nuevo) {
      // Without room for the new layout the matrix is dropped; name
      // resolution lays it out afresh.
      MemoriaInsuficiente("EN REDIMENSIONA");
      std::free(viejo);
      MatrizDe(cx) = nullptr;
      cx.Filas = cx.Columnas = 0;
      continue;
    }
    for (std::size_t i = 0; i < celdas; ++i) InicializarCeldaConexion(nuevo[i]);
    for (int r = 0; r <= cx.Filas; ++r)
      for (int k = 0; k < cx.Columnas; ++k) {
        const int32_t k2 = c.Slot(k);
        if (k2 >= 0) nuevo[r * columnasN + k2] = viejo[r * cx.Columnas + k];
      }
    std::free(viejo);
    MatrizDe(cx) = nuevo;
    cx.Columnas = columnasN;
    for (int r = 0; r < cx.Filas; ++r) PodarLecciones(cx, r);
    NumerarBloquesConexion(n);
  }
  // A connected session names the matrix column of its lesson.
  for (int32_t s = 0; Sesiones && s <= UltimaSesion && s < MaxSesiones; ++s) {
    TSesion& m = Sesiones[s];
    const bool conectada = (m.NCon > 0 && m.NCon < MaxConexiones) ||
                           (m.NConFlex > 0 && m.NConFlex < MaxConexiones);
    if (!conectada || m.ColumnaMatriz >= 254) continue;
    const int32_t k2 = c.Slot(m.ColumnaMatriz);
    m.ColumnaMatriz = (k2 >= 0 && k2 < 254) ? static_cast<uint8_t>(k2) : SIN_FILA;
  }
}

}  // namespace

std::vector<int32_t> SesionesFueraDeSemana(int32_t dias, int32_t horas) {
  std::vector<int32_t> fuera;
  if (!Sesiones || !SemanaValida(NumDias, NumHoras)) return fuera;
  const int porDia = PosicionesPorDia();
  for (int32_t s = 0; s <= UltimaSesion && s < MaxSesiones; ++s) {
    const TSesion& m = Sesiones[s];
    if (m.Posicion < 0 || !LineaReal(m.Linea)) continue;
    const int d = m.Posicion / porDia, p = m.Posicion % porDia;
    // The whole span must fit, not only the start.
    if (d >= dias || p + std::max<int>(m.Duracion, 1) > horas * 2) fuera.push_back(s);
  }
  return fuera;
}

std::vector<int32_t> Redimensiona(int32_t dias, int32_t horas) {
  std::vector<int32_t> quitadas;
  if (!SemanaValida(dias, horas) || !SemanaValida(NumDias, NumHoras)) return quitadas;
  if (dias == NumDias && horas == NumHoras) return quitadas;

  // A lesson cut by the new end of the day would leave half a ring behind.
  quitadas = SesionesFueraDeSemana(dias, horas);
  for (int32_t s : quitadas)
    if (Sesiones[s].Posicion >= 0) QuitarSesion(s);

  const Cambio c{NumDias, NumHoras * 2, dias, horas * 2};
  RecolocarEntidades(Grupos, NumGrupos, MaxGrupos, c);
  RecolocarEntidades(Profes, NumProfes, MaxProfes, c);
  RecolocarEntidades(Aulas, NumAulas, MaxAulas, c);
  for (int32_t i = 0; LineasAsig && i < NumLineas && i < MaxLineas; ++i)
    Recolocar<char>(LineasAsig[i].Marcas, c, '.');

  for (int32_t s = 0; Sesiones && s <= UltimaSesion && s < MaxSesiones; ++s)
    if (Sesiones[s].Posicion >= 0) Sesiones[s].Posicion = c.Slot(Sesiones[s].Posicion);

  for (int i = 0; TextosLibres && i < MaxTextosLibres; ++i) {
    TTextoLibre& t = TextosLibres[i];
    if (t.Posicion >= 0) t.Posicion = static_cast<int16_t>(c.Slot(t.Posicion));
  }

  RecolocarConexiones(c, MediasHoras ? 1 : 2);

  VaciarHistoriaDeshacer();
  return quitadas;
}
