/*
 * Scores the placed timetable in four independent parts shared among threads. EvaluarPartes hands
 * the caller's array to the one pool, whose threads draw part numbers from a shared counter and
 * run EvaluarParte, which sends teachers, groups and classrooms to ValorarTabla and subject lines
 * to ValorarSesiones. The model is read without locks, so it must stand still until the call
 * returns. The pool's plain members are unguarded too: evaluations and TerminarEvaluadores must
 * not overlap.
 */
#include "generator/Evaluadores.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "generator/Comun.h"
#include "generator/Reglas.h"
#include "model/Memoria.h"
#include "model/Preferencias.h"

using namespace gen;

int32_t HilosEvaluacion = NumEvaluadores;

void ValorarEntidad(const TEntidad* tabla, int32_t i, int& huecos, int& prohibidas,
                    int& indeseadas) {
  huecos = prohibidas = indeseadas = 0;
  if (!tabla || i < 0 || i >= MaxProfes) return;
  const TEntidad& e = tabla[i];
  const int32_t* r = Ocupacion(&e);
  if (!r) return;
  char codigo[TamCodigoPreferencias];
  std::memcpy(codigo, e.CodPref, sizeof codigo);
  codigo[sizeof codigo - 1] = 0;
  const int porDia = PorDia();
  const int D = std::min<int>(NumDias, MaxDias);
  int ini[7], fin[7];
  const int tramos = TramosDia(ini, fin);
  for (int d = 0; d < D; ++d) {
    for (int t = 0; t < tramos; ++t) {
      int cuenta = 0, primera = -1, ultima = -1;
      for (int p = ini[t]; p < fin[t]; ++p) {
        const int pos = d * porDia + p;
        if (pos >= PosicionesSemana || r[pos] < 0) continue;
        ++cuenta;
        if (primera < 0) primera = p;
        ultima = p;
        const char m = MarcaConCodigo(e.Marcas, codigo, pos, true);
        // The thresholds nest: a mark of 'x' passes both tests and counts as prohibited and as
        // undesired, 'p' as undesired only.
        if (m > 'w') ++prohibidas;
        if (m > 'o') ++indeseadas;
      }
      // Only holes between the stretch's first and last busy cells count: busy cells 2, 3 and 6
      // give 6 - 2 + 1 - 3 = 2.
      if (cuenta > 0) huecos += ultima - primera + 1 - cuenta;
    }
  }
}

namespace {

void ValorarTabla(const TEntidad* tabla, int32_t num, bool deficit, TParcialCoste& suma) {
  if (!tabla) return;
  const int32_t n = std::min<int32_t>(num, MaxProfes);
  for (int32_t i = 0; i < n; ++i) {
    if (tabla[i].Id == NINGUNO) continue;
    int h = 0, p = 0, u = 0;
    ValorarEntidad(tabla, i, h, p, u);
    // Halved per entity before adding: two teachers with 3 gap cells each give 1 + 1 = 2, where
    // halving their total would give 3.
    suma.Huecos += h / 2;
    suma.Prohibidas += p / 2;
    suma.Indeseadas += u / 2;
    if (deficit) {
      char codigo[TamCodigoPreferencias];
      std::memcpy(codigo, tabla[i].CodPref, sizeof codigo);
      codigo[sizeof codigo - 1] = 0;
      suma.Deficit += DeficitPreferenciasEntidad(Ocupacion(&tabla[i]), codigo);
    }
  }
}

void ValorarSesiones(TParcialCoste& suma) {
  if (!Sesiones || !LineasAsig) return;
  const int32_t ultima = std::min<int32_t>(UltimaSesion, MaxSesiones - 1);
  const int total = PosicionesEnUso();
  for (int32_t s = 0; s <= ultima; ++s) {
    const TSesion& m = Sesiones[s];
    if (!EsReal(m) || m.Posicion < 0) continue;
    const TLineaAsig& l = LineasAsig[m.Linea];
    int x = 0, p = 0;
    const int hasta = std::min<int>(m.Posicion + m.Duracion, std::min(total, PosicionesSemana));
    for (int pos = m.Posicion; pos < hasta; ++pos) {
      const char c = MarcaLinea(l, pos);
      if (c >= 'x') ++x;
      if (c >= 'p') ++p;
    }
    suma.Prohibidas += x / 2;
    suma.Indeseadas += p / 2;
  }
}

// Workers wait for a new round on `ronda`, then every thread, the caller
// included, takes the next evaluator not yet taken until none is left, and
// counts it done on `hechas`. A worker that is slow to wake finds the work
// taken, so a busy machine costs at most the time of one thread. Each
// evaluator writes its own sums only.
class TPool {
 public:
  ~TPool() { Terminar(); }

