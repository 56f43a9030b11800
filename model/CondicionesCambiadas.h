#pragma once
// A correction of the data may leave lessons where they are and yet make
// them break a condition: a teacher given lessons past his daily maximum,
// a lesson now under an undesired mark or an "x" the generation in use
// only weighs, a teacher in two classrooms at once or a classroom holding
// more classes than it takes (the lines of a connection share their cells,
// so placing lets both pass). The rebuild keeps them placed; the user is
// told which, one row per lesson.

#include <compare>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/Globales.h"
#include "model/Tipos.h"

// Class half hours (type "G" aside) of each teacher on each day, from the
// placed records of `sesiones`: (teacher, day) -> half hours. Lessons he
// teaches together (lines of one connection) take their half hour once.
using TCargasDiarias = std::map<std::pair<int32_t, int>, int>;
TCargasDiarias CargasDiarias(const std::vector<TSesion>& sesiones);
TCargasDiarias CargasDiarias();  // the session table in memory

// One half hour at which a teacher stands in two classrooms, or a classroom
// holds more classes than its marks take (the lessons of one teacher in it
// are one class, taught together); with the placed records there. A group
// in two classrooms at once is not one: a connection splits a group among
// its subjects, and that is what it is for.
struct TSitioDoble {
  bool aula;  // false a teacher's, true a classroom's
  int32_t entidad;
  int marco;
  int32_t posicion;
  auto operator<=>(const TSitioDoble&) const = default;
};
using TSitiosDobles = std::map<TSitioDoble, std::vector<int32_t>>;
TSitiosDobles SitiosDobles(const std::vector<TSesion>& sesiones);
TSitiosDobles SitiosDobles();  // the session table in memory

// A lesson breaking a condition, by one of its records, and why; for a
// teacher in two classrooms the other classroom, for a classroom too full
// its classes and what it takes.
struct TCondicionRota {
  int32_t sesion;
  enum class Motivo { MaximoDiario, MarcaNoDeseada, MarcaPonderada, DosAulas, AulaLlena } motivo;
  int32_t otraAula = -1;
  int clases = 0, caben = 0;
};

// The strictest mark the placed unit `m` stands on among "p", "x" and "z"
// (its group's, teacher's, classroom's and subject line's); 0 none.
char MarcaBajo(const TSesion& m);

// The lessons a change made break a condition. `cargasAntes`: the teachers'
// loads before it; `doblesAntes`: the places taken twice before it;
// `cambiada(s)`: whether placed record s is of a lesson whose data changed;
// `marcaAntes(s)`: the mark (as MarcaBajo) record s stood on before, with
// its old group, teacher and classroom. A teacher past his maximum on a day
// he was not, or a place taken twice where it was not, is told by the
// lessons the change gave it (all of them when none changed: his maximum,
// or the classroom's marks, did).
template <class Cambiada, class MarcaAntes>
std::vector<TCondicionRota> CondicionesRotasNuevas(const TCargasDiarias& cargasAntes,
                                                   const TSitiosDobles& doblesAntes,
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
// Row of record s at the place `sitio` takes twice (its records `hay`).
TCondicionRota FilaDoble(int32_t s, const TSitioDoble& sitio, const std::vector<int32_t>& hay);
}  // namespace condiciones_detalle

template <class Cambiada, class MarcaAntes>
std::vector<TCondicionRota> CondicionesRotasNuevas(const TCargasDiarias& cargasAntes,
                                                   const TSitiosDobles& doblesAntes,
                                                   Cambiada cambiada, MarcaAntes marcaAntes) {
  namespace d = condiciones_detalle;
  std::vector<TCondicionRota> r;
  std::map<int32_t, TCondicionRota::Motivo> vistos;  // by representative
  const auto anotar = [&](int32_t s, TCondicionRota fila) {
    const int32_t rep = d::Representante(s);
    fila.sesion = rep;
    if (vistos.emplace(rep, fila.motivo).second) r.push_back(fila);
  };
  const auto anotarMotivo = [&](int32_t s, TCondicionRota::Motivo m) { anotar(s, {s, m}); };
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
    for (int32_t s : nuevas.empty() ? suyas : nuevas) anotarMotivo(s, TCondicionRota::Motivo::MaximoDiario);
  }
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    if (!d::Colocada(s) || !cambiada(s)) continue;
    const char ahoraMarca = MarcaBajo(Sesiones[s]);
    if (ahoraMarca == 0 || ahoraMarca <= marcaAntes(s)) continue;
    anotarMotivo(s, ahoraMarca == 'p' ? TCondicionRota::Motivo::MarcaNoDeseada
                                      : TCondicionRota::Motivo::MarcaPonderada);
  }
  for (const auto& [sitio, hay] : SitiosDobles()) {
    if (doblesAntes.count(sitio)) continue;
    std::vector<int32_t> nuevas;
    for (int32_t s : hay)
      if (cambiada(s)) nuevas.push_back(s);
    for (int32_t s : nuevas.empty() ? hay : nuevas) anotar(s, d::FilaDoble(s, sitio, hay));
  }
  return r;
}
