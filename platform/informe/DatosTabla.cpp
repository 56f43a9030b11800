#include "platform/informe/DatosTabla.h"

namespace plat::informe {

std::string TDatosTabla::Campo(std::string_view nombre) const {
  if (!tabla_.Active()) return {};
  dbase::TField* f = tabla_.FindField(nombre);
  return f ? f->AsString() : std::string();
}

}  // namespace plat::informe
