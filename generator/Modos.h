#pragma once
// The run modes: one pass of a mode over the session table from the last
// record down, handing each candidate to ColocarSesion, with the review
// passes after a place-all run, the progress display and the end of a run.
// The generation window's buttons call GenerarClick, PararClick and
// SaltarClick; the window reaches the model only through these.

#include <cstdint>
#include <vector>

// The generator entry's model-side work for a mode: teacher tables reset,
// random numbers seeded from the clock, mode name, incidences emptied.
void EntrarGenerar(const char* modo);
// The window's creation: the run state starts afresh.
void IniciarVentanaGenerar();

// The buttons.
void GenerarClick();
void PararClick();
void SaltarClick();
void SalirClick();
// Salir without stopping the run: the selections are cleared and the window
// closes once the run has returned (a single-session mode whose change was
// decided in the change viewer).
void SalirTrasRun();
// The timer's resume of a run that stopped by itself on a session that
// cannot be placed: when `esperado` seconds of the total clock have passed
// since the stop (or `esperado` < 0: at once), the run is set to resume and
// true returned; the caller then acts as the Generar button. The resumed
// loop passes over the session that stopped it.
bool ReanudarParada(double relojTotal, double esperado);

void EmpezarPonerTodas();
void PonerTodas();
void PonerNoColocadas();
void PonerAsigMarcadas();
void PonerDesplazadas();
// The rings a hand change placed, which its PonerDesplazadas run leaves
// where the user put them while it places the displaced ones (any member
// stands for its ring). Set by the hand command before the run and emptied
// after it.
extern std::vector<int32_t> AnillosPuestosAMano;
void PonerEditada(int32_t s);
void MoverNoCondic();
void MoverMarcadas();
void MoverEditada(int32_t s);
void Repasar();
void FinGenerar();
void MostrarProgreso(int32_t s);

// Rebuilds the sessions keeping the solution before any mode but
// PonerTodas: 1 done, 0 refused or cancelled.
int Reorganizar();

// Real sessions without a start slot.
int32_t SesionesSinColocar();
// Completed runs (FinGenerar calls) since the program started.
extern int32_t RunsTerminados;

// A whole run without a window: the entry, one Generar click and, while the
// run stands stopped on a session that cannot be placed, the timer's resume
// without its wait. A seed of 0 or more replaces the clock's, so that the
// run is repeatable. Returns 1 when the run ended with FinGenerar.
int GenerarSinVentana(const char* modo, int64_t semilla = -1);
