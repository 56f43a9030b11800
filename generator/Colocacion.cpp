#include "generator/Colocacion.h"

#include <algorithm>

#include "model/Ajustes.h"
#include "generator/Anfitrion.h"
#include "generator/Avanzado.h"
#include "generator/Busqueda.h"
#include "generator/Comun.h"
#include "generator/Modos.h"
#include "generator/Saturacion.h"
#include "model/CacheBusqueda.h"
#include "model/Distribuir.h"
#include "model/Colocar.h"
#include "model/Condiciones.h"
#include "model/Memoria.h"
#include "model/Mensajes.h"

using namespace gen;

int (*ColocarAvanzadoPtr)(int32_t a, int32_t anterior) = ColocarAvanzado;
std::string UltimoMensajeGenerar;
std::function<bool(int32_t)> RetenerColocacion;

namespace {

bool Indeterminado(const TSesion& m) {
  return EsReal(m) && !Id(m.ProfAsignado) && m.Prof == INDETERMINADO && !Id(m.ProfElegido);
}

// Stops the session clock on every way out.
struct RelojSesion {
  RelojSesion() { anfitrion().RelojSesion(true); }
  ~RelojSesion() { anfitrion().RelojSesion(false); }
};

int IntentosIndeterminado(int32_t a, int32_t anterior) {
  int32_t tabla[MaxIntentoAnillos][2];
  const int32_t a0 = a;
  const int32_t linea0 = Sesiones[a0].Linea;
  bool ultimo = false;
  int mejorCuenta = 0, mejorK = 0;
  int k = 0;
  for (int intentos = 0; intentos < MaxIntentosIndeterminado; ++intentos) {
    for (auto& t : tabla) t[0] = t[1] = -1;
    if (!LiberarIndeterminados(a, k)) {
      if (ultimo) break;  // the best attempt resolves nothing any more
      ultimo = true;
      k = mejorK;
      continue;
    }
    int cuenta = 0;
    for (;;) {
      MostrarProgreso(a);
      const int r = Colocar(a, anterior);
      if (EstadoGenerar != GEN_EN_MARCHA) return r == 0 ? 0 : 1;
      if (r == 0 && ultimo) {
        EstadoGenerar = GEN_PARADA;
        SesionGenerar = a;
        return 0;
      }
      if (r == 0) {
        if (cuenta > mejorCuenta) {
          mejorCuenta = cuenta;
          mejorK = k;
        }
        RecorrerAnillo(a, [](int32_t x) {
          const TSesion& m = Sesiones[x];
          if (!EsReal(m) || m.Prof != INDETERMINADO || !FilasAsigProf || m.FilaAsigProf < 0 ||
              m.FilaAsigProf >= MaxAsigProf)
            return true;
          TAsigProf& f = FilasAsigProf[m.FilaAsigProf];
          for (int j = 0; j < 10; ++j)
            if (f.IdProf[j] == m.ProfElegido && f.GruposTomados[j] > 0) {
              --f.GruposTomados[j];
              break;
            }
          return true;
        });
        for (int i = cuenta - 1; i >= 0; --i) QuitarSesion(tabla[i][0]);
        a = a0;
        ++k;
        break;
      }
      tabla[cuenta][0] = a;
      tabla[cuenta][1] = Sesiones[a].Posicion;
      ++cuenta;
      a = SesionAnteriorConexion(a);
      bool seguir = false;
      if (a >= 0 && cuenta < MaxIntentoAnillos && Sesiones[a].Posicion < 0) {
        const bool flexible = Sesiones[a].NConFlex != NINGUNO;
        bool mismaLinea = false;
        RecorrerAnillo(a, [&](int32_t x) {
          mismaLinea = EsReal(Sesiones[x]) && Sesiones[x].Linea == linea0;
          return !mismaLinea;
        });
        if (!flexible && mismaLinea && a > 0) seguir = true;
        else if (flexible && ConexionesEquivalentes(a, a0)) seguir = true;
      }
      if (!seguir) {
        SesionGenerar = SesionPosteriorConexion(a);
        return 1;
      }
    }
  }
  EstadoGenerar = GEN_PARADA;
  SesionGenerar = a0;
  return 0;
}

}  // namespace

int32_t SesionAnteriorConexion(int32_t i) {
  if (i < 0) return i;
  if (!Sesiones || i >= MaxSesiones) return -1;
  int32_t x = i;
  while (x > 0 && Sesiones[x].Siguiente < x && Sesiones[x].Siguiente >= 0) --x;
  return x - 1;
}

