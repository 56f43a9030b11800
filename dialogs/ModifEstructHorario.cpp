#include "dialogs/ModifEstructHorario.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "model/K.h"
#include "model/Preferencias.h"
#include "model/Regenerar.h"
#include "solutions/Disgregar.h"

namespace {

bool LineaReal(int32_t l) { return l >= 0 && l < MaxLineas; }

// The change of layout: old and new week, and where each old cell goes.
struct TRelay {
  TCambioEstructura cambio;
  int a;  // the hour or day index
  int dias, porDia, diasN, porDiaN;

  bool EsHora() const {
    return cambio == TCambioEstructura::InsertarHora || cambio == TCambioEstructura::EliminarHora;
  }
  int C() const { return 2 * a; }

  // Old day and position to new; false when the cell goes.
  bool Mover(int& d, int& p) const {
    switch (cambio) {
      case TCambioEstructura::InsertarHora:
        if (p >= C()) p += 2;
        break;
      case TCambioEstructura::EliminarHora:
        // Both halves of the deleted hour go alike.
        if (p >= C() + 2) p -= 2;
        else if (p >= C()) return false;
        break;
      case TCambioEstructura::InsertarDia:
        if (d >= a) ++d;
        break;
      case TCambioEstructura::EliminarDia:
        if (d > a) --d;
        else if (d == a) return false;
        break;
    }
    return d >= 0 && d < diasN && p >= 0 && p < porDiaN;
  }

  // New slot of an item at old slot s that lasts `medias` half hours; -1
  // when it goes. `desde` is the position that decides whether it moves (a
  // lesson's block start: a lesson is never torn by an inserted hour).
  int32_t Slot(int32_t s, int medias = 1, int32_t desde = -1) const {
    if (s < 0) return -1;
    int d = s / porDia, p = s % porDia;
    if (d >= dias) return -1;
    if (cambio == TCambioEstructura::EliminarHora && p < C() + 2 && p + std::max(medias, 1) > C())
      return -1;
    if (cambio == TCambioEstructura::InsertarHora && desde >= 0 && desde / porDia == d &&
        desde % porDia < C() && p >= C()) {
      // The lesson started before the new hour and could not be split: it
      // stays whole where it is, across the new hour.
    } else if (!Mover(d, p)) {
      return -1;
    }
    return d * porDiaN + p;
  }

  // The old cell new cell (d, p) takes its content from; false for a cell
  // of the new hour or day.
  bool Origen(int d, int p, int& d0, int& p0) const {
    d0 = d;
    p0 = p;
    switch (cambio) {
      case TCambioEstructura::InsertarHora:
        if (p >= C() + 2) p0 = p - 2;
        else if (p >= C()) return false;
        break;
      case TCambioEstructura::EliminarHora:
        if (p >= C()) p0 = p + 2;
        break;
      case TCambioEstructura::InsertarDia:
        if (d > a) d0 = d - 1;
        else if (d == a) return false;
        break;
      case TCambioEstructura::EliminarDia:
        if (d >= a) d0 = d + 1;
        break;
    }
    return d0 < dias && p0 < porDia;
  }

