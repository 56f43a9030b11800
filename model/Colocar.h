#pragma once
// Placing and removing session rings in the occupancy grids, and the small
// queries the placement code, the grids and the printers share.

#include <cstdint>

#include "model/Tipos.h"

// Enters the whole ring of `s` with its first member at `inicio`. A ring is
// placed whole or not at all: when any member cannot be entered the ring
// ends unplaced and the grids keep what they held before. Returns 1 when
// placed. Sets SolucionModificada.
int PonerSesion(int32_t s, int32_t inicio);
// Takes the ring of `s` out of the grids; clears start slots and flags.
// Returns the start slot the first placed real member had, -1 when none.
int32_t QuitarSesion(int32_t s);
// Inside a search whose kept places are trusted: takes the rings of the n
// sessions `quitar` out of the grids and enters the ring of `poner` at
// `inicio` by their group and teacher cells alone, as QuitarSesion and
// PonerSesion would leave those cells, so that a test may read them;
// nothing else changes (start slots, flags, the kept places), and
// DeshacerEnsayo puts every cell back. False, with nothing changed, where
// the cells could not stand for the real moves: a classroom among the rings,
// a ring not entered by PonerSesion in this search, a placement that would
// fail.
bool EnsayarMovimiento(const int32_t* quitar, int n, int32_t poner, int32_t inicio);
void DeshacerEnsayo();
// What taking out and putting back at its start the ring of `s`, one that
// EnsayarMovimiento took out, leaves in its cells: each shared cell holds
// the last member entered, walking from s's first member.
void ReentrarCeldas(int32_t s);
void AplicarCombinacion(int32_t k);
// Mode 1: only the working record 200; otherwise records 0..200.
void BorrarCombinaciones(int32_t modo);

int MismaConexion(int32_t a, int32_t b);
int CeldasIguales(int32_t a, int32_t b, int32_t pa, int32_t pb);
int CeldasIgualesEntidad(int32_t a, int32_t b, int32_t pa, int32_t pb, const TEntidad* tipo,
                         int32_t e);
int CeldasIgualesSinAula(int32_t a, int32_t b, int32_t pa, int32_t pb, const TEntidad* tipo,
                         int32_t e);

// Effective entities of a session: assigned, else own, else chosen; -1 none.
int32_t ProfesorSesion(const TSesion* s);
int32_t GrupoSesion(const TSesion* s);
int32_t AulaSesion(const TSesion* s);

int32_t SesionAnteriorLinea(int32_t s);

namespace prueba {
// Turns off (false) the places kept to take a ring out: every removal then
// sweeps the grids, so that a test compares the two.
void SitiosColocacion(bool activos);
// Whether the running search takes rings out by their kept places.
bool SitiosColocacionFiables();
}  // namespace prueba
