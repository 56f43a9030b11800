#pragma once
// Timetable files for the merge tests, each made through the model's own
// functions (names, lines, sessions built and placed as the program does)
// and written by the product's writer.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/EscuelaEscrita.h"
#include "model/K.h"
#include "model/NumerarSinComprobaciones.h"
#include "storage/Archivo.h"

namespace fundir {

// One subject line: one one-hour session per start slot (whole hours),
// placed there; an empty list leaves one session unplaced.
struct LineaEscuela {
  std::string asig, grupo, prof, aula;
  int16_t ncon = NINGUNO;
  std::vector<int32_t> inicios;  // not "slots": a Qt keyword where Qt is included
  int sesiones = 0;  // 0: one per slot
  // Hours and distribution texts; empty: one-hour sessions.
  std::string nhoras = {}, sesi = {};
};

struct Escuela {
  int32_t dias = 5, horas = 6;
  int32_t medias = 0;  // the half-hours option
  std::vector<LineaEscuela> lineas;
  // Names a subject gets (abbreviation -> name); others get "Asignatura X".
  std::vector<std::pair<std::string, std::string>> nombres;
  std::string notasDatos, notasSolucion;
  // Free texts: (slot, teacher abbreviation, first line).
  struct Texto {
    int32_t slot;
    std::string prof, linea;
  };
  std::vector<Texto> textos;
  // Teacher marks: (teacher, slot, mark).
  struct Marca {
    std::string prof;
    int32_t slot;
    char marca;
  };
  std::vector<Marca> marcas;
  // Colour of a connection record (number, background).
  std::vector<std::pair<int32_t, int32_t>> coloresConexion;
  int32_t cortes[6] = {0, 0, 0, 0, 0, 0};
};

inline int32_t Buscar(const TEntidad* arr, int32_t num, const std::string& abrev) {
  for (int32_t i = 0; i < num; ++i)
    if (plat::TextoCampo(arr[i].Abrev) == abrev) return i;
  return -1;
}

// The model reset and filled with `e`, sessions built and placed. Call
// under ASSERT_NO_FATAL_FAILURE.
inline void Construir(const Escuela& e) {
  InicializarDatos();
  InicializarSolucion(1);
  std::memset(MiembrosConexion, 0, sizeof MiembrosConexion);
  UsarProfIndet = UsarAulaIndet = UsarAulasAlter = UsarConexFlex = UsarMarcos = 0;
  MediasHoras = e.medias;
  NumDias = e.dias;
  NumHoras = e.horas;
  for (int k = 0; k < 6; ++k) Cortes[k] = e.cortes[k];
  CalcularIntervalosDia();
  for (const LineaEscuela& l : e.lineas) {
    if (BuscarNomAsig(l.asig.c_str(), -1) == NINGUNO) {
      TNomAsig& n = NomAsig[escuela::Asig(l.asig)];
      std::string nombre = "Asignatura " + l.asig;
      for (const auto& [a, x] : e.nombres)
        if (a == l.asig) nombre = x;
      plat::CopiarCampo(n.Nombre, nombre);
    }
    if (Buscar(Grupos, NumGrupos, l.grupo) < 0) escuela::Grupo(l.grupo);
    if (Buscar(Profes, NumProfes, l.prof) < 0) escuela::Prof(l.prof);
    if (Buscar(Aulas, NumAulas, l.aula) < 0) escuela::Aula(l.aula);
    const int n = l.sesiones > 0 ? l.sesiones : std::max<int>(1, static_cast<int>(l.inicios.size()));
    escuela::Linea(l.asig, l.grupo, l.prof, {l.aula}, l.nhoras.empty() ? std::to_string(n) : l.nhoras,
                   l.sesi.empty() ? std::string(n, '1') : l.sesi,
                   l.ncon, l.ncon == NINGUNO ? "" : std::string(n, '1'));
  }
  for (const auto& m : e.marcas) Profes[Buscar(Profes, NumProfes, m.prof)].Marcas[m.slot] = m.marca;
  ASSERT_EQ(escuela::Resolver(), 1);
  ASSERT_EQ(NumerarSinComprobaciones(), 1);
  ASSERT_EQ(Apilar(), 1);
  LiberarTrabajoNumerar();
  for (int32_t li = 0; li < static_cast<int32_t>(e.lineas.size()); ++li) {
    int k = 0;
    for (int32_t s = 0; s <= UltimaSesion; ++s) {
      if (Sesiones[s].Linea != li || PrimeraSesionConexion(s) != s) continue;
      if (k < static_cast<int>(e.lineas[li].inicios.size())) {
        ASSERT_EQ(PonerSesion(s, e.lineas[li].inicios[k]), 1) << "line " << li << " slot "
                                                             << e.lineas[li].inicios[k];
      }
      ++k;
    }
  }
  for (const auto& [n, color] : e.coloresConexion) Conexiones[n].ColorFondo = color;
  for (std::size_t i = 0; i < e.textos.size(); ++i) {
    TTextoLibre& t = TextosLibres[i];
    VaciarTextoLibre(t);
    t.Posicion = static_cast<int16_t>(e.textos[i].slot);
    t.Prof = Buscar(Profes, NumProfes, e.textos[i].prof);
    plat::CopiarCampo(t.Lineas[0], e.textos[i].linea);
  }
  NumTextosLibres = static_cast<int32_t>(e.textos.size());
  plat::CopiarCampo(NotasDatos, TamNotas, e.notasDatos);
  plat::CopiarCampo(NotasSolucion, TamNotas, e.notasSolucion);
}

// `e` built and written to `ruta` by the product's writer.
inline void Escribir(const Escuela& e, const std::filesystem::path& ruta) {
  ASSERT_NO_FATAL_FAILURE(Construir(e));
  ASSERT_TRUE(EscribirArchivoDatos(ruta));
}

// Slot of day d, hour h (both from 0) in a day of `horas` hours.
inline int32_t Slot(int d, int h, int horas) { return d * horas * 2 + h * 2; }

}  // namespace fundir
