#include "generator/Anfitrion.h"

#include <chrono>

#include "model/Ajustes.h"
#include "model/Globales.h"
#include "model/Mensajes.h"

namespace {

TAnfitrionGenerar g_porDefecto;
TAnfitrionGenerar* g_anfitrion = nullptr;
TAnfitrionGenerar* g_programa = nullptr;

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

void InstalarAnfitrion(TAnfitrionGenerar* a) { g_anfitrion = a; }

void InstalarAnfitrionPrograma(TAnfitrionGenerar* a) { g_programa = a; }

TAnfitrionSinPantalla::TAnfitrionSinPantalla() : inicio_(Ahora()) {}

void TAnfitrionSinPantalla::ProcesarMensajes(int64_t) {
  ++bombeos;
  if (hastaReloj_ > 0) {
    --hastaReloj_;
    return;
  }
  hastaReloj_ = 15;
  // The window's timer: a session that takes too long is skipped.
  const double limite =
      limiteSesionSegundos >= 0 ? limiteSesionSegundos : ConfGenerar.MinutosPorSesion * 60.0;
  if (limite > 0 && inicioSesion_ >= 0 && Ahora() - inicioSesion_ > limite &&
      EstadoGenerar == GEN_EN_MARCHA)
    EstadoGenerar = GEN_SALTAR;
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
  vistasCambios.push_back({modo, NumCombinaciones});
  if (respuestasCambios.empty()) return TAnfitrionGenerar::VerCambios(modo);
  const int r = respuestasCambios.front();
  respuestasCambios.erase(respuestasCambios.begin());
  return r;
}
