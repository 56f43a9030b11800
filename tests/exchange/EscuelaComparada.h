#pragma once
// Everything of a school that the program's own exchange tables carry, one
// text per record, so that a school sent out and read back can be compared
// with what it was, record by record: subject names, teachers, groups and
// classrooms with their preference codes and permitted-hours grids (a
// classroom's grid holds how many classes fit in it at once), and the
// subject lines with theirs.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "model/K.h"

namespace prueba {

inline std::string TextoDe(const char* s) { return std::string(s); }
inline std::string NumeroDe(long v) { return std::to_string(v); }

// The grid over the half hours of the week in use.
inline std::string MarcasDe(const char* marcas) {
  return std::string(marcas, static_cast<std::size_t>(std::clamp(PosicionesEnUso(), 0, PosicionesSemana)));
}

// Sorted: the order of the records is the tables' own business.
inline std::vector<std::string> EscuelaIntercambiada() {
  using T = std::string;
  const auto N = NumeroDe;
  std::vector<std::string> v;
  for (int i = 0; i < NumNomAsig; ++i) {
    const TNomAsig& a = NomAsig[i];
    if (a.Id == NINGUNO) continue;
    v.push_back("asignatura " + T(a.Abrev) + "|" + a.Nombre + "|" + a.Abrev8 + "|pond " + N(a.Pond) +
                "|fondo " + N(a.ColorFondo) + "|letra " + N(a.ColorFuente) + "|estilo " +
                N(a.EstiloFondo) + "|activ " + N(a.Activ) + "|" + a.DeNivel + "|" + a.DeCurso);
  }
  for (int i = 0; i < NumProfes; ++i) {
    const TEntidad& p = Profes[i];
    // The undetermined teacher is no teacher of the school's tables.
    if (p.Id == NINGUNO || T(p.Abrev) == "*") continue;
    v.push_back("profesor " + T(p.Abrev) + "|" + p.Nombre + "|" + p.Depart + "|max " + N(p.MaxHDia) +
                "|min " + N(p.MinHDia) + "|" + p.Email + "|pref " + p.CodPref + "|marcas " +
                MarcasDe(p.Marcas));
  }
  for (int i = 0; i < NumGrupos; ++i) {
    const TEntidad& g = Grupos[i];
    if (g.Id == NINGUNO) continue;
    v.push_back("grupo " + T(g.Abrev) + "|" + g.G.Turno + "|" + g.G.Nivel + "|" + g.G.Curso + "|" +
                g.G.Grupo + "|tutor " + g.G.Tutor + "|alumnos " + N(g.MaxAlum) + "|" + g.Descrip +
                "|marco " + N(g.BandaH) + "|pref " + g.CodPref + "|marcas " + MarcasDe(g.Marcas));
  }
  for (int i = 0; i < NumAulas; ++i) {
    const TEntidad& a = Aulas[i];
    if (a.Id == NINGUNO || T(a.Abrev) == "*") continue;
    v.push_back("aula " + T(a.Abrev) + "|" + a.Nombre + "|" + a.Edificio + "|alumnos " + N(a.MaxAlum) +
                "|pref " + a.CodPref + "|marcas " + MarcasDe(a.Marcas));
  }
  for (int i = 0; i < NumLineas; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (l.Id == NINGUNO) continue;
    std::string s = "linea " + T(l.Asig) + "|" + l.Grup + "|" + l.Prof;
    for (const auto& a : l.Aula) s += "|" + T(a);
    s += "|activ " + T(l.Activ) + "|horas " + l.NHoras + "|" + l.Sesi + "|con " + N(l.NCon) + "|" +
         l.SesiCon + "|flex " + N(l.NConFlex) + "|nivel " + N(l.NivelCon) + "|tipo " +
         std::string(1, l.Tipo ? l.Tipo : ' ') + "|alumnos " + N(l.NAlum) + "|edif " +
         std::string(1, l.Edificio ? l.Edificio : ' ') + "|pref " + l.CodPref + "|" + l.CConcierto +
         "|marcas " + MarcasDe(l.Marcas);
    v.push_back(s);
  }
  std::sort(v.begin(), v.end());
  return v;
}

// The records of `antes` that `despues` lacks, and those it has instead,
// each named (the first few): a difference says what was lost.
inline void EsperarLaMismaEscuela(const std::vector<std::string>& antes,
                                  const std::vector<std::string>& despues) {
  EXPECT_EQ(despues.size(), antes.size());
  std::vector<std::string> perdidos, nuevos;
  std::set_difference(antes.begin(), antes.end(), despues.begin(), despues.end(),
                      std::back_inserter(perdidos));
  std::set_difference(despues.begin(), despues.end(), antes.begin(), antes.end(),
                      std::back_inserter(nuevos));
  EXPECT_TRUE(perdidos.empty()) << perdidos.size() << " records did not come back whole";
  for (std::size_t i = 0; i < std::min<std::size_t>(perdidos.size(), 5); ++i)
    ADD_FAILURE() << "lost: " << perdidos[i];
  for (std::size_t i = 0; i < std::min<std::size_t>(nuevos.size(), 5); ++i)
    ADD_FAILURE() << "came back as: " << nuevos[i];
}

}  // namespace prueba