  // A bound of a preference window (a position of the day; the last bound
  // is exclusive). A bound inside a deleted hour goes to the next remaining
  // position.
  int Primera(int f) const {
    if (cambio == TCambioEstructura::InsertarHora) return f >= C() ? f + 2 : f;
    return f < C() ? f : std::max(C(), f - 2);
  }
  int Ultima(int f, int l) const {
    if (cambio == TCambioEstructura::InsertarHora) return (l > C() || f >= C()) ? l + 2 : l;
    return l < C() ? l : std::max(C(), l - 2);
  }
};

// One grid of 280 cells laid out again; cells past the new week are emptied.
template <class T>
void Relayar(T* rejilla, const TRelay& r, T vacio) {
  T antes[PosicionesSemana];
  std::copy(rejilla, rejilla + PosicionesSemana, antes);
  std::fill(rejilla, rejilla + PosicionesSemana, vacio);
  for (int d = 0; d < r.diasN; ++d)
    for (int p = 0; p < r.porDiaN; ++p) {
      int d0, p0;
      if (r.Origen(d, p, d0, p0)) rejilla[d * r.porDiaN + p] = antes[d0 * r.porDia + p0];
    }
}

bool EsVentana(const char* item) {
  return item[0] != PREF_ALTERNANCIA && item[1] != 0 && item[1] != 'B';
}

// Every item of a preference code follows its cells: window bounds for an
// hour, day letters for a day; an item of a deleted day goes (with the
// other half of an either-or pair).
void MoverCodigo(char* codigo, const TRelay& r) {
  constexpr int n = ItemsPreferencia;
  bool quitar[n] = {};
  for (int i = 0; i < n; ++i) {
    char* it = codigo + 4 * i;
    if (it[0] == 0 && it[1] == 0) continue;
    if (r.EsHora()) {
      if (!EsVentana(it)) continue;
      const int f = it[2] - '0', l = it[3] - '0';
      if (f < 0 || l < 0 || f > PosicionesDia || l > PosicionesDia) continue;
      const int f2 = std::min(r.Primera(f), r.porDiaN), l2 = std::min(r.Ultima(f, l), r.porDiaN);
      it[2] = static_cast<char>('0' + f2);
      it[3] = static_cast<char>('0' + l2);
    } else if (it[0] >= 'A' && it[0] <= 'G') {
      int d = it[0] - 'A';
      if (r.cambio == TCambioEstructura::InsertarDia) {
        if (d >= r.a) ++d;
      } else if (d == r.a) {
        quitar[i] = true;
        continue;
      } else if (d > r.a) {
        --d;
      }
      if (d >= MaxDias) quitar[i] = true;
      else it[0] = static_cast<char>('A' + d);
    }
  }
  for (int i = 0; i + 1 < n; ++i)
    if (codigo[4 * i + 1] == 'I' && codigo[4 * i + 5] == 'i' && (quitar[i] || quitar[i + 1]))
      quitar[i] = quitar[i + 1] = true;
  char nuevo[TamCodigoPreferencias] = {};
  int k = 0;
  for (int i = 0; i < n; ++i)
    if (!quitar[i]) std::memcpy(nuevo + 4 * k++, codigo + 4 * i, 4);
  std::memcpy(codigo, nuevo, 4 * n);
}

void MoverEntidades(TEntidad* arr, int32_t num, int capacidad, const TRelay& r) {
  if (!arr) return;
  for (int32_t i = 0; i < num && i < capacidad; ++i) {
    Relayar<char>(arr[i].Marcas, r, '.');
    MoverCodigo(arr[i].CodPref, r);
    int32_t* ocup = Ocupacion(&arr[i]);
    for (int l = 0; ocup && l < CapasOcupacion(&arr[i]); ++l)
      Relayar<int32_t>(ocup + l * PosicionesSemana, r, VACIO);
  }
}

// Cuts are hour boundaries: one after the inserted or deleted hour moves
// with it. A cut that a deletion brings to 0 goes, and the later ones close
// up, so the cuts stay accumulated to the left.
void MoverCortes(const TRelay& r) {
  int32_t nuevos[6] = {};
  int k = 0;
  for (int32_t c : Cortes) {
    if (c > 0 && r.cambio == TCambioEstructura::InsertarHora && c >= r.a) ++c;
    if (c > 0 && r.cambio == TCambioEstructura::EliminarHora && c > r.a && --c == 0) continue;
    nuevos[k++] = c;
  }
  std::copy(std::begin(nuevos), std::end(nuevos), Cortes);
}

// Start of the lesson session s belongs to (its block start), -1 when it
// cannot be told.
int32_t InicioBloque(const TSesion& m) {
  const int u = MediasHoras ? 1 : 2;
  const int32_t inicio = m.Posicion - (m.ColumnaBloque + m.PosicionLeccion) * u;
  return inicio >= 0 && inicio / PosicionesPorDia() == m.Posicion / PosicionesPorDia() ? inicio : -1;
}

}  // namespace

