#include "model/Conexiones.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "model/Cadenas.h"
#include "model/Enumeracion.h"
#include "model/Globales.h"
#include "model/Mensajes.h"

int32_t ContadorBloques = -1;

namespace {

constexpr int MaxNivelesFlex = 21;    // levels 0..20
constexpr int MaxMiembrosNivel = 20;  // members of one level that take part in the search
constexpr int MaxElementos = 14;      // elements of a session text
constexpr int32_t PasosMaximos = 20000;
constexpr int32_t PasosAgotados = 21000;
constexpr int32_t MaxMiembrosLista = 100;

bool g_fallarReserva = false;
int32_t g_pruebas = 0;  // trials of the last flexible layout

enum class Clase { Fin, Abre, Cierra, Punto, Longitud, Otro };

// Elements of the per-line data: lengths in half hours and the markers "(",
// ")" and "."; a consumed entry ("*") and anything else is no element.
Clase ClaseElemento(uint8_t e) {
  if (e == 0) return Clase::Fin;
  if (e == '(') return Clase::Abre;
  if (e == ')') return Clase::Cierra;
  if (e == '.') return Clase::Punto;
  if (e < '(') return Clase::Longitud;
  return Clase::Otro;
}

int Unidad() { return MediasHoras ? 1 : 2; }
int ColumnasMatriz() { return NumDias * NumHoras * (MediasHoras ? 2 : 1); }

bool LineaReal(int32_t l) { return l >= 0 && l < MaxLineas; }
bool TieneNCon(int16_t ncon) { return ncon >= 1 && ncon < MaxConexiones; }

// Two lines share a teacher or a classroom.
bool Comparten(const TLineaAsig& a, const TLineaAsig& b) {
  return (a.IdProf != NINGUNO && a.IdProf == b.IdProf) ||
         (a.IdAula != NINGUNO && a.IdAula == b.IdAula);
}

// The member lines of connection n, in list order.
std::vector<int32_t> Miembros(int32_t n) {
  std::vector<int32_t> v;
  if (!Conexiones || n < 0 || n >= MaxConexiones) return v;
  const int32_t* lista = MiembrosDe(Conexiones[n]);
  if (!lista) return v;
  // The list holds MiembrosConexion[n] lines and a closing -1.
  const int tope = std::min<int>(std::max<int>(MiembrosConexion[n], 0), MaxMiembrosLista);
  for (int i = 0; i < tope && lista[i] != -1; ++i) v.push_back(lista[i]);
  return v;
}

TCeldaConexion& Celda(TConexion& cx, int fila, int col) {
  return MatrizDe(cx)[fila * cx.Columnas + col];
}

// Columns of a parenthesised group starting after element i.
int AnchoGrupo(const uint8_t* e, int i, int u) {
  int w = 0;
  for (int k = i + 1; k < MaxElementos && e[k] != 0 && e[k] != ')'; ++k) {
    const Clase c = ClaseElemento(e[k]);
    if (c == Clase::Longitud) w += e[k] / u;
    // A "." in a group takes one column, as the layout walks it.
    if (c == Clase::Punto) w += 1;
  }
  return w;
}

bool Reservar(TConexion& cx, int filas, int columnas) {
  if (g_fallarReserva) {
    g_fallarReserva = false;
    return false;
  }
  const std::size_t celdas = static_cast<std::size_t>(filas + 1) * columnas + 1;
  auto* m = static_cast<TCeldaConexion*>(std::malloc(celdas * sizeof(TCeldaConexion)));
  if (!m) return false;
  for (std::size_t i = 0; i < celdas; ++i) InicializarCeldaConexion(m[i]);
  MatrizDe(cx) = m;
  cx.Filas = filas;
  cx.Columnas = columnas;
  return true;
}

// ConflictoEnColumna with the member list at hand (the flexible search asks
// it for every column it tries).
bool Conflicto(TConexion& cx, const std::vector<int32_t>& miembros, int32_t linea, int columna) {
  // Some member whose NCON is `a` shares a teacher or classroom with `otra`.
  auto miembroComparte = [&](int16_t a, const TLineaAsig& otra) {
    for (int32_t m : miembros)
      if (LineaReal(m) && LineasAsig[m].NCon == a && Comparten(LineasAsig[m], otra)) return true;
    return false;
  };
  const TLineaAsig& l = LineasAsig[linea];
  for (int r = 0; r < cx.Filas; ++r) {
    const int32_t otra = Celda(cx, r, columna).Linea;
    if (!LineaReal(otra) || otra == linea) continue;
    const TLineaAsig& m = LineasAsig[otra];
    const bool tl = TieneNCon(l.NCon), tm = TieneNCon(m.NCon);
    if (tl && tm && l.NCon == m.NCon) continue;
    if (!tl && tm) {
      if (miembroComparte(m.NCon, l)) return true;
    } else if (tl && !tm) {
      if (miembroComparte(l.NCon, m)) return true;
    } else if (!tl && !tm) {
      if (Comparten(l, m)) return true;
    } else {
      for (int32_t a : miembros)
        if (LineaReal(a) && LineasAsig[a].NCon == l.NCon && miembroComparte(m.NCon, LineasAsig[a]))
          return true;
    }
  }
  return false;
}

// ---- Walking a line's entries -----------------------------------------------

// The lesson under way while a line's entries are walked: its width in
// columns and the position of the next cell within it.
struct TLeccionEnCurso {
  int o = 0, w = 1;
  bool grupo = false;
};

// Walks the connection entries of a line: a group "(" .. ")" is one lesson
// of the group's width, a length longer than the unit one lesson of its
// own, each wide lesson a block of its own. `punto(leccion)` is called at a
// dot, `tramo(leccion, columnas)` at a length to place its cells; either
// stops the walk by returning false.
template <class Punto, class Tramo>
bool RecorrerEntradas(const uint8_t* e, int u, Punto punto, Tramo tramo) {
  TLeccionEnCurso l;
  for (int i = 0; i < MaxElementos && e[i] != 0; ++i) {
    switch (ClaseElemento(e[i])) {
      case Clase::Punto:
        if (!punto(l)) return false;
        break;
      case Clase::Abre:
        l.w = AnchoGrupo(e, i, u);
        l.o = 0;
        ++ContadorBloques;
        l.grupo = true;
        break;
      case Clase::Cierra:
        l.o = 0;
        l.w = 1;
        l.grupo = false;
        break;
      case Clase::Longitud: {
        const int largo = e[i];
        // Inside a group every cell keeps the group's width.
        if (largo > u && !l.grupo) {
          l.w = largo / u;
          l.o = 0;
          if (l.w > 1) ++ContadorBloques;
        }
        if (!tramo(l, largo / u)) return false;
        if (!l.grupo && largo > u) {
          l.o = 0;
          l.w = 1;
        }
        break;
      }
      default:
        break;
    }
  }
  return true;
}

// A cell of the lesson under way; the position moves on inside wide lessons.
void PonerCelda(TCeldaConexion& c, int32_t linea, int u, int16_t ncon, TLeccionEnCurso& l) {
  c.Linea = linea;
  c.Duracion = static_cast<uint8_t>(u);
  c.PosLeccion = static_cast<int16_t>(l.o);
  c.AnchoLeccion = static_cast<int16_t>(l.w);
  c.NCon = ncon;
  c.IdBloque = static_cast<int16_t>(l.w > 1 ? ContadorBloques : NINGUNO);
  if (l.w > 1) ++l.o;
}

// ---- Ordinary layout --------------------------------------------------------

void MaquetarFilaOrdinaria(TConexion& cx, int32_t n, int fila, int32_t linea, int u) {
  if (!LineaReal(linea)) return;
  const int columnas = cx.Columnas;
  int j = 0;
  RecorrerEntradas(
      DatosLineas[linea].EntradasCon, u,
      [&](TLeccionEnCurso& l) {
        if (!l.grupo) {
          l.o = 0;
          l.w = 1;
        } else {
          // A dot inside a group shapes its column but names no line.
          if (j < columnas) {
            TCeldaConexion& c = Celda(cx, fila, j);
            c.Duracion = static_cast<uint8_t>(u);
            c.PosLeccion = static_cast<int16_t>(l.o);
            c.AnchoLeccion = static_cast<int16_t>(l.w);
          }
          if (l.w > 1) ++l.o;
        }
        ++j;
        return true;
      },
      [&](TLeccionEnCurso& l, int ancho) {
        for (int k = 0; k < ancho && j < columnas; ++k, ++j)
          PonerCelda(Celda(cx, fila, j), linea, u, static_cast<int16_t>(n), l);
        return true;
      });
}

// ---- Flexible layout --------------------------------------------------------

struct EstadoFlexible {
  int32_t conexion = 0;
  int32_t ultimoNivel = 0;  // L
  int32_t miembros[MaxNivelesFlex][MaxMiembrosNivel] = {};
  int32_t num[MaxNivelesFlex] = {};
  uint64_t cuenta[MaxNivelesFlex] = {};
  uint64_t paso[MaxNivelesFlex] = {};
  uint8_t orden[MaxNivelesFlex][MaxMiembrosPermutacion] = {};
  uint8_t mejorOrden[MaxNivelesFlex][MaxMiembrosPermutacion] = {};
  int32_t nivelEn[MaxNivelesFlex] = {};  // level laid out at position p (row p - 1)
  int32_t anchoMultiple[MaxNivelesFlex] = {};
  int32_t anchoPrimera[MaxNivelesFlex] = {};
  int32_t ultimaColumna[MaxNivelesFlex] = {};
  bool hayLargas = false;
  int32_t pasos = 0;
  int32_t anchoNecesario = 0;
  int32_t mejor = 100;
  int32_t contadorInicial = -1;
  std::vector<int32_t> todos;  // every member of the connection
};
EstadoFlexible g_flex;

void GuardarMejorOrden() {
  std::memcpy(g_flex.mejorOrden, g_flex.orden, sizeof g_flex.orden);
}

// Another row holds a lesson of at least `ancho` + 1 columns that runs through
// column k from the `ancho` columns before it.
bool LeccionCruzaColumna(TConexion& cx, int fila, int k, int ancho) {
  for (int r = 0; r < cx.Filas; ++r) {
    if (r == fila) continue;
    const TCeldaConexion& c = Celda(cx, r, k);
    if (!LineaReal(c.Linea) || c.AnchoLeccion <= ancho || c.PosLeccion <= 0) continue;
    bool misma = true;
    for (int a = 1; a <= ancho; ++a) misma = misma && Celda(cx, r, k - a).Linea == c.Linea;
    if (misma) return true;
  }
  return false;
}

// The cell `ancho` columns to the left in this row teaches the same subject
// to the same group as `linea`, and neither is of type "B".
bool MismaAsigAIzquierda(TConexion& cx, int fila, int k, int ancho, const TLineaAsig& l) {
  const int32_t izq = Celda(cx, fila, k - ancho).Linea;
  if (!LineaReal(izq)) return false;
  const TLineaAsig& m = LineasAsig[izq];
  return m.IdAsig == l.IdAsig && m.IdGrupo == l.IdGrupo && m.Tipo != 'B' && l.Tipo != 'B';
}

// A lesson of the same subject and group must not sit next to one that
// another row spreads over several columns.
bool JuntoALeccionLarga(TConexion& cx, int fila, int k, const TLineaAsig& l) {
  if (k > 0 && MismaAsigAIzquierda(cx, fila, k, 1, l) && LeccionCruzaColumna(cx, fila, k, 1))
    return true;
  if (k > 1 && MismaAsigAIzquierda(cx, fila, k, 2, l) && LeccionCruzaColumna(cx, fila, k, 2))
    return true;
  return false;
}

bool MismaNConEnFilas(TConexion& cx, int desde, int hasta, int excluida, int k, int16_t ncon) {
  for (int r = desde; r < hasta; ++r) {
    if (r == excluida) continue;
    const TCeldaConexion& c = Celda(cx, r, k);
    if (LineaReal(c.Linea) && c.NCon == ncon) return true;
  }
  return false;
}

// First column of a run of `ancho` columns where the member may go; -1 none;
// -2 when the member's NCON is elsewhere and no run lies under it.
int BuscarHueco(TConexion& cx, int fila, int32_t linea, int ancho) {
  const TLineaAsig& l = LineasAsig[linea];
  const int columnas = cx.Columnas;
  if (TieneNCon(l.NCon)) {
    int cuenta = 0;
    for (int k = 0; k < columnas; ++k)
      if (MismaNConEnFilas(cx, 0, cx.Filas, fila, k, l.NCon)) ++cuenta;
    for (int s = 0; s + ancho <= columnas; ++s) {
      bool vale = true;
      for (int k = s; k < s + ancho && vale; ++k)
        vale = Celda(cx, fila, k).Linea == NINGUNO && MismaNConEnFilas(cx, 0, fila, -1, k, l.NCon);
      if (vale) return s;
    }
    if (cuenta != 0) return -2;
  }
  for (int s = 0; s + ancho <= columnas; ++s) {
    bool vale = true;
    for (int k = s; k < s + ancho && vale; ++k) {
      vale = Celda(cx, fila, k).Linea == NINGUNO &&
             !Conflicto(cx, g_flex.todos, linea, k) &&
             !(g_flex.hayLargas && JuntoALeccionLarga(cx, fila, k, l));
    }
    if (vale) return s;
  }
  return -1;
}

// Lays one member out in its level's row; false when an element finds no room.
bool MaquetarMiembroFlexible(TConexion& cx, int fila, int32_t linea, int u) {
  DatosLineas[linea].MarcaFlex = 1;
  const int16_t ncon = LineasAsig[linea].NCon;
  return RecorrerEntradas(
      DatosLineas[linea].EntradasCon, u,
      [](TLeccionEnCurso& l) {
        l.o = 0;
        l.w = 1;
        return true;
      },
      [&](TLeccionEnCurso& l, int ancho) {
        if (ancho <= 0) return true;
        const int s = BuscarHueco(cx, fila, linea, ancho);
        if (s < 0) return false;
        for (int k = s; k < s + ancho; ++k) PonerCelda(Celda(cx, fila, k), linea, u, ncon, l);
        return true;
      });
}

// One trial of the current level order and member orders: 1 when every level
// ends before the width the widest level needs.
int32_t ProbarDistribucion() {
  TConexion& cx = Conexiones[g_flex.conexion];
  const int L = g_flex.ultimoNivel;
  const int u = Unidad();
  ++g_pruebas;
  cx.Filas = L + 1;
  for (int r = 0; r <= L; ++r)
    for (int k = 0; k < cx.Columnas; ++k) InicializarCeldaConexion(Celda(cx, r, k));
  for (int32_t& c : g_flex.ultimaColumna) c = 100;
  // Every trial numbers its lessons afresh, so the ids stay small however
  // many trials the search makes.
  ContadorBloques = g_flex.contadorInicial;
  for (int p = 1; p <= L; ++p) {
    const int nivel = g_flex.nivelEn[p];
    const int fila = p - 1;
    if (g_flex.num[nivel] == 0) continue;
    for (int i = 0; i < g_flex.num[nivel]; ++i) {
      const int32_t linea = g_flex.miembros[nivel][g_flex.orden[nivel][i]];
      if (!MaquetarMiembroFlexible(cx, fila, linea, u)) return 0;
    }
    int ultima = -1;
    for (int k = 0; k < cx.Columnas; ++k)
      if (LineaReal(Celda(cx, fila, k).Linea)) ultima = k;
    g_flex.ultimaColumna[nivel] = ultima;
  }
  int mayor = -1;
  bool cabe = true;
  for (int nivel = 1; nivel <= L; ++nivel) {
    mayor = std::max(mayor, g_flex.ultimaColumna[nivel]);
    if (g_flex.ultimaColumna[nivel] >= g_flex.anchoNecesario) cabe = false;
  }
  if (cabe) {
    cx.Filas = L;
    GuardarMejorOrden();
    return 1;
  }
  if (mayor < g_flex.mejor) {
    g_flex.mejor = mayor;
    GuardarMejorOrden();
  }
  return 0;
}

void BuscarDistribucion(int32_t posicion) {
  if (g_flex.pasos > PasosMaximos) return;
  ++g_flex.pasos;
  if (posicion > g_flex.ultimoNivel) {
    if (ProbarDistribucion()) g_flex.pasos = PasosAgotados;
    return;
  }
  const int nivel = g_flex.nivelEn[posicion];
  for (uint64_t k = 0; k < g_flex.cuenta[nivel]; k += g_flex.paso[nivel]) {
    Permutacion(g_flex.num[nivel], k, g_flex.orden[nivel]);
    BuscarDistribucion(posicion + 1);
  }
}

// 1 laid out; 0 no level in 1..20; -1 no memory.
int32_t MaquetarFlexible(TConexion& cx, int32_t n, const std::vector<int32_t>& miembros) {
  const int u = Unidad();
  int L = -1;
  for (int32_t m : miembros) {
    if (!LineaReal(m)) continue;
    DatosLineas[m].MarcaFlex = 0;
    L = std::max<int>(L, LineasAsig[m].NivelCon);
  }
  if (L < 1 || L > MaxNivelesFlex - 1) return 0;
  if (!Reservar(cx, L + 1, ColumnasMatriz())) return -1;
  ContadorBloques = -1;

  g_flex = EstadoFlexible{};
  g_flex.conexion = n;
  g_flex.ultimoNivel = L;
  g_flex.todos = miembros;
  int32_t suma[MaxNivelesFlex] = {};
  for (int32_t m : miembros) {
    if (!LineaReal(m)) continue;
    const int nivel = LineasAsig[m].NivelCon;
    if (nivel < 0 || nivel > L) continue;
    const uint8_t* e = DatosLineas[m].EntradasCon;
    for (int i = 0; i < MaxElementos && e[i] != 0; ++i)
      if (ClaseElemento(e[i]) == Clase::Longitud) suma[nivel] += e[i];
    if (g_flex.num[nivel] < MaxMiembrosNivel) g_flex.miembros[nivel][g_flex.num[nivel]++] = m;
    const uint8_t* s = DatosLineas[m].Longitudes;
    for (int i = 0; i < MaxElementos && s[i] != 0; ++i)
      if (ClaseElemento(s[i]) == Clase::Longitud && s[i] > u) g_flex.hayLargas = true;
  }
  g_flex.anchoNecesario = *std::max_element(suma, suma + MaxNivelesFlex) / u;

  for (int nivel = 0; nivel <= L; ++nivel) {
    for (int i = 0; i < MaxMiembrosPermutacion; ++i) g_flex.orden[nivel][i] = static_cast<uint8_t>(i);
    g_flex.cuenta[nivel] = Factorial(g_flex.num[nivel]);
    g_flex.paso[nivel] = g_flex.cuenta[nivel] > 10000 ? g_flex.cuenta[nivel] / 10 : 1;
    for (int i = 0; i < g_flex.num[nivel]; ++i) {
      const uint8_t* s = DatosLineas[g_flex.miembros[nivel][i]].Longitudes;
      if (ClaseElemento(s[0]) == Clase::Longitud) g_flex.anchoPrimera[nivel] += s[0] / u;
      for (int k = 0; k < MaxElementos && s[k] != 0; ++k)
        if (ClaseElemento(s[k]) == Clase::Longitud && s[k] > u)
          g_flex.anchoMultiple[nivel] += s[k] / u;
    }
  }
  GuardarMejorOrden();
  for (int p = 0; p <= L; ++p) g_flex.nivelEn[p] = p;
  // With lessons longer than a column, the widest levels go first.
  if (g_flex.hayLargas) {
    OrdenarShell(
        L,
        [](int i, int j) {
          const int a = g_flex.nivelEn[i + 1], b = g_flex.nivelEn[j + 1];
          if (g_flex.anchoMultiple[a] != g_flex.anchoMultiple[b])
            return g_flex.anchoMultiple[a] < g_flex.anchoMultiple[b] ? 1 : -1;
          if (g_flex.anchoPrimera[a] != g_flex.anchoPrimera[b])
            return g_flex.anchoPrimera[a] < g_flex.anchoPrimera[b] ? 1 : -1;
          return 0;
        },
        [](int i, int j) { std::swap(g_flex.nivelEn[i + 1], g_flex.nivelEn[j + 1]); });
  }

  g_flex.contadorInicial = ContadorBloques;
  g_flex.pasos = 0;
  g_flex.mejor = 100;
  g_pruebas = 0;
  BuscarDistribucion(1);

  // The final layout: every level in its own row with the best order found.
  for (int p = 0; p <= L; ++p) g_flex.nivelEn[p] = p;
  std::memcpy(g_flex.orden, g_flex.mejorOrden, sizeof g_flex.orden);
  ProbarDistribucion();
  return 1;
}

// ---- Keeping the previous arrangement --------------------------------------

// The previous matrix puts two lines of different NCONs that share a teacher
// or a classroom in one column.
bool PreviaConChoque(TConexion& pv) {
  for (int k = 0; k < pv.Columnas; ++k) {
    for (int r1 = 0; r1 < pv.Filas; ++r1) {
      const int32_t a = Celda(pv, r1, k).Linea;
      if (!LineaReal(a)) continue;
      for (int r2 = r1 + 1; r2 < pv.Filas; ++r2) {
        const int32_t b = Celda(pv, r2, k).Linea;
        if (!LineaReal(b)) continue;
        const TLineaAsig& la = LineasAsig[a];
        const TLineaAsig& lb = LineasAsig[b];
        if ((!TieneNCon(lb.NCon) || lb.NCon != la.NCon) && Comparten(la, lb)) return true;
      }
    }
  }
  return false;
}

using ClaveCelda = std::tuple<int32_t, uint8_t, int16_t, int16_t>;
ClaveCelda Clave(const TCeldaConexion& c) {
  return {c.Linea, c.Duracion, c.PosLeccion, c.AnchoLeccion};
}

// Every cell of the new row takes the first untaken previous cell with the
// same line, length, offset and width (empty cells alike); the previous row
// holds when all of its first `comunes` cells are taken.
bool FilaCoincide(TConexion& pv, TConexion& cx, int fila, int comunes) {
  std::map<ClaveCelda, int> nuevas;
  for (int k = 0; k < cx.Columnas; ++k) ++nuevas[Clave(Celda(cx, fila, k))];
  for (int k = 0; k < pv.Columnas; ++k) {
    auto it = nuevas.find(Clave(Celda(pv, fila, k)));
    if (it != nuevas.end() && it->second > 0) {
      --it->second;
    } else if (k < comunes) {
      return false;
    }
  }
  return true;
}

void ConservarPrevia(int32_t n) {
  if (!ConexionesPrevias) return;
  TConexion& pv = ConexionesPrevias[n];
  TConexion& cx = Conexiones[n];
  if (!MatrizDe(pv) || !MatrizDe(cx) || pv.Filas != cx.Filas || pv.Filas <= 0 ||
      pv.Columnas <= 0)
    return;
  if (PreviaConChoque(pv)) return;
  const int comunes = std::min(pv.Columnas, cx.Columnas);
  for (int r = 0; r < cx.Filas; ++r)
    if (!FilaCoincide(pv, cx, r, comunes)) return;
  TCeldaConexion* m = MatrizDe(cx);
  for (int i = 0; i < (cx.Filas + 1) * cx.Columnas; ++i) InicializarCeldaConexion(m[i]);
  for (int r = 0; r < cx.Filas; ++r)
    for (int k = 0; k < comunes; ++k) Celda(cx, r, k) = Celda(pv, r, k);
  NumerarBloquesConexion(n);
}

}  // namespace

