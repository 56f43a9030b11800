#pragma once
// A dBase table as the data set of a report or of a sub-detail band: the
// report runs over its rows in the table's current index, filter and range.

#include "platform/dbase/Tabla.h"
#include "platform/informe/Controles.h"

namespace plat::informe {

class TDatosTabla : public TConjuntoDatos {
 public:
  explicit TDatosTabla(dbase::TTable& tabla) : tabla_(tabla) {}
  void First() override { tabla_.First(); }
  void Next() override { tabla_.Next(); }
  bool Eof() const override { return !tabla_.Active() || tabla_.Eof(); }
  // The field's text; a field the table lacks reads empty.
  std::string Campo(std::string_view nombre) const override;
  dbase::TTable& Tabla() const { return tabla_; }

 private:
  dbase::TTable& tabla_;
};

}  // namespace plat::informe
