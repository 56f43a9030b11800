#include "platform/informe/DatosTabla.h"

namespace plat::informe {

std::string TDatosTabla::Campo(std::string_view nombre) const {
  if (!tabla_.Active()) return {};
  dbase::TField* f = tabla_.FindField(nombre);
  return f ? f->AsString() : std::string();
}

}  // namespace plat::informe

namespace plat::informe {

bool TDatosDetalle::Seguir(bool siempre) const {
  if (!tabla_.Active()) {
    vacio_ = true;
    return true;
  }
  const bool hayMaestro = !maestro_.Eof();
  const std::string clave = hayMaestro ? maestro_.Campo(campoMaestro_) : std::string();
  if (!siempre && seguido_ && clave == clave_ && tabla_.IndexName() == indice_) return false;
  seguido_ = true;
  clave_ = clave;
  indice_ = tabla_.IndexName();
  vacio_ = !hayMaestro;
  // A key the index field cannot hold would be cut and match other rows.
  if (const dbase::TField* f = tabla_.FindField(indice_); f && static_cast<int>(clave.size()) > f->Size())
    vacio_ = true;
  if (vacio_) return true;
  try {
    tabla_.SetRange({dbase::TValor(clave)}, {dbase::TValor(clave)});
    tabla_.First();
  } catch (const dbase::EDatabaseError&) {
    // No index to range on: no rows rather than every row.
    vacio_ = true;
  }
  return true;
}

void TDatosDetalle::First() { Seguir(true); }

void TDatosDetalle::Next() {
  // A master that moved on starts its own rows from the first.
  if (!Seguir(false) && !vacio_) tabla_.Next();
}

bool TDatosDetalle::Eof() const {
  Seguir(false);
  return vacio_ || tabla_.Eof();
}

std::string TDatosDetalle::Campo(std::string_view nombre) const {
  if (Eof()) return {};
  dbase::TField* f = tabla_.FindField(nombre);
  return f ? f->AsString() : std::string();
}

}  // namespace plat::informe
