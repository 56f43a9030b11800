#pragma once
// The recursive displacement search: puts one session ring into the
// timetable, trying its candidate starts in a fixed order; a start blocked
// by at most ten movable rings is taken after lifting them out and placing
// them again elsewhere, one level deeper. Every move is kept in a tree so
// that a failed branch is undone exactly.

#include <cstdint>
#include <vector>

#include "model/Tipos.h"

struct TNodoDesplazamiento;

struct TEntradaDesplazamiento {
  int32_t Sesion;       // the ring's first member; -1 empty entry
  int32_t PosAnterior;  // start before the search lifted it; -1 unplaced
  int32_t PosNueva;     // start where the search placed it; -1 none
  TNodoDesplazamiento* Hijo;   // rings lifted out to place this entry
  TNodoDesplazamiento* Padre;  // node of the parent entry; null in the root
  // The ring's flags before it was lifted out, kept in the search's flag
  // store at [FlagsDesde, FlagsHasta).
  int32_t FlagsDesde, FlagsHasta;
};

constexpr int EntradasNodo = 10;
struct TNodoDesplazamiento {
  TEntradaDesplazamiento E[EntradasNodo];
};

extern TNodoDesplazamiento* RaizDesplazamiento;
extern int32_t PotenciaInicial;
// The search's memory gauge and node count (shown by the window).
extern int64_t MemoriaBusqueda;
extern int32_t NodosBusqueda;

// A zero-filled node with every entry empty; null (after the memory
// message) when it cannot be had.
TNodoDesplazamiento* NuevoNodo(const char* lugar);
void LiberarArbol(TNodoDesplazamiento* nodo);

int BuscarRecursivo(TNodoDesplazamiento* nodo, int profundidad, int ponderacion, int alternancia,
                    int contiguidad, int preferencias);
// Fills `candidatos` (PosicionesEnUso() + 1 entries) with the start slots of
// s's ring in the order they are tried, -1 after the last.
void CandidatosSesion(int32_t s, int32_t* candidatos);
bool OfrecerHueco(int32_t s, int dia, int pos, char* rejilla, char clase, int32_t* candidatos,
                  int& n);
bool CabeEnDia(int32_t s, int dia, int pos);
bool BuscarEnArbol(const TNodoDesplazamiento* nodo, int32_t s);
void DeshacerRama(TNodoDesplazamiento* nodo);
void QuitarRama(TNodoDesplazamiento* nodo);
void ReponerRama(TNodoDesplazamiento* nodo);
void MarcarEnBusqueda(int32_t s);
void DesmarcarEnBusqueda(int32_t s);
// Clears the flags beyond SES_FLAGS_GUARDADOS of every session: of those
// noted as carrying one (model/MarcasBusqueda.h), or by a sweep (todas).
void LimpiarMarcasBusqueda(bool todas);
// Appends the node's moves to the working combination record 200; at most
// MaxMovimientos are kept.
void AnotarMovimientos(const TNodoDesplazamiento* nodo);

// Advanced placement records a successful chain here (ValorarCombinacion;
// null: advanced placement is off).
extern void (*ValorarCombinacionPtr)(TNodoDesplazamiento* nodo);

namespace prueba {
// Makes the n-th node allocation from now fail (0 never).
void FallarNodoEn(int n);
// Turns off (false) the search's shortcuts, which must change nothing: a
// test compares runs with and without them.
void AtajosBusqueda(bool activos);
// Makes every clearing of the search's marks sweep every session (true), as
// a test's reference for clearing by the register.
void BarrerMarcas(bool siempre);
}  // namespace prueba
