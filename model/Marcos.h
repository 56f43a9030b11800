#pragma once
// The two time frameworks: normalising their periods, the table of
// positions that overlap in clock time, and the overlap tests built on it.

#include <cstdint>

// Forces every period's start into HH:MM, computes its minutes, gives an
// empty or zero duration the default 55 minutes; sets MarcoHorarioEnUso and
// rebuilds SolapeMarcos.
void PrepararMarcos();

// Sessions s1 and s2 overlap at their current start slots.
bool SesionesSolapadas(int32_t s1, int32_t s2);
// Session s put at `pos` and session t at its start fall on the same time.
bool SolapaEnHora(int32_t s, int32_t pos, int32_t t);
bool SolapanPosiciones(int f1, int p1, int f2, int p2);
