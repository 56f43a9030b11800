// regenerar: a timetable carried over a change of its week (an hour or a
// day inserted or deleted), over an edit of its lines (a teacher or a
// classroom replaced in some of them) or regenerated as it stands, with how
// many placed sessions survived, what moved that should not have, and the
// time it took.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/Comandos.h"
#include "dialogs/ModifEstructHorario.h"
#include "dialogs/paragen.h"
#include "model/K.h"
#include "model/Probar.h"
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
  std::map<int32_t, std::vector<int32_t>> iniciosPorLinea;  // sorted
  int32_t mediasProhibidas = 0;  // half hours of units on a forbidding mark
  int32_t mediasColocadas = 0;   // placed half hours, whatever the unit
};

Cuenta Contar() {
  Cuenta c;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    const TSesion& m = Sesiones[s];
    if (m.Linea < 0 || m.Linea >= MaxLineas) continue;
    ++c.sesiones;
    if (m.Posicion < 0) continue;
    ++c.colocadas;
    c.mediasColocadas += std::max<int>(m.Duracion, 1);
    ++c.colocadasPorLinea[m.Linea];
    c.iniciosPorLinea[m.Linea].push_back(m.Posicion);
    if (UnidadEnMarcaProhibida(m)) c.mediasProhibidas += std::max<int>(m.Duracion, 1);
  }
  for (auto& [linea, v] : c.iniciosPorLinea) std::sort(v.begin(), v.end());
  return c;
}

