#pragma once
// Where one of the maker's services is and how to log in to it.

#include <atomic>
#include <string>

namespace plat::net {

// One of the maker's services: "scheme://host[:port]" and its account.
struct TServicio {
  std::string url;
  std::string usuario;
  std::string clave;
  // A file of extra certificates to trust (PEM); empty: the system's own.
  std::string archivoCA;
  // Every call ends within this many seconds, whatever the peer does.
  long segundos = 120;
  // Raised from another thread, it ends the call in progress within about
  // a second.
  const std::atomic<bool>* cancelar = nullptr;
  // The wait for the server to take the connection and greet (capped by
  // `segundos`), and for data that stop moving once the call is under way.
  long segundosConexion = 30;
  long segundosSinDatos = 60;
  bool Configurado() const { return !url.empty(); }
};

}  // namespace plat::net