int32_t SesionPosteriorConexion(int32_t i) {
  if (i < 0) return i;
  if (!Sesiones || i >= MaxSesiones) return i + 1;
  int32_t x = i;
  while (x + 1 < MaxSesiones && x + 1 <= UltimaSesion && Sesiones[x + 1].Siguiente == x) ++x;
  return x + 1;
}

int ReintentarConexionFlexible(int32_t) { return 0; }

int Colocar(int32_t a, int32_t anterior) {
  while (RetenerColocacion && EstadoGenerar == GEN_EN_MARCHA && RetenerColocacion(a))
    anfitrion().ProcesarMensajes(MemoriaBusqueda);
  if (ConfGenerar.GeneracionAvanzada == 1 && ColocarAvanzadoPtr) return ColocarAvanzadoPtr(a, anterior);
  return ColocarClasico(a, anterior);
}

void NormalizarAulas() {
  // Within a search only placements and removals write the grids, and they
  // never write such a value: once swept, the grids stay clean until the
  // tables are next dropped (the sessions rebuilt, or the search ended).
  static uint64_t limpiasEn = 0;
  static bool limpias = false;
  if (cache::Activa() && limpias && limpiasEn == cache::Vaciados()) return;
  // Cells are -1 or a session; anything else negative is made -1.
  for (int32_t k = 0; k < NumAulas && k < MaxAulas; ++k) {
    if (Aulas[k].Id == NINGUNO) continue;
    int32_t* r = Ocupacion(&Aulas[k]);
    // Almost never is one found: a branch-free test per block (which the
    // compiler vectorizes) tells whether the block needs writing at all. A
    // cell below -1 is one whose successor is negative (so is INT32_MAX's,
    // which the exact pass then leaves alone).
    constexpr int kBloque = 280;
    static_assert(CapasAula * PosicionesSemana % kBloque == 0);
    for (int b = 0; b < CapasAula * PosicionesSemana; b += kBloque) {
      uint32_t signo = 0;
      for (int i = b; i < b + kBloque; ++i) signo |= static_cast<uint32_t>(r[i]) + 1u;
      if ((signo & 0x80000000u) == 0) continue;
      for (int i = b; i < b + kBloque; ++i)
        if (r[i] < -1) r[i] = -1;
    }
  }
  limpias = cache::Activa();
  limpiasEn = cache::Vaciados();
}

int ColocarClasico(int32_t a, int32_t anterior) {
  const TConfGenerar& c = ConfGenerar;
  NormalizarAulas();
  auto bajar = [](int desde, int hasta) { return std::min(hasta, desde); };
  for (int w = c.PonderacionDesde; w >= bajar(c.PonderacionDesde, c.PonderacionHasta); --w)
    for (int t = c.AlternanciaDesde; t >= bajar(c.AlternanciaDesde, c.AlternanciaHasta); --t)
      for (int co = c.ContiguidadDesde; co >= bajar(c.ContiguidadDesde, c.ContiguidadHasta); --co)
        for (int p = c.PreferenciasDesde; p >= bajar(c.PreferenciasDesde, c.PreferenciasHasta);
             --p)
          for (int m = c.MinimoSesionesProf; m >= 0; --m)
            for (int d = 0; d < c.Potencia; ++d) {
              if (EstadoGenerar != GEN_EN_MARCHA) return SesionGenerar < -110 ? 1 : 0;
              anfitrion().MostrarNiveles({d + 1, w != 0, t != 0, co != 0, p != 0,
                                          c.Prohibiciones != 0});
              // Only the sessions noted as marked: every writer of such a
              // mark notes it, or asks for a sweep.
              LimpiarMarcasBusqueda(false);
              TNodoDesplazamiento* raiz = NuevoNodo("EN COLOCA 2");
              if (!raiz) {
                EstadoGenerar = GEN_PARADA;
                SesionGenerar = SESION_ABORTADA;
                return 0;
              }
              const int32_t primera = PrimeraSesionConexion(a);
              if (primera < 0) {
                LiberarArbol(raiz);
                return 0;
              }
              raiz->E[0].Sesion = primera;
              raiz->E[0].PosAnterior = anterior;
              PotenciaInicial = d;
              RaizDesplazamiento = raiz;
              NivelMinimoSesiones = static_cast<uint8_t>(m);
              const int r = BuscarRecursivo(raiz, d, w, t, co, p);
              LiberarArbol(raiz);
              if (r == 1) return 1;
            }
  return SesionGenerar < -110 ? 1 : 0;
}

