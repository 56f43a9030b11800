/*
 * Puts the weight table on the row in use, settles its pending edit or insert and bounds the
 * weights shown.
 */
#include "dialogs/ConfGenAv2.h"

#include <algorithm>

#include "generator/ConfGen.h"
#include "model/Ajustes.h"
#include "platform/dbase/Tabla.h"

void SituarConfGenAv2(plat::dbase::TTable& t) {
  if (!t.Active()) return;
  if (!BuscarFilaPesos(t, PesosConfGen)) t.First();
}

bool AceptarConfGenAv2(plat::dbase::TTable& t) {
  const auto e = t.State();
  if (e != plat::dbase::TDataSetState::dsEdit && e != plat::dbase::TDataSetState::dsInsert)
    return true;
  return t.Post();
}

// Clamped before narrowing to int: 150 gives 100, -3 gives 0.
int PesoEnRango(long v) { return static_cast<int>(std::clamp(v, 0L, 100L)); }
