#pragma once
// Rebuilding the sessions after data changes while keeping the solution:
// every old placement is carried over to the new session that corresponds
// to it; what no longer fits is removed and reported.

#include <cstdint>
#include <functional>
#include <vector>

#include "model/Tipos.h"

// Receives the new session records that were placed before and are lost
// (the removed-sessions window lists their descriptions). Null: the lost
// sessions are only counted.
extern std::function<void(const std::vector<int32_t>&)> SesionesQuitadasRegenerar;

// 1 when the sessions were rebuilt; 0 when memory failed (nothing changed)
// or building the sessions failed (the previous solution is gone).
int Regenerar();

// Match value of new session `t` against old record `o` (0 .. 15).
int CompararSesiones(const TSesion& t, const TSesion& o);
