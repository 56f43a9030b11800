#pragma once
// Where one of the maker's services is and how to log in to it.

#include <string>

namespace plat::net {

// One of the maker's services: "scheme://host[:port]" and its account.
struct TServicio {
  std::string url;
  std::string usuario;
  std::string clave;
  // A file of extra certificates to trust (PEM); empty: the system's own.
  std::string archivoCA;
  bool Configurado() const { return !url.empty(); }
};

}  // namespace plat::net
