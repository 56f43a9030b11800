/*
 * Picks the host that serves the generator and implements the one that works without a window.
 * There RelojSesion notes when a session starts, and the pumps compare that with the limit and set
 * EstadoGenerar to GEN_SALTAR once it is passed. What the run reports is kept in public fields for
 * the caller to read.
 */
#include "generator/Anfitrion.h"

#include <algorithm>
#include <chrono>
#include <typeinfo>

#include "model/Ajustes.h"
#include "model/Globales.h"
#include "model/Mensajes.h"

namespace {

TAnfitrionGenerar g_porDefecto;
TAnfitrionGenerar* g_anfitrion = nullptr;
TAnfitrionGenerar* g_programa = nullptr;

// A steady clock, so changing the system's time does not shorten or stretch a session.
double Ahora() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int TAnfitrionGenerar::Preguntar(const std::string& texto, const std::string& titulo, int flags) {
  return Mensaje(texto, titulo, flags);
}

TAnfitrionGenerar& anfitrion() {
  if (g_anfitrion) return *g_anfitrion;
  return g_programa ? *g_programa : g_porDefecto;
}

// The pointer is not owned: the caller must install another or null before destroying its host.
void InstalarAnfitrion(TAnfitrionGenerar* a) { g_anfitrion = a; }

void InstalarAnfitrionPrograma(TAnfitrionGenerar* a) { g_programa = a; }

int TAnfitrionGenerar::ProcesarMensajesSeguidos(int64_t memoriaBusqueda, int veces) {
  int hechos = 0;
  // The state is tested before each pump, so the one that changes it is still counted.
  for (; hechos < veces && EstadoGenerar == GEN_EN_MARCHA; ++hechos) ProcesarMensajes(memoriaBusqueda);
  return hechos;
}

TAnfitrionSinPantalla::TAnfitrionSinPantalla() : inicio_(Ahora()) {}

void TAnfitrionSinPantalla::ProcesarMensajes(int64_t) {
  ++bombeos;
  if (hastaReloj_ > 0) {
    --hastaReloj_;
    return;
  }
  // One pump in sixteen reads the clock; the next fifteen only count.
  hastaReloj_ = 15;
  // The window's timer: a session that takes too long is skipped.
  const double limite =
      limiteSesionSegundos >= 0 ? limiteSesionSegundos : ConfGenerar.MinutosPorSesion * 60.0;
  // A limit of 0 never skips, nor does a stopped clock (-1). The state test keeps a stop already
  // asked for from turning into a skip.
  if (limite > 0 && inicioSesion_ >= 0 && Ahora() - inicioSesion_ > limite &&
      EstadoGenerar == GEN_EN_MARCHA)
    EstadoGenerar = GEN_SALTAR;
}

int TAnfitrionSinPantalla::ProcesarMensajesSeguidos(int64_t memoriaBusqueda, int veces) {
  // A derived class may override ProcesarMensajes, and counting in bulk would bypass it.
  if (typeid(*this) != typeid(TAnfitrionSinPantalla))
    return TAnfitrionGenerar::ProcesarMensajesSeguidos(memoriaBusqueda, veces);
  int hechos = 0;
  while (hechos < veces && EstadoGenerar == GEN_EN_MARCHA) {
    // Up to the next reading of the clock a pump only counts.
    const int cuenta = std::min(veces - hechos, hastaReloj_);
    bombeos += cuenta;
    hastaReloj_ -= cuenta;
    hechos += cuenta;
    if (hechos == veces) break;
    ProcesarMensajes(memoriaBusqueda);
    ++hechos;
  }
  return hechos;
}

void TAnfitrionSinPantalla::RelojSesion(bool enMarcha) {
  inicioSesion_ = enMarcha ? Ahora() : -1;
  hastaReloj_ = 0;  // the session's first pump reads it
}

double TAnfitrionSinPantalla::RelojTotal() { return Ahora() - inicio_; }

void TAnfitrionSinPantalla::MostrarProgreso(const TProgreso& p) {
  if (!conProgreso) return;
  ++progresos;
  ultimo = p;
}

void TAnfitrionSinPantalla::MensajeGenerar(const std::string& texto) { mensajes.push_back(texto); }

void TAnfitrionSinPantalla::Incidencia(int32_t nasig, const std::string& texto) {
  incidencias.push_back({nasig, texto});
}

int TAnfitrionSinPantalla::VerCambios(int modo) {
  // Noted before answering, so calls that get the default are recorded too.
  vistasCambios.push_back({modo, NumCombinaciones});
  if (respuestasCambios.empty()) return TAnfitrionGenerar::VerCambios(modo);
  const int r = respuestasCambios.front();
  respuestasCambios.erase(respuestasCambios.begin());
  return r;
}
