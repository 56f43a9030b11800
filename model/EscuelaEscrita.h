#pragma once
// A school typed straight into the model's records, for the tests and the
// sample schools of the benchmarks: names, entities and subject lines as the
// data screens would leave them before name resolution, with the values a
// new row of their table starts with.

#include <cstring>
#include <initializer_list>
#include <string_view>

#include "model/K.h"

namespace escuela {

inline int32_t Asig(std::string_view abrev, uint8_t pond = 1) {
  const int32_t i = NumNomAsig++;
  NomAsig[i].Id = i;
  NomAsig[i].Pond = pond;
  plat::CopiarCampo(NomAsig[i].Abrev, abrev);
  // The colours a user's new row gets; its row number is the slot's + 1.
  NomAsig[i].ColorFondo = ColorIndice(i + 1);
  NomAsig[i].EstiloFondo = EstiloFondoNuevaAsig;
  NomAsig[i].ColorFuente = ColorFuenteNuevaAsig;
  return i;
}

inline int32_t Entidad(TEntidad* arr, int32_t& num, std::string_view abrev) {
  const int32_t i = num++;
  arr[i].Id = i;
  arr[i].N = i + 1;
  plat::CopiarCampo(arr[i].Abrev, abrev);
  return i;
}
inline int32_t Grupo(std::string_view abrev, std::string_view nivel = "",
                     std::string_view curso = "") {
  const int32_t g = Entidad(Grupos, NumGrupos, abrev);
  plat::CopiarCampo(Grupos[g].G.Nivel, nivel);
  plat::CopiarCampo(Grupos[g].G.Curso, curso);
  return g;
}
inline int32_t Prof(std::string_view abrev, int32_t maxHorasDia = 6) {
  const int32_t p = Entidad(Profes, NumProfes, abrev);
  Profes[p].MaxHDia = maxHorasDia;
  return p;
}
inline int32_t Aula(std::string_view abrev) { return Entidad(Aulas, NumAulas, abrev); }

// A subject line with its typed texts; hours are derived from the sessions
// when not given.
inline TLineaAsig& Linea(std::string_view asig, std::string_view grupo, std::string_view prof,
                         std::initializer_list<std::string_view> aulas, std::string_view nhoras,
                         std::string_view sesi, int16_t ncon = NINGUNO,
                         std::string_view sesicon = "") {
  const int32_t i = NumLineas++;
  TLineaAsig& l = LineasAsig[i];
  std::memset(&l, 0, sizeof l);
  l.Id = i;
  l.IdAsig = l.IdGrupo = l.IdProf = l.IdAula = l.IdActiv = NINGUNO;
  l.NCon = ncon;
  l.NConFlex = l.NivelCon = NINGUNO;
  std::memset(l.Marcas, '.', sizeof l.Marcas);
  plat::CopiarCampo(l.Asig, asig);
  plat::CopiarCampo(l.Grup, grupo);
  plat::CopiarCampo(l.Prof, prof);
  int k = 0;
  for (std::string_view a : aulas) plat::CopiarCampo(l.Aula[k++], a);
  plat::CopiarCampo(l.NHoras, nhoras);
  plat::CopiarCampo(l.Sesi, sesi);
  plat::CopiarCampo(l.SesiCon, sesicon);
  return l;
}

// Resolves the names again.
inline int32_t Resolver() {
  ClavesPendientes = 1;
  return AsignaClaves();
}

}  // namespace escuela