namespace {
// A session the ladder gave up on stops the run, unless Saltar or the time
// limit asked for it to be skipped: the run then goes on at once.
void NoColocada() {
  if (EstadoGenerar != GEN_SALTAR) EstadoGenerar = GEN_PARADA;
}
}  // namespace

int ColocarSesion(int32_t a, int32_t anterior) {
  anfitrion().LeerConfiguracion();
  if (!SesOk(a)) return 1;
  // Neither the rings nor the data change while one session is placed.
  TBusquedaQuieta quieta;
  // Without the advanced placement the classic ladder judges the session.
  const int32_t avanzada = ConfGenerar.GeneracionAvanzada;
  if (!ColocarAvanzadoPtr) ConfGenerar.GeneracionAvanzada = 0;
  struct Restaurar {
    int32_t v;
    ~Restaurar() { ConfGenerar.GeneracionAvanzada = v; }
  } restaurar{avanzada};
  RelojSesion reloj;
  RecorrerAnillo(a, [](int32_t x) {
    TSesion& m = Sesiones[x];
    if (!EsReal(m)) return true;
    m.AulaElegida = NINGUNO;
    if (ConfGenerar.Colocando == 1) m.ProfElegido = NINGUNO;
    return true;
  });
  const TSesion& s = Sesiones[a];
  if (s.Prof >= NINGUNO && s.Grupo >= NINGUNO && s.Aula >= NINGUNO) {
    EstadoGenerar = GEN_SALTAR;
    return 1;
  }
  const char umbral =
      (ConfGenerar.Prohibiciones == 0 || ConfGenerar.GeneracionAvanzada == 1) ? 'z' : 'x';
  if (EntidadSaturada(a, umbral)) {
    EstadoGenerar = GEN_PARADA;
    return 1;
  }
  if (ConfGenerar.Colocando == 0) {
    const int r = Colocar(a, anterior);
    if (r == 0) NoColocada();
    return r;
  }
  // Every session to place starts the flexible distributions afresh.
  ReiniciarContadoresDistribucion();
  anfitrion().BotonesEnMarcha(true);
  bool indeterminado = false;
  RecorrerAnillo(a, [&](int32_t x) {
    indeterminado = Indeterminado(Sesiones[x]);
    return !indeterminado;
  });
  if (!indeterminado) {
    const int r = Colocar(a, anterior);
    if (r == 0) NoColocada();
    return r;
  }
  // A placed equivalent ring gives its teachers to the lines concerned.
  for (int32_t i = 0; i <= UltimaSesion && i < MaxSesiones; ++i) {
    if (Sesiones[i].Posicion < 0 || !ConexionesEquivalentes(a, i)) continue;
    RecorrerAnillo(i, [](int32_t x) {
      const TSesion& m = Sesiones[x];
      if (!EsReal(m) || m.Prof != INDETERMINADO || !Id(m.ProfElegido)) return true;
      for (int32_t y = 0; y <= UltimaSesion && y < MaxSesiones; ++y)
        if (Sesiones[y].Linea == m.Linea && Sesiones[y].Posicion < 0)
          Sesiones[y].ProfElegido = m.ProfElegido;
      return true;
    });
    const int r = Colocar(a, anterior);
    if (r == 0) NoColocada();
    return r;
  }
  return IntentosIndeterminado(a, anterior);
}

void NoPuedoColocar(int32_t a) {
  if (a < 0 || !SesOk(a) || ConfGenerar.Repaso != 0) return;
  ConfGenerar.MomentoParada = anfitrion().RelojTotal();
  if (ConfGenerar.MomentoParada == 0) ConfGenerar.MomentoParada = 1e-9;
  if (ConfGenerar.Colocando == 0)
    Traducir("SNoPuedoMover", "*\\n* NO PUEDO MOVER *\\n* ");
  else
    Traducir("SNoPuedoColoc", "*\\n* NO PUEDO COLOCAR *\\n* ");
  std::string texto = BufferMensaje;
  texto += ' ';
  texto += TextoSesion(Sesiones[a]);
  texto += " *\n*";
  UltimoMensajeGenerar = texto;
  anfitrion().MensajeGenerar(texto);
  anfitrion().BotonesEnMarcha(false);
}
