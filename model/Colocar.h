#pragma once
// Placing and removing session rings in the occupancy grids, and the small
// queries the placement code, the grids and the printers share.

#include <cstddef>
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
// Inside a search whose places are trusted, the group and teacher grids are
// kept as bits too: a position is set where a layer's cell holds a session.
constexpr int PalabrasSemana = (PosicionesSemana + 63) / 64;
// The changes of a trial of moves to those bits, over the kept ones.
struct TEnsayoBits {
  static constexpr int Capacidad = 48;
  struct TEntidadBits {
    uint64_t capas[NumMarcos][PalabrasSemana];
  };
  TEntidadBits e[Capacidad];
  int n = 0;
  uint32_t sello = 0;  // which trial made it: only the latest is read
};
// Per group or teacher, the latest trial that copied its bits and where,
// together in eight bytes.
struct TMarcaEnsayo {
  uint32_t copiada = 0;
  int16_t entrada = 0;
};
// The positions in use at which either layer of group `id` (or teacher,
// with `prof`) holds a session, as the trial (or, null, the grids) has
// them; false when the bits are not kept.
bool OcupacionUnida(bool prof, int32_t id, const TEnsayoBits* ensayo, uint64_t* out);
// OcupacionUnida for many groups and teachers of one trial (or the grids),
// the checks made once: Unir ORs one's positions into out, false where
// OcupacionUnida is. Good while nothing is placed, taken out or tried.
class TLectorOcupacion {
 public:
  explicit TLectorOcupacion(const TEnsayoBits* ensayo);
  // Inline: the starts a ring meets are read from many groups and teachers.
  bool Unir(bool prof, int32_t id, uint64_t* out) const {
    if (!fiable_ || id < 0 || id >= (prof ? MaxProfes : MaxGrupos)) return false;
    // An entity's layers lie together, in the kept bits as in a trial's copy.
    const uint64_t* capas = bits_[prof] + static_cast<std::ptrdiff_t>(id) * NumMarcos * PalabrasSemana;
    if (ensayo_) {
      const TMarcaEnsayo& m = marcas_[prof][id];
      if (m.copiada == ensayo_->sello) capas = ensayo_->e[m.entrada].capas[0];
    }
    for (int w = 0; w < PalabrasSemana; ++w) {
      uint64_t x = out[w];
      for (int l = 0; l < NumMarcos; ++l) x |= capas[l * PalabrasSemana + w];
      out[w] = x;
    }
    return true;
  }

 private:
  const TEnsayoBits* ensayo_ = nullptr;  // null: no copy of the latest trial
  bool fiable_ = false;
  // Read once: the kept bits per kind, and per kind and id the trial that
  // copied it and where.
  const uint64_t* bits_[2] = {nullptr, nullptr};
  const TMarcaEnsayo* marcas_[2] = {nullptr, nullptr};
};
// A trial may follow only some groups and teachers (`prof` false: a group):
// those listed and those of the ring put in read as the whole trial's,
// every other one as the grids have it.
struct TSoloEnsayo {
  static constexpr int Capacidad = 2 * TEnsayoBits::Capacidad;
  bool prof[Capacidad];
  int32_t id[Capacidad];
  int n = 0;
};
// What taking the rings of the n sessions `quitar` out and entering the
// ring of `poner` at `inicio` would leave in those bits, nothing being
// moved. False where that cannot stand for the real moves: the bits not
// kept, a classroom among the rings, a ring taken out that PonerSesion did
// not enter in this search or would not enter where it stands, a
// placement that would fail.
bool EnsayarOcupacion(const int32_t* quitar, int n, int32_t poner, int32_t inicio,
                      TEnsayoBits* ensayo, const TSoloEnsayo* solo = nullptr);
// What taking out and putting back at its start the ring of `s`, one that
// EnsayarOcupacion took out, leaves in its cells: each shared cell holds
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
// Turns off (false) the rings' cells kept as masks: a trial of moves, a
// placement and the cells entered again then walk every member, so that a
// test compares the two.
void CeldasAnillos(bool activas);
// Whether the running search takes rings out by their kept places.
bool SitiosColocacionFiables();
}  // namespace prueba