bool CambiarEstructura(TCambioEstructura cambio, int32_t indice, std::vector<int32_t>* quitadas) {
  if (NumDias < 1 || NumDias > MaxDias || NumHoras < 1 || NumHoras > MaxHoras) return false;
  TRelay r{cambio, indice, NumDias, NumHoras * 2, NumDias, NumHoras * 2};
  switch (cambio) {
    case TCambioEstructura::InsertarHora:
      if (NumHoras >= MaxHoras || indice < 0 || indice > NumHoras) return false;
      r.porDiaN += 2;
      break;
    case TCambioEstructura::EliminarHora:
      if (NumHoras <= 1 || indice < 0 || indice >= NumHoras) return false;
      r.porDiaN -= 2;
      break;
    case TCambioEstructura::InsertarDia:
      if (NumDias >= MaxDias || indice < 0 || indice > NumDias) return false;
      ++r.diasN;
      break;
    case TCambioEstructura::EliminarDia:
      if (NumDias <= 1 || indice < 0 || indice >= NumDias) return false;
      --r.diasN;
      break;
  }
  const int32_t ultima = Sesiones ? std::min<int32_t>(UltimaSesion, MaxSesiones - 1) : -1;

  // A lesson placed across the new hour is split first, so that its units
  // before the hour stay and the others move on.
  if (cambio == TCambioEstructura::InsertarHora)
    for (int32_t s = 0; s <= ultima; ++s) {
      const TSesion& m = Sesiones[s];
      if (LineaReal(m.Linea) && m.Posicion >= 0 && m.Posicion % r.porDia == r.C() &&
          m.ColumnaBloque + m.PosicionLeccion > 0)
        Disgregar(s);
    }

  // What lay in a deleted hour or day goes with its whole ring, while the
  // grids still hold it where it was.
  std::vector<char> colocada(ultima + 1, 0);
  for (int32_t s = 0; s <= ultima; ++s) colocada[s] = Sesiones[s].Posicion >= 0;
  for (int32_t s = 0; s <= ultima; ++s) {
    const TSesion& m = Sesiones[s];
    if (LineaReal(m.Linea) && m.Posicion >= 0 && r.Slot(m.Posicion, m.Duracion) < 0)
      QuitarSesion(s);
  }
  if (quitadas) {
    quitadas->clear();
    for (int32_t s = 0; s <= ultima; ++s)
      if (LineaReal(Sesiones[s].Linea) && Sesiones[s].Posicion < 0 && colocada[s])
        quitadas->push_back(s);
  }
  {
    std::vector<int32_t> nuevas(ultima + 1, -1);
    for (int32_t s = 0; s <= ultima; ++s) {
      const TSesion& m = Sesiones[s];
      if (m.Posicion >= 0) nuevas[s] = r.Slot(m.Posicion, m.Duracion, InicioBloque(m));
    }
    for (int32_t s = 0; s <= ultima; ++s)
      if (Sesiones[s].Posicion >= 0) Sesiones[s].Posicion = nuevas[s];
  }

  MoverEntidades(Grupos, NumGrupos, MaxGrupos, r);
  MoverEntidades(Profes, NumProfes, MaxProfes, r);
  MoverEntidades(Aulas, NumAulas, MaxAulas, r);
  for (int32_t i = 0; LineasAsig && i < NumLineas && i < MaxLineas; ++i) {
    Relayar<char>(LineasAsig[i].Marcas, r, '.');
    MoverCodigo(LineasAsig[i].CodPref, r);
  }

  for (int i = 0; TextosLibres && i < MaxTextosLibres; ++i) {
    TTextoLibre& t = TextosLibres[i];
    if (t.Posicion >= 0) t.Posicion = static_cast<int16_t>(r.Slot(t.Posicion));
  }

  // Cells pinned to a slot.
  for (int n = 0; Conexiones && n < MaxConexiones; ++n) {
    TConexion& cx = Conexiones[n];
    TCeldaConexion* matriz = MatrizDe(cx);
    if (!matriz || cx.Filas <= 0 || cx.Columnas <= 0) continue;
    for (int f = 0; f < cx.Filas; ++f)
      for (int k = 0; k < cx.Columnas; ++k) {
        TCeldaConexion& c = matriz[f * cx.Columnas + k];
        if (c.Fijada >= 0 && c.Linea != NINGUNO && c.NCon == NINGUNO) c.Fijada = r.Slot(c.Fijada);
      }
  }

  if (r.EsHora()) MoverCortes(r);
  NumDias = r.diasN;
  NumHoras = r.porDiaN / 2;
  CalcularIntervalosDia();
  VaciarHistoriaDeshacer();
  DatosModificados = 1;
  SolucionModificada = 1;
  return true;
}

void InsertarHora(int32_t hora) {
  std::vector<int32_t> quitadas;
  if (CambiarEstructura(TCambioEstructura::InsertarHora, hora, &quitadas)) Regenerar(quitadas);
}
void EliminarHora(int32_t hora) {
  std::vector<int32_t> quitadas;
  if (CambiarEstructura(TCambioEstructura::EliminarHora, hora, &quitadas)) Regenerar(quitadas);
}
void InsertarDia(int32_t dia) {
  std::vector<int32_t> quitadas;
  if (CambiarEstructura(TCambioEstructura::InsertarDia, dia, &quitadas)) Regenerar(quitadas);
}
void EliminarDia(int32_t dia) {
  std::vector<int32_t> quitadas;
  if (CambiarEstructura(TCambioEstructura::EliminarDia, dia, &quitadas)) Regenerar(quitadas);
}
