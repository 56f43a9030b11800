#include "dialogs/ModifEstructHorario.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "model/Disgregar.h"
#include "model/Globales.h"
#include "model/K.h"
#include "model/Mensajes.h"
#include "model/Preferencias.h"
#include "model/Probar.h"
#include "model/Regenerar.h"
#include "platform/ui/Ui.h"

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
        // What starts in the hour's second half moves to the second half of
        // the hour before (nowhere when the first hour goes).
        if (p == C()) return false;
        if (p > C()) p -= 2;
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

  // New slot of an item at old slot s; -1 when it goes. `desde` is the
  // position that decides whether it moves (a lesson's block start: a
  // lesson is never torn by an inserted hour).
  int32_t Slot(int32_t s, int32_t desde = -1) const {
    if (s < 0) return -1;
    int d = s / porDia, p = s % porDia;
    if (d >= dias) return -1;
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

  // The bounds f, l of the first preference window, as positions of the
  // day: after an inserted hour, or before a deleted one, they move with
  // the hours; a window only overlapping the change moves its end. Never
  // before the day's first position.
  void Ventana(int& f, int& l) const {
    if (cambio == TCambioEstructura::InsertarHora) {
      if (f >= C()) f += 2, l += 2;
      else if (l > C()) l += 2;
    } else if (cambio == TCambioEstructura::EliminarHora) {
      // A bound in the deleted hour stops at it: moved two earlier, a window
      // that began there would reach into the hour before, and one ending
      // at or inside it would free the cells before it.
      const auto mover = [this](int b) { return b <= C() ? b : std::max(b - 2, C()); };
      f = mover(f);
      l = mover(l);
    }
    f = std::clamp(f, 0, porDiaN);
    l = std::clamp(l, 0, porDiaN);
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

// An hour change moves the first item of a group's, teacher's or
// classroom's preference code, when that item is a window (the two
// characters of other kinds are not positions). The other items, the day
// letters and the subject lines' codes stay as the user typed them.
void MoverPrimeraVentana(char* codigo, const TRelay& r) {
  if (!r.EsHora() || !EsVentana(codigo)) return;
  int f = codigo[2] - '0', l = codigo[3] - '0';
  if (f < 0 || l < 0 || f > PosicionesDia || l > PosicionesDia) return;
  r.Ventana(f, l);
  codigo[2] = static_cast<char>('0' + f);
  codigo[3] = static_cast<char>('0' + l);
}

void MoverEntidades(TEntidad* arr, int32_t num, int capacidad, const TRelay& r) {
  if (!arr) return;
  for (int32_t i = 0; i < num && i < capacidad; ++i) {
    Relayar<char>(arr[i].Marcas, r, '.');
    MoverPrimeraVentana(arr[i].CodPref, r);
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

// A deleted hour takes its periods' texts and times with it, and the later
// hours keep theirs, so that the hour texts and the breaks between them stay
// with the lessons and the cuts that moved. The labels name the places of
// the day and stay.
void QuitarFranjasHora(int32_t hora) {
  for (auto& marco : FranjasMarco)
    for (int p = 2 * hora; p + 2 < PosicionesDia; ++p) {
      TFranjaMarco& f = marco[p];
      char etiqueta[sizeof f.Etiqueta];
      std::memcpy(etiqueta, f.Etiqueta, sizeof etiqueta);
      f = marco[p + 2];
      std::memcpy(f.Etiqueta, etiqueta, sizeof etiqueta);
    }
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
  // Units already on a mark that forbids them (the user's or a relaxed
  // run's choice) are not the change's doing.
  std::vector<char> prohibidaAntes(ultima + 1, 0);
  for (int32_t s = 0; s <= ultima; ++s) prohibidaAntes[s] = UnidadEnMarcaProhibida(Sesiones[s]);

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
    if (LineaReal(m.Linea) && m.Posicion >= 0 && r.Slot(m.Posicion) < 0) QuitarSesion(s);
  }
  // A lesson that starts in the deleted hour's second half, or reaches into
  // the hour from before it, does not move with the laid-out grids: its
  // ring is taken out and entered again at its moved start once they are
  // laid out, so that it never overlaps what moved next to it. It is lost,
  // and reported, only when that place is taken.
  std::vector<std::pair<int32_t, int32_t>> recolocar;  // member, old start of its ring
  if (cambio == TCambioEstructura::EliminarHora)
    for (int32_t s = 0; s <= ultima; ++s) {
      const TSesion& m = Sesiones[s];
      if (!LineaReal(m.Linea) || m.Posicion < 0) continue;
      const int p = m.Posicion % r.porDia;
      if (p != r.C() && p < r.C() + 2 && p + std::max<int>(m.Duracion, 1) > r.C()) {
        const int32_t inicio = QuitarSesion(s);
        if (inicio >= 0) recolocar.emplace_back(s, inicio);
      }
    }
  {
    std::vector<int32_t> nuevas(ultima + 1, -1);
    for (int32_t s = 0; s <= ultima; ++s) {
      const TSesion& m = Sesiones[s];
      if (m.Posicion >= 0) nuevas[s] = r.Slot(m.Posicion, InicioBloque(m));
    }
    for (int32_t s = 0; s <= ultima; ++s)
      if (Sesiones[s].Posicion >= 0) Sesiones[s].Posicion = nuevas[s];
  }

  MoverEntidades(Grupos, NumGrupos, MaxGrupos, r);
  MoverEntidades(Profes, NumProfes, MaxProfes, r);
  MoverEntidades(Aulas, NumAulas, MaxAulas, r);
  // A subject line's permitted hours are read cell by cell with the
  // sessions': left behind, the placed lessons would stand on hours their
  // line forbids, and a deleted day's grid would describe another day.
  for (int32_t i = 0; LineasAsig && i < NumLineas && i < MaxLineas; ++i)
    Relayar<char>(LineasAsig[i].Marcas, r, '.');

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
  if (cambio == TCambioEstructura::EliminarHora) QuitarFranjasHora(indice);
  NumDias = r.diasN;
  NumHoras = r.porDiaN / 2;
  CalcularIntervalosDia();
  for (const auto& [s, inicio] : recolocar)
    if (const int32_t nuevo = r.Slot(inicio); nuevo >= 0) PonerSesion(s, nuevo);
  // Preference codes are left as typed but for their first window, so a
  // lesson may now stand on a window that forbids it: it goes with its
  // ring, and is listed with what the change took.
  for (int32_t s = 0; s <= ultima; ++s)
    if (!prohibidaAntes[s] && UnidadEnMarcaProhibida(Sesiones[s])) QuitarSesion(s);
  if (quitadas) {
    quitadas->clear();
    for (int32_t s = 0; s <= ultima; ++s)
      if (LineaReal(Sesiones[s].Linea) && Sesiones[s].Posicion < 0 && colocada[s])
        quitadas->push_back(s);
  }
  VaciarHistoriaDeshacer();
  DatosModificados = 1;
  SolucionModificada = 1;
  return true;
}

namespace {

// The week changed, the sessions are rebuilt for it. A rebuild the data's
// numbering refuses (the data have errors) leaves them as the change did:
// what the change took out stays out, and is told and listed all the same.
void CambiarYReconstruir(TCambioEstructura cambio, int32_t indice) {
  std::vector<int32_t> quitadas;
  if (!CambiarEstructura(cambio, indice, &quitadas) || Regenerar(quitadas) || quitadas.empty()) return;
  const std::vector<int32_t> lecciones = LeccionesDe(quitadas);
  if (TitulosMensaje[0][0] == '\0') CargarTitulosMensaje();
  Mensaje(TextoQuitadas(lecciones.size()), TitulosMensaje[0], plat::MB_ICONWARNING);
  if (SesionesQuitadasRegenerar) SesionesQuitadasRegenerar(lecciones);
}

}  // namespace

void InsertarHora(int32_t hora) { CambiarYReconstruir(TCambioEstructura::InsertarHora, hora); }
void EliminarHora(int32_t hora) { CambiarYReconstruir(TCambioEstructura::EliminarHora, hora); }
void InsertarDia(int32_t dia) { CambiarYReconstruir(TCambioEstructura::InsertarDia, dia); }
void EliminarDia(int32_t dia) { CambiarYReconstruir(TCambioEstructura::EliminarDia, dia); }
