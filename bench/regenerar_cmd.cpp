// regenerar: a timetable carried over a change of its week (an hour or a
// day inserted or deleted) or regenerated as it stands, with how many
// placed sessions survived and the time it took.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "bench/Comandos.h"
#include "dialogs/ModifEstructHorario.h"
#include "model/K.h"
#include "model/Regenerar.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "storage/Archivo.h"

namespace {

int Error(const std::string& texto) {
  std::fprintf(stderr, "morbelan-bench regenerar: %s\n", texto.c_str());
  return 1;
}

struct Cuenta {
  int32_t sesiones = 0, colocadas = 0;
  std::map<int32_t, int32_t> colocadasPorLinea;
};

Cuenta Contar() {
  Cuenta c;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    const TSesion& m = Sesiones[s];
    if (m.Linea < 0 || m.Linea >= MaxLineas) continue;
    ++c.sesiones;
    if (m.Posicion < 0) continue;
    ++c.colocadas;
    ++c.colocadasPorLinea[m.Linea];
  }
  return c;
}

struct Opcion {
  const char* nombre;
  TCambioEstructura cambio;
};
constexpr Opcion kOpciones[] = {{"--insert-hour", TCambioEstructura::InsertarHora},
                                {"--delete-hour", TCambioEstructura::EliminarHora},
                                {"--insert-day", TCambioEstructura::InsertarDia},
                                {"--delete-day", TCambioEstructura::EliminarDia}};

}  // namespace

int ComandoRegenerar(int argc, char** argv) {
  const char* uso =
      "usage: regenerar --in A.DAT --out B.DAT "
      "[--insert-hour K|--delete-hour K|--insert-day K|--delete-day K]";
  std::string entrada, salida;
  const Opcion* cambio = nullptr;
  long k = 0;
  for (int i = 0; i < argc; ++i) {
    const bool valor = i + 1 < argc;
    if (std::strcmp(argv[i], "--in") == 0 && valor) {
      entrada = argv[++i];
      continue;
    }
    if (std::strcmp(argv[i], "--out") == 0 && valor) {
      salida = argv[++i];
      continue;
    }
    const Opcion* o = nullptr;
    for (const Opcion& x : kOpciones)
      if (std::strcmp(argv[i], x.nombre) == 0) o = &x;
    if (!o || !valor) return Error(std::string("unexpected argument: ") + argv[i] + "\n" + uso);
    if (cambio) return Error(std::string("one change at most\n") + uso);
    char* fin = nullptr;
    k = std::strtol(argv[++i], &fin, 10);
    if (*fin != '\0' || k < 1 || k > 21) return Error(std::string(o->nombre) + " needs a number from 1");
    cambio = o;
  }
  if (entrada.empty() || salida.empty()) return Error(uso);

  plat::UiSinPantalla ui;
  plat::InstalarUi(&ui);
  struct Fin {
    ~Fin() {
      LiberarMemoria();
      plat::InstalarUi(nullptr);
    }
  } fin;
  if (!ReservarMemoria()) return Error("the model could not be allocated");
  InicializarSolucion(1);
  const ResultadoArchivo r = CargarArchivoDatos(entrada);
  if (!r) return Error(plat::Win1252AUtf8(TextoFalloArchivo(r, entrada)));

  const Cuenta antes = Contar();
  const auto t0 = std::chrono::steady_clock::now();
  if (cambio && !CambiarEstructura(cambio->cambio, static_cast<int32_t>(k - 1)))
    return Error(std::string(cambio->nombre) + " " + std::to_string(k) +
                 ": outside the week or at its limit (20 hours, 7 days, the only hour or day)");
  if (!Regenerar()) {
    std::string texto = "the sessions could not be rebuilt";
    for (const auto& m : ui.mensajes) texto += "\n" + m.texto;
    return Error(texto);
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  const Cuenta despues = Contar();

  // Sessions are rebuilt, so placed sessions are compared line by line.
  int32_t perdidas = 0;
  for (const auto& [linea, n] : antes.colocadasPorLinea) {
    const auto it = despues.colocadasPorLinea.find(linea);
    const int32_t quedan = it == despues.colocadasPorLinea.end() ? 0 : it->second;
    if (n > quedan) perdidas += n - quedan;
  }

  std::string error;
  if (!EscribirArchivoDatos(salida, &error)) return Error(salida + ": " + error);
  std::printf(
      "{\"sessions_before\":%d,\"placed_before\":%d,\"sessions_after\":%d,\"placed_after\":%d,"
      "\"lost\":%d,\"ms\":%.3f}\n",
      antes.sesiones, antes.colocadas, despues.sesiones, despues.colocadas, perdidas, ms);
  return 0;
}