  void Evaluar(TParcialCoste (&sumas)[NumEvaluadores], void (*antes)(void*), void* ctx) {
    const int deseados = std::clamp<int>(HilosEvaluacion, 1, NumEvaluadores);
    // The first evaluation runs on the caller alone: a run that values its
    // timetable once (a classic run) starts no thread for it.
    const bool primera = !llamado_;
    llamado_ = true;
    if (!primera && deseados != hilos_) Arrancar(deseados);
    for (TParcialCoste& s : sumas) s = TParcialCoste{};
    if (primera || hilos_ <= 1) {
      if (antes) antes(ctx);
      for (int k = 0; k < NumEvaluadores; ++k) EvaluarParte(k, sumas[k]);
      return;
    }
    // sumas_ and hechas_ must be ready before siguiente_ reopens: a worker still awake from the
    // last round can take a part before ronda_ moves. Were hechas_ cleared later, that part's
    // count could be lost and the caller would wait for ever.
    sumas_ = sumas;
    hechas_.store(0, std::memory_order_relaxed);
    siguiente_.store(0, std::memory_order_release);
    ronda_.fetch_add(1, std::memory_order_release);
    ronda_.notify_all();
    if (antes) antes(ctx);
    Trabajar();
    // An exhausted siguiente_ only says that every part is taken; the sums are complete, and
    // visible here, once hechas_ reaches 4.
    Esperar(hechas_, [](int v) { return v >= NumEvaluadores; }, false);
  }

  void Terminar() {
    if (obreros_.empty()) {
      hilos_ = 0;
      return;
    }
    // Set before ronda_ moves, whose release and the worker's acquire make it visible. It is
    // cleared after the joins, or the next pool's workers would quit at their first round.
    fin_.store(true, std::memory_order_relaxed);
    ronda_.fetch_add(1, std::memory_order_release);
    ronda_.notify_all();
    for (std::thread& t : obreros_) t.join();
    obreros_.clear();
    fin_.store(false, std::memory_order_relaxed);
    hilos_ = 0;
  }

 private:
  void Arrancar(int deseados) {
    Terminar();
    // Nothing is left to take until the first round.
    siguiente_.store(NumEvaluadores, std::memory_order_relaxed);
    hilos_ = 1;
    obreros_.reserve(deseados - 1);
    for (int j = 1; j < deseados; ++j) {
      // Read here and not in the new thread: one slow to start could read the number after
      // Terminar had raised it, see no change and hang the join.
      const uint32_t vista = ronda_.load(std::memory_order_acquire);
      try {
        obreros_.emplace_back([this, vista] { Obrero(vista); });
      } catch (const std::system_error&) {
        break;  // fewer threads: those there are share the work
      }
      // Counts the caller too: with 4 wanted and the third worker refused it stays at 3, so the
      // next evaluation tries to rebuild the pool.
      hilos_ = j + 1;
    }
  }

  void Trabajar() {
    for (;;) {
      const int k = siguiente_.fetch_add(1, std::memory_order_acq_rel);
      if (k >= NumEvaluadores) return;
      EvaluarParte(k, sumas_[k]);
      if (hechas_.fetch_add(1, std::memory_order_acq_rel) + 1 == NumEvaluadores)
        hechas_.notify_one();
    }
  }

  void Obrero(uint32_t vista) {
    for (;;) {
      Esperar(ronda_, [vista](uint32_t v) { return v != vista; }, true);
      vista = ronda_.load(std::memory_order_acquire);
      if (fin_.load(std::memory_order_relaxed)) return;
      Trabajar();
    }
  }

  // Spins for a short while, then sleeps on the atomic until `listo` holds.
  // A worker spins longer: the search asks for evaluations in bursts.
  template <class T, class F>
  static void Esperar(std::atomic<T>& a, F&& listo, bool obrero) {
    using reloj = std::chrono::steady_clock;
    // The spin limit is 100 microseconds for a worker and 1000 for the caller.
    const auto tope = reloj::now() + std::chrono::microseconds(obrero ? 100 : 1000);
    for (int n = 0;; ++n) {
      const T v = a.load(std::memory_order_acquire);
      if (listo(v)) return;
      // The clock is read once in 64 turns. The wait returns at once when the value is no longer
      // v, so a change since the load is not slept through.
      if ((n & 63) == 63 && reloj::now() > tope) {
        a.wait(v, std::memory_order_acquire);
        continue;
      }
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
    }
  }

  int hilos_ = 0;
  bool llamado_ = false;
  std::vector<std::thread> obreros_;
  std::atomic<uint32_t> ronda_{0};
  std::atomic<int> siguiente_{NumEvaluadores};
  std::atomic<int> hechas_{0};
  std::atomic<bool> fin_{false};
  TParcialCoste* sumas_ = nullptr;
};

TPool g_pool;

}  // namespace

void EvaluarParte(int parte, TParcialCoste& suma) {
  switch (parte) {
    case EVALUA_PROF: ValorarTabla(Profes, NumProfes, true, suma); break;
    case EVALUA_GRUP: ValorarTabla(Grupos, NumGrupos, false, suma); break;
    case EVALUA_AULA: ValorarTabla(Aulas, NumAulas, false, suma); break;
    case EVALUA_ASIG: ValorarSesiones(suma); break;
    default: break;
  }
}

void EvaluarPartes(TParcialCoste (&sumas)[NumEvaluadores], void (*antes)(void*), void* ctx) {
  g_pool.Evaluar(sumas, antes, ctx);
}

// llamado_ stays true, so with more than one thread asked for, the next evaluation starts workers
// straight away.
void TerminarEvaluadores() { g_pool.Terminar(); }
