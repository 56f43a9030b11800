#include "model/Regenerar.h"

#include <algorithm>
#include <new>
#include <string>

#include "model/CacheBusqueda.h"
#include "model/Colocar.h"
#include "model/Globales.h"
#include "model/Memoria.h"
#include "model/Mensajes.h"
#include "model/NumerarSinComprobaciones.h"
#include "model/Organizar.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"

std::function<void(const std::vector<int32_t>&)> SesionesQuitadasRegenerar;

namespace {

bool EsReal(const TSesion& s) { return s.Linea >= 0 && s.Linea < MaxLineas; }

// Size of the ring starting at old record i: its first record points to
// its last.
int TamAnillo(const std::vector<TSesion>& viejas, int32_t i) {
  const int32_t n = viejas[i].Siguiente - i + 1;
  return n < 1 || n > UltimaSesion + 1 || i + n > static_cast<int32_t>(viejas.size()) ? 1 : n;
}

// Finds the new ring matching old ring [o0, o0 + n): its records in `nuevas`
// (per old member). Returns the smallest match value, 0 for none.
int BuscarSesionesNuevas(const std::vector<TSesion>& viejas, int32_t o0, int n, int pasada,
                         std::vector<int32_t>& nuevas) {
  auto vale = [pasada](int v) { return pasada == 1 ? v == 15 : v != 0; };
  for (int32_t c = 0; c <= UltimaSesion; ++c) {
    if (Sesiones[c].MarcaRegenera || !vale(CompararSesiones(Sesiones[c], viejas[o0]))) continue;
    int32_t menor = c, tam = 0, x = c;
    for (int k = 0; k < 1000; ++k) {
      ++tam;
      menor = std::min(menor, x);
      x = Sesiones[x].Siguiente;
      if (x == c || x < 0 || x > UltimaSesion) break;
    }
    if (tam != n || menor + n - 1 > UltimaSesion) continue;
    nuevas.assign(n, -1);
    std::vector<bool> tomada(n, false);
    int minimo = 15;
    bool todos = true;
    for (int h = 0; h < n && todos; ++h) {
      bool hallado = false;
      for (int j = 0; j < n && !hallado; ++j) {
        if (tomada[j]) continue;
        const int v = CompararSesiones(Sesiones[menor + j], viejas[o0 + h]);
        if (!vale(v)) continue;
        tomada[j] = hallado = true;
        nuevas[h] = menor + j;
        minimo = std::min(minimo, v);
      }
      todos = hallado;
    }
    if (todos) return minimo;
  }
  return 0;
}

void Llevar(const TSesion& o, TSesion& t) {
  if (!EsReal(t)) return;
  t.Posicion = o.Posicion;
  t.Marco = o.Marco;
  t.Flags = o.Flags;
  t.ProfElegido = o.ProfElegido;
  t.ProfElegidoPrevio = o.ProfElegidoPrevio;
  t.AulaElegida = o.AulaElegida;
  t.AulaElegidaPrevia = o.AulaElegidaPrevia;
  t.GrupoAsignado = o.GrupoAsignado;
  t.ProfAsignado = o.ProfAsignado;
  t.AulaAsignada = o.AulaAsignada;
  if (t.Posicion < 0 || t.Posicion >= PosicionesEnUso()) t.Posicion = -1;
}

}  // namespace

int CompararSesiones(const TSesion& t, const TSesion& o) {
  if (o.MarcaRegenera) return 0;
  if (t.Linea == NINGUNO && o.Linea == NINGUNO) return 15;
  if (t.NCon != o.NCon || t.NConFlex != o.NConFlex || t.ColumnaBloque != o.ColumnaBloque ||
      t.Duracion != o.Duracion || t.Marco != o.Marco || t.Posicion >= 0)
    return 0;
  return (t.Asig == o.Asig ? 1 : 0) + (t.Grupo == o.Grupo ? 2 : 0) + (t.Prof == o.Prof ? 4 : 0) +
         (t.Aula == o.Aula ? 8 : 0);
}