namespace prueba {
void FallarReservaMatriz() { g_fallarReserva = true; }
int32_t PruebasUltimaMaqueta() { return g_pruebas; }
}  // namespace prueba

void InicializarCeldaConexion(TCeldaConexion& c) {
  std::memset(&c, 0, sizeof c);
  c.Linea = NINGUNO;
  c.Duracion = 255;
  c.PosLeccion = -1;
  c.AnchoLeccion = -1;
  c.ColumnaBloque = 0;
  c.NCon = NINGUNO;
  c.IdBloque = NINGUNO;
  c.Fijada = -1;
  c.Reservado = -1;
}

void LiberarDatosLineas() {
  std::free(DatosLineas);
  DatosLineas = nullptr;
}

double NumMiembrosConexion(int32_t n) { return static_cast<double>(Miembros(n).size()); }

int32_t ConstruirMatrizConexion(int32_t n) {
  if (!Conexiones || n < 0 || n >= MaxConexiones) return 0;
  TConexion& cx = Conexiones[n];
  std::free(MatrizDe(cx));
  MatrizDe(cx) = nullptr;
  cx.Filas = cx.Columnas = 0;
  const std::vector<int32_t> miembros = Miembros(n);
  if (miembros.empty() || !DatosLineas || !LineasAsig) return 0;

  int32_t hecho = 0;
  if (cx.Tipo == CONEX_FLEXIBLE || cx.Tipo == CONEX_FLEXIBLE_FIJA) {
    hecho = MaquetarFlexible(cx, n, miembros);
  } else if (Reservar(cx, static_cast<int>(miembros.size()), ColumnasMatriz())) {
    ContadorBloques = -1;
    for (std::size_t r = 0; r < miembros.size(); ++r)
      MaquetarFilaOrdinaria(cx, n, static_cast<int>(r), miembros[r], Unidad());
    hecho = 1;
  } else {
    hecho = -1;
  }
  if (hecho < 0) {
    MemoriaInsuficiente("EN ASIGNACLAV 2");
    LiberarDatosLineas();
    return 0;
  }
  if (hecho == 0) return 0;

  if (n == ConexionARehacer)
    ConexionARehacer = NINGUNO;
  else
    ConservarPrevia(n);
  return 1;
}

