#pragma once
// A dBase table as the data set of a report or of a sub-detail band: the
// report runs over its rows in the table's current index, filter and range.

#include <string>
#include <string_view>
#include <utility>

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

namespace plat::informe {

// A detail table following its master's current row, as the data set of a
// sub-detail band or of a text: its rows are those whose key in the table's
// current (one-field) index equals the master's field. It follows the master
// on First() and whenever the master's key changed since, so a detail of a
// detail follows too. Without a master row, or with a key longer than the
// index field, it has no rows.
class TDatosDetalle : public TConjuntoDatos {
 public:
  TDatosDetalle(dbase::TTable& detalle, const TConjuntoDatos& maestro, std::string campoMaestro)
      : tabla_(detalle), maestro_(maestro), campoMaestro_(std::move(campoMaestro)) {}
  void First() override;
  void Next() override;
  bool Eof() const override;
  std::string Campo(std::string_view nombre) const override;
  dbase::TTable& Tabla() const { return tabla_; }

 private:
  // Ranges the table on the master's key, when `siempre` or when the key or
  // the index changed; true when it did (the cursor is then on the first row).
  bool Seguir(bool siempre) const;

  dbase::TTable& tabla_;
  const TConjuntoDatos& maestro_;
  std::string campoMaestro_;
  mutable std::string clave_, indice_;
  mutable bool seguido_ = false, vacio_ = true;
};

}  // namespace plat::informe