int Regenerar() {
  // The search's tables describe the sessions this replaces.
  cache::Invalidar();
  struct Invalidar {
    ~Invalidar() { cache::Invalidar(); }
  } invalidar;
  std::vector<TSesion> viejas;
  try {
    viejas.assign(Sesiones, Sesiones + std::max<int32_t>(0, UltimaSesion + 1));
  } catch (const std::bad_alloc&) {
    Traducir("SMemInsufRegen", "Memoria insuficiente para regenerar.");
    Mensaje(BufferMensaje, TitulosMensaje[0], plat::MB_ICONERROR);
    return 0;
  }
  plat::ui().BotonesDeshacer(false, false);
  PreguntarComprobaciones = 0;
  InicializarSolucion(0);
  // Building sessions consumes the per-line data: derive it afresh.
  ClavesPendientes = 1;
  const int ok = FuncionNumerar() && Apilar();
  PreguntarComprobaciones = 1;
  if (!ok) return 0;
  const std::string trabajando = Traducir("STrabajando", " - Trabajando . . .");
  plat::ui().TextoEstado(0, plat::Win1252AUtf8(trabajando + " 1/4"));
  for (int32_t s = 0; s <= UltimaSesion; ++s) Sesiones[s].MarcaRegenera = 0;
  for (TSesion& o : viejas) o.MarcaRegenera = 0;

  // Carry the old placements over: exact matches first, then close ones.
  std::vector<int32_t> nuevas;
  const int32_t numViejas = static_cast<int32_t>(viejas.size());
  for (int pasada = 1; pasada <= 2; ++pasada) {
    if (pasada == 2) plat::ui().TextoEstado(0, plat::Win1252AUtf8(trabajando + " 2/4"));
    for (int32_t i = 0; i < numViejas;) {
      const TSesion& o = viejas[i];
      if (o.MarcaRegenera || (EsReal(o) && o.Posicion < 0)) {
        ++i;
        continue;
      }
      const int n = TamAnillo(viejas, i);
      const int32_t o0 = i;
      i += n;
      if (BuscarSesionesNuevas(viejas, o0, n, pasada, nuevas) == 0) continue;
      for (int h = 0; h < n; ++h) {
        const int32_t t = nuevas[h];
        if (t < 0) continue;
        Llevar(viejas[o0 + h], Sesiones[t]);
        if (EsReal(Sesiones[t]) && Sesiones[t].Posicion < 0) continue;
        viejas[o0 + h].MarcaRegenera = 1;
        Sesiones[t].MarcaRegenera = 1;
      }
    }
  }
  plat::ui().TextoEstado(0, plat::Win1252AUtf8(trabajando + " 3/4"));
  for (int32_t s = 0; s <= UltimaSesion; ++s) Sesiones[s].MarcaRegenera = 0;

  // Enter every carried ring whole; a ring that now clashes with one
  // entered before it stays out. Sessions are entered through the same
  // placing as everywhere else, so no clash survives.
  const int u = MediasHoras ? 1 : 2;
  std::vector<int32_t> inicios(UltimaSesion + 1, -1);
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    const TSesion& m = Sesiones[s];
    if (EsReal(m) && m.Posicion >= 0) inicios[s] = m.Posicion - (m.ColumnaBloque + m.PosicionLeccion) * u;
  }
  for (int32_t s = 0; s <= UltimaSesion; ++s) Sesiones[s].Posicion = -1;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    if (inicios[s] < 0 || PrimeraSesionConexion(s) != s) continue;
    std::vector<uint8_t> flags;
    for (int32_t x = s, k = 0; k <= UltimaSesion; ++k) {
      flags.push_back(Sesiones[x].Flags);
      x = Sesiones[x].Siguiente;
      if (x == s || x < 0 || x > UltimaSesion) break;
    }
    if (!PonerSesion(s, inicios[s])) continue;
    int k = 0;
    for (int32_t x = s; k < static_cast<int>(flags.size()); ++k) {
      Sesiones[x].Flags = flags[k];
      x = Sesiones[x].Siguiente;
      if (x == s || x < 0 || x > UltimaSesion) break;
    }
  }
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    const TSesion& m = Sesiones[s];
    if (EsReal(m) && m.Posicion >= 0 && m.Prof == INDETERMINADO && m.ProfElegido >= INDETERMINADO)
      QuitarSesion(s);
  }
  plat::ui().TextoEstado(0, plat::Win1252AUtf8(trabajando + " 4/4"));
  plat::ui().Medidor(0, 100);
  plat::ui().TextoEstado(0, "");

  // Groups taken of the teacher assignments: one per line with a chosen
  // teacher.
  if (FilasAsigProf) {
    for (int i = 0; i < MaxAsigProf; ++i)
      std::fill(std::begin(FilasAsigProf[i].GruposTomados), std::end(FilasAsigProf[i].GruposTomados), 0);
    std::vector<bool> contada(MaxLineas, false);
    for (int32_t s = 0; s <= UltimaSesion; ++s) {
      const TSesion& m = Sesiones[s];
      if (!EsReal(m) || m.Prof != INDETERMINADO || m.ProfElegido >= INDETERMINADO ||
          m.FilaAsigProf < 0 || m.FilaAsigProf >= MaxAsigProf || contada[m.Linea])
        continue;
      contada[m.Linea] = true;
      TAsigProf& f = FilasAsigProf[m.FilaAsigProf];
      for (int j = 0; j < 10; ++j)
        if (f.IdProf[j] == m.ProfElegido) {
          if (f.GruposTomados[j] < 255) ++f.GruposTomados[j];
          break;
        }
    }
  }

  // Report the placed sessions that were lost.
  int32_t viejasSin = 0, nuevasSin = 0;
  for (const TSesion& o : viejas) viejasSin += EsReal(o) && o.Posicion < 0 ? 1 : 0;
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    nuevasSin += EsReal(Sesiones[s]) && Sesiones[s].Posicion < 0 ? 1 : 0;
  if (numViejas > 1 && UltimaSesion > 0 && nuevasSin > viejasSin) {
    std::string texto = Traducir("SQuitadoSes",
                                 "Se han quitado algunas sesiones debido a los cambios efectuados "
                                 "en los datos.\\n\\n");
    texto = BufferMensaje;
    if (ReorganizacionAutomatica)
      texto += Traducir("STengaEnCuenta",
                        "Tenga en cuenta que está activada la reorganización automática.");
    Mensaje(texto, TitulosMensaje[0], plat::MB_ICONWARNING);
    for (TSesion& o : viejas) o.MarcaRegenera = 0;
    std::vector<int32_t> perdidas;
    for (int32_t t = 0; t <= UltimaSesion; ++t) {
      const TSesion& m = Sesiones[t];
      if (!EsReal(m) || m.Posicion >= 0) continue;
      bool antes = false;
      for (TSesion& o : viejas) {
        if (o.MarcaRegenera || !EsReal(o) || o.Posicion >= 0 || o.Linea != m.Linea ||
            o.Asig != m.Asig || o.Prof != m.Prof || o.Grupo != m.Grupo || o.Aula != m.Aula)
          continue;
        o.MarcaRegenera = 1;
        antes = true;
        break;
      }
      if (!antes) perdidas.push_back(t);
    }
    if (SesionesQuitadasRegenerar) SesionesQuitadasRegenerar(perdidas);
  }
  SesionesAlDia = 1;
  SesionEditada = -1;
  return 1;
}