void NumerarBloquesConexion(int32_t n) {
  if (!Conexiones || n < 0 || n >= MaxConexiones) return;
  TConexion& cx = Conexiones[n];
  if (!MatrizDe(cx) || cx.Filas < 0 || cx.Columnas <= 0) return;
  const int filas = cx.Filas, columnas = cx.Columnas;
  for (int k = 0; k < columnas; ++k) Celda(cx, filas, k).Duracion = 255;
  int bloque = 1;
  int i = 0;
  // 255 means "no block", so the numbers stop at 254.
  while (i < columnas && bloque < 255) {
    int s = -1;
    for (int k = i; k < columnas && s < 0; ++k)
      for (int r = 0; r < filas; ++r) {
        const TCeldaConexion& c = Celda(cx, r, k);
        if (LineaReal(c.Linea) && c.PosLeccion <= 0) {
          s = k;
          break;
        }
      }
    if (s < 0) break;
    int w = 0;
    for (int r = 0; r < filas; ++r) w = std::max<int>(w, Celda(cx, r, s).AnchoLeccion);
    if (w <= 0) break;
    const int fin = std::min(s + w, columnas);
    for (int k = s; k < fin; ++k) {
      bool usada = false;
      for (int r = 0; r < filas; ++r) {
        TCeldaConexion& c = Celda(cx, r, k);
        if (k == 0)
          c.ColumnaBloque = 0;
        else if (c.PosLeccion == 0)
          c.ColumnaBloque = static_cast<int16_t>(k - s);
        else
          c.ColumnaBloque = Celda(cx, r, k - 1).ColumnaBloque;
        if (c.Duracion != 255) usada = true;
      }
      if (usada) Celda(cx, filas, k).Duracion = static_cast<uint8_t>(bloque);
    }
    ++bloque;
    i = s + w;
  }
}

bool ConflictoEnColumna(int32_t n, int32_t linea, int32_t columna) {
  if (!Conexiones || !LineasAsig || n < 0 || n >= MaxConexiones || !LineaReal(linea))
    return false;
  TConexion& cx = Conexiones[n];
  if (!MatrizDe(cx) || columna < 0 || columna >= cx.Columnas) return false;
  return Conflicto(cx, Miembros(n), linea, columna);
}
