#pragma once
// Name resolution: turns the typed abbreviations of every subject line into
// record indices, derives each line's per-line session data, rebuilds the
// member lists and matrices of every connection and prepares the two time
// frameworks. Lazy: it works only while ClavesPendientes is set.

#include <cstdint>

// A connection holds at most this many member lines.
constexpr int MaxMiembrosConexion = 100;

// 1 when the names were resolved (or nothing was pending), 0 on failure
// after a message: no memory ("EN ASIGNACLAV 1" / "EN ASIGNACLAV 2"), or a
// connection with more than MaxMiembrosConexion members. ClavesPendientes
// stays set on failure.
int32_t AsignaClaves();

namespace prueba {
// Makes the next allocation of the per-line data fail.
void FallarReservaDatosLineas();
// Makes the next allocation of a member list fail.
void FallarReservaListaMiembros();
}  // namespace prueba
