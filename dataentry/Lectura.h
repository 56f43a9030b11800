#pragma once
// The walk of a bulk reader: each row reads into the slot its ID names, and
// a row whose ID an earlier row of the walk already took gets a free slot
// of its own (its ID is rewritten), so that two rows never share a record.

#include <cstdint>
#include <vector>

#include "platform/dbase/Tabla.h"

class TLecturaEnBloque {
 public:
  // `libre(k)`: the model holds slot k free.
  TLecturaEnBloque(plat::dbase::TTable& t, int capacidad, bool (*libre)(int32_t))
      : t_(t), capacidad_(capacidad), libre_(libre), visto_(static_cast<std::size_t>(capacidad)) {}
  // The slot of the current row; -1 to skip it (blank ID, ID outside the
  // capacity, or no free slot left for a repeated one).
  int32_t Slot();

 private:
  plat::dbase::TTable& t_;
  int capacidad_;
  bool (*libre_)(int32_t);
  std::vector<bool> visto_;
};
