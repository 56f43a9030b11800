#pragma once
// A correction of the data may leave lessons where they are and yet make
// them break a condition: a teacher given lessons past his daily maximum,
// a lesson now under an undesired mark or an "x" the generation in use
// only weighs. The rebuild keeps them placed; the user is told which,
// one row per lesson.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/Globales.h"
#include "model/Tipos.h"

// Class half hours (type "G" aside) of each teacher on each day, from the
// placed records of `sesiones`: (teacher, day) -> half hours.
using TCargasDiarias = std::map<std::pair<int32_t, int>, int>;
TCargasDiarias CargasDiarias(const std::vector<TSesion>& sesiones);
TCargasDiarias CargasDiarias();  // the session table in memory

// A lesson breaking a condition, by one of its records, and why.
struct TCondicionRota {
  int32_t sesion;
  enum class Motivo { MaximoDiario, MarcaNoDeseada, MarcaPonderada } motivo;
};

// The strictest mark the placed unit `m` stands on among "p", "x" and "z"
// (its group's, teacher's, classroom's and subject line's); 0 none.
char MarcaBajo(const TSesion& m);

// The lessons a change made break a condition. `cargasAntes`: the teachers'
// loads before it; `cambiada(s)`: whether placed record s is of a lesson
// whose data changed; `marcaAntes(s)`: the mark (as MarcaBajo) record s
// stood on before, with its old group, teacher and classroom. A teacher
// past his maximum on a day he was not is told by the lessons the change
// gave him that day (all of them when none changed: his maximum did).
template <class Cambiada, class MarcaAntes>
std::vector<TCondicionRota> CondicionesRotasNuevas(const TCargasDiarias& cargasAntes,
                                                   Cambiada cambiada, MarcaAntes marcaAntes);

// The user told of them, one row per lesson (its description, day and hour
// and what it breaks); nothing when the list is empty.
void AvisarCondicionesRotas(const std::vector<TCondicionRota>& rotas);

// A lesson's description with its day and hour: two lessons of one line
// give two rows.
std::string TextoLeccion(int32_t s);

// ---- implementation of the template ----------------------------------------

namespace condiciones_detalle {
bool Colocada(int32_t s);
int32_t Profesor(int32_t s);
int Dia(int32_t s);
bool ExcedeMaximo(int32_t profesor, int medias);
// The record that names lesson s in the list (its first unit).
int32_t Representante(int32_t s);
}  // namespace condiciones_detalle

template <class Cambiada, class MarcaAntes>
std::vector<TCondicionRota> CondicionesRotasNuevas(const TCargasDiarias& cargasAntes,
                                                   Cambiada cambiada, MarcaAntes marcaAntes) {
  namespace d = condiciones_detalle;
  std::vector<TCondicionRota> r;
  std::map<int32_t, TCondicionRota::Motivo> vistos;  // by representative
  const auto anotar = [&](int32_t s, TCondicionRota::Motivo m) {
    const int32_t rep = d::Representante(s);
    if (vistos.emplace(rep, m).second) r.push_back({rep, m});
  };
  const TCargasDiarias ahora = CargasDiarias();
  for (const auto& [clave, medias] : ahora) {
    if (!d::ExcedeMaximo(clave.first, medias)) continue;
    const auto antes = cargasAntes.find(clave);
    if (antes != cargasAntes.end() && d::ExcedeMaximo(clave.first, antes->second)) continue;
    std::vector<int32_t> suyas, nuevas;
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      if (d::Colocada(s) && d::Profesor(s) == clave.first && d::Dia(s) == clave.second &&
          Sesiones[s].Tipo != 'G') {
        suyas.push_back(s);
        if (cambiada(s)) nuevas.push_back(s);
      }
    for (int32_t s : nuevas.empty() ? suyas : nuevas) anotar(s, TCondicionRota::Motivo::MaximoDiario);
  }
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    if (!d::Colocada(s) || !cambiada(s)) continue;
    const char ahoraMarca = MarcaBajo(Sesiones[s]);
    if (ahoraMarca == 0 || ahoraMarca <= marcaAntes(s)) continue;
    anotar(s, ahoraMarca == 'p' ? TCondicionRota::Motivo::MarcaNoDeseada
                                : TCondicionRota::Motivo::MarcaPonderada);
  }
  return r;
}