// Replaces, in the first `n` lines that name it, the k-th teacher code (or
// first classroom code) of those named by at least `n` lines (by all when
// none is), in order of appearance from 1, by the code the lines name next.
// Returns the lines edited; none when the lines name a single code.
std::set<int32_t> EditarLineas(bool profesor, long k, long n) {
  const auto campo = [profesor](TLineaAsig& l) -> char* { return profesor ? l.Prof : l.Aula[0]; };
  const auto usable = [&](TLineaAsig& l) {
    const std::string c = std::string(plat::TextoCampo(campo(l), 11));
    // A choice of classrooms, or a teacher to be chosen, names no one.
    return l.Id != NINGUNO && !c.empty() && c != "*" && (profesor || l.Aula[1][0] == '\0');
  };
  std::vector<std::string> codigos;
  std::map<std::string, long> veces;
  for (int32_t i = 0; i < NumLineas && i < MaxLineas; ++i) {
    if (!usable(LineasAsig[i])) continue;
    const std::string c(plat::TextoCampo(campo(LineasAsig[i]), 11));
    if (veces[c]++ == 0) codigos.push_back(c);
  }
  std::set<int32_t> editadas;
  if (codigos.size() < 2) return editadas;
  std::vector<std::size_t> candidatos;
  for (std::size_t j = 0; j < codigos.size(); ++j)
    if (veces[codigos[j]] >= n) candidatos.push_back(j);
  if (candidatos.empty())
    for (std::size_t j = 0; j < codigos.size(); ++j) candidatos.push_back(j);
  const std::size_t j = candidatos[static_cast<std::size_t>(k - 1) % candidatos.size()];
  const std::string &viejo = codigos[j], &nuevo = codigos[(j + 1) % codigos.size()];
  for (int32_t i = 0; i < NumLineas && i < MaxLineas && static_cast<long>(editadas.size()) < n; ++i) {
    TLineaAsig& l = LineasAsig[i];
    if (!usable(l) || std::string(plat::TextoCampo(campo(l), 11)) != viejo) continue;
    plat::CopiarCampo(campo(l), 11, nuevo);
    editadas.insert(i);
  }
  SesionesAlDia = 0;
  return editadas;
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
      "[--insert-hour K|--delete-hour K|--insert-day K|--delete-day K|"
      "--replace-teacher K|--replace-classroom K] [--lines N] [--half-hours]";
  std::string entrada, salida;
  const Opcion* cambio = nullptr;
  long k = 0;
  int reemplazo = 0;  // 1 teacher, 2 classroom
  long numLineas = 4;
  bool medias = false;
  const auto numero = [](const char* texto, long& destino) {
    char* fin = nullptr;
    destino = std::strtol(texto, &fin, 10);
    return *fin == '\0' && destino >= 1 && destino <= 100000;
  };
  for (int i = 0; i < argc; ++i) {
    const bool valor = i + 1 < argc;
    const bool profesor = std::strcmp(argv[i], "--replace-teacher") == 0;
    if ((profesor || std::strcmp(argv[i], "--replace-classroom") == 0) && valor) {
      if (cambio || reemplazo) return Error(std::string("one change at most\n") + uso);
      if (!numero(argv[++i], k)) return Error(std::string(argv[i - 1]) + " needs a number from 1");
      reemplazo = profesor ? 1 : 2;
      continue;
    }
    if (std::strcmp(argv[i], "--half-hours") == 0) {
      medias = true;
      continue;
    }
    if (std::strcmp(argv[i], "--lines") == 0 && valor) {
      if (!numero(argv[++i], numLineas)) return Error("--lines needs a number from 1");
      continue;
    }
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
    if (cambio || reemplazo) return Error(std::string("one change at most\n") + uso);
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

  // Half hours switched on first, as the general parameters' OK does: the
  // figures below are then those of the other change, in half-hour units.
  int32_t mediasAntesDelCambio = 0, mediasTrasElCambio = 0;
  if (medias) {
    if (MediasHoras) return Error("the timetable uses half hours already");
    mediasAntesDelCambio = Contar().mediasColocadas;
    // As the program holds a timetable it has opened: with its solution.
    if (UltimaSesion >= 0) SolucionCargada = 1;
    TEntradaParaGen e = EntradaDelModelo();
    e.MediasHoras = 1;
    if (AceptarParametros(e).resultado != PARAGEN_ACEPTADO) {
      std::string texto = "half hours could not be switched on";
      for (const auto& m : ui.mensajes) texto += "\n" + m.texto;
      return Error(texto);
    }
    mediasTrasElCambio = Contar().mediasColocadas;
  }
  const Cuenta antes = Contar();
  // The lines are edited as the data frame leaves them: the sessions still
  // name the old teacher or classroom until they are rebuilt.
  std::set<int32_t> editadas;
  if (reemplazo) {
    editadas = EditarLineas(reemplazo == 1, k, numLineas);
    if (editadas.empty()) return Error("the lines name fewer than two teachers or classrooms");
  }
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

  // Lines nobody edited whose placed starts differ; lessons of edited lines
  // on a start their line never had.
  int32_t intactasCambiadas = 0, movidas = 0;
  if (reemplazo) {
    std::set<int32_t> lineas;
    for (const auto& [linea, v] : antes.iniciosPorLinea) lineas.insert(linea);
    for (const auto& [linea, v] : despues.iniciosPorLinea) lineas.insert(linea);
    const auto inicios = [](const Cuenta& c, int32_t linea) {
      const auto it = c.iniciosPorLinea.find(linea);
      return it == c.iniciosPorLinea.end() ? std::vector<int32_t>{} : it->second;
    };
    for (int32_t linea : lineas) {
      const std::vector<int32_t> a = inicios(antes, linea), d = inicios(despues, linea);
      if (!editadas.count(linea)) {
        if (a != d) ++intactasCambiadas;
        continue;
      }
      for (int32_t p : d)
        if (!std::binary_search(a.begin(), a.end(), p)) ++movidas;
    }
  }

  std::string error;
  if (!EscribirArchivoDatos(salida, &error)) return Error(salida + ": " + error);
  std::string extra;
  if (medias)
    extra = ",\"half_hours_placed_before_switch\":" + std::to_string(mediasAntesDelCambio) +
            ",\"half_hours_placed_after_switch\":" + std::to_string(mediasTrasElCambio);
  if (reemplazo)
    extra += ",\"lines_edited\":" + std::to_string(editadas.size()) +
            ",\"untouched_lines_changed\":" + std::to_string(intactasCambiadas) +
            ",\"moved_elsewhere\":" + std::to_string(movidas) +
            ",\"prohibited_half_hours_before\":" + std::to_string(antes.mediasProhibidas) +
            ",\"prohibited_half_hours\":" + std::to_string(despues.mediasProhibidas);
  std::printf(
      "{\"sessions_before\":%d,\"placed_before\":%d,\"sessions_after\":%d,\"placed_after\":%d,"
      "\"lost\":%d%s,\"ms\":%.3f}\n",
      antes.sesiones, antes.colocadas, despues.sesiones, despues.colocadas, perdidas,
      extra.c_str(), ms);
  return 0;
}
