#pragma once
// Placing one session: preparing its ring, resolving undetermined teachers
// from the teacher assignments, refusing saturated resources, and the
// relaxation ladder that retries the displacement search while the
// conditions are relaxed one by one.

#include <cstdint>
#include <functional>
#include <string>

// 1 placed (also skipped or the run aborted), 0 not placed. `anterior` is
// -1 when placing, the ring's old start when moving.
int ColocarSesion(int32_t a, int32_t anterior);
int Colocar(int32_t a, int32_t anterior);
int ColocarClasico(int32_t a, int32_t anterior);
// While it answers true for the session about to be placed, the run turns
// the host's message loop there, as a long search would, until a button
// stops or skips it: tests hold a run so that a press lands while it goes,
// however fast the machine. Unset in the program.
extern std::function<bool(int32_t sesion)> RetenerColocacion;
// Makes every negative classroom cell -1, as each placement expects.
void NormalizarAulas();
// Advanced placement (weighted cost, ColocarAvanzado); set to null, the
// classic ladder runs in its place.
extern int (*ColocarAvanzadoPtr)(int32_t a, int32_t anterior);
// The message of a session that cannot be placed (outside review passes).
void NoPuedoColocar(int32_t a);
// The run's last message (Windows-1252).
extern std::string UltimoMensajeGenerar;
// The index just below the ring holding `i`; negative input unchanged.
int32_t SesionAnteriorConexion(int32_t i);
// The index just above the ring holding `i`; negative input unchanged.
int32_t SesionPosteriorConexion(int32_t i);
int ReintentarConexionFlexible(int32_t a);

// Rings an undetermined-teacher attempt may place before it ends.
constexpr int MaxIntentoAnillos = 20;
// Attempts of one undetermined-teacher placement before it gives up.
constexpr int MaxIntentosIndeterminado = 1000;
